#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QWidget>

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

}  // namespace TestSupport
