// The binding checks and one-call sends of the key manager, and the Sina screen's OAuth 1.0
// binding callbacks.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "ShareTestSupport.h"
#include "foundation/YKUserDataInfo.h"
#include "partners/Keychain.h"
#include "platform/UserDefaults.h"
#include "share/QVerifyWebViewController.h"
#include "share/SinaShareViewController.h"
#include "share/TencentShareViewController.h"
#include "share/WeiBoCustomKeyManager.h"

namespace {

// Counts every live widget that casts to Screen, shown or hidden, so a count of zero means no such
// screen object exists any more, not merely that none is visible.
template <typename Screen>
int liveScreens() {
    int n = 0;
    for (QWidget *widget : QApplication::allWidgets()) n += qobject_cast<Screen *>(widget) != nullptr;
    return n;
}

// Builds the compact JSON body the sandbox server sends back for the bind request: result "1",
// empty error and message, and the case's status under data, so bindAnswer("failed") yields an
// object whose data.status is "failed".
QByteArray bindAnswer(const QString &status) {
    return QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""},
                                     {"data", QJsonObject{{"status", status}}}})
        .toJson(QJsonDocument::Compact);
}

class BindingTest : public ShareTest {
protected:
    // The keychain item "setting" under the Sina engine's service is removed before the base
    // teardown, so an engine login saved by one test does not carry into the next.
    void TearDown() override {
        Keychain::removeItem(SinaWeiboEngine::keychainService(PartnerKeys::sinaAppKey()), QStringLiteral("setting"));
        ShareTest::TearDown();
    }
    // A missing user record counts as logged out; otherwise muserstatus alone decides.
    bool loggedIn() const {
        YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo();
        return record && record->muserstatus();
    }
};

// The checks are probed in order, so each step shows which key was still missing: Sina needs
// SinaAuthData, Sina_uid and Sina_name together, and the check stays false with only the first
// two. Tencent needs both QQ_istokenkey and QQ_isAppTokenSecret.
TEST_F(BindingTest, TheChecksNeedEveryKeyAndTheSavesOnlyAnswer) {
    const WeiBoCustomKeyManager manager = WeiBoCustomKeyManager::defaultManager();
    UserDefaults &defaults = UserDefaults::standard();
    EXPECT_FALSE(manager.checkSinaBingding());
    defaults.setValue("SinaAuthData", "oauth_token=a&oauth_token_secret=b");
    defaults.setValue("Sina_uid", "7");
    EXPECT_FALSE(manager.checkSinaBingding());
    defaults.setValue("Sina_name", "lanqi");
    EXPECT_TRUE(manager.checkSinaBingding());
    EXPECT_FALSE(manager.checkTencentBingding());
    defaults.setValue("QQ_istokenkey", "k");
    defaults.setValue("QQ_isAppTokenSecret", "s");
    EXPECT_TRUE(manager.checkTencentBingding());

    // A save returns true only when both key and secret are non-empty; an empty key or an empty
    // secret each gives false.
    EXPECT_TRUE(manager.saveSinaAppAccessTokenKey("k", "s"));
    EXPECT_FALSE(manager.saveSinaAppAccessTokenKey(QString(), "s"));
    EXPECT_FALSE(manager.saveTencentAppAccessTokenKey("k", QString()));
    EXPECT_TRUE(manager.removeSinaAppAccessTokenKeyAndSecrit());
    EXPECT_TRUE(manager.removeTencentAppAccessTokenKeyAndSecrit());
    // Saving and removing store nothing.
    EXPECT_TRUE(manager.checkSinaBingding());
    EXPECT_TRUE(manager.checkTencentBingding());
}

TEST_F(BindingTest, OneCallSendsPostTheGivenTextAndTheirScreensGoOnceDone) {
    // The access-token map is changed only under its mutex. The pair "bound-key"/"bound-secret"
    // matches the QQ defaults set just below, and "engine-token" belongs to the saved engine
    // login.
    savedEngineLogin();
    {
        std::lock_guard lock(m_weibo->mutex);
        m_weibo->accessTokens.insert("engine-token", "sina");
        m_weibo->accessTokens.insert("bound-key", "bound-secret");
    }
    UserDefaults::standard().setValue("QQ_istokenkey", "bound-key");
    UserDefaults::standard().setValue("QQ_isAppTokenSecret", "bound-secret");
    const WeiBoCustomKeyManager manager = WeiBoCustomKeyManager::defaultManager();

    // The send returns true at once and posts later, so the test waits up to 15 seconds for
    // exactly one post, then checks its text and that the Sina screen it opened is gone.
    EXPECT_TRUE(manager.sendSinaWeibo(QString(), QStringLiteral("后台新浪")));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return posts().size() == 1; }, 15000));
    EXPECT_EQ(posts().last().text, QStringLiteral("后台新浪"));
    EXPECT_TRUE(TestSupport::waitUntil([] { return liveScreens<SinaShareViewController>() == 0; }));

    // The same sandbox collects both posts, so the count reaches two and last() is now the Tencent
    // text.
    EXPECT_TRUE(manager.sendTencentWeibo(QString(), QStringLiteral("后台腾讯")));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return posts().size() == 2; }, 15000));
    EXPECT_EQ(posts().last().text, QStringLiteral("后台腾讯"));
    EXPECT_TRUE(TestSupport::waitUntil([] { return liveScreens<TencentShareViewController>() == 0; }));
}

TEST_F(BindingTest, AnUnboundOneCallSendPostsNothingAndLeavesNoScreen) {
    const WeiBoCustomKeyManager manager = WeiBoCustomKeyManager::defaultManager();
    // With nothing bound the call still returns true; the test then requires that neither a
    // Tencent screen nor a verify web screen is left, and after 20 more event rounds that no post
    // was made.
    EXPECT_TRUE(manager.sendTencentWeibo(QString(), QStringLiteral("没有绑定")));
    EXPECT_TRUE(TestSupport::waitUntil([] {
        return liveScreens<TencentShareViewController>() == 0 && liveScreens<QVerifyWebViewController>() == 0;
    }));
    TestSupport::processEvents(20);
    EXPECT_TRUE(posts().isEmpty());
}

TEST_F(BindingTest, TheSinaScreenKeepsTheOAuthDataUnderItsKeys) {
    UserDefaults::standard().setValue("mlength", "old");
    // Making the screen stores the text as mdes and also overwrites the "mlength" default,
    // replacing the "old" value set just before.
    std::unique_ptr<SinaShareViewController> made(SinaShareViewController::initWithNibName("WeiboShareViewController", "原文"));
    EXPECT_EQ(made->mdes(), "原文");
    EXPECT_EQ(UserDefaults::standard().string("mlength"), "原文");

    SinaShareViewController screen;
    // Storing writes the OAuth string to SinaAuthData and the uid to Sina_uid; the lookup ignores
    // its username, so "other" still gets the data, and removing clears both keys.
    screen.storeCachedOAuthDataBySina("oauth_token=a&oauth_token_secret=b", "u1");
    UserDefaults &defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.string("SinaAuthData"), "oauth_token=a&oauth_token_secret=b");
    EXPECT_EQ(defaults.string("Sina_uid"), "u1");
    EXPECT_EQ(screen.cachedOAuthDataForUsernameBySina("other"), "oauth_token=a&oauth_token_secret=b");
    screen.removeCachedOAuthDataForUsernameBySina("u1");
    EXPECT_FALSE(defaults.contains("SinaAuthData"));
    EXPECT_FALSE(defaults.contains("Sina_uid"));
}

TEST_F(BindingTest, TheAuthorisationBindsThroughAGivenRequestAndItsAnswerIsShown) {
    auto *screen = pushCompose<SinaShareViewController>("SinaShareViewController", {{"mdes", "绑定"}, {"m_pageSource", "magic"}});
    UserDefaults &defaults = UserDefaults::standard();
    // The token, secret and verifier must all come back as fields of the bind request.
    defaults.setValue("oauth_token", "tok");
    defaults.setValue("oauth_token_secret", "sec");
    defaults.setValue("oauth_verifier", "123456");
    // Without a bind request nothing is sent.
    screen->OAuthControllerAuthenticatedWithUsername("u1");
    TestSupport::processEvents(20);
    EXPECT_TRUE(requestsTo("account/ext_connect_v2.json").isEmpty());

    // Each case scripts the status the server answers with; alert is the message that must appear,
    // and loggedIn is the login state expected afterwards.
    struct Case {
        const char *status;
        const char *alert;  // none when null
        bool loggedIn;
    } cases[] = {
        {"need_bind", nullptr, false},
        {"binded_other_user", "此微博账号已与其他蓝琪账号绑定，请尝试用其他微博账号。", false},
        {"failed", "绑定失败!", false},
        {"success", nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // Requests are cleared and the reply scripted before the callback, so the first matching
        // request is this round's, and each round sets its own bind action rather than relying on
        // the previous one.
        m_server.clearRequests();
        screen->setSinabindAction(new LanqiSinaAction(nullptr));
        m_server.script("account/ext_connect_v2.json", ScriptedReply{200, bindAnswer(QString::fromLatin1(c.status))});
        screen->OAuthControllerAuthenticatedWithUsername("u1");
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("account/ext_connect_v2.json").isEmpty(); }));
        const SandboxRequest sent = requestsTo("account/ext_connect_v2.json").first();
        EXPECT_EQ(sent.field("oauth_token"), "tok");
        EXPECT_EQ(sent.field("oauth_token_secret"), "sec");
        EXPECT_EQ(sent.field("oauth_verifier"), "123456");
        // Besides the three defaults, the request names the site as "sina_weibo".
        EXPECT_EQ(sent.field("site_name"), "sina_weibo");
        // With an alert the test waits for it; without one it waits for the login state, then
        // gives 20 more event rounds so a late alert would still be caught. Alerts are dismissed
        // before the next case.
        if (c.alert)
            EXPECT_TRUE(waitForAlert(QString::fromUtf8(c.alert)));
        else
            EXPECT_TRUE(TestSupport::waitUntil([&] { return loggedIn() == c.loggedIn; }));
        if (!c.alert) {
            TestSupport::processEvents(20);
            EXPECT_FALSE(anyAlert());
        }
        EXPECT_EQ(loggedIn(), c.loggedIn);
        dismissAlerts();
    }
}

}  // namespace
