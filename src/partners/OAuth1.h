#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

#include "partners/PartnerServices.h"

// OAuth 1.0 request signing (RFC 5849) with HMAC-SHA1, the consumer and token values the
// partners hand out, and a fetcher that sends a signed request through the partner transport.
namespace OAuth1 {

using Parameters = QList<QPair<QString, QString>>;  // decoded names and values

struct Consumer {
    QString key;
    QString secret;
};

struct Token {
    QString key;
    QString secret;
    QString verifier;

    bool isEmpty() const { return key.isEmpty(); }
    // From a token answer body: "oauth_token=...&oauth_token_secret=...[&oauth_verifier=...]".
    static Token fromHttpBody(const QString &body);
};

// RFC 3986 percent-encoding of UTF-8 (unreserved characters stay).
QString encode(const QString &text);
// "a=1&b=2" into pairs, decoding each side; keeps order and repeats.
Parameters parseQueryString(const QString &text);

// The signature base string: METHOD&base-URL&normalised parameters, where the parameters are
// the URL's query, the given (form) parameters and the oauth_* values, sorted by name then
// value after encoding.
QString signatureBaseString(const QByteArray &method, const QUrl &url,
                            const Parameters &parameters);
// HMAC-SHA1 of the base string with key encode(consumer secret)&encode(token secret), Base64.
QString hmacSha1Signature(const QString &baseString, const QString &consumerSecret,
                          const QString &tokenSecret);

// The oauth_* values of one request, including oauth_signature.
struct SigningInput {
    QByteArray method = "GET";
    QUrl url;
    Parameters parameters;  // form or query values that are signed
    Consumer consumer;
    Token token;                 // empty key: no oauth_token
    QString callback;            // oauth_callback, when set
    Parameters extraOAuth;       // further oauth_* values (e.g. a scope)
    QString nonce;               // empty: a fresh random one
    qint64 timestamp = -1;       // negative: the clock's now
    bool includeVersion = true;  // oauth_version="1.0"
};
Parameters sign(const SigningInput &input);

// Authorization: OAuth realm="", oauth_...="..." (header transport of the oauth_* values).
QByteArray authorizationHeader(const Parameters &oauthParameters, const QString &realm = {});

// What a fetch came to: an answer arrived (succeeded when its HTTP status is below 400).
struct Ticket {
    bool succeeded = false;
    int status = 0;
};

// Sends a signed request: the oauth_* values travel in the Authorization header, the other
// parameters as query (GET) or form body (POST). An answer goes to success (with its ticket,
// whatever the status), a transport failure to failure.
class Fetcher {
public:
    using Success = std::function<void(const Ticket &, const QByteArray &data)>;
    using Failure = std::function<void(const Ticket &, const Error &)>;
    static PartnerHttpRequest prepare(const SigningInput &input);
    // Returns once one of the two has been called.
    static void fetchSync(const SigningInput &input, const Success &success,
                          const Failure &failure);
    // Calls back on a later turn of the event loop, unless context has gone.
    static void fetch(const SigningInput &input, QObject *context, Success success,
                      Failure failure);
};

}  // namespace OAuth1
