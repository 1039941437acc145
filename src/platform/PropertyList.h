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

QByteArray toXml(const QVariant &root);
// Answers nothing for text that is not a well-formed property list.
std::optional<QVariant> fromXml(const QByteArray &xml);

// Written through QSaveFile: an interrupted write leaves the previous file as it was.
// ownerOnly makes the file mode 0600.
bool writeFile(const QString &path, const QVariant &root, bool ownerOnly = true);
std::optional<QVariant> readFile(const QString &path);

}  // namespace PropertyList
