#pragma once

#include <QHash>
#include <QPointer>
#include <QRecursiveMutex>
#include <array>
#include <optional>

#include "api/FilterDataManager.h"
#include "api/requests/deal/DealRequests.h"
#include "models/LQ_DealProductData.h"
#include "shell/views/BaseProductsListController.h"

class Button;

// Today's deals from the home answer, in four groups (app-first on sale, on sale, app-first
// sold out, sold out), sorted in memory by the deals sort chooser; a pull asks the home deals
// again in one page of 1000; a row's button puts the deal into the cart through its detail.
class DealsListViewController : public BaseProductsListController,
                                public LanqiHomeDealActionDelegate,
                                public LanqiDealDetailActionDelegate {
    Q_OBJECT
public:
    static constexpr int kSoldOutAlertTag = 123;
    static constexpr int kButtonTagBase = 1000;

    DealsListViewController(const QList<LQ_HomeDealItemData> &deals, const LQ_HomePageData &homeDealData,
                            const QString &navTitle, QWidget *parent = nullptr);
    ~DealsListViewController() override;

    void createDealsListSortDictionary();
    void showSortPopover() override;
    static QList<LQ_HomeDealItemData> sortArray(const QList<LQ_HomeDealItemData> &group, int sortType);
    void doRefresh() override;
    void requestHomeDealWithPage(int page, int perPage);
    void successWithHomeDealDone(const LQ_HomePageData &data);
    void reloadDealsTableView();
    void resetProductsArray();
    void sortProductListWihtSortType(const SortItemData &item) override;
    void sortDealListByInitSortType();
    void resetAppFirstProductsArray();
    void separateDealsList(const QList<LQ_HomeDealItemData> &deals);
    // The split and, for a sort code 1 to 8, each group ordered as sortDeals orders it; for the
    // fresh rows of an answer, which carry no pictures and are taken over.
    void separateDealsList(QList<LQ_HomeDealItemData> deals, int sortType);
    void productBtn_clicked(int buttonTag);
    void checkAndRequestWXShareWith(const LQ_HomeDealItemData &deal);
    void handleProductBuyBtn(const LQ_HomeDealItemData &deal);
    void handleLotteryCustom(const LQ_HomeDealItemData &deal);
    void checkProductDetail(const LQ_HomeDealItemData &deal);
    static bool checkIsEndTime(const QString &time, const QString &serverTime);
    // Shows the second-kill alert when the deal is outside its window.
    bool checkSecondKillStatus(const LQ_DealProductData &detail);
    void onLanQiDealDetailActionSuccessWithData(const LQ_DealProductData &data) override;
    void downleftPic(int row) override;
    void backsNextControllerEvent() override;

    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void successWithHomecCategoriesData(const LQ_HomecCategoriesData &) override {}
    void successWithHomeDeal(const LQ_HomePageData &data) override;
    void onRequestError(const Error &error) override;
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;

    // The rows shown, in order (products() holds the same entries): the four groups one after
    // another, as the last reset left them.
    QList<LQ_HomeDealItemData> deals() const;
    std::optional<LQ_HomeDealItemData> dealAt(int row) const;
    const QList<LQ_HomeDealItemData> &appFirstSaleDeals() const { return m_appFirstSaleDeals; }
    const QList<LQ_HomeDealItemData> &appFirstSaleOutDeals() const { return m_appFirstSaleOutDeals; }
    const QHash<QString, QString> &dealsSortDictionary() const { return m_dealsSortDictionary; }
    std::optional<LQ_HomeDealItemData> selectedDealData() const { return m_selectedDealData; }
    LanqiHomeDealsAction *homeDealsAction() const { return m_homeDealsAction; }

protected:
    void loadView() override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;
    // The deals of a refreshed answer before they are split; the filtered list narrows them.
    // Taken by value: the rows are then the list's own, and are moved into the groups uncopied.
    virtual QList<LQ_HomeDealItemData> dealsToShow(QList<LQ_HomeDealItemData> answerRows) { return answerRows; }
    void detachDetailRequest();

private:
    QList<LQ_HomeDealItemData> m_appFirstSaleDeals;
    QList<LQ_HomeDealItemData> m_appFirstSaleOutDeals;
    std::array<const QList<LQ_HomeDealItemData> *, 4> shownGroups() const;

    void keepShownRows();

    int m_shownRows = 0;  // the rows shown (none while a refresh loads)
    // The rows shown, kept when the groups are let go while they still show.
    std::optional<QList<LQ_HomeDealItemData>> m_keptRows;
    QPointer<LanqiHomeDealsAction> m_homeDealsAction;
    QHash<QString, QString> m_dealsSortDictionary;
    std::optional<LQ_HomeDealItemData> m_selectedDealData;
    QPointer<LanQiDealDetailAction> m_dealDetailAction;
    QRecursiveMutex m_lock;
};

// The deals that match the items the deals filter panel chose; every refreshed answer is
// filtered again; the footer opens the mall's list of the same category, brand or function.
class DealsFilterResultListViewController : public DealsListViewController {
    Q_OBJECT
public:
    DealsFilterResultListViewController(const QList<LQ_HomeDealItemData> &deals, const LQ_HomePageData &homeDealData,
                                        const QString &navTitle, const std::optional<FilterItemData> &filterData,
                                        QWidget *parent = nullptr);

    void createTableFooterView() override;
    void showMoreProductsInMall();
    // The chosen items applied to deals.
    QList<LQ_HomeDealItemData> filterProducts(const QList<LQ_HomeDealItemData> &deals) const;
    static QList<LQ_HomeDealItemData> filterProductsByFilterItems(const QList<LQ_HomeDealItemData> &deals,
                                                                  const QList<FilterItemData> &items);
    static QList<LQ_HomeDealItemData> filterProductsByFilterItemData(const QList<LQ_HomeDealItemData> &deals,
                                                                     const FilterItemData &item);
    static bool dealMatches(const LQ_HomeDealItemData &deal, const FilterItemData &item);

    std::optional<FilterItemData> filterItemData() const { return m_filterItemData; }
    std::optional<QList<FilterItemData>> filterItems() const { return m_filterItems; }
    void setFilterItems(const std::optional<QList<FilterItemData>> &items) { m_filterItems = items; }
    Button *showProductsInMallBtn() const { return m_showProductsInMallBtn; }

protected:
    QList<LQ_HomeDealItemData> dealsToShow(QList<LQ_HomeDealItemData> answerRows) override {
        return filterProducts(answerRows);
    }

private:
    std::optional<FilterItemData> m_filterItemData;
    std::optional<QList<FilterItemData>> m_filterItems;
    QPointer<Button> m_showProductsInMallBtn;
};
