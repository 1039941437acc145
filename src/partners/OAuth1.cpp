/*
 * Signs HTTP requests with OAuth 1.0 HMAC-SHA1 and sends them through the partner HTTP transport.
 * sign builds the oauth parameters, signatureBaseString normalises the method, the URL and all
 * parameters, hmacSha1Signature keys the hash with both secrets, and authorizationHeader turns the
 * result into the header that Fetcher::prepare attaches. fetch and fetchSync both hand the reply
 * to deliver, which routes it to the success or failure callback.
 */
#include "partners/OAuth1.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <algorithm>

#include "platform/Clock.h"

namespace OAuth1 {

namespace {

QString freshNonce() {
    QByteArray bytes(16, Qt::Uninitialized);
    // The 16 bytes are filled as four 32-bit random words and come out as 32 hex characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

void deliver(const PartnerHttpReply &reply, const Fetcher::Success &success,
             const Fetcher::Failure &failure) {
    Ticket ticket;
    ticket.status = reply.status;
    if (reply.error) {
        if (failure) failure(ticket, *reply.error);
        return;
    }
    // Transport errors go to failure with only the status set; any status from 1 to 399 is marked
    // succeeded, and other statuses still reach success with succeeded set false.
    ticket.succeeded = reply.status > 0 && reply.status < 400;
    if (success) success(ticket, reply.body);
}

}  // namespace

Token Token::fromHttpBody(const QString &body) {
    Token token;
    // Unknown names are ignored, and a name given twice keeps its last value.
    for (const auto &[name, value] : parseQueryString(body)) {
        if (name == "oauth_token")
            token.key = value;
        else if (name == "oauth_token_secret")
            token.secret = value;
        else if (name == "oauth_verifier")
            token.verifier = value;
    }
    return token;
}

QString encode(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

Parameters parseQueryString(const QString &text) {
    Parameters pairs;
    // Empty pieces are skipped, and a piece without "=" gives its whole text as the name with an
    // empty value; both halves are percent-decoded.
    for (const QString &piece : text.split('&', Qt::SkipEmptyParts)) {
        const int eq = piece.indexOf('=');
        const QString name = eq < 0 ? piece : piece.left(eq);
        const QString value = eq < 0 ? QString() : piece.mid(eq + 1);
        pairs.append(
            {QUrl::fromPercentEncoding(name.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8())});
    }
    return pairs;
}

QString signatureBaseString(const QByteArray &method, const QUrl &url,
                            const Parameters &parameters) {
    QUrl base = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    base.setScheme(base.scheme().toLower());
    base.setHost(base.host().toLower());
    // Only the scheme's default port is dropped: an https URL on 443 loses it, while one on 8443
    // keeps it.
    const int defaultPort = base.scheme() == "https" ? 443 : 80;
    if (base.port() == defaultPort) base.setPort(-1);
    if (base.path().isEmpty()) base.setPath("/");

    QList<QPair<QString, QString>> encoded;
    // The URL's own query parameters are signed along with the given ones, each encoded before
    // sorting.
    for (const auto &[name, value] : parseQueryString(url.query(QUrl::FullyEncoded)))
        encoded.append({encode(name), encode(value)});
    for (const auto &[name, value] : parameters) encoded.append({encode(name), encode(value)});
    // Pairs sort by encoded name, then by encoded value, which fixes the order of repeated names.
    std::sort(encoded.begin(), encoded.end());
    QStringList normalised;
    for (const auto &[name, value] : encoded) normalised << name + '=' + value;

    return QString::fromLatin1(method.toUpper()) + '&' + encode(base.toString(QUrl::FullyEncoded)) +
           '&' + encode(normalised.join('&'));
}

QString hmacSha1Signature(const QString &baseString, const QString &consumerSecret,
                          const QString &tokenSecret) {
    // An empty token secret still leaves the "&", so the key is then the encoded consumer secret
    // followed by "&".
    const QByteArray key = (encode(consumerSecret) + '&' + encode(tokenSecret)).toLatin1();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(baseString.toUtf8(), key, QCryptographicHash::Sha1)
            .toBase64());
}

Parameters sign(const SigningInput &input) {
    Parameters oauth{
        {"oauth_consumer_key", input.consumer.key},
        {"oauth_nonce", input.nonce.isEmpty() ? freshNonce() : input.nonce},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_timestamp",
         QString::number(input.timestamp >= 0 ? input.timestamp : qint64(Clock::current().now()))}};
    if (!input.token.key.isEmpty()) oauth.append({"oauth_token", input.token.key});
    if (!input.token.verifier.isEmpty()) oauth.append({"oauth_verifier", input.token.verifier});
    if (!input.callback.isEmpty()) oauth.append({"oauth_callback", input.callback});
    oauth += input.extraOAuth;
    if (input.includeVersion)
        oauth.append({QStringLiteral("oauth_version"), QStringLiteral("1.0")});

    // The signature covers the request parameters and every oauth parameter built so far but not
    // itself, so it is appended only after hashing.
    const QString base = signatureBaseString(input.method, input.url, input.parameters + oauth);
    oauth.append(
        {"oauth_signature", hmacSha1Signature(base, input.consumer.secret, input.token.secret)});
    return oauth;
}

QByteArray authorizationHeader(const Parameters &oauthParameters, const QString &realm) {
    // The realm always comes first, even when empty, as realm="".
    QStringList parts{QString("realm=\"%1\"").arg(encode(realm))};
    for (const auto &[name, value] : oauthParameters)
        parts << QString("%1=\"%2\"").arg(encode(name), encode(value));
    return "OAuth " + parts.join(", ").toLatin1();
}

PartnerHttpRequest Fetcher::prepare(const SigningInput &input) {
    PartnerHttpRequest request;
    request.method = input.method.toUpper();
    request.url = input.url;
    // The request parameters travel as the form, and the signature goes only in the Authorization
    // header.
    request.form = input.parameters;
    request.headers.append({"Authorization", authorizationHeader(sign(input))});
    return request;
}

void Fetcher::fetchSync(const SigningInput &input, const Success &success, const Failure &failure) {
    deliver(PartnerServices::httpTransport()->sendSync(prepare(input)), success, failure);
}

void Fetcher::fetch(const SigningInput &input, QObject *context, Success success, Failure failure) {
    // success and failure are copied into the reply callback, so they stay alive until the
    // transport answers.
    PartnerServices::httpTransport()->send(
        prepare(input), context,
        [success, failure](const PartnerHttpReply &reply) { deliver(reply, success, failure); });
}

}  // namespace OAuth1
