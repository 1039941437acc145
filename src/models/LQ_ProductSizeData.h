#pragma once

#include "models/LQ_BaseData.h"

// One size (SKU) choice of a deal or mall product; has_stock "1" is in stock.
class LQ_ProductSizeData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString name() const { return readText("name"); }
    QString sku() const { return readText("sku"); }
    QString has_stock() const { return readText("has_stock"); }
};
