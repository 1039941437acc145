/*
 * Keeps a process-wide table of running animators per view and key, so a new animation under a key
 * cancels the old one and all of a view's animations can be cancelled together. Completion
 * callbacks prune the table as animations end. It also supplies curve math: Bézier points,
 * chord-length sampled paths that can be walked at constant speed, and evenly timed straight key
 * frames, plus helpers that centre or detach views.
 */
#include "views/LQAnimation.h"

#include <QtMath>

#include "ui/ViewAnimation.h"

namespace LayerAnimations {

namespace {

struct Running {
    QPointer<Animator> animator;
};

// Per view, per key. Entries go when their animation ends.
QHash<QWidget *, QHash<QString, QPointer<Animator>>> &registry() {
    // Entries hold QPointer, so an animator deleted elsewhere reads as null instead of dangling.
    static QHash<QWidget *, QHash<QString, QPointer<Animator>>> map;
    return map;
}

}  // namespace

void add(QWidget *view, const QString &key, double duration, Step step, Done done) {
    if (!view) return;
    remove(view, key);
    // Shared with the completion callback because Animator::run may finish before returning. In
    // that case the animator must not be registered, since its removal has already run.
    auto finished = std::make_shared<bool>(false);
    QPointer<QWidget> guard(view);
    QPointer<Animator> animator = Animator::run(
        view, duration, std::move(step), [guard, view, key, done, finished](bool ok) {
            *finished = true;
            auto &map = registry();
            auto it = map.find(view);
            if (it != map.end()) {
                it->remove(key);
                if (it->isEmpty()) map.erase(it);
            }
            if (done) done(ok);
        });
    if (!*finished && animator) {
        registry()[view].insert(key, animator);
        // Drops the view's whole entry when the view is destroyed, so the table keeps no keys for
        // a dead widget pointer.
        QObject::connect(view, &QObject::destroyed, view, [view] { registry().remove(view); });
    }
}

void removeAll(QWidget *view) {
    auto it = registry().find(view);
    if (it == registry().end()) return;
    // Copies the animators and erases the entry before cancelling, so completion callbacks that
    // edit the table don't touch a hash being walked.
    const auto animators = it->values();
    registry().erase(it);
    for (const auto &animator : animators)
        if (animator) animator->cancel();
}

void remove(QWidget *view, const QString &key) {
    auto it = registry().find(view);
    if (it == registry().end()) return;
    QPointer<Animator> animator = it->take(key);
    if (it->isEmpty()) registry().erase(it);
    if (animator) animator->cancel();
}

QStringList keys(QWidget *view) { return registry().value(view).keys(); }

QPointF quadPoint(const QPointF &p0, const QPointF &c, const QPointF &p1, qreal t) {
    const qreal u = 1 - t;
    // Quadratic Bézier; at t = 0.5 this is 0.25·p0 + 0.5·c + 0.25·p1.
    return u * u * p0 + 2 * u * t * c + t * t * p1;
}

QPointF cubicPoint(const QPointF &p0, const QPointF &c1, const QPointF &c2, const QPointF &p1, qreal t) {
    const qreal u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p1;
}

namespace {
PacedPath sampled(const std::function<QPointF(qreal)> &f) {
    PacedPath path;
    constexpr int kSamples = 96;
    qreal total = 0;
    QPointF last = f(0);
    path.points.append(last);
    path.lengths.append(0);
    // 96 steps give 97 points. lengths holds the running chord length, so lengths.last()
    // approximates the curve length.
    for (int i = 1; i <= kSamples; ++i) {
        const QPointF p = f(qreal(i) / kSamples);
        total += QLineF(last, p).length();
        path.points.append(p);
        path.lengths.append(total);
        last = p;
    }
    return path;
}
}  // namespace

PacedPath PacedPath::quad(const QPointF &p0, const QPointF &c, const QPointF &p1) {
    return sampled([=](qreal t) { return quadPoint(p0, c, p1, t); });
}

PacedPath PacedPath::cubic(const QPointF &p0, const QPointF &c1, const QPointF &c2, const QPointF &p1) {
    return sampled([=](qreal t) { return cubicPoint(p0, c1, c2, p1, t); });
}

QPointF PacedPath::at(qreal fraction) const {
    if (points.isEmpty()) return {};
    if (fraction <= 0) return points.first();
    if (fraction >= 1 || lengths.last() <= 0) return points.last();
    // Finds the first sample whose cumulative length reaches the target and interpolates within
    // that chord. With lengths 0, 10, 30 and fraction 0.5, the target is 15, i is 2 and t is 0.25.
    const qreal target = fraction * lengths.last();
    for (int i = 1; i < lengths.size(); ++i) {
        if (lengths[i] >= target) {
            const qreal span = lengths[i] - lengths[i - 1];
            const qreal t = span > 0 ? (target - lengths[i - 1]) / span : 0;
            return points[i - 1] + (points[i] - points[i - 1]) * t;
        }
    }
    return points.last();
}

QPointF PacedPath::linearKeyFrames(const QList<QPointF> &points, qreal fraction) {
    if (points.isEmpty()) return {};
    if (points.size() == 1 || fraction <= 0) return points.first();
    if (fraction >= 1) return points.last();
    const int segments = int(points.size()) - 1;
    const qreal scaled = fraction * segments;
    // qMin keeps i on the last segment. With three points and fraction 0.75, scaled is 1.5, i is 1
    // and the result is the midpoint of the second segment.
    const int i = qMin(int(scaled), segments - 1);
    const qreal t = scaled - i;
    return points[i] + (points[i + 1] - points[i]) * t;
}

void setCenter(QWidget *view, const QPointF &point) {
    const QRectF frame = View::frame(view);
    View::setFrame(view, QRectF(point.x() - frame.width() / 2, point.y() - frame.height() / 2,
                                frame.width(), frame.height()));
}

QPointF center(const QWidget *view) { return View::frame(view).center(); }

void removeFromSuperview(QWidget *view) {
    if (!view) return;
    // Cancels the view's animations before it is hidden, detached and scheduled for deletion.
    removeAll(view);
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}

}  // namespace LayerAnimations
