// The record database under another holder's lock and real damage, the region tables when the
// store made the file first, and a full disk under every file store: nothing the shopper stored
// may be lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include "api/LQURLCache.h"
#include "api/requests/deal/DealRequests.h"
#include "foundation/RecordStore.h"
#include "foundation/YKCache.h"
#include "foundation/YK_BaseData.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "shell/DeepLinks.h"
#include "shell/LanQiFrontCoverViewController.h"
#include "shell/NdUncaughtExceptionHandler.h"
#include "shell/RegionDatabase.h"
#include "support/DealsCacheRequest.h"
#include "support/TestSupport.h"
#include "views/MallFilterFile.h"
#include "views/share/ShareImageFile.h"

// A minimal record type with one stored property, declared through Q_PROPERTY MEMBER so
// YK_BaseData can save and list it. Its rows are how these tests see whether stored data survived.
class FG_Kept : public YK_BaseData {
    Q_OBJECT
    Q_PROPERTY(QString mname MEMBER mname)
public:
    using YK_BaseData::YK_BaseData;
    QString mname;
};

namespace {

// Runs SQL text directly on a handle and reports only whether it returned SQLITE_OK; the error
// message is discarded.
bool sql(sqlite3 *db, const char *text) { return sqlite3_exec(db, text, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Returns the mname of every stored FG_Kept row. The list is empty when the store cannot be
// opened, as the lock test shows.
QStringList names() {
    QStringList out;
    for (const auto &row : YK_BaseData::allObjects<FG_Kept>()) out << row->mname;
    return out;
}

class StoreFaultsTest : public ::testing::Test {
protected:
    // Restores the 2000 ms busy timeout that the lock test lowers, and closes the store so the
    // next test reopens the file afresh.
    void TearDown() override {
        RecordStore::shared().setBusyTimeout(2000);
        RecordStore::shared().close();
    }
};

TEST_F(StoreFaultsTest, DatabaseHeldLockedLongerThanTheBusyTimeLosesNothing) {
    FG_Kept kept;
    kept.mname = "login and history";
    ASSERT_TRUE(kept.save());
    // The store is closed so the next access must reopen the file and meet the other holder's
    // lock.
    RecordStore::shared().close();

    // Another holder (a second process, a backup tool) keeps it locked through our start.
    const QString path = RecordStore::databasePath();
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &holder), SQLITE_OK);
    // DELETE journal mode is set first because under WAL an exclusive transaction would still let
    // readers in. Here BEGIN EXCLUSIVE shuts out readers too.
    ASSERT_TRUE(sql(holder, "PRAGMA journal_mode = DELETE"));
    ASSERT_TRUE(sql(holder, "BEGIN EXCLUSIVE"));
    // With 30 ms the open gives up quickly instead of waiting out the lock.
    RecordStore::shared().setBusyTimeout(30);

    // While locked, the open is flagged busy, a save reports failure, and no ".damaged-" copy is
    // made: a lock must never be taken for damage.
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(RecordStore::shared().lastOpenWasBusy());
    FG_Kept during;
    during.mname = "during";
    EXPECT_FALSE(during.save());  // reported, not faked
    EXPECT_TRUE(QDir(AppPaths::documents()).entryList({"*.damaged-*"}).isEmpty());

    ASSERT_TRUE(sql(holder, "ROLLBACK"));
    sqlite3_close(holder);
    // Once the lock is released the original row is read again, the "during" row is absent, and
    // the busy flag clears.
    EXPECT_EQ(names(), QStringList{"login and history"});
    EXPECT_FALSE(RecordStore::shared().lastOpenWasBusy());
}

TEST_F(StoreFaultsTest, DamagedDatabaseIsKeptAsideAndAFreshOneStarts) {
    FG_Kept kept;
    kept.mname = "before";
    ASSERT_TRUE(kept.save());
    RecordStore::shared().close();
    const QString path = RecordStore::databasePath();
    // 4096 bytes of 'x' do not form a valid database header, so the next open meets a damaged
    // file.
    const QByteArray garbage(4096, 'x');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(garbage);
    }
    EXPECT_TRUE(names().isEmpty());
    FG_Kept after;
    after.mname = "after";
    EXPECT_TRUE(after.save());
    // The damaged file is moved aside under one ".damaged-" name with its bytes unchanged, and a
    // fresh database takes its place.
    const QStringList aside = QDir(AppPaths::documents()).entryList({"lanqi.sqlite3.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile file(QDir(AppPaths::documents()).filePath(aside.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST_F(StoreFaultsTest, RegionTablesAreFilledInWhenTheStoreMadeTheFileFirst) {
    FG_Kept kept;
    kept.mname = "mine";
    ASSERT_TRUE(kept.save());
    const QString destination = AppPaths::documents() + "/lanqi.sqlite3";
    ASSERT_TRUE(QFile::exists(destination));

    // buildDBDataFile adds the region tables into the store's existing file rather than replacing
    // it, so the "mine" row survives. The 31 rows with a NULL mparentid are the top-level regions.
    StatusUtility::buildDBDataFile();
    const auto provinces = RegionDatabase::query(
        destination, "SELECT mname FROM y_k___system_address_data WHERE mparentid is NULL");
    ASSERT_TRUE(provinces);
    EXPECT_EQ(provinces->size(), 31);
    EXPECT_EQ(names(), QStringList{"mine"});
    EXPECT_TRUE(UserDefaults::standard().boolean("CopyAddressDataSuccess"));

    // Run again: nothing doubles.
    StatusUtility::buildDBDataFile();
    // A second run must not insert the regions again.
    EXPECT_EQ(RegionDatabase::query(destination, "SELECT mname FROM y_k___system_address_data WHERE mparentid is NULL")
                  ->size(),
              31);
}

// An existing but empty region table is filled even while CopyAddressDataSuccess is already true,
// so the flag alone does not skip the fill.
TEST_F(StoreFaultsTest, AnEmptyRegionTableIsFilledIn) {
    FG_Kept kept;
    ASSERT_TRUE(kept.save());
    RecordStore::shared().close();
    const QString destination = AppPaths::documents() + "/lanqi.sqlite3";
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(destination).constData(), &db), SQLITE_OK);
    ASSERT_TRUE(sql(db, "CREATE TABLE y_k___system_address_data (pk INTEGER PRIMARY KEY, mname TEXT, mid TEXT, "
                        "mparentid TEXT)"));
    sqlite3_close(db);
    UserDefaults::standard().setValue("CopyAddressDataSuccess", true);

    StatusUtility::buildDBDataFile();
    const auto provinces = RegionDatabase::query(
        destination, "SELECT mname FROM y_k___system_address_data WHERE mparentid is NULL");
    ASSERT_TRUE(provinces);
    EXPECT_EQ(provinces->size(), 31);
}

// Every file of the container with what it holds; not the record database's shared-memory
// index, which every reader of the database writes to.
QMap<QString, QByteArray> containerFiles() {
    QMap<QString, QByteArray> files;
    QDirIterator it(AppPaths::root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.fileName().endsWith("-shm")) continue;
        files.insert(QDir(AppPaths::root()).relativeFilePath(file.fileName()),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
    }
    return files;
}

// The files made, changed or removed since before.
std::string changedFiles(const QMap<QString, QByteArray> &before) {
    const QMap<QString, QByteArray> now = containerFiles();
    QStringList changed;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it)
        if (before.value(it.key(), "absent") != it.value()) changed << it.key();
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        if (!now.contains(it.key())) changed << it.key();
    return changed.join(' ').toStdString();
}

// One row per file store in the container.
struct FullDiskSaver {
    const char *name;
    bool (*before)();  // the store as the last start left it
    bool (*save)();    // a later change of it; answers what the saver answers
    bool answers;      // false: the saver answers nothing (true is returned)
};

// Writes one response of the given size for the deals request and waits for pending writes, so the
// files are on disk before the container is compared. It reports nothing from the cache and
// returns true, which is why its row has answers false.
bool storeDeals(qsizetype size) {
    LQURLCache cache(1 << 20, LQURLCache::DefaultDiskCapacity, LQURLCache::defaultCachePath());
    LQCachedURLResponse response;
    response.response.url = dealsCacheRequest().url;
    response.response.statusCode = 200;
    response.response.headers = {{"Content-Type", "application/json"}};
    response.data = QByteArray(size, 'd');
    cache.storeCachedResponse(response, dealsCacheRequest());
    cache.waitForPendingWrites();
    return true;
}

// Builds a picture whose pixels vary by position; the same side always gives the same pixels, so
// repeated saves compare equal.
QImage noisePicture(int side) {
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    return picture;
}

QString downloadedCover() { return AppPaths::tmp() + "/cover-download.png"; }

// Stores one value of the given size under "picture" that never expires, and returns what save()
// returns.
bool storeFileCacheValue(qsizetype size) {
    const auto cache = YKFileCache::forFile("imageFileCache.dat");
    cache->setObject(QByteArray(size, 'p'), "picture", YKCache::distantFuture());
    return cache->save();
}

// The before function of each row runs with room to set the starting state. Its save function runs
// in a child whose files cannot grow past 16 bytes, and the larger payloads (4000 bytes, 40
// entries, a 40-pixel picture) are what must not fit.
const FullDiskSaver kFullDiskSavers[] = {
    // Before anything opens the record store in the same file.
    {"region database", [] { return true; },
     [] { return StatusUtility::createEditableCopyOfDatabaseIfNeeded("lanqi.sqlite3", "lanqi_address.sqlite"); },
     true},
    {"defaults",
     [] {
         UserDefaults::standard().setValue("startcityid", "310000");
         return UserDefaults::standard().synchronize();
     },
     [] {
         // Forty copies of one search entry make the saved defaults grow beyond their earlier
         // size.
         UserDefaults::standard().setValue("searchOrder", QStringList(40, "面霜"));
         return UserDefaults::standard().synchronize();
     },
     true},
    {"filter.txt", [] { return MallFilterFile::writeFilter(QJsonObject{{"brand", QJsonArray{"甲"}}}); },
     [] {
         QJsonArray brands;
         for (int i = 0; i < 40; ++i) brands.append(QStringLiteral("品牌%1").arg(i));
         return MallFilterFile::writeFilter(QJsonObject{{"brand", brands}});
     },
     true},
    {"cache.txt", [] { return LanqiHomeDealsAction::saveDataToFile("{\"result\":\"1\"}"); },
     [] { return LanqiHomeDealsAction::saveDataToFile(QByteArray(4000, 'x')); }, true},
    {"response cache", [] { return storeDeals(100); }, [] { return storeDeals(4000); }, false},
    {"file cache", [] { return storeFileCacheValue(100); }, [] { return storeFileCacheValue(4000); }, true},
    {"share picture", [] { return ShareImageFile::SaveImageToLocal(noisePicture(8)); },
     [] { return ShareImageFile::SaveImageToLocal(noisePicture(40)); }, true},
    {"crash report",
     [] { return NdUncaughtExceptionHandler::writeReport("NSRangeException", QString("index 3"), {"0 lanqi"}); },
     [] {
         return NdUncaughtExceptionHandler::writeReport("NSInvalidArgumentException", QString("nil"),
                                                        QStringList(40, "1 lanqi 0x0001"));
     },
     true},
    // Stores made once: a fresh container before.
    {"launch cover", [] { return noisePicture(200).save(downloadedCover(), "PNG"); },
     [] { return FrontCover::store(downloadedCover()); }, true},
    {"push token", [] { return true; }, [] { return !PushNotifications::deviceToken().isEmpty(); }, false},
};

// Not a test of its own: the child's change of a store, skipped in a normal run.
TEST(FullDiskChild, ChangesAStore) {
    // Holds the store name only when this binary was started as a child of the full-disk test; in
    // a normal run it is empty and the test skips.
    const std::optional<QString> store = TestSupport::childCase();
    if (!store) GTEST_SKIP() << "runs only as the child of a test";
    for (const FullDiskSaver &saver : kFullDiskSavers)
        if (*store == QLatin1String(saver.name)) TestSupport::answerParent(saver.save());
}

// A start on a full disk (a child whose files cannot grow past a few bytes) leaves every store
// of the container as it was, and the savers that answer say that they failed.
TEST(FullDisk, EveryStoreOfTheContainerStaysAsItWas) {
    for (const FullDiskSaver &saver : kFullDiskSavers) {
        SCOPED_TRACE(saver.name);
        // Each row's starting state is written first, and the snapshot is taken after it, so only
        // the child's change is measured.
        ASSERT_TRUE(saver.before());
        const QMap<QString, QByteArray> before = containerFiles();

        // The child runs with a 16-byte file limit. Rows that answer must return false; rows that
        // answer nothing return true whatever happens. Either way no file may change.
        EXPECT_EQ(TestSupport::runChildTest("FullDiskChild.*", saver.name, 16), std::optional<bool>(!saver.answers));
        EXPECT_EQ(changedFiles(before), "");

        // With room the same change is stored: the limit alone made it fail.
        EXPECT_EQ(TestSupport::runChildTest("FullDiskChild.*", saver.name, qint64(1) << 30), std::optional<bool>(true));
        EXPECT_NE(changedFiles(before), "");
    }
}

}  // namespace

#include "StoreFaultsTest.moc"
