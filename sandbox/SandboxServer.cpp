/*
 * Runs a loopback HTTP server on its own thread that answers a client's API calls from fixture
 * files, registered handlers, scripted replies and drawn pictures. Private::dispatch turns each
 * request into a SandboxRequest, records it, may hold it at a gate, then answers by precedence:
 * refused when fixtureKey rejects the path, else the next scripted reply for its key, else a
 * generated picture for an "img/" GET or HEAD, else a handler, else a fixture file, else 404.
 * Private's mutex guards the shared configuration and request history, handlerMutex runs handlers
 * one at a time and lifecycle orders start and stop. Pictures follow an MD5 of what they show and
 * the captions the fixtures give them, so each size and list of one product looks alike. stop
 * wakes delayed, held and stalled replies so the server thread can be joined.
 */
#include "SandboxServer.h"

#include <httplib.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QDirIterator>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Every occurrence in a fixture is replaced by the running server's origin, so fixtures can hold
// absolute addresses whatever port start bound.
const char kOriginToken[] = "{{origin}}";
const char kJsonType[] = "application/json; charset=utf-8";
// Side used for both width and height when a picture's name carries no "_WxH" suffix.
constexpr int kDefaultImageSide = 300;
// Upper bound on each side of a requested size; the lower bound is 1, so "_0x0" draws a 1x1
// picture.
constexpr int kMaxImageSide = 2048;

// Only the body is taken; dispatch sets the response status itself through its answer lambda.
QByteArray notFoundBody() {
    return SandboxReply::envelope(QJsonValue::Null, "0", "10404", "接口不存在", 404).body;
}

// Sent with status 403 for any URL path fixtureKey refuses.
QByteArray refusedBody() {
    return SandboxReply::envelope(QJsonValue::Null, "0", "10403", "路径不合法", 403).body;
}

// The API answers JSON; the few web pages the client opens sit beside the fixtures.
QByteArray fixtureType(const QString &key) {
    // Only the key's suffix decides; every other suffix is labelled JSON.
    if (key.endsWith(".html") || key.endsWith(".htm")) return "text/html; charset=utf-8";
    return kJsonType;
}

// The part is taken by value so the replace works on a copy; the plus replacement must come before
// percent decoding, otherwise an encoded plus would turn into a blank as well.
QString decodeFormPart(QByteArray part) {
    // "+" is a blank in form encoding; a literal plus arrives as "%2B".
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

// Only names are joined, so the values of fields and cookies never reach the log line.
QString joinedNames(const QList<QPair<QString, QString>> &pairs) {
    QStringList names;
    for (const auto &pair : pairs) names << pair.first;
    return names.join(", ");
}

}  // namespace

// The first cookie of that name wins; a missing cookie and one sent without a value both give an
// empty string.
QString SandboxRequest::cookie(const QString &name) const {
    for (const auto &pair : cookies) {
        if (pair.first == name) return pair.second;
    }
    return QString();
}

// The name must be lower case because dispatch lower-cases every header name it stores; the first
// match wins and a missing header gives an empty array.
QByteArray SandboxRequest::header(const QByteArray &lowerCaseName) const {
    for (const auto &pair : headers) {
        if (pair.first == lowerCaseName) return pair.second;
    }
    return QByteArray();
}

// Builds the JSON envelope text member by member, in the order result, error, message, data, with
// `status` as the HTTP status.
SandboxReply SandboxReply::envelope(const QJsonValue &data, const QString &result,
                                    const QString &error, const QString &message, int status) {
    // Written by hand to keep the members in the server's order; QJsonObject sorts them.
    auto json = [](const QJsonValue &value) {
        // Serialises a single value by wrapping it in a one-element array and cutting the
        // brackets: "ok" becomes ["ok"] in compact form, chopped(1) drops the "]" and mid(1) the
        // "[", leaving "ok" with its quotes; a null value gives null.
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
    };
    SandboxReply reply;
    reply.status = status;
    reply.body = "{\"result\":" + json(result) + ",\"error\":" + json(error) +
                 ",\"message\":" + json(message) + ",\"data\":" + json(data) + "}";
    return reply;
}

// State shared between the public API, called from any thread, and the httplib worker threads that
// run dispatch.
struct SandboxServer::Private {
    mutable std::mutex mutex;  // everything below up to `server`
    std::condition_variable wake;
    bool stopping = false;
    // Starts at the compile-time default folder; setFixturesDir replaces it under the mutex.
    QString fixturesDir = SandboxServer::defaultFixturesDir();
    QHash<QString, QString> captions;  // picture file name -> its title in the fixtures
    QString captionsDir;               // the folder the captions were read from
    QHash<QString, QString> kindTexts;  // picture subject -> the text its kind is read from
    QHash<QString, QString> givenCaptions;  // setCaption's, for pictures no fixture names
    // Returns the caption for a picture name and optionally the text its product kind is read
    // from, rebuilding the fixture caption cache whenever the fixtures folder has changed.
    QString caption(const QString &imageName, QString *kindText = nullptr);
    // Keyed by fixture key (the path after "/msapi/" or after the leading "/"), since dispatch
    // looks handlers up by that key.
    QMap<QString, Handler> handlers;
    // Per key, a queue of replies; the front one answers and is consumed as its times count runs
    // out.
    QMap<QString, QList<ScriptedReply>> scripts;
    // Per key, a gate that keeps requests for it waiting until it opens or the server stops.
    QMap<QString, std::shared_ptr<SandboxGate>> holds;
    // The most recent requests, at most kKeptRequests, oldest first.
    QList<SandboxRequest> requests;
    // The log, sink and starter callbacks are copied out under the mutex and called without it.
    RequestLog log;
    RequestSink sink;
    SessionStarter starter;

    std::mutex handlerMutex;  // handlers run one at a time, so they need no locks of their own
    std::mutex lifecycle;     // start() and stop()
    // Null while stopped; start and stop use it to tell whether a server runs.
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // Zero while stopped; isRunning, port and origin read it without taking a lock.
    std::atomic<quint16> port{0};
    // Total of the blank bytes written by generated bodies, counted as each piece is written; stop
    // does not reset it.
    std::atomic<qint64> generatedSent{0};

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port.load()); }
    std::optional<QByteArray> readFixture(const QString &key) const;
    std::optional<ScriptedReply> takeScript(const QString &key);
    void dispatch(const httplib::Request &req, httplib::Response &res);
    void sendScripted(const ScriptedReply &scripted, httplib::Response &res);
    bool waitUnlessStopping(std::chrono::milliseconds duration);
};

// Reads a fixture by key, refusing anything outside the fixtures folder, and substitutes the
// origin token.
std::optional<QByteArray> SandboxServer::Private::readFixture(const QString &key) const {
    QString dir;
    {
        std::lock_guard lock(mutex);
        dir = fixturesDir;
    }
    // canonicalFilePath is empty for a folder that does not exist, which the next check turns into
    // no fixture.
    const QString root = QFileInfo(dir).canonicalFilePath();
    if (root.isEmpty() || key.isEmpty()) return std::nullopt;
    // A key ending in "/" names a folder, which the isFile check below rejects.
    const QFileInfo info(root + "/" + key);
    // canonicalFilePath resolves symbolic links, so a link cannot lead out of the folder.
    if (!info.isFile() || !info.canonicalFilePath().startsWith(root + "/")) return std::nullopt;
    QFile file(info.canonicalFilePath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray content = file.readAll();
    content.replace(kOriginToken, origin().toUtf8());
    return content;
}

// Returns a copy of the front scripted reply for the key and counts its uses down.
std::optional<ScriptedReply> SandboxServer::Private::takeScript(const QString &key) {
    std::lock_guard lock(mutex);
    auto it = scripts.find(key);
    if (it == scripts.end() || it->isEmpty()) return std::nullopt;
    ScriptedReply &front = it->first();
    const ScriptedReply taken = front;
    // A positive times counts down and the reply leaves the queue when it reaches zero: with times
    // 2 the first call leaves 1 and the second removes it; a negative times never reaches this
    // branch, so that reply answers every later request.
    if (front.times > 0 && --front.times == 0) it->removeFirst();
    // An emptied queue is erased so the map holds only keys that still have replies.
    if (it->isEmpty()) scripts.erase(it);
    return taken;
}

// Returns true when the whole duration passed without a stop and false as soon as stopping is set,
// immediately if it is already set.
bool SandboxServer::Private::waitUnlessStopping(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex);
    // The predicate form rechecks stopping after every wake, so a spurious wake-up does not end
    // the wait early.
    return !wake.wait_for(lock, duration, [this] { return stopping; });
}

// Sends a scripted reply: first its delay, then its gate, then status and cookies, then one of
// four bodies — chunked blanks, a fixed length of blanks, the given body, or a stalled half body.
void SandboxServer::Private::sendScripted(const ScriptedReply &scripted, httplib::Response &res) {
    // A delay cut short by stop() must not look like a complete answer: break the body off.
    bool stall = scripted.stallBody;
    // A delay cut short by stop turns the reply into a stall, as the comment above says.
    if (scripted.delayMs > 0 && !waitUnlessStopping(std::chrono::milliseconds(scripted.delayMs))) {
        stall = true;
    }
    // The gate is polled every 5 ms; a stop during the wait turns the reply into a stall instead
    // of waiting on.
    while (!stall && scripted.gate && !scripted.gate->isOpen()) {
        if (!waitUnlessStopping(std::chrono::milliseconds(5))) stall = true;
    }
    // Status and cookies are set even on a stalled reply, so the client sees headers before the
    // body breaks off.
    res.status = scripted.status;
    for (const QByteArray &cookie : scripted.setCookies) {
        res.set_header("Set-Cookie", cookie.toStdString());
    }
    // A negative size sends that many blanks chunked, without a Content-Length.
    if (scripted.generatedBodyBytes < 0 && !stall) {
        // Example: -100000 gives total 100000; the provider writes 65536 blanks, then 34464, then
        // sees offset 100000 and calls done.
        const size_t total = size_t(-scripted.generatedBodyBytes);
        res.set_chunked_content_provider(
            scripted.contentType.toStdString(), [this, total](size_t offset, httplib::DataSink &sink) {
                // One read-only block of 64 KiB blanks shared by every call and every request.
                static const std::string chunk(64 * 1024, ' ');
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                const size_t piece = std::min(total - offset, chunk.size());
                // A failed write means the connection is gone; returning false makes httplib
                // abandon the response.
                if (!sink.write(chunk.data(), piece)) return false;
                generatedSent += qint64(piece);
                return true;
            });
        return;
    }
    if (scripted.generatedBodyBytes > 0 && !stall) {
        // Sends exactly generatedBodyBytes blanks with a Content-Length; httplib calls the
        // provider with the bytes still owed, each call writes at most 64 KiB, so 100000 goes out
        // as 65536 then 34464.
        res.set_content_provider(
            size_t(scripted.generatedBodyBytes), scripted.contentType.toStdString(),
            [this](size_t offset, size_t length, httplib::DataSink &sink) {
                static const std::string chunk(64 * 1024, ' ');
                const size_t piece = std::min(length, chunk.size());
                if (!sink.write(chunk.data(), piece)) return false;
                generatedSent += qint64(piece);
                Q_UNUSED(offset);
                return true;
            });
        return;
    }
    // The ordinary case: the scripted body is sent whole with its content type.
    if (!stall) {
        res.set_content(scripted.body.constData(), size_t(scripted.body.size()),
                        scripted.contentType.toStdString());
        return;
    }
    // The announced length is never reached: the client sees half a body and then silence
    // until it gives up or the server stops.
    const QByteArray body = scripted.body;
    // At least one byte is announced, so even an empty body stalls instead of completing.
    const size_t length = size_t(std::max<qsizetype>(body.size(), 1));
    res.set_content_provider(length, scripted.contentType.toStdString(),
                             [this, body](size_t offset, size_t, httplib::DataSink &sink) {
                                 // Only the first call writes the first half of the body; an odd
                                 // length rounds the half down.
                                 const qsizetype half = body.size() / 2;
                                 if (offset == 0 && half > 0)
                                     sink.write(body.constData(), size_t(half));
                                 // Waits in 50 ms steps until stop, or until the sink reports it
                                 // can no longer write, when it offers that check.
                                 while (waitUnlessStopping(std::chrono::milliseconds(50))) {
                                     if (sink.is_writable && !sink.is_writable()) break;
                                 }
                                 // Returning false ends the response without ever sending the
                                 // announced remainder.
                                 return false;
                             });
}

// Builds the SandboxRequest, records it, waits out any hold, then answers by the precedence of the
// file overview and logs one line with the final status.
void SandboxServer::Private::dispatch(const httplib::Request &req, httplib::Response &res) {
    SandboxRequest request;
    request.method = QString::fromStdString(req.method);
    // req.path carries no query string; the query is read from the raw target below.
    const QString urlPath = QString::fromUtf8(req.path.c_str());
    const auto query = req.target.find('?');
    if (query != std::string::npos) {
        // The query is parsed from the raw target by parseForm, keeping the fields' order and any
        // repeated names.
        request.fields =
            SandboxServer::parseForm(QByteArray::fromStdString(req.target.substr(query + 1)));
    }
    request.body = QByteArray::fromStdString(req.body);
    if (QByteArray::fromStdString(req.get_header_value("Content-Type"))
            .startsWith("application/x-www-form-urlencoded")) {
        // Form-encoded body fields are appended after the query fields; the raw body stays in
        // request.body either way.
        request.fields += SandboxServer::parseForm(request.body);
    }
    // A multipart part without a file name counts as a plain field, one with a file name as an
    // upload.
    for (const auto &[name, part] : req.files) {
        if (part.filename.empty())
            request.fields.append({QString::fromStdString(name), QString::fromStdString(part.content)});
        else
            request.uploads.append({QString::fromStdString(name), QString::fromStdString(part.filename),
                                    QString::fromStdString(part.content_type), QByteArray::fromStdString(part.content)});
    }
    // Every multipart part, with or without a file name, is kept again in parts with its content
    // type as bytes.
    for (const auto &[name, part] : req.files)
        request.parts.append({QString::fromStdString(part.name), QString::fromStdString(part.filename),
                              QByteArray::fromStdString(part.content_type),
                              QByteArray::fromStdString(part.content)});
    // fieldMap is filled from the ordered fields, query fields first and then body and multipart
    // fields.
    for (const auto &field : std::as_const(request.fields))
        request.fieldMap.insert(field.first, field.second);
    QByteArrayList cookieHeaders;
    // Several Cookie headers are joined with "; " so parseCookies sees them as one list.
    for (size_t i = 0; i < req.get_header_value_count("Cookie"); ++i) {
        cookieHeaders << QByteArray::fromStdString(req.get_header_value("Cookie", i));
    }
    request.cookieHeader = cookieHeaders.join("; ");
    // Names are lower-cased here so SandboxRequest::header can compare them exactly.
    for (const auto &[name, value] : req.headers)
        request.headers.append({QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value)});
    request.cookies = SandboxServer::parseCookies(request.cookieHeader);

    const auto key = SandboxServer::fixtureKey(urlPath);
    // A refused request is recorded with the raw URL path, an accepted one with its key.
    request.path = key.value_or(urlPath);
    RequestLog logger;
    RequestSink recorder;
    std::shared_ptr<SandboxGate> hold;
    {
        std::lock_guard lock(mutex);
        requests.append(request);
        // Keeps the history bounded by dropping the oldest request once the cap is passed.
        if (requests.size() > SandboxServer::kKeptRequests) requests.removeFirst();
        // Callbacks and the hold are copied under the lock and run without it, so a callback can
        // call back into the server without blocking on this std::mutex.
        logger = log;
        recorder = sink;
        if (key) hold = holds.value(*key);
    }
    // The sink sees each request before it is held or answered, refused ones included.
    if (recorder) recorder(request);
    // A held request waits, polling the gate every 5 ms; if stop comes first it gets a stalled
    // "{}" body so the thread can finish.
    while (hold && !hold->isOpen()) {
        if (!waitUnlessStopping(std::chrono::milliseconds(5))) {
            ScriptedReply cut;
            cut.body = "{}";
            cut.stallBody = true;
            sendScripted(cut, res);
            return;
        }
    }

    // Sets a fixed status and body; every non-scripted answer below goes through it.
    auto answer = [&res](int status, const QByteArray &body, const QByteArray &type) {
        res.status = status;
        res.set_content(body.constData(), size_t(body.size()), type.toStdString());
    };

    // A refused key is answered before scripts, so no script or handler ever sees an unacceptable
    // path.
    if (!key) {
        answer(403, refusedBody(), kJsonType);
    } else if (auto scripted = takeScript(*key)) {
        sendScripted(*scripted, res);
    } else if (key->startsWith("img/") && (request.method == "GET" || request.method == "HEAD")) {
        QByteArray type;
        QString kindText;
        const QString title = caption(key->mid(4), &kindText);
        const QByteArray image = SandboxServer::generatedImage(key->mid(4), &type, title, kindText);
        // generatedImage gives an empty result for a name without a png, jpg or jpeg extension or
        // a picture that fails to encode.
        if (image.isEmpty())
            answer(404, notFoundBody(), kJsonType);
        else
            answer(200, image, type);
    } else {
        // The handler and starter are copied under the mutex and run only under handlerMutex.
        Handler handler;
        SessionStarter startSession;
        {
            std::lock_guard lock(mutex);
            handler = handlers.value(*key);
            startSession = starter;
        }
        if (handler) {
            SandboxReply reply;
            {
                // The starter and the handler run together under handlerMutex, so one request's
                // session start and handling never interleave with another's.
                std::lock_guard lock(handlerMutex);
                const QList<QByteArray> started = startSession ? startSession(request) : QList<QByteArray>();
                reply = handler(request);
                // The starter's cookies come before the handler's, so both reach the client and
                // the starter's go out first.
                reply.setCookies = started + reply.setCookies;
            }
            for (const QByteArray &cookie : std::as_const(reply.setCookies)) {
                res.set_header("Set-Cookie", cookie.toStdString());
            }
            for (const auto &header : std::as_const(reply.headers)) {
                res.set_header(header.first.toStdString(), header.second.toStdString());
            }
            // A handler's reply keeps its own status and content type.
            answer(reply.status, reply.body, reply.contentType);
        } else if (auto content = readFixture(*key)) {
            // A fixture found on disk always answers 200.
            answer(200, *content, fixtureType(*key));
        } else {
            answer(404, notFoundBody(), kJsonType);
        }
    }

    // The line is written after the answer so it carries the final status, e.g. "POST user/login
    // -> 200 fields: username, password cookies: tk".
    if (logger) {
        QString line =
            QStringLiteral("%1 %2 -> %3").arg(request.method, request.path).arg(res.status);
        if (!request.fields.isEmpty()) line += " fields: " + joinedNames(request.fields);
        if (!request.cookies.isEmpty()) line += " cookies: " + joinedNames(request.cookies);
        logger(line);
    }
}

// Private holds all state, so the header needs no httplib or thread types.
SandboxServer::SandboxServer() : d(std::make_unique<Private>()) {}

// Turns a request into a JSON summary in which listed field and cookie names and any authorization
// header show "<hidden>" instead of their values.
QJsonObject SandboxServer::requestLogLine(const SandboxRequest &request) {
    // Names are compared exactly and case-sensitively; "Password" would be shown as sent.
    static const QStringList hidden = {"tk",           "PHPSESSID",   "JHC",            "password",
                                       "username",     "email",       "access_token",   "oauth_token",
                                       "oauth_verifier", "oauth_signature", "oauth_token_secret"};
    const QString shown = QStringLiteral("<hidden>");
    auto pairs = [&](const QList<QPair<QString, QString>> &list) {
        QJsonObject object;
        // For a name sent twice the object keeps only the later value, as QJsonObject::insert
        // replaces.
        for (const auto &[name, value] : list) object.insert(name, hidden.contains(name) ? shown : value);
        return object;
    };
    QJsonObject line{{"method", request.method},
                     {"path", request.path},
                     {"fields", pairs(request.fields)},
                     {"cookies", pairs(request.cookies)}};
    // Only the authorization header is mentioned, and always hidden; no other header enters the
    // summary.
    for (const auto &[name, value] : request.headers)
        if (name == "authorization") line.insert("authorization", shown);
    return line;
}

// Stopping here lets a destroyed server release its port and join its thread.
SandboxServer::~SandboxServer() { stop(); }

// Binds the loopback address and runs the accept loop on a new thread; returns the bound port, or
// 0 when binding fails.
quint16 SandboxServer::start(quint16 port) {
    std::lock_guard life(d->lifecycle);
    // A second call while running returns the current port and ignores the one asked for.
    if (d->server) return d->port;

    auto server = std::make_unique<httplib::Server>();
    // One request per connection: an idle kept-alive connection would hold stop() for the
    // whole keep-alive time-out.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(1);
    // httplib's default also sets SO_REUSEPORT, which would let a second server share a port
    // in use and split the requests between them.
    server->set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    const auto dispatch = [this](const httplib::Request &req, httplib::Response &res) {
        d->dispatch(req, res);
    };
    // Every path for GET and POST goes to dispatch; the pattern matches any path.
    server->Get(".*", dispatch);
    server->Post(".*", dispatch);

    // Loopback only: this is test and demonstration equipment.
    int bound = 0;
    // Port 0 asks for any free port on the loopback address.
    if (port == 0)
        bound = server->bind_to_any_port("127.0.0.1");
    else if (server->bind_to_port("127.0.0.1", port))
        bound = port;
    // On failure the new server is simply discarded, d->server stays null and the server counts as
    // stopped.
    if (bound <= 0) return 0;

    {
        std::lock_guard lock(d->mutex);
        // A restart after stop must clear the flag, or every delay and hold would end at once.
        d->stopping = false;
    }
    // The port is set before the accept loop starts, so origin is right in fixtures served by the
    // first request.
    d->port = quint16(bound);
    // Shared with the thread so the wait below also ends when listen_after_bind returns without
    // ever running.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The raw pointer stays valid because d->server keeps the server until stop has joined this
    // thread.
    d->thread = std::thread([raw = server.get(), finished] {
        raw->listen_after_bind();
        *finished = true;
    });
    // stop() is a no-op until the accept loop runs, so wait for it here.
    while (!server->is_running() && !*finished) std::this_thread::yield();
    d->server = std::move(server);
    return d->port;
}

// Order matters: stopping is set and announced first so delayed, held and stalled replies return,
// then httplib stops accepting, then the thread is joined and the server dropped.
void SandboxServer::stop() {
    std::lock_guard life(d->lifecycle);
    if (!d->server) return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    d->server->stop();
    if (d->thread.joinable()) d->thread.join();
    d->server.reset();
    // A zero port is what isRunning and port report after stop.
    d->port = 0;
}

// Reads only the atomic port, so it needs no lock.
bool SandboxServer::isRunning() const { return d->port != 0; }

// Counts blanks from every generated body since construction, across restarts.
qint64 SandboxServer::generatedBytesSent() const { return d->generatedSent.load(); }

quint16 SandboxServer::port() const { return d->port; }

QString SandboxServer::origin() const { return d->origin(); }

QString SandboxServer::baseUrl() const { return origin() + "/msapi/"; }

// The folder is fixed at build time by the LANQI_SANDBOX_FIXTURES_DIR macro.
QString SandboxServer::defaultFixturesDir() { return QStringLiteral(LANQI_SANDBOX_FIXTURES_DIR); }

// The caption cache notices the new folder on the next caption lookup, since Private::caption
// compares it with captionsDir.
void SandboxServer::setFixturesDir(const QString &dir) {
    std::lock_guard lock(d->mutex);
    d->fixturesDir = dir;
}

QString SandboxServer::fixturesDir() const {
    std::lock_guard lock(d->mutex);
    return d->fixturesDir;
}

// Reads a fixture as a request for that path would, token substitution included: "msapi/a.json"
// becomes "/msapi/a.json" and key "a.json", while "../x" is refused.
std::optional<QByteArray> SandboxServer::fixture(const QString &path) const {
    const auto key = fixtureKey("/" + path);
    if (!key) return std::nullopt;
    return d->readFixture(*key);
}

// The path must be in fixture-key form; an empty handler removes the path's handler.
void SandboxServer::handle(const QString &path, Handler handler) {
    std::lock_guard lock(d->mutex);
    if (handler)
        d->handlers.insert(path, std::move(handler));
    else
        d->handlers.remove(path);
}

// A reply with times 0 would never answer, so it is not queued; others go behind the replies
// already queued for the path.
void SandboxServer::script(const QString &path, const ScriptedReply &reply) {
    if (reply.times == 0) return;
    std::lock_guard lock(d->mutex);
    d->scripts[path].append(reply);
}

// Clears every path's queue at once, including replies with unlimited times.
void SandboxServer::clearScripts() {
    std::lock_guard lock(d->mutex);
    d->scripts.clear();
}

// An empty gate removes the hold; a request already waiting keeps the gate it copied.
void SandboxServer::hold(const QString &path, std::shared_ptr<SandboxGate> gate) {
    std::lock_guard lock(d->mutex);
    if (gate)
        d->holds.insert(path, std::move(gate));
    else
        d->holds.remove(path);
}

// Returns a copy, so the caller can read it while requests keep arriving.
QList<SandboxRequest> SandboxServer::requests() const {
    std::lock_guard lock(d->mutex);
    return d->requests;
}

// Clears the history only; scripts, handlers and holds stay.
void SandboxServer::clearRequests() {
    std::lock_guard lock(d->mutex);
    d->requests.clear();
}

// An empty log turns logging off, since dispatch only logs when one is set.
void SandboxServer::setRequestLog(RequestLog log) {
    std::lock_guard lock(d->mutex);
    d->log = std::move(log);
}

void SandboxServer::setRequestSink(RequestSink sink) {
    std::lock_guard lock(d->mutex);
    d->sink = std::move(sink);
}

// The starter runs before every handler call, under handlerMutex, and its cookies go out first.
void SandboxServer::setSessionStarter(SessionStarter starter) {
    std::lock_guard lock(d->mutex);
    d->starter = std::move(starter);
}

// Splits at "&" and at each part's first "=": "a=1&&b&c=x+y%2B&k=p=q" gives (a,1), (b,""), (c,"x
// y+"), (k,"p=q"); empty parts are skipped.
QList<QPair<QString, QString>> SandboxServer::parseForm(const QByteArray &encoded) {
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &part : encoded.split('&')) {
        if (part.isEmpty()) continue;
        const qsizetype equals = part.indexOf('=');
        if (equals < 0)
            fields.append({decodeFormPart(part), QString()});
        else
            fields.append(
                {decodeFormPart(part.left(equals)), decodeFormPart(part.mid(equals + 1))});
    }
    return fields;
}

// Splits at ";" and at each pair's first "=": "tk=abc; theme ;x= y" gives (tk,abc), (theme,""),
// (x," y"); names are trimmed, a value keeps its inner spaces and is not percent-decoded.
QList<QPair<QString, QString>> SandboxServer::parseCookies(const QByteArray &header) {
    // Values arrive unescaped, as the client writes them.
    QList<QPair<QString, QString>> cookies;
    for (const QByteArray &part : header.split(';')) {
        const QByteArray pair = part.trimmed();
        if (pair.isEmpty()) continue;
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            cookies.append({QString::fromUtf8(pair), QString()});
        else
            cookies.append({QString::fromUtf8(pair.left(equals).trimmed()),
                            QString::fromUtf8(pair.mid(equals + 1))});
    }
    return cookies;
}

// Maps a URL path to a fixture key or refuses it: "/msapi/user/info" gives "user/info",
// "/index.html" gives "index.html", a path without a leading "/" is refused.
std::optional<QString> SandboxServer::fixtureKey(const QString &urlPath) {
    static const QString apiPrefix = QStringLiteral("/msapi/");
    QString key;
    if (urlPath.startsWith(apiPrefix))
        key = urlPath.mid(apiPrefix.size());
    else if (urlPath.startsWith('/'))
        key = urlPath.mid(1);
    else
        return std::nullopt;
    // "/" and "/msapi/" give an empty key, which no fixture read accepts.
    if (key.isEmpty()) return key;
    for (const QChar c : std::as_const(key)) {
        // Backslashes and control characters are refused outright so they cannot act as separators
        // on disk.
        if (c == '\\' || c.category() == QChar::Other_Control) return std::nullopt;
    }
    // A folder address ends in "/": its last, empty segment is no escape.
    const QStringList segments = key.split('/');
    // "a/b/" passes, while "a//b", "a/./b" and "a/../b" are refused.
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &segment = segments.at(i);
        if ((segment.isEmpty() && i + 1 < segments.size()) || segment == "." || segment == "..") return std::nullopt;
    }
    return key;
}

namespace {
// What a picture shows, whatever list draws it at whatever size: "deal_hp5071_300x300.png",
// "pop_hp5071_...", "deal_small_hp5071_..." and "mall_small_3001_..." are the pictures of
// products hp5071 and 3001.
QString pictureSubject(const QString &imageName) {
    // The lazy capture leaves the optional size and extension groups to take their parts:
    // "deal_small_hp5071_300x300.png" strips "deal_" and "small_", then "_300x300" and ".png",
    // leaving "hp5071".
    static const QRegularExpression dressing(
        QStringLiteral("^(?:(?:deal|pop|mall|lux|small)_)*(.+?)(?:_\\d{1,4}x\\d{1,4})?(?:\\.(?:png|jpe?g))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = dressing.match(imageName);
    // A name the pattern cannot match, such as the empty one, stands for itself.
    return match.hasMatch() ? match.captured(1) : imageName;
}

// Remembers, for every picture address in a fixture, the title the same object gives it and the
// text its kind is read from: the object's product name when it has one (a headline such as
// "海澜 面膜" or a mall product's brand may say less than "海澜玻尿酸睡眠面膜"), else the title.
// An object without a title of its own (a sale's "image" pair) takes its owner's. A picture
// inside an HTML text (a report's) says nothing of the product's name.
void collectCaptions(const QJsonValue &value, QHash<QString, QString> &out, QHash<QString, QString> &kinds,
                     const QString &inherited = QString(), const QString &inheritedKind = QString()) {
    // Items of an array inherit nothing, even inside an object with a title.
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray()) collectCaptions(item, out, kinds);
        return;
    }
    if (!value.isObject()) return;
    const QJsonObject object = value.toObject();
    QString caption;
    // The first non-empty member in this order is the object's caption.
    for (const char *key : {"short_name", "name", "content", "title", "product_name", "brand_name", "app_name"}) {
        caption = object.value(QLatin1String(key)).toString().trimmed();
        if (!caption.isEmpty()) break;
    }
    QString kind = object.value(QLatin1String("product_name")).toString().trimmed();
    // Without a caption of its own the object takes its owner's caption and kind together.
    if (caption.isEmpty()) {
        caption = inherited;
        kind = inheritedKind;
    }
    if (kind.isEmpty()) kind = caption;
    // Each member is checked: a string holding "/img/" and no "<" is a picture address; non-string
    // members read as empty text and are skipped.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString text = it.value().toString();
        if (!caption.isEmpty() && !caption.contains('<') && text.contains(QLatin1String("/img/")) &&
            !text.contains('<')) {
            const QString subject = pictureSubject(text.section('/', -1));
            // The first caption a subject gets wins; Private::caption reads the files in sorted
            // order, so which one is first is fixed.
            if (!out.contains(subject)) {
                out.insert(subject, caption);
                kinds.insert(subject, kind);
            }
        }
        // Only an object member inherits this object's caption; arrays and plain values pass
        // nothing down.
        const bool owned = it.value().isObject();
        collectCaptions(it.value(), out, kinds, owned ? caption : QString(), owned ? kind : QString());
    }
}
}  // namespace

// The kind of product a caption names (jar 0, tube 1, bottle 2, lipstick 3, compact 4,
// dropper 5, mask sachet 6, pump bottle 7), so that a mask is never drawn as a lipstick; -1 when
// it names none.
namespace {
// Returns the kind of the first table entry with any word found in the caption, or -1.
int productKindNamed(const QString &caption) {
    struct Words {
        int kind;
        // Eight slots per entry; the unused ones are null, which the loop below skips.
        const char *words[8];
    };
    // Checked in this order: "润唇膏" is a lipstick before it is a balm, "精华水" a dropper
    // before it is a toner, "隔离霜" a tube before it is a cream, "粉底液" a bottle before it is
    // a powder, "香氛身体乳" a tube before it is a perfume.
    static const Words table[] = {
        {0, {"睡眠面膜", "泥膜"}},
        {6, {"面膜"}},
        {3, {"口红", "唇"}},
        {7, {"沐浴", "洗发", "护发素"}},
        {5, {"粉底液"}},
        {4, {"粉饼", "气垫", "腮红", "眼影", "粉底", "散粉"}},
        {1, {"身体乳"}},
        {2, {"香水", "香精", "香氛"}},
        {5, {"精华", "精油", "原液"}},
        {1, {"洁面", "洗面", "乳", "防晒", "隔离", "卸妆", "凝露", "护手霜"}},
        {0, {"霜", "膏", "蜡烛"}},
        {2, {"水", "喷雾", "纯露"}},
    };
    // A caption holding both "睡眠面膜" and "面膜" hits the first entry, so it gives kind 0 and never
    // reaches kind 6.
    for (const Words &entry : table)
        for (const char *word : entry.words)
            if (word && caption.contains(QString::fromUtf8(word))) return entry.kind;
    return -1;
}
}  // namespace

// Exposes the same table the drawing uses, so a caller can check which kind a caption will draw.
int SandboxServer::productKindOf(const QString &caption) { return productKindNamed(caption); }

namespace {
// Drawn pictures go out as PNG or as JPEG (quality 85); empty when the image cannot be written.
QByteArray encodedPicture(const QImage &image, bool png, QByteArray *contentType) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // -1 leaves PNG at the library's default quality.
    if (!image.save(&buffer, png ? "PNG" : "JPG", png ? -1 : 85)) return QByteArray();
    if (contentType) *contentType = png ? "image/png" : "image/jpeg";
    return bytes;
}

// The pictures' bold caption font at `pixels`, made smaller (to six pixels at the least) until
// `text` fits `width`.
QFont captionFontFitting(const QString &text, qreal width, int pixels) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setBold(true);
    pixels = std::max(6, pixels);
    font.setPixelSize(pixels);
    while (pixels > 6 && QFontMetricsF(font).horizontalAdvance(text) > width) font.setPixelSize(--pixels);
    return font;
}
}  // namespace

// A row's corner badge: a short word on a coloured badge hugging the picture's top-left corner,
// clear elsewhere so the product shows through.
namespace {
// The recommended apps' icons: a rounded tile in the app's own colour with a white drawing of
// what the app is about. Returns false for an app it has no drawing for.
bool drawRecommendedAppIcon(QPainter &painter, const QString &stem, const QRectF &tile) {
    struct AppLook {
        const char *stem;
        QColor top, bottom;
    };
    static const AppLook looks[] = {
        {"app_meizhuang", QColor(255, 138, 178), QColor(226, 52, 118)},
        {"app_hufu", QColor(128, 214, 178), QColor(38, 156, 120)},
        {"app_caizhuang", QColor(196, 150, 238), QColor(128, 72, 196)},
        {"app_xiangfen", QColor(250, 204, 120), QColor(222, 142, 48)},
        {"app_jifu", QColor(132, 196, 250), QColor(46, 128, 214)},
        {"app_soon", QColor(214, 214, 214), QColor(158, 158, 158)},
    };
    const AppLook *look = nullptr;
    // Matches by prefix so sized names such as "app_hufu_120x120" find their look; when several
    // prefixes match, the last one wins.
    for (const AppLook &candidate : looks)
        if (stem.startsWith(QLatin1String(candidate.stem))) look = &candidate;
    if (!look) return false;

    const qreal u = tile.width() / 100.0;
    const QPointF o = tile.topLeft();
    auto at = [&](qreal x, qreal y) { return o + QPointF(x * u, y * u); };
    auto box = [&](qreal x, qreal y, qreal w, qreal h) { return QRectF(at(x, y), QSizeF(w * u, h * u)); };

    QLinearGradient tint(tile.topLeft(), tile.bottomLeft());
    tint.setColorAt(0, look->top);
    tint.setColorAt(1, look->bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(tile, 22 * u, 22 * u);
    painter.setBrush(QColor(255, 255, 255, 40));  // a soft shine over the upper half
    painter.drawRoundedRect(box(0, 0, 100, 48), 22 * u, 22 * u);

    const QColor white(255, 255, 255);
    const QColor ink = look->bottom;
    // The branch is chosen by the matched look's stem, not by the requested name with its
    // suffixes.
    const QString which = QString::fromLatin1(look->stem);
    if (which == QLatin1String("app_meizhuang")) {
        // A daily sheet with a lipstick on it.
        painter.setBrush(white);
        painter.drawRoundedRect(box(20, 18, 60, 66), 8 * u, 8 * u);
        painter.setBrush(ink);
        painter.drawRoundedRect(box(20, 18, 60, 16), 8 * u, 8 * u);
        painter.drawRect(box(20, 26, 60, 8));
        painter.setBrush(white);
        painter.drawEllipse(at(35, 26), 3 * u, 3 * u);
        painter.drawEllipse(at(65, 26), 3 * u, 3 * u);
        painter.setBrush(QColor(226, 190, 110));
        painter.drawRoundedRect(box(43, 56, 14, 20), 2 * u, 2 * u);
        painter.setBrush(QColor(214, 40, 100));
        painter.drawPolygon(QPolygonF({at(45, 56), at(55, 56), at(55, 41), at(45, 46)}));
    } else if (which == QLatin1String("app_hufu")) {
        // A notebook with a leaf on its cover.
        painter.setBrush(white);
        painter.drawRoundedRect(box(26, 16, 52, 68), 6 * u, 6 * u);
        painter.setBrush(ink);
        // Five rings down the notebook's left edge, 12 units apart from y 26 to 74.
        for (int i = 0; i < 5; ++i) painter.drawEllipse(at(26, 26 + i * 12), 4 * u, 4 * u);
        QPainterPath leaf;
        leaf.moveTo(at(40, 66));
        leaf.cubicTo(at(38, 44), at(56, 32), at(68, 32));
        leaf.cubicTo(at(68, 50), at(58, 66), at(40, 66));
        painter.drawPath(leaf);
        painter.setPen(QPen(white, 2.5 * u, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at(42, 64), at(62, 40));
        painter.setPen(Qt::NoPen);
    } else if (which == QLatin1String("app_caizhuang")) {
        // A palette of colours and a brush across it.
        painter.setBrush(white);
        painter.drawRoundedRect(box(14, 30, 58, 46), 10 * u, 10 * u);
        const QColor shades[] = {QColor(240, 96, 140), QColor(250, 170, 120), QColor(170, 110, 220), QColor(120, 80, 60)};
        for (int i = 0; i < 4; ++i) {
            painter.setBrush(shades[i]);
            // A 2x2 grid: i % 2 picks the column and i / 2 the row, putting centres at (28,43),
            // (50,43), (28,63) and (50,63).
            painter.drawEllipse(at(28 + (i % 2) * 22, 43 + (i / 2) * 20), 7 * u, 7 * u);
        }
        // The brush is drawn in its own rotated frame; restore keeps the rotation off later
        // drawing.
        painter.save();
        painter.translate(at(70, 58));
        painter.rotate(-40);
        painter.setBrush(QColor(90, 60, 40));
        painter.drawRoundedRect(QRectF(-3 * u, 0, 6 * u, 34 * u), 2 * u, 2 * u);
        painter.setBrush(QColor(226, 190, 110));
        painter.drawRect(QRectF(-3.5 * u, -8 * u, 7 * u, 9 * u));
        painter.setBrush(white);
        painter.drawEllipse(QRectF(-5 * u, -28 * u, 10 * u, 22 * u));
        painter.restore();
    } else if (which == QLatin1String("app_xiangfen")) {
        // A perfume flask with its spray bulb.
        painter.setBrush(white);
        painter.drawRoundedRect(box(28, 38, 44, 46), 10 * u, 10 * u);
        painter.drawRect(box(43, 24, 14, 14));
        painter.drawEllipse(at(72, 22), 7 * u, 7 * u);
        painter.setPen(QPen(white, 2.5 * u, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at(57, 28), at(66, 24));
        painter.setPen(Qt::NoPen);
        painter.setBrush(look->top);
        painter.drawRoundedRect(box(34, 52, 32, 26), 6 * u, 6 * u);
        painter.setBrush(white);
        painter.drawEllipse(at(42, 60), 3 * u, 3 * u);
    } else if (which == QLatin1String("app_jifu")) {
        // A drop of water under a magnifying glass.
        QPainterPath drop;
        drop.moveTo(at(42, 18));
        drop.cubicTo(at(50, 32), at(62, 44), at(62, 56));
        drop.cubicTo(at(62, 70), at(22, 70), at(22, 56));
        drop.cubicTo(at(22, 44), at(34, 32), at(42, 18));
        painter.setBrush(white);
        painter.drawPath(drop);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255), 6 * u));
        painter.drawEllipse(at(60, 60), 13 * u, 13 * u);
        painter.setPen(QPen(QColor(255, 255, 255), 8 * u, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at(70, 70), at(80, 80));
        painter.setPen(Qt::NoPen);
    } else {
        // Still to come: three dots.
        painter.setBrush(white);
        for (int i = -1; i <= 1; ++i) painter.drawEllipse(at(50 + i * 22, 50), 7 * u, 7 * u);
    }
    return true;
}

// The corner badge for "tag_" names: a known word on its own colour, or the key's first four
// letters upper-cased on the shop pink.
QByteArray cornerBadge(const QString &stem, int width, int height, bool png, QByteArray *contentType) {
    struct Kind {
        const char *key;
        const char *words;
        QColor color;
    };
    static const Kind kinds[] = {
        {"baoyou", "包邮", QColor(32, 160, 110)},  {"xinpin", "新品", QColor(60, 130, 220)},
        {"new", "新品", QColor(60, 130, 220)},     {"miaosha", "秒杀", QColor(228, 40, 60)},
        {"remai", "热卖", QColor(240, 120, 30)},   {"hot", "热卖", QColor(240, 120, 30)},
        {"zhengpin", "正品", QColor(150, 90, 200)}, {"shouqing", "售罄", QColor(128, 128, 128)},
    };
    // The key runs from after "tag_" to the next underscore: "tag_baoyou_60x40" gives "baoyou",
    // while "tag_sale" gives the default "SALE".
    const QString key = stem.mid(4).section('_', 0, 0);
    QString words = key.left(4).toUpper();
    QColor color(228, 56, 125);
    for (const Kind &kind : kinds) {
        if (key == QLatin1String(kind.key)) {
            words = QString::fromUtf8(kind.words);
            color = kind.color;
        }
    }
    // PNG badges leave the rest of the picture transparent; JPEG has no alpha, so its rest is
    // white.
    QImage image(width, height, png ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(png ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Example: a 100x50 badge picture gives a 72x20 badge with a corner radius of 9.
    const QRectF badge(0, 0, width * 0.72, height * 0.4);
    const qreal radius = badge.height() * 0.45;
    QPainterPath path;  // square where it meets the picture's corner, round towards the product
    path.moveTo(0, 0);
    path.lineTo(badge.right(), 0);
    path.lineTo(badge.right(), badge.bottom() - radius);
    path.quadTo(badge.right(), badge.bottom(), badge.right() - radius, badge.bottom());
    path.lineTo(0, badge.bottom());
    path.closeSubpath();
    painter.fillPath(path, color);
    // The text starts at two thirds of the badge height and shrinks to fit 86 % of its width.
    painter.setFont(captionFontFitting(words, badge.width() * 0.86, int(badge.height() * 0.66)));
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, words);
    painter.end();

    return encodedPicture(image, png, contentType);
}
}  // namespace

// Builds the fixture caption cache when the folder differs from the one last read (including the
// first call, when captionsDir is still empty), then looks the picture's subject up.
QString SandboxServer::Private::caption(const QString &imageName, QString *kindText) {
    // The whole lookup, file reading included, holds the mutex, so a rebuild blocks every other
    // call that takes it.
    std::lock_guard lock(mutex);
    if (captionsDir != fixturesDir) {
        captionsDir = fixturesDir;
        captions.clear();
        kindTexts.clear();
        // In name order, so the same fixtures always give a product the same caption.
        QStringList paths;
        QDirIterator files(fixturesDir, {QStringLiteral("*.json")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) paths << files.next();
        paths.sort();
        for (const QString &path : std::as_const(paths)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                collectCaptions(QJsonDocument::fromJson(file.readAll()).object(), captions, kindTexts);
        }
    }
    const QString subject = pictureSubject(imageName);
    // A caption found in the fixtures takes precedence over one given by setCaption.
    const QString caption = captions.value(subject, givenCaptions.value(subject));
    // Without its own kind text a subject's kind is read from its caption.
    if (kindText) *kindText = kindTexts.value(subject, caption);
    return caption;
}

QString SandboxServer::captionFor(const QString &imageName) const { return d->caption(imageName); }

// Draws on the same kind text as the served picture, so it reports the kind generatedImage will
// draw, or -1 when the text names none.
int SandboxServer::productKindFor(const QString &imageName) const {
    QString kindText;
    d->caption(imageName, &kindText);
    return productKindNamed(kindText);
}

// Keyed by subject, so "deal_x_300x300.png" and "pop_x.jpg" share the caption.
void SandboxServer::setCaption(const QString &imageName, const QString &caption) {
    std::lock_guard lock(d->mutex);
    // Every size and list of the picture shows the same product.
    d->givenCaptions.insert(pictureSubject(imageName), caption);
}

// Draws a picture from its file name alone: the extension picks PNG or JPEG, a "_WxH" suffix the
// size, the name's beginning the design, and an MD5 of its subject the colours and default product
// shape.
QByteArray SandboxServer::generatedImage(const QString &name, QByteArray *contentType,
                                         const QString &caption, const QString &kindText) {
    static const QRegularExpression imageName(QStringLiteral("^(.+)\\.(png|jpe?g)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sizeSuffix(QStringLiteral("_(\\d{1,4})x(\\d{1,4})$"));
    const auto match = imageName.match(name);
    // A name without a png, jpg or jpeg extension gives an empty result, which dispatch answers
    // with 404.
    if (!match.hasMatch()) return QByteArray();
    const QString stem = match.captured(1);
    const bool png = match.captured(2).compare("png", Qt::CaseInsensitive) == 0;

    int width = kDefaultImageSide;
    int height = kDefaultImageSide;
    // Example: "deal_hp5071_600x300.png" gives 600x300; sizes above 2048 are clamped to 2048.
    if (const auto size = sizeSuffix.match(stem); size.hasMatch()) {
        width = std::clamp(size.captured(1).toInt(), 1, kMaxImageSide);
        height = std::clamp(size.captured(2).toInt(), 1, kMaxImageSide);
    }

    // Badges are drawn before anything else and take no caption.
    if (stem.startsWith(QLatin1String("tag_"))) return cornerBadge(stem, width, height, png, contentType);

    // What the picture shows decides it, so every run, list and size draws one product alike.
    const QByteArray hash = QCryptographicHash::hash(pictureSubject(name).toUtf8(), QCryptographicHash::Md5);
    // Maps a byte onto 0..358 degrees: 255 gives 255 * 360 / 256 = 358.
    const int hue = int(quint8(hash[0])) * 360 / 256;
    // A picture at least twice as wide as high counts as a banner whatever its prefix.
    const bool banner = stem.startsWith(QLatin1String("focus_")) || stem.startsWith(QLatin1String("banner_")) ||
                        stem.startsWith(QLatin1String("bottom_")) || width >= height * 2;

    // The picture has no alpha, so every design below paints its whole area.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsl(hue, 200, banner ? 150 : 238));
    gradient.setColorAt(1, QColor::fromHsl((hue + 40) % 360, 200, banner ? 190 : 222));
    painter.fillRect(image.rect(), gradient);
    // Skips empty text and boxes under 8 by 6; starts at the smaller of maxPixels and the box
    // height, shrinks to fit, and elides whatever still does not fit.
    auto fitText = [&](const QRectF &box, const QString &text, const QColor &color, int maxPixels) {
        if (text.isEmpty() || box.width() < 8 || box.height() < 6) return;
        const QFont font = captionFontFitting(text, box.width(), std::min<int>(maxPixels, int(box.height())));
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
    };

    if (banner) {
        // A cosmetics advert: a soft ground in one of the shop's tones, a bottle and a jar on a
        // round stage at the right, the title in the tone's deep colour at the left and, where
        // there is room, a line and a call to buy under it.
        struct Tone {
            QColor top, bottom, stage, deep;
        };
        static const Tone tones[] = {
            {QColor(255, 232, 240), QColor(250, 196, 218), QColor(255, 255, 255, 150), QColor(190, 30, 95)},
            {QColor(255, 238, 226), QColor(252, 204, 178), QColor(255, 255, 255, 150), QColor(196, 84, 40)},
            {QColor(240, 234, 255), QColor(214, 198, 246), QColor(255, 255, 255, 150), QColor(104, 60, 170)},
            {QColor(228, 246, 246), QColor(186, 228, 230), QColor(255, 255, 255, 150), QColor(22, 118, 124)},
            {QColor(250, 244, 230), QColor(236, 218, 180), QColor(255, 255, 255, 150), QColor(140, 96, 30)},
        };
        // Picks one of the five tones from hash[2].
        const Tone &tone = tones[quint8(hash[2]) % std::size(tones)];
        QLinearGradient ground(0, 0, width, height);
        ground.setColorAt(0, tone.top);
        ground.setColorAt(1, tone.bottom);
        painter.fillRect(image.rect(), ground);
        // Banner geometry is in hundredths of the height, and the stage is placed from the right
        // edge, so wide banners leave their extra width to the text.
        const qreal u = height / 100.0;
        const QString title = caption.isEmpty() ? stem : caption;
        // A thumbnail has room for its title only, across the whole picture.
        if (width < 200) {
            fitText(QRectF(width * 0.06, 10 * u, width * 0.88, 80 * u), title, tone.deep, int(40 * u));
        } else {
            // The stage centre lies 62 units from the right edge: at 600x200, u is 2 and cx is
            // 476.
            const qreal cx = width - 62 * u;
            painter.setPen(Qt::NoPen);
            painter.setBrush(tone.stage);
            painter.drawEllipse(QPointF(cx, 52 * u), 44 * u, 44 * u);
            painter.setBrush(QColor(255, 255, 255, 110));
            painter.drawEllipse(QRectF(cx - 52 * u, 80 * u, 104 * u, 16 * u));
            // a tall bottle with a pump
            painter.setBrush(tone.deep);
            painter.drawRect(QRectF(cx - 22 * u, 14 * u, 10 * u, 6 * u));
            painter.drawRoundedRect(QRectF(cx - 26 * u, 19 * u, 18 * u, 8 * u), 2 * u, 2 * u);
            painter.setBrush(QColor(255, 255, 255, 235));
            painter.drawRoundedRect(QRectF(cx - 32 * u, 27 * u, 30 * u, 59 * u), 6 * u, 6 * u);
            painter.setBrush(tone.bottom);
            painter.drawRoundedRect(QRectF(cx - 28 * u, 44 * u, 22 * u, 24 * u), 3 * u, 3 * u);
            painter.setBrush(QColor(255, 255, 255, 160));
            painter.drawRoundedRect(QRectF(cx - 29 * u, 31 * u, 3 * u, 50 * u), 1.5 * u, 1.5 * u);
            // a jar of cream beside it
            painter.setBrush(tone.deep);
            painter.drawRoundedRect(QRectF(cx + 2 * u, 56 * u, 36 * u, 10 * u), 3 * u, 3 * u);
            painter.setBrush(QColor(255, 255, 255, 235));
            painter.drawRoundedRect(QRectF(cx, 64 * u, 40 * u, 22 * u), 6 * u, 6 * u);
            painter.setBrush(tone.bottom);
            painter.drawRect(QRectF(cx + 6 * u, 70 * u, 28 * u, 9 * u));
            // The words keep to the upper three quarters: screens lay their own marks on the
            // lower left corner.
            const qreal textWidth = std::max<qreal>(cx - 50 * u - width * 0.06, width * 0.3);
            fitText(QRectF(width * 0.05, 10 * u, textWidth, 32 * u), title, tone.deep, int(28 * u));
            fitText(QRectF(width * 0.05, 43 * u, textWidth, 13 * u), QStringLiteral("精选好物 限时特惠"),
                    tone.deep.lighter(135), int(12 * u));
            // The call button is as wide as the text column but at most 70 units.
            const QRectF call(width * 0.05, 59 * u, std::min(textWidth, 70 * u), 16 * u);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tone.deep);
            painter.drawRoundedRect(call, call.height() / 2, call.height() / 2);
            fitText(call.adjusted(4 * u, 2.5 * u, -4 * u, -2.5 * u), QStringLiteral("立即抢购"), Qt::white, int(11 * u));
        }
    } else if (stem.startsWith(QLatin1String("front_cover"))) {
        // The launch cover: the shop's pink poster with a lipstick, a flask and a compact, the
        // shop's name and its saying below them.
        QLinearGradient pink(0, 0, 0, height);
        pink.setColorAt(0, QColor(255, 226, 236));
        pink.setColorAt(0.55, QColor(246, 150, 188));
        pink.setColorAt(1, QColor(228, 56, 125));
        painter.fillRect(image.rect(), pink);
        // Cover geometry is in hundredths of the width, while the shelf and text rows follow the
        // height.
        const qreal u = width / 100.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 60));
        painter.drawEllipse(QPointF(width * 0.82, height * 0.12), 30 * u, 30 * u);
        painter.drawEllipse(QPointF(width * 0.12, height * 0.5), 18 * u, 18 * u);
        painter.drawEllipse(QPointF(width * 0.9, height * 0.78), 14 * u, 14 * u);
        const qreal base = height * 0.52;  // the three things stand on one shelf
        const QColor gold(226, 190, 110);
        painter.setBrush(QColor(255, 255, 255, 110));
        painter.drawRoundedRect(QRectF(12 * u, base, 76 * u, 3 * u), 1.5 * u, 1.5 * u);
        // lipstick
        painter.setBrush(QColor(120, 30, 70));
        painter.drawRoundedRect(QRectF(20 * u, base - 26 * u, 12 * u, 26 * u), 1.5 * u, 1.5 * u);
        painter.setBrush(gold);
        painter.drawRect(QRectF(21 * u, base - 33 * u, 10 * u, 7 * u));
        painter.setBrush(QColor(214, 40, 100));
        painter.drawPolygon(QPolygonF({QPointF(22.5 * u, base - 33 * u), QPointF(29.5 * u, base - 33 * u),
                                       QPointF(29.5 * u, base - 44 * u), QPointF(22.5 * u, base - 40 * u)}));
        // perfume flask
        painter.setBrush(QColor(255, 255, 255, 170));
        painter.drawRoundedRect(QRectF(39 * u, base - 30 * u, 24 * u, 30 * u), 4 * u, 4 * u);
        painter.setBrush(QColor(246, 120, 168, 200));
        painter.drawRoundedRect(QRectF(42 * u, base - 22 * u, 18 * u, 19 * u), 3 * u, 3 * u);
        painter.setBrush(gold);
        painter.drawRect(QRectF(47.5 * u, base - 35 * u, 7 * u, 5 * u));
        painter.setBrush(QColor(120, 30, 70));
        painter.drawEllipse(QRectF(46 * u, base - 44 * u, 10 * u, 10 * u));
        // compact, open
        painter.setBrush(QColor(120, 30, 70));
        painter.drawEllipse(QRectF(68 * u, base - 30 * u, 20 * u, 14 * u));
        painter.setBrush(QColor(235, 240, 246));
        painter.drawEllipse(QRectF(70 * u, base - 28.5 * u, 16 * u, 11 * u));
        painter.setBrush(QColor(120, 30, 70));
        painter.drawEllipse(QRectF(67 * u, base - 14 * u, 22 * u, 14 * u));
        painter.setBrush(QColor(250, 196, 206));
        painter.drawEllipse(QRectF(70 * u, base - 12 * u, 16 * u, 10 * u));
        fitText(QRectF(0, height * 0.6, width, height * 0.1), QStringLiteral("蓝琪"), Qt::white, int(16 * u));
        fitText(QRectF(width * 0.1, height * 0.71, width * 0.8, height * 0.05),
                caption.isEmpty() ? QStringLiteral("保持平庸，还是活得漂亮") : caption, Qt::white, int(6 * u));
    } else if (stem.startsWith(QLatin1String("ad_")) || stem.contains(QLatin1String("poster"))) {
        // An advertisement: its title over a jar of cream on a white card and a call to look.
        const QString title = !caption.isEmpty() ? caption
                              : stem.contains(QLatin1String("winter")) || stem.contains(QLatin1String("poster"))
                                  ? QStringLiteral("冬季护肤指南")
                                  : QStringLiteral("蓝琪精选");
        QLinearGradient pink(0, 0, 0, height);
        pink.setColorAt(0, QColor(252, 206, 224));
        pink.setColorAt(1, QColor(232, 84, 146));
        painter.fillRect(image.rect(), pink);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 70));
        for (int i = 0; i < 9; ++i) {  // soft snow
            const qreal r = std::min(width, height) * (0.015 + 0.01 * (i % 3));
            // Positions step by 37 % and 61 % of the picture and wrap: the second flake sits at
            // (0.37, 0.61); radii cycle through 1.5 %, 2.5 % and 3.5 % of the shorter side.
            painter.drawEllipse(QPointF(width * ((i * 37 % 100) / 100.0), height * ((i * 61 % 100) / 100.0)), r, r);
        }
        // The card is square, at most 62 % of the width and half the height, its top at 30 % of
        // the height.
        const qreal side = std::min(width * 0.62, height * 0.5);
        const QRectF card(width / 2.0 - side / 2, height * 0.3, side, side);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawRoundedRect(card, side * 0.08, side * 0.08);
        const qreal u = side / 100.0;
        auto at = [&](qreal x, qreal y, qreal w, qreal h) {
            return QRectF(card.left() + x * u, card.top() + y * u, w * u, h * u);
        };
        painter.setBrush(QColor(190, 30, 95));
        painter.drawRoundedRect(at(22, 22, 56, 14), 3 * u, 3 * u);
        painter.setBrush(QColor(246, 150, 188));
        painter.drawRoundedRect(at(18, 34, 64, 46), 10 * u, 10 * u);
        painter.setBrush(QColor(255, 255, 255, 240));
        painter.drawRoundedRect(at(28, 46, 44, 20), 3 * u, 3 * u);
        fitText(at(28, 46, 44, 20), QStringLiteral("补水"), QColor(190, 30, 95), int(14 * u));
        fitText(QRectF(width * 0.06, height * 0.08, width * 0.88, height * 0.16), title, QColor(190, 30, 95),
                int(std::min(width * 0.11, height * 0.12)));
        const QRectF call(width * 0.3, card.bottom() + height * 0.05, width * 0.4, height * 0.08);
        painter.setBrush(QColor(190, 30, 95));
        painter.drawRoundedRect(call, call.height() / 2, call.height() / 2);
        fitText(call.adjusted(call.height() / 3, call.height() * 0.2, -call.height() / 3, -call.height() * 0.2),
                QStringLiteral("立即查看"), Qt::white, int(call.height() * 0.6));
    } else if (stem.startsWith(QLatin1String("app_"))) {
        // An app's icon on white; an app the shop has no drawing for shows its name's first character.
        painter.fillRect(image.rect(), Qt::white);
        const qreal side = std::min(width, height) * 0.9;
        const QRectF tile(width / 2.0 - side / 2, height / 2.0 - side / 2, side, side);
        // A known app draws its own icon; any other gets a tile in the picture's hue with one
        // character.
        if (!drawRecommendedAppIcon(painter, stem, tile)) {
            QLinearGradient tint(tile.topLeft(), tile.bottomLeft());
            tint.setColorAt(0, QColor::fromHsl(hue, 170, 150));
            tint.setColorAt(1, QColor::fromHsl((hue + 25) % 360, 180, 105));
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            painter.drawRoundedRect(tile, side * 0.22, side * 0.22);
            fitText(tile.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12),
                    caption.isEmpty() ? stem.mid(4, 1) : caption.left(1), Qt::white, int(side * 0.56));
        }
    } else if (stem.startsWith(QLatin1String("avatar_"))) {
        // A shopper's portrait: head and shoulders on the shop's soft pink.
        painter.fillRect(image.rect(), QColor(250, 214, 228));
        // The figure scales with the shorter side and stays centred on any proportions.
        const qreal side = std::min(width, height);
        const QPointF centre(width / 2.0, height / 2.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(228, 56, 125));
        painter.drawEllipse(QRectF(centre.x() - side * 0.38, centre.y() + side * 0.12, side * 0.76, side * 0.7));
        painter.setBrush(QColor(90, 60, 50));  // hair behind the face
        painter.drawEllipse(QRectF(centre.x() - side * 0.22, centre.y() - side * 0.36, side * 0.44, side * 0.46));
        painter.setBrush(QColor(252, 226, 206));
        painter.drawEllipse(QRectF(centre.x() - side * 0.17, centre.y() - side * 0.26, side * 0.34, side * 0.38));
        painter.setBrush(QColor(90, 60, 50));  // a fringe
        painter.drawChord(QRectF(centre.x() - side * 0.19, centre.y() - side * 0.33, side * 0.38, side * 0.3), 0,
                          180 * 16);
    } else {
        // A product of one of eight kinds, its short name on a label that nothing crosses; a name
        // that says no kind draws one of the first seven.
        const qreal side = std::min(width, height) * (caption.isEmpty() ? 0.62 : 0.7);
        const QRectF box(width / 2.0 - side / 2, height / 2.0 - side / 2, side, side);
        const QColor body = QColor::fromHsl(hue, 150, 150);
        const QColor cap = QColor::fromHsl((hue + 180) % 360, 60, 70);
        const QColor gold(214, 176, 92);
        const qreal u = side / 100.0;  // the drawings below are on a 100-unit square
        auto at = [&](qreal x, qreal y, qreal w, qreal h) {
            return QRectF(box.left() + x * u, box.top() + y * u, w * u, h * u);
        };
        painter.setPen(Qt::NoPen);
        QRectF label;
        QRectF shine;  // the highlight, kept beside the label
        // The kind text, when present, decides the shape; otherwise the caption does.
        const int named = productKindNamed(kindText.isEmpty() ? caption : kindText);
        // A named kind draws its shape; otherwise hash[1] % 7 picks 0 to 6, so the pump bottle is
        // drawn only when a caption names it, and 6 falls to the mask sachet below.
        switch (named >= 0 ? named : quint8(hash[1]) % 7) {
        case 0: {  // jar: a flat lid over a wide body
            painter.setBrush(cap);
            painter.drawRoundedRect(at(14, 22, 72, 16), 4 * u, 4 * u);
            painter.setBrush(body);
            painter.drawRoundedRect(at(10, 36, 80, 52), 12 * u, 12 * u);
            label = at(20, 48, 60, 26);
            shine = at(13, 42, 4, 40);
            break;
        }
        case 1: {  // tube: a crimped end, a long body and a cap below
            painter.setBrush(body.lighter(115));
            painter.drawRect(at(24, 4, 52, 6));
            painter.setBrush(body);
            painter.drawRoundedRect(at(27, 8, 46, 70), 6 * u, 6 * u);
            painter.setBrush(cap);
            painter.drawRoundedRect(at(38, 76, 24, 20), 4 * u, 4 * u);
            label = at(31, 30, 38, 26);
            shine = at(65, 14, 4, 56);
            break;
        }
        case 2: {  // perfume: a faceted flask, a short neck and a round stopper
            painter.setBrush(cap);
            painter.drawEllipse(at(38, 2, 24, 20));
            painter.setBrush(gold);
            painter.drawRect(at(43, 20, 14, 10));
            painter.setBrush(body.lighter(112));
            painter.drawRoundedRect(at(14, 30, 72, 66), 8 * u, 8 * u);
            painter.setBrush(body);
            painter.drawRoundedRect(at(20, 36, 60, 54), 5 * u, 5 * u);
            label = at(24, 52, 52, 22);
            shine = at(17, 34, 3, 56);
            break;
        }
        case 3: {  // lipstick: a gold sleeve with its slanted bullet
            painter.setBrush(cap);
            painter.drawRoundedRect(at(32, 54, 36, 44), 3 * u, 3 * u);
            painter.setBrush(gold);
            painter.drawRect(at(35, 40, 30, 16));
            // The bullet's hue stays within 340 to 369, which wraps to 340..359 or 0..9.
            painter.setBrush(QColor::fromHsl((340 + hue % 30) % 360, 170, 120));
            painter.drawPolygon(QPolygonF({box.topLeft() + QPointF(38 * u, 40 * u), box.topLeft() + QPointF(62 * u, 40 * u),
                                           box.topLeft() + QPointF(62 * u, 12 * u), box.topLeft() + QPointF(38 * u, 22 * u)}));
            label = at(34, 66, 32, 18);
            shine = at(63, 58, 3, 36);
            break;
        }
        case 4: {  // compact: an open round case, a mirror above the powder
            painter.setBrush(cap);
            painter.drawEllipse(at(14, 4, 72, 44));
            painter.setBrush(QColor(225, 232, 240));
            painter.drawEllipse(at(20, 9, 60, 34));
            painter.setBrush(cap);
            painter.drawEllipse(at(8, 44, 84, 54));
            painter.setBrush(body);
            painter.drawEllipse(at(16, 50, 68, 42));
            label = at(24, 62, 52, 18);
            shine = at(26, 14, 20, 4);
            break;
        }
        case 5: {  // dropper: a bulb, a collar and a small round-shouldered bottle
            painter.setBrush(cap);
            painter.drawRoundedRect(at(41, 2, 18, 24), 9 * u, 9 * u);
            painter.setBrush(gold);
            painter.drawRect(at(36, 24, 28, 10));
            painter.setBrush(body);
            painter.drawRoundedRect(at(22, 32, 56, 66), 14 * u, 14 * u);
            label = at(28, 52, 44, 24);
            shine = at(25, 40, 3, 50);
            break;
        }
        case 7: {  // pump bottle: a pump head with its spout over a tall rounded bottle
            painter.setBrush(cap);
            painter.drawRect(at(44, 4, 30, 6));
            painter.drawRect(at(44, 4, 6, 14));
            painter.drawRoundedRect(at(38, 14, 24, 12), 3 * u, 3 * u);
            painter.setBrush(gold);
            painter.drawRect(at(40, 26, 20, 6));
            painter.setBrush(body);
            painter.drawRoundedRect(at(24, 32, 52, 66), 12 * u, 12 * u);
            label = at(30, 50, 40, 26);
            shine = at(27, 40, 3, 50);
            break;
        }
        default: {  // mask sachet: a flat pack with torn-off notches and a face on it
            painter.setBrush(body);
            painter.drawRoundedRect(at(16, 6, 68, 90), 4 * u, 4 * u);
            painter.setBrush(body.lighter(115));
            painter.drawRect(at(16, 6, 68, 8));
            painter.setBrush(QColor(255, 255, 255, 200));
            painter.drawEllipse(at(36, 20, 28, 30));
            painter.setBrush(body);
            painter.drawEllipse(at(42, 30, 5, 4));
            painter.drawEllipse(at(53, 30, 5, 4));
            label = at(22, 60, 56, 22);
            shine = at(78, 18, 3, 70);
            break;
        }
        }
        // The shine is drawn before the label so the label always covers it where they meet.
        painter.setBrush(QColor(255, 255, 255, 90));
        painter.drawRoundedRect(shine, 1.5 * u, 1.5 * u);
        painter.setBrush(QColor(255, 255, 255, 240));
        painter.drawRoundedRect(label, 3 * u, 3 * u);
        // Whole characters only: a name cut to what fits, never squeezed below legibility.
        QString name = caption.left(6);
        if (!name.isEmpty()) {
            QFont font(QStringLiteral("WenQuanYi Micro Hei"));
            font.setBold(true);
            // The label text starts at 62 % of the label height, kept between 7 and 28 pixels.
            const int pixels = std::max(7, std::min<int>(int(label.height() * 0.62), 28));
            font.setPixelSize(pixels);
            const qreal room = label.width() - 4;
            while (name.size() > 2 && QFontMetricsF(font).horizontalAdvance(name) > room) name.chop(1);
            // A name cut inside its second word keeps its first word whole instead.
            if (name.size() < caption.size() && !caption.at(name.size()).isSpace() &&
                name.trimmed().contains(' '))
                name = name.left(name.trimmed().lastIndexOf(' '));
            name = name.trimmed();
            while (font.pixelSize() > 7 && QFontMetricsF(font).horizontalAdvance(name) > room) font.setPixelSize(font.pixelSize() - 1);
            painter.setFont(font);
            painter.setPen(QColor::fromHsl(hue, 150, 70));
            painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, name);
        }
    }
    // Painting ends before encoding so the saved picture holds everything drawn.
    painter.end();

    return encodedPicture(image, png, contentType);
}
