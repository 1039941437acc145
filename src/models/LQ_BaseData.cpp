#include "models/LQ_BaseData.h"

#include <algorithm>

#include "foundation/YKStringHelper.h"

LQ_BaseData::LQ_BaseData(const QJsonValue &json) {
    if (json.isObject()) m_dictionary = json.toObject();
}

QString LQ_BaseData::textOf(const QJsonValue &value) { return YKStringHelper::strOrEmpty(value); }

QString LQ_BaseData::readText(const char *key) const {
    // A text is read in place: going through a QJsonValue costs a reference to the whole
    // object, which made reading a big answer's rows cost a third of parsing it.
    const auto found = m_dictionary.constFind(QLatin1StringView(key));
    if (found == m_dictionary.constEnd()) return textOf(QJsonValue(QJsonValue::Undefined));
    if (found->isString()) return found->toString();
    return textOf(*found);
}

namespace {

bool isNumericKey(const QString &key) {
    if (key.isEmpty()) return false;
    return std::all_of(key.begin(), key.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// Numeric order without overflow: fewer significant digits first, then digit by digit.
bool numericLess(const QString &a, const QString &b) {
    const auto significant = [](const QString &s) {
        qsizetype i = 0;
        while (i + 1 < s.size() && s[i] == '0') ++i;
        return QStringView(s).mid(i);
    };
    const QStringView sa = significant(a), sb = significant(b);
    if (sa.size() != sb.size()) return sa.size() < sb.size();
    if (sa != sb) return sa < sb;
    return a < b;
}

}  // namespace

QStringList LQ_BaseData::orderedKeys(const QJsonObject &object) {
    QStringList numeric, others;
    for (auto it = object.begin(); it != object.end(); ++it)
        (isNumericKey(it.key()) ? numeric : others).append(it.key());
    std::sort(numeric.begin(), numeric.end(), numericLess);
    return numeric + others;
}

QJsonValue LQ_ResBaseData::data() const {
    const QJsonValue value = readRaw("data");
    return value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
}

QString LQ_ResBaseData::readDataText(const char *key) const {
    const QJsonValue payload = readRaw("data");
    if (!payload.isObject()) return QString("");
    return textOf(payload.toObject().value(QLatin1StringView(key)));
}
