/*
 * Lists the prizes the user has won, one cell per prize, laid out by the prize's type: a product
 * to claim, a promo card to use, or a discounted product to buy. Every appearance asks for the
 * first page of ten prizes and rebuilds the list from the answer, or shows an empty-state label.
 * Cell buttons call back into the controller, which opens the prize detail, a search or the first
 * tab. A purchase first asks for the user's balance and then opens the buy screen with it, and
 * m_buying holds the prize while that balance is awaited.
 */
#include "lottery/prizes/LanQiMyPrizeListViewController.h"

#include <QDateTime>
#include <QJsonArray>

#include "lottery/LotteryUserInfo.h"

#include "foundation/YKStringHelper.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/Labels.h"
#include "views/ScreenRequests.h"
#include "views/ShownValues.h"

namespace {

const QColor kButtonTitle(177, 177, 177);

// A date the prize does not have (blank, "0" or no time) is no day at all, never 1970.
QString formatSeconds(const QString &seconds, const QString &pattern) {
    const std::optional<qint64> when = ShownValues::seconds(seconds);
    return when ? QDateTime::fromSecsSinceEpoch(*when).toString(pattern) : QString();
}

// Pictures let touches pass through, so a tap on an icon selects the row or reaches the button
// beneath.
ImageView *addPictureMyPrizeList(QWidget *parent, const QRectF &frame, const QPixmap &picture) {
    auto *view = new ImageView(picture, parent);
    View::setFrame(view, frame);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->show();
    return view;
}

}  // namespace

// ---- MyPrizeListCell

MyPrizeListCell::MyPrizeListCell(QWidget *parent) : TableViewCell(Style::Default, kIdentifier, parent) {
    // The light grey background shows while a row is pressed, but only in rows whose selection
    // style buildCell leaves other than None.
    auto *selected = new QWidget;
    View::setFrame(selected, QRectF(0, 0, 320, 85));
    View::setBackgroundColor(selected, Color::rgb(245, 245, 245));
    setSelectedBackgroundView(selected);
}

// Height of the wrapped name in bold 16 at a width of 280; both the row height and every line laid
// out below the name start from it.
int MyPrizeListCell::nameHeight(const LQ_MagicMyPrizeItemData &entry) {
    return NSObjectExtend::labelHeightWithNSString(Fonts::boldSystem(16), entry.prize_name(), 280);
}

// Adds room for the lines under the name. A promo card has a number line, an expiry line, the time
// and a taller button, so it gets 92, and the others get 81. For example, a name 20 high gives 112
// for a promo card and 101 for the rest.
qreal MyPrizeListCell::rowHeight(const LQ_MagicMyPrizeItemData &entry) {
    return nameHeight(entry) + (entry.type() == QLatin1String("promo_card") ? 92 : 81);
}

QString MyPrizeListCell::wonAtText(const QString &seconds) { return formatSeconds(seconds, QStringLiteral("yyyy-M-d HH:mm")); }

QString MyPrizeListCell::expiryText(const QString &seconds) {
    return formatSeconds(seconds, QStringLiteral("yyyy年M月d日 H:mm"));
}

// A prize without an expiry (blank or "0") has no expiry line, never one on the first of 1970.
QString MyPrizeListCell::expiryLine(const QString &seconds) {
    const QString day = expiryText(seconds);
    return day.isEmpty() ? QString() : QStringLiteral("过期时间:%1").arg(day);
}

// A reused cell still holds the previous prize's views. Each is hidden and unparented at once, so
// the next buildCell starts from an empty content view, and deleted later from the event loop.
void MyPrizeListCell::removeAllSubviews() {
    for (QWidget *child : View::subviews(contentView())) {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
}

// Labels default to light grey and let touches through; callers recolour the ones that need it.
Label *MyPrizeListCell::addLabel(const QRectF &frame, const QString &text, const QFont &font) {
    auto *label = new Label(text, contentView());
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(Color::lightGray());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    return label;
}

Button *MyPrizeListCell::addButton(const QRectF &frame, const QString &title, bool enabled) {
    auto *button = new Button(contentView());
    View::setFrame(button, frame);
    const StretchableImage ground = stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreySmall")), 14, 0);
    // One background and one title serve both the normal and highlighted states, so a press
    // changes neither.
    button->setBackgroundImage(ground, ControlState::Normal);
    button->setBackgroundImage(ground, ControlState::Highlighted);
    button->setTitle(title, ControlState::Normal);
    button->setTitle(title, ControlState::Highlighted);
    button->setTitleColor(kButtonTitle);
    button->titleLabel()->setFont(Fonts::boldSystem(14));
    button->setEnabled(enabled);
    button->show();
    return button;
}

// The entry is kept for the button callbacks, then the layout follows the type, with everything
// below the name offset by its height h. A type other than the three handled keeps only the corner
// icon, the name and the won-at time at y 36.
void MyPrizeListCell::buildCell(const LQ_MagicMyPrizeItemData &entry) {
    m_entry = entry;
    setSelectionStyle(SelectionStyle::None);
    const int h = nameHeight(entry);
    const QString type = entry.type();
    const QString status = entry.status();
    const bool scanned = entry.category() == QLatin1String("scan");
    addPictureMyPrizeList(contentView(), QRectF(290, 0, 30, 30),
               Bundle::imageNamed(scanned ? QStringLiteral("magic_zxing") : QStringLiteral("magic_tag")));
    m_name = addLabel(QRectF(40, 10, 260, h), entry.prize_name(), Fonts::boldSystem(16));
    m_name->setTextColor(Color::black());
    m_name->setNumberOfLines(0);
    m_name->setLineBreakMode(LineBreakMode::CharacterWrap);
    m_time = addLabel(QRectF(40, 36, 160, 20), wonAtText(entry.wheel_time()), Fonts::system(12));
    // Product and promo card buttons both go to the delegate's dealwithGetPrizeButton, and only
    // while a delegate is still set.
    const auto forward = [this](Control *control, const TouchEvent &) {
        if (MyPrizeListCellDelegate *target = m_delegate.get()) target->dealwithGetPrizeButton(this, qobject_cast<Button *>(control));
    };

    if (type == QLatin1String("product")) {
        View::setFrame(m_time, QRectF(40, h + 43, 280, 25));
        // The icon is centred on the h+68 content height: with h 20 its top is 88 / 2 - 17 = 27,
        // using integer division.
        addPictureMyPrizeList(contentView(), QRectF(15, (h + 68) / 2 - 17, 17, 24), Extend::noCacheImageNamed(QStringLiteral("magic_good_icon.png")));
        addLabel(QRectF(40, h + 18, 180, 21),
                 expiryLine(entry.expire_time()),
                 Fonts::system(12));
        // Only a new prize can be claimed. An expired one reads 已过期 and any other status reads
        // 已领取, both disabled.
        const bool fresh = status == QLatin1String("new"), expired = status == QLatin1String("expired");
        m_button = addButton(QRectF(245, h + 34, 44, 29),
                             fresh ? QStringLiteral("领取") : expired ? QStringLiteral("已过期") : QStringLiteral("已领取"), fresh);
        m_button->addTarget(this, ControlEvent::TouchUpInside, forward);
        // The arrow marks a prize neither new nor expired. A used one also gets the grey
        // selection, and didSelectRowAtIndexPath opens the orders for it.
        if (!fresh && !expired)
            addPictureMyPrizeList(contentView(), QRectF(300, (h + 68) / 2 - 7, 8, 14), Extend::noCacheImageNamed(QStringLiteral("com_garyArrowhead.png")));
        if (status == QLatin1String("used")) setSelectionStyle(SelectionStyle::Gray);
    } else if (type == QLatin1String("promo_card")) {
        View::setFrame(m_time, QRectF(40, h + 50, 280, 25));
        addPictureMyPrizeList(contentView(), QRectF(10, (h + 75) / 2 - 8, 26, 16), Extend::noCacheImageNamed(QStringLiteral("magic_ticket_icon.png")));
        addLabel(QRectF(40, h + 15, 180, 21), QStringLiteral("号码:%1").arg(entry.card_no()), Fonts::system(12));
        addLabel(QRectF(40, h + 36, 180, 21),
                 expiryLine(entry.expire_time()),
                 Fonts::system(12));
        const bool expired = status == QLatin1String("expired");
        // The card stays usable until it expires; an expired card's button is disabled and gets no
        // handler.
        m_button = addButton(QRectF(230, h + 41, 74, 31), QStringLiteral("使用"), !expired);
        if (!expired) m_button->addTarget(this, ControlEvent::TouchUpInside, forward);
    } else if (type == QLatin1String("discount_product")) {
        View::setFrame(m_time, QRectF(40, h + 50, 280, 25));
        addPictureMyPrizeList(contentView(), QRectF(15, (h + 75) / 2 - 8, 18, 18), Extend::noCacheImageNamed(QStringLiteral("magic_special_icon.png")));
        // The labels shift with the source: a scanned prize compares 专柜价 with 蓝琪价, any other prize
        // compares 蓝琪价 with 魔盒价. The mall price is always the first one, struck through.
        addLabel(QRectF(40, h + 20, 70, 16), scanned ? QStringLiteral("专柜价:") : QStringLiteral("蓝琪价:"), Fonts::boldSystem(12));
        auto *first = new YKCustomMiddleLineLable(QRectF(85, h + 20, 100, 16), contentView());
        first->setText(YKStringHelper::customWithFormatPricePrimal(QJsonValue(entry.mall_price())));
        first->setFont(Fonts::system(12));
        first->setTextColor(Color::lightGray());
        first->setEnabled_middleLine(true);
        first->show();
        addLabel(QRectF(40, h + 36, 70, 16), scanned ? QStringLiteral("蓝琪价:") : QStringLiteral("魔盒价:"), Fonts::boldSystem(12));
        addLabel(QRectF(85, h + 36, 100, 16), YKStringHelper::customWithFormatPricePrimal(QJsonValue(entry.sale_price())),
                 Fonts::system(12));
        addLabel(QRectF(150, h + 36, 50, 16), ShownValues::discount(entry.discount()), Fonts::system(11));
        const bool fresh = status == QLatin1String("new"), expired = status == QLatin1String("expired");
        m_button = addButton(QRectF(245, h + 31, 44, 29),
                             fresh ? QStringLiteral("购买") : expired ? QStringLiteral("已过期") : QStringLiteral("已购买"), fresh);
        // Purchases skip dealwithGetPrizeButton and hand the entry to gotoBuy, which needs the
        // user's balance first.
        m_button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) {
            if (MyPrizeListCellDelegate *target = m_delegate.get()) target->gotoBuy(m_entry);
        });
    }
}

// ---- LanQiMyPrizeListViewController

LanQiMyPrizeListViewController::LanQiMyPrizeListViewController(QWidget *parent) : BaseViewController(parent) {}

// Both the prize-list request and the user-info request are cancelled together with the screen.
LanQiMyPrizeListViewController::~LanQiMyPrizeListViewController() {
    ScreenRequests::cancelRequest(m_myPrizeAction.data());
    LotteryUserInfo::cancel(m_userInfoAction);
}

void LanQiMyPrizeListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    auto *help = new Button;
    help->setImage(Bundle::imageNamed(QStringLiteral("info")));
    View::setFrame(help, QRectF(0, 0, 30, 30));
    help->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { helpButtonClicked(); });
    navigationItem()->setRightBarView(help);
    openSwipeRightRecognizer();
    m_table = new TableView(TableView::Style::Plain, this);
    // The table covers the full screen height less the 64 points of status and navigation bars.
    View::setFrame(m_table, QRectF(0, 0, 320, DeviceInfo::current().screenSize.height() - 20 - 44));
    m_table->setBackgroundColor(Color::clear());
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_curPage = 1;
}

void LanQiMyPrizeListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kTitle);
    // The tab bar stays hidden while this screen shows; dealwithGetPrizeButton shows it again
    // before switching to a tab or a search.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar(); tabs && !tabs->tabBarHidden()) tabs->hidesTabBar(true, true);
    // Every return reloads, so a claimed or bought prize shows its new state.
    m_entries.clear();
    // The table stays hidden until an answer with at least one prize arrives. Only the first page
    // of ten is asked for, and m_curPage stays 1.
    m_table->hide();
    m_curPage = 1;
    stopLoading();
    requestPage(1, 10);
}

void LanQiMyPrizeListViewController::viewWillDisappear(bool animated) {
    Analytics::current().endPage(kTitle);
    BaseViewController::viewWillDisappear(animated);
}

void LanQiMyPrizeListViewController::requestPage(int page, int perPage) {
    ScreenRequests::requestFor(m_myPrizeAction, this)->startMyPrizePage(QString::number(page), QString::number(perPage));
}

void LanQiMyPrizeListViewController::onStartMyPrizeActionSuccessWithData(const QJsonValue &data) {
    stopLoading();
    // The list is replaced, not appended to; an answer that is not a JSON array gives an empty
    // list.
    m_entries.clear();
    for (const QJsonValue &row : data.toArray()) m_entries << LQ_MagicMyPrizeItemData(row);
    if (m_entries.isEmpty()) {
        // The empty label is made once and kept. Each empty answer centres it again, 200 by 23, in
        // the middle of the screen, and the table stays hidden.
        if (!m_emptyLabel) {
            m_emptyLabel = new Label(kEmptyText, this);
            m_emptyLabel->setFont(Fonts::system(16));
            m_emptyLabel->setTextColor(Color::gray());
            m_emptyLabel->setTextAlignment(TextAlignment::Center);
        }
        View::setFrame(m_emptyLabel, QRectF(width() / 2 - 100, height() / 2 - 11.5, 200, 23));
        m_emptyLabel->show();
        return;
    }
    if (m_emptyLabel) m_emptyLabel->hide();
    m_table->show();
    m_table->reloadData();
}

void LanQiMyPrizeListViewController::onRequestError(const Error &error) {
    // Any failed request drops a waiting purchase, so a later user-info answer opens no buy
    // screen.
    m_buying.reset();
    BaseViewController::onRequestError(error);
}

TableViewCell *LanQiMyPrizeListViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<MyPrizeListCell *>(table->dequeueReusableCell(MyPrizeListCell::kIdentifier));
    if (!cell) cell = new MyPrizeListCell;
    // Cleared before building, since a dequeued cell still carries the previous row's views.
    cell->removeAllSubviews();
    cell->setDelegate(this);
    // QList::value gives a default-constructed entry for a row past the end instead of failing.
    cell->buildCell(m_entries.value(indexPath.row));
    return cell;
}

qreal LanQiMyPrizeListViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // Uses the same name height and type offsets as buildCell, so the row fits the views laid out
    // in it.
    return MyPrizeListCell::rowHeight(m_entries.value(indexPath.row));
}

void LanQiMyPrizeListViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    const LQ_MagicMyPrizeItemData entry = m_entries.value(indexPath.row);
    // Only a used product row opens anything, and that is the orders list.
    if (entry.type() == QLatin1String("product") && entry.status() == QLatin1String("used"))
        if (NavigationController *nav = navigationController())
            nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQi_MyOrdersViewController")), true);
}

void LanQiMyPrizeListViewController::dealwithGetPrizeButton(MyPrizeListCell *cell, Button *) {
    if (!cell) return;
    const LQ_MagicMyPrizeItemData entry = cell->entry();
    // A product opens its prize detail with the prize name and hash link, marked as coming from
    // this list. The other prizes whose buttons reach here are promo cards, which lead to shopping
    // instead.
    if (entry.type() == QLatin1String("product")) {
        if (NavigationController *nav = navigationController())
            nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQiPrizeDetailViewController"),
                                                         {{QStringLiteral("fromeMyPrizeListView"), true},
                                                          {QStringLiteral("moment"), QStringLiteral("QRCode")},
                                                          {QStringLiteral("m_fromSource"), 1},
                                                          {QStringLiteral("prizename"), entry.prize_name()},
                                                          {QStringLiteral("hashlink"), entry.hash_link()}}),
                                    true);
        Analytics::current().event(QStringLiteral("magic_prizeList_used"));
        return;
    }
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(false, true);
    // Scope "0" switches to the first main tab; any other scope opens a search list for that
    // scope, passing 2.
    if (entry.scope_id() == QLatin1String("0"))
        Go2PageUtility::go2ViewControllerByIndex(0);
    else
        Go2PageUtility::go2SearchListViewController(this, entry.scope_id(), 2);
    Analytics::current().event(QStringLiteral("magic_prizeList_used"));
}

void LanQiMyPrizeListViewController::gotoBuy(const LQ_MagicMyPrizeItemData &entry) {
    // The entry waits in m_buying until the balance arrives.
    m_buying = entry;
    startLoading();
    requestUserInfo();
}

void LanQiMyPrizeListViewController::requestUserInfo() {
    LanqiUserInfoAction *userInfo = LotteryUserInfo::renew(m_userInfoAction, this);
    startLoading();
    userInfo->startUserInfoAction();
}

void LanQiMyPrizeListViewController::successWithUserInfo(const LQ_UserAccountInfoData &data) {
    stopLoading();
    // Without a waiting purchase the answer is ignored. With one, the buy screen gets the balance
    // as a float and the prize's raw dictionary, and m_buying is kept after the push.
    if (!m_buying) return;
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRegistry::make(QStringLiteral("LQSpecialDealBuyViewController"),
                                                     {{QStringLiteral("fromeList"), true},
                                                      {QStringLiteral("balance"), data.balance().toFloat()},
                                                      {QStringLiteral("magicMyPrizeItemData"),
                                                       m_buying->m_Dictionary().toVariantMap()}}),
                                true);
}

// Opens the help screen for the magic box and the scanner, after logging an analytics event.
void LanQiMyPrizeListViewController::helpButtonClicked() {
    Analytics::current().event(QStringLiteral("magic_prizeList_about"));
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQiMagicAboutViewController")), true);
}
