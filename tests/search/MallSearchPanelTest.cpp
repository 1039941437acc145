/*
 * Tests the mall search side panel end to end. Each test starts the app with start(), then uses
 * openOnMall to select the mall tab and drag the panel open, then waits on filled until all three
 * pages hold data. After that it checks the requests made, the panel's layout, the page contents,
 * the analytics events and which list screen was opened. SetUp and TearDown empty the process-wide
 * FilterDataManager store, so the panel's fetches depend only on what a test stores. m_lists
 * collects the opening parameters of every MallFilterResultListViewController shown.
 */
#include "SearchTestSupport.h"

#include "api/FilterDataManager.h"
#include "search/MallSearchViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/views/FilterCells.h"
#include "ui/Button.h"
#include "ui/SidePanelController.h"
#include "shell/KestrelTabBarController.h"
#include "ui/TableView.h"
#include "ui/ViewExtensions.h"

namespace {

// Builds one sub-category entry of the category tree. The count is a string, and the category test
// relies on entries whose count is "0" being filtered from the shown tree.
QJsonObject mallPanelSub(const char *id, const char *name, const char *count) {
    return QJsonObject{{"category_id", id}, {"name", QString::fromUtf8(name)}, {"count", count}};
}

class MallSearchPanelTest : public SearchTest {
protected:
    // The store is cleared here, before any test body runs. Tests that pre-fill it (such as
    // WithEveryMallListStoredNoListIsAskedFor) therefore do so after the clearing and before
    // start().
    void SetUp() override {
        SearchTest::SetUp();
        forgetFilterStore();
        // After this call, each MallFilterResultListViewController shown adds one map to m_lists,
        // with keys such as brandID, navTitle, categoryID or functionID.
        m_lists = recordScreen(QStringLiteral("MallFilterResultListViewController"));
    }
    // The store is emptied and the panel screens unregistered only after the base teardown, so
    // later tests begin with neither.
    void TearDown() override {
        SearchTest::TearDown();
        forgetFilterStore();
        for (const char *name : {"DealsSearchViewController", "MallSearchViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    }

    SidePanelController *deck() const { return m_app->deckController(); }
    // Null whenever the deck's right controller is not a MallSearchViewController, for example
    // before the panel has been opened.
    MallSearchViewController *panel() const { return dynamic_cast<MallSearchViewController *>(deck()->rightController()); }

    // The mall tab chosen with a finger, then its centre dragged left by its navigation bar until
    // the panel shows (over the content, the mall's own pages take a sideways drag once they
    // have arrived).
    MallSearchViewController *openOnMall() {
        // Button index 1 is the mall tab; the following EXPECT checks that the tap selected it.
        Finger(tabs()->tabBar()->buttons()[1]).tap(tabs()->tabBar()->buttons()[1]->rect().center());
        TestSupport::processEvents();
        EXPECT_EQ(tabs()->selectedIndex(), 1);
        Finger finger(deck());
        // The press is at y 22, on the navigation bar. The moves go to x = 280, 250, 220, 190,
        // 160, 130 and 100, a 200-pixel drag to the left in 30-pixel steps.
        finger.press(QPoint(300, 22));
        for (int x = 280; x >= 100; x -= 30) finger.move(QPoint(x, 22));
        finger.release(QPoint(100, 22));
        // These are EXPECTs, not ASSERTs, because a helper that returns a value cannot use ASSERT;
        // each caller asserts on the returned pointer.
        EXPECT_TRUE(TestSupport::waitUntil([this] { return deck()->isRightOpen(); }));
        MallSearchViewController *shown = panel();
        EXPECT_TRUE(shown);
        return shown;
    }
    // True only when the brand list has arrived, all three pages hold data, and the loading view's
    // retain count has dropped back to zero. Reading the pages before this can see them half
    // filled.
    static bool filled(MallSearchViewController *shown) {
        LQMallSearchTabBarController *tabs = shown->tabController();
        return shown->brands() && tabs && !tabs->brandCtrl()->allKeys().isEmpty() &&
               !tabs->categoryCtrl()->filterCatetories().isEmpty() && !tabs->functionCtrl()->allFunctions().isEmpty() &&
               shown->g_loadingViewRetainCount() == 0;
    }
    // Scrolls the row to the middle without animation and runs pending events before fetching the
    // cell, so the row has been laid out when it is read.
    static TableViewCell *shownCell(TableView *table, const IndexPath &path) {
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return table->cellForRowAtIndexPath(path);
    }
    // Taps the filter tab bar item at the given index (0 brands, 1 categories), then lets the
    // switch run.
    void openTab(MallSearchViewController *shown, int index) {
        tap(shown->tabController()->filterTabBar()->itemViews().at(index));
        TestSupport::processEvents();
    }

    // Other tests of the program leave mall lists in the process-wide store.
    static void forgetFilterStore() {
        // Sets each of the four lists to a null QJsonValue. The first test then expects exactly
        // one request per list, showing the panel fetches what the store lacks.
        FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
        store.setAllMallCategories(QJsonValue());
        store.setAllBrands(QJsonValue());
        store.setAllMallFunctions(QJsonValue());
        store.setDealsFilterData(QJsonValue());
    }

    // Shared with the recorder set up in SetUp; each entry is one opened list's parameters.
    std::shared_ptr<QList<QVariantMap>> m_lists;
};

}  // namespace

TEST_F(MallSearchPanelTest, TheMallsPanelFetchesWhatIsMissingAndAHotBrandOpensItsList) {
    start();
    MallSearchViewController *shown = openOnMall();
    ASSERT_TRUE(shown);
    EXPECT_EQ(ScreenRegistry::classNameOf(shown), "MallSearchViewController");
    EXPECT_EQ(shown->parentController(), tab(1)->viewControllers().first());
    ASSERT_TRUE(TestSupport::waitUntil([shown] { return filled(shown); }));
    // Each path is requested exactly once. A missing request or a duplicate fetch of
    // config/list.json or any mall list fails the test.
    for (const char *path : {"config/list.json", "mall/brands.json", "mall/allcategories.json", "mall/functions.json"})
        EXPECT_EQ(requestsTo(QString::fromLatin1(path)).size(), 1) << path;
    // Shown: the container pans, with the ledge.
    EXPECT_TRUE(deck()->isEnabled());
    // While the panel is shown, the deck pans over the whole view and leaves a 40-pixel ledge of
    // the content visible.
    EXPECT_EQ(deck()->panningMode(), SidePanelController::FullViewPanning);
    EXPECT_EQ(deck()->rightLedge(), 40);
    // The pages and the bar start where the ledge ends, across the rest of the screen.
    EXPECT_EQ(View::frame(shown->tabController()).size(), QSizeF(280, VedUrEroVuzoziva::screenHeight() - 17));
    EXPECT_EQ(shown->tabController()->mapTo(m_window.get(), QPoint(0, 0)).x(), 40);
    EXPECT_EQ(shown->searchBar()->mapTo(m_window.get(), QPoint(0, 0)).x(), 40);

    LQMallBrandFilterViewController *brands = shown->tabController()->brandCtrl();
    // Section 0 is the hot-brand section and the letters follow in order. Section 5 is therefore
    // "Q", and its row 1 is expected to be "清研".
    EXPECT_EQ(brands->sectionIndexTitlesForTableView(brands->tableView()),
              (QStringList{"热门", "C", "H", "L", "M", "Q", "R", "S", "X", "Y"}));
    auto *lettered = qobject_cast<BrandFilterItemCell *>(shownCell(brands->tableView(), {5, 1}));
    ASSERT_TRUE(lettered);
    EXPECT_EQ(lettered->brandNameLabel()->text(), "清研");
    TestSupport::saveScreenshot(m_window.get(), "mall_panel_brands");

    // Only events recorded after this count are searched, so earlier events cannot satisfy the
    // check at the end.
    const qsizetype events = Analytics::current().recorded().size();
    auto *hot = qobject_cast<BrandFilterItemCell *>(shownCell(brands->tableView(), {0, 0}));
    ASSERT_TRUE(hot);
    // A hot brand cell opens its list through its background button, not through a row selection.
    Finger(hot->bgImageBtn()).tap(hot->bgImageBtn()->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_lists->size() == 1; }));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass(1) == "MallFilterResultListViewController"; }));
    // A brand list carries the brand's id and name as title, and neither category nor function
    // keys.
    EXPECT_EQ(m_lists->first().value("brandID").toString(), "101");
    EXPECT_EQ(m_lists->first().value("navTitle").toString(), "水漾");
    EXPECT_FALSE(m_lists->first().contains("categoryID"));
    EXPECT_FALSE(m_lists->first().contains("functionID"));
    EXPECT_TRUE(Analytics::current().recorded().mid(events).join('\n').contains("mall_filter_brand_click"));
    // Gone from the screen: the container neither opens nor pans.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !deck()->isRightOpen(); }));
    EXPECT_FALSE(deck()->isEnabled());
    EXPECT_EQ(deck()->panningMode(), SidePanelController::NoPanning);
}

TEST_F(MallSearchPanelTest, WithEveryMallListStoredNoListIsAskedFor) {
    // The store is filled before start(), so the panel finds all three lists already present when
    // it opens.
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    // Letters stored out of order are shown in order all the same.
    store.setAllBrands(QJsonObject{{"Y", QJsonArray{QJsonObject{{"brand_id", "105"}, {"brand_name", "玉容堂"}}}},
                                   {"B", QJsonArray{QJsonObject{{"brand_id", "201"}, {"brand_name", "白兰"}}}},
                                   {"A", QJsonArray{QJsonObject{{"brand_id", "202"}, {"brand_name", "艾草"}}}}});
    store.setAllMallCategories(QJsonArray{QJsonObject{
        {"category_id", "1"}, {"name", "面部护理"}, {"sub_categories", QJsonArray{mallPanelSub("11", "洁面", "1")}}}});
    store.setAllMallFunctions(QJsonArray{QJsonObject{{"function_id", "4"}, {"function_name", "抗皱紧致"}}});
    start();
    MallSearchViewController *shown = openOnMall();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(TestSupport::waitUntil([shown] { return filled(shown); }));
    // The brands were stored under "Y", "B", "A" and come back sorted.
    EXPECT_EQ(shown->tabController()->brandCtrl()->allKeys(), (QStringList{"A", "B", "Y"}));
    // config/list.json is not checked here; only the three mall lists must go unrequested.
    for (const char *path : {"mall/brands.json", "mall/allcategories.json", "mall/functions.json"})
        EXPECT_TRUE(requestsTo(QString::fromLatin1(path)).isEmpty()) << path;
    // Hot functions first, then the stored one.
    const QJsonArray functions = shown->tabController()->functionCtrl()->allFunctions();
    EXPECT_EQ(functions.last().toObject().value("function_name").toString(), "抗皱紧致");
    // The function page holds the panel's hot functions followed by the single stored entry, hence
    // exactly one more than functions().
    EXPECT_EQ(functions.size(), shown->functions()->size() + 1);
}

TEST_F(MallSearchPanelTest, TheCategoryPageHidesEmptySubCategoriesAndAParentOpensItsList) {
    // Four entries. The first parent's sub-categories have counts 0, 3 and 5; the second's are
    // both 0. The third is keyed by function_id rather than category_id, and the fourth is a null
    // value.
    const QJsonArray tree{
        QJsonObject{{"category_id", "1"},
                    {"name", "面部护理"},
                    {"sub_categories", QJsonArray{mallPanelSub("11", "洁面", "0"), mallPanelSub("12", "爽肤水", "3"),
                                                  mallPanelSub("13", "面霜", "5")}}},
        QJsonObject{{"category_id", "3"},
                    {"name", "身体护理"},
                    {"sub_categories", QJsonArray{mallPanelSub("31", "身体乳", "0"), mallPanelSub("32", "沐浴露", "0")}}},
        QJsonObject{{"function_id", "1"}, {"name", "补水专区"}, {"sub_categories", QJsonArray{mallPanelSub("15", "面膜", "3")}}},
        QJsonValue(),
    };
    FilterDataManager::sharedFilterDataManager().setAllMallCategories(tree);
    start();
    // Section 0 carries a category_id and opens a list with categoryID "1". Section 2, keyed by
    // function_id, opens one with functionID "1".
    struct Case {
        int section;
        const char *key;
        const char *id;
        const char *title;
    } cases[] = {{0, "categoryID", "1", "面部护理"}, {2, "functionID", "1", "补水专区"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // Closes the previous round's list so the mall tab's root screen is on top again before
        // the panel is reopened.
        tab(1)->popToRootViewController(false);
        TestSupport::processEvents();
        MallSearchViewController *shown = openOnMall();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(TestSupport::waitUntil([shown] { return filled(shown); }));
        // The panel stays across the two rounds: back to the brands first.
        if (shown->tabController()->selectedIndex() == 1) openTab(shown, 0);
        const qsizetype events = Analytics::current().recorded().size();
        openTab(shown, 1);
        const QStringList recorded = Analytics::current().recorded().mid(events);
        EXPECT_TRUE(recorded.join('\n').contains("mall_category_tab_click"));
        LQMallCategoryFilterViewController *page = shown->tabController()->categoryCtrl();
        const QJsonArray shownTree = page->filterCatetories();
        // The shown tree keeps all four entries. The first parent drops its count-"0" child,
        // leaving "爽肤水" first of two, while the second parent still lists two.
        ASSERT_EQ(shownTree.size(), 4);
        const QJsonArray face = shownTree.at(0).toObject().value("sub_categories").toArray();
        ASSERT_EQ(face.size(), 2);
        EXPECT_EQ(face.at(0).toObject().value("name").toString(), "爽肤水");
        EXPECT_EQ(shownTree.at(1).toObject().value("sub_categories").toArray().size(), 2);
        // The store's tree is left as the answer gave it.
        EXPECT_EQ(FilterDataManager::sharedFilterDataManager().allMallCategories().toArray(), tree);
        TestSupport::saveScreenshot(m_window.get(), "mall_panel_categories");

        // Each parent is a section header; its CategorySectionHeaderView holds the name button
        // that opens the parent's own list.
        QWidget *header = page->tableView()->headerViewForSection(c.section);
        ASSERT_TRUE(header);
        auto *parent = header->findChild<CategorySectionHeaderView *>();
        ASSERT_TRUE(parent);
        const qsizetype before = m_lists->size();
        const qsizetype clicks = Analytics::current().recorded().size();
        tap(parent->categoryNameBtn());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return m_lists->size() == before + 1; }));
        EXPECT_EQ(m_lists->last().value(QString::fromLatin1(c.key)).toString(), c.id);
        EXPECT_EQ(m_lists->last().value("navTitle").toString(), QString::fromUtf8(c.title));
        // A parent tap opens its list without recording the sub-category click event.
        EXPECT_FALSE(Analytics::current().recorded().mid(clicks).join('\n').contains("mall_filter_category_click"));
        ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass(1) == "MallFilterResultListViewController"; }));
    }
}

TEST_F(MallSearchPanelTest, ABrandPageFilledWithoutBrandDataSaysSoAndStaysEmpty) {
    // The brand request is answered with an envelope that has no data and failure fields, so the
    // brand page gets nothing to show.
    m_server.handle("mall/brands.json", [](const SandboxRequest &) {
        return SandboxReply::envelope(QJsonValue(), "0", "500", QStringLiteral("失败"));
    });
    start();
    MallSearchViewController *shown = openOnMall();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("mall/brands.json").isEmpty(); }));
    ASSERT_TRUE(TestSupport::waitUntil([shown] { return shown->g_loadingViewRetainCount() == 0 && shown->brands(); }));
    // Alerts raised by the failed load are dismissed, so the count below sees only the alert
    // raised by the empty call.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    LQMallBrandFilterViewController *brands = shown->tabController()->brandCtrl();
    EXPECT_TRUE(brands->allKeys().isEmpty());
    // Filling the page directly with two empty lists raises exactly one alert and leaves the page
    // with no keys.
    brands->setHotSuggestionItemsAndFilterData({}, {});
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->title(), "小琪提示");
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), "没有品牌数据");
    EXPECT_TRUE(brands->allKeys().isEmpty());
}

// A link handed over while the mall's panel is open: the panel closes first, so the list the link
// opens on the first tab fills the window instead of lying under the panel.
TEST_F(MallSearchPanelTest, ALinkHandedWhileThePanelIsOpenClosesItFirst) {
    // Records each LanQiPeriodSaleViewController shown; the link below must open exactly one.
    const auto periodLists = recordScreen(QStringLiteral("LanQiPeriodSaleViewController"));
    start();
    MallSearchViewController *shown = openOnMall();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(TestSupport::waitUntil([shown] { return filled(shown); }));
    // As a second start hands it over.
    VedUrEroVuzoziva::shared()->applicationOpenURL(
        QStringLiteral("riziduriv://page/malllist?platform=iphone&label=spring"), QStringLiteral("lanqi"));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass(0) == "LanQiPeriodSaleViewController"; }));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tabs()->selectedIndex() == 0; }));
    TestSupport::processEvents();
    EXPECT_EQ(periodLists->size(), 1);
    EXPECT_FALSE(deck()->isRightOpen());
    EXPECT_FALSE(shown->isVisible());
    ViewController *list = tab(0)->topViewController();
    EXPECT_TRUE(list->isVisible());
    // The list sits at x 0 of the window, not shifted by the panel's 40-pixel ledge.
    EXPECT_EQ(list->mapTo(m_window.get(), QPoint(0, 0)).x(), 0);
    TestSupport::saveScreenshot(m_window.get(), "mall_panel_link_opened");
}
