// An order's creation time is one of the answers' times: none (absent, null, blank or "0") shows
// no date, and the last second any answer may name (2100-01-01 00:00:00 UTC) is a date. Neither
// hides my orders nor empties the order detail.
#include <gtest/gtest.h>

#include "OrdersTestSupport.h"
#include "orders/LanQi_OrderDetailViewController.h"
#include "orders/OrderDetailViews.h"
#include "platform/DeviceInfo.h"
#include "support/BadAnswers.h"

namespace {

// One creation-time case: the JSON value put into the fixture, and the date text the heading must
// contain, or null when the heading must hold the number alone.
struct CreationTime {
    const char *what;
    QJsonValue value;
    const char *shown;  // in the date beside the order number; none: no date at all
};

// There are five ways of giving no time and one real one. The absent case passes
// QJsonValue::Undefined, as the height test below does to leave keys out.
const CreationTime kCreationTimes[] = {
    {"zero", "0", nullptr},  {"blank", " ", nullptr}, {"empty", "", nullptr},
    {"null", QJsonValue::Null, nullptr}, {"absent", QJsonValue::Undefined, nullptr},
    {"the last time", "4102444800", "2100-1-1"},
};

class OrderTimesTest : public OrdersTest {
protected:
    // Pops the screen, lets the pop run, and clears the scripts so that a reply set up for one
    // case cannot answer the next.
    void leave() {
        nav()->popViewController(false);
        TestSupport::processEvents();
        m_server.clearScripts();
    }
};

TEST_F(OrderTimesTest, AnOrderWithoutATimeOrAtTheLastTimeIsListedWithTheOthers) {
    for (const CreationTime &time : kCreationTimes) {
        SCOPED_TRACE(time.what);
        // Only row 3 of the list fixture gets the case's time; every other order keeps its own.
        m_server.script("order/orders.json",
                        ScriptedReply{200, BadAnswers::with("order/orders.json", "data/rows/3/creation_time", time.value)});
        auto *screen = open<LanQi_MyOrdersViewController>(QStringLiteral("LanQi_MyOrdersViewController"));
        ASSERT_TRUE(screen);
        LQUserOderView *list = screen->listView(screen->currentPageIndex());
        ASSERT_TRUE(list);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        // The scripted page holds 9 orders; if the changed order were dropped or the page refused,
        // this count would differ.
        ASSERT_EQ(screen->orderListArray().orders.size(), 9);
        // The table gives cells only for rows on screen, so row 3 is scrolled into view before its
        // cell is asked for.
        list->orderTableView()->scrollToRowAtIndexPath(IndexPath{3, 0}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        auto *head = qobject_cast<LQOrderHeadTableCell *>(list->orderTableView()->cellForRowAtIndexPath(IndexPath{3, 0}));
        ASSERT_TRUE(head);
        const QString heading = head->orderIdAndTimelLabel()->text();
        // For the last time only the day "2100-1-1" is checked, not the hour, so the zone the date
        // is drawn in does not matter.
        if (time.shown) EXPECT_TRUE(heading.contains(time.shown)) << heading.toStdString();
        else EXPECT_EQ(heading, "订单号:" + screen->orderListArray().orders.at(3).order_id());
        // Checked in every case: a blank time read as zero would draw a date in 1970.
        EXPECT_FALSE(head->orderIdAndTimelLabel()->text().contains("1970"));
        leave();
    }
}

TEST_F(OrderTimesTest, AnOrderWithoutATimeOrAtTheLastTimeOpensItsDetail) {
    for (const CreationTime &time : kCreationTimes) {
        SCOPED_TRACE(time.what);
        // The reply comes from the 9000106 fixture, matching the orderId the screen is opened
        // with.
        m_server.script("order/order.json", ScriptedReply{200, BadAnswers::with("order/order.9000106.json",
                                                                                "data/creation_time", time.value)});
        auto *screen = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                             {{"orderId", "9000106"}});
        ASSERT_TRUE(screen);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        ASSERT_TRUE(screen->orderDetailData().has_value());
        EXPECT_TRUE(screen->orderDetailTableView()->isVisible());
        // Section 0, row 0 is the order-number cell; with a time it reads the number, a newline,
        // then the date.
        auto *cell = qobject_cast<LQOrderDetailTableCell *>(
            screen->orderDetailTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        ASSERT_TRUE(cell);
        // The order number does not depend on the time: without one it stands alone.
        if (time.shown) {
            EXPECT_TRUE(cell->contenLabel()->text().startsWith(QStringLiteral("订单号:9000106\n")));
            EXPECT_TRUE(cell->contenLabel()->text().contains(time.shown));
        } else {
            EXPECT_EQ(cell->contenLabel()->text(), QStringLiteral("订单号:9000106"));
        }
        EXPECT_EQ(BadAnswers::wordsAboutNothing(screen->view()), QStringList());
        leave();
    }
}

// A paid order that leaves out its coupon or balance amount draws nothing beside the name, never
// a lone "￥"; the amounts it gives are drawn as before.
TEST_F(OrderTimesTest, AnAmountTheOrderLeavesOutDrawsNoLoneCurrencySign) {
    // Each amount is blanked on its own while the other keeps its fixture value, so one label
    // empties and the other still shows its figure.
    for (const char *key : {"promo_card_discount_price", "balance_paid_amount"}) {
        for (const auto &[what, value] : BadAnswers::blankValues()) {
            SCOPED_TRACE(std::string(key) + " " + what.toStdString());
            m_server.script("order/order.json", ScriptedReply{200, BadAnswers::with("order/order.9000106.json",
                                                                                    QStringLiteral("data/") + key, value)});
            auto *screen = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                                 {{"orderId", "9000106"}});
            ASSERT_TRUE(screen);
            EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
            ASSERT_TRUE(screen->orderDetailData().has_value());
            TableView *table = screen->orderDetailTableView();
            table->scrollToRowAtIndexPath(IndexPath{3, 0}, TableView::ScrollPosition::Bottom, false);
            TestSupport::processEvents();
            // Row 3 holds the money cell, which is scrolled to the bottom so that it is built.
            auto *money = qobject_cast<LQOrderDetailShowTableCell *>(table->cellForRowAtIndexPath(IndexPath{3, 0}));
            ASSERT_TRUE(money);
            const bool coupon = QLatin1String(key) == "promo_card_discount_price";
            // For example, a blank coupon gives an empty coupon label, a balance of ￥20.00 and a
            // payment of ￥265.00. A blank balance gives a coupon of ￥0.00, an empty balance and a
            // payment of ￥285.00, which is 265 plus the 20.
            EXPECT_EQ(money->cashCouponLabel()->text(), coupon ? QString() : QStringLiteral("￥0.00"));
            EXPECT_EQ(money->accoutPayLabel()->text(), coupon ? QStringLiteral("￥20.00") : QString());
            EXPECT_EQ(money->shippingLabel()->text(), QStringLiteral("￥10.00"));
            // Without a balance part the whole total was paid otherwise.
            EXPECT_EQ(money->payLabel()->text(), coupon ? QStringLiteral("￥265.00") : QStringLiteral("￥285.00"));
            EXPECT_EQ(BadAnswers::wordsAboutNothing(screen->view()), QStringList());
            leave();
        }
    }
}

// At either height an order without its time, coupon and balance amounts draws its number alone
// in the first box and nothing beside the two amounts' names.
TEST_F(OrderTimesTest, AtEitherHeightAnOrderWithoutTimeOrAmountsDrawsWhatItHas) {
    const QSize screenSize = DeviceInfo::current().screenSize;
    // ScreenBack's destructor puts the device screen size back when the test leaves, including an
    // early return after a failed ASSERT.
    struct ScreenBack {
        QSize size;
        ~ScreenBack() { DeviceInfo::current().screenSize = size; }
    } screenBack{screenSize};
    QJsonValue body = BadAnswers::fixture("order/order.9000106.json");
    // All three keys are taken out of the body once, before both heights are run.
    for (const char *key : {"creation_time", "promo_card_discount_price", "balance_paid_amount"})
        body = BadAnswers::replaced(body, {"data", key}, QJsonValue::Undefined);
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        // Both heights are 320 wide; launchShown runs after the size is set, so the app is shown
        // at that size.
        DeviceInfo::current().screenSize = QSize(320, height);
        launchShown();
        m_server.script("order/order.json", ScriptedReply{200, BadAnswers::compact(body)});
        auto *screen = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                             {{"orderId", "9000106"}});
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->orderDetailData().has_value());
        TableView *table = screen->orderDetailTableView();
        auto *first = qobject_cast<LQOrderDetailTableCell *>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->contenLabel()->isVisible());
        EXPECT_EQ(first->contenLabel()->text(), QStringLiteral("订单号:9000106"));
        // The screenshots are saved per height to be looked at; nothing is asserted on them.
        TestSupport::saveScreenshot(m_window.get(), QStringLiteral("order_detail_without_time_%1").arg(height));
        table->scrollToRowAtIndexPath(IndexPath{3, 0}, TableView::ScrollPosition::Bottom, false);
        TestSupport::processEvents();
        auto *money = qobject_cast<LQOrderDetailShowTableCell *>(table->cellForRowAtIndexPath(IndexPath{3, 0}));
        ASSERT_TRUE(money);
        EXPECT_EQ(money->cashCouponLabel()->text(), QString());
        EXPECT_EQ(money->accoutPayLabel()->text(), QString());
        // ￥285.00 matches the case where only the balance is left out: without a balance part the
        // whole total counts as paid otherwise.
        EXPECT_EQ(money->payLabel()->text(), QStringLiteral("￥285.00"));
        EXPECT_EQ(BadAnswers::wordsAboutNothing(screen->view()), QStringList());
        TestSupport::saveScreenshot(m_window.get(), QStringLiteral("order_detail_without_amounts_%1").arg(height));
        leave();
    }
}

// An unpaid online order draws no money row: without a delivery fee it opens all the same and
// offers 立即支付.
TEST_F(OrderTimesTest, AnUnpaidOnlineOrderWithoutADeliveryFeeOpensToBePaid) {
    // Each blank form of delivery_fee goes on the unpaid 9000201 order, which must still open with
    // no alert, show its table and keep its pay button titled 立即支付.
    for (const auto &[what, value] : BadAnswers::blankValues()) {
        SCOPED_TRACE(what.toStdString());
        m_server.script("order/order.json",
                        ScriptedReply{200, BadAnswers::with("order/order.9000201.json", "data/delivery_fee", value)});
        auto *screen = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                             {{"orderId", "9000201"}});
        ASSERT_TRUE(screen);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        ASSERT_TRUE(screen->orderDetailData().has_value());
        EXPECT_TRUE(screen->orderDetailTableView()->isVisible());
        EXPECT_TRUE(screen->payAndComfireButton()->isVisible());
        EXPECT_EQ(screen->payAndComfireButton()->currentTitle(), QStringLiteral("立即支付"));
        leave();
    }
}

}  // namespace
