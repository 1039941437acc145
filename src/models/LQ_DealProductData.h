/*
 * Wraps one deal or brand-sale product from the detail answer. Plain fields are read as text from
 * their keys on every call, and nested arrays come back as lists of property, size and
 * recommendation-group wrappers. The two members with more shape, is_fav and promo_sale_text, are
 * defined in the source file. There promo_sale_text hands "promo_sale_text" to
 * PromotionGroups::lines with a hook that copies "show_name" into each line.
 */
#pragma once

#include "models/LQPromo_sale_textItenData.h"
#include "models/LQ_BaseData.h"
#include "models/LQ_MallRecommendGroupData.h"
#include "models/LQ_ProductPropertyData.h"
#include "models/LQ_ProductSizeData.h"

// The "data" of "deal/detail.json" and "pop/detail.json": one deal or brand-sale product.
class LQ_DealProductData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString small_image() const { return readText("small_image"); }
    QString refund_policy() const { return readText("refund_policy"); }
    QString prev_hash_id() const { return readText("prev_hash_id"); }
    QString next_hash_id() const { return readText("next_hash_id"); }
    QString deal_list_count() const { return readText("deal_list_count"); }
    QString hash_id() const { return readText("hash_id"); }
    // hash_id, prev_hash_id and next_hash_id are each read as received; no link between them is
    // checked here.
    QString product_id() const { return readText("product_id"); }
    QString start_time() const { return readText("start_time"); }
    QString end_time() const { return readText("end_time"); }
    QString second_kill_time() const { return readText("second_kill_time"); }
    // Text like every other field here; any comparison with start_time or end_time needs all of
    // them parsed first.
    QString server_current_time() const { return readText("server_current_time"); }
    QString category() const { return readText("category"); }
    QString status() const { return readText("status"); }
    QString product_name() const { return readText("product_name"); }
    QString name() const { return readText("name"); }
    QString image() const { return readText("image"); }
    // Prices, discount and rating are text as received, not numbers.
    QString discounted_price() const { return readText("discounted_price"); }
    QString discount() const { return readText("discount"); }
    QString original_price() const { return readText("original_price"); }
    QString rating() const { return readText("rating"); }
    QString buyer_number() const { return readText("buyer_number"); }
    QString note() const { return readText("note"); }
    QString detail_url() const { return readText("detail_url"); }
    QString pictures_url() const { return readText("pictures_url"); }
    QString comment() const { return readText("comment"); }
    QString product_url() const { return readText("product_url"); }
    QString app_url() const { return readText("app_url"); }
    // Both this and similarProductsRecommended read "deal_product_properties", so they return the
    // same entries.
    QList<LQ_ProductPropertyData> deal_product_properties() const {
        return readList<LQ_ProductPropertyData>("deal_product_properties");
    }
    QList<LQ_ProductPropertyData> similarProductsRecommended() const {
        return readList<LQ_ProductPropertyData>("deal_product_properties");
    }
    // Returns the entries under "size", not a number.
    QList<LQ_ProductSizeData> size() const { return readList<LQ_ProductSizeData>("size"); }
    // "is_fav" inside the "favInfo" object; "" when that is not an object.
    QString is_fav() const;
    QString praise_rate() const { return readText("praise_rate"); }
    // The promotion lines, "card" group first; a line keeps "show_name" as received.
    QList<LQPromo_sale_textItenData> promo_sale_text() const;
    // Reads the key "category_hot_products", so the getter name and the key differ.
    QList<LQ_MallRecommendGroupData> function_hot_products() const {
        return readList<LQ_MallRecommendGroupData>("category_hot_products");
    }
    QString product_reports_number() const { return readText("product_reports_number"); }
};
