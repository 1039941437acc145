/*
 * Reads the cart answer's "data" on demand. Each getter looks up its key again on every call and
 * nothing is cached. Totals come back as text, and the line, gift and recommendation lists come
 * back as wrapper lists.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_CartShowProductData.h"
#include "models/LQ_RecommendationProduct.h"
#include "models/LanQiGiftDataArray.h"

// The "data" of "cart/show.json" and "cart/update.json".
class LQ_CartData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // Reads the singular key "cart", and the recommendations below likewise come from the singular
    // key "recommendation_product".
    QList<LQ_CartShowProductData> carts() const { return readList<LQ_CartShowProductData>("cart"); }
    QString cart_tips() const { return readText("cart_tips"); }
    QString total_items_amount() const { return readText("total_items_amount"); }
    QString total_quantity() const { return readText("total_quantity"); }
    QString activity_content() const { return readText("activity_content"); }
    QList<LanQiGiftDataArray> gift_items() const {
        return readList<LanQiGiftDataArray>("gift_items");
    }
    QList<LQ_RecommendationProduct> recommendation_products() const {
        return readList<LQ_RecommendationProduct>("recommendation_product");
    }
};
