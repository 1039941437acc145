/*
 * Runs the partner account binding screen on top of LQAccountFormViewController. A strip of two
 * segment buttons switches between registering a shop account (view type 0: mail, name, password)
 * and logging in to one (view type 1: name, password); the form rows and the submit title follow
 * the type. Submitting validates through AccountLoginRoad, enciphers the values and starts a
 * register or login request. A success whose result is "1" then sends the binding request with the
 * partner's login type name and code plus the kept enciphered name and password. Binding success
 * is reported to the delegate; any request error stops loading, and during a binding also clears
 * the stored user record.
 */
#include "account/LanqiNeedBindLoginViewController.h"

#include "account/LQAccountFormViews.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Fonts.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"

LanqiNeedBindLoginViewController::LanqiNeedBindLoginViewController(QWidget *parent)
    : LQAccountFormViewController(parent) {
    setNibName(QStringLiteral("LanqiNeedBindLoginViewController"));
}

LanqiNeedBindLoginViewController::~LanqiNeedBindLoginViewController() {
    // Delegates are cleared before the requests are dropped, so no late answer reaches this
    // controller while it is being destroyed.
    if (m_userLoginAction) m_userLoginAction->setActionDelegate(nullptr);
    if (m_userRegisterAction) m_userRegisterAction->setActionDelegate(nullptr);
    if (m_loginBindSinaAction) m_loginBindSinaAction->setDelegate(nullptr);
    dropRequest(m_userLoginAction);
    dropRequest(m_userRegisterAction);
    dropRequest(m_loginBindSinaAction);
}

void LanqiNeedBindLoginViewController::viewDidLoad() {
    LQAccountFormViewController::viewDidLoad();
    setTitle(QStringLiteral("绑定蓝琪优选"));
    View::setBackgroundColor(this, QColor(255, 255, 255));
    // Starts in register mode, which matches the marker's start under the first button and the
    // "注册并绑定" submit title.
    m_viewType = 0;

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("segmentStrip"));
    // The strip is 43 tall at the top; tableFrame starts the form at y 44, just below it.
    View::setFrame(strip, QRectF(0, 0, 320, 43));
    View::setBackgroundColor(strip, QColor(247, 247, 247));
    strip->show();
    // Both segment buttons share this look; only the title, x and object name differ.
    const auto segment = [strip](const QString &title, qreal x, const char *name) {
        auto *button = new Button(Button::Type::Custom, strip);
        button->setObjectName(QLatin1String(name));
        View::setFrame(button, QRectF(x, 7, 90, 36));
        button->setTitle(title);
        button->titleLabel()->setFont(Fonts::system(12));
        button->setTitleColor(QColor(234, 9, 83));
        button->show();
        return button;
    };
    // Buttons sit at x 60 and 167, each 90 wide; the selection marker moves between these two x
    // values.
    m_noLanqiAccountButton = segment(QStringLiteral("没有蓝琪账号"), 60, "noLanqiAccountButton");
    m_lanqiAccountButton = segment(QStringLiteral("已有蓝琪账号"), 167, "lanqiAccountButton");
    m_noLanqiAccountButton->addTarget(this, ControlEvent::TouchUpInside,
                                      [this](Control *, const TouchEvent &) { noLanqiAccountButtonEvent(); });
    m_lanqiAccountButton->addTarget(this, ControlEvent::TouchUpInside,
                                    [this](Control *, const TouchEvent &) { lanqiAccountButtonEvent(); });
    m_selectImageView = new ImageView(Bundle::imageNamed(QStringLiteral("SegmentSelected")), strip);
    m_selectImageView->setObjectName(QStringLiteral("selectImageView"));
    // The 2-point marker sits on the strip's bottom edge (41 + 2 = 43).
    View::setFrame(m_selectImageView, QRectF(60, 41, 90, 2));
    m_selectImageView->show();
    // The buttons run from y 7 to 43 and overlap the marker, so it is raised to stay drawn above
    // them.
    m_selectImageView->raise();

    Button *button = nullptr;
    // The footer is returned and its submit button comes back through the out parameter.
    QWidget *footer = accountFormButtonFooter(QStringLiteral("注册并绑定"), &button);
    m_loginBindButtonButton = button;
    m_loginBindButtonButton->setObjectName(QStringLiteral("loginBindButton"));
    m_loginBindButtonButton->addTarget(this, ControlEvent::TouchUpInside,
                                       [this](Control *, const TouchEvent &) { loginBindButtonEvent(); });
    // The bind screen keeps its strip in view: the table does not follow the keyboard.
    buildForm(footer, false);
}

// Row order fixes the field indexes that loginBindButtonEvent reads. Type 1 has name at 0 and
// password at 1; any other type has mail at 0, name at 1 and password at 2.
QList<AccountFormRow> LanqiNeedBindLoginViewController::rows() const {
    const QRectF passwordFrame(100, 7, 128, 30);
    if (m_viewType == 1)
        return {{QStringLiteral("用户名"), QStringLiteral("用户名"), KeyboardType::EmailAddress, ReturnKeyType::Next},
                {QStringLiteral("密码"), QStringLiteral("请输入密码"), KeyboardType::Default, ReturnKeyType::Default,
                 true, true, passwordFrame}};
    return {{QStringLiteral("邮箱地址"), QStringLiteral("邮箱地址"), KeyboardType::EmailAddress, ReturnKeyType::Next},
            {QStringLiteral("用户名"), QStringLiteral("4-12位字符"), KeyboardType::Default, ReturnKeyType::Next},
            {QStringLiteral("密码"), QStringLiteral("4-12位字符"), KeyboardType::Default, ReturnKeyType::Default, true,
             true, passwordFrame}};
}

QRectF LanqiNeedBindLoginViewController::tableFrame(TablePlace, int) const {
    // Place and keyboard height are ignored, so the table never moves. For example, a 568-point
    // screen gives a table at y 44 that is 412 tall.
    return QRectF(0, 44, kFormWidth, VedUrEroVuzoziva::screenHeight() - 156);
}

void LanqiNeedBindLoginViewController::noLanqiAccountButtonEvent() { selectViewType(0, m_noLanqiAccountButton); }

void LanqiNeedBindLoginViewController::lanqiAccountButtonEvent() { selectViewType(1, m_lanqiAccountButton); }

void LanqiNeedBindLoginViewController::selectViewType(int type, Button *tapped) {
    // Tapping the selected segment does nothing, and nothing happens if the button is already
    // gone.
    if (type == m_viewType || !tapped) return;
    m_viewType = type;
    hideEmailView();
    // rows() depends on m_viewType, so the table must be reloaded for the new set of fields to
    // appear.
    m_tableView->reloadData();
    // The marker goes to the tapped button's x, so 60 for register and 167 for login.
    const QRectF marker(View::frame(tapped).x(), 41, 90, 2);
    ViewAnimation::Options options;
    options.curve = AnimationCurve::EaseIn;
    ViewAnimation::animate(
        0.2, [this, marker](ViewAnimation::Changes &c) { c.setFrame(m_selectImageView, marker); }, {}, options);
    m_loginBindButtonButton->setTitle(type == 0 ? QStringLiteral("注册并绑定") : QStringLiteral("登录"));
}

bool LanqiNeedBindLoginViewController::textFieldShouldReturn(TextField *field) {
    // The login mode has no third row: Return in its password field keeps the keyboard.
    if (m_viewType == 1 && View::tag(field) == 1) return true;
    return LQAccountFormViewController::textFieldShouldReturn(field);
}

void LanqiNeedBindLoginViewController::loginBindButtonEvent() {
    // Editing is ended before the fields are read.
    endEditingAll();
    // A missing field reads as an empty string, so validation sees it instead of a crash.
    const auto text = [this](int row) { return fieldAt(row) ? fieldAt(row)->text() : QString(); };
    std::optional<QString> failed;
    QString mail, name, password;
    if (m_viewType == 1) {
        name = text(0);
        password = text(1);
        // The check answers a message when the input is refused and nothing when it passes; the
        // message becomes the alert's title.
        failed = AccountLoginRoad::checkLogin(name, password);
    } else {
        mail = text(0);
        name = text(1);
        password = text(2);
        failed = AccountLoginRoad::checkRegister(mail, name, password);
    }
    if (failed) {
        LQHelper::alertWithTitle(*failed, QString());
        return;
    }
    const auto cipheredName = AccountLoginRoad::encipher(name);
    const auto cipheredPassword = AccountLoginRoad::encipher(password);
    const auto cipheredMail = AccountLoginRoad::encipher(mail);
    // All three values must encipher, the mail included; any failure shows one generic alert and
    // sends no request.
    if (!cipheredName || !cipheredPassword || !cipheredMail) {
        LQHelper::alertWithTitle(QStringLiteral("小琪提示"), QStringLiteral("绑定失败，请稍后再试"));
        return;
    }
    // Name and password are kept for the binding request that follows; the mail is used only for
    // registration.
    m_cipheredName = *cipheredName;
    m_cipheredPassword = *cipheredPassword;
    startLoading();
    if (m_viewType == 1) {
        // Request objects are made on first use with this controller as parent and reused for
        // later submits.
        if (!m_userLoginAction) m_userLoginAction = new LanqiUserLoginAction(this);
        m_userLoginAction->startLoginActionWithname(m_cipheredName, m_cipheredPassword);
    } else {
        if (!m_userRegisterAction) m_userRegisterAction = new LanqiUserRegisterAction(this);
        m_userRegisterAction->startRegisterActionWithEmail(*cipheredMail, m_cipheredName, m_cipheredPassword);
    }
}

void LanqiNeedBindLoginViewController::registerSuccessWithUserInfo(const LQ_UserData &data) {
    stopLoading();
    // Any result other than "1" only stops loading; no alert is shown and no binding is sent.
    if (data.result() != QLatin1String("1")) return;
    // Its "确定" only closes the alert; the binding goes on.
    auto *alert = new AlertView(QStringLiteral("小琪提示"), QStringLiteral("恭喜，您已经成功注册为蓝琪优选会员"), nullptr,
                                QStringLiteral("确定"));
    alert->show();
    // The binding starts at once, while the success alert is still on screen.
    sendBinding();
}

void LanqiNeedBindLoginViewController::loginSuccessWithUserInfo(const LQ_UserData &data) {
    stopLoading();
    if (data.result() != QLatin1String("1")) return;
    sendBinding();
}

void LanqiNeedBindLoginViewController::sendBinding() {
    startLoading();
    if (!m_loginBindSinaAction) m_loginBindSinaAction = new LanqiLoginBindSinaAction(this);
    // Marks a binding as in flight only when both the login type name and the code are present;
    // only then does a later error clear the user record.
    m_binding = !m_loginTypeName.isEmpty() && !m_code.isEmpty();
    m_loginBindSinaAction->startBindLQUserActinWithCode(m_loginTypeName, m_code, m_cipheredName, m_cipheredPassword);
    // Cleared once handed to the binding request, so the password is held only between the first
    // request and the binding.
    m_cipheredPassword.clear();
}

void LanqiNeedBindLoginViewController::onSinaActionSuccessWithData(const LQ_ResBaseData &) {
    m_binding = false;
    stopLoading();
    // The delegate is resolved at call time; if it is gone or lacks the interface, success is
    // silent.
    if (auto *delegate = m_delegate.as<LanqiNeedBindLoginViewControllerDelegate>())
        delegate->loginAndBindUserSuccessEvent();
}

void LanqiNeedBindLoginViewController::onRequestError(const Error &error) {
    stopLoading();
    // exchange reads and resets the flag in one step; login and register errors never set it, so
    // only binding errors clear the record.
    if (std::exchange(m_binding, false)) {
        // A refused binding must not leave a login that nothing announced.
        if (auto *record = YKUserInfoUtility::shareData()->m_userDataInfo()) record->clearForLogout();
    }
    ScreenRequests::showAlert(error.description);
}
