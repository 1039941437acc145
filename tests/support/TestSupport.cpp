#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Environment.h"

namespace TestSupport {

bool waitUntil(const std::function<bool()> &pred, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // Sleeps until something happens instead of spinning: an event, or the tick that looks again
    // at what changes without one (a child's state, another thread's work).
    QTimer tick;
    tick.start(2);
    while (!pred()) {
        if (deadline.hasExpired()) return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

namespace {
constexpr int kChildCeilingMs = 240000;
}

bool waitForChild(const QProcess &child, const std::function<bool()> &pred) {
    // The answer is the one that ended the wait: asking again could meet the child busy (a ping
    // while its window's thread starts the web engine) and say no to what already held.
    bool held = false;
    waitUntil([&] { return (held = pred()) || child.state() == QProcess::NotRunning; }, kChildCeilingMs);
    return held;
}

bool waitForPage(const std::function<bool()> &pred) { return waitUntil(pred, kChildCeilingMs); }

bool waitForExit(QProcess &child) {
    // waitForFinished says no for a child that has already ended, which a busy machine's quick
    // child may have by then: the state tells.
    child.waitForFinished(kChildCeilingMs);
    return child.state() == QProcess::NotRunning && child.error() != QProcess::FailedToStart;
}

int engineProcesses(int generation) {
    // "pid (name) state ppid ...": the name may hold spaces, the fields after it do not.
    QHash<QByteArray, QByteArray> parents;
    QSet<QByteArray> engine;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const qsizetype nameEnd = line.lastIndexOf(')');
        const QList<QByteArray> after = line.mid(nameEnd + 2).split(' ');
        if (nameEnd < 0 || after.size() < 2) continue;
        parents.insert(pid.toLatin1(), after[1]);
        if (line.contains("(QtWebEngineProc")) engine.insert(pid.toLatin1());
    }
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    int count = 0;
    for (const QByteArray &pid : std::as_const(engine)) {
        // Up through the engine's own processes, to this one.
        QByteArray at = parents.value(pid);
        int depth = 1;
        while (engine.contains(at) && depth < 8) {
            at = parents.value(at);
            ++depth;
        }
        if (at == self && depth == generation) ++count;
    }
    return count;
}

void processEvents(int ms) {
    QDeadlineTimer deadline(ms);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
    } while (!deadline.hasExpired());
}

QString saveScreenshot(QWidget *widget, const QString &name) {
    const QString dir = QStringLiteral(LANQI_BUILD_DIR) + "/screenshots";
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    widget->grab().save(path);
    return path;
}

VirtualClock &useVirtualClock(double start) {
    auto clock = std::make_shared<VirtualClock>(start);
    Environment::current().clock = clock;
    return *clock;
}

QString sourcePath(const QString &relative) {
    return QStringLiteral(LANQI_SOURCE_DIR) + "/" + relative;
}

QByteArray readSourceFile(const QString &relative) {
    QFile file(sourcePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {
const char kChildCase[] = "LANQI_CHILD_CASE";
const char kChildHome[] = "LANQI_CHILD_HOME";
const char kChildFileLimit[] = "LANQI_CHILD_FILE_LIMIT";
const QByteArray kChildAnswer = "lanqi-child-answer: ";
}  // namespace

// A program of its own, not a fork: a fork of a program with threads (the web engine's, the
// network's) may inherit a lock one of them held, and hang on it.
std::optional<bool> runChildTest(const char *childTest, const QString &caseName, qint64 fileLimit) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildCase, caseName);
    environment.insert(kChildHome, AppPaths::root());
    environment.insert(kChildFileLimit, QString::number(fileLimit));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + childTest});
    if (!waitForExit(child)) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith(kChildAnswer)) return line.mid(kChildAnswer.size()) == "1";
    return std::nullopt;
}

std::optional<QString> childCase() {
    const QString caseName = qEnvironmentVariable(kChildCase);
    if (caseName.isEmpty()) return std::nullopt;
    AppPaths::setRoot(qEnvironmentVariable(kChildHome));
    Environment::replace(Environment::makeStandard());
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit files{};
    ::getrlimit(RLIMIT_FSIZE, &files);
    files.rlim_cur = std::min(rlim_t(qEnvironmentVariable(kChildFileLimit).toLongLong()), files.rlim_max);
    if (::setrlimit(RLIMIT_FSIZE, &files) != 0) return std::nullopt;
    return caseName;
}

void answerParent(bool answer) {
    std::printf("%s%d\n", kChildAnswer.constData(), answer ? 1 : 0);
    std::fflush(stdout);
}

}  // namespace TestSupport
