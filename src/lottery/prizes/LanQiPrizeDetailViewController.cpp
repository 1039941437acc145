/*
 * Builds and runs the claim screen for a free product. viewDidLoad draws a background chosen by
 * the moment type, a white prize card (m_top), a white receiver card (m_bottom) holding an address
 * button and a delivery-time button, and the claim button under them. Choosing an address, either
 * the saved one or one from the address screen, rebuilds the address lines and re-stacks
 * everything below them through setLabelWithName, while the picker only changes the time label's
 * text. GotoGetPrizeNow sends the hash link, address id and day through m_getPrizeAction, whose
 * success answer tells the opener and swaps the form for a success panel offering orders and a
 * share. The setters that move widgets and the claim itself rely on the widgets and action that
 * viewDidLoad creates.
 */
#include "lottery/prizes/LanQiPrizeDetailViewController.h"

#include <QDateTime>

#include "lottery/LotteryForms.h"
#include "lottery/LotteryShare.h"
#include "lottery/magicbox/LanQiMagicBoxViewController.h"
#include "lottery/scanner/LQZxingViewController.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/UserDefaults.h"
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
#include "ui/Transition.h"
#include "views/ScreenRequests.h"
#include "views/ShownValues.h"

namespace {

// Tag given to the "no address" placeholder label that sits on the address button.
constexpr int kPlaceholderTag = 111;

// Screen height less 64 points. On a 568-point screen this is 504, so the 568-point background in
// viewDidLoad starts at y = 504 - 568 = -64 and its bottom meets the bottom of the content area.
qreal contentHeight() { return DeviceInfo::current().screenSize.height() - 20 - 44; }

// Adds a shown label that lets touches through to the widget under it, so the labels laid on the
// address and time buttons never take those buttons' taps; the colour defaults to black.
Label *addLabelPrizeDetail(QWidget *parent, const QRectF &frame, const QString &text, const QFont &font,
                const QColor &color = Color::black()) {
    auto *label = new Label(text, parent);
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    return label;
}

// The grey arrow shown beside each card row; it is touch-transparent like the labels, and its
// caller sets its frame.
ImageView *arrow(QWidget *parent) {
    auto *view = new ImageView(Extend::noCacheImageNamed(QStringLiteral("com_garyArrowhead.png")), parent);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->show();
    return view;
}

// A titled button with white bold 14-point text over normal and highlighted pictures, each
// stretched with caps of 15 and topCap.
Button *bigButton(QWidget *parent, const QRectF &frame, const QString &title, const QString &normal,
                  const QString &highlighted, int topCap) {
    auto *button = new Button(parent);
    View::setFrame(button, frame);
    button->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(normal), 15, topCap), ControlState::Normal);
    button->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(highlighted), 15, topCap), ControlState::Highlighted);
    button->setTitle(title);
    button->setTitleColor(Color::whiteColor());
    button->titleLabel()->setFont(Fonts::boldSystem(14));
    button->show();
    return button;
}

// Height of text in the 14-point system font wrapped at width; setLabelWithName stacks the address
// lines by these heights.
int textHeight(const QString &text, int width) {
    return NSObjectExtend::labelHeightWithNSString(Fonts::system(14), text, width);
}

}  // namespace

// Only a string moment is kept. Any other type, an empty QVariant included, becomes a single
// space, which matches none of "magic", "night" or "QRCode", so viewDidLoad shows the normal
// background.
LanQiPrizeDetailViewController::LanQiPrizeDetailViewController(bool fromeMyPrizeListView, const QVariant &moment,
                                                               QWidget *parent)
    : BaseViewController(parent), m_fromeMyPrizeListView(fromeMyPrizeListView) {
    m_momentType = moment.metaType().id() == QMetaType::QString ? moment.toString() : QStringLiteral(" ");
}

// Cancels whatever request the claim action still has running when the screen goes.
LanQiPrizeDetailViewController::~LanQiPrizeDetailViewController() { ScreenRequests::cancelRequest(m_getPrizeAction.data()); }

void LanQiPrizeDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    openSwipeRightRecognizer();
    // H is the content height. The pictures below are sized against it: the scanner picture fills
    // it, and the others are 568 tall and aligned to its bottom.
    const qreal H = contentHeight();
    // "QRCode" marks a prize won by scanning; "magic" and "night" have their own box pictures, and
    // every other value falls to the normal box picture.
    const bool scanned = m_momentType == QLatin1String("QRCode");
    const QString picture = m_momentType == QLatin1String("magic")   ? QStringLiteral("magicbox_magictime_568.jpg")
                            : m_momentType == QLatin1String("night") ? QStringLiteral("magicbox_night_568.jpg")
                            : scanned ? (DeviceInfo::current().screenSize.height() > 500 ? QStringLiteral("QRCode_5.png")
                                                                                          : QStringLiteral("QRCode.png"))
                                      : QStringLiteral("magicbox_normal_568.jpg");
    m_background = new ImageView(Extend::noCacheImageNamed(picture), this);
    View::setTag(m_background, 12);
    // Example: on a 480-point screen H = 416, so a box picture starts at y = -152 and loses its
    // top rather than its bottom.
    View::setFrame(m_background, scanned ? QRectF(0, 0, 320, H) : QRectF(0, H - 568, 320, 568));
    if (!scanned) {
        // The box the prize came from waits on the ground's stage, behind the form.
        auto *gift = new ImageView(Bundle::imageNamed(QStringLiteral("magicbox_stage_gift")), m_background);
        gift->setObjectName(QStringLiteral("stageGift"));
        View::setFrame(gift, QRectF(96, 460, 128, 72));
        gift->show();
    }
    // Only a screen opened from elsewhere gets the prize-list button; one opened from the list
    // reaches it by popping in GotoMyPrizeListView.
    if (!m_fromeMyPrizeListView) setRightButton(QStringLiteral("奖品列表"), [this] { GotoMyPrizeListView(); });
    // An empty name is replaced by one space before it is measured and shown; shareText uses this
    // same value.
    if (m_prizename.isEmpty()) m_prizename = QStringLiteral(" ");

    // p is the name's wrapped height at 200 points; the card adds 40 to it, 28 above the name and
    // 12 below.
    const int p = NSObjectExtend::labelHeightWithNSString(Fonts::system(15), m_prizename, 200);
    m_top = new QWidget(this);
    View::setFrame(m_top, QRectF(23, 60, 274, p + 40));
    View::setBackgroundColor(m_top, Color::whiteColor());
    addLabelPrizeDetail(m_top, QRectF(12, 5, 40, 20), QStringLiteral("商品"), Fonts::boldSystem(15));
    Label *name = addLabelPrizeDetail(m_top, QRectF(12, 28, 200, p), m_prizename, Fonts::boldSystem(15));
    name->setNumberOfLines(0);
    name->setLineBreakMode(LineBreakMode::CharacterWrap);
    addLabelPrizeDetail(m_top, QRectF(230, 28, 30, 20), QStringLiteral("0元"), Fonts::boldSystem(15));

    // The receiver card starts 18 points below the prize card, and the claim button at offheight +
    // 112 sits 15 points below the 97-point card.
    const qreal offheight = LSAdditional::bottom(m_top) + 18;
    m_bottom = new QWidget(this);
    View::setFrame(m_bottom, QRectF(23, offheight, 272, 97));
    View::setBackgroundColor(m_bottom, Color::whiteColor());
    addLabelPrizeDetail(m_bottom, QRectF(12, 5, 100, 20), QStringLiteral("收货人信息"), Fonts::boldSystem(15));
    // One pressed picture serves as the highlighted background of both the address and the time
    // buttons.
    const StretchableImage pressed = stretchableImage(Extend::noCacheImageNamed(QStringLiteral("img_home_small_selected.png")), 0, 0);
    m_addressButton = new Button(m_bottom);
    View::setFrame(m_addressButton, QRectF(0, 28, 272, 36));
    m_addressButton->setBackgroundImage(pressed, ControlState::Highlighted);
    m_addressButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { addadress(); });
    m_claimButton = bigButton(this, QRectF(23, offheight + 112, 272, 35), QStringLiteral("确定领取"),
                              QStringLiteral("btn_big_normal.png"), QStringLiteral("btn_big_selected.png"), 10);
    m_claimButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { GotoGetPrizeNow(); });

    // The placeholder stays until setLabelWithName replaces it with the receiver's lines.
    m_placeholder = addLabelPrizeDetail(m_addressButton, QRectF(12, 0, 200, 35), kNoAddressText, Fonts::system(14), Color::gray());
    View::setTag(m_placeholder, kPlaceholderTag);
    m_addressArrow = arrow(m_bottom);
    View::setFrame(m_addressArrow, QRectF(252, 38, 8, 14));
    // A one-point rule at y = 64 parts the address row (28 to 64) from the time row (65 to 97).
    m_lineLabel = new QWidget(m_bottom);
    View::setFrame(m_lineLabel, QRectF(0, 64, 272, 1));
    View::setBackgroundColor(m_lineLabel, Color::lightGray());
    m_sendTimeTitle = addLabelPrizeDetail(m_bottom, QRectF(12, 67, 66, 27), QStringLiteral("收货时间:"), Fonts::boldSystem(15));
    m_sendTimeButton = new Button(m_bottom);
    View::setFrame(m_sendTimeButton, QRectF(0, 65, 272, 32));
    m_sendTimeButton->setBackgroundImage(pressed, ControlState::Highlighted);
    m_sendTimeButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { showPickerView(); });
    // The texts end 6 points before their arrows (at 252), and the time is a grey that reads on white.
    m_sendTimeLabel = addLabelPrizeDetail(m_sendTimeButton, QRectF(79, 0, 167, 30), kPickerSource.first(), Fonts::system(12), Color::gray());
    // At 12 points no day fits before the arrow (the first misses by a point): the day shrinks
    // to show whole.
    m_sendTimeLabel->setAdjustsFontSizeToFitWidth(true);
    m_sendTimeLabel->setMinimumFontSize(10);
    m_sendTimeArrow = arrow(m_bottom);
    View::setFrame(m_sendTimeArrow, QRectF(252, 70, 8, 14));

    // With a saved address id the form opens with that receiver, address and phone. Without one
    // m_addressId stays empty, and GotoGetPrizeNow refuses to claim until an address is chosen.
    const UserDefaults &defaults = UserDefaults::standard();
    if (defaults.contains(QStringLiteral("dilivery_address_address_id"))) {
        m_addressId = defaults.string(QStringLiteral("dilivery_address_address_id"));
        setLabelWithName(defaults.string(QStringLiteral("dilivery_address_receiver_name")),
                         defaults.string(QStringLiteral("dilivery_address_address")),
                         defaults.string(QStringLiteral("dilivery_address_mobile")));
    }
    showAddedSubviews();
    // The claim action is a child of the screen, so it goes with it; the destructor still cancels
    // its request first.
    m_getPrizeAction = new LanqiMagicGetPrizeAction(this);
    m_getPrizeAction->setParent(this);
}

void LanQiPrizeDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Hides the main tab bar if it is showing.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar(); tabs && !tabs->tabBarHidden()) tabs->hidesTabBar(true, true);
    // Opens the analytics page under kTitle; viewWillDisappear closes it under the same title.
    Analytics::current().beginPage(kTitle);
}

void LanQiPrizeDetailViewController::viewWillDisappear(bool animated) {
    Analytics::current().endPage(kTitle);
    BaseViewController::viewWillDisappear(animated);
}

// ---- Address and delivery time

void LanQiPrizeDetailViewController::setLabelWithName(const QString &name, const QString &address, const QString &phone) {
    // Only the placeholder and the lines shown before go: the button's own title and pictures
    // stay, as a press still lays them out.
    QList<QPointer<Label>> gone = m_addressLines;
    // The placeholder joins the old lines so it goes too. Null pointers are skipped, which covers
    // a second call, when the placeholder is already gone.
    gone << m_placeholder;
    for (const QPointer<Label> &label : gone) {
        if (!label) continue;
        label->hide();
        label->deleteLater();
    }
    m_placeholder = nullptr;
    m_addressLines.clear();
    // Each line is measured at the 234-point width it is drawn at. Example: name 17, address 34
    // and phone 17 give u = 68, an address button 72 tall ending at 100, the rule and time row
    // from 100 to 129, a 129-point card, and the claim button 15 points below it.
    const int n = textHeight(name, 234), a = textHeight(address, 234), m = textHeight(phone, 234);
    const int u = n + a + m;
    Label *nameLabel = addLabelPrizeDetail(m_addressButton, QRectF(12, 0, 234, n), name, Fonts::system(14));
    nameLabel->setNumberOfLines(2);
    nameLabel->setLineBreakMode(LineBreakMode::CharacterWrap);
    Label *addressLabel = addLabelPrizeDetail(m_addressButton, QRectF(12, n, 234, a), address, Fonts::system(14));
    addressLabel->setNumberOfLines(5);
    addressLabel->setLineBreakMode(LineBreakMode::CharacterWrap);
    Label *phoneLabel = addLabelPrizeDetail(m_addressButton, QRectF(12, n + a, 234, m), phone, Fonts::system(14));
    m_addressLines = {nameLabel, addressLabel, phoneLabel};
    View::setFrame(m_addressButton, QRectF(0, 28, 272, u + 4));
    // The address arrow follows the new middle of the address button.
    View::setFrame(m_addressArrow, QRectF(252, LSAdditional::centerY(m_addressButton) - 5, 8, 14));
    View::setFrame(m_lineLabel, QRectF(0, u + 32, 272, 1));
    View::setFrame(m_sendTimeTitle, QRectF(12, u + 37, 66, 20));
    View::setFrame(m_sendTimeButton, QRectF(0, u + 32, 272, 29));
    View::setFrame(m_sendTimeLabel, QRectF(79, 5, 167, 20));
    // A new address always resets the delivery time to the first choice, whatever the picker had
    // set.
    m_sendTimeLabel->setText(kPickerSource.first());
    View::setFrame(m_sendTimeArrow, QRectF(252, LSAdditional::centerY(m_sendTimeTitle) - 6, 8, 14));
    LSAdditional::setHeight(m_bottom, u + 61);
    View::setFrame(m_claimButton, QRectF(23, LSAdditional::bottom(m_bottom) + 15, 272, 35));
}

void LanQiPrizeDetailViewController::addadress() {
    // The address screen may answer after this screen is gone; the guarded pointer then drops the
    // answer.
    QPointer<LanQiPrizeDetailViewController> self(this);
    Go2PageUtility::pushAddressManagementController(
        this,
        [self](const QVariant &address) {
            if (!self) return;
            // Only an answer that LotteryForms turns into an address updates the form and the id
            // that is claimed with.
            if (const auto chosen = LotteryForms::chosenAddress(address)) self->addressSelectDelegate(*chosen);
        },
        1, UserDefaults::standard().string(QStringLiteral("dilivery_address_address_id")));
}

void LanQiPrizeDetailViewController::addressSelectDelegate(const LQ_AddressItemData &address) {
    m_addressId = address.address_id();
    setLabelWithName(address.receiver_name(), address.address(), address.mobile());
}

void LanQiPrizeDetailViewController::showPickerView() {
    // Removes every child tagged 1000 and cancels any picker still open before a new one is shown
    // over the bottom 260 points of the window.
    for (QWidget *child : View::subviews(this))
        if (View::tag(child) == 1000) child->deleteLater();
    if (m_picker) m_picker->doPickCancle();
    auto *picker = new LanqiCommonPickerView(QRectF(0, DeviceInfo::current().screenSize.height() - 260, 320, 260), window());
    LotteryForms::presentPicker(m_picker, picker, this);
}

void LanQiPrizeDetailViewController::lanqiCommonPickerView(LanqiCommonPickerView *, int row, int) {
    // The row indexes kPickerSource; a row out of range leaves the label empty.
    m_sendTimeLabel->setText(kPickerSource.value(row));
}

// ---- The claim

void LanQiPrizeDetailViewController::GotoGetPrizeNow() {
    // The claim needs an address id; without one only an alert shows and nothing is sent.
    if (m_addressId.isEmpty()) {
        ScreenRequests::showAlert(QStringLiteral("地址不能为空！"));
        return;
    }
    const QString time = m_sendTimeLabel->text();
    // The label text picks the day. The third choice sends "weekend", the second "weekday", and
    // the first (any day) an empty day.
    const QString day = time == kPickerSource.at(2) ? QStringLiteral("weekend")
                        : time == kPickerSource.at(1) ? QStringLiteral("weekday")
                                                      : QString();
    // Loading is stopped by the success handler and by both failure handlers.
    startLoading();
    m_getPrizeAction->setDelegate(this);
    m_getPrizeAction->setBaseActionDelegate(this);
    // A claim pays nothing: no gateway and no balance.
    m_getPrizeAction->startMagicGetPrizeHashLink(m_hashlink, m_addressId, day, QStringLiteral("0"), QString());
}

void LanQiPrizeDetailViewController::onStartMagicGetPrizeActionSuccessWithData(const QJsonValue &data) {
    stopLoading();
    // A number answer is the order number, e.g. 123456.0 shows as "123456".
    if (data.isDouble()) {
        tellOpener();
        showSuccessView(QString::number(qint64(data.toDouble())));
    } else if (data.isString()) {
        const QString text = data.toString();
        // "error" and "expired" only alert and keep the form for another try; any other string is
        // taken as the order number. Other JSON types only stop the loading.
        if (text == QLatin1String("error")) {
            ScreenRequests::showAlert(QStringLiteral("参数错误!"));
        } else if (text == QLatin1String("expired")) {
            ScreenRequests::showAlert(QStringLiteral("超过有效期!"));
        } else {
            tellOpener();
            showSuccessView(text);
        }
    }
}

// A refused claim says why, or the shared message when its answer has no words.
void LanQiPrizeDetailViewController::onPayActionFailWithNeedVerifyMobile(const QString &message) {
    stopLoading();
    showToastByStyle(1, 2000, 1, ScreenRequests::failureWords(message));
}

// Handled the same way as the mobile-verification refusal.
void LanQiPrizeDetailViewController::onPayActionFailWithMassage(const QString &message) {
    stopLoading();
    showToastByStyle(1, 2000, 1, ScreenRequests::failureWords(message));
}

void LanQiPrizeDetailViewController::tellOpener() {
    // Source 1 marks the screen in m_upviewcontroller as having claimed, if it is a magic box; any
    // other source marks m_upviewcontroller1, if it is a scanner. A gone or differently typed
    // opener is left alone.
    if (m_fromSource == 1) {
        if (auto *box = qobject_cast<LanQiMagicBoxViewController *>(m_upviewcontroller.data())) box->setIsGetPrize(1);
    } else if (auto *scanner = qobject_cast<LQZxingViewController *>(m_upviewcontroller1.data())) {
        scanner->setIsGetPrize(1);
    }
}

// The form is hidden, not deleted, and the panel animates in from the top over half a second. Its
// top at H / 2 - 145 sets the 277-point panel just above the middle.
void LanQiPrizeDetailViewController::showSuccessView(const QString &orderNumber) {
    m_showSuccessView = true;
    Transition::apply(this, Transition::Type::Push, Transition::Subtype::FromTop, 0.5);
    m_top->hide();
    m_bottom->hide();
    m_claimButton->hide();
    const qreal H = contentHeight();
    m_successView = new QWidget(this);
    View::setFrame(m_successView, QRectF(30, H / 2 - 145, 260, 277));
    auto *ground = new ImageView(m_successView);
    View::setFrame(ground, QRectF(0, 0, 260, 277));
    ground->setImage(stretchableImage(Extend::noCacheImageNamed(QStringLiteral("magic_get_successed.png")), 0, 20));
    Label *title = addLabelPrizeDetail(m_successView, QRectF(0, 40, 260, 28), QStringLiteral("恭喜，领取成功！"), Fonts::boldSystem(24),
                            NSObjectExtend::colorWithHexString(QStringLiteral("#bb013f")));
    title->setTextAlignment(TextAlignment::Center);
    View::setTag(title, 151);
    auto *info = new QWidget(m_successView);
    View::setFrame(info, QRectF(20, 90, 195, 50));
    View::setTag(info, 152);
    addLabelPrizeDetail(info, QRectF(15, 5, 165, 21), QStringLiteral("订单号: %1").arg(orderNumber), Fonts::boldSystem(16));
    addLabelPrizeDetail(info, QRectF(15, 26, 165, 21), QStringLiteral("我们会尽快为您配送"), Fonts::boldSystem(16));
    Button *orders = bigButton(m_successView, QRectF(33, 160, 110, 35), QStringLiteral("查看订单"),
                               QStringLiteral("btn_big_normal.png"), QStringLiteral("btn_big_selected.png"), 15);
    orders->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { GotoOrderView(); });
    Button *share = bigButton(m_successView, QRectF(150, 160, 76, 35), QStringLiteral("分享"),
                              QStringLiteral("img_sharesuccess.png"), QStringLiteral("img_sharesuccess_select.png"), 15);
    share->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { GotoShare(); });
    Label *note = addLabelPrizeDetail(m_successView, QRectF(35, 190, 194, 63), QStringLiteral("把中奖信息发到微博,让朋友们也来分享你的喜悦吧"),
                           Fonts::boldSystem(14), Color::lightGray());
    note->setNumberOfLines(2);
    m_successView->show();
}

// Unlike showSuccessView, this panel has no animation, and its widgets sit straight on the screen
// rather than in m_successView.
void LanQiPrizeDetailViewController::showCashSuccess(const QString &couponLine) {
    // The form gives way to the panel, as with a claimed product.
    m_showSuccessView = true;
    m_top->hide();
    m_bottom->hide();
    m_claimButton->hide();
    const qreal H = contentHeight();
    Label *title = addLabelPrizeDetail(this, QRectF(65, H / 2 - 125, 195, 28), QStringLiteral("恭喜，领取成功！"), Fonts::boldSystem(24),
                            NSObjectExtend::colorWithHexString(QStringLiteral("#bb013f")));
    View::setTag(title, 151);
    // The coupon line's height is capped at 50 points, so the white box is at most 100 tall. Three
    // 17-point lines (51) are cut to 50.
    const int c = qMin(50, NSObjectExtend::labelHeightWithNSString(Fonts::boldSystem(14), couponLine, 165));
    auto *box = new QWidget(this);
    View::setFrame(box, QRectF(65, H / 2 - 85, 195, c + 50));
    View::setBackgroundColor(box, Color::whiteColor());
    View::setTag(box, 152);
    Label *line = addLabelPrizeDetail(box, QRectF(10, 5, 175, c), couponLine, Fonts::boldSystem(14));
    line->setNumberOfLines(0);
    line->setLineBreakMode(LineBreakMode::CharacterWrap);
    addLabelPrizeDetail(box, QRectF(10, c + 7, 165, 21), QStringLiteral("已成功领取"), Fonts::boldSystem(16));
    // A coupon without an expiry names no last day, never one in 1970.
    const std::optional<qint64> expiry = ShownValues::seconds(m_expireTime);
    // The last day shows as month and two-digit day, e.g. "3.05".
    const QString last = expiry ? QStringLiteral("有效期截止至%1日,请及时使用")
                                      .arg(QDateTime::fromSecsSinceEpoch(*expiry).toString(QStringLiteral("M.dd")))
                                : QString();
    addLabelPrizeDetail(box, QRectF(10, c + 28, 177, 21), last, Fonts::boldSystem(11),
             Color::lightGray());
    box->show();
    // Both buttons sit 15 points under the box, whatever the coupon line's height.
    const qreal buttonsY = LSAdditional::bottom(box) + 15;
    Button *cash = bigButton(this, QRectF(65, buttonsY, 110, 35), QStringLiteral("查看现金券"),
                             QStringLiteral("btn_big_normal.png"), QStringLiteral("btn_big_selected.png"), 15);
    cash->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { GotoCashView(); });
    Button *share = bigButton(this, QRectF(185, buttonsY, 76, 35), QStringLiteral("分享"),
                              QStringLiteral("img_sharesuccess.png"), QStringLiteral("img_sharesuccess_select.png"), 15);
    share->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { GotoShare(); });
}

void LanQiPrizeDetailViewController::GotoCashView() {
    // The coupon button opens the prize list by its registered name.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQiMyPrizeListViewController")), true);
}

void LanQiPrizeDetailViewController::GotoOrderView() {
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQi_MyOrdersViewController")), true);
}

void LanQiPrizeDetailViewController::GotoMyPrizeListView() {
    NavigationController *nav = navigationController();
    if (!nav) return;
    // Opened from the list, the screen pops back to it; otherwise it pushes a new list.
    if (m_fromeMyPrizeListView)
        nav->popViewController(true);
    else
        nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQiMyPrizeListViewController")), true);
}

void LanQiPrizeDetailViewController::goBack() {
    NavigationController *nav = navigationController();
    // Back returns to the second screen on the stack, skipping every screen pushed after it; with
    // only one screen it falls to the base behaviour.
    if (nav && nav->viewControllers().size() > 1) {
        nav->popToViewController(nav->viewControllers().at(1), true);
        return;
    }
    BaseViewController::goBack();
}

// ---- Sharing

QString LanQiPrizeDetailViewController::shareText() const {
    // The share text puts the prize name into a fixed sentence and ends with the download address.
    return QStringLiteral("我刚通过蓝琪魔盒摇到一个%1，太爽了！还有很多其它奖品，你也赶快下载个蓝琪优选客户端试试吧,地址：").arg(m_prizename) +
           LotteryShare::downloadAddress();
}

void LanQiPrizeDetailViewController::GotoShare() { LotteryShare::showSheet(this, this); }

void LanQiPrizeDetailViewController::actionSheetClickedButtonAtIndex(ActionSheet *, int buttonIndex) {
    const QString text = shareText();
    // Three texts go to the chosen sheet button: plain, with a "#蓝琪魔盒# " prefix, and plain again.
    // LotteryShare picks one by buttonIndex.
    LotteryShare::perform(this, this, buttonIndex, {text, QStringLiteral("#蓝琪魔盒# ") + text, text});
}

void LanQiPrizeDetailViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    // Button 1 of the missing-app alert opens the store, and dismissing the re-login alert opens
    // the login screen; any other alert does nothing.
    if (alert && alert->tag() == LotteryShare::kWeChatMissingTag && buttonIndex == 1) LotteryShare::openWeChatStore();
    else if (alert && alert->tag() == kReLoginAlertTag)
        Go2PageUtility::showloginViewController(nullptr, {}, QVariant(), 1, this);
}
