// The request road under a server that answers badly: redirects elsewhere, broken and huge
// answers, odd cookies, other hosts. The shopper's login and stored answers must survive.
#include "ApiTestSupport.h"

#include <QJsonArray>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <sys/resource.h>
#include <zlib.h>

#include "api/HJImageUtility.h"
#include "api/YKHttpAPIHelper.h"
#include "platform/AppPaths.h"
#include "ui/ImageView.h"
#include "api/YKHttpEngine.h"

namespace {

// A request of another host than the API's, as the review requests are.
class OtherHostAction : public ProbeAction {
public:
    // Starts a full URL instead of a path under the API base, with a fixed product_id field and
    // both error flags set.
    OtherHostAction(QObject *delegate, QString url) : ProbeAction(delegate), m_url(std::move(url)) {}
    void startOther() { startLoad(m_url, LQFormFields{{"product_id", "7"}}, 1, 1); }

private:
    QString m_url;
};

// Looks at the cache at the moment the screen gets its answer.
class CacheWatchingAction : public ProbeAction {
public:
    using ProbeAction::ProbeAction;
    // Starts true, so a hook that never runs leaves the later EXPECT_FALSE failing.
    bool cachedWhenAnswered = true;

protected:
    void onRequestFinish(const QString &text) override {
        ProbeAction::onRequestFinish(text);
        // Read right after the base hook, before control returns to the event loop, so it shows
        // whether the cache had the entry before the screen got its answer.
        cachedWhenAnswered = LQURLCache::sharedURLCache()->isCachedForRequest(request());
    }
};

QByteArray gzip(const QByteArray &plain) {
    z_stream stream{};
    // windowBits 16+MAX_WBITS makes deflate write a gzip header and trailer. The buffer is sized
    // by deflateBound, so a single Z_FINISH call completes, and total_out then trims it.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(plain.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The most the kernel lets one socket buffer hold (the last of the sysctl's three values).
qint64 socketBufferCeiling(const char *name) {
    // The sysctl file holds min, default and max; for example "4096 131072 6291456" gives 6291456.
    // A missing file or any other shape falls back to 6 MiB.
    QFile file(QStringLiteral("/proc/sys/net/ipv4/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) return 6 * 1024 * 1024;
    const QList<QByteArray> values = file.readAll().simplified().split(' ');
    return values.size() == 3 ? values[2].toLongLong() : 6 * 1024 * 1024;
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in KiB and never falls, so a difference measures how far the peak
    // grew.
    return usage.ru_maxrss;
}

class DataSafetyTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // A second sandbox gives a separate origin for redirect targets, a review host and a
        // picture host.
        ASSERT_NE(other.start(), 0);
    }
    void TearDown() override {
        other.stop();
        ApiTest::TearDown();
    }

    void logIn() {
        // Sets the record fields the client sends as login cookies, so the tests can check that
        // they survive bad answers.
        record()->setMtk("good-token");
        record()->setMphpsessid("good-session");
        record()->setMaccount("shopper");
        record()->setMuserstatus(true);
    }

    // A cached start's good answer, stored once the screen had it.
    void storeGoodAnswer(const QByteArray &body) {
        script("test/probe.json", 200, body);
        RecordingDelegate delegate;
        ProbeAction action(&delegate);
        action.startCached(1, 0);
        ASSERT_TRUE(finish(action));
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return LQURLCache::sharedURLCache()->isCachedForRequest(action.request()); }));
        LQURLCache::sharedURLCache()->waitForPendingWrites();
    }

    // A probe answered with reply: the one error its screen is told, and no answer taken.
    Error failureOf(const SandboxReply &reply) {
        // The handler returns the same reply to every request, so a redirect back to the probe
        // keeps redirecting.
        server.handle("test/probe.json", [reply](const SandboxRequest &) { return reply; });
        RecordingDelegate delegate;
        ProbeAction action(&delegate);
        action.start();
        EXPECT_TRUE(finish(action));
        EXPECT_EQ(action.finished, 0);
        EXPECT_EQ(delegate.errors.size(), 1);
        // value(0) gives a default Error when none arrived; the EXPECTs above have already failed
        // in that case.
        return delegate.errors.value(0);
    }
    static SandboxReply gzipped(const QByteArray &body) {
        SandboxReply reply;
        reply.body = body;
        reply.headers = {{"Content-Encoding", "gzip"}};
        return reply;
    }

    SandboxServer other;  // another origin: a picture host, the review host, a stranger
};

TEST_F(DataSafetyTest, CrossOriginRedirectSendsNoCookieAndChangesNoLogin) {
    logIn();
    const QString target = other.baseUrl() + "evil.json";
    server.handle("test/probe.json", [target](const SandboxRequest &) {
        SandboxReply reply;
        reply.status = 302;
        reply.headers = {{"Location", target.toUtf8()}};
        return reply;
    });
    other.handle("evil.json", [](const SandboxRequest &) {
        SandboxReply reply = SandboxReply::envelope(QJsonValue::Null);
        reply.setCookies = {"tk=stolen", "PHPSESSID=stolen"};
        return reply;
    });
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.startCached(1, 0);
    ASSERT_TRUE(finish(action));

    // The redirect to another origin is refused. The other server sees no request, the error is
    // TransferFailed, the login fields keep their values, and nothing is stored.
    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors[0].code, LanqiRequestError::TransferFailed);
    EXPECT_TRUE(other.requests().isEmpty());
    EXPECT_EQ(record()->mtk(), "good-token");
    EXPECT_EQ(record()->mphpsessid(), "good-session");
    TestSupport::processEvents();
    // Events are pumped and writes flushed before the cache check, so a late store would be seen.
    LQURLCache::sharedURLCache()->waitForPendingWrites();
    EXPECT_FALSE(LQURLCache::sharedURLCache()->isCachedForRequest(action.request()));
}

TEST_F(DataSafetyTest, SameOriginRedirectIsFollowedButItsAnswerIsNotStored) {
    logIn();
    server.handle("test/probe.json", [this](const SandboxRequest &) {
        SandboxReply reply;
        reply.status = 302;
        reply.headers = {{"Location", (server.baseUrl() + "test/moved.json").toUtf8()}};
        return reply;
    });
    script("test/moved.json", 200, envelope("1", "", "moved"));
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.startCached(1, 0);
    ASSERT_TRUE(finish(action));
    // The same-origin hop is followed and sends the tk cookie, but its answer is still not stored.
    EXPECT_EQ(action.retMessage(), "moved");
    EXPECT_EQ(server.requests().last().cookie("tk"), "good-token");
    TestSupport::processEvents();
    LQURLCache::sharedURLCache()->waitForPendingWrites();
    EXPECT_FALSE(LQURLCache::sharedURLCache()->isCachedForRequest(action.request()));
}

// Whether the client refuses the hop itself or cannot follow it at all, the screen gets the
// shared words of a failed transfer, never the bare redirect status.
TEST_F(DataSafetyTest, EveryRefusedRedirectEndsInTheSharedMessageWithItsCode) {
    logIn();
    const QList<QPair<const char *, QString>> targets = {
        {"a local file", QStringLiteral("file:///etc/hostname")},
        {"another host", other.baseUrl() + "evil.json"},
        {"a scheme the client has no loader for", QStringLiteral("gopher://127.0.0.1/x")},
        {"itself, round and round", server.baseUrl() + "test/probe.json"},
    };
    // A local file, another host, an unknown scheme and a self-loop must all give the same domain,
    // TransferFailed, and the shared text with 20001.
    for (const auto &[what, target] : targets) {
        SCOPED_TRACE(what);
        SandboxReply redirect;
        redirect.status = 302;
        redirect.headers = {{"Location", target.toUtf8()}};
        const Error error = failureOf(redirect);
        EXPECT_EQ(error.domain, LQURLError::Domain);
        EXPECT_EQ(error.code, LanqiRequestError::TransferFailed);
        EXPECT_EQ(error.description, QStringLiteral("当前网络异常，请稍后刷新!\n(错误代码:20001)"));
    }
    EXPECT_TRUE(other.requests().isEmpty());
    EXPECT_EQ(record()->mtk(), "good-token");
}

TEST_F(DataSafetyTest, LoginValuesGoOnlyToTheApiOriginAndOnlyItsCookiesAreTaken) {
    logIn();
    other.handle("ajax/report_info.json", [](const SandboxRequest &) {
        SandboxReply reply = SandboxReply::envelope(QJsonArray{});
        reply.setCookies = {"tk=from-review-host"};
        return reply;
    });
    RecordingDelegate delegate;
    OtherHostAction review(&delegate, other.origin() + "/ajax/report_info.json");
    review.startOther();
    ASSERT_TRUE(finish(review));
    ASSERT_EQ(other.requests().size(), 1);
    const SandboxRequest sent = other.requests().first();
    for (const char *name : {"tk", "PHPSESSID", "account", "JHC", "nickname"})
        EXPECT_FALSE(sent.cookieHeader.contains(QByteArray(name) + "=")) << name << " " << sent.cookieHeader.constData();
    EXPECT_EQ(sent.cookie("platform"), "iphone");  // the common values still go
    // The review host's Set-Cookie tk is not taken; the API origin still gets tk and PHPSESSID
    // afterwards.
    EXPECT_EQ(record()->mtk(), "good-token");

    ProbeAction api(&delegate);
    api.start();
    ASSERT_TRUE(finish(api));
    EXPECT_EQ(server.requests().last().cookie("tk"), "good-token");
    EXPECT_EQ(server.requests().last().cookie("PHPSESSID"), "good-session");
}

TEST_F(DataSafetyTest, LegacyEngineSendsItsStoredCookieTextOnlyToTheApiOrigin) {
    logIn();
    YKHttpAPIHelper::resetCookieInHead();
    YKHttpEngine *engine = YKHttpAPIHelper::shareHttpEngine();
    QObject receiver;
    // The same engine sends one request to each origin. The other origin must get no Cookie header
    // at all, and the API origin gets tk.
    engine->startDefaultAsynchronousRequest(other.baseUrl() + "legacy.json", {{"a", "1"}}, &receiver, nullptr,
                                            nullptr);
    engine->startDefaultAsynchronousRequest(server.baseUrl() + "legacy.json", {{"a", "1"}}, &receiver, nullptr,
                                            nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return other.requests().size() == 1 && server.requests().size() == 1; }));
    EXPECT_TRUE(other.requests().first().cookieHeader.isEmpty());
    EXPECT_EQ(server.requests().first().cookie("tk"), "good-token");
}

TEST_F(DataSafetyTest, PictureRequestsCarryNoCookie) {
    logIn();
    const LQURLRequest request = LQNetworking::imageRequest(other.origin() + "/img/deal_1_64x64.jpg");
    bool done = false;
    // Both the success and the failure callbacks set done, so the test waits either way and then
    // checks that the logged-in user's picture request carried no Cookie header.
    LQHTTPClient::imageClient().enqueue(
        request, [&](LQHTTPRequestOperation *, const QByteArray &) { done = true; },
        [&](LQHTTPRequestOperation *, const Error &) { done = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    ASSERT_EQ(other.requests().size(), 1);
    EXPECT_TRUE(other.requests().first().cookieHeader.isEmpty());
}

TEST_F(DataSafetyTest, BadAnswersNeverReplaceTheStoredGoodOne) {
    const QByteArray good = envelope("1", "", "good list");
    // Each case first stores a good answer and then serves a bad one: truncated JSON, an array,
    // result 0, and a 5 MiB message.
    const struct {
        const char *what;
        QByteArray body;
    } cases[] = {
        {"invalid", "{\"result\":\"1\",\"data\":"},
        {"array", "[1,2,3]"},
        {"result zero", envelope("0", "", "maintenance")},
        {"oversize", "{\"result\":\"1\",\"message\":\"" + QByteArray(5 * 1024 * 1024, 'x') + "\"}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        storeGoodAnswer(good);
        script("test/probe.json", 200, c.body);
        {
            RecordingDelegate delegate;
            ProbeAction action(&delegate);
            action.startCached(1, 0);
            ASSERT_TRUE(finish(action));
        }
        TestSupport::processEvents();
        LQURLCache::sharedURLCache()->waitForPendingWrites();
        // Then the network fails: the fallback serves the good answer.
        script("test/probe.json", 502, "bad gateway");
        RecordingDelegate delegate;
        ProbeAction action(&delegate);
        action.startCached(1, 0);
        ASSERT_TRUE(finish(action));
        EXPECT_EQ(action.finished, 1);
        EXPECT_EQ(action.retMessage(), "good list");
        EXPECT_TRUE(delegate.errors.isEmpty());
        // Clearing the cache keeps each case independent of the one before.
        LQURLCache::sharedURLCache()->removeAllCachedResponses();
    }
}

TEST_F(DataSafetyTest, OnlyRequestsThatReadTheCacheBackStoreTheirAnswer) {
    script("test/probe.json", 200, envelope("1", "", "personal"));
    {
        RecordingDelegate delegate;
        ProbeAction plain(&delegate);
        plain.start();
        ASSERT_TRUE(finish(plain));
        TestSupport::processEvents(50);
        LQURLCache::sharedURLCache()->waitForPendingWrites();
        // A plain start leaves the cache empty with disk usage 0; only the cached start stores its
        // answer, and only after the finish hook.
        EXPECT_FALSE(LQURLCache::sharedURLCache()->isCachedForRequest(plain.request()));
        EXPECT_EQ(LQURLCache::sharedURLCache()->currentDiskUsage(), 0);
    }
    script("test/probe.json", 200, envelope("1", "", "catalogue"));
    RecordingDelegate delegate;
    CacheWatchingAction cached(&delegate);
    cached.startCached(1, 0);
    ASSERT_TRUE(finish(cached));
    // The screen had the answer before the cache took it; the cache took it right after.
    EXPECT_FALSE(cached.cachedWhenAnswered);
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return LQURLCache::sharedURLCache()->isCachedForRequest(cached.request()); }));
    LQURLCache::sharedURLCache()->waitForPendingWrites();
    EXPECT_GT(LQURLCache::sharedURLCache()->currentDiskUsage(), 0);
}

TEST_F(DataSafetyTest, HugeAnswerIsStoppedWithAMessageAndMemoryStaysBounded) {
    // With a length announced and sent chunked without one: Qt's own thread must not take in
    // the whole body before the first arrival is looked at.
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with a length");
        const long before = peakResidentKiB();
        const qint64 sentBefore = server.generatedBytesSent();
        // The sandbox generates 50 MiB. Peak RSS may grow by less than 40 * 1024 KiB, and the
        // bytes sent are read from the sandbox's own counter.
        const qint64 size = 50 * 1024 * 1024;
        ScriptedReply huge;
        huge.generatedBodyBytes = chunked ? -size : size;  // negative: sent chunked
        server.script("test/probe.json", huge);
        RecordingDelegate delegate;
        ProbeAction action(&delegate);
        action.start();
        ASSERT_TRUE(finish(action));
        ASSERT_EQ(delegate.errors.size(), 1);
        EXPECT_EQ(delegate.errors[0].code, LanqiRequestError::TransferFailed);
        EXPECT_FALSE(delegate.errors[0].description.isEmpty());
        EXPECT_EQ(action.finished, 0);
        // Stopped as it arrived: the client took the limit, its read buffer's margin and what the
        // kernel's socket buffers hold at most (they grow with load), and memory never held the rest.
        EXPECT_LT(server.generatedBytesSent() - sentBefore,
                  LQHTTPClient::sharedClient().maximumAnswerSize() + 1024 * 1024 +
                      socketBufferCeiling("tcp_rmem") + socketBufferCeiling("tcp_wmem"));
        EXPECT_LT(peakResidentKiB() - before, 40 * 1024);
    }
}

TEST_F(DataSafetyTest, HugePictureIsStoppedAtItsOwnLimit) {
    ScriptedReply huge;
    huge.generatedBodyBytes = 20 * 1024 * 1024;
    huge.contentType = "image/jpeg";
    server.script("img/huge.jpg", huge);
    // A 20 MiB picture fails with DataLengthExceedsMaximum. The picture client's limit is
    // DefaultMaximumPictureSize, which is above the API client's answer limit.
    std::optional<Error> failure;
    LQHTTPClient::imageClient().enqueue(
        LQNetworking::imageRequest(server.origin() + "/img/huge.jpg"), [](LQHTTPRequestOperation *, const QByteArray &) {},
        [&](LQHTTPRequestOperation *, const Error &error) { failure = error; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failure.has_value(); }, 10000));
    EXPECT_EQ(failure->code, LQURLError::DataLengthExceedsMaximum);
    EXPECT_EQ(LQHTTPClient::imageClient().maximumAnswerSize(), LQHTTPClient::DefaultMaximumPictureSize);
    EXPECT_GT(LQHTTPClient::DefaultMaximumPictureSize, LQHTTPClient::sharedClient().maximumAnswerSize());
}

TEST_F(DataSafetyTest, OddCookieValuesAreRefusedOnArrival) {
    logIn();
    const struct {
        const char *what;
        QByteArray setCookie;
    } cases[] = {
        {"control character", QByteArray("PHPSESSID=ab") + char(0x01) + "cd"},
        {"delete character", QByteArray("tk=ab") + char(0x7f)},
        {"oversize", "tk=" + QByteArray(8000, 'a')},
    };
    // A control byte, a DEL byte or an 8000-byte value in a Set-Cookie each leave the stored
    // session and token unchanged.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        script("test/probe.json", 200, envelope("1"), {c.setCookie});
        RecordingDelegate delegate;
        ProbeAction action(&delegate);
        action.setIsSynchronous(1);
        action.start();
        ASSERT_TRUE(finish(action));
        EXPECT_EQ(record()->mphpsessid(), "good-session");
        EXPECT_EQ(record()->mtk(), "good-token");
    }
    // The session still goes out with the next call.
    ProbeAction next(nullptr);
    next.start();
    ASSERT_TRUE(finish(next));
    EXPECT_EQ(server.requests().last().cookie("PHPSESSID"), "good-session");
    EXPECT_EQ(server.requests().last().cookie("tk"), "good-token");
}

TEST_F(DataSafetyTest, CookieValueCheck) {
    // Percent escapes and -_.~ are accepted up to MaxCookieValueLength bytes. One byte more, CR
    // LF, a semicolon or an embedded NUL are refused.
    EXPECT_TRUE(YKHttpAPIHelper::isAcceptableCookieValue("abc%40def-_.~"));
    EXPECT_TRUE(YKHttpAPIHelper::isAcceptableCookieValue(QByteArray(YKHttpAPIHelper::MaxCookieValueLength, 'a')));
    EXPECT_FALSE(YKHttpAPIHelper::isAcceptableCookieValue(QByteArray(YKHttpAPIHelper::MaxCookieValueLength + 1, 'a')));
    EXPECT_FALSE(YKHttpAPIHelper::isAcceptableCookieValue("a\r\nSet-Cookie: x"));
    EXPECT_FALSE(YKHttpAPIHelper::isAcceptableCookieValue("a;b"));
    EXPECT_FALSE(YKHttpAPIHelper::isAcceptableCookieValue(QByteArray("a\0b", 3)));
}

TEST_F(DataSafetyTest, ApiCallsAskForGzipExactlyAndDecodeIt) {
    const QByteArray plain = envelope("1", "", "压缩的回答");
    const SandboxReply compressed = gzipped(gzip(plain));
    server.handle("test/probe.json", [compressed](const SandboxRequest &) { return compressed; });
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start();
    ASSERT_TRUE(finish(action));
    // The request asks for exactly "gzip", and the compressed envelope, including its non-ASCII
    // message, is decoded before it is read.
    EXPECT_EQ(server.requests().last().header("accept-encoding"), "gzip");
    EXPECT_EQ(action.retMessage(), "压缩的回答");
    EXPECT_TRUE(delegate.errors.isEmpty());
}

TEST_F(DataSafetyTest, DamagedGzipAnswerIsAnErrorNeverGarbage) {
    QByteArray plain;
    // 4000 bytes of a repeating 23-letter pattern. Half the gzip stream, and the stream with its
    // middle byte XORed with 0x55, must each fail as TransferFailed.
    for (int i = 0; i < 4000; ++i) plain += char('a' + (i * 7) % 23);
    const QByteArray whole = gzip(envelope("1", "", QString::fromLatin1(plain)));
    QByteArray flipped = whole;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
    for (const QByteArray &damaged : {whole.left(whole.size() / 2), flipped})
        EXPECT_EQ(failureOf(gzipped(damaged)).code, LanqiRequestError::TransferFailed);
}

TEST_F(DataSafetyTest, GzipBombIsStoppedAtTheAnswerLimit) {
    // 16 MiB of zeros compresses to less than DefaultMaximumAnswerSize. failureOf checks that the
    // answer is refused with exactly one error and no finish.
    const QByteArray bomb = gzip(QByteArray(16 * 1024 * 1024, '0'));
    ASSERT_LT(bomb.size(), LQHTTPClient::DefaultMaximumAnswerSize);
    failureOf(gzipped(bomb));
}

TEST_F(DataSafetyTest, PictureCachesAndEveryOtherFileTheClientMakesAreOwnerOnly) {
    // Loads one picture, fetches another, stores an API answer and flushes UserDefaults so that
    // the client's files exist. Every entry under AppPaths::root() must have no group or other
    // permission bits, and more than 8 entries must be seen.
    ImageView view;
    HJImageUtility::queueLoadImageFromUrl(server.origin() + "/img/deal_3_64x64.jpg", &view);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return HJImageUtility::isCached(server.origin() + "/img/deal_3_64x64.jpg"); }));
    EXPECT_FALSE(HJImageUtility::imageFromUrl(server.origin() + "/img/deal_4_64x64.jpg").isNull());
    storeGoodAnswer(envelope("1"));
    UserDefaults::standard().synchronize();

    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    int seen = 0;
    QDirIterator it(AppPaths::root(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++seen;
        EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions()) << path.toStdString();
    }
    EXPECT_GT(seen, 8);
}

}  // namespace
