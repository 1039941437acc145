#pragma once

#include "support/BadAnswers.h"

// Every number of the confirmation ("cart/confirmation.json") that the pay centre shows or sums:
// the totals, fees and balance, each order's fees, discount, coupon and total, and its lines'
// quantities and totals. The discount, the coupon, the delivery reductions, the total delivery
// fee (never drawn) and the balance (none: no balance box) may be left out.
inline const BadAnswers::ShownNumber kConfirmationNumbers[] = {
    {"data/cart_summary/total_amount", BadAnswers::NumberKind::Amount},
    {"data/cart_summary/balance", BadAnswers::NumberKind::Amount, true},
    {"data/cart_summary/total_delivery_fee", BadAnswers::NumberKind::Amount, true},
    {"data/cart_summary/delivery_fee_reduction", BadAnswers::NumberKind::Amount, true},
    {"data/cart_summary/mall_2/total_amount", BadAnswers::NumberKind::Amount},
    {"data/cart/2/delivery_fee", BadAnswers::NumberKind::Amount},
    {"data/cart/0/delivery_fee_reduction", BadAnswers::NumberKind::Amount, true},
    {"data/cart/0/order_discount_price", BadAnswers::NumberKind::Amount, true},
    {"data/cart/1/promo_card_effect_params", BadAnswers::NumberKind::Count, true},
    {"data/cart/0/item_details/0/quantity", BadAnswers::NumberKind::Count},
    {"data/cart/1/item_details/0/item_total_amount", BadAnswers::NumberKind::Amount},
};
