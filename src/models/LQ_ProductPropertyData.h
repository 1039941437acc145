/*
 * Reads one property of a deal product: its name, its value and its property id.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One property of a deal product.
class LQ_ProductPropertyData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString name() const { return readText("name"); }
    QString property_id() const { return readText("property_id"); }
    QString value() const { return readText("value"); }
};
