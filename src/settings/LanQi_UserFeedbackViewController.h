/*
 * Declares the feedback screen and its type chooser. LQFeedButtonView is one toggle holding a
 * title label, an image view and a chosen and an unchosen pixmap. LQFeedBackHeadView arranges
 * these toggles, tracks the chosen one and its type number, and reports type changes and
 * help-button taps through LQFeedBackHeadViewDelegate. LanQi_UserFeedbackViewController implements
 * that delegate and supplies a two-section table for the remark text view and the contact field.
 * It sends the feedback through its LanQiUserFeedBackAction and handles the success, error and
 * re-login callbacks, plus the keyboard and tap handling needed while typing.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "api/requests/support/SupportRequests.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/Gestures.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/ViewExtensions.h"

class ImageView;
class Label;
class LQPlaceHolderTextView;

// One feedback type: an image and a title; the chosen one shows the chosen image.
class LQFeedButtonView : public Control {
    Q_OBJECT
public:
    explicit LQFeedButtonView(const QRectF &frame, QWidget *parent = nullptr);

    Label *titleLabel() const { return m_titleLabel; }
    ImageView *clickImageView() const { return m_clickImageView; }
    bool isSelect() const { return m_isSelect; }
    void setTitle(const QString &title);
    // Only stores the pixmap. Nothing on screen changes in this call.
    void setSelectImage(const QPixmap &image) { m_selectImage = image; }
    void setClickImage(const QPixmap &image);
    void setSelectType(bool selected);

private:
    Label *m_titleLabel;
    ImageView *m_clickImageView;
    QPixmap m_selectImage;
    QPixmap m_noSelectImage;
    bool m_isSelect = false;
};

// The head view's only outlet. Type numbers go out through changeFeedBackTypeEvent, and
// help-button taps go out through problemButtonPushEvent.
class LQFeedBackHeadViewDelegate {
public:
    virtual ~LQFeedBackHeadViewDelegate() = default;
    virtual void changeFeedBackTypeEvent(int type) = 0;
    virtual void problemButtonPushEvent() = 0;
};

// The type chooser: five toggles in a grid of two columns, one always chosen, and the help
// button that opens the questions page.
class LQFeedBackHeadView : public QWidget {
    Q_OBJECT
public:
    explicit LQFeedBackHeadView(const QRectF &frame, QWidget *parent = nullptr);

    // Starts at 1. setTpye only stores the number. It does not move the chosen toggle or notify
    // the delegate.
    int tpye() const { return m_tpye; }
    Label *headLabel() const { return m_headLabel; }
    Button *problemButton() const { return m_problemButton; }
    LQFeedButtonView *selectButtonView() const { return m_selectButtonView; }
    // Returns the list by value, so callers get their own list of the same button pointers.
    QList<LQFeedButtonView *> feedButtonViews() const { return m_buttons; }
    void setDelegate(LQFeedBackHeadViewDelegate *delegate) { m_delegate = delegate; }
    void setTpye(int type) { m_tpye = type; }

    // Takes the toggle that becomes the chosen one. The header exposes the chosen toggle through
    // selectButtonView.
    void changeCurrentViewType(LQFeedButtonView *button);
    void problemButtonButtonEvent();

    static QStringList dataArray();
    static QStringList imageArray();

private:
    Label *m_headLabel = nullptr;
    Button *m_problemButton = nullptr;
    // Grid size used when laying out the toggles: three rows by two columns.
    int m_row = 3;
    int m_column = 2;
    int m_tpye = 1;
    // QPointer, so selectButtonView() reads null once the chosen toggle is destroyed rather than
    // dangling.
    QPointer<LQFeedButtonView> m_selectButtonView;
    QList<LQFeedButtonView *> m_buttons;
    WeakDelegate<LQFeedBackHeadViewDelegate> m_delegate;
};

// "意见反馈": the type, the remark and an optional contact, sent to "account/feedback.json".
class LanQi_UserFeedbackViewController : public BaseViewController,
                                         public TableViewDataSource,
                                         public TableViewDelegate,
                                         public TextFieldDelegate,
                                         public TextViewDelegate,
                                         public GestureRecognizerDelegate,
                                         public LanQiUserFeedBackActionDelegate,
                                         public LQFeedBackHeadViewDelegate {
    Q_OBJECT
public:
    // Tag value that alertViewDidDismissWithButtonIndex can match to tell the success alert from
    // other alerts.
    static constexpr int kSuccessAlertTag = 4230;

    explicit LanQi_UserFeedbackViewController(QWidget *parent = nullptr);
    ~LanQi_UserFeedbackViewController() override;

    // The hint and the code of a type (anything outside 1 to 4 is "app_other").
    static QString hintForType(int type);
    static QString codeForType(int type);

    LQFeedBackHeadView *feedBackHeadView() const { return m_headView; }
    TableView *contentTableView() const { return m_table; }
    LQPlaceHolderTextView *feedbackTextView() const { return m_feedbackTextView; }
    TextField *contactTextField() const { return m_contactTextField; }
    Button *sendButton() const { return m_sendButton; }
    LanQiUserFeedBackAction *userFeedBackAction() const { return m_action; }

    void sendUserFeedBack();
    void sendUserFeedBackAction();
    void OnSuccessUserFeedBack() override;
    void onRequestError(const Error &error) override;
    void reLogInWithError(const Error &error) override;
    void changeFeedBackTypeEvent(int type) override;
    void problemButtonPushEvent() override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;
    void tapGestureEvent();
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touched) override;
    bool textFieldShouldReturn(TextField *field) override;
    void keyboardWillShow(const QVariantMap &info);
    void keyboardWillHide();
    static QWidget *createTableViewHeadTitle(const QString &text);

    // The table is fixed at two sections of one row each, whatever the data.
    int numberOfSectionsInTableView(TableView *) override { return 2; }
    int numberOfRowsInSection(TableView *, int) override { return 1; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    // Section 0's single row is 87 tall and every other row is 40. For example, IndexPath{1,0}
    // gets 40.
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override {
        return indexPath.section == 0 ? 87 : 40;
    }
    // Every section header is 30 tall. viewForHeaderInSection supplies the view for each section.
    qreal heightForHeaderInSection(TableView *, int) override { return 30; }
    QWidget *viewForHeaderInSection(TableView *, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    LQFeedBackHeadView *m_headView = nullptr;
    TableView *m_table = nullptr;
    LQPlaceHolderTextView *m_feedbackTextView = nullptr;
    TextField *m_contactTextField = nullptr;
    Button *m_sendButton = nullptr;
    // QPointer, so a destroyed action reads as null through userFeedBackAction() instead of
    // dangling.
    QPointer<LanQiUserFeedBackAction> m_action;
};
