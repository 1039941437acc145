/*
 * Lets the user apply a coupon to the cart named by m_cartKey, either by typing its number or by
 * tapping Use on a listed coupon. Section 0 holds the entry field, section 1 the cart's coupons
 * and section 2 the magic-box coupons. Each list is an optional that stays unset until its request
 * answers. Each appearance starts the cart coupon request; its success sorts and shows that list
 * and then starts the magic-box request. Applying a card starts the use-coupon request, and
 * dismissing its success alert sends the screen back. LanQiCouponListCell draws one coupon and
 * reports its Use tap to its delegate by index path.
 */
#include "checkout/LanQiUseCouponViewController.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/LQHelper.h"
#include "views/Labels.h"
#include "views/ScreenRequests.h"
#include "views/ShownValues.h"

namespace {

using ScreenRequests::cancelRequest;
using ScreenRequests::requestFor;

const QString kInputCellIdentifier = QStringLiteral("CouponInputCellIdentifier");
const QString kListCellIdentifier = QStringLiteral("CouponListCellIdentifier");
const QString kPageName = QStringLiteral("使用现金券");
const QColor kUseCouponGreyText = Color::rgb(177, 177, 177);

// Width of the text in that font; it decides both title wrapping and how long the typed number may
// grow.
qreal textWidth(const QString &text, const QFont &font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Whole seconds: the list is ordered by the second, never by a rounded float. A text that is
// no time ("nan", "inf", letters, beyond any date) is none, never cast into an integer.
std::optional<qint64> expirySeconds(const QString &text) {
    bool ok = false;
    // Whole-number text is read as an integer first, so large second counts stay exact instead of
    // passing through a double.
    const qint64 whole = text.trimmed().toLongLong(&ok);
    if (ok) return whole;
    // A decimal is then accepted and truncated toward zero, so "12.9" gives 12.
    const double value = text.trimmed().toDouble(&ok);
    constexpr double kFarthest = 1e15;  // some thirty million years: any real expiry lies within
    if (!ok || !std::isfinite(value) || std::fabs(value) >= kFarthest) return std::nullopt;
    return qint64(value);
}

Button *greySmallButton(QWidget *parent, const QRectF &frame, const QString &title) {
    auto *button = new Button(parent);
    View::setFrame(button, frame);
    button->setBackgroundImage(
        stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreySmall")), 14, 0));
    button->setTitle(title);
    button->setTitleColor(kUseCouponGreyText);
    button->titleLabel()->setFont(Fonts::boldSystem(12));
    return button;
}

}  // namespace

// ---- LanQiCouponListCell

LanQiCouponListCell::LanQiCouponListCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    // Name, number and expiry sit on lines at y 10, 33 and 51; setCardNameLabelText moves them
    // down when the name wraps.
    QWidget *content = contentView();
    m_cardName = new Label(content);
    View::setFrame(m_cardName, QRectF(10, 10, 230, 18));
    m_cardName->setFont(Fonts::system(14));
    m_cardName->setTextColor(Color::black());
    m_cardNO = new Label(content);
    View::setFrame(m_cardNO, QRectF(10, 33, 230, 13));
    m_expire = new Label(content);
    View::setFrame(m_expire, QRectF(10, 51, 230, 13));
    m_indicator = new ImageView(Bundle::imageNamed(QStringLiteral("CheckBoxChecked")), content);
    View::setFrame(m_indicator, QRectF(250, 25, 20, 20));
    m_useButton = greySmallButton(content, QRectF(255, 23, 44, 29), QStringLiteral("使用"));
    // The labels let taps through to what lies beneath them.
    for (Label *label : {m_cardName, m_cardNO, m_expire})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Called only for freshly made cells. It styles the labels, connects the Use button to
// useCouponBtnTapped and creates the expiry badge.
void LanQiCouponListCell::setDefaultUI() {
    // Two lines let a long description wrap; setCardNameLabelText sets the matching height.
    m_cardName->setNumberOfLines(2);
    for (Label *label : {m_cardNO, m_expire}) {
        label->setTextColor(kUseCouponGreyText);
        label->setFont(Fonts::system(10));
    }
    m_useButton->setBackgroundImage(
        stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreySmall")), 14, 0));
    m_useButton->titleLabel()->setFont(Fonts::boldSystem(12));
    m_useButton->setTitleColor(kUseCouponGreyText);
    m_useButton->addTarget(this, ControlEvent::TouchUpInside,
                           [this](Control *, const TouchEvent &) { useCouponBtnTapped(); });
    createOutOfDateAlertLabel();
}

void LanQiCouponListCell::createOutOfDateAlertLabel() {
    // A second call keeps the existing badge. The badge starts hidden on the expiry line at x 135,
    // and updateCellForRowAtIndexPath decides whether it shows.
    if (m_badge) return;
    m_badge = new LQCornerRadiusLabel(QPointF(135, LSAdditional::top(m_expire)),
                                      QStringLiteral("即将过期"), Fonts::boldSystem(10),
                                      Color::rgb(237, 20, 91), contentView());
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->hide();
}

// Uses the same 230-point threshold as the name label's width.
bool LanQiCouponListCell::isTwoLineTitle(const QString &text) {
    return textWidth(text, Fonts::system(14)) > 230;
}

void LanQiCouponListCell::setCardNameLabelText(const QString &text) {
    m_cardName->setText(text);
    // For example, a name wider than 230 points makes the name 36 high and moves the number to y
    // 51 and the expiry to y 69; otherwise they sit at 18, 33 and 51.
    const bool twoLines = textWidth(text, Fonts::system(14)) > LSAdditional::width(m_cardName);
    const qreal numberTop = twoLines ? 51 : 33;
    const qreal expiryTop = twoLines ? 69 : 51;
    View::setFrame(m_cardName, QRectF(10, 10, 230, twoLines ? 36 : 18));
    View::setFrame(m_cardNO, QRectF(10, numberTop, 230, 13));
    View::setFrame(m_expire, QRectF(10, expiryTop, 230, 13));
    if (m_badge)
        View::setFrame(m_badge, QRectF(QPointF(135, expiryTop), View::frame(m_badge).size()));
}

void LanQiCouponListCell::useCouponBtnTapped() {
    // Without a delegate the tap is ignored. The path sent is the one updateCellForRowAtIndexPath
    // last stored.
    if (LanQiCouponListCellDelegate *delegate = m_delegate.get())
        delegate->useCouponBtnClickedWithIndexPath(m_cellIndexPath);
}

// ---- LanQiUseCouponViewController

LanQiUseCouponViewController::LanQiUseCouponViewController(QWidget *parent)
    : BaseViewController(parent) {}

LanQiUseCouponViewController::~LanQiUseCouponViewController() {
    // All three requests are cancelled here, including the magic-box one, which viewWillDisappear
    // leaves running.
    cancelRequest(m_couponForCartAction.data());
    cancelRequest(m_useMagicCouponAction.data());
    cancelRequest(m_useCouponAction.data());
}

void LanQiUseCouponViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    openSwipeRightRecognizer();
    setTitle(kPageName);

    const QSize screen = DeviceInfo::current().screenSize;
    m_table = new TableView(TableView::Style::Plain, this);
    // 64 points less than the screen height; the 75-high footer fits its note at y 40 with height
    // 25.
    View::setFrame(m_table, QRectF(0, 0, 320, screen.height() - 64));
    m_table->setBackgroundColor(Qt::transparent);
    m_table->setBackgroundView(nullptr);
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setSeparatorColor(Color::rgb(236, 236, 236));
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    auto *footer = new QWidget;
    footer->resize(320, 75);
    auto *note = new Label(footer);
    View::setFrame(note, QRectF(20, 40, 280, 25));
    note->setText(QStringLiteral(
        "温馨提示：当您使用现金券购买的商品发生退货时，现金券所抵扣的费用将不会退还"));
    note->setTextColor(kUseCouponGreyText);
    note->setFont(Fonts::named(QStringLiteral("Helvetica"), 10));
    note->setNumberOfLines(2);
    note->setTextAlignment(TextAlignment::Center);
    m_table->setTableFooterView(footer);
}

void LanQiUseCouponViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kPageName);
    // Each appearance fetches again with m_cartKey as it stands then, so coming back refreshes
    // both lists.
    startListCouponActionForCart(m_cartKey);
}

void LanQiUseCouponViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kPageName);
    // Only the use and list requests are cancelled here; the magic-box request keeps running.
    cancelUseCouponAction();
    cancelListCouponAction();
}

// ---- Requests

void LanQiUseCouponViewController::startListCouponActionForCart(const QString &cartKey) {
    LanqiCartCouponAction *action = requestFor(m_couponForCartAction, this);
    startLoading();
    action->startCartCouponActionWithCartKey(cartKey);
}

void LanQiUseCouponViewController::cancelListCouponAction() {
    // Cancels and stops the indicator only while the request is running, so an idle action leaves
    // loading alone.
    if (m_couponForCartAction && m_couponForCartAction->isRequesting()) {
        cancelRequest(m_couponForCartAction.data());
        stopLoading();
    }
}

void LanQiUseCouponViewController::startUseCouponActionWithCardNO(const QString &cardNO,
                                                                  const QString &cartKey) {
    LanqiUseCouponAction *action = requestFor(m_useCouponAction, this);
    startLoading();
    action->startUseCouponActionWithCardNO(cardNO, cartKey);
}

void LanQiUseCouponViewController::cancelUseCouponAction() {
    if (m_useCouponAction && m_useCouponAction->isRequesting()) {
        cancelRequest(m_useCouponAction.data());
        stopLoading();
    }
}

void LanQiUseCouponViewController::sortCouponsByExpireTime(QList<LQ_CouponItemData> &coupons) {
    // Stable, so coupons with the same expiry keep the order the server sent.
    std::stable_sort(coupons.begin(), coupons.end(),
                     [](const LQ_CouponItemData &a, const LQ_CouponItemData &b) {
                         // Coupons without a readable expiry come last, in the order sent.
                         const std::optional<qint64> left = expirySeconds(a.expire_time());
                         const std::optional<qint64> right = expirySeconds(b.expire_time());
                         // A readable expiry sorts before an unreadable one, and two unreadable
                         // ones compare equal. For example, "200", "abc", "100" becomes "100",
                         // "200", "abc".
                         if (!left || !right) return left.has_value() && !right.has_value();
                         return *left < *right;
                     });
}

void LanQiUseCouponViewController::onCartCouponActionSuccessWithData(
    const LQ_CouponListData &data) {
    QList<LQ_CouponItemData> list = data.couponList();
    sortCouponsByExpireTime(list);
    m_couponCards = list;
    // Shown at once, so a failing magic-box list still leaves the cart's coupons in view.
    performOnMainThread(this, [this] { m_table->reloadData(); });
    // The magic-box list is requested only after the cart list succeeds, passing m_cartKey; a
    // failed cart request leaves section 2 unset.
    LanqiMagic_CouponAction *action = requestFor(m_useMagicCouponAction, this);
    action->startMagic_CouponActionWithStatus(m_cartKey);
}

void LanQiUseCouponViewController::onMagic_CouponActionSuccessWithData(
    const LQ_CouponListData &data) {
    QList<LQ_CouponItemData> list = data.couponList();
    sortCouponsByExpireTime(list);
    m_couponMagicCards = list;
    // Reloads again so section 2 appears under the list already shown.
    performOnMainThread(this, [this] { m_table->reloadData(); });
}

void LanQiUseCouponViewController::onUseCouponActionSuccess() {
    stopLoading();
    // Dismissing this alert takes the screen back; see alertViewDidDismissWithButtonIndex.
    showAlertWithMessage(QStringLiteral("现金券添加成功"), kAddedAlertTag);
}

void LanQiUseCouponViewController::onRequestError(const Error &error) {
    // Failures from all three requests share this path and its kErrorAlertTag alert.
    stopLoading();
    showAlertWithMessage(error.description, kErrorAlertTag);
}

void LanQiUseCouponViewController::showAlertWithMessage(const QString &message, int tag) {
    ScreenRequests::showAlert(message, QStringLiteral("确定"), tag, this);
}

void LanQiUseCouponViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int index) {
    // Only the added alert goes back; the error and no-card alerts fall through to the base class.
    if (alert && alert->tag() == kAddedAlertTag) {
        goBack();
        return;
    }
    BaseViewController::alertViewDidDismissWithButtonIndex(alert, index);
}

// ---- Applying

void LanQiUseCouponViewController::applyCard(const QString &cardNO) {
    startUseCouponActionWithCardNO(cardNO, m_cartKey);
}

void LanQiUseCouponViewController::useCoupon() {
    // The keyboard is dismissed first. An empty number shows the no-card alert and sends nothing.
    if (m_inputCardTF) m_inputCardTF->resignFirstResponder();
    if (m_typedCardNO.isEmpty()) {
        showAlertWithMessage(QStringLiteral("未输入现金券"), kNoCardAlertTag);
        return;
    }
    Analytics::current().event(QStringLiteral("userdCoupon_used_search"));
    applyCard(m_typedCardNO);
}

void LanQiUseCouponViewController::useCouponBtnClickedWithIndexPath(const IndexPath &indexPath) {
    Analytics::current().event(QStringLiteral("userdCoupon_used"));
    // Only sections 1 and 2 hold coupons. The row is checked against the current list, which may
    // have been replaced since the cell was drawn.
    if (indexPath.section != 1 && indexPath.section != 2) return;
    m_selectedCellIndexPath = indexPath;
    const QList<LQ_CouponItemData> *list = listOfSection(indexPath.section);
    if (!list || indexPath.row < 0 || indexPath.row >= list->size()) return;
    applyCard(list->at(indexPath.row).cardno());
}

// ---- Entry field

void LanQiUseCouponViewController::textFieldDidBeginEditing(TextField *field) {
    // The field is refilled from m_typedCardNO, so the typed number survives cell reuse.
    field->setText(m_typedCardNO);
}

bool LanQiUseCouponViewController::textFieldShouldChangeCharactersInRange(
    TextField *field, int, int length, const QString &replacement) {
    // The width test measures the field's text without the replacement. Deletions always pass, and
    // insertions are refused once that text is wider than the field minus 30 points.
    m_typedCardNO = field->text();
    const bool deletion = replacement.isEmpty() && length > 0;
    if (deletion) return true;
    return textWidth(m_typedCardNO, field->font()) <= field->width() - 30;
}

bool LanQiUseCouponViewController::textFieldShouldReturn(TextField *field) {
    // Return saves the text, dismisses the keyboard and applies the number at once.
    m_typedCardNO = field->text();
    field->resignFirstResponder();
    useCoupon();
    return true;
}

void LanQiUseCouponViewController::textFieldDidEndEditing(TextField *field) {
    m_typedCardNO = field->text();
}

// ---- Table

const QList<LQ_CouponItemData> *LanQiUseCouponViewController::listOfSection(int section) const {
    // Sections other than 1 and 2, or a list not yet received, give null; a received but empty
    // list gives a pointer to it.
    const std::optional<QList<LQ_CouponItemData>> *list = section == 1   ? &m_couponCards
                                                          : section == 2 ? &m_couponMagicCards
                                                                         : nullptr;
    return list && list->has_value() ? &**list : nullptr;
}

int LanQiUseCouponViewController::numberOfSectionsInTableView(TableView *) {
    // A non-empty magic list gives 3 sections even when the cart list is empty, and section 1 then
    // shows no rows and no header.
    if (m_couponMagicCards && !m_couponMagicCards->isEmpty()) return 3;
    if (m_couponCards && !m_couponCards->isEmpty()) return 2;
    return 1;
}

int LanQiUseCouponViewController::numberOfRowsInSection(TableView *, int section) {
    if (section == 0) return 1;
    const QList<LQ_CouponItemData> *list = listOfSection(section);
    return list ? int(list->size()) : 0;
}

qreal LanQiUseCouponViewController::rowHeightForDesc(const QString &desc) {
    // Descriptions wider than 230 points get a 93-point row for the two-line layout; others get
    // 75.
    return textWidth(desc, Fonts::named(QStringLiteral("Helvetica"), 14)) > 230 ? 93 : 75;
}

qreal LanQiUseCouponViewController::heightForRowAtIndexPath(TableView *,
                                                            const IndexPath &indexPath) {
    if (indexPath.section == 0) return 44;
    const QList<LQ_CouponItemData> *list = listOfSection(indexPath.section);
    // Rows outside the list fall back to the one-line height.
    if (!list || indexPath.row >= list->size()) return 75;
    return rowHeightForDesc(list->at(indexPath.row).desc());
}

qreal LanQiUseCouponViewController::heightForHeaderInSection(TableView *table, int section) {
    // Headers appear only over sections with rows; section 0 always has its one entry row.
    return numberOfRowsInSection(table, section) > 0 ? 40 : 0;
}

QWidget *LanQiUseCouponViewController::viewForHeaderInSection(TableView *table, int section) {
    if (numberOfRowsInSection(table, section) == 0) return nullptr;
    static const QStringList titles{QStringLiteral("手动添加现金券"), QStringLiteral("已有现金券"),
                                    QStringLiteral("魔盒摇到的现金券列表")};
    auto *header = new QWidget;
    header->resize(320, 40);
    // The header stays on top while its list runs under it: opaque, so no row shows through it
    // that a tap could not reach.
    View::setBackgroundColor(header, Color::whiteColor());
    header->setAutoFillBackground(true);
    auto *label = new Label(header);
    View::setFrame(label, QRectF(12, 10, 280, 21));
    // value() gives an empty title for any section past the three listed.
    label->setText(titles.value(section));
    label->setTextColor(Color::black());
    label->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    return header;
}

TableViewCell *LanQiUseCouponViewController::makeEntryCell() {
    auto *cell = new TableViewCell(TableViewCell::Style::Default, kInputCellIdentifier);
    QWidget *content = cell->contentView();
    auto *field = new TextField(content);
    View::setFrame(field, QRectF(20, 12, 230, 20));
    field->setPlaceholderText(QStringLiteral("请输入现金券,免邮卡,返利卡号码"));
    field->setKeyboardType(KeyboardType::Default);
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setTextColor(kUseCouponGreyText);
    field->setFont(Fonts::system(14));
    field->setDelegate(this);
    // Always points to the latest entry field made, which useCoupon uses to dismiss the keyboard.
    m_inputCardTF = field;
    Button *use = greySmallButton(content, QRectF(255, 9, 44, 29), QStringLiteral("使用"));
    // useCoupon reads m_typedCardNO, not the field's text directly.
    use->addTarget(this, ControlEvent::TouchUpInside,
                   [this](Control *, const TouchEvent &) { useCoupon(); });
    return cell;
}

TableViewCell *LanQiUseCouponViewController::cellForRowAtIndexPath(TableView *table,
                                                                   const IndexPath &indexPath) {
    if (indexPath.section == 0) {
        TableViewCell *cell = table->dequeueReusableCell(kInputCellIdentifier);
        if (!cell) cell = makeEntryCell();
        // Background and selection style are set on every use, for fresh and reused cells alike.
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    }
    auto *cell =
        qobject_cast<LanQiCouponListCell *>(table->dequeueReusableCell(kListCellIdentifier));
    // Only fresh cells get setDefaultUI; reused ones are already styled and connected.
    if (!cell) {
        cell = new LanQiCouponListCell(kListCellIdentifier);
        cell->setDefaultUI();
    }
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    updateCellForRowAtIndexPath(cell, indexPath);
    return cell;
}

bool LanQiUseCouponViewController::isExpiringSoon(const QString &expireTime, double now) {
    const std::optional<qint64> expiry = expirySeconds(expireTime);
    // True when the expiry is at most 2 days after now, including expiries already past; an
    // unreadable expiry is never flagged. For example, exactly 172800 seconds ahead counts as
    // soon.
    return expiry && (double(*expiry) - now) / 86400.0 <= 2;
}

void LanQiUseCouponViewController::updateCellForRowAtIndexPath(LanQiCouponListCell *cell,
                                                               const IndexPath &indexPath) {
    const QList<LQ_CouponItemData> *list = listOfSection(indexPath.section);
    if (!list || indexPath.row >= list->size()) return;
    const LQ_CouponItemData &coupon = list->at(indexPath.row);
    cell->setCardNameLabelText(coupon.desc());
    cell->cardNOLabel()->setText(QStringLiteral("号码：%1").arg(coupon.cardno()));
    // A coupon without an expiry (blank or "0") draws no expiry line, never the first of 1970.
    const std::optional<qint64> expiry = ShownValues::seconds(coupon.expire_time());
    // The badge reads the expiry through expirySeconds and the clock's current time, independent
    // of the shown line below.
    cell->outOfDateAlertLabel()->setVisible(
        isExpiringSoon(coupon.expire_time(), Clock::current().now()));
    cell->expire_timeLabel()->setText(
        expiry ? QStringLiteral("过期时间：%1").arg(LQHelper::formatDateWithTimeInterval(double(*expiry), QStringLiteral("yyyy.M.d")))
               : QString());
    // The check-box image is hidden on every fill.
    cell->indicatorImageV()->hide();
    // Path and delegate are set on every fill, so a reused cell reports its current row when Use
    // is tapped.
    cell->setIndexPath(indexPath);
    cell->setCouponListCellDelegate(this);
}
