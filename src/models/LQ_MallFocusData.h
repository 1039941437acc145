#pragma once

#include "models/LQ_BaseData.h"

// A mall focus image (no answer carries it today).
class LQ_MallFocusData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString type() const { return readText("type"); }
    QString link() const { return readText("link"); }
    QString content() const { return readText("content"); }
    QString position() const { return readText("position"); }
    QString img() const { return readText("img"); }
};
