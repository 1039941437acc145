/*
 * Read-only view of an applied coupon's outcome. It covers the status, how the coupon takes effect
 * with its parameters, and the amounts per cart key, all returned as unparsed text.
 */
#pragma once

#include "models/LQ_BaseData.h"

// The effect of an applied coupon (no answer carries it today).
class LQ_UseCouponData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString status() const { return readText("status"); }
    QString effect_method() const { return readText("effect_method"); }
    QString effect_params() const { return readText("effect_params"); }
    QString total_amount() const { return readText("total_amount"); }
    QString cart_key() const { return readText("cart_key"); }
    QString cart_key_amount() const { return readText("cart_key_amount"); }
    QString need_amount() const { return readText("need_amount"); }
};
