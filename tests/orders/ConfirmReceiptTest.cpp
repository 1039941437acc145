/*
 * Drives the receipt-confirmation comment screen through the UI test harness. Each test opens the
 * screen with an order's lines that wait for receipt, rates and types through the table's cells,
 * taps publish, then checks the alerts and the comment_order.json requests the sandbox recorded.
 * The fixture builds the screen's parameters: the line list, an opener object, and a callback that
 * only counts calls. Its helpers find a product's text box in section product*2+1 and its rating
 * rows in section product*2. The last two tests reach the screen from the order list and the order
 * detail, and check that each reloads once after the screen closes.
 */
#include <gtest/gtest.h>

#include "OrdersTestSupport.h"
#include "models/LQ_OrderDetailData.h"
#include "orders/LanQi_ConfirmReiceptViewController.h"
#include "orders/LanQi_OrderDetailViewController.h"
#include "orders/OrderDetailViews.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "views/SmallViews.h"

namespace {

class ConfirmReceiptTest : public OrdersTest {
protected:
    // The screen as an opener pushes it, with the lines of an order that wait for receipt.
    LanQi_ConfirmReiceptViewController *openConfirm(const QString &orderId) {
        // Only lines whose sub_status is "0" are handed over. An empty order id skips the fixture
        // entirely, so the first test gets a screen with no products.
        QVariantList lines;
        if (!orderId.isEmpty())
            for (const auto &line :
                 LQ_OrderDetailData(m_shop->fixtureData("order/order." + orderId + ".json")).item_details())
                if (line.sub_status() == "0") lines << QVariant(line.m_Dictionary());
        // The lines go in as dataList and m_opener as target. The action lambda does nothing but
        // increment m_callbacks, so a test can count how often the screen calls back.
        auto *screen = open<LanQi_ConfirmReiceptViewController>(
            QStringLiteral("LanQi_ConfirmReiceptViewController"),
            {{"dataList", lines},
             {"target", QVariant::fromValue<QObject *>(&m_opener)},
             {"action", QVariant::fromValue(LanQi_ConfirmReiceptViewController::Action(
                            [this](const QVariant &) { ++m_callbacks; }))}});
        // EXPECT_TRUE is used here because gtest's ASSERT macros return void and cannot sit in a
        // function that returns a pointer. Callers assert on the result again.
        EXPECT_TRUE(screen);
        return screen;
    }
    static LQPlaceHolderTextView *box(LanQi_ConfirmReiceptViewController *screen, int product) {
        TableView *table = screen->commentTableView();
        // Each product owns two sections: the even one holds its rating rows, and the odd one
        // holds its text box. Product 2's box is in section 5. The row is scrolled into view first
        // so that a cell exists; a missing cell gives a null box.
        table->scrollToRowAtIndexPath(IndexPath{product * 2 + 1, 0}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath{product * 2 + 1, 0});
        return cell ? cell->findChild<LQPlaceHolderTextView *>() : nullptr;
    }
    static void write(LanQi_ConfirmReiceptViewController *screen, int product, const QString &text) {
        LQPlaceHolderTextView *field = box(screen, product);
        // A failed ASSERT here returns only from write; the calling test carries on with its next
        // line.
        ASSERT_TRUE(field);
        // The box is tapped to take focus before text is inserted. Resigning afterwards ends
        // editing, which is when the text reaches the screen's comment object (see the done-key
        // test).
        tap(field);
        field->insertText(text);
        field->resignFirstResponder();
    }
    static LQLableAndRateingCell *rating(LanQi_ConfirmReiceptViewController *screen, int product, int row) {
        TableView *table = screen->commentTableView();
        // Rating rows share the even section: the tests use row 0 for the overall rating and row 2
        // for logistics. qobject_cast yields null if the row holds another kind of cell.
        table->scrollToRowAtIndexPath(IndexPath{product * 2, row}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return qobject_cast<LQLableAndRateingCell *>(table->cellForRowAtIndexPath(IndexPath{product * 2, row}));
    }
    // Every comment request the sandbox has recorded so far, in the order they were sent.
    QList<SandboxRequest> sent() const { return requestsTo("order/comment_order.json"); }

    // Lives in the fixture, so the target handed to each screen outlives every screen a test
    // opens.
    QObject m_opener;
    int m_callbacks = 0;
};

TEST_F(ConfirmReceiptTest, NothingToSendWithoutAComment) {
    LanQi_ConfirmReiceptViewController *screen = openConfirm({});
    ASSERT_TRUE(screen);
    // With no lines there are no sections, yet publishing still stops at the no-comment alert.
    EXPECT_EQ(screen->commentTableView()->numberOfSections(), 0);
    tap(screen->commentButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "请输入评价内容");
    answerAlert();
    // Popped without animation so the second screen is pushed straight onto the list.
    nav()->popViewController(false);

    // Stars alone do not make a comment.
    screen = openConfirm("9000170");
    ASSERT_TRUE(screen);
    // Order 9000170 has one waiting line, hence two sections.
    EXPECT_EQ(screen->commentTableView()->numberOfSections(), 2);
    LQLableAndRateingCell *overall = rating(screen, 0, 0);
    ASSERT_TRUE(overall);
    EXPECT_EQ(overall->titleLable()->text(), "总体评价");
    tap(overall->ratingControl()->star(2));
    tap(screen->commentButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "请输入评价内容");
    answerAlert();
    // Events run for a further 50 ms so that a late request would already be recorded before
    // checking that none went out.
    TestSupport::processEvents(50);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(ConfirmReceiptTest, CommentedProductsGoOneAfterAnotherThenThanksCallBackAndClose) {
    LanQi_ConfirmReiceptViewController *screen = openConfirm("9000106");
    ASSERT_TRUE(screen);
    // Order 9000106 has three waiting products, giving six sections.
    ASSERT_EQ(screen->arrayCount(), 3);
    EXPECT_EQ(screen->commentTableView()->numberOfSections(), 6);
    LQLableAndRateingCell *logistic = rating(screen, 2, 2);
    ASSERT_TRUE(logistic);
    EXPECT_EQ(logistic->titleLable()->text(), "物流服务");
    tap(logistic->ratingControl()->star(3));
    // The value is read back from the model because the star-to-score mapping belongs to the
    // control. The test only needs it below 5, and the sent rating_logistic must be its int
    // truncation; a stored 4.0 is sent as "4".
    const float chosen = screen->commentObjectArray().at(2)->carrigeComment;
    EXPECT_LT(chosen, 5);
    // Only products 0 and 2 get words; product 1 stays blank, which triggers the
    // incomplete-comment alert.
    write(screen, 0, "很好用");
    write(screen, 2, "包装不错");

    tap(screen->commentButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "你本订单的商品没有评价完");
    // The button is disabled while the alert is up. Once the alert is answered, the commented
    // products are sent one after another.
    EXPECT_FALSE(screen->commentButton()->isEnabled());
    answerAlert();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return alertMessage() == "感谢您的评价!"; }));
    ASSERT_EQ(sent().size(), 2);
    EXPECT_EQ(sent()[0].field("product_id"), "2007");
    EXPECT_EQ(sent()[0].field("comments"), "很好用");
    EXPECT_EQ(sent()[0].field("hash_id"), "hd1007");
    // Product 0's untouched ratings are sent as 5.
    EXPECT_EQ(sent()[0].field("rating_overall"), "5");
    EXPECT_EQ(sent()[1].field("product_id"), "3009");
    EXPECT_EQ(sent()[1].field("hash_id"), "");  // an empty object is no hash id
    EXPECT_EQ(sent()[1].field("rating_logistic"), QString::number(int(chosen)));
    EXPECT_EQ(sent()[1].field("short_name"), "蓝琪自营精选礼盒");
    // The button comes back once sending ends. The callback waits until the thanks alert is
    // answered, then runs exactly once and the screen leaves the top.
    EXPECT_TRUE(screen->commentButton()->isEnabled());
    EXPECT_EQ(m_callbacks, 0);
    answerAlert();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_callbacks == 1 && top() != screen; }));
}

TEST_F(ConfirmReceiptTest, AFailedCommentIsResumedWithoutSendingAcceptedOnesAgain) {
    LanQi_ConfirmReiceptViewController *screen = openConfirm("9000106");
    ASSERT_TRUE(screen);
    write(screen, 0, "一");
    write(screen, 1, "二");
    write(screen, 2, "三");
    // Scripted replies are used in order: the first comment is accepted, the second refused with a
    // message. Later requests get the sandbox's own answer, which accepts them.
    m_server.script("order/comment_order.json", orderReply(QJsonValue::Null));
    m_server.script("order/comment_order.json", orderReply(QJsonValue::Null, 0, "0", "评价失败"));
    tap(screen->commentButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return alertMessage() == "评价失败"; }));
    EXPECT_TRUE(screen->commentButton()->isEnabled());
    // requestCount stands at 1 after one accepted and one refused request, and the button is
    // usable again for the retry.
    EXPECT_EQ(screen->requestCount(), 1);
    answerAlert();
    tap(screen->commentButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return alertMessage() == "感谢您的评价!"; }));
    QStringList comments;
    for (const SandboxRequest &r : sent()) comments << r.field("comments");
    // "二" appears twice, once refused and once resent, while "一" appears only once. The resumed
    // send therefore starts at the refused product and skips the accepted one.
    EXPECT_EQ(comments, QStringList({"一", "二", "二", "三"}));
}

// A comment refused without words, or answered with no usable envelope, says the shared
// message and leaves the button to try again.
TEST_F(ConfirmReceiptTest, ACommentRefusedWithoutWordsTellsTheSharedMessage) {
    LanQi_ConfirmReiceptViewController *screen = openConfirm("9000170");
    ASSERT_TRUE(screen);
    write(screen, 0, "很好用");
    // Three bodies: result "0" with an error code and an empty message; result "2" with a blank
    // message and null data; and no result field at all. Each must fall back to the stored text of
    // 30001.
    for (const QByteArray &body : {QByteArray(R"({"result":"0","error":"4001","message":"","data":{}})"),
                                   QByteArray(R"({"result":"2","error":"","message":"  ","data":null})"),
                                   QByteArray(R"({"error":"","message":"","data":{}})")}) {
        SCOPED_TRACE(body.toStdString());
        m_server.script("order/comment_order.json", ScriptedReply{200, body, 0, {}, false, -1});
        tap(screen->commentButton());
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(AlertView::visibleAlerts().last()->title(), QStringLiteral("小琪提示"));
        EXPECT_EQ(alertMessage(), LanqiRequestError::storedText(30001));
        EXPECT_TRUE(screen->commentButton()->isEnabled());
        answerAlert();
        // Scripts are cleared each round so that every tap is answered by its own body.
        m_server.clearScripts();
    }
}

TEST_F(ConfirmReceiptTest, AnExpiredLoginLeavesThePublishButtonUsable) {
    LanQi_ConfirmReiceptViewController *screen = openConfirm("9000170");
    ASSERT_TRUE(screen);
    write(screen, 0, "不错");
    // Error code "506" marks the expired login. The alert must carry the re-login tag.
    m_server.script("order/comment_order.json", orderReply(QJsonValue::Null, 0, "0", "登录已过期", "506"));
    tap(screen->commentButton());
    ASSERT_TRUE(TestSupport::waitUntil([] { return alertMessage() == "登录已过期"; }));
    EXPECT_EQ(AlertView::visibleAlerts().last()->tag(), BaseViewController::kReLoginAlertTag);
    EXPECT_TRUE(screen->commentButton()->isEnabled());
    // No request is counted as done, and no loading indicator is left holding the screen.
    EXPECT_EQ(screen->requestCount(), 0);
    EXPECT_EQ(screen->g_loadingViewRetainCount(), 0);
}

TEST_F(ConfirmReceiptTest, TheDoneKeyClosesTheBoxAndTheKeyboardScrollsToTheProduct) {
    LanQi_ConfirmReiceptViewController *screen = openConfirm("9000106");
    ASSERT_TRUE(screen);
    LQPlaceHolderTextView *field = box(screen, 2);
    ASSERT_TRUE(field);
    tap(field);
    EXPECT_TRUE(field->isFirstResponder());
    // This platform's keyboard covers nothing: the list does not jump.
    const QPointF before = screen->commentTableView()->contentOffset();
    Keyboard::postShow(0);
    TestSupport::processEvents();
    // A zero-height keyboard moves nothing.
    EXPECT_EQ(screen->commentTableView()->contentOffset(), before);
    Keyboard::postShow(216);
    TestSupport::processEvents();
    // The visible height is the screen minus 64 for the bar and 216 for the keyboard. The expected
    // offset places three 390-point blocks plus 50 against that height. For example, a 568-point
    // screen gives visible 288 and offset 1170 - 288 + 50 = 932.
    const qreal visible = VedUrEroVuzoziva::screenHeight() - 64 - 216;
    EXPECT_EQ(screen->commentTableView()->contentOffset().y(), 3 * 390 - visible + 50);
    field->insertText("好");
    // A newline acts as the done key: it is not inserted, it ends editing, and it stores the text
    // for product 2 only. Product 1's optional comment stays empty.
    field->insertText("\n");
    EXPECT_EQ(field->text(), "好");
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(screen->commentObjectArray().at(2)->commentText.value_or("<none>"), "好");
    EXPECT_FALSE(screen->commentObjectArray().at(1)->commentText.has_value());
}

TEST_F(ConfirmReceiptTest, ConfirmingFromTheListReloadsItAndTheLineNoLongerWaits) {
    LanQi_MyOrdersViewController *orders =
        open<LanQi_MyOrdersViewController>(QStringLiteral("LanQi_MyOrdersViewController"));
    ASSERT_TRUE(orders);
    TableView *table = orders->listView(0)->orderTableView();
    // Section 3, row 3 is the foot of shipped order 9000170, whose button reads the
    // confirm-receipt title.
    table->scrollToRowAtIndexPath(IndexPath{3, 3}, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    auto *foot = qobject_cast<LQOrderFootTableCell *>(table->cellForRowAtIndexPath(IndexPath{3, 3}));
    ASSERT_TRUE(foot);
    EXPECT_EQ(foot->payAndComfireButton()->currentTitle(), "确认收货");
    tap(foot->payAndComfireButton());
    auto *screen = topAs<LanQi_ConfirmReiceptViewController>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->arrayCount(), 1);
    write(screen, 0, "满意");
    // Requests are cleared so that the orders.json count only covers the reload after the screen
    // closes.
    m_server.clearRequests();
    tap(screen->commentButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return alertMessage() == "感谢您的评价!"; }));
    answerAlert();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return top() == orders; }));
    ASSERT_TRUE(idle(orders));
    // Exactly one list reload follows. Afterwards the order's foot hides pay/confirm and keeps the
    // logistics button.
    EXPECT_EQ(requestsTo("order/orders.json").size(), 1);
    table->scrollToRowAtIndexPath(IndexPath{3, 3}, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    foot = qobject_cast<LQOrderFootTableCell *>(table->cellForRowAtIndexPath(IndexPath{3, 3}));
    ASSERT_TRUE(foot);
    EXPECT_TRUE(foot->payAndComfireButton()->isHidden());
    EXPECT_FALSE(foot->logisticsButton()->isHidden());
}

TEST_F(ConfirmReceiptTest, ConfirmingFromTheDetailReloadsItWithoutTheConfirmButton) {
    auto *detail = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                         {{"orderId", "9000170"}});
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->payAndComfireButton()->currentTitle(), "确认收货");
    tap(detail->payAndComfireButton());
    auto *screen = topAs<LanQi_ConfirmReiceptViewController>();
    ASSERT_TRUE(screen);
    ASSERT_GT(screen->arrayCount(), 0);
    // Every product gets words, since a partial set would stop at the incomplete-comment alert.
    for (int product = 0; product < screen->arrayCount(); ++product) write(screen, product, "满意");
    m_server.clearRequests();
    tap(screen->commentButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return alertMessage() == "感谢您的评价!"; }));
    answerAlert();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return top() == detail; }));
    ASSERT_TRUE(idle(detail));
    // Exactly one detail reload follows. Afterwards the confirm button is gone and logistics
    // stands alone.
    EXPECT_EQ(requestsTo("order/order.json").size(), 1);
    EXPECT_FALSE(detail->orderDetailTableView()->isHidden());
    EXPECT_TRUE(detail->payAndComfireButton()->isHidden());
    EXPECT_FALSE(detail->logisticsButton()->isHidden());
    EXPECT_EQ(View::frame(detail->logisticsButton()).x(), 95);  // alone, centred
}

}  // namespace
