/*
 * Holds the shared machinery of the product list screens. loadView builds the table with its
 * loading footer, the sort button and a pull-to-refresh header above the table, and the controller
 * serves the table one section of m_products rows. Page state resets on load and refresh.
 * willDisplayCell advances the page when the last row shows and more pages remain, and doRefresh
 * clears the rows and calls the subclass's list request. Adding to the cart sends the chosen
 * size's sku and flies the row picture; the badge is set on the answer, or, if a flight is in the
 * air, when it lands.
 */
#include "shell/views/BaseProductsListController.h"

#include <QDateTime>

#include "api/AnswerChecks.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKStringUtility.h"
#include "models/LQ_CartAddData.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/TextNumbers.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/AddToCart.h"
#include "views/DealSorting.h"
#include "views/ProductListCells.h"
#include "views/ScreenRequests.h"
#include "views/SmallViews.h"

BaseProductsListController::BaseProductsListController(const QList<LQ_BaseData> &products, const QString &title,
                                                       QWidget *parent)
    : BaseViewController(parent), m_products(products), m_navTitle(title) {
    // The same text is both the screen title and m_navTitle; no view exists until loadView runs.
    setTitle(title);
}

BaseProductsListController::BaseProductsListController(const QList<LQ_BaseData> &products,
                                                       const LQ_HomePageData &homeDealData,
                                                       const QString &navTitle, QWidget *parent)
    : BaseProductsListController(products, navTitle, parent) {
    // The deal data supplies the server time that isEndTime compares against.
    m_homeDealData = homeDealData;
}

BaseProductsListController::~BaseProductsListController() {
    // Any pending cart request is cancelled before the controller goes.
    cancelCartRequest();
    if (m_refreshHeaderView) m_refreshHeaderView->setIsNotShowInScreen(true);
}

void BaseProductsListController::cancelCartRequest() {
    // The QPointer is null once the action object is gone, so only a live request is cancelled.
    if (m_cartAddAction) ScreenRequests::cancelRequest(m_cartAddAction.data());
}

// ---- View

void BaseProductsListController::loadView() {
    BaseViewController::loadView();
    // Each view load starts again at 20 rows per page with no flight pending, even if a subclass
    // set other values earlier.
    m_rowsPerPage = 20;
    m_bIsAddShopCartAnimation = false;
    createListViewUI();
}

void BaseProductsListController::createListViewUI() {
    // The table must exist first: the refresh header takes its height from the table's frame and
    // adds itself as a subview of the table.
    createTableView();
    createSortBtn();
    createEGORefreshTableHeaderView();
}

void BaseProductsListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Page 1 with the total unknown, so the first last-row display can ask for page 2.
    resetListPageData();
}

void BaseProductsListController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Shows the main tab bar again if a screen pushed on top of this one hid it.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar(); tabs && tabs->isTabBarHidden())
        tabs->hidesTabBar(false, false);
}

void BaseProductsListController::viewDidUnload() {
    // Clears this controller's state before the base class unloads its own.
    setStrongPropertyToNil();
    BaseViewController::viewDidUnload();
}

void BaseProductsListController::didReceiveMemoryWarning() {
    // Off screen the view goes and viewDidUnload lets go of everything; a list on screen keeps
    // its table and rows, which it still shows and pages through.
    BaseViewController::didReceiveMemoryWarning();
}

void BaseProductsListController::setStrongPropertyToNil() {
    m_listTableView = nullptr;
    m_tableFooterView = nullptr;
    m_footerLabel = nullptr;
    m_products.clear();
    m_homeDealData = LQ_HomePageData();
    m_navTitle.clear();
    m_sortPopoverView = nullptr;
    m_saleProducts.clear();
    m_saleOutProducts.clear();
    m_currentProductSizes.clear();
    m_currentSku.clear();
    m_selectedProductSize.reset();
    m_selectedIndexPath.reset();
    m_refreshHeaderView = nullptr;
    m_currentSortItem = SortItemData();
    cancelCartRequest();
    // Cancelled while the action object still exists, then deleted; the QPointer then reads null.
    delete m_cartAddAction.data();
}

void BaseProductsListController::resetNormalProductsArray() {
    m_saleProducts.clear();
    m_saleOutProducts.clear();
}

bool BaseProductsListController::isEndTime(const LQ_HomeDealItemData &deal) const {
    const QString end = deal.end_time();
    if (DealSorting::givesNoEnd(end)) return false;
    // For example, an end_time that parses to 1000 with a server time of 1200 leaves -200, so the
    // deal has ended. An end_time that DealSorting treats as having no end never ends.
    const float left = float(TextNumbers::doubleValue(end) -
                             LanQiStatusUtility::answerServerTime(m_homeDealData.server_current_time()));
    return left < 0;
}

void BaseProductsListController::createSortBtn() {
    navigationItem()->setRightBarView(UIBarButtonItem_Additionals::barButtonItemWithImage(
        Bundle::imageNamed(QStringLiteral("NavButtonOrder")), this, [this] { showSortPopover(); }));
}

void BaseProductsListController::updateSortImageInNavigationBarRightWihtImageName(const QString &imageName) {
    // If a subclass put something other than a Button in the right bar slot, nothing changes.
    if (auto *button = qobject_cast<Button *>(navigationItem()->rightBarView()))
        button->setImage(Bundle::imageNamed(imageName));
}

void BaseProductsListController::createTableView() {
    createTableViewByStyle(TableView::Style::Plain);
    createTableFooterView();
}

void BaseProductsListController::createTableViewByStyle(TableView::Style style) {
    // The table fills the screen height less 20, 44 and 47; a 568-point-tall screen, for example,
    // gives 457.
    const qreal height = DeviceInfo::current().screenSize.height() - 20 - 44 - 47;
    m_listTableView = new TableView(style, this);
    View::setFrame(m_listTableView, QRectF(0, 0, DeviceInfo::current().screenSize.width(), height));
    m_listTableView->setDelegate(this);
    m_listTableView->setDataSource(this);
    m_listTableView->setBackgroundColor(Color::whiteColor());
    m_listTableView->setSeparatorColor(Color::rgb(236, 236, 236));
    m_listTableView->setScrollsToTop(true);
    m_listTableView->show();
}

void BaseProductsListController::createTableFooterView() {
    auto *footer = new QWidget;
    // A fixed 320-wide footer with the loading text in a 300-wide label centred inside it.
    View::setFrame(footer, QRectF(0, 0, 320, 50));
    auto *label = new Label(QStringLiteral("正在加载..."), footer);
    View::setFrame(label, QRectF(10, 5, 300, 40));
    label->setFont(Fonts::system(14));
    label->setTextColor(Color::rgb(138, 138, 138));
    label->setTextAlignment(TextAlignment::Center);
    m_tableFooterView = footer;
    m_footerLabel = label;
    m_listTableView->setTableFooterView(footer);
}

void BaseProductsListController::createEGORefreshTableHeaderView() {
    const qreal height = View::frame(m_listTableView).height();
    // The header sits one full table height above the table's top (y = -height), out of sight
    // until pulled. Its width falls back to 320 while this view's own frame still has zero width.
    const QRectF frame(0, -height, View::frame(this).width() > 0 ? View::frame(this).width() : 320, height);
    m_refreshHeaderView = new EGORefreshTableHeaderView(frame, m_listTableView);
    m_refreshHeaderView->setDelegate(this);
    m_refreshHeaderView->setParentScrollView(m_listTableView);
    m_listTableView->addSubview(m_refreshHeaderView, frame);
}

// ---- Row pictures

void BaseProductsListController::setProductImage(const QString &url, LanQi_ProductListTabelCell *cell) {
    // A null cell or a blank address leaves the row showing whatever it showed before.
    if (!cell || YK_NSStringAdditions::isNilOrNSNullOrEmptyOrWhitespace(url)) return;
    AddToCart::showRowPicture(cell, url);
}

// ---- Paging, refresh, sorting

void BaseProductsListController::resetListPageData() {
    m_currentPage = 1;
    // kUnknownPageCount keeps currentPage < totoalPage true until a subclass sets the real count,
    // so paging is not stopped early.
    m_totoalPage = kUnknownPageCount;
}

void BaseProductsListController::requestSeeMore() {
    // Only the counter moves, and never past the total: with 3 pages, page 3 stays 3. Fetching
    // that page is a subclass's job.
    if (m_currentPage < m_totoalPage) ++m_currentPage;
}

void BaseProductsListController::doRefresh() {
    // A refresh is ignored while a list request runs; otherwise paging restarts and the rows are
    // dropped before the request goes out.
    if (m_isGetListRequesting) return;
    resetListPageData();
    m_products.clear();
    startLoading();
    sendActionToGetProductsListData();
}

void BaseProductsListController::reloadTableViewDataSource() {
    // egoRefreshTableHeaderDataSourceIsLoading reports this flag to the header; only
    // doneLoadingTableViewData clears it.
    m_reloading = true;
    doRefresh();
}

void BaseProductsListController::doneLoadingTableViewData() {
    if (m_refreshHeaderView) m_refreshHeaderView->refreshLastUpdatedDate();
    m_reloading = false;
    if (m_refreshHeaderView && m_listTableView)
        m_refreshHeaderView->egoRefreshScrollViewDataSourceDidFinishedLoading(m_listTableView);
}

void BaseProductsListController::sortProductListWihtSortType(const SortItemData &item) {
    if (m_isGetListRequesting) return;
    // Scrolls only when row 0 exists; an empty table has no row to scroll to.
    if (m_listTableView && m_listTableView->numberOfSections() > 0 && m_listTableView->numberOfRowsInSection(0) > 0)
        m_listTableView->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
    // The base only stores a different sort type; sending the sorted request is left to overrides.
    if (item.sortType != m_currentSortItem.sortType) m_currentSortItem = item;
}

void BaseProductsListController::filterItemBeSeleted(const SortItemData &item) { sortProductListWihtSortType(item); }

// ---- Table

int BaseProductsListController::numberOfSectionsInTableView(TableView *) { return m_products.isEmpty() ? 0 : 1; }

int BaseProductsListController::numberOfRowsInSection(TableView *, int section) {
    // Only section 0 has rows; numberOfSectionsInTableView reports no sections at all while
    // m_products is empty.
    return section == 0 ? int(m_products.size()) : 0;
}

TableViewCell *BaseProductsListController::cellForRowAtIndexPath(TableView *table, const IndexPath &) {
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(
        table->dequeueReusableCell(ProductListCells::kProductRowIdentifier));
    // Only a new cell is sized and gets the button handler, so a reused cell never collects a
    // second handler. Filling the row is left to overrides.
    if (!cell) {
        cell = LanQi_ProductListTabelCell::fromNib();
        cell->setCellDefaultUI();
        View::setFrame(cell, QRectF(0, 0, 320, kRowHeight));
        // The row a button belongs to is asked when it is pressed: rows are reused.
        cell->m_downpicBtn()->addTarget(this, ControlEvent::TouchUpInside, [this, cell](Control *, const TouchEvent &) {
            if (!m_listTableView) return;
            // A cell no longer in the table gives no index path, and the press is dropped.
            if (const auto path = m_listTableView->indexPathForCell(cell)) downleftPic(path->row);
        });
    }
    return cell;
}

LanQi_ProductListTabelCell *BaseProductsListController::productCellAt(int row) const {
    if (!m_listTableView) return nullptr;
    // Null when there is no table or the row's cell is not a product row cell.
    return qobject_cast<LanQi_ProductListTabelCell *>(m_listTableView->cellForRowAtIndexPath(IndexPath{0, row}));
}

void BaseProductsListController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // The base only clears the highlight; opening the product is left to overrides.
    table->deselectRowAtIndexPath(indexPath, true);
}

void BaseProductsListController::willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) {
    // A page already on its way is not asked for again when the last row shows once more.
    if (!m_isSupportPaging || m_isGetListRequesting || m_products.isEmpty()) return;
    // For example, with 20 rows and the total unknown, showing row 19 on page 1 moves the page to
    // 2. Showing it again while that page is being fetched is caught by the check above.
    if (indexPath.row != m_products.size() - 1 || m_currentPage >= m_totoalPage) return;
    requestSeeMore();
}

void BaseProductsListController::scrollViewDidScroll(ScrollView *scrollView) {
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDidScroll(scrollView);
}

void BaseProductsListController::scrollViewDidEndDragging(ScrollView *scrollView, bool) {
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDidEndDragging(scrollView);
}

void BaseProductsListController::egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) {
    reloadTableViewDataSource();
}

QDateTime BaseProductsListController::egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) {
    // Clock's value is multiplied by 1000 to make milliseconds, so the header always shows the
    // current moment.
    return QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000));
}

// ---- Adding to the cart

void BaseProductsListController::requestAddToShoppingCartWithID(const QString &hashId) {
    m_bIsAddShopCartAnimation = true;
    // Needs a chosen size, whose sku goes to the request; without one only the alert shows.
    if (m_selectedProductSize) {
        requestAddToShoppingCartWithSku(m_selectedProductSize->sku(), hashId);
        return;
    }
    ScreenRequests::showAlert(QStringLiteral("您尚未选择种类！"), QStringLiteral("确认"));
}

void BaseProductsListController::requestAddToShoppingCartWithSku(const QString &sku, const QString &hashId) {
    startLoading();
    // The request is kept in m_cartAddAction, the field that cancelCartRequest and the destructor
    // read.
    ScreenRequests::requestFor(m_cartAddAction, this)
        ->startCartAddActionWithItems(AddToCart::cartItems(sku, hashId), std::nullopt);
}

void BaseProductsListController::onCartAddActionSuccessWithData(const LQ_CartAddData &data) {
    stopLoading();
    if (data.result() != QLatin1String("success")) {
        // Any other result is handed to CartBadge to answer, and the badge count is left alone.
        CartBadge::cartAddAnswered(data, m_cartAddAction);
        return;
    }
    // A count the answer cannot mean leaves the badge as it was, also when the picture lands.
    const QString count = data.cart_total_quantity();
    m_badgeCountAnswered = AnswerChecks::isCount(count);
    if (!m_badgeCountAnswered) return;
    // Surrounding spaces are trimmed before conversion; for example, " 12 " gives 12 if
    // AnswerChecks accepts it.
    m_shopCartBadgeCount = count.trimmed().toUInt();
    // Without a picture in the air (its row off screen, or none started) nothing would land.
    if (!m_bIsAddShopCartAnimation || !m_flight) CartBadge::setCartBadge(QString::number(m_shopCartBadgeCount));
}

void BaseProductsListController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

void BaseProductsListController::startAddToCartAnimation() {
    AddToCart::playAddToCartSound();
    // The sound plays in every case; a flight needs a selected row, no flight already in the air,
    // and a table.
    if (!m_selectedIndexPath || m_flight || !m_listTableView) return;
    LanQi_ProductListTabelCell *cell = productCellAt(m_selectedIndexPath->row);
    // A hidden or detached cell has no on-screen picture to fly from.
    if (!cell || !cell->isVisible() || !cell->parentWidget()) return;
    AddToCart::startFlight(cell->m_imageview_info(), this, m_flight);
}

void BaseProductsListController::animationDidStop(KeyframeAnimation *animation, bool finished) {
    // The badge is set only when this stop ended the controller's own flight, so an unrelated
    // animation ending changes nothing.
    const bool wasFlight = m_flight != nullptr;
    AddToCart::flightDidStop(animation, finished, m_flight, this);
    if (wasFlight && !m_flight) {
        m_bIsAddShopCartAnimation = false;
        if (m_badgeCountAnswered) CartBadge::setCartBadge(QString::number(m_shopCartBadgeCount));
    }
}

void BaseProductsListController::action_selectSize() {
    auto *picker = new LanqiCommonPickerView(
        LanqiCommonPickerView::standardPanelFrame(DeviceInfo::current().screenSize.height()), window());
    picker->setM_delegate(this);
    // The count includes null entries, matching the titles built in titleForPickerView.
    picker->m_elementNum = int(m_currentProductSizes.size());
    View::setTag(picker, kSizePickerTag);
    if (picker->m_pickerView()) {
        picker->m_pickerView()->setTag(kSizeWheelTag);
        picker->m_pickerView()->reloadAllComponents();
    }
    picker->show();
    picker->raise();
    picker->appearView();
    m_sizePicker = picker;
}

std::optional<int> BaseProductsListController::numberOfCellsForPickerView(LanqiCommonPickerView *) {
    return int(m_currentProductSizes.size());
}

std::optional<QStringList> BaseProductsListController::titleForPickerView(LanqiCommonPickerView *) {
    QStringList names;
    // Null sizes become empty titles, so each picker row index matches its index in
    // m_currentProductSizes.
    for (const auto &size : std::as_const(m_currentProductSizes)) names.append(size ? size->name() : QString());
    return names;
}

void BaseProductsListController::lanqiCommonPickerView(LanqiCommonPickerView *, int row, int) {
    // Rows out of range are ignored. Choosing a null entry stores an empty optional, which clears
    // any earlier choice.
    if (row < 0 || row >= m_currentProductSizes.size()) return;
    m_selectedProductSize = m_currentProductSizes.at(row);
}

void BaseProductsListController::setDefaultSize() {
    m_selectedProductSize.reset();
    // A lone non-null size is chosen without asking; with several sizes, or a lone null one,
    // nothing is chosen.
    if (m_currentProductSizes.size() == 1 && m_currentProductSizes.first())
        m_selectedProductSize = m_currentProductSizes.first();
}
