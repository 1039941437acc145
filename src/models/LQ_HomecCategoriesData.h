#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_HomecCategoriesItemData.h"

// The deal filter lists of the same home-deals "data".
class LQ_HomecCategoriesData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QJsonValue getDealsFilterData() const { return readRaw("filter_data"); }
    // Each list starts with its all-entry (id "0") when the answer has the list at all.
    QList<LQ_HomecCategoriesItemData> categories() const;
    QList<LQ_HomecCategoriesItemData> brands() const;
    QList<LQ_HomecCategoriesItemData> functions() const;
};
