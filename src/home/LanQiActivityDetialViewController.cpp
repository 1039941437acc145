/*
 * Shows a sale event's header picture and its HTML text. viewDidLoad creates both child views with
 * fixed frames. Each time the page shows, viewWillAppear lays them out against the screen height,
 * loads the picture and the HTML, and starts the analytics page that viewWillDisappear ends.
 */
#include "home/LanQiActivityDetialViewController.h"

#include <algorithm>

#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/WebView.h"

namespace {
const QString kActivityDetialTitle = QStringLiteral("活动说明");
constexpr qreal kWebHeightBelowPicture = 284;
}  // namespace

LanQiActivityDetialViewController::LanQiActivityDetialViewController(const QString &content,
                                                                     const QString &imageUrl,
                                                                     bool isActivityListEmpty,
                                                                     QWidget *parent)
    : BaseViewController(parent),
      m_content(content),
      m_imageUrl(imageUrl),
      m_listEmpty(isActivityListEmpty) {
    setNibName(QStringLiteral("LanQiActivityDetialViewController"));
}

void LanQiActivityDetialViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kActivityDetialTitle);
    setBackText(QStringLiteral("返回"));
    m_image = new ImageView(this);
    View::setFrame(m_image, QRectF(0, 0, 320, 134));
    m_image->setContentMode(ContentMode::ScaleToFill);
    m_web = new WebView(this);
    View::setFrame(m_web, QRectF(0, 154, 320, kWebHeightBelowPicture));
    m_web->show();
}

void LanQiActivityDetialViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kActivityDetialTitle);
    // The usable height is the screen height less 20, the navigation bar height and the tab bar
    // height. For example, a 480 screen with bars of 44 and 49 gives 367.
    const qreal page = DeviceInfo::current().screenSize.height() - 20 -
                       LanQiStatusUtility::getNavigationBarHeight() -
                       LanQiStatusUtility::getTabBarHeight();
    // Without a picture, the text takes the whole usable height from the top.
    if (m_imageUrl.isEmpty()) {
        View::setFrame(m_web, QRectF(0, 0, 320, page));
        m_image->hide();
    } else {
        LQNetworking::setImageWithURLString(
            m_image, m_imageUrl, Bundle::imageNamed(QStringLiteral("com_load_320x134")).toImage(),
            LQImageAnimation::fade(0.6));
        m_image->show();
        // The text starts 20 below the 134-high picture, at y 154. Its height is 284, or page
        // minus 154 if that is smaller: 213 on a 367 page.
        const qreal top = View::frame(m_image).height() + 20;
        // On a short screen the text ends above the tab bar, so that all of it can be read.
        View::setFrame(m_web, QRectF(0, top, 320, std::min(kWebHeightBelowPicture, page - top)));
    }
    // Server HTML: shown without scripts and without a base address.
    if (!m_content.isEmpty()) m_web->loadHTMLString(m_content, QUrl());
}

void LanQiActivityDetialViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kActivityDetialTitle);
}
