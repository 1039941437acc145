/*
 * Reads one efficacy entry's id and display name, the pair that the function list groups under
 * index keys.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One function (efficacy) of "mall/functions.json".
class LQ_MallFunctionItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString function_id() const { return readText("function_id"); }
    QString function_name() const { return readText("function_name"); }
};
