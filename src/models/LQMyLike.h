/*
 * Wraps a page of liked products. rows gives one LQMyLikeItemData per array element, and an empty
 * list when "rows" is missing or not an array. The paging fields come back as text, "" when
 * absent.
 */
#pragma once

#include "models/LQMyLikeItemData.h"
#include "models/LQ_BaseData.h"

// The "data" of "like/likes.json".
class LQMyLike : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQMyLikeItemData> rows() const { return readList<LQMyLikeItemData>("rows"); }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageCount() const { return readText("pageCount"); }
    QString pageNumber() const { return readText("pageNumber"); }
};
