/*
 * Runs the "我的蓝琪" user centre tab. It shows a grouped table with an account head view whose height
 * and contents follow login state, then a row of three shortcut buttons (section 0), titled rows
 * (sections 1 and 2) and the service telephone (section 3). An appearance counter kept in
 * ProcessValues decides when the head is set up and the user info request is sent; login/logout
 * and balance notices refresh it. Shortcuts and most rows pass through the login gate with a
 * number that pushNextView maps to a screen. User info, level info and magic prize requests report
 * back through the delegate methods below.
 */
#include "account/MoreViewController.h"

#include <QPainter>
#include <QUrl>
#include <utility>

#include "views/share/ShareComposer.h"
#include "api/AnswerChecks.h"
#include "api/AnswerWords.h"
#include "foundation/Money.h"
#include "foundation/YKUserDataInfo.h"
#include "partners/PartnerServices.h"
#include "platform/Analytics.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"
#include "views/FormCells.h"
#include "views/LQHelper.h"

namespace {

// Observed notice: on login or logout the head view is rebuilt at the matching height.
const QString kLoginNotice = QStringLiteral("kFreshenLoginAndLogoutNotitfication");
// Posted by the paying screens once a payment has used the balance.
const QString kBalanceNotice = QStringLiteral("kFreshenUserBalanceNotification");
// Key of the appearance counter in ProcessValues; viewWillAppear and onRequestError read and write
// it through appearanceCount().
const QString kAppearanceKey = QStringLiteral("MoreViewController.appearanceCount");
// Three separate reuse pools: the plain titled rows, the shortcut buttons cell and the telephone
// cell, each built differently.
const QString kContentCell = QStringLiteral("contentCellIdentifier");
const QString kButtonsCell = QStringLiteral("CellIdentifier");
const QString kTelephoneCell = QStringLiteral("telephoneCellIdentifier");
// Head height when logged in; the logged-out head below is shorter.
constexpr qreal kLoggedInHeight = 110;
constexpr qreal kLoggedOutHeight = 50;

// Made anew on each call because each cell takes its own accessory view.
ImageView *disclosureIndicator() {
    auto *arrow = new ImageView(Bundle::imageNamed(QStringLiteral("DisclosureIndicator")));
    View::setFrame(arrow, QRectF(0, 0, 6, 10));
    arrow->setContentMode(ContentMode::ScaleAspectFit);
    return arrow;
}

}  // namespace

// ---- LQMoreTableViewCell

LQMoreTableViewCell::LQMoreTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setObjectName(QStringLiteral("moreButtonsCell"));
    // The three buttons span 0 to 320 with 1-point gaps at 106 and 210 (0 + 106, then 107 + 103 =
    // 210, then 211 + 109 = 320); paintEvent draws the dividers in those gaps.
    m_orderButton = makeButton(QStringLiteral("我的订单"), QStringLiteral("more_order"), 0, 106);
    m_orderButton->setObjectName(QStringLiteral("orderButton"));
    m_ticketButton = makeButton(QStringLiteral("现金券"), QStringLiteral("more_ticket"), 107, 103);
    m_ticketButton->setObjectName(QStringLiteral("ticketButton"));
    m_favoriteButton = makeButton(QStringLiteral("我的收藏"), QStringLiteral("more_favorite"), 211, 109);
    m_favoriteButton->setObjectName(QStringLiteral("favoriteButton"));
    m_orderButton->addTarget(this, ControlEvent::TouchUpInside,
                             [this](Control *, const TouchEvent &) { orderButtonClickEvent(); });
    m_ticketButton->addTarget(this, ControlEvent::TouchUpInside,
                              [this](Control *, const TouchEvent &) { ticketButtonClickEvent(); });
    m_favoriteButton->addTarget(this, ControlEvent::TouchUpInside,
                                [this](Control *, const TouchEvent &) { favoriteButtonClickEvent(); });
}

Button *LQMoreTableViewCell::makeButton(const QString &title, const QString &glyph, qreal x, qreal width) {
    auto *button = new Button(Button::Type::Custom, contentView());
    View::setFrame(button, QRectF(x, 0, width, 86));
    // Picture above, caption below, both centred in the third of the row.
    auto *icon = new ImageView(Bundle::imageNamed(glyph), button);
    // The 34-point icon is centred in its button's width; for the 106-wide order button that puts
    // it at x 36.
    View::setFrame(icon, QRectF((width - 34) / 2, 14, 34, 34));
    auto *caption = new Label(title, button);
    View::setFrame(caption, QRectF(0, 54, width, 18));
    caption->setFont(Fonts::system(13));
    caption->setTextColor(Color::rgb(80, 80, 80));
    caption->setTextAlignment(TextAlignment::Center);
    // Icon and caption let touches through, so a tap anywhere in the third reaches the button.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

void LQMoreTableViewCell::orderButtonClickEvent() {
    // The delegate is resolved on each tap; with none set, the tap does nothing.
    if (auto *d = m_delegate.as<LQMoreTableViewCellDelegate>()) d->pushUserOrderViewEvent();
}

void LQMoreTableViewCell::ticketButtonClickEvent() {
    if (auto *d = m_delegate.as<LQMoreTableViewCellDelegate>()) d->pushUserTicketViewEvent();
}

void LQMoreTableViewCell::favoriteButtonClickEvent() {
    if (auto *d = m_delegate.as<LQMoreTableViewCellDelegate>()) d->pushUserFavoriteViewEvent();
}

void LQMoreTableViewCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(Color::white(238.0 / 255), 1));
    // contentView() is not const, hence the cast; its x shifts the dividers so they line up with
    // the buttons inside it.
    const QWidget *content = const_cast<LQMoreTableViewCell *>(this)->contentView();
    const qreal left = content ? content->x() : 0;
    // The half-point offset centres each 1-point line on a pixel column, at x 106.5 and 210.5,
    // from the top down to 88.
    for (qreal x : {106.0, 210.0}) painter.drawLine(QLineF(left + x + 0.5, 0, left + x + 0.5, 88));
}

// ---- MoreViewController

MoreViewController::MoreViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("MoreViewController"));
}

MoreViewController::~MoreViewController() {
    // Observers are removed and both info requests are detached and cancelled, so no notice or
    // answer calls back into a destroyed controller.
    NotificationCenter::defaultCenter().removeObserver(this);
    for (LanqiBaseAction *action : {static_cast<LanqiBaseAction *>(m_userInfoAction.data()),
                                    static_cast<LanqiBaseAction *>(m_userLevelInfoAction.data())}) {
        if (!action) continue;
        action->setBaseActionDelegate(nullptr);
        action->cancelRequest();
    }
    if (m_userInfoAction) m_userInfoAction->setActionDelegate(nullptr);
    if (m_userLevelInfoAction) m_userLevelInfoAction->setActionDelegate(nullptr);
    cancelMagicPrizeAction();
}

int MoreViewController::appearanceCount() {
    // Reads 0 when the counter was never set.
    return ProcessValues::current().value(kAppearanceKey, 0).toInt();
}

void MoreViewController::setAppearanceCount(int count) { ProcessValues::current().setValue(kAppearanceKey, count); }

bool MoreViewController::magicBoxShown() const {
    const VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    // Without the shared app object the magic box row is treated as hidden.
    return app && app->isShowMagicBox();
}

void MoreViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的蓝琪"));
    m_settingButton = UIBarButtonItem_Additionals::barButtonItemWithTitle(QStringLiteral("设置"), this,
                                                                         [this] { settingButtonClicked(); });
    m_settingButton->setObjectName(QStringLiteral("settingButton"));
    navigationItem()->setRightBarView(m_settingButton);

    m_contentTableView = new TableView(TableView::Style::Grouped, this);
    m_contentTableView->setObjectName(QStringLiteral("contentTableView"));
    // The table fills the width and the screen height less 112.
    View::setFrame(m_contentTableView, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 112));
    m_contentTableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_contentTableView->setSeparatorColor(Color::white(238.0 / 255));
    m_contentTableView->setBackgroundView(nullptr);
    m_contentTableView->setBackgroundColor(Color::whiteColor());
    m_contentTableView->setDataSource(this);
    m_contentTableView->setDelegate(this);

    // A login or logout rebuilds the head at once, whether or not the tab is visible.
    NotificationCenter::defaultCenter().addObserver(this, kLoginNotice,
                                                    [this](const Notification &) { freshenHeadViewLoginAndLogout(); });
    // The balance notice only sets a flag; the refresh waits for the next appearance.
    NotificationCenter::defaultCenter().addObserver(this, kBalanceNotice,
                                                    [this](const Notification &) { m_balanceSpent = true; });
}

void MoreViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(QStringLiteral("我的蓝琪"));
    // Our tab container delivers no appearance before the tab is first shown, so the first
    // visible appearance counts as the one that sets the head view up.
    if (appearanceCount() == 0 && !m_accoutHeadView) setAppearanceCount(1);
    // Reads and clears the flag, so one spending triggers one refresh.
    const bool balanceSpent = std::exchange(m_balanceSpent, false);
    // Worked trace: on the first appearance the count is 0 with no head, so it becomes 1. The head
    // is built and, if logged in, user info is asked. The count then rises to 2, so later
    // appearances only refresh after spending until onRequestError sets it back to 1.
    if (appearanceCount() == 1) {
        if (YKUserInfoUtility::isUserLogin()) {
            createAccoutHeadViewIfNo(kLoggedInHeight, true);
            sendUserInfoAction();
        } else {
            createAccoutHeadViewIfNo(kLoggedOutHeight, false);
        }
    } else if (balanceSpent && YKUserInfoUtility::isUserLogin()) {
        // The head would show money that is no longer there.
        sendUserInfoAction();
    }
    // The tab bar is shown again, since openMagicBox hides it before pushing.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar(); tabs && tabs->isTabBarHidden())
        tabs->hidesTabBar(false, true);
    // The side panel is switched off and cannot be panned open while this tab is shown.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->deckController()) {
        app->deckController()->setEnabled(false);
        app->deckController()->setPanningMode(SidePanelController::NoPanning);
    }
    setAppearanceCount(appearanceCount() + 1);
    m_contentTableView->reloadData();
}

void MoreViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    cancelMagicPrizeAction();
    Analytics::current().endPage(QStringLiteral("我的蓝琪"));
}

void MoreViewController::createAccoutHeadViewIfNo(qreal height, bool loggedIn) {
    // The table deletes a header it lets go of, so ours is only ever set again, never removed.
    const QRectF frame(0, 0, 320, height);
    if (m_accoutHeadView) {
        View::setFrame(m_accoutHeadView, frame);
    } else {
        m_accoutHeadView = new LQUserAccoutHeadView(frame);
        m_accoutHeadView->setDelegate(this);
    }
    // The flag chooses the logged-in or logged-out contents of the head.
    m_accoutHeadView->setSubViewForType(loggedIn);
    // Set again every time, and the table reloaded, because the height may have changed between 50
    // and 110.
    m_contentTableView->setTableHeaderView(m_accoutHeadView);
    m_contentTableView->reloadData();
}

void MoreViewController::freshenHeadViewLoginAndLogout() {
    // The login notice can arrive before viewDidLoad has made the table; then nothing is built.
    if (!m_contentTableView) return;
    if (YKUserInfoUtility::isUserLogin()) {
        createAccoutHeadViewIfNo(kLoggedInHeight, true);
        sendUserInfoAction();
    } else {
        createAccoutHeadViewIfNo(kLoggedOutHeight, false);
    }
}

void MoreViewController::sendUserInfoAction() {
    // Made once with this controller as parent; later calls reuse it.
    if (!m_userInfoAction) {
        m_userInfoAction = new LanqiUserInfoAction(this);
        m_userInfoAction->setParent(this);
    }
    m_userInfoAction->setActionDelegate(this);
    m_userInfoAction->setBaseActionDelegate(this);
    startLoading();
    m_userInfoAction->startUserInfoAction();
}

// All four checks must pass: the balance must parse as Money and be an amount, the uid must be an
// id, and numbersSane must accept the whole data object.
bool MoreViewController::isUsable(const LQ_UserAccountInfoData &data) {
    const QJsonObject fields = data.m_Dictionary().value(QLatin1String("data")).toObject();
    const QJsonValue balance = fields.value(QLatin1String("balance"));
    return Money::fromAnswer(balance) && AnswerChecks::isAmount(balance) &&
           AnswerChecks::isId(fields.value(QLatin1String("uid"))) && AnswerChecks::numbersSane(fields);
}

void MoreViewController::successWithUserInfo(const LQ_UserAccountInfoData &data) {
    stopLoading();
    // The head shows the balance and the uid: an account without a balance that is an amount
    // (never rounded) and a uid that is an id is refused with words, the head keeps what it showed.
    if (!isUsable(data)) {
        onRequestError(LanqiRequestError::unusableAnswer());
        return;
    }
    // isUsable has already required this parse to give a value, so balance holds one below.
    const std::optional<Money> balance =
        Money::fromAnswer(data.m_Dictionary().value(QLatin1String("data")).toObject().value(QLatin1String("balance")));
    // The stored user record is updated and saved before the head shows the new data.
    YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo();
    record->setMavatar(data.avatar());
    record->setMbalance(balance->text());
    record->setMid(data.uid());
    record->setMprivilege(data.privilegeGroupName());
    record->save();
    if (m_accoutHeadView) m_accoutHeadView->setViewData(data);
}

void MoreViewController::sendUserLevelInfoAction() {
    if (!m_userLevelInfoAction) {
        m_userLevelInfoAction = new LanqiUserLevelInfoAction(this);
        m_userLevelInfoAction->setParent(this);
    }
    m_userLevelInfoAction->setActionDelegate(this);
    m_userLevelInfoAction->setBaseActionDelegate(this);
    startLoading();
    m_userLevelInfoAction->startUserLevelInfoAction();
}

void MoreViewController::successWithUserLevelInfo(const LQ_UserAccountInfoData &data) {
    stopLoading();
    // The level answer goes to the rules screen whole, as a variant map under "userAccountInfo".
    if (NavigationController *nav = navigationController())
        nav->pushViewController(
            ScreenRegistry::make(QStringLiteral("LQUserRulesViewController"),
                                 {{QStringLiteral("userAccountInfo"), data.m_Dictionary().toVariantMap()}}),
            true);
}

void MoreViewController::onRequestError(const Error &error) {
    stopLoading();
    // Setting the counter back to 1 makes the next appearance rebuild the head and ask for user
    // info again.
    setAppearanceCount(1);
    const bool loggedIn = YKUserInfoUtility::isUserLogin();
    // The head is rebuilt now too, at the height matching the current login state.
    createAccoutHeadViewIfNo(loggedIn ? kLoggedInHeight : kLoggedOutHeight, loggedIn);
    LQHelper::alertWithTitle(QStringLiteral("小琪提示"), LanqiRequestError::worded(error).description);
}

void MoreViewController::GotoMagicBox() {
    // A tap while a prize request is still running is ignored.
    if (m_magicPrizeAction && m_magicPrizeAction->isRequesting()) return;
    // Any earlier finished action is detached and deleted before a new one starts.
    cancelMagicPrizeAction();
    m_magicPrizeAction = new LanqiMagicPrizeAction(this);
    m_magicPrizeAction->setParent(this);
    m_magicPrizeAction->setBaseActionDelegate(this);
    startLoading();
    m_magicPrizeAction->startMagicPrize();
}

void MoreViewController::cancelMagicPrizeAction() {
    if (!m_magicPrizeAction) return;
    // Detached before cancelling, so cancelling cannot call back into this controller.
    // viewWillDisappear runs this, so leaving the tab abandons a pending prize request.
    m_magicPrizeAction->setDelegate(nullptr);
    m_magicPrizeAction->setBaseActionDelegate(nullptr);
    m_magicPrizeAction->cancelRequest();
    m_magicPrizeAction->deleteLater();
    m_magicPrizeAction = nullptr;
    stopLoading();
}

void MoreViewController::onStartMagicPrizeActionSuccessWithData(const std::optional<QStringList> &winners,
                                                                const QJsonValue &moment) {
    // A missing winners list reaches the magic box as an empty one.
    openMagicBox(winners.value_or(QStringList()), moment);
}

void MoreViewController::onStartMagicPrizeActionFailWithData() { stopLoading(); }

void MoreViewController::openMagicBox(const QStringList &winners, const QJsonValue &moment) {
    stopLoading();
    // The tab bar is hidden for the magic box; viewWillAppear shows it again on return.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(true, true);
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQiMagicBoxViewController"),
                                                     {{QStringLiteral("moment"), moment.toVariant()},
                                                      {QStringLiteral("bottomArray"), winners}}),
                                true);
}

void MoreViewController::pushNextView(const QVariant &number) {
    NavigationController *nav = navigationController();
    if (!nav) return;
    // Indexes match the gate numbers: 0 subscriptions, 1 feedback, 2 orders, 3 cash coupons, 4
    // liked list.
    static const char *const screens[] = {"LanQi_SubscribeViewController", "LanQi_UserFeedbackViewController",
                                          "LanQi_MyOrdersViewController", "LanQi_CashCouponViewController",
                                          "LQMyLikeListViewController"};
    bool ok = false;
    const int index = number.toInt(&ok);
    // A value that is not an int or lies outside 0 to 4 pushes nothing.
    if (!ok || index < 0 || index > 4) return;
    const QString className = QString::fromLatin1(screens[index]);
    QVariantMap values;
    // Only the first four screens get a nib name; the liked list is made without one and has slide
    // back turned off.
    if (index != 4) values.insert(QStringLiteral("nibName"), className);
    ViewController *screen = ScreenRegistry::make(className, values);
    if (index == 4)
        if (auto *base = dynamic_cast<BaseViewController *>(screen)) base->setIsSuportSlideBack(false);
    nav->pushViewController(screen, true);
}

void MoreViewController::gate(int number) {
    // The callback passes whatever value it receives on to pushNextView, which accepts only the
    // indexes 0 to 4.
    Go2PageUtility::showloginViewController(
        this, [this](const QVariant &object) { pushNextView(object); }, number, 0);
}

void MoreViewController::pushUserOrderViewEvent() {
    Analytics::current().event(QStringLiteral("more_order"));
    gate(2);
}

void MoreViewController::pushUserTicketViewEvent() {
    Analytics::current().event(QStringLiteral("more_cashcoupon"));
    gate(3);
}

void MoreViewController::pushUserFavoriteViewEvent() {
    Analytics::current().event(QStringLiteral("more_myLike"));
    gate(4);
}

void MoreViewController::pushUserGradeView() {
    Analytics::current().event(QStringLiteral("privilegeDESCBtn"));
    sendUserLevelInfoAction();
}

void MoreViewController::pushUserLoginView() {
    Analytics::current().event(QStringLiteral("loginButton"));
    // This overload opens the login screen alone, with nothing to push afterwards.
    Go2PageUtility::showloginViewController(0, this);
}

void MoreViewController::pushUserRegisterView() {
    Analytics::current().event(QStringLiteral("registerButton"));
    Go2PageUtility::showRegisterViewController(0);
}

void MoreViewController::settingButtonClicked() {
    Analytics::current().event(QStringLiteral("settingButtonClicked"));
    Go2PageUtility::go2SetController(this);
}

void MoreViewController::callServiceTelephone() {
    Analytics::current().event(QStringLiteral("phoneCall"));
    // Dials a tel: URL built from kServiceTelephone.
    ShareComposer::dial(QUrl(QStringLiteral("tel:%1").arg(QLatin1String(kServiceTelephone))));
}

// Titles drive both the row counts and the dispatch in didSelectRowAtIndexPath. With the magic box
// shown, "我的订阅" is row 1 of section 1; without it, row 0.
QStringList MoreViewController::rowTitles(int section) const {
    switch (section) {
    case 1:
        if (magicBoxShown()) return {QStringLiteral("蓝琪魔盒"), QStringLiteral("我的订阅"), QStringLiteral("浏览记录")};
        return {QStringLiteral("我的订阅"), QStringLiteral("浏览记录")};
    case 2:
        return {QStringLiteral("意见反馈"), QStringLiteral("关于蓝琪"), QStringLiteral("精品推荐")};
    case 3:
        return {QStringLiteral("4000-000-000")};
    default:
        return {};
    }
}

int MoreViewController::numberOfRowsInSection(TableView *, int section) {
    // Section 0 always holds the one shortcut buttons row.
    return section == 0 ? 1 : int(rowTitles(section).size());
}

qreal MoreViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    switch (indexPath.section) {
    case 0:
        // Section 0 is 86 tall to match the shortcut buttons; the telephone row is 68 and titled
        // rows 42.
        return 86;
    case 3:
        return 68;
    default:
        return 42;
    }
}

TableViewCell *MoreViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    if (indexPath.section == 0) {
        // qobject_cast gives null for a missing or foreign cell, and then a new buttons cell is
        // made.
        auto *cell = qobject_cast<LQMoreTableViewCell *>(table->dequeueReusableCell(kButtonsCell));
        if (!cell) {
            cell = new LQMoreTableViewCell(kButtonsCell);
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            cell->setDelegate(this);
        }
        return cell;
    }

    // The section's row count decides which rows get rounded corners.
    const int rows = numberOfRowsInSection(table, indexPath.section);
    if (indexPath.section == 3) {
        // The telephone row has labels of its own, so it keeps to its own reuse pool.
        auto *cell = qobject_cast<LQLableCell *>(table->dequeueReusableCell(kTelephoneCell));
        // A reused telephone cell is returned unchanged, since its contents never vary.
        if (cell) {
            return cell;
        }
        cell = new LQLableCell(TableViewCell::Style::Default, kTelephoneCell);
        cell->setAccessoryView(disclosureIndicator());
        cell->titleLable()->setText(QString());
        cell->setBackgroundColor(Color::white(251.0 / 255));
        auto *selected = new LQTableGroupedBackgroundView(QRectF(0, 0, 300, 66));
        View::setBackgroundColor(selected, Color::white(236.0 / 255));
        selected->setRadius(10);
        // 15 sets all four corner bits (1|2|4|8), because the telephone section has one row.
        selected->setCorners(15);
        cell->setSelectedBackgroundView(selected);
        auto *number = new Label(QStringLiteral("4000-000-000"), cell->contentView());
        number->setObjectName(QStringLiteral("telephoneLabel"));
        View::setFrame(number, QRectF(10, 9, 200, 30));
        number->setFont(Fonts::system(24));
        number->setTextColor(Color::rgb(235, 12, 88));
        number->setBackgroundColor(Color::white(251.0 / 255));
        number->setTextAlignment(TextAlignment::Left);
        auto *note = new Label(QStringLiteral("客服全天24小时在线"), cell->contentView());
        View::setFrame(note, QRectF(10, 39, 200, 20));
        note->setFont(Fonts::system(10));
        note->setTextColor(Color::black());
        note->setBackgroundColor(Color::white(251.0 / 255));
        note->setTextAlignment(TextAlignment::Left);
        return cell;
    }

    auto *cell = qobject_cast<LQLableCell *>(table->dequeueReusableCell(kContentCell));
    if (!cell) {
        cell = new LQLableCell(TableViewCell::Style::Default, kContentCell);
        cell->setBackgroundColor(Color::whiteColor());
        cell->setAccessoryView(disclosureIndicator());
        // The title stands above the content view, which the cell makes later.
        cell->contentView();
        cell->titleLable()->raise();
    }
    // value() gives an empty title if the row is beyond the list.
    cell->titleLable()->setText(rowTitles(indexPath.section).value(indexPath.row));
    // A new selected background is made per call, because its rounded corners depend on the row's
    // position.
    auto *selected = new LQTableGroupedBackgroundView(QRectF(0, 0, 300, 40));
    View::setBackgroundColor(selected, Color::white(245.0 / 255));
    selected->setRadius(10);
    int corners = 0;
    // Example for the three rows of section 2: row 0 gets 3 (top corners), row 1 gets 0 and row 2
    // gets 12 (bottom corners); a section of one row gets 15.
    if (indexPath.row == 0) corners |= 1 | 2;
    if (indexPath.row == rows - 1) corners |= 4 | 8;
    selected->setCorners(corners);
    cell->setSelectedBackgroundView(selected);
    return cell;
}

void MoreViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 3) {
        callServiceTelephone();
        return;
    }
    // Rows are matched by title, so showing or hiding the magic box row does not shift what the
    // others open.
    const QString title = rowTitles(indexPath.section).value(indexPath.row);
    if (title == QStringLiteral("蓝琪魔盒")) {
        Analytics::current().event(QStringLiteral("magicbox_click"));
        // The magic box also goes through the login gate; the value handed back is ignored.
        Go2PageUtility::showloginViewController(this, [this](const QVariant &) { GotoMagicBox(); }, QVariant(), 0);
    } else if (title == QStringLiteral("我的订阅")) {
        gate(0);
    } else if (title == QStringLiteral("浏览记录")) {
        Go2PageUtility::go2BrowsingHistroyViewController(this);
    } else if (title == QStringLiteral("意见反馈")) {
        gate(1);
    } else if (title == QStringLiteral("关于蓝琪")) {
        Analytics::current().event(QStringLiteral("helpButtonClicked"));
        Go2PageUtility::go2HelpController(this);
    } else if (title == QStringLiteral("精品推荐")) {
        if (NavigationController *nav = navigationController())
            nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQiSoftViewController")), true);
    }
}
