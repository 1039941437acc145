/*
 * Builds a one-order LQUserOderView directly, with no server, and reads the card's heading for
 * each blank creation time and for one real time. A blank time must leave the order number alone,
 * while the real one adds a formatted date after two spaces. No text on the view may be one that
 * BadAnswers::wordsAboutNothing reports.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "orders/LQUserOderView.h"
#include "support/BadAnswers.h"
#include "support/TestSupport.h"
#include "ui/TableView.h"
#include "views/LQHelper.h"

namespace {

// An Undefined value leaves creation_time out of the object entirely, so an absent key is tested
// apart from null or blank.
LQ_OrderItemData orderCreatedAt(const QJsonValue &created) {
    QJsonObject order{{"order_id", "9000123"}, {"status", "1"}, {"total_price", "45.00"},
                      {"item_details", QJsonObject{{"1", QJsonObject{{"hash_id", "h1"}, {"deal_short_name", "水润面霜"},
                                                                      {"deal_price", "40.00"}, {"quantity", "1"}}}}}};
    if (!created.isUndefined()) order.insert("creation_time", created);
    return LQ_OrderItemData(order);
}

// Only texts that start with 订单号 are kept, which are the card headings; all other texts on the
// view are ignored.
QStringList orderLines(QWidget *root) {
    QStringList lines;
    for (const QString &text : BadAnswers::visibleTexts(root))
        if (text.startsWith(QStringLiteral("订单号"))) lines << text;
    return lines;
}

}  // namespace

// An order whose creation time is none (left out, blank or "0") heads its card with its number and
// no day of 1970; one with a time names it beside the number.
TEST(OrderCardTimes, AnOrderCreatedAtNoTimeNamesNoDayOf1970) {
    auto values = BadAnswers::blankValues(BadAnswers::NumberKind::Time);
    // The expected date is built with LQHelper's own formatter and format, so the test does not
    // depend on the zone that formatter uses.
    values.append(QPair<QString, QJsonValue>{"a time", "1717200000"});
    for (const auto &[what, value] : values) {
        SCOPED_TRACE(what.toStdString());
        LQUserOderView view(QRectF(0, 0, 320, 480));
        LQOrderList list;
        list.orders << orderCreatedAt(value);
        list.totalGoodsPages = 1;
        view.setOrderListArray(list);
        view.show();
        // reloadData runs after show, so the table builds its cells for the new list before events
        // are processed.
        view.orderTableView()->reloadData();
        TestSupport::processEvents();
        EXPECT_EQ(BadAnswers::wordsAboutNothing(&view), QStringList());
        // The number and the date are separated by two spaces.
        const QStringList expected =
            what == "a time" ? QStringList{"订单号:9000123  " + LQHelper::formatDateWithTimeInterval(1717200000, "yyyy-M-d HH:mm")}
                             : QStringList{"订单号:9000123"};
        EXPECT_EQ(orderLines(&view), expected);
    }
}
