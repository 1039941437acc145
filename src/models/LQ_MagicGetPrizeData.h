#pragma once

#include "models/LQ_BaseData.h"

// The result of a prize claim (the claim hands over the raw "data" instead).
class LQ_MagicGetPrizeData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString status() const { return readText("status"); }
    QString msg() const { return readText("msg"); }
    QString order_id() const { return readText("order_id"); }
};
