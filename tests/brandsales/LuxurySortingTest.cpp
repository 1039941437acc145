/*
 * Checks the LuxurySorting helpers that order a brand sale's deals. It covers how text keys are
 * read as leading numbers, and how LuxuryList sorts per tab: sold-out deals stay last in answer
 * order, and equal keys keep the previous shown order. It also checks each tab's direction at
 * creation and the step counts. Each test builds deals from string fields with deal() and compares
 * orders as hash-id lists through ids().
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "brandsales/LuxurySorting.h"

using namespace LuxurySorting;

namespace {

// Fields are strings, as an answer carries them; popularity, buyers and discount default to "0",
// so each case sets only the keys its tab reads.
LQ_LuxuryData deal(const char *id, const char *status, const char *price, const char *popular = "0",
                   const char *buyers = "0", const char *discount = "0") {
    return LQ_LuxuryData(QJsonObject{{"hash_id", id}, {"status", status}, {"discounted_price", price},
                                     {"popular", popular}, {"buyer_number", buyers}, {"discount", discount}});
}

// Flattens deals to their hash ids in shown order, so a whole order compares as one QStringList.
QStringList ids(const QList<LQ_LuxuryData> &deals) {
    QStringList out;
    for (const LQ_LuxuryData &d : deals) out << d.hash_id();
    return out;
}

}  // namespace

TEST(LuxurySortingTest, KeysAreReadAsLeadingNumbers) {
    // Leading whitespace is skipped and a sign must touch the digits ("- 5" reads 0). Reading
    // stops at the first non-digit ("3.9" reads 3), and a run too long for qint64 clamps to its
    // maximum.
    struct IntCase {
        const char *text;
        qint64 value;
    } ints[] = {{"42", 42}, {"  -7x", -7}, {"+15 人", 15}, {"3.9", 3}, {"abc", 0}, {"", 0}, {"- 5", 0},
                {"99999999999999999999", std::numeric_limits<qint64>::max()}};
    for (const IntCase &c : ints) EXPECT_EQ(leadingInteger(QString::fromUtf8(c.text)), c.value) << c.text;
    // A fraction may lack either side (".5", "7."), an exponent counts only when digits follow the
    // e ("3e" reads 3), and text without a leading number reads 0.
    struct FloatCase {
        const char *text;
        float value;
    } floats[] = {{"2999", 2999.f}, {" 6.7折", 6.7f}, {".5", 0.5f}, {"7.", 7.f}, {"-1.25e2x", -125.f},
                  {"3e", 3.f}, {"元", 0.f}, {".", 0.f}, {"", 0.f}};
    for (const FloatCase &c : floats) EXPECT_FLOAT_EQ(leadingFloat(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(LuxurySortingTest, EachTabSortsTheDealsOnSaleAndSoldOutOnesStayLastInAnswerOrder) {
    LuxuryList list;
    list.setDeals({deal("a", "1", "300", "5", "10", "8.5"), deal("x", "2", "1", "99", "99", "1"),
                   deal("b", "1", "100", "9", "30", "6.7"), deal("y", "2", "2", "98", "98", "2"),
                   deal("c", "1", "200", "7", "20", "9")});
    // Status "1" is on sale and "2" sold out. By price ascending, 100, 200, 300 give b, c, a; by
    // discount ascending, 6.7, 8.5, 9 give b, a, c. In every case x and y follow, whatever their
    // keys.
    EXPECT_EQ(list.onSaleCount(), 3);
    struct Case {
        int tab;
        bool ascending;
        QStringList order;
    } cases[] = {{Price, true, {"b", "c", "a", "x", "y"}},      {Price, false, {"a", "c", "b", "x", "y"}},
                 {Popularity, false, {"b", "c", "a", "x", "y"}}, {Popularity, true, {"a", "c", "b", "x", "y"}},
                 {Sales, false, {"b", "c", "a", "x", "y"}},      {Discount, true, {"b", "a", "c", "x", "y"}},
                 {Discount, false, {"c", "a", "b", "x", "y"}}};
    for (const Case &c : cases) EXPECT_EQ(ids(list.sorted(c.tab, c.ascending)), c.order) << c.tab << c.ascending;
}

// A deal whose discount draws nothing ("", "abc", "0", "12") follows every deal on sale with a
// discount, ascending and descending alike, in the order it had; sold-out deals still come last.
TEST(LuxurySortingTest, DealsWithoutADrawnDiscountFollowInEitherDirection) {
    LuxuryList list;
    list.setDeals({deal("blank", "1", "1", "9", "0", ""), deal("a", "1", "1", "8", "0", "3.5"),
                   deal("abc", "1", "1", "7", "0", "abc"), deal("zero", "1", "1", "6", "0", "0"),
                   deal("b", "1", "1", "5", "0", "9"), deal("twelve", "1", "1", "4", "0", "12"),
                   deal("c", "1", "1", "3", "0", "2"), deal("x", "2", "1", "2", "0", "abc"),
                   deal("y", "2", "1", "1", "0", "1.5")});
    const QStringList none = {"blank", "abc", "zero", "twelve"};
    const struct {
        bool ascending;
        QStringList drawn;
    } cases[] = {{true, {"c", "a", "b"}}, {false, {"b", "a", "c"}}, {true, {"c", "a", "b"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ascending);
        EXPECT_EQ(ids(list.sorted(Discount, c.ascending)), c.drawn + none + QStringList({"x", "y"}));
    }
    // Another tab reads the rows as before: by popularity the deals without a discount mix in.
    EXPECT_EQ(ids(list.sorted(Popularity, false)),
              QStringList({"blank", "a", "abc", "zero", "b", "twelve", "c", "x", "y"}));
}

TEST(LuxurySortingTest, EqualKeysKeepTheCurrentOrder) {
    LuxuryList list;
    list.setDeals({deal("a", "1", "100", "1"), deal("b", "1", "100", "3"), deal("c", "1", "50", "2")});
    // Popularity 3, 2, 1 gives b, c, a; the price sort that follows puts c (50) first.
    EXPECT_EQ(ids(list.sorted(Popularity, false)), (QStringList{"b", "c", "a"}));
    // a and b tie on price: they keep the order of the last sort, not the answer's.
    EXPECT_EQ(ids(list.sorted(Price, true)), (QStringList{"c", "b", "a"}));
    // The shown order is kept as answer indices: c is 2, b is 1, a is 0.
    EXPECT_EQ(list.shownOrder(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(list.shownAt(1).hash_id(), "b");
}

TEST(LuxurySortingTest, BeforeAnySortTheDealsOnSaleComeFirstInAnswerOrder) {
    LuxuryList list;
    // b, with status "0", still comes before the "2" deals, in answer order after a.
    list.setDeals({deal("x", "2", "1"), deal("a", "1", "9"), deal("y", "2", "1"), deal("b", "0", "5")});
    EXPECT_EQ(ids(list.shownDeals()), (QStringList{"a", "b", "x", "y"}));
    // An empty answer leaves nothing shown.
    list.setDeals({});
    EXPECT_TRUE(list.shownDeals().isEmpty());
}

TEST(LuxurySortingTest, DirectionsAndStepsAtCreation) {
    EXPECT_FALSE(ascendingAtCreation(Popularity));
    EXPECT_TRUE(ascendingAtCreation(Price));
    EXPECT_FALSE(ascendingAtCreation(Sales));
    EXPECT_TRUE(ascendingAtCreation(Discount));
    // Steps hold ten deals each, rounded up: 11 deals need 2 steps, 25 need 3.
    EXPECT_EQ(totalSteps(0), 0);
    EXPECT_EQ(totalSteps(10), 1);
    EXPECT_EQ(totalSteps(11), 2);
    EXPECT_EQ(totalSteps(25), 3);
}
