// The record database under another holder's lock and real damage, and the region tables
// when the store made the file first: nothing the shopper stored may be lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "foundation/RecordStore.h"
#include "foundation/YK_BaseData.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "shell/RegionDatabase.h"

class FG_Kept : public YK_BaseData {
    Q_OBJECT
    Q_PROPERTY(QString mname MEMBER mname)
public:
    using YK_BaseData::YK_BaseData;
    QString mname;
};

namespace {

bool sql(sqlite3 *db, const char *text) { return sqlite3_exec(db, text, nullptr, nullptr, nullptr) == SQLITE_OK; }

QStringList names() {
    QStringList out;
    for (const auto &row : YK_BaseData::allObjects<FG_Kept>()) out << row->mname;
    return out;
}

class StoreFaultsTest : public ::testing::Test {
protected:
    void TearDown() override {
        RecordStore::shared().setBusyTimeout(2000);
        RecordStore::shared().close();
    }
};

TEST_F(StoreFaultsTest, DatabaseHeldLockedLongerThanTheBusyTimeLosesNothing) {
    FG_Kept kept;
    kept.mname = "login and history";
    ASSERT_TRUE(kept.save());
    RecordStore::shared().close();

    // Another holder (a second process, a backup tool) keeps it locked through our start.
    const QString path = RecordStore::databasePath();
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &holder), SQLITE_OK);
    ASSERT_TRUE(sql(holder, "PRAGMA journal_mode = DELETE"));
    ASSERT_TRUE(sql(holder, "BEGIN EXCLUSIVE"));
    RecordStore::shared().setBusyTimeout(30);

    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(RecordStore::shared().lastOpenWasBusy());
    FG_Kept during;
    during.mname = "during";
    EXPECT_FALSE(during.save());  // reported, not faked
    EXPECT_TRUE(QDir(AppPaths::documents()).entryList({"*.damaged-*"}).isEmpty());

    ASSERT_TRUE(sql(holder, "ROLLBACK"));
    sqlite3_close(holder);
    EXPECT_EQ(names(), QStringList{"login and history"});
    EXPECT_FALSE(RecordStore::shared().lastOpenWasBusy());
}

TEST_F(StoreFaultsTest, DamagedDatabaseIsKeptAsideAndAFreshOneStarts) {
    FG_Kept kept;
    kept.mname = "before";
    ASSERT_TRUE(kept.save());
    RecordStore::shared().close();
    const QString path = RecordStore::databasePath();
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

    StatusUtility::buildDBDataFile();
    const auto provinces = RegionDatabase::query(
        destination, "SELECT mname FROM y_k___system_address_data WHERE mparentid is NULL");
    ASSERT_TRUE(provinces);
    EXPECT_EQ(provinces->size(), 31);
    EXPECT_EQ(names(), QStringList{"mine"});
    EXPECT_TRUE(UserDefaults::standard().boolean("CopyAddressDataSuccess"));

    // Run again: nothing doubles.
    StatusUtility::buildDBDataFile();
    EXPECT_EQ(RegionDatabase::query(destination, "SELECT mname FROM y_k___system_address_data WHERE mparentid is NULL")
                  ->size(),
              31);
}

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

}  // namespace

#include "StoreFaultsTest.moc"
