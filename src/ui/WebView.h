#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Clock.h"
#include "platform/Error.h"
#include "ui/PageEngine.h"
#include "ui/ViewExtensions.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTextBrowser;

// What a web view asks to load.
struct WebRequest {
    // The phone's cache policies, by their values.
    enum CachePolicy {
        UseProtocolCachePolicy = 0,
        ReloadIgnoringLocalCacheData = 1,
        ReturnCacheDataElseLoad = 2,
        ReturnCacheDataDontLoad = 3,
        ReloadIgnoringLocalAndRemoteCacheData = 4,
    };

    WebRequest() = default;
    explicit WebRequest(const QUrl &address) : url(address) {}

    QUrl url;
    QByteArray method = "GET";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int cachePolicy = UseProtocolCachePolicy;
    double timeoutSeconds = 20;

    QString query() const { return url.query(QUrl::FullyEncoded); }
};

// What came back: a page (any HTTP status), a redirect, or a failure before any answer.
struct WebResponse {
    QUrl url;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QUrl redirect;                // set for a 3xx answer with a Location
    std::optional<Error> error;  // transport failures only
};

// Fetches pages for web views. The kit's own uses QNetworkAccessManager; the network layer or
// a test puts another in its place.
class WebPageLoader {
public:
    virtual ~WebPageLoader() = default;
    // Starts a load; done is called once, on the main thread, unless cancel(id) came first.
    virtual int load(const WebRequest &request, std::function<void(const WebResponse &)> done) = 0;
    virtual void cancel(int id) = 0;
};

// Plain HTTP(S): the request's time-out (20 s unless it says otherwise) bounds the whole answer
// (a page whose bytes trickle in fails with -1001 then), redirects handed back
// to the web view, TLS errors never ignored. An answer over WebView::maximumAnswerBytes is
// stopped as it arrives and fails.
class NetworkWebPageLoader : public WebPageLoader {
public:
    NetworkWebPageLoader();
    ~NetworkWebPageLoader() override;
    int load(const WebRequest &request, std::function<void(const WebResponse &)> done) override;
    void cancel(int id) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QHash<int, QPointer<QNetworkReply>> m_replies;
    int m_next = 0;
};

// Pages scripted by a test, answered on the next event-loop turn; everything asked is recorded.
// An address with no page answers 404 with an empty body.
class ScriptedWebPageLoader : public WebPageLoader {
public:
    ScriptedWebPageLoader();
    ~ScriptedWebPageLoader() override;
    void addPage(const QUrl &url, const QByteArray &body, const QByteArray &contentType = "text/html; charset=utf-8",
                 int status = 200);
    void addRedirect(const QUrl &from, const QUrl &to, int status = 302);
    void addFailure(const QUrl &url, const Error &error);
    QList<WebRequest> requests() const { return m_requests; }

    int load(const WebRequest &request, std::function<void(const WebResponse &)> done) override;
    void cancel(int id) override;

private:
    QHash<QString, WebResponse> m_pages;
    QList<WebRequest> m_requests;
    QHash<int, bool> m_live;
    std::unique_ptr<QObject> m_context;
    int m_next = 0;
};

class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Answering false refuses the load.
    virtual bool webViewShouldStartLoadWithRequest(WebView *, const WebRequest &, int navigationType) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView *) {}
    virtual void webViewDidFinishLoad(WebView *) {}
    virtual void webViewDidFailLoadWithError(WebView *, const Error &) {}
};

// A web view over Qt WebEngine. Top-level pages come through the loader (so every load,
// link tap, redirect, history step, reload and in-page navigation is put to the delegate
// first) and are shown by the engine, which runs their scripts and styles. The engine's
// module (ui/PageEngine.h) is loaded ahead (prepareEngine) or with the first page. HTML text handed
// in (loadHTMLString) renders with JavaScript off and a non-file base. Only http(s) pages
// load; no page reads local files. The finish callback comes once the engine has the page, at
// the latest when the request's time-out has passed since it was handed over (what the page
// still loads, a picture that trickles in, is given up then).
// Page queries run in the page through evaluateJavaScript; the older synchronous query
// answers the common ones from the page as loaded (before its scripts ran).
class WebView : public QWidget, private PageEngineHost {
    Q_OBJECT
public:
    enum NavigationType {
        NavigationTypeLinkClicked = 0,
        NavigationTypeFormSubmitted = 1,
        NavigationTypeBackForward = 2,
        NavigationTypeReload = 3,
        NavigationTypeFormResubmitted = 4,
        NavigationTypeOther = 5,
    };

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    // The most of an answer a view takes: a page's markup or text up to 512 KB, a picture
    // shown as a page up to the picture bound. A shop page's markup is tens of kilobytes (its
    // pictures come apart), and the page is laid out on the window's thread, where 512 KB
    // already takes most of a second.
    static constexpr qint64 kMaximumPageBytes = 512 * 1024;
    static qint64 maximumAnswerBytes(const QByteArray &contentType);
    // The failure of an answer over it, in words the shopper can read.
    static Error answerTooLargeError();

    // The loader new web views use (the kit's network loader unless replaced).
    static void setDefaultLoader(std::shared_ptr<WebPageLoader> loader);
    static std::shared_ptr<WebPageLoader> defaultLoader();
    void setLoader(std::shared_ptr<WebPageLoader> loader);

    void setDelegate(WebViewDelegate *delegate) { m_delegate = delegate; }
    WebViewDelegate *delegate() const { return m_delegate.get(); }

    void loadRequest(const WebRequest &request);
    void loadUrl(const QUrl &url) { loadRequest(WebRequest{url}); }
    void loadHTMLString(const QString &html, const QUrl &baseUrl = {});

    bool canGoBack() const { return m_index > 0; }
    bool canGoForward() const { return m_index >= 0 && m_index + 1 < m_history.size(); }
    void goBack();
    void goForward();
    void reload();
    void stopLoading();
    bool isLoading() const { return m_loading; }

    // The request of the page shown (empty before the first load).
    WebRequest request() const;
    QUrl url() const { return m_url; }
    QString html() const { return m_html; }
    QString title() const;
    QString text() const;

    // Answers the page queries screens make ("document.body.innerText", "document.title",
    // "document.location.href", "document.body.scrollHeight", ...); anything else answers an
    // empty text and runs nothing.
    QString stringByEvaluatingJavaScriptFromString(const QString &script) const;
    // Runs script in the page shown and answers its value through done, on the main thread
    // (an invalid value when no page is shown or the view went away).
    void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> done);
    // The engine's view (a QWebEngineView), made with the first page shown.
    QWidget *engineView() const { return m_engine ? m_engine->view() : nullptr; }

    // The API client's login cookies (a "Cookie" header text of the moment): sent with the
    // page loads of the API host and put into the engine's profile for that host alone.
    // loginNames are the cookies the header carries only while a shopper is logged in.
    static void setLoginCookieSource(const QUrl &apiBase, std::function<QString()> cookieHeader,
                                     QStringList loginNames = {});
    // Brings the engine's profile in line with the header of the moment: its pairs in, and the
    // login cookies it no longer carries (after a logout) out, in memory and on disk.
    static void syncLoginCookies();
    // Sets what the engine needs before the application object exists: the software scene
    // graph and no GPU (headless machines), and no sandbox when running as root, where the
    // engine refuses to start with it. Variables already set are left alone.
    static void prepareEngineEnvironment();
    // Starts loading the engine's module on a thread of its own, once a run, so that the first
    // page finds it there: called by the screens that offer a page as they open (and by every
    // web view as it is made). A page that arrives meanwhile is shown once the load ends; the
    // window's thread never waits for it. Main thread only; does nothing elsewhere.
    static void prepareEngine();
    // Starts the engine ahead of the first page, so that the tap that opens it waits for
    // neither the engine's start (which waits on the window's thread for its helper processes)
    // nor its first renderer: with the module loaded (prepareEngine, called here) and the
    // window left alone for a moment, the engine starts in one turn of the window's loop and a
    // blank page starts its first renderer in a later one. Called by the screens whose links
    // open pages (a product's detail); does nothing once a page was made, or when turned off.
    static void warmEngine();
    // The same head start behind a view that no touch reaches while it is shown (the launch
    // cover): each step as soon as the module is there, touches or not, while the view is shown
    // and secondsLeft (the time it stays up yet) leaves room for the step's hold, so that the
    // view does not stay longer for it. What is not done by then is left to warmEngine. Does
    // nothing, not even load the module, when turned off.
    static void warmEngineBehind(QWidget *cover, std::function<double()> secondsLeft);
    // On unless turned off (the tests turn it off, as they do animations).
    static void setEngineWarmUpEnabled(bool enabled);
    // Empties the cookie store of the engine's persistent profile of the current app container
    // (Library/Caches/WebKit).
    static void deleteAllEngineCookies();
    QSize sizeThatFits(const QSize &size) const;

    bool scalesPageToFit() const { return m_scalesToFit; }
    void setScalesPageToFit(bool scales) { m_scalesToFit = scales; }
    void setDataDetectorTypes(int types) { m_dataDetectors = types; }

    // As a tap on a link of the page.
    void clickLink(const QUrl &href);
    QTextBrowser *browser() const { return m_browser; }

    // The height at the bottom of the view that views stacked over it (a buy bar) cover; the
    // page gets that much room below its end, so its last lines can be scrolled into view.
    qreal coveredBottom() const;

signals:
    void loadStarted();
    void loadFinished();
    void loadFailed(const Error &error);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        Entry() = default;
        explicit Entry(const WebRequest &r) : request(r) {}
        WebRequest request;
        bool isHtml = false;
        QString html;
    };
    friend class WebPageView;

    void navigate(const Entry &entry, int type, int historyIndex);
    void fetch(const WebRequest &request, int historyIndex, int redirects);
    void commit(const Entry &entry, int historyIndex, const QUrl &shownUrl, const QString &html);
    void fail(const Error &error);
    QVariant imageFor(const QUrl &url);
    void takePicture(const QUrl &url, const QByteArray &bytes);
    void render(const QString &html, const QUrl &base, bool scripts);
    bool engineNavigation(const QUrl &url, int type, bool redirect, bool mainFrame) override;
    void engineLoadFinished(bool ok) override;
    void engineDocumentChanged() override;
    void engineAlert(const QString &message) override;
    void handAgainIfDropped();
    void boundEngineLoad();
    void verifyDocument();
    void markNextDocument();
    void finish();
    void watchTouches(QObject *object);
    void scrollPageBy(qreal dy);
    void keepEndAboveCover();

    QTextBrowser *m_browser;
    std::shared_ptr<WebPageLoader> m_loader;
    WeakDelegate<WebViewDelegate> m_delegate;
    QList<Entry> m_history;
    int m_index = -1;
    QUrl m_url;
    QString m_html;
    bool m_loading = false;
    int m_pendingId = -1;
    quint64 m_generation = 0;
    bool m_scalesToFit = false;
    int m_dataDetectors = 0;
    QHash<QUrl, QImage> m_images;
    QHash<QUrl, int> m_imageLoads;
    PageEngine *m_engine = nullptr;  // a child widget, made with the first page shown
    bool m_renderPending = false;  // the engine is taking a page we handed it
    QString m_renderHtml;          // that page, handed again if the engine drops it
    QUrl m_renderBase;
    bool m_renderScripts = false;
    int m_renderRetries = 0;
    quint64 m_documentMark = 0;    // the document handed last, as the engine shows it
    int m_verifyMisses = 0;        // checks that did not find it yet
    bool m_engineDriven = false;   // a form post the engine sends itself
    double m_engineTimeout = 20;   // the bound of what the engine loads for the page shown
    Timer m_engineDeadline;
    // A finger on the page: a press held back until it turns out a tap (handed on) or a drag
    // (which scrolls the page, as every list does).
    struct Touch {
        bool down = false;
        bool dragging = false;
        QPointer<QWidget> target;
        QPointF pressLocal, pressGlobal, last;
        bool replaying = false;
    } m_touch;
    qreal m_appliedCover = -1;
};
