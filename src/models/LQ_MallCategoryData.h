#pragma once

#include "models/LQ_BaseData.h"

// A mall category tile (no answer carries it today).
class LQ_MallCategoryData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString name() const { return readText("name"); }
    QString img() const { return readText("img"); }
    // The first of "category_id", "brand_id", "function_id" and "search" in key order.
    std::optional<QString> categoryType() const;
    QString categoryTypeValue() const;
};
