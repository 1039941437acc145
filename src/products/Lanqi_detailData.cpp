/*
 * Keeps one SQLite connection per object, opened in the constructor from a file in the documents
 * folder, and creates the deal, mall and delivery-address tables on it. setPagesource picks which
 * of the two detail tables addAdressToSQL and details use; with a source other than 1 or 2 they
 * answer without touching the database. executes and query run SQL text as given, while the detail
 * and address writers prepare fixed statements and bind the values. Every database call holds
 * m_lock, and a failed open leaves m_db null, so each method then answers without calling SQLite.
 */
#include "products/Lanqi_detailData.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include "platform/AppPaths.h"
#include "platform/TextNumbers.h"

namespace {

// These two names must match the create statements in ensureTables; setPagesource chooses between
// them.
const QString kDealTable = QStringLiteral("dealdetaillisttable");
const QString kMallTable = QStringLiteral("malldetaillisttable");

// The text goes in as UTF-8 with an explicit byte length, and SQLITE_TRANSIENT makes SQLite copy
// it, which is needed because utf8 is freed when this returns, before the statement is stepped.
bool bindText(sqlite3_stmt *statement, int index, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

Lanqi_detailData::Lanqi_detailData(const QString &name, int pagesource) {
    // SQLite does not create missing folders, so the folder is made first or the open below would
    // fail.
    QDir().mkpath(AppPaths::documents());
    // Only a plain file name: the store stays inside the documents folder.
    const QString file =
        QDir(AppPaths::documents()).filePath(QFileInfo(name).fileName() + ".sqlite");
    // sqlite3_open can hand back a handle even when it fails, so that handle is closed and the
    // pointer cleared for the null checks elsewhere.
    if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    // With no database every create fails, and the result is not checked.
    ensureTables();
    setPagesource(pagesource);
    // The list is shared by all stores, so making any store empties it.
    AddressListArray().clear();
}

// The list is cleared before the lock is taken; only the close runs under it.
Lanqi_detailData::~Lanqi_detailData() {
    AddressListArray().clear();
    QMutexLocker locker(&m_lock);
    if (m_db) sqlite3_close(m_db);
}

// A function-local static: one list for the whole process, built on first use.
QList<QVariantMap> &Lanqi_detailData::AddressListArray() {
    static QList<QVariantMap> list;
    return list;
}

void Lanqi_detailData::setPagesource(int pagesource) {
    m_pagesource = pagesource;
    // For example 1 gives the deal table, 2 the mall table, and 0 or 3 no table, so details then
    // answers none.
    m_table = pagesource == 1   ? std::optional<QString>(kDealTable)
              : pagesource == 2 ? std::optional<QString>(kMallTable)
                                : std::nullopt;
}

bool Lanqi_detailData::ensureTables() {
    // The && chain stops at the first failing create, leaving the later tables unmade; each
    // executes call takes the lock on its own.
    return executes(QStringLiteral("create table if not exists dealdetaillisttable"
                                   "(hash_id text, details text)")) &&
           executes(QStringLiteral("create table if not exists malldetaillisttable"
                                   "(product_id text, details text)")) &&
           executes(QStringLiteral("create table if not exists dilivery_address(tk text, address text, "
                                   "address_id integer, mobile text, phone text, receiver_name text, "
                                   "uid integer primary key)"));
}

bool Lanqi_detailData::updateAddressToSQL(const QVariantMap &record) {
    QMutexLocker locker(&m_lock);
    if (!m_db) return true;
    sqlite3_stmt *statement = nullptr;
    // "replace into" with uid as the integer primary key deletes any row with the same uid before
    // inserting, so one row is kept per uid.
    if (sqlite3_prepare_v2(m_db,
                           "replace into dilivery_address(tk,address,address_id,mobile,phone,receiver_name,uid)"
                           "values(?,?,?,?,?,?,?)",
                           -1, &statement, nullptr) != SQLITE_OK)
        return true;
    // The index is the position of the matching ? in the statement, so the binding order must
    // follow the column list above.
    const auto text = [&](int index, const char *key) {
        return bindText(statement, index, record.value(QLatin1String(key)).toString());
    };
    const auto number = [&](int index, const char *key) {
        // The value is read through its text form, so an integer in the record goes through
        // toString before TextNumbers::intValue.
        return sqlite3_bind_int(statement, index, TextNumbers::intValue(record.value(QLatin1String(key)).toString())) ==
               SQLITE_OK;
    };
    // Binding stops at the first failure and the row is then not written; the result of the step
    // is not checked.
    if (text(1, "tk") && text(2, "address") && number(3, "address_id") && text(4, "mobile") && text(5, "phone") &&
        text(6, "receiver_name") && number(7, "uid"))
        sqlite3_step(statement);
    // Finalized on every path that prepared a statement, whether or not it was stepped.
    sqlite3_finalize(statement);
    return true;
}

bool Lanqi_detailData::executes(const QString &sql) {
    QMutexLocker locker(&m_lock);
    if (!m_db) return false;
    // sqlite3_exec runs every semicolon-separated statement in the text; with no callback any rows
    // produced are dropped.
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<QList<QVariantMap>> Lanqi_detailData::query(const QString &sql) {
    QMutexLocker locker(&m_lock);
    if (!m_db) return std::nullopt;
    sqlite3_stmt *statement = nullptr;
    // With a length of -1 the text is read up to its end, and only its first statement is
    // compiled; anything after it is ignored.
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    QList<QVariantMap> rows;
    int step = SQLITE_ROW;
    // step keeps the last code, so the check after the loop can tell a clean end from an error.
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantMap row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto *text =
                reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
            // Every value comes back as text, numbers included; if two columns share a name, the
            // later one replaces the earlier in the map.
            row.insert(QString::fromUtf8(sqlite3_column_name(statement, column)),
                       text ? QString::fromUtf8(text) : QString(""));
        }
        rows.append(row);
    }
    sqlite3_finalize(statement);
    // An error partway through drops the rows already read rather than returning a partial list.
    if (step != SQLITE_DONE) return std::nullopt;
    return rows;
}

bool Lanqi_detailData::addAdressToSQL(const QVariantMap &record) {
    // No table is chosen for this page source, so nothing is written.
    if (!m_table) return record.isEmpty();
    const QString key =
        m_pagesource == 1 ? QStringLiteral("hash_id") : QStringLiteral("product_id");
    QMutexLocker locker(&m_lock);
    if (!m_db) return false;
    // Table and column come only from fixed strings; for source 2 this gives "insert into
    // malldetaillisttable(product_id,details)values(?,?)".
    const QString sql = QStringLiteral("insert into %1(%2,details)values(?,?)").arg(*m_table, key);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return false;
    // A key missing from the record binds as empty text.
    const bool bound = bindText(statement, 1, record.value(key).toString()) &&
                       bindText(statement, 2, record.value(QStringLiteral("details")).toString());
    // A plain insert with no unique column, so a key stored twice gets two rows; details reads the
    // newest.
    const bool done = bound && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}

std::optional<QString> Lanqi_detailData::details(const QString &key) {
    if (!m_table) return std::nullopt;
    const QString column =
        m_pagesource == 1 ? QStringLiteral("hash_id") : QStringLiteral("product_id");
    QMutexLocker locker(&m_lock);
    if (!m_db) return std::nullopt;
    // The newest row for the key is the one with the highest rowid.
    const QString sql =
        QStringLiteral("select details from %1 where %2 = ? order by rowid desc limit 1")
            .arg(*m_table, column);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<QString> found;
    // No matching row leaves found empty; a NULL details value comes back as empty text.
    if (bindText(statement, 1, key) && sqlite3_step(statement) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        found = QString::fromUtf8(text ? text : "");
    }
    sqlite3_finalize(statement);
    return found;
}
