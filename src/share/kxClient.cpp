/*
 * Builds Kaixin API calls on the shared client base. Each request sets needAuth so the connection
 * signs it, forms its address from the API base, the path and a JSON suffix, and goes out as a GET
 * or a form POST. Answers and failures are passed to the base class's finishWith and failWith.
 */
#include "share/kxClient.h"

#include "partners/PartnerKeys.h"
#include "share/NSStringUtils.h"

kxClient::kxClient(QObject *target, std::shared_ptr<OAuthEngine> engine, Action action)
    : ShareApiClient(std::move(action), target, std::move(engine)) {}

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
    // The same pairs go into the address query and into the map that get() signs, so the signature
    // covers what the server receives.
    for (const auto &[name, value] : parameters) signedParameters.insert(name, value);
    get(getURL(QStringLiteral("friends/me.%1").arg("json"), parameters), signedParameters);
}

void kxClient::publishMsg(const QString &text, const QString &pictureURL) {
    setNeedAuth(true);
    // Both values are URI-component encoded, so "&" or "=" in the text cannot break the form body
    // that post() parses for signing.
    QString body = QStringLiteral("content=%1").arg(NSStringUtils::encodeAsURIComponent(text));
    if (!pictureURL.isEmpty())
        body += QStringLiteral("&picurl=%1").arg(NSStringUtils::encodeAsURIComponent(pictureURL));
    post(getURL(QStringLiteral("records/add.%1").arg("json")), body);
}

void kxClient::alert() { ShareApiAnswer::showPostTooFastAlert(QStringLiteral("小琪提示!")); }

void kxClient::URLConnectionDidFinishLoading(const std::optional<QString> &text) {
    finishWith(text, QStringLiteral("kaixin Server Error"));
}

void kxClient::URLConnectionDidFailWithError(const Error &error) { failWith(error); }
