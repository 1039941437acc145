#include <gtest/gtest.h>

#include "CartShellTest.h"
#include "checkout/PayCenterCells.h"
#include "checkout/LQPayStatusTableCell.h"
#include "checkout/LanQiPayCenterViewController.h"
#include "checkout/LanQiPayStatusViewController.h"
#include "checkout/LanQiSubmitSuccedViewController.h"
#include "checkout/LanQiWapPayViewController.h"
#include "checkout/PayCenterScreens.h"
#include "checkout/PayEndScreens.h"
#include "sandbox/shop/ShopState.h"
#include "ui/Button.h"
#include "ui/Label.h"

// From the sandbox's cart through the pay centre to the screens where the payment ends, all of
// them real: cash on delivery to the order-submitted screen, the web road to the payment page
// and from its "完成支付" to the status the shop reports for the trade.
namespace {

using PayCenter = LanQiPayCenterViewController;

class PayEndRoadsTest : public CartShellTest {
protected:
    void SetUp() override {
        PayCenterScreens::registerScreens();
        PayEndScreens::registerScreens();
        CartShellTest::SetUp();
        m_state = m_shop;
        logIn();
        std::lock_guard lock(m_state->mutex());
        m_state->accounts.tokens.insert(QStringLiteral("token"), QString::fromLatin1(ShopAccountRoad::kGuest));
    }
    void payOnThePaymentPage(LanQiPayStatusViewController **status, bool checkAmount);
    void TearDown() override {
        CartShellTest::TearDown();
        for (const char *name : {"LanQiPayCenterViewController", "LanQiPayStatusViewController", "LanQiWapPayViewController",
                                 "LanQiSubmitSuccedViewController_2", "LanQiSubmitSuccedViewController"})
            ScreenRegistry::unregisterScreen(name);
    }

    PayCenter *payCenter() const { return dynamic_cast<PayCenter *>(tab(3)->topViewController()); }
    // The pay centre from the cart, with the payment row of the road tapped (1 cash on delivery,
    // 3 Alipay web), then its submit button; `shippers` gets the shipper its header names for
    // each order.
    void submitBy(int road, QStringList *shippers = nullptr) {
        openCart();
        tap(rightBarButton());
        ASSERT_TRUE(TestSupport::waitUntil(
            [this] { return payCenter() && payCenter()->isTableShown() && payCenter()->g_loadingViewRetainCount() == 0; }));
        PayCenter *screen = payCenter();
        for (int section = 1; shippers && section <= int(screen->numberOrders()); ++section) {
            screen->m_tableView()->scrollToRowAtIndexPath({section, 0}, TableView::ScrollPosition::Top, false);
            TestSupport::processEvents();
            QWidget *header = screen->m_tableView()->headerViewForSection(section);
            auto *head = header ? header->findChild<LQOrderSectionHeaderView *>() : nullptr;
            ASSERT_TRUE(head) << section;
            *shippers << head->subTitleLabel()->text().section(QStringLiteral("发货"), 0, 0);
        }
        for (const IndexPath &path : {IndexPath{int(screen->numberOrders()) + 1, road}, IndexPath{int(screen->numberOrders()) + 2, 0}}) {
            TableView *table = screen->m_tableView();
            table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
            TestSupport::processEvents();
            if (path.row == 0) {
                auto *cell = qobject_cast<LanQiPaySubmitCell *>(table->cellForRowAtIndexPath(path));
                ASSERT_TRUE(cell);
                tap(cell->submitButton());
            } else {
                Finger(table).tap((table->rectForRowAtIndexPath(path).center() - table->contentOffset()).toPoint());
                TestSupport::processEvents();
            }
        }
    }
    template <class Screen>
    Screen *waitFor() const {
        TestSupport::waitUntil([this] { return dynamic_cast<Screen *>(tab(3)->topViewController()) != nullptr; });
        return dynamic_cast<Screen *>(tab(3)->topViewController());
    }
    ShopOrder onlyOrder() {
        std::lock_guard lock(m_state->mutex());
        const ShopSession &s = m_state->session(QStringLiteral("tk:token"));
        return s.orders.size() == 1 ? s.orders.first() : ShopOrder{};
    }

    std::shared_ptr<ShopState> m_state;
};

TEST_F(PayEndRoadsTest, CashOnDeliveryShowsEachOrderOfTheTrade) {
    submitBy(1);
    auto *screen = waitFor<LanQiSubmitSuccedViewController_2>();
    ASSERT_TRUE(screen);
    const ShopOrder order = onlyOrder();
    ASSERT_FALSE(order.orders.isEmpty());
    const int n = int(order.orders.size());
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), n + 2);
    auto *first = qobject_cast<LQPayStatusTableCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->subTitleLabel()->text(), order.orders.first().toObject().value("order_id").toString());
    screen->tableView()->scrollToRowAtIndexPath({0, n + 1}, TableView::ScrollPosition::Bottom, false);
    TestSupport::processEvents();
    auto *method = qobject_cast<LQPayStatusTableCell *>(screen->tableView()->cellForRowAtIndexPath({0, n + 1}));
    ASSERT_TRUE(method);
    EXPECT_EQ(method->subTitleLabel()->text(), "货到付款");
}

TEST_F(PayEndRoadsTest, TheWebRoadLoadsTheShopsPageAndFinishesOnTheTradesStatus) {
    submitBy(3);
    auto *wap = waitFor<LanQiWapPayViewController>();
    ASSERT_TRUE(wap);
    EXPECT_TRUE(wap->isFromPayCenter());
    ASSERT_TRUE(TestSupport::waitForPage([wap] { return !wap->webView()->isLoading() && !wap->webView()->url().isEmpty(); }));
    const ShopOrder order = onlyOrder();
    EXPECT_EQ(wap->webView()->url().toString(), m_server.origin() + "/alipay/wap.html?out_trade_no=" + order.tradeID);

    // Not paid yet: the shop reports every order of the trade as failed.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    tap(wap->navigationItem()->rightBarView());
    auto *status = waitFor<LanQiPayStatusViewController>();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->currentOrderID(), order.tradeID);
    ASSERT_TRUE(TestSupport::waitUntil([status] { return status->paymentStatusData().has_value(); }));
    EXPECT_EQ(status->shownTitle(), "支付失败");
    EXPECT_EQ(status->orderStatusTableView()->numberOfSections(), order.orders.size());
}

// The shop's payment page names the trade (and, when asked, its own amount); paying there and
// "完成支付" open the status screen, given once its answer is in.
void PayEndRoadsTest::payOnThePaymentPage(LanQiPayStatusViewController **status, bool checkAmount) {
    auto *wap = waitFor<LanQiWapPayViewController>();
    ASSERT_TRUE(wap);
    const ShopOrder order = onlyOrder();
    ASSERT_TRUE(TestSupport::waitForPage([&] { return wap->webView()->html().contains(order.tradeID); }));
    if (checkAmount)
        EXPECT_TRUE(wap->webView()->html().contains(QStringLiteral("应付金额：￥") + ShopMoney::text(order.totalCents)));
    wap->webView()->clickLink(QUrl("wap_done.html?out_trade_no=" + order.tradeID));
    ASSERT_TRUE(TestSupport::waitForPage([&] { return wap->webView()->html().contains(QStringLiteral("付款已完成")); }));
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    tap(wap->navigationItem()->rightBarView());
    *status = waitFor<LanQiPayStatusViewController>();
    ASSERT_TRUE(*status);
    LanQiPayStatusViewController *shown = *status;
    ASSERT_TRUE(TestSupport::waitUntil([shown] { return shown->paymentStatusData().has_value(); }));
}

// The shop's payment page names the trade and its own amount; paying there makes "完成支付" end
// on the paid status.
TEST_F(PayEndRoadsTest, PayingOnThePaymentPageEndsInSuccess) {
    submitBy(3);
    LanQiPayStatusViewController *status = nullptr;
    ASSERT_NO_FATAL_FAILURE(payOnThePaymentPage(&status, true));
    EXPECT_EQ(status->shownTitle(), "支付成功");
}

// Each paid order's shipper on the status screen is the one the pay centre's header named.
TEST_F(PayEndRoadsTest, ThePaidStatusNamesEachOrdersShipperAsThePayCentreDid) {
    QStringList shown;
    submitBy(3, &shown);
    ASSERT_TRUE(shown.contains(QStringLiteral("花间集旗舰店"))) << shown.join(',').toStdString();
    LanQiPayStatusViewController *status = nullptr;
    ASSERT_NO_FATAL_FAILURE(payOnThePaymentPage(&status, false));
    TableView *table = status->orderStatusTableView();
    ASSERT_EQ(table->numberOfSections(), shown.size());
    for (int section = 0; section < shown.size(); ++section) {
        SCOPED_TRACE(section);
        table->scrollToRowAtIndexPath({section, 2}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        auto *shipper = qobject_cast<LQPayStatusTableCell *>(table->cellForRowAtIndexPath({section, 2}));
        ASSERT_TRUE(shipper);
        EXPECT_EQ(shipper->titleLabel()->text(), "发货商");
        EXPECT_EQ(shipper->subTitleLabel()->text(), shown.at(section));
    }
}

}  // namespace
