#pragma once

#include <QHash>
#include <QPointer>
#include <QRecursiveMutex>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "api/requests/cart/CartRequests.h"
#include "api/requests/coupon/CouponRequests.h"
#include "api/requests/payment/PaymentRequests.h"
#include "api/requests/subscription/SubscriptionRequests.h"
#include "checkout/PayCenterCells.h"
#include "models/LQ_AddressItemData.h"
#include "models/LQ_CartConfirmData.h"
#include "partners/SinaWeibo.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "views/AlipayClientRoad.h"
#include "views/Controls.h"

class ImageView;
class Label;
class LanQiPayCenterViewController;
class LQCustomSwitch;
class LQDoubleTextTableViewCell;
class LanQiDoubleTextViewCell;

// A request of the pay centre whose failures the screen reads apart from the others: loading and
// a login gone go to the screen as usual, a failure to the screen's handler for that request.
class PayCenterFailureRoute : public QObject, public LanqiBaseActionDelegate {
public:
    using Handler = void (LanQiPayCenterViewController::*)(const Error &);
    PayCenterFailureRoute(LanQiPayCenterViewController *screen, Handler failed);
    void startLoading() override;
    void stopLoading() override;
    void onRequestError(const Error &error) override;
    void reLogInWithError(const Error &error) override;

private:
    QPointer<LanQiPayCenterViewController> m_screen;
    Handler m_failed;
};

// The pay centre: the cart's confirmation as one grouped table (address and delivery day, one
// block per order, the balance box and the payment roads, the submit row) with a notice bar
// above it that repeats the amount and the chosen road. Every confirmation answer rebuilds its
// state; the shopper's choices (address, day, delivery, coupon, road, balance) change it.
class LanQiPayCenterViewController : public BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public LanqiCommonPickerViewDelegate,
                                     public LanqiCommonPickerViewSelection,
                                     public PickerViewDataSource,
                                     public PickerViewDelegate,
                                     public LanqiCartConfirmationActionDelegate,
                                     public LanqiStartCodCityActionDelegate,
                                     public LanqiUpdateDeliveryActionDelegate,
                                     public LanqiCancelCouponActionDelegate,
                                     public deleverySelect,
                                     public LanqiPayActionDelegate,
                                     public LanqiBindInfoActionDelegate,
                                     public LanQiWapPayActionDelegate,
                                     public LanQiAlipaySignActionDelegate {
    Q_OBJECT
public:
    // Payment styles.
    enum PayStyle { PayNone = 0, PayCOD = 1, PayAlipayWap = 2, PayAlipayApp = 3 };
    static constexpr int kBalanceSwitchTag = 198609;
    static constexpr int kListPickerTag = 1000;
    static constexpr int kPostTypeWheelTag = 198601;
    static constexpr int kPostTypePickerTag = 198701;
    static inline const char *kExpress = "快递5元(只针对蓝琪发货的商品)";
    static inline const char *kEms = "EMS15元(只针对蓝琪发货的商品)";

    explicit LanQiPayCenterViewController(QWidget *parent = nullptr);
    ~LanQiPayCenterViewController() override;

    void setCartConfirmData(const LQ_CartConfirmData &data);
    void setAmountsRefused(bool refused);
    const std::optional<LQ_CartConfirmData> &cartConfirmData() const { return m_cartConfirmData; }
    void setMOrderID(const QString &orderID) { m_mOrderID = orderID; }

    // Requests.
    void startPayConfirmAction();
    void cancelPayConfirmAction();
    void backcashcity();
    void startCancelCouponActionWithCardNO(const QString &cardNO, const QString &cartKey);
    void cancelCancelCouponAction();
    void startUpdateDeliveryActionWithCartKey(const QString &cartKey, const QString &express);
    void cancelUpdateDeliveryAction();
    void cancelAllAction();
    LanqiPayAction *submitAction() const { return m_submitAction; }
    LanqiBindInfoAction *bindInfoAction() const { return m_bindInfoAction; }
    void onCartConfirmationActionSuccessWithData(const LQ_CartConfirmData &data) override;
    void onStartCodCityActionSuccessWithData(const QJsonArray &cities) override;
    void onCancelCouponActionSuccess() override;
    void onUpdateDeliverySuccess() override;

    // The rebuild from a confirmation.
    void updatePaycenterByCartConfirmData(const LQ_CartConfirmData &data);
    int getDefaultAliPayStyle() const;
    void addressSelectDelegate(const LQ_AddressItemData &address);
    static bool checkAddressSupportCOD(const QString &address);
    int isFindEMSinData(const QString &address) const;
    bool isFindCODcityinData(const QString &address) const;

    // Choices.
    void deleveryChoosed(float surcharge, const IndexPath &indexPath) override;
    void setCurrentbtn(int button) override { m_currentbtn = button; }
    void payStyleChoosed(int style) { m_paystyle = style; }
    void customSwitchIndexChanged(QObject *sender);
    void _userMoneyButtonClicked();
    void updateViewAfterUseBalance();
    void selectEmsPostTypeCellClicked(const LQ_CartDetailData &order, const IndexPath &indexPath);
    void selectCouponCellClicked(const LQ_CartDetailData &order);
    void cancelUsedCoupon(LanQiCouponButton *button);
    void showCoupons(LanQiCouponButton *button);
    void setDeliveryMethod(const QString &method);
    static bool checkDeliveryMethodWith(const QString &method);
    void showAlertMessage();

    // Submission: the two submit controls, the checks, the pay request and its answers.
    static constexpr int kNoAlipayClientAlertTag = 123;
    static constexpr int kOrderMayStandAlertTag = 124;
    void submitLargeBtn_clicked();
    void buttonAction_gotoSub();
    void sumbitOrder();
    void startPayActionWithAddressID(const QString &addressID, const QString &preferDeliveryDay,
                                     const QString &gateway, const QString &orderID, const QString &express,
                                     const QString &useBalance);
    void cancelPayAction();
    void onPayActionSuccessWithData(const LQ_PaymentData &data) override;
    void onPayActionFailWithNeedVerifyMobile(const QString &message) override;
    void onPayActionFailWithMassage(const QString &message) override;
    void onBindInfoActionSuccessWithData(const LQ_BindInfoData &data) override;
    void onRequestError(const Error &error) override;
    void showToastByStyle(int position, int durationMs, int showStyle, const QString &text) override;
    // The form values of a submission, from the screen's state (empty address id: none).
    QString gatewayForSubmission() const;
    QString preferDeliveryDay() const;
    QString addressIDForSubmission() const;
    QString expressForSubmission() const;
    bool isSubmitting() const { return m_startSumbitOrder; }
    // A submission ended without the shop's answer (a failed transfer, an unreadable answer):
    // the order may stand until the shop settles it. A confirmation without goods (or refused)
    // settles it as placed; one that still lists them settles nothing, nor does a refusal.
    bool submissionOutcomeUnknown() const { return m_outcomeUnknown; }
    void onSubmissionError(const Error &error);
    void onConfirmationError(const Error &error);

    // The payment roads after an accepted order.
    void startWapActionWithOrder(const QString &orderID);
    void onWapPayActionSuccessWithData(const LQ_WapPayData &data) override;
    void startAlipayActionWithOrder(const QString &orderID);
    void onAlipaySignActionSuccessWithData(const LQ_AlipaySignData &data) override;
    // The Alipay client's verified return; tradeNo is the trade it was paid for.
    void gotoorderlist();
    void gotoOrder();
    void alertViewClickedButtonAtIndex(AlertView *alert, int buttonIndex) override;
    QString pay_orderid() const { return m_payOrderID; }
    SinaWeiboEngine *sina_engine() const { return m_sinaEngine; }

    // Pickers.
    void showPickerView();
    void showPostTypePickerView();
    LanqiCommonPickerView *pickerView() const { return m_picker; }
    std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *view) override;
    std::optional<QStringList> titleForPickerView(LanqiCommonPickerView *) override { return std::nullopt; }
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;
    int numberOfComponentsInPickerView(PickerView *) override { return 1; }
    int pickerViewNumberOfRowsInComponent(PickerView *picker, int component) override;
    QWidget *pickerViewViewForRow(PickerView *picker, int row, int component, QWidget *reusingView) override;
    int pickerViewRowHeightForComponent(PickerView *, int) override { return 44; }

    // Notice bar.
    void initPayNoticeBar();
    void payNoticeBarButtonClicked();
    void setTotoalPayAmountLabelText(const QString &ignored = {});
    void setPaymentTypeLabelText(const QString &text);
    // The bar names the road that pays: the balance when it pays it all, else the chosen one.
    void showPayingRoad();

    // The table.
    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *, int section) override;
    qreal heightForFooterInSection(TableView *, int) override { return 10; }
    QWidget *viewForHeaderInSection(TableView *, int section) override;
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    static bool checkIsOrderDiscountPrice(const LQ_CartDetailData &order);
    static bool checkIsMediaOrder(const LQ_CartDetailData &order);
    // Only a "product" cart's delivery goes with the order (the express pairs): the others'
    // cannot be chosen.
    static bool offersDeliveryChoice(const LQ_CartDetailData &order);
    static int getOrderRowsNumber(const LQ_CartDetailData &order);
    // The row kind of an order row: what the order's layout puts at that index.
    enum class OrderRow { Products, Discount, Delivery, Coupon, Total, None };
    static OrderRow orderRowKind(const LQ_CartDetailData &order, int row);
    void updateCellForRowAtIndexPath(TableViewCell *cell, const IndexPath &indexPath);

    // What the screen holds, for the gallery and the tests.
    TableView *m_tableView() const { return m_table; }
    bool isTableShown() const { return m_addtableview == 1; }
    // The last confirmation was refused for an unreadable amount: submitting is off.
    bool amountsRefused() const { return m_amountsRefused; }
    int paystyle() const { return m_paystyle; }
    int emsstate() const { return m_emsstate; }
    bool isCodCity() const { return m_isCodCity; }
    bool isHideEms() const { return m_isHideEms; }
    bool isUseMoney() const { return m_isUseMoney; }
    bool hasBalance() const { return m_hasBalance; }
    bool hasEnoughBalance() const { return m_hasEnoughBalance; }
    int m_total_plusfee() const { return m_totalPlusfee; }
    int m_DeliveryFee() const { return m_deliveryFee; }
    int m_DeliveryFeeReduce() const { return m_deliveryFeeReduce; }
    int currentbtn() const { return m_currentbtn; }
    unsigned numberOrders() const { return m_numberOrders; }
    QString addressstr() const { return m_addressstr; }
    bool isempyAddress() const { return m_isempyAddress; }
    bool isHadChooseAddress() const { return m_isHadChooseAddress; }
    bool addressSelected() const { return m_addressSelected; }
    std::optional<LQ_AddressItemData> selectedAddressItemData() const { return m_selectedAddress; }
    QVariantList supportCODCities() const { return m_supportCODCities; }
    bool hasCODCityList() const { return m_hasCODCities; }
    QString deliveryTime() const { return m_deliveryTime; }
    QString deliveryMethod() const { return m_deliveryMethod; }
    const QStringList &deliveryTimes() const { return m_deliveryTimes; }
    QHash<QString, bool> m_isChooseEmsDic() const { return m_chooseEms; }
    QHash<QString, int> m_emsfeeDic() const { return m_emsFees; }
    std::optional<IndexPath> selectedOrderIndexPath() const { return m_selectedOrderIndexPath; }
    Label *userMoneyLabel() const { return m_userMoneyLabel; }
    Button *userMoneyButton() const { return m_userMoneyButton; }
    Button *userMoneyBoxButton() const { return m_userMoneyBoxButton; }
    LQCustomSwitch *useLanqiMoneySwith() const { return m_useMoneySwitch; }
    QWidget *userMoneyView() const { return m_userMoneyView; }
    QWidget *payNoticeBar() const { return m_payNoticeBar; }
    Label *totoalPayAmountLabel() const { return m_totalLabel; }
    Label *paymentTypeLabel() const { return m_paymentTypeLabel; }
    ImageView *paymentTypeImageView() const { return m_paymentTypeImage; }
    Button *payNoticeBarButton() const { return m_payNoticeBarButton; }
    bool isChooseCoupon() const { return m_isChooseCoupon; }
    // The orders' whole amount in cents: the server's total with the EMS surcharges.
    qint64 totalAmountCents() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;

private:
    LQ_CartSummaryData summary() const;
    const QList<LQ_CartDetailData> &carts() const { return m_carts; }
    const LQ_CartDetailData *orderAt(int section) const;
    int paymentSection() const { return int(m_numberOrders) + 1; }
    // Surcharge recorded for the order's delivery, 0 when none.
    int surchargeOf(const QString &cartKey) const;
    // The delivery bookkeeping of every order of the confirmation, by region.
    void recordDeliverySurcharges();
    void sumSurcharges();
    void updateBalanceFigures();
    void loadLocalAddress();
    QString gatewayName(const QString &id) const;
    QString gatewayIdOfStyle(int style) const;
    void setCheckBoxImage();
    const QList<int> &lineHeightsOf(const LQ_CartDetailData &order);
    void fillAddressCell(LanQiPayCenterAddressCell *cell);
    void fillDeliveryCell(LanQiDoubleTextViewCell *cell, const LQ_CartDetailData &order);
    void fillCouponCell(LanQiPayCenterCouponCell *cell, const LQ_CartDetailData &order);
    void fillPaymentCell(LanQiPayStyleCell *cell, int row);
    void tapPaymentRow(const IndexPath &indexPath);
    LanqiCommonPickerView *openPicker(int wheelTag, int viewTag);
    QString cellIdentifier(const IndexPath &indexPath) const;
    void playOrderSound();
    void autoShare();
    // The confirmation again after a submission, unless one is already on its way.
    void askConfirmationAgain();
    // The shop refused the last confirmation (its answer, not a failed transfer).
    bool confirmationRefused(const Error &error) const;
    // The goods are gone after a submission of unknown outcome: the order stands, nothing is
    // left to submit.
    void showOrderMayStand();
    // The order may stand: say so (once while it is on screen) with the road to my orders, and
    // take the badge from the cart.
    void offerOrdersRoad();
    void askBadgeFromCart();
    void leadToOrders();

    QRecursiveMutex m_lock;
    TableView *m_table = nullptr;
    std::optional<LQ_CartConfirmData> m_cartConfirmData;
    QList<LQ_CartDetailData> m_carts;  // the confirmation's carts, read once per answer
    QHash<QString, QList<int>> m_lineHeights;  // cart key -> item line heights
    QPointer<LanqiCartConfirmationAction> m_payConfirmAction;
    QPointer<LanQiUpdateDeliveryAction> m_updateDeliveryAction;
    QPointer<LanqiCancelCouponAction> m_cancelCouponAction;
    QPointer<LanqiCodCityAction> m_codcityAction;
    std::shared_ptr<bool> m_cityAnswered;  // the running city request brought a list
    std::optional<LQ_AddressItemData> m_retAddress;
    std::optional<LQ_AddressItemData> m_selectedAddress;
    unsigned m_numberOrders = 0;
    bool m_addressSelected = false;
    bool m_isHadChooseAddress = false;
    QVariantMap m_hadChooseDic;
    QString m_addressstr;
    bool m_isempyAddress = false;
    int m_emsstate = 0;
    QVariantList m_supportCODCities;
    bool m_hasCODCities = false;
    bool m_isCodCity = false;
    QString m_deliveryMethod;
    QString m_deliveryTime;
    QStringList m_deliveryMethods;
    QStringList m_deliveryTimes;
    const QStringList *m_pickerSource = nullptr;
    QHash<const QStringList *, QString> m_pickerSourceDict;
    QString m_mOrderID;
    int m_paystyle = 0;
    QHash<QString, int> m_emsFees;       // cart key -> surcharge in yuan (0 or 10)
    QHash<QString, bool> m_chooseEms;    // cart key -> EMS chosen
    int m_totalPlusfee = 0;
    int m_deliveryFee = 0;
    int m_deliveryFeeReduce = 0;
    bool m_isHideEms = false;
    int m_currentbtn = 0;
    bool m_isFisrtTime = false;
    bool m_hasBalance = false;
    bool m_hasEnoughBalance = false;
    bool m_isUseMoney = false;
    bool m_isChooseCoupon = false;
    bool m_isChooseUsemoney = false;
    QString m_couponAddress;
    QString m_lastaddressID;
    std::optional<IndexPath> m_selectedOrderIndexPath;
    int m_addtableview = 0;
    bool m_startSumbitOrder = false;
    bool m_outcomeUnknown = false;
    QPointer<AlertView> m_orderMayStandAlert;
    QPointer<QObject> m_badgeReader;
    PayCenterFailureRoute *m_submissionRoute = nullptr;
    PayCenterFailureRoute *m_confirmationRoute = nullptr;
    QPointer<LanqiPayAction> m_submitAction;
    QPointer<LanqiBindInfoAction> m_bindInfoAction;
    QPointer<LanQiWapPayAction> m_alipayWapAction;
    QPointer<LanQiAlipaySignAction> m_alipayAction;
    QString m_payOrderID;
    AlipayClientRoad m_alipayRoad{this};
    QPointer<SinaWeiboEngine> m_sinaEngine;

    QPointer<QWidget> m_userMoneyView;
    QPointer<Button> m_userMoneyButton;
    QPointer<Button> m_userMoneyBoxButton;
    QPointer<Label> m_userMoneyLabel;
    QPointer<LQCustomSwitch> m_useMoneySwitch;
    QWidget *m_payNoticeBar = nullptr;
    Label *m_totalLabel = nullptr;
    Label *m_paymentTypeLabel = nullptr;
    ImageView *m_paymentTypeImage = nullptr;
    Button *m_payNoticeBarButton = nullptr;
    QPointer<LanqiCommonPickerView> m_picker;
    struct HeaderViews {
        QPointer<QWidget> container;
        QPointer<LQModuleHeadView> head;
        QPointer<LQOrderSectionHeaderView> orderHead;
        QPointer<Label> amount;
    };
    QHash<int, HeaderViews> m_headers;
    bool m_payButtonInstalled = false;
    bool m_amountsRefused = false;  // the last confirmation had an amount that is no amount
    QPointer<LanQiPayCenterAddressCell> m_measureCell;
};
