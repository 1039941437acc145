#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "api/AnswerChecks.h"

namespace {

// A field as it arrives in an answer, written as the JSON text of its value.
QJsonValue answerField(const char *json) {
    return QJsonDocument::fromJson(QByteArray("{\"v\":") + json + "}").object().value("v");
}

struct KindCase {
    const char *json;
    bool amount, count, rate, time;
};

}  // namespace

TEST(AnswerChecks, EachKindTakesOnlyWhatItCanMean) {
    const KindCase cases[] = {
        // A discount is on the scale of ten; a time is a moment from 2000 on.
        {"\"89.00\"", true, false, false, false},
        {"\"19.1\"", true, false, false, false},
        {"\"10\"", true, true, true, false},
        {"\"10.01\"", true, false, false, false},
        {"\"6.7\"", true, false, true, false},
        {"\"19.123456789012\"", false, false, false, false},
        {"19.123", false, false, false, false},
        {"\"3200\"", true, true, false, false},
        {"3200", true, true, false, false},
        {"\"0\"", true, true, true, false},
        {"\"0.5\"", true, false, true, false},
        {"\"-12.5\"", false, false, false, false},
        {"\"-13\"", false, false, false, false},
        {"\"abc\"", false, false, false, false},
        {"null", false, false, false, false},
        {"\"\"", false, false, false, false},
        {"\"99999999999999999999\"", false, false, false, false},
        {"\"1797062400\"", false, false, false, true},
        {"\"1797062400.05\"", false, false, false, true},  // a server's clock may tell fractions
        {"\"4102444799\"", false, false, false, true},
        {"\"4102444800\"", false, false, false, true},  // 2100 itself: a sale without an end
        {"4102444800", false, false, false, true},
        {"\"4102444800.000\"", false, false, false, true},
        {"\"4102444800.5\"", false, false, false, false},
        {"4102444800.5", false, false, false, false},
        {"\"4102444801\"", false, false, false, false},
        {"\"9223372036854775\"", false, false, false, false},
        {"\"1e5\"", false, false, false, false},
    };
    for (const KindCase &c : cases) {
        const QJsonValue value = answerField(c.json);
        EXPECT_EQ(AnswerChecks::isAmount(value), c.amount) << c.json;
        EXPECT_EQ(AnswerChecks::isCount(value), c.count) << c.json;
        EXPECT_EQ(AnswerChecks::isRate(value), c.rate) << c.json;
        EXPECT_EQ(AnswerChecks::isTime(value), c.time) << c.json;
    }
}

TEST(AnswerChecks, WhatIsShownMustBeGivenWhileARowRuleTakesItOnlyWhenGiven) {
    const QJsonObject deal{{"discounted_price", "89.00"}, {"buyer_number", "12"}};
    EXPECT_TRUE(AnswerChecks::holds(deal, {.amounts = {"discounted_price"}, .counts = {"buyer_number"}}));
    EXPECT_FALSE(AnswerChecks::holds(deal, {.rates = {"discount"}}));
    EXPECT_TRUE(AnswerChecks::rowIsSane(deal, {.counts = {"buyer_number"}, .times = {"end_time"}}));
    QJsonObject ended = deal;
    ended.insert("end_time", "-13");
    EXPECT_FALSE(AnswerChecks::rowIsSane(ended, {.times = {"end_time"}}));
}

// A list keeps the rows it can draw, in their order: a row without a usable sale price, with a
// struck-through price or another number no answer can mean, or no object at all is left out. A
// blank struck-through price and a discount no answer can mean cost nothing.
TEST(AnswerChecks, ARowThatCannotBeDrawnIsLeftOutAndTheOthersKeptInOrder) {
    const AnswerChecks::RowRule rule{{"discounted_price"}, {"original_price"}, {"buyer_number"}};
    const auto row = [](const char *id, const QJsonValue &price, const char *key = nullptr,
                        const QJsonValue &value = QJsonValue()) {
        QJsonObject fields{{"hash_id", id}, {"discounted_price", price}, {"original_price", "99.00"}};
        if (key) fields.insert(key, value);
        return fields;
    };
    const QJsonArray rows{row("a", "89.00"),
                          row("b", ""),
                          row("c", "abc"),
                          row("d", "89.00", "original_price", ""),
                          row("e", "89.00", "original_price", "-12.5"),
                          row("f", "89.00", "discount", "12"),
                          row("g", "89.00", "discount", "abc"),
                          row("h", "89.00", "buyer_number", "-3"),
                          row("i", "89.00", "end_time", "abc"),
                          QJsonValue("j"),
                          row("k", 89.5)};
    QStringList kept;
    for (const QJsonValue &left : AnswerChecks::keptRows(rows, rule).toArray())
        kept << left.toObject().value("hash_id").toString();
    EXPECT_EQ(kept, (QStringList{"a", "d", "f", "g", "k"}));

    // The list under its key is replaced, the rest of the object stays; anything else is as it was.
    const QJsonObject page{{"rows", rows}, {"rowCount", "11"}};
    const QJsonObject keptPage = AnswerChecks::withKeptRows(page, "rows", rule).toObject();
    EXPECT_EQ(keptPage.value("rows").toArray().size(), 5);
    EXPECT_EQ(keptPage.value("rowCount"), QJsonValue("11"));
    const QJsonObject noList{{"rows", "none"}};
    EXPECT_EQ(AnswerChecks::withKeptRows(noList, "rows", rule), noList);
    EXPECT_EQ(AnswerChecks::withKeptRows(QJsonArray{rows}, "rows", rule), QJsonArray{rows});

    // A discount no answer can mean is refused nowhere: it draws nothing.
    EXPECT_TRUE(AnswerChecks::numbersSane(QJsonObject{{"discount", "12"}, {"min_discount", "abc"}}));
    EXPECT_FALSE(AnswerChecks::numbersSane(QJsonObject{{"order_amount", "-5"}}));
    EXPECT_FALSE(AnswerChecks::numbersSane(QJsonObject{{"target_amount", "abc"}}));
}

// A time and a date end on the same second; "0" or a blank is no date at all, never a date.
TEST(AnswerChecks, DatesShareTheTimesBoundAndNoneIsBlankOrZero) {
    struct DateCase {
        const char *json;
        bool date, none;
    };
    const DateCase cases[] = {
        {"\"4102444800\"", true, false},  {"4102444800", true, false},    {"\"4102444801\"", false, false},
        {"\"946684800\"", true, false},   {"\"946684799\"", false, false}, {"\"1797062400\"", true, false},
        {"\"0\"", false, true},           {"0", false, true},            {"\" 0 \"", false, true},
        {"\"\"", false, true},            {"\"  \"", false, true},     {"null", false, true},
        {"\"abc\"", false, false},        {"\"-1\"", false, false},    {"\"0.5\"", false, false},
    };
    for (const DateCase &c : cases) {
        const QJsonValue value = answerField(c.json);
        EXPECT_EQ(AnswerChecks::isDate(value), c.date) << c.json;
        EXPECT_EQ(AnswerChecks::isNoDate(value), c.none) << c.json;
    }
    EXPECT_TRUE(AnswerChecks::isNoDate(QJsonValue::Undefined));
    EXPECT_TRUE(AnswerChecks::isTime(answerField("\"4102444800\"")) && AnswerChecks::isDate(answerField("\"4102444800\"")));
}

// A time names a moment from 2000 on, as the server's clock is read. Seconds before 2000 name
// none: a time that may be left out takes them as none (the row and the answer stay), one that is
// always drawn refuses them as it refuses a blank one.
TEST(AnswerChecks, ATimeBefore2000NamesNoMomentAndIsNoneWhereItMayBeLeftOut) {
    struct TimeCase {
        const char *json;  // nullptr: absent
        bool time, optional, required;
    };
    const TimeCase cases[] = {
        {"\"946684800\"", true, true, true},  // 2000-01-01 00:00:00 UTC
        {"946684800", true, true, true},
        {"\"946684800.5\"", true, true, true},
        {"\"4070908800\"", true, true, true},  // 2099-01-01
        {"\"1\"", false, true, false},
        {"1", false, true, false},
        {"\"946684799\"", false, true, false},
        {"946684799.9", false, true, false},
        {"\"0\"", false, true, false},
        {"0", false, true, false},
        {"\"\"", false, true, false},
        {"null", false, true, false},
        {nullptr, false, true, false},
        {"\"-13\"", false, false, false},
        {"\"abc\"", false, false, false},
        {"\"4102444801\"", false, false, false},
    };
    for (const TimeCase &c : cases) {
        const char *shown = c.json ? c.json : "absent";
        QJsonObject row{{"sale_price", "89.00"}};
        if (c.json) row.insert("end_time", answerField(c.json));
        EXPECT_EQ(AnswerChecks::isTime(row.value("end_time")), c.time) << shown;
        EXPECT_EQ(AnswerChecks::rowIsSane(row, {.amounts = {"sale_price"}, .times = {"end_time"}}), c.optional) << shown;
        EXPECT_EQ(AnswerChecks::numbersSane(QJsonObject{{"data", row}}), c.optional) << shown;
        EXPECT_EQ(AnswerChecks::keptRows(QJsonArray{row}, {.amounts = {"sale_price"}}).toArray().size(),
                  c.optional ? 1 : 0)
            << shown;
        EXPECT_EQ(AnswerChecks::holds(row, {.amounts = {"sale_price"}, .times = {"end_time"}}), c.required) << shown;
    }
}

// A list that leaves rows out still knows the shop's order: where each kept row stood in the
// answer and how many rows the answer gave, the ones left out at either end included.
TEST(AnswerChecks, TheKeptRowsKnowTheirPlaceInTheAnswer) {
    const AnswerChecks::RowRule rule{{"sale_price"}};
    const auto row = [](const char *id, const char *price) {
        return QJsonObject{{"product_id", id}, {"sale_price", price}};
    };
    struct PlacesCase {
        QJsonArray rows;
        QList<int> kept;
        int given;
    };
    const PlacesCase cases[] = {
        {{row("a", "9.00"), row("b", "9.00"), row("c", "9.00")}, {0, 1, 2}, 3},
        {{row("a", "9.00"), row("b", ""), row("c", "9.00"), row("d", "abc"), row("e", "abc")}, {0, 2}, 5},
        {{row("a", ""), row("b", ""), row("c", "9.00"), row("d", "9.00")}, {2, 3}, 4},
        {{row("a", "")}, {}, 1},
        {{}, {}, 0},
    };
    for (const PlacesCase &c : cases) {
        const QJsonObject page{{"rows", c.rows}, {"pageNumber", "1"}};
        const QJsonValue kept = AnswerChecks::withKeptRows(page, "rows", rule);
        const AnswerChecks::AnswerPlaces places = AnswerChecks::answerPlaces(kept, "rows");
        EXPECT_EQ(places.kept, c.kept) << c.rows.size();
        EXPECT_EQ(places.given, c.given) << c.rows.size();
        EXPECT_EQ(kept.toObject().value("rows").toArray().size(), c.kept.size());
        EXPECT_EQ(kept.toObject().value("pageNumber"), QJsonValue("1"));
        // A page that keeps every row is given back as it came.
        if (c.kept.size() == c.given) EXPECT_EQ(kept, QJsonValue(page));
    }
}
