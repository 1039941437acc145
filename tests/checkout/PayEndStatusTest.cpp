/*
 * Checks the payment-status screen against status answers served by the sandbox: all paid, paid
 * and failed, all failed, failed requests, answers without orders, and empty or logged-out cases.
 * Each test sets the answer with answerStatus before the screen is opened, or before the
 * reappearance it wants answered, then reads the screen's title, header picture, table sections,
 * rows, cell colours and positions, buttons and navigation. statusEnvelope and failedOrder build
 * answers in the server's shape, and PayStatusTest adds cell lookup, table-relative positions and
 * analytics counts. Pushing and popping a screen over the status screen makes it ask again, which
 * several tests use to send a second request.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <cmath>

#include "PayEndTestSupport.h"
#include "checkout/LQPayStatusTableCell.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/Buttons.h"

// The payment-status screen against the sandbox's status answers: all paid, paid and failed,
// all failed; its two ways on; asking again on every appearance.
namespace {

using PayEndStatusScreen = LanQiPayStatusViewController;

// Builds the envelope the status request is answered with: result defaults to "1", error stays
// empty, and the message is optional. Passing result "0" with a message makes the request fail;
// the answer is written as compact JSON.
QByteArray statusEnvelope(const QJsonValue &data, const QString &result = "1", const QString &message = {}) {
    return QJsonDocument(QJsonObject{{"result", result}, {"error", ""}, {"message", message}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// Every failed order shares the price and shipper, so a test varies only the id and the reason
// text, whose measured height drives the row layout.
QJsonObject failedOrder(const QString &id, const QString &reason) {
    return QJsonObject{{"order_id", id}, {"total_price", "10.00"}, {"shipping_system_name", "蓝琪自营"}, {"reason", reason}};
}

// Adds to PayEndTest's server, tabs and openStatus the lookups these tests repeat: a cell by path,
// a view's x in the table and a count of analytics entries.
class PayStatusTest : public PayEndTest {
protected:
    // Scrolls the row into view and runs the event loop before asking for the cell, so rows
    // outside the visible area have a laid-out cell; the cast gives null when the row holds
    // another cell type.
    LQPayStatusTableCell *cell(PayEndStatusScreen *screen, const IndexPath &path) {
        TableView *table = screen->orderStatusTableView();
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return qobject_cast<LQPayStatusTableCell *>(table->cellForRowAtIndexPath(path));
    }
    // A view's x in the table: where the shopper sees it.
    static int xInTable(PayEndStatusScreen *screen, QWidget *view) {
        // Maps the view's origin into the table, so the x ignores the cell's own offset; for
        // example a background at 40 reads the same in every row.
        return view->mapTo(screen->orderStatusTableView(), QPoint(0, 0)).x();
    }
    // Counts exact matches of the entry among all recorded analytics, so tests take the difference
    // before and after an action.
    int countOf(const QString &entry) const { return int(Analytics::current().recorded().count(entry)); }
};

// One case per kind of answer, checked on a fresh screen each time.
TEST_F(PayStatusTest, EachKindOfResultHasItsTitleHeaderRowsAndLayout) {
    // rows gives the row count of each section in order; paidEvents is how many success events one
    // opening adds.
    struct Case {
        const char *fixture;
        QString title;
        QString header;
        QList<int> rows;
        int backgroundX;  // narrow 40, wide 10
        QString firstOrder;
        int paidEvents;
    };
    // Paid sections have three rows (order, amount, shipper) and failed sections two (order,
    // reason), so {3, 2} means one paid order then one failed. The background sits at 40 only when
    // everything is paid, and the all-failed case adds no success event.
    const QList<Case> cases = {
        {"cart/payment_status.TPAID.json", "支付成功", "submit_order", {3, 3}, 40, "9000301", 1},
        {"cart/payment_status.json", "部分订单支付失败", "submit_order", {3, 2}, 10, "9000201", 1},
        {"cart/payment_status.TFAILED.json", "支付失败", "BillFailed", {2, 2}, 10, "9000401", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        // Returning tab 0 to its root stops each case's screen from stacking on the last one, so
        // top and openStatus see only this case's screen.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
        answerStatus(fixture(c.fixture));
        // Read before opening, so only the events of this opening are counted.
        const int eventsBefore = countOf("event paystatus_success");
        PayEndStatusScreen *screen = openStatus("T1");
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->shownTitle(), c.title);
        EXPECT_EQ(screen->headerPicture(), c.header);
        EXPECT_EQ(countOf("event paystatus_success") - eventsBefore, c.paidEvents);
        TableView *table = screen->orderStatusTableView();
        ASSERT_EQ(table->numberOfSections(), c.rows.size());
        for (int s = 0; s < c.rows.size(); ++s) EXPECT_EQ(table->numberOfRowsInSection(s), c.rows[s]);

        LQPayStatusTableCell *first = cell(screen, {0, 0});
        ASSERT_TRUE(first);
        EXPECT_EQ(first->titleLabel()->text(), "订单1");
        EXPECT_EQ(first->subTitleLabel()->text(), c.firstOrder);
        EXPECT_EQ(xInTable(screen, first->backgroundImageView()), c.backgroundX);
        EXPECT_TRUE(first->rightImageView()->isVisible());
        // The icon on an order row stands at 245 whatever the kind of answer, while the background
        // moves between 40 and 10.
        EXPECT_EQ(xInTable(screen, first->rightImageView()), 245);
        // Every row under a first row keeps no icon, whatever cell it reuses.
        LQPayStatusTableCell *second = cell(screen, {0, 1});
        ASSERT_TRUE(second);
        // Row 1 is the amount row when paid and the reason row when failed; neither shows the
        // icon.
        EXPECT_FALSE(second->rightImageView()->isVisible());
        EXPECT_EQ(xInTable(screen, second->backgroundImageView()), c.backgroundX);
    }
}

// Uses the mixed answer: section 0 is the paid order, section 1 the failed one.
TEST_F(PayStatusTest, PaidRowsShowAmountInGreenAndTheShipperFailedRowsTheReason) {
    answerStatus(fixture("cart/payment_status.json"));
    PayEndStatusScreen *screen = openStatus("T1");
    ASSERT_TRUE(screen);
    LQPayStatusTableCell *amount = cell(screen, {0, 1});
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->titleLabel()->text(), "应付总额");
    EXPECT_EQ(amount->subTitleLabel()->text(), "207元");
    // Only the amount's value is green; the title beside it is grey, and other values are black.
    EXPECT_EQ(amount->subTitleLabel()->textColor().rgb(), QColor(93, 163, 59).rgb());
    EXPECT_EQ(amount->titleLabel()->textColor().rgb(), QColor(138, 138, 138).rgb());
    LQPayStatusTableCell *shipper = cell(screen, {0, 2});
    EXPECT_EQ(shipper->titleLabel()->text(), "发货商");
    EXPECT_EQ(shipper->subTitleLabel()->text(), "蓝琪自营");
    EXPECT_EQ(shipper->subTitleLabel()->textColor().rgb(), QColor(0, 0, 0).rgb());

    // A failed section starts with its order row too, numbered across all sections, so the second
    // order reads "订单2".
    LQPayStatusTableCell *failed = cell(screen, {1, 0});
    EXPECT_EQ(failed->titleLabel()->text(), "订单2");
    EXPECT_EQ(failed->subTitleLabel()->text(), "9000202");
    EXPECT_EQ(failed->subTitleLabel()->width(), 80);  // narrowed beside the failure icon
    LQPayStatusTableCell *reason = cell(screen, {1, 1});
    EXPECT_EQ(reason->titleLabel()->text(), "失败原因");
    EXPECT_EQ(reason->subTitleLabel()->text(), "库存不足，订单已取消");
    EXPECT_EQ(reason->subTitleLabel()->textColor().rgb(), QColor(0, 0, 0).rgb());
}

TEST_F(PayStatusTest, AReasonRowGrowsWithItsTextAndJustAbove24ItsPictureIsLowerThanTheRow) {
    // A long reason: several lines, the row H + 16 high.
    const QString longReason = QString::fromUtf8(
        "支付宝返回交易关闭：买家在规定时间内未完成付款，订单已自动取消，请重新下单");
    // The long text must measure above 24, the same threshold the edge case sits just over, and is
    // then expected to grow its row to trunc(H) + 16.
    const qreal longH = PayEndStatusScreen::reasonHeight(longReason);
    ASSERT_GT(longH + 20, 44);
    // A reason whose height lies just above 24: the row stays 44, its picture is H + 16.
    QString edge;
    // Text height depends on the font, so the edge text is found by search: up to 11 copies of one
    // character followed by up to 11 digits, until the measured height falls strictly between 24
    // and 25. The break leaves only the inner loop; the isEmpty test in the outer condition stops
    // the rest.
    for (int chinese = 0; chinese < 12 && edge.isEmpty(); ++chinese)
        for (int digits = 0; digits < 12; ++digits) {
            const QString text = QString(chinese, QChar(0x8BA2)) + QString(digits, u'1');
            const qreal h = PayEndStatusScreen::reasonHeight(text);
            if (h > 24 && h < 25) {
                edge = text;
                break;
            }
        }
    ASSERT_FALSE(edge.isEmpty());
    const qreal edgeH = PayEndStatusScreen::reasonHeight(edge);

    // Three failed orders with a short, the long and the edge reason; with no paid orders each
    // section has two rows, and the reason is row 1.
    answerStatus(statusEnvelope(QJsonObject{
        {"success_orders", QJsonArray()},
        {"failed_orders", QJsonArray{failedOrder("1", "超时"), failedOrder("2", longReason), failedOrder("3", edge)}}}));
    PayEndStatusScreen *screen = openStatus("T1");
    ASSERT_TRUE(screen);
    TableView *table = screen->orderStatusTableView();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 44);
    // The row height is the reason height truncated to whole pixels plus 16, e.g. H = 30.6 gives
    // 46.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 1}).height(), std::trunc(longH) + 16);
    // For the edge text, e.g. H = 24.5, trunc(H) + 16 is 40, so the row keeps 44 while its picture
    // is about 40.5 high, which the last check asserts.
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 1}).height(), 44);

    LQPayStatusTableCell *longRow = cell(screen, {1, 1});
    ASSERT_TRUE(longRow);
    // A tolerance of 1 because widget sizes are whole pixels while the measured height is not.
    EXPECT_NEAR(longRow->subTitleLabel()->height(), longH, 1);
    EXPECT_NEAR(longRow->backgroundImageView()->height(), longH + 16, 1);
    LQPayStatusTableCell *edgeRow = cell(screen, {2, 1});
    ASSERT_TRUE(edgeRow);
    EXPECT_NEAR(edgeRow->backgroundImageView()->height(), edgeH + 16, 1);
    EXPECT_LT(edgeRow->backgroundImageView()->height(), 44);
}

TEST_F(PayStatusTest, EveryAppearanceAsksAgainAndTellsTheOrderListLoggedOutNothing) {
    answerStatus(fixture("cart/payment_status.TPAID.json"));
    int changes = 0;
    // The observer object owns the registration; the lambda counts each order-state notification
    // sent.
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, "YK_ORDERSTATE_CHANGE",
                                                    [&](const Notification &) { ++changes; });
    PayEndStatusScreen *screen = openStatus("T202612129001");
    ASSERT_TRUE(screen);
    // Opening sends exactly one status request, naming the trade in its order_id field, and sends
    // the notification once.
    ASSERT_EQ(requestsTo("cart/payment_status.json").size(), 1);
    EXPECT_EQ(requestsTo("cart/payment_status.json").first().field("order_id"), "T202612129001");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(tabs()->isTabBarHidden());

    // Back from a screen pushed over it.
    tab(0)->pushViewController(new ViewController, false);
    TestSupport::processEvents();
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/payment_status.json").size() == 2; }));
    EXPECT_EQ(changes, 2);

    // Logged out: nothing is asked and nothing is told; the title stays.
    YKUserInfoUtility::shareData()->m_userDataInfo()->setMuserstatus(false);
    // Clearing the recorded requests after leaving the old screen means any request counted below
    // can only come from the guest screen.
    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();
    m_server.clearRequests();
    PayEndStatusScreen *guest = openStatus("T2", false);
    ASSERT_TRUE(guest);
    // Runs the event loop further so that a request, had one been sent, would be recorded before
    // the check.
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("cart/payment_status.json").isEmpty());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(guest->shownTitle(), "订单状态");
    EXPECT_EQ(guest->orderStatusTableView()->numberOfSections(), 0);
}

TEST_F(PayStatusTest, SeeOrderLeavesTheStackAtItsRootAndShowsTheOrderListOnTab4OnePassLater) {
    answerStatus(fixture("cart/payment_status.TPAID.json"));
    UserDefaults::standard().remove("searchOrder");
    // The pay centre is pushed beneath the status screen so that leaving through see-order has two
    // screens to clear from tab 0.
    tab(0)->pushViewController(ScreenRegistry::make("LanQiPayCenterViewController"), false);
    PayEndStatusScreen *screen = openStatus("T1");
    ASSERT_TRUE(screen);
    tap(screen->seeOrderButton());
    // The tab switch is done at once; the order list comes a pass of the event loop later.
    EXPECT_EQ(tabs()->selectedIndex(), 4);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
    EXPECT_EQ(tab(4)->viewControllers().size(), 1);
    // The stored flag is set by the tap itself, before the order list appears.
    EXPECT_TRUE(UserDefaults::standard().boolean("searchOrder"));
    TestSupport::processEvents();
    ASSERT_EQ(tab(4)->viewControllers().size(), 2);
    EXPECT_EQ(topClass(4), "LanQi_MyOrdersViewController");
}

TEST_F(PayStatusTest, ContinueShoppingGoesToTodaysDealsWithTheStackAtItsRoot) {
    answerStatus(fixture("cart/payment_status.TPAID.json"));
    tabs()->setSelectedIndex(3);
    TestSupport::processEvents();
    // Opens through the router on tab 3 instead of openStatus, then waits for loading to finish so
    // the tap reaches a loaded screen.
    Go2PageUtility::go2PayStatusViewController(top(3), "T1");
    TestSupport::processEvents();
    auto *screen = dynamic_cast<PayEndStatusScreen *>(top(3));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->g_loadingViewRetainCount() == 0; }));
    tap(screen->continueButton());
    TestSupport::processEvents();
    EXPECT_EQ(tabs()->selectedIndex(), 0);
    // Continue selects tab 0 and leaves tab 3's stack at its root.
    EXPECT_EQ(tab(3)->viewControllers().size(), 1);
}

TEST_F(PayStatusTest, AFailedRequestShowsItsMessageAndKeepsWhatWasShown) {
    answerStatus(fixture("cart/payment_status.TPAID.json"));
    PayEndStatusScreen *screen = openStatus("T1");
    ASSERT_TRUE(screen);
    // The next answer fails with result "0"; the push and pop below make the screen ask again and
    // get it.
    answerStatus(statusEnvelope(QJsonValue::Null, "0", "订单不存在"));
    tab(0)->pushViewController(new ViewController, false);
    TestSupport::processEvents();
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    AlertView *alert = AlertView::topAlert();
    EXPECT_EQ(alert->tag(), PayEndStatusScreen::kErrorAlertTag);
    EXPECT_EQ(alert->title(), "小琪提示");
    EXPECT_EQ(alert->message(), "订单不存在");
    // The failed request leaves the earlier paid title and two sections in place, and the loading
    // count returns to zero.
    EXPECT_EQ(screen->shownTitle(), "支付成功");
    EXPECT_EQ(screen->orderStatusTableView()->numberOfSections(), 2);
    EXPECT_EQ(screen->g_loadingViewRetainCount(), 0);
}

TEST_F(PayStatusTest, AnswerWithoutOrdersAndAnEmptyTradeId) {
    // Data with neither order array still counts as failed: failed title and picture, no sections.
    answerStatus(statusEnvelope(QJsonObject{{"status", "failed"}}));
    PayEndStatusScreen *screen = openStatus("T1");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->shownTitle(), "支付失败");
    EXPECT_EQ(screen->headerPicture(), "BillFailed");
    EXPECT_EQ(screen->orderStatusTableView()->numberOfSections(), 0);

    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();
    m_server.clearRequests();
    // An empty trade id sends no request and keeps the default title, with no loading left
    // counted.
    PayEndStatusScreen *empty = openStatus("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(requestsTo("cart/payment_status.json").isEmpty());
    EXPECT_EQ(empty->shownTitle(), "订单状态");
    EXPECT_EQ(empty->g_loadingViewRetainCount(), 0);
}

TEST_F(PayStatusTest, TheButtonsStayUnderTheTableAndThereIsNoBackButton) {
    answerStatus(fixture("cart/payment_status.TPAID.json"));
    PayEndStatusScreen *screen = openStatus("T1");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->navigationItem()->leftBarView(), nullptr);
    EXPECT_TRUE(screen->navigationItem()->hidesBackButton());
    // The checks take the screen as 568 high: the table is 396 high, see-order sits at y 406 and
    // continue at 455, both at x 98.
    const int h = 568;
    EXPECT_EQ(screen->orderStatusTableView()->geometry(), QRect(0, 0, 320, h - 172));
    EXPECT_EQ(screen->seeOrderButton()->mapTo(screen, QPoint(0, 0)), QPoint(98, h - 172 + 10));
    EXPECT_EQ(screen->continueButton()->mapTo(screen, QPoint(0, 0)), QPoint(98, h - 172 + 59));
    EXPECT_EQ(screen->seeOrderButton()->title(), "查看本次订单");
    EXPECT_EQ(screen->continueButton()->title(), "逛逛今日团购");
}

}  // namespace

namespace {
// On a 480-high screen three orders run past the table's end: a shade over the buttons says
// so, and the shopper's drags reach the last order's last row, wholly above the buttons.
TEST_F(PayStatusTest, EveryOrderOfThreeIsReachableByDraggingOnTheSmallScreen) {
    // On a 480-high screen the table is 480 - 172 = 308 high, too short for three orders, so the
    // shade shows.
    DeviceInfo::current().screenSize = QSize(320, 480);
    answerStatus(statusEnvelope(QJsonObject{
        {"success_orders", QJsonArray{QJsonObject{{"order_id", "9100001"}, {"total_price", "88.00"},
                                                  {"shipping_system_name", "蓝琪自营"}, {"reason", ""}}}},
        {"failed_orders", QJsonArray{failedOrder("9100002", "库存不足，订单已取消"),
                                     failedOrder("9100003", "支付超时，订单已关闭")}}}));
    PayEndStatusScreen *screen = openStatus("T3");
    ASSERT_TRUE(screen);
    TableView *table = screen->orderStatusTableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->height(), 480 - 172);
    EXPECT_TRUE(screen->moreBelowShade()->isVisible());

    const IndexPath last{2, 1};
    auto lastRowShown = [&] {
        // Shifts the row by the scroll offset into the table's visible frame; the row counts as
        // shown only when both its top and bottom lie inside.
        const QRectF row = table->rectForRowAtIndexPath(last).translated(0, -table->contentOffset().y());
        return row.top() >= 0 && row.bottom() <= table->height();
    };
    EXPECT_FALSE(lastRowShown());
    Finger finger(table);
    // Each drag presses 20 above the table's bottom, moves up in ten steps of 15 and releases 150
    // higher, then waits until the scroll stops; at most six drags are tried.
    for (int drag = 0; drag < 6 && !lastRowShown(); ++drag) {
        const QPoint start(160, table->height() - 20);
        finger.press(start);
        for (int step = 1; step <= 10; ++step) finger.move(start - QPoint(0, step * 15));
        finger.release(start - QPoint(0, 150));
        ASSERT_TRUE(TestSupport::waitUntil([table] { return !table->isDecelerating() && !table->isDragging(); }));
    }
    EXPECT_TRUE(lastRowShown());
    LQPayStatusTableCell *reason = qobject_cast<LQPayStatusTableCell *>(table->cellForRowAtIndexPath(last));
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->subTitleLabel()->text(), "支付超时，订单已关闭");
    EXPECT_TRUE(reason->isVisible());
    EXPECT_FALSE(screen->moreBelowShade()->isVisible());  // nothing more below
}
}  // namespace
