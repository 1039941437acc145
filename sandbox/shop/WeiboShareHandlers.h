#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <memory>
#include <mutex>

class SandboxServer;

// The Weibo partners' open APIs as the share screens reach them, each under its own prefix:
// Sina Weibo at "/sina/" (API "/sina/2/", authorisation page "/sina/oauth2/authorize") and
// Tencent Weibo at "/tencent/" (OAuth 1.0 with HMAC-SHA1 signatures checked against the
// configured consumer secret). Posts are kept here and logged by the server's request log.
struct WeiboSandboxState {
    struct Post {
        QString service;  // "sina" or "tencent"
        QString path;
        QString text;
        QString clientIp;
        QString pictureName;
        QByteArray picture;
    };

    std::mutex mutex;
    QString tencentConsumerKey = QStringLiteral("7d1e5a83f52ac6e48a07b3c9d6f214e5");
    QString tencentConsumerSecret = QStringLiteral("3c6f0a8e1d74b925e0c3fa61b87d4e02");
    QString tencentName = QStringLiteral("lanqi_fan");
    QString sinaScreenName = QStringLiteral("蓝琪小粉丝");
    QMap<QString, QPair<QString, QString>> requestTokens;  // token: secret, callback
    QMap<QString, QString> verifiers;                      // request token: verifier
    QMap<QString, QString> accessTokens;                   // token: secret
    QList<Post> posts;
    int signatureFailures = 0;
    // The next Tencent post answers this "ret" (then 0 again).
    int nextTencentRet = 0;
    int issued = 0;
};

void registerWeiboShareHandlers(SandboxServer &server, const std::shared_ptr<WeiboSandboxState> &state);
void registerWeiboShareHandlers(SandboxServer &server);

namespace WeiboSandboxSigning {
// The RFC 5849 signature the sandbox expects for a request of these values.
QString signature(const QString &method, const QString &url, const QList<QPair<QString, QString>> &fields,
                  const QString &consumerSecret, const QString &tokenSecret);
}
