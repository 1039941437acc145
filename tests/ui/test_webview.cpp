#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "support/TestSupport.h"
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
        return TestSupport::waitUntil([&] { return !web.isLoading(); });
    }
};

const QByteArray Page =
    "<html><head><title>订单支付</title><script>alert('x'); document.body.innerText='hacked'</script></head>"
    "<body onload=\"steal()\"><p>支付成功</p><a href=\"/pay_return?order=88&amp;status=9000\">返回</a>"
    "<a href=\"next.html\">下一页</a></body></html>";

TEST_F(WebFixture, LoadsAPageAndAnswersItsQueriesWithoutRunningScripts) {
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
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !web.isLoading(); }, 10000));
    EXPECT_EQ(delegate.calls, QStringList({"should " + base + "/start yes", "start",
                                           "should " + base + "/done?x=1 yes", "finish"}));
    EXPECT_TRUE(web.text().contains("done"));
}

}  // namespace
