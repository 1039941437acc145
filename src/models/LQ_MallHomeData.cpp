/*
 * Takes the brand shops from the "brands" of the first "mall_brand" element only; any later
 * elements are ignored.
 */
#include "models/LQ_MallHomeData.h"

QList<LQ_MallNewData> LQ_MallHomeData::mall_brand_shop() const {
    const QJsonArray brands = readRaw("mall_brand").toArray();
    if (brands.isEmpty() || !brands.first().isObject()) return {};
    return listOf<LQ_MallNewData>(brands.first().toObject().value(QLatin1StringView("brands")));
}
