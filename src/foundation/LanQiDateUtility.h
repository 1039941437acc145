#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Seconds since 1970 written in the device's calendar and time zone.
class LanQiDateUtility {
public:
    static QString timeInterval2Date(double seconds);             // "%d年%d月%d日"
    static QString timeInterval2DateTime(double seconds);         // "%d-%02d-%02d %02d:%02d:%02d"
    static QString timeInterval2StadardDateTime(double seconds);  // "%d年%02d月%02d日 %02d:%02d:%02d"
};

// Parts of a date; unset parts stay empty.
struct DateComponents {
    std::optional<qint64> year, month, day, hour, minute, second, weekday;
    bool operator==(const DateComponents &) const = default;
};

class YK_DateUtility {
public:
    // The server clock's reading, and the local moment it was handed over.
    static void setSysTime(const QDateTime &serverTime);
    // Moves the server clock on by the local time since the last call, at most one second per
    // call, and answers it; none before the first setSysTime.
    static std::optional<QDateTime> sysTime();

    static bool isOverDue(const QString &text, const QString &format);
    static bool isNotBegin(const QString &text, const QString &format);
    static std::optional<QDateTime> NSStringDateToNSDate(const QString &text, const QString &format);
    static std::optional<QDateTime> NSStringDateToNSDateTrimWhiteSpace(const QString &text,
                                                                      const QString &format);
    static QString NSDateToNSString(const QDateTime &date, const QString &format);
    // Weekday 1 is Sunday, as in the Gregorian calendar of the phone.
    static DateComponents NSDateToNSDateComponents(const QDateTime &date);
    // Precision 0: days, hours, minutes, seconds; 1: hours...; 2: minutes...; else seconds.
    static DateComponents DateTransformation(qint64 seconds, int precision);
    static double systemUptime();
};
