/*
 * Reads one page of the order list, with the orders as list items and the paging counts as text.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_OrderItemData.h"

// The "data" of "order/orders.json".
class LQ_OrderListData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQ_OrderItemData> rows() const { return readList<LQ_OrderItemData>("rows"); }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageNumber() const { return readText("pageNumber"); }
    QString pageCount() const { return readText("pageCount"); }
    // At the page level here, separate from the same key on each order line.
    QString attribute_selections() const { return readText("attribute_selections"); }
};
