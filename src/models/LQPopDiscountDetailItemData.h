/*
 * Reads each field of a sale product as text when it is called. Prices and the discount stay as
 * the server's text, or as the text of a number, and any missing key gives "".
 */
#pragma once

#include "models/LQ_BaseData.h"

// One product of a brand sale.
class LQPopDiscountDetailItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString original_price() const { return readText("original_price"); }
    QString discounted_price() const { return readText("discounted_price"); }
    QString hash_id() const { return readText("hash_id"); }
    QString status() const { return readText("status"); }
    QString name() const { return readText("name"); }
    QString image() const { return readText("image"); }
    QString category() const { return readText("category"); }
    QString discount() const { return readText("discount"); }
    QString tag() const { return readText("tag"); }
};
