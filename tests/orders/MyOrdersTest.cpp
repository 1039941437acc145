/*
 * Tests the order-list screen: a pager of five tabs, each an LQUserOderView with its own table,
 * loaded from order/orders.json with status, page and rows_per_page. Helpers drag the current
 * table in small steps as a finger would, read back the asked pages as "status/page/rows" strings,
 * and tap the top bar's tabs. The tests cover paging as the reader drags, loads from tabs and
 * swipes, and dropping a stale answer. They also cover footers that follow the pages left, taps on
 * rows and foot buttons, and notices shared between screens. The last test checks the list reload
 * after a pay-again is refused.
 */
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "OrdersTestSupport.h"
#include "orders/LQUserOderView.h"
#include "orders/OrderStatus.h"
#include "shell/views/YKProgressHUD.h"
#include "ui/ProgressHUD.h"

namespace {

class MyOrdersTest : public OrdersTest {
protected:
    LanQi_MyOrdersViewController *openOrders() {
        auto *screen = open<LanQi_MyOrdersViewController>(QStringLiteral("LanQi_MyOrdersViewController"));
        EXPECT_TRUE(screen);
        return screen;
    }
    static LQUserOderView *current(LanQi_MyOrdersViewController *screen) {
        return screen->listView(screen->currentPageIndex());
    }
    // A finger dragging the current list down to an offset, step by step as the list follows it.
    static void dragListTo(LanQi_MyOrdersViewController *screen, qreal y) {
        TableView *table = current(screen)->orderTableView();
        table->beginDragging();
        const qreal from = table->contentOffset().y();
        // One step per 50 points, never fewer than one, so the table sees intermediate offsets.
        // Going 0 to 210 gives four steps: 52.5, 105, 157.5 and 210.
        const int steps = qMax(1, int(qAbs(y - from) / 50));
        for (int i = 1; i <= steps; ++i) table->dragToOffset(QPointF(0, from + (y - from) * i / steps));
        table->endDragging();
        TestSupport::processEvents();
    }
    QStringList pagesAsked() const {
        QStringList pages;
        for (const SandboxRequest &r : requestsTo("order/orders.json"))
            pages << r.field("status") + '/' + r.field("page") + '/' + r.field("rows_per_page");
        return pages;
    }
    void tapTab(LanQi_MyOrdersViewController *screen, int index) {
        tap(screen->marketTopBarView()->tabButton(index));
    }
};

TEST_F(MyOrdersTest, FirstTabPagesTwentyAtATimeAsTheReaderDrags) {
    LanQi_MyOrdersViewController *screen = openOrders();
    ASSERT_TRUE(screen);
    EXPECT_EQ(pagesAsked(), QStringList{"/1/20"});
    LQUserOderView *list = current(screen);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->orderTableView()->isHidden());
    EXPECT_EQ(list->orderTableView()->numberOfSections(), 20);
    // The sandbox's list has two pages, so one more load is allowed.
    EXPECT_EQ(list->ordersArray().totalGoodsPages, 2);
    // A first page with more to come has no footer.
    EXPECT_EQ(list->orderTableView()->tableFooterView(), nullptr);
    EXPECT_EQ(screen->marketTopBarView()->pageItemsNumber(), 5);
    EXPECT_EQ(screen->marketTopBarView()->viewType(), 1);
    // The pager starts 42 below the top and is 154 shorter than the screen.
    EXPECT_EQ(View::frame(screen->contentScrollView()), QRectF(0, 42, 320, VedUrEroVuzoziva::screenHeight() - 154));

    // A drag to 150 and back asks nothing; the drag to 210 asks page 2.
    dragListTo(screen, 150);
    dragListTo(screen, 0);
    EXPECT_EQ(pagesAsked().size(), 1);
    dragListTo(screen, 210);
    ASSERT_TRUE(idle(screen));
    EXPECT_EQ(pagesAsked(), QStringList({"/1/20", "/2/20"}));
    EXPECT_FALSE(list->ifFirstRequest());
    // The last page shows at once and ends with an empty footer.
    EXPECT_EQ(list->orderTableView()->numberOfSections(), 29);  // the valid ones: no cancelled or expired order
    ASSERT_TRUE(list->orderTableView()->tableFooterView());
    EXPECT_EQ(list->orderTableView()->tableFooterView()->height(), 0);
    // Back up and down again, and far past where a third page would be asked: nothing more.
    dragListTo(screen, 0);
    // Even at the very end, no third page is asked, because only two exist.
    dragListTo(screen, list->orderTableView()->maximumContentOffset().y());
    TestSupport::processEvents(100);
    EXPECT_EQ(pagesAsked().size(), 2);
}

// The loading indicator of the first list, and of a tab's, stands whole in the middle of the
// window, not where the screen was before it was laid out.
TEST_F(MyOrdersTest, TheLoadingIndicatorStandsCentredInTheWindow) {
    // Checks that exactly one indicator is on the screen, that it is visible, and that its box
    // mapped into window coordinates lies inside the window, centred within a point.
    const auto expectCentred = [this](LanQi_MyOrdersViewController *screen) {
        const QList<YKProgressHUD *> huds = YKProgressHUD::HUDsForView(screen);
        ASSERT_EQ(huds.size(), 1);
        ProgressHUD *box = huds.first()->box();
        ASSERT_TRUE(box->isVisible());
        const QRect drawn(box->mapTo(m_window.get(), box->boxRect().topLeft()), box->boxRect().size());
        EXPECT_TRUE(m_window->rect().contains(drawn)) << drawn.x() << "," << drawn.y() << " " << drawn.width();
        EXPECT_NEAR(drawn.center().x(), m_window->width() / 2, 1);
    };
    // The gate holds the reply until open() is called, so the indicator can be examined mid-load.
    ScriptedReply held = orderReply(m_shop->fixtureData("order/orders.json"));
    held.gate = std::make_shared<SandboxGate>();
    m_server.script("order/orders.json", held);
    // Pushed with animation, unlike open(), so the first load starts while the screen is still
    // being laid out.
    nav()->pushViewController(ScreenRegistry::make(QStringLiteral("LanQi_MyOrdersViewController")), true);
    auto *screen = topAs<LanQi_MyOrdersViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("order/orders.json").isEmpty(); }));
    TestSupport::processEvents();
    expectCentred(screen);
    TestSupport::saveScreenshot(m_window.get(), "my_orders_loading");
    held.gate->open();
    ASSERT_TRUE(idle(screen));

    // A fresh gate holds the tab's own load, the second orders.json request.
    held.gate = std::make_shared<SandboxGate>();
    m_server.script("order/orders.json", held);
    tapTab(screen, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("order/orders.json").size() == 2; }));
    expectCentred(screen);
    held.gate->open();
    ASSERT_TRUE(idle(screen));
}

TEST_F(MyOrdersTest, EachTabSendsItsStatusAndHidesTheListUntilItsAnswer) {
    LanQi_MyOrdersViewController *screen = openOrders();
    ASSERT_TRUE(screen);
    const struct {
        int tab;
        const char *status;
    } cases[] = {{1, "1"}, {2, "2"}, {3, "4"}, {4, "5"}, {0, ""}};
    for (const auto &c : cases) {
        m_server.clearRequests();
        ScriptedReply held = orderReply(m_shop->fixtureData("order/orders.json"));
        held.gate = std::make_shared<SandboxGate>();
        m_server.script("order/orders.json", held);
        tapTab(screen, c.tab);
        SCOPED_TRACE(c.tab);
        EXPECT_EQ(screen->currentPageIndex(), c.tab);
        // The pager moves 320 points per tab.
        EXPECT_EQ(screen->contentScrollView()->contentOffset().x(), 320 * c.tab);
        LQUserOderView *list = current(screen);
        ASSERT_TRUE(list);
        // The list stays hidden while its answer is held.
        EXPECT_TRUE(list->orderTableView()->isHidden());
        held.gate->open();
        ASSERT_TRUE(idle(screen));
        EXPECT_FALSE(list->orderTableView()->isHidden());
        EXPECT_EQ(pagesAsked(), QStringList{QStringLiteral("%1/1/20").arg(QLatin1String(c.status))});
        EXPECT_EQ(screen->orderStatus(), LanQi_MyOrdersViewController::statusOfTab(c.tab));
    }
    // The tab already shown: nothing.
    m_server.clearRequests();
    // Tapping the tab already shown sends nothing.
    tapTab(screen, 0);
    TestSupport::processEvents(50);
    EXPECT_TRUE(pagesAsked().isEmpty());
}

TEST_F(MyOrdersTest, SwipesLoadTheTabTheyEndOnAndMoveTheStripSilently) {
    LanQi_MyOrdersViewController *screen = openOrders();
    ASSERT_TRUE(screen);
    LQUIScrollView *pager = screen->contentScrollView();
    m_server.clearRequests();
    const qsizetype before = Analytics::current().recorded().size();
    // A swipe back to where it began loads nothing.
    pager->beginDragging();
    pager->dragToOffset(QPointF(100, 0));
    pager->dragToOffset(QPointF(200, 0));
    // Ending at 10 settles back on tab 0. The top bar's selectIndex reads one more than the tab
    // index in these checks.
    pager->dragToOffset(QPointF(10, 0));
    pager->endDragging();
    TestSupport::processEvents();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pager->contentOffset().x() == 0; }));
    TestSupport::processEvents(50);
    EXPECT_TRUE(pagesAsked().isEmpty());
    EXPECT_EQ(screen->marketTopBarView()->selectIndex(), 1);

    pager->beginDragging();
    // 40-point steps up to 320 end on tab 1, which loads status "1".
    for (qreal x = 40; x <= 320; x += 40) pager->dragToOffset(QPointF(x, 0));
    pager->endDragging();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !pagesAsked().isEmpty(); }));
    ASSERT_TRUE(idle(screen));
    EXPECT_EQ(pagesAsked(), QStringList{"1/1/20"});
    EXPECT_EQ(screen->marketTopBarView()->selectIndex(), 2);
    EXPECT_TRUE(screen->marketTopBarView()->tabButton(1)->isSelected());
    EXPECT_FALSE(screen->marketTopBarView()->tabButton(0)->isSelected());
    EXPECT_EQ(current(screen)->orderTableView()->numberOfSections(), 2);  // the two unpaid orders
    // The strip moved silently: the swipe recorded no page-end event.
    EXPECT_FALSE(Analytics::current().recorded().mid(before).contains("pageEnd skincare_click"));
}

TEST_F(MyOrdersTest, AnEarlierLoadsAnswerIsDroppedWhenTheListIsReset) {
    LanQi_MyOrdersViewController *screen = openOrders();
    ASSERT_TRUE(screen);
    // "无效" answers slowly with a stale page; an order changes elsewhere meanwhile.
    m_server.clearRequests();
    ScriptedReply stale = orderReply(m_shop->fixtureData("order/orders.json"));
    stale.gate = std::make_shared<SandboxGate>();
    m_server.script("order/orders.json", stale);
    tapTab(screen, 4);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !pagesAsked().isEmpty(); }));
    // The change notice resets tab 4 while its first answer is still held.
    NotificationCenter::defaultCenter().post(QStringLiteral("YK_ORDERSTATE_CHANGE"));
    ASSERT_TRUE(idle(screen));
    // The held answer is released only after the reset's answer, so it arrives last and must be
    // dropped.
    stale.gate->open();  // the stale answer comes after the reset's, however slow the machine
    TestSupport::processEvents(200);
    // Both requests are identical, yet only the reset's answer is kept: two orders, both shown.
    EXPECT_EQ(pagesAsked(), QStringList({"5/1/20", "5/1/20"}));
    // The invalid order and the cancelled one.
    ASSERT_EQ(screen->orderListArray().orders.size(), 2);
    QStringList ids;
    for (const auto &order : screen->orderListArray().orders) ids << order.order_id();
    ids.sort();
    EXPECT_EQ(ids, QStringList({"9000130", "9000140"}));
    ASSERT_TRUE(current(screen));
    EXPECT_EQ(current(screen)->orderTableView()->numberOfSections(), 2);
    EXPECT_FALSE(current(screen)->orderTableView()->isHidden());
}

TEST_F(MyOrdersTest, FootersFollowThePagesLeftToCome) {
    // Three pages of twenty: the sandbox's first page, answered as page k of 3.
    const auto page = [this](int k) {
        QJsonObject data = m_shop->fixtureData("order/orders.json");
        QJsonArray rows;
        const QJsonArray some = data.value("rows").toArray();
        for (int i = 0; i < 20; ++i) rows.append(some.at(i % some.size()));
        data["rows"] = rows;
        data["pageNumber"] = QString::number(k);
        data["pageCount"] = "3";
        return orderReply(data);
    };
    m_server.script("order/orders.json", page(1));
    LanQi_MyOrdersViewController *screen = openOrders();
    ASSERT_TRUE(screen);
    LQUserOderView *list = current(screen);
    EXPECT_EQ(list->orderTableView()->tableFooterView(), nullptr);  // a first page has none

    ScriptedReply second = page(2);
    // Gated so the drag's event passes cannot consume the answer.
    second.gate = std::make_shared<SandboxGate>();  // the drags' own event passes must not see it
    m_server.script("order/orders.json", second);
    dragListTo(screen, 210);
    dragListTo(screen, 100);  // not past the end when the answer comes
    second.gate->open();
    ASSERT_TRUE(idle(screen));
    // With a third page still to come, the footer holds one loading label.
    QWidget *loading = list->orderTableView()->tableFooterView();
    ASSERT_TRUE(loading);
    ASSERT_EQ(loading->findChildren<Label *>().size(), 1);
    EXPECT_EQ(loading->findChildren<Label *>().first()->text(), "正在加载...");
    EXPECT_EQ(list->orderTableView()->numberOfSections(), 40);  // shown at once all the same

    m_server.script("order/orders.json", page(3));
    // Dragging far asks page 3. The footer then shrinks to zero height and no fourth page is
    // asked.
    dragListTo(screen, 2210);
    ASSERT_TRUE(idle(screen));
    EXPECT_EQ(pagesAsked(), QStringList({"/1/20", "/2/20", "/3/20"}));
    ASSERT_TRUE(list->orderTableView()->tableFooterView());
    EXPECT_EQ(list->orderTableView()->tableFooterView()->height(), 0);
    EXPECT_EQ(list->orderTableView()->numberOfSections(), 60);
    dragListTo(screen, list->orderTableView()->maximumContentOffset().y());
    TestSupport::processEvents(50);
    EXPECT_EQ(pagesAsked().size(), 3);
}

TEST_F(MyOrdersTest, AnEmptyTabSaysSo) {
    QJsonObject empty = m_shop->fixtureData("order/orders.json");
    empty["rows"] = QJsonArray();
    // No rows and pageCount "0" give a footer with one empty-list label.
    empty["pageCount"] = "0";
    m_server.script("order/orders.json", orderReply(empty));
    LanQi_MyOrdersViewController *screen = openOrders();
    ASSERT_TRUE(screen);
    QWidget *foot = current(screen)->orderTableView()->tableFooterView();
    ASSERT_TRUE(foot);
    const auto labels = foot->findChildren<Label *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), "您还没有订单~");
}

TEST_F(MyOrdersTest, RowTapsOpenTheDetailExceptForExpiredAndReturnedOrders) {
    auto detail = recordScreen(QStringLiteral("LanQi_OrderDetailViewController"));
    LanQi_MyOrdersViewController *screen = openOrders();
    ASSERT_TRUE(screen);
    TableView *table = current(screen)->orderTableView();
    const qsizetype before = Analytics::current().recorded().size();
    // Row 0 of each section is the order head and opens nothing; row 1 opens the detail.
    tapRow(table, IndexPath{0, 0});  // the head opens nothing
    EXPECT_TRUE(detail->isEmpty());
    tapRow(table, IndexPath{0, 1});
    ASSERT_EQ(detail->size(), 1);
    EXPECT_EQ(detail->at(0).value("orderId").toString(), "9000201");
    nav()->popViewController(false);
    TestSupport::processEvents();
    tapRow(table, IndexPath{3, 3}, 60);  // the foot of the shipped order, left of its buttons
    ASSERT_EQ(detail->size(), 2);
    EXPECT_EQ(detail->at(1).value("orderId").toString(), "9000170");
    nav()->popViewController(false);
    TestSupport::processEvents();
    // Each opened detail records one event, so two opens give two.
    EXPECT_EQ(eventsSince(before), QStringList({"order_goodsdetail", "order_goodsdetail"}));

    // "无效" holds the expired order.
    tapTab(screen, 4);
    ASSERT_TRUE(idle(screen));
    // The expired order in tab 4 alerts instead of opening, so the recorded count stays at 2.
    tapRow(current(screen)->orderTableView(), IndexPath{0, 1});
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "您的订单已过期!");
    answerAlert();
    EXPECT_EQ(detail->size(), 2);
}

TEST_F(MyOrdersTest, PayAgainOpensTheRepayScreenWithThePaymentData) {
    auto repay = recordScreen(QStringLiteral("LanqiOrderRepayViewController"));
    LanQi_MyOrdersViewController *screen = openOrders();
    ASSERT_TRUE(screen);
    TableView *table = current(screen)->orderTableView();
    table->scrollToRowAtIndexPath(IndexPath{0, 3}, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    auto *foot = qobject_cast<LQOrderFootTableCell *>(table->cellForRowAtIndexPath(IndexPath{0, 3}));
    ASSERT_TRUE(foot);
    EXPECT_EQ(foot->payAndComfireButton()->currentTitle(), "立即支付");
    tap(foot->payAndComfireButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !repay->isEmpty(); }));
    // One pay_show.json request carries the order id, and its answer is handed to the repay screen
    // as paymentData.
    ASSERT_EQ(requestsTo("cart/pay_show.json").size(), 1);
    EXPECT_EQ(requestsTo("cart/pay_show.json").first().field("order_id"), "9000201");
    EXPECT_EQ(repay->first().value("paymentData").toJsonObject().value("order_id").toString(), "9000201");
    EXPECT_EQ(topClass(), "LanqiOrderRepayViewController");

    // A refused pay-again opens nothing and says why.
    nav()->popViewController(false);
    TestSupport::processEvents();
    // A refused reply shows its message and opens no second repay screen.
    m_server.script("cart/pay_show.json", orderReply(QJsonValue::Null, 0, "0", "订单已支付"));
    tap(foot->payAndComfireButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "订单已支付");
    answerAlert();
    EXPECT_EQ(repay->size(), 1);
}

TEST_F(MyOrdersTest, RowNoticesActOnlyInTheScreenWhoseListPostedThem) {
    auto logistics = recordScreen(QStringLiteral("LanQi_TransportInfoViewController"));
    LanQi_MyOrdersViewController *first = openOrders();
    ASSERT_TRUE(first);
    // Two list screens both listen for row notices; the tap is on the second's list.
    LanQi_MyOrdersViewController *second = openOrders();
    ASSERT_TRUE(second);
    TableView *table = current(second)->orderTableView();
    table->scrollToRowAtIndexPath(IndexPath{3, 3}, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    auto *foot = qobject_cast<LQOrderFootTableCell *>(table->cellForRowAtIndexPath(IndexPath{3, 3}));
    ASSERT_TRUE(foot);
    const qsizetype before = Analytics::current().recorded().size();
    tap(foot->logisticsButton());
    ASSERT_EQ(logistics->size(), 1);
    EXPECT_EQ(logistics->first().value("orderId").toString(), "9000170");
    // Both screens report the tap; one opens the parcel.
    EXPECT_EQ(eventsSince(before), QStringList({"order_logistics", "order_logistics"}));
    // An index past the loaded orders opens nothing.
    NotificationCenter::defaultCenter().post(
        QStringLiteral("kAllOrderPushLogisticsNotitfication"), 99,
        {{LQUserOderView::kPosterKey, QVariant::fromValue<QObject *>(current(first))}});
    EXPECT_EQ(logistics->size(), 1);
}

TEST_F(MyOrdersTest, AChangedOrderReloadsTheCurrentTabFromItsFirstPage) {
    LanQi_MyOrdersViewController *screen = openOrders();
    ASSERT_TRUE(screen);
    // Loading page 2 first gives 29 orders, so the later count of 20 shows a true reset to page 1.
    dragListTo(screen, 210);
    ASSERT_TRUE(idle(screen));
    ASSERT_EQ(screen->orderListArray().orders.size(), 29);
    m_server.clearRequests();
    NotificationCenter::defaultCenter().post(QStringLiteral("YK_ORDERSTATE_CHANGE"));
    EXPECT_FALSE(current(screen)->orderTableView()->isHidden());  // stays visible meanwhile
    ASSERT_TRUE(idle(screen));
    EXPECT_EQ(pagesAsked(), QStringList{"/1/20"});
    EXPECT_EQ(screen->orderListArray().orders.size(), 20);
    // The reload scrolls back to the top.
    EXPECT_EQ(current(screen)->orderTableView()->contentOffset().y(), 0);
}


// Paid on the web page and left by back, the order still shows unpaid; "立即支付" is refused as
// paid, and the list is asked again so that it shows the order as the shop has it.
TEST_F(MyOrdersTest, APayAgainRefusedAsPaidAsksTheListAgain) {
    recordScreen(QStringLiteral("LanqiOrderRepayViewController"));
    LanQi_MyOrdersViewController *screen = openOrders();
    ASSERT_TRUE(screen);
    // Finds the order's section and scrolls to its last row, which is the foot with the pay
    // button.
    const auto footOf = [&](const QString &orderID) -> LQOrderFootTableCell * {
        const QList<LQ_OrderItemData> &orders = screen->orderListArray().orders;
        for (int i = 0; i < orders.size(); ++i) {
            if (orders.at(i).order_id() != orderID) continue;
            TableView *table = current(screen)->orderTableView();
            const IndexPath foot{i, table->numberOfRowsInSection(i) - 1};
            table->scrollToRowAtIndexPath(foot, TableView::ScrollPosition::Middle, false);
            TestSupport::processEvents();
            return qobject_cast<LQOrderFootTableCell *>(table->cellForRowAtIndexPath(foot));
        }
        return nullptr;
    };
    LQOrderFootTableCell *foot = footOf("9000201");
    ASSERT_TRUE(foot);
    ASSERT_FALSE(foot->payAndComfireButton()->isHidden());
    ASSERT_EQ(foot->payAndComfireButton()->currentTitle(), "立即支付");
    tap(foot->payAndComfireButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return topClass() == "LanqiOrderRepayViewController"; }));
    // The web page's "确认付款", then back to the list.
    QNetworkAccessManager web;
    // A plain GET to the sandbox's pay-done page marks order 9000201 paid on the shop side, while
    // the list still shows it unpaid.
    QNetworkReply *paid = web.get(QNetworkRequest(QUrl(m_server.origin() + "/alipay/wap_done.html?out_trade_no=9000201")));
    ASSERT_TRUE(TestSupport::waitUntil([paid] { return paid->isFinished(); }));
    paid->deleteLater();
    nav()->popViewController(false);
    TestSupport::processEvents();
    m_server.clearRequests();

    foot = footOf("9000201");
    ASSERT_TRUE(foot);
    // The stale foot still offers pay. The refusal must be followed by a page-1 reload, after
    // which the button is hidden.
    tap(foot->payAndComfireButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "订单已支付");
    answerAlert();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("order/orders.json").isEmpty(); }));
    ASSERT_TRUE(idle(screen));
    EXPECT_EQ(pagesAsked(), QStringList{"/1/20"});
    EXPECT_EQ(topClass(), "LanQi_MyOrdersViewController");
    foot = footOf("9000201");
    ASSERT_TRUE(foot);
    EXPECT_TRUE(foot->payAndComfireButton()->isHidden());
}

}  // namespace
