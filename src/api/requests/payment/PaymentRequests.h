#pragma once

// From a confirmed cart or an unpaid order to a payment: submitting the order, paying from the
// balance, the payment status, the server-signed Alipay order, the Alipay web page, an unpaid
// order to pay again, and the magic box's special-price order.

#include <optional>

#include "api/LanqiBaseAction.h"
#include "models/LQ_AlipaySignData.h"
#include "models/LQ_PaymentData.h"
#include "models/LQ_PaymentStatusData.h"
#include "models/LQ_WapPayData.h"

// Posted when the shop accepts a payment that took from the balance, or a cancellation, which
// gives a held share back (no object): whatever shows the balance shows money that is no longer
// what the account holds. Every paying road passes through the requests below and every
// cancellation through the order cancel request, so none can miss it.
inline const QString kBalanceSpentNotification = QStringLiteral("kFreshenUserBalanceNotification");
// Posted when the shop refuses to show an order for paying again (no object): it is paid, gone or
// no longer payable, so the lists and details that show it unpaid are out of date.
inline const QString kOrderStateChangeNotification = QStringLiteral("YK_ORDERSTATE_CHANGE");

class LanqiPayActionDelegate {
public:
    virtual ~LanqiPayActionDelegate() = default;
    virtual void onPayActionSuccessWithData(const LQ_PaymentData &data) = 0;
    // The server wants the bound mobile phone proved before a balance payment.
    virtual void onPayActionFailWithNeedVerifyMobile(const QString &message) = 0;
    virtual void onPayActionFailWithMassage(const QString &message) = 0;
};

// "cart/pay.json": submits the order (pay centre) or pays an unpaid one again (repay screen).
// Exactly one of the three callbacks follows every completed answer; the base reports only
// transfer failures and the login expiry.
class LanqiPayAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiPayAction(QObject *delegate);
    ~LanqiPayAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // gateway is "Balance", "COD" or "AlipayMobile"; express is "<cart key>=<EMS|Express>"
    // pairs joined by "&".
    void startPayActionWithAddressID(const std::optional<QString> &addressID,
                                     const std::optional<QString> &preferDeliveryDay,
                                     const std::optional<QString> &gateway, const std::optional<QString> &orderID,
                                     const std::optional<QString> &express, const std::optional<QString> &use_balance);
    void startPayActionWithOrderID(const std::optional<QString> &orderID, const std::optional<QString> &useBalance,
                                   const std::optional<QString> &gateway);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
    bool m_asksBalance = false;  // the request sent use_balance "1" or the gateway "Balance"
};

class LanqiBalancePayActionDelegate {
public:
    virtual ~LanqiBalancePayActionDelegate() = default;
    virtual void onBalancePayActionSuccess() = 0;
};

// "cart/balance_payment.json": pays an order from the balance (no screen uses it).
class LanqiBalancePayAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiBalancePayAction(QObject *delegate);
    ~LanqiBalancePayAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startBalancePayActionWithOrderID(const std::optional<QString> &orderID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiPaymentStatusActionDelegate {
public:
    virtual ~LanqiPaymentStatusActionDelegate() = default;
    virtual void onPaymentStatusActionSuccessWithData(const LQ_PaymentStatusData &data) = 0;
};

// "cart/payment_status.json". An empty order id sends nothing and only stops the loading.
class LanqiPaymentStatusAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiPaymentStatusAction(QObject *delegate);
    ~LanqiPaymentStatusAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startPaymentStatusActionWithOrderID(const std::optional<QString> &orderID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanQiAlipaySignActionDelegate {
public:
    virtual ~LanQiAlipaySignActionDelegate() = default;
    virtual void onAlipaySignActionSuccessWithData(const LQ_AlipaySignData &data) = 0;
};

// "cart/alipay_ms_sign.json": the server-signed order for the Alipay client.
class LanQiAlipaySignAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanQiAlipaySignAction(QObject *delegate);
    ~LanQiAlipaySignAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startAlipaySignActionWithOrderID(const std::optional<QString> &orderID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanQiWapPayActionDelegate {
public:
    virtual ~LanQiWapPayActionDelegate() = default;
    virtual void onWapPayActionSuccessWithData(const LQ_WapPayData &data) = 0;
};

// "cart/wap_pay.json": the address of the Alipay web payment page.
class LanQiWapPayAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanQiWapPayAction(QObject *delegate);
    ~LanQiWapPayAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startWapPayActinWithOrderID(const std::optional<QString> &orderID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiOrderPayShowActionDelegate {
public:
    virtual ~LanqiOrderPayShowActionDelegate() = default;
    virtual void onPayShowActionSuccessWithData(const LQ_PaymentData &data) = 0;
};

// "cart/pay_show.json": an unpaid order, to pay it again.
class LanqiOrderPayShowAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiOrderPayShowAction(QObject *delegate);
    ~LanqiOrderPayShowAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startOrderPayShowActionWithOrderID(const std::optional<QString> &orderID);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiOrderPayActionDelegate {
public:
    virtual ~LanqiOrderPayActionDelegate() = default;
    virtual void onPayActionSuccessWithData(const LQ_PaymentData &data) = 0;
};

// "magic_box/pay.json": pays the order of a special-price prize.
class LanqiOrderPayAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiOrderPayAction(QObject *delegate);
    ~LanqiOrderPayAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startMagicBoxPayActionWithOrderID(const std::optional<QString> &orderID,
                                           const std::optional<QString> &useBalance,
                                           const std::optional<QString> &gateway);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
    bool m_asksBalance = false;  // the request sent use_balance "1" or the gateway "Balance"
};
