#pragma once

#include "models/LQ_BaseData.h"

// One rotating focus image of the home page; "mall" as category opens a mall activity.
class LQ_HomeDealFocusData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString type() const { return readText("type"); }
    QString category() const { return readText("category"); }
    QString link() const { return readText("link"); }
    QString content() const { return readText("content"); }
    QString img() const { return readText("img"); }
};
