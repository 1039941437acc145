/*
 * Exercises the HTTP response cache: how a request becomes a key, which answers reach disk entry
 * files as well as memory, how expiry is read from headers and dates, and what happens with
 * damaged entries and a damaged or hostile index. Most tests build a cache with a 1 MiB memory
 * part on the default cache folder. They call waitForPendingWrites before looking at files,
 * because entries are written on the cache's own thread. Tests that depend on access order, expiry
 * or the maintenance timer drive a virtual clock.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

#include "api/LQURLCache.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/PropertyList.h"
#include "support/TestSupport.h"

namespace {

// The body is part of the cache key, so two bodies sent to one URL make two entries.
LQURLRequest post(const QString &url, const QByteArray &body) {
    LQURLRequest request;
    request.url = QUrl(url);
    request.method = "POST";
    request.body = body;
    request.hasBody = true;
    return request;
}

// Status 200 and no headers unless they are given.
LQCachedURLResponse answer(const QByteArray &body, LQHeaderList headers = {}, int status = 200) {
    LQCachedURLResponse response;
    response.response.statusCode = status;
    response.response.headers = std::move(headers);
    response.data = body;
    return response;
}

class URLCacheTest : public ::testing::Test {
protected:
    // The memory part is 1 << 20 bytes. The disk capacity can be lowered to force trimming.
    std::unique_ptr<LQURLCache> makeCache(qint64 disk = LQURLCache::DefaultDiskCapacity) {
        return std::make_unique<LQURLCache>(1 << 20, disk, LQURLCache::defaultCachePath());
    }
    // Entry files are named by their keys, which begin with "2_", so the index file
    // cacheInfo.plist is left out.
    static QStringList entryFiles() {
        return QDir(LQURLCache::defaultCachePath()).entryList({"2_*"}, QDir::Files);
    }
};

TEST_F(URLCacheTest, KeysFollowUrlAndBody) {
    const LQURLRequest a = post("http://h/msapi/x.json", "page=1");
    EXPECT_EQ(LQURLCache::cacheKeyForRequest(a),
              "2_" + QCryptographicHash::hash("http://h/msapi/x.json/page=1", QCryptographicHash::Md5).toHex());
    EXPECT_NE(LQURLCache::cacheKeyForRequest(a), LQURLCache::cacheKeyForRequest(post("http://h/msapi/x.json", "page=2")));
    LQURLRequest get;
    get.url = QUrl("http://h/a.png");
    // A request without a body gets the same key as its bare URL.
    EXPECT_EQ(LQURLCache::cacheKeyForRequest(get), LQURLCache::cacheKeyForURL(get.url));
    LQURLRequest fragment;
    fragment.url = QUrl("http://h/a.png#top");
    // The fragment is dropped when the request is made canonical, so "#top" does not split one
    // resource into two entries.
    EXPECT_EQ(LQURLCache::canonicalRequestForRequest(fragment).url.toString(), "http://h/a.png");
}

TEST_F(URLCacheTest, SameBodyTwiceIsOneEntryCountedOnce) {
    auto cache = makeCache();
    const LQURLRequest request = post("http://h/x.json", "a=1");
    cache->storeCachedResponse(answer("first"), request);
    // This store replaces the first under the same key. Three stores therefore leave two files,
    // and the usage counts the replaced entry once, matching the real file sizes.
    cache->storeCachedResponse(answer("second!"), request);
    cache->storeCachedResponse(answer("other"), post("http://h/x.json", "a=2"));
    cache->waitForPendingWrites();
    EXPECT_EQ(entryFiles().size(), 2);
    qint64 sum = 0;
    for (const QString &name : entryFiles()) sum += QFileInfo(LQURLCache::defaultCachePath() + "/" + name).size();
    EXPECT_EQ(cache->currentDiskUsage(), sum);
    EXPECT_EQ(cache->cachedResponseForRequest(request)->data, "second!");
}

TEST_F(URLCacheTest, AFragmentIsFoundWithoutIt) {
    auto cache = makeCache();
    LQURLRequest withFragment;
    withFragment.url = QUrl("http://h/p.png#a");
    cache->storeCachedResponse(answer("img"), withFragment);
    LQURLRequest plain;
    plain.url = QUrl("http://h/p.png");
    // Found through the plain URL because both requests reduce to the same canonical request.
    ASSERT_TRUE(cache->cachedResponseForRequest(plain).has_value());
    EXPECT_TRUE(cache->isCached(QUrl("http://h/p.png")));
}

struct StoreCase {
    const char *name;
    LQHeaderList headers;
    int status;
    bool onDisk;
};

class DiskPolicyTest : public URLCacheTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(DiskPolicyTest, GoesToDiskOnlyWhenFreshLongEnough) {
    auto cache = makeCache();
    // The case name is the body, so each case gets its own key.
    const LQURLRequest request = post("http://h/p.json", GetParam().name);
    cache->storeCachedResponse(answer("body", GetParam().headers, GetParam().status), request);
    cache->waitForPendingWrites();
    EXPECT_EQ(!entryFiles().isEmpty(), GetParam().onDisk);
    EXPECT_TRUE(cache->cachedResponseForRequest(request).has_value());  // memory in every case
}

// The cases show that max-age 600 is long enough for disk and 120 is not, and that an ETag keeps
// an answer on disk despite no-store.
INSTANTIATE_TEST_SUITE_P(
    Headers, DiskPolicyTest,
    ::testing::Values(StoreCase{"plain", {}, 200, true},
                      StoreCase{"maxAge600", {{"Cache-Control", "max-age=600"}}, 200, true},
                      StoreCase{"maxAge120", {{"Cache-Control", "max-age=120"}}, 200, false},
                      StoreCase{"maxAge0", {{"Cache-Control", "max-age=0"}}, 200, false},
                      StoreCase{"noStore", {{"Cache-Control", "no-store"}}, 200, false},
                      StoreCase{"etagNoStore", {{"ETag", "\"x\""}, {"Cache-Control", "no-store"}}, 200, true},
                      StoreCase{"redirect302", {}, 302, false},
                      StoreCase{"pragma", {{"Pragma", "no-cache"}}, 200, false}),
    [](const auto &info) { return std::string(info.param.name); });

struct DateCase {
    const char *text;
    qint64 seconds;  // -1: none
};

class HttpDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(HttpDateTest, ReadsExactlyTheThreeForms) {
    const auto date = LQURLCache::dateFromHttpDateString(QString::fromLatin1(GetParam().text));
    if (GetParam().seconds < 0) {
        EXPECT_FALSE(date.has_value());
    } else {
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(date->toSecsSinceEpoch(), GetParam().seconds);
    }
}

// The comma form, the dashed form with a two-digit year and the form with a space-padded day and
// the year last all give the same instant. A leading space, another zone name, a lower-case day or
// month, ISO 8601 and the empty string give none.
INSTANTIATE_TEST_SUITE_P(Forms, HttpDateTest,
                         ::testing::Values(DateCase{"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
                                           DateCase{"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
                                           DateCase{"Sun Nov  6 08:49:37 1994", 784111777},
                                           DateCase{" Sun, 06 Nov 1994 08:49:37 GMT", -1},
                                           DateCase{"Sun, 06 Nov 1994 08:49:37 UTC", -1},
                                           DateCase{"sun, 06 Nov 1994 08:49:37 GMT", -1},
                                           DateCase{"Sun, 06 nov 1994 08:49:37 GMT", -1},
                                           DateCase{"1994-11-06T08:49:37Z", -1}, DateCase{"", -1}));

TEST(ExpiryTest, FollowsHttpCachingRules) {
    // The clock starts at the Date header's instant, so now equals that Date and expiries read as
    // offsets from it.
    VirtualClock &clock = TestSupport::useVirtualClock(784111777);
    const double now = clock.now();
    const QByteArray date = "Sun, 06 Nov 1994 08:49:37 GMT";
    // With only a Date, the lifetime defaults to 3600 seconds.
    EXPECT_EQ(*LQURLCache::expirationDateFromHeaders({{"Date", date}}, 200), now + 3600);
    // Spaces around the equals sign of max-age are accepted.
    EXPECT_EQ(*LQURLCache::expirationDateFromHeaders({{"Date", date}, {"Cache-Control", "max-age = 600"}}, 200), now + 600);
    EXPECT_EQ(*LQURLCache::expirationDateFromHeaders({{"Date", date}, {"Expires", "Sun, 06 Nov 1994 09:49:37 GMT"}}, 200),
              now + 3600);
    // An unparseable Expires with no Date yields no expiry.
    EXPECT_FALSE(LQURLCache::expirationDateFromHeaders({{"Expires", "soon"}}, 200));
    // Last-Modified one hour before Date gives 360 seconds, a tenth of that hour.
    EXPECT_EQ(*LQURLCache::expirationDateFromHeaders({{"Date", date}, {"Last-Modified", "Sun, 06 Nov 1994 07:49:37 GMT"}}, 200),
              now + 360);
    // With no headers, statuses 404 and 307 get no expiry at all.
    EXPECT_FALSE(LQURLCache::expirationDateFromHeaders({}, 404));
    EXPECT_FALSE(LQURLCache::expirationDateFromHeaders({}, 307));
}

TEST(MemoryCapacityTest, ByDeviceModel) {
    // Capacities are written as shifts: 1 << 20 is 1 MiB and 80 << 20 is 80 MiB.
    EXPECT_EQ(LQURLCache::memoryCapacityForModel("iPhone1,2"), 1 << 20);
    EXPECT_EQ(LQURLCache::memoryCapacityForModel("iPhone1,3"), 80 << 20);
    EXPECT_EQ(LQURLCache::memoryCapacityForModel("iPhone5,2"), 8 << 20);
    EXPECT_EQ(LQURLCache::memoryCapacityForModel("iPod4,1"), 2 << 20);
    EXPECT_EQ(LQURLCache::memoryCapacityForModel("x86_64"), 80 << 20);
}

TEST_F(URLCacheTest, DamagedEntryIsAMissAndIsRemoved) {
    const LQURLRequest request = post("http://h/d.json", "a=1");
    {
        auto cache = makeCache();
        cache->storeCachedResponse(answer(QByteArray(2000, 'x')), request);
    }
    const QString path = LQURLCache::defaultCachePath() + "/" + LQURLCache::cacheKeyForRequest(request);
    // Two kinds of damage: cutting the last 100 bytes, and flipping bits in the fifth byte from
    // the end.
    for (const auto &damage : {std::function<void(QByteArray &)>([](QByteArray &b) { b.chop(100); }),
                               std::function<void(QByteArray &)>([](QByteArray &b) { b[b.size() - 5] ^= 0x55; })}) {
        {
            auto cache = makeCache();
            // Each round stores the entry again first, because the round before expects its file
            // to be removed.
            cache->storeCachedResponse(answer(QByteArray(2000, 'x')), request);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        damage(bytes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        auto cache = makeCache();
        // A fresh cache reading the damaged file reports a miss, deletes the file and counts
        // nothing for it.
        EXPECT_FALSE(cache->cachedResponseForRequest(request).has_value());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(cache->currentDiskUsage(), 0);
    }
}

TEST_F(URLCacheTest, DamagedIndexStartsEmpty) {
    AppPaths::ensureDir(LQURLCache::defaultCachePath());
    QFile index(LQURLCache::defaultCachePath() + "/cacheInfo.plist");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // An index cut off in the middle of a key, which cannot be parsed.
    index.write("<plist><dict><key>sizes");
    index.close();
    auto cache = makeCache();
    // The unreadable index counts as empty. The next store writes a new index with exactly one
    // size and one access.
    EXPECT_EQ(cache->currentDiskUsage(), 0);
    cache->storeCachedResponse(answer("b"), post("http://h/i.json", "x"));
    cache->waitForPendingWrites();
    const auto root = PropertyList::readFile(index.fileName());
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->toMap().value("sizes").toMap().size(), 1);
    EXPECT_EQ(root->toMap().value("accesses").toMap().size(), 1);
}

TEST_F(URLCacheTest, IndexNamesOnlyEntryFilesItMayTouch) {
    AppPaths::ensureDir(LQURLCache::defaultCachePath());
    QFile outside(AppPaths::caches() + "/keep.txt");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("x");
    outside.close();
    // The index names a path leading out of the cache folder, with a huge size and the oldest
    // possible access time.
    PropertyList::writeFile(LQURLCache::defaultCachePath() + "/cacheInfo.plist",
                            QVariantMap{{"sizes", QVariantMap{{"../keep.txt", 999999999}}},
                                        {"accesses", QVariantMap{{"../keep.txt", QDateTime::fromSecsSinceEpoch(0)}}}});
    // With a disk capacity of 10 bytes, any entry that was counted would be over capacity and
    // trimmed by maintenance.
    auto cache = std::make_unique<LQURLCache>(1 << 20, 10, LQURLCache::defaultCachePath());
    // Usage 0 shows the bad name was not counted. keep.txt surviving maintenance shows it was
    // never deleted.
    EXPECT_EQ(cache->currentDiskUsage(), 0);
    cache->periodicMaintenance();
    cache->waitForPendingWrites();
    EXPECT_TRUE(QFile::exists(outside.fileName()));
}

TEST_F(URLCacheTest, MaintenanceTrimsLeastRecentlyUsedToCapacity) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    auto cache = makeCache(2500);  // room for two 1000-byte answers with their headers
    QList<LQURLRequest> requests;
    for (int i = 0; i < 3; ++i) {
        requests << post("http://h/t.json", QByteArray::number(i));
        // Each store gets its own time: entry 0 at the start, entry 1 a second later, entry 2 two
        // seconds later.
        cache->storeCachedResponse(answer(QByteArray(1000, 'a' + i)), requests.last());
        cache->waitForPendingWrites();
        clock.advance(1);
    }
    // Clearing memory makes the next read come from disk. That read moves entry 0's access time
    // past entries 1 and 2.
    cache->removeAllCachedResponsesInMemory();
    ASSERT_TRUE(cache->cachedResponseForRequest(requests[0]).has_value());  // now the most recent read
    // Three entries of over 1000 bytes each exceed 2500 before trimming.
    EXPECT_GT(cache->currentDiskUsage(), 2500);

    // The store's maintenance timer is set on the next turn of the loop.
    const int timers = clock.pendingTimers();
    // Waits until the cache has registered its maintenance timer, because advancing the clock
    // before that would fire nothing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return clock.pendingTimers() > timers; }));
    clock.advance(6);  // the maintenance run
    cache->waitForPendingWrites();
    EXPECT_LE(cache->currentDiskUsage(), 2500);
    cache->removeAllCachedResponsesInMemory();
    EXPECT_TRUE(cache->cachedResponseForRequest(requests[0]).has_value());
    // Entry 1 now has the oldest access, so it goes first. Removing it leaves entries 0 and 2,
    // which fit within 2500.
    EXPECT_FALSE(cache->cachedResponseForRequest(requests[1]).has_value());
    // After the run no further maintenance is pending.
    EXPECT_FALSE(cache->isMaintenanceScheduled());
}

TEST_F(URLCacheTest, RemoveAllEmptiesBothPartsAndTheNextStoreStartsAgain) {
    auto cache = makeCache();
    const LQURLRequest request = post("http://h/r.json", "a");
    cache->storeCachedResponse(answer("x"), request);
    cache->waitForPendingWrites();
    // Clears memory and disk, including the cache folder itself.
    cache->removeAllCachedResponses();
    EXPECT_EQ(cache->currentDiskUsage(), 0);
    EXPECT_FALSE(cache->isCachedForRequest(request));
    EXPECT_FALSE(QDir(LQURLCache::defaultCachePath()).exists());
    // The next store recreates the folder, an entry file and the index.
    cache->storeCachedResponse(answer("y"), request);
    cache->waitForPendingWrites();
    EXPECT_EQ(entryFiles().size(), 1);
    EXPECT_TRUE(QFile::exists(LQURLCache::defaultCachePath() + "/cacheInfo.plist"));
}

TEST_F(URLCacheTest, EntryEncodingRoundTripsAndRefusesGarbage) {
    LQCachedURLResponse response = answer("payload", {{"Content-Type", "application/json"}});
    response.response.url = QUrl("http://h/x");
    response.response.textEncoding = "utf-8";
    response.storedAt = 12.5;
    // URL, encoding, header and storage time survive encoding and decoding, and the header is
    // found by its lower-case name.
    const auto decoded = LQURLCache::decodeEntry(LQURLCache::encodeEntry(response));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->data, "payload");
    EXPECT_EQ(decoded->storedAt, 12.5);
    EXPECT_EQ(decoded->response.header("content-type"), "application/json");
    EXPECT_FALSE(LQURLCache::decodeEntry("").has_value());
    // Every truncation and every single flipped byte is refused, never read as an answer.
    const QByteArray bytes = LQURLCache::encodeEntry(response);
    // Every proper prefix, down to the empty one, must be refused.
    for (qsizetype length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(LQURLCache::decodeEntry(bytes.left(length)).has_value()) << length;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        QByteArray damaged = bytes;
        // XOR with 0x01 flips the lowest bit of one byte, at every position in turn.
        damaged[at] = char(damaged[at] ^ 0x01);
        EXPECT_FALSE(LQURLCache::decodeEntry(damaged).has_value()) << at;
    }
    EXPECT_FALSE(LQURLCache::decodeEntry(QByteArray(64, '\0')).has_value());
}

}  // namespace

namespace {
// A virtual clock that notes whether it was read off the main thread: the environment it belongs
// to is replaced on the main thread (each test, each gallery picture), so nothing else may read it.
class MainThreadOnlyClock : public VirtualClock {
public:
    using VirtualClock::VirtualClock;
    double now() const override {
        // Compares the calling thread with the application's main thread and notes any other
        // reader.
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) readElsewhere = true;
        return VirtualClock::now();
    }
    // Atomic because the cache thread may set it while the test thread reads it; mutable because
    // now() is const.
    mutable std::atomic<bool> readElsewhere{false};
};
}  // namespace

// The answer is stored on the cache's own thread; its time in the index is the one taken where it
// was handed in, so that thread never reads the environment while its owner replaces it.
TEST_F(URLCacheTest, TheWritingThreadNeverReadsTheEnvironment) {
    auto clock = std::make_shared<MainThreadOnlyClock>(1797062400);
    // Installs the clock in the current environment, so every read of the time goes through it.
    Environment::current().clock = clock;
    auto cache = makeCache();
    cache->storeCachedResponse(answer("first"), post("http://h/x.json", "a=1"));
    cache->storeCachedResponse(answer("second"), post("http://h/x.json", "a=2"));
    cache->waitForPendingWrites();
    ASSERT_EQ(entryFiles().size(), 2);
    EXPECT_FALSE(clock->readElsewhere);
    // Destroying the cache leaves the index on disk to be read back.
    cache.reset();
    const auto root = PropertyList::readFile(LQURLCache::defaultCachePath() + "/cacheInfo.plist");
    ASSERT_TRUE(root.has_value());
    // Every access time equals the clock's fixed value, which the main thread read when it handed
    // the answers in.
    for (const QVariant &access : root->toMap().value("accesses").toMap())
        EXPECT_EQ(access.toDateTime().toSecsSinceEpoch(), 1797062400);
}
