#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>

// The small-settings store under the keys the screens use ("changeDevelopmentEnvironment",
// "sendlog", ...), kept in one XML property list in the container. Reads and writes are safe
// from any thread. Changes are written by synchronize(), and also soon after a change and at
// destruction, as the phone's store does on its own.
class UserDefaults {
public:
    // Loads path when it exists; an unreadable file starts empty and is rewritten.
    explicit UserDefaults(QString path);
    ~UserDefaults();

    // The process's defaults (from the current environment).
    static UserDefaults &standard();

    bool contains(const QString &key) const;
    QVariant object(const QString &key) const;  // invalid QVariant when absent
    QString string(const QString &key) const;   // numbers as their text; empty when absent
    bool boolean(const QString &key) const;     // "YES", "true" and non-zero numbers are true
    qint64 integer(const QString &key) const;   // leading digits of a text, like the phone
    double real(const QString &key) const;
    QVariantList array(const QString &key) const;
    QStringList stringArray(const QString &key) const;
    QVariantMap dictionary(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    QStringList keys() const;

    // Writes the file atomically now; answers false when the write failed.
    bool synchronize();
    QString path() const { return m_path; }

    // Moves on whenever a value is set or removed, and no two stores share one: whoever builds
    // something from the values may keep it while the stamp stays the same. Read the stamp
    // before the values.
    quint64 changeStamp() const { return m_stamp.load(std::memory_order_acquire); }

private:
    void scheduleSave();

    const QString m_path;
    mutable QMutex m_mutex;
    QVariantMap m_values;
    bool m_dirty = false;
    bool m_saveScheduled = false;
    std::atomic<quint64> m_stamp;
};
