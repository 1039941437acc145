/*
 * Read-only view of a report page's summary: the per-aspect scores as a list of splitrating
 * models, and the overall rating and counts as text.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_ReportData_init_data_splitrating.h"

// The summary block "init_data" of a report page.
class LQ_ReportData_init_data : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQ_ReportData_init_data_splitrating> splitrating() const {
        return readList<LQ_ReportData_init_data_splitrating>("splitrating");
    }
    // Rating and counts stay strings; convert them where arithmetic is needed, as rating_all does
    // with TextNumbers.
    QString product_report_rating() const { return readText("product_report_rating"); }
    QString reporter_count() const { return readText("reporter_count"); }
    QString comments_count() const { return readText("comments_count"); }
    QString rate_high() const { return readText("rate_high"); }
};
