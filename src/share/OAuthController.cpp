/*
 * The modal Kaixin authorisation page. The factory builds it only for an engine that is not yet
 * authorised. The constructor asks for a request token, and loadView shows the authorise request
 * in a web view kept faded until it loads. webViewShouldStartLoadWithRequest intercepts the
 * callback address, a posted cancel and form reports. gotPin, denied and cancel each set m_ended,
 * so only the first ending reports to the delegate and schedules dismissal. A verifier can also
 * arrive through the clipboard.
 */
#include "share/OAuthController.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/Clock.h"
#include "share/AuthPageSupport.h"
#include "ui/NavigationController.h"
#include "ui/ViewExtensions.h"
#include "views/Buttons.h"

namespace {
// The values are passed to report as an int.
enum Report { Authenticated, Failed, Canceled };
}  // namespace

OAuthController *OAuthController::controllerToEnterCredentialsWithEngine(
    std::shared_ptr<OAuthEngine> engine, QObject *delegate, Orientation orientation) {
    // A null engine also gives nullptr, because credentialEntryRequiredWithEngine is false for it.
    if (!credentialEntryRequiredWithEngine(engine)) return nullptr;
    auto *page = new OAuthController(std::move(engine), orientation);
    page->setDelegate(delegate);
    return page;
}

bool OAuthController::credentialEntryRequiredWithEngine(const std::shared_ptr<OAuthEngine> &engine) {
    return engine && !engine->isAuthorized();
}

OAuthController::OAuthController(std::shared_ptr<OAuthEngine> engine, Orientation orientation)
    : m_engine(std::move(engine)), m_orientation(orientation) {
    // The authorise parameters carry the request token's key, so the token is requested before
    // loadView builds the request.
    if (m_engine && !m_engine->OAuthSetup()) m_engine->requestRequestToken();
    // Each clipboard change may offer a copied verifier through pasteboardChanged.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &OAuthController::pasteboardChanged);
}

OAuthController::~OAuthController() {
    // The web view is detached and stopped so that no callback reaches a page being destroyed.
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
}

void OAuthController::loadView() {
    BaseViewController::loadView();
    resize(320, 420);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_navBar = new NavigationBar(this);
    m_navBar->setGeometry(0, 0, 320, NavigationBar::Height);
    m_navBar->setTintColor(QColor(225, 69, 122));

    // What shows through while the web view is faded.
    auto *backing = new QWidget(this);
    backing->setObjectName(QStringLiteral("webBacking"));
    backing->setAttribute(Qt::WA_StyledBackground, true);
    backing->setStyleSheet(QStringLiteral("#webBacking { background: white; }"));
    backing->setGeometry(0, NavigationBar::Height, 320, 376);

    m_webView = new WebView(this);
    m_webView->setGeometry(0, NavigationBar::Height, 320, 376);
    // The web view stays invisible over the white backing until webViewDidFinishLoad raises it.
    View::setAlpha(m_webView, 0);
    m_webView->setDelegate(this);
    m_webView->setDataDetectorTypes(0);
    if (m_engine) {
        // Without an authorise request, the web view stays empty.
        if (const auto request = m_engine->authorizeURLRequest()) m_webView->loadUrl(*request);
    }

    m_blockerView = AuthPageSupport::makeBlockerView(this, QStringLiteral("请稍后…"));

    NavigationItem *item = navigationItem();
    item->setTitle(QStringLiteral("用户授权"));
    // Our back arrow carries its own margin in a 30-point square: drawn into 18 x 16 it was
    // squeezed and cut at the bar's edge.
    Button *back = YKButtonUtility::initSimpleButton(QRectF(0, 0, 30, 30), QString(),
                                                     QStringLiteral("NavButtonBack.png"), QString());
    back->setObjectName(QStringLiteral("backButton"));
    back->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { cancel(); });
    item->setLeftBarView(back);
    m_navBar->showItem(item, nullptr);
    relayout();
}

void OAuthController::resizeEvent(QResizeEvent *event) {
    BaseViewController::resizeEvent(event);
    relayout();
}

void OAuthController::relayout() {
    if (m_webView) m_webView->setGeometry(0, NavigationBar::Height, 320, 376);
    if (auto *backing = findChild<QWidget *>(QStringLiteral("webBacking"), Qt::FindDirectChildrenOnly))
        backing->setGeometry(0, NavigationBar::Height, 320, 376);
    // The bar spans the full width, while the web view and its backing keep a fixed 320 × 376
    // below it.
    if (m_navBar) m_navBar->setGeometry(0, 0, width(), NavigationBar::Height);
    if (m_blockerView) {
        // The blocker is centred and raised so it stays above the web view.
        m_blockerView->move((width() - m_blockerView->width()) / 2, (height() - m_blockerView->height()) / 2);
        m_blockerView->raise();
    }
}

// Only the first occurrence counts. "cb?oauth_verifier=ab%20c&x=1" with needle "oauth_verifier="
// gives "ab c", and a last parameter runs to the end of the address.
std::optional<QString> OAuthController::getStringFromUrl(const QString &url, const QString &needle) {
    const qsizetype at = url.indexOf(needle);
    if (at < 0) return std::nullopt;
    const qsizetype start = at + needle.size();
    const qsizetype end = url.indexOf(QChar('&'), start);
    const QString value = url.mid(start, end < 0 ? -1 : end - start);
    return QUrl::fromPercentEncoding(value.toUtf8());
}

bool OAuthController::webViewShouldStartLoadWithRequest(WebView *, const WebRequest &request, int navigationType) {
    // A request body holding "cancel=" is taken as the user refusing.
    if (!request.body.isEmpty() && request.body.contains("cancel=")) {
        denied();
        return false;
    }
    const QString address = request.url.toString(QUrl::FullyEncoded);
    if (address.startsWith(QLatin1String(CallbackPrefix))) {
        const QString pin = getStringFromUrl(address, QStringLiteral("oauth_verifier=")).value_or(QString());
        // The exchange waits for its answer: not inside the engine's question.
        if (!pin.isEmpty()) {
            QPointer<OAuthController> self = this;
            performOnMainThread(this, [self, pin] {
                if (self) self->gotPin(pin);
            });
        }
        // The callback is never loaded, even when no verifier comes with it.
        return false;
    }
    if (const auto form = AuthPageSupport::formReport(request.url)) {
        // Only a form posted to the authorisation host refuses.
        const QUrl authorize = m_engine ? m_engine->authorizeURL() : QUrl();
        // Host and port are both compared, so the same host on another port is not taken as the
        // authorisation host.
        const bool toAuthorizeHost = form->action.host() == authorize.host() && form->action.port() == authorize.port();
        if (toAuthorizeHost && form->isRefusal())
            denied();
        else
            AuthPageSupport::resubmitPendingForm(m_webView);
        return false;
    }
    // A navigation the user starts fades the web view to 0.1 until the next finished load.
    if (navigationType != WebView::NavigationTypeOther && m_webView) View::setAlpha(m_webView, 0.1);
    return true;
}

void OAuthController::webViewDidStartLoad(WebView *) {
    m_loading = true;
    if (m_blockerView) View::setAlpha(m_blockerView, 1);
}

void OAuthController::webViewDidFinishLoad(WebView *view) {
    m_loading = false;
    if (m_blockerView) View::setAlpha(m_blockerView, 0);
    // The view is shown only once nothing is still loading, so a finished inner load does not
    // reveal a page that is still loading.
    if (m_webView && !view->isLoading()) View::setAlpha(m_webView, 1);
    // The form-report script is put in again after every load, because each new page lacks it.
    AuthPageSupport::installFormReport(view);
}

void OAuthController::gotPin(const QString &pin) {
    // A verifier can come both from the callback and from the clipboard; only the first is used.
    if (m_ended || !m_engine) return;
    m_ended = true;
    m_engine->setPin(pin);
    m_engine->requestAccessToken();
    // A failed exchange is no success.
    report(m_engine->isAuthorized() ? Authenticated : Failed);
    // Failed and authorised endings wait one second before dismissal; cancel dismisses at once.
    AuthPageSupport::dismissAfter(this, 1.0);
}

void OAuthController::denied() {
    if (m_ended) return;
    m_ended = true;
    report(Failed);
    AuthPageSupport::dismissAfter(this, 1.0);
}

void OAuthController::cancel() {
    if (m_ended) return;
    m_ended = true;
    report(Canceled);
    AuthPageSupport::dismissAfter(this, 0);
}

void OAuthController::report(int kind) {
    // The delegate is held weakly; a deleted one gets no report.
    QObject *delegate = m_delegate.data();
    if (!delegate) return;
    switch (kind) {
    case Authenticated:
        // Each report goes only to a delegate that implements the matching interface; the others
        // are silently skipped.
        if (auto *d = dynamic_cast<OAuthControllerAuthenticatedDelegate *>(delegate))
            d->OAuthControllerAuthenticatedWithUsername(this, m_engine ? m_engine->username() : QString());
        break;
    case Failed:
        if (auto *d = dynamic_cast<OAuthControllerFailedDelegate *>(delegate)) d->OAuthControllerFailed(this);
        break;
    // Canceled falls to default.
    default:
        if (auto *d = dynamic_cast<OAuthControllerCanceledDelegate *>(delegate)) d->OAuthControllerCanceled(this);
        break;
    }
}

void OAuthController::pasteboardChanged() {
    if (m_ended) return;
    QPointer<OAuthController> self = this;
    // The QPointer keeps a confirmation that arrives after the page is gone from reaching it.
    AuthPageSupport::confirmPasteboardPin(this, &m_askingPasteboard, [self](const QString &pin) {
        if (self) self->gotPin(pin);
    });
}
