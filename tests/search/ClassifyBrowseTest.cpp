/*
 * Tests the classify-browse chooser against a sandbox server. Each test opens the chooser on the
 * first tab through Go2PageUtility, waits until its loading count reaches zero, then taps headers,
 * tiles, rows or segments with a simulated finger. SetUp replaces the product-list screen with a
 * placeholder factory that records its values in m_made. It also captures
 * "getInfoFromeClassifyBrowse" notifications into m_posted, so tests can check whether a pick was
 * posted back or opened a list. The fromeList argument chooses between those two outcomes.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "SearchTestSupport.h"
#include "platform/Analytics.h"
#include "platform/NotificationCenter.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "search/LanQi_ClassifyBrowseViewController.h"
#include "search/SearchScreens.h"
#include "shell/Go2PageUtility.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "shell/ShellViewHooks.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

// Builds the reply envelope with result "1", an empty error and an empty message around the given
// data, serialized compactly so m_server.script can return it as the body.
ScriptedReply envelope(const QJsonValue &data) {
    QJsonObject body{{"result", "1"}, {"error", ""}, {"message", ""}};
    body.insert("data", data);
    ScriptedReply reply;
    reply.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return reply;
}

// A top category with a function id ("65") and sub-categories, and one without.
QJsonArray categoriesWithFunctions() {
    // Sub-categories carry an empty function_id, so the expected posts show which function_id is
    // taken from the top category.
    auto sub = [](const char *id, const char *name) {
        return QJsonObject{{"category_id", id}, {"function_id", ""}, {"name", QString::fromUtf8(name)}, {"count", "3"}};
    };
    return QJsonArray{
        QJsonObject{{"category_id", "7"}, {"function_id", "65"}, {"name", "男士专区"}, {"count", "6"},
                    {"sub_categories", QJsonArray{sub("71", "男士洁面"), sub("72", "男士乳液")}}},
        QJsonObject{{"category_id", "8"}, {"function_id", ""}, {"name", "彩妆"}, {"count", "3"},
                    {"sub_categories", QJsonArray{sub("81", "口红")}}},
    };
}

class ClassifyBrowseTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SearchScreens::registerScreens();
        ShellViewHooks::install();
        registerShopHandlers(m_server);
        // Answers the update check with has_update "0", registered before useSandbox and
        // launchShown so the launch request finds a handler.
        m_server.handle("account/check_for_update.json", [](const SandboxRequest &) {
            return SandboxReply::envelope(QJsonObject{{"has_update", "0"}});
        });
        useSandbox();
        launchShown();
        // Dismisses any alert left open by launch with button 0 and no animation, before any test
        // taps the screen.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        // The list is shared with the factory lambda, which holds its own reference, so the
        // recorded values stay valid while the factory is registered.
        m_made = std::make_shared<QList<QVariantMap>>();
        ScreenRegistry::registerScreen("LanQiProductListViewController", [made = m_made](const QVariantMap &values) {
            *made << values;
            return PlaceholderScreens::make("LanQiProductListViewController", values);
        });
        // The lambda captures this, and m_observer only serves as the observer key; each posted
        // userInfo is appended in order.
        NotificationCenter::defaultCenter().addObserver(&m_observer, "getInfoFromeClassifyBrowse",
                                                        [this](const Notification &note) { m_posted << note.userInfo; });
        // Clears the log so requestsTo counts only requests made by the test body, not those made
        // at launch.
        m_server.clearRequests();
    }
    // Removes both screen factories so the next fixture registers fresh ones; the m_made factory
    // would otherwise keep the old list alive.
    void TearDown() override {
        ScreenRegistry::unregisterScreen("LanQi_ClassifyBrowseViewController");
        ScreenRegistry::unregisterScreen("LanQiProductListViewController");
        ShellTest::TearDown();
    }

    // Returns null when the top screen is not the chooser, and in that case skips the wait.
    LanQi_ClassifyBrowseViewController *open(bool fromeList) {
        Go2PageUtility::go2ClassifyBrowseViewController(tab(0)->topViewController(), 1, fromeList);
        TestSupport::processEvents();
        auto *chooser = dynamic_cast<LanQi_ClassifyBrowseViewController *>(tab(0)->topViewController());
        if (chooser) TestSupport::waitUntil([chooser] { return chooser->g_loadingViewRetainCount() == 0; });
        return chooser;
    }
    // Each comparison adds 1 on a match and 0 otherwise, so duplicate requests to the same path
    // are all counted.
    int requestsTo(const QString &path) const {
        int n = 0;
        for (const SandboxRequest &r : m_server.requests()) n += r.path == path;
        return n;
    }
    static void tapAt(QWidget *widget, const QPointF &at) {
        Finger(widget).tap(at.toPoint());
        TestSupport::processEvents();
    }
    static void tapHeader(TableView *table, int section) {
        // Header rects are in content coordinates; subtracting the scroll offset gives widget
        // coordinates. For example, a header at y 300 with offset 120 is tapped at y 180.
        const QRectF rect = table->rectForHeaderInSection(section).translated(0, -table->contentOffset().y());
        tapAt(table, rect.center());
    }
    // A tile of the open grid row, by its index.
    static void tapTile(TableView *table, const IndexPath &path, int index) {
        auto *cell = dynamic_cast<LQMarketPlaceBranchCell *>(table->cellForRowAtIndexPath(path));
        ASSERT_TRUE(cell);
        // An assertion failure here returns only from this helper, and the calling test then goes
        // on.
        ASSERT_LT(index, cell->tiles().size());
        Button *tile = cell->tiles().at(index);
        tapAt(tile, tile->rect().center());
    }
    void selectSegment(LanQi_ClassifyBrowseViewController *chooser, int index) {
        Button *segment = chooser->segmentedControl()->segments().at(index);
        tapAt(segment, segment->rect().center());
        // Switching segments can start a fetch, so the helper waits for the loading count to reach
        // zero before the caller checks the new list.
        TestSupport::waitUntil([chooser] { return chooser->g_loadingViewRetainCount() == 0; });
    }

    QObject m_observer;
    QList<QVariantMap> m_posted;
    std::shared_ptr<QList<QVariantMap>> m_made;
};

TEST_F(ClassifyBrowseTest, CategoriesOpenOneAtATimeWithGridHeights) {
    LanQi_ClassifyBrowseViewController *chooser = open(true);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(shownTitle(chooser), "分类浏览");
    EXPECT_EQ(chooser->segmentedControl()->selectedindex(), 0);
    EXPECT_EQ(requestsTo("mall/allcategories.json"), 1);
    TableView *table = chooser->categoryTable();
    ASSERT_TRUE(TestSupport::waitUntil([table] { return table->isVisible(); }));
    auto *header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    // The header text starts with two spaces and ends with the category count in parentheses; a
    // section shows no rows until it is opened.
    EXPECT_EQ(header->findChild<Label *>()->text(), "  面部护理(13)");
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    // "面部护理": "全部" and six sub-categories, three rows of tiles.
    tapHeader(table, 0);
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    // Seven tiles ("全部" plus six sub-categories) fill three rows of 42 each, so the row is 126
    // high.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 3 * 42);
    auto *cell = dynamic_cast<LQMarketPlaceBranchCell *>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->tiles().first()->title(), "全部(13)");
    // "彩妆" keeps two sub-categories (one counts "0"): one row.
    tapHeader(table, 1);
    // Opening section 1 closes section 0, so at most one category is open at a time.
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    ASSERT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({1, 0}).height(), 42);
    // A second tap on the open header closes it.
    tapHeader(table, 1);
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
}

// Dragged up as far as a finger goes, the categories stop at the last one.
TEST_F(ClassifyBrowseTest, TheListDraggedUpStopsAtItsLastCategory) {
    LanQi_ClassifyBrowseViewController *chooser = open(true);
    ASSERT_TRUE(chooser);
    TableView *table = chooser->categoryTable();
    ASSERT_TRUE(TestSupport::waitUntil([table] { return table->isVisible() && table->numberOfSections() > 0; }));
    ASSERT_TRUE(dragUpUntilResting(table, 6));
    const qreal end = table->rectForSection(table->numberOfSections() - 1).bottom();
    // The resting offset is the last section's bottom minus the table height, floored at 0 for
    // short content. For example, a bottom of 900 and a height of 600 give 300, within 1.0.
    EXPECT_NEAR(table->contentOffset().y(), std::max<qreal>(0, end - table->height()), 1.0);
}

TEST_F(ClassifyBrowseTest, CategoryTilesReportTheirIdsAndTheSpecialFunction) {
    struct Case {
        const char *name;
        int section, tile;
        QVariantMap info;
    };
    // "全部" posts the top's name. It sends an empty category_id when the top has a function_id, and
    // the top's own id when it has none. A sub-category keeps the top's function_id "65".
    const Case cases[] = {
        {"sub-category of a function top", 0, 1,
         {{"brand_id", ""}, {"typeName", "男士洁面"}, {"category_id", "71"}, {"function_id", "65"}, {"keys", ""}}},
        {"全部 of a function top", 0, 0,
         {{"brand_id", ""}, {"typeName", "男士专区"}, {"category_id", ""}, {"function_id", "65"}, {"keys", ""}}},
        {"sub-category of a plain top", 1, 1,
         {{"brand_id", ""}, {"typeName", "口红"}, {"category_id", "81"}, {"function_id", ""}, {"keys", ""}}},
        {"全部 of a plain top", 1, 0,
         {{"brand_id", ""}, {"typeName", "彩妆"}, {"category_id", "8"}, {"function_id", ""}, {"keys", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_posted.clear();
        // The categories reply is scripted again on each pass, since every pass opens a new
        // chooser that fetches again.
        m_server.script("mall/allcategories.json", envelope(categoriesWithFunctions()));
        // Records the current event count so the check below reads only events logged after this
        // tap.
        const qsizetype events = Analytics::current().recorded().size();
        LanQi_ClassifyBrowseViewController *chooser = open(true);
        ASSERT_TRUE(chooser);
        // QPointer becomes null if the chooser is destroyed after closing, so the comparison below
        // never reads a dangling pointer.
        QPointer<LanQi_ClassifyBrowseViewController> alive(chooser);
        TableView *table = chooser->categoryTable();
        ASSERT_TRUE(TestSupport::waitUntil([table] { return table->isVisible(); }));
        tapHeader(table, c.section);
        tapTile(table, {c.section, 0}, c.tile);
        ASSERT_EQ(m_posted.size(), 1);
        EXPECT_EQ(m_posted.first(), c.info);
        EXPECT_TRUE(Analytics::current().recorded().mid(events).join(' ').contains("mall_category"));
        // The chooser closes itself.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return tab(0)->topViewController() != alive.data(); }));
    }
}

TEST_F(ClassifyBrowseTest, ABrandIsPostedFromAListOrOpensAList) {
    for (const bool fromeList : {true, false}) {
        SCOPED_TRACE(fromeList);
        m_posted.clear();
        m_made->clear();
        LanQi_ClassifyBrowseViewController *chooser = open(fromeList);
        ASSERT_TRUE(chooser);
        selectSegment(chooser, 1);
        EXPECT_EQ(shownTitle(chooser), "品牌浏览");
        TableView *table = chooser->brandTable();
        ASSERT_TRUE(TestSupport::waitUntil([table] { return table->isVisible(); }));
        EXPECT_EQ(chooser->brandLetters(), (QStringList{"C", "H", "L", "M", "Q", "R", "S", "X", "Y"}));
        EXPECT_EQ(chooser->sectionIndexTitlesForTableView(table), chooser->brandLetters());
        // "H": 花间集.
        const QRectF row = table->rectForRowAtIndexPath({1, 0}).translated(0, -table->contentOffset().y());
        tapAt(table, row.center());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_posted.isEmpty() || !m_made->isEmpty(); }));
        if (fromeList) {
            EXPECT_EQ(m_posted.first(), (QVariantMap{{"brand_id", "102"}, {"typeName", "花间集"}, {"category_id", ""},
                                                     {"function_id", ""}, {"keys", ""}}));
            EXPECT_TRUE(m_made->isEmpty());
        } else {
            EXPECT_TRUE(m_posted.isEmpty());
            ASSERT_EQ(m_made->size(), 1);
            // The list screen receives the brand under the key "brandID", not the "brand_id" key
            // used in posts.
            EXPECT_EQ(m_made->first().value("brandID").toString(), "102");
            EXPECT_EQ(m_made->first().value("typeName").toString(), "花间集");
            // The chooser stays below the list it opened.
            tab(0)->popViewController(false);
            TestSupport::processEvents();
            EXPECT_EQ(tab(0)->topViewController(), chooser);
            tab(0)->popViewController(false);
            TestSupport::processEvents();
        }
    }
}

TEST_F(ClassifyBrowseTest, SegmentSwitchesListEachFunctionOnce) {
    LanQi_ClassifyBrowseViewController *chooser = open(true);
    ASSERT_TRUE(chooser);
    selectSegment(chooser, 2);
    selectSegment(chooser, 0);
    selectSegment(chooser, 2);
    EXPECT_EQ(shownTitle(chooser), "功效浏览");
    TableView *table = chooser->functionTable();
    ASSERT_TRUE(TestSupport::waitUntil([table] { return table->isVisible(); }));
    EXPECT_EQ(chooser->functions().size(), 6);
    EXPECT_EQ(requestsTo("mall/functions.json"), 2);
    // Six functions in rows of three make two rows of 42, so the row is 84 high.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 2 * 42);
    // Tile 4 is the fifth function, which posts only its name and function_id "5".
    tapTile(table, {0, 0}, 4);
    ASSERT_EQ(m_posted.size(), 1);
    EXPECT_EQ(m_posted.first(), (QVariantMap{{"brand_id", ""}, {"typeName", "防晒隔离"}, {"category_id", ""},
                                             {"function_id", "5"}, {"keys", ""}}));
}

}  // namespace
