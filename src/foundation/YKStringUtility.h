#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "foundation/NSArrayAdditions.h"

class QFont;

// Stateless text helpers. "None" is QJsonValue::Undefined, the JSON null object is
// QJsonValue::Null; the helpers keep the two apart.
class YKStringUtility {
public:
    // Form-field helper: none becomes the empty text, everything else (JSON null included)
    // comes back unchanged.
    static QJsonValue strOrEmpty(const QJsonValue &value);

    static QString stripWhiteSpace(const QString &text);                     // blanks, tabs
    static QString stripWhiteSpaceAndNewLineCharacter(const QString &text);  // and line breaks

    // MD5 of the UTF-8 bytes (up to the first zero byte), 32 lower-case hex digits.
    static QString YKMD5(const QString &text);
    // Standard Base64 of the UTF-8 bytes, "=" padding, no line breaks.
    static QString encodeBase64(const QString &text);

    // The patterns are searched anywhere in the text, not matched against all of it.
    static bool isEmail(const QString &text);
    static bool isMobileNum(const QString &text);
    static bool isPhoneNum(const QString &text);

    // Height of text wrapped at word boundaries within width; 0 without text, font or width.
    static double getStringHight(const QString &text, const QFont *font, double width);

    static const QString &emailPattern();
    static const QString &mobilePattern();
    static const QString &phonePattern();
};

// Same as YKStringUtility::strOrEmpty.
QJsonValue stringOrEmpty(const QJsonValue &value);
// Removes blanks and tabs at both ends.
QString trimWhitespace(const QString &text);

namespace YK_NSStringAdditions {

// Yes for none and for the JSON null object.
bool isNilOrNSNull(const QJsonValue &value);
bool isNilOrNSNull(const QVariant &value);
inline bool isNilOrNSNull(const QString &) { return false; }
// Yes for none, JSON null, anything that is not a text, the empty text and a text of only
// blanks and tabs (line breaks count as content).
bool isEmptyOrWhitespace(const QJsonValue &value);
bool isEmptyOrWhitespace(const QVariant &value);
bool isEmptyOrWhitespace(const QString &text);
bool isEmptyOrWhitespace(const char *text);
// The common emptiness test before a value is shown or sent.
bool isNilOrNSNullOrEmptyOrWhitespace(const QJsonValue &value);
bool isNilOrNSNullOrEmptyOrWhitespace(const QVariant &value);
bool isNilOrNSNullOrEmptyOrWhitespace(const QString &text);
bool isNilOrNSNullOrEmptyOrWhitespace(const char *text);

QString stripWhiteSpace(const QString &text);
QString stripWhiteSpaceAndNewLine(const QString &text);
// Pieces of text split at every blank, tab and line break (empty pieces count; "" gives 1).
uint count(const QString &text);

QString md5Hash(const QString &text);   // 32 lower-case hex digits
QString sha1Hash(const QString &text);  // 40 lower-case hex digits
QString encodeBase64(const QString &text);
// Local time now as "yyyyMMddHHmmss".
QString nowTimestamp();
double getStringHightWithfont(const QString &text, const QFont *font, double width);

// The platform's whitespace set (blanks, tabs and other space separators) and its
// line-break set.
bool isWhitespace(QChar c);
bool isWhitespaceOrNewline(QChar c);

}  // namespace YK_NSStringAdditions

namespace Additions {

// Case-insensitive search of the trimmed argument in receiver; no for an empty receiver,
// none, JSON null, a non-text or an argument that trims to nothing.
bool containString(const QString &receiver, const QJsonValue &text);
bool checkStringInStrArray(const QString &receiver, const QStringList &array);
// Yes when text is a text equal to receiver.
bool isEqualToStr(const QString &receiver, const QJsonValue &text);
// The value of the query parameter named by marker ("code=", "tk=" ...) in a URL or query
// text, percent escapes decoded as UTF-8; none when the parameter is absent. The marker must
// start a parameter, so "code=" does not match inside "zipcode=".
std::optional<QString> getValueStringFromUrlParamString(const QString &receiver,
                                                        const QString &marker);

}  // namespace Additions

class DeviceAndSystemManager {
public:
    // The system version read as a number: "6.1.3" gives 6.1.
    static float getDeviceSystemVersion();
    // Yes when target is at most the device's version.
    static bool checkDeviceSystemVersionIsEqualOrHigherWithTargetVersion(float target);
};
