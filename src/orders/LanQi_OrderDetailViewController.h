/*
 * Declares the order detail screen: it serves as its table's data source and delegate and receives
 * the answers of three requests (detail, cancel, pay-again), each held through a QPointer so a
 * deleted action reads as null. The order id must be set before the view loads, since loading
 * sends the first detail request. The answer is kept as an optional so "no order yet" and "order
 * refused" both draw an empty table.
 */
#pragma once

#include <QPointer>
#include <optional>

#include "api/requests/order/OrderRequests.h"
#include "api/requests/payment/PaymentRequests.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"

class Button;
class ImageView;

// "订单详情": one order's status, number and time, delivery address, products and money, with
// the actions its state allows (cancel, pay again, logistics, confirm receipt).
class LanQi_OrderDetailViewController : public BaseViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate,
                                        public LanqiOrderDetailActionDelegate,
                                        public LanqiCacelOrderActionDelegate,
                                        public LanqiOrderPayShowActionDelegate {
    Q_OBJECT
public:
    // Tag given to the cancel confirmation so its dismissal can be told apart from other alerts.
    static constexpr int kCancelAlertTag = 90121;

    explicit LanQi_OrderDetailViewController(QWidget *parent = nullptr);
    ~LanQi_OrderDetailViewController() override;

    QString orderId() const { return m_orderId; }
    // Must be called before the view loads; viewDidLoad fetches with this id.
    void setOrderId(const QString &id) { m_orderId = id; }
    // Empty until a usable answer arrives, and again right after a successful cancel.
    const std::optional<LQ_OrderDetailData> &orderDetailData() const { return m_orderDetailData; }
    TableView *orderDetailTableView() const { return m_orderDetailTableView; }
    ImageView *bottomBarImageView() const { return m_bottomBarImageView; }
    Button *logisticsButton() const { return m_logisticsButton; }
    Button *payAndComfireButton() const { return m_payAndComfireButton; }
    QString typeStatueShowContent() const { return m_typeStatueShowContent; }
    // The last known status code; a status OrderStatus cannot judge leaves it unchanged.
    int orderStatus() const { return m_orderStatus; }
    QString cityString() const { return m_cityString; }
    // Empty when the address helper gives no detail part; the address row height then falls back
    // to 70.
    std::optional<QString> detailAddressString() const { return m_detailAddressString; }
    // What was actually paid, in cents: the total less the balance used; none when either is
    // not an amount.
    static std::optional<qint64> actualPaidCents(const LQ_OrderDetailData &order);
    // Whether the screen can show the order: every number it draws is one the shop can mean.
    static bool isUsable(const LQ_OrderDetailData &order);

    // Each send calls startLoading, balanced by the answer's stopLoading or by dropRequests.
    void sendOrderDetailAction();
    void sendOrderPayShowAction();
    void sendCancelOrderAction();
    void onOrderDetailActionSuccessWithData(const LQ_OrderDetailData &data) override;
    void onCancelOrderActionSuccess() override;
    void onPayShowActionSuccessWithData(const LQ_PaymentData &data) override;
    void onRequestError(const Error &error) override;
    void gotoBuyClicked();
    void payAndComfireButtonEvent();
    void logisticsButtonEvent();
    void cancelOrderButtonEvent();
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;
    void confirmComplateEvent();

    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(TableView *, int section) override;
    // Every section header is 30 points tall, matching the 30-point header views.
    qreal heightForHeaderInSection(TableView *, int) override { return 30; }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void judgeOrderTypeStatus();
    void setConfirmGoodsButton();
    bool judgeOrderEvaluate() const;
    void placeAlone(Button *button);
    // Cancels and releases all three requests and clears the pay-again flag.
    void dropRequests();

    QString m_orderId;
    std::optional<LQ_OrderDetailData> m_orderDetailData;
    QPointer<LanqiOrderDetailAction> m_orderDetailAction;
    QPointer<LanqiCancelOrderAction> m_cancelOrderAction;
    QPointer<LanqiOrderPayShowAction> m_payConfirmAction;
    TableView *m_orderDetailTableView = nullptr;
    ImageView *m_bottomBarImageView = nullptr;
    Button *m_logisticsButton = nullptr;
    Button *m_payAndComfireButton = nullptr;
    QString m_typeStatueShowContent;
    int m_orderStatus = 0;
    QString m_cityString;
    // Read by both the address cell and its row height.
    std::optional<QString> m_detailAddressString;
    // True only during this screen's own post of the state notice.
    bool m_postingChange = false;
    // Set by a state notice that could not reload at once; consumed by viewWillAppear.
    bool m_staleAfterChange = false;
    bool m_payShowAsked = false;  // its pay-again was asked and has not opened the repay screen
};
