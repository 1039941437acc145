/*
 * Runs the reminder-settings screen. On load it asks for the bind info and hides the table and
 * disables "完成" until the answer sets m_isVerified, the bound number and the send-hour row. An
 * unbound user types a number, asks for an SMS code, enters it and presses "完成" to bind; a bound
 * user can change the hour or start a rebind. Each request is obtained from
 * ScreenRequests::requestFor with its QPointer field, and every answer stops the loading state.
 * Alerts carry tags that pick the next step in alertViewDidDismissWithButtonIndex, and a
 * successful bind posts YK_SUBSCRIBESET_SUCCESS and leaves the screen.
 */
#include "settings/LanQi_SubscribeSetViewController.h"

#include "foundation/YKStringUtility.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/TextNumbers.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewExtensions.h"
#include "views/FormCells.h"
#include "views/ScreenRequests.h"

namespace {
const QString kSubscribeSetPageName = QStringLiteral("我的订阅中的设置");
const QString kSubscribeSetCellIdentifier = QStringLiteral("subscribeSettingViewCell");
// Same text as the notice the subscription list observes to start over from page one; it is posted
// once a bind or force-bind alert is dismissed.
const QString kSubscribeSetSuccess = QStringLiteral("YK_SUBSCRIBESET_SUCCESS");

// Resting table height is the screen height less 152, so a 568-high screen gives 416;
// keyboardWasHidden returns the table to it.
qreal subscribeSetTableHeight() { return VedUrEroVuzoziva::screenHeight() - 152; }

// Builds a new check-mark view on every call, so each cell showing the mark gets its own; when the
// "Filter" image is missing the frame still takes 15x15.
ImageView *subscribeSetCheckMark() {
    const QPixmap image = Bundle::imageNamed(QStringLiteral("Filter"));
    auto *view = new ImageView(image);
    view->setObjectName(QStringLiteral("checkMark"));
    const QSizeF size = image.isNull() ? QSizeF(15, 15) : QSizeF(image.deviceIndependentSize());
    View::setFrame(view, QRectF(QPointF(0, 0), size));
    return view;
}

// Tags 44, 55, 66 and 9999 carry two buttons at most; the plain messages one.
// An answer without words of its own gets the shared message: the alert is never empty.
void subscribeSetAlert(const QString &message) { ScreenRequests::showAlert(message); }
}  // namespace

LanQi_SubscribeSetViewController::LanQi_SubscribeSetViewController(QWidget *parent) : BaseViewController(parent) {}

// Observers are removed first so no keyboard notice reaches a controller being torn down; then all
// five request fields are cancelled.
LanQi_SubscribeSetViewController::~LanQi_SubscribeSetViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    cancelAllAction();
}

// The bind, force-bind and change-time requests all send this value, so the row checked in section
// 0 is the hour that goes out.
QString LanQi_SubscribeSetViewController::sendHour() const {
    return m_timeSelectRow == 0 ? QStringLiteral("9") : QStringLiteral("0");
}

void LanQi_SubscribeSetViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的设置"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
        this, [this] { backsNextControllerEvent(); }));
    m_completeButton = UIBarButtonItem_Additionals::barButtonItemWithTitle(QStringLiteral("完成"), this,
                                                                          [this] { completeSeetingButton(); });
    m_completeButton->setObjectName(QStringLiteral("completeButton"));
    navigationItem()->setRightBarView(m_completeButton);

    // Starts unbound on row 0 until the bind-info answer says otherwise; m_isChangeTimeSeting
    // takes the server's row so "完成" can tell whether the user changed it.
    m_timeSelectRow = 0;
    m_isChangeTimeSeting = 0;
    m_isVerified = false;

    m_table = new TableView(TableView::Style::Grouped, this);
    m_table->setObjectName(QStringLiteral("subscribeSetTableView"));
    View::setFrame(m_table, QRectF(0, 0, 320, subscribeSetTableHeight()));
    m_table->setSeparatorColor(Color::white(238.0 / 255));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    // The table stays hidden until the bind-info answer, since its section 1 rows, header and
    // footer depend on m_isVerified.
    sendBindInfoAction();
    openSwipeRightRecognizer();

    // The tap closes the keyboard; with the controller as its delegate, taps on buttons, text
    // fields and cell contents are not taken by it.
    auto *tap = new TapGestureRecognizer(view(), [this](GestureRecognizer *) { tapGestureEvent(); });
    tap->setDelegate(this);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    // While the keyboard is up the table shrinks; once it hides the table gets its resting height
    // back.
    center.addObserver(this, Keyboard::WillShowNotification,
                       [this](const Notification &n) { keyboardWasShown(n.userInfo); });
    center.addObserver(this, Keyboard::DidHideNotification, [this](const Notification &) { keyboardWasHidden(); });
}

void LanQi_SubscribeSetViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kSubscribeSetPageName);
}

void LanQi_SubscribeSetViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kSubscribeSetPageName);
}

void LanQi_SubscribeSetViewController::backsNextControllerEvent() {
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

// ---- requests

void LanQi_SubscribeSetViewController::sendBindInfoAction() {
    // Disables "完成" and hides the table before asking, so nothing is sent on a stale bound state;
    // the success answer undoes both, and onRequestError re-enables the button.
    LanqiBindInfoAction *action = ScreenRequests::requestFor(m_bindInfoAction, this);
    if (m_completeButton) m_completeButton->setEnabled(false);
    if (m_table) m_table->setHidden(true);
    startLoading();
    action->startBindInfoAction();
}

void LanQi_SubscribeSetViewController::sendSendConfirmCodeAction() {
    LanqiSendConfirmCodeAction *action = ScreenRequests::requestFor(m_sendConfirmCodeAction, this);
    startLoading();
    // Without a phone field an empty number is sent; rebindAndGetCodeButtonEvent validates the
    // number before calling this.
    action->startSendConfirmCodeActionWithMobile(m_phoneTextField ? m_phoneTextField->text() : QString());
}

void LanQi_SubscribeSetViewController::sendBindMobileAction() {
    LanqiBindMobileAction *action = ScreenRequests::requestFor(m_bindMobileAction, this);
    startLoading();
    // Sends the typed code together with the checked hour, so binding also stores the send hour.
    action->startBindMobileActionWithConfirmCode(
        m_identifyingCodeTextField ? m_identifyingCodeTextField->text() : QString(), sendHour());
}

void LanQi_SubscribeSetViewController::sendForceBindMobileAction() {
    LanqiForceBindMobileAction *action = ScreenRequests::requestFor(m_forceBindMobileAction, this);
    startLoading();
    // Same code and hour as the plain bind; reached only through "确定" of the tag 44 alert.
    action->startForceBindMobileActionWithConfirmCode(
        m_identifyingCodeTextField ? m_identifyingCodeTextField->text() : QString(), sendHour());
}

void LanQi_SubscribeSetViewController::sendChangeMessageTimeAction() {
    LanqiChangeMessageTimeAction *action = ScreenRequests::requestFor(m_changeMessageTimeAction, this);
    startLoading();
    action->startChangeMessageTimeWithSendHour(sendHour());
}

// Called from the destructor; fields whose request never started or was deleted are null here.
void LanQi_SubscribeSetViewController::cancelAllAction() {
    ScreenRequests::cancelRequest(m_bindInfoAction.data());
    ScreenRequests::cancelRequest(m_sendConfirmCodeAction.data());
    ScreenRequests::cancelRequest(m_bindMobileAction.data());
    ScreenRequests::cancelRequest(m_forceBindMobileAction.data());
    ScreenRequests::cancelRequest(m_changeMessageTimeAction.data());
}

// ---- answers

void LanQi_SubscribeSetViewController::onBindInfoActionSuccessWithData(const LQ_BindInfoData &data) {
    stopLoading();
    // "完成" and the table come back whatever the answer holds; an empty uid leaves the screen
    // unbound, with the number and code rows.
    if (m_completeButton) m_completeButton->setEnabled(true);
    m_table->setHidden(false);
    if (!data.uid().isEmpty()) {
        m_bindInfoData = data;
        m_isVerified = true;
        // Read as an integer: "" and text that is no number read 0.
        const int hour = TextNumbers::intValue(data.send_hour());
        // Worked: send_hour "9" gives row 0, while "0" or "" gives row 1; any other hour keeps the
        // row already set. Both fields get the same row, so "完成" sees no change until the user
        // picks another.
        if (hour == 9) {
            m_timeSelectRow = m_isChangeTimeSeting = 0;
        } else if (hour == 0) {
            m_timeSelectRow = m_isChangeTimeSeting = 1;
        }
    }
    // Reload so section sizes, titles, footer and check mark follow the new state.
    m_table->reloadData();
}

void LanQi_SubscribeSetViewController::onSendConfirmCodeActionSuccessWithData(const LQ_CommonResultData &data) {
    stopLoading();
    const QString result = data.retResult();
    // On "success" the helper shows the server's words; when the result is none of the known ones
    // and the message is empty, nothing is shown.
    if (result == QLatin1String("success")) {
        subscribeSetAlert(data.retMessage());
    } else if (result == QLatin1String("time") || result == QLatin1String("none") || !data.retMessage().isEmpty()) {
        // A code refused (too soon, no such number) says why, or the shared message; an
        // unexpected result still tells the shopper what the server said, when it said something.
        ScreenRequests::showAlert(data.retMessage());
    }
}

void LanQi_SubscribeSetViewController::onBindMobileActionSuccessWithData(const LQ_CommonResultData &data) {
    stopLoading();
    // An empty answer dictionary shows nothing; the loading state has already stopped.
    if (data.m_Dictionary().isEmpty()) return;
    const QString result = data.retResult();
    // An "exist" result asks with two buttons under tag 44: "确定", at index 1, sends the force
    // bind, and "取消" does nothing.
    if (result == QLatin1String("exist")) {
        auto *alert = new AlertView(ScreenRequests::kAlertTitle, ScreenRequests::failureWords(data.retMessage()), this,
                                    QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->setTag(kExistAlertTag);
        alert->show();
    } else if (result == QLatin1String("success")) {
        // The success alert carries tag 55; dismissing it posts the notice and leaves the screen.
        ScreenRequests::showAlert(data.retMessage(), QStringLiteral("确定"), kBindSuccessAlertTag, this);
    } else {
        // A result the screen does not know says only what its message says: never nothing.
        ScreenRequests::showAlert(data.retMessage());
    }
}

void LanQi_SubscribeSetViewController::onForceBindMobileActionSuccessWithData(const LQ_CommonResultData &data) {
    stopLoading();
    if (data.m_Dictionary().isEmpty()) return;
    // Whatever the result, the message alert carries tag 66, whose dismissal posts the notice and
    // goes back, as after a successful bind.
    ScreenRequests::showAlert(data.retMessage(), QStringLiteral("确定"), kForceBindAlertTag, this);
}

// The message is read from the request object; if it is gone an empty message is passed, and the
// shared message is shown. The screen stays open.
void LanQi_SubscribeSetViewController::onSuccessChangeMessageTime() {
    stopLoading();
    subscribeSetAlert(m_changeMessageTimeAction ? m_changeMessageTimeAction->retMessage() : QString());
}

// Every failed request lands here; re-enabling "完成" undoes the disable made by sendBindInfoAction.
void LanQi_SubscribeSetViewController::onRequestError(const Error &error) {
    stopLoading();
    if (m_completeButton) m_completeButton->setEnabled(true);
    subscribeSetAlert(error.description);
}

void LanQi_SubscribeSetViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    // Tags 44 and 9999 act only on index 1, "确定"; tags 55 and 66 act on any button.
    switch (alert->tag()) {
    case kExistAlertTag:
        if (buttonIndex == 1) sendForceBindMobileAction();
        break;
    case kBindSuccessAlertTag:
    case kForceBindAlertTag:
        // The subscription list observes this same text and reloads from page one.
        NotificationCenter::defaultCenter().post(kSubscribeSetSuccess);
        goBack();
        break;
    case kRebindAlertTag:
        if (buttonIndex == 1) {
            Analytics::current().event(QStringLiteral("chongxinbangding"));
            // Rebinding flips the screen back to unbound; the reload empties the phone field, adds
            // the code row and retitles the button "获取验证码".
            m_isVerified = false;
            m_table->reloadData();
        }
        break;
    default:
        break;
    }
}

// ---- input

bool LanQi_SubscribeSetViewController::checkPhoneInput() {
    // A missing field counts as empty, so it gets the "请输入手机号" alert.
    const QString text = m_phoneTextField ? m_phoneTextField->text() : QString();
    if (text.isEmpty()) {
        subscribeSetAlert(QStringLiteral("请输入手机号！"));
        return false;
    }
    // The format rule is YKStringUtility::isMobileNum's; an empty number never reaches it.
    if (!YKStringUtility::isMobileNum(text)) {
        subscribeSetAlert(QStringLiteral("请您输入正确的手机号！"));
        return false;
    }
    return true;
}

bool LanQi_SubscribeSetViewController::checkIdentifyingCodeInput() {
    // Only emptiness is checked here; a missing field is treated as empty.
    if (!m_identifyingCodeTextField || m_identifyingCodeTextField->text().isEmpty()) {
        subscribeSetAlert(QStringLiteral("请输入验证码！"));
        return false;
    }
    return true;
}

void LanQi_SubscribeSetViewController::completeSeetingButton() {
    Analytics::current().event(QStringLiteral("finishButtonPress"));
    // Bound with an unchanged hour just leaves. Example: the server row is 0 (9点) and the user
    // taps 凌晨0点; row 1 differs from 0, so the change request is sent.
    if (m_isVerified) {
        if (m_timeSelectRow != m_isChangeTimeSeting)
            sendChangeMessageTimeAction();
        else if (NavigationController *nav = navigationController())
            nav->popViewController(true);
        return;
    }
    // Unbound: "完成" binds with the typed code.
    confirmationButtonEvent();
}

void LanQi_SubscribeSetViewController::confirmationButtonEvent() {
    if (checkIdentifyingCodeInput()) sendBindMobileAction();
}

void LanQi_SubscribeSetViewController::rebindAndGetCodeButtonEvent() {
    // The number is checked in both states; when bound the field already holds the bound number
    // set by cellForRowAtIndexPath.
    if (!checkPhoneInput()) return;
    if (!m_isVerified) {
        sendSendConfirmCodeAction();
        return;
    }
    // Bound: a confirm alert with tag 9999 comes first; only its "确定" returns the screen to the
    // unbound form.
    auto *alert = new AlertView(ScreenRequests::kAlertTitle, QStringLiteral("是否确定要重新绑定?"), this,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(kRebindAlertTag);
    alert->show();
}

void LanQi_SubscribeSetViewController::tapGestureEvent() {
    if (m_phoneTextField) m_phoneTextField->resignFirstResponder();
    if (m_identifyingCodeTextField) m_identifyingCodeTextField->resignFirstResponder();
}

// False keeps a tap from closing the keyboard. Buttons and text fields take their own touch, and a
// widget whose parent is a cell lets the row be selected. A null widget lets the tap through.
bool LanQi_SubscribeSetViewController::gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touched) {
    if (!touched) return true;
    if (qobject_cast<Button *>(touched) || qobject_cast<TextField *>(touched)) return false;
    return !qobject_cast<TableViewCell *>(touched->parentWidget());
}

bool LanQi_SubscribeSetViewController::textFieldShouldReturn(TextField *field) {
    // Return on the phone field moves to the code field when that exists, which is only while
    // unbound; any other return closes the keyboard.
    if (field == m_phoneTextField && m_identifyingCodeTextField)
        m_identifyingCodeTextField->becomeFirstResponder();
    else
        field->resignFirstResponder();
    return true;
}

void LanQi_SubscribeSetViewController::keyboardWasShown(const QVariantMap &info) {
    // No keyboard that covers anything (a desktop's): the list stays where it is.
    const int keyboard = Keyboard::heightIn(info);
    if (keyboard <= 0 || !m_table) return;
    TableView *table = m_table;
    // The table shrinks to the screen height less 64 and the keyboard height: 568 - 64 - 216 =
    // 288.
    const qreal height = VedUrEroVuzoziva::screenHeight() - 64 - keyboard;
    ViewAnimation::animate(0.3, [table, height](ViewAnimation::Changes &c) {
        c.setFrame(table, QRectF(0, 0, table->width(), height));
    });
    // The content is scrolled to y 100 at once, outside the animation.
    table->setContentOffset(QPointF(0, 100));
}

void LanQi_SubscribeSetViewController::keyboardWasHidden() {
    if (!m_table) return;
    TableView *table = m_table;
    // Back to the resting height, the screen height less 152.
    const qreal height = subscribeSetTableHeight();
    ViewAnimation::animate(0.3, [table, height](ViewAnimation::Changes &c) {
        c.setFrame(table, QRectF(0, 0, table->width(), height));
    });
}

// ---- the list

QWidget *LanQi_SubscribeSetViewController::createTableViewTitle(const QString &text, bool type) {
    // A 300x40 holder with a label inset 15 and unlimited lines. type true gives a 14-point
    // left-aligned header title; false gives a 12-point red centered line, used for the rebind
    // footer. The caller takes the returned widget.
    auto *holder = new QWidget;
    View::setFrame(holder, QRectF(0, 0, 300, 40));
    auto *label = new Label(text, holder);
    label->setObjectName(QStringLiteral("titleLabel"));
    View::setFrame(label, QRectF(15, 0, 290, 40));
    label->setNumberOfLines(0);
    label->setBackgroundColor(Color::clear());
    if (type) {
        label->setFont(Fonts::system(14));
        label->setTextAlignment(TextAlignment::Left);
    } else {
        label->setFont(Fonts::system(12));
        label->setTextColor(Color::rgb(226, 36, 36));
        label->setTextAlignment(TextAlignment::Center);
    }
    return holder;
}

// Section 0 holds the two hours. Section 1 holds the phone row, plus the code row only while
// unbound.
int LanQi_SubscribeSetViewController::numberOfRowsInSection(TableView *, int section) {
    if (section == 0) return 2;
    return m_isVerified ? 1 : 2;
}

QWidget *LanQi_SubscribeSetViewController::viewForHeaderInSection(TableView *, int section) {
    if (section == 0) return createTableViewTitle(QStringLiteral("开售当时短信通知时间"), true);
    return createTableViewTitle(m_isVerified ? QStringLiteral("您的手机号码") : QStringLiteral("验证手机号"), true);
}

QWidget *LanQi_SubscribeSetViewController::viewForFooterInSection(TableView *, int section) {
    // Only the bound phone section has a footer; its height of 30 comes from
    // heightForFooterInSection.
    if (section == 1 && m_isVerified)
        return createTableViewTitle(QStringLiteral("重新绑定手机后您之前订阅的产品会全部清空"), false);
    return nullptr;
}

void LanQi_SubscribeSetViewController::createPhoneTextFieldIfNo(TableViewCell *cell) {
    // The field is created once and kept in a QPointer. Each call moves it into the given cell; if
    // that cell is deleted along with it, the pointer goes null and the next call builds a new
    // one.
    if (!m_phoneTextField) {
        m_phoneTextField = new TextField;
        m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
        View::setFrame(m_phoneTextField, QRectF(10, 7, 200, 30));
        m_phoneTextField->setClearButtonMode(TextFieldViewMode::WhileEditing);
        View::setTag(m_phoneTextField, 0);
        m_phoneTextField->setTextColor(Color::black());
        m_phoneTextField->setReturnKeyType(ReturnKeyType::Next);
        m_phoneTextField->setKeyboardType(KeyboardType::NumberPad);
        m_phoneTextField->setFont(Fonts::system(14));
        m_phoneTextField->setPlaceholderText(QStringLiteral("\t请输入您的手机号"));
        m_phoneTextField->setDelegate(this);
    }
    m_phoneTextField->setParent(cell->contentView());
    m_phoneTextField->show();
}

void LanQi_SubscribeSetViewController::createIdentifyingCodeTextFieldIfNo(TableViewCell *cell) {
    if (!m_identifyingCodeTextField) {
        m_identifyingCodeTextField = new TextField;
        m_identifyingCodeTextField->setObjectName(QStringLiteral("identifyingCodeTextField"));
        // 280 wide because no button shares this row; the phone field is 200 wide to leave room
        // for the button at x 214.
        View::setFrame(m_identifyingCodeTextField, QRectF(10, 7, 280, 30));
        m_identifyingCodeTextField->setClearButtonMode(TextFieldViewMode::WhileEditing);
        View::setTag(m_identifyingCodeTextField, 1);
        m_identifyingCodeTextField->setReturnKeyType(ReturnKeyType::Done);
        m_identifyingCodeTextField->setKeyboardType(KeyboardType::NumberPad);
        m_identifyingCodeTextField->setFont(Fonts::system(14));
        m_identifyingCodeTextField->setPlaceholderText(QStringLiteral("\t请输入4位验证码"));
        m_identifyingCodeTextField->setDelegate(this);
    }
    m_identifyingCodeTextField->setParent(cell->contentView());
    m_identifyingCodeTextField->show();
}

void LanQi_SubscribeSetViewController::createBindButtonIfNo(TableViewCell *cell) {
    if (!m_rebindAndGetCodeButton) {
        m_rebindAndGetCodeButton = new Button(Button::Type::Custom);
        m_rebindAndGetCodeButton->setObjectName(QStringLiteral("rebindAndGetCodeButton"));
        View::setFrame(m_rebindAndGetCodeButton, QRectF(214, 8, 72, 28));
        m_rebindAndGetCodeButton->titleLabel()->setFont(Fonts::system(12));
        m_rebindAndGetCodeButton->setTitleColor(Color::white(153.0 / 255));
        m_rebindAndGetCodeButton->setBackgroundImage(
            stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreySmall")), 16, 0));
        m_rebindAndGetCodeButton->addTarget(this, ControlEvent::TouchUpInside,
                                            [this](Control *, const TouchEvent &) { rebindAndGetCodeButtonEvent(); });
    }
    // The title is set on every call, since the one button serves both states.
    m_rebindAndGetCodeButton->setTitle(m_isVerified ? QStringLiteral("重新绑定") : QStringLiteral("获取验证码"));
    m_rebindAndGetCodeButton->setParent(cell->contentView());
    m_rebindAndGetCodeButton->show();
}

TableViewCell *LanQi_SubscribeSetViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    TableViewCell *cell = table->dequeueReusableCell(kSubscribeSetCellIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Value1, kSubscribeSetCellIdentifier);
        cell->setBackgroundColor(Color::whiteColor());
        cell->textLabel()->setFont(Fonts::system(14));
        cell->textLabel()->setHighlightedTextColor(Color::black());
    }
    // A reused cell keeps only what its row shows: the controls move to the cell of their row.
    for (QWidget *control : {static_cast<QWidget *>(m_phoneTextField.data()),
                             static_cast<QWidget *>(m_identifyingCodeTextField.data()),
                             static_cast<QWidget *>(m_rebindAndGetCodeButton.data())})
        if (control && control->parentWidget() == cell->contentView()) control->hide();
    // One identifier serves both sections, so whatever either section sets is cleared before the
    // row is filled.
    cell->setAccessoryView(nullptr);
    cell->textLabel()->setText(QString());
    cell->setSelectedBackgroundView(nullptr);

    if (indexPath.section == 0) {
        cell->setSelectionStyle(TableViewCell::SelectionStyle::Blue);
        cell->textLabel()->setText(indexPath.row == 0 ? QStringLiteral("早上9点") : QStringLiteral("凌晨0点"));
        // Each time row gets a new selected background with radius 10; row 0 and row 1 pass
        // different corner masks.
        auto *selected = new LQTableGroupedBackgroundView(QRectF(0, 0, 300, 42));
        View::setBackgroundColor(selected, Color::white(245.0 / 255));
        selected->setRadius(10);
        selected->setCorners(indexPath.row == 0 ? (1 | 2) : (4 | 8));
        cell->setSelectedBackgroundView(selected);
        // Only the row matching m_timeSelectRow carries the check mark.
        if (indexPath.row == m_timeSelectRow) cell->setAccessoryView(subscribeSetCheckMark());
        return cell;
    }
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    if (indexPath.row == 0) {
        createPhoneTextFieldIfNo(cell);
        // While unbound the field is emptied on every reload, so typed digits do not survive
        // reloadData.
        m_phoneTextField->setText(m_isVerified ? m_bindInfoData.phone_number() : QString());
        createBindButtonIfNo(cell);
    } else {
        createIdentifyingCodeTextFieldIfNo(cell);
    }
    return cell;
}

// Only section 0 reacts, and tapping the row already checked does nothing. The check mark moves
// between the visible cells without a reload, and nothing is sent until "完成".
void LanQi_SubscribeSetViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != 0 || indexPath.row == m_timeSelectRow) return;
    if (TableViewCell *old = table->cellForRowAtIndexPath({0, m_timeSelectRow})) old->setAccessoryView(nullptr);
    if (TableViewCell *chosen = table->cellForRowAtIndexPath(indexPath)) chosen->setAccessoryView(subscribeSetCheckMark());
    m_timeSelectRow = indexPath.row;
}
