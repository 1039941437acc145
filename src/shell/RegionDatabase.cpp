/*
 * Finds the shipped region databases, merges them into the documents copy and turns province rows
 * into lettered sections. resourceFolder searches upward from the executable.
 * createEditableCopyOfDatabaseIfNeeded either copies the resource through a temporary file or,
 * when the destination exists, calls importMissingTables to add absent or empty tables in one
 * SQLite transaction. query reads any statement into text maps. ProvinceSections uses a cached ICU
 * Han-Latin transliterator to group province rows by pinyin initial behind two leading sections.
 */
#include "shell/RegionDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <optional>
#include <memory>
#include <sqlite3.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"

namespace RegionDatabase {

// A non-empty regionsFolder setting is returned without checking that it exists; otherwise the
// search starts at the executable's folder.
QString resourceFolder() {
    const QString configured = Settings::current().value("regionsFolder");
    if (!configured.isEmpty())
        return configured;
    // A build runs from inside the source tree; an installed program has share/lanqi/regions.
    QDir dir(QCoreApplication::applicationDirPath());
    // Checks the start folder and up to five parents (six folders in all), trying both layouts in
    // each. A folder counts only if address.sqlite is in it, and reaching the root ends the search
    // early.
    for (int up = 0; up < 6; ++up) {
        for (const char *candidate : {"resources/regions", "share/lanqi/regions"}) {
            const QString path = dir.filePath(QString::fromLatin1(candidate));
            if (QFileInfo::exists(path + QStringLiteral("/address.sqlite")))
                return path;
        }
        if (!dir.cdUp())
            break;
    }
    // Empty when nothing is found; resourcePath then gives an empty path too.
    return {};
}

QString resourcePath(const QString &fileName) {
    const QString folder = resourceFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileName;
}

namespace {

// Quotes a name as an SQL identifier, doubling inner quotes: my"t becomes "my""t".
QString quotedName(const QString &name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

QStringList columnsOf(sqlite3 *db, const QString &schema, const QString &table) {
    QStringList columns;
    sqlite3_stmt *statement = nullptr;
    const QByteArray sql =
        QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quotedName(table)).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
    }
    // Finalizing is done even when prepare failed; SQLite accepts a null statement here.
    sqlite3_finalize(statement);
    return columns;
}

bool execute(sqlite3 *db, const QString &sql) {
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Only the first column of the first row is read; a failed prepare or an empty result gives
// nothing.
std::optional<qint64> scalar(sqlite3 *db, const QString &sql) {
    sqlite3_stmt *statement = nullptr;
    std::optional<qint64> value;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

}  // namespace

// Opens destination read-write without SQLITE_OPEN_CREATE, so the file must already exist. URI
// names are allowed so that the ATTACH below can take a file: URI.
bool importMissingTables(const QString &source, const QString &destination) {
    sqlite3 *raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI;
    // sqlite3_open_v2 can hand back a handle even on failure, so it is closed before returning.
    if (sqlite3_open_v2(QFile::encodeName(destination).constData(), &raw, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return false;
    }
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    // Waits up to two seconds on a lock held by another connection before a step reports busy.
    sqlite3_busy_timeout(db.get(), 2000);
    // The source is attached with mode=ro so its file is not written. Fully encoding the URI keeps
    // characters such as spaces or '?' in the path from being read as URI syntax.
    QUrl uri = QUrl::fromLocalFile(source);
    uri.setScheme(QStringLiteral("file"));
    uri.setQuery(QStringLiteral("mode=ro"));
    sqlite3_stmt *attach = nullptr;
    if (sqlite3_prepare_v2(db.get(), "ATTACH DATABASE ? AS src", -1, &attach, nullptr) != SQLITE_OK)
        return false;
    const QByteArray uriText = uri.toString(QUrl::FullyEncoded).toUtf8();
    // Binding the URI as a parameter avoids quoting the path into the SQL text.
    sqlite3_bind_text(attach, 1, uriText.constData(), int(uriText.size()), SQLITE_TRANSIENT);
    const bool attached = sqlite3_step(attach) == SQLITE_DONE;
    sqlite3_finalize(attach);
    if (!attached)
        return false;

    QList<std::pair<QString, QString>> tables;  // name, creating statement
    {
        sqlite3_stmt *list = nullptr;
        // Internal sqlite_ tables are skipped. Each creating statement is replayed as-is, so a
        // missing table is made in main with the source's own definition.
        if (sqlite3_prepare_v2(db.get(),
                               "SELECT name, sql FROM src.sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite_%'",
                               -1, &list, nullptr) != SQLITE_OK)
            return false;
        while (sqlite3_step(list) == SQLITE_ROW)
            tables.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0))),
                           QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 1)))});
        sqlite3_finalize(list);
    }
    // BEGIN IMMEDIATE takes the write lock up front, so either every table is added or, after any
    // failure, none is.
    bool ok = execute(db.get(), QStringLiteral("BEGIN IMMEDIATE"));
    for (const auto &[table, create] : tables) {
        if (!ok)
            break;
        QStringList present = columnsOf(db.get(), QStringLiteral("main"), table);
        // A table that exists with at least one row is left alone. One with no rows, or whose
        // count fails (value_or gives 0), is filled.
        if (!present.isEmpty() &&
            scalar(db.get(), QStringLiteral("SELECT count(*) FROM main.%1").arg(quotedName(table))).value_or(0) > 0)
            continue;  // there and filled: the store's own
        // Columns are read again after the create. If the create failed, the list stays empty and
        // no insert follows.
        if (present.isEmpty()) {
            ok = execute(db.get(), create);
            present = columnsOf(db.get(), QStringLiteral("main"), table);
        }
        // Only columns both copies have are copied, by name. For example, source (id, name, code)
        // into an existing empty main (id, name) copies id and name.
        QStringList shared;
        for (const QString &column : columnsOf(db.get(), QStringLiteral("src"), table))
            if (present.contains(column))
                shared << quotedName(column);
        // A table with no shared columns is passed over without counting as a failure.
        if (ok && !shared.isEmpty())
            ok = execute(db.get(), QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM src.%1")
                                       .arg(quotedName(table), shared.join(QStringLiteral(", "))));
    }
    // The rollback's own result is ignored; the false return reports the failure.
    if (!ok) {
        execute(db.get(), QStringLiteral("ROLLBACK"));
        return false;
    }
    return execute(db.get(), QStringLiteral("COMMIT"));
}

// Opens read-only, so a missing file fails rather than being created.
std::optional<QList<QVariantMap>> query(const QString &databasePath, const QString &sql) {
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &raw,
                        SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return std::nullopt;
    }
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &statement, nullptr) !=
        SQLITE_OK)
        return std::nullopt;
    QList<QVariantMap> rows;
    int step = SQLITE_ROW;
    // Any step result other than a row ends the loop. Only SQLITE_DONE counts as success, so an
    // error partway drops the rows already read.
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantMap row;
        // Every value is read as text, numbers included. A column name repeated in the select
        // keeps only its last value in the map.
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto *text = sqlite3_column_text(statement, column);
            row.insert(QString::fromUtf8(sqlite3_column_name(statement, column)),
                       text ? QString::fromUtf8(reinterpret_cast<const char *>(text))
                            : QString(""));
        }
        rows << row;
    }
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

}  // namespace RegionDatabase

namespace StatusUtility {

using RegionDatabase::importMissingTables;
using RegionDatabase::resourcePath;

// Returns true when an existing destination is kept and, if the resource is found, its merge
// succeeds. Returns false when there is no resource to copy or when the copy or rename fails.
bool createEditableCopyOfDatabaseIfNeeded(const QString &destName, const QString &resourceName) {
    auto &defaults = UserDefaults::standard();
    const QString destination = AppPaths::documents() + QLatin1Char('/') + destName;
    const QString source = resourcePath(resourceName);
    if (QFileInfo::exists(destination)) {
        // Whatever stands there now belongs to the record store; a copy never replaces it.
        // The region tables it lacks (the store made the file first, or a damaged store was
        // started afresh) are filled in from the resource.
        if (!source.isEmpty() && QFileInfo::exists(source) && !importMissingTables(source, destination))
            return false;
        // The flag is written only when not already set, which avoids a sync on every launch.
        if (!defaults.boolean("CopyAddressDataSuccess")) {
            defaults.setValue("CopyAddressDataSuccess", true);
            defaults.synchronize();
        }
        return true;
    }
    // With no destination and no resource there is nothing to copy, and the flag stays as it was.
    if (source.isEmpty() || !QFileInfo::exists(source))
        return false;
    AppPaths::ensureDir(AppPaths::documents());
    // Copying to a side file and renaming means a partial copy never appears under the final name.
    // A side file left by an earlier run is removed first.
    const QString temporary = destination + QStringLiteral(".copying");
    QFile::remove(temporary);
    if (!WholeFile::copy(source, temporary))
        return false;
    // QFile::rename does not overwrite, so it fails if the destination appeared meanwhile. The
    // side file is then removed and the existing file is kept.
    if (!QFile::rename(temporary, destination)) {
        QFile::remove(temporary);
        return false;
    }
    defaults.setValue("CopyAddressDataSuccess", true);
    defaults.synchronize();
    return true;
}

// The result is dropped here; a failed copy only leaves the flag as it was.
void buildDBDataFile() {
    createEditableCopyOfDatabaseIfNeeded(QStringLiteral("lanqi.sqlite3"),
                                         QStringLiteral("lanqi_address.sqlite"));
}

}  // namespace StatusUtility

namespace ProvinceSections {

namespace {
// Built once on first use, with static initialisation that is safe across threads, and kept for
// the process. It is null if ICU cannot build the Han-Latin then Latin-ASCII chain; pinyin then
// passes text through unchanged.
icu::Transliterator *transliterator() {
    static std::unique_ptr<icu::Transliterator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            "Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return instance.get();
}

QString pinyin(const QString &text) {
    icu::Transliterator *converter = transliterator();
    if (!converter)
        return text;
    // QString and ICU both hold UTF-16 code units, so no encoding conversion is needed either way.
    icu::UnicodeString value(reinterpret_cast<const UChar *>(text.utf16()),
                             static_cast<int32_t>(text.size()));
    converter->transliterate(value);
    return QString(reinterpret_cast<const QChar *>(value.getBuffer()), value.length());
}
}  // namespace

// Only the first character is transliterated; for example 广 spelled "guang" gives "g". A name
// whose first character spells to nothing gets an empty letter and lands in no letter section.
QString letterOf(const QString &provinceName) {
    // The converter reads 重 as "zhong"; the city is "Chongqing".
    if (provinceName == QStringLiteral("重庆市"))
        return QStringLiteral("c");
    const QString spelled = pinyin(provinceName.left(1)).trimmed();
    return spelled.isEmpty() ? QString() : spelled.left(1).toLower();
}

// ICU separates syllables with spaces, which are removed after upper-casing.
QString pinyinCapitals(const QString &text) {
    QString spelled = pinyin(text).toUpper();
    spelled.remove(QLatin1Char(' '));
    return spelled;
}

// A fixed list in this order with empty first letters; none of it is read from the database.
QList<cityData> hotRegions() {
    return {{QStringLiteral("北京市"), "110000", {}}, {QStringLiteral("天津市"), "120000", {}},
            {QStringLiteral("上海市"), "310000", {}}, {QStringLiteral("重庆市"), "500000", {}},
            {QStringLiteral("广东省"), "440000", {}}, {QStringLiteral("浙江省"), "330000", {}}};
}

Sections build(const QList<QVariantMap> &rows) {
    Sections out;
    // Seeding "c" makes a "c" section exist even when no row's name starts with that letter; it
    // may then hold no rows.
    QStringList letters{QStringLiteral("c")};
    QList<QString> rowLetters;
    for (const QVariantMap &row : rows) {
        const QString letter = letterOf(row.value("province_name").toString());
        // Letters are kept per row so the grouping below does not transliterate each name again
        // for every section.
        rowLetters << letter;
        if (!letter.isEmpty() && !letters.contains(letter))
            letters << letter;
    }
    // Titles and cityArray share positions, so section n of one matches entry n of the other.
    // Sorting the letters before both are filled keeps them aligned.
    letters.sort();
    out.sectionTitleArray << QStringLiteral("当前") << QStringLiteral("热门") << letters;
    // The empty list and the hot regions match the two leading titles.
    out.cityArray << QList<cityData>() << hotRegions();
    // Each section keeps rows in table order. Every row is scanned once per letter, so the cost
    // grows with rows times letters.
    for (const QString &letter : letters) {
        QList<cityData> section;
        for (int i = 0; i < rows.size(); ++i) {
            if (rowLetters[i] == letter)
                section << cityData{rows[i].value("province_name").toString(),
                                    rows[i].value("province_id").toString(), {}};
        }
        out.cityArray << section;
    }
    // sectionArray is the only list carrying first_letter, and it takes that value from the row
    // rather than computing it.
    for (const QVariantMap &row : rows)
        out.sectionArray << cityData{row.value("province_name").toString(),
                                     row.value("province_id").toString(),
                                     row.value("first_letter").toString()};
    return out;
}

}  // namespace ProvinceSections
