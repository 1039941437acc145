#pragma once

#include <QString>
#include <QStringList>

// The shopper's search history under the user default "searchHistory": the entries joined by
// ",", newest first, at most 20, no two equal. The search panels and the search screen both
// write it, so every change starts from the key as stored now, never from a screen's copy.
namespace SearchHistory {

inline const QString kKey = QStringLiteral("searchHistory");
constexpr int kMaxEntries = 20;

// The stored entries; an absent key is an empty history.
QStringList read();
// Puts the text first (trimmed; a comma becomes a blank, so one search stays one entry),
// drops its equal and the 21st entry, and writes the key at once. Answers the new history.
QStringList add(const QString &text);
// Removes the key and writes at once.
void clear();

}  // namespace SearchHistory
