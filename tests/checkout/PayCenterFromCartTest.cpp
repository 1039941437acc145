#include <gtest/gtest.h>

#include "CartShellTest.h"
#include "checkout/LanQiPayCenterViewController.h"
#include "checkout/PayCenterScreens.h"
#include "ui/Label.h"

namespace {

// The road a shopper takes: the cart's "去结算", then the pay centre against the sandbox's shop.
class PayCenterFromCartTest : public CartShellTest {
protected:
    void SetUp() override {
        PayCenterScreens::registerScreens();
        CartShellTest::SetUp();
    }
    void TearDown() override {
        CartShellTest::TearDown();
        ScreenRegistry::unregisterScreen("LanQiPayCenterViewController");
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

}  // namespace
