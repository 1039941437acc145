#pragma once

// The shopper's account: registration, login, account information and member level, partner
// login, partner binding and unbinding, password reset and the captcha picture.

#include <QJsonValue>
#include <optional>

#include "api/LanqiBaseAction.h"
#include "models/LQ_SinaBindData.h"
#include "models/LQ_UserAccountInfoData.h"
#include "models/LQ_UserData.h"

// Credentials travel as the Base64 text of their DES encipherment under the application key
// (the setting "desKey"). None when the cipher fails: the caller must not send anything then,
// rather than a status text in place of the password.
namespace LanqiCredentials {
std::optional<QString> encipher(const QString &plain);
// With no application key the credential requests (registration, login, partner binding) send
// nothing and hand the delegate this error, then stopLoading.
constexpr int MissingKeyCode = 30010;
Error missingKeyError();
}

class LanqiUserRegisterActionDelegate {
public:
    virtual ~LanqiUserRegisterActionDelegate() = default;
    virtual void registerSuccessWithUserInfo(const LQ_UserData &data) = 0;
};

// "account/register.json". The three values arrive enciphered (LanqiCredentials).
class LanqiUserRegisterAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiUserRegisterAction(QObject *delegate);
    ~LanqiUserRegisterAction() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    void startRegisterActionWithEmail(const std::optional<QString> &email, const std::optional<QString> &userName,
                                      const std::optional<QString> &password);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};

class LanqiUserLoginActionDelegate {
public:
    virtual ~LanqiUserLoginActionDelegate() = default;
    virtual void loginSuccessWithUserInfo(const LQ_UserData &data) = 0;
};

// "account/login.json". User name and password arrive enciphered (LanqiCredentials).
class LanqiUserLoginAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiUserLoginAction(QObject *delegate);
    ~LanqiUserLoginAction() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    void startLoginActionWithname(const std::optional<QString> &userName, const std::optional<QString> &password);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};

class LanqiUserInfoActionDelegate {
public:
    virtual ~LanqiUserInfoActionDelegate() = default;
    virtual void successWithUserInfo(const LQ_UserAccountInfoData &data) = 0;
};

// "account/account_info.json".
class LanqiUserInfoAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiUserInfoAction(QObject *delegate);
    ~LanqiUserInfoAction() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    void startUserInfoAction();

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};

class LanqiUserLevelInfoActionDelegate {
public:
    virtual ~LanqiUserLevelInfoActionDelegate() = default;
    virtual void successWithUserLevelInfo(const LQ_UserAccountInfoData &data) = 0;
};

// "account/account_level.json": the same shape as the account information.
class LanqiUserLevelInfoAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiUserLevelInfoAction(QObject *delegate);
    ~LanqiUserLevelInfoAction() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    void startUserLevelInfoAction();

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};

class LanQiSinaActionDelegate {
public:
    virtual ~LanQiSinaActionDelegate() = default;
    virtual void onSinaBindActionSuccessWithData(const LQ_SinaBindData &data) = 0;
};

// Login with a partner account: "account/ext_connect_v2.json" with the caller's fields
// ("site_name", enciphered "access_token"), or "account/ext_connect_v3.json" with "page".
class LanqiSinaAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiSinaAction(QObject *delegate);
    ~LanqiSinaAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Empty fields are refused: nothing is sent, the delegate gets stopLoading.
    void startSinaBindActinWithOrderID(const std::optional<LQFormFields> &fields);
    void startSinaBindActinWithString(const std::optional<QString> &page);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanQiSinaLoginActionDelegate {
public:
    virtual ~LanQiSinaLoginActionDelegate() = default;
    virtual void onSinaActionSuccessWithData(const LQ_ResBaseData &data) = 0;
};

// "account/ext_connect_bind.json": binds a partner account to the store account just logged
// in or registered. The screen hides its own loading indicator: completion sends no stopLoading.
class LanqiLoginBindSinaAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiLoginBindSinaAction(QObject *delegate);
    ~LanqiLoginBindSinaAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Partner name ("sina_weibo", "qq", "renren", "alipay") and code must be given.
    void startBindLQUserActinWithCode(const std::optional<QString> &siteName, const std::optional<QString> &code,
                                      const std::optional<QString> &userName,
                                      const std::optional<QString> &password);

protected:
    void onRequestFinish(const QString &responseText) override;
    bool sendsStopLoadingOnCompletion() const override { return false; }

private:
    LQWeakDelegate m_delegate;
};

class LanqiUnbindActionDelegate {
public:
    virtual ~LanqiUnbindActionDelegate() = default;
    virtual void onUnbindActionSuccessWithData(const LQ_ResBaseData &data) = 0;
};

// "account/ext_connect_unbind.json".
class LanqiCancelBindAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCancelBindAction(QObject *delegate);
    ~LanqiCancelBindAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startUnbind(const std::optional<QString> &siteName);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LQRetrievePasswordRequestDelegate {
public:
    virtual ~LQRetrievePasswordRequestDelegate() = default;
    // Every answer: the envelope's "message" as received (Undefined when absent) and its
    // "result" as an integer (0 when absent or not a number).
    virtual void registerSuccessWithUserInfo(const QJsonValue &message, int result) = 0;
};

// "account/reset_password.json": e-mail and captcha text, as typed.
class LQRetrievePasswordRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQRetrievePasswordRequest(QObject *delegate);
    ~LQRetrievePasswordRequest() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    void startRegisterActionWithEmail(const std::optional<QString> &email,
                                      const std::optional<QString> &verificationCode);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};

class LQVerificationCodeRequestDelegate {
public:
    virtual ~LQVerificationCodeRequestDelegate() = default;
    // The captcha picture as Base64 text: the envelope's "data" as received.
    virtual void requestSuccessWithUrl(const QJsonValue &data) = 0;
};

// The captcha picture: "cart/get_verify_code.json" for the phone forms, else
// "account/get_verify_code.json". Failures reach nobody.
class LQVerificationCodeRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQVerificationCodeRequest(QObject *delegate);
    ~LQVerificationCodeRequest() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    void startRegisterActionWithUrl(const std::optional<QString> &unused, bool cart);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};
