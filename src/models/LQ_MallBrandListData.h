#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_MallBrandItemData.h"

// The "data" of "mall/brands.json": index letter to brands.
class LQ_MallBrandListData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // Every key of the answer, each with its brands (an empty list for a non-array).
    QMap<QString, QList<LQ_MallBrandItemData>> brandListDict() const {
        QMap<QString, QList<LQ_MallBrandItemData>> index;
        for (auto it = m_Dictionary().begin(); it != m_Dictionary().end(); ++it)
            index.insert(it.key(), listOf<LQ_MallBrandItemData>(it.value()));
        return index;
    }
};
