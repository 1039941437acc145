/*
 * Opens LanQi_OrderDetailViewController against a scripted shop and checks what each order state
 * shows. That covers the section count, the title, the cancel button, the bottom buttons and their
 * x, and the table height. Other tests cover how amounts, addresses and product lines are read.
 * The order actions are checked too: cancelling asks first, then posts, alerts, notifies and
 * reloads; pay-again that the shop refuses leads to a reload. Other tests check that the screen
 * reloads on return only after a change posted elsewhere. They also check that requests still
 * under way are dropped once the screen is covered. The fixture helpers open a screen by id and
 * read back its section header, its visible buttons as "title@x" text, and the text of a section's
 * first row.
 */
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <optional>

#include "OrdersTestSupport.h"
#include "api/requests/payment/PaymentRequests.h"
#include "foundation/YKUserDataInfo.h"
#include "orders/LQUserOderView.h"
#include "orders/LanQi_OrderDetailViewController.h"
#include "orders/OrderDetailViews.h"
#include "platform/Fonts.h"
#include "support/ShopSeed.h"
#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"

namespace {

class OrderDetailTest : public OrdersTest {
protected:
    // EXPECT instead of ASSERT, because an ASSERT cannot be used in a function that returns a
    // value; callers ASSERT on the result.
    LanQi_OrderDetailViewController *openDetail(const QString &id) {
        auto *screen = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                            {{"orderId", id}});
        EXPECT_TRUE(screen);
        return screen;
    }
    // Null when the header is missing or of another type.
    static LQOrderDetailHeadView *head(LanQi_OrderDetailViewController *screen, int section) {
        return qobject_cast<LQOrderDetailHeadView *>(screen->orderDetailTableView()->headerViewForSection(section));
    }
    // Builds "title@x" for each visible button and sorts by the numeric x after '@', for example
    // "查看物流@22 确认收货@165". When both buttons are hidden it returns an empty string.
    static QString buttons(LanQi_OrderDetailViewController *screen) {
        QStringList shown;
        for (Button *b : {screen->logisticsButton(), screen->payAndComfireButton()})
            if (!b->isHidden()) shown << QStringLiteral("%1@%2").arg(b->currentTitle()).arg(View::frame(b).x());
        std::sort(shown.begin(), shown.end(), [](const QString &a, const QString &b) {
            return a.section('@', 1).toInt() < b.section('@', 1).toInt();
        });
        return shown.join(' ');
    }
    static QString rowText(LanQi_OrderDetailViewController *screen, int section) {
        auto *cell = qobject_cast<LQOrderDetailTableCell *>(
            screen->orderDetailTableView()->cellForRowAtIndexPath(IndexPath{section, 0}));
        return cell ? cell->contenLabel()->text() : QStringLiteral("<none>");
    }
};

TEST_F(OrderDetailTest, SectionsAndControlsFollowTheOrdersState) {
    const qreal h = VedUrEroVuzoziva::screenHeight();
    // sections is the table's section count and cancel says whether the head has a cancel button.
    // buttons is the helper's text, and payOnTheRight whether the navigation bar has a right view.
    const struct Case {
        const char *id;
        const char *title;
        int sections;
        bool cancel;
        const char *buttons;
        bool payOnTheRight;
    } cases[] = {
        {"9000201", "未付款", 3, true, "立即支付@95", true},
        {"9000190", "待确认", 4, true, "", false},
        {"9000180", "已付款", 4, false, "", false},
        {"9000170", "已发货", 4, false, "查看物流@22 确认收货@165", false},
        {"9000160", "已发货", 4, false, "查看物流@95", false},
        {"9000150", "交易完成", 4, false, "查看物流@95", false},
        {"9000110", "已退货", 4, false, "", false},
        {"9000107", "拒收", 4, false, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        LanQi_OrderDetailViewController *screen = openDetail(QString::fromLatin1(c.id));
        ASSERT_TRUE(screen);
        TableView *table = screen->orderDetailTableView();
        EXPECT_FALSE(table->isHidden());
        EXPECT_EQ(table->numberOfSections(), c.sections);
        ASSERT_TRUE(head(screen, 0));
        EXPECT_EQ(head(screen, 0)->titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(head(screen, 0)->cancelOrderButton() != nullptr, c.cancel);
        EXPECT_EQ(buttons(screen), QString::fromUtf8(c.buttons));
        // The bottom bar shows only when at least one button does, and the table gives up 40 more
        // to it: h - 112 instead of h - 72.
        const bool bar = !QString::fromUtf8(c.buttons).isEmpty();
        EXPECT_EQ(!screen->bottomBarImageView()->isHidden(), bar);
        EXPECT_EQ(table->height(), h - (bar ? 112 : 72));
        EXPECT_EQ(screen->navigationItem()->rightBarView() != nullptr, c.payOnTheRight);
        // Every state's first row begins with the order number followed by a line break.
        EXPECT_TRUE(rowText(screen, 0).startsWith(QStringLiteral("订单号:%1\n").arg(QLatin1String(c.id))));
        // Each case pops its screen, so the next open starts from the same stack.
        nav()->popViewController(false);
        TestSupport::processEvents();
    }
}

// "paid" in any letter case is one paid state: the status text and the money section agree.
TEST_F(OrderDetailTest, PaidInAnyLetterCaseNamesThePaymentAndShowsTheTotals) {
    // The fixture for 9000180 has status "2". Setting "paid" in any letter case gives "已付款" with 4
    // sections, while "unpaid" gives "已确认" with 3.
    const struct Case {
        const char *paymentStatus;
        const char *title;
        int sections;
    } cases[] = {{"paid", "已付款", 4}, {"PAID", "已付款", 4}, {"Paid", "已付款", 4}, {"unpaid", "已确认", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paymentStatus);
        QJsonObject order = m_shop->fixtureData("order/order.9000180.json");
        // Guards the fixture's status; the expected titles only hold for status "2".
        ASSERT_EQ(order.value("status").toString(), "2");
        order["payment_status"] = QString::fromLatin1(c.paymentStatus);
        m_server.script("order/order.json", orderReply(order));
        LanQi_OrderDetailViewController *screen = openDetail("9000180");
        ASSERT_TRUE(screen);
        ASSERT_TRUE(head(screen, 0));
        EXPECT_EQ(head(screen, 0)->titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(screen->orderDetailTableView()->numberOfSections(), c.sections);
        nav()->popViewController(false);
        TestSupport::processEvents();
    }
}

// Hears the answer of an order submission.
class OrderSubmitWaiter : public QObject, public LanqiPayActionDelegate, public LanqiBaseActionDelegate {
public:
    void onPayActionSuccessWithData(const LQ_PaymentData &) override { succeeded = true; }
    void onPayActionFailWithNeedVerifyMobile(const QString &) override { failed = true; }
    void onPayActionFailWithMassage(const QString &) override { failed = true; }
    void onRequestError(const Error &) override { failed = true; }
    bool succeeded = false;
    bool failed = false;
};

// An order the shopper has just submitted opens from my orders with its own product lines,
// as the shop's older orders do.
TEST_F(OrderDetailTest, ASubmittedOrderOpensFromMyOrdersWithItsLines) {
    // The logged-in shopper's cart, empty at the login, holds the fixtures' lines.
    ShopSeed::sampleCart(*m_shop, QStringLiteral("tk:") + YKUserInfoUtility::shareData()->m_userDataInfo()->mtk());
    OrderSubmitWaiter waiter;
    LanqiPayAction pay(&waiter);
    // The base delegate is set too, so a request error also ends the wait instead of timing out.
    pay.setBaseActionDelegate(&waiter);
    pay.startPayActionWithAddressID(QStringLiteral("6001"), std::nullopt, QStringLiteral("COD"), std::nullopt,
                                    std::nullopt, QStringLiteral("0"));
    // Waits for either outcome, then requires success, so a failure is reported at once rather
    // than after a timeout.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return waiter.succeeded || waiter.failed; }));
    ASSERT_TRUE(waiter.succeeded);

    auto *orders = open<LanQi_MyOrdersViewController>(QStringLiteral("LanQi_MyOrdersViewController"));
    ASSERT_TRUE(orders);
    LQUserOderView *list = orders->listView(orders->currentPageIndex());
    ASSERT_TRUE(list);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !list->ordersArray().orders.isEmpty(); }));
    // The test takes the first listed order to be the one just submitted.
    const LQ_OrderItemData newest = list->ordersArray().orders.first();
    const QList<LQ_OrderItemProductData> lines = newest.item_details();
    ASSERT_FALSE(lines.isEmpty());
    // Row 1 of section 0 is the first order's first product line.
    tapRow(list->orderTableView(), IndexPath{0, 1});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return topAs<LanQi_OrderDetailViewController>() != nullptr; }));
    auto *detail = topAs<LanQi_OrderDetailViewController>();
    ASSERT_TRUE(idle(detail));
    EXPECT_TRUE(rowText(detail, 0).startsWith(QStringLiteral("订单号:%1\n").arg(newest.order_id())));
    TableView *table = detail->orderDetailTableView();
    // Section 2 holds one row per product line of the submitted order.
    ASSERT_EQ(table->numberOfRowsInSection(2), lines.size());
    for (int row = 0; row < lines.size(); ++row) {
        // Each row is scrolled into view first, because cells that are off screen may not exist.
        table->scrollToRowAtIndexPath(IndexPath{2, row}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        auto *cell = qobject_cast<LQOrderTableCell *>(table->cellForRowAtIndexPath(IndexPath{2, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), lines.at(row).deal_short_name());
    }
}

TEST_F(OrderDetailTest, AddressMoneyAndProductRows) {
    LanQi_OrderDetailViewController *screen = openDetail("9000106");
    ASSERT_TRUE(screen);
    // The region (before the first blank), the street, and then the name with the mobile each take
    // their own line.
    EXPECT_EQ(rowText(screen, 1), "北京-北京市-朝阳区\n建国路88号2单元501\n李明 13911112222");
    TableView *table = screen->orderDetailTableView();
    table->scrollToRowAtIndexPath(IndexPath{3, 0}, TableView::ScrollPosition::Bottom, false);
    TestSupport::processEvents();
    auto *money = qobject_cast<LQOrderDetailShowTableCell *>(table->cellForRowAtIndexPath(IndexPath{3, 0}));
    ASSERT_TRUE(money);
    EXPECT_EQ(money->shippingLabel()->text(), "￥10.00");
    EXPECT_EQ(money->accoutPayLabel()->text(), "￥20.00");
    EXPECT_EQ(money->payLabel()->text(), "￥265.00");
    auto *product = qobject_cast<LQOrderTableCell *>(table->cellForRowAtIndexPath(IndexPath{2, 0}));
    ASSERT_TRUE(product);
    // Product rows on the detail report ifHaveBound() as true.
    EXPECT_TRUE(product->ifHaveBound());
    EXPECT_EQ(product->priceLabel()->text(), "59.00元 * 1");  // no shade on the detail
    nav()->popViewController(false);
    TestSupport::processEvents();

    // An address without a blank has no region part.
    screen = openDetail("9000105");
    ASSERT_TRUE(screen);
    EXPECT_EQ(rowText(screen, 1), "暂不支持省市区地址\n上海市徐汇区漕溪北路100号\n王芳 13800001234");
    // A row's height is the street line measured in the 14-point system font, wrapping by
    // character within 280 wide, plus 60.
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->orderDetailTableView(), IndexPath{1, 0}),
              TextMeasure::sizeWithFont("上海市徐汇区漕溪北路100号", Fonts::system(14), QSizeF(280, 1e5),
                                        LineBreakMode::CharacterWrap)
                      .height() +
                  60);
}

// Amounts are worked in whole cents: 100.5 minus 20 is 10050 - 2000 = 8050, and 0.3 minus 0.1 is
// exactly 20. An empty balance counts as 0, giving 1999. No value comes back for an empty or
// unreadable total, a third decimal place such as 0.005, or a "nan" balance. A balance above the
// total is kept as a negative amount: 10 - 20 gives -1000.
TEST_F(OrderDetailTest, ActualPaymentIsExactInCents) {
    // No total is no amount: the order is refused rather than shown as paid nothing.
    const struct {
        const char *total, *balance;
        std::optional<qint64> shown;
    } cases[] = {{"100.5", "20", 8050},       {"0.3", "0.1", 20},  {"19.99", "", 1999},
                 {"", "", std::nullopt},      {"0.005", "", std::nullopt},   {"abc", "1", std::nullopt},
                 {"10", "nan", std::nullopt}, {"10", "20", -1000}};
    for (const auto &c : cases)
        EXPECT_EQ(LanQi_OrderDetailViewController::actualPaidCents(
                      LQ_OrderDetailData(QJsonObject{{"total_price", c.total}, {"balance_paid_amount", c.balance}})),
                  c.shown)
            << c.total;
}

TEST_F(OrderDetailTest, CancelAsksFirstThenPostsTheChangeAndReloadsWholly) {
    LanQi_OrderDetailViewController *screen = openDetail("9000201");
    ASSERT_TRUE(screen);
    // Records, for each order-change notice, how many alerts were visible at that moment.
    QStringList heard;
    std::optional<bool> hiddenAfterNotice;
    QObject listener;
    NotificationCenter::defaultCenter().addObserver(&listener, QStringLiteral("YK_ORDERSTATE_CHANGE"),
                                                    [&](const Notification &) {
                                                        heard << QStringLiteral("change with %1 alert(s)")
                                                                     .arg(AlertView::visibleAlerts().size());
                                                        // Read once the success handler is done, before
                                                        // the reload's answer can arrive.
                                                        QMetaObject::invokeMethod(&listener, [&] {
                                                            hiddenAfterNotice = screen->orderDetailTableView()->isHidden();
                                                        }, Qt::QueuedConnection);
                                                    });
    // The first round answers button 0, and no cancel request may follow.
    tap(head(screen, 0)->cancelOrderButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "确认取消订单？");
    EXPECT_EQ(AlertView::visibleAlerts().last()->tag(), LanQi_OrderDetailViewController::kCancelAlertTag);
    answerAlert(0);  // "取消"
    // Gives 50 for a request that must not appear, since there is nothing to wait for.
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("order/cancel.json").isEmpty());

    // Cleared so the counts below cover only the second, confirmed cancel.
    m_server.clearRequests();
    tap(head(screen, 0)->cancelOrderButton());
    ASSERT_TRUE(waitForAlert());
    answerAlert(1);  // "确定"
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hiddenAfterNotice.has_value(); }));
    // Exactly one notice, posted while the success alert was already up.
    EXPECT_EQ(heard, QStringList{"change with 1 alert(s)"});  // the message first, then the notice
    EXPECT_EQ(alertMessage(), "订单已取消");
    ASSERT_EQ(requestsTo("order/cancel.json").size(), 1);
    EXPECT_EQ(requestsTo("order/cancel.json").first().field("order_id"), "9000201");
    // The table was hidden right after the success handler, since the reload had already begun.
    EXPECT_TRUE(*hiddenAfterNotice);  // reloading
    answerAlert(0);
    ASSERT_TRUE(idle(screen));
    // A single reload, whose result shows the cancelled state without the cancel button, the pay
    // button or the bar's right view.
    EXPECT_EQ(requestsTo("order/order.json").size(), 1);
    EXPECT_EQ(head(screen, 0)->titleLabel()->text(), "已取消");
    EXPECT_EQ(head(screen, 0)->cancelOrderButton(), nullptr);
    EXPECT_TRUE(screen->payAndComfireButton()->isHidden());
    EXPECT_EQ(screen->navigationItem()->rightBarView(), nullptr);
}

// A cancel accepted with a blank message says nothing: no empty alert, and not the shared
// failure words either; the order is reloaded all the same.
TEST_F(OrderDetailTest, ACancelAcceptedWithABlankMessageRaisesNoAlert) {
    LanQi_OrderDetailViewController *screen = openDetail("9000201");
    ASSERT_TRUE(screen);
    // Accepted (result "1") but with only blanks as its message.
    m_server.script("order/cancel.json", orderReply(QJsonObject(), 0, "1", "  "));
    m_server.clearRequests();
    tap(head(screen, 0)->cancelOrderButton());
    ASSERT_TRUE(waitForAlert());
    answerAlert(1);  // "确定"
    // The reload still happens even though no text was shown.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("order/order.json").size() == 1; }));
    ASSERT_TRUE(idle(screen));
    EXPECT_EQ(requestsTo("order/cancel.json").size(), 1);
    // Neither the confirmation alert, which was answered, nor any result alert remains.
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(OrderDetailTest, ProductTapsOpenByKindOrSayNothingWasFound) {
    auto product = recordScreen(QStringLiteral("LanQiProductDetailViewController"));
    LanQi_OrderDetailViewController *screen = openDetail("9000106");
    ASSERT_TRUE(screen);
    // The analytics count is taken now, so only the taps below are compared.
    const qsizetype before = Analytics::current().recorded().size();
    // Tapping this line opens nothing but still records an event, which is why three events are
    // expected for three taps.
    tapRow(screen->orderDetailTableView(), IndexPath{2, 1});  // a line of the "hg" kind
    EXPECT_TRUE(product->isEmpty());
    // The product-kind line opens the product screen with its hash id, "deal" as page source and
    // "product" as category type.
    tapRow(screen->orderDetailTableView(), IndexPath{2, 0});
    ASSERT_EQ(product->size(), 1);
    EXPECT_EQ(product->at(0).value("hashId").toString(), "hd1007");
    EXPECT_EQ(product->at(0).value("pageSource").toString(), "deal");
    EXPECT_EQ(product->at(0).value("categoryType").toString(), "product");
    nav()->popViewController(false);
    TestSupport::processEvents();
    // The screen dropped its requests when it left: a new detail load is not needed to tap.
    tapRow(screen->orderDetailTableView(), IndexPath{2, 2});  // a mall line with an empty object as hash id
    ASSERT_EQ(product->size(), 2);
    EXPECT_EQ(product->at(1).value("hashId").toString(), "3009");
    EXPECT_EQ(product->at(1).value("pageSource").toString(), "mall");
    nav()->popViewController(false);
    TestSupport::processEvents();
    EXPECT_EQ(eventsSince(before), QStringList(3, "order_goodsdetail"));

    // A mall line without a product id cannot be opened.
    QJsonObject order = m_shop->fixtureData("order/order.9000106.json");
    QJsonObject lines = order.value("item_details").toObject();
    QJsonObject mall = lines.value("8").toObject();
    mall["product_id"] = "";
    lines["8"] = mall;
    order["item_details"] = lines;
    m_server.script("order/order.json", orderReply(order));
    screen = openDetail("9000106");
    ASSERT_TRUE(screen);
    // No product screen is pushed; a notice on the screen's view says so, with a y offset of 150.
    tapRow(screen->orderDetailTableView(), IndexPath{2, 2});
    EXPECT_EQ(product->size(), 2);
    ProgressHUD *hud = ProgressHUD::HUDForView(screen->view());
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->labelText(), "没有找到该商品详情");
    EXPECT_EQ(hud->yOffset(), 150);
}

TEST_F(OrderDetailTest, AChangeMadeElsewhereReloadsOnReturnButNotItsOwn) {
    auto repay = recordScreen(QStringLiteral("LanqiOrderRepayViewController"));
    LanQi_OrderDetailViewController *screen = openDetail("9000201");
    ASSERT_TRUE(screen);
    tap(screen->payAndComfireButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !repay->isEmpty(); }));
    // The pay-again request names the order on screen.
    EXPECT_EQ(requestsTo("cart/pay_show.json").first().field("order_id"), "9000201");
    m_server.clearRequests();
    // Posted as a payment elsewhere would, while the detail is covered.
    NotificationCenter::defaultCenter().post(QStringLiteral("YK_ORDERSTATE_CHANGE"));  // the payment
    nav()->popViewController(false);
    TestSupport::processEvents();
    // Exactly one reload follows the return.
    ASSERT_TRUE(idle(screen));
    EXPECT_EQ(requestsTo("order/order.json").size(), 1);
    // Coming back without a change loads nothing.
    m_server.clearRequests();
    recordScreen(QStringLiteral("LanQi_TransportInfoViewController"));
    // A push and pop with no notice in between must load nothing.
    nav()->pushViewController(ScreenRegistry::make("LanQi_TransportInfoViewController"), false);
    nav()->popViewController(false);
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("order/order.json").isEmpty());
}

// Paid on the web page and come back, the detail still offers "立即支付"; the shop refuses it as
// paid, and the detail asks the order again and shows it as the shop has it.
TEST_F(OrderDetailTest, ItsOwnPayAgainRefusedAsksTheOrderAgain) {
    recordScreen(QStringLiteral("LanqiOrderRepayViewController"));
    LanQi_OrderDetailViewController *screen = openDetail("9000201");
    ASSERT_TRUE(screen);
    tap(screen->payAndComfireButton());
    // The pay-again screen is on top before the order is paid on the web page.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanqiOrderRepayViewController"; }));
    QNetworkAccessManager web;
    // A request to the scripted server's payment-done page with out_trade_no=9000201.
    QNetworkReply *paid = web.get(QNetworkRequest(QUrl(m_server.origin() + "/alipay/wap_done.html?out_trade_no=9000201")));
    ASSERT_TRUE(TestSupport::waitUntil([paid] { return paid->isFinished(); }));
    paid->deleteLater();
    nav()->popViewController(false);
    TestSupport::processEvents();
    ASSERT_TRUE(idle(screen));
    // Nothing told the detail of the payment, so it still offers pay-again.
    ASSERT_EQ(screen->payAndComfireButton()->currentTitle(), "立即支付");
    ASSERT_FALSE(screen->payAndComfireButton()->isHidden());
    m_server.clearRequests();

    // The shop refuses pay-again with "订单已支付"; once that alert is answered, the detail asks for
    // the order again.
    tap(screen->payAndComfireButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "订单已支付");
    answerAlert();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("order/order.json").isEmpty(); }));
    ASSERT_TRUE(idle(screen));
    // The detail stays on top, now without the pay button or the bar's right view.
    EXPECT_EQ(topClass(), "LanQi_OrderDetailViewController");
    EXPECT_TRUE(screen->payAndComfireButton()->isHidden());
    EXPECT_EQ(screen->navigationItem()->rightBarView(), nullptr);
}

TEST_F(OrderDetailTest, LeavingDropsTheRequestsUnderWay) {
    recordScreen(QStringLiteral("LanQi_TransportInfoViewController"));
    ScriptedReply held = orderReply(m_shop->fixtureData("order/order.9000170.json"));
    // The gate holds this reply until it is opened.
    held.gate = std::make_shared<SandboxGate>();
    m_server.script("order/order.json", held);
    // Built through the registry and pushed by hand, so the held script is already in place when
    // the first request goes out.
    ViewController *made = ScreenRegistry::make("LanQi_OrderDetailViewController", {{"orderId", "9000170"}});
    auto *screen = dynamic_cast<LanQi_OrderDetailViewController *>(made);
    ASSERT_TRUE(screen);
    nav()->pushViewController(made, false);
    TestSupport::processEvents();
    // The request has reached the server before the screen is covered.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("order/order.json").isEmpty(); }));
    nav()->pushViewController(ScreenRegistry::make("LanQi_TransportInfoViewController"), false);
    held.gate->open();  // the answer comes once the screen is covered
    TestSupport::processEvents(200);
    // The late answer neither fills the data, nor leaves a loading view counted, nor raises an
    // alert.
    EXPECT_FALSE(screen->orderDetailData().has_value());
    EXPECT_EQ(screen->g_loadingViewRetainCount(), 0);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}


// An accepted cancel gives back the balance share the order held: it says so, as a payment from
// the balance does, so that whatever shows the balance asks again; a refused one says nothing.
TEST_F(OrderDetailTest, AnAcceptedCancelAnnouncesTheBalanceGivenBack) {
    int announced = 0;
    QObject listener;
    // Counts every balance notice posted during both passes.
    NotificationCenter::defaultCenter().addObserver(&listener, kBalanceSpentNotification,
                                                    [&](const Notification &) { ++announced; });
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        LanQi_OrderDetailViewController *screen = openDetail("9000201");
        ASSERT_TRUE(screen);
        // Only the first pass scripts a refusal; the second relies on the server's own accepting
        // answer.
        if (!accepted) m_server.script("order/cancel.json", orderReply(QJsonValue::Null, 0, "0", "该订单不能取消"));
        m_server.clearRequests();
        tap(head(screen, 0)->cancelOrderButton());
        ASSERT_TRUE(waitForAlert());
        answerAlert(1);  // "确定"
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), accepted ? "订单已取消" : "该订单不能取消");
        EXPECT_EQ(requestsTo("order/cancel.json").size(), 1);
        // The count carries over between passes, so it is 0 after the refusal and 1 after the
        // acceptance.
        EXPECT_EQ(announced, accepted ? 1 : 0);
        answerAlert(0);
        ASSERT_TRUE(idle(screen));
        nav()->popViewController(false);
        TestSupport::processEvents();
    }
}

}  // namespace
