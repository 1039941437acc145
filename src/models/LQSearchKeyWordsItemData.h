#pragma once

#include "models/LQ_BaseData.h"

// One group of hot search keywords.
class LQSearchKeyWordsItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString title() const { return readText("title"); }
    QJsonValue data() const { return readRaw("data"); }
};
