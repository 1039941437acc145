/*
 * Wraps one mall product detail answer and reads each field by its key when asked. Sizes,
 * properties, recommendation groups and function hot products come back as typed lists. The
 * favourite flag and the promotion lines are methods defined out of line, because they read nested
 * values.
 */
#pragma once

#include "models/LQPromo_sale_textItenData.h"
#include "models/LQ_BaseData.h"
#include "models/LQ_MallProductPropertyData.h"
#include "models/LQ_MallRecommendGroupData.h"
#include "models/LQ_ProductSizeData.h"

// The "data" of "mall/detail.json": one mall product.
class LQ_MallProductDetailData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString refund_policy() const { return readText("refund_policy"); }
    QString small_image() const { return readText("small_image"); }
    QString is_sellable() const { return readText("is_sellable"); }
    QString product_id() const { return readText("product_id"); }
    QString product_name() const { return readText("product_name"); }
    // Both "product_name" and "name" are read, as separate keys of the answer.
    QString name() const { return readText("name"); }
    // "img" and "small_image" are separate keys, each read on its own.
    QString img() const { return readText("img"); }
    QString sale_price() const { return readText("sale_price"); }
    QString market_price() const { return readText("market_price"); }
    QString discount() const { return readText("discount"); }
    QString rating() const { return readText("rating"); }
    QString buyer_number() const { return readText("buyer_number"); }
    QString product_note() const { return readText("product_note"); }
    QString detail_url() const { return readText("detail_url"); }
    QString pictures_url() const { return readText("pictures_url"); }
    QString product_url() const { return readText("product_url"); }
    QString app_url() const { return readText("app_url"); }
    QString status() const { return readText("status"); }
    // Sizes are read from the singular key "size"; each entry carries a name, a SKU and a stock
    // flag.
    QList<LQ_ProductSizeData> sizes() const { return readList<LQ_ProductSizeData>("size"); }
    QList<LQ_MallProductPropertyData> properties() const {
        return readList<LQ_MallProductPropertyData>("properties");
    }
    // These are the recommended products; each row uses the recommendation group type.
    QList<LQ_MallRecommendGroupData> groups() const {
        return readList<LQ_MallRecommendGroupData>("groups");
    }
    // "is_fav" inside the "favInfo" object; "" when that is not an object.
    QString is_fav() const;
    QString praise_rate() const { return readText("praise_rate"); }
    // The promotion lines with a name, "card" group first.
    QList<LQPromo_sale_textItenData> promo_sale_text() const;
    // Function hot products share the recommendation group type, so each carries a name, prices,
    // an image and a cross percent, just like the "groups" rows.
    QList<LQ_MallRecommendGroupData> function_hot_products() const {
        return readList<LQ_MallRecommendGroupData>("function_hot_products");
    }
    // Read as text like every other count here; no conversion to a number is made.
    QString product_reports_number() const { return readText("product_reports_number"); }
};
