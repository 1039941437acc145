#pragma once

#include <QList>
#include <QMetaObject>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <optional>

struct sqlite3;

// How one record class maps onto its table: derived from the class's Qt properties, never
// from input.
struct RecordClassInfo {
    enum Kind { Integer, Bool, Real, Text, Date };
    struct Column {
        QString name;       // column name
        QByteArray property;  // property name
        Kind kind;
    };
    // Arrays and dictionaries live in a side table "<table>_<column>", one row per element.
    struct Collection {
        QString sideTable;
        QByteArray property;
        bool isMap;
    };
    QString table;
    QList<Column> columns;
    QList<Collection> collections;

    const Column *columnNamed(const QString &name) const;
    static const RecordClassInfo &of(const QMetaObject *meta);
};

// The one SQLite database of persistent records: "<process name>.sqlite3" in the documents
// folder, owner-only. Every value is a bound parameter; table and column names come only from
// RecordClassInfo. All operations are serialised on one lock, so any thread may use it.
class RecordStore {
public:
    struct Row {
        qint64 pk = 0;
        QVariantMap values;  // property name -> value
    };

    static RecordStore &shared();

    // The database path for the current container.
    static QString databasePath();

    // Inserts (pk 0) or updates the row; answers the row's pk, 0 on failure.
    qint64 save(const RecordClassInfo &info, qint64 pk, const QVariantMap &values);
    bool remove(const RecordClassInfo &info, qint64 pk);
    // A bounded history in one transaction: inserts the values as the newest row in place of
    // the rows whose column holds the same value, and drops the oldest rows so that at most
    // keep remain. Reads nothing back. Answers the new pk, 0 on failure (nothing changed).
    qint64 insertAsNewest(const RecordClassInfo &info, const QVariantMap &values, const QString &column,
                          int keep);
    bool exists(const RecordClassInfo &info, qint64 pk);
    // Rows in storage order; with a criterion, only those whose column equals value.
    QList<Row> select(const RecordClassInfo &info, const QString &column = {},
                      const QVariant &value = {}, int limit = -1);

    // Closes the connection; the next operation opens the database again.
    void close();

    // How long an operation waits for another holder of the database (2 s by default).
    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }
    // The last open failed because another connection held the database: nothing was lost.
    bool lastOpenWasBusy() const { return m_lastOpenWasBusy; }
    // True when another holder locks the database file at this moment; waits for nothing.
    static bool isHeldElsewhereNow(const QString &path);

private:
    RecordStore() = default;
    enum class OpenResult { Ok, Busy, Damaged, Failed };
    bool ensureOpen();
    OpenResult openAt(const QString &path);
    void closeHandle();
    bool ensureTable(const RecordClassInfo &info);
    bool exec(const char *sql);
    bool saveCollections(const RecordClassInfo &info, qint64 pk, const QVariantMap &values);
    void loadCollections(const RecordClassInfo &info, Row &row);
    bool removeCollections(const RecordClassInfo &info, qint64 pk);

    QRecursiveMutex m_mutex;
    sqlite3 *m_db = nullptr;
    QString m_path;
    QSet<QString> m_tables;
    int m_busyTimeoutMs = 2000;
    bool m_lastOpenWasBusy = false;
};
