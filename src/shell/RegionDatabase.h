#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The region databases shipped with the program (resources/regions) and their copy into the
// documents folder.
namespace RegionDatabase {

// The folder holding "lanqi_address.sqlite" and "address.sqlite": the setting "regionsFolder",
// else resources/regions found beside or above the program.
QString resourceFolder();
QString resourcePath(const QString &fileName);

// Rows of a read-only query, one map per row, each value the column's text ("" for null);
// nothing when the database cannot be opened or the statement fails.
std::optional<QList<QVariantMap>> query(const QString &databasePath, const QString &sql);

// Creates in destination each table of source that is missing or empty there and fills it
// with the source's rows (the columns both have), in one transaction.
bool importMissingTables(const QString &source, const QString &destination);

}  // namespace RegionDatabase

// The start-up copy of the region database.
namespace StatusUtility {
// Copies the resource into Documents/destName unless a copy is already there. The copy goes
// to a temporary file that is renamed into place; an existing destination (which the record
// store may have written to) is never removed; the tables of the resource it lacks, or has
// empty, are filled in from the resource instead. Sets "CopyAddressDataSuccess".
bool createEditableCopyOfDatabaseIfNeeded(const QString &destName, const QString &resourceName);
// The launch's copy: "lanqi.sqlite3" from "lanqi_address.sqlite".
void buildDBDataFile();
}  // namespace StatusUtility

// The province choice's lists.
struct cityData {
    QString m_cityname;
    QString m_cityid;
    QString firstletter;
};

namespace ProvinceSections {

// Lower-case initial of the pinyin of the name's first character; "c" for "重庆市".
QString letterOf(const QString &provinceName);
// Pinyin of text in capitals without separators ("上海" gives "SHANGHAI").
QString pinyinCapitals(const QString &text);

struct Sections {
    QStringList sectionTitleArray;         // "当前", "热门", then the letters
    QList<QList<cityData>> cityArray;      // section 0 empty, 1 the hot regions, then letters
    QList<cityData> sectionArray;          // every province in table order
};
// rows: "province_name", "province_id", "first_letter" in table order.
Sections build(const QList<QVariantMap> &rows);
QList<cityData> hotRegions();

}  // namespace ProvinceSections
