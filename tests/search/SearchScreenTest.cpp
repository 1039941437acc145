/*
 * Tests the full search screen opened through Go2PageUtility on tab 0. storeKeyWords sets the
 * three keyword lists and the date of the last keyword answer, and those values decide whether
 * opening the screen asks the server again. The tests cover that decision, switching tabs and the
 * analytics events it records, suggestions while typing, trimmed submissions into the history, and
 * the alert shown for an empty search. SearchToCartTest also registers the product screens, so a
 * found item can be followed through the product detail to a cart request and the tab badge.
 */
#include "SearchTestSupport.h"

#include "platform/Clock.h"
#include "platform/NetworkActivity.h"
#include "products/LQDetailProductBuyButtonView.h"
#include "products/LanQiProductDetailViewController.h"
#include "products/LanQi_DetailProductPageView.h"
#include "products/ProductScreens.h"
#include "search/LQSearchListViewController.h"
#include "search/LQSearchViewController.h"
#include "shell/Go2PageUtility.h"
#include "ui/Button.h"
#include "ui/SearchBar.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/ViewExtensions.h"
#include "views/SearchHistory.h"

namespace {

// Helpers for the full screen; storeKeyWords is meant to run after start() and before openScreen.
class SearchScreenTest : public SearchTest {
protected:
    // Stores the three lists (empty texts leave a list empty) and the date of the last answer.
    static void storeKeyWords(const QString &categories, const QString &brands, const QString &functions,
                              std::optional<double> age) {
        UserDefaults &defaults = UserDefaults::standard();
        defaults.setValue("kLQSearchKeyWords_categories", categories);
        defaults.setValue("kLQSearchKeyWords_brands", brands);
        defaults.setValue("kLQSearchKeyWords_functions", functions);
        // The date is stored as text: now minus age, printed with %f. Age 100 stores a time 100
        // before now, and no age removes the key.
        if (age)
            defaults.setValue("kLQSearchKeyWordsDate", QString::asprintf("%f", Clock::current().now() - *age));
        else
            defaults.remove("kLQSearchKeyWordsDate");
    }
    LQSearchViewController *openScreen() {
        // Opens the screen from tab 0's root controller.
        Go2PageUtility::go2SearchViewController(tab(0)->viewControllers().first());
        TestSupport::processEvents();
        auto *screen = dynamic_cast<LQSearchViewController *>(tab(0)->topViewController());
        // The result is null when the top screen is not a search screen, so callers assert on it.
        // The wait and the 20 extra event passes let the keyword lists finish drawing.
        if (screen) TestSupport::waitUntil([screen] { return screen->g_loadingViewRetainCount() == 0; });
        TestSupport::processEvents(20);
        return screen;
    }
    // Rows without a cell are skipped, so the list holds only rows that currently have a cell.
    static QStringList mainRows(LQSearchViewController *screen) {
        QStringList rows;
        for (int i = 0; i < screen->tableView()->numberOfRowsInSection(0); ++i)
            if (TableViewCell *cell = screen->tableView()->cellForRowAtIndexPath(IndexPath{0, i}))
                rows << cell->textLabel()->text();
        return rows;
    }
    static void beginSearch(LQSearchViewController *screen) {
        TextField *field = screen->searchBar()->textField();
        Finger(field).tap(field->rect().center());
        TestSupport::processEvents();
    }
    // Types the words into the search bar and searches: the result list that opens.
    LQSearchListViewController *searchFor(LQSearchViewController *screen, const QString &words) {
        beginSearch(screen);
        screen->searchBar()->typeText(words);
        screen->searchBar()->pressSearch();
        if (!TestSupport::waitUntil([this] { return topClass() == "LQSearchListViewController"; })) return nullptr;
        return dynamic_cast<LQSearchListViewController *>(tab(0)->topViewController());
    }
};

}  // namespace

TEST_F(SearchScreenTest, KeywordsAreAskedWhenAListIsEmptyTheDateMissingOrADayOld) {
    // The screen asks for keywords when any list is empty, when no date is stored, or when the
    // date is older than a day: 100 is fresh, 86401 is one second past a day.
    struct Case {
        const char *name;
        const char *brands;
        std::optional<double> age;
        bool asks;
    } cases[] = {
        {"fresh", "水漾,花间集", 100, false},
        {"a day and a second", "水漾,花间集", 86401, true},
        {"no date", "水漾,花间集", std::nullopt, true},
        {"brands empty", "", 100, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case restarts the app and stores its own values before opening the screen.
        start();
        storeKeyWords("面膜,精华", QString::fromUtf8(c.brands), "补水保湿", c.age);
        LQSearchViewController *screen = openScreen();
        ASSERT_TRUE(screen);
        EXPECT_EQ(ScreenRegistry::classNameOf(screen), "LQSearchViewController");
        EXPECT_EQ(shownTitle(screen), "搜索");
        if (c.asks) {
            // Exactly one keyword request is expected.
            ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("search/keywords.json").size() == 1; }));
            // The answer's lists replace the stored ones; the indicator stops.
            ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->categories().size() == 3; }));
            EXPECT_EQ(mainRows(screen), (QStringList{"面膜", "精华", "口红"}));
            ASSERT_TRUE(TestSupport::waitUntil([] { return !NetworkActivity::shared().isBusy(); }));
        } else {
            // Gives the screen 50 event passes to send a request it should not send.
            TestSupport::processEvents(50);
            EXPECT_TRUE(requestsTo("search/keywords.json").isEmpty());
            EXPECT_EQ(mainRows(screen), (QStringList{"面膜", "精华"}));
        }
        // Stops the server before the next case restarts the app.
        m_server.stop();
    }
}

TEST_F(SearchScreenTest, TabsShowTheirListsAndATapOnTheCurrentTabDoesNothing) {
    start();
    storeKeyWords("面膜,精华", "水漾,花间集,雪肌坊", "补水保湿", 10);
    LQSearchViewController *screen = openScreen();
    ASSERT_TRUE(screen);
    // Tab 1 is selected on opening and shows its title in the selected colour.
    EXPECT_EQ(screen->hotSearchButton(1)->title(), "热搜分类");
    EXPECT_EQ(screen->hotSearchButton(1)->titleColor(), NSObjectExtend::colorWithHexString("9c1a42"));
    const qsizetype before = Analytics::current().recorded().size();
    // Counts events from here on, so the checks below cover only these taps.
    tap(screen->hotSearchButton(2));
    // Tab 2 shows the brand list, and the two tabs swap colours.
    EXPECT_EQ(screen->buttonTag(), 2);
    EXPECT_EQ(mainRows(screen), (QStringList{"水漾", "花间集", "雪肌坊"}));
    EXPECT_EQ(screen->hotSearchButton(2)->titleColor(), NSObjectExtend::colorWithHexString("9c1a42"));
    EXPECT_EQ(screen->hotSearchButton(1)->titleColor(), NSObjectExtend::colorWithHexString("707070"));
    // A second tap on the current tab adds no event, which the counts of exactly one per event
    // name confirm below.
    tap(screen->hotSearchButton(2));
    tap(screen->hotSearchButton(3));
    EXPECT_EQ(mainRows(screen), QStringList{"补水保湿"});
    const QString events = Analytics::current().recorded().mid(before).join('\n');
    EXPECT_EQ(events.count("deal_search_brand"), 1);
    EXPECT_EQ(events.count("deal_search_function"), 1);
    TestSupport::saveScreenshot(m_window.get(), "search_screen_functions");

    // A keyword opens its result list and goes into the history.
    TableViewCell *row = screen->tableView()->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_TRUE(row);
    tap(row);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LQSearchListViewController"; }));
    EXPECT_EQ(dynamic_cast<LQSearchListViewController *>(tab(0)->topViewController())->keyWords(), "补水保湿");
    EXPECT_EQ(SearchHistory::read(), QStringList{"补水保湿"});
}

TEST_F(SearchScreenTest, OneTypedCharacterAsksForItselfAndDeletingItShowsTheHistory) {
    start();
    storeKeyWords("面膜", "水漾", "补水保湿", 10);
    UserDefaults::standard().setValue(SearchHistory::kKey, "口红,眼霜");
    LQSearchViewController *screen = openScreen();
    ASSERT_TRUE(screen);
    beginSearch(screen);
    // Beginning inserts a blank and shows the two history rows, without suggestions.
    EXPECT_EQ(screen->searchBar()->text(), " ");
    EXPECT_EQ(screen->searchBar()->cancelButton()->title(), "取 消");
    EXPECT_FALSE(screen->showSearchSuggestionArray());
    EXPECT_TRUE(screen->cleanButton()->isVisible());
    TableView *results = screen->searchDisplayController()->searchResultsTableView();
    EXPECT_EQ(results->numberOfRowsInSection(0), 2);

    screen->searchBar()->typeText(QStringLiteral("面"));
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->showSearchSuggestionArray(); }));
    const auto asked = requestsTo("search/suggestion.json");
    // One typed character sends exactly one request, with that character as its keyword.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().field("keyword"), "面");
    // While suggestions are listed, the results table has no footer.
    EXPECT_EQ(results->tableFooterView(), nullptr);
    EXPECT_TRUE(screen->searchSuggestionArray().contains("面膜"));
    TestSupport::saveScreenshot(m_window.get(), "search_screen_suggestions");

    screen->searchBar()->textField()->deleteBackward();
    TestSupport::processEvents();
    // Deleting the character brings back the history and sends no further request.
    EXPECT_FALSE(screen->showSearchSuggestionArray());
    EXPECT_EQ(results->numberOfRowsInSection(0), 2);
    EXPECT_EQ(requestsTo("search/suggestion.json").size(), 1);
}

TEST_F(SearchScreenTest, ASearchStoresTheTrimmedWordFirstAndOpensItsList) {
    start();
    storeKeyWords("面膜", "水漾", "补水保湿", 10);
    UserDefaults::standard().setValue(SearchHistory::kKey, "口红,面膜");
    LQSearchViewController *screen = openScreen();
    ASSERT_TRUE(screen);
    LQSearchListViewController *list = searchFor(screen, QStringLiteral(" 面膜 "));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->keyWords(), "面膜");
    EXPECT_EQ(list->tag(), 1);
    // The trimmed word already stored moves to the front instead of being stored twice: 口红,面膜
    // becomes 面膜,口红.
    EXPECT_EQ(SearchHistory::read(), (QStringList{"面膜", "口红"}));
}

TEST_F(SearchScreenTest, AnEmptySearchAlertsAndGivesTheKeyboardBackOnItsButton) {
    start();
    storeKeyWords("面膜", "水漾", "补水保湿", 10);
    LQSearchViewController *screen = openScreen();
    ASSERT_TRUE(screen);
    beginSearch(screen);
    screen->searchBar()->pressSearch();
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    AlertView *alert = AlertView::visibleAlerts().first();
    EXPECT_TRUE(alert->title().isEmpty());
    EXPECT_EQ(alert->message(), "搜索内容不能为空");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    // The bar gives up focus before the alert is dismissed, so the check below shows that the
    // alert's button gives focus back.
    screen->searchBar()->resignFirstResponder();
    alert->dismissWithClickedButtonIndex(0, false);
    TestSupport::processEvents();
    EXPECT_TRUE(screen->searchBar()->isFirstResponder());
    // An empty search creates no history key and leaves the search screen on top.
    EXPECT_FALSE(UserDefaults::standard().contains(SearchHistory::kKey));
    EXPECT_EQ(topClass(), "LQSearchViewController");
}

namespace {

// The shop with the real product detail behind the search.
class SearchToCartTest : public SearchScreenTest {
protected:
    // Product screens are registered before the base setup runs. TearDown removes them only after
    // the base teardown.
    void SetUp() override {
        ProductScreens::registerScreens();
        SearchScreenTest::SetUp();
    }
    void TearDown() override {
        SearchScreenTest::TearDown();
        // Unregisters every product screen by name, so later tests cannot pick them up.
        for (const char *name : {"LanQiProductDetailViewController", "LanQiProductListViewController",
                                 "LanQiDetailAboutViewController", "LanQiCommentaryListViewController",
                                 "LanQiCommentaryDetailViewController", "LanQiFunctionWebViewController",
                                 "DealsFilterResultListViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    }
};

}  // namespace

// A mall product found by its word opens as the mall's product: priced, and it goes into the cart.
TEST_F(SearchToCartTest, ASearchedMallProductShowsItsPriceAndGoesIntoTheCart) {
    start();
    storeKeyWords("面霜", "花间集", "补水保湿", 10);
    LQSearchViewController *screen = openScreen();
    ASSERT_TRUE(screen);
    LQSearchListViewController *list = searchFor(screen, QStringLiteral("面霜"));
    ASSERT_TRUE(list);
    // Waits until the search request is finished and the list is not empty before looking for the
    // product.
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->isSearchRequesting() && !list->m_adList_array().isEmpty(); }));
    TestSupport::processEvents(20);
    int index = -1;
    // Finds the index of the named product; if the name appears more than once, the last match is
    // used.
    for (int i = 0; i < list->m_adList_array().size(); ++i)
        if (list->m_adList_array().at(i).product_name() == QStringLiteral("花间集玫瑰滋润面霜")) index = i;
    ASSERT_GE(index, 0);
    TableView *table = list->m_customview()->m_tableview();
    // Each row holds two products: index / 2 is the row, and an even index means the left button.
    // For example, index 5 is row 2, right button.
    table->scrollToRowAtIndexPath(IndexPath{0, index / 2}, TableView::ScrollPosition::Top, false);
    TestSupport::processEvents();
    auto *row = qobject_cast<CustomSearchCell *>(table->cellForRowAtIndexPath(IndexPath{0, index / 2}));
    ASSERT_TRUE(row);
    tap(index % 2 ? row->m_btnright() : row->m_btnleft());

    LanQiProductDetailViewController *detail = nullptr;
    // Waits until the detail screen is on top, holds mall product data and shows its table.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        detail = dynamic_cast<LanQiProductDetailViewController *>(tab(0)->topViewController());
        LanQi_DetailProductPageView *page = detail ? detail->detailPage() : nullptr;
        return page && page->m_MallProductData() && page->m_tableView()->isVisible();
    }));
    LQDetailProductBuyButtonView *bar = detail->detailPage()->createDetailProductBuyButtonView();
    // The buy button bar must be visible before its prices are read.
    ASSERT_TRUE(TestSupport::waitUntil([bar] { return bar->isVisible() && bar->buyButton()->isVisible(); }));
    EXPECT_EQ(bar->sellPriceLabel()->text(), "189.00元");
    EXPECT_EQ(bar->mallPriceLabel()->text(), "239.00元");
    EXPECT_EQ(bar->buyButton()->title(), "立刻抢购");
    TestSupport::saveScreenshot(m_window.get(), "search_mall_product_detail");

    m_server.clearRequests();
    tap(bar->buyButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("cart/add.json").isEmpty(); }));
    // A mall product goes in with an empty hash part.
    EXPECT_EQ(requestsTo("cart/add.json").first().field("items"), "SKU3002,,1");
    // The tab bar badge shows 1 once the cart holds the item.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tabs()->m_badgeView()->badgeValue() == 1; }));
}
