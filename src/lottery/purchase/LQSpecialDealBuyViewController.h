/*
 * Declares the special-deal purchase screen. A single controller serves as the table's data source
 * and delegate, the source for both picker kinds, the button-cell delegate, and the delegate of
 * each of the five chained requests. Constants fix the delivery-time texts, the Alipay gateway
 * names and the two road codes that m_paystyle holds. Its state covers the prize source chosen by
 * fromeList, the Alipay texts, the chosen address and time, the order id, and QPointers to the
 * live requests.
 */
#pragma once

#include <QPointer>
#include <optional>

#include "api/requests/lottery/LotteryRequests.h"
#include "api/requests/payment/PaymentRequests.h"
#include "api/requests/subscription/SubscriptionRequests.h"
#include "lottery/LotteryForms.h"
#include "models/LQ_AddressItemData.h"
#include "models/LQ_GetLottryData.h"
#include "models/LQ_MagicMyPrizeItemData.h"
#include "shell/BaseViewController.h"
#include "ui/PickerView.h"
#include "ui/TableView.h"
#include "views/AlipayClientRoad.h"
#include "views/Controls.h"
#include "views/FormCells.h"

class LanQiPayCenterAddressCell;
class LanQiPayStyleCell;

// Buying the product of a special-price prize: the product at its price, the delivery address
// and time, Alipay by client or web page, then "提交订单": the prize becomes an order
// (magic_box/receive.json), the order is paid (magic_box/pay.json) and the chosen road follows.
class LQSpecialDealBuyViewController : public BaseViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public LanqiCommonPickerViewDelegate,
                                      public LanqiCommonPickerViewSelection,
                                      public PickerViewDataSource,
                                      public PickerViewDelegate,
                                      public LQLargeButtonCellDelegate,
                                      public LanqiStartMagicGetPrizeActionDelegate,
                                      public LanqiOrderPayActionDelegate,
                                      public LanQiAlipaySignActionDelegate,
                                      public LanQiWapPayActionDelegate,
                                      public LanqiBindInfoActionDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("购买特价商品");
    // Order matters: index 0 is the default time, index 1 maps to weekday and index 2 to weekend
    // in preferDeliveryDay.
    static inline const QStringList kDeliveryTimes{QStringLiteral("工作日、双休日与假日均可送货"),
                                                   QStringLiteral("只有工作日送货(双休日假日不送)"),
                                                   QStringLiteral("只有双休日、假日送货(工作日不送)")};
    // Gateway names stored under firstAlipay. Storing kWap there lists the web road first.
    static inline const QString kWap = QStringLiteral("AlipayMobileWap");
    static inline const QString kApp = QStringLiteral("AlipayMobileApp");
    // Road codes held in m_paystyle. Zero means none chosen, and gotoPayConfirm rejects it.
    static constexpr int kPayWap = 2;
    static constexpr int kPayClient = 3;
    static constexpr int kNoAlipayClientAlertTag = 3001;

    LQSpecialDealBuyViewController(bool fromeList, float balance, QWidget *parent = nullptr);
    ~LQSpecialDealBuyViewController() override;

    // Call the setter that matches fromeList before showing: the getters read m_prizeItem when it
    // is true and m_getLottryData otherwise.
    void setM_getLottryData(const LQ_GetLottryData &data) { m_getLottryData = data; }
    void setMagicMyPrizeItemData(const LQ_MagicMyPrizeItemData &data) { m_prizeItem = data; }

    bool fromeList() const { return m_fromeList; }
    float userBalance() const { return m_userBalance; }
    int paystyle() const { return m_paystyle; }
    QString firstAliPay() const { return m_firstAliPay; }
    QString aliWapName() const { return m_aliWapName; }
    QString aliWapDesc() const { return m_aliWapDesc; }
    QString aliAppName() const { return m_aliAppName; }
    QString aliAppDesc() const { return m_aliAppDesc; }
    bool addressSelected() const { return m_addressSelected; }
    QString addressstr() const { return m_addressstr; }
    QString deliveryTime() const { return m_deliveryTime; }
    QString orderId() const { return m_orderId; }
    bool isUseBalance() const { return m_isUseMoney; }
    // Always false, so gateway() never selects Balance.
    bool isHasEnoughBalance() const { return false; }
    TableView *tableView() const { return m_table; }
    // The road the payment row shows: the first road listed for row 1, the other for row 2.
    int roadOfRow(int row) const;

    void addressSelectDelegate(const std::optional<LQ_AddressItemData> &address);
    void buttonAction_gotoSub();
    void gotoPayConfirm();
    void showPickerView();
    static QString preferDeliveryDay(const QString &deliveryTime);

    // Table
    int numberOfSectionsInTableView(TableView *) override { return 4; }
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

    // Delivery-time picker
    std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *) override { return int(kDeliveryTimes.size()); }
    std::optional<QStringList> titleForPickerView(LanqiCommonPickerView *) override { return std::nullopt; }
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;
    int numberOfComponentsInPickerView(PickerView *) override { return 1; }
    int pickerViewNumberOfRowsInComponent(PickerView *, int) override { return int(kDeliveryTimes.size()); }
    // value() gives an empty text for an out-of-range row, and deliveryDayRow gets the same.
    QString pickerViewTitleForRow(PickerView *, int row, int) override { return kDeliveryTimes.value(row); }
    QWidget *pickerViewViewForRow(PickerView *wheel, int row, int, QWidget *) override {
        return LotteryForms::deliveryDayRow(wheel, kDeliveryTimes.value(row));
    }
    int pickerViewRowHeightForComponent(PickerView *, int) override { return 44; }

    void largeButtonClickedWitnIndexPath(const std::optional<IndexPath> &indexPath) override;

    // Requests
    void onStartMagicGetPrizeActionSuccessWithData(const QJsonValue &data) override;
    void onPayActionFailWithNeedVerifyMobile(const QString &message) override;
    void onPayActionFailWithMassage(const QString &message) override;
    void onPayActionSuccessWithData(const LQ_PaymentData &data) override;
    void onWapPayActionSuccessWithData(const LQ_WapPayData &data) override;
    void onAlipaySignActionSuccessWithData(const LQ_AlipaySignData &data) override;
    void onBindInfoActionSuccessWithData(const LQ_BindInfoData &data) override;
    void onRequestError(const Error &error) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void loadAlipayData();
    QString gateway() const;
    QString prizeName() const;
    QString salePrice() const;
    QString prizeHash() const;
    void fillAddressCell(LanQiPayCenterAddressCell *cell);
    void loadRememberedAddress();
    QString shownAddressID() const;
    void fillPaymentCell(LanQiPayStyleCell *cell, int row);
    void startPay();
    void startWapPay(const QString &orderID);
    void startAlipay(const QString &orderID);
    void gotoorderlist();
    static void alert(const QString &message);

    // Fixed at construction. Chooses which prize data supplies the name, price and hash.
    bool m_fromeList = false;
    float m_userBalance = 0;
    LQ_GetLottryData m_getLottryData;
    LQ_MagicMyPrizeItemData m_prizeItem;
    // Selected road, kPayWap or kPayClient. Set by loadAlipayData and by tapping a road row.
    int m_paystyle = 0;
    QString m_firstAliPay;
    QString m_aliWapName;
    QString m_aliWapDesc;
    QString m_aliAppName;
    QString m_aliAppDesc;
    // True once a chosen or remembered address exists, or one was picked. While true, the address
    // row is measured instead of kept 39 high.
    bool m_addressSelected = false;
    std::optional<LQ_AddressItemData> m_selectedAddress;
    // The current user's first stored address, used only while no chosen address id is stored.
    std::optional<LQ_AddressItemData> m_remembered;
    // The address row's text as last filled, prompt included.
    QString m_addressstr;
    QString m_deliveryTime;
    bool m_isUseMoney = false;
    QString m_orderId;
    // Runs the client payment and watches for its result until gotoorderlist stops it.
    AlipayClientRoad m_alipayRoad{this};
    TableView *m_table = nullptr;
    // Cell reused by measureAddressRow to size the address row.
    QPointer<LanQiPayCenterAddressCell> m_measureCell;
    // The picker on screen, cancelled before another opens.
    QPointer<LanqiCommonPickerView> m_picker;
    // Held by QPointer, so a deleted request reads as null in the destructor and the isRequesting
    // check.
    QPointer<LanqiMagicGetPrizeAction> m_getPrizeAction;
    QPointer<LanqiOrderPayAction> m_payConfirmAction;
    QPointer<LanQiAlipaySignAction> m_alipayAction;
    QPointer<LanQiWapPayAction> m_alipayWapAction;
    QPointer<LanqiBindInfoAction> m_bindInfoAction;
};
