/*
 * Reads one found product's fields as text on every call, giving "" for a missing or null key. The
 * same model serves both deals and mall products, and category tells them apart.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One found product, a deal (category "deal") or a mall product.
class LQSearchItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString discount() const { return readText("discount"); }
    QString buyer_number() const { return readText("buyer_number"); }
    QString hash_id() const { return readText("hash_id"); }
    QString product_id() const { return readText("product_id"); }
    // product_name reads the "short_name" key, not a "name" key.
    QString product_name() const { return readText("short_name"); }
    QString image() const { return readText("image"); }
    QString discounted_price() const { return readText("discounted_price"); }
    QString original_price() const { return readText("original_price"); }
    QString rating() const { return readText("rating"); }
    QString tag() const { return readText("tag"); }
    QString status() const { return readText("status"); }
    QString category() const { return readText("category"); }
};
