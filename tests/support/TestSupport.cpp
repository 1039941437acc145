#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Environment.h"

namespace TestSupport {

bool waitUntil(const std::function<bool()> &pred, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired()) return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

namespace {
constexpr int kChildCeilingMs = 240000;
}

bool waitForChild(const QProcess &child, const std::function<bool()> &pred) {
    waitUntil([&] { return pred() || child.state() == QProcess::NotRunning; }, kChildCeilingMs);
    return pred();
}

bool waitForPage(const std::function<bool()> &pred) { return waitUntil(pred, kChildCeilingMs); }

bool waitForExit(QProcess &child) {
    return child.state() == QProcess::NotRunning || child.waitForFinished(kChildCeilingMs);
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

std::optional<bool> inChildWithFileLimit(qint64 limit, const std::function<bool()> &body) {
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // A hung child ends instead of holding the run.
        ::alarm(kChildCeilingMs / 1000);
        ::signal(SIGXFSZ, SIG_IGN);
        // Qt's own handler takes a lock that another thread of the parent may have held at the fork.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
            std::fprintf(stderr, "%s: %s\n", context.category ? context.category : "", qPrintable(message));
        });
        rlimit files{};
        ::getrlimit(RLIMIT_FSIZE, &files);
        files.rlim_cur = std::min(rlim_t(limit), files.rlim_max);
        if (::setrlimit(RLIMIT_FSIZE, &files) != 0) ::_exit(3);
        // _exit: nothing of the parent's (buffered output, gtest's report) is done twice.
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

}  // namespace TestSupport
