// A record database held locked by another holder (a second process, a backup tool) longer
// than the busy time-out while the app starts: the shopper's login is read as soon as the lock
// goes, not at the next start.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QFile>

#include "foundation/RecordStore.h"
#include "foundation/UserRecordWait.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/NotificationCenter.h"
#include "support/TestSupport.h"

namespace {

bool sql(sqlite3 *db, const char *text) { return sqlite3_exec(db, text, nullptr, nullptr, nullptr) == SQLITE_OK; }

class StoreLockedAtStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordStore::shared().setBusyTimeout(kBusyTimeoutMs);
        holdAfterALogin("DELETE", "BEGIN EXCLUSIVE");
    }
    // A shopper logged in on an earlier run; then another holder locks the store.
    void holdAfterALogin(const char *journalMode, const char *begin) {
        YKUserDataInfo stored;
        stored.setMaccount("amy");
        stored.setMtk("t0k");
        stored.setMuserstatus(true);
        ASSERT_TRUE(stored.save());
        RecordStore::shared().close();
        ASSERT_EQ(sqlite3_open(QFile::encodeName(RecordStore::databasePath()).constData(), &m_holder), SQLITE_OK);
        ASSERT_TRUE(sql(m_holder, QStringLiteral("PRAGMA journal_mode = %1").arg(journalMode).toUtf8().constData()));
        ASSERT_TRUE(sql(m_holder, begin));
    }
    void TearDown() override {
        release();
        RecordStore::shared().setBusyTimeout(2000);
        RecordStore::shared().close();
    }
    void release() {
        if (!m_holder) return;
        sql(m_holder, "ROLLBACK");
        sqlite3_close(m_holder);
        m_holder = nullptr;
    }
    static constexpr int kBusyTimeoutMs = 30;
    sqlite3 *m_holder = nullptr;
};

TEST_F(StoreLockedAtStartTest, TheShopperIsLoggedInOnceTheLockGoes) {
    int logins = 0;
    QObject listener;
    NotificationCenter::defaultCenter().addObserver(&listener, QStringLiteral("YK_LOGIN_SUCCESS"),
                                                    [&](const Notification &) { ++logins; });
    const auto utility = YKUserInfoUtility::shareData();  // the start reads the login record
    EXPECT_TRUE(RecordStore::shared().lastOpenWasBusy());
    EXPECT_TRUE(UserRecordWait::isWaiting());
    EXPECT_FALSE(YKUserInfoUtility::isUserLogin());

    release();
    ASSERT_TRUE(TestSupport::waitUntil([] { return YKUserInfoUtility::isUserLogin(); }));
    EXPECT_EQ(YKUserInfoUtility::shareData(), utility);
    EXPECT_EQ(utility->m_userDataInfo()->maccount(), "amy");
    // One row, the record's own: later saves update it.
    EXPECT_GT(utility->m_userDataInfo()->pk(), 0);
    EXPECT_EQ(YK_BaseData::allObjects<YKUserDataInfo>().size(), 1);
    EXPECT_FALSE(UserRecordWait::isWaiting());
    EXPECT_EQ(logins, 1);
    NotificationCenter::defaultCenter().removeObserver(&listener);
}

// However long the busy time-out, the start does not wait on another holder's lock: the window
// paints and answers at once, and the record follows once the lock goes.
TEST_F(StoreLockedAtStartTest, TheStartDoesNotWaitOutTheBusyTimeOut) {
    RecordStore::shared().setBusyTimeout(2 * 60 * 1000);
    QElapsedTimer started;
    started.start();
    YKUserInfoUtility::shareData();
    // Far below one time-out: a waiting start takes two.
    EXPECT_LT(started.elapsed(), 60 * 1000);
    EXPECT_TRUE(RecordStore::shared().lastOpenWasBusy());
    EXPECT_TRUE(UserRecordWait::isWaiting());
    release();
    ASSERT_TRUE(TestSupport::waitUntil([] { return YKUserInfoUtility::isUserLogin(); }));
}

// A login made while the store was locked is the shopper's latest word: the stored record
// read later does not replace it.
TEST_F(StoreLockedAtStartTest, ALoginMadeMeanwhileIsKept) {
    const auto utility = YKUserInfoUtility::shareData();
    ASSERT_TRUE(UserRecordWait::isWaiting());
    utility->m_userDataInfo()->setMaccount("bob");
    utility->m_userDataInfo()->setMtk("new");
    utility->m_userDataInfo()->setMuserstatus(true);
    release();
    ASSERT_TRUE(TestSupport::waitUntil([] { return !UserRecordWait::isWaiting(); }));
    EXPECT_EQ(utility->m_userDataInfo()->maccount(), "bob");
    EXPECT_EQ(utility->m_userDataInfo()->mtk(), "new");
}

// Under a write-ahead log another holder's write lock still lets reads through, so a look that
// only reads finds the store free and the open then waits on the lock. The window's loop is
// pinged while another holder keeps the lock for 20 s, the length a backup or a second
// process was seen to hold it: no ping waits a time-out, however many looks the wait makes.
class WalStoreLockedAtStartTest : public StoreLockedAtStartTest {
protected:
    void SetUp() override { holdAfterALogin("WAL", "BEGIN IMMEDIATE"); }
};

TEST_F(WalStoreLockedAtStartTest, TheWindowAnswersEveryPingWhileTheLockLasts) {
    QElapsedTimer clock;
    clock.start();
    qint64 lastPing = 0;
    qint64 longestGap = 0;
    auto ping = [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastPing);
        lastPing = now;
    };
    QTimer pinger;
    pinger.setInterval(10);
    QObject::connect(&pinger, &QTimer::timeout, &pinger, ping);
    pinger.start();
    YKUserInfoUtility::shareData();  // the start reads the login record
    ping();
    EXPECT_TRUE(UserRecordWait::isWaiting());
    // The lock outlasts ten busy time-outs of the store and some eighty looks of the wait for
    // it; the wall time is the lock's own, and no other test holds one this long.
    const qint64 lockEnds = 20 * 1000;
    TestSupport::waitUntil([&] { return clock.elapsed() >= lockEnds; }, lockEnds + 5000);
    // A wait on the window's thread lasts a busy time-out (2 s) at the least; a loaded
    // machine's own pauses between two pings stay far below half of one.
    EXPECT_LT(longestGap, 1000);
    EXPECT_FALSE(YKUserInfoUtility::isUserLogin());
    release();
    ASSERT_TRUE(TestSupport::waitUntil([] { return YKUserInfoUtility::isUserLogin(); }));
    EXPECT_EQ(YKUserInfoUtility::shareData()->m_userDataInfo()->maccount(), "amy");
}

}  // namespace
