/*
 * Orders the luxury deals for display. setDeals reads each deal's numeric keys once from its text
 * fields and splits the answer's indexes into an on-sale list and a sold-out list. sort reorders
 * only the on-sale indexes by one tab's key, and join rebuilds the shown order as on-sale then
 * sold-out. The key, on-sale, sold-out and shown vectors all hold indexes into m_deals, so
 * setDeals has to run before sort or shownDeals.
 */
#include "brandsales/LuxurySorting.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

#include "views/ShownValues.h"

namespace LuxurySorting {

namespace {

qsizetype skipSpace(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    return i;
}

bool isDigit(QStringView text, qsizetype i) { return i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; }

}  // namespace

// Digits are added left to right and the sign is applied at the end. Text after the first
// non-digit is ignored, so " -42kg" gives -42 and "abc" gives 0.
qint64 leadingInteger(QStringView text) {
    qsizetype i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) negative = text.at(i++) == u'-';
    qint64 value = 0;
    for (; isDigit(text, i); ++i) {
        const int digit = text.at(i).unicode() - u'0';
        // Saturates instead of overflowing.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return negative ? std::numeric_limits<qint64>::min()
                                                                                     : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Finds the longest prefix made of a sign, digits, an optional fraction and an optional exponent,
// then converts only that prefix with the C locale, so a comma is never read as a decimal point.
// For example, " 12.5e3x" gives 12500, "1e" stops before the e and gives 1, and ".5" counts
// because its fraction has digits.
float leadingFloat(QStringView text) {
    const qsizetype start = skipSpace(text);
    qsizetype i = start;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) ++i;
    const qsizetype digitsFrom = i;
    while (isDigit(text, i)) ++i;
    bool digits = i > digitsFrom;
    if (i < text.size() && text.at(i) == u'.') {
        const qsizetype fraction = ++i;
        while (isDigit(text, i)) ++i;
        digits = digits || i > fraction;
    }
    // A sign or a point with no digit on either side, as in "-.", reads as 0.
    if (!digits) return 0;
    qsizetype end = i;
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text.at(j) == u'+' || text.at(j) == u'-')) ++j;
        if (isDigit(text, j)) {
            while (isDigit(text, j)) ++j;
            end = j;
        }
    }
    QString number = text.mid(start, end - start).toString();
    if (number.endsWith(u'.')) number.chop(1);
    return float(QLocale::c().toDouble(number));
}

bool ascendingAtCreation(int tab) { return tab == Price || tab == Discount; }

// Rounds up: 0 deals give 0 steps, 10 give 1 and 11 give 2.
int totalSteps(qsizetype n) { return int((n + 9) / 10); }

void LuxuryList::setDeals(const QList<LQ_LuxuryData> &deals) {
    m_deals = deals;
    m_keys.clear();
    m_onSale.clear();
    m_soldOut.clear();
    m_keys.reserve(size_t(deals.size()));
    for (int i = 0; i < int(deals.size()); ++i) {
        const LQ_LuxuryData &deal = deals.at(i);
        const QString discount = deal.discount();
        // m_keys is filled in answer order, so keys[i] belongs to deals[i]; the sort lambdas index
        // it that way.
        m_keys.push_back({leadingInteger(deal.popular()), leadingInteger(deal.buyer_number()),
                          leadingFloat(deal.discounted_price()),
                          ShownValues::discountRate(discount) ? leadingFloat(discount) : kNoDiscount});
        (deal.status() == QLatin1String("2") ? m_soldOut : m_onSale).push_back(i);
    }
    join();
}

namespace {

// Sorts the indexes by their keys, the pairs side by side so the comparisons read no further.
template <class Key, class Read>
void sortBy(std::vector<int> &indexes, bool ascending, Read read) {
    std::vector<std::pair<Key, int>> pairs;
    pairs.reserve(indexes.size());
    for (int i : indexes) pairs.emplace_back(read(i), i);
    // Only the key is compared, so equal keys keep their relative order. Descending swaps the
    // operands instead of reversing the result, so it stays stable too. For example, ascending
    // prices [3, 1, 3] at indexes [0, 1, 2] give [1, 0, 2].
    if (ascending)
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    else
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return b.first < a.first; });
    for (size_t i = 0; i < pairs.size(); ++i) indexes[i] = pairs[i].second;
}

}  // namespace

const std::vector<int> &LuxuryList::sort(int tab, bool ascending) {
    const auto &keys = m_keys;
    switch (tab) {
    case Popularity: sortBy<qint64>(m_onSale, ascending, [&keys](int i) { return keys[size_t(i)].popular; }); break;
    case Price: sortBy<float>(m_onSale, ascending, [&keys](int i) { return keys[size_t(i)].price; }); break;
    case Sales: sortBy<qint64>(m_onSale, ascending, [&keys](int i) { return keys[size_t(i)].buyers; }); break;
    case Discount: {
        // A deal without a drawn discount follows every drawn one, in either direction.
        const float none = ascending ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        // NaN compares false against everything, so it is replaced by an infinity that falls at
        // the far end in the chosen direction.
        sortBy<float>(m_onSale, ascending, [&keys, none](int i) {
            const float discount = keys[size_t(i)].discount;
            return std::isnan(discount) ? none : discount;
        });
        break;
    }
    // An unknown tab leaves the on-sale order unchanged, but the shown order is still rebuilt.
    default: break;
    }
    join();
    return m_shown;
}

void LuxuryList::join() {
    m_shown.clear();
    m_shown.reserve(m_onSale.size() + m_soldOut.size());
    m_shown.insert(m_shown.end(), m_onSale.begin(), m_onSale.end());
    m_shown.insert(m_shown.end(), m_soldOut.begin(), m_soldOut.end());
}

QList<LQ_LuxuryData> LuxuryList::shownDeals() const {
    QList<LQ_LuxuryData> shown;
    shown.reserve(qsizetype(m_shown.size()));
    // Copies each deal in shown order, so the result does not change when a later sort runs.
    for (int i : m_shown) shown.append(m_deals.at(i));
    return shown;
}

QList<LQ_LuxuryData> LuxuryList::sorted(int tab, bool ascending) {
    sort(tab, ascending);
    return shownDeals();
}

}  // namespace LuxurySorting
