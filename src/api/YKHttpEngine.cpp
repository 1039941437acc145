/*
 * A QObject that sends form POSTs or GETs through a network manager it creates lazily, and reports
 * each request by id to a named slot on a target object. send builds the request, attaching the
 * stored cookie only for the API's origin and leaving cookie handling to the code. It records a
 * Pending entry, and transmit starts the reply. finished looks the id up and resends on time-out
 * while retries remain; otherwise it removes the entry and invokes the slot with the answer text.
 * The header map is guarded by m_headerMutex, whereas m_requests and the manager have no lock.
 */
#include "api/YKHttpEngine.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "api/LQFormFields.h"
#include "api/LQHTTPClient.h"
#include "api/LanqiBaseAction.h"

std::unique_ptr<YKHttpEngine> YKHttpEngine::engineWithHeaderParams(const QVariantMap &headers) {
    auto engine = std::make_unique<YKHttpEngine>();
    engine->setM_dict_header(headers);
    return engine;
}

YKHttpEngine::YKHttpEngine() = default;

// Cancelling disconnects and aborts every reply first, so no finished callback reaches the engine
// as it is destroyed.
YKHttpEngine::~YKHttpEngine() { cancelAllRequest(); }

QVariantMap YKHttpEngine::m_dict_header() const {
    QMutexLocker lock(&m_headerMutex);
    // Returns a copy, so the caller reads it without holding the lock.
    return m_headers;
}

void YKHttpEngine::setM_dict_header(const QVariantMap &headers) {
    QMutexLocker lock(&m_headerMutex);
    m_headers = headers;
}

void YKHttpEngine::setHeaderValue(const QString &key, const QString &value) {
    QMutexLocker lock(&m_headerMutex);
    m_headers.insert(key, value);
}

QString YKHttpEngine::buildGetParamList(const QString &url, const QVariantMap &params) {
    QString text = url;
    bool first = true;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        text += (first ? QStringLiteral("?%1=%2") : QStringLiteral("&%1=%2")).arg(it.key(), it.value().toString());
        first = false;
    }
    return text;
}

int YKHttpEngine::startDefaultAsynchronousRequest(const QString &url, const QVariantMap &postParams,
                                                  QObject *object, const char *onFinished,
                                                  const char *onFailed) {
    return send(true, url, postParams, object, onFinished, onFailed);
}

int YKHttpEngine::startDefaultAsynchronousRequestGet(const QString &url, const QVariantMap &getParams,
                                                     QObject *object, const char *onFinished,
                                                     const char *onFailed) {
    // GET parameters go into the URL; the empty map yields no body.
    return send(false, buildGetParamList(url, getParams), {}, object, onFinished, onFailed);
}

int YKHttpEngine::send(bool post, const QString &url, const QVariantMap &params, QObject *object,
                       const char *onFinished, const char *onFailed) {
    if (!m_manager) {
        // Parented to the engine, so it is deleted along with it.
        m_manager = new QNetworkAccessManager(this);
        m_manager->setCookieJar(nullptr);
        m_manager->setCache(nullptr);
    }
    QNetworkRequest request{QUrl(url)};
    // The stored cookie text holds the login values: it goes to the API's origin only.
    const QString cookie = m_dict_header().value(QStringLiteral("Cookie")).toString();
    // The cookie is attached only when the target URL passes isSameOrigin against the API base
    // from urlWithPath(QString()).
    if (!cookie.isEmpty() && LQHTTPClient::isSameOrigin(QUrl(LanqiBaseAction::urlWithPath(QString())), QUrl(url)))
        request.setRawHeader("Cookie", cookie.toUtf8());
    // Nothing moves it elsewhere either.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // With Manual load and save, Qt neither adds stored cookies nor keeps Set-Cookie answers, so
    // the header set above is the only cookie sent.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Seconds to milliseconds: the default 20.0 gives 20000 ms.
    request.setTransferTimeout(int(m_timeInterval_timeout * 1000));
    QByteArray body;
    if (post) {
        LQFormFields fields;
        for (auto it = params.cbegin(); it != params.cend(); ++it) fields.set(it.key(), it.value());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded; charset=utf-8");
        body = fields.encoded();
    }
    // Ids come from a counter that starts at 1, and a negative retry setting is clamped to none.
    Pending pending{m_nextId++, nullptr, object, onFinished ? QByteArray(onFinished) : QByteArray(),
                    onFailed ? QByteArray(onFailed) : QByteArray(), request, body, post,
                    std::max(0, m_int_numberOfTimesToRetryOnTimeout)};
    // transmit fills the reply into the local copy before it is appended; finished arrives later
    // through the event loop and finds the entry by id.
    transmit(pending);
    m_requests.append(pending);
    return pending.id;
}

void YKHttpEngine::transmit(Pending &pending) {
    QNetworkReply *reply = pending.post ? m_manager->post(pending.request, pending.body) : m_manager->get(pending.request);
    pending.reply = reply;
    const int id = pending.id;
    // Captures the id rather than the entry, because the list may shift or lose entries before the
    // reply ends.
    connect(reply, &QNetworkReply::finished, this, [this, id] { finished(id); });
}

void YKHttpEngine::finished(int id) {
    const auto it = std::find_if(m_requests.begin(), m_requests.end(), [id](const Pending &p) { return p.id == id; });
    // An id no longer listed, e.g. one that was cancelled, is ignored.
    if (it == m_requests.end()) return;
    // A request that ran out of time goes again while it has retries left, under the same id.
    if (it->reply && it->retriesLeft > 0 &&
        (it->reply->error() == QNetworkReply::OperationCanceledError || it->reply->error() == QNetworkReply::TimeoutError)) {
        // The same entry gets a new reply under the same id, so a caller's cancel still works; 2
        // retries allow at most three sends.
        it->reply->deleteLater();
        --it->retriesLeft;
        transmit(*it);
        return;
    }
    // The entry is copied and erased before the target is called, so the slot may start or cancel
    // requests without touching a stale iterator.
    const Pending pending = *it;
    m_requests.erase(it);
    // If the reply object is already gone, no callback runs.
    if (!pending.reply) return;
    pending.reply->deleteLater();
    const bool ok = pending.reply->error() == QNetworkReply::NoError;
    const QByteArray action = ok ? pending.finishedAction : pending.failedAction;
    // A failure passes empty text; reading is still possible because deleteLater only deletes on a
    // later event.
    const QString text = ok ? QString::fromUtf8(pending.reply->readAll()) : QString();
    // The slot must take one QString; if the target is destroyed or lacks the slot, nothing is
    // called.
    if (pending.object && !action.isEmpty() &&
        pending.object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(action + "(QString)")) >= 0)
        QMetaObject::invokeMethod(pending.object, action.constData(), Qt::DirectConnection, Q_ARG(QString, text));
}

bool YKHttpEngine::findRequestByRequestID(int requestId) const {
    return std::any_of(m_requests.cbegin(), m_requests.cend(), [&](const Pending &p) { return p.id == requestId; });
}

void YKHttpEngine::cancelRequestByID(int requestId) {
    const auto it = std::find_if(m_requests.begin(), m_requests.end(),
                                 [&](const Pending &p) { return p.id == requestId; });
    if (it == m_requests.end()) return;
    // A copy is taken first, because the erase destroys the entry holding the pointer.
    QPointer<QNetworkReply> reply = it->reply;
    m_requests.erase(it);
    if (reply) {
        // Disconnecting before the abort keeps the abort's finished signal from reaching
        // finished().
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void YKHttpEngine::cancelAllRequest() {
    // The list is emptied first, so any call made during the aborts sees no requests.
    const QList<Pending> requests = std::exchange(m_requests, {});
    for (const Pending &pending : requests) {
        if (!pending.reply) continue;
        pending.reply->disconnect(this);
        pending.reply->abort();
        pending.reply->deleteLater();
    }
}
