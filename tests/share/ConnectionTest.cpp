// The text encodings and the partners' connections: what goes on the wire, and which hook
// hears what came back.
#include "OAuthTestSupport.h"
#include "platform/NetworkActivity.h"
#include "share/NSStringUtils.h"
#include "share/SinaURLConnection.h"
#include "share/URLConnection.h"
#include "support/TestSupport.h"

namespace {

// Each row pairs an input with its expected URI-component and base64 forms. Among the characters
// shown, only letters, '-' and '_' pass through, while '.', '~', '*', '&', '=' and '/' are
// escaped. Non-ASCII text is escaped as its UTF-8 bytes, and base64 pads to a multiple of four:
// one byte "a" gives YQ==, two give one '=', and three give none.
TEST(NSStringUtilsTest, EncodingEdges) {
    struct Case {
        QString in;
        QString uri;
        QString base64;
    } cases[] = {
        {"", "", ""},
        {"a", "a", "YQ=="},
        {"ab", "ab", "YWI="},
        {"abc", "abc", "YWJj"},
        {"a b.c", "a%20b%2Ec", "YSBiLmM="},
        {"x-y_z~*", "x-y_z%7E%2A", "eC15X3p+Kg=="},
        {"好", "%E5%A5%BD", "5aW9"},
        {"a&b=c/d", "a%26b%3Dc%2Fd", "YSZiPWMvZA=="},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NSStringUtils::encodeAsURIComponent(c.in).toStdString(), c.uri.toStdString());
        EXPECT_EQ(NSStringUtils::base64encode(c.in).toStdString(), c.base64.toStdString());
    }
}

// escapeHTML turns &, <, > and " into entities. unescapeHTML decodes each entity once, so
// "&amp;lt;" ends as "&lt;" rather than "<", and a lone & that starts no known entity stays as it
// is.
TEST(NSStringUtilsTest, HtmlEscapingIsOnePassEachWay) {
    EXPECT_EQ(NSStringUtils::escapeHTML("<a href=\"x\">R&D</a>").toStdString(),
              "&lt;a href=&quot;x&quot;&gt;R&amp;D&lt;/a&gt;");
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {"&amp;lt;", "&lt;"},
        {"R&D", "R&D"},
        {"&lt;b&gt; &quot;q&quot; &amp;", "<b> \"q\" &"},
        {"a&&lt;&", "a&<&"},
        {"no entities", "no entities"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NSStringUtils::unescapeHTML(c.in).toStdString(), c.out.toStdString());
    // Escaping and then unescaping returns the input unchanged.
    EXPECT_EQ(NSStringUtils::unescapeHTML(NSStringUtils::escapeHTML("<&\">")).toStdString(), "<&\">");
    // A key with no entry gives a value that tests false.
    EXPECT_FALSE(NSStringUtils::localizedString("NoSuchKey"));
}

// Keeps what the hooks heard.
template <class Base>
class Recording : public Base {
public:
    using Base::Base;
    // The outer optional records whether the finish hook ran at all. The inner one is the text the
    // hook was given, which may itself be absent.
    std::optional<std::optional<QString>> finished;
    std::optional<Error> failed;
    // Read inside the finish hook, so it holds the status the hook saw; -1 means the finish hook
    // never ran.
    int finishedStatus = -1;
    // True once either hook has run; the tests poll this because every request completes
    // asynchronously.
    bool done() const { return finished.has_value() || failed.has_value(); }

protected:
    void URLConnectionDidFinishLoading(const std::optional<QString> &text) override {
        finished = text;
        finishedStatus = this->statusCode();
    }
    void URLConnectionDidFailWithError(const Error &error) override { failed = error; }
};

using SinaConnectionTest = PartnerOAuthTest;
using KaixinConnectionTest = PartnerOAuthTest;

// For a SinaURLCustomConnection, the source pair is appended last: to the query on a GET and to
// the form body on a POST. It becomes the whole query or body when there was none, so
// show.json?id=5 goes out with the query id=5&source=... No authorization or cookie header is sent
// in any case.
TEST_F(SinaConnectionTest, SourceGoesOnTheQueryOrEndsTheBody) {
    const QString base = m_server.origin() + "/sina1/statuses/";
    struct Case {
        const char *name;
        std::function<void(SinaURLCustomConnection &)> call;
        QString path;
        QByteArray expectedQueryOrBody;
    } cases[] = {
        {"get without query", [&](auto &c) { c.get(base + "public_timeline.json"); },
         "sina1/statuses/public_timeline.json", "source=482015736"},
        {"get with query", [&](auto &c) { c.get(base + "show.json?id=5"); },
         "sina1/statuses/show.json", "id=5&source=482015736"},
        {"post without body", [&](auto &c) { c.post(base + "reset.json", std::nullopt); },
         "sina1/statuses/reset.json", "source=482015736"},
        {"post with body", [&](auto &c) { c.post(base + "send.json", QString("status=%E5%A5%BD")); },
         "sina1/statuses/send.json", "status=%E5%A5%BD&source=482015736"},
    };
    for (const Case &c : cases) {
        // Cleared per row so that lastRequest sees only this row's request.
        m_server.clearRequests();
        Recording<SinaURLCustomConnection> connection(nullptr);
        c.call(connection);
        // The request is read only after a hook has run, since sending happens asynchronously.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return connection.done(); })) << c.name;
        const SandboxRequest sent = lastRequest(c.path);
        QStringList pairs;
        // Rebuilds the decoded query as name=value text, to compare with the expected text after
        // it is percent-decoded.
        for (const auto &[name, value] : sent.fields) pairs << name + '=' + value;
        if (sent.method == "POST") {
            EXPECT_EQ(sent.body, c.expectedQueryOrBody) << c.name;
            // The announced length must equal the byte count of the body, including the appended
            // source pair.
            EXPECT_EQ(sent.header("content-length"), QByteArray::number(c.expectedQueryOrBody.size())) << c.name;
            EXPECT_EQ(sent.header("content-type"), "application/x-www-form-urlencoded") << c.name;
        } else {
            // On a GET the source pair must be the last query field.
            EXPECT_EQ(sent.fields.last(), qMakePair(QString("source"), QString("482015736"))) << c.name;
            EXPECT_EQ(pairs.join('&').toUtf8(), QUrl::fromPercentEncoding(c.expectedQueryOrBody).toUtf8()) << c.name;
        }
        EXPECT_TRUE(sent.header("authorization").isEmpty()) << c.name;
        EXPECT_TRUE(sent.header("cookie").isEmpty()) << c.name;
    }
}

TEST_F(SinaConnectionTest, AddressesAreEscapedOnceAndA401ReachesTheFinishHook) {
    Recording<SinaURLCustomConnection> connection(nullptr);
    // The script is keyed by the decoded path, so it matches only if the address is escaped
    // exactly once. A second escaping would turn %20 into %2520 and miss the script.
    m_server.script("sina1/话题 a.json", {.status = 401, .body = R"({"error":"auth faild!","error_code":401})"});
    connection.get(m_server.origin() + "/sina1/话题%20a.json");
    // The shared activity indicator is busy from the moment the request starts until a hook has
    // run.
    EXPECT_TRUE(NetworkActivity::shared().isBusy());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return connection.done(); }));
    // An HTTP 401 is not a transport failure. Its body reaches the finish hook, and the status can
    // be read there.
    EXPECT_FALSE(connection.failed);
    ASSERT_TRUE(connection.finished && *connection.finished);
    EXPECT_EQ(connection.finishedStatus, 401);
    EXPECT_TRUE(connection.finished->value().contains("auth faild!"));
    EXPECT_FALSE(NetworkActivity::shared().isBusy());
    EXPECT_EQ(connection.requestURL(), m_server.origin() + "/sina1/话题%20a.json");
    // escapeAddress escapes spaces and non-ASCII characters in the path, but leaves an existing
    // %20 and the query separators as they are.
    EXPECT_EQ(ShareConnection::escapeAddress("http://h/a b/话?x=%20&y=1").toStdString(),
              "http://h/a%20b/%E8%AF%9D?x=%20&y=1");
}

TEST_F(SinaConnectionTest, SignedCallsPassTheSandboxsCheckWithTheEnginesToken) {
    auto engine = SinaOAuthEngine::initOAuthWithDelegate(nullptr);
    // After authorize the engine holds an access token to sign with, which the signed rows below
    // rely on.
    authorize(*engine);
    struct Case {
        const char *name;
        std::function<void(SinaURLConnection &)> call;
        int status;
    } cases[] = {
        {"form post", [&](auto &c) { c.post(m_server.origin() + "/sina1/statuses/update.json", QString("status=%E4%BB%8A%E5%A4%A9%20%2B1")); }, 200},
        {"get with query", [&](auto &c) { c.get(m_server.origin() + "/sina1/statuses/friends_timeline.json?count=2"); }, 200},
        {"unsigned", [&](auto &c) { c.setNeedAuth(false); c.get(m_server.origin() + "/sina1/statuses/friends_timeline.json"); }, 401},
    };
    for (const Case &c : cases) {
        Recording<SinaURLConnection> connection(nullptr, engine);
        // Every row starts signed. The unsigned row turns signing off inside its call, and the
        // sandbox then answers 401.
        connection.setNeedAuth(true);
        c.call(connection);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return connection.done(); })) << c.name;
        // On a mismatch the response text is printed, to show the sandbox's reason.
        EXPECT_EQ(connection.finishedStatus, c.status) << c.name << " " << connection.finished->value_or("").toStdString();
    }
    // The body's %2B decodes to '+' on the server and %20 to a space, so the '+' was not read as a
    // space.
    EXPECT_EQ(lastRequest("sina1/statuses/update.json").field("status"), "今天 +1");

    // A custom connection signs with its own consumer; without a token the check refuses it.
    Recording<SinaURLCustomConnection> custom(nullptr);
    custom.setNeedAuth(true);
    custom.setAccessToken(engine->accessToken());
    custom.get(m_server.origin() + "/sina1/statuses/friends_timeline.json");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return custom.done(); }));
    EXPECT_EQ(custom.finishedStatus, 200);
}

TEST_F(SinaConnectionTest, MultipartGoesOutAsGivenAndCancelCallsNoHook) {
    auto engine = SinaOAuthEngine::initOAuthWithDelegate(nullptr);
    authorize(*engine);
    const QByteArray body =
        "--1050449173316\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\n好\r\n"
        "--1050449173316\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"a.jpg\"\r\n"
        "Content-Type: image/jpeg\r\n\r\n\xff\xd8\xff\xe0JPEG\r\n--1050449173316--\r\n";
    Recording<SinaURLConnection> connection(nullptr, engine);
    connection.setNeedAuth(true);
    // postData sends the bytes as given. The expected content type carries the boundary the body
    // uses, and the expected length is the raw byte count.
    connection.postData(m_server.origin() + "/sina1/statuses/upload.json", body);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return connection.done(); }));
    EXPECT_EQ(connection.finishedStatus, 200);
    const SandboxRequest sent = lastRequest("sina1/statuses/upload.json");
    // The expected order puts pic before status, the reverse of their order in the body.
    ASSERT_EQ(sent.parts.size(), 2);
    EXPECT_EQ(sent.parts[0].name, "pic");
    // The JPEG bytes, including 0xff, arrive unchanged, so the body was not re-encoded as text.
    EXPECT_EQ(sent.parts[0].data, QByteArray("\xff\xd8\xff\xe0JPEG"));
    EXPECT_EQ(sent.parts[1].data, QByteArray("好"));
    EXPECT_EQ(sent.header("content-type"), "multipart/form-data; boundary=1050449173316");
    EXPECT_EQ(sent.header("content-length"), QByteArray::number(body.size()));
    EXPECT_TRUE(connection.finished->value().contains("\"text\":\"好\""));

    // Cancelling with nothing in flight leaves the indicator alone; in flight, no hook runs.
    Recording<SinaURLCustomConnection> idle(nullptr);
    idle.cancel();
    EXPECT_FALSE(NetworkActivity::shared().isBusy());
    // The 5-second delay keeps the request in flight while cancel runs.
    m_server.script("sina1/slow.json", {.body = "{}", .delayMs = 5000});
    Recording<SinaURLCustomConnection> slow(nullptr);
    slow.get(m_server.origin() + "/sina1/slow.json");
    EXPECT_TRUE(NetworkActivity::shared().isBusy());
    slow.cancel();
    EXPECT_FALSE(NetworkActivity::shared().isBusy());
    EXPECT_FALSE(slow.isLoading());
    // Events are processed for 50 ms, so a late hook would have had the chance to run.
    TestSupport::processEvents(50);
    EXPECT_FALSE(slow.done());
}

TEST_F(KaixinConnectionTest, SignedGetsAndFormPosts) {
    // A plain OAuthEngine with no delegate and an empty scope, authorised through the sandbox.
    auto engine = std::make_shared<OAuthEngine>(nullptr, QString());
    authorize(*engine);
    const QString base = m_server.origin() + "/kaixin/";
    Recording<URLConnection> get(nullptr, engine);
    get.setNeedAuth(true);
    // The query pairs are passed separately as well as in the address. The signed authorization
    // header carries them, for example start="1".
    get.get(base + "friends/me.json?start=1&num=2", {{"start", "1"}, {"num", "2"}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return get.done(); }));
    EXPECT_EQ(get.finishedStatus, 200);
    EXPECT_TRUE(get.finished->value().contains("周一一"));
    EXPECT_TRUE(lastRequest("kaixin/friends/me.json").header("authorization").contains("start=\"1\""));

    Recording<URLConnection> post(nullptr, engine);
    post.setNeedAuth(true);
    post.post(base + "records/add.json", QString("content=%E5%A5%BD%E7%89%A9"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return post.done(); }));
    EXPECT_EQ(post.finishedStatus, 200);
    EXPECT_EQ(lastRequest("kaixin/records/add.json").field("content"), "好物");

    // No body: an empty one, announced as 0; the sandbox's refusal still reaches the finish hook.
    Recording<URLConnection> empty(nullptr, engine);
    empty.setNeedAuth(true);
    empty.post(base + "records/add.json", std::nullopt);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return empty.done(); }));
    EXPECT_EQ(empty.finishedStatus, 400);
    EXPECT_EQ(lastRequest("kaixin/records/add.json").header("content-length"), "0");
    EXPECT_TRUE(lastRequest("kaixin/records/add.json").body.isEmpty());
}

TEST_F(KaixinConnectionTest, ATransportFailureReachesTheFailureHook) {
    // Nothing is expected to listen on port 1 of the loopback address, so the request ends in a
    // transport failure, with no engine involved.
    Recording<URLConnection> connection(nullptr, nullptr);
    connection.get("http://127.0.0.1:1/kaixin/users/me.json");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return connection.done(); }));
    EXPECT_TRUE(connection.failed);
    EXPECT_FALSE(connection.finished);
    // No response arrived, so the status code stays 0.
    EXPECT_EQ(connection.statusCode(), 0);
    EXPECT_FALSE(NetworkActivity::shared().isBusy());
}

// A partner answer past its bound ends as a failure while it comes in, announced or not.
TEST_F(SinaConnectionTest, AnAnswerPastTheBoundIsStoppedAsItComes) {
    // Runs once with a Content-Length and once chunked; a negative generatedBodyBytes asks the
    // sandbox for the chunked form of the same size.
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with a length");
        const qint64 sentBefore = m_server.generatedBytesSent();
        // 64 MiB, so that the bound is passed long before the whole body could be sent.
        const qint64 size = 64 * 1024 * 1024;
        ScriptedReply huge;
        huge.generatedBodyBytes = chunked ? -size : size;
        m_server.script("sina1/statuses/huge.json", huge);
        Recording<SinaURLCustomConnection> connection(nullptr);
        connection.get(m_server.origin() + "/sina1/statuses/huge.json");
        ASSERT_TRUE(TestSupport::waitUntil([&] { return connection.done(); }));
        ASSERT_TRUE(connection.failed);
        EXPECT_EQ(connection.failed->code, -1103);
        EXPECT_FALSE(connection.finished);
        EXPECT_FALSE(connection.isLoading());
        EXPECT_FALSE(NetworkActivity::shared().isBusy());
        // Fewer than 32 MiB of the generated body went out, so the connection was closed while the
        // answer was still arriving, not after it had all come in.
        EXPECT_LT(m_server.generatedBytesSent() - sentBefore, size / 2);
    }
}

}  // namespace
