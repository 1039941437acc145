#pragma once

#include <QPointer>

#include "account/LQAccountForm.h"
#include "account/LQAccountFormViews.h"
#include "api/requests/account/AccountRequests.h"

// The login form: account and password, the footer with the login button, the
// forgotten-password button and the partner row. Child 0 of the login container.
class LanQiLoginViewController : public LQAccountFormViewController,
                                 public LanqiUserLoginActionDelegate,
                                 public LQLoginFootViewDelegate {
    Q_OBJECT
public:
    explicit LanQiLoginViewController(QWidget *parent = nullptr);
    ~LanQiLoginViewController() override;

    void setViewController(ViewController *container) { m_viewController = container; }
    ViewController *viewController() const { return m_viewController; }
    void setLoginViewSourceType(int source) { m_handOver.source = source; }
    int loginViewSourceType() const { return m_handOver.source; }
    void setTarget(const GateAction &resume) { m_handOver.resume = resume; }
    const GateAction &resumeAction() const { return m_handOver.resume; }
    void setFromController(ViewController *from) { m_handOver.from = from; }
    void setWillToController(ViewController *to) { m_handOver.to = to; }
    ViewController *fromController() const { return m_handOver.from; }
    ViewController *willToController() const { return m_handOver.to; }

    // Made on first use, so that the container can reach the partner row at once.
    LQLoginFootView *loginFootView();
    LanqiUserLoginAction *userLoginAction() const { return m_userLoginAction; }
    QString userAccount() const { return m_userAccount; }

    bool checkUserInput();
    void sendUserLoginAction();
    // The resume after a login: the waiting screen 0.8 s later, else the blocked action.
    void resumeAfterLogin() { AccountLoginRoad::resume(m_handOver); }

    // LQLoginFootViewDelegate
    void pushLoginButtonPage() override;
    void pushForgetPasswdPage() override;
    // LanqiUserLoginActionDelegate
    void loginSuccessWithUserInfo(const LQ_UserData &data) override;
    void onRequestError(const Error &error) override;

protected:
    void viewDidLoad() override;
    QList<AccountFormRow> rows() const override;
    QString pageName() const override { return QStringLiteral("登录"); }
    QRectF tableFrame(TablePlace place, int keyboardHeight) const override;

private:
    QPointer<ViewController> m_viewController;
    LoginHandOver m_handOver;
    QPointer<LQLoginFootView> m_loginFootView;
    QPointer<LanqiUserLoginAction> m_userLoginAction;
    QString m_userAccount;
    QString m_userPasswd;
};
