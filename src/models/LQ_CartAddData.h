#pragma once

#include "models/LQ_BaseData.h"

// The "data" of "cart/add.json"; result is "success" or "failed".
class LQ_CartAddData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString result() const { return readText("result"); }
    QString cart_total_quantity() const { return readText("cart_total_quantity"); }
};
