/*
 * Turns a special-price prize into a paid order. The table has four sections: the product card,
 * the address and delivery time, the payment heading with two Alipay roads, and a submit button.
 * The address and time come from UserDefaults or the shopper's remembered address, and the Alipay
 * texts come from stored server values. Submitting chains requests: the prize is received as an
 * order, that order is paid, and the pay reply either opens the status page or hands off to web or
 * client Alipay. A pay failure that needs a verified mobile leads to binding or verification, and
 * viewWillAppear resubmits when the shared verify flag comes back set.
 */
#include "lottery/purchase/LQSpecialDealBuyViewController.h"

#include <QJsonObject>
#include <QPainter>
#include <QTimer>

#include "api/AnswerWords.h"
#include "foundation/YKStringHelper.h"
#include "lottery/LotteryForms.h"
#include "partners/Alipay.h"
#include "partners/PartnerKeys.h"
#include "partners/PartnerServices.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/Lanqi_userAddressData.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/Labels.h"
#include "views/LanQiPayCenterGlobal.h"
#include "views/LanQiWapPayReturnState.h"
#include "views/PayCenterRows.h"
#include "views/ScreenRequests.h"

namespace {

using ScreenRequests::cancelRequest;
using ScreenRequests::requestFor;

// UserDefaults key for the chosen address id. If this key is present, the chosen-address keys fill
// the row and are submitted. If it is absent, the remembered address takes their place.
const QString kAddressID = QStringLiteral("dilivery_address_address_id");
// Tag of the description label added to payment rows, so a reused cell's earlier label can be
// found and deleted before a new one is added.
constexpr int kDescriptionTag = 4;
// Index of the tab holding the order list. gotoorderlist uses it both to switch tabs and to find
// that tab's navigation controller.
constexpr int kOrdersTab = 4;
// Width the product name wraps at. nameHeight and the name label's frame must use the same value,
// or the row height and the drawn text would disagree.
constexpr int kProductNameWidth = 200;

// A stored text, or the fallback when it is missing, null or not a text.
QString defaultText(const QString &key, const QString &fallback) {
    const QVariant value = UserDefaults::standard().object(key);
    // Any other stored type also falls back. For example, a stored int 2 yields the fallback, not
    // "2".
    if (!value.isValid() || value.isNull() || value.typeId() != QMetaType::QString) return fallback;
    return value.toString();
}

// Height of the name wrapped at kProductNameWidth in the 13-point font. The product row adds 45 to
// it: 35 for the label above the name plus 10 below.
int nameHeight(const QString &name) {
    return NSObjectExtend::labelHeightWithNSString(Fonts::system(13), name, kProductNameWidth);
}

// The product row as a card of its own, like the address and payment rows below it.
class SpecialDealProductCardCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;

protected:
    // The card is drawn after the base paint so it lies on top, followed by a one-pixel light grey
    // line across the top edge. The half-pixel coordinates make the 1-pixel pen cover whole
    // pixels.
    void paintEvent(QPaintEvent *event) override {
        TableViewCell::paintEvent(event);
        PayCenterRows::paintCard(this, height() - 0.5);
        QPainter painter(this);
        painter.setPen(QPen(Color::rgb(236, 236, 236), 1));
        painter.drawLine(QPointF(10.5, 0.5), QPointF(309.5, 0.5));
    }
};

// Adds a shown 13-point label at frame. It ignores mouse events, so taps pass to the cell and
// select its row.
Label *addLabel(QWidget *parent, const QRectF &frame, const QString &text) {
    auto *label = new Label(text, parent);
    View::setFrame(label, frame);
    label->setFont(Fonts::system(13));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    return label;
}

}  // namespace

// fromeList chooses which prize data the getters read. The Alipay texts and the preselected road
// load here, before viewDidLoad builds the table that shows them.
LQSpecialDealBuyViewController::LQSpecialDealBuyViewController(bool fromeList, float balance, QWidget *parent)
    : BaseViewController(parent), m_fromeList(fromeList), m_userBalance(balance) {
    loadAlipayData();
}

// Cancels each of the five requests this screen can start, so no callback arrives after
// destruction. data() is null for a request that was never started or is already gone.
LQSpecialDealBuyViewController::~LQSpecialDealBuyViewController() {
    cancelRequest(m_getPrizeAction.data());
    cancelRequest(m_payConfirmAction.data());
    cancelRequest(m_alipayAction.data());
    cancelRequest(m_alipayWapAction.data());
    cancelRequest(m_bindInfoAction.data());
}

void LQSpecialDealBuyViewController::loadAlipayData() {
    // firstAlipay defaults to kApp, so the client road is listed first unless kWap is stored.
    m_firstAliPay = defaultText(QStringLiteral("firstAlipay"), kApp);
    m_aliWapName = defaultText(QStringLiteral("alipayWapName"), QStringLiteral("支付宝网页支付"));
    m_aliWapDesc = defaultText(QStringLiteral("alipayWapDesc"), QStringLiteral("可银行卡支付"));
    m_aliAppName = defaultText(QStringLiteral("alipayAppName"), QStringLiteral("支付宝客户端支付"));
    m_aliAppDesc = defaultText(QStringLiteral("alipayAppDesc"), QStringLiteral("客户端支付最便捷！可银行卡支付"));
    // The preselected road is kPayClient (3) or kPayWap (2), so m_paystyle is never 0 once
    // constructed.
    m_paystyle = AlipayClient::preselectsClient(m_firstAliPay != kWap) ? kPayClient : kPayWap;
}

// Example: with firstAlipay stored as AlipayMobileWap, row 1 gives kPayWap (2) and row 2 gives
// kPayClient (3); otherwise it is the reverse. Row 0, the heading, gives 0, as does any other row.
int LQSpecialDealBuyViewController::roadOfRow(int row) const {
    const bool wapFirst = m_firstAliPay == kWap;
    if (row == 1) return wapFirst ? kPayWap : kPayClient;
    if (row == 2) return wapFirst ? kPayClient : kPayWap;
    return 0;
}

// These three getters read only the source fromeList chose. Data set through the other setter is
// ignored.
QString LQSpecialDealBuyViewController::prizeName() const {
    return m_fromeList ? m_prizeItem.prize_name() : m_getLottryData.prize_name();
}

QString LQSpecialDealBuyViewController::salePrice() const {
    return m_fromeList ? m_prizeItem.sale_price() : m_getLottryData.sale_price();
}

QString LQSpecialDealBuyViewController::prizeHash() const {
    return m_fromeList ? m_prizeItem.hash_link() : m_getLottryData.hash_link();
}

void LQSpecialDealBuyViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    openSwipeRightRecognizer();
    View::setBackgroundColor(this, Color::whiteColor());
    const UserDefaults &defaults = UserDefaults::standard();
    // Must run before m_addressSelected is computed, because a remembered address alone counts as
    // selected.
    loadRememberedAddress();
    m_addressSelected = defaults.contains(kAddressID) || m_remembered.has_value();
    // Without a stored time, the first of kDeliveryTimes is used, which preferDeliveryDay maps to
    // an empty preference.
    m_deliveryTime = defaults.contains(QStringLiteral("delivery_time")) ? defaults.string(QStringLiteral("delivery_time"))
                                                                       : kDeliveryTimes.first();
    m_table = new TableView(TableView::Style::Grouped, this);
    View::setFrame(m_table, QRectF(0, 0, 320, DeviceInfo::current().screenSize.height() - 59));
    // The rows draw their own cards, as in the pay centre whose rows they share.
    m_table->setGroupedRowsInset(false);
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setSeparatorColor(NSObjectExtend::colorWithHexString(QStringLiteral("#CCCCCC")));
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    // The navigation button and the table's button row both end in buttonAction_gotoSub.
    setRightButton(QStringLiteral("提交订单"), [this] { buttonAction_gotoSub(); });
}

void LQSpecialDealBuyViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kTitle);
    // Back from a successful phone check: the prize is received again, now with the proved phone.
    LanQiPayCenterGlobal *global = LanQiPayCenterGlobal::GetInstance();
    if (global->isVerifyMobileSucc() == 1) {
        // Cleared before resubmitting so the next appearance does not submit again.
        global->setIsVerifyMobileSucc(0);
        gotoPayConfirm();
    }
}

void LQSpecialDealBuyViewController::viewWillDisappear(bool animated) {
    Analytics::current().endPage(kTitle);
    BaseViewController::viewWillDisappear(animated);
}

// ---- Table

int LQSpecialDealBuyViewController::numberOfRowsInSection(TableView *, int section) {
    // Sections: 0 is the product, 1 the address and delivery time, 2 the payment heading plus two
    // roads, and 3 the submit button.
    switch (section) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 1;
    default: return 0;
    }
}

qreal LQSpecialDealBuyViewController::heightForRowAtIndexPath(TableView *, const IndexPath &p) {
    switch (p.section) {
    case 0: return nameHeight(prizeName()) + 45;
    case 1:
        // Only a filled address row is measured, using m_measureCell filled by the same
        // fillAddressCell as the shown row. Until an address exists the row stays 39 high.
        if (p.row == 0 && m_addressSelected) {
            return PayCenterRows::measureAddressRow(m_measureCell, this,
                                                    [this](LanQiPayCenterAddressCell *cell) { fillAddressCell(cell); });
        }
        return 39;
    // The heading is 39 high. Each road row is 57, to fit the name plus a two-line description.
    case 2: return p.row == 0 ? 39 : 57;
    case 3: return 54;
    default: return 0;
    }
}

TableViewCell *LQSpecialDealBuyViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &p) {
    if (p.section == 0) {
        // Built new each time rather than reused, so the labels addLabel adds never pile up on a
        // recycled cell.
        auto *cell = new SpecialDealProductCardCell(TableViewCell::Style::Default, QStringLiteral("ProductCell"));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        addLabel(cell, QRectF(22, 10, 40, 20), QStringLiteral("商品"));
        Label *name = addLabel(cell, QRectF(22, 35, kProductNameWidth, nameHeight(prizeName())), prizeName());
        name->setNumberOfLines(0);
        name->setLineBreakMode(LineBreakMode::CharacterWrap);
        Label *price = addLabel(cell, m_fromeList ? QRectF(250, 35, 60, 20) : QRectF(240, 35, 60, 20),
                                QStringLiteral("%1元").arg(salePrice()));
        price->setTextAlignment(m_fromeList ? TextAlignment::Left : TextAlignment::Right);
        cell->setBackgroundColor(Color::whiteColor());
        return cell;
    }
    if (p.section == 1 && p.row == 0) {
        auto *cell = qobject_cast<LanQiPayCenterAddressCell *>(table->dequeueReusableCell(QStringLiteral("AddressCell")));
        if (!cell) cell = new LanQiPayCenterAddressCell(TableViewCell::Style::Default, QStringLiteral("AddressCell"));
        // fillAddressCell sets every text of the row, so a reused cell keeps no earlier address.
        fillAddressCell(cell);
        cell->setBackgroundColor(Color::whiteColor());
        return cell;
    }
    if (p.section == 1) {
        auto *cell = qobject_cast<LanQiDoubleTextViewCell *>(table->dequeueReusableCell(QStringLiteral("TimeCell")));
        if (!cell) cell = new LanQiDoubleTextViewCell(TableViewCell::Style::Default, QStringLiteral("TimeCell"));
        cell->mLeftLabel()->setText(QStringLiteral("收货时间:"));
        // The longer days need the width up to the arrow, on one line: two would spill out of
        // the 39-point row.
        TextBlock *day = cell->mRightLabel();
        day->setNumberOfLines(1);
        const QWidget *arrow = View::viewWithTag(cell, LanQiDoubleTextViewCell::kArrowTag);
        // With the arrow, the label ends 4 points before it. For example, an arrow at x 290 gives
        // a width of 290 − 4 − 70 = 216. Without the arrow, the label ends at 270.
        const qreal right = arrow ? View::frame(arrow).x() - 4 : 270;
        View::setFrame(day, QRectF(70, 12, right - 70, 20));
        day->setText(m_deliveryTime);
        cell->setBackgroundColor(Color::whiteColor());
        return cell;
    }
    if (p.section == 2) {
        // One identifier per row, so each reused cell keeps the layout prepareStyleCell gave it
        // for that row; only its contents are refilled.
        const QString identifier = QStringLiteral("PayStyleCell%1").arg(p.row);
        auto *cell = qobject_cast<LanQiPayStyleCell *>(table->dequeueReusableCell(identifier));
        if (!cell) {
            cell = new LanQiPayStyleCell(identifier);
            PayCenterRows::prepareStyleCell(cell, p.row == 0, p.row == 1 ? 39 : 57);
        }
        fillPaymentCell(cell, p.row);
        cell->setBackgroundColor(Color::whiteColor());
        return cell;
    }
    // Built new each time. Its delegate call ends in the same submission as the navigation button.
    auto *cell = new LQLargeButtonCell(QStringLiteral("LQLargeButtonCell"), QString(), QStringLiteral("提交订单"), p);
    cell->setLargeButtonCellDelegate(this);
    cell->setBackgroundView(new QWidget);
    cell->setBackgroundColor(QColor::fromRgbF(0.9235f, 0.9235f, 0.9235f));
    return cell;
}

// The remembered address of the logged-in shopper (kept across logins), for when the
// chosen-address keys are gone, as after a logout: the pay centre shows it too.
void LQSpecialDealBuyViewController::loadRememberedAddress() {
    // Cleared first, so a stored chosen-address key always wins over an earlier remembered
    // address.
    m_remembered.reset();
    if (UserDefaults::standard().contains(kAddressID)) return;
    Lanqi_userAddressData *store = Lanqi_userAddressData::shared();
    if (!store) return;
    const QList<addressData> rows = store->addressesForUid(Lanqi_userAddressData::currentUid());
    // Only the first stored row for the current uid is used, and only if it has an address id.
    if (rows.isEmpty() || rows.first().maddressid.isEmpty()) return;
    const addressData &row = rows.first();
    // Wrapped in the address item's JSON shape, so chosen and remembered addresses are read the
    // same way.
    m_remembered = LQ_AddressItemData(QJsonValue(QJsonObject{{"address_id", row.maddressid},
                                                             {"receiver_name", row.mname},
                                                             {"mobile", row.mphone},
                                                             {"phone", row.mtel},
                                                             {"address", row.maddressdetail}}));
}

// The id that is submitted and passed to address management: the chosen key when it is present,
// otherwise the remembered id. With neither, the stored-string lookup is returned, and
// gotoPayConfirm rejects it when empty.
QString LQSpecialDealBuyViewController::shownAddressID() const {
    const UserDefaults &defaults = UserDefaults::standard();
    if (defaults.contains(kAddressID) || !m_remembered) return defaults.string(kAddressID);
    return m_remembered->address_id();
}

void LQSpecialDealBuyViewController::fillAddressCell(LanQiPayCenterAddressCell *cell) {
    const UserDefaults &defaults = UserDefaults::standard();
    // Uses the same precedence as shownAddressID, so the row shows the address that will be
    // submitted.
    const bool chosen = defaults.contains(kAddressID) || !m_remembered;
    const QString address = chosen ? defaults.string(QStringLiteral("dilivery_address_address")) : m_remembered->address();
    const QString name = chosen ? defaults.string(QStringLiteral("dilivery_address_receiver_name")) : m_remembered->receiver_name();
    const QString mobile = chosen ? defaults.string(QStringLiteral("dilivery_address_mobile")) : m_remembered->mobile();
    cell->titleTB()->setText(QStringLiteral("收货人信息(必填)"));
    cell->receiverNameTB()->setText(QString());
    // A blank address shows the required-field prompt in the address line, with no name or mobile.
    if (address.trimmed().isEmpty()) {
        cell->addressTB()->setText(QStringLiteral("收货人信息(必填)"));
        cell->mobileTB()->setText(QString());
    } else {
        cell->addressTB()->setText(address);
        // The row shows no name line of its own: the name goes with the mobile, as in the pay centre.
        cell->mobileTB()->setText(QStringLiteral("%1 %2").arg(name, mobile));
    }
    // Holds what the row shows, prompt included. Tapping the row saves it under m_lastaddressID.
    m_addressstr = cell->addressTB()->text();
    cell->updateUI();
}

void LQSpecialDealBuyViewController::fillPaymentCell(LanQiPayStyleCell *cell, int row) {
    if (row == 0) {
        View::setFrame(cell->label(), QRectF(18, 3, 270, 33));
        cell->label()->setText(QStringLiteral("支付方式"));
        cell->imageview()->hide();
        cell->standardImageView()->hide();
        return;
    }
    // Deletes the description added by an earlier fill of this reused cell; otherwise the labels
    // would stack.
    if (QWidget *old = View::viewWithTag(cell, kDescriptionTag)) delete old;
    const int road = roadOfRow(row);
    const bool wap = road == kPayWap;
    cell->standardImageView()->setImage(Bundle::imageNamed(wap ? QStringLiteral("Alipay") : QStringLiteral("AliPayApp")));
    cell->standardImageView()->show();
    cell->imageview()->show();
    cell->label()->show();
    cell->label()->setText(wap ? m_aliWapName : m_aliAppName);
    View::setFrame(cell->label(), QRectF(62, 9, 208, 21));
    auto *description = new Label(wap ? m_aliWapDesc : m_aliAppDesc, cell);
    // Under the name and clear of the check mark at the right; in the pay centre's size, so
    // the server's longer words keep to one line instead of climbing into the name.
    View::setFrame(description, QRectF(62, 20, 208, 35));
    description->setTextColor(Color::gray());
    description->setLineBreakMode(LineBreakMode::CharacterWrap);
    description->setNumberOfLines(2);
    description->setFont(Fonts::system(12));
    description->setAttribute(Qt::WA_TransparentForMouseEvents);
    View::setTag(description, kDescriptionTag);
    description->show();
    // The check mark follows m_paystyle, so any reload redraws the selection from state.
    cell->imageview()->setImage(Extend::noCacheImageNamed(road == m_paystyle ? QStringLiteral("CheckBoxChecked.png")
                                                                           : QStringLiteral("CheckBox.png")));
}

void LQSpecialDealBuyViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &p) {
    table->deselectRowAtIndexPath(p, true);
    if (p.section == 1 && p.row == 0) {
        UserDefaults &store = UserDefaults::standard();
        // Saves the shown address text before address management opens.
        store.setValue(QStringLiteral("m_lastaddressID"), m_addressstr);
        store.synchronize();
        QPointer<LQSpecialDealBuyViewController> self(this);
        // The callback holds a QPointer, so an address chosen after this screen is destroyed is
        // dropped.
        Go2PageUtility::pushAddressManagementController(
            this,
            [self](const QVariant &address) {
                if (self) self->addressSelectDelegate(LotteryForms::chosenAddress(address));
            },
            1, shownAddressID());
        return;
    }
    if (p.section == 1 && p.row == 1) {
        showPickerView();
        return;
    }
    // Only the two road rows select. All three rows are unchecked first, and rows that give no pay
    // cell are skipped. Then the tapped row is checked and m_paystyle records its road for later
    // fills.
    if (p.section == 2 && (p.row == 1 || p.row == 2)) {
        for (int row = 0; row < 3; ++row)
            if (auto *cell = qobject_cast<LanQiPayStyleCell *>(table->cellForRowAtIndexPath({2, row})))
                cell->imageview()->setImage(Extend::noCacheImageNamed(QStringLiteral("CheckBox.png")));
        m_paystyle = roadOfRow(p.row);
        if (auto *tapped = qobject_cast<LanQiPayStyleCell *>(table->cellForRowAtIndexPath(p))) {
            tapped->imageview()->setImage(Extend::noCacheImageNamed(QStringLiteral("CheckBoxChecked.png")));
            tapped->setIsimageon(1);
        }
    }
}

void LQSpecialDealBuyViewController::addressSelectDelegate(const std::optional<LQ_AddressItemData> &address) {
    // Marks the address as selected and reloads the remembered address, since the chosen-address
    // keys may have changed.
    m_addressSelected = true;
    loadRememberedAddress();
    if (address) m_selectedAddress = address;
    QPointer<LQSpecialDealBuyViewController> self(this);
    // Deferred with a zero timer and guarded by QPointer. The reload runs after the address
    // screen's callback returns, and is skipped if this screen or its table is gone.
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_table) self->m_table->reloadData();
    });
}

// ---- Delivery time

void LQSpecialDealBuyViewController::showPickerView() {
    // An open picker is cancelled first, so two never overlap.
    if (m_picker) m_picker->doPickCancle();
    const qreal H = DeviceInfo::current().screenSize.height();
    auto *picker = new LanqiCommonPickerView(QRectF(0, H - 304, 320, 284), window());
    if (QWidget *panel = picker->m_showView()) View::setFrame(panel, QRectF(0, H - 304, 320, 284));
    LotteryForms::presentPicker(m_picker, picker, this);
}

void LQSpecialDealBuyViewController::lanqiCommonPickerView(LanqiCommonPickerView *, int row, int) {
    // Out-of-range rows are ignored. The choice is stored so the next visit opens with it.
    if (row < 0 || row >= kDeliveryTimes.size()) return;
    m_deliveryTime = kDeliveryTimes.at(row);
    UserDefaults &store = UserDefaults::standard();
    store.setValue(QStringLiteral("delivery_time"), m_deliveryTime);
    store.synchronize();
    if (m_table) m_table->reloadData();
}

// Maps the time to the server's preference: the third entry gives weekend, the second gives
// weekday, and the first or any unknown text gives empty.
QString LQSpecialDealBuyViewController::preferDeliveryDay(const QString &deliveryTime) {
    if (deliveryTime == kDeliveryTimes.at(2)) return QStringLiteral("weekend");
    if (deliveryTime == kDeliveryTimes.at(1)) return QStringLiteral("weekday");
    return QString();
}

// ---- Submission

void LQSpecialDealBuyViewController::largeButtonClickedWitnIndexPath(const std::optional<IndexPath> &) {
    buttonAction_gotoSub();
}

void LQSpecialDealBuyViewController::buttonAction_gotoSub() { gotoPayConfirm(); }

QString LQSpecialDealBuyViewController::gateway() const {
    // isHasEnoughBalance returns false here, so this yields AlipayMobile whatever m_isUseMoney
    // holds.
    return isHasEnoughBalance() && m_isUseMoney ? QStringLiteral("Balance") : QStringLiteral("AlipayMobile");
}

void LQSpecialDealBuyViewController::alert(const QString &message) { ScreenRequests::showAlert(message); }

void LQSpecialDealBuyViewController::gotoPayConfirm() {
    // Clears the verify flag so a stale success cannot trigger another submission from
    // viewWillAppear.
    LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
    if (m_paystyle == 0) {
        alert(QStringLiteral("请选择支付方式!"));
        return;
    }
    const QString day = preferDeliveryDay(m_deliveryTime);
    const QString addressID = shownAddressID();
    // Both checks come before any request, so a rejected tap leaves a running receive request
    // untouched.
    if (addressID.isEmpty()) {
        alert(QStringLiteral("请先填写收货人信息!"));
        return;
    }
    // Only now is an earlier receive request cancelled, so two receives never run together.
    cancelRequest(m_getPrizeAction.data());
    LanqiMagicGetPrizeAction *action = requestFor(m_getPrizeAction, this);
    startLoading();
    action->startMagicGetPrizeHashLink(prizeHash(), addressID, day, QStringLiteral("1"), gateway());
}

// The reply is the order id, given as text or as a number, or the word error or expired.
void LQSpecialDealBuyViewController::onStartMagicGetPrizeActionSuccessWithData(const QJsonValue &data) {
    stopLoading();
    // A numeric order id reads as its decimal text.
    const QString id = data.isDouble() ? QString::number(qint64(data.toDouble())) : data.toString();
    if (id.isEmpty() || id == QLatin1String("error")) {
        alert(QStringLiteral("提交订单失败"));
        return;
    }
    if (id == QLatin1String("expired")) {
        alert(QStringLiteral("超过有效期!"));
        return;
    }
    // Kept for the pay request and for the web-pay and client status pages.
    m_orderId = id;
    const QString message = m_getPrizeAction ? m_getPrizeAction->retMessage() : QString();
    if (!message.isEmpty()) alert(message);
    // Payment starts right after any server message is shown. The notification is posted
    // afterwards.
    startPay();
    NotificationCenter::defaultCenter().post(QStringLiteral("StartMagicGetPrizeActionSuccess"));
}

// Second step: pays m_orderId through the same gateway as the receive.
void LQSpecialDealBuyViewController::startPay() {
    LanqiOrderPayAction *action = requestFor(m_payConfirmAction, this);
    startLoading();
    action->startMagicBoxPayActionWithOrderID(m_orderId, QStringLiteral("0"), gateway());
}

void LQSpecialDealBuyViewController::onPayActionFailWithNeedVerifyMobile(const QString &) {
    stopLoading();
    // A bind-info request still running is left to finish rather than started twice.
    if (m_bindInfoAction && m_bindInfoAction->isRequesting()) return;
    LanqiBindInfoAction *action = requestFor(m_bindInfoAction, this);
    startLoading();
    // Cleared so that only a later verification success resumes submission in viewWillAppear.
    LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
    action->startBindInfoAction();
}

void LQSpecialDealBuyViewController::onPayActionFailWithMassage(const QString &message) {
    stopLoading();
    showToastByStyle(1, 4000, 1, ScreenRequests::failureWords(message));
}

void LQSpecialDealBuyViewController::onBindInfoActionSuccessWithData(const LQ_BindInfoData &data) {
    stopLoading();
    // With no uid or no phone, the shopper goes to bind a phone; otherwise to verify the bound
    // number.
    if (data.uid().isEmpty() || data.phone_number().isEmpty())
        Go2PageUtility::go2BindPhoneViewController(this);
    else
        Go2PageUtility::go2MoneyVerificationViewController(this, data.phone_number());
}

void LQSpecialDealBuyViewController::onPayActionSuccessWithData(const LQ_PaymentData &data) {
    stopLoading();
    // A balance payment needs no Alipay step and opens the status page with the reply's order id.
    // Otherwise the road selected when the reply arrives decides between web and client; any other
    // value does nothing.
    if (data.is_balance_payment() == QLatin1String("1"))
        Go2PageUtility::go2PayStatusViewController(this, data.order_id());
    else if (m_paystyle == kPayWap)
        startWapPay(data.order_id());
    else if (m_paystyle == kPayClient)
        startAlipay(data.order_id());
}

void LQSpecialDealBuyViewController::startWapPay(const QString &orderID) {
    // An empty order id starts nothing.
    if (orderID.isEmpty()) return;
    LanQiWapPayAction *action = requestFor(m_alipayWapAction, this);
    startLoading();
    action->startWapPayActinWithOrderID(orderID);
}

void LQSpecialDealBuyViewController::onWapPayActionSuccessWithData(const LQ_WapPayData &data) {
    stopLoading();
    Go2PageUtility::go2WapPayViewController(this, data.url(), m_orderId);
    // Its back button leads to tab 0.
    LanQiWapPayReturnState::setreturnstate(2);
}

void LQSpecialDealBuyViewController::startAlipay(const QString &orderID) {
    // An empty order id starts nothing and leaves the URL flag as it was.
    if (orderID.isEmpty()) return;
    LanQiAlipaySignAction *action = requestFor(m_alipayAction, this);
    startLoading();
    // The next URL that opens the program is read as the Alipay client's result.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->setM_hadurl(1);
    action->startAlipaySignActionWithOrderID(orderID);
}

void LQSpecialDealBuyViewController::onAlipaySignActionSuccessWithData(const LQ_AlipaySignData &data) {
    stopLoading();
    // Only the verified result of the trade handed over here counts.
    const int answer = m_alipayRoad.payAndWatch(data, [this] { gotoorderlist(); },
                                                [this] { Go2PageUtility::go2PayStatusViewController(this, m_orderId); });
    // An answer of 1 means the client is not installed. Other answers show no alert here.
    if (answer == 1) ScreenRequests::showAlert(QStringLiteral("您还没有安装支付宝客户端，请先安装后再支付"));
}

void LQSpecialDealBuyViewController::gotoorderlist() {
    // Ends the client-result watch so it cannot fire again after leaving.
    m_alipayRoad.stopWatching();
    UserDefaults &store = UserDefaults::standard();
    store.setValue(QStringLiteral("searchOrder"), true);
    store.synchronize();
    Go2PageUtility::go2ViewControllerByIndex(kOrdersTab);
    // Runs on the next event-loop turn, after the tab switch. Any missing link in the chain (app,
    // tabs, navigation controller) skips the push.
    QTimer::singleShot(0, [] {
        VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
        DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr;
        NavigationController *nav = tabs ? tabs->navigationControllerAt(kOrdersTab) : nullptr;
        if (nav) nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQi_MyOrdersViewController")), false);
    });
}

void LQSpecialDealBuyViewController::onRequestError(const Error &error) {
    // Any request failure ends loading and shows the worded error; nothing is retried.
    stopLoading();
    ScreenRequests::showAlert(LanqiRequestError::worded(error).description);
}
