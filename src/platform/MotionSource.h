#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// The phone's accelerometer shake. A desktop has none: Ctrl+Shift+Z, or the button of the screen
// that asks for a shake, stands for one, and tests post motions directly. Motions go to the one
// responder that took them (the phone's first responder), and nowhere while there is none.
class MotionSource {
public:
    enum class Motion { None, Shake };
    using Handler = std::function<void(Motion motion)>;

    static MotionSource &shared();

    // The responder takes every motion from now on, until it resigns or dies.
    void becomeResponder(QObject *responder, Handler handler);
    void resignResponder(QObject *responder);
    QObject *responder() const { return m_responder.data(); }

    // A motion begins: the responder is told on the main thread, at once.
    void post(Motion motion);

    // The shortcut in the window (once per window).
    void attach(QWidget *window);
    static QKeySequence shortcut();

private:
    MotionSource() = default;
    QPointer<QObject> m_responder;
    Handler m_handler;
};

// The phone's vibration: counted, since a desktop cannot shake itself.
namespace Vibration {
void vibrate();
int count();
}  // namespace Vibration
