/*
 * Drives the pay centre screen against a sandbox server that is scripted per endpoint, then checks
 * the requests it recorded, the alerts, visible labels and the screen's own state. Each test
 * follows the same order: open a Confirmation, make choices on the screen, script the
 * cart/pay.json answer, tap submit, wait for the request or a reaction, and assert. The
 * PaySubmitTest fixture resets the shared phone-check flag around every test and wraps the
 * recurring steps. Tests that loop over cases clear scripts or requests and pop the first tab to
 * its root between passes, so counts and first() refer only to the current pass.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "PayCenterTestSupport.h"
#include "checkout/LanQiPayCenterGlobal.h"
#include "checkout/LanQiShopCarViewController.h"
#include "platform/NotificationCenter.h"
#include "platform/Analytics.h"
#include "shell/PlaceholderScreens.h"
#include "ui/Label.h"
#include "ui/SoundEffects.h"

// The pay centre's submission against confirmations and pay answers the sandbox is told to
// give: the pay request's form, the checks before it, and its failure answers.
namespace {

using PayCenterFixtures::Confirmation;
using PayCenterFixtures::Order;
using PaySubmitScreen = LanQiPayCenterViewController;

// Builds the pay answer envelope. The result text, data and message vary per test, and error is
// always empty.
QByteArray payAnswerPaySubmit(const QString &result, const QJsonValue &data, const QString &message = {}) {
    return QJsonDocument(QJsonObject{{"result", result}, {"error", ""}, {"message", message}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// A visible toast's text, if one shows it.
bool toastShowsPaySubmit(const QString &text) {
    // Scans every widget in the application for a visible Label with exactly this text. Any such
    // label counts, toast or not, so a false result rules out the text being on screen at all.
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *label = qobject_cast<Label *>(widget))
            if (label->isVisible() && label->text() == text) return true;
    return false;
}

class PaySubmitTest : public PayCenterTest {
protected:
    // Base setup runs first, then the flag is cleared. TearDown clears it before the base
    // teardown, so a test that sets it to 1 leaves nothing for the next test.
    void SetUp() override {
        PayCenterTest::SetUp();
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
    }
    void TearDown() override {
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
        PayCenterTest::TearDown();
    }

    // The large red button of the last section.
    void tapSubmit() {
        // The submit cell's section moves with the order count, so it is computed from
        // numberOrders(): two orders put it in section 4, row 0.
        auto *cell = qobject_cast<LanQiPaySubmitCell *>(cellAt({int(payCenter()->numberOrders()) + 2, 0}));
        ASSERT_TRUE(cell);
        tap(cell->submitButton());
    }
    // Defaults give an immediate HTTP 200 reply.
    void scriptPay(const QByteArray &body, int delayMs = 0, int status = 200) {
        m_server.script("cart/pay.json", ScriptedReply{status, body, delayMs, {}, false, 1});
    }
    // A refusal with nothing to show, so that a test sees only the form.
    void scriptQuietRefusal() { scriptPay(payAnswerPaySubmit("0", QJsonValue::Null)); }
    // Polls until the pay request count equals count exactly. More requests than expected keep it
    // false until the wait gives up.
    bool waitPays(int count) {
        return TestSupport::waitUntil([&] { return int(requestsTo("cart/pay.json").size()) == count; });
    }
    static AlertView *topAlert() { return AlertView::topAlert(); }
};

// ---- The form of the pay request

struct FieldCase {
    const char *name;
    // Balance and total go into the Confirmation as text amounts. The balance decides whether the
    // balance box can cover the whole total.
    QString balance;
    QString total;
    bool useBalance;
    int styleRow;  // payment row tapped, 0 for none, -1 cash on delivery kept beside the balance
    int dayRows;   // rows the day wheel turns
    QString gateway;
    QString preferDay;
};

class PaySubmitFieldTest : public PaySubmitTest, public testing::WithParamInterface<FieldCase> {};

// Steps run in a fixed order: the day wheel, then the balance box, then the payment row, then the
// submission. The order matters because ticking the balance box hides the cash-on-delivery row, so
// that case sets the style directly afterwards. The request is then checked field by field.
TEST_P(PaySubmitFieldTest, GatewayBalanceAndDay) {
    const FieldCase &c = GetParam();
    Confirmation confirmation;
    confirmation.balance = c.balance;
    confirmation.total = c.total;
    PaySubmitScreen *screen = open(confirmation);
    ASSERT_TRUE(screen);
    // Section 0, row 1 opens the day picker. One wheel row gives "weekday" and two give "weekend".
    // With no turn the field is still sent, but empty.
    if (c.dayRows > 0) {
        tapRow({0, 1});
        ASSERT_TRUE(screen->pickerView());
        choose(screen->pickerView(), c.dayRows);
    }
    if (c.useBalance) {
        // Scrolling first brings the balance box into view so the tap lands on a laid-out button.
        screen->m_tableView()->scrollToRowAtIndexPath({2, 0}, TableView::ScrollPosition::Bottom, false);
        TestSupport::processEvents();
        tap(screen->userMoneyBoxButton());
        ASSERT_TRUE(screen->isUseMoney());
    }
    if (c.styleRow > 0) tapRow({2, c.styleRow});
    // The balance hides the cash-on-delivery row; a road chosen before stays as the screen keeps it.
    if (c.styleRow < 0) screen->payStyleChoosed(PaySubmitScreen::PayCOD);
    scriptQuietRefusal();
    tapSubmit();
    ASSERT_TRUE(waitPays(1));
    const SandboxRequest pay = requestsTo("cart/pay.json").first();
    EXPECT_EQ(pay.field("gateway"), c.gateway);
    EXPECT_EQ(pay.field("address_id"), "6001");
    EXPECT_TRUE(pay.hasField("prefer_delivery_day"));
    EXPECT_EQ(pay.field("prefer_delivery_day"), c.preferDay);
    // use_balance is present exactly when the box was ticked, and then it is "1".
    EXPECT_EQ(pay.hasField("use_balance"), c.useBalance);
    if (c.useBalance) {
        EXPECT_EQ(pay.field("use_balance"), "1");
    }
    // A first submission names no order, so order_id must be absent.
    EXPECT_FALSE(pay.hasField("order_id"));
    // The default confirmation holds one product order keyed deal_1 with ordinary delivery, which
    // gives this pair.
    EXPECT_EQ(pay.field("express"), "deal_1=Express");
}

// For example, BalanceCoversAll has a balance of 100 against a total of 80, so the gateway becomes
// "Balance". BalanceShortWithCashOnDelivery has 50 against 80 and keeps cash on delivery, so it
// sends "COD" together with use_balance=1. Payment rows 2 and 3 both send "AlipayMobile".
INSTANTIATE_TEST_SUITE_P(
    Choices, PaySubmitFieldTest,
    testing::Values(
        FieldCase{"BalanceCoversAll", "100.00", "80.00", true, 0, 0, "Balance", ""},
        FieldCase{"BalanceShortWithCashOnDelivery", "50.00", "80.00", true, -1, 0, "COD", ""},
        FieldCase{"CashOnDeliveryOnWeekdays", "0.00", "80.00", false, 1, 1, "COD", "weekday"},
        FieldCase{"AlipayClientAtWeekends", "0.00", "80.00", false, 2, 2, "AlipayMobile", "weekend"},
        FieldCase{"AlipayWebAnyDay", "50.00", "80.00", false, 3, 0, "AlipayMobile", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Only "product" orders appear in express, as key=delivery joined with & in order. "media" orders
// are left out, and with no product order the field is not sent at all. In the first case, EMS is
// picked on order c, giving "a=Express&c=EMS".
TEST_F(PaySubmitTest, ExpressPairsNameEachProductCartInOrder) {
    struct Case {
        QStringList groups;  // keys a, b, c in order
        bool emsOnLast;
        std::optional<QString> express;
    };
    const QList<Case> cases{{{"product", "media", "product"}, true, QStringLiteral("a=Express&c=EMS")},
                            {{"product", "media"}, false, QStringLiteral("a=Express")},
                            {{"media"}, false, std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.groups.join(',').toStdString());
        Confirmation confirmation;
        // The default orders are dropped so the keys a, b, c line up with the groups by index.
        confirmation.orders.clear();
        const QStringList keys{"a", "b", "c"};
        for (int i = 0; i < c.groups.size(); ++i) {
            Order order(keys.at(i).toUtf8().constData());
            order.group = c.groups.at(i);
            confirmation.orders << order;
        }
        // Clearing both lets first() and waitPays(1) see only this pass's pay request.
        m_server.clearRequests();
        m_server.clearScripts();
        PaySubmitScreen *screen = open(confirmation);
        ASSERT_TRUE(screen);
        if (c.emsOnLast) {
            // With three groups, section 3, row 1 is order c's delivery row. Picker row 1 selects
            // EMS, which the dictionary check confirms.
            tapRow({int(c.groups.size()), 1});
            ASSERT_TRUE(screen->pickerView());
            choose(screen->pickerView(), 1);
            ASSERT_TRUE(screen->m_isChooseEmsDic().value("c"));
        }
        scriptQuietRefusal();
        tapSubmit();
        ASSERT_TRUE(waitPays(1));
        const SandboxRequest pay = requestsTo("cart/pay.json").first();
        EXPECT_EQ(pay.hasField("express"), c.express.has_value());
        if (c.express) {
            EXPECT_EQ(pay.field("express"), *c.express);
        }
        // Waiting for idle before popping keeps a late reply from reaching the next pass's screen.
        ASSERT_TRUE(waitIdle());
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// ---- The controls and the checks

TEST_F(PaySubmitTest, TwoQuickTapsSendOnePayRequestAndPlayTheSound) {
    PaySubmitScreen *screen = open(Confirmation{});
    ASSERT_TRUE(screen);
    const int played = LQAudioManagement::sharedManager().playCount("orderPay");
    // The answer waits until the test has seen the submission running.
    ScriptedReply held{200, payAnswerPaySubmit("0", QJsonValue::Null)};
    // The gate holds the reply until open(), so the submission is still running while the extra
    // taps arrive.
    held.gate = std::make_shared<SandboxGate>();
    m_server.script("cart/pay.json", held);
    // The second tap lands on the loading indicator or, through the bar button, on the
    // running submission: either way nothing more is sent.
    tapSubmit();
    tapSubmit();
    tap(screen->navigationItem()->rightBarView());
    // All three taps together produce a single pay request.
    ASSERT_TRUE(waitPays(1));
    EXPECT_TRUE(screen->isSubmitting());
    // The loading view stays retained while the answer is held.
    EXPECT_GT(screen->g_loadingViewRetainCount(), 0);
    held.gate->open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->isSubmitting() && idle(); }));
    EXPECT_EQ(requestsTo("cart/pay.json").size(), 1);
    // Every tap that reaches the shared submit path records submitOrder_all_click and plays the
    // orderPay sound once. For example, if three taps get that far, reached is 3 and the sound
    // count rises by 3.
    const QStringList events = Analytics::current().recorded();
    EXPECT_GE(events.count("event submitOrder_BottomLargeButton_click"), 1);
    EXPECT_EQ(events.count("event submitOrder_rightBarItem_click"), 1);
    const int reached = int(events.count("event submitOrder_all_click"));
    EXPECT_GE(reached, 2);
    EXPECT_EQ(LQAudioManagement::sharedManager().playCount("orderPay"), played + reached);
}

// The payment style is checked before the address. With both missing, only the style alert shows.
// Once a style is set, the address alert follows, and neither attempt sends a request.
TEST_F(PaySubmitTest, WithoutAPaymentStyleItsAlertComesBeforeTheAddressOne) {
    Confirmation c;
    c.address.reset();
    PaySubmitScreen *screen = open(c);
    ASSERT_TRUE(screen);
    screen->payStyleChoosed(PaySubmitScreen::PayNone);
    tapSubmit();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), QStringLiteral("请选择支付方式!"));
    EXPECT_EQ(topAlert()->title(), QStringLiteral("小琪提示"));
    EXPECT_FALSE(screen->isSubmitting());
    // The first alert is pressed away so the second tap meets no alert on top.
    topAlert()->pressButton(0);
    TestSupport::processEvents();

    screen->payStyleChoosed(PaySubmitScreen::PayCOD);
    tapSubmit();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), QStringLiteral("请先填写收货人信息!"));
    EXPECT_EQ(topAlert()->buttonTitleAtIndex(0), QStringLiteral("确定"));
    EXPECT_FALSE(screen->isSubmitting());
    TestSupport::processEvents();
    EXPECT_TRUE(requestsTo("cart/pay.json").isEmpty());
}

// Even a submission stopped by the missing payment style clears the phone-check flag back to 0.
TEST_F(PaySubmitTest, EverySubmissionClearsAPendingPhoneCheck) {
    PaySubmitScreen *screen = open(Confirmation{});
    ASSERT_TRUE(screen);
    screen->payStyleChoosed(PaySubmitScreen::PayNone);
    LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(1);
    tapSubmit();
    EXPECT_EQ(LanQiPayCenterGlobal::GetInstance()->isVerifyMobileSucc(), 0);
}

// ---- Failure answers

TEST_F(PaySubmitTest, AnEmptyFailureMessageShowsNoToastButAsksForTheConfirmationAgain) {
    PaySubmitScreen *screen = open(Confirmation{});
    ASSERT_TRUE(screen);
    // Taken after opening, so the expected count is the opening fetch plus exactly one more.
    const int confirmations = int(requestsTo("cart/confirmation.json").size());
    scriptPay(payAnswerPaySubmit("0", QJsonValue::Null, QString()));
    tapSubmit();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return int(requestsTo("cart/confirmation.json").size()) == confirmations + 1; }));
    EXPECT_FALSE(screen->isSubmitting());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// No answer of the shop (a server error, an answer that is no JSON): the order is not sent
// again; the shopper is told at once, in one message, that it may stand, and the confirmation is
// asked again, once. Here the goods are still there: they stay offered, and that settles nothing.
TEST_F(PaySubmitTest, NoAnswerSaysTheOrderMayStandAndAsksTheConfirmationAgain) {
    // An HTTP 500 and an HTTP 200 whose body "oops" is not JSON must behave alike.
    for (const int status : {500, 200}) {
        SCOPED_TRACE(status);
        PaySubmitScreen *screen = open(Confirmation{});
        ASSERT_TRUE(screen);
        // Cleared after opening, so the counts below hold only what the submission caused: one pay
        // and one renewed confirmation.
        m_server.clearRequests();
        scriptPay("oops", 0, status);
        tapSubmit();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return topAlert() != nullptr; }));
        EXPECT_EQ(topAlert()->title(), QStringLiteral("小琪提示"));
        EXPECT_EQ(topAlert()->message(), QStringLiteral("您的订单可能已经提交成功，请到我的订单中查看"));
        EXPECT_FALSE(screen->isSubmitting());
        EXPECT_TRUE(waitIdle());
        // Visible and queued alerts together number one, so the same notice is never stacked
        // twice.
        EXPECT_EQ(AlertView::visibleAlerts().size() + AlertView::waitingAlerts().size(), 1);
        EXPECT_FALSE(toastShowsPaySubmit(LanqiRequestError::storedText(LanqiRequestError::NotJSONObject)));
        topAlert()->pressButton(0);  // "确定": the shopper stays
        TestSupport::processEvents();
        EXPECT_EQ(requestsTo("cart/confirmation.json").size(), 1);
        EXPECT_EQ(requestsTo("cart/pay.json").size(), 1);
        // The earlier confirmation data is kept, the outcome is marked unknown and the amounts are
        // not marked refused.
        EXPECT_TRUE(screen->cartConfirmData());
        EXPECT_TRUE(screen->submissionOutcomeUnknown());
        EXPECT_FALSE(screen->amountsRefused());
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// The answer's data names phone verification in any letter case. The bound-phone lookup then
// decides the next screen. With both uid and phone_number set, it opens money verification with
// that phone. A missing uid or phone_number opens phone binding with no phone.
TEST_F(PaySubmitTest, VerifyMobileInAnyCaseAsksWhichPhoneIsBound) {
    struct Case {
        const char *answer;
        QJsonObject bindInfo;
        QString screenClass;
        QString phone;
    };
    const QList<Case> cases{
        {"VERIFY_MOBILE", QJsonObject{{"uid", "10086"}, {"phone_number", "13800138000"}},
         "LQMoneyVerificationViewController", "13800138000"},
        {"verify_mobile", QJsonObject{{"uid", "10086"}, {"phone_number", ""}}, "LQBindPhoneViewController", ""},
        {"Verify_Mobile", QJsonObject{{"uid", ""}, {"phone_number", "13800138000"}}, "LQBindPhoneViewController", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        PaySubmitScreen *screen = open(Confirmation{});
        ASSERT_TRUE(screen);
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(1);
        // With the key removed, its value at the check below can only have been written by this
        // submission.
        UserDefaults::standard().remove("m_lastaddressID");
        scriptPay(payAnswerPaySubmit("0", QString::fromLatin1(c.answer), QStringLiteral("请先验证手机")));
        m_server.script("subscription/bind_info.json",
                        ScriptedReply{200, PayCenterFixtures::envelope(c.bindInfo), 0, {}, false, 1});
        tapSubmit();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return topClassName() == c.screenClass; }));
        EXPECT_EQ(LanQiPayCenterGlobal::GetInstance()->isVerifyMobileSucc(), 0);
        // The submission stores the confirmation's address, written as text.
        EXPECT_EQ(UserDefaults::standard().string("m_lastaddressID"), QStringLiteral("上海-上海市-浦东新区 世纪大道100号"));
        auto *placeholder = dynamic_cast<PlaceholderViewController *>(tab(0)->topViewController());
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(placeholder->values().value("phone").toString(), c.phone);
        // The answer's message "请先验证手机" must not appear on screen, and the loading view must be
        // fully released.
        EXPECT_FALSE(toastShowsPaySubmit(QStringLiteral("请先验证手机")));
        EXPECT_EQ(screen->g_loadingViewRetainCount(), 0);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// ---- What the shop did is not known

// An accepted answer that names no order has nothing to pay or to show: the order may stand or
// not, as with no answer. One message with the road to my orders, the confirmation asked again;
// no payment road starts, no status screen opens and the cart is not taken for emptied.
TEST_F(PaySubmitTest, AnAcceptedAnswerNamingNoOrderIsAnUnknownOutcome) {
    struct Case {
        const char *name;
        QJsonValue data;
        bool balance;  // the balance pays it all
    } cases[] = {
        {"no data", QJsonValue(QJsonValue::Null), false},
        {"no order id", QJsonObject{{"is_balance_payment", "0"}}, false},
        {"a blank order id", QJsonObject{{"is_balance_payment", "0"}, {"order_id", " "}}, false},
        {"paid by the balance, no order id", QJsonObject{{"is_balance_payment", "1"}, {"order_id", ""}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clearScripts();
        Confirmation confirmation;
        // A 200.00 balance lets the balance pay everything. The other cases pay through Alipay on
        // the web instead.
        if (c.balance) confirmation.balance = "200.00";
        PaySubmitScreen *screen = open(confirmation);
        ASSERT_TRUE(screen);
        if (c.balance) {
            screen->m_tableView()->scrollToRowAtIndexPath({2, 0}, TableView::ScrollPosition::Bottom, false);
            TestSupport::processEvents();
            tap(screen->userMoneyBoxButton());
            ASSERT_TRUE(screen->isUseMoney() && screen->hasEnoughBalance());
        } else {
            tapRow({2, 3});  // Alipay on the web
            ASSERT_EQ(screen->paystyle(), PaySubmitScreen::PayAlipayWap);
        }
        // Counts order-submitted notifications. The listener object lives only for this pass, so
        // its observer does not outlive it.
        int emptied = 0;
        QObject listener;
        NotificationCenter::defaultCenter().addObserver(&listener, LanQiShopCarViewController::kOrderSubmittedNotification,
                                                        [&](const Notification &) { ++emptied; });
        m_server.clearRequests();
        scriptPay(payAnswerPaySubmit("1", c.data));
        tapSubmit();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return topAlert() != nullptr; }));
        EXPECT_EQ(topAlert()->message(), QStringLiteral("您的订单可能已经提交成功，请到我的订单中查看"));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/confirmation.json").size() == 1; }));
        EXPECT_TRUE(waitIdle());
        // Extra event processing gives late reactions time to appear, so the checks for their
        // absence below mean something.
        TestSupport::processEvents(50);
        EXPECT_TRUE(screen->submissionOutcomeUnknown());
        EXPECT_FALSE(screen->isSubmitting());
        EXPECT_EQ(AlertView::visibleAlerts().size() + AlertView::waitingAlerts().size(), 1);
        // Neither payment road asks for a sign or a web pay, and the screen stays on top.
        EXPECT_TRUE(requestsTo("cart/wap_pay.json").isEmpty());
        EXPECT_TRUE(requestsTo("cart/alipay_ms_sign.json").isEmpty());
        EXPECT_EQ(topClassName(), "LanQiPayCenterViewController");
        EXPECT_EQ(emptied, 0);
        topAlert()->pressButton(0);
        TestSupport::processEvents();
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// With the balance paying it all, the bar at the top names the balance, also after the
// confirmation is asked again: back from the coupon screen, or after a submission without answer.
TEST_F(PaySubmitTest, TheBarNamesTheBalanceAfterTheConfirmationIsAskedAgain) {
    // Two paths both renew the confirmation. With true, the test goes to the coupon screen and
    // back. With false, the submission gets an HTTP 500.
    for (const bool coupon : {true, false}) {
        SCOPED_TRACE(coupon ? "back from the coupon screen" : "after a submission without answer");
        m_server.clearScripts();
        Confirmation confirmation;
        confirmation.balance = "200.00";
        PaySubmitScreen *screen = open(confirmation);
        ASSERT_TRUE(screen);
        screen->m_tableView()->scrollToRowAtIndexPath({2, 0}, TableView::ScrollPosition::Bottom, false);
        TestSupport::processEvents();
        tap(screen->userMoneyBoxButton());
        ASSERT_TRUE(screen->isUseMoney() && screen->hasEnoughBalance());
        ASSERT_EQ(screen->paymentTypeLabel()->text(), QStringLiteral("蓝琪余额全部支付"));
        m_server.clearRequests();
        if (coupon) {
            // Section 1, row 2 opens the coupon screen. Popping back makes the pay centre ask for
            // the confirmation again.
            tapRow({1, 2});
            ASSERT_EQ(topClassName(), "LanQiUseCouponViewController");
            tab(0)->popViewController(false);
        } else {
            scriptPay("oops", 0, 500);
            tapSubmit();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return topAlert() != nullptr; }));
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/confirmation.json").size() == 1; }));
        ASSERT_TRUE(waitIdle());
        TestSupport::processEvents();
        EXPECT_TRUE(screen->isUseMoney());
        EXPECT_EQ(screen->paymentTypeLabel()->text(), QStringLiteral("蓝琪余额全部支付"));
        // With the balance named in the bar, the payment type image stays hidden.
        EXPECT_FALSE(screen->paymentTypeImageView()->isVisible());
        if (!coupon) {
            // The failed submission still went out with the balance gateway.
            EXPECT_EQ(requestsTo("cart/pay.json").first().field("gateway"), "Balance");
            topAlert()->pressButton(0);
            TestSupport::processEvents();
        }
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

}  // namespace
