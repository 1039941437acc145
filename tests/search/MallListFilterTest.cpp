/*
 * Tests the mall list's filter screen: which tabs it shows for a given origin, how each tab's
 * facet request is formed, what is preselected, and what 完成 hands back. openFilter seeds the
 * process-wide FilterDataManager with facet lists, the list's current ids and its last-applied
 * selection. It then empties the URL cache and the sandbox log, opens the screen through
 * Go2PageUtility with a RecordingList as delegate, and waits until the screen is visible, settled
 * and holds brand keys. The helpers tap rows, headers and tabs by geometry, and lastFacetForm
 * exposes the newest mall/filter.json form so each step's request can be compared. A second
 * fixture opens the screen from a real mall list and checks that list's reload.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <array>

#include "SearchTestSupport.h"
#include "api/FilterDataManager.h"
#include "api/LQURLCache.h"
#include "mall/MallFilterResultListViewController.h"
#include "mall/MallScreens.h"
#include "search/LQMallListFilterViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/views/FilterCells.h"
#include "shell/views/FilterPages.h"
#include "shell/views/MallListFilterDelegate.h"
#include "shell/views/YKProgressHUD.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageView.h"

namespace {

using Items = std::array<std::optional<FilterItemData>, 4>;

// The list's side of the hand-back: records what "完成" sends.
class RecordingList : public QObject, public LQMallListFilterViewControllerDelegate {
public:
    // Stores one entry per call in argument order: brand, category, function, price. Index 3 is
    // therefore the price in the tests.
    void reloadMallListWithBrandItem(const std::optional<FilterItemData> &brand,
                                     const std::optional<FilterItemData> &category,
                                     const std::optional<FilterItemData> &function,
                                     const std::optional<FilterItemData> &price) override {
        calls << Items{brand, category, function, price};
    }
    // Stays empty when 完成 is never pressed, which is how cancelling is checked.
    QList<Items> calls;
};

// Builds a facet array of id/name objects in the shape the store's filter data takes. Names are
// read as UTF-8.
QJsonArray facetOf(const QList<QPair<const char *, const char *>> &entries) {
    QJsonArray out;
    for (const auto &entry : entries)
        out.append(QJsonObject{{"id", entry.first}, {"name", QString::fromUtf8(entry.second)}});
    return out;
}

// Default facets hold three entries of each kind. The one-brand list shows that a single brand
// drops the brand tab.
const QJsonArray kThreeBrands = facetOf({{"101", "水漾"}, {"102", "花间集"}, {"103", "雪肌坊"}});
const QJsonArray kOneBrand = facetOf({{"102", "花间集"}});
const QJsonArray kThreeCategories = facetOf({{"12", "爽肤水"}, {"13", "面霜"}, {"15", "面膜"}});
const QJsonArray kThreeFunctions = facetOf({{"1", "补水保湿"}, {"2", "美白"}, {"4", "抗皱"}});

// An opener item as a variant map with filterType, itemID and name. The tests pass a null id to
// give an item with no id.
QVariant itemValue(const QString &type, const QVariant &id, const QString &name = {}) {
    return QVariantMap{{"filterType", type}, {"itemID", id}, {"name", name}};
}

// What the list holds when it opens the screen: its origin and its last-applied selection.
struct Origin {
    // Facets default to the full lists, and every id starts unset.
    QJsonArray brands = kThreeBrands, categories = kThreeCategories, functions = kThreeFunctions;
    FilterDataManager::Text brandID, categoryID, functionID;
    // In openFilter, an unset last id falls back to the matching origin id. The last prices have
    // no such fallback.
    FilterDataManager::Text lastBrandID, lastCategoryID, lastFunctionID, lastMinPrice, lastMaxPrice;
};

class MallListFilterTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // Reset before start() so the app begins without facets left over from other tests.
        FilterDataManager::sharedFilterDataManager().reset();
        start();
    }
    void TearDown() override {
        SearchTest::TearDown();
        // Runs after the base teardown and removes the filter screen's registration by name, then
        // resets the store again.
        ScreenRegistry::unregisterScreen("LQMallListFilterViewController");
        FilterDataManager::sharedFilterDataManager().reset();
    }

    LQMallListFilterViewController *openFilter(const Origin &origin, const QVariant &brandItem = {},
                                               const QVariant &categoryItem = {}, const QVariant &functionItem = {},
                                               const QVariant &priceItem = {}) {
        // Seeds everything the screen reads when it opens: the facet lists, the origin ids, and
        // the last-applied selection.
        FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
        store.setFilterData(QJsonObject{
            {"brand", origin.brands}, {"category", origin.categories}, {"function", origin.functions}});
        store.setBrandID(origin.brandID);
        store.setCategoryID(origin.categoryID);
        store.setFunctionID(origin.functionID);
        store.setLastMallBrandID(origin.lastBrandID ? origin.lastBrandID : origin.brandID);
        store.setLastMallCategoryID(origin.lastCategoryID ? origin.lastCategoryID : origin.categoryID);
        store.setLastMallFunctionID(origin.lastFunctionID ? origin.lastFunctionID : origin.functionID);
        store.setLastMallMinPrice(origin.lastMinPrice);
        store.setLastMallMaxPrice(origin.lastMaxPrice);
        // The cache and the request log are cleared just before opening, so every request counted
        // afterwards comes from this screen.
        forgetAnswers();
        m_server.clearRequests();
        // The four variants are the opener's current items. m_list receives whatever 完成 hands
        // back.
        Go2PageUtility::go2MallListFilterControllerWithItems(brandItem, categoryItem, functionItem, priceItem,
                                                             QString(), &m_list);
        TestSupport::processEvents();
        // The screen must sit on top of a modally presented navigation controller. Otherwise null
        // is returned, and callers assert on that.
        auto *nav = qobject_cast<NavigationController *>(presentedScreen());
        if (!nav) return nullptr;
        auto *screen = dynamic_cast<LQMallListFilterViewController *>(nav->topViewController());
        if (!screen) return nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([screen] { return screen->isVisible(); }));
        // settled waits for no retained loader and no running product-list action. A false result
        // here means the wait timed out.
        EXPECT_TRUE(settled(screen));
        // The brand list the screen fetches first, without a loader.
        if (LQMallListFilterBrandsController *brands = screen->tabController()->brandCtrl()) {
            EXPECT_TRUE(TestSupport::waitUntil([brands] { return !brands->allKeys().isEmpty(); }));
        }
        // The returned screen has its brand keys when the brand page exists; without a brand tab,
        // that wait is skipped.
        return screen;
    }

    // Facet answers are kept a day: a form asked before would not reach the sandbox.
    static void forgetAnswers() {
        if (LQURLCache *cache = LQURLCache::sharedURLCache()) cache->removeAllCachedResponses();
    }
    // Null once the modal has been dismissed, which the tests wait for after 完成 or cancel.
    ViewController *presentedScreen() const { return m_window->rootViewController()->modalViewController(); }

    // Waits, so it returns false only on timeout. Settled means no loading view is retained and
    // the tab controller's product-list action is either absent or idle.
    static bool settled(LQMallListFilterViewController *screen) {
        return TestSupport::waitUntil([screen] {
            LQMallListFilterTabBarController *tabs = screen->tabController();
            return screen->g_loadingViewRetainCount() == 0 &&
                   (!tabs->mallProductListAction() || !tabs->mallProductListAction()->isRequesting());
        });
    }

    static QStringList tabTitles(LQMallListFilterViewController *screen) {
        // Titles in tab bar order, which is how each case's expected list is written.
        QStringList titles;
        for (FilterTabImageAndTitleView *view : screen->tabController()->filterTabBar()->itemViews())
            titles << view->titleLabel()->text();
        return titles;
    }
    static FilterTabImageAndTitleView *tabView(LQMallListFilterViewController *screen, int index) {
        return screen->tabController()->filterTabBar()->itemViews().value(index);
    }
    // A tab counts as marked when its item view has an image view. An index past the last tab also
    // gives false, because value() returns null there.
    static bool marked(LQMallListFilterViewController *screen, int index) {
        FilterTabImageAndTitleView *view = tabView(screen, index);
        return view && view->imageView();
    }
    void switchTo(LQMallListFilterViewController *screen, int index) {
        tap(tabView(screen, index));
        // Every tab switch waits for the screen to settle, so any facet request the switch sends
        // has finished before the next check.
        EXPECT_TRUE(settled(screen));
    }
    static void tapRow(TableView *table, const IndexPath &path) {
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        // Row rectangles are in content coordinates. After scrolling, the current vertical offset
        // is subtracted to get a point inside the visible table.
        const QRectF row = table->rectForRowAtIndexPath(path).translated(0, -table->contentOffset().y());
        Finger(table).tap(row.center().toPoint());
        TestSupport::processEvents();
    }
    static void tapHeader(TableView *table, int section) {
        // Applies the same offset correction as tapRow but does not scroll first, so the header
        // must already be on screen. The tap lands 30 points in from the header's right end.
        const QRectF rect = table->rectForHeaderInSection(section).translated(0, -table->contentOffset().y());
        Finger(table).tap(QPointF(rect.right() - 30, rect.center().y()).toPoint());
        TestSupport::processEvents();
    }
    // The right bar view is 完成. Tapping it hands the choices to the delegate and dismisses the
    // screen.
    static void done(LQMallListFilterViewController *screen) { tap(screen->navigationItem()->rightBarView()); }

    QMap<QString, QString> lastFacetForm() const {
        // Returns an empty map if no facet request went out since the log was last cleared.
        const auto requests = requestsTo("mall/filter.json");
        return requests.isEmpty() ? QMap<QString, QString>() : requests.last().fieldMap;
    }

    RecordingList m_list;
};

TEST_F(MallListFilterTest, TabsFollowTheOriginFacetsAndIds) {
    struct Case {
        const char *name;
        Origin origin;
        QStringList tabs;
        int facetRequests;
    };
    Origin none;
    Origin onCategory;
    onCategory.categoryID = QString("1");
    Origin onFunctionFewBrands;
    onFunctionFewBrands.functionID = QString("1");
    onFunctionFewBrands.brands = kOneBrand;
    Origin priceOnly;
    priceOnly.brands = kOneBrand;
    priceOnly.categoryID = QString("1");
    priceOnly.functionID = QString("1");
    // Each origin id that is set removes its own tab, and a facet with a single brand removes the
    // brand tab. For example, a function id plus one brand leaves only 分类 and 价格. With only the
    // price tab left, no facet request is sent at all.
    const Case cases[] = {
        {"a brand list's three facets", none, {"品牌", "分类", "功效", "价格"}, 1},
        {"a category list", onCategory, {"品牌", "功效", "价格"}, 1},
        {"a function list with one brand", onFunctionFewBrands, {"分类", "价格"}, 1},
        {"price only", priceOnly, {"价格"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LQMallListFilterViewController *screen = openFilter(c.origin);
        ASSERT_TRUE(screen);
        EXPECT_EQ(shownTitle(screen), "筛选");
        EXPECT_EQ(tabTitles(screen), c.tabs);
        EXPECT_EQ(screen->tabController()->viewControllers().size(), c.tabs.size());
        EXPECT_EQ(requestsTo("mall/filter.json").size(), c.facetRequests);
        // With only the price tab, that page shows at once with its 8 bands.
        if (c.facetRequests == 0) {
            EXPECT_TRUE(screen->tabController()->priceCtrl()->isVisible());
            EXPECT_EQ(screen->tabController()->priceCtrl()->tableView()->numberOfRowsInSection(0), 8);
        }
        // The left bar cancels. The screen has to be gone before the next case opens another one.
        tap(screen->navigationItem()->leftBarView());
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !presentedScreen(); }));
    }
    // No case ever pressed 完成, so the delegate was never called.
    EXPECT_TRUE(m_list.calls.isEmpty());
}

TEST_F(MallListFilterTest, TheFirstPagesFacetFillsEveryPage) {
    Origin origin;
    origin.categoryID = QString("1");
    // The list hands its own ids as the opener's items.
    LQMallListFilterViewController *screen = openFilter(origin, itemValue("brands", QVariant()),
                                                        itemValue("categories", "1"));
    ASSERT_TRUE(screen);
    LQMallListFilterTabBarController *tabs = screen->tabController();
    ASSERT_TRUE(TestSupport::waitUntil([tabs] { return !tabs->brandCtrl()->allKeys().isEmpty(); }));
    // The brand page is first: its facet with the origin category, one row, no price.
    EXPECT_EQ(lastFacetForm(), (QMap<QString, QString>{{"category_id", "1"}, {"sort", "11"}, {"page", "1"},
                                                        {"rows_per_page", "1"}}));
    // The one facet answer counts as the brand page's. The function page still reports a pending
    // first load.
    EXPECT_EQ(screen->firstLoadfilterFilterType(), "brands");
    EXPECT_FALSE(tabs->isBrandFirstLoad());
    EXPECT_TRUE(tabs->isFunctionFirstLoad());
    // Face care by the brands' letters: no perfume-only brand ("R").
    EXPECT_EQ(tabs->brandCtrl()->allKeys().first(), "H");
    EXPECT_FALSE(tabs->brandCtrl()->allKeys().contains("R"));
    // The function page is nonetheless filled from that same answer, which is what the test's name
    // states.
    EXPECT_FALSE(tabs->functionCtrl()->allFunctions().isEmpty());
    // The brand list was fetched first, since the store had none.
    EXPECT_EQ(requestsTo("mall/brands.json").size(), 1);
}

// The brand page's rows and headers span the list; its section index lies over their right
// ends with nothing drawn behind its letters, so the rows show white there, not a grey column.
TEST_F(MallListFilterTest, BrandRowsSpanTheListUnderItsSectionIndex) {
    LQMallListFilterViewController *screen = openFilter(Origin{});
    ASSERT_TRUE(screen);
    LQMallListFilterBrandsController *brands = screen->tabController()->brandCtrl();
    ASSERT_TRUE(brands);
    TableView *table = brands->tableView();
    // At least three sections are needed, because the loop below checks the first row of each of
    // three sections.
    ASSERT_GE(table->numberOfSections(), 3);
    TestSupport::processEvents(20);
    const int width = table->width();
    // The section index is found by its object name and must reach exactly the table's right edge.
    auto *index = table->findChild<QWidget *>(QStringLiteral("lanqi_sectionIndex"));
    ASSERT_TRUE(index && index->isVisible());
    EXPECT_EQ(index->geometry().right() + 1, width);
    const QImage shown = table->grab().toImage();
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE(section);
        auto *row = qobject_cast<BrandFilterItemCell *>(table->cellForRowAtIndexPath({section, 0}));
        ASSERT_TRUE(row);
        // Neither the row nor its background button is narrowed to leave room for the index, so
        // both reach under the letters.
        EXPECT_EQ(row->width(), width);
        EXPECT_EQ(row->bgImageBtn()->width(), width);
        EXPECT_GT(row->bgImageBtn()->width(), index->x());
        const QRectF rect = table->rectForRowAtIndexPath({section, 0}).translated(0, -table->contentOffset().y());
        // Beside the letters, at the list's edge: the row's own colour.
        const QColor edge = shown.pixelColor(width - 2, int(rect.center().y()));
        const QColor middle = shown.pixelColor(width / 2, int(rect.center().y()));
        EXPECT_EQ(edge, middle);
        // The test owns the returned header widget and deletes it at the end of each pass.
        const std::unique_ptr<QWidget> header(brands->viewForHeaderInSection(table, section));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->width(), width);
    }
    TestSupport::saveScreenshot(m_window.get(), "mall_filter_brands");
}

TEST_F(MallListFilterTest, PriceIsPreselectedFromBandBoundsOnly) {
    struct Case {
        const char *name;
        const char *minPrice, *maxPrice;
        int markedRow;  // -1: none
    };
    // Only 100 / 199.99 are a band's bounds, drawn as row 2. The pair 100 / 199 fits no band, so
    // no row is marked.
    const Case cases[] = {{"band bounds", "100", "199.99", 2}, {"bounds that are no band", "100", "199", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_list.calls.clear();
        Origin origin;
        origin.lastMinPrice = QString(c.minPrice);
        origin.lastMaxPrice = QString(c.maxPrice);
        // The opener's price item carries neither an id nor a name.
        const QVariant openerPrice = itemValue("price", QVariant(), QString());
        LQMallListFilterViewController *screen = openFilter(origin, {}, {}, {}, openerPrice);
        ASSERT_TRUE(screen);
        // The bounds differ from the origin's: the tab is marked either way.
        EXPECT_TRUE(marked(screen, 3));
        switchTo(screen, 3);
        LQMallListPriceFilterController *page = screen->tabController()->priceCtrl();
        ASSERT_TRUE(page->isVisible());
        // Exactly the expected row shows its check image; the streamed row number identifies any
        // failing row.
        for (int row = 0; row < 8; ++row) {
            auto *cell = qobject_cast<PriceFilterItemCell *>(page->tableView()->cellForRowAtIndexPath({0, row}));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->selectedImageView()->isVisible(), row == c.markedRow) << row;
        }
        done(screen);
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_list.calls.isEmpty(); }));
        // Index 3 of the recorded call is the price.
        const std::optional<FilterItemData> price = m_list.calls.first()[3];
        ASSERT_TRUE(price);
        if (c.markedRow >= 0) {
            // The drawn preselected row stands as a fresh, complete item.
            EXPECT_EQ(price->name(), "100-199");
            // Band ids run one ahead of rows: row 2 gives id 3 here, and row 4 gives id 5 in the
            // next test.
            EXPECT_EQ(price->itemID(), QString("3"));
        } else {
            // The opener's item, untouched.
            EXPECT_EQ(price->name(), "");
            EXPECT_FALSE(price->itemID());
        }
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !presentedScreen(); }));
    }
}

TEST_F(MallListFilterTest, AChoiceMarksItsTabAReTapWithdrawsItAndDoneHandsBackThreeKinds) {
    // The opener's category has a name but no id, so it can be recognised if it comes back
    // untouched.
    const QVariant openerCategory = itemValue("categories", QVariant(), "opener");
    LQMallListFilterViewController *screen = openFilter(Origin{}, itemValue("brands", QVariant()), openerCategory,
                                                        itemValue("functions", QVariant()), itemValue("price", QVariant()));
    ASSERT_TRUE(screen);
    LQMallListFilterTabBarController *tabs = screen->tabController();
    TableView *brands = tabs->brandCtrl()->tableView();
    ASSERT_TRUE(brands->isVisible());
    // "H": 花间集.
    const int h = int(tabs->brandCtrl()->allKeys().indexOf("H"));
    ASSERT_GE(h, 0);
    tapRow(brands, {h, 0});
    // Row 0 of section H is brand 102. The screen and the tab controller each record the choice.
    EXPECT_EQ(screen->selectedBrandID(), "102");
    EXPECT_EQ(tabs->brandID(), "102");
    EXPECT_TRUE(marked(screen, 0));
    // Again: withdrawn, the tab stays selected without its marker.
    tapRow(brands, {h, 0});
    EXPECT_EQ(screen->selectedBrandID(), "");
    EXPECT_EQ(tabs->brandID(), "");
    EXPECT_FALSE(marked(screen, 0));
    // The title keeps the selected-tab colour while the marker is gone.
    EXPECT_EQ(tabView(screen, 0)->titleLabel()->textColor(), Color::rgb(237, 20, 91));
    // A fresh price band.
    switchTo(screen, 3);
    tapRow(tabs->priceCtrl()->tableView(), {0, 4});
    EXPECT_TRUE(marked(screen, 3));
    done(screen);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_list.calls.isEmpty(); }));
    ASSERT_EQ(m_list.calls.size(), 1);
    const Items items = m_list.calls.first();
    // Only brand, category and price are required to be present in the hand-back.
    ASSERT_TRUE(items[0] && items[1] && items[3]);
    // The brand handed back has no id but carries the name of the brand tapped earlier.
    EXPECT_EQ(items[0]->name(), "花间集");
    EXPECT_FALSE(items[0]->itemID());
    // The category was never touched, so the opener's item returns as it came in.
    EXPECT_EQ(items[1]->name(), "opener");
    EXPECT_EQ(items[3]->name(), "300-399");
    EXPECT_EQ(items[3]->itemID(), QString("5"));
    EXPECT_TRUE(TestSupport::waitUntil([this] { return !presentedScreen(); }));
}

TEST_F(MallListFilterTest, CancelTellsTheListNothing) {
    LQMallListFilterViewController *screen = openFilter(Origin{});
    ASSERT_TRUE(screen);
    LQMallListFilterTabBarController *tabs = screen->tabController();
    tapRow(tabs->brandCtrl()->tableView(), {0, 0});
    switchTo(screen, 3);
    tapRow(tabs->priceCtrl()->tableView(), {0, 1});
    // Choices were made on two tabs before cancelling, and none of them reaches the list.
    tap(screen->navigationItem()->leftBarView());
    EXPECT_TRUE(TestSupport::waitUntil([this] { return !presentedScreen(); }));
    TestSupport::processEvents();
    EXPECT_TRUE(m_list.calls.isEmpty());
}

TEST_F(MallListFilterTest, TabSwitchesAskAgainOnlyAfterChangesElsewhere) {
    // Each tab's facet form holds the other tabs' current choices, takes its own kind from the
    // origin, and adds sort 11, page 1 and rows_per_page 1. A tab asks again only when those
    // choices differ from the ones at its last answer.
    LQMallListFilterViewController *screen = openFilter(Origin{});
    ASSERT_TRUE(screen);
    LQMallListFilterTabBarController *tabs = screen->tabController();
    const int h = int(tabs->brandCtrl()->allKeys().indexOf("H"));
    tapRow(tabs->brandCtrl()->tableView(), {h, 0});
    // The category facet: the brand choice, the origin category (none).
    m_server.clearRequests();
    switchTo(screen, 1);
    // brand_id is the brand choice. category_id is absent because the origin has no category.
    EXPECT_EQ(lastFacetForm(),
              (QMap<QString, QString>{{"brand_id", "102"}, {"sort", "11"}, {"page", "1"}, {"rows_per_page", "1"}}));
    // The visit completes the category page's first load, leaves no reload pending, and records
    // brand 102 as the store's last mall brand filter.
    EXPECT_FALSE(tabs->isCategoryFirstLoad());
    EXPECT_EQ(tabs->currentReloadFilterType(), "");
    EXPECT_EQ(FilterDataManager::sharedFilterDataManager().lastMallFilterBrandID(), QString("102"));
    // 花间集's top categories (face care first), opened on a tap, their sub-categories listed.
    TableView *categories = tabs->categoryCtrl()->tableView();
    ASSERT_EQ(categories->numberOfSections(), 3);
    tapHeader(categories, 0);
    ASSERT_GT(categories->numberOfRowsInSection(0), 0);
    tapRow(categories, {0, 0});
    // Tapping a sub-category row sets the same id on the screen and on the tab controller and
    // marks the category tab.
    EXPECT_EQ(screen->selectedCategoryID(), tabs->categoryID());
    EXPECT_TRUE(marked(screen, 1));
    const QString category = tabs->categoryID();
    // The function facet: brand and category choices.
    m_server.clearRequests();
    switchTo(screen, 2);
    EXPECT_EQ(lastFacetForm(), (QMap<QString, QString>{{"brand_id", "102"}, {"category_id", category}, {"sort", "11"},
                                                        {"page", "1"}, {"rows_per_page", "1"}}));
    // Back to the categories: brand and function unchanged since the last answer, no request.
    m_server.clearRequests();
    switchTo(screen, 1);
    EXPECT_TRUE(requestsTo("mall/filter.json").isEmpty());
    // A function choice changes what the category page depends on.
    switchTo(screen, 2);
    auto *cell = qobject_cast<FunctionFilterItemCell *>(tabs->functionCtrl()->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // Function cells are laid out 320 wide.
    EXPECT_DOUBLE_EQ(cell->cellWidth(), 320);
    tap(cell->functionButton(0));
    const QString function = tabs->functionID();
    ASSERT_FALSE(function.isEmpty());
    EXPECT_TRUE(marked(screen, 2));
    m_server.clearRequests();
    switchTo(screen, 1);
    // The function changed, so the category tab asks again. Its form has brand and function but
    // not its own category.
    EXPECT_EQ(lastFacetForm(), (QMap<QString, QString>{{"brand_id", "102"}, {"function_id", function}, {"sort", "11"},
                                                        {"page", "1"}, {"rows_per_page", "1"}}));
    // The brand page: category and function as at the last answer, no request.
    m_server.clearRequests();
    switchTo(screen, 0);
    EXPECT_TRUE(requestsTo("mall/filter.json").isEmpty());
    // The function withdrawn: the brand facet keeps the origin brand (none) and takes the category.
    switchTo(screen, 2);
    // Returning to the function page needs no request either, since brand and category are as they
    // were at its last answer.
    EXPECT_TRUE(requestsTo("mall/filter.json").isEmpty());
    cell = qobject_cast<FunctionFilterItemCell *>(tabs->functionCtrl()->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    tap(cell->functionButton(0));
    // Tapping the same function button again withdraws it and clears the tab's marker.
    EXPECT_EQ(tabs->functionID(), "");
    EXPECT_FALSE(marked(screen, 2));
    switchTo(screen, 0);
    EXPECT_EQ(lastFacetForm(), (QMap<QString, QString>{{"category_id", category}, {"sort", "11"}, {"page", "1"},
                                                        {"rows_per_page", "1"}}));
    // The tab already shown: nothing.
    m_server.clearRequests();
    tap(tabView(screen, 0));
    TestSupport::processEvents();
    EXPECT_TRUE(requestsTo("mall/filter.json").isEmpty());
}

TEST_F(MallListFilterTest, AFailedFacetOnlyHidesTheLoader) {
    LQMallListFilterViewController *screen = openFilter(Origin{});
    ASSERT_TRUE(screen);
    LQMallListFilterTabBarController *tabs = screen->tabController();
    ScriptedReply failure;
    // From now on every facet request is answered with status 500. The cache is emptied so the
    // category tab's request reaches the sandbox.
    failure.status = 500;
    m_server.script("mall/filter.json", failure);
    forgetAnswers();
    switchTo(screen, 1);
    // The failed answer leaves the category page's first load pending. It also raises no alert and
    // no HUD over the tabs.
    EXPECT_TRUE(tabs->isCategoryFirstLoad());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(YKProgressHUD::HUDsForView(tabs).isEmpty());
    // The next visit asks again.
    switchTo(screen, 0);
    forgetAnswers();
    m_server.clearRequests();
    // The pending first load makes the tab ask again even though nothing it depends on changed.
    // This time the first load completes.
    switchTo(screen, 1);
    EXPECT_EQ(requestsTo("mall/filter.json").size(), 1);
    EXPECT_FALSE(tabs->isCategoryFirstLoad());
}

}  // namespace

namespace {

// The mall's own list opens the screen with its filter button and reloads with the choice.
class MallListFilterRoundTripTest : public MallListFilterTest {
protected:
    void SetUp() override {
        MallListFilterTest::SetUp();
        // Registers the mall screens so a real MallFilterResultListViewController can be made by
        // name.
        MallScreens::registerScreens();
    }
    void TearDown() override {
        MallListFilterTest::TearDown();
        // Runs after the base teardown and also drops the list screen's registration.
        ScreenRegistry::unregisterScreen("MallFilterResultListViewController");
    }
};

TEST_F(MallListFilterRoundTripTest, DoneReloadsTheListWithTheChosenBrand) {
    // The list is pushed onto tab 1 and waits for its first load, so the filter screen opens over
    // a settled list.
    tabs()->setSelectedIndex(1);
    auto *list = dynamic_cast<MallFilterResultListViewController *>(
        ScreenRegistry::make("MallFilterResultListViewController", {{"navTitle", "全部商品"}}));
    ASSERT_TRUE(list);
    tab(1)->pushViewController(list, false);
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->isGetListRequesting() && list->g_loadingViewRetainCount() == 0; }));
    // Emptied so that the filter screen's own facet request reaches the sandbox.
    forgetAnswers();
    tap(View::viewWithTag(list->sortAndFilterButtons(), MallFilterResultListViewController::kFilterButtonTag));
    auto *nav = qobject_cast<NavigationController *>(presentedScreen());
    ASSERT_TRUE(nav);
    auto *screen = dynamic_cast<LQMallListFilterViewController *>(nav->topViewController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(settled(screen));
    LQMallListFilterBrandsController *brands = screen->tabController()->brandCtrl();
    ASSERT_TRUE(brands);
    ASSERT_TRUE(TestSupport::waitUntil([brands] { return !brands->allKeys().isEmpty(); }));
    tapRow(brands->tableView(), {int(brands->allKeys().indexOf("H")), 0});
    // The log is cleared after choosing, so the newest form afterwards belongs to the list's
    // reload.
    m_server.clearRequests();
    done(screen);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !presentedScreen(); }));
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->isGetListRequesting() && list->g_loadingViewRetainCount() == 0; }));
    // The reload goes to the same mall/filter.json endpoint, with brand 102 and 20 rows per page
    // instead of a facet's single row.
    EXPECT_EQ(lastFacetForm().value("brand_id"), "102");
    EXPECT_EQ(lastFacetForm().value("rows_per_page"), "20");
    // The list keeps the chosen brand item with its name and shows its filter items top bar.
    ASSERT_TRUE(list->selectedBrandItem());
    EXPECT_EQ(list->selectedBrandItem()->name(), "花间集");
    EXPECT_TRUE(list->filterItemsTopBar());
}

}  // namespace
