#include "views/DealSorting.h"

#include <algorithm>
#include <vector>

#include "platform/TextNumbers.h"

namespace DealSorting {

namespace {
// Integer keys are compared as 32-bit integers, the others in single precision, as the
// server's texts are read on the phone.
double keyOf(const LQ_HomeDealItemData &deal, int type) {
    switch (type) {
    case 1: case 2: return TextNumbers::intValue(deal.popular());
    case 7: case 8: return TextNumbers::intValue(deal.buyer_number());
    case 3: case 4: return TextNumbers::floatValue(deal.discount());
    case 5: case 6: return TextNumbers::floatValue(deal.discounted_price());
    default: return 0;
    }
}
bool ascending(int type) { return type % 2 == 1; }
}  // namespace

bool sortsBefore(const LQ_HomeDealItemData &a, const LQ_HomeDealItemData &b, int type) {
    const double ka = keyOf(a, type), kb = keyOf(b, type);
    return ascending(type) ? ka < kb : ka > kb;
}

void sortDeals(QList<LQ_HomeDealItemData> &deals, int type) {
    // Each key is read once: a comparison that parsed prices from text every time cost more
    // than the whole answer's parse.
    std::vector<std::pair<double, qsizetype>> keyed;
    keyed.reserve(size_t(deals.size()));
    for (qsizetype i = 0; i < deals.size(); ++i) keyed.emplace_back(keyOf(deals.at(i), type), i);
    const bool up = ascending(type);
    std::stable_sort(keyed.begin(), keyed.end(), [up](const auto &a, const auto &b) {
        return up ? a.first < b.first : a.first > b.first;
    });
    QList<LQ_HomeDealItemData> sorted;
    sorted.reserve(deals.size());
    for (const auto &[key, index] : keyed) sorted.append(deals.at(index));
    deals = std::move(sorted);
}

}  // namespace DealSorting
