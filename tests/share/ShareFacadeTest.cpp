/*
 * These tests cover the LQShare singleton's Sina Weibo flow: restoring a stored log-in from user
 * defaults, handling the Weibo app's return through the application's URL entry, and posting the
 * prepared text and picture to the sandbox. Each test drives the facade, then checks the sandbox's
 * recorded requests and posts, the visible alerts, or the SSO client's state. The singleton
 * persists across tests, so SetUp resets its flags, content, parent, target and log-in first.
 */
#include <gtest/gtest.h>

#include "ShareTestSupport.h"
#include "shell/Lifecycle.h"

namespace {

class ShareFacadeTest : public ShareTest {
protected:
    // LQShare::Share() is one shared instance, so without this reset a binding flag, target or
    // log-in from an earlier test would change what the next one sees.
    void SetUp() override {
        ShareTest::SetUp();
        LQShare &share = LQShare::Share();
        share.setIsBinding(false);
        share.openSinaAuthAndShare(false);
        share.setShareImage({});
        share.setShareDetail({});
        share.setParentVc(nullptr);
        share.setTarget(nullptr, {});
        share.sinaWeiBo()->logOut();
    }
    // The Sina Weibo app answers through the URL entry.
    void appReturnsLogIn(const QString &token = QStringLiteral("sso-token")) {
        // The simulated return carries the app key, the token, a 3600-second lifetime and user ID
        // "9001", and names the Weibo app as its source.
        m_app->applicationOpenURL(PartnerReturns::sinaLogIn(PartnerKeys::sinaAppKey(), token, 3600, "9001").toString(),
                                  QStringLiteral("com.sina.weibo"));
    }
};

// A screen that binds through the facade.
class BindingScreen : public QObject, public LQShareSinaBindingReceiver {
public:
    // Only successful log-ins are counted; a test waits for exactly one.
    void sinaWeiboDidLogIn(SinaWeiboSsoClient *) override { ++logIns; }
    void sinaWeiboLogInDidFail(SinaWeiboSsoClient *) override {}
    void sinaWeiboDidLogOut(SinaWeiboSsoClient *) override {}
    int logIns = 0;
};

TEST_F(ShareFacadeTest, RegShareRestoresTheStoredLoginOnlyWhenAllThreeEntriesArePresent) {
    // The expiry is an hour after Clock's current time, so the only thing that can make the
    // restored login invalid is a missing entry.
    const QDateTime expiry = QDateTime::fromSecsSinceEpoch(qint64(Clock::current().now()) + 3600, Qt::UTC);
    const QVariantMap whole{{"AccessTokenKey", "stored-token"}, {"ExpirationDateKey", expiry}, {"UserIDKey", "42"}};
    // The first case is an empty key, which the map does not hold, so nothing is removed and the
    // login must be restored.
    for (const QString &missing : {QString(), QStringLiteral("AccessTokenKey"), QStringLiteral("ExpirationDateKey"),
                                   QStringLiteral("UserIDKey")}) {
        SCOPED_TRACE(missing.toStdString());
        QVariantMap saved = whole;
        saved.remove(missing);
        UserDefaults::standard().setValue("SinaWeiboAuthData", saved);
        EXPECT_TRUE(LQShare::regShare());
        SinaWeiboSsoClient *client = LQShare::Share().sinaWeiBo();
        EXPECT_EQ(client->isAuthValid(), missing.isEmpty());
        EXPECT_EQ(client->accessToken(), missing.isEmpty() ? QStringLiteral("stored-token") : QString());
    }
}

// Binding wins over sharing: the text is set and the share flag is on, yet the parent receives the
// log-in and nothing is posted.
TEST_F(ShareFacadeTest, ALoginWhileBindingGoesToTheParentAndPostsNothing) {
    BindingScreen screen;
    LQShare &share = LQShare::Share();
    share.setParentVc(&screen);
    share.setShareDetail("text");
    share.openSinaAuthAndShare(true);
    share.setIsBinding(true);
    appReturnsLogIn();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.logIns == 1; }));
    // The 200 ms of event processing gives time for a post that must not come.
    TestSupport::processEvents(200);
    EXPECT_TRUE(posts().isEmpty());
}

// SetUp left both the binding and share flags false.
TEST_F(ShareFacadeTest, ALoginWithNeitherFlagDoesNothing) {
    appReturnsLogIn();
    ASSERT_TRUE(TestSupport::waitUntil([] { return LQShare::Share().sinaWeiBo()->isAuthValid(); }));
    TestSupport::processEvents(300);  // time for a post or an alert that must not come
    EXPECT_TRUE(LQShare::Share().sinaWeiBo()->isAuthValid());
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_FALSE(anyAlert());
}

TEST_F(ShareFacadeTest, ThePreparedPostGoesByPictureAndIsAnnouncedByItsAddress) {
    struct Case {
        bool picture;
        const char *path;
    };
    // A share without a picture goes to update.json; a share with one goes to upload.json with a
    // single upload named "pic".
    for (const Case &c : {Case{false, "sina/2/statuses/update.json"}, Case{true, "sina/2/statuses/upload.json"}}) {
        SCOPED_TRACE(c.path);
        // Alerts and recorded requests are cleared on each pass, so the previous case's alert or
        // request cannot satisfy this one.
        dismissAlerts();
        m_server.clearRequests();
        LQShare &share = LQShare::Share();
        share.setShareDetail(QStringLiteral("好物分享"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        share.setShareImage(c.picture ? picture : QImage());
        share.openSinaAuthAndShare(true);
        appReturnsLogIn();
        ASSERT_TRUE(waitForAlert(QStringLiteral("已经成功分享到新浪微博")));
        const QList<SandboxRequest> sent = requestsTo(c.path);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().field("status"), QStringLiteral("好物分享"));
        EXPECT_EQ(sent.first().field("access_token"), QStringLiteral("sso-token"));
        EXPECT_EQ(sent.first().uploads.size(), c.picture ? 1 : 0);
        if (c.picture) {
            EXPECT_EQ(sent.first().uploads.first().name, QStringLiteral("pic"));
        }
    }
}

TEST_F(ShareFacadeTest, FinishedRequestsAreAnnouncedOnlyForTheTwoOpenApis) {
    struct Case {
        QString url;
        QString message;
    };
    const QList<Case> cases{
        {PartnerKeys::sinaApiBase() + "statuses/update.json", QStringLiteral("已经成功分享到新浪微博")},
        {PartnerKeys::tencentApiBase() + "/t/add", QStringLiteral("已经成功分享到腾讯微博")},
        {QStringLiteral("https://example.org/statuses/update.json"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        dismissAlerts();
        LQShare::alertForFinishedRequest(QUrl(c.url));
        TestSupport::processEvents();
        if (c.message.isEmpty()) {
            EXPECT_FALSE(anyAlert());
        } else {
            EXPECT_TRUE(waitForAlert(c.message));
        }
    }
}

// A 500 reply from the update endpoint produces neither the success alert nor any other alert.
TEST_F(ShareFacadeTest, AFailedPostShowsNothing) {
    ScriptedReply refused;
    refused.status = 500;
    refused.body = R"({"error":"busy","error_code":10001})";
    m_server.script("sina/2/statuses/update.json", refused);
    LQShare::Share().setShareDetail("text");
    LQShare::Share().openSinaAuthAndShare(true);
    appReturnsLogIn();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("sina/2/statuses/update.json").isEmpty(); }));
    TestSupport::processEvents(300);
    EXPECT_FALSE(anyAlert());
}

TEST_F(ShareFacadeTest, SingleSignOnThatCannotStartPerformsTheTargetOnlyWhileItLives) {
    int performed = 0;
    // The opener refuses the sinaweibo scheme, so single sign-on cannot start. The target callback
    // runs only while its QObject exists: once it is destroyed at the end of the block, logIn no
    // longer calls it.
    LQShare::Share().sinaWeiBo()->logIn();  // no Sina Weibo app: nothing set, nothing happens
    EXPECT_EQ(performed, 0);
    {
        QObject target;
        LQShare::Share().setTarget(&target, [&] { ++performed; });
        LQShare::Share().sinaWeiBo()->logIn();
        EXPECT_EQ(performed, 1);
    }
    LQShare::Share().sinaWeiBo()->logIn();
    EXPECT_EQ(performed, 1);
}

TEST_F(ShareFacadeTest, BecomingActiveForgetsTheSingleSignOnLogin) {
    appReturnsLogIn();
    ASSERT_TRUE(LQShare::Share().sinaWeiBo()->isAuthValid());
    // Becoming active drops the token obtained through the app's return.
    m_app->lifecycle()->applicationDidBecomeActive();
    EXPECT_FALSE(LQShare::Share().sinaWeiBo()->isLoggedIn());
    EXPECT_TRUE(LQShare::Share().sinaWeiBo()->accessToken().isEmpty());
}

TEST_F(ShareFacadeTest, ACancelledLoginClearsTheClient) {
    SinaWeiboSsoClient *client = LQShare::Share().sinaWeiBo();
    client->setAccessToken("old");
    client->setUserID("7");
    // A cancel return clears a previously set token and user ID, even with no source application.
    m_app->applicationOpenURL(PartnerReturns::sinaCancel(PartnerKeys::sinaAppKey()).toString(), QString());
    EXPECT_TRUE(client->accessToken().isEmpty());
    EXPECT_TRUE(client->userID().isEmpty());
}

TEST_F(ShareFacadeTest, TheWelcomePagesPrepareTheirPostThroughTheFacade) {
    const auto &facade = LQWelcomePageViewController::shareFacade();
    // All three function members of the welcome pages' facade must be set before use.
    ASSERT_TRUE(facade.openSinaAuthAndShare && facade.usessoForshare && facade.setIsBinding);
    QObject parent;
    LQShare::Share().setIsBinding(true);
    // Opening a share through the facade clears a binding flag left set. It stores the text and
    // the parent, and marks the share as going to Sina.
    facade.openSinaAuthAndShare(&parent, QStringLiteral("口号"), QImage(4, 4, QImage::Format_RGB32));
    EXPECT_FALSE(LQShare::Share().isBinding());
    EXPECT_TRUE(LQShare::Share().isSinaShare());
    EXPECT_EQ(LQShare::Share().shareDetail(), QStringLiteral("口号"));
    EXPECT_EQ(LQShare::Share().parentVc(), &parent);
    EXPECT_TRUE(facade.usessoForshare());
}

}  // namespace
