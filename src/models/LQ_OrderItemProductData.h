/*
 * Reads one product line of an order, taken from either the order list's array or the detail's
 * object of lines. Every field comes back as text except ext.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One product line of an order.
class LQ_OrderItemProductData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString order_id() const { return readText("order_id"); }
    // The image URL is read from the "image" key.
    QString dealImageUrl() const { return readText("image"); }
    QString deal_hash_id() const { return readText("deal_hash_id"); }
    QString deal_price() const { return readText("deal_price"); }
    QString quantity() const { return readText("quantity"); }
    QString attribute_selections() const { return readText("attribute_selections"); }
    QString sub_status() const { return readText("sub_status"); }
    // ext stays a generic data object, and its keys are not modelled here.
    LQ_BaseData ext() const { return readObject<LQ_BaseData>("ext"); }
    QString skip_comment() const { return readText("skip_comment"); }
    QString product_id() const { return readText("product_id"); }
    QString sku_no() const { return readText("sku_no"); }
    QString deal_short_name() const { return readText("deal_short_name"); }
    QString is_b2c_item() const { return readText("is_b2c_item"); }
};
