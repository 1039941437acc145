#pragma once

#include <QImage>
#include <QMutex>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

struct sqlite3;

// Small file helpers over the documents folder.
class MyBase {
public:
    MyBase();
    virtual ~MyBase() = default;

    static QString getDocumentRoot();
    // Creates the folder and its parents when nothing exists there; answers 0 always.
    static int make_directory(const QString &path);
    static bool file_exists(const QString &path);
    // Yes when nothing is at the path afterwards.
    static bool DeleteFile(const QString &path);
    static bool CopyFile(const QString &source, const QString &destination);
    static bool MoveFile(const QString &source, const QString &destination);
    static std::optional<QString> get_file_content(const QString &path);
    // Now, written with the (Unicode) format in the device's time zone.
    static QString getGMTTime(const QString &format);
    // Seconds since the start of 2001, UTC.
    static double GetTickCount();
    // Fetches an image synchronously (cache preferred, 30 s time-out); none on error.
    static std::optional<QImage> imageWithURL(const QString &url);

    virtual void create_directory();
};

// A shared, locked handle on the read-only database "LimitCache.sqlite" shipped beside the
// program. Statements are the caller's own texts; values always go in as bound parameters.
class MyDB : public MyBase {
public:
    static MyDB &getInstance();
    ~MyDB() override;

    int db_open();  // 0 on success, 1 on failure
    void db_close();
    // One map per row, column name to text ("" for NULL); none when the query fails.
    std::optional<QList<QVariantMap>> query(const QString &sql, const QVariantList &values = {});
    bool execute(const QString &sql, const QVariantList &values = {});
    int last_insert_id();

    QString databaseFileName() const { return m_dbFileName; }

private:
    MyDB();
    void create_directory() override {}

    QMutex m_lock;
    QString m_dbFileName;
    sqlite3 *m_db = nullptr;
};
