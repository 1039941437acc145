/*
 * Exercises the tab bar of the launched and shown shell; the fixture starts in a sandbox and
 * requires that no alert is visible. Helpers fire a button's touch-down and lift events the way
 * the button reports them. Selection happens on touch-down, and the analytics lines containing
 * "_tab_click" are counted. Cases cover the re-tap popping rules, the side search panel following
 * the tab, the touch shield, the city-change and lottery pops, the cart badge, hiding the bar, and
 * the arrow's position.
 */
#include "ShellTestSupport.h"
#include "platform/Analytics.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRegistry.h"
#include "ui/SidePanelController.h"
#include "views/Labels.h"

namespace {

int count(const QStringList &list, const QString &entry) { return int(list.count(entry)); }

// Keeps only the recorded analytics lines that contain "_tab_click", in the order they were
// recorded.
QStringList tabEvents() {
    QStringList out;
    for (const QString &line : Analytics::current().recorded())
        if (line.contains("_tab_click"))
            out << line;
    return out;
}

}  // namespace

class TabBarTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        useSandbox();
        launchShown();
        ASSERT_TRUE(AlertView::visibleAlerts().isEmpty());
    }

    // A touch-down (and lift) on tab i's button, as the button reports them.
    void touchDown(int i) {
        tabs()->tabBar()->buttons()[i]->sendActionsForControlEvents(ControlEvent::TouchDown);
    }
    // inside false sends TouchUpOutside, which must not undo a selection made on touch-down.
    void lift(int i, bool inside = true) {
        tabs()->tabBar()->buttons()[i]->sendActionsForControlEvents(
            inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
    }
    void tap(int i) {
        touchDown(i);
        lift(i);
        TestSupport::processEvents();
    }
    // Pushes a second screen without animation, so the tab's stack holds exactly two and a pop
    // shows as a size of 1.
    void pushOn(int i) {
        tab(i)->pushViewController(ScreenRegistry::make("LanQi_AboutViewController"), false);
        TestSupport::processEvents();
    }
};

TEST_F(TabBarTest, TouchDownSelectsAndSendsTheTabsEventOnce) {
    touchDown(1);
    EXPECT_EQ(tabs()->selectedIndex(), 1);
    EXPECT_TRUE(tabs()->tabBar()->buttons()[1]->isSelected());
    EXPECT_FALSE(tabs()->tabBar()->buttons()[0]->isSelected());
    // Releasing outside the button does not undo the selection.
    lift(1, false);
    EXPECT_EQ(tabs()->selectedIndex(), 1);

    const QStringList names = {"deal_tab_click", "mall_tab_click", "pop_tab_click",
                               "shoppingcart_tab_click", "myLanqi_tab_click"};
    // Tab 1 was already touched, so these four taps cover all five tabs. Each must log exactly one
    // event, for five in total.
    for (int i : {4, 3, 2, 0})
        tap(i);
    const QStringList events = tabEvents();
    EXPECT_EQ(events.size(), 5);
    for (const QString &name : names)
        EXPECT_EQ(count(events, "event " + name), 1) << qPrintable(name);
}

TEST_F(TabBarTest, AFingerOnTheBarSelectsOnPress) {
    Button *button = tabs()->tabBar()->buttons()[3];
    Finger finger(button);
    finger.press(button->rect().center());
    EXPECT_EQ(tabs()->selectedIndex(), 3);
    finger.release(button->rect().center());
    EXPECT_EQ(tabs()->selectedIndex(), 3);
    EXPECT_TRUE(button->isSelected());
}

TEST_F(TabBarTest, ProgrammaticSelectionSendsNoEventAndKeepsThePanel) {
    // Setting the same index twice sends no tab event and leaves the panel on the deals search.
    tabs()->setSelectedIndex(2);
    tabs()->setSelectedIndex(2);
    EXPECT_EQ(tabs()->selectedIndex(), 2);
    EXPECT_TRUE(tabs()->tabBar()->buttons()[2]->isSelected());
    EXPECT_TRUE(tabEvents().isEmpty());
    EXPECT_EQ(ScreenRegistry::classNameOf(m_app->deckController()->rightController()),
              "DealsSearchViewController");
}

TEST_F(TabBarTest, ReTapsPopToTheRootAsTheRulesSay) {
    struct Case {
        int from;      // the selected tab before the tap
        int tapped;    // the tab touched, with a screen pushed on it
        bool popped;
    };
    const Case cases[] = {
        {0, 0, true},  {1, 1, true},  {2, 2, true},   // the current tab of 0..2
        {0, 1, false}, {1, 2, false}, {2, 0, false},  // another of 0..2 keeps its stack
        {0, 3, true},  {1, 4, true},  {3, 3, true},   // 3 and 4 always
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 -> %2").arg(c.from).arg(c.tapped).toStdString());
        // Every stack is reset to its root so each case starts with only its own pushed screen.
        for (int i = 0; i < 5; ++i)
            tab(i)->popToRootViewController(false);
        tabs()->setSelectedIndex(c.from);
        pushOn(c.tapped);
        tap(c.tapped);
        EXPECT_EQ(tabs()->selectedIndex(), c.tapped);
        EXPECT_EQ(tab(c.tapped)->viewControllers().size(), c.popped ? 1 : 2);
    }
}

TEST_F(TabBarTest, TheSearchPanelFollowsTheTappedTabAtItsRoot) {
    tap(1);
    SidePanelController *deck = m_app->deckController();
    EXPECT_EQ(ScreenRegistry::classNameOf(deck->rightController()), "MallSearchViewController");
    auto *panel = qobject_cast<PlaceholderSearchPanel *>(deck->rightController());
    ASSERT_NE(panel, nullptr);
    // The panel hangs on tab 1's root screen, not on the tab's navigation controller.
    EXPECT_EQ(panel->parentController(), tab(1)->viewControllers().first());
    EXPECT_TRUE(deck->isEnabled());
    // Tab 1 turns the deck on with full-view panning; tab 3 turns it off again.
    EXPECT_EQ(deck->panningMode(), SidePanelController::FullViewPanning);

    tap(3);
    EXPECT_FALSE(deck->isEnabled());
    EXPECT_EQ(deck->panningMode(), SidePanelController::NoPanning);

    // With a pushed screen on tab 0, tapping tab 0 twice pops it and ends enabled.
    tap(0);
    pushOn(0);
    tap(0);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
    EXPECT_EQ(ScreenRegistry::classNameOf(deck->rightController()), "DealsSearchViewController");
    EXPECT_TRUE(deck->isEnabled());

    // Tabs 3 and 4 have no panel of their own; the container stays off.
    tap(4);
    EXPECT_FALSE(deck->isEnabled());
}

TEST_F(TabBarTest, TheTouchShieldStandsWhileTheRightPanelIsOpen) {
    tap(0);
    SidePanelController *deck = m_app->deckController();
    ASSERT_TRUE(deck->isEnabled());
    deck->openRight(false);
    TestSupport::processEvents();
    ASSERT_NE(tabs()->bgViewWhenDeckShow(), nullptr);
    // The shield covers from y 44 for 320 by 600 while the panel is open, and is removed once it
    // closes.
    EXPECT_EQ(tabs()->bgViewWhenDeckShow()->geometry(), QRect(0, 44, 320, 600));
    deck->closeRight(false);
    TestSupport::processEvents();
    EXPECT_EQ(tabs()->bgViewWhenDeckShow(), nullptr);
}

TEST_F(TabBarTest, ACityChangePopsTheTabWithoutAnimationOnce) {
    pushOn(0);
    UserDefaults::standard().setValue("changeCity1", true);
    tabs()->setSelectedIndex(1);
    // Tapping tab 0 from another tab keeps its stack under the usual rules, but with changeCity1
    // set it pops to the root and clears the flag.
    tap(0);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
    EXPECT_FALSE(UserDefaults::standard().boolean("changeCity1"));
}

TEST_F(TabBarTest, TheLotteryJoinScreenLeavesTabZeroForALoggedOutUser) {
    tab(0)->pushViewController(ScreenRegistry::make("LanQiLotteryPayCenterViewController"), false);
    tabs()->setSelectedIndex(1);
    // The lottery pay screen is popped on returning to tab 0 even though coming from tab 1 would
    // normally keep the stack.
    tap(0);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
}

TEST_F(TabBarTest, TheCartBadgeFollowsTheNumberAndTheBar) {
    BadgeView *badge = tabs()->m_badgeView();
    ASSERT_NE(badge, nullptr);
    // The badge sits at x 225 over the cart button and is hidden while the number is 0.
    EXPECT_EQ(badge->geometry(), QRect(225, 1, 100, 30));
    EXPECT_FALSE(badge->isVisible());

    tabs()->setBadgeNumber(3);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->badgeValue(), 3);
    // A nonzero number also sets the application icon badge and appends the number to the window
    // title; 0 clears both.
    EXPECT_EQ(VedUrEroVuzoziva::applicationIconBadgeNumber(), 3);
    EXPECT_EQ(m_window->windowTitle(), "lanqi (3)");
    TestSupport::saveScreenshot(m_window.get(), "shell_tabbar_badge");

    tabs()->setBadgeNumber(0);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(VedUrEroVuzoziva::applicationIconBadgeNumber(), 0);
    EXPECT_EQ(m_window->windowTitle(), "lanqi");

    // A number while the bar is hidden waits for the bar.
    tabs()->hidesTabBar(true, false);
    // A number set while the bar is hidden stays unseen until the bar returns.
    tabs()->setBadgeNumber(5);
    EXPECT_FALSE(badge->isVisible());
    tabs()->hidesTabBar(false, false);
    EXPECT_TRUE(badge->isVisible());
}

TEST_F(TabBarTest, HidingMovesTheBarAndGivesTheContentTheWholeHeight) {
    const int full = tabs()->height();
    const int bar = int(tabs()->tabBarHeight());
    // With the bar shown, the bar sits at the bottom and the content gets the rest: for example,
    // height 600 and bar 49 put the bar at y 551.
    EXPECT_EQ(tabs()->transitionView()->height(), full - bar);
    EXPECT_EQ(tabs()->tabBar()->y(), full - bar);

    tabs()->hidesTabBar(true, false);
    EXPECT_TRUE(tabs()->tabBarHidden());
    EXPECT_TRUE(tabs()->tabBarTransparent());
    EXPECT_EQ(tabs()->tabBar()->y(), full);
    EXPECT_EQ(tabs()->transitionView()->height(), full);
    EXPECT_EQ(tabs()->getViewShowHeight(), full);
    EXPECT_EQ(tab(0)->height(), full);

    // Hiding again changes nothing.
    tabs()->hidesTabBar(true, false);
    EXPECT_EQ(tabs()->tabBar()->y(), full);
    EXPECT_EQ(tabs()->transitionView()->height(), full);

    tabs()->hidesTabBar(false, false);
    EXPECT_EQ(tabs()->tabBar()->y(), full - bar);
    EXPECT_EQ(tabs()->transitionView()->height(), full - bar);
    EXPECT_EQ(tab(0)->height(), full - bar);
}

TEST_F(TabBarTest, TheArrowStandsUnderTheSelectedTab) {
    QWidget *arrow = View::viewWithTag(tabs()->tabBar(), KestrelTabBar::kArrowTag);
    ASSERT_NE(arrow, nullptr);
    // The arrow starts at -4 under tab 0. Tapping tab 3 moves it to 188, which is 64*3 - 4, and
    // its opacity is 0.8.
    EXPECT_EQ(arrow->x(), -4);
    tap(3);
    EXPECT_EQ(arrow->x(), 188);
    EXPECT_DOUBLE_EQ(View::alpha(arrow), 0.8);
    TestSupport::saveScreenshot(m_window.get(), "shell_tabbar_cart");
}
