/*
 * Formats seconds since 1970 as local date text. A server clock is kept as two process values: a
 * server reading and the local moment it was taken. setSysTime writes both, and sysTime advances
 * them. The remaining YK_DateUtility methods pass dates and patterns through DateFormat, so they
 * read and write in local time.
 */
#include "foundation/LanQiDateUtility.h"

#include "platform/Environment.h"

#include <QMutex>
#include <cmath>

#include "foundation/DateFormat.h"
#include "platform/Clock.h"

namespace {

QDateTime localDate(double seconds) {
    // Milliseconds are floored, not truncated, so -0.0005 s lands on -1 ms and stays in the
    // earlier second.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(seconds * 1000.0))).toLocalTime();
}

// The server clock lives in the environment's process values; the lock keeps a read-and-move
// whole.
QMutex sysTimeMutex;
const QString kServerReading = QStringLiteral("YK_DateUtility.serverReading");
const QString kLocalMoment = QStringLiteral("YK_DateUtility.localMoment");

}  // namespace

QString LanQiDateUtility::timeInterval2Date(double seconds) {
    const QDate d = localDate(seconds).date();
    // Month and day are unpadded here, while the two formats below pad them to two digits.
    return QString::asprintf("%d年%d月%d日", d.year(), d.month(), d.day());
}

QString LanQiDateUtility::timeInterval2DateTime(double seconds) {
    const QDateTime dt = localDate(seconds);
    return QString::asprintf("%d-%02d-%02d %02d:%02d:%02d", dt.date().year(), dt.date().month(),
                             dt.date().day(), dt.time().hour(), dt.time().minute(),
                             dt.time().second());
}

QString LanQiDateUtility::timeInterval2StadardDateTime(double seconds) {
    const QDateTime dt = localDate(seconds);
    return QString::asprintf("%d年%02d月%02d日 %02d:%02d:%02d", dt.date().year(),
                             dt.date().month(), dt.date().day(), dt.time().hour(),
                             dt.time().minute(), dt.time().second());
}

void YK_DateUtility::setSysTime(const QDateTime &serverTime) {
    QMutexLocker locker(&sysTimeMutex);
    ProcessValues::current().setValue(kServerReading, serverTime);
    ProcessValues::current().setValue(kLocalMoment, DateFormat::now());
}

std::optional<QDateTime> YK_DateUtility::sysTime() {
    QMutexLocker locker(&sysTimeMutex);
    ProcessValues &values = ProcessValues::current();
    const QVariant reading = values.value(kServerReading);
    const QVariant moment = values.value(kLocalMoment);
    if (!reading.isValid() || !moment.isValid())
        return std::nullopt;
    const QDateTime now = DateFormat::now();
    // The step is the absolute local time since the last read or set, capped at one second. A read
    // five seconds after a set moves the server time by only 1 s, and a local clock set back still
    // moves it forward.
    const double elapsed = std::min(1.0, std::fabs(double(moment.toDateTime().msecsTo(now)) / 1000.0));
    const QDateTime moved = reading.toDateTime().addMSecs(qint64(elapsed * 1000.0));
    // Both values are written back under the lock, so each call restarts the interval from now.
    values.setValue(kServerReading, moved);
    values.setValue(kLocalMoment, now);
    return moved;
}

std::optional<QDateTime> YK_DateUtility::NSStringDateToNSDate(const QString &text,
                                                              const QString &format) {
    return DateFormat::parse(text, format);
}

std::optional<QDateTime> YK_DateUtility::NSStringDateToNSDateTrimWhiteSpace(const QString &text,
                                                                            const QString &format) {
    QString compact = text;
    // Every space is removed, inside the text too, so the pattern must have none: "10 : 30" is
    // read with "HH:mm". Tabs are kept.
    compact.remove(u' ');
    return DateFormat::parse(compact, format);
}

bool YK_DateUtility::isOverDue(const QString &text, const QString &format) {
    const auto date = NSStringDateToNSDate(text, format);
    // Unparsable text counts as not overdue, which makes isNotBegin true for it.
    if (!date)
        return false;
    // Whole seconds from now to the date, truncated toward zero.
    const qint64 interval = qint64(double(DateFormat::now().msecsTo(*date)) / 1000.0);
    // A date 0.5 s past gives 0 and is not yet overdue; a date 1.2 s past gives -1 and is.
    return interval <= -1;
}

bool YK_DateUtility::isNotBegin(const QString &text, const QString &format) {
    return !isOverDue(text, format);
}

QString YK_DateUtility::NSDateToNSString(const QDateTime &date, const QString &format) {
    return DateFormat::format(date, format);
}

DateComponents YK_DateUtility::NSDateToNSDateComponents(const QDateTime &date) {
    const QDateTime local = date.toLocalTime();
    DateComponents parts;
    parts.year = local.date().year();
    parts.month = local.date().month();
    parts.day = local.date().day();
    parts.hour = local.time().hour();
    parts.minute = local.time().minute();
    parts.second = local.time().second();
    // Qt numbers Monday 1 to Sunday 7. The modulo moves Sunday to 1 and Monday to 2, up to
    // Saturday 7.
    parts.weekday = local.date().dayOfWeek() % 7 + 1;
    return parts;
}

DateComponents YK_DateUtility::DateTransformation(qint64 seconds, int precision) {
    DateComponents parts;
    switch (precision) {
    case 0:
        // 93784 s gives 1 day, 2 h, 3 min and 4 s here. Precision 1 keeps the 26 hours whole, and
        // parts above the chosen precision stay unset.
        parts.day = seconds / 86400;
        parts.hour = (seconds / 3600) % 24;
        parts.minute = (seconds / 60) % 60;
        parts.second = seconds % 60;
        break;
    case 1:
        parts.hour = seconds / 3600;
        parts.minute = (seconds / 60) % 60;
        parts.second = seconds % 60;
        break;
    case 2:
        parts.minute = seconds / 60;
        parts.second = seconds % 60;
        break;
    default:
        parts.second = seconds;
        break;
    }
    return parts;
}

double YK_DateUtility::systemUptime() {
    return Clock::current().uptime();
}
