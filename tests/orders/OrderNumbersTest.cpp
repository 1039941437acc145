// Every number an order card shows, replaced by one the shop cannot mean: my orders refuses the
// answer with words, draws nothing of it and keeps nothing of it.
#include <gtest/gtest.h>

#include "OrdersTestSupport.h"
#include "api/LanqiBaseAction.h"
#include "orders/LanQi_OrderDetailViewController.h"
#include "support/BadAnswers.h"

namespace {

using BadAnswers::NumberKind;
using BadAnswers::ShownNumber;

// The card's total, a line's price and quantity, the order number and the creation time.
const ShownNumber kOrderNumbers[] = {
    {"data/rows/0/total_price", NumberKind::Amount},
    {"data/rows/1/item_details/0/deal_price", NumberKind::Amount},
    {"data/rows/0/item_details/1/quantity", NumberKind::Count},
    {"data/rows/2/order_id", NumberKind::Count},
    {"data/rows/3/creation_time", NumberKind::Time, true},
};

class OrderNumbersTest : public OrdersTest {
protected:
    LanQi_MyOrdersViewController *openOrders() {
        return open<LanQi_MyOrdersViewController>(QStringLiteral("LanQi_MyOrdersViewController"));
    }
    static LQUserOderView *current(LanQi_MyOrdersViewController *screen) {
        return screen->listView(screen->currentPageIndex());
    }
    void leave() {
        nav()->popViewController(false);
        TestSupport::processEvents();
        m_server.clearScripts();
    }
};

TEST_F(OrderNumbersTest, ImpossibleNumbersOnACardAreRefusedWithWordsAndNothingIsDrawn) {
    const QString fixture = QStringLiteral("order/orders.json");
    for (const ShownNumber &number : kOrderNumbers) {
        for (const auto &[name, value] : BadAnswers::impossibleValues(number.kind)) {
            const QString what = QString::fromLatin1(number.path) + ' ' + name;
            SCOPED_TRACE(what.toStdString());
            m_server.script("order/orders.json", ScriptedReply{200, BadAnswers::with(fixture, number.path, value)});
            LanQi_MyOrdersViewController *screen = openOrders();
            ASSERT_TRUE(screen);
            LQUserOderView *list = current(screen);
            ASSERT_TRUE(list);
            // An order without a creation time shows none: a null one is left out, not refused.
            if (number.optional && value.isNull()) {
                EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
                ASSERT_EQ(screen->orderListArray().orders.size(), 9);
                list->orderTableView()->scrollToRowAtIndexPath(IndexPath{3, 0}, TableView::ScrollPosition::Middle,
                                                               false);
                TestSupport::processEvents();
                auto *head = qobject_cast<LQOrderHeadTableCell *>(
                    list->orderTableView()->cellForRowAtIndexPath(IndexPath{3, 0}));
                ASSERT_TRUE(head);
                EXPECT_EQ(head->orderIdAndTimelLabel()->text(),
                          "订单号:" + screen->orderListArray().orders.at(3).order_id());
                leave();
                continue;
            }
            EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(30001));
            EXPECT_TRUE(screen->orderListArray().orders.isEmpty());
            EXPECT_TRUE(list->orderTableView()->isHidden() || list->orderTableView()->numberOfSections() == 0);
            EXPECT_EQ(BadAnswers::textsShowing(screen->view(), value, number.kind), QStringList());
            leave();
        }
    }
}

// A further page with an impossible number adds nothing: the first page stays as it was.
TEST_F(OrderNumbersTest, ARefusedFurtherPageKeepsTheFirstPageAlone) {
    LanQi_MyOrdersViewController *screen = openOrders();
    ASSERT_TRUE(screen);
    const QList<LQ_OrderItemData> first = screen->orderListArray().orders;
    ASSERT_EQ(first.size(), 20);
    QJsonObject data = m_shop->fixtureData("order/orders.json");
    data["pageNumber"] = "2";
    data["pageCount"] = "2";
    m_server.script("order/orders.json",
                    orderReply(BadAnswers::replaced(data, {"rows", "0", "item_details", "0", "quantity"}, "0.5")));
    screen->requestUserOderListAction(2);
    EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(30001));
    EXPECT_EQ(screen->orderListArray().orders, first);
    EXPECT_EQ(current(screen)->orderTableView()->numberOfSections(), 20);
}

// The order detail holds to the same rule for the same numbers, and keeps a good order shown.
TEST_F(OrderNumbersTest, TheDetailRefusesTheSameNumbersAndKeepsWhatItShowed) {
    const QString fixture = QStringLiteral("order/order.json");
    auto *screen = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                         {{"orderId", "9000170"}});
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->orderDetailData().has_value());
    const LQ_OrderDetailData shown = *screen->orderDetailData();
    const ShownNumber numbers[] = {
        {"data/total_price", NumberKind::Amount},
        {"data/delivery_fee", NumberKind::Amount},
        {"data/item_details/10/deal_price", NumberKind::Amount},
        {"data/item_details/2/quantity", NumberKind::Count},
        {"data/order_id", NumberKind::Count},
        {"data/creation_time", NumberKind::Time, true},
    };
    for (const ShownNumber &number : numbers) {
        for (const auto &[name, value] : BadAnswers::impossibleValues(number.kind)) {
            if (number.optional && value.isNull()) continue;  // no time: none shown
            SCOPED_TRACE(std::string(number.path) + ' ' + name.toStdString());
            m_server.script("order/order.json", ScriptedReply{200, BadAnswers::with(fixture, number.path, value)});
            // An order changed elsewhere is asked again when the shopper comes back to it.
            NotificationCenter::defaultCenter().post(QStringLiteral("YK_ORDERSTATE_CHANGE"));
            nav()->pushViewController(PlaceholderScreens::make(QStringLiteral("Elsewhere"), {}), false);
            TestSupport::processEvents();
            nav()->popViewController(false);
            EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(30001));
            ASSERT_TRUE(screen->orderDetailData().has_value());
            EXPECT_EQ(*screen->orderDetailData(), shown);
            EXPECT_EQ(BadAnswers::textsShowing(screen->view(), value, number.kind), QStringList());
            m_server.clearScripts();
        }
    }
}

}  // namespace
