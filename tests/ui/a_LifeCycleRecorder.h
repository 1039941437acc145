/*
 * A view controller that writes each life-cycle step it receives, as "name:step", into a list the
 * test owns; a fixture that shows a navigation stack rooted at one such recorder; and helpers that
 * make mouse presses, moves and releases. The fixture's members are built in declaration order, so
 * the log exists before "A" takes its address, and "A" exists before the navigation controller
 * takes it as its root. The Fingertip helpers deliver each event to the widget's top-level window
 * handle at a point mapped from the widget, so the hit test is Qt's own.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "ui/NavigationController.h"
#include "ui/ViewController.h"

// A screen that writes every life-cycle step it gets into a shared log.
class LifeCycleRecorder : public ViewController {
public:
    LifeCycleRecorder(const QString &name, QStringList *log) : m_name(name), m_log(log) {
        setTitle(name);
    }
    // Writes "name:destroy" only while a log is still attached; forget() turns this off.
    ~LifeCycleRecorder() override {
        if (m_log)
            m_log->append(m_name + ":destroy");
    }
    // After this, neither add nor the destructor touches the list, so a recorder that outlives its
    // log must be forgotten first.
    void forget() { m_log = nullptr; }

protected:
    void viewDidLoad() override { add("load"); }
    void viewWillAppear(bool) override { add("willAppear"); }
    void viewDidAppear(bool) override { add("didAppear"); }
    void viewWillDisappear(bool) override { add("willDisappear"); }
    void viewDidDisappear(bool) override { add("didDisappear"); }
    void viewDidUnload() override { add("unload"); }

private:
    // Each entry joins the recorder's name and the step, e.g. "A:willAppear"; nothing is written
    // once forget() has cleared the pointer.
    void add(const QString &step) {
        if (m_log)
            m_log->append(m_name + ":" + step);
    }
    QString m_name;
    // Not owned: the list belongs to the test or fixture that passed it in.
    QStringList *m_log;
};

// A window showing a navigation stack rooted at "A", with the log cleared.
struct NavFixture : testing::Test {
    QStringList log;
    Window window;
    LifeCycleRecorder *a = new LifeCycleRecorder("A", &log);
    NavigationController *nav = new NavigationController(a);

    // The log is cleared after the window is shown, so the steps of showing "A" are dropped and a
    // test sees only what its own actions cause.
    void SetUp() override {
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        log.clear();
    }
    // Every recorder still under the window is forgotten, so its destruction with the window
    // writes nothing into the log.
    void TearDown() override {
        for (auto *c : window.findChildren<ViewController *>())
            if (auto *r = dynamic_cast<LifeCycleRecorder *>(c))
                r->forget();
    }
};

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

// Touches on a shown widget, sent through its window so that Qt picks the widget under the
// point, as a finger would.
namespace Fingertip {
// The point is mapped from the widget to its window and then to the screen; e.g. a widget at (100,
// 50) in its window with at = (10, 10) gives the local point (110, 60).
inline void send(QWidget *on, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                 Qt::MouseButtons buttons) {
    QWidget *window = on->window();
    const QPointF local = on->mapTo(window, at);
    const QPointF global = window->mapToGlobal(local.toPoint());
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}
inline void press(QWidget *on, const QPoint &at) {
    send(on, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}
// Buttons is NoButton because, once the release is done, no button is held.
inline void release(QWidget *on, const QPoint &at) {
    send(on, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}
inline void tap(QWidget *on, const QPoint &at) {
    press(on, at);
    release(on, at);
}
inline void tap(QWidget *on) { tap(on, on->rect().center()); }
// A single move at the midpoint with the left button held; e.g. from (0, 0) to (100, 40) it passes
// through (50, 20).
inline void drag(QWidget *on, const QPoint &from, const QPoint &to) {
    press(on, from);
    send(on, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    release(on, to);
}
}  // namespace Fingertip
