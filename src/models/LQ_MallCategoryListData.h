#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_MallCategoryItemData.h"

// The whole envelope of "mall/allcategories.json".
class LQ_MallCategoryListData : public LQ_ResBaseData {
public:
    using LQ_ResBaseData::LQ_ResBaseData;

    // The first-level categories of "data", by the same dropping rule as sub-categories.
    QList<LQ_MallCategoryItemData> categoryList() const {
        return LQ_MallCategoryItemData::keptCategories(data());
    }
};
