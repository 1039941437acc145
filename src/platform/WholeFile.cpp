#include "platform/WholeFile.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWholeFile, "lanqi.files")

namespace WholeFile {

bool saveWith(const QString &path, const std::function<bool(QIODevice &)> &writer, bool ownerOnly) {
    QSaveFile file(path);
    // The system's reason: Qt's text for a cut write or flush is often "Unknown error".
    const auto writeFailure = [&file] {
        return errno ? QString::fromLocal8Bit(std::strerror(errno))
               : file.error() != QFileDevice::NoError ? file.errorString()
                                                      : QStringLiteral("not written whole");
    };
    QString failure;
    if (!file.open(QIODevice::WriteOnly) ||
        (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))) {
        failure = file.errorString();
    } else {
        errno = 0;
        // The last buffered bytes reach the file only at the flush: the failure commit() misses.
        // A file system that keeps the bytes in its cache may say only at the sync that it had
        // no room.
        if (!writer(file) || !file.flush() || file.error() != QFileDevice::NoError || ::fsync(file.handle()) != 0)
            failure = writeFailure();
        else if (!file.commit())
            failure = file.errorString();
    }
    if (failure.isEmpty()) return true;
    qCWarning(lcWholeFile, "could not save %ls: %ls", qUtf16Printable(path), qUtf16Printable(failure));
    // Never committed after a failure: the temporary goes, the old file is not touched.
    file.cancelWriting();
    return false;
}

bool save(const QString &path, QByteArrayView bytes, bool ownerOnly) {
    return saveWith(
        path, [bytes](QIODevice &out) { return out.write(bytes.data(), bytes.size()) == bytes.size(); },
        ownerOnly);
}

bool copy(const QString &source, const QString &path, bool ownerOnly) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qCWarning(lcWholeFile, "could not read %ls: %ls", qUtf16Printable(source), qUtf16Printable(in.errorString()));
        return false;
    }
    return saveWith(
        path,
        [&in](QIODevice &out) {
            char block[64 * 1024];
            for (;;) {
                const qint64 n = in.read(block, sizeof block);
                if (n <= 0) return n == 0;
                if (out.write(block, n) != n) return false;
            }
        },
        ownerOnly);
}

}  // namespace WholeFile
