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

void use(const QString &text) { sink = sink + quint64(text.size()); }
void use(const std::optional<QString> &text) {
    if (text) use(*text);
}
void use(const QJsonValue &value) { sink = sink + quint64(value.type()); }
void use(const QJsonArray &array) { sink = sink + quint64(array.size()); }
void use(const std::optional<QJsonArray> &array) {
    if (array) use(*array);
}
void use(int number) { sink = sink + quint64(number); }
void use(bool flag) { sink = sink + quint64(flag); }
void use(const QImage &image) { sink = sink + quint64(image.isNull()); }
template <class X>
void use(const X &model) {
    exercise(model);
}
template <class X>
void use(const std::optional<X> &model) {
    if (model) exercise(*model);
}
template <class X>
void use(const QList<X> &models) {
    for (const X &model : models) exercise(model);
}
template <class X>
void use(const QMap<QString, QList<X>> &index) {
    for (auto it = index.begin(); it != index.end(); ++it) {
        use(it.key());
        use(it.value());
    }
}

void exercise(const LQ_BaseData &m) { sink = sink + quint64(m.m_Dictionary().size()); }

void exercise(const LQPromo_sale_textItenData &m) {
    use(m.type());
    use(m.name());
    use(m.endTime());
    use(m.image());
}

void exercise(const LQ_HomeDealItemData &m) {
    use(m.end_time());
    use(m.hash_id());
    use(m.category());
    use(m.product_id());
    use(m.category_id());
    use(m.brand_id());
    use(m.function_ids());
    use(m.status());
    use(m.product_name());
    use(m.image());
    use(m.discounted_price());
    use(m.platform());
    use(m.is_slide());
    use(m.original_price());
    use(m.discount());
    use(m.popular());
    use(m.rating());
    use(m.buyer_number());
    use(m.tag());
    use(m.appIcon());
    use(m.numberid());
    use(m.server_current_time());
}

void exercise(const LQ_HomeAdItemData &m) {
    use(m.type());
    use(m.content());
    use(m.link());
}

void exercise(const LQ_HomeBannerAdItemData &m) {
    exercise(static_cast<const LQ_HomeAdItemData &>(m));  // the getters it inherits
    use(m.img());
}

void exercise(const LQ_HomeDealFocusData &m) {
    use(m.type());
    use(m.category());
    use(m.link());
    use(m.content());
    use(m.img());
}

void exercise(const LQ_HomeAdData &m) {
    use(m.top());
    use(m.banner());
    use(m.bottom());
    use(m.focus_image());
    use(m.deal_event_metro());
}

void exercise(const LQ_HomePageData &m) {
    use(m.server_current_time());
    use(m.rows());
    use(m.ads());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.front_cover());
    use(m.pageIndex());
    use(m.pageNumber());
    use(m.pageCount());
    use(m.cart_total_quantity());
}

void exercise(const LQ_HomecCategoriesItemData &m) {
    use(m.categoryName());
    use(m.categoryId());
}

void exercise(const LQ_HomecCategoriesData &m) {
    use(m.getDealsFilterData());
    use(m.categories());
    use(m.brands());
    use(m.functions());
}

void exercise(const LQ_ProductPropertyData &m) {
    use(m.name());
    use(m.property_id());
    use(m.value());
}

void exercise(const LQ_ProductSizeData &m) {
    use(m.name());
    use(m.sku());
    use(m.has_stock());
}

void exercise(const LQ_DealProductData &m) {
    use(m.small_image());
    use(m.refund_policy());
    use(m.prev_hash_id());
    use(m.next_hash_id());
    use(m.deal_list_count());
    use(m.hash_id());
    use(m.product_id());
    use(m.start_time());
    use(m.end_time());
    use(m.second_kill_time());
    use(m.server_current_time());
    use(m.category());
    use(m.status());
    use(m.product_name());
    use(m.name());
    use(m.image());
    use(m.discounted_price());
    use(m.discount());
    use(m.original_price());
    use(m.rating());
    use(m.buyer_number());
    use(m.note());
    use(m.detail_url());
    use(m.pictures_url());
    use(m.comment());
    use(m.product_url());
    use(m.app_url());
    use(m.deal_product_properties());
    use(m.similarProductsRecommended());
    use(m.size());
    use(m.is_fav());
    use(m.praise_rate());
    use(m.promo_sale_text());
    use(m.function_hot_products());
    use(m.product_reports_number());
}

void exercise(const LQ_ReportItemData &m) {
    use(m.report_id());
    use(m.is_valuable());
    use(m.write_timestamp());
    use(m.write_time_tonow());
    use(m.title());
    use(m.content_abstract_300());
    use(m.username());
    use(m.rating());
    use(m.user_age());
    use(m.user_skin());
    use(m.user_hair());
}

void exercise(const LQ_ReportDetailData &m) {
    exercise(static_cast<const LQ_ReportItemData &>(m));  // the getters it inherits
    use(m.content());
}

void exercise(const LQ_ReportDataRating &m) {
    use(m.rating_all());
    use(m.rating_five_cnt());
    use(m.rating_four_cnt());
    use(m.rating_three_cnt());
    use(m.rating_two_cnt());
    use(m.rating_one_cnt());
    use(m.rating_ratio());
    use(m.rating_percent());
}

void exercise(const LQ_ReportData_init_data_splitrating &m) {
    use(m.splitrating_id());
    use(m.name());
    use(m.score());
}

void exercise(const LQ_ReportData_init_data &m) {
    use(m.splitrating());
    use(m.product_report_rating());
    use(m.reporter_count());
    use(m.comments_count());
    use(m.rate_high());
}

void exercise(const LQ_ReportData &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageNumber());
    use(m.pageCount());
    use(m.ratingcnt());
    use(m.code());
    use(m.init_data());
}

void exercise(const LQ_HistoryItemData &m) {
    use(m.hash_id());
    use(m.category());
    use(m.status());
    use(m.product_name());
    use(m.image());
    use(m.discounted_price());
    use(m.original_price());
    use(m.discount());
    use(m.rating());
    use(m.buyer_number());
    use(m.product_id());
}

void exercise(const LQ_HistoryProductData &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageCount());
    use(m.pageNumber());
}

void exercise(const LQ_PromotionBaseData &m) {
    use(m.label());
    use(m.title());
    use(m.content_top());
    use(m.start_time());
    use(m.end_time());
    use(m.image());
    use(m.deals());
}

void exercise(const LQ_DealPromotionData &m) {
    exercise(static_cast<const LQ_PromotionBaseData &>(m));  // the getters it inherits
    use(m.deals());
}

void exercise(const LQ_MallPromotionData &m) {
    exercise(static_cast<const LQ_PromotionBaseData &>(m));  // the getters it inherits
    use(m.deals());
}

void exercise(const LQ_LuxuryData &m) {
    use(m.hash_id());
    use(m.category());
    use(m.product_id());
    use(m.category_id());
    use(m.brand_id());
    use(m.function_ids());
    use(m.status());
    use(m.product_name());
    use(m.image());
    use(m.discounted_price());
    use(m.original_price());
    use(m.discount());
    use(m.popular());
    use(m.rating());
    use(m.buyer_number());
    use(m.tag());
}

void exercise(const LQ_LuxuryPageData &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageNumber());
    use(m.pageCount());
}

void exercise(const LQ_FrontCoverData &m) {
    use(m.front_cover());
    use(m.cart_total_quantity());
}

void exercise(const LQ_MallNewData &m) {
    use(m.name());
    use(m.metro());
    use(m.link());
    use(m.category());
    use(m.product_id());
    use(m.type());
    use(m.brand_id());
    use(m.category_id());
    use(m.function_id());
    use(m.search());
    use(m.activity());
    use(m.img());
    use(m.storedomain());
    use(m.sort());
    use(m.label());
    use(m.showStyle());
    use(m.url());
}

void exercise(const LQ_MallHomeData &m) {
    use(m.mall_focus_image());
    use(m.mall_brand_shop());
    use(m.mall_top_category());
    use(m.mall_brand_logo());
    use(m.mall_hot_products());
    use(m.mall_event_metro());
    use(m.mall_part_sort());
    use(m.mall_brand_recommend());
    use(m.mall_bottom_recommend());
    use(m.mall_category());
    for (const auto &c : m.mall_top_category()) use(m.catagortyGuideRecommend(c.label()));
    use(m.catagortyGuideRecommend(QString()));
}

void exercise(const LQ_FlagshipStoreInfoeData &m) {
    use(m.brandId());
    use(m.chineseName());
    use(m.seoDescription());
    use(m.seoKeywords());
    use(m.storeDomain());
    use(m.storeTitle());
}

void exercise(const LQ_MallFlagshipstoreData &m) {
    use(m.headImageUrl());
    use(m.flagshipStoreInfor());
    use(m.storeProductList());
}

void exercise(const LQ_MallFocusData &m) {
    use(m.type());
    use(m.link());
    use(m.content());
    use(m.position());
    use(m.img());
}

void exercise(const LQ_MallSaleProductData &m) {
    use(m.discount());
    use(m.img());
    use(m.product_id());
    use(m.product_name());
    use(m.sale_price());
    use(m.market_price());
}

void exercise(const LQ_MallCategoryData &m) {
    use(m.name());
    use(m.img());
    use(m.categoryType());
    use(m.categoryTypeValue());
}

void exercise(const LQ_MallProductItemData &m) {
    use(m.buyer_number());
    use(m.status());
    use(m.is_sellable());
    use(m.discount());
    use(m.product_id());
    use(m.product_name());
    use(m.img());
    use(m.sale_price());
    use(m.market_price());
    use(m.rating());
    use(m.tag());
}

void exercise(const LQ_MallProductListData &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.filter());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageCount());
    use(m.pageNumber());
    use(m.recommentProducts());
}

void exercise(const LQ_MallProductPropertyData &m) {
    use(m.name());
    use(m.value());
}

void exercise(const LQ_MallRecommendGroupData &m) {
    use(m.product_id());
    use(m.hash_id());
    use(m.product_name());
    use(m.sale_price());
    use(m.market_price());
    use(m.image());
    use(m.discount());
    use(m.cross_percent());
}

void exercise(const LQ_MallProductDetailData &m) {
    use(m.refund_policy());
    use(m.small_image());
    use(m.is_sellable());
    use(m.product_id());
    use(m.product_name());
    use(m.name());
    use(m.img());
    use(m.sale_price());
    use(m.market_price());
    use(m.discount());
    use(m.rating());
    use(m.buyer_number());
    use(m.product_note());
    use(m.detail_url());
    use(m.pictures_url());
    use(m.product_url());
    use(m.app_url());
    use(m.status());
    use(m.sizes());
    use(m.properties());
    use(m.groups());
    use(m.is_fav());
    use(m.praise_rate());
    use(m.promo_sale_text());
    use(m.function_hot_products());
    use(m.product_reports_number());
}

void exercise(const LQ_MallCategoryItemData &m) {
    use(m.category_id());
    use(m.function_id());
    use(m.category_name());
    use(m.count());
    use(m.sub_categories());
    use(m.categoryFirst_id());
    use(m.categoryFirst_name());
    use(m.countFirst());
}

void exercise(const LQ_MallCategoryListData &m) {
    use(m.data());
    use(m.error());
    use(m.message());
    use(m.result());
    use(m.categoryList());
}

void exercise(const LQ_MallBrandItemData &m) {
    use(m.brand_id());
    use(m.brand_name());
}

void exercise(const LQ_MallBrandListData &m) { use(m.brandListDict()); }

void exercise(const LQ_MallFunctionItemData &m) {
    use(m.function_id());
    use(m.function_name());
}

void exercise(const LQ_MallFunctionListData &m) { use(m.functionListDict()); }

void exercise(const LQSearchItemData &m) {
    use(m.discount());
    use(m.buyer_number());
    use(m.hash_id());
    use(m.product_id());
    use(m.product_name());
    use(m.image());
    use(m.discounted_price());
    use(m.original_price());
    use(m.rating());
    use(m.tag());
    use(m.status());
    use(m.category());
}

void exercise(const LQSearchListData &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageCount());
    use(m.pageNumber());
    use(m.recommentProducts());
}

void exercise(const LQSearchKeyWordsItemData &m) {
    use(m.title());
    use(m.data());
}

void exercise(const LQ_ConfigHotKeyListData &m) {
    use(m.hotBrands());
    use(m.hotCategories());
    use(m.hotFunctions());
}

void exercise(const LQPopDiscountItemData &m) {
    use(m.end_time());
    use(m.plan_sell_time());
    use(m.typeID());
    use(m.start_time());
    use(m.partner_id());
    use(m.name());
    use(m.big_image());
    use(m.brand_image());
    use(m.min_discount());
    use(m.max_discount());
    use(m.is_new());
    use(m.is_end());
}

void exercise(const LQPopDiscountTypeItemData &m) {
    use(m.typeID());
    use(m.typeName());
}

void exercise(const LQPopDiscountList &m) {
    use(m.rows());
    use(m.types());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageCount());
    use(m.pageNumber());
}

void exercise(const LQPopDiscountDetailItemData &m) {
    use(m.original_price());
    use(m.discounted_price());
    use(m.hash_id());
    use(m.status());
    use(m.name());
    use(m.image());
    use(m.category());
    use(m.discount());
    use(m.tag());
}

void exercise(const LQPopDiscountDetailList &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageCount());
    use(m.pageNumber());
}

void exercise(const LQ_CartShowProductData &m) {
    use(m.order_id());
    use(m.sku_no());
    use(m.deal_hash_id());
    use(m.product_id());
    use(m.item_price());
    use(m.quantity());
    use(m.item_short_name());
    use(m.item_category());
    use(m.attribute());
    use(m.item_delivery_fee());
    use(m.shipping_system_id());
    use(m.shipping_system_type());
    use(m.special_deal_group_name());
    use(m.user_purchase_limit());
    use(m.site());
    use(m.is_free_shipping());
    use(m.redeem_lowest_total_price());
    use(m.item_key());
    use(m.image());
    use(m.item_total_amount());
    use(m.tmpQuantity());
}

void exercise(const LanQiGiftDataItem &m) {
    use(m.short_name());
    use(m.discounted_price());
    use(m.hash_id());
    use(m.img());
    use(m.original_price());
    use(m.sku_no());
    use(m.sold_out());
}

void exercise(const LanQiGiftDataArray &m) {
    use(m.deals());
    use(m.title());
}

void exercise(const LQ_RecommendationProduct &m) {
    use(m.hashID());
    use(m.productName());
    use(m.discountedPrice());
    use(m.originPrice());
    use(m.discount());
    use(m.productID());
    use(m.type());
    use(m.image());
}

void exercise(const LQ_CartData &m) {
    use(m.carts());
    use(m.cart_tips());
    use(m.total_items_amount());
    use(m.total_quantity());
    use(m.activity_content());
    use(m.gift_items());
    use(m.recommendation_products());
}

void exercise(const LQ_CartAddData &m) {
    use(m.result());
    use(m.cart_total_quantity());
}

void exercise(const LQ_GiftData &m) {
    use(m.type());
    use(m.content());
    use(m.link());
    use(m.img());
}

void exercise(const LQ_CartProductItemData &m) {
    use(m.item_total_amount());
    use(m.product_url());
    use(m.item_key());
    use(m.img());
    use(m.order_id());
    use(m.sku_no());
    use(m.deal_hash_id());
    use(m.product_id());
    use(m.item_price());
    use(m.quantity());
    use(m.item_short_name());
    use(m.item_category());
    use(m.attribute());
    use(m.user_purchase_limit());
    use(m.is_free_shipping());
    use(m.redeem_lowest_total_price());
    use(m.item_delivery_fee());
}

void exercise(const LQ_CartDetailData &m) {
    use(m.items_quantity());
    use(m.items_amount());
    use(m.redeem_quantity());
    use(m.cart_key());
    use(m.promo_cardno());
    use(m.promo_card_effect_params());
    use(m.promo_card_effect_method());
    use(m.express_selector());
    use(m.logistic_preference());
    use(m.delivery_fee());
    use(m.delivery_fee_reduction());
    use(m.show_cod());
    use(m.item_details());
    use(m.shipping_system_name());
    use(m.shipping_system_type());
    use(m.group());
    use(m.order_discount_price());
}

void exercise(const LQ_CartSummaryData &m) {
    use(m.total_amount());
    use(m.total_quantity());
    use(m.total_items_amount());
    use(m.total_delivery_fee());
    use(m.delivery_fee_reduction());
    use(m.balance());
    use(m.total_promo_card_effect_params());
    use(m.payment_total_amount());
    use(m.order_discount_price());
    use(m.show_cod());
    use(m.already_verify_mobile());
    for (const QString &key : m.m_Dictionary().keys()) use(m.orderTotalAmountByCartKey(key));
    use(m.orderTotalAmountByCartKey(QString()));
}

void exercise(const LQ_PaymentGatewayData &m) {
    use(m.paymentGatewayID());
    use(m.paymentGatewayName());
    use(m.paymentGatewayDescription());
}

void exercise(const LQ_CartConfirmData &m) {
    use(m.carts());
    use(m.summary());
    use(m.address());
    use(m.payment_gateway_list());
    for (const char *id : {"COD", "AlipayMobileApp", "AlipayMobileWap"}) {
        use(m.getLQ_PaymentGatewayDataWithID(QJsonValue(QLatin1StringView(id))));
        use(m.getLQ_PaymentGatewayNameWithID(QJsonValue(QLatin1StringView(id))));
        use(m.getLQ_PaymentGatewayDescriptionWithID(QJsonValue(QLatin1StringView(id))));
    }
    use(m.getLQ_PaymentGatewayDataWithID(QJsonValue()));
}

void exercise(const LQ_PaymentOrderData &m) {
    use(m.order_id());
    use(m.total_price());
    use(m.payment_method());
    use(m.price_discount_amount());
    use(m.target_shipping_time());
    use(m.promo_card_discount_price());
}

void exercise(const LQ_PaymentData &m) {
    use(m.is_balance_payment());
    use(m.order_id());
    use(m.balance());
    use(m.total_price());
    use(m.orders());
    use(m.address());
}

void exercise(const LQ_PayMentOrderItemData &m) {
    use(m.order_id());
    use(m.balance_paid_amount());
    use(m.payment_amount());
    use(m.total_price());
    use(m.shipping_system_name());
    use(m.reason());
    use(m.isSuccess());
}

void exercise(const LQ_PaymentStatusData &m) {
    use(m.status_html());
    use(m.status());
    use(m.total_amount());
    use(m.real_payment_balance_amount());
    use(m.real_payment_gateway_amount());
    use(m.success_orders());
    use(m.failed_orders());
}

void exercise(const LQ_AlipaySignData &m) {
    use(m.partner());
    use(m.seller());
    use(m.subject());
    use(m.body());
    use(m.out_trade_no());
    use(m.total_fee());
    use(m.notify_url());
    use(m.sign());
}

void exercise(const LQ_WapPayData &m) { use(m.url()); }

void exercise(const LQ_PaymentStatusItemData &m) {
    use(m.order_id());
    use(m.uid());
    use(m.cart_key());
    use(m.delivery_fee());
    use(m.payment_method());
    use(m.total_price());
    use(m.balance_paid_amount());
    use(m.address_id());
    use(m.payment_amount());
    use(m.shipping_system_id());
    use(m.status());
    use(m.batch_trade_number());
    use(m.referer_site());
    use(m.order_sku_products_not_enough());
    use(m.order_sku_products_not_enough_items());
    use(m.shipping_system_name());
}

void exercise(const LQ_CouponItemData &m) {
    use(m.data());
    use(m.error());
    use(m.message());
    use(m.result());
    use(m.cardno());
    use(m.desc());
    use(m.status());
    use(m.amount());
    use(m.minimal_order_amount());
    use(m.expire_time());
    use(m.issue_time());
    use(m.userd_order_id());
    use(m.userd_time());
    use(m.enable_time());
    use(m.scope_id());
}

void exercise(const LQ_CouponData &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageNumber());
    use(m.pageCount());
}

void exercise(const LQ_CouponListData &m) {
    use(m.data());
    use(m.error());
    use(m.message());
    use(m.result());
    use(m.couponList());
}

void exercise(const LQ_UseCouponData &m) {
    use(m.status());
    use(m.effect_method());
    use(m.effect_params());
    use(m.total_amount());
    use(m.cart_key());
    use(m.cart_key_amount());
    use(m.need_amount());
}

void exercise(const LQ_AddressItemData &m) {
    use(m.address_id());
    use(m.uid());
    use(m.receiver_name());
    use(m.address());
    use(m.mobile());
    use(m.phone());
}

void exercise(const LQ_OrderItemProductData &m) {
    use(m.order_id());
    use(m.dealImageUrl());
    use(m.deal_hash_id());
    use(m.deal_price());
    use(m.quantity());
    use(m.attribute_selections());
    use(m.sub_status());
    use(m.ext());
    use(m.skip_comment());
    use(m.product_id());
    use(m.sku_no());
    use(m.deal_short_name());
    use(m.is_b2c_item());
}

void exercise(const LQ_OrderItemData &m) {
    use(m.order_id());
    use(m.status());
    use(m.address_id());
    use(m.logistic_preference());
    use(m.delivery_fee());
    use(m.promo_card_discount_price());
    use(m.promo_cards());
    use(m.creation_time());
    use(m.total_price());
    use(m.payment_amount());
    use(m.balance_paid_amount());
    use(m.order_discount_price());
    use(m.payment_method());
    use(m.price_discount_amount());
    use(m.payment_status());
    use(m.shipping());
    use(m.item_details());
}

void exercise(const LQ_OrderDetailData &m) {
    exercise(static_cast<const LQ_OrderItemData &>(m));  // the getters it inherits
    use(m.item_details());
    use(m.addressData());
    use(m.payment_time());
}

void exercise(const LQ_OrderListData &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageNumber());
    use(m.pageCount());
    use(m.attribute_selections());
}

void exercise(const LQ_AddressListData &m) {
    use(m.data());
    use(m.error());
    use(m.message());
    use(m.result());
    use(m.addressList());
}

void exercise(const LQ_LogisticsItemData &m) {
    use(m.event());
    use(m.datetime());
    use(m.name());
}

void exercise(const LQ_LogisticsData &m) {
    use(m.data());
    use(m.error());
    use(m.message());
    use(m.result());
    use(m.logisticsInfos());
    use(m.web());
    use(m.logistic_track_no());
    use(m.phone());
    use(m.name());
}

void exercise(const LQ_UserData &m) {
    use(m.data());
    use(m.error());
    use(m.message());
    use(m.result());
}

void exercise(const LQ_UserAccountInfoData &m) {
    use(m.data());
    use(m.error());
    use(m.message());
    use(m.result());
    use(m.uid());
    use(m.mohe_is_show());
    use(m.privilegeGroupName());
    use(m.balance());
    use(m.avatar());
    use(m.nickname());
    use(m.next_group_level_name());
    use(m.upgrade_info());
    use(m.expire_time());
    use(m.expire_days());
    use(m.tips());
    use(m.order_amount());
    use(m.target_amount());
    use(m.rules());
}

void exercise(const LQ_SinaBindData &m) {
    use(m.data());
    use(m.error());
    use(m.message());
    use(m.result());
    use(m.status());
}

void exercise(const LQ_UpdateData &m) {
    use(m.has_update());
    use(m.force_update());
    use(m.url());
    use(m.text());
}

void exercise(const LQ_GetHelpData &m) {
    use(m.data());
    use(m.error());
    use(m.message());
    use(m.result());
    use(m.title());
    use(m.content());
}

void exercise(const LQ_OtherSoftItemData &m) {
    use(m.app_description());
    use(m.app_link());
    use(m.app_name());
    use(m.app_id());
    use(m.image());
}

void exercise(const LQ_OtherSoft &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageNumber());
    use(m.pageCount());
}

void exercise(const LQ_CommonResultData &m) {
    use(m.retResult());
    use(m.retMessage());
}

void exercise(const LQ_BindInfoData &m) {
    use(m.uid());
    use(m.phone_number());
    use(m.bind_time());
    use(m.send_hour());
}

void exercise(const LQ_UserSubBindData &m) {
    use(m.uid());
    use(m.phone_number());
    use(m.bind_time());
    use(m.send_hour());
}

void exercise(const LQ_SubscribeItemData &m) {
    use(m.uid());
    use(m.hash_id());
    use(m.product_id());
    use(m.type());
    use(m.phone_number());
    use(m.last_send_time());
    use(m.subscribe_time());
    use(m.name());
    use(m.img());
}

void exercise(const LQ_SubscribeListData &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageNumber());
    use(m.pageCount());
    use(m.allow_subscribe_number());
    use(m.privilege_group_name());
}

void exercise(const LQMyLikeItemData &m) {
    use(m.subscribe_type());
    use(m.sale_type());
    use(m.hash_id());
    use(m.product_id());
    use(m.name());
    use(m.img());
    use(m.tag());
}

void exercise(const LQMyLike &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageCount());
    use(m.pageNumber());
}

void exercise(const LQMoneyVerification &m) {
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.hash_id());
    use(m.product_id());
    use(m.product_name());
    use(m.discounted_price());
    use(m.image());
    use(m.original_price());
    use(m.rating());
}

void exercise(const LQ_LotteryStatusData &m) {
    use(m.allow_join());
    use(m.result());
    use(m.message());
    use(m.mobile());
    use(m.address());
}

void exercise(const LQ_UserLotteryData &m) {
    exercise(static_cast<const LQ_UserData &>(m));  // the getters it inherits
    use(m.allow_join());
    use(m.mobile());
}

void exercise(const LQ_GetLottryData &m) {
    use(m.expire_time());
    use(m.product_id());
    use(m.hash_link());
    use(m.balance());
    use(m.msg());
    use(m.prize_name());
    use(m.off_amount());
    use(m.status());
    use(m.type());
    use(m.user_number());
    use(m.category());
    use(m.discount());
    use(m.sale_price());
    use(m.mall_price());
    use(m.market_price());
    use(m.image());
}

void exercise(const LQ_MagicMyPrizeItemData &m) {
    use(m.product_id());
    use(m.image());
    use(m.prize_name());
    use(m.wheel_time());
    use(m.hash_link());
    use(m.text());
    use(m.status());
    use(m.type());
    use(m.card_no());
    use(m.expire_time());
    use(m.scope_id());
    use(m.moment());
    use(m.balance());
    use(m.discount());
    use(m.sale_price());
    use(m.mall_price());
    use(m.market_price());
    use(m.category());
}

void exercise(const LQ_MagicMyPrizeData &m) {
    use(m.rows());
    use(m.rowCount());
    use(m.rowsPerPage());
    use(m.pageIndex());
    use(m.pageNumber());
    use(m.pageCount());
}

void exercise(const LQ_MagicGetPrizeData &m) {
    use(m.status());
    use(m.msg());
    use(m.order_id());
}

void exercise(const LQ_IshowUnLoginData &m) { use(m.mohe_is_show()); }

}  // namespace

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
    if (error.error != QJsonParseError::NoError) return;
    const QJsonValue root =
        document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    exerciseValue(root);
    const QJsonValue payload = root.toObject().value(QLatin1StringView("data"));
    exerciseValue(payload);
    // Some answers hand their rows over raw; the screens wrap each element.
    for (const QJsonValue &element : payload.toArray()) exerciseValue(element);
    for (const QJsonValue &element : root.toArray()) exerciseValue(element);
}

}  // namespace ModelExercise
