#include <gtest/gtest.h>

#include "HomeShellTest.h"
#include "home/HomeScreens.h"
#include "home/HomeViews.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "shell/ShellViewHooks.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/SidePanelController.h"
#include "ui/TableView.h"
#include "views/ProductListCells.h"

// A shopper's finger on the real home screen filled from the sandbox: drags that start on
// pictures and rows scroll, sideways swipes page the carousel, the side panel comes and goes.
namespace {

class HomeFingerTest : public HomeShellTest {
protected:
    void SetUp() override {
        HomeShellTest::SetUp();
        m_clock = &TestSupport::useVirtualClock();
        HomeScreens::registerScreens();
        // The router the program installs, so a tapped picture opens its page.
        ShellViewHooks::install();
        ASSERT_NE(m_server.start(), 0);
        Settings::current().setOverride(Settings::ApiBase, m_server.baseUrl());
        HomeDealRules::postponeOptionalUpdate(Clock::current().now());
        launch();
        m_window->show();
        ASSERT_TRUE(home());
        ASSERT_TRUE(TestSupport::waitUntil(
            [this] { return home()->isRequestSuccess() && !home()->isRequestingHome(); }));
        ASSERT_TRUE(AlertView::visibleAlerts().isEmpty());
        ASSERT_TRUE(deck()->isEnabled());
        ASSERT_EQ(deck()->panningMode(), SidePanelController::FullViewPanning);
    }
    void TearDown() override {
        HomeShellTest::TearDown();
        ViewShellHooks::registerHooks(nullptr);
        ScreenRegistry::unregisterScreen("LanQiLimitBuyViewController");
    }

    SidePanelController *deck() const { return VedUrEroVuzoziva::shared()->deckController(); }
    TableView *list() const { return home()->m_tableView(); }
    // Where a widget's middle is, in the window.
    QPoint middleOf(QWidget *w) const {
        return w->mapTo(m_window.get(), w->rect().center());
    }
    // A finger moving over 8 frames of 16 ms, then lifting; the animations run out.
    void swipe(const QPoint &from, const QPoint &to) {
        Finger finger(m_window.get());
        finger.press(from);
        for (int i = 1; i <= 8; ++i) {
            m_clock->advance(0.016);
            finger.move(from + (to - from) * i / 8);
        }
        finger.release(to);
        settle();
    }
    void settle() {
        m_clock->advance(2);
        TestSupport::processEvents(50);
    }
    int depth() const { return int(tab(0)->viewControllers().size()); }
    QWidget *firstRow() const {
        for (auto *cell : list()->findChildren<LanQi_ProductListTabelCell *>())
            if (cell->isVisible() && cell->mapTo(m_window.get(), QPoint(0, 0)).y() < 400)
                return cell;
        return nullptr;
    }

    VirtualClock *m_clock = nullptr;
};

TEST_F(HomeFingerTest, VerticalDragsOnPicturesAndRowsScrollAndOpenNothing) {
    LQMetroView *tiles = home()->metroView();
    ASSERT_TRUE(tiles);
    QWidget *focus = home()->advertisementfocustView();
    ASSERT_TRUE(focus);
    struct Case {
        const char *what;
        std::function<QPoint()> start;
    };
    const Case cases[] = {
        {"focus picture", [&] { return middleOf(focus); }},
        {"tile", [&] { return middleOf(tiles) + QPoint(-60, 0); }},
        {"product row", [&] { return middleOf(firstRow()); }},
    };
    for (const Case &c : cases) {
        list()->setContentOffset({0, 0});
        if (std::string(c.what) == "product row") {
            list()->setContentOffset({0, 200});
            ASSERT_TRUE(firstRow()) << c.what;
        }
        const qreal before = list()->contentOffset().y();
        const QPoint from = c.start();
        swipe(from, from - QPoint(0, 120));
        EXPECT_GE(list()->contentOffset().y(), before + 100) << c.what;
        EXPECT_EQ(depth(), 1) << c.what;
        EXPECT_FALSE(deck()->isRightOpen()) << c.what;
    }
}

TEST_F(HomeFingerTest, ASidewaysSwipeOnTheCarouselPagesItAndLeavesThePanelShut) {
    auto *focus = home()->advertisementfocustView();
    ASSERT_GE(focus->activitys().size(), 2);
    ScrollView *carousel = focus->carousel();
    const qreal start = carousel->contentOffset().x();
    const QPoint middle = middleOf(focus);
    swipe(middle + QPoint(120, 0), middle - QPoint(120, 0));
    EXPECT_EQ(carousel->contentOffset().x(), start + carousel->width());
    EXPECT_FALSE(deck()->isRightOpen());
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(list()->contentOffset().y(), 0);
}

TEST_F(HomeFingerTest, AStillTapOnATileOpensItsEntry) {
    Finger(m_window.get()).tap(middleOf(home()->metroView()) + QPoint(-60, 0));
    EXPECT_TRUE(TestSupport::waitUntil([this] {
        m_clock->advance(0.1);
        return depth() == 2;
    }));
}

TEST_F(HomeFingerTest, ThePanelOpenedByItsButtonClosesFromTheLedge) {
    auto *button = View::viewWithTag(m_window.get(), 10072);
    ASSERT_TRUE(button);
    Finger(m_window.get()).tap(middleOf(button));
    settle();
    ASSERT_TRUE(deck()->isRightOpen());
    Finger(m_window.get()).tap(QPoint(20, 300));
    settle();
    EXPECT_FALSE(deck()->isRightOpen());
    EXPECT_EQ(depth(), 1);
}

TEST_F(HomeFingerTest, APushedScreenTurnsPanningOffAndTheRootTurnsItBackOn) {
    Finger(m_window.get()).tap(middleOf(home()->metroView()) + QPoint(-60, 0));
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        m_clock->advance(0.1);
        return depth() == 2;
    }));
    settle();
    // Pulling left over the pushed screen brings no panel.
    swipe(QPoint(300, 300), QPoint(60, 300));
    EXPECT_FALSE(deck()->isRightOpen());
    tab(0)->popViewController(false);
    settle();
    ASSERT_EQ(depth(), 1);
    EXPECT_EQ(deck()->panningMode(), SidePanelController::FullViewPanning);
    // Back on the home, a long pull left over a row opens it, and the ledge closes it.
    list()->setContentOffset({0, 200});
    swipe(middleOf(firstRow()) + QPoint(120, 0), middleOf(firstRow()) - QPoint(120, 0));
    ASSERT_TRUE(deck()->isRightOpen());
    swipe(QPoint(20, 300), QPoint(200, 300));
    EXPECT_FALSE(deck()->isRightOpen());
    EXPECT_EQ(depth(), 1);
}

}  // namespace
