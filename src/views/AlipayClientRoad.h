#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "api/requests/payment/PaymentRequests.h"
#include "partners/Alipay.h"

// The Alipay client road the pay screens share: the server's signed order goes to the client
// under the program's scheme, and the client's return notices are watched for the very trade
// handed over (only that one proves anything; the status screen then asks the server).
class AlipayClientRoad {
public:
    static inline const QString kPaidNotice = QStringLiteral("gotoorderwebview_alipay");
    static inline const QString kCancelNotice = QStringLiteral("cacelpayorder_alipay");
    // The scheme the Alipay client returns to us on.
    static inline const char *kAppScheme = "LanQi";

    // The order object and the full signed text handed to the client: the order's text form,
    // then &sign="<sign>"&sign_type="RSA".
    static AlipayOrder orderFromSignData(const LQ_AlipaySignData &data);
    static QString signedOrderString(const LQ_AlipaySignData &data);
    // Hands the signed order to the client: 0 handed over, 1 no client installed.
    static int pay(const LQ_AlipaySignData &data);

    // The watch is registered under observer, which must outlive it or end it.
    explicit AlipayClientRoad(QObject *observer) : m_observer(observer) {}
    ~AlipayClientRoad() { stopWatching(); }
    AlipayClientRoad(const AlipayClientRoad &) = delete;
    AlipayClientRoad &operator=(const AlipayClientRoad &) = delete;

    // Hands the order over; when the client took it, a cancel notice calls cancelled and a
    // paid notice of this trade calls paid, each once, ending the watch.
    int payAndWatch(const LQ_AlipaySignData &data, std::function<void()> cancelled, std::function<void()> paid);
    void stopWatching();
    QString handedTradeNo() const { return m_handedTradeNo; }

private:
    QPointer<QObject> m_observer;
    QString m_handedTradeNo;
};
