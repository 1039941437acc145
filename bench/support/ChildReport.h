#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <cstdio>
#include <optional>

// What a benchmark learns from a child process it started: the child prints one line of
// "<key> <whole number>" pairs before it ends.
namespace ChildReport {

// Waits for the started child to end; its pairs, or none when it failed or ran over the time
// (what it said on its error output is passed on).
inline std::optional<QHash<QByteArray, qint64>> read(QProcess &child, const char *what, int timeoutMs) {
    if (!child.waitForFinished(timeoutMs) || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        std::fprintf(stderr, "%s failed (exit %d):\n%s\n", what, child.exitCode(),
                     child.readAllStandardError().constData());
        return std::nullopt;
    }
    QHash<QByteArray, qint64> report;
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    for (int i = 0; i + 1 < fields.size(); i += 2) report[fields[i]] = fields[i + 1].toLongLong();
    return report;
}

// In the child: "VmHWM", "RssAnon", ... of /proc/self/status, in kB.
inline qint64 statusKb(const QByteArray &key) {
    QFile file("/proc/self/status");
    if (!file.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(key + ':')) return line.mid(key.size() + 1).trimmed().split(' ')[0].toLongLong();
    return -1;
}

}  // namespace ChildReport
