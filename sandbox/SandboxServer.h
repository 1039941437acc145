#pragma once

// The local stand-in for the retailer's API: an HTTP server on 127.0.0.1 that answers from JSON
// fixture files, from handler functions or from replies a test scripted, and draws product
// pictures. The program lanqi-sandbox and the tests run the same class.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// One request as it arrived. `path` is the fixture key: the URL path without "/msapi/" (or
// without the leading "/" for paths outside it), e.g. "deal/home_deals_v2.json" or
// "ajax/report_info.json".
struct SandboxRequest {
    // A file part of a multipart form (its plain fields join `fields`).
    struct Upload {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray data;
    };
    QString method;
    QString path;
    QList<QPair<QString, QString>> fields;   // query fields, then form fields, in arrival order
    QMap<QString, QString> fieldMap;         // the same; the last of equal names wins
    QByteArray cookieHeader;                 // the "Cookie" header as sent
    QList<QPair<QByteArray, QByteArray>> headers;  // every header as sent, names in lower case
    QList<QPair<QString, QString>> cookies;  // cookieHeader split into name and value
    QByteArray body;
    QList<Upload> uploads;
    // A multipart/form-data body, parsed by name (its raw bytes do not reach `body`).
    struct Part {
        QString name;
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };
    QList<Part> parts;

    QString field(const QString &name) const { return fieldMap.value(name); }
    bool hasField(const QString &name) const { return fieldMap.contains(name); }
    QString cookie(const QString &name) const;
    QByteArray header(const QByteArray &lowerCaseName) const;
};
using RecordedRequest = SandboxRequest;

// What a handler answers.
struct SandboxReply {
    int status = 200;
    QByteArray body{};
    QByteArray contentType = "application/json; charset=utf-8";
    QList<QByteArray> setCookies{};                  // whole "Set-Cookie" values, one header each
    QList<QPair<QByteArray, QByteArray>> headers{};  // any other headers

    // The fixed envelope {"result","error","message","data"} as the body.
    static SandboxReply envelope(const QJsonValue &data, const QString &result = "1",
                                 const QString &error = QString(),
                                 const QString &message = QString(), int status = 200);
};

// Where a scripted reply waits before it answers, until the test opens it (or the server
// stops, which breaks the reply off): what the client shows while a request is on its way can
// then be read however slow the machine, and the test lets the answer go when it has looked.
class SandboxGate {
public:
    void open() { m_open = true; }
    bool isOpen() const { return m_open; }

private:
    std::atomic<bool> m_open{false};
};

// A reply a test scripts for one path; it wins over handlers and fixtures.
struct ScriptedReply {
    int status = 200;
    QByteArray body{};  // sent as is: may be invalid JSON on purpose
    int delayMs = 0;    // wait before answering (cut short by stop())
    QList<QByteArray> setCookies{};
    bool stallBody = false;  // send the headers and half the body, then nothing until stop()
    int times = 1;           // how many requests it answers; negative: every one
    QByteArray contentType = "application/json; charset=utf-8";
    // When positive, the body is this many blanks, made as they are sent (a huge answer that
    // costs the sandbox no memory); body is then ignored.
    qint64 generatedBodyBytes = 0;
    std::shared_ptr<SandboxGate> gate{};  // when set, the answer waits there after its delay
};

class SandboxServer {
public:
    using Handler = std::function<SandboxReply(const SandboxRequest &)>;
    using RequestLog = std::function<void(const QString &line)>;
    // Told every request as it arrives, values included (the program's --request-log).
    using RequestSink = std::function<void(const SandboxRequest &request)>;
    // Runs before a handler answers: it may give the request cookies (a new shopper's session)
    // and answers the "Set-Cookie" values the handler's reply then carries.
    using SessionStarter = std::function<QList<QByteArray>(SandboxRequest &request)>;

    SandboxServer();
    ~SandboxServer();
    SandboxServer(const SandboxServer &) = delete;
    SandboxServer &operator=(const SandboxServer &) = delete;

    // Listens on 127.0.0.1 only; port 0 takes a free one. Answers the bound port, 0 on failure.
    quint16 start(quint16 port = 0);
    // Returns promptly even while delayed or stalled replies are in progress.
    void stop();
    bool isRunning() const;
    quint16 port() const;
    QString origin() const;   // "http://127.0.0.1:<port>"
    QString baseUrl() const;  // "http://127.0.0.1:<port>/msapi/"

    static QString defaultFixturesDir();
    void setFixturesDir(const QString &dir);
    QString fixturesDir() const;
    // A fixture's content as served ("{{origin}}" replaced by origin()); none for a missing file
    // or a key that leaves the fixtures folder.
    std::optional<QByteArray> fixture(const QString &path) const;

    // A handler answers its path instead of the fixture file. Handlers run on the server's
    // threads, one at a time. An empty handler removes the path's handler.
    void handle(const QString &path, Handler handler);
    // Queued per path: each request takes the first scripted reply until its times are used up.
    void script(const QString &path, const ScriptedReply &reply);
    void clearScripts();
    // Requests to the path wait at the gate before anything answers them (a script, a handler or
    // a fixture) until it opens; stop() breaks them off. An empty gate lifts the hold.
    void hold(const QString &path, std::shared_ptr<SandboxGate> gate);

    // Bytes of generated bodies (ScriptedReply::generatedBodyBytes) the clients took so far.
    qint64 generatedBytesSent() const;

    // The requests as they arrived, the last kKeptRequests of them: a long-running sandbox keeps
    // no more (the file request log, setRequestSink, sees every one).
    static constexpr qsizetype kKeptRequests = 5000;
    QList<SandboxRequest> requests() const;
    void clearRequests();
    // Called on a server thread with one line per request: method, path, status and field and
    // cookie names, never their values (they carry credentials).
    void setRequestLog(RequestLog log);
    void setRequestSink(RequestSink sink);
    void setSessionStarter(SessionStarter starter);

    // Decoding helpers, public for handlers.
    static QList<QPair<QString, QString>> parseForm(const QByteArray &encoded);
    static QList<QPair<QString, QString>> parseCookies(const QByteArray &header);
    // One line of the request log: method, path, fields and cookies with their values, except
    // login secrets and partner credentials (and an Authorization header), which show only
    // that they were there.
    static QJsonObject requestLogLine(const SandboxRequest &request);
    // The fixture key of a URL path; none for a key that could leave the fixtures folder.
    static std::optional<QString> fixtureKey(const QString &urlPath);
    // A generated picture for an image name such as "deal_7_640x320.jpg"; empty for other names.
    // A caption (a product's short name, a banner's title) is written on the picture; a
    // product's kind is read from `kindText` (its product name), else from the caption.
    static QByteArray generatedImage(const QString &name, QByteArray *contentType = nullptr,
                                     const QString &caption = {}, const QString &kindText = {});
    // The caption the fixtures give a picture's file name (the name or title beside it), else
    // the one given by setCaption.
    QString captionFor(const QString &imageName) const;
    // The caption of a picture that no fixture names (a product the shop makes in code), at
    // every size and in every list.
    void setCaption(const QString &imageName, const QString &caption);
    // The kind of product a caption names, as its picture draws it (jar 0, tube 1, bottle 2,
    // lipstick 3, compact 4, dropper 5, mask sachet 6, pump bottle 7); -1 when it names none.
    static int productKindOf(const QString &caption);
    // The kind a served picture draws, read from the product name the fixtures give it (else its
    // caption); -1 when neither names one (the picture's name then chooses).
    int productKindFor(const QString &imageName) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
