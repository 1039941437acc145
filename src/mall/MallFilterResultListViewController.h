/*
 * Declares the filtering mall list and the flagship store list built on it. The first holds sort
 * and filter buttons, four kept choices, the tag bar and a snapshot of the shared filter store.
 * The second holds only its store parameters and the store home request that can supply its brand.
 */
#pragma once

#include <QJsonValue>
#include <QVariantMap>

#include "mall/MallListViewController.h"
#include "shell/views/MallListFilterDelegate.h"
#include "views/LQMallFilterItemsTopBar.h"

// The mall list every mall entry opens: sort and filter buttons, the filter screen's round
// trip, a snapshot of the selection it was opened with and the removable tags of the choices
// that differ from it.
class MallFilterResultListViewController : public MallListViewController,
                                           public LQMallFilterItemsTopBarDelegate,
                                           public LQMallListFilterViewControllerDelegate {
    Q_OBJECT
public:
    // Tags used to find the two buttons inside their container again.
    static constexpr int kSortButtonTag = 10071;
    static constexpr int kFilterButtonTag = 10072;

    // Any filter data passed in is replaced by each list answer's filter.
    MallFilterResultListViewController(const Text &brandID, const Text &categoryID, const Text &functionID,
                                       const Text &searchKey, const QJsonValue &mallFilterData, const Text &navTitle,
                                       QWidget *parent = nullptr);
    ~MallFilterResultListViewController() override;

    const QJsonValue &mallFilterData() const { return m_mallFilterData; }
    // True until the first list answer has recorded the opening selection.
    bool isFirstLoad() const { return m_isFirstLoad; }
    // Each choice stays none until the first answer or the filter screen sets it.
    const std::optional<FilterItemData> &selectedBrandItem() const { return m_selectedBrandItem; }
    const std::optional<FilterItemData> &selectedCategoryItem() const { return m_selectedCategoryItem; }
    const std::optional<FilterItemData> &selectedFunctionItem() const { return m_selectedFunctionItem; }
    const std::optional<FilterItemData> &selectedPriceItem() const { return m_selectedPriceItem; }
    LQMallFilterItemsTopBar *filterItemsTopBar() const { return m_filterItemsTopBar; }
    QWidget *sortAndFilterButtons() const { return m_buttons; }

    // Builds the table first, then the sort and filter buttons, then the refresh header.
    void createListViewUI() override;
    void createSortAndFilterBtns();
    void showSortPopover() override;
    void updateSortImageInNavigationBarRightWihtImageName(const QString &imageName);
    void sortProductListWihtSortType(const SortItemData &item) override;
    void showMallFilterView();
    void initMallFilterData();
    void initFilterDataItems();
    // Builds a new bar on each call and keeps it as filterItemsTopBar.
    LQMallFilterItemsTopBar *createMallFilterItemsTopBar();
    // Restores the ids, prices, search key and choices to the store's opening values, without
    // asking for products.
    void resetFilterDataToOriginStatus();

    // The filter screen's "完成", with its four choices (each may be none).
    void reloadMallListWithBrandItem(const std::optional<FilterItemData> &brand,
                                     const std::optional<FilterItemData> &category,
                                     const std::optional<FilterItemData> &function,
                                     const std::optional<FilterItemData> &price) override;
    // Restores the opening values, refreshes and shows a short note.
    void clearAllFilterItems() override;
    // Restores the tag's dimension and refreshes.
    void deleteFilterItem(const FilterItemData &item) override;

    void onMallProductListActionSuccessWithData(const QJsonValue &data) override;
    // Clears the store's filter data, then goes back as the base does.
    void backsNextControllerEvent() override;

protected:
    // Puts the snapshot back into the shared store after the base appearance.
    void viewWillAppear(bool animated) override;

private:
    // This list's own copy of the store's origin and last values.
    struct Snapshot {
        // False until the first answer; until then nothing is put back.
        bool taken = false;
        QJsonValue filter;
        // The opening values, taken once.
        Text brand, category, function, search, minPrice, maxPrice;
        QJsonValue lastFilter;
        // The values of the latest answer, taken on every answer.
        Text lastBrand, lastCategory, lastFunction, lastSearch, lastMinPrice, lastMaxPrice;
    };
    void putSnapshotBack();

    QJsonValue m_mallFilterData;
    bool m_isFirstLoad = true;
    std::optional<FilterItemData> m_selectedBrandItem;
    std::optional<FilterItemData> m_selectedCategoryItem;
    std::optional<FilterItemData> m_selectedFunctionItem;
    std::optional<FilterItemData> m_selectedPriceItem;
    // The tags the bar was last built with.
    QList<FilterItemData> m_mallFilterItems;
    // Both pointers read null once their widget is destroyed.
    QPointer<LQMallFilterItemsTopBar> m_filterItemsTopBar;
    QPointer<QWidget> m_buttons;
    Snapshot m_snapshot;
};

// A brand's flagship store: titled with its "label", its brand always the store's, taken from
// its parameters or asked from the store first.
class FlagshipStoreViewController : public MallFilterResultListViewController,
                                    public LanQiFlagshipstoreHomeActionDelegate {
    Q_OBJECT
public:
    explicit FlagshipStoreViewController(const QVariantMap &flagshipStoreParms, QWidget *parent = nullptr);
    ~FlagshipStoreViewController() override;

    const QVariantMap &flagshipStoreparms() const { return m_flagshipStoreparms; }
    // Takes the brand from brand_id when that is a non-empty string; otherwise it asks the store
    // home.
    void sendActionToGetProductsListData() override;
    void sendFlagshipstoreHomeActionAction(const QVariantMap &parms);
    void onFlagshipstoreHomeActionSuccessWithData(const LQ_MallFlagshipstoreData &data) override;

protected:
    void viewDidLoad() override;

private:
    // Sent whole as form fields to the store home request; "label" becomes the title.
    QVariantMap m_flagshipStoreparms;
    // Cancelled when the list is destroyed.
    QPointer<LanQiFlagshipstoreHomeAction> m_flagshipstoreHomeAction;
};
