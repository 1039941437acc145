#pragma once

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <optional>

#include "api/FilterDataManager.h"
#include "models/LQ_HomeDealItemData.h"
#include "models/LQ_HomePageData.h"
#include "shell/views/BaseSearchViewController.h"
#include "shell/views/DealsFilterPages.h"

// The side panel of today's deals: the search bar, then the brand, category and function pages
// of the day's deals. A choice filters the home's current rows on the device and opens the
// filtered deal list over the centre; nothing is asked of the server for it.
class DealsSearchViewController : public BaseSearchViewController, public DealsFilterTabBarControllerDelegate {
    Q_OBJECT
public:
    explicit DealsSearchViewController(QWidget *parent = nullptr);

    void setDealsSearchViewData() override;
    void reloadDealsFilterData();

    void onLQHotKeysListRequestDelegateSuccessWithData(const LQ_ConfigHotKeyListData &data) override;
    void onMallCategoryListActionSuccessWithData(const LQ_MallCategoryListData &data) override;

    void selectFilterItem(const FilterItemData &item) override;
    void selectFilterItems(const QList<FilterItemData> &items) override;

    // Whether the choices are of more than one type.
    static bool checkIsMultiFilter(const QList<FilterItemData> &items);
    // OR within a type, AND across categories, brands and functions.
    static QList<LQ_HomeDealItemData> filterDealsByMutilFiters(const QList<FilterItemData> &items,
                                                               const QList<LQ_HomeDealItemData> &deals);
    // The deals matching any choice, grouped by choice in the choices' order; no choices give
    // the deals unchanged.
    static QList<LQ_HomeDealItemData> filterDealsArray(const QList<LQ_HomeDealItemData> &deals,
                                                       const QList<FilterItemData> &items);

    DealsFilterTabBarController *tabController() const { return m_tabController; }
    const std::optional<QJsonArray> &categories() const { return m_categories; }
    const std::optional<QJsonArray> &brands() const { return m_brands; }
    const std::optional<QJsonArray> &functions() const { return m_functions; }
    const LQ_HomePageData &homeDealData() const { return m_homeDealData; }
    void setHomeDealData(const LQ_HomePageData &data) { m_homeDealData = data; }
    const QList<LQ_HomeDealItemData> &homeDealArray() const { return m_homeDealArray; }
    void setHomeDealArray(const QList<LQ_HomeDealItemData> &deals) { m_homeDealArray = deals; }
    ViewController *deallistController() const { return m_deallistController; }

    void didReceiveMemoryWarning() override;

protected:
    void loadView() override;
    QWidget *panelPages() const override;
    void viewDidUnload() override;

private:
    void takeHomeDeals();
    void openResults(const QList<LQ_HomeDealItemData> &deals, const QList<FilterItemData> &items);
    void forgetDealsPanel();

    QPointer<DealsFilterTabBarController> m_tabController;
    std::optional<QJsonArray> m_categories, m_brands, m_functions;
    LQ_HomePageData m_homeDealData;
    QList<LQ_HomeDealItemData> m_homeDealArray;
    QPointer<ViewController> m_deallistController;
};
