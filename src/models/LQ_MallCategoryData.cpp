/*
 * Picks the first of four link keys that a category tile carries and reads that key's value as
 * text.
 */
#include "models/LQ_MallCategoryData.h"

std::optional<QString> LQ_MallCategoryData::categoryType() const {
    static const QStringList kinds = {"category_id", "brand_id", "function_id", "search"};
    for (const QString &key : orderedKeys(m_Dictionary()))
        if (kinds.contains(key)) return key;
    return std::nullopt;
}

QString LQ_MallCategoryData::categoryTypeValue() const {
    const std::optional<QString> key = categoryType();
    // With no matching key the value is an empty string, so callers need not check categoryType
    // first.
    return key ? textOf(m_Dictionary().value(*key)) : QString("");
}
