/*
 * Drives the screen that lists one sale event's items, fetched by the event label as either deals
 * or mall products depending on the list type fixed at construction. When the screen appears with
 * no rows it calls doRefresh, and the answer goes through takeAnswer: the new items replace the
 * old lists and fill the table, while an event with no items shows the description panel built in
 * viewDidLoad. A row's cart button first fetches that item's detail and turns it into an
 * add-to-cart decision. That decision then shows an alert, opens the size picker, or posts the
 * cart request together with a flying-picture animation. The tapped row, size list, sku and size
 * name are held in members between these asynchronous steps.
 */
#include "home/LanQiPeriodSaleViewController.h"

#include <type_traits>

#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "home/HomeListSupport.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/WebView.h"
#include "views/ProductListCells.h"
#include "shell/CurHashidIndex.h"

using namespace HomeListSupport;

namespace {
// Shared by beginPage and endPage so the two Analytics calls report the same page name.
const QString kPeriodSalePageName = QStringLiteral("活动页");
// Used both as the navigation button's text and as the fallback title when an event has no rows.
const QString kDescriptionTitle = QStringLiteral("活动说明");

// Gives the bundled placeholder shown while the event's header picture downloads.
QImage bundlePicture(const QString &name) { return Bundle::imageNamed(name).toImage(); }
}  // namespace

// List type and label stay fixed for the controller's life; a type other than DealList or MallList
// makes doRefresh refuse every load.
LanQiPeriodSaleViewController::LanQiPeriodSaleViewController(int listType, const QString &label,
                                                             QWidget *parent)
    : BaseViewController(parent), m_type(listType), m_label(label) {
    setNibName(QStringLiteral("LanQiPeriodSaleViewController"));
}

LanQiPeriodSaleViewController::~LanQiPeriodSaleViewController() {
    // No answer may reach a screen that is gone, those of the add-to-cart road included.
    HomeListSupport::cancelRequest(m_dealPromotionAction.data());
    HomeListSupport::cancelRequest(m_mallPromotionAction.data());
    HomeListSupport::cancelRequest(m_dealDetailAction.data());
    HomeListSupport::cancelRequest(m_mallDetailAction.data());
    HomeListSupport::cancelRequest(m_cartAddAction.data());
    // The flying picture and the size picker are not deleted with this controller, so they are
    // scheduled for deletion here; the QPointer checks are false once either is already destroyed.
    if (m_flight) m_flight->deleteLater();
    if (m_sizePicker) m_sizePicker->deleteLater();
}

// ---- View life cycle

void LanQiPeriodSaleViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    openSwipeRightRecognizer();

    // The table and the description panel share the same 320-wide frame of the visible height, so
    // the panel can cover the table.
    const qreal height = LanQiStatusUtility::getShowViewHeight();
    m_table = new TableView(TableView::Style::Plain, this);
    View::setFrame(m_table, QRectF(0, 0, 320, height));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setSeparatorColor(Color::rgb(236, 236, 236));
    m_table->show();

    // doRefresh's bool is handed back to the pull header: false when a load is already running or
    // the list type is unknown.
    m_pull = new HomePullToRefresh(
        m_table, [this] { return doRefresh(); }, this);

    // The description panel: the header picture above the description's HTML.
    m_detailPanel = new ScrollView(this);
    View::setFrame(m_detailPanel, QRectF(0, 0, 320, height));
    View::setBackgroundColor(m_detailPanel, Color::whiteColor());
    m_detailPanel->setAutoFillBackground(true);
    // The content size stays at 370 here; showDescription resizes the web view but not this size.
    m_detailPanel->setContentSize(QSizeF(320, 370));
    m_detailImage = new ImageView;
    m_detailImage->setContentMode(ContentMode::ScaleToFill);
    m_detailPanel->addSubview(m_detailImage, QRectF(10, 10, 300, 126));
    m_detailWeb = new WebView;
    // Starts at full size; showDescription moves it below the picture when the event has one.
    m_detailPanel->addSubview(m_detailWeb, QRectF(0, 0, 320, height));
    // Stays hidden until takeAnswer finds no rows.
    m_detailPanel->hide();
}

void LanQiPeriodSaleViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (DuzIvUduvAdivizerev *tabs = mainTabBar()) tabs->hidesTabBar(false, false);
    Analytics::current().beginPage(kPeriodSalePageName);
    // Rows kept from an earlier visit are only redrawn, so returning from a detail page sends no
    // request; an empty list hides the table and loads.
    if (rowCount() > 0) {
        m_table->reloadData();
    } else {
        m_table->hide();
        doRefresh();
    }
}

void LanQiPeriodSaleViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Leaving cancels only the list loads; detail and cart requests started from a row keep
    // running.
    cancelAllRequest();
    Analytics::current().endPage(kPeriodSalePageName);
}

// ---- Loading

bool LanQiPeriodSaleViewController::doRefresh() {
    // A second refresh while one runs is refused, so a pull cannot double a load started by
    // viewWillAppear.
    if (isRequesting()) return false;
    if (m_type != DealList && m_type != MallList) return false;
    // A pull already shows its header spinner, so the screen-wide indicator starts only for other
    // refreshes.
    if (!isReloading()) startLoading();
    if (m_type == MallList)
        requestFor(m_mallPromotionAction, this)->startMallPromotionDetailActionWithLabel(m_label);
    else
        requestFor(m_dealPromotionAction, this)->startDealPromotionDetailActionWithLabel(m_label);
    return true;
}

void LanQiPeriodSaleViewController::reloadTableViewDataSource() {
    m_pull->reloadTableViewDataSource();
}

void LanQiPeriodSaleViewController::onDealPromotionDetailActionSuccessWithData(
    const LQ_DealPromotionData &data) {
    takeAnswer(data);
}

void LanQiPeriodSaleViewController::onMallPromotionDetailActionSuccessWithData(
    const LQ_MallPromotionData &data) {
    takeAnswer(data);
}

template <class Promotion>
void LanQiPeriodSaleViewController::takeAnswer(const Promotion &data) {
    // Both indicators end first, then both lists are emptied, so rows from an earlier answer, or
    // of the other type, never mix with the new ones.
    m_pull->loadEnded();
    stopLoading();
    resetDataSource();
    // if constexpr picks the member at compile time; a mall answer fills m_products and a deal
    // answer fills m_deals, matching what rowCount reads for each list type.
    if constexpr (std::is_same_v<Promotion, LQ_MallPromotionData>)
        m_products = data.deals();
    else
        m_deals = data.deals();
    m_content = data.content_top();
    m_imageUrl = data.image();
    // Hidden on every answer; only the branch with no rows shows it again.
    m_detailPanel->hide();

    const bool hasRows = rowCount() > 0;
    const QString title = data.title();
    if (hasRows) {
        // An answer with rows and an empty title shows the generic list title instead of a blank
        // one.
        setTitle(title.isEmpty() ? QStringLiteral("活动列表") : title);
        m_table->show();
        // The description stays reachable only while there is one to read.
        if (!m_content.isEmpty())
            setRightButton(kDescriptionTitle, [this] { descOfActivity(); });
        else
            navigationItem()->setRightBarView(nullptr);
    } else {
        setTitle(title.isEmpty() ? kDescriptionTitle : title);
        navigationItem()->setRightBarView(nullptr);
        // With nothing to list, the description takes the screen instead of an empty table.
        showDescription();
    }
    // Reloads even with no rows, so the rows of an earlier answer disappear.
    m_table->reloadData();
}

void LanQiPeriodSaleViewController::showDescription() {
    // Without a picture the web view's height is the screen minus 20, the tab bar and the
    // navigation bar, e.g. 568 - 20 - 49 - 44 = 455.
    const qreal screen = DeviceInfo::current().screenSize.height();
    const qreal tabBar = LanQiStatusUtility::getTabBarHeight();
    if (m_imageUrl.isEmpty()) {
        m_detailImage->hide();
        View::setFrame(
            m_detailWeb,
            QRectF(0, 0, 320, screen - 20 - tabBar - LanQiStatusUtility::getNavigationBarHeight()));
    } else {
        LQNetworking::setImageWithURLString(m_detailImage, m_imageUrl,
                                            bundlePicture(QStringLiteral("com_load_320x134")),
                                            LQImageAnimation::fade(0.6));
        m_detailImage->show();
        const qreal image = View::frame(m_detailImage).height();
        // With a picture, the web view starts 20 below the 126-high picture (y = 146) and its
        // height also drops the picture and 60 more, e.g. 568 - 20 - 49 - 126 - 60 = 313.
        View::setFrame(m_detailWeb, QRectF(10, image + 20, 300, screen - 20 - tabBar - image - 60));
    }
    // Server HTML: shown without scripts and without a base address; an empty text clears it.
    m_detailWeb->loadHTMLString(m_content, QUrl());
    m_detailWeb->show();
    m_detailPanel->show();
    // Raised above the table, which sits under the same frame.
    m_detailPanel->raise();
}

void LanQiPeriodSaleViewController::onRequestError(const Error &error) {
    // One handler serves every request of this controller, whether list, detail or cart, so it
    // ends both indicators and shows the error text.
    if (m_pull) m_pull->loadEnded();
    stopLoading();
    showAlert(error.description);
}

void LanQiPeriodSaleViewController::cancelAllRequest() {
    stopLoading();
    HomeListSupport::cancelRequest(m_dealPromotionAction.data());
    HomeListSupport::cancelRequest(m_mallPromotionAction.data());
    // A pull whose load was cancelled must not keep the header loading.
    if (isReloading()) m_pull->doneLoadingTableViewData();
}

void LanQiPeriodSaleViewController::resetDataSource() {
    // Both lists are cleared whatever the type, so rowCount reads zero until the next answer fills
    // one.
    m_deals.clear();
    m_products.clear();
}

void LanQiPeriodSaleViewController::descOfActivity() {
    // Opens the description on its own page with the same HTML and picture that the in-place panel
    // uses.
    Go2PageUtility::go2ActivityDetialViewController(this, m_content, m_imageUrl, false);
}

// ---- Pull-to-refresh

void LanQiPeriodSaleViewController::scrollViewDidScroll(ScrollView *scrollView) {
    m_pull->scrollViewDidScroll(scrollView);
}

void LanQiPeriodSaleViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool) {
    m_pull->scrollViewDidEndDragging(scrollView);
}

// ---- The list

int LanQiPeriodSaleViewController::numberOfRowsInSection(TableView *, int) { return rowCount(); }

QString LanQiPeriodSaleViewController::pictureOf(int row) const {
    // QList::value gives a default item for an out-of-range row, so a stale row index reads a
    // default item instead of going out of bounds.
    return m_type == MallList ? m_products.value(row).img() : m_deals.value(row).image();
}

TableViewCell *LanQiPeriodSaleViewController::cellForRowAtIndexPath(TableView *table,
                                                                    const IndexPath &indexPath) {
    // Cells are reused: the button handlers are attached once, at creation, and look up the cell's
    // current row when tapped, so a reused cell acts on the row it now shows.
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(
        table->dequeueReusableCell(ProductListCells::kProductRowIdentifier));
    if (!cell) {
        cell = LanQi_ProductListTabelCell::fromNib();
        cell->setCellDefaultUI();
        cell->setBuyButtonUIStyle();
        cell->m_btn_remind()->addTarget(this, ControlEvent::TouchUpInside,
                                        [this, cell](Control *, const TouchEvent &) {
                                            // indexPathForCell is empty for a cell no longer in
                                            // the table, and the tap is then dropped.
                                            if (auto path = m_table->indexPathForCell(cell))
                                                checkAndRequestAddShopCart(path->row);
                                        });
        cell->m_downpicBtn()->addTarget(this, ControlEvent::TouchUpInside,
                                        [this, cell](Control *, const TouchEvent &) {
                                            if (auto path = m_table->indexPathForCell(cell))
                                                downleftPic(path->row);
                                        });
    }
    configureRow(cell, indexPath.row);
    return cell;
}

void LanQiPeriodSaleViewController::configureRow(LanQi_ProductListTabelCell *cell, int row) {
    // The placeholder is set first so a reused cell does not keep the previous row's picture while
    // the new one loads.
    cell->m_imageview_info()->setImage(Bundle::imageNamed(QStringLiteral("com_load_100x100")));
    QString tag;
    bool sellable = true;
    if (m_type == MallList) {
        const LQ_MallProductItemData product = m_products.value(row);
        cell->setDisplayDataWithProductData(product);
        tag = product.tag();
        // A mall product counts as sellable unless is_sellable is "0", and a deal unless its
        // status is "2"; unsellable rows hide the cart button.
        sellable = product.is_sellable() != QLatin1String("0");
    } else {
        const LQ_HomeDealItemData deal = m_deals.value(row);
        cell->m_imageview_back()->show();
        cell->setDisplayData(deal);
        tag = deal.tag();
        sellable = deal.status() != QLatin1String("2");
    }

    showRowBadge(cell, tag);
    showRowPicture(cell, pictureOf(row));
    cell->m_btn_remind()->setVisible(sellable);
}

LanQi_ProductListTabelCell *LanQiPeriodSaleViewController::cellAt(int row) const {
    // qobject_cast yields null when the table has no built cell for the row or the cell is another
    // type.
    return qobject_cast<LanQi_ProductListTabelCell *>(
        m_table->cellForRowAtIndexPath(IndexPath{0, row}));
}

void LanQiPeriodSaleViewController::downleftPic(int row) {
    LanQi_ProductListTabelCell *cell = cellAt(row);
    // The row check covers a list that a refresh emptied after the cell was built.
    if (!cell || row >= rowCount()) return;
    downloadRowPicture(cell, pictureOf(row), cell->m_imageview_info()->image().toImage());
}

void LanQiPeriodSaleViewController::didSelectRowAtIndexPath(TableView *table,
                                                            const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    if (row < 0 || row >= rowCount()) return;
    // The tapped row is stored through static setters before the detail page opens.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->setDetailscrollFrom(5);
    CurHashidIndex::setCurHashidIndex(row);
    if (m_type == MallList) {
        // A mall product always opens with source "mall" and type "product".
        Go2PageUtility::go2ProductDetailController(this, m_products.at(row).product_id(),
                                                   QStringLiteral("mall"),
                                                   QStringLiteral("product"), false, QString());
    } else {
        const LQ_HomeDealItemData deal = m_deals.at(row);
        // A deal of category "media" opens with source "media", any other with "deal"; in both
        // cases the category itself is passed as the type.
        const QString source = deal.category() == QLatin1String("media") ? QStringLiteral("media")
                                                                         : QStringLiteral("deal");
        Go2PageUtility::go2ProductDetailController(this, deal.hash_id(), source, deal.category(),
                                                   false, QString());
    }
}

// ---- Adding to the cart

void LanQiPeriodSaleViewController::checkAndRequestAddShopCart(int row) {
    if (row < 0 || row >= rowCount()) return;
    // The tapped row is kept for the flying-picture animation, which starts only after the detail
    // answer, possibly after a size is picked.
    m_cIndex = IndexPath{0, row};
    startLoading();
    if (m_type == MallList) {
        Analytics::current().event(QStringLiteral("mallbuybuttonclick"));
        // m_hashIdCard holds the item's id until the cart request is built.
        m_hashIdCard = m_products.at(row).product_id();
        requestFor(m_mallDetailAction, this)->startMallProductDetailActionWithID(m_hashIdCard);
    } else {
        Analytics::current().event(QStringLiteral("deal_periodSale_addShopCar"));
        m_hashIdCard = m_deals.at(row).hash_id();
        requestFor(m_dealDetailAction, this)->startDealDetailActionWithHashID(m_hashIdCard);
    }
}

void LanQiPeriodSaleViewController::followDecision(
    const HomeDealRules::AddToCartDecision &decision) {
    using Decision = HomeDealRules::AddToCartDecision;
    // The in-stock sizes become the picker wheel's rows.
    m_sizes = decision.inStock;
    // Several sizes ask for a choice, one is chosen; none keeps the last choice.
    if (!decision.sku.isEmpty()) {
        m_skuText = decision.sku;
        m_sizeNameText = decision.sizeName;
    }
    switch (decision.step) {
        case Decision::NotStarted:
            showAlert(QStringLiteral("秒杀未开始"));
            return;
        case Decision::Ended:
            showAlert(QStringLiteral("秒杀已结束"));
            return;
        case Decision::SoldOut:
            showAlert(QStringLiteral("该商品已抢光"), QStringLiteral("确定"), kSoldOutAlertTag);
            return;
        case Decision::PickSize:
            action_selectSize();
            return;
        case Decision::AddNow:
            // The cart request and the animation start together, without waiting for the cart
            // answer.
            requestAddToShoppingCart();
            startAddToCartAnimation();
            return;
    }
}

void LanQiPeriodSaleViewController::onLanQiDealDetailActionSuccessWithData(
    const LQ_DealProductData &data) {
    stopLoading();
    // The deal decision uses the current time, which separates sales that have not started or have
    // ended from ones open for sale.
    followDecision(HomeDealRules::decideAddToCart(data, LanQiStatusUtility::getNowTime()));
}

void LanQiPeriodSaleViewController::onMallProductDetailActionSuccessWithData(
    const LQ_MallProductDetailData &data) {
    // An empty optional means the detail gave no usable decision, and only an alert follows.
    const auto decision = decideMallAddToCart(data);
    if (!decision) {
        // The request layer has already ended the loading indicator.
        NSObjectExtend::Alert(QStringLiteral("暂时没有找到该商品详情"));
        return;
    }
    stopLoading();
    followDecision(*decision);
}

void LanQiPeriodSaleViewController::action_selectSize() {
    // The panel and its inner view get the same frame, sized from the current screen height.
    auto *picker = new LanqiCommonPickerView(
        LanqiCommonPickerView::standardPanelFrame(DeviceInfo::current().screenSize.height()),
        window());
    View::setFrame(picker->m_showView(), LanqiCommonPickerView::standardPanelFrame(
                                             DeviceInfo::current().screenSize.height()));
    // The picker reports the confirmed row through lanqiCommonPickerView, while its wheel reads
    // m_sizes through this controller's picker data source.
    picker->setM_delegate(this);
    View::setTag(picker, kSizePickerTag);
    if (PickerView *wheel = picker->m_pickerView()) {
        wheel->setDataSource(this);
        wheel->setDelegate(this);
        wheel->setTag(kSizeWheelTag);
        wheel->reloadAllComponents();
    }
    picker->show();
    picker->raise();
    // Held in a QPointer, so later checks read null once the picker is destroyed.
    m_sizePicker = picker;
}

QWidget *LanQiPeriodSaleViewController::pickerViewViewForRow(PickerView *, int row, int,
                                                             QWidget *) {
    // A new row view is built on every call and reusingView is not used; an out-of-range row shows
    // the name of a default size.
    auto *view = new QWidget;
    View::setFrame(view, QRectF(0, 0, 300, 44));
    auto *label = new Label(m_sizes.value(row).name(), view);
    View::setFrame(label, QRectF(0, 0, 300, 44));
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Color::clear());
    return view;
}

void LanQiPeriodSaleViewController::lanqiCommonPickerView(LanqiCommonPickerView *view, int row,
                                                          int) {
    // A row outside m_sizes is dropped, and the previous sku and size name stay.
    if (row < 0 || row >= m_sizes.size()) return;
    m_sizeNameText = m_sizes.at(row).name();
    m_skuText = m_sizes.at(row).sku();
    // A view without kSizePickerTag only records the size; only the tagged picker goes on to the
    // cart request.
    if (View::tag(view) != kSizePickerTag) return;
    // One sound and one flight for the confirmed size.
    startAddToCartAnimation();
    requestAddToShoppingCart();
}

void LanQiPeriodSaleViewController::requestAddToShoppingCart() {
    // m_skuText still equal to kChooseSize means no real size was taken, so no request is sent.
    if (m_skuText == HomeDealRules::kChooseSize) {
        showAlert(QStringLiteral("您尚未选择种类！"), QStringLiteral("确认"));
        return;
    }
    startLoading();
    // For mall items the cart items are built from the sku with an empty hash id; deal items carry
    // the id kept by checkAndRequestAddShopCart.
    if (m_type == MallList) m_hashIdCard = QString();
    requestFor(m_cartAddAction, this)
        ->startCartAddActionWithItems(HomeDealRules::cartItems(m_skuText, m_hashIdCard),
                                      std::nullopt);
}

void LanQiPeriodSaleViewController::onCartAddActionSuccessWithData(const LQ_CartAddData &data) {
    stopLoading();
    cartAddAnswered(data, m_cartAddAction);
}

void LanQiPeriodSaleViewController::startAddToCartAnimation() {
    playAddToCartSound();
    // The sound plays on every call, but a flight starts only once a row has been tapped and while
    // no flight is running.
    if (!m_cIndex || m_flight) return;
    LanQi_ProductListTabelCell *cell = cellAt(m_cIndex->row);
    // No flight when the tapped row's cell is not built or has no parent widget.
    if (!cell || !cell->parentWidget()) return;
    startFlight(cell->m_imageview_info(), this, m_flight);
}

void LanQiPeriodSaleViewController::animationDidStop(KeyframeAnimation *animation, bool finished) {
    flightDidStop(animation, finished, m_flight, this);
}
