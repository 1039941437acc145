/*
 * Declares the controller for the first home tab. It sends the home deal request through request
 * actions and gets their answers back through the many delegate interfaces it inherits. It keeps
 * each answer in m_homeData, the flat m_deals list and the grouped m_groups. The table asks
 * rowKind which rows are advertisements, deals or the past-sales button. Sort, menu and category
 * choices return through delegate overrides and change the stored sort and tag state. Most child
 * views and request actions are held through QPointer, so their accessors give null once the
 * object is gone, while the table, header and pull-to-refresh helper are raw pointers.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>

#include "api/FilterDataManager.h"
#include "api/requests/cart/CartRequests.h"
#include "api/requests/deal/DealRequests.h"
#include "api/requests/lottery/LotteryRequests.h"
#include "api/requests/support/SupportRequests.h"
#include "home/HomeDealRules.h"
#include "home/HomeListSupport.h"
#include "home/HomeViews.h"
#include "home/LQCategoryView.h"
#include "shell/BaseViewController.h"
#include "shell/Lifecycle.h"
#include "shell/ScreenRegistry.h"
#include "ui/KeyframeAnimation.h"
#include "ui/Popover.h"
#include "ui/TableView.h"
#include "views/Controls.h"
#include "views/SortChoosers.h"

// Declared only by name, because this header uses these types just as pointers; their full
// definitions are needed only where their members are used.
class LQPopoverView;
class Label;
class LanQi_ProductListTabelCell;

// The first tab, "今日团购": today's deals with the focus banner, the metro tiles, the
// advertisement rows, the bottom strip, the sort popover, the magic-wand menu, the category
// filter strip and adding to the cart from a row. It also carries the duties every start runs
// (crash report, version check, launch log, cash-on-delivery cities, magic-box state, rating
// prompt).
class LanQiLimitBuyViewController : public BaseViewController,
                                    public TableReloadScreen,
                                    public HomeDealsScreen,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public LanqiHomeDealActionDelegate,
                                    public LanqiDealDetailActionDelegate,
                                    public LanqiCartAddActionDelegate,
                                    public LanqiStartCodCityActionDelegate,
                                    public LanqiStartMagicToShowActionDelegate,
                                    public LanqiStartMagicPrizeActionDelegate,
                                    public PopoverDelegate,
                                    public LanqiCommonPickerViewDelegate,
                                    public LanqiCommonPickerViewSelection,
                                    public LQFocusImageScrollViewDelegate,
                                    public LQMetroViewDelegate,
                                    public MenuItemSelectedViewDelegate,
                                    public FilterItemSelectedViewDelegate,
                                    public LQCategoryViewDelegate,
                                    public LQ_UpdateDelegate,
                                    public AnimationDelegate {
    Q_OBJECT
public:
    // Fixed tag numbers, shared across the class. All seven values differ, so no two of these tags
    // can be mistaken for one another when compared.
    static constexpr int kMetroTag = 198607;
    static constexpr int kSizePickerTag = 2020;
    static constexpr int kTouchCatcherTag = 123123;
    static constexpr int kSideCoverTag = 10086;
    static constexpr int kCompulsoryUpdateTag = 8;
    static constexpr int kOptionalUpdateTag = 4;
    static constexpr int kReloadAlertTag = 123;
    // How far the category strip pushes the list down.
    static constexpr qreal kCategoryStripHeight = 115;
    static constexpr qreal kDealRowHeight = 120;

    // With the default null parent the controller has no Qt parent to delete it, so whoever
    // creates it must own it.
    explicit LanQiLimitBuyViewController(QWidget *parent = nullptr);
    ~LanQiLimitBuyViewController() override;

    // Class-wide: the deal count after the last answer.
    static int getLimitlistCount();

    // Loading (the tab bar's foreground redraw uses the first).
    void reloadTableWithoutRequest() override;
    // Each answers whether a home request went out.
    bool doRefresh();
    bool doRefreshAndShowBottomAd();
    // Page and page size come from the caller; the controller's own defaults, in m_currPage and
    // m_currPageSize, are page 1 with 10 per page.
    bool requestHomeDealWithPage(int page, int perPage);
    void successWithHomecCategoriesData(const LQ_HomecCategoriesData &data) override;
    void successWithHomeDeal(const LQ_HomePageData &data) override;
    // Not part of any delegate interface, unlike successWithHomeDeal above, so only code holding
    // this concrete type can call it.
    void successWithHomeDealDone(const LQ_HomePageData &data);
    void onRequestError(const Error &error) override;
    void getcodAnddoRefreshAndShowBottomAd();
    // One-way switch: it only sets the flag, and nothing public clears it again.
    void hidesTabBar() { m_hidesTabBar = true; }

    // Pull-to-refresh.
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;

    // The list.
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    void downleftPic(int row);
    void clickForeActivityBtn();
    void selectFocusImageItemAtIndex(int index) override;
    void clickMetroViewPushEvent(int index) override;
    bool isEndTime(const LQ_HomeDealItemData &deal) const;

    // Ordering.
    void showDealsSortView();
    void filterItemBeSeleted(const SortItemData &item) override;
    void sortProductListWihtSortType(const SortItemData &item);
    void sortDataSaleOut();
    void resetDataSource();
    void popoverViewDidDismiss(Popover *popover) override;
    void updateSortImageInNavigationBarRightWihtImageName(const QString &name);

    // Menus.
    void showMagicMenuView();
    void menuItemBeSelected(int item) override;
    void GotoMagicBox();
    void GotoZxing();
    void cancelMagicPrizeAction();
    // The winners come as an optional, so "no list at all" arrives as an empty optional and stays
    // distinct from an empty list.
    void onStartMagicPrizeActionSuccessWithData(const std::optional<QStringList> &winners,
                                                const QJsonValue &moment) override;
    void onStartMagicToShowActionSuccessWithData(const QJsonValue &data) override;

    // Bottom strip.
    bool showBtn_off_bottomAd();
    void constructBottomAdView(const QString &image);
    void onBottomAdClicked();
    void btn_off_bottomAd();

    // Filtering by the category strip's choice.
    void button(QWidget *view, int buttonTag, int arrayTag) override;
    void mainThread();
    void setCategoryButtonTitle();
    // The deals search panel's single choice: only remembered, the list stays as it is.
    void selectFilterItem(const FilterItemData &item);

    // The category strip and the side movement.
    void categoryButtonClicked(QObject *sender);
    void moveToLeftSide();
    void moveToRightSide();
    void animateHomeViewToSide(const QRectF &frame);
    void restoreViewLocation();

    // The row buttons: adding to the cart, the lottery deal, and the share while WeChat waits
    // for content.
    void buyButtonClickedWithIndexPath(const std::optional<IndexPath> &indexPath);
    void checkAndRequestAddShopCart(int row);
    void action_go2LotteryPayCenter(int row);
    void checkAndRequestWXShare(int row);
    void onLanQiDealDetailActionSuccessWithData(const LQ_DealProductData &data) override;
    void action_selectSize();
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;
    // Always answers with a value, the current size count. With no sizes the picker gets zero
    // cells, not an absent answer.
    std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *) override { return int(m_sizes.size()); }
    std::optional<QStringList> titleForPickerView(LanqiCommonPickerView *) override;
    void requestAddToShoppingCart();
    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override;
    void startAddToCartAnimation();
    void animationDidStop(KeyframeAnimation *animation, bool finished) override;

    // The launch cover announced by an answer: downloaded into the image cache, adopted by
    // the first answer that finds it there, removed when the answer names none.
    void handleFrontCover(const QString &downurl);
    static QString frontCoverFile();

    // Duties.
    void checkUpdate();
    bool CallbackUpdate(const LQ_UpdateData &data, const QString &message) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;
    void sendLog();
    void sendErrLog();
    void backcashcity();
    void onStartCodCityActionSuccessWithData(const QJsonArray &cities) override;
    void ifShowAppEvaluateView();

    // What the screen holds (the deals search panel and tests read it).
    TableView *m_tableView() const { return m_table; }
    const LQ_HomePageData &m_homeDealData() const { return m_homeData; }
    // Hands out a non-const reference, so callers can change the deals in place. Such a change
    // neither redraws the list nor rebuilds m_groups by itself.
    QList<LQ_HomeDealItemData> &m_homeDealArray() { return m_deals; }
    QJsonArray currentDealRows() const override;
    // Returns whatever m_homeData holds, including the default value before any answer has
    // arrived; only m_hasHomeData tells the two apart.
    QJsonObject currentHomeDealData() const override { return m_homeData.m_Dictionary(); }
    const HomeDealRules::Groups &groups() const { return m_groups; }
    int m_int_sorttype() const { return m_sortType; }
    SortItemData lastSortItem() const { return m_lastSortItem; }
    bool isRequestingHome() const { return m_isRequesting; }
    bool isRequestSuccess() const { return m_isRequestSuccess; }
    bool is_showBox() const { return m_isShowBox; }
    int m_barAdsNumber() const { return m_barAds; }
    int m_bottomAdsNumber() const { return m_bottomAds; }
    LQFocusImageScrollView *advertisementfocustView() const { return m_focusView; }
    LQMetroView *metroView() const;
    LanQiBottomAdView *m_bottomAdView() const { return m_bottomAd; }
    LQPopoverView *dealSortView() const { return m_dealSortView; }
    LQPopoverView *magicMenuView() const { return m_magicMenuView; }
    LanqiCommonPickerView *sizePicker() const { return m_sizePicker; }
    // Returns the size list by value, so changes a caller makes to the result do not reach
    // m_sizes.
    QList<LQ_ProductSizeData> m_sizeArr() const { return m_sizes; }
    QString m_sku() const { return m_skuText; }
    QString hashId() const { return m_hashId; }
    QWidget *addToCartAnimationImageView() const { return m_flyingView; }
    LQAppEvaluateAlertView *appEvaluateAlertView() const { return m_appEvaluate; }
    Label *m_scrollLabel() const { return m_noticeLabel; }
    QWidget *sortButton() const { return m_sortButton; }
    // Gives null until the pull-to-refresh helper exists, and isReloading below is false in that
    // case too.
    EGORefreshTableHeaderView *refreshHeaderView() const {
        return m_pull ? m_pull->header() : nullptr;
    }
    bool isReloading() const { return m_pull && m_pull->isReloading(); }
    LQCategoryView *categoryView() const { return m_categoryView; }
    Button *categoryButton() const { return m_categoryButton; }
    QWidget *touchCatcher() const { return m_backgroundView; }
    // Inverts m_showCategoryView, whose true value means the strip is closed. At construction this
    // therefore answers false.
    bool isCategoryViewShown() const { return !m_showCategoryView; }
    const HomeDealRules::FilterLists &homecCategoriesArray() const { return m_categoriesArray; }
    int arrayTag() const { return m_arrayTag; }
    int buttonTag() const { return m_buttonTag; }
    int lastArrayTag() const { return m_lastArrayTag; }
    int lastButtonTag() const { return m_lastButtonTag; }
    QString titleName() const { return m_titleName; }

    // The list's rows: advertisement rows, then deal rows, then the past-sales button row.
    enum class RowKind { Ad, Deal, PastSales, Empty };
    // Maps a table row index to one of the kinds above, following the order ads, deals, past-sales
    // stated above.
    RowKind rowKind(int row) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void createTableHeaderView();
    void createSortAndFilterBtn();
    void createBtnOfMagicWandMenu();
    void createTableViewFooterView();
    void rebuildHeader(const LQ_HomeAdData &ads);
    void scrollTableViewToTopAnimated();
    void clearAppIcons();
    // Sorts the on-sale groups by the current sort, joins the groups and redraws the list.
    void reorderAndReload();
    void createCategoryStrip();
    // Answers an empty optional instead of a deal when there is none at that index, so callers
    // must check before use.
    std::optional<LQ_HomeDealItemData> dealAt(int index) const;
    TableViewCell *constructProductListCell(TableView *table, int row);
    void configureDealCell(LanQi_ProductListTabelCell *cell, const LQ_HomeDealItemData &deal);
    LanQi_ProductListTabelCell *dealCellAt(int row) const;

    // Raw pointers, unlike the QPointer members below: they are not nulled if the widgets they
    // point to are destroyed.
    TableView *m_table = nullptr;
    QWidget *m_headerView = nullptr;
    // Tracked with QPointer, so a destroyed banner leaves null here instead of a dangling pointer.
    QPointer<LQFocusImageScrollView> m_focusView;
    QList<int> m_focusSourceIndex;  // banner item -> entry of ads.focus_image
    HomePullToRefresh *m_pull = nullptr;
    QPointer<LanQiBottomAdView> m_bottomAd;
    QPointer<LQPopoverView> m_dealSortView;
    QPointer<LQPopoverView> m_magicMenuView;
    QPointer<LanqiCommonPickerView> m_sizePicker;
    QPointer<QWidget> m_flyingView;
    QPointer<LQAppEvaluateAlertView> m_appEvaluate;
    QPointer<Label> m_noticeLabel;
    QPointer<QWidget> m_noticeHolder;
    QPointer<Button> m_sortButton;
    QPointer<LQCategoryView> m_categoryView;
    QPointer<Button> m_categoryButton;
    QPointer<QWidget> m_backgroundView;

    LQ_HomePageData m_homeData;
    // Separate flag, because a default-constructed m_homeData cannot by itself show whether any
    // answer has been stored yet.
    bool m_hasHomeData = false;
    LQ_HomecCategoriesData m_categoriesData;
    HomeDealRules::FilterLists m_categoriesArray;
    // Current category choice next to the previous one; both pairs start at 0, so before any
    // choice "last" and "current" are equal.
    int m_arrayTag = 0, m_buttonTag = 0, m_lastArrayTag = 0, m_lastButtonTag = 0;
    QString m_titleName;
    std::optional<FilterItemData> m_lastFilterItemData;
    bool m_showCategoryView = true;  // the strip is closed
    bool m_hidesTabBar = false;
    QList<LQ_HomeDealItemData> m_deals;
    HomeDealRules::Groups m_groups;
    int m_barAds = 0, m_scrollAds = 0, m_bottomAds = 0;
    // Paging starts at page 1 with 10 per page; m_lastPage starts at 0, below any real page
    // number.
    int m_currPage = 1, m_currPageSize = 10, m_lastPage = 0;
    // The default sort item below carries the same 2 as m_sortType, so the number and the item
    // agree before the user picks any sort.
    int m_sortType = 2;
    SortItemData m_lastSortItem{QStringLiteral("人气最高"), QStringLiteral("sort_popular_desc"), 2, false};
    bool m_isSelectedSortItem = false;
    bool m_isPopoverDisplay = false;
    bool m_isRequesting = false;
    bool m_isRequestSuccess = false;
    bool m_isRefresh = false;
    bool m_isChangeCity = false;
    bool m_isShowBox = false;
    bool m_topAdAnimationStarted = false;
    bool m_errLogSent = false;
    QString m_hashId;
    // Empty until a row is chosen; the optional form lets "no row" stay distinct from row 0.
    std::optional<IndexPath> m_cIndex;
    QList<LQ_ProductSizeData> m_sizes;
    QString m_skuText;
    QString m_sizeName;
    // Recursive, so the same thread can lock it again while it already holds it without
    // deadlocking; each lock still needs a matching unlock.
    QRecursiveMutex m_lock;

    // Request actions are held through QPointer, so a deleted action leaves null here and must be
    // checked before reuse.
    QPointer<LanqiHomeDealsAction> m_homeDealsAction;
    QPointer<LanqiMagicShowAction> m_moheshow;
    QPointer<LanqiMagicPrizeAction> m_magicPrizeAction;
    QPointer<LanqiCodCityAction> m_codcityAction;
    QPointer<LQSendErrLogRequest> m_sendErrLogRequest;
    QPointer<LanqiCartAddAction> m_cartAddAction;
    QPointer<LanQiDealDetailAction> m_dealDetailAction;
};
