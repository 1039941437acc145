#pragma once

#include <QHash>
#include <QPainterPath>
#include <QPointer>
#include <QVariant>
#include <optional>

#include "ui/ViewAnimation.h"
#include "ui/ViewExtensions.h"

class KeyframeAnimation;

// Told when an animation starts and when it stops (finished false when it was removed).
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(KeyframeAnimation *) {}
    virtual void animationDidStop(KeyframeAnimation *, bool finished) {}
};

// A layer animation of a view: its centre along a path (paced, as on the phone), and a scale,
// a rotation and an opacity from one value to another, all over one duration with repeats and
// autoreverse. Named values ride along for the delegate. Added to a view under a key (an
// animation under the same key is removed first); when it ends it leaves the view as it found
// it unless removedOnCompletion is off, then the end state stays. It deletes itself after the
// stop callback. With animations off it starts and stops inside add().
class KeyframeAnimation : public QObject {
    Q_OBJECT
public:
    explicit KeyframeAnimation(QObject *parent = nullptr);

    void setPath(const QPainterPath &path) { m_path = path; }
    QPainterPath path() const { return m_path; }
    // A polyline through the points.
    void setPositionValues(const QList<QPointF> &points);
    void setScale(qreal from, qreal to) { m_scale = {from, to}; }
    // Radians, about the z axis.
    void setRotation(qreal from, qreal to) { m_rotation = {from, to}; }
    void setOpacity(qreal from, qreal to) { m_opacity = {from, to}; }
    void setDuration(double seconds) { m_duration = seconds; }
    double duration() const { return m_duration; }
    void setRepeatCount(int count) { m_repeatCount = std::max(1, count); }
    void setAutoreverses(bool on) { m_autoreverses = on; }
    void setCurve(AnimationCurve curve) { m_curve = curve; }
    void setRemovedOnCompletion(bool on) { m_removedOnCompletion = on; }
    void setBeginDelay(double seconds) { m_delay = seconds; }

    void setDelegate(AnimationDelegate *delegate) { m_delegate = delegate; }
    void setValue(const QString &key, const QVariant &value) { m_values.insert(key, value); }
    QVariant value(const QString &key) const { return m_values.value(key); }

    QWidget *view() const { return m_view; }
    bool isRunning() const { return m_running; }

    static void add(QWidget *view, KeyframeAnimation *animation, const QString &key = {});
    static KeyframeAnimation *animationForKey(QWidget *view, const QString &key);
    static void removeAnimationForKey(QWidget *view, const QString &key);
    static void removeAllAnimations(QWidget *view);

private:
    void start();
    void apply(qreal t);
    void stop(bool finished);

    QPainterPath m_path;
    std::optional<std::pair<qreal, qreal>> m_scale, m_rotation, m_opacity;
    double m_duration = 0.25;
    int m_repeatCount = 1;
    bool m_autoreverses = false;
    AnimationCurve m_curve = AnimationCurve::Linear;
    bool m_removedOnCompletion = true;
    double m_delay = 0;
    WeakDelegate<AnimationDelegate> m_delegate;
    QHash<QString, QVariant> m_values;
    QPointer<QWidget> m_view;
    QPointer<Animator> m_animator;
    bool m_running = false;
    bool m_stopped = false;
    QPointF m_originalCenter;
    QTransform m_originalTransform;
    qreal m_originalAlpha = 1;
};
