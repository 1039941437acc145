#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <vector>

// Timing curves of the phone's view animations.
enum class AnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };
qreal applyCurve(AnimationCurve curve, qreal t);

// Drives one animation on the clock of the platform layer (1/60 s steps). With the
// process-wide switch off (tests), or a zero duration, it jumps to the end at once and
// calls done(true) before run() returns. The animation stops (done(false)) when cancelled
// or when its context dies without finishing (then done is not called).
class Animator : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void(qreal progress)>;
    using Done = std::function<void(bool finished)>;

    static QPointer<Animator> run(QObject *context, double duration, Step step, Done done = {},
                                  double delay = 0);
    void cancel();
    void finishNow();

private:
    Animator(QObject *context, double duration, double delay, Step step, Done done);
    void tick();
    void end(bool finished, bool jumpToEnd);

    double m_duration;
    double m_start;
    Step m_step;
    Done m_done;
    bool m_ended = false;
};

// Block-style view animations: changes are recorded against the views, then animated from
// their current values to the recorded ones.
//
//   ViewAnimation::animate(0.3, [&](ViewAnimation::Changes &c) { c.setFrame(panel, r);
//   c.setAlpha(mask, 0); },
//                          [](bool finished) { ... });
namespace ViewAnimation {

class Changes {
public:
    void setFrame(QWidget *view, const QRectF &frame);
    void setAlpha(QWidget *view, qreal alpha);
    void setTransform(QWidget *view, const QTransform &transform);
    void setCenter(QWidget *view, const QPointF &center);

    struct Change {
        QPointer<QWidget> view;
        enum Kind { Frame, Alpha, Transform } kind = Frame;
        QRectF fromFrame, toFrame;
        qreal fromAlpha = 1, toAlpha = 1;
        QTransform fromTransform, toTransform;
    };
    std::vector<Change> changes;
};

struct Options {
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    bool beginFromCurrentState = false;
};

// Calls completion(true) when the animation ends (at once when animations are off).
void animate(double duration, const std::function<void(Changes &)> &changes,
             std::function<void(bool finished)> completion = {}, Options options = {});
// Cancels every running view animation on the view, leaving the end values in place.
void removeAllAnimations(QWidget *view);

}  // namespace ViewAnimation
