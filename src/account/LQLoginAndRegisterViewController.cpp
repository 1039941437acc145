/*
 * Runs the container that switches between a login child and a registration child under a
 * two-segment title, and carries partner logins through to a bound account. The opener's hand-over
 * (source, resume action, from and to screens) is copied into both children. A partner tap opens a
 * web panel, except for Sina Weibo, which goes through the SSO client. Its login text is kept in
 * the keychain, enciphered and sent as a bind request. The reply either pushes a bind screen or
 * records the account, closes the container by its source and resumes the waiting action.
 */
#include "account/LQLoginAndRegisterViewController.h"

#include <QUrl>
#include <QUrlQuery>

#include "account/LanQiLoginViewController.h"
#include "account/LanQiRegisterViewController.h"
#include "foundation/YKUserDataInfo.h"
#include "partners/Keychain.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"

namespace {

// For partner indices 0 to 3, in the same order as the partner row's buttons: the site name to
// send on and the analytics event.
struct Partner {
    const char *siteName;
    const char *event;
};
constexpr Partner kPartners[] = {
    {"sina_weibo", "login_sina_weibo"},
    {"qq", "login_qq"},
    {"renren", "login_renren"},
    {"alipay", "login_alipay"},
};

// This keychain item holds the Sina login text built in sinaWeiboDidLogIn.
const QString kKeychainService = QStringLiteral("requestAccessToken");
const QString kKeychainAccount = QStringLiteral("sina_weibo");

void setSinaBindLog(bool on) {
    // Set while an SSO bind is under way and cleared when a bind reply arrives. synchronize writes
    // it out at once.
    UserDefaults::standard().setValue("sinaBind_log", on);
    UserDefaults::standard().synchronize();
}

// A value of the status text by its exact key, percent-decoded; none when absent.
std::optional<QString> statusValue(const QUrlQuery &query, const QString &key) {
    // Checking first keeps an absent key apart from one present with an empty value.
    if (!query.hasQueryItem(key)) return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

}  // namespace

LQLoginAndRegisterViewController::LQLoginAndRegisterViewController(QWidget *parent) : TabBarController(parent) {
    setNibName(QStringLiteral("LQLoginAndRegisterViewController"));
    // The title segments choose the child, so the tab bar stays hidden, without animation.
    setTabBarVisible(false);
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(
        UIBarButtonItem_Additionals::backbarButtonItemWithTarget(this, [this] { backsNextControllerEvent(); }));
    setNavigationItemTitleView();

    m_loginViewController = new LanQiLoginViewController;
    m_loginViewController->setViewController(this);
    m_registerViewController = new LanQiRegisterViewController;
    m_registerViewController->setViewController(this);
    // Index 0 is login and 1 is registration; setSelectedIndex relies on this order.
    setViewControllers({m_loginViewController, m_registerViewController});
    // Taps in the login child's partner row arrive at loginUseOtherAccountEvent here.
    m_loginViewController->loginFootView()->arrangeView()->setDelegate(this);
}

LQLoginAndRegisterViewController::~LQLoginAndRegisterViewController() {
    if (m_sinaAction) {
        // Both delegates are cleared before cancelling, so the request no longer calls back into
        // this controller.
        m_sinaAction->setDelegate(nullptr);
        m_sinaAction->setBaseActionDelegate(nullptr);
        m_sinaAction->cancelRequest();
    }
    // The shared SSO state holds this screen as parent only while a bind runs, so it is cleared
    // here.
    if (LQShare::Share().isBinding()) LQShare::Share().setParentVc(nullptr);
}

void LQLoginAndRegisterViewController::setTabBarVisible(bool visible) { hidesTabBar(!visible, false); }

void LQLoginAndRegisterViewController::setNavigationItemTitleView() {
    // Image views let touches through to what lies below, so the buttons stand beside the
    // picture rather than in it.
    auto *titleView = new QWidget;
    titleView->setObjectName(QStringLiteral("segmentTitleView"));
    // The 142 x 29 view holds two 69 x 25 buttons at x = 1 and x = 72, one point down, inside the
    // picture's frame.
    View::setFrame(titleView, QRectF(0, 0, 142, 29));
    auto *background = new ImageView(Bundle::imageNamed(QStringLiteral("SegmentNavDou")), titleView);
    View::setFrame(background, QRectF(0, 0, 142, 29));
    const auto segment = [titleView](const QString &title, qreal x, const QString &selectedImage, const char *name) {
        auto *button = new Button(Button::Type::Custom, titleView);
        button->setObjectName(QLatin1String(name));
        View::setFrame(button, QRectF(x, 1, 69, 25));
        button->setTitle(title);
        button->titleLabel()->setFont(Fonts::system(14));
        button->setTitleColor(QColor(255, 255, 255));
        // The title stays white in both states; only the selected state swaps in the segment
        // picture.
        button->setTitleColor(QColor(255, 255, 255), ControlState::Selected);
        button->setBackgroundImage(Bundle::imageNamed(selectedImage), ControlState::Selected);
        button->show();
        return button;
    };
    m_loginButton = segment(QStringLiteral("登录"), 1, QStringLiteral("SegmentNav1"), "loginSegmentButton");
    m_registerButton = segment(QStringLiteral("注册"), 72, QStringLiteral("SegmentNav2"), "registerSegmentButton");
    m_loginButton->addTarget(this, ControlEvent::TouchUpInside,
                             [this](Control *, const TouchEvent &) { loginChangeButtonEvent(); });
    m_registerButton->addTarget(this, ControlEvent::TouchUpInside,
                                [this](Control *, const TouchEvent &) { registerChangeButtonEvent(); });
    navigationItem()->setTitleView(titleView);
}

// ---- the hand-over

void LQLoginAndRegisterViewController::setCurrentLoginAndRegistType(bool login) {
    m_currentLoginAndRegistType = login;
    Analytics::current().event(login ? QStringLiteral("loginPage") : QStringLiteral("registPage"));
    setSelectedIndex(login ? 0 : 1);
    (login ? m_loginButton : m_registerButton)->setSelected(true);
}

void LQLoginAndRegisterViewController::setControllerFromSource(int source) {
    // Both children get the same source, 0, 1 or 2, which later decides how the container closes.
    m_loginViewController->setLoginViewSourceType(source);
    m_registerViewController->setRegisterViewSourceType(source);
}

void LQLoginAndRegisterViewController::setTarget(const GateAction &resume) {
    m_loginViewController->setTarget(resume);
    m_registerViewController->setTarget(resume);
}

void LQLoginAndRegisterViewController::setFromController(ViewController *from, ViewController *to) {
    // The waiting screen stays with the screen it will be pushed from until then.
    if (to && from && !to->parentWidget()) {
        to->setParent(from);
        to->hide();
    }
    m_loginViewController->setFromController(from);
    m_loginViewController->setWillToController(to);
    m_registerViewController->setFromController(from);
    m_registerViewController->setWillToController(to);
}

// ---- the title segments

void LQLoginAndRegisterViewController::selectTab(bool login) {
    Button *tapped = login ? m_loginButton : m_registerButton;
    // A tap on the segment already shown does nothing, so the page event is not counted twice.
    if (tapped->isSelected()) return;
    Analytics::current().event(login ? QStringLiteral("loginPage") : QStringLiteral("registPage"));
    setSelectedIndex(login ? 0 : 1);
    tapped->setSelected(true);
    (login ? m_registerButton : m_loginButton)->setSelected(false);
}

void LQLoginAndRegisterViewController::loginChangeButtonEvent() { selectTab(true); }

void LQLoginAndRegisterViewController::registerChangeButtonEvent() { selectTab(false); }

// ---- leaving

void LQLoginAndRegisterViewController::loginAndBindUserSuccessEvent() {
    AccountLoginRoad::postIgnoreAppearOnce();
    NotificationCenter::defaultCenter().post("kFreshenLoginAndLogoutNotitfication");
    AccountLoginRoad::clearMallFreshen();
    const int source = m_loginViewController->loginViewSourceType();
    NavigationController *nav = navigationController();
    // Source 1 with another screen on top means a bind screen was pushed over the container, so
    // popping to the screen below removes both. For example, the stack [A, container, bind] pops
    // to A.
    if (source == 1 && nav && nav->topViewController() != this) {
        // A bind screen stands above the container: both go, back to the asking screen.
        const QList<ViewController *> stack = nav->viewControllers();
        const qsizetype at = stack.indexOf(this);
        // at is -1 when the container is not in the stack and 0 when it is the root; in either
        // case nothing pops.
        if (at > 0) nav->popToViewController(stack.at(at - 1), true);
    } else {
        AccountLoginRoad::leave(this, source);
    }
    // The resume runs after closing has begun, whichever way the container left.
    m_loginViewController->resumeAfterLogin();
}

void LQLoginAndRegisterViewController::backsNextControllerEvent() {
    AccountLoginRoad::postIgnoreAppearOnce();
    AccountLoginRoad::clearMallFreshen();
    switch (m_loginViewController->loginViewSourceType()) {
    // Sources 0 and 2 both close by dismissing a modal presentation and 1 pops. Any other source
    // leaves the container in place, though the two steps above still run.
    case 0:
    case 2:
        AccountLoginRoad::leave(this, 2);
        break;
    case 1:
        AccountLoginRoad::leave(this, 1);
        break;
    default:
        break;
    }
}

// ---- partner logins

void LQLoginAndRegisterViewController::loginUseOtherAccountEvent(int index) {
    // Any index outside the four partners is ignored. For example, index 1 logs "login_qq" and
    // keeps "qq".
    if (index < 0 || index >= int(std::size(kPartners))) return;
    Analytics::current().event(QLatin1String(kPartners[index].event));
    // The name is kept for pushBindScreen, which tells the bind screen which partner it is.
    m_loginWithJointName = QLatin1String(kPartners[index].siteName);
    pushLogiWebView(m_loginWithJointName);
}

void LQLoginAndRegisterViewController::pushLogiWebView(const QString &siteName) {
    if (siteName == QLatin1String("sina_weibo")) {
        LQShare &share = LQShare::Share();
        // With a valid session the stored login text is sent at once. Otherwise the SSO client
        // logs in first and answers through sinaWeiboDidLogIn or sinaWeiboLogInDidFail.
        if (share.sinaWeiBo()->isAuthValid()) {
            m_loginViewController->startLoading();
            const auto token = AccountLoginRoad::encipher(requestAccessToken());
            // If the cipher fails, the spinner stops, an alert shows and nothing is sent.
            if (!token) {
                m_loginViewController->stopLoading();
                LQHelper::alertWithTitle(QStringLiteral("小琪提示"), QStringLiteral("绑定失败!"));
                return;
            }
            sendSinabindAction(LQFormFields{{QStringLiteral("site_name"), QStringLiteral("sina_weibo")},
                                            {QStringLiteral("access_token"), *token}});
            return;
        }
        setSinaBindLog(true);
        share.setParentVc(this);
        // If the SSO share fails, the same site's web page opens instead.
        share.setTarget(this, [this] { usessoLoginFaileshare(); });
        share.setIsBinding(true);
        share.sinaWeiBo()->logIn();
        return;
    }
    // Every other partner logs in through a web page.
    showWebPanel(siteName);
}

void LQLoginAndRegisterViewController::sendSinabindAction(const LQFormFields &fields) {
    // One bind action is made on first use and reused for later tries; the destructor detaches it.
    if (!m_sinaAction) m_sinaAction = new LanqiSinaAction(this);
    m_sinaAction->startSinaBindActinWithOrderID(fields);
}

void LQLoginAndRegisterViewController::usessoLoginFaileshare() { showWebPanel(QStringLiteral("sina_weibo")); }

void LQLoginAndRegisterViewController::showWebPanel(const QString &siteName) {
    auto *panel = new LQLoginWebViewController;
    panel->setDelegate(this);
    panel->loadRequestWithURL(LQLoginWebViewController::partnerLoginPage(siteName));
    panel->show(true);
}

void LQLoginAndRegisterViewController::sinaWeiboDidLogIn(SinaWeiboSsoClient *client) {
    const qint64 now = qint64(Clock::current().now());
    // The seconds left until expiry, never below 0, and 0 when the date is invalid. For example,
    // an expiry 7200 s after now gives remind_in=7200&expires_in=7200.
    const qint64 left =
        client->expirationDate().isValid() ? qMax<qint64>(0, client->expirationDate().toSecsSinceEpoch() - now) : 0;
    setRequestAccessToken(QStringLiteral("access_token=%1&remind_in=%2&expires_in=%3&uid=%4")
                              .arg(client->accessToken(), QString::number(left), QString::number(left), client->userID()));
    // Goes through pushLogiWebView again now that the text is stored, which sends it when the
    // client reports its auth valid.
    pushLogiWebView(QStringLiteral("sina_weibo"));
}

void LQLoginAndRegisterViewController::sinaWeiboLogInDidFail(SinaWeiboSsoClient *) { usessoLoginFaileshare(); }

// Logging out removes the stored text, so none is left to be sent.
void LQLoginAndRegisterViewController::sinaWeiboDidLogOut(SinaWeiboSsoClient *) { removeRequestAccessToken(); }

void LQLoginAndRegisterViewController::onSinaBindActionSuccessWithData(const LQ_SinaBindData &data) {
    m_loginViewController->stopLoading();
    setSinaBindLog(false);
    hideWebPanels();
    const QString status = data.status().toString();
    if (status == QLatin1String("need_bind")) {
        const QJsonValue given = data.m_Dictionary().value(QStringLiteral("code"));
        const QString code = given.isString() ? given.toString() : QString();
        // A code that is missing, not a string or empty falls back to the literal "code".
        pushBindScreen(code.isEmpty() ? QStringLiteral("code") : code);
    } else if (status == QLatin1String("success")) {
        if (auto *record = YKUserInfoUtility::shareData()->m_userDataInfo()) record->setMuserstatus(true);
        loginAndBindUserSuccessEvent();
    } else if (status == QLatin1String("binded_other_user")) {
        LQHelper::alertWithTitle(QStringLiteral("小琪提示"),
                                 QStringLiteral("此微博账号已与其他蓝琪账号绑定，请尝试用其他微博账号。"));
    } else {
        LQHelper::alertWithTitle(QStringLiteral("小琪提示"), QStringLiteral("绑定失败!"));
    }
}

void LQLoginAndRegisterViewController::onSinaBindActionSuccessWithString(const QString &text) {
    hideWebPanels();
    setSinaBindLog(false);
    // The reply is read as a query string, such as "status=success&account=...&tk=...".
    const QUrlQuery query(text);
    const QString status = statusValue(query, QStringLiteral("status")).value_or(QString());
    // These are prefix matches, so each also accepts any longer status that begins with it.
    if (status.startsWith(QLatin1String("need_bind"))) {
        pushBindScreen(statusValue(query, QStringLiteral("code")).value_or(QString()));
    } else if (status.startsWith(QLatin1String("success"))) {
        saveLoginInformation(text);
    } else {
        // binded_other_user gets its own message; any other status is reported as failed
        // authentication.
        auto *alert = new AlertView(QStringLiteral("小琪提示"),
                                    status.startsWith(QLatin1String("binded_other_user"))
                                        ? QStringLiteral("已绑定其他账号!")
                                        : QStringLiteral("认证失败!"),
                                    nullptr, QStringLiteral("确定"));
        alert->show();
    }
}

void LQLoginAndRegisterViewController::saveLoginInformation(const QString &text) {
    const QUrlQuery query(text);
    // The record keeps the login cookies as the server sends them: percent-encoded.
    const auto encoded = [](const std::optional<QString> &value) {
        // statusValue decodes the value, so this encodes it again: "a b" becomes "a%20b". An
        // absent key gives an empty string.
        return value ? QString::fromLatin1(QUrl::toPercentEncoding(*value)) : QString();
    };
    const QString account = encoded(statusValue(query, QStringLiteral("account")));
    const QString token = encoded(statusValue(query, QStringLiteral("tk")));
    YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo();
    // Without a record nothing is stored and the success steps do not run.
    if (!record) return;
    // An empty value leaves the stored field as it was; the record is saved after each change.
    if (!account.isEmpty()) {
        record->setMaccount(account);
        record->save();
    }
    if (!token.isEmpty()) {
        record->setMtk(token);
        record->save();
    }
    record->setMuserstatus(true);
    loginAndBindUserSuccessEvent();
}

void LQLoginAndRegisterViewController::hideWebView() { hideWebPanels(); }

void LQLoginAndRegisterViewController::hideWebPanels() {
    // Hides every panel currently shown, not only those this screen opened.
    for (LQLoginWebViewController *panel : LQLoginWebViewController::shownPanels()) panel->hide(true);
}

void LQLoginAndRegisterViewController::pushBindScreen(const QString &code) {
    auto *bind = new LanqiNeedBindLoginViewController;
    bind->setDelegate(this);
    // The partner chosen last in loginUseOtherAccountEvent.
    bind->setLoginTypeName(m_loginWithJointName);
    bind->setCode(code);
    // Without a navigation stack the bind screen is deleted, since nothing would own it.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(bind, true);
    else
        delete bind;
}

void LQLoginAndRegisterViewController::startLoading() { m_loginViewController->startLoading(); }

void LQLoginAndRegisterViewController::stopLoading() { m_loginViewController->stopLoading(); }

// Both error paths stop the spinner before showing the description.
void LQLoginAndRegisterViewController::onRequestError(const Error &error) {
    m_loginViewController->stopLoading();
    ScreenRequests::showAlert(error.description);
}

void LQLoginAndRegisterViewController::reLogInWithError(const Error &error) {
    m_loginViewController->stopLoading();
    ScreenRequests::showAlert(error.description);
}

// ---- the Sina login text

QString LQLoginAndRegisterViewController::requestAccessToken() {
    const auto item = Keychain::item(kKeychainService, kKeychainAccount);
    // Returns an empty string when no item exists; encipher then receives that empty text.
    return item ? item->value(QStringLiteral("value")).toString() : QString();
}

void LQLoginAndRegisterViewController::setRequestAccessToken(const QString &text) {
    // Overwrites the single item; requestAccessToken reads back only its "value" entry.
    Keychain::setItem(kKeychainService, kKeychainAccount, {{QStringLiteral("value"), text}});
}

void LQLoginAndRegisterViewController::removeRequestAccessToken() {
    Keychain::removeItem(kKeychainService, kKeychainAccount);
}
