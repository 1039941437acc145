/*
 * Maps an order's status code, payment method and payment status to a badge text and colour, and
 * answers the questions about confirming receipt and hash ids. code feeds judge, and isCOD and
 * isPaid feed both judge and isConfirmable.
 */
#include "orders/OrderStatus.h"

namespace OrderStatus {

bool isCOD(const LQ_OrderItemData &order) { return order.payment_method() == QLatin1String("COD"); }

bool isPaid(const LQ_OrderItemData &order) {
    return order.payment_status().compare(QLatin1String("paid"), Qt::CaseInsensitive) == 0;
}

int code(const LQ_OrderItemData &order) {
    bool ok = false;
    // Spaces around the number are ignored, so " 3 " reads as 3; "3a" or "" reads as 0 and so
    // shows as cancelled.
    const int value = order.status().trimmed().toInt(&ok);
    return ok ? value : 0;
}

Look judge(const LQ_OrderItemData &order) {
    const bool cod = isCOD(order);
    const bool paid = isPaid(order);
    const auto green = [](const char *text) { return Look{QString::fromUtf8(text), kGreen, true}; };
    const auto grey = [](const char *text) { return Look{QString::fromUtf8(text), kGrey, true}; };
    switch (code(order)) {
    case 0: return grey("已取消");
    case 1: return cod ? green("待确认") : Look{QStringLiteral("未付款"), kRed, true};
    // Case 2 uses its first text only for a paid order that is not cash on delivery; case 3 uses
    // its first text only for a paid cash-on-delivery order.
    case 2: return green(!cod && paid ? "已付款" : "已确认");
    case 3: return green(cod && paid ? "已签收" : "已发货");
    case 4: return green("交易完成");
    case 5: return grey("已过期");
    case 6: return grey("已退货");
    case 7: return green("正在配货");
    case 10: return green("缺货取消");
    case 11: return green("部分退货");
    case 12: return green("拒收");
    // Codes without a row, such as 8 or 9, come back with empty text, green and known false.
    default: return Look{QString(), kGreen, false};
    }
}

bool isConfirmable(const LQ_OrderItemData &order) { return !isCOD(order) || isPaid(order); }

bool hasLineToConfirm(const LQ_OrderItemData &order) {
    for (const LQ_OrderItemProductData &line : order.item_details())
        if (line.sub_status() == QLatin1String("0")) return true;
    return false;
}

bool isUsableHashId(const QString &hashId) {
    if (hashId.isEmpty()) return false;
    QString squeezed = hashId;
    // Only newlines are dropped: "{\n}" becomes "{}" and is refused, while "{ }" still counts as
    // usable.
    squeezed.remove(QLatin1Char('\n'));
    return squeezed != QLatin1String("{}");
}

}  // namespace OrderStatus
