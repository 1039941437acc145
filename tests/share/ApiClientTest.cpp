// The partners' one-call API clients against the sandbox: what each call sends, and how each
// kind of ending reaches the target, once.
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include "OAuthTestSupport.h"
#include "share/ShareApiAnswer.h"
#include "share/SinaWeiboClient.h"
#include "share/kxClient.h"
#include "support/TestSupport.h"
#include "ui/AlertView.h"

namespace {

// The fields a request carried, "source" left out, as "name=value".
QStringList fieldsWithoutSource(const SandboxRequest &request) {
    // Fields keep the order they were sent in, so the expected lists below are checked in that
    // order too.
    QStringList out;
    for (const auto &[name, value] : request.fields)
        if (name != "source") out << name + '=' + value;
    return out;
}

// Holds what a client's completion action heard. calls lets tests check that the action ran
// exactly once.
struct Report {
    int calls = 0;
    std::optional<QJsonValue> result;
    bool hasError = false;
    QString message;
    QString detail;
};

class SinaClientTest : public PartnerOAuthTest {
protected:
    void SetUp() override {
        PartnerOAuthTest::SetUp();
        // The engine is made with no delegate and authorised against the sandbox. The requests
        // made while authorising are then cleared, so only the calls under test are counted.
        m_engine = SinaOAuthEngine::initOAuthWithDelegate(nullptr);
        authorize(*m_engine);
        m_server.clearRequests();
    }
    // Starts one call on a fresh client and waits until the client has gone.
    Report run(const std::function<void(SinaWeiboClient *)> &call) {
        Report report;
        // The action captures the report by reference. run waits until the client has gone before
        // returning, so the report outlives every call to the action.
        QPointer<SinaWeiboClient> client = SinaWeiboClient::initWithTarget(
            &m_target, m_engine, [&report](SinaWeiboClient *c, const std::optional<QJsonValue> &result) {
                ++report.calls;
                report.result = result;
                report.hasError = c->hasError();
                report.message = c->errorMessage();
                report.detail = c->errorDetail();
            });
        call(client);
        // After reporting, the client deletes itself; the QPointer turns null at that moment.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return client.isNull(); }));
        return report;
    }

    std::shared_ptr<SinaOAuthEngine> m_engine;
    QObject m_target;
};

TEST(SinaWeiboApiTest, AddressesAndTheMultipartBody) {
    // Port 9 only serves as a base for building addresses here; no request is sent.
    Settings::current().setOverride(PartnerKeys::SinaV1ApiBase, "http://127.0.0.1:9");
    EXPECT_EQ(SinaWeiboApi::getURL("statuses/counts.json").toStdString(),
              "http://127.0.0.1:9/statuses/counts.json");
    // Every reserved character, the space and the percent sign are percent-encoded, and the
    // Chinese character becomes its UTF-8 bytes. Parameters keep their given order.
    EXPECT_EQ(SinaWeiboApi::getURL("users/show.json", {{"screen_name", "a b;/?:@&=$+{}<>,%好"}, {"x", "1"}})
                  .toStdString(),
              "http://127.0.0.1:9/users/show.json?screen_name=a%20b%3B%2F%3F%3A%40%26%3D%24%2B%7B%7D%3C%3E%2C%25%E5%A5%BD&x=1");
    // The base is put directly in front of the query with no "?" between them when the last
    // argument is false.
    EXPECT_EQ(ShareApiAnswer::queryStringWithBase("b", {{"k", "v"}, {"l", "w"}}, false).toStdString(), "bk=v&l=w");
    EXPECT_TRUE(SinaWeiboApi::nameValString({}).isEmpty());
    // The body uses a fixed boundary and three parts in this order: status, then source, then the
    // picture named image.jpg with type image/jpeg.
    EXPECT_EQ(SinaWeiboApi::uploadBody("\xff\xd8JPEG", "好 a", "482015736"),
              QByteArray("--1050449173316\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\n好 a\r\n"
                         "--1050449173316\r\nContent-Disposition: form-data; name=\"source\"\r\n\r\n482015736\r\n"
                         "--1050449173316\r\nContent-Disposition: form-data; name=\"pic\";filename=\"image.jpg\"\r\n"
                         "Content-Type: image/jpeg\r\n\r\n\xff\xd8JPEG\r\n--1050449173316--\r\n"));
}

TEST_F(SinaClientTest, EveryOperationSendsItsCallAndReportsOnce) {
    struct Case {
        const char *name;
        std::function<void(SinaWeiboClient *)> call;
        QString method;
        QString path;
        QStringList fields;
        // Calls are signed unless a case says otherwise; only the public timeline is sent
        // unsigned.
        bool signedCall = true;
    } cases[] = {
        {"public timeline", [](auto *c) { c->getPublicTimeline(); }, "GET", "statuses/public_timeline.json", {}, false},
        {"followed, all 0", [](auto *c) { c->getFollowedTimelineSinceIDWithMaximumIDStartingAtPageCount(0, 0, 0, 0); }, "GET", "statuses/friends_timeline.json", {}},
        {"followed, all", [](auto *c) { c->getFollowedTimelineSinceIDWithMaximumIDStartingAtPageCount(5000000000, 6000000000, 2, 20); }, "GET", "statuses/friends_timeline.json", {"since_id=5000000000", "max_id=6000000000", "page=2", "count=20"}},
        {"followed, max", [](auto *c) { c->getFollowedTimelineMaximumID(9, 0, 5); }, "GET", "statuses/friends_timeline.json", {"max_id=9", "count=5"}},
        {"followed, since", [](auto *c) { c->getFollowedTimelineSinceIDStartingAtPageCount(8, 3, 0); }, "GET", "statuses/friends_timeline.json", {"since_id=8", "page=3"}},
        {"mentions, all", [](auto *c) { c->getMentionsSinceIDWithMaximumIDStartingAtPageCount(1, 2, 3, 4); }, "GET", "statuses/mentions.json", {"since_id=1", "max_id=2", "page=3", "count=4"}},
        {"mentions, max", [](auto *c) { c->getMentionsMaximumID(7, 1, 0); }, "GET", "statuses/mentions.json", {"max_id=7", "page=1"}},
        {"mentions, since", [](auto *c) { c->getMentionsSinceIDStartingAtPageCount(6, 0, 0); }, "GET", "statuses/mentions.json", {"since_id=6"}},
        {"favorite", [](auto *c) { c->favorite(3560012345678901); }, "POST", "favorites/create.json", {"id=3560012345678901"}},
        {"counts", [](auto *c) { c->getCommentCounts({"11", "12"}); }, "GET", "statuses/counts.json", {"ids=11,12"}},
        {"comments", [](auto *c) { c->getComments(42, 0, 10); }, "GET", "statuses/comments.json", {"id=42", "count=10"}},
        {"friends", [](auto *c) { c->getFriends(7, 0, 0); }, "GET", "statuses/friends.json", {"user_id=7", "cursor=0"}},
        {"followers", [](auto *c) { c->getFollowers(7, 20, 50); }, "GET", "statuses/followers.json", {"user_id=7", "cursor=20", "count=50"}},
        {"user", [](auto *c) { c->getUser(QVariant(1904178193)); }, "GET", "users/show.json", {"user_id=1904178193"}},
        {"user by name", [](auto *c) { c->getUserByScreenName("蓝琪 小美"); }, "GET", "users/show.json", {"screen_name=蓝琪 小美"}},
        {"friendship", [](auto *c) { c->getFriendship(99); }, "GET", "friendships/show.json", {"target_id=99"}},
        {"follow", [](auto *c) { c->follow(99); }, "POST", "friendships/create.json", {"user_id=99"}},
        {"unfollow", [](auto *c) { c->unfollow(99); }, "POST", "friendships/destroy.json", {"user_id=99"}},
        {"post", [](auto *c) { c->post("a b&c=好"); }, "POST", "statuses/update.json", {"status=a b&c=好"}},
        {"repost", [](auto *c) { c->repost(5, "转 发"); }, "POST", "statuses/repost.json", {"id=5", "status=转 发"}},
        {"comment", [](auto *c) { c->comment(5, 6, "赞"); }, "POST", "statuses/comment.json", {"id=5", "cid=6", "comment=赞"}},
        {"comment, no cid", [](auto *c) { c->comment(5, 0, "赞"); }, "POST", "statuses/comment.json", {"id=5", "comment=赞"}},
        {"direct message", [](auto *c) { c->sendDirectMessage("你好 &", 42); }, "POST", "direct_messages/new.json", {"text=你好 &", "user_id=42"}},
    };
    // The request log is cleared for each case, so lastRequest sees only that case's call.
    for (const Case &c : cases) {
        m_server.clearRequests();
        const Report report = run(c.call);
        EXPECT_EQ(report.calls, 1) << c.name;
        EXPECT_FALSE(report.hasError) << c.name << " " << report.detail.toStdString();
        EXPECT_TRUE(report.result) << c.name;
        const SandboxRequest sent = lastRequest("sina1/" + c.path);
        EXPECT_EQ(sent.method, c.method) << c.name;
        EXPECT_EQ(fieldsWithoutSource(sent), c.fields) << c.name;
        // The source field is added to every call, signed or not.
        EXPECT_EQ(sent.field("source"), "482015736") << c.name;
        // A call counts as signed when its authorization header starts with "OAuth ".
        EXPECT_EQ(sent.header("authorization").startsWith("OAuth "), c.signedCall) << c.name;
    }
}

TEST_F(SinaClientTest, UnfavoriteCarriesTheIdInThePathAndCountsStopAtAHundred) {
    // The scripted reply gives the sandbox an answer for this one address. The status id travels
    // in the path, so the body carries only source.
    m_server.script("sina1/favorites/destroy/3560012345678901.json", {.body = R"({"id":3560012345678901})"});
    EXPECT_EQ(run([](auto *c) { c->unfavorite(3560012345678901); }).calls, 1);
    const SandboxRequest sent = lastRequest("sina1/favorites/destroy/3560012345678901.json");
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "source=482015736");

    QStringList ids;
    // Builds 150 ids; only the first 100 are sent, for example 7000000001 through 7000000100.
    for (int i = 1; i <= 150; ++i) ids << QString::number(7000000000LL + i);
    run([&](auto *c) { c->getCommentCounts(ids); });
    const QStringList sentIds = lastRequest("sina1/statuses/counts.json").field("ids").split(',');
    EXPECT_EQ(sentIds, ids.mid(0, 100));
    // A single id is sent as it is, with no comma.
    run([](auto *c) { c->getCommentCounts({"12"}); });
    EXPECT_EQ(lastRequest("sina1/statuses/counts.json").field("ids"), "12");
}

TEST_F(SinaClientTest, TheUploadSendsTheMultipartBodyTheSandboxReads) {
    // The first 64 bytes of any file work as picture data, since only the bytes' round trip
    // through the upload is checked.
    const QByteArray jpeg = TestSupport::readSourceFile("sandbox/fixtures/README.md").left(64);
    const Report report = run([&](auto *c) { c->upload(jpeg, "新品 #试用#"); });
    EXPECT_FALSE(report.hasError) << report.detail.toStdString();
    const SandboxRequest sent = lastRequest("sina1/statuses/upload.json");
    EXPECT_EQ(sent.field("source"), "482015736");
    EXPECT_EQ(sent.field("status"), "新品 #试用#");
    // Parts are indexed by name, so the checks below do not depend on their order.
    QMap<QString, SandboxRequest::Part> parts;
    for (const auto &part : sent.parts) parts.insert(part.name, part);
    EXPECT_EQ(parts.value("pic").data, jpeg);
    EXPECT_EQ(parts.value("pic").fileName, "image.jpg");
    EXPECT_EQ(parts.value("status").data, QString("新品 #试用#").toUtf8());
    EXPECT_EQ(parts.value("source").data, "482015736");
    // The result holds the sandbox's reply, which carries back the posted text.
    EXPECT_EQ(report.result->toObject().value("text").toString(), "新品 #试用#");
}

TEST_F(SinaClientTest, EveryRowOfTheErrorTable) {
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        bool hasError;
        bool result;
        QString message;
        QString detail;
    } cases[] = {
        {"server error", 200, R"({"error":"repeated weibo text!","error_code":400})", true, true, "Weibo Server Error", "repeated weibo text!"},
        {"403 with error", 403, R"({"error":"permission denied"})", true, true, "Weibo Server Error", "permission denied"},
        {"400 without error", 400, R"([1,2])", false, true, {}, {}},
        {"not modified", 304, {}, false, false, {}, {}},
        {"refused", 401, R"({"error":"auth faild!"})", true, false, "Authentication Failed", "Wrong username/Email and password combination."},
        {"broken", 500, "oops", true, false, "Server responded with an error", "internal server error"},
        {"missing", 404, "", true, false, "Server responded with an error", "not found"},
    };
    for (const Case &c : cases) {
        m_server.script("sina1/statuses/mentions.json", {.status = c.status, .body = c.body});
        const Report report = run([](auto *client) { client->getMentionsSinceIDStartingAtPageCount(0, 0, 0); });
        EXPECT_EQ(report.calls, 1) << c.name;
        EXPECT_EQ(report.hasError, c.hasError) << c.name;
        EXPECT_EQ(report.result.has_value(), c.result) << c.name;
        EXPECT_EQ(report.message.toStdString(), c.message.toStdString()) << c.name;
        EXPECT_EQ(report.detail.toStdString(), c.detail.toStdString()) << c.name;
        // Clearing the scripts after each row keeps one row's reply from answering the next.
        m_server.clearScripts();
    }
    // Nothing listens on port 1, so the call fails at the connection and is reported as
    // "Connection Failed" with the transport's own description.
    Settings::current().setOverride(PartnerKeys::SinaV1ApiBase, "http://127.0.0.1:1");
    const Report failed = run([](auto *client) { client->getPublicTimeline(); });
    EXPECT_EQ(failed.calls, 1);
    EXPECT_TRUE(failed.hasError);
    EXPECT_EQ(failed.message, "Connection Failed");
    EXPECT_FALSE(failed.detail.isEmpty());
}

TEST_F(SinaClientTest, ATargetThatHasGoneHearsNothingAndTheCustomClientReportsToNobody) {
    int calls = 0;
    // The target is deleted after the call starts, so the reply arrives with no target to report
    // to.
    auto *target = new QObject;
    QPointer<SinaWeiboClient> client = SinaWeiboClient::initWithTarget(
        target, m_engine, [&calls](SinaWeiboClient *, const std::optional<QJsonValue> &) { ++calls; });
    client->getPublicTimeline();
    delete target;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return client.isNull(); }));
    // The action was never run, yet the client still deleted itself, as the wait on the null
    // QPointer shows.
    EXPECT_EQ(calls, 0);

    // The custom client takes the token directly and has no action; the test checks only that it
    // sends the upload and then deletes itself.
    QPointer<SinaWeiBoCustomClient> custom = SinaWeiBoCustomClient::initWithTarget(&m_target);
    // The access token comes from the engine authorised in SetUp.
    custom->setAccessToken(m_engine->accessToken());
    custom->upload("\xff\xd8JPEG", "好");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return custom.isNull(); }));
    const SandboxRequest sent = lastRequest("sina1/statuses/upload.json");
    EXPECT_EQ(sent.field("source"), "482015736");
    // The upload carries three parts: status, source and the picture.
    EXPECT_EQ(sent.parts.size(), 3);
}

TEST_F(PartnerOAuthTest, KaixinClientCallsAndErrors) {
    // A bare engine with no delegate and an empty string is made, then authorised against the
    // sandbox.
    auto engine = std::make_shared<OAuthEngine>(nullptr, QString());
    authorize(*engine);
    QObject target;
    // Works like SinaClientTest::run, but for the kaixin client and with the target kept in this
    // test.
    const auto run = [&](const std::function<void(kxClient *)> &call) {
        Report report;
        QPointer<kxClient> client = kxClient::initWithTarget(
            &target, engine, [&report](kxClient *c, const std::optional<QJsonValue> &result) {
                ++report.calls;
                report.result = result;
                report.hasError = c->hasError();
                report.message = c->errorMessage();
                report.detail = c->errorDetail();
            });
        call(client);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return client.isNull(); }));
        return report;
    };
    Report me = run([](auto *c) { c->getUserInfo(); });
    EXPECT_EQ(me.calls, 1);
    EXPECT_EQ(me.result->toObject().value("name").toString(), "蓝琪小美");
    Report friends = run([](auto *c) { c->getUserFriendList(1, 2); });
    EXPECT_EQ(friends.result->toObject().value("users").toArray().size(), 2);
    // Both paging numbers are sent, in the order start, then num.
    EXPECT_EQ(fieldsWithoutSource(lastRequest("kaixin/friends/me.json")), (QStringList{"start=1", "num=2"}));
    Report post = run([](auto *c) { c->publishMsg("好物 & 分享"); });
    EXPECT_FALSE(post.hasError);
    EXPECT_EQ(fieldsWithoutSource(lastRequest("kaixin/records/add.json")), QStringList{"content=好物 & 分享"});
    // The picture address is sent as a separate picurl field, and its own query is kept as it is.
    run([](auto *c) { c->publishMsg("有图", "http://127.0.0.1/p.jpg?x=1"); });
    EXPECT_EQ(fieldsWithoutSource(lastRequest("kaixin/records/add.json")),
              (QStringList{"content=有图", "picurl=http://127.0.0.1/p.jpg?x=1"}));
    // Addresses are built on the sandbox's kaixin base, so the expected value follows m_server's
    // origin.
    EXPECT_EQ(kxClient::getURL("users/me.json").toStdString(), (m_server.origin() + "/kaixin/users/me.json").toStdString());

    struct Case {
        int status;
        QByteArray body;
        QString message;
        QString detail;
        bool result;
    } cases[] = {
        {400, R"({"error":"40001:内容不能为空"})", "kaixin Server Error", "40001:内容不能为空", true},
        {401, "", "Authentication Failed", "Wrong username/Email and password combination.", false},
        {304, "", "", "", false},
        {503, "", "Server responded with an error", "service unavailable", false},
    };
    for (const Case &c : cases) {
        m_server.script("kaixin/users/me.json", {.status = c.status, .body = c.body});
        const Report report = run([](auto *client) { client->getUserInfo(); });
        EXPECT_EQ(report.calls, 1) << c.status;
        // A row expects an error exactly when it names a message; so the 304 row expects no error
        // and no result.
        EXPECT_EQ(report.hasError, !c.message.isEmpty()) << c.status;
        EXPECT_EQ(report.message.toStdString(), c.message.toStdString()) << c.status;
        EXPECT_EQ(report.detail.toStdString(), c.detail.toStdString()) << c.status;
        EXPECT_EQ(report.result.has_value(), c.result) << c.status;
        m_server.clearScripts();
    }

    // The alert says the same whatever went wrong.
    kxClient idle(&target, engine, {});
    idle.alert();
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(AlertView::topAlert()->title(), "小琪提示!");
    EXPECT_EQ(AlertView::topAlert()->message(), "微博发表不要太快哦，请稍后再发吧!");
    EXPECT_EQ(AlertView::topAlert()->buttonTitleAtIndex(0), "关闭");
}

// The transport's failures as the two clients hear them: -1012 (the platform's "user cancelled
// authentication") is an authentication failure with the status 401; any other is a
// connection failure with the transport's own description.
// The action of a client that keeps what it heard in the report.
template <class Client>
auto reportInto(Report &report) {
    // The report is captured by reference, so it has to outlive every completion of the client.
    return [&report](Client *client, const std::optional<QJsonValue> &result) {
        ++report.calls;
        report.result = result;
        report.hasError = client->hasError();
        report.message = client->errorMessage();
        report.detail = client->errorDetail();
    };
}

// The using-declarations keep the base constructors and make the transport's failure handler
// callable from the test, so a failure can be delivered without any network.
template <class Client>
struct FailingClient : Client {
    using Client::Client;
    using Client::URLConnectionDidFailWithError;
};

TEST_F(SinaClientTest, TransportFailuresOfBothClientsMapAsTheErrorTableSays) {
    struct Case {
        int code;
        QString message;
        QString detail;
        int status;
    };
    const Case cases[] = {
        {-1012, "Authentication Failed", "Wrong username/Email and password combination.", 401},
        {-1001, "Connection Failed", "timed out", 0},
    };
    // This engine is never authorised, because no request is sent; the failure is delivered by
    // hand.
    auto kaixinEngine = std::make_shared<OAuthEngine>(nullptr, QString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // The description "timed out" is the transport's own text, which a connection failure
        // passes on as its detail.
        const Error error{QStringLiteral("NSURLErrorDomain"), c.code, QStringLiteral("timed out")};
        Report sina;
        QPointer<FailingClient<SinaWeiboClient>> sinaClient =
            new FailingClient<SinaWeiboClient>(&m_target, m_engine, reportInto<SinaWeiboClient>(sina));
        // The status code is 0 until something sets it.
        EXPECT_EQ(sinaClient->statusCode(), 0);
        sinaClient->URLConnectionDidFailWithError(error);
        // The client may already be gone after reporting, so its status is read only while the
        // QPointer is still set; -1012 sets 401, and -1001 leaves 0.
        if (sinaClient) {
            EXPECT_EQ(sinaClient->statusCode(), c.status);
        }
        Report kaixin;
        QPointer<FailingClient<kxClient>> kaixinClient =
            new FailingClient<kxClient>(&m_target, kaixinEngine, reportInto<kxClient>(kaixin));
        kaixinClient->URLConnectionDidFailWithError(error);
        if (kaixinClient) {
            EXPECT_EQ(kaixinClient->statusCode(), c.status);
        }
        for (const Report *report : {&sina, &kaixin}) {
            EXPECT_EQ(report->calls, 1);
            EXPECT_TRUE(report->hasError);
            EXPECT_EQ(report->message, c.message);
            EXPECT_EQ(report->detail, c.detail);
            EXPECT_FALSE(report->result.has_value());
        }
        // Each has let itself go; called outside an event, its deletion waits for a loop that
        // is not running here.
        delete sinaClient.data();
        delete kaixinClient.data();
    }
}

}  // namespace
