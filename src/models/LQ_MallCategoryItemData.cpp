/*
 * Builds a category list from a JSON value, then drops each entry whose name is empty or whose
 * count text is exactly "0".
 */
#include "models/LQ_MallCategoryItemData.h"

QList<LQ_MallCategoryItemData> LQ_MallCategoryItemData::keptCategories(const QJsonValue &value) {
    QList<LQ_MallCategoryItemData> kept = listOf<LQ_MallCategoryItemData>(value);
    kept.removeIf([](const LQ_MallCategoryItemData &category) {
        return category.category_name().isEmpty() || category.count() == QLatin1StringView("0");
    });
    return kept;
}
