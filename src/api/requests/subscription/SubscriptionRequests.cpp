/*
 * Eleven request objects on the shared action base each wrap one endpoint. The subscription/ ones
 * read and change the reminder phone, its send hour and product subscriptions, and the cart/ ones
 * run the SMS check around balance payments. In every class a start method builds the form fields,
 * calls startLoad on a path from urlWithPath and stores the returned id with setRequestID. When
 * the answer arrives, onRequestFinish runs the base handler, reads retData() and then calls its
 * delegate, which it looks up through as<> on a weak holder. Most classes call the delegate only
 * after the succeeded check, but the check-code and already-bound requests call it on every
 * finished answer. Classes that override judgeAnswer return Keep or Refuse from AnswerChecks
 * helpers applied to retData().
 */
#include "api/requests/subscription/SubscriptionRequests.h"

#include "api/AnswerChecks.h"
#include "api/requests/LQRequestSupport.h"

using LQRequestSupport::value;
using LQRequestSupport::envelopeCopy;
using LQRequestSupport::succeeded;


// ---- LanqiBindInfoAction ---------------------------------------------------------------

LanqiBindInfoAction::LanqiBindInfoAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

// The delegate is cleared in the destructor body, so it is already null before the base destructor
// runs; every request in this file does the same.
LanqiBindInfoAction::~LanqiBindInfoAction() { m_delegate = nullptr; }

void LanqiBindInfoAction::startBindInfoAction() {
    // No form fields go with this start (std::nullopt), unlike the other subscription starts.
    setRequestID(startLoad(urlWithPath("subscription/bind_info.json"), std::nullopt));
}

// A bound number's send hour picks a row: when given it must be a whole number.
LanqiBaseAction::AnswerUse LanqiBindInfoAction::judgeAnswer() const {
    // An answer that fails the plain object check is refused before rowIsSane sees it; rowIsSane
    // then gets the whole answer and a four-slot spec whose third slot names the field.
    if (AnswerChecks::object(retData()) == AnswerUse::Refuse) return AnswerUse::Refuse;
    return AnswerChecks::rowIsSane(retData(), {{}, {}, {"send_hour"}, {}}) ? AnswerUse::Keep : AnswerUse::Refuse;
}

void LanqiBindInfoAction::onRequestFinish(const QString &responseText) {
    // The base handler runs first with the raw text; the data and the succeeded check below are
    // read only after it.
    LanqiBaseAction::onRequestFinish(responseText);
    // The data object is built before the succeeded check, so it is also made for an answer that
    // then gets no callback.
    const LQ_BindInfoData data(retData());
    if (!succeeded(*this)) return;
    // When as<> yields null, the success is reported to no one and the answer is dropped.
    if (auto *d = m_delegate.as<LanqiBindInfoActionDelegate>()) d->onBindInfoActionSuccessWithData(data);
}

// ---- LanqiSendConfirmCodeAction --------------------------------------------------------

LanqiSendConfirmCodeAction::LanqiSendConfirmCodeAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiSendConfirmCodeAction::~LanqiSendConfirmCodeAction() { m_delegate = nullptr; }

void LanqiSendConfirmCodeAction::startSendConfirmCodeActionWithMobile(const LQOptionalText &mobile) {
    // The "mobile" key is always in the form; what an unset optional becomes is left to value().
    setRequestID(startLoad(urlWithPath("subscription/send_confirm_code.json"), LQFormFields{{"mobile", value(mobile)}}));
}

// The answer's own result and message are all the screen shows.
LanqiBaseAction::AnswerUse LanqiSendConfirmCodeAction::judgeAnswer() const { return AnswerChecks::object(retData()); }

void LanqiSendConfirmCodeAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // The answer is read as the common result shape, the same one the bind and subscribe actions
    // use.
    const LQ_CommonResultData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiSendConfirmCodeActionDelegate>()) d->onSendConfirmCodeActionSuccessWithData(data);
}

// ---- LanqiBindMobileAction -------------------------------------------------------------

LanqiBindMobileAction::LanqiBindMobileAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiBindMobileAction::~LanqiBindMobileAction() { m_delegate = nullptr; }

void LanqiBindMobileAction::startBindMobileActionWithConfirmCode(const LQOptionalText &confirmCode,
                                                                 const LQOptionalText &sendHour) {
    // The code and the send hour go in one request, so binding the phone and choosing its hour
    // succeed or fail together, e.g. the SMS code with "9".
    const LQFormFields fields{{"confirm_code", value(confirmCode)}, {"send_hour", value(sendHour)}};
    setRequestID(startLoad(urlWithPath("subscription/bind_mobile.json"), fields));
}

// The answer's own result and message are all the screen shows.
LanqiBaseAction::AnswerUse LanqiBindMobileAction::judgeAnswer() const { return AnswerChecks::object(retData()); }

void LanqiBindMobileAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_CommonResultData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiBindMobileActionDelegate>()) d->onBindMobileActionSuccessWithData(data);
}

// ---- LanqiForceBindMobileAction --------------------------------------------------------

LanqiForceBindMobileAction::LanqiForceBindMobileAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiForceBindMobileAction::~LanqiForceBindMobileAction() { m_delegate = nullptr; }

void LanqiForceBindMobileAction::startForceBindMobileActionWithConfirmCode(const LQOptionalText &confirmCode,
                                                                           const LQOptionalText &sendHour) {
    const LQFormFields fields{{"confirm_code", value(confirmCode)}, {"send_hour", value(sendHour)}};
    // The fields are the same as for bind_mobile.json; only the path differs.
    setRequestID(startLoad(urlWithPath("subscription/force_bind_mobile.json"), fields));
}

// The answer's own result and message are all the screen shows.
LanqiBaseAction::AnswerUse LanqiForceBindMobileAction::judgeAnswer() const { return AnswerChecks::object(retData()); }

void LanqiForceBindMobileAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_CommonResultData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiForceBindMobileActionDelegate>()) d->onForceBindMobileActionSuccessWithData(data);
}

// ---- LanqiChangeMessageTimeAction ------------------------------------------------------

LanqiChangeMessageTimeAction::LanqiChangeMessageTimeAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiChangeMessageTimeAction::~LanqiChangeMessageTimeAction() { m_delegate = nullptr; }

void LanqiChangeMessageTimeAction::startChangeMessageTimeWithSendHour(const LQOptionalText &sendHour) {
    // Only the hour is sent; the phone it applies to is not part of the form.
    setRequestID(startLoad(urlWithPath("subscription/change_send_time.json"), LQFormFields{{"send_hour", value(sendHour)}}));
}

// There is no judgeAnswer override here, so the base judgement applies; success builds no data
// object, and the delegate reads retMessage() from this request.
void LanqiChangeMessageTimeAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiChangeMessageTimeActionDelegate>()) d->onSuccessChangeMessageTime();
}

// ---- LanqiSubscribeAction --------------------------------------------------------------

LanqiSubscribeAction::LanqiSubscribeAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiSubscribeAction::~LanqiSubscribeAction() { m_delegate = nullptr; }

void LanqiSubscribeAction::startSubscribeActionWithProductID(const LQOptionalText &productID) {
    // The product id is the only field; which product a cancel applies to is sent the same way.
    setRequestID(startLoad(urlWithPath("subscription/subscribe.json"), LQFormFields{{"product_id", value(productID)}}));
}

// There is no judgeAnswer override here either; the delegate gets the common result whatever its
// result text is.
void LanqiSubscribeAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_CommonResultData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiSubscribeActionDelegate>()) d->onSubscribeActionSuccessWithData(data);
}

// ---- LanqiSubscribeListAction ----------------------------------------------------------

LanqiSubscribeListAction::LanqiSubscribeListAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiSubscribeListAction::~LanqiSubscribeListAction() { m_delegate = nullptr; }

void LanqiSubscribeListAction::startSubscribeListActionWithPage(const LQOptionalText &page,
                                                                const LQOptionalText &rowsPerPage) {
    // Both values are sent as given, e.g. "1" and "20"; which rows make up that page is left to
    // the server.
    const LQFormFields fields{{"page", value(page)}, {"rows_per_page", value(rowsPerPage)}};
    setRequestID(startLoad(urlWithPath("subscription/list.json"), fields));
}

LanqiBaseAction::AnswerUse LanqiSubscribeListAction::judgeAnswer() const {
    // The page check on the "rows" list is combined by withNumbers with the whole answer, and that
    // pair alone decides Keep or Refuse.
    return AnswerChecks::withNumbers(AnswerChecks::page(retData(), "rows", {}), retData());
}

void LanqiSubscribeListAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_SubscribeListData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiSubscribeListActionDelegate>()) d->onSubscribeListActionSuccessWithData(data);
}

// ---- LanqiSubscribeCancelAction --------------------------------------------------------

LanqiSubscribeCancelAction::LanqiSubscribeCancelAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiSubscribeCancelAction::~LanqiSubscribeCancelAction() { m_delegate = nullptr; }

void LanqiSubscribeCancelAction::startSubscribeCancelActionWithProductID(const LQOptionalText &productID) {
    setRequestID(startLoad(urlWithPath("subscription/cancel.json"), LQFormFields{{"product_id", value(productID)}}));
}

void LanqiSubscribeCancelAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    if (!succeeded(*this)) return;
    // Only the envelope's message is passed on; no data object is built for a cancel.
    if (auto *d = m_delegate.as<LanqiSubscribeCancelActionDelegate>())
        d->onSubscribeCancelActionSuccessWithData(retMessage());
}

// ---- LQGetCheckCodeRequest -------------------------------------------------------------

LQGetCheckCodeRequest::LQGetCheckCodeRequest(QObject *delegate)
    : LanqiBaseAction(delegate), m_actionDelegate(delegate) {
    // This is set once in the constructor, before any start call can run.
    setIsSynchronous(1);
}

LQGetCheckCodeRequest::~LQGetCheckCodeRequest() { m_actionDelegate = nullptr; }

void LQGetCheckCodeRequest::startGetCheckCodeRequestWithPhone(const LQOptionalText &phone) {
    setRequestID(startLoad(urlWithPath("cart/send_confirm_code.json"), LQFormFields{{"mobile", value(phone)}}));
}

void LQGetCheckCodeRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // There is no succeeded check, so every finished answer reaches the delegate as a copy of the
    // whole envelope, which it reads for its status.
    if (auto *d = m_actionDelegate.as<LQGetCheckCodeRequestDelegate>()) d->requestSuccess(envelopeCopy(*this));
}

// ---- LQMoneyVerificationRequest --------------------------------------------------------

LQMoneyVerificationRequest::LQMoneyVerificationRequest(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LQMoneyVerificationRequest::~LQMoneyVerificationRequest() { m_delegate = nullptr; }

// The phone argument is unnamed and never read; only the two codes are sent.
void LQMoneyVerificationRequest::startMoneyVerificationRequestWithPhone(const LQOptionalText &,
                                                                        const LQOptionalText &checkCode,
                                                                        const LQOptionalText &verificationCode) {
    const LQFormFields fields{{"confirm_code", value(checkCode)}, {"verify_code", value(verificationCode)}};
    setRequestID(startLoad(urlWithPath("cart/verify.json"), fields));
}

void LQMoneyVerificationRequest::startNewMoneyVerificationRequestWithPhone(const LQOptionalText &,
                                                                           const LQOptionalText &checkCode,
                                                                           const LQOptionalText &) {
    // try_rebind takes the check code alone, so the verification code argument is ignored as well.
    setRequestID(startLoad(urlWithPath("cart/try_rebind.json"), LQFormFields{{"confirm_code", value(checkCode)}}));
}

void LQMoneyVerificationRequest::startBindVerificationRequestWithPhone(const LQOptionalText &,
                                                                       const LQOptionalText &checkCode,
                                                                       const LQOptionalText &verificationCode) {
    const LQFormFields fields{{"confirm_code", value(checkCode)}, {"verify_code", value(verificationCode)}};
    // The same two fields as for verify.json are sent, this time to try_bind.json.
    setRequestID(startLoad(urlWithPath("cart/try_bind.json"), fields));
}

void LQMoneyVerificationRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // A failure ends here without a callback; on success the delegate gets a full envelope copy
    // rather than a parsed data object.
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LQMoneyVerificationRequestDelegate>())
        d->onMoneyVerificationRequestSuccess(envelopeCopy(*this));
}

// ---- LQAlreadyBoundPhoneRequest --------------------------------------------------------

LQAlreadyBoundPhoneRequest::LQAlreadyBoundPhoneRequest(QObject *delegate)
    : LanqiBaseAction(delegate), m_actionDelegate(delegate) {
    // This is set once in the constructor, as for the check-code request.
    setIsSynchronous(1);
}

LQAlreadyBoundPhoneRequest::~LQAlreadyBoundPhoneRequest() { m_actionDelegate = nullptr; }

void LQAlreadyBoundPhoneRequest::startAlreadyBoundPhoneRequest() {
    // The path is the one the new-phone verification uses, but no form fields are sent.
    setRequestID(startLoad(urlWithPath("cart/try_rebind.json"), std::nullopt));
}

void LQAlreadyBoundPhoneRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // The delegate hears of every finished answer, and nothing from the answer is passed on.
    if (auto *d = m_actionDelegate.as<LQAlreadyBoundPhoneRequestDelegate>()) d->requestSuccess();
}
