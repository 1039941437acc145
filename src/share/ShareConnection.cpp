/*
 * Runs one HTTP transfer for a partner API client over a single shared network access manager.
 * begin resets the state for a new address; makeRequest and sign build a cookie-free request with
 * an OAuth 1.0 Authorization header; start sends it and wires the reply's signals. The body is
 * gathered up to PartnerHttpRequest::kMaxAnswerBytes, and a larger answer is aborted and reported
 * as a failure. On finishing, the UTF-8 body goes to URLConnectionDidFinishLoading, or a transport
 * error to URLConnectionDidFailWithError, and the reply is let go.
 */
#include "share/ShareConnection.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>

#include "partners/PartnerServices.h"
#include "platform/NetworkActivity.h"

namespace {

constexpr int PlainTimeoutMs = 60000;

QNetworkAccessManager &network() {
    // Made on first use with the application as parent; the QPointer lets it be made again if it
    // was deleted.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

}  // namespace

ShareConnection::ShareConnection(QObject *delegate, QObject *parent)
    : QObject(parent), m_delegate(delegate) {}

ShareConnection::~ShareConnection() {
    // Disconnecting first keeps the aborted reply's signals from reaching an object being
    // destroyed.
    if (m_connection) {
        m_connection->disconnect(this);
        m_connection->abort();
        m_connection->deleteLater();
    }
    hideActivity();
}

QString ShareConnection::escapeAddress(const QString &address) {
    // RFC 3986's unreserved and reserved characters and "%" stand as they are.
    static const QByteArray kept = "-._~:/?#[]@!$&'()*+,;=%";
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : address.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || kept.contains(c)) {
            out += QChar(byte);
        } else {
            out += QChar('%');
            out += QChar(hex[byte >> 4]);
            out += QChar(hex[byte & 0xF]);
        }
    }
    return out;
}

void ShareConnection::begin(const QString &address) {
    if (m_connection) {
        // The earlier transfer runs on unheard; only its reply object is let go.
        m_connection->disconnect(this);
        // The old reply deletes itself once it finishes.
        connect(m_connection, &QNetworkReply::finished, m_connection, &QObject::deleteLater);
        m_connection = nullptr;
    }
    hideActivity();
    m_buf.clear();
    // The status stays 0 until the reply's metadata carries one.
    m_statusCode = 0;
    m_requestURL = address;
}

QNetworkRequest ShareConnection::makeRequest(const QUrl &url) const {
    QNetworkRequest request(url);
    request.setTransferTimeout(PlainTimeoutMs);
    // Without authentication the cache is never read; with it the default loading applies. Saving
    // to the cache is off in both cases.
    if (!m_needAuth)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // No cookies either way.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

void ShareConnection::sign(QNetworkRequest &request, const QByteArray &method,
                           const OAuth1::Parameters &formPairs, const OAuth1::Consumer &consumer,
                           const OAuth1::Token &token, const OAuth1::Parameters &extraOAuth) {
    OAuth1::SigningInput input;
    input.method = method;
    input.url = request.url();
    input.parameters = formPairs;
    input.consumer = consumer;
    input.token = token;
    input.extraOAuth = extraOAuth;
    // The form pairs enter the signature, so a body sent with the request must hold the same
    // pairs.
    request.setRawHeader("Authorization", OAuth1::authorizationHeader(OAuth1::sign(input)));
}

void ShareConnection::start(const QNetworkRequest &request, const QByteArray &method,
                            const QByteArray &body) {
    m_buf.clear();
    // Every method but "GET", "POST" included, goes through sendCustomRequest with the body.
    QNetworkReply *reply = method == "GET" ? network().get(request)
                                           : network().sendCustomRequest(request, method, body);
    m_connection = reply;
    // Qt's network thread stops a little past the bound, so an answer past it is seen growing
    // before it is taken in whole; the bound reaches that thread once the reply has started.
    reply->setReadBufferSize(PartnerHttpRequest::kMaxAnswerBytes + 64 * 1024);
    QPointer<QNetworkReply> started(reply);
    QMetaObject::invokeMethod(
        reply,
        [started] {
            if (started) started->setReadBufferSize(PartnerHttpRequest::kMaxAnswerBytes + 64 * 1024);
        },
        Qt::QueuedConnection);
    // metaDataChanged can fire more than once, for example across a redirect.
    connect(reply, &QNetworkReply::metaDataChanged, this, &ShareConnection::responseReceived);
    connect(reply, &QNetworkReply::readyRead, this, &ShareConnection::dataReceived);
    connect(reply, &QNetworkReply::finished, this, &ShareConnection::finished);
    NetworkActivity::shared().begin();
    m_activityShown = true;
}

void ShareConnection::responseReceived() {
    if (!m_connection) return;
    const QVariant status = m_connection->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Metadata without a status is ignored.
    if (!status.isValid()) return;
    m_statusCode = status.toInt();
    // A new status drops any body gathered before it.
    m_buf.clear();
    // A declared length over the bound fails before any body is read; a missing header reads as 0.
    if (m_connection->header(QNetworkRequest::ContentLengthHeader).toLongLong() > PartnerHttpRequest::kMaxAnswerBytes)
        failTooLarge();
}

void ShareConnection::dataReceived() {
    if (!m_connection) return;
    // At most one byte past the bound is ever held: with a bound of 10 and 4 bytes held, up to 7
    // are read.
    m_buf += m_connection->read(PartnerHttpRequest::kMaxAnswerBytes + 1 - m_buf.size());
    if (m_buf.size() > PartnerHttpRequest::kMaxAnswerBytes) failTooLarge();
}

// An answer past the API's bound is no answer: the transfer stops and the client hears of a
// failure ("the data length exceeds the maximum").
void ShareConnection::failTooLarge() {
    // The reply is kept because dropConnection clears m_connection, and it is disconnected before
    // the abort so its finished signal cannot reach finished().
    QNetworkReply *reply = m_connection;
    hideActivity();
    dropConnection();
    reply->abort();
    m_buf.clear();
    URLConnectionDidFailWithError(Error{QStringLiteral("NSURLErrorDomain"), -1103,
                                        QStringLiteral("resource exceeds maximum size")});
}

void ShareConnection::finished() {
    QNetworkReply *reply = m_connection;
    if (!reply) return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status means the server answered, so an HTTP error such as 404 still takes the finishing
    // path with its body.
    if (!status.isValid() && reply->error() != QNetworkReply::NoError) {
        // A refused authentication is the platform's "user cancelled authentication".
        const int code = reply->error() == QNetworkReply::AuthenticationRequiredError
                             ? -1012
                             : int(reply->error());
        const Error error{QStringLiteral("NSURLErrorDomain"), code, reply->errorString()};
        hideActivity();
        dropConnection();
        m_buf.clear();
        URLConnectionDidFailWithError(error);
        return;
    }
    m_statusCode = status.toInt();
    // Takes the bytes still unread; failTooLarge may have dropped the connection here, hence the
    // check.
    dataReceived();
    if (!m_connection) return;
    hideActivity();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(m_buf);
    std::optional<QString> answer;
    // Invalid UTF-8 gives nothing, and an empty body gives "" rather than a null string.
    if (!decoder.hasError()) answer = text.isNull() ? QStringLiteral("") : text;
    // Dropped before the callback, so a begin from inside it finds no reply to let go.
    dropConnection();
    URLConnectionDidFinishLoading(answer);
    m_buf.clear();
}

void ShareConnection::cancel() {
    hideActivity();
    // The indicator is hidden even when no transfer is running.
    if (!m_connection) return;
    QNetworkReply *reply = m_connection;
    dropConnection();
    // Aborted after the disconnect, so no finished or failure callback follows.
    reply->abort();
}

void ShareConnection::dropConnection() {
    if (!m_connection) return;
    m_connection->disconnect(this);
    m_connection->deleteLater();
    m_connection = nullptr;
}

void ShareConnection::hideActivity() {
    // end runs at most once for each begin made in start.
    if (!m_activityShown) return;
    m_activityShown = false;
    NetworkActivity::shared().end();
}
