#pragma once

// Unusable answers made from a sandbox fixture's good one, and a look at what a screen draws.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include "support/TestSupport.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace BadAnswers {

// The good answer of a fixture ("search/data.json") as the sandbox keeps it.
inline QJsonObject fixture(const QString &path) {
    QFile file(TestSupport::sourcePath("sandbox/fixtures/" + path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The value at a path of keys and indexes ("data/rows/0/sale_price") replaced.
inline QJsonValue replaced(const QJsonValue &value, QStringList path, const QJsonValue &replacement) {
    if (path.isEmpty()) return replacement;
    const QString step = path.takeFirst();
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        const int i = step.toInt();
        if (i < array.size()) array[i] = replaced(array.at(i), path, replacement);
        return array;
    }
    QJsonObject object = value.toObject();
    const QJsonValue inner = replaced(object.value(step), path, replacement);
    if (inner.isUndefined()) object.remove(step);  // left out of the answer
    else object[step] = inner;
    return object;
}

inline QByteArray compact(const QJsonValue &value) {
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The fixture's answer with one key of every row in data/rows set to a value, as a body.
inline QByteArray withEveryRow(const QString &fixturePath, const QString &key, const QJsonValue &value) {
    QJsonValue answer = fixture(fixturePath);
    const qsizetype count = answer["data"]["rows"].toArray().size();
    for (qsizetype i = 0; i < count; ++i) answer = replaced(answer, {"data", "rows", QString::number(i), key}, value);
    return compact(answer);
}

// The fixture's answer with one value replaced, as a body.
inline QByteArray with(const QString &fixturePath, const QString &valuePath, const QJsonValue &value) {
    return compact(replaced(fixture(fixturePath), valuePath.split('/', Qt::SkipEmptyParts), value));
}

// Answers of the fixture's path that no screen can use, each with what it is: an envelope
// without a usable result and, for a screen that reads the data, data of no use.
inline QList<QPair<QString, QByteArray>> unusableEnvelopes(const QString &fixturePath, bool readsData = true) {
    const QJsonObject good = fixture(fixturePath);
    QList<QPair<QString, QByteArray>> answers;
    if (readsData)
        answers = {{"data null", compact(replaced(good, {"data"}, QJsonValue::Null))},
                   {"data {}", compact(replaced(good, {"data"}, QJsonObject{}))},
                   {"data abc", compact(replaced(good, {"data"}, "abc"))}};
    answers += {
        {"no result", compact(QJsonObject{{"message", ""}, {"data", good.value("data")}})},
        {"result abc", compact(replaced(good, {"result"}, "abc"))},
        {"refused without words", compact(replaced(replaced(good, {"result"}, "0"), {"message"}, ""))},
        {"invalid JSON", QByteArray("{\"result\":\"1\",\"data\":")},
        {"HTML", QByteArray("<html><body>500 Internal Server Error</body></html>")},
    };
    return answers;
}

// A list's answers with one shown number that the answer cannot mean: each field "abc" on
// the list's first row, negative on its second and huge on its first.
inline QList<QPair<QString, QByteArray>> impossibleNumbers(const QString &fixturePath, const QString &rows,
                                                           const QStringList &fields) {
    QList<QPair<QString, QByteArray>> answers;
    for (const QString &field : fields) {
        answers.append({field + " abc", with(fixturePath, rows + "/0/" + field, "abc")});
        answers.append({field + " negative", with(fixturePath, rows + "/1/" + field, "-12.34")});
        answers.append({field + " huge", with(fixturePath, rows + "/0/" + field, "1e+308")});
    }
    return answers;
}

// What a shown number of one kind cannot be, each value with what it is: not a number, null,
// huge, negative, twelve decimals; for a count also fractional, for a time (seconds since
// 1970) also before 1970 and absurdly far.
enum class NumberKind { Amount, Count, Discount, Time };

inline QList<QPair<QString, QJsonValue>> impossibleValues(NumberKind kind) {
    QList<QPair<QString, QJsonValue>> values = {
        {"abc", "abc"}, {"null", QJsonValue::Null}, {"huge", "99999999999999999999"}, {"negative", "-12.5"}};
    switch (kind) {
    case NumberKind::Amount:
    case NumberKind::Discount:
        values += {{"12 decimals", "19.123456789012"}};
        break;
    case NumberKind::Count:
        values += {{"fractional", "0.5"}, {"12 decimals", "19.123456789012"}};
        break;
    case NumberKind::Time:
        values += {{"before 1970", "-13"}, {"absurdly far", "9223372036854775"}};
        break;
    }
    return values;
}

// How an answer leaves out a value it may omit, each with what it is: absent, null, empty
// text, blanks. A date also says "0" for none.
inline QList<QPair<QString, QJsonValue>> blankValues(NumberKind kind = NumberKind::Amount) {
    QList<QPair<QString, QJsonValue>> values = {
        {"absent", QJsonValue::Undefined}, {"null", QJsonValue::Null}, {"empty", ""}, {"blank", "  "}};
    if (kind == NumberKind::Time) values += {{"zero", "0"}};
    return values;
}

// The fixture's answer with the value at valuePath replaced by each impossible value of its
// kind; for a value the answer may leave out (optional), null is not among them.
inline QList<QPair<QString, QByteArray>> impossibleAnswers(const QString &fixturePath, const QString &valuePath,
                                                           NumberKind kind, bool optional = false) {
    QList<QPair<QString, QByteArray>> answers;
    for (const auto &[name, value] : impossibleValues(kind))
        if (!optional || !value.isNull()) answers.append({valuePath + " " + name, with(fixturePath, valuePath, value)});
    return answers;
}

// The fixture's answer with the value at valuePath left out in each way of blankValues.
inline QList<QPair<QString, QByteArray>> blankAnswers(const QString &fixturePath, const QString &valuePath,
                                                      NumberKind kind = NumberKind::Amount) {
    QList<QPair<QString, QByteArray>> answers;
    for (const auto &[name, value] : blankValues(kind))
        answers.append({valuePath + " " + name, with(fixturePath, valuePath, value)});
    return answers;
}

// The numbers no answer can mean that the tables of bad answers use.
inline const QStringList kImpossible = {"abc", "-12.34", "1e+308", "-12.3456789"};

// The visible texts under root that show one of them.
inline QStringList impossibleTexts(QWidget *root) {
    QStringList shown;
    auto look = [&](QWidget *widget, const QString &text) {
        if (!widget->isVisible()) return;
        for (const QString &bad : kImpossible)
            if (text.contains(bad)) shown << text;
    };
    for (Label *label : root->findChildren<Label *>()) look(label, label->text());
    for (Button *button : root->findChildren<Button *>()) look(button, button->currentTitle());
    return shown;
}

// The words of the alert a refused answer raises, once it is up; every alert is then answered.
// Empty when none came.
inline QString takeAlert() {
    if (!TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); })) return {};
    const QString message = AlertView::visibleAlerts().last()->message();
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    return message;
}

// The good answer given (a fixture's, changed to the case) with the value at valuePath
// replaced by each impossible value of its kind; null is not among them for an optional one.
inline QList<QPair<QString, QByteArray>> impossibleAnswersOf(const QJsonObject &good, const QString &valuePath,
                                                             NumberKind kind, bool optional = false) {
    QList<QPair<QString, QByteArray>> answers;
    for (const auto &[name, value] : impossibleValues(kind))
        if (!optional || !value.isNull())
            answers.append({valuePath + " " + name,
                            compact(replaced(good, valuePath.split('/', Qt::SkipEmptyParts), value))});
    return answers;
}

// A number a screen shows: where it sits in the fixture's answer, and its kind. An optional
// one may be left out, so null means "none" there rather than a broken answer.
struct ShownNumber {
    const char *path;
    NumberKind kind;
    bool optional = false;
};

// The visible texts under root: labels, button titles and text fields.
inline QStringList visibleTexts(QWidget *root) {
    QStringList texts;
    for (Label *label : root->findChildren<Label *>())
        if (label->isVisible() && !label->text().isEmpty()) texts << label->text();
    for (Button *button : root->findChildren<Button *>())
        if (button->isVisible() && !button->currentTitle().isEmpty()) texts << button->currentTitle();
    for (TextField *field : root->findChildren<TextField *>())
        if (field->isVisible() && !field->text().isEmpty()) texts << field->text();
    return texts;
}

// The visible texts under root that show an impossible value of that kind as a screen would
// draw it: its own text, cut or rounded to two decimals, clamped to 32 bits, or for a time
// the year it turns into.
inline QStringList textsShowing(QWidget *root, const QJsonValue &value, NumberKind kind) {
    if (!value.isString()) return {};
    const QString text = value.toString();
    QStringList forms{text};
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0 && text.size() > point + 3) forms << text.left(point + 3);
    if (text.size() > 12) forms << text.left(12) << QStringLiteral("2147483647");
    if (kind == NumberKind::Time) forms << QStringLiteral("1969") << QStringLiteral("1970");
    QStringList shown;
    for (const QString &visible : visibleTexts(root))
        for (const QString &form : forms)
            if (visible.contains(form)) shown << visible;
    return shown;
}

// The visible texts under root that show a value of the tables by kind as it came, or the
// year a time before 1970 or absurdly far turns into.
inline QStringList impossibleValueTexts(QWidget *root) {
    QStringList bad = {QStringLiteral("1969"), QStringLiteral("292275056")};
    for (NumberKind kind : {NumberKind::Amount, NumberKind::Count})
        for (const auto &[name, value] : impossibleValues(kind))
            if (value.isString() && !bad.contains(value.toString())) bad << value.toString();
    QStringList shown;
    for (const QString &visible : visibleTexts(root))
        for (const QString &value : bad)
            if (visible.contains(value)) shown << visible;
    return shown;
}

// The visible texts under root that speak of a value the answer left out or cannot mean: a
// lone "折" or buyers' words without a count, a count or price made up as "0", a day of 1970,
// a discount beyond the scale of ten or of 0.
inline QStringList wordsAboutNothing(QWidget *root) {
    static const QRegularExpression nothing(QStringLiteral(
        "(^|\\s)(折|人已经购买|0人已经购买|0元|¥|￥)$|^(折/|人已经购买)|1970|(^|[^0-9.])(55|0)(\\.0+)?折"));
    QStringList shown;
    for (const QString &visible : visibleTexts(root))
        if (nothing.match(visible.trimmed()).hasMatch()) shown << visible;
    return shown;
}

}  // namespace BadAnswers
