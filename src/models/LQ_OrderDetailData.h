#pragma once

#include "models/LQ_AddressItemData.h"
#include "models/LQ_OrderItemData.h"
#include "models/LQ_OrderItemProductData.h"

// The "data" of "order/order.json".
class LQ_OrderDetailData : public LQ_OrderItemData {
public:
    using LQ_OrderItemData::LQ_OrderItemData;

    // The values of the "item_details" object, numeric keys in numeric order.
    QList<LQ_OrderItemProductData> item_details() const override;
    LQ_AddressItemData addressData() const { return readObject<LQ_AddressItemData>("address"); }
    QString payment_time() const { return readText("payment_time"); }
};
