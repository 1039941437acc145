#pragma once

#include <QJsonValue>
#include <QString>

#include "foundation/YKStringUtility.h"

// The model getters' helper: inherits every text helper and answers a text for anything.
class YKStringHelper : public YKStringUtility {
public:
    // None and JSON null give ""; a text itself; a number its description (12.5 -> "12.5",
    // 3 -> "3", true -> "1").
    static QString strOrEmpty(const QJsonValue &value);
};
