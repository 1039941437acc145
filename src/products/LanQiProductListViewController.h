#pragma once

#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QVariantMap>
#include <optional>

#include "api/ImageDownLoader.h"
#include "api/requests/cart/CartRequests.h"
#include "api/requests/mall/MallRequests.h"
#include "models/LQ_ProductSizeData.h"
#include "models/LQ_MallProductItemData.h"
#include "models/LQ_MallProductListData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "views/Controls.h"
#include "views/EGORefreshTableHeaderView.h"
#include "views/PictureHandOver.h"

class Button;
class Control;
class ImageView;
struct Notification;

// The mall product list: products matching a keyword, brand, category, function and price
// band, one page of the mall filter request at a time, sorted by the server on four keys whose
// direction a second tap flips; the last row asks for the next page.
class LanQiProductListViewController : public BaseViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate,
                                       public RizidUrivProductListActionDelegate,
                                       public EGORefreshTableHeaderDelegate,
                                       public EGORefreshTableHeaderLastUpdated,
                                       public RizidUrivProductDetailActionDelegate,
                                       public LanqiCartAddActionDelegate,
                                       public LanqiCommonPickerViewDelegate,
                                       public LanqiCommonPickerViewSelection,
                                       public ImageDownDelegate {
    Q_OBJECT
public:
    static constexpr qreal kSortBarHeight = 39;
    static constexpr qreal kProductRowHeight = 121;
    static constexpr qreal kSeeMoreRowHeight = 40;
    // The control over the list's visible strip while it stands aside for the filter panel.
    static constexpr int kSideCoverTag = 10086;
    static constexpr qreal kSideOffset = -260;
    static constexpr int kSizePickerTag = 2020;
    static constexpr int kSizeWheelTag = 1000;
    static constexpr int kSnapshotTag = 23921;
    static constexpr qreal kSnapshotSeconds = 0.75;
    inline static const QString kSeeMoreIdentifier = QStringLiteral("SeeMoreIdentifier");
    inline static const QString kNullCellIdentifier = QStringLiteral("NullCellIdentifier");

    LanQiProductListViewController(const QString &hotkeys, const QString &brandID, const QString &categoryID,
                                   const QString &functionID, const QString &typeName, QWidget *parent = nullptr);
    ~LanQiProductListViewController() override;

    static QString InciseProductListTitle(const QString &title);

    void startRequestMallProductListWithSearchKey(int page, const QString &sortType);
    void buttonRequestSortTypeAction(const QString &sortType);
    void onActionSortTypeButtonPressed(int tag);
    void ResetLastSortTypeButtonStatus(int tag);
    static void startViewAnimation(QWidget *view, qreal degrees);
    void onMallProductListActionSuccessWithData(const QJsonValue &data) override;
    void onRequestError(const Error &error) override;
    void RequestSeeMore();

    int numberOfRowsInSection(TableView *, int section) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;
    // At rest: rows after the first take their picture from the picture cache's file, else load
    // it as the setting allows, else show the stand-in and the download button.
    void loadImagesForOnscreenRows();

    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) override { reloadTableViewDataSource(); }
    bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView *) override { return m_reloading; }
    QDateTime egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) override;
    void reloadTableViewDataSource();
    void doneLoadingTableViewData();

    // Rows: products, the see-more row, blank rows while an emptied list is still drawn, and
    // the two-up suggestion rows (shown instead while suggestions are held).
    TableViewCell *constructProductListCell(TableView *table, const IndexPath &indexPath);
    TableViewCell *constructSeeMroeCell(TableView *table);
    TableViewCell *constructSearchNoResultCell(TableView *table, const IndexPath &indexPath);
    void setSuggestions(const QList<LQ_MallProductItemData> &suggestions) { m_suggestions = suggestions; }
    void downleftPic(int row);
    // The older picture hand-over, from any thread: kept under its name, shown in its product
    // row later on the main thread, whose download button is then turned off.
    void imageDidLoad(const QVariantMap &result) override;
    void setCellImageWithData(const QVariantMap &data);
    QVariantMap tableImgeDict() const { return m_handOver.tableImgeDict(); }

    // Adding a product of a row to the cart.
    void checkAndRequestAddShopCart(int row);
    void onMallProductDetailActionSuccessWithData(const LQ_MallProductDetailData &data) override;
    void setDefaultSizeBtn();
    void action_selectSize(bool fromSender);
    std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *) override;
    std::optional<QStringList> titleForPickerView(LanqiCommonPickerView *) override;
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;
    void requestAddToShoppingCart();
    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override;
    void startAddToCartAnimation();
    QImage captureView(QWidget *view) const;
    QString m_sku() const { return m_skuText; }
    QString m_sizeName() const { return m_sizeNameText; }
    LanqiCommonPickerView *sizePicker() const { return m_sizePicker; }

    // The filter panel behind the list and the chooser behind the title.
    void addRightBarButtonItem();
    void moveToLeftSide();
    void animateHomeViewToSide(const QRectF &frame);
    void restoreViewLocation();
    void getInfoFromeClassifyBrowse(const QVariantMap &info);
    void ToClassifyBrowseVCtr();
    void resetList();

    // State.
    QString m_str_TypeName() const { return m_typeName; }
    QString m_str_TypeNames() const { return m_typeNames; }
    QString m_str_sortType() const { return m_sortType; }
    int m_int_lastSortBtn() const { return m_lastSortBtn; }
    int m_int_currpage() const { return m_currPage; }
    int m_int_pagesize() const { return m_pageSize; }
    const QList<LQ_MallProductItemData> &m_mutarray_productList() const { return m_products; }
    TableView *m_tableView() const { return m_table; }
    Button *categoryButton() const { return m_categoryButton; }
    Button *backgroundButton() const { return m_backgroundButton; }
    EGORefreshTableHeaderView *refreshHeaderView() const { return m_refreshHeader; }
    bool reloading() const { return m_reloading; }
    RizidUrivProductListAction *Mall_ProductList() const { return m_listAction; }
    // The sort bar's views by tag: 1..4 tap areas, 101..104 keys, 201..204 and 301..304 arrows.
    QWidget *sortBarView(int tag) const;
    Button *m_button_right() const { return m_rightButton; }
    QString isScreedingCondition() const { return m_isScreedingCondition; }
    bool shoudRequest() const { return m_shoudRequest; }
    QString brandID() const { return m_brandID; }
    QString categoryID() const { return m_categoryID; }
    QString functionID() const { return m_functionID; }
    bool seeMoreRowShown() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void buildSortBar();
    void setTitleButton(qreal y);
    QString codeFor(int tag) const;
    bool &flagFor(int tag);
    // Filter notices go to the topmost mall list of the selected tab only: the chooser posts
    // while it still stands above that list.
    bool takesFilterNotices() const;

    QString m_hotkeys, m_brandID, m_categoryID, m_functionID;
    QString m_typeName, m_typeNames;
    QString m_sortType = QStringLiteral("11");
    bool m_saleUp = false, m_priceUp = true, m_popularUp = false, m_timeUp = false;
    int m_lastSortBtn = 1;
    int m_currPage = 1;
    int m_pageSize = 20;
    QList<LQ_MallProductItemData> m_products;
    std::optional<LQ_MallProductListData> m_lastAnswer;
    QPointer<RizidUrivProductListAction> m_listAction;
    bool m_reloading = false;
    bool m_resorting = false;  // a re-sort's page 1 is on its way: it replaces the rows
    int m_pageInFlight = 0;    // the page of the list request last sent
    bool m_shoudRequest = false;
    bool m_isFromClassifyBrowse = false;
    QPointer<Button> m_categoryButton;
    QPointer<Button> m_backgroundButton;
    QPointer<EGORefreshTableHeaderView> m_refreshHeader;
    QPointer<TableView> m_table;
    QPointer<QWidget> m_sortBar;
    QRecursiveMutex m_lock;
    QPointer<Button> m_rightButton;
    QList<LQ_MallProductItemData> m_suggestions;
    std::optional<IndexPath> m_cIndex;
    QString m_hashId;
    QString m_skuText;
    QString m_sizeNameText;
    QList<LQ_ProductSizeData> m_array_size;
    QList<LQ_ProductSizeData> m_sizeArr;  // the sizes in stock, in the detail's order
    QPointer<RizidUrivProductDetailAction> m_mallDetailAction;
    QPointer<LanqiCartAddAction> m_cartAddAction;
    QPointer<LanqiCommonPickerView> m_sizePicker;
    QString m_isScreedingCondition = QStringLiteral("0");
    // The price label page 1 was asked with; later pages keep it.
    std::optional<QString> m_pagePrice;
    PictureHandOver m_handOver;
};
