/*
 * Declares the reminder-settings screen. It is the table data source and delegate, the text-field
 * and gesture delegate, and the delegate of five requests whose answers arrive through the on…
 * overrides. Section 0 holds the two send-hour rows; section 1 holds the phone number and either a
 * rebind button or a code field, chosen by m_isVerified. The two text fields and the button are
 * single objects kept in QPointers and moved into whichever cell shows their row. Alert tags route
 * each dismissed alert to its next step.
 */
#pragma once

#include <QPointer>

#include "api/requests/subscription/SubscriptionRequests.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/Gestures.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

// "我的设置" of the SMS sale reminders: the bound number (or binding one with an SMS code) and
// the hour the reminders are sent at.
class LanQi_SubscribeSetViewController : public BaseViewController,
                                         public TableViewDataSource,
                                         public TableViewDelegate,
                                         public TextFieldDelegate,
                                         public GestureRecognizerDelegate,
                                         public LanqiBindInfoActionDelegate,
                                         public LanqiSendConfirmCodeActionDelegate,
                                         public LanqiBindMobileActionDelegate,
                                         public LanqiForceBindMobileActionDelegate,
                                         public LanqiChangeMessageTimeActionDelegate {
    Q_OBJECT
public:
    // Tags matched in alertViewDidDismissWithButtonIndex: 44 asks to force a bind, 55 follows a
    // bind, 66 follows a force bind, and 9999 asks to rebind.
    static constexpr int kExistAlertTag = 44;
    static constexpr int kBindSuccessAlertTag = 55;
    static constexpr int kForceBindAlertTag = 66;
    static constexpr int kRebindAlertTag = 9999;

    explicit LanQi_SubscribeSetViewController(QWidget *parent = nullptr);
    ~LanQi_SubscribeSetViewController() override;

    TableView *subscribeSetTableView() const { return m_table; }
    TextField *phoneTextField() const { return m_phoneTextField; }
    TextField *identifyingCodeTextField() const { return m_identifyingCodeTextField; }
    Button *rebindAndGetCodeButton() const { return m_rebindAndGetCodeButton; }
    Button *completeButton() const { return m_completeButton; }
    bool isVerified() const { return m_isVerified; }
    int timeSelectRow() const { return m_timeSelectRow; }
    int isChangeTimeSeting() const { return m_isChangeTimeSeting; }
    // "9" for the morning row, "0" for any other.
    QString sendHour() const;

    void sendBindInfoAction();
    void sendSendConfirmCodeAction();
    void sendBindMobileAction();
    void sendForceBindMobileAction();
    void sendChangeMessageTimeAction();
    void cancelAllAction();
    bool checkPhoneInput();
    bool checkIdentifyingCodeInput();
    void completeSeetingButton();
    void rebindAndGetCodeButtonEvent();
    // The code check, then the bind request (what "完成" does unbound); no control calls it.
    void confirmationButtonEvent();
    void tapGestureEvent();
    void keyboardWasShown(const QVariantMap &info);
    void keyboardWasHidden();
    // The caller takes ownership of the returned widget.
    static QWidget *createTableViewTitle(const QString &text, bool type);
    void backsNextControllerEvent() override;

    void onBindInfoActionSuccessWithData(const LQ_BindInfoData &data) override;
    void onSendConfirmCodeActionSuccessWithData(const LQ_CommonResultData &data) override;
    void onBindMobileActionSuccessWithData(const LQ_CommonResultData &data) override;
    void onForceBindMobileActionSuccessWithData(const LQ_CommonResultData &data) override;
    void onSuccessChangeMessageTime() override;
    void onRequestError(const Error &error) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touched) override;
    bool textFieldShouldReturn(TextField *field) override;

    int numberOfSectionsInTableView(TableView *) override { return 2; }
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    // Fixed sizes: 44 for every row and 40 for every header; section 1's footer is 30 high and
    // section 0 has none.
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 44; }
    QWidget *viewForHeaderInSection(TableView *, int section) override;
    qreal heightForHeaderInSection(TableView *, int) override { return 40; }
    QWidget *viewForFooterInSection(TableView *, int section) override;
    qreal heightForFooterInSection(TableView *, int section) override { return section == 1 ? 30 : 0; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void createPhoneTextFieldIfNo(TableViewCell *cell);
    void createIdentifyingCodeTextFieldIfNo(TableViewCell *cell);
    void createBindButtonIfNo(TableViewCell *cell);

    // The row matching the server's send hour, set only by the bind-info answer; "完成" sends the
    // change request only when m_timeSelectRow differs from it.
    int m_isChangeTimeSeting = 0;
    // Row 0 or 1 of section 0, the one with the check mark; sendHour maps it to the hour that is
    // sent.
    int m_timeSelectRow = 0;
    // Set when bind info returns a uid and cleared by a confirmed rebind; it decides section 1's
    // rows, header, footer and button title.
    bool m_isVerified = false;
    // Kept for its phone_number, which fills the phone field while bound.
    LQ_BindInfoData m_bindInfoData;
    // QPointers, so cancelAllAction and onSuccessChangeMessageTime read null rather than a deleted
    // request.
    QPointer<LanqiBindInfoAction> m_bindInfoAction;
    QPointer<LanqiSendConfirmCodeAction> m_sendConfirmCodeAction;
    QPointer<LanqiBindMobileAction> m_bindMobileAction;
    QPointer<LanqiForceBindMobileAction> m_forceBindMobileAction;
    QPointer<LanqiChangeMessageTimeAction> m_changeMessageTimeAction;
    TableView *m_table = nullptr;
    // The shared controls moved between cells; QPointer lets the create-if-no helpers notice a
    // control deleted together with its cell.
    QPointer<TextField> m_phoneTextField;
    QPointer<TextField> m_identifyingCodeTextField;
    QPointer<Button> m_rebindAndGetCodeButton;
    QPointer<Button> m_completeButton;
};
