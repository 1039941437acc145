/*
 * Builds the pay centre's table rows and the small views inside them: the delivery radio row, the
 * coupon row, the balance-and-Alipay row, the sums, the submit button, the item lines and the
 * order header. Most rows lay out fixed frames on a 320-wide card and call paintCard after the
 * base cell paints. Choices go out through weak delegates, which are fetched and checked before
 * each call. The balance row keeps its state in flags that setInfo and the buttons change, then
 * applies them through placeAreas and refreshUI. LanQiProductView reuses its labels across orders
 * and gets each line's height from PayCenterRules.
 */
#include "checkout/PayCenterCells.h"

#include <QPainter>

#include "checkout/PayCenterRules.h"
#include "checkout/ShopCarCells.h"
#include "foundation/YKStringHelper.h"
#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/ViewController.h"
#include "ui/Label.h"
#include "views/Labels.h"

namespace {


using PayCenterRows::makeLabel;
using PayCenterRows::paintCard;

}  // namespace

// The layout of the pay centre's rows, by the indexes its users take: the product line (1), the
// coupon row (3) and the payment-style row (6); the other places hold the remaining rows.
LANQI_LAYOUT_RESOURCE("LanQiPayCenterCell", [](QObject *) {
    // The widgets are new on each call, and users pick them by position, so reordering this list
    // moves every index they rely on.
    return QList<QWidget *>{new LanQiPayCenterAddressCell, new LanQiCartProductCell,   new LanQiEmsCell,
                            new LanQiPayCenterCouponCell,  new LanQiPayCenterSummaryCell, new LanQiPaySubmitCell,
                            new LanQiPayStyleCell};
});

// ---- Ordinary / EMS radio row

LanQiEmsCell::LanQiEmsCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    View::setFrame(this, QRectF(0, 0, 320, 40));
    m_label = makeLabel(this, QRectF(20, 10, 70, 20), 13, Color::black());
    m_label->setText(QStringLiteral("配送方式"));
    // A one-point-high label filled with the grey colour serves as the divider at the row's bottom
    // edge (y 39 of 40).
    m_lineLabel = makeLabel(this, QRectF(20, 39, 280, 1), 1, Color::rgb(236, 236, 236));
    View::setBackgroundColor(m_lineLabel, Color::rgb(236, 236, 236));
    // Image-only radio buttons, 20 by 20, carrying tag 1 or 2.
    auto radio = [this](int tag, qreal x) {
        auto *button = new Button(this);
        View::setFrame(button, QRectF(x, 10, 20, 20));
        View::setTag(button, tag);
        return button;
    };
    // Title controls. A disabled control shows grey and takes no taps, so the option already
    // chosen appears grey and cannot be chosen again.
    auto option = [this](int tag, qreal x, const QString &title) {
        auto *control = new Button(this);
        View::setFrame(control, QRectF(x, 5, 80, 30));
        View::setTag(control, tag);
        control->setTitle(title);
        control->setTitleColor(Color::black());
        control->setTitleColor(Color::rgb(119, 119, 119), ControlState::Disabled);
        control->titleLabel()->setFont(Fonts::named(QStringLiteral("Helvetica"), 13));
        return control;
    };
    m_express = radio(1, 95);
    m_ems = radio(2, 200);
    m_expressControl = option(5, 118, QStringLiteral("普通快递"));
    m_emsControl = option(6, 223, QStringLiteral("EMS"));
    // The radio image and its title both run the same selection, so a tap on either has the same
    // effect.
    m_express->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { selectedfive(); });
    m_expressControl->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { selectedfive(); });
    m_ems->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { selectEMS(); });
    m_emsControl->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { selectEMS(); });
    // The start state matches selectedfive, but the delegate is not told.
    m_express->setBackgroundImage(Extend::noCacheImageNamed(QStringLiteral("radio_button_on.png")));
    m_ems->setBackgroundImage(Extend::noCacheImageNamed(QStringLiteral("radio_button_off.png")));
    m_expressControl->setEnabled(false);
}

// Tells the delegate the button index (0) first. It then swaps the images and the enabled titles,
// and finally reports the ordinary option with no surcharge. choose() sends 1 here to EMS and any
// other value to this method.
void LanQiEmsCell::selectedfive() {
    if (auto *delegate = m_delegate.get()) delegate->setCurrentbtn(0);
    m_express->setBackgroundImage(Extend::noCacheImageNamed(QStringLiteral("radio_button_on.png")));
    m_ems->setBackgroundImage(Extend::noCacheImageNamed(QStringLiteral("radio_button_off.png")));
    m_expressControl->setEnabled(false);
    m_emsControl->setEnabled(true);
    if (auto *delegate = m_delegate.get()) delegate->deleveryChoosed(0.0f, m_indexPath);
}

void LanQiEmsCell::selectEMS() {
    if (auto *delegate = m_delegate.get()) delegate->setCurrentbtn(1);
    m_express->setBackgroundImage(Extend::noCacheImageNamed(QStringLiteral("radio_button_off.png")));
    m_ems->setBackgroundImage(Extend::noCacheImageNamed(QStringLiteral("radio_button_on.png")));
    m_expressControl->setEnabled(true);
    m_emsControl->setEnabled(false);
    // EMS is reported with a surcharge of 10.
    if (auto *delegate = m_delegate.get()) delegate->deleveryChoosed(10.0f, m_indexPath);
}

void LanQiEmsCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    paintCard(this, height());
}

// ---- Coupon row

LanQiPayCenterCouponCell::LanQiPayCenterCouponCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    // The card's background, 300 wide at x 10. It lets mouse events through so taps reach the
    // cell.
    m_backgroundV = new QWidget(this);
    View::setFrame(m_backgroundV, QRectF(10, 0, 300, 39));
    m_backgroundV->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The selected look fills the background card and stays hidden until setSelected shows it.
    m_selectedBackgroundV = new QWidget(m_backgroundV);
    View::setFrame(m_selectedBackgroundV, m_backgroundV->rect());
    View::setBackgroundColor(m_selectedBackgroundV, Color::rgb(245, 245, 245));
    View::setBorder(m_selectedBackgroundV, 1, Color::rgb(51, 51, 51));
    View::setCornerRadius(m_selectedBackgroundV, 5, true);
    m_selectedBackgroundV->hide();
    m_left = makeLabel(this, QRectF(20, 9, 60, 21), 13, Color::black());
    m_left->setText(QStringLiteral("现金券"));
    // Callers find these parts by tag, so the tag values must stay as the header declares them.
    View::setTag(m_left, kFixedTag);

    // The value label starts at the same x as the subtitle and the choose area, over the same
    // span.
    Label *value = makeLabel(this, QRectF(80, 9, 150, 21), 13, Color::black());
    View::setTag(value, kValueTag);

    // The choose area runs from x 80 to 305 and is transparent to the mouse. Its disclosure arrow
    // is centred at (204, 20), so an image 8 by 13 gets the frame at (200, 13.5).
    auto *choose = new QWidget(this);
    View::setFrame(choose, QRectF(80, 0, 225, 39));
    choose->setAttribute(Qt::WA_TransparentForMouseEvents);
    View::setTag(choose, kChooseTag);
    auto *arrow = new ImageView(Extend::noCacheImageNamed(QStringLiteral("DisclosureIndicator.png")), choose);
    const QSizeF size = pointSize(arrow->image());
    View::setFrame(arrow, QRectF(204 - size.width() / 2, 20 - size.height() / 2, size.width(), size.height()));

    m_subTitle = makeLabel(this, QRectF(80, 9, 180, 21), 13, Color::black());
    m_subTitle->setText(QStringLiteral("选择可用现金券"));
    m_subTitle->setTextAlignment(TextAlignment::Right);

    m_right = makeLabel(this, QRectF(160, 9, 100, 21), 13, Color::rgb(135, 135, 135));
    m_right->hide();

    m_cancel = new LanQiCouponButton(this);
    // The cancel button sits at the card's right end (246 to 300) and starts hidden.
    View::setFrame(m_cancel, QRectF(246, 7, 54, 25));
    View::setTag(m_cancel, kCancelTag);
    m_cancel->hide();
}

void LanQiPayCenterCouponCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    // The grey, framed look follows the selection state exactly.
    m_selectedBackgroundV->setVisible(selected);
}

void LanQiPayCenterCouponCell::resizeEvent(QResizeEvent *event) {
    TableViewCell::resizeEvent(event);
    // Only the height follows the cell; the card stays 300 wide at x 10.
    View::setFrame(m_backgroundV, QRectF(10, 0, 300, height()));
    View::setFrame(m_selectedBackgroundV, m_backgroundV->rect());
}

void LanQiPayCenterCouponCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    paintCard(this, height() - 0.5);
}

// ---- Balance switch row

void LQUseLanqiBalanceCell::paintEvent(QPaintEvent *event) {
    LQBaseTableViewCell::paintEvent(event);
    QPainter painter(this);
    // Style three of the base cell's border lines, drawn after the switch cell's own painting.
    drawCellBorderLineStyleThree(painter);
}

// ---- Balance and Alipay row

namespace {
constexpr qreal kBalanceAreaHeight = 37;
constexpr qreal kPayTypeAreaHeight = 105;
// The submit button's top: 37 + 105 + 10 = 152.
constexpr qreal kSubmitTop = kBalanceAreaHeight + kPayTypeAreaHeight + 10;

// A picture with a clear button over it and a text after it.
Button *choiceLine(QWidget *area, qreal y, const QString &text, ImageView *&image, Label **label = nullptr) {
    image = new ImageView(area);
    View::setFrame(image, QRectF(10, y + 8, 20, 20));
    Label *line = makeLabel(area, QRectF(38, y, 250, 36), 13, Color::black());
    line->setText(text);
    if (label) *label = line;
    auto *button = new Button(area);
    View::setFrame(button, QRectF(0, y, 300, 36));
    return button;
}
}  // namespace

LanQi_BlancePayCell::LanQi_BlancePayCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    View::setFrame(this, QRectF(0, 0, 320, kRowHeight));
    m_balanceView = new QWidget(this);
    View::setFrame(m_balanceView, QRectF(10, 0, 300, kBalanceAreaHeight));
    // The balance text stays empty until setInfo fills it; two lines leave room for the
    // partial-payment text.
    m_useBalanceButton = choiceLine(m_balanceView, 0, QString(), m_useBalanceImage, &m_balanceInfo);
    m_balanceInfo->setNumberOfLines(2);
    m_balanceInfo->setFont(Fonts::named(QStringLiteral("Helvetica"), 12));

    m_payTypeView = new QWidget(this);
    View::setFrame(m_payTypeView, QRectF(10, kBalanceAreaHeight, 300, kPayTypeAreaHeight));
    Label *title = makeLabel(m_payTypeView, QRectF(10, 4, 280, 25), 13, Color::rgb(119, 119, 119));
    title->setText(QStringLiteral("使用以下方式支付"));
    // The web line sits at y 30 and the app line at y 66, so both fit in the 105-point area under
    // its title.
    m_aliWebButton = choiceLine(m_payTypeView, 30, QStringLiteral("支付宝网页支付"), m_aliWebImage);
    m_aliAppButton = choiceLine(m_payTypeView, 66, QStringLiteral("支付宝客户端支付"), m_aliAppImage);

    m_submitButton = new Button(this);
    View::setFrame(m_submitButton, QRectF(92, kSubmitTop, 135, 34));
    // The red image stretches from a 17-point left cap so the button can be wider than the image.
    m_submitButton->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonRedMedium")), 17, 0));
    m_submitButton->setTitle(QStringLiteral("确认支付"));
    m_submitButton->setTitleColor(Color::whiteColor());
    m_submitButton->titleLabel()->setFont(Fonts::named(QStringLiteral("Helvetica-Bold"), 16));

    m_useBalanceButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { btnAct_UseBalance(); });
    m_aliWebButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { btnAct_PayTypeAliWeb(); });
    m_aliAppButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { btnAct_PayTypeAliApp(); });
    m_submitButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { btnAct_PayTypeSumbit(); });
    // Shows the default flags: box unchecked and both radios off.
    refreshUI();
}

// The areas follow the flags rather than moving by steps, so a second set-up of a reused row
// lands where the first did.
void LanQi_BlancePayCell::placeAreas() {
    // Worked tops. With no balance, the lift is 37: the pay area moves to 0 and the button to 115.
    // With enough balance in use, the pay area hides and the button moves to 152 − 105 = 47.
    // Otherwise the pay area is at 37 and the button at 152.
    m_balanceView->setVisible(m_hasBalance);
    const qreal lift = m_hasBalance ? 0 : kBalanceAreaHeight;
    const bool allByBalance = m_hasBalance && m_isHaveEnoughBalance && m_isUseBalance;
    m_payTypeView->setVisible(!allByBalance);
    LSAdditional::setTop(m_payTypeView, kBalanceAreaHeight - lift);
    LSAdditional::setTop(m_submitButton, kSubmitTop - lift - (allByBalance ? kPayTypeAreaHeight : 0));
}

void LanQi_BlancePayCell::setInfo(bool useBalance, bool payTypeAliWeb, bool payTypeAliApp, float userBalance,
                                  float totalPrice) {
    m_isUseBalance = useBalance;
    m_isPayTypeAliWeb = payTypeAliWeb;
    m_isPayTypeAliApp = payTypeAliApp;
    // A balance under 0.000001, including zero or a negative value, counts as none.
    m_hasBalance = !(userBalance < 0.000001f);
    // Reset on every call so a reused row does not keep the last order's answer.
    m_isHaveEnoughBalance = false;
    if (!m_hasBalance) {
        // Without a balance the use flag is forced off whatever was passed; the text is left as it
        // is, and placeAreas hides its area.
        m_isUseBalance = false;
    } else if (userBalance - totalPrice > -0.000001f) {
        m_isHaveEnoughBalance = true;
        m_balanceInfo->setText(QString::asprintf("使用蓝琪余额支付全部%.2f元", double(totalPrice)));
    } else {
        // Example: a balance of 30 and a total of 50 give 30.00 paid now and 20.00 left for
        // Alipay.
        m_balanceInfo->setText(QString::asprintf("使用余额支付%.2f元,剩余%.2f元用下列方式支付", double(userBalance),
                                                 double(totalPrice - userBalance)));
    }
    // placeAreas runs first because it reads the flags set just above; refreshUI then only swaps
    // images.
    placeAreas();
    refreshUI();
}

void LanQi_BlancePayCell::refreshUI() {
    m_useBalanceImage->setImage(Extend::noCacheImageNamed(m_isUseBalance ? QStringLiteral("checkbox_select.png")
                                                                         : QStringLiteral("checkbox_noselect.png")));
    const QPixmap on = Extend::noCacheImageNamed(QStringLiteral("radio_button_on.png"));
    const QPixmap off = Extend::noCacheImageNamed(QStringLiteral("radio_button_off.png"));
    m_aliWebImage->setImage(m_isPayTypeAliWeb ? on : off);
    m_aliAppImage->setImage(m_isPayTypeAliApp ? on : off);
}

void LanQi_BlancePayCell::btnAct_UseBalance() {
    // Toggling can move the row between the partial and full-balance layouts, so the areas are
    // placed again.
    m_isUseBalance = !m_isUseBalance;
    placeAreas();
    refreshUI();
}

void LanQi_BlancePayCell::btnAct_PayTypeAliWeb() {
    // The two Alipay choices exclude each other; only the images change, not the layout.
    m_isPayTypeAliWeb = true;
    m_isPayTypeAliApp = false;
    refreshUI();
}

void LanQi_BlancePayCell::btnAct_PayTypeAliApp() {
    m_isPayTypeAliApp = true;
    m_isPayTypeAliWeb = false;
    refreshUI();
}

void LanQi_BlancePayCell::btnAct_PayTypeSumbit() {
    // All four flags go out as they stand; no choice is checked here, and nothing happens without
    // a delegate.
    if (LanQi_BlancePayCellDelegate *delegate = m_actionDelegate.get())
        delegate->onBtnPaySumbit(m_isUseBalance, m_isHaveEnoughBalance, m_isPayTypeAliWeb, m_isPayTypeAliApp);
}

void LanQi_BlancePayCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    paintCard(this, height() - 0.5);
}

// ---- Summary row

LanQiPayCenterSummaryCell::LanQiPayCenterSummaryCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    View::setFrame(this, QRectF(0, 0, 320, 170));
    // Five title and value pairs, 22 points apart, at y 8, 30, 52, 74 and 96; each value is
    // right-aligned.
    static const char *titles[] = {"商品金额：", "运费：", "运费减免：", "余额支付：", "现金券："};
    for (int i = 0; i < 5; ++i) {
        Label *title = makeLabel(this, QRectF(20, 8 + i * 22, 150, 20), 13, Color::rgb(119, 119, 119));
        title->setText(QString::fromUtf8(titles[i]));
        m_labels[i] = makeLabel(this, QRectF(170, 8 + i * 22, 130, 20), 13, Color::black());
        m_labels[i]->setTextAlignment(TextAlignment::Right);
    }
    // The label indexes follow the accessors in the header: 7 and 8 are titles on the left, 6 and
    // 5 their values on the right.
    m_labels[7] = makeLabel(this, QRectF(20, 120, 150, 20), 13, Color::rgb(119, 119, 119));
    m_labels[7]->setText(QStringLiteral("共优惠："));
    m_labels[6] = makeLabel(this, QRectF(170, 120, 130, 20), 13, Color::rgb(252, 159, 47));
    m_labels[8] = makeLabel(this, QRectF(20, 142, 150, 22), 14, Color::black());
    m_labels[8]->setText(QStringLiteral("应付总额："));
    m_labels[5] = makeLabel(this, QRectF(170, 142, 130, 22), 15, Color::rgb(237, 20, 91));
    for (int i : {5, 6}) m_labels[i]->setTextAlignment(TextAlignment::Right);
}

void LanQiPayCenterSummaryCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    paintCard(this, height());
}

// ---- Submit row

LanQiPaySubmitCell::LanQiPaySubmitCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    m_button = new Button(this);
    View::setFrame(m_button, QRectF(10, 0, 300, 35));
    // Callers find the button by this tag.
    View::setTag(m_button, kButtonTag);
    m_button->setTitle(QStringLiteral("提交订单"));
    m_button->setTitleColor(Color::whiteColor());
    m_button->titleLabel()->setFont(Fonts::boldSystem(15));
}

// ---- Item lines

LanQiProductView::LanQiProductView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    // The item view takes no mouse events, so taps fall to the row beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Heights come from the same line text that buildView shows, so the measured row height matches
// the labels laid out.
QList<int> LanQiProductView::lineHeightsForOrder(const LQ_CartDetailData &order) {
    QList<int> heights;
    for (const LQ_CartProductItemData &item : order.item_details())
        heights.append(PayCenterRules::itemLineHeight(PayCenterRules::itemLineText(item.item_short_name(), item.attribute())));
    return heights;
}

int LanQiProductView::heightForOrder(const LQ_CartDetailData &order) {
    int height = 0;
    // An order with no items gives 0.
    for (int line : lineHeightsForOrder(order)) height += line;
    return height;
}

void LanQiProductView::buildView(const LQ_CartDetailData &order) { buildView(order, lineHeightsForOrder(order)); }

// A view shown again for another order keeps its labels and takes the new texts.
void LanQiProductView::buildView(const LQ_CartDetailData &order, const QList<int> &lineHeights) {
    const QList<LQ_CartProductItemData> items = order.item_details();
    // Drops the extra labels when the new order has fewer items; the three lists are kept the same
    // length.
    while (m_names.size() > items.size()) {
        delete m_names.takeLast();
        delete m_quantities.takeLast();
        delete m_prices.takeLast();
    }
    // The separator positions are rebuilt from scratch for this order.
    m_lineBottoms.clear();
    int y = 0;
    for (int i = 0; i < items.size(); ++i) {
        const LQ_CartProductItemData &item = items.at(i);
        // Falls back to 39 when the list of heights passed in is shorter than the items.
        const int height = lineHeights.value(i, 39);
        // Only missing labels are made, and each is shown explicitly so it appears in a view that
        // may already be visible.
        if (i >= m_names.size()) {
            Label *name = makeLabel(this, QRectF(), 13, Color::black());
            name->setNumberOfLines(2);
            name->show();
            m_names.append(name);
            Label *quantity = makeLabel(this, QRectF(), 13, Color::rgb(120, 120, 120));
            quantity->setTextAlignment(TextAlignment::Center);
            quantity->show();
            m_quantities.append(quantity);
            Label *price = makeLabel(this, QRectF(), 13, Color::rgb(51, 51, 51));
            price->setTextAlignment(TextAlignment::Right);
            price->show();
            m_prices.append(price);
        }
        // Each text takes the row's height and is centred on it.
        View::setFrame(m_names.at(i), QRectF(10, y, 180, height));
        m_names.at(i)->setText(PayCenterRules::itemLineText(item.item_short_name(), item.attribute()));
        // The columns are name 10–190, quantity 190–220 and price 220–290.
        View::setFrame(m_quantities.at(i), QRectF(190, y, 30, height));
        m_quantities.at(i)->setText(item.quantity());
        View::setFrame(m_prices.at(i), QRectF(220, y, 70, height));
        m_prices.at(i)->setText(Additions::toDisplayMoneyYuan(QJsonValue(item.item_total_amount())));
        // Running bottom of each line: heights 39 and 46 give separators at 39 and 85.
        y += height;
        m_lineBottoms.append(y);
    }
    // Repaint so the separators follow the new lines.
    update();
}

void LanQiProductView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Color::whiteColor());
    painter.setPen(QPen(Color::rgb(236, 236, 236), 1));
    // The half-point offsets put each one-point line on whole pixels, on the two side edges and
    // just above each line's bottom.
    painter.drawLine(QPointF(0.5, 0), QPointF(0.5, height()));
    painter.drawLine(QPointF(width() - 0.5, 0), QPointF(width() - 0.5, height()));
    for (int bottom : m_lineBottoms) painter.drawLine(QPointF(0, bottom - 0.5), QPointF(width(), bottom - 0.5));
}

// ---- Order header

LQOrderSectionHeaderView::LQOrderSectionHeaderView(const QRectF &frame, QWidget *parent)
    : LQModuleHeadView(frame, parent) {
    // The header's left button is hidden.
    leftClickButton()->hide();
    m_subTitle = makeLabel(this, QRectF(), 12, Color::rgb(138, 138, 138));
    m_subTitle->setFont(Fonts::system(12));
}

// The title takes the width of its text; the subtitle starts 10 points after it, so it is set
// after the title.
void LQOrderSectionHeaderView::setTitleLabelText(const QString &text) {
    // A null text first zeroes the frame, so the title is left with no size at the origin.
    if (text.isNull()) View::setFrame(titleLabel(), QRectF());
    titleLabel()->setText(text);
    const QRectF frame = View::frame(titleLabel());
    // The width of the text in the label's font, rounded up to a whole point: 47.3 becomes 48.
    const qreal width = QFontMetricsF(titleLabel()->font()).horizontalAdvance(text);
    View::setFrame(titleLabel(), QRectF(frame.x(), frame.y(), std::ceil(width), frame.height()));
}

void LQOrderSectionHeaderView::setSubTitleLabelText(const QString &text) {
    if (text.isNull()) View::setFrame(m_subTitle, QRectF());
    m_subTitle->setText(text);
    const QRectF title = View::frame(titleLabel());
    // Starts 10 points after the title's right edge, spans the header's full height, and takes no
    // width for a null text.
    const qreal width = text.isNull() ? 0 : QFontMetricsF(m_subTitle->font()).horizontalAdvance(text);
    View::setFrame(m_subTitle, QRectF(title.x() + title.width() + 10, 0, std::ceil(width), height()));
}
