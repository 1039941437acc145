/*
 * Shows one order fetched by its id: viewDidLoad builds a grouped table and a hidden bottom bar
 * with two buttons, listens for order-state notices and sends the detail request. Each answer is
 * first checked by isUsable; a usable one is stored in m_orderDetailData, its address is split,
 * judgeOrderTypeStatus lays out buttons and table height from the status, and the table reloads.
 * The buttons ask for a pay-again answer, open logistics, push confirm-receipt, or cancel after an
 * alert, and cancel and confirm both end by fetching the order again. Three flags
 * (m_postingChange, m_payShowAsked, m_staleAfterChange) decide when a state notice reloads at once
 * and when it waits for the screen to reappear. dropRequests runs on disappear and on destruction.
 */
#include "orders/LanQi_OrderDetailViewController.h"

#include <utility>

#include "api/AnswerChecks.h"
#include "api/AnswerWords.h"
#include "foundation/Money.h"
#include "orders/LQUserOderView.h"
#include "orders/OrderChecks.h"
#include "orders/OrderDetailViews.h"
#include "orders/OrderRoads.h"
#include "orders/OrderStatus.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"
#include "views/ShownValues.h"

namespace {
const QString kOrderDetailPageName = QStringLiteral("订单详情");
// This screen both posts and observes this notice, so m_postingChange keeps its own post from
// reaching its observer.
const QString kStateChange = QStringLiteral("YK_ORDERSTATE_CHANGE");
// One reuse identifier per cell class, so a dequeued cell is always of the class its qobject_cast
// expects.
const QString kTextIdentifier = QStringLiteral("CellIdentifier");
const QString kGoodIdentifier = QStringLiteral("goodCellIdentifier");
const QString kShowIdentifier = QStringLiteral("OrderDetailShowTableCell");
constexpr qreal kButtonWidth = 130;
constexpr qreal kButtonHeight = 35;

// The amounts shown in the money row; none when one of them is not an amount.
struct Amounts {
    QString delivery, coupon, balance, actual;
};

// optional selects Money::fromOptionalExactAnswer over fromExactAnswer; a nullopt from either
// means the field is not taken as an amount.
std::optional<Money> rawAmount(const LQ_OrderDetailData &order, const char *key, bool optional) {
    const QJsonValue value = order.m_Dictionary().value(QLatin1String(key));
    return optional ? Money::fromOptionalExactAnswer(value) : Money::fromExactAnswer(value);
}

std::optional<Amounts> amountsOf(const LQ_OrderDetailData &order) {
    // The money row, its delivery fee first, is drawn for a paid or cash-on-delivery order only.
    const bool drawn = OrderStatus::isPaid(order) || OrderStatus::isCOD(order);
    // When the row is drawn the delivery fee must be present and an amount; otherwise it only has
    // to be an amount if it is present.
    const auto delivery = rawAmount(order, "delivery_fee", !drawn);
    const auto coupon = rawAmount(order, "promo_card_discount_price", true);
    const auto balance = rawAmount(order, "balance_paid_amount", true);
    const auto actual = LanQi_OrderDetailViewController::actualPaidCents(order);
    // More paid from the balance than the order's total is no order to show.
    if (!delivery || !coupon || !balance || !actual || *actual < 0) return std::nullopt;
    // The shop's own texts are shown as sent once they read as amounts.
    return Amounts{order.delivery_fee(), order.promo_card_discount_price(), order.balance_paid_amount(),
                   Money::fromCents(*actual)->text()};
}

// Bar buttons start hidden with an empty frame; judgeOrderTypeStatus gives them a place and shows
// them.
Button *barButton(QWidget *parent, const QString &image) {
    auto *button = new Button(Button::Type::Custom, parent);
    button->titleLabel()->setFont(Fonts::system(14));
    button->setBackgroundImage(stretchableImage(Bundle::imageNamed(image), 16, 0));
    View::setFrame(button, QRectF());
    button->hide();
    return button;
}

}  // namespace

LanQi_OrderDetailViewController::LanQi_OrderDetailViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQi_OrderDetailViewController"));
}

// The observer goes first so a notice posted during teardown cannot reach the lambda capturing
// this.
LanQi_OrderDetailViewController::~LanQi_OrderDetailViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    dropRequests();
}

// Subtraction happens in Money, so the result is whole cents; 99.90 less 10.00 gives 8990.
std::optional<qint64> LanQi_OrderDetailViewController::actualPaidCents(const LQ_OrderDetailData &order) {
    const auto total = rawAmount(order, "total_price", false);
    const auto balance = rawAmount(order, "balance_paid_amount", true);
    if (!total || !balance) return std::nullopt;
    return (*total - *balance).cents();
}

// The empty-dictionary test comes first; the other checks read fields of that dictionary.
bool LanQi_OrderDetailViewController::isUsable(const LQ_OrderDetailData &order) {
    return !order.m_Dictionary().isEmpty() && amountsOf(order) && OrderChecks::isOrderSane(order) &&
           AnswerChecks::numbersSane(order.m_Dictionary());
}

void LanQi_OrderDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kOrderDetailPageName);
    View::setBackgroundColor(view(), Color::whiteColor());
    // Every frame below is measured from this height, not from the view's own size.
    const qreal h = qreal(VedUrEroVuzoziva::screenHeight());

    m_orderDetailTableView = new TableView(TableView::Style::Grouped, view());
    m_orderDetailTableView->setObjectName(QStringLiteral("orderDetailTableView"));
    // The screen's width: the view is not laid out yet while it loads.
    View::setFrame(m_orderDetailTableView, QRectF(0, 10, 320, h - 112));
    m_orderDetailTableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_orderDetailTableView->setSeparatorColor(Color::rgb(238, 238, 238));
    m_orderDetailTableView->setBackgroundView(nullptr);
    m_orderDetailTableView->setBackgroundColor(Color::whiteColor());
    m_orderDetailTableView->setDataSource(this);
    m_orderDetailTableView->setDelegate(this);
    m_orderDetailTableView->show();

    // The bar stays hidden until a status needs a button; its top, h - 112, is where buttons are
    // placed 10 points below.
    m_bottomBarImageView = new ImageView(view());
    m_bottomBarImageView->setObjectName(QStringLiteral("bottomBarImageView"));
    View::setFrame(m_bottomBarImageView, QRectF(0, h - 112, 320, 50));
    View::setBackgroundColor(m_bottomBarImageView, Color::rgb(235, 235, 236));
    m_bottomBarImageView->hide();

    // One button serves both paying and confirming receipt; its tag, set in judgeOrderTypeStatus,
    // tells payAndComfireButtonEvent which.
    m_payAndComfireButton = barButton(view(), QStringLiteral("ButtonRedSmall"));
    m_payAndComfireButton->setObjectName(QStringLiteral("payAndComfireButton"));
    m_payAndComfireButton->setTitleColor(Color::whiteColor());
    m_payAndComfireButton->addTarget(this, ControlEvent::TouchUpInside,
                                     [this](Control *, const TouchEvent &) { payAndComfireButtonEvent(); });
    m_logisticsButton = barButton(view(), QStringLiteral("ButtonGreySmall"));
    m_logisticsButton->setObjectName(QStringLiteral("logisticsButton"));
    m_logisticsButton->setTitle(QStringLiteral("查看物流"));
    m_logisticsButton->setTitleColor(Color::rgb(241, 11, 88));
    m_logisticsButton->addTarget(this, ControlEvent::TouchUpInside,
                                 [this](Control *, const TouchEvent &) { logisticsButtonEvent(); });

    // A payment or cancel made elsewhere shows when the shopper comes back; one the shop tells
    // this screen of (its own pay-again refused) shows at once.
    NotificationCenter::defaultCenter().addObserver(this, kStateChange, [this](const Notification &) {
        // Set only while onCancelOrderActionSuccess posts; that method reloads by itself.
        if (m_postingChange) return;
        // std::exchange clears m_payShowAsked in every case, so one notice answers one pay-again
        // at most; off screen the reload waits for viewWillAppear.
        if (std::exchange(m_payShowAsked, false) && isOnScreen())
            sendOrderDetailAction();
        else
            m_staleAfterChange = true;
    });
    // The first fetch needs m_orderId set before the view loads.
    sendOrderDetailAction();
}

void LanQi_OrderDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kOrderDetailPageName);
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(true, false);
    // A notice that came while another screen was on top is honoured once, here, then forgotten.
    if (m_staleAfterChange) {
        m_staleAfterChange = false;
        sendOrderDetailAction();
    }
}

void LanQi_OrderDetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kOrderDetailPageName);
    // Leaving the screen cancels whatever is in flight, so no answer pushes a screen or shows an
    // alert over another one.
    dropRequests();
}

// Callers: viewWillDisappear and the destructor.
void LanQi_OrderDetailViewController::dropRequests() {
    // An answer still pending is lost with its request; the loading count goes with it.
    for (LanqiBaseAction *action : std::initializer_list<LanqiBaseAction *>{
             m_orderDetailAction.data(), m_cancelOrderAction.data(), m_payConfirmAction.data()})
        if (action && action->isRequesting()) stopLoading();
    ScreenRequests::cancelRequest(m_orderDetailAction.data());
    ScreenRequests::cancelRequest(m_cancelOrderAction.data());
    ScreenRequests::cancelRequest(m_payConfirmAction.data());
    // Later: this may run inside one of their callbacks (a push from an answer).
    for (QPointer<LanqiBaseAction> action : {QPointer<LanqiBaseAction>(m_orderDetailAction.data()),
                                             QPointer<LanqiBaseAction>(m_cancelOrderAction.data()),
                                             QPointer<LanqiBaseAction>(m_payConfirmAction.data())})
        if (action) action->deleteLater();
    // Cleared so the next send and the checks above see no cancelled action.
    m_orderDetailAction = nullptr;
    m_cancelOrderAction = nullptr;
    m_payConfirmAction = nullptr;
    // With no pay-again in flight, a later notice only marks the screen stale.
    m_payShowAsked = false;
}

// ---- Requests

void LanQi_OrderDetailViewController::sendOrderDetailAction() {
    LanqiOrderDetailAction *action = ScreenRequests::requestFor(m_orderDetailAction, this);
    startLoading();
    // Hidden until the answer; a refused answer shows it again only when an earlier order is still
    // held.
    m_orderDetailTableView->hide();
    action->startOrderDetailActionWithID(m_orderId);
}

void LanQi_OrderDetailViewController::sendOrderPayShowAction() {
    // Set before sending so a state notice arriving during this request counts as the shop's reply
    // to it.
    m_payShowAsked = true;
    LanqiOrderPayShowAction *action = ScreenRequests::requestFor(m_payConfirmAction, this);
    startLoading();
    action->startOrderPayShowActionWithOrderID(m_orderId);
}

void LanQi_OrderDetailViewController::sendCancelOrderAction() {
    LanqiCancelOrderAction *action = ScreenRequests::requestFor(m_cancelOrderAction, this);
    startLoading();
    action->startCancelOrderActionWithOrderID(m_orderId);
}

void LanQi_OrderDetailViewController::onOrderDetailActionSuccessWithData(const LQ_OrderDetailData &data) {
    // Matches the startLoading in sendOrderDetailAction, for good and refused answers alike.
    stopLoading();
    // An order without fields, with a money field that is no amount or another number it cannot
    // mean (its number, date, a line's price or quantity) is refused; what was shown before stays.
    if (!isUsable(data)) {
        m_orderDetailTableView->setVisible(m_orderDetailData.has_value());
        onRequestError(LanqiRequestError::unusableAnswer());
        return;
    }
    m_orderDetailTableView->show();
    m_orderDetailData = data;
    const QString address = data.addressData().address();
    // The first blank splits the address: province, city and area before it, the rest after; both
    // helpers get the same index.
    const qsizetype blank = address.indexOf(QLatin1Char(' '));
    m_cityString = LQHelper::stringProvinceCityAreaAddress(address, blank);
    m_detailAddressString = LQHelper::stringDetailAddress(address, blank);
    // Status text, m_orderStatus and the table height must be set before reloadData, because the
    // section-0 header and row heights read them.
    judgeOrderTypeStatus();
    m_orderDetailTableView->reloadData();
}

void LanQi_OrderDetailViewController::onCancelOrderActionSuccess() {
    stopLoading();
    // The action may already be gone, hence the empty fallback, which shows no alert.
    const QString message = m_cancelOrderAction ? m_cancelOrderAction->retMessage() : QString();
    if (!message.trimmed().isEmpty()) ScreenRequests::showAlert(message, QStringLiteral("确定"), 0, this);
    m_postingChange = true;
    NotificationCenter::defaultCenter().post(kStateChange);
    m_postingChange = false;
    // Dropped so a reload of the table during the new fetch shows no sections of the cancelled
    // state.
    m_orderDetailData.reset();
    sendOrderDetailAction();
}

void LanQi_OrderDetailViewController::onPayShowActionSuccessWithData(const LQ_PaymentData &data) {
    stopLoading();
    m_payShowAsked = false;
    // An answer OrderRoads cannot turn into a repay screen is reported like an unusable one.
    if (!OrderRoads::pushRepay(this, data, m_orderId)) onRequestError(LanqiRequestError::unusableAnswer());
}

void LanQi_OrderDetailViewController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

// ---- Status

void LanQi_OrderDetailViewController::placeAlone(Button *button) {
    // Centred on a 320-wide screen: 95 + 130 + 95 = 320; y is 10 points below the bar's top at
    // screenHeight - 112.
    View::setFrame(button, QRectF(95, qreal(VedUrEroVuzoziva::screenHeight()) - 102, kButtonWidth, kButtonHeight));
}

bool LanQi_OrderDetailViewController::judgeOrderEvaluate() const {
    // False with no order, which hides the confirm button in judgeOrderTypeStatus.
    return m_orderDetailData && OrderStatus::hasLineToConfirm(*m_orderDetailData);
}

void LanQi_OrderDetailViewController::setConfirmGoodsButton() {
    m_bottomBarImageView->show();
    // Alone when there is no logistics button; otherwise logistics at x 22 and confirm at x 165,
    // both 130 wide, on one line.
    if (m_logisticsButton->isHidden()) {
        placeAlone(m_payAndComfireButton);
    } else {
        const qreal y = qreal(VedUrEroVuzoziva::screenHeight()) - 102;
        View::setFrame(m_logisticsButton, QRectF(22, y, kButtonWidth, kButtonHeight));
        View::setFrame(m_payAndComfireButton, QRectF(165, y, kButtonWidth, kButtonHeight));
    }
    // Tag 1 makes payAndComfireButtonEvent push confirm-receipt instead of paying.
    View::setTag(m_payAndComfireButton, 1);
    m_payAndComfireButton->show();
    m_payAndComfireButton->setTitle(QStringLiteral("确认收货"));
}

void LanQi_OrderDetailViewController::judgeOrderTypeStatus() {
    if (!m_orderDetailData) return;
    const LQ_OrderDetailData &order = *m_orderDetailData;
    const int status = OrderStatus::code(order);
    // Everything is hidden first, so a reload from one status to another never keeps a button of
    // the old status.
    navigationItem()->setRightBarView(nullptr);
    m_bottomBarImageView->hide();
    m_logisticsButton->hide();
    m_payAndComfireButton->hide();

    const OrderStatus::Look look = OrderStatus::judge(order);
    // An unknown status keeps the previous header text, and below the previous m_orderStatus.
    if (look.known) m_typeStatueShowContent = look.text;
    // Status 1 shows paying only for an order that is not cash on delivery; tag 0 marks the pay
    // mode.
    if (status == 1 && !OrderStatus::isCOD(order)) {
        m_bottomBarImageView->show();
        m_payAndComfireButton->setTitle(QStringLiteral("立即支付"));
        View::setTag(m_payAndComfireButton, 0);
        placeAlone(m_payAndComfireButton);
        m_payAndComfireButton->show();
        setRightButton(QStringLiteral("立即支付"), [this] { gotoBuyClicked(); });
    } else if (status == 3 || status == 4) {
        // The logistics button appears only when the order carries shipping data.
        if (order.shipping()) {
            m_bottomBarImageView->show();
            placeAlone(m_logisticsButton);
            m_logisticsButton->show();
        }
        if (OrderStatus::isConfirmable(order)) setConfirmGoodsButton();
        // With no line left to confirm, the confirm button goes; logistics, if shown, is centred
        // again, and an empty bar is hidden.
        if (!judgeOrderEvaluate()) {
            m_payAndComfireButton->hide();
            if (m_logisticsButton->isHidden())
                m_bottomBarImageView->hide();
            else
                placeAlone(m_logisticsButton);
        }
    }
    // m_orderStatus drives the cancel button in the section-0 header.
    if (look.known) m_orderStatus = status;

    const QRectF table = View::frame(m_orderDetailTableView);
    // With a 568 screen the table is 456 tall above a shown bar and 496 without it.
    const qreal height = qreal(VedUrEroVuzoziva::screenHeight()) - (m_bottomBarImageView->isHidden() ? 72 : 112);
    View::setFrame(m_orderDetailTableView, QRectF(table.x(), table.y(), table.width(), height));
}

// ---- Controls

void LanQi_OrderDetailViewController::gotoBuyClicked() { sendOrderPayShowAction(); }

void LanQi_OrderDetailViewController::payAndComfireButtonEvent() {
    // Tag 0 is the pay mode set for status 1; any other tag means confirm receipt.
    if (View::tag(m_payAndComfireButton) == 0) {
        Analytics::current().event(QStringLiteral("order_payfor"));
        sendOrderPayShowAction();
        return;
    }
    Analytics::current().event(QStringLiteral("order_confirmreicept"));
    // The callback reloads the order once receipt is confirmed; with no order held the confirm
    // screen gets no lines.
    OrderRoads::pushConfirmReceipt(this, m_orderDetailData ? m_orderDetailData->item_details()
                                                           : QList<LQ_OrderItemProductData>{},
                                   [this] { confirmComplateEvent(); });
}

void LanQi_OrderDetailViewController::confirmComplateEvent() { sendOrderDetailAction(); }

void LanQi_OrderDetailViewController::logisticsButtonEvent() {
    Analytics::current().event(QStringLiteral("order_logistics"));
    Go2PageUtility::go2TransportInfoViewController(this, m_orderId);
}

void LanQi_OrderDetailViewController::cancelOrderButtonEvent() {
    // Button index 0 is "取消" and index 1 is "确定"; only the latter cancels the order.
    auto *alert = new AlertView(ScreenRequests::kAlertTitle, QStringLiteral("确认取消订单？"), this,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(kCancelAlertTag);
    alert->show();
}

void LanQi_OrderDetailViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    BaseViewController::alertViewDidDismissWithButtonIndex(alert, buttonIndex);
    // The tag separates this alert from others that reach the base class.
    if (alert && alert->tag() == kCancelAlertTag && buttonIndex == 1) sendCancelOrderAction();
}

// ---- Table

int LanQi_OrderDetailViewController::numberOfSectionsInTableView(TableView *) {
    // The same paid-or-COD test as amountsOf, so the fourth (money) section exists exactly when
    // the delivery fee was required.
    if (!m_orderDetailData) return 0;
    // One "paid" test, in any letter case, for the text and the money summary alike.
    return OrderStatus::isPaid(*m_orderDetailData) || OrderStatus::isCOD(*m_orderDetailData) ? 4 : 3;
}

int LanQi_OrderDetailViewController::numberOfRowsInSection(TableView *, int section) {
    if (!m_orderDetailData) return 0;
    // Section 0 is number and time, 1 the address, 2 one row per product line, 3 the money.
    return section == 2 ? int(m_orderDetailData->item_details().size()) : 1;
}

TableViewCell *LanQi_OrderDetailViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const LQ_OrderDetailData &order = *m_orderDetailData;
    if (indexPath.section == 2) {
        auto *cell = qobject_cast<LQOrderTableCell *>(table->dequeueReusableCell(kGoodIdentifier));
        if (!cell) {
            cell = new LQOrderTableCell(kGoodIdentifier);
            cell->setIfHaveBound(true);
            auto *arrow = new ImageView(Bundle::imageNamed(QStringLiteral("DisclosureIndicator")));
            View::setFrame(arrow, QRectF(0, 0, 6, 10));
            cell->setAccessoryView(arrow);
        }
        cell->fill(order.item_details().value(indexPath.row), false);
        return cell;
    }
    if (indexPath.section == 3) {
        auto *cell = qobject_cast<LQOrderDetailShowTableCell *>(table->dequeueReusableCell(kShowIdentifier));
        if (!cell) cell = new LQOrderDetailShowTableCell(kShowIdentifier);
        // Default Amounts hold empty strings, which yuan turns into empty labels.
        const Amounts amounts = amountsOf(order).value_or(Amounts{});
        // An amount the order leaves out draws nothing, never a lone "￥".
        const auto yuan = [](const QString &amount) {
            return amount.trimmed().isEmpty() ? QString() : QStringLiteral("￥%1").arg(amount);
        };
        cell->shippingLabel()->setText(yuan(amounts.delivery));
        cell->cashCouponLabel()->setText(yuan(amounts.coupon));
        cell->accoutPayLabel()->setText(yuan(amounts.balance));
        cell->payLabel()->setText(yuan(amounts.actual));
        return cell;
    }
    auto *cell = qobject_cast<LQOrderDetailTableCell *>(table->dequeueReusableCell(kTextIdentifier));
    if (!cell) cell = new LQOrderDetailTableCell(kTextIdentifier);
    if (indexPath.section == 0) {
        // The order number stands without its time; every form of "no time" (blank, "0") draws
        // no time line, never 1970.
        const std::optional<qint64> created = ShownValues::seconds(order.creation_time());
        // Example: creation time "0" gives only "订单号:" and the number, on one line.
        const QString number = QStringLiteral("订单号:%1").arg(order.order_id());
        cell->contenLabel()->setText(
            !created ? number
                     : QStringLiteral("%1\n%2").arg(
                           number, LQHelper::formatDateWithTimeInterval(double(*created), QStringLiteral("yyyy-M-d HH:mm"))));
    } else {
        const LQ_AddressItemData address = order.addressData();
        // Three lines: province-city-area, the rest of the address (empty when none), then
        // receiver and phone.
        cell->contenLabel()->setText(QStringLiteral("%1\n%2\n%3 %4")
                                         .arg(m_cityString, m_detailAddressString.value_or(QString()),
                                              address.receiver_name(), address.mobile()));
    }
    return cell;
}

QWidget *LanQi_OrderDetailViewController::viewForHeaderInSection(TableView *, int section) {
    // A fresh header each call; the section-0 one also gets its cancel button wired each time.
    auto *head = new LQOrderDetailHeadView(QRectF(0, 0, 320, 30));
    static const QStringList titles = {QString(), QStringLiteral("收货信息"), QStringLiteral("商品信息"),
                                       QStringLiteral("总计")};
    head->titleLabel()->setText(section == 0 ? m_typeStatueShowContent : titles.value(section));
    // Only an order whose known status is 1 can be cancelled from here, cash on delivery included.
    if (section == 0 && m_orderStatus == 1) {
        head->createLeftClickButtonIfNo();
        head->cancelOrderButton()->addTarget(this, ControlEvent::TouchUpInside,
                                             [this](Control *, const TouchEvent &) { cancelOrderButtonEvent(); });
    }
    return head;
}

qreal LanQi_OrderDetailViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    switch (indexPath.section) {
    case 0: return 60;
    case 1: {
        // Fixed 70 when there is no detail line; otherwise its wrapped height at 280 wide plus 60
        // for the other lines.
        if (!m_detailAddressString) return 70;
        return TextMeasure::sizeWithFont(*m_detailAddressString, Fonts::system(14), QSizeF(280, 100000),
                                         LineBreakMode::CharacterWrap)
                   .height() +
               60;
    }
    case 2: return 80;
    default: return 100;
    }
}

void LanQi_OrderDetailViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // Logged for every tap, before the section and row checks.
    Analytics::current().event(QStringLiteral("order_goodsdetail"));
    if (indexPath.section != 2 || !m_orderDetailData) return;
    const QList<LQ_OrderItemProductData> lines = m_orderDetailData->item_details();
    // Guards against a row the current order no longer has.
    if (indexPath.row >= lines.size()) return;
    const LQ_OrderItemProductData &line = lines.at(indexPath.row);
    const QString hashId = line.deal_hash_id();
    // A line whose hash id contains "hg" opens nothing and shows no notice.
    if (hashId.contains(QLatin1String("hg"))) return;
    const QString kind = line.is_b2c_item();
    const auto open = [this](const QString &id, const QString &source) {
        Go2PageUtility::go2ProductDetailController(this, id, source, QStringLiteral("product"), false, QString());
    };
    // Kind "0" opens by hash id as deal, "1" by product id as mall, any other kind by hash id as
    // media; a line that fails its branch's test gets the notice below.
    if (kind == QLatin1String("0") && OrderStatus::isUsableHashId(hashId)) {
        open(hashId, QStringLiteral("deal"));
    } else if (kind == QLatin1String("1") && !line.product_id().isEmpty()) {
        open(line.product_id(), QStringLiteral("mall"));
    } else if (kind != QLatin1String("0") && kind != QLatin1String("1") && OrderStatus::isUsableHashId(hashId)) {
        open(hashId, QStringLiteral("media"));
    } else {
        // The notice shows as text only, 150 points below centre, and hides after 2 seconds.
        ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view(), true, QStringLiteral("没有找到该商品详情"));
        hud->setMode(ProgressHUD::Text);
        hud->setYOffset(150);
        hud->hide(true, 2.0);
    }
}
