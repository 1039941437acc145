/*
 * Declares the base list controller: its view-building steps, its hooks, its delegate callbacks,
 * and accessors for all of its state. The fields are private, so subclasses read and set them only
 * through these accessors. The QPointer fields turn null once their widget or action object is
 * destroyed, so each use checks them. Pages count from 1, and the total stays at kUnknownPageCount
 * until a subclass sets it.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <limits>
#include <optional>

#include "api/requests/cart/CartRequests.h"
#include "models/LQ_BaseData.h"
#include "models/LQ_HomeDealItemData.h"
#include "models/LQ_HomePageData.h"
#include "models/LQ_ProductSizeData.h"
#include "shell/BaseViewController.h"
#include "ui/KeyframeAnimation.h"
#include "ui/Popover.h"
#include "ui/TableView.h"
#include "views/Controls.h"
#include "views/EGORefreshTableHeaderView.h"
#include "views/SortChoosers.h"

class Label;
class LanQi_ProductListTabelCell;
class LQPopoverView;

// The base of the paged, sortable product lists: one table of product rows with a paging
// footer and pull-to-refresh, a sort button with its popover, the size picker and the add to
// cart with its flight and badge. It sends no list request: subclasses fill products() and
// answer the hooks (sendActionToGetProductsListData, showSortPopover, downleftPic, the row's
// filling after cellForRowAtIndexPath, the product's opening after didSelectRowAtIndexPath).
class BaseProductsListController : public BaseViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public PopoverDelegate,
                                   public FilterItemSelectedViewDelegate,
                                   public LanqiCartAddActionDelegate,
                                   public LanqiCommonPickerViewDelegate,
                                   public LanqiCommonPickerViewSelection,
                                   public EGORefreshTableHeaderDelegate,
                                   public EGORefreshTableHeaderLastUpdated,
                                   public AnimationDelegate {
    Q_OBJECT
public:
    // Used both as every row's height and as the frame height of a newly made cell.
    static constexpr qreal kRowHeight = 121;
    // Tag put on the size picker panel in action_selectSize.
    static constexpr int kSizePickerTag = 2020;
    // Tag put on the picker's wheel, when it has one.
    static constexpr int kSizeWheelTag = 1000;
    // A page count not yet known: larger than every page number.
    static constexpr uint kUnknownPageCount = std::numeric_limits<uint>::max();

    BaseProductsListController(const QList<LQ_BaseData> &products, const QString &title,
                               QWidget *parent = nullptr);
    // Delegates to the other constructor, then keeps the home deal data.
    BaseProductsListController(const QList<LQ_BaseData> &products, const LQ_HomePageData &homeDealData,
                               const QString &navTitle, QWidget *parent = nullptr);
    // Cancels any pending cart request and marks the refresh header as off screen.
    ~BaseProductsListController() override;

    // Template steps of the view; subclasses replace them to leave parts out or add bars.
    virtual void createListViewUI();
    // Makes a Plain table, then its footer.
    virtual void createTableView();
    // Not virtual: sets the frame, the delegate, the data source and the colours for any style.
    void createTableViewByStyle(TableView::Style style);
    virtual void createTableFooterView();
    virtual void createSortBtn();
    // Must run after the table exists; it reads the table's height and adds the header to the
    // table.
    void createEGORefreshTableHeaderView();

    // Runs from viewDidUnload; drops views, data and selections, and deletes the cart action.
    virtual void setStrongPropertyToNil();
    // Clears the sale and sold-out lists only; m_products stays.
    void resetNormalProductsArray();
    // The deal ended by the answer's server clock.
    bool isEndTime(const LQ_HomeDealItemData &deal) const;

    // Hooks.
    virtual void showSortPopover() {}
    // Gets the row of the download button pressed, found through the cell at press time.
    virtual void downleftPic(int row) { Q_UNUSED(row); }
    // Called by doRefresh after the rows are cleared; the base sends nothing.
    virtual void sendActionToGetProductsListData() {}

    // The row picture as the picture setting allows, else the stand-in and the download button.
    void setProductImage(const QString &url, LanQi_ProductListTabelCell *cell);

    void resetListPageData();
    // The base ignores sorting during a list request, scrolls to the top and stores a changed
    // item.
    virtual void sortProductListWihtSortType(const SortItemData &item);
    // Changes nothing unless the right bar view is a Button.
    void updateSortImageInNavigationBarRightWihtImageName(const QString &imageName);
    // Forwards to sortProductListWihtSortType.
    void filterItemBeSeleted(const SortItemData &item) override;

    // Adding to the cart.
    void requestAddToShoppingCartWithID(const QString &hashId);
    // Starts loading and keeps the request so it can be cancelled.
    void requestAddToShoppingCartWithSku(const QString &sku, const QString &hashId);
    // Sets the badge at once, or leaves it to animationDidStop while a flight is in the air.
    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override;
    void onRequestError(const Error &error) override;
    // Flies the selected row's picture; a hidden row gets only the sound.
    void startAddToCartAnimation();
    void animationDidStop(KeyframeAnimation *animation, bool finished) override;
    void action_selectSize();
    // Picks the size automatically only when there is exactly one non-null entry.
    void setDefaultSize();

    // Paging and refresh.
    virtual void requestSeeMore();
    // Ignored while m_isGetListRequesting is true.
    virtual void doRefresh();
    // Sets m_reloading before refreshing, so the header sees loading.
    void reloadTableViewDataSource();
    // Clears m_reloading and lets the header close.
    void doneLoadingTableViewData();

    // The table.
    int numberOfSectionsInTableView(TableView *) override;
    // Rows come only from m_products, and only in section 0.
    int numberOfRowsInSection(TableView *, int section) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return kRowHeight; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    // Pages only when paging is on, no request runs, and the last row shows.
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;

    // Pull-to-refresh.
    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) override;
    // True from reloadTableViewDataSource until doneLoadingTableViewData.
    bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView *) override { return m_reloading; }
    QDateTime egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) override;

    // The size picker: the sizes' names, the confirmed row taken as the chosen size.
    std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *) override;
    std::optional<QStringList> titleForPickerView(LanqiCommonPickerView *) override;
    // The component argument is not read; row picks from m_currentProductSizes.
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;

    // The row at index as the model a subclass keeps there.
    template <class Model>
    Model productAt(int index) const {
        // An index out of range reads a default LQ_BaseData through QList::value, not a failure.
        return Model(QJsonValue(m_products.value(index).m_Dictionary()));
    }
    LanQi_ProductListTabelCell *productCellAt(int row) const;

    // State.
    TableView *listTableView() const { return m_listTableView; }
    QWidget *tableFooterView() const { return m_tableFooterView; }
    Label *footerLabel() const { return m_footerLabel; }
    const QList<LQ_BaseData> &products() const { return m_products; }
    QList<LQ_BaseData> &products() { return m_products; }
    // Does not reload the table.
    void setProducts(const QList<LQ_BaseData> &products) { m_products = products; }
    QList<LQ_HomeDealItemData> &saleProducts() { return m_saleProducts; }
    const QList<LQ_HomeDealItemData> &saleProducts() const { return m_saleProducts; }
    QList<LQ_HomeDealItemData> &saleOutProducts() { return m_saleOutProducts; }
    const QList<LQ_HomeDealItemData> &saleOutProducts() const { return m_saleOutProducts; }
    const LQ_HomePageData &homeDealData() const { return m_homeDealData; }
    void setHomeDealData(const LQ_HomePageData &data) { m_homeDealData = data; }
    QString navTitle() const { return m_navTitle; }
    LQPopoverView *sortPopoverView() const { return m_sortPopoverView; }
    void setSortPopoverView(LQPopoverView *popover) { m_sortPopoverView = popover; }
    const SortItemData &currentSortItem() const { return m_currentSortItem; }
    void setCurrentSortItem(const SortItemData &item) { m_currentSortItem = item; }
    EGORefreshTableHeaderView *refreshHeaderView() const { return m_refreshHeaderView; }
    bool reloading() const { return m_reloading; }
    bool isGetListRequesting() const { return m_isGetListRequesting; }
    // While true, refresh, sorting and paging requests are all ignored.
    void setIsGetListRequesting(bool on) { m_isGetListRequesting = on; }
    uint currentPage() const { return m_currentPage; }
    void setCurrentPage(uint page) { m_currentPage = page; }
    uint totoalPage() const { return m_totoalPage; }
    // Until set, the total stays at kUnknownPageCount, so paging never stops on its own.
    void setTotoalPage(uint pages) { m_totoalPage = pages; }
    uint rowsPerPage() const { return m_rowsPerPage; }
    // loadView sets this back to 20.
    void setRowsPerPage(uint rows) { m_rowsPerPage = rows; }
    bool isSupportPaging() const { return m_isSupportPaging; }
    // Off by default, so willDisplayCell never pages unless a subclass turns it on.
    void setIsSupportPaging(bool on) { m_isSupportPaging = on; }
    LanqiCartAddAction *cartAddAction() const { return m_cartAddAction; }
    uint shopCartBadgeCount() const { return m_shopCartBadgeCount; }
    bool bIsAddShopCartAnimation() const { return m_bIsAddShopCartAnimation; }
    void setBIsAddShopCartAnimation(bool on) { m_bIsAddShopCartAnimation = on; }
    // Null when no flight is in the air.
    QWidget *addToCartAnimationImageView() const { return m_flight; }
    // A null entry stands for the answer's null object: never a size to choose.
    QList<std::optional<LQ_ProductSizeData>> &currentProductSizes() { return m_currentProductSizes; }
    const std::optional<LQ_ProductSizeData> &selectedProductSize() const { return m_selectedProductSize; }
    void setSelectedProductSize(const std::optional<LQ_ProductSizeData> &size) { m_selectedProductSize = size; }
    std::optional<IndexPath> selectedIndexPath() const { return m_selectedIndexPath; }
    // Its row picks the cell that startAddToCartAnimation flies from.
    void setSelectedIndexPath(const std::optional<IndexPath> &path) { m_selectedIndexPath = path; }
    QString currentSku() const { return m_currentSku; }
    void setCurrentSku(const QString &sku) { m_currentSku = sku; }
    LanqiCommonPickerView *sizePicker() const { return m_sizePicker; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;

private:
    void cancelCartRequest();

    QPointer<TableView> m_listTableView;
    QPointer<QWidget> m_tableFooterView;
    QPointer<Label> m_footerLabel;
    QList<LQ_BaseData> m_products;
    QList<LQ_HomeDealItemData> m_saleProducts;
    QList<LQ_HomeDealItemData> m_saleOutProducts;
    LQ_HomePageData m_homeDealData;
    QString m_navTitle;
    QPointer<LQPopoverView> m_sortPopoverView;
    SortItemData m_currentSortItem;
    QPointer<EGORefreshTableHeaderView> m_refreshHeaderView;
    // Reported to the refresh header as its loading state.
    bool m_reloading = false;
    bool m_isGetListRequesting = false;
    uint m_currentPage = 1;
    // Larger than any page until a subclass sets the real count.
    uint m_totoalPage = kUnknownPageCount;
    uint m_rowsPerPage = 20;
    bool m_isSupportPaging = false;
    QPointer<LanqiCartAddAction> m_cartAddAction;
    uint m_shopCartBadgeCount = 0;
    bool m_badgeCountAnswered = true;  // the last add's answer carried a sane count
    // Set on each add attempt and cleared when the flight lands.
    bool m_bIsAddShopCartAnimation = false;
    // Guarded pointer, so it turns null when the flight ends and its picture is destroyed.
    QPointer<QWidget> m_flight;
    QList<std::optional<LQ_ProductSizeData>> m_currentProductSizes;
    std::optional<LQ_ProductSizeData> m_selectedProductSize;
    // Empty when no row is selected; then no flight starts.
    std::optional<IndexPath> m_selectedIndexPath;
    QString m_currentSku;
    QPointer<LanqiCommonPickerView> m_sizePicker;
};
