// Every request class against the sandbox: its path, its form fields in order, its callback
// with its model, and the road a refused answer ("result" "0") takes.
#include "ShopRequestTest.h"

namespace ShopTest {
namespace {

using ShopRequestTableStart = std::function<std::unique_ptr<LanqiBaseAction>(Screen *)>;

// One case of the table, run by both tests below. A row with an empty modelPath skips the model
// check. A row without prepare runs against the session exactly as SetUp left it, because prepare
// defaults to an empty function and the tests only call it when it is set.
struct Row {
    // Becomes the test-name suffix through the INSTANTIATE lambda, so each row needs a unique name
    // made only of letters, digits and underscores, as gtest requires for parameter names.
    const char *name;
    // Builds the action bound to the given screen and has already sent its request by the time it
    // returns.
    ShopRequestTableStart start;
    // Must equal the path of the last request the sandbox recorded; the refusal test also scripts
    // its refused answer on this path.
    QString path;
    // Compared as an ordered list of pairs, so the order of the fields, any empty values and any
    // fields the action adds itself (such as "from" "mobile") are all part of the expectation.
    Fields fields;
    QStringList callbacks;    // after stopLoading
    // Walked by at() over the last success model; for example "data/1/cardno" reads the second
    // entry's cardno, and "mall_brand/#" reads the size of that array.
    QString modelPath;        // checked in the last callback's model
    // When empty, the success test only requires the found text to be an integer above zero (so
    // "mall_brand/#" with "" means a non-empty brand array); otherwise the text must match
    // exactly.
    QString modelValue;
    // Compared exactly against the screen's calls. So {"stopLoading"} asserts that no callback
    // follows a refusal, and a success callback listed here asserts that the refusal still takes
    // the success road.
    QStringList refusedCalls;  // everything the screen hears after a refused answer
    // Runs on the guest session before the screen or the action exists, so the sandbox already
    // holds the seeded state when the request arrives.
    std::function<void(ShopSession &)> prepare = {};
};

// Turns a lambda that starts a request into a row factory. The generic lambda's auto& is deduced
// as Action, fn is copied into the closure, and the action comes back as a base unique_ptr, so it
// stays alive while the test waits on it.
template <class Action, class Fn>
ShopRequestTableStart makeShopRequestTable(Fn fn) {
    return [fn](Screen *screen) -> std::unique_ptr<LanqiBaseAction> {
        auto action = std::make_unique<Action>(screen);
        // Starts the request before the action is handed back, which is why the tests can check
        // requestID and wait on completion straight away.
        fn(*action);
        return action;
    };
}

// The usual refusal road: loading stops, then one onRequestError. The refusal test checks that
// error's domain, code and message.
const QStringList kErrorRoad{"stopLoading", "onRequestError"};
// Passed wherever an optional argument is left unset. Rows such as dealHistory expect no form
// field for these arguments.
const std::optional<QString> noneShopRequestTable = std::nullopt;

// An unpaid Alipay trade of the guest, as a submitted cart leaves it.
void unpaidTrade(ShopSession &session) {
    // Keyed below by tradeID, so every row that names "T202612129999" and uses this prepare finds
    // the trade in the guest's orders.
    ShopOrder order;
    order.tradeID = "T202612129999";
    order.gateway = "AlipayMobile";
    // 12800 cents matches the "128.00" total_price of the single order line and the total_fee that
    // alipaySign expects.
    order.totalCents = 12800;
    order.orders = QJsonArray{QJsonObject{{"order_id", "9000999"}, {"total_price", "128.00"}}};
    session.orders.insert(order.tradeID, order);
    // The balance of 100000 cents is larger than the trade's 12800 cents.
    session.balanceCents = 100000;
    session.mobileVerified = true;
}

// Built once in a function-local static, so ValuesIn reads a table that stays alive for the whole
// run.
const QList<Row> &rows() {
    static const QList<Row> table{
        // deals
        {"homeDeals", makeShopRequestTable<LanqiHomeDealsAction>([](auto &a) { a.requestHomeDealActionWithPage(3, 20, QVariant(), QString("1")); }),
         "deal/home_deals_v2.json", {{"page", "3"}, {"rows_per_page", "1000"}, {"is_first_open", "1"}},
         {"successWithHomecCategoriesData", "successWithHomeDeal"}, "rowCount", "12", kErrorRoad},
        {"dealDetail", makeShopRequestTable<LanQiDealDetailAction>([](auto &a) { a.startDealDetailActionWithHashID(QString("hd1001")); }),
         "deal/detail.json", {{"hash_id", "hd1001"}}, {"onLanQiDealDetailActionSuccessWithData"}, "product_id", "2001",
         kErrorRoad},
        {"popDetail", makeShopRequestTable<LanQiDealDetailAction>([](auto &a) { a.startPopDetailActionWithHashID(QString("hp5011")); }),
         "pop/detail.json", {{"hash_id", "hp5011"}}, {"onLanQiDealDetailActionSuccessWithData"}, "category", "media",
         kErrorRoad},
        {"dealHistory",
         makeShopRequestTable<LanqiDealHistoryAction>([](auto &a) {
             // Three unset optionals and a search key; the expected fields hold only page,
             // rows_per_page and search, in that order.
             a.startDealHistoryRequestActionWithPage(QString("1"), QString("20"), noneShopRequestTable, noneShopRequestTable, noneShopRequestTable, QString("面膜"));
         }),
         "deal/history.json", {{"page", "1"}, {"rows_per_page", "20"}, {"search", "面膜"}},
         {"onDealHistorySuccessWithData"}, "rowCount", "2", kErrorRoad},  // the two past masks
        {"reports",
         makeShopRequestTable<LanqiReportAction>([](auto &a) {
             // The action adds "from" "mobile" after the four passed values. A refusal here still
             // ends in the success callback rather than in onRequestError.
             a.startReportsActionWithID(QString("2001"), QString("1"), QString("10"), QString("0"));
         }),
         "ajax/reports_aggregate.json",
         {{"product_id", "2001"}, {"page", "1"}, {"rows_per_page", "10"}, {"rate", "0"}, {"from", "mobile"}},
         {"onReportActionSuccess"}, "rowCount", "25", {"stopLoading", "onReportActionSuccess"}},
        {"reportDetail", makeShopRequestTable<LanqiReportDetailAction>([](auto &a) { a.startReportDetailActionWithID(QString("8801")); }),
         "ajax/report_info.json", {{"report_id", "8801"}, {"from", "mobile"}}, {"onReportDetailActionSuccessWithData"},
         "report_id", "8801", {"stopLoading", "onReportDetailActionSuccessWithData"}},
        {"dealActivity",
         makeShopRequestTable<LanqiDealPromotionDetailAction>([](auto &a) { a.startDealPromotionDetailActionWithLabel(QString("mask_week")); }),
         "activity/deal.json", {{"label", "mask_week"}}, {"onDealPromotionDetailActionSuccessWithData"}, "label",
         "mask_week", kErrorRoad},
        {"mallActivity",
         makeShopRequestTable<RizidUrivPromotionDetailAction>([](auto &a) { a.startMallPromotionDetailActionWithLabel(QString("rose_season")); }),
         "activity/mall.json", {{"label", "rose_season"}}, {"onMallPromotionDetailActionSuccessWithData"}, "label",
         "rose_season", kErrorRoad},
        {"luxury", makeShopRequestTable<LanqiLuxuryAction>([](auto &a) { a.startLuxury(); }), "deal/luxury.json", {},
         {"onStartLuxurActionSuccessWithData"}, "rowCount", "25", kErrorRoad},
        // mall
        {"mallHome", makeShopRequestTable<RizidUrivHomeAction>([](auto &a) { a.startMallHomeAction(); }), "mall/home_v2.json", {},
         {"onMallHomeActionSuccessWithData"}, "mall_brand/#", "", kErrorRoad},
        {"mallListByLabel",
         makeShopRequestTable<RizidUrivProductListAction>([](auto &a) {
             // Empty search and price strings and an unset option; the row expects sort, page,
             // rows_per_page, brand_id and then min_price "800" taken from the price label, with
             // no max_price.
             a.startMallProductListActionWithSearchKeyPrice(QString(""), QString("1"), QString("1"), QString("20"),
                                                            QString("102"), QString(""), noneShopRequestTable, QString("800以上"));
         }),
         "mall/filter.json",
         {{"sort", "1"}, {"page", "1"}, {"rows_per_page", "20"}, {"brand_id", "102"}, {"min_price", "800"}},
         {"onMallProductListActionSuccessWithData"}, "rowCount", "0", kErrorRoad},
        {"mallListByBounds",
         makeShopRequestTable<RizidUrivProductListAction>([](auto &a) {
             // Explicit bounds: the row expects category_id 5, function_id 3, min_price 50 and
             // max_price 99.99 after the search and page fields, and no sort field for the unset
             // sort.
             a.startMallProductListActionWithSearchKeyMinPrice(QString("面霜"), noneShopRequestTable, QString("2"), QString("20"), noneShopRequestTable,
                                                               QString("5"), QString("3"), QString("50"), QString("99.99"));
         }),
         "mall/filter.json",
         {{"search", "面霜"}, {"page", "2"}, {"rows_per_page", "20"}, {"category_id", "5"}, {"function_id", "3"},
          {"min_price", "50"}, {"max_price", "99.99"}},
         {"onMallProductListActionSuccessWithData"}, "rowCount", "0", kErrorRoad},
        {"mallCategories", makeShopRequestTable<RizidUrivCategoryListAction>([](auto &a) { a.startMallCategoryListAction(); }),
         "mall/allcategories.json", {}, {"onMallCategoryListActionSuccessWithData"}, "data/0/name", "面部护理",
         kErrorRoad},
        {"mallBrands", makeShopRequestTable<RizidUrivBrandListAction>([](auto &a) { a.startMallBrandListAction(); }), "mall/brands.json",
         {}, {"onMallBrandListActionSuccessWithData"}, "H/0/brand_id", "102", kErrorRoad},
        {"mallFunctions", makeShopRequestTable<RizidUrivFunctionListAction>([](auto &a) { a.startMallFunctionListAction(); }),
         "mall/functions.json", {}, {"onMallFunctioListActionSuccessWithData"}, "0/function_name", "补水保湿",
         kErrorRoad},
        {"mallDetail", makeShopRequestTable<RizidUrivProductDetailAction>([](auto &a) { a.startMallProductDetailActionWithID(QString("3002")); }),
         "mall/detail.json", {{"product_id", "3002"}}, {"onMallProductDetailActionSuccessWithData"}, "sale_price",
         "189.00", kErrorRoad},
        {"flagshipStore",
         makeShopRequestTable<LanQiFlagshipstoreHomeAction>([](auto &a) {
             // An explicitly empty brand_id passed through LQFormFields must still reach the
             // server as a field.
             a.startFlagshipstoreHomeAction(LQFormFields{{"label", "huajianji"}, {"brand_id", ""}});
         }),
         "mall/flagshipstore.json", {{"label", "huajianji"}, {"brand_id", ""}},
         {"onFlagshipstoreHomeActionSuccessWithData"}, "star_products/#", "", kErrorRoad},
        {"hotProducts", makeShopRequestTable<RizidUrivHotProductsAction>([](auto &a) { a.startMallHotProductsAction(3); }),
         "mall/hotproducts.json", {{"page", "3"}, {"rows_per_page", "100"}}, {"onMallHotProductsActionSuccessWithData"},
         "rowCount", "47", kErrorRoad},
        // search and brand sales
        {"keywords", makeShopRequestTable<LQSearchKeyWordsRequest>([](auto &a) { a.startSearchKeyWordsRequest(); }),
         "search/keywords.json", {}, {"onLQSearchKeyWordsRequestDelegateSuccessWithData"}, "", "", kErrorRoad},
        {"searchData",
         makeShopRequestTable<LQSearchDataRequest>([](auto &a) {
             a.startSearchDataRequestWithSearchKey(QString("面膜"), QString("2"), QString("1"), QString("20"));
         }),
         "search/data.json", {{"search", "面膜"}, {"sort", "2"}, {"page", "1"}, {"rows_per_page", "20"}},
         {"onLQSearchDataRequestSuccessWithData"}, "rowCount", "7", kErrorRoad},  // two deals, five mall masks
        {"couponProducts",
         makeShopRequestTable<LQSearchDataRequest>([](auto &a) {
             // The empty second argument sends no field, so only scope_id, page and rows_per_page
             // are expected.
             a.startSearchDataRequestForCashCoupon(QString("15"), QString(""), QString("1"), QString("20"));
         }),
         "promo_cards/allow_product_list.json", {{"scope_id", "15"}, {"page", "1"}, {"rows_per_page", "20"}},
         {"onLQSearchDataRequestSuccessWithData"}, "rowCount", "5", kErrorRoad},
        {"suggestion", makeShopRequestTable<LQSearchSuggestionRequest>([](auto &a) { a.startSearchSuggestionRequestWithSearchKey(QString("面")); }),
         "search/suggestion.json", {{"keyword", "面"}}, {"onLQSearchSuggestionRequestSuccessWithData"}, "0", "面膜",
         {"stopLoading", "onLQSearchSuggestionRequestFailedWithData"}},
        {"hotKeys", makeShopRequestTable<LQHotKeysListRequest>([](auto &a) { a.startHotKeysListRequest(); }), "config/list.json", {},
         {"onLQHotKeysListRequestDelegateSuccessWithData"}, "hot_brand/#", "", {"stopLoading"}},
        {"brandSales", makeShopRequestTable<LQPopDiscountRequest>([](auto &a) { a.startPopDiscountRequestWithTypeID(QJsonValue(" \t")); }),
         "pop/home.json", {}, {"requestPopDiscountSuccess"}, "rowCount", "8", kErrorRoad},
        {"brandSaleProducts",
         makeShopRequestTable<LQPopDiscountDetailRequest>([](auto &a) {
             // Sort is passed second but expected last, with an empty value, after partner_id,
             // page and rows_per_page.
             a.startPopDiscountDetailRequestWithId(QString("501"), QString(""), QString("1"), QString("20"));
         }),
         "pop/list.json", {{"partner_id", "501"}, {"page", "1"}, {"rows_per_page", "20"}, {"sort", ""}},
         {"requestPopDiscountDetailSuccess"}, "rowCount", "3", kErrorRoad},
        // cart
        {"cartAdd", makeShopRequestTable<LanqiCartAddAction>([](auto &a) { a.startCartAddActionWithItems(QString("SKU2002,hd1002,1"), noneShopRequestTable); }),
         "cart/add.json", {{"items", "SKU2002,hd1002,1"}}, {"onCartAddActionSuccessWithData"}, "cart_total_quantity",
         "7", {"stopLoading", "onRequestError"}},  // 6 pieces and the shop's free gift
        {"cartShow", makeShopRequestTable<LanqiCartShowAction>([](auto &a) { a.startCartShowAction(); }), "cart/show.json", {},
         {"onCartShowActionSuccessWithData"}, "total_items_amount", "435.90",
         {"stopLoading", "onRequestError", "onRequestError"}},
        {"cartUpdate",
         makeShopRequestTable<LanqiCartUpdateAction>([](auto &a) { a.startCartUpdateActionWithItemKey(QString("k_hd1001"), QJsonValue(3)); }),
         "cart/update.json", {{"item_key", "k_hd1001"}, {"quantity", "3"}}, {"onCartUpdateActionSuccessWithData"},
         "total_items_amount", "524.90", kErrorRoad},
        {"cartClear", makeShopRequestTable<LanqiCartClearAction>([](auto &a) { a.startCartClearAction(); }), "cart/clear.json", {},
         {"onCartClearActionSuccess"}, "", "", kErrorRoad},
        {"cartConfirmation",
         makeShopRequestTable<LanqiCartConfirmationAction>([](auto &a) { a.startCartConfirmationActionWithOrderID(QString("")); }),
         "cart/confirmation.json", {}, {"onCartConfirmationActionSuccessWithData"}, "cart_summary/total_amount",
         "385.90", kErrorRoad},  // the sample cart's lines are 包邮: no express
        {"updateDelivery",
         makeShopRequestTable<LanQiUpdateDeliveryAction>([](auto &a) { a.startUpdateDeliveryActionWithCartKey(QString("deal_1"), QString("EMS")); }),
         "cart/update_delivery.json", {{"cart_key", "deal_1"}, {"express", "EMS"}}, {"onUpdateDeliverySuccess"}, "", "",
         kErrorRoad},
        {"codCities", makeShopRequestTable<LanqiCodCityAction>([](auto &a) { a.startCodCity(); }), "config/enable_cod.json", {},
         {"onStartCodCityActionSuccessWithData"}, "0", "北京", {"stopLoading"}},
        // coupons
        {"couponList",
         makeShopRequestTable<LanqiCouponListAction>([](auto &a) { a.startCouponListActionWithStatus(QString("expired"), QString("3"), QString("20")); }),
         "promo_cards/list.json", {{"status", "expired"}, {"page", "3"}, {"rows_per_page", "20"}},
         {"onCouponListActionSuccessWithData"}, "rowCount", "2", kErrorRoad},  // the fixture's and one expired yesterday
        {"cartCoupons", makeShopRequestTable<LanqiCartCouponAction>([](auto &a) { a.startCartCouponActionWithCartKey(QString("deal_1")); }),
         "promo_cards/list_for_cart.json", {{"cart_key", "deal_1"}}, {"onCartCouponActionSuccessWithData"},
         "data/1/cardno", "LQ20261202", kErrorRoad},
        {"magicBoxCoupons", makeShopRequestTable<LanqiMagic_CouponAction>([](auto &a) { a.startMagic_CouponActionWithStatus(QString("deal_1")); }),
         "promo_cards/magic_box_list.json", {{"cart_key", "deal_1"}}, {"onMagic_CouponActionSuccessWithData"},
         "data/0/cardno", "LQ20261201", kErrorRoad},
        {"useCoupon",
         makeShopRequestTable<LanqiUseCouponAction>([](auto &a) { a.startUseCouponActionWithCardNO(QString("LQ20261202"), QString("deal_1")); }),
         "cart/use_promo_card.json", {{"cardno", "LQ20261202"}, {"cart_key", "deal_1"}}, {"onUseCouponActionSuccess"},
         "", "", kErrorRoad},
        {"cancelCoupon",
         makeShopRequestTable<LanqiCancelCouponAction>([](auto &a) { a.startCancelCouponActionWithCardNO(QString("LQ20261201"), QString("mall_2")); }),
         "cart/cancel_promo_card.json", {{"cardno", "LQ20261201"}, {"cart_key", "mall_2"}},
         {"onCancelCouponActionSuccess"}, "", "", kErrorRoad},
        // payment
        {"payCashOnDelivery",
         makeShopRequestTable<LanqiPayAction>([](auto &a) {
             // Of the empty arguments, only prefer_delivery_day is expected as a field; the unset
             // optional and the last two empty strings send nothing. A refusal ends in
             // onPayActionFailWithMassage rather than onRequestError.
             a.startPayActionWithAddressID(QString("6001"), QString(""), QString("COD"), noneShopRequestTable, QString(""), QString(""));
         }),
         "cart/pay.json", {{"address_id", "6001"}, {"prefer_delivery_day", ""}, {"gateway", "COD"}},
         {"onPayActionSuccessWithData"}, "orders/0/payment_method", "COD", {"stopLoading", "onPayActionFailWithMassage"}},
        {"repay",
         makeShopRequestTable<LanqiPayAction>([](auto &a) {
             // Pays the trade seeded by unpaidTrade, using the balance as the gateway.
             a.startPayActionWithOrderID(QString("T202612129999"), QString("1"), QString("Balance"));
         }),
         "cart/pay.json", {{"order_id", "T202612129999"}, {"use_balance", "1"}, {"gateway", "Balance"}},
         {"onPayActionSuccessWithData"}, "is_balance_payment", "1", {"stopLoading", "onPayActionFailWithMassage"},
         unpaidTrade},
        {"balancePayment",
         makeShopRequestTable<LanqiBalancePayAction>([](auto &a) { a.startBalancePayActionWithOrderID(QString("T202612129999")); }),
         "cart/balance_payment.json", {{"order_id", "T202612129999"}}, {"onBalancePayActionSuccess"}, "", "",
         kErrorRoad, unpaidTrade},
        {"paymentStatus",
         makeShopRequestTable<LanqiPaymentStatusAction>([](auto &a) { a.startPaymentStatusActionWithOrderID(QString("T202612129999")); }),
         "cart/payment_status.json", {{"order_id", "T202612129999"}}, {"onPaymentStatusActionSuccessWithData"},
         "failed_orders/0/order_id", "9000999", kErrorRoad, unpaidTrade},
        {"alipaySign",
         makeShopRequestTable<LanQiAlipaySignAction>([](auto &a) { a.startAlipaySignActionWithOrderID(QString("T202612129999")); }),
         "cart/alipay_ms_sign.json", {{"order_id", "T202612129999"}}, {"onAlipaySignActionSuccessWithData"},
         "total_fee", "128.00", kErrorRoad, unpaidTrade},
        {"wapPay", makeShopRequestTable<LanQiWapPayAction>([](auto &a) { a.startWapPayActinWithOrderID(QString("T202612129999")); }),
         "cart/wap_pay.json", {{"order_id", "T202612129999"}}, {"onWapPayActionSuccessWithData"}, "", "", kErrorRoad,
         unpaidTrade},
        {"payShow",
         makeShopRequestTable<LanqiOrderPayShowAction>([](auto &a) { a.startOrderPayShowActionWithOrderID(QString("T202612110007")); }),
         "cart/pay_show.json", {{"order_id", "T202612110007"}}, {"onPayShowActionSuccessWithData"}, "total_price",
         "128.00", kErrorRoad},
        {"magicBoxPay",
         makeShopRequestTable<LanqiOrderPayAction>([](auto &a) {
             // The model check compares order_id with the very id that was passed in.
             a.startMagicBoxPayActionWithOrderID(QString("T202612120002"), QString("0"), QString("AlipayMobile"));
         }),
         "magic_box/pay.json", {{"order_id", "T202612120002"}, {"use_balance", "0"}, {"gateway", "AlipayMobile"}},
         {"onPayActionSuccessWithData"}, "order_id", "T202612120002", kErrorRoad},
    };
    return table;
}

// Joins the sandbox fixture with a Row parameter, so every TEST_P below runs once per table row on
// a freshly started server.
class ShopRequestTableTest : public ShopRequestTest, public ::testing::WithParamInterface<Row> {};

TEST_P(ShopRequestTableTest, SendsItsFieldsAndCallsBackWithItsModel) {
    const Row &row = GetParam();
    // Seeds the session before the action exists, so the handler already sees the prepared trade.
    if (row.prepare) row.prepare(guest());
    Screen screen;
    const std::unique_ptr<LanqiBaseAction> action = row.start(&screen);
    // The first request made after SetUp's client reset is expected to carry id 1.
    EXPECT_EQ(action->requestID(), 1);
    // ASSERT so that a request that never finishes stops the test before the sandbox log is read.
    ASSERT_TRUE(finish(*action));

    const SandboxRequest sent = lastRequest();
    EXPECT_EQ(sent.path, row.path);
    EXPECT_EQ(sent.fields, row.fields);
    // Loading always stops first, then exactly the row's callbacks in order. The joined list is
    // printed on a mismatch.
    EXPECT_EQ(screen.calls, QStringList{"stopLoading"} + row.callbacks) << screen.calls.join(",").toStdString();
    EXPECT_TRUE(screen.errors.isEmpty());
    if (!row.modelPath.isEmpty()) {
        // Reads from the last success model only, since error and pay-fail callbacks add no model.
        const QString found = at(screen.lastModel(), row.modelPath);
        if (row.modelValue.isEmpty())
            EXPECT_GT(found.toInt(), 0) << row.modelPath.toStdString();
        else
            EXPECT_EQ(found, row.modelValue) << row.modelPath.toStdString();
    }
}

// Every row is also run with its path answering result "0", to pin which callbacks a refusal
// reaches.
TEST_P(ShopRequestTableTest, RefusedAnswerTakesItsErrorRoad) {
    const Row &row = GetParam();
    if (row.prepare) row.prepare(guest());
    // Answers the row's path once (the default times of 1) with a refusal envelope carrying this
    // message and null data.
    script(row.path, envelope("0", QStringLiteral("请稍后再试")));
    Screen screen;
    const std::unique_ptr<LanqiBaseAction> action = row.start(&screen);
    ASSERT_TRUE(finish(*action));

    // The request must still have gone to the row's path, so the scripted answer is the one that
    // was consumed.
    EXPECT_EQ(lastRequest().path, row.path);
    EXPECT_EQ(screen.calls, row.refusedCalls) << screen.calls.join(",").toStdString();
    // Only checked when an error reached the screen; rows such as hotKeys or suggestion record no
    // error at all.
    if (!screen.errors.isEmpty()) {
        // The refusal becomes an Error whose domain is fixed, whose code is 0 and whose
        // description is the server's message.
        EXPECT_EQ(screen.errors[0].domain, "网络错误");
        EXPECT_EQ(screen.errors[0].code, 0);
        EXPECT_EQ(screen.errors[0].description, "请稍后再试");
    }
}

// Names each case after its row, for example
// Requests/ShopRequestTableTest.SendsItsFieldsAndCallsBackWithItsModel/homeDeals.
INSTANTIATE_TEST_SUITE_P(Requests, ShopRequestTableTest, ::testing::ValuesIn(rows()),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ShopTest
