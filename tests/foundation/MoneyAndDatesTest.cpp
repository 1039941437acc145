/*
 * Tests for the display helpers that turn amounts, source tags and times into screen text.
 * Additions::toDisplayMoney truncates text amounts to two decimals and shows nothing for text that
 * is no amount. The YKStringHelper price formats round the float reading the way printf does. The
 * time tests fix the current moment with TestSupport::useVirtualClock, so relative texts, the
 * server-time offset and overdue checks are measured against a known instant. The YK_DateUtility
 * tests also cover parsing, formatting, date components and how a span of seconds splits into
 * units.
 */
#include <gtest/gtest.h>

#include "JsonCases.h"

#include "foundation/LanQiDateUtility.h"
#include "foundation/YKStringHelper.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

// Only string values are read as amounts; the JSON number 12.5 shows "0". Digits past the second
// decimal are cut off, not rounded, so "12.999" shows "12.99". Zero cents drop the decimals, as in
// "12.00" to "12", while "12.50" and "12.5" keep their digits as given.
TEST(Money, ToDisplayMoney) {
    const struct {
        QJsonValue in;
        QString out;
    } cases[] = {
        {none(), "0"},          {jsonNull(), "0"},        {QJsonValue(12.5), "0"},
        {QJsonValue("100"), "100"}, {QJsonValue("0.10"), "0.10"}, {QJsonValue("0.00"), "0"},
        {QJsonValue("12.00"), "12"}, {QJsonValue("12.50"), "12.50"}, {QJsonValue("12.5"), "12.5"},
        {QJsonValue("12.345"), "12.34"}, {QJsonValue("12.3456"), "12.34"},
        {QJsonValue("12.999"), "12.99"}, {QJsonValue(".5"), "0.5"}, {QJsonValue("5."), "5.0"},
        {QJsonValue(""), ""},
        // Text that is no amount leaves the price out.
        {QJsonValue("."), ""}, {QJsonValue("abc"), ""}, {QJsonValue("-12.34"), ""},
        {QJsonValue("1e+308"), ""}, {QJsonValue("12abc"), ""}, {QJsonValue("1000000000000"), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Additions::toDisplayMoney(c.in), c.out) << c.in.toString().toStdString();
    // The yuan form appends 元 to the same text, and it stays empty when the amount is refused.
    EXPECT_EQ(Additions::toDisplayMoneyYuan(QJsonValue("12.00")), "12元");
    EXPECT_EQ(Additions::toDisplayMoneyYuan(none()), "0元");
    EXPECT_EQ(Additions::toDisplayMoneyYuan(QJsonValue("abc")), "");
}

// The float reading decides the rounding, not the decimal text, so "1.025" shows "1.02". Values
// that are exact in a float are real ties and go to the even digit: 0.125 gives 0.12, 2.5 gives 2
// and 3.5 gives 4. Text that is not a number and a missing value both format as zero.
TEST(Money, FixedDecimalsRoundLikePrintfOnTheFloatReading) {
    using F = QString (*)(const QJsonValue &);
    const struct {
        F format;
        QJsonValue in;
        QString out;
    } cases[] = {
        {YKStringHelper::customWithFormatPriceTwoDecimal, QJsonValue("abc"), "¥ 0.00"},
        {YKStringHelper::customWithFormatPriceTwoDecimal, none(), "¥ 0.00"},
        {YKStringHelper::customWithFormatPriceTwoDecimal, QJsonValue("99"), "¥ 99.00"},
        // .005 is not exact in a float: 1.005f is 1.00499999..., 1.015f is 1.01499999...
        {YKStringHelper::customWithFormatPriceTwoDecimal, QJsonValue("1.005"), "¥ 1.00"},
        {YKStringHelper::customWithFormatPriceTwoDecimal, QJsonValue("1.015"), "¥ 1.01"},
        {YKStringHelper::customWithFormatPriceTwoDecimal, QJsonValue("1.025"), "¥ 1.02"},
        {YKStringHelper::customWithFormatPriceTwoDecimal, QJsonValue("0.125"), "¥ 0.12"},
        {YKStringHelper::customWithFormatPriceTwoDecimal, QJsonValue("0.375"), "¥ 0.38"},
        {YKStringHelper::customWithFormatPriceNoneDecimal, QJsonValue("2.5"), "¥ 2"},
        {YKStringHelper::customWithFormatPriceNoneDecimal, QJsonValue("3.5"), "¥ 4"},
        {YKStringHelper::customWithFormatPriceOneDecimal, QJsonValue("12.25"), "¥ 12.2"},
        {YKStringHelper::customWithFormatPriceThreeDecimal, QJsonValue(1.5), "¥ 1.500"},
        {YKStringHelper::customWithFormatPriceFourDecimal, QJsonValue("0.1"), "¥ 0.1000"},
        {YKStringHelper::customWithFormatPricePrimal, none(), "¥"},
        {YKStringHelper::customWithFormatPricePrimal, QJsonValue("12.50"), "¥12.50"},
        {YKStringHelper::customWithYuan, QJsonValue("8.8"), "8.8"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.format(c.in), c.out) << c.in.toVariant().toString().toStdString();
    // 1.005f sits just below 1.005, so two decimals give "1.00".
    EXPECT_EQ(Additions::toDisplayMoneyFromFloatValue(1.005f), "1.00");
    EXPECT_EQ(Additions::toDisplayMoneyYuanFromFloatValue(12.0f), "12.00元");
}

// Each part is joined with '_' only when it is present, and the sort codes in this table are
// rewritten: "21" becomes price_desc and "00" becomes popular_asc. An unlisted sort such as
// "recommend" is kept as written. A missing source still leaves the leading underscore, and if all
// three parts are missing the tag is empty.
TEST(SourceTag, Table) {
    const struct {
        QJsonValue from, sort, index;
        QString tag;
    } cases[] = {
        {QJsonValue("app_search_list"), QJsonValue("21"), QJsonValue("3"),
         "app_search_list_price_desc_3"},
        {QJsonValue("app_shopcar_desc"), none(), none(), "app_shopcar_desc"},
        {QJsonValue("a"), QJsonValue("recommend"), none(), "a_recommend"},
        {none(), QJsonValue("00"), QJsonValue("1"), "_popular_asc_1"},
        {none(), none(), none(), ""},
        {QJsonValue("x"), QJsonValue("31"), QJsonValue("0"), "x_discount_desc_0"},
        {QJsonValue("x"), QJsonValue("10"), none(), "x_buynumber_asc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(YKStringHelper::customFromWithFrome(c.from, c.sort, c.index), c.tag);
}

// Under a minute the text counts seconds, under an hour minutes, under a day hours, and then whole
// days. 86399 seconds is still "23小时前" and 3 days plus 5 seconds is "3天前". A moment in the future
// stays in seconds with a minus sign.
TEST(TimeTexts, RelativeTimes) {
    TestSupport::useVirtualClock(1.7e9);
    const struct {
        double ago;
        QString text;
    } cases[] = {{0, "0秒前"},      {59, "59秒前"},   {60, "1分钟前"},   {3599, "59分钟前"},
                 {3600, "1小时前"}, {86399, "23小时前"}, {86400, "1天前"}, {-30, "-30秒前"},
                 {3 * 86400 + 5, "3天前"}};
    for (const auto &c : cases) {
        const qint64 moment = qint64(1.7e9 - c.ago);
        EXPECT_EQ(Additions::conversionTimeFormat(QJsonValue(QString::number(moment))), c.text);
        // The same moment given as a number must produce the same text as when it is given as a
        // string.
        EXPECT_EQ(Additions::conversionTimeFormat(QJsonValue(double(moment))), c.text);
    }
}

// Minutes are not folded into hours, so 3605 seconds is "60:05", and fractions of a second are
// dropped, so 9.9 shows "0:09".
TEST(TimeTexts, MinutesAndSeconds) {
    const struct {
        double seconds;
        const char *text;
    } cases[] = {{9, "0:09"}, {600, "10:00"}, {75, "1:15"}, {3605, "60:05"}, {9.9, "0:09"}};
    for (const auto &c : cases)
        EXPECT_EQ(Additions::getTimeIntervalByFomartmmss(c.seconds), c.text);
}

TEST(TimeTexts, ChineseDates) {
    EXPECT_EQ(Additions::convertDateStrToChineseyyyyMMddFomart("2013-06-01 10:00:00"),
              std::optional<QString>("2013年06月01日"));
    // Only dash-separated dates are read; a slashed date gives no text.
    EXPECT_FALSE(Additions::convertDateStrToChineseyyyyMMddFomart("2013/06/01").has_value());
    const auto date = Additions::convertDateFromStringFomartyyyyMMddHHmmss("2013-06-01 10:00:00");
    ASSERT_TRUE(date);
    EXPECT_EQ(*date, QDateTime(QDate(2013, 6, 1), QTime(10, 0)));

    // The moment is built in local time, so the formatted texts below match in any time zone.
    const double moment = QDateTime(QDate(2013, 6, 1), QTime(9, 5, 7)).toSecsSinceEpoch();
    EXPECT_EQ(LanQiDateUtility::timeInterval2Date(moment), "2013年6月1日");
    EXPECT_EQ(LanQiDateUtility::timeInterval2DateTime(moment), "2013-06-01 09:05:07");
    // timeInterval2Date drops leading zeros ("6月1日"), while the standard form keeps them
    // ("06月01日").
    EXPECT_EQ(LanQiDateUtility::timeInterval2StadardDateTime(moment), "2013年06月01日 09:05:07");
}

TEST(DateUtility, SysTimeMovesAtMostOneSecondPerCall) {
    auto &clock = TestSupport::useVirtualClock(1.7e9);
    // No server time exists until setSysTime has been called.
    EXPECT_FALSE(YK_DateUtility::sysTime().has_value());
    const QDateTime server = QDateTime::fromSecsSinceEpoch(1'500'000'000);
    YK_DateUtility::setSysTime(server);
    clock.advance(10);
    // Ten seconds passed on the clock, but one call moves the server time forward by only one
    // second.
    EXPECT_EQ(YK_DateUtility::sysTime(), server.addSecs(1));
    clock.advance(0.5);
    // Half a second is under the cap, so it is added in full, reaching 1.5 seconds past the server
    // time.
    EXPECT_EQ(YK_DateUtility::sysTime(), server.addMSecs(1500));
}

TEST(DateUtility, OverdueAndNotBegun) {
    TestSupport::useVirtualClock(QDateTime(QDate(2013, 6, 1), QTime(10, 0)).toSecsSinceEpoch());
    const QString format = "yyyy-MM-dd HH:mm:ss";
    const struct {
        const char *text;
        bool overdue;
    } cases[] = {{"2013-06-01 09:59:59", true},
                 {"2013-06-01 10:00:00", false},
                 {"2013-06-01 10:00:01", false},
                 {"not a date", false}};
    for (const auto &c : cases) {
        // A deadline exactly equal to the clock is not overdue. Text that is not a date is never
        // overdue, and isNotBegin is the exact opposite for every case.
        EXPECT_EQ(YK_DateUtility::isOverDue(c.text, format), c.overdue) << c.text;
        EXPECT_EQ(YK_DateUtility::isNotBegin(c.text, format), !c.overdue) << c.text;
    }
    // Spaces inside the text are removed too, not only at its ends, before it is parsed.
    EXPECT_EQ(YK_DateUtility::NSStringDateToNSDateTrimWhiteSpace(" 2013- 06-01", "yyyy-MM-dd"),
              QDateTime(QDate(2013, 6, 1), QTime(0, 0)));
    EXPECT_EQ(YK_DateUtility::NSDateToNSString(QDateTime(QDate(2013, 6, 1), QTime(8, 0)),
                                               "yyyy/MM/dd HH:mm"),
              "2013/06/01 08:00");
    const auto parts =
        YK_DateUtility::NSDateToNSDateComponents(QDateTime(QDate(2013, 6, 2), QTime(8, 1, 2)));
    EXPECT_EQ(parts.weekday, 1);  // a Sunday
    EXPECT_EQ(parts.year, 2013);
    EXPECT_EQ(parts.second, 2);
}

TEST(DateUtility, DateTransformation) {
    // s is 90061 seconds, which is 1 day, 1 hour, 1 minute and 1 second.
    const qint64 s = 86400 + 3600 + 60 + 1;
    const struct {
        int precision;
        DateComponents parts;
    } cases[] = {
        {0, {std::nullopt, std::nullopt, 1, 1, 1, 1, std::nullopt}},
        {1, {std::nullopt, std::nullopt, std::nullopt, 25, 1, 1, std::nullopt}},
        {2, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1501, 1, std::nullopt}},
        {3, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, s, std::nullopt}},
    };
    // Each precision makes a larger unit the top one, which absorbs everything above it: 1 day 1 h
    // 1 min 1 s, then 25 h 1 min 1 s, then 1501 min 1 s, and finally 90061 s on its own.
    for (const auto &c : cases)
        EXPECT_EQ(YK_DateUtility::DateTransformation(s, c.precision), c.parts) << c.precision;
}
