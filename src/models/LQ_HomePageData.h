/*
 * Wraps the home-deals answer: rows come back as row wrappers, paging as text, and ads returns the
 * nested "ads" object as LQ_HomeAdData.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_HomeAdData.h"
#include "models/LQ_HomeDealItemData.h"

// The "data" of "deal/home_deals_v2.json": today's deals, paging, server time and ads.
class LQ_HomePageData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // The only server time of this answer: LQ_HomeDealItemData::server_current_time always returns
    // nullopt, so row timing has to use this page value.
    QString server_current_time() const { return readText("server_current_time"); }
    QList<LQ_HomeDealItemData> rows() const { return readList<LQ_HomeDealItemData>("rows"); }
    LQ_HomeAdData ads() const { return readObject<LQ_HomeAdData>("ads"); }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString front_cover() const { return readText("front_cover"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageNumber() const { return readText("pageNumber"); }
    QString pageCount() const { return readText("pageCount"); }
    QString cart_total_quantity() const { return readText("cart_total_quantity"); }
};
