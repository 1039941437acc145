/*
 * Runs time-based animations on the platform clock and builds block-style view animations on top
 * of them. An Animator ticks every 1/60 s and feeds its step the elapsed fraction of its duration.
 * At the end it calls the step with 1 and then calls done. animate() lets the caller record target
 * frames, alphas and transforms, each paired with the view's value at recording time. It then
 * drives all of them through one Animator whose context is the first live view.
 */
#include "ui/ViewAnimation.h"

#include <QCoreApplication>
#include <QEasingCurve>

#include "platform/Animations.h"
#include "platform/Clock.h"
#include "ui/ViewExtensions.h"

qreal applyCurve(AnimationCurve curve, qreal t) {
    // Progress outside 0..1 is clamped first; InQuad maps 0.5 to 0.25 and OutQuad maps it to 0.75.
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
        case AnimationCurve::Linear:
            return t;
        case AnimationCurve::EaseIn:
            return QEasingCurve(QEasingCurve::InQuad).valueForProgress(t);
        case AnimationCurve::EaseOut:
            return QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
        case AnimationCurve::EaseInOut:
            break;
    }
    return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(t);
}

QPointer<Animator> Animator::run(QObject *context, double duration, Step step, Done done,
                                 double delay) {
    // Only the sum is tested: duration 0 with a 0.2 s delay still creates an Animator, which waits
    // out the delay and ends at its first tick after that.
    if (!Animations::enabled() || duration + delay <= 0) {
        if (step) step(1.0);
        if (done) done(true);
        return nullptr;
    }
    return new Animator(context, duration, delay, std::move(step), std::move(done));
}

Animator::Animator(QObject *context, double duration, double delay, Step step, Done done)
    : QObject(context),
      m_duration(duration),
      m_start(Clock::current().uptime() + delay),
      m_step(std::move(step)),
      m_done(std::move(done)) {
    Timer::scheduled(1.0 / 60, true, this, [this] { tick(); });
}

void Animator::tick() {
    // A tick that comes after end() finds the flag set and is turned away.
    if (m_ended) return;
    const double elapsed = Clock::current().uptime() - m_start;
    if (elapsed < 0) return;
    if (m_duration <= 0 || elapsed >= m_duration) {
        end(true, true);
        return;
    }
    if (m_step) m_step(elapsed / m_duration);
}

void Animator::end(bool finished, bool jumpToEnd) {
    if (m_ended) return;
    // Set first, so a cancel or finish reached from inside step or done returns at once.
    m_ended = true;
    if (jumpToEnd && m_step) m_step(1.0);
    // done is taken out before deleteLater() and called last, so it runs once even if end() is
    // entered again.
    Done done = std::move(m_done);
    deleteLater();
    if (done) done(finished);
}

void Animator::cancel() { end(false, false); }
void Animator::finishNow() { end(true, true); }

namespace ViewAnimation {

void Changes::setFrame(QWidget *view, const QRectF &frame) {
    Change c;
    c.view = view;
    c.kind = Change::Frame;
    // The start value is read now, at recording time, not when the animation begins.
    c.fromFrame = View::frame(view);
    c.toFrame = frame;
    changes.push_back(c);
}

void Changes::setCenter(QWidget *view, const QPointF &center) {
    QRectF f = View::frame(view);
    f.moveCenter(center);
    setFrame(view, f);
}

void Changes::setAlpha(QWidget *view, qreal alpha) {
    Change c;
    c.view = view;
    c.kind = Change::Alpha;
    c.fromAlpha = View::alpha(view);
    c.toAlpha = alpha;
    changes.push_back(c);
}

void Changes::setTransform(QWidget *view, const QTransform &transform) {
    Change c;
    c.view = view;
    c.kind = Change::Transform;
    c.fromTransform = View::transform(view);
    c.toTransform = transform;
    changes.push_back(c);
}

namespace {
QTransform mix(const QTransform &a, const QTransform &b, qreal t) {
    return QTransform(a.m11() + (b.m11() - a.m11()) * t, a.m12() + (b.m12() - a.m12()) * t,
                      a.m21() + (b.m21() - a.m21()) * t, a.m22() + (b.m22() - a.m22()) * t,
                      a.dx() + (b.dx() - a.dx()) * t, a.dy() + (b.dy() - a.dy()) * t);
}

void apply(const Changes::Change &c, qreal t) {
    if (!c.view) return;
    switch (c.kind) {
        case Changes::Change::Frame: {
            const QRectF &a = c.fromFrame, &b = c.toFrame;
            // A plain linear blend: x going from 0 to 100 at t = 0.25 gives 25.
            View::setFrame(c.view, QRectF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t,
                                          a.width() + (b.width() - a.width()) * t,
                                          a.height() + (b.height() - a.height()) * t));
            break;
        }
        case Changes::Change::Alpha:
            View::setAlpha(c.view, c.fromAlpha + (c.toAlpha - c.fromAlpha) * t);
            break;
        case Changes::Change::Transform:
            // The exact target is used at the end; before that, mix() blends only the six affine
            // terms.
            View::setTransform(c.view,
                               t >= 1 ? c.toTransform : mix(c.fromTransform, c.toTransform, t));
            break;
    }
}
}  // namespace

void animate(double duration, const std::function<void(Changes &)> &record,
             std::function<void(bool finished)> completion, Options options) {
    auto changes = std::make_shared<Changes>();
    if (record) record(*changes);
    // A view animated again mid-flight jumps to the new animation's start, as on the phone.
    for (const auto &c : changes->changes) {
        // This runs after recording, so the from values already hold where any earlier animation
        // had taken the views before it is finished.
        if (c.view) removeAllAnimations(c.view);
    }
    QObject *context = nullptr;
    for (const auto &c : changes->changes) {
        if (c.view) {
            context = c.view;
            break;
        }
    }
    auto step = [changes, curve = options.curve](qreal p) {
        const qreal t = applyCurve(curve, p);
        for (const auto &c : changes->changes) apply(c, t);
    };
    if (!context) {
        // Nothing to animate: the completion still comes, after the duration.
        context = QCoreApplication::instance();
    }
    QPointer<Animator> animator =
        Animator::run(context, duration, step, std::move(completion), options.delay);
    if (animator) {
        animator->setObjectName("lanqi_viewAnimation");
        for (const auto &c : changes->changes) {
            // Only the context view's death ends the Animator through ownership; every other view
            // cancels it when destroyed.
            if (c.view && c.view != context)
                QObject::connect(c.view, &QObject::destroyed, animator, [animator] {
                    if (animator) animator->cancel();
                });
        }
    }
}

void removeAllAnimations(QWidget *view) {
    // Only animators parented directly to the view are found, meaning those whose first recorded
    // live view was this one; finishNow() applies their end values and reports finished.
    for (Animator *animator :
         view->findChildren<Animator *>("lanqi_viewAnimation", Qt::FindDirectChildrenOnly))
        animator->finishNow();
}

}  // namespace ViewAnimation
