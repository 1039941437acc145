/*
 * Drives simulated fingers over a side-panel container whose centre holds a vertically scrolling
 * list, which in turn holds a paging carousel and a plain row, and checks which view ends up
 * owning each touch. A virtual clock is advanced by hand, so swipe speeds, holds and coasting are
 * exact. The tiles count taps and cancels, which shows whether content kept a touch or lost it to
 * a scroll view or to the panel.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "test_b_Finger.h"
#include "ui/ScrollView.h"
#include "ui/SidePanelController.h"
#include "ui/TouchArbiter.h"
#include "ui/ViewController.h"

namespace {

// Plain content that takes presses: a tap is a release, and it hears when it loses a touch.
class Tile : public QWidget {
public:
    using QWidget::QWidget;
    int taps = 0;
    int cancels = 0;
    bool pressedNow = false;

protected:
    bool event(QEvent *e) override {
        // A cancel clears the press, so the release that follows is not counted as a tap.
        if (e->type() == TouchArbiter::cancelEventType()) {
            ++cancels;
            pressedNow = false;
            return true;
        }
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent *) override { pressedNow = true; }
    void mouseReleaseEvent(QMouseEvent *) override {
        // Only a release that follows an uncancelled press counts as a tap.
        if (pressedNow) ++taps;
        pressedNow = false;
    }
};

// A side-panel container whose centre holds a vertical list: a carousel of three tiles on top
// and a plain tile (a row) below it.
struct TouchFixture : testing::Test {
    Window window;
    ViewController *centre = new ViewController;
    ViewController *panel = new ViewController;
    SidePanelController *side = new SidePanelController(centre, panel);
    ScrollView *list = nullptr;
    ScrollView *carousel = nullptr;
    QList<Tile *> pictures;
    Tile *row = nullptr;
    VirtualClock *clock = nullptr;

    void SetUp() override {
        // The virtual clock must be in use before any touch, since swipe speeds and holds are
        // measured on it.
        clock = &TestSupport::useVirtualClock();
        window.setRootViewController(side);
        window.makeKeyAndVisible();
        side->setEnabled(true);
        // Full-view panning lets a drag anywhere on the centre open the panel, so the tests show
        // that scroll views get to take drags first.
        side->setPanningMode(SidePanelController::FullViewPanning);
        list = new ScrollView(centre);
        list->setGeometry(centre->rect());
        list->setContentSize(QSizeF(320, 2000));
        list->show();
        carousel = new ScrollView;
        carousel->setPagingEnabled(true);
        // Three pages of 320 with paging on, so a sideways drag settles on a whole page, such as
        // offset 320.
        carousel->setContentSize(QSizeF(320 * 3, 150));
        list->addSubview(carousel, QRectF(0, 0, 320, 150));
        for (int i = 0; i < 3; ++i) {
            auto *tile = new Tile;
            carousel->addSubview(tile, QRectF(320 * i, 0, 320, 150));
            pictures << tile;
        }
        row = new Tile;
        // The row sits below the carousel, 200 to 280 down the list, with nothing inside it that
        // scrolls sideways.
        list->addSubview(row, QRectF(0, 200, 320, 80));
        TestSupport::processEvents();
    }

    // A finger moving over 6 frames of 16 ms, as a real swipe does, then held still for
    // holdSeconds before it lifts.
    void swipe(const QPoint &from, const QPoint &to, double holdSeconds = 0) {
        Finger finger(centre);
        finger.press(from);
        for (int i = 1; i <= 6; ++i) {
            clock->advance(0.016);
            // Each step adds a sixth of the path, rounded to the nearest point; for example, from
            // y 120 to 20 the finger passes 103, 87, 70, 53, 37 and 20.
            finger.move(from + (to - from) * i / 6);
        }
        if (holdSeconds > 0) clock->advance(holdSeconds);
        finger.release(to);
        // Two seconds of virtual time let any flick or paging run to its end before the offsets
        // are read.
        clock->advance(2);
        TestSupport::processEvents();
    }
};

TEST_F(TouchFixture, ADragOnContentBecomesTheDragOfTheScrollViewThatCanFollowIt) {
    struct Case {
        const char *what;
        QPoint from, to;
        qreal listY, carouselX;
        int pictureCancels, rowCancels;
    };
    const Case cases[] = {
        {"vertical on a picture", {160, 120}, {160, 20}, 100, 0, 1, 0},
        {"sideways on a picture", {300, 75}, {100, 80}, 0, 320, 1, 0},
        {"vertical on a row", {160, 260}, {160, 160}, 100, 0, 0, 1},
    };
    for (const Case &c : cases) {
        // Each case starts from the top with zeroed counts, since the fixture's views carry over
        // from one case to the next.
        list->setContentOffset({0, 0});
        carousel->setContentOffset({0, 0});
        for (Tile *t : pictures) t->cancels = t->taps = 0;
        row->cancels = row->taps = 0;
        swipe(c.from, c.to);
        // A flick coasts on past where the finger let go.
        if (c.listY > 0)
            EXPECT_GE(list->contentOffset().y(), c.listY) << c.what;
        else
            EXPECT_EQ(list->contentOffset().y(), 0) << c.what;
        // A 200 px leftward drag on the first page settles the carousel on its second page at 320,
        // while the vertical cases leave it at 0.
        EXPECT_EQ(carousel->contentOffset().x(), c.carouselX) << c.what;
        // The picture hears a cancel whenever a scroll view takes its touch, whichever scroll view
        // that is; the row is not touched by those drags.
        EXPECT_EQ(pictures[0]->cancels, c.pictureCancels) << c.what;
        EXPECT_EQ(row->cancels, c.rowCancels) << c.what;
        EXPECT_EQ(pictures[0]->taps + row->taps, 0) << c.what;
        EXPECT_FALSE(pictures[0]->pressedNow || row->pressedNow) << c.what;
        // A scroll view took every drag, so none of them reached the side panel.
        EXPECT_FALSE(side->isRightOpen()) << c.what;
    }
}

TEST_F(TouchFixture, AFingerThatStopsBeforeLiftingLeavesTheListWhereItLetGo) {
    const struct {
        double hold;
        bool coasts;
    } cases[] = {{0, true}, {0.05, true}, {0.3, false}, {1.0, false}};
    for (const auto &c : cases) {
        list->setContentOffset({0, 0});
        // A 100 px drag upward: with no hold it flicks past 150, and a 0.05 s pause still coasts,
        // but a pause of 0.3 s or more before lifting leaves the offset at about 100, the distance
        // dragged.
        swipe(QPoint(160, 400), QPoint(160, 300), c.hold);
        if (c.coasts)
            EXPECT_GT(list->contentOffset().y(), 150) << c.hold;
        else
            EXPECT_NEAR(list->contentOffset().y(), 100, 1) << c.hold;
    }
}

TEST_F(TouchFixture, AStillTapOrAWobbleStaysWithTheContent) {
    Finger finger(centre);
    finger.tap(QPoint(160, 75));
    // A 4 by 6 px wobble on the row stays a tap, being too small for the list to take it.
    finger.drag(QPoint(160, 240), QPoint(164, 246));
    EXPECT_EQ(pictures[0]->taps, 1);
    EXPECT_EQ(row->taps, 1);
    EXPECT_EQ(pictures[0]->cancels + row->cancels, 0);
    EXPECT_EQ(list->contentOffset().y(), 0);
}

TEST_F(TouchFixture, OnlyADragNoScrollViewTookOpensTheSidePanel) {
    // The row cannot move sideways, so a long drag left on it is the panel's.
    swipe(QPoint(300, 240), QPoint(100, 245));
    // The list's content is only as wide as its view, so it cannot take the sideways drag either.
    EXPECT_TRUE(side->isRightOpen());
    EXPECT_EQ(row->taps, 0);
}

TEST_F(TouchFixture, TheCentresLedgeClosesTheOpenPanelOnATapOrADrag) {
    for (bool drag : {false, true}) {
        // With panning off, the drag case shows that the ledge closes the panel by itself rather
        // than through panel panning.
        side->setPanningMode(drag ? SidePanelController::NoPanning
                                  : SidePanelController::FullViewPanning);
        side->openRight(false);
        ASSERT_TRUE(side->isRightOpen());
        // The finger works in the container's own coordinates, so x 20 lands on the strip of the
        // centre left showing beside the open panel.
        Finger finger(side);
        if (drag)
            finger.drag(QPoint(20, 300), QPoint(200, 300));
        else
            finger.tap(QPoint(20, 300));
        TestSupport::processEvents();
        EXPECT_FALSE(side->isRightOpen()) << drag;
        // The touch reached neither the centre's content nor anything under the ledge.
        EXPECT_EQ(row->taps + pictures[0]->taps, 0);
    }
    // Closed, the strip is the centre's again.
    Finger(side).tap(QPoint(20, 240));
    // Only this last tap reaches the row, since none of the loop's touches reached any content.
    EXPECT_EQ(row->taps, 1);
}

}  // namespace
