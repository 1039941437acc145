/*
 * Declares the join form's three cell types and the controller that owns them. The cells only
 * build and expose their subviews. The controller fills them from the state it holds (address,
 * known mobile, typed phone and code) and attaches their targets. Each server call has its own
 * request pointer, guarded so that a deleted request reads as null.
 */
#pragma once

#include <QPointer>
#include <optional>

#include "api/requests/lottery/LotteryRequests.h"
#include "models/LQ_AddressItemData.h"
#include "models/LQ_LotteryStatusData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

class Button;
class ImageView;
class Label;

// The form's rows without an address (the add-address row) and for the phone: the number and
// code fields with the get-code button, or the known number with its change button.
class LanQiLotteryPayCenterTableCell : public TableViewCell {
    Q_OBJECT
public:
    // Picks which subviews the constructor builds; the members for the other kinds stay null.
    enum class Kind { AddAddress, NumberAndCode, KnownNumber };
    LanQiLotteryPayCenterTableCell(Kind kind, const QString &reuseIdentifier, QWidget *parent = nullptr);
    // The common rounded light border of the row's grounds.
    void initwithBgCellframe(int row);

    Kind kind() const { return m_kind; }
    // Named with an m_ prefix but these are plain getters. Each returns a view only for the kind
    // that builds it, and null otherwise.
    Button *m_button_userinfo() const { return m_userInfo; }
    TextField *m_textfield_phoneNum() const { return m_phone; }
    TextField *codeField() const { return m_code; }
    Button *m_button_verifyCode() const { return m_verifyCode; }
    Label *m_label_mobile() const { return m_mobile; }
    Button *m_button_change() const { return m_change; }

private:
    Kind m_kind;
    Button *m_userInfo = nullptr;
    TextField *m_phone = nullptr;
    TextField *m_code = nullptr;
    Button *m_verifyCode = nullptr;
    Label *m_mobile = nullptr;
    Button *m_change = nullptr;
};

// The join button's row.
class LanQigo2LotteryPaybuttonTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQigo2LotteryPaybuttonTableCell(QWidget *parent = nullptr);
    Button *m_button_goLottery() const { return m_join; }

private:
    Button *m_join;
};

// The chosen delivery address: name, compact address and phone in a bordered ground whose
// height follows the address.
class LanQiLotteryAddressTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQiLotteryAddressTableCell(QWidget *parent = nullptr);
    void showAddress(const LQ_AddressItemData &address);
    Label *m_label_userName() const { return m_name; }
    Label *m_label_address() const { return m_address; }
    Label *m_label_phoneNum() const { return m_phone; }
    ImageView *accessoryDisclosureImageView() const { return m_disclosure; }

private:
    // The bordered ground every label sits in; showAddress resizes it and draws its border again.
    QWidget *m_ground;
    Label *m_name;
    Label *m_address;
    Label *m_phone;
    ImageView *m_disclosure;
};

// Joining a lottery deal: a delivery address and a mobile number (the known one, or a new one
// proved by a 4-digit code), then lottery/join.json.
class LanQiLotteryPayCenterViewController : public BaseViewController,
                                            public LanqiLotteryStatusActionDelegate,
                                            public LanqiSendLotteryVerifyCodeActionDelegate,
                                            public LanqiJoinLotteryActionDelegate,
                                            public TableViewDataSource,
                                            public TableViewDelegate,
                                            public TextFieldDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("参加抽奖活动");
    // Distinct tags let the single dismissal handler tell the stage, change and join alerts apart.
    static constexpr int kStageAlertTag = 9999;
    static constexpr int kChangeAlertTag = 1111;
    static constexpr int kJoinAlertTag = 2222;

    explicit LanQiLotteryPayCenterViewController(const QString &hashID, QWidget *parent = nullptr);
    ~LanQiLotteryPayCenterViewController() override;

    TableView *m_table_LotteryPayCenter() const { return m_table; }
    QString m_str_mobile() const { return m_mobile; }
    const std::optional<LQ_AddressItemData> &m_data_address() const { return m_address; }

    void addressSelectDelegate(const std::optional<LQ_AddressItemData> &address);
    void go2addAddressManagement();
    void LanQiGetverifyCode();
    void changePhoneNumber();
    void goTogetLottery();

    void onLotteryStatusActionSuccessWithData(const LQ_LotteryStatusData &data) override;
    void onSendLotteryVerifyCodeActionSuccessWithData(const LQ_CommonResultData &data) override;
    void onJoinLotteryActionSuccessWithData(const LQ_CommonResultData &data) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

    // Always three rows: address, phone, join.
    int numberOfRowsInSection(TableView *, int) override { return 3; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void textFieldDidBeginEditing(TextField *field) override;
    void textFieldDidEndEditing(TextField *field) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void takeActiveFieldText();
    void endEditing();
    void moveContent(qreal offset, bool animated);
    // Static, since it only goes through ScreenRequests. With the defaults the alert has no tag
    // and no delegate, so its dismissal is not routed.
    static void alert(const QString &message, int tag = 0, AlertViewDelegate *delegate = nullptr);

    QString m_hashID;
    // Kept from the last status answer that showed the form.
    std::optional<LQ_LotteryStatusData> m_status;
    std::optional<LQ_AddressItemData> m_address;
    // The number the server already knows; while it is empty, row 1 asks for a number and a code.
    QString m_mobile;
    QString m_typedPhone;
    // The code field's text (tag 202), untrimmed. It is unrelated to the cell's member of the same
    // name, which is the get-code button.
    QString m_verifyCode;
    // Turns null if the field is deleted, so the null checks before use hold.
    QPointer<TextField> m_activeField;
    // Set by the first status answer; it stops later appearances from asking again.
    bool m_isRequestSuccess = false;
    TableView *m_table = nullptr;
    // One pointer per request type, renewed through ScreenRequests::requestFor and cancelled on
    // disappearing and on destruction.
    QPointer<LanqiLotteryStatusAction> m_statusAction;
    QPointer<LanqiSendLotteryVerifyCodeAction> m_codeAction;
    QPointer<LanqiJoinLotteryAction> m_joinAction;
};
