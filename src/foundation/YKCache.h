#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/Clock.h"

// One cache entry: its key, the moment after which it is no longer answered, and the value
// (the memory cache) or the path of the file holding the value (the file cache).
struct YKCacheItem {
    QString key;
    QDateTime expireDate;
    QVariant object;
};

// Key-value caches with an expiry per entry. A none value (an invalid QVariant) removes the
// key instead of storing. Every operation locks, so any thread may use a cache.
class YKCache {
public:
    virtual ~YKCache() = default;
    virtual void setObject(const QVariant &value, const QString &key, const QDateTime &expireDate) = 0;
    void setObject(const QVariant &value, const QString &key) { setObject(value, key, distantFuture()); }
    virtual QVariant objectForKey(const QString &key) = 0;
    virtual void removeObjectForKey(const QString &key) = 0;

    static QDateTime distantFuture();
    static QDateTime now();  // the environment's clock
};

class YKMemoryCache : public YKCache {
public:
    using YKCache::setObject;
    void setObject(const QVariant &value, const QString &key, const QDateTime &expireDate) override;
    // An entry whose expiry is now or earlier is removed and answers none.
    QVariant objectForKey(const QString &key) override;
    void removeObjectForKey(const QString &key) override;

private:
    QRecursiveMutex m_mutex;
    QHash<QString, YKCacheItem> dic;
};

// Values as files under the temporary folder ("yyyy/MM/dd/HH/mm/<seconds>.dat" of the first
// store), the index as a file in the documents folder, written by a 10-second timer when it
// changed and on destruction. One cache object owns one index file: get it with forFile(), and
// let it go, on the main thread. Another thread names the moment it reads or stores at (taken
// when its work was queued): only the main thread reads the environment's clock.
class YKFileCache : public YKCache {
public:
    // The cache of "FileCache.dat".
    static std::shared_ptr<YKFileCache> create();
    // The cache of a plain file name in the documents folder; the same object while it lives.
    // None for a name that is not a plain file name.
    static std::shared_ptr<YKFileCache> forFile(const QString &fileName);
    ~YKFileCache() override;

    using YKCache::setObject;
    // A second store under a key keeps the entry's file and first expiry date.
    void setObject(const QVariant &value, const QString &key, const QDateTime &expireDate) override;
    void setObject(const QVariant &value, const QString &key, const QDateTime &expireDate, const QDateTime &at);
    // An entry is answered until the moment after its expiry; a missing value file answers none.
    QVariant objectForKey(const QString &key) override;
    QVariant objectForKey(const QString &key, const QDateTime &at);
    void removeObjectForKey(const QString &key) override;

    // Writes the index now. The timer calls saveIfNeeded().
    bool save();
    void saveIfNeeded();
    QString indexPath() const { return dicFilePath; }
    bool needsSave() const;
    QList<YKCacheItem> items() const;
    // A new value-file path for the current moment (or at), its folders made.
    QString getPath(const QString &key);
    QString getPath(const QString &key, const QDateTime &at);

    YKFileCache(const QString &indexPath, int);  // use forFile()

private:
    void internalInit();
    bool acceptedValuePath(const QString &path) const;
    // Deletes value files under tmp/ that no index names any more.
    static void removeOrphanValues();

    mutable QRecursiveMutex m_mutex;
    QHash<QString, YKCacheItem> dic;
    QString dicFilePath;
    // The container's temporary folder the value files live under, as it was at the opening.
    QString valueRoot;
    Timer saveTimer;
    bool needSave = false;
    std::unique_ptr<QObject> m_timerContext;
};
