/*
 * Exercises the rules behind the home list without any screen: grouping deals by server time and
 * status, the eight sort orders and their names, filtering by the brand, category or function
 * list, the add-to-cart decision, and the UserDefaults flags for first open, the bottom strip, the
 * rating prompt and the optional update. Small helpers build Deal and LQ_DealProductData values
 * straight from JSON fields, so each case states only the fields it is about. Two of the
 * parameterised suites name each case by its name field, so a failure reports which case it was.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "home/HomeDealRules.h"
#include "platform/UserDefaults.h"

using namespace HomeDealRules;

namespace {
// Adds the hash id and, unless the caller gave one, status "1", so only a case that asks for
// status "2" is sold out by status.
Deal deal(const QString &id, QJsonObject fields = {}) {
    fields.insert("hash_id", id);
    if (!fields.contains("status")) fields.insert("status", "1");
    return Deal(fields);
}
QStringList ids(const QList<Deal> &deals) {
    QStringList out;
    for (const Deal &d : deals) out << d.hash_id();
    return out;
}
// The default end time, 2000000000, lies after the tests' now of 1797062400, and the default kill
// time is "0", so only second-kill cases need to pass times.
LQ_DealProductData detail(const QString &category, const QString &status, QJsonArray sizes,
                          const QString &killTime = "0", const QString &endTime = "2000000000") {
    return LQ_DealProductData(QJsonObject{{"category", category}, {"status", status}, {"size", sizes},
                                          {"second_kill_time", killTime}, {"end_time", endTime}});
}
QJsonObject size(const QString &sku, const QString &stock) {
    return {{"name", sku + "名"}, {"sku", sku}, {"has_stock", stock}};
}
}  // namespace

TEST(HomeGrouping, ServerTimeAndStatusDecideSoldOut) {
    const QString now = "1797062400";
    const QList<Deal> deals = {
        deal("atEnd", {{"end_time", "1797062400"}}),
        deal("secondBefore", {{"end_time", "1797062399"}}),
        deal("statusTwoFuture", {{"end_time", "1897062400"}, {"status", "2"}}),
        deal("appFirst", {{"end_time", "1897062400"}, {"platform", "app_first"}}),
        deal("appFirstOut", {{"end_time", "1"}, {"platform", "app_first"}}),
        deal("missingEnd"),  // no end: not ended
        deal("missingEndStatusTwo", {{"status", "2"}}),
    };
    // Worked through at now 1797062400: atEnd ends exactly now and stays on sale, while
    // secondBefore ended a second earlier and is sold out. A deal therefore sells out only once
    // its end is strictly before now or its status is "2". The app_first deals are split the same
    // way into their own two groups.
    const Groups groups = group(deals, now);
    EXPECT_EQ(ids(groups.sale), QStringList({"atEnd", "missingEnd"}));
    EXPECT_EQ(ids(groups.saleOut), QStringList({"secondBefore", "statusTwoFuture", "missingEndStatusTwo"}));
    EXPECT_EQ(ids(groups.appFirst), QStringList({"appFirst"}));
    EXPECT_EQ(ids(groups.appFirstSoldOut), QStringList({"appFirstOut"}));

    // With the flag true the app-first groups lead, their sold-out ones next, then the sale and
    // sold-out groups. With it false the app-first groups are left out altogether.
    EXPECT_EQ(ids(displayOrder(groups, true)),
              QStringList({"appFirst", "appFirstOut", "atEnd", "missingEnd", "secondBefore", "statusTwoFuture",
                           "missingEndStatusTwo"}));
    EXPECT_EQ(ids(displayOrder(groups, false)),
              QStringList({"atEnd", "missingEnd", "secondBefore", "statusTwoFuture", "missingEndStatusTwo"}));
}

// Every way a row leaves its end out (absent, null, blank, "0") is no end, which has not come;
// only status "2" sells such a row out.
TEST(HomeGrouping, ARowWithoutAnEndHasNotEnded) {
    // Both the text "0" and the number 0 count, alongside a blank text and an all-space text.
    const QJsonValue none[] = {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null), QJsonValue(""),
                               QJsonValue("  "), QJsonValue("0"), QJsonValue(0.0)};
    for (const QJsonValue &end : none) {
        // Labels any failure with the value and its JSON type code, since several of these values
        // print alike.
        SCOPED_TRACE(end.toVariant().toString().toStdString() + " of type " + std::to_string(int(end.type())));
        QJsonObject fields;
        // Undefined stands for the key being absent, so nothing is inserted for it.
        if (!end.isUndefined()) fields.insert("end_time", end);
        EXPECT_FALSE(isSoldOut(deal("a", fields), 1797062400.0));
        fields.insert("status", "2");
        EXPECT_TRUE(isSoldOut(deal("a", fields), 1797062400.0));
    }
    // A real end in the past still sells the row out.
    EXPECT_TRUE(isSoldOut(deal("a", {{"end_time", "1"}}), 1797062400.0));
}

// Near 1797062401 a float's 24-bit mantissa moves in steps of 128 seconds, so these ends and nows
// would compare equal. A double tells them apart, making the now one second later sold out and the
// equal now not.
TEST(HomeGrouping, DoublePrecisionResolvesOneSecondAtTodaysEpoch) {
    // Single precision would round both times to the same value.
    EXPECT_TRUE(isSoldOut(deal("a", {{"end_time", "1797062401"}}), 1797062402.0));
    EXPECT_FALSE(isSoldOut(deal("a", {{"end_time", "1797062401"}}), 1797062401.0));
}

namespace {

// One sort type and the hash ids expected after sortDeals.
struct SortCase {
    int type;
    QStringList expected;
};

class HomeSorting : public testing::TestWithParam<SortCase> {};

}  // namespace

// Ties keep their input order a, b, c, d. Under DiscountAsc and DiscountDesc, a and d both have
// 3.5 and come out a before d. Under both buyer orders, a and d both have 7 buyers and also keep a
// before d.
TEST_P(HomeSorting, OrdersByItsKeyAndKeepsTiesInOrder) {
    QList<Deal> deals = {
        deal("a", {{"popular", "50"}, {"discount", "3.5"}, {"discounted_price", "10"}, {"buyer_number", "7"}}),
        deal("b", {{"popular", "900"}, {"discount", "9"}, {"discounted_price", "9.90"}, {"buyer_number", "300"}}),
        deal("c", {{"discount", "2"}, {"buyer_number", "12"}}),  // no price, no popularity
        deal("d", {{"popular", "abc"}, {"discount", "3.5"}, {"discounted_price", "128.00"}, {"buyer_number", "7"}}),
    };
    sortDeals(deals, GetParam().type);
    EXPECT_EQ(ids(deals), GetParam().expected);
}

// Traced for popularity: c has none and d has "abc", and both rank below a's 50 and b's 900. They
// lead the ascending order and close the descending one, c before d both times. A missing price
// ranks lowest the same way, so c heads PriceAsc and ends PriceDesc.
INSTANTIATE_TEST_SUITE_P(
    EightTypes, HomeSorting,
    testing::Values(SortCase{PopularAsc, {"c", "d", "a", "b"}}, SortCase{PopularDesc, {"b", "a", "c", "d"}},
                    SortCase{DiscountAsc, {"c", "a", "d", "b"}}, SortCase{DiscountDesc, {"b", "a", "d", "c"}},
                    SortCase{PriceAsc, {"c", "b", "a", "d"}}, SortCase{PriceDesc, {"d", "a", "b", "c"}},
                    SortCase{BuyerAsc, {"a", "d", "c", "b"}}, SortCase{BuyerDesc, {"b", "c", "a", "d"}}));

// A deal whose discount draws nothing (left out, blank, not a number, 0, beyond ten) comes after
// every deal with a discount, whichever way the discounts run; those deals keep their order.
TEST(HomeDiscountSorting, DealsWithoutADrawnDiscountFollowInEitherDirection) {
    // A discount is drawn only when it parses to a number above 0 and at most 10: "10" is drawn,
    // while "12" and "0" are not.
    const QList<Deal> deals = {
        deal("blank", {{"discount", ""}}),     deal("a", {{"discount", "3.5"}}),
        deal("abc", {{"discount", "abc"}}),    deal("zero", {{"discount", "0"}}),
        deal("b", {{"discount", "9"}}),        deal("twelve", {{"discount", "12"}}),
        deal("absent"),                        deal("c", {{"discount", "2"}}),
        deal("d", {{"discount", "3.50"}}),     deal("ten", {{"discount", "10"}}),
    };
    // The undrawn deals in their input order, which every sorted result must end with.
    const QStringList none = {"blank", "abc", "zero", "twelve", "absent"};
    const struct {
        int type;
        QStringList drawn;
    } cases[] = {{DiscountAsc, {"c", "a", "d", "b", "ten"}}, {DiscountDesc, {"ten", "b", "a", "d", "c"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        QList<Deal> sorted = deals;
        sortDeals(sorted, c.type);
        // Ascending traced: c 2, a 3.5, d "3.50", b 9, ten 10. Here a and d parse to the same
        // value and keep their input order in both directions.
        EXPECT_EQ(ids(sorted), c.drawn + none);
        // Sorting again changes nothing: the order is stable.
        sortDeals(sorted, c.type);
        EXPECT_EQ(ids(sorted), c.drawn + none);
        // The comparator on its own: for both directions, an undrawn discount never sorts before a
        // drawn one, and a drawn one sorts before an undrawn one.
        EXPECT_FALSE(sortsBefore(deal("x", {{"discount", "abc"}}), deal("y", {{"discount", "9.9"}}), c.type));
        EXPECT_TRUE(sortsBefore(deal("y", {{"discount", "9.9"}}), deal("x", {{"discount", "0"}}), c.type));
    }
}

// Type 2 has the key popular_desc and type 7 buyer_number, while type 5 has the event deal_price
// and type 4 deal_discount. Of the types 0 to 9, the popover offers only 2, 3, 5, 6 and 8.
TEST(HomeSortingNames, KeysEventsAndPopoverTypes) {
    EXPECT_EQ(sortKeyName(2), "popular_desc");
    EXPECT_EQ(sortKeyName(7), "buyer_number");
    EXPECT_EQ(sortEvent(5), "deal_price");
    EXPECT_EQ(sortEvent(4), "deal_discount");
    for (int type = 0; type <= 9; ++type)
        EXPECT_EQ(popoverSortsWith(type), QList<int>({2, 3, 5, 6, 8}).contains(type)) << type;
}

// The first call records 1797062400 as the first-open time. At exactly 86,400 s later the flag
// holds, and one second more turns is_first_open to "0". The later calls here leave the recorded
// time at the first one.
TEST(HomeFirstOpen, TurnsOffOnlyAfterMoreThanOneDay) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue("is_first_open", "1");
    updateFirstOpenFlag("1797062400");
    EXPECT_EQ(defaults.string("is_first_open_time"), "1797062400");
    EXPECT_TRUE(isFirstOpen());
    updateFirstOpenFlag("1797148800");  // exactly 86,400 s later
    EXPECT_TRUE(isFirstOpen());
    updateFirstOpenFlag("1797148801");
    EXPECT_EQ(defaults.string("is_first_open"), "0");
    EXPECT_FALSE(isFirstOpen());
    EXPECT_EQ(defaults.string("is_first_open_time"), "1797062400");
}

// A closed strip stays closed only for the same link and picture pair: a new picture or a new link
// shows it again. Setting show_bottomAd back to true shows even the closed pair again.
TEST(HomeBottomStrip, ClosedStaysClosedUntilAnotherAdvertisement) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue("show_bottomAd", true);  // every launch
    EXPECT_TRUE(showBottomAd("new_user", "a.png"));
    closeBottomAd();
    EXPECT_FALSE(showBottomAd("new_user", "a.png"));
    EXPECT_FALSE(showBottomAd("new_user", "a.png"));
    EXPECT_TRUE(showBottomAd("new_user", "b.png"));  // same link, another picture
    EXPECT_TRUE(defaults.boolean("show_bottomAd"));
    closeBottomAd();
    EXPECT_TRUE(showBottomAd("other", "b.png"));
    closeBottomAd();
    defaults.setValue("show_bottomAd", true);  // a new launch shows it again
    EXPECT_TRUE(showBottomAd("other", "b.png"));
}

namespace {

// The expected step, the SKU the decision would add (empty when it adds none), and how many sizes
// it counts as in stock.
struct AddToCartCase {
    const char *name;
    LQ_DealProductData detail;
    AddToCartDecision::Step step;
    QString sku;
    int inStock;
};

class HomeAddToCart : public testing::TestWithParam<AddToCartCase> {};

}  // namespace

TEST_P(HomeAddToCart, DecidesTheRoad) {
    const double now = 1797062400;
    const AddToCartDecision decision = decideAddToCart(GetParam().detail, now);
    EXPECT_EQ(decision.step, GetParam().step);
    EXPECT_EQ(decision.sku, GetParam().sku);
    EXPECT_EQ(decision.inStock.size(), GetParam().inStock);
}

// Traced at now 1797062400: killAtStart starts exactly now and killDuring ends exactly now, and
// both give AddNow, so both edges of the window count as open. oneSecondAfter ended at now - 1 and
// gives Ended. The window cases report no sizes in stock even though K has stock, while statusTwo
// reports its one size and is still SoldOut. "several" has two sizes in stock and gives PickSize,
// with kChooseSize as its SKU.
INSTANTIATE_TEST_SUITE_P(
    Roads, HomeAddToCart,
    testing::Values(
        AddToCartCase{"oneInStock", detail("normal", "1", {size("S1", "1"), size("S2", "0")}),
                      AddToCartDecision::AddNow, "S1", 1},
        AddToCartCase{"several",
                      detail("normal", "1", {size("S1", "1"), size("S2", "0"), size("S3", "1")}),
                      AddToCartDecision::PickSize, kChooseSize, 2},
        AddToCartCase{"none", detail("normal", "1", {size("S1", "0")}), AddToCartDecision::SoldOut,
                      "", 0},
        AddToCartCase{"statusTwo", detail("normal", "2", {size("S1", "1")}),
                      AddToCartDecision::SoldOut, "", 1},
        AddToCartCase{"killBefore",
                      detail("second_kill", "1", {size("K", "1")}, "1797062410", "1797069600"),
                      AddToCartDecision::NotStarted, "", 0},
        AddToCartCase{"killAtStart",
                      detail("second_kill", "1", {size("K", "1")}, "1797062400", "1797069600"),
                      AddToCartDecision::AddNow, "K", 1},
        AddToCartCase{"killDuring",
                      detail("second_kill", "1", {size("K", "1")}, "1797062000", "1797062400"),
                      AddToCartDecision::AddNow, "K", 1},
        AddToCartCase{"killAfter",
                      detail("second_kill", "1", {size("K", "1")}, "1797050000", "1797062390"),
                      AddToCartDecision::Ended, "", 0},
        AddToCartCase{"oneSecondAfter",
                      detail("second_kill", "1", {size("K", "1")}, "1797050000", "1797062399"),
                      AddToCartDecision::Ended, "", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The items are the SKU, the hash id and a quantity of 1, joined by commas.
TEST(HomeAddToCartItems, SkuHashIdAndOne) { EXPECT_EQ(cartItems("SKU2002", "hd1002"), "SKU2002,hd1002,1"); }

// Exactly 3600 s of recorded use is enough. Once appShowEvaluateView is true, the prompt is
// refused however long the use.
TEST(HomeRating, AfterAnHourOfUseOnce) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue("appUseTime", 3599.0);
    EXPECT_FALSE(shouldShowRatingPrompt(1e9));
    defaults.setValue("appUseTime", 3600.0);
    EXPECT_TRUE(shouldShowRatingPrompt(1e9));
    defaults.setValue("appShowEvaluateView", true);
    EXPECT_FALSE(shouldShowRatingPrompt(1e9));
}

TEST(HomeRating, NothingRecordedShowsNothing) {
    // With neither the use time nor the start time recorded, even a now far beyond any start shows
    // nothing.
    UserDefaults::standard().remove("appUseTime");
    UserDefaults::standard().remove("appStartTime");
    EXPECT_FALSE(shouldShowRatingPrompt(1.8e9));
}

// A zero use time falls back to now minus appStartTime: 3599 s after the start at 1000 is too
// early, and 3600 s is enough.
TEST(HomeRating, WithoutUseTimeCountsFromTheStart) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue("appUseTime", 0.0);
    defaults.setValue("appStartTime", 1000.0);
    EXPECT_FALSE(shouldShowRatingPrompt(1000.0 + 3599));
    EXPECT_TRUE(shouldShowRatingPrompt(1000.0 + 3600));
}

namespace {
// A filter entry with only its id and name set.
FilterEntry entry(const QString &id, const QString &name = QString()) {
    FilterEntry item;
    item.setCategoryId(id);
    item.setCategoryName(name);
    return item;
}

// arrayTag picks the list the entry belongs to, going by which field each case matches: 0 for
// brands, 1 for categories, 2 for functions. An empty entry means no filter.
struct FilterCase {
    const char *name;
    std::optional<FilterEntry> entry;
    int arrayTag;
    QStringList expected;
};

class HomeFiltering : public testing::TestWithParam<FilterCase> {};

}  // namespace

// Ids compare as text whatever their JSON type. Brand "12" matches both "12" and the number 12 but
// not "120", and category "3" misses the number 30. Function 5 keeps numberBrand only once, though
// it lists 5 twice. An entry id of "0" keeps everything.
TEST_P(HomeFiltering, KeepsTheMatchingDealsInOrderOnce) {
    const QList<Deal> deals = {
        deal("textBrand",
             {{"brand_id", "12"}, {"category_id", "3"}, {"function_ids", QJsonArray{"1", "5"}}}),
        deal("numberBrand",
             {{"brand_id", 12}, {"category_id", 30}, {"function_ids", QJsonArray{"5", "5"}}}),
        deal("otherBrand",
             {{"brand_id", "120"}, {"category_id", "3"}, {"function_ids", QJsonArray{"15"}}}),
        deal("noLists"),
    };
    EXPECT_EQ(ids(categoryData(GetParam().entry, GetParam().arrayTag, deals)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, HomeFiltering,
    testing::Values(
        FilterCase{
            "allBrands", entry("0"), 0, {"textBrand", "numberBrand", "otherBrand", "noLists"}},
        FilterCase{
            "allFunctions", entry("0"), 2, {"textBrand", "numberBrand", "otherBrand", "noLists"}},
        FilterCase{"brandTwelve", entry("12"), 0, {"textBrand", "numberBrand"}},
        FilterCase{"category", entry("3"), 1, {"textBrand", "otherBrand"}},
        FilterCase{"functionAnywhereAndOnce", entry("5"), 2, {"textBrand", "numberBrand"}},
        FilterCase{"nothingMatches", entry("99"), 0, {}},
        // An answer without filter lists gives no entry: the list stays whole.
        FilterCase{
            "noEntry", std::nullopt, 0, {"textBrand", "numberBrand", "otherBrand", "noLists"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HomeFilterChoice, StagingGroupsKeepTheWholeAnswer) {
    // At now 1797062405, a and b end later and are on sale, while c ended earlier and is sold out.
    // applyFilter filters each group from the whole answer the groups were built from.
    Groups groups = group({deal("a", {{"brand_id", "1"}, {"end_time", "1797062409"}}),
                           deal("b", {{"brand_id", "2"}, {"end_time", "1797062409"}}),
                           deal("c", {{"brand_id", "1"}, {"end_time", "1797062401"}})},
                          "1797062405");
    applyFilter(groups, entry("1"), 0);
    EXPECT_EQ(ids(groups.sale), QStringList({"a"}));
    EXPECT_EQ(ids(groups.saleOut), QStringList({"c"}));
    applyFilter(groups, entry("2"), 0);  // from the whole answer, not from the last choice
    EXPECT_EQ(ids(groups.sale), QStringList({"b"}));
    EXPECT_TRUE(groups.saleOut.isEmpty());
}

TEST(HomeFilterChoice, EntriesByPositionTitlesAndListNames) {
    const FilterLists lists = {
        {entry("0", "全部品牌"), entry("12", "花间集")}, {entry("0", "全部类型")}, {}};
    EXPECT_EQ(filterEntry(lists, 0, 1)->categoryName(), "花间集");
    // filterEntry gives nothing for a position past the list's end, for an empty list, or when
    // there are no lists at all.
    EXPECT_FALSE(filterEntry(lists, 0, 2));
    EXPECT_FALSE(filterEntry(lists, 2, 0));
    EXPECT_FALSE(filterEntry({}, 0, 0));

    // Position 0 shows a fixed title in place of the entry's name. Other positions show the name
    // followed by the count in brackets, and a name holding %1 comes out literally.
    EXPECT_EQ(categoryButtonTitle(0, "全部品牌", 7), QStringLiteral("全部[7]"));
    EXPECT_EQ(categoryButtonTitle(1, "花间集", 7), QStringLiteral("花间集[7]"));
    EXPECT_EQ(categoryButtonTitle(1, "%1", 7), QStringLiteral("%1[7]"));

    // The three list names map to the positions arrayTag uses, and any other name gives no index.
    EXPECT_EQ(filterListIndex("brands"), 0);
    EXPECT_EQ(filterListIndex("categories"), 1);
    EXPECT_EQ(filterListIndex("functions"), 2);
    EXPECT_FALSE(filterListIndex("price"));
}

// Postponing stores now as text with six decimals. The offer stays off through exactly 172,800 s
// (two days) and returns one second later.
TEST(HomeUpdateOffer, PostponedForMoreThanTwoDays) {
    const double now = 1797062400;
    EXPECT_TRUE(shouldOfferOptionalUpdate(now));
    postponeOptionalUpdate(now);
    EXPECT_EQ(UserDefaults::standard().string("upverdate"), "1797062400.000000");
    EXPECT_FALSE(shouldOfferOptionalUpdate(now + 172800));
    EXPECT_TRUE(shouldOfferOptionalUpdate(now + 172801));
}
