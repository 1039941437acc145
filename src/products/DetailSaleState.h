#pragma once

#include <QString>

#include "models/LQ_DealProductData.h"

// Where a deal stands and the countdown line of the product page, without any widget.
namespace DetailSaleState {

// The page's sale states.
enum State {
    SecNotStarted = -1,
    SecSelling = 0,
    SecEnded = 1,
    SecSoldOut = 2,
    DealNoStock = 3,
    NotStarted = 4,
    Selling = 5,
    Ended = 6,
    MallNoStock = 8,
};

// What the tests read of a deal, read once per load: the countdown ticks ten times a second.
struct Times {
    bool flash = false;    // "second_kill"
    bool lottery = false;  // "lottery_custom"
    int inStock = 0;
    int status = 0;
    double start = 0, end = 0, secondKill = 0;
    QString endText;  // the end as "%d-%02d-%02d %02d:%02d:%02d"
};
Times timesOf(const LQ_DealProductData &deal);
int secondKillState(const Times &times, double now);
int generalState(const Times &times, double now);
int stateOf(const Times &times, double now);

// Sizes whose has_stock is "1".
int sizesInStock(const LQ_DealProductData &deal);
// The flash-sale test: -1, 0, 1 or 2. now is the server-corrected time.
int secondKillState(const LQ_DealProductData &deal, double now);
// The test of every other deal: 4, 5 or 6. "Ended" is judged by the server-corrected time.
int generalState(const LQ_DealProductData &deal, double now);
// The test the page runs for the deal's category.
int stateOf(const LQ_DealProductData &deal, double now);

// The countdown's time text for c whole seconds with the tenths digit.
QString timeText(qint64 c, int tenths);
// The status text and the time text for the state; the ended states show the end time.
struct Line {
    QString status;
    QString time;
};
Line lineFor(const LQ_DealProductData &deal, int state, double now, int tenths);
Line lineFor(const Times &times, int state, double now, int tenths);

// The countdown label's line ("status" then "time"), rewritten ten times a second without
// allocating: two strings take turns, so the one the label no longer holds is rewritten in place.
class CountdownLine {
public:
    // Writes the line for the state; false when it is the same as before.
    bool update(const Times &times, int state, double now, int tenths);
    const QString &text() const { return m_texts[m_current]; }
    QString status() const { return text().left(m_statusLength); }
    QString time() const { return text().mid(m_statusLength); }

private:
    bool write(QStringView status, QStringView time);

    QString m_texts[2];
    int m_current = 0;
    qsizetype m_statusLength = 0;
};

// The process-wide tenths digit shared by every page: the value to show now, then one step on
// (0, 9, 8, ..., 1, 0, ...).
int tenthsDigit();
void advanceTenths();
void resetTenths();

}  // namespace DetailSaleState
