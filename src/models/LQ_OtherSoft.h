/*
 * Reads one page of recommended apps: the rows, plus paging counts that are kept as the text the
 * answer gives.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_OtherSoftItemData.h"

// The "data" of "poster/friend_link.json".
class LQ_OtherSoft : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // The paging keys match those of the order and prize pages.
    QList<LQ_OtherSoftItemData> rows() const { return readList<LQ_OtherSoftItemData>("rows"); }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageNumber() const { return readText("pageNumber"); }
    QString pageCount() const { return readText("pageCount"); }
};
