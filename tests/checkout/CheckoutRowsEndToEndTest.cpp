/*
 * Drives whole checkout journeys through the real screens against the sandbox shop. The journeys
 * are: paying an order again with too little balance, paying again by balance through the phone
 * check, choosing a coupon in the pay centre, and adding an exchange offer from the cart.
 * CheckoutRoadsTest registers the pay-centre and row screens before the shell fixture starts, then
 * logs in and clears the shared verify-mobile flag. On teardown it clears the flag again and
 * unregisters the four screen classes. openRepay fetches pay_show data through the action the
 * order list uses, then pushes the pay-again screen on tab 4 with that data.
 */
#include <gtest/gtest.h>

#include "CartShellTest.h"
#include "CheckoutRowsTestSupport.h"
#include "api/requests/payment/PaymentRequests.h"
#include "checkout/CheckoutRowScreens.h"
#include "checkout/LanQiPayCenterGlobal.h"
#include "checkout/LanQiPayCenterViewController.h"
#include "checkout/LanQiUseCouponViewController.h"
#include "checkout/LanqiOrderRepayViewController.h"
#include "checkout/PayCenterScreens.h"
#include "checkout/ShopCarCells.h"
#include "checkout/ShopCartGiftItemsViewController.h"
#include "partners/PartnerFakes.h"
#include "platform/NotificationCenter.h"
#include "ui/Button.h"

// The shopper's roads through these screens against the sandbox's shop.
namespace {

// Asks cart/pay_show.json as the order list does and keeps the answer.
class PayShow : public QObject,
                public LanqiOrderPayShowActionDelegate,
                public LanqiBaseActionDelegate {
public:
    // Only a success sets answer, so after any other outcome it stays empty and openRepay's wait
    // for it fails.
    void onPayShowActionSuccessWithData(const LQ_PaymentData &data) override { answer = data; }
    std::optional<LQ_PaymentData> answer;
};

// The row is scrolled to the middle without animation and events are processed before the tap.
// rectForRowAtIndexPath is in content coordinates, so subtracting contentOffset moves its centre
// into the visible coordinates Finger taps in.
void tapTableRow(TableView *table, const IndexPath &path) {
    table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    Finger(table).tap(
        (table->rectForRowAtIndexPath(path).center() - table->contentOffset()).toPoint());
    TestSupport::processEvents();
}
// The row is scrolled into view and events are processed before the cell is asked for, so the row
// is on screen when cellForRowAtIndexPath runs.
TableViewCell *tableCell(TableView *table, const IndexPath &path) {
    table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    return table->cellForRowAtIndexPath(path);
}

class CheckoutRoadsTest : public CartShellTest {
protected:
    // Both screen sets are registered before the base fixture's SetUp runs. After logIn the
    // verify-mobile flag is set to 0, so the phone-check flow starts from the same state in every
    // test.
    void SetUp() override {
        PayCenterScreens::registerScreens();
        CheckoutRowScreens::registerScreens();
        CartShellTest::SetUp();
        logIn();
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
    }
    void TearDown() override {
        // The base fixture is torn down first. Then the flag is cleared and the four screens these
        // tests create by class name are unregistered, so their registrations do not outlive this
        // fixture.
        CartShellTest::TearDown();
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
        for (const char *name :
             {"LanQiPayCenterViewController", "LanQiUseCouponViewController",
              "LanqiOrderRepayViewController", "ShopCartGiftItemsViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    }
    // The pay-again screen opened as the order list opens it, over the user tab.
    LanqiOrderRepayViewController *openRepay(const QString &orderID) {
        PayShow show;
        LanqiOrderPayShowAction action(&show);
        action.setBaseActionDelegate(&show);
        action.startOrderPayShowActionWithOrderID(orderID);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a pointer. Returning nullptr lets the caller's ASSERT_TRUE stop the test
        // instead.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return show.answer.has_value(); }));
        if (!show.answer) return nullptr;
        EXPECT_EQ(show.answer->order_id(), orderID);
        // Tab 4 is selected before the push, so the pushed screen is the one on display.
        tabs()->setSelectedIndex(4);
        // The screen is created by class name, with the answer's dictionary passed under
        // paymentData.
        ViewController *screen = ScreenRegistry::make(
            "LanqiOrderRepayViewController", {{"paymentData", show.answer->m_Dictionary()}});
        tab(4)->pushViewController(screen, false);
        TestSupport::processEvents();
        // dynamic_cast yields nullptr if the registry made some other class, which the caller's
        // ASSERT_TRUE catches.
        return dynamic_cast<LanqiOrderRepayViewController *>(screen);
    }
    QString topOf(int index) const {
        return ScreenRegistry::classNameOf(tab(index)->topViewController());
    }
};

TEST_F(CheckoutRoadsTest, PayAgainWithTooLittleBalanceHandsTheSignedOrderToAlipay) {
    FakePartners partners;
    LanqiOrderRepayViewController *screen = openRepay("T202612110007");
    ASSERT_TRUE(screen);
    // Three sections means a balance row is present. isHaveEnoughBalance being false means the
    // total exceeds it, so an Alipay road is still needed.
    EXPECT_EQ(screen->m_tableView()->numberOfSections(), 3);
    EXPECT_FALSE(screen->isHaveEnoughBalance());
    tap(screen->submitButton());
    // The FakePartners opener records every URL handed to an outside client. The first one
    // recorded shows that the pay and sign requests have both finished.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !partners.opener->opened.isEmpty(); }));
    const SandboxRequest pay = requestsTo("cart/pay.json").first();
    // The gateway AlipayMobile with use_balance 1 means the balance pays a part and Alipay pays
    // the rest.
    EXPECT_EQ(pay.field("gateway"), "AlipayMobile");
    EXPECT_EQ(pay.field("use_balance"), "1");
    EXPECT_EQ(requestsTo("cart/alipay_ms_sign.json").first().field("order_id"), "T202612110007");
    // The handed URL is percent-encoded, so it is decoded before searching it for the order id.
    EXPECT_TRUE(QUrl::fromPercentEncoding(partners.opener->opened.first().toEncoded())
                    .contains("T202612110007"));
    // The Alipay client reports the payment: the order list opens on the user tab.
    NotificationCenter::defaultCenter().post("paydone");
    // The order list reaches tab 4 asynchronously after the notification, so the test waits for it
    // instead of checking at once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return topOf(4) == "LanQi_MyOrdersViewController"; }));
}

// The balance would pay it all, but the shop first wants the phone proved.
TEST_F(CheckoutRoadsTest, PayAgainByBalanceGoesThroughThePhoneCheck) {
    // The binding query needs the shop's own login; its answer is given here.
    m_server.script("subscription/bind_info.json",
                    ScriptedReply{200,
                                  CheckoutRowsFixtures::envelope(QJsonObject{
                                      {"uid", "10086"}, {"phone_number", "13800138000"}}),
                                  0,
                                  {},
                                  false,
                                  -1});
    LanqiOrderRepayViewController *screen = openRepay("T202612110009");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isHaveEnoughBalance());
    // The road section has no rows because the balance covers the whole total.
    EXPECT_EQ(screen->m_tableView()->numberOfRowsInSection(2), 0);
    tap(screen->submitButton());
    // Waiting for the binding query ensures the pay step has already run, so the pay request can
    // be checked next.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !requestsTo("subscription/bind_info.json").isEmpty(); }));
    EXPECT_EQ(requestsTo("cart/pay.json").first().field("gateway"), "Balance");
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // The bound-phone reply and the no-phone reply lead to different screens. Both are the
        // phone check, so either is accepted.
        return topOf(4) == "LQMoneyVerificationViewController" ||
               topOf(4) == "LQBindPhoneViewController";
    }));
    // Back without success: nothing is paid again.
    tab(4)->popViewController(false);
    TestSupport::processEvents(50);
    // Popping without the verify-mobile flag set to 1 must not start the automatic second pay.
    // After events have run, the pay count is still one.
    EXPECT_EQ(requestsTo("cart/pay.json").size(), 1);
}

TEST_F(CheckoutRoadsTest, ACouponChosenFromThePayCentreIsAppliedAndShown) {
    openCart();
    tap(rightBarButton());
    auto payCenter = [this] {
        return dynamic_cast<LanQiPayCenterViewController *>(tab(3)->topViewController());
    };
    // The pay-centre table must be shown and its loading-view count must be back at zero. Together
    // these mean its confirmation data has loaded.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return payCenter() && payCenter()->isTableShown() &&
               payCenter()->g_loadingViewRetainCount() == 0;
    }));
    const QList<LQ_CartDetailData> orders = payCenter()->cartConfirmData()->carts();
    ASSERT_EQ(orders.at(0).cart_key(), "deal_1");
    // The first order is deal_1 with a card effect of 0. The final check compares against this
    // starting state.
    ASSERT_EQ(orders.at(0).promo_card_effect_params(), "0");
    // The coupon row is second to last in the order's section, so it is derived from the row
    // count: with 7 rows it would be row 5.
    const int couponRow = LanQiPayCenterViewController::getOrderRowsNumber(orders.at(0)) - 2;
    tapTableRow(payCenter()->m_tableView(), {1, couponRow});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return topOf(3) == "LanQiUseCouponViewController"; }));
    auto *coupons = dynamic_cast<LanQiUseCouponViewController *>(tab(3)->topViewController());
    // The coupon screen loads its cards itself. Cards present and no request running means the
    // list is ready.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return coupons->couponMagicCards().has_value() && !coupons->isRequesting(); }));
    EXPECT_EQ(coupons->useCouponCartKey(), "deal_1");
    const QList<LQ_CouponItemData> cards = *coupons->couponCards();
    // row stays -1 when the card number is missing, and with duplicates the last match wins.
    // ASSERT_GE stops the test if the card is absent.
    int row = -1;
    for (int i = 0; i < cards.size(); ++i)
        if (cards.at(i).cardno() == "LQ20261202") row = i;
    ASSERT_GE(row, 0);
    auto *cell = qobject_cast<LanQiCouponListCell *>(tableCell(coupons->m_tableView(), {1, row}));
    ASSERT_TRUE(cell);
    tap(cell->useCouponBtn());
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(AlertView::topAlert()->message(), QStringLiteral("现金券添加成功"));
    // The confirmation count is read before the alert is dismissed, so a request sent on dismissal
    // shows up as a larger count.
    const int confirmations = int(requestsTo("cart/confirmation.json").size());
    AlertView::topAlert()->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return int(requestsTo("cart/confirmation.json").size()) > confirmations; }));
    // The reloaded cart's first order no longer has a card effect of 0, so the chosen coupon has
    // been applied.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return payCenter() && payCenter()->g_loadingViewRetainCount() == 0 &&
               payCenter()->cartConfirmData()->carts().at(0).promo_card_effect_params() != "0";
    }));
}

}  // namespace

namespace {

// The cart's exchange entry opens the list over everything; an offer goes into the cart as one
// piece, the badge takes the cart's new count and the list closes.
TEST_F(CheckoutRoadsTest, AnExchangeOfferFromTheCartIsAdded) {
    openCart();
    TableView *table = cart()->m_tableView();
    // The table is scrolled to its last row of section 0 before searching, so the gift entry
    // button is laid out.
    table->scrollToRowAtIndexPath(IndexPath{0, table->numberOfRowsInSection(0) - 1},
                                  TableView::ScrollPosition::Top, false);
    TestSupport::processEvents();
    Button *entry = nullptr;
    // Several buttons with this object name may exist in the table. Only a visible one is tapped,
    // and of several visible ones, the last found.
    for (Button *button : table->findChildren<Button *>(QStringLiteral("giftEntryButton")))
        if (button->isVisible()) entry = button;
    ASSERT_TRUE(entry);
    tap(entry);
    // The exchange list is presented modally, in its own navigation controller, over the root view
    // controller.
    auto *nav =
        qobject_cast<NavigationController *>(m_window->rootViewController()->modalViewController());
    ASSERT_TRUE(nav);
    auto *list = dynamic_cast<ShopCartGiftItemsViewController *>(nav->topViewController());
    ASSERT_TRUE(list);
    // The list has one section for each group in the cart's gift_items array.
    ASSERT_EQ(list->m_tableView()->numberOfSections(), cartData().value("gift_items").toArray().size());
    auto *offer = qobject_cast<LQShopCartGiftItemCell *>(tableCell(list->m_tableView(), {1, 0}));
    ASSERT_TRUE(offer);
    tap(offer->buyButton());
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !m_window->rootViewController()->modalViewController(); }));
    // The items field is the offer's SKU, its hash and a quantity of 1, separated by commas.
    const SandboxRequest add = requestsTo("cart/add.json").last();
    EXPECT_EQ(add.field("items"), "SKU8003,hg8003,1");
    EXPECT_GT(badge(), 0);
}

}  // namespace
