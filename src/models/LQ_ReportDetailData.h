#pragma once

#include "models/LQ_ReportItemData.h"

// The "data" of "/ajax/report_info.json": one report in full.
class LQ_ReportDetailData : public LQ_ReportItemData {
public:
    using LQ_ReportItemData::LQ_ReportItemData;

    QString content() const { return readText("content"); }
};
