/*
 * Runs checkout from the sandbox cart through the pay centre to cash on delivery, the balance with
 * its phone check, the Alipay web page and the Alipay client, and checks each road against the
 * sandbox shop's own state. The fixture shares the sandbox's ShopState and maps the session token
 * to the guest account under the state's mutex. It also resets the global phone-check flag, the
 * Alipay client and the searchOrder default, so no test inherits another's. Tests open the pay
 * centre on tab 3 from the cart's right bar button, pick a payment row, submit, then read the
 * server's requests, the pushed screen and the values it was handed. Derived fixtures add a fake
 * partner opener, transport and signer for the client's return and the automatic share.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include "BalanceSpentCount.h"
#include "CartShellTest.h"
#include "checkout/LanQiPayCenterGlobal.h"
#include "checkout/LanQiPayCenterViewController.h"
#include "checkout/LanQiWapPayViewController.h"
#include "checkout/PayCenterScreens.h"
#include "fakes/AlipayTestSigner.h"
#include "foundation/YKUserDataInfo.h"
#include "partners/Alipay.h"
#include "partners/Keychain.h"
#include "partners/PartnerFakes.h"
#include "partners/PartnerKeys.h"
#include "partners/SinaWeibo.h"
#include "platform/NotificationCenter.h"
#include "sandbox/shop/ShopState.h"
#include "shell/PlaceholderScreens.h"
#include "ui/Label.h"

// From the sandbox's cart through the pay centre to each payment road, with the shop's state
// at hand: the refusal it is told to give, the phone check it grants, its orders.
namespace {

using Screen = LanQiPayCenterViewController;
// Key of the shopper's session in the shop state; SetUp maps its "token" part to the guest
// account.
const QString kSession = QStringLiteral("tk:token");

// True for any visible Label in the application showing exactly this text.
bool toastShows(const QString &text) {
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *label = qobject_cast<Label *>(widget))
            if (label->isVisible() && label->text() == text) return true;
    return false;
}

// The order string inside a hand-over to the Alipay client, and the scheme it names.
QJsonObject handOverPayload(const QUrl &handOver) {
    // The hand-over's whole query is percent-encoded JSON. Decoding and parsing it gives the
    // object, and a query that is not a JSON object yields an empty one whose lookups return empty
    // values.
    const QByteArray json = QUrl::fromPercentEncoding(handOver.query(QUrl::FullyEncoded).toUtf8()).toUtf8();
    return QJsonDocument::fromJson(json).object();
}

class PayRoadsTest : public CartShellTest {
protected:
    void SetUp() override {
        // Screens are registered before the base SetUp, so the pay centre can be made once the
        // shell is up.
        PayCenterScreens::registerScreens();
        CartShellTest::SetUp();
        // The same shared object the sandbox answers from, so edits here change what the server
        // replies.
        m_state = m_shop;
        logIn();
        {
            // Writes to the shared state are made under its mutex, as every access in this file
            // is.
            std::lock_guard lock(m_state->mutex());
            m_state->accounts.tokens.insert(QStringLiteral("token"), QString::fromLatin1(ShopAccountRoad::kGuest));
        }
        // The phone-check flag is a process-wide singleton value, so it is reset both here and in
        // TearDown.
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
        AlipayClient::shared().reset();
        UserDefaults::standard().remove("searchOrder");
    }
    void TearDown() override {
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
        YKUserInfoUtility::shareData()->m_userDataInfo()->setMautoshare(false);
        // Removes any Sina Weibo login saved in the keychain by the share tests.
        Keychain::removeItem(SinaWeiboEngine::keychainService(PartnerKeys::sinaAppKey()), QStringLiteral("setting"));
        CartShellTest::TearDown();
        ScreenRegistry::unregisterScreen("LanQiPayCenterViewController");
    }

    // The pay centre is whatever tops tab 3; null while another screen is on top.
    Screen *payCenter() const { return dynamic_cast<Screen *>(tab(3)->topViewController()); }
    // Idle means the pay centre is on top, its table is shown and no loading overlay is held.
    bool payCenterIdle() const {
        return TestSupport::waitUntil([this] {
            return payCenter() && payCenter()->isTableShown() && payCenter()->g_loadingViewRetainCount() == 0;
        });
    }
    // The cart's "去结算", then the road chosen on the pay centre's payment rows (1 cash on
    // delivery, 2 Alipay client, 3 Alipay web).
    Screen *openPayCenter(int road) {
        openCart();
        tap(rightBarButton());
        if (!payCenterIdle()) return nullptr;
        Screen *screen = payCenter();
        // The payment rows sit in section numberOrders() + 1: with one order that is section 2,
        // and road 3 taps its row 3.
        tapRow({int(screen->numberOrders()) + 1, road});
        return screen;
    }
    void tapRow(const IndexPath &path) {
        TableView *table = payCenter()->m_tableView();
        // rectForRowAtIndexPath is in content coordinates. Subtracting the content offset after
        // scrolling the row to the middle gives the point to tap in the table's view.
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        Finger(table).tap((table->rectForRowAtIndexPath(path).center() - table->contentOffset()).toPoint());
        TestSupport::processEvents();
    }
    void tapSubmit() {
        Screen *screen = payCenter();
        // The submit cell is row 0 of the section after the payment rows.
        const IndexPath path{int(screen->numberOrders()) + 2, 0};
        screen->m_tableView()->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        auto *cell = qobject_cast<LanQiPaySubmitCell *>(screen->m_tableView()->cellForRowAtIndexPath(path));
        // A failed assertion here only leaves the helper; the calling test goes on and fails
        // later.
        ASSERT_TRUE(cell);
        tap(cell->submitButton());
    }
    QString topClass(int tabIndex = 3) const { return ScreenRegistry::classNameOf(tab(tabIndex)->topViewController()); }
    bool waitTop(const QString &className, int tabIndex = 3) const {
        // Polls until the class name on top of the given tab matches.
        return TestSupport::waitUntil([&] { return topClass(tabIndex) == className; });
    }
    QVariantMap handedOver(int tabIndex = 3) const {
        // The road's target is a placeholder screen that keeps the values it was opened with; any
        // other top gives an empty map.
        auto *screen = dynamic_cast<PlaceholderViewController *>(tab(tabIndex)->topViewController());
        return screen ? screen->values() : QVariantMap();
    }
    ShopSession session() {
        // A copy of the session taken under the state's mutex.
        std::lock_guard lock(m_state->mutex());
        return m_state->session(kSession);
    }
    // The one trade the shopper submitted.
    ShopOrder onlyOrder() {
        const ShopSession s = session();
        // A default ShopOrder when there are no orders or more than one, so a following check on
        // its trade ID fails.
        return s.orders.size() == 1 ? s.orders.first() : ShopOrder{};
    }

    std::shared_ptr<ShopState> m_state;
};

// ---- Cash on delivery, refusals

TEST_F(PayRoadsTest, CashOnDeliveryReachesTheSubmittedScreenWithTheWholeAnswer) {
    Screen *screen = openPayCenter(1);
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->paystyle(), Screen::PayCOD);
    // The cart badge is non-zero before the submission and 0 after it.
    ASSERT_GT(badge(), 0);
    tapSubmit();
    ASSERT_TRUE(waitTop("LanQiSubmitSuccedViewController_2"));
    const ShopOrder order = onlyOrder();
    ASSERT_FALSE(order.tradeID.isEmpty());
    EXPECT_EQ(order.gateway, "COD");
    // The express choice is sent with the submission, keyed by the deal.
    EXPECT_EQ(requestsTo("cart/pay.json").first().field("express"), "deal_1=Express");
    // The submitted screen receives the server's payment data whole: the trade ID, its orders and
    // the total as shop money text.
    const QJsonObject data = handedOver().value("paymentData").toJsonObject();
    EXPECT_EQ(data.value("order_id").toString(), order.tradeID);
    EXPECT_EQ(data.value("orders").toArray(), order.orders);
    EXPECT_EQ(data.value("total_price").toString(), ShopMoney::text(order.totalCents));
    // The answer's message stands above the next screen.
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), QStringLiteral("订单提交成功"));
    EXPECT_EQ(badge(), 0);
    EXPECT_TRUE(session().cart.isEmpty());
    EXPECT_EQ(screen->pay_orderid(), order.tradeID);
    // Cash on delivery never asks for the web payment or the client signature.
    EXPECT_TRUE(requestsTo("cart/wap_pay.json").isEmpty());
    EXPECT_TRUE(requestsTo("cart/alipay_ms_sign.json").isEmpty());
    TestSupport::saveScreenshot(m_window.get(), "paycenter_cod_submitted");
}

TEST_F(PayRoadsTest, ARefusalIsToastedAndTheConfirmationAskedAgain) {
    Screen *screen = openPayCenter(1);
    ASSERT_TRUE(screen);
    {
        std::lock_guard lock(m_state->mutex());
        // The refusal is set for the next payment request only.
        m_state->nextPayRefusal = QStringLiteral("库存不足");
    }
    // The confirmation count is taken before the submission, so exactly one reload after the
    // refusal can be checked.
    const int confirmations = int(requestsTo("cart/confirmation.json").size());
    tapSubmit();
    ASSERT_TRUE(TestSupport::waitUntil([] { return toastShows(QStringLiteral("库存不足")); }));
    TestSupport::saveScreenshot(m_window.get(), "paycenter_refusal_toast");
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return int(requestsTo("cart/confirmation.json").size()) == confirmations + 1; }));
    ASSERT_TRUE(payCenterIdle());
    EXPECT_FALSE(screen->isSubmitting());
    EXPECT_TRUE(session().orders.isEmpty());
    EXPECT_GT(badge(), 0);
    // The refusal was for that one submission: the next one goes through.
    tapRow({int(screen->numberOrders()) + 1, 1});
    tapSubmit();
    EXPECT_TRUE(waitTop("LanQiSubmitSuccedViewController_2"));
}

// The orders of a submission are the shopper's own in my orders: listed first, in the detail,
// with their own numbers, never one of the shop's older orders.
TEST_F(PayRoadsTest, ASubmittedOrderIsListedInMyOrdersWithItsOwnLines) {
    Screen *screen = openPayCenter(1);
    ASSERT_TRUE(screen);
    tapSubmit();
    ASSERT_TRUE(waitTop("LanQiSubmitSuccedViewController_2"));
    const ShopOrder trade = onlyOrder();
    ASSERT_FALSE(trade.orders.isEmpty());
    const QString orderID = trade.orders.first().toObject().value("order_id").toString();
    // The cookie the app sent with its submission, so these direct requests see the same session.
    const QByteArray cookies = requestsTo("cart/pay.json").last().header("cookie");
    QNetworkAccessManager network;
    // Posts a form to the sandbox and returns the answer's "data" object; an empty object when the
    // reply does not finish in time.
    const auto ask = [&](const QString &path, const QByteArray &form) {
        QNetworkRequest request(QUrl(m_server.baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        request.setRawHeader("Cookie", cookies);
        QNetworkReply *reply = network.post(request, form);
        if (!TestSupport::waitUntil([&] { return reply->isFinished(); })) return QJsonObject();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer.value("data").toObject();
    };
    // An empty status with page 1 lists orders of every status.
    const QJsonArray rows = ask("order/orders.json", "status=&page=1").value("rows").toArray();
    ASSERT_FALSE(rows.isEmpty());
    const QJsonObject first = rows.first().toObject();
    EXPECT_EQ(first.value("order_id").toString(), orderID);
    EXPECT_EQ(first.value("status").toString(), "1");
    EXPECT_EQ(first.value("payment_method").toString(), "COD");
    int shownWithThatNumber = 0;
    // The new order's number must appear in exactly one row.
    for (const QJsonValue &row : rows) shownWithThatNumber += row.toObject().value("order_id").toString() == orderID;
    EXPECT_EQ(shownWithThatNumber, 1);
    const QJsonArray lines = first.value("item_details").toArray();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_FALSE(lines.first().toObject().value("deal_short_name").toString().isEmpty());
    EXPECT_EQ(first.value("total_price"), trade.orders.first().toObject().value("total_price"));
    // Detail lines are keyed by their position counted from 1: list index 0 is key "1", index 1 is
    // key "2".
    const QJsonObject detail = ask("order/order.json", "order_id=" + orderID.toUtf8());
    EXPECT_EQ(detail.value("order_id").toString(), orderID);
    // The detail keys the same lines by their line number.
    const QJsonObject keyed = detail.value("item_details").toObject();
    ASSERT_EQ(keyed.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) EXPECT_EQ(keyed.value(QString::number(i + 1)), lines.at(i));
    // Pay again from my orders names the order: the sandbox finds its trade and answers under the
    // order's number, which the screen shows.
    EXPECT_EQ(ask("cart/pay_show.json", "order_id=" + orderID.toUtf8()).value("order_id").toString(), orderID);
}

// ---- The balance and the phone check

TEST_F(PayRoadsTest, TheBalanceWaitsForAVerifiedPhoneAndPaysOnReturnWithoutAReload) {
    {
        std::lock_guard lock(m_state->mutex());
        // A balance of 100000 cents, enough to cover the cart.
        m_state->session(kSession).balanceCents = 100000;
    }
    openCart();
    tap(rightBarButton());
    ASSERT_TRUE(payCenterIdle());
    Screen *screen = payCenter();
    ASSERT_TRUE(screen->hasEnoughBalance());
    // The payment section is scrolled into view so the balance switch can be tapped.
    screen->m_tableView()->scrollToRowAtIndexPath({int(screen->numberOrders()) + 1, 0},
                                                  TableView::ScrollPosition::Bottom, false);
    TestSupport::processEvents();
    tap(screen->userMoneyBoxButton());
    ASSERT_TRUE(screen->isUseMoney());
    tapSubmit();
    // A balance submission goes to the phone check with the account's phone. The request carries
    // the Balance gateway, and the bind info is asked once.
    ASSERT_TRUE(waitTop("LQMoneyVerificationViewController"));
    EXPECT_EQ(handedOver().value("phone").toString(), "13800138000");
    EXPECT_EQ(requestsTo("cart/pay.json").last().field("gateway"), "Balance");
    EXPECT_EQ(requestsTo("subscription/bind_info.json").size(), 1);

    // Leaving without a verified phone: the pay centre comes back as usual and pays nothing.
    int confirmations = int(requestsTo("cart/confirmation.json").size());
    tab(3)->popViewController(false);
    ASSERT_TRUE(payCenterIdle());
    EXPECT_EQ(int(requestsTo("cart/confirmation.json").size()), confirmations + 1);
    EXPECT_EQ(requestsTo("cart/pay.json").size(), 1);

    // The phone screens verify the phone, set the flag and go back: the order goes at once.
    tapSubmit();
    ASSERT_TRUE(waitTop("LQMoneyVerificationViewController"));
    {
        std::lock_guard lock(m_state->mutex());
        m_state->session(kSession).mobileVerified = true;
    }
    // Sets the flag the way the phone screens do before returning.
    LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(1);
    confirmations = int(requestsTo("cart/confirmation.json").size());
    // On return with the flag set, the pay centre pays at once, as the third payment request with
    // the balance, without reloading its confirmation. It clears the flag and opens the status
    // screen.
    tab(3)->popViewController(false);
    ASSERT_TRUE(waitTop("LanQiPayStatusViewController"));
    EXPECT_EQ(LanQiPayCenterGlobal::GetInstance()->isVerifyMobileSucc(), 0);
    EXPECT_EQ(requestsTo("cart/pay.json").size(), 3);
    EXPECT_EQ(requestsTo("cart/pay.json").last().field("use_balance"), "1");
    EXPECT_EQ(int(requestsTo("cart/confirmation.json").size()), confirmations);
    const ShopOrder order = onlyOrder();
    EXPECT_TRUE(order.paid);
    EXPECT_EQ(handedOver().value("currentOrderID").toString(), order.tradeID);
    EXPECT_EQ(badge(), 0);
}

// ---- The web road

TEST_F(PayRoadsTest, TheWebRoadOpensTheSandboxPaymentPage) {
    // The static return state is set to 2 first so the test can see opening from the pay centre
    // set it to 0.
    LanQiWapPayViewController::setreturnstate(2);
    Screen *screen = openPayCenter(3);
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->paystyle(), Screen::PayAlipayWap);
    // Counts balance-spent announcements made from here on.
    const BalanceSpentCount announced;
    tapSubmit();
    ASSERT_TRUE(waitTop("LanQiWapPayViewController"));
    // The balance was not asked for: nothing to announce.
    EXPECT_EQ(announced.posts(), 0);
    const ShopOrder order = onlyOrder();
    EXPECT_EQ(order.gateway, "AlipayMobile");
    EXPECT_EQ(requestsTo("cart/wap_pay.json").first().field("order_id"), order.tradeID);
    const QVariantMap values = handedOver();
    // The handed address is the sandbox's page for this trade, and the screen knows it came from
    // the pay centre.
    EXPECT_EQ(values.value("safePayURL").toString(), m_server.origin() + "/alipay/wap.html?out_trade_no=" + order.tradeID);
    EXPECT_EQ(values.value("currentOrderTradeID").toString(), order.tradeID);
    EXPECT_TRUE(values.value("isFromPayCenter").toBool());
    EXPECT_EQ(LanQiWapPayViewController::returnstate(), 0);
    EXPECT_EQ(badge(), 0);
    EXPECT_TRUE(requestsTo("cart/alipay_ms_sign.json").isEmpty());
}

// With the balance switched on, the balance pays its part and the payment page asks only the rest.
TEST_F(PayRoadsTest, TheWebRoadWithTheBalanceAsksOnlyTheRest) {
    LanQiWapPayViewController::setreturnstate(2);
    const qint64 balance = session().balanceCents;
    ASSERT_GT(balance, 0);
    Screen *screen = openPayCenter(3);
    ASSERT_TRUE(screen);
    screen->m_tableView()->scrollToRowAtIndexPath({int(screen->numberOrders()) + 1, 0},
                                                  TableView::ScrollPosition::Bottom, false);
    TestSupport::processEvents();
    tap(screen->userMoneyBoxButton());
    ASSERT_TRUE(screen->isUseMoney());
    // The switch takes the shopper back to the client road; the web road is chosen again.
    tapRow({int(screen->numberOrders()) + 1, 3});
    ASSERT_EQ(screen->paystyle(), Screen::PayAlipayWap);
    const BalanceSpentCount announced;
    tapSubmit();
    ASSERT_TRUE(waitTop("LanQiWapPayViewController"));
    EXPECT_EQ(requestsTo("cart/pay.json").last().field("use_balance"), "1");
    // The balance's part is gone at once, whether or not the page is paid.
    EXPECT_EQ(announced.posts(), 1);
    const ShopOrder order = onlyOrder();
    // The total exceeds the balance, so a positive rest is due: for a total of 50000 and a balance
    // of 30000, 20000 is asked.
    ASSERT_GT(order.totalCents, balance);
    EXPECT_EQ(order.balanceShareCents, balance);
    EXPECT_EQ(order.dueCents(), order.totalCents - balance);
    EXPECT_EQ(session().balanceCents, 0);

    // The page the web road opens names the rest, not the whole.
    QNetworkAccessManager network;
    // The handed address is fetched directly to read the amount the page names.
    QNetworkReply *reply = network.get(
        QNetworkRequest(QUrl(handedOver().value("safePayURL").toString())));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reply->isFinished(); }));
    const QString page = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    EXPECT_TRUE(page.contains(QStringLiteral("应付金额：￥%1").arg(ShopMoney::text(order.dueCents())))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("￥%1").arg(ShopMoney::text(order.totalCents))));
}

// An accepted answer without an order id is no order to pay: the outcome is unknown, the cart
// keeps its count and the shopper is pointed to my orders.
TEST_F(PayRoadsTest, AnAcceptedOrderWithoutAnIdStartsNoOnlineRoad) {
    // The web road (3) and the client road (2), each with a scripted answer that accepts the order
    // but gives no ID.
    for (int road : {3, 2}) {
        SCOPED_TRACE(road);
        // Back to tab 0 so each road starts from the cart.
        tapTab(0);
        m_server.script("cart/pay.json", ScriptedReply{200, envelope(QJsonObject{{"order_id", ""}, {"is_balance_payment", "0"}})});
        Screen *screen = openPayCenter(road);
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->paystyle(), road == 2 ? Screen::PayAlipayApp : Screen::PayAlipayWap);
        const int count = badge();
        ASSERT_GT(count, 0);
        tapSubmit();
        // Waits until the submission has ended and no loading overlay is held.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->isSubmitting() && screen->g_loadingViewRetainCount() == 0; }));
        ASSERT_TRUE(waitAlert(QStringLiteral("您的订单可能已经提交成功，请到我的订单中查看")));
        TestSupport::processEvents();
        EXPECT_EQ(topClass(), "LanQiPayCenterViewController");
        EXPECT_EQ(payCenter(), screen);
        // The badge returns to the count before the submission.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return badge() == count; }));
        answerAlert(QStringLiteral("确定"));
        // Clears tab 3 for the next road.
        tab(3)->popToRootViewController(false);
        TestSupport::processEvents();
    }
    // Neither road asks for the web payment or the client signature.
    EXPECT_TRUE(requestsTo("cart/wap_pay.json").isEmpty());
    EXPECT_TRUE(requestsTo("cart/alipay_ms_sign.json").isEmpty());
}

// A blank message with an accepted order is no message: no empty alert, and not the shared
// failure words either.
TEST_F(PayRoadsTest, AnAcceptedOrderWithABlankMessageRaisesNoAlert) {
    m_server.script("cart/pay.json",
                    ScriptedReply{200, envelope(QJsonObject{{"order_id", "T202612119999"}, {"is_balance_payment", "0"}}, "  ")});
    Screen *screen = openPayCenter(1);  // cash on delivery: the order-submitted screen, nothing asked
    ASSERT_TRUE(screen);
    tapSubmit();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->isSubmitting() && screen->g_loadingViewRetainCount() == 0; }));
    TestSupport::processEvents();
    EXPECT_EQ(requestsTo("cart/pay.json").size(), 1);
    // No alert of any kind is shown.
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// ---- The Alipay client

class PayClientRoadTest : public PayRoadsTest {
protected:
    // Submits on the client road and waits for the hand-over.
    QUrl handOver() {
        // Returns an empty URL when the pay centre fails, the client road is not the one chosen,
        // the client is never opened or the message alert never appears.
        Screen *screen = openPayCenter(2);
        if (!screen || screen->paystyle() != Screen::PayAlipayApp) return {};
        tapSubmit();
        if (!TestSupport::waitUntil([&] { return !m_partners.opener->opened.isEmpty(); })) return {};
        // The order's message comes first; the shopper reads it and goes on.
        if (!waitAlert(QStringLiteral("订单提交成功"))) return {};
        answerAlert(QStringLiteral("确定"));
        // The first URL handed to the partner opener.
        return m_partners.opener->opened.first();
    }
    // The signed content the Alipay client returns for a trade.
    static QString paidContent(const QString &trade) {
        // The content string the fake signer signs, with the trade quoted.
        return QStringLiteral("partner=\"2088000000000000\"&out_trade_no=\"%1\"&success=\"true\"").arg(trade);
    }
    void openReturn(const QUrl &url) {
        // The return URL enters as an app open from the Alipay client's identifier.
        m_app->applicationOpenURL(url.toString(), QStringLiteral("com.alipay.iphoneclient"));
        TestSupport::processEvents();
    }

    // Fakes for opening partner URLs and their HTTP transport, and a signer for the client's
    // answers.
    FakePartners m_partners;
    AlipayTestSigner m_signer;
};

TEST_F(PayClientRoadTest, TheServerSignedOrderGoesToTheClientUnderTheLanQiScheme) {
    const QUrl url = handOver();
    ASSERT_TRUE(url.isValid());
    const ShopOrder order = onlyOrder();
    EXPECT_EQ(requestsTo("cart/alipay_ms_sign.json").first().field("order_id"), order.tradeID);
    const QJsonObject payload = handOverPayload(url);
    EXPECT_EQ(payload.value("fromAppUrlScheme").toString(), "LanQi");
    // The description names the order's goods.
    QStringList goods;
    for (const QJsonObject &row : order.rows)
        for (const QJsonValue &line : row.value("item_details").toArray()) goods << line["deal_short_name"].toString();
    ASSERT_FALSE(goods.isEmpty());
    // QString::arg fills %1 with the trade, %2 with the total, %3 with the sandbox origin and %4
    // with the goods' short names joined by "、".
    const QString expected =
        QStringLiteral("partner=\"2088000000000000\"&seller=\"pay@sandbox.local\"&out_trade_no=\"%1\""
                       "&subject=\"蓝琪订单%1\"&body=\"%4\"&total_fee=\"%2\""
                       "&notify_url=\"%3/alipay/notify\"&sign=\"c2FuZGJveC1zaWduYXR1cmUtbm90LXZhbGlk\"&sign_type=\"RSA\"")
            .arg(order.tradeID, ShopMoney::text(order.totalCents), m_server.origin(), goods.join(QStringLiteral("、")));
    EXPECT_EQ(payload.value("dataString").toString(), expected);
    // One URL hand-over recorded by the app.
    EXPECT_EQ(m_app->m_hadurl(), 1);
    EXPECT_EQ(badge(), 0);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    // One observer for each client notification waits for the client's return.
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("gotoorderwebview_alipay"), 1);
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("cacelpayorder_alipay"), 1);
}

// One client return: its status, whether it names this order's trade, whether another signer's key
// signed it, and the top class expected on tab 3.
struct ReturnCase {
    const char *name;
    int status;
    bool ownTrade;
    bool forged;
    QString topClass;  // of the pay centre's tab; empty: the pay centre stays
};

class PayClientReturnTest : public PayClientRoadTest, public testing::WithParamInterface<ReturnCase> {};

TEST_P(PayClientReturnTest, OnlyAVerifiedReturnOfThisOrderOpensItsStatus) {
    const ReturnCase &c = GetParam();
    const QUrl url = handOver();
    ASSERT_TRUE(url.isValid());
    const ShopOrder order = onlyOrder();
    // The signer's public key is installed before the return arrives, so returns are checked
    // against it.
    m_signer.installPublicKey();
    const QString trade = c.ownTrade ? order.tradeID : QStringLiteral("T209912310099");
    AlipayTestSigner other;
    // A signer made here has a different key from m_signer, so its answers do not match the
    // installed key.
    const AlipayTestSigner &signer = c.forged ? other : m_signer;
    openReturn(signer.answer(url, c.status, QStringLiteral("支付结果"), paidContent(trade)));
    // When a top class is expected, the status screen opens for this order and both notification
    // observers are gone. Otherwise the pay centre stays and tab 4 is not selected.
    if (!c.topClass.isEmpty()) {
        ASSERT_TRUE(waitTop(c.topClass));
        EXPECT_EQ(handedOver().value("currentOrderID").toString(), order.tradeID);
        EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("gotoorderwebview_alipay"), 0);
        EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("cacelpayorder_alipay"), 0);
    } else {
        EXPECT_TRUE(payCenter());
        EXPECT_NE(tabs()->selectedIndex(), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Returns, PayClientReturnTest,
    testing::Values(ReturnCase{"PaidThisOrder", 9000, true, false, "LanQiPayStatusViewController"},
                    ReturnCase{"PaidAnotherTrade", 9000, false, false, ""},
                    ReturnCase{"ForgedSignature", 9000, true, true, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PayClientRoadTest, CancellingInTheClientLeadsToMyOrders) {
    const QUrl url = handOver();
    ASSERT_TRUE(url.isValid());
    m_signer.installPublicKey();
    // A return with this status and the message "用户中途取消" and no content.
    openReturn(m_signer.answer(url, 6001, QStringLiteral("用户中途取消"), QString()));
    ASSERT_TRUE(waitAlert(QStringLiteral("用户中途取消")));
    answerAlert(QStringLiteral("确定"));
    // After the alert is answered, tab 4 is selected two screens deep with my orders on top, the
    // searchOrder flag is set and the cancel observer is removed.
    ASSERT_TRUE(waitTop("LanQi_MyOrdersViewController", 4));
    EXPECT_EQ(tabs()->selectedIndex(), 4);
    EXPECT_TRUE(UserDefaults::standard().boolean("searchOrder"));
    EXPECT_EQ(tab(4)->viewControllers().size(), 2);
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("cacelpayorder_alipay"), 0);
}

TEST_F(PayClientRoadTest, WithoutTheClientItsStorePageAndMyOrdersOpen) {
    // The opener refuses every URL, as when the client is not installed.
    m_partners.opener->accepts = false;
    const QUrl url = handOver();
    ASSERT_TRUE(url.isValid());
    ASSERT_TRUE(waitAlert(QStringLiteral("您还没有安装支付宝客户端，请先安装后再支付")));
    // The alert carries the pay centre's no-client tag and its own title; the observer waiting for
    // a client return is removed.
    EXPECT_EQ(topAlert()->tag(), Screen::kNoAlipayClientAlertTag);
    EXPECT_EQ(topAlert()->title(), QStringLiteral("小琪提示"));
    TestSupport::saveScreenshot(m_window.get(), "paycenter_no_alipay_client");
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("gotoorderwebview_alipay"), 0);
    answerAlert(QStringLiteral("确定"));
    // Answering the alert opens a second URL, the client's store page, then my orders on tab 4.
    ASSERT_EQ(m_partners.opener->opened.size(), 2);
    EXPECT_EQ(m_partners.opener->opened.at(1), QUrl(PartnerKeys::alipayClientStorePage()));
    ASSERT_TRUE(waitTop("LanQi_MyOrdersViewController", 4));
    EXPECT_EQ(tabs()->selectedIndex(), 4);
    EXPECT_TRUE(UserDefaults::standard().boolean("searchOrder"));
}

// ---- The automatic share

class PayAutoShareTest : public PayRoadsTest {
protected:
    void SetUp() override {
        PayRoadsTest::SetUp();
        // Image paths get a 40x40 PNG. Any other request records the top class of tab 3 at that
        // moment and is answered {"id": 1}.
        m_partners.transport->answer = [this](const PartnerHttpRequest &request) {
            if (request.url.path().startsWith("/img/")) {
                QImage image(40, 40, QImage::Format_RGB32);
                image.fill(Qt::magenta);
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
                return FakePartnerTransport::ok(png);
            }
            m_topWhenPosted = topClass();
            return FakePartnerTransport::ok(R"({"id": 1})");
        };
    }
    void logInToSina() {
        // A Sina Weibo session valid for 30 days in the keychain; the base TearDown removes it.
        Keychain::setItem(SinaWeiboEngine::keychainService(PartnerKeys::sinaAppKey()), QStringLiteral("setting"),
                          {{"accessToken", "sina-token"},
                           {"userID", "1001"},
                           {"expireTime", QDateTime::currentDateTimeUtc().addDays(30)}});
    }
    void submitCashOnDelivery() {
        // Assertions here only leave the helper; the test's later checks then fail on their own.
        ASSERT_TRUE(openPayCenter(1));
        tapSubmit();
        ASSERT_TRUE(waitTop("LanQiSubmitSuccedViewController_2"));
    }

    void TearDown() override {
        // Removes the Tencent token and secret that a test may have set.
        UserDefaults::standard().remove("QQ_istokenkey");
        UserDefaults::standard().remove("QQ_isAppTokenSecret");
        PayRoadsTest::TearDown();
    }

    FakePartners m_partners;
    QString m_topWhenPosted;
};

TEST_F(PayAutoShareTest, OffPostsNothingEvenWithASinaLogin) {
    logInToSina();
    submitCashOnDelivery();
    TestSupport::processEvents();
    // With the share switched off, a Sina login still causes no partner request.
    EXPECT_TRUE(m_partners.transport->requests.isEmpty());
}

TEST_F(PayAutoShareTest, OnWithoutAccountsPostsNothing) {
    YKUserInfoUtility::shareData()->m_userDataInfo()->setMautoshare(true);
    submitCashOnDelivery();
    TestSupport::processEvents();
    EXPECT_TRUE(m_partners.transport->requests.isEmpty());
}

TEST_F(PayAutoShareTest, WithASinaLoginTheFirstItemIsPostedWithItsPicture) {
    YKUserInfoUtility::shareData()->m_userDataInfo()->setMautoshare(true);
    logInToSina();
    submitCashOnDelivery();
    // Two requests are expected: the picture fetch, then the status upload.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_partners.transport->requests.size() == 2; }));
    const PartnerHttpRequest picture = m_partners.transport->requests.at(0);
    EXPECT_EQ(picture.url.toString(), m_server.origin() + "/img/deal_hd1001_300x300.png");
    const PartnerHttpRequest post = m_partners.transport->requests.at(1);
    EXPECT_TRUE(post.url.path().endsWith("statuses/upload.json")) << post.url.toString().toStdString();
    QString status;
    // The form's "status" field; a later field of the same name wins.
    for (const auto &[name, value] : post.form)
        if (name == "status") status = value;
    EXPECT_EQ(status, QStringLiteral("刚在 @蓝琪优选 看到一款非常超值的化妆品，你们也来看看吧。水漾玻尿酸补水面膜 ") +
                          m_server.origin() + "/m/product/2001.html");
    ASSERT_EQ(post.uploads.size(), 1);
    EXPECT_EQ(post.uploads.first().name, "pic");
    EXPECT_FALSE(post.uploads.first().data.isEmpty());
    // The road had opened before the post went.
    EXPECT_EQ(m_topWhenPosted, "LanQiSubmitSuccedViewController_2");
}

TEST_F(PayAutoShareTest, ABoundTencentAccountGetsTheSamePostInTheBackground) {
    YKUserInfoUtility::shareData()->m_userDataInfo()->setMautoshare(true);
    UserDefaults::standard().setValue("QQ_istokenkey", "qq-token");
    UserDefaults::standard().setValue("QQ_isAppTokenSecret", "qq-secret");
    submitCashOnDelivery();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_partners.transport->requests.size() == 2; }));
    const PartnerHttpRequest post = m_partners.transport->requests.at(1);
    // A bound Tencent account gets the same text through its picture post.
    EXPECT_EQ(post.url.toString(), PartnerKeys::tencentApiBase() + "/api/t/add_pic");
    QString content;
    for (const auto &[name, value] : post.form)
        if (name == "content") content = value;
    EXPECT_TRUE(content.startsWith(QStringLiteral("刚在 @蓝琪优选 看到一款非常超值的化妆品，你们也来看看吧。水漾玻尿酸补水面膜 ")));
    ASSERT_EQ(post.uploads.size(), 1);
    EXPECT_EQ(post.uploads.first().name, "pic");
    EXPECT_FALSE(post.uploads.first().data.isEmpty());
}

}  // namespace
