/*
 * Lets the shopper pay again for an order that is still unpaid, and tracks whether an earlier
 * attempt may already have gone through. setPaymentData checks the data's amounts and order, and
 * the table draws from it: an info section, a balance switch section when there is a balance, and
 * two Alipay rows. m_isUseBalance, m_isHaveEnoughBalance and m_nChoosePayWay decide both what the
 * table shows and what submitOrder sends. A pay answer leads to the pay status screen, the Alipay
 * client or the web pay page. A refusal or a missing answer asks the order's detail, and while the
 * outcome is unknown, a later submit asks the order's state instead of paying.
 */
#include "checkout/LanqiOrderRepayViewController.h"

#include <QFontMetricsF>
#include <QTimer>

#include "api/AnswerWords.h"
#include "checkout/LanQiAlipayUtility.h"
#include "checkout/LanQiPayCenterGlobal.h"
#include "checkout/LanQiWapPayViewController.h"
#include "checkout/MoreBelowShade.h"
#include "foundation/YKStringHelper.h"
#include "partners/Alipay.h"
#include "partners/PartnerKeys.h"
#include "partners/PartnerServices.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/AlipayClientRoad.h"
#include "views/Controls.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"
#include "views/SmallViews.h"

namespace {

using ScreenRequests::cancelRequest;
using ScreenRequests::requestFor;

// Used both as the title and for Analytics beginPage/endPage, so the begin and end of a page visit
// carry the same name.
const QString kOrderRepayPageName = QStringLiteral("立即支付");
// Observed from viewDidLoad to run showPaymentDoneAlert. viewDidUnload and the destructor remove
// the observer.
const QString kOrderRepayPaidNotice = QStringLiteral("paydone");
// Posted by showPaymentDoneAlert before the orders screen is pushed.
const QString kOrderStateNotice = QStringLiteral("YK_ORDERSTATE_CHANGE");
// When the stored firstAlipay equals this, the web road is listed first and preferred. Any other
// value puts the client road first.
const QString kWapGateway = QStringLiteral("AlipayMobileWap");
// Shown when a pay-again got no answer at all.
const QString kMayHavePaid = QStringLiteral("您的订单可能已经支付成功，请到我的订单中查看");
// Shown when a submit waited on the order's state and that state could not settle the earlier
// payment.
const QString kEarlierPaymentOnItsWay = QStringLiteral("您之前的支付可能仍在处理中，请稍后到我的订单中查看");
// Index of the tab whose navigation controller gotoOrder pushes the orders screen onto.
constexpr int kOrdersTab = 4;

// A stored text, or the fallback when it is missing, null or not a text.
QString defaultText(const QString &key, const QString &fallback) {
    const QVariant value = UserDefaults::standard().object(key);
    if (!value.isValid() || value.isNull() || value.typeId() != QMetaType::QString) return fallback;
    return value.toString();
}

// An amount as the pay screens show it: "%.2f" of the exact cents, trailing zeros dropped.
QString yuanText(Money money) { return Additions::toDisplayMoneyYuan(QJsonValue(money.text())); }

QPixmap payIcon(const QString &name) { return Bundle::imageNamed(name); }

// A request of the screen whose failures go to a handler of their own; loading and an expired
// login go to the screen as usual.
class RepayFailureRoute : public QObject, public LanqiBaseActionDelegate {
public:
    // Parented to the screen, so Qt deletes it with the screen. m_screen is a QPointer, so calls
    // that arrive after the screen is gone do nothing.
    RepayFailureRoute(LanqiOrderRepayViewController *screen, std::function<void(const Error &)> failed)
        : QObject(screen), m_screen(screen), m_failed(std::move(failed)) {}
    void startLoading() override {
        if (m_screen) m_screen->startLoading();
    }
    void stopLoading() override {
        if (m_screen) m_screen->stopLoading();
    }
    // Errors go only to the handler given here, never to the screen's onRequestError, so these
    // requests do not raise the generic error alert.
    void onRequestError(const Error &error) override {
        if (m_screen && m_failed) m_failed(error);
    }
    void reLogInWithError(const Error &error) override {
        if (m_screen) m_screen->reLogInWithError(error);
    }

private:
    QPointer<LanqiOrderRepayViewController> m_screen;
    std::function<void(const Error &)> m_failed;
};

}  // namespace

LanqiOrderRepayViewController::LanqiOrderRepayViewController(QWidget *parent)
    : BaseViewController(parent) {
    // Each label and the preferred gateway can be overridden through UserDefaults. Anything
    // missing or not a string keeps the built-in fallback.
    m_firstAliPay = defaultText(QStringLiteral("firstAlipay"), QStringLiteral("AlipayMobileApp"));
    m_aliWapName = defaultText(QStringLiteral("alipayWapName"), QStringLiteral("支付宝网页支付"));
    m_aliWapDesc = defaultText(QStringLiteral("alipayWapDesc"), QStringLiteral("可银行卡支付"));
    m_aliAppName = defaultText(QStringLiteral("alipayAppName"), QStringLiteral("支付宝客户端支付"));
    m_aliAppDesc = defaultText(QStringLiteral("alipayAppDesc"),
                               QStringLiteral("客户端支付最便捷！可银行卡支付"));
    // Chosen once here. fillPayTypeCell chooses again only if the road was reset to RoadNone.
    m_nChoosePayWay = firstRoad();
}

// The flag passed says whether the stored preference is the client road, meaning firstAlipay is
// anything but the web gateway.
int LanqiOrderRepayViewController::firstRoad() const {
    // On a machine without the Alipay client its road would end in the "not installed" alert:
    // the web road, which every machine can take, is chosen instead.
    return AlipayClient::preselectsClient(m_firstAliPay != kWapGateway) ? RoadClient : RoadWeb;
}

LanqiOrderRepayViewController::~LanqiOrderRepayViewController() {
    // The observer is dropped and pending requests cancelled so that no notification or answer
    // reaches a destroyed screen.
    NotificationCenter::defaultCenter().removeObserver(this);
    cancelAllRequests();
}

void LanqiOrderRepayViewController::cancelAllRequests() {
    // A QPointer whose action is gone yields null here.
    cancelRequest(m_payConfirmAction.data());
    cancelRequest(m_orderStateAction.data());
    cancelRequest(m_bindInfoAction.data());
    cancelRequest(m_alipayAction.data());
    cancelRequest(m_alipayWapAction.data());
}

void LanqiOrderRepayViewController::setPaymentData(const LQ_PaymentData &data) {
    // Data whose total or balance is not an amount, or that names another order than the one
    // tapped, is refused whole: nothing drawn, nothing paid.
    const QJsonObject fields = data.m_Dictionary();
    const std::optional<Money> total = Money::fromExactAnswer(fields.value(QLatin1String("total_price")));
    const std::optional<Money> balance = Money::fromOptionalExactAnswer(fields.value(QLatin1String("balance")));
    // With no tapped order set, any order id is accepted.
    const bool anotherOrder = !m_tappedOrderID.isEmpty() && data.order_id() != m_tappedOrderID;
    m_amountsRefused = !total || !balance || anotherOrder;
    if (m_amountsRefused) {
        // With no data, numberOfSectionsInTableView returns 0 and the table shows nothing.
        m_paymentData.reset();
    } else {
        m_paymentData = data;
        m_total = *total;
        m_balance = *balance;
    }
    // Money is compared exactly. A total of 50.00 with a balance of 50.00 counts as enough, and
    // refused data never does.
    m_isHaveEnoughBalance = m_paymentData && m_balance >= m_total;
    // Before viewDidLoad the button does not exist yet. viewDidLoad applies the same flag when it
    // creates the button.
    if (m_submitButton) m_submitButton->setEnabled(!m_amountsRefused);
    reloadTable();
}

void LanqiOrderRepayViewController::reloadTable() {
    // Data may arrive before the view loads, and viewDidLoad reloads once the table exists.
    if (!m_table) return;
    m_table->reloadData();
    // Refreshed after the reload so the shade sees the table's new content height.
    if (m_moreBelowShade) m_moreBelowShade->refresh();
}

QWidget *LanqiOrderRepayViewController::moreBelowShade() const { return m_moreBelowShade; }

// Strictly above zero, so a zero balance leaves out the balance section and makes use_balance "0".
bool LanqiOrderRepayViewController::hasBalance() const { return m_paymentData && m_balance > Money(); }

// ---- Layout

void LanqiOrderRepayViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kOrderRepayPageName);
    View::setBackgroundColor(this, Color::whiteColor());
    navigationItem()->setHidesBackButton(true);
    // The right bar button and the bottom bar button both lead to submitOrder.
    setRightButton(QStringLiteral("提交"), [this] { submitOrder(); });

    const qreal screenHeight = DeviceInfo::current().screenSize.height();
    // 114 points are held back: the 50-point bar below the table plus 64 more. A 568-point screen
    // gives a 454-point table.
    const qreal tableHeight = screenHeight - 20 - 44 - 50;
    m_table = new TableView(TableView::Style::Grouped, this);
    View::setFrame(m_table, QRectF(0, 0, 320, tableHeight));
    // The rows draw their own cards 10 points in from the screen's edges.
    m_table->setGroupedRowsInset(false);
    m_table->setBackgroundColor(Qt::transparent);
    m_table->setBackgroundView(nullptr);
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The screen serves the table's rows and takes its taps, and the methods under "Table" below
    // answer it.
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    // The observer lives from here until viewDidUnload or the destructor.
    NotificationCenter::defaultCenter().addObserver(
        this, kOrderRepayPaidNotice, [this](const Notification &) { showPaymentDoneAlert(); });

    // The bar sits right under the table, above the bottom of the screen's own area.
    auto *bar = new QWidget(this);
    View::setFrame(bar, QRectF(0, tableHeight, 320, 50));
    View::setBackgroundColor(bar, Color::rgb(245, 245, 245));
    m_submitButton = new Button(bar);
    View::setFrame(m_submitButton, QRectF(92, 9, 135, 34));
    m_submitButton->setBackgroundImage(
        stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonRedMedium")), 17, 0));
    m_submitButton->setTitle(QStringLiteral("提交订单"));
    m_submitButton->setTitleColor(Color::whiteColor());
    m_submitButton->titleLabel()->setFont(Fonts::named(QStringLiteral("Helvetica-Bold"), 18));
    m_submitButton->addTarget(this, ControlEvent::TouchUpInside,
                              [this](Control *, const TouchEvent &) { submitOrder(); });
    m_submitButton->setEnabled(!m_amountsRefused);
    // The right bar button is disabled together with the bottom one when the amounts were refused.
    if (QWidget *right = navigationItem()->rightBarView()) right->setEnabled(!m_amountsRefused);

    // On a short screen the payment rows run on under the bar.
    m_moreBelowShade = new MoreBelowShade(m_table, this);
    // The first draw of data that arrived before the table existed.
    reloadTable();
}

void LanqiOrderRepayViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared())
        if (DuzIvUduvAdivizerev *tabs = app->mviewController()) tabs->hidesTabBar(true, false);
    Analytics::current().beginPage(kOrderRepayPageName);
    // Back from a phone check the payment asked for: the payment goes again.
    if (LanQiPayCenterGlobal::GetInstance()->isVerifyMobileSucc() == 1) {
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
        submitOrder();
    }
}

void LanqiOrderRepayViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Refused data gets the unusable-answer alert in place of the address check.
    if (m_amountsRefused) {
        ScreenRequests::showAlert(LanqiRequestError::unusableAnswer().description, QStringLiteral("确定"),
                                  kErrorAlertTag, this);
        return;
    }
    const QString address = m_paymentData ? m_paymentData->address().address() : QString();
    // An empty address only warns. Submitting stays possible.
    if (address.trimmed().isEmpty())
        LQHelper::alertWithTitle(QStringLiteral("小琪提示"), QStringLiteral("收货地址为空！"));
}

void LanqiOrderRepayViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Left while a payment may still be carried out: what the shopper goes back to asks again.
    if (m_outcomeUnknown) announceOrderChange();
    Analytics::current().endPage(kOrderRepayPageName);
}

void LanqiOrderRepayViewController::viewDidUnload() {
    BaseViewController::viewDidUnload();
    // The destructor removes every observer anyway. This drops only the paid notice when the view
    // unloads.
    NotificationCenter::defaultCenter().removeObserver(this, kOrderRepayPaidNotice);
}

// ---- Table

int LanqiOrderRepayViewController::numberOfSectionsInTableView(TableView *) {
    // Without data, or with data that has no order id, there are no sections and so no rows to
    // fill.
    if (!m_paymentData || m_paymentData->order_id().isEmpty()) return 0;
    // With a balance, section 0 is the info, 1 the balance switch and 2 the roads. Without one,
    // section 1 is the roads.
    return hasBalance() ? 3 : 2;
}

int LanqiOrderRepayViewController::paymentTypeSection() const { return hasBalance() ? 2 : 1; }

bool LanqiOrderRepayViewController::isBalanceSection(int section) const {
    return hasBalance() && section == 1;
}

int LanqiOrderRepayViewController::numberOfRowsInSection(TableView *, int section) {
    // Order number, address, and amounts.
    if (section == 0) return 3;
    if (isBalanceSection(section)) return 1;
    // When the balance is used and covers the total, the two road rows vanish.
    return paymentTypeRowsHidden() ? 0 : 2;
}

qreal LanqiOrderRepayViewController::heightForRowAtIndexPath(TableView *,
                                                             const IndexPath &indexPath) {
    if (indexPath.section == 0) {
        static const qreal heights[] = {39, 65, 60};
        // Rows are clamped, so a row index past 2 takes row 2's height.
        return heights[qBound(0, indexPath.row, 2)];
    }
    return isBalanceSection(indexPath.section) ? 52 : 48;
}

qreal LanqiOrderRepayViewController::heightForHeaderInSection(TableView *, int section) {
    if (section == 0) return 40;
    if (isBalanceSection(section)) return 15;
    // A zero-height header matches the header view withheld for hidden road rows.
    return paymentTypeRowsHidden() ? 0 : 45;
}

QWidget *LanqiOrderRepayViewController::viewForHeaderInSection(TableView *, int section) {
    // The balance section never has a header, and the road section loses its header when its rows
    // are hidden.
    if (isBalanceSection(section) || (section != 0 && paymentTypeRowsHidden())) return nullptr;
    auto *container = new QWidget;
    // The container is created without a parent and handed to the table.
    container->resize(320, section == 0 ? 40 : 45);
    LQModuleHeadView *head = createLQModuleHeadView();
    head->setParent(container);
    // Only the info header is placed 10 points in. The road header keeps the frame
    // createLQModuleHeadView gave it.
    if (section == 0) View::setFrame(head, QRectF(10, 10, 300, 30));
    head->titleLabel()->setText(section == 0 ? QStringLiteral("支付信息")
                                             : QStringLiteral("支付方式"));
    head->show();
    return container;
}

TableViewCell *LanqiOrderRepayViewController::cellForRowAtIndexPath(TableView *table,
                                                                    const IndexPath &indexPath) {
    if (indexPath.section == 0) {
        const QString identifier = QStringLiteral("LQDoubleTextTableViewCell");
        auto *cell =
            qobject_cast<LQDoubleTextTableViewCell *>(table->dequeueReusableCell(identifier));
        if (!cell)
            cell = createCell<LQDoubleTextTableViewCell>(identifier, QRectF(0, 0, 320, 39), 1);
        fillInfoCell(cell, indexPath.row);
        return cell;
    }
    if (isBalanceSection(indexPath.section)) {
        const QString identifier = QStringLiteral("kCellIdentifierUseBalance");
        auto *cell = qobject_cast<LQUseLanqiBalanceCell *>(table->dequeueReusableCell(identifier));
        if (!cell) {
            cell = createCell<LQUseLanqiBalanceCell>(identifier, QRectF(0, 0, 320, 52), 1);
            // The switch delegate is set only when a cell is created, and a reused cell keeps it.
            cell->setSwitchTableViewCellDelegate(this);
        }
        // Set on every fill, because a reused cell may have shown another index path.
        cell->setCellIndexPath(indexPath);
        fillBalanceCell(cell);
        return cell;
    }
    const QString identifier = QStringLiteral("kCellIdentifierPayType");
    auto *cell = qobject_cast<LQImageAndCheckBoxCell *>(table->dequeueReusableCell(identifier));
    if (!cell) {
        cell = createCell<LQImageAndCheckBoxCell>(identifier, QRectF(0, 0, 320, 48), 1);
        // The subtitle style is set once at creation, and fillPayTypeCell does not touch it.
        cell->subTitleLabel()->setTextColor(Color::rgb(177, 177, 177));
        cell->subTitleLabel()->setFont(Fonts::named(QStringLiteral("Helvetica"), 10));
    }
    fillPayTypeCell(cell, indexPath.row);
    return cell;
}

QString LanqiOrderRepayViewController::addressTitle(const QString &address, const QString &name,
                                                    const QString &mobile) {
    const QString shown = address.trimmed().isEmpty() ? QStringLiteral("收货地址为空") : address;
    // Counted on the shown text. An 18-character address gives "address\nname mobile"; one of 19
    // or more stays on one line, with spaces between.
    return shown.size() < 19 ? QStringLiteral("%1\n%2 %3").arg(shown, name, mobile)
                             : QStringLiteral("%1 %2 %3").arg(shown, name, mobile);
}

void LanqiOrderRepayViewController::fillInfoCell(LQDoubleTextTableViewCell *cell, int row) {
    Label *title = cell->titleLabel();
    Label *subtitle = cell->subTitleLabel();
    title->setTextColor(Color::black());
    title->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    subtitle->setTextColor(Color::black());
    subtitle->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    // Cleared because a reused cell may carry an amounts subtitle, and rows 0 and 1 show none.
    subtitle->setText(QString());
    if (row == 0) {
        title->setNumberOfLines(1);
        View::setFrame(title, QRectF(20, 10, 280, 19));
        // m_paymentData is dereferenced without a check, which relies on rows existing only when
        // data is present.
        title->setText(QStringLiteral("订单号：%1").arg(m_paymentData->order_id()));
        return;
    }
    if (row == 1) {
        const LQ_AddressItemData address = m_paymentData->address();
        title->setNumberOfLines(0);
        View::setFrame(title, QRectF(20, 10, 280, 45));
        title->setText(addressTitle(address.address(), address.receiver_name(), address.mobile()));
        // The subtitle gets zero height, so the address row shows only its title.
        View::setFrame(subtitle, QRectF(20, 55, 280, 0));
        subtitle->setTextAlignment(TextAlignment::Left);
        return;
    }
    const QFont font = Fonts::named(QStringLiteral("Nobel"), 14);
    title->setNumberOfLines(1);
    title->setFont(font);
    subtitle->setFont(font);
    title->setTextColor(Color::rgb(237, 20, 91));
    title->setText(QStringLiteral("应付总额：%1").arg(yuanText(m_total)));
    subtitle->setText(QStringLiteral("账户余额：%1").arg(yuanText(m_balance)));
    subtitle->setTextAlignment(TextAlignment::Left);
    // Both lines use the Nobel font's height rounded up, and the balance line sits 5 points under
    // the total.
    const qreal lineHeight = std::ceil(QFontMetricsF(font).height());
    View::setFrame(title, QRectF(20, 10, 280, lineHeight));
    View::setFrame(subtitle, QRectF(20, 10 + lineHeight + 5, 280, lineHeight));
}

void LanqiOrderRepayViewController::fillBalanceCell(LQUseLanqiBalanceCell *cell) {
    // The switch follows m_isUseBalance without animation, whether the change came from a tap or
    // from the switch.
    cell->customSwitch()->setOn(m_isUseBalance, false);
    if (m_balance >= m_total) {
        cell->titleLabel()->setText(QStringLiteral("使用蓝琪余额支付全部%1").arg(yuanText(m_total)));
        // Drawing this cell resets the enough-balance flag, which paymentTypeRowsHidden and
        // gatewayForPay read.
        m_isHaveEnoughBalance = true;
    } else {
        // The rest is shown with both decimals, as "%.2f" writes it.
        cell->titleLabel()->setText(QStringLiteral("使用蓝琪余额支付%1，剩余%2元用以下方式支付")
                                        .arg(yuanText(m_balance), (m_total - m_balance).text()));
        m_isHaveEnoughBalance = false;
    }
}

int LanqiOrderRepayViewController::roadOfRow(int row) const {
    const bool webFirst = m_firstAliPay == kWapGateway;
    // With the web gateway first, row 0 is the web road and row 1 the client. With any other
    // preference the rows swap.
    return (row == 0) == webFirst ? RoadWeb : RoadClient;
}

void LanqiOrderRepayViewController::fillPayTypeCell(LQImageAndCheckBoxCell *cell, int row) {
    if (m_nChoosePayWay == RoadNone)
        m_nChoosePayWay = firstRoad();
    const int road = roadOfRow(row);
    const bool web = road == RoadWeb;
    cell->titleLabel()->setText(web ? m_aliWapName : m_aliAppName);
    cell->subTitleLabel()->setText(web ? m_aliWapDesc : m_aliAppDesc);
    ImageView *icon = cell->cellIconImageView();
    icon->setImage(payIcon(web ? QStringLiteral("Alipay") : QStringLiteral("AliPayApp")));
    const QPointF centre = View::frame(icon).center();
    // The icon is resized to 41×27 about its old centre. A centre of (30, 24) gives the frame
    // (9.5, 10.5, 41, 27).
    View::setFrame(icon, QRectF(centre.x() - 20.5, centre.y() - 13.5, 41, 27));
    icon->setContentMode(ContentMode::ScaleAspectFit);  // the round mark, unstretched in the wide frame
    // Exactly one of the two rows is checked, the one whose road is chosen.
    cell->setCheckBoxBeSelected(m_nChoosePayWay == road);
}

void LanqiOrderRepayViewController::didSelectRowAtIndexPath(TableView *table,
                                                            const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // Info rows do nothing when tapped.
    if (indexPath.section == 0) return;
    if (isBalanceSection(indexPath.section)) {
        // Tapping the balance row flips the switch like the switch itself, and the reload may hide
        // or show the road rows.
        m_isUseBalance = !m_isUseBalance;
    } else {
        // Rows that are hidden cannot be chosen.
        if (paymentTypeRowsHidden()) return;
        m_nChoosePayWay = roadOfRow(indexPath.row);
    }
    reloadTable();
}

void LanqiOrderRepayViewController::changeSwitch(bool on, const std::optional<IndexPath> &) {
    // The switch's index path is ignored because there is only one balance row.
    m_isUseBalance = on;
    reloadTable();
}

// ---- Pay

QString LanqiOrderRepayViewController::gatewayForPay() const {
    // "Balance" only when the balance covers the total and is switched on. Part of a balance still
    // goes as "AlipayMobile", with use_balance "1" carrying the partial use.
    return m_isHaveEnoughBalance && m_isUseBalance ? QStringLiteral("Balance")
                                                   : QStringLiteral("AlipayMobile");
}

QString LanqiOrderRepayViewController::useBalanceForPay() const {
    // Only a balance the shopper sees, with its switch on, may be spent.
    return m_isUseBalance && hasBalance() ? QStringLiteral("1") : QStringLiteral("0");
}

QString LanqiOrderRepayViewController::orderIDToPay() const {
    // The tapped order wins, because setPaymentData already refused data naming another order.
    if (!m_tappedOrderID.isEmpty()) return m_tappedOrderID;
    return m_paymentData ? m_paymentData->order_id() : QString();
}

void LanqiOrderRepayViewController::submitOrder() {
    // Refused data can never start a payment, whether it comes from a button or from a phone
    // check's return.
    if (m_amountsRefused) return;
    // An earlier payment may still be carried out: no second one, the order tells what stands.
    if (m_outcomeUnknown) {
        // Marks that this ask came from a submit, so an unsettled answer is shown to the shopper
        // instead of being dropped.
        m_submitWaitsOnOrderState = true;
        askOrderState();
        return;
    }
    // The order, balance use and gateway all come from the screen's current state.
    startPayConfirmActionWithID(orderIDToPay(), useBalanceForPay(), gatewayForPay());
}

void LanqiOrderRepayViewController::onBtnPaySumbit(bool useBalance, bool haveEnoughBalance,
                                                   bool payTypeAliWeb, bool payTypeAliApp) {
    m_isUseBalance = useBalance;
    m_isHaveEnoughBalance = haveEnoughBalance;
    // When neither flag is set, the web road is chosen.
    m_nChoosePayWay = payTypeAliWeb ? RoadWeb : payTypeAliApp ? RoadClient : RoadWeb;
    submitOrder();
}

void LanqiOrderRepayViewController::startPayConfirmActionWithID(const QString &orderID,
                                                                const QString &useBalance,
                                                                const QString &gateway) {
    // One payment at a time: a second tap while the first runs is ignored.
    if (m_payConfirmAction && m_payConfirmAction->isRequesting()) return;
    LanqiPayAction *action = requestFor(m_payConfirmAction, this);
    // One route is created and kept for every later payment. Its failure handler marks the outcome
    // unknown.
    if (!m_payRoute) m_payRoute = new RepayFailureRoute(this, [this](const Error &) { onPayAgainUnanswered(); });
    action->setBaseActionDelegate(m_payRoute);
    startLoading();
    // The loading state started here ends in whichever callback answers.
    action->startPayActionWithOrderID(orderID, useBalance, gateway);
}

void LanqiOrderRepayViewController::onPayActionSuccessWithData(const LQ_PaymentData &data) {
    stopLoading();
    // An earlier payment without answer stays unknown: only the order's own state settles it.
    if (data.is_balance_payment() == QLatin1String("1")) {
        Go2PageUtility::go2PayStatusViewController(this, orderIDToPay());
        return;
    }
    // The answer's order id is the one Alipay's sign or web request is made with.
    m_currentOrderTradeID = data.order_id();
    // With RoadNone chosen, neither road starts and nothing further happens.
    if (m_nChoosePayWay == RoadClient)
        startAlipayActionWithOrder(m_currentOrderTradeID);
    else if (m_nChoosePayWay == RoadWeb)
        startWapActionWithOrder(m_currentOrderTradeID);
}

void LanqiOrderRepayViewController::onPayActionFailWithMassage(const QString &message) {
    stopLoading();
    const LanqiPayAction *action = m_payConfirmAction;
    // An expired login is told once, by the base's alert.
    if (action && action->retError() == QLatin1String("506")) return;
    // An unreadable answer has been taken as no answer already.
    if (!action || !action->responseData().isObject()) return;
    // A refusal without words gets the shared message. What the order is now is the shop's
    // order answer to tell, not the refusal's words.
    showToastByStyle(1, 4000, 1, ScreenRequests::failureWords(message));
    // After any worded refusal, the order's own state decides what the shopper sees next.
    askOrderState();
}

void LanqiOrderRepayViewController::onPayAgainUnanswered() {
    stopLoading();
    // Stays set until an order detail shows the order paid or no longer waiting. Until then
    // submitOrder only asks.
    m_outcomeUnknown = true;
    showPaymentMayStand(kMayHavePaid);
    askOrderState();
}

void LanqiOrderRepayViewController::showPaymentMayStand(const QString &message) {
    auto *alert = new AlertView(ScreenRequests::kAlertTitle, message, this, QStringLiteral("确定"),
                                {QStringLiteral("查看订单")});
    alert->setTag(kPaymentMayStandAlertTag);
    alert->show();
}

QString LanqiOrderRepayViewController::orderIDToAsk() const {
    if (!m_paymentData) return QString();
    const QList<LQ_PaymentOrderData> orders = m_paymentData->orders();
    // With orders ["A", ...] whose first id is non-empty, "A" is asked. Otherwise the data's own
    // order id is used.
    if (!orders.isEmpty() && !orders.first().order_id().isEmpty()) return orders.first().order_id();
    return m_paymentData->order_id();
}

void LanqiOrderRepayViewController::askOrderState() {
    const QString orderID = orderIDToAsk();
    if (orderID.isEmpty()) {
        // With no order to ask about, the state counts as unread, so a waiting submit still gets
        // its alert.
        onOrderStateUnread();
        return;
    }
    // Only one ask runs at a time. A second ask is dropped, but m_submitWaitsOnOrderState stays
    // set and is answered by the running ask.
    if (m_orderStateAction && m_orderStateAction->isRequesting()) return;
    LanqiOrderDetailAction *action = requestFor(m_orderStateAction, this);
    if (!m_orderStateRoute) m_orderStateRoute = new RepayFailureRoute(this, [this](const Error &) { onOrderStateUnread(); });
    action->setBaseActionDelegate(m_orderStateRoute);
    startLoading();
    // Kept so the answer can be matched to the order that was asked about.
    m_orderStateAskedID = orderID;
    action->startOrderDetailActionWithID(orderID);
}

void LanqiOrderRepayViewController::onOrderStateUnread() {
    stopLoading();
    // Otherwise the shopper has been told already. A submit gets its answer: what stands is
    // still unknown.
    if (!std::exchange(m_submitWaitsOnOrderState, false)) return;
    showPaymentMayStand(kEarlierPaymentOnItsWay);
}

void LanqiOrderRepayViewController::onOrderDetailActionSuccessWithData(const LQ_OrderDetailData &order) {
    // An answer about another order says nothing of this one.
    if (order.order_id() != m_orderStateAskedID) {
        onOrderStateUnread();
        return;
    }
    stopLoading();
    // Read and cleared before either branch, so no later answer reuses it.
    const bool submitAsked = std::exchange(m_submitWaitsOnOrderState, false);
    const bool paid = order.payment_status().compare(QLatin1String("paid"), Qt::CaseInsensitive) == 0;
    // Still waiting for its payment: nothing has changed yet (an unanswered payment may still be
    // carried out, so its mark stays).
    if (!paid && order.status().trimmed() == QLatin1String("1")) {
        if (submitAsked && m_outcomeUnknown) showPaymentMayStand(kEarlierPaymentOnItsWay);
        return;
    }
    m_outcomeUnknown = false;
    // Lets the order and balance screens ask again, whether the order was paid or changed some
    // other way.
    announceOrderChange();
    // Paid: shown as a payment the shop accepted is.
    if (paid) Go2PageUtility::go2PayStatusViewController(this, orderIDToPay());
}

void LanqiOrderRepayViewController::announceOrderChange() {
    NotificationCenter::defaultCenter().post(kOrderStateChangeNotification);
    // Both notices go together, because a pay-again may spend balance as well as change the order.
    NotificationCenter::defaultCenter().post(kBalanceSpentNotification);
}

void LanqiOrderRepayViewController::onPayActionFailWithNeedVerifyMobile(const QString &) {
    stopLoading();
    // A second phone-check request while one runs is ignored.
    if (m_bindInfoAction && m_bindInfoAction->isRequesting()) return;
    LanqiBindInfoAction *action = requestFor(m_bindInfoAction, this);
    startLoading();
    LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
    action->startBindInfoAction();
}

void LanqiOrderRepayViewController::onBindInfoActionSuccessWithData(const LQ_BindInfoData &data) {
    stopLoading();
    // A missing uid or phone leads to binding a phone. With both present, the verify screen is
    // opened with that phone number.
    if (data.uid().isEmpty() || data.phone_number().isEmpty())
        Go2PageUtility::go2BindPhoneViewController(this);
    else
        Go2PageUtility::go2MoneyVerificationViewController(this, data.phone_number());
}

// ---- Alipay roads

void LanqiOrderRepayViewController::startAlipayActionWithOrder(const QString &orderID) {
    // An empty trade id starts nothing and leaves no loading state behind.
    if (orderID.isEmpty()) return;
    LanQiAlipaySignAction *action = requestFor(m_alipayAction, this);
    // The Alipay client's return URL is read as a payment result.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->setM_hadurl(1);
    startLoading();
    action->startAlipaySignActionWithOrderID(orderID);
}

void LanqiOrderRepayViewController::onAlipaySignActionSuccessWithData(
    const LQ_AlipaySignData &data) {
    stopLoading();
    const int answer =
        AlipayClientRoad::pay(data);
    // An answer of 1 brings the not-installed alert. Its dismissal is handled under
    // kNoAlipayClientAlertTag.
    if (answer == 1)
        ScreenRequests::showAlert(QStringLiteral("您还没有安装支付宝客户端，请先安装后再支付。"),
                                  QStringLiteral("确定"), kNoAlipayClientAlertTag, this);
}

void LanqiOrderRepayViewController::startWapActionWithOrder(const QString &orderID) {
    // As with the client road, an empty trade id starts nothing.
    if (orderID.isEmpty()) return;
    LanQiWapPayAction *action = requestFor(m_alipayWapAction, this);
    startLoading();
    action->startWapPayActinWithOrderID(orderID);
}

void LanqiOrderRepayViewController::onWapPayActionSuccessWithData(const LQ_WapPayData &data) {
    stopLoading();
    // The web page gets the order being paid, not the trade id the request was made with.
    Go2PageUtility::go2WapPayViewController(this, data.url(), orderIDToPay());
    LanQiWapPayViewController::setreturnstate(1);
}

// ---- After Alipay

void LanqiOrderRepayViewController::showPaymentDoneAlert() {
    NotificationCenter::defaultCenter().post(kOrderStateNotice);
    // Deferred to the next event loop turn, so the push happens after the notification's handling
    // has returned.
    QTimer::singleShot(0, this, [this] { gotoOrder(); });
}

void LanqiOrderRepayViewController::gotoOrder() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr;
    NavigationController *nav = tabs ? tabs->navigationControllerAt(kOrdersTab) : nullptr;
    // Without the shell, its tab controller or the orders tab, nothing is pushed.
    if (!nav) return;
    nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQi_MyOrdersViewController")),
                            false);
}

// ---- Failures

void LanqiOrderRepayViewController::onRequestError(const Error &error) {
    stopLoading();
    // Stops the loading state of whichever request failed and shows its error worded for the
    // shopper.
    ScreenRequests::showAlert(LanqiRequestError::worded(error).description, QStringLiteral("确定"), kErrorAlertTag, this);
}

void LanqiOrderRepayViewController::alertViewDidDismissWithButtonIndex(AlertView *alert,
                                                                       int index) {
    if (alert && alert->tag() == kPaymentMayStandAlertTag) {
        // The "查看订单" button goes back to the order screens. viewWillDisappear lets them ask again
        // while the outcome is unknown.
        if (index == alert->firstOtherButtonIndex()) {
            // Back to the order screens this was opened from; leaving while unknown makes them ask.
            if (NavigationController *nav = navigationController()) nav->popViewController(true);
            return;
        }
        // What the screen shows may be out of date by now: a payment may have gone through.
        if (m_outcomeUnknown) askOrderState();
        return;
    }
    if (!alert || alert->tag() != kNoAlipayClientAlertTag) {
        // Every other alert, the error alert included, is left to the base class.
        BaseViewController::alertViewDidDismissWithButtonIndex(alert, index);
        return;
    }
    const QString store = PartnerKeys::alipayClientStorePage();
    // The store page opens only when a non-empty address is configured.
    if (!store.isEmpty()) PartnerServices::urlOpener()->open(QUrl(store));
    // Without a client the shopper stays to pay on the web road, chosen here for them.
    if (!AlipayClient::isInstalled()) {
        // Without the client, the web road is chosen and redrawn, and the shopper stays on this
        // screen.
        m_nChoosePayWay = RoadWeb;
        reloadTable();
        return;
    }
    // When the client is installed by now, the screen is popped.
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}
