#include <gtest/gtest.h>

#include "HomeShellTest.h"
#include "home/HomeScreens.h"
#include "home/HomeViews.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/Animations.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "shell/ShellViewHooks.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/SidePanelController.h"
#include "ui/TableView.h"
#include "views/EGORefreshTableHeaderView.h"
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

// However quickly pulls follow each other, or a pull follows a fling, the list goes back to its
// top once the last pull's load has ended, and its header back out of sight.
class HomePullFingerTest : public HomeFingerTest {
protected:
    void SetUp() override {
        HomeFingerTest::SetUp();
        Animations::setEnabled(true);  // the header's and the list's slides run on the clock
    }
    void TearDown() override {
        Animations::setEnabled(false);
        if (m_gate) m_gate->open();
        HomeFingerTest::TearDown();
    }
    // The next list load is held at the sandbox until `seconds` of the clock have passed.
    void holdNextLoad(double seconds) {
        m_gate = std::make_shared<SandboxGate>();
        ScriptedReply held{200, *m_server.fixture("deal/home_deals_v2.json")};
        held.gate = m_gate;
        m_server.script("deal/home_deals_v2.json", held);
        m_answerIn = seconds;
    }
    // Moves the clock in frames of 1/60 s, as the screen refreshes; the held load is answered
    // when its time comes (the clock waits for the answer, as a network would not).
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            const double step = std::min(1.0 / 60, seconds - t);
            m_clock->advance(step);
            TestSupport::processEvents();
            if (m_gate && (m_answerIn -= step) <= 1e-9) {
                const int asked = int(requestsTo("deal/home_deals_v2.json").size());
                m_gate->open();
                m_gate.reset();
                ASSERT_TRUE(TestSupport::waitUntil([&] {
                    return int(requestsTo("deal/home_deals_v2.json").size()) >= asked && !home()->isRequestingHome();
                }));
                TestSupport::processEvents();
            }
        }
    }
    // A finger on the list drags it 160 points down over eight frames and lets go.
    void pull() {
        Finger finger(m_window.get());
        const QPoint from(160, 200);
        finger.press(from);
        for (int i = 1; i <= 8; ++i) {
            run(0.016);
            finger.move(from + QPoint(0, 20 * i));
        }
        finger.release(from + QPoint(0, 160));
        TestSupport::processEvents();
    }
    void expectBackAtTheTop() {
        run(3);
        ASSERT_FALSE(m_gate);
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome(); }));
        run(2);
        EXPECT_EQ(list()->contentOffset().y(), 0);
        EXPECT_EQ(list()->contentInset().top(), 0);
        EGORefreshTableHeaderView *header = home()->refreshHeaderView();
        EXPECT_EQ(header->state(), EGOOPullRefreshNormal);
        EXPECT_EQ(header->statusLabel()->text(), QStringLiteral("下拉可以刷新"));
        EXPECT_LE(header->mapTo(list(), QPoint(0, header->height())).y(), 0);
    }

    std::shared_ptr<SandboxGate> m_gate;
    double m_answerIn = 0;
};

TEST_F(HomePullFingerTest, PullsInQuickSuccessionLeaveTheListAtItsTop) {
    const struct {
        const char *name;
        int pulls;
        double apart;     // from one release to the next press
        double answerIn;  // from the first press to the first pull's answer
    } cases[] = {
        {"one pull", 1, 0, 0.3},
        {"two pulls 0.15 s apart, answered after both", 2, 0.15, 1.0},
        {"two pulls 0.15 s apart, answered as the second slides back", 2, 0.15, 0.45},
        {"two pulls 0.15 s apart, answered under the second finger", 2, 0.15, 0.35},
        {"six pulls 0.2 s apart, answered after all", 6, 0.2, 3.0},
        {"six pulls 0.2 s apart, answered among them", 6, 0.2, 0.5},
        {"two pulls 0.15 s apart, answered between them", 2, 0.15, 0.14},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        holdNextLoad(c.answerIn);
        for (int i = 0; i < c.pulls; ++i) {
            pull();
            run(c.apart);
        }
        expectBackAtTheTop();
    }
    TestSupport::saveScreenshot(m_window.get(), "home_after_pulls");
}

TEST_F(HomePullFingerTest, APullDuringAFlingToTheTopLeavesTheListAtItsTop) {
    for (const auto &[pulls, answerIn] : {std::pair{1, 0.1}, {1, 0.3}, {1, 0.5}, {2, 0.5}, {2, 2.0}}) {
        SCOPED_TRACE(QStringLiteral("%1 pulls, answered after %2 s").arg(pulls).arg(answerIn).toStdString());
        list()->setContentOffset({0, 600});
        // A quick flick down the screen sends the list coasting back to its top.
        Finger finger(m_window.get());
        finger.press(QPoint(160, 150));
        for (int i = 1; i <= 4; ++i) {
            run(0.016);
            finger.move(QPoint(160, 150 + 60 * i));
        }
        finger.release(QPoint(160, 390));
        TestSupport::processEvents();
        ASSERT_TRUE(list()->isDecelerating());
        run(0.2);
        holdNextLoad(answerIn);
        for (int i = 0; i < pulls; ++i) pull();
        expectBackAtTheTop();
    }
}
