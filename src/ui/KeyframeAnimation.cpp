/*
 * Runs a layer-style animation of a view through Animator::run; the animation is parented to the
 * view and found again by an object name built from its key. add() removes a running animation
 * under the same key, adopts the new one and starts it. start() records the view's centre,
 * transform and alpha, tells the delegate, then drives apply() from the animator's progress.
 * stop() cancels the animator, restores the recorded state when removedOnCompletion is on, tells
 * the delegate and schedules deletion; m_stopped makes it run once.
 */
#include "ui/KeyframeAnimation.h"

#include <QtMath>

namespace {
QString objectNameFor(const QString &key) { return QStringLiteral("lanqi_layerAnimation:") + key; }
}  // namespace

KeyframeAnimation::KeyframeAnimation(QObject *parent) : QObject(parent) {}

void KeyframeAnimation::setPositionValues(const QList<QPointF> &points) {
    m_path = QPainterPath();
    if (points.isEmpty()) return;
    m_path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i) m_path.lineTo(points[i]);
}

void KeyframeAnimation::add(QWidget *view, KeyframeAnimation *animation, const QString &key) {
    if (!view || !animation) return;
    // The old animation is removed first, so its restore happens before the new start() records
    // the view's state.
    if (!key.isEmpty()) removeAnimationForKey(view, key);
    animation->setParent(view);
    animation->setObjectName(objectNameFor(key));
    animation->m_view = view;
    animation->start();
}

// Only running ones match: a stopped animation stays a child until deleteLater runs.
KeyframeAnimation *KeyframeAnimation::animationForKey(QWidget *view, const QString &key) {
    for (auto *a :
         view->findChildren<KeyframeAnimation *>(objectNameFor(key), Qt::FindDirectChildrenOnly)) {
        if (a->m_running) return a;
    }
    return nullptr;
}

void KeyframeAnimation::removeAnimationForKey(QWidget *view, const QString &key) {
    if (KeyframeAnimation *a = animationForKey(view, key)) a->stop(false);
}

void KeyframeAnimation::removeAllAnimations(QWidget *view) {
    // Every direct child animation, running or not; stop() returns at once for those already
    // stopped.
    for (auto *a : view->findChildren<KeyframeAnimation *>(Qt::FindDirectChildrenOnly))
        a->stop(false);
}

void KeyframeAnimation::start() {
    m_running = true;
    m_originalCenter = View::frame(m_view).center();
    m_originalTransform = View::transform(m_view);
    m_originalAlpha = View::alpha(m_view);
    // The delegate may remove or delete this animation inside animationDidStart, so both are
    // checked before the animator starts.
    QPointer<KeyframeAnimation> self(this);
    if (auto *d = m_delegate.get()) d->animationDidStart(this);
    if (!self || !m_running) return;
    // A 0.5 s autoreversing animation has a 1 s cycle; with repeatCount 3 the animator runs for 3
    // s.
    const double cycle = m_duration * (m_autoreverses ? 2 : 1);
    m_animator = Animator::run(
        this, cycle * m_repeatCount,
        [self, cycle, this](qreal progress) {
            if (!self || !m_view) return;
            // Where in the current repeat we are, folded back when autoreversing.
            const double elapsed = progress * cycle * m_repeatCount;
            double local = progress >= 1 ? cycle : std::fmod(elapsed, cycle);
            double t = cycle > 0 ? local / m_duration : 1;
            if (m_autoreverses && t > 1) t = 2 - t;
            if (progress >= 1) t = m_autoreverses ? 0 : 1;
            apply(applyCurve(m_curve, t));
        },
        [self](bool finished) {
            if (self) self->stop(finished);
        },
        m_delay);
}

void KeyframeAnimation::apply(qreal t) {
    if (!m_view) return;
    if (!m_path.isEmpty()) {
        QRectF frame = View::frame(m_view);
        // pointAtPercent takes a fraction of the path's length, which paces the motion; t is
        // clamped into its 0 to 1 range.
        frame.moveCenter(m_path.pointAtPercent(std::clamp(t, 0.0, 1.0)));
        View::setFrame(m_view, frame);
    }
    if (m_scale || m_rotation) {
        // Built from the starting transform each frame, so rotation and scale don't pile up from
        // frame to frame.
        QTransform transform = m_originalTransform;
        if (m_rotation)
            transform.rotateRadians(m_rotation->first +
                                    (m_rotation->second - m_rotation->first) * t);
        if (m_scale) {
            const qreal s = m_scale->first + (m_scale->second - m_scale->first) * t;
            transform.scale(s, s);
        }
        View::setTransform(m_view, transform);
    }
    if (m_opacity)
        View::setAlpha(m_view, m_opacity->first + (m_opacity->second - m_opacity->first) * t);
}

void KeyframeAnimation::stop(bool finished) {
    if (m_stopped) return;
    m_stopped = true;
    m_running = false;
    if (m_animator) {
        // Cleared before cancel(); m_stopped is already set, so any re-entry into stop() returns
        // at once.
        Animator *animator = m_animator;
        m_animator = nullptr;
        animator->cancel();
    }
    // Restores only the properties this animation drives.
    if (m_view && m_removedOnCompletion) {
        QRectF frame = View::frame(m_view);
        frame.moveCenter(m_originalCenter);
        if (!m_path.isEmpty()) View::setFrame(m_view, frame);
        if (m_scale || m_rotation) View::setTransform(m_view, m_originalTransform);
        if (m_opacity) View::setAlpha(m_view, m_originalAlpha);
    }
    // The delegate may delete this animation in animationDidStop; the guard keeps deleteLater off
    // a freed object.
    QPointer<KeyframeAnimation> self(this);
    if (auto *d = m_delegate.get()) d->animationDidStop(this, finished);
    if (self) deleteLater();
}
