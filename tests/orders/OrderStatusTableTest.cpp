/*
 * Checks OrderStatus::judge and the list's foot cell against a table of order states built in
 * code, with no server or screen. Each case gives the status text, the colour, and which foot
 * buttons show, at what x and with which tag. Other tests cover a product's price line, how the
 * head cell's status badge narrows for shorter text, and which hash ids count as usable. Small
 * builders turn a few strings into JSON orders, so each case names only status, payment method,
 * payment status, shipping and the lines' sub-statuses.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "orders/LQUserOderView.h"
#include "orders/OrderStatus.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// Every line shares price 12.5 and quantity 2, so only sub_status differs between the cases.
QJsonObject line(const char *subStatus) { return {{"sub_status", subStatus}, {"deal_price", "12.5"}, {"quantity", "2"}}; }

// A shipping object is added only when asked for; subStatuses default to a single "1".
LQ_OrderItemData order(const char *status, const char *method, const char *paid, bool shipping,
                       QList<const char *> subStatuses = {"1"}) {
    QJsonArray lines;
    for (const char *s : subStatuses) lines.append(line(s));
    QJsonObject o{{"status", status}, {"payment_method", method}, {"payment_status", paid}, {"item_details", lines}};
    if (shipping) o.insert("shipping", QJsonObject{{"logistic_name", "顺丰速运"}});
    return LQ_OrderItemData(o);
}

TEST(OrderStatusTable, TextsColoursAndFootButtons) {
    const QColor green = OrderStatus::kGreen, red = OrderStatus::kRed, grey = OrderStatus::kGrey;
    struct Case {
        LQ_OrderItemData order;
        QString text;
        QColor color;
        // Empty when no button shows; with two buttons the logistics one comes first.
        QString buttons;  // "title@x" left to right
    };
    // The table pins down case details: status "1" with "COD" is 待确认, but lowercase "cod" gives
    // 未付款 and a pay button. Status 2 with "PAID" in capitals still reads 已付款. An unknown "abc"
    // reads as cancelled in grey, and "8" gives empty text in green.
    const Case cases[] = {
        {order("", "AlipayMobileApp", "unpaid", false), "已取消", grey, ""},
        {order("0", "AlipayMobileApp", "unpaid", false), "已取消", grey, ""},
        {order("1", "COD", "unpaid", false), "待确认", green, ""},
        {order("1", "cod", "unpaid", false), "未付款", red, "立即支付@225"},
        {order("2", "COD", "paid", false), "已确认", green, ""},
        {order("2", "AlipayMobileApp", "PAID", false), "已付款", green, ""},
        {order("2", "AlipayMobileApp", "unpaid", false), "已确认", green, ""},
        {order("3", "COD", "unpaid", true, {"0"}), "已发货", green, "查看物流@225"},
        {order("3", "COD", "paid", false, {"0"}), "已签收", green, "确认收货@225"},
        {order("3", "AlipayMobileApp", "paid", true, {"1", "0"}), "已发货", green, "查看物流@147 确认收货@225"},
        {order("4", "AlipayMobileApp", "paid", true, {"1"}), "交易完成", green, "查看物流@225"},
        {order("4", "AlipayMobileApp", "paid", false, {"0"}), "交易完成", green, "确认收货@225"},
        {order("4", "AlipayMobileApp", "paid", false, {"1"}), "交易完成", green, ""},
        {order("5", "AlipayMobileApp", "unpaid", false), "已过期", grey, ""},
        {order("6", "AlipayMobileApp", "paid", false), "已退货", grey, ""},
        {order("7", "AlipayMobileApp", "paid", false), "正在配货", green, ""},
        {order("10", "AlipayMobileApp", "paid", false), "缺货取消", green, ""},
        {order("11", "AlipayMobileApp", "paid", true, {"0"}), "部分退货", green, ""},
        {order("12", "COD", "unpaid", true), "拒收", green, ""},
        {order("8", "AlipayMobileApp", "paid", false), "", green, ""},
        {order("abc", "AlipayMobileApp", "paid", false), "已取消", grey, ""},
    };
    // One cell serves every case, so these expectations hold only if setOrderStatus hides or
    // places both buttons afresh each time; otherwise a button from an earlier case would show up
    // in the next.
    LQOrderFootTableCell cell(QStringLiteral("FootCellIdentifier"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order.status().toStdString() + " " + c.order.payment_method().toStdString());
        // judge works from the order alone; the cell's buttons are checked separately below.
        const OrderStatus::Look look = OrderStatus::judge(c.order);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.color, c.color);
        cell.setOrderStatus(c.order);
        QStringList buttons;
        Button *logistics = cell.logisticsButton();
        Button *pay = cell.payAndComfireButton();
        // The x positions come from the cases: with both buttons, logistics sits at 147 and pay at
        // 225, and a lone button takes 225.
        if (!logistics->isHidden()) buttons << QStringLiteral("查看物流@%1").arg(View::frame(logistics).x());
        if (!pay->isHidden()) buttons << QStringLiteral("%1@%2").arg(pay->currentTitle()).arg(View::frame(pay).x());
        EXPECT_EQ(buttons.join(' '), c.buttons);
        // The tag tells pay from confirm: kPayTag when the title is 立即支付, kConfirmTag for any
        // other shown title.
        if (!pay->isHidden()) {
            EXPECT_EQ(View::tag(pay), pay->currentTitle() == "立即支付" ? LQOrderFootTableCell::kPayTag
                                                                        : LQOrderFootTableCell::kConfirmTag);
        }
    }
}

TEST(OrderStatusTable, PriceLinesAndBadgeWidth) {
    const LQ_OrderItemProductData plain(QJsonObject{{"deal_price", "12.5"}, {"quantity", "2"}});
    const LQ_OrderItemProductData shaded(
        QJsonObject{{"deal_price", "12.5"}, {"quantity", "2"}, {"attribute_selections", "01"}});
    // With true and an attribute selection, " 色号 " and the selection follow the quantity; with
    // false, or with no selection, the line ends at the quantity.
    EXPECT_EQ(LQOrderTableCell::priceLine(plain, true), "12.5元 * 2");
    EXPECT_EQ(LQOrderTableCell::priceLine(shaded, true), "12.5元 * 2 色号 01");
    EXPECT_EQ(LQOrderTableCell::priceLine(shaded, false), "12.5元 * 2");

    // The badge is measured with four characters and then with two: the shorter text must give a
    // narrower badge while the height stays 30.
    LQOrderHeadTableCell head(QStringLiteral("HeadCellIdentifier"));
    head.setLabelContent(QStringLiteral("交易完成"));
    const qreal four = View::frame(head.titleLabelView()).width();
    head.setLabelContent(QStringLiteral("拒收"));
    EXPECT_LT(View::frame(head.titleLabelView()).width(), four);
    EXPECT_EQ(View::frame(head.titleLabelView()).height(), 30);
}

// Blank text and the empty-object forms "{}" and "{\n}" are all rejected; a plain id such as
// "hd1001" is accepted.
TEST(OrderStatusTable, EmptyObjectHashIdsAreNotUsable) {
    for (const char *id : {"", "{}", "{\n}"}) EXPECT_FALSE(OrderStatus::isUsableHashId(QString::fromUtf8(id))) << id;
    EXPECT_TRUE(OrderStatus::isUsableHashId("hd1001"));
}

}  // namespace
