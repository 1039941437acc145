/*
 * Builds the lottery join form as a three-row table and drives it through three server requests.
 * On each appearance a status request decides whether the form shows at all, and its answer seeds
 * the known mobile number and the address. Row 0 shows the chosen address or an add-address
 * button. Row 1 shows either number-and-code fields or the known number, and row 2 holds the join
 * button. Typed text is copied from the fields into m_typedPhone and m_verifyCode, which the code
 * and join requests read. Alerts tagged with the class's tags come back through
 * alertViewDidDismissWithButtonIndex, which leaves, reloads or opens login.
 */
#include "lottery/purchase/LanQiLotteryPayCenterViewController.h"

#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKStringUtility.h"
#include "foundation/YKUserDataInfo.h"
#include "lottery/LotteryForms.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "shell/Go2PageUtility.h"
#include "ui/Keyboard.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/Buttons.h"

#include <QRegularExpression>
#include <QtMath>
#include "views/ScreenRequests.h"

namespace {

// Grey for the titles of the small grey buttons: 177 of 255 on each channel.
const QColor kGreyTitle = Color::white(177.0 / 255.0);

// A white backing panel for a row. Its tag (900 to 903) lets the shared border be drawn on it
// later. It lets touches pass through to the controls above it.
QWidget *ground(QWidget *parent, const QRectF &frame, int tag) {
    auto *view = new QWidget(parent);
    View::setFrame(view, frame);
    View::setTag(view, tag);
    View::setBackgroundColor(view, Color::whiteColor());
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// A small button over a grey picture stretched with caps of 14 and 0, so one narrow picture fits
// any width.
Button *greyButton(QWidget *parent, const QRectF &frame, const QString &title) {
    auto *button = new Button(parent);
    View::setFrame(button, frame);
    button->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(QStringLiteral("ButtonGreySmall.png")), 14, 0));
    button->setTitle(title);
    button->setTitleColor(kGreyTitle);
    button->titleLabel()->setFont(Fonts::boldSystem(12));
    return button;
}

// A number-pad input with the given tag. The tags 201 and 202 are how the controller tells the
// phone field from the code field.
TextField *field(QWidget *parent, const QRectF &frame, int tag, const QString &placeholder) {
    auto *input = new TextField(parent);
    View::setFrame(input, frame);
    View::setTag(input, tag);
    input->setPlaceholderText(placeholder);
    input->setFont(Fonts::system(14));
    input->setKeyboardType(KeyboardType::NumberPad);
    return input;
}

// A label that ignores touches, so a tap on it falls through to the row beneath and selects the
// row.
Label *label(QWidget *parent, const QRectF &frame, const QString &text, const QFont &font) {
    auto *out = new Label(text, parent);
    View::setFrame(out, frame);
    out->setFont(font);
    out->setAttribute(Qt::WA_TransparentForMouseEvents);
    return out;
}

// The address line shown in the address cell. heightForRowAtIndexPath measures this same text, so
// both go through here and stay in step.
QString compactAddress(const LQ_AddressItemData &address) { return LanQiStatusUtility::comminuteAddress(address.address()); }

// Measures the address the way the address label lays it out: 14-point text wrapping by character
// within 255 points, capped at 300 tall. The cell layout and the row height both rest on this, so
// font, width or wrap mode must change here and in the label together.
QSizeF addressSize(const QString &text) {
    Label probe(text);
    probe.setFont(Fonts::system(14));
    probe.setNumberOfLines(0);
    probe.setLineBreakMode(LineBreakMode::CharacterWrap);
    return probe.sizeThatFits(QSizeF(255, 300));
}

}  // namespace

// ---- Cells

LanQiLotteryPayCenterTableCell::LanQiLotteryPayCenterTableCell(Kind kind, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent), m_kind(kind) {
    // Rows are not highlighted on tap, but didSelectRowAtIndexPath still runs.
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    switch (kind) {
    case Kind::AddAddress:
        // The ground shares the button's frame, so the border drawn later by
        // initwithBgCellframe(0) outlines the button.
        ground(content, QRectF(14, 10, 292, 50), 900);
        m_userInfo = new Button(content);
        View::setFrame(m_userInfo, QRectF(14, 10, 292, 50));
        m_userInfo->setTitle(QStringLiteral("+ 添加收货地址"));
        m_userInfo->setTitleColor(Color::gray());
        m_userInfo->titleLabel()->setFont(Fonts::boldSystem(15));
        break;
    case Kind::NumberAndCode:
        // Two grounds: the upper one sits behind the phone field and its button, the lower one
        // behind the code field. initwithBgCellframe(1) borders both.
        ground(content, QRectF(14, 10, 292, 50), 901);
        ground(content, QRectF(14, 66, 292, 44), 902);
        m_phone = field(content, QRectF(24, 20, 176, 30), 201, QStringLiteral("请输入手机号"));
        m_verifyCode = greyButton(content, QRectF(206, 20, 92, 30), QStringLiteral("获取验证码"));
        m_code = field(content, QRectF(24, 73, 272, 30), 202, QStringLiteral("请输入4位验证码"));
        m_code->setKeyboardType(KeyboardType::Default);  // a pasted code may carry blanks
        break;
    case Kind::KnownNumber:
        // No ground is made here, so initwithBgCellframe would find nothing; the controller does
        // not call it for this kind.
        m_mobile = label(content, QRectF(24, 10, 190, 20), QString(), Fonts::system(14));
        m_change = greyButton(content, QRectF(226, 6, 70, 28), QStringLiteral("修改"));
        break;
    }
}

// Borders the ground tagged 900 + row. Row 0 finds the add-address ground (900) and row 1 the
// phone ground (901), and row 1 also borders the code ground (902). A tag that is not found is
// skipped, so a row number that does not match the cell's kind does nothing.
void LanQiLotteryPayCenterTableCell::initwithBgCellframe(int row) {
    if (QWidget *view = View::viewWithTag(contentView(), 900 + row)) YKButtonUtility::setCommonViewBg(view);
    if (row == 1)
        if (QWidget *view = View::viewWithTag(contentView(), 902)) YKButtonUtility::setCommonViewBg(view);
}

LanQigo2LotteryPaybuttonTableCell::LanQigo2LotteryPaybuttonTableCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("go2LotteryPayIdentifier"), parent) {
    setSelectionStyle(SelectionStyle::None);
    m_join = new Button(contentView());
    View::setFrame(m_join, QRectF(14, 12, 292, 44));
    // A red picture stretched with a cap of 22, under the button that runs goTogetLottery.
    m_join->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonRedLarge")), 22, 0));
    m_join->setTitle(QStringLiteral("参加抽奖"));
    m_join->setTitleColor(Color::whiteColor());
    m_join->titleLabel()->setFont(Fonts::boldSystem(16));
}

LanQiLotteryAddressTableCell::LanQiLotteryAddressTableCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("AddressTableIdentifier"), parent) {
    setSelectionStyle(SelectionStyle::None);
    // The ground starts 80 tall and gets its border at that size. showAddress resizes it and draws
    // the border again.
    m_ground = ground(contentView(), QRectF(14, 10, 292, 80), 903);
    YKButtonUtility::setCommonViewBg(m_ground);
    label(m_ground, QRectF(12, 4, 200, 18), QStringLiteral("收货信息"), Fonts::boldSystem(13))->setTextColor(Color::gray());
    m_name = label(m_ground, QRectF(12, 24, 255, 21), QString(), Fonts::boldSystem(14));
    m_address = label(m_ground, QRectF(12, 47, 255, 21), QString(), Fonts::system(14));
    m_address->setNumberOfLines(0);
    // Wraps by character to match the measurement in addressSize, so the measured height fits the
    // text.
    m_address->setLineBreakMode(LineBreakMode::CharacterWrap);
    m_phone = label(m_ground, QRectF(12, 68, 280, 21), QString(), Fonts::system(14));
    m_disclosure = new ImageView(Extend::noCacheImageNamed(QStringLiteral("com_garyArrowhead.png")), contentView());
    View::setFrame(m_disclosure, QRectF(290, 40, 8, 14));
}

// Lays the cell out around the measured address height h. For an address with h = 42, the phone
// line moves to y 88 and the ground becomes 117 tall. The cell becomes 137 tall, the same 42 + 95
// that heightForRowAtIndexPath returns. The 14-point arrow moves to y 10 + 58.5 - 7 = 61.5,
// centred on the ground.
void LanQiLotteryAddressTableCell::showAddress(const LQ_AddressItemData &address) {
    m_name->setText(QStringLiteral("%1（姓名）").arg(address.receiver_name()));
    m_phone->setText(QStringLiteral("%1（电话）").arg(address.mobile()));
    const QString text = compactAddress(address);
    m_address->setText(text);
    const QSizeF size = addressSize(text);
    const qreal h = qCeil(size.height());
    // The width is rounded up as well as the height, so the measured text is not clipped.
    View::setFrame(m_address, QRectF(12, 47, qCeil(size.width()), h));
    View::setFrame(m_phone, QRectF(12, h + 46, 280, 21));
    View::setFrame(m_ground, QRectF(14, 10, 292, h + 75));
    // Its rounded mask is cut to the size it had when it was set: set again for the new height.
    YKButtonUtility::setCommonViewBg(m_ground);
    View::setFrame(this, QRectF(0, 0, 320, h + 95));
    const QRectF arrow = View::frame(m_disclosure);
    View::setFrame(m_disclosure, QRectF(arrow.x(), 10 + (h + 75) / 2 - arrow.height() / 2, arrow.width(), arrow.height()));
}

// ---- The form

LanQiLotteryPayCenterViewController::LanQiLotteryPayCenterViewController(const QString &hashID, QWidget *parent)
    : BaseViewController(parent), m_hashID(hashID) {
    setNibName(QStringLiteral("LanQiLotteryPayCenterViewController"));
}

// Each of the three request pointers is handed over for cancelling as the controller goes away.
LanQiLotteryPayCenterViewController::~LanQiLotteryPayCenterViewController() {
    ScreenRequests::cancelRequest(m_statusAction.data());
    ScreenRequests::cancelRequest(m_codeAction.data());
    ScreenRequests::cancelRequest(m_joinAction.data());
}

void LanQiLotteryPayCenterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    openSwipeRightRecognizer();
    View::setBackgroundColor(this, Color::rgb(245, 245, 245));
    m_table = new TableView(TableView::Style::Plain, this);
    // The table is the screen height less 64 points. Scrolling is off, so only moveContent shifts
    // it, to lift the fields above the keyboard.
    View::setFrame(m_table, QRectF(0, 0, 320, DeviceInfo::current().screenSize.height() - 20 - 44));
    m_table->setBackgroundColor(Color::clear());
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->setScrollEnabled(false);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // The table stays hidden until a status answer says the form applies.
    m_table->hide();
}

void LanQiLotteryPayCenterViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kTitle);
    // Only a logged-in user is asked, and only until one status answer has arrived. After that,
    // coming back from the address screen keeps the form and its typed text.
    if (YKUserInfoUtility::isUserLogin() && !m_isRequestSuccess) {
        startLoading();
        m_table->hide();
        ScreenRequests::requestFor(m_statusAction, this)->startLotteryStatusActionWithHashID(m_hashID);
    }
}

void LanQiLotteryPayCenterViewController::viewWillDisappear(bool animated) {
    Analytics::current().endPage(kTitle);
    // A stage request cut short here is sent again on the next appearance.
    for (LanqiBaseAction *action : {static_cast<LanqiBaseAction *>(m_statusAction.data()),
                                    static_cast<LanqiBaseAction *>(m_codeAction.data()),
                                    static_cast<LanqiBaseAction *>(m_joinAction.data())})
        if (action) action->cancelRequest();
    endEditing();
    BaseViewController::viewWillDisappear(animated);
}

// An answer without words of its own (an unknown result, an empty message) gets the shared one.
void LanQiLotteryPayCenterViewController::alert(const QString &message, int tag, AlertViewDelegate *delegate) {
    ScreenRequests::showAlert(message, QStringLiteral("确定"), tag, delegate);
}

// Handles the status answer. allow_join "0" ends in an alert whose dismissal leaves the screen.
// Otherwise only the need_validation and ever_validated results fill and show the table, and any
// other result leaves it hidden. A blank mobile or a missing address in the answer keeps what is
// already held, so an address picked earlier survives.
void LanQiLotteryPayCenterViewController::onLotteryStatusActionSuccessWithData(const LQ_LotteryStatusData &data) {
    stopLoading();
    m_isRequestSuccess = true;
    const QString result = data.result();
    if (data.allow_join() == QLatin1String("0")) {
        const QString message = result == QLatin1String("error")          ? QStringLiteral("系统错误,请重试")
                                : result == QLatin1String("expired")      ? QStringLiteral("抽奖已经结束")
                                : result == QLatin1String("participated") ? QStringLiteral("已经参加过了")
                                                                          : QString();
        alert(message, kStageAlertTag, this);
        return;
    }
    if (result != QLatin1String("need_validation") && result != QLatin1String("ever_validated")) return;
    m_status = data;
    if (!data.mobile().isEmpty()) m_mobile = data.mobile();
    if (data.address()) m_address = data.address();
    m_table->reloadData();
    m_table->show();
}

// Each row shape has its own reuse identifier. Row 0 is the address card when an address is held,
// else the add-address button. Row 1 is the number-and-code pair while no mobile is known, else
// the known number. Row 2 is the join button. Button targets are added only when a cell is first
// made, so a reused cell does not gather a second handler.
TableViewCell *LanQiLotteryPayCenterViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    if (indexPath.row == 0 && m_address) {
        auto *cell = qobject_cast<LanQiLotteryAddressTableCell *>(table->dequeueReusableCell(QStringLiteral("AddressTableIdentifier")));
        if (!cell) cell = new LanQiLotteryAddressTableCell;
        cell->showAddress(*m_address);
        return cell;
    }
    if (indexPath.row == 0) {
        auto *cell = qobject_cast<LanQiLotteryPayCenterTableCell *>(table->dequeueReusableCell(QStringLiteral("LotteryUserInfoIdentifier")));
        if (!cell) {
            cell = new LanQiLotteryPayCenterTableCell(LanQiLotteryPayCenterTableCell::Kind::AddAddress,
                                                      QStringLiteral("LotteryUserInfoIdentifier"));
            cell->m_button_userinfo()->addTarget(this, ControlEvent::TouchUpInside,
                                                 [this](Control *, const TouchEvent &) { go2addAddressManagement(); });
        }
        cell->initwithBgCellframe(0);
        return cell;
    }
    if (indexPath.row == 1 && m_mobile.isEmpty()) {
        auto *cell = qobject_cast<LanQiLotteryPayCenterTableCell *>(table->dequeueReusableCell(QStringLiteral("CheckPasswordIdentifier")));
        if (!cell) {
            cell = new LanQiLotteryPayCenterTableCell(LanQiLotteryPayCenterTableCell::Kind::NumberAndCode,
                                                      QStringLiteral("CheckPasswordIdentifier"));
            cell->m_button_verifyCode()->addTarget(this, ControlEvent::TouchUpInside,
                                                   [this](Control *, const TouchEvent &) { LanQiGetverifyCode(); });
            cell->m_textfield_phoneNum()->setDelegate(this);
            cell->codeField()->setDelegate(this);
        }
        cell->initwithBgCellframe(1);
        // reloadData rebuilds this row, so the last typed number kept in m_typedPhone is put back.
        // The code field is not refilled.
        if (!m_typedPhone.isEmpty()) cell->m_textfield_phoneNum()->setText(m_typedPhone);
        return cell;
    }
    if (indexPath.row == 1) {
        auto *cell = qobject_cast<LanQiLotteryPayCenterTableCell *>(table->dequeueReusableCell(QStringLiteral("CheckoutPhoneNumIdentifier")));
        if (!cell) {
            cell = new LanQiLotteryPayCenterTableCell(LanQiLotteryPayCenterTableCell::Kind::KnownNumber,
                                                      QStringLiteral("CheckoutPhoneNumIdentifier"));
            cell->m_button_change()->addTarget(this, ControlEvent::TouchUpInside,
                                               [this](Control *, const TouchEvent &) { changePhoneNumber(); });
        }
        cell->m_label_mobile()->setText(m_mobile);
        return cell;
    }
    auto *cell = qobject_cast<LanQigo2LotteryPaybuttonTableCell *>(table->dequeueReusableCell(QStringLiteral("go2LotteryPayIdentifier")));
    if (!cell) {
        cell = new LanQigo2LotteryPaybuttonTableCell;
        cell->m_button_goLottery()->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { goTogetLottery(); });
    }
    return cell;
}

qreal LanQiLotteryPayCenterViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // Must match each cell's layout. The address row is its measured text height plus 95, as in
    // showAddress, and 70 without an address. Row 1 is 120 for the two input rows or 40 for the
    // known number. Every later row is 558.
    if (indexPath.row == 0) return m_address ? qCeil(addressSize(compactAddress(*m_address)).height()) + 95 : 70;
    if (indexPath.row == 1) return m_mobile.isEmpty() ? 120 : 40;
    return 558;
}

void LanQiLotteryPayCenterViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // Any tap first drops the keyboard lift and ends editing; only row 0 leads anywhere.
    moveContent(0, true);
    endEditing();
    if (indexPath.row == 0) go2addAddressManagement();
}

// ---- Address and keyboard

void LanQiLotteryPayCenterViewController::go2addAddressManagement() {
    // The address screen may answer after this controller is gone; the guarded pointer turns such
    // a late answer into nothing.
    QPointer<LanQiLotteryPayCenterViewController> self(this);
    // Passes 1 and the held address's id, or an empty id when no address is held.
    Go2PageUtility::pushAddressManagementController(
        this,
        [self](const QVariant &address) {
            if (self) self->addressSelectDelegate(LotteryForms::chosenAddress(address));
        },
        1, m_address ? m_address->address_id() : QString());
}

// Drops the held address before looking at the choice, so an empty choice leaves none held and
// goTogetLottery then asks for one. Only a real address reloads the table.
void LanQiLotteryPayCenterViewController::addressSelectDelegate(const std::optional<LQ_AddressItemData> &address) {
    m_address.reset();
    if (!address) return;
    m_address = address;
    m_table->reloadData();
}

void LanQiLotteryPayCenterViewController::textFieldDidBeginEditing(TextField *input) {
    // Recorded before the keyboard check, so takeActiveFieldText and endEditing work even when the
    // form is not lifted.
    m_activeField = input;
    // The lift makes room for a keyboard; with none that covers anything the form stays put.
    if (Keyboard::height() <= 0) return;
    const bool phone = View::tag(input) == 201;
    // Lifts the table by 57 for the phone field and 97 for the code field, or by 117 and 147 when
    // the address card fills row 0.
    moveContent(phone ? (m_address ? 117 : 57) : (m_address ? 147 : 97), true);
}

void LanQiLotteryPayCenterViewController::textFieldDidEndEditing(TextField *input) {
    // Keeps the text once editing ends, since reloadData may replace the field.
    if (View::tag(input) == 201) m_typedPhone = input->text();
    if (View::tag(input) == 202) m_verifyCode = input->text();
}

// A button tapped while a field is still being edited has not had its end-editing call yet, so the
// live text is copied here first.
void LanQiLotteryPayCenterViewController::takeActiveFieldText() {
    if (!m_activeField) return;
    if (View::tag(m_activeField) == 201) m_typedPhone = m_activeField->text();
    if (View::tag(m_activeField) == 202) m_verifyCode = m_activeField->text();
}

void LanQiLotteryPayCenterViewController::endEditing() {
    if (m_activeField) m_activeField->resignFirstResponder();
}

void LanQiLotteryPayCenterViewController::moveContent(qreal offset, bool animated) {
    m_table->setContentOffset(QPointF(0, offset), animated);
}

// ---- Code, number and join

void LanQiLotteryPayCenterViewController::LanQiGetverifyCode() {
    // Reads the live text before checking it; otherwise a number still being typed would be judged
    // by the last stored one.
    takeActiveFieldText();
    if (!YKStringUtility::isMobileNum(m_typedPhone)) {
        alert(QStringLiteral("请输入有效手机号."));
        return;
    }
    // Loading stops in the success handler, which shows the server's own message.
    startLoading();
    ScreenRequests::requestFor(m_codeAction, this)->startSendLotteryVerifyCodeActionWithHashID(m_hashID, m_typedPhone);
    endEditing();
    moveContent(0, false);
}

void LanQiLotteryPayCenterViewController::onSendLotteryVerifyCodeActionSuccessWithData(const LQ_CommonResultData &data) {
    stopLoading();
    // Shown without a tag, so dismissing it changes nothing.
    alert(data.retMessage());
}

// Asks before dropping the known number. A confirm (button 1) in the dismissal handler clears it,
// and row 1 turns into the number-and-code fields.
void LanQiLotteryPayCenterViewController::changePhoneNumber() {
    auto *view = new AlertView(QStringLiteral("小琪提示"), QStringLiteral("是否确定要修改绑定的手机?"), this,
                               QStringLiteral("忽略"), {QStringLiteral("确定")});
    view->setTag(kChangeAlertTag);
    view->show();
}

void LanQiLotteryPayCenterViewController::goTogetLottery() {
    // Checks in order: an address, then a valid number either typed or already known, then, only
    // when no number is known, a code that is four digits after trimming. With m_verifyCode " 1234
    // " the code sent is "1234"; "123" or "12a4" stops at the alert.
    takeActiveFieldText();
    if (!m_address) {
        alert(QStringLiteral("收货地址不能为空."));
        return;
    }
    if (!YKStringUtility::isMobileNum(m_typedPhone) && !YKStringUtility::isMobileNum(m_mobile)) {
        alert(QStringLiteral("请输入有效手机号."));
        return;
    }
    // The code must be four digits once blanks are trimmed, and is sent trimmed.
    const QString code = YKStringUtility::stripWhiteSpace(m_verifyCode);
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (m_mobile.isEmpty() && !fourDigits.match(code).hasMatch()) {
        alert(QStringLiteral("请输入4位有效验证码."));
        return;
    }
    endEditing();
    moveContent(0, true);
    startLoading();
    // An empty code is sent as no code, and the last argument is always none here.
    ScreenRequests::requestFor(m_joinAction, this)
        ->startJoinLotteryActionWithHashID(m_hashID, m_address->address_id(),
                                           code.isEmpty() ? LQOptionalText() : LQOptionalText(code), std::nullopt);
}

// Each known result maps to its own words and goes out tagged kJoinAlertTag. The dismissal handler
// decides to leave by comparing the alert's text with the success and already-joined wording, so
// those two strings must stay identical here and there.
void LanQiLotteryPayCenterViewController::onJoinLotteryActionSuccessWithData(const LQ_CommonResultData &data) {
    stopLoading();
    const QString result = data.retResult();
    const QString message = result == QLatin1String("success")            ? QStringLiteral("参与成功")
                            : result == QLatin1String("error")             ? QStringLiteral("系统错误，请重试")
                            : result == QLatin1String("verify_code")       ? QStringLiteral("验证码不正确")
                            : result == QLatin1String("address")           ? QStringLiteral("地址不正确或者不存在")
                            : result == QLatin1String("not_found")         ? QStringLiteral("不存在这个抽奖")
                            : result == QLatin1String("expiredORhistory")  ? QStringLiteral("抽奖已经结束")
                            : result == QLatin1String("participated")      ? QStringLiteral("已经参加过了")
                                                                           : QString();
    alert(message, kJoinAlertTag, this);
}

// Routes each tagged alert. The stage alert always leaves, and the change alert acts only on
// button 1. The join alert leaves on success or an earlier entry, and otherwise drops the lift so
// the form can be corrected. The re-login alert opens login with 1 and this controller.
void LanQiLotteryPayCenterViewController::alertViewDidDismissWithButtonIndex(AlertView *view, int buttonIndex) {
    if (!view) return;
    switch (view->tag()) {
    case kStageAlertTag: goBack(); return;
    case kChangeAlertTag:
        if (buttonIndex == 1) {
            m_mobile.clear();
            m_table->reloadData();
        }
        return;
    case kJoinAlertTag:
        if (view->message() == QStringLiteral("参与成功") || view->message() == QStringLiteral("已经参加过了")) goBack();
        moveContent(0, true);
        return;
    case kReLoginAlertTag: Go2PageUtility::showloginViewController(nullptr, {}, QVariant(), 1, this); return;
    default: return;
    }
}
