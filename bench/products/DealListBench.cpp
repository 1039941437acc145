// A deal list's refresh of 1000 deals (parse, model, four groups, sort) beside a bare parse of
// the same bytes (target: at most 1.3 times).
#include "support/BenchApp.h"
#include "support/Answers.h"

#include <QJsonDocument>

#include "models/LQ_HomePageData.h"
#include "products/DealsListViewController.h"

namespace {

const QByteArray &answer1000() {
    static const QByteArray bytes = Answers::homeDeals(1000, {.filterKeys = true});
    return bytes;
}

void BM_BareParse(benchmark::State &state) { Answers::bareParse(state, answer1000()); }
BENCHMARK(BM_BareParse);

// The part of a refresh no list code takes part in: the next answer is parsed while the one
// before is still held (the table keeps its rows while loading), then the one before is released.
void BM_ParseBesideHeldAnswer(benchmark::State &state) {
    QJsonDocument held = QJsonDocument::fromJson(answer1000());
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(answer1000());
        held = std::move(document);
        benchmark::DoNotOptimize(held);
    }
}
BENCHMARK(BM_ParseBesideHeldAnswer);

// The list's own answer handler on a list whose view is not loaded: no rows are drawn.
void BM_DealListRefresh(benchmark::State &state) {
    DealsListViewController list({}, LQ_HomePageData(), QStringLiteral("团购"));
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(answer1000());
        list.successWithHomeDeal(LQ_HomePageData(document.object().value("data")));
        benchmark::DoNotOptimize(list.deals().size());
    }
    state.counters["deals"] = double(list.deals().size());
}
BENCHMARK(BM_DealListRefresh);

}  // namespace

int main(int argc, char **argv) { return runScreenBenchmarks(argc, argv); }
