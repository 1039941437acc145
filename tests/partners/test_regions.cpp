/*
 * Checks the region databases under resources/regions by querying them read-only through the
 * SQLite C API. rows opens the named file, runs one statement and returns each result row as its
 * columns joined with |, writing NULL for null values. The tests compare province names, codes and
 * initials in address.sqlite, and the parent links among provinces, cities and districts in
 * lanqi_address.sqlite.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>
#include <QStringList>

#include "support/TestSupport.h"

namespace {

// Rows of a query over a read-only database, each row's columns joined by "|".
QStringList rows(const QString &file, const char *sql) {
    QStringList result;
    sqlite3 *db = nullptr;
    const QByteArray path = TestSupport::sourcePath("resources/regions/" + file).toUtf8();
    // A failed open still calls sqlite3_close, since SQLite can return a handle even then; a file
    // that cannot be opened gives an empty list.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return result;
    }
    sqlite3_stmt *statement = nullptr;
    // A statement that fails to prepare yields no rows, and sqlite3_finalize accepts the null
    // statement left in that case.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto *text = sqlite3_column_text(statement, i);
                // Every column is read as text, so numbers come back as strings, such as "31" from
                // count(*).
                columns << (text ? QString::fromUtf8(reinterpret_cast<const char *>(text))
                                 : QStringLiteral("NULL"));
            }
            result << columns.join('|');
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

TEST(RegionDatabasesTest, ProvinceTableHoldsEveryProvinceWithItsCode) {
    const QStringList provinces =
        rows("address.sqlite", "select province_name, province_id, first_letter from province");
    // 31 rows, and each listed row must appear exactly as name|code|first letter.
    EXPECT_EQ(provinces.size(), 31);
    for (const char *expected : {"北京市|110000|B", "天津市|120000|T", "上海市|310000|S",
                                 "重庆市|500000|C", "广东省|440000|G", "浙江省|330000|Z"})
        EXPECT_TRUE(provinces.contains(QString::fromUtf8(expected))) << expected;
}

TEST(RegionDatabasesTest, RegionRowsLinkProvincesCitiesAndDistricts) {
    const char *table = "y_k___system_address_data";
    // Rows with no parent, the top level, must number 31 like the province table.
    EXPECT_EQ(rows("lanqi_address.sqlite",
                   "select count(*) from y_k___system_address_data where mparentid is null"),
              QStringList{"31"})
        << table;
    // Ordering by mid lets the whole list be compared exactly.
    EXPECT_EQ(rows("lanqi_address.sqlite",
                   "select mid, mname from y_k___system_address_data where mparentid='500000' "
                   "order by mid"),
              (QStringList{"500100|重庆市", "500200|县"}));
    const QStringList guangdong =
        rows("lanqi_address.sqlite",
             "select mname from y_k___system_address_data where mparentid='440000'");
    EXPECT_TRUE(guangdong.contains("广州市"));
    EXPECT_TRUE(guangdong.contains("深圳市"));
    // Districts are found through their city's id used as the parent.
    EXPECT_TRUE(rows("lanqi_address.sqlite",
                     "select mname from y_k___system_address_data where mparentid='440300'")
                    .contains("南山区"));
    // Every city and district hangs under a row that exists.
    EXPECT_EQ(rows("lanqi_address.sqlite",
                   "select count(*) from y_k___system_address_data c where c.mparentid is not "
                   "null and not exists (select 1 from y_k___system_address_data p where p.mid = "
                   "c.mparentid)"),
              QStringList{"0"});
}

}  // namespace
