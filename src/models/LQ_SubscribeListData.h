/*
 * Read-only view of a reminder list answer. It holds its rows as LQ_SubscribeItemData, the same
 * paging fields as a report page, and the account's reminder allowance.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_SubscribeItemData.h"

// The "data" of "subscription/list.json".
class LQ_SubscribeListData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQ_SubscribeItemData> rows() const { return readList<LQ_SubscribeItemData>("rows"); }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageNumber() const { return readText("pageNumber"); }
    QString pageCount() const { return readText("pageCount"); }
    // Kept as text like every count here; a caller comparing it with rows().size() must convert it
    // first.
    QString allow_subscribe_number() const { return readText("allow_subscribe_number"); }
    QString privilege_group_name() const { return readText("privilege_group_name"); }
};
