/*
 * Drives gesture recognizers and a touch observer with synthetic mouse events from Finger, which
 * sends each press, move and release through the window so that Qt picks the widget under the
 * point. GestureFixture builds a 320x480 window covered by a panel, with an 80x40 button at (10,
 * 10), and every test attaches its recognizers to the panel. The tests check state sequences,
 * reported locations, delegate filtering, enabling and timing. The timing test uses the virtual
 * clock, so long presses need no real waiting.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "test_b_Finger.h"
#include "ui/Button.h"
#include "ui/Gestures.h"
#include "ui/TableView.h"

namespace {

struct GestureFixture : ::testing::Test {
    QWidget window;
    QWidget *panel = nullptr;
    Button *button = nullptr;
    // The window is shown last, after the tree is built, because Finger sends through the window
    // handle that a shown window has.
    void SetUp() override {
        window.resize(320, 480);
        panel = new QWidget(&window);
        panel->setGeometry(0, 0, 320, 480);
        button = new Button(panel);
        button->setGeometry(10, 10, 80, 40);
        window.show();
    }
};

TEST_F(GestureFixture, TapIsSeenInsideTheViewAndAlsoReachesTheButton) {
    int taps = 0, presses = 0;
    QList<QPointF> where;
    // The callback runs once per recognized tap, in state Ended. Its location is in panel
    // coordinates, which equal window coordinates because the panel sits at the origin.
    new TapGestureRecognizer(panel, [&](GestureRecognizer *g) {
        EXPECT_EQ(g->state(), GestureState::Ended);
        where << g->locationInView();
        ++taps;
    });
    button->addTarget(nullptr, ControlEvent::TouchUpInside,
                      [&](Control *, const TouchEvent &) { ++presses; });
    Finger finger(&window);
    // The first tap lands on the bare panel. The second lands on the button, yet the panel's
    // recognizer still sees it and the button still fires TouchUpInside, giving 2 taps and 1
    // press.
    finger.tap(QPoint(200, 300));
    finger.tap(QPoint(20, 20));
    finger.drag(QPoint(100, 100), QPoint(100, 200));  // a drag is no tap
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(where, QList<QPointF>({{200, 300}, {20, 20}}));
    EXPECT_EQ(presses, 1);
}

// Lets only touches on the table itself through, as the screens' keyboard-dismissing taps do.
class OnlyTheTable : public QObject, public GestureRecognizerDelegate {
public:
    QWidget *table = nullptr;
    // Accepts only when the touched widget is the table itself, so touches on its children, such
    // as the button, are refused.
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touched) override {
        return touched == table;
    }
};

TEST_F(GestureFixture, ADelegateCanRefuseATouch) {
    OnlyTheTable filter;
    filter.table = panel;
    int taps = 0;
    auto *tap = new TapGestureRecognizer(panel, [&](GestureRecognizer *) { ++taps; });
    tap->setDelegate(&filter);
    Finger finger(&window);
    finger.tap(QPoint(20, 20));    // on the button: refused
    finger.tap(QPoint(200, 300));  // on the panel: taken
    EXPECT_EQ(taps, 1);
}

TEST_F(GestureFixture, PanReportsStatesAndTranslation) {
    QList<GestureState> states;
    QPointF last;
    // addAction attaches the callback after construction, and it is called on each state change.
    auto *pan = new PanGestureRecognizer(panel);
    pan->addAction([&](GestureRecognizer *g) {
        states << g->state();
        last = static_cast<PanGestureRecognizer *>(g)->translationInView();
    });
    // Six steps from (20, 200) to (200, 210).
    Finger(&window).drag(QPoint(20, 200), QPoint(200, 210), 6);
    ASSERT_GE(states.size(), 3);
    EXPECT_EQ(states.first(), GestureState::Began);
    EXPECT_EQ(states[1], GestureState::Changed);
    EXPECT_EQ(states.last(), GestureState::Ended);
    // The translation is the end point minus the start point: (180, 10).
    EXPECT_EQ(last, QPointF(180, 10));  // more than 160 to the right: the swipe-back rule
    // After Ended, the recognizer is back in Possible, ready for the next gesture.
    EXPECT_EQ(pan->state(), GestureState::Possible);
}

TEST_F(GestureFixture, SwipeMatchesOnlyItsDirection) {
    QStringList seen;
    auto *left = new SwipeGestureRecognizer(panel, [&](GestureRecognizer *) { seen << "left"; });
    // Only the first drag, 150 px right to left, matches; the rightward and downward drags are
    // ignored.
    left->setDirection(SwipeGestureRecognizer::Left);
    Finger finger(&window);
    finger.drag(QPoint(250, 200), QPoint(100, 205));
    finger.drag(QPoint(100, 200), QPoint(250, 205));
    finger.drag(QPoint(200, 100), QPoint(200, 300));
    EXPECT_EQ(seen, QStringList({"left"}));
}

TEST_F(GestureFixture, LongPressBeginsAfterTheMinimumDuration) {
    // Time moves only through advance, so the timer that begins a long press fires at a known
    // moment.
    VirtualClock &clock = TestSupport::useVirtualClock();
    QList<GestureState> states;
    new LongPressGestureRecognizer(panel, [&](GestureRecognizer *g) { states << g->state(); });
    Finger finger(&window);
    finger.press(QPoint(200, 200));
    // At 0.3 s nothing has begun; by 0.6 s Began has fired, so the minimum duration lies between
    // the two.
    clock.advance(0.3);
    EXPECT_TRUE(states.isEmpty());
    clock.advance(0.3);
    EXPECT_EQ(states, QList<GestureState>({GestureState::Began}));
    finger.release(QPoint(200, 200));
    EXPECT_EQ(states.last(), GestureState::Ended);
    states.clear();
    finger.press(QPoint(200, 200));  // a short press is nothing
    clock.advance(0.2);
    finger.release(QPoint(200, 200));
    // Advancing after the release shows that no timer was left pending.
    clock.advance(1);
    EXPECT_TRUE(states.isEmpty());
}

TEST_F(GestureFixture, ADisabledRecognizerSeesNothing) {
    int taps = 0;
    auto *tap = new TapGestureRecognizer(panel, [&](GestureRecognizer *) { ++taps; });
    tap->setEnabled(false);
    Finger(&window).tap(QPoint(200, 300));
    EXPECT_EQ(taps, 0);
}

}  // namespace

namespace {

TEST_F(GestureFixture, RawTouchesFollowTheFingerAndCancelWhenTheViewHides) {
    QStringList log;
    // The observer reports raw touches on the panel to four callbacks.
    auto *touches = new TouchObserver(panel);
    touches->began = [&](const Touch &t) {
        log << QString("began %1,%2").arg(t.location.x()).arg(t.location.y());
    };
    touches->moved = [&](const Touch &) { log << "moved"; };
    touches->ended = [&](const Touch &t) { log << QString("ended %1").arg(t.location.x()); };
    touches->cancelled = [&](const Touch &) { log << "cancelled"; };
    Finger finger(&window);
    // Two steps from x 150 to 170 give moves at 160 and 170, then an end at 170.
    finger.drag(QPoint(150, 150), QPoint(170, 150), 2);
    EXPECT_EQ(log, QStringList({"began 150,150", "moved", "moved", "ended 170"}));
    log.clear();
    finger.tap(QPoint(20, 20));  // the button takes its own touches
    EXPECT_TRUE(log.isEmpty());
    finger.press(QPoint(150, 150));
    // Hiding the panel while the finger is down cancels the touch instead of ending it.
    panel->hide();
    EXPECT_EQ(log, QStringList({"began 150,150", "cancelled"}));
}

}  // namespace
