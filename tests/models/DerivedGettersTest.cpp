// The getters that compute rather than read one key, over the examples they must answer.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "models/LQMoneyVerification.h"
#include "models/LQPopDiscountList.h"
#include "models/LQSearchListData.h"
#include "models/LQ_CartConfirmData.h"
#include "models/LQ_CartData.h"
#include "models/LQ_ConfigHotKeyListData.h"
#include "models/LQ_CouponItemData.h"
#include "models/LQ_CouponListData.h"
#include "models/LQ_DealProductData.h"
#include "models/LQ_DealPromotionData.h"
#include "models/LQ_GetHelpData.h"
#include "models/LQ_HomeDealItemData.h"
#include "models/LQ_HomecCategoriesData.h"
#include "models/LQ_LogisticsData.h"
#include "models/LQ_MagicMyPrizeItemData.h"
#include "models/LQ_MallBrandListData.h"
#include "models/LQ_MallCategoryData.h"
#include "models/LQ_MallCategoryListData.h"
#include "models/LQ_MallHomeData.h"
#include "models/LQ_MallProductDetailData.h"
#include "models/LQ_MallProductListData.h"
#include "models/LQ_MallPromotionData.h"
#include "models/LQ_OrderDetailData.h"
#include "models/LQ_OrderListData.h"
#include "models/LQ_PaymentData.h"
#include "models/LQ_PaymentStatusData.h"
#include "models/LQ_ReportData.h"
#include "models/LQ_SinaBindData.h"
#include "models/LQ_UserAccountInfoData.h"

using ModelTest::json;

namespace {

QStringList names(const QList<LQPromo_sale_textItenData> &lines) {
    QStringList out;
    for (const auto &line : lines)
        out << line.type().value_or("?") + ":" + line.name().value_or("<none>") + ":" +
                   line.image().value_or("<none>");
    return out;
}

QStringList choices(const QList<LQ_HomecCategoriesItemData> &items) {
    QStringList out;
    for (const auto &item : items) out << item.categoryId() + "=" + item.categoryName();
    return out;
}

// The mall detail drops lines whose show_name is empty and the non-object entry "x". It puts the
// card group first even though gift comes first in the text. A missing image reads as an empty
// string rather than absent, which gives the trailing colon in "gift:送小样:".
TEST(PromotionLines, MallDetailKeepsNamedLinesCardGroupFirst) {
    const LQ_MallProductDetailData detail(json(R"({"promo_sale_text": {
        "gift": [{"show_name": "送小样"}],
        "card": [{"show_name": ""}, {"show_name": "可用券", "image": "card.png"}, "x"]}})"));
    EXPECT_EQ(names(detail.promo_sale_text()),
              QStringList({"card:可用券:card.png", "gift:送小样:"}));
}

TEST(PromotionLines, DealDetailKeepsUnnamedLinesWithoutImages) {
    const LQ_DealProductData detail(json(R"({"promo_sale_text": {
        "reduce": [{"show_name": "满199减30"}],
        "card": [{"show_name": "可用券", "image": "card.png"}, {"show_name": ""}],
        "buy_x_free_y": [{"image": "x.png"}, 4]}})"));
    EXPECT_EQ(names(detail.promo_sale_text()),
              QStringList(
                  {"card:可用券:<none>", "reduce:满199减30:<none>", "buy_x_free_y:<none>:<none>"}));
}

// These cases give an empty list: promo_sale_text missing, promo_sale_text as an array, or only
// empty groups and image-only entries. For the mall detail the image-only gift entry is dropped,
// unlike the deal detail's unnamed lines. The deal detail is also empty when a group is an object
// instead of an array.
TEST(PromotionLines, NothingToShowGivesAnEmptyList) {
    for (const char *text : {R"({})", R"({"promo_sale_text": []})",
                             R"({"promo_sale_text": {"card": [], "gift": [{"image": "a"}]}})"}) {
        EXPECT_TRUE(LQ_MallProductDetailData(json(text)).promo_sale_text().isEmpty()) << text;
    }
    EXPECT_TRUE(LQ_DealProductData(json(R"({"promo_sale_text": {"card": [], "gift": {}}})"))
                    .promo_sale_text()
                    .isEmpty());
}

// Among the brands only 7 survives. It is dropped for 8 (empty name), for a null or missing id,
// and for the string id "9" paired with a numeric name. A present list gets a leading id-0 "all"
// entry even when it is an empty array, as functions shows. The absent categories key gives
// nothing, not even the "all" entry.
TEST(FilterChoices, KeepNamedEntriesAfterTheAllEntry) {
    const LQ_HomecCategoriesData filters(json(R"({"filter_data": {
        "brands": [{"id": 7, "name": "水漾"}, {"id": 8, "name": ""}, {"id": null, "name": "X"},
                   {"name": "无id"}, {"id": "9", "name": 9}],
        "functions": []}})"));
    EXPECT_EQ(choices(filters.brands()), QStringList({"0=全部品牌", "7=水漾"}));
    EXPECT_EQ(choices(filters.functions()), QStringList({"0=全部功效"}));
    EXPECT_TRUE(filters.categories().isEmpty());
    // filter_data must be an object. Missing, null or array leaves all three lists empty, with no
    // "all" entries either.
    for (const char *text : {R"({})", R"({"filter_data": null})", R"({"filter_data": []})"}) {
        const LQ_HomecCategoriesData none(json(text));
        EXPECT_TRUE(none.brands().isEmpty() && none.categories().isEmpty() &&
                    none.functions().isEmpty())
            << text;
    }
    // getDealsFilterData passes the raw value through, so a missing key comes back as an undefined
    // QJsonValue rather than an empty object.
    EXPECT_TRUE(LQ_HomecCategoriesData(json("{}")).getDealsFilterData().isUndefined());
}

// The id match is exact and case sensitive, so "cod" finds nothing. With the duplicate "COD" the
// first gateway wins, giving 货到付款 and not 第二个. A miss gives "" from the name and description
// lookups and nullopt from the data lookup.
TEST(GatewayLookups, FindTheFirstGatewayWithTheExactId) {
    const LQ_CartConfirmData confirmation(json(R"({"payment_gateway_list": [
        {"id": "AlipayMobileApp", "name": "支付宝客户端", "description": "推荐"},
        {"id": "COD", "name": "货到付款", "description": "现金"},
        {"id": "COD", "name": "第二个", "description": ""}]})"));
    EXPECT_EQ(confirmation.getLQ_PaymentGatewayNameWithID(QJsonValue("COD")), "货到付款");
    EXPECT_EQ(confirmation.getLQ_PaymentGatewayDescriptionWithID(QJsonValue("AlipayMobileApp")),
              "推荐");
    EXPECT_EQ(confirmation.getLQ_PaymentGatewayNameWithID(QJsonValue("cod")), "");
    EXPECT_EQ(confirmation.getLQ_PaymentGatewayNameWithID(QJsonValue("AlipayMobileWap")), "");
    // An undefined, null or numeric id finds no gateway even though the list is present.
    EXPECT_FALSE(confirmation.getLQ_PaymentGatewayDataWithID(QJsonValue()).has_value());
    EXPECT_FALSE(confirmation.getLQ_PaymentGatewayDataWithID(QJsonValue(QJsonValue::Null)));
    EXPECT_FALSE(confirmation.getLQ_PaymentGatewayDataWithID(QJsonValue(1)));

    // Without a gateway list every lookup misses quietly. A missing summary still yields a summary
    // object whose totals read as empty strings.
    const LQ_CartConfirmData without(json("{}"));
    EXPECT_TRUE(without.payment_gateway_list().isEmpty());
    EXPECT_FALSE(without.getLQ_PaymentGatewayDataWithID(QJsonValue("COD")).has_value());
    EXPECT_EQ(without.getLQ_PaymentGatewayDescriptionWithID(QJsonValue("COD")), "");
    EXPECT_EQ(without.summary().total_amount(), "");
}

// The total is read from the total_amount inside the object stored under the cart key. A numeric
// 179 is rendered as "179". Every failure gives "0" rather than an empty string: a missing key, a
// string value, an object without the field, or a null field. So does the top-level total_amount
// key itself, because its value is not an object.
TEST(OrderTotals, ByCartKey) {
    const LQ_CartSummaryData summary(json(R"({"total_amount": "386.00",
        "deal_1": {"total_amount": "207.00"}, "mall_2": {"total_amount": 179},
        "text": "207", "bare": {}, "nulled": {"total_amount": null}})"));
    const struct {
        const char *key;
        const char *total;
    } cases[] = {{"deal_1", "207.00"}, {"mall_2", "179"}, {"missing", "0"},     {"text", "0"},
                 {"bare", "0"},        {"nulled", "0"},   {"total_amount", "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(summary.orderTotalAmountByCartKey(c.key), c.total) << c.key;
}

// isSuccess comes from which list produced the item, not from the item's JSON. Items from
// success_orders say true, while failed_orders items and an item built directly from the same JSON
// say false.
TEST(PaymentStatus, ListsMarkTheirOrders) {
    const LQ_PaymentStatusData status(json(R"({
        "success_orders": [{"order_id": "1"}, {"order_id": "2"}],
        "failed_orders": [{"order_id": "3", "reason": "库存不足"}]})"));
    const auto succeeded = status.success_orders();
    ASSERT_EQ(succeeded.size(), 2);
    EXPECT_TRUE(succeeded[0].isSuccess() && succeeded[1].isSuccess());
    const auto failed = status.failed_orders();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_FALSE(failed[0].isSuccess());
    EXPECT_EQ(failed[0].reason(), "库存不足");
    EXPECT_FALSE(LQ_PayMentOrderItemData(json(R"({"order_id": "1"})")).isSuccess());
}

// Missing, null, numeric 0 and empty-string amounts all read as "0". Other strings pass through
// unchanged, and numbers are converted to text, so 12.5 becomes "12.5".
TEST(PaymentData, MissingAmountsReadAsZero) {
    const struct {
        const char *answer;
        const char *balance;
        const char *total;
    } cases[] = {{R"({})", "0", "0"},
                 {R"({"balance": 0, "total_price": null})", "0", "0"},
                 {R"({"balance": "", "total_price": "386.00"})", "0", "386.00"},
                 {R"({"balance": "52.50", "total_price": 12.5})", "52.50", "12.5"}};
    for (const auto &c : cases) {
        const LQ_PaymentData payment(json(c.answer));
        EXPECT_EQ(payment.balance(), c.balance) << c.answer;
        EXPECT_EQ(payment.total_price(), c.total) << c.answer;
    }
    // An empty orders array gives an empty list. A missing address still gives an address object
    // whose fields read empty.
    EXPECT_TRUE(LQ_PaymentData(json(R"({"orders": []})")).orders().isEmpty());
    EXPECT_EQ(LQ_PaymentData(json("{}")).address().receiver_name(), "");
}

// At the top level, category 2 goes because its name is empty, taking its child 口红 with it. 礼盒套装
// goes because its count is "0". Among the children, 12 (empty name) and 面霜 ("0") go while 精华 with
// "00" stays, so the zero check is on the text, not on the parsed number. The numeric count 3 is
// kept.
TEST(CategoryDropping, RemovesUnnamedAndEmptyCategoriesWithTheirChildren) {
    const LQ_MallCategoryListData list(json(R"({"result": "1", "data": [
        {"category_id": "1", "name": "面部护理", "count": "12", "sub_categories": [
            {"category_id": "11", "name": "洁面", "count": 3}, {"category_id": "12", "name": "", "count": "2"},
            {"category_id": "13", "name": "面霜", "count": "0"}, {"category_id": "14", "name": "精华", "count": "00"}]},
        {"category_id": "2", "name": "", "count": "5", "sub_categories": [{"name": "口红", "count": "1"}]},
        {"category_id": "6", "name": "礼盒套装", "count": "0"}]})"));
    const auto categories = list.categoryList();
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories[0].category_name(), "面部护理");
    QStringList kept;
    for (const auto &sub : categories[0].sub_categories()) kept << sub.category_name();
    EXPECT_EQ(kept, QStringList({"洁面", "精华"}));

    // Data holding only unnamed entries, null data and data given as an object all yield no
    // categories.
    for (const char *text : {R"({"data": [{"name": "", "count": "1"}]})", R"({"data": null})",
                             R"({"data": {"name": "x"}})"})
        EXPECT_TRUE(LQ_MallCategoryListData(json(text)).categoryList().isEmpty()) << text;

    // A default-built item is the client-side "all" entry. Setting its first-level name leaves
    // category_name and count empty.
    LQ_MallCategoryItemData all;
    all.setCategoryFirst_name("全部");
    EXPECT_EQ(all.categoryFirst_name(), "全部");
    EXPECT_EQ(all.category_name(), "");
    EXPECT_EQ(all.count(), "");
}

// Every top-level key gets an entry, even an empty array or the non-array "Z": "no", which both
// map to empty lists. The keys come back sorted, not in text order (A, S, Z, Q). The non-object
// element 1 is kept as a brand with an empty id rather than dropped.
TEST(BrandIndex, EveryLetterKeepsItsBrands) {
    const LQ_MallBrandListData brands(
        json(R"({"A": [], "S": [{"brand_id": "101", "brand_name": "水漾"}],
                                              "Z": "no", "Q": [1]})"));
    const auto index = brands.brandListDict();
    EXPECT_EQ(index.keys(), QStringList({"A", "Q", "S", "Z"}));
    EXPECT_TRUE(index["A"].isEmpty());
    EXPECT_TRUE(index["Z"].isEmpty());
    ASSERT_EQ(index["S"].size(), 1);
    EXPECT_EQ(index["S"][0].brand_name(), "水漾");
    ASSERT_EQ(index["Q"].size(), 1);
    EXPECT_EQ(index["Q"][0].brand_id(), "");
    EXPECT_TRUE(LQ_MallBrandListData(json("{}")).brandListDict().isEmpty());
}

// The list item reads item_details only as an array and the detail only as an object. The detail
// orders lines by the numeric value of their keys, so "2" precedes "10" although string order
// would put "10" first.
TEST(OrderLines, ListReadsAnArrayAndDetailAnObjectInNumericKeyOrder) {
    const QJsonValue array = json(R"({"item_details": [{"deal_hash_id": "a"}]})");
    const QJsonValue object =
        json(R"({"item_details": {"10": {"deal_hash_id": "ten"}, "2": {"deal_hash_id": "two"}}})");
    EXPECT_EQ(LQ_OrderItemData(array).item_details().size(), 1);
    EXPECT_TRUE(LQ_OrderItemData(object).item_details().isEmpty());
    EXPECT_TRUE(LQ_OrderDetailData(array).item_details().isEmpty());
    const LQ_OrderDetailData detail(object);
    const LQ_OrderItemData &asListed = detail;  // the detail's lines whatever the static type
    const auto lines = asListed.item_details();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].deal_hash_id(), "two");
    EXPECT_EQ(lines[1].deal_hash_id(), "ten");
    // A detail without an address still returns an address object whose address text is empty.
    EXPECT_EQ(detail.addressData().address(), "");
}

// The getter returns the fixed text "shipping" whenever the value is an object, even an empty one.
// An array, a string or a missing key give nullopt.
TEST(OrderShipping, OnlyAnObjectMeansShippedGoods) {
    EXPECT_EQ(LQ_OrderItemData(json(R"({"shipping": {}})")).shipping(), QString("shipping"));
    for (const char *text : {R"({"shipping": []})", R"({"shipping": "SF"})", R"({})"})
        EXPECT_FALSE(LQ_OrderItemData(json(text)).shipping().has_value()) << text;
}

// With data null all four carrier texts are absent and the info list is empty. Once data is an
// object, even an empty one, phone and name read as empty strings instead.
TEST(Logistics, CarrierTextsAreMissingOnlyWithoutAData) {
    const LQ_LogisticsData nulled(json(R"({"data": null})"));
    EXPECT_FALSE(nulled.web() || nulled.logistic_track_no() || nulled.phone() || nulled.name());
    EXPECT_TRUE(nulled.logisticsInfos().isEmpty());
    for (const char *text : {R"({"data": {}})", R"({"data": {"logistic_info": "x"}})"}) {
        const LQ_LogisticsData empty(json(text));
        EXPECT_EQ(empty.phone(), QString("")) << text;
        EXPECT_EQ(empty.name(), QString("")) << text;
    }
}

// The sum takes the leading integer of each count: 10 + 3 + 0 for "" + 0 for "abc" + 2 for " 2
// stars" (the leading space is skipped) = 15.
TEST(RatingTotal, AddsTheLeadingNumbersOfTheFiveCounts) {
    const LQ_ReportDataRating rating(json(R"({"rating_five_cnt": "10", "rating_four_cnt": 3,
        "rating_three_cnt": "", "rating_two_cnt": "abc", "rating_one_cnt": " 2 stars"})"));
    EXPECT_EQ(rating.rating_all(), "15");
    // An empty page still produces one rating entry, with total "0".
    const LQ_ReportData page(json("{}"));
    ASSERT_EQ(page.ratingcnt().size(), 1);
    EXPECT_EQ(page.ratingcnt()[0].rating_all(), "0");
    // init_data is absent when missing or null. An empty object gives a present value whose
    // splitrating list is empty.
    EXPECT_FALSE(page.init_data().has_value());
    EXPECT_FALSE(LQ_ReportData(json(R"({"init_data": null})")).init_data().has_value());
    EXPECT_TRUE(LQ_ReportData(json(R"({"init_data": {}})")).init_data()->splitrating().isEmpty());
}

// A won coupon without a scope (missing or blank as well as null) is good for every product.
TEST(ScopeIds, NullMeansNoScope) {
    // For the coupon only null gives "0"; missing or blank give "". The prize turns all three into
    // "0". A number such as 17 becomes "17" for both.
    const struct {
        const char *answer;
        const char *scope;
        const char *prizeScope;
    } cases[] = {{R"({"scope_id": null})", "0", "0"},
                 {R"({})", "", "0"},
                 {R"({"scope_id": ""})", "", "0"},
                 {R"({"scope_id": 17})", "17", "17"}};
    for (const auto &c : cases) {
        EXPECT_EQ(LQ_CouponItemData(json(c.answer)).scope_id(), c.scope) << c.answer;
        EXPECT_EQ(LQ_MagicMyPrizeItemData(json(c.answer)).scope_id(), c.prizeScope) << c.answer;
    }
}

// couponList reads data only as an array, so an object or null gives an empty list.
TEST(CouponList, ReadsTheEnvelopesDataArray) {
    EXPECT_EQ(LQ_CouponListData(json(R"({"data": [{"cardno": "1"}, {"cardno": "2"}]})"))
                  .couponList()
                  .size(),
              2);
    for (const char *text :
         {R"({"data": []})", R"({"data": {"cardno": "1"}})", R"({"data": null})"})
        EXPECT_TRUE(LQ_CouponListData(json(text)).couponList().isEmpty()) << text;
}

// Only the first group's brands count, giving a and b but not c. An empty mall_brand, a non-object
// first element or an empty first brands list all give nothing. catagortyGuideRecommend looks up
// the given top-level key, and an unknown key gives an empty list.
TEST(MallHome, BrandShopReadsTheFirstBrandGroupOnly) {
    const LQ_MallHomeData home(json(R"({"mall_brand": [{"brands": [{"name": "a"}, {"name": "b"}]},
                                                       {"brands": [{"name": "c"}]}],
                                        "skincare": [{"name": "精华"}]})"));
    EXPECT_EQ(home.mall_brand_shop().size(), 2);
    EXPECT_EQ(home.catagortyGuideRecommend("skincare").size(), 1);
    EXPECT_TRUE(home.catagortyGuideRecommend("makeup").isEmpty());
    for (const char *text : {R"({"mall_brand": []})", R"({"mall_brand": ["x"]})",
                             R"({"mall_brand": [{"brands": []}]})"})
        EXPECT_TRUE(LQ_MallHomeData(json(text)).mall_brand_shop().isEmpty()) << text;
}

// A name set with setName replaces the one read from the JSON. A default-built element has an
// empty type. storedomain reads the store_domain key.
TEST(MallElement, ClientNameWinsOverTheAnswers) {
    LQ_MallNewData recommended;
    recommended.setName("推荐");
    EXPECT_EQ(recommended.name(), "推荐");
    EXPECT_EQ(recommended.type(), "");
    LQ_MallNewData element(json(R"({"name": "护肤", "store_domain": "huajianji"})"));
    EXPECT_EQ(element.name(), "护肤");
    EXPECT_EQ(element.storedomain(), "huajianji");
    element.setName("彩妆");
    EXPECT_EQ(element.name(), "彩妆");
}

// Both search and function_id are present, yet function_id is reported, so it is checked before
// search. Its number 3 is rendered as "3". name is not one of the known keys, so it alone gives
// nullopt and an empty value.
TEST(MallCategoryTile, KindIsTheFirstKnownKey) {
    const LQ_MallCategoryData tile(json(R"({"search": "面膜", "function_id": 3, "name": "x"})"));
    EXPECT_EQ(tile.categoryType(), QString("function_id"));
    EXPECT_EQ(tile.categoryTypeValue(), "3");
    EXPECT_FALSE(LQ_MallCategoryData(json(R"({"name": "x"})")).categoryType().has_value());
    EXPECT_EQ(LQ_MallCategoryData(json(R"({"name": "x"})")).categoryTypeValue(), "");
}

// From the same JSON only the deal page reads the "deals" key. The mall page and the base class
// both return no products, though the mall page still reads title.
TEST(PromotionPages, EachPageReadsItsOwnProductKey) {
    const QJsonValue underDeals = json(R"({"deals": [{"product_id": "1"}], "title": "玫瑰季"})");
    EXPECT_TRUE(LQ_MallPromotionData(underDeals).deals().isEmpty());
    EXPECT_EQ(LQ_DealPromotionData(underDeals).deals().size(), 1);
    EXPECT_TRUE(LQ_PromotionBaseData(underDeals).deals().isEmpty());
    EXPECT_EQ(LQ_MallPromotionData(underDeals).title(), "玫瑰季");
}

// The image texts need image to be an object. A string image leaves both absent. With an object,
// big_pic is read and a missing brand picture is "" rather than absent. name comes from title (特卖,
// not x), and typeID is empty even though id is present.
TEST(BrandSale, ImageTextsNeedAnImageObject) {
    const LQPopDiscountItemData noObject(
        json(R"({"image": "a.png", "title": "特卖", "name": "x"})"));
    EXPECT_FALSE(noObject.big_image().has_value());
    EXPECT_FALSE(noObject.brand_image().has_value());
    EXPECT_EQ(noObject.name(), "特卖");
    const LQPopDiscountItemData object(json(R"({"image": {"big_pic": "b.png"}, "id": "3"})"));
    EXPECT_EQ(object.big_image(), QString("b.png"));
    EXPECT_EQ(object.brand_image(), QString(""));
    EXPECT_EQ(object.typeID(), "");
}

// An empty array is still a present value. Null or an object gives nullopt.
TEST(HotKeys, AnEmptyArrayStaysAnArray) {
    const LQ_ConfigHotKeyListData keys(
        json(R"({"hot_brand": [], "hot_category": null, "hot_function": {"id": 1}})"));
    ASSERT_TRUE(keys.hotBrands().has_value());
    EXPECT_TRUE(keys.hotBrands()->isEmpty());
    EXPECT_FALSE(keys.hotCategories().has_value());
    EXPECT_FALSE(keys.hotFunctions().has_value());
}

// Missing carts and recommendation lists read empty, and a gift group's null deals gives an empty
// list. tmpQuantity starts at 0 and is not taken from quantity, which renders the number 2 as "2".
TEST(CartLists, GiftsAndRecommendationsAreEmptyWhenMissing) {
    const LQ_CartData cart(json(R"({"gift_items": [{"deals": null, "title": "换购"}]})"));
    EXPECT_TRUE(cart.carts().isEmpty());
    EXPECT_TRUE(cart.recommendation_products().isEmpty());
    ASSERT_EQ(cart.gift_items().size(), 1);
    EXPECT_TRUE(cart.gift_items()[0].deals().isEmpty());
    const LQ_CartShowProductData line(json(R"({"quantity": 2})"));
    EXPECT_EQ(line.quantity(), "2");
    EXPECT_EQ(line.tmpQuantity(), 0);
}

// Account fields are read inside data only when data is an object. Null, an array or a missing
// data give "", while result is still read from the top level.
TEST(AccountInfo, ReadsInsideDataOnlyWhenItIsAnObject) {
    for (const char *text : {R"({"result": "1", "data": null})", R"({"result": "1", "data": [1]})",
                             R"({"result": "1"})"}) {
        const LQ_UserAccountInfoData info(json(text));
        EXPECT_EQ(info.balance(), "") << text;
        EXPECT_EQ(info.result(), "1") << text;
    }
    // balance 52.5 becomes "52.5". mohe_is_show answers "1" although its own key says "0", which
    // matches the open_magic_box value.
    const LQ_UserAccountInfoData info(json(R"({"data": {"balance": 52.5, "mohe_is_show": "0",
        "open_magic_box": "1", "privilege_group_name": "金卡会员"}})"));
    EXPECT_EQ(info.balance(), "52.5");
    EXPECT_EQ(info.mohe_is_show(), "1");
    EXPECT_EQ(info.privilegeGroupName(), "金卡会员");
}

// These getters return the raw QJsonValue, so undefined and null remain distinguishable.
TEST(RawOutcomes, NullStaysNullAndAbsentStaysAbsent) {
    EXPECT_TRUE(LQ_SinaBindData(json("{}")).status().isUndefined());
    EXPECT_TRUE(LQ_SinaBindData(json(R"({"status": null})")).status().isNull());
    EXPECT_TRUE(LQ_GetHelpData(json("{}")).content().isUndefined());
    EXPECT_TRUE(LQ_GetHelpData(json(R"({"content": null})")).content().isNull());
}

// hash_id, rating and server_current_time stay absent even when the JSON carries a key of that
// name. rowCount reads its key and renders 3 as "3".
TEST(UnsetFields, AnswerNone) {
    const LQMoneyVerification verification(json(R"({"hash_id": "x", "rowCount": 3})"));
    EXPECT_FALSE(verification.hash_id().has_value());
    EXPECT_FALSE(verification.rating().has_value());
    EXPECT_EQ(verification.rowCount(), "3");
    EXPECT_FALSE(
        LQ_HomeDealItemData(json(R"({"server_current_time": "1"})")).server_current_time());
}

// Each getter reads a key other than its own name. product_name reads short_name, rowsPerPage
// reads rowPerPage and userd_time reads used_time. The prize's sale_price reads surpries_price.
// The recommend group's product_name, username, hash_link and function_hot_products ignore keys of
// those names.
TEST(RenamedKeys, GettersReadTheirOwnKeyNotTheirName) {
    EXPECT_EQ(LQSearchItemData(json(R"({"product_name": "x"})")).product_name(), "");
    EXPECT_EQ(LQSearchItemData(json(R"({"short_name": "面膜"})")).product_name(), "面膜");
    EXPECT_EQ(LQ_MallProductListData(json(R"({"rowsPerPage": "20"})")).rowsPerPage(), "");
    EXPECT_EQ(LQ_MallProductListData(json(R"({"rowPerPage": "20"})")).rowsPerPage(), "20");
    EXPECT_EQ(LQ_MallRecommendGroupData(json(R"({"product_name": "x"})")).product_name(), "");
    EXPECT_EQ(LQ_DealProductData(json(R"({"function_hot_products": [{}]})"))
                  .function_hot_products()
                  .size(),
              0);
    EXPECT_EQ(LQ_ReportItemData(json(R"({"username": "x"})")).username(), "");
    EXPECT_EQ(LQ_CouponItemData(json(R"({"used_time": "17"})")).userd_time(), "17");
    EXPECT_EQ(LQ_MagicMyPrizeItemData(json(R"({"hash_link": "x", "sale_price": "1"})")).hash_link(),
              "");
    EXPECT_EQ(LQ_MagicMyPrizeItemData(json(R"({"surpries_price": "9.90"})")).sale_price(), "9.90");
}

// is_fav reads inside a favInfo object and renders the number 1 as "1". A string favInfo or a
// missing one gives "".
TEST(FavouriteFlag, ReadsInsideFavInfo) {
    EXPECT_EQ(LQ_DealProductData(json(R"({"favInfo": {"is_fav": 1}})")).is_fav(), "1");
    EXPECT_EQ(LQ_MallProductDetailData(json(R"({"favInfo": {"is_fav": 1}})")).is_fav(), "1");
    EXPECT_EQ(LQ_MallProductDetailData(json(R"({"favInfo": "1"})")).is_fav(), "");
    EXPECT_EQ(LQ_DealProductData(json("{}")).is_fav(), "");
}

}  // namespace
