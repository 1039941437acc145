/*
 * Read-only view of one exchange offer within a LanQiGiftDataArray group: name, both prices, image
 * and identifiers, each as the server's text.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One low-price exchange offer of the cart.
class LanQiGiftDataItem : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString short_name() const { return readText("short_name"); }
    QString discounted_price() const { return readText("discounted_price"); }
    QString hash_id() const { return readText("hash_id"); }
    QString img() const { return readText("img"); }
    QString original_price() const { return readText("original_price"); }
    QString sku_no() const { return readText("sku_no"); }
    // sold_out is a text flag, not a bool; each caller decides how to read it.
    QString sold_out() const { return readText("sold_out"); }
};
