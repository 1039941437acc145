#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Named broadcasts across screens ("YK_ENTER_FOREGROUND", "kFreshenLoginAndLogoutNotitfication",
// ...). Delivery is on the main thread: synchronous when posted there, queued otherwise. An
// observer is forgotten when its QObject is destroyed, so a screen that went away is never
// called.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    void addObserver(QObject *observer, const QString &name, Handler handler);
    // Forgets observer's registrations for name, or all of them when name is empty.
    void removeObserver(QObject *observer, const QString &name = {});
    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});
    int observerCount(const QString &name) const;

private:
    struct Entry {
        QPointer<QObject> observer;
        QString name;
        std::shared_ptr<Handler> handler;
    };
    void deliver(const Notification &notification);

    mutable QMutex m_mutex;
    std::vector<Entry> m_entries;
};
