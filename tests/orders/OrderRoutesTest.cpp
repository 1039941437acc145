/*
 * Drives Go2PageUtility through the order screens one after another (the order list, an order's
 * detail, its logistics, receipt confirmation and the order notes) and checks that each call
 * leaves the expected controller on top, carrying the id it was given. Each route starts from
 * whatever top() is, so each screen must be idle before the next one is pushed over it. A second
 * test routes to the order list from outside and checks that it lands on the user tab's own
 * navigation stack and shows the tab bar again. Every route is followed by processEvents before
 * the top screen is read.
 */
#include <gtest/gtest.h>

#include "OrdersTestSupport.h"
#include "orders/LanQi_ConfirmReiceptViewController.h"
#include "orders/LanQi_OrderDetailViewController.h"
#include "orders/LanQi_OrderInstructionViewController.h"
#include "orders/LanQi_TransportInfoViewController.h"
#include "shell/Go2PageUtility.h"

namespace {

// Holds no state of its own; top(), topAs, idle, tab and the scripted shop all come from
// OrdersTest.
class OrderRoutesTest : public OrdersTest {};

TEST_F(OrderRoutesTest, TheRouterOpensTheRealOrderScreens) {
    ViewController *from = top();
    Go2PageUtility::go2MyOrderController(from);
    // The top screen is read only after processEvents, so whatever the route left queued has run
    // by then.
    TestSupport::processEvents();
    auto *orders = topAs<LanQi_MyOrdersViewController>();
    ASSERT_TRUE(orders);
    EXPECT_EQ(topClass(), "LanQi_MyOrdersViewController");
    // The detail route starts from top(), so the list must be idle, as OrdersTest judges it,
    // before the detail is pushed over it.
    ASSERT_TRUE(idle(orders));

    // Only the order id is checked on the detail; the hash id "hd1002" is passed along unchecked.
    Go2PageUtility::go2OrderDetailViewController(top(), "9000170", "hd1002");
    TestSupport::processEvents();
    auto *detail = topAs<LanQi_OrderDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderId(), "9000170");
    ASSERT_TRUE(idle(detail));

    Go2PageUtility::go2TransportInfoViewController(top(), "9000170");
    TestSupport::processEvents();
    auto *logistics = topAs<LanQi_TransportInfoViewController>();
    ASSERT_TRUE(logistics);
    EXPECT_EQ(logistics->orderId(), "9000170");
    ASSERT_TRUE(idle(logistics));

    int resumed = 0;
    QVariantList lines;
    // Each line of the 9000170 fixture's item details is passed as its dictionary in a QVariant,
    // so the confirm screen should count 2 lines.
    for (const auto &line : LQ_OrderDetailData(m_shop->fixtureData("order/order.9000170.json")).item_details())
        lines << QVariant(line.m_Dictionary());
    Go2PageUtility::go2ConfirmReceiptViewController(top(), [&](const QVariant &) { ++resumed; }, lines);
    TestSupport::processEvents();
    auto *confirm = topAs<LanQi_ConfirmReiceptViewController>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->arrayCount(), 2);

    Go2PageUtility::go2OrderInstrumentController(top());
    TestSupport::processEvents();
    auto *notes = topAs<LanQi_OrderInstructionViewController>();
    ASSERT_TRUE(notes);
    // qobject_cast yields null if the title view is not a Label, and the test then fails instead
    // of reading a wrong widget.
    EXPECT_EQ(qobject_cast<Label *>(notes->navigationItem()->titleView())->text(), "订单说明");
    // A content height above 200 shows that the notes text was laid out, not left empty.
    EXPECT_GT(notes->notesView()->contentSize().height(), 200);
}

TEST_F(OrderRoutesTest, TheOrderListOnTheUserTabShowsTheTabBarAgain) {
    // The tab bar is hidden first, so the later check shows that the route itself brought it back.
    tabs()->hidesTabBar(true, false);
    Go2PageUtility::go2ViewControllerOfOrderList();
    TestSupport::processEvents();
    // The route pushes onto tab 4's navigation controller, not onto top(), so the list is looked
    // for there.
    NavigationController *userTab = tab(4);
    auto *orders = dynamic_cast<LanQi_MyOrdersViewController *>(userTab->topViewController());
    ASSERT_TRUE(orders);
    ASSERT_TRUE(idle(orders));
    EXPECT_FALSE(tabs()->isTabBarHidden());
    // There are 20 sections, one per order on the fixture's first page, as in the other list
    // tests.
    EXPECT_EQ(orders->listView(0)->orderTableView()->numberOfSections(), 20);
}

}  // namespace
