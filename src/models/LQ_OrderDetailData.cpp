/*
 * Builds the order lines from the values of the "item_details" object, in the order orderedKeys
 * gives; a non-object reads as an empty object.
 */
#include "models/LQ_OrderDetailData.h"

QList<LQ_OrderItemProductData> LQ_OrderDetailData::item_details() const {
    QList<LQ_OrderItemProductData> lines;
    const QJsonObject details = readRaw("item_details").toObject();
    for (const QString &key : orderedKeys(details))
        lines.append(LQ_OrderItemProductData(details.value(key)));
    return lines;
}
