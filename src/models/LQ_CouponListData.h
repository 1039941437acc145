#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_CouponItemData.h"

// The whole envelope of "promo_cards/list_for_cart.json" and
// "promo_cards/magic_box_list.json".
class LQ_CouponListData : public LQ_ResBaseData {
public:
    using LQ_ResBaseData::LQ_ResBaseData;

    // The coupons of the envelope's "data" array.
    QList<LQ_CouponItemData> couponList() const { return listOf<LQ_CouponItemData>(data()); }
};
