#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <memory>

class Analytics;
class QThread;
class Clock;
class DeviceInfo;
class Settings;
class UserDefaults;

// What the system keeps in memory for the life of the process (the server-time offset, the last
// position fix): part of the environment, so each test's fresh environment starts it afresh.
class ProcessValues {
public:
    static ProcessValues &current();  // the environment's
    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

private:
    mutable QMutex m_mutex;
    QHash<QString, QVariant> m_values;
};

// Everything global that a test may want to replace, in one place. The system's own
// singletons take their services from here. Tests swap the whole environment for their
// duration with EnvironmentScope.
struct Environment {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<DeviceInfo> device;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<ProcessValues> values;

    // Read and replaced on one thread only, the main one: work handed to another thread takes
    // what it needs (a moment, a time-out, a cache, or the whole environment with
    // EnvironmentCarry) when it is queued. On a thread that carries one, that one.
    static Environment &current();
    static void replace(Environment environment);
    // From now on a read or replacement on any thread but this one stops the program with a
    // message naming the thread (the tests hold every thread to it; nullptr: no check).
    static void keepToThread(QThread *thread);
    // The standard services over the current app container (AppPaths::root()).
    static Environment makeStandard(bool smallScreen = false);
};

class EnvironmentScope {
public:
    explicit EnvironmentScope(Environment environment);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope &) = delete;
    EnvironmentScope &operator=(const EnvironmentScope &) = delete;

private:
    Environment m_saved;
};

// The environment a thread was handed with its work (copied on the main thread when the work was
// queued): current() answers it on this thread while the carry lives, whatever the main thread
// puts in place meanwhile.
class EnvironmentCarry {
public:
    explicit EnvironmentCarry(Environment environment);
    ~EnvironmentCarry();
    EnvironmentCarry(const EnvironmentCarry &) = delete;
    EnvironmentCarry &operator=(const EnvironmentCarry &) = delete;

private:
    Environment m_environment;
    Environment *m_outer;
};
