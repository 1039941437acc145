#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

// Usage events: named events and page begin/end, appended to a log in the caches folder.
class Analytics {
public:
    explicit Analytics(QString logPath);
    static Analytics &current();

    void start(const QString &appKey, const QString &channel);
    void event(const QString &name, const QString &label = {});
    void beginEvent(const QString &name);
    void endEvent(const QString &name);
    void beginPage(const QString &name);
    void endPage(const QString &name);

    // What was recorded in this process, "kind name [label]" per entry (for tests).
    QStringList recorded() const;

private:
    void append(const QString &kind, const QString &name, const QString &label = {});

    const QString m_path;
    mutable QMutex m_mutex;
    QStringList m_recorded;
};
