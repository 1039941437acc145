/*
 * Read-only view of one reminder row of the reminder list, covering its owner, product, type,
 * phone number, times, name and image, each as text.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One sale reminder.
class LQ_SubscribeItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString uid() const { return readText("uid"); }
    QString hash_id() const { return readText("hash_id"); }
    QString product_id() const { return readText("product_id"); }
    QString type() const { return readText("type"); }
    QString phone_number() const { return readText("phone_number"); }
    // Both times come back exactly as the server wrote them; nothing is parsed here.
    QString last_send_time() const { return readText("last_send_time"); }
    QString subscribe_time() const { return readText("subscribe_time"); }
    QString name() const { return readText("name"); }
    QString img() const { return readText("img"); }
};
