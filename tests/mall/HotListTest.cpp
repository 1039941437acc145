/*
 * Drives the hot-products list screen against the sandbox server in both kinds: kind 1 reads
 * mall/hotproducts.json, and kind 0 reads mall/filter.json with the category given by
 * setClassData. Tests script replies before pushing the screen, then use the fixture's helpers.
 * openList pushes a fresh list on tab 0, dragTo scrolls it as a finger would so reading ahead can
 * start, pagesAsked lists each recorded request's page field, and answered waits until no request
 * is in flight. Replies scripted for one path are used one per request in the order given, so a
 * test can stage a failure between two good pages.
 */
#include "MallTestSupport.h"
#include "support/BadAnswers.h"

#include "platform/DeviceInfo.h"
#include "platform/TextNumbers.h"

namespace {

// A page of a hot list: 20 products (another number on request) of a list of pageCount such pages.
QJsonObject hotPage(int page, int pageCount, int rows = 20) {
    // Product ids and name numbers continue across pages of the same size: hotPage(2, 3) gives ids
    // 3021 to 3040 and names numbered 21 to 40, so a row's name number is its place in the shop's
    // order. Every number is sent as a string.
    QJsonArray list;
    for (int i = 0; i < rows; ++i)
        list.append(QJsonObject{{"product_id", QString::number(3001 + (page - 1) * rows + i)},
                                {"product_name", QStringLiteral("热销%1").arg((page - 1) * rows + i + 1)},
                                {"sale_price", "99.00"},
                                {"img", ""}});
    // rowCount is the whole catalogue, pageCount times rows: hotPage(2, 3) says 60, and hotPage(1,
    // 1, 0) says 0 with an empty rows array.
    return QJsonObject{{"rows", list},
                       {"rowCount", QString::number(pageCount * rows)},
                       {"pageNumber", QString::number(page)},
                       {"pageCount", QString::number(pageCount)}};
}

}  // namespace

class HotListTest : public MallTest {
protected:
    // For a kind 0 list, the category_id 1 and sort 11 given here are what it sends as its
    // category_id and sort fields. processEvents after the push lets the first request go out
    // before the caller waits on it.
    LQHotGoodsListViewController *openList(int kind) {
        start();
        auto *list = new LQHotGoodsListViewController;
        list->setControllerType(kind);
        list->setClassData(LQ_MallNewData(QJsonObject{{"name", "护肤"}, {"category_id", "1"}, {"sort", "11"}}));
        tab(0)->pushViewController(list, false);
        TestSupport::processEvents();
        return list;
    }
    // Tests pass 90 times a row index, a scroll that puts that row at the top of the list.
    static void dragTo(LQHotGoodsListViewController *list, qreal y) {
        TableView *table = list->goodListTableView();
        // Beginning and ending a drag around the moves makes the table handle them as a shopper's
        // drag rather than a programmatic scroll.
        table->beginDragging();
        const qreal from = table->contentOffset().y();
        // Ten equal steps from the current offset: from 0 to 180 the table passes 18, 36 and so on
        // up to 180, never jumping straight to the end.
        for (int i = 1; i <= 10; ++i) table->dragToOffset(QPointF(0, from + (y - from) * i / 10));
        table->endDragging();
        TestSupport::processEvents();
    }
    // A page asked again after a failure appears twice, as in 1, 2, 2.
    QStringList pagesAsked(const QString &path) const {
        QStringList pages;
        for (const SandboxRequest &r : requestsTo(path)) pages << r.field("page");
        return pages;
    }
    static bool answered(LQHotGoodsListViewController *list) {
        // Returns false if requeseType stays set until the wait gives up, so callers assert on it.
        return TestSupport::waitUntil([list] { return !list->requeseType(); });
    }
};

// A first page of the 100 the list holds at most is its end, whatever pages the shop still has.
TEST_F(HotListTest, TheOverallListEndsWithAFullFirstPage) {
    // One page of 100 rows out of three. The overall list asks for 100 rows at once, and a full
    // first page already holds the 100 products it shows at most.
    m_server.script("mall/hotproducts.json", mallReply(hotPage(1, 3, 100)));
    LQHotGoodsListViewController *list = openList(1);
    ASSERT_TRUE(answered(list));
    EXPECT_EQ(shownTitle(list), "最近热销榜");
    EXPECT_EQ(pagesAsked("mall/hotproducts.json"), QStringList{"1"});
    EXPECT_EQ(requestsTo("mall/hotproducts.json").first().field("rows_per_page"), "100");
    EXPECT_EQ(list->tableArray().size(), 100);
    // No footer, since a loading footer would mean more was to come.
    EXPECT_EQ(list->goodListTableView()->tableFooterView(), nullptr);
    // Drags to rows 30 and 60, then processEvents(50) leaves time for a request that must not
    // come.
    dragTo(list, 90 * 30);
    dragTo(list, 90 * 60);
    TestSupport::processEvents(50);
    EXPECT_EQ(pagesAsked("mall/hotproducts.json"), QStringList{"1"});
}

// The shop's own list pages by the 20 its answer names: the list reads its pages ahead as the
// shopper drags, and ends with the catalogue's last product.
TEST_F(HotListTest, TheOverallListReadsTheShopsPagesAhead) {
    // No reply is scripted, so the sandbox's own catalogue answers. The counts below, 20 at first
    // and 47 after three pages, come from it as 20 + 20 + 7.
    LQHotGoodsListViewController *list = openList(1);
    ASSERT_TRUE(answered(list));
    EXPECT_EQ(list->tableArray().size(), 20);
    // While pages remain, the list's own loading footer is the table's footer.
    EXPECT_EQ(list->goodListTableView()->tableFooterView(), list->tableFootView());
    // Row 2 at the top reads page 2 ahead; with 40 rows listed, row 22 at the top reads page 3.
    dragTo(list, 90 * 2);
    ASSERT_TRUE(answered(list));
    dragTo(list, 90 * 22);
    ASSERT_TRUE(answered(list));
    EXPECT_EQ(pagesAsked("mall/hotproducts.json"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(list->tableArray().size(), 47);
    EXPECT_EQ(list->goodListTableView()->tableFooterView(), nullptr);
}

// The list is the screen's height less 100 points, the height a freshly loaded screen has on the
// phone (the window less its status bar): its end stands just above the tab bar at either height,
// with no strip of white between its last row and the bar.
TEST_F(HotListTest, TheListEndsJustAboveTheTabBarAtEitherHeight) {
    // Each height relaunches the app with the new screen size, so the list is laid out for that
    // screen.
    useSandbox();
    for (const int height : {480, 568}) {
        SCOPED_TRACE(height);
        DeviceInfo::current().screenSize = QSize(320, height);
        launchShown();
        auto *list = new LQHotGoodsListViewController;
        list->setControllerType(1);
        tab(0)->pushViewController(list, false);
        ASSERT_TRUE(answered(list));
        TableView *table = list->goodListTableView();
        // Both points are mapped into window coordinates, so the table's bottom edge and the tab
        // bar's top edge compare directly.
        const int bottom = table->mapTo(m_window.get(), QPoint(0, table->height())).y();
        const int barTop = tabs()->tabBar()->mapTo(m_window.get(), QPoint(0, 0)).y();
        EXPECT_LE(bottom, barTop);
        // At most 10 points of gap are allowed between the list's end and the bar.
        EXPECT_GE(bottom, barTop - 10);
    }
}

TEST_F(HotListTest, ACategoryListReadsAheadAsTheShopperDrags) {
    // Three pages of 20 are scripted in order for the category list, which asks 20 rows per page.
    m_server.script("mall/filter.json", mallReply(hotPage(1, 3)));
    m_server.script("mall/filter.json", mallReply(hotPage(2, 3)));
    m_server.script("mall/filter.json", mallReply(hotPage(3, 3)));
    LQHotGoodsListViewController *list = openList(0);
    ASSERT_TRUE(answered(list));
    EXPECT_EQ(shownTitle(list), "护肤热销榜");
    const SandboxRequest first = requestsTo("mall/filter.json").first();
    // The exact fields in order: sort and category_id come from the class data set in openList.
    EXPECT_EQ(first.fields, (QList<QPair<QString, QString>>{
                                {"sort", "11"}, {"page", "1"}, {"rows_per_page", "20"}, {"category_id", "1"}}));
    ASSERT_TRUE(list->tableFootView());
    EXPECT_EQ(list->goodListTableView()->tableFooterView(), list->tableFootView());

    dragTo(list, 90 * 1);  // row 1 at the top: not yet
    // processEvents(30) gives a stray request time to show up.
    TestSupport::processEvents(30);
    EXPECT_EQ(pagesAsked("mall/filter.json"), QStringList{"1"});
    dragTo(list, 90 * 2);
    ASSERT_TRUE(answered(list));
    EXPECT_EQ(pagesAsked("mall/filter.json"), (QStringList{"1", "2"}));
    EXPECT_EQ(list->tableArray().size(), 40);
    // With 40 rows listed, row 22 at the top reads the third and last page.
    dragTo(list, 90 * 22);
    ASSERT_TRUE(answered(list));
    EXPECT_EQ(pagesAsked("mall/filter.json"), (QStringList{"1", "2", "3"}));
    // Once page 3 of 3 is in, the loading footer is removed.
    EXPECT_EQ(list->goodListTableView()->tableFooterView(), nullptr);
    // Back up and down again: nothing more.
    dragTo(list, 0);
    // Row 40 at the top is near the end of all 60 rows, yet no fourth request follows.
    dragTo(list, 90 * 40);
    TestSupport::processEvents(30);
    EXPECT_EQ(pagesAsked("mall/filter.json").size(), 3);
    EXPECT_EQ(list->goodListTableView()->numberOfRowsInSection(0), 60);
}

// A category list of more pages stops asking once 100 products are listed, and shows no
// loading footer then.
TEST_F(HotListTest, ACategoryListStopsAtAHundredProducts) {
    // Seven pages of 20 are scripted, 140 products in all, more than the 100 the list keeps.
    for (int page = 1; page <= 7; ++page) m_server.script("mall/filter.json", mallReply(hotPage(page, 7)));
    LQHotGoodsListViewController *list = openList(0);
    ASSERT_TRUE(answered(list));
    // Each drag puts the row two past the start of the latest page at the top: row 2 reads page 2,
    // row 22 page 3, row 42 page 4 and row 62 page 5.
    for (int row : {2, 22, 42, 62}) {
        SCOPED_TRACE(row);
        dragTo(list, 90 * row);
        ASSERT_TRUE(answered(list));
    }
    // Five pages of 20 make 100, so pages 6 and 7 are never asked.
    EXPECT_EQ(pagesAsked("mall/filter.json"), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(list->tableArray().size(), 100);
    EXPECT_EQ(list->goodListTableView()->tableFooterView(), nullptr);
    // Drags near the end of the 100 rows ask for nothing more and add nothing.
    dragTo(list, 90 * 82);
    dragTo(list, 90 * 95);
    TestSupport::processEvents(30);
    EXPECT_EQ(pagesAsked("mall/filter.json").size(), 5);
    EXPECT_EQ(list->tableArray().size(), 100);
}

TEST_F(HotListTest, AFailedPageIsAskedAgain) {
    // The second reply is a refusal, status 0 with a message. The third is the real page 2, used
    // only when page 2 is asked again.
    m_server.script("mall/filter.json", mallReply(hotPage(1, 3)));
    m_server.script("mall/filter.json", mallReply(QJsonValue::Null, "0", "稍后再试"));
    m_server.script("mall/filter.json", mallReply(hotPage(2, 3)));
    LQHotGoodsListViewController *list = openList(0);
    ASSERT_TRUE(answered(list));
    dragTo(list, 90 * 2);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().last()->message(), "稍后再试");
    AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);
    // After the alert is dismissed, no request is in flight and the page stays at 1, so the next
    // drag asks page 2 again rather than page 3.
    EXPECT_FALSE(list->requeseType());
    EXPECT_EQ(list->currentPage(), 1);
    dragTo(list, 90 * 3);
    ASSERT_TRUE(answered(list));
    EXPECT_EQ(pagesAsked("mall/filter.json"), (QStringList{"1", "2", "2"}));
    // 20 + 20: the failed attempt added no rows.
    EXPECT_EQ(list->tableArray().size(), 40);
}

// A failed page without words of its own shows the shared message, in either kind of list,
// whether a refusal or the error itself came without words.
TEST_F(HotListTest, AFailureWithoutWordsShowsTheSharedMessage) {
    // The app starts once; each pass pushes its own list and pops back to tab 0's root at the end.
    start();
    for (const auto &[kind, path] : {std::pair{0, "mall/filter.json"}, std::pair{1, "mall/hotproducts.json"}}) {
        SCOPED_TRACE(path);
        // A refusal with no message at all.
        m_server.script(QString::fromLatin1(path), mallReply(QJsonValue::Null, "0", QString()));
        auto *list = new LQHotGoodsListViewController;
        list->setControllerType(kind);
        list->setClassData(LQ_MallNewData(QJsonObject{{"name", "护肤"}, {"category_id", "1"}, {"sort", "11"}}));
        tab(0)->pushViewController(list, false);
        // An empty message is replaced by the shared words failureWords gives for an empty string.
        EXPECT_EQ(BadAnswers::takeAlert(), ScreenRequests::failureWords(QString()));
        ASSERT_TRUE(answered(list));
        EXPECT_TRUE(list->tableArray().isEmpty());
        // A network error with no text, passed to onRequestError straight from the test, must show
        // the same shared words.
        list->onRequestError(Error{LanqiRequestError::NetworkDomain, 0, QString()});
        EXPECT_EQ(BadAnswers::takeAlert(), ScreenRequests::failureWords(QString()));
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(HotListTest, AnEmptyListSaysSoAndRowsCarryTheirRank) {
    // A page with zero rows and a rowCount of 0.
    m_server.script("mall/filter.json", mallReply(hotPage(1, 1, 0)));
    LQHotGoodsListViewController *list = openList(0);
    ASSERT_TRUE(answered(list));
    // The empty list's footer carries a Label with the no-hot-products message.
    QWidget *foot = list->goodListTableView()->tableFooterView();
    ASSERT_TRUE(foot);
    ASSERT_TRUE(foot->findChild<Label *>());
    EXPECT_EQ(foot->findChild<Label *>()->text(), "没有最热的商品！");

    // Ranks of one or two digits get size 18, and a three-digit rank gets 14.
    EXPECT_EQ(LQHotGoodsListViewController::rankFontSize("1"), 18);
    EXPECT_EQ(LQHotGoodsListViewController::rankFontSize("10"), 18);
    EXPECT_EQ(LQHotGoodsListViewController::rankFontSize("100"), 14);
}

// A hot product whose price or buyer count is no sane number is left out and the others are
// listed; a discount no answer can mean draws nothing and costs nothing.
TEST_F(HotListTest, AProductThatCannotBeDrawnIsLeftOutAndTheOthersAreListed) {
    const QString path = QStringLiteral("mall/hotproducts.json");
    // Each entry is a description, an answer body and the row count expected. A bad sale_price or
    // buyer_number drops that product and leaves 5, while a bad discount drops nothing and leaves
    // 6.
    QList<std::tuple<QString, QByteArray, int>> answers;
    for (const auto &[what, body] : BadAnswers::impossibleNumbers(path, "data/rows", {"sale_price", "buyer_number"}))
        answers.append({what, body, 5});
    for (const auto &[what, body] : BadAnswers::impossibleNumbers(path, "data/rows", {"discount"}))
        answers.append({what, body, 6});
    start();
    for (const auto &[what, body, shown] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        auto *list = new LQHotGoodsListViewController;
        list->setControllerType(1);
        tab(0)->pushViewController(list, false);
        // Waits for this pass's request to reach the server first, so the checks below see the
        // answer to it.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("mall/hotproducts.json").isEmpty(); }));
        ASSERT_TRUE(answered(list));
        ASSERT_TRUE(idle(list));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(list->tableArray().size(), shown);
        // No drawn text may show a number no answer can mean.
        EXPECT_EQ(BadAnswers::impossibleTexts(list), QStringList());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
        // Clearing the recorded requests lets the next pass's wait see only its own request.
        m_server.clearRequests();
    }
}

// Hot pages that are no page end in words and draw no row; an emptied page says there is nothing.
TEST_F(HotListTest, UnusablePagesEndInWordsAndDrawNothingImpossible) {
    const QString path = QStringLiteral("mall/hotproducts.json");
    // data replaced by the string abc is no page at all; an empty rows array is a page with
    // nothing in it.
    QList<QPair<QString, QByteArray>> answers = {{"data abc", BadAnswers::with(path, "data", "abc")}};
    answers.append({"emptied", BadAnswers::with(path, "data/rows", QJsonArray{})});
    start();
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        auto *list = new LQHotGoodsListViewController;
        list->setControllerType(1);
        tab(0)->pushViewController(list, false);
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("mall/hotproducts.json").isEmpty(); }));
        ASSERT_TRUE(answered(list));
        ASSERT_TRUE(idle(list));
        // The emptied page shows the empty-list footer; the unusable one ends in an alert whose
        // text must not be blank.
        if (what == QLatin1String("emptied")) {
            QWidget *foot = list->goodListTableView()->tableFooterView();
            ASSERT_TRUE(foot && foot->findChild<Label *>());
            EXPECT_EQ(foot->findChild<Label *>()->text(), "没有最热的商品！");
        } else {
            EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        }
        EXPECT_TRUE(list->tableArray().isEmpty());
        EXPECT_EQ(BadAnswers::impossibleTexts(list), QStringList());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
        m_server.clearRequests();
    }
}

// A product left out of the shop's answer keeps its rank: the products after it read their rank
// in the shop's order, on its page and on the pages read ahead after it.
TEST_F(HotListTest, ARowLeftOutMovesNoProductUpARank) {
    QJsonObject first = hotPage(1, 3);
    // Blanking row 1's sale_price spoils the second product of page 1, the one ranked 2.
    first["rows"] = BadAnswers::replaced(first["rows"], {"1", "sale_price"}, "").toArray();
    m_server.script("mall/filter.json", mallReply(first));
    m_server.script("mall/filter.json", mallReply(hotPage(2, 3)));
    LQHotGoodsListViewController *list = openList(0);
    ASSERT_TRUE(answered(list));
    // 19 of the 20 are listed.
    ASSERT_EQ(list->tableArray().size(), 19);
    TableView *table = list->goodListTableView();
    const auto rankAt = [table](int row) {
        auto *cell = dynamic_cast<LQHotGoodTableCell *>(table->cellForRowAtIndexPath({0, row}));
        return cell ? cell->numberLabel()->text() : QStringLiteral("(not shown)");
    };
    const auto colourAt = [table](int row) {
        auto *cell = dynamic_cast<LQHotGoodTableCell *>(table->cellForRowAtIndexPath({0, row}));
        return cell ? cell->numberLabel()->textColor() : QColor();
    };
    // The ranks skip 2: rows 0 to 3 show 1, 3, 4 and 5.
    EXPECT_EQ((QStringList{rankAt(0), rankAt(1), rankAt(2), rankAt(3)}), (QStringList{"1", "3", "4", "5"}));
    EXPECT_EQ(list->tableArray().at(3).product_name(), "热销5");
    // The third badge is the shop's third product's; its fourth is no longer on top.
    EXPECT_EQ(colourAt(1), QColor(255, 255, 255));
    EXPECT_EQ(colourAt(2), QColor(234, 29, 93));

    dragTo(list, 90 * 2);
    ASSERT_TRUE(answered(list));
    EXPECT_EQ(pagesAsked("mall/filter.json"), (QStringList{"1", "2"}));
    // 19 from page 1 plus 20 from page 2.
    ASSERT_EQ(list->tableArray().size(), 39);
    dragTo(list, table->maximumContentOffset().y());
    // Row 18 at the top brings rows 18 and 19, where the two pages meet, into view.
    dragTo(list, 90 * 18);
    // Row 18 is page 1's last product, the shop's 20th, and row 19 is page 2's first, the 21st.
    // The rank counts the dropped product, not the rows.
    EXPECT_EQ(rankAt(18), "20");
    EXPECT_EQ(rankAt(19), "21");
    EXPECT_EQ(list->tableArray().at(19).product_name(), "热销21");
}

TEST_F(HotListTest, RowsShowTheirRankAndOpenTheProduct) {
    // The sandbox's own overall list answers.
    LQHotGoodsListViewController *list = openList(1);
    ASSERT_TRUE(answered(list));
    TableView *table = list->goodListTableView();
    auto *third = dynamic_cast<LQHotGoodTableCell *>(table->cellForRowAtIndexPath({0, 2}));
    auto *fourth = dynamic_cast<LQHotGoodTableCell *>(table->cellForRowAtIndexPath({0, 3}));
    ASSERT_TRUE(third && fourth);
    EXPECT_EQ(third->numberLabel()->text(), "3");
    EXPECT_EQ(third->numberLabel()->textColor(), QColor(255, 255, 255));
    EXPECT_EQ(fourth->numberLabel()->textColor(), QColor(234, 29, 93));
    // The price label is the row's sale_price with 元 appended.
    EXPECT_EQ(fourth->priceLabel()->text(), list->tableArray().at(3).sale_price() + "元");
    QStringList posted;
    // Collects the object of each detail notification the list posts.
    NotificationCenter::defaultCenter().addObserver(list, "kAllPushDetailNotitfication",
                                                    [&posted](const Notification &n) { posted << n.object.toString(); });
    table->tapRowAtIndexPath({0, 1});
    TestSupport::processEvents();
    // Tapping row 1 posts that row's product id and nothing else.
    EXPECT_EQ(posted, QStringList{list->tableArray().at(1).product_id()});
}
