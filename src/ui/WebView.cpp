#include "ui/WebView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <unistd.h>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSet>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "ui/AlertView.h"
#include "ui/BoundedPicture.h"
#include "platform/Modules.h"
#include "platform/TransferDeadline.h"

namespace {

constexpr int MaxRedirects = 10;

// What a web view shows of an answer: markup, plain text and pictures. An answer that names
// no type is taken as markup.
bool isShownContentType(const QByteArray &contentType) {
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type.isEmpty() || type == "text/html" || type == "application/xhtml+xml" || type == "text/plain" ||
           type.startsWith("image/");
}

Error urlError(int code, const QString &description) {
    return Error{QStringLiteral("NSURLErrorDomain"), code, description};
}

int urlErrorCode(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return -1001;
    case QNetworkReply::HostNotFoundError:
        return -1003;
    case QNetworkReply::ConnectionRefusedError:
        return -1004;
    case QNetworkReply::RemoteHostClosedError:
        return -1005;
    case QNetworkReply::SslHandshakeFailedError:
        return -1202;
    case QNetworkReply::ProtocolUnknownError:
        return -1002;
    default:
        return -1009;
    }
}

QString decodeBody(const QByteArray &body, const QByteArray &contentType) {
    const qsizetype at = contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray name = contentType.mid(at + 8).trimmed();
        const qsizetype end = name.indexOf(';');
        if (end >= 0)
            name = name.left(end);
        QStringDecoder decoder(name.replace("\"", "").constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    auto encoding = QStringConverter::encodingForHtml(body);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(body);
}

// Scripts never run here, and their source is not page text either.
QString withoutScripts(QString html) {
    static const QRegularExpression scripts(QStringLiteral("<script\\b[^>]*>.*?</script\\s*>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression handlers(QStringLiteral("\\son[a-z]+\\s*=\\s*(\"[^\"]*\"|'[^']*')"),
                                             QRegularExpression::CaseInsensitiveOption);
    return html.remove(scripts).remove(handlers);
}

QString pageKey(const QUrl &url) { return url.adjusted(QUrl::RemoveFragment).toString(); }

// Drops the loader's own handlers (each made with the reply as its context) and ends the
// transfer. A bare disconnect() would cut Qt's own link to its network thread as well, and the
// abort would never reach the connection, which then stayed open.
void endTransfer(QNetworkReply *reply) {
    reply->disconnect(reply);
    reply->abort();
    reply->deleteLater();
}

bool isPictureType(const QByteArray &contentType) {
    return contentType.split(';').first().trimmed().toLower().startsWith("image/");
}

}  // namespace

qint64 WebView::maximumAnswerBytes(const QByteArray &contentType) {
    return isPictureType(contentType) ? BoundedPicture::kMaximumBytes : kMaximumPageBytes;
}

Error WebView::answerTooLargeError() {
    return urlError(-1103, QStringLiteral("页面内容过大，无法显示"));
}

// The page itself: QTextBrowser that reads no files and opens nothing on its own.
class WebPageView : public QTextBrowser {
public:
    explicit WebPageView(WebView *owner) : QTextBrowser(owner), m_owner(owner) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        setFont(Fonts::system(14));
    }
    // The text ends above what covers the view's bottom.
    void setBottomRoom(int height) { setViewportMargins(0, 0, 0, height); }
    QVariant loadResource(int type, const QUrl &name) override {
        if (type == QTextDocument::ImageResource)
            return m_owner->imageFor(name);
        return {};
    }

private:
    WebView *m_owner;
};

namespace {
struct LoginCookies {
    QUrl apiBase;
    std::function<QString()> header;
    QStringList loginNames;
};
LoginCookies &loginCookies() {
    static LoginCookies cookies;
    return cookies;
}
bool sameOrigin(const QUrl &a, const QUrl &b) {
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == "https" ? 443 : 80) == b.port(b.scheme() == "https" ? 443 : 80);
}
QString loginCookieHeaderFor(const QUrl &url) {
    const LoginCookies &cookies = loginCookies();
    if (!cookies.header || !sameOrigin(url, cookies.apiBase))
        return {};
    return cookies.header();
}
QStringList headerNames(const QString &header) {
    QStringList names;
    for (const QString &pair : header.split(';', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0)
            names << pair.left(eq).trimmed();
    }
    return names;
}
// The login cookies the header of the moment does not carry: what a logout left behind.
QStringList staleLoginNames() {
    const LoginCookies &source = loginCookies();
    if (!source.header)
        return {};
    const QStringList carried = headerNames(source.header());
    QStringList stale;
    for (const QString &name : source.loginNames)
        if (!carried.contains(name))
            stale << name;
    return stale;
}
bool isStaleLoginCookie(const QString &host, const QByteArray &name) {
    const QString apiHost = loginCookies().apiBase.host();
    return !apiHost.isEmpty() && host.compare(apiHost, Qt::CaseInsensitive) == 0 &&
           staleLoginNames().contains(QString::fromUtf8(name));
}
}  // namespace

// ---- NetworkWebPageLoader ----

NetworkWebPageLoader::NetworkWebPageLoader() : m_manager(std::make_unique<QNetworkAccessManager>()) {}

NetworkWebPageLoader::~NetworkWebPageLoader() {
    for (auto &reply : m_replies)
        if (reply) {
            reply->disconnect(reply.data());
            reply->abort();
        }
}

int NetworkWebPageLoader::load(const WebRequest &request, std::function<void(const WebResponse &)> done) {
    QNetworkRequest r(request.url);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    switch (request.cachePolicy) {
    case WebRequest::ReloadIgnoringLocalCacheData:
    case WebRequest::ReloadIgnoringLocalAndRemoteCacheData:
        r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        break;
    case WebRequest::ReturnCacheDataElseLoad:
        r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        break;
    case WebRequest::ReturnCacheDataDontLoad:
        r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
        break;
    default:
        break;
    }
    for (const auto &header : request.headers)
        r.setRawHeader(header.first, header.second);
    // The login travels to the API host's pages only.
    if (const QString cookie = loginCookieHeaderFor(request.url); !cookie.isEmpty())
        r.setRawHeader("Cookie", cookie.toUtf8());
    QNetworkReply *reply;
    if (request.method == "GET")
        reply = m_manager->get(r);
    else if (request.method == "POST") {
        if (!r.hasRawHeader("Content-Type"))
            r.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        reply = m_manager->post(r, request.body);
    } else {
        reply = m_manager->sendCustomRequest(r, request.method, request.body);
    }
    const int id = ++m_next;
    m_replies.insert(id, reply);
    // Qt's network thread stops reading a little past the bound (the larger one until the
    // answer names its type), and every arrival is checked against it: a huge or endless page
    // is never held whole. The buffer's size reaches that thread only once the reply has
    // started there.
    constexpr qint64 buffer = BoundedPicture::kMaximumBytes + 1024 * 1024;
    reply->setReadBufferSize(buffer);
    QPointer<QNetworkReply> started(reply);
    QMetaObject::invokeMethod(
        reply, [started] { if (started) started->setReadBufferSize(buffer); }, Qt::QueuedConnection);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        reply->setReadBufferSize(WebView::maximumAnswerBytes(type) + 1024 * 1024);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, id, reply, done] {
        const qint64 limit = WebView::maximumAnswerBytes(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
        bool announced = false;
        const qint64 total = reply->rawHeader("Content-Length").trimmed().toLongLong(&announced);
        if (reply->bytesAvailable() <= limit && (!announced || total <= limit))
            return;
        m_replies.remove(id);
        WebResponse response;
        response.url = reply->url();
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.error = WebView::answerTooLargeError();
        endTransfer(reply);
        done(response);
    });
    // The request's time-out bounds the whole answer, as an API call's does: a page whose bytes
    // trickle in fails then, the half that came is not shown.
    TransferDeadline::bound(reply, request.timeoutSeconds, [this, id, reply, done] {
        m_replies.remove(id);
        WebResponse response;
        response.url = reply->url();
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.error = urlError(-1001, QStringLiteral("The request timed out."));
        endTransfer(reply);
        done(response);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, id, reply, done] {
        m_replies.remove(id);
        reply->deleteLater();
        WebResponse response;
        response.url = reply->url();
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        response.body = reply->readAll();
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (!target.isEmpty())
            response.redirect = reply->url().resolved(target);
        if (reply->error() != QNetworkReply::NoError && response.status == 0)
            response.error = urlError(urlErrorCode(reply->error()), reply->errorString());
        done(response);
    });
    return id;
}

void NetworkWebPageLoader::cancel(int id) {
    QPointer<QNetworkReply> reply = m_replies.take(id);
    if (reply) {
        endTransfer(reply);
    }
}

// ---- ScriptedWebPageLoader ----

ScriptedWebPageLoader::ScriptedWebPageLoader() : m_context(std::make_unique<QObject>()) {}
ScriptedWebPageLoader::~ScriptedWebPageLoader() = default;

void ScriptedWebPageLoader::addPage(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                                    int status) {
    WebResponse page;
    page.url = url;
    page.status = status;
    page.body = body;
    page.contentType = contentType;
    m_pages.insert(pageKey(url), page);
}

void ScriptedWebPageLoader::addRedirect(const QUrl &from, const QUrl &to, int status) {
    WebResponse page;
    page.url = from;
    page.status = status;
    page.redirect = to;
    m_pages.insert(pageKey(from), page);
}

void ScriptedWebPageLoader::addFailure(const QUrl &url, const Error &error) {
    WebResponse page;
    page.url = url;
    page.error = error;
    m_pages.insert(pageKey(url), page);
}

int ScriptedWebPageLoader::load(const WebRequest &request, std::function<void(const WebResponse &)> done) {
    m_requests.append(request);
    WebResponse response = m_pages.value(pageKey(request.url));
    if (!m_pages.contains(pageKey(request.url)))
        response.status = 404;
    response.url = request.url;
    const int id = ++m_next;
    m_live.insert(id, true);
    QMetaObject::invokeMethod(m_context.get(), [this, id, response, done] {
        if (!m_live.take(id))
            return;
        done(response);
    }, Qt::QueuedConnection);
    return id;
}

void ScriptedWebPageLoader::cancel(int id) { m_live.remove(id); }

// ---- WebView ----

namespace {
std::shared_ptr<WebPageLoader> &defaultLoaderSlot() {
    static std::shared_ptr<WebPageLoader> loader;
    return loader;
}
}  // namespace

void WebView::setDefaultLoader(std::shared_ptr<WebPageLoader> loader) { defaultLoaderSlot() = std::move(loader); }

std::shared_ptr<WebPageLoader> WebView::defaultLoader() {
    if (!defaultLoaderSlot())
        defaultLoaderSlot() = std::make_shared<NetworkWebPageLoader>();
    return defaultLoaderSlot();
}

WebView::WebView(QWidget *parent) : QWidget(parent), m_loader(defaultLoader()) {
    setObjectName("webView");
    // The screen that made it is about to show a page.
    prepareEngine();
    m_browser = new WebPageView(this);
    // A phone's thin scroll indicator instead of a desktop scroll bar with arrows.
    m_browser->setStyleSheet(
        "QTextBrowser { background: white; border: none; }"
        "QScrollBar:vertical { width: 4px; background: transparent; margin: 2px 1px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 90); border-radius: 1px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &href) { clickLink(href); });
    watchTouches(m_browser->viewport());
}

// ---- Touches: a drag scrolls the page, a tap reaches it

namespace {
constexpr qreal DragStart = 6;  // points a finger moves before a press becomes a drag
}  // namespace

void WebView::watchTouches(QObject *object) {
    object->installEventFilter(this);
    for (QObject *child : object->children())
        if (child->isWidgetType())
            watchTouches(child);
}

bool WebView::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ChildAdded) {
        // The engine makes the widget that takes its input when it shows a page.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child && child->isWidgetType())
            watchTouches(child);
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || m_touch.replaying)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_touch = Touch{};
        m_touch.down = true;
        m_touch.target = widget;
        m_touch.pressLocal = mouse->position();
        m_touch.pressGlobal = m_touch.last = mouse->globalPosition();
        // A bar may have come over the view since the page was shown.
        keepEndAboveCover();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_touch.down)
            break;
        const QPointF at = static_cast<QMouseEvent *>(event)->globalPosition();
        if (!m_touch.dragging && (at - m_touch.pressGlobal).manhattanLength() < DragStart)
            return true;
        m_touch.dragging = true;
        scrollPageBy(m_touch.last.y() - at.y());
        m_touch.last = at;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_touch.down)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const Touch touch = m_touch;
        m_touch = Touch{};
        if (touch.dragging) {
            scrollPageBy(touch.last.y() - mouse->globalPosition().y());
            return true;
        }
        // A tap: the press held back and its release reach the page together.
        if (touch.target) {
            QPointer<WebView> guard = this;
            m_touch.replaying = true;
            QMouseEvent press(QEvent::MouseButtonPress, touch.pressLocal, touch.pressGlobal, Qt::LeftButton,
                              Qt::LeftButton, mouse->modifiers());
            QCoreApplication::sendEvent(touch.target, &press);
            if (touch.target) {
                QMouseEvent release(QEvent::MouseButtonRelease, touch.pressLocal, touch.pressGlobal, Qt::LeftButton,
                                    Qt::NoButton, mouse->modifiers());
                QCoreApplication::sendEvent(touch.target, &release);
            }
            if (guard)
                m_touch.replaying = false;
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void WebView::scrollPageBy(qreal dy) {
    if (qFuzzyIsNull(dy))
        return;
    if (m_engine && m_engine->view()->isVisible()) {
        const qreal zoom = m_engine->zoomFactor() > 0 ? m_engine->zoomFactor() : 1;
        m_engine->runJavaScript(QStringLiteral("window.scrollBy(0, %1);").arg(dy / zoom));
        return;
    }
    QScrollBar *bar = m_browser->verticalScrollBar();
    bar->setValue(bar->value() + qRound(dy));
}

// ---- Room below the page for the bars over it

qreal WebView::coveredBottom() const {
    QWidget *parent = parentWidget();
    if (!parent)
        return 0;
    const QRect mine = geometry();
    qreal cover = 0;
    bool above = false;
    for (QObject *child : parent->children()) {
        if (child == this) {
            above = true;
            continue;
        }
        auto *sibling = qobject_cast<QWidget *>(child);
        if (!above || !sibling || sibling->isWindow() || sibling->isHidden())
            continue;
        const QRect theirs = sibling->geometry();
        // A bar across the view's lower edge.
        if (theirs.top() > mine.top() && theirs.top() <= mine.bottom() && theirs.bottom() >= mine.bottom() &&
            theirs.left() <= mine.left() && theirs.right() >= mine.right())
            cover = std::max<qreal>(cover, mine.bottom() + 1 - theirs.top());
    }
    return cover;
}

void WebView::keepEndAboveCover() {
    const qreal cover = coveredBottom();
    if (cover == m_appliedCover)
        return;
    m_appliedCover = cover;
    if (m_engine) {
        const qreal zoom = m_engine->zoomFactor() > 0 ? m_engine->zoomFactor() : 1;
        m_engine->runJavaScript(
            QStringLiteral("(function(){var p=document.getElementById('lq-cover-room');"
                           "if(!p){p=document.createElement('div');p.id='lq-cover-room';"
                           "p.style.cssText='display:block;clear:both;width:1px;margin:0;padding:0;border:0;';"
                           "(document.body||document.documentElement).appendChild(p);}"
                           "p.style.height='%1px';})();")
                .arg(cover / zoom));
    }
    static_cast<WebPageView *>(m_browser)->setBottomRoom(int(cover));
}

void WebView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    keepEndAboveCover();
}

WebView::~WebView() {
    // The engine's page goes while the view it reports to is whole.
    delete m_engine;
    m_engine = nullptr;
    if (m_loader) {
        if (m_pendingId >= 0)
            m_loader->cancel(m_pendingId);
        for (int id : std::as_const(m_imageLoads))
            m_loader->cancel(id);
    }
}

void WebView::setLoader(std::shared_ptr<WebPageLoader> loader) {
    stopLoading();
    m_loader = std::move(loader);
}

void WebView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_browser->setGeometry(rect());
    if (m_engine)
        m_engine->view()->setGeometry(rect());
    keepEndAboveCover();
}

WebRequest WebView::request() const {
    return m_index >= 0 && m_index < m_history.size() ? m_history[m_index].request : WebRequest{};
}

void WebView::loadRequest(const WebRequest &request) {
    navigate(Entry{request}, NavigationTypeOther, -1);
}

void WebView::loadHTMLString(const QString &html, const QUrl &baseUrl) {
    Entry entry;
    entry.request.url = baseUrl.isEmpty() ? QUrl("about:blank") : baseUrl;
    entry.isHtml = true;
    entry.html = html;
    navigate(entry, NavigationTypeOther, -1);
}

void WebView::clickLink(const QUrl &href) {
    const QUrl target = m_url.resolved(href);
    if (href.toString().startsWith('#') ||
        (target.adjusted(QUrl::RemoveFragment) == m_url.adjusted(QUrl::RemoveFragment) && target.hasFragment())) {
        m_browser->scrollToAnchor(target.fragment());
        return;
    }
    WebRequest request;
    request.url = target;
    request.headers.append(qMakePair(QByteArray("Referer"), m_url.toEncoded()));
    navigate(Entry{request}, NavigationTypeLinkClicked, -1);
}

void WebView::goBack() {
    if (canGoBack())
        navigate(m_history[m_index - 1], NavigationTypeBackForward, m_index - 1);
}

void WebView::goForward() {
    if (canGoForward())
        navigate(m_history[m_index + 1], NavigationTypeBackForward, m_index + 1);
}

void WebView::reload() {
    if (m_index >= 0)
        navigate(m_history[m_index], NavigationTypeReload, m_index);
}

void WebView::stopLoading() {
    ++m_generation;
    if (m_pendingId >= 0 && m_loader)
        m_loader->cancel(m_pendingId);
    m_pendingId = -1;
    if (m_engine && (m_renderPending || m_engineDriven))
        m_engine->stop();
    m_renderPending = false;
    m_engineDriven = false;
    if (m_loading) {
        m_loading = false;
        fail(urlError(-999, QStringLiteral("cancelled")));
    }
}

void WebView::navigate(const Entry &entry, int type, int historyIndex) {
    if (m_delegate && !m_delegate->webViewShouldStartLoadWithRequest(this, entry.request, type))
        return;
    QPointer<WebView> guard = this;
    // A new load replaces the one in flight without a failure report, as on the phone.
    ++m_generation;
    if (m_pendingId >= 0 && m_loader)
        m_loader->cancel(m_pendingId);
    m_pendingId = -1;
    m_renderPending = false;
    m_engineDriven = false;
    m_loading = true;
    if (m_delegate)
        m_delegate->webViewDidStartLoad(this);
    if (!guard)
        return;
    emit loadStarted();
    if (entry.isHtml) {
        const quint64 generation = m_generation;
        performOnMainThread(this, [this, entry, historyIndex, generation] {
            if (generation != m_generation)
                return;
            commit(entry, historyIndex, entry.request.url, entry.html);
        });
        return;
    }
    const QString scheme = entry.request.url.scheme().toLower();
    if (scheme == "about") {
        const quint64 generation = m_generation;
        performOnMainThread(this, [this, entry, historyIndex, generation] {
            if (generation == m_generation)
                commit(entry, historyIndex, entry.request.url, QString());
        });
        return;
    }
    if (scheme != "http" && scheme != "https") {
        // Local files and other schemes are never opened from here.
        const quint64 generation = m_generation;
        performOnMainThread(this, [this, generation] {
            if (generation != m_generation)
                return;
            m_loading = false;
            fail(urlError(-1002, QStringLiteral("unsupported URL")));
        });
        return;
    }
    fetch(entry.request, historyIndex, 0);
}

void WebView::fetch(const WebRequest &request, int historyIndex, int redirects) {
    if (!m_loader) {
        m_loading = false;
        fail(urlError(-1002, QStringLiteral("no loader")));
        return;
    }
    const quint64 generation = m_generation;
    QPointer<WebView> guard = this;
    m_pendingId = m_loader->load(request, [guard, this, request, historyIndex, redirects, generation](
                                              const WebResponse &response) {
        if (!guard || generation != m_generation)
            return;
        m_pendingId = -1;
        if (response.error) {
            m_loading = false;
            fail(*response.error);
            return;
        }
        if (!response.redirect.isEmpty() && response.status >= 300 && response.status < 400) {
            if (redirects >= MaxRedirects) {
                m_loading = false;
                fail(urlError(-1007, QStringLiteral("too many HTTP redirects")));
                return;
            }
            WebRequest next = request;
            next.url = response.redirect;
            if (response.status != 307 && response.status != 308) {
                next.method = "GET";
                next.body.clear();
            }
            if (m_delegate && !m_delegate->webViewShouldStartLoadWithRequest(this, next, NavigationTypeOther)) {
                if (!guard)
                    return;
                m_loading = false;
                fail(Error{QStringLiteral("WebKitErrorDomain"), 102, QStringLiteral("Frame load interrupted")});
                return;
            }
            if (!guard || generation != m_generation)
                return;
            fetch(next, historyIndex, redirects + 1);
            return;
        }
        // An error answer or one that is no page (an API's JSON error, say) is a failed load:
        // nothing of its body reaches the screen.
        if (response.status >= 400) {
            m_loading = false;
            fail(urlError(-1011, QStringLiteral("HTTP %1").arg(response.status)));
            return;
        }
        if (!isShownContentType(response.contentType)) {
            m_loading = false;
            fail(Error{QStringLiteral("WebKitErrorDomain"), 100, QStringLiteral("Content type cannot be shown")});
            return;
        }
        // Whatever loader brought it, an answer over the bound is never laid out.
        if (response.body.size() > maximumAnswerBytes(response.contentType)) {
            m_loading = false;
            fail(answerTooLargeError());
            return;
        }
        Entry entry{request};
        QString html;
        if (isPictureType(response.contentType)) {
            takePicture(response.url, response.body);
            html = QStringLiteral("<p align=\"center\"><img src=\"%1\"></p>").arg(response.url.toString().toHtmlEscaped());
        } else if (response.contentType.startsWith("text/plain")) {
            html = QStringLiteral("<pre>%1</pre>").arg(decodeBody(response.body, response.contentType).toHtmlEscaped());
        } else {
            html = decodeBody(response.body, response.contentType);
        }
        commit(entry, historyIndex, response.url.isEmpty() ? request.url : response.url, html);
    });
}

void WebView::commit(const Entry &entry, int historyIndex, const QUrl &shownUrl, const QString &html) {
    if (historyIndex >= 0 && historyIndex < m_history.size()) {
        m_index = historyIndex;
    } else {
        while (m_history.size() > m_index + 1)
            m_history.removeLast();
        m_history.append(entry);
        m_index = int(m_history.size()) - 1;
    }
    m_url = shownUrl;
    m_html = html;
    m_browser->document()->setBaseUrl(shownUrl);
    m_browser->setHtml(withoutScripts(html));
    m_browser->document()->setDocumentMargin(8);  // a page body's default margin
    m_browser->verticalScrollBar()->setValue(0);
    m_engineTimeout = entry.request.timeoutSeconds;
    // HTML text handed in runs no script; a page loaded by its address does.
    render(html, shownUrl, !entry.isHtml);
}

void WebView::finish() {
    m_loading = false;
    // A new document has no room below it yet.
    m_appliedCover = -1;
    keepEndAboveCover();
    QPointer<WebView> guard = this;
    if (m_delegate)
        m_delegate->webViewDidFinishLoad(this);
    if (guard)
        emit loadFinished();
}

namespace {
// The module with the engine (src/webengine), loaded once: ahead, on a thread of its own, once a
// screen that offers a page opens (mapping and relocating the engine's libraries takes tens of
// milliseconds, far more from a cold disk), else with the first page shown. Null when it cannot
// be loaded.
struct EngineModule {
    enum State { NotStarted, Loading, Loaded };
    State state = NotStarted;  // on the main thread
    PageEngineKit *kit = nullptr;
    QList<QPair<QPointer<QObject>, std::function<void()>>> waiting;  // called once it is loaded
    QPointer<QThread> loading;
    bool pageMade = false;  // a web view has had its engine's page made
};
EngineModule &engineModule() {
    static EngineModule module;
    return module;
}
PageEngineKit *loadEngineModule() { return Modules::load<PageEngineKit>(QStringLiteral("lanqi_webengine")); }

PageEngineKit *pageEngineKit() {
    EngineModule &module = engineModule();
    if (module.state != EngineModule::Loaded) {
        // Waits for a load under way (Modules::load holds its lock meanwhile).
        module.kit = loadEngineModule();
        module.state = EngineModule::Loaded;
    }
    return module.kit;
}

QString engineFolder() { return AppPaths::caches() + QStringLiteral("/WebKit"); }
// The folders whose profile the kit has made in this run.
QSet<QString> &foldersInEngine() {
    static QSet<QString> folders;
    return folders;
}

// The kit with the profile of the current container (made on first use, its folder with it),
// whose store lets go of a stale login cookie as soon as it shows, one an earlier run left on
// disk too; null when the module cannot be loaded.
PageEngineKit *engineWithProfile(const QString &folder) {
    PageEngineKit *kit = pageEngineKit();
    if (!kit)
        return nullptr;
    AppPaths::ensureDir(folder);
    if (!foldersInEngine().contains(folder)) {
        foldersInEngine().insert(folder);
        kit->watchCookies(folder, isStaleLoginCookie);
    }
    return kit;
}

// The engine started ahead of the first page. Each step holds the window for as long as it
// takes (the engine's start up to a second on a quiet machine, several on a busy one; then the
// blank page that starts the first renderer), so each waits for a moment no touch meets: behind
// the launch cover (WebView::warmEngineBehind) while the cover has time left for it, else once
// the shopper has left a detail alone a while (WebView::warmEngine).
class EngineWarmUp : public QObject {
public:
    static bool &enabled() {
        static bool on = true;
        return on;
    }
    static void afterLeftAlone() {
        if (EngineWarmUp *warmUp = instance()) {
            warmUp->m_leftAloneAsked = true;
            warmUp->m_poll.start();
        }
    }
    static void behind(QWidget *cover, std::function<double()> secondsLeft) {
        if (EngineWarmUp *warmUp = instance()) {
            warmUp->m_cover = cover;
            warmUp->m_secondsLeft = std::move(secondsLeft);
            warmUp->m_poll.start();
        }
    }

private:
    static constexpr int kLeftAloneMs = 500;  // since the last touch, key or wheel
    static constexpr int kBetweenStepsMs = 100;
    // The cover time a step needs left. On a quiet machine the start and the blank page hold
    // the window about a second, well within the cover; beside busy loops 2 to 3.5 s, with the
    // module there only 1 s into the cover: the cover then stays up to a second or two longer,
    // and in return no touch on a detail waits for the engine.
    static constexpr double kEngineStartSeconds = 1.5;
    static constexpr double kBlankPageSeconds = 0.3;

    // The run's one; it goes when done, or with the application. Null once done, or when off.
    static EngineWarmUp *instance() {
        static QPointer<EngineWarmUp> made;
        static bool done = false;
        if (done || engineModule().pageMade || !enabled())
            return nullptr;
        if (!made) {
            made = new EngineWarmUp;
            QObject::connect(made.data(), &QObject::destroyed, [] { done = true; });
        }
        return made;
    }

    EngineWarmUp() : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_leftAlone.start();
        m_poll.setInterval(100);
        connect(&m_poll, &QTimer::timeout, this, &EngineWarmUp::poll);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
            m_leftAlone.restart();
            break;
        case QEvent::MouseMove:
            // A drag; a pointer that only passes over the window is no finger.
            if (static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton)
                m_leftAlone.restart();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

    // Whether the cover is up with time left for the next step's hold.
    bool covered() const {
        if (!m_cover || m_cover->isHidden() || !m_secondsLeft)
            return false;
        return m_secondsLeft() >= (m_step == 0 ? kEngineStartSeconds : kBlankPageSeconds);
    }

    void poll() {
        EngineModule &module = engineModule();
        if (module.pageMade || !enabled()) {
            deleteLater();
            return;
        }
        if (!m_cover && !m_leftAloneAsked) {
            // The cover went before the steps were done: the rest waits for a detail.
            m_poll.stop();
            return;
        }
        if (module.state != EngineModule::Loaded ||
            (m_stepDone.isValid() && m_stepDone.elapsed() < kBetweenStepsMs))
            return;
        const bool behindCover = covered();
        if (!behindCover && !(m_leftAloneAsked && m_leftAlone.elapsed() >= kLeftAloneMs))
            return;
        const QString folder = engineFolder();
        PageEngineKit *kit = engineWithProfile(folder);
        // Behind the cover, the blank page follows at once: the window is the cover's still.
        if (kit && m_step++ == 0 && !behindCover) {
            m_stepDone.start();
            return;
        }
        if (kit)
            kit->loadBlankPage(folder);
        deleteLater();
    }

    QTimer m_poll;
    QElapsedTimer m_leftAlone, m_stepDone;
    int m_step = 0;
    bool m_leftAloneAsked = false;
    QPointer<QWidget> m_cover;
    std::function<double()> m_secondsLeft;
};
}  // namespace

void WebView::deleteAllEngineCookies() {
    const QString folder = engineFolder();
    if (PageEngineKit *kit = engineWithProfile(folder))
        kit->deleteAllCookies(folder);
}

void WebView::syncLoginCookies() {
    const LoginCookies &source = loginCookies();
    if (!source.header)
        return;
    // Nothing to bring in line where no page was shown and no earlier run left cookies; the
    // engine's module stays unloaded then.
    const QString folder = engineFolder();
    if (!foldersInEngine().contains(folder) && !QFile::exists(folder + QStringLiteral("/Cookies")))
        return;
    PageEngineKit *kit = engineWithProfile(folder);
    if (!kit)
        return;
    // The login cookies, for the API host alone, as the page's own requests will need them.
    const QUrl origin = source.apiBase;
    for (const QString &pair : loginCookieHeaderFor(origin).split(';', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0)
            kit->setCookie(folder, pair.left(eq).trimmed().toUtf8(),
                           pair.mid(eq + 1).trimmed().toUtf8(), origin);
    }
    QList<QByteArray> stale;
    for (const QString &name : staleLoginNames())
        stale << name.toUtf8();
    if (!stale.isEmpty())
        kit->deleteCookies(folder, origin, stale);
}

void WebView::prepareEngineEnvironment() {
    auto setDefault = [](const char *name, const QByteArray &value) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, value);
    };
    setDefault("QT_QUICK_BACKEND", "software");
    setDefault("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-logging");
    if (::geteuid() == 0)
        setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void WebView::prepareEngine() {
    EngineModule &module = engineModule();
    QCoreApplication *app = QCoreApplication::instance();
    if (module.state != EngineModule::NotStarted || !app || QThread::currentThread() != app->thread())
        return;
    module.state = EngineModule::Loading;
    QThread *loading = QThread::create([] {
        PageEngineKit *kit = loadEngineModule();
        // Answered on the main thread, where the thread's object lives until it has ended.
        QMetaObject::invokeMethod(QThread::currentThread(), [kit] {
            EngineModule &loaded = engineModule();
            loaded.kit = kit;
            loaded.state = EngineModule::Loaded;
            const auto waiting = std::exchange(loaded.waiting, {});
            for (const auto &[context, fn] : waiting)
                if (context)
                    fn();
        }, Qt::QueuedConnection);
    });
    module.loading = loading;
    QObject::connect(loading, &QThread::finished, loading, &QObject::deleteLater);
    // A run that ends meanwhile lets the load finish before the libraries' own ends run.
    qAddPostRoutine([] {
        if (QThread *thread = engineModule().loading)
            thread->wait();
    });
    loading->start();
}

void WebView::warmEngine() {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    prepareEngine();
    EngineWarmUp::afterLeftAlone();
}

void WebView::warmEngineBehind(QWidget *cover, std::function<double()> secondsLeft) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!cover || !app || QThread::currentThread() != app->thread() || !EngineWarmUp::enabled())
        return;
    prepareEngine();
    EngineWarmUp::behind(cover, std::move(secondsLeft));
}

void WebView::setEngineWarmUpEnabled(bool enabled) { EngineWarmUp::enabled() = enabled; }

void WebView::setLoginCookieSource(const QUrl &apiBase, std::function<QString()> cookieHeader,
                                   QStringList loginNames) {
    loginCookies() = LoginCookies{apiBase, std::move(cookieHeader), std::move(loginNames)};
}

void WebView::render(const QString &html, const QUrl &base, bool scripts) {
    if (!m_engine && engineModule().state == EngineModule::Loading) {
        // Shown once the module is there; the window's thread does not wait for it meanwhile.
        const quint64 generation = m_generation;
        engineModule().waiting.append({QPointer<QObject>(this), [this, generation, html, base, scripts] {
            if (generation == m_generation && m_loading)
                render(html, base, scripts);
        }});
        return;
    }
    const QString profileFolder = engineFolder();
    PageEngineKit *kit = engineWithProfile(profileFolder);
    if (!kit) {
        m_loading = false;
        fail(urlError(-1, QStringLiteral("the web engine cannot be loaded")));
        return;
    }
    if (!m_engine) {
        m_engine = kit->createPage(this, this, profileFolder);
        engineModule().pageMade = true;
        watchTouches(m_engine->view());
        m_engine->view()->setGeometry(rect());
    }
    syncLoginCookies();
    const QUrl pageBase = base.isLocalFile() || base.isEmpty() ? QUrl("about:blank") : base;
    m_renderPending = true;
    m_renderHtml = html;
    m_renderBase = pageBase;
    m_renderScripts = scripts;
    m_renderRetries = 0;
    markNextDocument();
    m_engine->setHtml(html, pageBase, scripts);
    boundEngineLoad();
    m_browser->hide();
    m_engine->view()->show();
    m_engine->view()->raise();
}

void WebView::boundEngineLoad() {
    // What the engine loads itself (a page's pictures, a form it sends) ends within the
    // request's time-out too, however its bytes trickle in.
    const quint64 generation = m_generation;
    m_engineDeadline.invalidate();
    m_engineDeadline = Timer::scheduled(m_engineTimeout, false, this, [this, generation] {
        if (generation != m_generation || !m_loading || !m_engine)
            return;
        if (m_renderPending) {
            // The page handed over is shown; what it still loads is given up, as a picture
            // that times out is on the phone.
            m_renderPending = false;
            m_engine->stop();
            finish();
        } else if (m_engineDriven) {
            m_engineDriven = false;
            m_engine->stop();
            m_loading = false;
            fail(urlError(-1001, QStringLiteral("The request timed out.")));
        }
    });
}

void WebView::engineDocumentChanged() {
    // The engine can end a load before the document it shows is the one handed over.
    if (m_renderPending && !m_engine->isLoading())
        verifyDocument();
}

void WebView::engineAlert(const QString &message) {
    (new AlertView(QString(), message, nullptr, QStringLiteral("确定")))->show();
}

void WebView::engineLoadFinished(bool ok) {
    if (m_engineDriven) {
        m_engineDriven = false;
        if (!ok) {
            m_loading = false;
            fail(urlError(-1009, QStringLiteral("the page could not be loaded")));
            return;
        }
        // The engine sent a form itself: its answer is the page shown now.
        while (m_history.size() > m_index + 1)
            m_history.removeLast();
        m_history.append(Entry{WebRequest(m_engine->url())});
        m_index = int(m_history.size()) - 1;
        m_url = m_engine->url();
        m_html.clear();
        finish();
        return;
    }
    if (!m_renderPending)
        return;
    if (!ok) {
        // A page handed over and then replaced ends unfinished; the one that follows counts.
        // But a navigation the view refused can end only after the next page was handed
        // over and take that page down with it: then nothing follows, so hand it again.
        QPointer<WebView> guard = this;
        QMetaObject::invokeMethod(this, [guard] {
            if (guard)
                guard->handAgainIfDropped();
        }, Qt::QueuedConnection);
        return;
    }
    // A finished load is not always the page handed over: a refused navigation that ends
    // late can report one too. Only the marked document, whole, finishes the view's load,
    // so nothing reads the page before it is there.
    verifyDocument();
}

void WebView::verifyDocument() {
    QPointer<WebView> guard = this;
    const quint64 mark = m_documentMark;
    m_engine->runJavaScript(QStringLiteral("window.__lanqiDocument === %1 && document.readyState === 'complete'").arg(mark),
                            [guard, mark](const QVariant &value) {
        if (!guard || !guard->m_renderPending || mark != guard->m_documentMark)
            return;
        // Not there yet: the engine's next title or address change asks again, and so does a
        // short retry; a document that never reads as marked is taken as the engine says.
        if (value.toBool() || ++guard->m_verifyMisses > 20) {
            guard->m_renderPending = false;
            guard->finish();
            return;
        }
        QTimer::singleShot(50, guard.data(), [guard, mark] {
            if (guard && guard->m_renderPending && mark == guard->m_documentMark && !guard->m_engine->isLoading())
                guard->verifyDocument();
        });
    });
}

void WebView::handAgainIfDropped() {
    if (m_renderPending && !m_engine->isLoading() && m_renderRetries++ < 3) {
        markNextDocument();
        m_engine->setHtml(m_renderHtml, m_renderBase, m_renderScripts);
    }
}

void WebView::markNextDocument() {
    // Seen by the application's world alone, never by the page's own scripts.
    ++m_documentMark;
    m_verifyMisses = 0;
    m_engine->setDocumentScript(QStringLiteral("lanqi-document"),
                                QStringLiteral("window.__lanqiDocument = %1;").arg(m_documentMark));
}

bool WebView::engineNavigation(const QUrl &url, int type, bool redirect, bool mainFrame) {
    const QString scheme = url.scheme().toLower();
    if (scheme == "file" || scheme == "qrc")
        return false;
    // The page this view handed over, and scrolling within the page shown.
    if (mainFrame && m_renderPending && scheme == "data")
        return true;
    if (scheme == "about" || scheme == "data")
        return !mainFrame;
    if (mainFrame && url.hasFragment() &&
        url.adjusted(QUrl::RemoveFragment) == m_url.adjusted(QUrl::RemoveFragment))
        return true;
    if (scheme != "http" && scheme != "https") {
        // Never opened here, but a page's own link or a form's redirect to an application's
        // address (an authorisation's callback) is still put to the delegate first.
        if (mainFrame && m_delegate) {
            QPointer<WebView> guard = this;
            m_delegate->webViewShouldStartLoadWithRequest(this, WebRequest(url), type);
            if (guard && m_engineDriven && m_loading) {
                m_engineDriven = false;
                QMetaObject::invokeMethod(this, [this] {
                    m_loading = false;
                    fail(Error{QStringLiteral("WebKitErrorDomain"), 102, QStringLiteral("Frame load interrupted")});
                }, Qt::QueuedConnection);
            }
        }
        return false;
    }
    // Frames inside the page and the redirects of a form the engine sends: asked, then
    // left to the engine.
    if (!mainFrame || (redirect && m_engineDriven)) {
        const bool ok = !m_delegate || m_delegate->webViewShouldStartLoadWithRequest(this, WebRequest(url), type);
        if (!ok && mainFrame) {
            m_engineDriven = false;
            QMetaObject::invokeMethod(this, [this] {
                m_loading = false;
                fail(Error{QStringLiteral("WebKitErrorDomain"), 102, QStringLiteral("Frame load interrupted")});
            }, Qt::QueuedConnection);
        }
        return ok;
    }
    // A form's body is the engine's to send: asked here, then sent by the engine.
    if (type == NavigationTypeFormSubmitted) {
        WebRequest request(url);
        request.method = "POST";
        if (m_delegate && !m_delegate->webViewShouldStartLoadWithRequest(this, request, type))
            return false;
        ++m_generation;
        m_renderPending = false;
        m_engineDriven = true;
        m_loading = true;
        m_engineTimeout = request.timeoutSeconds;
        boundEngineLoad();
        if (m_delegate)
            m_delegate->webViewDidStartLoad(this);
        emit loadStarted();
        return true;
    }
    // Everything else a page does on its own (links, scripts moving the location, history
    // steps) goes the view's own way: asked, fetched, then shown.
    QPointer<WebView> guard = this;
    QMetaObject::invokeMethod(this, [guard, url, type] {
        if (!guard)
            return;
        if (type == NavigationTypeLinkClicked) {
            guard->clickLink(url);
        } else if (type == NavigationTypeReload) {
            guard->reload();
        } else if (type == NavigationTypeBackForward) {
            // The engine's own history is not the view's; the view's back step is meant.
            guard->goBack();
        } else {
            guard->navigate(Entry{WebRequest(url)}, type, -1);
        }
    }, Qt::QueuedConnection);
    return false;
}

void WebView::evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> done) {
    if (!m_engine) {
        QMetaObject::invokeMethod(this, [done] { done(QVariant()); }, Qt::QueuedConnection);
        return;
    }
    QPointer<WebView> guard = this;
    // The application's own world: it sees the page's document even where the page's own
    // scripts are off.
    m_engine->runJavaScript(script, [guard, done](const QVariant &value) {
        if (guard)
            done(value);
    });
}

void WebView::fail(const Error &error) {
    QPointer<WebView> guard = this;
    if (m_delegate)
        m_delegate->webViewDidFailLoadWithError(this, error);
    if (guard)
        emit loadFailed(error);
}

QVariant WebView::imageFor(const QUrl &name) {
    const QUrl url = m_url.resolved(name);
    if (m_images.contains(url))
        return m_images.value(url);
    const QString scheme = url.scheme().toLower();
    if (scheme == "qrc") {
        QFile file(":" + url.path());
        if (file.open(QIODevice::ReadOnly))
            return QImage::fromData(file.readAll());
        return {};
    }
    if ((scheme != "http" && scheme != "https") || m_imageLoads.contains(url) || !m_loader)
        return {};
    WebRequest request;
    request.url = url;
    request.headers.append(qMakePair(QByteArray("Accept"), QByteArray("image/*")));
    QPointer<WebView> guard = this;
    const int id = m_loader->load(request, [guard, this, url](const WebResponse &response) {
        if (!guard)
            return;
        m_imageLoads.remove(url);
        if (response.body.size() <= BoundedPicture::kMaximumBytes)
            takePicture(url, response.body);
    });
    m_imageLoads.insert(url, id);
    return {};
}

void WebView::takePicture(const QUrl &url, const QByteArray &bytes) {
    // Nothing until it is decoded, off the window's thread; then the page is laid out again
    // with the picture's size.
    m_images.insert(url, QImage());
    QPointer<WebView> guard = this;
    BoundedPicture::decodeLater(bytes, BoundedPicture::shownPixels(size()), this,
                                [guard, url](const BoundedPicture::Picture &picture) {
        if (!guard || !guard->m_images.contains(url))
            return;
        guard->m_images.insert(url, picture.image);
        if (picture.image.isNull())
            return;
        const int scroll = guard->m_browser->verticalScrollBar()->value();
        guard->m_browser->setHtml(withoutScripts(guard->m_html));
        guard->m_browser->verticalScrollBar()->setValue(scroll);
    });
}

QString WebView::title() const { return m_browser->documentTitle(); }

QString WebView::text() const { return m_browser->toPlainText(); }

QString WebView::stringByEvaluatingJavaScriptFromString(const QString &script) const {
    QString query = script.trimmed();
    while (query.endsWith(';'))
        query.chop(1);
    query = query.trimmed();
    if (query == "document.body.innerText" || query == "document.body.textContent" ||
        query == "document.documentElement.innerText" || query == "document.documentElement.textContent")
        return text();
    if (query == "document.title")
        return title();
    if (query == "document.documentElement.outerHTML" || query == "document.documentElement.innerHTML" ||
        query == "document.body.innerHTML" || query == "document.body.outerHTML")
        return m_html;
    if (query == "document.location.href" || query == "window.location.href" || query == "location.href" ||
        query == "document.URL")
        return m_url.toString();
    if (query == "document.body.scrollHeight" || query == "document.body.offsetHeight" ||
        query == "document.documentElement.scrollHeight" || query == "document.documentElement.offsetHeight")
        return QString::number(sizeThatFits(size()).height());
    return {};
}

QSize WebView::sizeThatFits(const QSize &size) const {
    QTextDocument *doc = m_browser->document()->clone();
    doc->setTextWidth(size.width() > 0 ? size.width() : width());
    const QSize fitted(size.width() > 0 ? size.width() : width(), int(std::ceil(doc->size().height())));
    delete doc;
    return fitted;
}
