/*
 * Declares the claim screen for a free product. The constructor fixes whether it came from the
 * prize list and its moment type, and the opener fills the rest through setters (source, prize
 * name, hash link, expiry, opener screens) before it loads. It answers the claim action's success
 * and failure callbacks, two picker protocols backed by the same three delivery-time choices, and
 * the share sheet and alert callbacks. Widget fields are null until viewDidLoad, and the guarded
 * pointers track objects that can be deleted while the screen lives.
 */
#pragma once

#include <QJsonValue>
#include <QPointer>

#include "api/requests/lottery/LotteryRequests.h"
#include "lottery/LotteryForms.h"
#include "models/LQ_AddressItemData.h"
#include "shell/BaseViewController.h"
#include "ui/ActionSheet.h"
#include "ui/PickerView.h"
#include "views/Controls.h"

class Button;
class ImageView;
class Label;

// Claiming a free product: the prize at "0元", the delivery address and time, and "确定领取",
// which turns the prize into an order; a success panel then offers the orders and a share.
class LanQiPrizeDetailViewController : public BaseViewController,
                                       public LanqiStartMagicGetPrizeActionDelegate,
                                       public LanqiCommonPickerViewDelegate,
                                       public LanqiCommonPickerViewSelection,
                                       public PickerViewDataSource,
                                       public PickerViewDelegate,
                                       public ActionSheetDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("领取奖品");
    static inline const QString kNoAddressText = QStringLiteral("点击添加收货人地址");
    // Order matters: GotoGetPrizeNow sends index 1 as "weekday" and 2 as "weekend", and index 0
    // also fills the time label at start and after each address change.
    static inline const QStringList kPickerSource{QStringLiteral("工作日、双休日与假日均可送货"),
                                                  QStringLiteral("只有工作日送货(双休日假日不送)"),
                                                  QStringLiteral("只有双休日、假日送货(工作日不送)")};

    // A moment that is not a string counts as none, giving the normal background.
    LanQiPrizeDetailViewController(bool fromeMyPrizeListView, const QVariant &moment, QWidget *parent = nullptr);
    ~LanQiPrizeDetailViewController() override;

    // 1 (the default) reports a claim to the magic box in m_upviewcontroller; any other value
    // reports to the scanner in m_upviewcontroller1.
    void setM_fromSource(int source) { m_fromSource = source; }
    void setPrizename(const QString &name) { m_prizename = name; }
    // The hash link names the prize to the claim request.
    void setHashlink(const QString &hash) { m_hashlink = hash; }
    // A cash coupon's expiry, seconds since 1970 as text (the cash-coupon panel only).
    void setExpire_time(const QString &seconds) { m_expireTime = seconds; }
    QString expire_time() const { return m_expireTime; }
    // The opener told of a successful claim (its "isGetPrize" becomes 1): the magic box for
    // source 1, the scanner for source 2.
    void setUpviewcontroller(QObject *screen) { m_upviewcontroller = screen; }
    void setUpviewcontroller1(QObject *screen) { m_upviewcontroller1 = screen; }

    QString momentType() const { return m_momentType; }
    // The address id the claim is sent with; empty until a saved or chosen address fills it.
    QString sqlSelectAdressid() const { return m_addressId; }
    ImageView *backgroundView() const { return m_background; }
    QWidget *m_topview() const { return m_top; }
    QWidget *m_bottomview() const { return m_bottom; }
    Button *addadddressbtn() const { return m_addressButton; }
    Button *sendtime_btn() const { return m_sendTimeButton; }
    Label *sendtimeLabel() const { return m_sendTimeLabel; }
    Button *getprize_btn() const { return m_claimButton; }
    QWidget *successView() const { return m_successView; }
    // True once either success panel has replaced the form.
    bool isSuccessShown() const { return m_showSuccessView; }

    void addadress();
    void addressSelectDelegate(const LQ_AddressItemData &address);
    void setLabelWithName(const QString &name, const QString &address, const QString &phone);
    void showPickerView();
    void GotoGetPrizeNow();
    void showSuccessView(const QString &orderNumber);
    // The cash-coupon variant of the success panel; the coupon line names the coupon.
    void showCashSuccess(const QString &couponLine);
    void GotoCashView();
    void GotoOrderView();
    void GotoMyPrizeListView();
    void GotoShare();
    void goBack() override;

    void onStartMagicGetPrizeActionSuccessWithData(const QJsonValue &data) override;
    void onPayActionFailWithNeedVerifyMobile(const QString &message) override;
    void onPayActionFailWithMassage(const QString &message) override;

    // Both picker protocols count the same three choices.
    std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *) override { return int(kPickerSource.size()); }
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;
    int numberOfComponentsInPickerView(PickerView *) override { return 1; }
    int pickerViewNumberOfRowsInComponent(PickerView *, int) override { return int(kPickerSource.size()); }
    QString pickerViewTitleForRow(PickerView *, int row, int) override { return kPickerSource.value(row); }
    QWidget *pickerViewViewForRow(PickerView *wheel, int row, int, QWidget *) override {
        return LotteryForms::deliveryDayRow(wheel, kPickerSource.value(row));
    }

    void actionSheetClickedButtonAtIndex(ActionSheet *sheet, int buttonIndex) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void tellOpener();
    QString shareText() const;

    // Set only by the constructor; it decides whether the prize-list button shows and whether
    // going to the list pops or pushes.
    bool m_fromeMyPrizeListView = false;
    // The moment type, or one space when none was given as a string.
    QString m_momentType;
    int m_fromSource = 1;
    QPointer<QObject> m_upviewcontroller;
    QPointer<QObject> m_upviewcontroller1;
    QString m_prizename;
    QString m_hashlink;
    QString m_expireTime;
    QString m_addressId;
    bool m_showSuccessView = false;

    ImageView *m_background = nullptr;
    QWidget *m_top = nullptr;
    QWidget *m_bottom = nullptr;
    Button *m_addressButton = nullptr;
    // Guarded because setLabelWithName deletes the placeholder and a later call must find it null.
    QPointer<Label> m_placeholder;
    // The receiver's name, address and phone labels now on the address button; empty until an
    // address is shown.
    QList<QPointer<Label>> m_addressLines;
    ImageView *m_addressArrow = nullptr;
    QWidget *m_lineLabel = nullptr;
    Label *m_sendTimeTitle = nullptr;
    Button *m_sendTimeButton = nullptr;
    Label *m_sendTimeLabel = nullptr;
    ImageView *m_sendTimeArrow = nullptr;
    Button *m_claimButton = nullptr;
    // Guarded so it reads null if the panel widget is deleted.
    QPointer<QWidget> m_successView;
    // The open picker, if any, which showPickerView cancels before showing another.
    QPointer<LanqiCommonPickerView> m_picker;
    QPointer<LanqiMagicGetPrizeAction> m_getPrizeAction;
};
