/*
 * Tests the mall product list screen against a sandbox server that answers "mall/filter.json":
 * what the first request sends, the title with its count, re-sorting from the sort bar, empty and
 * failed answers, paging through a see-more row, pulling to refresh, and opening a product. The
 * page helper builds an answer whose rows and page numbers each test picks. The fixture opens the
 * list through Go2PageUtility and waits until neither the list nor its Mall_ProductList is
 * requesting. It then reads back the requests the server recorded. Sort taps store their resulting
 * codes in order, and two tests hold page 2 behind a gate so that a pull or a sort tap lands while
 * it is on its way.
 */
#include <QJsonArray>

#include "DetailTestSupport.h"
#include "platform/Analytics.h"
#include "products/LanQiProductListViewController.h"
#include "shell/CurHashidIndex.h"
#include "support/BadAnswers.h"
#include "views/ProductListCells.h"

namespace {

// Builds one answer of count rows numbered from first, each with product_id 4000 plus its number,
// so page(20, 20, ...) gives "4020" to "4039". Every number is sent as a string, and rowCount is
// total when that is nonzero and count otherwise, so page(0, 5, 1, 1) reports 5.
QJsonObject page(int first, int count, int pageNumber, int pageCount, int perPage = 20, int total = 0) {
    QJsonArray rows;
    for (int i = first; i < first + count; ++i)
        rows.append(QJsonObject{{"product_id", QString::number(4000 + i)},
                                {"product_name", QStringLiteral("商城商品 %1").arg(i)},
                                {"sale_price", "59.00"},
                                {"market_price", "89.00"},
                                {"discount", "6.6"},
                                {"buyer_number", "12"},
                                {"is_sellable", "1"},
                                {"status", "1"},
                                {"img", ""}});
    return QJsonObject{{"rows", rows},
                       {"rowCount", QString::number(total ? total : count)},
                       {"rowPerPage", QString::number(perPage)},
                       {"pageCount", QString::number(pageCount)},
                       {"pageNumber", QString::number(pageNumber)},
                       {"filter", QJsonObject{}},
                       {"recommend_products", QJsonArray{}}};
}

class MallProductListTest : public DetailTest {
protected:
    // The list is assigned inside the wait's predicate, so once the top controller is a
    // LanQiProductListViewController it is the pointer returned, and null if it never shows. With
    // waitLoaded false the caller gets the list before its first page has landed.
    LanQiProductListViewController *open(const QString &brand, const QString &title, bool waitLoaded = true) {
        Go2PageUtility::go2ProductListViewController(root(), QString(), brand, QString(), QString(), title);
        LanQiProductListViewController *list = nullptr;
        TestSupport::waitUntil([&] { return (list = dynamic_cast<LanQiProductListViewController *>(top())); });
        if (list && waitLoaded) waitIdle(list);
        return list;
    }
    // Returns true once the product list model exists and neither it nor the controller is
    // requesting. The tests use this as the point at which a page has been taken in.
    static bool waitIdle(LanQiProductListViewController *list) {
        return TestSupport::waitUntil([list] {
            return list->Mall_ProductList() && !list->Mall_ProductList()->isRequesting() && !list->isRequesting();
        });
    }
    // Collects the sort field of every recorded filter request, in the order they were sent.
    QStringList sortsSent() const {
        QStringList sorts;
        for (const SandboxRequest &r : requestsTo("mall/filter.json")) sorts << r.field("sort");
        return sorts;
    }
    void tapSortKey(LanQiProductListViewController *list, int n) {
        // Taps in a row land a little apart, as a finger does, so none reads as a double tap.
        QWidget *key = list->sortBarView(n);
        // (m_taps++ % 3 - 1) cycles -1, 0, 1, so three taps in a row land 25 px left of centre, at
        // centre, then 25 px right.
        Finger(key).tap(key->rect().center() + QPoint((m_taps++ % 3 - 1) * 25, 0));
        // The wait's result is not checked, so codes receives whatever sort type the list holds
        // once the wait ends or times out.
        TestSupport::waitUntil([list] { return !list->m_mutarray_productList().isEmpty() && !list->isRequesting(); });
        codes << list->m_str_sortType();
    }
    // Counts taps over the whole test, so the offsets keep cycling from one tapSortKey call to the
    // next.
    int m_taps = 0;
    QStringList codes;  // the code of each re-sort, in order

    // 45 products served 20 a page by the page asked, then page 2 of the open list held at a
    // gate: it is on its way while the test acts.
    LanQiProductListViewController *openWithPageTwoHeld(const std::shared_ptr<SandboxGate> &gate) {
        m_server.handle("mall/filter.json", [](const SandboxRequest &request) {
            // The asked page is clamped to 1..3. Pages 1 and 2 hold 20 rows and page 3 holds 5,
            // out of 45. A request for page "7" is served as page 3, with ids 4040 to 4044.
            const int n = std::clamp(request.field("page").toInt(), 1, 3);
            return SandboxReply::envelope(page((n - 1) * 20, n < 3 ? 20 : 5, n, 3, 20, 45));
        });
        auto *list = open("102", QStringLiteral("花间集"));
        // Returns null unless the whole first page of 20 rows arrived.
        if (!list || list->m_mutarray_productList().size() != 20) return nullptr;
        // Requests are cleared before the hold is set, so pagesAsked then sees only the load-more
        // request.
        m_server.clearRequests();
        m_server.hold("mall/filter.json", gate);
        TableView *table = list->m_tableView();
        // Scrolling to the bottom makes the list ask for page 2, which the gate keeps unanswered.
        table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
        // This fails unless exactly one request, for page 2, has been made.
        if (!TestSupport::waitUntil([this] { return pagesAsked() == QStringList{"2"}; })) return nullptr;
        return list;
    }
    QStringList pagesAsked() const {
        QStringList pages;
        for (const SandboxRequest &r : requestsTo("mall/filter.json")) pages << r.field("page");
        return pages;
    }
    // Opens the gate so the held reply is delivered, then removes the hold so that later requests
    // are answered at once.
    void letGo(const std::shared_ptr<SandboxGate> &gate) {
        gate->open();
        m_server.hold("mall/filter.json", nullptr);
    }
    static QStringList ids(LanQiProductListViewController *list) {
        QStringList out;
        for (const LQ_MallProductItemData &item : list->m_mutarray_productList()) out << item.product_id();
        return out;
    }
    // Reads the rotation in whole degrees as atan2(m12, m11) of the view's transform: an unturned
    // arrow reads 0 and a half-turned one 180.
    static qreal angleOf(QWidget *view) {
        const QTransform t = View::transform(view);
        return qRound(qRadiansToDegrees(std::atan2(t.m12(), t.m11())));
    }
};

// A six-character title comes back whole, and an eight-character one keeps its first four
// characters followed by "...". An empty title gives an empty string.
TEST(MallProductListTitle, LongTitlesAreCutAfterFourCharacters) {
    EXPECT_EQ(LanQiProductListViewController::InciseProductListTitle("花间集旗舰店"), QStringLiteral("花间集旗舰店"));
    EXPECT_EQ(LanQiProductListViewController::InciseProductListTitle("花间集品牌旗舰店"), QStringLiteral("花间集品..."));
    EXPECT_EQ(LanQiProductListViewController::InciseProductListTitle(""), QString());
}

TEST_F(MallProductListTest, TheFirstPageIsAskedWithTheFiltersAndTitledWithItsCount) {
    auto *list = open("102", QStringLiteral("品牌旗舰店"));
    ASSERT_TRUE(list);
    const auto sent = requestsTo("mall/filter.json");
    ASSERT_EQ(sent.size(), 1);
    // With no answer scripted, the first request goes out with sort "11", page 1, 20 rows a page,
    // and only the brand as a filter.
    EXPECT_EQ(sent[0].field("sort"), "11");
    EXPECT_EQ(sent[0].field("page"), "1");
    EXPECT_EQ(sent[0].field("rows_per_page"), "20");
    EXPECT_EQ(sent[0].field("brand_id"), "102");
    EXPECT_FALSE(sent[0].fieldMap.contains("search"));
    EXPECT_FALSE(sent[0].fieldMap.contains("category_id"));
    EXPECT_EQ(list->m_mutarray_productList().size(), 5);
    EXPECT_EQ(list->categoryButton()->title(), QStringLiteral("品牌旗舰店(5)"));
    EXPECT_TRUE(list->m_tableView()->isVisible());
    EXPECT_FALSE(list->seeMoreRowShown());

    // Shown again with its products, it asks nothing.
    m_server.clearRequests();
    // Opens a product on top of the list, then pops back. The list must reappear without sending
    // another filter request.
    Go2PageUtility::go2ProductDetailController(list, "3001", "mall", "product", false, "0");
    ASSERT_TRUE(TestSupport::waitUntil([this, list] { return top() != list; }));
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    EXPECT_TRUE(requestsTo("mall/filter.json").isEmpty());
}

TEST_F(MallProductListTest, ARepeatedKeyFlipsItsDirectionAndAnotherKeepsItsOwn) {
    auto *list = open("102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    m_server.clearRequests();
    tapSortKey(list, 2);  // price, first time: "20"
    // Repeating a key flips its code from "20" to "21", and both of its arrow views, 202 and 302,
    // turn half round.
    tapSortKey(list, 2);  // again: "21", arrows turned
    EXPECT_EQ(angleOf(list->sortBarView(202)), 180);
    EXPECT_EQ(angleOf(list->sortBarView(302)), 180);
    tapSortKey(list, 2);  // and back
    EXPECT_EQ(angleOf(list->sortBarView(302)), 0);
    // Returning to another key reuses that key's last code, so sales gives "11" and price then
    // gives "20" again.
    tapSortKey(list, 1);  // sales keeps its direction
    tapSortKey(list, 2);  // price too
    tapSortKey(list, 1);
    EXPECT_EQ(codes, QStringList({"20", "21", "20", "11", "20", "11"}));
    // Each re-sort asks for page 1; repeated questions are answered by the response store.
    EXPECT_EQ(sortsSent(), QStringList({"20", "21"}));
    for (const SandboxRequest &r : requestsTo("mall/filter.json")) EXPECT_EQ(r.field("page"), "1");
    // After the last tap the sales key is current: 101 is selected and 102 is not. Sales shows 301
    // rather than 201, and price shows 202 rather than 302.
    EXPECT_EQ(list->m_int_lastSortBtn(), 1);
    EXPECT_TRUE(qobject_cast<Button *>(list->sortBarView(101))->isSelected());
    EXPECT_FALSE(qobject_cast<Button *>(list->sortBarView(102))->isSelected());
    EXPECT_TRUE(list->sortBarView(201)->isHidden());
    EXPECT_FALSE(list->sortBarView(301)->isHidden());
    EXPECT_FALSE(list->sortBarView(202)->isHidden());
    EXPECT_TRUE(list->sortBarView(302)->isHidden());
}

TEST_F(MallProductListTest, AnEmptyAnswerSaysSoAndSortsThenSendNothing) {
    // Zero rows with pageCount 0 leave the screen with the no-content label and no table.
    answerOnce("mall/filter.json", page(0, 0, 1, 0));
    auto *list = open("999", QStringLiteral("无此品牌"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_label_Nocontent()->text(), QStringLiteral("找不到相关的商品"));
    EXPECT_FALSE(list->m_tableView()->isVisible());
    m_server.clearRequests();
    // On an empty list the third key still sets the sort type to "01", but no request is sent.
    tap(list->sortBarView(3));
    TestSupport::processEvents();
    EXPECT_EQ(list->m_str_sortType(), QStringLiteral("01"));
    EXPECT_TRUE(requestsTo("mall/filter.json").isEmpty());
}

TEST_F(MallProductListTest, TheSeeMoreRowAsksForTheNextPageOnceAndAnEmptyPageEndsPaging) {
    // 20 of 45 rows means more follow, so the table has 21 rows in section 0: the products plus
    // the see-more row.
    answerOnce("mall/filter.json", page(0, 20, 1, 3, 20, 45));
    auto *list = open("102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->seeMoreRowShown());
    EXPECT_EQ(list->numberOfRowsInSection(list->m_tableView(), 0), 21);
    EXPECT_EQ(list->categoryButton()->title(), QStringLiteral("花间集(45)"));

    m_server.clearRequests();
    answerOnce("mall/filter.json", page(20, 20, 2, 3, 20, 45));
    TableView *table = list->m_tableView();
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    TestSupport::processEvents();
    // If page 2 is still on its way, a second see-more call is made; the single request asserted
    // below shows it adds nothing.
    if (list->Mall_ProductList()->isRequesting()) list->RequestSeeMore();  // shown again while page 2 is on its way
    waitIdle(list);
    ASSERT_EQ(requestsTo("mall/filter.json").size(), 1);
    EXPECT_EQ(requestsTo("mall/filter.json")[0].field("page"), "2");
    EXPECT_EQ(list->m_mutarray_productList().size(), 40);
    EXPECT_EQ(list->m_int_currpage(), 2);

    // Page 3 comes back empty: the rows stay and the see-more row goes.
    answerOnce("mall/filter.json", page(0, 0, 3, 3, 20, 45));
    // Scrolling to the end again asks for page 3, which comes back empty.
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    TestSupport::processEvents();
    waitIdle(list);
    EXPECT_EQ(list->m_mutarray_productList().size(), 40);
    EXPECT_TRUE(list->m_tableView()->isVisible());
    EXPECT_FALSE(list->seeMoreRowShown());
    EXPECT_EQ(requestsTo("mall/filter.json").size(), 2);
}

// A page the answer's check left a row out of holds fewer rows than a page, yet the shop's page
// numbers say more follow: scrolled to its end it asks for the next page, and the list goes on.
// An answer without page numbers still ends with a page shorter than a page.
TEST_F(MallProductListTest, APageWithARowLeftOutIsNotTheLastPage) {
    // Row "7" gets an empty sale_price, and the list leaves that row out, keeping 19 of the 20.
    QJsonObject first = page(0, 20, 1, 3, 20, 45);
    first["rows"] = BadAnswers::replaced(first["rows"], {"7", "sale_price"}, "").toArray();
    answerOnce("mall/filter.json", first);
    auto *list = open("102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->m_mutarray_productList().size(), 19);
    m_server.clearRequests();
    answerOnce("mall/filter.json", page(20, 20, 2, 3, 20, 45));
    TableView *table = list->m_tableView();
    // The shopper drags the list up until it rests at its end.
    for (int i = 0; i < 12 && pagesAsked().isEmpty(); ++i) ASSERT_TRUE(dragUpUntilResting(table, 1));
    ASSERT_TRUE(waitIdle(list));
    EXPECT_EQ(pagesAsked(), QStringList{"2"});
    // 19 rows from page 1 plus 20 from page 2 gives 39.
    EXPECT_EQ(list->m_mutarray_productList().size(), 39);
    EXPECT_EQ(list->m_int_currpage(), 2);
    EXPECT_TRUE(list->seeMoreRowShown());

    // Without the shop's page numbers, a page shorter than a page is the last.
    QJsonObject unnumbered = page(0, 19, 1, 3, 20, 45);
    // With pageCount and pageNumber gone, only the row count is left to judge the end: 19 is below
    // the page size of 20.
    unnumbered.remove("pageCount");
    unnumbered.remove("pageNumber");
    answerOnce("mall/filter.json", unnumbered);
    auto *other = open("103", QStringLiteral("木兰"));
    ASSERT_TRUE(other && other != list);
    ASSERT_EQ(other->m_mutarray_productList().size(), 19);
    EXPECT_FALSE(other->seeMoreRowShown());
    m_server.clearRequests();
    // Even after eight drags at the end of the list, no further page may be asked.
    ASSERT_TRUE(dragUpUntilResting(other->m_tableView(), 8));
    TestSupport::processEvents();
    EXPECT_TRUE(pagesAsked().isEmpty());
}

TEST_F(MallProductListTest, AZeroPageSizeKeepsTheOneInUse) {
    QJsonObject first = page(0, 8, 1, 1);
    // The answer reports 0 rows a page, and the list must keep the size of 20 that it asked with.
    first.insert("rowPerPage", "0");
    answerOnce("mall/filter.json", first);
    auto *list = open("102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_int_pagesize(), 20);
}

TEST_F(MallProductListTest, ARowOpensTheProductAndRemembersItsRow) {
    auto *list = open("102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    // The cell for section 0, row 2 is tapped on its content label. The detail must open with that
    // row's product id and source "mall", and CurHashidIndex must hold 2.
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(list->m_tableView()->cellForRowAtIndexPath(IndexPath{0, 2}));
    ASSERT_TRUE(cell);
    tap(cell->m_label_content());
    ASSERT_TRUE(TestSupport::waitUntil([this, list] { return top() != list; }));
    auto *detail = dynamic_cast<LanQiProductDetailViewController *>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->m_hashId(), list->m_mutarray_productList().at(2).product_id());
    EXPECT_EQ(detail->m_pageSource(), QStringLiteral("mall"));
    EXPECT_EQ(CurHashidIndex::getCurHashidIndex(), 2);
}

TEST_F(MallProductListTest, AFailureShowsItsAlertAndKeepsTheList) {
    auto *list = open("102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    // Every later filter request gets a 500 reply.
    m_server.script("mall/filter.json", ScriptedReply{500, "oops"});
    const auto before = list->m_mutarray_productList();
    ASSERT_FALSE(before.isEmpty());
    tap(list->sortBarView(2));
    ASSERT_TRUE(waitForAlert());
    EXPECT_FALSE(alertMessage().isEmpty());
    // The sort type already reads "20" even though the request for it failed.
    EXPECT_EQ(list->m_str_sortType(), QStringLiteral("20"));
    answerAlert(0);
    // The rows shown before the failed re-sort stay, so the shopper can sort again.
    ASSERT_EQ(list->m_mutarray_productList().size(), before.size());
    EXPECT_EQ(list->m_mutarray_productList().first().product_id(), before.first().product_id());
    EXPECT_TRUE(list->m_tableView()->isVisible());
    m_server.clearRequests();
    // The next price tap sends "21", so the failed sort still counts as the price key's first
    // direction.
    tapSortKey(list, 2);
    EXPECT_EQ(sortsSent(), QStringList{QStringLiteral("21")});
}

// A pull while page 2 is on its way drops that page: the list is page 1 again, and the next
// load-more asks page 2, with no product twice.
TEST_F(MallProductListTest, APullDuringALoadMoreStartsAgainFromPageOne) {
    auto gate = std::make_shared<SandboxGate>();
    LanQiProductListViewController *list = openWithPageTwoHeld(gate);
    ASSERT_TRUE(list);
    TableView *table = list->m_tableView();
    // The pull needs the table at its top, while page 2 is still held.
    table->setContentOffset(QPointF(0, 0));
    TestSupport::processEvents();
    // Only the analytics events recorded after this count are searched for the pull's event.
    const qsizetype events = Analytics::current().recorded().size();
    pullListDown(table);
    ASSERT_TRUE(Analytics::current().recorded().mid(events).join('\n').contains("mall_list_xialashuaxin"));
    letGo(gate);
    waitIdle(list);
    TestSupport::processEvents(20);
    // Advancing the clock by zero runs what is due now, which ends the pull.
    m_clock->advance(0);  // the pull ends on the next turn
    EXPECT_FALSE(list->reloading());
    ASSERT_EQ(list->m_mutarray_productList().size(), 20);
    EXPECT_EQ(list->m_mutarray_productList().first().product_id(), "4000");
    EXPECT_EQ(list->m_int_currpage(), 1);

    m_server.clearRequests();
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    // The next load-more must bring 40 distinct ids ending at "4039", so page 2 follows page 1
    // exactly once.
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->m_mutarray_productList().size() >= 40; }));
    EXPECT_EQ(pagesAsked().value(0), "2");
    const QStringList shown = ids(list).mid(0, 40);
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), 40);
    EXPECT_EQ(shown.last(), "4039");
}

// A sort key tapped while page 2 is on its way is refused: the bar keeps the order the rows
// have, nothing else is asked, and once the page is in the key sorts from page 1.
TEST_F(MallProductListTest, ASortKeyDuringALoadMoreLeavesTheBarAsTheRowsAre) {
    auto gate = std::make_shared<SandboxGate>();
    LanQiProductListViewController *list = openWithPageTwoHeld(gate);
    ASSERT_TRUE(list);
    QWidget *price = list->sortBarView(2);
    // The price key is tapped while page 2 is held.
    Finger(price).tap(price->rect().center());
    TestSupport::processEvents(20);
    // The tap is refused: the sort type stays "11" and the sales key stays selected.
    EXPECT_EQ(list->m_str_sortType(), "11");
    EXPECT_EQ(list->m_int_lastSortBtn(), 1);
    EXPECT_TRUE(qobject_cast<Button *>(list->sortBarView(101))->isSelected());
    EXPECT_FALSE(qobject_cast<Button *>(list->sortBarView(102))->isSelected());
    EXPECT_TRUE(list->sortBarView(302)->isHidden());
    EXPECT_EQ(pagesAsked(), QStringList{"2"});
    letGo(gate);
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->m_mutarray_productList().size() >= 40; }));
    // The list goes back to its top after page 2 lands, before the re-sort.
    list->m_tableView()->setContentOffset(QPointF(0, 0));
    waitIdle(list);

    m_server.clearRequests();
    tapSortKey(list, 2);
    EXPECT_EQ(codes, QStringList{"20"});
    const auto sent = requestsTo("mall/filter.json");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.last().field("sort"), "20");
    EXPECT_EQ(sent.last().field("page"), "1");
    // The re-sort replaces all 40 rows with the 20 of its page 1.
    EXPECT_EQ(list->m_mutarray_productList().size(), 20);
}

}  // namespace
