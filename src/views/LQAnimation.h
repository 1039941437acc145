#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "ui/ViewExtensions.h"

// A running layer-style animation as its target sees it: the key it runs under and the
// values it carries ("imageViewBeingAnimated", "parabolaRect", "name", ...).
struct LQAnimationGroup {
    QString key;
    double duration = 0;
    QPointer<QWidget> imageViewBeingAnimated;
    QVariantMap values;
    QRectF parabolaRect() const { return values.value(QStringLiteral("parabolaRect")).toRectF(); }
};

// The start and stop callbacks of an animation's delegate.
class LQAnimationTarget {
public:
    virtual ~LQAnimationTarget() = default;
    virtual void animationDidStart(const LQAnimationGroup &) {}
    virtual void animationDidStop(const LQAnimationGroup &, bool finished) {}
};

// The animations running on a view, by key, so that "remove every animation" and
// "a new animation under the same key replaces the old one" work as on the phone's layers.
namespace LayerAnimations {

using Step = std::function<void(qreal progress)>;
using Done = std::function<void(bool finished)>;

// Runs step over duration seconds on view under key (replacing a running one of that key);
// done(finished) follows. With animations off it ends before returning.
void add(QWidget *view, const QString &key, double duration, Step step, Done done = {});
// Stops every animation of the view; each is told done(false).
void removeAll(QWidget *view);
void remove(QWidget *view, const QString &key);
QStringList keys(QWidget *view);

// Points along curves, for paths that move at an even pace.
QPointF quadPoint(const QPointF &p0, const QPointF &control, const QPointF &p1, qreal t);
QPointF cubicPoint(const QPointF &p0, const QPointF &c1, const QPointF &c2, const QPointF &p1,
                   qreal t);
// A path sampled finely enough that pacedPoint() moves at constant speed along it.
struct PacedPath {
    QList<QPointF> points;
    QList<qreal> lengths;  // cumulative
    QPointF at(qreal fraction) const;
    static PacedPath quad(const QPointF &p0, const QPointF &control, const QPointF &p1);
    static PacedPath cubic(const QPointF &p0, const QPointF &c1, const QPointF &c2, const QPointF &p1);
    // Straight segments, each given the same share of time (the key-frame default).
    static QPointF linearKeyFrames(const QList<QPointF> &points, qreal fraction);
};

// Moves the view so that its centre is at point (size kept).
void setCenter(QWidget *view, const QPointF &point);
QPointF center(const QWidget *view);
// Takes a view out of its superview and lets it go.
void removeFromSuperview(QWidget *view);

}  // namespace LayerAnimations
