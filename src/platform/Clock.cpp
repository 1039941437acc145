/*
 * Implements timer handles and the two clocks. schedule returns a shared TimerState whose valid
 * flag is cleared when a one-shot fires, its timer is destroyed, or invalidate() is called; Timer
 * only reads and clears that flag. SystemClock backs each schedule with a QTimer parented to the
 * context. VirtualClock keeps entries in a list that advance() drains in fire-time order.
 * performAfterDelay schedules through the current environment's clock, while performOnMainThread
 * posts straight to the event loop.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

#include "platform/Environment.h"

// Shared between the clock and any Timer handles; valid turns false once the timer can no longer
// fire.
struct Clock::TimerState {
    bool valid = true;
    QPointer<QTimer> timer;  // the system clock's
};

Clock &Clock::current() { return *Environment::current().clock; }

Timer Timer::scheduled(double seconds, bool repeats, QObject *context, std::function<void()> fn) {
    return Timer(Clock::current().schedule(seconds, repeats, context, std::move(fn)));
}

void Timer::invalidate() {
    // A default-constructed Timer has no state, so invalidate does nothing. On a VirtualClock
    // there is no QTimer, and the entry is dropped at the next advance.
    if (!m_state) return;
    m_state->valid = false;
    if (m_state->timer) {
        m_state->timer->stop();
        m_state->timer->deleteLater();
    }
}

bool Timer::isValid() const { return m_state && m_state->valid; }

void performAfterDelay(double seconds, QObject *context, std::function<void()> fn) {
    Clock::current().schedule(seconds, false, context, std::move(fn));
}

void performOnMainThread(QObject *context, std::function<void()> fn) {
    QObject *target = context ? context : QCoreApplication::instance();
    // Queued even when called on the target's own thread, so fn runs on a later event-loop turn in
    // that thread, never inline.
    QMetaObject::invokeMethod(target, std::move(fn), Qt::QueuedConnection);
}

double SystemClock::now() const { return QDateTime::currentMSecsSinceEpoch() / 1000.0; }

double SystemClock::uptime() const {
    // The elapsed timer starts on the first uptime() call, so uptime counts from then rather than
    // from process start.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.nsecsElapsed() / 1e9;
}

std::shared_ptr<Clock::TimerState> SystemClock::schedule(double seconds, bool repeats,
                                                         QObject *context,
                                                         std::function<void()> fn) {
    auto state = std::make_shared<TimerState>();
    if (!context) context = QCoreApplication::instance();
    auto *timer = new QTimer(context);  // dies with its context
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeats);
    // Rounded to the nearest millisecond and clamped at zero: 0.0126 s gives 12.6 + 0.5, which
    // truncates to 13 ms, and -1 s gives -999, clamped to 0.
    timer->setInterval(std::max(0, int(seconds * 1000 + 0.5)));
    state->timer = timer;
    std::weak_ptr<TimerState> weak = state;
    QObject::connect(timer, &QTimer::timeout, context, [timer, weak, repeats, fn] {
        auto s = weak.lock();
        // A one-shot marks its state invalid and queues its own deletion before calling fn, so fn
        // already sees isValid() false.
        if (!repeats) {
            if (s) s->valid = false;
            timer->deleteLater();
        }
        fn();
    });
    // Covers a timer that dies with its context or is deleted through invalidate().
    QObject::connect(timer, &QObject::destroyed, [weak] {
        if (auto s = weak.lock()) s->valid = false;
    });
    timer->start();
    // The state lives as long as the timer does, whatever the caller keeps of it.
    QObject::connect(timer, &QObject::destroyed, [state] {});
    return state;
}

struct VirtualClock::Entry {
    double fireAt;
    double interval;
    bool repeats;
    bool hasContext;
    QPointer<QObject> context;
    std::function<void()> fn;
    std::shared_ptr<TimerState> state;
    quint64 order;
};

VirtualClock::VirtualClock(double start) : m_now(start) {}

std::shared_ptr<Clock::TimerState> VirtualClock::schedule(double seconds, bool repeats,
                                                          QObject *context,
                                                          std::function<void()> fn) {
    // Breaks ties between entries due at the same moment in the order they were scheduled; it is
    // shared by every VirtualClock.
    static quint64 counter = 0;
    auto state = std::make_shared<TimerState>();
    // fireAt is on the uptime scale, not the now scale, so setNow does not move pending timers.
    m_entries.push_back(std::make_shared<Entry>(Entry{m_uptime + std::max(0.0, seconds),
                                                      std::max(0.0, seconds), repeats,
                                                      context != nullptr, context,
                                                      std::move(fn), state, counter++}));
    return state;
}

void VirtualClock::advance(double seconds) {
    const double target = m_uptime + std::max(0.0, seconds);
    for (;;) {
        // Pruned on every pass because a callback may invalidate timers or destroy contexts.
        std::erase_if(m_entries, [](const std::shared_ptr<Entry> &e) {
            return !e->state->valid || (e->hasContext && !e->context);
        });
        auto next = std::min_element(m_entries.begin(), m_entries.end(),
                                     [](const auto &a, const auto &b) {
                                         return a->fireAt != b->fireAt ? a->fireAt < b->fireAt
                                                                       : a->order < b->order;
                                     });
        // An entry due exactly at target still fires.
        if (next == m_entries.end() || (*next)->fireAt > target) break;
        std::shared_ptr<Entry> entry = *next;
        // now moves by the same step as uptime, keeping any offset set by setNow.
        m_now += entry->fireAt - m_uptime;
        m_uptime = entry->fireAt;
        if (entry->repeats) {
            // A zero interval would never let time move on.
            entry->fireAt += std::max(entry->interval, 0.001);
        } else {
            entry->state->valid = false;
        }
        // entry is held by its own shared_ptr because fn may schedule timers, which grows
        // m_entries and invalidates next.
        entry->fn();
    }
    // After the last due timer both clocks finish at target: advance(5) from uptime 1000 with one
    // timer at 1002 fires it at 1002 and ends at 1005.
    m_now += target - m_uptime;
    m_uptime = target;
}

int VirtualClock::pendingTimers() const {
    // Counts without erasing, so entries invalidated since the last advance are still excluded.
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &e) {
        return e->state->valid && (!e->hasContext || e->context);
    }));
}
