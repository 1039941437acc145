/*
 * Tests the mall's views and screens one at a time: the home's module layout and advertisement
 * timer, a category page's hot rows, the picks screen with its step to the next category, and the
 * flagship store list. Anonymous helpers build element and product lists from JSON objects, so
 * each test can choose how many items it feeds in. The picks and store tests use the MallTest
 * fixture, with its sandbox or a started shell, put screens in a window and process events before
 * reading layout. The timer test runs on the virtual clock and resets the class-wide tick counter
 * first, because that count carries across every home view in the process.
 */
#include "MallTestSupport.h"

#include "api/LQNetworkingImageView.h"
#include "platform/Clock.h"
#include "views/Labels.h"

namespace {

LQ_MallNewData element(const QJsonObject &object) { return LQ_MallNewData(object); }

// Each element is named prefix plus index, has type "category" and a category_id of 100 plus
// index; elements(3) yields item0 to item2 with ids 100 to 102.
QList<LQ_MallNewData> elements(int count, const QString &prefix = QStringLiteral("item")) {
    QList<LQ_MallNewData> out;
    for (int i = 0; i < count; ++i)
        out << element(QJsonObject{{"name", QStringLiteral("%1%2").arg(prefix).arg(i)},
                                   {"type", "category"},
                                   {"category_id", QString::number(100 + i)}});
    return out;
}

// Product ids start at 3001 and names at 商品0, all priced "99.00"; products(2) yields 3001 and
// 3002.
QList<LQ_MallProductItemData> products(int count) {
    QList<LQ_MallProductItemData> out;
    for (int i = 0; i < count; ++i)
        out << LQ_MallProductItemData(QJsonObject{{"product_id", QString::number(3001 + i)},
                                                  {"product_name", QStringLiteral("商品%1").arg(i)},
                                                  {"sale_price", "99.00"}});
    return out;
}

}  // namespace

// Module names place their views 25 points apart in the answer's order; unknown names leave
// no gap; the flagship block's new height moves everything below it.
TEST(MallHomeView, ModulesFollowTheSortOrderAndMoveWithTheFlagshipBlock) {
    struct Case {
        QStringList sort;
        QList<qreal> tops;
        qreal height;
    };
    // The tops read as 158 for the first module, then each module above adds its height plus 25:
    // logo 167, hot products 308, brand 316. The empty sort checks only the content height, 133,
    // because a height of 0 skips that check.
    const QList<Case> cases = {
        {{"mall_logo", "mall_event_metro"}, {158, 158 + 167 + 25}, 0},
        {{"hot_products", "bogus", "mall_brand", "mall_logo"}, {158, 158 + 308 + 25, 158 + 308 + 25 + 316 + 25}, 0},
        {{}, {}, 133},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.sort.join(QLatin1Char(','))));
        LQMarketHomeView home(QRectF(0, 0, 320, 414));
        home.setMarketHomeViewModuleSort(c.sort, {}, {});
        QList<qreal> tops;
        for (const QString &name : c.sort) {
            // Names with no accessor map to nullptr and are skipped, so the "bogus" case expects
            // three tops for four names.
            QWidget *module = name == "mall_logo"          ? static_cast<QWidget *>(home.recommendedBrandsView())
                              : name == "mall_event_metro" ? static_cast<QWidget *>(home.metroView())
                              : name == "hot_products"     ? static_cast<QWidget *>(home.markHotView())
                              : name == "mall_brand"       ? static_cast<QWidget *>(home.markFlagshipStoresView())
                                                           : nullptr;
            if (module) tops << View::frame(module).y();
        }
        EXPECT_EQ(tops, c.tops);
        if (c.height > 0) {
            EXPECT_EQ(home.contentScrollView()->contentSize().height(), c.height);
        }
    }
    LQMarketHomeView home(QRectF(0, 0, 320, 414));
    home.setMarketHomeViewModuleSort({"mall_brand", "mall_logo"}, {}, {});
    // A flagship height of 200 puts the brand tiles at 158 + 200 + 25 = 383, and the content ends
    // 167 below them, at 550.
    home.reloadScrollView(200);
    EXPECT_EQ(View::frame(home.markFlagshipStoresView()), QRectF(0, 158, 320, 200));
    EXPECT_EQ(View::frame(home.recommendedBrandsView()).y(), 158 + 200 + 25);
    EXPECT_EQ(home.contentScrollView()->contentSize().height(), 158 + 200 + 25 + 167);
}

// Every 6 seconds of the platform clock the pager moves on, wrapping after the last; the very
// first firing of the process moves nothing, a later page moves at its first firing.
TEST(MallHomeView, TheAdvertisementTimerRunsOnTheClock) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    // The counter is static and shared by every home view, so it must be zeroed before the first
    // view's first firing.
    LQMarketHomeView::setTickCounter(0);
    Window window;
    auto *home = new LQMarketHomeView(QRectF(0, 0, 320, 414), &window);
    window.show();
    home->setScrollViewAttribute(elements(3));
    TestSupport::processEvents();
    // Setting the ads fired once: the counter reads 1 and the page stays 0, because that firing
    // was the first of the process.
    EXPECT_EQ(LQMarketHomeView::tickCounter(), 1);
    EXPECT_EQ(home->currentPageIndex(), 0);
    QList<int> pages;
    for (int i = 0; i < 4; ++i) {
        clock.advance(6);
        TestSupport::processEvents();
        pages << home->currentPageIndex();
    }
    // With three pages, four 6-second steps go 1, 2, wrap to 0, then 1.
    EXPECT_EQ(pages, (QList<int>{1, 2, 0, 1}));
    EXPECT_EQ(home->adsPageControl()->currentPage(), 1);

    auto *later = new LQMarketHomeView(QRectF(0, 0, 320, 414), &window);
    later->setScrollViewAttribute(elements(2));
    TestSupport::processEvents();
    // This view's first firing moves it to page 1, because the shared counter is already past
    // zero.
    EXPECT_EQ(later->currentPageIndex(), 1);
    // A page that goes takes its timer with it.
    delete home;
    clock.advance(6);
    TestSupport::processEvents();
    // The next step wraps this two-page view from 1 back to 0, so its own timer outlived the
    // deleted view's.
    EXPECT_EQ(later->currentPageIndex(), 0);
    EXPECT_TRUE(later->timerRunning());

    // Without advertisements nothing starts.
    LQMarketHomeView empty(QRectF(0, 0, 320, 414));
    empty.setScrollViewAttribute({});
    EXPECT_FALSE(empty.timerRunning());
    EXPECT_EQ(empty.adScrollView()->pageViews().size(), 0);
}

// A category page lists three rows only once its list holds three products.
TEST(MallCategoryPage, ThreeRowsFilledOnlyFromThreeProducts) {
    // 2, 3 and 20 sit below, at and above the threshold: the rows always number 3, but they are
    // filled only from 3 products.
    for (int count : {2, 3, 20}) {
        SCOPED_TRACE(count);
        Window window;
        auto *page = new LQMarkClassHomeView(QRectF(0, 0, 320, 414), &window);
        window.show();
        page->setViewTitle("护肤");
        page->setViewData(products(count));
        // The table is scrolled so its rows come into view before their cells are read.
        page->marketClassTableView()->setContentOffset(QPointF(0, 545));
        TestSupport::processEvents();
        // The footer title is the page title followed by 热销榜.
        EXPECT_EQ(page->classRecommendView()->footView()->titleLabel()->text(), "护肤热销榜");
        EXPECT_EQ(page->marketClassTableView()->numberOfRowsInSection(0), 3);
        QStringList numbers;
        for (int row = 0; row < 3; ++row) {
            TableViewCell *cell = page->marketClassTableView()->cellForRowAtIndexPath({0, row});
            // A missing cell or cell view adds nothing, so fewer than 3 products leaves the list
            // empty.
            auto *view = cell ? cell->contentView()->findChild<LQHotGoodsCellView *>() : nullptr;
            if (view) numbers << view->numberLabel()->text();
        }
        EXPECT_EQ(numbers, count >= 3 ? QStringList({"1", "2", "3"}) : QStringList());
    }
}

// Picks of one category: rows, the last row's picks and where the next-category button sits.
TEST_F(MallTest, PicksScreenLaysOutZeroToFivePicks) {
    useSandbox();
    QJsonArray top;
    QJsonObject data;
    // Category n is labelled cN, and its picks are stored in data under that label, so categories
    // c0 to c5 hold 0 to 5 picks.
    for (int n = 0; n <= 5; ++n) {
        const QString label = QStringLiteral("c%1").arg(n);
        top.append(QJsonObject{{"name", QStringLiteral("类%1").arg(n)}, {"label", label}});
        QJsonArray picks;
        for (int i = 0; i < n; ++i) picks.append(QJsonObject{{"name", QString::number(i)}, {"type", "category"}});
        data.insert(label, picks);
    }
    top.append(QJsonObject{{"name", "末"}, {"label", "last"}});  // every case has a next category
    data.insert("mall_shopping_guide", top);
    struct Case {
        int picks;
        int rows;
        bool footer;
        bool buttonInRow;
    };
    // The button sits in a row instead of the footer only for 1 and 4 picks; the footer is absent
    // in exactly those cases.
    const QList<Case> cases = {{0, 0, true, false}, {1, 1, false, true}, {2, 1, true, false},
                               {3, 2, true, false}, {4, 3, false, true}, {5, 3, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picks);
        Window window;
        auto *screen = new LanQiRecommendDetailViewController;
        screen->setMallHomeDataObject(LQ_MallHomeData(data));
        // The page index is one-based over the guide list: index n + 1 shows 类n, as the title
        // check confirms.
        screen->setPageIndex(c.picks + 1);
        auto *nav = new NavigationController(screen);
        window.setRootViewController(nav);
        window.show();
        TestSupport::processEvents();
        EXPECT_EQ(shownTitle(screen), QStringLiteral("小琪类%1推荐").arg(c.picks));
        TableView *table = screen->recommendDetailTableView();
        EXPECT_EQ(table->numberOfRowsInSection(0), c.rows);
        EXPECT_EQ(table->tableFooterView() != nullptr, c.footer);
        bool button = false;
        for (int row = 0; row < c.rows; ++row) {
            // Each row is scrolled to the top before it is read, so its cell exists.
            table->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Top, false);
            if (auto *cell = dynamic_cast<LQRecommendDetailCell *>(table->cellForRowAtIndexPath({0, row})))
                button = button || (cell->refreshButton() && cell->refreshButton()->isVisible());
        }
        EXPECT_EQ(button, c.buttonInRow);
    }
}

// Stepping on with the footer button: the title, the picks and the footer follow; the last
// category offers no button.
TEST_F(MallTest, PicksStepOnToTheNextCategory) {
    useSandbox();
    Window window;
    auto *screen = new LanQiRecommendDetailViewController;
    screen->setMallHomeDataObject(LQ_MallHomeData(m_shop->fixtureData("mall/home_v2.json")));
    // Index 5 shows 男士 with a footer button to 母婴; after the tap, index 6 is the last category, so
    // it has no next string and no footer.
    screen->setPageIndex(5);
    auto *nav = new NavigationController(screen);
    window.setRootViewController(nav);
    window.show();
    TestSupport::processEvents();
    EXPECT_EQ(shownTitle(screen), "小琪男士推荐");
    ASSERT_TRUE(screen->recommendDetailTableView()->tableFooterView());
    auto *button = screen->recommendDetailTableView()->tableFooterView()->findChild<Button *>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->title(), "母婴推荐");
    tap(button);
    EXPECT_EQ(screen->pageIndex(), 6);
    EXPECT_EQ(shownTitle(screen), "小琪母婴推荐");
    EXPECT_EQ(screen->recommendDetaArray().size(), 3);
    EXPECT_FALSE(screen->nextCatagoryString().has_value());
    EXPECT_EQ(screen->recommendDetailTableView()->tableFooterView(), nullptr);
}

// The shopper scrolls down to the button on to the next category: that category starts at its
// top, at both heights.
TEST_F(MallTest, TheNextCategoryStartsAtItsTop) {
    useSandbox();
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        Window window;
        window.resize(320, height);
        auto *screen = new LanQiRecommendDetailViewController;
        screen->setMallHomeDataObject(LQ_MallHomeData(m_shop->fixtureData("mall/home_v2.json")));
        screen->setPageIndex(1);
        auto *nav = new NavigationController(screen);
        window.setRootViewController(nav);
        window.show();
        TestSupport::processEvents();
        TableView *table = screen->recommendDetailTableView();
        // Scrolling to the maximum offset brings the button to the next category into view.
        table->setContentOffset(table->maximumContentOffset());
        TestSupport::processEvents();
        ASSERT_GT(table->contentOffset().y(), 0);
        Button *next = nullptr;
        // The button is looked up by title among all visible buttons, wherever the layout placed
        // it.
        for (Button *button : screen->view()->findChildren<Button *>())
            if (button->isVisible() && button->title() == QStringLiteral("彩妆推荐")) next = button;
        ASSERT_TRUE(next);
        tap(next);
        EXPECT_EQ(shownTitle(screen), "小琪彩妆推荐");
        // After the step, the table's offset must be back at zero, even though it was at its
        // maximum before the tap.
        EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
    }
}

// The flagship-store list numbers its banners; a row opens its store.
TEST_F(MallTest, StoreListNumbersTheStoresAndOpensThem) {
    start();
    auto stores = recordScreen("FlagshipStoreViewController");
    auto *list = new LanQiBrandShopListViewController;
    // The rows come from the home fixture's brand shops, which number 4.
    list->setDataArray(LQ_MallHomeData(m_shop->fixtureData("mall/home_v2.json")).mall_brand_shop());
    tab(0)->pushViewController(list, false);
    TestSupport::processEvents();
    EXPECT_EQ(shownTitle(list), "品牌旗舰店推荐");
    TableView *table = list->shopListTableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    auto *cell = dynamic_cast<LQBrandShopListCell *>(table->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(cell);
    // Row 2 shows "3": the numbering is one-based.
    EXPECT_EQ(cell->numberLabel()->text(), "3");
    table->tapRowAtIndexPath({0, 2});
    TestSupport::processEvents();
    ASSERT_EQ(stores->size(), 1);
    EXPECT_EQ(stores->first().value("title"), "yurongtang");
    // The store opens with a title but with no brand_id among its parameters.
    EXPECT_FALSE(stores->first().value("parms").toMap().contains("brand_id"));
}
