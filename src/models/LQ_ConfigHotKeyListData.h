#pragma once

#include "models/LQ_BaseData.h"

// The "data" of "config/list.json": the hot keys of the filter panels.
class LQ_ConfigHotKeyListData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // The array as received (an empty array stays an empty array); nullopt otherwise.
    std::optional<QJsonArray> hotBrands() const { return arrayOrNone("hot_brand"); }
    std::optional<QJsonArray> hotCategories() const { return arrayOrNone("hot_category"); }
    std::optional<QJsonArray> hotFunctions() const { return arrayOrNone("hot_function"); }
    // Stored apart; the getters above always read the answer.
    void setHotBrands(const QJsonArray &value) { m_hotBrands = value; }
    void setHotCategories(const QJsonArray &value) { m_hotCategories = value; }
    void setHotFunctions(const QJsonArray &value) { m_hotFunctions = value; }

private:
    std::optional<QJsonArray> arrayOrNone(const char *key) const {
        const QJsonValue value = readRaw(key);
        if (!value.isArray()) return std::nullopt;
        return value.toArray();
    }
    QJsonArray m_hotBrands, m_hotCategories, m_hotFunctions;
};
