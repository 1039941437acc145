/*
 * Wraps one page of coupons: rows yields the coupons as LQ_CouponItemData, and the paging counters
 * come back as text that needs converting before comparing pages.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_CouponItemData.h"

// The "data" of "promo_cards/list.json": a page of the shopper's coupons.
class LQ_CouponData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQ_CouponItemData> rows() const { return readList<LQ_CouponItemData>("rows"); }
    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    QString pageNumber() const { return readText("pageNumber"); }
    QString pageCount() const { return readText("pageCount"); }
};
