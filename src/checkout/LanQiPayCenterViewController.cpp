/*
 * Drives a checkout screen. Each appearance loads the chosen address from the local store, reads
 * the cached cash-on-delivery city list, and starts both the cart-confirmation request and a fresh
 * city-list request. A confirmation answer is checked for usable amounts and stored. Once some
 * city list is known, updatePaycenterByCartConfirmData derives from it the address, delivery
 * region, per-cart EMS surcharges, balance figures and payment road, then reloads the table.
 * Delivery, balance and coupon choices change those fields and call the same figure and label
 * helpers again. Coupon-cancel and delivery-update requests end by asking for the confirmation
 * again. Both picker panels share one data source and delegate, told apart by view and wheel tags.
 */
#include "checkout/LanQiPayCenterViewController.h"

#include <QFontMetricsF>
#include <QJsonObject>
#include <QMutexLocker>
#include <QPainter>

#include "api/AnswerWords.h"
#include "checkout/LanQiPayCenterGlobal.h"
#include "checkout/PayCenterRules.h"
#include "partners/Alipay.h"
#include "foundation/YKStringHelper.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/Fonts.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/Lanqi_userAddressData.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/FormCells.h"
#include "views/Labels.h"
#include "views/ScreenRequests.h"

namespace {

// Payment gateway IDs as the confirmation's gateway list carries them. gatewayIdOfStyle maps a pay
// style to one of these, and the COD gateway's name decides whether the notice bar's cash icon
// shows.
const QString kPayCenterCOD = QStringLiteral("COD");
const QString kPayCenterWap = QStringLiteral("AlipayMobileWap");
const QString kPayCenterApp = QStringLiteral("AlipayMobileApp");
// The total label's colour, set both when the bar is built and again in initPayNoticeBar.
const QColor kPayCenterShopRed = Color::rgb(237, 20, 91);

using ScreenRequests::cancelRequest;
using ScreenRequests::requestFor;

// The city request's end, successful or not: it tells the screen, which then knows whether
// a list came with it.
class CityListWatcher : public QObject, public LanqiBaseActionDelegate {
public:
    // Parented to the city request action (see backcashcity), so the watcher is deleted along with
    // that action.
    CityListWatcher(QObject *parent, std::function<void()> ended) : QObject(parent), m_ended(std::move(ended)) {}
    void stopLoading() override {
        // The answer's own callback follows the stop; look once it has run.
        QMetaObject::invokeMethod(this, [this] { m_ended(); }, Qt::QueuedConnection);
    }

private:
    // Run once per stop, queued. The callback given in backcashcity ignores it after a successful
    // answer or when a newer request has replaced this one.
    std::function<void()> m_ended;
};

// Every setting on this screen goes to the standard store: delivery_time, codcities,
// m_lastaddressID and the gateway names are written here and read back on later visits.
UserDefaults &defaultsPayCenter() { return UserDefaults::standard(); }

QPixmap bundleImage(const QString &name) { return Bundle::imageNamed(name); }

}  // namespace

LanQiPayCenterViewController::LanQiPayCenterViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQiPayCenterViewController"));
    // Express first, EMS second; the first entry is the starting method.
    m_deliveryMethods = {QString::fromUtf8(kExpress), QString::fromUtf8(kEms)};
    m_deliveryTimes = {QStringLiteral("工作日、双休日与假日均可送货"), QStringLiteral("只有工作日送货(双休日假日不送)"),
                       QStringLiteral("只有双休日、假日送货(工作日不送)")};
    m_deliveryMethod = m_deliveryMethods.first();
    // A delivery time saved by an earlier pick in lanqiCommonPickerView is restored. An empty or
    // absent value falls back to the first option.
    const QString stored = defaultsPayCenter().string(QStringLiteral("delivery_time"));
    m_deliveryTime = stored.isEmpty() ? m_deliveryTimes.first() : stored;
    // The list picker takes its rows from m_pickerSource, which in this file only ever points at
    // the delivery-time list.
    m_pickerSource = &m_deliveryTimes;
    // Keys are the addresses of the two member lists, each mapped to its current pick. The
    // pointers stay valid as long as the controller does.
    m_pickerSourceDict.insert(&m_deliveryTimes, m_deliveryTime);
    m_pickerSourceDict.insert(&m_deliveryMethods, m_deliveryMethod);
}

LanQiPayCenterViewController::~LanQiPayCenterViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    cancelAllAction();
    // The city request is not among the four that cancelAllAction stops, so it is cancelled here
    // on its own.
    cancelRequest(m_codcityAction.data());
    // The picker is parented to the window rather than to this controller (see openPicker), so it
    // is deleted by hand. The QPointer is null if it is already gone.
    if (m_picker) delete m_picker.data();
}

// ---- Life cycle

void LanQiPayCenterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("结算中心"));
    setBackText(QStringLiteral("返回"));

    // The notice bar fills the strip above the table: the amount at the left, the road at the
    // right, and a tap anywhere scrolls down to the submit row. Its amount is the orders' whole
    // sum even when the balance pays part of it, so its caption names that sum; the rest left to
    // pay is the payment section's "应付总额".
    m_payNoticeBar = new QWidget(this);
    View::setFrame(m_payNoticeBar, QRectF(0, 0, 320, 41));
    View::setBackgroundColor(m_payNoticeBar, Color::rgb(255, 248, 238));
    m_payNoticeBar->setAutoFillBackground(true);
    auto *caption = new Label(QStringLiteral("订单总额："), m_payNoticeBar);
    View::setFrame(caption, QRectF(15, 0, 75, 41));
    caption->setFont(Fonts::system(14));
    caption->setTextColor(Color::rgb(80, 80, 80));
    m_totalLabel = new Label(m_payNoticeBar);
    // Starts 60 points wide; setTotoalPayAmountLabelText refits the width to the text each time
    // the amount changes.
    View::setFrame(m_totalLabel, QRectF(88, 0, 60, 41));
    m_totalLabel->setFont(Fonts::named(QStringLiteral("Nobel"), 14));
    m_totalLabel->setTextColor(kPayCenterShopRed);
    m_paymentTypeLabel = new Label(m_payNoticeBar);
    // Its right edge at x 305 is the anchor that setPaymentTypeLabelText keeps when it resizes the
    // label to the gateway name.
    View::setFrame(m_paymentTypeLabel, QRectF(200, 0, 105, 41));
    m_paymentTypeLabel->setFont(Fonts::system(13));
    m_paymentTypeLabel->setTextColor(Color::rgb(80, 80, 80));
    // The cash-on-delivery icon stays hidden until the road shown is COD.
    m_paymentTypeImage = new ImageView(bundleImage(QStringLiteral("HuoDaoFuKuan")), m_payNoticeBar);
    View::setFrame(m_paymentTypeImage, QRectF(170, 14, 16, 13));
    m_paymentTypeImage->setContentMode(ContentMode::ScaleAspectFit);
    m_paymentTypeImage->hide();
    // Covers the whole bar; its tap handler is wired in initPayNoticeBar once a confirmation has
    // arrived.
    m_payNoticeBarButton = new Button(m_payNoticeBar);
    View::setFrame(m_payNoticeBarButton, QRectF(0, 0, 320, 41));
    auto *line = new QWidget(m_payNoticeBar);
    View::setFrame(line, QRectF(0, 40, 320, 1));
    View::setBackgroundColor(line, Color::rgb(236, 200, 200));
    line->setAutoFillBackground(true);

    m_table = new TableView(TableView::Style::Grouped, this);
    // The table ends where the tab bar starts (20 + 44 + 41 + 49 above and below it): four
    // points more ran under the bar and hid the submit row's lower edge at the end of the list.
    View::setFrame(m_table, QRectF(0, 41, 320, VedUrEroVuzoziva::screenHeight() - 154));
    // The rows draw their own cards 10 points in from the screen's edges.
    m_table->setGroupedRowsInset(false);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setBackgroundColor(Color::clear());
    m_table->setBackgroundView(nullptr);
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->setSectionHeaderHeight(10);
    m_table->setSectionFooterHeight(10);
    m_table->hide();  // the first rebuild shows it

    m_userMoneyView = new QWidget(this);
    View::setFrame(m_userMoneyView, QRectF(10, 15, 300, 50));
    View::setBackgroundColor(m_userMoneyView, Color::whiteColor());
    m_userMoneyView->setAutoFillBackground(true);
    View::setBorder(m_userMoneyView, 1, Color::rgb(236, 236, 236));
    // Hidden, yet setCheckBoxImage keeps its image in step with m_isUseMoney.
    m_userMoneyButton = new Button(m_userMoneyView);
    View::setFrame(m_userMoneyButton, QRectF(10, 5, 20, 20));
    m_userMoneyButton->setImage(bundleImage(QStringLiteral("checkbox_noselect")));
    m_userMoneyButton->hide();
    m_userMoneyLabel = new Label(m_userMoneyView);
    View::setFrame(m_userMoneyLabel, QRectF(10, 0, 220, 50));
    m_userMoneyLabel->setFont(Fonts::system(14));
    m_userMoneyLabel->setNumberOfLines(0);
    // A tap anywhere on the balance box toggles balance use the same way the switch does.
    m_userMoneyBoxButton = new Button(m_userMoneyView);
    View::setFrame(m_userMoneyBoxButton, QRectF(0, 0, 300, 50));
    m_userMoneyBoxButton->addTarget(this, ControlEvent::TouchUpInside,
                                    [this](Control *, const TouchEvent &) { _userMoneyButtonClicked(); });
    m_useMoneySwitch = new LQCustomSwitch(QRectF(230, 9, 60, 35), m_userMoneyView);
    m_useMoneySwitch->setOn(m_isUseMoney);
    // The tag lets _userMoneyButtonClicked find the switch and lets customSwitchIndexChanged
    // ignore any other sender.
    View::setTag(m_useMoneySwitch, kBalanceSwitchTag);
    m_useMoneySwitch->addTarget(this, ControlEvent::ValueChanged,
                                [this](Control *sender, const TouchEvent &) { customSwitchIndexChanged(sender); });
    // The balance box is hidden here and nothing in this file shows it.
    m_userMoneyView->hide();
    m_isUseMoney = false;
}

void LanQiPayCenterViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(QStringLiteral("结算中心"));
    Analytics::current().event(QStringLiteral("goto_paycenter"));
    // Shows the tab bar, which the table's height in viewDidLoad is sized against.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared())
        if (DuzIvUduvAdivizerev *tabs = app->mviewController()) tabs->hidesTabBar(false, false);
    // Back from a phone check that a payment asked for: the order goes again, as it stands.
    if (LanQiPayCenterGlobal::GetInstance()->isVerifyMobileSucc() == 1) {
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
        // The return skips the address reload, the city read and the new confirmation request for
        // this appearance.
        sumbitOrder();
        return;
    }
    // Cleared on every ordinary appearance, so the submit flow starts fresh each time.
    m_startSumbitOrder = false;
    loadLocalAddress();
    {
        QMutexLocker locker(&m_lock);
        const QVariant stored = defaultsPayCenter().object(QStringLiteral("codcities"));
        // True whenever any value is stored, even one that is not a list. That lets a confirmation
        // answer rebuild the screen at once instead of waiting for the city request.
        m_hasCODCities = stored.isValid();
        // A stored value that is not a list makes every cash-on-delivery test answer no.
        m_supportCODCities = stored.typeId() == QMetaType::QVariantList ? stored.toList() : QVariantList();
        // A stored string list is taken too, city by city.
        if (stored.typeId() == QMetaType::QStringList)
            for (const QString &city : stored.toStringList()) m_supportCODCities.append(city);
    }
    // Both requests run side by side. The confirmation handler only rebuilds once m_hasCODCities
    // is set, so with nothing stored the screen waits for the city answer or for the end of that
    // request.
    startPayConfirmAction();
    backcashcity();
}

void LanQiPayCenterViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("结算中心"));
    // Stops the four screen requests on leaving; the city request keeps running.
    cancelAllAction();
}

void LanQiPayCenterViewController::viewDidUnload() {
    BaseViewController::viewDidUnload();
    // After this the table guards throughout the file (if (!m_table) or if (m_table)) skip every
    // reload and scroll.
    m_table = nullptr;
}

// The chosen-address store's row of the logged-in user; no store means no row.
void LanQiPayCenterViewController::loadLocalAddress() {
    // Reset first, so a missing store or an empty row list leaves no address from an earlier
    // visit.
    m_isHadChooseAddress = false;
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    auto *store = app ? qobject_cast<Lanqi_userAddressData *>(app->m_useraddressData()) : nullptr;
    if (!store) return;
    // The store is keyed by the logged-in user's mid, turned into an integer.
    const qint64 uid =
        Lanqi_userAddressData::integerValue(YKUserInfoUtility::shareData()->m_userDataInfo()->mid());
    const QList<addressData> rows = store->addressesForUid(uid);
    if (rows.isEmpty()) return;
    // Only the first row counts; of the stored keys, only "address" is read back (in
    // updatePaycenterByCartConfirmData).
    const addressData &row = rows.first();
    m_isHadChooseAddress = true;
    m_hadChooseDic = {{QStringLiteral("address"), row.maddressdetail},
                      {QStringLiteral("address_id"), row.maddressid},
                      {QStringLiteral("mobile"), row.mphone},
                      {QStringLiteral("phone"), row.mtel},
                      {QStringLiteral("receiver_name"), row.mname},
                      {QStringLiteral("uid"), QString::number(uid)}};
}

// ---- Requests

void LanQiPayCenterViewController::startPayConfirmAction() {
    LanqiCartConfirmationAction *action = requestFor(m_payConfirmAction, this);
    // Created once and reused for every confirmation request; its failures go to
    // onConfirmationError.
    if (!m_confirmationRoute)
        m_confirmationRoute = new PayCenterFailureRoute(this, &LanQiPayCenterViewController::onConfirmationError);
    action->setBaseActionDelegate(m_confirmationRoute);
    // Balanced by stopLoading in the success handler or in cancelPayConfirmAction.
    startLoading();
    action->startCartConfirmationActionWithOrderID(m_mOrderID);
}

void LanQiPayCenterViewController::cancelPayConfirmAction() {
    stopLoading();
    cancelRequest(m_payConfirmAction.data());
}

void LanQiPayCenterViewController::backcashcity() {
    // A previous city request is cancelled and deleted later. Its watcher goes with it, because
    // the watcher is that action's child.
    if (m_codcityAction) {
        cancelRequest(m_codcityAction.data());
        m_codcityAction->deleteLater();
    }
    auto *action = new LanqiCodCityAction(this);
    action->setParent(this);
    // A request that ends without a list counts as an empty list, so a held confirmation shows.
    auto answered = std::make_shared<bool>(false);
    // Compared with m_codcityAction when the watcher fires, so the end of a request that was since
    // replaced changes nothing.
    QPointer<LanqiCodCityAction> self(action);
    action->setBaseActionDelegate(new CityListWatcher(action, [this, answered, self] {
        if (*answered || m_codcityAction != self) return;
        if (m_hasCODCities) return;  // the stored list stays
        // Example: nothing stored and the request fails. The list becomes empty, the flag is set,
        // and a confirmation that arrived meanwhile is rebuilt with no cash-on-delivery cities.
        m_hasCODCities = true;
        m_supportCODCities.clear();
        if (m_cartConfirmData) updatePaycenterByCartConfirmData(*m_cartConfirmData);
    }));
    // Stored before the start call, so any callback from the request already compares against this
    // action.
    m_codcityAction = action;
    m_cityAnswered = answered;
    action->startCodCity();
}

void LanQiPayCenterViewController::onStartCodCityActionSuccessWithData(const QJsonArray &cities) {
    // Marking the answer stops the watcher's queued callback, which runs after this, from clearing
    // the list again.
    if (m_cityAnswered) *m_cityAnswered = true;
    const QVariantList list = cities.toVariantList();
    bool unchanged = false;
    {
        QMutexLocker locker(&m_lock);
        // Unchanged only when a list was already in use and the new one equals it element by
        // element.
        unchanged = m_hasCODCities && m_supportCODCities == list;
        m_supportCODCities = list;
        m_hasCODCities = true;
        // Persisted, so the next viewWillAppear can rebuild without waiting for this request.
        defaultsPayCenter().setValue(QStringLiteral("codcities"), m_supportCODCities);
        defaultsPayCenter().synchronize();
    }
    // A confirmation already shows with the list in use; rebuilding on the same list would only
    // put back the default road over the one the shopper picked while the list was on its way.
    if (m_cartConfirmData && !unchanged) updatePaycenterByCartConfirmData(*m_cartConfirmData);
}

void LanQiPayCenterViewController::onCartConfirmationActionSuccessWithData(const LQ_CartConfirmData &data) {
    // No order left after a submission of unknown outcome: the shop took the goods.
    if (data.carts().isEmpty() && m_outcomeUnknown) {
        stopLoading();
        showOrderMayStand();
        return;
    }
    // An amount that does not read as money, or no order at all, refuses the whole answer:
    // what was shown stays, and nothing can be submitted until a confirmation reads whole.
    if (data.carts().isEmpty() || !PayCenterRules::amountsUsable(data)) {
        // Hides the submit button; the table reloads only if the refused state actually changed.
        setAmountsRefused(true);
        onRequestError(LanqiRequestError::unusableAnswer());
        return;
    }
    // A readable answer lifts an earlier refusal before the screen is rebuilt.
    setAmountsRefused(false);
    // Goods still listed settle nothing: the shop may carry an unanswered submission out later.
    stopLoading();
    // This runs before the new data is stored, so the road it shows comes from the previous
    // confirmation; the rebuild below shows the road again.
    initPayNoticeBar();
    // Stored even while the rebuild waits for a city list, so both city handlers can rebuild later
    // from m_cartConfirmData.
    setCartConfirmData(data);
    if (m_hasCODCities) updatePaycenterByCartConfirmData(data);
}

void LanQiPayCenterViewController::startCancelCouponActionWithCardNO(const QString &cardNO, const QString &cartKey) {
    startLoading();
    requestFor(m_cancelCouponAction, this)->startCancelCouponActionWithCardNO(cardNO, cartKey);
}

void LanQiPayCenterViewController::onCancelCouponActionSuccess() {
    stopLoading();
    // Asks for the confirmation again so the totals drop the cancelled coupon. cancelUsedCoupon
    // set m_isChooseCoupon, so the shopper's road survives that rebuild.
    startPayConfirmAction();
}

void LanQiPayCenterViewController::cancelCancelCouponAction() {
    stopLoading();
    cancelRequest(m_cancelCouponAction.data());
}

void LanQiPayCenterViewController::startUpdateDeliveryActionWithCartKey(const QString &cartKey,
                                                                       const QString &express) {
    LanQiUpdateDeliveryAction *action = requestFor(m_updateDeliveryAction, this);
    startLoading();
    action->startUpdateDeliveryActionWithCartKey(cartKey, express);
}

void LanQiPayCenterViewController::onUpdateDeliverySuccess() {
    stopLoading();
    // The new delivery only shows in the amounts once the confirmation is fetched again.
    startPayConfirmAction();
}

void LanQiPayCenterViewController::cancelUpdateDeliveryAction() {
    stopLoading();
    cancelRequest(m_updateDeliveryAction.data());
}

// Each cancel also calls stopLoading; the city request is left running.
void LanQiPayCenterViewController::cancelAllAction() {
    cancelPayConfirmAction();
    cancelCancelCouponAction();
    cancelUpdateDeliveryAction();
    cancelPayAction();
}

// ---- State

void LanQiPayCenterViewController::setAmountsRefused(bool refused) {
    // Read before the assignment, so the table reloads only on a real change.
    const bool changed = m_amountsRefused != refused;
    m_amountsRefused = refused;
    // A refused confirmation offers no "提交订单", neither in the bar nor under the table.
    if (m_payButtonInstalled)
        if (QWidget *submit = navigationItem()->rightBarView()) {
            submit->setEnabled(!refused);
            submit->setVisible(!refused);
        }
    if (changed && m_table && isTableShown()) m_table->reloadData();
}

// An empty summary until the first confirmation is stored.
LQ_CartSummaryData LanQiPayCenterViewController::summary() const {
    return m_cartConfirmData ? m_cartConfirmData->summary() : LQ_CartSummaryData();
}

void LanQiPayCenterViewController::setCartConfirmData(const LQ_CartConfirmData &data) {
    m_cartConfirmData = data;
    m_carts = data.carts();
    // Cached row heights belong to the old carts and are dropped with them.
    m_lineHeights.clear();
}

const LQ_CartDetailData *LanQiPayCenterViewController::orderAt(int section) const {
    // Section 0 is not an order; sections 1 to n map to m_carts[0] to m_carts[n-1]. With two
    // carts, section 3 gives nullptr.
    if (section < 1 || section > m_carts.size()) return nullptr;
    return &m_carts.at(section - 1);
}

qint64 LanQiPayCenterViewController::totalAmountCents() const {
    // The summary's total in cents plus the EMS surcharges, which are kept in whole yuan. If cents
    // yields 12345 and two orders carry EMS at 10 yuan each, the result is 12345 + 2000 = 14345.
    return PayCenterRules::cents(summary().m_Dictionary().value(QStringLiteral("total_amount"))) +
           qint64(m_totalPlusfee) * 100;
}

QString LanQiPayCenterViewController::gatewayName(const QString &id) const {
    // Empty until a confirmation is stored.
    return m_cartConfirmData ? m_cartConfirmData->getLQ_PaymentGatewayNameWithID(id) : QString();
}

QString LanQiPayCenterViewController::gatewayIdOfStyle(int style) const {
    // Every style other than COD and AlipayWap maps to the app gateway.
    return style == PayCOD ? kPayCenterCOD : style == PayAlipayWap ? kPayCenterWap : kPayCenterApp;
}

int LanQiPayCenterViewController::getDefaultAliPayStyle() const {
    const QList<LQ_PaymentGatewayData> list =
        m_cartConfirmData ? m_cartConfirmData->payment_gateway_list() : QList<LQ_PaymentGatewayData>();
    // Tells AlipayClient whether the second listed gateway is the app one. An empty or one-entry
    // list passes false. When preselectsClient says yes the road is the app style, otherwise the
    // wap style.
    return AlipayClient::preselectsClient(list.size() > 1 && list.at(1).paymentGatewayID() == kPayCenterApp) ? PayAlipayApp
                                                                                                              : PayAlipayWap;
}

int LanQiPayCenterViewController::isFindEMSinData(const QString &address) const {
    // Returns a PayCenterRules region value (ExpressOrEms, EmsOnly, ExpressOnly or another); the
    // picker row counts and default surcharges depend on it.
    return PayCenterRules::deliveryRegion(address);
}

bool LanQiPayCenterViewController::isFindCODcityinData(const QString &address) const {
    // Tested against the list currently in use, whether it was stored, answered or emptied by the
    // watcher.
    return PayCenterRules::isCodCity(m_supportCODCities, address);
}

bool LanQiPayCenterViewController::checkAddressSupportCOD(const QString &address) {
    return PayCenterRules::checkAddressSupportCOD(address);
}

void LanQiPayCenterViewController::addressSelectDelegate(const LQ_AddressItemData &address) {
    m_selectedAddress = address;
    // Only an address that fails the cash-on-delivery check queues a table reload. The QPointer
    // covers the controller being deleted before the queued call runs.
    if (!checkAddressSupportCOD(address.address())) {
        QPointer<LanQiPayCenterViewController> self(this);
        QMetaObject::invokeMethod(
            this, [self] { if (self && self->m_table && self->isTableShown()) self->m_table->reloadData(); },
            Qt::QueuedConnection);
    }
}

// In whole yuan. A cart with no entry counts as 0, as does any key the default branch of
// recordDeliverySurcharges removed.
int LanQiPayCenterViewController::surchargeOf(const QString &cartKey) const { return m_emsFees.value(cartKey, 0); }

// The delivery of each order as its region allows: express only, EMS only, or the order's own
// choice. Kept per cart, so totals never depend on which rows have been shown.
void LanQiPayCenterViewController::recordDeliverySurcharges() {
    for (const LQ_CartDetailData &order : carts()) {
        // Media orders are skipped, so no entry is written for them here.
        if (checkIsMediaOrder(order)) continue;
        const QString key = order.cart_key();
        switch (m_emsstate) {
        case PayCenterRules::ExpressOrEms: {
            // A cart keeps EMS only if it offers a choice and was already marked EMS; a cart seen
            // for the first time starts on express.
            const bool ems = offersDeliveryChoice(order) && m_chooseEms.value(key, false);
            m_chooseEms.insert(key, ems);
            // 10 yuan is the EMS surcharge, the same figure deleveryChoosed tests for and the
            // post-type picker passes.
            m_emsFees.insert(key, ems ? 10 : 0);
            break;
        }
        case PayCenterRules::EmsOnly:
            m_chooseEms.insert(key, true);
            m_emsFees.insert(key, 10);
            break;
        case PayCenterRules::ExpressOnly:
            m_chooseEms.insert(key, false);
            m_emsFees.insert(key, 0);
            break;
        default:
            // An unknown region drops the surcharge but leaves the cart's m_chooseEms mark as it
            // was.
            m_emsFees.remove(key);
            break;
        }
    }
    sumSurcharges();
}

void LanQiPayCenterViewController::sumSurcharges() {
    const LQ_CartSummaryData totals = summary();
    // Both fees are rebuilt from the summary on every call, so repeated calls do not add the
    // surcharges twice. If the server's fee reads as 5 and two carts carry 10 each, m_totalPlusfee
    // is 20 and m_deliveryFee is 25.
    m_deliveryFeeReduce = PayCenterRules::wholeYuan(totals.m_Dictionary().value(QStringLiteral("delivery_fee_reduction")));
    m_deliveryFee = PayCenterRules::wholeYuan(totals.m_Dictionary().value(QStringLiteral("total_delivery_fee")));
    m_totalPlusfee = 0;
    for (const LQ_CartDetailData &order : carts()) {
        if (checkIsMediaOrder(order)) continue;
        m_totalPlusfee += surchargeOf(order.cart_key());
    }
    m_deliveryFee += m_totalPlusfee;
}

void LanQiPayCenterViewController::updateBalanceFigures() {
    const qint64 balance = PayCenterRules::cents(summary().m_Dictionary().value(QStringLiteral("balance")));
    m_hasBalance = balance > 0;
    // m_hasEnoughBalance is filled through the pointer. Because the total includes surcharges,
    // picking EMS can turn an enough-balance state into not enough.
    const QString sentence = PayCenterRules::balanceSentence(balance, totalAmountCents(), &m_hasEnoughBalance);
    if (m_userMoneyLabel) m_userMoneyLabel->setText(sentence);
}

void LanQiPayCenterViewController::setCheckBoxImage() {
    if (m_userMoneyButton)
        m_userMoneyButton->setImage(
            bundleImage(m_isUseMoney ? QStringLiteral("checkbox_select") : QStringLiteral("checkbox_noselect")));
}

void LanQiPayCenterViewController::updatePaycenterByCartConfirmData(const LQ_CartConfirmData &data) {
    // Makes sure the labels and the table exist before they are filled.
    loadViewIfNeeded();
    setCartConfirmData(data);

    // Gateway names and descriptions for the screens that repay an order.
    const QList<LQ_PaymentGatewayData> gateways = data.payment_gateway_list();
    // Stores the wap ID when the second gateway is wap and the app ID in every other case,
    // including lists with fewer than two entries.
    defaultsPayCenter().setValue(QStringLiteral("firstAlipay"),
                        gateways.size() > 1 && gateways.at(1).paymentGatewayID() == kPayCenterWap ? kPayCenterWap : kPayCenterApp);
    defaultsPayCenter().setValue(QStringLiteral("alipayWapName"), data.getLQ_PaymentGatewayNameWithID(kPayCenterWap));
    defaultsPayCenter().setValue(QStringLiteral("alipayWapDesc"), data.getLQ_PaymentGatewayDescriptionWithID(kPayCenterWap));
    defaultsPayCenter().setValue(QStringLiteral("alipayAppName"), data.getLQ_PaymentGatewayNameWithID(kPayCenterApp));
    defaultsPayCenter().setValue(QStringLiteral("alipayAppDesc"), data.getLQ_PaymentGatewayDescriptionWithID(kPayCenterApp));

    const QList<LQ_CartDetailData> &orders = m_carts;
    // Taken from m_carts, which setCartConfirmData has just replaced.
    m_numberOrders = unsigned(orders.size());

    // Address adoption: the server's address becomes the chosen one while none is chosen.
    const LQ_AddressItemData answered = data.address();
    if (!answered.address_id().isEmpty()) {
        m_retAddress = answered;
        m_addressSelected = true;
        // The server's address is adopted only when nothing is chosen or the chosen one has no ID.
        // addressSelectDelegate may then queue a table reload.
        if (!m_selectedAddress || m_selectedAddress->address_id().isEmpty()) {
            m_selectedAddress = answered;
            Lanqi_userAddressData::writeChosenAddressKeys(answered);
            defaultsPayCenter().synchronize();
            addressSelectDelegate(answered);
        }
    }

    // The submit button is installed once, on the first rebuild.
    if (!m_payButtonInstalled) {
        setPayButton(QStringLiteral("提交订单"), [this] { buttonAction_gotoSub(); });
        m_payButtonInstalled = true;
    }
    // Applies the current refused state to the button, which may have just been installed.
    setAmountsRefused(m_amountsRefused);

    // Priority: the locally stored address, then the selected one, then the server's, else empty.
    if (m_isHadChooseAddress)
        m_addressstr = m_hadChooseDic.value(QStringLiteral("address")).toString();
    else if (m_selectedAddress)
        m_addressstr = m_selectedAddress->address();
    else if (m_addressSelected && m_retAddress)
        m_addressstr = m_retAddress->address();
    else
        m_addressstr.clear();
    // Saved as m_lastaddressID when the shopper opens the coupon screen (selectCouponCellClicked),
    // for comparison on the next rebuild.
    m_couponAddress = m_addressstr;
    m_isempyAddress = m_addressstr.isEmpty();

    const LQ_CartSummaryData totals = data.summary();
    m_deliveryFeeReduce = PayCenterRules::wholeYuan(totals.m_Dictionary().value(QStringLiteral("delivery_fee_reduction")));
    m_deliveryFee = PayCenterRules::wholeYuan(totals.m_Dictionary().value(QStringLiteral("total_delivery_fee")));
    // Reset here; recordDeliverySurcharges below sums the surcharges again from scratch.
    m_totalPlusfee = 0;
    m_lastaddressID = defaultsPayCenter().string(QStringLiteral("m_lastaddressID"));

    // The address changed while the shopper was away: the EMS radio starts over, unless the
    // shopper went to the coupon or phone screens with EMS chosen in a two-way region.
    if (!m_emsFees.isEmpty() && m_addressstr != m_lastaddressID) {
        if ((m_isChooseCoupon || m_isChooseUsemoney) && m_emsstate == PayCenterRules::ExpressOrEms &&
            m_currentbtn == 1) {
            if (m_isChooseUsemoney) m_isFisrtTime = false;
        } else {
            m_isFisrtTime = false;
            m_currentbtn = 0;
        }
    }

    m_emsstate = isFindEMSinData(m_addressstr);
    // Product carts take the region's default. In a two-way region that is false, so
    // recordDeliverySurcharges then puts every product cart on express.
    for (const LQ_CartDetailData &order : orders)
        if (order.group() == QLatin1String("product"))
            m_chooseEms.insert(order.cart_key(), m_emsstate == PayCenterRules::EmsOnly);
    // Set whatever the branch above chose.
    m_isFisrtTime = true;
    recordDeliverySurcharges();

    updateBalanceFigures();
    // Cash on delivery needs both a listed city and a summary whose show_cod is "1".
    m_isCodCity = isFindCODcityinData(m_addressstr) && totals.show_cod() == QLatin1String("1");
    setCheckBoxImage();

    // The default road; after a coupon change the shopper's road stays.
    if (!m_isChooseCoupon) {
        // Balance in use or no COD city means online payment. Otherwise COD unless an EMS pick hid
        // it. With EMS hidden, the same address as before the coupon screen goes online, and a
        // changed address returns to COD with the radio at 0. When m_isChooseUsemoney is set, that
        // last case leaves the road as it was.
        if (m_isUseMoney || !m_isCodCity) {
            m_paystyle = getDefaultAliPayStyle();
        } else if (!m_isHideEms) {
            m_paystyle = PayCOD;
        } else if (m_addressstr == m_lastaddressID) {
            m_paystyle = getDefaultAliPayStyle();
        } else if (!m_isChooseUsemoney) {
            m_isHideEms = false;
            m_paystyle = PayCOD;
            m_currentbtn = 0;
        }
    }
    // EMS-only regions are paid online.
    if (m_emsstate == PayCenterRules::EmsOnly)
        for (const LQ_CartDetailData &order : orders)
            if (!checkIsMediaOrder(order)) m_paystyle = getDefaultAliPayStyle();

    // The road is shown before the two flags are cleared, so the next rebuild applies the default
    // road again.
    showPayingRoad();
    m_isChooseCoupon = false;
    m_isChooseUsemoney = false;
    setTotoalPayAmountLabelText();

    if (!m_table) return;
    // The first rebuild reveals the table that viewDidLoad hid.
    if (m_addtableview == 0) {
        m_addtableview = 1;
        m_table->show();
        m_table->reloadData();
    } else {
        m_table->reloadData();
    }
}

// ---- Choices

void LanQiPayCenterViewController::deleveryChoosed(float surcharge, const IndexPath &indexPath) {
    const LQ_CartDetailData *order = orderAt(indexPath.section);
    // A section that is not an order is ignored.
    if (!order) return;
    // Truncated to whole yuan; the picker passes 0 or 10.
    const int fee = int(surcharge);
    m_chooseEms.insert(order->cart_key(), fee != 0);
    m_emsFees.insert(order->cart_key(), fee);
    sumSurcharges();
    updateBalanceFigures();
    // 10 means EMS: in a COD city the road moves online, and m_isHideEms keeps
    // updateViewAfterUseBalance from choosing COD again. 0 undoes both.
    if (fee == 10) {
        if (m_isCodCity) m_paystyle = getDefaultAliPayStyle();
        m_isHideEms = true;
    } else {
        if (m_isCodCity) m_paystyle = PayCOD;
        m_isHideEms = false;
    }
    // Balance use overrides either road with the default online one.
    if (m_isUseMoney) m_paystyle = getDefaultAliPayStyle();
    setTotoalPayAmountLabelText();
    // The bar names the road now, not only once the payment rows scroll into view.
    if (!(m_hasEnoughBalance && m_isUseMoney)) setPaymentTypeLabelText(gatewayName(gatewayIdOfStyle(m_paystyle)));
    if (m_table) m_table->reloadData();
}

void LanQiPayCenterViewController::customSwitchIndexChanged(QObject *sender) {
    auto *control = qobject_cast<LQCustomSwitch *>(sender);
    // Only the balance switch, found by its tag, changes balance use.
    if (!control || View::tag(control) != kBalanceSwitchTag) return;
    m_isUseMoney = control->isOn();
    updateViewAfterUseBalance();
}

void LanQiPayCenterViewController::_userMoneyButtonClicked() {
    m_isUseMoney = !m_isUseMoney;
    // Keeps the switch in step when the box itself is tapped.
    if (auto *control = qobject_cast<LQCustomSwitch *>(View::viewWithTag(this, kBalanceSwitchTag)))
        control->setOn(m_isUseMoney);
    updateViewAfterUseBalance();
}

void LanQiPayCenterViewController::updateViewAfterUseBalance() {
    // EMS on any order (the radio or the picker) rules out cash on delivery.
    if (m_isUseMoney || !m_isCodCity || m_currentbtn == 1 || m_isHideEms)
        m_paystyle = getDefaultAliPayStyle();
    else
        m_paystyle = PayCOD;
    setCheckBoxImage();
    setTotoalPayAmountLabelText();
    showPayingRoad();
    if (m_table) m_table->reloadData();
}

void LanQiPayCenterViewController::selectEmsPostTypeCellClicked(const LQ_CartDetailData &order,
                                                               const IndexPath &indexPath) {
    // Cleared first, so a refused tap leaves no stale row for a later picker pick.
    m_selectedOrderIndexPath.reset();
    // Only carts that offer a choice, and only in a two-way region, open the picker.
    if (!offersDeliveryChoice(order) || m_emsstate != PayCenterRules::ExpressOrEms) return;
    m_selectedOrderIndexPath = indexPath;
    showPostTypePickerView();
}

void LanQiPayCenterViewController::selectCouponCellClicked(const LQ_CartDetailData &order) {
    Analytics::current().event(QStringLiteral("use_coupon_click"));
    // A non-zero promo effect parameter keeps the coupon screen closed.
    if (order.promo_card_effect_params().toInt() != 0) return;
    // The current address is saved so the rebuild after returning can compare against it.
    defaultsPayCenter().setValue(QStringLiteral("m_lastaddressID"), m_couponAddress);
    defaultsPayCenter().synchronize();
    m_isChooseCoupon = true;
    Go2PageUtility::go2UseCouponViewController(this, order.cart_key());
}

void LanQiPayCenterViewController::cancelUsedCoupon(LanQiCouponButton *button) {
    if (!button) return;
    // Set before the request, so the rebuild that follows keeps the shopper's road.
    m_isChooseCoupon = true;
    startCancelCouponActionWithCardNO(button->strButtonCardNO(), button->strButtonCartKey());
}

void LanQiPayCenterViewController::showCoupons(LanQiCouponButton *button) {
    // userData must be a [section, row] list; anything else is ignored.
    if (!button || !button->userData().isValid() || !m_table) return;
    const QVariantList path = button->userData().toList();
    if (path.size() == 2) didSelectRowAtIndexPath(m_table, IndexPath{path.at(0).toInt(), path.at(1).toInt()});
}

void LanQiPayCenterViewController::setDeliveryMethod(const QString &method) {
    // Picking the same method again changes nothing.
    if (method == m_deliveryMethod) return;
    m_deliveryMethod = method;
    m_pickerSourceDict.insert(&m_deliveryMethods, method);
}

bool LanQiPayCenterViewController::checkDeliveryMethodWith(const QString &method) {
    return method == QString::fromUtf8(kEms);
}

void LanQiPayCenterViewController::showAlertMessage() {
    auto *alert = new AlertView(QStringLiteral("小琪提示"), QStringLiteral("非常抱歉，重新支付的订单不可以修改快递和现金券哦"),
                                nullptr, QStringLiteral("确定"));
    alert->show();
}

// ---- Pickers

LanqiCommonPickerView *LanQiPayCenterViewController::openPicker(int wheelTag, int viewTag) {
    // Any open picker is cancelled first, so only one is up at a time.
    if (m_picker) m_picker->doPickCancle();
    // Hosted on the window so it covers the whole screen; this is why the destructor deletes it by
    // hand.
    QWidget *host = window();
    auto *picker = new LanqiCommonPickerView(LanqiCommonPickerView::standardPanelFrame(VedUrEroVuzoziva::screenHeight()), host);
    picker->setM_delegate(this);
    // A tag of 0 leaves the list picker untagged; the handlers take any view without the post-type
    // tag as the list picker.
    if (viewTag) View::setTag(picker, viewTag);
    if (PickerView *wheel = picker->m_pickerView()) {
        wheel->setDataSource(this);
        wheel->setDelegate(this);
        // The wheel tag decides which row source the wheel callbacks use.
        wheel->setTag(wheelTag);
        wheel->reloadAllComponents();
    }
    picker->show();
    picker->raise();
    picker->appearView();
    m_picker = picker;
    return picker;
}

void LanQiPayCenterViewController::showPickerView() { openPicker(kListPickerTag, 0); }

void LanQiPayCenterViewController::showPostTypePickerView() { openPicker(kPostTypeWheelTag, kPostTypePickerTag); }

namespace {
// Two rows for a two-way region, one for either single-road region, none when the region is
// unknown.
int postTypeRows(int emsstate) {
    if (emsstate == PayCenterRules::ExpressOrEms) return 2;
    if (emsstate == PayCenterRules::ExpressOnly || emsstate == PayCenterRules::EmsOnly) return 1;
    return 0;
}
}  // namespace

std::optional<int> LanQiPayCenterViewController::numberOfCellsForPickerView(LanqiCommonPickerView *view) {
    if (View::tag(view) == kPostTypePickerTag) return postTypeRows(m_emsstate);
    // Without a source the list picker shows no rows.
    return m_pickerSource ? int(m_pickerSource->size()) : 0;
}

int LanQiPayCenterViewController::pickerViewNumberOfRowsInComponent(PickerView *picker, int) {
    if (picker && picker->tag() == kPostTypeWheelTag) return postTypeRows(m_emsstate);
    return m_pickerSource ? int(m_pickerSource->size()) : 0;
}

QWidget *LanQiPayCenterViewController::pickerViewViewForRow(PickerView *picker, int row, int, QWidget *) {
    QString text;
    // These labels must line up with the surcharge mapping in lanqiCommonPickerView. In a two-way
    // region row 1 reads "EMS：15元" and a pick of it records a surcharge of 10. The prices are
    // display text only.
    if (picker && picker->tag() == kPostTypeWheelTag) {
        if (row == 0 && (m_emsstate == PayCenterRules::ExpressOnly || m_emsstate == PayCenterRules::ExpressOrEms))
            text = QStringLiteral("快递：5元");
        else if (row == 0 && m_emsstate == PayCenterRules::EmsOnly)
            text = QStringLiteral("EMS：15元");
        else if (row == 1 && m_emsstate == PayCenterRules::ExpressOrEms)
            text = QStringLiteral("EMS：15元");
    } else {
        if (!m_pickerSource) return nullptr;
        text = m_pickerSource->value(row);
    }
    // A fresh row widget each time; the reusable view argument is ignored.
    auto *view = new QWidget;
    view->resize(300, 44);
    auto *label = new Label(text, view);
    View::setFrame(label, QRectF(0, 0, 300, 44));
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    return view;
}

void LanQiPayCenterViewController::lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int) {
    if (View::tag(view) == kPostTypePickerTag) {
        std::optional<float> surcharge;
        // A row that matches no region leaves the surcharge unset, and the pick changes nothing.
        if (row == 1 && m_emsstate == PayCenterRules::ExpressOrEms) surcharge = 10;
        else if (row == 0 && (m_emsstate == PayCenterRules::ExpressOnly || m_emsstate == PayCenterRules::ExpressOrEms))
            surcharge = 0;
        else if (row == 0 && m_emsstate == PayCenterRules::EmsOnly)
            surcharge = 10;
        // Needs the order row that selectEmsPostTypeCellClicked stored.
        if (surcharge && m_selectedOrderIndexPath) deleveryChoosed(*surcharge, *m_selectedOrderIndexPath);
        return;
    }
    // Checked against the delivery-time list, which is what the list picker shows.
    if (row < 0 || row >= m_deliveryTimes.size()) return;
    m_deliveryTime = m_deliveryTimes.at(row);
    m_pickerSourceDict.insert(&m_deliveryTimes, m_deliveryTime);
    // Persisted and restored by the constructor on the next visit.
    defaultsPayCenter().setValue(QStringLiteral("delivery_time"), m_deliveryTime);
    defaultsPayCenter().synchronize();
    if (m_table) m_table->reloadData();
}

// ---- Notice bar

void LanQiPayCenterViewController::initPayNoticeBar() {
    loadViewIfNeeded();
    m_totalLabel->show();
    m_paymentTypeLabel->show();
    showPayingRoad();
    // Any earlier handler is cleared before the tap is wired again, since every successful
    // confirmation calls this.
    m_payNoticeBarButton->removeTarget(this);
    m_payNoticeBarButton->addTarget(this, ControlEvent::TouchUpInside,
                                    [this](Control *, const TouchEvent &) { payNoticeBarButtonClicked(); });
    m_totalLabel->setFont(Fonts::named(QStringLiteral("Nobel"), 14));
    m_totalLabel->setTextColor(kPayCenterShopRed);
}

void LanQiPayCenterViewController::payNoticeBarButtonClicked() {
    if (!m_table) return;
    // Clamped at 0 when the content is shorter than the table. Content 900 points tall in a
    // 420-point table scrolls to offset 480.
    const qreal bottom = std::max<qreal>(0, m_table->contentSize().height() - m_table->height());
    m_table->setContentOffset(QPointF(0, bottom), true);
}

void LanQiPayCenterViewController::setTotoalPayAmountLabelText(const QString &) {
    // The argument is ignored; the text always comes from totalAmountCents.
    if (!m_totalLabel) return;
    const QString text = Additions::toDisplayMoneyYuan(PayCenterRules::centsText(totalAmountCents()));
    m_totalLabel->setText(text);
    const qreal width = QFontMetricsF(m_totalLabel->font()).horizontalAdvance(text);
    const QRectF frame = View::frame(m_totalLabel);
    // The width is refitted to the text, rounded up to whole points.
    View::setFrame(m_totalLabel, QRectF(frame.x(), frame.y(), std::ceil(width), frame.height()));
}

void LanQiPayCenterViewController::showPayingRoad() {
    if (m_hasEnoughBalance && m_isUseMoney) {
        setPaymentTypeLabelText(QStringLiteral("蓝琪余额全部支付"));
        m_paymentTypeImage->hide();
    } else {
        setPaymentTypeLabelText(gatewayName(gatewayIdOfStyle(m_paystyle)));
        // Runs after setPaymentTypeLabelText, so this decides the icon: it shows only for the COD
        // road.
        m_paymentTypeImage->setVisible(m_paystyle == PayCOD);
    }
}

void LanQiPayCenterViewController::setPaymentTypeLabelText(const QString &text) {
    if (!m_paymentTypeLabel) return;
    m_paymentTypeLabel->show();
    m_paymentTypeLabel->setText(text);
    // Shown when the text matches the COD gateway's name; an empty text never shows it.
    m_paymentTypeImage->setVisible(!text.isEmpty() && text == gatewayName(kPayCenterCOD));
    const qreal width = std::ceil(QFontMetricsF(m_paymentTypeLabel->font()).horizontalAdvance(text));
    const QRectF frame = View::frame(m_paymentTypeLabel);
    // Right-aligned at x 305. A text 80 points wide starts at 225, and the 16-point icon sits at
    // 201, leaving 8 points between them.
    View::setFrame(m_paymentTypeLabel, QRectF(305 - width, frame.y(), width, frame.height()));
    const QRectF image = View::frame(m_paymentTypeImage);
    View::setFrame(m_paymentTypeImage, QRectF(305 - width - 8 - 16, image.y(), 16, 13));
}
