#pragma once

#include <QString>
#include <QVariant>

// Number reading and writing with the phone's string semantics, which the server's answers
// and the stored defaults were written against: leading digits count, garbage reads as 0.
namespace TextNumbers {

qint64 longLongValue(const QString &text);
int intValue(const QString &text);       // clamped to 32 bits
double doubleValue(const QString &text);
float floatValue(const QString &text);   // single precision where the screens use it
bool boolValue(const QString &text);     // Y, y, T, t or a digit 1-9 after blanks, sign, zeros

// A number's own description: 12.5 -> "12.5", 3.0 -> "3", true -> "1".
QString describe(const QVariant &number);

}  // namespace TextNumbers
