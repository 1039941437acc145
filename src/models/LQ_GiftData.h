#pragma once

#include "models/LQ_BaseData.h"

// A gift entry (no answer carries it today).
class LQ_GiftData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString type() const { return readText("type"); }
    QString content() const { return readText("content"); }
    QString link() const { return readText("link"); }
    QString img() const { return readText("img"); }
};
