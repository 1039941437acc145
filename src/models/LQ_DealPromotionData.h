#pragma once

#include "models/LQ_HomeDealItemData.h"
#include "models/LQ_PromotionBaseData.h"

// The "data" of "activity/deal.json": a deal activity.
class LQ_DealPromotionData : public LQ_PromotionBaseData {
public:
    using LQ_PromotionBaseData::LQ_PromotionBaseData;

    QList<LQ_HomeDealItemData> deals() const { return readList<LQ_HomeDealItemData>("deals"); }
};
