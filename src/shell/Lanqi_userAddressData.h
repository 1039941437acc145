#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class LQ_AddressItemData;
struct sqlite3;

// The working record of the address form: fourteen texts, copied as a whole.
struct addressData {
    QString maddressid;
    QString misdefault;
    QString mname;           // receiver
    QString msex;
    QString maddressdetail;  // street (the chosen-address lookup puts the whole address text here)
    QString mprovince;
    QString mcity;
    QString marea;
    QString mprovinceId;
    QString mcityId;
    QString mareaId;
    QString mphone;  // mobile number
    QString mtel;
    QString mpost;

    addressData copy() const { return *this; }
    bool operator==(const addressData &) const = default;
};

// The chosen-address store: one per process, made by the application delegate's
// addressStoreFactory and reached through VedUrEroVuzoziva::m_useraddressData(). It keeps each
// user's last chosen address in the table "dilivery_address" of a writable copy of
// "address.sqlite" in Documents, and owns the six "dilivery_address_*" user defaults.
class Lanqi_userAddressData : public QObject {
    Q_OBJECT
public:
    // Opens Documents/<databaseName>, copied from the shipped "address.sqlite" when missing.
    explicit Lanqi_userAddressData(QObject *parent = nullptr,
                                   const QString &databaseName = QStringLiteral("address.sqlite"));
    ~Lanqi_userAddressData() override;

    // The process's store (the application delegate's), or null before it is made.
    static Lanqi_userAddressData *shared();
    // Makes the delegate build this store at start-up.
    static void installFactory();

    // Opens the writable database and declares the table; the outcome is only kept in isOpen().
    void getAddressFromSQL();
    bool isOpen() const { return m_db != nullptr; }

    // One statement with "?" placeholders bound to values in order; true when it succeeded.
    bool executes(const QString &statement, const QVariantList &values = {});
    // A select with bound values: one map per row, column name to text (NULL as ""), or
    // nothing when the statement failed or the database is not open.
    std::optional<QList<QVariantMap>> query(const QString &statement,
                                            const QVariantList &values = {}) const;

    // Keys "tk", "address", "address_id", "mobile", "phone", "receiver_name", "uid".
    // Each answers whether the statement succeeded.
    bool addAdressToSQL(const QVariantMap &row);
    bool updateAddressToSQL(const QVariantMap &row);
    bool deleteAddressToSQL(qint64 uid);

    // The stored row of a user (at most one), as selected by the address list and form.
    std::optional<QVariantMap> rowForUid(qint64 uid) const;
    // The same row typed for the pay centre: maddressid, mname (receiver), mphone (mobile),
    // mtel (phone) and maddressdetail (the whole address text); empty when there is no row.
    QList<addressData> addressesForUid(qint64 uid) const;

    // The shopper picked this address for a purchase: the six keys, then the user's row.
    void chooseAddressForPurchase(const LQ_AddressItemData &address);
    // The server deleted the address with this id: drop the keys and the row that hold it.
    void forgetDeletedAddress(const QString &addressId);

    // The six chosen-address keys, written and removed together (each time synchronised).
    static QStringList chosenAddressKeys();
    static void writeChosenAddressKeys(const LQ_AddressItemData &address);
    static void removeChosenAddressKeys();

    // The logged-in user's id as the table keys it (leading digits, 0 otherwise).
    static qint64 currentUid();
    static qint64 integerValue(const QString &text);

    // Process-wide list that each new store replaces; nothing fills it.
    static QVariantList &AddressListArray();

private:
    sqlite3 *m_db = nullptr;
    mutable QMutex m_lock;  // not recursive: held around one statement only
    QString m_databaseName;
};

// The process-wide list of cash-on-delivery cities (filled by the home screen).
class Lanqi_CodCity {
public:
    static QVariantList &getdataArray();
};
