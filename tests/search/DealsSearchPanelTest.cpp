/*
 * Drives the deals search side panel from the home screen's search button and checks the panel's
 * filtering rules directly. The fixture empties the process-wide FilterDataManager store around
 * each test, registers the home screen by class name, and captures every
 * DealsFilterResultListViewController the panel opens in m_results. openFromHome starts the app,
 * waits for home deals, taps the search button and waits until the panel's brands, category tree
 * and loading state settle. openTab, shownCell and waitForResults then drive and observe the
 * panel. Expected result lists come from the home's own rows through homeHashes, so they follow
 * home order.
 */
#include "SearchTestSupport.h"

#include "api/FilterDataManager.h"
#include "api/LQURLCache.h"
#include "home/LanQiLimitBuyViewController.h"
#include "search/DealsSearchViewController.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/DealsFilterPages.h"
#include "shell/views/FilterCells.h"
#include "ui/Button.h"
#include "ui/SidePanelController.h"
#include "ui/TableView.h"
#include "ui/ViewExtensions.h"

namespace {

// Builds a raw deal row for the static filtering test. Only an undefined value leaves function_ids
// out. Any other value is stored as given, so a plain string or a null can stand in the key to
// check how the filter treats ids that are not an array.
QJsonObject dealsPanelDeal(const char *hash, const char *category, const char *brand, const QJsonValue &functions) {
    QJsonObject deal{{"hash_id", hash}, {"category_id", category}, {"brand_id", brand}};
    if (!functions.isUndefined()) deal.insert("function_ids", functions);
    return deal;
}

// Makes one panel choice from a filter type and an id. The name defaults to empty, and the panel
// test shows such a nameless choice gets the plain 今日团购 title instead of the name-plus-团购中 form.
FilterItemData dealsPanelChoice(const char *type, const char *id, const char *name = "") {
    FilterItemData item;
    item.setFilterType(QString::fromLatin1(type));
    item.setItemID(QString::fromLatin1(id));
    item.setName(QString::fromUtf8(name));
    return item;
}

// Keeps row order. A null row contributes an empty hash, which is how the static test sees that
// unfiltered output keeps null rows.
QStringList hashesOf(const QList<LQ_HomeDealItemData> &deals) {
    QStringList out;
    for (const LQ_HomeDealItemData &deal : deals) out << deal.hash_id();
    return out;
}

// Reads hash ids back out of a recorded result screen's parameters. products is a list of maps
// that each carry hash_id, and a missing products entry gives an empty list.
QStringList hashesOfValues(const QVariantMap &values) {
    QStringList out;
    for (const QVariant &deal : values.value("products").toList()) out << deal.toMap().value("hash_id").toString();
    return out;
}

// The real home on tab 0 with the real deals panel at its side.
class DealsSearchPanelTest : public SearchTest {
protected:
    // The store is emptied before anything starts, so the panel has to fetch its lists itself.
    // From here on, every result screen is recorded in m_results.
    void SetUp() override {
        SearchTest::SetUp();
        forgetFilterStore();
        ScreenRegistry::registerScreen(QStringLiteral("LanQiLimitBuyViewController"),
                                       [](const QVariantMap &) { return new LanQiLimitBuyViewController; });
        m_results = recordScreen(QStringLiteral("DealsFilterResultListViewController"));
    }
    // Besides undoing SetUp, this unregisters the deals and mall search screens, so registrations
    // made during a test do not carry into the next one.
    void TearDown() override {
        SearchTest::TearDown();
        forgetFilterStore();
        ScreenRegistry::unregisterScreen(QStringLiteral("LanQiLimitBuyViewController"));
        for (const char *name : {"DealsSearchViewController", "MallSearchViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    }

    // The home is the root of tab 0's stack. The cast yields null while some other screen is
    // there.
    LanQiLimitBuyViewController *home() const {
        return dynamic_cast<LanQiLimitBuyViewController *>(tab(0)->viewControllers().first());
    }
    // Null unless the deck's right side currently holds a DealsSearchViewController.
    DealsSearchViewController *panel() const {
        return dynamic_cast<DealsSearchViewController *>(m_app->deckController()->rightController());
    }
    // The shopper's way in: the home's search button, the panel filled.
    DealsSearchViewController *openFromHome() {
        start();
        // Home rows must exist first, because every expected list below is derived from them.
        EXPECT_TRUE(TestSupport::waitUntil([this] { return home() && !home()->m_homeDealArray().isEmpty(); }));
        Button *search = nullptr;
        // Picks the right-bar button by its tag. If several buttons match, the last one found
        // wins.
        for (Button *button : home()->navigationItem()->rightBarView()->findChildren<Button *>())
            if (View::tag(button) == 10072) search = button;
        tap(search);
        EXPECT_TRUE(TestSupport::waitUntil([this] { return m_app->deckController()->isRightOpen(); }));
        DealsSearchViewController *shown = panel();
        EXPECT_TRUE(shown);
        // The panel counts as filled once brands are loaded, the tab controller exists with a
        // non-empty category tree, and no loading view is retained. The tests read its pages only
        // after that.
        EXPECT_TRUE(TestSupport::waitUntil([shown] {
            return shown->brands() && shown->tabController() &&
                   !shown->tabController()->categoryCtrl()->filterCatetories().isEmpty() &&
                   shown->g_loadingViewRetainCount() == 0;
        }));
        TestSupport::processEvents();
        return shown;
    }
    void openTab(DealsSearchViewController *shown, int index) {
        // Tab 1 shows the category page and tab 2 the function page, as the tests below use them.
        tap(shown->tabController()->filterTabBar()->itemViews().at(index));
        TestSupport::processEvents();
    }
    static TableViewCell *shownCell(TableView *table, const IndexPath &path) {
        // Scrolls the row to the middle and lets events run before the lookup, so the cell asked
        // for is laid out on screen.
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return table->cellForRowAtIndexPath(path);
    }
    // The home's rows, in its order, that the test says match.
    QStringList homeHashes(const std::function<bool(const LQ_HomeDealItemData &)> &matches) {
        QStringList out;
        for (const LQ_HomeDealItemData &deal : home()->m_homeDealArray())
            if (matches(deal)) out << deal.hash_id();
        return out;
    }
    // A failing ASSERT here only returns from this helper, and the calling test goes on. The first
    // wait needs exactly count recordings. The second requires that the result screen has become
    // the top class.
    void waitForResults(qsizetype count) {
        ASSERT_TRUE(TestSupport::waitUntil([this, count] { return m_results->size() == count; }));
        ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "DealsFilterResultListViewController"; }));
    }

    // Other tests of the program leave mall lists in the process-wide store.
    static void forgetFilterStore() {
        // Storing an empty QJsonValue clears each list. The first test relies on this to show that
        // the category tree was fetched again.
        FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
        store.setAllMallCategories(QJsonValue());
        store.setAllBrands(QJsonValue());
        store.setAllMallFunctions(QJsonValue());
        store.setDealsFilterData(QJsonValue());
    }

    // Filled by the recorder set up in SetUp. Each entry is the parameter map one result screen
    // was created with.
    std::shared_ptr<QList<QVariantMap>> m_results;
};

}  // namespace

TEST_F(DealsSearchPanelTest, TheHomesSearchButtonOpensTheFilledPanelAndABrandListsItsDeals) {
    DealsSearchViewController *shown = openFromHome();
    EXPECT_EQ(ScreenRegistry::classNameOf(shown), "DealsSearchViewController");
    // The pages: hot brands first, then today's brands by letter; the category tree was asked for.
    DealsBrandFilterViewController *brands = shown->tabController()->brandCtrl();
    EXPECT_EQ(brands->sectionIndexTitlesForTableView(brands->tableView()),
              (QStringList{"热门", "C", "H", "M", "Q", "R", "S", "X", "Y"}));
    // The tree was asked for: the store, emptied before the start, holds the sandbox's. (Its
    // request may leave during the start, whose requests start() forgets.)
    EXPECT_TRUE(TestSupport::waitUntil([] {
        return FilterDataManager::sharedFilterDataManager().allMallCategories().isArray() &&
               !FilterDataManager::sharedFilterDataManager().allMallCategories().toArray().isEmpty();
    }));
    TestSupport::saveScreenshot(m_window.get(), "deals_panel_brands");

    // Section 0 is the hot-brand section, and its second row is expected to be brand 102.
    auto *row = qobject_cast<BrandFilterItemCell *>(shownCell(brands->tableView(), {0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->brandNameLabel()->text(), "花间集");
    // Tapping the row's background button at its centre is what opens the brand's result list.
    Finger(row->bgImageBtn()).tap(row->bgImageBtn()->rect().center());
    waitForResults(1);
    const QVariantMap values = m_results->first();
    // The result must be exactly the home rows with brand 102, in home order, and the sandbox data
    // pins that to a single deal.
    EXPECT_EQ(hashesOfValues(values), homeHashes([](const LQ_HomeDealItemData &d) { return d.brand_id() == "102"; }));
    EXPECT_EQ(hashesOfValues(values), QStringList{"hd1002"});
    EXPECT_EQ(values.value("navTitle").toString(), "花间集-团购中");
    EXPECT_EQ(values.value("filterItems").toList().size(), 1);
    EXPECT_EQ(values.value("filterItems").toList().first().toMap().value("itemID").toString(), "102");
    // The home's server_current_time is handed on unchanged inside homePageData.
    EXPECT_EQ(values.value("homePageData").toMap().value("server_current_time").toString(),
              home()->m_homeDealData().server_current_time());
    // Choosing closes the side panel. The result goes onto the panel's deal list controller, which
    // is now tab 0's top.
    EXPECT_FALSE(m_app->deckController()->isRightOpen());
    EXPECT_EQ(shown->deallistController(), tab(0)->topViewController());
}

TEST_F(DealsSearchPanelTest, AFunctionListsEachCarryingDealOnceInHomeOrder) {
    DealsSearchViewController *shown = openFromHome();
    openTab(shown, 2);
    DealsFunctionFilterViewController *page = shown->tabController()->functionCtrl();
    auto *row = qobject_cast<FunctionFilterItemCell *>(shownCell(page->tableView(), {0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->functionButton(0)->title(), "补水保湿");
    TestSupport::saveScreenshot(m_window.get(), "deals_panel_functions");
    tap(row->functionButton(0));
    waitForResults(1);
    // Uses array containment, so a row that lists function 1 twice still appears once in the
    // expected list.
    const QStringList expected = homeHashes([](const LQ_HomeDealItemData &d) {
        return d.function_ids().toArray().contains(QJsonValue("1"));
    });
    EXPECT_EQ(expected.size(), 4);
    EXPECT_EQ(hashesOfValues(m_results->first()), expected);
    EXPECT_EQ(m_results->first().value("navTitle").toString(), "补水保湿-团购中");
}

TEST_F(DealsSearchPanelTest, AParentCategoryListsItsSubCategoriesDealsGroupUponGroup) {
    DealsSearchViewController *shown = openFromHome();
    openTab(shown, 1);
    DealsCategoryFilterViewController *page = shown->tabController()->categoryCtrl();
    TableView *table = page->tableView();
    QWidget *header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    auto *parent = header->findChild<CategorySectionHeaderView *>();
    ASSERT_TRUE(parent);
    const QJsonObject top = page->filterCatetories().first().toObject();
    EXPECT_EQ(top.value("name").toString(), "面部护理");
    tap(parent->categoryNameBtn());
    waitForResults(1);
    // Expected is built one sub-category at a time, in the tree's order, with each group in home
    // order. The result must therefore group deals by sub-category rather than keep overall home
    // order.
    QStringList expected;
    for (const QJsonValue &sub : top.value("sub_categories").toArray()) {
        const QString id = sub.toObject().value("category_id").toString();
        expected << homeHashes([&id](const LQ_HomeDealItemData &d) { return d.category_id() == id; });
    }
    EXPECT_EQ(expected.size(), 8);
    EXPECT_EQ(hashesOfValues(m_results->first()), expected);
    EXPECT_EQ(m_results->first().value("navTitle").toString(), "面部护理-团购中");
    // filterItems holds the parent plus one item per sub-category.
    EXPECT_EQ(m_results->first().value("filterItems").toList().size(), top.value("sub_categories").toArray().size() + 1);
}

TEST_F(DealsSearchPanelTest, HotKeysAreAskedAgainAfterEachHomeAnswerOnlyWhileAListIsMissing) {
    auto answers = std::make_shared<int>(0);
    // Counts config answers. The first two lack hot_function, so the panel's functions() stays
    // unset until the third answer arrives.
    m_server.handle("config/list.json", [answers](const SandboxRequest &) {
        QJsonObject data{{"hot_brand", QJsonArray{QJsonObject{{"id", "101"}, {"name", "水漾"}}}},
                         {"hot_category", QJsonArray{QJsonObject{{"id", "15"}, {"name", "面膜"}}}}};
        // The first answers lack the hot functions.
        if (++*answers > 2) data.insert("hot_function", QJsonArray{QJsonObject{{"id", "1"}, {"name", "补水保湿"}}});
        return SandboxReply::envelope(data);
    });
    DealsSearchViewController *shown = openFromHome();
    // The answers seen while opening lacked hot_function, so no function list is held yet.
    EXPECT_FALSE(shown->functions());
    // The function page is filled anyway, without hot entries.
    EXPECT_EQ(shown->tabController()->functionCtrl()->allFunctions().size(), 6);

    // Refreshes the home and waits until its request has gone out and finished. The URL cache is
    // emptied first, so both the home and config requests reach the sandbox instead of being
    // served from cache.
    auto homeAnswer = [this] {
        m_server.clearRequests();
        // Both requests keep answers for a while: each ask goes to the shop here.
        if (LQURLCache *cache = LQURLCache::sharedURLCache()) cache->removeAllCachedResponses();
        home()->doRefresh();
        EXPECT_TRUE(TestSupport::waitUntil([this] {
            return !requestsTo("deal/home_deals_v2.json").isEmpty() && !home()->isRequestingHome();
        }));
        TestSupport::processEvents();
    };
    // This home answer triggers a config request that now carries hot_function. The function page
    // gains one hot entry, and its full list stays at 6.
    homeAnswer();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("config/list.json").isEmpty(); }));
    ASSERT_TRUE(TestSupport::waitUntil([shown] { return shown->functions().has_value(); }));
    EXPECT_EQ(shown->tabController()->functionCtrl()->allFunctions().size(), 6);
    EXPECT_EQ(shown->tabController()->functionCtrl()->hotSuggestionItems().size(), 1);

    // With every hot list present, a further home answer must not ask for the config again. The
    // extra event rounds give a late request time to show up.
    homeAnswer();
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("config/list.json").isEmpty());
}

TEST_F(DealsSearchPanelTest, ChoicesThePagesCannotMakeFilterAsTheRulesSay) {
    DealsSearchViewController *shown = openFromHome();
    // Covers choices no page can produce. Several types at once, a nameless choice, a price, and
    // an unknown id each still push a result screen, possibly an empty one, with the title shown.
    struct Case {
        const char *name;
        QList<FilterItemData> choices;
        QString title;
        QStringList hashes;
    } cases[] = {
        {"one category, two functions: either function, each deal once",
         {dealsPanelChoice("categories", "15", "面膜"), dealsPanelChoice("functions", "1"),
          dealsPanelChoice("functions", "6")},
         "面膜-团购中",
         homeHashes([](const LQ_HomeDealItemData &d) { return d.category_id() == "15"; })},
        {"a nameless choice", {dealsPanelChoice("brands", "104")}, "今日团购",
         homeHashes([](const LQ_HomeDealItemData &d) { return d.brand_id() == "104"; })},
        {"a price choice matches nothing", {dealsPanelChoice("price", "3", "100-200")}, "100-200-团购中", {}},
        {"a choice of no known id", {dealsPanelChoice("brands", "999", "无")}, "无-团购中", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from tab 0's root, so the previous result screen is gone and topClass
        // checks this case's own push.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
        const qsizetype before = m_results->size();
        // One choice goes through selectFilterItem and several through selectFilterItems, so both
        // entry points are exercised.
        if (c.choices.size() == 1)
            shown->selectFilterItem(c.choices.first());
        else
            shown->selectFilterItems(c.choices);
        // Waits for exactly one more recording, which makes m_results->last() this case's result.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return m_results->size() == before + 1; }));
        EXPECT_EQ(m_results->last().value("navTitle").toString(), c.title);
        EXPECT_EQ(hashesOfValues(m_results->last()), c.hashes);
        EXPECT_EQ(topClass(), "DealsFilterResultListViewController");
    }
}

TEST(DealsSearchFilteringTest, GroupsByChoiceAndAcrossTypesKeepsEachDealOnceSkippingNullRows) {
    // The rows cover odd shapes: a null row, a function id listed twice, function_ids given as a
    // plain string ("d"), and function_ids stored as null ("e").
    const QList<LQ_HomeDealItemData> deals{
        LQ_HomeDealItemData(dealsPanelDeal("a", "15", "101", QJsonArray{"1"})),
        LQ_HomeDealItemData(QJsonValue()),  // a null row
        LQ_HomeDealItemData(dealsPanelDeal("b", "12", "102", QJsonArray{"1", "2", "1"})),
        LQ_HomeDealItemData(dealsPanelDeal("c", "15", "103", QJsonArray{"2", "1"})),
        LQ_HomeDealItemData(dealsPanelDeal("d", "15", "101", "1")),  // not an array
        LQ_HomeDealItemData(dealsPanelDeal("e", "11", "101", QJsonValue())),
    };
    // multi is what checkIsMultiFilter should report for the choices, and it also picks which
    // filter function the loop calls.
    struct Case {
        const char *name;
        QList<FilterItemData> choices;
        bool multi;
        QStringList hashes;
    } cases[] = {
        {"no choices: the rows unchanged", {}, false, {"a", "", "b", "c", "d", "e"}},
        {"one brand in row order", {dealsPanelChoice("brands", "101")}, false, {"a", "d", "e"}},
        {"a function named twice lists the deal once", {dealsPanelChoice("functions", "1")}, false, {"a", "b", "c"}},
        {"two functions: grouped by choice", {dealsPanelChoice("functions", "2"), dealsPanelChoice("functions", "1")},
         false, {"b", "c", "a"}},
        {"parent then subs", {dealsPanelChoice("categories", "1"), dealsPanelChoice("categories", "12"),
                              dealsPanelChoice("categories", "15")},
         false, {"b", "a", "c", "d"}},
        {"category and functions: AND across, OR within",
         {dealsPanelChoice("categories", "15"), dealsPanelChoice("functions", "2"), dealsPanelChoice("functions", "1")},
         true, {"c", "a"}},
        {"brand then category", {dealsPanelChoice("brands", "101"), dealsPanelChoice("categories", "15")}, true,
         {"a", "d"}},
        {"an unknown type alongside is dropped", {dealsPanelChoice("price", "1"), dealsPanelChoice("brands", "103")},
         true, {"c"}},
        {"different ids are case-sensitive", {dealsPanelChoice("brands", "101"), dealsPanelChoice("categories", "X15")},
         true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DealsSearchViewController::checkIsMultiFilter(c.choices), c.multi);
        // Single-type choices go through filterDealsArray, which groups by choice. Functions 2
        // then 1 give b and c, then a, with b and c not repeated. d never matches a function
        // because its ids are not an array. Multi-type choices go through
        // filterDealsByMutilFiters, which uses OR within a type and AND across types. Category 15
        // with functions 2 or 1 leaves c, then a.
        const QList<LQ_HomeDealItemData> result = c.multi
                                                      ? DealsSearchViewController::filterDealsByMutilFiters(c.choices, deals)
                                                      : DealsSearchViewController::filterDealsArray(deals, c.choices);
        EXPECT_EQ(hashesOf(result), c.hashes);
    }
}
