// The user centre's head after a payment from the balance: the shopper pays the cart with the
// balance in the pay centre and comes back to the tab, which shows what is left.
#include <gtest/gtest.h>

#include "UserCentreTestSupport.h"
#include "checkout/CheckoutScreens.h"
#include "checkout/LanQiPayCenterViewController.h"
#include "checkout/LanQiPayStatusViewController.h"
#include "checkout/PayCenterCells.h"
#include "views/Buttons.h"
#include "checkout/LanQiShopCarViewController.h"
#include "sandbox/shop/AddressBook.h"
#include "support/GuestInstallation.h"

namespace {

class UserCentreBalanceTest : public UserCentreTest {
protected:
    void beforeLaunch() override {
        CheckoutScreens::registerScreens();
        // The guest's cart, which the login takes along (the client is its installation).
        ShopSeed::beTheInstallation();
        ShopSeed::sampleCart(*m_shop);
    }
    void TearDown() override {
        UserCentreTest::TearDown();
        CheckoutScreens::unregisterScreens();
        VedUrEroVuzoziva::addressStoreFactory() = {};
    }

    QString headText() const { return more()->accoutHeadView()->priceAndUidLabel()->text(); }
    // What the shop holds of the shopper's balance now.
    QString balanceLeft() const {
        std::lock_guard lock(m_shop->mutex());
        const QString session = m_shop->accounts.lastSessions.value(QString::fromLatin1(ShopAddressBook::kBalanceAccount));
        return ShopMoney::text(m_shop->session(session).balanceCents);
    }
    static void dismissAlerts() {
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
    }
    // Brings a row of the pay centre's list into view.
    static void showRow(LanQiPayCenterViewController *screen, const IndexPath &row) {
        screen->m_tableView()->scrollToRowAtIndexPath(row, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
    }
};

TEST_F(UserCentreBalanceTest, AfterAPaymentFromTheBalanceTheHeadShowsWhatIsLeft) {
    openUserTab();
    tap(more()->accoutHeadView()->loginButton());
    ASSERT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() != nullptr; }));
    LoginDriver::logIn(LoginDriver::shownContainer(), QString::fromLatin1(ShopAddressBook::kBalanceAccount),
                       QString::fromLatin1(ShopAddressBook::kPassword));
    ASSERT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() == nullptr; }));
    ASSERT_TRUE(waitIdle(more()));
    const QString before = headText();
    ASSERT_TRUE(before.startsWith(QStringLiteral("余额5000.00元"))) << before.toStdString();

    // The cart's "去结算", the balance switched on, "提交订单".
    tapTab(3);
    auto *cart = dynamic_cast<LanQiShopCarViewController *>(tab(3)->viewControllers().value(0));
    ASSERT_TRUE(cart);
    ASSERT_TRUE(TestSupport::waitUntil([cart] { return !cart->cartProducts().isEmpty() && cart->g_loadingViewRetainCount() == 0; }));
    tap(cart->navigationItem()->rightBarView());
    const auto payCenter = [this] { return dynamic_cast<LanQiPayCenterViewController *>(tab(3)->topViewController()); };
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return payCenter() && payCenter()->isTableShown() && payCenter()->g_loadingViewRetainCount() == 0; }));
    LanQiPayCenterViewController *screen = payCenter();
    ASSERT_TRUE(screen->hasEnoughBalance());
    showRow(screen, {int(screen->numberOrders()) + 1, 0});
    tap(screen->userMoneyBoxButton());
    ASSERT_TRUE(screen->isUseMoney());
    const IndexPath submitRow{int(screen->numberOrders()) + 2, 0};
    showRow(screen, submitRow);
    auto *submit = qobject_cast<LanQiPaySubmitCell *>(screen->m_tableView()->cellForRowAtIndexPath(submitRow));
    ASSERT_TRUE(submit);
    tap(submit->submitButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass(3) == "LanQiPayStatusViewController"; })) << topClass(3).toStdString();
    ASSERT_EQ(requestsTo("cart/pay.json").size(), 1);
    EXPECT_EQ(requestsTo("cart/pay.json").first().field("gateway"), "Balance");
    const QString left = balanceLeft();
    ASSERT_NE(left, QStringLiteral("5000.00"));
    dismissAlerts();

    // "逛逛今日团购" brings the tab bar back; on the user centre's tab the head asks again and
    // shows what is left.
    auto *status = dynamic_cast<LanQiPayStatusViewController *>(tab(3)->topViewController());
    ASSERT_TRUE(status);
    ASSERT_TRUE(waitIdle(status));
    tap(status->continueButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tabs()->selectedIndex() == 0 && !tabs()->isTabBarHidden(); }));
    const qsizetype asked = requestsTo("account/account_info.json").size();
    tapTab(4);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("account/account_info.json").size() == asked + 1; }));
    ASSERT_TRUE(waitIdle(more()));
    EXPECT_EQ(headText(), QString(before).replace(QStringLiteral("5000.00"), left));
    // Once: later appearances ask nothing more.
    tapTab(0);
    tapTab(4);
    ASSERT_TRUE(waitIdle(more()));
    EXPECT_EQ(requestsTo("account/account_info.json").size(), asked + 1);
}

}  // namespace
