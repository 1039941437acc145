/*
 * The mall's front screen: a category strip above a horizontal pager whose page 0 is the home
 * view, built from the mall home answer, and whose other pages each list one category. Each
 * appearance asks for the home data when the stored freshen value reads 1 or no home request
 * exists yet. The answer rebuilds the strip and every page, and keeps the shopper's scroll offset
 * when the same category still sits at the shown index. A category page asks for its product list
 * when a strip tap or a finished swipe lands on it, and the answer fills whichever category page
 * is shown when it arrives. Notifications and home-view taps open brand, hot-list, pick and
 * product screens and log analytics events.
 */
#include "mall/LanQi_MarketPlaceViewController.h"

#include <QJsonArray>
#include <algorithm>

#include "mall/LQHotGoodsListViewController.h"
#include "mall/MallPickScreens.h"
#include "platform/Analytics.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/ImageExtensions.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"

namespace {

// A file-scope counter shared by every instance. It counts appearances and is mirrored to user
// defaults under kFreshen.
int g_appearanceCounter = 0;

// The user-defaults key that viewWillAppear reads. Its stored value decides whether the home data
// is asked again.
const QString kFreshen = QStringLiteral("malldatafreshen");
const QString kFlagshipNotice = QStringLiteral("kAllFlagshipTouchNotitfication");
const QString kDetailNotice = QStringLiteral("kAllPushDetailNotitfication");
const QString kRecommendNotice = QStringLiteral("kAllEditRecommendNotitfication");
const QString kIgnoreNotice = QStringLiteral("IgnoreViewAppearOnce");
const QString kPageName = QStringLiteral("蓝琪商城");
// The strip's height, which is also the pager's top edge.
constexpr qreal kStripHeight = 42;

// Writes and synchronizes at once, so the next read of the key sees the value.
void writeFreshen(int value) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(kFreshen, value);
    defaults.synchronize();
}

// The events of the category pages, by page index: more picks, more hot goods, a pick.
const char *const kPageEvents[6][3] = {
    {"more_recommend_skincare_click", "hotmore_recommend_skincare_click", "recommend_skincare_click"},
    {"more_recommend_makeup_click", "hotmore_recommend_makeup_click", "recommend_makeup_click"},
    {"more_recommend_fragrance_click", "hotmore_recommend_fragrance_click", "recommend_fragrance_click"},
    {"more_recommend_nurse_click", "hotmore_recommend_nurse_click", "recommend_nurse_click"},
    {"more_recommend_man_click", "hotmore_recommend_man_click", "recommend_man_click"},
    {"more_recommend_maternalandchild_click", "hotmore_recommend_maternalandchild_click",
     "recommend_maternalandchild_click"},
};

}  // namespace

// Static accessors for the shared counter, so any code can read or set it without an instance.
int LanQi_MarketPlaceViewController::appearanceCounter() { return g_appearanceCounter; }
void LanQi_MarketPlaceViewController::setAppearanceCounter(int value) { g_appearanceCounter = value; }

LanQi_MarketPlaceViewController::LanQi_MarketPlaceViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQi_MarketPlaceViewController"));
}

// Observers are removed because their lambdas capture this. Both pending requests, which have this
// controller as their delegate, are cancelled.
LanQi_MarketPlaceViewController::~LanQi_MarketPlaceViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    ScreenRequests::cancelRequest(m_mallHomeAction.data());
    ScreenRequests::cancelRequest(m_mallProductListAction.data());
}

// Loads the view without showing it, which runs viewDidLoad, and counts one appearance.
void LanQi_MarketPlaceViewController::placeUnseen() {
    loadViewIfNeeded();
    countAppearance();
}

// ---- View life cycle

void LanQi_MarketPlaceViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("美妆商城"));
    Button *search = UIBarButtonItem_Additionals::barButtonItemWithImage(
        Bundle::imageNamed(QStringLiteral("NavButtonSearch")), this, [] {
            if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->deckController()) {
                // The mall's appearance switches the container off against pans, not against this
                // button: after a back from a list the switch-off would leave the button dead.
                app->deckController()->setEnabled(true);
                app->deckController()->toggleRight(true);
            }
        });
    search->setObjectName(QStringLiteral("searchButton"));
    navigationItem()->setRightBarView(search);
    // No drag has begun yet, so page 0 is the swipe's starting page.
    m_startPageNumber = 0;

    QWidget *root = view();
    m_marketTopBarView = new LQMarketTopBarView(QRectF(0, 0, 320, kStripHeight), root);
    m_marketTopBarView->setObjectName(QStringLiteral("marketTopBarView"));
    m_marketTopBarView->setPageItemsNumber(7);
    m_marketTopBarView->setDelegate(this);
    m_marketTopBarView->show();

    const qreal height = VedUrEroVuzoziva::screenHeight() - 154;
    m_contentScrollView = new LQUIScrollView(QRectF(0, kStripHeight, 320, height), root);
    m_contentScrollView->setObjectName(QStringLiteral("contentScrollView"));
    m_contentScrollView->setDelegate(this);
    m_contentScrollView->setDataSource(this);
    m_contentScrollView->setPagingEnabled(true);
    m_contentScrollView->setScrollPageType(1);
    m_contentScrollView->setAlwaysBounceVertical(false);
    m_contentScrollView->setAlwaysBounceHorizontal(true);
    m_contentScrollView->setShowsHorizontalScrollIndicator(false);
    m_contentScrollView->setShowsVerticalScrollIndicator(false);
    m_contentScrollView->show();

    // Stores the counter's value at load time, before any appearance has counted.
    writeFreshen(g_appearanceCounter);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, kFlagshipNotice, [this](const Notification &n) { pushAllFlagshipStoresView(n); });
    center.addObserver(this, kDetailNotice, [this](const Notification &n) { pushGoodsDetailView(n); });
    center.addObserver(this, kRecommendNotice, [this](const Notification &n) { pushEditRecommendView(n); });
    // Resets only the counter and not the stored value. The next appearance still reads the old
    // value, stores 1, and the appearance after that asks for the home data again.
    center.addObserver(this, kIgnoreNotice, [](const Notification &) { g_appearanceCounter = 0; });
}

void LanQi_MarketPlaceViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Each beginPage here is paired with endPage in viewWillDisappear.
    Analytics::current().beginPage(kPageName);
    Analytics::current().event(QStringLiteral("mall_page"));
    // A tab whose home was never asked (a login before the first visit stores 0) asks all the same:
    // otherwise its strip and pages stay empty until a later visit.
    if (UserDefaults::standard().object(kFreshen).toInt() == 1 || !m_mallHomeAction) sendMailHomeAction();
    // The tab bar is shown again on return from a screen that hid it.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(false, true);
    // Counting comes after the check above, so the check reads the value the previous appearance
    // stored.
    countAppearance();
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->deckController()) {
        // Side-panel panning stays off while the mall is shown. The search button turns the
        // container back on before it opens the panel.
        app->deckController()->setEnabled(false);
        app->deckController()->setPanningMode(SidePanelController::NoPanning);
    }
}

void LanQi_MarketPlaceViewController::countAppearance() {
    ++g_appearanceCounter;
    writeFreshen(g_appearanceCounter);
}

void LanQi_MarketPlaceViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kPageName);
}

// ---- Home

void LanQi_MarketPlaceViewController::sendMailHomeAction() {
    // requestFor returns the request held in m_mallHomeAction, which from then on is non-null, so
    // the "never asked" test in viewWillAppear fails on later visits.
    RizidUrivHomeAction *action = ScreenRequests::requestFor(m_mallHomeAction, this);
    startLoading();
    action->startMallHomeAction();
}

void LanQi_MarketPlaceViewController::onMallHomeActionSuccessWithData(const LQ_MallHomeData &data) {
    // Loading stops even on an empty answer.
    stopLoading();
    m_mallHomeDataObject = data;
    const QList<LQ_MallNewData> top = data.mall_top_category();
    // An answer without top categories leaves the current strip, pages and kept place untouched.
    if (top.isEmpty()) return;
    // The shown item and its scroll offset are read before the array is replaced, because both are
    // looked up by index in the old array.
    const LQ_MallNewData shown = m_catagoryArray.value(m_currentPageIndex);
    const std::optional<qreal> place = shownPagePlace();
    m_catagoryArray = top;
    LQ_MallNewData recommend;
    recommend.setName(QStringLiteral("推荐"));
    // The "推荐" page is put in front, so the top category at position i becomes page i+1.
    m_catagoryArray.prepend(recommend);
    const LQ_MallNewData again = m_catagoryArray.value(m_currentPageIndex);
    m_keptPlace.reset();
    // The place is kept only if the same page index still shows the same category. For example,
    // makeup shown at page 2 and still listed second in the new top list ends up at page 2 again,
    // so its offset carries over.
    if (place && again.name() == shown.name() && again.label() == shown.label() &&
        again.category_id() == shown.category_id())
        m_keptPlace = KeptPlace{m_currentPageIndex, *place};
    QList<LQMarketTopBarItem> items;
    for (const LQ_MallNewData &item : m_catagoryArray) items << item;
    // The strip gets the full array, the recommend item included, so strip and pager indexes
    // match.
    m_marketTopBarView->setViewDate(items);
    setScrollViewAttribute();
}

void LanQi_MarketPlaceViewController::setScrollViewAttribute() {
    // Pages built for an earlier answer go: every page shows the answer its taps resolve against.
    for (const QPointer<QWidget> &page : m_contentScrollView->pageViews())
        if (page) page->deleteLater();
    m_contentScrollView->repeatRefreshScrollView();
    m_pageNumber = int(m_catagoryArray.size());
    // The page count is never below 1, because of the recommend page. A shorter answer moves the
    // shown page to the last one.
    m_currentPageIndex = std::min(m_currentPageIndex, m_pageNumber - 1);
    m_contentScrollView->setPageNumber(m_pageNumber);
    m_contentScrollView->setCurrentPageIndex(m_currentPageIndex);
    m_contentScrollView->setScrollViewAttribute();
    m_contentScrollView->reloadData();
    // Home's place is restored right away because the home view is built from data already held. A
    // category page's place waits in m_keptPlace for its list answer, in fillClassPage.
    if (m_keptPlace && m_keptPlace->page == 0) {
        if (LQMarketHomeView *home = homeView()) home->keepPlace(m_keptPlace->y);
        m_keptPlace.reset();
    }
    // A category page shown at that moment is new and empty: its list is asked again.
    if (m_currentPageIndex > 0) sendMallProductListAction();
}

// Returns nothing when the shown page's view has not been built, and then no place is kept.
std::optional<qreal> LanQi_MarketPlaceViewController::shownPagePlace() const {
    if (m_currentPageIndex == 0) {
        if (LQMarketHomeView *home = homeView()) return home->contentScrollView()->contentOffset().y();
    } else if (LQMarkClassHomeView *page = classView(m_currentPageIndex)) {
        return page->marketClassTableView()->contentOffset().y();
    }
    return std::nullopt;
}

QWidget *LanQi_MarketPlaceViewController::scrollView(LQUIScrollView *scrollView, int pageIndex) {
    // A reused page loses all its children, so it never shows the view of the index it held
    // before.
    QWidget *page = scrollView->dequeueReusablePage();
    if (page) {
        for (QWidget *child : View::subviews(page)) delete child;
    } else {
        page = new QWidget;
    }
    View::setTag(page, pageIndex);
    const QRectF frame(0, 0, scrollView->width(), scrollView->height());
    View::setFrame(page, frame);
    if (pageIndex == 0) {
        auto *home = new LQMarketHomeView(frame, page);
        // Tag 1 is what homeView looks up inside page 0.
        View::setTag(home, 1);
        home->setDelegate(this);
        home->setScrollViewAttribute(m_mallHomeDataObject.mall_focus_image());
        QStringList sort;
        for (const QJsonValue &name : m_mallHomeDataObject.mall_part_sort().toArray()) sort << name.toString();
        home->setMarketHomeViewModuleSort(sort, m_mallHomeDataObject.mall_event_metro(),
                                          m_mallHomeDataObject.mall_brand_shop());
        if (LQMarkHotView *hot = home->markHotView()) hot->setHotGoodsData(m_mallHomeDataObject.mall_hot_products());
        if (LQRecommendedBrandsView *brands = home->recommendedBrandsView())
            brands->createGoodsCellViews(m_mallHomeDataObject.mall_brand_logo());
        home->show();
    } else {
        // A category page is built empty. Its rows come only from a list answer, through
        // fillClassPage.
        auto *category = new LQMarkClassHomeView(frame, page);
        View::setTag(category, 0);
        category->show();
    }
    return page;
}

LQMarketHomeView *LanQi_MarketPlaceViewController::homeView() const {
    if (!m_contentScrollView) return nullptr;
    const auto pages = m_contentScrollView->pageViews();
    QWidget *page = pages.value(0);
    // Returns null until page 0 exists or if its tag-1 child is not a home view.
    return page ? qobject_cast<LQMarketHomeView *>(View::viewWithTag(page, 1)) : nullptr;
}

LQMarkClassHomeView *LanQi_MarketPlaceViewController::classView(int pageIndex) const {
    // Page 0 is home and never a category page.
    if (!m_contentScrollView || pageIndex <= 0) return nullptr;
    const auto pages = m_contentScrollView->pageViews();
    QWidget *page = pages.value(pageIndex);
    if (!page) return nullptr;
    // Finds the first category view among the page's children, without relying on its tag.
    for (QWidget *child : View::subviews(page))
        if (auto *category = qobject_cast<LQMarkClassHomeView *>(child)) return category;
    return nullptr;
}

// ---- Strip and pager

void LanQi_MarketPlaceViewController::changeCatagoryEvent(int index) {
    // Each page is one pager width wide, so index 3 scrolls to three widths.
    m_contentScrollView->setContentOffset(QPointF(m_contentScrollView->width() * index, 0));
    // Home needs no list request. A strip tap does not set m_swiping, so the request is made here
    // rather than in pagerSettled.
    if (index > 0) sendMallProductListAction();
}

void LanQi_MarketPlaceViewController::scrollViewWillBeginDragging(ScrollView *scrollView) {
    if (scrollView != m_contentScrollView) return;
    // The page where the drag starts lets pagerSettled tell a real page change from a bounce back.
    m_startPageNumber = m_currentPageIndex;
    m_swiping = true;
}

void LanQi_MarketPlaceViewController::scrollViewDidScroll(ScrollView *scrollView) {
    if (scrollView == m_contentScrollView)
        TabPager::followScroll(m_contentScrollView, m_marketTopBarView, m_currentPageIndex, m_pageNumber, m_swiping);
}

void LanQi_MarketPlaceViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) {
    // A swipe let go exactly on a page does not decelerate: it has come to rest all the same.
    if (scrollView == m_contentScrollView && !willDecelerate) pagerSettled();
}

void LanQi_MarketPlaceViewController::scrollViewDidEndDecelerating(ScrollView *scrollView) {
    if (scrollView == m_contentScrollView) pagerSettled();
}

void LanQi_MarketPlaceViewController::pagerSettled() {
    // Only a drag counts. Scrolls started by code, such as a strip tap, are ignored here.
    if (!m_swiping) return;
    m_swiping = false;
    // A swipe that springs back to its starting page asks for nothing.
    if (m_currentPageIndex == m_startPageNumber) return;
    if (m_currentPageIndex == 0) {
        // Landing on home puts its content back at the top.
        if (LQMarketHomeView *home = homeView()) home->contentScrollView()->setContentOffset(QPointF(0, 0));
    } else {
        sendMallProductListAction();
    }
}

// ---- Category list

void LanQi_MarketPlaceViewController::sendMallProductListAction() {
    // Any earlier list request is cancelled first, so a slower answer for a page left behind
    // cannot fill the page shown now.
    if (m_mallProductListAction) ScreenRequests::cancelRequest(m_mallProductListAction.data());
    RizidUrivProductListAction *action = ScreenRequests::requestFor(m_mallProductListAction, this);
    const LQ_MallNewData item = m_catagoryArray.value(m_currentPageIndex);
    // A "search" item sends its search text and no category id. Any other item sends its category
    // id and no search text. Both ask for page "1" with 20 rows.
    const bool search = item.type() == QLatin1String("search");
    action->startMallProductListActionWithSearchKeyPrice(
        search ? std::optional<QString>(item.search()) : std::nullopt, item.sort(), QStringLiteral("1"),
        QStringLiteral("20"), std::nullopt, search ? std::nullopt : std::optional<QString>(item.category_id()),
        std::nullopt, std::nullopt);
}

void LanQi_MarketPlaceViewController::onMallProductListActionSuccessWithData(const QJsonValue &data) {
    m_classHotArray.clear();
    // Each answer replaces the rows the last one left.
    m_classHotArray << LQ_MallProductListData(data).rows();
    m_hasClassAnswer = true;
    const LQ_MallNewData item = m_catagoryArray.value(m_currentPageIndex);
    // The rows go to the page shown when the answer arrives. If that page's view is not built,
    // they are only stored.
    if (LQMarkClassHomeView *page = classView(m_currentPageIndex)) fillClassPage(page, item);
}

void LanQi_MarketPlaceViewController::fillClassPage(LQMarkClassHomeView *page, const LQ_MallNewData &item) {
    TableView *table = page->marketClassTableView();
    // The table goes to the top first, so a new category opens at its first row.
    table->setContentOffset(QPointF(0, 0));
    page->setViewTitle(item.name());
    page->setViewData(m_classHotArray);
    page->setClassRecommendViewData(m_mallHomeDataObject.catagortyGuideRecommend(item.label()));
    // The same category built anew by a home answer comes back to the shopper's place.
    if (m_keptPlace && m_keptPlace->page == m_currentPageIndex)
        table->setContentOffset(QPointF(0, std::clamp(m_keptPlace->y, table->minimumContentOffset().y(),
                                                      table->maximumContentOffset().y())));
    // The kept place is dropped even when it was for another page, so it never applies to a later
    // fill.
    m_keptPlace.reset();
}

// Serves both the home and the list request.
void LanQi_MarketPlaceViewController::onRequestError(const Error &error) {
    stopLoading();
    m_keptPlace.reset();
    ScreenRequests::showAlert(error.description);
    // Stores 1, so the next appearance reads 1 and asks for the home data again.
    writeFreshen(1);
}

// ---- Taps

void LanQi_MarketPlaceViewController::route(const std::optional<LQ_MallNewData> &element) {
    // An empty element opens nothing. Otherwise the helper picks the screen from the element's
    // data.
    if (element) LQHelper::judgmentDataTypePushViewController(*element, this);
}

void LanQi_MarketPlaceViewController::eventByPage(int column) {
    // Category pages 1 to 6 map to rows 0 to 5 of kPageEvents. Home and any page past the sixth
    // log nothing. For example, page 2 with column 1 logs "hotmore_recommend_makeup_click".
    if (m_currentPageIndex >= 1 && m_currentPageIndex <= 6)
        Analytics::current().event(QString::fromLatin1(kPageEvents[m_currentPageIndex - 1][column]));
}

void LanQi_MarketPlaceViewController::statisticsClassMoreRecommend() { eventByPage(0); }
void LanQi_MarketPlaceViewController::statisticsClassMoreHotGoods() { eventByPage(1); }

void LanQi_MarketPlaceViewController::pushAllFlagshipStoresView(const Notification &notification) {
    NavigationController *nav = navigationController();
    // Without a navigation controller no screen is pushed and no event is logged.
    if (!nav) return;
    Analytics &analytics = Analytics::current();
    // The notification's object selects the screen. Values other than 1, 2, 4, 8 and 16 do
    // nothing.
    switch (notification.object.toInt()) {
    case 1: {
        analytics.endEvent(QStringLiteral("more_mall_flagshipStores_click"));
        auto *list = new LanQiBrandShopListViewController;
        list->setDataArray(m_mallHomeDataObject.mall_brand_shop());
        nav->pushViewController(list, true);
        break;
    }
    case 2: {
        analytics.endEvent(QStringLiteral("more_mall_hot100_click"));
        auto *hot = new LQHotGoodsListViewController;
        // Kind 1 opens the mall's overall hot list and needs no category.
        hot->setControllerType(1);
        nav->pushViewController(hot, true);
        break;
    }
    case 4:
        analytics.endEvent(QStringLiteral("more_mall_brand_click"));
        Go2PageUtility::go2LQAllBrandsViewController(this);
        break;
    case 8: {
        statisticsClassMoreRecommend();
        auto *picks = new LanQiRecommendDetailViewController;
        picks->setMallHomeDataObject(m_mallHomeDataObject);
        // The picks screen gets the whole home answer and the shown page index.
        picks->setPageIndex(m_currentPageIndex);
        nav->pushViewController(picks, true);
        break;
    }
    case 16: {
        statisticsClassMoreHotGoods();
        auto *hot = new LQHotGoodsListViewController;
        // Kind 0 opens one category's hot list. The item at the shown page is passed, or a default
        // item when the index is out of range.
        hot->setControllerType(0);
        hot->setClassData(m_catagoryArray.value(m_currentPageIndex));
        nav->pushViewController(hot, true);
        break;
    }
    default:
        break;
    }
}

void LanQi_MarketPlaceViewController::pushGoodsDetailView(const Notification &notification) {
    Analytics::current().endEvent(QStringLiteral("hotgoods_mall_clickpush"));
    // The notification's object is passed as text to the product screen, with the "mall" and
    // "product" arguments.
    Go2PageUtility::go2ProductDetailController(this, notification.object.toString(), QStringLiteral("mall"),
                                               QStringLiteral("product"), false, QString());
}

void LanQi_MarketPlaceViewController::pushEditRecommendView(const Notification &notification) {
    eventByPage(2);
    // The picks come from the home answer and are looked up by the shown category's label.
    const QList<LQ_MallNewData> picks =
        m_mallHomeDataObject.catagortyGuideRecommend(m_catagoryArray.value(m_currentPageIndex).label());
    const int index = notification.object.toInt();
    // A pick beyond the category's picks opens nothing.
    if (index >= 0 && index < picks.size()) route(picks.at(index));
}

void LanQi_MarketPlaceViewController::pushPeriodSaleViewControllerEvent(int index) {
    Analytics::current().endEvent(QStringLiteral("focse_mall_clickpush"));
    const auto list = m_mallHomeDataObject.mall_focus_image();
    // A tap index outside the list routes an empty element, which opens nothing. The brand shop,
    // brand logo and metro taps below follow the same rule.
    route(index >= 0 && index < list.size() ? std::optional(list.at(index)) : std::nullopt);
}

void LanQi_MarketPlaceViewController::pushMarkFlagshipStoresViewEvent(int index) {
    Analytics::current().endEvent(QStringLiteral("flagshipStores_mall_clickpush"));
    const auto list = m_mallHomeDataObject.mall_brand_shop();
    route(index >= 0 && index < list.size() ? std::optional(list.at(index)) : std::nullopt);
}

void LanQi_MarketPlaceViewController::pushBrandsStoresViewEvent(int index) {
    Analytics::current().endEvent(QStringLiteral("brandlogo_mall_clickpush"));
    const auto list = m_mallHomeDataObject.mall_brand_logo();
    route(index >= 0 && index < list.size() ? std::optional(list.at(index)) : std::nullopt);
}

void LanQi_MarketPlaceViewController::pushMetroListViewEvent(int index) {
    // Unlike the other taps, this one logs no analytics event.
    const auto list = m_mallHomeDataObject.mall_event_metro();
    route(index >= 0 && index < list.size() ? std::optional(list.at(index)) : std::nullopt);
}
