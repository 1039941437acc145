/*
 * Wraps one shipping group of the order confirmation. Its counts, amounts, promo card, delivery
 * choices and fee all come back as text, and item_details yields that group's product lines as
 * LQ_CartProductItemData. cart_key is the key under which
 * LQ_CartSummaryData::orderTotalAmountByCartKey finds this group's own total.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_CartProductItemData.h"

// One cart (shipping group) of the order confirmation.
class LQ_CartDetailData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString items_quantity() const { return readText("items_quantity"); }
    QString items_amount() const { return readText("items_amount"); }
    QString redeem_quantity() const { return readText("redeem_quantity"); }
    // Pass this to LQ_CartSummaryData::orderTotalAmountByCartKey; a key with no object under it
    // there yields "0" rather than an empty text.
    QString cart_key() const { return readText("cart_key"); }
    QString promo_cardno() const { return readText("promo_cardno"); }
    QString promo_card_effect_params() const { return readText("promo_card_effect_params"); }
    QString promo_card_effect_method() const { return readText("promo_card_effect_method"); }
    QString express_selector() const { return readText("express_selector"); }
    QString logistic_preference() const { return readText("logistic_preference"); }
    QString delivery_fee() const { return readText("delivery_fee"); }
    QString delivery_fee_reduction() const { return readText("delivery_fee_reduction"); }
    QString show_cod() const { return readText("show_cod"); }
    QList<LQ_CartProductItemData> item_details() const {
        return readList<LQ_CartProductItemData>("item_details");
    }
    QString shipping_system_name() const { return readText("shipping_system_name"); }
    QString shipping_system_type() const { return readText("shipping_system_type"); }
    QString group() const { return readText("group"); }
    QString order_discount_price() const { return readText("order_discount_price"); }
};
