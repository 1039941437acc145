/*
 * Turns a dictionary of index keys into a map from each key to its function entries.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_MallFunctionItemData.h"

// Functions by index key (no answer carries it today).
class LQ_MallFunctionListData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // QMap walks its keys in sorted order, whatever order the answer gave them in, and every key
    // gets an entry even when its list is empty.
    QMap<QString, QList<LQ_MallFunctionItemData>> functionListDict() const {
        QMap<QString, QList<LQ_MallFunctionItemData>> index;
        for (auto it = m_Dictionary().begin(); it != m_Dictionary().end(); ++it)
            index.insert(it.key(), listOf<LQ_MallFunctionItemData>(it.value()));
        return index;
    }
};
