/*
 * Reads the JSON keys "id" and "name" as text, under the getter names typeID and typeName.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One brand-sale type.
class LQPopDiscountTypeItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString typeID() const { return readText("id"); }
    QString typeName() const { return readText("name"); }
};
