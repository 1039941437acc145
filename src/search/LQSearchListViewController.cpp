/*
 * Shows paged products for a keyword search (tag 1) or for a cash coupon (any other tag), with a
 * server-side sort order. `viewDidLoad` builds a hidden result view over `m_products` and a sort
 * button, then asks for page 1 with code "11". At most one request runs at a time, and every entry
 * point checks `m_isRequesting` first. A success either replaces the list (page 1) or appends to
 * it, then records the order as shown. An error rolls an unconfirmed sort choice back to the shown
 * one. The sort popover, paging (`requestMoreData`) and refresh all go through
 * `startRequestMallProductListWithSearchKey`.
 */
#include "search/LQSearchListViewController.h"

#include <QMutex>

#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKStringHelper.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/TextNumbers.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ViewExtensions.h"
#include "views/ScreenRequests.h"
#include "views/SearchSortChoosers.h"
#include "views/SmallViews.h"

namespace {
const QString kSearchListPageName = QStringLiteral("搜索结果列表");
}  // namespace

LQSearchListViewController::LQSearchListViewController(const QString &keyWords, int tag, QWidget *parent)
    : BaseViewController(parent), m_keyWords(keyWords), m_tag(tag) {
    setNibName(QStringLiteral("LQSearchListViewController"));
}

// Cancels the pending request, detaches the result view's delegate and closes the popover without
// animation before the members go away.
LQSearchListViewController::~LQSearchListViewController() {
    ScreenRequests::cancelRequest(m_request.data());
    if (m_resultView) m_resultView->setDelegate(nullptr);
    if (m_sortPopover) m_sortPopover->dismiss(false);
}

// Examples: type 8, the default `m_sortType`, maps to "11", the code of the first request; type 2
// maps to "01"; an unlisted type such as 3 also falls back to "11".
QString LQSearchListViewController::sortCodeOf(int sortType) {
    switch (sortType) {
    case 8: return QStringLiteral("11");
    case 5: return QStringLiteral("20");
    case 6: return QStringLiteral("21");
    case 2: return QStringLiteral("01");
    case 10: return QStringLiteral("31");
    default: return QStringLiteral("11");
    }
}

// Both statics are built on first call. The mutex is held only while the reference is returned,
// not while the caller uses the list.
QList<QVariant> &LQSearchListViewController::HashListArray() {
    static QMutex lock;
    QMutexLocker locker(&lock);
    static QList<QVariant> list;
    return list;
}

// ---- View life cycle

void LQSearchListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    openSwipeRightRecognizer();
    QWidget *root = view();
    QPalette palette = root->palette();
    palette.setBrush(QPalette::Window, QBrush(Bundle::imageNamed(QStringLiteral("BrandBg"))));
    root->setPalette(palette);
    root->setAutoFillBackground(true);
    setTitle(m_tag == 1 ? QStringLiteral("搜索结果") : QStringLiteral("商品列表"));
    setBackText(QStringLiteral("返回"));
    m_pageSize = 20;
    m_page = 1;
    m_requestedPage = 1;
    m_isRequesting = false;

    // The height leaves room for the status bar (20), the navigation bar and a 47-point strip. For
    // example, a 568-point screen with a 44-point bar gives 457.
    const qreal height = DeviceInfo::current().screenSize.height() - 20 - LanQiStatusUtility::getNavigationBarHeight() - 47;
    m_resultView = new CustomSearchView(QRectF(0, 0, 320, height), kResultViewTag, root);
    m_resultView->setDelegate(this);
    // The view gets a pointer to `m_products`, so later appends and clears reach it once the table
    // reloads.
    m_resultView->setDataarray(&m_products);
    m_resultView->hide();

    auto *sort = new Button;
    const QPixmap image = Bundle::imageNamed(QStringLiteral("NavButtonOrder"));
    // Without the image, the button falls back to 30×44.
    View::setFrame(sort, QRectF(0, 0, image.isNull() ? 30 : image.width(), image.isNull() ? 44 : image.height()));
    sort->setImage(image);
    sort->setShowsTouchWhenHighlighted(true);
    sort->setObjectName(QStringLiteral("searchSortButton"));
    sort->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { showSortPopover(); });
    navigationItem()->setRightBarView(sort);
    m_sortButton = sort;

    startLoading();
    // Page 1 with "11", the code that matches the default sort type 8.
    startRequestMallProductListWithSearchKey(1, QStringLiteral("11"), m_tag);
}

void LQSearchListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->mviewController())
        app->mviewController()->hidesTabBar(false, false);
    Analytics::current().beginPage(kSearchListPageName);
    Analytics::current().event(QStringLiteral("show_search_list"));
}

void LQSearchListViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kSearchListPageName);
}

void LQSearchListViewController::viewDidUnload() {
    // Stops the request before the base class unloads the view the callbacks would touch.
    cancelAllAction();
    BaseViewController::viewDidUnload();
}

void LQSearchListViewController::cancelAllAction() {
    stopLoading();
    ScreenRequests::cancelRequest(m_request.data());
    // Clearing the flag lets the next request through the guard.
    m_isRequesting = false;
}

// ---- Pages

void LQSearchListViewController::startRequestMallProductListWithSearchKey(int page, const QString &sortType, int tag) {
    // A call made while a request runs is dropped, not queued.
    if (m_isRequesting) return;
    m_isRequesting = true;
    // Kept so the success handler knows whether to replace or append, and which page has arrived.
    m_requestedPage = page;
    LQSearchDataRequest *request = ScreenRequests::requestFor(m_request, this);
    const QString pageText = QString::number(page), rows = QString::number(m_pageSize);
    // Tag 1 searches by keyword; any other tag asks for the coupon's products with the same
    // arguments.
    if (tag == 1)
        request->startSearchDataRequestWithSearchKey(m_keyWords, sortType, pageText, rows);
    else
        request->startSearchDataRequestForCashCoupon(m_keyWords, sortType, pageText, rows);
}

void LQSearchListViewController::onLQSearchDataRequestSuccessWithData(const LQSearchListData &data) {
    m_resultView->show();
    stopLoading();
    // A first page starts the list anew: the order it replaces stayed until now.
    if (m_requestedPage == 1) m_products.clear();
    m_products.append(data.rows());
    m_listArrived = true;
    keepOrderAsShown();
    // Two cards per row, rounded up: 7 products give 4 rows.
    m_rows = int((m_products.size() + 1) / 2);
    // The page moves on only when it has arrived: a failed page is asked again.
    m_page = m_requestedPage;
    m_resultView->setM_curRow(m_page);
    const int count = std::max(0, TextNumbers::intValue(data.rowCount()));
    // Pages are rounded up: a row count of "45" gives 45/20 = 2, plus 1 for the remainder, so 3. A
    // negative count is clamped to 0 pages.
    m_pages = count / m_pageSize + (count % m_pageSize ? 1 : 0);
    m_resultView->setM_totalRow(m_pages);
    m_resultView->setDataarray(&m_products);
    TableView *table = m_resultView->m_tableview();
    // The title shows the server's row count text as it came.
    setTitle(QStringLiteral("%1[%2]").arg(m_tag == 1 ? QStringLiteral("搜索结果") : QStringLiteral("商品列表"),
                                          data.rowCount()));
    table->reloadData();
    // Only a first page scrolls to the top, so appended pages keep the reader's place.
    if (m_page == 1 && table->numberOfSections() > 0 && table->numberOfRowsInSection(0) > 0)
        table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
    m_isRequesting = false;
    // An empty result, including an empty first page of a new sort, hides the view and shows a
    // message naming the keyword.
    if (m_products.isEmpty()) {
        showNotecontent(QStringLiteral("抱歉，没有找到和\"%1\"相关的产品，您可以换个词再试试").arg(m_keyWords), true);
        m_resultView->hide();
    } else {
        hideNotecontent();
    }
}

void LQSearchListViewController::onRequestError(const Error &error) {
    stopLoading();
    m_isRequesting = false;
    // `m_page` is left unchanged here, so paging repeats the failed page.
    m_resultView->endLoadingMore();
    // A sort change that failed leaves the products and the button on the order shown.
    if (m_sortType != m_shownSortType) {
        m_sortType = m_shownSortType;
        m_sortCode = m_shownSortCode;
        updateSortImageInNavigationBarRightWihtImageName(m_shownSortImage);
    }
    // A sort request had hidden the view; it is shown again over the products still held.
    if (!m_products.isEmpty()) m_resultView->show();
    ScreenRequests::showAlert(error.description);
}

void LQSearchListViewController::requestMoreData() {
    if (m_isRequesting) return;
    // Asks for the page after the last one that arrived.
    startRequestMallProductListWithSearchKey(m_page + 1, m_sortCode, m_tag);
}

// Unlike a sort change, a refresh clears the products before asking. With an empty list, `m_page`
// is reused as it stands.
void LQSearchListViewController::doRefreshLuxury() {
    if (m_isRequesting) return;
    m_resultView->hide();
    startLoading();
    if (!m_products.isEmpty()) {
        m_products.clear();
        m_page = 1;
    }
    startRequestMallProductListWithSearchKey(m_page, m_sortCode, m_tag);
}

void LQSearchListViewController::gotoDetailView(int index) {
    // An index outside the list is ignored.
    if (index < 0 || index >= m_products.size()) return;
    const LQSearchItemData &product = m_products.at(index);
    const QString frome = YKStringHelper::customFromWithFrome(QStringLiteral("app_search_list"), m_sortCode,
                                                              QString::number(index));
    // Deal products are opened by `hash_id`, all others by `product_id`. The category is passed
    // for both category arguments.
    const bool deal = product.category() == QLatin1String("deal");
    Go2PageUtility::go2ProductDetailController(this, deal ? product.hash_id() : product.product_id(), product.category(),
                                               product.category(), false, frome);
}

// ---- Sorting

void LQSearchListViewController::showSortPopover() {
    // The chooser cannot open during a request and marks the current `m_sortType`.
    if (m_isRequesting) return;
    auto *content = new SearchSortItemSelectedView(QRectF(0, 0, 150, 200), m_sortType);
    content->setObjectName(QStringLiteral("searchSortChooser"));
    content->setDelegate(this);
    m_sortPopover = LQPopoverView::showPopoverAtPoint(QPoint(320, -10), this, QString(), content, this);
}

void LQSearchListViewController::filterItemBeSeleted(const SortItemData &item) { sortProductListWihtSortType(item); }

void LQSearchListViewController::dismissSortPopoverLater() {
    QPointer<LQPopoverView> popover = m_sortPopover;
    // The weak pointer skips a popover that is already gone when the 0.15-second delay ends.
    performAfterDelay(0.15, this, [popover] {
        if (popover) popover->dismiss(true);
    });
}

void LQSearchListViewController::sortProductListWihtSortType(const SortItemData &item) {
    if (m_isRequesting) return;
    // Choosing the current order only closes the popover.
    if (item.sortType == m_sortType) {
        dismissSortPopoverLater();
        return;
    }
    // These become the pending order; `onRequestError` compares them with the shown order to undo
    // a failed change.
    m_sortType = item.sortType;
    m_sortCode = sortCodeOf(item.sortType);
    updateSortImageInNavigationBarRightWihtImageName(item.imgName);
    dismissSortPopoverLater();
    buttonRequestSortTypeAction(m_sortCode);
}

void LQSearchListViewController::buttonRequestSortTypeAction(const QString &sortCode) {
    // The recursive lock lets the same thread enter again while a request is being started.
    std::lock_guard lock(m_lock);
    // With an empty list the new order is only stored; a list that never came is asked for.
    if (m_products.isEmpty() && m_listArrived) {
        // With nothing to reorder, the new order counts as shown at once, so a later error cannot
        // roll it back.
        keepOrderAsShown();
        return;
    }
    // The products stay held until the new order's first page replaces them.
    startLoading();
    m_resultView->hide();
    startRequestMallProductListWithSearchKey(1, sortCode, m_tag);
}

void LQSearchListViewController::keepOrderAsShown() {
    // Called on each success and on a sort of an empty list; this is the state an error falls back
    // to.
    m_shownSortType = m_sortType;
    m_shownSortCode = m_sortCode;
    m_shownSortImage = m_sortImage;
}

void LQSearchListViewController::updateSortImageInNavigationBarRightWihtImageName(const QString &imageName) {
    // The name is kept so `keepOrderAsShown` can record it. The button may already be destroyed,
    // which the `QPointer` check covers.
    m_sortImage = imageName;
    if (m_sortButton) m_sortButton->setImage(Bundle::imageNamed(imageName));
}
