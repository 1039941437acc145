/*
 * Registration form controller built on the same form base class as login. It adds a "立即注册" footer
 * button whose tap reads the three fields, checks them, enciphers them and sends them through a
 * lazily made register action. A successful answer shows a success alert. Only when that alert is
 * dismissed with button 0 is the login-changed notification posted, the screen left and the
 * handover resumed. Errors stop loading and alert.
 */
#include "account/LanQiRegisterViewController.h"

#include "account/LQAccountFormViews.h"
#include "platform/Analytics.h"
#include "platform/NotificationCenter.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/SoundEffects.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"

LanQiRegisterViewController::LanQiRegisterViewController(QWidget *parent) : LQAccountFormViewController(parent) {
    setNibName(QStringLiteral("LanQiRegisterViewController"));
}

LanQiRegisterViewController::~LanQiRegisterViewController() {
    if (m_userRegisterAction) m_userRegisterAction->setActionDelegate(nullptr);
    // The controller detaches itself as the action's delegate before the request is dropped, so
    // the action keeps no pointer to it afterwards.
    dropRequest(m_userRegisterAction);
}

void LanQiRegisterViewController::viewDidLoad() {
    LQAccountFormViewController::viewDidLoad();
    View::setBackgroundColor(this, QColor(255, 255, 255));
    Button *button = nullptr;
    // The footer returns its button through the out parameter, and that button is wired to
    // registerButtonEvent before buildForm runs.
    QWidget *footer = accountFormButtonFooter(QStringLiteral("立即注册"), &button);
    m_registerButton = button;
    m_registerButton->setObjectName(QStringLiteral("registerButton"));
    m_registerButton->addTarget(this, ControlEvent::TouchUpInside,
                                [this](Control *, const TouchEvent &) { registerButtonEvent(); });
    buildForm(footer);
}

// registerButtonEvent reads fieldAt(0), (1) and (2) as mail, user name and password, so this row
// order decides which text is used as which.
QList<AccountFormRow> LanQiRegisterViewController::rows() const {
    return {{QStringLiteral("邮箱地址"), QStringLiteral("邮箱地址"), KeyboardType::EmailAddress, ReturnKeyType::Next},
            {QStringLiteral("用户名"), QStringLiteral("用户名"), KeyboardType::Default, ReturnKeyType::Next},
            {QStringLiteral("密码"), QStringLiteral("4-12位字符"), KeyboardType::Default, ReturnKeyType::Default, true,
             true, QRectF(100, 7, 128, 30)}};
}

// The form is 48 points shorter than the login form when no keyboard is shown; the height above
// the keyboard is the same. With a screen height of 568: Initial is (0, 15, width, 456) and
// KeyboardGone is (0, 0, width, 456).
QRectF LanQiRegisterViewController::tableFrame(TablePlace place, int keyboardHeight) const {
    const int h = VedUrEroVuzoziva::screenHeight();
    switch (place) {
    case TablePlace::Initial:
        return QRectF(0, 15, kFormWidth, h - 112);
    case TablePlace::AboveKeyboard:
        return QRectF(0, 0, kFormWidth, h - 64 - keyboardHeight);
    case TablePlace::KeyboardGone:
        break;
    }
    return QRectF(0, 0, kFormWidth, h - 112);
}

void LanQiRegisterViewController::registerButtonEvent() {
    Analytics::current().endEvent(QStringLiteral("onRegisterButtonClicked"));
    LQAudioManagement::sharedManager().playAudio(QStringLiteral("loginRegistAudio"), QStringLiteral("caf"));
    LQAudioManagement::sharedManager().playSound(QStringLiteral("loginRegistAudio"));
    m_userMail.clear();
    m_userName.clear();
    m_userPasswd.clear();
    m_userMail = fieldAt(0) ? fieldAt(0)->text() : QString();
    m_userName = fieldAt(1) ? fieldAt(1)->text() : QString();
    // A field that is absent is read as an empty string.
    m_userPasswd = fieldAt(2) ? fieldAt(2)->text() : QString();
    if (checkUserInput()) sendUserRegisterAction();
}

bool LanQiRegisterViewController::checkUserInput() {
    // A returned message means the input is refused: it is shown as the alert title, and no
    // request is sent.
    if (const auto message = AccountLoginRoad::checkRegister(m_userMail, m_userName, m_userPasswd)) {
        LQHelper::alertWithTitle(*message, QString());
        return false;
    }
    return true;
}

void LanQiRegisterViewController::sendUserRegisterAction() {
    startLoading();
    // Loading starts before the action exists, so every early return below must stop it.
    if (!m_userRegisterAction) m_userRegisterAction = new LanqiUserRegisterAction(this);
    const auto mail = AccountLoginRoad::encipher(m_userMail);
    const auto name = AccountLoginRoad::encipher(m_userName);
    const auto password = AccountLoginRoad::encipher(m_userPasswd);
    // The password is cleared whether or not enciphering succeeded.
    m_userPasswd.clear();
    if (!mail || !name || !password) {
        stopLoading();
        LQHelper::alertWithTitle(QStringLiteral("注册失败，请稍后再试"), QString());
        return;
    }
    m_userRegisterAction->startRegisterActionWithEmail(*mail, *name, *password);
}

void LanQiRegisterViewController::registerSuccessWithUserInfo(const LQ_UserData &data) {
    stopLoading();
    // Loading stops for every answer; only a result of "1" shows the alert.
    if (data.result() != QLatin1String("1")) return;
    // The alert's delegate is this controller. It is kept so that the dismiss handler can tell it
    // apart from other alerts.
    m_successAlert = new AlertView(QStringLiteral("小琪提示"), QStringLiteral("恭喜，您已经成功注册为蓝琪优选会员"), this,
                                   QStringLiteral("确定"));
    m_successAlert->show();
}

void LanQiRegisterViewController::onRequestError(const Error &error) {
    stopLoading();
    // Unlike login, the error text goes through failureWords before it is shown.
    LQHelper::alertWithTitle(ScreenRequests::failureWords(error.description), QString());
}

void LanQiRegisterViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    if (alert != m_successAlert) {
        LQAccountFormViewController::alertViewDidDismissWithButtonIndex(alert, buttonIndex);
        return;
    }
    // Only button index 0 of the success alert goes on to refresh, leave and resume.
    if (buttonIndex != 0) return;
    NotificationCenter::defaultCenter().post("kFreshenLoginAndLogoutNotitfication");
    AccountLoginRoad::leave(m_viewController ? m_viewController.data() : this, m_handOver.source);
    AccountLoginRoad::resume(m_handOver);
}
