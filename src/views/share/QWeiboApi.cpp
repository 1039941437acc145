/*
 * Builds signed Tencent Weibo requests and sends them through the partner HTTP transport. The
 * asynchronous calls use a self-deleting QWeiboConnection that reports to a delegate; the
 * synchronous calls wait in a nested event loop. Publishing first downloads the picture into the
 * share-image file and attaches that file, choosing the picture endpoint only when a picture was
 * obtained. Synchronous calls return the body text, or an empty string on any error or non-2xx
 * status.
 */
#include "views/share/QWeiboApi.h"

#include <QEventLoop>
#include <QTimer>

#include "foundation/InterfaceAddresses.h"
#include "foundation/LanQiStatusUtility.h"
#include "partners/PartnerKeys.h"
#include "platform/UserDefaults.h"
#include "views/share/ShareImageFile.h"

namespace {

QString apiUrl(const QString &path) {
    QString base = PartnerKeys::tencentApiBase();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + path;
}

TencentWeiboKey keySet(const QString &consumerKey, const QString &consumerSecret, const QString &tokenKey = {},
                       const QString &tokenSecret = {}) {
    TencentWeiboKey key;
    key.consumerKey = consumerKey;
    key.consumerSecret = consumerSecret;
    key.tokenKey = tokenKey;
    key.tokenSecret = tokenSecret;
    return key;
}

// Downloads the picture into the share-image file; the request of the status that goes with it.
PartnerHttpRequest publishRequest(const TencentWeiboKey &key, const QString &content, const QString &imageUrl,
                                  const QString &clientIp) {
    // The download blocks in a nested event loop. Saving first deletes the previous file, so a
    // failed download leaves no old picture to attach.
    const QImage picture = LanQiShareImageManager::downloadPicture(imageUrl);
    LanQiShareImageManager::SaveImageToLocal(picture);
    QList<TencentWeiboFile> files;
    // The file goes along only when a picture was decoded, and the same test picks the endpoint
    // below.
    if (!picture.isNull())
        files.append({QStringLiteral("pic"), LanQiShareImageManager::GetImageFromLocal()});
    const OAuth1::Parameters parameters{{QStringLiteral("content"), content},
                                        {QStringLiteral("clientip"), clientIp}};
    return TencentWeiboRequest::prepare(apiUrl(files.isEmpty() ? QStringLiteral("/api/t/add")
                                                               : QStringLiteral("/api/t/add_pic")),
                                        "POST", key, parameters, files);
}

QString bodyText(const PartnerHttpReply &reply) {
    // Example: a 404 reply, or one with an error set, gives an empty string, the same as an empty
    // body.
    if (reply.error || reply.status < 200 || reply.status >= 300) return {};
    return QString::fromUtf8(reply.body);
}

}  // namespace

// ---------------------------------------------------------------------------- connection

QWeiboConnection::QWeiboConnection(QWeiboConnectionDelegate *delegate, QObject *parent)
    : QObject(parent), m_delegate(delegate) {}

void QWeiboConnection::cancel() { m_cancelled = true; }

void QWeiboConnection::start(const PartnerHttpRequest &request) {
    PartnerServices::httpTransport()->send(request, this, [this](const PartnerHttpReply &reply) {
        // The weak self pointer lets each later step notice when a delegate callback has deleted
        // this connection.
        QPointer<QWeiboConnection> self(this);
        m_status = reply.status;
        if (!m_cancelled) {
            // Status 0 counts as no answer, and a failure without an error of its own gets a
            // fallback one.
            if (reply.error || reply.status == 0) {
                if (auto *d = m_delegate.get())
                    d->connectionDidFailWithError(this, reply.error.value_or(Error{"TencentWeibo", -1, "no answer"}));
            } else {
                if (auto *d = m_delegate.get()) d->connectionDidReceiveResponse(this, reply.status);
                // Between callbacks, a cancel made inside one of them stops the rest of the
                // sequence.
                if (self && !m_cancelled)
                    if (auto *d = m_delegate.get()) d->connectionDidReceiveData(this, reply.body);
                if (self && !m_cancelled)
                    if (auto *d = m_delegate.get()) d->connectionDidFinishLoading(this);
            }
        }
        // Each connection serves one request and frees itself after its reply, whether cancelled
        // or not.
        if (self) deleteLater();
    });
}

// ---------------------------------------------------------------------------- async calls

QString QWeiboAsyncApi::clientIp() {
    enumerateInterfaceAddresses();
    // The second enumerated interface address is used; with one address or none, the client IP is
    // empty.
    return interfaceAddressCount() > 1 ? interfaceAddressAt(1).address : QString();
}

QWeiboConnection *QWeiboAsyncApi::publishMsg(const QString &consumerKey, const QString &consumerSecret,
                                             const QString &accessTokenKey, const QString &accessTokenSecret,
                                             const QString &content, const QString &imageUrl, int,
                                             QWeiboConnectionDelegate *delegate) {
    const PartnerHttpRequest request =
        publishRequest(keySet(consumerKey, consumerSecret, accessTokenKey, accessTokenSecret), content, imageUrl,
                       clientIp());
    // The connection is parented to the delegate when the delegate is a QObject, so it goes away
    // with it; otherwise it has no parent. The int argument is ignored.
    auto *connection = new QWeiboConnection(delegate, dynamic_cast<QObject *>(delegate));
    connection->start(request);
    return connection;
}

QWeiboConnection *QWeiboAsyncApi::getUserInfo(const QString &consumerKey, const QString &consumerSecret,
                                              const QString &accessTokenKey, const QString &accessTokenSecret, int,
                                              QWeiboConnectionDelegate *delegate) {
    const PartnerHttpRequest request =
        TencentWeiboRequest::prepare(apiUrl(QStringLiteral("/api/user/info")), "POST",
                                     keySet(consumerKey, consumerSecret, accessTokenKey, accessTokenSecret), {});
    auto *connection = new QWeiboConnection(delegate, dynamic_cast<QObject *>(delegate));
    connection->start(request);
    return connection;
}

// ---------------------------------------------------------------------------- sync calls

PartnerHttpReply QWeiboSyncApi::waitForReply(const PartnerHttpRequest &request, int timeoutMs) {
    PartnerHttpReply answer;
    bool done = false;
    QEventLoop loop;
    auto *context = new QObject;
    PartnerServices::httpTransport()->send(request, context, [&](const PartnerHttpReply &reply) {
        answer = reply;
        done = true;
        loop.quit();
    });
    // A transport that answers inside send sets done at once, and the loop is skipped.
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        // The window keeps painting; the shopper's input waits for the answer.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // A late answer finds its context gone and is dropped.
    delete context;
    // A reply that never came is returned as a timeout error with code -1001.
    if (!done) answer.error = Error{"TencentWeibo", -1001, QStringLiteral("timed out")};
    return answer;
}

QString QWeiboSyncApi::getRequestToken(const QString &consumerKey, const QString &consumerSecret) {
    TencentWeiboKey key = keySet(consumerKey, consumerSecret);
    // Of the calls here, only the request-token call carries the callback address; the
    // access-token call carries the verifier instead.
    key.callbackUrl = PartnerKeys::tencentCallbackUrl();
    return bodyText(waitForReply(
        TencentWeiboRequest::prepare(apiUrl(QStringLiteral("/cgi-bin/request_token")), "GET", key, {})));
}

QString QWeiboSyncApi::getAccessToken(const QString &consumerKey, const QString &consumerSecret,
                                      const QString &requestTokenKey, const QString &requestTokenSecret,
                                      const QString &verify) {
    TencentWeiboKey key = keySet(consumerKey, consumerSecret, requestTokenKey, requestTokenSecret);
    key.verify = verify;
    return bodyText(waitForReply(
        TencentWeiboRequest::prepare(apiUrl(QStringLiteral("/cgi-bin/access_token")), "GET", key, {})));
}

QString QWeiboSyncApi::getHomeMsg(const QString &consumerKey, const QString &consumerSecret,
                                  const QString &accessTokenKey, const QString &accessTokenSecret, int resultType,
                                  int pageFlag, int reqNum) {
    const OAuth1::Parameters parameters{
        {QStringLiteral("format"), resultType != 0 ? QStringLiteral("json") : QStringLiteral("xml")},
        {QStringLiteral("pageflag"), QString::number(pageFlag)},
        {QStringLiteral("reqnum"), QString::number(reqNum)}};
    return bodyText(waitForReply(TencentWeiboRequest::prepare(
        apiUrl(QStringLiteral("/api/statuses/home_timeline")), "GET",
        keySet(consumerKey, consumerSecret, accessTokenKey, accessTokenSecret), parameters)));
}

QString QWeiboSyncApi::publishMsg(const QString &consumerKey, const QString &consumerSecret,
                                  const QString &accessTokenKey, const QString &accessTokenSecret,
                                  const QString &content, const QString &imageUrl, int) {
    // The synchronous post reports a fixed loopback client address instead of an interface
    // address.
    return bodyText(waitForReply(publishRequest(keySet(consumerKey, consumerSecret, accessTokenKey, accessTokenSecret),
                                                content, imageUrl, QStringLiteral("127.0.0.1"))));
}

// ---------------------------------------------------------------------------- share-image file

QString LanQiShareImageManager::GetImageFromLocal() { return ShareImageFile::GetImageFromLocal(); }

void LanQiShareImageManager::deleteImage() { ShareImageFile::deleteImage(GetImageFromLocal()); }

bool LanQiShareImageManager::SaveImageToLocal(const QImage &image) {
    deleteImage();
    // Returns false for a null image, which after the delete leaves no share file at all.
    return !image.isNull() && ShareImageFile::SaveImageToLocal(image);
}

bool LanQiShareImageManager::checkUserIsTieSinaWeibo() { return LanQiStatusUtility::checkUserIsTieSinaWeibo(); }

bool LanQiShareImageManager::checkUserIsTieTencentWeibo() { return LanQiStatusUtility::checkUserIsTieTencentWeibo(); }

std::optional<OAuth1::Token> LanQiShareImageManager::getAccessTokenFromSina() {
    // Only a user tied to Sina gets a token, parsed from the stored body text.
    if (!checkUserIsTieSinaWeibo()) return std::nullopt;
    return OAuth1::Token::fromHttpBody(UserDefaults::standard().string(QStringLiteral("SinaAuthData")));
}

std::optional<OAuth1::Token> LanQiShareImageManager::getAccessTokenFromTencent() {
    checkUserIsTieTencentWeibo();
    return std::nullopt;
}

QImage LanQiShareImageManager::downloadPicture(const QString &address) {
    const QUrl url(address.trimmed());
    // Blank, invalid or scheme-less addresses return a null image without any request.
    if (address.trimmed().isEmpty() || !url.isValid() || url.scheme().isEmpty()) return {};
    PartnerHttpRequest request;
    request.url = url;
    request.maxBytes = kMaxPictureBytes;
    const PartnerHttpReply reply = QWeiboSyncApi::waitForReply(request);
    // The size is checked again after the transport's limit. A body that fails to decode also
    // yields a null image.
    if (reply.error || reply.status < 200 || reply.status >= 300 || reply.body.size() > kMaxPictureBytes) return {};
    QImage image;
    image.loadFromData(reply.body);
    return image;
}
