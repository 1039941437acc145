/*
 * Two advertisement pages under the shop title. One shows a web address in a web view. It turns
 * the base page's loading state on when a load starts and off when the load ends or fails. The
 * other shows one downloaded picture fitted to the page. Each page reads its address only when its
 * view loads, so the address must be set first, and each turns on the swipe-right gesture.
 */
#include "home/LQAdPageViewControllers.h"

#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKStringUtility.h"
#include "platform/DeviceInfo.h"
#include "ui/Color.h"
#include "ui/ImageView.h"

namespace {
const QString kTitle = QStringLiteral("蓝琪商城");
}  // namespace

// ---- LQAdTypeImgUrlViewController

LQAdTypeImgUrlViewController::LQAdTypeImgUrlViewController(QWidget *parent)
    : BaseViewController(parent) {}

LQAdTypeImgUrlViewController::~LQAdTypeImgUrlViewController() {
    m_urlString.clear();
    // A page still loading must not call back into the page that went away.
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
}

void LQAdTypeImgUrlViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    m_webView = new WebView(this);
    View::setFrame(m_webView,
                   QRectF(0, 0, 320, DeviceInfo::current().screenSize.height() - 20 - 44 - 48));
    View::setBackgroundColor(m_webView, Color::whiteColor());
    m_webView->setAutoFillBackground(true);
    m_webView->setDelegate(this);
    // The address passes through strOrEmpty first, and an empty result loads nothing, leaving a
    // blank white page.
    const QString url = YKStringUtility::strOrEmpty(QJsonValue(m_urlString)).toString();
    if (!url.isEmpty()) m_webView->loadRequest(WebRequest(QUrl(url)));
    m_webView->show();
    openSwipeRightRecognizer();
}

void LQAdTypeImgUrlViewController::webViewDidStartLoad(WebView *) { startLoading(); }

void LQAdTypeImgUrlViewController::webViewDidFinishLoad(WebView *) { stopLoading(); }

void LQAdTypeImgUrlViewController::webViewDidFailLoadWithError(WebView *, const Error &) {
    // A failed load ends the loading state just as a finished one does, so it never stays on.
    stopLoading();
}

// ---- LQAdImageViewController

LQAdImageViewController::LQAdImageViewController(QWidget *parent) : BaseViewController(parent) {}

void LQAdImageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    m_bgImageView = new ImageView(this);
    // The picture fits the page, so that none of it hides under the tab bar.
    View::setFrame(m_bgImageView, QRectF(0, 0, 320, LanQiStatusUtility::getShowViewHeight()));
    m_bgImageView->setContentMode(ContentMode::ScaleAspectFit);
    // With no placeholder, the view stays empty until the picture arrives.
    LQNetworking::setImageWithURLString(m_bgImageView, m_imageUrlPath, QImage(),
                                        LQImageAnimation::fade(0.6));
    m_bgImageView->show();
    openSwipeRightRecognizer();
}
