/*
 * Tests the UserDefaults store, which keeps typed values in a property-list file, and the
 * PropertyList XML codec beneath it. Most tests reuse one store path under
 * AppPaths::preferences(), then reopen it with a new UserDefaults to see what reached disk. Writes
 * replace the file, so an unchanged value must cause no write and an interrupted or failed write
 * must leave the previous file readable. The full-disk case runs a child copy of this test binary
 * through TestSupport with limited room and checks what the next start finds.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <sys/stat.h>

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

namespace {

QString defaultsPath() { return AppPaths::preferences() + "/test-defaults.plist"; }

TEST(UserDefaults, ValuesSurviveARestart) {
    const QVariantMap dict{{"a", "甲"}, {"n", qint64(3)}};
    {
        // The scope destroys the first store before the file is read again.
        UserDefaults defaults(defaultsPath());
        defaults.setValue("text", "蓝琪");
        defaults.setValue("flag", true);
        // 1 shifted left by 40 is 1099511627776, beyond 32 bits, so integers must round-trip as
        // 64-bit.
        defaults.setValue("count", qint64(1) << 40);
        defaults.setValue("ratio", 0.125);
        defaults.setValue("list", QStringList{"x", "y"});
        defaults.setValue("dict", dict);
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults reread(defaultsPath());
    EXPECT_EQ(reread.string("text"), "蓝琪");
    EXPECT_TRUE(reread.boolean("flag"));
    EXPECT_EQ(reread.integer("count"), qint64(1) << 40);
    EXPECT_DOUBLE_EQ(reread.real("ratio"), 0.125);
    EXPECT_EQ(reread.stringArray("list"), (QStringList{"x", "y"}));
    EXPECT_EQ(reread.dictionary("dict"), dict);
    EXPECT_FALSE(reread.contains("missing"));
}

TEST(UserDefaults, ChangesAreWrittenSoonWithoutSynchronize) {
    UserDefaults::standard().setValue("sendlog", "3");
    const QString path = UserDefaults::standard().path();
    // The standard store saves on its own after a change, so polling until the file appears is
    // enough.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(path); }));
    UserDefaults reread(path);
    EXPECT_EQ(reread.integer("sendlog"), 3);
}

TEST(UserDefaults, InterruptedWriteLeavesThePreviousFile) {
    {
        UserDefaults defaults(defaultsPath());
        defaults.setValue("kVersion", "1.0");
        ASSERT_TRUE(defaults.synchronize());
    }
    {
        // A writer that dies before committing: the old file must stay whole.
        QSaveFile interrupted(defaultsPath());
        ASSERT_TRUE(interrupted.open(QIODevice::WriteOnly));
        interrupted.write("<?xml version=\"1.0\"?><plist><dict><key>kVer");
        // Cancelling discards the partial write and leaves the committed file untouched.
        interrupted.cancelWriting();
    }
    UserDefaults reread(defaultsPath());
    EXPECT_EQ(reread.string("kVersion"), "1.0");
}

// Not a test of its own: a start on a full disk that changes the defaults, skipped in a normal run.
TEST(UserDefaultsChild, ChangesTheDefaults) {
    // Runs only when started as a child by the full-disk test below.
    if (!TestSupport::childCase()) GTEST_SKIP() << "runs only as the child of a test";
    UserDefaults defaults(AppPaths::preferences() + "/lanqi.plist");
    // Forty copies of one entry make the store grow past the room the parent allows.
    defaults.setValue("searchOrder", QStringList(40, "精华液"));
    defaults.setValue("changeCity1", "110000");
    const bool first = defaults.synchronize();
    defaults.remove("firstLaunch");
    const bool second = defaults.synchronize();
    // Reports whether either save succeeded; the parent expects false.
    TestSupport::answerParent(first || second);
    // The store's destruction tries once more.
}

// A start on a full disk: every save of the defaults fails, and the next start, with room
// again, still finds every default the shopper had.
TEST(UserDefaults, ARestartAfterFailedSavesKeepsEveryDefault) {
    const QString path = AppPaths::preferences() + "/lanqi.plist";
    // One value of each kind the store keeps, so every kind must survive the failed saves.
    const QVariantMap kept{
        {"everLaunched", true},
        {"firstLaunch", false},
        {"startcityid", "310000"},
        {"startcityname", "上海市"},
        {"searchOrder", QVariantList{"面霜", "防晒", "卸妆油"}},
        {"SinaAuthData", QVariantMap{{"access_token", "2.00abc"}, {"expires_in", qint64(157679999)}}},
        {"QQ_AppTokenKey", "qq-token"},
        {"m_lastaddressID", qint64(4021)},
        {"enterBackground", QDateTime(QDate(2026, 12, 14), QTime(7, 30), Qt::UTC)},
        {"sinaBind_log", QByteArray("\x01\x02 bound")},
        {"price", 12.5},
    };
    {
        UserDefaults defaults(path);
        for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) defaults.setValue(it.key(), it.value());
        ASSERT_TRUE(defaults.synchronize());
    }
    // Room for half the store.
    EXPECT_EQ(TestSupport::runChildTest("UserDefaultsChild.*", "full disk", QFileInfo(path).size() / 2),
              std::optional<bool>(false));

    UserDefaults restarted(path);
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
        EXPECT_TRUE(restarted.object(it.key()) == it.value()) << qPrintable(it.key());
    EXPECT_EQ(restarted.keys().size(), kept.size());
    // No set-aside copy of an unreadable store may be left behind.
    EXPECT_TRUE(QDir(AppPaths::preferences()).entryList({"*.unreadable-*"}).isEmpty());
}

TEST(UserDefaults, GarbageFileStartsEmptyAndIsRewritten) {
    QFile file(defaultsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
    file.close();
    {
        UserDefaults defaults(defaultsPath());
        // A file that does not parse gives an empty store.
        EXPECT_TRUE(defaults.keys().isEmpty());
        // Written only by the store's destruction, which the read at 783 confirms.
        defaults.setValue("k", "v");
    }
    EXPECT_EQ(UserDefaults(defaultsPath()).string("k"), "v");
}

TEST(UserDefaults, TypedReadsFollowThePhone) {
    UserDefaults defaults(defaultsPath());
    struct Case {
        QVariant stored;
        QString text;
        bool flag;
        qint64 integer;
    };
    // A text reads as an integer by its leading digits after spaces, so " 007" gives 7, "12abc"
    // gives 12 and "YES" gives 0 while still counting as true; "0" and the empty text are false;
    // 12.5 reads as 12; true reads as "1".
    const Case cases[] = {
        {QString("12abc"), "12abc", true, 12},
        {QString("YES"), "YES", true, 0},
        {QString("0"), "0", false, 0},
        {QString(" 007"), " 007", true, 7},
        {qint64(5), "5", true, 5},
        {12.5, "12.5", true, 12},
        {true, "1", true, 1},
        {QString(), "", false, 0},
    };
    for (const Case &c : cases) {
        defaults.setValue("k", c.stored);
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(defaults.string("k"), c.text);
        EXPECT_EQ(defaults.boolean("k"), c.flag);
        EXPECT_EQ(defaults.integer("k"), c.integer);
    }
}

// The file's inode: every write replaces the file, so a new inode is a write.
quint64 fileIdentity(const QString &path) {
    // A failed stat gives 0, so the check at 858 also proves the file exists.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

TEST(UserDefaults, SettingAnUnchangedValueWritesNothing) {
    const QVariantMap dict{{"a", "甲"}, {"n", qint64(3)}};
    // Rewrites the file from nothing for each case, so every case starts from the same saved
    // values.
    const auto writeStart = [&] {
        QFile::remove(defaultsPath());
        UserDefaults defaults(defaultsPath());
        defaults.setValue("zero", qint64(0));
        defaults.setValue("flag", true);
        defaults.setValue("one", QStringLiteral("1"));
        defaults.setValue("ratio", 0.5);
        defaults.setValue("list", QStringList{"x", "y"});
        defaults.setValue("dict", dict);
        return defaults.synchronize();
    };
    struct Case {
        const char *key;
        QVariant value;
        bool writes;
    };
    const Case cases[] = {
        {"zero", 0, false},  // an int matches the long the file gave back
        {"zero", qint64(0), false},
        {"flag", true, false},
        {"one", QStringLiteral("1"), false},
        {"ratio", 0.5, false},
        {"list", QStringList{"x", "y"}, false},
        {"dict", dict, false},
        {"zero", 1, true},
        {"zero", false, true},  // a flag is not a number
        {"flag", 1, true},
        {"one", 1, true},  // nor a number a text
        {"ratio", 0.25, true},
        {"list", QStringList{"y", "x"}, true},
        {"new", QStringLiteral("v"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.toString().toStdString());
        ASSERT_TRUE(writeStart());
        UserDefaults defaults(defaultsPath());
        const quint64 before = fileIdentity(defaultsPath());
        ASSERT_NE(before, 0u);
        defaults.setValue(QString::fromLatin1(c.key), c.value);
        ASSERT_TRUE(defaults.synchronize());
        // A new inode means the store replaced the file, which is a write.
        EXPECT_EQ(fileIdentity(defaultsPath()) != before, c.writes);
        // Written or not, the file must give back the same text the store holds in memory.
        EXPECT_EQ(UserDefaults(defaultsPath()).string(QString::fromLatin1(c.key)),
                  defaults.string(QString::fromLatin1(c.key)));
    }
}

// A save with no pending change must still write when the file has gone missing.
TEST(UserDefaults, SynchronizeRewritesAMissingFileEvenWithoutChanges) {
    UserDefaults defaults(defaultsPath());
    defaults.setValue("k", "v");
    ASSERT_TRUE(defaults.synchronize());
    ASSERT_TRUE(QFile::remove(defaultsPath()));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults(defaultsPath()).string("k"), "v");
}

TEST(UserDefaults, FileIsOwnerOnly) {
    UserDefaults defaults(defaultsPath());
    defaults.setValue("k", "v");
    ASSERT_TRUE(defaults.synchronize());
    const auto perms = QFile::permissions(defaultsPath());
    // No group or other read or write bit may be set on the file.
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

TEST(PropertyList, RoundTripsEveryKind) {
    const QVariantMap root{{"s", "文字"},
                           {"i", qint64(-42)},
                           {"r", 2.5},
                           {"b", false},
                           {"d", QByteArray("\x00\x01\xff", 3)},
                           {"a", QVariantList{"x", qint64(1), QVariantMap{{"k", "v"}}}},
                           {"t", QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)}};
    const auto back = PropertyList::fromXml(PropertyList::toXml(root));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toMap(), root);
    // A key without a value, and empty input, must both be rejected.
    EXPECT_FALSE(PropertyList::fromXml("<plist><dict><key>a</key></dict></plist>").has_value());
    EXPECT_FALSE(PropertyList::fromXml("").has_value());
}

}  // namespace
