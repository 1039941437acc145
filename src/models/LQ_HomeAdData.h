/*
 * Wraps the home page's "ads" object, which LQ_HomePageData::ads hands out. "top" holds notices
 * without a picture, while "banner" and "bottom" hold entries that add "img". The focus images and
 * the "deal_event_metro" list come back in their own wrappers.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_HomeAdItemData.h"
#include "models/LQ_HomeBannerAdItemData.h"
#include "models/LQ_HomeDealFocusData.h"
#include "models/LQ_MallNewData.h"

// The "ads" block of the home page.
class LQ_HomeAdData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQ_HomeAdItemData> top() const { return readList<LQ_HomeAdItemData>("top"); }
    QList<LQ_HomeBannerAdItemData> banner() const {
        return readList<LQ_HomeBannerAdItemData>("banner");
    }
    QList<LQ_HomeBannerAdItemData> bottom() const {
        return readList<LQ_HomeBannerAdItemData>("bottom");
    }
    QList<LQ_HomeDealFocusData> focus_image() const {
        return readList<LQ_HomeDealFocusData>("focus_image");
    }
    QList<LQ_MallNewData> deal_event_metro() const {
        return readList<LQ_MallNewData>("deal_event_metro");
    }
};
