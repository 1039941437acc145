/*
 * Shows a payment web page above a black bottom toolbar holding back, forward and a reload item
 * that turns into stop while a page loads. The page address is checked by safePaymentURL and
 * loaded again on every appearance; loading stops on disappearance and in the destructor. Each
 * toolbar button is created once and kept in its QPointer slot, and updateToolbarItems re-lays
 * them out whenever the web view starts, finishes or fails a load. The back routes read the shared
 * return state and the pay-centre flag.
 */
#include "checkout/LanQiWapPayViewController.h"

#include <QHostAddress>
#include <QPainter>
#include <QPainterPath>

#include "checkout/PayEndScreens.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"

namespace {

// Shared by the web view and the toolbar, which both sit under 64 points of top bar, so the web
// view ends exactly where the bar begins.
constexpr qreal kToolbarHeight = 44;

// The bundle's grey chevrons read poorly on the black bar: drawn white here.
QPixmap whiteOf(const QPixmap &image) {
    QPixmap out = image;
    QPainter painter(&out);
    // SourceIn keeps the image's alpha and replaces its colour, so only the opaque pixels of the
    // icon turn white.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), Color::whiteColor());
    return out;
}

// Same tinting in dark grey, used for an item's disabled state.
QPixmap greyOf(const QPixmap &image) {
    QPixmap out = image;
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), Color::rgb(90, 90, 90));
    return out;
}

// The system refresh and stop items: a round arrow and a cross, white, 20 points.
QPixmap systemItem(bool refresh) {
    // Drawn at twice the size, 40 by 40 pixels, and shown as 20 points through the device pixel
    // ratio.
    const qreal scale = 2;
    QPixmap out(int(20 * scale), int(20 * scale));
    out.setDevicePixelRatio(scale);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Color::whiteColor(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (refresh) {
        // Qt arc angles are in sixteenths of a degree: the arc starts at 60° and spans 290°,
        // leaving a 70° gap at the top right where the arrowhead path is drawn.
        painter.drawArc(QRectF(3, 3, 14, 14), 60 * 16, 290 * 16);
        QPainterPath head;
        head.moveTo(13.5, 1.5);
        head.lineTo(17.5, 4.5);
        head.lineTo(13, 7.5);
        painter.drawPath(head);
    } else {
        painter.drawLine(QPointF(4, 4), QPointF(16, 16));
        painter.drawLine(QPointF(16, 4), QPointF(4, 16));
    }
    return out;
}

}  // namespace

LanQiWapPayViewController::LanQiWapPayViewController(const QString &safePayURL, QWidget *parent)
    : BaseViewController(parent), m_wapURL(safePayURL) {
    setNibName(QStringLiteral("LanQiWapPayViewController"));
}

LanQiWapPayViewController::~LanQiWapPayViewController() {
    // The delegate is cleared before stopping, so a load callback caused by the stop cannot call
    // updateToolbarItems on an object being destroyed.
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
}

QUrl LanQiWapPayViewController::safePaymentURL(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return url;
    // A host name such as "localhost" parses to a null address, so names are matched by the
    // case-insensitive string compare instead.
    const QHostAddress host(url.host());
    const bool loopback = url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
                          (!host.isNull() && host.isLoopback());
    return scheme == QLatin1String("http") && loopback ? url : QUrl();
}

QString LanQiWapPayViewController::URLEncodeString(const QString &text) {
    // "a b" becomes "a+b"; '+' is exempt from escaping, so the plus signs stay literal in the
    // output.
    QString plus = text;
    plus.replace(u' ', u'+');
    return QString::fromLatin1(QUrl::toPercentEncoding(plus, "+"));
}

void LanQiWapPayViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    setRightButton(QStringLiteral("完成支付"), [this] { payFinished(); });
    const int h = DeviceInfo::current().screenSize.height();
    m_webView = new WebView(this);
    // 320 points wide, and as tall as the screen minus the top bar and the toolbar.
    View::setFrame(m_webView, QRectF(0, 0, 320, h - 64 - kToolbarHeight));
    m_webView->setDelegate(this);
    showToastByStyle(1, 2000, 1, QStringLiteral("加载时间较长，请耐心等候..."));
    createToolbar();
    // Creates the buttons before the first load callback can ask for them.
    updateToolbarItems();
}

void LanQiWapPayViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kTitle);
    // Runs on every appearance, so coming back to this screen reloads the payment page from the
    // start.
    startLoadSafePayURL(m_wapURL);
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    if (DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr) tabs->hidesTabBar(true, false);
}

void LanQiWapPayViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    stopLoading();
    if (m_webView) m_webView->stopLoading();
    Analytics::current().endPage(kTitle);
}

void LanQiWapPayViewController::startLoadSafePayURL(const QString &url) {
    // Does nothing before viewDidLoad has made the web view; a rejected address is also dropped
    // without any message.
    if (!m_webView || url.isEmpty()) return;
    // The address goes to the web view as an address, never spliced into a page's script.
    const QUrl safe = safePaymentURL(url);
    if (safe.isEmpty()) return;
    m_webView->loadUrl(safe);
}

void LanQiWapPayViewController::createToolbar() {
    // Flush with the bottom of the screen's view (the tab bar is hidden here).
    const int h = DeviceInfo::current().screenSize.height();
    auto *bar = new QWidget(this);
    View::setFrame(bar, QRectF(0, h - 64 - kToolbarHeight, 320, kToolbarHeight));
    View::setBackgroundColor(bar, Color::black());
    bar->show();
    m_toolbar = bar;
}

Button *LanQiWapPayViewController::toolbarItem(QPointer<Button> &slot, const QPixmap &image, std::function<void()> action) {
    // The image is used only when the button is made; later calls return the existing button. If
    // the button is destroyed, the QPointer becomes null and the next call makes a new one.
    if (!slot) {
        auto *item = new Button(Button::Type::Custom);
        item->setImage(image);
        item->setImage(greyOf(image), ControlState::Disabled);
        item->addTarget(this, ControlEvent::TouchUpInside, [action](Control *, const TouchEvent &) { action(); });
        item->resize(44, int(kToolbarHeight));
        slot = item;
    }
    return slot;
}

Button *LanQiWapPayViewController::backBarButtonItem() {
    return toolbarItem(m_backItem, whiteOf(Extend::noCacheImageNamed(QStringLiteral("back.png"))), [this] { goBackClicked(); });
}

Button *LanQiWapPayViewController::forwardBarButtonItem() {
    return toolbarItem(m_forwardItem, whiteOf(Extend::noCacheImageNamed(QStringLiteral("forward.png"))),
                       [this] { goForwardClicked(); });
}

Button *LanQiWapPayViewController::refreshBarButtonItem() {
    return toolbarItem(m_refreshItem, systemItem(true), [this] { reloadClicked(); });
}

Button *LanQiWapPayViewController::stopBarButtonItem() {
    return toolbarItem(m_stopItem, systemItem(false), [this] { stopClicked(); });
}

void LanQiWapPayViewController::updateToolbarItems() {
    if (!m_toolbar) createToolbar();
    Button *back = backBarButtonItem();
    Button *forward = forwardBarButtonItem();
    back->setEnabled(m_webView && m_webView->canGoBack());
    forward->setEnabled(m_webView && m_webView->canGoForward());
    // Only one of stop and refresh is visible at a time; the other is hidden if it exists.
    Button *reload = m_webView && m_webView->isLoading() ? stopBarButtonItem() : refreshBarButtonItem();
    Button *hidden = reload == m_stopItem ? m_refreshItem.data() : m_stopItem.data();
    if (hidden) hidden->hide();
    // Flexible spaces around three items: each item centred in a quarter-gap layout.
    const QList<Button *> items{back, forward, reload};
    // (320 − 132) / 4 = 47, so the items start at x = 47, 138 and 229.
    const qreal gap = (320 - 3 * 44) / 4.0;
    for (int i = 0; i < items.size(); ++i) {
        items[i]->setParent(m_toolbar);
        View::setFrame(items[i], QRectF(gap + i * (44 + gap), 0, 44, kToolbarHeight));
        items[i]->show();
    }
    m_shownReloadItem = reload;
}

void LanQiWapPayViewController::goBackClicked() {
    if (m_webView) m_webView->goBack();
}

void LanQiWapPayViewController::goForwardClicked() {
    if (m_webView) m_webView->goForward();
}

void LanQiWapPayViewController::reloadClicked() {
    if (m_webView) m_webView->reload();
}

void LanQiWapPayViewController::stopClicked() {
    if (m_webView) m_webView->stopLoading();
    // Brings back the refresh item and updates the enabled states after the load stops.
    updateToolbarItems();
}

void LanQiWapPayViewController::payFinished() {
    Analytics::current().event(QStringLiteral("payFinished_click"));
    // Relies on the caller having set the trade id; an empty one is passed on unchanged.
    Go2PageUtility::go2PayStatusViewController(this, m_currentOrderTradeID);
}

void LanQiWapPayViewController::gotoOrderListOnTab4(bool setSearchOrder) {
    PayEndScreens::openOrderListAfterPayment(setSearchOrder);
}

void LanQiWapPayViewController::backsNextControllerEvent() {
    if (m_isFromPayCenter) {
        gotoOrderListOnTab4(false);
        return;
    }
    BaseViewController::backsNextControllerEvent();
}

void LanQiWapPayViewController::handleNavBack() {
    // With state 2, goes to the first tab. Any other non-zero state, such as 1, simply pops this
    // screen. State 0 opens the order list with its search-order flag set.
    if (returnstate() == 2) {
        Go2PageUtility::go2ViewControllerByIndex(0);
    } else if (returnstate() != 0) {
        goBack();
    } else {
        gotoOrderListOnTab4(true);
    }
}
