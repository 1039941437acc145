/*
 * Drives the home screen of today's group-buy deals: a table whose header holds a focus-image
 * banner and a metro grid, and whose rows are banner ads followed by deal rows, with
 * pull-to-refresh, a sort popover, a category strip, a bottom ad strip and a footer button to past
 * sales. A list load runs requestHomeDealWithPage, then successWithHomeDeal and
 * successWithHomeDealDone, which rebuild the header, append the rows, regroup them through
 * HomeDealRules under m_lock, apply the stored category filter again and hand the list to
 * sortProductListWihtSortType. m_isRequesting gates every new load and is cleared by the answer or
 * by onRequestError. A row's button either shares, opens the lottery pay center, or asks for the
 * deal's detail, whose answer decides between an alert, a size picker and an add-to-cart request
 * with its flying-image animation. Loading and appearing also handle the magic box, the crash log,
 * the update check, the rating prompt, the city list and the launch cover image.
 */
#include "home/LanQiLimitBuyViewController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QUrl>

#include "foundation/UpdateLink.h"
#include "api/HJImageUtility.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "models/LQ_UpdateData.h"
#include "partners/PartnerServices.h"
#include "platform/Analytics.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"
#include "shell/CurHashidIndex.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/LanQiFrontCoverViewController.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"
#include "ui/ViewAnimation.h"
#include "views/DealSorting.h"
#include "views/LQHelper.h"
#include "views/ProductListCells.h"
#include "views/SmallViews.h"

using namespace HomeListSupport;

namespace {
// Deal count after the latest list answer, kept at file scope so the static getLimitlistCount can
// read it without an instance; only successWithHomeDealDone sets it.
int g_limitListCount = 0;
}  // namespace

int LanQiLimitBuyViewController::getLimitlistCount() { return g_limitListCount; }

LanQiLimitBuyViewController::LanQiLimitBuyViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQiLimitBuyViewController"));
    setIgnoreNextAppear(false);
    // When VedUrEroVuzoziva::systemVersionAbove49() holds, an "IgnoreViewAppearOnce" notice lets
    // ignoreAppearOnce skip the next appearance; otherwise no observer is added.
    if (VedUrEroVuzoziva::systemVersionAbove49())
        NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("IgnoreViewAppearOnce"),
                                                        [this](const auto &) { ignoreAppearOnce(); });
}

LanQiLimitBuyViewController::~LanQiLimitBuyViewController() {
    // Each request object still alive is detached from this controller before it is cancelled, so
    // an answer or error raised during cancellation finds no delegate; entries never created are
    // null and skipped.
    for (LanqiBaseAction *action : std::initializer_list<LanqiBaseAction *>{
             m_homeDealsAction, m_moheshow, m_magicPrizeAction, m_codcityAction, m_sendErrLogRequest,
             m_cartAddAction, m_dealDetailAction}) {
        if (!action) continue;
        action->setBaseActionDelegate(nullptr);
        action->cancelRequest();
    }
    // The banner's auto-scroll timer is stopped along with the requests.
    if (m_focusView) m_focusView->invalidateAutoScrollTimer();
}

// ---- View life cycle

void LanQiLimitBuyViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Sorts applied before the user picks one do not change the sort icon; filterItemBeSeleted
    // sets this flag on the first pick.
    m_isSelectedSortItem = false;

    // The notice holder is the navigation bar's title view.
    auto *holder = new QWidget;
    View::setFrame(holder, QRectF(0, 0, 180, 30));
    auto *notice = new Label(holder);
    notice->setNumberOfLines(1);
    notice->setTextColor(Color::whiteColor());
    notice->setFont(Fonts::boldSystem(14));
    notice->setTextAlignment(TextAlignment::Center);
    View::setFrame(notice, QRectF(0, 4, 180, 22));
    m_noticeHolder = holder;
    m_noticeLabel = notice;
    // The window title is set to 今日团购 while the navigation bar shows the notice label;
    // successWithHomeDealDone later puts the first top item's link into that label.
    setTitle(QStringLiteral("今日团购"));
    navigationItem()->setTitleView(holder);
    notice->setText(QStringLiteral("今日团购"));

    // The table height is the screen height minus 20, the navigation bar and the tab bar: a 480
    // screen with a 44 bar and a 49 tab bar gives 480 - 20 - 44 - 49 = 367.
    const qreal height = DeviceInfo::current().screenSize.height() - 20 -
                         LanQiStatusUtility::getNavigationBarHeight() - LanQiStatusUtility::getTabBarHeight();
    m_table = new TableView(TableView::Style::Plain, this);
    View::setFrame(m_table, QRectF(0, 0, 320, height));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setSeparatorColor(Color::rgb(236, 236, 236));
    m_table->show();

    // The pull's reload callback counts the pull and answers whether a load went out;
    // doRefreshAndShowBottomAd answers false while another load runs, so a pull then starts
    // nothing.
    m_pull = new HomePullToRefresh(
        m_table,
        [this] {
            Analytics::current().event(QStringLiteral("deal_xialashuaxin"));
            return doRefreshAndShowBottomAd();
        },
        this);

    createCategoryStrip();
    createBtnOfMagicWandMenu();
    createSortAndFilterBtn();

    // The crash log goes out only when a report file exists; sendErrLog itself sends at most once
    // per controller.
    if (QFile::exists(LQSendErrLogRequest::crashReportPath())) sendErrLog();
    // Both only hand their work to the application delegate, whose requests live on the main
    // thread: they run on the next turn of the loop instead of on threads of their own.
    performOnMainThread(this, [this] { checkUpdate(); });
    performOnMainThread(this, [this] { sendLog(); });

    // A city change only resets the filter and sets m_isChangeCity; the reload itself happens in
    // the next viewWillAppear.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("changeCity"),
                                                    [this](const auto &) { getcodAnddoRefreshAndShowBottomAd(); });
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("hidesTabBar"),
                                                    [this](const auto &) { hidesTabBar(); });
    // The header starts with an empty metro grid under a 134-high slot for the banner; each list
    // answer rebuilds it in rebuildHeader.
    createTableHeaderView();
    createTableViewFooterView();
}

void LanQiLimitBuyViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The deck may be missing; when present, its panning is switched on again, in mode 1, each
    // time this screen shows.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->deckController()) {
        app->deckController()->setEnabled(true);
        app->deckController()->setPanningMode(1);
    }
    Analytics::current().beginPage(QStringLiteral("团购首页"));
    // The banner timer stopped in viewWillDisappear restarts here only when it is not running
    // already.
    if (m_focusView && !m_focusView->hasValidTimer()) m_focusView->updateAutoScrollTimer();
    // Makes sure the limitbuy folder under documents exists; mkpath also succeeds when it is
    // already there.
    QDir().mkpath(AppPaths::documents() + QStringLiteral("/limitbuy"));

    // Shown first, then hidden again by either branch below while a load runs;
    // successWithHomeDealDone and onRequestError show it once the answer is in.
    m_table->show();
    // After a city change the list scrolls to the top and reloads fully; otherwise a load happens
    // only while deals or categories are still missing, so coming back to a loaded screen asks
    // nothing.
    if (m_isChangeCity) {
        m_table->hide();
        scrollTableViewToTopAnimated();
        doRefreshAndShowBottomAd();
    } else if (m_deals.isEmpty() || m_categoriesArray.isEmpty()) {
        m_table->hide();
        doRefresh();
    }

    // The magic box check repeats on each appearance until an answer sets m_isShowBox.
    if (!m_isShowBox) {
        startLoading();  // the request stops it when it completes
        requestFor(m_moheshow, this)->startMagicShow();
    }
    // A hidden tab bar comes back unless the "hidesTabBar" notice asked to keep it hidden once.
    if (DuzIvUduvAdivizerev *tabs = mainTabBar(); tabs && tabs->tabBarHidden())
        tabs->hidesTabBar(m_hidesTabBar, false);
    // Cleared after use, so a "hidesTabBar" notice affects one appearance only.
    m_hidesTabBar = false;
    // Each appearance also asks the rating rule and requests the city list again; backcashcity
    // cancels the previous city request first.
    ifShowAppEvaluateView();
    backcashcity();
}

void LanQiLimitBuyViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(true);
    Q_UNUSED(animated);
    if (DuzIvUduvAdivizerev *tabs = mainTabBar()) tabs->hidesTabBar(false, true);
    Analytics::current().endPage(QStringLiteral("团购首页"));
    // A pending magic prize request is cancelled and dropped, so its answer does not push the box
    // screen after the user left.
    cancelMagicPrizeAction();
    if (m_focusView) m_focusView->invalidateAutoScrollTimer();
    // Popovers are dismissed on the next loop turn through guarded pointers: one deleted by then
    // is skipped.
    QPointer<LQPopoverView> menu = m_magicMenuView, sort = m_dealSortView;
    performAfterDelay(0, this, [menu, sort] {
        if (menu) menu->dismiss(true);
        if (sort) sort->dismiss(true);
    });
}

// Redraws the rows from m_deals as they stand; no request is made.
void LanQiLimitBuyViewController::reloadTableWithoutRequest() {
    if (m_table) m_table->reloadData();
}

// ---- Navigation bar

void LanQiLimitBuyViewController::createBtnOfMagicWandMenu() {
    auto *button = new Button;
    View::setFrame(button, QRectF(0, 10, 35, 35));
    button->setImage(Extend::noCacheImageNamed(QStringLiteral("NavButtonMagicWand.png")));
    button->setShowsTouchWhenHighlighted(true);
    // Opens the magic menu popover; showMagicMenuView ignores the tap while any popover is up.
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { showMagicMenuView(); });
    navigationItem()->setLeftBarView(button);
}

void LanQiLimitBuyViewController::createSortAndFilterBtn() {
    auto *container = new QWidget;
    View::setFrame(container, QRectF(0, 0, 69, 44));
    auto *sort = new Button(container);
    View::setFrame(sort, QRectF(0, 0, 30, 44));
    View::setTag(sort, 10071);
    sort->setImage(Bundle::imageNamed(QStringLiteral("NavButtonOrder")));
    sort->setShowsTouchWhenHighlighted(true);
    // The sort button opens the sort popover and is kept in m_sortButton so its icon can follow
    // the chosen sort.
    sort->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { showDealsSortView(); });
    auto *search = new Button(container);
    View::setFrame(search, QRectF(35, 0, 34, 44));
    View::setTag(search, 10072);
    search->setImage(Bundle::imageNamed(QStringLiteral("NavButtonSearch")));
    search->setShowsTouchWhenHighlighted(true);
    // Search opens no screen here: it toggles the deck's right panel, when a deck exists.
    search->addTarget(this, ControlEvent::TouchUpInside, [](Control *, const TouchEvent &) {
        Analytics::current().event(QStringLiteral("deal_search_click"));
        if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->deckController())
            app->deckController()->toggleRight(true);
    });
    m_sortButton = sort;
    navigationItem()->setRightBarView(container);
    // When the right panel is the search panel, it is told that this controller is its parent;
    // this happens once, when the buttons are built.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->deckController())
        if (auto *panel = dynamic_cast<SearchPanelScreen *>(app->deckController()->rightController()))
            panel->setParentController(this);
}

void LanQiLimitBuyViewController::updateSortImageInNavigationBarRightWihtImageName(const QString &name) {
    // Does nothing before createSortAndFilterBtn has stored the button.
    if (m_sortButton) m_sortButton->setImage(Bundle::imageNamed(name));
}

// ---- Header and footer

void LanQiLimitBuyViewController::createTableHeaderView() {
    m_headerView = new QWidget;
    View::setBackgroundColor(m_headerView, Color::rgb(245, 245, 245));
    // The 300 height is only a starting frame; the header takes its size from the metro's frame
    // after the data is set.
    auto *metro = new LQMetroView(QRectF(0, 0, 320, 300), m_headerView);
    View::setTag(metro, kMetroTag);
    metro->setDelegate(this);
    metro->setMetroViewData({}, 0);
    // The metro sits below a 134-high slot for the banner and the header is as tall as both: a
    // metro of height h gives a header of h + 134.
    View::setFrame(metro, QRectF(0, 134, 320, View::frame(metro).height()));
    View::setFrame(m_headerView, QRectF(0, 0, 320, View::frame(metro).height() + 134));
    m_table->setTableHeaderView(m_headerView);
}

// Finds the metro among the header's direct children by kMetroTag; null before the header exists
// or when no child carries the tag.
LQMetroView *LanQiLimitBuyViewController::metroView() const {
    if (!m_headerView) return nullptr;
    for (auto *metro : m_headerView->findChildren<LQMetroView *>(QString(), Qt::FindDirectChildrenOnly))
        if (View::tag(metro) == kMetroTag) return metro;
    return nullptr;
}

void LanQiLimitBuyViewController::rebuildHeader(const LQ_HomeAdData &ads) {
    if (!m_headerView) return;
    // Focus images: only entries whose img is a text; each banner item remembers its entry.
    QStringList images;
    // Rebuilt from scratch for each answer, so old positions never point into a new focus list.
    m_focusSourceIndex.clear();
    const QJsonArray focus = ads.m_Dictionary().value(QStringLiteral("focus_image")).toArray();
    // Example: focus entries [img "a", no img, img "b"] give images ["a", "b"] and
    // m_focusSourceIndex [0, 2], so banner item 1 opens focus entry 2.
    for (int i = 0; i < focus.size(); ++i) {
        const QJsonValue img = focus.at(i).toObject().value(QStringLiteral("img"));
        if (!focus.at(i).isObject() || !img.isString()) continue;
        images.append(img.toString());
        m_focusSourceIndex.append(i);
    }
    // The old grid is deleted before the new one is added, so metroView() then finds only the new
    // one by its tag.
    if (LQMetroView *old = metroView()) delete old;
    auto *metro = new LQMetroView(QRectF(0, 0, 320, 300), m_headerView);
    metro->setDelegate(this);
    View::setTag(metro, kMetroTag);
    metro->setMetroViewData(ads.deal_event_metro(), 0);

    // The timer stops before the banner is deleted; the QPointer then reads null, so an answer
    // without focus images leaves m_focusView null.
    if (m_focusView) {
        m_focusView->invalidateAutoScrollTimer();
        delete m_focusView.data();
    }
    // An answer without focus images has no banner: its place would stay an empty grey box.
    qreal bannerHeight = 0;
    if (!images.isEmpty()) {
        m_focusView = new LQFocusImageScrollView(QRectF(0, 0, 320, 134), m_headerView);
        m_focusView->setFocusImageScrollViewDelegate(this);
        m_focusView->setActivitys(images);
        m_focusView->reloadData();
        m_focusView->beginAutoScrollTimer();
        m_focusView->show();
        bannerHeight = 134;
    }

    // Example: a 180-high metro under a banner spans y 134 to 314 and the header is 314 high; with
    // no banner the metro starts at 0 and the header is 180.
    const qreal metroHeight = View::frame(metro).height();
    View::setFrame(metro, QRectF(0, bannerHeight, 320, metroHeight));
    metro->show();
    View::setFrame(m_headerView, QRectF(0, 0, 320, metroHeight + bannerHeight));
    // Set again after the header's height changed.
    m_table->setTableHeaderView(m_headerView);
}

void LanQiLimitBuyViewController::createTableViewFooterView() {
    auto *footer = new QWidget;
    View::setFrame(footer, QRectF(0, 0, 320, 60));
    auto *button = new Button(footer);
    View::setFrame(button, QRectF(95, 15, 130, 30));
    button->setTitle(QStringLiteral("查看往期团购"));
    button->setTitleColor(Color::rgb(80, 80, 80));
    button->titleLabel()->setFont(Fonts::system(14));
    button->setBackgroundColor(Color::rgb(238, 238, 238));
    View::setBorder(button, 1, Color::rgb(210, 210, 210));
    View::setCornerRadius(button, 4);
    // The footer button opens the past-sales screen.
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { clickForeActivityBtn(); });
    m_table->setTableFooterView(footer);
}

void LanQiLimitBuyViewController::clickForeActivityBtn() {
    Analytics::current().event(QStringLiteral("deal_foreActivity_click"));
    // An empty keyword is passed, so the past-sales screen opens without a search term.
    Go2PageUtility::go2ForeActivityViewController(this, QString());
}

// ---- Loading

void LanQiLimitBuyViewController::clearAppIcons() {
    // Drops each deal's stored app icon; called before each reload and each local reorder.
    for (LQ_HomeDealItemData &deal : m_deals) deal.setAppIcon(QImage());
}

// During a pull (isReloading) the old rows stay on screen and are cleared when the answer arrives;
// otherwise the table hides and resetDataSource puts the request at page 1 with 10 per page now.
bool LanQiLimitBuyViewController::doRefresh() {
    clearAppIcons();
    if (!isReloading()) {
        m_table->hide();
        resetDataSource();
    }
    return requestHomeDealWithPage(m_currPage, m_currPageSize);
}

bool LanQiLimitBuyViewController::doRefreshAndShowBottomAd() {
    // A load in flight makes this a no-op that answers false. m_isRefresh keeps reorderAndReload
    // from jumping to the top; successWithHomecCategoriesData clears it.
    if (m_isRequesting) return false;
    m_isRefresh = true;
    return doRefresh();
}

void LanQiLimitBuyViewController::getcodAnddoRefreshAndShowBottomAd() {
    m_arrayTag = 0;  // all brands
    m_buttonTag = 0;
    m_isChangeCity = true;
    // The cached file goes with the city change; nothing reloads here, viewWillAppear does while
    // m_isChangeCity is set.
    QFile::remove(AppPaths::documents() + QStringLiteral("/cache.txt"));
}

bool LanQiLimitBuyViewController::requestHomeDealWithPage(int page, int perPage) {
    // The one gate for list loads: set here, cleared by successWithHomeDealDone or by
    // onRequestError. Answers whether the request went out.
    if (m_isRequesting) return false;
    m_isRequesting = true;
    startLoading();
    // The action is created once and kept for later pages and refreshes.
    if (!m_homeDealsAction) m_homeDealsAction = new LanqiHomeDealsAction(this);
    m_homeDealsAction->setParent(this);
    UserDefaults &defaults = UserDefaults::standard();
    std::optional<QString> firstOpen;
    // The first-open marker is sent only when stored; a missing key sends no value rather than an
    // empty text.
    if (defaults.contains("is_first_open")) firstOpen = defaults.string("is_first_open");
    // The current sort's key name travels with the page number and page size.
    m_homeDealsAction->requestHomeDealActionWithPage(page, perPage, HomeDealRules::sortKeyName(m_sortType), firstOpen);
    return true;
}

void LanQiLimitBuyViewController::successWithHomecCategoriesData(const LQ_HomecCategoriesData &data) {
    // A categories answer ends the refresh mode set by doRefreshAndShowBottomAd.
    m_isRefresh = false;
    m_categoriesData = data;
    // Fixed order: index 0 brands, 1 categories, 2 functions; m_arrayTag, filterEntry and the
    // event names in button() all index by it.
    m_categoriesArray = {data.brands(), data.categories(), data.functions()};
    // The deals panel refills its pages from the filter data this answer left.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->deckController())
        if (auto *panel = dynamic_cast<SearchPanelScreen *>(app->deckController()->rightController()))
            panel->setDealsSearchViewData();
}

// Builds one JSON object per deal, in the current display order of m_deals.
QJsonArray LanQiLimitBuyViewController::currentDealRows() const {
    QJsonArray rows;
    for (const LQ_HomeDealItemData &deal : m_deals) rows.append(deal.m_Dictionary());
    return rows;
}

void LanQiLimitBuyViewController::successWithHomeDeal(const LQ_HomePageData &data) {
    m_isRequestSuccess = true;
    // A pull's header takes the date when the pull ends.
    if (!isReloading() && refreshHeaderView()) refreshHeaderView()->refreshLastUpdatedDate();
    successWithHomeDealDone(data);
    // The pull ends only after the rows are in, so the reset in successWithHomeDealDone still sees
    // isReloading() true.
    if (m_pull) m_pull->loadEnded();
}

void LanQiLimitBuyViewController::successWithHomeDealDone(const LQ_HomePageData &data) {
    // A pull kept the old list on the screen until now.
    if (isReloading()) resetDataSource();
    stopLoading();
    m_table->show();
    // Cleared before the sort at the end, which returns at once while a load is marked running.
    m_isRequesting = false;
    m_homeData = data;
    m_hasHomeData = true;
    const LQ_HomeAdData ads = data.ads();
    rebuildHeader(ads);

    // Only the banner count shifts row numbers: rows 0 to m_barAds - 1 are ad rows, the deals
    // follow.
    m_barAds = int(ads.banner().size());
    m_scrollAds = int(ads.top().size());
    m_bottomAds = int(ads.bottom().size());

    // The count belongs to the cart of now: an answer the cache kept from earlier leaves it.
    if (!m_isChangeCity && !(m_homeDealsAction && m_homeDealsAction->isStoredAnswer()))
        setCartBadge(data.cart_total_quantity());
    m_isChangeCity = false;

    // The answer's page number arrives as text; the page asked before it is kept in m_lastPage.
    m_lastPage = m_currPage;
    m_currPage = TextNumbers::intValue(data.pageNumber());
    // Rows are appended: after resetDataSource the list holds only this answer's rows.
    m_deals += data.rows();
    g_limitListCount = int(m_deals.size());

    // The launch cover follows the answer's cover address, and the first-open flag its server
    // time.
    handleFrontCover(data.front_cover());
    HomeDealRules::updateFirstOpenFlag(data.server_current_time());
    {
        QMutexLocker locker(&m_lock);
        // Groups are built from all deals against the server's time, then narrowed by the stored
        // choice; the title and the filter use the same entry, so the button title matches the
        // rows.
        m_groups = HomeDealRules::group(m_deals, data.server_current_time());
        // The stored choice, looked up again by position in this answer's lists.
        const auto entry = HomeDealRules::filterEntry(m_categoriesArray, m_arrayTag, m_buttonTag);
        m_titleName = entry ? entry->categoryName() : QString();
        HomeDealRules::applyFilter(m_groups, entry, m_arrayTag);
    }
    setCategoryButtonTitle();

    // Notice: the first top item's link.
    const QList<LQ_HomeAdItemData> top = ads.top();
    if (m_noticeLabel) {
        // With no top items the notice falls back to 今日团购.
        m_noticeLabel->setText(top.isEmpty() ? QStringLiteral("今日团购") : top.first().link());
        if (m_noticeHolder)
            View::setFrame(m_noticeLabel, QRectF(0, 4, m_noticeHolder->width(), 22));
    }
    m_topAdAnimationStarted = true;

    // Bottom strip.
    if (m_bottomAds != 0) {
        const LQ_HomeBannerAdItemData bottom = ads.bottom().first();
        if (showBtn_off_bottomAd()) {
            constructBottomAdView(bottom.img());
        } else if (m_bottomAd) {
            m_bottomAd->hide();
            delete m_bottomAd.data();
        }
    } else if (m_bottomAd) {
        delete m_bottomAd.data();
    }

    // The last chosen sort item is applied again to the new rows; for a popover sort this rebuilds
    // m_deals in display order and reloads the table.
    sortProductListWihtSortType(m_lastSortItem);
    m_isRequesting = false;
}

void LanQiLimitBuyViewController::onRequestError(const Error &error) {
    stopLoading();
    // Another request's failure (a row's detail, the cart) leaves a running list load and its
    // pull alone: ended early, the pull would add the answer to the old list instead of
    // replacing it.
    if (!m_homeDealsAction || !m_homeDealsAction->isRequesting()) {
        if (m_pull) m_pull->loadEnded();
        m_isRequesting = false;
        m_isRequestSuccess = false;
        m_table->show();
    }
    // Every error is shown, including those of requests other than the list.
    showAlert(error.description);
}

// ---- Pull-to-refresh

void LanQiLimitBuyViewController::scrollViewDidScroll(ScrollView *scrollView) {
    if (m_pull) m_pull->scrollViewDidScroll(scrollView);
}

void LanQiLimitBuyViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool) {
    if (m_pull) m_pull->scrollViewDidEndDragging(scrollView);
}

// ---- Ordering

void LanQiLimitBuyViewController::resetDataSource() {
    // Clears everything a load filled and puts paging back to page 1 of 10.
    m_homeData = LQ_HomePageData();
    m_hasHomeData = false;
    m_groups.sale.clear();
    m_groups.saleOut.clear();
    m_groups.tmpSale.clear();
    m_groups.tmpSaleOut.clear();
    m_deals.clear();
    m_lastPage = 0;
    m_currPage = 1;
    m_currPageSize = 10;
}

void LanQiLimitBuyViewController::sortDataSaleOut() {
    // m_deals is replaced by the groups in display order; the first-open state takes part in that
    // order.
    m_deals = HomeDealRules::displayOrder(m_groups, HomeDealRules::isFirstOpen());
}

void LanQiLimitBuyViewController::sortProductListWihtSortType(const SortItemData &item) {
    // Ignored while a list load runs; successWithHomeDealDone calls this again with m_lastSortItem
    // once the answer is in.
    if (m_isRequesting) return;
    m_lastSortItem = item;
    m_sortType = item.sortType;
    // The icon changes only once the user has picked from the popover; reapplying the sort after a
    // load leaves it alone before that.
    if (m_isSelectedSortItem) updateSortImageInNavigationBarRightWihtImageName(item.imgName);
    QMutexLocker locker(&m_lock);
    // Sorts that HomeDealRules counts as popover sorts are recorded and reorder the rows locally;
    // any other sort only drops the icons and keeps the order.
    if (HomeDealRules::popoverSortsWith(m_sortType)) {
        Analytics::current().event(HomeDealRules::sortEvent(m_sortType));
        reorderAndReload();
    } else {
        clearAppIcons();
    }
    QPointer<LQPopoverView> sort = m_dealSortView;
    // The sort popover closes 0.15 s later through a guarded pointer.
    performAfterDelay(0.15, this, [sort] {
        if (sort) sort->dismiss(true);
    });
}

void LanQiLimitBuyViewController::reorderAndReload() {
    QMutexLocker locker(&m_lock);
    clearAppIcons();
    // Only the app-first and on-sale groups are sorted here; sortDataSaleOut then rebuilds m_deals
    // from the groups.
    HomeDealRules::sortDeals(m_groups.appFirst, m_sortType);
    HomeDealRules::sortDeals(m_groups.sale, m_sortType);
    sortDataSaleOut();
    // A sort jumps back to the top of a non-empty list; during a refresh the position is kept.
    if (!m_isRefresh && m_table->numberOfRowsInSection(0) > 0)
        m_table->setContentOffset(QPointF(0, m_table->minimumContentOffset().y()));
    m_table->reloadData();
}

void LanQiLimitBuyViewController::showDealsSortView() {
    // One popover at a time, and none during a load, since a sort picked then would be ignored.
    if (m_isPopoverDisplay || m_isRequesting) return;
    m_isPopoverDisplay = true;
    Analytics::current().event(QStringLiteral("showDealsSortView_click"));
    auto *content = new DealsSortItemSelectedView(QRectF(0, 0, 150, 200), m_sortType);
    content->setDelegate(this);
    m_dealSortView = LQPopoverView::showPopoverAtPoint(QPoint(259, -10), this, QString(), content, this);
}

void LanQiLimitBuyViewController::filterItemBeSeleted(const SortItemData &item) {
    // Picking the current sort again only marks that a pick happened.
    m_isSelectedSortItem = true;
    if (item.sortType == m_sortType) return;
    sortProductListWihtSortType(item);
}

// Clears the one-popover guard shared by the sort and the magic menu.
void LanQiLimitBuyViewController::popoverViewDidDismiss(Popover *) { m_isPopoverDisplay = false; }

// ---- The list

LanQiLimitBuyViewController::RowKind LanQiLimitBuyViewController::rowKind(int row) const {
    // Example: with 2 banner ads and 5 deals, rows 0–1 are ads, rows 2–6 deals, row 7 the
    // past-sales row, and anything else empty.
    const int n = m_barAds, d = int(m_deals.size());
    if (row < 0) return RowKind::Empty;
    if (row < n) return RowKind::Ad;
    if (row < n + d) return RowKind::Deal;
    // The past-sales row comes after the last deal, so it never hides one.
    if (row == n + d && d > 0) return RowKind::PastSales;
    return RowKind::Empty;
}

int LanQiLimitBuyViewController::numberOfRowsInSection(TableView *, int) {
    // Nothing shows before the first list answer; the count covers ad and deal rows.
    if (!m_hasHomeData) return 0;
    return m_barAds + int(m_deals.size());
}

std::optional<LQ_HomeDealItemData> LanQiLimitBuyViewController::dealAt(int index) const {
    // index counts in m_deals (table row minus m_barAds); out of range gives no value.
    if (index < 0 || index >= m_deals.size()) return std::nullopt;
    return m_deals.at(index);
}

bool LanQiLimitBuyViewController::isEndTime(const LQ_HomeDealItemData &deal) const {
    const QString end = deal.end_time();
    // End time and server time are compared as numbers: an end of 1000 against a server time of
    // 1200 gives -200, so the deal counts as ended; end texts that DealSorting::givesNoEnd accepts
    // never end.
    return !DealSorting::givesNoEnd(end) &&
           TextNumbers::doubleValue(end) -
               LanQiStatusUtility::answerServerTime(m_homeData.server_current_time()) <
           0;
}

TableViewCell *LanQiLimitBuyViewController::constructProductListCell(TableView *table, int row) {
    // Recycled cells already carry their button targets; only a newly made cell gets them.
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(
        table->dequeueReusableCell(ProductListCells::kProductRowIdentifier));
    if (!cell) {
        cell = LanQi_ProductListTabelCell::fromNib();
        cell->setCellDefaultUI();
        // The row's own height places the cart button on its bottom.
        View::setFrame(cell, QRectF(0, 0, 320, kDealRowHeight));
        cell->m_btn_remind()->addTarget(
            this, ControlEvent::TouchUpInside, [this, cell](Control *, const TouchEvent &) {
                // The row is looked up at tap time, not when built, so a recycled cell acts for
                // the row it shows now.
                buyButtonClickedWithIndexPath(m_table->indexPathForCell(cell));
            });
        cell->m_downpicBtn()->addTarget(this, ControlEvent::TouchUpInside,
                                        [this, cell](Control *, const TouchEvent &) {
                                            if (auto path = m_table->indexPathForCell(cell))
                                                downleftPic(path->row);
                                        });
    }
    // row is a table row; the deal index subtracts the ad rows.
    configureDealCell(cell, m_deals.at(row - m_barAds));
    return cell;
}

void LanQiLimitBuyViewController::configureDealCell(LanQi_ProductListTabelCell *cell,
                                                    const LQ_HomeDealItemData &deal) {
    cell->setDisplayData(deal);
    // Only a picture address makes a badge; the answer's tags may be plain words.
    const QString tag = deal.tag();
    // Only http and https addresses count as pictures; any other tag clears the badge.
    const bool picture =
        tag.startsWith(QLatin1String("http://")) || tag.startsWith(QLatin1String("https://"));
    showRowBadge(cell, picture ? tag : QString());
    showRowPicture(cell, deal.image());

    // The home's place for the share and sold-out styles; the cart style places itself.
    Button *button = cell->m_btn_remind();
    View::setFrame(button, QRectF(238, 84, 70, 29));
    button->setShowsTouchWhenHighlighted(true);
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    // Order matters: status "2" or an ended deal gets the sold-out style before anything else;
    // without the app object, or when m_getWXmes() is not 1, rows get the buy style, otherwise the
    // share style.
    if (deal.status() == QLatin1String("2") || isEndTime(deal))
        cell->setSoldOutButtonUIStyle();
    else if (!app || app->m_getWXmes() != 1)
        cell->setBuyButtonUIStyle();
    else
        cell->setShareButtonUIStyle();
}

LanQi_ProductListTabelCell *LanQiLimitBuyViewController::dealCellAt(int row) const {
    // Null when the table gives no cell for that row or the cell is not a product cell.
    return qobject_cast<LanQi_ProductListTabelCell *>(
        m_table->cellForRowAtIndexPath(IndexPath{0, row}));
}

TableViewCell *LanQiLimitBuyViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const int r = indexPath.row;
    switch (rowKind(r)) {
    case RowKind::Ad: {
        // In this file cells are queued under "adId" only as LanQi_HomeAdTableCell, which makes
        // the static_cast hold.
        auto *cell = static_cast<LanQi_HomeAdTableCell *>(table->dequeueReusableCell(QStringLiteral("adId")));
        if (!cell) cell = new LanQi_HomeAdTableCell(QStringLiteral("adId"));
        const QList<LQ_HomeBannerAdItemData> banners = m_homeData.ads().banner();
        // banners.value(r) yields an empty item when r is out of range; the placeholder shows
        // until the picture loads, which then fades in over 0.6 s.
        LQNetworking::setImageWithURLString(cell->m_image_ad(), banners.value(r).img(),
                                            Bundle::imageNamed("com_load_320x46").toImage(), LQImageAnimation::fade(0.6));
        return cell;
    }
    case RowKind::Deal:
        return constructProductListCell(table, r);
    case RowKind::PastSales: {
        TableViewCell *cell =
            table->dequeueReusableCell(ProductListCells::kOldProductListIdentifier);
        return cell ? cell : LanQi_OldProductListTableCell::fromNib();
    }
    default: {
        // Any other row gets a plain empty cell, which heightForRowAtIndexPath makes 0 high.
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("NullCellIdentifier"));
        return cell ? cell : new TableViewCell(TableViewCell::Style::Default, QStringLiteral("NullCellIdentifier"));
    }
    }
}

qreal LanQiLimitBuyViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    switch (rowKind(indexPath.row)) {
    case RowKind::Ad: return 56;
    case RowKind::Deal: return kDealRowHeight;
    case RowKind::PastSales: return 40;
    default: return 0;
    }
}

void LanQiLimitBuyViewController::willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) {
    // When the last deal row comes into view the bottom strip hides: with 2 ads and 5 deals that
    // is row 6.
    if (indexPath.row == m_barAds + int(m_deals.size()) - 1 && m_bottomAd) m_bottomAd->hide();
}

void LanQiLimitBuyViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    const int r = indexPath.row;
    switch (rowKind(r)) {
    case RowKind::Ad: {
        Analytics::current().event(QStringLiteral("deal_ads"));
        // Ad row r opens the link of banner r.
        Go2PageUtility::go2HomeProductListViewController(this, 0, m_homeData.ads().banner().value(r).link());
        break;
    }
    case RowKind::Deal: {
        Analytics::current().event(QStringLiteral("deal_detail"));
        // The hash id and list position are stored before the detail screen opens, and the
        // detail's scroll origin is set to 0.
        if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->setDetailscrollFrom(0);
        const LQ_HomeDealItemData deal = m_deals.at(r - m_barAds);
        m_hashId = deal.hash_id();
        CurHashidIndex::setCurHashidIndex(r - m_barAds);
        Go2PageUtility::go2ProductDetailController(this, m_hashId, QStringLiteral("deal"), deal.category(), false,
                                                   QStringLiteral("0"));
        break;
    }
    default:
        break;
    }
}

void LanQiLimitBuyViewController::downleftPic(int row) {
    // row is a table row; the picture loads only while that row's product cell is on screen.
    const auto deal = dealAt(row - m_barAds);
    LanQi_ProductListTabelCell *cell = dealCellAt(row);
    if (!deal || !cell) return;
    // The download button hides before loading and is not shown again here.
    cell->m_downpicBtn()->hide();
    downloadRowPicture(cell, deal->image(),
                       Extend::noCacheImageNamed(QStringLiteral("com_load_100x100.png")).toImage());
}

void LanQiLimitBuyViewController::selectFocusImageItemAtIndex(int index) {
    Analytics::current().event(QStringLiteral("deal_focus_click"));
    // The banner skips entries without a picture: open the entry the tapped picture shows.
    if (index < 0 || index >= m_focusSourceIndex.size()) return;
    const QList<LQ_HomeDealFocusData> entries = m_homeData.ads().focus_image();
    const int source = m_focusSourceIndex.at(index);
    if (source >= entries.size()) return;
    const LQ_HomeDealFocusData entry = entries.at(source);
    // Entries of category "mall" open the product list in mode 1, all others in mode 0.
    Go2PageUtility::go2HomeProductListViewController(this, entry.category() == QLatin1String("mall") ? 1 : 0,
                                                     entry.link());
}

void LanQiLimitBuyViewController::clickMetroViewPushEvent(int index) {
    const QList<LQ_MallNewData> items = m_homeData.ads().deal_event_metro();
    // Out-of-range taps are ignored.
    if (index < 0 || index >= items.size()) return;
    LQHelper::judgmentDataTypePushViewController(items.at(index), this);
}

void LanQiLimitBuyViewController::scrollTableViewToTopAnimated() {
    if (m_table) m_table->setContentOffset(QPointF(0, 0));
}

// ---- Menus

void LanQiLimitBuyViewController::showMagicMenuView() {
    // Shares m_isPopoverDisplay with the sort popover.
    if (m_isPopoverDisplay) return;
    m_isPopoverDisplay = true;
    Analytics::current().event(QStringLiteral("showMagicMenuView_click"));
    // The menu is 90 high when the magic box item is offered and 40 without it.
    auto *menu = new MagicMenuItemSelectView(QRectF(0, 0, 140, m_isShowBox ? 90 : 40), m_isShowBox);
    menu->setDelegate(this);
    m_magicMenuView = LQPopoverView::showPopoverAtPoint(QPoint(0, -10), this, QString(), menu, this);
}

void LanQiLimitBuyViewController::menuItemBeSelected(int item) {
    // Item 1 opens the magic box, item 2 the Zxing screen, each after a login; any other item
    // returns and leaves the menu open.
    if (item == 1) {
        Analytics::current().event(QStringLiteral("magicbox_click"));
        Go2PageUtility::showloginViewController(this, [this](const QVariant &) { GotoMagicBox(); }, QVariant(), 0);
    } else if (item == 2) {
        Analytics::current().event(QStringLiteral("zxing_click"));
        Go2PageUtility::showloginViewController(this, [this](const QVariant &) { GotoZxing(); }, QVariant(), 0);
    } else {
        return;
    }
    QPointer<LQPopoverView> menu = m_magicMenuView;
    performAfterDelay(0.15, this, [menu] {
        if (menu) menu->dismiss(true);
    });
}

void LanQiLimitBuyViewController::GotoMagicBox() {
    // A prize request still running is left to finish; otherwise a finished one is dropped and a
    // new one starts under the loading indicator.
    if (m_magicPrizeAction && m_magicPrizeAction->isRequesting()) return;
    cancelMagicPrizeAction();
    startLoading();
    requestFor(m_magicPrizeAction, this)->startMagicPrize();
}

void LanQiLimitBuyViewController::GotoZxing() {
    cancelMagicPrizeAction();
    // The tab bar hides before the Zxing screen is pushed.
    if (DuzIvUduvAdivizerev *tabs = mainTabBar()) tabs->hidesTabBar(true, true);
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRegistry::make(QStringLiteral("LQZxingViewController")), true);
}

void LanQiLimitBuyViewController::cancelMagicPrizeAction() {
    if (!m_magicPrizeAction) return;
    cancelRequest(m_magicPrizeAction.data());
    m_magicPrizeAction->deleteLater();
    m_magicPrizeAction = nullptr;
    // Also stops the loading indicator that GotoMagicBox started.
    stopLoading();
}

void LanQiLimitBuyViewController::onStartMagicPrizeActionSuccessWithData(const std::optional<QStringList> &winners,
                                                                         const QJsonValue &moment) {
    stopLoading();
    if (DuzIvUduvAdivizerev *tabs = mainTabBar()) tabs->hidesTabBar(true, true);
    QVariantMap values;
    values.insert(QStringLiteral("moment"), moment.toVariant());
    // Without winners the value is an empty QVariant, not an empty list.
    values.insert(QStringLiteral("bottomArray"), winners ? QVariant(*winners) : QVariant());
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQiMagicBoxViewController"), values), true);
}

void LanQiLimitBuyViewController::onStartMagicToShowActionSuccessWithData(const QJsonValue &data) {
    // The box is shown only for the value 1; any other answer keeps viewWillAppear asking on each
    // appearance.
    m_isShowBox = data.toVariant().toInt() == 1;
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->setIsShowMagicBox(m_isShowBox);
}

// ---- Bottom strip

bool LanQiLimitBuyViewController::showBtn_off_bottomAd() {
    const QList<LQ_HomeBannerAdItemData> bottom = m_homeData.ads().bottom();
    if (bottom.isEmpty()) return false;
    // Decided from the first bottom item's link and image.
    return HomeDealRules::showBottomAd(bottom.first().link(), bottom.first().img());
}

void LanQiLimitBuyViewController::constructBottomAdView(const QString &image) {
    if (!m_bottomAd) {
        // The strip sits 46 above the table's bottom: a 367-high table puts it at y 321. An
        // existing strip is reused as it is, only shown and raised.
        const qreal y = View::frame(m_table).height() - 46;
        m_bottomAd = new LanQiBottomAdView(QRectF(0, y, 320, 46), image, this);
        m_bottomAd->m_btn_off()->addTarget(this, ControlEvent::TouchUpInside,
                                           [this](Control *, const TouchEvent &) { btn_off_bottomAd(); });
        m_bottomAd->eventControl()->addTarget(this, ControlEvent::TouchUpInside,
                                              [this](Control *, const TouchEvent &) { onBottomAdClicked(); });
    }
    m_bottomAd->show();
    m_bottomAd->raise();
}

void LanQiLimitBuyViewController::onBottomAdClicked() {
    const QList<LQ_HomeBannerAdItemData> bottom = m_homeData.ads().bottom();
    Go2PageUtility::go2HomeProductListViewController(this, 0, bottom.isEmpty() ? QString() : bottom.first().link());
}

void LanQiLimitBuyViewController::btn_off_bottomAd() {
    // The close is recorded through HomeDealRules before the strip is removed.
    HomeDealRules::closeBottomAd();
    if (m_bottomAd) {
        m_bottomAd->hide();
        m_bottomAd->deleteLater();
        m_bottomAd = nullptr;
    }
}

// ---- Adding to the cart

void LanQiLimitBuyViewController::buyButtonClickedWithIndexPath(const std::optional<IndexPath> &indexPath) {
    if (!indexPath) return;
    const int row = indexPath->row;
    // While WeChat waits for content every on-sale row shows "分享" (see configureDealCell).
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->m_getWXmes() == 1) {
        checkAndRequestWXShare(row);
        return;
    }
    const auto deal = dealAt(row - m_barAds);
    // Lottery deals go to their pay center; all others take the cart path.
    if (deal && deal->category() == QLatin1String("lottery_custom"))
        action_go2LotteryPayCenter(row);
    else
        checkAndRequestAddShopCart(row);
}

void LanQiLimitBuyViewController::action_go2LotteryPayCenter(int row) {
    const auto deal = dealAt(row - m_barAds);
    if (!deal) return;
    m_hashId = deal->hash_id();
    CurHashidIndex::setCurHashidIndex(row - m_barAds);
    Go2PageUtility::go2LotteryPayCenterViewController(this, m_hashId);
}

void LanQiLimitBuyViewController::checkAndRequestWXShare(int row) {
    const auto deal = dealAt(row - m_barAds);
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    if (!deal || !app) return;
    // m_cIndex marks the row whose image the cart animation starts from.
    m_cIndex = IndexPath{0, row};
    app->sendAppContent(*deal, deal->appIcon());
    // The answer ends WeChat's wait: the rows show their buy buttons again.
    reloadTableWithoutRequest();
}

void LanQiLimitBuyViewController::checkAndRequestAddShopCart(int row) {
    Analytics::current().event(QStringLiteral("deal_listt_addShopCar"));
    const auto deal = dealAt(row - m_barAds);
    if (!deal) return;
    CurHashidIndex::setCurHashidIndex(row - m_barAds);
    // The row is kept for startAddToCartAnimation; the hash id is what the later cart request
    // sends.
    m_cIndex = IndexPath{0, row};
    m_hashId = deal->hash_id();
    startLoading();
    // The cart step needs the deal's current detail; onLanQiDealDetailActionSuccessWithData
    // decides what follows.
    requestFor(m_dealDetailAction, this)->startDealDetailActionWithHashID(m_hashId);
}

void LanQiLimitBuyViewController::onLanQiDealDetailActionSuccessWithData(const LQ_DealProductData &data) {
    stopLoading();
    using Decision = HomeDealRules::AddToCartDecision;
    // The decision is taken against the device's current time.
    const Decision decision = HomeDealRules::decideAddToCart(data, LanQiStatusUtility::getNowTime());
    switch (decision.step) {
    case Decision::NotStarted: showAlert(QStringLiteral("秒杀未开始")); return;
    case Decision::Ended: showAlert(QStringLiteral("秒杀已结束")); return;
    case Decision::SoldOut: showAlert(QStringLiteral("该商品已抢光")); return;
    case Decision::PickSize:
        // In-stock sizes feed the picker; the kChooseSize marker makes requestAddToShoppingCart
        // refuse until a size is picked.
        m_sizes = decision.inStock;
        m_skuText = m_sizeName = HomeDealRules::kChooseSize;
        action_selectSize();
        return;
    case Decision::AddNow:
        // With no size to pick the decided sku is added at once, and the animation starts together
        // with the request.
        m_sizes = decision.inStock;
        m_skuText = decision.sku;
        m_sizeName = decision.sizeName;
        requestAddToShoppingCart();
        startAddToCartAnimation();
        return;
    }
}

void LanQiLimitBuyViewController::action_selectSize() {
    QWidget *host = window();
    auto *picker = new LanqiCommonPickerView(
        LanqiCommonPickerView::standardPanelFrame(DeviceInfo::current().screenSize.height()), host);
    picker->setM_delegate(this);
    // One picker row per in-stock size, in m_sizes order.
    picker->m_elementNum = int(m_sizes.size());
    View::setTag(picker, kSizePickerTag);
    if (picker->m_pickerView()) {
        picker->m_pickerView()->setTag(1000);
        picker->m_pickerView()->reloadAllComponents();
    }
    picker->show();
    picker->raise();
    picker->appearView();
    m_sizePicker = picker;
}

std::optional<QStringList> LanQiLimitBuyViewController::titleForPickerView(LanqiCommonPickerView *) {
    QStringList names;
    // Names keep m_sizes' order, so a picker row is also an index into m_sizes.
    for (const LQ_ProductSizeData &size : std::as_const(m_sizes)) names.append(size.name());
    return names;
}

void LanQiLimitBuyViewController::lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int) {
    if (row < 0 || row >= m_sizes.size()) return;
    m_sizeName = m_sizes.at(row).name();
    m_skuText = m_sizes.at(row).sku();
    // The choice is stored for any picker, but only the size picker adds to the cart; the
    // animation starts 0.25 s after the request goes out.
    if (View::tag(view) == kSizePickerTag) {
        performAfterDelay(0.25, this, [this] { startAddToCartAnimation(); });
        requestAddToShoppingCart();
    }
}

void LanQiLimitBuyViewController::requestAddToShoppingCart() {
    // kChooseSize means no size was chosen yet, so nothing is sent.
    if (m_skuText == HomeDealRules::kChooseSize) {
        showAlert(QStringLiteral("您尚未选择种类！"), QStringLiteral("确认"));
        return;
    }
    startLoading();
    requestFor(m_cartAddAction, this)
        ->startCartAddActionWithItems(HomeDealRules::cartItems(m_skuText, m_hashId), std::nullopt);
}

void LanQiLimitBuyViewController::onCartAddActionSuccessWithData(const LQ_CartAddData &data) {
    stopLoading();
    cartAddAnswered(data, m_cartAddAction);
}

void LanQiLimitBuyViewController::startAddToCartAnimation() {
    // The sound plays on each call; the flight starts only with a recorded row, no flight under
    // way and that row's cell on screen.
    playAddToCartSound();
    if (!m_cIndex || m_flyingView) return;
    if (LanQi_ProductListTabelCell *cell = dealCellAt(m_cIndex->row))
        startFlight(cell->m_imageview_info(), this, m_flyingView);
}

void LanQiLimitBuyViewController::animationDidStop(KeyframeAnimation *animation, bool finished) {
    flightDidStop(animation, finished, m_flyingView, this);
}

// ---- Launch cover

QString LanQiLimitBuyViewController::frontCoverFile() { return LanQiFrontCoverViewController::coverFile(); }

void LanQiLimitBuyViewController::handleFrontCover(const QString &downurl) {
    UserDefaults &defaults = UserDefaults::standard();
    const QString stored = defaults.string("FrontCover");
    const bool saved = defaults.boolean("FrontCoverSave");
    auto removeCover = [&defaults] {
        defaults.remove("FrontCover");
        defaults.setValue("FrontCoverSave", false);
        defaults.synchronize();
        FrontCover::remove();
    };
    // https addresses are as usable as http ones.
    const bool usable = downurl.size() >= 8 &&
                        (downurl.startsWith(QLatin1String("http://")) || downurl.startsWith(QLatin1String("https://")));
    // Cases: an unusable address shorter than 2 characters always removes the cover; a longer
    // unusable one removes it only when one is saved. Example: "" removes, "abc" with nothing
    // saved changes nothing.
    if (!usable) {
        if (downurl.size() < 2 || saved) removeCover();
        return;
    }
    // The same address already saved needs nothing more.
    if (downurl == stored && saved) return;
    // A new address marks the old cover unsaved until the new file is stored.
    if (downurl != stored) {
        defaults.setValue("FrontCoverSave", false);
        defaults.synchronize();
    }
    if (HJImageUtility::isCached(downurl)) {
        // The cover counts as stored only once its file is really in place.
        if (FrontCover::store(HJImageUtility::cacheFileForUrl(downurl))) {
            defaults.setValue("FrontCover", downurl);
            defaults.setValue("FrontCoverSave", true);
            defaults.synchronize();
        }
        return;
    }
    // Not cached yet: a hidden image view queues the download; a later answer with the same
    // address finds it cached and stores it.
    auto *loader = new ImageView(this);
    loader->hide();
    View::setFrame(loader, QRectF(0, 0, 320, 480));
    HJImageUtility::queueLoadImageFromUrl(downurl, loader);
}

// ---- Duties

void LanQiLimitBuyViewController::sendErrLog() {
    // Sent at most once per controller.
    if (m_errLogSent) return;
    m_errLogSent = true;
    requestFor(m_sendErrLogRequest, this)->startSendErrLogRequest();
}

void LanQiLimitBuyViewController::backcashcity() {
    // The latest appearance's list wins.
    cancelRequest(m_codcityAction.data());
    requestFor(m_codcityAction, this)->startCodCity();
}

void LanQiLimitBuyViewController::onStartCodCityActionSuccessWithData(const QJsonArray &cities) {
    QMutexLocker locker(&m_lock);
    // Stored under "codcities" in the user defaults, under the same lock as the sort.
    UserDefaults::standard().setValue("codcities", cities.toVariantList());
    UserDefaults::standard().synchronize();
}

void LanQiLimitBuyViewController::ifShowAppEvaluateView() {
    // HomeDealRules decides from the current time; "appShowEvaluateView" is stored before the
    // prompt shows.
    if (!HomeDealRules::shouldShowRatingPrompt(Clock::current().now())) return;
    UserDefaults::standard().setValue("appShowEvaluateView", true);
    UserDefaults::standard().synchronize();
    m_appEvaluate = new LQAppEvaluateAlertView(QStringLiteral("img_appEvaluateCenter.png"), this);
    m_appEvaluate->show();
}

void LanQiLimitBuyViewController::checkUpdate() {
    // Errors of the check are not shown (tag 0).
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->lifecycle())
        app->lifecycle()->startVersionCheck(this, 0);
}

void LanQiLimitBuyViewController::sendLog() {
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->lifecycle())
        app->lifecycle()->sendserverlog();
}

bool LanQiLimitBuyViewController::CallbackUpdate(const LQ_UpdateData &data,
                                                 const QString &message) {
    // No update ("has_update" other than "1") ends here; the result is true on every path.
    if (data.has_update() != QLatin1String("1")) return true;
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) {
        app->setUpdateAppURL(data.url());
        app->setUpdateMassage(data.text());
    }
    AlertView *alert = nullptr;
    // A forced update gets a single button; an optional one gets a postpone and an update button,
    // and only when HomeDealRules allows an offer now.
    if (data.force_update() == QLatin1String("1")) {
        alert = new AlertView(message, data.text(), this, QStringLiteral("立即升级"));
        alert->setTag(kCompulsoryUpdateTag);
    } else if (HomeDealRules::shouldOfferOptionalUpdate(Clock::current().now())) {
        alert = new AlertView(message, data.text(), this, QStringLiteral("以后再说"),
                              {QStringLiteral("立即升级")});
        alert->setTag(kOptionalUpdateTag);
    }
    if (alert) alert->show();
    return true;
}

void LanQiLimitBuyViewController::alertViewDidDismissWithButtonIndex(AlertView *alert,
                                                                     int buttonIndex) {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    // The stored address opens only when UpdateLink::mayOpen accepts it.
    auto openUpdateAddress = [app] {
        if (app && UpdateLink::mayOpen(QUrl(app->updateAppURL())))
            PartnerServices::urlOpener()->open(QUrl(app->updateAppURL()));
    };
    switch (alert->tag()) {
        case kCompulsoryUpdateTag:
            // Index 0 is the only button of the forced alert.
            if (buttonIndex == 0) openUpdateAddress();
            // The old version cannot go on.
            if (app && app->lifecycle() && app->lifecycle()->exitProcess)
                app->lifecycle()->exitProcess();
            break;
        case kOptionalUpdateTag:
            // Index 1 is 立即升级; any other answer postpones the offer from now.
            if (buttonIndex == 1)
                openUpdateAddress();
            else
                HomeDealRules::postponeOptionalUpdate(Clock::current().now());
            break;
        case kReloadAlertTag:
            doRefreshAndShowBottomAd();
            break;
        default:
            break;
    }
}

// ---- Category strip and filtering

void LanQiLimitBuyViewController::createCategoryStrip() {
    // The strip starts just above the view, one point taller than its height, and slides to y 0
    // when opened.
    m_categoryView =
        new LQCategoryView(QRectF(0, -kCategoryStripHeight, 320, kCategoryStripHeight + 1), this);
    m_categoryView->setDelegate(this);
    m_categoryView->hide();
    // The catcher lies at y 120 below the strip and is found by kTouchCatcherTag in
    // mousePressEvent.
    m_backgroundView = new LQBackgroundView(QRectF(0, 120, 320, 480), this);
    View::setTag(m_backgroundView, kTouchCatcherTag);
    m_backgroundView->hide();
    // The navigation bar's title is the notice, so this layout keeps the button out of sight.
    m_categoryButton = new Button(this);
    m_categoryButton->setBackgroundImage(
        stretchableImage(Bundle::imageNamed(QStringLiteral("Arrow")), 5, 0));
    m_categoryButton->titleLabel()->setFont(Fonts::boldSystem(18));
    m_categoryButton->addTarget(
        this, ControlEvent::TouchUpInside,
        [this](Control *sender, const TouchEvent &) { categoryButtonClicked(sender); });
    m_categoryButton->hide();
}

void LanQiLimitBuyViewController::mousePressEvent(QMouseEvent *event) {
    BaseViewController::mousePressEvent(event);
    // m_showCategoryView true means the strip is closed and the next toggle opens it, so there is
    // nothing to close.
    if (m_showCategoryView) return;
    // A touch that lands in the catcher below the open strip closes it.
    for (QWidget *child : View::subviews(this)) {
        if (View::tag(child) == kTouchCatcherTag &&
            View::frame(child).contains(event->position())) {
            categoryButtonClicked(nullptr);
            event->accept();
            return;
        }
    }
}

void LanQiLimitBuyViewController::categoryButtonClicked(QObject *) {
    // m_showCategoryView true means this call opens the strip.
    const bool open = m_showCategoryView;
    if (open) Analytics::current().event(QStringLiteral("deal_category"));
    if (m_categoryButton)
        m_categoryButton->setBackgroundImage(stretchableImage(
            Bundle::imageNamed(open ? QStringLiteral("Arrow2") : QStringLiteral("Arrow")), 5, 0));
    m_backgroundView->setVisible(open);
    m_categoryView->setVisible(open);
    if (open) {
        m_backgroundView->raise();
        m_categoryView->raise();
    }
    // A move still under way ends first, so each toggle moves the list by exactly the strip.
    ViewAnimation::removeAllAnimations(m_table);
    ViewAnimation::removeAllAnimations(m_categoryView);
    // With strip height h: opening moves the table down by h and the strip from -h to 0; closing
    // moves both back.
    const qreal dy = open ? kCategoryStripHeight : -kCategoryStripHeight;
    const QRectF table = View::frame(m_table).translated(0, dy);
    const QRectF strip(0, open ? 0 : -kCategoryStripHeight, 320, kCategoryStripHeight);
    ViewAnimation::Options linear;
    linear.curve = AnimationCurve::Linear;
    ViewAnimation::animate(
        0.3,
        [&](ViewAnimation::Changes &c) {
            c.setFrame(m_table, table);
            c.setFrame(m_categoryView, strip);
        },
        {}, linear);
    // Flipped at the end, so the next call reverses this one.
    m_showCategoryView = !open;
}

void LanQiLimitBuyViewController::button(QWidget *, int buttonTag, int arrayTag) {
    // The previous choice is kept so the strip can unmark its button.
    m_lastArrayTag = m_arrayTag;
    m_lastButtonTag = m_buttonTag;
    // One event per tap, named after the list of the tapped entry.
    static const char *const kEvents[] = {"deal_category_brands", "deal_category_category",
                                          "deal_category_functions"};
    // arrayTag is clamped to 0..2 for the event name; the tap is counted even when it repeats the
    // current choice.
    Analytics::current().event(QString::fromLatin1(kEvents[qBound(0, arrayTag, 2)]));
    if (buttonTag == m_buttonTag && arrayTag == m_arrayTag) return;

    const auto entry = HomeDealRules::filterEntry(m_categoriesArray, arrayTag, buttonTag);
    m_titleName = entry ? entry->categoryName() : QString();
    if (m_categoryView)
        m_categoryView->reloadButtonWithButtonTag(buttonTag, arrayTag, m_lastButtonTag,
                                                  m_lastArrayTag);
    m_arrayTag = arrayTag;
    m_buttonTag = buttonTag;
    // An answer under way is filtered with the new choice when it arrives.
    if (m_isRequesting) return;
    // Filtered here, under the sort's lock: no other thread touches the groups.
    {
        QMutexLocker locker(&m_lock);
        HomeDealRules::applyFilter(m_groups, entry, m_arrayTag);
    }
    mainThread();
}

void LanQiLimitBuyViewController::mainThread() {
    setCategoryButtonTitle();
    reorderAndReload();
    // When both the on-sale and sold-out groups are empty after filtering, an alert says so; it
    // has no delegate.
    if (m_groups.sale.isEmpty() && m_groups.saleOut.isEmpty()) {
        auto *alert = new AlertView(QString(),
                                    QStringLiteral("该分类暂时没有商品，您可以看看其它类别的商品!"),
                                    nullptr, QStringLiteral("确定"));
        alert->show();
    }
}

void LanQiLimitBuyViewController::setCategoryButtonTitle() {
    if (!m_categoryButton) return;
    const int count = int(m_groups.sale.size() + m_groups.saleOut.size());
    const QString title = HomeDealRules::categoryButtonTitle(m_buttonTag, m_titleName, count);
    const qreal w = TextMeasure::sizeWithFont(title, Fonts::boldSystem(18)).width();
    // The button is the title's width plus 40, centred in 320: an 80-wide title gives a 120-wide
    // button at x 100.
    View::setFrame(m_categoryButton, QRectF((320 - (w + 40)) / 2, 6, w + 40, 32));
    m_categoryButton->setTitle(title, ControlState::Normal);
}

void LanQiLimitBuyViewController::selectFilterItem(const FilterItemData &item) {
    // A pick equal to the last one in type, id and name is ignored.
    if (m_lastFilterItemData && m_lastFilterItemData->filterType() == item.filterType() &&
        m_lastFilterItemData->itemID() == item.itemID() &&
        m_lastFilterItemData->name() == item.name())
        return;
    m_lastFilterItemData = item;
    m_lastArrayTag = m_arrayTag;
    m_lastButtonTag = m_buttonTag;
    const std::optional<int> list = HomeDealRules::filterListIndex(item.filterType());
    // Unknown filter types or items without an id stop here; m_arrayTag and m_buttonTag are never
    // changed by this method.
    if (!list || !item.itemID()) return;
    for (const LQ_HomecCategoriesItemData &entry : m_categoriesArray.value(*list)) {
        if (entry.categoryId() == *item.itemID()) {
            m_titleName = entry.categoryName();
            return;
        }
    }
}

// ---- Side movement of the navigation view

void LanQiLimitBuyViewController::moveToLeftSide() {
    if (QWidget *nav = navigationController())
        animateHomeViewToSide(View::frame(nav).translated(-290 - View::frame(nav).x(), 0));
}

void LanQiLimitBuyViewController::moveToRightSide() {
    // The frame ends at x 290 whatever its current x.
    if (QWidget *nav = navigationController())
        animateHomeViewToSide(View::frame(nav).translated(290 - View::frame(nav).x(), 0));
}

void LanQiLimitBuyViewController::animateHomeViewToSide(const QRectF &frame) {
    // Guarded pointers let the completion skip its work when the view or this controller went away
    // during the 0.2 s move.
    QPointer<QWidget> nav = navigationController();
    if (!nav) return;
    QPointer<LanQiLimitBuyViewController> self(this);
    ViewAnimation::animate(
        0.2, [&](ViewAnimation::Changes &c) { c.setFrame(nav, frame); },
        [self, nav](bool) {
            Window *key = Window::keyWindow();
            // Only one cover exists at a time, found by kSideCoverTag on the key window.
            if (!self || !nav || !key || View::viewWithTag(key, kSideCoverTag)) return;
            // A touch anywhere on the moved view brings it back.
            auto *cover = new Control(key);
            View::setTag(cover, kSideCoverTag);
            // The cover takes the moved view's place and size in window coordinates.
            View::setFrame(cover, QRectF(nav->mapTo(key, QPoint(0, 0)), nav->size()));
            cover->addTarget(self, ControlEvent::TouchDown, [self](Control *, const TouchEvent &) {
                self->restoreViewLocation();
            });
            cover->show();
            cover->raise();
        });
}

void LanQiLimitBuyViewController::restoreViewLocation() {
    QPointer<QWidget> nav = navigationController();
    if (!nav) return;
    // Puts the view back at x 0 over 0.3 s, then removes the cover.
    const QRectF home = View::frame(nav).translated(-View::frame(nav).x(), 0);
    ViewAnimation::animate(
        0.3, [&](ViewAnimation::Changes &c) { c.setFrame(nav, home); },
        [](bool) {
            Window *key = Window::keyWindow();
            if (QWidget *cover = key ? View::viewWithTag(key, kSideCoverTag) : nullptr) {
                View::setTag(cover, 0);  // gone at once, though deleted later: it may be the caller
                cover->hide();
                cover->deleteLater();
            }
        });
}
