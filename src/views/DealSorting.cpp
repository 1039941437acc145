#include "views/DealSorting.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/TextNumbers.h"
#include "views/ShownValues.h"

namespace DealSorting {

// Integer keys are compared as 32-bit integers, the others in single precision, as the
// server's texts are read on the phone.
double sortKey(const LQ_HomeDealItemData &deal, int type) {
    switch (type) {
    case 1: case 2: return TextNumbers::intValue(deal.popular());
    case 7: case 8: return TextNumbers::intValue(deal.buyer_number());
    case 3: case 4: {
        // A discount the row draws nothing for (blank, "abc", "0", "12") follows every drawn one,
        // in either direction: read as 0 it would head the deepest discounts.
        const QString discount = deal.discount();
        if (!ShownValues::discountRate(discount))
            return type == 3 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
        return TextNumbers::floatValue(discount);
    }
    case 5: case 6: return TextNumbers::floatValue(deal.discounted_price());
    default: return 0;
    }
}

bool sortsBefore(const LQ_HomeDealItemData &a, const LQ_HomeDealItemData &b, int type) {
    return keySortsBefore(sortKey(a, type), sortKey(b, type), type);
}

void sortDeals(QList<LQ_HomeDealItemData> &deals, int type) {
    // Each key is read once: a comparison that parsed prices from text every time cost more
    // than the whole answer's parse.
    std::vector<std::pair<double, qsizetype>> keyed;
    keyed.reserve(size_t(deals.size()));
    for (qsizetype i = 0; i < deals.size(); ++i) keyed.emplace_back(sortKey(deals.at(i), type), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [type](const auto &a, const auto &b) { return keySortsBefore(a.first, b.first, type); });
    QList<LQ_HomeDealItemData> sorted;
    sorted.reserve(deals.size());
    for (const auto &[key, index] : keyed) sorted.append(deals.at(index));
    deals = std::move(sorted);
}

bool givesNoEnd(const LQ_HomeDealItemData &deal) { return givesNoEnd(deal.end_time()); }

bool givesNoEnd(QStringView endText) {
    // Blank, or a whole number of at most 18 digits that is 0 (as the answer checks read "none").
    const QStringView text = endText.trimmed();
    return text.isEmpty() ||
           (text.size() <= 18 && std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0'; }));
}

}  // namespace DealSorting
