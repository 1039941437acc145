/*
 * Reads one order of a payment status answer. The success flag is not part of the answer; the
 * status model sets it after reading the list.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One order of a payment status; isSuccess tells which list it came from.
class LQ_PayMentOrderItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString order_id() const { return readText("order_id"); }
    QString balance_paid_amount() const { return readText("balance_paid_amount"); }
    QString payment_amount() const { return readText("payment_amount"); }
    QString total_price() const { return readText("total_price"); }
    QString shipping_system_name() const { return readText("shipping_system_name"); }
    QString reason() const { return readText("reason"); }
    bool isSuccess() const { return m_isSuccess; }
    void setIsSuccess(bool isSuccess) { m_isSuccess = isSuccess; }

private:
    // False until it is set, so an order built outside the status model counts as failed.
    bool m_isSuccess = false;
};
