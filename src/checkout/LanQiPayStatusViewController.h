#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "api/requests/payment/PaymentRequests.h"
#include "checkout/MoreBelowShade.h"
#include "models/LQ_PayMentOrderItemData.h"
#include "models/LQ_PaymentStatusData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"

class LQGreyMediumButton;
class LQPayStatusTableCell;

// Where every paying road ends once a payment was made or tried: the status of one trade, its
// orders as groups of rows (paid ones first), a header picture and a title that sum it up, and
// two ways on (the order list on tab 4, today's deals on tab 0). No back button.
class LanQiPayStatusViewController : public BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public LanqiPaymentStatusActionDelegate {
    Q_OBJECT
public:
    static constexpr int kErrorAlertTag = 110229;
    static inline const QString kTitle = QStringLiteral("订单状态");

    explicit LanQiPayStatusViewController(QWidget *parent = nullptr);
    ~LanQiPayStatusViewController() override;

    QString currentOrderID() const { return m_currentOrderID; }
    void setCurrentOrderID(const QString &id) { m_currentOrderID = id; }
    const std::optional<LQ_PaymentStatusData> &paymentStatusData() const { return m_paymentStatusData; }
    const QList<LQ_PayMentOrderItemData> &allOrders() const { return m_allOrders; }
    bool isHaveFailedOrder() const { return m_isHaveFailedOrder; }
    TableView *orderStatusTableView() const { return m_table; }
    LQGreyMediumButton *seeOrderButton() const { return m_seeOrderButton; }
    LQGreyMediumButton *continueButton() const { return m_continueButton; }
    // The shade over the buttons' top edge, shown while orders lie below the table's end.
    QWidget *moreBelowShade() const { return m_moreBelowShade; }
    // The shown title (the navigation title label's text).
    QString shownTitle() const { return m_shownTitle; }
    // True when the answer names an order and every paid order's total is an amount.
    static bool isUsable(const LQ_PaymentStatusData &data);
    // The picture name of the table header: "submit_order", "BillFailed" or empty.
    QString headerPicture() const { return m_headerPicture; }

    void startPayStatusActionWithOrder(const QString &orderID);
    void cancelPayStatusAction();
    void onPaymentStatusActionSuccessWithData(const LQ_PaymentStatusData &data) override;
    void onRequestError(const Error &error) override;

    void onSeeOrderButtonTouched();
    void onContinueButtonTouched();

    // Height of a failure reason as the row lays it out: the reason in Helvetica 14 on one
    // line, w wide and h high, takes h * (w / 190 + 1).
    static qreal reasonHeight(const QString &reason);
    static qreal reasonRowHeight(const QString &reason);

    // Table.
    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *, int) override { return 30; }
    qreal heightForFooterInSection(TableView *, int) override { return 0.01; }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void showTitle(const QString &title);
    void setHeader(const QString &picture, const QRectF &frame, qreal height);
    void updateMoreBelowShade();
    void fillRow(LQPayStatusTableCell *cell, const LQ_PayMentOrderItemData &order, const IndexPath &indexPath);

    QString m_currentOrderID;
    QPointer<LanqiPaymentStatusAction> m_payStatusAction;
    std::optional<LQ_PaymentStatusData> m_paymentStatusData;
    QList<LQ_PayMentOrderItemData> m_allOrders;
    bool m_isHaveFailedOrder = false;
    TableView *m_table = nullptr;
    LQGreyMediumButton *m_seeOrderButton = nullptr;
    LQGreyMediumButton *m_continueButton = nullptr;
    MoreBelowShade *m_moreBelowShade = nullptr;
    QString m_shownTitle;
    QString m_headerPicture;
};
