#include <gtest/gtest.h>

#include "ShareTestSupport.h"
#include "partners/Keychain.h"
#include "share/SinaShareViewController.h"
#include "views/share/SinaWeiboWebLogin.h"

namespace {

class SinaShareTest : public ShareTest {
protected:
    void SetUp() override {
        ShareTest::SetUp();
        LQShare::Share().sinaWeiBo()->logOut();
        LQShare::Share().setIsBinding(false);
        LQShare::Share().openSinaAuthAndShare(false);
    }
    void TearDown() override {
        // The engine keeps its login in this keychain item, keyed by the app key; the web login
        // test reads it back.
        Keychain::removeItem(SinaWeiboEngine::keychainService(PartnerKeys::sinaAppKey()), QStringLiteral("setting"));
        // current() gives the login page that is open, if any. It is closed here so it cannot
        // carry into the next test.
        if (SinaWeiboWebLogin *page = SinaWeiboWebLogin::current()) page->close();
        ShareTest::TearDown();
    }
    // The picture address is on the sandbox, so the preview can load before publishing.
    SinaShareViewController *openProductShare(const QString &source = QStringLiteral("deal")) {
        return pushCompose<SinaShareViewController>(
            "SinaShareViewController", {{"mdes", QStringLiteral("仅售99元，好物推荐")},
                                        {"m_pageSource", source},
                                        {"shareImgUrl", m_server.origin() + "/img/deal_hd1001_300x300.png"}});
    }
};

TEST_F(SinaShareTest, ASavedLoginPostsAtOnceWithTheEditedTextAndThePicture) {
    savedEngineLogin();
    auto *screen = openProductShare();
    // Publishing waits for the preview download so the picture goes with the post.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->previewImage().isNull(); }));
    tap(screen->mTextView());
    screen->mTextView()->moveCursor(QTextCursor::End);
    screen->mTextView()->insertText(QStringLiteral("！"));
    publish(screen);
    ASSERT_TRUE(waitForAlert(QStringLiteral("分享成功")));
    ASSERT_EQ(posts().size(), 1);
    // With a picture the post goes to upload.json instead of update.json.
    EXPECT_EQ(posts().first().path, QStringLiteral("sina/2/statuses/upload.json"));
    EXPECT_EQ(posts().first().text, QStringLiteral("仅售99元，好物推荐！"));
    EXPECT_FALSE(posts().first().picture.isEmpty());
    // With a saved login nothing is handed to another app or browser.
    EXPECT_TRUE(m_opener->opened.isEmpty());
    // After a successful post the screen is popped.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return top() != screen; }));
}

TEST_F(SinaShareTest, AFakeSinaAppCompletesASingleSignOnPost) {
    // Clearing the refused schemes lets the "sinaweibo" hand-over open.
    m_opener->refusedSchemes.clear();
    m_opener->onOpen = [this](const QUrl &handOver) {
        if (handOver.scheme() != QLatin1String("sinaweibo")) return;
        // The return is sent on a later event turn, so the hand-over has finished before the login
        // comes back through applicationOpenURL.
        QTimer::singleShot(0, [this] {
            m_app->applicationOpenURL(
                PartnerReturns::sinaLogIn(PartnerKeys::sinaAppKey(), "sso-token", 3600, "9001").toString(), "com.sina.weibo");
        });
    };
    auto *screen = pushCompose<SinaShareViewController>("SinaShareViewController",
                                                        {{"mdes", QStringLiteral("魔盒好礼")}, {"m_pageSource", "magic"}});
    publish(screen);
    ASSERT_TRUE(waitForAlert(QStringLiteral("已经成功分享到新浪微博")));
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(posts().first().text, QStringLiteral("魔盒好礼"));
    // "magic" posts the default share picture.
    EXPECT_EQ(posts().first().path, QStringLiteral("sina/2/statuses/upload.json"));
    EXPECT_FALSE(posts().first().picture.isEmpty());
    // After a single sign-on post the screen stays on top, unlike the saved-login case.
    EXPECT_EQ(top(), screen);
}

TEST_F(SinaShareTest, WithoutTheAppTheWebLoginLeadsToTheNameAndThePost) {
    // A stale name that the profile call must replace.
    UserDefaults::standard().setValue("screen_name", "old");
    auto *screen = openProductShare("mall");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->previewImage().isNull(); }));
    publish(screen);
    ASSERT_TRUE(TestSupport::waitUntil([] {
        return SinaWeiboWebLogin::current() && SinaWeiboWebLogin::current()->webView()->html().contains("authorize");
    }, 15000));
    EXPECT_TRUE(m_opener->opened.isEmpty() ||
                m_opener->opened.last().scheme() == QLatin1String("sinaweibo"));  // never a browser
    WebView *page = SinaWeiboWebLogin::current()->webView();
    const QString html = page->html();
    // Takes the first href='…' value: the 6 skips the text "href='", and "&amp;" is unescaped
    // before the link is followed.
    const int start = html.indexOf("href='") + 6;
    page->clickLink(QUrl(html.mid(start, html.indexOf('\'', start) - start).replace("&amp;", "&")));
    ASSERT_TRUE(waitForAlert(QStringLiteral("分享成功")));
    // One profile lookup after the login fills in screen_name.
    EXPECT_EQ(requestsTo("sina/2/users/show.json").size(), 1);
    EXPECT_EQ(UserDefaults::standard().string("screen_name"), QStringLiteral("蓝琪小粉丝"));
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(posts().first().text, QStringLiteral("仅售99元，好物推荐"));
    EXPECT_EQ(SinaWeiboWebLogin::current(), nullptr);
    // The loading indicator's count returns to zero once the post ends.
    EXPECT_EQ(screen->g_loadingViewRetainCount(), 0);
    // The login is kept in the keychain alone.
    const auto saved = Keychain::item(SinaWeiboEngine::keychainService(PartnerKeys::sinaAppKey()), "setting");
    ASSERT_TRUE(saved.has_value());
    const QString token = saved->value("accessToken").toString();
    EXPECT_FALSE(token.isEmpty());
    // No file on disk holds the token.
    EXPECT_EQ(filesHolding(token), QStringList());
}

TEST_F(SinaShareTest, AFailedEnginePostShowsFailureAndTheScreenStays) {
    savedEngineLogin();
    ScriptedReply refused;
    refused.status = 400;
    refused.body = R"({"error":"repeat content","error_code":20019})";
    // Without a picture the post goes to update.json, which answers 400 here.
    m_server.script("sina/2/statuses/update.json", refused);
    auto *screen = pushCompose<SinaShareViewController>("SinaShareViewController", {{"mdes", "text"}, {"m_pageSource", "deal"}});
    publish(screen);
    ASSERT_TRUE(waitForAlert(QStringLiteral("分享失败")));
    EXPECT_EQ(top(), screen);
    // After the failure the screen is no longer requesting, so it can publish again.
    EXPECT_FALSE(screen->isRequesting());
}

TEST_F(SinaShareTest, ClosingTheWebLoginLeavesTheScreenReady) {
    auto *screen = pushCompose<SinaShareViewController>("SinaShareViewController", {{"mdes", "text"}, {"m_pageSource", "deal"}});
    publish(screen);
    ASSERT_TRUE(TestSupport::waitUntil([] { return SinaWeiboWebLogin::current() != nullptr; }));
    tap(SinaWeiboWebLogin::current()->closeButton());
    ASSERT_TRUE(TestSupport::waitUntil([] { return SinaWeiboWebLogin::current() == nullptr; }));
    TestSupport::processEvents(100);  // time for a post that must not come
    EXPECT_EQ(SinaWeiboWebLogin::current(), nullptr);
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_FALSE(screen->isRequesting());
    EXPECT_FALSE(anyAlert());
}

}  // namespace
