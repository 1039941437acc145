#include "platform/StoreTemporaries.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/AppPaths.h"

namespace {

// The container's stores written through save files, by folder: the names they are saved as.
struct StoreFolder {
    const char *folder;
    const char *names;
    bool subfolders = false;  // the stores lie in folders below it too
};

const StoreFolder kStores[] = {
    {"Library/Preferences", "[^/]+\\.plist|devicetoken"},     // the defaults, the settings, the push token
    {"Library", "vendor-id"},                                 // the device's id
    {"Library/Keychain", "items\\.plist"},                    // the keychain file
    // likes, crash report, deal cache, mall filter, share picture, cache indexes, head info,
    // the region database's copy
    {"Documents", "isFav\\.txt|CrashException\\.txt|cache\\.txt|filter\\.txt|myFile\\.jpeg|"
                  "FileCache\\.dat|imageFileCache\\.dat|headinfo\\.plist|lanqi\\.sqlite3\\.copying"},
    {"tmp", "[0-9]+\\.[0-9]+\\.dat", true},  // the file cache's values, by minute
    {"Library/Caches/LQNetworkingURLCache", "2_[0-9a-f]{32}|cacheInfo\\.plist"},
    {"Library/Caches/imgcache", "[0-9a-f]{32}"},
    {"Library/Caches/imgcache/fontcover", "LQ_Front_Cover_down\\.png(?:\\.pixels)?"},  // the launch cover
    {"Library/Caches/httprespcache", "[0-9a-f]{32}"},
};

}  // namespace

QStringList StoreTemporaries::removeStale(double olderThanSeconds) {
    QStringList removed;
    const QString root = AppPaths::root();
    if (root.isEmpty()) return removed;
    // File times are the system's, whatever clock the program runs on.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const StoreFolder &store : kStores) {
        // A save file's temporary: the store's name, a dot and six letters or digits.
        const QRegularExpression temporary(
            QStringLiteral("^(?:%1)\\.[A-Za-z0-9]{6}$").arg(QString::fromLatin1(store.names)));
        QDirIterator entries(root + u'/' + QString::fromLatin1(store.folder), {QStringLiteral("*.??????")},
                             QDir::Files | QDir::Hidden,
                             store.subfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (entries.hasNext()) {
            const QFileInfo entry = entries.nextFileInfo();
            if (entry.isSymLink() || !temporary.match(entry.fileName()).hasMatch()) continue;
            // A younger one may belong to a write going on in another instance.
            const qint64 age = entry.lastModified().msecsTo(now);
            if (double(age) < olderThanSeconds * 1000.0) continue;
            if (QFile::remove(entry.filePath())) removed << entry.filePath();
        }
    }
    return removed;
}
