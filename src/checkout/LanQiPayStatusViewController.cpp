/*
 * Shows the outcome of a payment for the order ID set through setCurrentOrderID. Each appearance
 * while logged in sends the payment-status request; its answer is checked by isUsable, and a
 * usable one becomes one table section per order, paid orders before failed ones.
 * m_isHaveFailedOrder, set from that answer, picks both the title and the wide or narrow cell
 * layout that fillRow applies to every row. An unusable answer or a request error only raises an
 * alert, so the last drawn status stays. The two buttons under the table pop to the root screen
 * and open the order list or today's deals.
 */
#include "checkout/LanQiPayStatusViewController.h"

#include <cmath>

#include "api/AnswerChecks.h"
#include "api/AnswerWords.h"
#include "foundation/Money.h"
#include "checkout/LQPayStatusTableCell.h"
#include "checkout/PayEndScreens.h"
#include "foundation/YKStringHelper.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/Buttons.h"
#include "views/ScreenRequests.h"

namespace {

// Grey of every row's left-hand title in fillRow.
const QColor kTitleGrey = Color::rgb(138, 138, 138);
// Used only for a paid order's total on its second row.
const QColor kAmountGreen = Color::rgb(93, 163, 59);

// Does nothing when there is no shared app object or it has no tab controller.
void hideTabBar() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    if (DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr) tabs->hidesTabBar(true, true);
}

}  // namespace

LanQiPayStatusViewController::LanQiPayStatusViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQiPayStatusViewController"));
}

// Drops any status request still running before the screen goes away.
LanQiPayStatusViewController::~LanQiPayStatusViewController() { cancelPayStatusAction(); }

void LanQiPayStatusViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem()->setLeftBarView(nullptr);
    navigationItem()->setHidesBackButton(true);
    setIsSuportSlideBack(false);
    showTitle(kTitle);
    // No failures are known until an answer arrives; each answer sets this again.
    m_isHaveFailedOrder = false;

    // The table ends where the button bar begins: with h = 568 the table is 396 high and the
    // 108-high bar spans 396 to 504.
    const int h = VedUrEroVuzoziva::screenHeight();
    m_table = new TableView(TableView::Style::Grouped, this);
    View::setFrame(m_table, QRectF(0, 0, 320, h - 172));
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The screen answers the table's section, row and height questions itself from m_allOrders.
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    // The buttons stay put under the table.
    auto *bar = new QWidget(this);
    View::setFrame(bar, QRectF(0, h - 172, 320, 108));
    View::setBackgroundColor(bar, Color::whiteColor());
    // Both buttons are 124 wide at x 98, centred in the 320-wide bar, 15 points apart vertically.
    m_seeOrderButton = new LQGreyMediumButton(QRectF(98, 10, 124, 34), bar);
    m_seeOrderButton->setTitle(QStringLiteral("查看本次订单"));
    m_seeOrderButton->addTarget(this, ControlEvent::TouchUpInside,
                                [this](Control *, const TouchEvent &) { onSeeOrderButtonTouched(); });
    m_continueButton = new LQGreyMediumButton(QRectF(98, 59, 124, 34), bar);
    m_continueButton->setTitle(QStringLiteral("逛逛今日团购"));
    m_continueButton->addTarget(this, ControlEvent::TouchUpInside,
                                [this](Control *, const TouchEvent &) { onContinueButtonTouched(); });

    // Orders below the table's end would otherwise look like the end of the list.
    m_moreBelowShade = new MoreBelowShade(m_table, this);
}

// The shade exists only once viewDidLoad has run, hence the check.
void LanQiPayStatusViewController::updateMoreBelowShade() {
    if (m_moreBelowShade) m_moreBelowShade->refresh();
}

// Every appearance asks again, so coming back to the screen shows the current status of
// m_currentOrderID.
void LanQiPayStatusViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    hideTabBar();
    Analytics::current().beginPage(kTitle);
    if (YKUserInfoUtility::isUserLogin()) {
        startPayStatusActionWithOrder(m_currentOrderID);
        // Tells other observers that order states may have changed.
        NotificationCenter::defaultCenter().post(QStringLiteral("YK_ORDERSTATE_CHANGE"));
    }
}

// Cancelling and stopping the spinner depend on the same login check as viewWillAppear, which is
// the only place that starts the request.
void LanQiPayStatusViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (YKUserInfoUtility::isUserLogin()) {
        cancelPayStatusAction();
        stopLoading();
    }
    Analytics::current().endPage(kTitle);
}

// The title is kept so shownTitle reports exactly what was last set.
void LanQiPayStatusViewController::showTitle(const QString &title) {
    m_shownTitle = title;
    setTitle(title);
}

// The spinner starts before the request is sent.
void LanQiPayStatusViewController::startPayStatusActionWithOrder(const QString &orderID) {
    LanqiPaymentStatusAction *action = ScreenRequests::requestFor(m_payStatusAction, this);
    startLoading();
    action->startPaymentStatusActionWithOrderID(orderID);
}

void LanQiPayStatusViewController::cancelPayStatusAction() { ScreenRequests::cancelRequest(m_payStatusAction.data()); }

// The error's description is shown under kErrorAlertTag; any status already drawn stays on screen.
void LanQiPayStatusViewController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(LanqiRequestError::worded(error).description, QStringLiteral("确定"), kErrorAlertTag, this);
}

// Each call makes a new header widget and gives it to the table, which drops the old one. Paid:
// 118 high with a 268×98 picture at (26, 20); failed: 100 high with an 80×80 picture at x 120,
// centred since 120 + 80 + 120 = 320.
void LanQiPayStatusViewController::setHeader(const QString &picture, const QRectF &frame, qreal height) {
    m_headerPicture = picture;
    auto *header = new QWidget;
    header->resize(320, int(height));
    auto *image = new ImageView(Bundle::imageNamed(picture), header);
    View::setFrame(image, frame);
    m_table->setTableHeaderView(header);
}

// Failed orders are not checked, since their rows never show a total.
bool LanQiPayStatusViewController::isUsable(const LQ_PaymentStatusData &data) {
    // An answer with no fields at all is no status; each paid order shows its total, so that
    // must be an amount.
    if (data.m_Dictionary().isEmpty() || !AnswerChecks::numbersSane(data.m_Dictionary())) return false;
    for (const LQ_PayMentOrderItemData &order : data.success_orders())
        if (!Money::fromExactAnswer(order.m_Dictionary().value(QLatin1String("total_price")))) return false;
    return true;
}

// A usable answer replaces the stored data, the order list, the failure flag, the header and the
// title together before the table reloads.
void LanQiPayStatusViewController::onPaymentStatusActionSuccessWithData(const LQ_PaymentStatusData &data) {
    // What cannot be shown is refused with words; the last status shown stays.
    if (!isUsable(data)) {
        onRequestError(LanqiRequestError::unusableAnswer());
        return;
    }
    // Storing the answer first makes numberOfSectionsInTableView report sections at all.
    m_paymentStatusData = data;
    QList<LQ_PayMentOrderItemData> list;
    // Cleared before the lists are read, so failures in an earlier answer do not keep the wide
    // layout.
    m_isHaveFailedOrder = false;
    const QList<LQ_PayMentOrderItemData> paid = data.success_orders();
    const QList<LQ_PayMentOrderItemData> failed = data.failed_orders();
    // Paid orders come first, so section numbers, and with them the "订单N" titles, count the paid
    // orders before the failed ones.
    if (!paid.isEmpty()) {
        list << paid;
        Analytics::current().event(QStringLiteral("paystatus_success"));
    }
    if (!failed.isEmpty()) {
        m_isHaveFailedOrder = true;
        list << failed;
    }
    // Both lists empty counts as failure: BillFailed header and "支付失败".
    if (!paid.isEmpty()) {
        setHeader(QStringLiteral("submit_order"), QRectF(26, 20, 268, 98), 118);
        showTitle(m_isHaveFailedOrder ? QStringLiteral("部分订单支付失败") : QStringLiteral("支付成功"));
    } else {
        setHeader(QStringLiteral("BillFailed"), QRectF(120, 20, 80, 80), 100);
        showTitle(QStringLiteral("支付失败"));
    }
    // The list is swapped in before reloadData so the table reads the new sections; the shade is
    // refreshed afterwards since the content height may have changed.
    m_allOrders = list;
    m_table->reloadData();
    updateMoreBelowShade();
}

// Pops to the root without animation, then opens the order list from there.
void LanQiPayStatusViewController::onSeeOrderButtonTouched() {
    if (NavigationController *nav = navigationController()) nav->popToRootViewController(false);
    PayEndScreens::openOrderListAfterPayment();
}

void LanQiPayStatusViewController::onContinueButtonTouched() {
    if (NavigationController *nav = navigationController()) nav->popToRootViewController(false);
    PayEndScreens::openTodaysDeals();
}

// Division is in floating point: a reason 380 wide and 17 high gives 17 × (2 + 1) = 51; one 200
// wide gives about 17 × 2.05 ≈ 34.9.
qreal LanQiPayStatusViewController::reasonHeight(const QString &reason) {
    const QSizeF size = TextMeasure::sizeWithFont(reason, Fonts::named(QStringLiteral("Helvetica"), 14));
    return size.height() * (size.width() / 190 + 1);
}

// The height is truncated first: 51 gives 51 + 16 = 67; 17 gives 17 + 20 = 37, so the standard 44
// is used.
qreal LanQiPayStatusViewController::reasonRowHeight(const QString &reason) {
    const qreal whole = std::trunc(reasonHeight(reason));
    return whole + 20 <= 44 ? 44 : whole + 16;
}

// No sections until a usable answer has been stored.
int LanQiPayStatusViewController::numberOfSectionsInTableView(TableView *) {
    return m_paymentStatusData ? int(m_allOrders.size()) : 0;
}

// A paid order has rows for its number, total and shipper; a failed one for its number and reason.
int LanQiPayStatusViewController::numberOfRowsInSection(TableView *, int section) {
    if (!m_paymentStatusData || section < 0 || section >= m_allOrders.size()) return 0;
    return m_allOrders.at(section).isSuccess() ? 3 : 2;
}

// Only a failed order's reason row grows with its text; every other row is 44.
qreal LanQiPayStatusViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    if (indexPath.section < 0 || indexPath.section >= m_allOrders.size()) return 44;
    const LQ_PayMentOrderItemData &order = m_allOrders.at(indexPath.section);
    if (!order.isSuccess() && indexPath.row == 1) return reasonRowHeight(order.reason());
    return 44;
}

// A reused cell keeps the previous row's frames, colours and icon, so fillRow resets all of them
// before writing this row's content.
TableViewCell *LanQiPayStatusViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<LQPayStatusTableCell *>(table->dequeueReusableCell(LQPayStatusTableCell::kReuseIdentifier));
    if (!cell) {
        cell = createCell<LQPayStatusTableCell>(LQPayStatusTableCell::kReuseIdentifier, QRectF(0, 0, 280, 44), 1);
        cell->setBackgroundView(new QWidget);
        cell->setBackgroundColor(Color::whiteColor());
    }
    if (indexPath.section >= 0 && indexPath.section < m_allOrders.size())
        fillRow(cell, m_allOrders.at(indexPath.section), indexPath);
    return cell;
}

// Each call first sets the table-wide frames, then row 0 and the failure reason row override some
// of them.
void LanQiPayStatusViewController::fillRow(LQPayStatusTableCell *cell, const LQ_PayMentOrderItemData &order,
                                           const IndexPath &indexPath) {
    // The layout of the whole table first: wide as soon as one order failed.
    if (m_isHaveFailedOrder) {
        cell->setBackgroundFrame(QRectF(10, 0, 300, 44));
        cell->setTitleFrame(QRectF(25, 12, 70, 24));
        cell->setValueFrame(QRectF(110, 12, 120, 24));
    } else {
        cell->setBackgroundFrame(QRectF(40, 0, 240, 44));
        cell->setTitleFrame(QRectF(55, 12, 70, 24));
        cell->setValueFrame(QRectF(145, 12, 120, 24));
    }
    Label *title = cell->titleLabel();
    Label *value = cell->subTitleLabel();
    title->setTextAlignment(TextAlignment::Right);
    title->setTextColor(kTitleGrey);
    value->setTextAlignment(TextAlignment::Left);
    value->setTextColor(Color::black());
    value->setNumberOfLines(1);
    // Cleared here so a reused cell does not keep another row's status icon.
    cell->setStatusIcon({});

    const int row = indexPath.row;
    // Row 0 of each section: its number in the list from 1, the order ID, the top cell picture and
    // a status icon.
    if (row == 0) {
        title->setText(QStringLiteral("订单%1").arg(indexPath.section + 1));
        value->setText(order.order_id());
        cell->setBackgroundPicture(QStringLiteral("TableCellTop"), 95, 9);
        if (order.isSuccess()) {
            // One point taller than the 44 row.
            const QRectF bg = m_isHaveFailedOrder ? QRectF(10, 0, 300, 45) : QRectF(40, 0, 240, 45);
            cell->setBackgroundFrame(bg);
            cell->setStatusIcon(QStringLiteral("BillSuccessSmall"), 2);
        } else {
            // A failed order only occurs when m_isHaveFailedOrder is set, so it always uses the
            // wide frame; the value is narrowed to 80 to leave room for the icon.
            cell->setBackgroundFrame(QRectF(10, 0, 300, 45));
            cell->setValueFrame(QRectF(110, 12, 80, 24));
            cell->setStatusIcon(QStringLiteral("BillFailedSmall"));
        }
        return;
    }
    // Paid orders: row 1 is the total, row 2 the shipper.
    if (order.isSuccess()) {
        if (row == 1) {
            title->setText(QStringLiteral("应付总额"));
            // isUsable has already refused any answer whose paid totals do not parse, so for a
            // shown answer the empty fallback is not reached.
            const std::optional<Money> total =
                Money::fromExactAnswer(order.m_Dictionary().value(QLatin1String("total_price")));
            value->setText(total ? Additions::toDisplayMoneyYuan(QJsonValue(total->text())) : QString());
            value->setTextColor(kAmountGreen);
            cell->setBackgroundPicture(QStringLiteral("TableCellMedium"), 95, 9);
        } else {
            title->setText(QStringLiteral("发货商"));
            value->setText(order.shipping_system_name());
            cell->setBackgroundPicture(QStringLiteral("TableCellBottom"), 95, 9);
        }
        return;
    }
    // Failed order, row 1: the reason wraps by character over as many lines as it needs.
    title->setText(QStringLiteral("失败原因"));
    value->setText(order.reason());
    value->setNumberOfLines(0);
    value->setLineBreakMode(LineBreakMode::CharacterWrap);
    cell->setBackgroundPicture(QStringLiteral("TableCellBottom"), 95, 9);
    // The untruncated reasonHeight drives the frames: with h = 51 the value is 51 high at y 9 and
    // the background 67 high.
    const qreal h = reasonHeight(order.reason());
    if (h + 20 <= 44) {
        cell->setValueFrame(QRectF(110, 12, 190, 24));
        cell->setBackgroundFrame(QRectF(10, 0, 300, 44));
    } else {
        cell->setValueFrame(QRectF(110, 9, 190, h));
        cell->setBackgroundFrame(QRectF(10, 0, 300, h + 16));
    }
}
