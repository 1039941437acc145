/*
 * Records usage events. Every public call funnels into append, which keeps a "kind name [label]"
 * entry in memory and appends it to the text log at the path given on construction, stamped with
 * the environment clock's time in ISO form. The mutex guards both the in-memory list and the file
 * write, so concurrent callers get whole lines in order. The log is reopened for each entry, and a
 * log file that did not exist before is restricted to its owner.
 */
#include "platform/Analytics.h"

#include <QDateTime>
#include <QFile>

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Environment.h"

Analytics::Analytics(QString logPath) : m_path(std::move(logPath)) {}

Analytics &Analytics::current() { return *Environment::current().analytics; }

// The partner's key is a secret: it is not written to the log.
void Analytics::start(const QString &, const QString &channel) { append("start", channel); }
void Analytics::event(const QString &name, const QString &label) { append("event", name, label); }
void Analytics::beginEvent(const QString &name) { append("begin", name); }
void Analytics::endEvent(const QString &name) { append("end", name); }
void Analytics::beginPage(const QString &name) { append("pageBegin", name); }
void Analytics::endPage(const QString &name) { append("pageEnd", name); }

QStringList Analytics::recorded() const {
    QMutexLocker lock(&m_mutex);
    return m_recorded;
}

void Analytics::append(const QString &kind, const QString &name, const QString &label) {
    // An empty label drops the trailing part: event("tap") records "event tap", not "event tap ".
    const QString entry = label.isEmpty() ? kind + ' ' + name : kind + ' ' + name + ' ' + label;
    QMutexLocker lock(&m_mutex);
    m_recorded << entry;
    QFile file(m_path);
    const bool fresh = !file.exists();
    // The entry is already in recorded() by this point, so a log that cannot be opened loses only
    // the file line.
    if (!file.open(QIODevice::Append | QIODevice::Text)) return;
    if (fresh) AppPaths::restrictFile(m_path);
    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000)).toString(Qt::ISODate);
    file.write((stamp + '\t' + entry + '\n').toUtf8());
}
