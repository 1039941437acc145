/*
 * Reads one page of a mall product list: its rows, the paging counts as text, the raw filter
 * value, and the products recommended alongside.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_MallProductItemData.h"

// A page of a mall product list ("mall/filter.json", "mall/hotproducts.json").
class LQ_MallProductListData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQ_MallProductItemData> rows() const { return readList<LQ_MallProductItemData>("rows"); }
    QString rowCount() const { return readText("rowCount"); }
    // Kept as raw JSON for the caller to interpret.
    QJsonValue filter() const { return readRaw("filter"); }
    // The key is "rowPerPage", singular, unlike the "rowsPerPage" of the other page models.
    QString rowsPerPage() const { return readText("rowPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageCount() const { return readText("pageCount"); }
    QString pageNumber() const { return readText("pageNumber"); }
    QList<LQ_MallProductItemData> recommentProducts() const {
        return readList<LQ_MallProductItemData>("recommend_products");
    }
};
