#pragma once

#include "models/LQ_BaseData.h"

// The "data" of "account/ext_connect_v2.json": the partner login's outcome.
class LQ_SinaBindData : public LQ_ResBaseData {
public:
    using LQ_ResBaseData::LQ_ResBaseData;

    QJsonValue status() const { return readRaw("status"); }
};
