// The browsing history as the product detail feeds it: 200 product views into the store that
// keeps the last 50, per view, beside a bare SQLite insert and delete of a row of the same
// shape in the same run; "time_each" is the time of one view and of one bare insert and delete.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "foundation/LanQiStatusUtility.h"
#include "platform/ScratchFolder.h"
#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "support/Ratios.h"

namespace {

constexpr int kViews = 200;

void clearHistory() {
    for (const auto &row : LanQiStatusUtility::getAllBrowserData()) LanQiStatusUtility::deleteBrowserData(row);
}

}  // namespace

// 200 different products viewed one after another: each view drops its old row, trims the
// history to 49 and adds the new one.
static void HistoryViews(benchmark::State &state) {
    int round = 0;
    for (auto _ : Instructions::counted(state)) {
        state.PauseTiming();
        clearHistory();
        ++round;
        state.ResumeTiming();
        for (int i = 0; i < kViews; ++i)
            LanQiStatusUtility::save2BrowserDataWithProductId(
                QString::number(round * 1000 + i), QStringLiteral("hd%1").arg(i), QStringLiteral("http://127.0.0.1/img/p.png"),
                QStringLiteral("雪肌坊烟酰胺美白精华 30ml"), "99.00", "199.00", "4.5", "", "deal", "product", "120", "5.0");
    }
    state.SetItemsProcessed(state.iterations() * kViews);
    state.counters["time_each"] = benchmark::Counter(
        kViews, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["rows_kept"] = double(LanQiStatusUtility::getAllBrowserData().size());
}
BENCHMARK(HistoryViews)->Unit(benchmark::kMicrosecond);

// The floor under it: one prepared insert and one delete of a twelve-text row, in a database
// file of its own in the same container.
static void BareSqliteInsertDelete(benchmark::State &state) {
    const QByteArray path = QDir(AppPaths::documents()).filePath("bare.sqlite").toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_open(path.constData(), &db);
    // The same journal settings as the record store, so the two compare like for like.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, "
                 "f TEXT, g TEXT, h TEXT, i TEXT, j TEXT, k TEXT, l TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_stmt *remove = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t (a,b,c,d,e,f,g,h,i,j,k,l) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert,
                       nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM t WHERE id = ?", -1, &remove, nullptr);
    const char *text = "雪肌坊烟酰胺美白精华 30ml";
    for (auto _ : Instructions::counted(state)) {
        for (int column = 1; column <= 12; ++column) sqlite3_bind_text(insert, column, text, -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_bind_int64(remove, 1, sqlite3_last_insert_rowid(db));
        sqlite3_step(remove);
        sqlite3_reset(remove);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["time_each"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    sqlite3_finalize(insert);
    sqlite3_finalize(remove);
    sqlite3_close(db);
}
BENCHMARK(BareSqliteInsertDelete)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    ScratchFolder scratch;  // the run's temporary files, gone with it
    QCoreApplication app(argc, argv);
    app.setApplicationName("lanqi");
    QTemporaryDir home;
    AppPaths::setRoot(home.path());
    Environment::replace(Environment::makeStandard());
    QDir().mkpath(AppPaths::documents());
    benchmark::Initialize(&argc, argv);
    Ratios::runAndPrint({{"HistoryViews", "BareSqliteInsertDelete", "history record, per view", 3, kViews}});
    benchmark::Shutdown();
    Environment::replace(Environment{});
    return 0;
}
