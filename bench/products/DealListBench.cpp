// A deal list's refresh of 1000 deals (parse, model, four groups, sort) beside a bare parse of
// the same bytes (target: at most 1.3 times).
#include "support/BenchApp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "models/LQ_HomePageData.h"
#include "products/DealsListViewController.h"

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
            {"category_id", QString::number(11 + i % 6)},
            {"brand_id", QString::number(101 + i % 10)},
            {"function_ids", QJsonArray{QString::number(1 + i % 6)}},
            {"tag", ""},
        });
    }
    const QJsonObject data{{"server_current_time", "1797062400"}, {"rows", rows}, {"rowCount", QString::number(deals)},
                           {"pageNumber", "1"}, {"cart_total_quantity", "3"}};
    return QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""}, {"data", data}}).toJson();
}

const QByteArray &answer1000() {
    static const QByteArray bytes = homeAnswer(1000);
    return bytes;
}

void BM_BareParse(benchmark::State &state) {
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(answer1000());
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_BareParse);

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
