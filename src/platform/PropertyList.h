#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

// XML property lists, the format of the defaults file, the response-cache index, the crash
// report and the small documents the screens keep. Values map to QVariant as:
// string QString, integer qint64, real double, true/false bool, date QDateTime (UTC),
// data QByteArray, array QVariantList, dict QVariantMap.
namespace PropertyList {

// Empty when the writer failed. Texts go through xmlSafe; a date that is not valid is left
// out (with its key), one outside the years 1-9999 is held at the nearest end.
QByteArray toXml(const QVariant &root);
// The text with every character XML cannot carry (lone surrogates, control characters other
// than tab, line feed and carriage return, U+FFFE, U+FFFF) replaced by U+FFFD.
QString xmlSafe(const QString &text);
// Answers nothing for text that is not a well-formed property list, or nests too deeply.
std::optional<QVariant> fromXml(const QByteArray &xml);

// Written whole (WholeFile): a failed or interrupted write leaves the previous file as it was.
// ownerOnly makes the file mode 0600.
bool writeFile(const QString &path, const QVariant &root, bool ownerOnly = true);
std::optional<QVariant> readFile(const QString &path);
// Renames an unreadable file to "<path>.unreadable-<UTC date>" so that a fresh one written in
// its place loses nothing; answers the new name, empty when nothing was moved.
QString moveAside(const QString &path);

}  // namespace PropertyList
