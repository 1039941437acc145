/*
 * Caches values under string keys, each with an expiry checked on read. The memory cache holds
 * values in a hash; the file cache writes each value to its own QDataStream file in a time-named
 * folder under tmp/ and keeps a property-list index of key, expiry and path in the documents
 * folder. File caches are shared per index through a weak-pointer registry, and creating one
 * sweeps value files no index names. Changes only mark the index dirty; a timer and the destructor
 * write it.
 */
#include "foundation/YKCache.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>

#include "foundation/CFormat.h"
#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/StreamCheck.h"
#include "platform/WholeFile.h"

Q_LOGGING_CATEGORY(lcCache, "lanqi.cache")

namespace {

// Uses a fixed stream version so readValue decodes the same format; false when streaming failed.
bool writeValue(const QString &path, const QVariant &value) {
    return WholeFile::saveWith(path, [&value](QIODevice &out) {
        QDataStream stream(&out);
        stream.setVersion(QDataStream::Qt_6_4);
        stream << value;
        return stream.status() == QDataStream::Ok;
    });
}

// A missing, malformed or trailing-data file answers an invalid QVariant, the same as an absent
// entry.
QVariant readValue(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Lengths are checked against the file before anything is made from them.
    const QByteArray bytes = file.readAll();
    StreamCheck check(bytes);
    if (!check.variant() || !check.atEnd())
        return {};
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_6_4);
    QVariant value;
    stream >> value;
    return stream.status() == QDataStream::Ok ? value : QVariant();
}

}  // namespace

QDateTime YKCache::distantFuture() {
    return QDateTime(QDate(4001, 1, 1), QTime(0, 0), Qt::UTC);
}

// Clock gives seconds as a double: 12.3456 becomes 12345 ms, dropping sub-millisecond parts.
QDateTime YKCache::now() {
    return QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000.0), Qt::UTC);
}

// An invalid value acts as removal; otherwise the key's entry is replaced whole.
void YKMemoryCache::setObject(const QVariant &value, const QString &key, const QDateTime &expireDate) {
    QMutexLocker locker(&m_mutex);
    if (!value.isValid()) {
        dic.remove(key);
        return;
    }
    dic.insert(key, YKCacheItem{key, expireDate, value});
}

QVariant YKMemoryCache::objectForKey(const QString &key) {
    QMutexLocker locker(&m_mutex);
    const auto found = dic.constFind(key);
    if (found == dic.constEnd())
        return {};
    // Live only strictly before expiry; at or after it the entry is dropped by this read.
    if (found->expireDate > now())
        return found->object;
    dic.remove(key);
    return {};
}

void YKMemoryCache::removeObjectForKey(const QString &key) {
    QMutexLocker locker(&m_mutex);
    dic.remove(key);
}

namespace {
QMutex registryMutex;
// Weak pointers let a cache die with its last holder while forFile still hands out a living one.
QHash<QString, std::weak_ptr<YKFileCache>> &registry() {
    static QHash<QString, std::weak_ptr<YKFileCache>> caches;
    return caches;
}
}  // namespace

std::shared_ptr<YKFileCache> YKFileCache::create() {
    return forFile(QStringLiteral("FileCache.dat"));
}

std::shared_ptr<YKFileCache> YKFileCache::forFile(const QString &fileName) {
    // Only a bare file name passes, keeping the index directly in documents; separators, '.' and
    // '..' answer null.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') ||
        fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return nullptr;
    const QString path = AppPaths::documents() + u'/' + fileName;
    QMutexLocker locker(&registryMutex);
    if (auto existing = registry().value(path).lock())
        return existing;
    auto cache = std::make_shared<YKFileCache>(path, 0);
    registry().insert(path, cache);
    // Runs under registryMutex, after the new cache is registered, so its index counts as naming
    // files.
    removeOrphanValues();
    return cache;
}

void YKFileCache::removeOrphanValues() {
    // Value files live under tmp/ shared by every index: a file is an orphan only when no index,
    // loaded here or lying in the documents folder, names it (an index rewritten after damage,
    // entries dropped as invalid).
    QSet<QString> named;
    for (const auto &weak : std::as_const(registry())) {
        if (const auto live = weak.lock())
            for (const YKCacheItem &item : live->items()) named.insert(QDir::cleanPath(item.object.toString()));
    }
    const QDir documents(AppPaths::documents());
    for (const QString &name : documents.entryList({QStringLiteral("*.dat")}, QDir::Files)) {
        const auto root = PropertyList::readFile(documents.filePath(name));
        if (!root || root->typeId() != QMetaType::QVariantMap) continue;
        for (const QVariant &entry : root->toMap())
            named.insert(QDir::cleanPath(entry.toMap().value(QStringLiteral("object")).toString()));
    }
    const QString tmp = QDir(AppPaths::tmp()).canonicalPath();
    if (tmp.isEmpty()) return;
    // Matches getPath's layout relative to tmp, five folder levels then seconds.fraction.dat;
    // other .dat files are left alone.
    static const QRegularExpression valueName(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}/\\d{2}/\\d{2}/\\d+\\.\\d+\\.dat$"));
    QDirIterator it(tmp, {QStringLiteral("*.dat")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir::cleanPath(it.next());
        if (!valueName.match(path.mid(tmp.size() + 1)).hasMatch() || named.contains(path)) continue;
        QFile::remove(path);
    }
}

// valueRoot is the canonical tmp folder, empty if unresolved, which makes every stored path be
// refused on load.
YKFileCache::YKFileCache(const QString &indexPath, int)
    : dicFilePath(indexPath), valueRoot(QDir(AppPaths::tmp()).canonicalPath()),
      m_timerContext(std::make_unique<QObject>()) {
    internalInit();
}

YKFileCache::~YKFileCache() {
    // Stops the periodic flush, then writes the index even if nothing is marked changed.
    saveTimer.invalidate();
    save();
}

void YKFileCache::internalInit() {
    QMutexLocker locker(&m_mutex);
    dic.clear();
    needSave = false;
    if (QFile::exists(dicFilePath)) {
        const auto root = PropertyList::readFile(dicFilePath);
        if (root && root->typeId() == QMetaType::QVariantMap) {
            const QVariantMap entries = root->toMap();
            for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
                const QVariantMap entry = it.value().toMap();
                YKCacheItem item{entry.value("key").toString(),
                                 entry.value("expireDate").toDateTime(), entry.value("object")};
                // The index names files to read and delete: only our own value files count.
                if (item.key != it.key() || !item.expireDate.isValid() ||
                    !acceptedValuePath(item.object.toString()))
                    continue;
                dic.insert(it.key(), item);
            }
        } else {
            // An unreadable index is replaced by an empty one at once.
            qCWarning(lcCache) << "cache index unreadable, starting empty:" << dicFilePath;
            needSave = true;
            save();
        }
    }
    // saveIfNeeded runs on a timer tied to m_timerContext, so changes reach disk in batches.
    saveTimer = Timer::scheduled(10.0, true, m_timerContext.get(), [this] { saveIfNeeded(); });
}

bool YKFileCache::acceptedValuePath(const QString &path) const {
    // cleanPath folds '..' first: with root /r/tmp, /r/tmp/../x.dat becomes /r/x.dat and fails;
    // the slash also refuses /r/tmpx/a.dat.
    const QString clean = QDir::cleanPath(path);
    return !valueRoot.isEmpty() && clean.startsWith(valueRoot + u'/') && clean.endsWith(QLatin1String(".dat"));
}

QString YKFileCache::getPath(const QString &key) { return getPath(key, now()); }

// The key is unused. At 12.5 s after the epoch the name is 12.500000.dat in the local-time minute
// folder, or 12.500001.dat if taken on disk or in the index.
QString YKFileCache::getPath(const QString &, const QDateTime &at) {
    // setObject calls this already holding m_mutex, so it is acquired twice on one thread.
    QMutexLocker locker(&m_mutex);
    double seconds = at.toMSecsSinceEpoch() / 1000.0;
    const QDateTime moment = at.toLocalTime();
    const QString folder = valueRoot + u'/' + moment.toString(QStringLiteral("yyyy/MM/dd/HH/mm"));
    AppPaths::ensureDir(folder);
    // Two stores within one microsecond would share a name: step on until it is free.
    QString path;
    for (;;) {
        path = folder + u'/' + cformat("%f.dat", seconds);
        bool used = QFile::exists(path);
        for (auto it = dic.constBegin(); !used && it != dic.constEnd(); ++it)
            used = it->object.toString() == path;
        if (!used)
            return path;
        seconds += 0.000001;
    }
}

void YKFileCache::setObject(const QVariant &value, const QString &key, const QDateTime &expireDate) {
    setObject(value, key, expireDate, now());
}

void YKFileCache::setObject(const QVariant &value, const QString &key, const QDateTime &expireDate,
                            const QDateTime &at) {
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    QMutexLocker locker(&m_mutex);
    auto found = dic.find(key);
    // A new key gets a fresh file; an existing key keeps its path and stored expiry, only its
    // content rewritten.
    if (found == dic.end())
        found = dic.insert(key, YKCacheItem{key, expireDate, getPath(key, at)});
    writeValue(found->object.toString(), value);  // a failure is logged where it happened
    needSave = true;
}

QVariant YKFileCache::objectForKey(const QString &key) { return objectForKey(key, now()); }

QVariant YKFileCache::objectForKey(const QString &key, const QDateTime &at) {
    QMutexLocker locker(&m_mutex);
    const auto found = dic.constFind(key);
    if (found == dic.constEnd())
        return {};
    const QString path = found->object.toString();
    // Unlike the memory cache, the expiry moment itself still counts as live; expired entries lose
    // file and index line here.
    if (at > found->expireDate) {
        QFile::remove(path);
        dic.erase(found);
        needSave = true;
        return {};
    }
    // A missing value file answers empty but keeps the entry.
    if (!QFile::exists(path))
        return {};
    return readValue(path);
}

void YKFileCache::removeObjectForKey(const QString &key) {
    QMutexLocker locker(&m_mutex);
    const auto found = dic.constFind(key);
    if (found != dic.constEnd()) {
        QFile::remove(found->object.toString());
        dic.erase(found);
    }
    // Marked even for an absent key, so the index is rewritten at the next flush.
    needSave = true;
}

// Rebuilds the whole index under the lock from the same three fields internalInit checks on load.
bool YKFileCache::save() {
    QMutexLocker locker(&m_mutex);
    QVariantMap entries;
    for (auto it = dic.constBegin(); it != dic.constEnd(); ++it) {
        entries.insert(it.key(), QVariantMap{{"key", it->key},
                                             {"expireDate", it->expireDate},
                                             {"object", it->object}});
    }
    return PropertyList::writeFile(dicFilePath, entries);
}

void YKFileCache::saveIfNeeded() {
    QMutexLocker locker(&m_mutex);
    if (needSave)
        save();
    // Cleared after the attempt, whatever save answered.
    needSave = false;
}

bool YKFileCache::needsSave() const {
    QMutexLocker locker(&m_mutex);
    return needSave;
}

QList<YKCacheItem> YKFileCache::items() const {
    QMutexLocker locker(&m_mutex);
    // A copy, so removeOrphanValues walks it after this cache's lock is released.
    return dic.values();
}
