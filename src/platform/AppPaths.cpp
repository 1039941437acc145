/*
 * Resolves and caches the app container root and hands out its standard subfolders, creating each
 * missing level owner-only. The root is set lazily on the first root() call through resolveRoot,
 * or explicitly through setRoot, which also tightens the process umask. sub() joins a relative
 * path onto the root and makes sure the folder exists before returning it.
 */
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Guards currentRoot; an empty currentRoot means the root is not resolved yet.
QMutex rootMutex;
QString currentRoot;

QString sub(const QString &relative) {
    const QString path = QDir(AppPaths::root()).filePath(relative);
    AppPaths::ensureDir(path);
    return path;
}
}  // namespace

QString AppPaths::resolveRoot(const QString &homeOption) {
    if (!homeOption.isEmpty()) return QDir(homeOption).absolutePath();
    const QString env = qEnvironmentVariable("LANQI_HOME");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // When Qt reports no data location, the root falls back to ~/.local/share/lanqi.
    return QDir(data.isEmpty() ? QDir::homePath() + "/.local/share" : data).filePath("lanqi");
}

void AppPaths::setRoot(const QString &root) {
    // Everything the client makes is its owner's alone, whichever road creates it (save
    // files, copies, folders, sockets).
    ::umask(S_IRWXG | S_IRWXO);
    QMutexLocker lock(&rootMutex);
    currentRoot = QDir(root).absolutePath();
    ensureDir(currentRoot);
    // A container made earlier by other means is tightened too.
    const QFileInfo info(currentRoot);
    if (info.isDir() && info.ownerId() == ::getuid())
        QFile::setPermissions(currentRoot, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString AppPaths::root() {
    {
        QMutexLocker lock(&rootMutex);
        // The lock is released before setRoot because setRoot takes the same non-recursive mutex.
        // Two threads racing here may both resolve and set the root; the last set wins.
        if (!currentRoot.isEmpty()) return currentRoot;
    }
    setRoot(resolveRoot());
    QMutexLocker lock(&rootMutex);
    return currentRoot;
}

QString AppPaths::documents() { return sub("Documents"); }
QString AppPaths::library() { return sub("Library"); }
QString AppPaths::caches() { return sub("Library/Caches"); }
QString AppPaths::preferences() { return sub("Library/Preferences"); }
QString AppPaths::tmp() { return sub("tmp"); }

bool AppPaths::ensureDir(const QString &path) {
    QDir dir(path);
    if (!dir.exists()) {
        // Create each missing level owner-only, not just the last one.
        const QString parent = QFileInfo(dir.absolutePath()).path();
        // The recursion climbs until it finds a parent that exists, or reaches the filesystem
        // root, where path() returns the path itself.
        if (parent != dir.absolutePath() && !QDir(parent).exists()) ensureDir(parent);
        // A failed mkdir still answers true if the folder exists by now, for instance when another
        // process created it in between.
        if (!QDir().mkdir(dir.absolutePath())) return QDir(path).exists();
        QFile::setPermissions(dir.absolutePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return true;
}

void AppPaths::restrictFile(const QString &path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
