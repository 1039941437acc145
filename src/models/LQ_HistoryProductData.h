/*
 * Wraps one page of past deals: rows yields the entries as LQ_HistoryItemData, and the paging
 * counters are read as text on every call, so they need converting before any paging arithmetic.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_HistoryItemData.h"

// The "data" of "deal/history.json": a page of past deals.
class LQ_HistoryProductData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQ_HistoryItemData> rows() const { return readList<LQ_HistoryItemData>("rows"); }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageCount() const { return readText("pageCount"); }
    QString pageNumber() const { return readText("pageNumber"); }
};
