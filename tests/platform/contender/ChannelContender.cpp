// A start of the client reduced to its channel, for the test that starts many at once:
// `lanqi-channel-contender CONTAINER MESSAGE GATE` prints "ready" and waits until it can share the
// lock on the file GATE (the test holds it until every contender is ready, so that all go at
// the same moment), then claims the container as the client's start does (before any
// application object) and hands its message over, exiting 0. The start that holds the
// container serves the channel instead: it prints "holder", then its own message and every
// message it takes, one a line, and ends when its standard input closes.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "platform/SingleInstance.h"

namespace {

void printLine(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CONTAINER MESSAGE GATE\n", argv[0]);
        return 2;
    }
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    const QString message = QString::fromLocal8Bit(argv[2]);
    const int gate = ::open(argv[3], O_RDONLY | O_CLOEXEC);
    printLine(QStringLiteral("ready"));
    if (gate < 0 || ::flock(gate, LOCK_SH) != 0) return 2;
    ::close(gate);
    switch (instance.claim(message)) {
        case SingleInstance::Claim::Holder:
            break;
        case SingleInstance::Claim::HandedOver:
            return 0;
        case SingleInstance::Claim::Running:
            std::fprintf(stderr, "already running\n");
            return 3;
        case SingleInstance::Claim::Failed:
            std::fprintf(stderr, "%s\n", qPrintable(instance.errorString()));
            return 4;
    }
    QCoreApplication app(argc, argv);
    if (!instance.listen()) {
        std::fprintf(stderr, "%s\n", qPrintable(instance.errorString()));
        return 5;
    }
    printLine(QStringLiteral("holder"));
    printLine(message);
    QObject::connect(&instance, &SingleInstance::messageReceived, &printLine);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
    });
    return app.exec();
}
