#pragma once

#include <QCache>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "api/LQURLTypes.h"

// The response cache of the URL-loading road: a memory part and a store on disk, keyed on the
// URL and, for POST, the body, so that each API call with its form fields has its own answer.
//
// Disk: one file per answer in "Library/Caches/LQNetworkingURLCache", named by its key, and
// the index "cacheInfo.plist" ("accesses": key -> last store or read, "sizes": key -> bytes).
// Entry files are written atomically with a checked header: a truncated or damaged entry is a
// miss and is removed; a damaged index starts empty. Set-Cookie headers are never stored.
//
// Writes never happen on the caller's thread: a store fills the memory part and hands the disk
// write to the cache's one I/O thread. A maintenance run 5 seconds after the first index load
// and after each burst of writes trims the disk to its capacity (least recently used first) or
// saves changed access times, then sleeps until the next write.
class LQURLCache {
public:
    static constexpr qint64 DefaultDiskCapacity = 246579200;
    // No answer above this size is kept, in memory or on disk.
    static constexpr qint64 MaximumEntrySize = 1024 * 1024;

    LQURLCache(qint64 memoryCapacity, qint64 diskCapacity, const QString &diskPath);
    ~LQURLCache();
    LQURLCache(const LQURLCache &) = delete;
    LQURLCache &operator=(const LQURLCache &) = delete;

    // A cache sized for this device's model, in defaultCachePath().
    static std::shared_ptr<LQURLCache> initWithCurrentDevice();
    static qint64 memoryCapacityForModel(const QString &hardwareModel);
    static QString defaultCachePath();

    // The process-wide cache the client asks and stores into (none until installed).
    static LQURLCache *sharedURLCache();
    static void setSharedURLCache(std::shared_ptr<LQURLCache> cache);

    static QString cacheKeyForURL(const QUrl &url);
    static QString cacheKeyForRequest(const LQURLRequest &request);
    static LQURLRequest canonicalRequestForRequest(const LQURLRequest &request);

    void storeCachedResponse(const LQCachedURLResponse &response, const LQURLRequest &request);
    // The same on a later turn of the main loop, after the caller has used the answer. A
    // removal in between (of all answers or of one) drops it, so nothing removed comes back.
    void storeCachedResponseLater(const LQCachedURLResponse &response, const LQURLRequest &request);
    // The stored answer, however old when maxAge is negative; with maxAge, an answer stored
    // longer ago than that many seconds is not used.
    std::optional<LQCachedURLResponse> cachedResponseForRequest(const LQURLRequest &request,
                                                                double maxAge = -1);
    void removeCachedResponseForRequest(const LQURLRequest &request);
    void removeAllCachedResponses();
    void removeAllCachedResponsesInMemory();
    qint64 currentDiskUsage();
    qint64 currentMemoryUsage() const;
    bool isCached(const QUrl &url);
    bool isCachedForRequest(const LQURLRequest &request);

    // HTTP caching rules: when an answer stops being fresh (seconds since 1970), or none.
    static std::optional<double> expirationDateFromHeaders(const LQHeaderList &headers,
                                                           int statusCode);
    // The three date forms HTTP/1.1 allows; none for anything else.
    static std::optional<QDateTime> dateFromHttpDateString(const QString &text);

    double minCacheInterval() const { return m_minCacheInterval; }
    void setMinCacheInterval(double seconds) { m_minCacheInterval = seconds; }
    bool ignoreMemoryOnlyStoragePolicy() const { return m_ignoreMemoryOnlyStoragePolicy; }
    void setIgnoreMemoryOnlyStoragePolicy(bool on) { m_ignoreMemoryOnlyStoragePolicy = on; }
    bool allowCachingResponsesToNonCachedRequests() const { return m_allowNonCached; }
    void setAllowCachingResponsesToNonCachedRequests(bool on) { m_allowNonCached = on; }
    bool shouldRespectCacheControlHeaders() const { return m_respectCacheControl; }
    void setShouldRespectCacheControlHeaders(bool on) { m_respectCacheControl = on; }
    QString diskCachePath() const { return m_diskCachePath; }
    qint64 memoryCapacity() const { return m_memoryCapacity; }
    qint64 diskCapacity() const { return m_diskCapacity; }

    // Waits until every handed-over disk write and trimming has run (tests, shutdown).
    void waitForPendingWrites();
    // The maintenance work, as the timer runs it.
    void periodicMaintenance();
    bool isMaintenanceScheduled() const;

    // Entry file encoding, public for the fuzz harness and the tests.
    static QByteArray encodeEntry(const LQCachedURLResponse &response);
    static std::optional<LQCachedURLResponse> decodeEntry(const QByteArray &bytes);

private:
    struct Index {
        QMap<QString, QDateTime> accesses;
        QMap<QString, qint64> sizes;
    };
    Index &indexLocked();  // loads on first use; m_mutex held
    void saveIndexLocked();
    QVariant indexSnapshotLocked();
    void writeIndex(const QVariant &snapshot);
    void removeKeysLocked(const QStringList &keys);
    void balanceDiskUsage();
    void storeToDisk(const QString &key, const LQCachedURLResponse &response);
    std::optional<LQCachedURLResponse> readEntryLocked(const QString &key);
    void scheduleMaintenanceLocked();
    QString entryPath(const QString &key) const;

    const qint64 m_memoryCapacity;
    const qint64 m_diskCapacity;
    const QString m_diskCachePath;
    double m_minCacheInterval = 300.0;
    bool m_ignoreMemoryOnlyStoragePolicy = false;
    bool m_allowNonCached = false;
    bool m_respectCacheControl = true;

    mutable QMutex m_mutex;  // the index, the usage and the memory part
    QCache<QString, LQCachedURLResponse> m_memory;
    std::optional<Index> m_index;
    qint64 m_diskUsage = 0;
    bool m_indexDirty = false;
    bool m_timerPaused = true;
    bool m_timerMade = false;
    quint64 m_removals = 0;  // counts removals, against which a later store is checked
    QThreadPool m_io;                     // one thread: writes run in order
    std::unique_ptr<QObject> m_timerContext;  // lives on the main thread
};
