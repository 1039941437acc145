/*
 * Posts to Sina Weibo by one of two paths. When the engine has no valid login and LQShare prefers
 * single sign-on, the SSO client posts, logging in first if needed. Otherwise the SinaWeiboEngine
 * logs in, fetches the screen name and then posts. Both the name answer and the post answer arrive
 * in the same engine callbacks, and m_isRequestingSinaUserName tells them apart. The screen also
 * answers the Sina OAuth page, the bind action and the engine's token cache, keeping tokens in the
 * user defaults.
 */
#include "share/SinaShareViewController.h"

#include <QJsonObject>


#include "foundation/YKUserDataInfo.h"
#include "partners/PartnerKeys.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "platform/Analytics.h"
#include "platform/UserDefaults.h"
#include "ui/NavigationController.h"
#include "views/LQHelper.h"
#include "views/share/LQShare.h"

namespace {
const QString kSinaSharePageName = QStringLiteral("新浪微博分享");
const QString kSinaShareTitle = QStringLiteral("小琪提示");
}  // namespace

SinaShareViewController::SinaShareViewController(QWidget *parent) : WeiboShareViewController(parent) {}

// Detaching and cancelling the bind action keeps it from calling back into a destroyed screen.
SinaShareViewController::~SinaShareViewController() { setSinabindAction(nullptr); }

SinaShareViewController *SinaShareViewController::initWithNibName(const QString &, const QString &text,
                                                                  const QString &) {
    // The first and third arguments are ignored; the text becomes the share message and is also
    // passed to rememberCreationText.
    auto *screen = new SinaShareViewController;
    screen->setMdes(text);
    rememberCreationText(text);
    return screen;
}

void SinaShareViewController::viewDidLoad() {
    WeiboShareViewController::viewDidLoad();
    setTitle(kSinaSharePageName);
    // The engine and the SSO client are made here, so every share path needs viewDidLoad to have
    // run first.
    m_sinaEngine = new SinaWeiboEngine(PartnerKeys::sinaAppKey(), PartnerKeys::sinaAppSecret(),
                                       QStringLiteral("setting"), this);
    m_sinaEngine->setRootViewController(this);
    m_sinaEngine->setDelegate(this);
    m_sinaEngine->setRedirectURI(PartnerKeys::sinaRedirectUri());
    m_sinaEngine->setIsUserExclusive(false);
    m_sinaEngine->isAuthorizeExpired();
    m_sinaEngine->setAppKey(PartnerKeys::sinaAppKey());
    m_sinaEngine->setAppSecret(PartnerKeys::sinaAppSecret());
    m_sinaEngineSso = new SinaWeiboSsoClient(PartnerKeys::sinaAppKey(), PartnerKeys::sinaAppSecret(),
                                             PartnerKeys::sinaRedirectUri(), this, this);
    putText(m_mdes);
    m_isRequestingSinaUserName = false;
}

void SinaShareViewController::viewWillAppear(bool animated) {
    WeiboShareViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kSinaSharePageName);
}

void SinaShareViewController::viewWillDisappear(bool animated) {
    WeiboShareViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kSinaSharePageName);
}

void SinaShareViewController::share2Weibo() { shareToSina(); }

void SinaShareViewController::shareToSina() {
    LQShare &share = LQShare::Share();
    share.setIsBinding(false);
    // A login counts only if it has not expired. Without a valid login and with SSO enabled in
    // LQShare, the SSO client takes over.
    const bool engineLoggedIn = m_sinaEngine && m_sinaEngine->isLoggedIn() && !m_sinaEngine->isAuthorizeExpired();
    if (!engineLoggedIn && share.usessoForshare()) {
        share.setParentVc(this);
        share.setShareDetail(mTextView() ? mTextView()->text() : QString());
        share.setIsBinding(false);
        share.setShareImage(previewImage());
        share.openSinaAuthAndShare(true);
        // A valid SSO authorisation posts at once. Otherwise logIn leads either to didLogIn, which
        // posts, or to ssoCannotStart, which falls back to the engine path.
        if (m_sinaEngineSso->isAuthValid())
            weiboSendShare();
        else
            m_sinaEngineSso->logIn();
        return;
    }
    sinaweiboDidFailSsoLogIn();
}

void SinaShareViewController::sinaweiboDidFailSsoLogIn() {
    WeiboShareViewController::share2Weibo();
    // A post is in flight: a second press waits for it.
    if (isRequesting()) return;
    // A logged-in engine posts at once. Otherwise logIn runs, and engineDidLogIn continues to the
    // post after fetching the screen name.
    if (m_sinaEngine->isLoggedIn() && !m_sinaEngine->isAuthorizeExpired())
        sinaPublicShareClick();
    else
        m_sinaEngine->logIn();
}

void SinaShareViewController::sinaPublicShareClick() {
    // The engine's success or failure callback stops this loading indicator.
    startLoading();
    m_sinaEngine->sendWeiBo(m_shareMsg, previewImage());
}

void SinaShareViewController::weiboSendShare() {
    const QString text = mTextView() ? mTextView()->text() : QString();
    const QImage picture = previewImage();
    // With a preview image, the text and the picture go to statuses/upload.json; without one, only
    // the text goes to statuses/update.json. The SinaWeiboRequest callbacks answer both.
    if (!picture.isNull())
        m_sinaEngineSso->request(QStringLiteral("statuses/upload.json"),
                                 {{QStringLiteral("status"), text}, {QStringLiteral("pic"), QVariant::fromValue(picture)}},
                                 "POST", this);
    else
        m_sinaEngineSso->request(QStringLiteral("statuses/update.json"), {{QStringLiteral("status"), text}}, "POST",
                                 this);
}

void SinaShareViewController::engineDidLogIn(SinaWeiboEngine *engine) {
    m_isRequestingSinaUserName = true;
    // The flag is set before the request, so this users/show.json answer is taken as the name, not
    // as the post.
    engine->loadRequest(QStringLiteral("users/show.json"), "GET", {{QStringLiteral("uid"), engine->userID()}});
    startLoading();
}

void SinaShareViewController::engineDidLogOut(SinaWeiboEngine *) {}

void SinaShareViewController::requestDidSucceedWithResult(SinaWeiboEngine *, const QJsonValue &result) {
    if (m_isRequestingSinaUserName) {
        m_isRequestingSinaUserName = false;
        UserDefaults &defaults = UserDefaults::standard();
        // A missing screen_name stores an empty string.
        defaults.setValue(QStringLiteral("screen_name"), result.toObject().value(QStringLiteral("screen_name")).toString());
        defaults.synchronize();
        // The name query and the post share one loading count.
        m_sinaEngine->sendWeiBo(m_shareMsg, previewImage());
        return;
    }
    stopLoading();
    LQHelper::alertWithTitle(kSinaShareTitle, QStringLiteral("分享成功"));
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

void SinaShareViewController::requestDidFailWithError(SinaWeiboEngine *, const Error &) {
    // A failed name lookup does not stop the share, because the post is sent anyway.
    if (m_isRequestingSinaUserName) {
        m_isRequestingSinaUserName = false;
        m_sinaEngine->sendWeiBo(m_shareMsg, previewImage());
        return;
    }
    stopLoading();
    LQHelper::alertWithTitle(kSinaShareTitle, QStringLiteral("分享失败"));
}

void SinaShareViewController::didLogIn(SinaWeiboSsoClient *) { weiboSendShare(); }

void SinaShareViewController::ssoCannotStart(SinaWeiboSsoClient *) { sinaweiboDidFailSsoLogIn(); }

void SinaShareViewController::requestDidFinishLoadingWithResult(SinaWeiboRequest *request, const QJsonValue &) {
    // SSO posts end here, and the request's address goes to LQShare::alertForFinishedRequest.
    if (request) LQShare::alertForFinishedRequest(request->url());
}

void SinaShareViewController::requestDidFailWithError(SinaWeiboRequest *, const Error &) {
    LQHelper::alertWithTitle(kSinaShareTitle, QStringLiteral("分享失败"));
}

void SinaShareViewController::setSinabindAction(LanqiSinaAction *action) {
    // Setting the same action again does nothing. An earlier action is detached, cancelled and
    // deleted later, and passing nullptr only releases it.
    if (m_sinabindAction == action) return;
    if (LanqiSinaAction *old = m_sinabindAction) {
        old->setDelegate(nullptr);
        old->cancelRequest();
        old->deleteLater();
    }
    m_sinabindAction = action;
    if (action) action->setDelegate(this);
}

// These cache methods use the plain "SinaAuthData" and "Sina_uid" keys, not the "_share" variants
// that SinaOAuthController may write.
QString SinaShareViewController::cachedOAuthDataForUsernameBySina(const QString &) {
    return UserDefaults::standard().string(QStringLiteral("SinaAuthData"));
}

void SinaShareViewController::storeCachedOAuthDataBySina(const QString &data, const QString &username) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("SinaAuthData"), data);
    defaults.setValue(QStringLiteral("Sina_uid"), username);
    defaults.synchronize();
}

void SinaShareViewController::removeCachedOAuthDataForUsernameBySina(const QString &) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.remove(QStringLiteral("SinaAuthData"));
    defaults.remove(QStringLiteral("Sina_uid"));
    defaults.synchronize();
    // Clearing the cache also deletes the web view cookies.
    WebView::deleteAllEngineCookies();
}

// Without a bind action nothing happens. Otherwise it sends the three values SinaOAuthEngine
// stored to the bind action, together with the site name: the token and secret from the request
// token, and the verifier from the access token.
void SinaShareViewController::OAuthControllerAuthenticatedWithUsername(const QString &) {
    if (!m_sinabindAction) return;
    const UserDefaults &defaults = UserDefaults::standard();
    LQFormFields fields;
    for (const char *key : {"oauth_verifier", "oauth_token_secret", "oauth_token"})
        fields.set(QString::fromLatin1(key), defaults.string(QString::fromLatin1(key)));
    fields.set(QStringLiteral("site_name"), QStringLiteral("sina_weibo"));
    m_sinabindAction->startSinaBindActinWithOrderID(fields);
}

void SinaShareViewController::onSinaBindActionSuccessWithData(const LQ_SinaBindData &data) {
    const QString status = data.status().toString();
    // "need_bind" gets no response here. "success" marks the user record and closes the main view
    // controller's modal. Any other status shows an alert, with its own text for
    // "binded_other_user".
    if (status == QLatin1String("need_bind")) return;
    if (status == QLatin1String("success")) {
        if (YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo()) record->setMuserstatus(true);
        if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared())
            if (ViewController *main = app->mviewController()) main->dismissModal(true);
        return;
    }
    LQHelper::alertWithTitle(kSinaShareTitle, status == QLatin1String("binded_other_user")
                                                  ? QStringLiteral("此微博账号已与其他蓝琪账号绑定，请尝试用其他微博账号。")
                                                  : QStringLiteral("绑定失败!"));
}

void SinaShareViewController::OAuthControllerFailedBySina(SinaOAuthController *page) {
    // On a refusal, this screen presents the given authorisation page modally.
    if (page) presentModal(page, true);
}

// A cancel closes the modal this screen presented.
void SinaShareViewController::OAuthControllerCanceledBySina(SinaOAuthController *) { dismissModal(true); }
