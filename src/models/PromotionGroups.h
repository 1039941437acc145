#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include "models/LQPromo_sale_textItenData.h"

// The promotion lines of a product detail's "promo_sale_text" object, shared by the deal and the
// mall detail, which differ only in how one line reads its element.
namespace PromotionGroups {

template <class Fill>
QList<LQPromo_sale_textItenData> lines(const QJsonValue &promotions, Fill fill) {
    static const char *const groups[] = {
        "card", "gift", "reduce", "reduce_num", "reduce_price", "discount_for_Nth", "buy_x_free_y"};
    QList<LQPromo_sale_textItenData> kept;
    if (!promotions.isObject()) return kept;
    const QJsonObject object = promotions.toObject();
    for (const char *group : groups) {
        for (const QJsonValue &element : object.value(QLatin1StringView(group)).toArray()) {
            if (!element.isObject()) continue;
            LQPromo_sale_textItenData line;
            line.setType(QString::fromLatin1(group));
            fill(element.toObject(), line);
            // A line without a name at all stays; only an empty name is dropped.
            if (line.name() && line.name()->isEmpty()) continue;
            kept.append(line);
        }
    }
    return kept;
}

}  // namespace PromotionGroups
