/*
 * Declares the subscription and payment-phone requests, each paired with a pure virtual delegate
 * interface that receives its callback. Every request class takes its delegate as a plain QObject
 * pointer in the constructor, keeps it in an LQWeakDelegate and offers a getter and a setter for
 * it. A caller creates a request, calls a start method and gets the result back through the
 * matching interface method. The three cart verification starts share one object and one callback.
 */
#pragma once

// SMS sale reminders (the bound phone, the send hour, subscriptions) and the phone check that
// guards balance payments (check code, verification, binding).

#include <QJsonObject>
#include <optional>

#include "api/LanqiBaseAction.h"
#include "models/LQ_BindInfoData.h"
#include "models/LQ_CommonResultData.h"
#include "models/LQ_SubscribeListData.h"

using LQOptionalText = std::optional<QString>;

// This is implemented by the object passed as the delegate; its one method runs only when the
// bind-info request succeeds.
class LanqiBindInfoActionDelegate {
public:
    virtual ~LanqiBindInfoActionDelegate() = default;
    virtual void onBindInfoActionSuccessWithData(const LQ_BindInfoData &data) = 0;
};

// "subscription/bind_info.json": the phone bound for reminders and the send hour.
class LanqiBindInfoAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiBindInfoAction(QObject *delegate);
    ~LanqiBindInfoAction() override;
    // The getter returns the held QObject; the setter replaces it, so an answer that arrives later
    // goes to the new object.
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Starts the request with no form fields.
    void startBindInfoAction();

protected:
    // Overridden to check the answer's shape with AnswerChecks helpers before it counts.
    AnswerUse judgeAnswer() const override;
    // Runs the base handler first, then calls the delegate on success.
    void onRequestFinish(const QString &responseText) override;

private:
    // Set from the constructor argument or the setter, and cleared in the destructor.
    LQWeakDelegate m_delegate;
};

class LanqiSendConfirmCodeActionDelegate {
public:
    virtual ~LanqiSendConfirmCodeActionDelegate() = default;
    virtual void onSendConfirmCodeActionSuccessWithData(const LQ_CommonResultData &data) = 0;
};

// "subscription/send_confirm_code.json".
class LanqiSendConfirmCodeAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiSendConfirmCodeAction(QObject *delegate);
    ~LanqiSendConfirmCodeAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The number goes in the "mobile" form field.
    void startSendConfirmCodeActionWithMobile(const LQOptionalText &mobile);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiBindMobileActionDelegate {
public:
    virtual ~LanqiBindMobileActionDelegate() = default;
    virtual void onBindMobileActionSuccessWithData(const LQ_CommonResultData &data) = 0;
};

// "subscription/bind_mobile.json": send hour "9" (morning) or "0" (midnight).
class LanqiBindMobileAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiBindMobileAction(QObject *delegate);
    ~LanqiBindMobileAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The SMS code and the chosen send hour travel in one request.
    void startBindMobileActionWithConfirmCode(const LQOptionalText &confirmCode, const LQOptionalText &sendHour);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiForceBindMobileActionDelegate {
public:
    virtual ~LanqiForceBindMobileActionDelegate() = default;
    virtual void onForceBindMobileActionSuccessWithData(const LQ_CommonResultData &data) = 0;
};

// "subscription/force_bind_mobile.json": binds a phone another account holds.
class LanqiForceBindMobileAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiForceBindMobileAction(QObject *delegate);
    ~LanqiForceBindMobileAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Takes the same arguments as startBindMobileActionWithConfirmCode; only the endpoint differs.
    void startForceBindMobileActionWithConfirmCode(const LQOptionalText &confirmCode, const LQOptionalText &sendHour);

protected:
    // Only the plain object check applies, as for the normal bind.
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiChangeMessageTimeActionDelegate {
public:
    virtual ~LanqiChangeMessageTimeActionDelegate() = default;
    // The message to show is the request's retMessage().
    virtual void onSuccessChangeMessageTime() = 0;
};

// "subscription/change_send_time.json".
class LanqiChangeMessageTimeAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiChangeMessageTimeAction(QObject *delegate);
    ~LanqiChangeMessageTimeAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The hour is sent as text in "send_hour".
    void startChangeMessageTimeWithSendHour(const LQOptionalText &sendHour);

protected:
    // There is no judgeAnswer override, so the base judgement applies to this request.
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiSubscribeActionDelegate {
public:
    virtual ~LanqiSubscribeActionDelegate() = default;
    // retResult(): "reach_limit", "need_mobile" or anything else for a made subscription.
    virtual void onSubscribeActionSuccessWithData(const LQ_CommonResultData &data) = 0;
};

// "subscription/subscribe.json".
class LanqiSubscribeAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiSubscribeAction(QObject *delegate);
    ~LanqiSubscribeAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The product id goes in "product_id".
    void startSubscribeActionWithProductID(const LQOptionalText &productID);

protected:
    // There is no judgeAnswer override; the delegate gets the common result data.
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiSubscribeListActionDelegate {
public:
    virtual ~LanqiSubscribeListActionDelegate() = default;
    // Receives one page of subscriptions, parsed from the answer.
    virtual void onSubscribeListActionSuccessWithData(const LQ_SubscribeListData &data) = 0;
};

// "subscription/list.json".
class LanqiSubscribeListAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiSubscribeListAction(QObject *delegate);
    ~LanqiSubscribeListAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Both values are sent as given in "page" and "rows_per_page".
    void startSubscribeListActionWithPage(const LQOptionalText &page, const LQOptionalText &rowsPerPage);

protected:
    // Checks the "rows" list of the page answer together with the whole answer.
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiSubscribeCancelActionDelegate {
public:
    virtual ~LanqiSubscribeCancelActionDelegate() = default;
    // message is the finished request's retMessage(), not a parsed data object.
    virtual void onSubscribeCancelActionSuccessWithData(const QString &message) = 0;
};

// "subscription/cancel.json"; the callback carries the envelope's message.
class LanqiSubscribeCancelAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiSubscribeCancelAction(QObject *delegate);
    ~LanqiSubscribeCancelAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The product id goes in "product_id", as for subscribing.
    void startSubscribeCancelActionWithProductID(const LQOptionalText &productID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

// Unlike most interfaces here, its method runs for every finished answer, not only on success.
class LQGetCheckCodeRequestDelegate {
public:
    virtual ~LQGetCheckCodeRequestDelegate() = default;
    // Every answer: a copy of the whole envelope ("data"."status" "time" or "success").
    virtual void requestSuccess(const QJsonObject &envelope) = 0;
};

// "cart/send_confirm_code.json": asks for a check code by SMS.
class LQGetCheckCodeRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQGetCheckCodeRequest(QObject *delegate);
    ~LQGetCheckCodeRequest() override;
    // Named actionDelegate rather than delegate, as in the already-bound request below.
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    // The phone goes in the "mobile" field, sent to the cart endpoint.
    void startGetCheckCodeRequestWithPhone(const LQOptionalText &phone);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};

class LQMoneyVerificationRequestDelegate {
public:
    virtual ~LQMoneyVerificationRequestDelegate() = default;
    // On result "1": a copy of the whole envelope.
    virtual void onMoneyVerificationRequestSuccess(const QJsonObject &envelope) = 0;
};

// The phone check with the SMS code: "cart/verify.json" (the bound phone), "cart/try_rebind.json"
// (a new phone, check code only) and "cart/try_bind.json" (a first phone). The phone argument
// is never sent: the server knows which number it sent the code to.
class LQMoneyVerificationRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQMoneyVerificationRequest(QObject *delegate);
    ~LQMoneyVerificationRequest() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Sends the check code and the verification code to cart/verify.json.
    void startMoneyVerificationRequestWithPhone(const LQOptionalText &phone, const LQOptionalText &checkCode,
                                                const LQOptionalText &verificationCode);
    // Sends only the check code to cart/try_rebind.json.
    void startNewMoneyVerificationRequestWithPhone(const LQOptionalText &phone, const LQOptionalText &checkCode,
                                                   const LQOptionalText &verificationCode);
    // Sends both codes to cart/try_bind.json.
    void startBindVerificationRequestWithPhone(const LQOptionalText &phone, const LQOptionalText &checkCode,
                                               const LQOptionalText &verificationCode);

protected:
    // One handler serves all three starts, so the callback itself does not say which of them
    // finished.
    void onRequestFinish(const QString &responseText) override;

private:
    // Shared by all three starts; a start made before an earlier answer arrives reports to the
    // same delegate.
    LQWeakDelegate m_delegate;
};

// Unlike the other interfaces, this callback carries no data at all.
class LQAlreadyBoundPhoneRequestDelegate {
public:
    virtual ~LQAlreadyBoundPhoneRequestDelegate() = default;
    // Every answer; nothing of the answer is passed on.
    virtual void requestSuccess() = 0;
};

// "cart/try_rebind.json" without fields.
class LQAlreadyBoundPhoneRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQAlreadyBoundPhoneRequest(QObject *delegate);
    ~LQAlreadyBoundPhoneRequest() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    // Posts to cart/try_rebind.json with no fields, the path the new-phone verification uses with
    // a check code.
    void startAlreadyBoundPhoneRequest();

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    // Set from the constructor argument or setActionDelegate, and cleared in the destructor.
    LQWeakDelegate m_actionDelegate;
};
