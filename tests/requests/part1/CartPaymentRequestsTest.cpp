// The cart, coupon and payment requests' own rules: add-to-cart's alert and callback, the
// cart show's extra error, fields that are left out, the refused starts, and the pay
// request's three callbacks with its phone-check road.
#include "ShopRequestTest.h"

#include "platform/Analytics.h"
#include "platform/NotificationCenter.h"
#include "ui/AlertView.h"

namespace ShopTest {
namespace {

const std::optional<QString> none = std::nullopt;

class CartPaymentRequestsTest : public ShopRequestTest {
protected:
    // Closes every visible alert before the base teardown, so an alert left by one test cannot
    // appear in the next test's alertMessages.
    void TearDown() override {
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        ShopRequestTest::TearDown();
    }
    // Returns the message of each alert that is showing, in the order visibleAlerts lists them.
    static QStringList alertMessages() {
        QStringList messages;
        for (AlertView *alert : AlertView::visibleAlerts()) messages << alert->message();
        return messages;
    }
};

// One add-to-cart rule. cartScreen picks CartScreen over a plain Screen, modelResult is the
// "result" inside the answer's data, alerts is how many alerts with the server's message are
// expected, and callback says whether the success callback is expected.
struct AddCase {
    const char *name;
    bool cartScreen;
    QString modelResult;
    int alerts;
    bool callback;
};

class CartAddAlertTest : public CartPaymentRequestsTest, public ::testing::WithParamInterface<AddCase> {};

// From the table: "success" on a product screen calls back with no alert, and on a cart screen it
// also shows the alert. "failed" shows the alert on either screen but never calls back. Any other
// result, such as "later", calls back nowhere and alerts only on the cart screen.
TEST_P(CartAddAlertTest, ShowsTheMessageAndCallsBackByItsRules) {
    const AddCase &c = GetParam();
    // The outer envelope result is "1" on every row, so only the inner data result and the screen
    // type change what happens.
    script("cart/add.json", envelope("1", "加入成功啦", QJsonObject{{"result", c.modelResult}}));
    std::unique_ptr<Screen> screen = c.cartScreen ? std::make_unique<CartScreen>() : std::make_unique<Screen>();
    LanqiCartAddAction action(screen.get());
    ASSERT_TRUE(run(action, [](auto &a) { a.startCartAddActionWithItems(QString("SKU2001,hd1001,1"), QString("detail")); }));
    EXPECT_EQ(lastRequest().fields, (Fields{{"items", "SKU2001,hd1001,1"}, {"from", "detail"}}));
    // QStringList(n, text) holds n copies of the message, so an expected count of 0 compares
    // against an empty list.
    EXPECT_EQ(alertMessages(), QStringList(c.alerts, QStringLiteral("加入成功啦")));
    EXPECT_EQ(screen->count("onCartAddActionSuccessWithData"), c.callback ? 1 : 0);
}

// Each generated test takes its case's name as its suffix.
INSTANTIATE_TEST_SUITE_P(Rules, CartAddAlertTest,
                         ::testing::Values(AddCase{"productScreenSuccess", false, "success", 0, true},
                                           AddCase{"cartScreenSuccess", true, "success", 1, true},
                                           AddCase{"productScreenFailed", false, "failed", 1, false},
                                           AddCase{"cartScreenFailed", true, "failed", 1, false},
                                           AddCase{"otherResult", false, "later", 0, false},
                                           AddCase{"cartScreenOtherResult", true, "later", 1, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// With no items, the request goes out with no fields and the screen sees only stopLoading and then
// onRequestError. The buy-button timer end is still recorded.
TEST_F(CartPaymentRequestsTest, AddToCartEndsTheBuyTimerAndSendsNothingWithoutItems) {
    Screen screen;
    LanqiCartAddAction action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) { a.startCartAddActionWithItems(std::nullopt, QString("detail")); }));
    EXPECT_TRUE(lastRequest().fields.isEmpty());
    EXPECT_TRUE(Analytics::current().recorded().contains("end buyButtonClickTime"));
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "onRequestError"}));
}

// The sandbox treats this item as sold out. The answer appears only as an alert with the server's
// message, the screen gets nothing but stopLoading, and the guest cart keeps its 4 lines.
TEST_F(CartPaymentRequestsTest, SoldOutDealIsRefusedWithTheServersMessage) {
    Screen screen;
    LanqiCartAddAction action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) { a.startCartAddActionWithItems(QString("SKU2009-50,hd1009,1"), none); }));
    EXPECT_EQ(alertMessages(), QStringList{"该商品已售罄"});
    EXPECT_EQ(screen.calls, QStringList{"stopLoading"});
    EXPECT_EQ(guest().cart.size(), 4);
}

TEST_F(CartPaymentRequestsTest, PurchaseLimitHoldsAcrossAdds) {
    Screen screen;
    LanqiCartAddAction action(&screen);
    // The seeded cart holds two of hd1001; the limit is five.
    ASSERT_TRUE(run(action, [](auto &a) { a.startCartAddActionWithItems(QString("SKU2001,hd1001,3"), none); }));
    // Adding 3 to the seeded 2 brings this deal to the limit of 5.
    EXPECT_EQ(at(screen.lastModel(), "cart_total_quantity"), "9");  // 8 pieces and the shop's free gift
    // One more piece would make 6, which is over the limit, so this add is refused with the limit
    // alert.
    ASSERT_TRUE(run(action, [](auto &a) { a.startCartAddActionWithItems(QString("SKU2001,hd1001,1"), none); }));
    EXPECT_EQ(alertMessages(), QStringList{"每人限购5件"});
}

// A cart show refused with result "-2" reports two errors. The first carries code -2 and the
// server's message, and the second is a default-constructed Error.
TEST_F(CartPaymentRequestsTest, CartShowRefusalAddsAnEmptyError) {
    script("cart/show.json", envelope("-2", "请先登录"));
    Screen screen;
    LanqiCartShowAction action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) { a.startCartShowAction(); }));
    ASSERT_EQ(screen.errors.size(), 2);
    EXPECT_EQ(screen.errors[0], (Error{"网络错误", -2, "请先登录"}));
    EXPECT_EQ(screen.errors[1], Error{});
}

TEST_F(CartPaymentRequestsTest, CartFieldsFollowTheirRules) {
    Screen screen;
    LanqiCartUpdateAction update(&screen);
    ASSERT_TRUE(run(update, [](auto &a) { a.startCartUpdateActionWithItemKey(QString("k_3002"), QJsonValue()); }));
    // A null JSON quantity is still sent, as an empty string, next to the item key.
    EXPECT_EQ(lastRequest().fields, (Fields{{"item_key", "k_3002"}, {"quantity", ""}}));
    ASSERT_TRUE(run(update, [](auto &a) { a.startCartUpdateActionWithItemKey(QString("k_3002"), QJsonValue(0)); }));
    // A quantity of 0 removes the line; the goods left (237) still earn the free gift.
    EXPECT_EQ(at(screen.lastModel(), "cart/#"), "4");

    LanQiUpdateDeliveryAction delivery(&screen);
    // The fields stop at the first missing argument, so with no cart key even the express choice
    // is left out.
    ASSERT_TRUE(run(delivery, [](auto &a) { a.startUpdateDeliveryActionWithCartKey(none, QString("EMS")); }));
    EXPECT_TRUE(lastRequest().fields.isEmpty());
    ASSERT_TRUE(run(delivery, [](auto &a) { a.startUpdateDeliveryActionWithCartKey(QString("deal_1"), none); }));
    EXPECT_EQ(lastRequest().fields, (Fields{{"cart_key", "deal_1"}}));

    LanqiCartConfirmationAction confirmation(&screen);
    ASSERT_TRUE(run(confirmation, [](auto &a) { a.startCartConfirmationActionWithOrderID(QString("9000201")); }));
    EXPECT_EQ(lastRequest().fields, (Fields{{"order_id", "9000201"}}));

    LanqiCouponListAction coupons(&screen);
    // The missing second argument ends the fields, so the page size "20" after it is not sent
    // either.
    ASSERT_TRUE(run(coupons, [](auto &a) { a.startCouponListActionWithStatus(QString("activated"), none, QString("20")); }));
    EXPECT_EQ(lastRequest().fields, (Fields{{"status", "activated"}}));

    LanqiUseCouponAction use(&screen);
    // Without a card number nothing is sent. A card without a cart key sends the card number
    // alone.
    ASSERT_TRUE(run(use, [](auto &a) { a.startUseCouponActionWithCardNO(none, QString("deal_1")); }));
    EXPECT_TRUE(lastRequest().fields.isEmpty());
    ASSERT_TRUE(run(use, [](auto &a) { a.startUseCouponActionWithCardNO(QString("LQ20261201"), none); }));
    EXPECT_EQ(lastRequest().fields, (Fields{{"cardno", "LQ20261201"}}));
}

// Two refusals in scripted order: a "1" answer whose data is an object rather than a list, and a
// "0" answer that does carry a list. Neither reaches any callback other than stopLoading.
TEST_F(CartPaymentRequestsTest, CodCitiesOnlyCallBackWithAList) {
    script("config/enable_cod.json", envelope("1", "", QJsonObject{{"city", "北京"}}));
    script("config/enable_cod.json", envelope("0", "忙", QJsonArray{"北京"}));
    Screen screen;
    LanqiCodCityAction action(&screen);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(run(action, [](auto &a) { a.startCodCity(); }));
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "stopLoading"}));
}

// Cancelling a coupon with either argument missing never starts a request: the id stays 0 and
// nothing is in flight.
TEST_F(CartPaymentRequestsTest, RefusedStartsSendNothing) {
    Screen screen;
    LanqiCancelCouponAction cancel(&screen);
    cancel.startCancelCouponActionWithCardNO(none, QString("deal_1"));
    cancel.startCancelCouponActionWithCardNO(QString("LQ20261201"), none);
    EXPECT_EQ(cancel.requestID(), 0);
    EXPECT_FALSE(cancel.isRequesting());

    LanqiPaymentStatusAction status(&screen);
    LanQiAlipaySignAction sign(&screen);
    LanQiWapPayAction wap(&screen);
    // An empty or missing order id stops each of these three starts. Together the five refused
    // starts leave exactly three stopLoading calls and no request at the server.
    status.startPaymentStatusActionWithOrderID(QString(""));
    sign.startAlipaySignActionWithOrderID(none);
    wap.startWapPayActinWithOrderID(QString(""));
    EXPECT_FALSE(status.isRequesting() || sign.isRequesting() || wap.isRequesting());
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "stopLoading", "stopLoading"}));
    EXPECT_TRUE(server.requests().isEmpty());
}

// One pay answer: the raw body to serve, the callback that must come last, and the message that
// callback should carry.
struct PayCase {
    const char *name;
    QByteArray body;
    QString call;
    QString message;
};

class PayCallbackTest : public CartPaymentRequestsTest, public ::testing::WithParamInterface<PayCase> {};

// Whatever the answer, exactly one of the three pay callbacks fires and onRequestError never does.
TEST_P(PayCallbackTest, ExactlyOneOfThreeCallbacks) {
    script("cart/pay.json", GetParam().body);
    Screen screen;
    LanqiPayAction action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) { a.startPayActionWithOrderID(QString("T1"), QString("0"), QString("AlipayMobile")); }));
    const QStringList callbacks{"onPayActionSuccessWithData", "onPayActionFailWithNeedVerifyMobile",
                                "onPayActionFailWithMassage"};
    int count = 0;
    for (const QString &call : callbacks) count += screen.count(call);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(screen.lastCall(), GetParam().call);
    EXPECT_EQ(screen.count("onRequestError"), 0);
    // The message is checked only when the screen recorded one, so the success row's empty message
    // asserts nothing.
    if (!screen.messages.isEmpty()) {
        EXPECT_EQ(screen.messages.last(), GetParam().message);
    }
}

// The verify road needs result "0" together with the data, and the data's case does not matter
// ("VERIFY_MOBILE" counts). The same data under result "2", a missing result, or result "0" with
// an error code all end in onPayActionFailWithMassage with the server's message.
INSTANTIATE_TEST_SUITE_P(
    Answers, PayCallbackTest,
    ::testing::Values(
        PayCase{"success", R"({"result":"1","data":{"order_id":"T1"}})", "onPayActionSuccessWithData", ""},
        PayCase{"verifyInCapitals", R"({"result":"0","message":"请验证手机","data":"VERIFY_MOBILE"})",
                "onPayActionFailWithNeedVerifyMobile", "请验证手机"},
        PayCase{"refusedWithoutData", R"({"result":"0","message":"库存不足"})", "onPayActionFailWithMassage", "库存不足"},
        PayCase{"verifyWithOtherResult", R"({"result":"2","message":"m","data":"verify_mobile"})",
                "onPayActionFailWithMassage", "m"},
        PayCase{"emptyResult", R"({"message":"?"})", "onPayActionFailWithMassage", "?"},
        PayCase{"loginExpired", R"({"result":"0","error":"506","message":"请重新登录"})", "onPayActionFailWithMassage",
                "请重新登录"}),
    [](const auto &info) { return std::string(info.param.name); });

// The pay requests themselves announce that an accepted payment took from the balance, so a
// road whose screen posts nothing (or has gone when the answer comes) still has the user
// centre's head ask again; a payment without the balance, or a refusal, announces nothing.
TEST_F(CartPaymentRequestsTest, EveryAcceptedPaymentFromTheBalanceIsAnnouncedByItsRequest) {
    // paid is accepted with is_balance_payment "1", accepted is accepted with it "0", and refused
    // carries result "0".
    const QByteArray paid = envelope("1", {}, QJsonObject{{"order_id", "T1"}, {"is_balance_payment", "1"}});
    const QByteArray accepted = envelope("1", {}, QJsonObject{{"order_id", "T1"}, {"is_balance_payment", "0"}});
    const QByteArray refused = envelope("0", QStringLiteral("余额不足"));
    using Start = std::function<LanqiBaseAction *(QObject *delegate)>;
    // The last argument is the use-balance flag. This start asks for the balance, and the one
    // below does not.
    const Start payCentre = [](QObject *d) {
        auto *a = new LanqiPayAction(d);
        a->startPayActionWithAddressID(QString("6001"), none, QString("AlipayMobile"), none, none, QString("1"));
        return a;
    };
    const Start payCentreNoBalance = [](QObject *d) {
        auto *a = new LanqiPayAction(d);
        a->startPayActionWithAddressID(QString("6001"), none, QString("AlipayMobile"), none, none, QString("0"));
        return a;
    };
    // The second argument is the use-balance flag and the third is the gateway. A "Balance"
    // gateway with the flag at "0" is a separate row.
    const Start payAgain = [](QObject *d) {
        auto *a = new LanqiPayAction(d);
        a->startPayActionWithOrderID(QString("T1"), QString("1"), QString("AlipayMobile"));
        return a;
    };
    const Start payAgainByBalance = [](QObject *d) {
        auto *a = new LanqiPayAction(d);
        a->startPayActionWithOrderID(QString("T1"), QString("0"), QString("Balance"));
        return a;
    };
    const Start payAgainNoBalance = [](QObject *d) {
        auto *a = new LanqiPayAction(d);
        a->startPayActionWithOrderID(QString("T1"), QString("0"), QString("AlipayMobile"));
        return a;
    };
    const Start magicBox = [](QObject *d) {
        auto *a = new LanqiOrderPayAction(d);
        a->startMagicBoxPayActionWithOrderID(QString("T1"), QString("1"), QString("Balance"));
        return a;
    };
    const Start magicBoxNoBalance = [](QObject *d) {
        auto *a = new LanqiOrderPayAction(d);
        a->startMagicBoxPayActionWithOrderID(QString("T1"), QString("0"), QString("AlipayMobile"));
        return a;
    };
    const Start balancePayment = [](QObject *d) {
        auto *a = new LanqiBalancePayAction(d);
        a->startBalancePayActionWithOrderID(QString("T1"));
        return a;
    };
    // From the rows, a post happens only for an accepted answer, and only when the request asked
    // for the balance, paid through the "Balance" gateway, or got back is_balance_payment "1". A
    // refusal never posts, and an accepted balance payment always does.
    const struct {
        const char *name;
        QString path;
        Start start;
        QByteArray answer;
        int posts;
    } cases[] = {
        {"pay centre asking for the balance", "cart/pay.json", payCentre, accepted, 1},
        {"pay centre the shop paid from the balance", "cart/pay.json", payCentreNoBalance, paid, 1},
        {"pay centre without the balance", "cart/pay.json", payCentreNoBalance, accepted, 0},
        {"pay centre refused", "cart/pay.json", payCentre, refused, 0},
        {"pay again asking for the balance", "cart/pay.json", payAgain, accepted, 1},
        {"pay again through the balance gateway", "cart/pay.json", payAgainByBalance, accepted, 1},
        {"pay again the shop paid from the balance", "cart/pay.json", payAgainNoBalance, paid, 1},
        {"pay again without the balance", "cart/pay.json", payAgainNoBalance, accepted, 0},
        {"pay again refused", "cart/pay.json", payAgain, refused, 0},
        {"special price from the balance", "magic_box/pay.json", magicBox, accepted, 1},
        {"special price the shop paid from the balance", "magic_box/pay.json", magicBoxNoBalance, paid, 1},
        {"special price without the balance", "magic_box/pay.json", magicBoxNoBalance, accepted, 0},
        {"special price refused", "magic_box/pay.json", magicBox, refused, 0},
        {"balance payment", "cart/balance_payment.json", balancePayment, envelope("1", {}, QJsonObject{}), 1},
        {"balance payment refused", "cart/balance_payment.json", balancePayment, refused, 0},
    };
    for (const auto &c : cases) {
        // Each row runs twice. The second time the screen is destroyed after the start and before
        // the answer, and the post must still happen.
        for (const bool screenLeft : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (screenLeft ? ", the screen gone" : ""));
            script(c.path, c.answer);
            QObject observer;
            int posts = 0;
            // The observer counts balance-spent posts for one pass and is removed at the end, so
            // every pass starts counting from zero.
            NotificationCenter::defaultCenter().addObserver(&observer, kBalanceSpentNotification,
                                                            [&posts](const Notification &) { ++posts; });
            auto screen = std::make_unique<Screen>();
            // The test owns the action through unique_ptr, so it outlives the screen in the second
            // pass.
            std::unique_ptr<LanqiBaseAction> action(c.start(screen.get()));
            if (screenLeft) screen.reset();
            ASSERT_TRUE(finish(*action));
            // finish waits for the answer. The extra event pass delivers any queued notification
            // before the count is read.
            TestSupport::processEvents();
            EXPECT_EQ(posts, c.posts);
            // Also confirms each start reached the path its row names.
            EXPECT_EQ(lastRequest().path, c.path);
            NotificationCenter::defaultCenter().removeObserver(&observer);
        }
    }
}

// Both the missing coupon argument and the empty one are dropped. The address, gateway, express
// and balance flag are sent because they hold values.
TEST_F(CartPaymentRequestsTest, PayCentreFieldsLeaveOutTheirEmptyValues) {
    Screen screen;
    LanqiPayAction action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) {
        a.startPayActionWithAddressID(QString("6001"), none, QString("AlipayMobile"), QString(""),
                                      QString("deal_1=EMS&mall_2=EMS"), QString("1"));
    }));
    EXPECT_EQ(lastRequest().fields, (Fields{{"address_id", "6001"},
                                            {"gateway", "AlipayMobile"},
                                            {"express", "deal_1=EMS&mall_2=EMS"},
                                            {"use_balance", "1"}}));
    ASSERT_EQ(screen.lastCall(), "onPayActionSuccessWithData");
    // The express choices reached the orders: EMS on both carts costs two surcharges (their lines
    // are 包邮, so express itself is waived).
    EXPECT_EQ(at(screen.lastModel(), "total_price"), "395.90");

    ASSERT_TRUE(run(action, [](auto &a) { a.startPayActionWithOrderID(QString("T202612120001"), none, QString("Balance")); }));
    // When paying by order id with no balance flag, only order_id is sent, even though the gateway
    // is "Balance".
    EXPECT_EQ(lastRequest().fields, (Fields{{"order_id", "T202612120001"}}));
}

// The guest's balance is 100000 cents. A balance payment before the phone check gets the verify
// callback and submits nothing.
TEST_F(CartPaymentRequestsTest, BalancePaymentAsksForThePhoneFirst) {
    guest().balanceCents = 100000;
    Screen screen;
    LanqiPayAction action(&screen);
    const auto pay = [](auto &a) {
        a.startPayActionWithAddressID(QString("6001"), QString("weekend"), QString("Balance"), none, QString(""), QString("1"));
    };
    ASSERT_TRUE(run(action, pay));
    EXPECT_EQ(screen.lastCall(), "onPayActionFailWithNeedVerifyMobile");
    EXPECT_EQ(guest().cart.size(), 4);  // nothing was submitted

    guest().mobileVerified = true;  // the phone check passed
    ASSERT_TRUE(run(action, pay));
    ASSERT_EQ(screen.lastCall(), "onPayActionSuccessWithData");
    EXPECT_EQ(at(screen.lastModel(), "is_balance_payment"), "1");
    // The order total, 385.90, equals 38590 cents, and that is what leaves the balance. The cart
    // is emptied by the order.
    EXPECT_EQ(guest().balanceCents, 100000 - 38590);
    EXPECT_TRUE(guest().cart.isEmpty());

    LanqiPaymentStatusAction status(&screen);
    // The order id from the pay answer is passed to the payment status request, which reports the
    // same amount as paid from the balance.
    const QString trade = at(screen.lastModel(), "order_id");
    ASSERT_TRUE(run(status, [&](auto &a) { a.startPaymentStatusActionWithOrderID(trade); }));
    EXPECT_EQ(at(screen.lastModel(), "status"), "success");
    EXPECT_EQ(at(screen.lastModel(), "real_payment_balance_amount"), "385.90");
}

// With the phone already checked, a balance that cannot cover the order gets the message callback,
// and the balance is expected at 5250 cents afterwards.
TEST_F(CartPaymentRequestsTest, BalanceThatDoesNotCoverTheOrderIsRefused) {
    guest().mobileVerified = true;
    Screen screen;
    LanqiPayAction action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) {
        a.startPayActionWithAddressID(QString("6001"), QString(""), QString("Balance"), none, none, none);
    }));
    EXPECT_EQ(screen.lastCall(), "onPayActionFailWithMassage");
    EXPECT_EQ(screen.messages.last(), "账户余额不足");
    EXPECT_EQ(guest().balanceCents, 5250);
}

TEST_F(CartPaymentRequestsTest, CouponsChangeTheConfirmationTotals) {
    Screen screen;
    LanqiCancelCouponAction cancel(&screen);
    // Freeing the card from mall_2 first lets it be used on deal_1.
    ASSERT_TRUE(run(cancel, [](auto &a) { a.startCancelCouponActionWithCardNO(QString("LQ20261201"), QString("mall_2")); }));
    LanqiUseCouponAction use(&screen);
    ASSERT_TRUE(run(use, [](auto &a) { a.startUseCouponActionWithCardNO(QString("LQ20261201"), QString("deal_1")); }));
    LanqiCartConfirmationAction confirmation(&screen);
    ASSERT_TRUE(run(confirmation, [](auto &a) { a.startCartConfirmationActionWithOrderID(none); }));
    // After that, the confirmation shows the card only on the first cart, and the summary total
    // reflects it.
    EXPECT_EQ(at(screen.lastModel(), "cart/0/promo_cardno"), "LQ20261201");
    EXPECT_EQ(at(screen.lastModel(), "cart/1/promo_cardno"), "");
    EXPECT_EQ(at(screen.lastModel(), "cart_summary/total_amount"), "385.90");

    // The same card cannot serve a second cart, nor be cancelled where it is not used.
    ASSERT_TRUE(run(use, [](auto &a) { a.startUseCouponActionWithCardNO(QString("LQ20261201"), QString("mall_2")); }));
    ASSERT_TRUE(run(cancel, [](auto &a) { a.startCancelCouponActionWithCardNO(QString("LQ20261201"), QString("mall_2")); }));
    // Both the second use and the cancel on mall_2 report a request error, and the last error
    // carries the server's message.
    EXPECT_EQ(screen.count("onRequestError"), 2);
    EXPECT_EQ(screen.errors.last().description, "该购物车没有使用这张现金券");
}

}  // namespace
}  // namespace ShopTest
