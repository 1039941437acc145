/*
 * Drives four custom controls through real taps, drags and key events in a test window, and checks
 * both their state and what they report. The picker fixture wires a delegate, parents the overlay
 * to the window and reloads its wheel. Tests then watch through a QPointer whether the overlay
 * deletes itself. The star rating, switch and segment tests build each control in the window host
 * and record delegate calls or control events, so that taps can be matched against reports. A
 * pixel test grabs the painted switch to check that nothing shows outside its track and knob.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ViewsTestSupport.h"
#include "support/TestSupport.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "views/Controls.h"

namespace {

// ---- Picker overlay

class PickerOwner : public LanqiCommonPickerViewDelegate {
public:
    // Row count and titles come from the same three-entry list, so the wheel's rows and titles
    // stay in step.
    std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *) override { return int(titles.size()); }
    std::optional<QStringList> titleForPickerView(LanqiCommonPickerView *) override { return titles; }
    QStringList titles{"S", "M", "L"};
};
// Adds the selection interface on top of the plain owner; the test that uses only the plain owner
// expects confirm to leave the overlay open.
class ConfirmingOwner : public PickerOwner, public LanqiCommonPickerViewSelection {
public:
    void lanqiCommonPickerView(LanqiCommonPickerView *, int row, int component) override {
        // Each confirm appends one (row, component) pair, so the list both counts confirms and
        // keeps their order.
        confirmed.append({row, component});
    }
    QList<std::pair<int, int>> confirmed;
};

struct PickerFixture : ::testing::Test {
    // Builds the picker on a 480-high panel frame, hands it the owner, parents it to the test
    // window and shows it. The wheel is reloaded after the delegate is set, so its row count comes
    // from the owner.
    LanqiCommonPickerView *make(LanqiCommonPickerViewDelegate *owner) {
        auto *picker = new LanqiCommonPickerView(LanqiCommonPickerView::standardPanelFrame(480));
        picker->setM_delegate(owner);
        picker->setParent(window.window.get());
        picker->show();
        picker->m_pickerView()->reloadAllComponents();
        return picker;
    }
    TestWindow window;
};

// Both close paths run with a fresh owner and picker: way 0 taps cancel, and way 1 taps the dimmed
// area above the panel.
TEST_F(PickerFixture, CancelAndDimmedAreaCloseWithoutTellingTheDelegate) {
    for (int way = 0; way < 2; ++way) {
        ConfirmingOwner owner;
        // The QPointer turns null once the overlay deletes itself, which is how closing is
        // observed.
        QPointer<LanqiCommonPickerView> picker = make(&owner);
        if (way == 0)
            Finger(picker->cancelButton()).tap(QPointF(20, 15));
        else
            Finger(picker).tap(QPointF(160, 100));  // above the panel
        // Deletion happens on queued events, so they are drained before the checks.
        TestSupport::processEvents();
        EXPECT_TRUE(owner.confirmed.isEmpty());
        EXPECT_TRUE(picker.isNull()) << way;
    }
}

TEST_F(PickerFixture, ConfirmHandsTheWheelsRowAndCloses) {
    ConfirmingOwner owner;
    QPointer<LanqiCommonPickerView> picker = make(&owner);
    EXPECT_EQ(picker->m_pickerView()->numberOfRowsInComponent(0), 3);
    // Row 2 is selected in code rather than by a drag; confirm must still report it, so the
    // reported row is read from the wheel.
    picker->m_pickerView()->selectRow(2, 0);  // preselected, never moved by the user
    Finger(picker->okButton()).tap(QPointF(20, 15));
    TestSupport::processEvents();
    EXPECT_EQ(owner.confirmed, (QList<std::pair<int, int>>{{2, 0}}));
    EXPECT_TRUE(picker.isNull());
}

TEST_F(PickerFixture, ConfirmWithoutSelectionAnswerLeavesTheOverlayOpen) {
    PickerOwner owner;
    QPointer<LanqiCommonPickerView> picker = make(&owner);
    // The plain owner has no selection interface, so confirm has nobody to answer, and the overlay
    // must neither close nor start closing.
    picker->doPickOK();
    TestSupport::processEvents();
    ASSERT_FALSE(picker.isNull());
    EXPECT_FALSE(picker->isClosing());
    // The overlay stayed alive, so the test deletes it itself.
    delete picker;
}

TEST_F(PickerFixture, RowsAndTitlesFromDelegateOrElementCount) {
    struct EmptyTitles : LanqiCommonPickerViewDelegate {
        std::optional<QStringList> titleForPickerView(LanqiCommonPickerView *) override { return QStringList(); }
    } empty;
    QPointer<LanqiCommonPickerView> picker = make(&empty);
    // The delegate returns an empty title list, so after the reload the row count falls back to
    // the element count, here 4.
    picker->m_elementNum = 4;
    picker->m_pickerView()->reloadAllComponents();
    EXPECT_EQ(picker->m_pickerView()->numberOfRowsInComponent(0), 4);
    // Titles are read from the delegate at call time. The empty list gives an empty title; after
    // switching to the titled owner, row 1 gives M and the cached array equals the owner's list.
    EXPECT_EQ(picker->pickerViewTitleForRow(nullptr, 1, 0), "");
    PickerOwner titled;
    picker->setM_delegate(&titled);
    EXPECT_EQ(picker->pickerViewTitleForRow(nullptr, 1, 0), "M");
    EXPECT_EQ(picker->m_pickerArray, titled.titles);
    // A wheel selection of row 2 is kept as the pending row.
    picker->pickerViewDidSelectRow(nullptr, 2, 0);
    EXPECT_EQ(picker->m_newRowIndex, 2);
    delete picker;
}

// Keys as the desktop keyboard sends them: to the window, which hands them to its focus.
void typeIntoWindow(QWidget *window, const QString &text) {
    for (const QChar c : text) {
        // The key code is the upper-case character's code and the text is the character itself.
        // Press and release both go to the window handle, so the window's focus routing decides
        // which widget receives them.
        QKeyEvent down(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window->windowHandle(), &down);
        QKeyEvent up(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window->windowHandle(), &up);
    }
}

TEST_F(PickerFixture, KeysTypedWhileItShowsDoNotReachTheFieldUnderIt) {
    auto *field = new TextField(window.host());
    field->setGeometry(20, 80, 280, 31);
    field->show();
    // Tapping the field makes it first responder, and typing 12 confirms the routing works before
    // the picker appears.
    Finger(field).tap(QPointF(40, 15));
    ASSERT_TRUE(field->isFirstResponder());
    typeIntoWindow(window.window.get(), "12");
    ASSERT_EQ(field->text(), "12");

    ConfirmingOwner owner;
    QPointer<LanqiCommonPickerView> picker = make(&owner);
    // While the overlay is shown, keys sent to the window must leave the field's text unchanged.
    typeIntoWindow(window.window.get(), "99");
    EXPECT_EQ(field->text(), "12");

    Finger(picker->cancelButton()).tap(QPointF(20, 15));
    // Closing finishes asynchronously, so the test waits until the picker is gone; after that the
    // field gets both keys and focus back.
    ASSERT_TRUE(TestSupport::waitUntil([&picker] { return picker.isNull(); }));
    typeIntoWindow(window.window.get(), "3");
    EXPECT_EQ(field->text(), "123");
    EXPECT_TRUE(field->isFirstResponder());
    // Gives up focus before the window is torn down.
    field->resignFirstResponder();
}

// ---- Star rating

class RatingRecorder : public LQStarRatingViewDelegate {
public:
    // Records every reported rating in order, so a tap that reports more than once can be checked
    // report by report.
    void newRating(LQStarRatingView *, float rating) override { ratings.append(rating); }
    QList<float> ratings;
};

QPixmap square(int side, const QColor &color) {
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return pixmap;
}

struct StarFixture : ::testing::Test {
    void SetUp() override {
        // With 20-point stars, the 14 gives the 34-point pitch that the tap tests below use.
        view = new LQStarRatingView(QRectF(0, 0, 161, 40), 14, window.host());
        // Stars 20 points wide: the touch rules read the star picture's width.
        view->setStar(square(20, Qt::gray), square(20, Qt::yellow));
        view->setDelegate(&recorder);
        view->show();
    }
    TestWindow window;
    LQStarRatingView *view = nullptr;
    RatingRecorder recorder;
};

TEST_F(StarFixture, FreshViewRatesZeroWithNoStarLit) {
    EXPECT_EQ(view->rating(), 0.f);
    EXPECT_EQ(view->litStarCount(), 0);
}

TEST_F(StarFixture, SetRatingTruncates) {
    // 3.7 lights 3 stars and reads back as 3, so the fraction is dropped rather than rounded.
    view->setRating(3.7f);
    EXPECT_EQ(view->litStarCount(), 3);
    EXPECT_EQ(view->rating(), 3.f);
    view->setRating(0);
    EXPECT_EQ(view->litStarCount(), 0);
    EXPECT_EQ(view->rating(), 0.f);
}

TEST_F(StarFixture, TapPositionsLightStarsUpToThePitch) {
    struct Case {
        qreal x;
        int lit;
    };
    // The lit count is floor(x / 34) + 1: x 33 gives 1, x 34 gives 2, x 100 (about 2.9 pitches)
    // gives 3, and x 140 gives 5.
    for (const Case &c : {Case{33, 1}, Case{34, 2}, Case{100, 3}, Case{140, 5}}) {
        view->setRating(0);
        recorder.ratings.clear();
        // A bare move far to the left sends the slide code down its reset path without a press.
        // The rating is then set to 0 again, so each tap starts from nothing.
        view->touchesMoved(QPointF(-1000, 0));  // no slide effect: reset path only
        view->setRating(0);
        Finger(view).tap(QPointF(c.x, 20));
        EXPECT_EQ(view->litStarCount(), c.lit) << c.x;
        EXPECT_EQ(view->rating(), float(c.lit)) << c.x;
        ASSERT_FALSE(recorder.ratings.isEmpty());
        // Every report made during the tap must carry the final count, not an intermediate one.
        for (float r : recorder.ratings) EXPECT_EQ(r, float(c.lit));
    }
}

TEST_F(StarFixture, TappingLitStarsKeepsOrLowers) {
    view->setRating(4);
    // 3*34+5 = 107 lands on star 4, which is already the highest lit, so the rating stays 4. 34+5
    // = 39 lands on star 2 and lowers the rating to 2.
    Finger(view).tap(QPointF(3 * 34 + 5, 20));  // the highest lit star
    EXPECT_EQ(view->rating(), 4.f);
    Finger(view).tap(QPointF(34 + 5, 20));
    EXPECT_EQ(view->rating(), 2.f);
    EXPECT_EQ(view->litStarCount(), 2);
}

TEST_F(StarFixture, TapBesideTheStarsReportsTheUnchangedRating) {
    // A 250-wide view leaves room past the fifth star, which ends at 5*34 = 170.
    auto *wide = new LQStarRatingView(QRectF(0, 60, 250, 40), 14, window.host());
    wide->setStar(square(20, Qt::gray), square(20, Qt::yellow));
    wide->setDelegate(&recorder);
    wide->show();
    wide->setRating(2);
    // x 200 lies past the stars, so the reports repeat the existing 2 and no star changes.
    Finger(wide).tap(QPointF(200, 20));  // right of the fifth star
    ASSERT_FALSE(recorder.ratings.isEmpty());
    for (float r : recorder.ratings) EXPECT_EQ(r, 2.f);
    EXPECT_EQ(wide->litStarCount(), 2);
}

TEST_F(StarFixture, SlidingMovesTheRatingAndLeavingToTheLeftClearsIt) {
    view->setRating(1);
    Finger finger(view);
    finger.press(QPointF(10, 20));
    // A slide to 110 gives floor(110/34)+1 = 4, and a slide back to 40 gives 2.
    finger.move(QPointF(110, 20));
    EXPECT_EQ(view->rating(), 4.f);
    EXPECT_EQ(view->litStarCount(), 4);
    finger.move(QPointF(40, 20));
    EXPECT_EQ(view->rating(), 2.f);
    EXPECT_EQ(view->litStarCount(), 2);
    finger.move(QPointF(-20, 20));  // less than a pitch to the left still counts as star 0
    EXPECT_EQ(view->rating(), 1.f);
    // -40 is more than a full pitch to the left, which clears the rating to 0.
    finger.move(QPointF(-40, 20));
    EXPECT_EQ(view->rating(), 0.f);
    EXPECT_EQ(view->litStarCount(), 0);
    recorder.ratings.clear();
    // Release reports the rating the slide reached, here 0; value(0, -1) would yield -1 if nothing
    // had been reported.
    finger.release(QPointF(-40, 20));
    EXPECT_EQ(recorder.ratings.value(0, -1), 0.f);
}

// ---- Custom switch

struct SwitchFixture : ::testing::Test {
    void SetUp() override {
        control = new LQCustomSwitch(QRectF(0, 0, 60, 35), window.host());
        control->show();
        // An empty catch-all target sits beside the two counting targets, so counts come only from
        // ValueChanged and TouchDown.
        control->addTarget(nullptr, ControlEvent::AllEvents, [](Control *, const TouchEvent &) {});
        control->addTarget(nullptr, ControlEvent::ValueChanged, [this](Control *, const TouchEvent &) { ++changes; });
        control->addTarget(nullptr, ControlEvent::TouchDown, [this](Control *, const TouchEvent &) { ++downs; });
    }
    // Knob width in points, read from the knob image; the geometry checks are written in terms of
    // it.
    qreal kw() const { return pointSize(control->slectImage()).width(); }
    qreal stripX() const { return View::frame(control->switchBottomView()).x(); }
    qreal knobX() const { return View::frame(control->selectionImageView()).x(); }

    TestWindow window;
    LQCustomSwitch *control = nullptr;
    int changes = 0;
    int downs = 0;
};

TEST_F(SwitchFixture, FreshSwitchIsOnWithKnobRightAndStripAtZero) {
    EXPECT_TRUE(control->isOn());
    // On means the knob is flush right at 60 - kw, the strip is at x 0, and the strip's width is
    // 2*(60 - kw - 3) + kw, rounded.
    EXPECT_EQ(knobX(), 60 - kw());
    EXPECT_EQ(stripX(), 0);
    EXPECT_EQ(View::frame(control->switchBottomView()).width(), qRound(2 * (60 - kw() - 3) + kw()));
    // Setting on while already on moves the strip to x 4, the origin of stripFrame(true).
    control->setOn(true);
    EXPECT_EQ(stripX(), 4);
}

TEST_F(SwitchFixture, SettersNeverSendEvents) {
    // All three overloads, with or without the extra flags, change state silently. The last call
    // leaves the switch off, with the knob at 0 and the strip at the rounded minX.
    control->setOn(false);
    control->setOn(true, true);
    control->setOn(false, true, true);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(knobX(), 0);
    EXPECT_EQ(stripX(), qRound(control->minX()));
}

TEST_F(SwitchFixture, TapOnTheFarHalfFlipsOnce) {
    Finger finger(control);
    finger.tap(QPointF(45, 17));  // the knob's own half
    EXPECT_TRUE(control->isOn());
    EXPECT_EQ(changes, 0);
    // x 10 is the half away from a right-hand knob, so this tap flips the switch off and sends one
    // value change. Both taps count as touch-downs.
    finger.tap(QPointF(10, 17));
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(knobX(), 0);
}

TEST_F(SwitchFixture, WithoutClickChangeSelectedTapsOnlyReport) {
    // With click-to-change off, a far-half tap still sends a value change but leaves the state and
    // the knob where they were.
    control->setClickChangeSelected(false);
    Finger(control).tap(QPointF(10, 17));
    EXPECT_TRUE(control->isOn());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(knobX(), 60 - kw());
}

TEST_F(SwitchFixture, DragClampsAndEndsByTheStripsMiddle) {
    Finger finger(control);
    finger.press(QPointF(50, 17));
    // Moving in 10-point steps to well past the left edge clamps the knob at 0 and the strip at
    // the rounded minX.
    for (int x = 50; x >= -80; x -= 10) finger.move(QPointF(x, 17));
    EXPECT_EQ(knobX(), 0);
    EXPECT_EQ(stripX(), qRound(control->minX()));
    // Releasing left of the strip's middle settles the switch off, with exactly one change.
    finger.release(QPointF(-80, 17));
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(changes, 1);

    // A drag that ends where it started sends no value change; the next real one does again.
    finger.press(QPointF(10, 17));
    for (int x = 10; x <= 18; x += 2) finger.move(QPointF(x, 17));
    finger.release(QPointF(18, 17));
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(changes, 1);
    finger.press(QPointF(10, 17));
    // A drag out to 120 crosses the middle, so it ends on and sends the second change.
    for (int x = 10; x <= 120; x += 10) finger.move(QPointF(x, 17));
    finger.release(QPointF(120, 17));
    EXPECT_TRUE(control->isOn());
    EXPECT_EQ(changes, 2);
}

TEST(CustomSwitchGeometry, TravelLimitsFollowTheKnobSize) {
    LQCustomSwitch control(QRectF(0, 0, 60, 35));
    const qreal kw = pointSize(control.slectImage()).width();
    // minX = -(2*(60 - kw - 4) + kw) / 3. With kw 24 that is -(2*32 + 24) / 3 = -88/3, which the
    // branch below checks directly.
    EXPECT_DOUBLE_EQ(control.minX(), -(2 * (60 - kw - 4) + kw) / 3);
    // The on-strip starts at (4, 4), is 24 high and is 2*(60 - kw - 3) + kw wide.
    EXPECT_EQ(control.stripFrame(true), QRectF(4, 4, 2 * (60 - kw - 3) + kw, 24));
    if (kw == 24) {
        EXPECT_DOUBLE_EQ(control.minX(), -88.0 / 3);
    }
}

// The strip slides under a clear body: nothing of it may show outside the rounded track, in
// either state, whatever the ground colour (square corners and tint slivers beside the knob).
TEST(SwitchLooks, PaintsNothingOutsideItsPillAndKnob) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        TestWindow window;
        auto *ground = new QWidget(window.host());
        View::setFrame(ground, QRectF(0, 0, 100, 60));
        const QColor groundColour(20, 40, 200);
        ground->setStyleSheet(QStringLiteral("background: rgb(20, 40, 200);"));
        ground->setAttribute(Qt::WA_StyledBackground);
        // The switch sits at (20, 10) in the 100x60 ground, so the track and knob rects are
        // shifted by that offset to line up with the grabbed picture.
        auto *control = new LQCustomSwitch(QRectF(20, 10, 60, 35), ground);
        control->setOn(on);
        ground->show();
        const QImage picture = ground->grab().toImage();
        const QRectF track = control->trackRect().translated(20, 10);
        const QRectF knob = View::frame(control->selectionImageView()).translated(20, 10);
        // The allowed area is the rounded track plus the knob ellipse, each grown by one pixel for
        // antialiasing; winding fill keeps their union filled where the two shapes overlap.
        QPainterPath allowed;
        allowed.setFillRule(Qt::WindingFill);
        allowed.addRoundedRect(track.adjusted(-1, -1, 1, 1), track.height() / 2 + 1, track.height() / 2 + 1);
        allowed.addEllipse(knob.adjusted(-1, -1, 1, 1));
        int stray = 0;
        // Every pixel centre outside that area must match the ground colour exactly.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!allowed.contains(QPointF(x + 0.5, y + 0.5)) && picture.pixelColor(x, y) != groundColour)
                    ++stray;
        EXPECT_EQ(stray, 0);
        // Inside the track, away from the knob, the state's tint shows.
        const QPointF far = on ? QPointF(track.left() + 3, track.center().y())
                               : QPointF(track.right() - 3, track.center().y());
        // The sample point is 3 in from the track end away from the knob: left when on, right when
        // off.
        EXPECT_EQ(picture.pixelColor(far.toPoint()),
                  on ? control->switchBottomView()->onTintColor() : control->switchBottomView()->offTintColor());
    }
}

// ---- Segment control

class SegmentRecorder : public LSSegmentControllerDelegate {
public:
    // Records clicked indexes in order, including repeats.
    void LSSegmentControlleClicked(LSSegmentController *, int index) override { indexes.append(index); }
    QList<int> indexes;
};

TEST(SegmentControl, TitleSetsByTag) {
    // Tags 2 and 3 each give three titles; the unknown tag 9 falls back to the six-title set of
    // tag 1.
    EXPECT_EQ(LSSegmentController::titlesForTag(2), QStringList({"按分类", "按品牌", "按功效"}));
    EXPECT_EQ(LSSegmentController::titlesForTag(3), QStringList({"详情", "实拍", "口碑"}));
    EXPECT_EQ(LSSegmentController::titlesForTag(9), LSSegmentController::titlesForTag(1));
    EXPECT_EQ(LSSegmentController::titlesForTag(1).size(), 6);
}

TEST(SegmentControl, TouchesReportAndOnlyTheDelegateReskins) {
    TestWindow window;
    const QPixmap selected = square(10, Qt::red), normal = square(10, Qt::white);
    // The test expects three 320/3-wide segments titled from tag 2, with segment 0 in the selected
    // colour.
    auto *control = new LSSegmentController(QRectF(0, 0, 320, 44), selected, normal, 0, 3, 2, window.host());
    control->show();
    SegmentRecorder recorder;
    control->setDelegate(&recorder);
    const QColor pink = NSObjectExtend::colorWithHexString("9c1a42");
    EXPECT_EQ(control->segments()[0]->titleColor(), pink);
    EXPECT_EQ(control->segments()[1]->titleColor(), NSObjectExtend::colorWithHexString("707070"));
    EXPECT_EQ(control->segments()[1]->title(), "按品牌");
    // Segment 2 is the last third: x is 2*320/3 and width is 320/3, rounded through toRect.
    EXPECT_EQ(View::frame(control->segments()[2]), QRectF(320.0 / 3 * 2, 0, 320.0 / 3, 44).toRect());

    Finger(control).tap(QPointF(10, 20));  // the selected one still reports
    Finger(control).tap(QPointF(300, 20));
    EXPECT_EQ(recorder.indexes, (QList<int>{0, 2}));
    // Taps move the selected index and report it, yet the title colours stay as built.
    EXPECT_EQ(control->selectedindex(), 2);
    EXPECT_EQ(control->segments()[0]->titleColor(), pink);  // unchanged looks

    // Setting the index in code also reports it to the delegate.
    control->setSelectedindex(1);
    EXPECT_EQ(recorder.indexes.last(), 1);
    EXPECT_EQ(control->segments()[0]->titleColor(), pink);

    // Only reskinning recolours the titles: every segment turns white, and the selected index
    // stays 1.
    control->setSelectedImage(selected, normal, 1, 2);
    for (Button *segment : control->segments()) EXPECT_EQ(segment->titleColor(), QColor(Qt::white));
    EXPECT_EQ(control->selectedindex(), 1);
}

TEST(SegmentControl, ReskinWithoutSegmentsDoesNothingAndRatingsShowLabels) {
    // An empty title list gives no segments, and reskinning must then leave the list empty.
    LSSegmentController empty(QRectF(0, 0, 156, 29), QList<QPixmap>{}, 0);
    empty.setSelectedImage(QPixmap(), QPixmap(), 0, 2);
    EXPECT_TRUE(empty.segments().isEmpty());

    // Six segments carry visible labels. setButtonTitle with two subtitles puts the second
    // subtitle on label 1.
    LSSegmentController ratings(QRectF(0, 0, 320, 50), QPixmap(), QPixmap(), 0, 6, 1);
    ASSERT_EQ(ratings.segmentLabels().size(), 6);
    EXPECT_FALSE(ratings.segmentLabels()[0]->isHidden());
    ratings.setButtonTitle({"全部", "5分"}, QStringList{"(12)", "(3)"});
    EXPECT_EQ(ratings.segmentLabels()[1]->text(), "(3)");
}

}  // namespace
