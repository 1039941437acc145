#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

// Time and timers for feature code. Countdowns, rotations, delayed resumes and time-outs go
// through here, never straight to the system clock or QTimer, so that tests can swap in a
// VirtualClock and advance it instead of sleeping.
class Clock {
public:
    struct TimerState;

    virtual ~Clock() = default;
    virtual double now() const = 0;     // seconds since 1970
    virtual double uptime() const = 0;  // monotonic seconds
    // Calls fn after seconds (and every seconds when repeating) on the main thread while
    // context lives.
    virtual std::shared_ptr<TimerState> schedule(double seconds, bool repeats, QObject *context,
                                                 std::function<void()> fn) = 0;

    // Whether this is the system's time, kept by the event loop's own timers: an object
    // started many times a second (a request's time-out) may then take one of those
    // (QObject::startTimer) instead of a scheduled Timer.
    virtual bool isSystemTime() const { return false; }

    static Clock &current();  // the environment's clock
};

// A handle on a scheduled timer. Like the phone's timers, dropping the handle does not stop
// it; invalidate() or the death of its context does.
class Timer {
public:
    Timer() = default;
    static Timer scheduled(double seconds, bool repeats, QObject *context,
                           std::function<void()> fn);

    void invalidate();
    bool isValid() const;

private:
    explicit Timer(std::shared_ptr<Clock::TimerState> state) : m_state(std::move(state)) {}
    std::shared_ptr<Clock::TimerState> m_state;
};

// A countdown that ticks once a second and, on the return from the background, takes off the
// time away that it did not tick through. Phones stop timers in the background; a desktop keeps
// them running, so there the time away was counted already and nothing more comes off.
class CountdownTicks {
public:
    void ticked() { m_last = Clock::current().now(); }
    // Of the time away (whole seconds), those that passed since the last tick.
    int missedSeconds(qint64 away) const {
        const qint64 since = qint64(Clock::current().now() - m_last);
        return int(qBound<qint64>(0, since, qMax<qint64>(0, away)));
    }

private:
    double m_last = 0;
};

// "perform after delay" and "perform on the main thread without waiting".
void performAfterDelay(double seconds, QObject *context, std::function<void()> fn);
void performOnMainThread(QObject *context, std::function<void()> fn);

// The real clock: QDateTime and QTimer.
class SystemClock : public Clock {
public:
    double now() const override;
    double uptime() const override;
    std::shared_ptr<TimerState> schedule(double seconds, bool repeats, QObject *context,
                                         std::function<void()> fn) override;
    bool isSystemTime() const override { return true; }
};

// A clock that moves only when told; timers fire in time order inside advance().
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double start = 1.7e9);
    double now() const override { return m_now; }
    double uptime() const override { return m_uptime; }
    std::shared_ptr<TimerState> schedule(double seconds, bool repeats, QObject *context,
                                         std::function<void()> fn) override;

    void setNow(double secondsSince1970) { m_now = secondsSince1970; }
    // Moves time forward by seconds, firing every timer that falls due on the way.
    void advance(double seconds);
    int pendingTimers() const;

private:
    struct Entry;
    double m_now;
    double m_uptime = 1000;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
