#pragma once

#include "models/LQ_BaseData.h"

// The totals of the order confirmation, with per-cart totals under each cart key.
class LQ_CartSummaryData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString total_amount() const { return readText("total_amount"); }
    QString total_quantity() const { return readText("total_quantity"); }
    QString total_items_amount() const { return readText("total_items_amount"); }
    QString total_delivery_fee() const { return readText("total_delivery_fee"); }
    QString delivery_fee_reduction() const { return readText("delivery_fee_reduction"); }
    QString balance() const { return readText("balance"); }
    QString total_promo_card_effect_params() const {
        return readText("total_promo_card_effect_params");
    }
    QString payment_total_amount() const { return readText("payment_total_amount"); }
    QString order_discount_price() const { return readText("order_discount_price"); }
    QString show_cod() const { return readText("show_cod"); }
    QString already_verify_mobile() const { return readText("already_verify_mobile"); }
    // "total_amount" of the object under the cart key; "0" when there is none.
    QString orderTotalAmountByCartKey(const QString &cartKey) const;
};
