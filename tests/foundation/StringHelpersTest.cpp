/*
 * Checks string helpers from YKStringHelper, YKStringUtility and YK_NSStringAdditions on JSON
 * values as a decoded server answer holds them. Covered are conversion to text, emptiness tests,
 * trimming, word counts, comparisons, URL parameter lookup, digests, format checks, text height,
 * timestamps and system-version comparison. decoded() builds values the way the JSON parser yields
 * them, so numbers and booleans arrive as real doubles and bools. The last test pins UTF-16
 * lengths for Chinese text and a surrogate pair.
 */
#include <gtest/gtest.h>

#include "JsonCases.h"

#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "foundation/YKStringHelper.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"

using namespace YK_NSStringAdditions;

namespace {

// A value as a decoded answer holds it.
QJsonValue decoded(const char *json) {
    // The parser accepts only an array or object at top level, so the text is wrapped in brackets;
    // text that fails to parse leaves an empty array whose at(0) is Undefined.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

}  // namespace

// strOrEmpty never returns a null QString, even for null or missing input; true becomes "1", and a
// 13-digit integer prints in full with no exponent.
TEST(StringHelper, StrOrEmptyTurnsEveryValueIntoText) {
    const struct {
        QJsonValue in;
        QString out;
    } cases[] = {
        {none(), ""},          {jsonNull(), ""},           {QJsonValue(""), ""},
        {QJsonValue(0), "0"},  {decoded("12.5"), "12.5"},  {decoded("3"), "3"},
        {decoded("true"), "1"}, {QJsonValue("口红 Lipstick"), "口红 Lipstick"},
        {decoded("1234567890123"), "1234567890123"},
    };
    for (const auto &c : cases) {
        const QString out = YKStringHelper::strOrEmpty(c.in);
        EXPECT_EQ(out, c.out) << c.in.toVariant().toString().toStdString();
        EXPECT_FALSE(out.isNull());
    }
}

// YKStringUtility::strOrEmpty differs from YKStringHelper's: JSON null stays null, numbers and
// strings come back unchanged, and only a missing value becomes "".
TEST(StringUtility, StrOrEmptyKeepsJsonNullAndOtherObjects) {
    EXPECT_EQ(YKStringUtility::strOrEmpty(none()), QJsonValue(""));
    EXPECT_TRUE(YKStringUtility::strOrEmpty(jsonNull()).isNull());
    EXPECT_EQ(YKStringUtility::strOrEmpty(QJsonValue(7)), QJsonValue(7));
    EXPECT_EQ(YKStringUtility::strOrEmpty(QJsonValue("a")), QJsonValue("a"));
    EXPECT_TRUE(stringOrEmpty(jsonNull()).isNull());
    EXPECT_EQ(stringOrEmpty(none()), QJsonValue(""));
}

// objectAt gives no value past the end or on an empty list; the largest unsigned index, which read
// as a signed number is −1, gives none too. The QJsonArray overload answers Undefined instead of
// an empty optional.
TEST(ObjectAt, AnswersNoneOutOfRange) {
    const QStringList list{"a", "b", "c"};
    EXPECT_EQ(OverrideObjectAtIndex::objectAt(list, 2), std::optional<QString>("c"));
    EXPECT_FALSE(OverrideObjectAtIndex::objectAt(list, 3).has_value());
    EXPECT_FALSE(OverrideObjectAtIndex::objectAt(QStringList{}, 0).has_value());
    EXPECT_FALSE(OverrideObjectAtIndex::objectAt(list, std::uint64_t(-1)).has_value());

    const QJsonArray array{1, "x"};
    EXPECT_EQ(OverrideObjectAtIndex::objectAt(array, 1), QJsonValue("x"));
    EXPECT_TRUE(OverrideObjectAtIndex::objectAt(array, 2).isUndefined());
}

// stripWhiteSpace trims spaces and tabs but keeps a newline; the NewLine variant also trims \r\n
// and the ideographic space U+3000. An all-blank string trims to "".
TEST(Trimming, RemovesTheRightCharacterSets) {
    const QString text = " \t a b\n \t";
    EXPECT_EQ(YKStringUtility::stripWhiteSpace(text), "a b\n");
    EXPECT_EQ(trimWhitespace(text), "a b\n");
    EXPECT_EQ(stripWhiteSpace(text), "a b\n");
    EXPECT_EQ(YKStringUtility::stripWhiteSpaceAndNewLineCharacter(text), "a b");
    EXPECT_EQ(stripWhiteSpaceAndNewLine("\r\n 口红\u3000"), "口红");
    EXPECT_EQ(stripWhiteSpace(" \t "), "");
}

// A lone "\n" is not counted as blank by isEmptyOrWhitespace, while a number and an empty object
// are; the QVariant overload must agree with the QJsonValue one on every row.
TEST(Emptiness, TableOfValues) {
    const struct {
        QJsonValue value;
        bool nilOrNull;
        bool emptyOrWhitespace;
    } cases[] = {
        {none(), true, true},          {jsonNull(), true, true},
        {QJsonValue(""), false, true}, {QJsonValue("  "), false, true},
        {QJsonValue("\t"), false, true}, {QJsonValue("\n"), false, false},
        {QJsonValue(" a "), false, false}, {QJsonValue(5), false, true},
        {QJsonValue(QJsonObject{}), false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{c.value}).toJson().toStdString());
        EXPECT_EQ(isNilOrNSNull(c.value), c.nilOrNull);
        EXPECT_EQ(isEmptyOrWhitespace(c.value), c.emptyOrWhitespace);
        EXPECT_EQ(isNilOrNSNullOrEmptyOrWhitespace(c.value), c.nilOrNull || c.emptyOrWhitespace);
        EXPECT_EQ(isNilOrNSNullOrEmptyOrWhitespace(c.value.toVariant()),
                  c.nilOrNull || c.emptyOrWhitespace);
    }
    EXPECT_TRUE(isEmptyOrWhitespace(QString("  ")));
    EXPECT_FALSE(isEmptyOrWhitespace(QString("\n")));
    EXPECT_TRUE(isNilOrNSNullOrEmptyOrWhitespace(QVariant()));
    EXPECT_TRUE(isNilOrNSNullOrEmptyOrWhitespace(""));
    EXPECT_FALSE(isNilOrNSNullOrEmptyOrWhitespace("x"));
}

// Text is split at each space, tab or newline and the pieces are counted, so "" is one piece and
// the two spaces in "a  b" leave an empty middle piece, giving 3.
TEST(Count, CountsPiecesIncludingEmptyOnes) {
    EXPECT_EQ(count(""), 1u);
    EXPECT_EQ(count("a"), 1u);
    EXPECT_EQ(count("a b"), 2u);
    EXPECT_EQ(count("a  b"), 3u);
    EXPECT_EQ(count("a\tb\nc"), 3u);
}

// The needle is trimmed and matched without regard to case, so "STICK\n" is found; a blank or
// missing needle never matches, even in blank text.
TEST(Comparisons, ContainString) {
    EXPECT_TRUE(Additions::containString("Lipstick", QJsonValue("STICK\n")));
    EXPECT_FALSE(Additions::containString("Lipstick", QJsonValue("")));
    EXPECT_FALSE(Additions::containString("Lipstick", QJsonValue("   ")));
    EXPECT_FALSE(Additions::containString("Lipstick", none()));
    EXPECT_FALSE(Additions::containString("Lipstick", jsonNull()));
    EXPECT_FALSE(Additions::containString("  ", QJsonValue(" ")));
    EXPECT_TRUE(Additions::containString("兰琪口红", QJsonValue("口红")));
}

TEST(Comparisons, EqualityAndMembership) {
    EXPECT_TRUE(Additions::isEqualToStr("a", QJsonValue("a")));
    EXPECT_FALSE(Additions::isEqualToStr("a", none()));
    // Only strings compare equal: the number 1 is not the text "1".
    EXPECT_FALSE(Additions::isEqualToStr("1", QJsonValue(1)));
    EXPECT_TRUE(Additions::checkStringInStrArray("b", {"a", "b"}));
    EXPECT_FALSE(Additions::checkStringInStrArray("c", {"a", "b"}));
}

// The marker must begin a parameter, so "code=" does not match inside "zipcode=1". The value is
// percent-decoded, an empty value is "" rather than none, and a trailing "#x" stays part of the
// value.
TEST(Comparisons, UrlParameterByExactKey) {
    const struct {
        const char *url;
        const char *marker;
        std::optional<QString> value;
    } cases[] = {
        {"a?code=x%20y&b=1", "code=", QString("x y")},
        {"a?code=x%20y&b=1", "tk=", std::nullopt},
        {"a?code=", "code=", QString("")},
        {"account=%E5%85%B0&tk=9", "account=", QString("兰")},
        {"http://h/p?status=ok#x", "status=", QString("ok#x")},
        {"a?zipcode=1&code=2", "code=", QString("2")},
        {"a?zipcode=1", "code=", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Additions::getValueStringFromUrlParamString(c.url, c.marker), c.value)
            << c.url << " " << c.marker;
    }
}

TEST(Digests, KnownValues) {
    // Digests come back as lowercase hex. The embedded-NUL case hashes the same as "abc", so
    // hashing stops at the first NUL; encodeBase64 pads "ab" to "YWI=" and gives "" for empty
    // text.
    EXPECT_EQ(YKStringUtility::YKMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(YKStringUtility::YKMD5("口红"), md5Hash("口红"));
    EXPECT_EQ(sha1Hash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(md5Hash(QString("abc") + QChar(0) + "def"), md5Hash("abc"));
    EXPECT_EQ(encodeBase64("口红"), "5Y+j57qi");
    EXPECT_EQ(YKStringUtility::encodeBase64(""), "");
    EXPECT_EQ(YKStringUtility::encodeBase64("ab"), "YWI=");
}

TEST(FormatChecks, PatternsAreSearchedNotMatched) {
    // The pattern lengths are pinned so any edit to a pattern fails here first.
    EXPECT_EQ(YKStringUtility::emailPattern().size(), 43);
    EXPECT_EQ(YKStringUtility::mobilePattern().size(), 40);
    EXPECT_EQ(YKStringUtility::phonePattern().size(), 42);
    const struct {
        bool (*check)(const QString &);
        const char *text;
        bool expected;
    } cases[] = {
        {YKStringUtility::isMobileNum, "13812345678", true},
        {YKStringUtility::isMobileNum, "14712345678", true},
        {YKStringUtility::isMobileNum, "12812345678", false},
        {YKStringUtility::isMobileNum, "138123456789", false},
        {YKStringUtility::isMobileNum, "1381234567", false},
        {YKStringUtility::isEmail, "write to me at a.b@example.com please", true},
        {YKStringUtility::isEmail, "a@b", false},
        {YKStringUtility::isEmail, "plain text", false},
        {YKStringUtility::isPhoneNum, "010-12345678", true},
        {YKStringUtility::isPhoneNum, "1234567abc", true},
        {YKStringUtility::isPhoneNum, "123456", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.check(c.text), c.expected) << c.text;
}

TEST(Measurement, HeightOfWrappedText) {
    const QFont font = Fonts::named("Helvetica", 14);
    // Height is 0 for a zero width or a null font; seven words in 60 points wrap to more than
    // twice the height of one word in 200.
    EXPECT_EQ(YKStringUtility::getStringHight("text", &font, 0), 0);
    EXPECT_EQ(YKStringUtility::getStringHight("text", nullptr, 100), 0);
    const double one = getStringHightWithfont("word", &font, 200);
    const double many = getStringHightWithfont("word word word word word word word", &font, 60);
    EXPECT_GT(one, 0);
    EXPECT_GT(many, 2 * one);
}

TEST(Timestamp, FourteenDigits) {
    // The timestamp is exactly fourteen digits, nothing before or after.
    EXPECT_TRUE(QRegularExpression("^\\d{14}$").match(nowTimestamp()).hasMatch());
}

TEST(SystemVersion, ComparesAsNumbers) {
    DeviceInfo::current().systemVersion = "6.1.3";
    // Only major.minor is read, as a float: "6.1.3" gives 6.1, and the comparison is numeric.
    EXPECT_FLOAT_EQ(DeviceAndSystemManager::getDeviceSystemVersion(), 6.1f);
    DeviceInfo::current().systemVersion = "6.0";
    EXPECT_TRUE(DeviceAndSystemManager::checkDeviceSystemVersionIsEqualOrHigherWithTargetVersion(6.0f));
    EXPECT_FALSE(DeviceAndSystemManager::checkDeviceSystemVersionIsEqualOrHigherWithTargetVersion(7.0f));
}

TEST(Utf16, ChineseAndSurrogatePairsKeepTheirLengths) {
    // QString counts UTF-16 units, so four Chinese characters have size 4 and the surrogate pair
    // size 2. Trimming removes the U+3000 and the space around the pair, and the count splits at
    // the one space into 2. The 12 UTF-8 bytes encode to 16 Base64 characters with no padding, and
    // an MD5 is always 32 hex characters.
    const QString lipstick = QString::fromUtf8("兰琪口红");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x92\x84");  // one character, two units
    EXPECT_EQ(YKStringHelper::strOrEmpty(QJsonValue(lipstick)).size(), 4);
    EXPECT_EQ(emoji.size(), 2);
    EXPECT_EQ(stripWhiteSpace(QString::fromUtf8("\u3000") + emoji + " ").size(), 2);
    EXPECT_EQ(count(lipstick + " " + emoji), 2u);
    EXPECT_EQ(encodeBase64(lipstick), "5YWw55Cq5Y+j57qi");
    EXPECT_EQ(md5Hash(lipstick).size(), 32);
    EXPECT_TRUE(Additions::containString(lipstick + emoji, QJsonValue(emoji)));
}
