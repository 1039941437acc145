/*
 * Declares the binding screen controller and the interface its opener implements to hear of
 * success. The opener sets the partner login type name and code before the user submits. The
 * controller listens to the login, register and binding requests through three delegate bases and
 * keeps the enciphered account between the first request and the binding.
 */
#pragma once

#include <QPointer>

#include "account/LQAccountForm.h"
#include "api/requests/account/AccountRequests.h"
#include "ui/ImageView.h"

class ImageView;

// Told once, after the binding request succeeds.
class LanqiNeedBindLoginViewControllerDelegate {
public:
    virtual ~LanqiNeedBindLoginViewControllerDelegate() = default;
    virtual void loginAndBindUserSuccessEvent() = 0;
};

// "绑定蓝琪优选": a partner account not yet bound opens a shop account (view type 0) or logs
// in to one (1), then binds the partner's code to it.
class LanqiNeedBindLoginViewController : public LQAccountFormViewController,
                                         public LanqiUserLoginActionDelegate,
                                         public LanqiUserRegisterActionDelegate,
                                         public LanQiSinaLoginActionDelegate {
    Q_OBJECT
public:
    explicit LanqiNeedBindLoginViewController(QWidget *parent = nullptr);
    ~LanqiNeedBindLoginViewController() override;

    // Any QObject is accepted; it is resolved to LanqiNeedBindLoginViewControllerDelegate only
    // when success is reported.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    // Login type name and code are both sent with the binding. Both must be non-empty for a failed
    // binding to clear the stored user record.
    void setLoginTypeName(const QString &name) { m_loginTypeName = name; }
    QString loginTypeName() const { return m_loginTypeName; }
    void setCode(const QString &code) { m_code = code; }
    QString code() const { return m_code; }
    int viewType() const { return m_viewType; }

    Button *noLanqiAccountButton() const { return m_noLanqiAccountButton; }
    Button *lanqiAccountButton() const { return m_lanqiAccountButton; }
    ImageView *selectImageView() const { return m_selectImageView; }
    Button *loginBindButtonButton() const { return m_loginBindButtonButton; }
    LanqiLoginBindSinaAction *loginBindSinaAction() const { return m_loginBindSinaAction; }

    void noLanqiAccountButtonEvent();
    void lanqiAccountButtonEvent();
    void loginBindButtonEvent();

    // LanqiUserLoginActionDelegate, LanqiUserRegisterActionDelegate, LanQiSinaLoginActionDelegate
    void loginSuccessWithUserInfo(const LQ_UserData &data) override;
    void registerSuccessWithUserInfo(const LQ_UserData &data) override;
    void onSinaActionSuccessWithData(const LQ_ResBaseData &data) override;
    void onRequestError(const Error &error) override;
    bool textFieldShouldReturn(TextField *field) override;

protected:
    void viewDidLoad() override;
    QList<AccountFormRow> rows() const override;
    qreal emailViewTop() const override { return 99; }
    QString pageName() const override { return QStringLiteral("登录"); }
    QRectF tableFrame(TablePlace place, int keyboardHeight) const override;

private:
    void selectViewType(int type, Button *tapped);
    void sendBinding();

    LQWeakDelegate m_delegate;
    QString m_loginTypeName;
    QString m_code;
    // 0 is register, 1 is login; it selects both the form rows and which request the submit
    // starts.
    int m_viewType = 0;
    QPointer<Button> m_noLanqiAccountButton;
    QPointer<Button> m_lanqiAccountButton;
    QPointer<ImageView> m_selectImageView;
    QPointer<Button> m_loginBindButtonButton;
    // Made on first submit; QPointer lets the destructor tell whether each still exists.
    QPointer<LanqiUserLoginAction> m_userLoginAction;
    QPointer<LanqiUserRegisterAction> m_userRegisterAction;
    QPointer<LanqiLoginBindSinaAction> m_loginBindSinaAction;
    // The shop account the binding goes to, as enciphered for the first request.
    QString m_cipheredName;
    // Emptied as soon as the binding request has been sent.
    QString m_cipheredPassword;
    // True only while a binding with both login type name and code is out.
    bool m_binding = false;
};
