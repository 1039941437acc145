#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

// A finger on a shown widget: events go through the window, so Qt picks the widget under the
// point and keeps the pressed one as the receiver until release, as a real touch would.
class Finger {
public:
    explicit Finger(QWidget *root) : m_root(root) {}

    void press(const QPoint &at) {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    void move(const QPoint &at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(const QPoint &at) {
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void tap(const QPoint &at) {
        press(at);
        release(at);
    }
    // Moves in small steps from one point to another, then lifts.
    void drag(const QPoint &from, const QPoint &to, int steps = 6) {
        press(from);
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * i / steps);
        release(to);
    }

private:
    void send(QEvent::Type type, const QPoint &at, Qt::MouseButton button,
              Qt::MouseButtons buttons) {
        QWidget *window = m_root->window();
        QWindow *handle = window->windowHandle();
        const QPointF local = m_root->mapTo(window, at);
        const QPointF global = window->mapToGlobal(local.toPoint());
        QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    }
    QWidget *m_root;
};
