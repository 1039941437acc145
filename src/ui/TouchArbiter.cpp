/*
 * Decides, for each left-button touch, whether the pressed widget keeps it or a scroll view around
 * it takes it over. The filter sits on the application and sees every mouse event. A press records
 * the start point and receiver. The first move past kSlop picks a scroll view, sends the receiver
 * a cancel event and hands the drag over through adoptTouch(). From then on, moves go to
 * moveTouch() and the release goes to endTouch(), and both are swallowed.
 */
#include "ui/TouchArbiter.h"

#include <QCoreApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

#include "ui/ScrollView.h"

namespace {
// Installed as the application starts, before any other filter, so the filters installed
// later (gestures, side panel, swipe back) still see every event this one swallows.
void installArbiter() { TouchArbiter::instance(); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installArbiter)

TouchArbiter &TouchArbiter::instance() {
    // Built only once; it is parented to and installed on the application object, so that object
    // must already exist.
    static TouchArbiter *arbiter = [] {
        auto *a = new TouchArbiter;
        a->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(a);
        return a;
    }();
    return *arbiter;
}

QEvent::Type TouchArbiter::cancelEventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

ScrollView *TouchArbiter::scrollViewFor(QWidget *content, bool horizontal) const {
    QWidget *child = content;
    // child trails one step behind w, so isContentChild() is asked about the widget just below the
    // scroll view on the path; the pressed widget itself is skipped even when it is a scroll view.
    for (QWidget *w = content; w && !w->isWindow(); child = w, w = w->parentWidget()) {
        // A marked widget ends the search, so only scroll views below it can take the touch.
        if (w->property("lanqi_keepsTouches").toBool()) return nullptr;
        auto *scroll = qobject_cast<ScrollView *>(w);
        if (!scroll || w == content || !scroll->isContentChild(child)) continue;
        if (scroll->isScrollEnabled() &&
            (horizontal ? scroll->canScrollHorizontally() : scroll->canScrollVertically()))
            return scroll;
    }
    return nullptr;
}

bool TouchArbiter::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget) return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF global = mouse->globalPosition();

    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (mouse->button() != Qt::LeftButton) return false;
        // An ignored press travels up to the parents: the same touch, seen again.
        if (m_down && global == m_press && m_receiver && widget->isAncestorOf(m_receiver))
            return false;
        // A new touch resets all state; m_receiver keeps the innermost widget so that the ancestor
        // check above can recognise the same press arriving again.
        m_down = true;
        m_decided = false;
        m_taken = false;
        m_press = global;
        m_receiver = widget;
        m_scroll = nullptr;
        return false;
    }

    if (type == QEvent::MouseMove) {
        if (!m_down || !(mouse->buttons() & Qt::LeftButton)) return false;
        if (m_scroll) {
            m_scroll->moveTouch(global.toPoint());
            return true;
        }
        // A scroll view pressed directly tracks the finger itself.
        if (m_decided || qobject_cast<ScrollView *>(widget)) return false;
        // A move of (6, 8) is exactly 10 and still waits; (8, 7) is about 10.6, so it decides, and
        // it counts as horizontal because 8 > 7.
        if (QLineF(m_press, global).length() <= kSlop) return false;
        m_decided = true;
        const QPointF delta = global - m_press;
        ScrollView *scroll = scrollViewFor(widget, std::abs(delta.x()) > std::abs(delta.y()));
        if (!scroll) return false;
        QEvent cancel(cancelEventType());
        QCoreApplication::sendEvent(widget, &cancel);
        if (!scroll->adoptTouch(m_press.toPoint(), global.toPoint())) return false;
        m_scroll = scroll;
        m_taken = true;
        return true;
    }

    // Release: seen once, by the widget that had the press.
    if (!m_down || mouse->button() != Qt::LeftButton) return false;
    m_down = false;
    // Clearing m_scroll keeps stray moves after the release away from the scroll view; m_taken
    // stays set so it can still be read for the touch that just ended.
    if (QPointer<ScrollView> scroll = std::exchange(m_scroll, nullptr)) {
        scroll->endTouch(global.toPoint());
        return true;
    }
    return false;
}
