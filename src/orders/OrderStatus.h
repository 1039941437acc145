#pragma once

#include <QColor>
#include <QString>

#include "models/LQ_OrderItemData.h"

// The one rule for order status texts and badge colours, shared by the order list and detail.
namespace OrderStatus {

inline const QColor kGreen(108, 176, 86);
inline const QColor kRed(238, 12, 89);
inline const QColor kGrey(191, 191, 191);

struct Look {
    QString text;  // empty for a code without a text of its own
    QColor color;
    bool known = false;  // the code has a row in the table
};

bool isCOD(const LQ_OrderItemData &order);
// "paid" in any letter case.
bool isPaid(const LQ_OrderItemData &order);
// The status as a number; missing or not numeric counts as 0.
int code(const LQ_OrderItemData &order);
Look judge(const LQ_OrderItemData &order);
// Not cash on delivery, or cash on delivery already paid.
bool isConfirmable(const LQ_OrderItemData &order);
// Some product line still waits for receipt confirmation ("0").
bool hasLineToConfirm(const LQ_OrderItemData &order);
// A hash id that names a deal: neither empty nor the text of an empty JSON object.
bool isUsableHashId(const QString &hashId);

}  // namespace OrderStatus
