/*
 * Holds the process-wide partner services (URL opener and HTTP transport) behind a mutex, creating
 * the desktop and network defaults on first use. Tests can swap them for a scope. The network
 * transport turns a PartnerHttpRequest into a QNetworkReply: query or form body, or a multipart
 * body when uploads are present. It then bounds the answer by size and time and converts the
 * finished reply into a PartnerHttpReply. In that reply an HTTP error status still counts as an
 * answer, and only a missing answer carries an error. The desktop opener hands URLs to
 * QDesktopServices and asks xdg-mime whether a scheme has a handler.
 */
#include "partners/PartnerServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QMutex>
#include <QProcess>
#include <QTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {

// The lock is held only while the shared pointers are read or swapped; callers then use their own
// copies outside it.
QMutex servicesMutex;
PartnerServices currentServices;

// Used both as Qt's transfer time-out, which counts only silence, and as sendSync's overall
// deadline.
constexpr int TransferTimeoutMs = 20000;

QNetworkAccessManager &network() {
    // QPointer lets a manager that was deleted with its parent, the application object, be
    // replaced by a fresh one on the next call.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QNetworkReply *start(const PartnerHttpRequest &request) {
    QUrl url = request.url;
    QNetworkRequest networkRequest;
    networkRequest.setTransferTimeout(TransferTimeoutMs);
    for (const auto &[name, value] : request.headers) networkRequest.setRawHeader(name, value);

    // Any method other than POST carries the form in the query string and is sent with its own
    // verb.
    if (request.method != "POST") {
        if (!request.form.isEmpty()) {
            // The existing query is kept and the form appended after '&': a URL with "?a=1" and
            // form b=2 becomes "?a=1&b=2". StrictMode keeps the already-encoded text from being
            // encoded again.
            QByteArray query = url.query(QUrl::FullyEncoded).toUtf8();
            if (!query.isEmpty()) query += '&';
            url.setQuery(QString::fromLatin1(query + PartnerHttp::formEncode(request.form)),
                         QUrl::StrictMode);
        }
        networkRequest.setUrl(url);
        return network().sendCustomRequest(networkRequest, request.method);
    }
    networkRequest.setUrl(url);
    if (request.uploads.isEmpty()) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                 "application/x-www-form-urlencoded");
        return network().post(networkRequest, PartnerHttp::formEncode(request.form));
    }
    // Form fields become text parts first, then each upload becomes a part with its file name and
    // content type.
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : request.form) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QString("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    for (const auto &upload : request.uploads) {
        QHttpPart part;
        part.setHeader(
            QNetworkRequest::ContentDispositionHeader,
            QString("form-data; name=\"%1\"; filename=\"%2\"").arg(upload.name, upload.fileName));
        part.setHeader(QNetworkRequest::ContentTypeHeader, upload.contentType);
        part.setBody(upload.data);
        multipart->append(part);
    }
    QNetworkReply *reply = network().post(networkRequest, multipart);
    // The multipart body must live until the transfer ends; parenting it to the reply deletes it
    // when finish() deletes the reply.
    multipart->setParent(reply);
    return reply;
}

// The abort for size is marked on the reply itself, so finish() can tell it from other aborts and
// time-outs.
constexpr char kTooLargeProperty[] = "lanqiAnswerTooLarge";

// Stops the transfer once its answer is announced or read past the limit, so a huge answer
// neither fills the memory nor keeps the connection.
QNetworkReply *startBounded(const PartnerHttpRequest &request) {
    QNetworkReply *reply = start(request);
    const qint64 limit = request.maxBytes;
    // Qt's network thread stops reading a little past the limit, so the check below sees the
    // answer grow past it before it is taken in whole. The bound reaches that thread only once
    // the reply has started there: it is given again on the loop's next turn.
    reply->setReadBufferSize(limit + 64 * 1024);
    QPointer<QNetworkReply> started(reply);
    QMetaObject::invokeMethod(
        reply, [started, limit] { if (started) started->setReadBufferSize(limit + 64 * 1024); },
        Qt::QueuedConnection);
    // Runs when headers arrive and on each readyRead. A Content-Length above the limit aborts
    // before the body is read; when the header is missing it reads as 0, so only the buffered size
    // counts. The property is set before abort() so the finished handler, which abort() can
    // trigger, already sees it. It also stops a second abort.
    const auto check = [reply, limit] {
        if (reply->property(kTooLargeProperty).toBool()) return;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced <= limit && reply->bytesAvailable() <= limit) return;
        reply->setProperty(kTooLargeProperty, true);
        reply->abort();
    };
    // The reply is the connection context, so these connections end with the reply.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, check);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, check);
    return reply;
}

// Deletes the reply later in every case, so the caller must not touch it after this.
PartnerHttpReply finish(QNetworkReply *reply) {
    PartnerHttpReply answer;
    // A reply aborted for size reports only an error, with no status or body, even if headers had
    // arrived.
    if (reply->property(kTooLargeProperty).toBool()) {
        answer.error = Error{"PartnerTransport", int(QNetworkReply::OperationCanceledError),
                             QStringLiteral("answer too large")};
        reply->deleteLater();
        return answer;
    }
    // A missing status attribute gives 0, which with an error set marks a transport failure.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    // An HTTP error status is still an answer; only a missing answer is a transport error.
    if (answer.status == 0 && reply->error() != QNetworkReply::NoError)
        answer.error = Error{"PartnerTransport", int(reply->error()), reply->errorString()};
    reply->deleteLater();
    return answer;
}

}  // namespace

bool DesktopUrlOpener::open(const QUrl &url) {
    if (QGuiApplication::platformName() == "offscreen") return false;
    return QDesktopServices::openUrl(url);
}

bool DesktopUrlOpener::canOpen(const QString &scheme) {
    if (QGuiApplication::platformName() == "offscreen") return false;
    // The answer holds for the run: the desktop's handlers are read once a scheme.
    static QHash<QString, bool> known;
    if (const auto found = known.constFind(scheme); found != known.constEnd()) return *found;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("x-scheme-handler/") + scheme});
    // True only when xdg-mime finishes within 2 seconds, exits normally with code 0 and prints a
    // name ending in ".desktop". If xdg-mime cannot start, waitForFinished fails and the answer is
    // false.
    const bool named = query.waitForFinished(2000) && query.exitStatus() == QProcess::NormalExit &&
                       query.exitCode() == 0 &&
                       query.readAllStandardOutput().trimmed().endsWith(".desktop");
    known.insert(scheme, named);
    return named;
}

void NetworkPartnerTransport::send(const PartnerHttpRequest &request, QObject *context,
                                   Callback done) {
    QNetworkReply *reply = startBounded(request);
    QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    // A caller that stops waiting (its context gone) ends the transfer too.
    if (guarded)
        QObject::connect(context, &QObject::destroyed, reply, [reply] {
            if (reply->isRunning()) reply->abort();
        });
    // finish() runs before the guard check so the reply is cleaned up even when nobody is waiting.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard, guarded, done] {
        const PartnerHttpReply answer = finish(reply);
        if (guarded && guard.isNull()) return;
        done(answer);
    });
}

PartnerHttpReply NetworkPartnerTransport::sendSync(const PartnerHttpRequest &request) {
    QNetworkReply *reply = startBounded(request);
    // A reply can already be finished, for example after an immediate failure; then there is
    // nothing to wait for.
    if (!reply->isFinished()) {
        // The transfer time-out counts only silence: a trickling answer ends at the same bound.
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        // The 20-second deadline aborts the reply; its finished signal then quits the loop, so the
        // loop always ends.
        QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        deadline.start(TransferTimeoutMs);
        // The nested loop still runs timers, network and queued events from elsewhere in the
        // program while waiting, but not user input.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return finish(reply);
}

// The default is created under the lock, so two threads asking at once get the same instance;
// replacing the services with an empty pointer makes the default come back on the next call.
std::shared_ptr<UrlOpener> PartnerServices::urlOpener() {
    QMutexLocker lock(&servicesMutex);
    if (!currentServices.opener) currentServices.opener = std::make_shared<DesktopUrlOpener>();
    return currentServices.opener;
}

std::shared_ptr<PartnerTransport> PartnerServices::httpTransport() {
    QMutexLocker lock(&servicesMutex);
    if (!currentServices.transport)
        currentServices.transport = std::make_shared<NetworkPartnerTransport>();
    return currentServices.transport;
}

PartnerServices PartnerServices::current() {
    QMutexLocker lock(&servicesMutex);
    return currentServices;
}

void PartnerServices::replace(PartnerServices services) {
    QMutexLocker lock(&servicesMutex);
    currentServices = std::move(services);
}

// The saved services may hold empty pointers, in which case the defaults are re-created lazily
// after restore. Nested scopes must end in reverse order to restore correctly.
PartnerServicesScope::PartnerServicesScope(PartnerServices services)
    : m_saved(PartnerServices::current()) {
    PartnerServices::replace(std::move(services));
}

PartnerServicesScope::~PartnerServicesScope() { PartnerServices::replace(std::move(m_saved)); }

// Both sides are escaped except RFC 3986 unreserved characters: ("q", "a b"), ("x", "1&2") gives
// "q=a%20b&x=1%262"; an empty form gives an empty body.
QByteArray PartnerHttp::formEncode(const QList<QPair<QString, QString>> &form) {
    QByteArray body;
    for (const auto &[name, value] : form) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}
