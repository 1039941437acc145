/*
 * Drives the navigation stack, the tab bar controller, the side panel, view loading, layout
 * resources and animated pushes by calling their methods and by simulated touches from Fingertip.
 * LifeCycleRecorder screens append "name:event" entries to a shared log, so each expected order of
 * callbacks is checked as a string list. Most tests run in NavFixture and use its nav stack, root
 * screen a, window and log. The assertions assume a 320x548 content area, a 44-point navigation
 * bar and a 49-point tab bar. TestSupport::processEvents runs the event loop, which is when
 * deferred pushes happen and popped screens are destroyed.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "a_LifeCycleRecorder.h"
#include "platform/Animations.h"
#include "support/TestSupport.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"
#include "ui/Label.h"
#include "ui/TabBarController.h"

namespace {

TEST_F(NavFixture, PushAndPopRunTheLifeCycleInThePhonesOrder) {
    auto *b = new LifeCycleRecorder("B", &log);
    // The new screen loads first. Then the will-callbacks run for the old screen and the new one,
    // and after them the did-callbacks in the same order.
    nav->pushViewController(b, true);
    EXPECT_EQ(log, QStringList({"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->navigationController(), nav);
    // The pushed screen starts under the 44-point bar and fills the rest of the 548: a height of
    // 504.
    EXPECT_EQ(b->geometry(), QRect(0, 44, 320, 548 - 44));
    EXPECT_FALSE(a->isVisible());

    log.clear();
    EXPECT_EQ(nav->popViewController(true), b);
    EXPECT_EQ(log, QStringList({"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
    log.clear();
    // A popped screen is destroyed only once events run, so its destroy entry appears after
    // processEvents and not at the pop.
    TestSupport::processEvents();
    EXPECT_EQ(log, QStringList({"B:destroy"}));  // the stack owned it
    EXPECT_EQ(nav->viewControllers(), QList<ViewController *>({a}));
}

TEST_F(NavFixture, PopToRootAndToAScreenTellOnlyTheVisibleScreens) {
    auto *b = new LifeCycleRecorder("B", &log);
    auto *c = new LifeCycleRecorder("C", &log);
    auto *d = new LifeCycleRecorder("D", &log);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    nav->pushViewController(d, false);
    log.clear();

    // Popping to b returns c and d in stack order. Only d, the top screen on view, and b get
    // callbacks; c was covered and gets none.
    EXPECT_EQ(nav->popToViewController(b, false), QList<ViewController *>({c, d}));
    EXPECT_EQ(log, QStringList({"D:willDisappear", "B:willAppear", "D:didDisappear", "B:didAppear"}));
    EXPECT_EQ(nav->popToRootViewController(false), QList<ViewController *>({b}));
    EXPECT_EQ(nav->topViewController(), a);
    // Popping to the root when only the root is left returns an empty list.
    EXPECT_TRUE(nav->popToRootViewController(false).isEmpty());
    EXPECT_EQ(nav->popViewController(false), nullptr);  // the root stays
}

TEST_F(NavFixture, DeferredPushRunsOnTheNextTurnAndKeepsTheScreenAlive) {
    // The QPointer turns null if b is deleted, so ASSERT_TRUE(b) below checks that the queued push
    // kept the screen alive.
    QPointer<LifeCycleRecorder> b = new LifeCycleRecorder("B", &log);
    // The push is only queued: a stays on top until the event loop runs.
    nav->pushViewControllerLater(b, true);
    EXPECT_EQ(nav->topViewController(), a);
    TestSupport::processEvents();
    ASSERT_TRUE(b);
    EXPECT_EQ(nav->topViewController(), b.data());
    EXPECT_TRUE(b->isOnScreen());
}

TEST_F(NavFixture, BarShowsTitleBackButtonAndItemViews) {
    auto *b = new LifeCycleRecorder("Second", &log);
    auto *right = new QPushButton("分享");
    right->resize(50, 30);
    b->navigationItem()->setRightBarView(right);
    nav->pushViewController(b, false);
    NavigationBar *bar = nav->navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), "Second");
    EXPECT_TRUE(bar->backButton()->isVisible());
    EXPECT_EQ(right->parentWidget(), bar);
    // The right view sits 5 points from the bar's right edge, x = 320 - 5 - 50 = 265, and y = 7
    // centres its 30-point height in the 44-point bar: (44 - 30) / 2.
    EXPECT_EQ(right->geometry(), QRect(320 - 5 - 50, 7, 50, 30));

    // Hiding and then showing the back button again comes before the tap, so the tap reaches a
    // visible button.
    b->navigationItem()->setHidesBackButton(true);
    EXPECT_FALSE(bar->backButton()->isVisible());
    b->navigationItem()->setHidesBackButton(false);
    Fingertip::tap(bar->backButton());
    EXPECT_EQ(nav->topViewController(), a);
    // After the pop, the right view is parented to its screen b again and no longer to the bar.
    EXPECT_EQ(right->parentWidget(), b);  // back with its screen
}

TEST_F(NavFixture, TitlesStayBetweenTheBarItemsAndCentreWhereThereIsRoom) {
    const QString longTitle = QStringLiteral("水漾玻尿酸补水面膜十片装冬季限量礼盒特惠专场");
    struct Case {
        const char *what;
        QString title;
        bool asView;
        int leftWidth, rightWidth;
        bool centred;
    };
    // Long titles, given as text or as a label and with items of different widths, must fit
    // between the items. Short titles must also be centred.
    const Case cases[] = {
        {"long text", longTitle, false, 44, 70, false},
        {"long label", longTitle, true, 44, 70, false},
        {"long label, wide right", longTitle, true, 30, 120, false},
        {"short label", QStringLiteral("购物车"), true, 44, 70, true},
        {"short text", QStringLiteral("购物车"), false, 44, 44, true},
    };
    for (const Case &c : cases) {
        auto *screen = new LifeCycleRecorder("Titled", &log);
        auto *left = new QWidget;
        left->resize(c.leftWidth, 30);
        auto *right = new QWidget;
        right->resize(c.rightWidth, 30);
        screen->navigationItem()->setLeftBarView(left);
        screen->navigationItem()->setRightBarView(right);
        Label *label = nullptr;
        if (c.asView) {
            label = new Label;
            label->setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 18, QFont::Bold));
            label->setText(c.title);
            // sizeToFit gives the label its natural width in the bold 18-point font, which for the
            // long title is wider than the gap between the items.
            label->sizeToFit();
            screen->navigationItem()->setTitleView(label);
        } else {
            screen->navigationItem()->setTitle(c.title);
        }
        nav->pushViewController(screen, false);
        NavigationBar *bar = nav->navigationBar();
        const QRect title = c.asView ? label->geometry() : bar->titleLabel()->geometry();
        // The title must start at or after the left item's right edge and end at or before the
        // right item's left edge.
        EXPECT_GE(title.left(), left->geometry().right()) << c.what;
        EXPECT_LE(title.right(), right->geometry().left()) << c.what;
        if (c.centred) {
            // Centred means within 1 point of x = 160, half of the 320-point bar.
            EXPECT_NEAR(title.center().x(), 160, 1) << c.what;
        }
        if (!c.asView && !c.centred) {
            // A long text title is cut down to end in U+2026, the horizontal ellipsis; label
            // titles are not checked for this.
            EXPECT_TRUE(bar->titleLabel()->text().endsWith(QChar(0x2026))) << c.what;
        }
        // Each case pops its screen, so the next case pushes onto the root again.
        nav->popViewController(false);
    }
}

TEST_F(NavFixture, SwipeBackNeedsMoreThan160PointsToTheRight) {
    struct Case {
        int distance;
        bool enabled;
        bool popped;
    };
    // Exactly 160 points does not pop and 161 does. A 200-point drag to the left never pops, and
    // neither does a 200-point drag to the right when swipe-back is switched off.
    for (const Case &c : {Case{160, true, false}, Case{161, true, true}, Case{-200, true, false},
                          Case{200, false, false}}) {
        auto *b = new LifeCycleRecorder("B", &log);
        nav->pushViewController(b, false);
        b->setSwipeBackEnabled(c.enabled);
        auto *content = new QLabel("content", b);
        content->setGeometry(0, 0, 320, 300);
        content->show();
        // The drag runs from (100, 100) to the right by distance, with a 20-point downward drift.
        Fingertip::drag(content, QPoint(100, 100), QPoint(100 + c.distance, 120));
        EXPECT_EQ(nav->topViewController() == a, c.popped) << c.distance;
        nav->popToRootViewController(false);
    }
}

TEST_F(NavFixture, ModalCoversTheWindowAndTheSelectedTabAppearsAgainWhenItCloses) {
    // A tab bar holding the stack; the modal is presented from the screen inside it.
    auto *other = new LifeCycleRecorder("Other", &log);
    auto *tabs = new TabBarController;
    auto *nav2 = new NavigationController(new LifeCycleRecorder("A2", &log));
    // The root is cleared before tabs becomes the root.
    window.setRootViewController(nullptr);
    tabs->setViewControllers({nav2, other});
    window.setRootViewController(tabs);
    TestSupport::processEvents();
    ViewController *screen = nav2->topViewController();
    ASSERT_TRUE(screen->isOnScreen());
    log.clear();

    auto *modal = new LifeCycleRecorder("M", &log);
    auto *wrapper = new NavigationController(modal);
    // The modal is presented from the screen inside nav2, but the presenting controller becomes
    // tabs, as the next checks show.
    screen->presentModal(wrapper, true);
    EXPECT_EQ(log, QStringList({"M:load", "A2:willDisappear", "M:willAppear", "A2:didDisappear", "M:didAppear"}));
    EXPECT_EQ(wrapper->geometry(), QRect(0, 0, 320, 548));  // (0, 0, 320, H - 20) under the strip
    EXPECT_EQ(wrapper->presentingViewController(), tabs);
    // The modal screen finds tabs as its tab bar controller, although it sits inside the presented
    // wrapper and not inside tabs.
    EXPECT_EQ(modal->tabBarController(), tabs);

    log.clear();
    modal->dismissModal(true);  // from inside the presentation
    EXPECT_EQ(log, QStringList({"M:willDisappear", "A2:willAppear", "M:didDisappear", "A2:didAppear"}));
    EXPECT_EQ(tabs->modalViewController(), nullptr);
    EXPECT_TRUE(tabs->isVisible());
    log.clear();
    TestSupport::processEvents();
    // The wrapper is destroyed on the next turn of the event loop, which logs M's destroy.
    EXPECT_EQ(log, QStringList({"M:destroy"}));
}

TEST_F(NavFixture, TabSelectionMovesAppearanceAndTheBarHides) {
    auto *t0 = new LifeCycleRecorder("T0", &log);
    auto *t1 = new LifeCycleRecorder("T1", &log);
    auto *tabs = new TabBarController;
    tabs->setViewControllers({t0, t1});
    window.setRootViewController(tabs);
    TestSupport::processEvents();
    log.clear();

    tabs->setSelectedIndex(1);
    // Unlike a push, a tab switch finishes both of T0's disappear callbacks before T1 loads.
    EXPECT_EQ(log, QStringList({"T0:willDisappear", "T0:didDisappear", "T1:load", "T1:willAppear", "T1:didAppear"}));
    log.clear();
    // Selecting the tab that is already selected runs no callbacks.
    tabs->setSelectedIndex(1);
    EXPECT_TRUE(log.isEmpty());

    EXPECT_EQ(t1->geometry().height(), 548 - 49);
    // Hiding without animation moves the bar to y = 548, below the content, and the selected
    // screen grows from 499 to the full 548.
    tabs->hidesTabBar(true, false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_EQ(t1->geometry().height(), 548);
    EXPECT_EQ(tabs->tabBar()->y(), 548);
    // The bar is at its shown position, 548 - 49 = 499, right after the call that asks for an
    // animation.
    tabs->hidesTabBar(false, true);
    EXPECT_EQ(tabs->tabBar()->y(), 548 - 49);

    // A finger on the kit's bar selects too.
    auto *bar = qobject_cast<TabBar *>(tabs->tabBar());
    ASSERT_NE(bar, nullptr);
    // A tap on the first tab button selects index 0, as setSelectedIndex does.
    Fingertip::tap(bar->buttons().at(0));
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

struct SideRecorder : SidePanelDelegate {
    QStringList calls;
    void sidePanelWillOpenRight(SidePanelController *) override { calls << "willOpen"; }
    void sidePanelDidCloseRight(SidePanelController *) override { calls << "didClose"; }
};

TEST_F(NavFixture, SidePanelOpensByToggleAndPanAndPushesOverTheCentre) {
    window.setRootViewController(nullptr);
    auto *centreNav = new NavigationController(new LifeCycleRecorder("Root", &log));
    auto *right = new LifeCycleRecorder("Search", &log);
    auto *side = new SidePanelController(centreNav, right);
    SideRecorder delegate;
    side->setDelegate(&delegate);
    window.setRootViewController(side);
    TestSupport::processEvents();
    log.clear();

    side->toggleRight(true);
    EXPECT_TRUE(side->isRightOpen());
    // The centre slides left by 320 - 40 = 280 points, and the right panel fills the 280 points
    // from x = 40.
    EXPECT_EQ(centreNav->x(), -(320 - 40));
    EXPECT_EQ(right->geometry(), QRect(40, 0, 280, 548));
    // The right panel loads only when it first opens.
    EXPECT_EQ(log, QStringList({"Search:load", "Search:willAppear", "Search:didAppear"}));
    side->toggleRight(false);
    EXPECT_FALSE(side->isRightOpen());
    // The delegate hears the opening from toggleRight(true) and the closing from
    // toggleRight(false), in that order.
    EXPECT_EQ(delegate.calls, QStringList({"willOpen", "didClose"}));

    // Panning over the whole centre: a drag left of more than 80 points opens it.
    side->setPanningMode(SidePanelController::FullViewPanning);
    // The drag runs 150 points to the left, from x = 250 to x = 100, which is more than the 80
    // needed to open.
    Fingertip::drag(centreNav->topViewController(), QPoint(250, 200), QPoint(100, 200));
    EXPECT_TRUE(side->isRightOpen());

    // Disabled or panning off: nothing opens.
    side->closeRight(false);
    side->setPanningMode(SidePanelController::NoPanning);
    Fingertip::drag(centreNav->topViewController(), QPoint(250, 200), QPoint(100, 200));
    EXPECT_FALSE(side->isRightOpen());
    // While the controller is disabled, toggleRight leaves the panel closed.
    side->setEnabled(false);
    side->toggleRight(false);
    EXPECT_FALSE(side->isRightOpen());
    side->setEnabled(true);

    side->openRight(false);
    auto *result = new LifeCycleRecorder("Result", &log);
    // pushOverCenter closes the panel and pushes result onto the navigation controller that holds
    // the given centre screen.
    side->pushOverCenter(result, centreNav->viewControllers().first());
    EXPECT_FALSE(side->isRightOpen());
    EXPECT_EQ(centreNav->topViewController(), result);
    // No navigation controller: nothing is pushed.
    auto *stray = new LifeCycleRecorder("Stray", nullptr);
    // right belongs to no navigation controller, so nothing is pushed; stray has no owner and is
    // deleted by hand.
    side->pushOverCenter(stray, right);
    EXPECT_EQ(centreNav->topViewController(), result);
    delete stray;
}

// Regression: a press taken while enabled, released after the container was switched off and
// on again, used to open the panel from the stale press.
TEST_F(NavFixture, SidePanelForgetsAPressWhenSwitchedOff) {
    window.setRootViewController(nullptr);
    auto *centreNav = new NavigationController(new LifeCycleRecorder("Root", &log));
    auto *side = new SidePanelController(centreNav, new LifeCycleRecorder("Search", &log));
    window.setRootViewController(side);
    side->setPanningMode(SidePanelController::FullViewPanning);
    TestSupport::processEvents();

    // The press happens while the controller is enabled and the release while it is disabled. The
    // tap at x = 20 after re-enabling must not act on that earlier press.
    Fingertip::press(centreNav->topViewController(), QPoint(250, 200));
    side->setEnabled(false);
    Fingertip::release(centreNav->topViewController(), QPoint(250, 200));
    side->setEnabled(true);
    Fingertip::tap(centreNav->topViewController(), QPoint(20, 200));
    EXPECT_FALSE(side->isRightOpen());
}

TEST(ViewControllerLife, ViewLoadsOnceOnFirstUseAndUnloadsOffScreen) {
    QStringList log;
    LifeCycleRecorder screen("S", &log);
    // The view is not loaded before the first call to view().
    EXPECT_FALSE(screen.isViewLoaded());
    screen.view();
    screen.view();
    // Two calls to view() load once.
    EXPECT_EQ(log, QStringList({"S:load"}));
    new QLabel("child", &screen);
    // The memory warning unloads the off-screen view, and the child label goes with it.
    screen.didReceiveMemoryWarning();
    EXPECT_EQ(log, QStringList({"S:load", "S:unload"}));
    EXPECT_TRUE(screen.findChildren<QLabel *>().isEmpty());
    // The next call to view() loads the view again.
    screen.view();
    EXPECT_EQ(log.last(), "S:load");
    screen.forget();
}

}  // namespace

namespace {

// A cell layout with three top-level objects; the second fills its owner's outlet.
struct CartCellOwner : QObject {
    QLabel *priceLabel = nullptr;
};

// Registers a builder under a name. Each load runs the builder with the given owner and gets three
// top-level widgets, with the cell second.
LANQI_LAYOUT_RESOURCE("a_TestCartCell", [](QObject *owner) {
    auto *first = new QLabel("header");
    auto *cell = new QWidget;
    cell->resize(320, 90);
    auto *price = new QLabel("¥128", cell);
    // dynamic_cast gives null for any owner that is not a CartCellOwner, including a null owner,
    // so only that type gets its outlet filled.
    if (auto *o = dynamic_cast<CartCellOwner *>(owner))
        o->priceLabel = price;
    return QList<QWidget *>{first, cell, new QLabel("footer")};
});

TEST(LayoutResource, ObjectsComeByIndexWithTheOwnersOutlets) {
    CartCellOwner owner;
    // Index 1 picks the cell, which unique_ptr then owns; building it sets the owner's priceLabel
    // to the label inside the cell.
    std::unique_ptr<QWidget> cell(LayoutResource::loadObject("a_TestCartCell", 1, &owner));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->size(), QSize(320, 90));
    ASSERT_NE(owner.priceLabel, nullptr);
    EXPECT_EQ(owner.priceLabel->parentWidget(), cell.get());
    const QList<QWidget *> all = LayoutResource::load("a_TestCartCell");
    // load returns all three widgets, and the caller deletes them.
    EXPECT_EQ(all.size(), 3);
    qDeleteAll(all);
    // Index 3 is past the three objects, so loadObject gives nullptr; an unknown name gives an
    // empty list.
    EXPECT_EQ(LayoutResource::loadObject("a_TestCartCell", 3), nullptr);
    EXPECT_TRUE(LayoutResource::load("NoSuchLayout").isEmpty());
}

}  // namespace

namespace {

// With animations on (the program), slides end before the did-callbacks, and a pop that comes
// during a push's slide first finishes the push.
TEST_F(NavFixture, AnimatedTransitionsFinishInOrderWhenInterrupted) {
    // Animations are switched off again before ASSERT_TRUE(settled), so a failed assert that ends
    // the test early does not leave them on.
    Animations::setEnabled(true);
    auto *b = new LifeCycleRecorder("B", &log);
    nav->pushViewController(b, true);
    // With animations on, the push stops after the will-callbacks; its did-callbacks wait for the
    // slide.
    EXPECT_EQ(log, QStringList({"B:load", "A:willDisappear", "B:willAppear"}));
    nav->popViewController(true);
    // The pop first runs the push's did-callbacks for A and B, and only then starts its own with
    // B:willDisappear.
    EXPECT_EQ(log.mid(3, 3), QStringList({"A:didDisappear", "B:didAppear", "B:willDisappear"}));
    // waitUntil runs the event loop until a is on screen again or the wait runs out.
    const bool settled = TestSupport::waitUntil([&] { return a->isOnScreen(); });
    Animations::setEnabled(false);
    ASSERT_TRUE(settled);
    EXPECT_EQ(log.mid(6, 3), QStringList({"A:willAppear", "B:didDisappear", "A:didAppear"}));
    // After the pop, a fills the stack's content frame.
    EXPECT_EQ(a->geometry(), nav->contentFrame());
}

}  // namespace

namespace {

// A double click on a target that pushes a screen opens it once: while the screens slide, a
// second tap at the same place reaches neither of them.
TEST_F(NavFixture, ASecondTapDuringAPushOpensNothingMore) {
    auto *button = new QPushButton("打开", a);
    button->setGeometry(60, 100, 200, 60);
    button->show();
    int opened = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++opened;
        // Each click pushes a new screen named after the count, B1 for the first.
        nav->pushViewController(new LifeCycleRecorder(QStringLiteral("B%1").arg(opened), &log), true);
    });
    Animations::setEnabled(true);
    const QPoint at = button->rect().center();
    QWidget *window = button->window();
    // The point is mapped into window coordinates, so the second tap lands on the same spot
    // through the window, whatever covers the button.
    const QPoint inWindow = button->mapTo(window, at);
    Fingertip::tap(button, at);
    ASSERT_EQ(opened, 1);
    // The second click of the pair, at the same place of the window, while the push slides.
    Fingertip::tap(window, inWindow);
    // The wait lasts until the pushed screen has finished sliding in.
    const bool settled = TestSupport::waitUntil([&] { return nav->topViewController()->isOnScreen(); });
    Animations::setEnabled(false);
    ASSERT_TRUE(settled);
    // The second tap reached neither screen: still one click and two screens on the stack.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(nav->viewControllers().size(), 2);
    // Once the slide ended, the screens take touches again.
    EXPECT_FALSE(nav->topViewController()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(a->testAttribute(Qt::WA_TransparentForMouseEvents));
    // After a pop without animation, the button takes taps again, and a second screen opens.
    nav->popViewController(false);
    Fingertip::tap(button, at);
    EXPECT_EQ(opened, 2);
}

}  // namespace
