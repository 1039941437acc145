/*
 * Keeps the logged-in user's chosen delivery address in two places: six user-default keys, and one
 * row per user in the dilivery_address table of a writable SQLite file in Documents. The
 * constructor opens the database once. executes and query are the only routes to it; each holds
 * m_lock for a single prepared statement and binds its values through bindAll. The row helpers
 * build on these with fixed statements keyed by uid. chooseAddressForPurchase and
 * forgetDeletedAddress combine the row helpers with the key helpers. If the database cannot be
 * opened, each statement fails without raising anything, and only the keys change.
 */
#include "shell/Lanqi_userAddressData.h"

#include <QFile>
#include <QMutexLocker>
#include <sqlite3.h>

#include "foundation/YKStringUtility.h"
#include "foundation/YKUserDataInfo.h"
#include "models/LQ_AddressItemData.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "shell/RegionDatabase.h"
#include "shell/VedUrEroVuzoziva.h"

namespace {

// The shipped database has no such table; the store declares it in its own copy. The id is
// kept as text so that any id the server gives can be found again.
constexpr const char *kCreateTable =
    "CREATE TABLE IF NOT EXISTS dilivery_address (tk TEXT, address TEXT, address_id TEXT, "
    "mobile TEXT, phone TEXT, receiver_name TEXT, uid INTEGER PRIMARY KEY)";
// A plain insert fails when the uid already has a row, because uid is the primary key.
// chooseAddressForPurchase relies on that failure to fall back to kReplace.
constexpr const char *kInsert =
    "insert into dilivery_address(tk,address,address_id,mobile,phone,receiver_name,uid)"
    "values(?,?,?,?,?,?,?)";
// "replace into" deletes the row that conflicts on uid and inserts the new one, so each user keeps
// at most one row.
constexpr const char *kReplace =
    "replace into dilivery_address(tk,address,address_id,mobile,phone,receiver_name,uid)"
    "values(?,?,?,?,?,?,?)";
constexpr const char *kDelete = "DELETE FROM dilivery_address where uid = ?";
constexpr const char *kSelect = "SELECT * FROM dilivery_address where uid = ?";

// Each field is passed through YKStringUtility::strOrEmpty as a JSON value before toString.
QString textOf(const QVariant &value) {
    return YKStringUtility::strOrEmpty(QJsonValue::fromVariant(value)).toString();
}

// SQLite numbers its placeholders from 1, hence i + 1. Each value binds as NULL, as a 64-bit
// integer for the four integer types, or as UTF-8 text.
bool bindAll(sqlite3_stmt *statement, const QVariantList &values) {
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int rc;
        if (value.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
                   value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else {
            const QByteArray utf8 = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes. This is needed because utf8 is
            // destroyed at the end of the iteration, before the statement runs.
            rc = sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
        }
        // Stops at the first failed bind; the caller finalises the statement.
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// The order must match the column list of kInsert and kReplace, or values land in the wrong
// columns. uid goes through integerValue so it binds as an integer: "1024" gives 1024, and ""
// gives 0.
QVariantList rowValues(const QVariantMap &row) {
    return {textOf(row.value("tk")),
            textOf(row.value("address")),
            textOf(row.value("address_id")),
            textOf(row.value("mobile")),
            textOf(row.value("phone")),
            textOf(row.value("receiver_name")),
            Lanqi_userAddressData::integerValue(textOf(row.value("uid")))};
}

}  // namespace

Lanqi_userAddressData::Lanqi_userAddressData(QObject *parent, const QString &databaseName)
    : QObject(parent), m_databaseName(databaseName) {
    // Each new store empties the process-wide list before opening its database.
    AddressListArray() = QVariantList();
    getAddressFromSQL();
}

Lanqi_userAddressData::~Lanqi_userAddressData() {
    // Takes the lock so the handle is not closed while a statement is running on it.
    QMutexLocker locker(&m_lock);
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

Lanqi_userAddressData *Lanqi_userAddressData::shared() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    // Null when there is no application object or its address store is not of this class.
    return app ? qobject_cast<Lanqi_userAddressData *>(app->m_useraddressData()) : nullptr;
}

void Lanqi_userAddressData::installFactory() {
    // The factory returns a new store parented to the object the delegate passes in.
    VedUrEroVuzoziva::addressStoreFactory() = [](QObject *parent) -> QObject * {
        return new Lanqi_userAddressData(parent);
    };
}

void Lanqi_userAddressData::getAddressFromSQL() {
    QMutexLocker locker(&m_lock);
    // Returns at once when the database is already open, so repeated calls are harmless.
    if (m_db)
        return;
    // Never the shipped file: the store writes, so it works on its own copy in Documents.
    if (!StatusUtility::createEditableCopyOfDatabaseIfNeeded(m_databaseName,
                                                              QStringLiteral("address.sqlite")))
        AppPaths::ensureDir(AppPaths::documents());
    const QString path = AppPaths::documents() + QLatin1Char('/') + m_databaseName;
    sqlite3 *db = nullptr;
    // Opening with CREATE makes a new empty file when no copy exists, and the table is then
    // declared. On either failure the handle, which open can return even when it fails, is closed
    // and m_db stays null.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    m_db = db;
}

bool Lanqi_userAddressData::executes(const QString &statement, const QVariantList &values) {
    QMutexLocker locker(&m_lock);
    if (!m_db)
        return false;
    sqlite3_stmt *prepared = nullptr;
    const QByteArray sql = statement.toUtf8();
    // Prepare can succeed yet return no statement for text with no SQL in it; both cases return
    // false, and finalize accepts null.
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &prepared, nullptr) !=
            SQLITE_OK ||
        !prepared) {
        sqlite3_finalize(prepared);
        return false;
    }
    bool ok = bindAll(prepared, values);
    if (ok) {
        int rc;
        // Any rows the statement returns are stepped past and dropped. Success requires the last
        // step to be SQLITE_DONE.
        while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
        }
        ok = rc == SQLITE_DONE;
    }
    sqlite3_finalize(prepared);
    return ok;
}

std::optional<QList<QVariantMap>> Lanqi_userAddressData::query(const QString &statement,
                                                               const QVariantList &values) const {
    QMutexLocker locker(&m_lock);
    if (!m_db)
        return std::nullopt;
    sqlite3_stmt *prepared = nullptr;
    const QByteArray sql = statement.toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &prepared, nullptr) !=
            SQLITE_OK ||
        !prepared || !bindAll(prepared, values)) {
        sqlite3_finalize(prepared);
        return std::nullopt;
    }
    QList<QVariantMap> rows;
    // Every column is read as text, so the integer uid comes back as a string such as "1024". NULL
    // gives an empty QString, and the column names are the map keys.
    const int columns = sqlite3_column_count(prepared);
    int rc;
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
        QVariantMap row;
        for (int c = 0; c < columns; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(prepared, c));
            row.insert(QString::fromUtf8(sqlite3_column_name(prepared, c)),
                       text ? QString::fromUtf8(text, sqlite3_column_bytes(prepared, c))
                            : QString());
        }
        rows.append(row);
    }
    sqlite3_finalize(prepared);
    // An error partway through discards the rows already read.
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

bool Lanqi_userAddressData::addAdressToSQL(const QVariantMap &row) {
    return executes(QString::fromLatin1(kInsert), rowValues(row));
}

bool Lanqi_userAddressData::updateAddressToSQL(const QVariantMap &row) {
    return executes(QString::fromLatin1(kReplace), rowValues(row));
}

bool Lanqi_userAddressData::deleteAddressToSQL(qint64 uid) {
    return executes(QString::fromLatin1(kDelete), {uid});
}

std::optional<QVariantMap> Lanqi_userAddressData::rowForUid(qint64 uid) const {
    const auto rows = query(QString::fromLatin1(kSelect), {uid});
    // A failed query and a missing row both give nullopt.
    if (!rows || rows->isEmpty())
        return std::nullopt;
    return rows->first();
}

QList<addressData> Lanqi_userAddressData::addressesForUid(qint64 uid) const {
    QList<addressData> out;
    // Only five fields are filled from the row; the other fields of each addressData stay empty.
    const auto rows = query(QString::fromLatin1(kSelect), {uid});
    if (!rows)
        return out;
    for (const QVariantMap &row : *rows) {
        addressData data;
        data.maddressid = row.value("address_id").toString();
        data.mname = row.value("receiver_name").toString();
        data.mphone = row.value("mobile").toString();
        data.mtel = row.value("phone").toString();
        data.maddressdetail = row.value("address").toString();
        out.append(data);
    }
    return out;
}

QStringList Lanqi_userAddressData::chosenAddressKeys() {
    return {QStringLiteral("dilivery_address_address"),
            QStringLiteral("dilivery_address_address_id"),
            QStringLiteral("dilivery_address_mobile"),
            QStringLiteral("dilivery_address_phone"),
            QStringLiteral("dilivery_address_receiver_name"),
            QStringLiteral("dilivery_address_uid")};
}

void Lanqi_userAddressData::writeChosenAddressKeys(const LQ_AddressItemData &address) {
    auto &defaults = UserDefaults::standard();
    defaults.setValue("dilivery_address_address", address.address());
    defaults.setValue("dilivery_address_address_id", address.address_id());
    defaults.setValue("dilivery_address_mobile", address.mobile());
    defaults.setValue("dilivery_address_phone", address.phone());
    defaults.setValue("dilivery_address_receiver_name", address.receiver_name());
    defaults.setValue("dilivery_address_uid", address.uid());
    defaults.synchronize();
}

void Lanqi_userAddressData::removeChosenAddressKeys() {
    auto &defaults = UserDefaults::standard();
    for (const QString &key : chosenAddressKeys())
        defaults.remove(key);
    defaults.synchronize();
}

// Trace: " -42abc" trims to "-42abc", the scan stops before "a", and the result is -42. "abc" and
// a lone "+" have no digits and give 0.
qint64 Lanqi_userAddressData::integerValue(const QString &text) {
    // Leading digits (with a sign), as a C scanner would read them; 0 without any.
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    const qsizetype digitsStart = end;
    // Only ASCII digits count, because isDigit also accepts digits from other scripts.
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
        ++end;
    if (end == digitsStart)
        return 0;
    // toLongLong returns 0 on overflow, so a digit run past the 64-bit range also gives 0.
    return trimmed.left(end).toLongLong();
}

qint64 Lanqi_userAddressData::currentUid() {
    return integerValue(YKUserInfoUtility::shareData()->m_userDataInfo()->mid());
}

void Lanqi_userAddressData::chooseAddressForPurchase(const LQ_AddressItemData &address) {
    const qint64 uid = currentUid();
    // Whether a row exists is checked before anything is written.
    const bool hadRow = rowForUid(uid).has_value();
    // The keys are written first, so they change even when the database write fails.
    writeChosenAddressKeys(address);
    const QVariantMap row{
        {"tk", YKUserInfoUtility::shareData()->m_userDataInfo()->mnickname()},
        {"address", address.address()},
        {"address_id", address.address_id()},
        {"mobile", address.mobile()},
        {"phone", address.phone()},
        {"receiver_name", address.receiver_name()},
        // The row is the logged-in user's: it is read back by that user's id.
        {"uid", address.uid().isEmpty() ? QString::number(uid) : address.uid()}};
    // An existing row is replaced; otherwise an insert is tried, and if it fails, replace is used.
    if (hadRow)
        updateAddressToSQL(row);
    else if (!addAdressToSQL(row))
        updateAddressToSQL(row);
}

void Lanqi_userAddressData::forgetDeletedAddress(const QString &addressId) {
    // The deleted id and the stored ids are normalised the same way before they are compared.
    const auto text = [](const QString &value) {
        return YKStringUtility::strOrEmpty(QJsonValue(value)).toString();
    };
    const QString deleted = text(addressId);
    // The keys are removed only when the chosen address is the one deleted.
    if (deleted == text(UserDefaults::standard().string("dilivery_address_address_id")))
        removeChosenAddressKeys();
    const qint64 uid = currentUid();
    const auto row = rowForUid(uid);
    // The row is deleted only when the current user's row holds that id; rows of other users are
    // untouched.
    if (row && text(row->value("address_id").toString()) == deleted)
        deleteAddressToSQL(uid);
}

QVariantList &Lanqi_userAddressData::AddressListArray() {
    // The function-local static is created on the first call and shared by the whole process.
    static QVariantList list;
    return list;
}

QVariantList &Lanqi_CodCity::getdataArray() {
    static QVariantList list;
    return list;
}
