#pragma once

#include "models/LQ_BaseData.h"

// A plain result inside "data": an outcome word and the text to show.
class LQ_CommonResultData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString retResult() const { return readText("result"); }
    QString retMessage() const { return readText("message"); }
};
