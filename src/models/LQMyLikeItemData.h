/*
 * Each getter reads its key as text on every call. A number in the JSON comes back as its text,
 * and a missing or null key comes back as "".
 */
#pragma once

#include "models/LQ_BaseData.h"

// One liked product; subscribe_type "0" has no reminder.
class LQMyLikeItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString subscribe_type() const { return readText("subscribe_type"); }
    QString sale_type() const { return readText("sale_type"); }
    QString hash_id() const { return readText("hash_id"); }
    QString product_id() const { return readText("product_id"); }
    QString name() const { return readText("name"); }
    QString img() const { return readText("img"); }
    QString tag() const { return readText("tag"); }
};
