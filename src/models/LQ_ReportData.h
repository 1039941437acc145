/*
 * Typed read-only view of one page of a product's reports. Each getter reads one key through the
 * LQ_BaseData readers. Paging counts come back as QString text, and nested blocks come back as
 * their own model types.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_ReportDataRating.h"
#include "models/LQ_ReportData_init_data.h"
#include "models/LQ_ReportItemData.h"

// The "data" of "/ajax/reports_aggregate.json": a page of a product's reports.
class LQ_ReportData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // Each call goes through readList again, so keep the result rather than calling rows() once
    // per row.
    QList<LQ_ReportItemData> rows() const { return readList<LQ_ReportItemData>("rows"); }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageNumber() const { return readText("pageNumber"); }
    QString pageCount() const { return readText("pageCount"); }
    // Always exactly one element, made from "ratingcnt" whatever it holds.
    QList<LQ_ReportDataRating> ratingcnt() const {
        return {LQ_ReportDataRating(readRaw("ratingcnt"))};
    }
    QString code() const { return readText("code"); }
    // The summary block is returned as a std::optional, so callers must check it before reading
    // it.
    std::optional<LQ_ReportData_init_data> init_data() const {
        return readObjectOrNone<LQ_ReportData_init_data>("init_data");
    }
};
