// Costs of the helpers every list row and every request goes through.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "foundation/DESOBJ.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKStringHelper.h"
#include "platform/ScratchFolder.h"
#include "platform/AppPaths.h"
#include "platform/Environment.h"

// Each iteration converts one JSON string, one number and one null, so the reported time is for
// the three calls together, not for one call.
static void StrOrEmpty(benchmark::State &state) {
    const QJsonValue values[] = {QJsonValue("口红"), QJsonValue(12.5), QJsonValue(QJsonValue::Null)};
    for (auto _ : state) {
        for (const auto &value : values)
            benchmark::DoNotOptimize(YKStringHelper::strOrEmpty(value));
    }
}
BENCHMARK(StrOrEmpty);

static void DisplayMoney(benchmark::State &state) {
    // The price arrives as JSON text with a third decimal, so both helpers get a string rather
    // than a number and have more digits than two decimals show.
    const QJsonValue price("129.005");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Additions::toDisplayMoneyYuan(price));
        benchmark::DoNotOptimize(YKStringHelper::customWithFormatPriceTwoDecimal(price));
    }
}
BENCHMARK(DisplayMoney);

static void DesEncrypt(benchmark::State &state) {
    // The DES object is made once, outside the timed loop, so only TripleDES on the same input and
    // key is measured.
    const auto des = DESOBJ::DefalutDES();
    for (auto _ : state)
        benchmark::DoNotOptimize(des->TripleDES("user@example.com", DESOBJ::Encrypt, "k3y!abcd"));
}
BENCHMARK(DesEncrypt);

// One product view: the lookup, the trim to 50 and the insert.
static void RecordBrowsedProduct(benchmark::State &state) {
    // Starts at 0 on each run of this benchmark, since it is a local of the function.
    int id = 0;
    for (auto _ : state) {
        // Ids repeat every 80 calls (1, 2, ..., 79, 0, 1, ...); 80 is more than the 50 the trim
        // keeps.
        LanQiStatusUtility::save2BrowserDataWithProductId(QString::number(++id % 80), "h", "img",
                                                          "名称", "9.90", "19.90", "5", "", "src",
                                                          "1", "3", "5.0");
    }
}
BENCHMARK(RecordBrowsedProduct);

int main(int argc, char **argv) {
    // Declared first so that it is destroyed last, after the application and the temporary home
    // folder.
    ScratchFolder scratch;  // the run's temporary files, gone with it
    QCoreApplication app(argc, argv);
    app.setApplicationName("lanqi");
    QTemporaryDir home;
    // Points the app's paths at a temporary folder, so browsing records written by the benchmarks
    // land there and vanish with it.
    AppPaths::setRoot(home.path());
    Environment::replace(Environment::makeStandard());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Swapping in an empty Environment before return releases what the standard one holds while
    // app, home and scratch still exist; locals are destroyed in reverse order after this.
    Environment::replace(Environment{});
    return 0;
}
