// Answers the order screens cannot use, or refusals that came without a message: the shopper
// always reads something, never an empty alert.
#include <gtest/gtest.h>

#include "OrdersTestSupport.h"
#include "api/LanqiBaseAction.h"
#include "orders/LQUserOderView.h"
#include "orders/LanQi_MyOrdersViewController.h"
#include "orders/LanQi_OrderDetailViewController.h"
#include "orders/LanQi_TransportInfoViewController.h"

namespace {

// One named answer body: the name becomes the suffix of each generated test, and the body is the
// raw JSON the scripted server returns with status 200.
struct WordlessCase {
    const char *name;
    QByteArray body;
};

// The first two bodies are refusals whose message is empty or only two spaces, so blank text must
// count as no text. The other two lack a usable "result": one has none, and one has an object
// where a value is expected. Every entry is expected to end in storedText(30001).
const WordlessCase kWordless[] = {
    {"RefusalWithoutMessage", R"({"result":"0","error":"4001","message":"","data":{}})"},
    {"RefusalWithBlankMessage", R"({"result":"2","error":"","message":"  ","data":null})"},
    {"NoResult", R"({"error":"","message":"","data":{}})"},
    {"ResultNotANumber", R"({"result":{"ok":1},"data":{}})"},
};

// Each TEST_P below runs once per kWordless entry. OrdersTest supplies the scripted server, the
// navigation stack and the alert helpers.
class OrderWordsTest : public OrdersTest, public testing::WithParamInterface<WordlessCase> {
protected:
    // Checks the newest visible alert, taken as last(), for both its title and its text. An ASSERT
    // here leaves only this helper, so it is kept as the last call in each test.
    void expectSharedMessage() {
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(AlertView::visibleAlerts().last()->title(), QStringLiteral("小琪提示"));
        EXPECT_EQ(alertMessage(), LanqiRequestError::storedText(30001));
    }
};

TEST_P(OrderWordsTest, MyOrdersTellTheSharedMessage) {
    // The script is set before the screen opens, so the screen's first load already gets the
    // case's body.
    m_server.script("order/orders.json", ScriptedReply{200, GetParam().body, 0, {}, false, -1});
    open<LanQi_MyOrdersViewController>(QStringLiteral("LanQi_MyOrdersViewController"));
    expectSharedMessage();
}

TEST_P(OrderWordsTest, OrderDetailTellsTheSharedMessage) {
    m_server.script("order/order.json", ScriptedReply{200, GetParam().body, 0, {}, false, -1});
    // The orderId is handed to the screen as a parameter; the scripted reply answers
    // order/order.json whatever id is asked.
    open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"), {{"orderId", "9000301"}});
    expectSharedMessage();
}

TEST_P(OrderWordsTest, LogisticsTellTheSharedMessage) {
    // The logistics screen reads its own endpoint, so it is scripted separately from the order
    // detail.
    m_server.script("order/logistics.json", ScriptedReply{200, GetParam().body, 0, {}, false, -1});
    open<LanQi_TransportInfoViewController>(QStringLiteral("LanQi_TransportInfoViewController"),
                                            {{"orderId", "9000170"}});
    expectSharedMessage();
}

// The name lambda turns each case into names such as
// Answers/OrderWordsTest.LogisticsTellTheSharedMessage/NoResult. gtest needs these names to be
// unique and made only of letters, digits and underscores, which each kWordless name is.
INSTANTIATE_TEST_SUITE_P(Answers, OrderWordsTest, testing::ValuesIn(kWordless),
                         [](const auto &info) { return std::string(info.param.name); });

// A refusal with words shows those words.
TEST_F(OrdersTest, ARefusalWithAMessageShowsIt) {
    // A refusal, result "0", that carries its own text. Against the kWordless cases, this shows
    // that the shared text replaces only missing or blank words.
    m_server.script("order/order.json", orderReply(QJsonObject(), 0, "0", QStringLiteral("订单不存在")));
    open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"), {{"orderId", "1"}});
    ASSERT_TRUE(waitForAlert());
    // The shop's text is shown exactly as sent, not swapped for storedText(30001).
    EXPECT_EQ(alertMessage(), QStringLiteral("订单不存在"));
}

}  // namespace

namespace {

// An unpaid order as the shop sends it, with one field replaced.
QJsonObject orderWith(const char *key, const QJsonValue &value) {
    // The base unpaid order: total 45.00, delivery fee 5.00, an empty coupon amount and 10.00 paid
    // from the balance. The nested address and a single item line keep it a complete order.
    QJsonObject order{{"order_id", "9000777"},
                      {"status", "1"},
                      {"gateway", "AlipayMobileApp"},
                      {"creation_time", "1717200000"},
                      {"total_price", "45.00"},
                      {"delivery_fee", "5.00"},
                      {"promo_card_discount_price", ""},
                      {"balance_paid_amount", "10.00"},
                      {"address", QJsonObject{{"address", "北京-北京市-朝阳区 建国路88号"},
                                              {"receiver_name", "李明"},
                                              {"mobile", "13911112222"}}},
                      {"item_details", QJsonObject{{"1", QJsonObject{{"hash_id", "h1"},
                                                                      {"deal_short_name", "水润面霜"},
                                                                      {"deal_price", "40.00"},
                                                                      {"quantity", "1"}}}}}};
    if (key) order.insert(QLatin1String(key), value);
    return order;
}

// A case name plus the "data" value placed into an otherwise ordinary reply by orderReply.
struct BadOrderCase {
    const char *name;
    QJsonValue data;
};

const BadOrderCase kBadOrders[] = {
    {"DataNull", QJsonValue(QJsonValue::Null)},
    {"DataEmpty", QJsonObject()},
    {"DataText", "order"},
    {"DataList", QJsonArray()},
    {"TotalLetters", orderWith("total_price", "abc")},
    {"TotalNegative", orderWith("total_price", "-10")},
    {"TotalNull", orderWith("total_price", QJsonValue(QJsonValue::Null))},
    {"TotalHuge", orderWith("total_price", 1e17)},
    {"TotalBeyondSixtyFourBits", orderWith("total_price", "92233720368547758.07")},
    {"FeeNotANumber", orderWith("delivery_fee", "nan")},
    {"BalanceNegative", orderWith("balance_paid_amount", "-12.35")},
    {"CouponLetters", orderWith("promo_card_discount_price", "abc")},
    {"BalanceAboveTheTotal", orderWith("balance_paid_amount", "45.01")},
};

// Parameterised over kBadOrders; it adds nothing beyond OrdersTest.
class OrderDetailBadDataTest : public OrdersTest, public testing::WithParamInterface<BadOrderCase> {};

// Nothing is drawn from an order the screen cannot read, and the shopper reads why.
TEST_P(OrderDetailBadDataTest, IsRefusedWithTheSharedMessage) {
    m_server.script("order/order.json", orderReply(GetParam().data));
    auto *screen = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                         {{"orderId", "9000777"}});
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(AlertView::visibleAlerts().last()->title(), QStringLiteral("小琪提示"));
    EXPECT_EQ(alertMessage(), LanqiRequestError::storedText(30001));
    // The optional must stay empty: data that failed to read is not kept, even in part.
    EXPECT_FALSE(screen->orderDetailData().has_value());
    // Both the table and the pay button stay hidden, so no row or action is offered for an unread
    // order.
    EXPECT_TRUE(screen->orderDetailTableView()->isHidden());
    EXPECT_TRUE(screen->payAndComfireButton()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Answers, OrderDetailBadDataTest, testing::ValuesIn(kBadOrders),
                         [](const auto &info) { return std::string(info.param.name); });

// The same order with readable amounts is drawn, the missing coupon amount read as none.
TEST_F(OrdersTest, AnOrderWithReadableAmountsIsDrawn) {
    // The unchanged base order serves as the control for kBadOrders: the same fixture with
    // readable amounts must draw.
    m_server.script("order/order.json", orderReply(orderWith(nullptr, {})));
    auto *screen = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                         {{"orderId", "9000777"}});
    ASSERT_TRUE(screen);
    // Loading is asynchronous; the table becoming visible is the signal that the order was read.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->orderDetailTableView()->isHidden(); }));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    // 45.00 total minus 10.00 from the balance gives 3500 cents. The 5.00 delivery fee is not
    // subtracted again, and the empty coupon amount adds nothing.
    EXPECT_EQ(LanQi_OrderDetailViewController::actualPaidCents(*screen->orderDetailData()), 3500);
}

}  // namespace

namespace {

// A list the order screen cannot show, or a pay-again answer whose amounts are not amounts:
// the shared message, and nothing opened.
TEST_F(OrdersTest, AnOrderListWithoutRowsOrWithABrokenTotalIsRefusedWithWords) {
    // A full row whose total is made unreadable; insert overwrites the "total_price" the base row
    // carries.
    QJsonObject brokenRow = orderWith(nullptr, {});
    brokenRow.insert("total_price", "abc");
    // The first three shapes are not a list at all. The fourth has "rows" as text. The fifth is a
    // valid page holding one row that cannot be read.
    const struct {
        const char *name;
        QJsonValue data;
    } cases[] = {
        {"data null", QJsonValue(QJsonValue::Null)},
        {"data empty", QJsonObject()},
        {"data text", "orders"},
        {"rows not a list", QJsonObject{{"rows", "none"}, {"pageCount", "1"}, {"pageNumber", "1"}}},
        {"row total letters", QJsonObject{{"rows", QJsonArray{brokenRow}}, {"pageCount", "1"}, {"pageNumber", "1"}}},
    };
    // Each pass opens a fresh list, answers its alert, pops it and clears the scripts. That way no
    // alert, screen or script leaks into the next case. An ASSERT failing here ends the whole
    // test, not just the pass.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.script("order/orders.json", orderReply(c.data));
        auto *screen = open<LanQi_MyOrdersViewController>(QStringLiteral("LanQi_MyOrdersViewController"));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), LanqiRequestError::storedText(30001));
        // One unreadable row rejects the whole page: no orders are kept, not even the readable
        // ones.
        EXPECT_TRUE(screen->orderListArray().orders.isEmpty());
        // The alert is dismissed before popping, so the next pass's waitForAlert cannot match this
        // one.
        answerAlert();
        nav()->popViewController(false);
        TestSupport::processEvents();
        m_server.clearScripts();
    }
}

// The recorder captures pushes of the pay-again screen, so an empty record means nothing opened.
TEST_F(OrdersTest, APayAgainAnswerWithAmountsThatAreNotAmountsOpensNothing) {
    auto repay = recordScreen(QStringLiteral("LanqiOrderRepayViewController"));
    auto *screen = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                         {{"orderId", "9000201"}});
    ASSERT_TRUE(screen);
    // The readable pay-again answer, naming the same order 9000201 the screen was opened with.
    const QJsonObject payShow{{"order_id", "9000201"}, {"balance", "0"}, {"total_price", "128.00"}};
    // Copies payShow and replaces one field, like orderWith does for orders.
    const auto with = [&](const char *key, const QJsonValue &value) {
        QJsonObject data = payShow;
        data.insert(QLatin1String(key), value);
        return data;
    };
    const struct {
        const char *name;
        QJsonValue data;
    } cases[] = {
        {"data null", QJsonValue(QJsonValue::Null)},
        {"data text", "pay"},
        {"total letters", with("total_price", "abc")},
        {"total negative", with("total_price", "-10")},
        {"total huge", with("total_price", 1e17)},
        {"balance beyond sixty-four bits", with("balance", "92233720368547758.07")},
        {"balance nan", with("balance", "nan")},
    };
    // Every case must give the shared text, open no pay-again screen and leave the detail on top.
    // The same button is tapped again on each pass, so a refusal must leave it usable.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.script("cart/pay_show.json", orderReply(c.data));
        tap(screen->payAndComfireButton());
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), LanqiRequestError::storedText(30001));
        answerAlert();
        EXPECT_TRUE(repay->isEmpty());
        EXPECT_EQ(top(), screen);
    }
    // Control case: after all the refusals, the readable answer does open the screen. So the
    // refusals came from the data, not from a dead button.
    m_server.script("cart/pay_show.json", orderReply(payShow));
    tap(screen->payAndComfireButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !repay->isEmpty(); }));
}

// Pay-again data about another order than the one tapped cannot be meant: from my orders and
// from the order detail it opens nothing and says the shared message. Data about the order
// tapped opens the pay-again screen, which is told the order tapped.
TEST_F(OrdersTest, APayAgainAnswerAboutAnotherOrderOpensNothing) {
    auto repay = recordScreen(QStringLiteral("LanqiOrderRepayViewController"));
    // Builds an otherwise readable pay-again answer naming the given order.
    const auto payShow = [](const char *orderID) {
        return QJsonObject{{"order_id", orderID}, {"balance", "0"}, {"total_price", "128.00"}};
    };
    // The same check runs from the list's foot button and from the detail's pay button.
    for (const bool fromList : {true, false}) {
        SCOPED_TRACE(fromList ? "my orders" : "the order detail");
        // Cleared so the second pass cannot see what the first one opened.
        repay->clear();
        Button *pay = nullptr;
        ViewController *opener = nullptr;
        if (fromList) {
            auto *orders = open<LanQi_MyOrdersViewController>(QStringLiteral("LanQi_MyOrdersViewController"));
            ASSERT_TRUE(orders);
            // Waiting for the loading count to reach zero as well keeps the tap from landing while
            // a load is still under way.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !orders->orderListArray().orders.isEmpty() && orders->g_loadingViewRetainCount() == 0; }));
            // Row 3 of section 0 is the first order's foot cell, as OrderCardsTest also reads it.
            // Scrolling it into view makes the table create that cell before it is fetched.
            TableView *table = orders->listView(orders->currentPageIndex())->orderTableView();
            table->scrollToRowAtIndexPath(IndexPath{0, 3}, TableView::ScrollPosition::Middle, false);
            TestSupport::processEvents();
            auto *foot = qobject_cast<LQOrderFootTableCell *>(table->cellForRowAtIndexPath(IndexPath{0, 3}));
            ASSERT_TRUE(foot);
            ASSERT_EQ(orders->orderListArray().orders.first().order_id(), "9000201");
            pay = foot->payAndComfireButton();
            opener = orders;
        } else {
            auto *detail = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                                 {{"orderId", "9000201"}});
            ASSERT_TRUE(detail);
            pay = detail->payAndComfireButton();
            opener = detail;
        }
        // Guards that the button is the pay action; other titles on the same button do other
        // things.
        ASSERT_EQ(pay->currentTitle(), QStringLiteral("立即支付"));
        // The answer names 9000190 while 9000201 was tapped.
        m_server.script("cart/pay_show.json", orderReply(payShow("9000190")));
        tap(pay);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), LanqiRequestError::storedText(30001));
        answerAlert();
        EXPECT_TRUE(repay->isEmpty());
        // The opener stays on top, so no screen was pushed by the refused answer.
        EXPECT_EQ(top(), opener);

        m_server.script("cart/pay_show.json", orderReply(payShow("9000201")));
        tap(pay);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !repay->isEmpty(); }));
        // The pay-again screen gets the tapped order both as its own parameter and inside the
        // payment data.
        EXPECT_EQ(repay->first().value("orderId").toString(), "9000201");
        EXPECT_EQ(repay->first().value("paymentData").toJsonObject().value("order_id").toString(), "9000201");
        // Back to the root with scripts cleared, so the next pass starts from a fresh opener and
        // default answers.
        nav()->popToRootViewController(false);
        TestSupport::processEvents();
        m_server.clearScripts();
    }
}

}  // namespace
