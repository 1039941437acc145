#pragma once

#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <initializer_list>

#include "api/LanqiBaseAction.h"

// The checks request classes run on an answer's data before any screen sees it. A row of a list
// without its price, or with a number no answer can mean, is left out of its list and the rest is
// shown; only what a screen as a whole needs refuses the answer (the shared message). A discount
// no answer can mean draws nothing, as a blank one does, and costs nothing else.
namespace AnswerChecks {

using Use = LanqiBaseAction::AnswerUse;
using Keys = std::initializer_list<const char *>;

// Absent, null or blank text: a value the answer leaves out.
bool isBlank(const QJsonValue &value);
// A shown amount: a non-negative decimal in range, to the cent (text or number); an amount
// finer than a cent is not one, since showing it would round it without a word.
bool isAmount(const QJsonValue &value);
// A count (results, buyers): a non-negative whole number below a thousand million.
bool isCount(const QJsonValue &value);
// A discount: a non-negative decimal on the scale of ten (6.7 reads 6.7折), to two decimals.
bool isRate(const QJsonValue &value);
// The first second a time or date may name: 2000-01-01 00:00:00 UTC, as the server's clock is
// read. Seconds before it name no moment.
inline constexpr qint64 kFirstTime = 946'684'800;
// The last second a time or date may name: 2100-01-01 00:00:00 UTC, a shop's mark for a sale
// or coupon without an end.
inline constexpr qint64 kLastTime = 4'102'444'800;

// A time that names a moment: seconds since 1970 (text or number) from kFirstTime up to
// kLastTime. Where a time may be left out, seconds before kFirstTime ("0", the answers' mark for
// none, among them) count as none: they pass a RowRule and numbersSane and draw nothing.
bool isTime(const QJsonValue &value);
// A date the shop sets (a coupon's or prize's expiry): whole seconds since 1970 (text or
// number) from 2000 up to kLastTime; the shop means no date outside.
bool isDate(const QJsonValue &value);
// No date at all: absent, null, blank or "0", which shows no day.
bool isNoDate(const QJsonValue &value);
// An id: a whole positive number of at most 18 digits (text or number).
bool isId(const QJsonValue &value);

// What each row of a list must hold: amounts always; the other kinds only when given
// (absent, null or blank text is allowed). A discount is no part of it: one no answer can mean
// draws nothing.
struct RowRule {
    Keys amounts = {};
    Keys optionalAmounts = {};
    Keys counts = {};
    Keys times = {};
};
bool rowIsSane(const QJsonValue &row, const RowRule &rule);

// The rows a list draws: each an object that keeps the rule and whose numbers are sane
// (numbersSane); the others are left out. Anything but an array is given back as it is.
QJsonValue keptRows(const QJsonValue &rows, const RowRule &rule);
// The object with the list under listKey reduced to its kept rows; anything else as it is. When
// rows are left out, the object also notes where they stood, for answerPlaces: under listKey
// followed by kLeftOutNote, a key of the client's own.
inline constexpr QLatin1StringView kLeftOutNote("@left_out");
QJsonValue withKeptRows(const QJsonValue &data, const char *listKey, const RowRule &rule);
// Where each row withKeptRows kept under listKey stood in the answer's list (from 0, in order),
// and how many rows that list held: a list numbered by the shop's order (a rank) numbers by these.
struct AnswerPlaces {
    QList<int> kept;
    int given = 0;
};
AnswerPlaces answerPlaces(const QJsonValue &page, const char *listKey);

// What an object must hold where a screen always draws each of these keys: every one given and
// of its kind (absent, null or blank is refused too, and for a time "0" or any second before
// kFirstTime, which names none). What a screen draws only when given (a discount, a count of
// buyers) belongs in a RowRule instead.
struct Shown {
    Keys amounts = {};
    Keys counts = {};
    Keys rates = {};
    Keys times = {};
};
bool holds(const QJsonValue &object, const Shown &shown);

// An object that holds something; anything else ({} included) is refused.
Use object(const QJsonValue &data);
// Rows as the whole data: refused when data is no array or a row breaks the rule; an empty
// list is shown, not kept.
Use list(const QJsonValue &data, const RowRule &rule);
// Rows an answer may leave out: none (absent, null or blank) is an empty list.
Use optionalList(const QJsonValue &data, const RowRule &rule);
// A page of rows under data[listKey] with an optional "rowCount": refused when data is no
// object or holds nothing ({}), the list is given but no array or a row breaks the rule; an empty
// or left-out list is shown, not kept.
Use page(const QJsonValue &data, const char *listKey, const RowRule &rule);

// A numbered page as the paged lists answer it: page() with the counts "pageCount" and
// "pageNumber" when given (none: the list ends with this page) and each row as rowIsSane wants it.
Use numberedPage(const QJsonValue &data, const char *listKey, bool (*rowIsSane)(const QJsonObject &row));

// Every key at any depth of the answer whose name says what it holds (an amount such as
// "sale_price", a count such as "buyer_number", a time such as "end_time", a date such as
// "expire_time") holds one of its kind or none; a value no answer can mean is refused wherever
// it stands, since some screen reads it as a number. A discount is never refused here: one no
// answer can mean draws nothing.
bool numbersSane(const QJsonValue &data);
// A request's own verdict, refused as well when a number of the data is not sane.
Use withNumbers(Use use, const QJsonValue &data);

}  // namespace AnswerChecks
