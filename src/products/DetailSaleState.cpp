/*
 * Decides where a deal stands and builds its countdown line, with no widget involved. timesOf
 * parses a deal's texts into Times once per load, so the tick that runs ten times a second only
 * compares numbers. stateOf picks the flash-sale test or the general test, and lineFor or
 * CountdownLine::update turns the state into a status word and a time text. The overloads that
 * take a record just build Times first. CountdownLine writes its characters through putText and
 * writeTimeText into two alternating strings, and the tenths digit that every page shows lives in
 * one shared counter that advanceTenths steps.
 */
#include "products/DetailSaleState.h"

#include <cmath>

#include "foundation/LanQiDateUtility.h"
#include "platform/TextNumbers.h"
#include "views/ShownValues.h"

namespace DetailSaleState {

namespace {

// Shared by every page and reached only through tenthsDigit, advanceTenths and resetTenths; it
// stays within 0 to 9.
int g_tenths = 0;

double seconds(const QString &text) { return TextNumbers::doubleValue(text); }

bool soldOutWithoutLottery(const Times &times) { return times.inStock == 0 && !times.lottery; }

// Room for the longest time text: a day count of any size, the clock and the tenths.
constexpr int kTimeTextRoom = 64;

constexpr QStringView kToStart = u"距开始";
constexpr QStringView kLeft = u"还剩";
constexpr QStringView kEndedAt = u"结束于";

// Writes value in decimal as QString::number does, returns the end.
char16_t *putNumber(char16_t *out, qint64 value) {
    // The magnitude is taken in unsigned arithmetic, so even the most negative qint64 turns
    // positive without overflow, and the 20 slots hold the 20 digits of the largest quint64.
    // Digits come out lowest first and are written back reversed, with no zero padding: 7 gives
    // "7", not "07".
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest);
    if (value < 0) *out++ = u'-';
    while (count) *out++ = digits[--count];
    return out;
}

char16_t *putText(char16_t *out, QStringView text) {
    for (QChar c : text) *out++ = c.unicode();
    return out;
}

// The time text for c whole seconds into out (kTimeTextRoom units), returns its length.
qsizetype writeTimeText(char16_t *out, qint64 c, int tenths) {
    char16_t *end = out;
    // The fields above the seconds depend on the size of c. Up to 59, a fixed "00:00:" leads; from
    // 3600 on, a day count and 天 lead; in between, a fixed "00:" leads the minutes. Worked: c=3725
    // gives 0天1:2:5 and c=125 gives 00:2:5, each followed by the dot and the tenths.
    if (c <= 59) {
        end = putText(end, u"00:00:");
    } else if (c >= 3600) {
        end = putNumber(end, c / 86400);
        *end++ = u'天';
        end = putNumber(end, (c % 86400) / 3600);
        *end++ = u':';
        end = putNumber(end, (c % 3600) / 60);
        *end++ = u':';
    } else {
        end = putText(end, u"00:");
        end = putNumber(end, (c % 3600) / 60);
        *end++ = u':';
    }
    end = putNumber(end, c % 60);
    *end++ = u'.';
    end = putNumber(end, tenths);
    return end - out;
}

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
    // An end the deal does not give (blank or "0") is no date: the ended line then draws nothing.
    if (ShownValues::seconds(deal.end_time())) times.endText = LanQiDateUtility::timeInterval2DateTime(times.end);
    return times;
}

int sizesInStock(const LQ_DealProductData &deal) {
    // A size counts only when has_stock is exactly the text "1"; any other text, blank included,
    // counts as none.
    int count = 0;
    for (const LQ_ProductSizeData &size : deal.size())
        if (size.has_stock() == QLatin1String("1")) ++count;
    return count;
}

int secondKillState(const Times &times, double now) {
    // Being sold out without a lottery outranks every time test. After that, the deal is selling
    // while the flash start is behind now and the end is ahead, and a start still ahead means not
    // started.
    if (soldOutWithoutLottery(times)) return SecSoldOut;
    const float d = float(times.secondKill - now);
    const double e = times.end - now;
    if (d < 0 && e > 0) return SecSelling;
    if (d > 0) return SecNotStarted;
    return e < 0 ? SecEnded : SecNotStarted;
}

int generalState(const Times &times, double now) {
    if (soldOutWithoutLottery(times)) return Ended;
    // Three cases end the deal before the start is compared: sold out without a lottery, now at or
    // past the end, or status 2. Past these, the end lies ahead, so e is positive below.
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
    char16_t text[kTimeTextRoom];
    return QStringView(text, writeTimeText(text, c, tenths)).toString();
}

Line lineFor(const Times &times, int state, double now, int tenths) {
    // Times are cut to whole seconds before subtracting. A start at 100.9 seen at now 40.5 counts
    // 100 - 40 = 60 seconds, shown as 00:1:0 and the tenths.
    const qint64 whole = qint64(now);
    switch (state) {
        case SecNotStarted:
        case NotStarted:
            return {kToStart.toString(),
                    timeText(qint64(times.flash ? times.secondKill : times.start) - whole, tenths)};
        case SecSelling:
        case Selling:
            return {kLeft.toString(), timeText(qint64(times.end) - whole, tenths)};
        default:
            return {times.endText.isEmpty() ? QString() : kEndedAt.toString(), times.endText};
    }
}

bool CountdownLine::update(const Times &times, int state, double now, int tenths) {
    const qint64 whole = qint64(now);
    char16_t time[kTimeTextRoom];
    switch (state) {
        case SecNotStarted:
        case NotStarted: {
            const qint64 start = qint64(times.flash ? times.secondKill : times.start);
            return write(kToStart, QStringView(time, writeTimeText(time, start - whole, tenths)));
        }
        case SecSelling:
        case Selling:
            return write(kLeft,
                         QStringView(time, writeTimeText(time, qint64(times.end) - whole, tenths)));
        default:
            // The ended states show the formatted end date; with no end date both parts are empty,
            // so the line is blank.
            return write(times.endText.isEmpty() ? QStringView() : kEndedAt, times.endText);
    }
}

bool CountdownLine::write(QStringView status, QStringView time) {
    // Comparing the pieces against the shown string avoids building the new line just to find it
    // unchanged: equal length, the same status prefix and the same remainder mean nothing is
    // written.
    const QString &shown = text();
    if (shown.size() == status.size() + time.size() && shown.startsWith(status) &&
        QStringView(shown).mid(status.size()) == time)
        return false;
    // The label keeps the shown string; the other one is free to be rewritten.
    const int next = 1 - m_current;
    // resize reuses the buffer this string kept from two updates ago, and the two putText calls
    // fill it end to end, status first, then time.
    QString &line = m_texts[next];
    line.resize(status.size() + time.size());
    char16_t *out = reinterpret_cast<char16_t *>(line.data());
    putText(putText(out, status), time);
    m_current = next;
    m_statusLength = status.size();
    return true;
}

Line lineFor(const LQ_DealProductData &deal, int state, double now, int tenths) {
    return lineFor(timesOf(deal), state, now, tenths);
}

int tenthsDigit() { return g_tenths; }

// Steps the digit down with wraparound: 0 becomes 9 because (10 - 0) % 10 is 0, 9 becomes 8, and 1
// becomes 0.
void advanceTenths() { g_tenths = 9 - ((10 - g_tenths) % 10); }

void resetTenths() { g_tenths = 0; }

}  // namespace DetailSaleState
