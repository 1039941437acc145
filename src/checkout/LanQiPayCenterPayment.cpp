// The pay centre's submission and what follows an accepted order: the checks and the pay
// request, the phone check a balance payment may ask for, the four payment roads and the
// automatic share.
#include <QImage>
#include <QTimer>

#include "api/AnswerWords.h"
#include "checkout/LanQiAlipayUtility.h"
#include "checkout/LanQiPayCenterGlobal.h"
#include "checkout/LanQiPayCenterViewController.h"
#include "checkout/LanQiShopCarViewController.h"
#include "checkout/LanQiWapPayViewController.h"
#include "checkout/PayEndScreens.h"
#include "foundation/YKUserDataInfo.h"
#include "partners/Alipay.h"
#include "partners/PartnerKeys.h"
#include "partners/PartnerServices.h"
#include "partners/SinaWeibo.h"
#include "platform/Analytics.h"
#include "platform/NotificationCenter.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/iToast.h"
#include "ui/NavigationController.h"
#include "ui/SoundEffects.h"
#include "ui/ViewExtensions.h"
#include "views/ScreenRequests.h"
#include "views/share/QTencentClient.h"

namespace {

using ScreenRequests::cancelRequest;
using ScreenRequests::requestFor;

constexpr int kUserCentreTab = 4;

UserDefaults &defaults() { return UserDefaults::standard(); }

DuzIvUduvAdivizerev *tabBar() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    return app ? app->mviewController() : nullptr;
}

// The shopper's orders are opened from the user-centre tab.
void openOrdersTab() {
    defaults().setValue(QStringLiteral("searchOrder"), true);
    defaults().synchronize();
    Go2PageUtility::go2ViewControllerByIndex(kUserCentreTab);
}

// The cart's count for the badge, asked on its own: a failure leaves the badge as it is.
class PayCenterBadgeReader : public QObject, public LanqiCartShowActionDelegate, public LanqiBaseActionDelegate {
public:
    explicit PayCenterBadgeReader(QObject *parent) : QObject(parent), m_action(new LanqiCartShowAction(this)) {
        m_action->setParent(this);
        m_action->setBaseActionDelegate(this);
    }
    ~PayCenterBadgeReader() override { cancelRequest(m_action); }
    void ask() { m_action->startCartShowAction(); }
    void onCartShowActionSuccessWithData(const LQ_CartData &data) override {
        CartBadge::setCartBadge(data.carts().isEmpty() ? QStringLiteral("0") : data.total_quantity());
    }

private:
    LanqiCartShowAction *m_action;
};

}  // namespace

// ---- Requests read apart

PayCenterFailureRoute::PayCenterFailureRoute(LanQiPayCenterViewController *screen, Handler failed)
    : QObject(screen), m_screen(screen), m_failed(failed) {}

void PayCenterFailureRoute::startLoading() {
    if (m_screen) m_screen->startLoading();
}

void PayCenterFailureRoute::stopLoading() {
    if (m_screen) m_screen->stopLoading();
}

void PayCenterFailureRoute::onRequestError(const Error &error) {
    if (m_screen) (m_screen.data()->*m_failed)(error);
}

void PayCenterFailureRoute::reLogInWithError(const Error &error) {
    if (m_screen) m_screen->reLogInWithError(error);
}

// ---- Submit controls

void LanQiPayCenterViewController::playOrderSound() {
    LQAudioManagement &audio = LQAudioManagement::sharedManager();
    audio.playAudio(QStringLiteral("orderPay"), QStringLiteral("caf"));
    audio.playSound(QStringLiteral("orderPay"));
}

void LanQiPayCenterViewController::submitLargeBtn_clicked() {
    Analytics::current().event(QStringLiteral("submitOrder_BottomLargeButton_click"));
    Analytics::current().event(QStringLiteral("submitOrder_all_click"));
    playOrderSound();
    sumbitOrder();
}

void LanQiPayCenterViewController::buttonAction_gotoSub() {
    Analytics::current().event(QStringLiteral("submitOrder_rightBarItem_click"));
    Analytics::current().event(QStringLiteral("submitOrder_all_click"));
    playOrderSound();
    sumbitOrder();
}

// ---- Form values

QString LanQiPayCenterViewController::gatewayForSubmission() const {
    if (m_hasEnoughBalance && m_isUseMoney) return QStringLiteral("Balance");
    if (m_paystyle == PayCOD) return QStringLiteral("COD");
    return QStringLiteral("AlipayMobile");
}

QString LanQiPayCenterViewController::preferDeliveryDay() const {
    if (m_deliveryTime == QStringLiteral("只有工作日送货(双休日假日不送)")) return QStringLiteral("weekday");
    if (m_deliveryTime == QStringLiteral("只有双休日、假日送货(工作日不送)")) return QStringLiteral("weekend");
    return QString();
}

QString LanQiPayCenterViewController::addressIDForSubmission() const {
    if (m_isHadChooseAddress) return m_hadChooseDic.value(QStringLiteral("address_id")).toString();
    if (m_selectedAddress) return m_selectedAddress->address_id();
    return m_retAddress ? m_retAddress->address_id() : QString();
}

QString LanQiPayCenterViewController::expressForSubmission() const {
    QStringList pairs;
    for (const LQ_CartDetailData &order : m_carts)
        if (order.group() == QLatin1String("product"))
            pairs << order.cart_key() + QLatin1Char('=') +
                         (m_chooseEms.value(order.cart_key(), false) ? QStringLiteral("EMS") : QStringLiteral("Express"));
    return pairs.join(QLatin1Char('&'));
}

// ---- Submission

void LanQiPayCenterViewController::sumbitOrder() {
    if (m_startSumbitOrder || m_amountsRefused) return;
    m_startSumbitOrder = true;
    LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
    if (m_paystyle == PayNone) {
        NSObjectExtend::Alert(QStringLiteral("请选择支付方式!"));
        m_startSumbitOrder = false;
        return;
    }
    const QString gateway = gatewayForSubmission();
    const QString day = preferDeliveryDay();
    const QString addressID = addressIDForSubmission();
    const QString express = expressForSubmission();
    if (addressID.isEmpty()) {
        ScreenRequests::showAlert(QStringLiteral("请先填写收货人信息!"));
        m_startSumbitOrder = false;
        return;
    }
    startPayActionWithAddressID(addressID, day, gateway, m_mOrderID, express,
                                m_isUseMoney ? QStringLiteral("1") : QString());
}

void LanQiPayCenterViewController::startPayActionWithAddressID(const QString &addressID,
                                                               const QString &preferDeliveryDay,
                                                               const QString &gateway, const QString &orderID,
                                                               const QString &express, const QString &useBalance) {
    if (m_submitAction && m_submitAction->isRequesting()) return;
    LanqiPayAction *action = requestFor(m_submitAction, this);
    if (!m_submissionRoute) m_submissionRoute = new PayCenterFailureRoute(this, &LanQiPayCenterViewController::onSubmissionError);
    action->setBaseActionDelegate(m_submissionRoute);
    startLoading();
    action->startPayActionWithAddressID(addressID, preferDeliveryDay, gateway, orderID, express, useBalance);
}

void LanQiPayCenterViewController::cancelPayAction() {
    stopLoading();
    cancelRequest(m_submitAction.data());
}

void LanQiPayCenterViewController::onPayActionFailWithMassage(const QString &message) {
    m_startSumbitOrder = false;
    const LanqiPayAction *action = m_submitAction;
    // An expired login is told once, by the base's alert: the shop did nothing with the order.
    if (action && action->retError() == QLatin1String("506")) return;
    // An unreadable answer has been taken as no answer already (onSubmissionError).
    if (!action || !action->responseData().isObject()) return;
    // While the last submission is unsettled a refusal may be the order that stands, whatever
    // its words.
    if (m_outcomeUnknown) {
        offerOrdersRoad();
    } else {
        // A refusal without words gets the shared message.
        showToastByStyle(1, 4000, 1, ScreenRequests::failureWords(message));
    }
    askConfirmationAgain();
}

void LanQiPayCenterViewController::onPayActionFailWithNeedVerifyMobile(const QString &) {
    m_startSumbitOrder = false;
    if (m_bindInfoAction && m_bindInfoAction->isRequesting()) return;
    LanqiBindInfoAction *action = requestFor(m_bindInfoAction, this);
    startLoading();
    LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
    action->startBindInfoAction();
}

void LanQiPayCenterViewController::onBindInfoActionSuccessWithData(const LQ_BindInfoData &data) {
    stopLoading();
    defaults().setValue(QStringLiteral("m_lastaddressID"), m_couponAddress);
    defaults().synchronize();
    m_isChooseUsemoney = true;
    if (data.uid().isEmpty() || data.phone_number().isEmpty())
        Go2PageUtility::go2BindPhoneViewController(this);
    else
        Go2PageUtility::go2MoneyVerificationViewController(this, data.phone_number());
}

void LanQiPayCenterViewController::onRequestError(const Error &error) {
    m_startSumbitOrder = false;
    stopLoading();
    ScreenRequests::showAlert(error.description, QStringLiteral("确定"), 0, this);
}

// No answer of the shop to a submission: it may have carried the order out all the same, and
// the shopper is told so at once; the confirmation then tells whether the goods are gone.
void LanQiPayCenterViewController::onSubmissionError(const Error &) {
    m_startSumbitOrder = false;
    stopLoading();
    m_outcomeUnknown = true;
    offerOrdersRoad();
    askConfirmationAgain();
}

void LanQiPayCenterViewController::askConfirmationAgain() {
    // An unreadable answer reaches both failure roads; one confirmation answers for both.
    if (m_payConfirmAction && m_payConfirmAction->isRequesting()) return;
    startPayConfirmAction();
}

void LanQiPayCenterViewController::onConfirmationError(const Error &error) {
    if (m_outcomeUnknown && confirmationRefused(error)) {
        stopLoading();
        showOrderMayStand();
        return;
    }
    onRequestError(error);
}

bool LanQiPayCenterViewController::confirmationRefused(const Error &error) const {
    if (!m_payConfirmAction || error.domain != LanqiRequestError::NetworkDomain) return false;
    // A failed transfer leaves the last answer in place; only a refusal carries its own result.
    const QString result = m_payConfirmAction->retResult();
    return m_payConfirmAction->responseData().isObject() && !result.isEmpty() && result != QLatin1String("1") &&
           error.code == TextNumbers::intValue(result);
}

void LanQiPayCenterViewController::showOrderMayStand() {
    m_outcomeUnknown = false;
    // The cart the order took is empty: nothing is left to submit.
    setAmountsRefused(true);
    NotificationCenter::defaultCenter().post(LanQiShopCarViewController::kOrderSubmittedNotification);
    NotificationCenter::defaultCenter().post(kBalanceSpentNotification);
    offerOrdersRoad();
}

void LanQiPayCenterViewController::offerOrdersRoad() {
    askBadgeFromCart();
    if (m_orderMayStandAlert) return;
    m_orderMayStandAlert = new AlertView(ScreenRequests::kAlertTitle, QStringLiteral("您的订单可能已经提交成功，请到我的订单中查看"),
                                         this, QStringLiteral("确定"), {QStringLiteral("查看订单")});
    m_orderMayStandAlert->setTag(kOrderMayStandAlertTag);
    m_orderMayStandAlert->show();
}

void LanQiPayCenterViewController::askBadgeFromCart() {
    delete m_badgeReader.data();
    auto *reader = new PayCenterBadgeReader(this);
    m_badgeReader = reader;
    reader->ask();
}

void LanQiPayCenterViewController::leadToOrders() {
    // The pay centre has nothing left to show: the tab it was opened on goes back to its root.
    if (NavigationController *nav = navigationController()) nav->popToRootViewController(false);
    PayEndScreens::openOrderListAfterPayment(true);
}

void LanQiPayCenterViewController::showToastByStyle(int position, int durationMs, int showStyle,
                                                    const QString &text) {
    iToast *toast = iToast::makeToast(text);
    toast->setToastPosition(position);
    toast->setToastDuration(durationMs);
    toast->showByStyle(showStyle);
}

// ---- An accepted order

void LanQiPayCenterViewController::onPayActionSuccessWithData(const LQ_PaymentData &data) {
    // Accepted, but naming no order: nothing to pay or to show, and what the shop did is not
    // known; as with no answer.
    if (data.order_id().trimmed().isEmpty()) {
        onSubmissionError(LanqiRequestError::unusableAnswer());
        return;
    }
    stopLoading();
    m_startSumbitOrder = false;
    m_outcomeUnknown = false;
    m_payOrderID = data.order_id();
    const QString message = m_submitAction ? m_submitAction->retMessage() : QString();
    if (!message.trimmed().isEmpty()) ScreenRequests::showAlert(message, QStringLiteral("确定"), 0, this);
    if (YKUserInfoUtility::shareData()->m_userDataInfo()->mautoshare()) autoShare();

    if (data.is_balance_payment() == QLatin1String("1"))
        Go2PageUtility::go2PayStatusViewController(this, data.order_id());
    else if (m_paystyle == PayCOD)
        Go2PageUtility::go2SubmitSuccedViewController(this, QVariant(data.m_Dictionary()));
    else if (m_paystyle == PayAlipayWap)
        startWapActionWithOrder(m_payOrderID);
    else
        startAlipayActionWithOrder(m_payOrderID);

    if (DuzIvUduvAdivizerev *tabs = tabBar()) tabs->setBadgeNumber(0);
    NotificationCenter::defaultCenter().post(LanQiShopCarViewController::kOrderSubmittedNotification);
}

void LanQiPayCenterViewController::startWapActionWithOrder(const QString &orderID) {
    if (orderID.isEmpty()) return;
    requestFor(m_alipayWapAction, this)->startWapPayActinWithOrderID(orderID);
}

void LanQiPayCenterViewController::onWapPayActionSuccessWithData(const LQ_WapPayData &data) {
    stopLoading();
    Go2PageUtility::go2WapPayViewController(this, data.url(), m_payOrderID);
    // Its back button leads to my orders.
    LanQiWapPayViewController::setreturnstate(0);
}

void LanQiPayCenterViewController::startAlipayActionWithOrder(const QString &orderID) {
    if (orderID.isEmpty()) return;
    LanQiAlipaySignAction *action = requestFor(m_alipayAction, this);
    startLoading();
    // The next URL that opens the program is read as the Alipay client's result.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->setM_hadurl(1);
    action->startAlipaySignActionWithOrderID(orderID);
}

void LanQiPayCenterViewController::onAlipaySignActionSuccessWithData(const LQ_AlipaySignData &data) {
    stopLoading();
    // A paid notice of the handed trade opens the status screen, which asks the server (the
    // only proof of the payment).
    const int answer = m_alipayRoad.payAndWatch(data, [this] { gotoorderlist(); },
                                                [this] { Go2PageUtility::go2PayStatusViewController(this, m_payOrderID); });
    if (answer == 0) return;
    auto *alert = new AlertView(QStringLiteral("小琪提示"), QStringLiteral("您还没有安装支付宝客户端，请先安装后再支付"), this,
                                QStringLiteral("确定"));
    alert->setTag(kNoAlipayClientAlertTag);
    alert->show();
}

void LanQiPayCenterViewController::gotoorderlist() {
    m_alipayRoad.stopWatching();
    openOrdersTab();
    QTimer::singleShot(0, this, [this] { gotoOrder(); });
}

void LanQiPayCenterViewController::gotoOrder() {
    DuzIvUduvAdivizerev *tabs = tabBar();
    NavigationController *nav = tabs ? tabs->navigationControllerAt(kUserCentreTab) : nullptr;
    if (!nav) return;
    nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQi_MyOrdersViewController")), false);
}

void LanQiPayCenterViewController::alertViewClickedButtonAtIndex(AlertView *alert, int buttonIndex) {
    BaseViewController::alertViewClickedButtonAtIndex(alert, buttonIndex);
    if (alert && alert->tag() == kReLoginAlertTag) {
        // What the pay centre shows is the lost login's: it goes, the cart shows what the shop
        // holds now, and the login is asked for again.
        if (NavigationController *nav = navigationController()) nav->popToRootViewController(false);
        Go2PageUtility::showloginViewController(0);
        return;
    }
    if (alert && alert->tag() == kOrderMayStandAlertTag) {
        if (buttonIndex == alert->firstOtherButtonIndex()) leadToOrders();
        return;
    }
    if (!alert || alert->tag() != kNoAlipayClientAlertTag || buttonIndex != 0) return;
    PartnerServices::urlOpener()->open(QUrl(PartnerKeys::alipayClientStorePage()));
    openOrdersTab();
    QTimer::singleShot(0, this, [this] { gotoOrder(); });
}

// ---- Automatic share

void LanQiPayCenterViewController::autoShare() {
    if (m_carts.isEmpty()) return;
    const QList<LQ_CartProductItemData> items = m_carts.first().item_details();
    if (items.isEmpty()) return;
    const LQ_CartProductItemData &item = items.first();
    const QString text = QStringLiteral("刚在 @蓝琪优选 看到一款非常超值的化妆品，你们也来看看吧。%1 %2")
                             .arg(item.item_short_name(), item.product_url());
    const QString picture = item.img();

    if (m_sinaEngine) m_sinaEngine->deleteLater();
    m_sinaEngine = new SinaWeiboEngine(PartnerKeys::sinaAppKey(), PartnerKeys::sinaAppSecret(),
                                       QStringLiteral("setting"), this);
    m_sinaEngine->setRootViewController(this);
    m_sinaEngine->setRedirectURI(PartnerKeys::sinaRedirectUri());
    m_sinaEngine->setIsUserExclusive(false);
    if (m_sinaEngine->isLoggedIn() && !m_sinaEngine->isAuthorizeExpired()) {
        // The picture loads in the background; the payment road does not wait for it.
        QPointer<SinaWeiboEngine> engine = m_sinaEngine;
        PartnerHttpRequest download;
        download.url = QUrl(picture);
        download.maxBytes = PartnerHttpRequest::kMaxPictureBytes;
        PartnerServices::httpTransport()->send(download, engine, [engine, text](const PartnerHttpReply &reply) {
            if (!engine) return;
            QImage image;
            if (reply.status == 200) image.loadFromData(reply.body);
            engine->sendWeiBo(text, image);
        });
    }

    if (LanQiShareImageManager::checkUserIsTieTencentWeibo()) {
        auto *tencent = new QTencentClient;
        tencent->setMdes(text);
        tencent->setJpegUrl(picture);
        tencent->share2Weibo();
    }
}
