/*
 * Posts a text to Tencent Weibo as a connection delegate, with a picture address when one is set,
 * and then deletes itself. share2Weibo first reads the stored token pair. With a pair it posts;
 * without one it fetches a request token into the members and ends without posting.
 */
#include "views/share/QTencentClient.h"

#include <QTimer>

#include "foundation/YKStringUtility.h"
#include "partners/PartnerKeys.h"
#include "platform/UserDefaults.h"

void QTencentClient::share2Weibo() {
    if (isSessionValid()) {
        qqPublicShareClick();
    } else {
        verifySession();
        end();
    }
}

// Each call reloads both token fields from the settings, so a check also overwrites any values
// parsed earlier.
bool QTencentClient::isSessionValid() {
    const UserDefaults &defaults = UserDefaults::standard();
    m_tokenKey = defaults.string(QStringLiteral("QQ_istokenkey"));
    m_tokenSecret = defaults.string(QStringLiteral("QQ_isAppTokenSecret"));
    return !m_tokenKey.isEmpty() && !m_tokenSecret.isEmpty();
}

void QTencentClient::verifySession() {
    if (isSessionValid()) return;
    parseTokenKeyWithResponse(
        QWeiboSyncApi::getRequestToken(PartnerKeys::tencentConsumerKey(), PartnerKeys::tencentConsumerSecret()));
}

// Missing fields come back as empty strings, so an unreadable response leaves both token fields
// empty.
void QTencentClient::parseTokenKeyWithResponse(const QString &response) {
    const QMap<QString, QString> values = TencentWeiboRequest::parseQueryString(response);
    m_tokenKey = values.value(QStringLiteral("oauth_token"));
    m_tokenSecret = values.value(QStringLiteral("oauth_token_secret"));
}

void QTencentClient::qqPublicShareClick() {
    // A text made only of whitespace is not posted, and a blank picture address is sent as none.
    if (YKStringUtility::stripWhiteSpaceAndNewLineCharacter(m_mdes).isEmpty()) {
        end();
        return;
    }
    const QString picture = YKStringUtility::stripWhiteSpaceAndNewLineCharacter(m_jpegUrl).isEmpty() ? QString() : m_jpegUrl;
    m_connection = QWeiboAsyncApi::publishMsg(PartnerKeys::tencentConsumerKey(), PartnerKeys::tencentConsumerSecret(),
                                              m_tokenKey, m_tokenSecret, m_mdes, picture, 1, this);
}

void QTencentClient::saveDefaultKey() {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("QQ_AppKey"), PartnerKeys::tencentConsumerKey());
    defaults.setValue(QStringLiteral("QQ_AppTokenKey"), m_tokenKey);
    defaults.setValue(QStringLiteral("QQ_AppTokenSecret"), m_tokenSecret);
    defaults.synchronize();
}

// Each response starts an empty buffer, and the data callbacks append to it.
void QTencentClient::connectionDidReceiveResponse(QWeiboConnection *, int) { m_responseData.clear(); }

void QTencentClient::connectionDidReceiveData(QWeiboConnection *, const QByteArray &data) { m_responseData += data; }

void QTencentClient::connectionDidFailWithError(QWeiboConnection *, const Error &) {
    m_connection = nullptr;
    end();
}

void QTencentClient::connectionDidFinishLoading(QWeiboConnection *) {
    m_connection = nullptr;
    end();
}

void QTencentClient::end() {
    // Gone on a later turn, whatever loop called us.
    QTimer::singleShot(0, this, &QObject::deleteLater);
}
