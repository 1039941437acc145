#include "models/LQ_ReportDataRating.h"

#include "platform/TextNumbers.h"

QString LQ_ReportDataRating::rating_all() const {
    // 32-bit sum as the server's counts are; wraps instead of overflowing.
    quint32 sum = 0;
    for (const QString &count : {rating_five_cnt(), rating_four_cnt(), rating_three_cnt(),
                                 rating_two_cnt(), rating_one_cnt()})
        sum += quint32(TextNumbers::intValue(count));
    return QString::number(qint32(sum));
}
