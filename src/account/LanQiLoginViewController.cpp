/*
 * Login form controller. rows() and tableFrame() tell the form base class what to build and where
 * to place it, and the footer view's login button calls pushLoginButtonPage. That method reads the
 * two fields, validates them, then enciphers and sends them through a lazily made login action.
 * The action's delegate callbacks stop the loading state; on a successful answer they leave the
 * screen and resume the gated action, and on an error they show an alert. The forgotten-password
 * button pushes the retrieve screen onto the container's navigation controller.
 */
#include "account/LanQiLoginViewController.h"

#include "account/LQRetrievePasswordViewController.h"
#include "platform/Analytics.h"
#include "platform/NotificationCenter.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/NavigationController.h"
#include "ui/SoundEffects.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"

LanQiLoginViewController::LanQiLoginViewController(QWidget *parent) : LQAccountFormViewController(parent) {
    setNibName(QStringLiteral("LanQiLoginViewController"));
}

// The controller detaches itself as the action's delegate before the request is dropped, so the
// action keeps no pointer to it afterwards.
LanQiLoginViewController::~LanQiLoginViewController() {
    if (m_userLoginAction) m_userLoginAction->setActionDelegate(nullptr);
    dropRequest(m_userLoginAction);
}

LQLoginFootView *LanQiLoginViewController::loginFootView() {
    // Held by QPointer, so if the footer is deleted the next call makes a new 320×270 one.
    if (!m_loginFootView) {
        m_loginFootView = new LQLoginFootView(QRectF(0, 0, 320, 270));
        m_loginFootView->setDelegate(this);
    }
    return m_loginFootView;
}

void LanQiLoginViewController::viewDidLoad() {
    LQAccountFormViewController::viewDidLoad();
    View::setBackgroundColor(this, QColor(255, 255, 255));
    // The base class's viewDidLoad runs first, then the footer, made here if not yet made, is
    // handed to buildForm.
    buildForm(loginFootView());
}

// pushLoginButtonPage reads fieldAt(0) as the account and fieldAt(1) as the password, so this row
// order decides which text is used as which.
QList<AccountFormRow> LanQiLoginViewController::rows() const {
    return {{QStringLiteral("蓝琪账号"), QStringLiteral("邮箱地址或用户名"), KeyboardType::EmailAddress,
             ReturnKeyType::Next},
            {QStringLiteral("蓝琪密码"), QStringLiteral("密码"), KeyboardType::Default, ReturnKeyType::Default, true}};
}

// For a screen height of 568 and a keyboard of 216: Initial is (0, 15, width, 504), AboveKeyboard
// is (0, 0, width, 288), and KeyboardGone is (0, 0, width, 504).
QRectF LanQiLoginViewController::tableFrame(TablePlace place, int keyboardHeight) const {
    const int h = VedUrEroVuzoziva::screenHeight();
    switch (place) {
    case TablePlace::Initial:
        return QRectF(0, 15, kFormWidth, h - 64);
    case TablePlace::AboveKeyboard:
        return QRectF(0, 0, kFormWidth, h - 64 - keyboardHeight);
    case TablePlace::KeyboardGone:
        break;
    }
    return QRectF(0, 0, kFormWidth, h - 64);
}

void LanQiLoginViewController::pushLoginButtonPage() {
    Analytics::current().event(QStringLiteral("onLoginButtonClicked"));
    LQAudioManagement::sharedManager().playAudio(QStringLiteral("loginRegistAudio"), QStringLiteral("caf"));
    LQAudioManagement::sharedManager().playSound(QStringLiteral("loginRegistAudio"));
    endEditingAll();
    // A field that is absent is read as an empty string and then goes through the same check.
    m_userAccount = fieldAt(0) ? fieldAt(0)->text() : QString();
    m_userPasswd = fieldAt(1) ? fieldAt(1)->text() : QString();
    if (checkUserInput()) sendUserLoginAction();
}

bool LanQiLoginViewController::checkUserInput() {
    // A returned message means the input is refused: it is shown as the alert title with an empty
    // body, and nothing is sent.
    if (const auto message = AccountLoginRoad::checkLogin(m_userAccount, m_userPasswd)) {
        LQHelper::alertWithTitle(*message, QString());
        return false;
    }
    return true;
}

void LanQiLoginViewController::sendUserLoginAction() {
    // The action is made once, parented to this controller, and reused for later attempts.
    if (!m_userLoginAction) m_userLoginAction = new LanqiUserLoginAction(this);
    startLoading();
    const auto name = AccountLoginRoad::encipher(m_userAccount);
    const auto password = AccountLoginRoad::encipher(m_userPasswd);
    // The typed password is not kept once it is enciphered.
    m_userPasswd.clear();
    // Loading has already started here, so this failure branch must stop it; the password member
    // is already cleared.
    if (!name || !password) {
        stopLoading();
        LQHelper::alertWithTitle(QStringLiteral("小琪提示"), QStringLiteral("登录失败，请稍后再试"));
        return;
    }
    m_userLoginAction->startLoginActionWithname(*name, *password);
}

void LanQiLoginViewController::loginSuccessWithUserInfo(const LQ_UserData &data) {
    Analytics::current().event(QStringLiteral("login_success"));
    // Loading stops and the event is logged for every answer, but only a result of "1" goes on;
    // any other result just returns.
    stopLoading();
    if (data.result() != QLatin1String("1")) return;
    AccountLoginRoad::postIgnoreAppearOnce();
    AccountLoginRoad::clearMallFreshen();
    NotificationCenter::defaultCenter().post("kFreshenLoginAndLogoutNotitfication");
    // The container is left when one is set, otherwise this controller; the handover is resumed
    // only after leaving.
    AccountLoginRoad::leave(m_viewController ? m_viewController.data() : this, m_handOver.source);
    resumeAfterLogin();
}

void LanQiLoginViewController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

void LanQiLoginViewController::pushForgetPasswdPage() {
    Analytics::current().event(QStringLiteral("retrievePasswordClicked"));
    ViewController *container = m_viewController ? m_viewController.data() : this;
    // Without a navigation controller the tap does nothing beyond the analytics event.
    if (NavigationController *nav = container->navigationController())
        nav->pushViewController(new LQRetrievePasswordViewController, true);
}
