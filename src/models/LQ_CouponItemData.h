/*
 * Wraps one coupon with LQ_ResBaseData as its base rather than LQ_BaseData. Every getter reads its
 * key as text, except scope_id, which first inspects the raw value so that a JSON null becomes
 * "0".
 */
#pragma once

#include "models/LQ_BaseData.h"

// One cash coupon.
class LQ_CouponItemData : public LQ_ResBaseData {
public:
    using LQ_ResBaseData::LQ_ResBaseData;

    QString cardno() const { return readText("cardno"); }
    QString desc() const { return readText("desc"); }
    QString status() const { return readText("status"); }
    QString amount() const { return readText("amount"); }
    QString minimal_order_amount() const { return readText("minimal_order_amount"); }
    QString expire_time() const { return readText("expire_time"); }
    QString issue_time() const { return readText("issue_time"); }
    // Reads the key "used_order_id", and the next getter reads "used_time".
    QString userd_order_id() const { return readText("used_order_id"); }
    QString userd_time() const { return readText("used_time"); }
    QString enable_time() const { return readText("enable_time"); }
    // "0" (no product scope) for JSON null, else the text ("" when absent).
    QString scope_id() const {
        return readRaw("scope_id").isNull() ? QString("0") : readText("scope_id");
    }
};
