#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Date patterns as the server and the screens write them (Unicode patterns such as
// "yyyy-MM-dd HH:mm:ss"), read and written in the device's time zone.
namespace DateFormat {

QString toQtFormat(const QString &pattern);
std::optional<QDateTime> parse(const QString &text, const QString &pattern);
QString format(const QDateTime &date, const QString &pattern);
// The clock's now as a local date.
QDateTime now();

}  // namespace DateFormat
