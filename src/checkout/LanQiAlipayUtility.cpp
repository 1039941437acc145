#include "checkout/LanQiAlipayUtility.h"

#include "partners/Alipay.h"

LanQiAlipayUtility *LanQiAlipayUtility::sharedUtility() {
    // Lives to the end of the process; main thread only.
    static LanQiAlipayUtility *utility = new LanQiAlipayUtility;
    return utility;
}

LanQiAlipayUtility::~LanQiAlipayUtility() {
    m_delegate = nullptr;
    delete m_alipayAction.data();
    delete m_alipayWapAction.data();
}

void LanQiAlipayUtility::startAlipayActionWithOrder(const QString &orderID) {
    if (orderID.isEmpty()) return;
    if (!m_alipayAction) m_alipayAction = new LanQiAlipaySignAction(this);
    m_orderTradeID = orderID;
    m_alipayAction->startAlipaySignActionWithOrderID(orderID);
}

void LanQiAlipayUtility::startWapActionWithOrder(const QString &orderID) {
    if (orderID.isEmpty()) return;
    if (!m_alipayWapAction) m_alipayWapAction = new LanQiWapPayAction(this);
    m_alipayWapAction->startWapPayActinWithOrderID(orderID);
}

AlipayOrder LanQiAlipayUtility::orderFromSignData(const LQ_AlipaySignData &data) {
    AlipayOrder order;
    order.partner = data.partner();
    order.seller = data.seller();
    order.tradeNO = data.out_trade_no();
    order.productName = data.subject();
    order.productDescription = data.body();
    order.amount = data.total_fee();
    order.notifyURL = data.notify_url();
    return order;
}

QString LanQiAlipayUtility::signedOrderString(const LQ_AlipaySignData &data) {
    return orderFromSignData(data).description() + QStringLiteral("&sign=\"") + data.sign() +
           QStringLiteral("\"&sign_type=\"RSA\"");
}

void LanQiAlipayUtility::onAlipaySignActionSuccessWithData(const LQ_AlipaySignData &data) {
    const int answer = AlipayClient::shared().pay(signedOrderString(data), QString::fromLatin1(kAppScheme));
    if (answer == 1) {
        auto *alert = new AlertView(QStringLiteral("小琪提示"),
                                    QStringLiteral("您还没有安装支付宝客户端，请先安装后再支付。"), nullptr,
                                    QStringLiteral("确定"));
        alert->setTag(kNoClientAlertTag);
        alert->show();
    }
}

void LanQiAlipayUtility::startLoading() {
    if (auto *d = m_delegate.as<LanqiBaseActionDelegate>()) d->startLoading();
}

void LanQiAlipayUtility::stopLoading() {
    if (auto *d = m_delegate.as<LanqiBaseActionDelegate>()) d->stopLoading();
}

void LanQiAlipayUtility::onRequestError(const Error &error) {
    if (auto *d = m_delegate.as<LanqiBaseActionDelegate>()) d->onRequestError(error);
}
