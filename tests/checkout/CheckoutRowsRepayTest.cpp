/*
 * Tests the pay-again screen on its own: it is created by class name with pay_show data from
 * payShow, against a scripted sandbox shop. SetUp scripts an unpaid order.json answer, because the
 * screen asks for the order after a refusal or an unanswered pay; SetUp and TearDown both reset
 * the shared verify-mobile flag. Helpers submit with no usable answer, press alert buttons by
 * title, and wait for a given total of pay requests. The cases cover section and gateway choice,
 * the Alipay client and web roads, the phone check, exact amount reading, and the guards around a
 * payment whose outcome is unknown.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "BalanceSpentCount.h"
#include "CheckoutRowsTestSupport.h"
#include "api/LanqiBaseAction.h"
#include "checkout/LanQiPayCenterGlobal.h"
#include "checkout/LanqiOrderRepayViewController.h"
#include "partners/PartnerFakes.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/Controls.h"

namespace {

using CheckoutRowsFixtures::envelope;
using CheckoutRowsFixtures::reply;
using CheckoutRowsRepayScreen = LanqiOrderRepayViewController;

const QString kPay = QStringLiteral("cart/pay.json");
// At 18 characters the address still breaks onto its own line. One more character makes name and
// mobile follow after a space instead, as AShortAddressBreaksBeforeNameAndMobile checks.
const QString kShortAddress = QStringLiteral("北京-北京市-朝阳区 建国路888号");  // 18 characters

// Builds pay_show data for order T202612110007. Balance and total are given as text, and the
// address defaults to the 18-character one.
QJsonObject payShow(const QString &balance, const QString &total,
                    const QString &addressCheckoutRowsRepay = kShortAddress) {
    return QJsonObject{{"is_balance_payment", "0"},
                       {"order_id", "T202612110007"},
                       {"balance", balance},
                       {"total_price", total},
                       {"address", QJsonObject{{"address_id", "6002"},
                                               {"receiver_name", QStringLiteral("李明")},
                                               {"address", addressCheckoutRowsRepay},
                                               {"mobile", "13911112222"}}}};
}

// The value of is_balance_payment steers the screen afterwards: 1 opens the payment status without
// any Alipay signing.
QJsonObject payAnswer(const QString &isBalance) {
    return QJsonObject{{"is_balance_payment", isBalance}, {"order_id", "T202612110007"}};
}

// A toast is found by searching every widget in the application for a visible Label whose text
// matches exactly.
bool toastShowsCheckoutRowsRepay(const QString &text) {
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *label = qobject_cast<Label *>(widget))
            if (label->isVisible() && label->text() == text) return true;
    return false;
}

class RepayTest : public CheckoutRowsTest {
protected:
    void SetUp() override {
        CheckoutRowsTest::SetUp();
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
        // The unpaid-order answer is scripted after the base SetUp, so every test starts with the
        // order query answered.
        scriptUnpaidOrder();
    }
    // After a refusal the screen asks the order: here it is still to be paid.
    void scriptUnpaidOrder() {
        m_server.script("order/order.json",
                        reply(envelope(QJsonObject{{"order_id", "T202612110007"}, {"status", "1"}, {"payment_status", "unpaid"}})));
    }
    void TearDown() override {
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
        CheckoutRowsTest::TearDown();
    }
    // Opened as the order list opens it: the pay_show answer handed over by class name, with the
    // order it was asked for when given.
    CheckoutRowsRepayScreen *open(const QJsonObject &data, const QString &tapped = QString()) {
        QVariantMap values{{"paymentData", data}};
        // The orderId entry is added only when tapped is given. Without it the screen receives no
        // tapped order to compare its data against.
        if (!tapped.isEmpty()) values.insert("orderId", tapped);
        CheckoutRowsRepayScreen *screen = push<CheckoutRowsRepayScreen>("LanqiOrderRepayViewController", values);
        TestSupport::processEvents();
        return screen;
    }
    // From now on the order asked answers this (every script before is dropped).
    void scriptOrder(const QJsonObject &order) {
        m_server.clearScripts();
        m_server.script("order/order.json", reply(envelope(order)));
    }
    // "提交订单" whose payment ends without the shop's answer (a server error, or an answer that
    // is no JSON): the shopper is told it may have gone through, and the order, asked at once,
    // is still unpaid.
    void submitUnanswered(CheckoutRowsRepayScreen *screen, const QByteArray &body = "oops", int status = 500) {
        m_server.script(kPay, ScriptedReply{status, body, 0, {}, false, 1});
        // The order-query count before submitting, so that exactly one further query can be
        // awaited.
        const qsizetype asked = requestsTo("order/order.json").size();
        tapSubmit(screen);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return alert() && alert()->message() == kMayHavePaid; }));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("order/order.json").size() == asked + 1; }));
        // Callers continue only once the loading view is gone and the screen has marked the
        // outcome unknown.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->g_loadingViewRetainCount() == 0; }));
        ASSERT_TRUE(screen->payOutcomeUnknown());
    }
    // The button of the alert on top with that title, pressed by a finger.
    static void answer(const QString &button) {
        // ASSERT_TRUE returns early when no alert is shown. The first button with the title is
        // tapped; if none matches, FAIL records the failure.
        AlertView *shown = alert();
        ASSERT_TRUE(shown);
        for (int i = 0; i < shown->numberOfButtons(); ++i)
            if (shown->buttonTitleAtIndex(i) == button) {
                tap(shown->buttonAtIndex(i));
                TestSupport::processEvents();
                return;
            }
        FAIL() << "no button " << button.toStdString();
    }
    static inline const QString kMayHavePaid = QStringLiteral("您的订单可能已经支付成功，请到我的订单中查看");
    // Shown instead of paying when an earlier payment's outcome is still unknown, as
    // ALaterSubmitLeavesTheEarlierPaymentsMark checks.
    static inline const QString kOnItsWay = QStringLiteral("您之前的支付可能仍在处理中，请稍后到我的订单中查看");
    // count is a running total, because pay requests are not cleared between the cases of a test.
    bool waitPays(int count) {
        return TestSupport::waitUntil([&] { return int(requestsTo(kPay).size()) == count; });
    }
    void tapSubmit(CheckoutRowsRepayScreen *screen) { tap(screen->submitButton()); }
};

// Balance, amount due and the switch decide the sections, the rows and what the pay sends.
TEST_F(RepayTest, GatewayAndUseBalanceFollowBalanceAndSwitch) {
    struct Case {
        const char *name;
        QString balance, total;
        bool switchOff;
        int sections, payRows;
        QString gateway, useBalance;
    } cases[] = {
        {"no balance", "0", "128.00", false, 2, 2, "AlipayMobile", "0"},
        {"nothing due, no balance", "0", "0", false, 2, 0, "Balance", "0"},
        {"enough balance", "128.00", "128.00", false, 3, 0, "Balance", "1"},
        {"too little balance", "52.50", "128.00", false, 3, 2, "AlipayMobile", "1"},
        {"enough balance, switch off", "200.00", "128.00", true, 3, 2, "AlipayMobile", "0"},
    };
    int pays = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pay is refused without a message, so the screen stays for the checks and is then
        // popped.
        m_server.script(kPay, reply(envelope(QJsonValue::Null, "0", QString()), 1));
        CheckoutRowsRepayScreen *screen = open(payShow(c.balance, c.total));
        ASSERT_TRUE(screen);
        dismissAlert();
        TableView *table = screen->m_tableView();
        if (c.switchOff) {
            // The balance switch is row 0 of section 1, which exists only in the three-section
            // cases.
            auto *row = qobject_cast<LQUseLanqiBalanceCell *>(cellAt(table, {1, 0}));
            ASSERT_TRUE(row);
            tap(row->customSwitch());
        }
        ASSERT_EQ(table->numberOfSections(), c.sections);
        const int last = c.sections - 1;
        EXPECT_EQ(table->numberOfRowsInSection(last), c.payRows);
        // The road section's header is 45 high when it has rows and 0 when it has none.
        EXPECT_EQ(table->rectForHeaderInSection(last).height(), c.payRows ? 45 : 0);
        tapSubmit(screen);
        ASSERT_TRUE(waitPays(++pays));
        const SandboxRequest sent = requestsTo(kPay).last();
        EXPECT_EQ(sent.field("gateway"), c.gateway);
        EXPECT_EQ(sent.field("use_balance"), c.useBalance);
        EXPECT_EQ(sent.field("order_id"), "T202612110007");
        TestSupport::waitUntil([&] { return !screen->isRequesting(); });
        // The wordless refusal's toast covers the window until it fades; the next case taps below it.
        EXPECT_TRUE(TestSupport::waitUntil([] { return !toastShowsCheckoutRowsRepay(LanqiRequestError::storedText(30001)); }, 10000));
        // The screen sits on tab 0 in this fixture; popping it leaves room for the next case's
        // screen.
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(RepayTest, TheBalanceRowNamesWhatTheBalancePays) {
    CheckoutRowsRepayScreen *screen = open(payShow("52.50", "128.00"));
    ASSERT_TRUE(screen);
    auto *row = qobject_cast<LQUseLanqiBalanceCell *>(cellAt(screen->m_tableView(), {1, 0}));
    ASSERT_TRUE(row);
    // 52.50 from the balance leaves 128.00 - 52.50 = 75.50 named in the title. A balance of 300
    // against 128.00 gives the whole-amount title, written as 128 without decimals.
    EXPECT_EQ(row->titleLabel()->text(),
              QStringLiteral("使用蓝琪余额支付52.50元，剩余75.50元用以下方式支付"));
    // The balance switch starts out on.
    EXPECT_TRUE(row->customSwitch()->isOn());
    TestSupport::saveScreenshot(m_window.get(), "repay_partbalance");
    tab(0)->popViewController(false);
    screen = open(payShow("300", "128.00"));
    row = qobject_cast<LQUseLanqiBalanceCell *>(cellAt(screen->m_tableView(), {1, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("使用蓝琪余额支付全部128元"));
    TestSupport::saveScreenshot(m_window.get(), "repay_fullbalance");
}

TEST_F(RepayTest, TheStoredFirstGatewayComesFirstAndIsPreselected) {
    FakePartners partners;  // a machine with the Alipay client
    struct Case {
        const char *name;
        QVariant stored;
        QString firstTitle;
        int road;
    } cases[] = {
        {"web first", QStringLiteral("AlipayMobileWap"), QStringLiteral("网页付"), CheckoutRowsRepayScreen::RoadWeb},
        {"client first", QStringLiteral("AlipayMobileApp"), QStringLiteral("客户端付"),
         CheckoutRowsRepayScreen::RoadClient},
        {"missing", QVariant(), QStringLiteral("客户端付"), CheckoutRowsRepayScreen::RoadClient},
        {"not a text", QVariant(7), QStringLiteral("客户端付"), CheckoutRowsRepayScreen::RoadClient},
    };
    UserDefaults &defaults = UserDefaults::standard();
    // Row titles come from these defaults. alipayWapDesc is removed, so the screen uses its own
    // web description, which is checked below.
    defaults.setValue("alipayWapName", QStringLiteral("网页付"));
    defaults.setValue("alipayAppName", QStringLiteral("客户端付"));
    defaults.remove("alipayWapDesc");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.isValid())
            defaults.setValue("firstAlipay", c.stored);
        else
            defaults.remove("firstAlipay");
        CheckoutRowsRepayScreen *screen = open(payShow("0", "128.00"));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->nChoosePayWay(), c.road);
        EXPECT_EQ(screen->aliWapDesc(), QStringLiteral("可银行卡支付"));
        auto *first = qobject_cast<LQImageAndCheckBoxCell *>(cellAt(screen->m_tableView(), {1, 0}));
        auto *second =
            qobject_cast<LQImageAndCheckBoxCell *>(cellAt(screen->m_tableView(), {1, 1}));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->titleLabel()->text(), c.firstTitle);
        EXPECT_EQ(View::frame(first->cellIconImageView()).size(), QSizeF(41, 27));
        // Tapping the other row chooses its road.
        tapRow(screen->m_tableView(), {1, 1});
        EXPECT_EQ(screen->nChoosePayWay(),
                  c.road == CheckoutRowsRepayScreen::RoadWeb ? CheckoutRowsRepayScreen::RoadClient : CheckoutRowsRepayScreen::RoadWeb);
        dismissAlert();
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(RepayTest, AShortAddressBreaksBeforeNameAndMobile) {
    ASSERT_EQ(kShortAddress.size(), 18);
    // Up to 18 characters, a newline precedes name and mobile. At 19 a space does instead. A blank
    // address is replaced by the empty-address text.
    EXPECT_EQ(CheckoutRowsRepayScreen::addressTitle(kShortAddress, "A", "1"), kShortAddress + "\nA 1");
    const QString nineteen = kShortAddress + QStringLiteral("号");
    EXPECT_EQ(CheckoutRowsRepayScreen::addressTitle(nineteen, "A", "1"), nineteen + " A 1");
    EXPECT_EQ(CheckoutRowsRepayScreen::addressTitle(" ", "A", "1"), QStringLiteral("收货地址为空\nA 1"));

    CheckoutRowsRepayScreen *screen = open(payShow("0", "128.00"));
    ASSERT_TRUE(screen);
    // Row 1 of section 0 holds the address, joined with receiver name and mobile.
    auto *row = qobject_cast<LQDoubleTextTableViewCell *>(cellAt(screen->m_tableView(), {0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), kShortAddress + QStringLiteral("\n李明 13911112222"));
    EXPECT_FALSE(AlertView::topAlert());
}

TEST_F(RepayTest, AnEmptyAddressIsReportedOnAppearing) {
    CheckoutRowsRepayScreen *screen = open(payShow("0", "128.00", QString()));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(alert()->message(), QStringLiteral("收货地址为空！"));
}

// Whatever road was chosen, an answer paid by the balance opens the payment status.
TEST_F(RepayTest, ABalancePaymentAnswerOpensThePaymentStatus) {
    // Although 52.50 of 128.00 was meant for Alipay to finish, an answer with is_balance_payment 1
    // goes straight to the payment status, and no sign request is made.
    m_server.script(kPay, reply(envelope(payAnswer("1")), 1));
    CheckoutRowsRepayScreen *screen = open(payShow("52.50", "128.00"));
    ASSERT_TRUE(screen);
    tapSubmit(screen);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return topClassName() == "LanQiPayStatusViewController"; }));
    EXPECT_TRUE(requestsTo("cart/alipay_ms_sign.json").isEmpty());
}

// A payment accepted with the balance asked for, or paid by it, announces that the balance went
// down; one without it, or refused, does not.
TEST_F(RepayTest, OnlyAnAcceptedPaymentThatUsedTheBalanceAnnouncesIt) {
    struct Case {
        const char *name;
        QString balance;
        bool switchOff;
        QByteArray answer;
        int posts;
    } cases[] = {
        {"the balance pays all", "128.00", false, envelope(payAnswer("1")), 1},
        {"the balance pays a part", "52.50", false, envelope(payAnswer("0")), 1},
        {"the balance switched off", "200.00", true, envelope(payAnswer("0")), 0},
        {"the shop says the balance paid", "200.00", true, envelope(payAnswer("1")), 1},
        {"refused", "128.00", false, envelope(QJsonValue::Null, "0", QStringLiteral("余额不足")), 0},
    };
    int pays = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Scripts are cleared every round and the unpaid order is scripted again, so no leftover
        // pay reply answers this case.
        m_server.clearScripts();
        scriptUnpaidOrder();
        m_server.script(kPay, reply(c.answer, 1));
        CheckoutRowsRepayScreen *screen = open(payShow(c.balance, "128.00"));
        ASSERT_TRUE(screen);
        dismissAlert();
        if (c.switchOff) {
            auto *row = qobject_cast<LQUseLanqiBalanceCell *>(cellAt(screen->m_tableView(), {1, 0}));
            ASSERT_TRUE(row);
            tap(row->customSwitch());
        }
        // Created just before the submit, so the count it reports covers this submit's effects.
        const BalanceSpentCount announced;
        tapSubmit(screen);
        ASSERT_TRUE(waitPays(++pays));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->isRequesting(); }));
        TestSupport::processEvents();
        EXPECT_EQ(announced.posts(), c.posts);
        // Only the refusal case shows this toast. Waiting for it to go keeps it from covering the
        // next case's taps.
        EXPECT_TRUE(TestSupport::waitUntil([] { return !toastShowsCheckoutRowsRepay(QStringLiteral("余额不足")); }, 10000));
        dismissAlert();
        // popToRoot, because an accepted payment may have pushed the payment status screen above
        // this one.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(RepayTest, TheClientRoadSignsAndHandsTheOrderToAlipay) {
    FakePartners partners;
    m_server.script(kPay, reply(envelope(payAnswer("0")), 1));
    m_server.script("cart/alipay_ms_sign.json",
                    reply(envelope(QJsonObject{{"partner", "2088"},
                                               {"seller", "shop@lanqi"},
                                               {"out_trade_no", "T202612110007"},
                                               {"subject", "S"},
                                               {"body", "B"},
                                               {"total_fee", "75.50"},
                                               {"notify_url", "http://n"},
                                               {"sign", "SIG"}}),
                          1));
    CheckoutRowsRepayScreen *screen = open(payShow("52.50", "128.00"));
    ASSERT_TRUE(screen);
    // m_hadurl is set to 0 first, so its value of 1 after the submit comes from this client-road
    // payment.
    VedUrEroVuzoziva::shared()->setM_hadurl(0);
    tapSubmit(screen);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !partners.opener->opened.isEmpty(); }));
    EXPECT_EQ(requestsTo("cart/alipay_ms_sign.json").first().field("order_id"), "T202612110007");
    EXPECT_EQ(VedUrEroVuzoziva::shared()->m_hadurl(), 1);
    const QString handed = QUrl::fromPercentEncoding(partners.opener->opened.first().toEncoded());
    // The handed string may carry escaped or plain quotes, so either form is accepted; the sign
    // must be followed by an RSA sign_type.
    EXPECT_TRUE(handed.contains(QStringLiteral("&sign=\\\"SIG\\\"&sign_type=\\\"RSA\\\"")) ||
                handed.contains(QStringLiteral("&sign=\"SIG\"&sign_type=\"RSA\"")))
        << handed.toStdString();
    EXPECT_TRUE(handed.contains(QStringLiteral("LanQi")));

    // The client is named for its scheme but does not take the order: the alert, and its
    // dismissal leaves the screen.
    partners.opener->accepts = false;
    partners.opener->opened.clear();
    m_server.script(kPay, reply(envelope(payAnswer("0")), 1));
    // A reply holding only a sign is enough to reach the hand-off to the client.
    m_server.script("cart/alipay_ms_sign.json", reply(envelope(QJsonObject{{"sign", "SIG"}}), 1));
    tapSubmit(screen);
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(alert()->tag(), CheckoutRowsRepayScreen::kNoAlipayClientAlertTag);
    partners.opener->accepts = true;
    dismissAlert();
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return topClassName() != "LanqiOrderRepayViewController"; }));
}

// A machine with no Alipay client: the web road is preselected even when the client is listed
// first, and the client road's "not installed" alert leaves the shopper on the pay screen with
// the web road chosen, instead of popping it.
TEST_F(RepayTest, WithoutAnAlipayClientTheWebRoadIsChosenAndTheScreenStays) {
    FakePartners partners;
    // The alipay scheme is refused, so the screen finds no client and preselects the web road even
    // though firstAlipay names the client.
    partners.opener->refusedSchemes = {QStringLiteral("alipay")};
    partners.opener->accepts = false;
    UserDefaults::standard().setValue("firstAlipay", QStringLiteral("AlipayMobileApp"));
    CheckoutRowsRepayScreen *screen = open(payShow("0", "128.00"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->nChoosePayWay(), CheckoutRowsRepayScreen::RoadWeb);

    // The shopper picks the client anyway.
    tapRow(screen->m_tableView(), {1, 0});
    ASSERT_EQ(screen->nChoosePayWay(), CheckoutRowsRepayScreen::RoadClient);
    m_server.script(kPay, reply(envelope(payAnswer("0")), 1));
    m_server.script("cart/alipay_ms_sign.json", reply(envelope(QJsonObject{{"sign", "SIG"}}), 1));
    tapSubmit(screen);
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(alert()->tag(), CheckoutRowsRepayScreen::kNoAlipayClientAlertTag);
    dismissAlert();
    TestSupport::processEvents();
    // Unlike the case where the scheme is accepted, dismissing the alert keeps the screen on top
    // and moves the choice to the web road.
    EXPECT_EQ(tab(0)->topViewController(), screen);
    EXPECT_EQ(screen->nChoosePayWay(), CheckoutRowsRepayScreen::RoadWeb);

    // Submitting again takes the web road.
    m_server.script(kPay, reply(envelope(payAnswer("0")), 1));
    m_server.script("cart/wap_pay.json",
                    reply(envelope(QJsonObject{{"url", "http://127.0.0.1/alipay/wap.html"}}), 1));
    tapSubmit(screen);
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return topClassName() == "LanQiWapPayViewController"; }));
}

TEST_F(RepayTest, TheWebRoadOpensThePaymentPageForTheOrder) {
    UserDefaults::standard().setValue("firstAlipay", QStringLiteral("AlipayMobileWap"));
    m_server.script(kPay, reply(envelope(payAnswer("0")), 1));
    m_server.script("cart/wap_pay.json",
                    reply(envelope(QJsonObject{{"url", "http://127.0.0.1/alipay/wap.html"}}), 1));
    CheckoutRowsRepayScreen *screen = open(payShow("0", "128.00"));
    ASSERT_TRUE(screen);
    tapSubmit(screen);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return topClassName() == "LanQiWapPayViewController"; }));
    // The web-pay request names the order being paid again.
    EXPECT_EQ(requestsTo("cart/wap_pay.json").first().field("order_id"), "T202612110007");
}

TEST_F(RepayTest, ASecondSubmitWhileTheFirstRunsIsIgnored) {
    m_server.script(
        kPay,
        ScriptedReply{
            200, envelope(QJsonValue::Null, "0", QStringLiteral("稍后再试")), 300, {}, false, 1});
    CheckoutRowsRepayScreen *screen = open(payShow("0", "128.00"));
    ASSERT_TRUE(screen);
    tapSubmit(screen);
    tapSubmit(screen);
    // submitOrder is also called directly, so the guard against a second pay must sit in the
    // submit itself, not only in the button.
    screen->submitOrder();
    ASSERT_TRUE(waitPays(1));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->isRequesting(); }));
    EXPECT_EQ(requestsTo(kPay).size(), 1);
    // The refusal is a toast; the screen stays.
    EXPECT_TRUE(TestSupport::waitUntil([] { return toastShowsCheckoutRowsRepay(QStringLiteral("稍后再试")); }));
    EXPECT_EQ(topClassName(), "LanqiOrderRepayViewController");
    // A refusal shows only as a toast, never as an alert.
    EXPECT_FALSE(AlertView::topAlert());
}

// "verify_mobile": the binding query, the phone screen, and one automatic pay on return.
TEST_F(RepayTest, APhoneCheckLeadsToThePhoneScreenAndOneRepay) {
    struct Case {
        const char *name;
        QJsonObject bind;
        const char *screen;
    } cases[] = {
        {"bound", QJsonObject{{"uid", "10086"}, {"phone_number", "13800138000"}},
         "LQMoneyVerificationViewController"},
        {"not bound", QJsonObject{{"uid", "10086"}, {"phone_number", ""}},
         "LQBindPhoneViewController"},
    };
    int pays = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.script(
            kPay,
            reply(envelope(QJsonValue("verify_mobile"), "0", QStringLiteral("请先验证手机")), 1));
        m_server.script("subscription/bind_info.json", reply(envelope(c.bind), 1));
        CheckoutRowsRepayScreen *screen = open(payShow("300", "128.00"));
        ASSERT_TRUE(screen);
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(
            1);  // a stale flag is cleared first
        tapSubmit(screen);
        ASSERT_TRUE(waitPays(++pays));
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return topClassName() == QLatin1String(c.screen); }));
        // The flag set to 1 above is back at 0 once the phone check starts.
        EXPECT_EQ(LanQiPayCenterGlobal::GetInstance()->isVerifyMobileSucc(), 0);
        if (QString(c.screen) == "LQMoneyVerificationViewController") {
            // The verification screen has either no phone property or the bound number from the
            // binding answer.
            EXPECT_EQ(
                tab(0)->topViewController()->property("phone").toString().isEmpty() ||
                    tab(0)->topViewController()->property("phone").toString() == "13800138000",
                true);
        }
        // The phone screen succeeds and goes back: the pay goes again, once.
        m_server.script(kPay, reply(envelope(payAnswer("1")), 1));
        // Setting the flag to 1 before popping stands for a successful check. Returning then sends
        // exactly one more pay, by balance, and clears the flag again.
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(1);
        tab(0)->popViewController(false);
        ASSERT_TRUE(waitPays(++pays));
        EXPECT_EQ(requestsTo(kPay).last().field("gateway"), "Balance");
        EXPECT_EQ(LanQiPayCenterGlobal::GetInstance()->isVerifyMobileSucc(), 0);
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return topClassName() == "LanQiPayStatusViewController"; }));
        tab(0)->popViewController(false);
        TestSupport::processEvents(50);
        // Leaving the status screen must not pay again, so the request count still equals pays.
        EXPECT_EQ(requestsTo(kPay).size(), pays);
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(RepayTest, PaidByTheAlipayClientTheOrderListOpensOnTheUserTab) {
    CheckoutRowsRepayScreen *screen = open(payShow("0", "128.00"));
    ASSERT_TRUE(screen);
    int changes = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, "YK_ORDERSTATE_CHANGE",
                                                    [&](const Notification &) { ++changes; });
    const int before = int(tab(4)->viewControllers().size());
    NotificationCenter::defaultCenter().post("paydone");
    // The order-state notification has already arrived when post returns, but the order list is
    // pushed onto tab 4 only in a later event pass.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(int(tab(4)->viewControllers().size()), before);  // one pass later
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return int(tab(4)->viewControllers().size()) == before + 1; }));
    EXPECT_EQ(ScreenRegistry::classNameOf(tab(4)->topViewController()),
              "LanQi_MyOrdersViewController");
}

// Amounts are read exactly, to the cent: a third decimal, like a total or balance that is not an
// amount, leaves the screen empty, the submit disabled and the shared message shown.
TEST_F(RepayTest, AmountsAreShownExactlyOrTheDataRefused) {
    // The text of the balance row, or of the total row when there is no balance; none: refused.
    struct Case {
        const char *name;
        QJsonValue balance, total;
        const char *shown;
    } cases[] = {
        {"balance short of the total", "10", "59.99", "使用蓝琪余额支付10元，剩余49.99元用以下方式支付"},
        {"a cent", "0", "0.01", "应付总额：0.01元"},
        {"balance covers the total", "1.01", "1.00", "使用蓝琪余额支付全部1元"},
        {"total with a third decimal", "10", "59.999", nullptr},
        {"half a cent", "0", "0.005", nullptr},
        {"balance with twelve decimals", "19.123456789012", "128.00", nullptr},
        {"negative total", "10", "-10", nullptr},
        {"letters", "10", "abc", nullptr},
        {"not a number", "10", "nan", nullptr},
        {"infinite", "10", "inf", nullptr},
        {"null total", "10", QJsonValue(QJsonValue::Null), nullptr},
        {"huge number", "10", 1e17, nullptr},
        {"beyond sixty-four bits", "10", "92233720368547758.07", nullptr},
        {"huge balance", "92233720368547758.07", "128.00", nullptr},
        {"negative balance", "-12.35", "128.00", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are replaced with the case's raw JSON values, so values that are not strings,
        // such as null or a double, are tested too.
        QJsonObject data = payShow(QString(), QString());
        data.insert("balance", c.balance);
        data.insert("total_price", c.total);
        CheckoutRowsRepayScreen *screen = open(data);
        ASSERT_TRUE(screen);
        if (!c.shown) {
            ASSERT_TRUE(waitAlert());
            EXPECT_EQ(alert()->message(), LanqiRequestError::storedText(30001));
            dismissAlert();
            EXPECT_TRUE(screen->amountsRefused());
            EXPECT_EQ(screen->m_tableView()->numberOfSections(), 0);
            EXPECT_FALSE(screen->submitButton()->isEnabled());
            // A real finger tap on the disabled button must send no pay request.
            Finger(screen->submitButton()).tap(screen->submitButton()->rect().center());
            TestSupport::processEvents(50);
            EXPECT_TRUE(requestsTo(kPay).isEmpty());
        } else {
            dismissAlert();
            EXPECT_FALSE(screen->amountsRefused());
            EXPECT_TRUE(screen->submitButton()->isEnabled());
            // Texts that begin like the balance title are read from row 0 of section 1; the others
            // from the total row, row 2 of section 0.
            const bool balanceRow = QString::fromUtf8(c.shown).startsWith(QStringLiteral("使用"));
            TableViewCell *cell = cellAt(screen->m_tableView(), balanceRow ? IndexPath{1, 0} : IndexPath{0, 2});
            QString text;
            // Either cell type may stand at that index. If neither matches, text stays empty and
            // the comparison fails.
            if (auto *row = qobject_cast<LQUseLanqiBalanceCell *>(cell)) text = row->titleLabel()->text();
            if (auto *row = qobject_cast<LQDoubleTextTableViewCell *>(cell)) text = row->titleLabel()->text();
            EXPECT_EQ(text, QString::fromUtf8(c.shown));
        }
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// A pay refused without words still tells the shopper something.
TEST_F(RepayTest, APayRefusedWithoutWordsToastsTheSharedMessage) {
    // A refusal carrying no message of its own.
    m_server.script(kPay, reply(envelope(QJsonValue::Null, "0", QString()), 1));
    CheckoutRowsRepayScreen *screen = open(payShow("0", "128.00"));
    ASSERT_TRUE(screen);
    dismissAlert();
    tapSubmit(screen);
    ASSERT_TRUE(waitPays(1));
    EXPECT_TRUE(TestSupport::waitUntil([] { return toastShowsCheckoutRowsRepay(LanqiRequestError::storedText(30001)); }));
    EXPECT_EQ(topClassName(), "LanqiOrderRepayViewController");
}

// On the 480-high screen the second payment row runs on under the submit bar: a shade over the
// bar's edge says so, and the shopper's drags bring the last row wholly above the bar. On the
// 568-high screen every row fits and no shade shows.
TEST_F(RepayTest, TheLastPaymentRowIsReachableAndMarkedOnTheSmallScreen) {
    for (const int height : {480, 568}) {
        SCOPED_TRACE(height);
        // 320 wide at each height. The table is the screen height minus 20, 44 and 50: for 480
        // that is 480 - 114 = 366.
        DeviceInfo::current().screenSize = QSize(320, height);
        // 52.50 against 237.00 gives three sections, with two road rows in the last.
        CheckoutRowsRepayScreen *screen = open(payShow("52.50", "237.00"));
        ASSERT_TRUE(screen);
        dismissAlert();
        TableView *table = screen->m_tableView();
        ASSERT_EQ(table->numberOfSections(), 3);
        ASSERT_EQ(table->numberOfRowsInSection(2), 2);
        const bool small = height == 480;
        EXPECT_EQ(table->height(), height - 20 - 44 - 50);
        EXPECT_EQ(screen->moreBelowShade()->isVisible(), small);
        if (small) {  // the shade lies over the table's foot, just above the bar
            EXPECT_EQ(screen->moreBelowShade()->geometry().bottom(), table->geometry().bottom());
        }

        const IndexPath last{2, 1};
        auto lastRowShown = [&] {
            // The row rectangle is shifted by the vertical content offset into visible
            // coordinates; shown means lying wholly between 0 and the table height.
            const QRectF row = table->rectForRowAtIndexPath(last).translated(0, -table->contentOffset().y());
            return row.top() >= 0 && row.bottom() <= table->height();
        };
        EXPECT_EQ(lastRowShown(), !small);
        Finger finger(table);
        // Up to four upward drags, each 120 in ten steps of 12, starting 20 above the table's
        // foot. Each drag waits until dragging and deceleration have stopped.
        for (int drag = 0; drag < 4 && !lastRowShown(); ++drag) {
            const QPoint start(160, table->height() - 20);
            finger.press(start);
            for (int step = 1; step <= 10; ++step) finger.move(start - QPoint(0, step * 12));
            finger.release(start - QPoint(0, 120));
            ASSERT_TRUE(TestSupport::waitUntil([table] { return !table->isDecelerating() && !table->isDragging(); }));
        }
        EXPECT_TRUE(lastRowShown());
        auto *row = qobject_cast<LQImageAndCheckBoxCell *>(table->cellForRowAtIndexPath(last));
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->isVisible());
        EXPECT_FALSE(row->titleLabel()->text().isEmpty());
        EXPECT_FALSE(screen->moreBelowShade()->isVisible());  // nothing more below
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// ---- Guards of a payment whose outcome is unknown

QJsonObject orderState(const QString &orderID, const QString &status, const QString &paymentStatus) {
    // An order.json body naming an order and its status and payment status.
    return QJsonObject{{"order_id", orderID}, {"status", status}, {"payment_status", paymentStatus}};
}

// An earlier pay-again without answer (a server error, an unreadable answer) is not cleared by
// what a later "提交订单" brings: that submit pays nothing (the web road, here, would open a
// second trade's page), the mark stays, and leaving by "查看订单" makes the order screens and the
// balance ask again.
TEST_F(RepayTest, ALaterSubmitLeavesTheEarlierPaymentsMark) {
    struct Case {
        const char *name;
        int status;
        QByteArray body;
    } cases[] = {{"no answer", 500, "{}"}, {"unreadable answer", 200, "oops"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests and scripts are cleared, so each case counts its pay requests from zero.
        m_server.clearRequests();
        m_server.clearScripts();
        scriptUnpaidOrder();
        CheckoutRowsRepayScreen *screen = open(payShow("0", "128.00"), "T202612110007");
        ASSERT_TRUE(screen);
        dismissAlert();
        ASSERT_NO_FATAL_FAILURE(submitUnanswered(screen, c.body, c.status));
        answer(QStringLiteral("确定"));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->g_loadingViewRetainCount() == 0; }));
        // The shop would take a later payment and name its page.
        m_server.script(kPay, reply(envelope(payAnswer("0")), 1));
        m_server.script("cart/wap_pay.json", reply(envelope(QJsonObject{{"url", "http://127.0.0.1/alipay/wap.html"}}), 1));
        tapSubmit(screen);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return alert() && alert()->message() == kOnItsWay; }));
        EXPECT_EQ(requestsTo(kPay).size(), 1);
        EXPECT_TRUE(requestsTo("cart/wap_pay.json").isEmpty());
        EXPECT_TRUE(screen->payOutcomeUnknown());
        EXPECT_EQ(topClassName(), "LanqiOrderRepayViewController");
        // Counting starts before the view-orders button is pressed, and that press must announce
        // one balance change.
        const BalanceSpentCount announced;
        answer(QStringLiteral("查看订单"));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return topClassName() != "LanqiOrderRepayViewController"; }));
        EXPECT_EQ(announced.posts(), 1);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// Closing "您的订单可能已经支付成功" asks the order again: the shop has paid it meanwhile, and the
// pay status shows it instead of the amount the screen still offered to pay.
TEST_F(RepayTest, ClosingTheMayHavePaidAlertAsksTheOrderAgain) {
    CheckoutRowsRepayScreen *screen = open(payShow("300", "128.00"), "T202612110007");
    ASSERT_TRUE(screen);
    dismissAlert();
    ASSERT_NO_FATAL_FAILURE(submitUnanswered(screen));
    EXPECT_EQ(topClassName(), "LanqiOrderRepayViewController");
    // Only from here does the order answer say paid. The query made when the alert closes is the
    // one that settles it.
    scriptOrder(orderState("T202612110007", "2", "paid"));
    answer(QStringLiteral("确定"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return topClassName() == "LanQiPayStatusViewController"; }));
    // Two order queries: one right after the unanswered pay, one when the alert closed.
    EXPECT_EQ(requestsTo("order/order.json").size(), 2);
    EXPECT_EQ(requestsTo("order/order.json").last().field("order_id"), "T202612110007");
    EXPECT_EQ(requestsTo(kPay).size(), 1);
    EXPECT_FALSE(screen->payOutcomeUnknown());
}

// The order's answer settles only when it is about the order asked: one naming another order,
// even as paid, leaves the screen, and an unknown payment's mark, as they were.
TEST_F(RepayTest, AnOrderAnswerAboutAnotherOrderSettlesNothing) {
    struct Case {
        const char *name;
        bool unanswered;  // else refused by the shop
    } cases[] = {{"after a payment without answer", true}, {"after a refusal", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clearRequests();
        // Every order answer in this test names another order, T202612110008, as paid.
        scriptOrder(orderState("T202612110008", "2", "paid"));
        CheckoutRowsRepayScreen *screen = open(payShow("0", "128.00"), "T202612110007");
        ASSERT_TRUE(screen);
        dismissAlert();
        if (c.unanswered) {
            m_server.script(kPay, ScriptedReply{500, "{}", 0, {}, false, 1});
            tapSubmit(screen);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return alert() && alert()->message() == kMayHavePaid; }));
        } else {
            m_server.script(kPay, reply(envelope(QJsonValue::Null, "0", QStringLiteral("订单已支付")), 1));
            tapSubmit(screen);
        }
        // Both paths ask for the order once, with the tapped id.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("order/order.json").size() == 1; }));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->g_loadingViewRetainCount() == 0; }));
        TestSupport::processEvents(50);
        EXPECT_EQ(requestsTo("order/order.json").first().field("order_id"), "T202612110007");
        EXPECT_EQ(topClassName(), "LanqiOrderRepayViewController");
        // The unknown-outcome mark is set only when the pay went unanswered; a refusal never sets
        // it.
        EXPECT_EQ(screen->payOutcomeUnknown(), c.unanswered);
        dismissAlert();
        TestSupport::processEvents();
        EXPECT_EQ(topClassName(), "LanqiOrderRepayViewController");
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// Pay-again data about another order than the one tapped is refused as data that cannot be
// meant: the shared message, nothing drawn, nothing paid. Data about the order tapped pays it.
TEST_F(RepayTest, PayAgainDataAboutAnotherOrderIsRefused) {
    // The data is about T202612110007 but the tapped order is T202612110008, so the screen refuses
    // it.
    CheckoutRowsRepayScreen *screen = open(payShow("300", "128.00"), "T202612110008");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(alert()->message(), LanqiRequestError::storedText(30001));
    dismissAlert();
    EXPECT_EQ(screen->m_tableView()->numberOfSections(), 0);
    EXPECT_FALSE(screen->submitButton()->isEnabled());
    Finger(screen->submitButton()).tap(screen->submitButton()->rect().center());
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo(kPay).isEmpty());
    tab(0)->popViewController(false);
    TestSupport::processEvents();

    m_server.script(kPay, reply(envelope(payAnswer("1")), 1));
    screen = open(payShow("300", "128.00"), "T202612110007");
    ASSERT_TRUE(screen);
    dismissAlert();
    // Same data with the matching tapped id: three sections, and the pay goes through.
    EXPECT_EQ(screen->m_tableView()->numberOfSections(), 3);
    tapSubmit(screen);
    ASSERT_TRUE(waitPays(1));
    EXPECT_EQ(requestsTo(kPay).first().field("order_id"), "T202612110007");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return topClassName() == "LanQiPayStatusViewController"; }));
}

// A balance the screen does not show (absent, null, blank or nothing) is not offered, and the
// payment does not ask the shop to spend it.
TEST_F(RepayTest, ABalanceNotShownIsNotSpent) {
    const struct Case {
        const char *name;
        std::optional<QJsonValue> balance;
    } cases[] = {{"absent", std::nullopt},
                 {"null", QJsonValue(QJsonValue::Null)},
                 {"blank", QJsonValue("")},
                 {"zero", QJsonValue("0.00")}};
    int pays = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject data = payShow(QString(), "128.00");
        data.remove("balance");
        // The absent case leaves the balance key out altogether.
        if (c.balance) data.insert("balance", *c.balance);
        m_server.script(kPay, reply(envelope(QJsonValue::Null, "0", QStringLiteral("稍后再试")), 1));
        CheckoutRowsRepayScreen *screen = open(data, "T202612110007");
        ASSERT_TRUE(screen);
        dismissAlert();
        // Two sections: no balance row is drawn for any of these values.
        ASSERT_EQ(screen->m_tableView()->numberOfSections(), 2);
        tapSubmit(screen);
        ASSERT_TRUE(waitPays(++pays));
        // The pay neither spends a balance nor chooses the Balance gateway.
        EXPECT_EQ(requestsTo(kPay).last().field("use_balance"), "0");
        EXPECT_EQ(requestsTo(kPay).last().field("gateway"), "AlipayMobile");
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->isRequesting() && screen->g_loadingViewRetainCount() == 0; }));
        EXPECT_TRUE(TestSupport::waitUntil([] { return !toastShowsCheckoutRowsRepay(QStringLiteral("稍后再试")); }, 10000));
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

}  // namespace
