#pragma once

#include <QList>
#include <QStringView>
#include <limits>
#include <vector>

#include "models/LQ_LuxuryData.h"

// The luxury list's order: the deals on sale sorted by the current tab's key, then the sold-out
// deals in the order of the answer. Keys are read once per answer, so a tab tap only sorts.
namespace LuxurySorting {

enum Tab { Popularity = 1, Price = 2, Sales = 3, Discount = 4 };

// A text's leading whole number (after white space: an optional sign and digits); 0 without one.
qint64 leadingInteger(QStringView text);
// A text's leading decimal number, read the same way (digits, a point, an exponent); 0 without one.
float leadingFloat(QStringView text);
// The direction a tab starts with: popularity and sales descending, price and discount ascending.
bool ascendingAtCreation(int tab);
// Display steps of ten deals: ⌈n / 10⌉.
int totalSteps(qsizetype n);

class LuxuryList {
public:
    // Splits the answer's deals (status "2" is sold out) and reads every tab's key.
    void setDeals(const QList<LQ_LuxuryData> &deals);
    // Sorts the deals on sale by the tab's key (stable: equal keys keep their current order) and
    // joins the sold-out ones after them; answers the shown order as indexes into the answer.
    // Deals whose discount draws nothing follow the others on the discount tab either way.
    const std::vector<int> &sort(int tab, bool ascending);
    // The shown list: after setDeals, the deals on sale then the sold-out ones; after sort, sorted.
    const std::vector<int> &shownOrder() const { return m_shown; }
    qsizetype size() const { return m_deals.size(); }
    const LQ_LuxuryData &shownAt(qsizetype index) const { return m_deals.at(m_shown.at(size_t(index))); }
    QList<LQ_LuxuryData> shownDeals() const;
    // sort() and then the shown deals.
    QList<LQ_LuxuryData> sorted(int tab, bool ascending);
    const QList<LQ_LuxuryData> &deals() const { return m_deals; }
    qsizetype onSaleCount() const { return qsizetype(m_onSale.size()); }

private:
    struct Keys {
        qint64 popular, buyers;
        float price, discount;  // discount: kNoDiscount where the deal draws none
    };
    static constexpr float kNoDiscount = std::numeric_limits<float>::quiet_NaN();
    QList<LQ_LuxuryData> m_deals;
    std::vector<Keys> m_keys;
    std::vector<int> m_onSale;   // answer indexes, in the current order
    std::vector<int> m_soldOut;  // answer indexes, in the answer's order
    std::vector<int> m_shown;    // on sale then sold out
    void join();
};

}  // namespace LuxurySorting
