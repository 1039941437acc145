/*
 * Implements the file helpers and a shared, read-only handle on "LimitCache.sqlite". getInstance
 * builds one MyDB, which looks for the database file beside the executable and opens it; without
 * that file the handle stays null and every query fails. query and execute both hold m_lock, build
 * a statement through prepare and finalize it before returning, so no statement outlives a call.
 * Rows come back as text maps whatever the column's SQLite type.
 */
#include "foundation/MyBase.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "foundation/DateFormat.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/TransferDeadline.h"
#include "platform/WholeFile.h"

// A virtual call made from a constructor resolves to MyBase's own version, so the documents folder
// is made here even while a MyDB is being built; MyDB's empty override does not apply at this
// point.
MyBase::MyBase() {
    create_directory();
}

void MyBase::create_directory() {
    AppPaths::ensureDir(getDocumentRoot());
}

QString MyBase::getDocumentRoot() {
    return AppPaths::documents();
}

// Nothing is done when the path exists, even if it is a file, and mkpath's result is dropped, so
// the 0 does not mean a folder was made.
int MyBase::make_directory(const QString &path) {
    if (!QFileInfo::exists(path))
        QDir().mkpath(path);
    return 0;
}

bool MyBase::file_exists(const QString &path) {
    return QFileInfo::exists(path);
}

bool MyBase::DeleteFile(const QString &path) {
    const QFileInfo info(path);
    // A dangling symlink reports exists() as false but isSymLink() as true, so it falls through
    // and is removed rather than reported as already gone.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A symlink to a folder is removed as a link; only a real folder is emptied recursively.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool MyBase::CopyFile(const QString &source, const QString &destination) {
    // As the phone's copy: never over a file that is there.
    return QFileInfo::exists(source) && !QFileInfo::exists(destination) && WholeFile::copy(source, destination);
}

bool MyBase::MoveFile(const QString &source, const QString &destination) {
    // QFile::rename will not replace an existing destination, so a move onto a present file fails.
    return QFileInfo::exists(source) && QFile::rename(source, destination);
}

std::optional<QString> MyBase::get_file_content(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty string; only a failed open gives none.
    return QString::fromUtf8(file.readAll());
}

QString MyBase::getGMTTime(const QString &format) {
    return DateFormat::format(DateFormat::now(), format);
}

double MyBase::GetTickCount() {
    return Clock::current().now() - 978307200.0;
}

std::optional<QImage> MyBase::imageWithURL(const QString &url) {
    // The manager is declared before the reply, so the reply is destroyed first when the function
    // returns.
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::PreferCache);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // 30 s for the whole picture, however slowly its bytes come.
    TransferDeadline::bound(reply.get(), 30.0);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Without this check, a reply that had already finished would leave the loop waiting for a
    // finished signal that never comes again.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    QImage image;
    // QImage detects the format from the bytes; data it cannot decode gives none.
    if (!image.loadFromData(reply->readAll()))
        return std::nullopt;
    return image;
}

MyDB &MyDB::getInstance() {
    static MyDB instance;
    return instance;
}

MyDB::MyDB() {
    const QString beside = QCoreApplication::applicationDirPath() + "/LimitCache.sqlite";
    // Only a file that already exists is used; otherwise the name stays empty and db_open returns
    // 1.
    if (QFileInfo::exists(beside))
        m_dbFileName = beside;
    db_open();
}

MyDB::~MyDB() {
    db_close();
}

int MyDB::db_open() {
    QMutexLocker locker(&m_lock);
    // Opening twice is harmless: an open handle returns 0 at once.
    if (m_db)
        return 0;
    if (m_dbFileName.isEmpty())
        return 1;
    if (sqlite3_open_v2(QFile::encodeName(m_dbFileName).constData(), &m_db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed before being
        // forgotten.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return 1;
    }
    return 0;
}

void MyDB::db_close() {
    QMutexLocker locker(&m_lock);
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

namespace {

// Values are bound by position, starting at 1. Int and LongLong bind as integers, Double as real
// and null as NULL; anything else binds its string form, so a bool becomes "true" or "false".
// SQLITE_TRANSIENT makes SQLite copy the bytes, because the buffer dies at the end of each loop
// pass.
sqlite3_stmt *prepare(sqlite3 *db, const QString &sql, const QVariantList &values) {
    if (!db)
        return nullptr;
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        return nullptr;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        if (value.isNull()) {
            sqlite3_bind_null(statement, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else if (value.typeId() == QMetaType::Double) {
            sqlite3_bind_double(statement, i + 1, value.toDouble());
        } else {
            const QByteArray bytes = value.toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, bytes.constData(), int(bytes.size()),
                              SQLITE_TRANSIENT);
        }
    }
    return statement;
}

}  // namespace

// Every column is read as text, so an integer 7 comes back as "7". A prepare failure, or stepping
// that ends in anything but DONE, gives none, and rows read before the error are dropped.
std::optional<QList<QVariantMap>> MyDB::query(const QString &sql, const QVariantList &values) {
    QMutexLocker locker(&m_lock);
    sqlite3_stmt *statement = prepare(m_db, sql, values);
    if (!statement)
        return std::nullopt;
    QList<QVariantMap> rows;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantMap row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
            row.insert(QString::fromUtf8(sqlite3_column_name(statement, c)),
                       text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, c))
                            : QString(""));
        }
        rows.append(row);
    }
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

bool MyDB::execute(const QString &sql, const QVariantList &values) {
    QMutexLocker locker(&m_lock);
    sqlite3_stmt *statement = prepare(m_db, sql, values);
    if (!statement)
        return false;
    const int step = sqlite3_step(statement);
    sqlite3_finalize(statement);
    // A statement that yields a row also counts as success, although only its first step runs.
    return step == SQLITE_DONE || step == SQLITE_ROW;
}

int MyDB::last_insert_id() {
    QMutexLocker locker(&m_lock);
    // The 64-bit rowid is cut down to int.
    return m_db ? int(sqlite3_last_insert_rowid(m_db)) : 0;
}
