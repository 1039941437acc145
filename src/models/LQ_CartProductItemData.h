/*
 * Wraps one element of LQ_CartDetailData::item_details: the identifiers, price, quantity, limits
 * and fees of one product line, each read as text on every call. Most keys match the cart-screen
 * line LQ_CartShowProductData, but the picture is under "img" here and under "image" there, and
 * only this line has "product_url".
 */
#pragma once

#include "models/LQ_BaseData.h"

// One product line of a cart of the order confirmation.
class LQ_CartProductItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString item_total_amount() const { return readText("item_total_amount"); }
    QString product_url() const { return readText("product_url"); }
    QString item_key() const { return readText("item_key"); }
    QString img() const { return readText("img"); }
    QString order_id() const { return readText("order_id"); }
    QString sku_no() const { return readText("sku_no"); }
    QString deal_hash_id() const { return readText("deal_hash_id"); }
    QString product_id() const { return readText("product_id"); }
    QString item_price() const { return readText("item_price"); }
    // Text as received, so it must be converted before any arithmetic with item_price.
    QString quantity() const { return readText("quantity"); }
    QString item_short_name() const { return readText("item_short_name"); }
    QString item_category() const { return readText("item_category"); }
    QString attribute() const { return readText("attribute"); }
    QString user_purchase_limit() const { return readText("user_purchase_limit"); }
    QString is_free_shipping() const { return readText("is_free_shipping"); }
    QString redeem_lowest_total_price() const { return readText("redeem_lowest_total_price"); }
    QString item_delivery_fee() const { return readText("item_delivery_fee"); }
};
