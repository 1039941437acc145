/*
 * Reads one cart recommendation as text: its hash id and product id, its discounted and original
 * prices, its discount, its image and its type.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One product the cart recommends; type "product" is a mall product.
class LQ_RecommendationProduct : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString hashID() const { return readText("hash_id"); }
    QString productName() const { return readText("product_name"); }
    QString discountedPrice() const { return readText("discounted_price"); }
    // Read from "original_price", while discountedPrice is read from "discounted_price".
    QString originPrice() const { return readText("original_price"); }
    QString discount() const { return readText("discount"); }
    QString productID() const { return readText("product_id"); }
    QString type() const { return readText("type"); }
    QString image() const { return readText("image"); }
};
