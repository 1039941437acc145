/*
 * Declares the password-reset screen, which builds on the shared account form and acts as delegate
 * for both the captcha request and the reset request. It keeps the last decoded captcha picture so
 * rebuilt cells can show it again. It also keeps the typed e-mail and captcha text, which are read
 * on submit and later reused in the confirmation alert.
 */
#pragma once

#include <QPixmap>
#include <QPointer>

#include "account/LQAccountForm.h"
#include "api/requests/account/AccountRequests.h"

class Label;

// "重设密码": the account's e-mail and the characters of a captcha picture ask the shop to
// mail a reset link.
class LQRetrievePasswordViewController : public LQAccountFormViewController,
                                         public LQVerificationCodeRequestDelegate,
                                         public LQRetrievePasswordRequestDelegate {
    Q_OBJECT
public:
    explicit LQRetrievePasswordViewController(QWidget *parent = nullptr);
    ~LQRetrievePasswordViewController() override;

    Button *verificationCodeButton() const { return m_verificationCodeButton; }
    Button *retrieveButton() const { return m_retrieveButton; }
    QPixmap codeImage() const { return m_codeImage; }

    void sendVerificationCodeRequest();
    void retrievePassword();
    bool checkUserInput();
    void sendRetrievePasswordRequest();
    void backsNextControllerEvent() override;

    // LQVerificationCodeRequestDelegate
    void requestSuccessWithUrl(const QJsonValue &data) override;
    // LQRetrievePasswordRequestDelegate
    void registerSuccessWithUserInfo(const QJsonValue &message, int result) override;
    void onRequestError(const Error &error) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    QList<AccountFormRow> rows() const override;
    QString pageName() const override { return QStringLiteral("重设密码"); }
    QRectF tableFrame(TablePlace place, int keyboardHeight) const override;

private:
    // The QPointer pointers turn null if their objects are deleted, so the checks before each use
    // stay valid.
    QPointer<Button> m_verificationCodeButton;
    QPointer<Button> m_retrieveButton;
    // Holds the last picture that decoded; a failed decode leaves it unchanged.
    QPixmap m_codeImage;
    // Holds the e-mail as typed, which is both sent and shown in the success alert.
    QString m_mailString;
    QString m_verificationCodeString;
    QPointer<LQVerificationCodeRequest> m_verificationCodeRequest;
    QPointer<LQRetrievePasswordRequest> m_retrievePasswordRequest;
};
