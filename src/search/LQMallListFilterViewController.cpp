/*
 * Runs the mall list's filter screen: a modal with cancel and done buttons over a tab controller
 * whose brand, category, function and price pages offer choices. Each page's options come from a
 * product-list request for one row of page one, used only for its filter facet. That request takes
 * the page's own dimension from the shared store and the other two from the current choices. The
 * screen fetches the first page's facet. The tab controller fetches a page again when it is opened
 * after the other dimensions changed since its last fetch. Chosen items go from the pages to the
 * tab bar, then to the screen, which hands all four back to the list on done.
 */
#include "search/LQMallListFilterViewController.h"

#include "foundation/YKStringUtility.h"
#include "models/LQ_MallProductListData.h"
#include "platform/Analytics.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/FilterCells.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/NavigationController.h"
#include "views/ScreenRequests.h"

namespace {

// The tab marker "filterTabSelected.png" (the bundle adds the extension).
const QString kMallFilterTabMarker = QStringLiteral("filterTabSelected");

using MallFilterText = FilterDataManager::Text;

// An id as the facet form and the store hold it: none when blank.
MallFilterText mallFilterIdText(const QString &id) {
    // Blank or whitespace-only ids become nullopt, so an empty choice and a missing one compare
    // equal in the change checks.
    if (YK_NSStringAdditions::isNilOrNSNullOrEmptyOrWhitespace(id)) return std::nullopt;
    return id;
}

// An id that marks a choice: present, and not the text of a missing value.
bool mallFilterIdPresent(const std::optional<QString> &id) {
    // The literal null markers count as absent, so a choice carrying one shows its tab without the
    // marker and stores an empty id.
    return id && !id->isEmpty() && *id != QLatin1String("(null)") && *id != QLatin1String("<null>");
}

// The ids a facet request for the page of `filterType` sends: that page's own dimension as the
// store holds it, the other two as chosen on the screen.
struct MallFacetIds {
    MallFilterText brand, category, function;
};
MallFacetIds mallFacetIds(const QString &filterType, const QString &brand, const QString &category,
                          const QString &function) {
    const FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    // Example: for the brands page the brand id is the store's brandID, while category and
    // function come from the given texts, blank ones sent as none.
    return {filterType == QLatin1String("brands") ? store.brandID() : mallFilterIdText(brand),
            filterType == QLatin1String("categories") ? store.categoryID() : mallFilterIdText(category),
            filterType == QLatin1String("functions") ? store.functionID() : mallFilterIdText(function)};
}

// The facet request the tabs and the screen both make: one at a time, with the loader shown.
template <class StartLoading>
void startMallFacetRequest(QPointer<RizidUrivProductListAction> &slot, QObject *screen, StartLoading startLoading,
                           const MallFilterText &searchKey, const QString &sortType, int page, int rowPerPage,
                           const MallFilterText &brandID, const MallFilterText &categoryID,
                           const MallFilterText &functionID, const QString &price) {
    // A request still running makes this call do nothing. The new request is dropped, not queued,
    // and the running one's reply is the one that fills a page.
    if (slot && slot->isRequesting()) return;
    // The action is got through the slot, which the owner's destructor later cancels.
    RizidUrivProductListAction *action = ScreenRequests::requestFor(slot, screen);
    startLoading();
    // A blank sort type is replaced by the fixed value "11"; page and row count are sent as
    // decimal text.
    const QString sort = sortType.trimmed().isEmpty() ? QStringLiteral("11") : sortType;
    action->startMallProductListActionWithSearchKeyPrice(searchKey, sort, QString::number(page),
                                                         QString::number(rowPerPage), brandID, categoryID, functionID,
                                                         price);
}

// A facet that is not an array reads as an empty list.
QJsonArray mallFilterFacet(const QJsonValue &facet) { return facet.isArray() ? facet.toArray() : QJsonArray(); }

}  // namespace

// ---- LQMallListFilterCategoriesController

void LQMallListFilterCategoriesController::viewDidLoad() {
    DealsCategoryFilterViewController::viewDidLoad();
    setMobClickKey(QString());
}

TableViewCell *LQMallListFilterCategoriesController::cellForRowAtIndexPath(TableView *table,
                                                                           const IndexPath &indexPath) {
    auto *cell = qobject_cast<CategoryFilterItemCell *>(
        DealsCategoryFilterViewController::cellForRowAtIndexPath(table, indexPath));
    // A row is chosen when its subcategory's category_id equals the preselected id; with no
    // preselected id no row is marked.
    const auto sub = subCategoryAt(indexPath);
    const bool chosen = sub && !selectedID().isEmpty() &&
                        filterFieldText(*sub, QStringLiteral("category_id")) == selectedID();
    if (cell) cell->setCellBeSelected(chosen);
    if (chosen) {
        // The preselected category announces itself each time it is drawn.
        FilterItemData item;
        item.setName(filterFieldText(*sub, QStringLiteral("name")));
        item.setItemID(filterFieldText(*sub, QStringLiteral("category_id")));
        item.setFilterType(QStringLiteral("categories"));
        m_choice.preselect(*this, item);
    }
    return cell;
}

// ---- LQMallListFilterFunctionsController

void LQMallListFilterFunctionsController::viewDidLoad() {
    // Width and silence before the table exists: its first rows are made while it loads, and
    // the deals page's own settings (280 wide, usage events) do not apply here.
    setFunctionCellWidth(320);
    setMobClickKey(QString());
    BaseFilterContentController::viewDidLoad();
}

TableViewCell *LQMallListFilterFunctionsController::cellForRowAtIndexPath(TableView *table,
                                                                          const IndexPath &indexPath) {
    auto *cell = qobject_cast<FunctionFilterItemCell *>(
        DealsFunctionFilterViewController::cellForRowAtIndexPath(table, indexPath));
    // Nothing to mark when no function is preselected, so the base cell is returned as it is.
    if (selectedID().isEmpty()) return cell;
    for (int position = 0; position < 3; ++position) {
        // Three functions share a row: row 2, position 1 reads function 7. The loop stops at the
        // end of the list, and only the first match in the row is marked and preselected.
        const int i = indexPath.row * 3 + position;
        if (i >= allFunctions().size()) break;
        const QJsonObject entry = allFunctions().at(i).toObject();
        if (filterFieldText(entry, functionIDKey()) != selectedID()) continue;
        if (cell) cell->setSelectedFunctionIndex(position);
        FilterItemData item;
        item.setName(filterFieldText(entry, functionNameKey()));
        item.setItemID(filterFieldText(entry, functionIDKey()));
        item.setFilterType(QStringLiteral("functions"));
        m_choice.preselect(*this, item);
        break;
    }
    return cell;
}

// ---- LQMallListFilterTabBarController

LQMallListFilterTabBarController::LQMallListFilterTabBarController(QWidget *parent)
    : BaseFilterTabController(QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 20 + 50), parent) {
    // The frame given above is 320 wide and screenHeight - 20 + 50 high, 30 more than the screen:
    // a height of 480 gives 510.
    View::setBackgroundColor(this, Color::rgb(245, 245, 245));
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    // The stored last minimum and maximum prices are turned back into a price id.
    // setUpWithFilterData then builds from the store's filter data and the last mall brand,
    // category and function ids, passing absent ones as empty text.
    const MallFilterText priceID =
        FilterDataManager::getPriceSelctedIDWithMinPrice(store.lastMallMinPrice(), store.lastMallMaxPrice());
    setUpWithFilterData(store.filterData().toObject(), store.lastMallBrandID().value_or(QString()),
                        store.lastMallCategoryID().value_or(QString()), store.lastMallFunctionID().value_or(QString()),
                        priceID.value_or(QString()), true);
    // The price page was made with the tabs; its preselection is the price id stored just now.
    if (m_priceCtrl) {
        m_priceCtrl->setSelectedID(this->priceID());
        if (m_priceCtrl->tableView()) m_priceCtrl->tableView()->reloadData();
    }
}

LQMallListFilterTabBarController::~LQMallListFilterTabBarController() {
    ScreenRequests::cancelRequest(m_mallProductListAction.data());
    delete m_mallProductListAction;
}

void LQMallListFilterTabBarController::viewDidLoad() {
    BaseFilterTabController::viewDidLoad();
    // All three pages start as never fetched, so the first visit to each asks for its facet unless
    // the screen's first reply already cleared that flag.
    m_isBrandFirstLoad = true;
    m_isCategoryFirstLoad = true;
    m_isFunctionFirstLoad = true;
}

void LQMallListFilterTabBarController::setFilterData(const QJsonObject &filterData) {
    BaseFilterTabController::setFilterData(filterData);
    // Missing or non-array facets become empty lists.
    setCategories(mallFilterFacet(filterData.value(QStringLiteral("category"))));
    setFunctions(mallFilterFacet(filterData.value(QStringLiteral("function"))));
    setBrands(mallFilterFacet(filterData.value(QStringLiteral("brand"))));
}

void LQMallListFilterTabBarController::initTabItemEntities() {
    QList<TabItemEntity *> items = tabItems();
    // The old tab entities are deleted and a fresh list is built; each entity's tabIndex is its
    // position in the new list.
    qDeleteAll(items);
    items.clear();
    auto add = [this, &items](const QString &title, const QString &value, const QString &id) {
        auto *item = new TabItemEntity(this);
        item->displayName = title;
        item->itemValue = value;
        item->selectedID = id;
        item->tabIndex = int(items.size());
        items << item;
    };
    const FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    const auto originBlank = [](const MallFilterText &id) {
        return !id || YK_NSStringAdditions::isNilOrNSNullOrEmptyOrWhitespace(*id);
    };
    // A tab appears only when its list has at least two entries. Category and function tabs are
    // also left out when the store holds a non-blank id for that dimension, and price is always
    // the last tab. Example: one brand, five categories with no stored category id, and a stored
    // function id give category then price, at indexes 0 and 1.
    if (brands().size() >= 2) add(QStringLiteral("品牌"), QStringLiteral("brands"), brandID());
    if (originBlank(store.categoryID()) && categories().size() >= 2)
        add(QStringLiteral("分类"), QStringLiteral("categories"), categoryID());
    if (originBlank(store.functionID()) && functions().size() >= 2)
        add(QStringLiteral("功效"), QStringLiteral("functions"), functionID());
    add(QStringLiteral("价格"), QStringLiteral("price"), QString());
    setTabItems(items);
}

void LQMallListFilterTabBarController::initTabController() {
    initTabItemEntities();
    const FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    QStringList titles, images;
    for (TabItemEntity *item : tabItems()) {
        bool marked = false;
        // A tab shows the marker image when the store's flag for its delete button is set. Any tab
        // other than brands, categories and functions reads the price flag.
        if (item->itemValue == QLatin1String("brands")) marked = store.getBOOLtoShowMallFilterBrandDeleteBtn();
        else if (item->itemValue == QLatin1String("categories")) marked = store.getBOOLtoShowMallFilterCategoryDeleteBtn();
        else if (item->itemValue == QLatin1String("functions")) marked = store.getBOOLtoShowMallFilterFunctionDeleteBtn();
        else marked = store.getBOOLtoShowMallFilterPriceDeleteBtn();
        titles << item->displayName;
        images << (marked ? kMallFilterTabMarker : QString());
    }
    QWidget *titleView = filterTitleView();
    // Without a title view, the bar takes the controller's full width and is 40 high.
    const QRectF bounds = titleView ? QRectF(QPointF(0, 0), View::frame(titleView).size()) : QRectF(0, 0, width(), 40);
    auto *bar = new FilterTitleTabBar(bounds, titles, images, selectedTabIndex(), this);
    bar->setFilterTitleTabBarDelegate(this);
    View::setBackgroundColor(bar, Color::rgb(245, 245, 245));
    bar->show();
    bar->raise();
    setFilterTabBar(bar);
    // Pages are made after the bar, from the same tab list.
    createContentControllers();
}

void LQMallListFilterTabBarController::createContentControllers() {
    // Pages sit below the 40-high tab bar and are 134 shorter than the controller.
    const QRectF frame(0, 40, width(), height() - 134);
    QList<ViewController *> pages;
    for (TabItemEntity *item : tabItems()) {
        const QString &type = item->itemValue;
        if (type == QLatin1String("brands")) {
            m_brandCtrl = new LQMallListFilterBrandsController(frame, brandID());
            m_brandCtrl->setIsNoramlShow(true);
            m_brandCtrl->setBrandIDKey(QStringLiteral("id"));
            m_brandCtrl->setBrandNameKey(QStringLiteral("name"));
            m_brandCtrl->setDelegate(this);
        } else if (type == QLatin1String("categories")) {
            m_categoryCtrl = new LQMallListFilterCategoriesController(frame);
            m_categoryCtrl->setSelectedID(categoryID());
            m_categoryCtrl->setDelegate(this);
        } else if (type == QLatin1String("functions")) {
            m_functionCtrl =
                new LQMallListFilterFunctionsController(frame, QStringLiteral("name"), QStringLiteral("id"));
            m_functionCtrl->setSelectedID(functionID());
            m_functionCtrl->setDelegate(this);
        } else {
            m_priceCtrl = new LQMallListPriceFilterController(frame);
            m_priceCtrl->setSelectedID(priceID());
            // The price page gets the fixed price bands and reloads at once. fillPage never fills
            // it and no tab switch fetches for it.
            m_priceCtrl->setPriceArray(LQMallListPriceFilterController::priceBands());
            m_priceCtrl->setDelegate(this);
            if (m_priceCtrl->tableView()) m_priceCtrl->tableView()->reloadData();
        }
    }
    // Tabs and pages in the same order, so a tab index is a page index.
    if (m_brandCtrl) pages << m_brandCtrl.data();
    if (m_categoryCtrl) pages << m_categoryCtrl.data();
    if (m_functionCtrl) pages << m_functionCtrl.data();
    if (m_priceCtrl) pages << m_priceCtrl.data();
    setViewControllers(pages);
    layoutSelectedPage();
}

TabItemEntity *LQMallListFilterTabBarController::tabItemOf(const QString &filterType) const {
    // The first tab of that type, or none when the type has no tab.
    for (TabItemEntity *item : tabItems())
        if (item->itemValue == filterType) return item;
    return nullptr;
}

void LQMallListFilterTabBarController::selectFilterItem(const FilterItemData &item) {
    const QString type = item.filterType();
    // Choices of a type whose page was not made are ignored and not passed on.
    const bool pageExists = (type == QLatin1String("brands") && m_brandCtrl) ||
                            (type == QLatin1String("categories") && m_categoryCtrl) ||
                            (type == QLatin1String("functions") && m_functionCtrl) ||
                            (type == QLatin1String("price") && m_priceCtrl);
    if (!pageExists) return;
    setTabItemViewWithData(item);
    // The tab is updated before the delegate hears of the choice.
    if (auto *delegate = m_delegate.get()) delegate->selectFilterItem(item);
}

void LQMallListFilterTabBarController::setTabItemViewWithData(const FilterItemData &item) {
    TabItemEntity *tab = tabItemOf(item.filterType());
    if (!tab || !filterTabBar()) return;
    FilterTabImageAndTitleView *view = nullptr;
    // The tab view is found by its title text; if several share it, the last one wins.
    for (FilterTabImageAndTitleView *candidate : filterTabBar()->itemViews())
        if (candidate->titleLabel() && candidate->titleLabel()->text() == tab->displayName) view = candidate;
    // Without a present id the tab shows as selected with no marker and the stored id becomes
    // empty. Any type other than brands, categories and functions is stored as the price id.
    const bool present = mallFilterIdPresent(item.itemID());
    const QString id = present ? *item.itemID() : QString();
    if (view) {
        if (present)
            view->setTabSeleted(true, kMallFilterTabMarker);
        else
            view->setTabSeleted(true);
    }
    tab->selectedID = id;
    const QString &type = tab->itemValue;
    if (type == QLatin1String("brands")) setBrandID(id);
    else if (type == QLatin1String("categories")) setCategoryID(id);
    else if (type == QLatin1String("functions")) setFunctionID(id);
    else setPriceID(id);
}

void LQMallListFilterTabBarController::changeSeletedTabBarFrom(int from, int to) {
    const QList<ViewController *> pages = viewControllers();
    // A target index outside the pages is ignored.
    if (to < 0 || to >= pages.size()) return;
    const FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    const MallFilterText brand = mallFilterIdText(brandID()), category = mallFilterIdText(categoryID()),
                         function = mallFilterIdText(functionID());
    ViewController *target = pages.at(to);
    std::function<void()> ask;
    // A page is fetched again on its first visit, or when either of the other two dimensions
    // differs from the ids recorded at the last successful fetch. Example: brands last fetched
    // with category 5; after category 7 is chosen, opening brands fetches again. The price page
    // never fetches.
    if (target == m_brandCtrl) {
        if (m_isBrandFirstLoad || category != store.lastMallFilterCategoryID() ||
            function != store.lastMallFilterFunctionID())
            ask = [this] { getBrandFilterViewData(); };
    } else if (target == m_categoryCtrl) {
        if (m_isCategoryFirstLoad || brand != store.lastMallFilterBrandID() ||
            function != store.lastMallFilterFunctionID())
            ask = [this] { getCategoryFilterViewData(); };
    } else if (target == m_functionCtrl) {
        if (m_isFunctionFirstLoad || category != store.lastMallFilterCategoryID() ||
            brand != store.lastMallFilterBrandID())
            ask = [this] { getFunctionFilterViewData(); };
    }
    // The fetch starts only after the new page is selected and laid out.
    setSelectedIndex(to);
    layoutSelectedPage();
    if (filterTabBar()) {
        const QList<FilterTabImageAndTitleView *> &tabs = filterTabBar()->itemViews();
        const auto mark = [this, &tabs](int index, bool selected) {
            if (index < 0 || index >= tabs.size() || index >= tabItems().size()) return;
            // A tab holding a chosen id keeps the marker image whether it is selected or not.
            if (tabItems().at(index)->selectedID.isEmpty())
                tabs.at(index)->setTabSeleted(selected);
            else
                tabs.at(index)->setTabSeleted(selected, kMallFilterTabMarker);
        };
        // Reselecting the current tab only marks it selected again.
        if (from != to) mark(from, false);
        mark(to, true);
    }
    if (ask) ask();
}

void LQMallListFilterTabBarController::getBrandFilterViewData() { requestPageFacet(QStringLiteral("brands")); }

void LQMallListFilterTabBarController::getCategoryFilterViewData() { requestPageFacet(QStringLiteral("categories")); }

void LQMallListFilterTabBarController::getFunctionFilterViewData() { requestPageFacet(QStringLiteral("functions")); }

void LQMallListFilterTabBarController::requestPageFacet(const QString &filterType) {
    // The type is recorded so the reply knows which page to fill.
    m_currentReloadFilterType = filterType;
    const MallFacetIds ids = mallFacetIds(filterType, brandID(), categoryID(), functionID());
    // Only page 1 with one row is asked for, since only the reply's filter facet is used; sort is
    // blank and the price text fixed.
    startRequestMallProductListWithSearchKey(FilterDataManager::sharedFilterDataManager().searchKey(), QString(), 1, 1,
                                             ids.brand, ids.category, ids.function, QStringLiteral("全部"));
}

void LQMallListFilterTabBarController::startRequestMallProductListWithSearchKey(
    const MallFilterText &searchKey, const QString &sortType, int page, int rowPerPage, const MallFilterText &brandID,
    const MallFilterText &categoryID, const MallFilterText &functionID, const QString &price) {
    startMallFacetRequest(m_mallProductListAction, this, [this] { startLoading(); }, searchKey, sortType, page,
                          rowPerPage, brandID, categoryID, functionID, price);
}

void LQMallListFilterTabBarController::fillPage(const QString &filterType, const QJsonValue &filter) {
    // Hot suggestions are left empty, and each page's list is pulled out of the facet by the
    // store's helper for that type. Types without a page, and price, are ignored.
    if (filterType == QLatin1String("brands") && m_brandCtrl)
        m_brandCtrl->setHotSuggestionItemsAndFilterData(
            {}, mallFilterFacet(FilterDataManager::getMallFilterBrandsWithData(filter)));
    else if (filterType == QLatin1String("categories") && m_categoryCtrl)
        m_categoryCtrl->setHotSuggestionItemsAndFilterData(
            {}, mallFilterFacet(FilterDataManager::getMallFilterCagegoriesWithData(filter)));
    else if (filterType == QLatin1String("functions") && m_functionCtrl)
        m_functionCtrl->setHotSuggestionItemsAndFilterData(
            {}, mallFilterFacet(FilterDataManager::getMallFilterFunctionsWithData(filter)));
}

void LQMallListFilterTabBarController::onMallProductListActionSuccessWithData(const QJsonValue &data) {
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    // The tab's current ids are recorded as the baseline that changeSeletedTabBarFrom compares
    // against.
    store.setLastMallFilterBrandID(mallFilterIdText(brandID()));
    store.setLastMallFilterCategoryID(mallFilterIdText(categoryID()));
    store.setLastMallFilterFunctionID(mallFilterIdText(functionID()));
    const QJsonValue filter = LQ_MallProductListData(data).filter();
    const QString type = m_currentReloadFilterType;
    // Only the page that asked has its first-load flag cleared.
    if (type == QLatin1String("brands") && m_brandCtrl) m_isBrandFirstLoad = false;
    if (type == QLatin1String("categories") && m_categoryCtrl) m_isCategoryFirstLoad = false;
    if (type == QLatin1String("functions") && m_functionCtrl) m_isFunctionFirstLoad = false;
    fillPage(type, filter);
    // The type is cleared after filling; an empty type makes fillPage do nothing.
    m_currentReloadFilterType.clear();
    stopLoading();
}

// A failed facet request only hides the loader: the page keeps its rows and decides again.
void LQMallListFilterTabBarController::onRequestError(const Error &) { stopLoading(); }

// ---- LQMallListFilterViewController

LQMallListFilterViewController::LQMallListFilterViewController(QWidget *parent) : BaseViewController(parent) {}

LQMallListFilterViewController::~LQMallListFilterViewController() {
    // All three screen requests are cancelled when the screen is destroyed.
    ScreenRequests::cancelRequest(m_mallProductListAction.data());
    ScreenRequests::cancelRequest(m_mallCategoryAction.data());
    ScreenRequests::cancelRequest(m_mallBrandAction.data());
}

void LQMallListFilterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("筛选"));
    // Cancel closes without handing anything back; done hands the choices back.
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::barButtonItemWithTitle(
        QStringLiteral("取消"), this, [this] { backsNextControllerEvent(); }));
    navigationItem()->setRightBarView(UIBarButtonItem_Additionals::barButtonItemWithTitle(
        QStringLiteral("完成"), this, [this] { confirmFilterAction(); }));
    createTabController();
    // The tab controller must exist first, because its first page decides which facet is
    // requested.
    reloadMallFilterData();
}

void LQMallListFilterViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The event is sent on every appearance, not just the first.
    Analytics::current().event(QStringLiteral("filter_btn_click"));
}

void LQMallListFilterViewController::createTabController() {
    // The tabs are built in their constructor from the store's last mall choices.
    auto *tabs = new LQMallListFilterTabBarController(view());
    tabs->setMallListFilterTabBarControllerDelegate(this);
    tabs->show();
    m_tabController = tabs;
}

void LQMallListFilterViewController::reloadMallFilterData() {
    // The price tab is always last, so a price first page means it is the only page, and no facet
    // is fetched.
    if (!m_tabController || m_tabController->viewControllers().isEmpty()) return;
    ViewController *first = m_tabController->viewControllers().first();
    if (first == m_tabController->brandCtrl())
        requestFacet(QStringLiteral("brands"));
    else if (first == m_tabController->categoryCtrl())
        requestFacet(QStringLiteral("categories"));
    else if (first == m_tabController->functionCtrl())
        requestFacet(QStringLiteral("functions"));
}

void LQMallListFilterViewController::requestFacet(const QString &filterType) {
    m_firstLoadfilterFilterType = filterType;
    // Unlike the tab controller, this takes the other two ids from the choices recorded on this
    // screen.
    const MallFacetIds ids = mallFacetIds(filterType, m_selectedBrandID, m_selectedCategoryID, m_selectedFunctionID);
    startRequestMallProductListWithSearchKey(FilterDataManager::sharedFilterDataManager().searchKey(), QString(), 1, 1,
                                             ids.brand, ids.category, ids.function, QStringLiteral("全部"));
}

void LQMallListFilterViewController::startRequestMallProductListWithSearchKey(
    const MallFilterText &searchKey, const QString &sortType, int page, int rowPerPage, const MallFilterText &brandID,
    const MallFilterText &categoryID, const MallFilterText &functionID, const QString &price) {
    startMallFacetRequest(m_mallProductListAction, this, [this] { startLoading(); }, searchKey, sortType, page,
                          rowPerPage, brandID, categoryID, functionID, price);
}

void LQMallListFilterViewController::onMallProductListActionSuccessWithData(const QJsonValue &data) {
    m_mallFilterData = LQ_MallProductListData(data).filter();
    stopLoading();
    if (!m_tabController) return;
    // Clearing the page's first-load flag stops the tab controller fetching the same facet again
    // on its first visit.
    if (m_firstLoadfilterFilterType == QLatin1String("brands")) m_tabController->setIsBrandFirstLoad(false);
    else if (m_firstLoadfilterFilterType == QLatin1String("categories")) m_tabController->setIsCategoryFirstLoad(false);
    else if (m_firstLoadfilterFilterType == QLatin1String("functions")) m_tabController->setIsFunctionFirstLoad(false);
    const FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    // A page whose whole list the store holds is filled at once; otherwise that list is fetched
    // first and the page filled when it arrives.
    const auto fillOrFetch = [this](const QString &type, const QJsonValue &held, auto fetch) {
        if (!held.isUndefined() && !held.isNull())
            m_tabController->fillPage(type, m_mallFilterData);
        else
            fetch();
    };
    if (m_tabController->brandCtrl())
        fillOrFetch(QStringLiteral("brands"), store.allBrands(), [this] { sendLanqiBrandsCategoryListAction(); });
    if (m_tabController->categoryCtrl())
        fillOrFetch(QStringLiteral("categories"), store.allMallCategories(), [this] { starRequestMallCategoryList(); });
    // The function page is always filled from the facet, with no list to wait for.
    if (m_tabController->functionCtrl()) m_tabController->fillPage(QStringLiteral("functions"), m_mallFilterData);
}

void LQMallListFilterViewController::sendLanqiBrandsCategoryListAction() {
    // No loader is shown for the brand list, and its success handler hides none.
    ScreenRequests::requestFor(m_mallBrandAction, this)->startMallBrandListAction();
}

void LQMallListFilterViewController::starRequestMallCategoryList() {
    RizidUrivCategoryListAction *action = ScreenRequests::requestFor(m_mallCategoryAction, this);
    // The loader shown here is hidden by the category list's success handler.
    startLoading();
    action->startMallCategoryListAction();
}

void LQMallListFilterViewController::onMallBrandListActionSuccessWithData(const LQ_MallBrandListData &) {
    // Fills from the facet kept from the last facet reply.
    if (m_tabController) m_tabController->fillPage(QStringLiteral("brands"), m_mallFilterData);
}

void LQMallListFilterViewController::onMallCategoryListActionSuccessWithData(const LQ_MallCategoryListData &) {
    stopLoading();
    if (m_tabController) m_tabController->fillPage(QStringLiteral("categories"), m_mallFilterData);
}

void LQMallListFilterViewController::selectFilterItem(const FilterItemData &item) {
    const QString type = item.filterType();
    // A choice without an id records empty text; types other than the four are ignored.
    const QString id = item.itemID().value_or(QString());
    if (type == QLatin1String("brands")) {
        m_selectedBrandID = id;
        m_selectedBrandItem = item;
    } else if (type == QLatin1String("categories")) {
        m_selectedCategoryID = id;
        m_selectedCategoryItem = item;
    } else if (type == QLatin1String("functions")) {
        m_selectedFunctionID = id;
        m_selectedFunctionItem = item;
    } else if (type == QLatin1String("price")) {
        m_selectedPriceID = id;
        m_selectedPriceItem = item;
    }
}

void LQMallListFilterViewController::confirmFilterAction() {
    // The list may go while the screen slides out: the hand-back checks it is still there.
    QPointer<QObject> list = m_listDelegate;
    // The items are copied before the dismissal starts.
    const auto brand = m_selectedBrandItem, category = m_selectedCategoryItem, function = m_selectedFunctionItem,
               price = m_selectedPriceItem;
    if (NavigationController *navigation = navigationController())
        navigation->dismissModal(true);
    else
        dismissModal(true);
    // dynamic_cast gives none when the list is gone or lacks the delegate interface, and then
    // nothing is handed back.
    if (auto *delegate = dynamic_cast<LQMallListFilterViewControllerDelegate *>(list.data()))
        delegate->reloadMallListWithBrandItem(brand, category, function, price);
}

void LQMallListFilterViewController::backsNextControllerEvent() {
    // Unlike done, the choices recorded on this screen are not handed to the list.
    if (NavigationController *navigation = navigationController())
        navigation->dismissModal(true);
    else
        dismissModal(true);
}
