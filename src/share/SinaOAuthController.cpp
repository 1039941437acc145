/*
 * Shows Sina Weibo's authorisation page in a web view and turns what happens there into a single
 * ending. Each navigation passes through webViewShouldStartLoadWithRequest, which catches a
 * refusal, resubmits reported forms and stores any token that a return to redirectUri carries in
 * the user defaults. Each finished load reads the page text for a six-digit PIN, and a clipboard
 * change can also supply one. gotPin, denied and cancel share the m_ended flag, so whichever runs
 * first decides the outcome and dismisses the page.
 */
#include "share/SinaOAuthController.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QUrlQuery>

#include "partners/PartnerKeys.h"
#include "partners/SinaWeibo.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "share/AuthPageSupport.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewExtensions.h"
#include "views/Buttons.h"

QString SinaOAuthController::redirectUri() { return VedUrEroVuzoziva::mobileWebBase() + QStringLiteral("/index.html"); }

// The page has no parent. The delegate is held through a QPointer, so a deleted delegate is simply
// not told anything.
SinaOAuthController *SinaOAuthController::controllerToEnterCredentialsWithEngine(SinaWeiboEngine *engine,
                                                                                 QObject *delegate,
                                                                                 Orientation orientation) {
    auto *page = new SinaOAuthController(engine, orientation);
    page->setDelegate(delegate);
    return page;
}

SinaOAuthController::SinaOAuthController(SinaWeiboEngine *engine, Orientation orientation)
    : m_engine(engine), m_orientation(orientation) {
    // Listening from construction on means a PIN copied while the page is open can end it through
    // pasteboardChanged.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &SinaOAuthController::pasteboardChanged);
}

SinaOAuthController::~SinaOAuthController() {
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
}

QString SinaOAuthController::generateURL(const QString &base, const std::optional<Parameters> &params) {
    if (!params) return base;
    QStringList pairs;
    for (const auto &[key, value] : *params)
        pairs << QStringLiteral("%1=%2").arg(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return QStringLiteral("%1?%2").arg(base, pairs.join(QChar('&')));
}

QString SinaOAuthController::authorizationAddress() {
    return generateURL(PartnerKeys::sinaAuthorizeUrl(),
                       Parameters{{QStringLiteral("client_id"), PartnerKeys::sinaAppKey()},
                                  {QStringLiteral("response_type"), QStringLiteral("token")},
                                  {QStringLiteral("redirect_uri"), redirectUri()},
                                  {QStringLiteral("display"), QStringLiteral("mobile")}});
}

// Scans the UTF-8 bytes, counting the current run of ASCII digits, and judges a run only when a
// non-digit ends it. For example, "PIN: 123456." reaches '.' at index 11 with run 6 and returns
// bytes 5 to 10, "123456". "1234567 " has a run of 7 and is skipped. Six digits that close the
// text are not returned, since no byte follows them.
std::optional<QString> SinaOAuthController::pinInText(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    int run = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c >= '0' && c <= '9') {
            ++run;
            continue;
        }
        if (run == 6) return QString::fromLatin1(bytes.mid(i - 6, 6));
        run = 0;
    }
    return std::nullopt;
}

// The web view starts fully transparent and loads the authorisation address at once. The white
// backing fills its area until a non-Other navigation or a finished load without a PIN makes it
// visible.
void SinaOAuthController::loadView() {
    BaseViewController::loadView();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_navBar = new NavigationBar(this);
    m_navBar->setTintColor(QColor(225, 69, 122));

    // What shows through while the web view is faded.
    auto *backing = new QWidget(this);
    backing->setObjectName(QStringLiteral("webBacking"));
    backing->setAttribute(Qt::WA_StyledBackground, true);
    backing->setStyleSheet(QStringLiteral("#webBacking { background: white; }"));

    m_webView = new WebView(this);
    View::setAlpha(m_webView, 0);
    m_webView->setDelegate(this);
    m_webView->setDataDetectorTypes(0);
    m_webView->loadUrl(QUrl(authorizationAddress()));

    m_blockerView = AuthPageSupport::makeBlockerView(this, QStringLiteral("请稍侯…"));

    NavigationItem *item = navigationItem();
    item->setTitleView(getNavigationTitleViewTitleText(QStringLiteral("用户授权"), Qt::white));
    Button *cancelButton = YKButtonUtility::initSimpleButton(QRectF(0, 0, 40, 30), QStringLiteral("取消"),
                                                             QStringLiteral("public_nav_rightBtn_bigNormal1.png"),
                                                             QStringLiteral("public_nav_rightBtn_bigSelected1.png"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { cancel(); });
    item->setLeftBarView(cancelButton);
    m_navBar->showItem(item, nullptr);
    relayout();
}

void SinaOAuthController::resizeEvent(QResizeEvent *event) {
    BaseViewController::resizeEvent(event);
    relayout();
}

// Runs from both loadView and resizeEvent, and a resize can come before loadView has made the
// children, so each child is checked first. The web view and its backing share the area below the
// bar. The blocker is centred on the whole page and raised above both; on a 320x480 page a 100x80
// blocker goes to (110, 200).
void SinaOAuthController::relayout() {
    const int below = height() - NavigationBar::Height;
    if (m_navBar) m_navBar->setGeometry(0, 0, width(), NavigationBar::Height);
    if (m_webView) m_webView->setGeometry(0, NavigationBar::Height, width(), below);
    if (auto *backing = findChild<QWidget *>(QStringLiteral("webBacking"), Qt::FindDirectChildrenOnly))
        backing->setGeometry(0, NavigationBar::Height, width(), below);
    if (m_pinCopyPromptBar) m_pinCopyPromptBar->resize(width(), NavigationBar::Height);
    if (m_blockerView) {
        m_blockerView->move((width() - m_blockerView->width()) / 2, (height() - m_blockerView->height()) / 2);
        m_blockerView->raise();
    }
}

// Returning false stops the navigation. A request body holding "cancel=" counts as the user's
// refusal. An address that AuthPageSupport::formReport decodes is never loaded: if its form body
// holds "cancel=" it is a refusal, and otherwise the pending form is submitted again.
bool SinaOAuthController::webViewShouldStartLoadWithRequest(WebView *, const WebRequest &request, int navigationType) {
    if (!request.body.isEmpty() && request.body.contains("cancel=")) {
        denied();
        return false;
    }
    if (const auto form = AuthPageSupport::formReport(request.url)) {
        if (form->body.contains(QLatin1String("cancel=")))
            denied();
        else
            AuthPageSupport::resubmitPendingForm(m_webView);
        return false;
    }
    // Any navigation type other than NavigationTypeOther reveals the web view at once rather than
    // waiting for the load to finish.
    if (navigationType != WebView::NavigationTypeOther && m_webView) View::setAlpha(m_webView, 1);
    // Every allowed load is checked here, so the token is stored as soon as the redirect starts
    // loading, before any page text is read.
    recordAuthorization(request.url);
    return true;
}

void SinaOAuthController::recordAuthorization(const QUrl &url) {
    // Only the return to our own address with a granted token counts.
    const QUrl redirect(redirectUri());
    if (url.scheme() != redirect.scheme() || url.host() != redirect.host() || url.port() != redirect.port() ||
        url.path() != redirect.path())
        return;
    // The token is looked for first in the fragment, where a response_type of "token" places it,
    // and in the query otherwise. For example,
    // "…/index.html#access_token=abc&uid=42&expires_in=3600" is stored as
    // "oauth_token=abc&oauth_token_secret=&user_id=42".
    QUrlQuery result(url.fragment(QUrl::FullyEncoded));
    if (!result.hasQueryItem(QStringLiteral("access_token"))) result = QUrlQuery(url.query(QUrl::FullyEncoded));
    const QString token = result.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    // Without a token nothing is written, so values stored earlier stay in place.
    if (token.isEmpty()) return;
    const QString uid = result.queryItemValue(QStringLiteral("uid"), QUrl::FullyDecoded);
    // A missing or non-numeric expires_in reads as 0, so the stored time is then just the current
    // time.
    const qint64 expiresIn = result.queryItemValue(QStringLiteral("expires_in")).toLongLong();

    UserDefaults &defaults = UserDefaults::standard();
    // When "Sina_share" is set, all three values go under keys with "_share" appended.
    const QString suffix = defaults.boolean(QStringLiteral("Sina_share")) ? QStringLiteral("_share") : QString();
    // The token text in the form the binding checks read: pairs joined by "&".
    const QString text = QStringLiteral("oauth_token=%1&oauth_token_secret=&user_id=%2")
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(token)),
                                  QString::fromLatin1(QUrl::toPercentEncoding(uid)));
    defaults.setValue(QStringLiteral("SinaAuthData") + suffix, text);
    defaults.setValue(QStringLiteral("Sina_uid") + suffix, uid);
    // The expiry is stored as an absolute time in text form: with the clock at 1000 and expires_in
    // 3600 it is "4600".
    defaults.setValue(QStringLiteral("Sina_time") + suffix,
                      QString::number(qint64(Clock::current().now()) + expiresIn));
    defaults.synchronize();
}

void SinaOAuthController::webViewDidStartLoad(WebView *) {
    if (m_blockerView) ViewAnimation::animate(0.3, [this](ViewAnimation::Changes &c) { c.setAlpha(m_blockerView, 1); });
}

// installFormReport runs on every finished load, so each page reached in the web view gets it, not
// only the first.
void SinaOAuthController::webViewDidFinishLoad(WebView *view) {
    AuthPageSupport::installFormReport(view);
    // The page text arrives asynchronously. The QPointer lets the callback see that the page was
    // deleted in the meantime and do nothing.
    QPointer<SinaOAuthController> self = this;
    locateAuthPinInWebView(view, [self](const std::optional<QString> &pin) {
        if (!self) return;
        if (pin) {
            // The notification is posted even when the page has already ended, because the m_ended
            // check happens only inside gotPin.
            NotificationCenter::defaultCenter().post(QStringLiteral("refrashTable"));
            self->gotPin(*pin);
            return;
        }
        if (self->m_blockerView)
            ViewAnimation::animate(0.3, [self](ViewAnimation::Changes &c) { c.setAlpha(self->m_blockerView, 0); });
        // If another load has already started, the view stays transparent until that load
        // finishes.
        if (self->m_webView) View::setAlpha(self->m_webView, self->m_webView->isLoading() ? 0 : 1);
    });
}

void SinaOAuthController::locateAuthPinInWebView(WebView *view,
                                                 std::function<void(const std::optional<QString> &)> done) {
    if (!view) {
        done(std::nullopt);
        return;
    }
    view->evaluateJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                             [done](const QVariant &value) {
                                 const QString text = value.toString();
                                 // Empty text, which includes a page with no body, skips pinInText
                                 // and reports nothing.
                                 done(text.isEmpty() ? std::nullopt : pinInText(text));
                             });
}

// The PIN itself is not kept. gotPin calls no delegate; it only ends the page, with dismissal
// after one second.
void SinaOAuthController::gotPin(const QString &) {
    if (m_ended) return;
    m_ended = true;
    AuthPageSupport::dismissAfter(this, 1.0);
}

void SinaOAuthController::denied() {
    if (m_ended) return;
    m_ended = true;
    // Only a delegate that implements SinaOAuthControllerFailedDelegate hears of the refusal. The
    // page is dismissed after one second either way.
    if (auto *d = dynamic_cast<SinaOAuthControllerFailedDelegate *>(m_delegate.data())) d->OAuthControllerFailedBySina(this);
    AuthPageSupport::dismissAfter(this, 1.0);
}

void SinaOAuthController::cancel() {
    if (m_ended) return;
    m_ended = true;
    if (auto *d = dynamic_cast<SinaOAuthControllerCanceledDelegate *>(m_delegate.data()))
        d->OAuthControllerCanceledBySina(this);
    // A cancel dismisses the page with no delay, after the optional cancel delegate is told.
    AuthPageSupport::dismissAfter(this, 0);
}

// Built once on first use and left hidden. Before layout, width() is 0, so the bar takes a width
// of 320.
QWidget *SinaOAuthController::pinCopyPromptBar() {
    if (m_pinCopyPromptBar) return m_pinCopyPromptBar;
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pinCopyPromptBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("#pinCopyPromptBar { background: rgb(28, 28, 28); }"));
    bar->setGeometry(0, NavigationBar::Height, width() > 0 ? width() : 320, NavigationBar::Height);
    auto *label = new Label(bar);
    label->setObjectName(QStringLiteral("pinCopyPromptLabel"));
    label->setText(Bundle::localizedString(QStringLiteral("Select and Copy the PIN")));
    label->setTextColor(Qt::white);
    label->setTextAlignment(TextAlignment::Center);
    View::setBackgroundColor(label, Color::clear());
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    label->setFont(bold);
    label->setGeometry(0, 0, bar->width(), NavigationBar::Height);
    bar->hide();
    m_pinCopyPromptBar = bar;
    return bar;
}

void SinaOAuthController::showPinCopyPrompt() {
    QWidget *bar = pinCopyPromptBar();
    if (bar->isVisible()) return;
    // Comes down from behind the bar until it meets its bottom.
    bar->setGeometry(0, 0, width(), NavigationBar::Height);
    bar->show();
    // Above the page, below the bar it comes out from.
    bar->raise();
    if (m_navBar) m_navBar->raise();
    if (m_blockerView) m_blockerView->raise();
    // Slides the bar over 0.3 s from behind the navigation bar to just below it.
    ViewAnimation::animate(0.3, [this, bar](ViewAnimation::Changes &c) {
        c.setFrame(bar, QRectF(0, NavigationBar::Height, width(), NavigationBar::Height));
    });
}

// Called for every clipboard change while the page exists, but copies are ignored once the page
// has ended. The address of m_askingPasteboard goes to the helper, and the QPointer drops an
// answer that arrives after the page is gone.
void SinaOAuthController::pasteboardChanged() {
    if (m_ended) return;
    QPointer<SinaOAuthController> self = this;
    AuthPageSupport::confirmPasteboardPin(this, &m_askingPasteboard, [self](const QString &pin) {
        if (self) self->gotPin(pin);
    });
}
