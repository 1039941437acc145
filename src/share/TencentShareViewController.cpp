/*
 * Posts the edited text and an optional picture to Tencent Weibo with OAuth 1.0 tokens kept in
 * user defaults. share2Weibo disables the share button. It then publishes at once when both stored
 * token strings are non-empty; otherwise it fetches a request token through a call that returns
 * the answer directly and shows a verification web page. The response callbacks tell the publish
 * connection from the user-info connection by pointer and buffer each one's data separately. On
 * finish they either save the user's name or show one of three alerts.
 */
#include "share/TencentShareViewController.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "foundation/YKStringUtility.h"
#include "partners/PartnerKeys.h"
#include "platform/Analytics.h"
#include "platform/UserDefaults.h"
#include "ui/NavigationController.h"
#include "views/LQHelper.h"

namespace {
const QString kPageName = QStringLiteral("腾讯微博分享");
const QString kTitle = QStringLiteral("小琪提示");
}  // namespace

TencentShareViewController::TencentShareViewController(QWidget *parent) : WeiboShareViewController(parent) {}

TencentShareViewController *TencentShareViewController::initWithNibName(const QString &, const QString &text,
                                                                        const QString &) {
    auto *screen = new TencentShareViewController;
    screen->setMdes(text);
    return screen;
}

void TencentShareViewController::viewDidLoad() {
    WeiboShareViewController::viewDidLoad();
    setTitle(kPageName);
    // The text given to initWithNibName is only shown once the view loads.
    putText(m_mdes);
}

void TencentShareViewController::viewWillAppear(bool animated) {
    WeiboShareViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kPageName);
}

void TencentShareViewController::viewWillDisappear(bool animated) {
    WeiboShareViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kPageName);
}

void TencentShareViewController::share2Weibo() {
    WeiboShareViewController::share2Weibo();
    // The button stays disabled until empty text, verifySession or a connection callback enables
    // it again.
    setShareButtonItemEnable(false);
    if (isSessionValid())
        qqPublicShareClick();
    else
        verifySession();
}

// Loads both stored tokens into the fields as a side effect, so qqPublicShareClick uses whatever
// this call read last.
bool TencentShareViewController::isSessionValid() {
    const UserDefaults &defaults = UserDefaults::standard();
    m_tokenKey = defaults.string(QStringLiteral("QQ_istokenkey"));
    m_tokenSecret = defaults.string(QStringLiteral("QQ_isAppTokenSecret"));
    return !m_tokenKey.isEmpty() && !m_tokenSecret.isEmpty();
}

// Returns early if the tokens are already present. Otherwise it re-enables the button and parses
// the request-token answer. It then shows the verification page from the navigation controller if
// there is one, and from this screen if not.
void TencentShareViewController::verifySession() {
    if (isSessionValid()) return;
    setShareButtonItemEnable(true);
    parseTokenKeyWithResponse(
        QWeiboSyncApi::getRequestToken(PartnerKeys::tencentConsumerKey(), PartnerKeys::tencentConsumerSecret()));
    auto *verify = new QVerifyWebViewController;
    verify->setTokenKey(m_tokenKey);
    verify->setTokenSecret(m_tokenSecret);
    verify->setDelegate(this);
    ViewController *presenter = navigationController();
    (presenter ? presenter : this)->presentModal(verify, true);
}

// A missing key leaves its field empty, because QMap::value returns a default-constructed QString.
void TencentShareViewController::parseTokenKeyWithResponse(const QString &response) {
    const QMap<QString, QString> values = TencentWeiboRequest::parseQueryString(response);
    m_tokenKey = values.value(QStringLiteral("oauth_token"));
    m_tokenSecret = values.value(QStringLiteral("oauth_token_secret"));
}

// Text made only of whitespace and newlines is not sent, and the button is enabled again. A
// picture path made only of whitespace is sent as no picture. The connection is kept so that the
// callbacks can match it.
void TencentShareViewController::qqPublicShareClick() {
    const QString content = m_shareMsg;
    if (YKStringUtility::stripWhiteSpaceAndNewLineCharacter(content).isEmpty()) {
        setShareButtonItemEnable(true);
        return;
    }
    const QString picture =
        YKStringUtility::stripWhiteSpaceAndNewLineCharacter(m_jpegUrl).isEmpty() ? QString() : m_jpegUrl;
    m_connection = QWeiboAsyncApi::publishMsg(PartnerKeys::tencentConsumerKey(), PartnerKeys::tencentConsumerSecret(),
                                              m_tokenKey, m_tokenSecret, content, picture, 1, this);
}

void TencentShareViewController::getQQUserInfo() {
    const UserDefaults &defaults = UserDefaults::standard();
    m_getInfoConnection = QWeiboAsyncApi::getUserInfo(
        PartnerKeys::tencentConsumerKey(), PartnerKeys::tencentConsumerSecret(),
        defaults.string(QStringLiteral("QQ_istokenkey")), defaults.string(QStringLiteral("QQ_isAppTokenSecret")), 1,
        this);
}

// Stores the key and tokens under the QQ_App names, then asks for the user's info with the tokens
// stored under the QQ_is names.
void TencentShareViewController::saveDefaultKey() {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("QQ_AppKey"), PartnerKeys::tencentConsumerKey());
    defaults.setValue(QStringLiteral("QQ_AppTokenKey"), m_tokenKey);
    defaults.setValue(QStringLiteral("QQ_AppTokenSecret"), m_tokenSecret);
    defaults.synchronize();
    getQQUserInfo();
}

void TencentShareViewController::modifyInfo(const QString &) {}

// A new response clears the matching buffer. Only the publish connection's status is kept, because
// the finish check needs it.
void TencentShareViewController::connectionDidReceiveResponse(QWeiboConnection *connection, int status) {
    if (connection == m_getInfoConnection) {
        m_getInfoResponseData.clear();
    } else {
        m_responseData.clear();
        m_responseStatus = status;
    }
}

void TencentShareViewController::connectionDidReceiveData(QWeiboConnection *connection, const QByteArray &data) {
    if (connection == m_getInfoConnection)
        m_getInfoResponseData += data;
    else
        m_responseData += data;
}

// Clears m_connection whichever connection failed; m_getInfoConnection is left as it is.
void TencentShareViewController::connectionDidFailWithError(QWeiboConnection *, const Error &) {
    setShareButtonItemEnable(true);
    m_connection = nullptr;
}

void TencentShareViewController::connectionDidFinishLoading(QWeiboConnection *connection) {
    setShareButtonItemEnable(true);
    // The shared image is deleted on every finish, including the user-info one and finishes that
    // are ignored below.
    LanQiShareImageManager::deleteImage();
    if (connection == m_getInfoConnection) {
        const QJsonObject data =
            QJsonDocument::fromJson(m_getInfoResponseData).object().value(QStringLiteral("data")).toObject();
        // The name is saved only when the answer's "data" object has a "name" key; otherwise the
        // stored name is left unchanged.
        if (data.contains(QStringLiteral("name"))) {
            UserDefaults &defaults = UserDefaults::standard();
            defaults.setValue(QStringLiteral("Tencent_name"), data.value(QStringLiteral("name")).toString());
            defaults.synchronize();
        }
        m_getInfoConnection = nullptr;
        return;
    }
    if (connection != m_connection) return;
    m_connection = nullptr;
    // Success only for a 2xx answer whose JSON "ret" is 0; the screen keeps its text otherwise.
    const QJsonDocument document = QJsonDocument::fromJson(m_responseData);
    const QJsonValue ret = document.object().value(QStringLiteral("ret"));
    const bool ok2xx = m_responseStatus >= 200 && m_responseStatus < 300;
    // Status 200 with {"ret":0} shows success and pops the screen. Status 200 with {"ret":4} shows
    // the too-fast message. A 500 status, a non-numeric ret or a body that is not a JSON object
    // shows failure.
    if (ok2xx && document.isObject() && ret.isDouble() && ret.toInt() == 0) {
        LQHelper::alertWithTitle(kTitle, QStringLiteral("分享成功!"));
        if (NavigationController *nav = navigationController()) nav->popViewController(true);
    } else if (ok2xx && ret.isDouble()) {
        LQHelper::alertWithTitle(kTitle, QStringLiteral("微博发表不要太快哦，请稍后再发吧!"));
    } else {
        LQHelper::alertWithTitle(kTitle, QStringLiteral("分享失败"));
    }
}
