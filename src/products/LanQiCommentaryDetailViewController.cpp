/*
 * Shows one customer report, fetched by its id. ReportDetailRequest turns a result other than "1",
 * or a transport failure, into onReportDetailActionFailed on its delegate, which the screen shows
 * as an alert. On success the screen rebuilds the header of labels, an optional badge and stars
 * inside m_titleView, then loads the report's HTML into a web view below it. The request starts in
 * viewWillAppear only while no report is held, and it is cancelled on disappearing and on
 * destruction, so coming back after a failed or cancelled load asks again. The navigation bar's
 * right button and the borrowed bar both lead to AddShopingCar.
 */
#include "products/LanQiCommentaryDetailViewController.h"

#include "foundation/LanQiStatusUtility.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/TextNumbers.h"
#include "products/LQCommentStarView.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewExtensions.h"
#include "views/Buttons.h"
#include "views/ScreenRequests.h"
#include "shell/VedUrEroVuzoziva.h"

namespace {
// Serves both as the screen title and as the analytics page name, so that beginPage and endPage
// always name the same page.
const QString kCommentaryDetailPageName = QStringLiteral("口碑详情");

// Builds a shown, 14-point label with a clear background at the given frame inside parent; callers
// set colour and object name afterwards.
Label *headerLabel(const QString &text, QWidget *parent, const QRectF &frame) {
    auto *label = new Label(text, parent);
    View::setFrame(label, frame);
    label->setFont(Fonts::system(14));
    label->setBackgroundColor(Color::clear());
    label->show();
    return label;
}
}  // namespace

// ---- The request

void ReportDetailRequest::onRequestFinish(const QString &responseText) {
    // Any result other than "1" is a refusal. Its message goes to the delegate, and the base
    // class's own handling of the response is skipped.
    if (retResult() != QLatin1String("1")) {
        failed(retMessage());
        return;
    }
    LanqiReportDetailAction::onRequestFinish(responseText);
}

// A transport failure brings no message, so failed() puts the stored transfer-failed text in its
// place.
void ReportDetailRequest::onRequestFailed(const QString &) { failed(QString()); }

// Only a delegate that also implements ReportDetailFailureDelegate hears of the failure; any other
// delegate, or none, drops it. A blank or whitespace-only message such as "  " is replaced by the
// stored text.
void ReportDetailRequest::failed(const QString &message) {
    auto *target = dynamic_cast<ReportDetailFailureDelegate *>(delegate());
    if (!target) return;
    target->onReportDetailActionFailed(
        message.trimmed().isEmpty()
            ? LanqiRequestError::storedText(LanqiRequestError::TransferFailed)
            : message);
}

// ---- The screen

LanQiCommentaryDetailViewController::LanQiCommentaryDetailViewController(
    const QString &reportId, const QString &pageSource, QWidget *buyButtonView,
    const QVariantList &skuArray, const QVariant &sku, QWidget *parent)
    : CommentaryBuyScreen(pageSource, buyButtonView, skuArray, sku, parent), m_reportId(reportId) {
    setNibName(QStringLiteral("LanQiCommentaryDetailViewController"));
}

// Stops the report request and detaches the web view's delegate before the screen goes, and halts
// any load still running.
LanQiCommentaryDetailViewController::~LanQiCommentaryDetailViewController() {
    ScreenRequests::cancelRequest(m_reportAction.data());
    if (m_web) {
        m_web->setDelegate(nullptr);
        if (m_web->isLoading()) m_web->stopLoading();
    }
}

void LanQiCommentaryDetailViewController::viewDidLoad() {
    CommentaryBuyScreen::viewDidLoad();
    setTitle(kCommentaryDetailPageName);
    m_web = new WebView(this);
    View::setBackgroundColor(m_web, Color::whiteColor());
    m_web->setDelegate(this);
    // The content sits under the 60-high title view. For example, a screen height of 568 and a
    // navigation bar of 64 give 568-16-64-10-50-60 = 368 points of report.
    View::setFrame(m_web, QRectF(5, 60, 310,
                                 qreal(VedUrEroVuzoziva::screenHeight()) - 16 - LanQiStatusUtility::getNavigationBarHeight() -
                                     10 - 50 - 60));
    m_web->show();
    // The buy button of the navigation bar, as on the product's web page: its picture is the
    // one that flies to the cart, and it buys as the bar's button does.
    m_rightButton = YKButtonUtility::initSimpleButton(
        QRectF(0, 0, 60, 30), QStringLiteral("抢购"), QStringLiteral("public_nav_rightBtn_bigNormal2.png"),
        QStringLiteral("public_nav_rightBtn_bigSelected2.png"));
    m_rightButton->titleLabel()->setFont(Fonts::boldSystem(14));
    m_rightButton->addTarget(this, ControlEvent::TouchUpInside,
                             [this](Control *, const TouchEvent &) { AddShopingCar(); });
    navigationItem()->setRightBarView(m_rightButton);
    // Claimed here and again on each appearance, because the list screen passes this same bar on
    // to this screen and the two share it.
    borrowBar();
    m_titleView = new QWidget(this);
    View::setFrame(m_titleView, QRectF(0, 0, 320, 60));
    m_titleView->show();
}

void LanQiCommentaryDetailViewController::viewWillAppear(bool animated) {
    CommentaryBuyScreen::viewWillAppear(animated);
    Analytics::current().beginPage(kCommentaryDetailPageName);
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(true, false);
    // A report kept from an earlier appearance is reused; after a failure or a cancel m_report is
    // still empty, so the request starts again.
    if (!m_report) {
        startLoading();
        ScreenRequests::requestFor(m_reportAction, this)->startReportDetailActionWithID(m_reportId);
    }
    setCategoryForAppearance();
    borrowBar();
}

void LanQiCommentaryDetailViewController::viewWillDisappear(bool animated) {
    CommentaryBuyScreen::viewWillDisappear(animated);
    stopLoading();
    ScreenRequests::cancelRequest(m_reportAction.data());
    Analytics::current().endPage(kCommentaryDetailPageName);
}

void LanQiCommentaryDetailViewController::onReportDetailActionSuccessWithData(
    const LQ_ReportDetailData &data) {
    m_report = data;
    // Clears the earlier header first, so a second success does not stack a second set of labels,
    // badges or stars.
    LSAdditional::removeSubviews(m_titleView);
    Label *title = headerLabel(data.title(), m_titleView, QRectF(10, 10, 300, 20));
    title->setTextColor(Color::rgb(224, 50, 76));
    title->setObjectName(QStringLiteral("reportTitle"));
    // The author label is as wide as its text, and the age starts 20 points after it: a name 56
    // wide puts the age at x 86.
    const qreal width = TextMeasure::sizeWithFont(data.username(), Fonts::system(14)).width();
    headerLabel(data.username(), m_titleView, QRectF(10, 30, width, 20))
        ->setObjectName(QStringLiteral("reportAuthor"));
    headerLabel(data.write_time_tonow(), m_titleView, QRectF(width + 30, 30, 300, 20))
        ->setObjectName(QStringLiteral("reportAge"));
    // Only the exact value "1" shows the badge; any other value leaves the header without it.
    if (data.is_valuable() == QLatin1String("1")) {
        auto *badge =
            new ImageView(Bundle::imageNamed(QStringLiteral("CornerLabelJingHua")), m_titleView);
        View::setFrame(badge, QRectF(292, 0, 28, 28));
        View::setTag(badge, kBadgeTag);
        badge->show();
    }
    m_stars = new LQCommentStarView(5, 1, m_titleView);
    View::setFrame(m_stars, QRectF(246, 30, 64, 12));
    m_stars->setScore(TextNumbers::floatValue(data.rating()));
    m_stars->show();
    // The screen opens no link, so a link in the report reads as the text around it: its colour,
    // no underline, no hand.
    m_web->loadHTMLString(
        QStringLiteral("<style>a { color: inherit; text-decoration: none; cursor: text; }</style>") + data.content(),
        QUrl());
}

// m_report stays empty, so the next appearance asks for the report again.
void LanQiCommentaryDetailViewController::onReportDetailActionFailed(const QString &message) {
    stopLoading();
    ScreenRequests::showAlert(message);
}

bool LanQiCommentaryDetailViewController::webViewShouldStartLoadWithRequest(WebView *,
                                                                             const WebRequest &,
                                                                             int type) {
    // Link clicks and form submissions are refused. Every other navigation type is allowed, which
    // lets the report's own HTML load.
    return type != WebView::NavigationTypeLinkClicked &&
           type != WebView::NavigationTypeFormSubmitted;
}

void LanQiCommentaryDetailViewController::webViewDidFinishLoad(WebView *) { stopLoading(); }

void LanQiCommentaryDetailViewController::webViewDidFailLoadWithError(WebView *web,
                                                                      const Error &error) {
    // Stops a load that is still running, turns off the spinner and shows the error's description.
    if (web->isLoading()) web->stopLoading();
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

void LanQiCommentaryDetailViewController::showAddedToCart(const LQ_CartAddData &data) {
    // Only a "success" result updates the cart badge; the added-to-cart toast shows whatever the
    // result.
    if (data.result() == QLatin1String("success")) CartBadge::setCartBadge(data.cart_total_quantity());
    showToastByStyle(2, 2000, 1, QStringLiteral("已加入购物车"));
}

void LanQiCommentaryDetailViewController::startAddToCartAnimation() {
    // Does nothing if the button is gone, detached or hidden, or while an earlier flight is still
    // on screen: m_flight allows one at a time.
    if (!m_rightButton || !m_rightButton->parentWidget() || m_rightButton->isHidden() || m_flight)
        return;
    auto *flight = new ImageView(Bundle::imageNamed(QStringLiteral("public_nav_rightBtn_bigNormal2")), this);
    // The button's frame values, placed on the screen's view.
    View::setFrame(flight, View::frame(m_rightButton));
    View::setBackgroundColor(flight, Color::clear());
    View::setTag(flight, kFlightTag);
    flight->show();
    flight->raise();
    m_flight = flight;
    // A zero-size target, so the picture shrinks to a point at x 290. The point is at y 420 on
    // screens taller than 500 and at y 360 otherwise; a height of 568 gives 420.
    const QRectF target(290, qreal(VedUrEroVuzoziva::screenHeight()) > 500 ? 420 : 360, 0, 0);
    // The completion checks this guard, so it does nothing if the screen is destroyed during the
    // 0.75-second flight.
    QPointer<LanQiCommentaryDetailViewController> self(this);
    ViewAnimation::animate(
        0.75, [&](ViewAnimation::Changes &changes) { changes.setFrame(flight, target); },
        [self](bool) {
            if (!self) return;
            // Finds the picture by its tag on the screen rather than through m_flight, then
            // deletes it and clears m_flight so that a new flight may start.
            if (QWidget *shown = View::viewWithTag(self, kFlightTag)) shown->deleteLater();
            self->m_flight = nullptr;
        });
}
