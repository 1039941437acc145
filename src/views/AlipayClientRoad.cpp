/*
 * Turns the server's sign data into the text handed to the Alipay client, and watches the client's
 * paid and cancel notices for one trade per instance. payAndWatch records the trade number, hands
 * the order over, then registers both handlers under the observer. Either handler, or the
 * destructor, ends the watch through stopWatching.
 */
#include "views/AlipayClientRoad.h"

#include "platform/NotificationCenter.h"

AlipayOrder AlipayClientRoad::orderFromSignData(const LQ_AlipaySignData &data) {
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

QString AlipayClientRoad::signedOrderString(const LQ_AlipaySignData &data) {
    return orderFromSignData(data).description() + QStringLiteral("&sign=\"") + data.sign() +
           QStringLiteral("\"&sign_type=\"RSA\"");
}

int AlipayClientRoad::pay(const LQ_AlipaySignData &data) {
    return AlipayClient::shared().pay(signedOrderString(data), QString::fromLatin1(kAppScheme));
}

int AlipayClientRoad::payAndWatch(const LQ_AlipaySignData &data, std::function<void()> cancelled,
                                  std::function<void()> paid) {
    // Recorded before the order is handed over, so it names the last trade tried even when no
    // client took it.
    m_handedTradeNo = data.out_trade_no();
    const int answer = pay(data);
    if (answer != 0 || !m_observer) return answer;
    // Drops any earlier watch first, so the handlers are never registered twice.
    stopWatching();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(m_observer, kCancelNotice, [this, cancelled](const Notification &) {
        stopWatching();
        if (cancelled) cancelled();
    });
    center.addObserver(m_observer, kPaidNotice, [this, paid](const Notification &n) {
        const QString tradeNo = n.userInfo.value(QStringLiteral("out_trade_no")).toString();
        // Paid notices of another trade are ignored and leave the watch running; cancel notices
        // are not filtered by trade.
        if (m_handedTradeNo.isEmpty() || tradeNo != m_handedTradeNo) return;
        stopWatching();
        if (paid) paid();
    });
    return answer;
}

void AlipayClientRoad::stopWatching() {
    if (!m_observer) return;
    NotificationCenter::defaultCenter().removeObserver(m_observer, kPaidNotice);
    NotificationCenter::defaultCenter().removeObserver(m_observer, kCancelNotice);
}
