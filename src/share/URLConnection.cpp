/*
 * Builds and starts one HTTP exchange per call. Each of the three verbs records the address
 * through begin(), escapes it into a tolerant QUrl and, only when needAuth() is set and an engine
 * exists, signs it with OAuth 1 using the engine's consumer and access token before start() sends
 * it. GET signs the given query pairs, a form POST signs its own decoded body, and a multipart
 * POST signs no parameters.
 */
#include "share/URLConnection.h"

URLConnection::URLConnection(QObject *delegate, std::shared_ptr<OAuthEngine> engine,
                             QObject *parent)
    : ShareConnection(delegate, parent), m_engine(std::move(engine)) {}

URLConnection *URLConnection::initWithDelegate(QObject *delegate,
                                               std::shared_ptr<OAuthEngine> engine) {
    return new URLConnection(delegate, std::move(engine));
}

void URLConnection::get(const QString &address, const QMap<QString, QString> &queryParameters) {
    begin(address);
    QNetworkRequest request = makeRequest(QUrl(escapeAddress(address), QUrl::TolerantMode));
    if (needAuth() && m_engine) {
        OAuth1::Parameters extra;
        for (auto it = queryParameters.cbegin(); it != queryParameters.cend(); ++it)
            extra.append({it.key(), it.value()});
        sign(request, "GET", {}, m_engine->consumer(), m_engine->accessToken(), extra);
    }
    start(request, "GET");
}

void URLConnection::post(const QString &address, const std::optional<QString> &body) {
    begin(address);
    QNetworkRequest request = makeRequest(QUrl(escapeAddress(address), QUrl::TolerantMode));
    // An absent body is sent as an empty one, with a Content-Length of 0.
    const QByteArray bytes = body.value_or(QString()).toUtf8();
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRawHeader("Content-Length", QByteArray::number(bytes.size()));
    if (needAuth() && m_engine)
        sign(request, "POST", OAuth1::parseQueryString(QString::fromUtf8(bytes)),
             m_engine->consumer(), m_engine->accessToken());
    start(request, "POST", bytes);
}

void URLConnection::postData(const QString &address, const QByteArray &data) {
    begin(address);
    QNetworkRequest request = makeRequest(QUrl(escapeAddress(address), QUrl::TolerantMode));
    request.setRawHeader("Content-Type",
                         QByteArray("multipart/form-data; boundary=") + Boundary);
    request.setRawHeader("Content-Length", QByteArray::number(data.size()));
    if (needAuth() && m_engine)
        sign(request, "POST", {}, m_engine->consumer(), m_engine->accessToken());
    start(request, "POST", data);
}
