/*
 * Wraps one element of LQ_CartData::carts. Every getter except the quantity pair reads its key
 * from the answer as text. tmpQuantity lives only in this object, so the cart screen can hold an
 * edited count next to the server's "quantity" without touching the answer.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One cart line; tmpQuantity is the cart screen's edited quantity.
class LQ_CartShowProductData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString order_id() const { return readText("order_id"); }
    QString sku_no() const { return readText("sku_no"); }
    QString deal_hash_id() const { return readText("deal_hash_id"); }
    QString product_id() const { return readText("product_id"); }
    QString item_price() const { return readText("item_price"); }
    QString quantity() const { return readText("quantity"); }
    QString item_short_name() const { return readText("item_short_name"); }
    QString item_category() const { return readText("item_category"); }
    QString attribute() const { return readText("attribute"); }
    QString item_delivery_fee() const { return readText("item_delivery_fee"); }
    QString shipping_system_id() const { return readText("shipping_system_id"); }
    QString shipping_system_type() const { return readText("shipping_system_type"); }
    QString special_deal_group_name() const { return readText("special_deal_group_name"); }
    QString user_purchase_limit() const { return readText("user_purchase_limit"); }
    QString site() const { return readText("site"); }
    QString is_free_shipping() const { return readText("is_free_shipping"); }
    QString redeem_lowest_total_price() const { return readText("redeem_lowest_total_price"); }
    QString item_key() const { return readText("item_key"); }
    QString image() const { return readText("image"); }
    QString item_total_amount() const { return readText("item_total_amount"); }
    // Not filled from the answer: it stays 0 until setTmpQuantity is called, so a freshly read
    // line reports 0 here even when "quantity" is, say, "3".
    int tmpQuantity() const { return m_tmpQuantity; }
    // Takes any int, including zero or negative values; nothing here checks it against
    // user_purchase_limit.
    void setTmpQuantity(int tmpQuantity) { m_tmpQuantity = tmpQuantity; }

private:
    int m_tmpQuantity = 0;
};
