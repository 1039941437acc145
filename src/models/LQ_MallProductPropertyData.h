#pragma once

#include "models/LQ_BaseData.h"

// One property of a mall product.
class LQ_MallProductPropertyData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString name() const { return readText("name"); }
    QString value() const { return readText("value"); }
};
