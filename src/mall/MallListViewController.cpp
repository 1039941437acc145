/*
 * Lists mall products page by page, with a sort chooser and a buy button on each row. Each request
 * sends the kept search key, ids, prices and sort code for the current page. The answer appends
 * rows, sets the page counters and the footer, and a failed request puts the counters back. A sort
 * choice or doRefresh keeps the old rows on screen until page 1 replaces them. The row button
 * fetches the product detail, then adds the product to the cart directly when exactly one size has
 * stock, or opens the size picker when several do.
 */
#include "mall/MallListViewController.h"

#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringUtility.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/TextNumbers.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/ProductListCells.h"
#include "views/ScreenRequests.h"
#include "views/SearchSortChoosers.h"
#include "views/SmallViews.h"

namespace {

// Page name that beginPage and endPage pair across appearing and disappearing.
const QString kMallListPageName = QStringLiteral("蓝琪商城列表");
// Row button tags start here, so a tag of 0 means the button has no action yet. Row 3 gets 1003,
// which gives back row 3 when pressed.
constexpr int kButtonTagBase = 1000;

// One sort: the code sent to the server, its display name, the sortType the chooser uses and its
// image name.
struct SortCode {
    const char *code;
    const char *name;
    int type;
    const char *image;
};
// The first row is the fallback for an unknown code.
const SortCode kSortCodes[] = {{"11", "销量最高", 8, "sort_sale_count_desc"},
                               {"20", "价格最低", 5, "sort_price_asc"},
                               {"21", "价格最高", 6, "sort_price_desc"},
                               {"01", "人气最高", 2, "sort_popular_desc"},
                               {"31", "最新上架", 10, "sort_sale_start_desc"}};

// None, or text that is empty or only whitespace, counts as blank.
bool blankMallList(const std::optional<QString> &text) {
    return !text || YK_NSStringAdditions::isNilOrNSNullOrEmptyOrWhitespace(QJsonValue(*text));
}

}  // namespace

// A blank title reaches the base as empty, and viewDidLoad then shows the default title.
MallListViewController::MallListViewController(const Text &brandID, const Text &categoryID, const Text &functionID,
                                               const Text &searchKey, const Text &navTitle, QWidget *parent)
    : BaseProductsListController({}, blankMallList(navTitle) ? QString() : *navTitle, parent),
      m_brandID(brandID),
      m_categoryID(categoryID),
      m_funcationID(functionID),
      m_searchKey(searchKey) {
    setNibName(QStringLiteral("MallListViewController"));
    setIsSupportPaging(true);
    // With no tab recorded, going back only pops.
    m_fromTabIndex = kNoTab;
    // Sets the default sort code and its sort item before the view loads.
    initMallListData();
}

MallListViewController::~MallListViewController() {
    ScreenRequests::cancelRequest(m_mallProductListAction.data());
    ScreenRequests::cancelRequest(m_mallDetailAction.data());
    // The refresh header is told it is no longer on screen.
    if (refreshHeaderView()) refreshHeaderView()->setIsNotShowInScreen(true);
}

// The code is trimmed and looked up, and an unknown code gives the first row. " 21 " gives
// sortType 6 and sort_price_desc; "99" gives the "11" row.
SortItemData MallListViewController::getSortItemDataByMallSortType(const QString &code) {
    const SortCode *found = &kSortCodes[0];
    for (const SortCode &row : kSortCodes)
        if (code.trimmed() == QLatin1String(row.code)) found = &row;
    SortItemData item;
    item.displayName = QString::fromUtf8(found->name);
    item.sortType = found->type;
    item.imgName = QString::fromLatin1(found->image);
    return item;
}

// Looks a sort up the other way, by sortType: type 5 gives "20", while none or an unknown type
// gives "11".
QString MallListViewController::getMallSortTypeBySortItemData(const std::optional<SortItemData> &item) {
    if (item)
        for (const SortCode &row : kSortCodes)
            if (row.type == item->sortType) return QString::fromLatin1(row.code);
    return QStringLiteral("11");
}

// An empty code becomes "11"; a kept code stays, and the sort item follows it.
void MallListViewController::initMallListData() {
    if (m_currentMallSortType.isEmpty()) m_currentMallSortType = QStringLiteral("11");
    setCurrentSortItem(getSortItemDataByMallSortType(m_currentMallSortType));
}

// ---- View

void MallListViewController::viewDidLoad() {
    BaseProductsListController::viewDidLoad();
    // Only the first request after loading shows the loading view.
    m_isNeedShowLoadingView = true;
    openSwipeRightRecognizer();
    setTitle(navTitle().isEmpty() ? QStringLiteral("蓝琪优选") : navTitle());
    sendActionToGetProductsListData();
}

void MallListViewController::viewWillAppear(bool animated) {
    BaseProductsListController::viewWillAppear(animated);
    // Paired with endPage in viewWillDisappear.
    Analytics::current().beginPage(kMallListPageName);
}

void MallListViewController::viewWillDisappear(bool animated) {
    BaseProductsListController::viewWillDisappear(animated);
    Analytics::current().endPage(kMallListPageName);
}

// Drops the whole selection and the sort code, cancels both requests and deletes them; the
// QPointers then read null.
void MallListViewController::forgetSelection() {
    m_currentMallSortType.clear();
    m_brandID.reset();
    m_categoryID.reset();
    m_funcationID.reset();
    m_searchKey.reset();
    m_minPrice.reset();
    m_maxPrice.reset();
    m_selectedMallItemData.reset();
    ScreenRequests::cancelRequest(m_mallProductListAction.data());
    ScreenRequests::cancelRequest(m_mallDetailAction.data());
    delete m_mallProductListAction.data();
    delete m_mallDetailAction.data();
}

void MallListViewController::viewDidUnload() {
    // The selection goes first, then the base unloads.
    forgetSelection();
    BaseProductsListController::viewDidUnload();
}

void MallListViewController::didReceiveMemoryWarning() {
    // The list keeps what the shopper chose (ids, search, prices, sort): a reload after the
    // warning must show the same products. Only the requests go.
    ScreenRequests::cancelRequest(m_mallProductListAction.data());
    ScreenRequests::cancelRequest(m_mallDetailAction.data());
    delete m_mallProductListAction.data();
    delete m_mallDetailAction.data();
    // Only the chosen row is forgotten. The sort code stays, so initMallListData sets the same
    // sort item again.
    m_selectedMallItemData.reset();
    BaseProductsListController::didReceiveMemoryWarning();
    initMallListData();
}

// ---- Pages

void MallListViewController::sendActionToGetProductsListData() {
    // The flag is cleared on use, so the loading view shows once.
    if (m_isNeedShowLoadingView) {
        startLoading();
        m_isNeedShowLoadingView = false;
    }
    startRequestMallProductListWithSearchKey(int(currentPage()), m_currentMallSortType);
}

void MallListViewController::startRequestMallProductListWithSearchKey(int page, const QString &sortType) {
    RizidUrivProductListAction *action = ScreenRequests::requestFor(m_mallProductListAction, this);
    // While a request is running, a further call sends nothing, so two pages are never asked for
    // at once.
    if (action->isRequesting()) return;
    // An empty sort code is sent as "11".
    const QString sort = sortType.isEmpty() ? QStringLiteral("11") : sortType;
    setIsGetListRequesting(true);
    // Kept so that an error can tell which page failed.
    m_requestedPage = page;
    // Twenty rows per page unless a page size is already set.
    if (rowsPerPage() == 0) setRowsPerPage(20);
    action->startMallProductListActionWithSearchKeyMinPrice(m_searchKey, sort, QString::number(page),
                                                            QString::number(rowsPerPage()), m_brandID, m_categoryID,
                                                            m_funcationID, m_minPrice, m_maxPrice);
}

void MallListViewController::onMallProductListActionSuccessWithData(const QJsonValue &data) {
    stopLoading();
    setIsGetListRequesting(false);
    const LQ_MallProductListData page(data);
    // Both counters come from the answer's text fields.
    setCurrentPage(uint(TextNumbers::intValue(page.pageNumber())));
    setTotoalPage(uint(TextNumbers::intValue(page.pageCount())));
    // Closing the pull header waits for a zero delay instead of running inline.
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    // A pending refresh is taken and cleared either way. Old rows are dropped only when the answer
    // is for page 1 or lower; other pages are appended.
    if (std::exchange(m_refreshing, std::nullopt) && m_requestedPage <= 1) products().clear();
    for (const LQ_MallProductItemData &row : page.rows()) products() << LQ_BaseData(row.m_Dictionary());
    // With pages left the footer says it is loading. At the end it reads "没有更多了" only when more
    // than 4 rows are listed, and is blank otherwise.
    if (Label *footer = footerLabel()) {
        // Unsigned, as the page count -1 stands for "not known yet".
        if (currentPage() < totoalPage())
            footer->setText(QStringLiteral("正在加载..."));
        else
            footer->setText(products().size() > 4 ? QStringLiteral("没有更多了") : QStringLiteral(" "));
        // A row count of 0 overrides the texts above.
        if (TextNumbers::intValue(page.rowCount()) == 0) footer->setText(QStringLiteral("没有相关商品"));
    }
    if (listTableView()) listTableView()->reloadData();
}

void MallListViewController::requestSeeMore() {
    BaseProductsListController::requestSeeMore();
    sendActionToGetProductsListData();
}

void MallListViewController::doRefresh() {
    // While a request runs, the refresh does nothing and the counters stay as they are.
    if (isGetListRequesting()) return;
    // As the base does, but the rows stay on screen until page 1 replaces them: emptied now,
    // a failure would leave rows on screen that no product fills.
    m_refreshing = KeptPages{currentPage(), totoalPage()};
    // The counters kept just above let onRequestError restore them if page 1 fails.
    resetListPageData();
    startLoading();
    sendActionToGetProductsListData();
}

void MallListViewController::onRequestError(const Error &error) {
    stopLoading();
    // A failed refresh restores the counters that doRefresh kept. A further page fails only after
    // the counter has moved to it, and the counter then steps back: requested 3 with current page
    // 3 leaves current page 2.
    if (m_refreshing && isGetListRequesting()) {
        setCurrentPage(m_refreshing->current);
        setTotoalPage(m_refreshing->total);
        m_refreshing.reset();
    } else if (isGetListRequesting() && m_requestedPage > 1 && currentPage() == uint(m_requestedPage)) {
        // A further page that failed is asked again when the last row shows next time.
        setCurrentPage(uint(m_requestedPage - 1));
    }
    setIsGetListRequesting(false);
    // The pull header closes after a zero delay, as it does on success.
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    // Nothing loads now: a list without rows no longer says that it does.
    if (products().isEmpty() && footerLabel()) footerLabel()->setText(QStringLiteral(" "));
    // The error's description is shown in an alert.
    ScreenRequests::showAlert(error.description);
}

// ---- Sorting

void MallListViewController::showSortPopover() { showSortPopoverViewFromLocation(QPoint(320, -10)); }

void MallListViewController::showSortPopoverViewFromLocation(const QPoint &point) {
    // No chooser opens while a list request runs. The 150 by 200 content marks the current
    // sortType.
    if (isGetListRequesting()) return;
    auto *content = new MallSortItemSelectView(QRectF(0, 0, 150, 200), currentSortItem().sortType);
    content->setObjectName(QStringLiteral("mallSortChooser"));
    content->setDelegate(this);
    // Kept so that a sort choice can dismiss it.
    setSortPopoverView(LQPopoverView::showPopoverAtPoint(point, this, QString(), content, this));
}

void MallListViewController::sortProductListWihtSortType(const SortItemData &item) {
    BaseProductsListController::sortProductListWihtSortType(item);
    // The server code follows the chosen sortType, so later pages keep this sort.
    m_currentMallSortType = getMallSortTypeBySortItemData(item);
    updateSortImageInNavigationBarRightWihtImageName(item.imgName);
    QPointer<LQPopoverView> popover = sortPopoverView();
    // The popover closes after 0.15 seconds, and only if it still exists.
    performAfterDelay(0.15, this, [popover] {
        if (popover) popover->dismiss(true);
    });
    // The refresh is skipped while a request runs, even though the new sort is already stored.
    doRefresh();
}

// ---- Rows

TableViewCell *MallListViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = static_cast<LanQi_ProductListTabelCell *>(BaseProductsListController::cellForRowAtIndexPath(table, indexPath));
    const int row = indexPath.row;
    // Rows past the products return the base's cell unchanged.
    if (row >= products().size()) return cell;
    const LQ_MallProductItemData product = productAtRow(row);
    Button *button = cell->m_btn_remind();
    if (View::tag(button) == 0) {
        // Made once per row view: the row it stands for is read from its tag when pressed.
        button->addTarget(this, ControlEvent::TouchUpInside, [this, button](Control *, const TouchEvent &) {
            productBtn_clicked(View::tag(button) - kButtonTagBase);
        });
    }
    // The tag is set on every reuse, so a reused cell's button points at its current row.
    View::setTag(button, kButtonTagBase + row);
    cell->setDisplayDataWithProductData(product);
    // The tag image shows only when the product has one, and loads with a 0.6 fade.
    if (product.tag().isEmpty()) {
        cell->m_imageview_back()->hide();
    } else {
        LQNetworking::setImageWithURLString(cell->m_imageview_back(), product.tag(), LQImageAnimation::fade(0.6));
        cell->m_imageview_back()->show();
    }
    setProductImage(product.img(), cell);
    View::setFrame(button, QRectF(264, 82, 43, 23));
    button->setShowsTouchWhenHighlighted(true);
    const VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    // A sold-out product takes precedence. Otherwise the button is a share button when
    // m_getWXmes() is 1, and a buy button in every other case, including when there is no app
    // object.
    if (checkMallItemIsSaleOut(product.is_sellable()))
        cell->setSoldOutButtonUIStyle();
    else if (app && app->m_getWXmes() == 1)
        cell->setShareButtonUIStyle();
    else
        cell->setBuyButtonUIStyle();
    return cell;
}

void MallListViewController::downleftPic(int row) {
    LanQi_ProductListTabelCell *cell = productCellAt(row);
    // A row that is not on screen, or not in products, does nothing.
    if (!cell || row >= products().size()) return;
    cell->m_downpicBtn()->hide();
    // com_load_100x100 shows until the product image arrives.
    LQNetworking::setImageWithURLString(cell->m_imageview_info(), productAtRow(row).img(),
                                        Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
                                        LQImageAnimation::fade(0.6));
}

void MallListViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    BaseProductsListController::didSelectRowAtIndexPath(table, indexPath);
    // The base runs first; a row past the products opens nothing.
    if (indexPath.row >= products().size()) return;
    Analytics::current().event(QStringLiteral("mall_list_deal"));
    Go2PageUtility::go2ProductDetailController(this, productAtRow(indexPath.row).product_id(), QStringLiteral("mall"),
                                               QStringLiteral("product"), false, QString());
}

// ---- Adding to the cart

void MallListViewController::productBtn_clicked(int row) {
    Analytics::current().endEvent(QStringLiteral("mallbuybuttonclick"));
    // The previous choice and size are cleared, and the index path set, before the bounds check,
    // so an out-of-range row leaves nothing chosen.
    m_selectedMallItemData.reset();
    setSelectedProductSize(std::nullopt);
    setSelectedIndexPath(IndexPath{0, row});
    if (row < 0 || row >= products().size()) return;
    m_selectedMallItemData = productAtRow(row);
    LanQi_ProductListTabelCell *cell = productCellAt(row);
    // A sold-out product hides the row's button and stops here.
    if (checkMallItemIsSaleOut(m_selectedMallItemData->is_sellable())) {
        if (cell) cell->m_btn_remind()->hide();
        return;
    }
    if (cell) cell->m_btn_remind()->show();
    const VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    // When m_getWXmes() is 1, nothing more happens; in every other case the purchase continues.
    if (!app || app->m_getWXmes() != 1) handleProductBuyBtn(*m_selectedMallItemData);
}

void MallListViewController::handleProductBuyBtn(const LQ_MallProductItemData &item) { checkProductDetail(item); }

void MallListViewController::checkProductDetail(const LQ_MallProductItemData &item) {
    Analytics::current().event(QStringLiteral("deal_listt_addShopCar"));
    // The loading view stays until the detail answers.
    startLoading();
    ScreenRequests::requestFor(m_mallDetailAction, this)->startMallProductDetailActionWithID(item.product_id());
}

void MallListViewController::onMallProductDetailActionSuccessWithData(const LQ_MallProductDetailData &data) {
    stopLoading();
    // An answer without product_id counts as not found.
    if (data.product_id().isEmpty()) {
        ScreenRequests::showAlert(QStringLiteral("暂时没有找到该商品详情"));
        return;
    }
    if (checkMallItemIsSaleOut(data.is_sellable())) {
        ScreenRequests::showAlert(QStringLiteral("该商品已抢光"));
        return;
    }
    currentProductSizes().clear();
    // Only sizes whose has_stock is "1" are offered.
    for (const LQ_ProductSizeData &size : data.sizes())
        if (size.has_stock() == QLatin1String("1")) currentProductSizes() << size;
    if (currentProductSizes().isEmpty()) {
        ScreenRequests::showAlert(QStringLiteral("该商品已抢光"));
        return;
    }
    setDefaultSize();
    // A single size goes into the cart at once, with the animation; several open the size picker.
    if (currentProductSizes().size() == 1) {
        requestAddToShoppingCartWithID(QString());
        startAddToCartAnimation();
    } else {
        action_selectSize();
    }
}

void MallListViewController::lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) {
    BaseProductsListController::lanqiCommonPickerView(view, row, component);
    // Only the size picker adds to the cart: the request goes at once, and the animation starts
    // after 0.25 seconds.
    if (view && View::tag(view) == kSizePickerTag) {
        performAfterDelay(0.25, this, [this] { startAddToCartAnimation(); });
        requestAddToShoppingCartWithID(QString());
    }
}

// ---- Back

void MallListViewController::backsNextControllerEvent() {
    NavigationController *nav = navigationController();
    // The list pops first. The recorded tab is selected afterwards, and only when its index lies
    // within the tab bar.
    if (nav) nav->popViewController(true);
    if (m_fromTabIndex == kNoTab) return;
    DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar();
    // The unsigned compare also rejects negative indexes.
    if (tabs && unsigned(m_fromTabIndex) < unsigned(tabs->viewControllers().size())) tabs->setSelectedIndex(m_fromTabIndex);
}
