#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_MagicMyPrizeItemData.h"

// A page of prizes (the prize list receives the rows as an array instead).
class LQ_MagicMyPrizeData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQ_MagicMyPrizeItemData> rows() const {
        return readList<LQ_MagicMyPrizeItemData>("rows");
    }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageNumber() const { return readText("pageNumber"); }
    QString pageCount() const { return readText("pageCount"); }
};
