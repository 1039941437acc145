#pragma once

#include "models/LQ_BaseData.h"

// One notice of the home page's ad block; base of the banner entries.
class LQ_HomeAdItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString type() const { return readText("type"); }
    QString content() const { return readText("content"); }
    QString link() const { return readText("link"); }
};
