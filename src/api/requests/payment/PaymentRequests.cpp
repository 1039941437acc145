/*
 * Implements the payment request actions. They cover paying a cart or an order, paying from the
 * balance, checking payment status, fetching sign data and a WAP pay answer, showing an order for
 * paying again, and paying a magic_box order. Three starts check the order id through
 * refuseEmptyOrderID and send nothing when it is absent. LanqiPayAction and LanqiOrderPayAction
 * record in m_asksBalance whether the caller asked for the balance. On an accepted answer,
 * announceIfBalanceSpent combines that flag with the answer's is_balance_payment to decide whether
 * kBalanceSpentNotification goes out. The pay-show action judges its answer's fields itself and,
 * on some refusals, posts kOrderStateChangeNotification.
 */
#include "api/requests/payment/PaymentRequests.h"

#include <QJsonObject>

#include "api/AnswerChecks.h"
#include "api/requests/LQRequestSupport.h"
#include "platform/NotificationCenter.h"

using LQRequestSupport::given;
using LQRequestSupport::setWhenGiven;
using LQRequestSupport::value;
using LQRequestSupport::succeeded;

namespace {

// The order-id starts that refuse an empty id: the screen's indicator stops, nothing is sent.
bool refuseEmptyOrderID(const LanqiBaseAction &action, const std::optional<QString> &orderID) {
    // An id that given() accepts lets the caller go on to send; nothing else is touched.
    if (given(orderID)) return false;
    // Only a base delegate that is a LanqiBaseActionDelegate is told to stop loading. Any other
    // delegate, or none, gets no call, yet the start still returns without sending.
    if (auto *d = dynamic_cast<LanqiBaseActionDelegate *>(action.baseActionDelegate())) d->stopLoading();
    // true makes the caller return before startLoad, so setRequestID is not called for this start.
    return true;
}

bool asksBalance(const std::optional<QString> &useBalance, const std::optional<QString> &gateway) {
    // Either signal is enough. Example: useBalance absent with gateway "Balance" gives true;
    // useBalance "0" with any other gateway gives false.
    return value(useBalance) == QLatin1String("1") || value(gateway) == QLatin1String("Balance");
}

// An accepted payment took from the balance when it was asked to or the shop says the balance
// paid it; whether the paying screen is still there does not matter.
void announceIfBalanceSpent(bool asked, const LQ_PaymentData &data) {
    // Example: asked false with is_balance_payment "1" still posts, while asked false with "0"
    // posts nothing.
    if (asked || data.is_balance_payment() == QLatin1String("1"))
        NotificationCenter::defaultCenter().post(kBalanceSpentNotification);
}
}  // namespace

// ---- LanqiPayAction --------------------------------------------------------------------

LanqiPayAction::LanqiPayAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiPayAction::~LanqiPayAction() { m_delegate = nullptr; }

void LanqiPayAction::startPayActionWithAddressID(const std::optional<QString> &addressID,
                                                 const std::optional<QString> &preferDeliveryDay,
                                                 const std::optional<QString> &gateway,
                                                 const std::optional<QString> &orderID,
                                                 const std::optional<QString> &express,
                                                 const std::optional<QString> &use_balance) {
    // The first three keys are always sent; the last three are set only through setWhenGiven,
    // depending on what given() accepts.
    LQFormFields fields;
    fields.set("address_id", value(addressID))
        .set("prefer_delivery_day", value(preferDeliveryDay))
        .set("gateway", value(gateway));
    setWhenGiven(fields, "order_id", orderID);
    setWhenGiven(fields, "express", express);
    setWhenGiven(fields, "use_balance", use_balance);
    // Stored on the action for onRequestFinish. A second start before the first answer overwrites
    // it, so the finisher reads the latest start's value.
    m_asksBalance = asksBalance(use_balance, gateway);
    // Both pay starts pass 1 and 0 after the fields, which every other start in this file leaves
    // out.
    setRequestID(startLoad(urlWithPath("cart/pay.json"), fields, 1, 0));
}

void LanqiPayAction::startPayActionWithOrderID(const std::optional<QString> &orderID,
                                               const std::optional<QString> &useBalance,
                                               const std::optional<QString> &gateway) {
    // This order form always sends all three keys, unlike the address form above.
    const LQFormFields fields{{"order_id", value(orderID)}, {"use_balance", value(useBalance)}, {"gateway", value(gateway)}};
    m_asksBalance = asksBalance(useBalance, gateway);
    setRequestID(startLoad(urlWithPath("cart/pay.json"), fields, 1, 0));
}

void LanqiPayAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_PaymentData data(retData());
    // Reads the raw result rather than succeeded(), so the finisher can tell "1", "0" and every
    // other result apart.
    const QString result = retResult();
    // The announcement comes before the delegate lookup, so it goes out even when no delegate is
    // attached.
    if (result == QLatin1String("1")) announceIfBalanceSpent(m_asksBalance, data);
    auto *d = m_delegate.as<LanqiPayActionDelegate>();
    // With no delegate the answer stops here, after any announcement.
    if (!d) return;
    if (result == QLatin1String("1")) {
        d->onPayActionSuccessWithData(data);
    } else if (result == QLatin1String("0") &&
               LQ_BaseData::textOf(retData()).toLower() == QLatin1String("verify_mobile")) {
        // Reached only when the result is "0" and the data text, lowercased, is verify_mobile.
        // Example: "VERIFY_MOBILE" with result "0" lands here, but the same text with result "2"
        // falls to the general failure.
        d->onPayActionFailWithNeedVerifyMobile(retMessage());
    } else {
        // Every other result, an empty one included, reports retMessage() as a failure.
        d->onPayActionFailWithMassage(retMessage());
    }
}

// ---- LanqiBalancePayAction -------------------------------------------------------------

LanqiBalancePayAction::LanqiBalancePayAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiBalancePayAction::~LanqiBalancePayAction() { m_delegate = nullptr; }

void LanqiBalancePayAction::startBalancePayActionWithOrderID(const std::optional<QString> &orderID) {
    // order_id is always sent, through value(), with no empty-id check, unlike the status, sign
    // and WAP starts.
    setRequestID(startLoad(urlWithPath("cart/balance_payment.json"), LQFormFields{{"order_id", value(orderID)}}));
}

void LanqiBalancePayAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    if (!succeeded(*this)) return;
    // Unlike the pay actions, success here posts without consulting any asked flag or answer
    // field.
    NotificationCenter::defaultCenter().post(kBalanceSpentNotification);
    if (auto *d = m_delegate.as<LanqiBalancePayActionDelegate>()) d->onBalancePayActionSuccess();
}

// ---- LanqiPaymentStatusAction ----------------------------------------------------------

LanqiPaymentStatusAction::LanqiPaymentStatusAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiPaymentStatusAction::~LanqiPaymentStatusAction() { m_delegate = nullptr; }

void LanqiPaymentStatusAction::startPaymentStatusActionWithOrderID(const std::optional<QString> &orderID) {
    // Returns before any request when refuseEmptyOrderID says the id is absent.
    if (refuseEmptyOrderID(*this, orderID)) return;
    // *orderID is read only after refuseEmptyOrderID has returned false.
    setRequestID(startLoad(urlWithPath("cart/payment_status.json"), LQFormFields{{"order_id", *orderID}}));
}

void LanqiPaymentStatusAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Built before the success check but handed over only on success.
    const LQ_PaymentStatusData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiPaymentStatusActionDelegate>()) d->onPaymentStatusActionSuccessWithData(data);
}

// ---- LanQiAlipaySignAction -------------------------------------------------------------

LanQiAlipaySignAction::LanQiAlipaySignAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanQiAlipaySignAction::~LanQiAlipaySignAction() { m_delegate = nullptr; }

void LanQiAlipaySignAction::startAlipaySignActionWithOrderID(const std::optional<QString> &orderID) {
    if (refuseEmptyOrderID(*this, orderID)) return;
    // Uses the same empty-id check as the status request, so nothing is sent without an id.
    setRequestID(startLoad(urlWithPath("cart/alipay_ms_sign.json"), LQFormFields{{"order_id", *orderID}}));
}

void LanQiAlipaySignAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Built before the success check, like the status model.
    const LQ_AlipaySignData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanQiAlipaySignActionDelegate>()) d->onAlipaySignActionSuccessWithData(data);
}

// ---- LanQiWapPayAction -----------------------------------------------------------------

LanQiWapPayAction::LanQiWapPayAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanQiWapPayAction::~LanQiWapPayAction() { m_delegate = nullptr; }

void LanQiWapPayAction::startWapPayActinWithOrderID(const std::optional<QString> &orderID) {
    if (refuseEmptyOrderID(*this, orderID)) return;
    // Uses the same empty-id check; *orderID is read only once it has passed.
    setRequestID(startLoad(urlWithPath("cart/wap_pay.json"), LQFormFields{{"order_id", *orderID}}));
}

void LanQiWapPayAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Built before the success check but delivered only on success.
    const LQ_WapPayData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanQiWapPayActionDelegate>()) d->onWapPayActionSuccessWithData(data);
}

// ---- LanqiOrderPayShowAction -----------------------------------------------------------

LanqiOrderPayShowAction::LanqiOrderPayShowAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiOrderPayShowAction::~LanqiOrderPayShowAction() { m_delegate = nullptr; }

void LanqiOrderPayShowAction::startOrderPayShowActionWithOrderID(const std::optional<QString> &orderID) {
    // Sent through value() with no empty-id check.
    setRequestID(startLoad(urlWithPath("cart/pay_show.json"), LQFormFields{{"order_id", value(orderID)}}));
}

LanqiBaseAction::AnswerUse LanqiOrderPayShowAction::judgeAnswer() const {
    // The pay-again screen pays the order it names for its total; a balance left out is none.
    const QJsonValue data = retData();
    const QJsonObject order = data.toObject();
    const QJsonValue balance = order.value(QLatin1String("balance"));
    // Keeps the answer when order_id is not blank and total_price is an amount, and balance is
    // either blank or an amount. Example: an order_id with an amount total_price and no balance is
    // kept; a balance that is neither blank nor an amount refuses the whole answer.
    const bool usable = !AnswerChecks::isBlank(order.value(QLatin1String("order_id"))) &&
                        AnswerChecks::isAmount(order.value(QLatin1String("total_price"))) &&
                        (AnswerChecks::isBlank(balance) || AnswerChecks::isAmount(balance));
    return AnswerChecks::withNumbers(usable ? AnswerUse::Keep : AnswerUse::Refuse, data);
}

void LanqiOrderPayShowAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // The notification test below needs four things at once: an object answer, a non-empty result,
    // no success, and an error other than "506". An answer with error "506" posts nothing.
    const LQ_PaymentData data(retData());
    // The shop's refusal (not an unreadable answer or an expired login) ends the road to paying:
    // whatever still offers the order for payment is asked again.
    if (responseData().isObject() && !retResult().isEmpty() && !succeeded(*this) &&
        retError() != QLatin1String("506"))
        NotificationCenter::defaultCenter().post(kOrderStateChangeNotification);
    // The notification test runs before this return, so a refused order can both post and give the
    // delegate nothing.
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiOrderPayShowActionDelegate>()) d->onPayShowActionSuccessWithData(data);
}

// ---- LanqiOrderPayAction ---------------------------------------------------------------

LanqiOrderPayAction::LanqiOrderPayAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiOrderPayAction::~LanqiOrderPayAction() { m_delegate = nullptr; }

void LanqiOrderPayAction::startMagicBoxPayActionWithOrderID(const std::optional<QString> &orderID,
                                                            const std::optional<QString> &useBalance,
                                                            const std::optional<QString> &gateway) {
    const LQFormFields fields{{"order_id", value(orderID)}, {"use_balance", value(useBalance)}, {"gateway", value(gateway)}};
    m_asksBalance = asksBalance(useBalance, gateway);
    // Passes no extra arguments after the fields, unlike the cart/pay.json starts.
    setRequestID(startLoad(urlWithPath("magic_box/pay.json"), fields));
}

void LanqiOrderPayAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_PaymentData data(retData());
    // Unlike LanqiPayAction, success here is judged by succeeded(), and there is no failure
    // callback.
    if (!succeeded(*this)) return;
    // Posted before the delegate lookup, once for each successful answer.
    announceIfBalanceSpent(m_asksBalance, data);
    // The callback has the same name as LanqiPayActionDelegate's, but it is called on
    // LanqiOrderPayActionDelegate.
    if (auto *d = m_delegate.as<LanqiOrderPayActionDelegate>()) d->onPayActionSuccessWithData(data);
}
