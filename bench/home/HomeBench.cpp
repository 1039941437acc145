// Loading and laying out a 200-deal home answer beside a bare parse of the same bytes.
#include "support/BenchApp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "home/HomeDealRules.h"
#include "models/LQ_HomePageData.h"
#include "ui/TableView.h"
#include "ui/ViewExtensions.h"
#include "views/ProductListCells.h"

namespace {

QByteArray homeAnswer(int deals) {
    QJsonArray rows;
    for (int i = 0; i < deals; ++i) {
        rows.append(QJsonObject{
            {"hash_id", QStringLiteral("hd%1").arg(i)},
            {"product_name", QStringLiteral("水漾玻尿酸补水面膜 %1 片装").arg(i % 12 + 1)},
            {"image", QStringLiteral("http://127.0.0.1:1/img/deal_%1_200x200.png").arg(i)},
            {"status", i % 17 == 0 ? "2" : "1"},
            {"platform", i % 9 == 0 ? "app_first" : ""},
            {"end_time", QString::number(1797062400 + (i % 5 - 1) * 3600)},
            {"discounted_price", QString::number(9.9 + (i * 37 % 300), 'f', 2)},
            {"original_price", "399.00"},
            {"discount", QString::number(1 + i % 9)},
            {"popular", QString::number(i * 131 % 1000)},
            {"buyer_number", QString::number(i * 71 % 5000)},
            {"category", "normal"},
            {"tag", ""},
        });
    }
    const QJsonObject data{{"server_current_time", "1797062400"}, {"rows", rows}, {"rowCount", QString::number(deals)},
                           {"pageNumber", "1"}, {"cart_total_quantity", "3"},
                           {"ads", QJsonObject{{"banner", QJsonArray{}}}}};
    return QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""}, {"data", data}}).toJson();
}

const QByteArray &answer200() {
    static const QByteArray bytes = homeAnswer(200);
    return bytes;
}

void BM_BareParse(benchmark::State &state) {
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(answer200());
        benchmark::DoNotOptimize(document);
    }
}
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
