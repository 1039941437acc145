#pragma once

#include "models/LQ_BaseData.h"

// One aspect score of a report page's summary.
class LQ_ReportData_init_data_splitrating : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString splitrating_id() const { return readText("splitrating_id"); }
    QString name() const { return readText("name"); }
    QString score() const { return readText("score"); }
};
