// Each sandbox fixture read through the model its request builds, with the values a screen shows.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "models/Models.h"

using ModelTest::dataOf;
using ModelTest::envelope;

namespace {

// One home-deals fixture feeds two models built from the same data value. The first is the page
// with its deal rows and ads. The second, below, is the filter model with brands, functions and
// categories, so both read their keys from one object.
TEST(FixtureModels, HomeDeals) {
    const LQ_HomePageData page(dataOf("deal/home_deals_v2.json"));
    // Every scalar getter here is compared with text, because a text getter answers a QString
    // whatever JSON type the value has, as the TextKind cases show.
    EXPECT_EQ(page.server_current_time(), "1797062400");
    EXPECT_EQ(page.cart_total_quantity(), "5");
    const auto rows = page.rows();
    // ASSERT rather than EXPECT, since the indexed reads below go up to rows[9] and would run past
    // the end of a shorter list.
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0].hash_id(), "hd1001");
    EXPECT_EQ(rows[0].product_name(), "水漾玻尿酸补水面膜 10片装");
    EXPECT_EQ(rows[0].discounted_price(), "89.00");
    EXPECT_EQ(rows[0].platform(), "app_first");
    // Image and link values keep the literal "{{origin}}" placeholder, and the model hands it back
    // as it stands.
    EXPECT_EQ(rows[0].image(), "{{origin}}/img/deal_hd1001_300x300.png");
    EXPECT_EQ(rows[3].category(), "second_kill");
    EXPECT_EQ(rows[8].status(), "2");
    // function_ids is a raw-value getter answering a QJsonValue, so the test converts it with
    // toArray() to count the two ids.
    EXPECT_EQ(rows[9].function_ids().toArray().size(), 2);
    // ads() answers a nested model, and top(), focus_image(), banner() and deal_event_metro() each
    // wrap one array inside it.
    const LQ_HomeAdData ads = page.ads();
    EXPECT_EQ(ads.top()[0].content(), "双十二全场满199减30，下单即送小样");
    EXPECT_EQ(ads.focus_image().size(), 3);
    EXPECT_EQ(ads.focus_image()[1].category(), "mall");
    EXPECT_EQ(ads.banner()[0].img(), "{{origin}}/img/banner_mask_week_640x92.png");
    EXPECT_EQ(ads.deal_event_metro()[1].storedomain(), "huajianji");

    // The same data is given to a second model. Its brands list opens with the catch-all entry, so
    // index 1 is the first real brand, with id "101".
    const LQ_HomecCategoriesData filters(dataOf("deal/home_deals_v2.json"));
    const auto brands = filters.brands();
    // ASSERT_GE allows more brands in the fixture while still guarding the brands[1] reads.
    ASSERT_GE(brands.size(), 2);
    EXPECT_EQ(brands[0].categoryName(), "全部品牌");
    EXPECT_EQ(brands[1].categoryId(), "101");
    EXPECT_EQ(brands[1].categoryName(), "水漾");
    EXPECT_EQ(filters.functions().size(), 7);
    EXPECT_EQ(filters.categories()[0].categoryName(), "全部类型");
}

// Deal detail fixtures for several hash ids, plus a brand-sale product read through the same deal
// model.
TEST(FixtureModels, DealAndBrandSaleDetails) {
    const LQ_DealProductData deal(dataOf("deal/detail.hd1007.json"));
    EXPECT_EQ(deal.hash_id(), "hd1007");
    EXPECT_EQ(deal.product_name(), "木兰丝绒哑光口红");
    const auto sizes = deal.size();
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_EQ(sizes[2].name(), "#21 正红");
    EXPECT_EQ(sizes[2].has_stock(), "0");
    EXPECT_EQ(deal.detail_url(), "{{origin}}/m/deal/hd1007/detail.html");
    EXPECT_EQ(deal.deal_product_properties()[0].value(), "木兰");
    // For this fixture the recommendation list equals the property list; the comparison is between
    // lists of models, so it relies on model equality.
    EXPECT_EQ(deal.similarProductsRecommended(), deal.deal_product_properties());
    // Each promo line carries a type and a display name; the first one here is the coupon line.
    const auto lines = deal.promo_sale_text();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].type(), QString("card"));
    EXPECT_EQ(lines[0].name(), QString("可使用现金券"));
    // Only non-emptiness is checked, so the fixture's hot-product count can change without
    // breaking this test.
    EXPECT_FALSE(deal.function_hot_products().isEmpty());

    // Three more deal fixtures, each checked on one field: the favourite flag, then the
    // second-kill category.
    EXPECT_EQ(LQ_DealProductData(dataOf("deal/detail.json")).is_fav(), "1");
    EXPECT_EQ(LQ_DealProductData(dataOf("deal/detail.hd1004.json")).category(), "second_kill");
    // A pop/ fixture read by LQ_DealProductData still answers its own name and price through the
    // deal getters.
    const LQ_DealProductData pop(dataOf("pop/detail.hp5021.json"));
    EXPECT_EQ(pop.product_name(), "木兰柔雾腮红");
    EXPECT_EQ(pop.discounted_price(), "49.00");
}

// Four list pages, each wrapping its entries as models: history, a deal promotion with a title, a
// mall promotion and the luxury page with 25 rows.
TEST(FixtureModels, DealLists) {
    const LQ_HistoryProductData history(dataOf("deal/history.json"));
    // rows() is called again on each access instead of being kept; repeated calls answer equal
    // models.
    ASSERT_EQ(history.rows().size(), 4);
    EXPECT_EQ(history.rows()[1].product_name(), "花间集玫瑰精油 10ml");

    const LQ_DealPromotionData deals(dataOf("activity/deal.json"));
    EXPECT_EQ(deals.title(), "冬季补水节·面膜专场");
    EXPECT_FALSE(deals.deals().isEmpty());
    EXPECT_EQ(deals.deals()[0].hash_id(), "hd1001");

    const LQ_MallPromotionData mall(dataOf("activity/mall.json"));
    ASSERT_EQ(mall.deals().size(), 3);
    EXPECT_EQ(mall.deals()[2].product_name(), "花间集玫瑰睡眠面膜 80g");

    const LQ_LuxuryPageData luxury(dataOf("deal/luxury.json"));
    ASSERT_EQ(luxury.rows().size(), 25);
    EXPECT_EQ(luxury.rows()[0].discounted_price(), "1180.00");
}

// Report aggregate rows, per-rating counts and an optional init_data block.
TEST(FixtureModels, Reports) {
    const LQ_ReportData page(dataOf("ajax/reports_aggregate.json"));
    ASSERT_EQ(page.rows().size(), 3);
    EXPECT_EQ(page.rows()[0].username(), "爱美的小鱼");
    EXPECT_EQ(page.rows()[0].is_valuable(), "1");
    EXPECT_EQ(page.ratingcnt()[0].rating_all(), "41");
    // init_data is an optional, and ASSERT_TRUE stops the test before -> would dereference an
    // empty one.
    ASSERT_TRUE(page.init_data().has_value());
    EXPECT_EQ(page.init_data()->splitrating()[1].name(), "温和度");
    EXPECT_EQ(page.init_data()->rate_high(), "0.90");

    const LQ_ReportDetailData report(dataOf("ajax/report_info.json"));
    EXPECT_EQ(report.report_id(), "8801");
    // Report content is HTML text, so only its opening tag and first words are checked.
    EXPECT_TRUE(report.content().startsWith("<p>用了一周"));
}

// Mall home sections, a flagship store, a filtered product list with paging, and a product detail.
TEST(FixtureModels, MallHomeStoreAndProducts) {
    const LQ_MallHomeData home(dataOf("mall/home_v2.json"));
    const auto top = home.mall_top_category();
    ASSERT_EQ(top.size(), 6);
    EXPECT_EQ(top[0].name(), "护肤");
    // catagortyGuideRecommend takes a label from a top category and answers the recommendations
    // under it; the first top category has five.
    EXPECT_EQ(home.catagortyGuideRecommend(top[0].label()).size(), 5);
    EXPECT_EQ(home.mall_brand_shop().size(), 4);
    EXPECT_EQ(home.mall_brand_shop()[0].type(), "store_domain_with_brand");
    EXPECT_TRUE(home.mall_hot_products().isEmpty());  // the shop answers its hot list's first three
    EXPECT_EQ(home.mall_event_metro()[2].url(), "{{origin}}/m/poster.html");
    // mall_part_sort is raw; its first entry is a section key name read as a string.
    EXPECT_EQ(home.mall_part_sort().toArray().first().toString(), "mall_event_metro");
    EXPECT_EQ(home.mall_brand_logo().size(), 12);

    const LQ_MallFlagshipstoreData store(dataOf("mall/flagshipstore.json"));
    EXPECT_EQ(store.flagshipStoreInfor().brandId(), "102");
    EXPECT_EQ(store.flagshipStoreInfor().storeTitle(), "花间集官方旗舰店");
    EXPECT_EQ(store.storeProductList().size(), 3);

    const LQ_MallProductListData list(dataOf("mall/filter.json"));
    // Paging fields answer text: "8" rows at "20" per page, so all eight fit on one page.
    EXPECT_EQ(list.rowCount(), "8");
    EXPECT_EQ(list.rowsPerPage(), "20");
    EXPECT_EQ(list.rows()[3].sale_price(), "329.00");
    // filter() answers the raw value, so the test reaches into its object to check that the brand
    // filter is an array.
    EXPECT_TRUE(list.filter().toObject().value("brand").isArray());
    EXPECT_EQ(list.recommentProducts().size(), 2);
    // The hot-products fixture is read through the same list model and yields six rows.
    EXPECT_EQ(LQ_MallProductListData(dataOf("mall/hotproducts.json")).rows().size(), 6);

    const LQ_MallProductDetailData detail(dataOf("mall/detail.json"));
    EXPECT_EQ(detail.product_name(), "花间集玫瑰滋润面霜 50g");
    EXPECT_EQ(detail.is_fav(), "1");
    EXPECT_EQ(detail.properties()[2].value(), "3年");
    const auto lines = detail.promo_sale_text();
    // The exact size guards the lines[2] read below.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].image(), QString("{{origin}}/img/promo_card_300x300.png"));
    EXPECT_EQ(lines[1].name(), QString("满299送玫瑰纯露30ml"));
    EXPECT_EQ(lines[2].type(), QString("reduce_price"));
    EXPECT_EQ(detail.function_hot_products().size(), 2);
}

// The category tree is read from the whole envelope, unlike most models here; then come the
// letter-keyed brand index and the function list.
TEST(FixtureModels, MallVocabularies) {
    const LQ_MallCategoryListData categories(envelope("mall/allcategories.json"));
    const auto first = categories.categoryList();
    ASSERT_EQ(first.size(), 6);  // the empty gift-box category is dropped; the function-only one stays
    EXPECT_EQ(first[0].category_name(), "面部护理");
    EXPECT_EQ(first[0].sub_categories()[4].category_name(), "面膜");
    // No subcategory answered has a count of "0", so a zero-count entry in the fixture would have
    // to be left out by the model.
    for (const auto &category : first)
        for (const auto &sub : category.sub_categories()) EXPECT_NE(sub.count(), "0");

    // brandListDict groups brands under a letter key: "Q" holds two, and "H" starts with the brand
    // named below.
    const auto index = LQ_MallBrandListData(dataOf("mall/brands.json")).brandListDict();
    EXPECT_EQ(index.value("Q").size(), 2);
    EXPECT_EQ(index.value("H").first().brand_name(), "花间集");

    // listOf wraps each element of a data array in the given model type; it is used where the data
    // itself is the list.
    const auto functions =
        LQ_BaseData::listOf<LQ_MallFunctionItemData>(dataOf("mall/functions.json"));
    ASSERT_EQ(functions.size(), 6);
    EXPECT_EQ(functions[4].function_name(), "防晒隔离");
}

TEST(FixtureModels, SearchAndHotKeys) {
    const LQSearchListData found(dataOf("search/data.json"));
    ASSERT_FALSE(found.rows().isEmpty());
    EXPECT_EQ(found.rows()[0].category(), "deal");
    EXPECT_EQ(found.rows()[0].product_name(), "水漾玻尿酸补水面膜");
    // rowCount agrees with the number of rows actually answered, so the whole search result is on
    // this page.
    EXPECT_EQ(found.rowCount(), QString::number(found.rows().size()));
    // The coupon's allowed-product list is also read through the search list model.
    EXPECT_FALSE(LQSearchListData(dataOf("promo_cards/allow_product_list.json")).rows().isEmpty());

    const auto groups =
        LQ_BaseData::listOf<LQSearchKeyWordsItemData>(dataOf("search/keywords.json"));
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[1].title(), "热搜品牌");
    // A keyword group's data() is raw; the brand group holds three entries.
    EXPECT_EQ(groups[1].data().toArray().size(), 3);

    const LQ_ConfigHotKeyListData hot(dataOf("config/list.json"));
    // hotBrands and hotFunctions are reached through ->; the function entries are raw values read
    // as objects by their "name" key.
    EXPECT_EQ(hot.hotBrands()->size(), 3);
    EXPECT_EQ(hot.hotFunctions()->first().toObject().value("name").toString(), "补水保湿");
}

TEST(FixtureModels, BrandSales) {
    const LQPopDiscountList sales(dataOf("pop/home.json"));
    ASSERT_EQ(sales.rows().size(), 8);
    EXPECT_EQ(sales.rows()[0].name(), "雪肌坊品牌特卖");
    EXPECT_EQ(sales.rows()[0].brand_image(), QString("{{origin}}/img/pop_brand_501_80x40.png"));
    EXPECT_EQ(sales.rows()[1].is_end(), "1");
    EXPECT_EQ(sales.types()[1].typeName(), "彩妆");
    // The second row and the second type share a typeID, which is how a sale row is matched to its
    // type.
    EXPECT_EQ(sales.rows()[1].typeID(), sales.types()[1].typeID());

    // One brand sale's product list: three rows and a rowCount of "3" that agrees with them.
    const LQPopDiscountDetailList products(dataOf("pop/list.502.json"));
    ASSERT_EQ(products.rows().size(), 3);
    EXPECT_EQ(products.rows()[2].name(), "木兰大地色眼影盘");
    EXPECT_EQ(products.rowCount(), "3");
}

TEST(FixtureModels, CartAndConfirmation) {
    const LQ_CartData cart(dataOf("cart/show.json"));
    const auto lines = cart.carts();
    ASSERT_EQ(lines.size(), 4);
    // Two items with a line total of "178.00" means 89.00 each.
    EXPECT_EQ(lines[0].quantity(), "2");
    EXPECT_EQ(lines[0].item_total_amount(), "178.00");
    EXPECT_EQ(lines[2].item_category(), "product");
    // item_category separates ordinary product lines from redeem lines, priced here at "9.90".
    EXPECT_EQ(lines[3].item_category(), "redeem");
    EXPECT_EQ(lines[3].item_price(), "9.90");
    EXPECT_EQ(cart.total_quantity(), "5");
    EXPECT_EQ(cart.gift_items()[0].deals()[1].sold_out(), "1");
    EXPECT_EQ(cart.recommendation_products()[1].type(), "product");
    // The update response is read through the same cart model; its first line now has quantity
    // "3".
    EXPECT_EQ(LQ_CartData(dataOf("cart/update.json")).carts()[0].quantity(), "3");
    const LQ_CartAddData added(dataOf("cart/add.json"));
    EXPECT_EQ(added.result(), "success");
    // The add response answers "6", one more than the cart's "5" above.
    EXPECT_EQ(added.cart_total_quantity(), "6");

    const LQ_CartConfirmData confirmation(dataOf("cart/confirmation.json"));
    const auto carts = confirmation.carts();
    // The confirmation splits the order into three carts, each with its own cart_key, delivery and
    // promo settings.
    ASSERT_EQ(carts.size(), 3);
    EXPECT_EQ(carts[1].promo_card_effect_params(), "20");
    EXPECT_EQ(carts[1].express_selector(), "EMS");
    EXPECT_EQ(carts[0].item_details().size(), 3);
    EXPECT_EQ(carts[2].group(), "media");
    EXPECT_EQ(carts[2].delivery_fee(), "10.00");
    const LQ_CartSummaryData summary = confirmation.summary();
    EXPECT_EQ(summary.total_amount(), "494.90");
    // The summary answers each cart's total by its cart_key. 216.90 + 179 + 99.00 = 494.90, equal
    // to total_amount; "179" comes back without decimals, as the text of the value given.
    EXPECT_EQ(summary.orderTotalAmountByCartKey(carts[0].cart_key()), "216.90");
    EXPECT_EQ(summary.orderTotalAmountByCartKey(carts[1].cart_key()), "179");
    EXPECT_EQ(summary.orderTotalAmountByCartKey(carts[2].cart_key()), "99.00");
    EXPECT_EQ(confirmation.address().receiver_name(), "王小琪");
    // The gateway id goes in as a QJsonValue and its display name comes back.
    EXPECT_EQ(confirmation.getLQ_PaymentGatewayNameWithID(QJsonValue("COD")), "货到付款");
    EXPECT_EQ(confirmation.getLQ_PaymentGatewayNameWithID(QJsonValue("AlipayMobileWap")),
              "支付宝网页支付");
}

TEST(FixtureModels, PaymentRoad) {
    const LQ_PaymentData pay(dataOf("cart/pay.json"));
    // The same order id and total come back as out_trade_no and total_fee in the sign fixture
    // below.
    EXPECT_EQ(pay.order_id(), "T202612120001");
    EXPECT_EQ(pay.orders().size(), 2);
    EXPECT_EQ(pay.total_price(), "386.00");
    EXPECT_EQ(LQ_PaymentData(dataOf("magic_box/pay.json")).is_balance_payment(), "1");
    EXPECT_EQ(LQ_PaymentData(dataOf("cart/pay_show.json")).address().receiver_name(), "李明");

    const LQ_PaymentStatusData status(dataOf("cart/payment_status.json"));
    // Payment status splits orders into success and failure lists; a failed order carries a reason
    // text.
    EXPECT_TRUE(status.success_orders()[0].isSuccess());
    EXPECT_EQ(status.failed_orders()[0].reason(), "库存不足，订单已取消");

    const LQ_AlipaySignData sign(dataOf("cart/alipay_ms_sign.json"));
    EXPECT_EQ(sign.out_trade_no(), "T202612120001");
    EXPECT_EQ(sign.total_fee(), "386.00");
    // The sign is only checked for being non-empty; its content is not examined.
    EXPECT_FALSE(sign.sign().isEmpty());
    EXPECT_TRUE(LQ_WapPayData(dataOf("cart/wap_pay.json")).url().startsWith("{{origin}}/"));
}

TEST(FixtureModels, Coupons) {
    const LQ_CouponData page(dataOf("promo_cards/list.json"));
    const auto coupons = page.rows();
    ASSERT_EQ(coupons.size(), 4);
    EXPECT_EQ(coupons[0].desc(), "满100减20现金券");
    EXPECT_EQ(coupons[0].scope_id(), "0");
    EXPECT_EQ(coupons[1].scope_id(), "15");
    EXPECT_EQ(coupons[2].userd_order_id(), "9000101");
    EXPECT_EQ(page.pageCount(), "1");
    // LQ_CouponListData is built from the whole envelope; the cart list holds two coupons and the
    // magic-box list three.
    EXPECT_EQ(LQ_CouponListData(envelope("promo_cards/list_for_cart.json")).couponList().size(), 2);
    EXPECT_EQ(LQ_CouponListData(envelope("promo_cards/magic_box_list.json")).couponList().size(),
              3);
}

// After the list, each order's own detail fixture, found by order_id, must agree with the list on
// status and line count.
TEST(FixtureModels, OrdersInEveryStateAndTheirDetails) {
    const LQ_OrderListData list(dataOf("order/orders.json"));
    const auto orders = list.rows();
    QStringList states;
    for (const auto &order : orders) states << order.status();
    // The expected codes fix both the fixture's statuses and the order rows are answered in.
    EXPECT_EQ(states, QStringList({"1", "1", "2", "3", "3", "4", "5", "0", "7"}));
    EXPECT_EQ(orders[1].payment_method(), "COD");
    // shipping is an optional: the fourth order, status "3", has one, and the first, status "1",
    // has none.
    EXPECT_TRUE(orders[3].shipping().has_value());
    EXPECT_FALSE(orders[0].shipping().has_value());
    EXPECT_EQ(orders[0].item_details().size(), 2);

    const LQ_OrderDetailData detail(dataOf("order/order.json"));
    EXPECT_EQ(detail.order_id(), "9000170");
    const auto lines = detail.item_details();
    ASSERT_EQ(lines.size(), 2);
    // Text order would put "10" before "2"; this expectation needs the line keys in numeric order.
    EXPECT_EQ(lines[0].deal_hash_id(), "hd1002");  // line "2" before line "10"
    EXPECT_EQ(lines[0].sub_status(), "0");
    EXPECT_EQ(lines[1].quantity(), "2");
    EXPECT_EQ(detail.addressData().receiver_name(), "李明");
    EXPECT_FALSE(detail.payment_time().isEmpty());
    for (const auto &order : orders) {
        // The path is built from the order id, so every listed order needs a matching
        // order.<id>.json fixture.
        const LQ_OrderDetailData one(dataOf("order/order." + order.order_id() + ".json"));
        // The streamed order id names the failing order in the failure message.
        EXPECT_EQ(one.status(), order.status()) << order.order_id().toStdString();
        EXPECT_EQ(one.item_details().size(), order.item_details().size());
    }

    // Logistics is built from the whole envelope; name and phone are optionals compared with plain
    // QString values.
    const LQ_LogisticsData logistics(envelope("order/logistics.json"));
    EXPECT_EQ(logistics.logisticsInfos().size(), 3);
    EXPECT_EQ(logistics.name(), QString("顺丰速运"));
    EXPECT_EQ(logistics.phone(), QString("95338"));
}

TEST(FixtureModels, Addresses) {
    const auto addresses = LQ_AddressListData(envelope("address/addresses.json")).addressList();
    ASSERT_EQ(addresses.size(), 5);
    // The expected texts fix the answered format: region parts joined by "-", then a space and the
    // street.
    EXPECT_EQ(addresses[3].address(), "内蒙古自治区-包头市-昆都仑区 钢铁大街66号");
    EXPECT_EQ(addresses[0].address(), "上海-上海市-浦东新区 世纪大道100号8楼");
    // A single address fixture is read through the item model directly.
    EXPECT_EQ(LQ_AddressItemData(dataOf("address/address.6002.json")).mobile(), "13911112222");
}

TEST(FixtureModels, AccountAndSupport) {
    EXPECT_EQ(LQ_UserData(envelope("account/login.json")).result(), "1");
    const LQ_UserAccountInfoData info(envelope("account/account_info.json"));
    EXPECT_EQ(info.balance(), "52.50");
    EXPECT_EQ(info.privilegeGroupName(), "黄金会员");
    EXPECT_EQ(info.mohe_is_show(), "1");
    EXPECT_TRUE(info.rules().startsWith("<h3>"));
    // The account level response goes through the same account-info model; only target_amount is
    // checked.
    EXPECT_EQ(LQ_UserAccountInfoData(envelope("account/account_level.json")).target_amount(),
              "2000.00");
    // status() is raw, hence toString(); the help page's title and content below work the same
    // way.
    EXPECT_EQ(LQ_SinaBindData(dataOf("account/ext_connect_v2.json")).status().toString(),
              "success");

    const LQ_UpdateData update(dataOf("account/check_for_update.json"));
    EXPECT_EQ(update.has_update(), "0");
    EXPECT_EQ(update.force_update(), "0");
    const LQ_GetHelpData about(dataOf("help_center/get_page.mobile_app_about_us.json"));
    EXPECT_EQ(about.title().toString(), "关于蓝琪");
    EXPECT_TRUE(about.content().toString().contains("正品化妆品"));
    const LQ_OtherSoft apps(dataOf("poster/friend_link.json"));
    ASSERT_EQ(apps.rows().size(), 6);
    EXPECT_EQ(apps.rows()[1].app_name(), "护肤笔记");
    // The last app has no link, and app_link answers an empty text for it.
    EXPECT_EQ(apps.rows()[5].app_link(), "");
}

TEST(FixtureModels, SubscriptionsAndLikes) {
    const LQ_BindInfoData bind(dataOf("subscription/bind_info.json"));
    EXPECT_EQ(bind.phone_number(), "13800138000");
    EXPECT_EQ(bind.send_hour(), "9");
    EXPECT_EQ(LQ_CommonResultData(dataOf("subscription/subscribe.json")).retMessage(),
              "订阅成功，开售前我们会短信提醒您");
    const LQ_SubscribeListData subscriptions(dataOf("subscription/list.json"));
    EXPECT_EQ(subscriptions.rows().size(), 8);
    // The list answers both its rows and the subscription limit of "20".
    EXPECT_EQ(subscriptions.allow_subscribe_number(), "20");

    LQMyLikeItemData like = LQMyLike(dataOf("like/likes.json")).rows().first();
    EXPECT_EQ(like.subscribe_type(), "0");
    // The local object is a copy, so the change reaches the model only once setM_Dictionary writes
    // it back.
    QJsonObject written = like.m_Dictionary();
    written.insert("subscribe_type", "1");
    like.setM_Dictionary(written);
    EXPECT_EQ(like.subscribe_type(), "1");
    EXPECT_EQ(LQMyLike(dataOf("like/likes.json")).rows()[2].sale_type(), "0");
}

TEST(FixtureModels, LotteryAndMagicBox) {
    const LQ_LotteryStatusData stage(dataOf("lottery/user_lottery_stage.json"));
    EXPECT_EQ(stage.result(), "need_validation");
    // address is an optional, and ASSERT_TRUE stops before -> on an empty one.
    ASSERT_TRUE(stage.address().has_value());
    EXPECT_EQ(stage.address()->address_id(), "6001");
    EXPECT_EQ(LQ_CommonResultData(dataOf("lottery/join.json")).retResult(), "success");

    const LQ_GetLottryData draw(dataOf("magic_box/play.json"));
    EXPECT_EQ(draw.status(), "success");
    EXPECT_EQ(draw.type(), "discount_product");
    EXPECT_EQ(draw.hash_link(), "mx7f3a9c");
    EXPECT_EQ(draw.sale_price(), "29.00");
    EXPECT_EQ(LQ_GetLottryData(dataOf("magic_box/surprise.json")).category(), "deal");

    // The prize history's data is itself the array, hence listOf.
    const auto prizes =
        LQ_BaseData::listOf<LQ_MagicMyPrizeItemData>(dataOf("magic_box/history.json"));
    ASSERT_EQ(prizes.size(), 3);
    EXPECT_EQ(prizes[0].status(), "new");
    EXPECT_EQ(prizes[0].scope_id(), "0");
    EXPECT_EQ(prizes[1].card_no(), "LQ20261201");
    EXPECT_EQ(prizes[2].category(), "scan");
    // This data is a bare number rather than an object, so it is read directly with toInt().
    EXPECT_EQ(dataOf("magic_box/open_magic_box.json").toInt(), 1);
}

}  // namespace
