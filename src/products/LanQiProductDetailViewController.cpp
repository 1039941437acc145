/*
 * Runs the product detail screen. A LanQi_DetailProductPageView fills the screen and calls back
 * into it to store loaded records, show the share and like buttons, save browsing history and
 * start buying. Records sit in a small list keyed by hash id on deal-like pages and by product id
 * otherwise, and the current record decides the like state. Buying runs through a size check, a
 * cart request and a flying image, while likes run through login, a like request and a heart
 * animation. The destructor cancels every request and animation the screen may hold.
 */
#include "products/LanQiProductDetailViewController.h"

#include <QPainterPath>

#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "products/FavouritesFile.h"
#include "shell/CartBadge.h"
#include "shell/DataWorld.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SoundEffects.h"
#include "ui/ViewExtensions.h"
#include "views/AddToCart.h"
#include "views/ScreenRequests.h"

namespace {
const QString kPageName = QStringLiteral("商品介绍");
const QString kChangeNavTitle = QStringLiteral("changeNavTitle");
const QString kUpdateCart = QStringLiteral("upDateShopCarView");

// Asks the audio manager both to play the named .caf file and to play it as a sound.
void playSound(const QString &name) {
    LQAudioManagement::sharedManager().playAudio(name, QStringLiteral("caf"));
    LQAudioManagement::sharedManager().playSound(name);
}
}  // namespace

LanQiProductDetailViewController::LanQiProductDetailViewController(
    const QString &hashId, const QString &pageSource, const QString &categoryType, bool fromeDetail,
    const std::optional<QString> &frome, QWidget *parent)
    : BaseViewController(parent),
      m_hashIdText(hashId),
      m_source(pageSource),
      m_categoryText(categoryType),
      m_fromText(frome),
      m_fromeDetail(fromeDetail) {
    setNibName(QStringLiteral("LanQiProductDetailViewController"));
    // Room for five records is reserved, but the list is not capped at that size.
    m_records.reserve(5);
}

LanQiProductDetailViewController::~LanQiProductDetailViewController() {
    // The page's timer and retained objects are released before the page goes with the screen.
    if (m_page) {
        m_page->cancelTimer();
        m_page->releaseAllRetain();
    }
    ScreenRequests::cancelRequest(m_cartAddAction.data());
    ScreenRequests::cancelRequest(m_cartClearAction.data());
    ScreenRequests::cancelRequest(m_subscribeAction.data());
    // The like request is a child of this screen. Its delegates are cleared and it is cancelled so
    // that no reply reaches the screen during teardown.
    if (m_likeRequest) {
        m_likeRequest->setActionDelegate(nullptr);
        m_likeRequest->setBaseActionDelegate(nullptr);
        m_likeRequest->cancelRequest();
    }
    if (m_flight) m_flight->deleteLater();
    if (m_heart) m_heart->deleteLater();
    // Removes the changeNavTitle observer added in viewDidLoad.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Maps a page source to the prefix of its analytics events; "media" gives "pop_detail_buy", and
// any unknown source counts as mall.
QString LanQiProductDetailViewController::eventPrefix(const QString &pageSource) {
    if (pageSource == QLatin1String("deal")) return QStringLiteral("deal");
    if (pageSource == QLatin1String("Luxury")) return QStringLiteral("luxury");
    if (pageSource == QLatin1String("media")) return QStringLiteral("pop");
    return QStringLiteral("mall");
}

// Deal, Luxury and media pages are deal-like, so their records are looked up by hash id.
bool LanQiProductDetailViewController::isDealPage() const {
    return m_source == QLatin1String("deal") || m_source == QLatin1String("Luxury") ||
           m_source == QLatin1String("media");
}

// ---- View life cycle

void LanQiProductDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    openSwipeRightRecognizer();
    setTitle(kPageName);
    // The height is the screen height minus 20 and the navigation bar height; with a 44-high bar,
    // 568 gives 504.
    const qreal height = DeviceInfo::current().screenSize.height() - 20 -
                         LanQiStatusUtility::getNavigationBarHeight();
    m_page = new LanQi_DetailProductPageView(QRectF(0, 0, 320, height), m_categoryText, this);
    View::setTag(m_page, kPageTag);
    m_page->show();
    // The page gets this screen first and then its data, together with the record already stored
    // for this id, or an empty record on a first visit.
    m_page->setM_VC(this);
    m_page->resetDatawithHashId(m_hashIdText, m_source, m_categoryText,
                                getProductDetailDataWithId(m_hashIdText));
    // goBack on a nested detail screen posts changeNavTitle to restore this screen's title.
    NotificationCenter::defaultCenter().addObserver(
        this, kChangeNavTitle, [this](const Notification &note) { changeNavTitle(note.userInfo); });
}

void LanQiProductDetailViewController::viewWillAppear(bool) {
    BaseViewController::viewWillAppear(true);
    Analytics::current().beginPage(kPageName);
    // The tab bar is shown again each time this screen appears.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(false, false);
    if (m_page) {
        // Back on screen, this product is the one the process shows again.
        if (m_page->m_DealProductData() && m_page->isDealLike())
            DataWorld::shareData().setM_curDealProduct(m_page->m_DealProductData());
        else if (m_page->m_MallProductData())
            DataWorld::shareData().setM_curMallProduct(m_page->m_MallProductData());
        // The page reloads its table and takes back the buy bar that the commentary screen
        // borrows.
        m_page->reloadTableTakingBackBar();
    }
    // Listeners are asked to refresh the cart view, because the cart may have changed on another
    // screen.
    NotificationCenter::defaultCenter().post(kUpdateCart);
}

void LanQiProductDetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kPageName);
    // A heart still flying is removed when the screen leaves, and clearing m_heart lets a later
    // like start a new one.
    if (m_heart) {
        m_heart->deleteLater();
        m_heart = nullptr;
    }
}

// ---- Records and history

void LanQiProductDetailViewController::addProductDetailData(int, const DetailRecord &record) {
    // An empty record is ignored.
    if (record.isNull()) return;
    for (DetailRecord &entry : m_records) {
        // A deal record matches an entry holding a deal with the same hash id, and a mall record
        // matches one holding a mall product with the same product id. A match is replaced in
        // place, so reloading a product adds no duplicate.
        const bool same = record.deal ? (entry.deal && entry.hash_id() == record.hash_id())
                                      : (entry.mall && entry.product_id() == record.product_id());
        if (same) {
            entry = record;
            return;
        }
    }
    m_records.append(record);
}

DetailRecord LanQiProductDetailViewController::getProductDetailDataWithId(const QString &id) const {
    // A null id returns an empty record without searching.
    if (id.isNull()) return {};
    // Deal-like pages (luxury ones too) find their record by its hash id.
    for (const DetailRecord &record : m_records) {
        // Mall pages match by product id, and the first match wins.
        if (isDealPage() ? record.hash_id() == id : record.product_id() == id) return record;
    }
    return {};
}

void LanQiProductDetailViewController::JudgeNeedReloadTable(int, const DetailRecord &record) {
    // Each record the page reports rebuilds the share and like buttons for that record.
    setShareButton(true, record);
}

void LanQiProductDetailViewController::saveAsBrowserRecord(const QString &id) {
    const DetailRecord record = getProductDetailDataWithId(id);
    // Nothing is saved for an id that has no stored record.
    if (record.isNull()) return;
    const QString time = LanQiStatusUtility::getCurrTime();
    if (record.deal) {
        const LQ_DealProductData &deal = *record.deal;
        // The viewed product also becomes DataWorld's current deal, which the buying and web
        // screens read; deal records pass on the server time as well.
        DataWorld::shareData().setM_curDealProduct(record.deal);
        LanQiStatusUtility::setServerTimeStamp(deal.server_current_time());
        LanQiStatusUtility::save2BrowserDataWithProductId(
            deal.product_id(), deal.hash_id(), deal.small_image(), deal.product_name(),
            deal.discounted_price(), deal.original_price(), deal.rating(), time, m_source,
            m_categoryText, deal.buyer_number(), deal.discount());
    } else {
        const LQ_MallProductDetailData &mall = *record.mall;
        DataWorld::shareData().setM_curMallProduct(record.mall);
        // Mall products have no hash id, so an empty one is saved with them.
        LanQiStatusUtility::save2BrowserDataWithProductId(
            mall.product_id(), QString(), mall.small_image(), mall.product_name(),
            mall.sale_price(), mall.market_price(), mall.rating(), time, m_source, m_categoryText,
            mall.buyer_number(), mall.discount());
    }
}

// ---- Bar buttons

void LanQiProductDetailViewController::setShareButton(bool show, const DetailRecord &record) {
    // Hiding removes the whole right bar view, the like button included.
    if (!show) {
        navigationItem()->setRightBarView(nullptr);
        return;
    }
    // A 70x30 container holds the like button at x 0 and the share button at x 40.
    auto *container = new QWidget;
    View::setFrame(container, QRectF(0, 0, 70, 30));
    auto *share = new Button(container);
    View::setFrame(share, QRectF(40, 0, 30, 30));
    share->setImage(Bundle::imageNamed(QStringLiteral("NavButtonShare")));
    share->setShowsTouchWhenHighlighted(true);
    share->addTarget(this, ControlEvent::TouchUpInside,
                     [this](Control *, const TouchEvent &) { go2Share(); });
    m_shareButton = share;
    // Cleared first so that requestAddToMyLikeSuccess does not recolour a button left over from an
    // earlier record.
    m_likeButton = nullptr;
    // m_current becomes the record that the like button and the like request act on.
    m_current = record;
    bool like = false;
    // Deals in the luxury, media and lottery_custom categories get no like button. Mall products
    // and other deals get one, and an empty record gets none.
    if (record.deal) {
        const QString category = record.deal->category();
        like = category != QLatin1String("luxury") && category != QLatin1String("media") &&
               category != QLatin1String("lottery_custom");
    } else if (record.mall) {
        like = true;
    }
    if (like) {
        Button *button = createMyLikeButton();
        button->setParent(container);
        View::setFrame(button, QRectF(0, 0, 30, 30));
    }
    navigationItem()->setRightBarView(container);
}

Button *LanQiProductDetailViewController::createMyLikeButton() {
    auto *button = new Button;
    View::setFrame(button, QRectF(0, 0, 30, 30));
    View::setTag(button, kLikeButtonTag);
    const QString productId = m_current.product_id();
    // Takes is_fav from the deal or the mall product, or an empty string when the record holds
    // neither.
    const QString isFav = m_current.deal   ? m_current.deal->is_fav()
                          : m_current.mall ? m_current.mall->is_fav()
                                           : QString();
    // FavouritesFile decides from the login state, product id and is_fav whether the heart starts
    // filled.
    const bool liked =
        FavouritesFile::countsAsLiked(YKUserInfoUtility::isUserLogin(), productId, isFav);
    button->setBackgroundImage(Bundle::imageNamed(
        liked ? QStringLiteral("NavButtonFavoriteSelected") : QStringLiteral("NavButtonFavorite")));
    button->addTarget(this, ControlEvent::TouchUpInside,
                      [this](Control *, const TouchEvent &) { myLikeButtonClicked(); });
    m_likeButton = button;
    return button;
}

void LanQiProductDetailViewController::myLikeButtonClicked() {
    Analytics::current().event(eventPrefix(m_source) + QStringLiteral("_detail_addToMyLike"));
    // addToMyLike is passed as the callback that runs once login is done.
    Go2PageUtility::showloginViewController(
        this, [this](const QVariant &) { addToMyLike(); }, {}, 0, this);
}

void LanQiProductDetailViewController::addToMyLike() {
    // The request is created once and reused, and its delegates are set on every use because only
    // the destructor clears them.
    if (!m_likeRequest) {
        m_likeRequest = new LQAddToMyLikeRequest(this);
        m_likeRequest->setParent(this);
    }
    m_likeRequest->setActionDelegate(this);
    m_likeRequest->setBaseActionDelegate(this);
    const QString productId = m_current.product_id();
    const QString entry = FavouritesFile::isLiked(productId);
    const QString isFav = m_current.deal   ? m_current.deal->is_fav()
                          : m_current.mall ? m_current.mall->is_fav()
                                           : QString();
    // The local favourites entry wins over the server's is_fav. An entry of "0" means add, and an
    // empty entry falls back to is_fav, so no entry with is_fav "0" also means add. Anything else
    // removes, such as entry "1", or no entry with is_fav "1".
    const bool add =
        entry == QLatin1String("0") || (entry.isEmpty() && isFav == QLatin1String("0"));
    if (add) {
        m_likeRequest->startAddToMyLikeListRequestWithProductId(productId);
        // The sound plays as the request goes out, before any reply.
        playSound(QStringLiteral("addmylike"));
    } else {
        m_likeRequest->startRemoveFromeMyLikeListRequestWithProductId(productId);
        playSound(QStringLiteral("cancellike"));
    }
}

void LanQiProductDetailViewController::requestAddToMyLikeSuccess(const QJsonObject &envelope) {
    // result may arrive as text or as a number, and the number 1 becomes "1" here. Any other value
    // ends the handling silently.
    const QJsonValue result = envelope.value(QStringLiteral("result"));
    const QString resultText = result.isString()   ? result.toString()
                               : result.isDouble() ? QString::number(result.toDouble())
                                                   : QString();
    if (resultText != QLatin1String("1")) return;
    // Listeners are told to reload their data after any accepted like change.
    NotificationCenter::defaultCenter().post(QStringLiteral("shouldRelodData"));
    const QString message = envelope.value(QStringLiteral("message")).toString();
    const QString productId = m_current.product_id();
    // The message text picks the outcome. An added message fills the heart, records "1" and starts
    // the heart animation. A deleted message empties the heart and records "0". Any other message
    // is shown as a failure toast.
    if (message == QStringLiteral("添加成功")) {
        if (m_likeButton)
            m_likeButton->setBackgroundImage(
                Bundle::imageNamed(QStringLiteral("NavButtonFavoriteSelected")));
        FavouritesFile::changeLike(productId, QStringLiteral("1"));
        startAddToCartAnimation();
    } else if (message == QStringLiteral("成功删除")) {
        if (m_likeButton)
            m_likeButton->setBackgroundImage(
                Bundle::imageNamed(QStringLiteral("NavButtonFavorite")));
        FavouritesFile::changeLike(productId, QStringLiteral("0"));
    } else {
        showToastByStyle(1, 2000, 1, ScreenRequests::failureWords(message));
    }
}

// The like heart: from under the bar button down towards the tab bar.
void LanQiProductDetailViewController::startAddToCartAnimation() {
    // Only one heart flies at a time, and with no key view there is nothing to draw on.
    if (m_heart) return;
    QWidget *key = LSAdditional::keyView();
    if (!key) return;
    auto *heart =
        new ImageView(Bundle::imageNamed(QStringLiteral("NavButtonFavoriteSelected")), key);
    View::setFrame(heart, QRectF(255, 40, 19, 17));
    heart->show();
    heart->raise();
    m_heart = heart;
    // The path starts at (259, 22), bends towards (280, 70) and ends at x 290, 60 above the
    // screen's bottom (y 508 on a 568-high screen).
    QPainterPath path(QPointF(259, 22));
    path.quadTo(QPointF(280, 70), QPointF(290, DeviceInfo::current().screenSize.height() - 60));
    auto *animation = new KeyframeAnimation(heart);
    animation->setPath(path);
    animation->setDuration(0.8);
    // The heart stays where the path ends until animationDidStop removes it.
    animation->setRemovedOnCompletion(false);
    animation->setCurve(AnimationCurve::EaseInOut);
    animation->setDelegate(this);
    // The heart is stored on the animation so that animationDidStop can tell it apart from the
    // cart flight.
    animation->setValue(QStringLiteral("heart"), QVariant::fromValue<QObject *>(heart));
    KeyframeAnimation::add(heart, animation, QStringLiteral("move"));
}

// ---- Add to cart

void LanQiProductDetailViewController::requestAddToShoppingCartNeedId(bool) {
    // A sku equal to kChooseSize stops the add with an alert instead of sending it.
    if (m_curSkuText == kChooseSize) {
        ScreenRequests::showAlert(QStringLiteral("您尚未选择种类！"), QStringLiteral("确认"));
        return;
    }
    addToCart();
}

void LanQiProductDetailViewController::addToCart() {
    startLoading();
    // Mall items are added without a hash id, and other sources send the screen's hash id.
    const QString hashPart = m_source == QLatin1String("mall") ? QString() : m_hashIdText;
    Analytics::current().event(QStringLiteral("detail_buy_click"));
    Analytics::current().event(eventPrefix(m_source) + QStringLiteral("_detail_buy"));
    ScreenRequests::requestFor(m_cartAddAction, this)
        ->startCartAddActionWithItems(AddToCart::cartItems(m_curSkuText, hashPart), m_fromText);
    // The flight starts at once, before the cart request replies.
    pushAddToCarAnimation();
}

void LanQiProductDetailViewController::onCartAddActionSuccessWithData(const LQ_CartAddData &data) {
    CartBadge::setCartBadge(data.cart_total_quantity());
    NotificationCenter::defaultCenter().post(kUpdateCart);
}

void LanQiProductDetailViewController::pushAddToCarAnimation() {
    AddToCart::playAddToCartSound();
    // The sound plays for every add, but a new flight is not started while the previous one still
    // runs.
    if (m_flight) return;
    QImage picture;
    // With no page or image view, the flight starts with an empty picture.
    if (m_page && m_page->goodsDetailImageView())
        picture = m_page->goodsDetailImageView()->image().toImage();
    AddToCart::startFlightFrom(QRectF(160, 100, 100, 100), picture, this, m_flight);
}

void LanQiProductDetailViewController::animationDidStop(KeyframeAnimation *animation,
                                                        bool finished) {
    // An animation carrying the current heart removes the heart, and every other animation goes to
    // AddToCart to end the cart flight.
    if (m_heart && animation &&
        animation->value(QStringLiteral("heart")).value<QObject *>() == m_heart.data()) {
        m_heart->hide();
        m_heart->deleteLater();
        m_heart = nullptr;
        return;
    }
    AddToCart::flightDidStop(animation, finished, m_flight, this);
}

// Tells the user that flash-sale items ship on their own, and offers to go to the cart or clear
// it.
void LanQiProductDetailViewController::JudgeShoppingcartContent() {
    (new AlertView(
         QStringLiteral("小琪提示"),
         QStringLiteral("您购物车中的秒杀商品需要单独发货。您可以先【去购物车】进行结算或者"
                        "【清空购物车】，然后再添加其他商品。"),
         this, QStringLiteral("去购物车"), {QStringLiteral("清空购物车")}))
        ->show();
}

void LanQiProductDetailViewController::requestClearShoppingcart() {
    startLoading();
    // When the clear succeeds, onCartClearActionSuccess repeats the add with the current sku.
    ScreenRequests::requestFor(m_cartClearAction, this)->startCartClearAction();
}

void LanQiProductDetailViewController::onCartClearActionSuccess() {
    stopLoading();
    // Adds again now that the cart is empty, using the sku chosen before.
    requestAddToShoppingCartNeedId(true);
}

void LanQiProductDetailViewController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

// ---- Reminders and the lottery

void LanQiProductDetailViewController::action_onsaleToRemind() {
    // subscribe runs once login is done, and both reminder actions share this path.
    Go2PageUtility::showloginViewController(
        this, [this](const QVariant &) { subscribe(); }, {}, 1, this);
}

void LanQiProductDetailViewController::action_arrivalToRemind() { action_onsaleToRemind(); }

void LanQiProductDetailViewController::subscribe() {
    startLoading();
    ScreenRequests::requestFor(m_subscribeAction, this)
        ->startSubscribeActionWithProductID(m_productId);
}

void LanQiProductDetailViewController::onSubscribeActionSuccessWithData(
    const LQ_CommonResultData &data) {
    stopLoading();
    // An empty message shows nothing. Otherwise the message is shown, and a need_mobile result
    // tags the alert so that dismissing it can open the subscription settings.
    if (data.retMessage().isEmpty()) return;
    auto *alert = new AlertView(QString(), data.retMessage(), this, QStringLiteral("确定"));
    if (data.retResult() == QLatin1String("need_mobile")) alert->setTag(kNeedMobileAlertTag);
    alert->show();
}

void LanQiProductDetailViewController::alertViewDidDismissWithButtonIndex(AlertView *alert,
                                                                          int buttonIndex) {
    // Button 1 on the WeChat alert opens the WeChat store page.
    if (alert->tag() == kWeChatMissingAlertTag && buttonIndex == 1) {
        openWeChatStorePage();
        return;
    }
    // Button 0 on the need-mobile alert pushes the subscription settings screen, made by name
    // through the registry, when there is a navigation stack.
    if (alert->tag() == kNeedMobileAlertTag && buttonIndex == 0 && navigationController()) {
        navigationController()->pushViewController(
            ScreenRegistry::make(
                QStringLiteral("LanQi_SubscribeSetViewController"),
                {{QStringLiteral("nibName"), QStringLiteral("LanQi_SubscribeSetViewController")}}),
            true);
    }
}

void LanQiProductDetailViewController::action_go2LotteryPayCenter() {
    Go2PageUtility::go2LotteryPayCenterViewController(this, m_hashIdText);
}

// ---- Title and going back

void LanQiProductDetailViewController::changeNavTitle(const QVariantMap &userInfo) {
    // A missing title key sets an empty title.
    setTitle(userInfo.value(QStringLiteral("title")).toString());
}

void LanQiProductDetailViewController::goBack() {
    // A detail screen opened from another detail screen restores that screen's title through
    // changeNavTitle before going back.
    if (m_fromeDetail)
        NotificationCenter::defaultCenter().post(
            kChangeNavTitle, {},
            {{QStringLiteral("title"), kPageName},
             {QStringLiteral("tag"), QStringLiteral("1")},
             {QStringLiteral("isCanBuy"), QStringLiteral("1")}});
    BaseViewController::goBack();
}

// ---- The screen's own buy road

void LanQiProductDetailViewController::AddShopingCar() {
    Analytics::current().event(eventPrefix(m_source) + QStringLiteral("_detail_web_xiangqing_buy"));
    // Lottery products go to the pay centre with the current deal's hash id, or an empty one when
    // no deal is set.
    if (m_categoryText == QLatin1String("lottery_custom")) {
        const auto deal = DataWorld::shareData().m_curDealProduct();
        Go2PageUtility::go2LotteryPayCenterViewController(this, deal ? deal->hash_id() : QString());
        return;
    }
    // Sizes are rebuilt on each tap from DataWorld's current product. Luxury and other sources
    // gather none, so nothing is added.
    m_sizes.clear();
    QList<LQ_ProductSizeData> all;
    if (m_source == QLatin1String("deal") || m_source == QLatin1String("media")) {
        if (const auto deal = DataWorld::shareData().m_curDealProduct()) all = deal->size();
    } else if (m_source == QLatin1String("mall")) {
        if (const auto mall = DataWorld::shareData().m_curMallProduct()) all = mall->sizes();
    }
    for (const LQ_ProductSizeData &size : all)
        if (size.has_stock() == QLatin1String("1")) m_sizes.append(size);
    // One in-stock size is added at once, several open the picker, and none does nothing.
    if (m_sizes.size() == 1) {
        m_curSkuText = m_sizes.first().sku();
        requestAddToShoppingCartNeedId(false);
    } else if (m_sizes.size() > 1) {
        launchSizePicker();
    }
}

void LanQiProductDetailViewController::launchSizePicker() {
    QWidget *top = window();
    // A picker already open, found by its tag on the window, is not opened a second time.
    if (top && View::viewWithTag(top, kPickerTag)) return;
    LanqiCommonPickerView *picker = openSizePicker(top, 284);
    View::setTag(picker, kPickerTag);
    picker->show();
    picker->raise();
}

void LanQiProductDetailViewController::lanqiCommonPickerView(LanqiCommonPickerView *, int row,
                                                             int) {
    // Rows outside the in-stock list are ignored, and a valid row sets the sku and adds it.
    if (row < 0 || row >= m_sizes.size()) return;
    m_curSizeIndex = row;
    m_curSkuText = m_sizes.at(row).sku();
    requestAddToShoppingCartNeedId(true);
}

// ---- Loading hooks

bool LanQiProductDetailViewController::notifyStartLoading() {
    // Returns false and shows nothing while a request is under way; otherwise it starts the
    // indicator and returns true.
    if (isRequesting()) return false;
    startLoading();
    return true;
}

// Hides the indicator and returns true on every call.
bool LanQiProductDetailViewController::notifyStopLoading() {
    stopLoading();
    return true;
}
