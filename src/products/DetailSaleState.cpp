#include "products/DetailSaleState.h"

#include <cmath>

#include "foundation/LanQiDateUtility.h"
#include "platform/TextNumbers.h"

namespace DetailSaleState {

namespace {

int g_tenths = 0;

double seconds(const QString &text) { return TextNumbers::doubleValue(text); }

bool soldOutWithoutLottery(const Times &times) { return times.inStock == 0 && !times.lottery; }

void appendNumber(QString &text, qint64 value) { text += QString::number(value); }

}  // namespace

Times timesOf(const LQ_DealProductData &deal) {
    Times times;
    const QString category = deal.category();
    times.flash = category == QLatin1String("second_kill");
    times.lottery = category == QLatin1String("lottery_custom");
    times.inStock = sizesInStock(deal);
    times.status = TextNumbers::intValue(deal.status());
    times.start = seconds(deal.start_time());
    times.end = seconds(deal.end_time());
    times.secondKill = seconds(deal.second_kill_time());
    times.endText = LanQiDateUtility::timeInterval2DateTime(times.end);
    return times;
}

int sizesInStock(const LQ_DealProductData &deal) {
    int count = 0;
    for (const LQ_ProductSizeData &size : deal.size())
        if (size.has_stock() == QLatin1String("1")) ++count;
    return count;
}

int secondKillState(const Times &times, double now) {
    if (soldOutWithoutLottery(times)) return SecSoldOut;
    const float d = float(times.secondKill - now);
    const double e = times.end - now;
    if (d < 0 && e > 0) return SecSelling;
    if (d > 0) return SecNotStarted;
    return e < 0 ? SecEnded : SecNotStarted;
}

int generalState(const Times &times, double now) {
    if (soldOutWithoutLottery(times)) return Ended;
    if (now >= times.end) return Ended;
    if (times.status == 2) return Ended;
    const float d = float(times.start - now);
    const double e = times.end - now;
    if (d < 0 && e > 0) return Selling;
    if (d > 0) return NotStarted;
    return e < 0 ? Ended : NotStarted;
}

int stateOf(const Times &times, double now) {
    return times.flash ? secondKillState(times, now) : generalState(times, now);
}

int secondKillState(const LQ_DealProductData &deal, double now) {
    return secondKillState(timesOf(deal), now);
}

int generalState(const LQ_DealProductData &deal, double now) {
    return generalState(timesOf(deal), now);
}

int stateOf(const LQ_DealProductData &deal, double now) { return stateOf(timesOf(deal), now); }

QString timeText(qint64 c, int tenths) {
    const qint64 days = c / 86400;
    const qint64 hours = (c % 86400) / 3600;
    const qint64 minutes = (c % 3600) / 60;
    const qint64 secs = c % 60;
    QString text;
    text.reserve(16);
    if (c <= 59) {
        text += QLatin1String("00:00:");
    } else if (c >= 3600) {
        appendNumber(text, days);
        text += QStringLiteral("天");
        appendNumber(text, hours);
        text += QLatin1Char(':');
        appendNumber(text, minutes);
        text += QLatin1Char(':');
    } else {
        text += QLatin1String("00:");
        appendNumber(text, minutes);
        text += QLatin1Char(':');
    }
    appendNumber(text, secs);
    text += QLatin1Char('.');
    appendNumber(text, tenths);
    return text;
}

Line lineFor(const Times &times, int state, double now, int tenths) {
    const qint64 whole = qint64(now);
    switch (state) {
        case SecNotStarted:
        case NotStarted:
            return {QStringLiteral("距开始"),
                    timeText(qint64(times.flash ? times.secondKill : times.start) - whole, tenths)};
        case SecSelling:
        case Selling:
            return {QStringLiteral("还剩"), timeText(qint64(times.end) - whole, tenths)};
        default:
            return {QStringLiteral("结束于"), times.endText};
    }
}

Line lineFor(const LQ_DealProductData &deal, int state, double now, int tenths) {
    return lineFor(timesOf(deal), state, now, tenths);
}

int tenthsDigit() { return g_tenths; }

void advanceTenths() { g_tenths = 9 - ((10 - g_tenths) % 10); }

void resetTenths() { g_tenths = 0; }

}  // namespace DetailSaleState
