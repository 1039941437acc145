/*
 * Builds and encodes an ordered list of form fields. Construction from pairs stops at the first
 * none value, while set() skips only that one; duplicate names are kept in order. encoded() walks
 * the entries, expands maps and lists recursively into bracketed names, and writes each leaf as
 * percent-escaped name=value, turning values into text with describe(). Escaping takes a direct
 * path for ASCII text and falls back to UTF-8 bytes otherwise.
 */
#include "api/LQFormFields.h"

#include <QJsonArray>
#include <QJsonObject>

#include "platform/TextNumbers.h"

LQFormFields::LQFormFields(std::initializer_list<Entry> pairs) {
    for (const Entry &entry : pairs) {
        // Break, not continue: {a:1, b:invalid, c:3} keeps only a.
        if (isNone(entry.second)) break;
        m_entries.append(entry);
    }
}

LQFormFields LQFormFields::fromPairs(const QList<Entry> &pairs) {
    LQFormFields fields;
    for (const Entry &entry : pairs) {
        if (isNone(entry.second)) break;
        fields.m_entries.append(entry);
    }
    return fields;
}

LQFormFields &LQFormFields::set(const QString &name, const QVariant &value) {
    // Appends even when the name is already present; value() then returns the earlier entry.
    if (!isNone(value)) m_entries.append({name, value});
    return *this;
}

bool LQFormFields::isNone(const QVariant &value) {
    if (!value.isValid()) return true;
    if (value.metaType() == QMetaType::fromType<QJsonValue>())
        return value.value<QJsonValue>().isUndefined();
    return false;
}

QVariant LQFormFields::value(const QString &name) const {
    for (const Entry &entry : m_entries)
        if (entry.first == name) return entry.second;
    return {};
}

bool LQFormFields::contains(const QString &name) const {
    for (const Entry &entry : m_entries)
        if (entry.first == name) return true;
    return false;
}

namespace {

bool isPlainByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '*' || c == '\'' || c == ',' || c == '[' || c == ']';
}

void appendEscapedBytes(QByteArray &out, QByteArrayView utf8) {
    static const char hex[] = "0123456789ABCDEF";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (isPlainByte(c)) {
            out.append(char(c));
        } else {
            // Example: a blank 0x20 gives "%20", and "é" as UTF-8 C3 A9 gives "%C3%A9".
            const char escaped[3] = {'%', hex[c >> 4], hex[c & 0xF]};
            out.append(escaped, 3);
        }
    }
}

// Appends the escape of text; ASCII text (nearly all) goes without a UTF-8 copy.
void appendEscaped(QByteArray &out, QStringView text) {
    static const char hex[] = "0123456789ABCDEF";
    for (const QChar ch : text) {
        // The scan has appended nothing yet, so escaping the whole text from its UTF-8 bytes
        // starts cleanly.
        if (ch.unicode() >= 0x80) {
            appendEscapedBytes(out, text.toUtf8());
            return;
        }
    }
    for (const QChar ch : text) {
        // Every unit here is below 0x80, so it equals its UTF-8 byte.
        const auto c = static_cast<unsigned char>(ch.unicode());
        if (isPlainByte(c)) {
            out.append(char(c));
        } else {
            const char escaped[3] = {'%', hex[c >> 4], hex[c & 0xF]};
            out.append(escaped, 3);
        }
    }
}

}  // namespace

QByteArray LQFormFields::percentEscape(const QString &text) {
    QByteArray out;
    // Three bytes per character is the worst case for ASCII; non-ASCII text may grow past it.
    out.reserve(text.size() * 3);
    appendEscaped(out, text);
    return out;
}

QString LQFormFields::describe(const QVariant &value) {
    if (value.metaType() == QMetaType::fromType<QJsonValue>()) {
        const QJsonValue json = value.value<QJsonValue>();
        if (json.isNull()) return QStringLiteral("<null>");
        if (json.isString()) return json.toString();
        if (json.isBool()) return json.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        if (json.isDouble()) return TextNumbers::describe(json.toDouble());
        // Objects and arrays end here as variant text; appendField expands them before describe is
        // reached.
        return json.toVariant().toString();
    }
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return TextNumbers::describe(value);
    default:
        return value.toString();
    }
}

namespace {

// Writes name=value (a map or list as one entry per member) to body, "&" between entries.
void appendField(QByteArray &body, const QString &name, const QVariant &value) {
    QVariant plain = value;
    if (value.metaType() == QMetaType::fromType<QJsonValue>()) {
        const QJsonValue json = value.value<QJsonValue>();
        // JSON objects and arrays become variant maps and lists so they expand like native ones.
        if (json.isObject() || json.isArray()) plain = json.toVariant();
    }
    if (plain.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap map = plain.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            appendField(body, QStringLiteral("%1[%2]").arg(name, it.key()), it.value());
        return;
    }
    if (plain.metaType().id() == QMetaType::QVariantList ||
        plain.metaType().id() == QMetaType::QStringList) {
        for (const QVariant &element : plain.toList())
            appendField(body, name + QStringLiteral("[]"), element);
        return;
    }
    // The separator depends on the body, not on the entry's position, so an earlier entry that
    // wrote nothing leaves no stray "&".
    if (!body.isEmpty()) body.append('&');
    appendEscaped(body, name);
    body.append('=');
    // A QString value is escaped in place, without the copy describe would make.
    if (value.metaType().id() == QMetaType::QString)
        appendEscaped(body, *static_cast<const QString *>(value.constData()));
    else
        appendEscaped(body, LQFormFields::describe(value));
}

}  // namespace

QByteArray LQFormFields::encoded() const {
    QByteArray body;
    // A guess of 64 bytes per entry; the array grows past it when needed.
    body.reserve(64 * m_entries.size());
    for (const Entry &entry : m_entries) appendField(body, entry.first, entry.second);
    return body;
}
