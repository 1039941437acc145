/*
 * Gives case-insensitive header lookup, presence test, replace-or-append and removal over an
 * ordered list of name/value pairs, so "set-cookie" and "Set-Cookie" name the same header while
 * the list keeps its sending order.
 */
#include "api/LQURLTypes.h"

namespace LQHeaders {

// Returns the first match's value, or an empty array when nothing matches, so an absent header and
// one with an empty value look alike here.
QByteArray value(const LQHeaderList &headers, QByteArrayView name) {
    for (const auto &[key, val] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return val;
    return {};
}

bool contains(const LQHeaderList &headers, QByteArrayView name) {
    for (const auto &entry : headers)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Only the first match is overwritten and later duplicates stay; a new name is appended at the
// end.
void set(LQHeaderList &headers, const QByteArray &name, const QByteArray &value) {
    for (auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    headers.append({name, value});
}

// Drops every match, duplicates included.
void remove(LQHeaderList &headers, const QByteArray &name) {
    headers.removeIf([&](const auto &entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

}  // namespace LQHeaders
