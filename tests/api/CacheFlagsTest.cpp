/*
 * Checks the cache flags of startLoadUseSDCache through ProbeAction::startCached. The tests cover
 * answering from the store before any traffic, falling back to it only after a failure, and the
 * age limit. They also cover answers keyed by their fields, stored answers with no Set-Cookie,
 * removal, and reading the disk cache back after the shared cache is rebuilt. storeAnswer() primes
 * the store with one cached request and waits until the entry exists and is written, so that later
 * steps see it.
 */
#include "ApiTestSupport.h"

#include "platform/Clock.h"

namespace {

class CacheFlagsTest : public ApiTest {
protected:
    // One request with a cache flag: it stores its good answer once the screen has it.
    void storeAnswer(const QByteArray &body, QList<QByteArray> cookies = {}) {
        script("test/probe.json", 200, body, std::move(cookies));
        RecordingDelegate delegate;
        ProbeAction action(&delegate);
        // afterFailure=1 makes the request store its good answer. The entry appears only after the
        // hook, hence the wait on isCachedForRequest.
        action.startCached(1, 0);
        ASSERT_TRUE(finish(action));
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return LQURLCache::sharedURLCache()->isCachedForRequest(action.request()); }));
        LQURLCache::sharedURLCache()->waitForPendingWrites();
    }
};

TEST_F(CacheFlagsTest, FirstRequestUseCacheAnswersFromTheStoreWithoutTraffic) {
    storeAnswer(envelope("1", "", "stored"));
    const auto before = server.requests().size();
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    // With an answer stored, firstRequest=1 serves it with no new server request and the usual
    // single stopLoading.
    action.startCached(0, 1);
    ASSERT_TRUE(finish(action));
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_EQ(action.retMessage(), "stored");
    EXPECT_EQ(delegate.calls, QStringList{"stopLoading"});
}

TEST_F(CacheFlagsTest, FirstRequestUseCacheWithoutAStoredAnswerLoads) {
    script("test/probe.json", 200, envelope("1", "", "fresh"));
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.startCached(0, 1);
    ASSERT_TRUE(finish(action));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(action.retMessage(), "fresh");
}

TEST_F(CacheFlagsTest, FirstRequestUseCacheSkipsAnAnswerOlderThanItsLimit) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    storeAnswer(envelope("1", "", "old"));
    // 301 passes the limit of 300 given below, so the stored answer is skipped and a second
    // request goes out.
    clock.advance(301);
    script("test/probe.json", 200, envelope("1", "", "new"));
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.startCached(0, 1, 300);
    ASSERT_TRUE(finish(action));
    EXPECT_EQ(action.retMessage(), "new");
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(CacheFlagsTest, DifferentFieldsAreDifferentAnswers) {
    storeAnswer(envelope("1", "", "page1"));
    script("test/probe.json", 200, envelope("1", "", "page2"));
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    // page=2 differs from the stored page=1, so nothing matches and the network answers.
    action.startCached(0, 1, 300, LQFormFields{{"page", "2"}});
    ASSERT_TRUE(finish(action));
    EXPECT_EQ(action.retMessage(), "page2");
}

TEST_F(CacheFlagsTest, OnlyAfterFailureFallsBackToTheStoredAnswerWithoutAnError) {
    storeAnswer(envelope("1", "", "stored"));
    script("test/probe.json", 500, "down");
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    // After a 500, afterFailure=1 serves the stored answer through the finish hook, and no error
    // reaches the delegate.
    action.startCached(1, 0);
    ASSERT_TRUE(finish(action));
    EXPECT_EQ(action.retMessage(), "stored");
    EXPECT_TRUE(delegate.errors.isEmpty());
    EXPECT_EQ(action.finished, 1);
}

TEST_F(CacheFlagsTest, OnlyAfterFailureWithoutAStoredAnswerReports20001) {
    server.stop();
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.startCached(1, 0);
    ASSERT_TRUE(finish(action));
    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors[0].code, 20001);
    EXPECT_EQ(delegate.errors[0].domain, "NSURLErrorDomain");
}

TEST_F(CacheFlagsTest, StoredAnswersNeverBringLoginCookiesBack) {
    storeAnswer(envelope("1"), {"tk=token1", "account=acc"});
    EXPECT_EQ(record()->mtk(), "token1");
    // The record is cleared after the cookies were captured. Serving from the store must not set
    // tk or account again, and the stored headers hold no Set-Cookie.
    record()->clearForLogout();

    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.startCached(0, 1);
    ASSERT_TRUE(finish(action));
    EXPECT_TRUE(record()->mtk().isEmpty());
    EXPECT_TRUE(record()->maccount().isEmpty());

    const auto stored = LQURLCache::sharedURLCache()->cachedResponseForRequest(action.request());
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(LQHeaders::contains(stored->response.headers, "Set-Cookie"));
}

TEST_F(CacheFlagsTest, RemoveCurrCacheDropsTheStoredAnswer) {
    storeAnswer(envelope("1", "", "stored"));
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.startCached(0, 1);
    ASSERT_TRUE(finish(action));
    action.RemoveCurrCache();
    EXPECT_FALSE(LQURLCache::sharedURLCache()->isCachedForRequest(action.request()));
}

TEST_F(CacheFlagsTest, ARestartReadsTheDiskCacheBack) {
    storeAnswer(envelope("1", "", "kept"));
    // A new process: a new cache over the same folder, nothing in memory.
    LQURLCache::setSharedURLCache(nullptr);
    LQURLCache::setSharedURLCache(LQURLCache::initWithCurrentDevice());
    LQHTTPClient::resetSharedClient();
    // Disk usage above zero shows that the entry reached disk before the old cache was dropped.
    EXPECT_GT(LQURLCache::sharedURLCache()->currentDiskUsage(), 0);

    // With the server stopped the load fails, and afterFailure=1 serves the entry read from disk,
    // without an error.
    server.stop();
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.startCached(1, 0);
    ASSERT_TRUE(finish(action));
    EXPECT_EQ(action.retMessage(), "kept");
    EXPECT_TRUE(delegate.errors.isEmpty());
}

}  // namespace
