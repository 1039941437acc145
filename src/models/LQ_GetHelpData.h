#pragma once

#include "models/LQ_BaseData.h"

// The "data" of "help_center/get_page.json": one help page.
class LQ_GetHelpData : public LQ_ResBaseData {
public:
    using LQ_ResBaseData::LQ_ResBaseData;

    QJsonValue title() const { return readRaw("title"); }
    QJsonValue content() const { return readRaw("content"); }
};
