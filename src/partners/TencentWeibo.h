#pragma once

#include <QString>
#include <QStringList>

#include "partners/OAuth1.h"

// The Tencent Weibo client library: the OAuth 1.0 key set and requests signed with it,
// sent synchronously (the answer text) or asynchronously, through the partner transport.
// Tencent takes the oauth_* values as ordinary parameters: in the query of a GET, the form
// body of a POST, or as form fields of a multipart POST when files are uploaded (the file
// parts are not signed).

struct TencentWeiboKey {
    QString consumerKey;
    QString consumerSecret;
    QString tokenKey;
    QString tokenSecret;
    QString verify;
    QString callbackUrl;

    // The consumer pair from the settings.
    static TencentWeiboKey fromSettings();
};

struct TencentWeiboFile {
    QString name;  // form field, e.g. "pic"
    QString path;  // file to upload; its file name goes with the part
};

class TencentWeiboRequest {
public:
    // The signed request as it will travel (also for tests). nonce/timestamp as OAuth1::sign.
    static PartnerHttpRequest prepare(const QString &url, const QByteArray &method,
                                      const TencentWeiboKey &key,
                                      const OAuth1::Parameters &parameters,
                                      const QList<TencentWeiboFile> &files = {},
                                      const QString &nonce = {}, qint64 timestamp = -1);

    // Blocks until the answer is in; the answer text, or "" on failure (error set).
    static QString syncRequest(const QString &url, const QByteArray &method,
                               const TencentWeiboKey &key, const OAuth1::Parameters &parameters,
                               const QList<TencentWeiboFile> &files = {}, Error *error = nullptr);

    using Done = std::function<void(const PartnerHttpReply &)>;
    static void asyncRequest(const QString &url, const QByteArray &method,
                             const TencentWeiboKey &key, const OAuth1::Parameters &parameters,
                             const QList<TencentWeiboFile> &files, QObject *context, Done done);

    // "a=1&b=2" into a dictionary (the token answers).
    static QMap<QString, QString> parseQueryString(const QString &text);
};
