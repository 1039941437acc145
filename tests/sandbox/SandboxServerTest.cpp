/*
 * Exercises SandboxServer in-process over loopback, using QNetworkAccessManager for normal
 * requests and raw sockets where paths must reach the server unaltered. A reply to a path comes
 * from a scripted reply queued for it, otherwise a registered handler, otherwise a fixture file
 * with its {{origin}} placeholder replaced by the server's origin. Unknown paths get a 404
 * envelope and escaping paths a 403. Gates and holds keep replies back until opened, and stop must
 * return even while replies are held. The file also checks recorded requests, the request log's
 * hiding of values, generated /img/ pictures, loopback-only listening and repeated start and stop.
 * The helpers finish, postForm, rawExchange and accepts turn Qt's asynchronous calls into blocking
 * waits through TestSupport::waitUntil.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>
#include <mutex>

#include "sandbox/SandboxServer.h"
#include "support/TestSupport.h"

namespace {

// This path is relative to baseUrl, so it is served below "/msapi/".
const char kHomePath[] = "deal/home_deals_v2.json";
// The exact bytes served for any path that nothing answers. Tests compare byte for byte, so key
// order and spacing matter.
const QByteArray kNotFoundEnvelope =
    R"({"result":"0","error":"10404","message":"接口不存在","data":null})";

// Holds what a finished reply carried, copied out so the reply itself can be deleted. status stays
// 0 when no HTTP status arrived, for example on a connection broken off before headers.
struct Answer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QList<QNetworkCookie> cookies;
};

using Pairs = QList<QPair<QString, QString>>;

// Waits up to ten seconds, copies the reply's parts into an Answer, and schedules the reply for
// deletion. Callers must not touch the reply after this. The body is read only while the reply
// device is still open.
Answer finish(QNetworkReply *reply) {
    EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
    Answer answer;
    answer.error = reply->error();
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen()) answer.body = reply->readAll();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    answer.cookies = reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    reply->deleteLater();
    return answer;
}

// The form is posted url-encoded as UTF-8. An empty cookie sends no Cookie header. A timeoutMs of
// 0 leaves the transfer timeout unset, while a positive value makes the client give up on a
// stalled transfer.
QNetworkReply *postForm(QNetworkAccessManager &manager, const QString &url, const QByteArray &form,
                        const QByteArray &cookie = QByteArray(), int timeoutMs = 0) {
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      "application/x-www-form-urlencoded; charset=utf-8");
    if (!cookie.isEmpty()) request.setRawHeader("Cookie", cookie);
    if (timeoutMs > 0) request.setTransferTimeout(timeoutMs);
    return manager.post(request, form);
}

// Sends raw bytes, so paths reach the server exactly as written (no client-side normalising).
QByteArray rawExchange(quint16 port, const QByteArray &request) {
    // Waits for the connection, writes the request, then keeps reading until the server closes.
    // The final readAll picks up bytes that arrived together with the close. If the server never
    // closes, whatever came before waitUntil gave up is returned.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(request);
    QByteArray received;
    TestSupport::waitUntil([&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    return received + socket.readAll();
}

// Whether anything accepts a connection at address:port.
bool accepts(const QHostAddress &address, quint16 port) {
    // Returns true only for an established connection. A refusal ends in UnconnectedState and
    // gives false, and so does a connection still pending when waitUntil gives up.
    QTcpSocket socket;
    socket.connectToHost(address, port);
    TestSupport::waitUntil([&] {
        return socket.state() == QAbstractSocket::ConnectedState ||
               socket.state() == QAbstractSocket::UnconnectedState;
    });
    return socket.state() == QAbstractSocket::ConnectedState;
}

class SandboxServerTest : public testing::Test {
protected:
    // Every test gets its own freshly started server on a port it picks.
    void SetUp() override { ASSERT_NE(server.start(), 0); }

    QNetworkReply *sendPost(const QString &path, const QByteArray &form,
                            const QByteArray &cookie = QByteArray()) {
        // Paths are relative to baseUrl, while get below takes a full URL, so it can reach paths
        // outside "/msapi/".
        return postForm(manager, server.baseUrl() + path, form, cookie);
    }
    Answer post(const QString &path, const QByteArray &form = QByteArray(),
                const QByteArray &cookie = QByteArray()) {
        return finish(sendPost(path, form, cookie));
    }
    Answer get(const QString &url) { return finish(manager.get(QNetworkRequest(QUrl(url)))); }

    // These are the bytes a fallback to the home fixture must produce. Tests use them to show that
    // a path returned to its fixture once scripts or handlers stopped answering.
    QByteArray homeFixture() const {
        return TestSupport::readSourceFile("sandbox/fixtures/deal/home_deals_v2.json")
            .replace("{{origin}}", server.origin().toUtf8());
    }

    SandboxServer server;
    QNetworkAccessManager manager;  // declared last: gone before the server stops
};

TEST_F(SandboxServerTest, BaseUrlIsLoopbackBelowMsapi) {
    EXPECT_EQ(server.baseUrl(), QString("http://127.0.0.1:%1/msapi/").arg(server.port()));
}

TEST_F(SandboxServerTest, ServesFixtureFilesAsTheyStand) {
    const struct {
        const char *path;
        const char *file;
    } cases[] = {
        {kHomePath, "sandbox/fixtures/deal/home_deals_v2.json"},
        {"deal/home_deals_v2.broken-nulldata.json",
         "sandbox/fixtures/deal/home_deals_v2.broken-nulldata.json"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QByteArray expected =
            TestSupport::readSourceFile(c.file).replace("{{origin}}", server.origin().toUtf8());
        // An empty read means the source file was not found, which would turn the body comparison
        // into a meaningless one.
        ASSERT_FALSE(expected.isEmpty());
        const Answer answer = post(c.path, "page=1");
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, expected);
        // startsWith allows a charset parameter after the media type.
        EXPECT_TRUE(answer.contentType.startsWith("application/json"));
        const QJsonObject envelope = QJsonDocument::fromJson(answer.body).object();
        EXPECT_EQ(envelope.value("result").toString(), "1");
        EXPECT_TRUE(envelope.contains("data"));
    }
}

TEST_F(SandboxServerTest, HomeFixtureImagesPointAtThisServer) {
    const Answer answer = post(kHomePath);
    EXPECT_FALSE(answer.body.contains("{{origin}}"));
    const QJsonObject data = QJsonDocument::fromJson(answer.body).object().value("data").toObject();
    // Takes the image of the first row. Its URL must use this server's origin, and fetching it
    // must give a decodable picture.
    const QString image = data.value("rows").toArray().first().toObject().value("image").toString();
    EXPECT_TRUE(image.startsWith(server.origin() + "/img/")) << image.toStdString();
    const Answer picture = get(image);
    EXPECT_EQ(picture.status, 200);
    EXPECT_FALSE(QImage::fromData(picture.body).isNull());
}

TEST_F(SandboxServerTest, RecordsDecodedFieldsAndCookies) {
    // The form covers "+" as a space, %2B as a literal plus, percent-encoded UTF-8, an empty
    // value, a repeated key and a bare key without "=". The query's field must come first in
    // request.fields, ahead of every body field.
    const QByteArray form =
        "blank=a+b&plus=1%2B1&name=%E5%85%B0%E6%BA%AA&empty=&list%5B%5D=1&list%5B%5D=2&bare";
    // The cookie covers a value with its own "=" (only the first "=" splits), a space inside a
    // value, and an empty value.
    const QByteArray cookie = "platform=iphone; PHPSESSID=abc=def; nickname=兰 溪; tk=";
    const Answer answer = post(QString(kHomePath) + "?from=query", form, cookie);
    EXPECT_EQ(answer.status, 200);

    const QList<SandboxRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    const SandboxRequest &request = requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, kHomePath);
    EXPECT_EQ(request.body, form);
    EXPECT_EQ(request.fields, (Pairs{{"from", "query"},
                                     {"blank", "a b"},
                                     {"plus", "1+1"},
                                     {"name", "兰溪"},
                                     {"empty", ""},
                                     {"list[]", "1"},
                                     {"list[]", "2"},
                                     {"bare", ""}}));
    // field() on a repeated name gives the last value, here "2", while fields keeps both.
    EXPECT_EQ(request.field("list[]"), "2");
    EXPECT_TRUE(request.hasField("empty"));
    EXPECT_FALSE(request.hasField("missing"));
    EXPECT_EQ(request.cookieHeader, cookie);
    EXPECT_EQ(
        request.cookies,
        (Pairs{
            {"platform", "iphone"}, {"PHPSESSID", "abc=def"}, {"nickname", "兰 溪"}, {"tk", ""}}));
    EXPECT_EQ(request.cookie("nickname"), "兰 溪");

    server.clearRequests();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SandboxServerTest, ScriptedRepliesAreServedTheGivenNumberOfTimes) {
    const struct {
        const char *name;
        ScriptedReply reply;
    } cases[] = {
        {"server error", {.status = 500, .body = R"({"result":"0"})"}},
        {"invalid json", {.body = "{\"result\":\"1\", oops"}},
        {"cookies", {.body = "{}", .setCookies = {"PHPSESSID=s1; path=/", "tk=t1; path=/"}}},
        {"delay", {.status = 502, .body = "late", .delayMs = 30}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is copied and given times = 2, so two posts get the script and the third falls
        // back to the fixture.
        ScriptedReply reply = c.reply;
        reply.times = 2;
        server.script(kHomePath, reply);
        for (int i = 0; i < 2; ++i) {
            const Answer answer = post(kHomePath);
            EXPECT_EQ(answer.status, reply.status);
            EXPECT_EQ(answer.body, reply.body);
            QList<QByteArray> cookies;
            // The client's parsed cookies are reduced to "name=value". Each scripted Set-Cookie
            // string must start with that plus ";", for example "PHPSESSID=s1; path=/" starts with
            // "PHPSESSID=s1;".
            for (const QNetworkCookie &cookie : answer.cookies) {
                cookies << cookie.name() + "=" + cookie.value();
            }
            EXPECT_EQ(cookies.size(), reply.setCookies.size());
            for (int k = 0; k < cookies.size() && k < reply.setCookies.size(); ++k) {
                EXPECT_TRUE(reply.setCookies[k].startsWith(cookies[k] + ";"));
            }
        }
        const Answer after = post(kHomePath);
        EXPECT_EQ(after.status, 200);
        EXPECT_EQ(after.body, homeFixture());
    }
}

TEST_F(SandboxServerTest, AGatedReplyAnswersOnlyOnceItsGateIsOpen) {
    // The test and the server share the gate through the shared_ptr, and the reply can only go out
    // after open().
    auto gate = std::make_shared<SandboxGate>();
    server.script(kHomePath, {.body = "held", .gate = gate});
    QNetworkReply *reply = sendPost(kHomePath, "page=1");
    // Waiting until the server has recorded the request means the missing answer is the gate's
    // doing and not a request still in transit.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return server.requests().size() == 1; }));
    TestSupport::processEvents(50);  // nothing to wait for: the answer must not come at all
    EXPECT_FALSE(reply->isFinished());
    gate->open();
    const Answer answer = finish(reply);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "held");
    EXPECT_EQ(post(kHomePath).body, homeFixture());  // the script was used up
}

TEST_F(SandboxServerTest, HeldRequestsWaitForTheGateWhateverAnswersThem) {
    // envelope wraps the data in the result, error, message and data fields, as the expected body
    // of the handler case shows.
    server.handle("test/handled.json", [](const SandboxRequest &) { return SandboxReply::envelope("handled"); });
    const struct {
        const char *name;
        QString path;
        QByteArray body;
    } cases[] = {
        {"fixture", kHomePath, homeFixture()},
        {"handler", "test/handled.json", R"({"result":"1","error":"","message":"","data":"handled"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        auto gate = std::make_shared<SandboxGate>();
        // hold gates a path whatever answers it. hold(path, nullptr) at the end of each case lifts
        // the gate, so the next case is not held by it.
        server.hold(c.path, gate);
        QNetworkReply *reply = sendPost(c.path, "page=1");
        ASSERT_TRUE(TestSupport::waitUntil([this] { return server.requests().size() == 1; }));
        TestSupport::processEvents(50);  // nothing to wait for: the answer must not come at all
        EXPECT_FALSE(reply->isFinished());
        gate->open();
        EXPECT_EQ(finish(reply).body, c.body);
        server.hold(c.path, nullptr);
    }
    // A request still held when the server stops is broken off.
    server.hold(kHomePath, std::make_shared<SandboxGate>());
    QNetworkReply *reply = sendPost(kHomePath, "page=1");
    // The count is 2 because the last loop case's request is still recorded next to this one;
    // clearRequests ran only at that case's start.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return server.requests().size() == 2; }));
    server.stop();
    // Whether the reply ends with an error or a cut-off body, it must not carry the full fixture.
    EXPECT_NE(finish(reply).body, homeFixture());
}

TEST_F(SandboxServerTest, ScriptsQueueUpAndNegativeTimesRepeatUntilCleared) {
    // Scripts for a path are used in the order given, and one without times is used once. times =
    // -1 repeats until clearScripts. A script for another path never touches this one's queue.
    server.script(kHomePath, {.status = 500, .body = "first"});
    server.script(kHomePath, {.body = "second"});
    server.script(kHomePath, {.body = "always", .times = -1});
    server.script("other/path.json", {.body = "elsewhere"});
    EXPECT_EQ(post(kHomePath).body, "first");
    EXPECT_EQ(post(kHomePath).body, "second");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(post(kHomePath).body, "always");
    server.clearScripts();
    EXPECT_EQ(post(kHomePath).body, homeFixture());
    // Once its script is cleared, "other/path.json" has no fixture behind it and gets 404.
    EXPECT_EQ(post("other/path.json").status, 404);
}

TEST_F(SandboxServerTest, UnknownPathsGetTheNotFoundEnvelope) {
    // "deal" names a folder and "" is the "/msapi/" root itself; neither is a servable file.
    for (const char *path : {"nothing/here.json", "deal", ""}) {
        SCOPED_TRACE(path);
        const Answer answer = post(path);
        EXPECT_EQ(answer.status, 404);
        EXPECT_EQ(answer.body, kNotFoundEnvelope);
    }
    // A path outside "/msapi/" that nothing serves gets the same envelope.
    const Answer outside = get(server.origin() + "/ajax/unknown.json");
    EXPECT_EQ(outside.status, 404);
    EXPECT_EQ(outside.body, kNotFoundEnvelope);
}

TEST_F(SandboxServerTest, PathsLeavingTheFixturesFolderAreRefused) {
    // The targets use plain "..", ".." after a folder, percent-encoded dots and slashes, ".."
    // ahead of "/msapi/", and even a harmless "." segment. All must get 403 with error 10403, with
    // neither the build file nor the home fixture's body in the answer.
    for (const char *target :
         {"/msapi/../CMakeLists.txt", "/msapi/deal/../../CMakeLists.txt",
          "/msapi/%2e%2e/CMakeLists.txt", "/msapi/deal/..%2F..%2FCMakeLists.txt",
          "/../sandbox/fixtures/deal/home_deals_v2.json", "/msapi/deal/./home_deals_v2.json"}) {
        SCOPED_TRACE(target);
        const QByteArray received = rawExchange(
            server.port(), QByteArray("POST ") + target +
                               " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n");
        EXPECT_TRUE(received.startsWith("HTTP/1.1 403")) << received.left(200).constData();
        EXPECT_TRUE(received.contains(R"("error":"10403")"));
        EXPECT_FALSE(received.contains("cmake_minimum_required"));
        EXPECT_FALSE(received.contains("server_current_time"));
    }
}

// fixtureKey strips the "/msapi/" prefix and keeps other roots such as "/ajax/" and "/i/" whole,
// trailing slash included. "/msapi/" maps to "". It gives nullopt for "." or ".." segments, empty
// segments, backslashes, a newline, or a path not starting with "/".
TEST(SandboxFixtureKey, MapsUrlPathsAndRefusesEscapes) {
    const struct {
        const char *urlPath;
        std::optional<QString> key;
    } cases[] = {
        {"/msapi/deal/home_deals_v2.json", QString("deal/home_deals_v2.json")},
        {"/ajax/report_info.json", QString("ajax/report_info.json")},
        {"/msapi/", QString("")},
        {"/msapi/deal/..", std::nullopt},
        {"/msapi/a/./b.json", std::nullopt},
        {"/msapi/a//b.json", std::nullopt},
        {"/i/MobileWap/ext_connect_status/", QString("i/MobileWap/ext_connect_status/")},
        {"/msapi/a\\..\\b.json", std::nullopt},
        {"/msapi/a\nb.json", std::nullopt},
        {"relative.json", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SandboxServer::fixtureKey(c.urlPath), c.key) << c.urlPath;
    }
}

TEST_F(SandboxServerTest, FixturesFolderIsChosenAndSymlinksCannotLeaveIt) {
    QTemporaryDir outside;
    QTemporaryDir fixtures;
    ASSERT_TRUE(outside.isValid() && fixtures.isValid());
    QFile secret(outside.filePath("secret.json"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write(R"({"secret":true})");
    secret.close();
    ASSERT_TRUE(QDir(fixtures.path()).mkpath("ajax"));
    QFile report(fixtures.filePath("ajax/report_info.json"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write(R"({"result":"1","error":"","message":"","data":{"img":"{{origin}}/img/r.png"}})");
    report.close();
    ASSERT_TRUE(QDir(fixtures.path()).mkpath("m/deal"));
    QFile page(fixtures.filePath("m/deal/pictures.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><img src=\"{{origin}}/img/p.png\"></html>");
    page.close();
    // The link inside the fixtures folder points at a file outside it. Both the served answer and
    // fixture() must refuse it.
    ASSERT_TRUE(QFile::link(secret.fileName(), fixtures.filePath("ajax/link.json")));

    // After the switch, only the temporary folder is read. That is why the home path ends at 404.
    server.setFixturesDir(fixtures.path());
    EXPECT_EQ(server.fixturesDir(), fixtures.path());
    // JSON fixtures have their {{origin}} placeholder replaced with the server's origin, and
    // fixture() returns the same replaced bytes that are served.
    const QByteArray expected = R"({"result":"1","error":"","message":"","data":{"img":")" +
                                server.origin().toUtf8() + R"(/img/r.png"}})";
    // The review host's paths sit outside "/msapi/".
    const Answer answer =
        finish(postForm(manager, server.origin() + "/ajax/report_info.json", "id=1"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, expected);
    EXPECT_EQ(server.fixture("ajax/report_info.json"), expected);

    // .html fixtures are served as UTF-8 HTML, with the placeholder replaced as well.
    const Answer html = get(server.origin() + "/m/deal/pictures.html");
    EXPECT_EQ(html.contentType, "text/html; charset=utf-8");
    EXPECT_EQ(html.body, "<html><img src=\"" + server.origin().toUtf8() + "/img/p.png\"></html>");

    const Answer link = post("ajax/link.json");
    EXPECT_EQ(link.status, 404);
    EXPECT_FALSE(link.body.contains("secret"));
    EXPECT_EQ(server.fixture("ajax/link.json"), std::nullopt);
    EXPECT_EQ(server.fixture("../secret.json"), std::nullopt);
    EXPECT_EQ(post(kHomePath).status, 404);  // the source tree's fixtures are no longer read
}

TEST_F(SandboxServerTest, HandlerTakesPrecedenceOverFixtureAndScriptOverHandler) {
    server.handle(kHomePath, [](const SandboxRequest &request) {
        SandboxReply reply = SandboxReply::envelope(
            QJsonObject{{"page", request.field("page")}, {"session", request.cookie("PHPSESSID")}});
        reply.setCookies << "PHPSESSID=fresh; path=/";
        reply.headers << qMakePair(QByteArray("X-Sandbox"), QByteArray("handler"));
        return reply;
    });

    QNetworkReply *pending = sendPost(kHomePath, "page=3", "PHPSESSID=old");
    // The custom header is read here, while the reply still exists, because Answer keeps no
    // arbitrary headers and finish schedules the reply for deletion.
    EXPECT_TRUE(TestSupport::waitUntil([pending] { return pending->isFinished(); }));
    EXPECT_EQ(pending->rawHeader("X-Sandbox"), "handler");
    const Answer handled = finish(pending);
    EXPECT_EQ(handled.status, 200);
    EXPECT_EQ(handled.body,
              R"({"result":"1","error":"","message":"","data":{"page":"3","session":"old"}})");
    ASSERT_EQ(handled.cookies.size(), 1);
    EXPECT_EQ(handled.cookies.first().value(), "fresh");

    // A script on the handled path wins once, and then the handler answers again, as its "session"
    // key shows.
    server.script(kHomePath, {.body = "scripted"});
    EXPECT_EQ(post(kHomePath).body, "scripted");
    EXPECT_TRUE(post(kHomePath).body.contains(R"("session":)"));

    // Registering nullptr removes the handler, so the fixture answers again.
    server.handle(kHomePath, nullptr);
    EXPECT_EQ(post(kHomePath).body, homeFixture());
}

TEST_F(SandboxServerTest, GeneratesPicturesOfTheAskedSize) {
    const struct {
        // A "_WxH" suffix before the extension sets the size, and without it pictures are 300x300.
        // .png maps to image/png, and .jpg or .JPEG to image/jpeg, whatever the case. Any other
        // extension gets the 404 envelope.
        const char *name;
        const char *type;
        QSize size;
    } cases[] = {
        {"deal_7_640x320.png", "image/png", {640, 320}},
        {"brand/logo.png", "image/png", {300, 300}},
        {"focus_spring_120x90.jpg", "image/jpeg", {120, 90}},
        {"cover.JPEG", "image/jpeg", {300, 300}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = get(server.origin() + "/img/" + c.name);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.contentType, c.type);
        const QImage image =
            QImage::fromData(answer.body, c.type == QByteArray("image/png") ? "PNG" : "JPG");
        EXPECT_EQ(image.size(), c.size);
        // Same name, same picture.
        EXPECT_EQ(get(server.origin() + "/img/" + c.name).body, answer.body);
    }
    // Different names must give different pictures, even at the same default size.
    EXPECT_NE(SandboxServer::generatedImage("a.png"), SandboxServer::generatedImage("b.png"));
    const Answer other = get(server.origin() + "/img/animation.gif");
    EXPECT_EQ(other.status, 404);
    EXPECT_EQ(other.body, kNotFoundEnvelope);
}

// A row's corner badge is a small coloured label in the picture's top-left corner, clear
// elsewhere so the product shows through; each kind has its own colour.
TEST_F(SandboxServerTest, CornerBadgesAreLabelsOverAClearPicture) {
    // The top-left pixel of each badge is collected. Four distinct colours mean each kind of badge
    // has its own colour.
    QSet<QRgb> colours;
    for (const char *name : {"tag_baoyou_80x80.png", "tag_xinpin_80x80.png", "tag_miaosha_80x80.png",
                             "tag_remai_80x80.png"}) {
        SCOPED_TRACE(name);
        const Answer answer = get(server.origin() + "/img/" + name);
        ASSERT_EQ(answer.status, 200);
        const QImage image = QImage::fromData(answer.body, "PNG");
        ASSERT_EQ(image.size(), QSize(80, 80));
        EXPECT_EQ(qAlpha(image.pixel(70, 70)), 0);  // the product shows below and beside it
        EXPECT_EQ(qAlpha(image.pixel(1, 1)), 255);
        colours.insert(image.pixel(1, 1));
        // Its word is drawn in white across the badge.
        bool white = false;
        // Looks for a near-white pixel (lightness above 240) in the top-left 48x28 area where the
        // label sits.
        for (int x = 0; x < 48 && !white; ++x)
            for (int y = 0; y < 28 && !white; ++y) white = image.pixelColor(x, y).lightness() > 240;
        EXPECT_TRUE(white);
    }
    EXPECT_EQ(colours.size(), 4);
}

TEST_F(SandboxServerTest, RequestLogNamesFieldsButNeverValues) {
    // The mutex guards lines in case the log callback is called on a thread other than the test's.
    std::mutex mutex;
    QStringList lines;
    server.setRequestLog([&](const QString &line) {
        std::lock_guard lock(mutex);
        lines << line;
    });
    post(kHomePath, "account=shopper&password=hunter2", "PHPSESSID=s3cr3t; tk=t0k3n");
    // Logging is switched off before the lines are read, so no later call can add to them.
    server.setRequestLog(nullptr);
    std::lock_guard lock(mutex);
    ASSERT_EQ(lines.size(), 1);
    const QString line = lines.first();
    for (const char *name : {"POST", kHomePath, "200", "account", "password", "PHPSESSID", "tk"}) {
        EXPECT_TRUE(line.contains(name)) << name;
    }
    for (const char *value : {"shopper", "hunter2", "s3cr3t", "t0k3n"}) {
        EXPECT_FALSE(line.contains(value)) << value;
    }
}

TEST_F(SandboxServerTest, ListensOnLoopbackAddressOneOnly) {
    EXPECT_TRUE(accepts(QHostAddress::LocalHost, server.port()));
    QList<QHostAddress> others{QHostAddress("127.0.0.2"), QHostAddress::LocalHostIPv6};
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (!address.isLoopback() && !address.isLinkLocal()) others << address;
    }
    for (const QHostAddress &address : others) {
        EXPECT_FALSE(accepts(address, server.port())) << address.toString().toStdString();
    }
}

TEST(SandboxServerLifecycle, StartsAndStopsRepeatedly) {
    QNetworkAccessManager manager;
    SandboxServer server;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const quint16 port = server.start();
        ASSERT_NE(port, 0);
        EXPECT_TRUE(server.isRunning());
        // The checks in each round run after a fresh start, so the second round shows that start
        // works again after stop.
        EXPECT_EQ(server.start(), port);  // already running: same port
        const Answer answer = finish(postForm(manager, server.baseUrl() + kHomePath, "page=1"));
        EXPECT_EQ(answer.status, 200);
        server.stop();
        EXPECT_FALSE(server.isRunning());
        EXPECT_FALSE(accepts(QHostAddress::LocalHost, port));
    }
    server.stop();  // stopping a stopped server is harmless

    // A second server cannot take a port that is in use.
    SandboxServer first;
    const quint16 taken = first.start();
    ASSERT_NE(taken, 0);
    SandboxServer second;
    // start on a taken port returns 0 and leaves that server stopped.
    EXPECT_EQ(second.start(taken), 0);
    EXPECT_FALSE(second.isRunning());
}

TEST(SandboxServerLifecycle, StopReturnsWhileRepliesAreHeldBack) {
    // Each case keeps a reply from completing: a body stalled after the headers, the same stall
    // with a 100 ms client timeout, a 600000 ms delay, or a gate never opened. stop must return in
    // every case.
    const struct {
        const char *name;
        ScriptedReply reply;
        int clientTimeoutMs;
    } cases[] = {
        {"stalled body",
         {.body = R"({"result":"1","error":"","message":"","data":{}})", .stallBody = true},
         0},
        {"stalled body after client time-out", {.body = "{}", .stallBody = true}, 100},
        {"long delay", {.body = "{}", .delayMs = 600000}, 0},
        {"closed gate", {.body = "{}", .gate = std::make_shared<SandboxGate>()}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QNetworkAccessManager manager;
        SandboxServer server;
        ASSERT_NE(server.start(), 0);
        server.script(kHomePath, c.reply);
        QNetworkReply *reply = postForm(manager, server.baseUrl() + kHomePath, "page=1",
                                        QByteArray(), c.clientTimeoutMs);
        bool headersArrived = false;
        // metaDataChanged marks the arrival of headers. For a stalled body without a client
        // timeout, stop waits for them so that it falls mid-body.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] { headersArrived = true; });

        ASSERT_TRUE(TestSupport::waitUntil([&] { return server.requests().size() == 1; }));
        if (c.reply.stallBody && c.clientTimeoutMs == 0) {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return headersArrived; }));
        }
        if (c.clientTimeoutMs > 0) {
            // With a client timeout the client gives up first, with a cancel or timeout error,
            // before the server is stopped.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return reply->isFinished(); }));
            EXPECT_THAT(reply->error(), testing::AnyOf(QNetworkReply::OperationCanceledError,
                                                       QNetworkReply::TimeoutError));
        }
        server.stop();
        EXPECT_FALSE(server.isRunning());
        const Answer answer = finish(reply);
        // Qt may end a reply cut off mid-body without an error; what matters is that the
        // client never receives the whole answer (the HTTP client checks the length).
        EXPECT_NE(answer.body, c.reply.body);
    }
}

}  // namespace

// The request log keeps what was sent but never a login secret or partner credential.
TEST(SandboxRequestLog, HidesSecretsAndPartnerCredentials) {
    // The request is built by hand with no server. requestLogLine is static and turns it into the
    // JSON object that gets logged.
    SandboxRequest request;
    request.method = "POST";
    request.path = "account/sina_login.json";
    const QStringList secrets = {"tk",           "PHPSESSID",   "JHC",            "password",
                                 "username",     "email",       "access_token",   "oauth_token",
                                 "oauth_verifier", "oauth_signature", "oauth_token_secret"};
    // Each secret field carries a value starting with "leak". The serialized line must contain no
    // "leak" at all, while each such field is shown as "<hidden>".
    for (const QString &name : secrets) request.fields.append({name, "leak-" + name});
    request.fields.append({QStringLiteral("page"), QStringLiteral("2")});
    // The PHPSESSID cookie value must be hidden like the field, while an ordinary cookie such as
    // city keeps its UTF-8 value.
    request.cookies.append({QStringLiteral("PHPSESSID"), QStringLiteral("leak-cookie")});
    request.cookies.append({QStringLiteral("city"), QStringLiteral("上海")});
    // An authorization header is reported as "<hidden>" as a whole, so no token inside it reaches
    // the log.
    request.headers.append({QByteArray("authorization"), QByteArray(R"(OAuth oauth_token="leak-header")")});

    const QJsonObject line = SandboxServer::requestLogLine(request);
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact);
    EXPECT_FALSE(text.contains("leak")) << text.constData();
    const QJsonObject fields = line.value("fields").toObject();
    for (const QString &name : secrets) EXPECT_EQ(fields.value(name).toString(), "<hidden>") << name.toStdString();
    EXPECT_EQ(fields.value("page").toString(), "2");
    EXPECT_EQ(line.value("cookies").toObject().value("city").toString(), "上海");
    EXPECT_EQ(line.value("authorization").toString(), "<hidden>");
    EXPECT_EQ(line.value("path").toString(), "account/sina_login.json");
}
