#include <gtest/gtest.h>

#include "CartShellTest.h"
#include "checkout/LanQiPayCenterViewController.h"
#include "checkout/LanQiSubmitSuccedViewController.h"
#include "checkout/PayCenterCells.h"
#include "checkout/PayCenterScreens.h"
#include "checkout/PayEndScreens.h"
#include "ui/Label.h"

namespace {

// The road a shopper takes: the cart's "去结算", then the pay centre against the sandbox's shop.
class PayCenterFromCartTest : public CartShellTest {
protected:
    void SetUp() override {
        PayCenterScreens::registerScreens();
        PayEndScreens::registerScreens();
        CartShellTest::SetUp();
    }
    void TearDown() override {
        CartShellTest::TearDown();
        // Later tests of the program expect the stand-ins of the screens after the pay centre.
        for (const char *name : {"LanQiPayCenterViewController", "LanQiPayStatusViewController", "LanQiWapPayViewController",
                                 "LanQiSubmitSuccedViewController_2", "LanQiSubmitSuccedViewController"})
            ScreenRegistry::unregisterScreen(name);
    }
    LanQiPayCenterViewController *payCenter() const {
        return dynamic_cast<LanQiPayCenterViewController *>(tab(3)->topViewController());
    }
    bool payCenterIdle() const {
        return TestSupport::waitUntil([this] {
            return payCenter() && payCenter()->isTableShown() && payCenter()->g_loadingViewRetainCount() == 0;
        });
    }
};

TEST_F(PayCenterFromCartTest, TheCartOpensThePayCentreAndACouponCanBeCancelled) {
    logIn();
    openCart();
    tap(rightBarButton());
    ASSERT_TRUE(payCenterIdle());
    LanQiPayCenterViewController *screen = payCenter();
    // The cart's confirmation came with the screen; the screen asked again on appearing.
    ASSERT_TRUE(screen->cartConfirmData());
    EXPECT_EQ(requestsTo("cart/confirmation.json").size(), 2);
    const QList<LQ_CartDetailData> orders = screen->cartConfirmData()->carts();
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(screen->m_tableView()->numberOfSections(), 5);
    EXPECT_EQ(screen->addressstr(), QStringLiteral("上海-上海市-浦东新区 世纪大道100号8楼"));

    // The mall order carries the shop's coupon; its cancel button takes it off.
    ASSERT_EQ(orders.at(1).cart_key(), "mall_2");
    const int couponRow = LanQiPayCenterViewController::getOrderRowsNumber(orders.at(1)) - 2;
    screen->m_tableView()->scrollToRowAtIndexPath({2, couponRow}, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    auto *coupon = qobject_cast<LanQiPayCenterCouponCell *>(screen->m_tableView()->cellForRowAtIndexPath({2, couponRow}));
    ASSERT_TRUE(coupon);
    EXPECT_EQ(qobject_cast<Label *>(View::viewWithTag(coupon, LanQiPayCenterCouponCell::kValueTag))->text(),
              QStringLiteral("20元现金券"));
    const int style = screen->paystyle();
    tap(coupon->useOrCancelButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/confirmation.json").size() == 3; }));
    ASSERT_TRUE(payCenterIdle());
    EXPECT_EQ(requestsTo("cart/cancel_promo_card.json").first().field("cardno"), "LQ20261201");
    EXPECT_EQ(screen->cartConfirmData()->carts().at(1).promo_card_effect_params(), "0");
    EXPECT_EQ(screen->paystyle(), style);
    TestSupport::saveScreenshot(m_window.get(), "paycenter_from_cart");
}

// The lines of the last answer went into the order: the cart does not draw them again when the
// next load fails (it would otherwise redraw that answer, lines and badge).
TEST_F(PayCenterFromCartTest, AfterAnOrderAFailedReloadBringsNoOldLinesBack) {
    logIn();
    openCart();
    ASSERT_FALSE(cart()->cartProducts().isEmpty());
    ASSERT_GT(badge(), 0);
    tap(rightBarButton());
    ASSERT_TRUE(payCenterIdle());
    LanQiPayCenterViewController *screen = payCenter();
    const int orders = int(screen->numberOrders());
    screen->m_tableView()->scrollToRowAtIndexPath({orders + 1, 1}, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    TableViewCell *cod = screen->m_tableView()->cellForRowAtIndexPath({orders + 1, 1});
    ASSERT_TRUE(cod);
    tap(cod);
    screen->m_tableView()->scrollToRowAtIndexPath({orders + 2, 0}, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    auto *submit = qobject_cast<LanQiPaySubmitCell *>(screen->m_tableView()->cellForRowAtIndexPath({orders + 2, 0}));
    ASSERT_TRUE(submit);
    tap(submit->submitButton());
    LanQiSubmitSuccedViewController_2 *done = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        done = dynamic_cast<LanQiSubmitSuccedViewController_2 *>(tab(3)->topViewController());
        return done != nullptr;
    }));
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(badge(), 0);
    tap(done->continueButton());
    ASSERT_EQ(tab(3)->topViewController(), cart());
    TestSupport::processEvents();
    ASSERT_TRUE(waitIdle());

    // "Continue" shows the cart for a moment and leaves it for the first tab: that reload is
    // dropped by the client but may reach the shop at any later time. Every show fails, so
    // whichever request the shop sees first, the next visit's load is a failed one.
    m_server.script("cart/show.json", ScriptedReply{500, "{}", 0, {}, false, -1});
    revisitCart();
    ASSERT_TRUE(TestSupport::waitUntil([] { return topAlert() != nullptr; }));
    answerAlert("确定");
    m_server.clearScripts();
    EXPECT_TRUE(cart()->cartProducts().isEmpty());
    EXPECT_FALSE(cart()->m_tableView()->isVisible());
    EXPECT_TRUE(cart()->m_EmptyView()->isVisible());
    EXPECT_EQ(badge(), 0);
}

}  // namespace
