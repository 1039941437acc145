/*
 * Checks the older HTTP parts: request signing and GET joining, the shared engine's cookie header,
 * form posts and time-out retries against the sandbox server, YKHttpRequest's synchronous and
 * helper-based loads, RequestResultData's success rule and the response file cache. The sandbox
 * tests script replies per path on ApiTest's server, then read the recorded requests back to check
 * fields and cookies. Receiver's done and fail slots are handed to the loaders by name and record
 * the outcome. The cache test swaps in a virtual clock, so ageing is driven by advance() instead
 * of real waiting.
 */
#include "ApiTestSupport.h"

#include "api/HttpResponseCacheManager.h"
#include "api/RequestResultData.h"
#include "api/YKHttpAPIHelper.h"
#include "api/YKHttpEngine.h"
#include "api/YKHttpRequest.h"
#include "foundation/YKStringUtility.h"

namespace {

// The expected string is a's 1, b's 2 and userid's 9 in key order, with md5 where authtype falls.
// The returned map has authtype and sign added and userid removed.
TEST(LegacyEngineTest, SigningSortsByKeyAndKeepsUseridOutOfTheFields) {
    const QVariantMap signedParams =
        YKHttpAPIHelper::getFinalpostParams({{"a", "1"}, {"b", "2"}, {"userid", "9"}});
    EXPECT_EQ(signedParams.value("sign").toString(), YKStringUtility::YKMD5("1md529"));
    EXPECT_EQ(signedParams.keys(), (QStringList{"a", "authtype", "b", "sign"}));
    // With no parameters there is nothing to sign, so no sign or authtype key is added either.
    EXPECT_TRUE(YKHttpAPIHelper::getFinalpostParams({}).isEmpty());
}

TEST(LegacyEngineTest, GetParamListJoinsWithQuestionMarkThenAmpersand) {
    // The first pair follows '?' and each later pair follows '&'. Values are not percent-encoded:
    // "x y" keeps its space.
    EXPECT_EQ(YKHttpEngine::buildGetParamList("http://h/p", {{"a", "1"}, {"b", "x y"}}), "http://h/p?a=1&b=x y");
}

TEST(LegacyEngineTest, ResetCookieInHeadMakesTheEngineWithTheCookie) {
    // The session id must be stored in the shared user data before resetCookieInHead(), which
    // builds the header from it.
    YKUserInfoUtility::shareData()->m_userDataInfo()->setMphpsessid("s1");
    YKHttpAPIHelper::resetCookieInHead();
    const QString cookie = YKHttpAPIHelper::shareHttpEngine()->m_dict_header().value("Cookie").toString();
    EXPECT_TRUE(cookie.startsWith("platform=iphone; "));
    EXPECT_TRUE(cookie.contains("PHPSESSID=s1"));
}

class LegacyEngineSandboxTest : public ApiTest {};

// Receives a loader's answer through slots named by string: done keeps the text, fail only raises
// a flag.
class Receiver : public QObject {
    Q_OBJECT
public:
    QString text;
    bool failed = false;
public slots:
    void done(const QString &answer) { text = answer; }
    void fail(const QString &) { failed = true; }
};

TEST_F(LegacyEngineSandboxTest, PostsFormWithTheStoredCookieAndAnswersTheTarget) {
    script("test/legacy.json", 200, envelope("1", "", "legacy"));
    Receiver receiver;
    YKHttpAPIHelper::startLoadYK(server.baseUrl() + "test/legacy.json", {{"k", "v w"}}, &receiver, "done", "fail");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !receiver.text.isEmpty(); }));
    EXPECT_TRUE(receiver.text.contains("legacy"));
    ASSERT_EQ(server.requests().size(), 1);
    // The form value "v w" reaches the server unchanged, and the platform cookie from the shared
    // engine's header is sent with the post.
    EXPECT_EQ(server.requests().first().field("k"), "v w");
    EXPECT_EQ(server.requests().first().cookie("platform"), "iphone");
}

TEST_F(LegacyEngineSandboxTest, ATimedOutRequestGoesAgainWhileItHasRetries) {
    // Runs once with no retries and once with one, against the same two-reply script.
    for (const int retries : {0, 1}) {
        // Requests are cleared on each pass so that the counts below cover only that pass.
        server.clearRequests();
        // The first answer comes too late; a second sending is answered at once. The time-out
        // leaves a busy machine room to answer the second one.
        server.script("test/slow.json", ScriptedReply{200, envelope("1", "", "late"), 4000});
        server.script("test/slow.json", ScriptedReply{200, envelope("1", "", "again"), 0});
        YKHttpEngine engine;
        engine.m_timeInterval_timeout = 1.0;
        engine.m_int_numberOfTimesToRetryOnTimeout = retries;
        Receiver receiver;
        const int id = engine.startDefaultAsynchronousRequest(server.baseUrl() + "test/slow.json", {{"k", "v"}},
                                                              &receiver, "done", "fail");
        // The request leaves the engine's table once it ends, by success or by failure. The wait
        // allows 10000 because of the delayed reply.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !engine.findRequestByRequestID(id); }, 10000));
        if (retries == 0) {
            EXPECT_TRUE(receiver.failed);
            // With no retries, the time-out goes straight to the fail slot after a single sending.
            EXPECT_EQ(server.requests().size(), 1);
        } else {
            EXPECT_TRUE(receiver.text.contains("again"));
            ASSERT_EQ(server.requests().size(), 2);
            // The retry sends the same form again, so the second request carries k=v.
            EXPECT_EQ(server.requests().last().field("k"), "v");
        }
        // Drops any reply left unused, so the next pass's first sending does not meet the earlier
        // "again" reply.
        server.clearScripts();
    }
}

TEST_F(LegacyEngineSandboxTest, UtilityLoadsSynchronouslyAndThroughATargetHelper) {
    script("test/sync.json", 200, envelope("1", "", "sync"));
    // The synchronous load returns the body as an optional; the extra header goes with the form.
    const auto text = YKHttpRequest::loadUrlString(server.baseUrl() + "test/sync.json", {{"a", "1"}},
                                                   {{"X-Extra", "yes"}});
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains("sync"));
    EXPECT_EQ(server.requests().last().field("a"), "1");
    // An unscripted path gives no value instead of an empty string.
    EXPECT_FALSE(YKHttpRequest::loadUrlString(server.baseUrl() + "test/missing.json", {}).has_value());

    script("test/async.json", 200, envelope("1", "", "async"));
    Receiver receiver;
    // The helper forwards the answer to the receiver's done slot.
    YKHttpRequestHelper_NSString helper(&receiver, "done");
    YKHttpRequest::startLoadUrlString(server.baseUrl() + "test/async.json", &helper, {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !receiver.text.isEmpty(); }));
    EXPECT_TRUE(receiver.text.contains("async"));
}

TEST(RequestResultDataTest, SuccessIsExactlyTheTextOne) {
    auto result = RequestResultData::CreateInstance();
    EXPECT_FALSE(result->isSuccess());
    // Success is a text comparison against "1": " 1" and "01" fail even though they read as the
    // number one. A fresh instance is not a success.
    for (const auto &[state, success] : QList<std::pair<QString, bool>>{{"1", true}, {" 1", false}, {"01", false}}) {
        result->setMstate(state);
        EXPECT_EQ(result->isSuccess(), success) << state.toStdString();
    }
}

TEST(ResponseFileCacheTest, KeysFileNamesAndAges) {
    auto &manager = HttpResponseCacheManager::GetInstance();
    // Parameters are sorted by key and each one is prefixed with a comma: {b=2, a=1} gives
    // "httpparm:,a=1,b=2". An empty map leaves only the prefix.
    EXPECT_EQ(HttpResponseCacheManager::getPartKeyForHttpParm({}), "httpparm:");
    EXPECT_EQ(HttpResponseCacheManager::getPartKeyForHttpParm({{"b", "2"}, {"a", "1"}}), "httpparm:,a=1,b=2");
    EXPECT_EQ(HttpResponseCacheManager::getPartKeyForHttpHead({{"postcode", "100"}}), "httphead:postcode=100");
    // '/' and '_' map to the same file name.
    EXPECT_EQ(HttpResponseCacheManager::filenameForKey("a/b"), HttpResponseCacheManager::filenameForKey("a_b"));
    // Nothing has been saved yet, so the load is empty even with a max age of 0.
    EXPECT_EQ(manager.LoadHttpResponse("u", "h", "p", 0).toString(), "");

    VirtualClock &clock = TestSupport::useVirtualClock();
    manager.SaveHttpResponse("u", "h", "p", QStringLiteral("answer"));
    EXPECT_EQ(manager.isExistInMem(HttpResponseCacheManager::GetHashKey("u", "h", "p")), 1);
    // Saved at clock zero and read at zero, well inside the 60 s age.
    EXPECT_EQ(manager.LoadHttpResponse("u", "h", "p", 60).toString(), "answer");
    clock.advance(61);
    // At 61 s the 60 s age has passed and the load is empty. With an age of 0 the same entry still
    // answers, so 0 means no age check.
    EXPECT_EQ(manager.LoadHttpResponse("u", "h", "p", 60).toString(), "");
    EXPECT_EQ(manager.LoadHttpResponse("u", "h", "p", 0).toString(), "answer");
    manager.RemoveHttpResponse("u", "h", "p");
    // After removal even the unchecked load finds nothing.
    EXPECT_EQ(manager.LoadHttpResponse("u", "h", "p", 0).toString(), "");
}

}  // namespace

#include "LegacyPartsTest.moc"
