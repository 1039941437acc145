#pragma once

#include <QString>

// The distribution channel ids kept in the user defaults "sourceid" and "subsourceid"; every
// request carries the first one.
class YKSourceLogic {
public:
    static QString getSourceId();
    static QString getSubSourceId();
    static bool isTestSourceId();
    static void reSetSourceId();
    // Fills in whichever of the two ids is missing or empty; a stored id is never overwritten.
    static void setSourceId(const QString &sourceId, const QString &subSourceId);

    static constexpr const char *DefaultSourceId = "AppstoreI1";
};
