// The Weibo rows of the settings screen bound and unbound through the share facade, the Sina
// engine and the Tencent authorisation, against the sandbox's Weibo partner APIs.
#include <QTimer>

#include "SettingsTestSupport.h"
#include "partners/Keychain.h"
#include "partners/PartnerFakes.h"
#include "partners/PartnerKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "sandbox/shop/WeiboShareHandlers.h"
#include "settings/LanQi_setViewController.h"
#include "ui/TableViewCell.h"
#include "views/Controls.h"
#include "views/share/LQShare.h"
#include "views/share/SinaWeiboWebLogin.h"

namespace {

// Stands in for the Tencent authorisation screen of the share folder: it keeps the pair it
// was made with.
class VerifyStandIn : public BaseViewController {
public:
    QString tokenKey;
    QString tokenSecret;
};

class WeiboBindingTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Each test gets fresh sandbox state. The same pointer goes to the handlers and stays in
        // the fixture, so a test can seed what the handlers answer with, as the user-information
        // test does with accessTokens.
        m_weibo = std::make_shared<WeiboSandboxState>();
        registerWeiboShareHandlers(m_server, m_weibo);
        Settings &settings = Settings::current();
        // These overrides point every Sina and Tencent address at the local sandbox origin. They
        // are set before any screen or client is made, so anything the tests create reads the
        // sandbox addresses.
        settings.setOverride(PartnerKeys::SinaApiBase, m_server.origin() + "/sina/2/");
        settings.setOverride(PartnerKeys::SinaAuthorizeUrl, m_server.origin() + "/sina/oauth2/authorize");
        settings.setOverride(PartnerKeys::SinaRedirectUri, m_server.origin() + "/sina/callback");
        settings.setOverride(PartnerKeys::TencentApiBase, m_server.origin() + "/tencent");
        settings.setOverride(PartnerKeys::TencentCallbackUrl, m_server.origin() + "/tencent/callback");
        // The scope installs the recording opener and a network transport for the whole test.
        // TearDown resets it before the base TearDown, undoing SetUp in reverse order.
        m_partners = std::make_unique<PartnerServicesScope>(
            PartnerServices{m_opener, std::make_shared<NetworkPartnerTransport>()});
        // Refusing the "sinaweibo" scheme makes a hand-over to the Sina app fail, so by default
        // binding goes through the web login. The single-sign-on test clears this list.
        m_opener->refusedSchemes << "sinaweibo";
        LQShare &share = LQShare::Share();
        // LQShare::Share() is one shared facade, so its login, binding flag and single-sign-on
        // flag are reset here; otherwise one test's binding would carry into the next.
        share.sinaWeiBo()->logOut();
        share.setIsBinding(false);
        share.setUsessoForshare(true);
        // Any request from the settings screen to show the Tencent authorisation screen builds a
        // VerifyStandIn instead, filled from the values it was given. m_verify is a QPointer, so
        // it turns null again once that screen is deleted.
        ScreenRegistry::registerScreen(QStringLiteral("QVerifyWebViewController"), [this](const QVariantMap &values) {
            auto *screen = new VerifyStandIn;
            screen->tokenKey = values.value(QStringLiteral("tokenKey")).toString();
            screen->tokenSecret = values.value(QStringLiteral("tokenSecret")).toString();
            m_verify = screen;
            return screen;
        });
    }
    void TearDown() override {
        // Both keychain slots are wiped, the binding ("setting") and the account login ("logIn"),
        // so neither leaks into the next test.
        for (const char *slot : {"setting", "logIn"})
            Keychain::removeItem(SinaWeiboEngine::keychainService(PartnerKeys::sinaAppKey()), QString::fromLatin1(slot));
        // A web login page left open by a test would otherwise be found by
        // SinaWeiboWebLogin::current() in the next one.
        if (SinaWeiboWebLogin *page = SinaWeiboWebLogin::current()) page->close();
        ScreenRegistry::unregisterScreen(QStringLiteral("QVerifyWebViewController"));
        m_partners.reset();
        SettingsTest::TearDown();
    }

    // Writes a fake engine login into the given slot, expiring secondsLeft seconds after the fake
    // clock's now. For example, -10 stores a login that ran out ten seconds ago, and 86400 one
    // that lasts a day.
    static void saveEngineLogin(const char *slot, qint64 secondsLeft) {
        Keychain::setItem(SinaWeiboEngine::keychainService(PartnerKeys::sinaAppKey()), QString::fromLatin1(slot),
                          {{"accessToken", "engine-token"},
                           {"userID", "5001"},
                           {"expireTime", QDateTime::fromSecsSinceEpoch(qint64(Clock::current().now()) + secondsLeft, Qt::UTC)}});
    }
    // True when the slot holds any item at all; the stored expiry is not checked.
    static bool hasEngineLogin(const char *slot) {
        return Keychain::item(SinaWeiboEngine::keychainService(PartnerKeys::sinaAppKey()), QString::fromLatin1(slot))
            .has_value();
    }
    // On a wrong screen type the expectation fails and a null pointer is returned.
    LanQi_setViewController *openSettings() {
        auto *screen = qobject_cast<LanQi_setViewController *>(open(QStringLiteral("LanQi_setViewController")));
        EXPECT_TRUE(screen);
        return screen;
    }
    // Section 1 holds the Weibo switches: row 0 is Sina and row 1 is Tencent in these tests. The
    // row is scrolled into view and events are processed first, because a cell that was never made
    // has no switch and switchAt returns null.
    LQCustomSwitch *switchOf(LanQi_setViewController *screen, int row) {
        const IndexPath at{1, row};
        screen->settingTableView()->scrollToRowAtIndexPath(at, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return screen->switchAt(at);
    }
    // A tap on the half the knob would go to.
    void flip(LanQi_setViewController *screen, int row) {
        // ASSERT_TRUE in a void helper returns only from flip, not from the calling test.
        LQCustomSwitch *control = switchOf(screen, row);
        ASSERT_TRUE(control);
        // For example, with a width of 80, a switch that is on is tapped at x = 20 (left quarter)
        // and one that is off at x = 60 (right quarter).
        const int x = control->isOn() ? control->width() / 4 : control->width() * 3 / 4;
        Finger(control).tap(QPoint(x, control->height() / 2));
        TestSupport::processEvents();
    }
    // Gives the tag of the most recently shown alert, or -1 when no alert is visible.
    static int alertTag() {
        const auto alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? -1 : alerts.last()->tag();
    }
    // Gives the analytics entries recorded after index "before", with page entries dropped, so
    // only events such as "event set_sina_bind" remain.
    static QStringList eventsSince(qsizetype before) {
        QStringList names;
        for (const QString &entry : Analytics::current().recorded().mid(before))
            if (!entry.startsWith(QLatin1String("page"))) names << entry;
        return names;
    }
    // Finds the element with the given id in the page's HTML and then the first href after it; the
    // +6 skips the six characters of "href='". The link ends at the next quote, and "&amp;" is
    // turned back into "&" so the query parts stay separate.
    static QUrl pageLink(WebView *page, const QString &id) {
        const QString html = page->html();
        const int at = html.indexOf("id='" + id + "'");
        const int start = html.indexOf("href='", at) + 6;
        return QUrl(html.mid(start, html.indexOf('\'', start) - start).replace("&amp;", "&"));
    }

    std::shared_ptr<WeiboSandboxState> m_weibo;
    std::shared_ptr<RecordingUrlOpener> m_opener = std::make_shared<RecordingUrlOpener>();
    std::unique_ptr<PartnerServicesScope> m_partners;
    QPointer<VerifyStandIn> m_verify;
};

TEST_F(WeiboBindingTest, TheSinaAppBindsBySingleSignOnAndTheNameIsRead) {
    // With no refused schemes the hand-over to the Sina app succeeds, which chooses the
    // single-sign-on path.
    m_opener->refusedSchemes.clear();
    // The Sina app answers only when the test says so, so the switch is read before the answer.
    bool handedOver = false;
    // The opener only records the hand-over and does not answer, so the test decides when the app
    // returns.
    m_opener->onOpen = [&handedOver](const QUrl &handOver) {
        if (handOver.scheme() == QLatin1String("sinaweibo")) handedOver = true;
    };
    LanQi_setViewController *screen = openSettings();
    const qsizetype before = Analytics::current().recorded().size();
    flip(screen, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&handedOver] { return handedOver; }, 15000));
    // Before the app answers the switch must still be off: the binding exists only once the token
    // comes back.
    EXPECT_FALSE(switchOf(screen, 0)->isOn());
    // This stands in for the app's return: a token "sso-token" lasting 3600 seconds for uid
    // "9001", opened from the source "com.sina.weibo".
    m_app->applicationOpenURL(
        PartnerReturns::sinaLogIn(PartnerKeys::sinaAppKey(), "sso-token", 3600, "9001").toString(),
        "com.sina.weibo");
    ASSERT_TRUE(TestSupport::waitUntil([] { return UserDefaults::standard().string("screen_name") == QStringLiteral("蓝琪小粉丝"); }, 15000));
    ASSERT_TRUE(waitIdle(screen));
    // Exactly one name lookup is made, and it asks for the uid that came back from the app.
    const auto shows = requestsTo("sina/2/users/show.json");
    ASSERT_EQ(shows.size(), 1);
    EXPECT_EQ(shows.first().fieldMap.value("uid"), "9001");
    EXPECT_TRUE(switchOf(screen, 0)->isOn());
    // The binding lives in the "setting" slot of the keychain, apart from the account login.
    const auto saved = Keychain::item(SinaWeiboEngine::keychainService(PartnerKeys::sinaAppKey()), "setting");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->value("accessToken").toString(), "sso-token");
    // A binding must not also sign the account in, so the "logIn" slot stays empty.
    EXPECT_FALSE(hasEngineLogin("logIn"));
    EXPECT_EQ(eventsSince(before), QStringList{"event set_sina_bind"});
}

TEST_F(WeiboBindingTest, WithoutTheSinaAppTheWebLogInBindsAndAFailedNameKeepsTheOldOne) {
    // Both rounds run in one fixture, so each round ends by unbinding and clearing the logged
    // requests before the next one starts.
    for (const bool nameFails : {false, true}) {
        SCOPED_TRACE(nameFails ? "name request fails" : "name request answers");
        UserDefaults::standard().setValue("screen_name", "old");
        // A 500 reply to the name lookup makes the second round check that the binding still holds
        // and the old name is kept.
        if (nameFails) m_server.script("sina/2/users/show.json", ScriptedReply{500, "{}"});
        LanQi_setViewController *screen = openSettings();
        flip(screen, 0);
        ASSERT_TRUE(TestSupport::waitUntil([] {
            return SinaWeiboWebLogin::current() && SinaWeiboWebLogin::current()->webView()->html().contains("authorize");
        }, 15000));
        WebView *page = SinaWeiboWebLogin::current()->webView();
        // Following the page's "authorize" link stands in for the user approving on the web login
        // page.
        page->clickLink(pageLink(page, "authorize"));
        // Waiting for the name request makes sure the binding has gone past the token stage in
        // both rounds.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("sina/2/users/show.json").isEmpty(); }, 15000));
        if (nameFails) {
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] { return hasEngineLogin("setting") && switchOf(screen, 0)->isOn(); }, 15000));
            // Gives a late name write 200 ms in which it could still appear, so the check below
            // catches it.
            TestSupport::processEvents(200);  // time for a name that must not be stored
        } else {
            EXPECT_TRUE(TestSupport::waitUntil(
                [] { return UserDefaults::standard().string("screen_name") == QStringLiteral("蓝琪小粉丝"); }, 15000));
        }
        EXPECT_EQ(UserDefaults::standard().string("screen_name"), nameFails ? QStringLiteral("old") : QStringLiteral("蓝琪小粉丝"));
        EXPECT_TRUE(hasEngineLogin("setting"));
        EXPECT_TRUE(switchOf(screen, 0)->isOn());
        // The opener must either have opened nothing, or have last tried the refused "sinaweibo"
        // hand-over; no other address may be opened.
        EXPECT_TRUE(m_opener->opened.isEmpty() || m_opener->opened.last().scheme() == QLatin1String("sinaweibo"));
        // Unbinding for the next round.
        flip(screen, 0);
        pressAlertButton(1);
        // Returning the tab to its root lets openSettings push a fresh settings screen in the next
        // round.
        tab(0)->popToRootViewController(false);
        settle();
        m_server.clearRequests();
    }
}

TEST_F(WeiboBindingTest, UnbindingSinaAsksFirstAndConfirmingDropsTheBindingAndTheName) {
    saveEngineLogin("setting", 86400);
    UserDefaults::standard().setValue("screen_name", "bound");
    // The flag starts false so the test can see that unbinding sets it back to true.
    LQShare::Share().setUsessoForshare(false);
    LanQi_setViewController *screen = openSettings();
    ASSERT_TRUE(switchOf(screen, 0)->isOn());

    flip(screen, 0);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTag(), LanQi_setViewController::kUnbindSinaAlertTag);
    EXPECT_EQ(alertMessage(), QStringLiteral("您是否确定解除绑定新浪微博?"));
    // Button 0 cancels: the switch and the stored binding must stay as they were.
    pressAlertButton(0);
    EXPECT_TRUE(switchOf(screen, 0)->isOn());
    EXPECT_TRUE(hasEngineLogin("setting"));

    const qsizetype before = Analytics::current().recorded().size();
    flip(screen, 0);
    // Button 1 confirms: the binding, the stored screen name and the switch state all go, and one
    // unbind event is recorded.
    pressAlertButton(1);
    EXPECT_FALSE(switchOf(screen, 0)->isOn());
    EXPECT_FALSE(hasEngineLogin("setting"));
    EXPECT_FALSE(UserDefaults::standard().contains("screen_name"));
    EXPECT_TRUE(LQShare::Share().usessoForshare());
    EXPECT_EQ(eventsSince(before), QStringList{"event set_sina_bind_no"});
}

TEST_F(WeiboBindingTest, AnExpiredBindingIsDroppedWhenTheScreenOpens) {
    // A binding that ran out ten seconds ago must be removed, together with its screen name, as
    // the screen opens.
    saveEngineLogin("setting", -10);
    UserDefaults::standard().setValue("screen_name", "stale");
    LanQi_setViewController *screen = openSettings();
    EXPECT_FALSE(switchOf(screen, 0)->isOn());
    EXPECT_FALSE(UserDefaults::standard().contains("screen_name"));
    EXPECT_FALSE(hasEngineLogin("setting"));
}

// The switch shows the binding from the first time its row is made: the rows are not made
// before the screen has read the binding.
TEST_F(WeiboBindingTest, TheSinaSwitchShowsTheBindingFromTheFirstMoment) {
    saveEngineLogin("setting", 86400);
    // The screen is made without being pushed, so its rows can be checked before the screen ever
    // appears.
    auto *screen = qobject_cast<LanQi_setViewController *>(ScreenRegistry::make(QStringLiteral("LanQi_setViewController"), {}));
    ASSERT_TRUE(screen);
    screen->view();  // loads the view: the table may make its rows at once
    // The table may or may not build rows when the view loads; if it did, they must already show
    // the binding.
    if (LQCustomSwitch *control = screen->switchAt({1, 0})) {
        EXPECT_TRUE(control->isOn());
    }
    tab(0)->pushViewController(screen, false);
    TestSupport::processEvents();
    ASSERT_TRUE(screen->switchAt({1, 0}));
    EXPECT_TRUE(screen->switchAt({1, 0})->isOn());
}

// A binding that expires while the screen is open still counts as bound: the engine reports a
// login until the screen is opened again.
TEST_F(WeiboBindingTest, ABindingThatExpiresWhileTheScreenIsOpenStaysOn) {
    saveEngineLogin("setting", 60);
    LanQi_setViewController *screen = openSettings();
    ASSERT_TRUE(switchOf(screen, 0)->isOn());
    // Moving the fake clock 120 seconds puts it past the 60-second expiry. reloadData then
    // rebuilds the rows without reopening the screen.
    m_clock->advance(120);
    screen->settingTableView()->reloadData();
    EXPECT_TRUE(switchOf(screen, 0)->isOn());
}

TEST_F(WeiboBindingTest, TheLogoutEndsTheAccountLoginAndKeepsTheBinding) {
    // Both slots are filled, so the test can show that logging out removes only the account login.
    saveEngineLogin("setting", 86400);
    saveEngineLogin("logIn", 86400);
    logIn();
    LanQi_setViewController *screen = openSettings();
    // Section 4, row 0 is the logout row in this table; it is scrolled into view so its cell
    // exists to be tapped.
    screen->settingTableView()->scrollToRowAtIndexPath({4, 0}, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    tap(screen->settingTableView()->cellForRowAtIndexPath({4, 0}));
    // Button 1 confirms the logout.
    pressAlertButton(1);
    EXPECT_FALSE(hasEngineLogin("logIn"));
    EXPECT_TRUE(hasEngineLogin("setting"));
    EXPECT_TRUE(switchOf(screen, 0)->isOn());
    // Waits for the screen's outstanding work, so nothing is still running when TearDown starts.
    ASSERT_TRUE(waitIdle(screen));
}

TEST_F(WeiboBindingTest, TencentBindingOpensTheAuthorisationWithTheRequestTokenAndShowsOnReturn) {
    LanQi_setViewController *screen = openSettings();
    const qsizetype before = Analytics::current().recorded().size();
    // Row 1 is the Tencent switch; turning it on asks for a request token and then opens the
    // authorisation.
    flip(screen, 1);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_verify != nullptr; }));
    settle();
    // Presented over the whole window (from the tab bar controller), not pushed on the tab.
    EXPECT_TRUE(m_verify->presentingViewController());
    EXPECT_TRUE(m_verify->isVisible());
    // The settings screen stays on top of the tab, because the authorisation is presented rather
    // than pushed.
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(requestsTo("tencent/cgi-bin/request_token").size(), 1);
    const UserDefaults &defaults = UserDefaults::standard();
    EXPECT_FALSE(m_verify->tokenKey.isEmpty());
    // The request-token pair is stored in the defaults and handed to the authorisation screen, so
    // the two must match.
    EXPECT_EQ(m_verify->tokenKey, defaults.string("QQ_tokenkey"));
    EXPECT_EQ(m_verify->tokenSecret, defaults.string("QQ_AppTokenSecret"));
    EXPECT_FALSE(switchOf(screen, 1)->isOn());
    EXPECT_EQ(eventsSince(before), QStringList{"event set_qq_bind"});
    // No user-information call is made before the account is bound.
    EXPECT_TRUE(requestsTo("tencent/api/user/info").isEmpty());

    // The authorisation stores the account itself and closes; the next appearance shows it.
    UserDefaults::standard().setValue("QQ_istokenkey", "at1");
    UserDefaults::standard().setValue("QQ_isAppTokenSecret", "as1");
    m_verify->dismissModal(false);
    settle();
    // Pushing and popping another screen makes the settings screen appear again, and that
    // appearance rereads the keys.
    tab(0)->pushViewController(new BaseViewController, false);
    settle();
    tab(0)->popViewController(false);
    settle();
    EXPECT_TRUE(switchOf(screen, 1)->isOn());
}

TEST_F(WeiboBindingTest, AFailedRequestTokenStillOpensTheAuthorisationWithNoPair) {
    UserDefaults::standard().setValue("QQ_tokenkey", "old");
    // A 500 reply to the request token must still open the authorisation, and the stale "old" key
    // must be removed rather than passed on.
    m_server.script("tencent/cgi-bin/request_token", ScriptedReply{500, ""});
    LanQi_setViewController *screen = openSettings();
    flip(screen, 1);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_verify != nullptr; }));
    EXPECT_TRUE(m_verify->tokenKey.isEmpty());
    EXPECT_FALSE(UserDefaults::standard().contains("QQ_tokenkey"));
    EXPECT_FALSE(UserDefaults::standard().contains("QQ_AppTokenSecret"));
}

TEST_F(WeiboBindingTest, UnbindingTencentAsksFirstAndConfirmingRemovesTheKeys) {
    UserDefaults &defaults = UserDefaults::standard();
    // Stored keys count as bound even when empty.
    defaults.setValue("QQ_istokenkey", "");
    defaults.setValue("QQ_isAppTokenSecret", "");
    defaults.setValue("Tencent_name", "lanqi_fan");
    LanQi_setViewController *screen = openSettings();
    ASSERT_TRUE(switchOf(screen, 1)->isOn());
    flip(screen, 1);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTag(), LanQi_setViewController::kUnbindTencentAlertTag);
    EXPECT_EQ(alertMessage(), QStringLiteral("您是否确定解除绑定腾讯微博"));
    pressAlertButton(0);
    EXPECT_TRUE(switchOf(screen, 1)->isOn());
    EXPECT_TRUE(defaults.contains("Tencent_name"));

    const qsizetype before = Analytics::current().recorded().size();
    flip(screen, 1);
    pressAlertButton(1);
    EXPECT_FALSE(switchOf(screen, 1)->isOn());
    for (const char *key : {"QQ_istokenkey", "QQ_isAppTokenSecret", "Tencent_name"})
        EXPECT_FALSE(defaults.contains(QString::fromLatin1(key))) << key;
    EXPECT_EQ(eventsSince(before), QStringList{"event set_qq_bind_no"});
    EXPECT_TRUE(m_verify.isNull());
}

TEST_F(WeiboBindingTest, TheUserInformationCallIsSignedAndSaveDefaultKeyKeepsTheSecretOut) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue("QQ_istokenkey", "at1");
    defaults.setValue("QQ_isAppTokenSecret", "as1");
    {
        // The mutex guards the sandbox state that the handlers read, so it is held while seeding
        // it.
        std::lock_guard lock(m_weibo->mutex);
        // Registering the pair at1/as1 makes the sandbox accept calls signed with it, so any
        // signature mismatch shows up as a failure count.
        m_weibo->accessTokens.insert("at1", "as1");
    }
    LanQi_setViewController *screen = openSettings();
    EXPECT_TRUE(LanQi_setViewController::isQQSessionValid());
    // saveDefaultKey starts the user-information connection. qqConnection() is non-null while that
    // connection runs and null once it has ended.
    screen->saveDefaultKey();
    ASSERT_TRUE(screen->qqConnection());
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->qqConnection() == nullptr; }, 15000));
    EXPECT_EQ(requestsTo("tencent/api/user/info").size(), 1);
    // The consumer key is stored under QQ_AppKey, while no secret is ever written to the defaults.
    EXPECT_EQ(defaults.string("QQ_AppKey"), PartnerKeys::tencentConsumerKey());
    EXPECT_FALSE(defaults.contains("QQ_AppSecret"));
    std::lock_guard lock(m_weibo->mutex);
    EXPECT_EQ(m_weibo->signatureFailures, 0);
}

}  // namespace
