/*
 * Runs the luxury-goods screen: a bar of four sort tabs above a CustomLuxuryView grid with
 * pull-to-refresh. startLoad runs a LanqiLuxuryAction. On success the rows go into m_list, the
 * shown deals are copied to m_shown, the last chosen sort is applied again, and the grid reloads.
 * Tabs are found by tag: 101–104 are the title buttons, 201–204 and 301–304 the two arrows of each
 * tab, and 1–4 the press buttons on top. Tapping the current tab reverses its direction; tapping
 * another tab selects it.
 */
#include "brandsales/LanQiLuxuryViewController.h"

#include <QtMath>

#include "foundation/LanQiStatusUtility.h"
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
#include "ui/ViewAnimation.h"
#include "views/ScreenRequests.h"

namespace {

const QString kPageName = QStringLiteral("奢侈品");

struct TabLook {
    const char *title;
    const char *event;
};
// Indexed by tab minus one: each entry holds the tab's title and the analytics event sent when
// DownLoadedSortData applies that sort.
const TabLook kTabs[] = {{"人气", "luxury_popular"}, {"价格", "luxury_price"}, {"销量", "luxury_buyer_number"}, {"折扣", "luxury_discount"}};

}  // namespace

LanQiLuxuryViewController::LanQiLuxuryViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQiLuxuryViewController"));
    setIgnoreNextAppear(false);
    if (VedUrEroVuzoziva::systemVersionAbove49())
        NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("IgnoreViewAppearOnce"),
                                                        [this](const auto &) { ignoreAppearOnce(); });
}

LanQiLuxuryViewController::~LanQiLuxuryViewController() {
    if (m_refreshHeaderView) m_refreshHeaderView->setIsNotShowInScreen(true);
    NotificationCenter::defaultCenter().removeObserver(this, QStringLiteral("IgnoreViewAppearOnce"));
    // The grid's delegate is cleared first, so the grid no longer points at this object; then the
    // pending action is cancelled.
    if (m_grid) m_grid->setDelegate(nullptr);
    ScreenRequests::cancelRequest(m_action.data());
}

// ---- View life cycle

void LanQiLuxuryViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kPageName);
    buildSortBar();
    // The same height as the sale list less the sort bar, and the grid starts just below the bar
    // at y = kSortBarHeight.
    const qreal height = DeviceInfo::current().screenSize.height() - 20 - LanQiStatusUtility::getNavigationBarHeight() -
                         LanQiStatusUtility::getTabBarHeight() - kSortBarHeight;
    m_grid = new CustomLuxuryView(QRectF(0, kSortBarHeight, 320, height), this);
    m_grid->setDelegate(this);
    m_grid->show();
    if (!m_refreshHeaderView) {
        TableView *table = m_grid->m_tableview();
        // The header takes the grid table's own height and sits that far above its content.
        const QRectF frame(0, -table->height(), 320, table->height());
        m_refreshHeaderView = new EGORefreshTableHeaderView(frame, table);
        m_refreshHeaderView->setDelegate(this);
        m_refreshHeaderView->setParentScrollView(table);
        table->addSubview(m_refreshHeaderView, frame);
    }
}

void LanQiLuxuryViewController::buildSortBar() {
    m_sortBar = new QWidget(this);
    View::setFrame(m_sortBar, QRectF(0, 0, 320, kSortBarHeight));
    View::setBackgroundColor(m_sortBar, Color::rgb(245, 245, 245));
    m_sortBar->setAutoFillBackground(true);
    for (int tab = 1; tab <= 4; ++tab) {
        // Four columns 80 wide fill the 320-wide bar; tab 3, for instance, starts at x = 160.
        const qreal x = 80 * (tab - 1);
        // The selected look.
        auto *look = new Button(Button::Type::Custom, m_sortBar);
        View::setFrame(look, QRectF(x, 0, 80, kSortBarHeight));
        View::setTag(look, 100 + tab);
        look->setTitle(QString::fromUtf8(kTabs[tab - 1].title));
        look->setTitleColor(Color::rgb(112, 112, 112));
        look->setTitleColor(Color::rgb(237, 20, 91), ControlState::Selected);
        look->titleLabel()->setFont(Fonts::boldSystem(14));
        // The title passes touches through, so the press button added after it on top takes the
        // taps.
        look->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (const int tag : {200 + tab, 300 + tab}) {
            // Both arrows of a tab share the same 11 by 11 spot at x + 58. The visibility rules
            // below keep only one of them showing.
            auto *arrow = new ImageView(Bundle::imageNamed(tag > 300 ? QStringLiteral("Arrow2") : QStringLiteral("Arrow")), m_sortBar);
            View::setFrame(arrow, QRectF(x + 58, 14, 11, 11));
            View::setTag(arrow, tag);
            arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        auto *press = new Button(Button::Type::Custom, m_sortBar);
        View::setFrame(press, QRectF(x, 0, 80, kSortBarHeight));
        View::setTag(press, tab);
        press->addTarget(this, ControlEvent::TouchUpInside,
                         [this](Control *control, const TouchEvent &) { onActionSortTypeButtonPressed(qobject_cast<Button *>(control)); });
    }
    // Popularity chosen: its selected arrow, the others' unselected ones.
    for (QWidget *child : m_sortBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const int tag = View::tag(child);
        // Every other child, buttons included, is made visible.
        child->setVisible(!(tag == 201 || tag == 302 || tag == 303 || tag == 304));
    }
    selectTabButton(1);
    m_sortBar->show();
}

QWidget *LanQiLuxuryViewController::sortBarView(int tag) const {
    // Looks only at direct children of the bar and returns the first with the tag; null if the bar
    // is not built or nothing matches.
    if (!m_sortBar) return nullptr;
    for (QWidget *child : m_sortBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (View::tag(child) == tag) return child;
    return nullptr;
}

void LanQiLuxuryViewController::viewWillAppear(bool animated) {
    {
        std::lock_guard lock(m_lock);
        // A flagged appearance is consumed here and skips analytics and loading entirely. The lock
        // is released before the rest runs.
        if (ignoreNextAppear()) {
            setIgnoreNextAppear(false);
            return;
        }
    }
    ViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kPageName);
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->mviewController())
        app->mviewController()->hidesTabBar(false, false);
    // Loads only when nothing is shown, so returning to a filled screen does not fetch again,
    // while one emptied by resetDataSource does.
    if (m_shown.isEmpty()) startLoad();
}

void LanQiLuxuryViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kPageName);
}

// ---- Loading

void LanQiLuxuryViewController::startLoad() {
    startLoading();
    if (!m_action) {
        m_action = new LanqiLuxuryAction(this);
        m_action->setParent(this);
    }
    m_action->setDelegate(this);
    m_action->setBaseActionDelegate(this);
    m_action->startLuxury();
}

void LanQiLuxuryViewController::onStartLuxurActionSuccessWithData(const LQ_LuxuryPageData &data) {
    // The header finish is deferred to after this handler, as on the sale list.
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    m_grid->show();
    stopLoading();
    const QList<LQ_LuxuryData> rows = data.rows();
    m_list.setDeals(rows);
    m_shown = m_list.shownDeals();
    // The title counts every row received. For example, 37 rows give a title ending in "[37]",
    // whatever m_shown later holds.
    setTitle(QStringLiteral("奢侈品[%1]").arg(rows.size()));
    m_grid->setM_curRow(1);
    m_grid->setDataarray(m_shown);
    // The tab chosen before this load is selected and its sort applied again, so a refresh keeps
    // the user's ordering.
    DownLoadedSortData(m_lastSortBtn);
}

void LanQiLuxuryViewController::onRequestError(const Error &error) {
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

void LanQiLuxuryViewController::selectTabButton(int tab) {
    for (int tag = 101; tag <= 104; ++tag)
        if (auto *button = qobject_cast<Button *>(sortBarView(tag))) button->setSelected(false);
    if (auto *button = qobject_cast<Button *>(sortBarView(100 + tab))) button->setSelected(true);
}

void LanQiLuxuryViewController::DownLoadedSortData(int tab) {
    std::lock_guard lock(m_lock);
    selectTabButton(tab);
    // The analytics event is sent only for tabs 1–4, since kTabs has just four entries.
    if (tab >= 1 && tab <= 4) Analytics::current().event(QString::fromLatin1(kTabs[tab - 1].event));
    // Sorts by the direction isAscending reports for the tab. The button path uses m_up instead.
    m_list.sort(tab, isAscending(tab));
    sortDataSaleOut();
    m_grid->tablereloadData();
}

void LanQiLuxuryViewController::onActionSortTypeButtonPressed(Button *button) {
    if (!button) return;
    std::lock_guard lock(m_lock);
    const int tab = View::tag(button);
    // Tags outside 1–4 are ignored, so only the press buttons can sort.
    if (tab < 1 || tab > 4) return;
    if (tab == m_lastSortBtn) {
        m_up[tab] = !m_up[tab];
        // Turned while the direction differs from the one the tab starts with.
        const int degrees = m_up[tab] != LuxurySorting::ascendingAtCreation(tab) ? 180 : 0;
        startViewAnimation(sortBarView(200 + tab), degrees);
        startViewAnimation(sortBarView(300 + tab), degrees);
    } else {
        selectTabButton(tab);
        // Runs before m_lastSortBtn is updated, because it reads the old tab to restore that tab's
        // arrows.
        ResetLastSortTypeButtonStatus(tab);
        m_lastSortBtn = tab;
    }
    // A newly chosen tab keeps the direction stored in m_up from its last use.
    m_list.sort(tab, m_up[tab]);
    sortDataSaleOut();
    m_grid->tablereloadData();
}

void LanQiLuxuryViewController::ResetLastSortTypeButtonStatus(int tab) {
    const auto show = [this](int tag, bool shown) {
        if (QWidget *view = sortBarView(tag)) view->setVisible(shown);
    };
    // The new tab shows its 300-series arrow in place of its 200-series one. A previous tab in 1–4
    // gets the reverse.
    show(200 + tab, false);
    show(300 + tab, true);
    if (m_lastSortBtn >= 1 && m_lastSortBtn <= 4) {
        show(200 + m_lastSortBtn, true);
        show(300 + m_lastSortBtn, false);
    }
}

void LanQiLuxuryViewController::startViewAnimation(QWidget *view, int degrees) {
    if (!view) return;
    QTransform turn;
    turn.rotateRadians(qDegreesToRadians(qreal(degrees)));
    // The rotation replaces the view's transform over 0.2, starting from whatever angle it shows.
    ViewAnimation::animate(0.2, [&](ViewAnimation::Changes &c) { c.setTransform(view, turn); });
}

void LanQiLuxuryViewController::sortDataSaleOut() {
    m_shown = m_list.shownDeals();
    // The grid gets the step count that totalSteps derives from the number of shown deals as its
    // total row count.
    m_steps = LuxurySorting::totalSteps(m_shown.size());
    m_grid->setM_totalRow(m_steps);
    m_grid->setDataarray(m_shown);
}

void LanQiLuxuryViewController::resetDataSource() {
    m_list.setDeals({});
    // Both are emptied, so the next appearance or load starts from nothing.
    m_shown.clear();
}

// ---- Pull-to-refresh

void LanQiLuxuryViewController::reloadTableViewDataSource() {
    m_reloading = true;
    doRefreshLuxury();
}

void LanQiLuxuryViewController::createBtnOfRefresh() {
    auto *holder = new QWidget;
    View::setFrame(holder, QRectF(0, 0, 32, 30));
    auto *button = new Button(Button::Type::Custom, holder);
    View::setFrame(button, QRectF(0, 0, 32, 30));
    button->setImage(Extend::noCacheImageNamed(QStringLiteral("btn_Top_right_normal.png")));
    button->setImage(Extend::noCacheImageNamed(QStringLiteral("btn_Top_right_selected.png")), ControlState::Highlighted);
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { doRefreshLuxury(); });
    button->show();
    navigationItem()->setLeftBarView(holder);
}

QVariantList &LanQiLuxuryViewController::HashListArray() {
    // Made once, empty, by whichever caller comes first.
    static QVariantList list;
    return list;
}

void LanQiLuxuryViewController::doRefreshLuxury() {
    if (!m_reloading) {
        // A tap on the refresh button hides the grid, empties the data and loads with the loading
        // indicator.
        m_grid->hide();
        resetDataSource();
        startLoad();
        return;
    }
    // A pull keeps the old list, without the loading indicator, until the answer.
    if (!m_action) {
        m_action = new LanqiLuxuryAction(this);
        m_action->setParent(this);
    }
    m_action->setDelegate(this);
    m_action->setBaseActionDelegate(this);
    m_action->startLuxury();
}

void LanQiLuxuryViewController::doneLoadingTableViewData() {
    if (m_refreshHeaderView) m_refreshHeaderView->refreshLastUpdatedDate();
    m_reloading = false;
    // The header is told loading has finished on the grid's own table, the view it is attached to.
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDataSourceDidFinishedLoading(m_grid->m_tableview());
}

void LanQiLuxuryViewController::onScrollViewDidScroll(ScrollView *scrollView) {
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDidScroll(scrollView);
}

void LanQiLuxuryViewController::onScrollViewDidEndDragging(ScrollView *scrollView) {
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDidEndDragging(scrollView);
}

void LanQiLuxuryViewController::egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) {
    reloadTableViewDataSource();
}

QDateTime LanQiLuxuryViewController::egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) {
    return QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000));
}

// ---- Opening a deal

void LanQiLuxuryViewController::gotoDetailView(int index) {
    // The index counts into m_shown in its current sorted order; anything outside it is ignored.
    if (index < 0 || index >= m_shown.size()) return;
    const LQ_LuxuryData &deal = m_shown.at(index);
    // Opens the product detail for the deal's hash_id as a "deal", with its category and an empty
    // last argument.
    Go2PageUtility::go2ProductDetailController(this, deal.hash_id(), QStringLiteral("deal"), deal.category(), false, QString());
}
