// The pay centre's table: sections, rows and their cells, heights, headers, what each row
// shows and what a tap on it does.
#include <QFontMetricsF>
#include <QMutexLocker>

#include "checkout/LanQiPayCenterViewController.h"
#include "checkout/PayCenterRules.h"
#include "foundation/YKStringHelper.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/UserDefaults.h"
#include "shell/Go2PageUtility.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/FormCells.h"
#include "views/Labels.h"
#include "views/PayCenterRows.h"
#include "views/SmallViews.h"

namespace {

constexpr int kProductViewTag = 111;
constexpr int kDescriptionTag = 4;
const QString kCOD = QStringLiteral("COD");
const QString kWap = QStringLiteral("AlipayMobileWap");
const QString kApp = QStringLiteral("AlipayMobileApp");
const QColor kShopRed = Color::rgb(237, 20, 91);

// Reads the model's raw JSON value, so callers can tell a missing or null field from a zero one
// and hand it to the PayCenterRules money helpers.
QJsonValue raw(const LQ_BaseData &model, const char *key) {
    return model.m_Dictionary().value(QLatin1String(key));
}

// A bare header box of fixed width 320; the caller places its child views inside it.
QWidget *container(qreal height) {
    auto *box = new QWidget;
    box->resize(320, int(height));
    return box;
}

}  // namespace

// ---- Shape

bool LanQiPayCenterViewController::checkIsOrderDiscountPrice(const LQ_CartDetailData &order) {
    // A missing or null discount field means no discount row; otherwise only a non-zero amount in
    // cents counts, so a field of "0" also gives no row.
    const QJsonValue value = raw(order, "order_discount_price");
    if (value.isUndefined() || value.isNull()) return false;
    return PayCenterRules::cents(value) != 0;
}

bool LanQiPayCenterViewController::checkIsMediaOrder(const LQ_CartDetailData &order) {
    return order.group() == QLatin1String("media");
}

bool LanQiPayCenterViewController::offersDeliveryChoice(const LQ_CartDetailData &order) {
    return order.group() == QLatin1String("product");
}

int LanQiPayCenterViewController::getOrderRowsNumber(const LQ_CartDetailData &order) {
    // Products, delivery and total are always present; a discount adds one row and a non-media
    // order adds the coupon row. For example, a product order with a discount has 3+1+1 = 5 rows,
    // and a media order without one has 3.
    return 3 + (checkIsOrderDiscountPrice(order) ? 1 : 0) + (checkIsMediaOrder(order) ? 0 : 1);
}

LanQiPayCenterViewController::OrderRow LanQiPayCenterViewController::orderRowKind(const LQ_CartDetailData &order,
                                                                                 int row) {
    // Maps a row to its kind for both layouts, using the same counts as getOrderRowsNumber. With a
    // discount, a product order runs Products, Discount, Delivery, Coupon, Total (rows 0 to 4). A
    // media order without a discount runs Products, Delivery, Total (rows 0 to 2). Any row past
    // the end is None.
    const int discount = checkIsOrderDiscountPrice(order) ? 1 : 0;
    const bool media = checkIsMediaOrder(order);
    if (row == 0) return OrderRow::Products;
    if (discount && row == 1) return OrderRow::Discount;
    if (row == 1 + discount) return OrderRow::Delivery;
    if (!media && row == 2 + discount) return OrderRow::Coupon;
    if (row == (media ? 2 : 3) + discount) return OrderRow::Total;
    return OrderRow::None;
}

// One section per order plus three more: the address section 0, the payment section and the submit
// section after it, which the other methods pick out with orderAt() and paymentSection().
int LanQiPayCenterViewController::numberOfSectionsInTableView(TableView *) { return int(m_numberOrders) + 3; }

int LanQiPayCenterViewController::numberOfRowsInSection(TableView *, int section) {
    if (section == 0) return 2;
    if (const auto order = orderAt(section)) return getOrderRowsNumber(*order);
    // When the balance covers the whole amount and is used, the payment choices disappear; a
    // refused amount also removes the submit button.
    if (section == paymentSection()) return m_hasEnoughBalance && m_isUseMoney ? 0 : 4;
    if (section == paymentSection() + 1) return m_amountsRefused ? 0 : 1;
    return 0;
}

QString LanQiPayCenterViewController::cellIdentifier(const IndexPath &p) const {
    if (p.section == 0)
        return p.row == 0 ? QStringLiteral("addressInfoCellIdentifier") : QStringLiteral("PayTimeCellIdentifier");
    if (const auto order = orderAt(p.section)) {
        switch (orderRowKind(*order, p.row)) {
        case OrderRow::Products: return QStringLiteral("ProductListCellIdentifier");
        case OrderRow::Discount:
        case OrderRow::Total: return QStringLiteral("LQDoubleTextCellIdentifile");
        case OrderRow::Delivery: return QStringLiteral("EMSCellIdentifier");
        case OrderRow::Coupon: return QStringLiteral("PayCenterCouponCellIdentifier");
        case OrderRow::None: break;
        }
    }
    // Each payment row gets its own identifier, so a reused cell keeps the layout prepareStyleCell
    // gave that row (row 0 is marked first, and row 3 is 57 tall instead of 39).
    if (p.section == paymentSection() && p.row >= 0 && p.row < 4)
        return QStringLiteral("PayStyleCellIdentifier%1").arg(p.row);
    if (p.section == paymentSection() + 1) return QStringLiteral("PaySubmitCellIdentifier");
    return QStringLiteral("cellIdentifier");
}

TableViewCell *LanQiPayCenterViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &p) {
    const QString identifier = cellIdentifier(p);
    // Without a table no cell is dequeued and a new one is always made.
    TableViewCell *cell = table ? table->dequeueReusableCell(identifier) : nullptr;
    // Only a newly made cell gets the fixed look of its kind here; the contents are filled for new
    // and reused cells alike in updateCellForRowAtIndexPath below.
    if (!cell) {
        const auto order = orderAt(p.section);
        const OrderRow kind = order ? orderRowKind(*order, p.row) : OrderRow::None;
        if (p.section == 0 && p.row == 0) {
            cell = new LanQiPayCenterAddressCell(TableViewCell::Style::Default, identifier);
        } else if ((p.section == 0 && p.row == 1) || kind == OrderRow::Delivery) {
            cell = new LanQiDoubleTextViewCell(TableViewCell::Style::Default, identifier);
        } else if (kind == OrderRow::Discount || kind == OrderRow::Total) {
            cell = createCell<LQDoubleTextTableViewCell>(identifier, QRectF(0, 0, 320, 39), 1);
        } else if (kind == OrderRow::Coupon) {
            auto *coupon = new LanQiPayCenterCouponCell(identifier);
            coupon->couponSubTitleLabel()->setTextColor(kShopRed);
            LanQiCouponButton *cancel = coupon->useOrCancelButton();
            cancel->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(QStringLiteral("ButtonGreySmall.png")), 14, 0));
            cancel->setTitle(QStringLiteral("取消"));
            cancel->setTitleColor(Color::rgb(135, 135, 135));
            cancel->titleLabel()->setFont(Fonts::boldSystem(12));
            // The coupon value label is looked up by tag, because the cell does not expose it
            // directly.
            if (auto *value = qobject_cast<Label *>(View::viewWithTag(coupon, LanQiPayCenterCouponCell::kValueTag)))
                value->setTextColor(kShopRed);
            cell = coupon;
        } else if (p.section == paymentSection()) {
            auto *style = new LanQiPayStyleCell(identifier);
            PayCenterRows::prepareStyleCell(style, p.row == 0, p.row == 3 ? 57 : 39);
            cell = style;
        } else if (p.section == paymentSection() + 1) {
            auto *submit = new LanQiPaySubmitCell(identifier);
            submit->submitButton()->setBackgroundImage(
                stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonRedLarge")), 22, 0));
            // The submit button in the cell starts the same submission as the bottom large button,
            // sound and analytics included.
            submit->submitButton()->addTarget(this, ControlEvent::TouchUpInside,
                                              [this](Control *, const TouchEvent &) { submitLargeBtn_clicked(); });
            submit->setBackgroundView(new QWidget);
            cell = submit;
        } else {
            cell = new TableViewCell(TableViewCell::Style::Default, identifier);
        }
        // Double-text summary cells and payment rows keep their selection highlight; every other
        // cell is made unselectable in look.
        if (!qobject_cast<LQDoubleTextTableViewCell *>(cell) && p.section != paymentSection())
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    updateCellForRowAtIndexPath(cell, p);
    if (!cell->backgroundView()) cell->setBackgroundView(new QWidget);
    cell->setBackgroundColor(Color::rgb(236, 236, 236));
    return cell;
}

qreal LanQiPayCenterViewController::heightForRowAtIndexPath(TableView *, const IndexPath &p) {
    if (p.section == 0) {
        if (p.row == 1) return 39;
        // Before an address is chosen the row has a fixed height of 50. After that, the height is
        // measured by filling a spare cell (m_measureCell) with the same fillAddressCell the
        // visible cell uses.
        if (!m_addressSelected) return 50;
        return PayCenterRows::measureAddressRow(m_measureCell, this,
                                                [this](LanQiPayCenterAddressCell *cell) { fillAddressCell(cell); });
    }
    if (const auto order = orderAt(p.section)) {
        if (orderRowKind(*order, p.row) == OrderRow::Products) {
            // The product row is as tall as the sum of its item lines, taken from the same cache
            // the cell uses to lay out its product view.
            int height = 0;
            for (int line : lineHeightsOf(*order)) height += line;
            return height;
        }
        return 39;
    }
    if (p.section == paymentSection()) {
        // Row 0 of the payment section is a zero-height spacer. Row 1 (cash on delivery) shows
        // under exactly the condition fillPaymentCell uses to show its contents.
        if (p.row == 0) return 0;
        if (p.row == 1) return !m_isUseMoney && m_isCodCity && !m_isHideEms ? 57 : 0;
        return 57;
    }
    return 35;
}

qreal LanQiPayCenterViewController::heightForHeaderInSection(TableView *, int section) {
    if (section == 0) return 40;
    if (orderAt(section)) return 45;
    // A payment header with a balance is 120 tall, leaving room for the balance box above the
    // total bar.
    if (section == paymentSection()) return m_hasBalance ? 120 : 45;
    return 0;
}

// Header views are kept per section and filled again on each reload: the table keeps a view
// it is handed again, so a rebuild does not make and drop a bar per order.
QWidget *LanQiPayCenterViewController::viewForHeaderInSection(TableView *, int section) {
    // operator[] makes an empty entry the first time a section is asked for; the views are then
    // built once and reused.
    HeaderViews &views = m_headers[section];
    if (section == 0) {
        if (!views.container) {
            views.container = container(40);
            LQModuleHeadView *head = createLQModuleHeadView();
            head->setParent(views.container);
            View::setFrame(head, QRectF(10, 10, 300, 30));
            head->titleLabel()->setText(QStringLiteral("收货信息"));
        }
        return views.container;
    }
    if (const auto order = orderAt(section)) {
        // An order header is rebuilt when either of its pieces is gone. The title uses the section
        // number, so section 1 reads as order 1.
        if (!views.container || !views.orderHead) {
            views.container = container(45);
            views.orderHead = new LQOrderSectionHeaderView(QRectF(10, 15, 300, 30), views.container);
        }
        views.orderHead->setTitleLabelText(QStringLiteral("订单%1").arg(section));
        // The free-delivery mark shows when the fee minus its reduction, both in whole yuan, is
        // zero. For example, a fee of 10 with a reduction of 10 gives the mark, and 10 with 5 does
        // not.
        const bool free = PayCenterRules::wholeYuan(raw(*order, "delivery_fee")) -
                              PayCenterRules::wholeYuan(raw(*order, "delivery_fee_reduction")) ==
                          0;
        views.orderHead->setSubTitleLabelText(QStringLiteral("%1发货%2").arg(order->shipping_system_name(),
                                                                           free ? QStringLiteral("(包邮)") : QString()));
        return views.container;
    }
    if (section != paymentSection()) return nullptr;

    if (!views.container || !views.head || !views.amount) {
        views.container = container(30);
        views.head = createLQModuleHeadView();
        views.head->setParent(views.container);
        views.head->titleLabel()->setText(QStringLiteral("应付总额"));
        views.amount = new Label(views.head);
        views.amount->setBackgroundColor(kShopRed);
        views.amount->setFont(Fonts::named(QStringLiteral("Nobel"), 14));
        views.amount->setTextAlignment(TextAlignment::Center);
        views.amount->setTextColor(Color::whiteColor());
    }
    // The amount due is the total in cents, minus the balance when the balance is used. A result
    // below zero, when the balance is larger than the total, is shown as zero yuan.
    qint64 amount = totalAmountCents();
    if (m_isUseMoney) amount -= PayCenterRules::cents(raw(summary(), "balance"));
    const QString text = amount < 0 ? QStringLiteral("0元")
                                    : Additions::toDisplayMoneyYuan(PayCenterRules::centsText(amount));
    // The metrics are built once for the whole process and size the red amount label to its text
    // plus 10 points. The label's right edge sits at x = 300, the right edge of the bar.
    static const QFontMetricsF metrics(Fonts::named(QStringLiteral("Helvetica"), 14));
    const qreal width = metrics.horizontalAdvance(text);
    views.amount->setText(text);
    View::setFrame(views.amount, QRectF(300 - width - 10, 0, width + 10, 30));
    View::setFrame(views.head, QRectF(10, 15, 300, 30));
    views.head->show();
    // The balance box stays with the screen while no header shows it.
    if (m_userMoneyView && m_userMoneyView->parentWidget() != views.container) {
        m_userMoneyView->setParent(this);
        m_userMoneyView->hide();
    }
    if (m_hasBalance && m_userMoneyView) {
        m_userMoneyView->setParent(views.container);
        View::setFrame(m_userMoneyView, QRectF(10, 15, 300, 50));
        m_userMoneyView->show();
        // A balance that covers everything hides the total bar. Otherwise the bar moves down to y
        // = 90, below the balance box, which spans y 15 to 65.
        if (m_hasEnoughBalance && m_isUseMoney)
            views.head->hide();
        else
            LSAdditional::setTop(views.head, 90);
    } else if (m_userMoneyView) {
        m_userMoneyView->setParent(this);
        m_userMoneyView->hide();
    }
    return views.container;
}

// ---- Contents

// Item lines are measured once per confirmation.
const QList<int> &LanQiPayCenterViewController::lineHeightsOf(const LQ_CartDetailData &order) {
    // Cached per cart key; the returned reference stays valid only while no other key is inserted
    // into m_lineHeights.
    auto found = m_lineHeights.find(order.cart_key());
    if (found == m_lineHeights.end())
        found = m_lineHeights.insert(order.cart_key(), LanQiProductView::lineHeightsForOrder(order));
    return *found;
}

void LanQiPayCenterViewController::fillAddressCell(LanQiPayCenterAddressCell *cell) {
    // Picks the address source in order: the dictionary of a chosen address, then the selected
    // address model, then none. A chosen address with blank text shows the fill-in prompt instead.
    if (m_isHadChooseAddress) {
        const QString address = m_hadChooseDic.value(QStringLiteral("address")).toString();
        if (address.trimmed().isEmpty()) {
            cell->addressTB()->setText(QStringLiteral("请先填写收货人信息"));
            cell->mobileTB()->setText(QString());
        } else {
            cell->addressTB()->setText(address);
            cell->mobileTB()->setText(QStringLiteral("%1 %2").arg(m_hadChooseDic.value(QStringLiteral("receiver_name")).toString(),
                                                                  m_hadChooseDic.value(QStringLiteral("mobile")).toString()));
        }
    } else if (m_selectedAddress) {
        cell->addressTB()->setText(m_selectedAddress->address());
        cell->mobileTB()->setText(
            QStringLiteral("%1 %2").arg(m_selectedAddress->receiver_name(), m_selectedAddress->mobile()));
    } else {
        cell->receiverNameTB()->setText(QString());
        cell->mobileTB()->setText(QString());
        cell->addressTB()->setText(QStringLiteral("请先填写收货人信息"));
    }
    // The shown address text is kept, and tapping the address row stores it under
    // "m_lastaddressID".
    m_addressstr = cell->addressTB()->text();
    cell->updateUI();
}

void LanQiPayCenterViewController::fillDeliveryCell(LanQiDoubleTextViewCell *cell, const LQ_CartDetailData &order) {
    const int reduction = PayCenterRules::wholeYuan(raw(order, "delivery_fee_reduction"));
    QWidget *arrow = View::viewWithTag(cell, LanQiDoubleTextViewCell::kArrowTag);
    cell->mLeftLabel()->setText(QStringLiteral("运送方式"));
    cell->mRightLabel()->setText(QString());
    // The right label starts at x = 30 with the arrow hidden; only a choosable delivery moves it
    // to x = 10 and shows the arrow.
    View::setFrame(cell->mRightLabel(), QRectF(30, 12, 260, 20));
    if (arrow) arrow->hide();
    // A media order always shows its own fee text, built from its delivery fee and reduction,
    // whatever the delivery state is.
    if (checkIsMediaOrder(order)) {
        cell->mRightLabel()->setText(
            PayCenterRules::mediaFeeText(PayCenterRules::wholeYuan(raw(order, "delivery_fee")), reduction));
        return;
    }
    switch (m_emsstate) {
    case PayCenterRules::ExpressOrEms:
        if (!offersDeliveryChoice(order)) {
            cell->mRightLabel()->setText(PayCenterRules::feeText(5, reduction));
            break;
        }
        if (arrow) arrow->show();
        View::setFrame(cell->mRightLabel(), QRectF(10, 12, 260, 20));
        // In the choice state, a product order shows 15 when its surcharge is 10 and 5 otherwise.
        // Any other group of order shows 5 with no choice.
        cell->mRightLabel()->setText(PayCenterRules::feeText(surchargeOf(order.cart_key()) == 10 ? 15 : 5, reduction));
        break;
    case PayCenterRules::EmsOnly:
        cell->mRightLabel()->setText(PayCenterRules::feeText(15, reduction));
        break;
    case PayCenterRules::ExpressOnly:
        cell->mRightLabel()->setText(PayCenterRules::feeText(5, reduction));
        break;
    default:
        cell->mRightLabel()->setText(QStringLiteral("没有快递"));
        break;
    }
    // Without an address, the address prompt replaces any fee text and the arrow is hidden,
    // matching willSelectRowAtIndexPath, which blocks the tap.
    if (m_isempyAddress) {
        if (arrow) arrow->hide();
        cell->mRightLabel()->setText(QStringLiteral("请输入收货地址"));
    }
}

void LanQiPayCenterViewController::fillCouponCell(LanQiPayCenterCouponCell *cell, const LQ_CartDetailData &order) {
    auto *cancel = qobject_cast<LanQiCouponButton *>(View::viewWithTag(cell, LanQiPayCenterCouponCell::kCancelTag));
    // Without the cancel button found by tag, the cell is left as it is.
    if (!cancel) return;
    auto *value = qobject_cast<Label *>(View::viewWithTag(cell, LanQiPayCenterCouponCell::kValueTag));
    QWidget *fixed = View::viewWithTag(cell, LanQiPayCenterCouponCell::kFixedTag);
    QWidget *choose = View::viewWithTag(cell, LanQiPayCenterCouponCell::kChooseTag);
    const int effect = order.promo_card_effect_params().toInt();
    if (fixed) fixed->show();
    // An effect of zero, which is also what a non-number gives, means no coupon is in use: the
    // choose prompt and subtitle show, and the value and cancel button are hidden.
    if (effect == 0) {
        if (value) {
            value->setText(QString());
            value->hide();
        }
        if (choose) choose->show();
        cancel->hide();
        cell->couponSubTitleLabel()->show();
        return;
    }
    if (value) {
        value->setText(QStringLiteral("%1元现金券").arg(effect));
        value->show();
    }
    if (choose) choose->hide();
    cell->couponSubTitleLabel()->hide();
    cancel->show();
    // The cancel button carries the card number and cart key that cancelUsedCoupon reads.
    cancel->setStrButtonCardNO(order.promo_cardno());
    cancel->setStrButtonCartKey(order.cart_key());
    // The old target is removed before the new one is added, so a reused cell does not pile up
    // handlers for earlier orders.
    cancel->removeTarget(this);
    cancel->addTarget(this, ControlEvent::TouchUpInside,
                      [this, cancel](Control *, const TouchEvent &) { cancelUsedCoupon(cancel); });
}

void LanQiPayCenterViewController::fillPaymentCell(LanQiPayStyleCell *cell, int row) {
    const QPixmap checked = Extend::noCacheImageNamed(QStringLiteral("CheckBoxChecked.png"));
    const QPixmap unchecked = Extend::noCacheImageNamed(QStringLiteral("CheckBox.png"));
    if (row == 0) {
        View::setFrame(cell->label(), QRectF(18, 3, 270, 33));
        // Row 0 is a blank spacer with spaces for text and no check box.
        cell->label()->setText(QStringLiteral("        "));
        cell->imageview()->hide();
        return;
    }
    if (row == 1) {
        // Cash on delivery is offered only without the balance, in a cash-on-delivery city, and
        // with the delivery choice not hidden. Otherwise the row's three views are hidden and left
        // unfilled.
        const bool shown = !m_isUseMoney && m_isCodCity && !m_isHideEms;
        cell->imageview()->setVisible(shown);
        cell->label()->setVisible(shown);
        cell->standardImageView()->setVisible(shown);
        if (!shown) return;
        const QString name = gatewayName(kCOD);
        cell->label()->setText(name);
        View::setFrame(cell->label(), QRectF(60, 18, 208, 21));
        cell->imageview()->setImage(m_paystyle == PayCOD ? checked : unchecked);
        if (m_paystyle == PayCOD) setPaymentTypeLabelText(name);
        cell->standardImageView()->setImage(Bundle::imageNamed(QStringLiteral("HuoDaoFuKuan")));
        return;
    }
    // The description label made on an earlier fill of this reused cell is removed by tag, so each
    // fill leaves exactly one.
    if (QWidget *old = View::viewWithTag(cell, kDescriptionTag)) delete old;
    const QList<LQ_PaymentGatewayData> gateways =
        m_cartConfirmData ? m_cartConfirmData->payment_gateway_list() : QList<LQ_PaymentGatewayData>();
    // Rows 2 and 3 read gateway entries 1 and 2; value() gives an empty gateway past the end, and
    // the check below stops there. Only the Alipay App and Wap gateways are drawn; any other
    // leaves the row as it was.
    const QString id = gateways.value(row - 1).paymentGatewayID();
    if (row - 1 >= gateways.size() || (id != kApp && id != kWap)) return;
    cell->standardImageView()->setImage(Bundle::imageNamed(id == kApp ? QStringLiteral("AliPayApp") : QStringLiteral("Alipay")));
    cell->standardImageView()->show();
    cell->imageview()->show();
    cell->label()->show();
    cell->label()->setText(gateways.at(row - 1).paymentGatewayName());
    View::setFrame(cell->label(), QRectF(60, 9, 208, 21));
    auto *description = new Label(gateways.at(row - 1).paymentGatewayDescription(), cell);
    View::setFrame(description, QRectF(60, 20, 208, 35));  // under the title, clear of the check box
    description->setTextColor(Color::gray());
    description->setLineBreakMode(LineBreakMode::CharacterWrap);
    description->setNumberOfLines(2);
    description->setFont(Fonts::system(12));
    description->setAttribute(Qt::WA_TransparentForMouseEvents);
    View::setTag(description, kDescriptionTag);
    description->show();
    // The check box is on only when the row's gateway matches the chosen pay style, and that
    // gateway's name then goes to the payment-type label.
    const bool on = (id == kApp && m_paystyle == PayAlipayApp) || (id == kWap && m_paystyle == PayAlipayWap);
    cell->imageview()->setImage(on ? checked : unchecked);
    if (on) setPaymentTypeLabelText(cell->label()->text());
}

void LanQiPayCenterViewController::updateCellForRowAtIndexPath(TableViewCell *cell, const IndexPath &p) {
    if (p.section == 0) {
        if (auto *address = qobject_cast<LanQiPayCenterAddressCell *>(cell)) {
            fillAddressCell(address);
        } else if (auto *day = qobject_cast<LanQiDoubleTextViewCell *>(cell)) {
            // The delivery-time text is read from the picker dictionary, keyed by the address of
            // the delivery-time list.
            day->mLeftLabel()->setText(m_pickerSourceDict.value(&m_deliveryTimes));
            day->mRightLabel()->setText(QString());
            if (QWidget *arrow = View::viewWithTag(day, LanQiDoubleTextViewCell::kArrowTag)) arrow->show();
        }
        return;
    }
    if (const auto order = orderAt(p.section)) {
        switch (orderRowKind(*order, p.row)) {
        case OrderRow::Products: {
            const QList<int> &heights = lineHeightsOf(*order);
            int height = 0;
            for (int line : heights) height += line;
            LanQiProductView *products = nullptr;
            // The product view is found among the cell's direct children by its tag, so a reused
            // cell rebuilds the same view instead of adding another.
            for (QWidget *old : cell->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (View::tag(old) == kProductViewTag) products = qobject_cast<LanQiProductView *>(old);
            if (!products) {
                products = new LanQiProductView(QRectF(), cell);
                View::setTag(products, kProductViewTag);
                products->show();
            }
            View::setFrame(products, QRectF(10, 0, 300, height));
            products->buildView(*order, heights);
            break;
        }
        case OrderRow::Discount:
            if (auto *discount = qobject_cast<LQDoubleTextTableViewCell *>(cell)) {
                discount->setBackgroundColor(Color::clear());
                discount->titleLabel()->setText(QStringLiteral("累计满减金额"));
                discount->subTitleLabel()->setText(Additions::toDisplayMoneyYuan(raw(*order, "order_discount_price")));
            }
            break;
        case OrderRow::Delivery:
            if (auto *delivery = qobject_cast<LanQiDoubleTextViewCell *>(cell)) fillDeliveryCell(delivery, *order);
            break;
        case OrderRow::Coupon:
            if (auto *coupon = qobject_cast<LanQiPayCenterCouponCell *>(cell)) fillCouponCell(coupon, *order);
            break;
        case OrderRow::Total:
            if (auto *total = qobject_cast<LQDoubleTextTableViewCell *>(cell)) {
                total->setBackgroundColor(Color::rgb(245, 245, 245));
                total->titleLabel()->setText(QStringLiteral("订单总计"));
                // The surcharge is whole yuan and is turned into cents before being added. For
                // example, a surcharge of 10 on an order total of 99.50 gives 1000 + 9950 = 10950
                // cents.
                const qint64 amount = qint64(surchargeOf(order->cart_key())) * 100 +
                                      PayCenterRules::cents(summary().orderTotalAmountByCartKey(order->cart_key()));
                total->subTitleLabel()->setText(Additions::toDisplayMoneyYuan(PayCenterRules::centsText(amount)));
            }
            break;
        case OrderRow::None:
            break;
        }
        return;
    }
    if (p.section == paymentSection())
        if (auto *style = qobject_cast<LanQiPayStyleCell *>(cell)) fillPaymentCell(style, p.row);
}

// ---- Taps

std::optional<IndexPath> LanQiPayCenterViewController::willSelectRowAtIndexPath(TableView *, const IndexPath &p) {
    // Only a "product" cart's delivery can be chosen, and only with an address.
    if (const auto order = orderAt(p.section))
        if (orderRowKind(*order, p.row) == OrderRow::Delivery && (!offersDeliveryChoice(*order) || m_isempyAddress))
            return std::nullopt;
    // Every other row can be selected as it is.
    return p;
}

void LanQiPayCenterViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &p) {
    // The lock is held for the whole tap, including the screens it opens.
    QMutexLocker locker(&m_lock);
    UserDefaults &store = UserDefaults::standard();
    if (p.section == 0 && p.row == 0) {
        Analytics::current().event(QStringLiteral("paycenter_address_click"));
        store.setValue(QStringLiteral("m_lastaddressID"), m_addressstr);
        store.synchronize();
        // With an address on file, the address list opens with the current choice marked.
        // Otherwise, the new-address screen opens.
        if (m_retAddress && !m_retAddress->address_id().isEmpty()) {
            const QString mark = m_isHadChooseAddress ? m_hadChooseDic.value(QStringLiteral("address_id")).toString()
                                 : m_selectedAddress ? m_selectedAddress->address_id()
                                                     : QString();
            // The callback may run after this screen is gone, so it checks a guarded pointer
            // before using it.
            QPointer<LanQiPayCenterViewController> self(this);
            Go2PageUtility::pushAddressManagementController(
                this,
                [self](const QVariant &address) {
                    if (!self || !address.isValid()) return;  // the list was left with no address
                    // The list may answer with either a JSON object or a variant map; both are
                    // turned into one JSON object for the address model.
                    const QJsonObject object = address.typeId() == QMetaType::QJsonObject
                                                   ? address.toJsonObject()
                                                   : QJsonObject::fromVariantMap(address.toMap());
                    self->addressSelectDelegate(LQ_AddressItemData(QJsonValue(object)));
                },
                1, mark);
        } else {
            Go2PageUtility::go2AddNewAddressViewController(this, true);
        }
        table->deselectRowAtIndexPath(p, true);
        return;
    }
    if (p.section == 0 && p.row == 1) {
        Analytics::current().event(QStringLiteral("paycenter_deliver_time_click"));
        m_pickerSource = &m_deliveryTimes;
        showPickerView();
        table->deselectRowAtIndexPath(p, true);
        return;
    }
    if (const auto order = orderAt(p.section)) {
        table->deselectRowAtIndexPath(p, true);
        switch (orderRowKind(*order, p.row)) {
        case OrderRow::Delivery: selectEmsPostTypeCellClicked(*order, p); break;
        case OrderRow::Coupon: selectCouponCellClicked(*order); break;
        default: break;
        }
        return;
    }
    if (p.section == paymentSection()) tapPaymentRow(p);
}

void LanQiPayCenterViewController::tapPaymentRow(const IndexPath &p) {
    // Only rows 1 to 3 can be chosen; row 0 is the spacer.
    if (p.row < 1 || p.row > 3) return;
    const QPixmap checked = Extend::noCacheImageNamed(QStringLiteral("CheckBoxChecked.png"));
    // All four check boxes are cleared first, then only the tapped one is set, so exactly one
    // shows as chosen.
    for (int row = 0; row < 4; ++row)
        if (auto *cell = qobject_cast<LanQiPayStyleCell *>(m_table->cellForRowAtIndexPath({p.section, row})))
            cell->imageview()->setImage(Extend::noCacheImageNamed(QStringLiteral("CheckBox.png")));
    auto *tapped = qobject_cast<LanQiPayStyleCell *>(m_table->cellForRowAtIndexPath(p));
    auto mark = [&] {
        if (tapped) {
            tapped->imageview()->setImage(checked);
            tapped->setIsimageon(1);
        }
        // The total label is refreshed only once confirmation data has arrived.
        if (m_cartConfirmData) setTotoalPayAmountLabelText();
    };
    if (p.row == 1) {
        Analytics::current().event(QStringLiteral("paycenter_cod_click"));
        m_paystyle = PayCOD;
        setPaymentTypeLabelText(gatewayName(kCOD));
        mark();
    } else {
        const QList<LQ_PaymentGatewayData> gateways =
            m_cartConfirmData ? m_cartConfirmData->payment_gateway_list() : QList<LQ_PaymentGatewayData>();
        const QString id = gateways.value(p.row - 1).paymentGatewayID();
        // A tap on a row with no Alipay App or Wap gateway behind it changes no pay style and
        // leaves every check box cleared.
        if (p.row - 1 < gateways.size() && (id == kApp || id == kWap)) {
            Analytics::current().event(id == kApp ? QStringLiteral("paycenter_alipayApp_click")
                                                  : QStringLiteral("paycenter_alipayWeb_click"));
            m_paystyle = id == kApp ? PayAlipayApp : PayAlipayWap;
            setPaymentTypeLabelText(gateways.at(p.row - 1).paymentGatewayName());
            mark();
        }
    }
    m_table->deselectRowAtIndexPath(p, true);
}
