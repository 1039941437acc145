#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The crash report: when the process is about to die of an escaped exception (std::terminate)
// or a fatal signal, one dictionary is written as an XML property list to
// Documents/CrashException.txt, replacing any earlier report. The home screen uploads and
// deletes it at the next start (LQSendErrLogRequest).
//
// The report holds no login cookie, token, account name or device name, and is readable by the
// owner only. The launch calls NdUncaughtExceptionHandler::setDefaultHandler() once.
class NdUncaughtExceptionHandler {
public:
    NdUncaughtExceptionHandler() = delete;

    using Handler = void (*)();
    // Installs the terminate handler and the fatal-signal handlers, and prepares the parts of
    // the report that cannot be built safely inside a signal handler.
    static void setDefaultHandler();
    // The terminate handler in force.
    static Handler getHandler();

    static QString reportPath();
    // The report's text for an exception (values in their fixed order; a missing value is left
    // out and the others still follow).
    static QByteArray reportText(const QString &name, const std::optional<QString> &reason,
                                 const QStringList &callStack);
    // Writes reportText atomically with owner-only rights; false when the write failed.
    static bool writeReport(const QString &name, const std::optional<QString> &reason,
                            const QStringList &callStack);
};
