#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QUrl>

#include "api/LQURLCache.h"
#include "foundation/YKCache.h"
#include "platform/AppPaths.h"
#include "support/FuzzTargets.h"

namespace {

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The bytes as the payload of an entry whose header and checksum are right, so that the
// fuzzer reaches the payload's reader: magic and version as the encoder writes them, the
// length, the MD5 of the payload.
QByteArray framed(const QByteArray &payload) {
    static const QByteArray prefix = LQURLCache::encodeEntry(LQCachedURLResponse{}).left(8);
    QByteArray bytes = prefix;
    {
        QDataStream out(&bytes, QIODevice::Append);
        out << quint64(payload.size());
    }
    bytes.append(QCryptographicHash::hash(payload, QCryptographicHash::Md5));
    bytes.append(payload);
    return bytes;
}

void decodeAndRoundTrip(const QByteArray &bytes) {
    const auto entry = LQURLCache::decodeEntry(bytes);
    if (!entry) return;
    // A decoded entry encodes and decodes to itself.
    const auto again = LQURLCache::decodeEntry(LQURLCache::encodeEntry(*entry));
    if (!again || again->data != entry->data || again->response.statusCode != entry->response.statusCode)
        __builtin_trap();
}

}  // namespace

namespace FuzzTargets {

void urlCacheEntry(const QByteArray &bytes) {
    decodeAndRoundTrip(bytes);
    decodeAndRoundTrip(framed(bytes));
}

void urlCacheIndex(const QByteArray &bytes) {
    // An empty folder but for the index: every entry it names is missing.
    const QString folder = AppPaths::caches() + QStringLiteral("/fuzz-urlcache");
    if (!AppPaths::ensureDir(folder) || !writeFile(folder + QStringLiteral("/cacheInfo.plist"), bytes)) return;
    LQURLCache cache(1 << 20, 1 << 20, folder);
    if (cache.currentDiskUsage() < 0) __builtin_trap();
    cache.isCached(QUrl(QStringLiteral("http://127.0.0.1/msapi/deal/home_deals_v2.json")));
    cache.waitForPendingWrites();
}

void imageFileIndex(const QByteArray &bytes) {
    const QString name = QStringLiteral("imageFileCache.dat");
    if (!AppPaths::ensureDir(AppPaths::documents()) || !AppPaths::ensureDir(AppPaths::tmp())) return;
    const QString path = AppPaths::documents() + u'/' + name;
    if (!writeFile(path, bytes)) return;
    if (auto cache = YKFileCache::forFile(name)) {
        // Every entry that was kept names a value file of our own; reading it must not harm.
        for (const YKCacheItem &item : cache->items()) cache->objectForKey(item.key);
    }
    QFile::remove(path);
}

void imageFileValue(const QByteArray &bytes) {
    if (!AppPaths::ensureDir(AppPaths::documents()) || !AppPaths::ensureDir(AppPaths::tmp())) return;
    auto cache = YKFileCache::forFile(QStringLiteral("fuzzValueCache.dat"));
    if (!cache) return;
    // A stored entry whose value file then holds the bytes.
    const QString key = QStringLiteral("picture");
    cache->setObject(QVariant(QByteArray("seed")), key);
    for (const YKCacheItem &item : cache->items()) {
        if (item.key == key && writeFile(item.object.toString(), bytes))
            cache->objectForKey(key);
    }
    cache->removeObjectForKey(key);
}

}  // namespace FuzzTargets
