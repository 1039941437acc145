/*
 * Wraps one page of a sale's products. The paging fields are read as text, giving "" when absent.
 */
#pragma once

#include "models/LQPopDiscountDetailItemData.h"
#include "models/LQ_BaseData.h"

// The "data" of "pop/list.json": a page of one sale's products.
class LQPopDiscountDetailList : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // Gives one item per element of "rows", in order. An absent or non-array value gives an empty
    // list.
    QList<LQPopDiscountDetailItemData> rows() const {
        return readList<LQPopDiscountDetailItemData>("rows");
    }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageCount() const { return readText("pageCount"); }
    QString pageNumber() const { return readText("pageNumber"); }
};
