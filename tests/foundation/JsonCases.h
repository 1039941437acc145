#pragma once

#include <QJsonValue>

// The two empties an answer's field can be: missing, and JSON null.
inline QJsonValue none() { return QJsonValue(QJsonValue::Undefined); }
inline QJsonValue jsonNull() { return QJsonValue(QJsonValue::Null); }
