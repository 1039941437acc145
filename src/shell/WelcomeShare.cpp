// The eighth welcome page's share: the slogan picture to WeChat's timeline, or the slogan with
// its picture to Sina Weibo through the Sina app's single sign-on or a web login.
#include <QImage>
#include <QJsonObject>

#include "partners/PartnerKeys.h"
#include "partners/WeChat.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "shell/LQWelcomePageViewController.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ImageExtensions.h"
#include "views/LQHelper.h"

namespace {

const QString kTitle = QStringLiteral("小琪提示");

// Loaded without the image cache on every call; each of the three Sina share paths asks for it
// afresh.
QImage sharePicture() {
    return Extend::noCacheImageNamed(QStringLiteral("weixinshare.jpg")).toImage();
}

}  // namespace

// A function-local static: one facade for the whole process, built on first call. Its members are
// callables that may be empty, so each use below checks them first.
LQWelcomePageViewController::ShareFacade &LQWelcomePageViewController::shareFacade() {
    static ShareFacade facade;
    return facade;
}

QString LQWelcomePageViewController::sinaSlogan() {
    return QStringLiteral("保持平庸，还是活得漂亮，我选择第二个，你呢?");
}

// Builds both Sina clients: the engine (web login, posting through sendWeiBo) and the single
// sign-on client. Both get this object as delegate, so their answers arrive in the callbacks
// below. The flag starts false, so until a login sets it, an engine success is taken as the answer
// to a post.
void LQWelcomePageViewController::createSinaClients() {
    m_sinaEngine = new SinaWeiboEngine(PartnerKeys::sinaAppKey(), PartnerKeys::sinaAppSecret(),
                                       QStringLiteral("setting"), this);
    m_sinaEngine->setRootViewController(this);
    m_sinaEngine->setDelegate(this);
    m_sinaEngine->setRedirectURI(PartnerKeys::sinaRedirectUri());
    m_sinaEngine->setIsUserExclusive(false);
    m_sinassoEngine = new SinaWeiboSsoClient(PartnerKeys::sinaAppKey(), PartnerKeys::sinaAppSecret(),
                                          PartnerKeys::sinaRedirectUri(), this, this);
    m_requestingSinaUserName = false;
}

void LQWelcomePageViewController::shareButtonDelegateEvent() {
    // The button list fixes the indexes that actionSheetClickedButtonAtIndex reads: 0 for the
    // first entry, 1 for the second.
    auto *sheet = new ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                  {QStringLiteral("微信"), QStringLiteral("新浪微博")});
    sheet->showInView(this);
}

void LQWelcomePageViewController::actionSheetClickedButtonAtIndex(ActionSheet *, int buttonIndex) {
    // Any other index, such as the cancel button's, does nothing.
    if (buttonIndex == 0)
        weixinShareDelegateEvent();
    else if (buttonIndex == 1)
        sinaWeiBoShareDelegateEvent();
}

void LQWelcomePageViewController::weixinShareDelegateEvent() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    if (WeChatApi::isWXAppInstalled()) {
        // With WeChat installed but no shared app object the tap does nothing, and no alert shows
        // either.
        if (app) {
            app->setM_hadurl(2);
            app->sendImageContent();
        }
        return;
    }
    auto *alert = new AlertView(QString(), QStringLiteral("您尚未安装微信客户端， 现在去安装吗？"),
                                this, QStringLiteral("取消"), {QStringLiteral("确定")});
    // The tag lets alertViewDidDismissWithButtonIndex tell this alert apart from others the
    // controller may show.
    alert->setTag(WeChatMissingTag);
    alert->show();
}

void LQWelcomePageViewController::alertViewDidDismissWithButtonIndex(AlertView *alert,
                                                                     int buttonIndex) {
    // Only index 1 on the tagged alert opens the store page; the default address is used when the
    // setting has no value.
    if (alert && alert->tag() == WeChatMissingTag && buttonIndex == 1) {
        // The store page of the WeChat client is a setting like every partner address.
        PartnerServices::urlOpener()->open(QUrl(
            Settings::current().value("wechatStoreUrl", QStringLiteral("https://weixin.qq.com/"))));
    }
}

void LQWelcomePageViewController::sinaWeiBoShareDelegateEvent() {
    ShareFacade &facade = shareFacade();
    // The binding flag is cleared before every share, so this share is never taken as an account
    // binding.
    if (facade.setIsBinding) facade.setIsBinding(false);
    const bool sso = facade.usessoForshare && facade.usessoForshare();
    // Single sign-on is tried only when the engine exists, is not logged in, and the facade says
    // to use it. Every other case goes to ssoFailed, which posts through a logged-in engine or
    // starts the web login.
    if (m_sinaEngine && !m_sinaEngine->isLoggedIn() && sso) {
        if (facade.openSinaAuthAndShare)
            facade.openSinaAuthAndShare(this, sinaSlogan(), sharePicture());
        // A valid sign-on posts at once. Otherwise logIn answers through didLogIn, which posts, or
        // through logInDidFail and ssoCannotStart, which both fall back to ssoFailed.
        if (m_sinassoEngine && m_sinassoEngine->isAuthValid())
            sendWeiboShare();
        else if (m_sinassoEngine)
            m_sinassoEngine->logIn();
        return;
    }
    ssoFailed();
}

void LQWelcomePageViewController::sendWeiboShare() {
    if (!m_sinassoEngine) return;
    // The loading shown here is stopped by requestDidFinishLoadingWithResult or
    // requestDidFailWithError, or just below when no request object comes back.
    startLoading();
    SinaWeiboRequest *request = m_sinassoEngine->request(
        QStringLiteral("statuses/upload.json"),
        {{"status", sinaSlogan()}, {"pic", QVariant::fromValue(sharePicture())}}, "POST", this);
    if (!request) {
        stopLoading();
        LQHelper::alertWithTitle(kTitle, QStringLiteral("分享失败"));
    }
}

void LQWelcomePageViewController::requestDidFinishLoadingWithResult(SinaWeiboRequest *request,
                                                                    const QJsonValue &) {
    stopLoading();
    // Loading stops for any finished request, but the success alert shows only when the request's
    // address starts with the API base.
    if (request && request->url().toString().startsWith(PartnerKeys::sinaApiBase()))
        LQHelper::alertWithTitle(kTitle, QStringLiteral("已经成功分享到新浪微博"));
}

void LQWelcomePageViewController::requestDidFailWithError(SinaWeiboRequest *, const Error &) {
    stopLoading();
    LQHelper::alertWithTitle(kTitle, QStringLiteral("分享失败"));
}

void LQWelcomePageViewController::didLogIn(SinaWeiboSsoClient *) { sendWeiboShare(); }

void LQWelcomePageViewController::logInDidFail(SinaWeiboSsoClient *, const Error &) { ssoFailed(); }

void LQWelcomePageViewController::ssoCannotStart(SinaWeiboSsoClient *) { ssoFailed(); }

// Fallback after sign-on is not used or fails. A logged-in engine posts straight away; otherwise
// the web login starts and engineDidLogIn carries on from there.
void LQWelcomePageViewController::ssoFailed() {
    if (!m_sinaEngine) return;
    if (m_sinaEngine->isLoggedIn()) {
        postWithEngine();
        return;
    }
    m_sinaEngine->logIn();
}

void LQWelcomePageViewController::postWithEngine() {
    startLoading();
    m_sinaEngine->sendWeiBo(sinaSlogan(), sharePicture());
}

void LQWelcomePageViewController::engineDidLogIn(SinaWeiboEngine *engine) {
    // The flag marks the next engine answer as the user lookup, not the post.
    m_requestingSinaUserName = true;
    engine->loadRequest(QStringLiteral("users/show.json"), "GET", {{"uid", engine->userID()}});
    startLoading();
}

void LQWelcomePageViewController::requestDidSucceedWithResult(SinaWeiboEngine *,
                                                              const QJsonValue &result) {
    // With the flag set, the answer is the lookup: its screen_name is stored (empty when absent)
    // and then the post is sent. The post's own answer comes back with the flag cleared and shows
    // the success alert.
    if (m_requestingSinaUserName) {
        m_requestingSinaUserName = false;
        auto &defaults = UserDefaults::standard();
        defaults.setValue("screen_name", result.toObject().value("screen_name").toString());
        defaults.synchronize();
        stopLoading();
        postWithEngine();
        return;
    }
    stopLoading();
    LQHelper::alertWithTitle(kTitle, QStringLiteral("分享成功"));
}

void LQWelcomePageViewController::requestDidFailWithError(SinaWeiboEngine *, const Error &) {
    // A failed lookup still leads to the post; only a failed post shows the failure alert.
    if (m_requestingSinaUserName) {
        m_requestingSinaUserName = false;
        stopLoading();
        postWithEngine();
        return;
    }
    stopLoading();
    LQHelper::alertWithTitle(kTitle, QStringLiteral("分享失败"));
}
