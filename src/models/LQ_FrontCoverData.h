#pragma once

#include "models/LQ_BaseData.h"

// The "data" of the front-cover answer.
class LQ_FrontCoverData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString front_cover() const { return readText("front_cover"); }
    QString cart_total_quantity() const { return readText("cart_total_quantity"); }
};
