/*
 * Implements the address form shared by the new-address and edit screens, and both of those
 * screens. The base class keeps the form in m_data. The picker writes the region through
 * cityPicker and refreshAddressData, and text fields write their rows when editing ends.
 * readTextFields pulls every typed row before checkUserInput validates. The new-address screen
 * sends one add and leaves after its success alert. The edit screen loads the stored address and
 * splits its text into fields, then saves by adding the edited copy and, once that succeeds,
 * deleting the old id; m_deleting, m_added and m_earlierCopyKept carry that sequence across
 * retries and failures.
 */
#include "checkout/AddressViewController.h"

#include "foundation/YKStringHelper.h"
#include "foundation/YKStringUtility.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/StatusUtility.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ViewAnimation.h"
#include "views/LQHelper.h"
#include "views/LQLableAndTextFieldCell.h"
#include "views/ScreenRequests.h"
#include "shell/VedUrEroVuzoziva.h"

namespace {

// Posted when the address book has changed. The success-alert dismissal posts it, and so does the
// edit screen when a failure comes after its new copy was already added.
const QString kNewAddressNotice = QStringLiteral("YK_NEWADDRESS_SUCCESS");
const QString kAlertTitle = QStringLiteral("小琪提示");
// Only the height is named; the picker is 320 wide, sits at y = screenHeight while hidden and at
// screenHeight - kPickerHeight while shown.
constexpr int kPickerHeight = 216;

// Wraps the text as a JSON string value so YKStringHelper's normalisation can be applied to plain
// QStrings.
QString strOrEmpty(const QString &text) { return YKStringHelper::strOrEmpty(QJsonValue(text)); }

// Text made only of whitespace counts as empty, so a name of blanks fails checkUserInput.
bool isEmptyText(const QString &text) { return trimWhitespace(text).isEmpty(); }

using ScreenRequests::cancelRequest;
using ScreenRequests::requestFor;

}  // namespace

// ---- AddressViewController

AddressViewController::AddressViewController(QWidget *parent) : BaseViewController(parent) {}

// Observers go first so no keyboard notification reaches a form being destroyed. The picker may be
// parented to the window's overlay host rather than this widget, so it is deleted here; the
// QPointer is null if it is already gone.
AddressViewController::~AddressViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The picker lives in the window; it leaves with its form.
    if (m_picker)
        delete m_picker.data();
}

Button *AddressViewController::rightButton() const { return m_rightButton.data(); }

// Screen height less 20, 44 and 48; keyboardWillShow subtracts the keyboard height in place of 48,
// and keyboardWillHide animates back to this value.
qreal AddressViewController::normalTableHeight() const { return VedUrEroVuzoziva::screenHeight() - 20 - 44 - 48; }

void AddressViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::barButtonItemWithImage(
        Bundle::imageNamed(QStringLiteral("NavButtonBack")), this, [this] { backsNextControllerEvent(); }));
    // False on the new-address form until row 0 is tapped. The edit screen sets it true right
    // after this call.
    m_isChosePickDataType = false;
    // Starts from a default-constructed addressData; the edit screen fills it once its detail
    // request answers.
    m_data = addressData();

    m_table = new TableView(TableView::Style::Grouped, this);
    View::setFrame(m_table, QRectF(0, 0, DeviceInfo::current().screenSize.width(), normalTableHeight()));
    m_table->setSeparatorColor(Color::rgb(238, 238, 238));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    // Above everything of the screen: in the window, below its bottom edge until shown.
    QWidget *host = Window::overlayHost();
    // Starts one screen height down, just below the bottom edge, and hidden; pickerviewShow slides
    // it up by kPickerHeight. When the window offers no overlay host, this screen is the parent.
    m_picker = new YKCityPickerView(QRect(0, VedUrEroVuzoziva::screenHeight(), 320, kPickerHeight), host ? host : this);
    m_picker->hide();
    m_picker->setDelegate(this);
    m_picker->setDataSource(this);

    // gestureRecognizerShouldReceiveTouch limits this tap to the table background, so tapping a
    // row still selects it or focuses its field.
    auto *tap = new TapGestureRecognizer(this, [this](GestureRecognizer *) { tapGestureEvent(); });
    tap->setDelegate(this);
    openSwipeRightRecognizer();
    // Both keyboard observers are removed in the destructor.
    NotificationCenter::defaultCenter().addObserver(
        this, Keyboard::WillShowNotification, [this](const Notification &n) { keyboardWillShow(n); });
    NotificationCenter::defaultCenter().addObserver(
        this, Keyboard::WillHideNotification, [this](const Notification &n) { keyboardWillHide(n); });
}

void AddressViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Slides the picker away so it does not stay in the window's overlay after this screen has
    // gone.
    pickerViewHiden();
}

void AddressViewController::setRightButtonTitle(const QString &title, std::function<void()> action) {
    // Subclasses disable this button while a request runs and enable it again on success, error or
    // expired login.
    m_rightButton = UIBarButtonItem_Additionals::barButtonItemWithTitle(title, this, std::move(action));
    navigationItem()->setRightBarView(m_rightButton);
}

void AddressViewController::backsNextControllerEvent() {
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// Null when the table gives no cell for the row or the cell is another type; every caller checks.
TextField *AddressViewController::textFieldAtRow(int row) const {
    auto *cell = qobject_cast<LQLableAndTextFieldCell *>(m_table->cellForRowAtIndexPath({0, row}));
    return cell ? cell->contentTextField() : nullptr;
}

// Shows the city alone when it is the province plus 市, and one name when both are equal. E.g. 北京 /
// 北京市 / 朝阳区 gives 北京市朝阳区, while 广东省 / 广州市 / 天河区 joins all three.
QString AddressViewController::regionText(const QString &province, const QString &city,
                                          const QString &area) {
    QString p = province;
    const QString &c = city;
    if (c == p + QStringLiteral("市"))
        p.clear();
    if (p == c)
        return p + area;
    return p + c + area;
}

// Gives province-city-area, one blank, then the street, e.g. "A-B-C street". comminuteAddress
// splits this shape back at the first blank and at the hyphens.
QString AddressViewController::addressText(const addressData &data) {
    return strOrEmpty(data.mprovince) + u'-' + strOrEmpty(data.mcity) + u'-' + strOrEmpty(data.marea) +
           u' ' + strOrEmpty(data.maddressdetail);
}

TableViewCell *AddressViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<LQLableAndTextFieldCell *>(table->dequeueReusableCell(QStringLiteral("addAddress")));
    if (!cell) {
        cell = new LQLableAndTextFieldCell(QStringLiteral("addAddress"));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        // Delegate and keyboard are set once, when the cell is made. Everything that depends on
        // the row is set below on every call, since a reused cell may have served another row.
        cell->contentTextField()->setDelegate(this);
        cell->contentTextField()->setKeyboardType(KeyboardType::Default);
    }
    static const char *const titles[] = {"省市区", "街道地址", "收货人", "手机号码"};
    // Clamped to the four rows numberOfRowsInSection reports, which also keeps the titles index in
    // range.
    const int row = qBound(0, indexPath.row, 3);
    cell->titleLable()->setText(QString::fromUtf8(titles[row]));
    TextField *field = cell->contentTextField();
    // The tag is the row number; textFieldDidEndEditing, textFieldShouldReturn and the length
    // check all dispatch on it.
    View::setTag(field, row);
    // Row 0 is read-only; a tap on it reaches didSelectRowAtIndexPath, which opens the picker.
    field->setEnabled(row != 0);
    if (row == 0) {
        // The region is chosen with the picker, yet it reads as plainly as the typed rows.
        QPalette palette = field->palette();
        palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
        field->setPalette(palette);
    }
    // A long region shows its start; it is never typed into.
    field->setElidesWhileIdle(row == 0);
    // Rows 0 to 2 show Next, which textFieldShouldReturn turns into focus on the following row;
    // the mobile row ends the chain.
    field->setReturnKeyType(row == 3 ? ReturnKeyType::Default : ReturnKeyType::Next);
    field->setClearButtonMode(row == 0 ? TextFieldViewMode::Never : TextFieldViewMode::WhileEditing);
    field->setKeyboardType(row == 3 ? KeyboardType::NumberPad : KeyboardType::Default);
    switch (row) {
    case 0:
        field->setText(regionText(m_data.mprovince, m_data.mcity, m_data.marea));
        break;
    case 1:
        field->setText(m_data.maddressdetail);
        break;
    case 2:
        field->setText(m_data.mname);
        break;
    default:
        field->setText(m_data.mphone);
        break;
    }
    return cell;
}

void AddressViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // Only row 0 reacts. It closes any keyboard, marks the region as chosen and shows the picker.
    // It then writes the picker's last reported selection into the form; components not yet
    // reported become empty.
    if (indexPath.row != 0)
        return;
    if (m_selectTextField)
        m_selectTextField->resignFirstResponder();
    // From here on, checkUserInput accepts the region and cityPicker writes each new selection
    // into the form.
    m_isChosePickDataType = true;
    pickerviewShow();
    refreshAddressData();
    table->reloadRowsAtIndexPaths({IndexPath{0, 0}}, TableView::RowAnimation::Fade);
}

bool AddressViewController::isPickerShown() const { return m_picker && !m_picker->isHidden(); }

void AddressViewController::pickerviewShow() {
    if (!m_picker)
        return;
    m_picker->show();
    m_picker->raise();
    ViewAnimation::animate(0.3, [this](ViewAnimation::Changes &c) {
        c.setFrame(m_picker, QRectF(0, VedUrEroVuzoziva::screenHeight() - kPickerHeight, 320, kPickerHeight));
    });
}

void AddressViewController::pickerViewHiden() {
    if (!m_picker)
        return;
    ViewAnimation::animate(0.3, [this](ViewAnimation::Changes &c) {
        c.setFrame(m_picker, QRectF(0, VedUrEroVuzoziva::screenHeight(), 320, kPickerHeight));
    });
    m_picker->hide();
}

void AddressViewController::tapGestureEvent() {
    if (isPickerShown())
        pickerViewHiden();
    else if (m_selectTextField)
        m_selectTextField->resignFirstResponder();
}

bool AddressViewController::gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touchedView) {
    // Only the empty table background, never a row.
    for (QWidget *w = touchedView; w; w = w->parentWidget()) {
        if (qobject_cast<TableViewCell *>(w))
            return false;
        if (w == m_table)
            return true;
    }
    return false;
}

// Any component the picker has not supplied becomes an empty string.
void AddressViewController::refreshAddressData() {
    m_data.mprovince = m_currentProvince ? m_currentProvince->description() : QString();
    m_data.mcity = m_currentCity ? m_currentCity->description() : QString();
    m_data.marea = m_currentArea ? m_currentArea->description() : QString();
}

// Opening a field closes the picker. The field is remembered so taps, row 0 and readTextFields can
// dismiss its keyboard.
bool AddressViewController::textFieldShouldBeginEditing(TextField *field) {
    if (isPickerShown())
        pickerViewHiden();
    m_selectTextField = field;
    return true;
}

void AddressViewController::textFieldDidEndEditing(TextField *field) {
    // Row 0 is not typed into, so it and any unknown tag are ignored.
    switch (View::tag(field)) {
    case 1:
        m_data.maddressdetail = field->text();
        break;
    case 2:
        m_data.mname = field->text();
        break;
    case 3:
        m_data.mphone = field->text();
        break;
    default:
        break;
    }
}

bool AddressViewController::textFieldShouldReturn(TextField *field) {
    // Tag 3 is the last row, so Return there only closes the keyboard. When no cell is available
    // for the next row, focus just stops.
    const int next = View::tag(field) + 1;
    field->resignFirstResponder();
    if (next <= 3)
        if (TextField *nextField = textFieldAtRow(next))
            nextField->becomeFirstResponder();
    return true;
}

bool AddressViewController::textFieldShouldChangeCharactersInRange(TextField *field, int location, int,
                                                                   const QString &) {
    // At most 11 characters of mobile number.
    if (View::tag(field) == 3)
        return location >= 0 && location <= 10;
    return true;
}

void AddressViewController::keyboardWillShow(const Notification &notification) {
    // No keyboard that covers anything (a desktop's): the list stays where it is.
    const int keyboard = Keyboard::heightIn(notification.userInfo);
    // Keyboard heights of zero or less leave the table as it is.
    if (keyboard <= 0) return;
    // Shortens the table to end at the keyboard's top, e.g. 667 - 20 - 44 - 258 = 345 for a screen
    // 667 high and a keyboard 258 high.
    const qreal height = VedUrEroVuzoziva::screenHeight() - 20 - 44 - keyboard;
    ViewAnimation::animate(0.4, [this, height](ViewAnimation::Changes &c) {
        c.setFrame(m_table, QRectF(m_table->x(), m_table->y(), m_table->width(), height));
    });
}

void AddressViewController::keyboardWillHide(const Notification &) {
    ViewAnimation::animate(0.2, [this](ViewAnimation::Changes &c) {
        c.setFrame(m_table, QRectF(m_table->x(), m_table->y(), m_table->width(), normalTableHeight()));
    });
}

QList<YK_SystemAddressDataPtr> AddressViewController::provinceArray() {
    // Top-level records, those with a null parent, are read once and cached; cities and areas are
    // fetched fresh on every call.
    if (!m_provincesRead) {
        m_provinceArray = StatusUtility::SystemAddressDataWithParentId(nullptr);
        m_provincesRead = true;
    }
    return m_provinceArray;
}

QList<YK_SystemAddressDataPtr> AddressViewController::cityArrayByProvince(const YK_SystemAddressData *province) {
    return StatusUtility::SystemAddressDataWithParentId(province);
}

QList<YK_SystemAddressDataPtr> AddressViewController::areaArrayByCity(const YK_SystemAddressData *city) {
    return StatusUtility::SystemAddressDataWithParentId(city);
}

YK_SystemAddressDataPtr AddressViewController::findByCityName(const QString &name,
                                                              const QList<YK_SystemAddressDataPtr> &array) const {
    // Exact name match: the first match wins, null records are skipped, and no match gives null.
    for (const auto &record : array)
        if (record && record->mname() == name)
            return record;
    return nullptr;
}

// These defaults chain. Each level is looked up only under the one found above it, so a stored
// province name missing from the list yields no default city or area.
YK_SystemAddressDataPtr AddressViewController::defaultProvince() {
    if (m_data.mprovince.isEmpty())
        return nullptr;
    return findByCityName(m_data.mprovince, provinceArray());
}

YK_SystemAddressDataPtr AddressViewController::defaultCity() {
    const YK_SystemAddressDataPtr province = defaultProvince();
    if (m_data.mcity.isEmpty() || !province)
        return nullptr;
    return findByCityName(m_data.mcity, cityArrayByProvince(province.get()));
}

YK_SystemAddressDataPtr AddressViewController::defaultArea() {
    const YK_SystemAddressDataPtr city = defaultCity();
    if (m_data.marea.isEmpty() || !city)
        return nullptr;
    return findByCityName(m_data.marea, areaArrayByCity(city.get()));
}

// The selection is always stored. It reaches the form and the table only while
// m_isChosePickDataType is set.
void AddressViewController::cityPicker(YKCityPickerView *, const YK_SystemAddressDataPtr &province,
                                       const YK_SystemAddressDataPtr &city, const YK_SystemAddressDataPtr &area) {
    m_currentProvince = province;
    m_currentCity = city;
    m_currentArea = area;
    if (m_isChosePickDataType) {
        refreshAddressData();
        if (m_table)
            m_table->reloadData();
    }
}

// Checks in a fixed order and alerts only the first failure: name, region chosen, street, mobile
// present, then mobile starting with 1 and exactly 11 characters. E.g. 1381234567 (10 characters)
// passes the presence check and fails the last one.
bool AddressViewController::checkUserInput() {
    QString message;
    if (isEmptyText(m_data.mname))
        message = QStringLiteral("请您填写收货人姓名.");
    else if (!m_isChosePickDataType)
        message = QStringLiteral("请您选择省市区.");
    else if (isEmptyText(m_data.maddressdetail))
        message = QStringLiteral("请您填写收货人详细地址.");
    else if (isEmptyText(m_data.mphone))
        message = QStringLiteral("请您填写收货人的手机号码.");
    else if (!m_data.mphone.startsWith(u'1') || m_data.mphone.size() != 11)
        message = QStringLiteral("您输入的手机号码有误.");
    if (message.isEmpty())
        return true;
    LQHelper::alertWithTitle(kAlertTitle, message);
    return false;
}

void AddressViewController::readTextFields() {
    // Resigning first lets textFieldDidEndEditing store the open field. Fields that have a cell
    // then overwrite rows 1 to 3; a row without a cell keeps its earlier value.
    if (m_selectTextField)
        m_selectTextField->resignFirstResponder();
    if (TextField *field = textFieldAtRow(1))
        m_data.maddressdetail = field->text();
    if (TextField *field = textFieldAtRow(2))
        m_data.mname = field->text();
    if (TextField *field = textFieldAtRow(3))
        m_data.mphone = field->text();
}

void AddressViewController::showSuccessAlert(const QString &message, int tag) {
    auto *alert = new AlertView(kAlertTitle, message, this, QStringLiteral("确定"));
    alert->setTag(tag);
    // Remembered so the dismissal handler can tell this alert from error and login alerts; that
    // check compares the pointer, not the tag.
    m_successAlert = alert;
    alert->show();
}

void AddressViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int) {
    // Only a success leaves; error and login alerts keep the form and its input.
    if (!alert || alert != m_successAlert)
        return;
    m_successAlert = nullptr;
    // The notice goes out before the pop, while this screen is still on the stack.
    NotificationCenter::defaultCenter().post(kNewAddressNotice);
    goBack();
}

void AddressViewController::reLogInWithError(const Error &error) {
    // Clears the loading state and enables save again before the base class takes over the login.
    stopLoading();
    if (m_rightButton)
        m_rightButton->setEnabled(true);
    BaseViewController::reLogInWithError(error);
}

// ---- AddAddressViewController

AddAddressViewController::AddAddressViewController(QWidget *parent) : AddressViewController(parent) {}

// Cancels the add request this screen still holds.
AddAddressViewController::~AddAddressViewController() { cancelRequest(m_addAddressAction.data()); }

void AddAddressViewController::viewDidLoad() {
    AddressViewController::viewDidLoad();
    setTitle(QStringLiteral("新增管理"));
    setRightButtonTitle(QStringLiteral("保存"), [this] { saveAddressEvent(); });
}

void AddAddressViewController::viewWillAppear(bool animated) {
    AddressViewController::viewWillAppear(animated);
    Analytics::current().beginPage(QStringLiteral("新增地址"));
}

void AddAddressViewController::viewWillDisappear(bool animated) {
    AddressViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("新增地址"));
}

void AddAddressViewController::saveAddressEvent() {
    readTextFields();
    if (checkUserInput())
        sendAddAddressAction();
}

void AddAddressViewController::sendAddAddressAction() {
    Analytics::current().event(QStringLiteral("address_new_add"));
    // Save stays disabled until success, onRequestError or reLogInWithError enables it again, so
    // one tap sends one add.
    startLoading();
    if (m_rightButton)
        m_rightButton->setEnabled(false);
    LanqiAddAddressAction *action = requestFor(m_addAddressAction, this);
    // The same number goes as mobile and as phone.
    action->startAddAddressActionWithName(m_data.mname, addressText(m_data), m_data.mphone, m_data.mphone);
}

void AddAddressViewController::onAddAddressActionSuccess() {
    stopLoading();
    if (m_rightButton)
        m_rightButton->setEnabled(true);
    // Shows the server's return message. Tag 0 does not matter: leaving depends on the
    // m_successAlert pointer.
    showSuccessAlert(m_addAddressAction ? m_addAddressAction->retMessage() : QString(), 0);
}

void AddAddressViewController::onRequestError(const Error &error) {
    if (m_rightButton)
        m_rightButton->setEnabled(true);
    BaseViewController::onRequestError(error);
}

// ---- AddressDetailViewController

AddressDetailViewController::AddressDetailViewController(QWidget *parent) : AddressViewController(parent) {}

AddressDetailViewController::~AddressDetailViewController() {
    cancelRequest(m_addressDetailAction.data());
    cancelRequest(m_deleteAddressAction.data());
    cancelRequest(m_addAddressAction.data());
}

void AddressDetailViewController::viewDidLoad() {
    AddressViewController::viewDidLoad();
    setTitle(QStringLiteral("修改地址"));
    setRightButtonTitle(QStringLiteral("完成"), [this] { saveAddressEvent(); });
    // The stored address already has a region, so saving does not wait for the picker.
    m_isChosePickDataType = true;
    sendAddressDetailAction();
}

void AddressDetailViewController::viewWillAppear(bool animated) {
    AddressViewController::viewWillAppear(animated);
    Analytics::current().beginPage(QStringLiteral("修改地址"));
}

void AddressDetailViewController::viewWillDisappear(bool animated) {
    AddressViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("修改地址"));
}

void AddressDetailViewController::sendAddressDetailAction() {
    LanqiAddressDetailAction *action = requestFor(m_addressDetailAction, this);
    startLoading();
    action->startAddressDetailActionWithID(m_addressIdString);
}

void AddressDetailViewController::onAddressDetailActionSuccessWithData(const LQ_AddressItemData &data) {
    stopLoading();
    // An empty answer dictionary leaves the form as it was. An address of one blank is not split,
    // so street and region keep their values.
    if (data.m_Dictionary().isEmpty())
        return;
    if (data.address() != QStringLiteral(" "))
        comminuteAddress(data.address());
    m_data.mname = data.receiver_name();
    m_data.mphone = data.mobile();
    m_table->reloadData();
}

// Splits at the first blank: the hyphen pieces before it become province, city and area, and the
// rest becomes the street. Two pieces set province and city and leave area untouched. One piece
// clears the city, and three or more than three leave area untouched unless there are exactly
// three.
void AddressDetailViewController::comminuteAddress(const QString &text) {
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0) {
        // No region part to be found: the whole text is the street.
        m_data.maddressdetail = text;
        m_data.mprovince.clear();
        m_data.mcity.clear();
        m_data.marea.clear();
        return;
    }
    const QString region = text.left(blank);
    const QString street = text.mid(blank + 1);
    if (street != QStringLiteral(" "))
        m_data.maddressdetail = street;
    if (region == QStringLiteral(" "))
        return;
    const QStringList pieces = region.split(u'-');
    if (pieces.isEmpty())
        return;
    m_data.mprovince = pieces.at(0);
    m_data.mcity = pieces.size() > 1 ? pieces.at(1) : QString();
    if (pieces.size() == 3)
        m_data.marea = pieces.at(2);
}

void AddressDetailViewController::saveAddressEvent() {
    readTextFields();
    if (!checkUserInput())
        return;
    // The new address is kept by the time the old one goes: an unchanged retry after a failed
    // removal only removes. Corrections made since then are added as another copy (the add's
    // answer names no id to edit), and the shopper is told the first copy stays.
    if (m_deleting && m_added && *m_added == m_data) {
        sendDeleteAddressAction();
        return;
    }
    // E.g. the add succeeds, the delete fails, and the shopper then edits the name and saves.
    // m_added no longer matches, so a second add goes out before the delete.
    if (m_deleting)
        m_earlierCopyKept = true;
    sendAddAddressAction();
}

void AddressDetailViewController::sendAddAddressAction() {
    readTextFields();
    startLoading();
    if (m_rightButton)
        m_rightButton->setEnabled(false);
    LanqiAddAddressAction *action = requestFor(m_addAddressAction, this);
    // Snapshot of what is sent; onAddAddressActionSuccess copies it to m_added, which
    // saveAddressEvent compares against on a retry.
    m_adding = m_data;
    action->startAddAddressActionWithName(m_data.mname, addressText(m_data), m_data.mphone, m_data.mphone);
}

void AddressDetailViewController::onAddAddressActionSuccess() {
    m_added = m_adding;
    stopLoading();
    // Set before the delete is sent, so an error or expired login from here on knows the new copy
    // already exists.
    m_deleting = true;
    sendDeleteAddressAction();
}

void AddressDetailViewController::sendDeleteAddressAction() {
    startLoading();
    if (m_rightButton)
        m_rightButton->setEnabled(false);
    LanqiDeleteAddressAction *action = requestFor(m_deleteAddressAction, this);
    // Deletes by the id this screen opened with, never by the new copy's id.
    action->startDeleteAddressActionWithID(m_addressIdString);
}

void AddressDetailViewController::onDeleteAddressActionSuccess() {
    m_deleting = false;
    // With a shared store, the store is told the id is gone. Without one, the chosen-address keys
    // are removed only when they name this id, so a chosen address that no longer exists is not
    // kept.
    if (auto *store = Lanqi_userAddressData::shared()) {
        store->forgetDeletedAddress(m_addressIdString);
    } else if (strOrEmpty(m_addressIdString) ==
               strOrEmpty(UserDefaults::standard().string("dilivery_address_address_id"))) {
        Lanqi_userAddressData::removeChosenAddressKeys();
    }
    stopLoading();
    if (m_rightButton)
        m_rightButton->setEnabled(true);
    // kSuccessAlertTag marks the alert; leaving still goes through the m_successAlert pointer
    // check.
    showSuccessAlert(m_earlierCopyKept ? QStringLiteral("编辑成功，之前保存的一份地址仍在地址列表中")
                                       : QStringLiteral("编辑成功"),
                     kSuccessAlertTag);
}

void AddressDetailViewController::onRequestError(const Error &error) {
    if (m_rightButton)
        m_rightButton->setEnabled(true);
    // The edited address is in the book already: the list shows it beside the old one.
    if (m_deleting)
        NotificationCenter::defaultCenter().post(kNewAddressNotice);
    BaseViewController::onRequestError(error);
}

void AddressDetailViewController::reLogInWithError(const Error &error) {
    // An expired login on the removal of the old copy: the new copy is in the book all the same.
    if (m_deleting)
        NotificationCenter::defaultCenter().post(kNewAddressNotice);
    AddressViewController::reLogInWithError(error);
}
