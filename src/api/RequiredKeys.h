#pragma once

#include <QJsonObject>
#include <QStringList>
#include <QStringView>
#include <span>

// The keys an answer may not leave out, in one table: each is always drawn by its screen or
// needed by it to act (the id a tap opens, the order a button pays). Every other key of an
// answer may be absent, null, empty or blank (or "0" for a time or date) and draws nothing.
// A key the screen as a whole needs refuses the answer when left out; a row key (a list row's
// sale price) costs only its row, which is left out of its list while the others are shown.
namespace RequiredKeys {

enum class Costs {
    Answer,  // the answer is refused
    Row,     // the row that holds it is left out
};

struct Key {
    const char *answer;  // the request's path ("deal/detail.json")
    const char *path;    // below "data", "/" between keys, "*" for any row or key, "<cart_key>" for a cart's key
    const char *why;     // the screen that draws it or acts on it
    // "key=value", alternatives joined by "|": only in an answer whose data holds one of them
    // (letter case aside); none: in every answer.
    const char *when = nullptr;
    Costs costs = Costs::Answer;
};

std::span<const Key> all();

// Whether the entry names the key at path (below "data").
bool names(const Key &key, const QStringList &path);

// Whether the key at path (below "data") is required in the answer of that request, at the
// cost given (Answer: the answer is refused without it).
bool isRequired(QStringView answer, const QJsonObject &data, const QStringList &path, Costs costs = Costs::Answer);

// The steps of the row path lies in ("rows/*" for "rows/*/discount") when the table names a row
// key of that list, whose rows are left out rather than the answer refused; none otherwise.
QStringList rowOf(QStringView answer, const QStringList &path);

}  // namespace RequiredKeys
