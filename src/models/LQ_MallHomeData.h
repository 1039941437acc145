/*
 * Exposes each section of the mall home answer as a list of generic home elements, except hot
 * products, which are full product rows. Each accessor reads its own key only when it is called.
 * The section order comes back as raw JSON, and the caller interprets it.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_MallNewData.h"
#include "models/LQ_MallProductItemData.h"

// The "data" of "mall/home_v2.json".
class LQ_MallHomeData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQ_MallNewData> mall_focus_image() const {
        return readList<LQ_MallNewData>("mall_focus_image");
    }
    // The "brands" of the first "mall_brand" element.
    QList<LQ_MallNewData> mall_brand_shop() const;
    // The top categories come from the "mall_shopping_guide" key, not from a key named after the
    // method.
    QList<LQ_MallNewData> mall_top_category() const {
        return readList<LQ_MallNewData>("mall_shopping_guide");
    }
    // The brand logos are read from "mall_logo".
    QList<LQ_MallNewData> mall_brand_logo() const { return readList<LQ_MallNewData>("mall_logo"); }
    QList<LQ_MallProductItemData> mall_hot_products() const {
        return readList<LQ_MallProductItemData>("hot_products");
    }
    QList<LQ_MallNewData> mall_event_metro() const {
        return readList<LQ_MallNewData>("mall_event_metro");
    }
    // Left as raw JSON, because this class does not decide how the sections are ordered.
    QJsonValue mall_part_sort() const { return readRaw("sort"); }
    QList<LQ_MallNewData> mall_brand_recommend() const {
        return readList<LQ_MallNewData>("mall_brand_recommend");
    }
    QList<LQ_MallNewData> mall_bottom_recommend() const {
        return readList<LQ_MallNewData>("mall_bottom_recommend");
    }
    QList<LQ_MallNewData> mall_category() const {
        return readList<LQ_MallNewData>("mall_category");
    }
    // A top category's recommendations, stored under its label.
    QList<LQ_MallNewData> catagortyGuideRecommend(const QString &key) const {
        // The key is a top category's label, so any label not present in the answer reads like a
        // missing section.
        return listOf<LQ_MallNewData>(m_Dictionary().value(key));
    }
};
