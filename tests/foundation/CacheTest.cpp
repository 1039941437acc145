/*
 * Tests the memory and file caches against a virtual clock, so each advance() drives both expiry
 * and the file cache's timed index save. The tests cover expiry at and after the stated moment, an
 * invalid QVariant acting as removal, the folder and name of each value file, and the index being
 * written and read back. They also cover one cache object per index name, recovery from a damaged
 * or hostile index, and use of one cache from several threads.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <thread>
#include <vector>

#include "foundation/YKCache.h"
#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "support/TestSupport.h"

namespace {
// Offsets from the cache's own clock so the moment follows the virtual clock; seconds become whole
// milliseconds, e.g. 0.25 becomes 250.
QDateTime inSeconds(double seconds) {
    return YKCache::now().addMSecs(qint64(seconds * 1000));
}
}  // namespace

// For the memory cache, an entry expiring at now+10 is already gone when the clock reaches exactly
// now+10, while an entry set without an expiry stays.
TEST(MemoryCache, ExpiryAtTheMomentCountsAsExpired) {
    auto &clock = TestSupport::useVirtualClock(1.7e9);
    YKMemoryCache cache;
    cache.setObject("v", "k", inSeconds(10));
    cache.setObject("forever", "f");
    EXPECT_EQ(cache.objectForKey("k"), QVariant("v"));
    clock.advance(10);
    EXPECT_FALSE(cache.objectForKey("k").isValid());
    EXPECT_EQ(cache.objectForKey("f"), QVariant("forever"));
    // Setting an invalid QVariant removes the key rather than storing an empty value.
    cache.setObject(QVariant(), "f");
    EXPECT_FALSE(cache.objectForKey("f").isValid());
}

// The file cache treats the expiry moment itself as still valid, unlike the memory cache, and a
// later set without an expiry leaves the earlier one in place.
TEST(FileCache, StoresReadsAndKeepsTheFirstExpiry) {
    auto &clock = TestSupport::useVirtualClock(1.7e9);
    auto cache = YKFileCache::forFile("imageFileCache.dat");
    ASSERT_TRUE(cache);
    cache->setObject(QByteArray("png bytes"), "http://x/a.png", inSeconds(3600));
    cache->setObject(QByteArray("second"), "http://x/a.png");  // no expiry: keeps the hour
    EXPECT_EQ(cache->objectForKey("http://x/a.png"), QVariant(QByteArray("second")));
    const QString file = cache->items().first().object.toString();
    // Compared against the canonical form of the temporary folder, so a tmp path reached through a
    // symlink still matches.
    EXPECT_TRUE(file.startsWith(QDir(AppPaths::tmp()).canonicalPath()));

    clock.advance(3600);  // the expiry moment itself is still answered
    EXPECT_TRUE(cache->objectForKey("http://x/a.png").isValid());
    clock.advance(1);
    EXPECT_FALSE(cache->objectForKey("http://x/a.png").isValid());
    // The read that finds the entry expired also deletes its value file, and the entry stays a
    // miss afterwards.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(cache->objectForKey("http://x/a.png").isValid());
}

TEST(FileCache, NoneRemovesEntryAndFile) {
    TestSupport::useVirtualClock(1.7e9);
    auto cache = YKFileCache::create();
    cache->setObject(QString("口红"), "k");
    const QString file = cache->items().first().object.toString();
    ASSERT_TRUE(QFile::exists(file));
    cache->setObject(QVariant(), "k");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(cache->items().isEmpty());
}

// Value files go into a year/month/day/hour/minute folder of the local clock, named by seconds
// since the epoch with six decimals.
TEST(FileCache, EntriesOfOneMinuteShareAFolder) {
    auto &clock = TestSupport::useVirtualClock(QDateTime(QDate(2013, 6, 1), QTime(10, 20, 5)).toSecsSinceEpoch());
    auto cache = YKFileCache::create();
    cache->setObject(1, "a");
    clock.advance(0.25);
    cache->setObject(2, "b");
    cache->setObject(3, "c");  // same moment: a name of its own
    QStringList files;
    for (const auto &item : cache->items())
        files << item.object.toString();
    files.sort();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(QFileInfo(files[0]).absolutePath(), QFileInfo(files[1]).absolutePath());
    EXPECT_TRUE(QFileInfo(files[0]).absolutePath().endsWith("/2013/06/01/10/20"));
    // The sorted first name is the earliest entry, "a", set 0.25 s before the clock's current
    // moment.
    EXPECT_EQ(QFileInfo(files[0]).fileName(), QString::number(clock.now() - 0.25, 'f', 6) + ".dat");
    // removeDuplicates returns how many it dropped, so 0 proves "b" and "c", set at the same
    // moment, got different names.
    EXPECT_EQ(files.removeDuplicates(), 0);
}

// Ten virtual seconds pass with and without a pending change; only the second time does the index
// file appear and the pending flag clear.
TEST(FileCache, IndexIsWrittenByTheTimerOnlyAfterAChange) {
    auto &clock = TestSupport::useVirtualClock(1.7e9);
    auto cache = YKFileCache::create();
    const QString index = cache->indexPath();
    EXPECT_FALSE(QFile::exists(index));
    clock.advance(10);
    EXPECT_FALSE(QFile::exists(index));  // nothing changed: nothing written
    cache->setObject("v", "k");
    EXPECT_TRUE(cache->needsSave());
    clock.advance(10);
    EXPECT_TRUE(QFile::exists(index));
    EXPECT_FALSE(cache->needsSave());

    // Releases this test's pointer so the next create() reads the saved index instead of reusing
    // memory.
    cache.reset();  // a later run reads the index back
    auto again = YKFileCache::create();
    EXPECT_EQ(again->objectForKey("k"), QVariant("v"));
}

// The same index name yields the same object and create() a different one; an empty name, a parent
// reference or a subfolder yields nullptr.
TEST(FileCache, OneObjectPerIndexFile) {
    TestSupport::useVirtualClock(1.7e9);
    auto a = YKFileCache::forFile("imageFileCache.dat");
    auto b = YKFileCache::forFile("imageFileCache.dat");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, YKFileCache::create());
    for (const char *bad : {"", "../x.dat", "a/b.dat", ".."})
        EXPECT_EQ(YKFileCache::forFile(bad), nullptr) << bad;
}

// Writes junk into the index file that create() reads; the cache must start empty and leave a
// readable property list in its place.
TEST(FileCache, UnreadableIndexStartsEmptyAndKeepsWorking) {
    TestSupport::useVirtualClock(1.7e9);
    const QString index = AppPaths::documents() + "/FileCache.dat";
    {
        QFile file(index);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x00\x01 not an index");
    }
    auto cache = YKFileCache::create();
    EXPECT_TRUE(cache->items().isEmpty());
    EXPECT_TRUE(PropertyList::readFile(index).has_value());  // rewritten
    cache->setObject("v", "k");
    EXPECT_EQ(cache->objectForKey("k"), QVariant("v"));
}

// The entry points at a file in documents and expired long ago, yet the cache neither answers it
// nor deletes that file.
TEST(FileCache, IndexEntriesOutsideTheTemporaryFolderAreIgnored) {
    TestSupport::useVirtualClock(1.7e9);
    const QString victim = AppPaths::documents() + "/keep.dat";
    QFile(victim).open(QIODevice::WriteOnly);
    const QVariantMap entries{{"k", QVariantMap{{"key", "k"},
                                                {"expireDate", QDateTime::fromSecsSinceEpoch(1)},
                                                {"object", victim}}}};
    ASSERT_TRUE(PropertyList::writeFile(AppPaths::documents() + "/FileCache.dat", entries));
    auto cache = YKFileCache::create();
    EXPECT_FALSE(cache->objectForKey("k").isValid());
    EXPECT_TRUE(QFile::exists(victim));
}

// Four threads each set 25 keys and remove the five whose index is a multiple of 5 (0, 5, 10, 15,
// 20), leaving 20 per thread.
TEST(FileCache, SharedBetweenThreads) {
    TestSupport::useVirtualClock(1.7e9);
    auto cache = YKFileCache::create();
    std::vector<std::thread> threads;
    // Another thread names the moment, taken on the main thread when its work was handed over.
    const QDateTime at = YKCache::now();
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([cache, t, at] {
            for (int i = 0; i < 25; ++i) {
                const QString key = QString("%1-%2").arg(t).arg(i);
                cache->setObject(i, key, YKCache::distantFuture(), at);
                cache->objectForKey(key, at);
                if (i % 5 == 0)
                    cache->removeObjectForKey(key);
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    // 4 threads times 20 kept keys gives 80 entries.
    EXPECT_EQ(cache->items().size(), 4 * 20);
    // Key "3-24" was kept because 24 is not a multiple of 5.
    EXPECT_EQ(cache->objectForKey("3-24"), QVariant(24));
}
