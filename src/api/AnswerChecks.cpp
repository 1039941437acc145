#include "api/AnswerChecks.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include "foundation/Money.h"

namespace AnswerChecks {

bool isBlank(const QJsonValue &value) {
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().trimmed().isEmpty());
}

namespace {

bool checkAll(const QJsonObject &row, Keys keys, bool optional, bool (*check)(const QJsonValue &)) {
    for (const char *key : keys) {
        const QJsonValue value = row.value(QLatin1StringView(key));
        if (optional && isBlank(value)) continue;
        if (!check(value)) return false;
    }
    return true;
}

// A decimal as the answer wrote it: a number in its shortest form, a text trimmed.
std::optional<QString> decimalText(const QJsonValue &value) {
    if (value.isString()) return value.toString().trimmed();
    if (value.isDouble()) return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return std::nullopt;
}

// Whole digits without a sign, as text or as a whole number.
std::optional<qint64> wholeNumber(const QJsonValue &value, int maxDigits) {
    const std::optional<QString> text = decimalText(value);
    if (!text || text->isEmpty() || text->size() > maxDigits) return std::nullopt;
    for (QChar c : *text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return text->toLongLong();
}

template <class RowCheck>
Use eachRow(const QJsonValue &data, RowCheck sane) {
    if (!data.isArray()) return Use::Refuse;
    const QJsonArray array = data.toArray();
    for (const QJsonValue &row : array)
        if (!sane(row)) return Use::Refuse;
    return array.isEmpty() ? Use::ShowOnly : Use::Keep;
}

// Plain decimal text as the answers write it: blanks around, 1 to 18 digits and, unless whole is
// asked, up to 9 decimals. Read by hand: a list check runs on every row of a thousand-row answer.
struct Decimal {
    qint64 whole = 0;
    bool fraction = false;  // a decimal other than zero follows
};
std::optional<Decimal> plainDecimal(QStringView text, bool wholeOnly) {
    text = text.trimmed();
    Decimal number;
    qsizetype i = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (i == 18) return std::nullopt;
        number.whole = number.whole * 10 + (text[i].unicode() - u'0');
    }
    if (i == 0) return std::nullopt;
    if (i == text.size()) return number;
    if (wholeOnly || text[i] != u'.') return std::nullopt;
    const qsizetype point = i++;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        number.fraction = number.fraction || text[i] != u'0';
    const qsizetype decimals = i - point - 1;
    if (i != text.size() || decimals < 1 || decimals > 9) return std::nullopt;
    return number;
}

// A number from zero up to below limit, as plain decimal text or as a number; whole when asked.
bool isBelow(const QJsonValue &value, qint64 limit, bool whole) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        return number >= 0 && number < double(limit) && (!whole || number == double(qint64(number)));
    }
    if (!value.isString()) return false;
    const std::optional<Decimal> number = plainDecimal(value.toString(), whole);
    return number && number->whole < limit;
}

}  // namespace

bool isAmount(const QJsonValue &value) { return Money::fromExactAnswer(value).has_value(); }

bool isCount(const QJsonValue &value) { return isBelow(value, 1'000'000'000, true); }

bool isRate(const QJsonValue &value) {
    const std::optional<Money> rate = Money::fromExactAnswer(value);
    return rate && rate->cents() <= 100 * 100;
}

bool isDate(const QJsonValue &value) {
    constexpr qint64 kFrom2000 = 946'684'800;
    const std::optional<qint64> seconds = wholeNumber(value, 10);
    return seconds && *seconds >= kFrom2000 && *seconds <= kLastTime;
}

bool isNoDate(const QJsonValue &value) {
    return isBlank(value) || wholeNumber(value, 18) == 0;
}

bool isId(const QJsonValue &value) {
    const std::optional<qint64> id = wholeNumber(value, 18);
    return id && *id > 0;
}

// Up to 2100-01-01 00:00:00 UTC; a server's clock may give fractions of a second.
bool isTime(const QJsonValue &value) {
    if (value.isDouble()) return value.toDouble() >= 0 && value.toDouble() <= double(kLastTime);
    if (!value.isString()) return false;
    const std::optional<Decimal> seconds = plainDecimal(value.toString(), false);
    return seconds && (seconds->whole < kLastTime || (seconds->whole == kLastTime && !seconds->fraction));
}

bool rowIsSane(const QJsonValue &row, const RowRule &rule) {
    if (!row.isObject()) return false;
    const QJsonObject object = row.toObject();
    return checkAll(object, rule.amounts, false, isAmount) && checkAll(object, rule.optionalAmounts, true, isAmount) &&
           checkAll(object, rule.counts, true, isCount) && checkAll(object, rule.rates, true, isRate) &&
           checkAll(object, rule.times, true, isTime);
}

bool holds(const QJsonValue &object, const Shown &shown) {
    if (!object.isObject()) return false;
    const QJsonObject fields = object.toObject();
    return checkAll(fields, shown.amounts, false, isAmount) && checkAll(fields, shown.counts, false, isCount) &&
           checkAll(fields, shown.rates, false, isRate) && checkAll(fields, shown.times, false, isTime);
}

Use object(const QJsonValue &data) {
    return data.isObject() && !data.toObject().isEmpty() ? Use::Keep : Use::Refuse;
}

Use list(const QJsonValue &data, const RowRule &rule) {
    return eachRow(data, [&rule](const QJsonValue &row) { return rowIsSane(row, rule); });
}

Use page(const QJsonValue &data, const char *listKey, const RowRule &rule) {
    if (!data.isObject()) return Use::Refuse;
    const QJsonObject object = data.toObject();
    const QJsonValue rowCount = object.value(QLatin1String("rowCount"));
    if (!isBlank(rowCount) && !isCount(rowCount)) return Use::Refuse;
    return list(object.value(QLatin1StringView(listKey)), rule);
}

Use rows(const QJsonValue &list, const Shown &row) {
    return eachRow(list, [&row](const QJsonValue &entry) { return holds(entry, row); });
}

Use numberedPage(const QJsonValue &data, const char *listKey, bool (*rowIsSane)(const QJsonObject &row)) {
    const Use use = page(data, listKey, {});
    if (use == Use::Refuse) return use;
    const QJsonObject object = data.toObject();
    for (const char *key : {"pageCount", "pageNumber"})
        if (!isCount(object.value(QLatin1StringView(key)))) return Use::Refuse;
    for (const QJsonValue &row : object.value(QLatin1StringView(listKey)).toArray())
        if (!rowIsSane(row.toObject())) return Use::Refuse;
    return use;
}

}  // namespace AnswerChecks
