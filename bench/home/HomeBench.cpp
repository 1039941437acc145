// Loading and laying out a 200-deal home answer beside a bare parse of the same bytes.
#include "support/BenchApp.h"
#include "support/Answers.h"

#include <QJsonDocument>
#include <algorithm>
#include <vector>

#include "home/HomeDealRules.h"
#include "models/LQ_HomePageData.h"
#include "platform/TextNumbers.h"
#include "ui/TableView.h"
#include "ui/ViewExtensions.h"
#include "views/ProductListCells.h"

namespace {

const QByteArray &answer200() {
    static const QByteArray bytes = Answers::homeDeals(200, {.emptyAds = true});
    return bytes;
}

void BM_BareParse(benchmark::State &state) { Answers::bareParse(state, answer200()); }
BENCHMARK(BM_BareParse);

// What the answer costs before any view: parse, model, group and sort (target: at most 1.3
// times the bare parse).
QList<LQ_HomeDealItemData> shownDeals(const QByteArray &answer) {
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    const LQ_HomePageData page(document.object().value("data"));
    HomeDealRules::Groups groups = HomeDealRules::group(page.rows(), page.server_current_time());
    HomeDealRules::sortDeals(groups.appFirst, HomeDealRules::PriceAsc);
    HomeDealRules::sortDeals(groups.sale, HomeDealRules::PriceAsc);
    return HomeDealRules::displayOrder(groups, true);
}

void BM_ParseModelGroupSort(benchmark::State &state) {
    for (auto _ : Instructions::counted(state)) {
        QList<LQ_HomeDealItemData> shown = shownDeals(answer200());
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_ParseModelGroupSort);

// The least any list over the parsed answer does: the parse, each deal's three group keys and its
// price read once, one sort of the keys. No home list can do with less while it reads the parsed
// document in place.
void BM_ParseReadKeysAndSort(benchmark::State &state) {
    std::vector<std::pair<double, qsizetype>> keyed;
    for (auto _ : Instructions::counted(state)) {
        const QJsonDocument document = QJsonDocument::fromJson(answer200());
        QList<LQ_HomeDealItemData> rows = LQ_HomePageData(document.object().value("data")).rows();
        const double now = TextNumbers::doubleValue(LQ_HomePageData(document.object().value("data")).server_current_time());
        keyed.clear();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const LQ_HomeDealItemData &deal = rows.at(i);
            const bool out = deal.status() == QLatin1String("2") || now > TextNumbers::doubleValue(deal.end_time());
            const bool first = deal.platform() == QLatin1String("app_first");
            keyed.emplace_back(TextNumbers::floatValue(deal.discounted_price()) + (out ? 1e7 : 0) + (first ? 0 : 1e8), i);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        benchmark::DoNotOptimize(keyed.data());
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ParseReadKeysAndSort);

// A table whose rows are the home list's deal rows: the visible rows are built by the table.
class DealSource : public TableViewDataSource, public TableViewDelegate {
public:
    QList<LQ_HomeDealItemData> deals;
    int numberOfRowsInSection(TableView *, int) override { return int(deals.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &path) override {
        auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(
            table->dequeueReusableCell(ProductListCells::kProductRowIdentifier));
        if (!cell) {
            cell = LanQi_ProductListTabelCell::fromNib();
            cell->setCellDefaultUI();
        }
        cell->setDisplayData(deals.at(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 120; }
};

void BM_LoadAndLayOut(benchmark::State &state) {
    TableView table;
    View::setFrame(&table, QRectF(0, 0, 320, 455));
    DealSource source;
    table.setDataSource(&source);
    table.setDelegate(&source);
    for (auto _ : state) {
        source.deals = shownDeals(answer200());
        table.reloadData();
        benchmark::DoNotOptimize(table.visibleCells().size());
    }
    state.counters["visibleRows"] = double(table.visibleCells().size());
}
BENCHMARK(BM_LoadAndLayOut);

}  // namespace

int main(int argc, char **argv) {
    return runScreenBenchmarks(argc, argv, {}, {},
                               {{"BM_ParseModelGroupSort", "BM_BareParse", "home answer: parse, model, group, sort", 1.3},
                                {"BM_ParseReadKeysAndSort", "BM_BareParse", "home answer's floor: parse, keys read once, one sort"},
                                {"BM_ParseModelGroupSort", "BM_ParseReadKeysAndSort", "home answer against its floor"}});
}
