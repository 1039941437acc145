/*
 * Builds two order-submitted screens as tables. LanQiSubmitSuccedViewController_2 takes an
 * optional payment snapshot at construction and copies its orders. Its rows are one per order,
 * then an amount-due row and a payment-method row, under a banner header and above a footer with
 * two navigation buttons and a note. LanQiSubmitSuccedViewController gets its data later through
 * setPaymentData, which derives the row count and two flags; kindOfRow reads these to pick one of
 * five row kinds. makeCell builds each kind once, and fillCell refills it by view tag. Its pay
 * buttons start server requests whose success callbacks hand off to a web payment screen or the
 * Alipay client, and a "paydone" notification moves on to the pay-status screen.
 */
#include "checkout/LanQiSubmitSuccedViewController.h"

#include <QDateTime>

#include "checkout/LQPayStatusTableCell.h"
#include "checkout/LanQiAlipayUtility.h"
#include "checkout/LanQiWapPayViewController.h"
#include "checkout/PayEndScreens.h"
#include "foundation/YKStringHelper.h"
#include "partners/Alipay.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/AlipayClientRoad.h"
#include "views/Buttons.h"
#include "views/ScreenRequests.h"
#include "views/ShownValues.h"

namespace {

// Row-title grey, also used for the captions in the older screen's order boxes; the green marks
// the amount due and the light grey marks the small notes.
const QColor kSubmitSuccedTitleGrey = Color::rgb(138, 138, 138);
const QColor kSubmitSuccedAmountGreen = Color::rgb(93, 163, 59);
const QColor kNoteGrey = Color::rgb(177, 177, 177);

// Asks the app's tab controller to hide its bar, passing true for both arguments, and does nothing
// when the shared object or its controller is null.
void hideTabBarSubmitSucced() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    if (DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr) tabs->hidesTabBar(true, true);
}

// Makes a grey medium button inside parent. The action is moved into the touch-up handler, so each
// button keeps its own copy, and the sender and event are ignored.
LQGreyMediumButton *greyButton(const QString &title, const QRectF &frame, QWidget *parent, QObject *target,
                               std::function<void()> action) {
    auto *button = new LQGreyMediumButton(frame, parent);
    button->setTitle(title);
    button->addTarget(target, ControlEvent::TouchUpInside,
                      [action = std::move(action)](Control *, const TouchEvent &) { action(); });
    return button;
}

}  // namespace

// ---- LanQiSubmitSuccedViewController_2

LanQiSubmitSuccedViewController_2::LanQiSubmitSuccedViewController_2(const std::optional<LQ_PaymentData> &paymentData,
                                                                     QWidget *parent)
    : BaseViewController(parent), m_paymentData(paymentData) {
    // Without payment data m_orders stays empty: numberOfRowsInSection then gives 0, and
    // numberOfSectionsInTableView gives no section at all.
    if (m_paymentData) m_orders = m_paymentData->orders();
    // Built before it is on any stack: the common set-up then gives it no back button.
    loadViewIfNeeded();
    View::setBackgroundColor(this, Color::whiteColor());
}

void LanQiSubmitSuccedViewController_2::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Analytics::current().event(QStringLiteral("paystatus_success"));
    setTitle(QStringLiteral("订单已提交"));
    // createTableView also builds the header and footer, so both exist once the view has loaded.
    createTableView();
}

void LanQiSubmitSuccedViewController_2::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Runs on every appearance, not only the first, so the bar is hidden again after coming back
    // from another screen.
    hideTabBarSubmitSucced();
}

void LanQiSubmitSuccedViewController_2::createTableView() {
    m_tableView = new TableView(TableView::Style::Grouped, this);
    // Fixed 320-point width; the height is 64 points less than the screen.
    View::setFrame(m_tableView, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 64));
    // With no background view, the white background colour set next is what shows behind the rows.
    m_tableView->setBackgroundView(nullptr);
    m_tableView->setBackgroundColor(Color::whiteColor());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Header and footer install themselves into m_tableView, so they must come after it is
    // created.
    createTableViewHeaderView();
    createTableViewFooterView();
}

void LanQiSubmitSuccedViewController_2::createTableViewHeaderView() {
    auto *header = new QWidget;
    // 118 high so the 98-point banner placed at y 20 ends exactly on the header's bottom edge.
    header->resize(320, 118);
    auto *image = new ImageView(Bundle::imageNamed(QStringLiteral("submit_order")), header);
    View::setFrame(image, QRectF(26, 20, 268, 98));
    m_headerView = header;
    m_tableView->setTableHeaderView(header);
}

void LanQiSubmitSuccedViewController_2::createTableViewFooterView() {
    auto *footer = new QWidget;
    // 185 high so the note placed at y 145 with height 40 ends on the footer's bottom edge.
    footer->resize(320, 185);
    // Both buttons are 124 wide at x 98, which centres them in 320 points (98 + 124 + 98); their
    // lambdas capture this.
    m_seeOrderButton = greyButton(QStringLiteral("查看本次订单"), QRectF(98, 25, 124, 34), footer, this,
                                  [this] { buttonAction_gotoOrder(); });
    m_continueButton = greyButton(QStringLiteral("逛逛今日团购"), QRectF(98, 74, 124, 34), footer, this,
                                  [this] { buttonAction_gotoOther(); });
    // kNote is the same text the older controller puts under its button rows.
    m_noteLabel = new Label(kNote, footer);
    View::setFrame(m_noteLabel, QRectF(30, 145, 260, 40));
    m_noteLabel->setNumberOfLines(2);
    m_noteLabel->setFont(Fonts::named(QStringLiteral("Helvetica"), 10));
    m_noteLabel->setTextColor(kNoteGrey);
    m_noteLabel->setTextAlignment(TextAlignment::Center);
    m_footerView = footer;
    m_tableView->setTableFooterView(footer);
}

int LanQiSubmitSuccedViewController_2::numberOfRowsInSection(TableView *, int) {
    // Orders come first, then two summary rows. For example, 3 orders give 5 rows; with no orders
    // not even the two summary rows are shown.
    return m_orders.isEmpty() ? 0 : int(m_orders.size()) + 2;
}

TableViewCell *LanQiSubmitSuccedViewController_2::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // qobject_cast gives null both for an empty queue and for a cell of another class, and either
    // way a fresh cell is made below.
    auto *cell = qobject_cast<LQPayStatusTableCell *>(table->dequeueReusableCell(LQPayStatusTableCell::kReuseIdentifier));
    if (!cell) {
        // This set-up runs only for fresh cells; everything after the block is reset on every use,
        // because a reused cell keeps the colours, icon and background of its last row.
        cell = createCell<LQPayStatusTableCell>(LQPayStatusTableCell::kReuseIdentifier, QRectF(0, 0, 280, 44), 1);
        cell->setBackgroundView(new QWidget);
        cell->setBackgroundColor(Color::whiteColor());
        cell->setTitleFrame(QRectF(55, 10, 70, 24));
        cell->setValueFrame(QRectF(145, 10, 120, 24));
        cell->titleLabel()->setTextAlignment(TextAlignment::Right);
        cell->subTitleLabel()->setTextAlignment(TextAlignment::Left);
    }
    // Reset to 44 high on every use, because the top row widens it to 45 and a reused top cell
    // would otherwise keep that height.
    cell->setBackgroundFrame(QRectF(45, 0, 230, 44));
    Label *title = cell->titleLabel();
    Label *value = cell->subTitleLabel();
    title->setTextColor(kSubmitSuccedTitleGrey);
    value->setTextColor(Color::black());
    // Cleared first so that only order rows end up with the success icon.
    cell->setStatusIcon({});

    const int n = int(m_orders.size());
    const int row = indexPath.row;
    if (row < n) {
        // Orders are numbered from 1: row 0 reads as order 1.
        title->setText(QStringLiteral("订单%1").arg(row + 1));
        value->setText(m_orders.at(row).order_id());
        // The first order row gets the top background piece and a frame one point taller; every
        // other order row gets the middle piece.
        if (row == 0) {
            cell->setBackgroundPicture(QStringLiteral("TableCellTop"), 50, 9);
            cell->setBackgroundFrame(QRectF(45, 0, 230, 45));
        } else {
            cell->setBackgroundPicture(QStringLiteral("TableCellMedium"), 50, 4);
        }
        cell->setStatusIcon(QStringLiteral("BillSuccessSmall"));
    } else if (row == n) {
        title->setText(QStringLiteral("应付款"));
        // Shows the total of the whole payment, not of one order, and falls back to "0" when there
        // is no payment data.
        value->setText(Additions::toDisplayMoneyYuan(QJsonValue(m_paymentData ? m_paymentData->total_price() : QString("0"))));
        value->setTextColor(kSubmitSuccedAmountGreen);
        cell->setBackgroundPicture(QStringLiteral("TableCellMedium"), 50, 4);
    } else {
        title->setText(QStringLiteral("支付方式"));
        value->setText(QStringLiteral("货到付款"));
        cell->setBackgroundPicture(QStringLiteral("TableCellBottom"), 50, 2);
    }
    return cell;
}

void LanQiSubmitSuccedViewController_2::buttonAction_gotoOrder() { PayEndScreens::openOrderListAfterPayment(); }

// Pops to the root without animation before opening the deals screen; buttonAction_gotoOrder
// leaves the stack as it is.
void LanQiSubmitSuccedViewController_2::buttonAction_gotoOther() {
    if (NavigationController *nav = navigationController()) nav->popToRootViewController(false);
    PayEndScreens::openTodaysDeals();
}

// ---- LanQiSubmitSuccedViewController

int LanQiSubmitSuccedViewController::string2PaymentMethod(const QString &method) {
    // Empty or "Balance" gives 2 and "COD" gives 1. Any other string, including an unknown one,
    // gives 0, which every caller here treats as Alipay.
    if (method.isEmpty() || method == QLatin1String("Balance")) return 2;
    if (method == QLatin1String("COD")) return 1;
    return 0;
}

LanQiSubmitSuccedViewController::LanQiSubmitSuccedViewController(QWidget *parent) : BaseViewController(parent) {
    // The view is loaded from the nib of this name.
    setNibName(QStringLiteral("LanQiSubmitSuccedViewController"));
}

LanQiSubmitSuccedViewController::~LanQiSubmitSuccedViewController() {
    // Removing the observer keeps the "paydone" lambda, which captures this, from running after
    // destruction; each request pointer may be null when it was never started.
    NotificationCenter::defaultCenter().removeObserver(this);
    ScreenRequests::cancelRequest(m_alipayAction.data());
    ScreenRequests::cancelRequest(m_alipayWapAction.data());
}

void LanQiSubmitSuccedViewController::setPaymentData(const LQ_PaymentData &data) {
    m_paymentData = data;
    // Row count is the orders plus a title row and a button row. With 2 orders the count is 4:
    // title, two orders, buttons.
    m_orders = data.orders();
    m_orderCount = int(m_orders.size());
    m_rowCount = m_orderCount + 2;
    // Only the exact text "1" counts as paid from balance.
    m_balancePayed = data.is_balance_payment() == QLatin1String("1");
    m_alipayOrderContained = false;
    // When paid from balance the flag stays false even if some order's method reads as Alipay, so
    // the last row shows the plain buttons. Otherwise one Alipay order is enough to set it.
    if (!m_balancePayed)
        for (const LQ_PaymentOrderData &order : m_orders)
            if (string2PaymentMethod(order.payment_method()) == 0) m_alipayOrderContained = true;
    // m_table is null until viewDidLoad; viewWillAppear reloads it later anyway.
    if (m_table) m_table->reloadData();
}

void LanQiSubmitSuccedViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("提交订单"));
    navigationItem()->setLeftBarView(nullptr);
    navigationItem()->setRightBarView(nullptr);
    // Both bar items are cleared and the back button is hidden, so the screen is left only through
    // its own buttons.
    navigationItem()->setHidesBackButton(true);
    m_table = new TableView(TableView::Style::Plain, this);
    View::setFrame(m_table, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 64));
    m_table->setSeparatorColor(Color::rgb(0xCC, 0xCC, 0xCC));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // The observer lambda captures this; the destructor removes it.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("paydone"),
                                                    [this](const Notification &) { showPaymentDoneAlert(); });
}

void LanQiSubmitSuccedViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // beginPage here is paired with endPage in viewWillDisappear under the same page name.
    Analytics::current().beginPage(QStringLiteral("货到付款状态页"));
    // The reload is queued on the main thread and picks up any data set since the view loaded.
    performOnMainThread(this, [this] { m_table->reloadData(); });
}

void LanQiSubmitSuccedViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("货到付款状态页"));
}

LanQiSubmitSuccedViewController::RowKind LanQiSubmitSuccedViewController::kindOfRow(int row) const {
    // Row 0 is the title and the last row is a button row; rows between map to order row - 1. With
    // 2 orders (4 rows), rows 1 and 2 are orders and row 3 is buttons. With no orders (2 rows),
    // row 1 is buttons. The last-row test must come before the order lookup.
    if (row == 0) return RowKind::Title;
    if (row == m_rowCount - 1) return m_alipayOrderContained ? RowKind::PayButtons : RowKind::Buttons;
    const int index = row - 1;
    // An index outside the orders falls back to a plain button row rather than reading past the
    // list.
    if (index < 0 || index >= m_orders.size()) return RowKind::Buttons;
    return string2PaymentMethod(m_orders.at(index).payment_method()) == 0 ? RowKind::AlipayOrder : RowKind::Order;
}

qreal LanQiSubmitSuccedViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    switch (kindOfRow(indexPath.row)) {
    // Order boxes are 90 high for four lines and 78 for an Alipay order's three; both button kinds
    // fall through to 165.
    case RowKind::Title: return 45;
    case RowKind::Order: return 90;
    case RowKind::AlipayOrder: return 78;
    default: return 165;
    }
}

TableViewCell *LanQiSubmitSuccedViewController::makeCell(RowKind kind) {
    // Indexed by RowKind's integer value, so the order must match the enum (Title, Order,
    // AlipayOrder, PayButtons, Buttons) and the same list in cellForRowAtIndexPath.
    static const QStringList identifiers{QStringLiteral("SubmitTitleCellIdentifier"), QStringLiteral("OrderInfoCellIdentifier"),
                                         QStringLiteral("AlipayOrderInfoCellIdentifier"), QStringLiteral("PayCellIdentifier"),
                                         QStringLiteral("cellIdentifier")};
    auto *cell = new TableViewCell(TableViewCell::Style::Default, identifiers.at(int(kind)));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // Each label is tagged so fillCell can find it again in a reused cell; captions use tag 0
    // because they are never looked up.
    const auto label = [cell](int tag, const QRectF &frame, int size = 14, const QColor &color = Color::black()) {
        auto *l = new Label(cell);
        l->setFont(Fonts::system(size));
        l->setTextColor(color);
        View::setFrame(l, frame);
        View::setTag(l, tag);
        return l;
    };
    // Draws a rounded outline inset 5 points top and bottom, so its height is the row height minus
    // 10; lower() keeps it behind the labels.
    const auto box = [cell](qreal height) {
        auto *frame = new QWidget(cell);
        View::setFrame(frame, QRectF(10, 5, 300, height - 10));
        View::setTag(frame, 9999);
        frame->setStyleSheet(QStringLiteral("border: 1px solid rgb(51,51,51); border-radius: 5px; background: transparent;"));
        frame->lower();
    };
    switch (kind) {
    case RowKind::Title:
        label(61000, QRectF(20, 10, 280, 25), 16)->setTextAlignment(TextAlignment::Center);
        break;
    case RowKind::Order:
    case RowKind::AlipayOrder: {
        const bool alipay = kind == RowKind::AlipayOrder;
        // These heights must match heightForRowAtIndexPath for the outline to fit the row.
        box(alipay ? 78 : 90);
        const QStringList names{QStringLiteral("订单号："), QStringLiteral("金额："), QStringLiteral("支付方式："),
                                QStringLiteral("预计发货：")};
        const QList<int> tags{62050, 62151, 62252, 62454};
        // Lines sit at y 9, 27, 45 and 63. An Alipay order stops after three, so it has no 62454
        // label and fillCell skips the shipping day for it.
        for (int i = 0; i < (alipay ? 3 : 4); ++i) {
            label(0, QRectF(20, 9 + i * 18, 80, 18), 13, kSubmitSuccedTitleGrey)->setText(names.at(i));
            label(tags.at(i), QRectF(100, 9 + i * 18, 200, 18), 13);
        }
        break;
    }
    case RowKind::PayButtons:
    case RowKind::Buttons: {
        const bool pay = kind == RowKind::PayButtons;
        // pay picks both titles and actions: the pay row offers web and client payment, and the
        // plain row offers the order list and today's deals. The lambdas capture pay by value.
        auto *first = greyButton(pay ? QStringLiteral("支付宝网页支付") : QStringLiteral("查看本次订单"),
                                 QRectF(98, 20, 124, 34), cell, this,
                                 [this, pay] { pay ? buttonAction_gotoMobilePay() : buttonAction_gotoOrder(); });
        View::setTag(first, 10005);
        auto *second = greyButton(pay ? QStringLiteral("支付宝客户端支付") : QStringLiteral("逛逛今日团购"),
                                  QRectF(98, 69, 124, 34), cell, this,
                                  [this, pay] { pay ? buttonAction_gotoSafePay() : buttonAction_gotoOther(); });
        View::setTag(second, 10006);
        // Tagged 90113 so fillCell can hide the note for balance payments.
        Label *note = label(90113, QRectF(30, 115, 260, 40), 10, kNoteGrey);
        note->setNumberOfLines(2);
        note->setTextAlignment(TextAlignment::Center);
        note->setText(LanQiSubmitSuccedViewController_2::kNote);
        break;
    }
    }
    return cell;
}

void LanQiSubmitSuccedViewController::fillCell(TableViewCell *cell, RowKind kind, int row) {
    // labelAt gives null when no child has the tag or it is not a Label, so every setter below is
    // guarded.
    const auto labelAt = [cell](int tag) { return qobject_cast<Label *>(View::viewWithTag(cell, tag)); };
    if (kind == RowKind::Title) {
        if (Label *l = labelAt(61000)) l->setText(QStringLiteral("订单已提交!"));
        return;
    }
    if (kind == RowKind::Order || kind == RowKind::AlipayOrder) {
        // Row - 1 skips the title row; kindOfRow gives an order kind only when that index is in
        // range.
        const LQ_PaymentOrderData &order = m_orders.at(row - 1);
        if (Label *l = labelAt(62050)) l->setText(order.order_id());
        if (Label *l = labelAt(62151)) l->setText(YKStringHelper::customWithFormatPricePrimal(QJsonValue(order.total_price())));
        const int method = string2PaymentMethod(order.payment_method());
        // Maps 0 to Alipay, 1 to cash on delivery and anything else to balance.
        if (Label *l = labelAt(62252))
            l->setText(method == 0 ? QStringLiteral("支付宝") : method == 1 ? QStringLiteral("货到付款") : QStringLiteral("余额支付"));
        if (Label *l = labelAt(62454)) {
            // A shipping day not given (blank or "0") draws no day, never one in 1970.
            const std::optional<qint64> seconds = ShownValues::seconds(order.target_shipping_time());
            const QDate day = seconds ? QDateTime::fromSecsSinceEpoch(*seconds).date() : QDate();
            // Month and day are printed without leading zeros, since arg(int) pads nothing.
            l->setText(!seconds ? QString()
                                : QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day()));
        }
        return;
    }
    // Only button rows reach here. Visibility is set on every fill because a reused cell keeps its
    // last state.
    if (QWidget *note = View::viewWithTag(cell, 90113)) note->setVisible(!m_balancePayed);
}

TableViewCell *LanQiSubmitSuccedViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    static const QStringList identifiers{QStringLiteral("SubmitTitleCellIdentifier"), QStringLiteral("OrderInfoCellIdentifier"),
                                         QStringLiteral("AlipayOrderInfoCellIdentifier"), QStringLiteral("PayCellIdentifier"),
                                         QStringLiteral("cellIdentifier")};
    const RowKind kind = kindOfRow(indexPath.row);
    // Dequeuing by the kind's identifier guarantees a reused cell already has the subviews
    // makeCell built for that kind.
    TableViewCell *cell = table->dequeueReusableCell(identifiers.at(int(kind)));
    if (!cell) cell = makeCell(kind);
    fillCell(cell, kind, indexPath.row);
    return cell;
}

void LanQiSubmitSuccedViewController::buttonAction_gotoOrder() { PayEndScreens::openOrderListAfterPayment(); }

void LanQiSubmitSuccedViewController::buttonAction_gotoOther() {
    if (NavigationController *nav = navigationController()) nav->popToRootViewController(false);
    PayEndScreens::openTodaysDeals();
}

void LanQiSubmitSuccedViewController::buttonAction_gotoMobilePay() {
    // Uses the payment's order id, not any single order's, and returns before the loading
    // indicator when that id is empty.
    const QString orderID = m_paymentData ? m_paymentData->order_id() : QString();
    if (orderID.isEmpty()) return;
    startLoading();
    // The answer comes back in onWapPayActionSuccessWithData or onRequestError.
    ScreenRequests::requestFor(m_alipayWapAction, this)->startWapPayActinWithOrderID(orderID);
}

void LanQiSubmitSuccedViewController::onWapPayActionSuccessWithData(const LQ_WapPayData &data) {
    Go2PageUtility::go2WapPayViewController(this, data.url(), m_paymentData ? m_paymentData->order_id() : QString());
    // The web payment screen leaves by popping back here.
    LanQiWapPayViewController::setreturnstate(1);
}

void LanQiSubmitSuccedViewController::buttonAction_gotoSafePay() {
    // Stored so that the pay-status screen opened later, from "paydone" or the status alert, uses
    // this same id.
    m_currentOrderTradeID = m_paymentData ? m_paymentData->order_id() : QString();
    if (m_currentOrderTradeID.isEmpty()) return;
    startLoading();
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->setM_hadurl(1);
    ScreenRequests::requestFor(m_alipayAction, this)->startAlipaySignActionWithOrderID(m_currentOrderTradeID);
}

void LanQiSubmitSuccedViewController::onAlipaySignActionSuccessWithData(const LQ_AlipaySignData &data) {
    const int answer =
        AlipayClientRoad::pay(data);
    // Only answer 1 shows the client-missing alert, with kNoClientAlertTag; any other answer does
    // nothing here.
    if (answer == 1)
        ScreenRequests::showAlert(QStringLiteral("您还没有安装支付宝客户端，请先安装后再支付。"), QStringLiteral("确定"),
                                  kNoClientAlertTag);
}

void LanQiSubmitSuccedViewController::showPaymentDoneAlert() {
    // Posts the order-state change before opening the status screen. m_currentOrderTradeID is
    // still empty if client payment was never started.
    NotificationCenter::defaultCenter().post(QStringLiteral("YK_ORDERSTATE_CHANGE"));
    Go2PageUtility::go2PayStatusViewController(this, m_currentOrderTradeID);
}

void LanQiSubmitSuccedViewController::onRequestError(const Error &error) {
    // Failures from either request come here: loading stops and the error text is shown with
    // kErrorAlertTag.
    stopLoading();
    ScreenRequests::showAlert(error.description, QStringLiteral("确定"), kErrorAlertTag, this);
}

void LanQiSubmitSuccedViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    // Only the pay-status alert is handled here; every other tag goes to the base class.
    if (alert && alert->tag() == kPayStatusAlertTag)
        Go2PageUtility::go2PayStatusViewController(this, m_currentOrderTradeID);
    else
        BaseViewController::alertViewDidDismissWithButtonIndex(alert, buttonIndex);
}
