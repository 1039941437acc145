/*
 * Reads one recommended product shown under a product detail, in either its "groups" or its
 * "function_hot_products" list.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One recommended product under a product detail.
class LQ_MallRecommendGroupData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString product_id() const { return readText("product_id"); }
    QString hash_id() const { return readText("hash_id"); }
    // The name comes from the "name" key, not from "product_name" as in the product rows.
    QString product_name() const { return readText("name"); }
    QString sale_price() const { return readText("sale_price"); }
    QString market_price() const { return readText("market_price"); }
    QString image() const { return readText("image"); }
    QString discount() const { return readText("discount"); }
    QString cross_percent() const { return readText("cross_percent"); }
};
