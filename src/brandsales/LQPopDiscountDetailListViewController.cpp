/*
 * Shows one brand sale's products in a two-up grid and loads them page by page through
 * LQPopDiscountDetailRequest. The products can be reordered from a sort popover in the navigation
 * bar or from optional sort tabs. viewDidLoad builds the grid and its pull header, then asks for
 * page 1. The answer arrives in requestPopDiscountDetailSuccess or onRequestError, and both clear
 * m_isRequesting, the flag that every loading and sorting entry checks first. During a re-sort the
 * old rows stay and m_sortBefore keeps the previous order until page 1 answers, so a failure can
 * restore it.
 */
#include "brandsales/LQPopDiscountDetailListViewController.h"

#include <QtMath>

#include "foundation/LanQiStatusUtility.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewExtensions.h"
#include "views/ScreenRequests.h"
#include "views/SmallViews.h"

namespace {
// One name is passed to both beginPage and endPage, so the two analytics calls match.
const QString kPopDiscountDetailListPageName = QStringLiteral("名品特卖单个专场列表");
}  // namespace

LQPopDiscountDetailListViewController::LQPopDiscountDetailListViewController(const QString &partnerId,
                                                                             const QString &name, QWidget *parent)
    : BaseViewController(parent), m_partnerId(partnerId), m_popName(InciseProductListTitle(name)) {
    setNibName(QStringLiteral("LQPopDiscountDetailListViewController"));
    setIgnoreNextAppear(false);
    // The IgnoreViewAppearOnce observer is added only when this version check passes. Its handler
    // calls ignoreAppearOnce.
    if (VedUrEroVuzoziva::systemVersionAbove49())
        NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("IgnoreViewAppearOnce"),
                                                        [this](const auto &) { ignoreAppearOnce(); });
}

// Clears the grid's and the request's delegates so neither holds this screen afterwards. The
// popover closes without animation.
LQPopDiscountDetailListViewController::~LQPopDiscountDetailListViewController() {
    NotificationCenter::defaultCenter().removeObserver(this, QStringLiteral("IgnoreViewAppearOnce"));
    if (m_grid) m_grid->setDelegate(nullptr);
    if (m_request) {
        m_request->setActionDelegate(nullptr);
        m_request->setBaseActionDelegate(nullptr);
    }
    if (m_sortPopover) m_sortPopover->dismiss(false);
    if (m_refreshHeaderView) m_refreshHeaderView->setIsNotShowInScreen(true);
}

QString LQPopDiscountDetailListViewController::InciseProductListTitle(const QString &name) {
    // QString counts UTF-16 units, as the title's rule does.
    return name.size() < 11 ? name : name.left(8) + QStringLiteral("...");
}

// Codes 2, 3, 5, 6 and 8 are the popover's. Any other code yields an empty value, which makes
// sortProductListWihtSortType stop before asking the server.
QString LQPopDiscountDetailListViewController::sortValueOf(int code) {
    switch (code) {
    case 2: return QStringLiteral("popular_desc");
    case 5: return QStringLiteral("price");
    case 6: return QStringLiteral("price_desc");
    case 8: return QStringLiteral("buyer_number_desc");
    case 3: return QStringLiteral("discount");
    default: return QString();
    }
}

QString LQPopDiscountDetailListViewController::sortEventOf(int code) {
    switch (code) {
    case 2: return QStringLiteral("pop_popular");
    case 5:
    // Both price directions share one event.
    case 6: return QStringLiteral("pop_price");
    case 8: return QStringLiteral("pop_buyer_number");
    case 3: return QStringLiteral("pop_discount");
    default: return QString();
    }
}

// ---- View life cycle

void LQPopDiscountDetailListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    openSwipeRightRecognizer();
    setTitle(m_popName);

    auto *sort = new Button;
    const QPixmap image = Bundle::imageNamed(QStringLiteral("NavButtonOrder"));
    // The button takes the picture's size, or 30 by 44 when the picture is missing.
    View::setFrame(sort, QRectF(0, 0, image.isNull() ? 30 : image.width(), image.isNull() ? 44 : image.height()));
    sort->setImage(image);
    sort->setShowsTouchWhenHighlighted(true);
    sort->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { showSortPopover(); });
    navigationItem()->setRightBarView(sort);
    m_sortButton = sort;

    // Example: a 568-point screen with 44- and 49-point bars gives 568 - 20 - 44 - 49 = 455.
    const qreal height = DeviceInfo::current().screenSize.height() - 20 -
                         LanQiStatusUtility::getNavigationBarHeight() - LanQiStatusUtility::getTabBarHeight();
    m_grid = new LQPopDiscountView(QRectF(0, 0, 320, height), this);
    m_grid->setDelegate(this);
    m_grid->setDataarray(&m_products);
    m_grid->show();
    // The header sits one grid height above the table's content, out of sight until the table is
    // pulled down past its top.
    if (!m_refreshHeaderView) {
        TableView *table = m_grid->m_tableview();
        const QRectF frame(0, -height, 320, height);
        m_refreshHeaderView = new EGORefreshTableHeaderView(frame, table);
        m_refreshHeaderView->setDelegate(this);
        m_refreshHeaderView->setParentScrollView(table);
        table->addSubview(m_refreshHeaderView, frame);
    }
    m_pageSize = 20;
    m_page = 1;
    hideNotecontent();
    // The flag is cleared just before the first request so the guard in
    // startRequestMallProductListWithSearchKey does not skip it.
    m_isRequesting = false;
    startRequestMallProductListWithSearchKey(m_page, m_sortKey);
}

void LQPopDiscountDetailListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The tab bar is shown again on each appearance, but only when the app object and its main
    // controller exist.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->mviewController())
        app->mviewController()->hidesTabBar(false, false);
    Analytics::current().beginPage(kPopDiscountDetailListPageName);
    // The appear step takes m_lock, which the sort paths also take, before it clears the ignore
    // flag.
    std::lock_guard lock(m_lock);
    if (ignoreNextAppear()) setIgnoreNextAppear(false);
}

void LQPopDiscountDetailListViewController::viewWillDisappear(bool) {
    // The base screen's steps are not run here.
    Analytics::current().endPage(kPopDiscountDetailListPageName);
}

// ---- Loading

void LQPopDiscountDetailListViewController::startRequestMallProductListWithSearchKey(int page, const QString &sortKey,
                                                                                    int) {
    // Only one request runs at a time: a call made while one is on its way does nothing.
    if (m_isRequesting) return;
    m_isRequesting = true;
    // The request object is made once and reused for every page and order. Because m_request is a
    // QPointer, it becomes null if the object is destroyed.
    if (!m_request) {
        m_request = new LQPopDiscountDetailRequest(this);
        m_request->setParent(this);
    }
    m_request->setActionDelegate(this);
    m_request->setBaseActionDelegate(this);
    // A later page shows the grid's loading footer only: a HUD over the tiles hid what was read.
    if (page <= 1) startLoading();
    // The tag argument is not used. Page and page size go out as decimal text, for example "3" and
    // "20".
    m_request->startPopDiscountDetailRequestWithId(m_partnerId, sortKey, QString::number(page),
                                                   QString::number(m_pageSize));
}

void LQPopDiscountDetailListViewController::requestPopDiscountDetailSuccess(const LQPopDiscountDetailList &data) {
    // Finishing the pull header is posted with zero delay, so it runs after this handler returns.
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    m_grid->show();
    m_isRequesting = false;
    stopLoading();
    // Page 1 starts the list afresh: a re-sort kept the old rows on screen until now.
    const bool resorted = m_sortBefore.has_value();
    m_sortBefore.reset();
    // Only page 1 replaces the list; later pages are appended to it.
    if (m_page <= 1) m_products.clear();
    m_products.append(data.rows());
    // Two products fill a row, rounding up: 21 products make 11 rows.
    m_rowNum = int((m_products.size() + 1) / 2);
    m_grid->setRownum(m_rowNum);
    m_grid->setM_curRow(m_page);
    const int count = data.rowCount().toInt();
    // The page count comes from the server's total at 20 a page, the size m_pageSize is always set
    // to. Example: 41 gives 2 + 1 = 3 pages.
    m_pages = count / 20 + (count % 20 ? 1 : 0);
    m_grid->setM_totalRow(m_pages);
    m_grid->setDataarray(&m_products);
    // An empty result shows the no-products note instead of grid rows.
    if (!m_products.isEmpty())
        hideNotecontent();
    else
        showNotecontent(QStringLiteral("找不到相关的商品"), false);
    m_grid->tablereloadData();
    // Only a re-sort jumps to the top, and only when the table has a first row to jump to. A
    // load-more keeps the reader's place.
    if (resorted) {
        TableView *table = m_grid->m_tableview();
        if (table->numberOfSections() > 0 && table->numberOfRowsInSection(0) > 0)
            table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
    }
}

void LQPopDiscountDetailListViewController::onRequestError(const Error &error) {
    // Example: if requestMoreData raised m_page from 2 to 3 and page 3 fails, m_page goes back to
    // 2, so the next load-more asks for page 3 again. A failed page 1 leaves m_page at 1.
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    // A failed load-more asks for the same page next time.
    if (m_isRequesting && m_page > 1 && !m_products.isEmpty()) --m_page;
    // A failed re-sort leaves the list as it was, its order included, so it can be chosen again.
    if (m_sortBefore) {
        m_sortCode = m_sortBefore->code;
        m_sortKey = m_sortBefore->key;
        m_page = m_sortBefore->page;
        updateSortImageInNavigationBarRightWihtImageName(m_sortBefore->image);
        m_sortBefore.reset();
    }
    m_isRequesting = false;
    stopLoading();
    // After a failed sort change the grid shows again, so a pull can retry; it shows what the
    // list holds, not the tiles of the order it emptied. (A failed load-more keeps its rows: a
    // reload would show the last row again and ask for the page at once.)
    m_grid->show();
    if (m_products.isEmpty()) m_grid->tablereloadData();
    // The grid's loading footer is stopped on every failure.
    m_grid->endLoadingMore();
    ScreenRequests::showAlert(error.description);
}

void LQPopDiscountDetailListViewController::requestMoreData() {
    // m_page is raised only when a request will actually go out.
    if (m_isRequesting) return;
    ++m_page;
    startRequestMallProductListWithSearchKey(m_page, m_sortKey);
}

void LQPopDiscountDetailListViewController::doRefreshLuxury() {
    // A page still on its way would land as page 1 and shift the paging: it is dropped.
    if (m_isRequesting && m_request) {
        m_request->cancelRequest();
        m_isRequesting = false;
        stopLoading();
    }
    // A refresh drops any pending re-sort record. The current key becomes the order, and a failure
    // of this load has nothing to restore.
    m_sortBefore.reset();
    m_products.clear();
    m_pageSize = 20;
    m_page = 1;
    startRequestMallProductListWithSearchKey(m_page, m_sortKey);
}

void LQPopDiscountDetailListViewController::reloadTableViewDataSource() {
    // m_reloading is the answer to egoRefreshTableHeaderDataSourceIsLoading until
    // doneLoadingTableViewData clears it.
    m_reloading = true;
    doRefreshLuxury();
}

void LQPopDiscountDetailListViewController::doneLoadingTableViewData() {
    if (m_refreshHeaderView) m_refreshHeaderView->refreshLastUpdatedDate();
    m_reloading = false;
    if (m_refreshHeaderView && m_grid)
        m_refreshHeaderView->egoRefreshScrollViewDataSourceDidFinishedLoading(m_grid->m_tableview());
}

void LQPopDiscountDetailListViewController::onScrollViewDidScroll(ScrollView *scrollView) {
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDidScroll(scrollView);
}

void LQPopDiscountDetailListViewController::onScrollViewDidEndDragging(ScrollView *scrollView) {
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDidEndDragging(scrollView);
}

void LQPopDiscountDetailListViewController::egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) {
    reloadTableViewDataSource();
}

QDateTime LQPopDiscountDetailListViewController::egoRefreshTableHeaderDataSourceLastUpdated(
    EGORefreshTableHeaderView *) {
    // Reports the current time as the last update, with the Clock's seconds turned into
    // milliseconds.
    return QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000));
}

void LQPopDiscountDetailListViewController::gotoDetailView(int index) {
    // The index comes from a tile's tag; an index outside the list is ignored.
    if (index < 0 || index >= m_products.size()) return;
    const LQPopDiscountDetailItemData &product = m_products.at(index);
    Go2PageUtility::go2ProductDetailController(this, product.hash_id(), QStringLiteral("media"), product.category(),
                                               false, QString());
}

// ---- Sorting

void LQPopDiscountDetailListViewController::showSortPopover() {
    // The tap is logged even when a running request keeps the popover from opening.
    Analytics::current().event(QStringLiteral("pop_sort_click"));
    if (m_isRequesting) return;
    // The popover content is built anew on each open and starts on the current sort code.
    auto *content = new PopdiscountSortView(QRectF(0, 0, 150, 200), m_sortCode);
    content->setDelegate(this);
    m_sortPopover = LQPopoverView::showPopoverAtPoint(QPoint(320, -10), this, QString(), content, this);
}

void LQPopDiscountDetailListViewController::filterItemBeSeleted(const SortItemData &item) {
    sortProductListWihtSortType(item);
}

void LQPopDiscountDetailListViewController::dismissSortPopoverLater() {
    // A copy of the pointer is captured, so the delayed step closes the popover that is open now
    // even if m_sortPopover changes, and does nothing if that popover is already gone.
    QPointer<LQPopoverView> popover = m_sortPopover;
    performAfterDelay(0.15, this, [popover] {
        if (popover) popover->dismiss(true);
    });
}

void LQPopDiscountDetailListViewController::sortProductListWihtSortType(const SortItemData &item) {
    if (m_isRequesting) return;
    // The grid scrolls to the top first, even when the same order is chosen again.
    TableView *table = m_grid->m_tableview();
    if (table->numberOfSections() > 0 && table->numberOfRowsInSection(0) > 0)
        table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
    if (item.sortType == m_sortCode) {
        dismissSortPopoverLater();
        return;
    }
    // The snapshot is taken before m_sortCode changes, so it holds the order being left.
    const SortBefore before{m_sortCode, m_page, m_sortKey, m_sortImage};
    m_sortCode = item.sortType;
    const QString value = sortValueOf(item.sortType);
    if (value.isEmpty()) return;
    Analytics::current().event(sortEventOf(item.sortType));
    m_sortKey = value;
    updateSortImageInNavigationBarRightWihtImageName(item.imgName);
    dismissSortPopoverLater();
    // The snapshot is kept only when there are rows to restore. With an empty list,
    // buttonRequestSortTypeAction only keeps the new key.
    if (!m_products.isEmpty()) m_sortBefore = before;
    buttonRequestSortTypeAction(m_sortKey);
}

void LQPopDiscountDetailListViewController::buttonRequestSortTypeAction(const QString &sortKey) {
    std::lock_guard lock(m_lock);
    // An empty list keeps the new key for the next refresh.
    if (m_products.isEmpty()) return;
    // The rows stay until page 1 of the new order answers: a failure then leaves a list that
    // can still be sorted, paged and pulled.
    if (!m_sortBefore) m_sortBefore = SortBefore{m_sortCode, m_page, m_sortKey, m_sortImage};
    // Every re-sort starts again from page 1, and its answer replaces the list.
    m_page = 1;
    startRequestMallProductListWithSearchKey(m_page, sortKey);
}

void LQPopDiscountDetailListViewController::updateSortImageInNavigationBarRightWihtImageName(const QString &name) {
    // The name is kept so that a failed re-sort can put the button's picture back.
    m_sortImage = name;
    if (m_sortButton) m_sortButton->setImage(Bundle::imageNamed(name));
}

// ---- Sort tabs

namespace {
struct SortTab {
    const char *ascending, *descending, *event;
    bool turnedWhenAscending;  // the arrows point the other way for this direction
};
// Rows are tabs 1 to 4 in order. turnedWhenAscending decides which direction turns that tab's
// arrows by 180 degrees.
const SortTab kSortTabs[] = {{"popular", "popular_desc", "pop_popular", true},
                             {"price", "price_desc", "pop_price", false},
                             {"buyer_number", "buyer_number_desc", "pop_buyer_number", true},
                             {"discount", "discount_desc", "pop_discount", false}};
}  // namespace

// The tabs and arrows are the screen's own subviews; deeper views (the grid's tiles) carry tags
// of their own in the same range.
QWidget *LQPopDiscountDetailListViewController::sortTabView(int tag) const {
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (View::tag(child) == tag) return child;
    return nullptr;
}

QString LQPopDiscountDetailListViewController::sortTabValue(int tab, bool ascending) {
    // Example: tab 2 gives "price" when ascending and "price_desc" when descending.
    if (tab < 1 || tab > 4) return {};
    const SortTab &t = kSortTabs[tab - 1];
    return QString::fromLatin1(ascending ? t.ascending : t.descending);
}

void LQPopDiscountDetailListViewController::startViewAnimation(QWidget *view, int degrees) {
    if (!view) return;
    QTransform turn;
    // The transform is set, not added, so turning to 180 degrees twice leaves the arrow at 180.
    turn.rotateRadians(qDegreesToRadians(qreal(degrees)));
    ViewAnimation::animate(0.2, [&](ViewAnimation::Changes &c) { c.setTransform(view, turn); });
}

void LQPopDiscountDetailListViewController::ResetLastSortTypeButtonStatus(int tab) {
    const auto show = [this](int tag, bool shown) {
        if (QWidget *arrow = sortTabView(tag)) arrow->setVisible(shown);
    };
    // The new tab hides its 200-series arrow and shows its 300-series one, and the previously
    // chosen tab gets the opposite, so the two tabs swap arrows.
    if (tab >= 1 && tab <= 4) {
        show(tab + 200, false);
        show(tab + 300, true);
    }
    if (m_lastSortBtn >= 1 && m_lastSortBtn <= 4) {
        show(m_lastSortBtn + 200, true);
        show(m_lastSortBtn + 300, false);
    }
}

void LQPopDiscountDetailListViewController::onActionSortTypeButtonPressed(Button *button) {
    if (m_isRequesting || !button) return;
    {
        std::lock_guard lock(m_lock);
        // Buttons tagged 101 to 104 are tabs 1 to 4; any other tag gives a tab outside that range.
        const int tab = View::tag(button) - 100;
        const bool isTab = tab >= 1 && tab <= 4;
        // Pressing the chosen tab again flips its direction and turns both of its arrows.
        if (tab == m_lastSortBtn && isTab) {
            m_tabUp[tab] = !m_tabUp[tab];
            const SortTab &t = kSortTabs[tab - 1];
            Analytics::current().event(QString::fromLatin1(t.event));
            m_sortKey = sortTabValue(tab, m_tabUp[tab]);
            // Example: tab 1, where turnedWhenAscending is true, flipped to ascending turns to 180
            // degrees; tab 2 flipped to ascending turns to 0.
            const int degrees = m_tabUp[tab] == t.turnedWhenAscending ? 180 : 0;
            startViewAnimation(sortTabView(tab + 200), degrees);
            startViewAnimation(sortTabView(tab + 300), degrees);
        } else {
            // A different tab deselects all four tab buttons, selects the pressed one and keeps
            // that tab's stored direction.
            for (int tag = 101; tag <= 104; ++tag)
                if (auto *other = qobject_cast<Button *>(sortTabView(tag))) other->setSelected(false);
            if (auto *chosen = qobject_cast<Button *>(sortTabView(tab + 100))) chosen->setSelected(true);
            ResetLastSortTypeButtonStatus(tab);
            m_lastSortBtn = tab;
            // m_lastSortType keeps the code the screen had before this press.
            m_lastSortType = m_sortCode;
            m_sortCode = tab;
            if (isTab) {
                Analytics::current().event(QString::fromLatin1(kSortTabs[tab - 1].event));
                m_sortKey = sortTabValue(tab, m_tabUp[tab]);
            }
        }
    }
    // The request starts after the lock's scope ends, and buttonRequestSortTypeAction takes m_lock
    // again itself.
    buttonRequestSortTypeAction(m_sortKey);
}
