/*
 * Tests for view animations, keyframe animations, transitions, image-frame playback and an
 * animated cell deselect. Outside the LiveAnimations fixture, animations are off, and each call
 * must apply its end state and report completion before it returns. LiveAnimations swaps in a
 * virtual clock and turns animations on, so each clock->advance moves every running animation by
 * exactly that much time. The tests can then check a value partway through and the moment of
 * completion. Flight and flightOf build the same path-and-scale keyframe animation each time, and
 * its delegate logs start and stop using the animation's "name" value.
 */
#include <gtest/gtest.h>

#include "platform/Animations.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "ui/ImageView.h"
#include "ui/KeyframeAnimation.h"
#include "ui/Transition.h"
#include "ui/ViewAnimation.h"

namespace {

// Turns animations on for one test and drives them with the virtual clock.
struct LiveAnimations : ::testing::Test {
    // Set in SetUp from useVirtualClock; per its header, the swap is undone at the end of the
    // test.
    VirtualClock *clock = nullptr;
    void SetUp() override {
        clock = &TestSupport::useVirtualClock();
        Animations::setEnabled(true);
    }
    // Animations are switched off again, so later tests in the same process start with animations
    // off, which the plain TEST cases rely on.
    void TearDown() override { Animations::setEnabled(false); }
};

// No fixture, so animations are off: the frame, alpha and transform land at once, and the
// completion runs with true before animate returns.
TEST(ViewAnimations, FinishAtOnceWhenAnimationsAreOff) {
    QWidget parent;
    QWidget view(&parent);
    view.setGeometry(0, 0, 100, 100);
    bool finished = false;
    ViewAnimation::animate(
        0.3,
        [&](ViewAnimation::Changes &c) {
            c.setFrame(&view, QRectF(-260, 0, 100, 100));
            c.setAlpha(&view, 0.5);
            c.setTransform(&view, QTransform().rotate(180));
        },
        [&](bool done) { finished = done; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(view.geometry(), QRect(-260, 0, 100, 100));
    EXPECT_DOUBLE_EQ(View::alpha(&view), 0.5);
    EXPECT_EQ(View::transform(&view), QTransform().rotate(180));
}

// The animation is linear, 0 to 200 over 0.4 s: at 0.2 s x is about 100 (allowing 5), and after
// 0.45 s, past the duration, x is exactly 200 and the completion has run once.
TEST_F(LiveAnimations, FramesMoveAlongTheCurveAndCompleteOnTime) {
    QWidget parent;
    QWidget view(&parent);
    view.setGeometry(0, 0, 100, 100);
    int completions = 0;
    ViewAnimation::Options options;
    options.curve = AnimationCurve::Linear;
    ViewAnimation::animate(
        0.4, [&](ViewAnimation::Changes &c) { c.setFrame(&view, QRectF(200, 0, 100, 100)); },
        [&](bool finished) { completions += finished ? 1 : 0; }, options);
    EXPECT_EQ(view.x(), 0);
    clock->advance(0.2);
    EXPECT_NEAR(view.x(), 100, 5);
    EXPECT_EQ(completions, 0);
    clock->advance(0.25);
    EXPECT_EQ(view.x(), 200);
    EXPECT_EQ(completions, 1);
}

// The second animate comes 0.1 s into the first: the first jumps to its end and completes with
// true, and the second completes with true after its own second.
TEST_F(LiveAnimations, ANewAnimationOfTheViewEndsTheOldOne) {
    QWidget parent;
    QWidget view(&parent);
    view.setGeometry(0, 0, 10, 10);
    QList<bool> ends;
    ViewAnimation::animate(
        1, [&](ViewAnimation::Changes &c) { c.setFrame(&view, QRectF(100, 0, 10, 10)); },
        [&](bool f) { ends << f; });
    clock->advance(0.1);
    ViewAnimation::animate(
        1, [&](ViewAnimation::Changes &c) { c.setAlpha(&view, 0); }, [&](bool f) { ends << f; });
    EXPECT_EQ(view.x(), 100);  // the old one jumped to its end
    clock->advance(1.1);
    EXPECT_EQ(ends, QList<bool>({true, true}));
    EXPECT_DOUBLE_EQ(View::alpha(&view), 0);
}

// The add-to-cart flight: a path with a scale in one group, values riding along.
class Flight : public QObject, public AnimationDelegate {
public:
    QStringList log;
    QWidget *flown = nullptr;
    void animationDidStart(KeyframeAnimation *a) override {
        log << "start:" + a->value("name").toString();
    }
    // The view is recovered from the animation's stored values; qobject_cast leaves flown null if
    // that value is not a QWidget.
    void animationDidStop(KeyframeAnimation *a, bool finished) override {
        log << QString("stop:%1:%2").arg(a->value("name").toString()).arg(finished);
        flown = qobject_cast<QWidget *>(a->value("imageViewBeingAnimated").value<QObject *>());
    }
};

KeyframeAnimation *flightOf(QWidget *view, Flight *delegate, const QString &name) {
    auto *animation = new KeyframeAnimation;
    QPainterPath path(QPointF(50, 50));
    path.quadTo(QPointF(150, -50), QPointF(250, 400));
    animation->setPath(path);
    animation->setScale(1, 0.3);
    animation->setDuration(1);
    animation->setRemovedOnCompletion(false);
    animation->setDelegate(delegate);
    animation->setValue("name", name);
    animation->setValue("imageViewBeingAnimated", QVariant::fromValue<QObject *>(view));
    return animation;
}

// With animations off, both delegate calls come at once with finished = 1, and the view is left at
// the path's end with a scale of 0.3 on both axes.
TEST(KeyframeAnimations, StartAndStopAtOnceWithTheirValuesWhenOff) {
    QWidget parent;
    ImageView image(&parent);
    image.setGeometry(0, 0, 100, 100);
    Flight flight;
    KeyframeAnimation::add(&image, flightOf(&image, &flight, "cart"), "fly");
    EXPECT_EQ(flight.log, QStringList({"start:cart", "stop:cart:1"}));
    EXPECT_EQ(flight.flown, &image);
    EXPECT_EQ(View::frame(&image).center(), QPointF(250, 400));  // held at the end
    EXPECT_NEAR(View::transform(&image).m11(), 0.3, 1e-9);
    EXPECT_NEAR(View::transform(&image).m22(), 0.3, 1e-9);
}

// At 0.5 s the centre must lie strictly inside the path, away from both its start x of 50 and its
// end x of 250. Adding under the same key "fly" stops the running one with finished = 0 before the
// new one starts.
TEST_F(LiveAnimations, KeyframePathIsPacedAndAKeyReplacesTheRunningOne) {
    QWidget parent;
    ImageView image(&parent);
    image.setGeometry(0, 0, 100, 100);
    Flight flight;
    KeyframeAnimation::add(&image, flightOf(&image, &flight, "first"), "fly");
    clock->advance(0.5);
    EXPECT_EQ(flight.log, QStringList({"start:first"}));
    const QPointF middle = View::frame(&image).center();
    EXPECT_GT(middle.x(), 60);
    EXPECT_LT(middle.x(), 240);
    KeyframeAnimation::add(&image, flightOf(&image, &flight, "second"), "fly");
    EXPECT_EQ(flight.log, QStringList({"start:first", "stop:first:0", "start:second"}));
    clock->advance(1.1);
    EXPECT_EQ(flight.log.last(), "stop:second:1");
}

// The rotation goes from 0 to π in 0.2 s, autoreverses and repeats 3 times. With each repeat going
// there and back, that is 0.2 × 2 × 3 = 1.2 s, which the 1.3 s advanced covers. Since
// removedOnCompletion is left unset, the view's transform is back to identity at the end.
TEST_F(LiveAnimations, RemovedOnCompletionRestoresTheView) {
    QWidget parent;
    QWidget view(&parent);
    view.setGeometry(10, 10, 20, 20);
    auto *spin = new KeyframeAnimation;
    spin->setRotation(0, M_PI);
    spin->setDuration(0.2);
    spin->setAutoreverses(true);
    spin->setRepeatCount(3);
    bool stopped = false;
    struct Stop : AnimationDelegate {
        bool *flag;
        void animationDidStop(KeyframeAnimation *, bool finished) override { *flag = finished; }
    } stop;
    stop.flag = &stopped;
    spin->setDelegate(&stop);
    KeyframeAnimation::add(&view, spin, "rotate");
    clock->advance(0.1);
    EXPECT_FALSE(View::transform(&view).isIdentity());
    clock->advance(1.2);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(View::transform(&view).isIdentity());
}

// With animations off, each of the three transition types completes during apply, and no subview
// is left on the view.
TEST(Transitions, CompleteAtOnceWhenOff) {
    QWidget view;
    view.resize(50, 50);
    int done = 0;
    for (auto type :
         {Transition::Type::Fade, Transition::Type::Push, Transition::Type::FlipFromRight})
        Transition::apply(&view, type, Transition::Subtype::FromTop, 0.6, [&] { ++done; });
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(View::subviews(&view).isEmpty());
}

// During the fade the view has exactly one subview, and it is gone once the fade ends: 0.3 s of
// 0.6 is not done, and 0.7 s is.
TEST_F(LiveAnimations, AFadeKeepsTheOldLookOverTheViewUntilItEnds) {
    QWidget view;
    view.resize(50, 50);
    bool done = false;
    Transition::fade(&view, 0.6, [&] { done = true; });
    EXPECT_EQ(View::subviews(&view).size(), 1);
    clock->advance(0.3);
    EXPECT_FALSE(done);
    clock->advance(0.4);
    EXPECT_TRUE(done);
    EXPECT_TRUE(View::subviews(&view).isEmpty());
}

// There are 33 frames over 2 s, so halfway through comes frame 33 × 0.5 = 16.5, checked as 16 ± 1.
// With a repeat count of 1, playing has stopped after 2.1 s.
TEST_F(LiveAnimations, ImageFramesPlayOverTheirDuration) {
    ImageView view;
    QList<QPixmap> frames;
    for (int i = 0; i < 33; ++i) frames << QPixmap(2, 2);
    view.setAnimationImages(frames);
    view.setAnimationDuration(2);
    view.setAnimationRepeatCount(1);
    view.startAnimating();
    clock->advance(1.0);
    EXPECT_NEAR(view.animationFrame(), 16, 1);
    clock->advance(1.1);
    EXPECT_FALSE(view.isAnimating());
}

}  // namespace

#include "ui/TableViewCell.h"

namespace {

// The selection state changes at once while the look fades. At (100, 20) the green channel starts
// below 200 (the tint), rises by 0.15 s, and is pure white by 0.35 s.
TEST_F(LiveAnimations, AnAnimatedDeselectFadesTheSelectionOut) {
    TableViewCell cell(TableViewCell::Style::Default, "c");
    cell.resize(320, 44);
    cell.setSelected(true);
    cell.setSelected(false, true);
    EXPECT_FALSE(cell.isSelected());  // at once, though the look fades
    // Each call grabs the cell again, so it shows the look at the clock's current time.
    auto pinkAt = [&] { return cell.grab().toImage().pixelColor(100, 20); };
    const QColor start = pinkAt();
    EXPECT_LT(start.green(), 200);
    clock->advance(0.15);
    const QColor middle = pinkAt();
    EXPECT_GT(middle.green(), start.green());
    clock->advance(0.2);
    EXPECT_EQ(pinkAt(), QColor(255, 255, 255));
}

}  // namespace
