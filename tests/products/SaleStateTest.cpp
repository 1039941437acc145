/*
 * Checks the sale-state rules of a product detail page against a fixed clock. secondKillState and
 * generalState are checked over tables of times, stock and status, and stateOf is checked for
 * which of the two it picks. timeText and lineFor are checked for the countdown or end-time line
 * each state shows. The tenths digit is global state that counts down: the last test resets it
 * before and after it runs.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "foundation/LanQiDateUtility.h"
#include "products/DetailSaleState.h"

using namespace DetailSaleState;

namespace {

// A fixed "now" that every state and line call receives, so no result depends on the real clock.
constexpr double kNow = 1797062400;

// Builds inStock in-stock sizes, each with its own sku, and then always one out-of-stock size.
// With inStock 0 the list still holds one size, but none of its sizes has stock.
QJsonArray sizes(int inStock) {
    QJsonArray list;
    for (int i = 0; i < inStock; ++i)
        list.append(
            QJsonObject{{"name", "色号"}, {"sku", QString("SKU%1").arg(i)}, {"has_stock", "1"}});
    list.append(QJsonObject{{"name", "缺货"}, {"sku", "SKU9"}, {"has_stock", "0"}});
    return list;
}

// Builds a deal whose times are written as whole-second strings, which truncates any fraction.
// Status defaults to "1", the open status the cases use.
LQ_DealProductData deal(const QString &category, double start, double end, double secondKill,
                        int inStock, const QString &status = QStringLiteral("1")) {
    return LQ_DealProductData(QJsonObject{{"category", category},
                                          {"start_time", QString::number(qint64(start))},
                                          {"end_time", QString::number(qint64(end))},
                                          {"second_kill_time", QString::number(qint64(secondKill))},
                                          {"status", status},
                                          {"size", sizes(inStock)}});
}

}  // namespace

TEST(SaleStateTest, FlashSaleByTimesAndStock) {
    struct Case {
        const char *name;
        double secondKill, end;
        int inStock;
        QString category;
        int state;
    };
    const Case cases[] = {
        {"before its window", kNow + 60, kNow + 3600, 1, "second_kill", SecNotStarted},
        {"at the exact start second", kNow, kNow + 3600, 1, "second_kill", SecNotStarted},
        {"one second in", kNow - 1, kNow + 3600, 1, "second_kill", SecSelling},
        {"after its end", kNow - 7200, kNow - 1, 1, "second_kill", SecEnded},
        {"at the exact end second", kNow - 7200, kNow, 1, "second_kill", SecNotStarted},
        {"nothing in stock", kNow - 1, kNow + 3600, 0, "second_kill", SecSoldOut},
        {"nothing in stock, before", kNow + 60, kNow + 3600, 0, "second_kill", SecSoldOut},
        {"a prize without sizes still runs the times", kNow - 1, kNow + 3600, 0, "lottery_custom",
         SecSelling},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Flash-sale cases pass 0 as the start, so only second_kill_time and end_time decide. With
        // inStock 0, the second_kill deals are sold out whatever the times, while lottery_custom
        // deals go by the times alone.
        EXPECT_EQ(secondKillState(deal(c.category, 0, c.end, c.secondKill, c.inStock), kNow),
                  c.state);
    }
}

TEST(SaleStateTest, OtherDealsByTimesStatusAndStock) {
    struct Case {
        const char *name;
        double start, end;
        int inStock;
        QString status, category;
        int state;
    };
    const Case cases[] = {
        {"selling", kNow - 60, kNow + 60, 1, "1", "normal", Selling},
        {"not started", kNow + 60, kNow + 3600, 1, "1", "normal", NotStarted},
        {"at the exact start second", kNow, kNow + 3600, 1, "1", "normal", NotStarted},
        {"ended", kNow - 3600, kNow - 1, 1, "1", "normal", Ended},
        {"at the exact end second", kNow - 3600, kNow, 1, "1", "normal", Ended},
        {"closed by status 2", kNow - 60, kNow + 60, 1, "2", "normal", Ended},
        {"nothing in stock", kNow - 60, kNow + 60, 0, "1", "normal", Ended},
        {"a prize without sizes sells", kNow - 60, kNow + 60, 0, "1", "lottery_custom", Selling},
        {"a prize without sizes, not started", kNow + 60, kNow + 120, 0, "1", "lottery_custom",
         NotStarted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(generalState(deal(c.category, c.start, c.end, 0, c.inStock, c.status), kNow),
                  c.state);
    }
    // The page runs the flash-sale test only for flash sales.
    EXPECT_EQ(stateOf(deal("second_kill", kNow + 100, kNow + 200, kNow - 1, 1), kNow), SecSelling);
    // The same times under "normal" go through the general test, and a start 100 seconds ahead
    // gives NotStarted.
    EXPECT_EQ(stateOf(deal("normal", kNow + 100, kNow + 200, kNow - 1, 1), kNow), NotStarted);
}

TEST(SaleStateTest, CountdownTextAtTheBoundaries) {
    struct Case {
        qint64 seconds;
        int tenths;
        const char *text;
    };
    // Under a minute the text is "00:00:" plus the seconds. Under an hour it is "00:" plus
    // unpadded minutes and seconds. From an hour on it is days, then 天, then h:m:s, all unpadded.
    // For example, 86400+7200+300+9 gives 1 day, 2 h, 5 m, 9 s, shown as "1天2:5:9.7". The tenths
    // digit is appended after the dot.
    const Case cases[] = {
        {0, 0, "00:00:0.0"},
        {42, 7, "00:00:42.7"},
        {59, 1, "00:00:59.1"},
        {60, 9, "00:1:0.9"},
        {59 * 60 + 3, 7, "00:59:3.7"},
        {3599, 5, "00:59:59.5"},
        {3600, 0, "0天1:0:0.0"},
        {2 * 3600 + 30, 3, "0天2:0:30.3"},
        {86399, 2, "0天23:59:59.2"},
        {86400, 4, "1天0:0:0.4"},
        {86400 + 2 * 3600 + 5 * 60 + 9, 7, "1天2:5:9.7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(timeText(c.seconds, c.tenths), QString::fromUtf8(c.text));
    }
}

TEST(SaleStateTest, LineByState) {
    const LQ_DealProductData selling = deal("normal", kNow - 60, kNow + 42, 0, 1);
    // While selling, the line counts down to end_time. At kNow+0.5 there are 41.5 seconds left,
    // yet the text shows 42 whole seconds.
    EXPECT_EQ(lineFor(selling, Selling, kNow + 0.5, 7).status, "还剩");
    EXPECT_EQ(lineFor(selling, Selling, kNow + 0.5, 7).time, "00:00:42.7");
    const LQ_DealProductData later = deal("normal", kNow + 90, kNow + 4000, 0, 1);
    // Before the start, the line counts down to start_time: 90 seconds gives "00:1:30.3".
    EXPECT_EQ(lineFor(later, NotStarted, kNow, 3).status, "距开始");
    EXPECT_EQ(lineFor(later, NotStarted, kNow, 3).time, "00:1:30.3");
    const LQ_DealProductData flash = deal("second_kill", kNow - 600, kNow + 4000, kNow + 30, 1);
    // A flash sale that has not started counts down to second_kill_time (30 s), not to start_time,
    // which has already passed.
    EXPECT_EQ(lineFor(flash, SecNotStarted, kNow, 0).time, "00:00:30.0");
    // Every ended or sold-out state shows the deal's end time as a date text instead of a
    // countdown, and ignores the tenths passed in.
    for (int state : {SecEnded, SecSoldOut, Ended}) {
        const Line line = lineFor(selling, state, kNow, 5);
        EXPECT_EQ(line.status, "结束于");
        EXPECT_EQ(line.time, LanQiDateUtility::timeInterval2DateTime(kNow + 42));
    }
}

TEST(SaleStateTest, TheTenthsDigitCountsDownAndWraps) {
    // The digit is shared state, so the test starts from a reset, where the digit reads 0.
    resetTenths();
    QList<int> shown;
    for (int i = 0; i < 12; ++i) {
        shown << tenthsDigit();
        advanceTenths();
    }
    // Each advance steps the digit down by one, and from 0 it wraps to 9. Twelve reads therefore
    // see 0, then 9 through 0, then 9.
    EXPECT_EQ(shown, (QList<int>{0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9}));
    // Resets again so the advanced digit does not carry into other tests.
    resetTenths();
}
