#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "api/requests/payment/PaymentRequests.h"
#include "models/LQ_PaymentData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"

class Label;
class LQGreyMediumButton;

// Where a cash-on-delivery order ends: one row per new order, the amount due, the payment
// method and a note; it asks the server nothing. Built whole at creation, so it has no back
// button; "逛逛今日团购" empties its stack, "查看本次订单" leaves the stack as it is.
class LanQiSubmitSuccedViewController_2 : public BaseViewController,
                                          public TableViewDataSource,
                                          public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kNote =
        QStringLiteral("温馨提示：货到付款订单需要客服确认后才能发货，发货前您可以在三个月内订单中取消。");

    explicit LanQiSubmitSuccedViewController_2(const std::optional<LQ_PaymentData> &paymentData,
                                               QWidget *parent = nullptr);

    const std::optional<LQ_PaymentData> &paymentData() const { return m_paymentData; }
    TableView *tableView() const { return m_tableView; }
    QWidget *headerView() const { return m_headerView; }
    QWidget *footerView() const { return m_footerView; }
    LQGreyMediumButton *seeOrderButton() const { return m_seeOrderButton; }
    LQGreyMediumButton *continueButton() const { return m_continueButton; }
    Label *noteLabel() const { return m_noteLabel; }

    void buttonAction_gotoOrder();
    void buttonAction_gotoOther();

    int numberOfSectionsInTableView(TableView *) override { return m_paymentData ? 1 : 0; }
    int numberOfRowsInSection(TableView *, int) override;
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    // The order box stands clear of the wider banner above it, as far below it as the banner
    // is below the bar.
    static constexpr qreal kBannerGap = 20;
    qreal heightForHeaderInSection(TableView *, int) override { return kBannerGap; }
    qreal heightForFooterInSection(TableView *, int) override { return 0.01; }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 44; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void createTableView();
    void createTableViewHeaderView();
    void createTableViewFooterView();

    std::optional<LQ_PaymentData> m_paymentData;
    QList<LQ_PaymentOrderData> m_orders;
    TableView *m_tableView = nullptr;
    QPointer<QWidget> m_headerView;
    QPointer<QWidget> m_footerView;
    LQGreyMediumButton *m_seeOrderButton = nullptr;
    LQGreyMediumButton *m_continueButton = nullptr;
    Label *m_noteLabel = nullptr;
};

// The earlier order-submitted screen, which could also pay Alipay orders; nothing in the shop
// opens it. Its rows come from five row kinds (title, order, Alipay order and two button rows).
class LanQiSubmitSuccedViewController : public BaseViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate,
                                        public LanQiAlipaySignActionDelegate,
                                        public LanQiWapPayActionDelegate {
    Q_OBJECT
public:
    static constexpr int kErrorAlertTag = 210011;
    static constexpr int kPayStatusAlertTag = 10119;
    static constexpr int kNoClientAlertTag = 123;
    // 0 Alipay, 1 cash on delivery, 2 balance.
    static int string2PaymentMethod(const QString &method);

    explicit LanQiSubmitSuccedViewController(QWidget *parent = nullptr);
    ~LanQiSubmitSuccedViewController() override;

    void setPaymentData(const LQ_PaymentData &data);
    const std::optional<LQ_PaymentData> &paymentData() const { return m_paymentData; }
    bool balancePayed() const { return m_balancePayed; }
    bool alipayOrderContained() const { return m_alipayOrderContained; }
    QString currentOrderTradeID() const { return m_currentOrderTradeID; }
    TableView *m_tableView() const { return m_table; }

    void buttonAction_gotoOrder();
    void buttonAction_gotoOther();
    void buttonAction_gotoMobilePay();
    void buttonAction_gotoSafePay();
    void showPaymentDoneAlert();

    void onAlipaySignActionSuccessWithData(const LQ_AlipaySignData &data) override;
    void onWapPayActionSuccessWithData(const LQ_WapPayData &data) override;
    void onRequestError(const Error &error) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

    int numberOfRowsInSection(TableView *, int) override { return m_rowCount; }
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    enum class RowKind { Title, Order, AlipayOrder, PayButtons, Buttons };
    RowKind kindOfRow(int row) const;
    TableViewCell *makeCell(RowKind kind);
    void fillCell(TableViewCell *cell, RowKind kind, int row);

    std::optional<LQ_PaymentData> m_paymentData;
    QList<LQ_PaymentOrderData> m_orders;
    int m_orderCount = 0;
    int m_rowCount = 0;
    bool m_balancePayed = false;
    bool m_alipayOrderContained = false;
    QPointer<LanQiAlipaySignAction> m_alipayAction;
    QPointer<LanQiWapPayAction> m_alipayWapAction;
    TableView *m_table = nullptr;
    QString m_currentOrderTradeID;
};
