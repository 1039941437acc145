/*
 * Shows a product web page and, when the screen may buy, adds a right bar button that puts the
 * current product into the cart. viewWillAppear picks DataWorld's current deal or mall product by
 * page source, keeps only its sizes in stock and points the web view at the address. AddShopingCar
 * then takes one of four roads: it sends lottery products to the pay centre, adds a single size at
 * once, shows a sold-out toast, or opens the size picker, whose choice comes back through
 * lanqiCommonPickerView. Each add starts a flying-image animation and a cart request whose success
 * updates the cart badge.
 */
#include "products/LanQiFunctionWebViewController.h"

#include "api/LQHTTPClient.h"
#include "foundation/LanQiStatusUtility.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "shell/CartBadge.h"
#include "shell/DataWorld.h"
#include "shell/Go2PageUtility.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewExtensions.h"
#include "views/AddToCart.h"
#include "views/Buttons.h"
#include "views/ScreenRequests.h"

LanQiFunctionWebViewController::LanQiFunctionWebViewController(const QString &url,
                                                               const QString &pageSource,
                                                               bool isCanBuy, QWidget *parent)
    : BaseViewController(parent), m_urlText(url), m_source(pageSource), m_canBuy(isCanBuy) {
    setNibName(QStringLiteral("LanQiFunctionWebViewController"));
}

LanQiFunctionWebViewController::~LanQiFunctionWebViewController() {
    // Both delegates are cleared so that a reply arriving after destruction finds no delegate to
    // call.
    cancelAllAction();
    if (m_addAction) {
        m_addAction->setDelegate(nullptr);
        m_addAction->setBaseActionDelegate(nullptr);
    }
    if (m_web) {
        if (m_web->isLoading()) m_web->stopLoading();
        m_web->setDelegate(nullptr);
    }
    // The flying image is also removed here in case its animation had not finished.
    if (m_flight) m_flight->deleteLater();
}

void LanQiFunctionWebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_web = new WebView(this);
    View::setFrame(m_web, QRectF(0, 0, 320,
                                 DeviceInfo::current().screenSize.height() - 20 -
                                     LanQiStatusUtility::getNavigationBarHeight()));
    m_web->setScalesPageToFit(true);
    m_web->show();
}

void LanQiFunctionWebViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    const auto deal = DataWorld::shareData().m_curDealProduct();
    const auto mall = DataWorld::shareData().m_curMallProduct();
    // Deal pages take their category from the current deal, or an empty one when no deal is set,
    // and mall pages use "product". Any other source leaves the category as it was.
    if (m_source == QLatin1String("deal"))
        m_categoryText = deal ? deal->category() : QString();
    else if (m_source == QLatin1String("mall"))
        m_categoryText = QStringLiteral("product");
    if (m_canBuy) {
        // Lottery products are bought through the pay centre, so their sizes are not gathered.
        if (m_categoryText != QLatin1String("lottery_custom")) {
            // The list is cleared on each appearance so that returning rebuilds it from the
            // current product instead of appending to it.
            m_sizes.clear();
            QList<LQ_ProductSizeData> all;
            if (m_source == QLatin1String("deal") && deal)
                all = deal->size();
            else if (m_source == QLatin1String("mall") && mall)
                all = mall->sizes();
            for (const LQ_ProductSizeData &size : all)
                if (size.has_stock() == QLatin1String("1")) m_sizes.append(size);
        }
        addRightBarButtonItem();
    }
    // The delegate is set again here because viewWillDisappear and AddShopingCar clear it.
    m_web->setDelegate(this);
    m_web->loadUrl(QUrl(m_urlText));
}

void LanQiFunctionWebViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    stopLoading();
    // The delegate is cleared before the load is stopped, so events from stopping no longer reach
    // this screen.
    m_web->setDelegate(nullptr);
    if (m_web->isLoading()) m_web->stopLoading();
}

void LanQiFunctionWebViewController::addRightBarButtonItem() {
    Button *button = YKButtonUtility::initSimpleButton(
        QRectF(0, 0, 60, 30), QStringLiteral("抢购"),
        QStringLiteral("public_nav_rightBtn_bigNormal2.png"),
        QStringLiteral("public_nav_rightBtn_bigSelected2.png"));
    button->titleLabel()->setFont(Fonts::boldSystem(14));
    button->addTarget(this, ControlEvent::TouchUpInside,
                      [this](Control *, const TouchEvent &) { AddShopingCar(); });
    m_rightButton = button;
    navigationItem()->setRightBarView(button);
}

// ---- Buying

QString LanQiFunctionWebViewController::hashPart() const {
    // Mall products send no hash id to the cart. Other sources use the current deal's hash id, or
    // an empty one when no deal is set.
    if (m_source == QLatin1String("mall")) return {};
    const auto deal = DataWorld::shareData().m_curDealProduct();
    return deal ? deal->hash_id() : QString();
}

void LanQiFunctionWebViewController::AddShopingCar() {
    stopLoading();
    // The page loses its delegate once buying starts, so load events stop driving the indicator
    // until the screen appears again.
    m_web->setDelegate(nullptr);
    // Lottery products go to the pay centre with hashPart() and never reach the cart.
    if (m_categoryText == QLatin1String("lottery_custom")) {
        Go2PageUtility::go2LotteryPayCenterViewController(this, hashPart());
        return;
    }
    // With one size in stock the sku is already known, so the add goes out without a picker; for
    // example, sizes [S out, M in] leave only M.
    if (m_sizes.size() == 1) {
        m_skuText = m_sizes.first().sku();
        startAddToCartAnimation();
        requestAddCart();
        return;
    }
    // Nothing in stock: an empty picker would only send an add without a size.
    if (m_sizes.isEmpty()) {
        showToastByStyle(2, 2000, 1, kSoldOut);
        return;
    }
    // With two or more sizes, the row chosen in the picker carries the add on.
    launchSizePicker();
}

void LanQiFunctionWebViewController::requestAddCart() {
    // The request held in m_addAction is reused or created, and no source value is sent with the
    // items.
    ScreenRequests::requestFor(m_addAction, this)
        ->startCartAddActionWithItems(AddToCart::cartItems(m_skuText, hashPart()), std::nullopt);
}

void LanQiFunctionWebViewController::onCartAddActionSuccessWithData(const LQ_CartAddData &data) {
    stopLoading();
    CartBadge::setCartBadge(data.cart_total_quantity());
}

void LanQiFunctionWebViewController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

void LanQiFunctionWebViewController::cancelAllAction() {
    stopLoading();
    if (m_addAction) m_addAction->cancelRequest();
}

void LanQiFunctionWebViewController::launchSizePicker() {
    QWidget *top = window();
    // Without a window no picker opens, and a picker already found by kPickerTag is left as it is,
    // so repeated taps open only one.
    if (!top || View::viewWithTag(top, kPickerTag)) return;
    LanqiCommonPickerView *picker = openSizePicker(top, 284);
    View::setTag(picker, kPickerTag);
    picker->show();
    picker->raise();
}

void LanQiFunctionWebViewController::lanqiCommonPickerView(LanqiCommonPickerView *, int row, int) {
    // Rows outside the in-stock list are ignored; with two sizes, row 2 does nothing.
    if (row < 0 || row >= m_sizes.size()) return;
    m_curSize = row;
    m_skuText = m_sizes.at(row).sku();
    startAddToCartAnimation();
    requestAddCart();
}

void LanQiFunctionWebViewController::startAddToCartAnimation() {
    // No image flies when the button is gone or detached, or while a flight is running; taps
    // during the 0.75 s flight still send their request.
    if (!m_rightButton || !m_rightButton->parentWidget() || m_flight) return;
    auto *flight =
        new ImageView(Bundle::imageNamed(QStringLiteral("public_nav_rightBtn_bigNormal2")), this);
    View::setFrame(flight, View::frame(m_rightButton));
    View::setBackgroundColor(flight, Color::clear());
    View::setTag(flight, kFlightTag);
    flight->show();
    flight->raise();
    m_flight = flight;
    // The completion holds only a guarded pointer, so it does nothing if the screen is destroyed
    // before the animation ends.
    QPointer<LanQiFunctionWebViewController> self(this);
    ViewAnimation::animate(
        0.75, [&](ViewAnimation::Changes &changes) { changes.setFrame(flight, QRectF(225, 450, 0, 0)); },
        [self](bool) {
            if (!self) return;
            // The image is found by tag and deleted, and m_flight is reset so that the next add
            // can start a new flight.
            if (QWidget *shown = View::viewWithTag(self, kFlightTag)) shown->deleteLater();
            self->m_flight = nullptr;
        });
}

// ---- The page

bool LanQiFunctionWebViewController::webViewShouldStartLoadWithRequest(WebView *,
                                                                        const WebRequest &request,
                                                                        int) {
    // Every navigation, the first load included, goes ahead only when
    // LQHTTPClient::mayCarryCredentials accepts its address.
    return LQHTTPClient::mayCarryCredentials(request.url);
}

void LanQiFunctionWebViewController::webViewDidStartLoad(WebView *) { startLoading(); }

void LanQiFunctionWebViewController::webViewDidFinishLoad(WebView *) { stopLoading(); }

void LanQiFunctionWebViewController::webViewDidFailLoadWithError(WebView *web, const Error &) {
    // Stops any load still running and hides the indicator, without showing an error.
    if (web->isLoading()) web->stopLoading();
    stopLoading();
}
