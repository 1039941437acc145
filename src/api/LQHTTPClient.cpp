#include "api/LQHTTPClient.h"

#include <QPointer>

#include "platform/NetworkActivity.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QThread>
#include <QTimerEvent>
#include <limits>
#include <zlib.h>

#include "api/LQURLCache.h"
#include "api/YKHttpAPIHelper.h"
#include "foundation/YKUserDataInfo.h"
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

// The statuses Qt follows as redirects when it can.
bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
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

// "application/json; charset=utf-8" -> ("application/json", "utf-8"); the last charset wins.
std::pair<QString, QString> splitContentType(QByteArrayView contentType) {
    qsizetype end = contentType.indexOf(';');
    const QString mime = QString::fromLatin1((end < 0 ? contentType : contentType.first(end)).trimmed()).toLower();
    QString charset;
    while (end >= 0) {
        contentType = contentType.sliced(end + 1);
        end = contentType.indexOf(';');
        const QByteArrayView part = (end < 0 ? contentType : contentType.first(end)).trimmed();
        if (part.size() >= 8 && qstrnicmp(part.data(), 8, "charset=", 8) == 0)
            charset = QString::fromLatin1(part.sliced(8)).remove('"').trimmed();
    }
    return {mime, charset};
}

// The body of a "Content-Encoding: gzip" answer; none when it is damaged or would grow past
// limit once decoded.
std::optional<QByteArray> gunzip(const QByteArray &compressed, qint64 limit) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    QByteArray out;
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (out.size() > limit) status = Z_MEM_ERROR;
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;  // cut short
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

QString acceptLanguageFor(const QStringList &languages) {
    QStringList parts;
    double q = 1.0;
    for (const QString &language : languages.mid(0, 6)) {
        parts << (q >= 1.0 ? language : QStringLiteral("%1;q=%2").arg(language).arg(q, 0, 'g', 1));
        q -= 0.1;
    }
    return parts.join(QStringLiteral(", "));
}

// The header texts every call carries, made again only when what they are made of changed
// (the user defaults, the user record, the device): each call asks for them, and building
// them costs more than the rest of the request.
struct HeaderTexts {
    QByteArray acceptLanguage;
    QByteArray userAgent;
    QByteArray cookie;  // all common values
    QByteArray common;  // without the login ones, for other hosts
};

bool sameDeviceValues(const DeviceInfo &a, const DeviceInfo &b) {
    return a.model == b.model && a.systemName == b.systemName && a.systemVersion == b.systemVersion &&
           a.macAddress == b.macAddress && a.advertisingId == b.advertisingId && a.vendorId == b.vendorId &&
           a.preferredLanguages == b.preferredLanguages && a.scale == b.scale && a.screenSize == b.screenSize;
}

HeaderTexts currentHeaderTexts() {
    static QMutex mutex;
    static HeaderTexts texts;
    static bool known = false;
    static quint64 defaultsStamp = 0, recordStamp = 0;
    static DeviceInfo device;

    // The stamps are read before the values, so a change made meanwhile is seen next time.
    UserDefaults &defaults = UserDefaults::standard();
    const quint64 nowDefaults = defaults.changeStamp();
    const auto utility = YKUserInfoUtility::shareData();
    const YKUserDataInfo *record = utility->m_userDataInfo();
    const quint64 nowRecord = record ? record->changeStamp() : 0;
    const DeviceInfo &nowDevice = DeviceInfo::current();
    QMutexLocker lock(&mutex);
    if (known && nowDefaults == defaultsStamp && nowRecord == recordStamp && sameDeviceValues(nowDevice, device))
        return texts;
    QStringList languages = defaults.stringArray(QStringLiteral("AppleLanguages"));
    if (languages.isEmpty()) languages = nowDevice.preferredLanguages;
    texts.acceptLanguage = acceptLanguageFor(languages).toUtf8();
    texts.userAgent = LQHTTPClient::userAgent().toUtf8();
    const YKHttpHeadValues values = YKHttpAPIHelper::getHttpHeadDic();
    texts.cookie = YKHttpAPIHelper::cookieText(values).toUtf8();
    texts.common = YKHttpAPIHelper::cookieText(YKHttpAPIHelper::withoutLoginValues(values)).toUtf8();
    known = true;
    defaultsStamp = nowDefaults;
    recordStamp = nowRecord;
    device = nowDevice;
    return texts;
}

// A relative path that URL parsing, encoding and resolution leave exactly as written: letters,
// digits and "-._~/", not starting with "/", with no "." or ".." segment.
bool isPlainPath(QStringView path) {
    if (path.isEmpty() || path.front() == u'/') return false;
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' ||
              u == u'.' || u == u'_' || u == u'~' || u == u'/'))
            return false;
    }
    qsizetype from = 0;
    while (from <= path.size()) {
        qsizetype to = path.indexOf(u'/', from);
        if (to < 0) to = path.size();
        const QStringView segment = path.sliced(from, to - from);
        if (segment == u"." || segment == u"..") return false;
        from = to + 1;
    }
    return true;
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
    stopTimeout();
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
    if (m_request.url.isEmpty() || !m_request.url.isValid() || m_request.url.isRelative()) {
        // Qt would answer with a reply that reports its error later, and again when aborted:
        // a row without a picture address asked that of Qt on every reuse.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_cancelled)
                    finishWithError(urlError(LQURLError::UnsupportedURL, QStringLiteral("unsupported URL")));
            },
            Qt::QueuedConnection);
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

    QNetworkRequest request = m_client->preparedRequest(m_request.headers);
    request.setUrl(m_request.url);

    QNetworkAccessManager *manager = m_client->networkAccessManager();
    QNetworkReply *reply = nullptr;
    if (m_request.method == "GET")
        reply = manager->get(request);
    else if (m_request.method == "POST")
        reply = manager->post(request, m_request.body);
    else
        reply = manager->sendCustomRequest(request, m_request.method, m_request.body);
    m_reply = reply;
    // Qt's network thread stops reading a little past the limit, so a huge answer without a
    // length is not taken in whole before an arrival is seen. The margin lets the buffer go
    // past the limit whatever the size of Qt's pieces, so the check below always fires.
    // The bound reaches Qt's network thread only once the reply has started there, on the
    // loop's next turn: it is given again right after that start, before an answer can come.
    if (const qint64 limit = m_client->maximumAnswerSize(); limit > 0) {
        reply->setReadBufferSize(limit + 1024 * 1024);
        QPointer<QNetworkReply> started(reply);
        QMetaObject::invokeMethod(
            reply, [started, limit] { if (started) started->setReadBufferSize(limit + 1024 * 1024); },
            Qt::QueuedConnection);
    }
    // TLS errors are never ignored: the reply fails with them.
    connect(reply, &QNetworkReply::finished, this, &LQHTTPRequestOperation::onReplyFinished);
    connect(reply, &QNetworkReply::redirected, this, &LQHTTPRequestOperation::onRedirected);
    // The size is checked on every arrival: Qt holds its progress signal back to a few a
    // second, and a huge answer comes faster than that.
    connect(reply, &QNetworkReply::readyRead, this, &LQHTTPRequestOperation::onReadyRead);
    if (m_request.timeoutInterval > 0) {
        // Under the system's time the event loop's own timer keeps the time-out: no timer
        // object to make and delete again for every call.
        if (Clock::current().isSystemTime())
            m_timeoutTimerId = startTimer(std::max(0, int(m_request.timeoutInterval * 1000 + 0.5)), Qt::PreciseTimer);
        else
            m_timeoutTimer = Timer::scheduled(m_request.timeoutInterval, false, this, [this] { onTimeout(); });
    }
}

void LQHTTPRequestOperation::stopTimeout() {
    m_timeoutTimer.invalidate();
    if (m_timeoutTimerId != 0) {
        killTimer(m_timeoutTimerId);
        m_timeoutTimerId = 0;
    }
}

void LQHTTPRequestOperation::timerEvent(QTimerEvent *event) {
    if (event->timerId() != m_timeoutTimerId) return QObject::timerEvent(event);
    stopTimeout();
    onTimeout();
}

void LQHTTPRequestOperation::abortReply() {
    stopTimeout();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply) return;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void LQHTTPRequestOperation::onTimeout() {
    if (m_cancelled || m_finished || !m_reply) return;
    m_timedOut = true;
    abortReply();
    finishWithError(urlError(LQURLError::TimedOut, QStringLiteral("The request timed out.")));
}

void LQHTTPRequestOperation::onRedirected(const QUrl &target) {
    if (m_cancelled || m_finished || !m_reply) return;
    // The reply already names the target here; the hop starts where the last one ended.
    const QUrl from = m_hopUrl.isEmpty() ? m_request.url : m_hopUrl;
    // A call with the login values stays on its origin; any other load may move, but never
    // from TLS to clear text.
    const bool carriesCookies = !m_request.header("Cookie").isEmpty();
    const bool allowed = carriesCookies ? LQHTTPClient::isSameOrigin(from, target)
                                        : !(from.scheme() == QLatin1String("https") &&
                                            target.scheme() != QLatin1String("https"));
    if (!allowed) {
        abortReply();
        finishWithError(urlError(LQURLError::RedirectRefused,
                                 QStringLiteral("The server sent the request to another host; it was not followed.")));
        return;
    }
    m_redirected = true;
    m_hopUrl = target;
    emit m_reply->redirectAllowed();
}

void LQHTTPRequestOperation::onReadyRead() {
    if (m_cancelled || m_finished || !m_reply) return;
    const qint64 limit = m_client->maximumAnswerSize();
    if (limit <= 0) return;
    bool announced = false;
    const qint64 total = m_reply->rawHeader("Content-Length").trimmed().toLongLong(&announced);
    if (m_reply->bytesAvailable() <= limit && (!announced || total <= limit)) return;
    // Stopped as it arrives: a huge answer is never held whole.
    abortReply();
    finishWithError(urlError(LQURLError::DataLengthExceedsMaximum,
                             QStringLiteral("The answer is larger than %1 bytes and was stopped.").arg(limit)));
}

void LQHTTPRequestOperation::onReplyFinished() {
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply) return;
    reply->deleteLater();
    if (m_cancelled || m_finished) return;
    stopTimeout();
    // The operation goes with its reply, whose deletion is already on its way: one deferred
    // deletion (and one wake-up of the loop) for both.
    setParent(reply);
    m_goesWithReply = true;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        finishWithError(errorForReply(reply->error(), reply->errorString()));
        return;
    }
    // A redirect that ends here was not followed (a scheme Qt has no loader for, such as
    // file:): it fails as a refused hop, never as an answer with a status. So does a chain of
    // hops that ends without an answer (Qt leaves a loop back to the same URL at a bare 100).
    if (isRedirectStatus(status.toInt()) || (m_redirected && status.toInt() < 200)) {
        finishWithError(urlError(LQURLError::RedirectRefused,
                                 QStringLiteral("The server sent the request elsewhere; it was not followed.")));
        return;
    }
    m_response.url = reply->url();
    m_response.statusCode = status.toInt();
    // Qt keeps one entry a header (repeats joined), so reading the copy reads the reply.
    m_response.headers = reply->rawHeaderPairs();
    const auto [mime, charset] = splitContentType(m_response.header("Content-Type"));
    m_response.mimeType = mime;
    m_response.textEncoding = charset;
    m_body = reply->readAll();

    // A connection closed mid-body can still end without an error on Qt's side: an answer
    // shorter than it announced is a lost connection, never a success. With our own
    // Accept-Encoding, Qt hands over the body as sent, so its length is comparable.
    const bool decodesItself = !m_request.header("Accept-Encoding").isEmpty();
    bool truncated = false;
    const QByteArray contentEncoding = m_response.header("Content-Encoding");
    if (decodesItself || contentEncoding.isEmpty()) {
        bool known = false;
        const qint64 announced = m_response.header("Content-Length").trimmed().toLongLong(&known);
        truncated = known && m_body.size() < announced;
    }
    if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)
        truncated = true;
    if (truncated) {
        finishWithError(urlError(LQURLError::NetworkConnectionLost,
                                 QStringLiteral("The network connection was lost.")));
        return;
    }
    if (decodesItself) {
        const QByteArray encoding = contentEncoding.trimmed().toLower();
        if (encoding == "gzip" || encoding == "x-gzip") {
            const qint64 limit = m_client->maximumAnswerSize();
            auto decoded = gunzip(m_body, limit > 0 ? limit : std::numeric_limits<qint64>::max());
            if (!decoded) {
                finishWithError(urlError(LQURLError::CannotDecodeContentData,
                                         QStringLiteral("The answer could not be decoded or is too large.")));
                return;
            }
            m_body = std::move(*decoded);
        } else if (!encoding.isEmpty() && encoding != "identity") {
            finishWithError(urlError(LQURLError::CannotDecodeContentData,
                                     QStringLiteral("The answer came in an encoding that was not asked for.")));
            return;
        }
    }

    if (m_response.statusCode < 200 || m_response.statusCode > 299) {
        finishWithError(Error{LQHTTPClientError::Domain, LQHTTPClientError::BadServerResponse,
                              QStringLiteral("Expected status code in (200-299), got %1")
                                  .arg(m_response.statusCode)});
        return;
    }
    const LQCachePolicy policy = m_request.cachePolicy;
    // A redirected answer belongs to another URL than the key it would be stored under.
    const bool store = m_storesAnswer && !m_redirected && policy != LQCachePolicy::ReloadIgnoringLocalCacheData &&
                       policy != LQCachePolicy::ReloadIgnoringLocalAndRemoteCacheData;
    if (!store) {
        finishWithSuccess();
        return;
    }
    // Copies: the handlers may delete this operation (with its client).
    LQCachedURLResponse cached;
    cached.response = m_response;
    cached.data = m_body;
    const LQURLRequest request = m_request;
    // The caller has the answer before the cache takes it.
    finishWithSuccess();
    if (LQURLCache *cache = LQURLCache::sharedURLCache()) cache->storeCachedResponse(cached, request);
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
    if (!m_goesWithReply) deleteLater();
}

void LQHTTPRequestOperation::finishWithError(const Error &error) {
    m_finished = true;
    if (m_failure) m_failure(this, error);
    m_success = nullptr;
    m_failure = nullptr;
    if (!m_goesWithReply) deleteLater();
}

// ---------------------------------------------------------------------------------------------

QNetworkRequest LQHTTPClient::preparedRequest(const LQHeaderList &headers) {
    // Qt reads some headers as it takes them (the Cookie header into cookies), which costs more
    // than the rest of a call; the calls of a session send the same headers, so the last set
    // stays made. The prototype carries the attributes every transfer has.
    if (!m_hasPrepared || headers != m_preparedHeaders) {
        QNetworkRequest request = m_requestPrototype;
        for (const auto &[name, value] : headers) request.setRawHeader(name, value);
        m_prepared = std::move(request);
        m_preparedHeaders = headers;
        m_hasPrepared = true;
    }
    return m_prepared;
}

LQHTTPClient &LQHTTPClient::sharedClient() {
    QMutexLocker lock(&sharedMutex);
    if (!sharedInstance) {
        sharedInstance = makeOnMainThread(QUrl(UserDefaults::standard().string("changeDevelopmentEnvironment")));
        // The API host's web pages see the shopper logged in, as the API calls do.
        WebView::setLoginCookieSource(
            sharedInstance->baseURL(), [] { return YKHttpAPIHelper::cookieText(YKHttpAPIHelper::getHttpHeadDic()); },
            {QStringLiteral("account"), QStringLiteral("nickname"), QStringLiteral("tk"), QStringLiteral("JHC")});
    }
    return *sharedInstance;
}

LQHTTPClient &LQHTTPClient::imageClient() {
    QMutexLocker lock(&sharedMutex);
    if (!imageInstance) {
        imageInstance = makeOnMainThread(QUrl());
        imageInstance->setMaximumAnswerSize(DefaultMaximumPictureSize);
    }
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
    : QObject(parent), m_baseURL(baseURL), m_manager(NetworkActivity::createCountingManager(this)) {
    if (m_baseURL.isValid() && !m_baseURL.isEmpty() && !m_baseURL.path().endsWith('/'))
        m_baseURL.setPath(m_baseURL.path() + '/');
    m_manager->setCache(nullptr);
    m_manager->setCookieJar(nullptr);
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    // The response cache and the user record decide; the manager's own stores stay out.
    m_requestPrototype.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_requestPrototype.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_requestPrototype.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    m_requestPrototype.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Every redirect is looked at first (onRedirected): Qt copies the request's headers,
    // the Cookie header with them, onto the next hop.
    m_requestPrototype.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                    QNetworkRequest::UserVerifiedRedirectPolicy);
    LQHeaders::set(m_defaultHeaders, "Accept", "application/json");
    // Set by hand, Qt leaves the body as sent: the operation decodes gzip itself.
    LQHeaders::set(m_defaultHeaders, "Accept-Encoding", "gzip");
    m_baseScheme = m_baseURL.scheme();
    m_baseHost = m_baseURL.host();
    m_basePort = m_baseURL.port(m_baseScheme == QLatin1String("https") ? 443
                                : m_baseScheme == QLatin1String("http") ? 80
                                                                         : -1);
    m_baseText = m_baseURL.toString(QUrl::FullyEncoded);
    m_basePath = m_baseURL.path(QUrl::FullyEncoded);
    // A plain path below such a base resolves to the base's text followed by the path, so the
    // calls can skip parsing and resolving it (see resolvedURL).
    if (m_baseURL.isValid() && !m_baseURL.host().isEmpty() && !m_baseURL.hasQuery() && !m_baseURL.hasFragment()) {
        const QString probe = QStringLiteral("a/b");
        const QUrl resolved = m_baseURL.resolved(QUrl(probe));
        const QUrl joined = joinedURL(probe);
        m_plainBase = resolved == joined && resolved.toString(QUrl::FullyEncoded) == m_baseText + probe &&
                      isApiOrigin(joined);
    }
    m_baseMayCarryCredentials = mayCarryCredentials(m_baseURL);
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

QString LQHTTPClient::cookieHeader() const { return QString::fromUtf8(currentHeaderTexts().cookie); }

QString LQHTTPClient::relativePath(const QUrl &url) const {
    QString text = url.toString(QUrl::FullyEncoded);
    if (!m_baseText.isEmpty()) text.replace(m_baseText, QString());
    return text;
}

QString LQHTTPClient::relativePath(const QString &urlText) const {
    // The base's own text followed by a plain path reads back unchanged: no parsing needed.
    if (m_plainBase && urlText.startsWith(m_baseText) && isPlainPath(QStringView(urlText).mid(m_baseText.size())))
        return urlText.mid(m_baseText.size());
    return relativePath(QUrl(urlText));
}

QUrl LQHTTPClient::joinedURL(const QString &plainPath) const {
    QUrl url = m_baseURL;
    url.setPath(m_basePath + plainPath);
    return url;
}

QUrl LQHTTPClient::resolvedURL(const QString &path, bool *belowBase) const {
    if (m_plainBase && isPlainPath(path)) {
        *belowBase = true;
        return joinedURL(path);
    }
    const QUrl relative(path);
    const QUrl url = relative.isRelative() ? m_baseURL.resolved(relative) : relative;
    // The login values go to the API alone (its origin and below its base path); another host
    // or path (the review host, which may share the origin) gets the common values without them.
    *belowBase = isApiOrigin(url) && url.toString().startsWith(m_baseURL.toString());
    return url;
}

LQURLRequest LQHTTPClient::requestWithPath(const QString &path,
                                           const std::optional<LQFormFields> &params,
                                           LQCachePolicy policy) const {
    bool belowBase = false;
    return makeRequest(path, params, policy, &belowBase);
}

LQURLRequest LQHTTPClient::makeRequest(const QString &path, const std::optional<LQFormFields> &params,
                                       LQCachePolicy policy, bool *belowBase) const {
    LQURLRequest request;
    request.url = resolvedURL(path, belowBase);
    request.method = "POST";
    // The default headers hold only Accept and Accept-Encoding: the rest is appended, not set.
    const HeaderTexts texts = currentHeaderTexts();
    request.headers.reserve(m_defaultHeaders.size() + 4);
    request.headers.append(m_defaultHeaders);
    if (!texts.acceptLanguage.isEmpty())
        request.headers.append({QByteArrayLiteral("Accept-Language"), texts.acceptLanguage});
    request.headers.append({QByteArrayLiteral("User-Agent"), texts.userAgent});
    if (params) {
        request.body = params->encoded();
        request.hasBody = true;
        request.headers.append(
            {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8")});
    }
    request.cachePolicy = policy;
    request.timeoutInterval = m_timeoutInterval;
    if (*belowBase)
        request.headers.append({QByteArrayLiteral("Cookie"), texts.cookie});
    else if (!texts.common.isEmpty())
        request.headers.append({QByteArrayLiteral("Cookie"), texts.common});
    return request;
}

bool LQHTTPClient::isSameOrigin(const QUrl &a, const QUrl &b) {
    const auto defaultPort = [](const QUrl &url) {
        return url.scheme() == QLatin1String("https") ? 443 : url.scheme() == QLatin1String("http") ? 80 : -1;
    };
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

bool LQHTTPClient::isApiOrigin(const QUrl &url) const {
    // isSameOrigin with the base's side read once, at construction.
    return m_baseURL.isValid() && !m_baseHost.isEmpty() &&
           m_baseScheme.compare(url.scheme(), Qt::CaseInsensitive) == 0 &&
           m_baseHost.compare(url.host(), Qt::CaseInsensitive) == 0 &&
           m_basePort == url.port(url.scheme() == QLatin1String("https") ? 443
                                  : url.scheme() == QLatin1String("http") ? 80
                                                                           : -1);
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
    bool belowBase = false;
    LQURLRequest request = makeRequest(path, params, policy, &belowBase);
    request.maxCacheAge = maxCacheAge;
    if (!(belowBase ? m_baseMayCarryCredentials : mayCarryCredentials(request.url))) {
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
    auto *operation = new LQHTTPRequestOperation(this, request, std::move(success), std::move(failure));
    // The request base stores an answer once it has read it as a good one.
    operation->m_storesAnswer = false;
    return startOperation(operation);
}

LQHTTPRequestOperation *LQHTTPClient::apiPath(const QString &path,
                                              const std::optional<LQFormFields> &params,
                                              Success success, Failure failure) {
    return apiPath(path, params, LQCachePolicy::UseProtocolCachePolicy, std::move(success),
                   std::move(failure));
}

LQHTTPRequestOperation *LQHTTPClient::enqueue(const LQURLRequest &request, Success success,
                                              Failure failure) {
    return startOperation(new LQHTTPRequestOperation(this, request, std::move(success), std::move(failure)));
}

LQHTTPRequestOperation *LQHTTPClient::startOperation(LQHTTPRequestOperation *operation) {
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
