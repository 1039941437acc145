/*
 * Wraps one luxury deal row with the same keys as a home deal row, minus end_time, platform and
 * is_slide. Each is read as text on every call, except function_ids.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One luxury deal.
class LQ_LuxuryData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString hash_id() const { return readText("hash_id"); }
    QString category() const { return readText("category"); }
    QString product_id() const { return readText("product_id"); }
    QString category_id() const { return readText("category_id"); }
    QString brand_id() const { return readText("brand_id"); }
    // Kept as the raw QJsonValue, so callers must check its JSON type themselves before reading
    // ids out of it.
    QJsonValue function_ids() const { return readRaw("function_ids"); }
    QString status() const { return readText("status"); }
    QString product_name() const { return readText("product_name"); }
    QString image() const { return readText("image"); }
    // Prices and discount are text as received; convert them before any arithmetic.
    QString discounted_price() const { return readText("discounted_price"); }
    QString original_price() const { return readText("original_price"); }
    QString discount() const { return readText("discount"); }
    QString popular() const { return readText("popular"); }
    QString rating() const { return readText("rating"); }
    QString buyer_number() const { return readText("buyer_number"); }
    QString tag() const { return readText("tag"); }
};
