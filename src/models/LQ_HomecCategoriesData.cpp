/*
 * Builds the three deal filter lists from "filter_data". Each public getter passes one list key
 * and its all-entry label to choices, which adds the client-made entries.
 */
#include "models/LQ_HomecCategoriesData.h"

namespace {

QList<LQ_HomecCategoriesItemData> choices(const QJsonValue &filterData, const char *list,
                                          const QString &allName) {
    QList<LQ_HomecCategoriesItemData> items;
    const QJsonValue entries = filterData.toObject().value(QLatin1StringView(list));
    // A missing or non-array list, or a "filter_data" that is not an object, yields an empty list
    // with no all-entry.
    if (!entries.isArray()) return items;
    LQ_HomecCategoriesItemData all;
    all.setCategoryId(QString("0"));
    all.setCategoryName(allName);
    items.append(all);
    for (const QJsonValue &entry : entries.toArray()) {
        const QJsonObject object = entry.toObject();
        const QJsonValue id = object.value(QLatin1StringView("id"));
        const QJsonValue name = object.value(QLatin1StringView("name"));
        // Skips entries without a usable id or name: {"id":3,"name":"A"} is kept, while
        // {"id":null,"name":"B"} and {"id":5,"name":""} are dropped, as is any element that is not
        // an object.
        if (id.isUndefined() || id.isNull() || !name.isString() || name.toString().isEmpty())
            continue;
        LQ_HomecCategoriesItemData item;
        item.setCategoryId(LQ_BaseData::textOf(id));
        item.setCategoryName(name.toString());
        items.append(item);
    }
    return items;
}

}  // namespace

QList<LQ_HomecCategoriesItemData> LQ_HomecCategoriesData::categories() const {
    return choices(getDealsFilterData(), "categories", QStringLiteral("全部类型"));
}

QList<LQ_HomecCategoriesItemData> LQ_HomecCategoriesData::brands() const {
    return choices(getDealsFilterData(), "brands", QStringLiteral("全部品牌"));
}

QList<LQ_HomecCategoriesItemData> LQ_HomecCategoriesData::functions() const {
    return choices(getDealsFilterData(), "functions", QStringLiteral("全部功效"));
}
