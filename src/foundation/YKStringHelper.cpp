/*
 * Turns server JSON values into display texts. strOrEmpty gives a text for any JSON value, and the
 * price and source-tag helpers build on that text. The Additions money helpers check the value's
 * own text with Money and cut it to at most two decimals without rounding, while the float-based
 * helpers print through cformat with fixed decimals. Relative times subtract the value from
 * Clock's current moment in whole seconds.
 */
#include "foundation/YKStringHelper.h"

#include "foundation/Money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "foundation/CFormat.h"
#include "foundation/DateFormat.h"
#include "platform/Clock.h"
#include "platform/TextNumbers.h"

namespace {

// The text goes through strOrEmpty, so a JSON number or a numeric text both parse. "%.*f" takes
// decimals as the precision before the amount, and printf rounds: "9.9" with 0 decimals gives "¥
// 10".
QString fixedPrice(const QJsonValue &value, int decimals) {
    const float amount = TextNumbers::floatValue(YKStringHelper::strOrEmpty(value));
    return cformat("¥ %.*f", decimals, double(amount));
}

// An empty text still counts as given. With from "" and index "3" the tag is "_3".
bool given(const QJsonValue &value) {
    return !value.isUndefined() && !value.isNull();
}

}  // namespace

QString YKStringHelper::strOrEmpty(const QJsonValue &value) {
    // Every JSON type has a case here. The return after the switch only satisfies the compiler.
    // Arrays and objects come back as compact JSON, so [1, 2] gives "[1,2]".
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return QString("");
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
    case QJsonValue::Double:
        return TextNumbers::describe(value.toVariant());
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return QString("");
}

QString YKStringHelper::customWithFormatPricePrimal(const QJsonValue &value) {
    return QStringLiteral("¥") + strOrEmpty(value);
}

QString YKStringHelper::customWithYuan(const QJsonValue &value) {
    return strOrEmpty(value);
}

QString YKStringHelper::customWithFormatPriceNoneDecimal(const QJsonValue &value) {
    return fixedPrice(value, 0);
}
QString YKStringHelper::customWithFormatPriceOneDecimal(const QJsonValue &value) {
    return fixedPrice(value, 1);
}
QString YKStringHelper::customWithFormatPriceTwoDecimal(const QJsonValue &value) {
    return fixedPrice(value, 2);
}
QString YKStringHelper::customWithFormatPriceThreeDecimal(const QJsonValue &value) {
    return fixedPrice(value, 3);
}
QString YKStringHelper::customWithFormatPriceFourDecimal(const QJsonValue &value) {
    return fixedPrice(value, 4);
}

QString YKStringHelper::customFromWithFrome(const QJsonValue &from, const QJsonValue &sort,
                                            const QJsonValue &index) {
    // The first digit picks the field and the second the direction. An unknown code is kept as it
    // came, so "51" adds "_51".
    static const QHash<QString, QString> words{
        {"00", "popular_asc"}, {"01", "popular_desc"}, {"10", "buynumber_asc"},
        {"11", "buynumber_desc"}, {"20", "price_asc"}, {"21", "price_desc"},
        {"30", "discount_asc"}, {"31", "discount_desc"}};
    QString tag;
    if (given(from))
        tag += strOrEmpty(from);
    if (given(sort)) {
        const QString code = strOrEmpty(sort);
        tag += u'_' + words.value(code, code);
    }
    if (given(index))
        tag += u'_' + strOrEmpty(index);
    return tag;
}

namespace Additions {

QString toDisplayMoney(const QJsonValue &value) {
    if (!value.isString())
        return QStringLiteral("0");
    // The text is trimmed before Money checks it, so " 12.5 " is shown as "12.5".
    QString text = value.toString().trimmed();
    // Only an amount is shown: text the answer cannot mean as money leaves the price out.
    if (!Money::fromText(text)) return QString();
    qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return text;
    // A text with no integer digits gets a leading zero. A text ending at the dot gets one
    // trailing zero. The dot == 0 test comes first.
    if (dot == 0) {
        text.prepend(u'0');
        dot = 1;
    } else if (dot == text.size() - 1) {
        text.append(u'0');
    }
    // Truncation keeps two digits after the dot: "12.345" has three, so it is cut to index dot + 3
    // and gives "12.34".
    if (text.size() - dot - 1 > 2)
        text.truncate(dot + 3);
    // Only an exact "00" is dropped. "12.50" and "12.0" stay as they are.
    if (text.size() - dot - 1 == 2 && text.mid(dot + 1) == QLatin1String("00"))
        text.truncate(dot);
    return text;
}

QString toDisplayMoneyYuan(const QJsonValue &value) {
    const QString amount = toDisplayMoney(value);
    // An empty amount stays empty so no lone "元" is shown. A non-text value still gives "0元".
    return amount.isEmpty() ? QString() : amount + QStringLiteral("元");
}

QString toDisplayMoneyFromFloatValue(float amount) {
    return cformat("%.2f", double(amount));
}

QString toDisplayMoneyYuanFromFloatValue(float amount) {
    return toDisplayMoneyFromFloatValue(amount) + QStringLiteral("元");
}

// A JSON number or a numeric text are both accepted, and either is truncated to whole seconds.
QString conversionTimeFormat(const QJsonValue &secondsSince1970) {
    const qint64 moment = secondsSince1970.isDouble()
                              ? qint64(secondsSince1970.toDouble())
                              : TextNumbers::longLongValue(secondsSince1970.toString());
    const qint64 difference = qint64(Clock::current().now() - double(moment));
    // Boundaries: 59 gives "59秒前", 60 gives "1分钟前", 3599 gives "59分钟前", 3600 gives "1小时前" and
    // 86400 gives "1天前". Integer division drops the remainder.
    if (difference <= 59)
        return QStringLiteral("%1秒前").arg(difference);
    if (difference < 3600)
        return QStringLiteral("%1分钟前").arg(difference / 60);
    if (difference < 86400)
        return QStringLiteral("%1小时前").arg(difference / 3600);
    return QStringLiteral("%1天前").arg(difference / 86400);
}

std::optional<QDateTime> convertDateFromStringFomartyyyyMMddHHmmss(const QString &text) {
    return DateFormat::parse(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<QString> convertDateStrToChineseyyyyMMddFomart(const QString &text) {
    const auto date = convertDateFromStringFomartyyyyMMddHHmmss(text);
    if (!date)
        return std::nullopt;
    return DateFormat::format(*date, QStringLiteral("yyyy年MM月dd日"));
}

// int() drops the fraction, so 75.9 shows as "1:15". Minutes are not wrapped into hours.
QString getTimeIntervalByFomartmmss(double seconds) {
    const int whole = int(seconds);
    const int minutes = whole / 60;
    const int rest = whole % 60;
    // Seconds below 10 get a leading zero, so 9 gives "0:09".
    return rest >= 10 ? QString::asprintf("%d:%d", minutes, rest)
                      : QString::asprintf("%d:0%d", minutes, rest);
}

}  // namespace Additions
