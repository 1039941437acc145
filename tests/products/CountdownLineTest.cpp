/*
 * Tests CountdownLine, which turns a deal's Times, a DetailSaleState state, the current time and a
 * tenths digit into a status part and a time part. text() is their concatenation. The times helper
 * fixes stock, status and the end text, so the cases vary only start, end, secondKill and flash. A
 * table checks both parts for each state. The other tests check that a text() value already handed
 * out keeps its content when later updates rewrite the line, and that update returns false when
 * nothing shown changes.
 */
#include <gtest/gtest.h>

#include "products/DetailSaleState.h"

using namespace DetailSaleState;

namespace {

// Fixed epoch seconds that every case offsets from, so the results do not depend on the wall
// clock.
constexpr double kCountdownLineNow = 1797062400;

// Every Times built here is in stock with status 1, so only start, end, secondKill and flash
// differ between cases.
Times times(double start, double end, double secondKill, bool flash = false) {
    Times t;
    t.flash = flash;
    t.inStock = 1;
    t.status = 1;
    t.start = start;
    t.end = end;
    t.secondKill = secondKill;
    // The ended states show this text as given; the test never derives it from end.
    t.endText = QStringLiteral("2026-12-13 10:00:00");
    return t;
}

}  // namespace

TEST(CountdownLineTest, WritesTheStatusAndTimeOfEachState) {
    struct Case {
        const char *name;
        Times times;
        int state;
        double now;
        // The tenths digit is passed in, not taken from now: the selling case has now half a
        // second past the base yet expects the digit 7.
        int tenths;
        const char *status, *time;
    };
    // In "days left", 86400 + 3723 seconds is one day, 1 hour, 2 minutes and 3 seconds, expected
    // as 1天1:2:3.0. The flash cases count to secondKill rather than to start, and a secondKill
    // five seconds past shows -5.
    const Case cases[] = {
        {"selling", times(kCountdownLineNow - 60, kCountdownLineNow + 42, 0), Selling, kCountdownLineNow + 0.5, 7, "还剩", "00:00:42.7"},
        {"days left", times(kCountdownLineNow - 60, kCountdownLineNow + 86400 + 3723, 0), Selling, kCountdownLineNow, 0, "还剩",
         "1天1:2:3.0"},
        {"not started", times(kCountdownLineNow + 90, kCountdownLineNow + 4000, 0), NotStarted, kCountdownLineNow, 3, "距开始",
         "00:1:30.3"},
        {"flash not started", times(kCountdownLineNow - 600, kCountdownLineNow + 4000, kCountdownLineNow + 30, true), SecNotStarted,
         kCountdownLineNow, 9, "距开始", "00:00:30.9"},
        // A flash sale whose end is exactly now counts from a start already past.
        {"flash start past", times(kCountdownLineNow - 600, kCountdownLineNow, kCountdownLineNow - 5, true), SecNotStarted, kCountdownLineNow, 4,
         "距开始", "00:00:-5.4"},
        {"ended", times(kCountdownLineNow - 600, kCountdownLineNow - 1, 0), Ended, kCountdownLineNow, 2, "结束于",
         "2026-12-13 10:00:00"},
        {"flash sold out", times(kCountdownLineNow - 600, kCountdownLineNow + 60, kCountdownLineNow - 5, true), SecSoldOut, kCountdownLineNow, 2,
         "结束于", "2026-12-13 10:00:00"},
    };
    // A fresh line per case, so no case relies on text left behind by another.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CountdownLine line;
        EXPECT_TRUE(line.update(c.times, c.state, c.now, c.tenths));
        EXPECT_EQ(line.status(), QString::fromUtf8(c.status));
        EXPECT_EQ(line.time(), QString::fromUtf8(c.time));
        EXPECT_EQ(line.text(), QString::fromUtf8(c.status) + QString::fromUtf8(c.time));
    }
}

// The label holds the line it was given while the next ticks rewrite theirs in place.
TEST(CountdownLineTest, ALineHandedOutKeepsItsTextThroughLaterTicks) {
    const Times selling = times(kCountdownLineNow - 60, kCountdownLineNow + 42, 0);
    CountdownLine line;
    QStringList shown;
    for (int tick = 0; tick < 6; ++tick) {
        // now moves a tenth per tick while the digit counts down from 9 to 4; the seconds field
        // stays at 42 throughout.
        EXPECT_TRUE(line.update(selling, Selling, kCountdownLineNow + tick / 10.0, 9 - tick));
        shown << line.text();
    }
    EXPECT_EQ(shown, (QStringList{"还剩00:00:42.9", "还剩00:00:42.8", "还剩00:00:42.7",
                                  "还剩00:00:42.6", "还剩00:00:42.5", "还剩00:00:42.4"}));
    // From selling to ended and back: the status changes length.
    const QString before = line.text();
    // before was copied from text() ahead of this update. The check that follows shows the
    // handed-out string kept its old content while the line switched to the longer ended status.
    EXPECT_TRUE(line.update(selling, Ended, kCountdownLineNow + 50, 3));
    EXPECT_EQ(line.text(), "结束于2026-12-13 10:00:00");
    EXPECT_EQ(before, "还剩00:00:42.4");
    // Back to selling one second after the base: the end is 42 seconds past the base, so 41
    // seconds remain, shown with tenths 1.
    EXPECT_TRUE(line.update(selling, Selling, kCountdownLineNow + 1, 1));
    EXPECT_EQ(line.text(), "还剩00:00:41.1");
}

TEST(CountdownLineTest, AnUnchangedLineReportsNoChange) {
    const Times ended = times(kCountdownLineNow - 600, kCountdownLineNow - 1, 0);
    CountdownLine line;
    ASSERT_TRUE(line.update(ended, Ended, kCountdownLineNow, 5));
    const QString first = line.text();
    // An ended line shows only the status and the end text, so a later now and another digit leave
    // it unchanged and update returns false.
    EXPECT_FALSE(line.update(ended, Ended, kCountdownLineNow + 0.1, 4));
    EXPECT_EQ(line.text(), first);
    // A different state and different times change the text, so update reports true again.
    EXPECT_TRUE(line.update(times(kCountdownLineNow - 60, kCountdownLineNow + 42, 0), Selling, kCountdownLineNow, 4));
}
