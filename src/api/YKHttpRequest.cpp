/*
 * Sends form-encoded POSTs in two ways: blocking, where a private QNetworkAccessManager and a
 * local QEventLoop wait for the reply, and non-blocking, where the manager of
 * LQHTTPClient::imageClient posts and a finished handler reports to a delegate. Both paths build
 * the request with buildRequest and the body with formBody, so headers, cookie handling and
 * encoding match. They differ in time-out (20 s against 30 s), and only the asynchronous path
 * retries. YKHttpRequestHelper_NSString turns the delegate callbacks into a call of a named slot.
 */
#include "api/YKHttpRequest.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "api/LQFormFields.h"
#include "api/LQHTTPClient.h"

namespace {

QNetworkRequest buildRequest(const QUrl &url, const QMap<QByteArray, QByteArray> &extraHeaders, int timeoutMs) {
    QNetworkRequest request(url);
    // The content type is set before the caller's headers, so a "Content-Type" in extraHeaders
    // replaces it.
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded; charset=utf-8");
    for (auto it = extraHeaders.cbegin(); it != extraHeaders.cend(); ++it) request.setRawHeader(it.key(), it.value());
    // Manual cookie control on both load and save keeps Qt from attaching or storing cookies by
    // itself.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A transfer with no data for timeoutMs is aborted; sendAsync counts the resulting error as a
    // time-out.
    request.setTransferTimeout(timeoutMs);
    return request;
}

QByteArray formBody(const QVariantMap &params) {
    LQFormFields fields;
    // QVariantMap iterates in key order, so fields are set alphabetically and a key can occur only
    // once.
    for (auto it = params.cbegin(); it != params.cend(); ++it) fields.set(it.key(), it.value());
    return fields.encoded();
}

struct SyncAnswer {
    bool ok = false;
    QByteArray body;
    QMap<QByteArray, QByteArray> headers;
};

SyncAnswer sendAndWait(const QUrl &url, const QVariantMap &params, const QMap<QByteArray, QByteArray> &headers) {
    QNetworkAccessManager manager;
    manager.setCookieJar(nullptr);
    QNetworkReply *reply = manager.post(buildRequest(url, headers, 20000), formBody(params));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The reply may already be finished with its signal already emitted; entering the loop then
    // would never return. User input is held back while waiting, but other events still run.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    SyncAnswer answer;
    // On any error the body and headers stay empty and only ok tells the caller.
    answer.ok = reply->error() == QNetworkReply::NoError;
    if (answer.ok) {
        answer.body = reply->readAll();
        for (const auto &pair : reply->rawHeaderPairs()) answer.headers.insert(pair.first, pair.second);
    }
    // The reply is deleted while its manager, a local, still exists.
    delete reply;
    return answer;
}

void sendAsync(const QUrl &url, QPointer<QObject> delegate, const QVariantMap &params,
               const QMap<QByteArray, QByteArray> &headers, int retriesLeft) {
    QNetworkAccessManager *manager = LQHTTPClient::imageClient().networkAccessManager();
    QNetworkReply *reply = manager->post(buildRequest(url, headers, 30000), formBody(params));
    // With the reply as context the handler dies with the reply; captures are copies, so the retry
    // gets the same URL, params and headers.
    QObject::connect(reply, &QNetworkReply::finished, reply, [=] {
        // deleteLater defers deletion until the handler returns, so reading the reply below stays
        // valid.
        reply->deleteLater();
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError ||
                              reply->error() == QNetworkReply::TimeoutError;
        // startLoadUrl passes 1, so a request is sent at most twice; other errors are never
        // retried.
        if (timedOut && retriesLeft > 0) {
            sendAsync(url, delegate, params, headers, retriesLeft - 1);
            return;
        }
        // The QPointer is null once the delegate is destroyed, and the cast fails unless it also
        // derives from YKHttpRequestDelegate; either way nobody hears of the answer.
        auto *receiver = dynamic_cast<YKHttpRequestDelegate *>(delegate.data());
        if (!receiver) return;
        if (reply->error() == QNetworkReply::NoError)
            receiver->onLoadFinished(QString::fromUtf8(reply->readAll()));
        else
            receiver->onLoadFailed(Error{LQURLError::Domain, LQURLError::Unknown, reply->errorString()});
    });
}

}  // namespace

std::optional<QString> YKHttpRequest::loadUrl(const QUrl &url, const QVariantMap &params,
                                              const QMap<QByteArray, QByteArray> &extraHeaders) {
    const SyncAnswer answer = sendAndWait(url, params, extraHeaders);
    if (!answer.ok) return std::nullopt;
    // A successful empty body gives an empty string, not nullopt.
    return QString::fromUtf8(answer.body);
}

std::optional<QString> YKHttpRequest::loadUrlString(const QString &url, const QVariantMap &params,
                                                    const QMap<QByteArray, QByteArray> &extraHeaders) {
    return loadUrl(QUrl(url), params, extraHeaders);
}

std::optional<QMap<QByteArray, QByteArray>> YKHttpRequest::loadUrlresponseDic(
    const QUrl &url, const QVariantMap &params, const QMap<QByteArray, QByteArray> &extraHeaders) {
    const SyncAnswer answer = sendAndWait(url, params, extraHeaders);
    if (!answer.ok) return std::nullopt;
    return answer.headers;
}

void YKHttpRequest::startLoadUrl(const QUrl &url, QObject *delegate, const QVariantMap &params,
                                 const QMap<QByteArray, QByteArray> &extraHeaders) {
    sendAsync(url, delegate, params, extraHeaders, 1);
}

void YKHttpRequest::startLoadUrlString(const QString &url, QObject *delegate, const QVariantMap &params,
                                       const QMap<QByteArray, QByteArray> &extraHeaders) {
    startLoadUrl(QUrl(url), delegate, params, extraHeaders);
}

YKHttpRequestHelper_NSString::YKHttpRequestHelper_NSString(QObject *object, QByteArray action, QObject *parent)
    : QObject(parent), m_object(object), m_action(std::move(action)) {}

void YKHttpRequestHelper_NSString::onLoadFinished(const QString &text) {
    // By-name invocation with a direct connection runs the slot at once on this thread; it needs a
    // slot or invokable taking one QString, and does nothing once the target is gone or no action
    // is set.
    if (m_object && !m_action.isEmpty())
        QMetaObject::invokeMethod(m_object, m_action.constData(), Qt::DirectConnection, Q_ARG(QString, text));
}

void YKHttpRequestHelper_NSString::onLoadFailed(const Error &) {
    if (m_object && !m_action.isEmpty())
        QMetaObject::invokeMethod(m_object, m_action.constData(), Qt::DirectConnection, Q_ARG(QString, QString()));
}
