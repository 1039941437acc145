#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <optional>

#include "a_LifeCycleRecorder.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "support/TrickleServer.h"
#include "ui/WebView.h"

namespace {

struct Recorder : WebViewDelegate {
    QStringList calls;
    QList<WebRequest> asked;
    QList<int> types;
    QString refusePrefix;  // refuse every address that starts with it
    Error failure;
    bool webViewShouldStartLoadWithRequest(WebView *, const WebRequest &request, int type) override {
        asked << request;
        types << type;
        const bool ok = refusePrefix.isEmpty() || !request.url.toString().startsWith(refusePrefix);
        calls << QString("should %1 %2").arg(request.url.toString(), ok ? "yes" : "no");
        return ok;
    }
    void webViewDidStartLoad(WebView *) override { calls << "start"; }
    void webViewDidFinishLoad(WebView *) override { calls << "finish"; }
    void webViewDidFailLoadWithError(WebView *, const Error &error) override {
        failure = error;
        calls << QString("fail %1").arg(error.code);
    }
};

struct WebFixture : testing::Test {
    std::shared_ptr<ScriptedWebPageLoader> pages = std::make_shared<ScriptedWebPageLoader>();
    Recorder delegate;
    WebView web;
    void SetUp() override {
        web.setLoader(pages);
        web.setDelegate(&delegate);
        web.resize(320, 400);
    }
    bool settle() {
        return TestSupport::waitForPage([&] { return !web.isLoading(); });
    }
};

const QByteArray Page =
    "<html><head><title>订单支付</title><script>alert('x'); document.body.innerText='hacked'</script></head>"
    "<body onload=\"steal()\"><p>支付成功</p><a href=\"/pay_return?order=88&amp;status=9000\">返回</a>"
    "<a href=\"next.html\">下一页</a></body></html>";

TEST_F(WebFixture, LoadsAPageAndAnswersTheCommonQueriesAsLoaded) {
    WebRequest request(QUrl("https://m.example.com/pay/index.html"));
    request.cachePolicy = WebRequest::ReloadIgnoringLocalCacheData;
    request.timeoutSeconds = 60;
    pages->addPage(request.url, Page);
    web.loadRequest(request);
    EXPECT_TRUE(web.isLoading());
    ASSERT_TRUE(settle());
    EXPECT_EQ(delegate.calls, QStringList({"should https://m.example.com/pay/index.html yes", "start", "finish"}));
    EXPECT_EQ(delegate.types, QList<int>({WebView::NavigationTypeOther}));
    ASSERT_EQ(pages->requests().size(), 1);
    EXPECT_EQ(pages->requests()[0].timeoutSeconds, 60);
    EXPECT_EQ(pages->requests()[0].cachePolicy, int(WebRequest::ReloadIgnoringLocalCacheData));

    const QString text = web.stringByEvaluatingJavaScriptFromString("document.body.innerText");
    EXPECT_TRUE(text.contains("支付成功"));
    EXPECT_FALSE(text.contains("hacked"));
    EXPECT_FALSE(text.contains("alert"));
    EXPECT_EQ(web.stringByEvaluatingJavaScriptFromString("document.title;"), "订单支付");
    EXPECT_EQ(web.stringByEvaluatingJavaScriptFromString("document.location.href"), request.url.toString());
    EXPECT_EQ(web.stringByEvaluatingJavaScriptFromString("window.open('http://evil')"), "");
    EXPECT_GT(web.sizeThatFits(QSize(300, 0)).height(), 10);
}

TEST_F(WebFixture, RefusedLinkIsNotLoadedAndTheDelegateSeesItsQuery) {
    pages->addPage(QUrl("https://m.example.com/pay/index.html"), Page);
    web.loadUrl(QUrl("https://m.example.com/pay/index.html"));
    ASSERT_TRUE(settle());
    delegate.calls.clear();
    delegate.refusePrefix = "https://m.example.com/pay_return";

    web.clickLink(QUrl("/pay_return?order=88&status=9000"));
    EXPECT_EQ(delegate.calls, QStringList({"should https://m.example.com/pay_return?order=88&status=9000 no"}));
    EXPECT_EQ(delegate.asked.last().query(), "order=88&status=9000");
    EXPECT_EQ(delegate.types.last(), int(WebView::NavigationTypeLinkClicked));
    EXPECT_FALSE(web.isLoading());
    EXPECT_EQ(pages->requests().size(), 1);
    EXPECT_EQ(web.url(), QUrl("https://m.example.com/pay/index.html"));
}

TEST_F(WebFixture, RefusedRedirectEndsTheLoadAsInterrupted) {
    pages->addRedirect(QUrl("https://m.example.com/pay"), QUrl("https://m.example.com/pay_return?status=9000"));
    delegate.refusePrefix = "https://m.example.com/pay_return";
    WebRequest post(QUrl("https://m.example.com/pay"));
    post.method = "POST";
    post.body = "order=88";
    web.loadRequest(post);
    ASSERT_TRUE(settle());
    EXPECT_EQ(delegate.asked.first().body, "order=88");
    EXPECT_EQ(delegate.calls, QStringList({"should https://m.example.com/pay yes", "start",
                                           "should https://m.example.com/pay_return?status=9000 no", "fail 102"}));
    EXPECT_EQ(delegate.asked.last().method, "GET");  // a 302 turns the POST into a GET
    EXPECT_EQ(pages->requests().size(), 1);
}

TEST_F(WebFixture, HistoryGoesBackAndForwardAndAsksEachTime) {
    pages->addPage(QUrl("https://m.example.com/a.html"), "<p>A <a href=\"b.html\">b</a></p>");
    pages->addPage(QUrl("https://m.example.com/b.html"), "<p>B</p>");
    web.loadUrl(QUrl("https://m.example.com/a.html"));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(web.canGoBack());
    web.clickLink(QUrl("b.html"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(web.text().contains("B"));
    EXPECT_TRUE(web.canGoBack());
    web.goBack();
    ASSERT_TRUE(settle());
    EXPECT_EQ(web.url(), QUrl("https://m.example.com/a.html"));
    EXPECT_TRUE(web.canGoForward());
    web.reload();
    ASSERT_TRUE(settle());
    EXPECT_EQ(delegate.types, QList<int>({WebView::NavigationTypeOther, WebView::NavigationTypeLinkClicked,
                                          WebView::NavigationTypeBackForward, WebView::NavigationTypeReload}));
    web.goForward();
    ASSERT_TRUE(settle());
    EXPECT_EQ(web.url(), QUrl("https://m.example.com/b.html"));
}

TEST_F(WebFixture, HtmlStringUsesItsBaseAndNeverOpensLocalFiles) {
    web.loadHTMLString("<p>规则 <a href=\"rules/2.html\">more</a></p>", QUrl("https://m.example.com/help/"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(delegate.calls, QStringList({"should https://m.example.com/help/ yes", "start", "finish"}));
    EXPECT_TRUE(web.text().contains("规则"));
    delegate.refusePrefix = "https://m.example.com/help/rules";
    web.clickLink(QUrl("rules/2.html"));
    EXPECT_EQ(delegate.calls.last(), "should https://m.example.com/help/rules/2.html no");

    delegate.calls.clear();
    web.loadUrl(QUrl::fromLocalFile("/etc/passwd"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(delegate.calls.last(), "fail -1002");
    EXPECT_TRUE(pages->requests().isEmpty());
    EXPECT_FALSE(web.text().contains("root:"));
}

TEST_F(WebFixture, StopAndFailureReachTheDelegate) {
    pages->addFailure(QUrl("https://m.example.com/down"), Error{"NSURLErrorDomain", -1001, "timed out"});
    web.loadUrl(QUrl("https://m.example.com/down"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(delegate.failure.code, -1001);

    web.loadUrl(QUrl("https://m.example.com/slow"));
    web.stopLoading();
    EXPECT_FALSE(web.isLoading());
    EXPECT_EQ(delegate.calls.last(), "fail -999");
    TestSupport::processEvents();
    EXPECT_EQ(delegate.calls.last(), "fail -999");  // the cancelled answer never lands
}

// An error answer or an answer that is no page ends as a failed load and none of its body is
// shown; the page shown before stays.
TEST_F(WebFixture, ErrorAnswersAndAnswersThatAreNoPageFailAndShowNothing) {
    pages->addPage(QUrl("https://m.example.com/ok.html"), "<html><body><p>第一页</p></body></html>");
    web.loadUrl(QUrl("https://m.example.com/ok.html"));
    ASSERT_TRUE(settle());
    struct Case {
        const char *path;
        QByteArray body, type;
        int status;
    } cases[] = {
        {"/missing.html", R"({"result":"0","error":"10404","message":"接口不存在"})", "application/json", 404},
        {"/broken.html", "<html><body>服务器内部错误</body></html>", "text/html", 500},
        {"/api.json", R"({"result":"0","error":"10404","message":"接口不存在"})", "application/json; charset=utf-8", 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const QUrl url(QStringLiteral("https://m.example.com") + c.path);
        pages->addPage(url, c.body, c.type, c.status);
        delegate.calls.clear();
        web.loadUrl(url);
        ASSERT_TRUE(settle());
        ASSERT_EQ(delegate.calls.size(), 3);
        EXPECT_TRUE(delegate.calls.last().startsWith("fail")) << delegate.calls.last().toStdString();
        const QString text = web.text();
        EXPECT_FALSE(text.contains("10404") || text.contains(QStringLiteral("错误")));
        EXPECT_TRUE(text.contains(QStringLiteral("第一页")));
        EXPECT_EQ(web.url(), QUrl("https://m.example.com/ok.html"));
    }
}

// Answers a query through the callback, waiting for it.
QVariant query(WebView &web, const QString &script) {
    std::optional<QVariant> answer;
    web.evaluateJavaScript(script, [&](const QVariant &value) { answer = value; });
    TestSupport::waitForPage([&] { return answer.has_value(); });
    return answer.value_or(QVariant(QStringLiteral("<no answer>")));
}

// A finger's press-move-release scrolls the page as every list does, a tap still follows a
// link, and a bar laid over the view's bottom leaves the page's end above it.
TEST(WebDrag, DragsScrollTheWholePageAboveTheBarThatCoversIt) {
    auto pages = std::make_shared<ScriptedWebPageLoader>();
    Recorder delegate;
    QWidget screen;
    screen.resize(320, 416);
    auto *web = new WebView(&screen);
    web->setLoader(pages);
    web->setDelegate(&delegate);
    web->setGeometry(0, 0, 320, 416);
    auto *bar = new QWidget(&screen);
    bar->setGeometry(0, 356, 320, 60);
    bar->setStyleSheet("background: black");
    screen.show();
    QByteArray body = "<html><body style=\"margin:0\"><a id=link href=\"https://m.example.com/next.html\">"
                      "<div style=\"height:60px\">下一页</div></a>";
    for (int i = 0; i < 60; ++i) body += "<p style=\"height:30px;margin:0\">第" + QByteArray::number(i) + "行</p>";
    body += "<p id=last style=\"height:30px;margin:0\">最后一行</p></body></html>";
    pages->addPage(QUrl("https://m.example.com/long.html"), body);
    pages->addPage(QUrl("https://m.example.com/next.html"), "<html><body>下一页</body></html>");
    web->loadUrl(QUrl("https://m.example.com/long.html"));
    ASSERT_TRUE(TestSupport::waitForPage([&] { return !web->isLoading(); }));
    EXPECT_EQ(web->coveredBottom(), 60);
    const auto scrollY = [&] { return query(*web, "window.scrollY").toDouble(); };
    ASSERT_EQ(scrollY(), 0);

    // One drag of 200 points up moves the page by about as much.
    Fingertip::drag(web, QPoint(160, 300), QPoint(160, 100));
    ASSERT_TRUE(TestSupport::waitForPage([&] { return scrollY() > 150; })) << scrollY();
    // Dragged to the end, the last line stands whole above the bar.
    for (int i = 0; i < 15; ++i) Fingertip::drag(web, QPoint(160, 340), QPoint(160, 20));
    const auto lastBottom = [&] {
        return query(*web, "document.getElementById('last').getBoundingClientRect().bottom").toDouble();
    };
    ASSERT_TRUE(TestSupport::waitForPage([&] { return lastBottom() > 0 && lastBottom() <= 356; }))
        << lastBottom();
    EXPECT_GT(lastBottom(), 300);

    // Back at the top, a tap on the link follows it.
    for (int i = 0; i < 15; ++i) Fingertip::drag(web, QPoint(160, 20), QPoint(160, 340));
    ASSERT_TRUE(TestSupport::waitForPage([&] { return scrollY() == 0; }));
    delegate.calls.clear();
    Fingertip::tap(web, QPoint(40, 30));
    ASSERT_TRUE(TestSupport::waitForPage([&] { return web->url() == QUrl("https://m.example.com/next.html"); }));
    EXPECT_TRUE(delegate.calls.value(0).startsWith("should https://m.example.com/next.html"));
}

TEST_F(WebFixture, APagesScriptsRunAndWhatTheyDoIsAskedFirst) {
    pages->addPage(QUrl("https://m.example.com/pay/index.html"),
                   "<html><body><p id=p>支付</p><a id=back href=\"/pay_return?status=9000\">返回</a>"
                   "<script>document.getElementById('p').dataset.sum = 6 * 7;"
                   "document.title = '订单' + document.getElementById('p').dataset.sum;</script>"
                   "</body></html>");
    web.loadUrl(QUrl("https://m.example.com/pay/index.html"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(web.engineView());
    EXPECT_EQ(query(web, "document.title").toString(), "订单42");
    EXPECT_EQ(query(web, "document.getElementById('p').dataset.sum").toString(), "42");

    // The page moves itself and follows its own link: each is asked, and a refusal stops it.
    delegate.calls.clear();
    delegate.refusePrefix = "https://m.example.com/pay_return";
    query(web, "location.href = 'https://m.example.com/pay_return?status=6001'; 0");
    ASSERT_TRUE(TestSupport::waitForPage([&] { return !delegate.calls.isEmpty(); }));
    query(web, "document.getElementById('back').click(); 0");
    ASSERT_TRUE(TestSupport::waitForPage([&] { return delegate.calls.size() >= 2; }));
    EXPECT_EQ(delegate.calls, QStringList({"should https://m.example.com/pay_return?status=6001 no",
                                           "should https://m.example.com/pay_return?status=9000 no"}));
    EXPECT_EQ(delegate.types.last(), int(WebView::NavigationTypeLinkClicked));
    EXPECT_EQ(web.url(), QUrl("https://m.example.com/pay/index.html"));
    EXPECT_EQ(query(web, "document.title").toString(), "订单42");

    // An allowed one is fetched through the loader and shown.
    pages->addPage(QUrl("https://m.example.com/next.html"), "<title>下一页</title><p>next</p>");
    // Waits for the view's load to end and the engine to name the new page's title, not for
    // an address that changes before the page is there.
    bool finished = false;
    QObject::connect(&web, &WebView::loadFinished, &web, [&] { finished = true; });
    query(web, "location.href = '/next.html'; 0");
    ASSERT_TRUE(TestSupport::waitForPage(
        [&] { return finished && web.engineView()->property("title").toString() == "下一页"; }));
    EXPECT_EQ(web.url().path(), "/next.html");
    EXPECT_EQ(query(web, "document.title").toString(), "下一页");
}

TEST_F(WebFixture, HtmlTextHandedInRunsNoScript) {
    web.loadHTMLString("<title>规则</title><p>规则</p><script>document.title = 'ran'</script>",
                       QUrl::fromLocalFile("/etc/"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(query(web, "document.title").toString(), "规则");
    // A file base is never the page's address.
    EXPECT_NE(query(web, "location.protocol").toString(), "file:");
    EXPECT_TRUE(query(web, "document.body.innerText").toString().contains("规则"));
}

// A loopback server whose pages say which cookie reached them.
struct CookieEchoServer {
    QTcpServer server;
    CookieEchoServer() {
        server.listen(QHostAddress::Any);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray head = socket->readAll();
                    QByteArray cookie = "none";
                    for (const QByteArray &line : head.split('\n'))
                        if (line.toLower().startsWith("cookie:")) cookie = line.mid(7).trimmed();
                    const QByteArray body = "<html><head><title>" + cookie + "</title></head><body>" +
                                            cookie + "</body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                  "Access-Control-Allow-Origin: *\r\nConnection: close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString base(const QString &host) const {
        return QString("http://%1:%2").arg(host).arg(server.serverPort());
    }
};

// A web view that loads through the network, as the app's pages do.
struct NetworkView {
    WebView web;
    NetworkView() {
        web.setLoader(std::make_shared<NetworkWebPageLoader>());
        web.resize(320, 400);
    }
    bool load(const QString &url) {
        web.loadUrl(QUrl(url));
        return TestSupport::waitForPage([&] { return !web.isLoading(); });
    }
};

TEST(WebLogin, TheLoginCookieReachesTheApiHostsPagesAndNoOtherHosts) {
    CookieEchoServer server;
    ASSERT_TRUE(server.server.isListening());
    WebView::setLoginCookieSource(QUrl(server.base("127.0.0.1") + "/msapi/"),
                                  [] { return QStringLiteral("PHPSESSID=s3cr3t; lanqi_uid=7"); });
    NetworkView view;
    WebView &web = view.web;
    auto loaded = [&](const QString &url) { return view.load(url); };
    ASSERT_TRUE(loaded(server.base("127.0.0.1") + "/msapi/help.html"));
    EXPECT_TRUE(web.text().contains("PHPSESSID=s3cr3t")) << web.text().toStdString();
    // The page's own requests to its host carry it too, from the engine's profile.
    query(web, "fetch('/msapi/echo').then(r => r.text()).then(t => window.echoed = t); 0");
    ASSERT_TRUE(TestSupport::waitForPage([&] { return query(web, "window.echoed || ''").toString() != ""; }));
    EXPECT_TRUE(query(web, "window.echoed").toString().contains("PHPSESSID=s3cr3t"));

    ASSERT_TRUE(loaded(server.base("localhost") + "/partner/login.html"));
    EXPECT_FALSE(web.text().contains("s3cr3t"));
    EXPECT_TRUE(web.text().contains("none"));
    WebView::setLoginCookieSource({}, {});
}

// After a logout the engine's store keeps none of the login cookies, whether the next page comes
// first or the logout road brings the store in line itself; the other cookies stay.
TEST(WebLogin, AfterALogoutThePagesOwnRequestsCarryNoLoginCookie) {
    CookieEchoServer server;
    ASSERT_TRUE(server.server.isListening());
    const QString origin = server.base("127.0.0.1");
    for (const bool nextPage : {true, false}) {
        SCOPED_TRACE(nextPage ? "the next page" : "the logout road");
        QString header = QStringLiteral("PHPSESSID=s3cr3t; account=qiqi; tk=t0k3n");
        WebView::setLoginCookieSource(QUrl(origin + "/msapi/"), [&header] { return header; },
                                      {QStringLiteral("account"), QStringLiteral("tk")});
        NetworkView view;
        WebView &web = view.web;
        auto loaded = [&](const QString &url) { return view.load(url); };
        // What the page's own request to its host carries, from the engine's store.
        int asked = 0;
        auto echoed = [&] {
            const QString name = QStringLiteral("echo%1").arg(++asked);
            query(web, QStringLiteral("fetch('/msapi/echo').then(r => r.text()).then(t => window.%1 = t); 0").arg(name));
            if (!TestSupport::waitForPage(
                    [&] { return query(web, "window." + name + " || ''").toString() != ""; }))
                return QStringLiteral("no answer");
            return query(web, "window." + name).toString();
        };
        ASSERT_TRUE(loaded(origin + "/msapi/help.html"));
        ASSERT_TRUE(echoed().contains("tk=t0k3n"));

        header = QStringLiteral("PHPSESSID=s3cr3t");
        if (nextPage)
            ASSERT_TRUE(loaded(origin + "/msapi/about.html"));
        else
            WebView::syncLoginCookies();
        // The store drops them as it goes; each answer is read whole before the next is asked.
        QString last;
        EXPECT_TRUE(TestSupport::waitForPage([&] {
            last = echoed();
            return !last.contains("tk=") && !last.contains("account=");
        })) << last.toStdString();
        EXPECT_TRUE(last.contains("PHPSESSID=s3cr3t")) << last.toStdString();
    }
    WebView::setLoginCookieSource({}, {});
}

// The network loader against a tiny server on loopback: a redirect comes back to the view.
TEST(NetworkWebPageLoader, HandsRedirectsBackAndReadsPages) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            const QByteArray head = socket->readAll();
            if (head.startsWith("GET /start"))
                socket->write("HTTP/1.1 302 Found\r\nLocation: /done?x=1\r\nContent-Length: 0\r\n\r\n");
            else
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                              "Content-Length: 12\r\nConnection: close\r\n\r\n<p>done</p>\n");
            socket->flush();
        });
    });
    const QString base = QString("http://127.0.0.1:%1").arg(server.serverPort());
    Recorder delegate;
    WebView web;
    web.setLoader(std::make_shared<NetworkWebPageLoader>());
    web.setDelegate(&delegate);
    web.loadUrl(QUrl(base + "/start"));
    ASSERT_TRUE(TestSupport::waitForPage([&] { return !web.isLoading(); }));
    EXPECT_EQ(delegate.calls, QStringList({"should " + base + "/start yes", "start",
                                           "should " + base + "/done?x=1 yes", "finish"}));
    EXPECT_TRUE(web.text().contains("done"));
}

// Pages of any length, made as they are sent, so that the test holds none of them: a page of
// `length` bytes (its length announced or not) or one that never ends (a negative length).
struct StreamingServer {
    struct Page {
        QByteArray type;
        qint64 length;
        bool announced = false;
    };
    QTcpServer server;
    QHash<QByteArray, Page> pages;
    qint64 sent = 0;

    StreamingServer() {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }
    QString url(const QString &path) const { return QString("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path); }

private:
    void answer(QTcpSocket *socket) {
        const QByteArray head = socket->readAll();
        if (socket->property("answering").toBool() || !head.contains("\r\n\r\n")) return;
        socket->setProperty("answering", true);
        const Page page = pages.value(head.split(' ').value(1));
        QByteArray headers = "HTTP/1.1 200 OK\r\nContent-Type: " + page.type + "\r\nConnection: close\r\n";
        if (page.announced) headers += "Content-Length: " + QByteArray::number(page.length) + "\r\n";
        socket->write(headers + "\r\n");
        const QByteArray piece = QByteArray("<p>页面</p>\n").repeated(4096);
        auto left = std::make_shared<qint64>(page.length);
        const auto pump = [this, socket, piece, left] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024 &&
                   *left != 0) {
                const qint64 size = *left < 0 ? piece.size() : std::min<qint64>(piece.size(), *left);
                socket->write(piece.constData(), size);
                sent += size;
                if (*left > 0) *left -= size;
            }
            if (*left == 0 && socket->bytesToWrite() == 0) socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        pump();
    }
};

// A huge page and pages that never end stop at the bound as they arrive and fail with words; the
// page shown before stays, and the next page loads.
TEST(WebBounds, HugeAndEndlessAnswersStopAtTheBoundAndFailWithWords) {
    StreamingServer server;
    ASSERT_TRUE(server.server.isListening());
    const qint64 megabytes300 = 300LL * 1024 * 1024;
    server.pages.insert("/first.html", {"text/html; charset=utf-8", 2048, true});
    server.pages.insert("/next.html", {"text/html; charset=utf-8", 4096, false});
    struct Case {
        const char *path;
        StreamingServer::Page page;
    } cases[] = {
        {"/announced.html", {"text/html; charset=utf-8", megabytes300, true}},
        {"/unannounced.html", {"text/html; charset=utf-8", megabytes300, false}},
        {"/endless.html", {"text/html", -1, false}},
        {"/endless.txt", {"text/plain", -1, false}},
        {"/endless.png", {"image/png", -1, false}},
    };
    Recorder delegate;
    WebView web;
    web.setLoader(std::make_shared<NetworkWebPageLoader>());
    web.setDelegate(&delegate);
    web.resize(320, 400);
    web.loadUrl(QUrl(server.url("/first.html")));
    ASSERT_TRUE(TestSupport::waitForPage([&] { return !web.isLoading(); }));
    ASSERT_TRUE(web.text().contains(QStringLiteral("页面")));
    const QUrl first = web.url();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        server.pages.insert(c.path, c.page);
        server.sent = 0;
        delegate.calls.clear();
        web.loadUrl(QUrl(server.url(c.path)));
        ASSERT_TRUE(TestSupport::waitForPage([&] { return !web.isLoading(); }));
        EXPECT_EQ(delegate.calls.last(), "fail -1103");
        EXPECT_FALSE(delegate.failure.description.trimmed().isEmpty());
        // Stopped near the bound of its kind, far short of the page.
        EXPECT_LT(server.sent, WebView::maximumAnswerBytes(c.page.type) + 48 * 1024 * 1024) << server.sent;
        EXPECT_EQ(web.url(), first);
    }
    web.loadUrl(QUrl(server.url("/next.html")));
    ASSERT_TRUE(TestSupport::waitForPage([&] { return !web.isLoading(); }));
    EXPECT_EQ(delegate.calls.last(), "finish");
    EXPECT_EQ(web.url(), QUrl(server.url("/next.html")));
}

// A page whose bytes trickle in, one every tenth of a second and never ending, fails with a
// time-out once its request's time-out has passed since it started, however recently a byte
// came; its connection is closed and nothing of it is shown. Its pictures are bounded alike.
TEST(WebBounds, APageThatTricklesInFailsAtItsTimeOut) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    TrickleServer server("text/html; charset=utf-8");
    Recorder delegate;
    WebView web;
    web.setLoader(std::make_shared<NetworkWebPageLoader>());
    web.setDelegate(&delegate);
    web.resize(320, 400);
    struct Case {
        const char *path;
        double timeout;
    } cases[] = {{"page.html", 20}, {"login.html", 60}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        delegate.calls.clear();
        WebRequest request(QUrl(server.url(c.path)));
        request.timeoutSeconds = c.timeout;
        const int answered = server.answered(), sent = server.bytesSent();
        web.loadRequest(request);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return server.answered() > answered && server.bytesSent() >= sent + 3; }));
        clock.advance(c.timeout - 0.5);
        TestSupport::processEvents(0);
        EXPECT_TRUE(web.isLoading());
        clock.advance(1.0);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !web.isLoading(); }));
        EXPECT_EQ(delegate.calls.last(), "fail -1001");
        EXPECT_TRUE(web.url().isEmpty());
        EXPECT_TRUE(web.text().trimmed().isEmpty());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return server.openConnections() == 0; }));
    }
}

// A picture of the page that trickles in (the engine loads it) holds the page's load only until
// the request's time-out has passed: the page shown then counts as loaded, the picture is given
// up and its connection closed.
TEST(WebBounds, APictureThatTricklesInAPageEndsAtTheTimeOut) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    TrickleServer server("image/png");
    auto pages = std::make_shared<ScriptedWebPageLoader>();
    const QUrl page("http://127.0.0.1:9/picture.html");
    pages->addPage(page, QStringLiteral("<html><body><p>有图</p><img src=\"%1\"></body></html>")
                             .arg(server.url("slow.png"))
                             .toUtf8());
    Recorder delegate;
    WebView web;
    web.setLoader(pages);
    web.setDelegate(&delegate);
    web.resize(320, 400);
    web.loadUrl(page);
    ASSERT_TRUE(TestSupport::waitForPage([&] { return server.bytesSent() >= 3 && web.engineView(); }));
    clock.advance(19.5);
    TestSupport::processEvents(0);
    EXPECT_TRUE(web.isLoading());
    clock.advance(1.0);
    EXPECT_FALSE(web.isLoading());
    EXPECT_EQ(delegate.calls.last(), "finish");
    EXPECT_EQ(delegate.calls.count("finish"), 1);
    EXPECT_TRUE(TestSupport::waitForPage([&] { return server.openConnections() == 0; }));
    EXPECT_EQ(web.url(), page);
}

// A page stopped or replaced while it comes in lets go of its connection at once.
TEST(WebBounds, AStoppedOrReplacedPageClosesItsConnection) {
    TrickleServer server("text/html; charset=utf-8");
    Recorder delegate;
    WebView web;
    web.setLoader(std::make_shared<NetworkWebPageLoader>());
    web.setDelegate(&delegate);
    web.loadUrl(QUrl(server.url("first.html")));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.bytesSent() >= 1 && server.openConnections() == 1; }));
    web.loadUrl(QUrl(server.url("second.html")));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.answered() == 2; }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.openConnections() == 1; }));
    web.stopLoading();
    EXPECT_EQ(delegate.calls.last(), "fail -999");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.openConnections() == 0; }));
}

// Whether this process has the web engine's libraries mapped.
bool engineMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Not a test of its own: the first pages of a fresh process, while the engine's module is
// still loading (it loads once a process), skipped in a normal run. Answers whether the case held.
TEST(WebEngineChild, FirstPages) {
    const std::optional<QString> which = TestSupport::childCase();
    if (!which) GTEST_SKIP() << "runs only as the child of a test";
    if (engineMapped()) return TestSupport::answerParent(false);
    auto pages = std::make_shared<ScriptedWebPageLoader>();
    pages->addPage(QUrl("https://m.example.com/a.html"), "<html><body><p>第一页</p></body></html>");
    pages->addPage(QUrl("https://m.example.com/b.html"), "<html><body><p>第二页</p></body></html>");
    Recorder delegate;
    bool held = true;  // what the case holds before the page is shown
    if (*which == "offered") {
        // A screen that offers a page opens: the module loads while the window's loop runs on,
        // with no page asked for.
        WebView::prepareEngine();
        held = TestSupport::waitForPage([] { return engineMapped(); }) && QApplication::allWidgets().isEmpty();
    } else if (*which == "warmed") {
        // The engine started ahead, its blank page with a renderer: nothing of it is a widget,
        // and the page asked for afterwards is shown as ever.
        WebView::setEngineWarmUpEnabled(true);
        WebView::warmEngine();
        held = TestSupport::waitForPage([] {
            return TestSupport::engineProcesses(1) > 0 && TestSupport::engineProcesses(2) > 0;
        }) && QApplication::allWidgets().isEmpty();
    }
    WebView web;
    web.setLoader(pages);
    web.setDelegate(&delegate);
    web.resize(320, 400);
    // The pages are answered on the loop's next turn, before the module (made in this turn) has
    // come, unless it was asked for ahead.
    web.loadUrl(QUrl("https://m.example.com/a.html"));
    QString expected = QStringLiteral("第一页");
    if (*which == "replaced" || *which == "stopped") {
        if (*which == "stopped") {
            QCoreApplication::processEvents();
            held = web.isLoading() && !web.engineView() && pages->requests().size() == 1;
            web.stopLoading();
            held = held && delegate.calls.last() == "fail -999";
        }
        web.loadUrl(QUrl("https://m.example.com/b.html"));
        expected = QStringLiteral("第二页");
    }
    const bool ended = TestSupport::waitForPage([&] { return !web.isLoading(); });
    const auto pageSays = [&] {
        bool says = false;
        web.evaluateJavaScript(QStringLiteral("document.body.innerText"),
                               [&](const QVariant &value) { says = value.toString().contains(expected); });
        return TestSupport::waitForPage([&] { return says; });
    };
    bool shown = ended && web.engineView() && pageSays();
    // A page left behind while the module loaded is never shown over the one that came after.
    TestSupport::processEvents(50);
    shown = shown && pageSays();
    TestSupport::answerParent(held && ended && shown && delegate.calls.count("finish") == 1 &&
                              delegate.calls.last() == "finish");
}

// The engine's module loads off the window's thread once a screen that offers a page opens;
// a page that arrives while it loads is shown once it is there, and a page replaced or stopped
// meanwhile never is. An engine started ahead shows the page asked for afterwards as ever.
TEST(WebEngineModule, LoadsAheadAndShowsWhatArrivesMeanwhile) {
    for (const char *which : {"offered", "warmed", "first page", "replaced", "stopped"}) {
        SCOPED_TRACE(which);
        EXPECT_EQ(TestSupport::runChildTest("WebEngineChild.*", QString::fromLatin1(which), qint64(1) << 32),
                  std::optional<bool>(true));
    }
}

// Whatever loader brings a page, one over the bound is never laid out.
TEST_F(WebFixture, APageOverTheBoundFromAnyLoaderFails) {
    pages->addPage(QUrl("https://m.example.com/ok.html"), "<html><body><p>第一页</p></body></html>");
    pages->addPage(QUrl("https://m.example.com/big.html"), QByteArray("<p>页</p>").repeated(WebView::kMaximumPageBytes / 8 + 1));
    web.loadUrl(QUrl("https://m.example.com/ok.html"));
    ASSERT_TRUE(settle());
    web.loadUrl(QUrl("https://m.example.com/big.html"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(delegate.calls.last(), "fail -1103");
    EXPECT_TRUE(web.text().contains(QStringLiteral("第一页")));
}

}  // namespace
