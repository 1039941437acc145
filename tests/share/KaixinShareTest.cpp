// The Kaixin compose screen on the sandbox's Kaixin API, driven through the window.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "OAuthTestSupport.h"
#include "ShareTestSupport.h"
#include "WebPageDriver.h"
#include "platform/UserDefaults.h"
#include "share/KaixinShareViewController.h"

namespace {

// Points the kaixin API base at the sandbox and clears the current OAuthEngine both before and
// after each test. This way an engine authorised in one test cannot carry into the next.
class KaixinShareTest : public ShareTest {
protected:
    void SetUp() override {
        ShareTest::SetUp();
        Settings::current().setOverride(PartnerKeys::KaixinApiBase, m_server.origin() + "/kaixin/");
        OAuthEngine::setCurrentOAuthEngine(nullptr);
    }
    void TearDown() override {
        OAuthEngine::setCurrentOAuthEngine(nullptr);
        // Undoes the registration of the compose screen under its name before the base teardown
        // runs.
        ScreenRegistry::unregisterScreen(QStringLiteral("KaixinShareViewController"));
        ShareTest::TearDown();
    }

    // A token text the sandbox accepts, taken through the whole exchange.
    QString grantedTokenText() {
        // Runs the request-token step, fetches the authorization page as plain HTTP, reads the
        // six-digit verifier from its HTML, and runs the access-token step. The recorder's cache
        // then holds the token text. An empty string comes back if there was no page or no
        // verifier.
        KaixinRecorder recorder;
        OAuthEngine engine(&recorder, QString());
        engine.setConsumerKey(PartnerKeys::kaixinConsumerKey());
        engine.setConsumerSecret(PartnerKeys::kaixinConsumerSecret());
        engine.requestRequestToken();
        const auto page = engine.authorizeURLRequest();
        if (!page) return {};
        PartnerHttpRequest request;
        request.url = *page;
        const QString html = QString::fromUtf8(PartnerServices::httpTransport()->sendSync(request).body);
        const auto match = QRegularExpression(R"(oauth_verifier=(\d{6}))").match(html);
        if (!match.hasMatch()) return {};
        engine.setPin(match.captured(1));
        engine.requestAccessToken();
        return recorder.cache;
    }
    // Pushes the compose screen with the text under mdes, the picture address under jpegUrl and a
    // page source value.
    KaixinShareViewController *openKaixin(const QString &text, const QString &pictureUrl = QString()) {
        return pushCompose<KaixinShareViewController>(
            "KaixinShareViewController", {{"mdes", text}, {"jpegUrl", pictureUrl}, {"m_pageSource", "magic"}});
    }
    // Waits up to 15 seconds for any visible alert whose message equals the given text.
    static bool waitForAnyAlert(const QString &message) {
        return TestSupport::waitUntil([message] {
            for (AlertView *alert : AlertView::visibleAlerts())
                if (alert->message() == message) return true;
            return false;
        }, 15000);
    }
    // Done when the page has been destroyed, which the QPointer shows as null, or when it is
    // hidden.
    static bool pageGone(const QPointer<OAuthController> &page) {
        return TestSupport::waitForPage([&page] { return page.isNull() || !page->isVisible(); });
    }
    // Presses the page's navigation-bar back button; the ASSERT ends the helper and fails the test
    // if the button is missing.
    static void tapBack(OAuthController *page) {
        auto *back = page->navigationBar()->findChild<QWidget *>("backButton");
        ASSERT_TRUE(back);
        tap(back);
    }
};

TEST_F(KaixinShareTest, ACachedTokenPostsAtOnceWithThePictureAddressOnlyWhenGiven) {
    const QString token = grantedTokenText();
    ASSERT_TRUE(token.contains("oauth_token="));
    struct Case {
        const char *name;
        QString pictureUrl;
    } cases[] = {{"text only", QString()}, {"with a picture", QStringLiteral("http://127.0.0.1/img/p.jpg")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the same stored token, so neither row depends on the other.
        UserDefaults::standard().setValue("Kaixin_accessToken", token);
        m_server.clearRequests();
        auto *screen = openKaixin(QStringLiteral("开心分享"), c.pictureUrl);
        ASSERT_TRUE(screen);
        // Opening the screen writes its initial text to the mlength default.
        EXPECT_EQ(UserDefaults::standard().string("mlength"), QStringLiteral("开心分享"));
        tap(screen->mTextView());
        screen->mTextView()->moveCursor(QTextCursor::End);
        screen->mTextView()->insertText(QStringLiteral("！"));
        publish(screen);
        // With a cached token, no authorization page is offered before posting.
        EXPECT_FALSE(screen->authorizationPage());
        ASSERT_TRUE(waitForAlert(QStringLiteral("分享成功")));
        const QList<SandboxRequest> sent = requestsTo("kaixin/records/add.json");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().field("content"), QStringLiteral("开心分享！"));
        // picurl is sent only when a picture address was given; an empty address adds no field.
        EXPECT_EQ(sent.first().hasField("picurl"), !c.pictureUrl.isEmpty());
        if (!c.pictureUrl.isEmpty()) {
            EXPECT_EQ(sent.first().field("picurl"), c.pictureUrl);
        }
        // The creation text, not the edited one.
        EXPECT_EQ(UserDefaults::standard().string("mlength"), QStringLiteral("开心分享"));
        // After success the screen leaves the top of the navigation stack.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return top() != screen; }));
        // The screen's engine becomes the current OAuthEngine.
        EXPECT_EQ(OAuthEngine::currentOAuthEngine(), screen ? screen->engine() : nullptr);
        dismissAlerts();
    }
}

TEST_F(KaixinShareTest, WithoutATokenTheConsentStoresTokenAndNameAndTheNextPressPosts) {
    auto *screen = openKaixin(QStringLiteral("第一次分享"));
    publish(screen);
    QPointer<OAuthController> page = screen->authorizationPage();
    ASSERT_TRUE(page);
    // Publishing stays enabled while the authorization page is up.
    EXPECT_TRUE(screen->publishButton()->isEnabled());
    ASSERT_TRUE(WebPageDriver::showsElement(page->webView(), "allow"));
    // Another press while the page is up offers no second one.
    screen->share2Weibo();
    EXPECT_EQ(screen->authorizationPage(), page.data());
    WebPageDriver::tapElement(page->webView(), "allow");
    // Waits until the consent has been stored. The token text must then include its secret.
    ASSERT_TRUE(TestSupport::waitForPage([] { return !UserDefaults::standard().string("Kaixin_name").isEmpty(); }));
    EXPECT_EQ(UserDefaults::standard().string("Kaixin_name"), QStringLiteral("蓝琪小美"));
    EXPECT_TRUE(UserDefaults::standard().string("Kaixin_accessToken").contains("oauth_token_secret="));
    ASSERT_TRUE(pageGone(page));
    // Consenting stores the token but posts nothing; the post is made only on the next press.
    EXPECT_TRUE(requestsTo("kaixin/records/add.json").isEmpty());

    publish(screen);
    ASSERT_TRUE(waitForAlert(QStringLiteral("分享成功")));
    ASSERT_EQ(requestsTo("kaixin/records/add.json").size(), 1);
    EXPECT_EQ(requestsTo("kaixin/records/add.json").first().field("content"), QStringLiteral("第一次分享"));
}

TEST_F(KaixinShareTest, LeavingThePageWithBackPostsNothingAndTheNextPressOffersItAgain) {
    auto *screen = openKaixin(QStringLiteral("返回试试"));
    publish(screen);
    QPointer<OAuthController> page = screen->authorizationPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WebPageDriver::showsElement(page->webView(), "allow"));
    tapBack(page);
    ASSERT_TRUE(pageGone(page));
    EXPECT_TRUE(screen->publishButton()->isEnabled());
    EXPECT_FALSE(screen->isRequesting());
    EXPECT_TRUE(requestsTo("kaixin/records/add.json").isEmpty());
    // Waits for the screen to drop the closed page. After that, a new press offers a fresh page.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->authorizationPage() == nullptr; }));
    publish(screen);
    ASSERT_TRUE(screen->authorizationPage());
    // Nothing left loading when the test ends.
    EXPECT_TRUE(WebPageDriver::showsElement(screen->authorizationPage()->webView(), "allow"));
}

TEST_F(KaixinShareTest, ARefusalOnThePageOnlyEnablesPublishingAgain) {
    auto *screen = openKaixin(QStringLiteral("不授权"));
    publish(screen);
    QPointer<OAuthController> page = screen->authorizationPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WebPageDriver::showsElement(page->webView(), "deny"));
    WebPageDriver::tapElement(page->webView(), "deny");
    ASSERT_TRUE(pageGone(page));
    EXPECT_TRUE(screen->publishButton()->isEnabled());
    EXPECT_FALSE(screen->isRequesting());
    // A refusal stores no token at all.
    EXPECT_FALSE(UserDefaults::standard().contains("Kaixin_accessToken"));
    EXPECT_TRUE(requestsTo("kaixin/records/add.json").isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->authorizationPage() == nullptr; }));
    publish(screen);
    ASSERT_TRUE(screen->authorizationPage());
    // Nothing left loading when the test ends.
    EXPECT_TRUE(WebPageDriver::showsElement(screen->authorizationPage()->webView(), "allow"));
}

TEST_F(KaixinShareTest, FailuresShowTheFixedAlertAndAFailedProfileSignsOut) {
    UserDefaults::standard().setValue("Kaixin_accessToken", grantedTokenText());
    auto *screen = openKaixin(QStringLiteral("太快了"));
    // A 500 from the post shows the fixed alert text, whatever error the body carries.
    m_server.script("kaixin/records/add.json", ScriptedReply{500, R"({"error":"500:busy"})"});
    publish(screen);
    ASSERT_TRUE(waitForAnyAlert(QStringLiteral("微博发表不要太快哦，请稍后再发吧!")));
    EXPECT_TRUE(screen->publishButton()->isEnabled());
    // The screen stays on top, so the text can be sent again.
    EXPECT_EQ(top(), screen);
    dismissAlerts();

    UserDefaults::standard().setValue("Kaixin_name", QStringLiteral("旧名字"));
    m_server.script("kaixin/users/me.json", ScriptedReply{401, R"({"error":"401:token expired"})"});
    // loadTimeline(true) asks for the profile. Its 401 shows the same fixed alert, empties the
    // stored token and leaves the engine unauthorised.
    EXPECT_TRUE(screen->loadTimeline(true));
    ASSERT_TRUE(waitForAnyAlert(QStringLiteral("微博发表不要太快哦，请稍后再发吧!")));
    EXPECT_EQ(UserDefaults::standard().string("Kaixin_accessToken"), QString());
    EXPECT_FALSE(screen->engine()->isAuthorized());
    dismissAlerts();
    // So the next press offers the page.
    publish(screen);
    ASSERT_TRUE(screen->authorizationPage());
    // Nothing left loading when the test ends.
    EXPECT_TRUE(WebPageDriver::showsElement(screen->authorizationPage()->webView(), "allow"));
}

TEST(KaixinShareRules, TheScopeKeepsItsOddBlanks) {
    const QString scope = KaixinShareViewController::Scope;
    // Split on single spaces, the scope holds 30 names. The checks below pin its runs of blanks
    // exactly: twelve spaces between user_blood and friends_blood, a double space before
    // create_talk, and one trailing space but not two.
    EXPECT_EQ(scope.split(' ', Qt::SkipEmptyParts).size(), 30);
    EXPECT_TRUE(scope.contains(QStringLiteral("user_blood") + QString(12, ' ') + QStringLiteral("friends_blood")));
    EXPECT_TRUE(scope.contains(QStringLiteral("create_rgroup  create_talk")));
    EXPECT_TRUE(scope.endsWith(QStringLiteral("friends_repaste ")));
    EXPECT_FALSE(scope.endsWith(QStringLiteral("  ")));
}

}  // namespace
