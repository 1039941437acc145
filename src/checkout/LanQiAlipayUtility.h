#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "api/LanqiBaseAction.h"
#include "api/requests/payment/PaymentRequests.h"
#include "ui/AlertView.h"

// Runs the Alipay client road for an order id without a screen: the server signs the order,
// the signed text goes to the Alipay client. Can also ask for the web payment address. A user
// attaches itself with setDelegate() to hear the loading and error notices.
class LanQiAlipayUtility : public QObject,
                           public LanqiBaseActionDelegate,
                           public LanQiAlipaySignActionDelegate,
                           public LanQiWapPayActionDelegate {
    Q_OBJECT
public:
    static constexpr int kNoClientAlertTag = 123;

    static LanQiAlipayUtility *sharedUtility();
    ~LanQiAlipayUtility() override;

    // A QObject that answers LanqiBaseActionDelegate; held weakly.
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startAlipayActionWithOrder(const QString &orderID);
    void startWapActionWithOrder(const QString &orderID);
    QString orderTradeID() const { return m_orderTradeID; }
    LanQiAlipaySignAction *alipayAction() const { return m_alipayAction; }
    LanQiWapPayAction *alipayWapAction() const { return m_alipayWapAction; }

    void onAlipaySignActionSuccessWithData(const LQ_AlipaySignData &data) override;
    void onWapPayActionSuccessWithData(const LQ_WapPayData &) override {}

    void startLoading() override;
    void stopLoading() override;
    void onRequestError(const Error &error) override;

private:
    LanQiAlipayUtility() = default;

    LQWeakDelegate m_delegate;
    QPointer<LanQiAlipaySignAction> m_alipayAction;
    QPointer<LanQiWapPayAction> m_alipayWapAction;
    QString m_orderTradeID;
};
