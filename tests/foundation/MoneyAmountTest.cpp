/*
 * Tests for Money, which holds an amount as a whole number of cents. fromAnswer and fromText round
 * to the cent the way "%.2f" prints the value's double. The exact readers refuse any nonzero third
 * decimal instead of rounding. The optional readers treat an absent, null or blank field as zero.
 * Each reader refuses negatives unless it is given Sign::Any, and refuses amounts outside the
 * range. Arithmetic stays in cents, and sums past the range keep their sign and fail isInRange.
 * The last test checks fromText against a printf reference over several hundred generated texts.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>

#include "foundation/Money.h"

namespace {

// A field as it arrives in an answer, written as the JSON text of its value.
QJsonValue answered(const char *json) {
    // Wrapping the value in an object lets a bare scalar parse as JSON. Malformed text gives a
    // null document, whose empty object yields an Undefined value, which every reader refuses.
    return QJsonDocument::fromJson(QByteArray("{\"v\":") + json + "}").object().value("v");
}

struct AmountCase {
    const char *json;
    // When this is empty the case expects no Money at all, and the text field is never read.
    std::optional<qint64> cents;  // none: refused
    const char *text = "";
};

// Each case read as a price: its cents and text, or no amount.
template <size_t N>
void expectReadings(const AmountCase (&cases)[N], std::optional<Money> (*read)(const QJsonValue &, Money::Sign)) {
    // An ASSERT inside this helper leaves only the helper, so the test that called it still runs
    // its later checks.
    for (const AmountCase &c : cases) {
        const std::optional<Money> money = read(answered(c.json), Money::Sign::NonNegative);
        ASSERT_EQ(money.has_value(), c.cents.has_value()) << c.json;
        if (!money) continue;
        EXPECT_EQ(money->cents(), *c.cents) << c.json;
        EXPECT_EQ(money->text(), QString::fromUtf8(c.text)) << c.json;
    }
}

TEST(MoneyAmount, AnswersReadIntoCentsOrRefused) {
    // "1.005" gives 100 because its double lies just below 1.005. "0.125" and "0.375" are exact in
    // binary, so "%.2f" treats them as true ties and goes to the even cent: 12 and 38.
    // "999999999.999" rounds up to 1000000000.00, which is past the range, so it is refused like
    // "1000000000".
    const AmountCase cases[] = {
        // Rounding as "%.2f" of the same reading, halfway cases included.
        {"\"59.999\"", 6000, "60.00"},
        {"\"0.005\"", 1, "0.01"},
        {"\"1.005\"", 100, "1.00"},
        {"\"2.675\"", 267, "2.67"},
        {"\"0.125\"", 12, "0.12"},
        {"\"0.375\"", 38, "0.38"},
        {"\"89.00\"", 8900, "89.00"},
        {"\" 12 \"", 1200, "12.00"},
        {"\"+7.5\"", 750, "7.50"},
        {"\".5\"", 50, "0.50"},
        {"\"-0\"", 0, "0.00"},
        {"59.9", 5990, "59.90"},
        {"0", 0, "0.00"},
        {"\"999999999.99\"", 99999999999, "999999999.99"},
        // Refused: a sign a price cannot have, no number, or out of range.
        {"\"-10\"", std::nullopt},
        {"-12.35", std::nullopt},
        {"\"abc\"", std::nullopt},
        {"\"\"", std::nullopt},
        {"\"12元\"", std::nullopt},
        {"\"nan\"", std::nullopt},
        {"\"inf\"", std::nullopt},
        {"\"1e3\"", std::nullopt},
        {"null", std::nullopt},
        {"true", std::nullopt},
        {"[]", std::nullopt},
        {"{}", std::nullopt},
        {"1e17", std::nullopt},
        {"1e400", std::nullopt},
        {"\"92233720368547758.07\"", std::nullopt},
        {"\"1000000000\"", std::nullopt},
        {"\"999999999.999\"", std::nullopt},
    };
    // Every case is read with Sign::NonNegative, which is why "-10" and the JSON number -12.35 are
    // refused rather than read as negatives.
    expectReadings(cases, Money::fromAnswer);
    // An absent field is no amount either.
    EXPECT_FALSE(Money::fromAnswer(QJsonObject().value("total_amount")));
}

// What a screen shows is the shop's amount to the cent or nothing: more decimals are refused,
// never rounded; trailing zeros are no decimals.
TEST(MoneyAmount, AnExactAmountHasNoMoreThanTwoDecimals) {
    // Trailing zeros past the cent, as in "19.100", are accepted. A nonzero digit after the second
    // decimal, as in "1.001", refuses the whole amount, whether it arrives as text or as a JSON
    // number.
    const AmountCase cases[] = {
        {"\"89.00\"", 8900, "89.00"},
        {"\"19.1\"", 1910, "19.10"},
        {"\"19.100\"", 1910, "19.10"},
        {"\" 12 \"", 1200, "12.00"},
        {"\".5\"", 50, "0.50"},
        {"\"7.\"", 700, "7.00"},
        {"59.9", 5990, "59.90"},
        {"99.5", 9950, "99.50"},
        {"0.07", 7, "0.07"},
        {"179", 17900, "179.00"},
        {"\"999999999.99\"", 99999999999, "999999999.99"},
        {"\"19.123456789012\"", std::nullopt},
        {"\"59.999\"", std::nullopt},
        {"\"0.005\"", std::nullopt},
        {"\"1.001\"", std::nullopt},
        {"\"1.0000001\"", std::nullopt},
        {"19.123456789012", std::nullopt},
        {"0.005", std::nullopt},
        {"1.001", std::nullopt},
        // And everything the rounding reader refuses.
        {"\"-12.5\"", std::nullopt},
        {"\"abc\"", std::nullopt},
        {"\"1.00e3\"", std::nullopt},
        {"null", std::nullopt},
        {"\"99999999999999999999\"", std::nullopt},
        {"1e17", std::nullopt},
    };
    expectReadings(cases, Money::fromExactAnswer);
    // With Sign::Any a negative exact text reads normally: "-3.50" is -350 cents, while "-3.505"
    // is still refused for its third decimal.
    EXPECT_EQ(Money::fromExactText("-3.50", Money::Sign::Any)->cents(), -350);
    EXPECT_FALSE(Money::fromExactText("-3.505", Money::Sign::Any));
    // Left out is zero; given, it must be exact.
    EXPECT_EQ(Money::fromOptionalExactAnswer(QJsonValue(QJsonValue::Null))->cents(), 0);
    // A blank string counts as left out, just like null, so both read as zero.
    EXPECT_EQ(Money::fromOptionalExactAnswer(QJsonValue(" "))->cents(), 0);
    EXPECT_FALSE(Money::fromOptionalExactAnswer(QJsonValue("0.125")));
}

TEST(MoneyAmount, AnAmountThatMayBeLeftOutIsZeroOnlyWhenLeftOut) {
    // The optional rounding reader still rounds when a value is given: "0.005" becomes 1 cent,
    // while text that is not a number, a negative or an object is refused.
    const AmountCase cases[] = {
        {"null", 0, "0.00"},       {"\"\"", 0, "0.00"},         {"\"  \"", 0, "0.00"},
        {"\"20\"", 2000, "20.00"}, {"\"0.005\"", 1, "0.01"},      {"\"abc\"", std::nullopt},
        {"\"-5\"", std::nullopt},  {"\"nan\"", std::nullopt},     {"1e17", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const AmountCase &c : cases) {
        const std::optional<Money> money = Money::fromOptionalAnswer(answered(c.json));
        ASSERT_EQ(money.has_value(), c.cents.has_value()) << c.json;
        if (!money) continue;
        EXPECT_EQ(money->cents(), *c.cents) << c.json;
        EXPECT_EQ(money->text(), QString::fromUtf8(c.text)) << c.json;
    }
    // A field missing from the object reads as zero, the same as null or blank.
    EXPECT_EQ(Money::fromOptionalAnswer(QJsonObject().value("balance_paid_amount"))->cents(), 0);
}

TEST(MoneyAmount, AnExactAmountIsNeverRounded) {
    const AmountCase cases[] = {
        {"\"89.00\"", 8900, "89.00"},  {"\"19.1\"", 1910, "19.10"},   {"\"19.100\"", 1910, "19.10"},
        {"\" 7 \"", 700, "7.00"},      {"19.12", 1912, "19.12"},      {"29.7", 2970, "29.70"},
        {"0", 0, "0.00"},              {"\"19.123456789012\"", std::nullopt},
        {"\"59.999\"", std::nullopt},  {"\"0.005\"", std::nullopt},   {"19.123", std::nullopt},
        {"0.125", std::nullopt},       {"\"-12.5\"", std::nullopt},   {"\"abc\"", std::nullopt},
        {"null", std::nullopt},        {"\"99999999999999999999\"", std::nullopt},
    };
    for (const AmountCase &c : cases) {
        const std::optional<Money> money = Money::fromExactAnswer(answered(c.json));
        ASSERT_EQ(money.has_value(), c.cents.has_value()) << c.json;
        if (!money) continue;
        EXPECT_EQ(money->cents(), *c.cents) << c.json;
        EXPECT_EQ(money->text(), QString::fromUtf8(c.text)) << c.json;
    }
    // The same text that the default sign refuses in the table reads as -1250 cents once Sign::Any
    // is passed.
    EXPECT_EQ(Money::fromExactAnswer(answered("\"-12.5\""), Money::Sign::Any)->cents(), -1250);
}

TEST(MoneyAmount, DifferencesMayBeNegativeWhereAsked) {
    // The cents follow the printed "-12.35" of the double; "-0.001" rounds to zero cents, and
    // "-1000000000" is outside the range on the negative side.
    EXPECT_EQ(Money::fromText("-12.345", Money::Sign::Any)->cents(), -1235);
    EXPECT_EQ(Money::fromText("-12.345", Money::Sign::Any)->text(), "-12.35");
    EXPECT_EQ(Money::fromText("-0.001", Money::Sign::Any)->cents(), 0);
    EXPECT_FALSE(Money::fromText("-1000000000", Money::Sign::Any));
}

TEST(MoneyAmount, SumsStayExactAndNeverWrap) {
    const Money price = *Money::fromText("0.10");
    Money sum;
    for (int i = 0; i < 3; ++i) sum += price;
    // Three additions of 10 cents are exactly 30 cents; three double additions of 0.1 give
    // 0.30000000000000004.
    EXPECT_EQ(sum, *Money::fromText("0.30"));  // a double sum would miss by a hair
    EXPECT_EQ((*Money::fromText("80.10") - *Money::fromText("80.10")).cents(), 0);

    // Sums past the range fail the range check instead of wrapping round.
    const Money largest = *Money::fromCents(Money::kLimitCents - 1);
    // Twice kLimitCents - 1 is past the range, so the sum exists but reports that it is out of
    // range.
    EXPECT_FALSE((largest + largest).isInRange());
    Money huge = largest;
    for (int i = 0; i < 200; ++i) huge += huge;
    // Two hundred doublings would overflow a plain qint64 after about 63 steps, so staying
    // positive shows that the sum keeps its sign instead of wrapping.
    EXPECT_GT(huge.cents(), 0);
    EXPECT_FALSE(huge.isInRange());
    EXPECT_FALSE(huge.text().startsWith('-'));
    Money low = Money() - largest;
    for (int i = 0; i < 200; ++i) low += low;
    EXPECT_LT(low.cents(), 0);
    EXPECT_TRUE(low.text().startsWith('-'));
    // The range stops just below kLimitCents, so that value itself is refused.
    EXPECT_FALSE(Money::fromCents(Money::kLimitCents));
    EXPECT_EQ(Money::fromYuan(15).wholeYuan(), 15);
    // wholeYuan drops the cents without rounding: 17.99 gives 17.
    EXPECT_EQ(Money::fromText("17.99")->wholeYuan(), 17);
}

// Plain prices are read in one pass; each must give what "%.2f" of the text's double gives.
TEST(MoneyAmount, PlainPricesGiveTheCentsOfTheirDoubleRounded) {
    // The reference prints the double with "%.2f" and keeps only its digits, so "12.35" becomes
    // 1235; "-0.00" gives 0 whichever sign it carries.
    const auto reference = [](const QString &text) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.2f", text.toDouble());
        qint64 cents = 0;
        for (const char *c = printed; *c; ++c)
            if (*c >= '0' && *c <= '9') cents = cents * 10 + (*c - '0');
        return printed[0] == '-' ? -cents : cents;
    };
    // 14 whole parts, 11 fractions and 3 signs make 462 texts, plus the 7 extra texts added below.
    QStringList texts;
    for (const char *whole : {"0", "1", "7", "9", "10", "59", "099", "399", "1234", "65535", "99999999",
                              "999999999", "123456789012", "00000000000001"})
        for (const char *fraction : {"", ".", ".0", ".5", ".05", ".10", ".99", ".9", ".01", ".005", ".125"})
            for (const char *sign : {"", "+", "-"})
                texts << QString::fromLatin1(sign) + whole + fraction;
    texts << ".5" << "-.25" << "+.01" << "0.00" << "-0.00" << "999999999.99" << "1000000000.00";
    for (const QString &text : texts) {
        const std::optional<Money> money = Money::fromText(text, Money::Sign::Any);
        const double value = text.toDouble();
        // A text whose magnitude reaches kLimitCents / 100 whole units must be refused, which
        // covers "123456789012" and "1000000000.00".
        if (std::abs(value) >= double(Money::kLimitCents / 100)) {
            EXPECT_FALSE(money) << qPrintable(text);
            continue;
        }
        ASSERT_TRUE(money) << qPrintable(text);
        EXPECT_EQ(money->cents(), reference(text)) << qPrintable(text);
        // A price never reads below zero; minus zero is zero.
        EXPECT_EQ(Money::fromText(text).has_value(), money->cents() >= 0 && !(value < 0)) << qPrintable(text);
    }
}

}  // namespace
