/*
 * Builds two pages of the mall tab as widgets. LQMarketHomeView keeps everything in one vertical
 * scroll view: an advertisement pager with a page control over its foot, filled by
 * setScrollViewAttribute, and below it the modules that setMarketHomeViewModuleSort creates in the
 * order of its name list, with m_starty tracking the running bottom that sets the content height.
 * When the flagship store module reports a new height, reloadScrollView stacks every module again
 * and returns to any kept place. A repeating timer moves the pager on, and taps leave through the
 * weak delegate. LQMarkClassHomeView is a table of three ranked product rows under the category's
 * picks block.
 */
#include "mall/MallPages.h"

#include <algorithm>

#include "api/LQNetworkingImageView.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "views/Labels.h"

namespace {
// Shared by every home view in the process: timerFired moves nothing while it is 0 and only sets
// it to 1, so only the first firing after start, or after setTickCounter(0), is skipped; later
// firings count it up.
int g_tickCounter = 0;
// Bottom of the advertisement pager, its y of 10 plus its height of 123; the first module sits
// kModuleGap below it, at 158.
constexpr qreal kPagerBottom = 133;
// Space left above each module, both when it is first placed and when reloadScrollView stacks the
// modules again.
constexpr qreal kModuleGap = 25;
}  // namespace

// ---- LQMarketHomeView

int LQMarketHomeView::tickCounter() { return g_tickCounter; }
void LQMarketHomeView::setTickCounter(int value) { g_tickCounter = value; }

LQMarketHomeView::LQMarketHomeView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_contentScrollView = new ScrollView(this);
    m_contentScrollView->setObjectName(QStringLiteral("marketHomeContent"));
    View::setFrame(m_contentScrollView, QRectF(0, 0, frame.width(), frame.height()));
    m_contentScrollView->setAlwaysBounceVertical(true);
    m_contentScrollView->show();

    m_adScrollView = new LQUIScrollView(QRectF(10, 10, 300, 123));
    m_adScrollView->setObjectName(QStringLiteral("adScrollView"));
    View::setBackgroundColor(m_adScrollView, Color::whiteColor());
    m_adScrollView->setDelegate(this);
    m_adScrollView->setDataSource(this);
    m_adScrollView->setPagingEnabled(true);
    m_adScrollView->setScrollPageType(1);
    m_adScrollView->setAlwaysBounceVertical(false);
    m_adScrollView->setAlwaysBounceHorizontal(true);
    m_adScrollView->setShowsHorizontalScrollIndicator(false);
    m_contentScrollView->addSubview(m_adScrollView, QRectF(10, 10, 300, 123));
    m_adScrollView->show();

    // Lies over the lowest 10 points of the pager (y 113 to 123); letting mouse events through
    // keeps swipes and taps on the pager beneath it.
    m_adsPageControl = new GrayPageControl(QRectF(80, 113, 160, 10));
    m_adsPageControl->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_contentScrollView->addSubview(m_adsPageControl, QRectF(80, 113, 160, 10));
    m_adsPageControl->show();
    // Until modules are added the content is only as tall as the pager.
    m_starty = kPagerBottom;
    m_contentScrollView->setContentSize(QSizeF(frame.width(), m_starty));
}

// Stopping the timer here keeps its callback, which captures this, from running for a destroyed
// view.
LQMarketHomeView::~LQMarketHomeView() { stopTimeScrollView(); }

// An empty list records zero pages and returns before the pager, page control or timer are
// touched, so whatever they showed stays. Otherwise the pager is set up at the current page index
// kept from before, and the timer is restarted.
void LQMarketHomeView::setScrollViewAttribute(const QList<LQ_MallNewData> &adImages) {
    m_adImages = adImages;
    m_pageNumber = int(adImages.size());
    if (m_pageNumber == 0) return;
    m_adScrollView->setPageNumber(m_pageNumber);
    m_adScrollView->setCurrentPageIndex(m_currentPageIndex);
    m_adScrollView->setScrollViewAttribute();
    m_adScrollView->reloadData();
    m_adsPageControl->setNumberOfPages(m_pageNumber);
    m_adsPageControl->setCurrentPage(m_currentPageIndex);
    startTimeScrollView();
}

// Data source of the pager: a page handed back for reuse is kept if it is an LQTouchImageView,
// else a new one is made with this view as its touch delegate. The tag records the page index that
// imageViewStoppedTracking hands to the delegate; value() gives an empty item for an index outside
// the list.
QWidget *LQMarketHomeView::scrollView(LQUIScrollView *scrollView, int pageIndex) {
    auto *image = qobject_cast<LQTouchImageView *>(scrollView->dequeueReusablePage());
    if (!image) {
        image = new LQTouchImageView(QRectF());
        image->setContentMode(ContentMode::ScaleToFill);
        image->setDelegate(this);
    }
    View::setTag(image, pageIndex);
    LQNetworking::setImageWithURLString(image, m_adImages.value(pageIndex).img(), LQImageAnimation::fade(0.6));
    return image;
}

// Only the pager's own scrolling counts. Adding half a page before dividing switches pages once
// the offset passes the middle: with 300-point pages an offset of 160 gives 1.03, page 1, while
// 140 gives 0.97, page 0. Negative positions count as page 0, and a page at or past the page count
// is ignored.
void LQMarketHomeView::scrollViewDidScroll(ScrollView *scrollView) {
    if (scrollView != m_adScrollView) return;
    const qreal width = m_adScrollView->pageSize().width();
    if (width <= 0) return;
    const qreal position = (m_adScrollView->contentOffset().x() + width * 0.5) / width;
    const int p = position < 0 ? 0 : int(unsigned(position));
    if (p == m_currentPageIndex || p >= m_pageNumber) return;
    const int old = m_currentPageIndex;
    m_adsPageControl->setCurrentPage(p);
    m_currentPageIndex = p;
    // The pager is told the direction, 2 forward and 1 back; the flag is true only on reaching
    // page 1 going forward or the second-to-last page going back.
    if (p > old)
        m_adScrollView->MoverScrollView(2, p == 1, p);
    else
        m_adScrollView->MoverScrollView(1, p == m_pageNumber - 2, p);
}

// Stopping first keeps a single timer however often this runs, and setScrollViewAttribute runs it
// for each non-empty list.
void LQMarketHomeView::startTimeScrollView() {
    stopTimeScrollView();
    // The first firing comes at once, then one every 6 seconds, on the main thread.
    performOnMainThread(this, [this] { timerFired(); });
    m_source = Timer::scheduled(6, true, this, [this] { timerFired(); });
}

void LQMarketHomeView::stopTimeScrollView() { m_source.invalidate(); }

// The target wraps from the last page back to offset 0, otherwise it is the next page's start:
// with 3 pages 300 wide, page 1 gives (600, 0) and page 2 gives (0, 0). This method never changes
// m_currentPageIndex; only scrollViewDidScroll does.
void LQMarketHomeView::timerFired() {
    const QPointF target = m_currentPageIndex == m_pageNumber - 1
                               ? QPointF(0, 0)
                               : QPointF((m_currentPageIndex + 1) * m_adScrollView->width(), 0);
    if (g_tickCounter == 0) {
        g_tickCounter = 1;
        return;
    }
    m_adScrollView->setContentOffset(target, true);
    ++g_tickCounter;
}

// Each known name adds its module kModuleGap below m_starty, which then moves to that module's
// bottom; unknown names are skipped and leave no gap. Example: a first hot_products module lands
// at y 158 and, 308 high, moves m_starty to 466, so the next starts at 491. A second call stacks
// new modules below the first set, and the member pointers then name the newest ones. The content
// size is set once, after the loop.
void LQMarketHomeView::setMarketHomeViewModuleSort(const QStringList &sortArray,
                                                   const QList<LQ_MallNewData> &metroData,
                                                   const QList<LQ_MallNewData> &storesData) {
    m_sortArray = sortArray;
    const qreal width = View::frame(this).width();
    for (const QString &name : sortArray) {
        const qreal y = m_starty + kModuleGap;
        QWidget *module = nullptr;
        if (name == QLatin1String("mall_event_metro")) {
            auto *metro = new LQMetroView(QRectF(10, y, 300, 300));
            m_contentScrollView->addSubview(metro, QRectF(10, y, 300, 300));
            metro->setDelegate(this);
            metro->setMetroViewData(metroData, 1);
            m_metroView = metro;
            module = metro;
        } else if (name == QLatin1String("hot_products")) {
            auto *hot = new LQMarkHotView(QRectF(0, y, 320, 308));
            View::setBackgroundColor(hot, Color::whiteColor());
            m_contentScrollView->addSubview(hot, QRectF(0, y, 320, 308));
            m_markHotView = hot;
            module = hot;
        } else if (name == QLatin1String("mall_brand")) {
            auto *stores = new LQMarkFlagshipStoresView(QRectF(0, y, 320, 316));
            View::setBackgroundColor(stores, Color::whiteColor());
            m_contentScrollView->addSubview(stores, QRectF(0, y, 320, 316));
            // Store taps and height changes come back here: a tap goes on to the delegate, a new
            // height re-stacks every module.
            stores->setTargetAndAction([this](int index) { popFlagshipStoresViewDetail(index); });
            stores->setRelayout([this](qreal height) { reloadScrollView(height); });
            stores->setFlagshipStoreData(storesData);
            m_markFlagshipStoresView = stores;
            module = stores;
        } else if (name == QLatin1String("mall_logo")) {
            auto *brands = new LQRecommendedBrandsView(QRectF(0, y, 320, 167));
            brands->setRow(3);
            brands->setColumn(4);
            View::setBackgroundColor(brands, Color::whiteColor());
            m_contentScrollView->addSubview(brands, QRectF(0, y, 320, 167));
            brands->setTargetAndAction([this](int index) { popBrandsStoresViewDetail(index); });
            m_recommendedBrandsView = brands;
            module = brands;
        } else {
            continue;
        }
        module->show();
        m_starty = View::frame(module).bottom();
    }
    m_contentScrollView->setContentSize(QSizeF(width, m_starty));
}

// Maps a sort name back to its module; the QPointer members read null once a module has been
// deleted, and reloadScrollView then skips it.
QWidget *LQMarketHomeView::moduleNamed(const QString &name) const {
    if (name == QLatin1String("mall_event_metro")) return m_metroView;
    if (name == QLatin1String("hot_products")) return m_markHotView;
    if (name == QLatin1String("mall_brand")) return m_markFlagshipStoresView;
    if (name == QLatin1String("mall_logo")) return m_recommendedBrandsView;
    return nullptr;
}

// Stacks again from the pager bottom in sort order, keeping each module's x, width and height,
// except that the flagship store module takes flagshipHeight. Example: mall_brand then mall_logo
// with a height of 400 puts the stores at 158 to 558 and the brands at 583, ending m_starty at
// 750.
void LQMarketHomeView::reloadScrollView(qreal flagshipHeight) {
    m_starty = kPagerBottom;
    for (const QString &name : m_sortArray) {
        QWidget *module = moduleNamed(name);
        if (!module) continue;
        const QRectF f = View::frame(module);
        const qreal height = name == QLatin1String("mall_brand") ? flagshipHeight : f.height();
        View::setFrame(module, QRectF(f.x(), m_starty + kModuleGap, f.width(), height));
        m_starty = m_starty + kModuleGap + height;
    }
    m_contentScrollView->setContentSize(QSizeF(View::frame(this).width(), m_starty));
    // A place still to reach is reached now, unless the shopper has moved away from it.
    if (m_keptPlace && m_contentScrollView->contentOffset().y() != m_placeShown) m_keptPlace.reset();
    goToKeptPlace();
}

void LQMarketHomeView::keepPlace(qreal y) {
    m_keptPlace = y;
    goToKeptPlace();
}

// Clamps the wanted place into the scroll range and shows it; the place is forgotten only once
// reached exactly. Example: kept 900 with a largest offset of 600 shows 600 and remembers it in
// m_placeShown; once the modules grow to allow 1000, the next reloadScrollView reaches 900 and
// clears it.
void LQMarketHomeView::goToKeptPlace() {
    if (!m_keptPlace) return;
    const qreal y = std::clamp(*m_keptPlace, m_contentScrollView->minimumContentOffset().y(),
                               m_contentScrollView->maximumContentOffset().y());
    m_contentScrollView->setContentOffset(QPointF(0, y));
    m_placeShown = y;
    if (y == *m_keptPlace) m_keptPlace.reset();
}

// A touch taken away from the image, as by a drag of the pager, is no tap. The tag is the page
// index set in scrollView().
void LQMarketHomeView::imageViewStoppedTracking(LQTouchImageView *view) {
    if (view->touchWasTakenAway()) return;
    // Each event reaches the delegate only while the weak delegate is still there; otherwise it is
    // dropped.
    if (auto *delegate = m_delegate.get()) delegate->pushPeriodSaleViewControllerEvent(View::tag(view));
}

void LQMarketHomeView::clickMetroViewPushEvent(int index) {
    if (auto *delegate = m_delegate.get()) delegate->pushMetroListViewEvent(index);
}

void LQMarketHomeView::popFlagshipStoresViewDetail(int index) {
    if (auto *delegate = m_delegate.get()) delegate->pushMarkFlagshipStoresViewEvent(index);
}

void LQMarketHomeView::popBrandsStoresViewDetail(int index) {
    if (auto *delegate = m_delegate.get()) delegate->pushBrandsStoresViewEvent(index);
}

// ---- LQMarkClassHomeView

LQMarkClassHomeView::LQMarkClassHomeView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    // The picks block starts 545 high and serves as the table header, so it scrolls with the rows.
    m_classRecommendView = new LQClassRecommendView(QRectF(0, 0, 320, 545));
    View::setBackgroundColor(m_classRecommendView, Color::whiteColor());
    m_marketClassTableView = new TableView(TableView::Style::Plain, this);
    m_marketClassTableView->setObjectName(QStringLiteral("marketClassTableView"));
    View::setFrame(m_marketClassTableView, QRectF(0, 0, frame.width(), frame.height()));
    m_marketClassTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_marketClassTableView->setDataSource(this);
    m_marketClassTableView->setDelegate(this);
    m_marketClassTableView->setTableHeaderView(m_classRecommendView);
    m_marketClassTableView->show();
}

// The table is reloaded only once at least three products are held, since it always asks for three
// rows and each row reads its own product; a shorter list is stored but leaves the table as it
// was.
void LQMarkClassHomeView::setViewData(const QList<LQ_MallProductItemData> &hotData) {
    m_hotDataArray = hotData;
    if (m_hotDataArray.size() >= 3) m_marketClassTableView->reloadData();
}

void LQMarkClassHomeView::setClassRecommendViewData(const QList<LQ_MallNewData> &picks) {
    m_classRecommendView->setClassRecommendViewData(picks);
    // The block's height follows its picks: the table lays its rows out below it again.
    m_marketClassTableView->setTableHeaderView(m_classRecommendView);
}

void LQMarkClassHomeView::setViewTitle(const QString &name) {
    // The category name gets a fixed suffix in the title label under the picks block.
    m_classRecommendView->footView()->titleLabel()->setText(name + QStringLiteral("热销榜"));
}

// All rows share one identifier. A reused cell loses every content subview before a new product
// row is added, so it never shows two; the rank label reads row plus one, 1 to 3. With fewer than
// three products the cell stays empty.
TableViewCell *LQMarkClassHomeView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("CellIdentifier");
    TableViewCell *cell = tableView->dequeueReusableCell(identifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Subtitle, identifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    for (QWidget *child : View::subviews(cell->contentView())) delete child;
    if (m_hotDataArray.size() >= 3) {
        auto *row = new LQHotGoodsCellView(QRectF(10, 0, 300, 100), cell->contentView());
        row->numberLabel()->setText(QString::number(indexPath.row + 1));
        row->setGoodCellData(m_hotDataArray.at(indexPath.row));
        row->show();
    }
    return cell;
}
