/*
 * Runs sharing to Sina Weibo, Tencent Weibo, WeChat and mail through one lazily created singleton.
 * Callers store the title, text, picture and links with the setters or prepare methods, then call
 * a share method. The Sina path either posts at once or logs in first, and the login callbacks
 * then either post or hand the result to a binding screen. Finished posts and WeChat replies end
 * in an alert.
 */
#include "views/share/LQShare.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutex>
#include <QUrl>
#include <QVariantMap>

#include "partners/PartnerKeys.h"
#include "platform/UserDefaults.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"
#include "views/share/ShareComposer.h"

namespace {
const QString kTitle = QStringLiteral("小琪提示");
}

LQShare::LQShare() = default;

LQShare &LQShare::Share() {
    // Creation runs under a lock, so two first callers still make one instance. Parenting it to
    // the application object deletes it with that object, and both clients exist from the first
    // call.
    static QMutex lock;
    static LQShare *share = nullptr;
    QMutexLocker locker(&lock);
    if (!share) {
        share = new LQShare;
        share->setParent(QCoreApplication::instance());
        share->sinaWeiBo();
        share->txweibo();
    }
    return *share;
}

SinaWeiboSsoClient *LQShare::makeSinaClient() {
    return new SinaWeiboSsoClient(PartnerKeys::sinaAppKey(), PartnerKeys::sinaAppSecret(),
                                  PartnerKeys::sinaRedirectUri(), this, this);
}

SinaWeiboSsoClient *LQShare::sinaWeiBo() {
    if (!m_sinaWeiBo) m_sinaWeiBo = makeSinaClient();
    return m_sinaWeiBo;
}

SinaWeiboSsoClient *LQShare::txweibo() {
    if (!m_txweibo)
        m_txweibo = new SinaWeiboSsoClient(PartnerKeys::tencentConsumerKey(), PartnerKeys::tencentConsumerSecret(),
                                           PartnerKeys::tencentCallbackUrl(), this, this);
    return m_txweibo;
}

bool LQShare::regShare() {
    LQShare &share = Share();
    // The old client is freed later by the event loop. The stored login is restored only when all
    // three keys are present; otherwise the fresh client starts without a login.
    if (share.m_sinaWeiBo) share.m_sinaWeiBo->deleteLater();
    share.m_sinaWeiBo = share.makeSinaClient();
    const QVariantMap saved = UserDefaults::standard().dictionary(QStringLiteral("SinaWeiboAuthData"));
    const QString token = QStringLiteral("AccessTokenKey");
    const QString expiry = QStringLiteral("ExpirationDateKey");
    const QString user = QStringLiteral("UserIDKey");
    if (saved.contains(token) && saved.contains(expiry) && saved.contains(user)) {
        share.m_sinaWeiBo->setAccessToken(saved.value(token).toString());
        share.m_sinaWeiBo->setExpirationDate(saved.value(expiry).toDateTime());
        share.m_sinaWeiBo->setUserID(saved.value(user).toString());
    }
    return true;
}

void LQShare::setTarget(QObject *target, std::function<void()> action) {
    m_target = target;
    m_action = std::move(action);
}

LQShareSinaBindingReceiver *LQShare::receiver() const {
    // There is a receiver only while binding, and only when the parent screen implements the
    // receiver interface. Otherwise dynamic_cast gives null and the callbacks below do nothing.
    return m_isBinding ? dynamic_cast<LQShareSinaBindingReceiver *>(m_parentVc.data()) : nullptr;
}

void LQShare::didLogIn(SinaWeiboSsoClient *client) {
    // A login made for binding goes to the binding screen and never posts. Otherwise the prepared
    // post is sent only when openSinaAuthAndShare(true) was called first.
    if (m_isBinding) {
        if (auto *parent = receiver()) parent->sinaWeiboDidLogIn(client);
        return;
    }
    if (m_isSinaShare) weiboSendShare();
}

void LQShare::didLogOut(SinaWeiboSsoClient *client) {
    if (auto *parent = receiver()) parent->sinaWeiboDidLogOut(client);
}

void LQShare::logInDidCancel(SinaWeiboSsoClient *client) {
    // A cancelled login leaves the client with an empty user id and an empty token.
    client->setUserID({});
    client->setAccessToken({});
}

void LQShare::logInDidFail(SinaWeiboSsoClient *client, const Error &) {
    if (auto *parent = receiver()) parent->sinaWeiboLogInDidFail(client);
}

void LQShare::ssoCannotStart(SinaWeiboSsoClient *) {
    // m_target is a weak pointer, so the action runs only while its target still exists.
    if (m_target && m_action) m_action();
}

void LQShare::weiboSendShare() {
    // With a picture the status is uploaded together with it; otherwise the text goes alone. Both
    // requests report back to this object as their request delegate.
    if (!m_shareImage.isNull())
        sinaWeiBo()->request(QStringLiteral("statuses/upload.json"),
                             {{QStringLiteral("status"), m_shareDetail},
                              {QStringLiteral("pic"), QVariant::fromValue(m_shareImage)}},
                             "POST", this);
    else
        sinaWeiBo()->request(QStringLiteral("statuses/update.json"), {{QStringLiteral("status"), m_shareDetail}},
                             "POST", this);
}

void LQShare::alertForFinishedRequest(const QUrl &url) {
    const QString address = url.toString();
    const QString sina = PartnerKeys::sinaApiBase();
    const QString tencent = PartnerKeys::tencentApiBase();
    // An empty base is skipped because every address starts with an empty string. Addresses of
    // neither host get no alert.
    if (!sina.isEmpty() && address.startsWith(sina))
        LQHelper::alertWithTitle(kTitle, QStringLiteral("已经成功分享到新浪微博"));
    else if (!tencent.isEmpty() && address.startsWith(tencent))
        LQHelper::alertWithTitle(kTitle, QStringLiteral("已经成功分享到腾讯微博"));
}

void LQShare::requestDidFinishLoadingWithResult(SinaWeiboRequest *request, const QJsonValue &) {
    if (request) alertForFinishedRequest(request->url());
}

void LQShare::requestDidFailWithError(SinaWeiboRequest *, const Error &) {}

void LQShare::applicationDidBecomeActive() { sinaWeiBo()->applicationDidBecomeActive(); }

// The third argument is ignored; txWeiboSendShare attaches the picture address stored here.
void LQShare::prepareWeiBoData(const QString &text, const QString &pictureUrl, const QString &) {
    m_shareDetail = text;
    m_shareImageUrl = pictureUrl;
}

void LQShare::prepareShareData(const QString &title, const QString &text, const QImage &image,
                               const QString &pageUrl) {
    m_shareTitle = title;
    m_shareDetail = text;
    m_shareImage = image;
    m_shareURL = pageUrl;
}

void LQShare::sinaWeiboBinding() {
    if (!sinaWeiBo()->isAuthValid()) sinaWeiBo()->logIn();
}

void LQShare::sinaWeiboShare() {
    // Without a valid login this only logs in; the post then follows from didLogIn when the share
    // flag is set.
    if (sinaWeiBo()->isAuthValid())
        weiboSendShare();
    else
        sinaWeiBo()->logIn();
}

void LQShare::txWeiboSendShare() {
    // With a picture address the picture goes by link through the picture endpoint; without one
    // the text is sent alone.
    if (!m_shareImageUrl.isEmpty())
        txweibo()->request(QStringLiteral("t/add_pic_url"),
                           {{QStringLiteral("content"), m_shareDetail},
                            {QStringLiteral("pic_url"), m_shareImageUrl},
                            {QStringLiteral("format"), QStringLiteral("json")}},
                           "POST", this);
    else
        txweibo()->request(QStringLiteral("t/add"),
                           {{QStringLiteral("content"), m_shareDetail}, {QStringLiteral("format"), QStringLiteral("json")}},
                           "POST", this);
}

bool LQShare::isSinaAuthed() { return sinaWeiBo()->isAuthValid(); }

bool LQShare::isTXAuthed() { return txweibo()->isAuthValid(); }

bool LQShare::weixinShare() {
    WeChatSendMessageRequest request;
    // This is not a text message, so the web page object carrying the share address is sent, with
    // the picture as thumbnail when one is set.
    request.bText = false;
    request.message.title = m_shareTitle;
    request.message.description = m_shareDetail;
    if (!m_shareImage.isNull()) request.message.setThumbImage(m_shareImage);
    request.message.mediaObject = WeChatWebPageObject{m_shareURL};
    return WeChatApi::sendReq(request);
}

bool LQShare::handleOpenUrl(const QUrl &url, const QString &) {
    // Only URLs whose scheme is the WeChat app id are handled, and the singleton receives the
    // reply in onResp.
    if (url.scheme() != PartnerKeys::weChatAppId()) return false;
    return WeChatApi::handleOpenURL(url, &Share());
}

void LQShare::onResp(const WeChatResponse &response) {
    // Only a reply with error code 0 and type 0 brings the success alert; every other reply passes
    // without a message.
    if (response.errCode == 0 && response.type == 0)
        LQHelper::alertWithTitle(kTitle, QStringLiteral("已经成功分享到微信"));
}

void LQShare::mailShare(QObject *screen) {
    m_viewController = screen;
    // The screen is kept weakly; when the mail link cannot be opened, an alert says so.
    if (!launchMailAppOnDevice()) ScreenRequests::showAlert(ShareComposer::NoMailMessage);
}

bool LQShare::launchMailAppOnDevice() {
    return ShareComposer::send(QStringLiteral("mailto"), {{QStringLiteral("subject"), m_shareTitle},
                                                          {QStringLiteral("body"), m_shareDetail}});
}
