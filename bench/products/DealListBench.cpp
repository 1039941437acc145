// A deal list's refresh of 1000 deals (parse, model, four groups, sort) beside a bare parse of
// the same bytes (target: at most 1.3 times).
#include "support/BenchApp.h"
#include "support/Answers.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <algorithm>
#include <vector>

#include "api/requests/deal/DealRequests.h"
#include "models/LQ_HomePageData.h"
#include "platform/TextNumbers.h"
#include "products/DealsListViewController.h"

namespace {

const QByteArray &answer1000() {
    static const QByteArray bytes = Answers::homeDeals(1000, {.filterKeys = true});
    return bytes;
}

void BM_BareParse(benchmark::State &state) { Answers::bareParse(state, answer1000()); }
BENCHMARK(BM_BareParse);

// The part of a refresh no list code takes part in: the next answer is parsed while the one
// before is still held (the groups stay while loading, and stay after a failed refresh), then
// the one before is released.
void BM_ParseBesideHeldAnswer(benchmark::State &state) {
    QJsonDocument held = QJsonDocument::fromJson(answer1000());
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(answer1000());
        held = std::move(document);
        benchmark::DoNotOptimize(held);
    }
}
BENCHMARK(BM_ParseBesideHeldAnswer);

// The least any list over the parsed answer does: the above, each deal's three group keys and
// its sort key read once, one sort. No list can refresh faster than this. Every deal is put in
// one of the four groups (app-first or not, on sale or ended), so each one's platform and status
// are read, and its end time unless it is sold out, as the home answer's floor does.
void BM_ParseReadKeysAndSort(benchmark::State &state) {
    QList<LQ_HomeDealItemData> held;
    std::vector<std::pair<double, qsizetype>> keyed;
    for (auto _ : Instructions::counted(state)) {
        const QJsonDocument document = QJsonDocument::fromJson(answer1000());
        QList<LQ_HomeDealItemData> rows = LQ_HomePageData(document.object().value("data")).rows();
        const double now =
            TextNumbers::doubleValue(LQ_HomePageData(document.object().value("data")).server_current_time());
        keyed.clear();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const LQ_HomeDealItemData &deal = rows.at(i);
            const bool first = deal.platform() == QLatin1String("app_first");
            const bool out = deal.status() == QLatin1String("2") || now > TextNumbers::doubleValue(deal.end_time());
            keyed.emplace_back(TextNumbers::intValue(deal.popular()) + (first ? 2e9 : 0) + (out ? 0 : 1e9), i);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        held = std::move(rows);
        benchmark::DoNotOptimize(keyed.data());
    }
}
BENCHMARK(BM_ParseReadKeysAndSort);

// The list's own answer handler on a list whose view is not loaded: no rows are drawn. The
// events are let through after each answer, as the window's loop would: the answer schedules
// the end of the pull-to-refresh, and timers left waiting would pile up and slow every later pass.
void BM_DealListRefresh(benchmark::State &state) {
    DealsListViewController list({}, LQ_HomePageData(), QStringLiteral("团购"));
    for (auto _ : Instructions::counted(state)) {
        const QJsonDocument document = QJsonDocument::fromJson(answer1000());
        list.successWithHomeDeal(LQ_HomePageData(document.object().value("data")));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list.deals().size());
    }
    state.counters["deals"] = double(list.deals().size());
}
BENCHMARK(BM_DealListRefresh);

// The home request's check of its answer, which a refresh passes before the list sees it: every
// row's prices and buyers, the rows it cannot draw left out. The parse is the bare one; the check
// is what it adds.
class JudgedHomeDeals : public LanqiHomeDealsAction {
public:
    JudgedHomeDeals() : LanqiHomeDealsAction(nullptr) {}
    using LanqiHomeDealsAction::keepAndJudgeAnswer;
};

void BM_ParseAndJudge(benchmark::State &state) {
    JudgedHomeDeals action;
    for (auto _ : Instructions::counted(state)) {
        action.setResponseData(QJsonDocument::fromJson(answer1000()).object());
        benchmark::DoNotOptimize(action.keepAndJudgeAnswer());
    }
}
BENCHMARK(BM_ParseAndJudge);

}  // namespace

int main(int argc, char **argv) {
    return runScreenBenchmarks(argc, argv, {}, {},
                               {{"BM_DealListRefresh", "BM_BareParse", "1000-deal list refresh", 1.3},
                                {"BM_DealListRefresh", "BM_ParseReadKeysAndSort", "1000-deal list refresh, against its floor"},
                                {"BM_ParseAndJudge", "BM_BareParse", "1000-deal answer parsed and checked"}});
}
