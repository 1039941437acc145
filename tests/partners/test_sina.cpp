/*
 * Drives the Sina Weibo single sign-on client and the web engine against fake partners and a
 * virtual clock. The delegates record each callback as a short string, so a test compares the
 * exact sequence of events. A login starts with logIn opening a URL through the fake opener; the
 * return URL passed to handleOpenURL or handleRedirectURL sets the token, user and expiry.
 * Requests go through the fake transport, whose canned answer reaches the delegate only when
 * events are processed. Engine tests also check that the login is stored per slot name in an
 * owner-only keychain file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QUrlQuery>
#include <filesystem>

#include "partners/Keychain.h"
#include "partners/PartnerFakes.h"
#include "partners/PartnerKeys.h"
#include "partners/SinaWeibo.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

namespace {

// The key serves both as client_id in the hand-over and as the suffix of the return scheme below.
const QString Key = "482015736";
const QString Scheme = "sinaweibosso.482015736";

// One object serves as both login delegate and request delegate, so a single event list shows the
// order of both kinds of callback.
struct ClientDelegate : SinaWeiboDelegate, SinaWeiboRequestDelegate {
    void didLogIn(SinaWeiboSsoClient *) override { events << "didLogIn"; }
    void didLogOut(SinaWeiboSsoClient *) override { events << "didLogOut"; }
    void logInDidCancel(SinaWeiboSsoClient *) override { events << "cancel"; }
    void logInDidFail(SinaWeiboSsoClient *, const Error &e) override {
        // Failures carry their code, so cases can tell a cancel, a partner error and a local error
        // apart.
        events << "fail:" + QString::number(e.code);
    }
    void ssoCannotStart(SinaWeiboSsoClient *) override { events << "ssoCannotStart"; }
    void requestDidFinishLoadingWithResult(SinaWeiboRequest *request,
                                           const QJsonValue &result) override {
        events << "finished:" + request->url().toString();
        lastResult = result;
    }
    void requestDidFailWithError(SinaWeiboRequest *, const Error &e) override {
        events << "failed:" + QString::number(e.code);
    }
    QStringList events;
    QJsonValue lastResult;
};

class SinaTest : public testing::Test {
protected:
    // The clock starts at 1.7e9 seconds, so an expiry is exactly 1.7e9 plus expires_in, as checked
    // at 180.
    void SetUp() override { clock = &TestSupport::useVirtualClock(1.7e9); }
    // Feeds a successful return URL and then clears the events, so a test sees only what follows;
    // the token 2.00tok is the one later requests must carry.
    SinaWeiboSsoClient *loggedInClient() {
        client.handleOpenURL(
            QUrl(Scheme + "://?access_token=2.00tok&expires_in=86400&uid=1650000001"));
        delegate.events.clear();
        return &client;
    }

    VirtualClock *clock = nullptr;
    FakePartners partners;
    ClientDelegate delegate;
    // The delegate is declared before the client, so it is constructed first and destroyed after
    // the client that points to it.
    SinaWeiboSsoClient client{Key, "secret", "http://", &delegate};
};

TEST_F(SinaTest, LogInHandsOverToTheSinaApp) {
    client.logIn();
    ASSERT_EQ(partners.opener->opened.size(), 1);
    const QUrl url = partners.opener->opened.first();
    EXPECT_EQ(url.scheme(), "sinaweibo");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("client_id"), Key);
    // The callback must decode to the bare scheme plus "://", which is what the client's
    // handleOpenURL accepts back.
    EXPECT_EQ(query.queryItemValue("callback_uri", QUrl::FullyDecoded), Scheme + "://");
    // The secret must never travel in the URL handed to another app.
    EXPECT_FALSE(url.toString().contains("secret"));
    EXPECT_TRUE(delegate.events.isEmpty());
}

TEST_F(SinaTest, FakeSinaAppAnswersTheHandOver) {
    // The hook answers inside logIn itself, as the Sina app returning at once.
    partners.opener->onOpen = [&](const QUrl &) {
        client.handleOpenURL(PartnerReturns::sinaLogIn(Key, "2.00fake", 600, "7"));
    };
    client.logIn();
    EXPECT_EQ(delegate.events, QStringList{"didLogIn"});
    EXPECT_EQ(client.userID(), "7");

    // Logging out first matters: with a valid login, logIn reports it at once without a hand-over
    // (see 183), and the cancel path would never run.
    client.logOut();
    delegate.events.clear();
    partners.opener->onOpen = [&](const QUrl &) {
        client.handleOpenURL(PartnerReturns::sinaCancel(Key));
    };
    client.logIn();
    EXPECT_EQ(delegate.events, QStringList{"cancel"});
}

TEST_F(SinaTest, NoSinaAppMeansSingleSignOnCannotStart) {
    // A refused open is reported as ssoCannotStart, not as a failure.
    partners.opener->accepts = false;
    client.logIn();
    EXPECT_EQ(delegate.events, QStringList{"ssoCannotStart"});
}

TEST_F(SinaTest, ReturnUrlGivesTheLoginUntilItExpires) {
    EXPECT_TRUE(client.handleOpenURL(
        QUrl(Scheme + "://?access_token=2.00tok&expires_in=3600&uid=1650000001&remind_in=3600")));
    EXPECT_EQ(delegate.events, QStringList{"didLogIn"});
    EXPECT_EQ(client.accessToken(), "2.00tok");
    EXPECT_EQ(client.userID(), "1650000001");
    // 1.7e9 plus 3600 gives 1700003600.
    EXPECT_EQ(client.expirationDate().toSecsSinceEpoch(), qint64(1.7e9) + 3600);
    EXPECT_TRUE(client.isAuthValid());

    client.logIn();  // a valid login is reported at once, without a hand-over
    EXPECT_EQ(delegate.events, (QStringList{"didLogIn", "didLogIn"}));
    EXPECT_TRUE(partners.opener->opened.isEmpty());

    // At exactly the expiry the login is still held but no longer valid, so validity needs the
    // clock to be before the expiry.
    clock->advance(3600);
    EXPECT_TRUE(client.isLoggedIn());
    EXPECT_FALSE(client.isAuthValid());
}

TEST_F(SinaTest, CancelledFailedAndForeignReturns) {
    struct Case {
        QString url;
        bool handled;
        QString event;
    } cases[] = {
        {Scheme + "://?error=access_denied&error_code=21330", true, "cancel"},
        {Scheme + "://?error=invalid_client&error_code=21324", true, "fail:21324"},
        {Scheme + "://?access_token=tok&uid=1", true, "fail:-1"},  // no expiry
        {"sinaweibosso.999://?access_token=tok&expires_in=60&uid=1", false, ""},
        {"riziduriv://page/homepage", false, ""},
    };
    for (const Case &c : cases) {
        delegate.events.clear();
        EXPECT_EQ(client.handleOpenURL(QUrl(c.url)), c.handled) << c.url.toStdString();
        EXPECT_EQ(delegate.events, c.event.isEmpty() ? QStringList{} : QStringList{c.event})
            << c.url.toStdString();
        // None of these cases may leave the client logged in.
        EXPECT_FALSE(client.isLoggedIn());
    }
}

TEST_F(SinaTest, BecomingActiveAndLoggingOutForgetTheLogin) {
    // Becoming active is expected to drop the token entirely, not only mark it invalid.
    loggedInClient()->applicationDidBecomeActive();
    EXPECT_FALSE(client.isLoggedIn());
    EXPECT_TRUE(client.accessToken().isEmpty());

    loggedInClient()->logOut();
    EXPECT_FALSE(client.isLoggedIn());
    EXPECT_EQ(delegate.events, QStringList{"didLogOut"});
}

TEST_F(SinaTest, UploadPostsStatusTokenAndPictureAndReportsTheResult) {
    // The answer function serves every request sent while it is installed.
    partners.transport->answer = [](const PartnerHttpRequest &) {
        return FakePartnerTransport::ok(R"({"id": 3560000000, "text": "好物"})");
    };
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // String parameters become form fields, the image becomes an upload named pic, and the client
    // adds access_token.
    SinaWeiboRequest *request = loggedInClient()->request(
        "statuses/upload.json", {{"status", "好物"}, {"pic", picture}}, "POST", &delegate);
    ASSERT_TRUE(request);
    ASSERT_EQ(partners.transport->requests.size(), 1);
    const PartnerHttpRequest &sent = partners.transport->requests.first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, QUrl("https://api.weibo.com/2/statuses/upload.json"));
    EXPECT_TRUE(sent.form.contains(qMakePair(QString("status"), QString("好物"))));
    EXPECT_TRUE(sent.form.contains(qMakePair(QString("access_token"), QString("2.00tok"))));
    ASSERT_EQ(sent.uploads.size(), 1);
    EXPECT_EQ(sent.uploads.first().name, "pic");
    // The upload must decode back to the 40 by 30 picture.
    EXPECT_EQ(QImage::fromData(sent.uploads.first().data).size(), QSize(40, 30));

    EXPECT_TRUE(delegate.events.isEmpty());  // answers arrive on a later turn
    // Processing events delivers the queued answer to the delegate.
    TestSupport::processEvents();
    EXPECT_EQ(delegate.events,
              QStringList{"finished:https://api.weibo.com/2/statuses/upload.json"});
    EXPECT_EQ(delegate.lastResult.toObject().value("text").toString(), "好物");
}

TEST_F(SinaTest, RefusalsAndAnUnreachableHostReportFailure) {
    // Four kinds of failure: an HTTP error with a JSON error code, HTTP 200 whose body holds an
    // error, an HTTP error with a body that is not JSON, and a host that cannot be reached.
    const PartnerHttpReply replies[] = {
        FakePartnerTransport::failure(400, R"({"error":"expired_token","error_code":21327})"),
        FakePartnerTransport::ok(R"({"error":"repeat content","error_code":20019})"),
        FakePartnerTransport::failure(502, "<html>bad gateway</html>"),
        FakePartnerTransport::unreachable(),
    };
    // The JSON error_code wins when present, even under status 200; otherwise the HTTP status is
    // used, and an unreachable host reports 3.
    const QString expected[] = {"failed:21327", "failed:20019", "failed:502", "failed:3"};
    loggedInClient();
    for (int i = 0; i < 4; ++i) {
        delegate.events.clear();
        // The reply is copied into the lambda, so the answer stays fixed for this round.
        partners.transport->answer = [reply = replies[i]](const PartnerHttpRequest &) {
            return reply;
        };
        client.request("statuses/update.json", {{"status", "x"}}, "POST", &delegate);
        TestSupport::processEvents();
        EXPECT_EQ(delegate.events, QStringList{expected[i]}) << i;
    }
}

TEST_F(SinaTest, NoRequestWithoutAValidLogin) {
    // Without a valid login no request object is made and nothing reaches the transport.
    EXPECT_EQ(client.request("statuses/update.json", {{"status", "x"}}, "POST", &delegate),
              nullptr);
    EXPECT_TRUE(partners.transport->requests.isEmpty());
}

struct EngineDelegate : SinaWeiboEngineDelegate {
    void engineDidLogIn(SinaWeiboEngine *) override { events << "logIn"; }
    void engineDidFailToLogIn(SinaWeiboEngine *, const Error &) override {
        events << "logInFailed";
    }
    void engineDidLogOut(SinaWeiboEngine *) override { events << "logOut"; }
    void requestDidSucceedWithResult(SinaWeiboEngine *, const QJsonValue &result) override {
        events << "ok";
        lastResult = result;
    }
    void requestDidFailWithError(SinaWeiboEngine *, const Error &) override { events << "failed"; }
    QStringList events;
    QJsonValue lastResult;
};

TEST_F(SinaTest, EngineKeepsItsLoginInAnOwnerOnlyKeychainSlotUntilLogOut) {
    EngineDelegate engineDelegate;
    SinaWeiboEngine engine(Key, "secret", "setting");
    engine.setDelegate(&engineDelegate);
    engine.setRedirectURI("https://lanqi.example/sina/callback");

    engine.logIn();
    ASSERT_EQ(partners.opener->opened.size(), 1);
    const QUrlQuery authorize(partners.opener->opened.first());
    // The engine asks for the token flow, so the login comes back in the redirect itself.
    EXPECT_EQ(authorize.queryItemValue("response_type"), "token");
    EXPECT_EQ(authorize.queryItemValue("redirect_uri", QUrl::FullyDecoded),
              "https://lanqi.example/sina/callback");

    // A redirect to another host is refused even when the path matches.
    EXPECT_FALSE(engine.handleRedirectURL(
        QUrl("https://evil.example/sina/callback#access_token=t&expires_in=60&uid=1")));
    EXPECT_TRUE(engine.handleRedirectURL(QUrl(
        "https://lanqi.example/sina/callback#access_token=2.00secret&expires_in=7200&uid=42")));
    EXPECT_EQ(engineDelegate.events, QStringList{"logIn"});

    const QString file = Keychain::filePath();
    namespace fs = std::filesystem;
    // The keychain file must be exactly owner read and write, and its directory must grant nothing
    // to group or others.
    EXPECT_EQ(fs::status(file.toStdString()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(QFileInfo(file).path().toStdString()).permissions() &
                  (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    // A new engine with the same key and slot name reads the stored login; a different slot name
    // at 320 finds none.
    SinaWeiboEngine sameSlot(Key, "secret", "setting");
    EXPECT_TRUE(sameSlot.isLoggedIn());
    EXPECT_EQ(sameSlot.userID(), "42");
    EXPECT_FALSE(SinaWeiboEngine(Key, "secret", "logIn").isLoggedIn());

    engine.logOut();
    EXPECT_EQ(engineDelegate.events, (QStringList{"logIn", "logOut"}));
    EXPECT_FALSE(engine.isLoggedIn());
    EXPECT_FALSE(SinaWeiboEngine(Key, "secret", "setting").isLoggedIn());
    QFile keychain(file);
    ASSERT_TRUE(keychain.open(QIODevice::ReadOnly));
    // After logOut the token text must be gone from the file itself.
    EXPECT_FALSE(keychain.readAll().contains("2.00secret"));
}

TEST_F(SinaTest, EngineFetchesTheUserAndPostsWithOrWithoutPicture) {
    EngineDelegate engineDelegate;
    SinaWeiboEngine engine(Key, "secret", "setting");
    engine.setDelegate(&engineDelegate);
    engine.setRedirectURI("https://lanqi.example/cb");
    engine.loadRequest("users/show.json", "GET", {{"uid", "42"}});
    // Checked before any event processing, so without a login the failure is reported at once.
    EXPECT_EQ(engineDelegate.events, QStringList{"failed"});  // not logged in yet

    ASSERT_TRUE(engine.handleRedirectURL(
        QUrl("https://lanqi.example/cb?access_token=t&expires_in=60&uid=42")));
    engineDelegate.events.clear();
    partners.transport->answer = [](const PartnerHttpRequest &) {
        return FakePartnerTransport::ok(R"({"screen_name": "小琪"})");
    };
    engine.loadRequest("users/show.json", "GET", {{"uid", "42"}});
    // A null image posts to update.json with no upload, and a real picture posts to upload.json
    // with one.
    engine.sendWeiBo("只有文字", QImage());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    engine.sendWeiBo("带图", picture);
    TestSupport::processEvents();

    ASSERT_EQ(partners.transport->requests.size(), 3);
    EXPECT_EQ(partners.transport->requests[0].method, "GET");
    EXPECT_EQ(partners.transport->requests[0].url.path(), "/2/users/show.json");
    EXPECT_EQ(partners.transport->requests[1].url.path(), "/2/statuses/update.json");
    EXPECT_TRUE(partners.transport->requests[1].uploads.isEmpty());
    EXPECT_EQ(partners.transport->requests[2].url.path(), "/2/statuses/upload.json");
    EXPECT_EQ(partners.transport->requests[2].uploads.size(), 1);
    // Every request gets the same answer, so each reports ok and the last result holds its screen
    // name.
    EXPECT_EQ(engineDelegate.events, (QStringList{"ok", "ok", "ok"}));
    EXPECT_EQ(engineDelegate.lastResult.toObject().value("screen_name").toString(), "小琪");
}

}  // namespace
