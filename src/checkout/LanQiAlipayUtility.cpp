/*
 * Drives the Alipay payment of an order from one process-wide instance. Each start with an order
 * id makes its sign or web-pay request on first use and reuses it afterwards, and the sign answer
 * goes to the Alipay client. Loading and error notices pass to the attached delegate only when it
 * answers LanqiBaseActionDelegate. An empty order id starts nothing, and only the sign road
 * records the order id.
 */
#include "checkout/LanQiAlipayUtility.h"

#include "views/AlipayClientRoad.h"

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

void LanQiAlipayUtility::onAlipaySignActionSuccessWithData(const LQ_AlipaySignData &data) {
    const int answer = AlipayClientRoad::pay(data);
    // An answer of 1 from the client road gets the not-installed alert, which has no delegate; any
    // other answer shows nothing here.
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
