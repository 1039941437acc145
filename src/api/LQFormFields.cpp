#include "api/LQFormFields.h"

#include <QJsonArray>
#include <QJsonObject>

#include "platform/TextNumbers.h"

LQFormFields::LQFormFields(std::initializer_list<Entry> pairs) {
    for (const Entry &entry : pairs) {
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

QByteArray LQFormFields::percentEscape(const QString &text) {
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '*' ||
                           c == '\'' || c == ',' || c == '[' || c == ']';
        if (plain) {
            out.append(char(c));
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 0xF]);
        }
    }
    return out;
}

QString LQFormFields::describe(const QVariant &value) {
    if (value.metaType() == QMetaType::fromType<QJsonValue>()) {
        const QJsonValue json = value.value<QJsonValue>();
        if (json.isNull()) return QStringLiteral("<null>");
        if (json.isString()) return json.toString();
        if (json.isBool()) return json.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        if (json.isDouble()) return TextNumbers::describe(json.toDouble());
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

void appendPairs(QList<std::pair<QString, QString>> &out, const QString &name,
                 const QVariant &value) {
    QVariant plain = value;
    if (value.metaType() == QMetaType::fromType<QJsonValue>()) {
        const QJsonValue json = value.value<QJsonValue>();
        if (json.isObject() || json.isArray()) plain = json.toVariant();
    }
    if (plain.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap map = plain.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            appendPairs(out, QStringLiteral("%1[%2]").arg(name, it.key()), it.value());
        return;
    }
    if (plain.metaType().id() == QMetaType::QVariantList ||
        plain.metaType().id() == QMetaType::QStringList) {
        for (const QVariant &element : plain.toList())
            appendPairs(out, name + QStringLiteral("[]"), element);
        return;
    }
    out.append({name, LQFormFields::describe(value)});
}

}  // namespace

QByteArray LQFormFields::encoded() const {
    QList<std::pair<QString, QString>> pairs;
    for (const Entry &entry : m_entries) appendPairs(pairs, entry.first, entry.second);
    QByteArray body;
    for (const auto &[name, text] : pairs) {
        if (!body.isEmpty()) body.append('&');
        body.append(percentEscape(name));
        body.append('=');
        body.append(percentEscape(text));
    }
    return body;
}
