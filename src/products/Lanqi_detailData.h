#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QVariantMap>
#include <optional>

struct sqlite3;

// A small SQLite store of product detail JSON by product: "dealdetaillisttable" (by hash id)
// for deals, "malldetaillisttable" (by product id) for mall products. Values are bound, table
// names come only from the fixed pair, and every statement holds the store's lock.
class Lanqi_detailData {
public:
    // name: the database file in the documents folder (".sqlite" added); pagesource 1 deals,
    // 2 mall products. Both tables are made when missing.
    Lanqi_detailData(const QString &name, int pagesource);
    ~Lanqi_detailData();
    Lanqi_detailData(const Lanqi_detailData &) = delete;
    Lanqi_detailData &operator=(const Lanqi_detailData &) = delete;

    int pagesource() const { return m_pagesource; }
    void setPagesource(int pagesource);
    // "dealdetaillisttable", "malldetaillisttable" or none.
    std::optional<QString> tablename() const { return m_table; }

    // One statement without results; false when SQLite reports a failure.
    bool executes(const QString &sql);
    // The rows as column-to-text maps (NULL as the empty text); none on a failure.
    std::optional<QList<QVariantMap>> query(const QString &sql);
    // Inserts the record's key ("hash_id" or "product_id") and "details"; false when SQLite
    // fails. Without a table only an empty record answers true.
    bool addAdressToSQL(const QVariantMap &record);
    // The stored details of a key, newest first; none when there is none.
    std::optional<QString> details(const QString &key);
    // Writes (replaces) the delivery-address row of the record's "uid" from its "tk", "address",
    // "address_id" (an integer), "mobile", "phone" and "receiver_name"; answers true whatever
    // SQLite reports.
    bool updateAddressToSQL(const QVariantMap &record);
    // The process-wide address list: made empty whenever a store is made, cleared when one goes.
    // No store fills it.
    static QList<QVariantMap> &AddressListArray();

private:
    bool ensureTables();

    sqlite3 *m_db = nullptr;
    QMutex m_lock;
    int m_pagesource = 0;
    std::optional<QString> m_table;
};
