#pragma once

#include "models/LQ_HomeAdItemData.h"

// One banner or bottom-strip entry of the home page.
class LQ_HomeBannerAdItemData : public LQ_HomeAdItemData {
public:
    using LQ_HomeAdItemData::LQ_HomeAdItemData;

    QString img() const { return readText("img"); }
};
