#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class SandboxServer;
struct SandboxRequest;

// The partners' OAuth 1.0 open APIs under prefixes of their own: Kaixin under "/kaixin/" and
// Sina Weibo version 1 under "/sina1/". Every signed request is checked (HMAC-SHA1 over the
// method, the address and the query, form and header values); a bad one gets a 401.
void registerPartnerOAuthHandlers(SandboxServer &server);

namespace PartnerOAuth {
// The demo consumers the sandbox knows (the client's default keys and secrets).
QString consumerSecret(const QString &consumerKey);
// The name and value pairs of an "Authorization: OAuth ..." header, decoded; empty otherwise.
QList<QPair<QString, QString>> authorizationParameters(const QByteArray &header);
// The signature the request should carry for the given secrets.
QString expectedSignature(const SandboxRequest &request, const QString &consumerSecret,
                          const QString &tokenSecret);
}  // namespace PartnerOAuth
