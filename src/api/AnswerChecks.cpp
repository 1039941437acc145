/*
 * Checks JSON answers before screens use them: single values as amounts, counts, rates, times,
 * dates and ids, list rows against a RowRule, and whole answers by the names of their keys. Each
 * value is read once into a Field, and the small field checks decide from its type and payload.
 * The public checks return a bool, or a Use of Refuse, ShowOnly or Keep. withKeptRows drops
 * failing rows from a list and records their indexes under a note key, which answerPlaces reads to
 * map kept rows back to their places. numbersSane walks nested objects and arrays, and withNumbers
 * applies it to a verdict.
 */
#include "api/AnswerChecks.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>

#include "foundation/Money.h"

namespace AnswerChecks {

namespace {

// A field as the checks read it: its type and its text or number, each taken out once. A list
// check reads four fields of each of a thousand rows, and every value() or toString() copies.
struct Field {
    // Stays Undefined when the key is absent, so a missing field reads as blank.
    QJsonValue::Type type = QJsonValue::Undefined;
    QString text;
    double number = 0;

    explicit Field(const QJsonValue &value) { read(value); }
    Field(const QJsonObject &object, const char *key) {
        const auto found = object.constFind(QLatin1StringView(key));
        if (found != object.constEnd()) read(found.value());
    }

private:
    template <class Value>
    void read(const Value &value) {
        type = value.type();
        // Only strings and numbers keep a payload. For other types text stays empty and number
        // zero, so every check looks at type first.
        if (type == QJsonValue::String) text = value.toString();
        else if (type == QJsonValue::Double) number = value.toDouble();
    }
};

// Blank means absent, JSON null, or text of only whitespace. The optional checks let such fields
// through.
bool blankField(const Field &field) {
    return field.type == QJsonValue::Undefined || field.type == QJsonValue::Null ||
           (field.type == QJsonValue::String && QStringView(field.text).trimmed().isEmpty());
}

// Booleans, objects, arrays and null are never money.
std::optional<Money> exactMoney(const Field &field) {
    if (field.type == QJsonValue::String) return Money::fromExactText(field.text);
    if (field.type == QJsonValue::Double) return Money::fromExactAnswer(QJsonValue(field.number));
    return std::nullopt;
}

// Plain decimal text as the answers write it: blanks around, 1 to 18 digits and, unless whole is
// asked, up to 9 decimals.
struct Decimal {
    qint64 whole = 0;
    bool fraction = false;  // a decimal other than zero follows
};
// For example " 12.50 " trims to "12.50" and gives whole 12 with fraction true, while "12.000"
// gives 12 with no fraction.
std::optional<Decimal> plainDecimal(QStringView text, bool wholeOnly) {
    text = text.trimmed();
    Decimal number;
    qsizetype i = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Reached on a 19th digit, so at most 18 whole digits are read, and they fit in qint64.
        if (i == 18) return std::nullopt;
        number.whole = number.whole * 10 + (text[i].unicode() - u'0');
    }
    // No leading digit: signs, a leading point and empty text are refused.
    if (i == 0) return std::nullopt;
    if (i == text.size()) return number;
    if (wholeOnly || text[i] != u'.') return std::nullopt;
    const qsizetype point = i++;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        number.fraction = number.fraction || text[i] != u'0';
    const qsizetype decimals = i - point - 1;
    // At least one and at most 9 decimals, and nothing may follow them: "12." and "1.1234567890"
    // are refused.
    if (i != text.size() || decimals < 1 || decimals > 9) return std::nullopt;
    return number;
}

// A number from zero up to below limit, as plain decimal text or as a number; whole when asked.
bool below(const Field &field, qint64 limit, bool whole) {
    // A number must be non-negative, below the limit and, when whole is asked, without a fraction:
    // 3.0 passes, 3.5 does not.
    if (field.type == QJsonValue::Double)
        return field.number >= 0 && field.number < double(limit) &&
               (!whole || field.number == double(qint64(field.number)));
    if (field.type != QJsonValue::String) return false;
    const std::optional<Decimal> number = plainDecimal(field.text, whole);
    // Text compares only its whole part, so with whole off "9.99" counts as below 10.
    return number && number->whole < limit;
}

bool amountField(const Field &field) { return exactMoney(field).has_value(); }

// Whole counts from zero up to below one thousand million, with no sign.
bool countField(const Field &field) { return below(field, 1'000'000'000, true); }

bool rateField(const Field &field) {
    const std::optional<Money> rate = exactMoney(field);
    // At most 1000 cents, that is, a rate no greater than 10.
    return rate && rate->cents() <= 10 * 100;
}

// Seconds since 1970 from `from` up to kLastTime; a server's clock may give fractions of a second.
bool secondsField(const Field &field, qint64 from) {
    // A number may equal either bound, and a fraction is allowed within them.
    if (field.type == QJsonValue::Double)
        return field.number >= double(from) && field.number <= double(kLastTime);
    if (field.type != QJsonValue::String) return false;
    const std::optional<Decimal> seconds = plainDecimal(field.text, false);
    // Text whose whole part equals kLastTime passes only if its decimals are all zeros, so a half
    // second past it is refused.
    return seconds && seconds->whole >= from &&
           (seconds->whole < kLastTime || (seconds->whole == kLastTime && !seconds->fraction));
}

// A moment: from 2000 on, as the server's clock is read.
bool timeField(const Field &field) { return secondsField(field, kFirstTime); }

// What a time an answer may leave out can hold: a moment, or seconds before 2000 ("0" the
// answers' mark for none), which name none and draw nothing.
bool timeOrNoneField(const Field &field) { return secondsField(field, 0); }

// Whole digits without a sign, as text or as a whole number.
std::optional<qint64> wholeNumber(const Field &field, int maxDigits) {
    if (field.type != QJsonValue::String && field.type != QJsonValue::Double) return std::nullopt;
    // A number is written out in full without an exponent, so 12.5 becomes "12.5" and fails the
    // digit test, and a huge value exceeds maxDigits.
    const QString text = field.type == QJsonValue::Double
                             ? QString::number(field.number, 'f', QLocale::FloatingPointShortest)
                             : field.text.trimmed();
    // The length limit also keeps toLongLong in range, since callers ask for at most 18 digits.
    if (text.isEmpty() || text.size() > maxDigits) return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return text.toLongLong();
}

// Every listed key must pass check. With optional set, a blank or absent field is let through.
bool checkAll(const QJsonObject &row, Keys keys, bool optional, bool (*check)(const Field &)) {
    for (const char *key : keys) {
        const Field field(row, key);
        if (optional && blankField(field)) continue;
        if (!check(field)) return false;
    }
    return true;
}

template <class RowCheck>
Use eachRow(const QJsonValue &data, RowCheck sane) {
    if (!data.isArray()) return Use::Refuse;
    const QJsonArray array = data.toArray();
    for (const QJsonValue &row : array)
        if (!sane(row)) return Use::Refuse;
    // Any bad row refuses the whole list. An empty list is shown but not kept.
    return array.isEmpty() ? Use::ShowOnly : Use::Keep;
}

}  // namespace

bool isBlank(const QJsonValue &value) { return blankField(Field(value)); }

bool isAmount(const QJsonValue &value) { return amountField(Field(value)); }

bool isCount(const QJsonValue &value) { return countField(Field(value)); }

bool isRate(const QJsonValue &value) { return rateField(Field(value)); }

bool isTime(const QJsonValue &value) { return timeField(Field(value)); }

bool isDate(const QJsonValue &value) {
    // Up to 10 digits, read as whole seconds within kFirstTime to kLastTime inclusive.
    const std::optional<qint64> seconds = wholeNumber(Field(value), 10);
    return seconds && *seconds >= kFirstTime && *seconds <= kLastTime;
}

bool isNoDate(const QJsonValue &value) {
    const Field field(value);
    // A failed read never equals 0, so only blank values or zero written as digits, such as "0",
    // "000" or 0, count as no date.
    return blankField(field) || wholeNumber(field, 18) == 0;
}

bool isId(const QJsonValue &value) {
    const std::optional<qint64> id = wholeNumber(Field(value), 18);
    // Zero is refused, and signs fail the digit test. Up to 18 digits are read.
    return id && *id > 0;
}

bool rowIsSane(const QJsonValue &row, const RowRule &rule) {
    if (!row.isObject()) return false;
    const QJsonObject object = row.toObject();
    // Listed amounts must be present, while optional amounts, counts and times may be blank. Times
    // also accept zero and seconds before 2000 as none.
    return checkAll(object, rule.amounts, false, amountField) &&
           checkAll(object, rule.optionalAmounts, true, amountField) && checkAll(object, rule.counts, true, countField) &&
           checkAll(object, rule.times, true, timeOrNoneField);
}

QJsonValue keptRows(const QJsonValue &rows, const RowRule &rule) {
    // Anything but an array is returned unchanged.
    if (!rows.isArray()) return rows;
    QJsonArray kept;
    for (const QJsonValue &row : rows.toArray())
        if (rowIsSane(row, rule) && numbersSane(row)) kept.append(row);
    return kept;
}

namespace {
QString leftOutKey(const char *listKey) { return QLatin1StringView(listKey) + kLeftOutNote; }
}  // namespace

QJsonValue withKeptRows(const QJsonValue &data, const char *listKey, const RowRule &rule) {
    if (!data.isObject()) return data;
    QJsonObject object = data.toObject();
    const auto list = object.find(QLatin1StringView(listKey));
    // Without an array under the key, the answer comes back as it was.
    if (list == object.end() || !list.value().isArray()) return data;
    const QJsonArray rows = list.value().toArray();
    QJsonArray kept;
    QJsonArray leftOut;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonValue row = rows.at(i);
        if (rowIsSane(row, rule) && numbersSane(row)) kept.append(row);
        else leftOut.append(int(i));
    }
    // The note is the client's: one the answer brought itself is dropped.
    const QString noteKey = leftOutKey(listKey);
    // With nothing left out, the answer is returned unchanged unless it carried a note, and that
    // note is removed.
    if (leftOut.isEmpty()) {
        if (!object.contains(noteKey)) return data;
        object.remove(noteKey);
        return object;
    }
    object.insert(QLatin1StringView(listKey), kept);
    // Overwrites any note of the same key the answer carried.
    object.insert(noteKey, leftOut);
    return object;
}

AnswerPlaces answerPlaces(const QJsonValue &page, const char *listKey) {
    const QJsonObject object = page.toObject();
    const qsizetype kept = object.value(QLatin1StringView(listKey)).toArray().size();
    const QJsonArray leftOut = object.value(leftOutKey(listKey)).toArray();
    AnswerPlaces places;
    places.kept.reserve(kept);
    int place = 0;
    qsizetype next = 0;  // the next place left out
    // For example, with note [1, 3] and 3 kept rows, the rows map to places 0, 2 and 4, and given
    // becomes 5.
    for (qsizetype k = 0; k < kept; ++k, ++place) {
        // Skips each left-out index equal to the current place. This needs the note in ascending
        // order, as withKeptRows writes it.
        while (next < leftOut.size() && leftOut.at(next).toInt() == place) {
            ++next;
            ++place;
        }
        places.kept.append(place);
    }
    // The number of rows before filtering, trailing left-out ones included.
    places.given = int(kept + leftOut.size());
    return places;
}

bool holds(const QJsonValue &object, const Shown &shown) {
    if (!object.isObject()) return false;
    const QJsonObject fields = object.toObject();
    // A shown time that is blank or zero refuses the object before the other checks, and those
    // checks require every listed key.
    for (const char *key : shown.times)
        if (isNoDate(fields.value(QLatin1StringView(key)))) return false;
    // Times here must be moments from kFirstTime on, not merely seconds.
    return checkAll(fields, shown.amounts, false, amountField) && checkAll(fields, shown.counts, false, countField) &&
           checkAll(fields, shown.rates, false, rateField) && checkAll(fields, shown.times, false, timeField);
}

Use object(const QJsonValue &data) {
    // An empty object is refused like a non-object.
    return data.isObject() && !data.toObject().isEmpty() ? Use::Keep : Use::Refuse;
}

Use list(const QJsonValue &data, const RowRule &rule) {
    // Only the rule is checked here. Key-name checks come through withNumbers.
    return eachRow(data, [&rule](const QJsonValue &row) { return rowIsSane(row, rule); });
}

Use optionalList(const QJsonValue &data, const RowRule &rule) {
    // A blank list is shown but not kept.
    return isBlank(data) ? Use::ShowOnly : list(data, rule);
}

Use page(const QJsonValue &data, const char *listKey, const RowRule &rule) {
    if (object(data) == Use::Refuse) return Use::Refuse;
    const QJsonObject object = data.toObject();
    const QJsonValue rowCount = object.value(QLatin1String("rowCount"));
    // rowCount may be blank. Otherwise it must be a whole count.
    if (!isBlank(rowCount) && !isCount(rowCount)) return Use::Refuse;
    return optionalList(object.value(QLatin1StringView(listKey)), rule);
}

Use numberedPage(const QJsonValue &data, const char *listKey, bool (*rowIsSane)(const QJsonObject &row)) {
    // The empty rule still requires each row to be an object, so the per-row check below gets real
    // objects.
    const Use use = page(data, listKey, {});
    if (use == Use::Refuse) return use;
    const QJsonObject object = data.toObject();
    for (const char *key : {"pageCount", "pageNumber"}) {
        const QJsonValue count = object.value(QLatin1StringView(key));
        if (!isBlank(count) && !isCount(count)) return Use::Refuse;
    }
    // The parameter hides the file's own rowIsSane: this is the caller's check, applied to each
    // row.
    for (const QJsonValue &row : object.value(QLatin1StringView(listKey)).toArray())
        if (!rowIsSane(row.toObject())) return Use::Refuse;
    return use;
}

namespace {

enum class Kind { Amount, Count, Rate, Time, Date };

// The keys whose name says what they hold, in every answer.
const QHash<QString, Kind> &namedKinds() {
    // Built once on first use and shared by every later call.
    static const QHash<QString, Kind> kinds = [] {
        QHash<QString, Kind> named;
        for (const char *key : {"sale_price", "market_price", "discounted_price", "original_price", "total_price",
                                "deal_price", "item_price", "item_total_amount", "total_items_amount", "total_amount",
                                "delivery_fee", "delivery_fee_reduction", "total_delivery_fee", "balance", "off_amount",
                                "mall_price", "surpries_price", "promo_card_discount_price", "balance_paid_amount",
                                "order_discount_price", "order_amount", "target_amount"})
            named.insert(QString::fromLatin1(key), Kind::Amount);
        for (const char *key : {"buyer_number", "quantity", "total_quantity", "cart_total_quantity", "rowCount",
                                "pageCount", "pageNumber", "user_purchase_limit", "send_hour",
                                "promo_card_effect_params"})
            named.insert(QString::fromLatin1(key), Kind::Count);
        for (const char *key : {"discount", "min_discount", "max_discount"})
            named.insert(QString::fromLatin1(key), Kind::Rate);
        for (const char *key : {"start_time", "end_time", "server_current_time", "second_kill_time", "creation_time"})
            named.insert(QString::fromLatin1(key), Kind::Time);
        for (const char *key : {"expire_time", "used_time", "enable_time"})
            named.insert(QString::fromLatin1(key), Kind::Date);
        return named;
    }();
    return kinds;
}

bool ofKind(const QJsonValue &value, Kind kind) {
    const Field field(value);
    // Blank values pass for every kind.
    if (blankField(field)) return true;
    switch (kind) {
    case Kind::Amount: return amountField(field);
    case Kind::Count: return countField(field);
    case Kind::Rate: return true;  // draws nothing unless it is one
    case Kind::Time: return timeOrNoneField(field);
    // Dates accept blank or zero as none, or up to 10 digits within range.
    case Kind::Date: return isNoDate(value) || isDate(value);
    }
    return false;
}

}  // namespace

bool numbersSane(const QJsonValue &data) {
    // An array is sane only if every element is.
    if (data.isArray()) {
        const QJsonArray array = data.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue &row) { return numbersSane(row); });
    }
    // A plain value outside an object has no key to check and passes.
    if (!data.isObject()) return true;
    const QJsonObject object = data.toObject();
    const QHash<QString, Kind> &kinds = namedKinds();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        // Nested values are checked by their own keys, however deep they lie.
        if (value.isObject() || value.isArray()) {
            if (!numbersSane(value)) return false;
            continue;
        }
        const auto kind = kinds.constFind(it.key());
        // Keys not in the table are not checked.
        if (kind != kinds.constEnd() && !ofKind(value, *kind)) return false;
    }
    return true;
}

Use withNumbers(Use use, const QJsonValue &data) {
    // Only turns a Keep or ShowOnly verdict into Refuse; a refusal stays as it is.
    return use != Use::Refuse && !numbersSane(data) ? Use::Refuse : use;
}

}  // namespace AnswerChecks
