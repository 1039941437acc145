/*
 * Stores QObject record classes in SQLite. RecordClassInfo::of reads a class's stored, writable
 * properties once, maps scalar ones to columns and list or map ones to side tables keyed by
 * parent_pk and position. RecordStore keeps one connection, opened lazily by ensureOpen at
 * databasePath. Each public operation takes m_mutex, makes sure the store and the table exist, and
 * runs its SQL through Statement, which borrows prepared statements from a per-connection cache
 * and hands them back when it goes out of scope. Writes run inside BEGIN IMMEDIATE and roll back
 * on any failed step; a file SQLite reports as damaged is renamed aside and a fresh one is
 * started.
 */
#include "foundation/RecordStore.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QMutex>
#include <memory>

#include "foundation/YK_BaseData.h"
#include "platform/AppPaths.h"
#include "platform/TextNumbers.h"

Q_LOGGING_CATEGORY(lcRecords, "lanqi.records")

namespace {

// Embedded quotes are doubled, so any property-derived name is a valid identifier: a"b becomes
// "a""b".
QString quoted(const QString &identifier) {
    return '"' + QString(identifier).replace('"', "\"\"") + '"';
}

// Dates are stored as REAL seconds since the epoch and bools as TEXT "1" or "0", matching
// Statement::bind.
const char *sqlType(RecordClassInfo::Kind kind) {
    switch (kind) {
    case RecordClassInfo::Integer:
        return "INTEGER";
    case RecordClassInfo::Real:
    case RecordClassInfo::Date:
        return "REAL";
    case RecordClassInfo::Bool:
    case RecordClassInfo::Text:
        return "TEXT";
    }
    return "TEXT";
}

// Any other type gives none, and of() then skips that property with a warning. List and map types
// are caught before this is asked.
std::optional<RecordClassInfo::Kind> kindOf(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        return RecordClassInfo::Integer;
    case QMetaType::Bool:
        return RecordClassInfo::Bool;
    case QMetaType::Double:
    case QMetaType::Float:
        return RecordClassInfo::Real;
    case QMetaType::QString:
        return RecordClassInfo::Text;
    case QMetaType::QDateTime:
        return RecordClassInfo::Date;
    default:
        return std::nullopt;
    }
}

// Prepared statements kept per connection, by their text: a product view runs the same few
// statements every time, and preparing them costs more than running them. A statement in use
// is out of the cache, so two uses never share one; the cache has its own lock, as stores of
// other files may be used from other threads.
QHash<sqlite3 *, QHash<QByteArray, sqlite3_stmt *>> &preparedStatements() {
    static QHash<sqlite3 *, QHash<QByteArray, sqlite3_stmt *>> cache;
    return cache;
}
QMutex &preparedLock() {
    static QMutex lock;
    return lock;
}

// Cached statements must be finalized before the connection closes; sqlite3_close_v2 otherwise
// keeps the connection alive as long as unfinalized statements remain.
void finalizePrepared(sqlite3 *db) {
    QMutexLocker locker(&preparedLock());
    for (sqlite3_stmt *stmt : preparedStatements().take(db))
        sqlite3_finalize(stmt);
}

class Statement {
public:
    // A kept statement with exactly this text is taken out of the cache, so no other Statement can
    // use it at the same time. Only when none is kept is a new one prepared. A failed prepare
    // leaves the object testing false.
    Statement(sqlite3 *db, const QString &sql) : m_db(db), m_text(sql.toUtf8()) {
        {
            QMutexLocker locker(&preparedLock());
            auto it = preparedStatements().find(db);
            if (it != preparedStatements().end())
                m_stmt = it->take(m_text);
        }
        if (m_stmt)
            return;
        if (sqlite3_prepare_v3(db, m_text.constData(), int(m_text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                               nullptr) != SQLITE_OK) {
            qCWarning(lcRecords) << "prepare failed:" << sqlite3_errmsg(db);
            m_stmt = nullptr;
        }
    }
    ~Statement() {
        if (!m_stmt)
            return;
        // The statement is reset and its bindings cleared, so the next borrower starts from a
        // clean statement with no stale values.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        QMutexLocker locker(&preparedLock());
        QHash<QByteArray, sqlite3_stmt *> &kept = preparedStatements()[m_db];
        // If another Statement with the same text was handed back first (two were in use at once),
        // this copy is finalized, so the cache holds one statement per text.
        if (kept.contains(m_text))
            sqlite3_finalize(m_stmt);
        else
            kept.insert(m_text, m_stmt);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    explicit operator bool() const { return m_stmt != nullptr; }
    sqlite3_stmt *get() const { return m_stmt; }

    // An invalid or null value binds NULL whatever the kind. A date goes in as seconds with a
    // millisecond fraction: 1500 ms after the epoch is stored as 1.5.
    void bind(int index, RecordClassInfo::Kind kind, const QVariant &value) {
        if (!value.isValid() || value.isNull()) {
            sqlite3_bind_null(m_stmt, index);
            return;
        }
        switch (kind) {
        case RecordClassInfo::Integer:
            sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case RecordClassInfo::Real:
            sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case RecordClassInfo::Date:
            sqlite3_bind_double(m_stmt, index,
                                double(value.toDateTime().toMSecsSinceEpoch()) / 1000.0);
            break;
        case RecordClassInfo::Bool:
            sqlite3_bind_text(m_stmt, index, value.toBool() ? "1" : "0", 1, SQLITE_TRANSIENT);
            break;
        case RecordClassInfo::Text: {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        }
    }

    QVariant column(int index, RecordClassInfo::Kind kind) const {
        // A NULL comes back as an empty string for Text and an invalid date for Date, but as an
        // invalid QVariant for the other kinds, so a NULL integer is not read as 0.
        if (sqlite3_column_type(m_stmt, index) == SQLITE_NULL) {
            if (kind == RecordClassInfo::Text)
                return QString();
            if (kind == RecordClassInfo::Date)
                return QDateTime();
            return {};
        }
        switch (kind) {
        case RecordClassInfo::Integer:
            return qlonglong(sqlite3_column_int64(m_stmt, index));
        case RecordClassInfo::Real:
            return sqlite3_column_double(m_stmt, index);
        case RecordClassInfo::Date:
            // This reverses bind's seconds: 1.5 becomes 1500 ms; finer fractions are truncated
            // toward zero.
            return QDateTime::fromMSecsSinceEpoch(
                qint64(sqlite3_column_double(m_stmt, index) * 1000.0));
        case RecordClassInfo::Bool:
        case RecordClassInfo::Text: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
            const QString value = QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index));
            if (kind == RecordClassInfo::Bool)
                return TextNumbers::boolValue(value);
            return value;
        }
        }
        return {};
    }

private:
    sqlite3 *m_db;
    QByteArray m_text;
    sqlite3_stmt *m_stmt = nullptr;
};

}  // namespace

// Either the stored column name or the C++ property name matches; the first column in declaration
// order wins.
const RecordClassInfo::Column *RecordClassInfo::columnNamed(const QString &name) const {
    for (const Column &column : columns) {
        if (column.name == name || QString::fromLatin1(column.property) == name)
            return &column;
    }
    return nullptr;
}

// Each meta-object is described once, under a static mutex, and the description is kept for the
// life of the process.
const RecordClassInfo &RecordClassInfo::of(const QMetaObject *meta) {
    static QMutex mutex;
    // Values held by pointer: callers keep references while other classes are added.
    static QHash<const QMetaObject *, std::shared_ptr<const RecordClassInfo>> known;
    QMutexLocker locker(&mutex);
    auto found = known.constFind(meta);
    if (found != known.constEnd())
        return **found;

    RecordClassInfo info;
    info.table = YK_BaseData::storageName(QString::fromLatin1(meta->className()));
    // Only the properties the record classes declare: QObject's own are not stored.
    const int first = YK_BaseData::staticMetaObject.propertyOffset();
    for (int i = first; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored() || !property.isWritable())
            continue;
        const int type = property.typeId();
        if (type == QMetaType::QVariantMap || type == QMetaType::QVariantList ||
            type == QMetaType::QStringList) {
            // The side table is named after the table plus the property's storage name; isMap
            // records whether element keys must be kept.
            info.collections.append(
                {info.table + u'_' + YK_BaseData::storageName(QString::fromLatin1(property.name())),
                 QByteArray(property.name()), type == QMetaType::QVariantMap});
            continue;
        }
        const auto kind = kindOf(type);
        if (!kind) {
            qCWarning(lcRecords) << meta->className() << property.name() << "is not storable";
            continue;
        }
        info.columns.append({YK_BaseData::storageName(QString::fromLatin1(property.name())),
                             QByteArray(property.name()), *kind});
    }
    auto stored = std::make_shared<const RecordClassInfo>(std::move(info));
    known.insert(meta, stored);
    return *stored;
}

RecordStore &RecordStore::shared() {
    static RecordStore store;
    return store;
}

// The name comes from the application name, lowercased with spaces removed: "My App" becomes
// "myapp.sqlite3". ensureOpen recomputes it on each call and reopens when it changes.
QString RecordStore::databasePath() {
    QString name = QCoreApplication::applicationName().toLower();
    name.remove(' ');
    if (name.isEmpty())
        name = QStringLiteral("lanqi");
    return AppPaths::documents() + '/' + name + ".sqlite3";
}

// Runs statements that return no rows. SQLite allocates the error text, so it must be freed here.
bool RecordStore::exec(const char *sql) {
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        qCWarning(lcRecords) << "statement failed:" << (message ? message : "");
        sqlite3_free(message);
        return false;
    }
    return true;
}

void RecordStore::close() {
    QMutexLocker locker(&m_mutex);
    closeHandle();
    // Clearing the path makes the next operation reopen, and clearing the table set makes it
    // recheck every table.
    m_path.clear();
    m_tables.clear();
}

RecordStore::OpenResult RecordStore::openAt(const QString &path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const auto outcome = [this] {
        // Locked is somebody else's moment, never damage; only a file SQLite calls corrupt
        // or not a database is.
        const int code = m_db ? (sqlite3_extended_errcode(m_db) & 0xff) : SQLITE_CANTOPEN;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return OpenResult::Busy;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return OpenResult::Damaged;
        return OpenResult::Failed;
    };
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) !=
        SQLITE_OK) {
        qCWarning(lcRecords) << "cannot open the record database:" << sqlite3_errmsg(m_db);
        return outcome();
    }
    // The open runs as the window starts: a holder met now is reported at once, never waited
    // for; operations on the open store wait the busy time-out.
    sqlite3_busy_timeout(m_db, 0);
    AppPaths::restrictFile(path);
    // auto_vacuum only takes effect on a new file, before any table exists; on an older file it is
    // left unchanged.
    if (!exec("PRAGMA encoding = \"UTF-8\"") || !exec("PRAGMA auto_vacuum = 1"))
        return outcome();
    // Saves happen on the main thread as products are viewed: a write-ahead log keeps each
    // one cheap while a crash still leaves a consistent database.
    if (!exec("PRAGMA journal_mode = WAL") || !exec("PRAGMA synchronous = NORMAL"))
        return outcome();
    // A damaged file must not take the app down: check it before trusting it.
    Statement check(m_db, "PRAGMA quick_check");
    if (!check)
        return outcome();
    // quick_check yields a single row "ok" when it finds nothing; otherwise its first row is a
    // problem report and the file is treated as damaged.
    const int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW)
        return outcome();
    if (check.column(0, RecordClassInfo::Text).toString() != QLatin1String("ok"))
        return OpenResult::Damaged;
    // The normal busy wait is switched on only once the file has passed its check.
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    return OpenResult::Ok;
}

// If the probe cannot open the file, held stays false and the real open reports the failure. The
// rollback releases the write lock the probe just took.
bool RecordStore::isHeldElsewhereNow(const QString &path) {
    // A connection of its own that waits for nothing and asks for the write lock: under a
    // write-ahead log a read passes another's write lock, and the open would then wait on it.
    sqlite3 *probe = nullptr;
    bool held = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &probe, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(probe, 0);
        const int code = sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) & 0xff;
        held = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        if (code == SQLITE_OK) sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(probe);
    return held;
}

void RecordStore::closeHandle() {
    if (m_db) {
        finalizePrepared(m_db);
        sqlite3_close_v2(m_db);
    }
    m_db = nullptr;
}

bool RecordStore::ensureOpen() {
    const QString path = databasePath();
    // A different path, for example after the application name changed, closes the old connection.
    // The table set is dropped because the new file may lack those tables.
    if (m_db && path == m_path)
        return true;
    closeHandle();
    m_tables.clear();
    m_path = path;
    if (!AppPaths::ensureDir(QFileInfo(path).absolutePath()))
        return false;
    m_lastOpenWasBusy = false;
    OpenResult result = OpenResult::Failed;
    // The first open happens as the window starts: a store another holder keeps locked is
    // reported at once instead of waiting out the busy time-out on the window's thread.
    if (QFileInfo::exists(path) && isHeldElsewhereNow(path)) {
        qCWarning(lcRecords) << "the record database cannot be opened now (locked)";
        m_lastOpenWasBusy = true;
        m_path.clear();
        return false;
    }
    // The second attempt happens only when the first found the file busy; Damaged and Failed stop
    // at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        result = openAt(path);
        if (result == OpenResult::Ok)
            return true;
        closeHandle();
        if (result != OpenResult::Busy)
            break;
    }
    if (result == OpenResult::Damaged) {
        // Kept beside under its date, with its log, and a fresh store started.
        const QString stamp =
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString aside = path + QStringLiteral(".damaged-") + stamp;
        // A second damage within the same second gets "-2", "-3" and so on appended, so an earlier
        // copy is never overwritten.
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
        qCWarning(lcRecords) << "the record database is damaged; kept as" << aside;
        // The journal, log and shared-memory files move with the main file, so the fresh store
        // does not replay the old log.
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));
        // The fresh store is tried once; if that fails too, the store stays closed until the next
        // call.
        if (openAt(path) == OpenResult::Ok)
            return true;
        closeHandle();
    } else {
        // Busy (another holder) or any other failure: nothing is deleted; the next operation
        // tries again.
        qCWarning(lcRecords) << "the record database cannot be opened now"
                             << (result == OpenResult::Busy ? "(locked)" : "");
    }
    // This flag lets callers tell a store that is only locked from one that cannot be opened.
    // m_path is cleared on every failure so that the next call retries.
    m_lastOpenWasBusy = result == OpenResult::Busy;
    m_path.clear();
    return false;
}

bool RecordStore::ensureTable(const RecordClassInfo &info) {
    if (m_tables.contains(info.table))
        return true;
    QStringList columns{QStringLiteral("pk INTEGER PRIMARY KEY")};
    for (const auto &column : info.columns)
        columns.append(quoted(column.name) + ' ' + sqlType(column.kind));
    const QString create = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                               .arg(quoted(info.table), columns.join(", "));
    Statement statement(m_db, create);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_DONE)
        return false;

    // A table made by an older build may lack newer columns.
    QSet<QString> present;
    Statement pragma(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(info.table)));
    while (pragma && sqlite3_step(pragma.get()) == SQLITE_ROW)
        present.insert(pragma.column(1, RecordClassInfo::Text).toString());
    for (const auto &column : info.columns) {
        if (present.contains(column.name))
            continue;
        Statement alter(m_db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                  .arg(quoted(info.table), quoted(column.name),
                                       QLatin1String(sqlType(column.kind))));
        if (!alter || sqlite3_step(alter.get()) != SQLITE_DONE)
            return false;
    }
    for (const auto &collection : info.collections) {
        Statement side(m_db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (pk INTEGER PRIMARY KEY, "
                                            "parent_pk INTEGER, position INTEGER, key TEXT, "
                                            "value TEXT)")
                                 .arg(quoted(collection.sideTable)));
        if (!side || sqlite3_step(side.get()) != SQLITE_DONE)
            return false;
    }
    m_tables.insert(info.table);
    return true;
}

// Side rows are deleted collection by collection; the first failure stops the loop, and the
// caller's transaction decides whether earlier deletions stay.
bool RecordStore::removeCollections(const RecordClassInfo &info, qint64 pk) {
    for (const auto &collection : info.collections) {
        Statement clear(m_db, QStringLiteral("DELETE FROM %1 WHERE parent_pk = ?")
                                  .arg(quoted(collection.sideTable)));
        if (!clear)
            return false;
        sqlite3_bind_int64(clear.get(), 1, pk);
        if (sqlite3_step(clear.get()) != SQLITE_DONE)
            return false;
    }
    return true;
}

// Collections are replaced, never merged: old elements go first. Each element is wrapped in a
// one-element JSON array so that a bare string or number can be written as a JSON document; "red"
// is stored as ["red"]. Map elements follow QVariantMap's key order, positions count from 0, and
// list elements get a NULL key.
bool RecordStore::saveCollections(const RecordClassInfo &info, qint64 pk, const QVariantMap &values) {
    if (!removeCollections(info, pk))
        return false;
    for (const auto &collection : info.collections) {
        const QVariant value = values.value(QString::fromLatin1(collection.property));
        QList<QPair<QString, QVariant>> elements;
        if (collection.isMap) {
            const QVariantMap map = value.toMap();
            for (auto it = map.constBegin(); it != map.constEnd(); ++it)
                elements.append({it.key(), it.value()});
        } else {
            for (const QVariant &element : value.toList())
                elements.append({QString(), element});
        }
        for (int position = 0; position < elements.size(); ++position) {
            Statement insert(m_db, QStringLiteral("INSERT INTO %1 (parent_pk, position, key, value) "
                                                  "VALUES (?, ?, ?, ?)")
                                       .arg(quoted(collection.sideTable)));
            if (!insert)
                return false;
            sqlite3_bind_int64(insert.get(), 1, pk);
            sqlite3_bind_int64(insert.get(), 2, position);
            insert.bind(3, RecordClassInfo::Text, collection.isMap ? QVariant(elements[position].first)
                                                                   : QVariant());
            const QByteArray json = QJsonDocument(QJsonArray{QJsonValue::fromVariant(
                                                      elements[position].second)})
                                        .toJson(QJsonDocument::Compact);
            insert.bind(4, RecordClassInfo::Text, QString::fromUtf8(json));
            if (sqlite3_step(insert.get()) != SQLITE_DONE)
                return false;
        }
    }
    return true;
}

// Elements are read back in position order and unwrapped from their array; a value that is not
// such an array gives an invalid QVariant. A collection with no rows still sets an empty map or
// list. A failed prepare leaves that property out.
void RecordStore::loadCollections(const RecordClassInfo &info, Row &row) {
    for (const auto &collection : info.collections) {
        Statement select(m_db, QStringLiteral("SELECT key, value FROM %1 WHERE parent_pk = ? "
                                              "ORDER BY position")
                                   .arg(quoted(collection.sideTable)));
        if (!select)
            continue;
        sqlite3_bind_int64(select.get(), 1, row.pk);
        QVariantMap map;
        QVariantList list;
        while (sqlite3_step(select.get()) == SQLITE_ROW) {
            const QString json = select.column(1, RecordClassInfo::Text).toString();
            const QVariant element =
                QJsonDocument::fromJson(json.toUtf8()).array().at(0).toVariant();
            if (collection.isMap)
                map.insert(select.column(0, RecordClassInfo::Text).toString(), element);
            else
                list.append(element);
        }
        row.values.insert(QString::fromLatin1(collection.property),
                          collection.isMap ? QVariant(map) : QVariant(list));
    }
}

// Returns the row's key, or 0 on any failure. With pk > 0 the row is written under that key by
// INSERT OR REPLACE; otherwise a new key comes from last_insert_rowid. Values are looked up by
// property name, and a missing one binds NULL. The row and its side rows commit together or not at
// all.
qint64 RecordStore::save(const RecordClassInfo &info, qint64 pk, const QVariantMap &values) {
    QMutexLocker locker(&m_mutex);
    if (!ensureOpen() || !ensureTable(info))
        return 0;
    QStringList names;
    QStringList marks;
    for (const auto &column : info.columns) {
        names.append(quoted(column.name));
        marks.append(QStringLiteral("?"));
    }
    // An update of a row that has gone (deleted elsewhere) inserts it again under its key.
    const QString sql =
        pk > 0 ? QStringLiteral("INSERT OR REPLACE INTO %1 (pk%2) VALUES (?%3)")
                     .arg(quoted(info.table),
                          names.isEmpty() ? QString() : ", " + names.join(", "),
                          marks.isEmpty() ? QString() : ", " + marks.join(", "))
               : names.isEmpty()
                     ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(info.table))
                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quoted(info.table), names.join(", "), marks.join(", "));
    // BEGIN IMMEDIATE takes the write lock at the start, so contention fails here before anything
    // is written.
    if (!exec("BEGIN IMMEDIATE"))
        return 0;
    auto rollback = [this] {
        exec("ROLLBACK");
        return qint64(0);
    };
    Statement statement(m_db, sql);
    if (!statement)
        return rollback();
    int index = 1;
    if (pk > 0)
        sqlite3_bind_int64(statement.get(), index++, pk);
    for (const auto &column : info.columns)
        statement.bind(index++, column.kind, values.value(QString::fromLatin1(column.property)));
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        qCWarning(lcRecords) << "save failed:" << sqlite3_errmsg(m_db);
        return rollback();
    }
    const qint64 saved = pk > 0 ? pk : sqlite3_last_insert_rowid(m_db);
    if (!saveCollections(info, saved, values) || !exec("COMMIT"))
        return rollback();
    return saved;
}

// No transaction is opened here: the row and then its side rows are deleted, each statement
// committing on its own. A pk that matches no row still returns true.
bool RecordStore::remove(const RecordClassInfo &info, qint64 pk) {
    QMutexLocker locker(&m_mutex);
    if (pk <= 0 || !ensureOpen() || !ensureTable(info))
        return false;
    Statement statement(m_db,
                        QStringLiteral("DELETE FROM %1 WHERE pk = ?").arg(quoted(info.table)));
    if (!statement)
        return false;
    sqlite3_bind_int64(statement.get(), 1, pk);
    return sqlite3_step(statement.get()) == SQLITE_DONE && removeCollections(info, pk);
}

// Keeps a most-recent list in one transaction. Any row whose criterion column equals the new value
// is removed, the list is trimmed to the newest keep - 1 rows by pk, side rows without a parent
// are cleared, and the new row is inserted. For example, with keep 50, 50 rows and a product not
// yet present, the oldest row goes and the new one makes 50 again.
qint64 RecordStore::insertAsNewest(const RecordClassInfo &info, const QVariantMap &values, const QString &column,
                                   int keep) {
    QMutexLocker locker(&m_mutex);
    const RecordClassInfo::Column *criterion = info.columnNamed(column);
    // At least one column is needed because the insert names its columns. keep < 1 or an unknown
    // column returns 0 without touching the store.
    if (keep < 1 || info.columns.isEmpty() || !criterion || !ensureOpen() || !ensureTable(info))
        return 0;
    const QString table = quoted(info.table);
    QStringList names;
    QStringList marks;
    for (const auto &c : info.columns) {
        names.append(quoted(c.name));
        marks.append(QStringLiteral("?"));
    }
    if (!exec("BEGIN IMMEDIATE"))
        return 0;
    auto rollback = [this] {
        exec("ROLLBACK");
        return qint64(0);
    };
    Statement same(m_db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, quoted(criterion->name)));
    if (!same)
        return rollback();
    // A NULL criterion value matches nothing under "= ?", so no earlier row is removed for it.
    same.bind(1, criterion->kind, values.value(QString::fromLatin1(criterion->property)));
    if (sqlite3_step(same.get()) != SQLITE_DONE)
        return rollback();
    // Room for the new row: everything older than the newest keep - 1 goes.
    Statement oldest(m_db, QStringLiteral("DELETE FROM %1 WHERE pk IN (SELECT pk FROM %1 ORDER BY pk DESC "
                                          "LIMIT -1 OFFSET ?)")
                               .arg(table));
    if (!oldest)
        return rollback();
    // LIMIT -1 OFFSET n selects every row except the n newest; with keep 50 the 49 newest stay.
    sqlite3_bind_int64(oldest.get(), 1, keep - 1);
    if (sqlite3_step(oldest.get()) != SQLITE_DONE)
        return rollback();
    for (const auto &collection : info.collections) {
        // Orphans are found with NOT IN, since the deletions above do not say which keys went.
        Statement orphans(m_db, QStringLiteral("DELETE FROM %1 WHERE parent_pk NOT IN (SELECT pk FROM %2)")
                                    .arg(quoted(collection.sideTable), table));
        if (!orphans || sqlite3_step(orphans.get()) != SQLITE_DONE)
            return rollback();
    }
    Statement insert(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, names.join(", "), marks.join(", ")));
    if (!insert)
        return rollback();
    int index = 1;
    for (const auto &c : info.columns)
        insert.bind(index++, c.kind, values.value(QString::fromLatin1(c.property)));
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        qCWarning(lcRecords) << "save failed:" << sqlite3_errmsg(m_db);
        return rollback();
    }
    const qint64 saved = sqlite3_last_insert_rowid(m_db);
    if (!saveCollections(info, saved, values) || !exec("COMMIT"))
        return rollback();
    return saved;
}

bool RecordStore::exists(const RecordClassInfo &info, qint64 pk) {
    QMutexLocker locker(&m_mutex);
    if (pk <= 0 || !ensureOpen() || !ensureTable(info))
        return false;
    Statement statement(
        m_db, QStringLiteral("SELECT 1 FROM %1 WHERE pk = ?").arg(quoted(info.table)));
    if (!statement)
        return false;
    sqlite3_bind_int64(statement.get(), 1, pk);
    // True only when the query returns a row.
    return sqlite3_step(statement.get()) == SQLITE_ROW;
}

// An empty column selects every row; an unknown column gives an empty list and a warning. A
// negative limit means no limit. Rows come back in pk order.
QList<RecordStore::Row> RecordStore::select(const RecordClassInfo &info, const QString &column,
                                            const QVariant &value, int limit) {
    QMutexLocker locker(&m_mutex);
    QList<Row> rows;
    if (!ensureOpen() || !ensureTable(info))
        return rows;
    const RecordClassInfo::Column *criterion = nullptr;
    if (!column.isEmpty()) {
        criterion = info.columnNamed(column);
        if (!criterion) {
            qCWarning(lcRecords) << "no column" << column << "in" << info.table;
            return rows;
        }
    }
    QStringList names{QStringLiteral("pk")};
    for (const auto &c : info.columns)
        names.append(quoted(c.name));
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(", "), quoted(info.table));
    if (criterion)
        sql += QStringLiteral(" WHERE %1 = ?").arg(quoted(criterion->name));
    sql += QStringLiteral(" ORDER BY pk");
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    Statement statement(m_db, sql);
    if (!statement)
        return rows;
    if (criterion)
        statement.bind(1, criterion->kind, value);
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        Row row;
        row.pk = sqlite3_column_int64(statement.get(), 0);
        for (int i = 0; i < info.columns.size(); ++i) {
            // Result column i + 1 belongs to declared column i, because column 0 is pk. Values are
            // keyed by property name, as save reads them.
            row.values.insert(QString::fromLatin1(info.columns[i].property),
                              statement.column(i + 1, info.columns[i].kind));
        }
        rows.append(row);
    }
    // Collections are loaded once all main rows have been read, with one side query per collection
    // for each row.
    for (Row &row : rows)
        loadCollections(info, row);
    return rows;
}
