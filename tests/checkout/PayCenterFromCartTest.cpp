#include <gtest/gtest.h>

#include <QPropertyAnimation>

#include "CartShellTest.h"
#include "checkout/LanQiWapPayViewController.h"
#include "platform/Animations.h"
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

// The web road from the pay centre, whose screen shows the tab bar: the payment screen slides
// in and hides it, and its toolbar ends on the window's bottom edge, nothing of the tab bar's
// place left below.
TEST_F(PayCenterFromCartTest, TheWebPaymentFromThePayCentreReachesTheWindowsBottomEdge) {
    logIn();
    openCart();
    tap(rightBarButton());
    ASSERT_TRUE(payCenterIdle());
    LanQiPayCenterViewController *screen = payCenter();
    TableView *table = screen->m_tableView();
    const IndexPath web{int(screen->numberOrders()) + 1, 3};
    table->scrollToRowAtIndexPath(web, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    Finger(table).tap((table->rectForRowAtIndexPath(web).center() - table->contentOffset()).toPoint());
    const IndexPath submitPath{int(screen->numberOrders()) + 2, 0};
    table->scrollToRowAtIndexPath(submitPath, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    auto *submit = qobject_cast<LanQiPaySubmitCell *>(table->cellForRowAtIndexPath(submitPath));
    ASSERT_TRUE(submit);
    Animations::setEnabled(true);
    tap(submit->submitButton());
    const auto still = [](QWidget *view) {
        for (auto *animation : view->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
            if (animation->state() == QAbstractAnimation::Running) return false;
        return true;
    };
    LanQiWapPayViewController *pay = nullptr;
    const bool settled = TestSupport::waitUntil([&] {
        pay = dynamic_cast<LanQiWapPayViewController *>(tab(3)->topViewController());
        return pay && pay->isOnScreen() && still(pay) && still(tabs()->tabBar());
    });
    Animations::setEnabled(false);
    ASSERT_TRUE(settled);
    // The "订单提交成功" alert answered first: it dims the whole window while it stands.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    TestSupport::processEvents();
    const int height = m_window->height();
    EXPECT_EQ(pay->mapTo(m_window.get(), QPoint(0, pay->height())).y(), height);
    EXPECT_EQ(QRect(pay->toolbar()->mapTo(m_window.get(), QPoint(0, 0)), pay->toolbar()->size()),
              QRect(0, height - 44, 320, 44));
    QList<int> foreign;
    for (int y = height - tabs()->tabBarHeight() - 4; y < height; ++y) {
        QWidget *shown = m_window->childAt(160, y);
        if (!shown || (shown != pay && !pay->isAncestorOf(shown))) {
            foreign << y;
            if (foreign.size() == 1) ADD_FAILURE() << y << ": " << (shown ? shown->metaObject()->className() : "nothing");
        }
    }
    EXPECT_EQ(foreign, QList<int>());
}

}  // namespace
