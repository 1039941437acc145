#pragma once

#include <QPointer>
#include <QStringList>

#include "api/requests/order/OrderRequests.h"
#include "api/requests/payment/PaymentRequests.h"
#include "orders/LQUserOderView.h"
#include "shell/BaseViewController.h"
#include "views/LQMarketTopBarView.h"
#include "views/PagingViews.h"

struct Notification;

// "我的订单": the shopper's orders under five status tabs, a list view per tab in a pager,
// loaded twenty at a time; rows open the detail, foot buttons pay again, follow the parcel or
// confirm receipt.
class LanQi_MyOrdersViewController : public BaseViewController,
                                     public LQMarketTopBarViewDelegate,
                                     public LQUIScrollViewDataSource,
                                     public ScrollViewDelegate,
                                     public LanqiOrderListActionDelegate,
                                     public LanqiOrderPayShowActionDelegate,
                                     public LQUserOderViewDelegate {
    Q_OBJECT
public:
    explicit LanQi_MyOrdersViewController(QWidget *parent = nullptr);
    ~LanQi_MyOrdersViewController() override;

    // The status filter of a tab (0 valid, 1 unpaid, 2 paid, 4 done, 5 invalid).
    static int statusOfTab(int tab);

    LQMarketTopBarView *marketTopBarView() const { return m_marketTopBarView; }
    LQUIScrollView *contentScrollView() const { return m_contentScrollView; }
    QStringList classArray() const { return m_classArray; }
    const LQOrderList &orderListArray() const { return m_orderListArray; }
    int orderStatus() const { return m_orderStatus; }
    int currentPageIndex() const { return m_currentPageIndex; }
    bool scrollStartStopType() const { return m_scrollStartStopType; }
    // The list view of a tab while it is in the pager.
    LQUserOderView *listView(int tab) const;

    void sendOrderListAction();
    void sendPayConfirmAction(const QString &orderId);
    void reloadOrderListView(int tab);

    void onOrderListActionSuccessWithData(const LQ_OrderListData &data) override;
    void onPayShowActionSuccessWithData(const LQ_PaymentData &data) override;
    // True when the answer holds a list of rows, each with a total that is an amount.
    static bool isUsable(const LQ_OrderListData &data);
    void onRequestError(const Error &error) override;
    void changeCatagoryEvent(int index) override;
    QWidget *scrollView(LQUIScrollView *scrollView, int pageIndex) override;
    void scrollViewWillBeginDragging(ScrollView *scrollView) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;
    void requestUserOderListAction(int page) override;
    void pushUserOderDetailView(const LQ_OrderItemData &order) override;
    void confirmComplateEvent();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void refreshOrderListEvent();
    // The order a row notice names, when this screen's own list view posted it.
    std::optional<LQ_OrderItemData> noticedOrder(const Notification &notification) const;
    void pushOrderLogisticsView(const Notification &notification);
    void pushOrderPayView(const Notification &notification);
    void pushOrderComfireView(const Notification &notification);
    void resetList(LQUserOderView *view, bool hideTable);
    void pagerSettled();

    LQMarketTopBarView *m_marketTopBarView = nullptr;
    LQUIScrollView *m_contentScrollView = nullptr;
    QStringList m_classArray;
    LQOrderList m_orderListArray;
    int m_orderStatus = 0;
    int m_pageNumber = 0;
    int m_currentPageIndex = 0;
    int m_startPageNumber = 0;
    bool m_scrollStartStopType = false;
    QPointer<LanqiOrderListAction> m_orderListAction;
    QPointer<LanqiOrderPayShowAction> m_payConfirmAction;
    QString m_payShowOrderID;  // the order the running pay_show asks for
};
