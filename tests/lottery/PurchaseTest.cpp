/*
 * Exercises the special-deal purchase screen. open pushes it with kPrize either as a list prize or
 * as a lottery prize, always with a balance of 12.5. script answers a server path with an
 * envelope, and submit taps the right bar button. SetUp removes the remembered gateway, delivery,
 * address and order keys and resets the two pay-centre flags, so each test starts from an empty
 * store. The tests follow the screen's order: an address from storeAddress, submit, the receive
 * request, the pay request, then the web, client or balance road, and the failures that stop along
 * the way.
 */
#include <gtest/gtest.h>

#include "LotteryTestSupport.h"
#include "lottery/purchase/LQSpecialDealBuyViewController.h"
#include "partners/Alipay.h"
#include "partners/PartnerFakes.h"
#include "platform/NotificationCenter.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Lanqi_userAddressData.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/Labels.h"
#include "views/FormCells.h"
#include "views/LanQiPayCenterGlobal.h"
#include "views/LanQiWapPayReturnState.h"
#include "views/PayCenterRows.h"

namespace {

// The only prize the screen receives. Tests expect its hash "mx00b002" in the receive request and
// its price drawn as "29.00元".
const QJsonObject kPrize{{"hash", "mx00b002"},
                         {"type", "discount_product"},
                         {"prize_name", QStringLiteral("丝绒哑光唇膏 3.5g")},
                         {"surpries_price", "29.00"}};

// Wraps data in the reply shape the screen reads: result, empty error, message and data, as
// compact JSON. Result defaults to "1", and refusal tests pass "0" with or without a message.
QByteArray envelope(const QJsonValue &data, const QString &result = "1", const QString &message = {}) {
    return QJsonDocument(QJsonObject{{"result", result}, {"error", ""}, {"message", message}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace

class PurchaseTest : public LotteryTest {
protected:
    // Clears each remembered key after the base setup, so a default set by one test cannot choose
    // a gateway, day or address in another.
    void SetUp() override {
        LotteryTest::SetUp();
        for (const char *key : {"firstAlipay", "delivery_time", "dilivery_address_address_id", "dilivery_address_address",
                                "dilivery_address_receiver_name", "dilivery_address_mobile", "searchOrder", "alipayWapDesc",
                                "alipayAppDesc"})
            UserDefaults::standard().remove(QString::fromLatin1(key));
        LanQiWapPayReturnState::setreturnstate(0);
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
    }
    // Alerts left open by a test are dismissed without animation before the base teardown.
    void TearDown() override {
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        LotteryTest::TearDown();
    }

    // List mode passes the prize under "magicMyPrizeItemData" and the other mode under
    // "m_getLottryData". Both pass fromeList and the 12.5 balance.
    LQSpecialDealBuyViewController *open(bool fromeList = false) {
        const QVariantMap prize = kPrize.toVariantMap();
        return push<LQSpecialDealBuyViewController>(
            QStringLiteral("LQSpecialDealBuyViewController"),
            fromeList ? QVariantMap{{"fromeList", true}, {"balance", 12.5f}, {"magicMyPrizeItemData", prize}}
                      : QVariantMap{{"fromeList", false}, {"balance", 12.5f}, {"m_getLottryData", prize}});
    }
    // Every scripted reply has status 200. Failures are expressed through the envelope's result,
    // message and data instead of HTTP errors.
    void script(const QString &path, const QJsonValue &data, const QString &result = "1", const QString &message = {}) {
        m_server.script(path, ScriptedReply{200, envelope(data, result, message), 0, {}, false, 1});
    }
    TableViewCell *cell(LQSpecialDealBuyViewController *screen, int section, int row) {
        return screen->tableView()->cellForRowAtIndexPath({section, row});
    }
    // Payment rows are in section 2. Row 0 is the header row, and rows 1 and 2 are the two Alipay
    // roads.
    LanQiPayStyleCell *payRow(LQSpecialDealBuyViewController *screen, int row) {
        return qobject_cast<LanQiPayStyleCell *>(cell(screen, 2, row));
    }
    // A row counts as checked when its image renders the same as "CheckBoxChecked.png" loaded
    // without the image cache.
    static bool checked(LanQiPayStyleCell *row) {
        return row->imageview()->image().toImage() ==
               Extend::noCacheImageNamed(QStringLiteral("CheckBoxChecked.png")).toImage();
    }
    void submit(LQSpecialDealBuyViewController *screen) { tap(screen->navigationItem()->rightBarView()); }
    // Returns the first visible alert's message, or an empty string when no alert appears before
    // the wait gives up.
    static QString alertMessage() {
        if (!TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); })) return {};
        return AlertView::visibleAlerts().first()->message();
    }
    // Counts all requests to the path since the last clear, so callers that do not clear pass a
    // running total.
    bool waitRequests(const QString &path, int count) {
        return TestSupport::waitUntil([&] { return requestsTo(path).size() >= count; });
    }
};

// Without a firstAlipay key, or with a non-string value, the client row is listed first and style
// 3 is preselected. "AlipayMobileWap" lists the web row first with style 2. Tapping row 2 moves
// the style and the check, tapping row 1 moves them back, and tapping header row 0 changes
// nothing.
TEST_F(PurchaseTest, PaymentRowsFollowTheGatewayListedFirstAndTapsMoveTheCheck) {
    FakePartners partners;  // an Alipay client is there
    struct Case {
        QVariant firstAlipay;
        QString row1Name;
        int firstStyle;
        int secondStyle;
    };
    const Case cases[] = {{QVariant(), QStringLiteral("支付宝客户端支付"), 3, 2},
                          {QVariant(42), QStringLiteral("支付宝客户端支付"), 3, 2},
                          {QStringLiteral("AlipayMobileWap"), QStringLiteral("支付宝网页支付"), 2, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row1Name.toStdString() + " " + c.firstAlipay.toString().toStdString());
        // A case without a valid value removes the key, so the screen sees no remembered gateway
        // at all.
        if (c.firstAlipay.isValid()) UserDefaults::standard().setValue("firstAlipay", c.firstAlipay);
        else UserDefaults::standard().remove("firstAlipay");
        LQSpecialDealBuyViewController *screen = open();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->paystyle(), c.firstStyle);
        ASSERT_TRUE(payRow(screen, 1) && payRow(screen, 2));
        EXPECT_EQ(payRow(screen, 0)->label()->text(), QStringLiteral("支付方式"));
        EXPECT_EQ(payRow(screen, 1)->label()->text(), c.row1Name);
        EXPECT_TRUE(checked(payRow(screen, 1)));
        EXPECT_FALSE(checked(payRow(screen, 2)));
        tap(payRow(screen, 2));
        EXPECT_EQ(screen->paystyle(), c.secondStyle);
        EXPECT_TRUE(checked(payRow(screen, 2)));
        EXPECT_FALSE(checked(payRow(screen, 1)));
        tap(payRow(screen, 1));
        EXPECT_EQ(screen->paystyle(), c.firstStyle);
        tap(payRow(screen, 0));
        EXPECT_EQ(screen->paystyle(), c.firstStyle);
        // Each case pops to the root so the next one pushes a fresh screen that reads the key
        // again.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// With no stored address, the screen shows its default delivery text and the address placeholder.
// The price label sits at x 240 in this mode, and the address row is 39 points tall.
TEST_F(PurchaseTest, TheProductRowAndTheDefaultsOfAnEmptyStore) {
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(qobject_cast<Label *>(screen->navigationItem()->titleView())->text(), QStringLiteral("购买特价商品"));
    EXPECT_EQ(screen->deliveryTime(), QStringLiteral("工作日、双休日与假日均可送货"));
    EXPECT_FALSE(screen->addressSelected());
    EXPECT_EQ(screen->addressstr(), QStringLiteral("收货人信息(必填)"));
    EXPECT_DOUBLE_EQ(screen->userBalance(), 12.5);
    bool name = false, price = false;
    for (Label *label : cell(screen, 0, 0)->findChildren<Label *>()) {
        name = name || label->text() == QStringLiteral("丝绒哑光唇膏 3.5g");
        if (label->text() == QStringLiteral("29.00元")) {
            price = true;
            EXPECT_DOUBLE_EQ(View::frame(label).x(), 240);
        }
    }
    EXPECT_TRUE(name);
    EXPECT_TRUE(price);
    EXPECT_DOUBLE_EQ(screen->tableView()->rectForRowAtIndexPath({1, 0}).height(), 39);
}

// Without an address, submit shows an alert and no receive request is made.
TEST_F(PurchaseTest, WithoutAnAddressNothingIsSent) {
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    submit(screen);
    EXPECT_EQ(alertMessage(), QStringLiteral("请先填写收货人信息!"));
    // Fifty event turns give a late request time to show before the check that none was sent.
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("magic_box/receive.json").isEmpty());
}

// storeAddress makes the address row taller than the empty 39 points. The chosen day is then saved
// to the defaults, shown in its cell and sent with the receive request.
TEST_F(PurchaseTest, TheChosenDayIsKeptAndSentWithTheReceive) {
    storeAddress();
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->addressSelected());
    EXPECT_GT(screen->tableView()->rectForRowAtIndexPath({1, 0}).height(), 39);
    tap(cell(screen, 1, 1));
    LanqiCommonPickerView *picker = screen->window()->findChild<LanqiCommonPickerView *>();
    ASSERT_TRUE(picker);
    // selectRow does not notify the picker's delegate here, so the test calls
    // pickerViewDidSelectRow itself before tapping OK.
    picker->m_pickerView()->selectRow(2, 0, false);
    picker->pickerViewDidSelectRow(picker->m_pickerView(), 2, 0);
    tap(picker->okButton());
    TestSupport::processEvents();
    EXPECT_EQ(screen->deliveryTime(), LQSpecialDealBuyViewController::kDeliveryTimes.at(2));
    EXPECT_EQ(UserDefaults::standard().string("delivery_time"), LQSpecialDealBuyViewController::kDeliveryTimes.at(2));
    auto *day = qobject_cast<LanQiDoubleTextViewCell *>(cell(screen, 1, 1));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->mRightLabel()->text(), LQSpecialDealBuyViewController::kDeliveryTimes.at(2));

    // The "error" data makes the flow stop after the receive request, so only its fields are
    // checked.
    script("magic_box/receive.json", "error");
    submit(screen);
    ASSERT_TRUE(waitRequests("magic_box/receive.json", 1));
    // The hash comes from kPrize and the address id from storeAddress. Choice 2 is sent as
    // "weekend", and use_balance is "1" before any row is tapped.
    const SandboxRequest sent = requestsTo("magic_box/receive.json").first();
    EXPECT_EQ(sent.field("hash"), "mx00b002");
    EXPECT_EQ(sent.field("address_id"), "6001");
    EXPECT_EQ(sent.field("prefer_delivery_day"), "weekend");
    EXPECT_EQ(sent.field("gateway"), "AlipayMobile");
    EXPECT_EQ(sent.field("use_balance"), "1");
}

// At 320 points wide every delivery time and both roads' descriptions stay on one line of
// their rows: the day inside its card beside the arrow, the description under the road's
// name and clear of its check box.
TEST_F(PurchaseTest, DeliveryTimesAndRoadDescriptionsFitTheirRowsOnOneLine) {
    storeAddress();
    // The roads' words as the pay centre kept them from the server's gateway list.
    UserDefaults::standard().setValue("alipayWapDesc", QStringLiteral("无需安装客户端，支持储蓄卡和信用卡"));
    UserDefaults::standard().setValue("alipayAppDesc", QStringLiteral("推荐已安装支付宝客户端的用户使用"));
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    // A label fits on one line when its text, measured in its own font, is no wider than the
    // label.
    const auto oneLine = [](Label *label) {
        return TextMeasure::sizeWithFont(label->text(), label->font()).width() <= label->width();
    };
    for (int choice = 0; choice < LQSpecialDealBuyViewController::kDeliveryTimes.size(); ++choice) {
        SCOPED_TRACE(choice);
        // Each delivery time is chosen on the wheel in turn, then its cell is fetched again and
        // checked.
        ASSERT_NO_FATAL_FAILURE(chooseOnWheel(cell(screen, 1, 1), choice));
        auto *day = qobject_cast<LanQiDoubleTextViewCell *>(cell(screen, 1, 1));
        ASSERT_TRUE(day);
        TextBlock *text = day->mRightLabel();
        EXPECT_EQ(text->text(), LQSpecialDealBuyViewController::kDeliveryTimes.at(choice));
        EXPECT_TRUE(oneLine(text)) << text->text().toStdString();
        // The text's origin is mapped into the cell. The checks add 1 because QRect's right and
        // bottom are inclusive: a rect at x 10 with width 100 has right() 109 and ends at 110.
        const QRect inRow(text->mapTo(day, QPoint(0, 0)), text->size());
        EXPECT_LE(inRow.bottom() + 1, day->height());
        QWidget *arrow = View::viewWithTag(day, LanQiDoubleTextViewCell::kArrowTag);
        ASSERT_TRUE(arrow);
        EXPECT_LE(inRow.right() + 1, arrow->mapTo(day, QPoint(0, 0)).x());
    }
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        LanQiPayStyleCell *road = payRow(screen, row);
        ASSERT_TRUE(road);
        // The road's description is the view tagged 4 in the row. It must have text, fit on one
        // line and end before the check box image begins.
        auto *description = qobject_cast<Label *>(View::viewWithTag(road, 4));
        ASSERT_TRUE(description);
        EXPECT_FALSE(description->text().isEmpty());
        EXPECT_TRUE(oneLine(description)) << description->text().toStdString();
        const QRect inRow(description->mapTo(road, QPoint(0, 0)), description->size());
        EXPECT_LE(inRow.right() + 1, road->imageview()->mapTo(road, QPoint(0, 0)).x());
    }
}

TEST_F(PurchaseTest, TheDeliveryDayWheelShowsEachDayWhole) {
    storeAddress();
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    // Tapping the day row opens the picker that the shared helper checks against every delivery
    // time.
    tap(cell(screen, 1, 1));
    expectDeliveryDaysFitTheWheel(screen->window()->findChild<LanqiCommonPickerView *>(),
                                  LQSpecialDealBuyViewController::kDeliveryTimes);
}

TEST_F(PurchaseTest, UnusableReceiveAnswersStopBeforeThePayment) {
    storeAddress();
    struct Case {
        QJsonValue data;
        QString message;
    };
    // Both "error" and an empty string give the same failure message, while "expired" gives its
    // own. None of them may reach the pay request or set an order id.
    const Case cases[] = {{"error", QStringLiteral("提交订单失败")},
                          {"", QStringLiteral("提交订单失败")},
                          {"expired", QStringLiteral("超过有效期!")}};
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    // Requests are not cleared between cases, so the expected receive count grows by one per
    // submit.
    int sent = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.toString().toStdString());
        script("magic_box/receive.json", c.data);
        submit(screen);
        ASSERT_TRUE(waitRequests("magic_box/receive.json", ++sent));
        EXPECT_EQ(alertMessage(), c.message);
        // The alert is dismissed so the next case's alertMessage reads the new alert and not this
        // one.
        AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents(30);
        EXPECT_TRUE(requestsTo("magic_box/pay.json").isEmpty());
        EXPECT_TRUE(screen->orderId().isEmpty());
    }
}

TEST_F(PurchaseTest, AReceivedOrderIsPaidByTheCheckedRoad) {
    storeAddress();
    struct Case {
        const char *name;
        QJsonValue orderID;
        QString message;
        int payRow;  // the row tapped before submitting (0: none)
        QString balance;
        QString road;  // the request or the screen that follows
    };
    // No tap keeps the preselected client road. Tapping row 2 takes the web road. A pay answer
    // with is_balance_payment "1" skips both and opens the status screen. The first case's order
    // id is a JSON number, to check that it is handled like a string.
    const Case cases[] = {
        {"web, numeric id", 5001, QString(), 2, "0", "cart/wap_pay.json"},
        {"web, message", "5002", QStringLiteral("请在15分钟内完成支付"), 2, "0", "cart/wap_pay.json"},
        {"client", "5003", QString(), 0, "0", "cart/alipay_ms_sign.json"},
        {"balance", "5004", QString(), 2, "1", "LanQiPayStatusViewController"},
    };
    FakePartners partners;
    // The fake opener accepts every launch, so the client road gets as far as opening Alipay.
    partners.opener->accepts = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clearRequests();
        LQSpecialDealBuyViewController *screen = open();
        ASSERT_TRUE(screen);
        if (c.payRow) tap(payRow(screen, c.payRow));
        // A numeric order id such as 5001 becomes "5001", so every comparison is done on strings.
        const QString id = c.orderID.isDouble() ? QString::number(c.orderID.toInt()) : c.orderID.toString();
        int posted = 0;
        // The observer object owns the notification block and is removed at the end of each case,
        // so counts never carry over.
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(&observer, "StartMagicGetPrizeActionSuccess",
                                                        [&posted](const Notification &) { ++posted; });
        script("magic_box/receive.json", c.orderID, "1", c.message);
        script("magic_box/pay.json", QJsonObject{{"order_id", id}, {"is_balance_payment", c.balance}});
        // The web answer's URL points at the test server's origin and carries the order id as
        // out_trade_no.
        script("cart/wap_pay.json", QJsonObject{{"url", m_server.origin() + "/alipay/wap.html?out_trade_no=" + id}});
        script("cart/alipay_ms_sign.json", QJsonObject{{"partner", "2088"}, {"out_trade_no", id}, {"sign", "c2ln"}});
        submit(screen);
        ASSERT_TRUE(waitRequests("magic_box/pay.json", 1));
        const SandboxRequest pay = requestsTo("magic_box/pay.json").first();
        EXPECT_EQ(pay.field("order_id"), id);
        // The pay request always sends use_balance "0" and gateway "AlipayMobile", whichever row
        // was tapped.
        EXPECT_EQ(pay.field("use_balance"), "0");
        EXPECT_EQ(pay.field("gateway"), "AlipayMobile");
        EXPECT_EQ(screen->orderId(), id);
        // The success notification is posted exactly once per submit.
        EXPECT_EQ(posted, 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(alertMessage(), c.message);
        }
        if (c.road.endsWith(".json")) {
            ASSERT_TRUE(waitRequests(c.road, 1));
            EXPECT_EQ(requestsTo(c.road).first().field("order_id"), id);
        }
        if (c.road == "cart/wap_pay.json") {
            ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiWapPayViewController"; }));
            // The web road leaves the return state at 2 once its screen is on top.
            EXPECT_EQ(LanQiWapPayReturnState::returnstate(), 2);
        } else if (c.road == "cart/alipay_ms_sign.json") {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !partners.opener->opened.isEmpty(); }));
            EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
            // The client road adds exactly one observer for each Alipay result. A result for
            // another trade is ignored, and the matching one opens the status screen and removes
            // its observer.
            EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("gotoorderwebview_alipay"), 1);
            EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("cacelpayorder_alipay"), 1);
            // Another trade's result is not this order's.
            NotificationCenter::defaultCenter().post("gotoorderwebview_alipay", {}, {{"out_trade_no", "T0"}});
            TestSupport::processEvents(30);
            EXPECT_EQ(topClass(), "LQSpecialDealBuyViewController");
            NotificationCenter::defaultCenter().post("gotoorderwebview_alipay", {}, {{"out_trade_no", id}});
            ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiPayStatusViewController"; }));
            EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("gotoorderwebview_alipay"), 0);
        } else {
            ASSERT_TRUE(TestSupport::waitUntil([this, &c] { return topClass() == c.road; }));
        }
        // Each case removes its observer, dismisses alerts, clears scripts and pops to the root
        // before the next case.
        NotificationCenter::defaultCenter().removeObserver(&observer);
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        m_server.clearScripts();
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// A cancelled client payment selects tab 4 with the orders screen on top and sets "searchOrder".
// Both Alipay observers must be gone afterwards.
TEST_F(PurchaseTest, ACancelledClientPaymentEndsInMyOrders) {
    storeAddress();
    FakePartners partners;
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    script("magic_box/receive.json", "5010");
    script("magic_box/pay.json", QJsonObject{{"order_id", "5010"}, {"is_balance_payment", "0"}});
    script("cart/alipay_ms_sign.json", QJsonObject{{"out_trade_no", "5010"}, {"sign", "c2ln"}});
    submit(screen);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !partners.opener->opened.isEmpty(); }));
    NotificationCenter::defaultCenter().post("cacelpayorder_alipay");
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        return ScreenRegistry::classNameOf(tab(4)->topViewController()) == "LanQi_MyOrdersViewController";
    }));
    EXPECT_EQ(tabs()->selectedIndex(), 4);
    EXPECT_TRUE(UserDefaults::standard().boolean("searchOrder"));
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("cacelpayorder_alipay"), 0);
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("gotoorderwebview_alipay"), 0);
}

TEST_F(PurchaseTest, WithoutTheClientTheInstallAlertShowsAndNothingIsObserved) {
    storeAddress();
    FakePartners partners;
    // The opener refuses the launch, so the install alert shows and neither Alipay observer is
    // added.
    partners.opener->accepts = false;
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    script("magic_box/receive.json", "5011");
    script("magic_box/pay.json", QJsonObject{{"order_id", "5011"}, {"is_balance_payment", "0"}});
    script("cart/alipay_ms_sign.json", QJsonObject{{"out_trade_no", "5011"}, {"sign", "c2ln"}});
    submit(screen);
    EXPECT_EQ(alertMessage(), QStringLiteral("您还没有安装支付宝客户端，请先安装后再支付"));
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("gotoorderwebview_alipay"), 0);
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("cacelpayorder_alipay"), 0);
}

// A "verify_mobile" refusal leads to a bind_info request and another screen, with no pay request.
// Once the check flag is set and the shopper pops back, the receive is sent again, the flag is
// reset to 0 and the new order is paid.
TEST_F(PurchaseTest, APhoneCheckIsAskedForAndTheReceiveRepeatedAfterIt) {
    storeAddress();
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    script("magic_box/receive.json", "verify_mobile", "0", QStringLiteral("请先验证手机"));
    script("subscription/bind_info.json", QJsonObject{{"uid", "77"}, {"phone_number", "13800138000"}});
    submit(screen);
    ASSERT_TRUE(waitRequests("subscription/bind_info.json", 1));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() != "LQSpecialDealBuyViewController"; }));
    EXPECT_TRUE(requestsTo("magic_box/pay.json").isEmpty());
    // The check succeeds and the shopper comes back.
    LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(1);
    // The receive and pay answers are re-scripted before the pop, because the repeat starts when
    // the screen shows again.
    script("magic_box/receive.json", "5020");
    script("magic_box/pay.json", QJsonObject{{"order_id", "5020"}, {"is_balance_payment", "1"}});
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    ASSERT_TRUE(waitRequests("magic_box/receive.json", 2));
    EXPECT_EQ(LanQiPayCenterGlobal::GetInstance()->isVerifyMobileSucc(), 0);
    ASSERT_TRUE(waitRequests("magic_box/pay.json", 1));
    EXPECT_EQ(requestsTo("magic_box/pay.json").first().field("order_id"), "5020");
}

// A refusal that carries words shows no alert and sends no pay request. isRequesting is false
// again, so the shopper can submit once more.
TEST_F(PurchaseTest, ARefusedReceiveShowsTheServersWordsOnly) {
    storeAddress();
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    script("magic_box/receive.json", QJsonValue::Null, "0", QStringLiteral("奖品已领取"));
    submit(screen);
    ASSERT_TRUE(waitRequests("magic_box/receive.json", 1));
    TestSupport::processEvents(50);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(requestsTo("magic_box/pay.json").isEmpty());
    EXPECT_FALSE(screen->isRequesting());
}

// A refused receive says why in its toast; one whose answer has no words says the shared message
// rather than showing an empty toast.
TEST_F(PurchaseTest, ARefusedReceiveToastsItsWordsOrTheSharedMessage) {
    storeAddress();
    // When a refusal's message is empty or only spaces, the toast shows the stored text for
    // NotJSONObject instead.
    const QString shared = LanqiRequestError::storedText(LanqiRequestError::NotJSONObject);
    const std::pair<QString, QString> cases[] = {{QStringLiteral("奖品已领取"), QStringLiteral("奖品已领取")},
                                                 {QString(), shared},
                                                 {QStringLiteral("  "), shared}};
    for (const auto &[message, shown] : cases) {
        SCOPED_TRACE(message.toStdString());
        LQSpecialDealBuyViewController *screen = open();
        ASSERT_TRUE(screen);
        script("magic_box/receive.json", QJsonValue::Null, "0", message);
        submit(screen);
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !shownToasts().isEmpty(); }));
        EXPECT_EQ(shownToasts(), QStringList{shown});
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_TRUE(requestsTo("magic_box/pay.json").isEmpty());
        // The toasts are cleared so the next case's check sees only its own toast.
        clearToasts();
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// Opened from the prize list, the price label sits at x 250 instead of the 240 used in the other
// mode.
TEST_F(PurchaseTest, FromThePrizeListThePriceSitsLeftAligned) {
    LQSpecialDealBuyViewController *screen = open(true);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->fromeList());
    bool found = false;
    for (Label *label : cell(screen, 0, 0)->findChildren<Label *>())
        if (label->text() == QStringLiteral("29.00元")) {
            found = true;
            EXPECT_DOUBLE_EQ(View::frame(label).x(), 250);
        }
    EXPECT_TRUE(found);
}

// The address and payment rows draw their own cards 10 points in from each side, like the
// pay centre's: their rows span the table, so the cards and the submit button stay on screen.
TEST_F(PurchaseTest, TheRowsCardsAndTheSubmitButtonLieWithinTheScreen) {
    storeAddress();
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    // Every row, mapped into the screen's root view, starts at 0 and is 320 wide. The submit
    // button lies between 10 and 310, again with +1 because QRect's right is inclusive.
    QWidget *root = screen->view();
    for (const IndexPath &p : {IndexPath{0, 0}, IndexPath{1, 0}, IndexPath{1, 1}, IndexPath{2, 0}, IndexPath{2, 1},
                               IndexPath{2, 2}, IndexPath{3, 0}}) {
        TableViewCell *row = cell(screen, p.section, p.row);
        ASSERT_TRUE(row) << p.section << "," << p.row;
        const QRect inRoot(row->mapTo(root, QPoint(0, 0)), row->size());
        EXPECT_EQ(inRoot.left(), 0) << p.section << "," << p.row;
        EXPECT_EQ(inRoot.width(), 320) << p.section << "," << p.row;
    }
    auto *submitRow = qobject_cast<LQLargeButtonCell *>(cell(screen, 3, 0));
    ASSERT_TRUE(submitRow);
    Button *button = submitRow->cellButton();
    const QRect inRoot(button->mapTo(root, QPoint(0, 0)), button->size());
    EXPECT_GE(inRoot.left(), 10);
    EXPECT_LE(inRoot.right() + 1, 310);
}

// Without an Alipay client its road is not preselected, even where it is listed first: the web
// road is, and the client's row stays for a shopper who picks it anyway.
TEST_F(PurchaseTest, WithoutAnAlipayClientTheWebRoadIsPreselected) {
    // Refusing the "alipay" scheme makes isInstalled false. The web road is then preselected
    // whatever firstAlipay says.
    FakePartners partners;
    partners.opener->refusedSchemes = {QStringLiteral("alipay")};
    ASSERT_FALSE(AlipayClient::isInstalled());
    for (const QVariant &first : {QVariant(), QVariant(QStringLiteral("AlipayMobileApp")), QVariant(QStringLiteral("AlipayMobileWap"))}) {
        SCOPED_TRACE(first.toString().toStdString());
        if (first.isValid()) UserDefaults::standard().setValue("firstAlipay", first);
        else UserDefaults::standard().remove("firstAlipay");
        LQSpecialDealBuyViewController *screen = open();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->paystyle(), LQSpecialDealBuyViewController::kPayWap);
        // The web row is row 1 when "AlipayMobileWap" is remembered first and row 2 otherwise. 3 -
        // webRow names the client row.
        const int webRow = first.toString() == QLatin1String("AlipayMobileWap") ? 1 : 2;
        EXPECT_TRUE(checked(payRow(screen, webRow)));
        EXPECT_FALSE(checked(payRow(screen, 3 - webRow)));
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// The address remembered for this shopper stands in when the chosen-address keys are gone (as
// after a logout and a new login): the row shows it and the purchase sends it.
class PurchaseRememberedAddressTest : public PurchaseTest {
protected:
    // The address store factory is installed before launch, so the launch creates the store.
    void beforeLaunch() override { Lanqi_userAddressData::installFactory(); }
    void TearDown() override {
        PurchaseTest::TearDown();
        // Resetting the factory after teardown keeps other tests from getting a store they did not
        // ask for.
        VedUrEroVuzoziva::addressStoreFactory() = {};
    }
};

TEST_F(PurchaseRememberedAddressTest, WithoutTheKeysTheRememberedAddressIsShownAndSent) {
    m_clock->advance(0.1);  // the launch makes the store on its next turn
    TestSupport::processEvents();
    Lanqi_userAddressData *store = Lanqi_userAddressData::shared();
    ASSERT_TRUE(store);
    // The address is stored under the current uid with id "6002". That id must then reach the
    // receive request even though no chosen-address key exists.
    ASSERT_TRUE(store->addAdressToSQL({{"tk", ""},
                                       {"address", QStringLiteral("北京-北京市-海淀区 中关村大街1号")},
                                       {"address_id", "6002"},
                                       {"mobile", "13900139000"},
                                       {"phone", ""},
                                       {"receiver_name", QStringLiteral("李明")},
                                       {"uid", Lanqi_userAddressData::currentUid()}}));
    // SetUp removed the chosen-address keys, so only the stored address can fill the row.
    ASSERT_FALSE(UserDefaults::standard().contains("dilivery_address_address_id"));
    LQSpecialDealBuyViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->addressSelected());
    EXPECT_EQ(screen->addressstr(), QStringLiteral("北京-北京市-海淀区 中关村大街1号"));
    auto *row = qobject_cast<LanQiPayCenterAddressCell *>(cell(screen, 1, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->mobileTB()->text(), QStringLiteral("李明 13900139000"));

    script("magic_box/receive.json", "error");
    submit(screen);
    ASSERT_TRUE(waitRequests("magic_box/receive.json", 1));
    EXPECT_EQ(requestsTo("magic_box/receive.json").first().field("address_id"), "6002");
    // Deletes the stored address by the current uid so it does not outlive this test.
    store->deleteAddressToSQL(Lanqi_userAddressData::currentUid());
}
