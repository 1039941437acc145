/*
 * Reads numbers leniently from text: leading blanks are skipped, then an optional sign and the
 * longest numeric prefix count, and whatever follows is ignored. Text with no digits reads as 0.
 * describe turns a number back into its shortest text.
 */
#include "platform/TextNumbers.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace TextNumbers {
namespace {

// Only space, tab, newline and carriage return count as blanks; any other character ends the skip.
int skipSpace(const QString &t, int i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r'))
        ++i;
    return i;
}

bool isDigit(QChar c) { return c >= '0' && c <= '9'; }

}  // namespace

qint64 longLongValue(const QString &text) {
    int i = skipSpace(text, 0);
    bool negative = false;
    // Only one sign is taken, so "--5" reads 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    qint64 value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int d = text[i].unicode() - '0';
        // Checked before multiplying, so it cannot overflow and saturates instead:
        // "9223372036854775808" reaches value 922337203685477580 with d 8, which exceeds
        // (max-8)/10, and returns the maximum.
        if (value > (std::numeric_limits<qint64>::max() - d) / 10)
            return negative ? std::numeric_limits<qint64>::min()
                            : std::numeric_limits<qint64>::max();
        value = value * 10 + d;
    }
    return negative ? -value : value;
}

int intValue(const QString &text) {
    const qint64 v = longLongValue(text);
    // "5000000000" reads as 2147483647.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(v);
}

double doubleValue(const QString &text) {
    // The longest prefix of the form [+-]digits[.digits][e[+-]digits].
    int i = skipSpace(text, 0);
    const int start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    int digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    const bool point = i < text.size() && text[i] == '.';
    if (point) {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    // Input such as "-", "." or "abc" has no digits and reads 0.
    if (digits == 0) return 0;
    // "1234" takes this path and is summed digit by digit; with 15 digits or fewer the sum stays
    // below 10^15 and is exact.
    if (!point && digits <= 15 && !(i < text.size() && (text[i] == 'e' || text[i] == 'E'))) {
        // Whole numbers (times, counts) are exact in a double below 10^15: summed directly.
        qint64 whole = 0;
        for (int k = i - digits; k < i; ++k) whole = whole * 10 + (text[k].unicode() - '0');
        return text[start] == '-' ? -double(whole) : double(whole);
    }
    int end = i;
    // An exponent is taken only when a digit follows it, so "1.5e" reads as 1.5.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        int j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            end = j;
        }
    }
    // The prefix is plain ASCII by now: from_chars reads it without QString's locale road,
    // which cost more than a whole answer's parse when lists sort by price.
    const int from = text[start] == '+' ? start + 1 : start;  // from_chars takes no '+'
    std::string ascii;
    ascii.reserve(size_t(end - from));
    for (int k = from; k < end; ++k) ascii.push_back(char(text[k].unicode()));
    // "5." becomes "5".
    if (!ascii.empty() && ascii.back() == '.') ascii.pop_back();
    double v = 0;
    const auto [rest, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // An out-of-range value such as "1e999" makes from_chars report an error, and the result is 0.
    return error == std::errc() && rest == ascii.data() + ascii.size() ? v : 0;
}

float floatValue(const QString &text) { return float(doubleValue(text)); }

bool boolValue(const QString &text) {
    int i = skipSpace(text, 0);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    const QChar c = text[i];
    // "  -007" reaches '7' and is true; "0" runs out and is false; "0x" stops at 'x' and is false.
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

QString describe(const QVariant &number) {
    switch (number.typeId()) {
    case QMetaType::Bool:
        return number.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = number.toDouble();
        // Whole values below 10^15 print without a fraction; larger or fractional ones take the
        // shortest 'g' form.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        // Integers and other types print through QVariant::toString.
        return number.toString();
    }
}

}  // namespace TextNumbers
