/*
 * Declarations for the cash coupon screen. The controller puts a top bar of tabs over a paging
 * scroller, and each scroller page is an LQCashCouponView whose table shows one section per
 * coupon, each with a single LanQi_CashCouponCell row. The controller keeps the selected tab's
 * status and a CashCouponList. It acts as delegate for the top bar, the scroller, the page views
 * and the coupon list request. A page view asks for more coupons only through
 * LQCashCouponViewDelegate::requestCouponListAction with a page number.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "api/requests/coupon/CouponRequests.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "views/LQMarketTopBarView.h"
#include "views/PagingViews.h"
#include "views/TabPager.h"

class ImageView;
class LQCashCouponView;

// One coupon: title, number, status, the date of its status, the expiry mark and, for a
// coupon not yet used, the use button (which posts "kAllCashCouponPushUseNotitfication").
class LanQi_CashCouponCell : public TableViewCell {
    Q_OBJECT
public:
    // Name of the notification the use button posts; other code can observe it by this constant
    // instead of repeating the string.
    static const QString kUseNotification;

    explicit LanQi_CashCouponCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    Label *couponTitleLabel() const { return m_couponTitleLabel; }
    Label *couponCodeLabel() const { return m_couponCodeLabel; }
    Label *couponStatusLabel() const { return m_couponStatusLabel; }
    Label *couponExpiredTimeLabel() const { return m_couponExpiredTimeLabel; }
    ImageView *expiredImageView() const { return m_expiredImageView; }
    Button *couponUseButton() const { return m_couponUseButton; }

    void useButtonEvent();

private:
    Label *m_couponTitleLabel;
    Label *m_couponCodeLabel;
    Label *m_couponStatusLabel;
    Label *m_couponExpiredTimeLabel;
    ImageView *m_expiredImageView;
    Button *m_couponUseButton;
};

// The coupons of one tab with the list's paging state.
struct CashCouponList {
    // Coupons in the order the table shows them: section n of a page's table is coupons[n].
    QList<LQ_CouponItemData> coupons;
    // Both counters start at 0, before any page has been answered.
    int currentPage = 0;
    int totalGoodsPages = 0;
};

// Implemented by the controller, which lists it among its bases, so a page view can ask for a page
// of its list by number without knowing the controller's type.
class LQCashCouponViewDelegate {
public:
    virtual ~LQCashCouponViewDelegate() = default;
    virtual void requestCouponListAction(int pageNumber) = 0;
};

// One tab page: the table of its coupons; while dragged it asks for the next page at row 2 of
// each page of 20.
class LQCashCouponView : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    // Height of every coupon row; with one row per section this is also the vertical pitch of one
    // coupon in the table.
    static constexpr qreal kRowHeight = 90;

    explicit LQCashCouponView(const QRectF &frame, QWidget *parent = nullptr);

    TableView *cashCouponTableView() const { return m_table; }
    const CashCouponList &cashCouponsArray() const { return m_list; }
    // Replaces the whole list, coupons and page counters together, by value.
    void setCashCouponListArray(const CashCouponList &list) { m_list = list; }
    int cashCouponsStatus() const { return m_status; }
    void setCashCouponsStatus(int status) { m_status = status; }
    bool ifFirstRequest() const { return m_ifFirstRequest; }
    void setIfFirstRequest(bool first) { m_ifFirstRequest = first; }
    bool requeseType() const { return m_requesting; }
    void setRequeseType(bool requesting) { m_requesting = requesting; }
    int currentRowIndex() const { return m_currentRowIndex; }
    void setCurrentRowIndex(int index) { m_currentRowIndex = index; }
    void setDelegate(LQCashCouponViewDelegate *delegate) { m_delegate = delegate; }
    // The "正在加载..." footer, made again when the table has let it go.
    QWidget *tableFootView();

    // One section per coupon with exactly one row each, so indexPath.section selects the coupon
    // and indexPath.row is always 0.
    int numberOfSectionsInTableView(TableView *) override { return int(m_list.coupons.size()); }
    int numberOfRowsInSection(TableView *, int) override { return 1; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return kRowHeight; }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    // Runs on every scroll of the page's table; the paging check described above the class happens
    // here.
    void scrollViewDidScroll(ScrollView *scrollView) override;

private:
    TableView *m_table;
    CashCouponList m_list;
    // The coupon status this page lists.
    int m_status = 0;
    // True until the page's first request has gone out; starts true for a new page.
    bool m_ifFirstRequest = true;
    // True while a request for this page is out, so a second one is not asked.
    bool m_requesting = false;
    // Furthest row index reached while dragging; a page is only asked when a row beyond it is
    // reached.
    int m_currentRowIndex = 0;
    // Held through QPointer so that when the table deletes the footer the pointer becomes null and
    // tableFootView() builds a new one.
    QPointer<QWidget> m_tableFootView;
    WeakDelegate<LQCashCouponViewDelegate> m_delegate;
};

// "我的现金券": the coupons in four tabs by status over a paging scroller, 20 a page.
class LanQi_CashCouponViewController : public BaseViewController,
                                       public LQMarketTopBarViewDelegate,
                                       public LQUIScrollViewDataSource,
                                       public ScrollViewDelegate,
                                       public LQCashCouponViewDelegate,
                                       public LanqiCouponListActionDelegate {
    Q_OBJECT
public:
    explicit LanQi_CashCouponViewController(QWidget *parent = nullptr);
    ~LanQi_CashCouponViewController() override;

    static const QStringList &statusValues();
    static const QStringList &tabTitles();

    LQMarketTopBarView *marketTopBarView() const { return m_marketTopBarView; }
    LQUIScrollView *contentScrollView() const { return m_contentScrollView; }
    LanqiCouponListAction *couponListAction() const { return m_couponListAction; }
    int cashStatus() const { return m_cashStatus; }
    int currentPageIndex() const { return m_currentPageIndex; }
    const CashCouponList &cashCouponListArray() const { return m_list; }
    // The page view of a tab, when it is made.
    LQCashCouponView *pageView(int index) const;

    void sendCouponListAction();
    void reloadCashCouponView(int index);
    void pushCashCouponUseView(const QVariant &index);
    void backsNextControllerEvent() override;

    void changeCatagoryEvent(int index) override;
    QWidget *scrollView(LQUIScrollView *scrollView, int pageIndex) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewWillBeginDragging(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;
    void requestCouponListAction(int pageNumber) override;
    void onCouponListActionSuccessWithData(const LQ_CouponData &data) override;
    void onRequestError(const Error &error) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void cancelCouponListAction();

    int m_cashStatus = 0;
    int m_currentPageIndex = 0;
    TabPager::Swipe m_swipe;
    // Count of scroller pages, one per tab; starts at 4 to match the four tabs.
    int m_pageNumber = 4;
    CashCouponList m_list;
    // The three QPointer members become null if their objects are deleted elsewhere, so each must
    // be checked before use.
    QPointer<LQMarketTopBarView> m_marketTopBarView;
    QPointer<LQUIScrollView> m_contentScrollView;
    QPointer<LanqiCouponListAction> m_couponListAction;
};
