#pragma once

#include <QList>
#include <functional>

#include "models/LQ_OrderItemProductData.h"

class LQ_PaymentData;
class ViewController;

// The roads my orders and the order detail share: paying an order again once its payment data
// has come, and confirming receipt of the lines that still wait for it.
namespace OrderRoads {

// Pushes the repay screen, made by name with the payment data and the order it was asked for,
// onto the screen's stack. False, and nothing pushed, when the data has no order, names another
// order or its total or balance is not an amount.
[[nodiscard]] bool pushRepay(ViewController *from, const LQ_PaymentData &data, const QString &orderID);

// Pushes confirm receipt with the order's lines at sub_status "0"; done runs when it finishes,
// unless the screen that opened it is gone by then.
void pushConfirmReceipt(ViewController *from, const QList<LQ_OrderItemProductData> &lines,
                        std::function<void()> done);

}  // namespace OrderRoads
