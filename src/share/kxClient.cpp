#include "share/kxClient.h"

#include "partners/PartnerKeys.h"
#include "share/NSStringUtils.h"
#include "share/ShareApiAnswer.h"

kxClient::kxClient(QObject *target, std::shared_ptr<OAuthEngine> engine, Action action)
    : URLConnection(target, std::move(engine)), m_action(std::move(action)) {}

QString kxClient::getURL(const QString &path, const Parameters &parameters) {
    return ShareApiAnswer::queryStringWithBase(PartnerKeys::kaixinApiBase() + path, parameters, true);
}

QString kxClient::_encodeString(const QString &text) { return ShareApiAnswer::encodeString(text); }

void kxClient::getUserInfo() {
    setNeedAuth(true);
    get(getURL(QStringLiteral("users/me.%1").arg("json")));
}

void kxClient::getUserFriendList(int start, int num) {
    setNeedAuth(true);
    const Parameters parameters{{"start", QString::number(start)}, {"num", QString::number(num)}};
    QMap<QString, QString> signedParameters;
    for (const auto &[name, value] : parameters) signedParameters.insert(name, value);
    get(getURL(QStringLiteral("friends/me.%1").arg("json"), parameters), signedParameters);
}

void kxClient::publishMsg(const QString &text, const QString &pictureURL) {
    setNeedAuth(true);
    QString body = QStringLiteral("content=%1").arg(NSStringUtils::encodeAsURIComponent(text));
    if (!pictureURL.isEmpty())
        body += QStringLiteral("&picurl=%1").arg(NSStringUtils::encodeAsURIComponent(pictureURL));
    post(getURL(QStringLiteral("records/add.%1").arg("json")), body);
}

void kxClient::authError() {
    m_errorMessage = QString::fromLatin1(ShareApiAnswer::AuthFailedTitle);
    m_errorDetail = QString::fromLatin1(ShareApiAnswer::AuthFailedDetail);
    report(std::nullopt);
}

void kxClient::alert() { ShareApiAnswer::showPostTooFastAlert(QStringLiteral("小琪提示!")); }

void kxClient::URLConnectionDidFinishLoading(const std::optional<QString> &text) {
    const auto outcome = ShareApiAnswer::answer(statusCode(), text, QStringLiteral("kaixin Server Error"));
    if (outcome.hasError) {
        m_hasError = true;
        m_errorMessage = outcome.errorMessage;
        m_errorDetail = outcome.errorDetail;
    }
    if (outcome.authError)
        authError();
    else
        report(outcome.result);
    release();
}

void kxClient::URLConnectionDidFailWithError(const Error &error) {
    const auto outcome = ShareApiAnswer::failure(error);
    m_hasError = true;
    m_errorMessage = outcome.errorMessage;
    m_errorDetail = outcome.errorDetail;
    if (outcome.authError) {
        setStatusCode(401);
        authError();
    } else {
        report(std::nullopt);
    }
    release();
}

void kxClient::report(const std::optional<QJsonValue> &result) {
    if (delegate() && m_action) m_action(this, result);
}

void kxClient::release() {
    if (m_released) return;
    m_released = true;
    deleteLater();
}
