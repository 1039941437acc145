/*
 * Keeps HTTP answers at two levels: a byte-bounded QCache in memory, and one verified file per
 * entry in a directory, tracked by an index of access times and sizes saved as a property list. A
 * store goes into memory at once and, when storage policy and caching headers allow, onto disk
 * through a one-thread pool so that disk work runs in queue order. A lookup tries memory, then
 * reads and checks the entry file and copies it into memory. One mutex guards memory, the lazily
 * loaded index and the usage total; maintenance on a 5-second timer trims the disk, oldest access
 * first, or writes a changed index, and removals bump a counter that voids stores queued before
 * them.
 */
#include "api/LQURLCache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <QTimeZone>
#include <algorithm>

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/PropertyList.h"
#include "platform/StreamCheck.h"
#include "platform/WholeFile.h"

namespace {

// The four bytes every entry file starts with; decodeEntry refuses any file without them.
constexpr char EntryMagic[4] = {'L', 'Q', 'U', 'C'};
// Written after the magic; decodeEntry refuses any other value, so a change to encodeEntry's field
// order needs a new number.
constexpr quint32 EntryVersion = 1;
// Magic (4) + version (4) + payload length (8) + MD5 of the payload (16) = 32 bytes; the payload
// starts at this offset.
constexpr int EntryHeaderSize = 4 + 4 + 8 + 16;

// A function-local static, so it exists on first use; sharedURLCache hands out its raw pointer,
// which stays valid only while the slot holds that instance.
std::shared_ptr<LQURLCache> &sharedSlot() {
    static std::shared_ptr<LQURLCache> cache;
    return cache;
}

// Every age and expiry here is measured on Clock::current(), so a replaced clock moves all of them
// together.
double nowSeconds() { return Clock::current().now(); }

// Millisecond precision; qint64 conversion drops the rest, e.g. 1.2345 s becomes 1234 ms.
QDateTime dateFromSeconds(double seconds) {
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), Qt::UTC);
}

// Index rows whose keys lack md5Key's shape ("2_" plus 32 lowercase hex digits) are dropped on
// load, and removeKeysLocked deletes files only for matching keys, so a name such as
// cacheInfo.plist read from the index never reaches QFile::remove.
bool isEntryKey(const QString &key) {
    static const QRegularExpression pattern(QStringLiteral("^2_[0-9a-f]{32}$"));
    return pattern.match(key).hasMatch();
}

// The payload's announced lengths all fit in it (see StreamCheck), in encodeEntry's order.
bool entryPayloadFits(const QByteArray &payload) {
    // Walks encodeEntry's fields: 8 bytes of storedAt, URL string, 4-byte status, header count and
    // that many name/value byte arrays, then MIME type, text encoding, user-info map, 4-byte
    // storage policy and body, with no bytes left over.
    StreamCheck check(payload);
    qint32 count = 0;
    if (!check.skip(8) || !check.string() || !check.skip(4) || !check.int32(count)) return false;
    // The bound decodeEntry also applies; a negative or huge count from damaged bytes fails before
    // any header is read.
    if (count < 0 || count > 10000) return false;
    for (qint32 i = 0; i < count; ++i)
        if (!check.bytes() || !check.bytes()) return false;
    return check.string() && check.string() && check.variantMap() && check.skip(4) && check.bytes() &&
           check.atEnd();
}

// 34 characters that are also the entry's file name, e.g. "2_" followed by the 32 hex digits of
// the digest.
QString md5Key(const QByteArray &text) {
    return QStringLiteral("2_") +
           QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}


// An entry's user information holds plain values only. Reading it value by value keeps a damaged
// entry from making the stream build arbitrary types, some of which allocate whatever size the
// bytes claim (a list of four billion values).
bool readUserInfo(QDataStream &in, QVariantMap &userInfo) {
    quint32 count = 0;
    in >> count;
    // More than 1000 values is taken as damage, which bounds the loop before anything is read.
    if (in.status() != QDataStream::Ok || count > 1000) return false;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        quint32 type = 0;
        // Each value follows QVariant's stream layout: a type id and null flag, then the value
        // itself; only the types listed below are read, and any other id refuses the whole entry.
        qint8 isNull = 0;
        in >> key >> type >> isNull;
        QVariant value;
        switch (type) {
        case QMetaType::QString: {
            QString text;
            in >> text;
            value = text;
            break;
        }
        case QMetaType::QByteArray: {
            QByteArray bytes;
            in >> bytes;
            value = bytes;
            break;
        }
        case QMetaType::Bool: {
            bool flag = false;
            in >> flag;
            value = flag;
            break;
        }
        case QMetaType::Int: {
            qint32 number = 0;
            in >> number;
            value = number;
            break;
        }
        case QMetaType::LongLong: {
            qint64 number = 0;
            in >> number;
            value = number;
            break;
        }
        case QMetaType::Double: {
            double number = 0;
            in >> number;
            value = number;
            break;
        }
        case QMetaType::QDateTime: {
            QDateTime moment;
            in >> moment;
            value = moment;
            break;
        }
        default:
            return false;
        }
        // Checked per value so that a short stream stops at the first bad value instead of
        // inserting defaults.
        if (in.status() != QDataStream::Ok) return false;
        userInfo.insert(key, value);
    }
    return true;
}

}  // namespace

LQURLCache::LQURLCache(qint64 memoryCapacity, qint64 diskCapacity, const QString &diskPath)
    : m_memoryCapacity(memoryCapacity), m_diskCapacity(diskCapacity), m_diskCachePath(diskPath),
      m_timerContext(std::make_unique<QObject>()) {
    // Cost counts body bytes (each entry costs its size plus one); a negative capacity becomes
    // zero.
    m_memory.setMaxCost(qsizetype(std::max<qint64>(0, memoryCapacity)));
    // One thread: stores, index writes and trimming run one at a time in the order queued, which
    // writeIndex relies on. An idle thread ends after 5 seconds.
    m_io.setMaxThreadCount(1);
    m_io.setExpiryTimeout(5000);
    // Timers and queued calls target m_timerContext, so it is moved to the application's thread,
    // whose event loop runs them even when the cache is built elsewhere; with no application it
    // stays put.
    if (QCoreApplication::instance() && m_timerContext->thread() != QCoreApplication::instance()->thread())
        m_timerContext->moveToThread(QCoreApplication::instance()->thread());
}

// Queued disk tasks capture this, so they must finish first; then an index with unsaved changes is
// written.
LQURLCache::~LQURLCache() {
    m_io.waitForDone();
    QMutexLocker lock(&m_mutex);
    if (m_index && m_indexDirty) saveIndexLocked();
}

std::shared_ptr<LQURLCache> LQURLCache::initWithCurrentDevice() {
    return std::make_shared<LQURLCache>(memoryCapacityForModel(DeviceInfo::current().machine),
                                        DefaultDiskCapacity, defaultCachePath());
}

// Two exact identifiers get 1 MiB; otherwise the first listed prefix the model starts with
// decides; anything else, an empty model included, gets 80 MiB.
qint64 LQURLCache::memoryCapacityForModel(const QString &model) {
    constexpr qint64 MiB = 1024 * 1024;
    if (model == QLatin1String("iPhone1,1") || model == QLatin1String("iPhone1,2")) return MiB;
    static const QList<std::pair<const char *, qint64>> prefixes = {
        {"iPhone2", 2 * MiB}, {"iPhone3", 4 * MiB}, {"iPhone4", 4 * MiB}, {"iPhone5", 8 * MiB},
        {"iPod1", MiB},       {"iPod2", MiB},       {"iPod3", 2 * MiB},   {"iPod4", 2 * MiB},
        {"iPod5", 4 * MiB},   {"iPad1", 2 * MiB},   {"iPad2", 4 * MiB},   {"iPad3", 8 * MiB},
        {"iPad4", 8 * MiB},   {"AppleTV2", 2 * MiB}, {"AppleTV3", 4 * MiB},
    };
    for (const auto &[prefix, capacity] : prefixes)
        if (model.startsWith(QLatin1String(prefix))) return capacity;
    return 80 * MiB;
}

QString LQURLCache::defaultCachePath() { return AppPaths::caches() + QStringLiteral("/LQNetworkingURLCache"); }

LQURLCache *LQURLCache::sharedURLCache() { return sharedSlot().get(); }

void LQURLCache::setSharedURLCache(std::shared_ptr<LQURLCache> cache) { sharedSlot() = std::move(cache); }

// Used for every method but POST: the fully encoded URL text, as UTF-8, hashed.
QString LQURLCache::cacheKeyForURL(const QUrl &url) {
    return md5Key(url.toString(QUrl::FullyEncoded).toUtf8());
}

// A POST answer depends on its body, so the hashed text is the encoded URL, "/", then the body;
// all POSTs to one URL without a valid UTF-8 body share the "(null)" key.
QString LQURLCache::cacheKeyForRequest(const LQURLRequest &request) {
    if (request.method == "POST") {
        // An undecodable or missing body is written as the phone writes a missing object.
        QString body = QStringLiteral("(null)");
        if (request.hasBody) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = decoder.decode(request.body);
            if (!decoder.hasError()) body = decoded;
        }
        return md5Key((request.url.toString(QUrl::FullyEncoded) + '/' + body).toUtf8());
    }
    return cacheKeyForURL(request.url);
}

LQURLRequest LQURLCache::canonicalRequestForRequest(const LQURLRequest &request) {
    // A fragment never reaches the server, so "page#a" and "page#b" map to one entry; a URL
    // without one is returned untouched.
    if (!request.url.hasFragment()) return request;
    LQURLRequest copy = request;
    copy.url.setFragment(QString());
    copy.url = QUrl(copy.url.toString(QUrl::FullyEncoded | QUrl::RemoveFragment));
    return copy;
}

// Entry files lie flat in the cache directory, named by key.
QString LQURLCache::entryPath(const QString &key) const { return m_diskCachePath + '/' + key; }

// ---- index -------------------------------------------------------------------------------

LQURLCache::Index &LQURLCache::indexLocked() {
    // Loaded once, or again after removeAllCachedResponses resets it; every caller holds m_mutex.
    if (m_index) return *m_index;
    Index index;
    // A missing or damaged index starts empty; entries it no longer names are orphans that
    // the next write of their key replaces.
    if (const auto root = PropertyList::readFile(m_diskCachePath + QStringLiteral("/cacheInfo.plist"));
        root && root->metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap map = root->toMap();
        const QVariantMap accesses = map.value(QStringLiteral("accesses")).toMap();
        const QVariantMap sizes = map.value(QStringLiteral("sizes")).toMap();
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
            bool ok = false;
            const qint64 size = it.value().toLongLong(&ok);
            // A size no entry can have is damage; summing it could overflow the usage.
            if (!ok || size < 0 || size > (qint64(1) << 40) || !isEntryKey(it.key())) continue;
            const QDateTime access = accesses.value(it.key()).toDateTime();
            index.sizes.insert(it.key(), size);
            // An entry with no readable access time gets the epoch, which sorts it first for
            // trimming.
            index.accesses.insert(it.key(), access.isValid() ? access : dateFromSeconds(0));
        }
    }
    // Usage is the sum of the index's sizes, not of the files' real sizes; with each size capped
    // at 2^40 the sum stays within qint64.
    m_diskUsage = 0;
    for (qint64 size : std::as_const(index.sizes)) m_diskUsage += size;
    m_index = std::move(index);
    m_indexDirty = false;
    // Only the first load ever starts maintenance; later runs are scheduled by storeToDisk.
    if (!m_timerMade) {
        m_timerMade = true;
        scheduleMaintenanceLocked();
    }
    return *m_index;
}

// Marks the index clean as soon as the copy is taken; writeIndex sets the flag again if the write
// fails, so maintenance retries it.
QVariant LQURLCache::indexSnapshotLocked() {
    if (!m_index) return {};
    QVariantMap accesses;
    QVariantMap sizes;
    for (auto it = m_index->accesses.cbegin(); it != m_index->accesses.cend(); ++it)
        accesses.insert(it.key(), it.value());
    for (auto it = m_index->sizes.cbegin(); it != m_index->sizes.cend(); ++it)
        sizes.insert(it.key(), it.value());
    QVariantMap root;
    root.insert(QStringLiteral("accesses"), accesses);
    root.insert(QStringLiteral("sizes"), sizes);
    m_indexDirty = false;
    return root;
}

// Writes without m_mutex held and takes it only to flag a failure; an invalid snapshot (no index
// loaded) writes nothing.
void LQURLCache::writeIndex(const QVariant &snapshot) {
    if (!snapshot.isValid() || !AppPaths::ensureDir(m_diskCachePath)) return;
    // Only the I/O thread and callers that waited for it write: the writes stay in order.
    if (!PropertyList::writeFile(m_diskCachePath + QStringLiteral("/cacheInfo.plist"), snapshot)) {
        QMutexLocker lock(&m_mutex);
        m_indexDirty = true;
    }
}

// Writes synchronously under the caller's lock, for removals and trimming whose callers need the
// file to match at once.
void LQURLCache::saveIndexLocked() {
    if (!m_index) return;
    if (!AppPaths::ensureDir(m_diskCachePath)) return;
    if (PropertyList::writeFile(m_diskCachePath + QStringLiteral("/cacheInfo.plist"), indexSnapshotLocked()))
        m_indexDirty = false;
    else
        m_indexDirty = true;
}

// Usage drops by the size the index recorded; a key absent from the index subtracts 0 and still
// has its file removed.
void LQURLCache::removeKeysLocked(const QStringList &keys) {
    Index &index = indexLocked();
    for (const QString &key : keys) {
        const qint64 size = index.sizes.value(key, 0);
        index.accesses.remove(key);
        index.sizes.remove(key);
        if (isEntryKey(key)) QFile::remove(entryPath(key));
        m_diskUsage -= size;
    }
}

void LQURLCache::scheduleMaintenanceLocked() {
    // m_timerPaused true means no run is pending; clearing it before queueing makes repeated calls
    // queue one timer only. The timer is made by a queued call on the context's thread because
    // this can run on the I/O thread.
    if (!m_timerPaused) return;
    m_timerPaused = false;
    QObject *context = m_timerContext.get();
    QMetaObject::invokeMethod(
        context,
        [this, context] { Timer::scheduled(5.0, false, context, [this] { periodicMaintenance(); }); },
        Qt::QueuedConnection);
}

bool LQURLCache::isMaintenanceScheduled() const {
    QMutexLocker lock(&m_mutex);
    return !m_timerPaused;
}

// Trimming takes precedence over saving; either job goes to the I/O thread, and the flag is set
// back so the next store can schedule another run.
void LQURLCache::periodicMaintenance() {
    QMutexLocker lock(&m_mutex);
    if (m_index && m_diskUsage > m_diskCapacity) {
        m_io.start([this] { balanceDiskUsage(); });
    } else if (m_index && m_indexDirty) {
        m_io.start([this] {
            QVariant snapshot;
            {
                QMutexLocker inner(&m_mutex);
                snapshot = indexSnapshotLocked();
            }
            writeIndex(snapshot);
        });
    }
    m_timerPaused = true;
}

// Rechecked under the lock because usage may have fallen since the task was queued.
void LQURLCache::balanceDiskUsage() {
    QMutexLocker lock(&m_mutex);
    Index &index = indexLocked();
    if (m_diskUsage < m_diskCapacity) return;
    QList<std::pair<QDateTime, QString>> byAge;
    for (auto it = index.accesses.cbegin(); it != index.accesses.cend(); ++it)
        byAge.append({it.value(), it.key()});
    // Oldest access first (ties by key). Example: capacity 100, usage 130, oldest sizes 20 then
    // 15: excess 30 becomes 10, then -5, so both go and usage ends at 95.
    std::sort(byAge.begin(), byAge.end());
    qint64 excess = m_diskUsage - m_diskCapacity;
    QStringList victims;
    for (const auto &entry : byAge) {
        if (excess < 1) break;
        victims.append(entry.second);
        excess -= index.sizes.value(entry.second, 0);
    }
    removeKeysLocked(victims);
    saveIndexLocked();
}

// ---- entries -----------------------------------------------------------------------------

QByteArray LQURLCache::encodeEntry(const LQCachedURLResponse &response) {
    // The payload is built first so its length and digest can precede it.
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        // A fixed stream version keeps files readable across Qt releases; decodeEntry sets the
        // same.
        out.setVersion(QDataStream::Qt_6_4);
        out << response.storedAt << response.response.url.toString(QUrl::FullyEncoded)
            << qint32(response.response.statusCode) << qint32(response.response.headers.size());
        for (const auto &[name, value] : response.response.headers) out << name << value;
        out << response.response.mimeType << response.response.textEncoding << response.userInfo
            << qint32(response.storagePolicy) << response.data;
    }
    QByteArray bytes;
    bytes.reserve(EntryHeaderSize + payload.size());
    bytes.append(EntryMagic, 4);
    QDataStream header(&bytes, QIODevice::Append);
    // QDataStream appends big-endian by default: 4 bytes of version, 8 of length; the raw 16-byte
    // digest follows.
    header << EntryVersion << quint64(payload.size());
    bytes.append(QCryptographicHash::hash(payload, QCryptographicHash::Md5));
    bytes.append(payload);
    return bytes;
}

std::optional<LQCachedURLResponse> LQURLCache::decodeEntry(const QByteArray &bytes) {
    // Checks run from cheapest to dearest (size and magic, version and length, digest, field
    // lengths) before any value is built.
    if (bytes.size() < EntryHeaderSize || !bytes.startsWith(QByteArray(EntryMagic, 4))) return std::nullopt;
    QDataStream header(bytes.mid(4, 12));
    quint32 version = 0;
    quint64 length = 0;
    header >> version >> length;
    // The length must match exactly what follows the header, so a truncated or padded file fails.
    if (version != EntryVersion || length != quint64(bytes.size() - EntryHeaderSize)) return std::nullopt;
    const QByteArray payload = bytes.mid(EntryHeaderSize);
    // Digest bytes 16 to 31 must match the payload's MD5.
    if (QCryptographicHash::hash(payload, QCryptographicHash::Md5) != bytes.mid(16, 16)) return std::nullopt;
    if (!entryPayloadFits(payload)) return std::nullopt;

    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_4);
    LQCachedURLResponse response;
    QString url;
    qint32 status = 0;
    qint32 count = 0;
    in >> response.storedAt >> url >> status >> count;
    // entryPayloadFits already bounded count; the stream's status is still checked as values are
    // read.
    if (in.status() != QDataStream::Ok || count < 0 || count > 10000) return std::nullopt;
    response.response.url = QUrl(url);
    response.response.statusCode = status;
    for (qint32 i = 0; i < count; ++i) {
        QByteArray name, value;
        in >> name >> value;
        response.response.headers.append({name, value});
    }
    qint32 policy = 0;
    in >> response.response.mimeType >> response.response.textEncoding;
    // Read value by value instead of through QVariantMap's stream operator.
    if (!readUserInfo(in, response.userInfo)) return std::nullopt;
    in >> policy >> response.data;
    // Bytes left after the body also refuse the entry.
    if (in.status() != QDataStream::Ok || !in.atEnd()) return std::nullopt;
    response.storagePolicy = policy;
    return response;
}

// Runs on the I/O thread. The file is written before the index changes, so a failed write leaves
// both untouched.
void LQURLCache::storeToDisk(const QString &key, const LQCachedURLResponse &response) {
    if (!AppPaths::ensureDir(m_diskCachePath)) return;
    const QByteArray bytes = encodeEntry(response);
    if (!WholeFile::save(entryPath(key), bytes)) return;

    QVariant snapshot;
    {
        QMutexLocker lock(&m_mutex);
        Index &index = indexLocked();
        // Replacing a key subtracts its old size first; otherwise usage would count both versions.
        m_diskUsage -= index.sizes.value(key, 0);
        m_diskUsage += bytes.size();
        // The moment the answer was stored, read where it was stored: this runs on the I/O
        // thread, which must not read the environment (the clock) that its owner may replace.
        index.accesses.insert(key, dateFromSeconds(response.storedAt));
        index.sizes.insert(key, bytes.size());
        snapshot = indexSnapshotLocked();
        scheduleMaintenanceLocked();
    }
    // Written outside the lock: lookups and stores on other threads do not wait for the disk.
    writeIndex(snapshot);
}

std::optional<LQCachedURLResponse> LQURLCache::readEntryLocked(const QString &key) {
    Index &index = indexLocked();
    // Only keys the index names are read, so a file the index no longer knows is a miss.
    if (!index.accesses.contains(key)) return std::nullopt;
    QFile file(entryPath(key));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    file.close();
    auto response = decodeEntry(bytes);
    if (!response) {
        // Truncated or damaged: a miss, and the entry goes.
        removeKeysLocked({key});
        saveIndexLocked();
        return std::nullopt;
    }
    return response;
}

// ---- public road -------------------------------------------------------------------------

void LQURLCache::storeCachedResponse(const LQCachedURLResponse &given, const LQURLRequest &given_request) {
    // Stored under the fragment-free request, matching cachedResponseForRequest's key.
    const LQURLRequest request = canonicalRequestForRequest(given_request);
    // Requests that bypass the local cache store nothing unless m_allowNonCached is set.
    if (!m_allowNonCached && (request.cachePolicy == LQCachePolicy::ReloadIgnoringLocalCacheData ||
                              request.cachePolicy == LQCachePolicy::ReloadIgnoringLocalAndRemoteCacheData))
        return;
    if (given.storagePolicy == LQCachedURLResponse::NotAllowed) return;
    if (given.data.size() > MaximumEntrySize) return;

    LQCachedURLResponse response = given;
    // Login cookies are never kept: a stored answer must not log anybody back in.
    LQHeaders::remove(response.response.headers, "Set-Cookie");
    LQHeaders::remove(response.response.headers, "Set-Cookie2");
    response.storedAt = nowSeconds();
    const QString key = cacheKeyForRequest(request);
    {
        QMutexLocker lock(&m_mutex);
        // Plus one so an empty body still costs something. A QCache insert whose cost exceeds the
        // maximum keeps nothing, so such a body is not held in memory though it may still reach
        // disk.
        const qsizetype cost = response.data.size() + 1;
        m_memory.insert(key, new LQCachedURLResponse(response), cost);
    }

    // AllowedInMemoryOnly reaches disk only with m_ignoreMemoryOnlyStoragePolicy; a status of 0 or
    // below or a body at least as large as the disk capacity stays in memory.
    const bool policyAllows = response.storagePolicy == LQCachedURLResponse::Allowed ||
                              (response.storagePolicy == LQCachedURLResponse::AllowedInMemoryOnly &&
                               m_ignoreMemoryOnlyStoragePolicy);
    if (!policyAllows || response.response.statusCode <= 0 || response.data.size() >= m_diskCapacity) return;
    // With cache control respected, an answer without Etag needs an expiry more than
    // m_minCacheInterval seconds ahead: max-age=60 against an interval of 300 is not written. An
    // answer with Etag skips the test.
    if (m_respectCacheControl && !LQHeaders::contains(response.response.headers, "Etag")) {
        const auto expiry = expirationDateFromHeaders(response.response.headers, response.response.statusCode);
        if (!expiry || *expiry - nowSeconds() <= m_minCacheInterval) return;
    }
    // The key is computed here, so the task needs only the copied response.
    m_io.start([this, key, response] { storeToDisk(key, response); });
}

void LQURLCache::storeCachedResponseLater(const LQCachedURLResponse &response, const LQURLRequest &request) {
    // Counter taken now: a removal before the queued call runs bumps m_removals and this store is
    // dropped, so a later removeAll is not undone.
    quint64 removals = 0;
    {
        QMutexLocker lock(&m_mutex);
        removals = m_removals;
    }
    // The context dies with the cache, and a call queued for it with it.
    QMetaObject::invokeMethod(
        m_timerContext.get(),
        [this, response, request, removals] {
            {
                QMutexLocker lock(&m_mutex);
                if (removals != m_removals) return;
            }
            storeCachedResponse(response, request);
        },
        Qt::QueuedConnection);
}

// A negative maxAge accepts any age; otherwise age is now minus storedAt.
std::optional<LQCachedURLResponse> LQURLCache::cachedResponseForRequest(const LQURLRequest &given,
                                                                        double maxAge) {
    const LQURLRequest request = canonicalRequestForRequest(given);
    const QString key = cacheKeyForRequest(request);
    const auto fresh = [&](const LQCachedURLResponse &response) {
        return maxAge < 0 || nowSeconds() - response.storedAt <= maxAge;
    };
    QMutexLocker lock(&m_mutex);
    // A memory hit leaves the index's access time unchanged.
    if (const LQCachedURLResponse *memory = m_memory.object(key)) {
        if (!fresh(*memory)) return std::nullopt;
        return *memory;
    }
    auto response = readEntryLocked(key);
    if (!response || !fresh(*response)) return std::nullopt;
    // A disk hit refreshes its access time only in memory; the dirty flag lets maintenance write
    // it. readEntryLocked loaded m_index, so it is set here.
    m_index->accesses.insert(key, dateFromSeconds(nowSeconds()));
    m_indexDirty = true;
    m_memory.insert(key, new LQCachedURLResponse(*response), response->data.size() + 1);
    return response;
}

void LQURLCache::removeCachedResponseForRequest(const LQURLRequest &given) {
    const QString key = cacheKeyForRequest(canonicalRequestForRequest(given));
    m_io.waitForDone();  // a write still on its way would bring the entry back
    QMutexLocker lock(&m_mutex);
    // Voids stores queued by storeCachedResponseLater before this call.
    ++m_removals;
    m_memory.remove(key);
    removeKeysLocked({key});
    saveIndexLocked();
}

void LQURLCache::removeAllCachedResponses() {
    m_io.waitForDone();
    QMutexLocker lock(&m_mutex);
    ++m_removals;
    m_memory.clear();
    // Takes the index file with it; resetting m_index makes the next use reload an empty index.
    QDir(m_diskCachePath).removeRecursively();
    m_index.reset();
    m_diskUsage = 0;
    m_indexDirty = false;
}

// Disk entries and the index are untouched.
void LQURLCache::removeAllCachedResponsesInMemory() {
    QMutexLocker lock(&m_mutex);
    m_memory.clear();
}

// Loads the index if needed, so the first call reads the index file.
qint64 LQURLCache::currentDiskUsage() {
    QMutexLocker lock(&m_mutex);
    indexLocked();
    return m_diskUsage;
}

qint64 LQURLCache::currentMemoryUsage() const {
    QMutexLocker lock(&m_mutex);
    return m_memory.totalCost();
}

// Existence only: the memory key, or an entry file, without reading, verifying, consulting the
// index or judging freshness.
bool LQURLCache::isCached(const QUrl &url) {
    LQURLRequest request;
    request.url = url;
    const QString key = cacheKeyForURL(canonicalRequestForRequest(request).url);
    {
        QMutexLocker lock(&m_mutex);
        if (m_memory.contains(key)) return true;
    }
    return QFileInfo::exists(entryPath(key));
}

bool LQURLCache::isCachedForRequest(const LQURLRequest &given) {
    const LQURLRequest request = canonicalRequestForRequest(given);
    // For non-POST requests cacheKeyForRequest equals the URL key, so isCached answers.
    if (request.method != "POST") return isCached(request.url);
    const QString key = cacheKeyForRequest(request);
    {
        QMutexLocker lock(&m_mutex);
        if (m_memory.contains(key)) return true;
    }
    return QFileInfo::exists(entryPath(key));
}

void LQURLCache::waitForPendingWrites() { m_io.waitForDone(); }

// ---- HTTP caching rules ------------------------------------------------------------------

std::optional<double> LQURLCache::expirationDateFromHeaders(const LQHeaderList &headers, int status) {
    // Other statuses get no expiry, and with cache control respected are not written to disk.
    static const QList<int> cacheable = {200, 203, 300, 301, 302, 307, 410};
    if (!cacheable.contains(status)) return std::nullopt;
    // Only the exact value "no-cache" counts.
    if (LQHeaders::value(headers, "Pragma") == "no-cache") return std::nullopt;

    const double now = nowSeconds();
    // Lifetimes are counted from the server's Date when it parses, else from now.
    double reference = now;
    if (LQHeaders::contains(headers, "Date")) {
        if (const auto date = dateFromHttpDateString(QString::fromLatin1(LQHeaders::value(headers, "Date"))))
            reference = date->toMSecsSinceEpoch() / 1000.0;
    }

    const QString cacheControl = QString::fromLatin1(LQHeaders::value(headers, "Cache-Control")).toLower();
    if (cacheControl.contains(QLatin1String("no-store"))) return std::nullopt;
    // Example: "public, max-age = 600" skips blanks around '=', reads "600" and returns reference
    // + 600. A sign is allowed, and max-age of 0 or below gives none; with no digits the Expires
    // rule is tried.
    if (const qsizetype at = cacheControl.indexOf(QLatin1String("max-age")); at >= 0) {
        qsizetype i = at + 7;
        const auto skipBlanks = [&] {
            while (i < cacheControl.size() && cacheControl[i].isSpace()) ++i;
        };
        skipBlanks();
        if (i < cacheControl.size() && cacheControl[i] == '=') ++i;
        skipBlanks();
        qsizetype end = i;
        if (end < cacheControl.size() && (cacheControl[end] == '-' || cacheControl[end] == '+')) ++end;
        const qsizetype digitsStart = end;
        while (end < cacheControl.size() && cacheControl[end].isDigit()) ++end;
        if (end > digitsStart) {
            const qint64 maxAge = cacheControl.mid(i, end - i).toLongLong();
            if (maxAge >= 1) return reference + double(maxAge);
            return std::nullopt;
        }
    }

    // The gap between Expires and the server's Date is added to local now, so a skewed server
    // clock does not shift it: Date 12:00, Expires 12:30 gives now + 1800. An unreadable Expires
    // gives none.
    if (LQHeaders::contains(headers, "Expires")) {
        const auto expires = dateFromHttpDateString(QString::fromLatin1(LQHeaders::value(headers, "Expires")));
        if (!expires) return std::nullopt;
        const double at = expires->toMSecsSinceEpoch() / 1000.0;
        if (at > reference) return now + (at - reference);
        return std::nullopt;
    }
    // Temporary redirects without an explicit lifetime get none.
    if (status == 302 || status == 307) return std::nullopt;
    // A tenth of the time since modification: modified 10 days before Date gives now + 1 day. A
    // modification at or after Date gives none.
    if (LQHeaders::contains(headers, "Last-Modified")) {
        const auto modified = dateFromHttpDateString(QString::fromLatin1(LQHeaders::value(headers, "Last-Modified")));
        if (!modified) return std::nullopt;
        const double at = modified->toMSecsSinceEpoch() / 1000.0;
        if (at < reference) return now + (reference - at) / 10.0;
        return std::nullopt;
    }
    // Without any lifetime header: one hour after the reference.
    return reference + 3600.0;
}

namespace {

// Day names are only checked for membership, never against the date.
const QStringList &shortDays() {
    static const QStringList days = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return days;
}
const QStringList &longDays() {
    static const QStringList days = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return days;
}
// 1 to 12 for a case-exact English abbreviation, 0 otherwise, which the callers treat as refusal.
int monthNumber(QStringView name) {
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < months.size(); ++i)
        if (name == months[i]) return i + 1;
    return 0;
}

// Reads exactly count digits at pos ("without range tests", as the fields are read by their
// digit counts). A blank may stand for a leading digit where allowBlank.
bool readDigits(QStringView text, qsizetype pos, int count, int &value, bool allowBlank = false) {
    if (pos + count > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        // QChar::isDigit also accepts digits of other scripts, so ASCII is required. A blank in
        // the first place adds nothing: " 6" reads as 6.
        if (c.isDigit() && c.unicode() < 128) {
            value = value * 10 + (c.unicode() - '0');
        } else if (allowBlank && i == 0 && c == ' ') {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar, with years counted from March so leap
// day comes last. Example 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080; 4×146097 +
// 135080 − 719468 = 0.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

std::optional<QDateTime> makeDate(int year, int month, int day, int hour, int minute, int second) {
    // Day and time fields roll over instead of being refused, like a lenient calendar.
    const qint64 days = daysFromCivil(year, unsigned(month), 1) + (day - 1);
    // Example: day 31 of a 30-day month lands on the next month's first; hour 24 lands on the next
    // day.
    const qint64 seconds = days * 86400 + qint64(hour) * 3600 + qint64(minute) * 60 + second;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// "HH:MM:SS" starting at pos, with both colons required.
bool readTime(QStringView text, qsizetype pos, int &h, int &m, int &s) {
    return readDigits(text, pos, 2, h) && pos + 2 < text.size() && text[pos + 2] == ':' &&
           readDigits(text, pos + 3, 2, m) && pos + 5 < text.size() && text[pos + 5] == ':' &&
           readDigits(text, pos + 6, 2, s);
}

}  // namespace

std::optional<QDateTime> LQURLCache::dateFromHttpDateString(const QString &text) {
    const QStringView t(text);
    int day = 0, year = 0, h = 0, m = 0, s = 0;
    // RFC 1123: "Sun, 06 Nov 1994 08:49:37 GMT"
    if (t.size() == 29 && shortDays().contains(t.mid(0, 3).toString()) && t.mid(3, 2) == u", ") {
        // Month at 8-10, day at 5-6, year at 12-15, time at 17-24, then " GMT".
        const int month = monthNumber(t.mid(8, 3));
        if (month && readDigits(t, 5, 2, day) && t[7] == ' ' && t[11] == ' ' && readDigits(t, 12, 4, year) &&
            t[16] == ' ' && readTime(t, 17, h, m, s) && t.mid(25) == u" GMT")
            return makeDate(year, month, day, h, m, s);
        return std::nullopt;
    }
    // asctime: "Sun Nov  6 08:49:37 1994"
    if (t.size() == 24 && shortDays().contains(t.mid(0, 3).toString()) && t[3] == ' ') {
        const int month = monthNumber(t.mid(4, 3));
        // The day may be blank-padded: " 6" reads as 6.
        if (month && t[7] == ' ' && readDigits(t, 8, 2, day, true) && t[10] == ' ' && readTime(t, 11, h, m, s) &&
            t[19] == ' ' && readDigits(t, 20, 4, year))
            return makeDate(year, month, day, h, m, s);
        return std::nullopt;
    }
    // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
    const qsizetype comma = t.indexOf(u',');
    // Recognized by a full day name before the first comma; the rest, comma included, must be
    // exactly 24 characters.
    if (comma > 0 && longDays().contains(t.mid(0, comma).toString())) {
        const QStringView rest = t.mid(comma);
        if (rest.size() != 24 || rest.mid(0, 2) != u", ") return std::nullopt;
        const int month = monthNumber(rest.mid(5, 3));
        int yy = 0;
        // The two-digit year is always 1900 + yy: "94" gives 1994, "05" gives 1905.
        if (month && readDigits(rest, 2, 2, day) && rest[4] == '-' && rest[8] == '-' && readDigits(rest, 9, 2, yy) &&
            rest[11] == ' ' && readTime(rest, 12, h, m, s) && rest.mid(20) == u" GMT")
            return makeDate(1900 + yy, month, day, h, m, s);
    }
    // Every other shape, or a recognized shape with a wrong separator, gives none.
    return std::nullopt;
}
