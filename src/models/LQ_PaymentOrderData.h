/*
 * Reads one order covered by a payment: its id, total, method, both discounts and its target
 * shipping time, all as text.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One order a payment covers.
class LQ_PaymentOrderData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString order_id() const { return readText("order_id"); }
    QString total_price() const { return readText("total_price"); }
    QString payment_method() const { return readText("payment_method"); }
    QString price_discount_amount() const { return readText("price_discount_amount"); }
    QString target_shipping_time() const { return readText("target_shipping_time"); }
    // The promotion card discount is a separate key from price_discount_amount.
    QString promo_card_discount_price() const { return readText("promo_card_discount_price"); }
};
