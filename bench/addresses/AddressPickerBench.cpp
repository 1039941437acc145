// The region picker choosing every province in turn (the city column and the district column of
// its first city refilled from the record store) beside bare SQLite selects of the same rows on
// the same database (target: at most 1.5 times the bare selects).
#include "support/BenchApp.h"

#include <QFile>
#include <sqlite3.h>

#include "checkout/YKCityPickerView.h"
#include "foundation/RecordStore.h"
#include "shell/RegionDatabase.h"
#include "shell/StatusUtility.h"

namespace {

// The address form's data source, without the form.
class StoreRegions : public YKCityPickerDataSource {
public:
    QList<YK_SystemAddressDataPtr> provinceArray() override {
        return StatusUtility::SystemAddressDataWithParentId(nullptr);
    }
    QList<YK_SystemAddressDataPtr> cityArrayByProvince(const YK_SystemAddressData *p) override {
        return StatusUtility::SystemAddressDataWithParentId(p);
    }
    QList<YK_SystemAddressDataPtr> areaArrayByCity(const YK_SystemAddressData *c) override {
        return StatusUtility::SystemAddressDataWithParentId(c);
    }
};

// Builds the picker once at a fixed 320 by 216 frame and gives it the record-store source before
// anything is read from it. Only the selections inside the loop are timed.
void BM_PickerRefillEveryProvince(benchmark::State &state) {
    StoreRegions source;
    YKCityPickerView picker(QRect(0, 0, 320, 216));
    picker.setDataSource(&source);
    // The province count is taken once, outside the timed loop. Each iteration then selects every
    // province row of component 0 in turn.
    const int provinces = int(picker.currentProvinceArray().size());
    qint64 rows = 0;
    for (auto _ : Instructions::counted(state)) {
        for (int row = 0; row < provinces; ++row) {
            // Selecting a province in component 0 refills the city column and the district column.
            // The sizes read right after are the rows that selection loaded.
            picker.pickerViewDidSelectRow(picker.pickerView(), row, 0);
            rows += picker.currentCityArray().size() + picker.currentAreaArray().size();
        }
    }
    // kAvgIterations divides the running total by the number of iterations, so "rows" is the rows
    // of one full pass over the provinces. The bare benchmark reports a counter of the same name,
    // so equal values show both read the same rows.
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PickerRefillEveryProvince)->Unit(benchmark::kMillisecond);

// The same rows read with plain prepared statements: each province's cities, then the districts
// of its first city.
void BM_BareSelectsEveryProvince(benchmark::State &state) {
    sqlite3 *db = nullptr;
    // Opened read-only on the file the record store itself uses, so the bare selects read the same
    // rows the picker's source reads.
    sqlite3_open_v2(QFile::encodeName(RecordStore::databasePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *provinces = nullptr;
    sqlite3_stmt *children = nullptr;
    // The province statement is stepped to its end once, before timing. Only the child statement
    // is reused inside the loop.
    sqlite3_prepare_v2(db, "SELECT mid, mname, mparentid FROM y_k___system_address_data WHERE mparentid IS NULL ORDER BY pk",
                       -1, &provinces, nullptr);
    sqlite3_prepare_v2(db, "SELECT mid, mname, mparentid FROM y_k___system_address_data WHERE mparentid = ? ORDER BY pk",
                       -1, &children, nullptr);
    QStringList provinceIds;
    while (sqlite3_step(provinces) == SQLITE_ROW)
        provinceIds << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(provinces, 0)));
    // Resets before binding so the one prepared statement can be run again after a previous parent
    // ran to SQLITE_DONE. SQLITE_STATIC needs the parent's bytes alive until stepping ends; the
    // caller's temporary from toUtf8() lives until the call returns. Each name is converted to a
    // QString and kept from being optimised away.
    const auto select = [children](const QByteArray &parent, QStringList *ids) {
        sqlite3_reset(children);
        sqlite3_bind_text(children, 1, parent.constData(), int(parent.size()), SQLITE_STATIC);
        while (sqlite3_step(children) == SQLITE_ROW) {
            const QString id = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(children, 0)));
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(children, 1)));
            benchmark::DoNotOptimize(name);
            // A null list only reads the rows; both calls in the loop pass a list, because the
            // city ids are needed to pick the first city.
            if (ids) ids->append(id);
        }
    };
    qint64 rows = 0;
    for (auto _ : Instructions::counted(state)) {
        for (const QString &province : provinceIds) {
            QStringList cities;
            select(province.toUtf8(), &cities);
            QStringList areas;
            // Districts are read only for the first city. A province with no cities adds just its
            // zero cities to the count.
            if (!cities.isEmpty()) select(cities.first().toUtf8(), &areas);
            rows += cities.size() + areas.size();
        }
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    // Finalized after timing; the province statement was already stepped to SQLITE_DONE before the
    // loop.
    sqlite3_finalize(provinces);
    sqlite3_finalize(children);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSelectsEveryProvince)->Unit(benchmark::kMillisecond);

}  // namespace

// The setup lambda builds the database file before any benchmark opens it. The ratio row pairs the
// picker with its bare selects at the 1.5 target.
int main(int argc, char **argv) {
    return runScreenBenchmarks(argc, argv, [] { StatusUtility::buildDBDataFile(); }, {},
                               {{"BM_PickerRefillEveryProvince", "BM_BareSelectsEveryProvince", "region picker refill", 1.5}});
}
