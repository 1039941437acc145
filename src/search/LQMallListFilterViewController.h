/*
 * Declares the mall list filter: a "筛选" screen (LQMallListFilterViewController) that hosts a tab
 * controller with one page per dimension: brand, category, function and price. The screen receives
 * the list's last-applied IDs, items and search key through its setters, builds the tab controller
 * and acts as its LQMallListFilterTabBarControllerDelegate, so a choice made on a page comes back
 * through selectFilterItem. The tab controller owns the four pages and the facet request that
 * refills them. Its per-dimension first-load flags and m_currentReloadFilterType record which page
 * is being refilled. Both classes also answer product-list actions, and the screen answers
 * brand-list and category-list actions as well.
 */
#pragma once

#include <QJsonObject>
#include <QPointer>
#include <optional>

#include "api/FilterDataManager.h"
#include "api/requests/mall/MallRequests.h"
#include "shell/BaseViewController.h"
#include "shell/views/DealsFilterPages.h"
#include "shell/views/FilterPages.h"
#include "shell/views/MallListFilterChoice.h"
#include "shell/views/MallListFilterDelegate.h"
#include "shell/views/MallListFilterPages.h"

// The category page of the mall list filter: no usage events, the chosen sub-category marked,
// a second tap withdraws it.
class LQMallListFilterCategoriesController : public MallListFilterChoicePage<DealsCategoryFilterViewController> {
    Q_OBJECT
public:
    using MallListFilterChoicePage::MallListFilterChoicePage;
    // Builds the row cells of this page. The chosen sub-category is marked here, and the class
    // comment says a second tap withdraws it.
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};

// The function page of the mall list filter: a 320-wide grid, no usage events, the chosen
// function marked, a second tap withdraws it.
class LQMallListFilterFunctionsController : public MallListFilterChoicePage<DealsFunctionFilterViewController> {
    Q_OBJECT
public:
    using MallListFilterChoicePage::MallListFilterChoicePage;
    // Builds the cells of this page's function grid.
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};

// The channel from the tab controller back to the screen. LQMallListFilterViewController
// implements it, so the page choices reach the screen through this interface.
class LQMallListFilterTabBarControllerDelegate {
public:
    virtual ~LQMallListFilterTabBarControllerDelegate() = default;
    // Called with the item a page reports as chosen.
    virtual void selectFilterItem(const FilterItemData &item) = 0;
};

// The tabs of the mall list filter: which dimensions are offered (by the list's origin facets
// and ids), the preselection from the list's last-applied choice, and the facet requests that
// refill a page when the other dimensions changed since its last answer.
class LQMallListFilterTabBarController : public BaseFilterTabController,
                                         public BaseFilterContentControllerDelegate,
                                         public RizidUrivProductListActionDelegate {
    Q_OBJECT
public:
    // initMallListFilterViewController: the only way it is made.
    explicit LQMallListFilterTabBarController(QWidget *parent = nullptr);
    ~LQMallListFilterTabBarController() override;

    // Overrides the base tab controller's entry point for the filter JSON.
    void setFilterData(const QJsonObject &filterData) override;
    // Builds the tab entities. Which dimensions get a tab depends on the list's origin facets and
    // IDs, as the class comment says.
    void initTabItemEntities() override;
    void initTabController() override;
    // Makes the four page controllers kept in m_brandCtrl, m_categoryCtrl, m_functionCtrl and
    // m_priceCtrl.
    void createContentControllers();

    // Receives a page's choice as its BaseFilterContentControllerDelegate and passes it on to
    // m_delegate.
    void selectFilterItem(const FilterItemData &item) override;
    // Updates the tab item that belongs to the dimension of `item`.
    void setTabItemViewWithData(const FilterItemData &item);
    // Runs on a tab switch. This is where a page is refilled when other dimensions changed since
    // its last answer.
    void changeSeletedTabBarFrom(int from, int to) override;

    // These three start the facet request for one dimension each.
    void getBrandFilterViewData();
    void getCategoryFilterViewData();
    void getFunctionFilterViewData();
    // The search key and the three IDs use FilterDataManager::Text, while sort type and price are
    // plain strings.
    void startRequestMallProductListWithSearchKey(const FilterDataManager::Text &searchKey, const QString &sortType,
                                                  int page, int rowPerPage, const FilterDataManager::Text &brandID,
                                                  const FilterDataManager::Text &categoryID,
                                                  const FilterDataManager::Text &functionID, const QString &price);
    // The facet answer; its "filter" object goes to fillPage for m_currentReloadFilterType.
    void onMallProductListActionSuccessWithData(const QJsonValue &data) override;
    void onRequestError(const Error &error) override;

    // Fills the page of a dimension from a "filter" object.
    void fillPage(const QString &filterType, const QJsonValue &filter);

    // These accessors return QPointer fields, so each one yields null once its page is destroyed.
    LQMallListFilterBrandsController *brandCtrl() const { return m_brandCtrl; }
    LQMallListFilterCategoriesController *categoryCtrl() const { return m_categoryCtrl; }
    LQMallListFilterFunctionsController *functionCtrl() const { return m_functionCtrl; }
    LQMallListPriceFilterController *priceCtrl() const { return m_priceCtrl; }
    // Each first-load flag starts true.
    bool isBrandFirstLoad() const { return m_isBrandFirstLoad; }
    void setIsBrandFirstLoad(bool on) { m_isBrandFirstLoad = on; }
    bool isCategoryFirstLoad() const { return m_isCategoryFirstLoad; }
    void setIsCategoryFirstLoad(bool on) { m_isCategoryFirstLoad = on; }
    bool isFunctionFirstLoad() const { return m_isFunctionFirstLoad; }
    void setIsFunctionFirstLoad(bool on) { m_isFunctionFirstLoad = on; }
    // The dimension whose page the pending facet request will refill.
    QString currentReloadFilterType() const { return m_currentReloadFilterType; }
    RizidUrivProductListAction *mallProductListAction() const { return m_mallProductListAction; }
    // Stored in a WeakDelegate, so the tab controller does not keep the screen alive.
    void setMallListFilterTabBarControllerDelegate(LQMallListFilterTabBarControllerDelegate *delegate) {
        m_delegate = delegate;
    }

protected:
    void viewDidLoad() override;

private:
    // Looks up the tab entity of one dimension; the return value is a pointer and may not exist
    // for every dimension.
    TabItemEntity *tabItemOf(const QString &filterType) const;
    // The facet request that refills the page of `filterType`.
    void requestPageFacet(const QString &filterType);

    // Guarded pointers, so a destroyed page leaves null here instead of a dangling pointer.
    QPointer<LQMallListFilterBrandsController> m_brandCtrl;
    QPointer<LQMallListFilterCategoriesController> m_categoryCtrl;
    QPointer<LQMallListFilterFunctionsController> m_functionCtrl;
    QPointer<LQMallListPriceFilterController> m_priceCtrl;
    // True until the first answer for that dimension has filled its page.
    bool m_isBrandFirstLoad = true;
    bool m_isCategoryFirstLoad = true;
    bool m_isFunctionFirstLoad = true;
    QString m_currentReloadFilterType;
    // The running product-list action. It is guarded, so it reads null after the action is
    // destroyed.
    QPointer<RizidUrivProductListAction> m_mallProductListAction;
    // Weak, so the screen's lifetime is not tied to this tab controller.
    WeakDelegate<LQMallListFilterTabBarControllerDelegate> m_delegate;
};

// "筛选": narrows the filtered mall list by brand, category, function and price. "完成" hands
// the four chosen items to the list; "取消" closes without a word.
class LQMallListFilterViewController : public BaseViewController,
                                       public LQMallListFilterTabBarControllerDelegate,
                                       public RizidUrivProductListActionDelegate,
                                       public RizidUrivCategoryListActionDelegate,
                                       public RizidUrivBrandListActionDelegate {
    Q_OBJECT
public:
    explicit LQMallListFilterViewController(QWidget *parent = nullptr);
    ~LQMallListFilterViewController() override;

    // The list; not kept alive by the screen.
    void setMallListFilterViewControllerDelegate(QObject *delegate) { m_listDelegate = delegate; }
    // Each dimension is handed over twice: as a bare ID here and as a full item below. The two are
    // kept in separate fields.
    void setSelectedBrandID(const QString &id) { m_selectedBrandID = id; }
    void setSelectedCategoryID(const QString &id) { m_selectedCategoryID = id; }
    void setSelectedFunctionID(const QString &id) { m_selectedFunctionID = id; }
    void setSelectedPriceID(const QString &id) { m_selectedPriceID = id; }
    // An empty optional means no item was applied in that dimension.
    void setSelectedBrandItem(const std::optional<FilterItemData> &item) { m_selectedBrandItem = item; }
    void setSelectedCategoryItem(const std::optional<FilterItemData> &item) { m_selectedCategoryItem = item; }
    void setSelectedFunctionItem(const std::optional<FilterItemData> &item) { m_selectedFunctionItem = item; }
    void setSelectedPriceItem(const std::optional<FilterItemData> &item) { m_selectedPriceItem = item; }
    void setSelectedSearchKey(const QString &key) { m_selectedSearchKey = key; }

    QString selectedBrandID() const { return m_selectedBrandID; }
    QString selectedCategoryID() const { return m_selectedCategoryID; }
    QString selectedFunctionID() const { return m_selectedFunctionID; }
    QString selectedPriceID() const { return m_selectedPriceID; }
    const std::optional<FilterItemData> &selectedBrandItem() const { return m_selectedBrandItem; }
    const std::optional<FilterItemData> &selectedCategoryItem() const { return m_selectedCategoryItem; }
    const std::optional<FilterItemData> &selectedFunctionItem() const { return m_selectedFunctionItem; }
    const std::optional<FilterItemData> &selectedPriceItem() const { return m_selectedPriceItem; }
    QString selectedSearchKey() const { return m_selectedSearchKey; }
    // The filter data last answered for the screen, used when the tab controller is built.
    const QJsonValue &mallFilterData() const { return m_mallFilterData; }
    // The dimension of the first page, which requestFacet asks about.
    QString firstLoadfilterFilterType() const { return m_firstLoadfilterFilterType; }
    LQMallListFilterTabBarController *tabController() const { return m_tabController; }

    // The "完成" action: hands the four chosen items to m_listDelegate.
    void confirmFilterAction();
    // The "取消" path: leaves without telling the list anything.
    void backsNextControllerEvent() override;
    // Receives a single choice from the tab controller.
    void selectFilterItem(const FilterItemData &item) override;
    void selectFilterItems(const QList<FilterItemData> &items) { Q_UNUSED(items); }

    void createTabController();
    // Re-requests the filter data behind m_mallFilterData.
    void reloadMallFilterData();
    void startRequestMallProductListWithSearchKey(const FilterDataManager::Text &searchKey, const QString &sortType,
                                                  int page, int rowPerPage, const FilterDataManager::Text &brandID,
                                                  const FilterDataManager::Text &categoryID,
                                                  const FilterDataManager::Text &functionID, const QString &price);
    // These two start the brand-list and category-list actions whose answers arrive in the two
    // callbacks below.
    void sendLanqiBrandsCategoryListAction();
    void starRequestMallCategoryList();
    void onMallProductListActionSuccessWithData(const QJsonValue &data) override;
    void onMallBrandListActionSuccessWithData(const LQ_MallBrandListData &data) override;
    void onMallCategoryListActionSuccessWithData(const LQ_MallCategoryListData &data) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The facet request of the first page's dimension.
    void requestFacet(const QString &filterType);

    // The IDs and items passed in by the list; the getters return them unchanged.
    QString m_selectedBrandID, m_selectedCategoryID, m_selectedFunctionID, m_selectedPriceID;
    std::optional<FilterItemData> m_selectedBrandItem, m_selectedCategoryItem, m_selectedFunctionItem,
        m_selectedPriceItem;
    QString m_selectedSearchKey;
    // Held as a QJsonValue, so an unanswered request leaves it null.
    QJsonValue m_mallFilterData;
    QString m_firstLoadfilterFilterType;
    QPointer<LQMallListFilterTabBarController> m_tabController;
    // Each action is kept through a QPointer, so it reads null once the action is destroyed.
    QPointer<RizidUrivProductListAction> m_mallProductListAction;
    QPointer<RizidUrivCategoryListAction> m_mallCategoryAction;
    QPointer<RizidUrivBrandListAction> m_mallBrandAction;
    // Guarded, so a destroyed list leaves null here.
    QPointer<QObject> m_listDelegate;
};
