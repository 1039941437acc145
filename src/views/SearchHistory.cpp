/*
 * Keeps the search history as one comma-joined user default: read splits it, add rewrites it
 * starting from the value stored now, and clear removes the key.
 */
#include "views/SearchHistory.h"

#include "platform/UserDefaults.h"

namespace SearchHistory {

QStringList read() {
    const QString stored = UserDefaults::standard().string(kKey);
    if (stored.isEmpty()) return {};
    return stored.split(QLatin1Char(','));
}

QStringList add(const QString &text) {
    QString entry = text;
    entry.replace(QLatin1Char(','), QLatin1Char(' '));
    entry = entry.trimmed();
    QStringList entries = read();
    if (entry.isEmpty()) return entries;
    // Removing the equal before prepending moves a repeated search to the front instead of listing
    // it twice.
    entries.removeAll(entry);
    entries.prepend(entry);
    while (entries.size() > kMaxEntries) entries.removeLast();
    UserDefaults::standard().setValue(kKey, entries.join(QLatin1Char(',')));
    UserDefaults::standard().synchronize();
    return entries;
}

void clear() {
    UserDefaults::standard().remove(kKey);
    UserDefaults::standard().synchronize();
}

}  // namespace SearchHistory
