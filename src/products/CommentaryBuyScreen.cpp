/*
 * Borrows the product page's buy bar into this screen and turns its buy button into one of four
 * paths: the sale reminder after login, the lottery pay centre, a direct cart add when there is
 * one size, or the size picker. Requests go through ScreenRequests, with m_addAction and
 * m_subscribeAction as the slots. Their answers come back through the delegate methods, which stop
 * the loading started before each request. The product and the sizes are fixed when the screen is
 * built. On destruction the pending requests are cancelled and the bar goes back to where it was
 * found, or is deleted when that place is gone.
 */
#include "products/CommentaryBuyScreen.h"

#include <cmath>

#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/TextNumbers.h"
#include "shell/CartBadge.h"
#include "shell/DataWorld.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/ViewExtensions.h"
#include "views/AddToCart.h"
#include "views/ScreenRequests.h"

CommentaryBuyScreen::CommentaryBuyScreen(const QString &pageSource, QWidget *buyButtonView,
                                         const QVariantList &skuArray, const QVariant &sku,
                                         QWidget *parent)
    : BaseViewController(parent),
      m_source(pageSource),
      m_bar(qobject_cast<LQDetailProductBuyButtonView *>(buyButtonView)),
      m_skuText(sku.toString()) {
    // Each size record is read through its JSON object; an entry that is not an object gives an
    // empty size.
    for (const QVariant &size : skuArray) m_sizes.append(LQ_ProductSizeData(size.toJsonObject()));
    // The detail screen that opens this one has just made its product the current one.
    m_deal = DataWorld::shareData().m_curDealProduct();
    m_mall = DataWorld::shareData().m_curMallProduct();
    // The bar's parent is recorded before borrowBar() moves it, so the destructor can put it back.
    if (m_bar) m_barHome = m_bar->parentWidget();
}

CommentaryBuyScreen::~CommentaryBuyScreen() {
    cancelBuyRequests();
    // The bar is only handled while this screen still holds it; if another screen has taken it
    // since, it is left alone.
    if (m_bar && m_bar->parentWidget() == this) {
        m_bar->hide();
        if (m_barHome) {
            m_bar->setParent(m_barHome);
        } else {
            m_bar->setParent(nullptr);
            m_bar->deleteLater();
        }
    }
}

void CommentaryBuyScreen::cancelBuyRequests() {
    ScreenRequests::cancelRequest(m_addAction.data());
    ScreenRequests::cancelRequest(m_subscribeAction.data());
}

QString CommentaryBuyScreen::dealHashId() const { return m_deal ? m_deal->hash_id() : QString(); }

void CommentaryBuyScreen::setCategoryForAppearance() {
    // Example: with source "media" and saleSourcesTakeCategory() false, neither branch runs and
    // m_categoryText keeps its previous value.
    const bool sale = m_source == QLatin1String("media") || m_source == QLatin1String("Luxury");
    if (m_source == QLatin1String("deal") || (sale && saleSourcesTakeCategory()))
        m_categoryText = m_deal ? m_deal->category() : QString();
    else if (m_source == QLatin1String("mall"))
        m_categoryText = QStringLiteral("product");
}

void CommentaryBuyScreen::borrowBar() {
    if (!m_bar) return;
    View::setTag(m_bar, kBarTag);
    // The bar is already borrowed, so nothing is moved or shown again.
    if (View::viewWithTag(this, kBarTag) == m_bar.data() && m_bar->parentWidget() == this) return;
    const qreal screen = DeviceInfo::current().screenSize.height();
    m_bar->setParent(this);
    // The bar sits 120 points above the bottom of the screen and is 60 tall: on a 568-point screen
    // its frame is (0, 448, 320, 60).
    View::setFrame(m_bar, QRectF(0, screen - 60 - 60, 320, 60));
    m_bar->setDelegate(this);
    m_bar->show();
    m_bar->raise();
}

// ---- The buy road

void CommentaryBuyScreen::AddShopingCar() {
    // While the bar shows the sale-reminder title, the reminder is requested after login and the
    // cart path is not taken.
    if (m_bar && m_bar->buyButton() && m_bar->buyButton()->title() == QStringLiteral("开售提醒")) {
        Go2PageUtility::showloginViewController(
            this, [this](const QVariant &) { requestOnsaleToRemind(); }, {}, 1, this);
        return;
    }
    if (m_categoryText == QLatin1String("lottery_custom")) {
        Go2PageUtility::go2LotteryPayCenterViewController(this, dealHashId());
        return;
    }
    // With no sizes at all, the button does nothing.
    if (m_sizes.size() == 1) {
        m_skuText = m_sizes.first().sku();
        requestAddCart();
    } else if (m_sizes.size() > 1) {
        launchSizePicker();
    }
}

void CommentaryBuyScreen::requestAddCart() {
    // Mall products are added by sku alone; every other source also sends the deal's hash id.
    const QString hashPart = m_source == QLatin1String("mall") ? QString() : dealHashId();
    startLoading();
    ScreenRequests::requestFor(m_addAction, this)
        ->startCartAddActionWithItems(AddToCart::cartItems(m_skuText, hashPart), std::nullopt);
}

void CommentaryBuyScreen::onCartAddActionSuccessWithData(const LQ_CartAddData &data) {
    stopLoading();
    showAddedToCart(data);
}

void CommentaryBuyScreen::showAddedToCart(const LQ_CartAddData &data) {
    // The toast shows for every successful answer, but the cart badge is only updated when the
    // result is "success".
    showToastByStyle(2, 2000, 1, QStringLiteral("已加入购物车"));
    if (data.result() == QLatin1String("success")) CartBadge::setCartBadge(data.cart_total_quantity());
}

void CommentaryBuyScreen::requestOnsaleToRemind() {
    startLoading();
    ScreenRequests::requestFor(m_subscribeAction, this)
        ->startSubscribeActionWithProductID(m_deal ? m_deal->product_id() : QString());
}

void CommentaryBuyScreen::onSubscribeActionSuccessWithData(const LQ_CommonResultData &data) {
    stopLoading();
    // An answer without a message shows no alert.
    if (data.retMessage().isEmpty()) return;
    auto *alert = new AlertView(QString(), data.retMessage(), this, QStringLiteral("确定"));
    // The tag marks the alert whose dismissal leads to the subscription settings screen.
    if (data.retResult() == QLatin1String("need_mobile")) alert->setTag(kNeedMobileAlertTag);
    alert->show();
}

void CommentaryBuyScreen::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    // Only the first button of the tagged alert opens the settings screen, and only while the
    // screen has a navigation controller.
    if (alert->tag() != kNeedMobileAlertTag || buttonIndex != 0 || !navigationController()) return;
    navigationController()->pushViewController(
        ScreenRegistry::make(
            QStringLiteral("LanQi_SubscribeSetViewController"),
            {{QStringLiteral("nibName"), QStringLiteral("LanQi_SubscribeSetViewController")}}),
        true);
}

void CommentaryBuyScreen::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

// ---- The size picker

void CommentaryBuyScreen::launchSizePicker() {
    QWidget *top = window();
    // The tag on the window keeps a second picker from opening while one is already shown.
    if (!top || View::viewWithTag(top, kPickerTag)) return;
    LanqiCommonPickerView *picker = openSizePicker(top, 284);
    View::setTag(picker, kPickerTag);
    picker->show();
    picker->raise();
}

void CommentaryBuyScreen::lanqiCommonPickerView(LanqiCommonPickerView *, int row, int) {
    // A row outside the sizes is ignored; otherwise the chosen size replaces m_skuText before the
    // add request.
    if (row < 0 || row >= m_sizes.size()) return;
    m_curSize = row;
    m_skuText = m_sizes.at(row).sku();
    requestAddCart();
}

// ---- Relative time

QString CommentaryBuyScreen::conversionTimeFormat(const QString &timestamp) {
    // Example: a timestamp 100 seconds before now gives 100 / 60 = 1 minute; 7200 seconds gives 2
    // hours. A time in the future gives a negative count of seconds.
    const qint64 then = TextNumbers::longLongValue(timestamp);
    const qint64 seconds = qint64(std::floor(Clock::current().now())) - then;
    if (seconds <= 59) return QStringLiteral("%1秒前").arg(seconds);
    if (seconds < 3600) return QStringLiteral("%1分钟前").arg(seconds / 60);
    if (seconds < 86400) return QStringLiteral("%1小时前").arg(seconds / 3600);
    return QStringLiteral("%1天前").arg(seconds / 86400);
}
