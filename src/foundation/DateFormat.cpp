/*
 * Translates Unicode date patterns into Qt's format language and uses them to parse and print
 * local dates; now reads the injectable Clock rather than the system time.
 */
#include "foundation/DateFormat.h"

#include "platform/Clock.h"

namespace DateFormat {

QString toQtFormat(const QString &pattern) {
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {  // quoted literal text is the same in both
            // An unclosed quote copies the rest of the pattern as literal text.
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            out += pattern.mid(i, stop - i);
            i = stop;
            continue;
        }
        // Letters are handled as runs of one character, so "yyyy-MM-dd HH:mm:ss.SSS a" becomes
        // "yyyy-MM-dd HH:mm:ss.zzz AP". Letters with no rule here are copied unchanged.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        if (c == u'S')
            out += QString(qMin<qsizetype>(run, 3), u'z');
        else if (c == u'a')
            out += QStringLiteral("AP");
        else if (c == u'E')
            out += run >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
        else
            out += QString(run, c);
        i += run;
    }
    return out;
}

std::optional<QDateTime> parse(const QString &text, const QString &pattern) {
    const QDateTime date = QDateTime::fromString(text, toQtFormat(pattern));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString format(const QDateTime &date, const QString &pattern) {
    return date.toLocalTime().toString(toQtFormat(pattern));
}

QDateTime now() {
    return QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000.0)).toLocalTime();
}

}  // namespace DateFormat
