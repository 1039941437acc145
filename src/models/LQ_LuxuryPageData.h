/*
 * Wraps one page of the luxury answer: rows yields LQ_LuxuryData entries, and the paging counters
 * come back as text that must be converted before any paging arithmetic.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_LuxuryData.h"

// The "data" of "deal/luxury.json".
class LQ_LuxuryPageData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQ_LuxuryData> rows() const { return readList<LQ_LuxuryData>("rows"); }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageNumber() const { return readText("pageNumber"); }
    QString pageCount() const { return readText("pageCount"); }
};
