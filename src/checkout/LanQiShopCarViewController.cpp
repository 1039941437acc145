/*
 * Shows and edits the shopping cart. Every cart answer, whether from show, update or
 * clear-then-show, ends in updateShopcartViewWithData, which checks its amounts, keeps it in
 * m_parsed and m_cartProducts and redraws the count and amount strip, the tab badge and a table.
 * Section 0 of that table holds an optional notice row, the product rows and an exchange strip;
 * section 1 holds recommendations. Quantity changes from the picker, plus, minus or delete send an
 * update request whose answer is drawn like a show answer. Checkout asks for a confirmation,
 * waiting for a running update, and opens the pay centre with it.
 */
#include "checkout/LanQiShopCarViewController.h"

#include <QJsonArray>
#include <QMutexLocker>

#include "api/AnswerChecks.h"
#include "api/AnswerWords.h"
#include "api/LQNetworkingImageView.h"
#include "checkout/PayCenterRules.h"
#include "checkout/ShopCarTable.h"
#include "foundation/Money.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKStringHelper.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "views/AddToCart.h"
#include "views/Buttons.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"
#include "views/SmallViews.h"

using namespace ShopCarTable;

namespace {

// Cancels the screen's request of a kind and lets it go.
template <class Action>
void dropRequest(QPointer<Action> &action) {
    // No-op when the request was never made or has already been dropped, which keeps the cancel
    // methods' early returns true.
    if (!action) return;
    ScreenRequests::cancelRequest(action.data());
    // deleteLater defers the deletion to the event loop; an error from the show request leads back
    // here through onRequestError and startCartShowAction while that request may still be on the
    // call stack.
    action->deleteLater();
    action = nullptr;
}

// A new request of a kind for the screen, the one before it dropped.
template <class Action>
Action *freshRequest(QPointer<Action> &action, LanQiShopCarViewController *screen) {
    // At most one request of each kind is alive: the old one is cancelled and released before the
    // new one is made.
    dropRequest(action);
    action = new Action(screen);
    // Parented to the screen so an undropped request is deleted with it; its callbacks go to the
    // screen as base-action delegate.
    action->setParent(screen);
    action->setBaseActionDelegate(screen);
    return action;
}

const QString kTitle = QStringLiteral("购物车");
const QString kWait = QStringLiteral("请稍候");
// Red of the item count and the total in the strip.
const QColor kRed = Color::rgb(237, 20, 91);
const QColor kOrange = Color::rgb(252, 159, 47);
// Grey shared by the strip, the pull-down backdrop, the notice row and the product cells'
// background.
const QColor kSectionGrey = Color::rgb(245, 245, 245);

void track(const char *name) { Analytics::current().event(QString::fromUtf8(name)); }

// Font for the amount label and item prices.
QFont nobel(qreal points) { return Fonts::named(QStringLiteral("Nobel"), points); }

// The label is shown at once; parent may be null, as pickerViewViewForRow passes.
Label *makeLabel(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color,
                 TextAlignment alignment = TextAlignment::Left) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->show();
    return label;
}

// Transport, server-status and parse failures: their alert has no tag of its own.
bool isTransportCode(int code) {
    // Errors with these codes get an alert with tag 0, every other error an alert with tag 123.
    return code == 20001 || code == 10500 || code == 10403 || code == 10404 || code == 30001;
}

// The row that holds the exchange strip. The strip is the screen's and outlives the row: a
// row going away first hands it back.
class ExchangeStripCell : public TableViewCell {
public:
    // home is where the strip goes back to; the screen passes itself.
    explicit ExchangeStripCell(QWidget *home)
        : TableViewCell(Style::Default, ShopCarTable::kExchangeIdentifier), m_home(home) {
        setSelectionStyle(SelectionStyle::None);
    }
    // Only children tagged kExchangePanelTag move, and only while home is still alive, so the
    // strip is not destroyed along with the row.
    ~ExchangeStripCell() override {
        for (QWidget *child : contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (View::tag(child) == ShopCarTable::kExchangePanelTag && m_home) {
                child->hide();
                child->setParent(m_home);
            }
    }

private:
    // QPointer reads as null once the home widget is gone.
    QPointer<QWidget> m_home;
};

}  // namespace

// ---- Creation and loading

LanQiShopCarViewController::LanQiShopCarViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQiShopCarViewController"));
    // Registered under this name so ScreenRegistry can find the screen.
    ScreenRegistry::setClassName(this, QStringLiteral("LanQiShopCarViewController"));
    setIgnoreNextAppear(false);
    // The once-only appearance skip is only listened for above that system version.
    if (VedUrEroVuzoziva::systemVersionAbove49())
        NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("IGNORE_VIEW_APPEAR_ONCE_NEXT"),
                                                        [this](const auto &) { ignoreAppearOnceNext(); });
    // After an order is submitted the cart is emptied locally through forgetCartAfterOrder.
    NotificationCenter::defaultCenter().addObserver(this, kOrderSubmittedNotification,
                                                    [this](const auto &) { forgetCartAfterOrder(); });
}

// cancelAllAction covers show, add, update and confirm; the panel-add and clear requests and the
// manager's requests are cancelled separately here.
LanQiShopCarViewController::~LanQiShopCarViewController() {
    cancelAllAction();
    ScreenRequests::cancelRequest(m_panelCartAddAction.data());
    ScreenRequests::cancelRequest(m_cartClearAction.data());
    if (m_shopCartMananger) m_shopCartMananger->cancelAllRequest();
    if (m_flyingView) m_flyingView->deleteLater();
    // Deleting the strip first means any ExchangeStripCell holding it finds no tagged child to
    // hand back when the rows go.
    delete m_gift.data();  // before the rows that may hold it
}

void LanQiShopCarViewController::ignoreAppearOnceNext() {
    // The flag is for an appearance the tab bar may give while it is being built; our tab bar
    // gives one per visit, so it lapses at the end of this turn and never swallows a real one.
    setIgnoreNextAppear(true);
    performOnMainThread(this, [this] { setIgnoreNextAppear(false); });
}

void LanQiShopCarViewController::forgetCartAfterOrder() {
    // The last answer's lines are in the order now: the cart is empty until the server says
    // otherwise, and a failed reload must not draw them again.
    const LQ_CartData empty(QJsonObject{{QStringLiteral("cart"), QJsonArray()}});
    m_parsed = empty;
    m_cartProducts.clear();
    // m_table is null before viewDidLoad and after viewDidUnload; when present, the empty answer
    // is drawn through the empty-cart branch.
    if (m_table) updateShopcartViewWithData(empty);
}

void LanQiShopCarViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_requestingConfirmation = false;
    View::setBackgroundColor(this, Color::whiteColor());

    // What the layout resource holds: the strip, the table and the empty view.
    buildTitleView();
    // The table starts under the 41-high strip; with a 568 screen and, say, a 44 navigation bar
    // and a 49 tab bar it is 568 − 20 − 41 − 44 − 49 = 414 high.
    const qreal tableHeight = qreal(VedUrEroVuzoziva::screenHeight()) - 20 - 41 - LanQiStatusUtility::getNavigationBarHeight() -
                              LanQiStatusUtility::getTabBarHeight();
    m_table = new TableView(TableView::Style::Plain, this);
    View::setFrame(m_table, QRectF(0, 41, 320, tableHeight));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    // Section 0's header: no height, a grey backdrop above the first row that shows when the
    // list is pulled down. It spans the table's whole width: a narrower one left a white strip
    // down the right edge of the pulled list.
    auto *backdrop = new QWidget;
    backdrop->setObjectName(QStringLiteral("sectionZeroBackdrop"));
    View::setBackgroundColor(backdrop, kSectionGrey);
    // Placed 200 above the first row and lowered so rows cover it.
    m_table->addSubview(backdrop, QRectF(0, -200, 320, 200));
    backdrop->lower();
    buildEmptyView();

    // Needs the labels from buildTitleView and the empty message from buildEmptyView, so it runs
    // only after both.
    resetShopCartUI();
    setTitle(kTitle);
    m_table->setSeparatorColor(Color::rgb(236, 236, 236));
    // The exchange strip is the screen's; fillProductSectionCell lends it to the exchange row
    // while gifts exist.
    m_gift = new RedemptionpageView(QRectF(0, 20, 320, 205), this);
    m_gift->setFromViewController(this);
    m_gift->hide();

    // All three stay hidden until a cart answer decides between table with strip and empty view.
    m_table->hide();
    m_titleView->hide();
    m_emptyView->hide();
}

// Strip layout: item count from x 76, total ending at x 303, "元" from x 304.
void LanQiShopCarViewController::buildTitleView() {
    m_titleView = new QWidget(this);
    View::setFrame(m_titleView, QRectF(0, 0, 320, 41));
    View::setBackgroundColor(m_titleView, kSectionGrey);
    m_titleView->setAutoFillBackground(true);
    makeLabel(m_titleView, QRectF(12, 1, 62, 39), Fonts::system(14), Color::rgb(102, 102, 102))
        ->setText(QStringLiteral("商品数量:"));
    // Starts 10 wide; updateLabelProductCountText resizes it to its text.
    m_count = makeLabel(m_titleView, QRectF(76, 1, 10, 39), Fonts::boldSystem(15), kRed);
    m_amountTitle = makeLabel(m_titleView, QRectF(200, 1, 42, 39), Fonts::system(14), Color::rgb(102, 102, 102));
    m_amountTitle->setText(QStringLiteral("合计:"));
    // Right-aligned; updateLabelTotalAmountText moves it so its right edge stays at 303.
    m_amount = makeLabel(m_titleView, QRectF(250, 1, 53, 39), nobel(18), kRed, TextAlignment::Right);
    m_amountYuan = makeLabel(m_titleView, QRectF(304, 1, 14, 39), Fonts::system(13), kRed);
    m_amountYuan->setText(QStringLiteral("元"));
    auto *line = new QWidget(m_titleView);
    View::setFrame(line, QRectF(0, 40, 320, 1));
    View::setBackgroundColor(line, Color::rgb(217, 217, 217));
    line->setAutoFillBackground(true);
    line->show();
    // The submit button of the strip; it only marks whether edit mode was cancelled.
    m_submit = new Button(Button::Type::Custom, m_titleView);
    View::setFrame(m_submit, QRectF(0, 0, 0, 0));
}

// Starts at y 0, so it is 41 taller than the table and also covers the strip's place.
void LanQiShopCarViewController::buildEmptyView() {
    const qreal height = qreal(VedUrEroVuzoziva::screenHeight()) - 20 - LanQiStatusUtility::getNavigationBarHeight() -
                         LanQiStatusUtility::getTabBarHeight();
    m_emptyView = new QWidget(this);
    View::setFrame(m_emptyView, QRectF(0, 0, 320, height));
    View::setBackgroundColor(m_emptyView, Color::whiteColor());
    m_emptyView->setAutoFillBackground(true);
    auto *picture = new ImageView(Bundle::imageNamed(QStringLiteral("TabCart")), m_emptyView);
    picture->setContentMode(ContentMode::ScaleAspectFit);
    View::setFrame(picture, QRectF(130, 150, 60, 60));
    picture->show();
    m_emptyMessage = makeLabel(m_emptyView, QRectF(20, 225, 280, 60), Fonts::system(14), Color::gray(),
                               TextAlignment::Center);
    m_emptyMessage->setNumberOfLines(0);
    // Lays the notification bar over the top of the empty view.
    addShopCartNotiView();
}

void LanQiShopCarViewController::resetShopCartUI() {
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::clear());
    m_amount->setFont(nobel(18));
    m_amount->setTextColor(kRed);
    m_amountYuan->setTextColor(kRed);
    const QRectF yuan = View::frame(m_amountYuan);
    // One call moves "元" from (304, 1, 14, 39) to (304, 3, 14, 37), dropping it 2 points to sit on
    // the amount's baseline; each further call would move it again.
    View::setFrame(m_amountYuan, QRectF(yuan.x(), yuan.y() + 2, yuan.width(), yuan.height() - 2));
    resetEmptyView();
}

void LanQiShopCarViewController::resetEmptyView() {
    // Each call adds one more goto button to the empty view.
    addGotoDealBtn();
    m_emptyMessage->setFont(Fonts::system(14));
    m_emptyMessage->setTextColor(Color::rgb(135, 135, 135));
}

void LanQiShopCarViewController::addShopCartNotiView() {
    const QPixmap bar = Bundle::imageNamed(QStringLiteral("NotificationBar"));
    auto *image = new ImageView(bar, m_emptyView);
    // The bar takes the picture's height, or 40 when the picture cannot be loaded.
    View::setFrame(image, QRectF(0, 0, 320, bar.isNull() ? 40 : pointSize(bar).height()));
    image->show();
    Label *notice = makeLabel(m_emptyView, QRectF(5, 10, 285, 20), Fonts::boldSystem(13), Color::whiteColor());
    notice->setText(QStringLiteral("提醒:离开客户端后，购物车商品只能保存15分钟"));
}

void LanQiShopCarViewController::addGotoDealBtn() {
    // With a 568 screen, 548 > 480 gives y 330; with a 480 screen, 460 gives y 315.
    const qreal y = qreal(VedUrEroVuzoziva::screenHeight()) - 20 > 480 ? 330 : 315;
    m_gotoDeal = new Button(Button::Type::Custom, m_emptyView);
    View::setFrame(m_gotoDeal, QRectF(98, y, 124, 34));
    m_gotoDeal->setTitle(QStringLiteral("逛逛今日团购"));
    m_gotoDeal->setTitleColor(Color::rgb(138, 138, 138));
    m_gotoDeal->setTitleColor(Color::whiteColor(), ControlState::Highlighted);
    m_gotoDeal->titleLabel()->setFont(Fonts::boldSystem(14));
    m_gotoDeal->setBackgroundImage(
        stretchableImage(Extend::noCacheImageNamed(QStringLiteral("ButtonGreyMedium.png")), 16, 0));
    m_gotoDeal->addTarget(this, ControlEvent::TouchUpInside,
                          [this](Control *, const TouchEvent &) { buttonAction_gotoLimit(); });
    m_gotoDeal->show();
}

// The flags and HUDs are reset before the skip check, so even an ignored appearance leaves no
// pending checkout.
void LanQiShopCarViewController::viewWillAppear(bool animated) {
    m_requestingConfirmation = false;
    m_autoGotoPayCenter = false;
    hideAllHUDs();
    {
        QMutexLocker locker(&m_lock);
        // A skipped appearance returns before the base class's viewWillAppear, analytics and
        // loading.
        if (ignoreNextAppear()) {
            setIgnoreNextAppear(false);
            return;
        }
    }
    Analytics::current().beginPage(kTitle);
    track("goto_shopcart");
    // When the kCancelCart default is set the cart is cleared first; onCartClearActionSuccess then
    // loads it.
    if (UserDefaults::standard().boolean(QStringLiteral("kCancelCart")))
        requestClearShoppingcart();
    else
        startCartShowAction();
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(false, false);
    BaseViewController::viewWillAppear(animated);
    removeNavigationButtons();
    // Everything stays hidden until the answer arrives; m_showTableData lets that first answer
    // scroll back to the top.
    m_table->hide();
    m_titleView->hide();
    m_emptyView->hide();
    m_showTableData = true;
}

// Only the show request is cancelled here; update, add and confirm requests keep running.
void LanQiShopCarViewController::viewWillDisappear(bool animated) {
    m_showTableData = false;
    m_autoGotoPayCenter = false;
    hideAllHUDs();
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kTitle);
    track("out_shopcart");
    cancelCartShowAction();
}

// updateShopcartViewWithData returns early on the null table, so answers arriving after unload
// draw nothing.
void LanQiShopCarViewController::viewDidUnload() {
    BaseViewController::viewDidUnload();
    m_table = nullptr;
    m_emptyView = nullptr;
    m_titleView = nullptr;
    m_count = nullptr;
    m_amount = nullptr;
}

void LanQiShopCarViewController::requestClearShoppingcart() {
    startLoading();
    ScreenRequests::requestFor(m_cartClearAction, this)->startCartClearAction();
}

// The flag is cleared and saved before loading, so later appearances load without clearing again.
void LanQiShopCarViewController::onCartClearActionSuccess() {
    UserDefaults::standard().setValue(QStringLiteral("kCancelCart"), false);
    UserDefaults::standard().synchronize();
    startCartShowAction();
}

void LanQiShopCarViewController::buttonAction_gotoLimit() {
    QMutexLocker locker(&m_lock);
    // Switches to tab index 0.
    Go2PageUtility::go2ViewControllerByIndex(0);
}

// The old request's stopLoading runs before the new startLoading, so the spinner stays on.
void LanQiShopCarViewController::startCartShowAction() {
    cancelCartShowAction();
    LanqiCartShowAction *action = freshRequest(m_cartShowAction, this);
    startLoading();
    action->startCartShowAction();
}

// No-op without a request, so the spinner is not stopped for someone else.
void LanQiShopCarViewController::cancelCartShowAction() {
    if (!m_cartShowAction) return;
    stopLoading();
    dropRequest(m_cartShowAction);
}

void LanQiShopCarViewController::onCartShowActionSuccessWithData(const LQ_CartData &data) {
    stopLoading();
    updateShopcartViewWithData(data);
}

// ---- Redraw

void LanQiShopCarViewController::setNavigationButtonsByMode() {
    // Edit mode: "返回" drops and "完成" saves a pending pick; normal mode: "编辑" and "去结算".
    if (m_editMode) {
        setLeftButton(QStringLiteral("返回"), [this] { buttonAction_cancelEdit(); });
        setRightButton(QStringLiteral("完成"), [this] { buttonAction_completeEdit(); });
    } else {
        setLeftButton(QStringLiteral("编辑"), [this] { buttonAction_gotoEditing(); });
        setPayButton(QStringLiteral("去结算"), [this] { buttonAction_gotoPay(); });
    }
}

void LanQiShopCarViewController::removeNavigationButtons() {
    navigationItem()->setLeftBarView(nullptr);
    navigationItem()->setRightBarView(nullptr);
}

// Every line needs an amount for item_price and item_total_amount and a valid quantity; the
// answer's total and count must be an amount and a count. A line's purchase limit is either blank
// or a count.
bool LanQiShopCarViewController::amountsUsable(const LQ_CartData &data) {
    const QList<LQ_CartShowProductData> items = data.carts();
    if (items.isEmpty()) return true;  // the empty cart shows no number
    const QJsonObject totals = data.m_Dictionary();
    if (!PayCenterRules::isAmount(totals.value(QLatin1String("total_items_amount"))) ||
        !AnswerChecks::isCount(totals.value(QLatin1String("total_quantity"))))
        return false;
    for (const LQ_CartShowProductData &item : items) {
        const QJsonObject fields = item.m_Dictionary();
        for (const char *key : {"item_price", "item_total_amount"})
            if (!PayCenterRules::isAmount(fields.value(QLatin1String(key)))) return false;
        if (!PayCenterRules::isQuantity(fields.value(QLatin1String("quantity")))) return false;
        // The quantity picker offers the limit's rows; none (or "0") offers the default.
        const QJsonValue limit = fields.value(QLatin1String("user_purchase_limit"));
        const bool noLimit = AnswerChecks::isBlank(limit);
        if (!noLimit && !AnswerChecks::isCount(limit)) return false;
    }
    // An exchange or a recommendation without its price was left out by the cart's request.
    return true;
}

void LanQiShopCarViewController::updateShopcartViewWithData(const LQ_CartData &data) {
    // No table to draw into before viewDidLoad or after viewDidUnload.
    if (!m_table) return;
    // Lines whose amounts are not amounts are refused with words; the last cart stays drawn.
    if (!amountsUsable(data)) {
        onRequestError(LanqiRequestError::unusableAnswer());
        return;
    }
    // Buttons, table and strip are shown before the empty check; onShopCarEmpty then hides them
    // again.
    setNavigationButtonsByMode();
    m_table->show();
    m_titleView->show();
    m_emptyMessage->setText(data.cart_tips());
    const QList<LQ_CartShowProductData> items = data.carts();
    DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar();
    // Gifts, notice and stored lines are cleared with the cart so the table's row counts drop to
    // the empty state before reloadData.
    if (items.isEmpty()) {
        // An empty answer is the cart from now on: a later failure must not draw lines that
        // are gone.
        m_parsed = data;
        m_cartProducts.clear();
        m_giftDataArray.clear();
        m_giftKeyArray.clear();
        m_showActivityContent = false;
        onShopCarEmpty();
        if (tabs) tabs->setBadgeNumber(0);
        m_table->reloadData();
        return;
    }
    // Only the first answer after an appearance scrolls to the top; update answers keep the
    // shopper's place.
    if (m_showTableData && m_table->numberOfSections() > 0 && m_table->numberOfRowsInSection(0) > 0)
        m_table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::None, false);
    m_showTableData = false;
    m_parsed = data;
    m_showActivityContent = !data.activity_content().isEmpty();
    m_cartProducts = items;
    // tmpQuantity starts at the answer's quantity; plus, minus and the picker change it so
    // totalsOf can recount before the server answers.
    for (LQ_CartShowProductData &item : m_cartProducts) item.setTmpQuantity(TextNumbers::intValue(item.quantity()));
    m_giftDataArray.clear();
    m_giftKeyArray.clear();
    // Each gift group adds its deals and its title at the same index of two parallel lists handed
    // to the exchange strip.
    for (const LanQiGiftDataArray &group : data.gift_items()) {
        m_giftDataArray << group.deals();
        m_giftKeyArray << group.title();
    }
    if (m_gift) {
        m_gift->setDataarray(m_giftDataArray);
        m_gift->setKeyArray(m_giftKeyArray);
    }
    onShopCarNotEmpty();
    updateLabelProductCountText(data.total_quantity().trimmed());
    // The strip's total is the answer's own total_items_amount, not a local sum.
    updateLabelTotalAmountText(
        Money::fromExactAnswer(data.m_Dictionary().value(QLatin1String("total_items_amount")))->text());
    // The badge shows the answer's total quantity, as a whole number.
    if (tabs) tabs->setBadgeNumber(TextNumbers::intValue(data.total_quantity()));
    m_table->reloadData();
}

void LanQiShopCarViewController::onShopCarNotEmpty() {
    setNavigationButtonsByMode();
    m_table->show();
    m_emptyView->hide();
    m_titleView->show();
}

void LanQiShopCarViewController::onShopCarEmpty() {
    // Leaving edit mode saves a pending pick and sets the normal buttons; removing the buttons
    // must come after, or they would stay.
    buttonAction_completeEdit();
    removeNavigationButtons();
    m_table->hide();
    m_emptyView->show();
    m_emptyView->raise();
    m_titleView->hide();
}

// With text 40 wide the amount sits at x 263 and "合计:" at 221; the caption hides once it would
// overlap the count, e.g. count ending at 86 and text wider than 303 − 42 − 86 = 175.
void LanQiShopCarViewController::updateLabelTotalAmountText(const QString &amount) {
    const QString text = Additions::toDisplayMoney(QJsonValue(amount));
    m_amount->setText(text);
    const qreal width = TextMeasure::sizeWithFont(text, nobel(18)).width();
    const QRectF current = View::frame(m_amount);
    View::setFrame(m_amount, QRectF(303 - width, 1, width, current.height()));
    const QRectF caption = View::frame(m_amountTitle);
    const QRectF count = View::frame(m_count);
    const qreal amountX = 303 - width;
    m_amountTitle->setVisible(!(amountX - caption.width() < count.x() + count.width()));
    View::setFrame(m_amountTitle, QRectF(amountX - caption.width(), caption.y(), caption.width(), caption.height()));
}

// x stays at 76; only the width follows the text.
void LanQiShopCarViewController::updateLabelProductCountText(const QString &count) {
    m_count->setText(count);
    const QRectF frame = View::frame(m_count);
    const qreal width = TextMeasure::sizeWithFont(count, m_count->font()).width();
    View::setFrame(m_count, QRectF(frame.x(), frame.y(), width, frame.height()));
}

// ---- Failures and alerts

void LanQiShopCarViewController::onRequestError(const Error &error) {
    stopLoading();
    hideAllHUDs();
    // A failed update must not open the pay centre later.
    m_autoGotoPayCenter = false;
    // The show request's second report is empty: nothing to tell the shopper twice. A refusal
    // without words of its own still gets the shared message rather than passing unseen.
    if (error != Error{}) showAlertWithMessage(error.description, isTransportCode(error.code) ? 0 : 123);
    // With a confirmation pending the cart is asked again; otherwise the last good answer is
    // redrawn, which also undoes quantities changed on screen by plus, minus or the picker.
    if (m_requestingConfirmation) {
        startCartShowAction();
        m_requestingConfirmation = false;
    } else if (m_parsed) {
        updateShopcartViewWithData(*m_parsed);
    }
}

// Show, add, update and confirm requests; not the clear or panel-add ones.
void LanQiShopCarViewController::cancelAllAction() {
    cancelCartShowAction();
    cancelCartAddAction();
    cancelCartUpdateAction();
    cancelPayConfirmAction();
}

void LanQiShopCarViewController::showAlertWithMessage(const QString &message, int tag) {
    ScreenRequests::showAlert(message, QStringLiteral("确定"), tag, this);
}

// Runs for every alert of the screen, told apart by tag.
void LanQiShopCarViewController::alertViewWillDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    const int tag = alert->tag();
    // Button 1 is "确定" of the removal question; m_deleteRow was set by minus or swipe-delete.
    if (tag == kDeleteAlertTag && buttonIndex == 1) {
        track("shopCar_edit_delete");
        if (!m_cartProducts.isEmpty()) {
            m_editingField = nullptr;
            if (const LQ_CartShowProductData *item = itemAt(itemIndexOfRow(m_deleteRow)))
                startDeleteProductActionWithProduct(*item);
        }
    }
    // After any alert an empty cart shows the empty view, whether it was emptied by this alert or
    // earlier.
    if (m_cartProducts.isEmpty() && m_table) {
        removeNavigationButtons();
        m_table->hide();
        m_emptyView->show();
        m_emptyView->raise();
        m_titleView->hide();
    }
    // Pay and gift alerts have only "确定", so dismissing either opens the pay centre with the
    // stored confirmation.
    if (tag == kPayAlertTag || tag == kGiftAlertTag) openPayCenter();
    // After a successful login the cart is loaded again.
    if (tag == kLoginAlertTag)
        Go2PageUtility::showloginViewController(this, [this](const QVariant &) { startCartShowAction(); },
                                                QVariant(), 0);
}

// ---- The table

int LanQiShopCarViewController::cellPos(int row) const {
    // Row kind depends on whether a notice row comes first and how many lines there are.
    return kindOfRow(row, m_showActivityContent, int(m_cartProducts.size()));
}

int LanQiShopCarViewController::itemIndexOfRow(int row) const {
    return ShopCarTable::itemIndexOfRow(row, m_showActivityContent);
}

const LQ_CartShowProductData *LanQiShopCarViewController::itemAt(int index) const {
    // Null for any index outside the stored lines, so callers can pass the index of a non-product
    // row unchecked.
    return index >= 0 && index < m_cartProducts.size() ? &m_cartProducts[index] : nullptr;
}

LQ_CartShowProductData *LanQiShopCarViewController::itemAt(int index) {
    return index >= 0 && index < m_cartProducts.size() ? &m_cartProducts[index] : nullptr;
}

// Empty until an answer is stored.
QList<LQ_RecommendationProduct> LanQiShopCarViewController::recommendations() const {
    return m_parsed ? m_parsed->recommendation_products() : QList<LQ_RecommendationProduct>();
}

int LanQiShopCarViewController::numberOfSectionsInTableView(TableView *) {
    // The recommendation section only exists when the last answer has recommendations.
    return recommendations().isEmpty() ? 1 : 2;
}

int LanQiShopCarViewController::numberOfRowsInSection(TableView *, int section) {
    // Section 0's row count covers notice, lines and exchange strip according to the stored
    // answer.
    if (section == 0)
        return rowsInProductSection(int(m_cartProducts.size()), m_showActivityContent, !m_giftDataArray.isEmpty());
    if (section == 1) return int(recommendations().size());
    return 0;
}

TableViewCell *LanQiShopCarViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    if (indexPath.section == 1) return recommendationCell(indexPath);
    // Rows beyond the two sections get a plain placeholder cell.
    if (indexPath.section > 1) {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("ErrorCellIdentifier"));
        return cell ? cell : new TableViewCell(TableViewCell::Style::Default, QStringLiteral("ErrorCellIdentifier"));
    }
    TableViewCell *cell = productSectionCell(indexPath);
    fillProductSectionCell(cell, indexPath.row);
    // Only product rows highlight when touched.
    if (cellType(indexPath.row) != Product) cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Color::whiteColor());
    return cell;
}

// Each row kind has its own reuse identifier, so a reused cell always has the right build.
TableViewCell *LanQiShopCarViewController::productSectionCell(const IndexPath &indexPath) {
    const int kind = kindOfRow(indexPath.row, m_showActivityContent, int(m_cartProducts.size()));
    const QString identifier = kind == Notice ? kNoticeIdentifier
                               : kind == Exchange ? kExchangeIdentifier
                                                  : kProductIdentifier;
    if (TableViewCell *reused = m_table->dequeueReusableCell(identifier)) return reused;
    if (kind == Notice) {
        auto *cell = new TableViewCell(TableViewCell::Style::Default, kNoticeIdentifier);
        const QString notice = m_parsed ? m_parsed->activity_content() : QString();
        // The notice cell is sized for the text at creation: with d = 40 the cell is 50 high and
        // the grey backdrop runs from 200 above to its bottom at 50.
        const int d = noticeTextHeight(notice);
        QWidget *content = cell->contentView();
        auto *background = new QWidget(content);
        View::setFrame(background, QRectF(-15, -200, 335, d + 210));
        View::setBackgroundColor(background, kSectionGrey);
        background->setAutoFillBackground(true);
        background->show();
        Label *label = makeLabel(content, QRectF(10, 5, 304, d + 10), Fonts::system(14), Color::darkGray());
        label->setNumberOfLines(0);
        label->setLineBreakMode(LineBreakMode::CharacterWrap);
        // The tag lets fillProductSectionCell find the label in a reused notice cell.
        View::setTag(label, kNoticeLabelTag);
        auto *line = new QWidget(content);
        View::setFrame(line, QRectF(-15, d + 9, 335, 1));
        View::setBackgroundColor(line, Color::rgb(217, 217, 217));
        line->setAutoFillBackground(true);
        line->show();
        View::setFrame(cell, QRectF(0, 0, 320, d + 10));
        View::setBackgroundColor(content, kSectionGrey);
        return cell;
    }
    // Each exchange row is given the screen as home for the strip.
    if (kind == Exchange) return new ExchangeStripCell(this);
    // Built from the "LanQiShopCarCell" layout resource, or a bare cell when that fails.
    auto *cell = qobject_cast<LanQiCartProductCell *>(LayoutResource::loadObject(QStringLiteral("LanQiShopCarCell"), 0, this));
    if (!cell) cell = new LanQiCartProductCell;
    cell->textfieldQuantity()->setDelegate(this);
    View::setFrame(cell, QRectF(0, 0, 320, 82));
    auto *selected = new QWidget;
    View::setFrame(selected, QRectF(0, 0, 320, 82));
    View::setBackgroundColor(selected, Color::rgb(236, 236, 236));
    cell->setSelectedBackgroundView(selected);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    View::setBackgroundColor(cell->cellBgView(), kSectionGrey);
    cell->labelItemPrice()->setFont(nobel(14));
    cell->createOrangeCornerRadiusLabel();
    cell->createClickArearButton();
    // Handlers find their row from the touch point or from tags, not from this cell, since cells
    // are reused for other rows.
    cell->clickArearButton()->addTarget(this, ControlEvent::TouchUpInside,
                                        [this](Control *, const TouchEvent &touch) { productImageClick(touch); });
    CustomUIButton *quantity = cell->quantityButton();
    quantity->setViewObj(cell->textfieldQuantity());
    quantity->addTarget(this, ControlEvent::TouchUpInside, [this](Control *sender, const TouchEvent &) {
        modifyShoppingCarNum(static_cast<CustomUIButton *>(sender));
    });
    cell->minus_button()->addTarget(this, ControlEvent::TouchUpInside,
                                    [this](Control *, const TouchEvent &touch) { minusnumber(touch); });
    cell->plus_button()->addTarget(this, ControlEvent::TouchUpInside,
                                   [this](Control *, const TouchEvent &touch) { plusnumber(touch); });
    cell->markLabel()->setTextColor(kOrange);
    cell->markLabel()->setFont(Fonts::named(QStringLiteral("Helvetica"), 10));
    View::setBackgroundColor(cell->contentView(), Color::whiteColor());
    return cell;
}

void LanQiShopCarViewController::fillProductSectionCell(TableViewCell *cell, int row) {
    const int n = int(m_cartProducts.size());
    const int kind = kindOfRow(row, m_showActivityContent, n);
    // The strip is taken out of this row first and then lent again only when gift groups exist;
    // otherwise the row is 0 high.
    if (kind == Exchange) {
        // The strip belongs to the screen: a row only lends it a place.
        for (QWidget *old : cell->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (View::tag(old) == kExchangePanelTag) {
                old->hide();
                old->setParent(this);
            }
        if (!m_giftDataArray.isEmpty() && m_gift) {
            m_gift->buildTitleScrollview();
            // setParent moves the strip out of whichever row held it before.
            m_gift->setParent(cell->contentView());
            View::setTag(m_gift, kExchangePanelTag);
            View::setFrame(m_gift, QRectF(0, 20, 320, 205));
            m_gift->show();
            View::setFrame(cell, QRectF(0, 0, 320, kExchangeRowHeight));
        } else {
            View::setFrame(cell, QRectF(0, 0, 320, 0));
        }
        return;
    }
    if (kind == Notice) {
        if (auto *label = qobject_cast<Label *>(View::viewWithTag(cell->contentView(), kNoticeLabelTag)))
            label->setText(m_parsed ? m_parsed->activity_content() : QString());
        return;
    }
    auto *product = qobject_cast<LanQiCartProductCell *>(cell);
    if (!product) return;
    // Reused rows take this row's tags before anything reads them.
    View::setTag(product->textfieldQuantity(), kFieldTagBase + row);
    View::setTag(product->quantityButton(), kButtonTagBase + row);
    const int i = itemIndexOfRow(row);
    // The last line's separator is clear when the exchange strip follows it.
    View::setBackgroundColor(product->separatorLine(), i == n - 1 && !m_giftDataArray.isEmpty()
                                                           ? Color::clear()
                                                           : NSObjectExtend::colorWithHexString(QStringLiteral("CCCCCC")));
    product->textfieldQuantity()->setEnabled(false);
    const LQ_CartShowProductData *item = itemAt(i);
    if (!item) return;
    // The last line's background is 80 high, others 79.5; a line with an attribute adds 17, e.g. a
    // middle one with attribute gets 96.5.
    qreal h = i == n - 1 ? 80 : 79.5;
    if (hasAttribute(*item)) h += 17;
    // The first row without a notice starts a point higher and a point taller to cover the top
    // edge.
    View::setFrame(product->cellBgView(), row == 0 && !m_showActivityContent ? QRectF(-80, -1, 400, h + 1)
                                                                              : QRectF(-80, 0, 400, h));
    LQNetworking::setImageWithURLString(product->imageViewProduct(), item->image(),
                                        Extend::noCacheImageNamed(QStringLiteral("com_load_100x100.png")).toImage(),
                                        LQImageAnimation::fade(0.6));
    product->labelName()->setText(item->item_short_name());
    if (product->m_buttonnuber == 0) product->m_buttonnuber = 1;
    product->labelItemPrice()->setText(Additions::toDisplayMoneyYuan(QJsonValue(item->item_price())));
    product->labelCategory()->setText(item->attribute());
    product->textfieldQuantity()->setText(item->quantity());
    product->quantityButton()->setTitle(item->quantity());
    product->countLabel()->setText(QStringLiteral("x%1").arg(item->quantity()));
    product->labelTotalPrice()->setText(
        YKStringHelper::customWithFormatPricePrimal(QJsonValue(item->item_total_amount())));
    // Exchange lines cannot change quantity: "赠品" when the price text is exactly "0", "满换"
    // otherwise.
    if (item->item_category() == QLatin1String("redeem")) {
        product->updateRedemUIStyle();
        product->quantityButton()->hide();
        product->orangeLabel()->setText(item->item_price() == QLatin1String("0") ? QStringLiteral("赠品")
                                                                                : QStringLiteral("满换"));
    } else {
        product->updateProductUIStyle();
        product->quantityButton()->show();
    }
}

// Cells are made once per identifier; every call sets the row and, when in range, its product.
TableViewCell *LanQiShopCarViewController::recommendationCell(const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("LQShopCartRecommendationProductCell");
    auto *cell = qobject_cast<LQShopCartRecommendationProductCell *>(m_table->dequeueReusableCell(identifier));
    if (!cell) {
        cell = createCell<LQShopCartRecommendationProductCell>(identifier);
        cell->setDelegate(this);
        cell->setImageCellDelegate(this);
        cell->setEditing(false);
    }
    cell->setCellIndexPath(indexPath);
    const QList<LQ_RecommendationProduct> all = recommendations();
    if (indexPath.row < all.size()) cell->setDisplayRecommendationProduct(all.at(indexPath.row));
    return cell;
}

qreal LanQiShopCarViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // Section 1 rows are fixed height; sections past 1 are 0 high.
    if (indexPath.section == 1) return kRecommendationRowHeight;
    if (indexPath.section != 0) return 0;
    if (m_showActivityContent && indexPath.row == 0)
        return noticeRowHeight(m_parsed ? m_parsed->activity_content() : QString());
    // Exchange row 0 high without gifts, matching the empty strip row fillProductSectionCell
    // sizes.
    if (kindOfRow(indexPath.row, m_showActivityContent, int(m_cartProducts.size())) == Exchange)
        return m_giftDataArray.isEmpty() ? 0 : kExchangeRowHeight;
    // productRowHeight receives null when the row has no line.
    return productRowHeight(itemAt(itemIndexOfRow(indexPath.row)));
}

qreal LanQiShopCarViewController::heightForHeaderInSection(TableView *, int section) {
    return section == 1 ? kRecommendationHeaderHeight : 0;
}

qreal LanQiShopCarViewController::heightForFooterInSection(TableView *, int section) {
    // Must agree with the height createSectionOneFooterView gives itself, which uses the same
    // gifts test.
    return section == 0 ? footerHeight(!m_giftDataArray.isEmpty()) : 0;
}

QWidget *LanQiShopCarViewController::viewForHeaderInSection(TableView *, int section) {
    return section == 1 ? createSectionHeaderTitleView() : nullptr;
}

QWidget *LanQiShopCarViewController::viewForFooterInSection(TableView *, int section) {
    return section == 0 ? createSectionOneFooterView() : nullptr;
}

QWidget *LanQiShopCarViewController::createSectionHeaderTitleView() {
    auto *view = new QWidget;
    View::setFrame(view, QRectF(0, 0, 320, 40));
    auto *bar = new ImageView(Bundle::imageNamed(QStringLiteral("SectionBar")), view);
    View::setFrame(bar, QRectF(10, 10, 300, 30));
    bar->show();
    makeLabel(view, QRectF(20, 10, 280, 30), Fonts::system(14), Color::black())
        ->setText(QStringLiteral("大家还买了"));
    return view;
}

// Built new for each request: curve backdrop 75 high, pay button at y 15 and, with gifts, the
// sales entry from y 64.
QWidget *LanQiShopCarViewController::createSectionOneFooterView() {
    const bool gifts = !m_giftDataArray.isEmpty();
    auto *view = new QWidget;
    View::setFrame(view, QRectF(0, 0, 320, footerHeight(gifts)));
    const QPixmap curve = Bundle::imageNamed(QStringLiteral("curve"));
    auto *background = new ImageView(view);
    if (!curve.isNull()) background->setImage(stretchableImage(curve, 0, 1));
    View::setFrame(background, QRectF(0, 0, 320, 75));
    background->show();
    createPayLargeButton()->setParent(view);
    if (gifts) createSalesActionView()->setParent(view);
    // Reparenting hides a widget in Qt, so every descendant is shown again.
    for (QWidget *child : view->findChildren<QWidget *>()) child->show();
    return view;
}

// Made without a parent; the footer adopts it.
Button *LanQiShopCarViewController::createPayLargeButton() {
    auto *button = new Button(Button::Type::Custom);
    View::setFrame(button, QRectF(10, 15, 300, 44));
    button->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(QStringLiteral("ButtonRedLarge.png")), 22, 0));
    button->setTitle(QStringLiteral("去结算"));
    button->setTitleColor(Color::whiteColor());
    button->titleLabel()->setFont(Fonts::boldSystem(18));
    button->setObjectName(QStringLiteral("largeGotoPayButton"));
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { largeGotoPayBtn_clicked(); });
    return button;
}

QWidget *LanQiShopCarViewController::createSalesActionView() {
    auto *view = new QWidget;
    View::setFrame(view, QRectF(0, 64, 320, 96));
    auto *button = new Button(Button::Type::Custom, view);
    View::setFrame(button, QRectF(10, 24, 300, 44));
    button->setObjectName(QStringLiteral("giftEntryButton"));
    const QPixmap special = Bundle::imageNamed(QStringLiteral("CellSpecial"));
    // Without the CellSpecial picture the entry is white with a light border.
    if (!special.isNull())
        button->setBackgroundImage(stretchableImage(special, 10, 10));
    else {
        button->setBackgroundColor(Color::whiteColor());
        View::setBorder(button, 1, Color::rgb(230, 230, 230));
    }
    button->setTitleColor(kOrange);
    button->titleLabel()->setFont(Fonts::system(14));
    button->setContentHorizontalAlignment(Button::HorizontalAlignment::Left);
    makeLabel(button, QRectF(15, 0, 80, 44), Fonts::system(14), kOrange)->setText(QStringLiteral("促销活动"));
    makeLabel(button, QRectF(205, 0, 70, 44), Fonts::system(14), kOrange, TextAlignment::Right)
        ->setText(QStringLiteral("低价换购"));
    auto *arrow = new ImageView(Bundle::imageNamed(QStringLiteral("DisclosureIndicatorOrange")), button);
    // The arrow sits 16 in from the right edge, vertically centred plus one: (44 − 10) / 2 + 1 =
    // 18.
    View::setFrame(arrow, QRectF(300 - 16, (44 - 10) / 2 + 1, 6, 10));
    arrow->show();
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { gotoGiftItemsView(); });
    return view;
}

LanQiCartProductCell *LanQiShopCarViewController::productCellAtRow(int row) const {
    // Null without a table or when that row's cell is not a product cell.
    return m_table ? qobject_cast<LanQiCartProductCell *>(m_table->cellForRowAtIndexPath(IndexPath{0, row})) : nullptr;
}

std::optional<IndexPath> LanQiShopCarViewController::rowUnderTouch(const TouchEvent &event) const {
    if (!m_table) return std::nullopt;
    // The touch point is taken in table coordinates.
    return m_table->indexPathForRowAtPoint(event.locationInView(m_table));
}

// ---- Editing

void LanQiShopCarViewController::modifyShoppingCarNum(CustomUIButton *button) {
    // Kept so the pick can update this button's title and tmpQuantity.
    m_countButton = button;
    auto *field = qobject_cast<TextField *>(button->ViewObj());
    if (!field) return;
    const LQ_CartShowProductData *item = itemAt(itemIndexOfTag(View::tag(field), kFieldTagBase, m_showActivityContent));
    // Exchange lines never open the picker.
    if (item && item->item_category() == QLatin1String("redeem")) return;
    textFieldDidBeginEditing(field);
}

void LanQiShopCarViewController::textFieldDidBeginEditing(TextField *field) {
    // The field is given up at once: the picker, not the keyboard, changes the quantity.
    field->resignFirstResponder();
    // Original and new start equal, so closing without a pick sends nothing.
    m_oriQuantity = m_newQuantity = TextNumbers::intValue(field->text());
    m_editingField = field;
    // m_countLimit changes only when the field's line is found.
    if (const LQ_CartShowProductData *item =
            itemAt(itemIndexOfTag(View::tag(field), kFieldTagBase, m_showActivityContent)))
        m_countLimit = TextNumbers::intValue(item->user_purchase_limit());
    // Row 0 stands for quantity 1, so quantity 3 opens on row 2.
    showPickerViewAtRow(m_newQuantity - 1);
}

LanqiCommonPickerView *LanQiShopCarViewController::makePicker(int tag, int wheelTag) {
    // Opened in the window above the screen; tags tell the quantity and size pickers and their
    // wheels apart.
    auto *picker = new LanqiCommonPickerView(LanqiCommonPickerView::standardPanelFrame(qreal(VedUrEroVuzoziva::screenHeight())), window());
    View::setFrame(picker->m_showView(), LanqiCommonPickerView::standardPanelFrame(qreal(VedUrEroVuzoziva::screenHeight())));
    picker->setM_delegate(this);
    if (PickerView *wheel = picker->m_pickerView()) {
        wheel->setTag(wheelTag);
        wheel->setDataSource(this);
        wheel->setDelegate(this);
        wheel->reloadAllComponents();
    }
    View::setTag(picker, tag);
    picker->show();
    picker->raise();
    return picker;
}

void LanQiShopCarViewController::showPickerViewAtRow(int row) {
    LanqiCommonPickerView *picker = makePicker(kQuantityPickerTag, kQuantityWheelTag);
    // "取消" and a tap outside drop a turned wheel, in edit mode too: only "确定" picks, so
    // "完成" and "返回" find nothing pending.
    picker->cancelButton()->addTarget(this, ControlEvent::TouchUpInside,
                                      [this](Control *, const TouchEvent &) { m_newQuantity = m_oriQuantity; });
    connect(picker, &LanqiCommonPickerView::closed, this, [this] {
        // closed also fires when resignPickerViewAndSave closes the picker; m_resigningPicker
        // keeps that from undoing the pick.
        if (!m_resigningPicker) m_newQuantity = m_oriQuantity;
    });
    // A quantity above what the picker offers opens it on its last row.
    const int rows = m_countLimit >= 1 ? m_countLimit : kDefaultQuantityRows;
    picker->m_pickerView()->selectRow(qBound(0, row, rows - 1), 0, false);
}

LanqiCommonPickerView *LanQiShopCarViewController::visiblePicker(int tag) const {
    // A picker already closing is passed over.
    QWidget *host = const_cast<LanQiShopCarViewController *>(this)->window();
    for (auto *picker : host->findChildren<LanqiCommonPickerView *>(Qt::FindDirectChildrenOnly))
        if (View::tag(picker) == tag && !picker->isClosing()) return picker;
    return nullptr;
}

std::optional<int> LanQiShopCarViewController::numberOfCellsForPickerView(LanqiCommonPickerView *view) {
    // Same row count as pickerViewNumberOfRowsInComponent, for the panel.
    if (View::tag(view) == kQuantityPickerTag) return m_countLimit >= 1 ? m_countLimit : kDefaultQuantityRows;
    if (View::tag(view) == kSizePickerTag) return int(m_currentProductSkus.size());
    return 0;
}

int LanQiShopCarViewController::numberOfComponentsInPickerView(PickerView *picker) {
    return picker->tag() == kQuantityWheelTag || picker->tag() == kSizeWheelTag ? 1 : 0;
}

int LanQiShopCarViewController::pickerViewNumberOfRowsInComponent(PickerView *picker, int) {
    if (picker->tag() == kQuantityWheelTag) return m_countLimit >= 1 ? m_countLimit : kDefaultQuantityRows;
    if (picker->tag() == kSizeWheelTag) return int(m_currentProductSkus.size());
    return 0;
}

QString LanQiShopCarViewController::pickerViewTitleForRow(PickerView *picker, int row, int) {
    // Row r is quantity r + 1.
    if (picker->tag() == kQuantityWheelTag) return QString::number(row + 1);
    // value gives a default product, so an out-of-range row shows an empty name.
    if (picker->tag() == kSizeWheelTag) return m_currentProductSkus.value(row).name();
    return QString();
}

QWidget *LanQiShopCarViewController::pickerViewViewForRow(PickerView *picker, int row, int component, QWidget *) {
    // The wheel fits the row to its column; a label keeps its text centred there.
    Label *label = makeLabel(nullptr, QRectF(0, 0, 300, 44), Fonts::system(14), Color::black(), TextAlignment::Center);
    label->setText(pickerViewTitleForRow(picker, row, component));
    return label;
}

int LanQiShopCarViewController::pickerViewRowHeightForComponent(PickerView *picker, int) {
    return picker->tag() == kQuantityWheelTag || picker->tag() == kSizeWheelTag ? 48 : 0;
}

int LanQiShopCarViewController::pickerViewWidthForComponent(PickerView *picker, int) {
    // Our wheel puts a fixed-width column at its left edge where the phone centres it: the
    // quantity column takes the size column's width so that its numbers stand in the middle.
    if (picker->tag() == kQuantityWheelTag || picker->tag() == kSizeWheelTag) return 300;
    return 0;
}

void LanQiShopCarViewController::lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int) {
    // A size pick adds the chosen SKU of the recommendation selected by
    // buyButtonClickedWithIndexPath.
    if (View::tag(view) == kSizePickerTag) {
        const QList<LQ_RecommendationProduct> all = recommendations();
        if (!m_selectedIndexPath || m_selectedIndexPath->row >= all.size() || m_selectedIndexPath->row < 0) {
            LQHelper::alertWithTitle(QStringLiteral("小琪提示"), QStringLiteral("此商品不存在"));
            return;
        }
        const LQ_RecommendationProduct product = all.at(m_selectedIndexPath->row);
        const bool deal = product.type() == QLatin1String("deal");
        if ((deal || product.type() == QLatin1String("product")) && row >= 0 && row < m_currentProductSkus.size()) {
            // The manager is made on first need and reports to the screen.
            if (!m_shopCartMananger) m_shopCartMananger = new LQShopCartMananger(this, this);
            startLoading();
            // Deals send their hash ID; products send none.
            m_shopCartMananger->requestAddToShoppingCartWithSku(m_currentProductSkus.at(row).sku(),
                                                                deal ? product.hashID() : QString());
            return;
        }
        LQHelper::alertWithTitle(QStringLiteral("小琪提示"), QStringLiteral("商品类型不正确"));
        return;
    }
    if (View::tag(view) != kQuantityPickerTag) return;
    // A quantity pick writes the field, the button, tmpQuantity and the strip totals before
    // saving.
    const int quantity = row + 1;
    m_newQuantity = quantity;
    if (m_editingField) m_editingField->setText(QString::number(quantity));
    if (m_countButton) {
        m_countButton->setTitle(QString::number(quantity));
        const int i = itemIndexOfTag(View::tag(m_countButton), kButtonTagBase, m_showActivityContent);
        if (LQ_CartShowProductData *item = itemAt(i)) {
            item->setTmpQuantity(quantity);
            updateShopCartTopView();
        }
    }
    resignPickerViewAndSave(true);
}

void LanQiShopCarViewController::resignPickerViewAndSave(bool save) {
    QMutexLocker locker(&m_lock);
    // Decided before closing the picker: a pick only sends when it changed the quantity and a
    // field is being edited.
    const bool send = save && m_oriQuantity != m_newQuantity && m_editingField;
    m_resigningPicker = true;
    if (auto *picker = visiblePicker(kQuantityPickerTag)) picker->doPickCancle();
    m_resigningPicker = false;
    // Without save the turned wheel is discarded.
    if (!save) m_newQuantity = m_oriQuantity;  // dropped for good
    if (send && m_editingField) {
        const int i = itemIndexOfTag(View::tag(m_editingField), kFieldTagBase, m_showActivityContent);
        // The update request resets both quantities and the field, so nothing is left pending.
        if (const LQ_CartShowProductData *item = itemAt(i)) startCartUpdateActionWithProduct(*item, m_newQuantity);
    }
}

void LanQiShopCarViewController::updateShopCartTopView() {
    // Only redrawn while section 0 has rows.
    if (!m_table || m_table->numberOfSections() == 0 || m_table->numberOfRowsInSection(0) < 1) return;
    // Totals come from tmpQuantity, so the strip changes before the server answers.
    const Totals totals = totalsOf(m_cartProducts);
    updateLabelProductCountText(QString::number(totals.count));
    updateLabelTotalAmountText(totals.amount ? totals.amount->text() : QString());
}

void LanQiShopCarViewController::minusnumber(const TouchEvent &touch) {
    track("shopCar_minusnumber_click");
    const std::optional<IndexPath> path = rowUnderTouch(touch);
    if (!path) return;
    LanQiCartProductCell *cell = productCellAtRow(path->row);
    LQ_CartShowProductData *item = itemAt(itemIndexOfRow(path->row));
    if (!cell || !item) return;
    const int q = TextNumbers::intValue(cell->textfieldQuantity()->text());
    // Going below 1 asks to remove the line instead of sending 0.
    if (q < 2) {
        m_deleteRow = path->row;
        showRemovalQuestion(path->row);
        return;
    }
    // The change shows at once and is sent; an error redraws the last answer.
    m_newQuantity = q - 1;
    m_editingField = cell->textfieldQuantity();
    item->setTmpQuantity(q - 1);
    cell->textfieldQuantity()->setText(QString::number(q - 1));
    cell->quantityButton()->setTitle(QString::number(q - 1));
    updateShopCartTopView();
    startCartUpdateActionWithProduct(*item, q - 1);
}

void LanQiShopCarViewController::plusnumber(const TouchEvent &touch) {
    track("shopCar_plusnumber_click");
    const std::optional<IndexPath> path = rowUnderTouch(touch);
    if (!path) return;
    LanQiCartProductCell *cell = productCellAtRow(path->row);
    LQ_CartShowProductData *item = itemAt(itemIndexOfRow(path->row));
    if (!cell || !item) return;
    const int q = TextNumbers::intValue(cell->textfieldQuantity()->text());
    int limit = TextNumbers::intValue(item->user_purchase_limit());
    // A limit of 0 falls back to kDefaultQuantityRows: with limit 3 and quantity 3 the alert shows
    // and nothing is sent.
    if (limit == 0) limit = kDefaultQuantityRows;
    if (item->item_category() == QLatin1String("redeem") || q >= limit) {
        NSObjectExtend::Alert(QStringLiteral("超过限购数量"));
        return;
    }
    m_newQuantity = q + 1;
    m_editingField = cell->textfieldQuantity();
    item->setTmpQuantity(q + 1);
    cell->textfieldQuantity()->setText(QString::number(q + 1));
    cell->quantityButton()->setTitle(QString::number(q + 1));
    updateShopCartTopView();
    startCartUpdateActionWithProduct(*item, q + 1);
}

void LanQiShopCarViewController::showRemovalQuestion(int) {
    auto *alert = new AlertView(QStringLiteral("小琪提示"), QStringLiteral("确定删除此商品?"), this,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    // "确定" is the button the dismissal handler reads as index 1.
    alert->setTag(kDeleteAlertTag);
    alert->show();
}

void LanQiShopCarViewController::buttonAction_gotoEditing() {
    // No edit mode while checkout is waiting or confirming.
    if (m_autoGotoPayCenter || m_requestingConfirmation) return;
    // While an update runs, only a wait HUD that hides after 2 seconds shows.
    if (m_cartUpdateAction && m_cartUpdateAction->isRequesting()) {
        showWaitHUD(true);
        return;
    }
    QMutexLocker locker(&m_lock);
    m_editMode = true;
    track("shopCar_edit_click");
    setLeftButton(QStringLiteral("返回"), [this] { buttonAction_cancelEdit(); });
    setRightButton(QStringLiteral("完成"), [this] { buttonAction_completeEdit(); });
    if (m_submit) m_submit->hide();
    if (m_table) m_table->setEditing(true, true);
    // Cleared so a later completeEdit finds no field to send for.
    m_editingField = nullptr;
}

// Drops any turned wheel and leaves edit mode; showing m_submit marks the cancel.
void LanQiShopCarViewController::buttonAction_cancelEdit() {
    QMutexLocker locker(&m_lock);
    track("shopCar_edit_back");
    resignPickerViewAndSave(false);
    m_editMode = false;
    if (m_submit) m_submit->show();
    setLeftButton(QStringLiteral("编辑"), [this] { buttonAction_gotoEditing(); });
    setPayButton(QStringLiteral("去结算"), [this] { buttonAction_gotoPay(); });
    if (m_table) m_table->setEditing(false, true);
}

// Unlike cancel, a pending pick is sent.
void LanQiShopCarViewController::buttonAction_completeEdit() {
    track("shopCar_edit_done");
    resignPickerViewAndSave(true);
    m_editMode = false;
    setLeftButton(QStringLiteral("编辑"), [this] { buttonAction_gotoEditing(); });
    setPayButton(QStringLiteral("去结算"), [this] { buttonAction_gotoPay(); });
    if (m_table) m_table->setEditing(false, true);
}

bool LanQiShopCarViewController::canEditRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // Only product rows in section 0 can be swiped away; notice, exchange and recommendations
    // cannot.
    return indexPath.section == 0 && cellPos(indexPath.row) == Product;
}

TableViewCellEditingStyle LanQiShopCarViewController::editingStyleForRowAtIndexPath(TableView *table,
                                                                                   const IndexPath &indexPath) {
    return canEditRowAtIndexPath(table, indexPath) ? TableViewCellEditingStyle::Delete
                                                   : TableViewCellEditingStyle::None;
}

QString LanQiShopCarViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *, const IndexPath &) {
    return QStringLiteral("删除");
}

void LanQiShopCarViewController::commitEditingStyle(TableView *, TableViewCellEditingStyle style,
                                                    const IndexPath &indexPath) {
    if (style != TableViewCellEditingStyle::Delete) return;
    // Swipe-delete goes through the same question as minus at quantity 1.
    m_curEditIndexPath = indexPath;
    m_deleteRow = indexPath.row;
    showRemovalQuestion(indexPath.row);
}

void LanQiShopCarViewController::startDeleteProductActionWithProduct(const LQ_CartShowProductData &item) {
    startLoading();
    // Removal is an update to quantity 0.
    startCartUpdateActionWithProduct(item, 0);
}

void LanQiShopCarViewController::startCartUpdateActionWithProduct(const LQ_CartShowProductData &item, int quantity) {
    if (!m_parsed) return;
    bool known = false;
    // Only lines in the last stored answer, matched by item_key, are sent; anything else sends
    // nothing.
    for (const LQ_CartShowProductData &line : m_parsed->carts()) {
        if (line.item_key() == item.item_key()) {
            known = true;
            break;
        }
    }
    if (!known) return;
    // Replaces a running update, so only the latest change's answer is drawn.
    freshRequest(m_cartUpdateAction, this)->startCartUpdateActionWithItemKey(QJsonValue(item.item_key()),
                                                        QJsonValue(QString::number(quantity)));
    m_oriQuantity = 1;
    m_newQuantity = 1;
    m_editingField = nullptr;
}

void LanQiShopCarViewController::cancelCartUpdateAction() {
    if (!m_cartUpdateAction) return;
    stopLoading();
    dropRequest(m_cartUpdateAction);
}

void LanQiShopCarViewController::onCartUpdateActionSuccessWithData(const LQ_CartData &data) {
    stopLoading();
    // The update answer is the new cart and is drawn like a show answer.
    onCartShowActionSuccessWithData(data);
    // A checkout that waited for this update goes on now.
    if (m_autoGotoPayCenter) {
        hideAllHUDs();
        m_autoGotoPayCenter = false;
        startGotoPayCenter();
    }
}

// ---- Products, recommendations and the exchange

void LanQiShopCarViewController::productImageClick(const TouchEvent &touch) {
    QMutexLocker locker(&m_lock);
    const std::optional<IndexPath> path = rowUnderTouch(touch);
    if (!path || path->section != 0 || cellType(path->row) != Product) return;
    const LQ_CartShowProductData *item = itemAt(itemIndexOfRow(path->row));
    if (!item) return;
    // Media lines open their deal hash as "media"; lines with no deal hash open their product ID
    // as "mall"; the rest open their deal hash as "deal".
    QString id, source;
    if (item->item_category() == QLatin1String("media")) {
        id = item->deal_hash_id();
        source = QStringLiteral("media");
    } else if (item->deal_hash_id().isEmpty()) {
        id = item->product_id();
        source = QStringLiteral("mall");
    } else {
        id = item->deal_hash_id();
        source = QStringLiteral("deal");
    }
    // Exchange lines open no detail page.
    if (item->item_category() == QLatin1String("redeem")) return;
    track(source == QLatin1String("deal")    ? "shopCar_deal_detail"
          : source == QLatin1String("media") ? "shopCar_pop_detail"
                                             : "shopCar_mall_detail");
    Go2PageUtility::go2ProductDetailController(this, id, source, item->item_category(), false, QString());
}

void LanQiShopCarViewController::tapCellImageWithCellIndexPath(const std::optional<IndexPath> &indexPath) {
    // A tap on a recommendation's image acts as selecting its row.
    if (indexPath && m_table) didSelectRowAtIndexPath(m_table, *indexPath);
}

void LanQiShopCarViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // Only recommendations open a detail page from a row tap.
    if (indexPath.section != 1) return;
    table->deselectRowAtIndexPath(indexPath, true);
    track("shopcar_Recommendation_detail_click");
    const QList<LQ_RecommendationProduct> all = recommendations();
    if (indexPath.row < 0 || indexPath.row >= all.size()) return;
    const LQ_RecommendationProduct &product = all.at(indexPath.row);
    QString id, source;
    if (product.type() == QLatin1String("deal")) {
        id = product.hashID();
        source = QStringLiteral("deal");
    } else if (product.type() == QLatin1String("product")) {
        id = product.productID();
        source = QStringLiteral("mall");
    } else if (product.type() == QLatin1String("media")) {
        id = product.hashID();
        source = QStringLiteral("media");
    } else {
        // Unknown types open nothing.
        return;
    }
    Go2PageUtility::go2ProductDetailController(
        this, id, source, product.type(), false,
        YKStringHelper::customFromWithFrome(QJsonValue(QStringLiteral("app_shopcar_desc")),
                                            QJsonValue(QStringLiteral("recommend")),
                                            QJsonValue(QString::number(indexPath.row))));
}

void LanQiShopCarViewController::buyButtonClickedWithIndexPath(const std::optional<IndexPath> &indexPath) {
    track("shopcar_Recommendation_addToShopCar_click");
    const QList<LQ_RecommendationProduct> all = recommendations();
    if (!indexPath || indexPath->section != 1 || all.isEmpty()) return;
    // Kept before the range check; the size picker and the flight read it later.
    m_selectedIndexPath = indexPath;
    if (indexPath->row < 0 || indexPath->row >= all.size()) return;
    const LQ_RecommendationProduct &product = all.at(indexPath->row);
    addProductToShopCartWithType(product.type(), product.hashID(), product.productID());
}

void LanQiShopCarViewController::addProductToShopCartWithType(const QString &type, const QString &hashID,
                                                              const QString &productID) {
    if (!m_shopCartMananger) m_shopCartMananger = new LQShopCartMananger(this, this);
    startLoading();
    // Answers come back through getProductSkus or getProductSkusWithErrorString.
    m_shopCartMananger->getProductDetailWithType(type, hashID, productID);
}

void LanQiShopCarViewController::getProductSkus(const QList<LQ_ProductSizeData> &skus) {
    stopLoading();
    m_currentProductSkus = skus;
    showSelectSkusPickerView();
}

void LanQiShopCarViewController::getProductSkusWithErrorString(const QString &text) {
    stopLoading();
    ScreenRequests::showAlert(text);
}

void LanQiShopCarViewController::addShopCartSuccessWithData(const LQ_CartAddData &data) {
    stopLoading();
    // Badge count first, then flight and reload; the badge itself changes when the flight lands.
    takeBadgeCount(data);
    startAddToCartAnimation();
    startCartShowAction();
}

void LanQiShopCarViewController::takeBadgeCount(const LQ_CartAddData &data) {
    // Only a whole count is what the flight lands on; with any other the badge keeps what it
    // shows when the flight lands.
    m_badgeCountKnown = AnswerChecks::isCount(data.m_Dictionary().value(QLatin1String("cart_total_quantity")));
    // A count that fails isCount leaves m_badgeCount as it was, unused.
    if (m_badgeCountKnown) m_badgeCount = unsigned(TextNumbers::intValue(data.cart_total_quantity()));
}

void LanQiShopCarViewController::showSelectSkusPickerView() { makePicker(kSizePickerTag, kSizeWheelTag); }

void LanQiShopCarViewController::startAddToCartAnimation() {
    if (!m_selectedIndexPath || !m_table) return;
    auto *cell = qobject_cast<LQShopCartRecommendationProductCell *>(m_table->cellForRowAtIndexPath(*m_selectedIndexPath));
    // The sound plays even when no flight starts: no cell in view or a flight already running.
    AddToCart::playAddToCartSound();
    if (!cell || !cell->parentWidget() || m_flyingView) return;
    m_addingAnimation = true;
    AddToCart::startFlight(cell->productImage(), this, m_flyingView);
}

void LanQiShopCarViewController::animationDidStop(KeyframeAnimation *animation, bool finished) {
    QObject *animated =
        animation ? animation->value(QStringLiteral("imageViewBeingAnimated")).value<QObject *>() : nullptr;
    // Decided from the pointer as it is before flightDidStop receives it.
    const bool landing = m_flyingView && animated == m_flyingView.data();
    AddToCart::flightDidStop(animation, finished, m_flyingView, this);
    if (!landing) return;
    m_addingAnimation = false;
    // The badge takes the answer's count only when that count was whole.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar(); tabs && m_badgeCountKnown)
        tabs->setBadgeNumber(int(m_badgeCount));
}

void LanQiShopCarViewController::gotoGiftItemsView() {
    QVariantList groups;
    if (m_parsed)
        for (const LanQiGiftDataArray &group : m_parsed->gift_items()) groups << QVariant(group.m_Dictionary());
    Go2PageUtility::go2ShopCartGiftItemsController(groups);
}

void LanQiShopCarViewController::requestAddToShoppingCart(const QString &sku, const QString &hashId) {
    startLoading();
    // Uses its own request slot, separate from the strip's m_cartAddAction.
    ScreenRequests::requestFor(m_panelCartAddAction, this)->startCartAddActionWithItems(AddToCart::cartItems(sku, hashId), std::nullopt);
}

void LanQiShopCarViewController::openGiftProduct(const QString &hashId) {
    Go2PageUtility::go2ProductDetailController(this, hashId, QStringLiteral("deal"), QStringLiteral("product"), false,
                                               QString());
}

// The link is sent as the add request's item string.
void LanQiShopCarViewController::onGiftAction(const QString &link) { startCartAddActionWithItemString(link); }

void LanQiShopCarViewController::startCartAddActionWithItemString(const QString &items) {
    // Stops the spinner only when a request is running.
    if (m_cartAddAction) cancelCartAddAction();
    LanqiCartAddAction *action = freshRequest(m_cartAddAction, this);
    startLoading();
    action->startCartAddActionWithItems(items, std::nullopt);
}

void LanQiShopCarViewController::cancelCartAddAction() {
    stopLoading();
    dropRequest(m_cartAddAction);
}

void LanQiShopCarViewController::onCartAddActionSuccessWithData(const LQ_CartAddData &data) {
    stopLoading();
    // Results other than "success" leave badge and cart as they are.
    if (data.result() != QLatin1String("success")) return;
    takeBadgeCount(data);
    startCartShowAction();
}

// ---- The pay centre

void LanQiShopCarViewController::largeGotoPayBtn_clicked() {
    QMutexLocker locker(&m_lock);
    track("shopCar_buy_centerBtn_click");
    track("shopCar_buy_all_click");
    // Both pay buttons take the same path; only their analytics events differ.
    startGotoPayCenter();
}

void LanQiShopCarViewController::buttonAction_gotoPay() {
    QMutexLocker locker(&m_lock);
    track("shopCar_buy_rightbaritem_click");
    track("shopCar_buy_all_click");
    startGotoPayCenter();
}

void LanQiShopCarViewController::largeButtonClickedWitnIndexPath(const std::optional<IndexPath> &) {
    buttonAction_gotoPay();
}

void LanQiShopCarViewController::startGotoPayCenter() {
    // Leaves edit mode on the table without saving a pending pick.
    if (m_table) m_table->setEditing(false, true);
    if (m_autoGotoPayCenter) return;
    // A running update is waited for: the HUD stays and onCartUpdateActionSuccessWithData resumes
    // checkout, or onRequestError drops it.
    if (m_cartUpdateAction && m_cartUpdateAction->isRequesting()) {
        showWaitHUD(false);
        m_autoGotoPayCenter = true;
        return;
    }
    if (!YKUserInfoUtility::isUserLogin()) {
        // After login the confirmation is asked directly.
        Go2PageUtility::showloginViewController(this, [this](const QVariant &) { gotoPayCenterConfirm(); },
                                                QVariant(), 0);
        return;
    }
    // A confirmation already in flight is not asked twice.
    if (!m_requestingConfirmation) gotoPayCenterConfirm();
}

void LanQiShopCarViewController::gotoPayCenterConfirm() {
    cancelPayConfirmAction();
    LanqiCartConfirmationAction *action = freshRequest(m_payConfirmAction, this);
    startLoading();
    // Stays set until the answer is handled; onRequestError uses it to reload the cart.
    m_requestingConfirmation = true;
    action->startCartConfirmationActionWithOrderID(std::nullopt);
}

void LanQiShopCarViewController::cancelPayConfirmAction() {
    if (!m_payConfirmAction) return;
    stopLoading();
    dropRequest(m_payConfirmAction);
}

void LanQiShopCarViewController::onCartConfirmationActionSuccessWithData(const LQ_CartConfirmData &data) {
    stopLoading();
    // Error "506" ends checkout quietly.
    if (m_payConfirmAction && m_payConfirmAction->retError() == QLatin1String("506")) {
        m_requestingConfirmation = false;
        return;
    }
    // A confirmation with no order or a number it cannot mean opens no pay centre: it fails as a
    // refused one does, and the cart is asked again.
    if (data.carts().isEmpty() || !PayCenterRules::amountsUsable(data)) {
        m_confirmData.reset();
        onRequestError(LanqiRequestError::unusableAnswer());
        return;
    }
    m_requestingConfirmation = false;
    m_confirmData = data;
    const QString message = m_payConfirmAction ? m_payConfirmAction->retMessage() : QString();
    // With no message the pay centre opens at once; otherwise it opens when the alert is
    // dismissed.
    if (message.trimmed().isEmpty()) {
        openPayCenter();
        return;
    }
    // Messages that name a gift or sold-out goods get the gift tag, all others the pay tag; both
    // open the pay centre on dismissal.
    const bool giftOrSoldOut = message.contains(QStringLiteral("赠品")) || message.contains(QStringLiteral("抢光了"));
    showAlertWithMessage(message, giftOrSoldOut ? kGiftAlertTag : kPayAlertTag);
}

void LanQiShopCarViewController::openPayCenter() {
    // Nothing opens without a stored confirmation.
    if (!m_confirmData) return;
    ViewController *payCenter = ScreenRegistry::make(
        QStringLiteral("LanQiPayCenterViewController"),
        {{QStringLiteral("cartConfirmData"), QVariant(m_confirmData->m_Dictionary())}});
    Go2PageUtility::showViewControllerNeedLogin(this, payCenter);
}

void LanQiShopCarViewController::showWaitHUD(bool hideAfterDelay) {
    // A text-only HUD 150 below centre that lets touches through; it hides after 2 seconds only
    // when asked.
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true, kWait);
    if (!hud) return;
    hud->setMode(ProgressHUD::Text);
    hud->setMargin(10);
    hud->setYOffset(150);
    hud->setBlocksTouches(false);
    if (hideAfterDelay) hud->hide(true, 2);
}

void LanQiShopCarViewController::hideAllHUDs() { ProgressHUD::hideAllHUDsForView(this, true); }

// ---- Registration

namespace ShopCarScreens {
void registerScreens() {
    // The factory ignores its parameters and makes a fresh screen.
    ScreenRegistry::registerScreen(QStringLiteral("LanQiShopCarViewController"),
                                   [](const QVariantMap &) -> ViewController * { return new LanQiShopCarViewController; });
}
}  // namespace ShopCarScreens
