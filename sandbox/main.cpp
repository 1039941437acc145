// lanqi-sandbox: the local stand-in for the retailer's API, for `make run` and demonstrations.
// `lanqi-sandbox [--port N] [--fixtures DIR] [--port-file FILE] [--request-log FILE] [--now SECONDS]`; listens on
// 127.0.0.1 only.
#include <pthread.h>

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <csignal>
#include <cstdio>
#include <mutex>

#include "SandboxServer.h"
#include "shop/CodePictures.h"
#include "shop/ShopHandlers.h"
#include "shop/ShopState.h"

int main(int argc, char **argv) {
    // Pictures carry text, which needs the font machinery of a GUI application (no window).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    app.setApplicationName("lanqi-sandbox");

    QCommandLineParser parser;
    parser.setApplicationDescription("Local stand-in for the retailer's API, on 127.0.0.1.");
    parser.addHelpOption();
    // With the default of 0 the system picks a free port. The port actually bound comes back from
    // server.start() and is what gets printed and written to the port file.
    parser.addOption({"port", "Port to listen on; 0 picks a free one.", "N", "0"});
    parser.addOption({"fixtures", "Fixtures folder.", "DIR", SandboxServer::defaultFixturesDir()});
    parser.addOption({"port-file", "Write the bound port to this file.", "FILE"});
    parser.addOption({"request-log", "Append every request, one JSON object a line, to this file.", "FILE"});
    parser.addOption({"code-pictures", "Write a QR picture of every scan code it answers into this folder.", "DIR"});
    parser.addOption({"now", "Answer as at this moment (Unix seconds) instead of the system's present.", "SECONDS"});
    // process() ends the program itself on --help or on options it does not know, so no later line
    // sees them.
    parser.process(app);

    bool portOk = false;
    // toUInt fails on text that is not a whole number, including negative text. A value that
    // parses but is above 65535, such as 70000, is refused by the range check. Bad arguments exit
    // with 2; failures at run time (listening, the port file) exit with 1.
    const uint port = parser.value("port").toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "lanqi-sandbox: bad port %s\n", qPrintable(parser.value("port")));
        return 2;
    }
    const QString fixtures = parser.value("fixtures");
    if (!QDir(fixtures).exists()) {
        std::fprintf(stderr, "lanqi-sandbox: no fixtures folder %s\n", qPrintable(fixtures));
        return 2;
    }
    if (parser.isSet("now")) {
        bool nowOk = false;
        const qint64 now = parser.value("now").toLongLong(&nowOk);
        // Zero and negative moments are refused before the fixture-based range check runs.
        if (!nowOk || now <= 0) {
            std::fprintf(stderr, "lanqi-sandbox: bad moment %s\n", qPrintable(parser.value("now")));
            return 2;
        }
        // The client refuses times outside 2000-2100: a present that would date a sale there
        // would make every product detail unreadable.
        const auto [first, last] = ShopClock::readableMoments(fixtures);
        if (now < first || now > last) {
            std::fprintf(stderr,
                         "lanqi-sandbox: the moment %s would date the shop's sales outside the years 2000 to 2100; "
                         "give one from %lld to %lld\n",
                         qPrintable(parser.value("now")), static_cast<long long>(first), static_cast<long long>(last));
            return 2;
        }
        // The clock is fixed only when --now is given, and before any server thread exists, so
        // every request is answered at the same moment.
        ShopClock::fixAt(now);
    }

    // Server threads inherit this mask, so the signals reach sigwait below and nowhere else.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // The mask has to be set before the server is built or started, or its threads would not
    // inherit it. A stop signal delivered to such a thread would take the default action and end
    // the process without server.stop() or removing the port file.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // A failure here only warns; the sandbox still starts.
    if (parser.isSet("code-pictures") && !ShopCodePictures::writeAll(parser.value("code-pictures")))
        std::fprintf(stderr, "lanqi-sandbox: could not write the code pictures to %s\n",
                     qPrintable(parser.value("code-pictures")));

    SandboxServer server;
    server.setFixturesDir(fixtures);
    registerShopHandlers(server);
    // One mutex guards both stderr lines and request-log lines, so lines written from different
    // server threads never interleave.
    std::mutex logMutex;
    server.setRequestLog([&logMutex](const QString &line) {
        std::lock_guard lock(logMutex);
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    });
    // For black-box tests: what the client sent, values included, except login secrets and
    // credentials, which show only that they were there.
    QFile requestLog(parser.value("request-log"));
    if (parser.isSet("request-log")) {
        if (!requestLog.open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fprintf(stderr, "lanqi-sandbox: cannot write %s\n", qPrintable(requestLog.fileName()));
            return 2;
        }
        // The log holds request values, so only the owner may read or write it.
        requestLog.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        server.setRequestSink([&requestLog, &logMutex](const SandboxRequest &request) {
            // The JSON line is built outside the lock. Each line is flushed at once, so a test
            // reading the file while the sandbox runs sees whole lines.
            const QJsonObject line = SandboxServer::requestLogLine(request);
            std::lock_guard lock(logMutex);
            requestLog.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
            requestLog.flush();
        });
    }
    // start() returns 0 when it cannot listen, otherwise the port it bound.
    const quint16 bound = server.start(quint16(port));
    if (bound == 0) {
        std::fprintf(stderr, "lanqi-sandbox: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }

    const QString portFile = parser.value("port-file");
    if (!portFile.isEmpty()) {
        // QSaveFile writes to a temporary file and renames it on commit(), so a reader polling for
        // the port file never sees it empty or half written.
        QSaveFile file(portFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(bound) + "\n") < 0 ||
            !file.commit()) {
            std::fprintf(stderr, "lanqi-sandbox: cannot write %s\n", qPrintable(portFile));
            return 1;
        }
    }
    std::printf("listening on %s\n", qPrintable(server.baseUrl()));
    // stdout may be a pipe, where it would otherwise stay buffered and the listening line would
    // not reach a waiting reader.
    std::fflush(stdout);

    int received = 0;
    // No Qt event loop runs; the main thread just waits here for SIGINT, SIGTERM or SIGHUP. It
    // then stops the server and removes the port file so no stale port is left behind.
    sigwait(&stopSignals, &received);
    server.stop();
    if (!portFile.isEmpty()) QFile::remove(portFile);
    return 0;
}
