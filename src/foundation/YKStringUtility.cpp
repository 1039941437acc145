/*
 * Text helpers over Qt strings: trimming by the platform's whitespace and line-break sets, MD5,
 * SHA-1 and Base64 of UTF-8 bytes, ICU regular-expression searches for e-mail, mobile and phone
 * texts, wrapped text height, and URL query-parameter lookup. Each pattern is compiled once into a
 * function-local static and searched through a fresh matcher per call. The YK_NSStringAdditions
 * and global functions mostly forward to YKStringUtility's static methods, so both paths give the
 * same answers. DeviceAndSystemManager reads the device's system version text as a number.
 */
#include "foundation/YKStringUtility.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QUrl>
#include <memory>

#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/TextNumbers.h"

namespace {

// The UTF-8 bytes up to the first zero byte, as the C-string digests see them.
QByteArray digestBytes(const QString &text) {
    // A QString may hold U+0000, which UTF-8 writes as a single zero byte. Hashing stops there, so
    // "ab\0cd" digests as "ab".
    QByteArray bytes = text.toUtf8();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

// Walks inward from both ends with the given predicate and copies the middle once. A text made
// only of stripped characters leaves begin equal to end and gives the empty text. The second loop
// stops at begin, so the two ends never cross.
QString trimmed(const QString &text, bool (*strip)(QChar)) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && strip(text.at(begin)))
        ++begin;
    while (end > begin && strip(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// A compiled pattern; RegexPattern is safe to share between threads for making matchers.
class Pattern {
public:
    // A pattern that fails to compile leaves m_pattern empty, and every search then answers false
    // instead of failing. Flags 0 means a case-sensitive search.
    explicit Pattern(const QString &source) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString text(reinterpret_cast<const char16_t *>(source.utf16()),
                                      int32_t(source.size()));
        m_pattern.reset(icu::RegexPattern::compile(text, 0, status));
        if (U_FAILURE(status))
            m_pattern.reset();
    }
    // find() looks for a match anywhere in the input. Only ^ and $ inside the pattern anchor it.
    // Each call builds its own matcher, so concurrent callers share only the compiled pattern.
    bool foundIn(const QString &input) const {
        if (!m_pattern)
            return false;
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString text(reinterpret_cast<const char16_t *>(input.utf16()),
                                      int32_t(input.size()));
        std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(text, status));
        if (U_FAILURE(status) || !matcher)
            return false;
        const bool found = matcher->find(status);
        return U_SUCCESS(status) && found;
    }

private:
    std::unique_ptr<icu::RegexPattern> m_pattern;
};

}  // namespace

// Only Undefined is replaced. JSON null passes through, so callers can still tell the two apart.
QJsonValue YKStringUtility::strOrEmpty(const QJsonValue &value) {
    if (value.isUndefined())
        return QJsonValue(QString(""));
    return value;
}

QString YKStringUtility::stripWhiteSpace(const QString &text) {
    return trimmed(text, YK_NSStringAdditions::isWhitespace);
}

QString YKStringUtility::stripWhiteSpaceAndNewLineCharacter(const QString &text) {
    return trimmed(text, YK_NSStringAdditions::isWhitespaceOrNewline);
}

// Each digest byte is printed as two upper-case hex digits and the whole is then lower-cased. The
// result matches md5Hash.
QString YKStringUtility::YKMD5(const QString &text) {
    const QByteArray digest = QCryptographicHash::hash(digestBytes(text), QCryptographicHash::Md5);
    QString out;
    for (const char byte : digest)
        out += QString::asprintf("%02X", unsigned(quint8(byte)));
    return out.toLower();
}

QString YKStringUtility::encodeBase64(const QString &text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

const QString &YKStringUtility::emailPattern() {
    static const QString pattern = QStringLiteral("\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*");
    return pattern;
}

const QString &YKStringUtility::mobilePattern() {
    // Anchored at both ends: a two-digit prefix from 13, 14, 15 or 18, then 8 digits, 11 in all,
    // as in "13812345678".
    static const QString pattern = QStringLiteral("^(13[0-9]|15[0-9]|18[0-9]|14[0-9])\\d{8}$");
    return pattern;
}

const QString &YKStringUtility::phonePattern() {
    // Anchored only at the start, so text after the 7 or 8 digits is accepted. "010-12345678"
    // matches as area code "010", a dash and 8 digits.
    static const QString pattern = QStringLiteral("^(([0\\+]\\d{2,3}-?)?(0\\d{2,3})-?)?(\\d{7,8})");
    return pattern;
}

bool YKStringUtility::isEmail(const QString &text) {
    // The static is built once, on first use, and the language makes that first construction
    // thread-safe.
    static const Pattern pattern(emailPattern());
    return pattern.foundIn(text);
}

bool YKStringUtility::isMobileNum(const QString &text) {
    static const Pattern pattern(mobilePattern());
    return pattern.foundIn(text);
}

bool YKStringUtility::isPhoneNum(const QString &text) {
    static const Pattern pattern(phonePattern());
    return pattern.foundIn(text);
}

double YKStringUtility::getStringHight(const QString &text, const QFont *font, double width) {
    // Only a null text is turned away. An empty but non-null text is measured.
    if (width <= 0 || text.isNull() || !font)
        return 0;
    const QFontMetricsF metrics(*font);
    // A 99999-high box leaves the height free to grow with the wrapped lines, and width alone
    // decides the wrapping.
    return metrics.boundingRect(QRectF(0, 0, width, 99999), Qt::TextWordWrap, text).height();
}

QJsonValue stringOrEmpty(const QJsonValue &value) {
    return YKStringUtility::strOrEmpty(value);
}

QString trimWhitespace(const QString &text) {
    return YKStringUtility::stripWhiteSpace(text);
}

namespace YK_NSStringAdditions {

bool isWhitespace(QChar c) {
    // Separator_Space covers the ordinary blank, the no-break space and the ideographic space. Tab
    // is a control character, so it is tested by itself.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isWhitespaceOrNewline(QChar c) {
    const char16_t u = c.unicode();
    // LF, VT, FF and CR (0x0A–0x0D), NEL (0x85) and the Unicode line and paragraph separators join
    // the whitespace set.
    return isWhitespace(c) || (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 ||
           u == 0x2029;
}

bool isNilOrNSNull(const QJsonValue &value) {
    return value.isUndefined() || value.isNull();
}

bool isNilOrNSNull(const QVariant &value) {
    // A QVariant holding nullptr counts as null, the same as an invalid one.
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

bool isEmptyOrWhitespace(const QString &text) {
    // The empty text passes the loop and answers true. A line break is not whitespace here, so
    // "\n" answers false.
    for (const QChar c : text) {
        if (!isWhitespace(c))
            return false;
    }
    return true;
}

bool isEmptyOrWhitespace(const char *text) {
    return isEmptyOrWhitespace(QString::fromUtf8(text));
}

bool isEmptyOrWhitespace(const QJsonValue &value) {
    return !value.isString() || isEmptyOrWhitespace(value.toString());
}

bool isEmptyOrWhitespace(const QVariant &value) {
    return value.typeId() != QMetaType::QString || isEmptyOrWhitespace(value.toString());
}

bool isNilOrNSNullOrEmptyOrWhitespace(const QJsonValue &value) {
    return isNilOrNSNull(value) || isEmptyOrWhitespace(value);
}

bool isNilOrNSNullOrEmptyOrWhitespace(const QVariant &value) {
    return isNilOrNSNull(value) || isEmptyOrWhitespace(value);
}

// A QString is never nil, so only emptiness is tested.
bool isNilOrNSNullOrEmptyOrWhitespace(const QString &text) {
    return isEmptyOrWhitespace(text);
}

bool isNilOrNSNullOrEmptyOrWhitespace(const char *text) {
    return isEmptyOrWhitespace(text);
}

QString stripWhiteSpace(const QString &text) {
    return YKStringUtility::stripWhiteSpace(text);
}

QString stripWhiteSpaceAndNewLine(const QString &text) {
    return YKStringUtility::stripWhiteSpaceAndNewLineCharacter(text);
}

uint count(const QString &text) {
    // One piece plus one per separator, so "a  b" with two blanks gives 3.
    uint pieces = 1;
    for (const QChar c : text) {
        if (isWhitespaceOrNewline(c))
            ++pieces;
    }
    return pieces;
}

QString md5Hash(const QString &text) {
    // toHex writes lower-case digits: 32 for MD5 and 40 for SHA-1.
    return QString::fromLatin1(
        QCryptographicHash::hash(digestBytes(text), QCryptographicHash::Md5).toHex());
}

QString sha1Hash(const QString &text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(digestBytes(text), QCryptographicHash::Sha1).toHex());
}

QString encodeBase64(const QString &text) {
    return YKStringUtility::encodeBase64(text);
}

QString nowTimestamp() {
    // Clock gives seconds as a double. They are scaled to milliseconds, so 1.5 becomes 1500, then
    // shown in local time.
    const auto when = QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000));
    return when.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

double getStringHightWithfont(const QString &text, const QFont *font, double width) {
    return YKStringUtility::getStringHight(text, font, width);
}

}  // namespace YK_NSStringAdditions

namespace Additions {

bool containString(const QString &receiver, const QJsonValue &text) {
    // The receiver is tested only for blanks and tabs. The needle also loses line breaks, so "
    // world\n" finds "World" in "Hello World".
    if (YK_NSStringAdditions::isNilOrNSNullOrEmptyOrWhitespace(receiver) || !text.isString())
        return false;
    const QString needle = YKStringUtility::stripWhiteSpaceAndNewLineCharacter(text.toString());
    return !needle.isEmpty() && receiver.contains(needle, Qt::CaseInsensitive);
}

bool checkStringInStrArray(const QString &receiver, const QStringList &array) {
    // An exact, case-sensitive comparison against each element.
    return array.contains(receiver);
}

bool isEqualToStr(const QString &receiver, const QJsonValue &text) {
    return text.isString() && text.toString() == receiver;
}

std::optional<QString> getValueStringFromUrlParamString(const QString &receiver,
                                                        const QString &marker) {
    // An empty marker would be found at every position, so it answers none at once.
    if (marker.isEmpty())
        return std::nullopt;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = receiver.indexOf(marker, from);
        if (at < 0)
            return std::nullopt;
        // A marker at the very start counts as preceded by '&'. '#' also starts a parameter, so
        // fragment parameters are found.
        const QChar before = at > 0 ? receiver.at(at - 1) : QChar(u'&');
        if (before == u'&' || before == u'?' || before == u'#') {
            const qsizetype start = at + marker.size();
            qsizetype end = receiver.indexOf(u'&', start);
            if (end < 0)
                end = receiver.size();
            return QUrl::fromPercentEncoding(receiver.mid(start, end - start).toUtf8());
        }
        // Each occurrence is tried in turn. In "zipcode=1&code=2" the hit at 3 follows 'p' and is
        // skipped, and the hit at 10 follows '&' and gives "2".
        from = at + 1;
    }
}

}  // namespace Additions

float DeviceAndSystemManager::getDeviceSystemVersion() {
    return TextNumbers::floatValue(DeviceInfo::current().systemVersion);
}

bool DeviceAndSystemManager::checkDeviceSystemVersionIsEqualOrHigherWithTargetVersion(float target) {
    return target <= getDeviceSystemVersion();
}
