#pragma once

#include <QJsonObject>
#include <QStringList>
#include <QStringView>
#include <span>

// The keys an answer may not leave out, in one table: each is always drawn by its screen or
// needed by it to act (the id a tap opens, the order a button pays). Every other key of an
// answer may be absent, null, empty or blank (or "0" for a time or date) and draws nothing;
// the answer checks refuse exactly these when left out.
namespace RequiredKeys {

struct Key {
    const char *answer;  // the request's path ("deal/detail.json")
    const char *path;    // below "data", "/" between keys, "*" for any row or key, "<cart_key>" for a cart's key
    const char *why;     // the screen that draws it or acts on it
    // "key=value", alternatives joined by "|": only in an answer whose data holds one of them
    // (letter case aside); none: in every answer.
    const char *when = nullptr;
};

std::span<const Key> all();

// Whether the entry names the key at path (below "data").
bool names(const Key &key, const QStringList &path);

// Whether the key at path (below "data") is required in the answer of that request.
bool isRequired(QStringView answer, const QJsonObject &data, const QStringList &path);

}  // namespace RequiredKeys
