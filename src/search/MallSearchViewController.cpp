/*
 * Builds the mall side panel's search screen. It places the tab pages under the search bar and
 * fills them from the hot keys and the shared filter store, requesting any list the store lacks;
 * each success callback then refills its page. A chosen entry opens a result list pushed over the
 * deck's center. The deck is enabled with full-view panning only while this screen is showing.
 */
#include "search/MallSearchViewController.h"

#include "api/FilterDataManager.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/SidePanelController.h"
#include "ui/TableView.h"

namespace {

// Null when there is no app instance; callers then skip every deck step.
SidePanelController *mallPanelDeck() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    return app ? app->deckController() : nullptr;
}

// An empty array still counts as held; only null or undefined send a request.
bool mallStoreHolds(const QJsonValue &value) { return !value.isNull() && !value.isUndefined(); }

}  // namespace

MallSearchViewController::MallSearchViewController(QWidget *parent) : BaseSearchViewController(parent) {}

void MallSearchViewController::loadView() {
    BaseSearchViewController::loadView();
    // Parented to this view, so the pages live as long as the view does.
    auto *tabs = new LQMallSearchTabBarController(view());
    tabs->setMallSearchTabBarControllerDelegate(this);
    tabs->show();
    m_tabController = tabs;
    // Raised so the search bar stays above the pages added after it.
    if (searchBar()) searchBar()->raise();
    placeBesideLedge();
    // If any one of the three hot lists is missing, hot keys are requested; their success handler
    // stores all three and then runs the reload.
    if (m_categories && m_brands && m_functions)
        reloadMallFilterData();
    else
        requestHotKeysList();
}

void MallSearchViewController::viewWillAppear(bool animated) {
    BaseSearchViewController::viewWillAppear(animated);
    // Enabled with full-view panning here; disappearing disables the deck and turns panning off
    // again.
    if (SidePanelController *container = mallPanelDeck()) {
        container->setEnabled(true);
        container->setPanningMode(SidePanelController::FullViewPanning);
        container->setRightLedge(kIdleLedge);
    }
}

void MallSearchViewController::viewWillDisappear(bool animated) {
    BaseSearchViewController::viewWillDisappear(animated);
    if (SidePanelController *container = mallPanelDeck()) {
        container->setEnabled(false);
        container->setPanningMode(SidePanelController::NoPanning);
    }
}

void MallSearchViewController::reloadMallFilterData() {
    // Does nothing while the pages are gone, for example after a memory warning.
    if (!m_tabController) return;
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    if (mallStoreHolds(store.allBrands())) {
        if (auto *page = m_tabController->brandCtrl())
            page->setHotSuggestionItemsAndFilterData(m_brands.value_or(QJsonArray()), QJsonArray());
    } else {
        // The brand store is empty, so brands are fetched; the brand success callback refills the
        // page.
        sendLanqiBrandsCategoryListAction();
    }
    if (mallStoreHolds(store.allMallCategories())) {
        if (auto *page = m_tabController->categoryCtrl())
            page->setHotSuggestionItemsAndFilterData(m_categories.value_or(QJsonArray()), QJsonArray());
    } else {
        starRequestMallCategoryList();
    }
    if (mallStoreHolds(store.allMallFunctions()))
        fillMallFunctions();
    else
        sendLanqiFunctionsCategoryListAction();
}

void MallSearchViewController::fillMallFunctions() {
    if (!m_tabController || !m_tabController->functionCtrl()) return;
    m_tabController->functionCtrl()->setHotSuggestionItemsAndFilterData(
        m_functions.value_or(QJsonArray()), FilterDataManager::sharedFilterDataManager().allMallFunctions().toArray());
}

void MallSearchViewController::onLQHotKeysListRequestDelegateSuccessWithData(const LQ_ConfigHotKeyListData &data) {
    BaseSearchViewController::onLQHotKeysListRequestDelegateSuccessWithData(data);
    m_categories = data.hotCategories();
    m_brands = data.hotBrands();
    m_functions = data.hotFunctions();
    reloadMallFilterData();
}

void MallSearchViewController::onMallBrandListActionSuccessWithData(const LQ_MallBrandListData &) {
    if (!m_tabController || !m_tabController->brandCtrl()) return;
    LQMallBrandFilterViewController *page = m_tabController->brandCtrl();
    page->setHotSuggestionItemsAndFilterData(m_brands.value_or(QJsonArray()), QJsonArray());
    // Only the brand page's table is reloaded here after it is refilled.
    if (page->tableView()) page->tableView()->reloadData();
}

void MallSearchViewController::onMallCategoryListActionSuccessWithData(const LQ_MallCategoryListData &) {
    if (!m_tabController || !m_tabController->categoryCtrl()) return;
    m_tabController->categoryCtrl()->setHotSuggestionItemsAndFilterData(m_categories.value_or(QJsonArray()),
                                                                        QJsonArray());
}

void MallSearchViewController::onMallFunctioListActionSuccessWithData(const QJsonValue &) { fillMallFunctions(); }

void MallSearchViewController::selectFilterItem(const FilterItemData &item) {
    const QString type = item.filterType();
    // Any other filter type returns without opening a list.
    QString key;
    if (type == QLatin1String("brands"))
        key = QStringLiteral("brandID");
    else if (type == QLatin1String("categories"))
        key = QStringLiteral("categoryID");
    else if (type == QLatin1String("functions"))
        key = QStringLiteral("functionID");
    else
        return;
    // A missing item ID is passed as an empty string.
    ViewController *list = ScreenRegistry::make(
        QStringLiteral("MallFilterResultListViewController"),
        {{key, item.itemID().value_or(QString())}, {QStringLiteral("navTitle"), item.name()},
         {QStringLiteral("title"), item.name()}});
    // Without a deck or a parent controller, the list is never shown and is deleted later so it
    // does not linger.
    if (SidePanelController *container = mallPanelDeck(); container && parentController())
        container->pushOverCenter(list, parentController());
    else
        list->deleteLater();
}

void MallSearchViewController::didReceiveMemoryWarning() {
    // Drops the pages and all three hot lists; until hot keys arrive again, pages are filled with
    // empty hot arrays.
    m_tabController = nullptr;
    m_categories.reset();
    m_brands.reset();
    m_functions.reset();
    BaseSearchViewController::didReceiveMemoryWarning();
}

// ---- Layout

QWidget *MallSearchViewController::panelPages() const { return m_tabController; }
