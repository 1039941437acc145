/*
 * The Kaixin engine on top of the shared OAuth core. The constructor builds the request-token,
 * authorise and access-token addresses below the partner's API base. One process-wide slot holds
 * the current engine. setRequestToken parses the request-token answer, and setAccessToken caches
 * and parses the access-token answer through the delegate.
 */
#include "share/OAuthEngine.h"

#include "partners/PartnerKeys.h"

namespace {
// A function-local static, made on first use and shared by every caller.
std::shared_ptr<OAuthEngine> &current() {
    static std::shared_ptr<OAuthEngine> engine;
    return engine;
}
}  // namespace

OAuthEngine::OAuthEngine(QObject *delegate, const QString &scope) {
    m_delegate = delegate;
    const QString base = PartnerKeys::kaixinApiBase();
    QString requestToken = base + QStringLiteral("oauth/request_token");
    if (!scope.isEmpty())
        requestToken = QStringLiteral("%1?scope=%2").arg(requestToken, OAuth1::encode(scope));
    m_requestTokenURL = QUrl(requestToken);
    m_authorizeURL = QUrl(base + QStringLiteral("oauth/authorize"));
    m_accessTokenURL = QUrl(base + QStringLiteral("oauth/access_token"));
}

std::shared_ptr<OAuthEngine> OAuthEngine::initOAuthWithDelegate(QObject *delegate,
                                                                const QString &scope) {
    return std::make_shared<OAuthEngine>(delegate, scope);
}

std::shared_ptr<OAuthEngine> OAuthEngine::currentOAuthEngine() { return current(); }

void OAuthEngine::setCurrentOAuthEngine(std::shared_ptr<OAuthEngine> engine) {
    // Assignment happens only when the engine differs from the one held.
    if (current() != engine) current() = std::move(engine);
}

OAuth1::Parameters OAuthEngine::authorizeParameters() const {
    // The request token's key, with oauth_client fixed at "1".
    return {{QStringLiteral("oauth_token"), m_requestToken.key},
            {QStringLiteral("oauth_client"), QStringLiteral("1")}};
}

void OAuthEngine::setRequestToken(const OAuth1::Ticket &ticket, const QByteArray &data) {
    const auto text = answerText(ticket, data);
    if (!text) return;
    m_requestToken = OAuth1::Token::fromHttpBody(*text);
    // A pin set before the answer arrived is copied onto the new token's verifier.
    if (!m_pin.isEmpty()) m_requestToken.verifier = m_pin;
}

void OAuthEngine::setAccessToken(const OAuth1::Ticket &ticket, const QByteArray &data) {
    const auto answer = answerText(ticket, data);
    if (!answer) return;
    // The same text, with the pin applied by withPin, is both cached and parsed, so both see
    // identical data.
    const QString text = withPin(*answer);
    // The username is extracted first so the store call can receive it.
    m_username = extractUsernameFromHTTPBody(text);
    storeCachedOAuthData(text, m_username);
    m_accessToken = OAuth1::Token::fromHttpBody(text);
}
