/*
 * Turns mouse events on a view or anything inside it into tap, pan, swipe and long-press gestures,
 * and gives single views raw touch callbacks. A GestureRecognizer filters all of the application's
 * events and records the touch's start and latest global points. It passes press, move and release
 * to its subclass's touch methods, which move the gesture through setState, and setState runs the
 * actions on Began, Changed and Ended. TouchObserver instead filters only its own view and takes
 * the touches it tracks.
 */
#include "ui/Gestures.h"

#include <QApplication>
#include <QMouseEvent>
#include <cmath>

#include "platform/Clock.h"

namespace {
// Distances are in global screen points, and kDoubleTapInterval is in Clock uptime seconds.
constexpr qreal kTapSlop = 10;
constexpr qreal kPanThreshold = 10;
constexpr qreal kSwipeDistance = 50;
constexpr double kDoubleTapInterval = 0.35;
}  // namespace

GestureRecognizer::GestureRecognizer(QWidget *view, Action action) : QObject(view), m_view(view) {
    if (action) m_actions.push_back(std::move(action));
    // Touches on any widget inside the view count, also those a child widget accepts.
    qApp->installEventFilter(this);
}

GestureRecognizer::~GestureRecognizer() { qApp->removeEventFilter(this); }

void GestureRecognizer::setEnabled(bool on) {
    m_enabled = on;
    // Disabling mid-touch drops the touch: a running gesture goes to Cancelled, which runs no
    // actions, and then back to Possible.
    if (!on && m_down) {
        m_down = false;
        if (m_state == GestureState::Began || m_state == GestureState::Changed)
            setState(GestureState::Cancelled);
        m_state = GestureState::Possible;
    }
}

QPointF GestureRecognizer::locationInView(const QWidget *view) const {
    const QWidget *target = view ? view : m_view.data();
    return target ? QPointF(target->mapFromGlobal(m_last)) : m_last;
}

bool GestureRecognizer::shouldBegin() {
    auto *d = m_delegate.get();
    return !d || d->gestureRecognizerShouldBegin(this);
}

void GestureRecognizer::setState(GestureState state) {
    m_state = state;
    if (state == GestureState::Began || state == GestureState::Changed ||
        state == GestureState::Ended) {
        // Actions run on a copy of the list and stop once self is null, so an action that adds
        // actions or deletes the recognizer ends the loop rather than walking a changed list.
        QPointer<GestureRecognizer> self(this);
        const auto actions = m_actions;
        for (const Action &action : actions) {
            if (!self) return;
            action(this);
        }
    }
}

bool GestureRecognizer::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // The filter sees every object's events, so only a shown, enabled view and the widgets inside
    // it count; returning false everywhere leaves the events to the widgets.
    if (!widget || !m_view || !m_enabled || !m_view->isVisible()) return false;
    if (widget != m_view && !m_view->isAncestorOf(widget)) return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // An ignored press travels up to the parents: handle each touch once.
    if (int(type) == m_lastType && mouse->globalPosition() == m_lastGlobal) return false;
    m_lastType = int(type);
    m_lastGlobal = mouse->globalPosition();
    const QPointF global = mouse->globalPosition();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // A double-click arrives as another press, which is how a second tap reaches the tap
        // recognizer.
        if (mouse->button() != Qt::LeftButton) return false;
        auto *d = m_delegate.get();
        if (d && !d->gestureRecognizerShouldReceiveTouch(this, widget)) return false;
        m_down = true;
        m_start = m_last = global;
        touchBegan(global);
    } else if (type == QEvent::MouseMove) {
        if (!m_down) return false;
        m_last = global;
        touchMoved(global);
    } else {
        if (!m_down) return false;
        m_down = false;
        m_last = global;
        touchEnded(global);
        // Cleared so the next touch's first event is never compared with this one.
        m_lastType = 0;
    }
    return false;
}

TapGestureRecognizer::TapGestureRecognizer(QWidget *view, Action action)
    : GestureRecognizer(view, std::move(action)) {}

void TapGestureRecognizer::touchBegan(const QPointF &) {
    m_moved = false;
    const double now = Clock::current().uptime();
    // The count carries on only when this press comes within kDoubleTapInterval of the last tap's
    // release: a release at 10.00 s and a press at 10.40 s restart it from zero.
    if (m_taps > 0 && now - m_lastTapTime > kDoubleTapInterval) m_taps = 0;
}

void TapGestureRecognizer::touchMoved(const QPointF &global) {
    if (QLineF(m_start, global).length() > kTapSlop) m_moved = true;
}

void TapGestureRecognizer::touchEnded(const QPointF &) {
    if (m_moved) {
        m_taps = 0;
        return;
    }
    ++m_taps;
    m_lastTapTime = Clock::current().uptime();
    // Until the last tap, wait for the next press; then the delegate picks Ended, which runs the
    // actions, or Failed, which does not, and the state returns to Possible.
    if (m_taps < m_tapsRequired) return;
    m_taps = 0;
    if (shouldBegin())
        setState(GestureState::Ended);
    else
        setState(GestureState::Failed);
    setState(GestureState::Possible);
}

PanGestureRecognizer::PanGestureRecognizer(QWidget *view, Action action)
    : GestureRecognizer(view, std::move(action)) {}

QPointF PanGestureRecognizer::translationInView(const QWidget *) const { return m_last - m_origin; }

// Moves the origin so that the current point reads as translation; a zero point restarts the
// travel from here.
void PanGestureRecognizer::setTranslation(const QPointF &translation, const QWidget *) {
    m_origin = m_last - translation;
}

QPointF PanGestureRecognizer::velocityInView(const QWidget *) const { return m_velocity; }

void PanGestureRecognizer::touchBegan(const QPointF &global) {
    m_origin = global;
    m_velocity = {};
    m_lastTime = Clock::current().uptime();
}

void PanGestureRecognizer::touchMoved(const QPointF &global) {
    const double now = Clock::current().uptime();
    if (state() == GestureState::Possible) {
        // Nothing happens within kPanThreshold of the press; past it the origin goes back to the
        // press point, so a first move to 12 points right reports (12, 0), not (2, 0).
        if (QLineF(m_start, global).length() < kPanThreshold) return;
        if (!shouldBegin()) {
            setState(GestureState::Failed);
            return;
        }
        m_origin = m_start;
        m_previous = global;
        m_lastTime = now;
        setState(GestureState::Began);
        return;
    }
    if (state() == GestureState::Failed) return;
    // Velocity is the last step over its time, e.g. 6 points in 0.01 s is 600 points per second;
    // steps under a millisecond apart keep the old value.
    if (now - m_lastTime > 0.001) m_velocity = (global - m_previous) / (now - m_lastTime);
    m_previous = global;
    m_lastTime = now;
    setState(GestureState::Changed);
}

void PanGestureRecognizer::touchEnded(const QPointF &) {
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    setState(GestureState::Possible);
}

SwipeGestureRecognizer::SwipeGestureRecognizer(QWidget *view, Action action)
    : GestureRecognizer(view, std::move(action)) {}

void SwipeGestureRecognizer::touchBegan(const QPointF &) { m_done = false; }

void SwipeGestureRecognizer::touchMoved(const QPointF &global) {
    if (m_done) return;
    const QPointF d = global - m_start;
    int direction = 0;
    // One axis must reach kSwipeDistance with the other under half of it: dx 60, dy 25 is Right,
    // while dx 60, dy 35 is no direction, and a 0 direction fails the mask test.
    if (std::abs(d.x()) >= kSwipeDistance && std::abs(d.y()) < std::abs(d.x()) / 2)
        direction = d.x() > 0 ? Right : Left;
    else if (std::abs(d.y()) >= kSwipeDistance && std::abs(d.x()) < std::abs(d.y()) / 2)
        direction = d.y() > 0 ? Down : Up;
    if (!(direction & m_direction)) return;
    // m_done lets a touch report at most one swipe, even when the delegate refuses it.
    m_done = true;
    if (shouldBegin()) setState(GestureState::Ended);
    setState(GestureState::Possible);
}

// A finger that reaches the distance only at release still swipes.
void SwipeGestureRecognizer::touchEnded(const QPointF &global) { touchMoved(global); }

LongPressGestureRecognizer::LongPressGestureRecognizer(QWidget *view, Action action)
    : GestureRecognizer(view, std::move(action)) {}

// Each press gets a fresh timer context, and the callback rechecks m_down so a press already
// lifted never begins.
void LongPressGestureRecognizer::touchBegan(const QPointF &) {
    delete m_timerContext;
    m_timerContext = new QObject(this);
    Timer::scheduled(m_duration, false, m_timerContext, [this] {
        if (m_down && shouldBegin()) setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchMoved(const QPointF &global) {
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    } else if (QLineF(m_start, global).length() > kTapSlop) {
        delete m_timerContext;
        m_timerContext = nullptr;
    }
}

void LongPressGestureRecognizer::touchEnded(const QPointF &) {
    delete m_timerContext;
    m_timerContext = nullptr;
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    setState(GestureState::Possible);
}

QPointF Touch::locationInView(const QWidget *view) const {
    return view ? QPointF(view->mapFromGlobal(globalPosition)) : globalPosition;
}

TouchObserver::TouchObserver(QWidget *view) : QObject(view), m_view(view) {
    view->installEventFilter(this);
}

Touch TouchObserver::touchFrom(const QPointF &global, int taps) const {
    return Touch{m_view ? QPointF(m_view->mapFromGlobal(global)) : global, global, taps};
}

bool TouchObserver::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_view) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            m_tracking = true;
            m_last = mouse->globalPosition();
            if (began)
                began(touchFrom(m_last, event->type() == QEvent::MouseButtonDblClick ? 2 : 1));
            return true;  // the view keeps the touch to its end
        }
        case QEvent::MouseMove:
            if (!m_tracking) return false;
            m_last = static_cast<QMouseEvent *>(event)->globalPosition();
            if (moved) moved(touchFrom(m_last, 1));
            return true;
        case QEvent::MouseButtonRelease:
            if (!m_tracking) return false;
            m_tracking = false;
            m_last = static_cast<QMouseEvent *>(event)->globalPosition();
            if (ended) ended(touchFrom(m_last, 1));
            return true;
        // A touch cut off by hiding still gets a closing callback, with its last point.
        case QEvent::Hide:
            if (m_tracking) {
                m_tracking = false;
                if (cancelled) cancelled(touchFrom(m_last, 1));
            }
            return false;
        default:
            return false;
    }
}
