#pragma once

#include "models/LQ_BaseData.h"

// One brand of the brand index.
class LQ_MallBrandItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString brand_id() const { return readText("brand_id"); }
    QString brand_name() const { return readText("brand_name"); }
};
