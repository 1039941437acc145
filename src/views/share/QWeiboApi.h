#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include "partners/PartnerServices.h"
#include "partners/TencentWeibo.h"

class QWeiboConnection;

// What a Tencent Weibo call reports, in order: the answer's status, its body, then the end;
// or a failure when no answer came.
class QWeiboConnectionDelegate {
public:
    virtual ~QWeiboConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(QWeiboConnection *, int status) { (void)status; }
    virtual void connectionDidReceiveData(QWeiboConnection *, const QByteArray &) {}
    virtual void connectionDidFailWithError(QWeiboConnection *, const Error &) {}
    virtual void connectionDidFinishLoading(QWeiboConnection *) {}
};

// One asynchronous Tencent Weibo call in flight. It goes away after its last report.
class QWeiboConnection : public QObject {
    Q_OBJECT
public:
    QWeiboConnection(QWeiboConnectionDelegate *delegate, QObject *parent);
    // No report reaches the delegate after this.
    void cancel();
    int status() const { return m_status; }

private:
    friend class QWeiboAsyncApi;
    void start(const PartnerHttpRequest &request);

    DelegateRef<QWeiboConnectionDelegate> m_delegate;
    int m_status = 0;
    bool m_cancelled = false;
};

// The Tencent Weibo calls whose answers come later, each signed with HMAC-SHA1 (OAuth 1.0).
class QWeiboAsyncApi {
public:
    // The picture at imageUrl is downloaded first (see LanQiShareImageManager::downloadPicture);
    // with one the status goes to "/api/t/add_pic" with the file part "pic", otherwise to
    // "/api/t/add". The connection is a child of context (the delegate when it is a QObject).
    static QWeiboConnection *publishMsg(const QString &consumerKey, const QString &consumerSecret,
                                        const QString &accessTokenKey, const QString &accessTokenSecret,
                                        const QString &content, const QString &imageUrl, int resultType,
                                        QWeiboConnectionDelegate *delegate);
    static QWeiboConnection *getUserInfo(const QString &consumerKey, const QString &consumerSecret,
                                         const QString &accessTokenKey, const QString &accessTokenSecret,
                                         int resultType, QWeiboConnectionDelegate *delegate);
    // The second IPv4 interface that is up (the first is normally the loopback), or "".
    static QString clientIp();
};

// The Tencent Weibo calls that wait for their answer (the window keeps painting; 20 s at
// most). Each answers the body text, or "" when no good answer came.
class QWeiboSyncApi {
public:
    static QString getRequestToken(const QString &consumerKey, const QString &consumerSecret);
    static QString getAccessToken(const QString &consumerKey, const QString &consumerSecret,
                                  const QString &requestTokenKey, const QString &requestTokenSecret,
                                  const QString &verify);
    static QString getHomeMsg(const QString &consumerKey, const QString &consumerSecret,
                              const QString &accessTokenKey, const QString &accessTokenSecret, int resultType,
                              int pageFlag, int reqNum);
    static QString publishMsg(const QString &consumerKey, const QString &consumerSecret,
                              const QString &accessTokenKey, const QString &accessTokenSecret,
                              const QString &content, const QString &imageUrl, int resultType);

    // Sends request and waits for its answer, up to timeoutMs; status 0 with an error after.
    static PartnerHttpReply waitForReply(const PartnerHttpRequest &request, int timeoutMs = 20000);
};

// The share-image file ("myFile.jpeg" in Documents) and the binding checks.
class LanQiShareImageManager {
public:
    static constexpr qint64 kMaxPictureBytes = PartnerHttpRequest::kMaxPictureBytes;

    // A new manager on every call (it holds nothing).
    static LanQiShareImageManager ShareManager() { return {}; }

    // Removes the file, then writes the picture there as full-quality JPEG (none: no file).
    static bool SaveImageToLocal(const QImage &image);
    static void deleteImage();
    static QString GetImageFromLocal();

    static bool checkUserIsTieSinaWeibo();
    static bool checkUserIsTieTencentWeibo();
    // The token pair in the stored Sina OAuth answer, when bound.
    static std::optional<OAuth1::Token> getAccessTokenFromSina();
    static std::optional<OAuth1::Token> getAccessTokenFromTencent();

    // The picture at address, waiting for it (20 s at most, 5 MB at most); a null image for a
    // blank address, a failure, a larger answer or bytes that are no picture.
    static QImage downloadPicture(const QString &address);
};
