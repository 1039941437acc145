/*
 * Drives partner logins from the buttons in the login footer, using fake partner apps and the
 * sandbox shop. A valid Sina authorisation is sent straight away, while single sign-on through the
 * Sina app or a partner web panel ends in a login, an alert or the bind screen. On the bind screen
 * the shopper either registers or logs in, and either way the login is finished. SetUp clears the
 * Sina client and the binding flag, then opens the container with the payload "after", and
 * sourceType lets PushedBindTest push the container instead. BindTest adds helpers that open, fill
 * and submit the bind screen.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QUrlQuery>

#include "AccountTestSupport.h"
#include "account/LQLoginWebViewController.h"
#include "views/share/LQShare.h"
#include "account/LanqiNeedBindLoginViewController.h"
#include "partners/PartnerFakes.h"
#include "partners/PartnerKeys.h"
#include "views/LQLableAndTextFieldCell.h"

namespace {

// Wraps data in the reply envelope with an empty error; tests pass "0" with a message to script a
// refusal, and "1" is the default.
QByteArray envelopePartnerLogin(const QJsonValue &data, const QString &result = "1", const QString &message = {}) {
    return QJsonDocument(QJsonObject{{"result", result}, {"error", ""}, {"message", message}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

class PartnerLoginTest : public AccountTest {
protected:
    // The Sina token, user, expiry and binding flag are cleared before the container opens, so no
    // authorisation left from an earlier test is sent at once.
    void SetUp() override {
        AccountTest::SetUp();
        if (HasFatalFailure()) return;
        m_partners = std::make_unique<FakePartners>();
        SinaWeiboSsoClient *sina = LQShare::Share().sinaWeiBo();
        sina->setAccessToken({});
        sina->setUserID({});
        sina->setExpirationDate({});
        LQShare::Share().setIsBinding(false);
        Go2PageUtility::showloginViewController(&m_waiter, m_waiter.action(), "after", sourceType(), home());
        TestSupport::processEvents();
        m_container = container();
        ASSERT_TRUE(m_container);
        m_nav = m_container->navigationController();
    }
    // Panels are hidden without animation before the fakes are dropped, then the base tears down.
    void TearDown() override {
        for (LQLoginWebViewController *panel : LQLoginWebViewController::shownPanels()) panel->hide(false);
        m_partners.reset();
        AccountTest::TearDown();
    }
    // How the container is opened: over the tab bar unless a fixture pushes it.
    virtual int sourceType() const { return 0; }
    // In these tests index 0 leads to Sina, 1 to the qq web road and 3 to the alipay web road.
    void tapPartner(int index) {
        LoginDriver::tap(m_container->loginViewController()->loginFootView()->arrangeView()->buttonAt(index));
    }
    // The last panel shown, or null when there is none.
    LQLoginWebViewController *panel() const {
        const auto panels = LQLoginWebViewController::shownPanels();
        return panels.isEmpty() ? nullptr : panels.last();
    }
    // The partner page has loaded in the panel; a tap on one of its links.
    void choose(const QString &who) {
        ASSERT_TRUE(TestSupport::waitUntil([this] { return panel() && panel()->webView()->html().contains("ext_connect_auth"); }));
        WebView *web = panel()->webView();
        const QUrlQuery query(web->url());
        web->clickLink(QUrl(QStringLiteral("/i/MobileWap/ext_connect_auth?site_name=%1&who=%2")
                                .arg(query.queryItemValue("site_name"), who)));
    }
    LanqiNeedBindLoginViewController *bindScreen() const {
        return qobject_cast<LanqiNeedBindLoginViewController *>(m_nav->topViewController());
    }
    bool waitForBindScreen() const {
        return TestSupport::waitUntil([this] { return bindScreen() != nullptr; });
    }
    // Sets an expiry one hour after the test clock's time, so the Sina client holds an
    // authorisation that has not expired.
    void validSinaLogin(const QString &token, const QString &uid) {
        SinaWeiboSsoClient *sina = LQShare::Share().sinaWeiBo();
        sina->setAccessToken(token);
        sina->setUserID(uid);
        sina->setExpirationDate(QDateTime::fromSecsSinceEpoch(qint64(Clock::current().now()) + 3600));
    }
    // The key is "sina_weibo/" plus the token text, and it is written under the shop's mutex,
    // which guards the accounts that the sandbox server reads.
    void bindToDemo(const QString &partnerToken) {
        std::lock_guard lock(m_shop->mutex());
        m_shop->accounts.partnerLogins.insert("sina_weibo/" + partnerToken, QLatin1String(ShopLoginRoad::kDemoAccount));
    }
    // True only once nothing is presented and, 0.8 seconds later, the waiter has been resumed
    // exactly once with "after".
    bool closedAndResumed() {
        // Opened over the tab bar: closed when nothing is presented any more.
        if (!TestSupport::waitUntil([this] { return presented() == nullptr; })) return false;
        m_clock->advance(0.8);
        return m_waiter.resumed == QVariantList({"after"});
    }

    std::unique_ptr<FakePartners> m_partners;
    Waiter m_waiter;
    QPointer<LQLoginAndRegisterViewController> m_container;
    NavigationController *m_nav = nullptr;
};

// With a valid authorisation and a stored request text, the login request goes out without leaving
// the app, and its access_token field deciphers to that text.
TEST_F(PartnerLoginTest, AValidSinaAuthorisationSendsTheStoredLoginAtOnce) {
    validSinaLogin("T1", "U1");
    // The stored text for this authorisation.
    const QString text = "access_token=T1&remind_in=3600&expires_in=3600&uid=U1";
    LQLoginAndRegisterViewController::setRequestAccessToken(text);
    bindToDemo(text);
    // Held while the container is read: once answered, the login closes and frees it.
    auto answer = std::make_shared<SandboxGate>();
    m_server.hold("account/ext_connect_v2.json", answer);
    tapPartner(0);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("account/ext_connect_v2.json").isEmpty(); }));
    EXPECT_TRUE(m_partners->opener->opened.isEmpty());  // the app was not left
    const SandboxRequest sent = requestsTo("account/ext_connect_v2.json").first();
    EXPECT_EQ(sent.field("site_name"), "sina_weibo");
    EXPECT_EQ(decipher(sent.field("access_token")), text);
    ASSERT_TRUE(m_container);
    EXPECT_EQ(m_container->loginWithJointName(), "sina_weibo");
    // Releases the held reply, which lets the login finish and close the container.
    answer->open();
    ASSERT_TRUE(closedAndResumed());
    EXPECT_TRUE(loggedIn());
}

// Without a stored text the access_token deciphers to an empty text, the server refuses, and the
// binding flag stays set.
TEST_F(PartnerLoginTest, WithoutAStoredLoginTheEmptyTextIsSentAndAFailureKeepsTheFlag) {
    validSinaLogin("T1", "U1");
    UserDefaults::standard().setValue("sinaBind_log", true);
    tapPartner(0);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(decipher(requestsTo("account/ext_connect_v2.json").first().field("access_token")), "");
    EXPECT_EQ(alertTitle(), "小琪提示");
    EXPECT_EQ(alertMessage(), "授权失败");
    EXPECT_TRUE(waitIdle(m_container->loginViewController()));
    EXPECT_TRUE(UserDefaults::standard().boolean("sinaBind_log"));
}

// The fake opener checks that the binding flag is already set when the Sina app is opened, then
// queues the app's callback so it arrives after the tap has returned. The stored text is rebuilt
// with a remind_in field, kept outside the defaults, and handed to the bind screen as its code.
TEST_F(PartnerLoginTest, SingleSignOnThroughTheSinaAppLeadsToTheBindScreen) {
    m_partners->opener->onOpen = [this](const QUrl &) {
        EXPECT_TRUE(UserDefaults::standard().boolean("sinaBind_log"));
        QMetaObject::invokeMethod(
            qApp,
            [this] {
                m_app->applicationOpenURL(
                    QStringLiteral("sinaweibosso.%1://?access_token=T2&expires_in=3600&uid=U2")
                        .arg(PartnerKeys::sinaAppKey()),
                    QStringLiteral("com.sina.weibo"));
            },
            Qt::QueuedConnection);
    };
    tapPartner(0);
    // Exactly one address was opened, the single sign-on request.
    ASSERT_EQ(m_partners->opener->opened.size(), 1);
    ASSERT_TRUE(waitForBindScreen());
    const QString stored = LQLoginAndRegisterViewController::requestAccessToken();
    EXPECT_TRUE(stored.startsWith("access_token=T2&remind_in="));
    EXPECT_TRUE(stored.endsWith("&uid=U2"));
    EXPECT_FALSE(UserDefaults::standard().contains("requestAccessToken"));  // not in the defaults
    EXPECT_FALSE(UserDefaults::standard().boolean("sinaBind_log"));
    EXPECT_EQ(bindScreen()->loginTypeName(), "sina_weibo");
    EXPECT_EQ(bindScreen()->code(), stored);  // the code the answer carried

    // The Sina logout report forgets the stored login.
    LQShare::Share().sinaWeiBo()->logOut();
    // Logging out of Sina empties the stored text.
    EXPECT_TRUE(LQLoginAndRegisterViewController::requestAccessToken().isEmpty());
}

// When the Sina app cannot be opened, a web panel opens for the same site.
TEST_F(PartnerLoginTest, WhenTheSinaAppCannotBeOpenedTheWebRoadTakesOver) {
    m_partners->opener->accepts = false;
    tapPartner(0);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return panel() && !panel()->webView()->url().isEmpty(); }));
    EXPECT_EQ(QUrlQuery(panel()->webView()->url()).queryItemValue("site_name"), "sina_weibo");
}

// Single sign-on statuses must match a whole word: "need_bind_later" gets the general failure
// message, the same as an empty status, and each case ends back on the container without a login.
TEST_F(PartnerLoginTest, SingleSignOnStatusesCountOnlyWhenExact) {
    struct Case {
        const char *status;
        const char *message;
    };
    for (const Case c : {Case{"binded_other_user", "此微博账号已与其他蓝琪账号绑定，请尝试用其他微博账号。"},
                         Case{"need_bind_later", "绑定失败!"}, Case{"", "绑定失败!"}}) {
        SCOPED_TRACE(c.status);
        validSinaLogin("T3", "U3");
        m_server.script("account/ext_connect_v2.json",
                        ScriptedReply{200, envelopePartnerLogin(QJsonObject{{"status", QLatin1String(c.status)}})});
        tapPartner(0);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertTitle(), "小琪提示");
        EXPECT_EQ(alertMessage(), QString::fromUtf8(c.message));
        answerAlert();
        EXPECT_EQ(m_nav->topViewController(), m_container);
        EXPECT_FALSE(loggedIn());
    }
}

// The qq web road loads the ext_connect page, and choosing a bound partner logs in as the demo
// account, clears the flag and closes the panel. The new token is then known to the shop.
TEST_F(PartnerLoginTest, TheWebRoadLogsABoundPartnerIn) {
    tapPartner(1);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return panel() && !panel()->webView()->url().isEmpty(); }));
    EXPECT_EQ(panel()->webView()->url().path(), "/i/MobileWap/ext_connect");
    UserDefaults::standard().setValue("sinaBind_log", true);
    choose("bound");
    ASSERT_TRUE(closedAndResumed());
    EXPECT_TRUE(loggedIn());
    EXPECT_EQ(YKUserInfoUtility::shareData()->m_userDataInfo()->maccount(), QLatin1String(ShopLoginRoad::kDemoAccount));
    EXPECT_FALSE(UserDefaults::standard().boolean("sinaBind_log"));
    EXPECT_TRUE(LQLoginWebViewController::shownPanels().isEmpty());
    // The new login works on the shop's paths.
    std::lock_guard lock(m_shop->mutex());
    EXPECT_TRUE(m_shop->accounts.tokens.contains(YKUserInfoUtility::shareData()->m_userDataInfo()->mtk()));
}

// Web statuses match by their beginning: "other" and "denied" give alerts, and "new" opens the
// bind screen with an alipay code. A status that continues after need_bind still opens the bind
// screen and keeps its own code.
TEST_F(PartnerLoginTest, WebStatusesCountByTheirBeginning) {
    struct Case {
        const char *who;
        const char *message;  // none: the bind screen
    };
    for (const Case c : {Case{"other", "已绑定其他账号!"}, Case{"denied", "认证失败!"}, Case{"new", nullptr}}) {
        SCOPED_TRACE(c.who);
        // Tapped again on each pass because every case ends with the panel closed.
        tapPartner(3);
        choose(QLatin1String(c.who));
        if (c.message) {
            ASSERT_TRUE(waitForAlert());
            EXPECT_EQ(alertTitle(), "小琪提示");
            EXPECT_EQ(alertMessage(), QString::fromUtf8(c.message));
            answerAlert();
            EXPECT_EQ(m_nav->topViewController(), m_container);
        } else {
            ASSERT_TRUE(waitForBindScreen());
            EXPECT_EQ(bindScreen()->loginTypeName(), "alipay");
            EXPECT_TRUE(bindScreen()->code().startsWith("alipay-"));
        }
        EXPECT_TRUE(TestSupport::waitUntil([] { return LQLoginWebViewController::shownPanels().isEmpty(); }));
    }
    // A status with more after the word still counts by its beginning.
    m_nav->popViewController(false);
    m_container->onSinaBindActionSuccessWithString("status=need_bind_more&code=c9");
    ASSERT_TRUE(waitForBindScreen());
    EXPECT_EQ(bindScreen()->code(), "c9");
}

// An address with the status path but a different origin loads as an ordinary page: no login
// happens and the panel stays. For the configured host, plain http is refused and https is
// accepted.
TEST_F(PartnerLoginTest, AStatusAddressOnAnotherHostIsAnOrdinaryPage) {
    tapPartner(2);
    // Waits for the panel's first page to finish loading before a link is followed.
    ASSERT_TRUE(TestSupport::waitForPage([this] { return panel() && !panel()->webView()->isLoading(); }));
    const QUrl elsewhere(QStringLiteral("http://localhost:%1/i/MobileWap/ext_connect_status/?status=success&account=x&tk=y")
                             .arg(m_server.port()));
    EXPECT_FALSE(LQLoginWebViewController::isStatusAddress(elsewhere));
    panel()->webView()->clickLink(elsewhere);
    ASSERT_TRUE(TestSupport::waitUntil([this, elsewhere] { return panel() && panel()->webView()->url() == elsewhere; }));
    EXPECT_FALSE(loggedIn());
    EXPECT_TRUE(panel()->isVisible());
    // The configured host over plain http is no status address unless it is the loopback.
    Settings::current().setOverride("mobileWebBase", "http://m.example.com");
    EXPECT_FALSE(LQLoginWebViewController::isStatusAddress(
        QUrl("http://m.example.com/i/MobileWap/ext_connect_status/?status=success")));
    Settings::current().setOverride("mobileWebBase", "https://m.example.com");
    EXPECT_TRUE(LQLoginWebViewController::isStatusAddress(
        QUrl("https://m.example.com/i/MobileWap/ext_connect_status/?status=success")));
}

// Closing the panel clears the binding flag, shows no alert and leaves the same container on
// screen.
TEST_F(PartnerLoginTest, ClosingThePanelLeavesTheLoginFormQuietly) {
    tapPartner(1);
    ASSERT_TRUE(panel());
    UserDefaults::standard().setValue("sinaBind_log", true);
    LoginDriver::tap(panel()->backButton());
    EXPECT_TRUE(TestSupport::waitUntil([] { return LQLoginWebViewController::shownPanels().isEmpty(); }));
    EXPECT_FALSE(UserDefaults::standard().boolean("sinaBind_log"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(LoginDriver::shownContainer(), m_container);
}

// Fixture for the bind screen reached after a partner authorisation with no bound account.
class BindTest : public PartnerLoginTest {
protected:
    // With no status it goes through the qq web road; otherwise it starts the partner road, hides
    // its panel and feeds the status text straight to the container. Requests are cleared at the
    // end so that later checks see only the bind screen's.
    void openBindScreen(const QString &status = {}) {
        if (status.isEmpty()) {
            tapPartner(1);
            choose("new");
        } else {
            m_container->loginUseOtherAccountEvent(1);
            for (LQLoginWebViewController *shown : LQLoginWebViewController::shownPanels()) shown->hide(false);
            m_container->onSinaBindActionSuccessWithString(status);
        }
        ASSERT_TRUE(waitForBindScreen());
        m_bind = bindScreen();
        m_server.clearRequests();
    }
    TextField *field(int row) const { return m_bind->fieldAt(row); }
    // After each row is typed, a tap on empty space ends editing and hides any mail list before
    // the next row is used.
    void fill(const QStringList &values) {
        for (int row = 0; row < values.size(); ++row) {
            field(row)->setText(QString());
            LoginDriver::type(field(row), values.at(row));
            LoginDriver::tapEmptySpace(m_bind);
        }
    }
    void submit() { LoginDriver::tap(m_bind->loginBindButtonButton()); }

    LanqiNeedBindLoginViewController *m_bind = nullptr;
};

// Register mode (viewType 0) has three rows and login mode (viewType 1) has two, with the marker
// under the chosen segment at x 60 or x 167. A tap on the selected segment moves nothing, and the
// mail list sits at y 99 rather than the login form's 69.
TEST_F(BindTest, TheSegmentsSwitchBetweenRegisteringAndLoggingIn) {
    openBindScreen();
    EXPECT_EQ(m_bind->viewType(), 0);
    EXPECT_EQ(m_bind->formTableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(m_bind->loginBindButtonButton()->title(), "注册并绑定");
    LoginDriver::tap(m_bind->lanqiAccountButton());
    EXPECT_EQ(m_bind->viewType(), 1);
    EXPECT_EQ(m_bind->formTableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(View::frame(m_bind->selectImageView()), QRectF(167, 41, 90, 2));
    EXPECT_EQ(m_bind->loginBindButtonButton()->title(), "登录");
    EXPECT_EQ(m_bind->rowCell(0)->titleLable()->text(), "用户名");
    LoginDriver::tap(m_bind->lanqiAccountButton());  // already there: nothing moves
    EXPECT_EQ(View::frame(m_bind->selectImageView()), QRectF(167, 41, 90, 2));

    // Return in the login mode's password field keeps the keyboard.
    LoginDriver::tap(field(1));
    field(1)->pressReturn();
    EXPECT_TRUE(field(1)->isEditing());

    LoginDriver::tap(m_bind->noLanqiAccountButton());
    EXPECT_EQ(m_bind->formTableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(View::frame(m_bind->selectImageView()), QRectF(60, 41, 90, 2));

    // The mail list sits lower here, under the segment strip.
    LoginDriver::type(field(0), "mei@q");
    ASSERT_TRUE(m_bind->loginEmailView());
    EXPECT_EQ(View::frame(m_bind->loginEmailView()), QRectF(10, 99, 300, 50));
}

// A login that fails the 50-character check is caught first, and then the demo login binds the qq
// code. The bind screen sends the login notice before clearing the mall flag, and the shop records
// the code against the demo account.
TEST_F(BindTest, LoggingInThenBindingFinishesTheLogin) {
    openBindScreen();
    const QString code = m_bind->code();
    LoginDriver::tap(m_bind->lanqiAccountButton());
    // The demo account plus 51 extra characters is sure to pass the 50-character limit.
    fill({QString::fromLatin1(ShopLoginRoad::kDemoAccount) + QString(51, 'x'), "x"});
    submit();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTitle(), "请您输入长度50以下的用户名.");
    answerAlert();

    NoticeLog notices({"IgnoreViewAppearOnce", "kFreshenLoginAndLogoutNotitfication"});
    UserDefaults::standard().setValue("malldatafreshen", 1);
    fill({QLatin1String(ShopLoginRoad::kDemoAccount), QLatin1String(ShopLoginRoad::kDemoPassword)});
    submit();
    ASSERT_TRUE(closedAndResumed());
    ASSERT_EQ(requestsTo("account/ext_connect_bind.json").size(), 1);
    const SandboxRequest bind = requestsTo("account/ext_connect_bind.json").first();
    EXPECT_EQ(bind.field("site_name"), "qq");
    EXPECT_EQ(bind.field("code"), code);
    EXPECT_EQ(decipher(bind.field("username")), QLatin1String(ShopLoginRoad::kDemoAccount));
    EXPECT_TRUE(loggedIn());
    // The container's order: the appearance notice, the login notice, then the mall flag.
    EXPECT_EQ(notices.entries,
              QStringList({"IgnoreViewAppearOnce/1", "kFreshenLoginAndLogoutNotitfication/1"}));
    EXPECT_EQ(UserDefaults::standard().integer("malldatafreshen"), 0);
    std::lock_guard lock(m_shop->mutex());
    EXPECT_EQ(m_shop->accounts.partnerLogins.value("qq/" + code), QLatin1String(ShopLoginRoad::kDemoAccount));
}

// Source 1 pushes the container on the asking screen's stack instead of presenting it.
class PushedBindTest : public BindTest {
protected:
    int sourceType() const override { return 1; }
};

// The container pushed on the asking screen's stack has the bind screen above it after a partner
// bind. Popping only the bind screen would leave a logged-in shopper on the login form, so both go
// and the asking screen is shown again.
TEST_F(PushedBindTest, APartnerBindReturnsToTheAskingScreenNotTheLoginForm) {
    // The asking screen and the container.
    ASSERT_EQ(m_nav->viewControllers().size(), 2);
    openBindScreen();
    ASSERT_EQ(m_nav->viewControllers().size(), 3);
    LoginDriver::tap(m_bind->lanqiAccountButton());
    fill({QLatin1String(ShopLoginRoad::kDemoAccount), QLatin1String(ShopLoginRoad::kDemoPassword)});
    submit();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_nav->topViewController() == home(); }));
    EXPECT_EQ(m_nav->viewControllers().size(), 1);
    EXPECT_TRUE(loggedIn());
    m_clock->advance(0.8);
    EXPECT_EQ(m_waiter.resumed, QVariantList({"after"}));
}

// Register mode takes a mail address, a user name and a password. A name starting with "TY_" is
// refused before sending, while a valid one sends a register request and then a bind request,
// shows a welcome and resumes the waiter.
TEST_F(BindTest, RegisteringThenBindingWelcomesAndFinishes) {
    openBindScreen();
    fill({"mei@qq.com", "TY_mei", "secret12"});
    submit();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTitle(), "用户名不可以TY_或ty_开头");
    answerAlert();
    fill({"mei@qq.com", "meimei", "secret12"});
    submit();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return presented() == nullptr; }));
    EXPECT_EQ(requestsTo("account/register.json").size(), 1);
    EXPECT_EQ(requestsTo("account/ext_connect_bind.json").size(), 1);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "恭喜，您已经成功注册为蓝琪优选会员");
    answerAlert();
    m_clock->advance(0.8);
    EXPECT_EQ(m_waiter.resumed.size(), 1);
    EXPECT_TRUE(loggedIn());
}

// A status with no code leaves the code empty: the login request is still sent, but no bind
// request follows, no alert appears and the bind screen stays.
TEST_F(BindTest, AnEmptyCodeSendsNoBindingAndEndsQuietly) {
    openBindScreen("status=need_bind");
    EXPECT_TRUE(m_bind->code().isEmpty());
    LoginDriver::tap(m_bind->lanqiAccountButton());
    fill({QLatin1String(ShopLoginRoad::kDemoAccount), QLatin1String(ShopLoginRoad::kDemoPassword)});
    submit();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("account/login.json").isEmpty(); }));
    EXPECT_TRUE(waitIdle(m_bind));
    // Lets more events run so that a late bind request or alert would still be seen.
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("account/ext_connect_bind.json").isEmpty());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(m_nav->topViewController(), m_bind);
}

// A refusal scripted as result "0" shows its message, leaves the shopper logged out on the bind
// screen and never resumes the waiter.
TEST_F(BindTest, ARefusedBindingShowsTheMessageAndLeavesNoLogin) {
    openBindScreen();
    m_server.script("account/ext_connect_bind.json", ScriptedReply{200, envelopePartnerLogin(QJsonValue::Null, "0", "绑定失败")});
    LoginDriver::tap(m_bind->lanqiAccountButton());
    fill({QLatin1String(ShopLoginRoad::kDemoAccount), QLatin1String(ShopLoginRoad::kDemoPassword)});
    submit();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTitle(), "小琪提示");
    EXPECT_EQ(alertMessage(), "绑定失败");
    EXPECT_TRUE(waitIdle(m_bind));
    EXPECT_FALSE(loggedIn());
    EXPECT_EQ(m_nav->topViewController(), m_bind);
    m_clock->advance(1);
    EXPECT_TRUE(m_waiter.resumed.isEmpty());
}

}  // namespace
