// Loading and laying out a 200-deal home answer beside a bare parse of the same bytes.
#include "support/BenchApp.h"
#include "support/Answers.h"

#include <QJsonDocument>

#include "home/HomeDealRules.h"
#include "models/LQ_HomePageData.h"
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
    for (auto _ : state) {
        QList<LQ_HomeDealItemData> shown = shownDeals(answer200());
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_ParseModelGroupSort);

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

int main(int argc, char **argv) { return runScreenBenchmarks(argc, argv); }
