#pragma once

#include <optional>

#include <QList>
#include <QPointer>
#include <QRecursiveMutex>

#include "api/requests/search/SearchRequests.h"
#include "brandsales/LQPopDiscountView.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/Popover.h"
#include "views/EGORefreshTableHeaderView.h"
#include "views/SortChoosers.h"

class Button;
class LQPopoverView;

// The sort chooser of a sale's products: the deals' chooser as it is.
class PopdiscountSortView : public DealsSortItemSelectedView {
    Q_OBJECT
public:
    using DealsSortItemSelectedView::DealsSortItemSelectedView;
};

// The products of one brand sale, twenty a page, two a row, in one of five server orders.
class LQPopDiscountDetailListViewController : public BaseViewController,
                                              public LQPopDiscountViewDelegate,
                                              public LQPopDiscountDetailRequestDelegate,
                                              public EGORefreshTableHeaderDelegate,
                                              public EGORefreshTableHeaderLastUpdated,
                                              public FilterItemSelectedViewDelegate,
                                              public PopoverDelegate {
    Q_OBJECT
public:
    LQPopDiscountDetailListViewController(const QString &partnerId, const QString &name, QWidget *parent = nullptr);
    ~LQPopDiscountDetailListViewController() override;

    // The title: whole below 11 UTF-16 units, else the first 8 and "...".
    static QString InciseProductListTitle(const QString &name);
    // The sort value sent for a popover code; empty for codes outside the table.
    static QString sortValueOf(int code);
    static QString sortEventOf(int code);

    void startRequestMallProductListWithSearchKey(int page, const QString &sortKey, int tag = 0);
    void requestPopDiscountDetailSuccess(const LQPopDiscountDetailList &data) override;
    void onRequestError(const Error &error) override;
    void requestMoreData() override;
    void gotoDetailView(int index) override;
    void onScrollViewDidScroll(ScrollView *scrollView) override;
    void onScrollViewDidEndDragging(ScrollView *scrollView) override;
    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) override;
    bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView *) override { return m_reloading; }
    QDateTime egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) override;
    void reloadTableViewDataSource();
    void doRefreshLuxury();
    void doneLoadingTableViewData();
    void showSortPopover();
    void filterItemBeSeleted(const SortItemData &item) override;
    void sortProductListWihtSortType(const SortItemData &item);
    void buttonRequestSortTypeAction(const QString &sortKey);
    void updateSortImageInNavigationBarRightWihtImageName(const QString &name);

    // Sort tabs (buttons tagged 101-104 with arrows tagged 201-204 and 301-304 in the screen's
    // view). The screen builds no tab row; whoever adds one hands its presses here.
    void onActionSortTypeButtonPressed(Button *button);
    void ResetLastSortTypeButtonStatus(int tab);
    // Turns the view to the given angle in a 0.2 s animation.
    static void startViewAnimation(QWidget *view, int degrees);
    // The tab's "sort" value for a direction; empty outside tabs 1 to 4.
    static QString sortTabValue(int tab, bool ascending);
    bool sortTabAscending(int tab) const { return tab >= 1 && tab <= 4 && m_tabUp[tab]; }
    int m_int_lastSortBtn() const { return m_lastSortBtn; }
    int m_int_lastSortType() const { return m_lastSortType; }

    QString partner_id() const { return m_partnerId; }
    QString pop_name() const { return m_popName; }
    QString m_str_sortType() const { return m_sortKey; }
    int m_int_sorttype() const { return m_sortCode; }
    int m_int_currpage() const { return m_page; }
    int m_totalRow() const { return m_pages; }
    bool isRequesting() const { return m_isRequesting; }
    const QList<LQPopDiscountDetailItemData> &products() const { return m_products; }
    LQPopDiscountView *m_customview() const { return m_grid; }
    LQPopoverView *sortPopoverView() const { return m_sortPopover; }
    Button *sortButton() const { return m_sortButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void dismissSortPopoverLater();
    QWidget *sortTabView(int tag) const;

    QString m_partnerId, m_popName;
    QString m_sortKey = QStringLiteral("popular_desc");
    int m_sortCode = 2;
    int m_lastSortBtn = 1;
    int m_lastSortType = 0;
    // Ascending flags of tabs 1 to 4 (popularity, price, sales, discount); index 0 unused.
    bool m_tabUp[5] = {false, false, true, false, true};
    int m_page = 1, m_pageSize = 20;
    int m_rowNum = 0, m_pages = 0;
    bool m_isRequesting = false, m_reloading = false;
    QList<LQPopDiscountDetailItemData> m_products;
    QPointer<LQPopDiscountDetailRequest> m_request;
    LQPopDiscountView *m_grid = nullptr;
    QPointer<EGORefreshTableHeaderView> m_refreshHeaderView;
    QPointer<LQPopoverView> m_sortPopover;
    QPointer<Button> m_sortButton;
    QRecursiveMutex m_lock;
    // The sort button's picture, and what a re-sort changed until its first page answers.
    QString m_sortImage = QStringLiteral("NavButtonOrder");
    struct SortBefore {
        int code = 0, page = 1;
        QString key, image;
    };
    std::optional<SortBefore> m_sortBefore;
};
