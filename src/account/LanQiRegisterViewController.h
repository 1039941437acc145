/*
 * Declares the registration controller. Its hand-over setters fill one LoginHandOver, which is
 * used only after a successful registration's alert is dismissed: its source picks how the screen
 * is left and its resume action runs afterwards. The button, action and alert are held by
 * QPointer, so each reads as null once deleted.
 */
#pragma once

#include <QPointer>

#include "account/LQAccountForm.h"
#include "api/requests/account/AccountRequests.h"

// The registration form: e-mail, user name and password. Child 1 of the login container.
class LanQiRegisterViewController : public LQAccountFormViewController, public LanqiUserRegisterActionDelegate {
    Q_OBJECT
public:
    explicit LanQiRegisterViewController(QWidget *parent = nullptr);
    ~LanQiRegisterViewController() override;

    // A null container makes the controller leave itself.
    void setViewController(ViewController *container) { m_viewController = container; }
    void setRegisterViewSourceType(int source) { m_handOver.source = source; }
    int registerViewSourceType() const { return m_handOver.source; }
    void setTarget(const GateAction &resume) { m_handOver.resume = resume; }
    void setFromController(ViewController *from) { m_handOver.from = from; }
    void setWillToController(ViewController *to) { m_handOver.to = to; }
    ViewController *willToController() const { return m_handOver.to; }

    Button *registerButton() const { return m_registerButton; }
    LanqiUserRegisterAction *userRegisterAction() const { return m_userRegisterAction; }

    // Runs the whole chain in order: read the fields, check them, then send.
    void registerButtonEvent();
    bool checkUserInput();
    void sendUserRegisterAction();

    // LanqiUserRegisterActionDelegate
    void registerSuccessWithUserInfo(const LQ_UserData &data) override;
    void onRequestError(const Error &error) override;
    // The success alert
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    QList<AccountFormRow> rows() const override;
    QString pageName() const override { return QStringLiteral("注册"); }
    QRectF tableFrame(TablePlace place, int keyboardHeight) const override;

private:
    QPointer<ViewController> m_viewController;
    LoginHandOver m_handOver;
    QPointer<Button> m_registerButton;
    QPointer<LanqiUserRegisterAction> m_userRegisterAction;
    QPointer<AlertView> m_successAlert;
    QString m_userMail;
    QString m_userName;
    // Holds the typed password only until it is enciphered.
    QString m_userPasswd;
};
