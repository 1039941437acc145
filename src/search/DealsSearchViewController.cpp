/*
 * Filters the home screen's current deal rows on the device by the brand, category and function
 * choices made in the side panel's tab pages, and opens the matches as a deal list over the
 * centre. Loading the view makes the tab pages and fills them. The hot lists come from a hot-keys
 * request the first time, and the category page waits for the category tree when the store lacks
 * it. A choice first copies the home's rows, then filters them by position and hands products,
 * home data, title and choices to the result screen made by the registry. Memory warnings and
 * unloads drop the tab pointer, hot lists and copied rows, so the next load asks again.
 */
#include "search/DealsSearchViewController.h"

#include <QVariantList>
#include <QVariantMap>

#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"

namespace {

// None when there is no shared app; openResults then deletes the list it made instead of showing
// it.
SidePanelController *dealsPanelDeck() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    return app ? app->deckController() : nullptr;
}

// A deal with an empty dictionary never matches a choice, whatever its fields answer.
bool isNullDeal(const LQ_HomeDealItemData &deal) { return deal.m_Dictionary().isEmpty(); }

// A choice with no id matches nothing. Categories and brands compare one id field. Functions match
// when any entry of the deal's function_ids array has the choice's id as text, and a non-array
// field matches nothing. Any other type, such as price, matches nothing.
bool dealMatchesChoice(const LQ_HomeDealItemData &deal, const FilterItemData &item) {
    if (!item.itemID()) return false;
    const QString id = *item.itemID();
    const QString type = item.filterType();
    if (type == QLatin1String("categories")) return deal.category_id() == id;
    if (type == QLatin1String("brands")) return deal.brand_id() == id;
    if (type == QLatin1String("functions")) {
        const QJsonValue ids = deal.function_ids();
        if (!ids.isArray()) return false;
        for (const QJsonValue &entry : ids.toArray())
            if (LQ_BaseData::textOf(entry) == id) return true;
    }
    return false;
}

// Positions (into deals) of the candidates that match a choice, grouped by choice; each
// deal once, at its first place.
QList<int> matchingDealPositions(const QList<LQ_HomeDealItemData> &deals, const QList<int> &candidates,
                                 const QList<FilterItemData> &items) {
    // No choices keep every candidate, null deals included, so an empty bucket in the multi-type
    // filter leaves the positions unchanged.
    if (items.isEmpty()) return candidates;
    QList<int> out;
    // Example: choices A then B over candidates 0, 1, 2, where 2 matches A and 0 and 2 match B,
    // give 2 then 0; position 2 is marked taken under A and skipped under B.
    QList<bool> taken(deals.size(), false);
    for (const FilterItemData &item : items)
        for (int position : candidates) {
            const LQ_HomeDealItemData &deal = deals.at(position);
            if (taken.at(position) || isNullDeal(deal) || !dealMatchesChoice(deal, item)) continue;
            taken[position] = true;
            out << position;
        }
    return out;
}

QList<int> allDealPositions(const QList<LQ_HomeDealItemData> &deals) {
    QList<int> positions;
    positions.reserve(deals.size());
    for (int i = 0; i < deals.size(); ++i) positions << i;
    return positions;
}

QList<LQ_HomeDealItemData> dealsAtPositions(const QList<LQ_HomeDealItemData> &deals, const QList<int> &positions) {
    QList<LQ_HomeDealItemData> out;
    out.reserve(positions.size());
    for (int position : positions) out << deals.at(position);
    return out;
}

// The choice as one entry of the result screen's filterItems; itemID is left out, not set empty,
// when the choice has none.
QVariantMap choiceValues(const FilterItemData &item) {
    QVariantMap map{{QStringLiteral("filterType"), item.filterType()}, {QStringLiteral("name"), item.name()}};
    if (item.itemID()) map.insert(QStringLiteral("itemID"), *item.itemID());
    return map;
}

}  // namespace

DealsSearchViewController::DealsSearchViewController(QWidget *parent) : BaseSearchViewController(parent) {}

// The base view is built first because the tab controller is made inside it; the data is set last,
// so the pages it fills already exist.
void DealsSearchViewController::loadView() {
    BaseSearchViewController::loadView();
    auto *tabs = new DealsFilterTabBarController(view());
    tabs->setDealsFilterTabBarControllerDelegate(this);
    tabs->show();
    m_tabController = tabs;
    // The bar stays over the pages while it grows for editing.
    if (searchBar()) searchBar()->raise();
    placeBesideLedge();
    setDealsSearchViewData();
}

// All three hot lists present means the hot-keys reply already came. Otherwise the request is
// made, and its success stores the lists and reloads the pages.
void DealsSearchViewController::setDealsSearchViewData() {
    if (m_categories && m_brands && m_functions)
        reloadDealsFilterData();
    else
        requestHotKeysList();
}

// Brand and function pages get their hot list, or an empty array before it arrives, plus the
// store's deals lists. The category page is filled only when the store already holds the category
// tree; otherwise the tree is requested and onMallCategoryListActionSuccessWithData fills the
// page.
void DealsSearchViewController::reloadDealsFilterData() {
    if (!m_tabController) return;
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    if (auto *page = m_tabController->brandCtrl())
        page->setHotSuggestionItemsAndFilterData(m_brands.value_or(QJsonArray()), store.getDealsFilterBrands().toArray());
    const QJsonValue tree = store.allMallCategories();
    if (!tree.isNull() && !tree.isUndefined()) {
        if (auto *page = m_tabController->categoryCtrl())
            page->setHotSuggestionItemsAndFilterData(m_categories.value_or(QJsonArray()),
                                                     store.getDealsFilterCategories().toArray());
    } else {
        starRequestMallCategoryList();
    }
    if (auto *page = m_tabController->functionCtrl())
        page->setHotSuggestionItemsAndFilterData(m_functions.value_or(QJsonArray()),
                                                 store.getDealsFilterFunctions().toArray());
}

// The base handler runs first; the three lists are kept so a later setDealsSearchViewData skips
// the request.
void DealsSearchViewController::onLQHotKeysListRequestDelegateSuccessWithData(const LQ_ConfigHotKeyListData &data) {
    BaseSearchViewController::onLQHotKeysListRequestDelegateSuccessWithData(data);
    m_categories = data.hotCategories();
    m_brands = data.hotBrands();
    m_functions = data.hotFunctions();
    reloadDealsFilterData();
}

void DealsSearchViewController::onMallCategoryListActionSuccessWithData(const LQ_MallCategoryListData &) {
    // The request stored the tree; the page reads it from the store.
    if (!m_tabController || !m_tabController->categoryCtrl()) return;
    m_tabController->categoryCtrl()->setHotSuggestionItemsAndFilterData(
        m_categories.value_or(QJsonArray()),
        FilterDataManager::sharedFilterDataManager().getDealsFilterCategories().toArray());
}

// ---- Choices

void DealsSearchViewController::takeHomeDeals() {
    // At launch the panel is handed the tab's navigation; the home is its root.
    auto *home = dynamic_cast<HomeDealsScreen *>(parentController());
    // The first controller of a navigation parent is tried only when the parent itself is not the
    // home screen.
    if (auto *nav = qobject_cast<NavigationController *>(parentController()); !home && nav)
        home = nav->viewControllers().isEmpty() ? nullptr : dynamic_cast<HomeDealsScreen *>(nav->viewControllers().first());
    // With no home found, the rows and home data copied for the last choice stay as they were.
    if (!home) return;
    m_homeDealArray.clear();
    for (const QJsonValue &row : home->currentDealRows()) m_homeDealArray << LQ_HomeDealItemData(row);
    m_homeDealData = LQ_HomePageData(home->currentHomeDealData());
}

// The rows are copied again for every choice, so results follow the home's current rows.
void DealsSearchViewController::selectFilterItem(const FilterItemData &item) {
    takeHomeDeals();
    openResults(filterDealsArray(m_homeDealArray, {item}), {item});
}

void DealsSearchViewController::selectFilterItems(const QList<FilterItemData> &items) {
    if (items.isEmpty()) return;
    takeHomeDeals();
    // Choices of mixed types go through the per-type AND filter; choices of one type are ORed,
    // each matching deal listed once.
    const QList<LQ_HomeDealItemData> deals = checkIsMultiFilter(items)
                                                 ? filterDealsByMutilFiters(items, m_homeDealArray)
                                                 : filterDealsArray(m_homeDealArray, items);
    openResults(deals, items);
}

void DealsSearchViewController::openResults(const QList<LQ_HomeDealItemData> &deals,
                                            const QList<FilterItemData> &items) {
    // items is never empty here, as both callers pass at least one choice. The title carries the
    // first choice's name, or a fixed deals title when that name is empty.
    const QString name = items.first().name();
    const QString title = name.isEmpty() ? QStringLiteral("今日团购") : QStringLiteral("%1-团购中").arg(name);
    QVariantList products;
    for (const LQ_HomeDealItemData &deal : deals) products << deal.m_Dictionary().toVariantMap();
    QVariantList choices;
    for (const FilterItemData &item : items) choices << choiceValues(item);
    ViewController *list = ScreenRegistry::make(QStringLiteral("DealsFilterResultListViewController"),
                                                {{QStringLiteral("products"), products},
                                                 {QStringLiteral("homePageData"), m_homeDealData.m_Dictionary().toVariantMap()},
                                                 {QStringLiteral("navTitle"), title},
                                                 {QStringLiteral("title"), title},
                                                 {QStringLiteral("filterItems"), choices}});
    // The QPointer clears itself if the list is deleted below.
    m_deallistController = list;
    // Without the panel deck or a parent to push over, the list is never shown and is deleted
    // later.
    if (SidePanelController *container = dealsPanelDeck(); container && parentController())
        container->pushOverCenter(list, parentController());
    else
        list->deleteLater();
}

bool DealsSearchViewController::checkIsMultiFilter(const QList<FilterItemData> &items) {
    // Comparing neighbours is enough, since any two types in the list differ somewhere between
    // adjacent entries. Example: brands, brands, categories is multi at i = 2; zero or one choice
    // is not.
    for (int i = 1; i < items.size(); ++i)
        if (items.at(i).filterType() != items.at(i - 1).filterType()) return true;
    return false;
}

QList<LQ_HomeDealItemData> DealsSearchViewController::filterDealsArray(const QList<LQ_HomeDealItemData> &deals,
                                                                       const QList<FilterItemData> &items) {
    if (items.isEmpty()) return deals;
    return dealsAtPositions(deals, matchingDealPositions(deals, allDealPositions(deals), items));
}

QList<LQ_HomeDealItemData> DealsSearchViewController::filterDealsByMutilFiters(const QList<FilterItemData> &items,
                                                                               const QList<LQ_HomeDealItemData> &deals) {
    // Choices are bucketed by type, and any other type, such as price, is dropped. Each bucket
    // then narrows the positions in turn, so a deal must match a choice of every non-empty bucket.
    // Example: brand B1 with functions F1 and F2 keeps B1's deals that also match F1 or F2, those
    // matching F1 first.
    QList<FilterItemData> byType[3];
    static const QLatin1String kTypes[3] = {QLatin1String("categories"), QLatin1String("brands"),
                                            QLatin1String("functions")};
    for (const FilterItemData &item : items)
        for (int t = 0; t < 3; ++t)
            if (item.filterType() == kTypes[t]) byType[t] << item;
    QList<int> positions = allDealPositions(deals);
    for (const QList<FilterItemData> &choices : byType) positions = matchingDealPositions(deals, positions, choices);
    return dealsAtPositions(deals, positions);
}

// ---- Memory

void DealsSearchViewController::forgetDealsPanel() {
    // Only the pointer is dropped. Resetting the hot lists makes the next setDealsSearchViewData
    // request them again.
    m_tabController = nullptr;
    m_categories.reset();
    m_brands.reset();
    m_functions.reset();
    m_homeDealArray.clear();
    m_homeDealData = LQ_HomePageData();
}

void DealsSearchViewController::didReceiveMemoryWarning() {
    // Panel state is dropped before the base handler runs.
    forgetDealsPanel();
    BaseSearchViewController::didReceiveMemoryWarning();
}

void DealsSearchViewController::viewDidUnload() {
    forgetDealsPanel();
    BaseSearchViewController::viewDidUnload();
}

// ---- Layout

QWidget *DealsSearchViewController::panelPages() const { return m_tabController; }
