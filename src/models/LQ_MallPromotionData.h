#pragma once

#include "models/LQ_MallProductItemData.h"
#include "models/LQ_PromotionBaseData.h"

// The "data" of "activity/mall.json": a mall activity.
class LQ_MallPromotionData : public LQ_PromotionBaseData {
public:
    using LQ_PromotionBaseData::LQ_PromotionBaseData;

    QList<LQ_MallProductItemData> deals() const {
        return readList<LQ_MallProductItemData>("products");
    }
};
