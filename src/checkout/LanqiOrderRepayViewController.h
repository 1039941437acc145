#pragma once

#include <QPointer>
#include <QString>
#include <optional>

#include "api/requests/order/OrderRequests.h"
#include "api/requests/payment/PaymentRequests.h"
#include "api/requests/subscription/SubscriptionRequests.h"
#include "checkout/PayCenterCells.h"
#include "foundation/Money.h"
#include "models/LQ_PaymentData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "views/FormCells.h"

class Button;
class MoreBelowShade;

// Pays an order placed earlier and still unpaid: order number, address, amount due and
// balance; the balance in full or in part, then Alipay's client or web road. A phone check
// the server asks for sends the shopper to the phone screens and pays again on return.
class LanqiOrderRepayViewController : public BaseViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public LQSwitchTableViewCellDelegate,
                                      public LanQi_BlancePayCellDelegate,
                                      public LanqiPayActionDelegate,
                                      public LanqiBindInfoActionDelegate,
                                      public LanQiAlipaySignActionDelegate,
                                      public LanQiWapPayActionDelegate,
                                      public LanqiOrderDetailActionDelegate {
    Q_OBJECT
public:
    static constexpr int kErrorAlertTag = 210011;
    static constexpr int kNoAlipayClientAlertTag = 123;
    static constexpr int kPaymentMayStandAlertTag = 210012;
    enum Road { RoadNone = 0, RoadWeb = 1, RoadClient = 2 };

    explicit LanqiOrderRepayViewController(QWidget *parent = nullptr);
    ~LanqiOrderRepayViewController() override;

    // The order the shopper tapped "立即支付" on, as the order screens asked cart/pay_show.json
    // for it; set before the data. Data naming another order is refused.
    void setTappedOrderID(const QString &orderID) { m_tappedOrderID = orderID; }
    QString tappedOrderID() const { return m_tappedOrderID; }
    void setPaymentData(const LQ_PaymentData &data);
    const std::optional<LQ_PaymentData> &paymentData() const { return m_paymentData; }

    bool isUseBalance() const { return m_isUseBalance; }
    bool isHaveEnoughBalance() const { return m_isHaveEnoughBalance; }
    bool amountsRefused() const { return m_amountsRefused; }
    int nChoosePayWay() const { return m_nChoosePayWay; }
    QString firstAliPay() const { return m_firstAliPay; }
    QString aliWapName() const { return m_aliWapName; }
    QString aliWapDesc() const { return m_aliWapDesc; }
    QString aliAppName() const { return m_aliAppName; }
    QString aliAppDesc() const { return m_aliAppDesc; }
    QString currentOrderTradeID() const { return m_currentOrderTradeID; }
    TableView *m_tableView() const { return m_table; }
    Button *submitButton() const { return m_submitButton; }
    // Shown over the table's foot while rows lie below it.
    QWidget *moreBelowShade() const;
    // The gateway and use_balance that a submit sends now.
    QString gatewayForPay() const;
    QString useBalanceForPay() const;
    // The address row's title: a line break before name and mobile under 19 characters.
    static QString addressTitle(const QString &address, const QString &name, const QString &mobile);

    void submitOrder();
    void startPayConfirmActionWithID(const QString &orderID, const QString &useBalance,
                                     const QString &gateway);
    void startAlipayActionWithOrder(const QString &orderID);
    void startWapActionWithOrder(const QString &orderID);
    void showPaymentDoneAlert();
    void gotoOrder();

    void changeSwitch(bool on, const std::optional<IndexPath> &cellIndexPath) override;
    void onBtnPaySumbit(bool useBalance, bool haveEnoughBalance, bool payTypeAliWeb,
                        bool payTypeAliApp) override;
    void onPayActionSuccessWithData(const LQ_PaymentData &data) override;
    void onPayActionFailWithNeedVerifyMobile(const QString &message) override;
    void onPayActionFailWithMassage(const QString &message) override;
    void onBindInfoActionSuccessWithData(const LQ_BindInfoData &data) override;
    void onAlipaySignActionSuccessWithData(const LQ_AlipaySignData &data) override;
    void onWapPayActionSuccessWithData(const LQ_WapPayData &data) override;
    void onRequestError(const Error &error) override;
    // The pay-again ended without the shop's answer: the payment may have gone through.
    void onPayAgainUnanswered();
    bool payOutcomeUnknown() const { return m_outcomeUnknown; }
    // The order's state, asked after a pay-again that was refused or not answered.
    void onOrderDetailActionSuccessWithData(const LQ_OrderDetailData &order) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int index) override;

    // Table.
    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *, int section) override;
    qreal heightForFooterInSection(TableView *, int) override { return 0.01; }
    QWidget *viewForHeaderInSection(TableView *, int section) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;

private:
    bool hasBalance() const;
    bool paymentTypeRowsHidden() const { return m_isUseBalance && m_isHaveEnoughBalance; }
    int paymentTypeSection() const;
    bool isBalanceSection(int section) const;
    int roadOfRow(int row) const;
    int firstRoad() const;
    void fillInfoCell(LQDoubleTextTableViewCell *cell, int row);
    void fillBalanceCell(LQUseLanqiBalanceCell *cell);
    void fillPayTypeCell(LQImageAndCheckBoxCell *cell, int row);
    void cancelAllRequests();
    void reloadTable();
    void askOrderState();
    // What the pay-again paid, as my orders and the order detail know it.
    QString orderIDToAsk() const;
    // The order the payment names: the one tapped, else the one the data names.
    QString orderIDToPay() const;
    // The order's state could not be read (no answer, or an answer about another order).
    void onOrderStateUnread();
    // The payment may have gone through: say so, with the road to the orders.
    void showPaymentMayStand(const QString &message);
    // The order was paid or changed elsewhere: whatever shows it, and the balance, asks again.
    static void announceOrderChange();

    std::optional<LQ_PaymentData> m_paymentData;
    // The data's total and balance, read exactly; refused data leaves the screen empty.
    Money m_total;
    Money m_balance;
    bool m_amountsRefused = false;
    bool m_isUseBalance = true;
    bool m_isHaveEnoughBalance = false;
    int m_nChoosePayWay = RoadNone;
    QString m_firstAliPay;
    QString m_aliWapName;
    QString m_aliWapDesc;
    QString m_aliAppName;
    QString m_aliAppDesc;
    QString m_currentOrderTradeID;
    QPointer<LanqiPayAction> m_payConfirmAction;
    QPointer<LanqiOrderDetailAction> m_orderStateAction;
    QObject *m_payRoute = nullptr;
    QObject *m_orderStateRoute = nullptr;
    bool m_outcomeUnknown = false;  // a pay-again without the shop's answer, not yet settled
    bool m_submitWaitsOnOrderState = false;  // a submit while unknown asked the order instead of paying
    QString m_orderStateAskedID;
    QString m_tappedOrderID;
    QPointer<LanqiBindInfoAction> m_bindInfoAction;
    QPointer<LanQiAlipaySignAction> m_alipayAction;
    QPointer<LanQiWapPayAction> m_alipayWapAction;
    TableView *m_table = nullptr;
    Button *m_submitButton = nullptr;
    MoreBelowShade *m_moreBelowShade = nullptr;
};
