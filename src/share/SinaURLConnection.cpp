/*
 * Builds the three kinds of Sina request that both connection classes share: a GET with the source
 * key added to the query, a form POST with the source key added to the body, and a multipart POST
 * whose whole body the caller supplies. Each call first passes the address to begin and escapes
 * it. It signs the request only when needAuth is set, using the consumer and token from the
 * subclass hooks. The engine-backed class reads these from its engine and falls back to empty
 * defaults when it has none; the custom class reads its own fields.
 */
#include "share/SinaURLConnection.h"

#include "partners/PartnerKeys.h"

void SinaConnectionBase::get(const QString &address) {
    begin(address);
    QString escaped = escapeAddress(address);
    // Uses "&" when the escaped address already has a query and "?" otherwise, so "a/b.json?x=1"
    // becomes "a/b.json?x=1&source=KEY" and "a/b.json" becomes "a/b.json?source=KEY".
    escaped = QStringLiteral("%1%2source=%3")
                  .arg(escaped, escaped.contains('?') ? QStringLiteral("&") : QStringLiteral("?"),
                       sourceKey());
    QNetworkRequest request = makeRequest(QUrl(escaped, QUrl::TolerantMode));
    if (needAuth()) sign(request, "GET", {}, signingConsumer(), signingToken());
    start(request, "GET");
}

void SinaConnectionBase::post(const QString &address, const std::optional<QString> &body) {
    begin(address);
    QNetworkRequest request = makeRequest(QUrl(escapeAddress(address), QUrl::TolerantMode));
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    // With no body the text is only "source=KEY"; with body "id=5" it becomes "id=5&source=KEY".
    // The pairs parsed from this full text are given to sign, so the form fields are among the
    // signing parameters.
    const QString text =
        body.value_or(QString()) + QStringLiteral("%1source=%2")
                                       .arg(body ? QStringLiteral("&") : QString(), bodySourceKey());
    const QByteArray bytes = text.toUtf8();
    // The length is the UTF-8 byte count, not the character count, because Chinese text takes
    // several bytes per character.
    request.setRawHeader("Content-Length", QByteArray::number(bytes.size()));
    if (needAuth())
        sign(request, "POST", OAuth1::parseQueryString(text), signingConsumer(), signingToken());
    start(request, "POST", bytes);
}

void SinaConnectionBase::postData(const QString &address, const QByteArray &data) {
    begin(address);
    QNetworkRequest request = makeRequest(QUrl(escapeAddress(address), QUrl::TolerantMode));
    request.setRawHeader("Content-Type",
                         QByteArray("multipart/form-data; boundary=") + Boundary);
    request.setRawHeader("Content-Length", QByteArray::number(data.size()));
    // Only the method and URL go to sign here; none of the multipart fields are passed as signing
    // parameters.
    if (needAuth()) sign(request, "POST", {}, signingConsumer(), signingToken());
    start(request, "POST", data);
}

SinaURLConnection::SinaURLConnection(QObject *delegate, std::shared_ptr<SinaOAuthEngine> engine,
                                     QObject *parent)
    : SinaConnectionBase(delegate, parent), m_engine(std::move(engine)) {}

// Without an engine, the source key, consumer and token all fall back to default-constructed
// values.
QString SinaURLConnection::sourceKey() const { return m_engine ? m_engine->consumerKey() : QString(); }
QString SinaURLConnection::bodySourceKey() const { return sourceKey(); }
OAuth1::Consumer SinaURLConnection::signingConsumer() const {
    return m_engine ? m_engine->consumer() : OAuth1::Consumer{};
}
OAuth1::Token SinaURLConnection::signingToken() const {
    return m_engine ? m_engine->accessToken() : OAuth1::Token{};
}

SinaURLCustomConnection::SinaURLCustomConnection(QObject *delegate, QObject *parent)
    : SinaConnectionBase(delegate, parent),
      m_consumer{PartnerKeys::sinaAppKey(), PartnerKeys::sinaAppSecret()} {}

// The query key always comes from the application key, while the body key follows m_consumer, so
// after setConsumer the two can differ.
QString SinaURLCustomConnection::sourceKey() const { return PartnerKeys::sinaAppKey(); }
