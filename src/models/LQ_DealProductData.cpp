#include "models/LQ_DealProductData.h"

#include "models/PromotionGroups.h"

QString LQ_DealProductData::is_fav() const {
    return textOf(readRaw("favInfo").toObject().value(QLatin1StringView("is_fav")));
}

QList<LQPromo_sale_textItenData> LQ_DealProductData::promo_sale_text() const {
    // Unlike the mall detail, a missing "show_name" leaves the line without a name (kept), and
    // the line has no image; other values than a text are read as text.
    return PromotionGroups::lines(readRaw("promo_sale_text"), [](const QJsonObject &element,
                                                                 LQPromo_sale_textItenData &line) {
        const QJsonValue name = element.value(QLatin1StringView("show_name"));
        if (!name.isUndefined()) line.setName(textOf(name));
    });
}
