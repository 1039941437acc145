/*
 * Drives the shared OAuth 1.0 token flow: a consumer built from key and secret, a request token
 * fetched first, an authorisation address built from it, then an access token fetched with the pin
 * as verifier. Both fetches go through requestURL, which signs with the subclass's method and
 * gives the answer to setRequestToken or setAccessToken, or a failure to connectionFailed.
 * isAuthorized falls back on a cached answer read through the delegate when no full access token
 * is held. clearAccessToken wipes both tokens, the pin, the consumer and the cache.
 */
#include "share/OAuthEngineCore.h"

#include <QStringDecoder>
#include <QUrlQuery>

OAuth1::Consumer OAuthEngineCore::consumer() {
    // Built once; a later change of key or secret takes effect only after clearAccessToken resets
    // m_consumer.
    if (!m_consumer) m_consumer = OAuth1::Consumer{m_consumerKey, m_consumerSecret};
    return *m_consumer;
}

void OAuthEngineCore::setPin(const QString &pin) {
    m_pin = pin;
    // The pin goes onto both tokens, so whichever token is signed next carries it as verifier.
    m_accessToken.verifier = pin;
    m_requestToken.verifier = pin;
}

bool OAuthEngineCore::isAuthorized() {
    if (!m_accessToken.key.isEmpty() && !m_accessToken.secret.isEmpty()) return true;
    // No delegate, a delegate without the interface and an empty cached text all end as not
    // authorized.
    const QString cached = cachedOAuthData(m_username).value_or(QString());
    if (!cached.isEmpty()) {
        m_accessToken = OAuth1::Token::fromHttpBody(cached);
        // The username is replaced by the cached text's screen_name or user_id, or by an empty
        // string when it holds neither.
        m_username = extractUsernameFromHTTPBody(cached);
        if (!m_accessToken.key.isEmpty() && !m_accessToken.secret.isEmpty()) return true;
        // A cached text without both leaves no half token behind.
        m_accessToken = OAuth1::Token{};
        return false;
    }
    // Without a cache the token is reset too, so a key without a secret (or the reverse) is not
    // kept.
    m_accessToken = OAuth1::Token{};
    return false;
}

std::optional<QUrl> OAuthEngineCore::authorizeURLRequest() const {
    if (m_requestToken.key.isEmpty() && !m_requestToken.secret.isEmpty()) return std::nullopt;
    QUrl url = m_authorizeURL;
    QUrlQuery query;
    // Names and values are encoded with OAuth1::encode before QUrlQuery takes them.
    for (const auto &[name, value] : authorizeParameters())
        query.addQueryItem(OAuth1::encode(name), OAuth1::encode(value));
    url.setQuery(query);
    return url;
}

void OAuthEngineCore::requestRequestToken() { requestURL(m_requestTokenURL, nullptr, false); }

// The request token, with the pin as verifier, signs the exchange for the access token.
void OAuthEngineCore::requestAccessToken() { requestURL(m_accessTokenURL, &m_requestToken, true); }

void OAuthEngineCore::requestURL(const QUrl &url, OAuth1::Token *token, bool accessStep) {
    OAuth1::SigningInput input;
    input.method = tokenMethod();
    input.url = url;
    input.consumer = consumer();
    if (token) {
        // A set pin overrides the token's own verifier, and the token passed in is changed in
        // place.
        if (!m_pin.isEmpty()) token->verifier = m_pin;
        input.token = *token;
    }
    OAuth1::Fetcher::fetchSync(
        input,
        [this, accessStep](const OAuth1::Ticket &ticket, const QByteArray &data) {
            // accessStep alone picks which subclass handler reads the answer.
            if (accessStep)
                setAccessToken(ticket, data);
            else
                setRequestToken(ticket, data);
        },
        [this](const OAuth1::Ticket &ticket, const Error &error) { outhTicketFailed(ticket, error); });
}

void OAuthEngineCore::outhTicketFailed(const OAuth1::Ticket &, const Error &error) {
    connectionFailed(error);
}

void OAuthEngineCore::clearAccessToken() {
    // An empty text is stored, which isAuthorized treats as no cache.
    storeCachedOAuthData(QStringLiteral(""), m_username);
    m_accessToken = OAuth1::Token{};
    // Dropping the consumer makes the next consumer() rebuild it from the current key and secret.
    m_consumer.reset();
    setPin(QString());
    m_requestToken = OAuth1::Token{};
}

QString OAuthEngineCore::extractUsernameFromHTTPBody(const QString &body) {
    if (body.isNull()) return QString();
    // Example: "oauth_token=a&oauth_token_secret=b&screen_name=bob" gives "bob"; a piece such as
    // "x=y=z" splits in three and is skipped, and the first screen_name or user_id wins.
    for (const QString &piece : body.split('&')) {
        const QStringList pair = piece.split('=');
        if (pair.size() == 2 &&
            (pair[0] == QLatin1String("screen_name") || pair[0] == QLatin1String("user_id")))
            return pair[1];
    }
    return QString();
}

std::optional<QString> OAuthEngineCore::answerText(const OAuth1::Ticket &ticket,
                                                   const QByteArray &data) {
    // A failed ticket, empty data or data that is not valid UTF-8 all give nothing.
    if (!ticket.succeeded || data.isEmpty()) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(data);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString OAuthEngineCore::withPin(const QString &text) const {
    // Example: pin "1234" and text "oauth_token=a" give "oauth_token=a&oauth_verifier=1234"; the
    // pin is added unencoded.
    if (m_pin.isEmpty() || text.contains(QLatin1String("oauth_verifier"))) return text;
    return text + QStringLiteral("&oauth_verifier=%1").arg(m_pin);
}
