/*
 * A share screen that posts text, with a picture address when one is set, to Kaixin through an
 * OAuth engine it creates in viewDidLoad. share2Weibo disables the share button and calls
 * checkSession, which is loadTimeline(false). If the engine still needs credentials, that path
 * re-enables the button, presents one authorisation page and stops. Otherwise the engine becomes
 * the current one and kxClient publishes, answering through handleShareMsg. The page's success
 * report calls loadTimeline(true), which fetches the profile into timelineDidReceive. The engine
 * reads and writes its token text through the three cache methods, all under one UserDefaults key.
 */
#include "share/KaixinShareViewController.h"

#include <QJsonObject>

#include "partners/PartnerKeys.h"
#include "platform/UserDefaults.h"
#include "share/kxClient.h"
#include "ui/NavigationController.h"
#include "views/LQHelper.h"

namespace {
const QString kKaixinTokenKey = QStringLiteral("Kaixin_accessToken");
}  // namespace

const QString KaixinShareViewController::Scope = QStringLiteral(
    "basic user_birthday friends_birthday user_bodyform friends_bodyform user_blood            "
    "friends_blood user_marriage friends_marriage user_intro friends_intro user_education "
    "friends_education user_career friends_career create_records user_records friends_records "
    "create_album user_photo friends_photo upload_photo send_message user_messagebox create_rgroup  "
    "create_talk user_rgroup create_repaste user_repaste friends_repaste ");

KaixinShareViewController::KaixinShareViewController(QWidget *parent) : WeiboShareViewController(parent) {}

// Nib name and bundle are ignored. The screen is built with no parent, and the text kept in m_mdes
// is shown only once viewDidLoad calls putText.
KaixinShareViewController *KaixinShareViewController::initWithNibName(const QString &, const QString &text,
                                                                      const QString &) {
    auto *screen = new KaixinShareViewController;
    screen->setMdes(text);
    rememberCreationText(text);
    return screen;
}

void KaixinShareViewController::viewDidLoad() {
    WeiboShareViewController::viewDidLoad();
    setNavigationTitleViewTitleText(QStringLiteral("开心网分享"));
    // A fresh engine is made on each load with this screen as its delegate, so the engine's cache
    // and store calls land in the methods below. Scope goes onto the request-token address.
    m_engine = OAuthEngine::initOAuthWithDelegate(this, Scope);
    m_engine->setConsumerKey(PartnerKeys::kaixinConsumerKey());
    m_engine->setConsumerSecret(PartnerKeys::kaixinConsumerSecret());
    putText(m_mdes);
}

void KaixinShareViewController::share2Weibo() {
    WeiboShareViewController::share2Weibo();
    // The button is disabled before the session check. loadTimeline re-enables it when the
    // authorisation page is needed, and handleShareMsg does so once publishing answers.
    setShareButtonItemEnable(false);
    if (checkSession()) kaixinPublicShareClick();
}

bool KaixinShareViewController::loadTimeline(bool fetchProfile) {
    if (!m_engine) return false;
    if (OAuthController::credentialEntryRequiredWithEngine(m_engine)) {
        setShareButtonItemEnable(true);
        // A page still up (or closing) is never offered a second time.
        if (m_page) return false;
        if (OAuthController *page = OAuthController::controllerToEnterCredentialsWithEngine(m_engine, this)) {
            m_page = page;
            // With a navigation controller the page is presented from it, so the modal covers the
            // whole stack; otherwise this screen presents it.
            ViewController *presenter = navigationController() ? static_cast<ViewController *>(navigationController())
                                                               : static_cast<ViewController *>(this);
            presenter->presentModal(page, true);
        }
        return false;
    }
    // Code that asks OAuthEngine::currentOAuthEngine from here on finds this screen's engine.
    OAuthEngine::setCurrentOAuthEngine(m_engine);
    if (fetchProfile) {
        // The QPointer empties if the screen is deleted, so a late reply is dropped instead of
        // reaching a dead object.
        QPointer<KaixinShareViewController> self = this;
        kxClient *client = kxClient::initWithTarget(this, m_engine, [self](kxClient *c, const std::optional<QJsonValue> &r) {
            if (self) self->timelineDidReceive(c, r);
        });
        client->getUserInfo();
    }
    return true;
}

void KaixinShareViewController::kaixinPublicShareClick() {
    QPointer<KaixinShareViewController> self = this;
    kxClient *client = kxClient::initWithTarget(this, m_engine, [self](kxClient *c, const std::optional<QJsonValue> &r) {
        if (self) self->handleShareMsg(c, r);
    });
    // m_jpegUrl may be empty, and then only the text is sent.
    client->publishMsg(m_shareMsg, m_jpegUrl);
}

void KaixinShareViewController::handleShareMsg(kxClient *client, const std::optional<QJsonValue> &) {
    setShareButtonItemEnable(true);
    if (client->hasError()) {
        client->alert();
        return;
    }
    LQHelper::alertWithTitle(QStringLiteral("小琪提示"), QStringLiteral("分享成功"));
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

// On error the engine is signed out, yet the name is still written: an absent result, or one
// without "name", stores a null text.
void KaixinShareViewController::timelineDidReceive(kxClient *client, const std::optional<QJsonValue> &result) {
    if (client->hasError()) {
        client->alert();
        if (m_engine) m_engine->signOut();
    }
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("Kaixin_name"),
                      result ? result->toObject().value(QStringLiteral("name")).toString() : QString());
    defaults.synchronize();
}

// The username is ignored, so one token text is kept for the whole program.
QString KaixinShareViewController::cachedOAuthDataForUsername(const QString &) {
    return UserDefaults::standard().string(kKaixinTokenKey);
}

void KaixinShareViewController::storeCachedOAuthData(const QString &data, const QString &) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(kKaixinTokenKey, data);
    defaults.synchronize();
}

void KaixinShareViewController::removeCachedOAuthDataForUsername(const QString &) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.remove(kKaixinTokenKey);
    defaults.synchronize();
}

// The engine is now authorised, so loadTimeline passes the credential check and fetches the
// profile.
void KaixinShareViewController::OAuthControllerAuthenticatedWithUsername(OAuthController *, const QString &) {
    loadTimeline(true);
}

void KaixinShareViewController::OAuthControllerFailed(OAuthController *) {
    // The page closes itself; "发布" offers it anew.
    setShareButtonItemEnable(true);
}

void KaixinShareViewController::OAuthControllerCanceled(OAuthController *page) {
    if (page) page->dismissModal(true);
}
