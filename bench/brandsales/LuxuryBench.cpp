// A 2,000-deal luxury answer re-sorted as a tab tap does it (the deals on sale, split from the
// sold-out ones when the answer came, sorted by the tab's key, the sold-out deals joined after),
// beside a bare std::stable_sort of the same keys already read as numbers. Target: the re-sort at
// most twice the bare sort. Reading the answer (keys and split) is measured on its own.
#include <benchmark/benchmark.h>

#include <QJsonObject>
#include <algorithm>
#include <vector>

#include "brandsales/LuxurySorting.h"
#include "support/Ratios.h"

namespace {

constexpr int kDeals = 2000;

// Prices and popularity in a scrambled order, one deal in twenty sold out.
const QList<LQ_LuxuryData> &answer() {
    static const QList<LQ_LuxuryData> deals = [] {
        QList<LQ_LuxuryData> out;
        for (int i = 0; i < kDeals; ++i) {
            const int scrambled = (i * 7919) % kDeals;
            out << LQ_LuxuryData(QJsonObject{{"hash_id", QStringLiteral("lx%1").arg(i)},
                                             {"status", i % 20 == 0 ? "2" : "1"},
                                             {"discounted_price", QStringLiteral("%1.%2").arg(500 + scrambled).arg(i % 100)},
                                             {"popular", QString::number((i * 104729) % 9973)},
                                             {"buyer_number", QString::number(scrambled * 3)},
                                             {"discount", QStringLiteral("%1.%2").arg(1 + i % 9).arg(i % 10)}});
        }
        return out;
    }();
    return deals;
}

// The shown list is an order over the answer's deals, so joining moves indexes, not deals.
// Tab taps alternate between the price and the popularity, so each sort starts from an order
// unrelated to its key.
void BM_ResortLuxury(benchmark::State &state) {
    LuxurySorting::LuxuryList list;
    list.setDeals(answer());
    bool price = true;
    for (auto _ : Instructions::counted(state)) {
        const std::vector<int> &shown =
            price ? list.sort(LuxurySorting::Price, true) : list.sort(LuxurySorting::Popularity, false);
        benchmark::DoNotOptimize(shown.data());
        price = !price;
    }
}
BENCHMARK(BM_ResortLuxury);

void BM_BareStableSort(benchmark::State &state) {
    std::vector<float> prices;
    std::vector<qint64> popular;
    for (const LQ_LuxuryData &deal : answer()) {
        if (deal.status() == QLatin1String("2")) continue;
        prices.push_back(LuxurySorting::leadingFloat(deal.discounted_price()));
        popular.push_back(LuxurySorting::leadingInteger(deal.popular()));
    }
    bool price = true;
    for (auto _ : Instructions::counted(state)) {
        if (price) {
            std::vector<float> keys = prices;
            std::stable_sort(keys.begin(), keys.end());
            benchmark::DoNotOptimize(keys.data());
        } else {
            std::vector<qint64> keys = popular;
            std::stable_sort(keys.begin(), keys.end(), std::greater<>());
            benchmark::DoNotOptimize(keys.data());
        }
        price = !price;
    }
}
BENCHMARK(BM_BareStableSort);

// Reading the keys once per answer (not part of a tab tap).
void BM_ReadAnswer(benchmark::State &state) {
    for (auto _ : state) {
        LuxurySorting::LuxuryList list;
        list.setDeals(answer());
        benchmark::DoNotOptimize(list.onSaleCount());
    }
}
BENCHMARK(BM_ReadAnswer);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    Ratios::runAndPrint({{"BM_ResortLuxury", "BM_BareStableSort", "luxury re-sort", 2}});
    benchmark::Shutdown();
    return 0;
}
