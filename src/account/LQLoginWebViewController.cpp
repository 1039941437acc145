/*
 * Implements the partner-login panel. The constructor builds a panel as tall as the screen with a
 * title bar, back button, web view and spinner. show() attaches it to the key window and starts
 * listening for orientation changes; hide() removes it and schedules its deletion. Every
 * navigation passes through webViewShouldStartLoadWithRequest: an address matching the status path
 * on the mobile web base is stopped, and its encoded query goes to the delegate. shownPanels()
 * finds attached panels that are not already hiding, so they can be closed without a stored
 * reference.
 */
#include "account/LQLoginWebViewController.h"

#include <QHostAddress>
#include <QUrlQuery>

#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"
#include "ui/ViewExtensions.h"

LQLoginWebViewController::LQLoginWebViewController(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loginWebViewController"));
    const int h = VedUrEroVuzoziva::screenHeight();
    // The web view below the title bar reaches the screen's foot. A phone draws it past the
    // panel's own edges; here children are clipped to their parents, so the panel and its
    // white view reach the foot too, and nothing of the screen beneath shows below the page.
    View::setFrame(this, QRectF(0, 0, 320, h));

    m_panelView = new QWidget(this);
    m_panelView->setObjectName(QStringLiteral("panelView"));
    // The panel starts 20 points down and every height subtracts that strip: with h = 480 the
    // panel is 460 high.
    View::setFrame(m_panelView, QRectF(0, 20, 320, h - 20));
    View::setBackgroundColor(m_panelView, QColor(255, 255, 255));

    auto *titleBar = new ImageView(Extend::noCacheImageNamed(QStringLiteral("nav_backimg.png")), m_panelView);
    View::setFrame(titleBar, QRectF(0, 0, 320, 48));
    auto *title = new Label(QStringLiteral("联合登录"), titleBar);
    View::setFrame(title, QRectF(55, 0, 210, 42));
    title->setFont(Fonts::boldSystem(18));
    title->setTextColor(QColor(255, 255, 255));
    title->setTextAlignment(TextAlignment::Center);

    m_backButton = new Button(Button::Type::Custom, m_panelView);
    m_backButton->setObjectName(QStringLiteral("webBackButton"));
    View::setFrame(m_backButton, QRectF(7, 7, 36, 30));
    const QPixmap back = Bundle::imageNamed(QStringLiteral("NavButtonBack"));
    m_backButton->setImage(back);
    m_backButton->setImage(back, ControlState::Highlighted);
    m_backButton->setShowsTouchWhenHighlighted(true);
    m_backButton->setImageEdgeInsets(QMarginsF(-10, 0, 0, 0));
    m_backButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { gomainback(); });

    m_containerView = new QWidget(m_panelView);
    m_containerView->setObjectName(QStringLiteral("containerView"));
    // The web area starts at y 44, so it covers the last 4 points of the 48-high title image. With
    // h = 480 the container and web view are 480 − 20 − 44 = 416 high.
    View::setFrame(m_containerView, QRectF(0, 44, 320, h - 20 - 44));
    m_webView = new WebView(m_containerView);
    m_webView->setObjectName(QStringLiteral("loginWebView"));
    View::setFrame(m_webView, QRectF(0, 0, 320, h - 20 - 44));
    m_webView->setScalesPageToFit(true);
    m_webView->setDelegate(this);

    // The spinner is a child of the outer widget, not the panel, and is centred at (160, 240)
    // whatever the screen height.
    m_indicatorView = new ActivityIndicatorView(2, this);
    m_indicatorView->setObjectName(QStringLiteral("indicatorView"));
    m_indicatorView->setHidesWhenStopped(true);
    View::setFrame(m_indicatorView, QRectF(160 - 10, 240 - 10, 20, 20));
    m_backButton->raise();
}

LQLoginWebViewController::~LQLoginWebViewController() {
    // The web view may outlive this object briefly, so its delegate pointer is cleared here; a
    // late load callback then cannot reach a destroyed controller.
    if (m_webView) m_webView->setDelegate(nullptr);
}

void LQLoginWebViewController::loadRequestWithURL(const QUrl &url) {
    WebRequest request(url);
    request.cachePolicy = WebRequest::ReloadIgnoringLocalCacheData;
    request.timeoutSeconds = 60;
    m_webView->loadRequest(request);
}

void LQLoginWebViewController::show(bool animated) {
    QWidget *host = Window::keyWindow();
    // If no key window exists, the first window is used; with no windows at all the panel stays
    // detached and no orientation observer is added.
    if (!host && !Window::windows().isEmpty()) host = Window::windows().first();
    if (!host) return;
    setParent(host);
    move(0, 0);
    if (animated) View::setAlpha(m_panelView, 1);
    QWidget::show();
    raise();
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(kOrientationNotification),
                                                    [this](const Notification &) { deviceOrientationDidChange(); });
}

bool LQLoginWebViewController::shouldRotateToOrientation(int orientation) const {
    // m_previousOrientation starts at 0, so the first orientation from 1 to 4 always passes, and a
    // repeat of the current one is ignored.
    if (orientation == m_previousOrientation) return false;
    return orientation >= 1 && orientation <= 4;
}

QTransform LQLoginWebViewController::transformForOrientation(int orientation) {
    QTransform transform;
    // Orientation 1 and any other value give the identity; 2 turns 180 degrees, and 3 and 4 turn
    // 90 degrees in opposite directions.
    switch (orientation) {
    case 2: transform.rotate(-180); break;
    case 3: transform.rotate(90); break;
    case 4: transform.rotate(-90); break;
    default: break;
    }
    return transform;
}

void LQLoginWebViewController::deviceOrientationDidChange() {
    const int orientation = DeviceOrientation::current();
    if (!shouldRotateToOrientation(orientation)) return;
    const bool landscape = orientation == 3 || orientation == 4;
    const qreal h = VedUrEroVuzoziva::screenHeight();
    // The panel's own frame and the centre go first, then the rotation: the frames are the
    // upright ones, as the rotated layout expects.
    View::setTransform(this, QTransform());
    // The upright frame is centred on (160, 240): in landscape, 480×320 becomes (−80, 80, 480,
    // 320), and in portrait it is (0, 0, 320, 480).
    const QRectF self = landscape ? QRectF(0, 0, 480, 320) : QRectF(0, 0, 320, 480);
    const QPointF centre(160, 240);
    View::setFrame(this, QRectF(centre.x() - self.width() / 2, centre.y() - self.height() / 2, self.width(), self.height()));
    const QTransform rotation = transformForOrientation(orientation);
    ViewAnimation::Options options;
    options.curve = AnimationCurve::EaseInOut;
    ViewAnimation::animate(
        0.3,
        [&](ViewAnimation::Changes &c) {
            // In landscape the panel's width follows the screen height: h = 480 gives 460 wide and
            // 280 high, inset at (10, 30).
            c.setFrame(m_panelView, landscape ? QRectF(10, 30, h - 20, 280) : QRectF(0, 20, 320, 440));
            c.setFrame(m_containerView, landscape ? QRectF(0, 0, 420, 320) : QRectF(0, 40, 320, 420));
            c.setFrame(m_webView, landscape ? QRectF(0, 0, 440, 260) : QRectF(0, 0, 320, 420));
            // The spinner's centre swaps axes with the orientation, so it stays in the middle of
            // the rotated panel.
            const QPointF spinner = landscape ? QPointF(240, 160) : QPointF(160, 240);
            c.setFrame(m_indicatorView, QRectF(spinner.x() - 10, spinner.y() - 10, 20, 20));
            c.setTransform(this, rotation);
        },
        {}, options);
    m_previousOrientation = orientation;
}

void LQLoginWebViewController::hide(bool animated) {
    // A second hide while the first is still running does nothing. m_hiding also keeps this panel
    // out of shownPanels() during the fade.
    if (m_hiding) return;
    m_hiding = true;
    if (!animated) {
        hideAndCleanUp();
        return;
    }
    // The completion holds a QPointer, so if the panel is destroyed during the 0.3 s fade, the
    // completion does nothing.
    QPointer<LQLoginWebViewController> self(this);
    ViewAnimation::animate(
        0.3, [this](ViewAnimation::Changes &c) { c.setAlpha(this, 0); },
        [self](bool) {
            if (self) self->hideAndCleanUp();
        });
}

void LQLoginWebViewController::hideAndCleanUp() {
    // The orientation observer is removed before deletion so no notification reaches a deleted
    // panel. Unparenting takes the panel out of the window's children that shownPanels() scans.
    // deleteLater defers destruction until control returns to the event loop, because hide can run
    // from inside this panel's own button or web view callbacks.
    NotificationCenter::defaultCenter().removeObserver(this, QString::fromLatin1(kOrientationNotification));
    m_webView->stopLoading();
    QWidget::hide();
    setParent(nullptr);
    deleteLater();
}

void LQLoginWebViewController::gomainback() {
    auto *delegate = m_delegate.as<LQLoginWebViewControllerDelegate>();
    if (!delegate) return;
    // The back path resets the sinaBind_log default to false and writes it out before the delegate
    // hides the panel; with no delegate, the default is left unchanged.
    UserDefaults::standard().setValue("sinaBind_log", false);
    UserDefaults::standard().synchronize();
    delegate->hideWebView();
}

bool LQLoginWebViewController::isStatusAddress(const QUrl &url) {
    const QUrl base(VedUrEroVuzoziva::mobileWebBase());
    // QHostAddress cannot parse a name such as localhost, so that name is checked separately.
    // Plain http is accepted only for a loopback base; a base on any other host without https
    // makes every address fail.
    const bool loopback = QHostAddress(base.host()).isLoopback() || base.host() == QLatin1String("localhost");
    if (base.scheme() != QLatin1String("https") && !(loopback && base.scheme() == QLatin1String("http"))) return false;
    // port(-1) compares ports as written: an address that spells out the default port does not
    // match a base that omits it, and the reverse holds too.
    return url.scheme() == base.scheme() && url.host() == base.host() && url.port(-1) == base.port(-1) &&
           url.path() == QLatin1String(kStatusPath);
}

QUrl LQLoginWebViewController::partnerLoginPage(const QString &siteName) {
    // The path is appended to the base text, and the query becomes
    // platform=phone&site_name=<name>, with QUrlQuery encoding the name.
    QUrl page(VedUrEroVuzoziva::mobileWebBase() + QStringLiteral("/i/MobileWap/ext_connect"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("phone"));
    query.addQueryItem(QStringLiteral("site_name"), siteName);
    page.setQuery(query);
    return page;
}

QList<LQLoginWebViewController *> LQLoginWebViewController::shownPanels() {
    QList<LQLoginWebViewController *> panels;
    QWidget *host = Window::keyWindow();
    if (!host && !Window::windows().isEmpty()) host = Window::windows().first();
    if (!host) return panels;
    // Only direct children of the host window are searched, so a panel placed deeper in the widget
    // tree is not found.
    for (auto *panel : host->findChildren<LQLoginWebViewController *>(Qt::FindDirectChildrenOnly))
        if (!panel->m_hiding) panels << panel;
    return panels;
}

bool LQLoginWebViewController::webViewShouldStartLoadWithRequest(WebView *, const WebRequest &request, int) {
    // Every other address loads normally.
    if (!isStatusAddress(request.url)) return true;
    // The status page itself is not loaded: its address is all the delegate needs.
    if (auto *delegate = m_delegate.as<LQLoginWebViewControllerDelegate>())
        delegate->onSinaBindActionSuccessWithString(request.url.query(QUrl::FullyEncoded));
    return false;
}

void LQLoginWebViewController::webViewDidStartLoad(WebView *) { m_indicatorView->startAnimating(); }

void LQLoginWebViewController::webViewDidFinishLoad(WebView *) { m_indicatorView->stopAnimating(); }

void LQLoginWebViewController::webViewDidFailLoadWithError(WebView *, const Error &) {
    // A failed load also stops the spinner; since it hides when stopped, it does not stay on
    // screen after an error.
    m_indicatorView->stopAnimating();
}
