/*
 * Parses the bytes as JSON and, when they parse, builds each model listed in exerciseValue from
 * the root value, from the root's "data" member, and from the elements of either one when it is an
 * array. Each model then has every getter listed in its exercise overload called. The results go
 * to useAll, whose use overloads fold plain values (strings, JSON values and arrays, ints, bools,
 * images) into the volatile sink. Nested models, optionals, lists and keyed lists of models are
 * passed back to exercise, so one call walks the whole tree of models a value yields. Derived
 * models run their base's overload first through a cast. No value read is checked, so a run fails
 * only if a constructor or a getter crashes or reads out of bounds.
 */
#include "support/ModelExercise.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include "models/LQMoneyVerification.h"
#include "models/LQMyLike.h"
#include "models/LQMyLikeItemData.h"
#include "models/LQPopDiscountDetailItemData.h"
#include "models/LQPopDiscountDetailList.h"
#include "models/LQPopDiscountItemData.h"
#include "models/LQPopDiscountList.h"
#include "models/LQPopDiscountTypeItemData.h"
#include "models/LQPromo_sale_textItenData.h"
#include "models/LQSearchItemData.h"
#include "models/LQSearchKeyWordsItemData.h"
#include "models/LQSearchListData.h"
#include "models/LQ_AddressItemData.h"
#include "models/LQ_AddressListData.h"
#include "models/LQ_AlipaySignData.h"
#include "models/LQ_BindInfoData.h"
#include "models/LQ_CartAddData.h"
#include "models/LQ_CartConfirmData.h"
#include "models/LQ_CartData.h"
#include "models/LQ_CartDetailData.h"
#include "models/LQ_CartProductItemData.h"
#include "models/LQ_CartShowProductData.h"
#include "models/LQ_CartSummaryData.h"
#include "models/LQ_CommonResultData.h"
#include "models/LQ_ConfigHotKeyListData.h"
#include "models/LQ_CouponData.h"
#include "models/LQ_CouponItemData.h"
#include "models/LQ_CouponListData.h"
#include "models/LQ_DealProductData.h"
#include "models/LQ_DealPromotionData.h"
#include "models/LQ_FlagshipStoreInfoeData.h"
#include "models/LQ_FrontCoverData.h"
#include "models/LQ_GetHelpData.h"
#include "models/LQ_GetLottryData.h"
#include "models/LQ_GiftData.h"
#include "models/LQ_HistoryItemData.h"
#include "models/LQ_HistoryProductData.h"
#include "models/LQ_HomeAdData.h"
#include "models/LQ_HomeAdItemData.h"
#include "models/LQ_HomeBannerAdItemData.h"
#include "models/LQ_HomeDealFocusData.h"
#include "models/LQ_HomeDealItemData.h"
#include "models/LQ_HomePageData.h"
#include "models/LQ_HomecCategoriesData.h"
#include "models/LQ_HomecCategoriesItemData.h"
#include "models/LQ_IshowUnLoginData.h"
#include "models/LQ_LogisticsData.h"
#include "models/LQ_LogisticsItemData.h"
#include "models/LQ_LotteryStatusData.h"
#include "models/LQ_LuxuryData.h"
#include "models/LQ_LuxuryPageData.h"
#include "models/LQ_MagicGetPrizeData.h"
#include "models/LQ_MagicMyPrizeData.h"
#include "models/LQ_MagicMyPrizeItemData.h"
#include "models/LQ_MallBrandItemData.h"
#include "models/LQ_MallBrandListData.h"
#include "models/LQ_MallCategoryData.h"
#include "models/LQ_MallCategoryItemData.h"
#include "models/LQ_MallCategoryListData.h"
#include "models/LQ_MallFlagshipstoreData.h"
#include "models/LQ_MallFocusData.h"
#include "models/LQ_MallFunctionItemData.h"
#include "models/LQ_MallFunctionListData.h"
#include "models/LQ_MallHomeData.h"
#include "models/LQ_MallNewData.h"
#include "models/LQ_MallProductDetailData.h"
#include "models/LQ_MallProductItemData.h"
#include "models/LQ_MallProductListData.h"
#include "models/LQ_MallProductPropertyData.h"
#include "models/LQ_MallPromotionData.h"
#include "models/LQ_MallRecommendGroupData.h"
#include "models/LQ_MallSaleProductData.h"
#include "models/LQ_OrderDetailData.h"
#include "models/LQ_OrderItemData.h"
#include "models/LQ_OrderItemProductData.h"
#include "models/LQ_OrderListData.h"
#include "models/LQ_OtherSoft.h"
#include "models/LQ_OtherSoftItemData.h"
#include "models/LQ_PayMentOrderItemData.h"
#include "models/LQ_PaymentData.h"
#include "models/LQ_PaymentGatewayData.h"
#include "models/LQ_PaymentOrderData.h"
#include "models/LQ_PaymentStatusData.h"
#include "models/LQ_PaymentStatusItemData.h"
#include "models/LQ_ProductPropertyData.h"
#include "models/LQ_ProductSizeData.h"
#include "models/LQ_PromotionBaseData.h"
#include "models/LQ_RecommendationProduct.h"
#include "models/LQ_ReportData.h"
#include "models/LQ_ReportDataRating.h"
#include "models/LQ_ReportData_init_data.h"
#include "models/LQ_ReportData_init_data_splitrating.h"
#include "models/LQ_ReportDetailData.h"
#include "models/LQ_ReportItemData.h"
#include "models/LQ_SinaBindData.h"
#include "models/LQ_SubscribeItemData.h"
#include "models/LQ_SubscribeListData.h"
#include "models/LQ_UpdateData.h"
#include "models/LQ_UseCouponData.h"
#include "models/LQ_UserAccountInfoData.h"
#include "models/LQ_UserData.h"
#include "models/LQ_UserLotteryData.h"
#include "models/LQ_UserSubBindData.h"
#include "models/LQ_WapPayData.h"
#include "models/LanQiGiftDataArray.h"
#include "models/LanQiGiftDataItem.h"

namespace ModelExercise {
namespace {

// Every result is folded into this, so that no call can be dropped as unused.
volatile quint64 sink = 0;

// Every overload is declared here, before the use templates, because unqualified lookup of
// exercise inside a template happens where the template is defined. Argument-dependent lookup at
// instantiation looks in the model types' own namespace, not in this unnamed one. A model added
// with an overload but no declaration here therefore fails to compile once a parent's getter hands
// it to use.
void exercise(const LQ_BaseData &m);
void exercise(const LQPromo_sale_textItenData &m);
void exercise(const LQ_HomeDealItemData &m);
void exercise(const LQ_HomeAdItemData &m);
void exercise(const LQ_HomeBannerAdItemData &m);
void exercise(const LQ_HomeDealFocusData &m);
void exercise(const LQ_HomeAdData &m);
void exercise(const LQ_HomePageData &m);
void exercise(const LQ_HomecCategoriesItemData &m);
void exercise(const LQ_HomecCategoriesData &m);
void exercise(const LQ_ProductPropertyData &m);
void exercise(const LQ_ProductSizeData &m);
void exercise(const LQ_DealProductData &m);
void exercise(const LQ_ReportItemData &m);
void exercise(const LQ_ReportDetailData &m);
void exercise(const LQ_ReportDataRating &m);
void exercise(const LQ_ReportData_init_data_splitrating &m);
void exercise(const LQ_ReportData_init_data &m);
void exercise(const LQ_ReportData &m);
void exercise(const LQ_HistoryItemData &m);
void exercise(const LQ_HistoryProductData &m);
void exercise(const LQ_PromotionBaseData &m);
void exercise(const LQ_DealPromotionData &m);
void exercise(const LQ_MallPromotionData &m);
void exercise(const LQ_LuxuryData &m);
void exercise(const LQ_LuxuryPageData &m);
void exercise(const LQ_FrontCoverData &m);
void exercise(const LQ_MallNewData &m);
void exercise(const LQ_MallHomeData &m);
void exercise(const LQ_FlagshipStoreInfoeData &m);
void exercise(const LQ_MallFlagshipstoreData &m);
void exercise(const LQ_MallFocusData &m);
void exercise(const LQ_MallSaleProductData &m);
void exercise(const LQ_MallCategoryData &m);
void exercise(const LQ_MallProductItemData &m);
void exercise(const LQ_MallProductListData &m);
void exercise(const LQ_MallProductPropertyData &m);
void exercise(const LQ_MallRecommendGroupData &m);
void exercise(const LQ_MallProductDetailData &m);
void exercise(const LQ_MallCategoryItemData &m);
void exercise(const LQ_MallCategoryListData &m);
void exercise(const LQ_MallBrandItemData &m);
void exercise(const LQ_MallBrandListData &m);
void exercise(const LQ_MallFunctionItemData &m);
void exercise(const LQ_MallFunctionListData &m);
void exercise(const LQSearchItemData &m);
void exercise(const LQSearchListData &m);
void exercise(const LQSearchKeyWordsItemData &m);
void exercise(const LQ_ConfigHotKeyListData &m);
void exercise(const LQPopDiscountItemData &m);
void exercise(const LQPopDiscountTypeItemData &m);
void exercise(const LQPopDiscountList &m);
void exercise(const LQPopDiscountDetailItemData &m);
void exercise(const LQPopDiscountDetailList &m);
void exercise(const LQ_CartShowProductData &m);
void exercise(const LanQiGiftDataItem &m);
void exercise(const LanQiGiftDataArray &m);
void exercise(const LQ_RecommendationProduct &m);
void exercise(const LQ_CartData &m);
void exercise(const LQ_CartAddData &m);
void exercise(const LQ_GiftData &m);
void exercise(const LQ_CartProductItemData &m);
void exercise(const LQ_CartDetailData &m);
void exercise(const LQ_CartSummaryData &m);
void exercise(const LQ_PaymentGatewayData &m);
void exercise(const LQ_CartConfirmData &m);
void exercise(const LQ_PaymentOrderData &m);
void exercise(const LQ_PaymentData &m);
void exercise(const LQ_PayMentOrderItemData &m);
void exercise(const LQ_PaymentStatusData &m);
void exercise(const LQ_AlipaySignData &m);
void exercise(const LQ_WapPayData &m);
void exercise(const LQ_PaymentStatusItemData &m);
void exercise(const LQ_CouponItemData &m);
void exercise(const LQ_CouponData &m);
void exercise(const LQ_CouponListData &m);
void exercise(const LQ_UseCouponData &m);
void exercise(const LQ_AddressItemData &m);
void exercise(const LQ_OrderItemProductData &m);
void exercise(const LQ_OrderItemData &m);
void exercise(const LQ_OrderDetailData &m);
void exercise(const LQ_OrderListData &m);
void exercise(const LQ_AddressListData &m);
void exercise(const LQ_LogisticsItemData &m);
void exercise(const LQ_LogisticsData &m);
void exercise(const LQ_UserData &m);
void exercise(const LQ_UserAccountInfoData &m);
void exercise(const LQ_SinaBindData &m);
void exercise(const LQ_UpdateData &m);
void exercise(const LQ_GetHelpData &m);
void exercise(const LQ_OtherSoftItemData &m);
void exercise(const LQ_OtherSoft &m);
void exercise(const LQ_CommonResultData &m);
void exercise(const LQ_BindInfoData &m);
void exercise(const LQ_UserSubBindData &m);
void exercise(const LQ_SubscribeItemData &m);
void exercise(const LQ_SubscribeListData &m);
void exercise(const LQMyLikeItemData &m);
void exercise(const LQMyLike &m);
void exercise(const LQMoneyVerification &m);
void exercise(const LQ_LotteryStatusData &m);
void exercise(const LQ_UserLotteryData &m);
void exercise(const LQ_GetLottryData &m);
void exercise(const LQ_MagicMyPrizeItemData &m);
void exercise(const LQ_MagicMyPrizeData &m);
void exercise(const LQ_MagicGetPrizeData &m);
void exercise(const LQ_IshowUnLoginData &m);

// Each overload adds with sink = sink + value, a plain read and store, because compound assignment
// to a volatile object is deprecated from C++20. The sum is unsigned, so overflow wraps and is
// well defined.
void use(const QString &text) { sink = sink + quint64(text.size()); }
// An empty optional adds nothing and a present one counts by length, so an empty string and
// nullopt both add zero.
void use(const std::optional<QString> &text) {
    if (text) use(*text);
}
// Folds only the value's type enumerator, not its content, so a string or number read through a
// QJsonValue getter adds only which kind of JSON value it holds.
void use(const QJsonValue &value) { sink = sink + quint64(value.type()); }
// Only the element count is folded. The elements are not visited, unlike those of a QList of
// models below.
void use(const QJsonArray &array) { sink = sink + quint64(array.size()); }
void use(const std::optional<QJsonArray> &array) {
    if (array) use(*array);
}
// A negative number converts to quint64 by modular wrap, so -1 becomes 2^64-1 and the sum wraps
// with it.
void use(int number) { sink = sink + quint64(number); }
// true adds 1 and false adds 0. Because this is a non-template exact match, a bool getter lands
// here rather than in the int overload or the model template.
void use(bool flag) { sink = sink + quint64(flag); }
// Reads only whether the image is null and never touches its pixels.
void use(const QImage &image) { sink = sink + quint64(image.isNull()); }
// Catch-all for any type without a plain overload above. The type must be a model with an exercise
// overload, or instantiation fails to compile. Non-template overloads win on an exact match, so a
// QString or an int never lands here, but a type such as double would, and would not compile.
template <class X>
void use(const X &model) {
    exercise(model);
}
// An absent nested model is skipped and a present one is exercised in place, with no copy taken
// here.
template <class X>
void use(const std::optional<X> &model) {
    if (model) exercise(*model);
}
// Walks the list in order and exercises every element, so a parent holding N rows runs the
// element's overload N times in each of its own calls.
template <class X>
void use(const QList<X> &models) {
    for (const X &model : models) exercise(model);
}
// For a keyed index of model lists, each key adds its length and then its list is walked. Keys
// come in QMap's ascending order, so {"b": [x, y], "a": []} adds 1 for "a", then 1 for "b", then
// exercises x and y.
template <class X>
void use(const QMap<QString, QList<X>> &index) {
    for (auto it = index.begin(); it != index.end(); ++it) {
        use(it.key());
        use(it.value());
    }
}

// A model's getters, in one call.
template <class... Values>
void useAll(const Values &...values) {
    (use(values), ...);
}

void exercise(const LQ_BaseData &m) { sink = sink + quint64(m.m_Dictionary().size()); }

// Each useAll call evaluates its getter calls as arguments before the fold starts. Their order
// among themselves is unspecified; only the use calls run left to right. A getter whose result
// depends on another getter having run first would therefore behave differently from build to
// build.
void exercise(const LQPromo_sale_textItenData &m) {
    useAll(m.type(), m.name(), m.endTime(), m.image());
}

// Calls twenty-two getters in one fold. A getter added to the model but not listed here is never
// run by this target.
void exercise(const LQ_HomeDealItemData &m) {
    useAll(m.end_time(), m.hash_id(), m.category(), m.product_id(), m.category_id(), m.brand_id(),
           m.function_ids(), m.status(), m.product_name(), m.image(), m.discounted_price(),
           m.platform(), m.is_slide(), m.original_price(), m.discount(), m.popular(), m.rating(),
           m.buyer_number(), m.tag(), m.appIcon(), m.numberid(), m.server_current_time());
}

// This is also the base overload that LQ_HomeBannerAdItemData reaches through its cast below.
void exercise(const LQ_HomeAdItemData &m) { useAll(m.type(), m.content(), m.link()); }

// The cast is what selects the base overload. Written as exercise(m), the call would resolve to
// this same function and recurse without end.
void exercise(const LQ_HomeBannerAdItemData &m) {
    exercise(static_cast<const LQ_HomeAdItemData &>(m));  // the getters it inherits
    use(m.img());
}

void exercise(const LQ_HomeDealFocusData &m) {
    useAll(m.type(), m.category(), m.link(), m.content(), m.img());
}

void exercise(const LQ_HomeAdData &m) {
    useAll(m.top(), m.banner(), m.bottom(), m.focus_image(), m.deal_event_metro());
}

void exercise(const LQ_HomePageData &m) {
    useAll(m.server_current_time(), m.rows(), m.ads(), m.rowCount(), m.rowsPerPage(),
           m.front_cover(), m.pageIndex(), m.pageNumber(), m.pageCount(), m.cart_total_quantity());
}

void exercise(const LQ_HomecCategoriesItemData &m) { useAll(m.categoryName(), m.categoryId()); }

// getDealsFilterData() is called alongside the three plain lists, so any work it does over the
// value is driven by the same input.
void exercise(const LQ_HomecCategoriesData &m) {
    useAll(m.getDealsFilterData(), m.categories(), m.brands(), m.functions());
}

void exercise(const LQ_ProductPropertyData &m) { useAll(m.name(), m.property_id(), m.value()); }

void exercise(const LQ_ProductSizeData &m) { useAll(m.name(), m.sku(), m.has_stock()); }

void exercise(const LQ_DealProductData &m) {
    useAll(m.small_image(), m.refund_policy(), m.prev_hash_id(), m.next_hash_id(),
           m.deal_list_count(), m.hash_id(), m.product_id(), m.start_time(), m.end_time(),
           m.second_kill_time(), m.server_current_time(), m.category(), m.status(),
           m.product_name(), m.name(), m.image(), m.discounted_price(), m.discount(),
           m.original_price(), m.rating(), m.buyer_number(), m.note(), m.detail_url(),
           m.pictures_url(), m.comment(), m.product_url(), m.app_url(), m.deal_product_properties(),
           m.similarProductsRecommended(), m.size(), m.is_fav(), m.praise_rate(),
           m.promo_sale_text(), m.function_hot_products(), m.product_reports_number());
}

void exercise(const LQ_ReportItemData &m) {
    useAll(m.report_id(), m.is_valuable(), m.write_timestamp(), m.write_time_tonow(), m.title(),
           m.content_abstract_300(), m.username(), m.rating(), m.user_age(), m.user_skin(),
           m.user_hair());
}

// Without the cast the call would pick this overload again and never return. With it, the
// inherited getters run first and only content() is added here.
void exercise(const LQ_ReportDetailData &m) {
    exercise(static_cast<const LQ_ReportItemData &>(m));  // the getters it inherits
    use(m.content());
}

void exercise(const LQ_ReportDataRating &m) {
    useAll(m.rating_all(), m.rating_five_cnt(), m.rating_four_cnt(), m.rating_three_cnt(),
           m.rating_two_cnt(), m.rating_one_cnt(), m.rating_ratio(), m.rating_percent());
}

void exercise(const LQ_ReportData_init_data_splitrating &m) {
    useAll(m.splitrating_id(), m.name(), m.score());
}

void exercise(const LQ_ReportData_init_data &m) {
    useAll(m.splitrating(), m.product_report_rating(), m.reporter_count(), m.comments_count(),
           m.rate_high());
}

// init_data() descends into LQ_ReportData_init_data's overload when it returns that model, and
// from there into the split ratings, so one report value can run three levels of overloads.
void exercise(const LQ_ReportData &m) {
    useAll(m.rows(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageNumber(), m.pageCount(),
           m.ratingcnt(), m.code(), m.init_data());
}

void exercise(const LQ_HistoryItemData &m) {
    useAll(m.hash_id(), m.category(), m.status(), m.product_name(), m.image(), m.discounted_price(),
           m.original_price(), m.discount(), m.rating(), m.buyer_number(), m.product_id());
}

void exercise(const LQ_HistoryProductData &m) {
    useAll(m.rows(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageCount(), m.pageNumber());
}

void exercise(const LQ_PromotionBaseData &m) {
    useAll(m.label(), m.title(), m.content_top(), m.start_time(), m.end_time(), m.image(),
           m.deals());
}

// deals() runs once in the base overload and again here through the derived type. If the derived
// class declares its own deals(), both versions are reached; if not, the base one simply runs
// twice.
void exercise(const LQ_DealPromotionData &m) {
    exercise(static_cast<const LQ_PromotionBaseData &>(m));  // the getters it inherits
    use(m.deals());
}

// Same pattern as LQ_DealPromotionData: the base getters through the cast, then deals() resolved
// through LQ_MallPromotionData.
void exercise(const LQ_MallPromotionData &m) {
    exercise(static_cast<const LQ_PromotionBaseData &>(m));  // the getters it inherits
    use(m.deals());
}

void exercise(const LQ_LuxuryData &m) {
    useAll(m.hash_id(), m.category(), m.product_id(), m.category_id(), m.brand_id(),
           m.function_ids(), m.status(), m.product_name(), m.image(), m.discounted_price(),
           m.original_price(), m.discount(), m.popular(), m.rating(), m.buyer_number(), m.tag());
}

void exercise(const LQ_LuxuryPageData &m) {
    useAll(m.rows(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageNumber(), m.pageCount());
}

// front_cover() and cart_total_quantity() are also read by LQ_HomePageData. Both models are built
// from the same value in exerciseValue, so each reads whatever that value carries.
void exercise(const LQ_FrontCoverData &m) { useAll(m.front_cover(), m.cart_total_quantity()); }

void exercise(const LQ_MallNewData &m) {
    useAll(m.name(), m.metro(), m.link(), m.category(), m.product_id(), m.type(), m.brand_id(),
           m.category_id(), m.function_id(), m.search(), m.activity(), m.img(), m.storedomain(),
           m.sort(), m.label(), m.showStyle(), m.url());
}

// mall_top_category() is read twice: once in the fold and once more below to supply labels. The
// loop needs each element to have label(), which ties that getter's return type to a model with
// that member.
void exercise(const LQ_MallHomeData &m) {
    useAll(m.mall_focus_image(), m.mall_brand_shop(), m.mall_top_category(), m.mall_brand_logo(),
           m.mall_hot_products(), m.mall_event_metro(), m.mall_part_sort(),
           m.mall_brand_recommend(), m.mall_bottom_recommend(), m.mall_category());
    // Looks up the guide recommendation for each top category's own label, so labels of any
    // content taken from the input reach the lookup.
    for (const auto &c : m.mall_top_category()) use(m.catagortyGuideRecommend(c.label()));
    // One more lookup with an empty label, so the lookup runs at least once even when the value
    // yields no top categories.
    use(m.catagortyGuideRecommend(QString()));
}

void exercise(const LQ_FlagshipStoreInfoeData &m) {
    useAll(m.brandId(), m.chineseName(), m.seoDescription(), m.seoKeywords(), m.storeDomain(),
           m.storeTitle());
}

void exercise(const LQ_MallFlagshipstoreData &m) {
    useAll(m.headImageUrl(), m.flagshipStoreInfor(), m.storeProductList());
}

void exercise(const LQ_MallFocusData &m) {
    useAll(m.type(), m.link(), m.content(), m.position(), m.img());
}

void exercise(const LQ_MallSaleProductData &m) {
    useAll(m.discount(), m.img(), m.product_id(), m.product_name(), m.sale_price(),
           m.market_price());
}

void exercise(const LQ_MallCategoryData &m) {
    useAll(m.name(), m.img(), m.categoryType(), m.categoryTypeValue());
}

void exercise(const LQ_MallProductItemData &m) {
    useAll(m.buyer_number(), m.status(), m.is_sellable(), m.discount(), m.product_id(),
           m.product_name(), m.img(), m.sale_price(), m.market_price(), m.rating(), m.tag());
}

void exercise(const LQ_MallProductListData &m) {
    useAll(m.rows(), m.rowCount(), m.filter(), m.rowsPerPage(), m.pageIndex(), m.pageCount(),
           m.pageNumber(), m.recommentProducts());
}

void exercise(const LQ_MallProductPropertyData &m) { useAll(m.name(), m.value()); }

void exercise(const LQ_MallRecommendGroupData &m) {
    useAll(m.product_id(), m.hash_id(), m.product_name(), m.sale_price(), m.market_price(),
           m.image(), m.discount(), m.cross_percent());
}

void exercise(const LQ_MallProductDetailData &m) {
    useAll(m.refund_policy(), m.small_image(), m.is_sellable(), m.product_id(), m.product_name(),
           m.name(), m.img(), m.sale_price(), m.market_price(), m.discount(), m.rating(),
           m.buyer_number(), m.product_note(), m.detail_url(), m.pictures_url(), m.product_url(),
           m.app_url(), m.status(), m.sizes(), m.properties(), m.groups(), m.is_fav(),
           m.praise_rate(), m.promo_sale_text(), m.function_hot_products(),
           m.product_reports_number());
}

// If sub_categories() returns this same model type, the list overload brings the call back here,
// and the recursion goes as deep as the JSON nests.
void exercise(const LQ_MallCategoryItemData &m) {
    useAll(m.category_id(), m.function_id(), m.category_name(), m.count(), m.sub_categories(),
           m.categoryFirst_id(), m.categoryFirst_name(), m.countFirst());
}

void exercise(const LQ_MallCategoryListData &m) {
    useAll(m.data(), m.error(), m.message(), m.result(), m.categoryList());
}

void exercise(const LQ_MallBrandItemData &m) { useAll(m.brand_id(), m.brand_name()); }

// If brandListDict() returns a QMap of model lists, the keyed overload of use adds each key and
// exercises each brand item.
void exercise(const LQ_MallBrandListData &m) { use(m.brandListDict()); }

void exercise(const LQ_MallFunctionItemData &m) { useAll(m.function_id(), m.function_name()); }

// Handled like the brand index above: one getter, walked through whichever use overload its return
// type selects.
void exercise(const LQ_MallFunctionListData &m) { use(m.functionListDict()); }

void exercise(const LQSearchItemData &m) {
    useAll(m.discount(), m.buyer_number(), m.hash_id(), m.product_id(), m.product_name(), m.image(),
           m.discounted_price(), m.original_price(), m.rating(), m.tag(), m.status(), m.category());
}

void exercise(const LQSearchListData &m) {
    useAll(m.rows(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageCount(), m.pageNumber(),
           m.recommentProducts());
}

void exercise(const LQSearchKeyWordsItemData &m) { useAll(m.title(), m.data()); }

void exercise(const LQ_ConfigHotKeyListData &m) {
    useAll(m.hotBrands(), m.hotCategories(), m.hotFunctions());
}

void exercise(const LQPopDiscountItemData &m) {
    useAll(m.end_time(), m.plan_sell_time(), m.typeID(), m.start_time(), m.partner_id(), m.name(),
           m.big_image(), m.brand_image(), m.min_discount(), m.max_discount(), m.is_new(),
           m.is_end());
}

void exercise(const LQPopDiscountTypeItemData &m) { useAll(m.typeID(), m.typeName()); }

void exercise(const LQPopDiscountList &m) {
    useAll(m.rows(), m.types(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageCount(),
           m.pageNumber());
}

void exercise(const LQPopDiscountDetailItemData &m) {
    useAll(m.original_price(), m.discounted_price(), m.hash_id(), m.status(), m.name(), m.image(),
           m.category(), m.discount(), m.tag());
}

void exercise(const LQPopDiscountDetailList &m) {
    useAll(m.rows(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageCount(), m.pageNumber());
}

void exercise(const LQ_CartShowProductData &m) {
    useAll(m.order_id(), m.sku_no(), m.deal_hash_id(), m.product_id(), m.item_price(), m.quantity(),
           m.item_short_name(), m.item_category(), m.attribute(), m.item_delivery_fee(),
           m.shipping_system_id(), m.shipping_system_type(), m.special_deal_group_name(),
           m.user_purchase_limit(), m.site(), m.is_free_shipping(), m.redeem_lowest_total_price(),
           m.item_key(), m.image(), m.item_total_amount(), m.tmpQuantity());
}

void exercise(const LanQiGiftDataItem &m) {
    useAll(m.short_name(), m.discounted_price(), m.hash_id(), m.img(), m.original_price(),
           m.sku_no(), m.sold_out());
}

// LanQiGiftDataItem is also built directly from the same value in exerciseValue. If deals()
// returns items, the item overload runs once more per element here.
void exercise(const LanQiGiftDataArray &m) { useAll(m.deals(), m.title()); }

void exercise(const LQ_RecommendationProduct &m) {
    useAll(m.hashID(), m.productName(), m.discountedPrice(), m.originPrice(), m.discount(),
           m.productID(), m.type(), m.image());
}

void exercise(const LQ_CartData &m) {
    useAll(m.carts(), m.cart_tips(), m.total_items_amount(), m.total_quantity(),
           m.activity_content(), m.gift_items(), m.recommendation_products());
}

void exercise(const LQ_CartAddData &m) { useAll(m.result(), m.cart_total_quantity()); }

void exercise(const LQ_GiftData &m) { useAll(m.type(), m.content(), m.link(), m.img()); }

void exercise(const LQ_CartProductItemData &m) {
    useAll(m.item_total_amount(), m.product_url(), m.item_key(), m.img(), m.order_id(), m.sku_no(),
           m.deal_hash_id(), m.product_id(), m.item_price(), m.quantity(), m.item_short_name(),
           m.item_category(), m.attribute(), m.user_purchase_limit(), m.is_free_shipping(),
           m.redeem_lowest_total_price(), m.item_delivery_fee());
}

void exercise(const LQ_CartDetailData &m) {
    useAll(m.items_quantity(), m.items_amount(), m.redeem_quantity(), m.cart_key(),
           m.promo_cardno(), m.promo_card_effect_params(), m.promo_card_effect_method(),
           m.express_selector(), m.logistic_preference(), m.delivery_fee(),
           m.delivery_fee_reduction(), m.show_cod(), m.item_details(), m.shipping_system_name(),
           m.shipping_system_type(), m.group(), m.order_discount_price());
}

// Runs the summary's plain getters first; the per-cart lookups below depend on the model's
// dictionary, not on these results.
void exercise(const LQ_CartSummaryData &m) {
    useAll(m.total_amount(), m.total_quantity(), m.total_items_amount(), m.total_delivery_fee(),
           m.delivery_fee_reduction(), m.balance(), m.total_promo_card_effect_params(),
           m.payment_total_amount(), m.order_discount_price(), m.show_cod(),
           m.already_verify_mobile());
    // Looks up an order total for every key of the model's own dictionary, whether or not that key
    // names a cart, so keys of any shape from the input reach the lookup.
    for (const QString &key : m.m_Dictionary().keys()) use(m.orderTotalAmountByCartKey(key));
    // The empty key makes the lookup run even when the dictionary has no keys at all.
    use(m.orderTotalAmountByCartKey(QString()));
}

void exercise(const LQ_PaymentGatewayData &m) {
    useAll(m.paymentGatewayID(), m.paymentGatewayName(), m.paymentGatewayDescription());
}

// Reads the carts, summary, address and gateway list first, and then probes the gateway lookups by
// id.
void exercise(const LQ_CartConfirmData &m) {
    useAll(m.carts(), m.summary(), m.address(), m.payment_gateway_list());
    // Each of the three listed gateway ids is tried with all three lookups, whether or not the
    // value contains that gateway, so both the found and the not-found paths can be driven by the
    // input.
    for (const char *id : {"COD", "AlipayMobileApp", "AlipayMobileWap"}) {
        use(m.getLQ_PaymentGatewayDataWithID(QJsonValue(QLatin1StringView(id))));
        use(m.getLQ_PaymentGatewayNameWithID(QJsonValue(QLatin1StringView(id))));
        use(m.getLQ_PaymentGatewayDescriptionWithID(QJsonValue(QLatin1StringView(id))));
    }
    // Only the data lookup is tried with a null id; the name and description lookups never see
    // one.
    use(m.getLQ_PaymentGatewayDataWithID(QJsonValue()));
}

void exercise(const LQ_PaymentOrderData &m) {
    useAll(m.order_id(), m.total_price(), m.payment_method(), m.price_discount_amount(),
           m.target_shipping_time(), m.promo_card_discount_price());
}

void exercise(const LQ_PaymentData &m) {
    useAll(m.is_balance_payment(), m.order_id(), m.balance(), m.total_price(), m.orders(),
           m.address());
}

void exercise(const LQ_PayMentOrderItemData &m) {
    useAll(m.order_id(), m.balance_paid_amount(), m.payment_amount(), m.total_price(),
           m.shipping_system_name(), m.reason(), m.isSuccess());
}

void exercise(const LQ_PaymentStatusData &m) {
    useAll(m.status_html(), m.status(), m.total_amount(), m.real_payment_balance_amount(),
           m.real_payment_gateway_amount(), m.success_orders(), m.failed_orders());
}

void exercise(const LQ_AlipaySignData &m) {
    useAll(m.partner(), m.seller(), m.subject(), m.body(), m.out_trade_no(), m.total_fee(),
           m.notify_url(), m.sign());
}

void exercise(const LQ_WapPayData &m) { use(m.url()); }

void exercise(const LQ_PaymentStatusItemData &m) {
    useAll(m.order_id(), m.uid(), m.cart_key(), m.delivery_fee(), m.payment_method(),
           m.total_price(), m.balance_paid_amount(), m.address_id(), m.payment_amount(),
           m.shipping_system_id(), m.status(), m.batch_trade_number(), m.referer_site(),
           m.order_sku_products_not_enough(), m.order_sku_products_not_enough_items(),
           m.shipping_system_name());
}

// Combines the data, error, message and result envelope with the coupon's own fields in one fold,
// fifteen getters in all.
void exercise(const LQ_CouponItemData &m) {
    useAll(m.data(), m.error(), m.message(), m.result(), m.cardno(), m.desc(), m.status(),
           m.amount(), m.minimal_order_amount(), m.expire_time(), m.issue_time(),
           m.userd_order_id(), m.userd_time(), m.enable_time(), m.scope_id());
}

void exercise(const LQ_CouponData &m) {
    useAll(m.rows(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageNumber(), m.pageCount());
}

void exercise(const LQ_CouponListData &m) {
    useAll(m.data(), m.error(), m.message(), m.result(), m.couponList());
}

void exercise(const LQ_UseCouponData &m) {
    useAll(m.status(), m.effect_method(), m.effect_params(), m.total_amount(), m.cart_key(),
           m.cart_key_amount(), m.need_amount());
}

void exercise(const LQ_AddressItemData &m) {
    useAll(m.address_id(), m.uid(), m.receiver_name(), m.address(), m.mobile(), m.phone());
}

void exercise(const LQ_OrderItemProductData &m) {
    useAll(m.order_id(), m.dealImageUrl(), m.deal_hash_id(), m.deal_price(), m.quantity(),
           m.attribute_selections(), m.sub_status(), m.ext(), m.skip_comment(), m.product_id(),
           m.sku_no(), m.deal_short_name(), m.is_b2c_item());
}

// item_details() is read here and read again by LQ_OrderDetailData after its cast.
void exercise(const LQ_OrderItemData &m) {
    useAll(m.order_id(), m.status(), m.address_id(), m.logistic_preference(), m.delivery_fee(),
           m.promo_card_discount_price(), m.promo_cards(), m.creation_time(), m.total_price(),
           m.payment_amount(), m.balance_paid_amount(), m.order_discount_price(),
           m.payment_method(), m.price_discount_amount(), m.payment_status(), m.shipping(),
           m.item_details());
}

// item_details() runs once in the base overload and again here through LQ_OrderDetailData, which
// reaches a declaration of it in the derived class if there is one.
void exercise(const LQ_OrderDetailData &m) {
    exercise(static_cast<const LQ_OrderItemData &>(m));  // the getters it inherits
    useAll(m.item_details(), m.addressData(), m.payment_time());
}

void exercise(const LQ_OrderListData &m) {
    useAll(m.rows(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageNumber(), m.pageCount(),
           m.attribute_selections());
}

void exercise(const LQ_AddressListData &m) {
    useAll(m.data(), m.error(), m.message(), m.result(), m.addressList());
}

void exercise(const LQ_LogisticsItemData &m) { useAll(m.event(), m.datetime(), m.name()); }

void exercise(const LQ_LogisticsData &m) {
    useAll(m.data(), m.error(), m.message(), m.result(), m.logisticsInfos(), m.web(),
           m.logistic_track_no(), m.phone(), m.name());
}

// The data, error, message and result quartet also appears on several other models here, but each
// of those overloads calls it itself. Only LQ_UserLotteryData reuses this overload, through its
// cast.
void exercise(const LQ_UserData &m) { useAll(m.data(), m.error(), m.message(), m.result()); }

void exercise(const LQ_UserAccountInfoData &m) {
    // mohe_is_show() is also the only getter LQ_IshowUnLoginData's overload reads. Both models are
    // built from every value, so the input reaches both.
    useAll(m.data(), m.error(), m.message(), m.result(), m.uid(), m.mohe_is_show(),
           m.privilegeGroupName(), m.balance(), m.avatar(), m.nickname(), m.next_group_level_name(),
           m.upgrade_info(), m.expire_time(), m.expire_days(), m.tips(), m.order_amount(),
           m.target_amount(), m.rules());
}

void exercise(const LQ_SinaBindData &m) {
    useAll(m.data(), m.error(), m.message(), m.result(), m.status());
}

void exercise(const LQ_UpdateData &m) {
    useAll(m.has_update(), m.force_update(), m.url(), m.text());
}

void exercise(const LQ_GetHelpData &m) {
    useAll(m.data(), m.error(), m.message(), m.result(), m.title(), m.content());
}

void exercise(const LQ_OtherSoftItemData &m) {
    useAll(m.app_description(), m.app_link(), m.app_name(), m.app_id(), m.image());
}

void exercise(const LQ_OtherSoft &m) {
    useAll(m.rows(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageNumber(), m.pageCount());
}

void exercise(const LQ_CommonResultData &m) { useAll(m.retResult(), m.retMessage()); }

// Calls the same four getters as LQ_UserSubBindData below. Neither overload calls the other, so a
// change to one type's getters needs its own line updated.
void exercise(const LQ_BindInfoData &m) {
    useAll(m.uid(), m.phone_number(), m.bind_time(), m.send_hour());
}

void exercise(const LQ_UserSubBindData &m) {
    useAll(m.uid(), m.phone_number(), m.bind_time(), m.send_hour());
}

void exercise(const LQ_SubscribeItemData &m) {
    useAll(m.uid(), m.hash_id(), m.product_id(), m.type(), m.phone_number(), m.last_send_time(),
           m.subscribe_time(), m.name(), m.img());
}

void exercise(const LQ_SubscribeListData &m) {
    useAll(m.rows(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageNumber(), m.pageCount(),
           m.allow_subscribe_number(), m.privilege_group_name());
}

void exercise(const LQMyLikeItemData &m) {
    useAll(m.subscribe_type(), m.sale_type(), m.hash_id(), m.product_id(), m.name(), m.img(),
           m.tag());
}

void exercise(const LQMyLike &m) {
    useAll(m.rows(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageCount(), m.pageNumber());
}

// Reads paging counters next to a single product's fields on one model. No rows() list is called
// here.
void exercise(const LQMoneyVerification &m) {
    useAll(m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.hash_id(), m.product_id(),
           m.product_name(), m.discounted_price(), m.image(), m.original_price(), m.rating());
}

void exercise(const LQ_LotteryStatusData &m) {
    useAll(m.allow_join(), m.result(), m.message(), m.mobile(), m.address());
}

// Runs the LQ_UserData getters first through the cast, which keeps the call from resolving back to
// this overload. It then adds allow_join() and mobile(), which LQ_LotteryStatusData also reads on
// its own.
void exercise(const LQ_UserLotteryData &m) {
    exercise(static_cast<const LQ_UserData &>(m));  // the getters it inherits
    useAll(m.allow_join(), m.mobile());
}

void exercise(const LQ_GetLottryData &m) {
    useAll(m.expire_time(), m.product_id(), m.hash_link(), m.balance(), m.msg(), m.prize_name(),
           m.off_amount(), m.status(), m.type(), m.user_number(), m.category(), m.discount(),
           m.sale_price(), m.mall_price(), m.market_price(), m.image());
}

void exercise(const LQ_MagicMyPrizeItemData &m) {
    useAll(m.product_id(), m.image(), m.prize_name(), m.wheel_time(), m.hash_link(), m.text(),
           m.status(), m.type(), m.card_no(), m.expire_time(), m.scope_id(), m.moment(),
           m.balance(), m.discount(), m.sale_price(), m.mall_price(), m.market_price(),
           m.category());
}

void exercise(const LQ_MagicMyPrizeData &m) {
    useAll(m.rows(), m.rowCount(), m.rowsPerPage(), m.pageIndex(), m.pageNumber(), m.pageCount());
}

void exercise(const LQ_MagicGetPrizeData &m) { useAll(m.status(), m.msg(), m.order_id()); }

void exercise(const LQ_IshowUnLoginData &m) { use(m.mohe_is_show()); }

}  // namespace

// Constructs each of the 106 models from the same value as a temporary. Each is built fresh for
// its call and destroyed when its statement ends. The value may be an object, array, scalar, null
// or undefined, and it reaches every constructor as it is. A new model needs a declaration above,
// an exercise overload and a line here; without the line, it is reached only when some parent's
// getter returns it.
void exerciseValue(const QJsonValue &value) {
    exercise(LQPromo_sale_textItenData(value));
    exercise(LQ_HomeDealItemData(value));
    exercise(LQ_HomeAdItemData(value));
    exercise(LQ_HomeBannerAdItemData(value));
    exercise(LQ_HomeDealFocusData(value));
    exercise(LQ_HomeAdData(value));
    exercise(LQ_HomePageData(value));
    exercise(LQ_HomecCategoriesItemData(value));
    exercise(LQ_HomecCategoriesData(value));
    exercise(LQ_ProductPropertyData(value));
    exercise(LQ_ProductSizeData(value));
    exercise(LQ_DealProductData(value));
    exercise(LQ_ReportItemData(value));
    exercise(LQ_ReportDetailData(value));
    exercise(LQ_ReportDataRating(value));
    exercise(LQ_ReportData_init_data_splitrating(value));
    exercise(LQ_ReportData_init_data(value));
    exercise(LQ_ReportData(value));
    exercise(LQ_HistoryItemData(value));
    exercise(LQ_HistoryProductData(value));
    exercise(LQ_PromotionBaseData(value));
    exercise(LQ_DealPromotionData(value));
    exercise(LQ_MallPromotionData(value));
    exercise(LQ_LuxuryData(value));
    exercise(LQ_LuxuryPageData(value));
    exercise(LQ_FrontCoverData(value));
    exercise(LQ_MallNewData(value));
    exercise(LQ_MallHomeData(value));
    exercise(LQ_FlagshipStoreInfoeData(value));
    exercise(LQ_MallFlagshipstoreData(value));
    exercise(LQ_MallFocusData(value));
    exercise(LQ_MallSaleProductData(value));
    exercise(LQ_MallCategoryData(value));
    exercise(LQ_MallProductItemData(value));
    exercise(LQ_MallProductListData(value));
    exercise(LQ_MallProductPropertyData(value));
    exercise(LQ_MallRecommendGroupData(value));
    exercise(LQ_MallProductDetailData(value));
    exercise(LQ_MallCategoryItemData(value));
    exercise(LQ_MallCategoryListData(value));
    exercise(LQ_MallBrandItemData(value));
    exercise(LQ_MallBrandListData(value));
    exercise(LQ_MallFunctionItemData(value));
    exercise(LQ_MallFunctionListData(value));
    exercise(LQSearchItemData(value));
    exercise(LQSearchListData(value));
    exercise(LQSearchKeyWordsItemData(value));
    exercise(LQ_ConfigHotKeyListData(value));
    exercise(LQPopDiscountItemData(value));
    exercise(LQPopDiscountTypeItemData(value));
    exercise(LQPopDiscountList(value));
    exercise(LQPopDiscountDetailItemData(value));
    exercise(LQPopDiscountDetailList(value));
    exercise(LQ_CartShowProductData(value));
    exercise(LanQiGiftDataItem(value));
    exercise(LanQiGiftDataArray(value));
    exercise(LQ_RecommendationProduct(value));
    exercise(LQ_CartData(value));
    exercise(LQ_CartAddData(value));
    exercise(LQ_GiftData(value));
    exercise(LQ_CartProductItemData(value));
    exercise(LQ_CartDetailData(value));
    exercise(LQ_CartSummaryData(value));
    exercise(LQ_PaymentGatewayData(value));
    exercise(LQ_CartConfirmData(value));
    exercise(LQ_PaymentOrderData(value));
    exercise(LQ_PaymentData(value));
    exercise(LQ_PayMentOrderItemData(value));
    exercise(LQ_PaymentStatusData(value));
    exercise(LQ_AlipaySignData(value));
    exercise(LQ_WapPayData(value));
    exercise(LQ_PaymentStatusItemData(value));
    exercise(LQ_CouponItemData(value));
    exercise(LQ_CouponData(value));
    exercise(LQ_CouponListData(value));
    exercise(LQ_UseCouponData(value));
    exercise(LQ_AddressItemData(value));
    exercise(LQ_OrderItemProductData(value));
    exercise(LQ_OrderItemData(value));
    exercise(LQ_OrderDetailData(value));
    exercise(LQ_OrderListData(value));
    exercise(LQ_AddressListData(value));
    exercise(LQ_LogisticsItemData(value));
    exercise(LQ_LogisticsData(value));
    exercise(LQ_UserData(value));
    exercise(LQ_UserAccountInfoData(value));
    exercise(LQ_SinaBindData(value));
    exercise(LQ_UpdateData(value));
    exercise(LQ_GetHelpData(value));
    exercise(LQ_OtherSoftItemData(value));
    exercise(LQ_OtherSoft(value));
    exercise(LQ_CommonResultData(value));
    exercise(LQ_BindInfoData(value));
    exercise(LQ_UserSubBindData(value));
    exercise(LQ_SubscribeItemData(value));
    exercise(LQ_SubscribeListData(value));
    exercise(LQMyLikeItemData(value));
    exercise(LQMyLike(value));
    exercise(LQMoneyVerification(value));
    exercise(LQ_LotteryStatusData(value));
    exercise(LQ_UserLotteryData(value));
    exercise(LQ_GetLottryData(value));
    exercise(LQ_MagicMyPrizeItemData(value));
    exercise(LQ_MagicMyPrizeData(value));
    exercise(LQ_MagicGetPrizeData(value));
    exercise(LQ_IshowUnLoginData(value));
}

void exerciseJson(const QByteArray &bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Bytes that are not valid JSON end the run here, before any model is built.
    if (error.error != QJsonParseError::NoError) return;
    // A document that is not an object goes in as its array, so the root is always one of the two
    // container kinds.
    const QJsonValue root =
        document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    exerciseValue(root);
    // For an array root, toObject() gives an empty object, so payload is undefined and the next
    // call builds every model from an undefined value. For {"data":[{"a":1},2]}, exerciseValue
    // runs four times: on the root, on the array, on {"a":1} and on 2. The loop over
    // root.toArray() then finds nothing.
    const QJsonValue payload = root.toObject().value(QLatin1StringView("data"));
    exerciseValue(payload);
    // Some answers hand their rows over raw; the screens wrap each element.
    for (const QJsonValue &element : payload.toArray()) exerciseValue(element);
    // An array root gets its elements exercised here instead. For [1,2] the calls are the root,
    // the undefined payload, 1 and 2. Only one level is unwrapped, so for [[x]], x is reached only
    // inside the value [x].
    for (const QJsonValue &element : root.toArray()) exerciseValue(element);
}

}  // namespace ModelExercise
