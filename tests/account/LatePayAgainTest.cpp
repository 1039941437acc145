// Paying an unpaid order again from my orders with the balance, when the shop's answer comes
// after the client gave up or the shop refuses the payment: the order's state is asked of the
// shop and shown, and my orders and the user centre's head ask again.
#include <gtest/gtest.h>

#include "UserCentreTestSupport.h"
#include "api/LQHTTPClient.h"
#include "api/requests/payment/PaymentRequests.h"
#include "checkout/CheckoutScreens.h"
#include "checkout/LanQiPayStatusViewController.h"
#include "checkout/LanqiOrderRepayViewController.h"
#include "orders/LQUserOderView.h"
#include "orders/LanQi_MyOrdersViewController.h"
#include "orders/OrderScreens.h"
#include "views/Buttons.h"
#include "sandbox/shop/AddressBook.h"
#include "support/GuestInstallation.h"

namespace {

// Hears the answer of one submission made as the pay centre makes it.
class LatePayAgainPlacing : public QObject, public LanqiPayActionDelegate, public LanqiBaseActionDelegate {
public:
    void onPayActionSuccessWithData(const LQ_PaymentData &data) override { placed = data; done = true; }
    void onPayActionFailWithNeedVerifyMobile(const QString &) override { done = true; }
    void onPayActionFailWithMassage(const QString &) override { done = true; }
    void onRequestError(const Error &) override { done = true; }
    std::optional<LQ_PaymentData> placed;
    bool done = false;
};

class LatePayAgainTest : public UserCentreTest {
protected:
    static inline const QString kMayHavePaid = QStringLiteral("您的订单可能已经支付成功，请到我的订单中查看");

    void beforeLaunch() override {
        CheckoutScreens::registerScreens();
        OrderScreens::registerScreens();
        // The guest's cart, which the login takes along (the client is its installation).
        ShopSeed::beTheInstallation();
        ShopSeed::sampleCart(*m_shop);
    }
    void TearDown() override {
        UserCentreTest::TearDown();
        CheckoutScreens::unregisterScreens();
        for (const char *name : {"LanQi_MyOrdersViewController", "LanQi_OrderDetailViewController",
                                 "LanQi_TransportInfoViewController", "LanQi_OrderInstructionViewController",
                                 "LanQi_ConfirmReiceptViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
        VedUrEroVuzoziva::addressStoreFactory() = {};
    }

    QString headText() const { return more()->accoutHeadView()->priceAndUidLabel()->text(); }
    ShopSession &session() const {
        return m_shop->session(m_shop->accounts.lastSessions.value(QString::fromLatin1(ShopAddressBook::kBalanceAccount)));
    }
    QString balanceLeft() const {
        std::lock_guard lock(m_shop->mutex());
        return ShopMoney::text(session().balanceCents);
    }
    // Whether the trade, or the order (paid alone, apart from its trade), is paid.
    bool orderPaid(const QString &name) const {
        std::lock_guard lock(m_shop->mutex());
        const ShopOrder *trade = session().tradeNamed(name);
        return trade && trade->paid;
    }

    // The balance shopper logged in through the head, with an unpaid web-payment order of the
    // cart; answers the order's number as my orders lists it.
    QString logInWithAnUnpaidOrder() {
        openUserTab();
        tap(more()->accoutHeadView()->loginButton());
        EXPECT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() != nullptr; }));
        LoginDriver::logIn(LoginDriver::shownContainer(), QString::fromLatin1(ShopAddressBook::kBalanceAccount),
                           QString::fromLatin1(ShopAddressBook::kPassword));
        EXPECT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() == nullptr; }));
        EXPECT_TRUE(waitIdle(more()));
        LatePayAgainPlacing placing;
        LanqiPayAction submit(&placing);
        submit.setBaseActionDelegate(&placing);
        submit.startPayActionWithAddressID(QStringLiteral("6401"), QString(), QStringLiteral("AlipayMobile"), std::nullopt,
                                           std::nullopt, std::nullopt);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return placing.done; }));
        if (!placing.placed || placing.placed->orders().isEmpty()) return {};
        m_tradeID = placing.placed->order_id();
        m_orderID = placing.placed->orders().first().order_id();
        EXPECT_FALSE(orderPaid(m_tradeID));
        return m_orderID;
    }
    // My orders from the head's "我的订单", its list drawn.
    LanQi_MyOrdersViewController *openMyOrders() {
        more()->contentTableView()->scrollToRowAtIndexPath({0, 0}, TableView::ScrollPosition::Top, false);
        tap(more()->contentTableView()->findChild<Button *>(QStringLiteral("orderButton")));
        LanQi_MyOrdersViewController *orders = nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            orders = dynamic_cast<LanQi_MyOrdersViewController *>(tab(4)->topViewController());
            return orders && !orders->orderListArray().orders.isEmpty() && orders->g_loadingViewRetainCount() == 0;
        }));
        return orders;
    }
    static std::optional<LQ_OrderItemData> listed(LanQi_MyOrdersViewController *orders, const QString &orderID) {
        for (const LQ_OrderItemData &order : orders->orderListArray().orders)
            if (order.order_id() == orderID) return order;
        return std::nullopt;
    }
    // The foot row of the order in the list on show.
    LQOrderFootTableCell *footOf(LanQi_MyOrdersViewController *orders, const QString &orderID) {
        const QList<LQ_OrderItemData> &rows = orders->orderListArray().orders;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).order_id() != orderID) continue;
            TableView *table = orders->listView(orders->currentPageIndex())->orderTableView();
            const IndexPath foot{i, table->numberOfRowsInSection(i) - 1};
            table->scrollToRowAtIndexPath(foot, TableView::ScrollPosition::Middle, false);
            TestSupport::processEvents();
            return qobject_cast<LQOrderFootTableCell *>(table->cellForRowAtIndexPath(foot));
        }
        return nullptr;
    }
    // "立即支付" of the order in my orders, then the pay-again screen with its data drawn.
    LanqiOrderRepayViewController *payAgain(LanQi_MyOrdersViewController *orders, const QString &orderID) {
        LQOrderFootTableCell *foot = footOf(orders, orderID);
        EXPECT_TRUE(foot);
        if (!foot) return nullptr;
        EXPECT_EQ(foot->payAndComfireButton()->currentTitle(), QStringLiteral("立即支付"));
        tap(foot->payAndComfireButton());
        LanqiOrderRepayViewController *repay = nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            repay = dynamic_cast<LanqiOrderRepayViewController *>(tab(4)->topViewController());
            return repay && repay->paymentData().has_value();
        }));
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        return repay;
    }
    // "提交订单" with the balance paying it all, and the shop's answer held past the client's
    // time: the shopper is told the payment may have gone through, and the order is asked.
    void submitUnanswered(LanqiOrderRepayViewController *repay) {
        ASSERT_TRUE(repay->isUseBalance());
        ASSERT_TRUE(repay->isHaveEnoughBalance());
        m_server.hold("cart/pay.json", m_pay);
        m_server.clearRequests();
        tap(repay->submitButton());
        ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("cart/pay.json").size() == 1; }));
        EXPECT_EQ(requestsTo("cart/pay.json").first().field("gateway"), "Balance");
        m_clock->advance(LQHTTPClient::sharedClient().timeoutInterval() + 0.5);
        ASSERT_TRUE(TestSupport::waitUntil(
            [] { return AlertView::topAlert() && AlertView::topAlert()->message() == kMayHavePaid; }));
        EXPECT_EQ(AlertView::visibleAlerts().size() + AlertView::waitingAlerts().size(), 1);
        // Asked at once, while the shop still holds the payment: the order is still unpaid.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("order/order.json").size() == 1; }));
        ASSERT_TRUE(waitIdle(repay));
        EXPECT_TRUE(repay->payOutcomeUnknown());
        AlertView::topAlert()->dismissWithClickedButtonIndex(0, false);
        // Closing the words asks the order again, the payment still held: still unpaid. Its
        // answer is in before the test goes on, so that none is late.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("order/order.json").size() == 2; }));
        ASSERT_TRUE(waitIdle(repay));
        EXPECT_TRUE(repay->payOutcomeUnknown());
        settle();
    }
    // The held payment goes through: the shop pays the order from the balance (that order alone,
    // not the others submitted with it).
    void shopPaysIt() {
        m_pay->open();
        ASSERT_TRUE(TestSupport::waitUntil([this] { return orderPaid(m_orderID); }));
    }

    QString m_tradeID;
    QString m_orderID;
    std::shared_ptr<SandboxGate> m_pay = std::make_shared<SandboxGate>();
};

// The second "提交订单" starts no payment: the order's state, asked of the shop, says the order is
// paid. It is shown paid, my orders asks its list again and the head the balance.
TEST_F(LatePayAgainTest, ASubmitAfterAnUnansweredPayAgainShowsTheOrderPaid) {
    const QString orderID = logInWithAnUnpaidOrder();
    ASSERT_FALSE(orderID.isEmpty());
    ASSERT_TRUE(headText().startsWith(QStringLiteral("余额5000.00元"))) << headText().toStdString();
    LanQi_MyOrdersViewController *orders = openMyOrders();
    ASSERT_TRUE(orders);
    LanqiOrderRepayViewController *repay = payAgain(orders, orderID);
    ASSERT_TRUE(repay);
    ASSERT_NO_FATAL_FAILURE(submitUnanswered(repay));
    ASSERT_NO_FATAL_FAILURE(shopPaysIt());
    const QString left = balanceLeft();
    ASSERT_NE(left, QStringLiteral("5000.00"));

    m_server.clearRequests();
    tap(repay->submitButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiPayStatusViewController"; })) << topClass().toStdString();
    // The earlier payment is unsettled: no second one, the order is asked instead.
    EXPECT_TRUE(requestsTo("cart/pay.json").isEmpty());
    ASSERT_EQ(requestsTo("order/order.json").size(), 1);
    EXPECT_EQ(requestsTo("order/order.json").first().field("order_id"), orderID);
    // My orders, under it, has asked its list again and shows the order paid.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const std::optional<LQ_OrderItemData> order = listed(orders, orderID);
        return order && order->payment_status() == QLatin1String("paid") && orders->g_loadingViewRetainCount() == 0;
    }));
    EXPECT_FALSE(requestsTo("order/orders.json").isEmpty());

    // "逛逛今日团购", then the user centre's tab: the head asks the balance and shows what is left.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    auto *status = dynamic_cast<LanQiPayStatusViewController *>(tab(4)->topViewController());
    ASSERT_TRUE(status);
    ASSERT_TRUE(waitIdle(status));
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    tap(status->continueButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tabs()->selectedIndex() == 0 && !tabs()->isTabBarHidden(); }));
    tapTab(4);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("account/account_info.json").isEmpty(); }));
    ASSERT_TRUE(waitIdle(more()));
    EXPECT_TRUE(headText().startsWith(QStringLiteral("余额%1元").arg(left))) << headText().toStdString();
}

// Left by back while the payment's outcome is unknown (the shop paid it meanwhile): my orders
// asks its list again and shows the order paid; the head asks the balance.
TEST_F(LatePayAgainTest, LeavingAnUnsettledPayAgainAsksTheListAndTheBalanceAgain) {
    const QString orderID = logInWithAnUnpaidOrder();
    ASSERT_FALSE(orderID.isEmpty());
    LanQi_MyOrdersViewController *orders = openMyOrders();
    ASSERT_TRUE(orders);
    LanqiOrderRepayViewController *repay = payAgain(orders, orderID);
    ASSERT_TRUE(repay);
    ASSERT_NO_FATAL_FAILURE(submitUnanswered(repay));
    ASSERT_NO_FATAL_FAILURE(shopPaysIt());
    const QString left = balanceLeft();

    m_server.clearRequests();
    tab(4)->popViewController(false);
    settle();
    ASSERT_EQ(tab(4)->topViewController(), orders);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const std::optional<LQ_OrderItemData> order = listed(orders, orderID);
        return order && order->payment_status() == QLatin1String("paid") && orders->g_loadingViewRetainCount() == 0;
    }));
    EXPECT_FALSE(requestsTo("order/orders.json").isEmpty());
    LQOrderFootTableCell *foot = footOf(orders, orderID);
    ASSERT_TRUE(foot);
    EXPECT_TRUE(foot->payAndComfireButton()->isHidden());
    tab(4)->popToRootViewController(false);
    settle();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("account/account_info.json").isEmpty(); }));
    ASSERT_TRUE(waitIdle(more()));
    EXPECT_TRUE(headText().startsWith(QStringLiteral("余额%1元").arg(left))) << headText().toStdString();
}

// A refusal while nothing is unknown (paid elsewhere, on the web page) asks the order too; an
// order still waiting for its payment changes nothing.
TEST_F(LatePayAgainTest, ARefusalAsksTheOrderWhichAloneSaysWhetherItIsPaid) {
    const QString orderID = logInWithAnUnpaidOrder();
    ASSERT_FALSE(orderID.isEmpty());
    LanQi_MyOrdersViewController *orders = openMyOrders();
    ASSERT_TRUE(orders);
    LanqiOrderRepayViewController *repay = payAgain(orders, orderID);
    ASSERT_TRUE(repay);

    // Refused with words that say paid, while the order is not: it stays to be paid.
    m_server.script("cart/pay.json", ScriptedReply{200, R"({"result":"0","error":"","message":"订单已支付","data":null})"});
    m_server.clearRequests();
    tap(repay->submitButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("order/order.json").size() == 1; }));
    ASSERT_TRUE(waitIdle(repay));
    settle();
    EXPECT_EQ(tab(4)->topViewController(), repay);
    EXPECT_TRUE(requestsTo("order/orders.json").isEmpty());

    // Paid elsewhere: the shop's own refusal, and the order answers paid.
    {
        std::lock_guard lock(m_shop->mutex());
        session().tradeNamed(m_tradeID)->paid = true;
    }
    m_server.clearRequests();
    tap(repay->submitButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiPayStatusViewController"; })) << topClass().toStdString();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("order/orders.json").isEmpty(); }));
}

}  // namespace
