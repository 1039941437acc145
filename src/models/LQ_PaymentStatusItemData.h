/*
 * Reads the full record of one order in a payment status. This covers its ids, cart key, amounts,
 * payment method, shipping system, status, batch trade number, referring site and the two stock
 * fields, all as text.
 */
#pragma once

#include "models/LQ_BaseData.h"

// An order of a payment status in full (no answer carries it today).
class LQ_PaymentStatusItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString order_id() const { return readText("order_id"); }
    QString uid() const { return readText("uid"); }
    QString cart_key() const { return readText("cart_key"); }
    QString delivery_fee() const { return readText("delivery_fee"); }
    QString payment_method() const { return readText("payment_method"); }
    QString total_price() const { return readText("total_price"); }
    QString balance_paid_amount() const { return readText("balance_paid_amount"); }
    QString address_id() const { return readText("address_id"); }
    QString payment_amount() const { return readText("payment_amount"); }
    // shipping_system_id and shipping_system_name are separate keys, while the payment order item
    // reads only the name.
    QString shipping_system_id() const { return readText("shipping_system_id"); }
    QString status() const { return readText("status"); }
    QString batch_trade_number() const { return readText("batch_trade_number"); }
    QString referer_site() const { return readText("referer_site"); }
    // Both "not_enough" fields are kept exactly as the answer's text.
    QString order_sku_products_not_enough() const {
        return readText("order_sku_products_not_enough");
    }
    QString order_sku_products_not_enough_items() const {
        return readText("order_sku_products_not_enough_items");
    }
    QString shipping_system_name() const { return readText("shipping_system_name"); }
};
