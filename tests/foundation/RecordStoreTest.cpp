/*
 * Tests for the SQLite-backed record store and the records built on it. A YK_BaseData subclass
 * declares Qt properties; storageName turns class and property names into table and column names;
 * save, find, update and delete go through the shared RecordStore. restartStore closes the
 * connection so the next access reopens the file, which is how these tests check that data
 * survives a restart. Further cases cover damaged database files, the signed-in user record and
 * its clearing rules, concurrent saves, the picture switch kept in UserDefaults, and a browsing
 * history capped at fifty products.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <thread>
#include <vector>

#include "foundation/LQ_BrowserData.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/RecordStore.h"
#include "foundation/ShellHooks.h"
#include "foundation/YKUserDataInfo.h"
#include "foundation/YK_BaseData.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

// A record of every storable kind.
class AB_Cd : public YK_BaseData {
    Q_OBJECT
    Q_PROPERTY(QString mname MEMBER mname)
    Q_PROPERTY(QString goodsDiscount MEMBER goodsDiscount)
    Q_PROPERTY(int mcount MEMBER mcount)
    Q_PROPERTY(bool mflag MEMBER mflag)
    Q_PROPERTY(double mprice MEMBER mprice)
public:
    using YK_BaseData::YK_BaseData;
    // The five properties cover text, int, bool and double columns, in the order that classInfo
    // lists them.
    QString mname;
    QString goodsDiscount;
    int mcount = 0;
    bool mflag = false;
    double mprice = 0;
};

namespace {

// What a restart does to the store: the connection goes, the file stays.
void restartStore() {
    // Closing drops only the connection; the next store access opens the same file again.
    RecordStore::shared().close();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // An ASSERT here returns from this helper only, so the calling test carries on even if the
    // write failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

TEST(RecordNaming, TablesAndColumnsFollowTheRule) {
    const struct {
        const char *name;
        const char *stored;
    } cases[] = {{"YKUserDataInfo", "y_k_user_data_info"},
                 {"LQ_BrowserData", "l_q___browser_data"},
                 {"AB_Cd", "a_b___cd"},
                 {"goodsDiscount", "goods_discount"},
                 {"mproductid", "mproductid"},
                 {"buyNumber", "buy_number"},
                 {"Item2", "item_2"}};
    // Each capital and each run of digits gets an underscore in front, and everything is
    // lower-cased. An underscore already in the name becomes two, so "AB_Cd" gives a + _b + __ +
    // _c + d = "a_b___cd".
    for (const auto &c : cases)
        EXPECT_EQ(YK_BaseData::storageName(c.name), c.stored) << c.name;

    const auto &info = AB_Cd().classInfo();
    EXPECT_EQ(info.table, "a_b___cd");
    // Column index 1 is goodsDiscount because columns follow the declared property order.
    ASSERT_EQ(info.columns.size(), 5);
    EXPECT_EQ(info.columns[1].name, "goods_discount");
}

TEST(Records, SaveFindUpdateDelete) {
    AB_Cd first;
    first.mname = "口红";
    first.goodsDiscount = "8.5";
    first.mcount = 3;
    first.mflag = true;
    first.mprice = 12.5;
    // A new record has no primary key yet, so it does not exist in the store until it is saved.
    EXPECT_FALSE(first.existsInDB());
    ASSERT_TRUE(first.save());
    EXPECT_GT(first.pk(), 0);
    EXPECT_TRUE(first.existsInDB());

    AB_Cd second;
    // This name holds quotes and SQL text, so that later lookups prove values are bound as
    // parameters.
    second.mname = "it's'; DROP TABLE a_b___cd; --";
    ASSERT_TRUE(second.save());

    restartStore();
    auto all = YK_BaseData::allObjects<AB_Cd>();
    // The restart means these rows come from the file, not from an open connection, and insertion
    // order puts first at index 0.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0]->mname, "口红");
    EXPECT_EQ(all[0]->goodsDiscount, "8.5");
    EXPECT_EQ(all[0]->mcount, 3);
    EXPECT_TRUE(all[0]->mflag);
    EXPECT_DOUBLE_EQ(all[0]->mprice, 12.5);
    EXPECT_EQ(all[0]->pk(), first.pk());

    // Values are bound, never spliced: a quote is just text.
    auto found = YK_BaseData::findFirstByCriteria<AB_Cd>("mname", second.mname);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pk(), second.pk());
    // Lookups accept the stored column name, so the property goodsDiscount is searched as
    // goods_discount.
    EXPECT_EQ(YK_BaseData::findByCriteria<AB_Cd>("goods_discount", "8.5").size(), 1);
    // Unknown columns find nothing rather than reaching SQL.
    EXPECT_TRUE(YK_BaseData::findByCriteria<AB_Cd>("1=1 OR mname", "x").isEmpty());

    first.mcount = 4;
    // Saving an object that already has a key updates its row, so the count stays at two.
    ASSERT_TRUE(first.save());
    EXPECT_EQ(YK_BaseData::allObjects<AB_Cd>().size(), 2);
    EXPECT_EQ(YK_BaseData::findFirstByCriteria<AB_Cd>("mname", "口红")->mcount, 4);

    ASSERT_TRUE(found->deleteObject());
    // Deleting through the found copy removes the row that second refers to, because existence is
    // checked by primary key.
    EXPECT_FALSE(second.existsInDB());
    EXPECT_EQ(YK_BaseData::allObjects<AB_Cd>().size(), 1);
}

TEST(Records, ParseFromDictionaryCallsMatchingSettersOnly) {
    AB_Cd record;
    // Keys are matched with an "m" added in front, so "name" sets mname and "count" sets mcount; a
    // key with no matching property is skipped.
    record.parseFromDictionary(QVariantMap{{"name", "兰琪"}, {"unknown", "x"}, {"count", 7}});
    EXPECT_EQ(record.mname, "兰琪");
    EXPECT_EQ(record.mcount, 7);
    EXPECT_FALSE(record.property("munknown").isValid());
}

TEST(Records, DatabaseFileIsOwnerOnly) {
    AB_Cd record;
    ASSERT_TRUE(record.save());
    const QString path = RecordStore::databasePath();
    EXPECT_EQ(QFileInfo(path).fileName(), "lanqi.sqlite3");
    EXPECT_EQ(QFileInfo(path).absolutePath(), AppPaths::documents());
    const auto others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    // The database file must give no read or write access to group or others.
    EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions());
    // The write-ahead log holds the same data while the store is open.
    ASSERT_TRUE(QFile::exists(path + "-wal"));
    EXPECT_EQ(QFile::permissions(path + "-wal") & others, QFile::Permissions());
    // The documents folder must also give no access of any kind, including execute, to group or
    // others.
    EXPECT_EQ(QFile::permissions(AppPaths::documents()) & (others | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
}

TEST(Records, UnreadableDatabaseStartsFresh) {
    const struct {
        const char *what;
        std::function<QByteArray(const QByteArray &)> damage;
    } cases[] = {
        {"garbage", [](const QByteArray &) { return QByteArray(4096, 'x'); }},
        {"truncated", [](const QByteArray &good) { return good.left(good.size() / 2 + 10); }},
        {"header only", [](const QByteArray &good) { return good.left(100); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AB_Cd record;
        record.mname = "before";
        ASSERT_TRUE(record.save());
        for (int i = 0; i < 200; ++i) {  // several pages, so truncation cuts into data
            AB_Cd filler;
            filler.mname = QString(100, u'字');
            // Each filler holds 100 three-byte UTF-8 characters, so 200 of them take tens of
            // kilobytes.
            filler.save();
        }
        restartStore();
        QFile file(RecordStore::databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray good = file.readAll();
        file.close();
        // The store is closed before the file is overwritten, so the damage is read on the next
        // open.
        writeFile(RecordStore::databasePath(), c.damage(good));

        // No crash; the store answers and works again.
        const auto rows = YK_BaseData::allObjects<AB_Cd>();
        // Depending on the damage, the store either drops the file and starts empty, or still has
        // the first row.
        EXPECT_TRUE(rows.isEmpty() || rows.first()->mname == "before");
        AB_Cd after;
        after.mname = "after";
        EXPECT_TRUE(after.save());
        EXPECT_TRUE(YK_BaseData::findFirstByCriteria<AB_Cd>("mname", "after"));
        restartStore();
        // Removing the file gives the next case a fresh store.
        QFile::remove(RecordStore::databasePath());
    }
}

TEST(UserRecord, EmptyStoreGivesALoggedOutUnsavedRecord) {
    const auto utility = YKUserInfoUtility::shareData();
    YKUserDataInfo *user = utility->m_userDataInfo();
    ASSERT_NE(user, nullptr);
    EXPECT_FALSE(YKUserInfoUtility::isUserLogin());
    EXPECT_FALSE(user->muserstatus());
    EXPECT_FALSE(user->mautoshare());
    EXPECT_FALSE(user->mautoinceptmessage());
    // The default record has primary key 0 and is not written to the store just by being handed
    // out.
    EXPECT_EQ(user->pk(), 0);
    EXPECT_TRUE(YK_BaseData::allObjects<YKUserDataInfo>().isEmpty());
}

TEST(UserRecord, LoginTest) {
    const struct {
        const char *account;
        const char *tk;
        bool status;
        bool login;
    } cases[] = {{"amy", "t0k", true, true},
                 {"amy", "", true, false},
                 {"amy", nullptr, true, false},
                 {"", "t0k", true, false},
                 {"amy", "t0k", false, false}};
    for (const auto &c : cases) {
        YKUserDataInfo user;
        user.setMaccount(c.account);
        user.setMtk(c.tk ? QString(c.tk) : QString());
        user.setMuserstatus(c.status);
        // All three must hold at once: a non-empty account, a non-empty token, and status true. A
        // null token and an empty token both fail.
        EXPECT_EQ(user.isUserLogin(), c.login) << c.account << " " << (c.tk ? c.tk : "(unset)");
    }
}

TEST(UserRecord, SurvivesARestartAndNeverKeepsThePassword) {
    {
        YKUserDataInfo *user = YKUserInfoUtility::shareData()->m_userDataInfo();
        user->setMaccount("amy");
        user->setMtk("t0k");
        user->setMuserstatus(true);
        user->setMnickname("艾米");
        user->setMphpsessid("sess");
        user->setMpassword("hunter2");
        user->setMautoinceptmessage(true);
        ASSERT_TRUE(user->save());
        // A second save of the same record updates its row, so the balance set after the first
        // save must come back after the restart.
        user->setMbalance("12.50");
        ASSERT_TRUE(user->save());
    }
    restartStore();
    YKUserInfoUtility fresh;  // a new app object over the same container
    YKUserDataInfo *user = fresh.m_userDataInfo();
    EXPECT_TRUE(user->isUserLogin());
    EXPECT_EQ(user->mnickname(), "艾米");
    EXPECT_EQ(user->mphpsessid(), "sess");
    EXPECT_EQ(user->mbalance(), "12.50");
    EXPECT_TRUE(user->mautoinceptmessage());
    EXPECT_FALSE(user->mautoshare());
    // The password was set before both saves, yet it reads back empty.
    EXPECT_TRUE(user->mpassword().isEmpty());
    EXPECT_EQ(YK_BaseData::allObjects<YKUserDataInfo>().size(), 1);

    QFile file(RecordStore::databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes of the database file must not contain the password anywhere.
    EXPECT_FALSE(file.readAll().contains("hunter2"));
}

TEST(UserRecord, FirstOfSeveralRowsIsTheRecord) {
    YKUserDataInfo a, b;
    a.setMaccount("first");
    b.setMaccount("second");
    ASSERT_TRUE(a.save());
    ASSERT_TRUE(b.save());
    YKUserInfoUtility fresh;
    // With two saved rows, the record loaded is the one saved first.
    EXPECT_EQ(fresh.m_userDataInfo()->maccount(), "first");
}

TEST(UserRecord, ClearingsKeepWhatThePartKeeps) {
    auto fill = [](YKUserDataInfo &user) {
        for (const char *name : {"mname", "memail", "maccount", "mnickname", "mtk", "mid",
                                 "mprivilege", "mbalance", "mavatar", "mphpsessid", "mjhc"})
            user.setProperty(name, QString("v"));
        user.setMuserstatus(true);
        user.setMautoshare(true);
    };
    YKUserDataInfo sessionError;
    fill(sessionError);
    sessionError.clearForSessionError();
    EXPECT_TRUE(sessionError.maccount().isEmpty());
    EXPECT_TRUE(sessionError.mjhc().isEmpty());
    EXPECT_EQ(sessionError.mphpsessid(), "v");
    EXPECT_TRUE(sessionError.muserstatus());
    EXPECT_FALSE(sessionError.isUserLogin());
    // Although sessionError was never saved directly, it exists in the store afterwards, so this
    // clearing also writes the record.
    EXPECT_TRUE(sessionError.existsInDB());

    YKUserDataInfo logout;
    fill(logout);
    // Logout empties the nine identity fields but keeps mjhc, mphpsessid and the mautoshare
    // setting.
    logout.clearForLogout();
    for (const char *name : {"mname", "memail", "maccount", "mnickname", "mtk", "mid",
                             "mprivilege", "mbalance", "mavatar"})
        EXPECT_TRUE(logout.property(name).toString().isEmpty()) << name;
    EXPECT_EQ(logout.mjhc(), "v");
    EXPECT_EQ(logout.mphpsessid(), "v");
    EXPECT_TRUE(logout.mautoshare());
    EXPECT_FALSE(logout.isUserLogin());
}

TEST(UserRecord, ConcurrentSavesKeepOneConsistentRow) {
    YKUserDataInfo *user = YKUserInfoUtility::shareData()->m_userDataInfo();
    std::vector<std::thread> saves;
    for (int i = 0; i < 8; ++i) {
        // All eight threads change and save the same shared record object.
        saves.emplace_back([user, i] {
            user->setMnickname(QString::number(i));
            user->save();
        });
    }
    for (auto &thread : saves)
        thread.join();
    const auto rows = YK_BaseData::allObjects<YKUserDataInfo>();
    ASSERT_EQ(rows.size(), 1);
    // Whichever thread wrote last, one more save must leave the row's nickname equal to the
    // object's nickname.
    ASSERT_TRUE(user->save());
    EXPECT_EQ(YK_BaseData::allObjects<YKUserDataInfo>().first()->mnickname(), user->mnickname());
}

TEST(UserRecord, PictureSwitch) {
    YKUserDataInfo user;
    // With nothing stored under "picopen", pictures are shown.
    EXPECT_TRUE(user.isShowPicture2Gor3G());
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    EXPECT_TRUE(user.isOpenPic());
    user.setOpenPic(0);
    EXPECT_EQ(UserDefaults::standard().string("picopen"), "0");
    EXPECT_FALSE(user.isShowPicture2Gor3G());
    // With the switch off, pictures stay hidden on a mobile connection.
    EXPECT_FALSE(user.isOpenPic());
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWiFi);
    // On Wi-Fi, pictures are shown whatever the switch says.
    EXPECT_TRUE(user.isOpenPic());
    user.setOpenPic(1);
    EXPECT_EQ(UserDefaults::standard().string("picopen"), "1");
    EXPECT_TRUE(user.isShowPicture2Gor3G());
}

TEST(BrowserHistory, KeepsNewestFiftyNewestLastAcrossRestarts) {
    auto record = [](int id) {
        LanQiStatusUtility::save2BrowserDataWithProductId(
            QString::number(id), "h", "img", "名称", "9.90", "19.90", "5", "ignored", "src", "1",
            "3", "5.0");
    };
    for (int id = 1; id <= 55; ++id)
        record(id);
    record(3);  // already gone: comes back as the newest
    // Fifty-five records keep 6 to 55. Recording 3 again adds it as newest and pushes out 6, so 7
    // to 55 plus 3 remain. Recording 30 moves it to the end, so the count stays at 50.
    record(30);  // present: moves to the end

    restartStore();
    const auto rows = LanQiStatusUtility::getAllBrowserData();
    ASSERT_EQ(rows.size(), 50);
    EXPECT_EQ(rows.last()->mproductid(), "30");
    EXPECT_EQ(rows[rows.size() - 2]->mproductid(), "3");
    QStringList ids;
    for (const auto &row : rows)
        ids.append(row->mproductid());
    EXPECT_EQ(ids.count("30"), 1);
    EXPECT_FALSE(ids.contains("6"));
    EXPECT_EQ(rows.first()->mproductid(), "7");
    // The stored time is set at save time, not taken from the time argument passed in.
    EXPECT_NE(rows.last()->mtime(), "ignored");
    // The last argument is stored as goodsDiscount.
    EXPECT_EQ(rows.last()->goodsDiscount(), "5.0");

    LanQiStatusUtility::deleteBrowserData(rows.first());
    LanQiStatusUtility::deleteBrowserData(nullptr);
    // Deleting null does nothing, so only the deletion of the first row counts.
    EXPECT_EQ(LanQiStatusUtility::getAllBrowserData().size(), 49);
}

TEST(BrowserHistory, SaveOfADuplicateProductStoresNothing) {
    LQ_BrowserData a, b;
    a.setMproductid("42");
    b.setMproductid("42");
    EXPECT_TRUE(a.save());
    // A second row with the same product id is refused, so save reports failure.
    EXPECT_FALSE(b.save());
    EXPECT_EQ(LanQiStatusUtility::getAllBrowserData().size(), 1);
}

#include "RecordStoreTest.moc"
