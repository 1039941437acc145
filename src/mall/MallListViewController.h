/*
 * Declares the mall product-list controller. It keeps the current filters as optional texts, so an
 * absent filter differs from an empty one, along with the server sort code, the page asked for and
 * guarded pointers to its list and detail request actions. Results come back through the two
 * action delegates' success callbacks and onRequestError. The table callbacks build rows and react
 * to row selection, and productAtRow reads a row's item through the base list's typed accessor.
 */
#pragma once

#include <QPointer>
#include <limits>
#include <optional>

#include "api/FilterDataManager.h"
#include "api/requests/mall/MallRequests.h"
#include "models/LQ_MallProductItemData.h"
#include "shell/views/BaseProductsListController.h"

class Button;

// The paged, sortable list of mall products for one selection of brand, category, function,
// price band and search text, with an add-to-cart button on every row.
class MallListViewController : public BaseProductsListController,
                               public RizidUrivProductListActionDelegate,
                               public RizidUrivProductDetailActionDelegate {
    Q_OBJECT
public:
    // Stands for no originating tab; fromTabIndex holds it until setFromTabIndex gives a real
    // index.
    static constexpr int kNoTab = std::numeric_limits<int>::max();
    using Text = std::optional<QString>;

    // Each filter may be absent; the price bounds are not taken here and start absent.
    MallListViewController(const Text &brandID, const Text &categoryID, const Text &functionID,
                           const Text &searchKey, const Text &navTitle, QWidget *parent = nullptr);
    ~MallListViewController() override;

    // The sort codes of the server and the choosers' items.
    static SortItemData getSortItemDataByMallSortType(const QString &code);
    static QString getMallSortTypeBySortItemData(const std::optional<SortItemData> &item);
    // Only the exact text "0" means sold out: "1", an empty string or " 0" do not.
    static bool checkMallItemIsSaleOut(const QString &isSellable) { return isSellable == QLatin1String("0"); }

    const Text &brandID() const { return m_brandID; }
    const Text &categoryID() const { return m_categoryID; }
    const Text &funcationID() const { return m_funcationID; }
    const Text &searchKey() const { return m_searchKey; }
    const Text &minPrice() const { return m_minPrice; }
    const Text &maxPrice() const { return m_maxPrice; }
    QString currentMallSortType() const { return m_currentMallSortType; }
    int fromTabIndex() const { return m_fromTabIndex; }
    void setFromTabIndex(int index) { m_fromTabIndex = index; }
    const std::optional<LQ_MallProductItemData> &selectedMallItemData() const { return m_selectedMallItemData; }
    // Returns a copy of the row's item, read through the base class as the mall item type.
    LQ_MallProductItemData productAtRow(int row) const { return productAt<LQ_MallProductItemData>(row); }

    void initMallListData();
    void startRequestMallProductListWithSearchKey(int page, const QString &sortType);
    void showSortPopoverViewFromLocation(const QPoint &point);
    void productBtn_clicked(int row);
    void handleProductBuyBtn(const LQ_MallProductItemData &item);
    void checkProductDetail(const LQ_MallProductItemData &item);

    void sendActionToGetProductsListData() override;
    void showSortPopover() override;
    void downleftPic(int row) override;
    void sortProductListWihtSortType(const SortItemData &item) override;
    void requestSeeMore() override;
    void doRefresh() override;
    void backsNextControllerEvent() override;

    void onMallProductListActionSuccessWithData(const QJsonValue &data) override;
    void onMallProductDetailActionSuccessWithData(const LQ_MallProductDetailData &data) override;
    void onRequestError(const Error &error) override;

    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;
    void forgetSelection();

    Text m_brandID;
    Text m_categoryID;
    Text m_funcationID;
    Text m_searchKey;
    Text m_minPrice;
    Text m_maxPrice;
    QString m_currentMallSortType;
    int m_fromTabIndex = kNoTab;
    bool m_isNeedShowLoadingView = false;
    // Pages count from 1, which is the page asked for before any request.
    int m_requestedPage = 1;
    // A refresh's page 1 replaces the rows when it comes; until then they, and their pages,
    // stay (a failed refresh leaves the list as it was).
    struct KeptPages {
        // The current and total page counts the list had when the refresh began.
        uint current, total;
    };
    std::optional<KeptPages> m_refreshing;
    // Guarded pointers become null when the action object is destroyed, so a destroyed action is
    // never reached through a stale pointer.
    QPointer<RizidUrivProductListAction> m_mallProductListAction;
    QPointer<RizidUrivProductDetailAction> m_mallDetailAction;
    std::optional<LQ_MallProductItemData> m_selectedMallItemData;
};
