/*
 * Free text helpers for the partners' web requests, working on UTF-8 bytes or on UTF-16 characters
 * as each needs. None keeps state between calls.
 */
#include "share/NSStringUtils.h"

#include <QCoreApplication>
#include <algorithm>

namespace NSStringUtils {

// Each UTF-8 byte is tested on its own. "a b" gives "a%20b", and "é" (bytes C3 A9) gives "%C3%A9";
// "." and "~" are also escaped.
QString encodeAsURIComponent(const QString &text) {
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_') {
            out += QChar(byte);
        } else {
            out += QChar('%');
            // The high nibble comes first: byte 0x2F gives '2' then 'F'.
            out += QChar(hex[byte >> 4]);
            out += QChar(hex[byte & 0xF]);
        }
    }
    return out;
}

QString base64encode(const QString &text) {
    // Empty input gives a null text, not an encoded empty string.
    if (text.isEmpty()) return QString();
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString escapeHTML(const QString &text) {
    QString out;
    // The input size is only a lower bound; escapes grow the output past it.
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

QString unescapeHTML(const QString &text) {
    static const struct {
        const char *entity;
        QChar character;
    } entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // Plain text up to the next "&" is copied whole, and each "&" is then tried against the
        // four entities.
        const qsizetype amp = text.indexOf('&', i);
        if (amp < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, amp - i);
        bool matched = false;
        for (const auto &e : entities) {
            const QLatin1String entity(e.entity);
            if (QStringView(text).mid(amp).startsWith(entity)) {
                out += e.character;
                // Scanning resumes after the entity, so its output is never rescanned: "&amp;lt;"
                // gives "&lt;".
                i = amp + entity.size();
                matched = true;
                break;
            }
        }
        // An unknown entity such as "&nbsp;" keeps its "&", and the scan moves on one character.
        if (!matched) {
            out += QChar('&');
            i = amp + 1;
        }
    }
    return out;
}

std::optional<QString> localizedString(const QString &key) {
    QString value;
    if (key == QLatin1String("CFBundleName"))
        value = QCoreApplication::applicationName();
    else if (key == QLatin1String("CFBundleDisplayName"))
        value = qApp ? QCoreApplication::applicationName() : QString();
    else if (key == QLatin1String("CFBundleShortVersionString"))
        value = QCoreApplication::applicationVersion();
    else if (key == QLatin1String("CFBundleIdentifier"))
        value = QCoreApplication::organizationDomain();
    // An unknown key, or a known one whose value is empty, gives nothing.
    if (value.isEmpty()) return std::nullopt;
    return value;
}

bool oauth_isNumeric(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    // std::all_of is true on an empty range, so empty text counts as numeric.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace NSStringUtils
