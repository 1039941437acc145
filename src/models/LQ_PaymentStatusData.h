/*
 * Reads a payment status answer: the status text and its HTML, the amounts split between balance
 * and gateway, and the orders that succeeded or failed.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_PayMentOrderItemData.h"

// The "data" of "cart/payment_status.json".
class LQ_PaymentStatusData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString status_html() const { return readText("html"); }
    QString status() const { return readText("status"); }
    QString total_amount() const { return readText("total_amount"); }
    QString real_payment_balance_amount() const { return readText("real_payment_balance_amount"); }
    QString real_payment_gateway_amount() const { return readText("real_payment_gateway_amount"); }
    QList<LQ_PayMentOrderItemData> success_orders() const { return marked("success_orders", true); }
    QList<LQ_PayMentOrderItemData> failed_orders() const { return marked("failed_orders", false); }

private:
    // Reads the list under the key and stamps each order with the given success value, so one
    // order type serves both lists; for example, two "failed_orders" rows come back with isSuccess
    // false.
    QList<LQ_PayMentOrderItemData> marked(const char *key, bool success) const {
        QList<LQ_PayMentOrderItemData> orders = readList<LQ_PayMentOrderItemData>(key);
        for (LQ_PayMentOrderItemData &order : orders) order.setIsSuccess(success);
        return orders;
    }
};
