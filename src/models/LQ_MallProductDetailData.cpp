/*
 * Builds the two nested parts of a product detail: the favourite flag inside "favInfo", and the
 * promotion lines that PromotionGroups derives from the raw "promo_sale_text".
 */
#include "models/LQ_MallProductDetailData.h"

#include "models/PromotionGroups.h"

QString LQ_MallProductDetailData::is_fav() const {
    return textOf(readRaw("favInfo").toObject().value(QLatin1StringView("is_fav")));
}

QList<LQPromo_sale_textItenData> LQ_MallProductDetailData::promo_sale_text() const {
    return PromotionGroups::lines(readRaw("promo_sale_text"), [](const QJsonObject &element,
                                                                 LQPromo_sale_textItenData &line) {
        // Each line takes its name from an element's "show_name" and its image from "image".
        line.setName(textOf(element.value(QLatin1StringView("show_name"))));
        line.setImage(textOf(element.value(QLatin1StringView("image"))));
    });
}
