/*
 * Reads the six text fields of a sale product: its id, name, image, discount and its sale and
 * market prices.
 */
#pragma once

#include "models/LQ_BaseData.h"

// A mall sale product (no answer carries it today).
class LQ_MallSaleProductData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString discount() const { return readText("discount"); }
    QString img() const { return readText("img"); }
    QString product_id() const { return readText("product_id"); }
    QString product_name() const { return readText("product_name"); }
    QString sale_price() const { return readText("sale_price"); }
    QString market_price() const { return readText("market_price"); }
};
