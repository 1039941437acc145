/*
 * Reads a payment answer shared by cart and magic box payments: the orders paid, the delivery
 * address, and amounts in which the balance and the total price are never empty.
 */
#pragma once

#include "models/LQ_AddressItemData.h"
#include "models/LQ_BaseData.h"
#include "models/LQ_PaymentOrderData.h"

// The "data" of "cart/pay.json", "cart/pay_show.json" and "magic_box/pay.json".
class LQ_PaymentData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString is_balance_payment() const { return readText("is_balance_payment"); }
    QString order_id() const { return readText("order_id"); }
    // "0" when the server sends no balance.
    QString balance() const { return zeroWhenEmpty(readText("balance")); }
    QString total_price() const { return zeroWhenEmpty(readText("total_price")); }
    QList<LQ_PaymentOrderData> orders() const { return readList<LQ_PaymentOrderData>("orders"); }
    LQ_AddressItemData address() const { return readObject<LQ_AddressItemData>("address"); }

private:
    // Maps empty text to "0", so callers can treat the amount as a number; any other text passes
    // through unchanged, including spaces.
    static QString zeroWhenEmpty(const QString &text) {
        return text.isEmpty() ? QString("0") : text;
    }
};
