/*
 * Wraps the brand-sale home answer. The sales and their types are lists built from JSON arrays on
 * each call, and the paging fields are text.
 */
#pragma once

#include "models/LQPopDiscountItemData.h"
#include "models/LQPopDiscountTypeItemData.h"
#include "models/LQ_BaseData.h"

// The "data" of "pop/home.json": the running brand sales and their types.
class LQPopDiscountList : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQPopDiscountItemData> rows() const { return readList<LQPopDiscountItemData>("rows"); }
    // The types are read from the key "type", in the singular. An absent or non-array value gives
    // an empty list.
    QList<LQPopDiscountTypeItemData> types() const {
        return readList<LQPopDiscountTypeItemData>("type");
    }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageCount() const { return readText("pageCount"); }
    QString pageNumber() const { return readText("pageNumber"); }
};
