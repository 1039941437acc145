#include "api/LQHTTPClient.h"

#include "ui/WebView.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QThread>

#include "api/LQURLCache.h"
#include "api/YKHttpAPIHelper.h"
#include "platform/DeviceInfo.h"
#include "platform/UserDefaults.h"
#include "ui/WebView.h"

namespace {

QMutex sharedMutex;
LQHTTPClient *sharedInstance = nullptr;
LQHTTPClient *imageInstance = nullptr;

LQHTTPClient *makeOnMainThread(const QUrl &base) {
    auto *client = new LQHTTPClient(base);
    if (QCoreApplication::instance() && client->thread() != QCoreApplication::instance()->thread())
        client->moveToThread(QCoreApplication::instance()->thread());
    return client;
}

Error urlError(int code, const QString &description) {
    return Error{LQURLError::Domain, code, description};
}

Error errorForReply(QNetworkReply::NetworkError error, const QString &text) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return urlError(LQURLError::CannotConnectToHost, QStringLiteral("Could not connect to the server."));
    case QNetworkReply::HostNotFoundError:
        return urlError(LQURLError::CannotFindHost, QStringLiteral("A server with the specified hostname could not be found."));
    case QNetworkReply::TimeoutError:
        return urlError(LQURLError::TimedOut, QStringLiteral("The request timed out."));
    case QNetworkReply::RemoteHostClosedError:
        return urlError(LQURLError::NetworkConnectionLost, QStringLiteral("The network connection was lost."));
    case QNetworkReply::SslHandshakeFailedError:
        return urlError(LQURLError::SecureConnectionFailed, QStringLiteral("An SSL error has occurred and a secure connection to the server cannot be made."));
    case QNetworkReply::OperationCanceledError:
        return urlError(LQURLError::Cancelled, QStringLiteral("cancelled"));
    default:
        return urlError(LQURLError::Unknown, text);
    }
}

// "application/json; charset=utf-8" -> ("application/json", "utf-8")
std::pair<QString, QString> splitContentType(const QByteArray &contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    const QString mime = QString::fromLatin1(parts.value(0).trimmed()).toLower();
    QString charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        if (part.toLower().startsWith("charset=")) {
            charset = QString::fromLatin1(part.mid(8)).remove('"').trimmed();
        }
    }
    return {mime, charset};
}

QString acceptLanguage() {
    QStringList languages = UserDefaults::standard().stringArray("AppleLanguages");
    if (languages.isEmpty()) languages = DeviceInfo::current().preferredLanguages;
    QStringList parts;
    double q = 1.0;
    for (const QString &language : languages.mid(0, 6)) {
        parts << (q >= 1.0 ? language : QStringLiteral("%1;q=%2").arg(language).arg(q, 0, 'g', 1));
        q -= 0.1;
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

LQHTTPRequestOperation::LQHTTPRequestOperation(LQHTTPClient *client, LQURLRequest request,
                                               Success success, Failure failure)
    : m_client(client), m_request(std::move(request)), m_success(std::move(success)),
      m_failure(std::move(failure)) {}

QString LQHTTPRequestOperation::responseString() const {
    if (!m_response.textEncoding.isEmpty()) {
        QStringDecoder decoder(m_response.textEncoding.toLatin1().constData());
        if (decoder.isValid()) return decoder.decode(m_body);
    }
    return QString::fromUtf8(m_body);
}

void LQHTTPRequestOperation::cancel() {
    if (m_cancelled || m_finished) return;
    m_cancelled = true;
    m_timeoutTimer.invalidate();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    deleteLater();
}

void LQHTTPRequestOperation::start() {
    if (m_cancelled) return;
    if (m_refusal) {
        QMetaObject::invokeMethod(this, [this] { finishWithError(*m_refusal); }, Qt::QueuedConnection);
        return;
    }
    const LQCachePolicy policy = m_request.cachePolicy;
    if (policy == LQCachePolicy::ReturnCacheDataElseLoad ||
        policy == LQCachePolicy::ReturnCacheDataDontLoad) {
        std::optional<LQCachedURLResponse> cached;
        if (LQURLCache *cache = LQURLCache::sharedURLCache())
            cached = cache->cachedResponseForRequest(
                m_request, policy == LQCachePolicy::ReturnCacheDataElseLoad ? m_request.maxCacheAge : -1);
        if (cached) {
            // Never inside the sending call: the caller first keeps its request.
            QMetaObject::invokeMethod(this, [this, stored = *cached] { finishFromCache(stored); },
                                      Qt::QueuedConnection);
            return;
        }
        if (policy == LQCachePolicy::ReturnCacheDataDontLoad) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    finishWithError(urlError(LQURLError::ResourceUnavailable,
                                             QStringLiteral("The requested URL has no stored answer.")));
                },
                Qt::QueuedConnection);
            return;
        }
    }

    QNetworkRequest request(m_request.url);
    for (const auto &[name, value] : m_request.headers) request.setRawHeader(name, value);
    // The response cache and the user record decide; the manager's own stores stay out.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkAccessManager *manager = m_client->networkAccessManager();
    QNetworkReply *reply = nullptr;
    if (m_request.method == "GET")
        reply = manager->get(request);
    else if (m_request.method == "POST")
        reply = manager->post(request, m_request.body);
    else
        reply = manager->sendCustomRequest(request, m_request.method, m_request.body);
    m_reply = reply;
    // TLS errors are never ignored: the reply fails with them.
    connect(reply, &QNetworkReply::finished, this, &LQHTTPRequestOperation::onReplyFinished);
    if (m_request.timeoutInterval > 0)
        m_timeoutTimer = Timer::scheduled(m_request.timeoutInterval, false, this, [this] { onTimeout(); });
}

void LQHTTPRequestOperation::onTimeout() {
    if (m_cancelled || m_finished || !m_reply) return;
    m_timedOut = true;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    finishWithError(urlError(LQURLError::TimedOut, QStringLiteral("The request timed out.")));
}

void LQHTTPRequestOperation::onReplyFinished() {
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply) return;
    reply->deleteLater();
    if (m_cancelled || m_finished) return;
    m_timeoutTimer.invalidate();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        finishWithError(errorForReply(reply->error(), reply->errorString()));
        return;
    }
    m_response.url = reply->url();
    m_response.statusCode = status.toInt();
    for (const auto &pair : reply->rawHeaderPairs()) m_response.headers.append({pair.first, pair.second});
    const auto [mime, charset] = splitContentType(reply->rawHeader("Content-Type"));
    m_response.mimeType = mime;
    m_response.textEncoding = charset;
    m_body = reply->readAll();

    // A connection closed mid-body can still end without an error on Qt's side: an answer
    // shorter than it announced is a lost connection, never a success.
    bool truncated = false;
    if (reply->rawHeader("Content-Encoding").isEmpty()) {
        bool known = false;
        const qint64 announced = reply->rawHeader("Content-Length").trimmed().toLongLong(&known);
        truncated = known && m_body.size() < announced;
    }
    if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)
        truncated = true;
    if (truncated) {
        finishWithError(urlError(LQURLError::NetworkConnectionLost,
                                 QStringLiteral("The network connection was lost.")));
        return;
    }

    if (m_response.statusCode < 200 || m_response.statusCode > 299) {
        finishWithError(Error{LQHTTPClientError::Domain, LQHTTPClientError::BadServerResponse,
                              QStringLiteral("Expected status code in (200-299), got %1")
                                  .arg(m_response.statusCode)});
        return;
    }
    const LQCachePolicy policy = m_request.cachePolicy;
    if (policy != LQCachePolicy::ReloadIgnoringLocalCacheData &&
        policy != LQCachePolicy::ReloadIgnoringLocalAndRemoteCacheData) {
        if (LQURLCache *cache = LQURLCache::sharedURLCache()) {
            LQCachedURLResponse cached;
            cached.response = m_response;
            cached.data = m_body;
            cache->storeCachedResponse(cached, m_request);
        }
    }
    finishWithSuccess();
}

void LQHTTPRequestOperation::finishFromCache(const LQCachedURLResponse &cached) {
    if (m_cancelled || m_finished) return;
    m_fromCache = true;
    m_response = cached.response;
    m_body = cached.data;
    finishWithSuccess();
}

void LQHTTPRequestOperation::finishWithSuccess() {
    m_finished = true;
    if (m_success) m_success(this, m_body);
    m_success = nullptr;
    m_failure = nullptr;
    deleteLater();
}

void LQHTTPRequestOperation::finishWithError(const Error &error) {
    m_finished = true;
    if (m_failure) m_failure(this, error);
    m_success = nullptr;
    m_failure = nullptr;
    deleteLater();
}

// ---------------------------------------------------------------------------------------------

LQHTTPClient &LQHTTPClient::sharedClient() {
    QMutexLocker lock(&sharedMutex);
    if (!sharedInstance) {
        sharedInstance = makeOnMainThread(QUrl(UserDefaults::standard().string("changeDevelopmentEnvironment")));
        // The API host's web pages see the shopper logged in, as the API calls do.
        WebView::setLoginCookieSource(sharedInstance->baseURL(), [] {
            return YKHttpAPIHelper::cookieText(YKHttpAPIHelper::getHttpHeadDic());
        });
    }
    return *sharedInstance;
}

LQHTTPClient &LQHTTPClient::imageClient() {
    QMutexLocker lock(&sharedMutex);
    if (!imageInstance) imageInstance = makeOnMainThread(QUrl());
    return *imageInstance;
}

void LQHTTPClient::resetSharedClient() {
    QMutexLocker lock(&sharedMutex);
    delete sharedInstance;
    sharedInstance = nullptr;
    WebView::setLoginCookieSource({}, {});
    delete imageInstance;
    imageInstance = nullptr;
}

LQHTTPClient::LQHTTPClient(const QUrl &baseURL, QObject *parent)
    : QObject(parent), m_baseURL(baseURL), m_manager(new QNetworkAccessManager(this)) {
    if (m_baseURL.isValid() && !m_baseURL.isEmpty() && !m_baseURL.path().endsWith('/'))
        m_baseURL.setPath(m_baseURL.path() + '/');
    m_manager->setCache(nullptr);
    m_manager->setCookieJar(nullptr);
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // Qt adds "Accept-Encoding: gzip, deflate" itself and then decodes the body; setting the
    // header by hand would switch that decoding off.
    LQHeaders::set(m_defaultHeaders, "Accept", "application/json");
}

LQHTTPClient::~LQHTTPClient() {
    // Pending operations die with the client; none of their handlers may run afterwards.
    for (auto *operation : findChildren<LQHTTPRequestOperation *>(Qt::FindDirectChildrenOnly))
        operation->cancel();
}

QString LQHTTPClient::userAgent() {
    const DeviceInfo &device = DeviceInfo::current();
    return QStringLiteral("lanqi/2.0 (%1; %2 %3; Scale/%4)")
        .arg(device.model, device.systemName, device.systemVersion)
        .arg(device.scale, 0, 'f', 2);
}

QString LQHTTPClient::cookieHeader() const {
    return YKHttpAPIHelper::cookieText(YKHttpAPIHelper::getHttpHeadDic());
}

QString LQHTTPClient::relativePath(const QUrl &url) const {
    QString text = url.toString(QUrl::FullyEncoded);
    const QString base = m_baseURL.toString(QUrl::FullyEncoded);
    if (!base.isEmpty()) text.replace(base, QString());
    return text;
}

LQURLRequest LQHTTPClient::requestWithPath(const QString &path,
                                           const std::optional<LQFormFields> &params,
                                           LQCachePolicy policy) const {
    LQURLRequest request;
    const QUrl relative(path);
    request.url = relative.isRelative() ? m_baseURL.resolved(relative) : relative;
    request.method = "POST";
    request.headers = m_defaultHeaders;
    const QString language = acceptLanguage();
    if (!language.isEmpty()) request.setHeader("Accept-Language", language.toUtf8());
    request.setHeader("User-Agent", userAgent().toUtf8());
    if (params) {
        request.body = params->encoded();
        request.hasBody = true;
        request.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
    }
    request.cachePolicy = policy;
    request.timeoutInterval = m_timeoutInterval;
    request.setHeader("Cookie", cookieHeader().toUtf8());
    return request;
}

bool LQHTTPClient::mayCarryCredentials(const QUrl &url) {
    if (url.scheme() == QLatin1String("https")) return true;
    if (url.scheme() != QLatin1String("http")) return false;
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

LQHTTPRequestOperation *LQHTTPClient::apiPath(const QString &path,
                                              const std::optional<LQFormFields> &params,
                                              LQCachePolicy policy, Success success,
                                              Failure failure, double maxCacheAge) {
    LQURLRequest request = requestWithPath(path, params, policy);
    request.maxCacheAge = maxCacheAge;
    if (!mayCarryCredentials(request.url)) {
        auto *operation = new LQHTTPRequestOperation(this, request, std::move(success), std::move(failure));
        operation->m_refusal = Error{LQURLError::Domain, LQURLError::AppTransportSecurityRequiresSecureConnection,
                                     QStringLiteral("The resource could not be loaded because a secure connection is required.")};
        operation->moveToThread(thread());
        QMetaObject::invokeMethod(
            this,
            [this, guarded = QPointer<LQHTTPRequestOperation>(operation)] {
                if (!guarded) return;
                guarded->setParent(this);
                guarded->start();
            },
            Qt::QueuedConnection);
        return operation;
    }
    return enqueue(request, std::move(success), std::move(failure));
}

LQHTTPRequestOperation *LQHTTPClient::apiPath(const QString &path,
                                              const std::optional<LQFormFields> &params,
                                              Success success, Failure failure) {
    return apiPath(path, params, LQCachePolicy::UseProtocolCachePolicy, std::move(success),
                   std::move(failure));
}

LQHTTPRequestOperation *LQHTTPClient::enqueue(const LQURLRequest &request, Success success,
                                              Failure failure) {
    auto *operation = new LQHTTPRequestOperation(this, request, std::move(success), std::move(failure));
    if (QThread::currentThread() == thread()) {
        operation->setParent(this);
        operation->start();
    } else {
        // Starts from background threads are handed to the main thread, where the manager lives.
        operation->moveToThread(thread());
        QMetaObject::invokeMethod(
            this,
            [this, guarded = QPointer<LQHTTPRequestOperation>(operation)] {
                if (!guarded) return;
                guarded->setParent(this);
                guarded->start();
            },
            Qt::QueuedConnection);
    }
    return operation;
}
