#include "platform/MotionSource.h"

#include <QAction>
#include <QAtomicInt>
#include <QWidget>

MotionSource &MotionSource::shared() {
    static MotionSource source;
    return source;
}

void MotionSource::becomeResponder(QObject *responder, Handler handler) {
    m_responder = responder;
    m_handler = responder ? std::move(handler) : Handler();
}

void MotionSource::resignResponder(QObject *responder) {
    if (m_responder != responder) return;
    m_responder = nullptr;
    m_handler = {};
}

void MotionSource::post(Motion motion) {
    if (!m_responder || !m_handler) return;
    const Handler handler = m_handler;  // the handler may resign while it runs
    handler(motion);
}

// The shortcut only: the screen that asks for a shake shows its own way to give one, so no
// context menu of the window offers it everywhere.
void MotionSource::attach(QWidget *window) {
    if (!window || window->property("lanqiMotionAttached").toBool()) return;
    window->setProperty("lanqiMotionAttached", true);
    auto *shake = new QAction(QStringLiteral("摇一摇"), window);
    shake->setShortcut(shortcut());
    shake->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(shake, &QAction::triggered, window, [] { MotionSource::shared().post(Motion::Shake); });
    window->addAction(shake);
}

QKeySequence MotionSource::shortcut() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z); }

namespace {
QAtomicInt g_vibrations;
}

void Vibration::vibrate() { g_vibrations.fetchAndAddRelaxed(1); }

int Vibration::count() { return g_vibrations.loadRelaxed(); }
