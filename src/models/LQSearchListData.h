/*
 * Wraps a page of search results. rows and the recommended products both become LQSearchItemData
 * lists, empty when their key is absent or not an array. The paging fields are text.
 */
#pragma once

#include "models/LQSearchItemData.h"
#include "models/LQ_BaseData.h"

// The "data" of "search/data.json" and "promo_cards/allow_product_list.json".
class LQSearchListData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQSearchItemData> rows() const { return readList<LQSearchItemData>("rows"); }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageCount() const { return readText("pageCount"); }
    QString pageNumber() const { return readText("pageNumber"); }
    // Reads the key "recommend_products" into the same item model that rows uses.
    QList<LQSearchItemData> recommentProducts() const {
        return readList<LQSearchItemData>("recommend_products");
    }
};
