#pragma once

#include "models/LQ_BaseData.h"

// One brand sale of "pop/home.json".
class LQPopDiscountItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString end_time() const { return readText("end_time"); }
    QString plan_sell_time() const { return readText("plan_sell_time"); }
    QString typeID() const { return readText("type_id"); }
    QString start_time() const { return readText("start_time"); }
    QString partner_id() const { return readText("partner_id"); }
    QString name() const { return readText("title"); }
    // "big_pic" of the "image" object; nullopt when "image" is not an object.
    std::optional<QString> big_image() const { return imageText("big_pic"); }
    // "brand" (the logo) of the "image" object; nullopt when "image" is not an object.
    std::optional<QString> brand_image() const { return imageText("brand"); }
    QString min_discount() const { return readText("min_discount"); }
    QString max_discount() const { return readText("max_discount"); }
    QString is_new() const { return readText("is_new"); }
    QString is_end() const { return readText("is_end"); }

private:
    std::optional<QString> imageText(const char *key) const {
        const QJsonValue image = readRaw("image");
        if (!image.isObject()) return std::nullopt;
        return textOf(image.toObject().value(QLatin1StringView(key)));
    }
};
