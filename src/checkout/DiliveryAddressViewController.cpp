/*
 * Shows the shopper's delivery addresses in a grouped table: section 0 is the "add" row, and each
 * following section holds one address. viewDidLoad builds the table, reads the remembered choice
 * from Lanqi_userAddressData and requests the list. The list callback appends the answer, and the
 * new-address notice clears and requests again. A delete is sent from commitEditingStyle but
 * applied only in onDeleteAddressActionSuccess, which may move the tick and hand the new choice to
 * the opener through handOver. LQAddressTableCell draws each address row.
 */
#include "checkout/DiliveryAddressViewController.h"

#include <QFontMetricsF>
#include <QPainter>

#include "foundation/YKStringHelper.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/Go2PageUtility.h"
#include "shell/Lanqi_userAddressData.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/GroupOutline.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/FormCells.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"
#include "shell/VedUrEroVuzoziva.h"

namespace {

// Observed from viewDidLoad; posting this notice makes the screen clear its list and fetch it
// again.
const QString kDiliveryAddressNewAddressNotice = QStringLiteral("YK_NEWADDRESS_SUCCESS");
const QColor kSeparator = Color::rgb(238, 238, 238);
const QColor kPanel = Color::rgb(252, 252, 252);

// Wraps plain text in a QJsonValue so it goes through the same helper as values taken from JSON.
QString strOrEmptyDiliveryAddress(const QString &text) {
    return YKStringHelper::strOrEmpty(QJsonValue(text));
}

// Selected-row background at a fixed 300-point width; callers pass 42 for the add row and 60 for
// address rows.
LQTableGroupedBackgroundView *selectedBackground(qreal height) {
    auto *view = new LQTableGroupedBackgroundView(QRectF(0, 0, 300, height));
    View::setBackgroundColor(view, Color::rgb(245, 245, 245));
    view->setCorners(1 | 2 | 4 | 8);
    view->setRadius(10);
    return view;
}

using ScreenRequests::cancelRequest;
using ScreenRequests::requestFor;

}  // namespace

// ---- LQAddressTableCell

LQAddressTableCell::LQAddressTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    // The labels live in contentView, while the arrow and check box are children of the cell
    // itself, so layoutSubviews places them in cell coordinates.
    QWidget *content = contentView();
    m_userAddressLabel = new Label(content);
    m_userAddressLabel->setFont(Fonts::system(14));
    m_userAddressLabel->setTextColor(Color::rgb(51, 51, 51));
    // Only the region label gets a fixed frame here; the street and name-phone frames depend on
    // the measured street height and are set in cellForRowAtIndexPath.
    View::setFrame(m_userAddressLabel, QRectF(15, 8, 230, 20));
    m_userDetailAddressLabel = new Label(content);
    m_userDetailAddressLabel->setFont(Fonts::system(13));
    m_userDetailAddressLabel->setTextColor(Color::rgb(102, 102, 102));
    // Zero lines with character wrap lets the street run over as many lines as streetHeight
    // measured.
    m_userDetailAddressLabel->setNumberOfLines(0);
    m_userDetailAddressLabel->setLineBreakMode(LineBreakMode::CharacterWrap);
    m_userNamePhoneLabel = new Label(content);
    m_userNamePhoneLabel->setFont(Fonts::system(13));
    m_userNamePhoneLabel->setTextColor(Color::rgb(102, 102, 102));
    m_arrowImageview = new ImageView(Bundle::imageNamed(QStringLiteral("DisclosureIndicator")), this);
    m_selectImageView = new ImageView(Bundle::imageNamed(QStringLiteral("CheckBox")), this);
    // Starts hidden; the screen shows it only for page source 1.
    m_selectImageView->hide();
}

void LQAddressTableCell::setCellType(int type) {
    m_cellType = type;
    // Repaints because paintEvent draws the panel only for type 1.
    update();
}

void LQAddressTableCell::setChecked(bool checked) {
    m_checked = checked;
    // Only swaps the image; whether the box is visible is decided by the screen and by
    // refreshCurrentViewIfDeleteType.
    m_selectImageView->setImage(
        Bundle::imageNamed(checked ? QStringLiteral("CheckBoxChecked") : QStringLiteral("CheckBox")));
}

void LQAddressTableCell::setReceiverAndMobile(const QString &name, const QString &mobile) {
    const QString tail = QStringLiteral("    ") + mobile;
    const QFontMetricsF metrics(m_userNamePhoneLabel->font());
    // The label's current width is read here, so its frame must be set first. Example: width 230
    // and a 110-point tail leave 120 points for the name, which is elided at the right; qMax stops
    // the room from going negative.
    const qreal room = qMax<qreal>(0, m_userNamePhoneLabel->width() - metrics.horizontalAdvance(tail));
    m_userNamePhoneLabel->setText(metrics.elidedText(name, Qt::ElideRight, room) + tail);
}

void LQAddressTableCell::refreshCurrentViewIfDeleteType() {
    // For type 0 the check box is left as the screen set it; for any other type it is hidden while
    // editing.
    if (m_cellType != 0)
        m_selectImageView->setVisible(!isEditing());
    update();
}

void LQAddressTableCell::setEditing(bool editing, bool animated) {
    TableViewCell::setEditing(editing, animated);
    // The table gives a made or reused row its editing state after the screen filled it.
    refreshCurrentViewIfDeleteType();
}

void LQAddressTableCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // A 6×10 arrow placed 20 points in from the right edge and centred vertically; on an 80-point
    // row it sits at y 35.
    View::setFrame(m_arrowImageview, QRectF(width() - 20, (height() - 10) / 2, 6, 10));
    // Fixed at x 271, inside the panel that paintEvent draws from x 251.
    View::setFrame(m_selectImageView, QRectF(271, (height() - 20) / 2, 20, 20));
    // Raised so both icons stay above the content view's labels.
    m_arrowImageview->raise();
    m_selectImageView->raise();
}

void LQAddressTableCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    // The panel and divider are drawn only on type-1 rows, and not while the row is editing.
    if (m_cellType != 1 || isEditing())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The panel reaches past the card; it stays inside the card's rounded outline.
    painter.setClipPath(GroupOutline::of(this));
    // The panel starts at x 251. The divider sits at 250.5 so that a 1-point pen covers whole
    // pixel column 250 instead of spreading over two.
    painter.fillRect(QRectF(251, 0, 60, height()), kPanel);
    painter.setPen(QPen(kSeparator, 1));
    painter.drawLine(QPointF(250.5, 0), QPointF(250.5, height()));
    // The border is painted last so it lies over the panel.
    GroupOutline::paintBorder(painter, this);
}

// ---- DiliveryAddressViewController

DiliveryAddressViewController::DiliveryAddressViewController(QWidget *parent)
    : BaseViewController(parent) {}

DiliveryAddressViewController::~DiliveryAddressViewController() {
    // The observer's lambda captures this, so it is removed here. Both requests are cancelled so
    // that no answer is handed to a destroyed delegate.
    NotificationCenter::defaultCenter().removeObserver(this);
    cancelRequest(m_addressListAction.data());
    cancelRequest(m_deleteAddressAction.data());
}

void DiliveryAddressViewController::setTarget(QObject *target, Action action) {
    // Held in a QPointer so handOver can skip delivery once the opener is gone.
    m_target = target;
    m_action = std::move(action);
}

void DiliveryAddressViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    openSwipeRightRecognizer();
    setTitle(QStringLiteral("地址管理"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
        this, [this] { backsNextControllerEvent(); }));
    m_editButton = UIBarButtonItem_Additionals::barButtonItemWithTitle(
        QStringLiteral("编辑"), this, [this] { editingButtonClicked(); });
    navigationItem()->setRightBarView(m_editButton);
    // An edit type of 1 means "not editing"; editingButtonClicked switches it between 1 and 0.
    m_editType = 1;

    m_table = new TableView(TableView::Style::Grouped, this);
    View::setFrame(m_table, QRectF(0, 0, DeviceInfo::current().screenSize.width(), VedUrEroVuzoziva::screenHeight() - 112));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setSeparatorColor(kSeparator);
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    // The remembered choice, read once.
    if (auto *store = Lanqi_userAddressData::shared()) {
        // If a remembered row exists for the current uid, its address_id is the ticked id, and
        // m_isHadChooseAddress makes tickedId and setTicked use m_sqlSelectAdressid for the rest
        // of the screen's life. Without a shared store, nothing is remembered.
        const auto row = store->rowForUid(Lanqi_userAddressData::currentUid());
        m_isHadChooseAddress = row.has_value();
        if (row)
            m_sqlSelectAdressid = row->value("address_id").toString();
    }

    // Cleared first because the list callback appends rather than replaces.
    m_deliveryArray.clear();
    requestList();
    NotificationCenter::defaultCenter().addObserver(
        this, kDiliveryAddressNewAddressNotice, [this](const Notification &) { addNewAddressSuccess(); });
}

void DiliveryAddressViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Pairs with endPage under the same page name in viewWillDisappear.
    Analytics::current().beginPage(QStringLiteral("add"));
}

void DiliveryAddressViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("add"));
}

void DiliveryAddressViewController::requestList() {
    LanqiAddressListAction *action = requestFor(m_addressListAction, this);
    startLoading();
    action->startAddressListAction();
}

void DiliveryAddressViewController::showEmptyFooter() {
    auto *footer = new QWidget;
    footer->resize(320, 100);
    auto *label = new Label(footer);
    View::setFrame(label, QRectF(35, 60, 250, 20));
    label->setText(QStringLiteral("您还没有地址"));
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    label->setTextColor(Color::rgb(136, 136, 136));
    m_table->setTableFooterView(footer);
}

void DiliveryAddressViewController::onAddressListActionSuccessWithData(const LQ_AddressListData &data) {
    const QList<LQ_AddressItemData> list = data.addressList();
    // An empty answer only shows the footer; m_deliveryArray and the table are left untouched.
    if (list.isEmpty()) {
        showEmptyFooter();
        return;
    }
    // Removes any earlier empty footer before the rows appear.
    m_table->setTableFooterView(nullptr);
    m_deliveryArray.append(list);
    m_table->reloadData();
}

void DiliveryAddressViewController::addNewAddressSuccess() {
    m_deliveryArray.clear();
    // No stale row may stay tappable while the new list is on its way.
    m_table->reloadData();
    requestList();
}

QString DiliveryAddressViewController::tickedId() const {
    // Example: a remembered id "12" at load makes this return "12", whatever is stored in
    // m_selectedAddressId.
    return m_isHadChooseAddress ? m_sqlSelectAdressid : m_selectedAddressId;
}

void DiliveryAddressViewController::setTicked(const QString &id) {
    (m_isHadChooseAddress ? m_sqlSelectAdressid : m_selectedAddressId) = id;
}

qreal DiliveryAddressViewController::streetHeight(const QString &address) {
    // The address is split at its first space; only the part after it is measured.
    const QString street = LQHelper::stringDetailAddress(address, address.indexOf(u' '));
    // A 100000-point height bound lets the text's full wrapped height come back.
    return TextMeasure::sizeWithFont(street, Fonts::system(13), QSizeF(238, 100000),
                                     LineBreakMode::CharacterWrap)
        .height();
}

int DiliveryAddressViewController::numberOfSectionsInTableView(TableView *) {
    // One section per address, each with a single row, after the add section.
    return 1 + int(m_deliveryArray.size());
}

qreal DiliveryAddressViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // Sections past the list, as during a reload, get the add row's 44. Example: a 16-point street
    // gives a 78-point row, and the name line then runs from y 51 to 72.
    if (indexPath.section == 0 || indexPath.section > m_deliveryArray.size())
        return 44;
    return streetHeight(m_deliveryArray.at(indexPath.section - 1).address()) + 62;
}

qreal DiliveryAddressViewController::heightForHeaderInSection(TableView *table, int section) {
    // The first header is 10 points and the rest are 3; the value is also stored as the table's
    // section header height.
    const qreal height = section == 0 ? 10 : 3;
    table->setSectionHeaderHeight(height);
    return height;
}

TableViewCell *DiliveryAddressViewController::cellForRowAtIndexPath(TableView *table,
                                                                    const IndexPath &indexPath) {
    if (indexPath.section == 0) {
        // The add row is built once with fixed content, so a reused one needs no refill.
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("addAddressIdentifier"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Value1, QStringLiteral("addAddressIdentifier"));
            cell->setBackgroundColor(Color::whiteColor());
            cell->textLabel()->setText(QStringLiteral("新增地址"));
            cell->textLabel()->setHighlightedTextColor(Qt::black);
            auto *arrow = new ImageView(Bundle::imageNamed(QStringLiteral("DisclosureIndicator")));
            arrow->resize(6, 10);
            cell->setAccessoryView(arrow);
            cell->setSelectedBackgroundView(selectedBackground(42));
        }
        return cell;
    }
    // qobject_cast yields null for a reused cell of another class, and a new cell is then made.
    auto *cell = qobject_cast<LQAddressTableCell *>(table->dequeueReusableCell(QStringLiteral("delivery")));
    if (!cell) {
        cell = new LQAddressTableCell(QStringLiteral("delivery"));
        // The cell type is set only when the cell is created, so the page source must be set
        // before the table first asks for rows.
        cell->setCellType(m_pageFromSource);
        cell->setSelectedBackgroundView(selectedBackground(60));
    }
    // A row whose address went away while a new list is on its way shows nothing.
    const LQ_AddressItemData address = m_deliveryArray.value(indexPath.section - 1);
    if (m_pageFromSource == 1) {
        cell->arrowImageview()->hide();
        // Visible outside edit mode; the refresh at the end hides it again if the row is editing.
        cell->selectImageView()->setVisible(m_editType != 0);
        const QString ticked = tickedId();
        // An empty ticked id checks no row, not even one whose id is empty.
        cell->setChecked(!ticked.isEmpty() && ticked == address.address_id());
    } else {
        cell->selectImageView()->hide();
        cell->arrowImageview()->show();
    }
    const QString text = address.address();
    const qsizetype blank = text.indexOf(u' ');
    cell->userAddressLabel()->setText(LQHelper::stringProvinceCityAreaAddress(text, blank));
    cell->userDetailAddressLabel()->setText(LQHelper::stringDetailAddress(text, blank));
    const qreal h = streetHeight(text);
    // The street frame is the measured height plus 5, and the name-phone line sits below it at h +
    // 35; heightForRowAtIndexPath uses the same streetHeight, so the row grows with it.
    View::setFrame(cell->userDetailAddressLabel(), QRectF(15, 30, 230, h + 5));
    View::setFrame(cell->userNamePhoneLabel(), QRectF(15, h + 35, 230, 21));
    // Called after the frames are set, because it reads the label's width.
    cell->setReceiverAndMobile(strOrEmptyDiliveryAddress(address.receiver_name()),
                               strOrEmptyDiliveryAddress(address.mobile()));
    // Gives a reused row the table's current editing state.
    cell->refreshCurrentViewIfDeleteType();
    return cell;
}

bool DiliveryAddressViewController::canEditRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // The add row can be neither deleted nor swiped.
    return indexPath.section > 0;
}

TableViewCellEditingStyle DiliveryAddressViewController::editingStyleForRowAtIndexPath(
    TableView *, const IndexPath &indexPath) {
    return indexPath.section > 0 ? TableViewCellEditingStyle::Delete : TableViewCellEditingStyle::None;
}

void DiliveryAddressViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section == 0) {
        Analytics::current().event(QStringLiteral("address_add"));
        Go2PageUtility::go2AddNewAddressViewController(this, false);
        return;
    }
    // Taps on rows past the list are ignored.
    if (indexPath.section > m_deliveryArray.size())
        return;
    const LQ_AddressItemData address = m_deliveryArray.at(indexPath.section - 1);
    m_selectedAddressId = address.address_id();
    if (m_pageFromSource == 1) {
        Analytics::current().event(QStringLiteral("address_change"));
        // The pick is recorded in the shared store when one exists; otherwise the chosen keys are
        // written directly.
        if (auto *store = Lanqi_userAddressData::shared())
            store->chooseAddressForPurchase(address);
        else
            Lanqi_userAddressData::writeChosenAddressKeys(address);
        handOver(address);
        goBack();
    } else {
        // In page source 0, a tap opens that address's detail screen instead of picking it.
        Go2PageUtility::go2AddressDetailViewController(this, address.address_id());
    }
}

void DiliveryAddressViewController::handOver(const std::optional<LQ_AddressItemData> &address) {
    // Nothing is delivered when no target or action was set, or when the target has been
    // destroyed.
    if (!m_target || !m_action)
        return;
    // The opener hears of it on the next pass of the event loop, after this screen has left.
    const Action action = m_action;
    // The action, value and target are copied into the lambda so that it does not touch this
    // screen. The target is checked again inside because it may be destroyed before the loop
    // turns.
    const QVariant value = address ? QVariant(address->m_Dictionary()) : QVariant();
    QPointer<QObject> target = m_target;
    performAfterDelay(0, target.data(), [target, action, value] {
        if (target)
            action(value);
    });
}

void DiliveryAddressViewController::editingButtonClicked() {
    // An edit type of 1 means this press enters edit mode, so the title switches to the "done"
    // text.
    const bool entering = m_editType == 1;
    UIBarButtonItem_Additionals::setCustomViewTitle(m_editButton,
                                                    entering ? QStringLiteral("完成") : QStringLiteral("编辑"));
    m_table->setEditing(entering, true);
    m_editType = entering ? 0 : 1;
    // Visible rows are refreshed at once; rows made later get the state through setEditing and
    // cellForRowAtIndexPath.
    for (TableViewCell *cell : m_table->visibleCells())
        if (auto *row = qobject_cast<LQAddressTableCell *>(cell))
            row->refreshCurrentViewIfDeleteType();
}

void DiliveryAddressViewController::commitEditingStyle(TableView *, TableViewCellEditingStyle style,
                                                       const IndexPath &indexPath) {
    // Ignores styles other than delete, the add section and indexes past the list.
    if (style != TableViewCellEditingStyle::Delete || indexPath.section < 1 ||
        indexPath.section > m_deliveryArray.size())
        return;
    // Kept because the success callback carries no data and must know which id was removed.
    m_deleteAddressId = m_deliveryArray.at(indexPath.section - 1).address_id();
    LanqiDeleteAddressAction *action = requestFor(m_deleteAddressAction, this);
    startLoading();
    action->startDeleteAddressActionWithID(m_deleteAddressId);
}

void DiliveryAddressViewController::onDeleteAddressActionSuccess() {
    // Only a deletion the server confirmed changes the list.
    const QString deleted = m_deleteAddressId;
    qsizetype index = -1;
    // Searched by id rather than by the tapped index, since the list may have changed while the
    // request ran.
    for (qsizetype i = 0; i < m_deliveryArray.size(); ++i)
        if (m_deliveryArray.at(i).address_id() == deleted) {
            index = i;
            break;
        }
    if (index >= 0)
        m_deliveryArray.removeAt(index);
    const QString ticked = tickedId();
    // Example: ticked "7" with list [7, 9]: deleting 7 leaves [9], the tick moves to 9, and the
    // opener receives address 9. Deleting the last address leaves no tick and sends an invalid
    // QVariant.
    if (!ticked.isEmpty() && ticked == deleted) {
        if (m_deliveryArray.isEmpty()) {
            setTicked(QString());
            handOver(std::nullopt);
        } else {
            setTicked(m_deliveryArray.first().address_id());
            handOver(m_deliveryArray.first());
        }
    }
    // Without a store, the chosen keys are removed only when the deleted id matches the saved
    // "dilivery_address_address_id", both compared through strOrEmpty.
    if (auto *store = Lanqi_userAddressData::shared())
        store->forgetDeletedAddress(deleted);
    else if (strOrEmptyDiliveryAddress(deleted) ==
             strOrEmptyDiliveryAddress(UserDefaults::standard().string("dilivery_address_address_id")))
        Lanqi_userAddressData::removeChosenAddressKeys();
    // Reloads even when the id was not found and the list is unchanged.
    m_table->reloadData();
}
