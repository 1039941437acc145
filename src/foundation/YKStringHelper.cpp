#include "foundation/YKStringHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/TextNumbers.h"

QString YKStringHelper::strOrEmpty(const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return QString("");
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
    case QJsonValue::Double:
        return TextNumbers::describe(value.toVariant());
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return QString("");
}
