// The defaults and the other property lists under text they cannot carry, damaged files and
// numbers out of range: nothing a shopper stored may be lost to them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"

namespace {

// One file under the preferences folder, reopened by path wherever a restart or a damaged file is
// tested.
QString badInputPath() { return AppPaths::preferences() + "/bad-input.plist"; }

const QChar Replacement(QChar::ReplacementCharacter);

// 0xD800 is a high surrogate with no low surrogate after it, so the string is not valid UTF-16 and
// has no UTF-8 form; the valid text on either side must come back untouched.
QString withLoneSurrogate() { return QStringLiteral("限时") + QChar(0xD800) + QStringLiteral("抢购"); }

TEST(UserDefaults, LoneSurrogateInAStoredTextKeepsEverySettingAcrossARestart) {
    {
        // The inner scope ends this instance before the reread, so the reread sees only what
        // synchronize wrote; synchronize must succeed despite the bad text.
        UserDefaults defaults(badInputPath());
        defaults.setValue("FirstLaunch", true);
        defaults.setValue("startcityid", "310000");
        // A push label and an answer's city list as they arrive from outside.
        defaults.setValue("pushMassage", withLoneSurrogate());
        defaults.setValue("codcities", QVariantList{QString(QChar(0xDC01)), "上海"});
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults reread(badInputPath());
    EXPECT_TRUE(reread.boolean("FirstLaunch"));
    EXPECT_EQ(reread.string("startcityid"), "310000");
    EXPECT_EQ(reread.string("pushMassage"), QStringLiteral("限时") + Replacement + QStringLiteral("抢购"));
    EXPECT_EQ(reread.array("codcities"), (QVariantList{QString(Replacement), "上海"}));
}

TEST(PropertyList, TextsXmlCannotCarryAreReplacedAndTheDocumentStaysReadable) {
    struct Case {
        QString given;
        QString written;
    };
    const QString R(Replacement);
    // Lone or reversed surrogates, control characters below 0x20 other than tab, newline and
    // carriage return, U+FFFE, U+FFFF and NUL each become one U+FFFD; a proper surrogate pair and
    // those three controls pass through.
    const Case cases[] = {
        {QString(QChar(0xD800)), R},
        {QString(QChar(0xDC00)) + "x", R + "x"},
        {QString(QChar(0xDBFF)) + QChar(0xD800), R + R},
        {QString::fromUtf8("a\x01" "b\x1f" "c"), "a" + R + "b" + R + "c"},
        {QString("\t\n\r"), QString("\t\n\r")},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF), R + R},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80")},  // a pair is kept
        {QString(QChar(0)), R},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.toUtf8().toHex().toStdString());
        // The text is also used as a key, so keys are cleaned too; the lookup uses c.written
        // because the key comes back in its replaced form.
        const QVariantMap root{{"value", c.given}, {c.given, "as key"}};
        const QByteArray xml = PropertyList::toXml(root);
        ASSERT_FALSE(xml.isEmpty());
        const auto back = PropertyList::fromXml(xml);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->toMap().value("value").toString(), c.written);
        EXPECT_EQ(back->toMap().value(c.written).toString(), "as key");
    }
}

TEST(PropertyList, DatesAreWrittenValidOrNotAtAll) {
    // Years outside 1 to 9999 come back clamped to those ends, as the expectations show.
    const QDateTime late(QDate(12000, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime early(QDate(-50, 1, 1), QTime(0, 0), Qt::UTC);
    const QVariantMap root{{"invalid", QDateTime()},
                           {"late", late},
                           {"early", early},
                           {"list", QVariantList{QDateTime(), "kept"}},
                           {"other", "kept"}};
    const auto back = PropertyList::fromXml(PropertyList::toXml(root));
    ASSERT_TRUE(back.has_value());
    const QVariantMap map = back->toMap();
    EXPECT_FALSE(map.contains("invalid"));
    EXPECT_EQ(map.value("late").toDateTime().date().year(), 9999);
    EXPECT_EQ(map.value("early").toDateTime().date().year(), 1);
    // An invalid date is dropped with its key, or as a list entry, leaving "kept" alone in the
    // list, instead of failing the whole document.
    EXPECT_EQ(map.value("list").toList(), QVariantList{"kept"});
    EXPECT_EQ(map.value("other").toString(), "kept");
}

TEST(PropertyList, DeeplyNestedDocumentIsRefusedWithoutOverflowingTheStack) {
    // Deep enough that one stack frame per level could exhaust the stack; fromXml must return no
    // value instead.
    const int depth = 200000;
    QByteArray xml = "<plist>";
    for (int i = 0; i < depth; ++i) xml += "<array>";
    for (int i = 0; i < depth; ++i) xml += "</array>";
    xml += "</plist>";
    EXPECT_FALSE(PropertyList::fromXml(xml).has_value());

    // Fifty levels still parse, so the refusal comes from a depth limit between the two sizes.
    QByteArray shallow = "<plist>";
    for (int i = 0; i < 50; ++i) shallow += "<array>";
    for (int i = 0; i < 50; ++i) shallow += "</array>";
    shallow += "</plist>";
    EXPECT_TRUE(PropertyList::fromXml(shallow).has_value());
}

TEST(UserDefaults, UnreadableFileIsKeptAsideBeforeAFreshOneIsWritten) {
    // Cut off inside a string so it cannot parse; these exact bytes must later be found in the
    // aside copy.
    const QByteArray damaged = "<?xml version=\"1.0\"?><plist><dict><key>startcityid</key><string>31";
    {
        QFile file(badInputPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    {
        UserDefaults defaults(badInputPath());
        EXPECT_TRUE(defaults.keys().isEmpty());
        defaults.setValue("k", "v");
        ASSERT_TRUE(defaults.synchronize());
    }
    // Exactly one copy named after the file with an .unreadable- suffix: the damaged file was kept
    // aside once before the fresh one was written.
    const QFileInfoList aside = QDir(AppPaths::preferences())
                                    .entryInfoList({"bad-input.plist.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(aside.first().filePath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_EQ(UserDefaults(badInputPath()).string("k"), "v");
}

TEST(Settings, UnreadableFileIsKeptAsideBeforeAStore) {
    const QString path = AppPaths::preferences() + "/bad-settings.plist";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<plist><dict><key>desKey</key>");
    }
    Settings settings(path);
    ASSERT_TRUE(settings.store("reviewHost", "https://review.example"));
    EXPECT_EQ(QDir(AppPaths::preferences())
                  .entryList({"bad-settings.plist.unreadable-*"}, QDir::Files)
                  .size(),
              1);
    EXPECT_EQ(Settings(path).value("reviewHost"), "https://review.example");
}

TEST(UserDefaults, IntegerOfARealOutsideTheRangeIsHeldAtItsEnds) {
    UserDefaults defaults(badInputPath());
    // Out-of-range values saturate: 9.3e18 lies just above the qint64 maximum of about 9.22e18 and
    // so gives the maximum, as do 1e300 and infinity; NaN gives 0, and -7.9 truncates toward zero
    // to -7.
    const struct {
        double stored;
        qint64 integer;
    } cases[] = {
        {1e300, std::numeric_limits<qint64>::max()},
        {-1e300, std::numeric_limits<qint64>::min()},
        {9.3e18, std::numeric_limits<qint64>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::max()},
        {std::nan(""), 0},
        {-7.9, -7},
    };
    for (const auto &c : cases) {
        defaults.setValue("k", c.stored);
        EXPECT_EQ(defaults.integer("k"), c.integer) << c.stored;
    }
}

}  // namespace
