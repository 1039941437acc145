/*
 * Wraps the whole logistics envelope. logisticsInfos reads the tracking events under
 * "shipping_info" of "data". The four carrier getters share carrierText, which reads
 * "logistic_info" of the same "data".
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_LogisticsItemData.h"

// The whole envelope of "order/logistics.json".
class LQ_LogisticsData : public LQ_ResBaseData {
public:
    using LQ_ResBaseData::LQ_ResBaseData;

    QList<LQ_LogisticsItemData> logisticsInfos() const {
        return listOf<LQ_LogisticsItemData>(
            data().toObject().value(QLatin1StringView("shipping_info")));
    }
    // The carrier texts: nullopt when "data" is not an object, "" when the carrier lacks them.
    std::optional<QString> web() const { return carrierText("web"); }
    std::optional<QString> logistic_track_no() const { return carrierText("logistic_track_no"); }
    std::optional<QString> phone() const { return carrierText("phone"); }
    std::optional<QString> name() const { return carrierText("name"); }

private:
    std::optional<QString> carrierText(const char *key) const {
        const QJsonValue payload = readRaw("data");
        // With "data" as [] all four getters return nullopt; with "data" as {} they return a value
        // from textOf even though "logistic_info" is absent.
        if (!payload.isObject()) return std::nullopt;
        const QJsonValue info = payload.toObject().value(QLatin1StringView("logistic_info"));
        return textOf(info.toObject().value(QLatin1StringView(key)));
    }
};
