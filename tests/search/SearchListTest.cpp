/*
 * Drives the search result list screen against a sandbox server, using the screen's own state and
 * the server's request log to check paging, sorting, refusals and malformed answers. SetUp routes
 * the search endpoint to longResults, which builds numbered lists and serves them page by page in
 * the order that the sort field asks for. Each test opens the screen through open(), which pushes
 * it on tab 0 and waits in settle() until no page is in flight and no loading view is held. Later
 * taps or scrolls that can start a request are followed by settle() again. Each table row holds
 * two products, so row counts are half the product counts, rounded up.
 */
#include "SearchTestSupport.h"

#include <algorithm>

#include "api/LQNetworkingImageView.h"
#include "support/BadAnswers.h"
#include "shell/LQGlobal.h"
#include "search/LQSearchListViewController.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Popover.h"
#include "ui/ViewExtensions.h"
#include "views/SearchSortChoosers.h"
#include "views/SortChoosers.h"

namespace {

// Long result lists, for the paging, sorting and refusals the screen goes through: "面膜" finds 45
// products and "精华" 20 (the search and coupon fixtures' masks and serums, numbered, each a price
// and a count of buyers of its own), any other word none. The shop's own search finds a handful.
SandboxReply longResults(const ShopState &shop, const SandboxRequest &request) {
    // The word picks only the length of the list: any word other than the two named ones,
    // including a missing field, gives a count of 0 and an empty list.
    const QString word = request.field("search");
    const int count = word == QStringLiteral("面膜") ? 45 : word == QStringLiteral("精华") ? 20 : 0;
    // Seeds are the rows of both fixtures whose product_name contains the word, kept in fixture
    // order.
    QList<QJsonObject> base;
    for (const char *path : {"search/data.json", "promo_cards/allow_product_list.json"})
        for (const QJsonValue &row : shop.fixtureData(path).value("rows").toArray())
            if (row["product_name"].toString().contains(word)) base << row.toObject();
    QList<QJsonObject> rows;
    // Row i copies seed i % base.size(), so with three seeds row 4 repeats seed 1. The isEmpty
    // guard keeps the modulo from dividing by zero when no seed matches.
    for (int i = 0; !base.isEmpty() && i < count; ++i) {
        QJsonObject row = base.at(i % base.size());
        // The suffix counts from 1, so row 0 becomes "<name> 1号" and every generated name differs
        // from the others.
        row["product_name"] = row["product_name"].toString() + QStringLiteral(" %1号").arg(i + 1);
        // The price rises by i and keeps two decimals: a seed price of "59.00" at i = 4 becomes
        // "63.00".
        row["discounted_price"] = QString::number(row["discounted_price"].toString().toDouble() + i, 'f', 2);
        // Buyers fall by 11 a row, from 3000 at row 0 to 2516 at row 44. Sorting by buyers in
        // descending order therefore keeps the generated order, and the card tests rely on that.
        row["buyer_number"] = QString::number(3000 - i * 11);
        rows << row;
    }
    // The first character of the sort code picks the key ('2' price, '0' rating, anything else
    // buyers), and a final '1' means descending. So "11" means most buyers first, "21" means
    // highest price first and "20" means lowest price first.
    const QString sort = request.field("sort");
    const QString key = sort.startsWith('2') ? QStringLiteral("discounted_price")
                        : sort.startsWith('0') ? QStringLiteral("rating")
                                               : QStringLiteral("buyer_number");
    const bool descending = sort.endsWith('1');
    // A row without the key reads as 0, and the stable sort keeps equal rows in generation order.
    std::stable_sort(rows.begin(), rows.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        const double x = a.value(key).toString().toDouble(), y = b.value(key).toString().toDouble();
        return descending ? x > y : x < y;
    });
    // Both fields are floored at 1, so a missing or zero field gives page 1, or pages of one row.
    const int perPage = std::max(1, request.field("rows_per_page").toInt());
    const int page = std::max(1, request.field("page").toInt());
    QJsonArray out;
    // The bounds are computed in qsizetype so that large page fields cannot overflow int. With 20
    // rows a page, page 3 of 45 rows serves indices 40 to 44.
    for (qsizetype i = qsizetype(page - 1) * perPage; i < rows.size() && i < qsizetype(page) * perPage; ++i) out.append(rows.at(i));
    // Counts go out as strings. pageCount rounds up: (45 + 19) / 20 = 3, (20 + 19) / 20 = 1, and
    // an empty list gives 0.
    return SandboxReply::envelope(QJsonObject{{"rows", out},
                                              {"recommend_products", QJsonArray()},
                                              {"rowCount", QString::number(rows.size())},
                                              {"rowsPerPage", QString::number(perPage)},
                                              {"pageIndex", QString::number(page)},
                                              {"pageNumber", QString::number(page)},
                                              {"pageCount", QString::number((rows.size() + perPage - 1) / perPage)}});
}

// Fixture for the list screen that adds helpers to open it, wait for it, read its table and work
// its sort chooser.
class SearchListTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // Installed after the base setup, so every test gets the generated lists unless it scripts
        // a reply or installs another handler. The handler reads the shop's fixtures through the
        // captured m_shop each time a request comes in.
        m_server.handle("search/data.json", [shop = m_shop](const SandboxRequest &request) { return longResults(*shop, request); });
    }
    // Pushes the list on tab 0 as the router does and waits for its first page.
    LQSearchListViewController *open(const QString &keyWords, int tag = 1, bool picturesOff = false) {
        // The picture settings are written before the screen is made, so its first page is drawn
        // with pictures off.
        start();
        if (picturesOff) {
            UserDefaults::standard().setValue("picopen", "0");
            LQGlobal::sharedGlobal().setCurrentNetworkStatus(1);
        }
        // The cast yields null if the registry makes another class, and every caller asserts on
        // the result.
        auto *screen = dynamic_cast<LQSearchListViewController *>(
            ScreenRegistry::make("LQSearchListViewController", {{"keyWords", keyWords}, {"tag", tag}}));
        tab(0)->pushViewController(screen, false);
        // Lets the push take effect before waiting. EXPECT rather than ASSERT records a timeout
        // and still returns the screen.
        TestSupport::processEvents();
        EXPECT_TRUE(settle(screen));
        return screen;
    }
    // Waits up to 15000 ms for no search in flight and a loading retain count of zero, then lets
    // pending layout and drawing run. It reports whether the wait ended in time.
    static bool settle(LQSearchListViewController *screen) {
        const bool done = TestSupport::waitUntil(
            [screen] { return !screen->isSearchRequesting() && screen->g_loadingViewRetainCount() == 0; }, 15000);
        TestSupport::processEvents(20);
        return done;
    }
    // The product table lives in the screen's custom view, not on the screen itself.
    static TableView *table(LQSearchListViewController *screen) { return screen->m_customview()->m_tableview(); }
    static int rows(LQSearchListViewController *screen) { return table(screen)->numberOfRowsInSection(0); }
    // Scrolling a row to the bottom is what triggers load-more in these tests when that row is the
    // last one.
    static void showRow(LQSearchListViewController *screen, int row) {
        table(screen)->scrollToRowAtIndexPath(IndexPath{0, row}, TableView::ScrollPosition::Bottom, false);
        TestSupport::processEvents();
    }
    // Returns null if the row has no cell or the cell is not a CustomSearchCell, so callers show
    // the row first.
    static CustomSearchCell *cellAt(LQSearchListViewController *screen, int row) {
        return qobject_cast<CustomSearchCell *>(table(screen)->cellForRowAtIndexPath(IndexPath{0, row}));
    }
    // Lists the page field of every search request in order, keeping repeats, so a retried page
    // shows up as "2" twice.
    QStringList pagesAsked() const {
        QStringList pages;
        for (const SandboxRequest &r : requestsTo("search/data.json")) pages << r.field("page");
        return pages;
    }
    // Opens the chooser with the navigation bar's sort button.
    FilterItemSelectedView *openChooser(LQSearchListViewController *screen) {
        tap(screen->sortButton());
        auto *popover = screen->sortPopoverView();
        // Null when the tap opened no popover, as happens while a page is in flight.
        if (!popover) return nullptr;
        TestSupport::waitUntil([popover] { return popover->isVisible(); });
        return popover->findChild<FilterItemSelectedView *>();
    }
    // Matches the shown name exactly and returns null when no row has it.
    static SortSelectItemView *rowNamed(FilterItemSelectedView *chooser, const QString &name) {
        for (SortSelectItemView *row : chooser->itemViews())
            if (row->itemData().displayName == name) return row;
        return nullptr;
    }
};

}  // namespace

// The first page gives 20 products in 10 rows. m_totalRow equals the server's pageCount of 3, and
// no footer is shown until the last row comes into view.
TEST_F(SearchListTest, FortyFiveMatchesArriveInThreePagesAsTheRowsShow) {
    LQSearchListViewController *screen = open(QStringLiteral("面膜"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(topClass(), "LQSearchListViewController");
    EXPECT_EQ(shownTitle(screen), "搜索结果[45]");
    const auto first = requestsTo("search/data.json");
    ASSERT_EQ(first.size(), 1);
    // The first request asks for the most-bought order ("11"), page 1 and 20 rows a page, with the
    // fields in this order.
    EXPECT_EQ(first.first().fields, (QList<QPair<QString, QString>>{
                                        {"search", "面膜"}, {"sort", "11"}, {"page", "1"}, {"rows_per_page", "20"}}));
    EXPECT_EQ(rows(screen), 10);
    EXPECT_EQ(screen->m_totalRow(), 3);
    EXPECT_EQ(table(screen)->tableFooterView(), nullptr);

    // Showing row 9, the last row of page 1, puts the loading footer on the table and asks for
    // page 2.
    showRow(screen, 9);
    ASSERT_TRUE(screen->m_customview()->m_footerview());
    EXPECT_EQ(table(screen)->tableFooterView(), screen->m_customview()->m_footerview());
    auto *footerText = screen->m_customview()->m_footerview()->findChild<Label *>();
    ASSERT_TRUE(footerText);
    EXPECT_EQ(footerText->text(), "正在加载...");
    ASSERT_TRUE(settle(screen));
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2"}));
    EXPECT_EQ(rows(screen), 20);

    // Row 19 ends page 2 and fetches page 3, bringing the list to all 45 products in 23 rows.
    showRow(screen, 19);
    ASSERT_TRUE(settle(screen));
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(screen->m_adList_array().size(), 45);
    EXPECT_EQ(rows(screen), 23);
    // On the last page, showing the last row asks nothing more and drops the footer.
    showRow(screen, 22);
    TestSupport::processEvents(30);
    EXPECT_EQ(pagesAsked().size(), 3);  // the last page asks nothing more
    EXPECT_EQ(table(screen)->tableFooterView(), nullptr);
    // With 45 products the last row holds product 44 alone, so it has a left card and no right
    // card.
    CustomSearchCell *last = cellAt(screen, 22);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->m_btnleft());
    EXPECT_FALSE(last->m_btnright());
    TestSupport::saveScreenshot(m_window.get(), "search_list_last_page");
}

// Twenty products make a pageCount of 1, so showing the last row of that page neither asks for
// page 2 nor shows a footer.
TEST_F(SearchListTest, OneExactPageNeverShowsTheFooter) {
    LQSearchListViewController *screen = open(QStringLiteral("精华"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(shownTitle(screen), "搜索结果[20]");
    EXPECT_EQ(rows(screen), 10);
    showRow(screen, 9);
    TestSupport::processEvents(30);
    EXPECT_EQ(pagesAsked(), QStringList{"1"});
    EXPECT_EQ(table(screen)->tableFooterView(), nullptr);
}

TEST_F(SearchListTest, EmptyAnswersShowTheNoContentTextWithTheKeywordOrScope) {
    struct Case {
        QString keyWords;
        int tag;
        const char *path;
        const char *title;
    } cases[] = {{QStringLiteral("无此商品"), 1, "search/data.json", "搜索结果[0]"},
                 {QStringLiteral("99"), 2, "promo_cards/allow_product_list.json", "商品列表[0]"}};
    // The keyword case gets 0 products from longResults. The scope case is answered from the
    // coupon fixture, and the title count of [0] shows it held none for scope 99.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        LQSearchListViewController *screen = open(c.keyWords, c.tag);
        ASSERT_TRUE(screen);
        EXPECT_EQ(shownTitle(screen), QString::fromUtf8(c.title));
        ASSERT_TRUE(screen->m_label_Nocontent());
        EXPECT_TRUE(screen->m_label_Nocontent()->isVisible());
        EXPECT_EQ(screen->m_label_Nocontent()->text(),
                  QStringLiteral("抱歉，没有找到和\"%1\"相关的产品，您可以换个词再试试").arg(c.keyWords));
        EXPECT_FALSE(screen->m_customview()->isVisible());
        EXPECT_EQ(requestsTo(QString::fromLatin1(c.path)).size(), 1);
        // With nothing held a sort choice is stored and asks nothing.
        FilterItemSelectedView *chooser = openChooser(screen);
        ASSERT_TRUE(chooser);
        tap(rowNamed(chooser, QStringLiteral("价格最高")));
        ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->m_str_sortType() == "21"; }));
        TestSupport::processEvents(30);  // time for a request that must not come
        EXPECT_EQ(screen->m_str_sortType(), "21");
        EXPECT_EQ(requestsTo(QString::fromLatin1(c.path)).size(), 1);
        ASSERT_TRUE(TestSupport::waitUntil([screen] { return !screen->sortPopoverView(); }));
        m_server.stop();
    }
}

// Tag 2 treats the keywords as a scope: the screen sends scope_id to the coupon endpoint and never
// calls search.
TEST_F(SearchListTest, ACouponsListSendsItsScopeAndIsTitledAsAProductList) {
    LQSearchListViewController *screen = open(QStringLiteral("15"), 2);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(requestsTo("search/data.json").isEmpty());
    const auto asked = requestsTo("promo_cards/allow_product_list.json");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().fields, (QList<QPair<QString, QString>>{
                                        {"scope_id", "15"}, {"sort", "11"}, {"page", "1"}, {"rows_per_page", "20"}}));
    // The five fixture products fill three rows, with the last row holding one product.
    EXPECT_EQ(shownTitle(screen), "商品列表[5]");
    EXPECT_EQ(rows(screen), 3);
}

TEST_F(SearchListTest, TheChooserSortsFromPageOneAndTheMarkedRowOnlyCloses) {
    LQSearchListViewController *screen = open(QStringLiteral("面膜"));
    ASSERT_TRUE(screen);
    // Loads page 2 first, so that the sort can be seen to restart from page 1 and drop the 40
    // products held.
    showRow(screen, 9);
    ASSERT_TRUE(settle(screen));
    // Clearing the log makes the next count measure only the requests the sort caused.
    m_server.clearRequests();

    FilterItemSelectedView *chooser = openChooser(screen);
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(rowNamed(chooser, QStringLiteral("销量最高"))->isItemViewSelected());
    tap(rowNamed(chooser, QStringLiteral("价格最高")));
    ASSERT_TRUE(settle(screen));
    const auto asked = requestsTo("search/data.json");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().field("sort"), "21");
    EXPECT_EQ(asked.first().field("page"), "1");
    // Highest price maps to sort type 6, while the default most-bought order is 8.
    EXPECT_EQ(screen->m_int_sorttype(), 6);
    EXPECT_EQ(screen->m_adList_array().size(), 20);
    // The table is back at the top, and the 20 products run from highest price to lowest.
    EXPECT_EQ(table(screen)->contentOffset().y(), 0);
    const auto &products = screen->m_adList_array();
    for (int i = 1; i < products.size(); ++i)
        EXPECT_GE(products.at(i - 1).discounted_price().toDouble(), products.at(i).discounted_price().toDouble());
    EXPECT_EQ(screen->sortButton()->image().toImage(),
              Bundle::imageNamed(QStringLiteral("sort_price_desc")).toImage());
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return !screen->sortPopoverView(); }));

    // The marked row again: the chooser closes, nothing is asked.
    chooser = openChooser(screen);
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(rowNamed(chooser, QStringLiteral("价格最高"))->isItemViewSelected());
    tap(rowNamed(chooser, QStringLiteral("价格最高")));
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return !screen->sortPopoverView(); }));
    EXPECT_EQ(requestsTo("search/data.json").size(), 1);
}

// A sort the server refuses keeps the list and the button on the order shown; the next choice,
// with the server back, asks again and the new order replaces the list.
TEST_F(SearchListTest, ARefusedSortKeepsTheListAndTheNextChoiceSortsIt) {
    LQSearchListViewController *screen = open(QStringLiteral("面膜"));
    ASSERT_TRUE(screen);
    const QImage start = screen->sortButton()->image().toImage();
    const QString firstName = screen->m_adList_array().first().product_name();
    m_server.clearRequests();

    // The scripted failure answers one request: the retry later in this test gets a sorted list
    // from longResults.
    ScriptedReply failure;
    failure.status = 500;
    failure.body = "down";
    m_server.script("search/data.json", failure);
    FilterItemSelectedView *chooser = openChooser(screen);
    ASSERT_TRUE(chooser);
    tap(rowNamed(chooser, QStringLiteral("价格最高")));
    // The refusal is reported through the shared alert text. The list, the title, the sort codes 8
    // and "11" and the button image all stay as they were.
    EXPECT_EQ(BadAnswers::takeAlert(), QStringLiteral("当前网络异常，请稍后刷新!\n(错误代码:10500)"));
    ASSERT_TRUE(settle(screen));
    ASSERT_EQ(requestsTo("search/data.json").size(), 1);
    EXPECT_EQ(rows(screen), 10);
    EXPECT_EQ(screen->m_adList_array().size(), 20);
    EXPECT_EQ(screen->m_adList_array().first().product_name(), firstName);
    EXPECT_TRUE(screen->m_customview()->isVisible());
    ASSERT_TRUE(cellAt(screen, 0));
    EXPECT_TRUE(cellAt(screen, 0)->isVisible());
    EXPECT_EQ(shownTitle(screen), "搜索结果[45]");
    EXPECT_EQ(screen->m_int_sorttype(), 8);
    EXPECT_EQ(screen->m_str_sortType(), "11");
    EXPECT_EQ(screen->sortButton()->image().toImage(), start);
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return !screen->sortPopoverView(); }));
    TestSupport::saveScreenshot(m_window.get(), "search_list_after_refused_sort");

    // The server is back: the same choice now sorts from page one.
    chooser = openChooser(screen);
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(rowNamed(chooser, QStringLiteral("销量最高"))->isItemViewSelected());
    tap(rowNamed(chooser, QStringLiteral("价格最高")));
    // Waits for the second request before settling. Otherwise settle() could pass at once, before
    // the request has started.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("search/data.json").size() == 2; }));
    ASSERT_TRUE(settle(screen));
    const SandboxRequest asked = requestsTo("search/data.json").last();
    EXPECT_EQ(asked.field("sort"), "21");
    EXPECT_EQ(asked.field("page"), "1");
    const auto &products = screen->m_adList_array();
    ASSERT_EQ(products.size(), 20);
    for (int i = 1; i < products.size(); ++i)
        EXPECT_GE(products.at(i - 1).discounted_price().toDouble(), products.at(i).discounted_price().toDouble());
    EXPECT_EQ(rows(screen), 10);
    EXPECT_EQ(screen->m_int_sorttype(), 6);
    EXPECT_EQ(screen->sortButton()->image().toImage(),
              Bundle::imageNamed(QStringLiteral("sort_price_desc")).toImage());
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return !screen->sortPopoverView(); }));
    TestSupport::saveScreenshot(m_window.get(), "search_list_sorted_after_refusal");
}

// A first page that never came is no empty list: a sort choice asks for the list in its order.
TEST_F(SearchListTest, AfterAFailedFirstPageASortChoiceAsksForTheList) {
    // Scripting the failure before opening makes the very first page fail, leaving the screen with
    // no rows.
    ScriptedReply failure;
    failure.status = 500;
    failure.body = "down";
    m_server.script("search/data.json", failure);
    LQSearchListViewController *screen = open(QStringLiteral("面膜"));
    ASSERT_TRUE(screen);
    EXPECT_FALSE(BadAnswers::takeAlert().isEmpty());
    EXPECT_EQ(rows(screen), 0);

    FilterItemSelectedView *chooser = openChooser(screen);
    ASSERT_TRUE(chooser);
    // Lowest price sends "20" and maps to sort type 5. The screen then asks even though it holds
    // nothing, unlike the empty-answer case.
    tap(rowNamed(chooser, QStringLiteral("价格最低")));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("search/data.json").size() == 2; }));
    ASSERT_TRUE(settle(screen));
    EXPECT_EQ(requestsTo("search/data.json").last().field("sort"), "20");
    EXPECT_EQ(shownTitle(screen), "搜索结果[45]");
    EXPECT_EQ(rows(screen), 10);
    EXPECT_TRUE(screen->m_customview()->isVisible());
    EXPECT_EQ(screen->m_int_sorttype(), 5);
}

// A page request the server sends where the client cannot follow ends in the shared words.
TEST_F(SearchListTest, ARedirectedPageShowsTheSharedMessage) {
    // One case points the redirect at a file URL and the other at a host other than the sandbox.
    // Both must end in the same alert text and an empty table.
    const QList<QPair<const char *, QString>> targets = {
        {"a local file", QStringLiteral("file:///etc/hostname")},
        {"another host", QStringLiteral("http://127.0.0.2:9/msapi/search/data.json")},
    };
    for (const auto &[what, target] : targets) {
        SCOPED_TRACE(what);
        // The init-capture copies target, because the structured binding cannot be captured
        // directly before C++20.
        m_server.handle("search/data.json", [target = target](const SandboxRequest &) {
            SandboxReply reply;
            reply.status = 302;
            reply.headers = {{"Location", target.toUtf8()}};
            return reply;
        });
        LQSearchListViewController *screen = open(QStringLiteral("面膜"));
        ASSERT_TRUE(screen);
        EXPECT_EQ(BadAnswers::takeAlert(), QStringLiteral("当前网络异常，请稍后刷新!\n(错误代码:20001)"));
        EXPECT_EQ(rows(screen), 0);
        m_server.stop();
    }
}

TEST_F(SearchListTest, WhileAPageIsOnItsWayTheSortButtonDoesNothing) {
    LQSearchListViewController *screen = open(QStringLiteral("面膜"));
    ASSERT_TRUE(screen);
    // The reply is the search fixture's body held back by the delay, so page 2 stays in flight for
    // the rest of the test.
    ScriptedReply slow;
    slow.delayMs = 60000;  // still on its way when the test ends (stop() cuts it short)
    slow.body = m_server.fixture("search/data.json").value_or(QByteArray());
    m_server.script("search/data.json", slow);
    showRow(screen, 9);
    ASSERT_TRUE(screen->isSearchRequesting());
    // While a request is in flight, the sort button opens no popover.
    tap(screen->sortButton());
    EXPECT_FALSE(screen->sortPopoverView());
    screen->requestMoreData();  // load-more is refused as well
    // Waits for the page 2 request, then gives time for any extra request. The log must still read
    // 1, 2.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return pagesAsked().size() >= 2; }));
    TestSupport::processEvents(30);
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2"}));
    EXPECT_TRUE(screen->isSearchRequesting());
}

// A failed page leaves no loading footer while nothing loads, and is asked again when the last
// row comes into view again.
TEST_F(SearchListTest, AFailedPageDropsItsFooterAndIsAskedAgainWhenTheLastRowShowsAgain) {
    LQSearchListViewController *screen = open(QStringLiteral("面膜"));
    ASSERT_TRUE(screen);
    ScriptedReply failure;
    failure.status = 500;
    failure.body = "oops";
    // Only page 2 fails, because page 1 came from longResults before the script was set.
    m_server.script("search/data.json", failure);
    showRow(screen, 9);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    AlertView *alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->title(), "小琪提示");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    // After the alert is closed, the page count stays at 1 with 20 products, so the failed page is
    // the next one asked for.
    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_FALSE(screen->isSearchRequesting());
    EXPECT_EQ(screen->m_int_currpage(), 1);
    EXPECT_EQ(screen->m_adList_array().size(), 20);
    // The last row is still in view; no spinner says that a page loads.
    EXPECT_TRUE(table(screen)->indexPathsForVisibleRows().contains(IndexPath{0, 9}));
    EXPECT_EQ(table(screen)->tableFooterView(), nullptr);
    TestSupport::processEvents(20);
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2"}));

    // Scrolling away and back to row 9 asks for page 2 again. The retry then succeeds, giving 40
    // products and a current page of 2.
    showRow(screen, 0);
    EXPECT_EQ(table(screen)->tableFooterView(), nullptr);
    showRow(screen, 9);
    ASSERT_TRUE(settle(screen));
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2", "2"}));
    EXPECT_EQ(screen->m_adList_array().size(), 40);
    EXPECT_EQ(screen->m_int_currpage(), 2);
}

TEST_F(SearchListTest, CardsOpenTheDetailByHashOrProductIdWithTheSourceTag) {
    // Records the values each detail screen is made with, so they can be read after a card is
    // tapped.
    auto details = recordScreen("LanQiProductDetailViewController");
    LQSearchListViewController *screen = open(QStringLiteral("面膜"));
    ASSERT_TRUE(screen);
    const auto &products = screen->m_adList_array();
    // The sandbox sorts by sales: find a deal and a mall product among the first rows.
    int deal = -1, product = -1;
    for (int i = 0; i < 6 && i < products.size(); ++i) {
        if (products.at(i).category() == "deal" && deal < 0) deal = i;
        if (products.at(i).category() == "mall" && product < 0) product = i;
    }
    ASSERT_GE(deal, 0);
    ASSERT_GE(product, 0);
    // Product index i sits in row i / 2, on the right card when i is odd. Index 3, for example, is
    // the right card of row 1.
    for (int index : {deal, product}) {
        SCOPED_TRACE(index);
        showRow(screen, index / 2);
        CustomSearchCell *cell = cellAt(screen, index / 2);
        ASSERT_TRUE(cell);
        tap(index % 2 ? cell->m_btnright() : cell->m_btnleft());
        ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiProductDetailViewController"; }));
        const QVariantMap values = details->last();
        const LQSearchItemData &item = products.at(index);
        // A deal opens by hash_id and any other category by product_id. The category also goes out
        // as pageSource and categoryType.
        EXPECT_EQ(values.value("hashId").toString(), item.category() == "deal" ? item.hash_id() : item.product_id());
        EXPECT_EQ(values.value("pageSource").toString(), item.category());
        EXPECT_EQ(values.value("categoryType").toString(), item.category());
        EXPECT_FALSE(values.value("fromeDetail").toBool());
        // The source tag names the most-bought order and ends with the product's index in the
        // list.
        EXPECT_EQ(values.value("frome").toString(), QStringLiteral("app_search_list_buynumber_desc_%1").arg(index));
        // Popping back to the list lets the next card be tapped from the same screen.
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
    // The third product in sales order.
    showRow(screen, 1);
    // Row 1's left card is product index 2, so the tag ends in _2.
    CustomSearchCell *second = cellAt(screen, 1);
    ASSERT_TRUE(second);
    tap(second->m_btnleft());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiProductDetailViewController"; }));
    EXPECT_EQ(details->last().value("frome").toString(), "app_search_list_buynumber_desc_2");
}

// Each card's price, struck price and discount read in 12 points, whole and side by side.
TEST_F(SearchListTest, ThePriceRowReadsInTwelvePointsWithinItsCard) {
    LQSearchListViewController *screen = open(QStringLiteral("面膜"));
    ASSERT_TRUE(screen);
    showRow(screen, 0);
    CustomSearchCell *cell = cellAt(screen, 0);
    ASSERT_TRUE(cell);
    for (bool left : {true, false}) {
        SCOPED_TRACE(left);
        // Each card's row reads price, struck price and discount from left to right, in that
        // order.
        const QList<Label *> row = left ? QList<Label *>{cell->discoundpriceLabel1(), cell->origipriceLabel1(), cell->discoundLabel1()}
                                        : QList<Label *>{cell->discoundpriceLabel2(), cell->origipriceLabel2(), cell->discoundLabel2()};
        QWidget *card = left ? cell->imageviewBack1() : cell->imageviewBack2();
        ASSERT_TRUE(card);
        // end holds the right edge of the previous label, so each label must start at or after it.
        // The first label only needs to start at or after 0.
        qreal end = 0;
        for (Label *label : row) {
            ASSERT_TRUE(label && label->isVisible());
            EXPECT_EQ(label->font().pixelSize(), 12) << label->text().toStdString();
            const QFontMetricsF metrics(label->font());
            // Allows 0.5 px so that fractional text widths are not failed over rounding.
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width() + 0.5) << label->text().toStdString();
            EXPECT_LE(metrics.height(), label->height());
            // Each label is mapped into card coordinates, so that the containment check tests the
            // label against the card's own rect.
            const QRect shown(label->mapTo(card, QPoint()), label->size());
            EXPECT_TRUE(card->rect().contains(shown)) << label->text().toStdString();
            EXPECT_GE(shown.left(), end) << label->text().toStdString();
            end = shown.right();
        }
    }
}

TEST_F(SearchListTest, PicturesOffShowThePlaceholderAndATapLoadsThatPictureAlone) {
    // The coupon list is opened with pictures off, so both cards of row 0 show the waiting image
    // and no image path is requested.
    LQSearchListViewController *screen = open(QStringLiteral("15"), 2, true);
    ASSERT_TRUE(screen);
    CustomSearchCell *cell = cellAt(screen, 0);
    ASSERT_TRUE(cell);
    const QImage waiting = Bundle::imageNamed(QStringLiteral("detailapp100x100")).toImage();
    EXPECT_EQ(cell->imageview1()->image().toImage(), waiting);
    EXPECT_EQ(cell->imageview2()->image().toImage(), waiting);
    // The first coupon product is a deal: its mark lies over the waiting picture.
    ASSERT_TRUE(cell->dealMark(true));
    EXPECT_TRUE(cell->dealMark(true)->isVisible());
    // Child order runs bottom to top, so the deal mark's higher index means it is drawn over the
    // picture.
    const QObjectList stack = cell->imageviewBack1()->children();  // bottom to top
    EXPECT_GT(stack.indexOf(cell->dealMark(true)), stack.indexOf(cell->imageview1()));
    QWidget *left = View::viewWithTag(cell->contentView(), CustomSearchView::kLeftPictureButtonTag);
    QWidget *right = View::viewWithTag(cell->contentView(), CustomSearchView::kRightPictureButtonTag);
    ASSERT_TRUE(left);
    ASSERT_TRUE(right);
    // The two picture buttons sit at the same height and size, 155 px apart, covering the left and
    // right pictures.
    EXPECT_EQ(View::frame(left), QRectF(20, 20, 125, 125));
    EXPECT_EQ(View::frame(right), QRectF(175, 20, 125, 125));
    int pictures = 0;
    for (const SandboxRequest &r : m_server.requests()) pictures += r.path.startsWith("img/") ? 1 : 0;
    EXPECT_EQ(pictures, 0);

    // The right card holds product 1, so its image URL is the one that must be requested.
    const QString url = screen->m_adList_array().at(1).image();
    tap(right);
    // Tapping loads only that picture and hides its button. The left button stays, m_isleft is 0
    // and the list stays on top.
    ASSERT_TRUE(TestSupport::waitUntil([right] { return !right->isVisible(); }));
    EXPECT_TRUE(left->isVisible());
    QStringList asked;
    for (const SandboxRequest &r : m_server.requests())
        if (r.path.startsWith("img/")) asked << r.path;
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(url.endsWith(asked.value(0)));
    EXPECT_EQ(screen->m_customview()->m_isleft(), 0);
    EXPECT_NE(cell->imageview2()->image().toImage(), waiting);
    EXPECT_EQ(topClass(), "LQSearchListViewController");  // the picture's tap opens nothing
}

TEST_F(SearchListTest, TheSearchDeepLinkOpensTheListForItsWord) {
    start();
    // The search parameter is percent-encoded and arrives as the keyword "面膜" with tag 1, which is
    // the same as the search opened by hand.
    m_app->handleOpenURL(QStringLiteral("riziduriv://page/search?platform=iphone&search=%E9%9D%A2%E8%86%9C"),
                         QStringLiteral("lanqi"));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LQSearchListViewController"; }));
    auto *screen = dynamic_cast<LQSearchListViewController *>(tab(0)->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->keyWords(), "面膜");
    EXPECT_EQ(screen->tag(), 1);
    ASSERT_TRUE(settle(screen));
    EXPECT_EQ(shownTitle(screen), "搜索结果[45]");
}

// A result the list cannot draw (a price or struck-through price no answer can mean) is left out
// and the others are shown; a discount no answer can mean draws nothing and costs nothing.
TEST_F(SearchListTest, AResultThatCannotBeDrawnIsLeftOutAndTheOthersAreShown) {
    const QString path = QStringLiteral("search/data.json");
    // Each case lists a name, a reply body built for one field and the number of products that
    // must be kept. The price cases keep one product fewer than the discount case.
    const QList<std::tuple<QString, QByteArray, int>> answers = {
        {"price abc", BadAnswers::with(path, "data/rows/0/discounted_price", "abc"), 2},
        {"price left out", BadAnswers::with(path, "data/rows/1/discounted_price", ""), 2},
        {"price negative", BadAnswers::with(path, "data/rows/1/discounted_price", "-12.34"), 2},
        {"original price huge", BadAnswers::with(path, "data/rows/0/original_price", "1e+308"), 2},
        {"discount negative", BadAnswers::with(path, "data/rows/0/discount", "-12.3456789"), 3},
    };
    for (const auto &[what, body, shown] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        LQSearchListViewController *screen = open(QStringLiteral("面膜"));
        ASSERT_TRUE(screen);
        // No alert is expected, so the wait is on the product count instead. shown is copied in
        // because a structured binding cannot be captured before C++20.
        ASSERT_TRUE(TestSupport::waitUntil([screen, shown = shown] { return screen->m_adList_array().size() == shown; }));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_GT(rows(screen), 0);
        // Checks that no text in the window shows a value that the answer cannot mean.
        EXPECT_EQ(BadAnswers::impossibleTexts(m_window.get()), QStringList());
        m_server.stop();
    }
}

// Answers the list cannot use end in words and draw nothing the answer cannot mean: no result
// count in the title.
TEST_F(SearchListTest, UnusableAnswersEndInWordsAndDrawNothingImpossible) {
    const QString path = QStringLiteral("search/data.json");
    // Each answer must end in a non-empty alert, an empty table and a title without the negative
    // count.
    const QList<QPair<QString, QByteArray>> answers = {
        {"count negative", BadAnswers::with(path, "data/rowCount", "-12.3456789")},
        {"data null", BadAnswers::with(path, "data", QJsonValue::Null)},
        {"refused without words", BadAnswers::with(path, "result", "0")},
    };
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        LQSearchListViewController *screen = open(QStringLiteral("面膜"));
        ASSERT_TRUE(screen);
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        EXPECT_EQ(rows(screen), 0);
        EXPECT_EQ(BadAnswers::impossibleTexts(m_window.get()), QStringList());
        EXPECT_FALSE(shownTitle(screen).contains("-12"));
        m_server.stop();
    }
}

// A card the shop leaves without a discount or a former price draws neither: no lone "折"; a
// discount beyond ten is not drawn either.
TEST_F(SearchListTest, ACardWithoutADiscountOrFormerPriceDrawsNeither) {
    const QString path = QStringLiteral("search/data.json");
    // Every blank value is applied to both fields, and one more case gives a discount of 55.
    QList<std::tuple<QString, QString, QJsonValue>> cases;
    for (const char *key : {"discount", "original_price"})
        for (const auto &[what, value] : BadAnswers::blankValues()) cases.append({QString::fromLatin1(key), what, value});
    cases.append({"discount", "beyond ten", "55"});
    for (const auto &[key, what, value] : cases) {
        SCOPED_TRACE((key + " " + what).toStdString());
        m_server.script(path, ScriptedReply{200, BadAnswers::with(path, "data/rows/0/" + key, value)});
        LQSearchListViewController *screen = open(QStringLiteral("面膜"));
        ASSERT_TRUE(screen);
        // Any alert the answer raised is closed, so that the cell can be read on its own.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        // Each is taken: the card draws none of it.
        ASSERT_GT(rows(screen), 0);
        {
            showRow(screen, 0);
            CustomSearchCell *cell = cellAt(screen, 0);
            ASSERT_TRUE(cell);
            EXPECT_TRUE(cell->discoundLabel1()->isVisible());
            // The discount label is still laid out but holds no text, and neither does the struck
            // price label. The current price still shows.
            EXPECT_EQ((key == "discount" ? cell->discoundLabel1() : cell->origipriceLabel1())->text(), "");
            EXPECT_FALSE(cell->discoundpriceLabel1()->text().isEmpty());
            // No words may stand for the missing value, such as a lone "折".
            EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
            // One screenshot per field is saved, for the case where the value is absent.
            if (what == "absent") TestSupport::saveScreenshot(m_window.get(), "search_card_without_" + key);
        }
        m_server.stop();
    }
}
