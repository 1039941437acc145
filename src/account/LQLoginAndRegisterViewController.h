/*
 * Declares the screen a login gate opens: a tab-bar controller that holds a login child and a
 * register child and switches between them with two buttons. The same object is also the delegate
 * for the partner-login web panel, the need-bind screen, the Sina actions and the share binding.
 * Results from those flows arrive through the override methods. The token helpers are static, so
 * they can be called without an instance of the screen.
 */
#pragma once

#include <QPointer>

#include "account/LQAccountFormViews.h"
#include "account/LQLoginWebViewController.h"
#include "views/share/LQShare.h"
#include "account/LanQiLoginViewController.h"
#include "account/LanQiRegisterViewController.h"
#include "account/LanqiNeedBindLoginViewController.h"
#include "api/requests/account/AccountRequests.h"
#include "shell/LoginGate.h"
#include "ui/TabBarController.h"

class Button;
class LanQiLoginViewController;
class LanQiRegisterViewController;

// The one way in: the login form and the registration form under a two-segment title, the
// partner logins and their binding, and the success road that closes it and resumes.
class LQLoginAndRegisterViewController : public TabBarController,
                                         public LoginGateScreen,
                                         public LQArrangeViewDelegate,
                                         public LanqiBaseActionDelegate,
                                         public LanQiSinaActionDelegate,
                                         public LQLoginWebViewControllerDelegate,
                                         public LanqiNeedBindLoginViewControllerDelegate,
                                         public LQShareSinaBindingReceiver {
    Q_OBJECT
public:
    explicit LQLoginAndRegisterViewController(QWidget *parent = nullptr);
    ~LQLoginAndRegisterViewController() override;

    // LoginGateScreen: what the opener hands over reaches both children.
    void setCurrentLoginAndRegistType(bool login) override;
    void setControllerFromSource(int source) override;
    void setTarget(const GateAction &resume) override;
    void setFromController(ViewController *from, ViewController *to) override;

    // True while the login child is the selected one; it starts true, so a new screen opens on
    // login until the gate passes false.
    bool currentLoginAndRegistType() const { return m_currentLoginAndRegistType; }
    LanQiLoginViewController *loginViewController() const { return m_loginViewController; }
    LanQiRegisterViewController *registerViewController() const { return m_registerViewController; }
    Button *loginButton() const { return m_loginButton; }
    Button *registerButton() const { return m_registerButton; }
    QString loginWithJointName() const { return m_loginWithJointName; }
    LanqiSinaAction *sinaAction() const { return m_sinaAction; }

    void loginAndBindUserSuccessEvent() override;
    void backsNextControllerEvent();
    void loginChangeButtonEvent();
    void registerChangeButtonEvent();

    // Partner logins.
    void loginUseOtherAccountEvent(int index) override;
    void pushLogiWebView(const QString &siteName);
    void sendSinabindAction(const LQFormFields &fields);
    void usessoLoginFaileshare();
    void saveLoginInformation(const QString &status);
    void onSinaBindActionSuccessWithData(const LQ_SinaBindData &data) override;
    void onSinaBindActionSuccessWithString(const QString &status) override;
    void hideWebView() override;
    void startLoading() override;
    void stopLoading() override;
    void onRequestError(const Error &error) override;
    void reLogInWithError(const Error &error) override;
    void sinaWeiboDidLogIn(SinaWeiboSsoClient *client) override;
    void sinaWeiboLogInDidFail(SinaWeiboSsoClient *client) override;
    void sinaWeiboDidLogOut(SinaWeiboSsoClient *client) override;

    // The Sina login text kept in the owner-only keychain file.
    static QString requestAccessToken();
    // Static, like its neighbours: the stored text belongs to the process, not to one screen
    // instance.
    static void setRequestAccessToken(const QString &text);
    static void removeRequestAccessToken();

private:
    void setTabBarVisible(bool visible);
    void setNavigationItemTitleView();
    void selectTab(bool login);
    void pushBindScreen(const QString &code);
    void showWebPanel(const QString &siteName);
    // Static, so open web panels can be closed even when no instance of this screen holds a
    // reference to them.
    static void hideWebPanels();

    // Each child, button and action is held through QPointer, so its getter returns null rather
    // than a dangling pointer once the object is destroyed elsewhere.
    QPointer<LanQiLoginViewController> m_loginViewController;
    QPointer<LanQiRegisterViewController> m_registerViewController;
    QPointer<Button> m_loginButton;
    QPointer<Button> m_registerButton;
    bool m_currentLoginAndRegistType = true;
    QString m_loginWithJointName;
    QPointer<LanqiSinaAction> m_sinaAction;
};
