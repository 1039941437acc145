#include "api/AnswerChecks.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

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

bool hasAtMostTwoDecimals(const QJsonValue &value) {
    const std::optional<QString> text = decimalText(value);
    if (!text) return false;
    const qsizetype point = text->indexOf(u'.');
    return point < 0 || text->size() - point - 1 <= 2;
}

// Whole digits without a sign, as text or as a whole number.
std::optional<qint64> wholeNumber(const QJsonValue &value, int maxDigits) {
    const std::optional<QString> text = decimalText(value);
    if (!text || text->isEmpty() || text->size() > maxDigits) return std::nullopt;
    for (QChar c : *text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return text->toLongLong();
}

}  // namespace

bool isAmount(const QJsonValue &value) { return hasAtMostTwoDecimals(value) && Money::fromAnswer(value).has_value(); }

bool isCount(const QJsonValue &value) {
    constexpr qint64 kLimit = 1'000'000'000;
    if (value.isDouble()) {
        const double number = value.toDouble();
        return number >= 0 && number < double(kLimit) && number == double(qint64(number));
    }
    if (!value.isString()) return false;
    static const QRegularExpression digits(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    return digits.match(value.toString()).hasMatch();
}

bool isRate(const QJsonValue &value) {
    const std::optional<Money> rate = Money::fromAnswer(value);
    return rate && rate->cents() <= 100 * 100 && hasAtMostTwoDecimals(value);
}

bool isTime(const QJsonValue &value) {
    constexpr qint64 kFrom2000 = 946'684'800, kTo2100 = 4'102'444'800;
    const std::optional<qint64> seconds = wholeNumber(value, 10);
    return seconds && *seconds >= kFrom2000 && *seconds <= kTo2100;
}

bool isId(const QJsonValue &value) {
    const std::optional<qint64> id = wholeNumber(value, 18);
    return id && *id > 0;
}

bool rowIsSane(const QJsonValue &row, const RowRule &rule) {
    if (!row.isObject()) return false;
    const QJsonObject object = row.toObject();
    return checkAll(object, rule.amounts, false, isAmount) && checkAll(object, rule.optionalAmounts, true, isAmount) &&
           checkAll(object, rule.counts, true, isCount) && checkAll(object, rule.rates, true, isRate);
}

Use object(const QJsonValue &data) {
    return data.isObject() && !data.toObject().isEmpty() ? Use::Keep : Use::Refuse;
}

Use list(const QJsonValue &data, const RowRule &rule) {
    if (!data.isArray()) return Use::Refuse;
    const QJsonArray array = data.toArray();
    for (const QJsonValue &row : array)
        if (!rowIsSane(row, rule)) return Use::Refuse;
    return array.isEmpty() ? Use::ShowOnly : Use::Keep;
}

Use page(const QJsonValue &data, const char *listKey, const RowRule &rule) {
    if (!data.isObject()) return Use::Refuse;
    const QJsonObject object = data.toObject();
    const QJsonValue rowCount = object.value(QLatin1String("rowCount"));
    if (!isBlank(rowCount) && !isCount(rowCount)) return Use::Refuse;
    return list(object.value(QLatin1StringView(listKey)), rule);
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
