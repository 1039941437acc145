/*
 * Holds the shared Sina OAuth 1.0 engine and its Sina-specific steps. The request-token and
 * access-token answers are parsed into tokens and also written to the user defaults as
 * "oauth_token", "oauth_token_secret" and "oauth_verifier", where the share screen's binding reads
 * them back. A PIN set before the request token arrives becomes that token's verifier.
 */
#include "share/SinaOAuthEngine.h"

#include <QMutex>

#include "partners/PartnerKeys.h"
#include "platform/UserDefaults.h"

namespace {
QMutex currentMutex;
// The function-local static is created on first use, and currentMutex guards every read and write
// of it.
std::shared_ptr<SinaOAuthEngine> &currentSinaOAuthEngine() {
    static std::shared_ptr<SinaOAuthEngine> engine;
    return engine;
}
}  // namespace

std::shared_ptr<SinaOAuthEngine> SinaOAuthEngine::initOAuthWithDelegate(QObject *delegate) {
    auto engine = std::make_shared<SinaOAuthEngine>();
    engine->m_delegate = delegate;
    const QString host = PartnerKeys::sinaV1ApiBase();
    engine->m_requestTokenURL = QUrl(host + QStringLiteral("/oauth/request_token"));
    engine->m_accessTokenURL = QUrl(host + QStringLiteral("/oauth/access_token"));
    engine->m_authorizeURL = QUrl(host + QStringLiteral("/oauth/authorize"));
    return engine;
}

std::shared_ptr<SinaOAuthEngine> SinaOAuthEngine::currentOAuthEngine() {
    QMutexLocker lock(&currentMutex);
    // The engine is created under the lock, so concurrent first callers get the same engine, one
    // with no delegate and no addresses.
    if (!currentSinaOAuthEngine()) currentSinaOAuthEngine() = std::make_shared<SinaOAuthEngine>();
    return currentSinaOAuthEngine();
}

void SinaOAuthEngine::setCurrentOAuthEngine(std::shared_ptr<SinaOAuthEngine> engine) {
    QMutexLocker lock(&currentMutex);
    // Passing null clears the shared engine, and the next currentOAuthEngine call makes a new one.
    if (currentSinaOAuthEngine() != engine) currentSinaOAuthEngine() = std::move(engine);
}

OAuth1::Parameters SinaOAuthEngine::authorizeParameters() const {
    return {{QStringLiteral("oauth_token"), m_requestToken.key}};
}

void SinaOAuthEngine::setRequestToken(const OAuth1::Ticket &ticket, const QByteArray &data) {
    const auto text = answerText(ticket, data);
    // An answer that answerText rejects leaves both the token and the stored values unchanged.
    if (!text) return;
    m_requestToken = OAuth1::Token::fromHttpBody(*text);
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("oauth_token"), m_requestToken.key);
    defaults.setValue(QStringLiteral("oauth_token_secret"), m_requestToken.secret);
    defaults.setValue(QStringLiteral("sina_weibo"), QStringLiteral("sina_weibo"));
    defaults.synchronize();
    if (!m_pin.isEmpty()) m_requestToken.verifier = m_pin;
}

void SinaOAuthEngine::setAccessToken(const OAuth1::Ticket &ticket, const QByteArray &data) {
    const auto answer = answerText(ticket, data);
    if (!answer) return;
    const QString text = withPin(*answer);
    const QString name = extractUsernameFromHTTPBody(text);
    // The username and cached data change only when a name is found; the access token is parsed
    // either way.
    if (!name.isEmpty()) {
        m_username = name;
        storeCachedOAuthData(text, name);
    }
    m_accessToken = OAuth1::Token::fromHttpBody(text);
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("oauth_verifier"), m_accessToken.verifier);
    defaults.synchronize();
}
