/*
 * Test doubles for the partner services: a URL opener that records what it is asked to open, and
 * an HTTP transport that records each request and answers from a replaceable function.
 * FakePartners installs both through a PartnerServicesScope, so code that asks PartnerServices for
 * its opener or transport gets these fakes while the object lives. The asynchronous send() posts
 * its answer through the application's event queue, so a QCoreApplication must exist.
 * PartnerReturns builds the URLs that partner apps would open to answer us.
 */
#include "partners/PartnerFakes.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrlQuery>

#include "partners/Alipay.h"
#include "partners/PartnerKeys.h"
#include "platform/Settings.h"

bool RecordingUrlOpener::open(const QUrl &url) {
    opened.append(url);
    // A refusing opener still records the URL, but no fake partner answer follows.
    if (accepts && onOpen) onOpen(url);
    return accepts;
}

void FakePartnerTransport::send(const PartnerHttpRequest &request, QObject *context,
                                Callback done) {
    requests.append(request);
    // The answer is computed while send() runs, so changing `answer` afterwards does not change a
    // reply already queued.
    const PartnerHttpReply reply = answer ? answer(request) : ok();
    QPointer<QObject> guard(context);
    // A null context means the callback is always delivered; a non-null one that is destroyed
    // before the queued call runs drops the callback.
    const bool guarded = context != nullptr;
    // Queuing on the application object makes done run on a later turn of the event loop, even
    // though the reply is already known.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, guarded, done, reply] {
            if (guarded && guard.isNull()) return;
            done(reply);
        },
        Qt::QueuedConnection);
}

PartnerHttpReply FakePartnerTransport::sendSync(const PartnerHttpRequest &request) {
    requests.append(request);
    return answer ? answer(request) : ok();
}

// The empty optional error marks this as a real answer.
PartnerHttpReply FakePartnerTransport::ok(const QByteArray &body) { return {200, body, {}}; }

PartnerHttpReply FakePartnerTransport::failure(int status, const QByteArray &body) {
    return {status, body, {}};
}

PartnerHttpReply FakePartnerTransport::unreachable() {
    // A status of 0 with an error set is the shape the network transport gives when no answer
    // came.
    return {0, {}, Error{"PartnerTransport", 3, "Host not found"}};
}

// The opener and transport are declared before m_scope, so they exist when the scope installs
// them; the scope's destructor puts the earlier services back.
FakePartners::FakePartners()
    : opener(std::make_shared<RecordingUrlOpener>()),
      transport(std::make_shared<FakePartnerTransport>()),
      m_scope(PartnerServices{opener, transport}) {}

namespace PartnerReturns {

namespace {
QUrl make(const QString &text, const QList<QPair<QString, QString>> &items) {
    QUrl url(text);
    QUrlQuery query;
    for (const auto &[name, value] : items)
        query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return url;
}
}  // namespace

QUrl weChatSendMessageResponse(const QString &appId, int errCode) {
    return make(appId + "://resp/sendmessage", {{"errCode", QString::number(errCode)}});
}

QUrl weChatAuthResponse(const QString &appId, int errCode, const QString &code) {
    return make(appId + "://resp/auth", {{"errCode", QString::number(errCode)}, {"code", code}});
}

QUrl weChatGetMessageRequest(const QString &appId) {
    return make(appId + "://req/getmessage", {{"lang", "zh_CN"}, {"country", "CN"}});
}

QUrl sinaLogIn(const QString &appKey, const QString &accessToken, qint64 expiresIn,
               const QString &userID) {
    return make("sinaweibosso." + appKey + "://", {{"access_token", accessToken},
                                                   {"expires_in", QString::number(expiresIn)},
                                                   {"uid", userID}});
}

QUrl sinaCancel(const QString &appKey) {
    // Both markers are set, so a check that looks at either error_code or error sees a cancel.
    return make("sinaweibosso." + appKey + "://",
                {{"error", "access_denied"}, {"error_code", "21330"}});
}

}  // namespace PartnerReturns
