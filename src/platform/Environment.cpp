/*
 * Keeps the process environment in a function-local static reached through slot(), which
 * keepToThread can hold to one thread. current() prefers an environment carried by the calling
 * thread. Otherwise it returns the static, filling it with makeStandard on the first read or after
 * it was replaced by one without a clock. EnvironmentScope swaps the static in and back.
 * EnvironmentCarry points the thread-local at its own copy and restores the previous pointer, so
 * carries nest.
 */
#include "platform/Environment.h"

#include "platform/Analytics.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"

#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <pthread.h>

namespace {
// Null allows reads and replacements from any thread.
std::atomic<QThread *> keptThread{nullptr};
thread_local Environment *carried = nullptr;

// Names the thread by its Qt object name, else the system thread name, then aborts instead of
// returning.
[[noreturn]] void readOffThread(QThread *thread) {
    QString name = thread ? thread->objectName() : QString();
    if (name.isEmpty()) {
        // The zeroed buffer leaves the name empty if the system call fills nothing.
        char system[64] = {};
        pthread_getname_np(pthread_self(), system, sizeof system);
        name = QString::fromLocal8Bit(system);
    }
    std::fprintf(stderr,
                 "lanqi: the environment was used on thread \"%s\" (%p), not on the main thread: "
                 "work on another thread takes what it needs when it is queued\n",
                 qPrintable(name), static_cast<void *>(thread));
    std::fflush(stderr);
    std::abort();
}

// Held to one thread: the first read after a replacement by nothing builds the standard
// services there, once.
Environment &slot() {
    QThread *kept = keptThread.load(std::memory_order_relaxed);
    if (kept) [[unlikely]] {
        QThread *here = QThread::currentThread();
        if (here != kept) readOffThread(here);
    }
    static Environment environment;
    return environment;
}
}  // namespace

Environment &Environment::current() {
    if (carried) [[unlikely]] return *carried;
    Environment &env = slot();
    // A replacement with a default Environment has no clock, so the next read rebuilds the
    // standard services.
    if (!env.clock) env = makeStandard();
    return env;
}

void Environment::replace(Environment environment) { slot() = std::move(environment); }

void Environment::keepToThread(QThread *thread) { keptThread.store(thread); }

Environment Environment::makeStandard(bool smallScreen) {
    Environment env;
    env.clock = std::make_shared<SystemClock>();
    env.defaults = std::make_shared<UserDefaults>(AppPaths::preferences() + "/lanqi.plist");
    env.settings = std::make_shared<Settings>(AppPaths::preferences() + "/settings.plist");
    env.device = std::make_shared<DeviceInfo>(DeviceInfo::detect(smallScreen));
    env.analytics = std::make_shared<Analytics>(AppPaths::caches() + "/analytics.log");
    env.values = std::make_shared<ProcessValues>();
    return env;
}

ProcessValues &ProcessValues::current() {
    Environment &env = Environment::current();
    // An environment built without values gets a fresh store on first use.
    if (!env.values) env.values = std::make_shared<ProcessValues>();
    return *env.values;
}

QVariant ProcessValues::value(const QString &key, const QVariant &fallback) const {
    QMutexLocker lock(&m_mutex);
    return m_values.value(key, fallback);
}

void ProcessValues::setValue(const QString &key, const QVariant &value) {
    QMutexLocker lock(&m_mutex);
    m_values.insert(key, value);
}

void ProcessValues::remove(const QString &key) {
    QMutexLocker lock(&m_mutex);
    m_values.remove(key);
}

// Copies the static, not a carried environment, and without building defaults, so the destructor
// restores exactly what was there.
EnvironmentScope::EnvironmentScope(Environment environment) : m_saved(slot()) {
    Environment::replace(std::move(environment));
}

EnvironmentScope::~EnvironmentScope() { Environment::replace(std::move(m_saved)); }

EnvironmentCarry::EnvironmentCarry(Environment environment)
    : m_environment(std::move(environment)), m_outer(std::exchange(carried, &m_environment)) {}

EnvironmentCarry::~EnvironmentCarry() { carried = m_outer; }
