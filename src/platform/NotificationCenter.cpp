/*
 * Keeps one list of registrations, each a guarded observer pointer, a name and a shared handler,
 * under one mutex. addObserver and removeObserver edit the list, and post hands each notification
 * to deliver, either directly or queued to the application object. deliver sweeps out entries
 * whose observer died, snapshots the matching ones and calls each one still registered.
 */
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

NotificationCenter &NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *observer, const QString &name, Handler handler) {
    // Null observers and empty handlers are ignored, so every entry has something to call.
    // Duplicates are kept: the same observer added twice for a name is called twice.
    if (!observer || !handler) return;
    QMutexLocker lock(&m_mutex);
    m_entries.push_back({observer, name, std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(QObject *observer, const QString &name) {
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_entries, [&](const Entry &e) {
        // Entries of destroyed observers are swept here as well, whatever observer and name were
        // asked for.
        return !e.observer || (e.observer == observer && (name.isEmpty() || e.name == name));
    });
}

void NotificationCenter::post(const QString &name, const QVariant &object,
                              const QVariantMap &userInfo) {
    Notification notification{name, object, userInfo};
    auto *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // The notification is captured by value, so it outlives the caller's arguments until the
        // queued call runs.
        QMetaObject::invokeMethod(
            app, [this, notification] { deliver(notification); }, Qt::QueuedConnection);
        return;
    }
    deliver(notification);
}

int NotificationCenter::observerCount(const QString &name) const {
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [&](const Entry &e) { return e.observer && e.name == name; }));
}

void NotificationCenter::deliver(const Notification &notification) {
    // A handler may add or remove observers: call a snapshot, checking each observer again.
    std::vector<Entry> targets;
    {
        QMutexLocker lock(&m_mutex);
        std::erase_if(m_entries, [](const Entry &e) { return !e.observer; });
        for (const Entry &e : m_entries)
            if (e.name == notification.name) targets.push_back(e);
    }
    for (const Entry &e : targets) {
        if (!e.observer) continue;
        bool stillRegistered = false;
        {
            QMutexLocker lock(&m_mutex);
            for (const Entry &current : m_entries)
                if (current.handler == e.handler) stillRegistered = true;
        }
        if (stillRegistered) (*e.handler)(notification);
    }
}
