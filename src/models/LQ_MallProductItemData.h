/*
 * Reads one product row as it appears in mall lists, flagship star products, home hot products and
 * activity products, with every value as text.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One mall product of a list.
class LQ_MallProductItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString buyer_number() const { return readText("buyer_number"); }
    QString status() const { return readText("status"); }
    // Both status and is_sellable are plain text, and the caller decides what their values mean.
    QString is_sellable() const { return readText("is_sellable"); }
    QString discount() const { return readText("discount"); }
    QString product_id() const { return readText("product_id"); }
    QString product_name() const { return readText("product_name"); }
    QString img() const { return readText("img"); }
    QString sale_price() const { return readText("sale_price"); }
    QString market_price() const { return readText("market_price"); }
    QString rating() const { return readText("rating"); }
    QString tag() const { return readText("tag"); }
};
