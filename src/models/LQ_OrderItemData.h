#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_OrderItemProductData.h"

// One order of the order list; base of the order detail.
class LQ_OrderItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString order_id() const { return readText("order_id"); }
    QString status() const { return readText("status"); }
    QString address_id() const { return readText("address_id"); }
    QString logistic_preference() const { return readText("logistic_preference"); }
    QString delivery_fee() const { return readText("delivery_fee"); }
    QString promo_card_discount_price() const { return readText("promo_card_discount_price"); }
    QString promo_cards() const { return readText("promo_cards"); }
    QString creation_time() const { return readText("creation_time"); }
    QString total_price() const { return readText("total_price"); }
    QString payment_amount() const { return readText("payment_amount"); }
    QString balance_paid_amount() const { return readText("balance_paid_amount"); }
    QString order_discount_price() const { return readText("order_discount_price"); }
    QString payment_method() const { return readText("payment_method"); }
    QString price_discount_amount() const { return readText("price_discount_amount"); }
    QString payment_status() const { return readText("payment_status"); }
    // "shipping" when the order has a shipping object (goods to track), else nullopt.
    std::optional<QString> shipping() const {
        if (!readRaw("shipping").isObject()) return std::nullopt;
        return QString("shipping");
    }
    // An array of lines in the list; the detail reads an object of lines instead.
    virtual QList<LQ_OrderItemProductData> item_details() const {
        return readList<LQ_OrderItemProductData>("item_details");
    }
};
