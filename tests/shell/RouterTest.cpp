/*
 * These tests drive the Go2PageUtility navigation helpers against a launched shell and check where
 * each jump lands: which tab is selected, what each tab's stack holds, what stands modally over
 * the window's root, and which values a placeholder screen received. SetUp starts the sandbox API
 * before launching, so the launch talks to it. It waits for the home screen's first load and only
 * then switches to the virtual clock. Waiter records every object the login gate hands back
 * through its action.
 */
#include "ShellTestSupport.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "shell/Go2PageUtility.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRegistry.h"

namespace {

// A screen that waits behind the gate and counts its resumes.
class Waiter : public QObject {
public:
    // Objects the gate passed to the action, in call order; an empty list means the gate never
    // resumed.
    QVariantList resumed;
    // The lambda captures this, so the Waiter must outlive every call of the action; each test
    // keeps its Waiter on the stack for its whole body.
    Go2PageUtility::Action action() {
        return [this](const QVariant &object) { resumed << object; };
    }
};

}  // namespace

class RouterTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        useSandbox();
        launchShown();
        // From here on, time-driven steps run only when a test calls m_clock->advance, as the
        // unknown-source test does with 2 seconds.
        m_clock = &TestSupport::useVirtualClock();
    }
    // Taps button 0 of each visible alert without animation, then runs the event loop so the
    // dismissals take effect.
    static void dismissAlerts() {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
    }
    // Root of tab 0's stack, which the tests pass as the screen a jump starts from.
    ViewController *home() const { return tab(0)->viewControllers().first(); }
    // Compares by the registry's class name, so a check can name a screen without casting it.
    QString topClass(int index) const {
        return ScreenRegistry::classNameOf(tab(index)->topViewController());
    }
    // Modal screens stand over the window's root, whoever presents them.
    ViewController *presented() const { return m_window->rootViewController()->modalViewController(); }
    VirtualClock *m_clock = nullptr;
};

// Once a user is logged in, the source no longer matters: every source from 0 to 3 resumes at
// once, with nothing presented and nothing pushed.
TEST_F(RouterTest, ALoggedInUserPassesTheGateAtOnceWhateverTheSource) {
    logIn();
    for (int source : {0, 1, 2, 3}) {
        SCOPED_TRACE(source);
        Waiter waiter;
        // No event processing comes between this call and the checks, so the resume must happen
        // inside the call itself.
        Go2PageUtility::showloginViewController(&waiter, waiter.action(), "object", source, home());
        EXPECT_EQ(waiter.resumed, QVariantList({"object"}));
        EXPECT_EQ(presented(), nullptr);
        EXPECT_EQ(tab(0)->viewControllers().size(), 1);
    }
}

// Logged out, source 3 presents nothing and pushes nothing. After two virtual seconds the action
// has still not run, so no delayed step resumes it either.
TEST_F(RouterTest, AnUnknownSourceShowsNothingAndNeverResumes) {
    Waiter waiter;
    Go2PageUtility::showloginViewController(&waiter, waiter.action(), {}, 3, home());
    TestSupport::processEvents();
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
    m_clock->advance(2);
    EXPECT_TRUE(waiter.resumed.isEmpty());
}

TEST_F(RouterTest, TabSwitchesPopWithoutAnimationAndSendNoEvent) {
    // Pushed without animation, so tab 3 holds two screens before the switch and the pop can be
    // seen.
    tab(3)->pushViewController(ScreenRegistry::make("LanQi_AboutViewController"), false);
    ViewController *root = Go2PageUtility::go2ViewControllerByIndex(3);
    EXPECT_EQ(tabs()->selectedIndex(), 3);
    EXPECT_EQ(tab(3)->viewControllers().size(), 1);
    EXPECT_EQ(root, tab(3)->viewControllers().first());
    // Every analytics line recorded so far is checked for the tab-click marker.
    for (const QString &line : Analytics::current().recorded())
        EXPECT_FALSE(line.contains("_tab_click"));
}

TEST_F(RouterTest, PeriodSalesAndMallListsLandOnTheirTabs) {
    // Type 1 lands on tab 1 with one sale screen over its root, and its label value carries the
    // given string.
    Go2PageUtility::go2PeriodSaleViewControllerWithType(1, "spring");
    TestSupport::processEvents();
    EXPECT_EQ(tabs()->selectedIndex(), 1);
    ASSERT_EQ(tab(1)->viewControllers().size(), 2);
    EXPECT_EQ(topClass(1), "LanQiPeriodSaleViewController");
    auto *list = qobject_cast<PlaceholderViewController *>(tab(1)->topViewController());
    EXPECT_EQ(list->values().value("label"), "spring");

    // The mall list goes over what tab 1 already shows.
    tabs()->setSelectedIndex(0);
    // Tab 0 is selected when the call is made, so fromTabIndex shows the index that was selected
    // before the jump.
    Go2PageUtility::go2MallListControllerToMallTabbar("b7", {}, {}, "品牌");
    TestSupport::processEvents();
    EXPECT_EQ(tabs()->selectedIndex(), 1);
    // 3 = root + the sale screen from the first jump + the mall list, because the stack was not
    // popped in between.
    EXPECT_EQ(tab(1)->viewControllers().size(), 3);
    EXPECT_EQ(topClass(1), "MallFilterResultListViewController");
    auto *mall = qobject_cast<PlaceholderViewController *>(tab(1)->topViewController());
    EXPECT_EQ(mall->values().value("fromTabIndex"), 0);
}

TEST_F(RouterTest, PushesCarryTheirValuesToTheDestination) {
    struct Case {
        std::function<void(ViewController *)> open;
        const char *className;
        const char *key;
        QVariant value;
    };
    // Each row gives the call, the class expected on top, and one key/value the screen must hold.
    // The two flagship rows show that an empty brand id leaves brand_id out of parms entirely.
    const QList<Case> cases = {
        {[](ViewController *from) {
             Go2PageUtility::go2ProductDetailController(from, "hd1001", "deal", "product", false, "0");
         },
         "LanQiProductDetailViewController", "hashId", "hd1001"},
        {[](ViewController *from) { Go2PageUtility::showFlagshipStoreViewController("lancome", {}, from); },
         "FlagshipStoreViewController", "parms", QVariantMap{{"label", "lancome"}}},
        {[](ViewController *from) { Go2PageUtility::showFlagshipStoreViewController("lancome", "12", from); },
         "FlagshipStoreViewController", "parms", QVariantMap{{"label", "lancome"}, {"brand_id", "12"}}},
        {[](ViewController *from) { Go2PageUtility::go2PayStatusViewController(from, "T88"); },
         "LanQiPayStatusViewController", "currentOrderID", "T88"},
        {[](ViewController *from) { Go2PageUtility::go2SearchListViewController(from, "面霜", 1); },
         "LQSearchListViewController", "keyWords", "面霜"},
        {[](ViewController *from) { Go2PageUtility::go2WapPayViewController(from, "https://pay", "T9"); },
         "LanQiWapPayViewController", "isFromPayCenter", false},
        {[](ViewController *from) { Go2PageUtility::go2LQAllBrandsViewController(from); },
         "LQAllBrandsViewController", "brandNameKey", "brand_name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        // Popping back to root before each case means the screen on top was pushed by this case
        // alone.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
        c.open(home());
        TestSupport::processEvents();
        ASSERT_EQ(topClass(0), c.className);
        auto *screen = qobject_cast<PlaceholderViewController *>(tab(0)->topViewController());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->values().value(c.key), c.value);
    }
    // The product detail knows the screen that opened it.
    Go2PageUtility::go2ProductDetailController(home(), "hd1002", "deal", {}, false, {});
    TestSupport::processEvents();
    auto *detail = qobject_cast<PlaceholderViewController *>(tab(0)->topViewController());
    // The value holds a QObject pointer, which is compared by identity with the presenting screen.
    EXPECT_EQ(detail->values().value("m_fromController").value<QObject *>(), home());
}

// The gift list is presented, not pushed: a navigation controller stands modally over the window's
// root. Its title is a Label placed as the navigation item's title view, not a plain title string.
TEST_F(RouterTest, GiftItemsArePresentedByTheTabBarWithTheirTitle) {
    Go2PageUtility::go2ShopCartGiftItemsController({QVariantMap{{"sku", "1"}}});
    TestSupport::processEvents();
    auto *nav = qobject_cast<NavigationController *>(presented());
    ASSERT_NE(nav, nullptr);
    auto *gifts = qobject_cast<PlaceholderViewController *>(nav->topViewController());
    ASSERT_NE(gifts, nullptr);
    EXPECT_EQ(gifts->className(), "ShopCartGiftItemsViewController");
    auto *title = qobject_cast<Label *>(gifts->navigationItem()->titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "低价换购");
}
