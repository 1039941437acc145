/*
 * Tests the deal list screens, DealsListViewController and the filtered
 * DealsFilterResultListViewController, on top of DetailTest's scripted server, clock and tab
 * stack. dealDealLists builds a deal row from on-sale defaults, and answerWith wraps rows in a
 * home answer carrying a server time. show pushes a list and clears the recorded requests, so each
 * check sees only what it triggers. The tests cover the split into app-first and normal groups, on
 * sale and sold out, and local sorting through the sort popover. They also cover pull to refresh,
 * memory warnings, each row button's path to the cart, an alert or the lottery screen, filter
 * items with the mall footer, and which deals a missing server time ends.
 */
#include <QDateTime>
#include <QJsonArray>

#include "DetailTestSupport.h"
#include "foundation/LanQiStatusUtility.h"
#include "platform/Animations.h"
#include "platform/TextNumbers.h"
#include "products/DealsListViewController.h"
#include "support/BadAnswers.h"
#include "ui/ImageExtensions.h"
#include "ui/Popover.h"
#include "views/ProductListCells.h"
#include "views/SortChoosers.h"

namespace {

// The defaults make an on-sale normal deal: status "1", category normal, no platform, and an end
// one day after kServerTime. fields replace defaults key by key.
QJsonObject dealDealLists(const QString &id, const QJsonObject &fields = {}) {
    QJsonObject object{{"hash_id", id},
                       {"name", QStringLiteral("团购 %1").arg(id)},
                       {"platform", ""},
                       {"status", "1"},
                       {"category", "normal"},
                       {"end_time", QString::number(qint64(kServerTime) + 86400)},
                       {"popular", "100"},
                       {"discounted_price", "50.00"},
                       {"price", "99.00"},
                       {"original_price", "99.00"},
                       {"discount", "5.0"},
                       {"buyer_number", "10"},
                       {"image", ""},
                       {"tag", ""}};
    // insert only adds or overwrites. A test that needs a key left out removes it from the
    // returned object afterwards.
    for (auto it = fields.begin(); it != fields.end(); ++it) object.insert(it.key(), it.value());
    return object;
}

// Keeps the list's order, so comparing against an expected QStringList checks the ordering too.
QStringList ids(const QList<LQ_HomeDealItemData> &deals) {
    QStringList out;
    for (const auto &d : deals) out << d.hash_id();
    return out;
}

// The name defaults to empty; the footer test relies on an unnamed item to hide the mall button.
FilterItemData item(const QString &type, const QString &id, const QString &name = {}) {
    FilterItemData data;
    data.setFilterType(type);
    data.setItemID(id);
    data.setName(name);
    return data;
}

class DealListsTest : public DetailTest {
protected:
    // One test turns animations on, so they are switched off before the base teardown for the
    // tests that follow.
    void TearDown() override {
        Animations::setEnabled(false);
        DetailTest::TearDown();
    }
    LQ_HomePageData homeAnswer() const { return LQ_HomePageData(fixtureData("deal/home_deals_v2.json")); }
    QList<LQ_HomeDealItemData> homeDeals() const { return homeAnswer().rows(); }
    // The server time is written as a whole-second string, and rows keep the given order before
    // the list groups them.
    static LQ_HomePageData answerWith(const QList<QJsonObject> &rows, double serverTime = kServerTime) {
        QJsonArray array;
        for (const QJsonObject &row : rows) array.append(row);
        return LQ_HomePageData(QJsonObject{{"server_current_time", QString::number(qint64(serverTime))}, {"rows", array}});
    }

    template <class List>
    List *show(List *list) {
        // Pushed without animation, then waited on until it is the top screen.
        tab(0)->pushViewController(list, false);
        EXPECT_TRUE(TestSupport::waitUntil([this, list] { return top() == list; }));
        // Lets the first load settle before the requests it made are cleared.
        TestSupport::processEvents();
        // From here the recorded requests hold only what the test itself causes.
        m_server.clearRequests();
        return list;
    }
    DealsListViewController *showDeals(const LQ_HomePageData &answer, const QString &title = QStringLiteral("团购")) {
        return show(new DealsListViewController(answer.rows(), answer, title));
    }
    DealsFilterResultListViewController *showFiltered(const QList<FilterItemData> &items, const QString &title) {
        const LQ_HomePageData answer = homeAnswer();
        // A throwaway list whose only job is to compute filterProducts under the given items. The
        // first item goes to the constructor, and setFilterItems is called only when there is more
        // than one.
        auto *list = new DealsFilterResultListViewController(
            answer.rows(), answer, title, items.isEmpty() ? std::nullopt : std::optional<FilterItemData>(items.first()));
        if (items.size() > 1) list->setFilterItems(items);
        // The panel hands over the deals it filtered itself, by the same rule.
        auto *made = new DealsFilterResultListViewController(list->filterProducts(answer.rows()), answer, title,
                                                             list->filterItemData());
        // The full item list is copied too, so later refreshes of the shown list are narrowed by
        // every item, not just the first.
        made->setFilterItems(list->filterItems());
        // The throwaway is never pushed, so it is deleted here.
        delete list;
        return show(made);
    }

    // The sort button, then the row of the popover, by finger.
    void chooseSort(BaseProductsListController *list, int row) {
        // The right bar view is the sort button; tapping it opens the popover whose chooser rows
        // are indexed by row.
        tap(list->navigationItem()->rightBarView());
        ASSERT_TRUE(list->sortPopoverView());
        auto *chooser = qobject_cast<FilterItemSelectedView *>(list->sortPopoverView()->contentView());
        ASSERT_TRUE(chooser);
        tap(chooser->itemViews().at(row));
    }
    void pull(BaseProductsListController *list) {
        TableView *table = list->listTableView();
        Finger finger(table);
        const QPoint from(160, 40);
        finger.press(from);
        // Ten 12-pixel moves give the table a continuous drag of 120 pixels, from y 40 down to y
        // 160, before the release.
        for (int i = 1; i <= 10; ++i) finger.move(from + QPoint(0, 12 * i));
        finger.release(from + QPoint(0, 120));
        TestSupport::processEvents();
    }
    static LanQi_ProductListTabelCell *scrollTo(DealsListViewController *list, int row) {
        TableView *table = list->listTableView();
        const QRectF rect = table->rectForRowAtIndexPath(IndexPath{0, row});
        // The offset is clamped to the table's range, so rows near the end scroll only as far as
        // the content allows.
        table->setContentOffset(QPointF(0, qBound<qreal>(0, rect.top(), table->maximumContentOffset().y())));
        TestSupport::processEvents();
        // Tests assert the cell is non-null before using it, since it is fetched only after the
        // scroll has settled.
        return list->productCellAt(row);
    }
    void tapButtonOf(DealsListViewController *list, int row) {
        auto *cell = scrollTo(list, row);
        ASSERT_TRUE(cell);
        tap(cell->m_btn_remind());
    }
    // Gives -1 when the id is not listed.
    int rowOf(DealsListViewController *list, const QString &id) const { return int(ids(list->deals()).indexOf(id)); }
};

// Expected order a1, n2, n1, a2, o1, o2. App-first on sale comes first, then normal on sale by
// popularity (n2 at 50 before n1 at 30), then app-first sold out, then the rest by popularity (o1
// at 90 before o2 at 20). n1 ends at this very second and still counts as on sale.
TEST_F(DealListsTest, FourGroupsWithTheEndOfTheDayAtTheBoundary) {
    const qint64 now = qint64(kServerTime);
    auto *list = showDeals(answerWith({
        dealDealLists("a1", {{"platform", "app_first"}, {"popular", "10"}}),
        dealDealLists("n1", {{"end_time", QString::number(now)}, {"popular", "30"}}),  // ends this very second: on sale
        dealDealLists("o1", {{"end_time", QString::number(now - 1)}, {"popular", "90"}}),  // a second ago: ended
        dealDealLists("a2", {{"platform", "app_first"}, {"status", "2"}, {"popular", "99"}}),
        dealDealLists("n2", {{"popular", "50"}}),
        dealDealLists("o2", {{"status", "2"}, {"popular", "20"}}),
    }));
    EXPECT_EQ(ids(list->deals()), QStringList({"a1", "n2", "n1", "a2", "o1", "o2"}));
    EXPECT_EQ(list->numberOfRowsInSection(list->listTableView(), 0), 6);
    // Sort key "8" is the buyers-descending choice.
    EXPECT_EQ(list->dealsSortDictionary().value("8"), QStringLiteral("buyer_number_desc"));
    // The initial sort type is 2, shown but not marked as chosen.
    EXPECT_EQ(list->currentSortItem().sortType, 2);
    EXPECT_FALSE(list->currentSortItem().beSelected);

    // Rows: cart on sale, sold out for the ended and the sold-out ones.
    auto *onSale = list->productCellAt(1);
    // Row 1 is n2, on sale; row 3 is a2, app-first but sold out.
    auto *ended = list->productCellAt(3);
    ASSERT_TRUE(onSale && ended);
    EXPECT_TRUE(onSale->m_btn_remind()->title().isEmpty());
    EXPECT_EQ(ended->m_btn_remind()->title(), QStringLiteral("抢光了"));
}

// A row that gives no end (left out, null, blank or "0") has not ended: it is listed and drawn on
// sale, as its detail sells it, and its button puts it in the cart; a row whose end has passed
// is still sold out.
TEST_F(DealListsTest, ARowWithoutAnEndIsOnSaleAndItsButtonBuys) {
    const qint64 now = qint64(kServerTime);
    for (const auto &[what, value] : BadAnswers::blankValues(BadAnswers::NumberKind::Time)) {
        SCOPED_TRACE(what.toStdString());
        QJsonObject endless = dealDealLists("hd1001", {{"popular", "10"}});
        // An undefined value stands for the key being left out, so the key is removed rather than
        // inserted.
        if (value.isUndefined()) endless.remove("end_time");
        else endless.insert("end_time", value);
        // past is more popular (90 against 10). It lands second only because it counts as ended
        // while hd1001 does not.
        auto *list = showDeals(answerWith({endless, dealDealLists("past", {{"end_time", QString::number(now - 1)}, {"popular", "90"}})}));
        // The more popular row follows once it has ended; the endless one leads on sale.
        EXPECT_EQ(ids(list->deals()), QStringList({"hd1001", "past"}));
        EXPECT_EQ(ids(list->saleProducts()), QStringList({"hd1001"}));
        auto *past = scrollTo(list, rowOf(list, "past"));
        ASSERT_TRUE(past);
        EXPECT_EQ(past->m_btn_remind()->title(), QStringLiteral("抢光了"));
        auto *cell = scrollTo(list, rowOf(list, "hd1001"));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->m_btn_remind()->isVisible());
        EXPECT_NE(cell->m_btn_remind()->title(), QStringLiteral("抢光了"));
        // Cleared before the tap, so cartItemsSent holds only this press's item.
        m_server.clearRequests();
        tap(cell->m_btn_remind());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !cartItemsSent().isEmpty() && !list->isRequesting(); }));
        EXPECT_EQ(cartItemsSent(), QStringList({"SKU2001,hd1001,1"}));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        // Popped each round, so the next showDeals pushes a fresh list.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(DealListsTest, EachSortChoiceReordersEveryGroupAndShowsItsPicture) {
    // A virtual clock lets the popover's delayed close be advanced exactly.
    m_clock = &TestSupport::useVirtualClock(kServerTime);
    auto *list = showDeals(answerWith({
        dealDealLists("x", {{"popular", "5"}, {"discounted_price", "30.00"}, {"discount", "3.5"}, {"buyer_number", "7"}}),
        dealDealLists("y", {{"popular", "9"}, {"discounted_price", "9.90"}, {"discount", "8.0"}, {"buyer_number", "100"}}),
        dealDealLists("z", {{"popular", "7"}, {"discounted_price", "120.00"}, {"discount", "1.2"}, {"buyer_number", "3"}}),
        dealDealLists("s", {{"status", "2"}, {"popular", "1"}, {"discounted_price", "1.00"}, {"discount", "9.9"}}),
        dealDealLists("t", {{"status", "2"}, {"popular", "3"}, {"discounted_price", "2.00"}, {"discount", "0.5"}}),
    }));
    // By popularity: y 9, z 7, x 5 on sale, then the sold-out t 3 and s 1.
    EXPECT_EQ(ids(list->deals()), QStringList({"y", "z", "x", "t", "s"}));
    struct Case {
        int row;
        int type;
        QStringList order;
    };
    // Row 1 (type 5) is price ascending: y 9.90, x 30, z 120, then s 1.00, t 2.00. Row 2 (type 6)
    // is the reverse. Row 4 (type 3) is discount ascending: z 1.2, x 3.5, y 8.0, then t 0.5, s
    // 9.9. Row 0 (type 2) returns to popularity.
    const Case cases[] = {{1, 5, {"y", "x", "z", "s", "t"}},
                          {2, 6, {"z", "x", "y", "t", "s"}},
                          {3, 8, {"y", "x", "z", "t", "s"}},  // s and t both 10 buyers: kept as they were
                          {4, 3, {"z", "x", "y", "t", "s"}},
                          {0, 2, {"y", "z", "x", "t", "s"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        chooseSort(list, c.row);
        EXPECT_EQ(list->currentSortItem().sortType, c.type);
        EXPECT_EQ(ids(list->deals()), c.order);
        auto *button = qobject_cast<Button *>(list->navigationItem()->rightBarView());
        // The sort button's picture must be the image named by the current sort item.
        EXPECT_EQ(button->image().toImage(), Bundle::imageNamed(list->currentSortItem().imgName).toImage());
        EXPECT_FALSE(Popover::visiblePopovers().isEmpty());  // closes a moment later
        // The popover stays open until this 0.2-second advance.
        m_clock->advance(0.2);
        TestSupport::processEvents();
        EXPECT_TRUE(Popover::visiblePopovers().isEmpty());
    }
    // No request: the sort is local.
    EXPECT_TRUE(m_server.requests().isEmpty());
}

// A deal whose discount draws nothing ("", "abc", "0", "12", none) follows every deal with a
// discount in either direction, in each group, keeping its order; chosen by finger, "折扣最低"
// lists it after the deepest and the shallowest discounts alike.
TEST_F(DealListsTest, DealsWithoutADrawnDiscountFollowInEitherDirection) {
    m_clock = &TestSupport::useVirtualClock(kServerTime);
    // The absent row uses the default values with its discount key removed.
    QJsonObject absent = dealDealLists("absent");
    absent.remove("discount");
    const QList<QJsonObject> rows = {
        dealDealLists("blank", {{"discount", ""}}),   dealDealLists("a", {{"discount", "3.5"}}),
        dealDealLists("abc", {{"discount", "abc"}}),  dealDealLists("zero", {{"discount", "0"}}),
        dealDealLists("b", {{"discount", "9"}}),      dealDealLists("twelve", {{"discount", "12"}}),
        absent,                                       dealDealLists("c", {{"discount", "2"}}),
        dealDealLists("s", {{"status", "2"}, {"discount", "abc"}}),
        dealDealLists("t", {{"status", "2"}, {"discount", "1.5"}}),
    };
    // Rows without a drawn discount, kept in their input order.
    const QStringList none = {"blank", "abc", "zero", "twelve", "absent"};
    const struct {
        int type;
        QStringList onSale, soldOut;
    } cases[] = {{3, {"c", "a", "b"}, {"t", "s"}}, {4, {"b", "a", "c"}, {"t", "s"}}};
    auto *list = showDeals(answerWith(rows));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // The first eight rows are exactly the on-sale ones. Type 3 gives c 2, a 3.5, b 9; type 4
        // gives b, a, c; the rows without a discount follow in both directions.
        EXPECT_EQ(ids(DealsListViewController::sortArray(answerWith(rows).rows().mid(0, 8), c.type)), c.onSale + none);
        // separateDealsList applies the same rule inside each group: s has no drawn discount, so
        // it follows t in both directions.
        list->separateDealsList(answerWith(rows).rows(), c.type);
        EXPECT_EQ(ids(list->saleProducts()), c.onSale + none);
        EXPECT_EQ(ids(list->saleOutProducts()), c.soldOut);
    }

    // Row 4 of the chooser is sort type 3.
    chooseSort(list, 4);  // "折扣最低"
    EXPECT_EQ(list->currentSortItem().sortType, 3);
    EXPECT_EQ(ids(list->deals()), QStringList({"c", "a", "b"}) + none + QStringList({"t", "s"}));
    m_clock->advance(0.2);  // the popover closes
    TestSupport::processEvents();
}

TEST_F(DealListsTest, APullAsksForOnePageOfAThousandAndTheAnswersServerTimeDecides) {
    auto *list = showDeals(homeAnswer());
    // The home fixture lists 12 deals.
    EXPECT_EQ(list->deals().size(), 12);
    // 200000 seconds past kServerTime, far enough that several fixture deals have ended by the
    // answer's clock.
    const qint64 later = qint64(kServerTime) + 200000;  // past the end of several deals
    QJsonObject answer = fixtureData("deal/home_deals_v2.json");
    answer.insert("server_current_time", QString::number(later));
    answerOnce("deal/home_deals_v2.json", answer);
    pull(list);
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->isGetListRequesting() && !list->deals().isEmpty(); }));
    const auto sent = requestsTo("deal/home_deals_v2.json");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].field("page"), "1");
    // A pull asks for one page of 1000 rows.
    EXPECT_EQ(sent[0].field("rows_per_page"), "1000");
    // The reloading flag clears on the next turn of the clock.
    m_clock->advance(0.01);  // the pull ends on the next turn
    EXPECT_FALSE(list->reloading());
    // Deals whose end passed by the answer's clock are listed as sold out, after those on sale.
    QStringList onSale;
    for (const auto &d : list->deals())
        if (TextNumbers::doubleValue(d.end_time()) >= later && d.status() != "2") onSale << d.hash_id();
    EXPECT_EQ(onSale, QStringList({"hd1005", "hd1008", "hd1010"}));
    EXPECT_EQ(ids(list->deals()).mid(0, 3), onSale);
}

TEST_F(DealListsTest, ARefreshedAnswerIsSplitAndOrderedByTheChosenSort) {
    auto *list = showDeals(homeAnswer());
    // Chooser row 1 is sort type 5, price ascending.
    chooseSort(list, 1);  // price, lowest first
    ASSERT_EQ(list->currentSortItem().sortType, 5);
    m_clock->advance(0.2);  // the popover closes
    TestSupport::processEvents();
    const qint64 now = qint64(kServerTime);
    // Numeric prices are expected: 8.5 sorts before 20, and n1 keeps its place before n2 at the
    // equal price of 20.
    QJsonArray rows{dealDealLists("a1", {{"platform", "app_first"}, {"discounted_price", "30.00"}}),
                    dealDealLists("n1", {{"discounted_price", "20"}}),
                    dealDealLists("o1", {{"end_time", QString::number(now - 1)}, {"discounted_price", "40"}}),
                    dealDealLists("a2", {{"platform", "app_first"}, {"discounted_price", "10.00"}}),
                    dealDealLists("a3", {{"platform", "app_first"}, {"status", "2"}, {"discounted_price", "5"}}),
                    dealDealLists("n2", {{"discounted_price", "20.00"}}),  // the same price as n1: after it
                    dealDealLists("o2", {{"status", "2"}, {"discounted_price", "0"}}),
                    dealDealLists("n3", {{"discounted_price", "8.5"}})};  // 8.5 before 20, as numbers
    answerOnce("deal/home_deals_v2.json",
               QJsonObject{{"server_current_time", QString::number(now)}, {"rows", rows}});
    pull(list);
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->isGetListRequesting() && list->deals().size() == 8; }));
    // App-first on sale by price: a2 at 10 before a1 at 30.
    EXPECT_EQ(ids(list->appFirstSaleDeals()), QStringList({"a2", "a1"}));
    EXPECT_EQ(ids(list->saleProducts()), QStringList({"n3", "n1", "n2"}));
    EXPECT_EQ(ids(list->appFirstSaleOutDeals()), QStringList({"a3"}));
    // o2 at price 0 precedes o1 at 40. o1 is here because its end passed a second before the
    // answer's server time.
    EXPECT_EQ(ids(list->saleOutProducts()), QStringList({"o2", "o1"}));
    // deals() concatenates the four groups in the order app-first on sale, normal on sale,
    // app-first sold out, normal sold out.
    EXPECT_EQ(ids(list->deals()), QStringList({"a2", "a1", "n3", "n1", "n2", "a3", "o2", "o1"}));
    EXPECT_EQ(list->products().size(), 8);
    // products() mirrors deals(), so index 2 is n3.
    EXPECT_EQ(list->products().at(2).m_Dictionary().value("hash_id").toString(), "n3");
}

TEST_F(DealListsTest, AMemoryWarningLetsTheGroupsGoWhileTheShownRowsStay) {
    auto *list = showDeals(answerWith({
        dealDealLists("a1", {{"platform", "app_first"}, {"popular", "10"}}),
        dealDealLists("n1", {{"popular", "30"}}),
        dealDealLists("a2", {{"platform", "app_first"}, {"status", "2"}, {"popular", "99"}}),
        dealDealLists("o1", {{"status", "2"}, {"popular", "20"}}),
    }));
    const QStringList shown{"a1", "n1", "a2", "o1"};
    ASSERT_EQ(ids(list->deals()), shown);
    // Called through the ViewController base, the way the window delivers it.
    static_cast<ViewController *>(list)->didReceiveMemoryWarning();  // as the window sends it
    // The group lists are emptied, yet deals() still holds the shown rows, so the visible table
    // keeps working.
    EXPECT_TRUE(list->appFirstSaleDeals().isEmpty());
    EXPECT_EQ(ids(list->deals()), shown);
    for (int row = 0; row < shown.size(); ++row) {
        ASSERT_TRUE(list->dealAt(row)) << row;
        EXPECT_EQ(list->dealAt(row)->hash_id(), shown[row]) << row;
        auto *cell = scrollTo(list, row);
        ASSERT_TRUE(cell) << row;
    }
    // Past the last row, dealAt returns null.
    EXPECT_FALSE(list->dealAt(int(shown.size())));
    // The next reset shows what the groups hold then: the app-first ones were let go.
    list->reloadDealsTableView();
    // After the reset only n1 and o1 remain: the memory warning dropped the app-first groups but
    // not the normal ones.
    EXPECT_EQ(ids(list->deals()), QStringList({"n1", "o1"}));
    EXPECT_EQ(list->products().size(), 2);
}

TEST_F(DealListsTest, TheButtonRoadOfEachKindOfDeal) {
    const qint64 now = qint64(kServerTime);
    // The shop answers a deal's detail at the server's present: the shop's clock stands there.
    m_clock->setNow(double(QDateTime::currentSecsSinceEpoch()));
    LanQiStatusUtility::setServerTimeStamp(QJsonValue(m_clock->now()));
    auto *list = showDeals(answerWith({
        dealDealLists("hd1001", {{"popular", "90"}}),                                      // one size in stock
        dealDealLists("hd1007", {{"popular", "80"}}),                                      // two of three in stock
        dealDealLists("hd1906", {{"popular", "70"}, {"category", "lottery_custom"}}),      // lottery
        dealDealLists("hd1902", {{"popular", "60"}, {"category", "second_kill"}}),         // starts later
        dealDealLists("hd1903", {{"popular", "50"}, {"category", "second_kill"}}),         // over
        dealDealLists("hd1908", {{"popular", "40"}, {"category", "second_kill"}}),         // selling now
        dealDealLists("hd1904", {{"popular", "30"}}),                                      // no size in stock
        dealDealLists("hd1009", {{"status", "2"}, {"end_time", QString::number(now + 9)}}),  // sold out
    }));
    struct Case {
        QString id;
        QString alert;
        QStringList cart;
    };
    // The sold-out case runs first; each case expects either an alert text or the cart items sent.
    const Case cases[] = {{"hd1009", "该商品已抢光", {}},
                          {"hd1904", "该商品已抢光", {}},
                          {"hd1902", "秒杀未开始", {}},
                          {"hd1903", "秒杀已结束", {}},
                          {"hd1908", "", {"SKU2908,hd1908,1"}},
                          {"hd1001", "", {"SKU2001,hd1001,1"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        m_server.clearRequests();
        // The sold-out row hides its button, so the press goes straight to productBtn_clicked with
        // kButtonTagBase plus the row as its tag.
        if (c.id == "hd1009") {
            // A sold-out row hides its button; a press that still reaches the list is answered.
            auto *cell = scrollTo(list, rowOf(list, c.id));
            ASSERT_TRUE(cell);
            EXPECT_TRUE(cell->m_btn_remind()->isHidden());
            list->productBtn_clicked(DealsListViewController::kButtonTagBase + rowOf(list, c.id));
        } else {
            tapButtonOf(list, rowOf(list, c.id));
        }
        if (!c.alert.isEmpty()) {
            ASSERT_TRUE(waitForAlert());
            EXPECT_EQ(alertMessage(), c.alert);
            // The alert is closed with button 0 before the next case.
            answerAlert(0);
        } else {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return cartItemsSent() == c.cart && !list->isRequesting(); }));
        }
        EXPECT_EQ(cartItemsSent(), c.cart);
        // The sold-out row asks nothing at all; the others ask for the dealDealLists's detail.
        EXPECT_EQ(requestsTo("deal/detail.json").size(), c.id == "hd1009" ? 0 : 1);
    }

    // The lottery dealDealLists goes to its join screen (for a logged-in shopper), without a detail request.
    logIn();
    // Cleared so the lottery check counts only requests caused by its own tap.
    m_server.clearRequests();
    tapButtonOf(list, rowOf(list, "hd1906"));
    ASSERT_TRUE(TestSupport::waitUntil([this, list] { return top() != list; }));
    EXPECT_TRUE(requestsTo("deal/detail.json").isEmpty());
    // The lottery row must open its join screen without any detail request.
    EXPECT_EQ(ScreenRegistry::classNameOf(top()), QStringLiteral("LanQiLotteryPayCenterViewController"));
}

TEST_F(DealListsTest, SeveralSizesOpenThePickerAndTheFlightFollowsAQuarterSecondLater) {
    // Animations are on here so the flight to the cart is created; TearDown turns them off again.
    Animations::setEnabled(true);
    auto *list = showDeals(answerWith({dealDealLists("hd1007")}));
    tapButtonOf(list, 0);
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->sizePicker() != nullptr; }));
    LanqiCommonPickerView *picker = list->sizePicker();
    EXPECT_EQ(list->titleForPickerView(picker), QStringList({"#05 枫叶红", "#12 豆沙粉"}));
    // Picking row 1 chooses the second size, which maps to SKU2007-12.
    picker->m_pickerView()->selectRow(1, 0, false);
    tap(picker->okButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return cartItemsSent().size() == 1; }));
    EXPECT_EQ(cartItemsSent(), QStringList({"SKU2007-12,hd1007,1"}));
    // No flight exists right after the cart request; it starts only after the delay.
    EXPECT_FALSE(list->addToCartAnimationImageView());
    // 0.3 seconds passes the quarter-second delay, so the flight now exists.
    m_clock->advance(0.3);
    TestSupport::processEvents();
    EXPECT_TRUE(list->addToCartAnimationImageView());
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->isRequesting(); }));
    // Three seconds later the flight has finished and is gone.
    m_clock->advance(3);
    TestSupport::processEvents();
    EXPECT_FALSE(list->addToCartAnimationImageView());
    // The tab badge must show the list's cart count, and that count must be above zero.
    EXPECT_EQ(badge(), int(list->shopCartBadgeCount()));
    EXPECT_GT(badge(), 0);
}

TEST_F(DealListsTest, ARowOpensItsDealsDetail) {
    auto *list = showDeals(homeAnswer());
    const int row = 1;
    const QString id = list->deals().at(row).hash_id();
    // Tapping the row's content label, not its button, opens the detail.
    tap(list->productCellAt(row)->m_label_content());
    ASSERT_TRUE(TestSupport::waitUntil([this, list] { return top() != list; }));
    auto *detail = dynamic_cast<LanQiProductDetailViewController *>(top());
    ASSERT_TRUE(detail);
    // The detail receives the row's hash id and the page source "deal".
    EXPECT_EQ(detail->m_hashId(), id);
    EXPECT_EQ(detail->m_pageSource(), QStringLiteral("deal"));
}

TEST_F(DealListsTest, TheChosenItemsNarrowTheDealsAndEveryRefreshedAnswer) {
    struct Case {
        const char *name;
        QList<FilterItemData> items;
        // The ids are sorted before comparing, so the expected lists are alphabetical whatever the
        // shown order.
        QStringList shown;  // by popularity
    };
    const Case cases[] = {
        {"one category", {item("categories", "15", "面膜")}, {"hd1001", "hd1010"}},
        {"two categories", {item("categories", "15", "面膜"), item("categories", "14", "精华")},
         {"hd1001", "hd1003", "hd1006", "hd1010"}},
        {"a category and a brand", {item("categories", "15", "面膜"), item("brands", "110", "某牌")}, {"hd1010"}},
        {"two functions shared by one deal", {item("functions", "6", "美白"), item("functions", "1", "保湿")},
         {"hd1001", "hd1002", "hd1004", "hd1010", "hd1011"}},
        {"a price band", {item("price", "1", "0-50")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The title is built from the first item's name.
        auto *list = showFiltered(c.items, QStringLiteral("%1-团购中").arg(c.items.first().name()));
        QStringList shown = ids(list->deals());
        shown.sort();
        EXPECT_EQ(shown, c.shown);
        // A pull must keep the same narrowing on the refreshed answer.
        pull(list);
        ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->isGetListRequesting(); }));
        // Lets the reloading flag clear before it is checked.
        m_clock->advance(0.01);
        EXPECT_FALSE(list->reloading());
        shown = ids(list->deals());
        shown.sort();
        EXPECT_EQ(shown, c.shown);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(DealListsTest, TheFooterLeadsToTheMallListOfTheSameItem) {
    auto *list = showFiltered({item("brands", "102", "花间集")}, QStringLiteral("花间集-团购中"));
    Button *button = list->showProductsInMallBtn();
    ASSERT_TRUE(button);
    // The footer view is the button's parent.
    EXPECT_EQ(list->listTableView()->tableFooterView(), button->parentWidget());
    EXPECT_EQ(button->title(), QStringLiteral("去商城查看更多 花间集 商品"));
    // Scrolls to the bottom so the footer button is on screen before it is tapped.
    list->listTableView()->setContentOffset(QPointF(0, list->listTableView()->maximumContentOffset().y()));
    TestSupport::processEvents();
    tap(button);
    TestSupport::processEvents();
    // The tap switches to tab 1 and opens the mall list there.
    EXPECT_EQ(tabs()->selectedIndex(), 1);
    ViewController *mall = tab(1)->topViewController();
    EXPECT_EQ(ScreenRegistry::classNameOf(mall), QStringLiteral("MallFilterResultListViewController"));
    // Returns to tab 0 and clears its stack for the next two lists.
    tabs()->setSelectedIndex(0);
    tab(0)->popToRootViewController(false);

    // Without a name the button hides; without an item there is no footer.
    auto *unnamed = showFiltered({item("categories", "15")}, QStringLiteral("今日团购"));
    // An item without a name keeps the footer but hides its button.
    EXPECT_TRUE(unnamed->showProductsInMallBtn()->isHidden());
    tab(0)->popToRootViewController(false);
    // With no item there is no footer, and all 12 fixture deals are shown.
    auto *none = show(new DealsFilterResultListViewController(homeDeals(), homeAnswer(), "今日团购", std::nullopt));
    EXPECT_FALSE(none->listTableView()->tableFooterView());
    EXPECT_TRUE(none->deals().size() == 12);
}

TEST_F(DealListsTest, TheRegistryMakesTheFilteredListFromPlainValues) {
    const LQ_HomePageData answer = homeAnswer();
    QVariantList rows;
    for (const auto &d : answer.rows()) rows << d.m_Dictionary().toVariantMap();
    // Everything is passed as plain QVariant values, as the registry receives them.
    ViewController *made = ScreenRegistry::make(
        "DealsFilterResultListViewController",
        {{"products", rows},
         {"homePageData", answer.m_Dictionary().toVariantMap()},
         {"navTitle", "精华-团购中"},
         {"filterItems", QVariantList{QVariantMap{{"filterType", "categories"}, {"itemID", "14"}, {"name", "精华"}},
                                      QVariantMap{{"filterType", "categories"}, {"itemID", "15"}, {"name", "面膜"}}}}});
    auto *list = dynamic_cast<DealsFilterResultListViewController *>(made);
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->filterItems());
    EXPECT_EQ(list->filterItems()->size(), 2);
    // The first of the two filter items becomes filterItemData.
    EXPECT_EQ(list->filterItemData()->itemID(), QStringLiteral("14"));
    EXPECT_EQ(list->navTitle(), QStringLiteral("精华-团购中"));
    // Never pushed, so the test deletes it.
    delete made;
}

}  // namespace

TEST_F(DealListsTest, AFailureWithoutWordsShowsTheSharedMessage) {
    auto *list = showDeals(homeAnswer());
    // An empty Error carries no words, so the shared stored text is shown instead.
    list->onRequestError(Error{});
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
}

// A deals list whose home answer leaves its server time out ends its deals by the client's
// server clock (now plus the kept offset), as the home does, never by 1970; a time the answer
// gives is kept.
TEST_F(DealListsTest, AnAnswerWithoutItsServerTimeEndsADealByTheClientsClock) {
    // The client's server clock at the start; every end and server time below is measured from it.
    const qint64 now = qint64(LanQiStatusUtility::getNowTime());
    struct Case {
        QString what;
        QJsonValue serverTime;
        bool ended;
    };
    // Every value except the last leaves the client's clock in charge. Against it, past (ended
    // 3600 seconds ago) has ended while on (ending a day later) has not.
    const Case cases[] = {{"absent", QJsonValue::Undefined, true},
                          {"null", QJsonValue::Null, true},
                          {"empty", "", true},
                          {"blank", " ", true},
                          {"zero", "0", true},
                          // A moment of 1970 is no server time the client reads.
                          {"one second after 1970", "1", true},
                          {"a time before the end", QString::number(now - 7200), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        QJsonObject data{{"rows", QJsonArray{dealDealLists("on", {{"end_time", QString::number(now + 86400)}, {"popular", "10"}}),
                                             dealDealLists("past", {{"end_time", QString::number(now - 3600)}, {"popular", "90"}})}}};
        // Undefined means the key is left out entirely.
        if (!c.serverTime.isUndefined()) data.insert("server_current_time", c.serverTime);
        auto *list = showDeals(LQ_HomePageData(data));
        // The more popular deal leads while on sale and follows once ended.
        EXPECT_EQ(ids(list->deals()), c.ended ? QStringList({"on", "past"}) : QStringList({"past", "on"}));
        auto *past = scrollTo(list, rowOf(list, "past"));
        ASSERT_TRUE(past);
        // The sold-out title appears on past exactly when it has ended.
        EXPECT_EQ(past->m_btn_remind()->title() == QStringLiteral("抢光了"), c.ended);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}
