/*
 * Tests the side search panel, built here from the bare base controller, by driving it with
 * simulated taps and typing against the sandbox server that SearchTest sets up. Each test stores a
 * history in UserDefaults before openPanel starts the app and opens the panel. The helpers then
 * read what the user would see: the rows of the results table, the visible no-result labels, the
 * bar's position in the side container, and the suggestion requests the server logged. The tests
 * cover how the ledge collapses and comes back, how history and suggestions merge, how blanks are
 * handled, and what a submission pushes onto tab 0 and stores. The last test checks SearchHistory
 * on its own.
 */
#include "SearchTestSupport.h"

#include "platform/Clock.h"
#include "search/LQSearchListViewController.h"
#include "shell/views/BaseSearchViewController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/SearchBar.h"
#include "ui/SidePanelController.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/ViewExtensions.h"
#include "views/SearchHistory.h"

namespace {

// The base alone, as a panel without filter pages.
class TestSearchPanel : public BaseSearchViewController {
public:
    using BaseSearchViewController::BaseSearchViewController;
};

// Adds panel helpers to SearchTest; openPanel must run first in every test because it starts the
// app and clears the request log that suggestionWords reads.
class SearchPanelTest : public SearchTest {
protected:
    // The app started, the test panel in the side container over tab 0, opened.
    TestSearchPanel *openPanel(const QStringList &history = {}) {
        // The history is written before anything is built. An empty list removes the key instead
        // of storing an empty string, and entries are joined by commas, so {"a", "b"} is stored as
        // "a,b".
        if (history.isEmpty())
            UserDefaults::standard().remove(SearchHistory::kKey);
        else
            UserDefaults::standard().setValue(SearchHistory::kKey, history.join(','));
        start();
        SidePanelController *deck = m_app->deckController();
        auto *panel = new TestSearchPanel;
        // Tab 0's root controller becomes the panel's parent; the submission tests expect result
        // lists to appear on tab 0's stack.
        panel->setParentController(tab(0)->viewControllers().first());
        deck->setRightController(panel);
        // On the 320-wide container a ledge of 40 leaves the idle bar at x 40 with width 280,
        // which is the rectangle the tests expect at rest.
        deck->setRightLedge(40);
        deck->setEnabled(true);
        // Events are processed right after opening so that layout has settled before any test
        // measures frames.
        deck->openRight(false);
        TestSupport::processEvents();
        // Forgets the requests made while starting and opening, so suggestionWords counts only
        // what the test itself causes; for example, the first test expects none after beginning a
        // search.
        m_server.clearRequests();
        return panel;
    }
    // A finger on the bar's field: the search begins.
    static void beginSearch(TestSearchPanel *panel) {
        TextField *field = panel->searchBar()->textField();
        // Taps the centre of the field as a finger would, so the bar's own begin-editing path
        // runs.
        Finger(field).tap(field->rect().center());
        TestSupport::processEvents();
    }
    // Reads the label of each row in section 0. A row with no cell gives an empty string, so the
    // list still has one entry per row; five rows with one undrawn still give five entries.
    static QStringList shownRows(TestSearchPanel *panel) {
        TableView *table = panel->searchController()->searchResultsTableView();
        QStringList rows;
        // A table with no sections shows nothing, so the result is an empty list.
        if (table->numberOfSections() == 0) return rows;
        for (int i = 0; i < table->numberOfRowsInSection(0); ++i) {
            TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath{0, i});
            rows << (cell ? cell->textLabel()->text() : QString());
        }
        return rows;
    }
    // Where a view lies in the side container: the idle bar starts where the centre's ledge ends.
    QRect inDeck(QWidget *view) const {
        // Maps the view's origin into the deck controller, so the ledge offset is included; the
        // idle bar maps to (40, 0).
        return QRect(view->mapTo(m_app->deckController(), QPoint(0, 0)), view->size());
    }
    // The words shown over the list when it lists nothing ("无结果").
    static QStringList verdicts(TestSearchPanel *panel) {
        QStringList shown;
        for (Label *label : panel->searchController()->searchResultsTableView()->findChildren<Label *>())
            if (label->isVisible() && label->text() == QStringLiteral("无结果")) shown << label->text();
        return shown;
    }
    // Lists the keyword field of each logged suggestion request in arrival order.
    QStringList suggestionWords() const {
        QStringList words;
        for (const SandboxRequest &r : requestsTo("search/suggestion.json")) words << r.field("keyword");
        return words;
    }
};

}  // namespace

TEST_F(SearchPanelTest, BeginningShowsTheWholeHistoryAtFullWidthWithoutARequest) {
    // Six entries are stored on purpose, one more than the panel lists.
    TestSearchPanel *panel = openPanel({"面膜", "精华", "口红", "面霜", "眼霜", "防晒"});
    EXPECT_EQ(inDeck(panel->searchBar()), QRect(40, 0, 280, 44));
    EXPECT_EQ(panel->searchBar()->placeholder(), "搜索商品名称、品牌、功效");
    beginSearch(panel);
    // Beginning a search removes the ledge, so the bar spans the full 320 width starting at x 0.
    EXPECT_EQ(m_app->deckController()->rightLedge(), 0);
    EXPECT_EQ(View::frame(panel->searchBar()), QRectF(0, 0, 320, 44));
    EXPECT_TRUE(panel->searchBar()->showsCancelButton());
    EXPECT_EQ(panel->searchBar()->cancelButton()->title(), "取 消");
    // Beginning puts a single blank in the bar, and the tests below treat that text as the empty
    // state.
    EXPECT_EQ(panel->searchBar()->text(), " ");
    // Only the first five stored entries show, in stored order; the sixth stored entry is cut.
    EXPECT_EQ(shownRows(panel), (QStringList{"面膜", "精华", "口红", "面霜", "眼霜"}));
    EXPECT_TRUE(panel->cleanButton()->isVisible());
    EXPECT_EQ(panel->cleanButton()->title(), "清空搜索记录");
    // Showing the history sends no suggestion request.
    EXPECT_TRUE(suggestionWords().isEmpty());
    TestSupport::saveScreenshot(m_window.get(), "search_panel_history");

    // Cancelling: the ledge and the bar come back.
    tap(panel->searchBar()->cancelButton());
    // Cancelling restores the 40 ledge and also removes the inserted blank from the bar.
    EXPECT_EQ(m_app->deckController()->rightLedge(), 40);
    EXPECT_EQ(inDeck(panel->searchBar()), QRect(40, 0, 280, 44));
    EXPECT_EQ(panel->searchBar()->text(), "");
}

TEST_F(SearchPanelTest, SuggestionsFollowTheTypedWordHistoryFirstCutAtFiveRows) {
    // Only two of the three entries contain the typed character, so the history part of the list
    // will be two rows long.
    TestSearchPanel *panel = openPanel({"补水面膜", "口红", "面霜"});
    beginSearch(panel);
    panel->searchBar()->typeText(QStringLiteral("面"));
    // Suggestions come from a server reply, so the test waits for them before reading rows.
    ASSERT_TRUE(TestSupport::waitUntil([panel] { return !panel->searchSuggestionArray().isEmpty(); }));
    EXPECT_EQ(suggestionWords(), QStringList{"面"});
    const QStringList rows = shownRows(panel);
    // The two history matches and the server's words together are cut to exactly five rows.
    ASSERT_EQ(rows.size(), 5);
    // History matches first; a suggestion equal to a history entry is not listed twice.
    EXPECT_EQ(rows.mid(0, 2), (QStringList{"补水面膜", "面霜"}));
    EXPECT_EQ(rows.count("面霜"), 1);
    // The first server word comes straight after the two history rows, at index 2.
    EXPECT_EQ(rows.at(2), "面膜");
    TestSupport::saveScreenshot(m_window.get(), "search_panel_suggestions");

    // Back to the lone blank: no request, the whole history.
    panel->searchBar()->textField()->deleteBackward();
    TestSupport::processEvents();
    EXPECT_EQ(panel->searchBar()->text(), " ");
    EXPECT_EQ(suggestionWords().size(), 1);
    EXPECT_EQ(shownRows(panel), (QStringList{"补水面膜", "口红", "面霜"}));
}

// The verdict follows what the list holds once the suggestions have come, not what it held
// while they were on their way.
TEST_F(SearchPanelTest, NoResultsShowsOnlyWhileTheListIsEmpty) {
    TestSearchPanel *panel = openPanel();
    beginSearch(panel);
    panel->searchBar()->typeText(QStringLiteral("面霜"));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return suggestionWords().contains("面霜"); }));
    ASSERT_TRUE(TestSupport::waitUntil([panel] { return shownRows(panel).contains("面霜"); }));
    // Waiting for the loading count to reach zero, then running 20 more event passes, means the
    // verdict is checked after the answer has been applied.
    ASSERT_TRUE(TestSupport::waitUntil([panel] { return panel->g_loadingViewRetainCount() == 0; }));
    TestSupport::processEvents(20);
    EXPECT_EQ(verdicts(panel), QStringList());
    TestSupport::saveScreenshot(m_window.get(), "search_panel_suggestion_without_verdict");

    // A word nothing starts with: the answer lists nothing and the verdict shows.
    for (int i = 0; i < 2; ++i) panel->searchBar()->textField()->deleteBackward();
    panel->searchBar()->typeText(QStringLiteral("咖啡机"));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return suggestionWords().contains("咖啡机"); }));
    ASSERT_TRUE(TestSupport::waitUntil([panel] { return panel->g_loadingViewRetainCount() == 0; }));
    // The verdict can appear after loading ends, so the test waits for it instead of checking at
    // once.
    ASSERT_TRUE(TestSupport::waitUntil([panel] { return !verdicts(panel).isEmpty(); }));
    EXPECT_TRUE(shownRows(panel).isEmpty());
}

TEST_F(SearchPanelTest, TheSuggestionWordDropsOnlyTheInsertedBlank) {
    // Only the leading blank is dropped: " ab" gives "ab", "ab" is unchanged, and " a b" keeps its
    // inner blank as "a b".
    struct Case {
        const char *text;
        const char *word;
    } cases[] = {{" ab", "ab"}, {"ab", "ab"}, {" a b", "a b"}};
    TestSearchPanel *panel = openPanel();
    beginSearch(panel);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        m_server.clearRequests();
        // Suggestions are kept for a while: an earlier case's answer, whenever it came, would
        // stand in for the request of the same word.
        LQURLCache::sharedURLCache()->waitForPendingWrites();
        LQURLCache::sharedURLCache()->removeAllCachedResponses();
        // setText replaces the whole text, including the inserted blank, whereas typeText appends
        // to it.
        panel->searchBar()->setText(QString::fromUtf8(c.text));
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("search/suggestion.json").isEmpty(); }));
        ASSERT_TRUE(TestSupport::waitUntil([panel] { return panel->g_loadingViewRetainCount() == 0; }));
        EXPECT_EQ(suggestionWords(), QStringList{QString::fromUtf8(c.word)});
        ASSERT_TRUE(panel->searchWord());
        EXPECT_EQ(*panel->searchWord(), QString::fromUtf8(c.word));
    }
}

// "lip" matches both mixed-case entries, in stored order, while the entry without those letters is
// left out.
TEST_F(SearchPanelTest, HistoryMatchingIgnoresCase) {
    TestSearchPanel *panel = openPanel({"LIP Balm", "面霜", "Lipstick"});
    beginSearch(panel);
    panel->searchBar()->typeText(QStringLiteral("lip"));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return suggestionWords().contains("lip"); }));
    ASSERT_TRUE(TestSupport::waitUntil([panel] { return panel->g_loadingViewRetainCount() == 0; }));
    const QStringList rows = shownRows(panel);
    EXPECT_EQ(rows.mid(0, 2), (QStringList{"LIP Balm", "Lipstick"}));
    EXPECT_FALSE(rows.contains("面霜"));
}

TEST_F(SearchPanelTest, ABlankSubmissionShowsTheHudAndStoresNothing) {
    // An empty typed string still leaves the inserted blank, and every case trims to nothing.
    for (const char *typed : {"", "   ", "\t"}) {
        SCOPED_TRACE(typed);
        // Each case opens a fresh panel on a restarted app, so one case's HUD cannot affect the
        // next.
        TestSearchPanel *panel = openPanel({"口红"});
        beginSearch(panel);
        panel->searchBar()->typeText(QString::fromUtf8(typed));
        panel->searchBar()->pressSearch();
        TestSupport::processEvents();
        ProgressHUD *hud = ProgressHUD::HUDForView(panel);
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->labelText(), "搜索内容不能为空");
        EXPECT_EQ(hud->mode(), ProgressHUD::Text);
        // The stored history stays exactly as seeded, and nothing is pushed onto tab 0.
        EXPECT_EQ(SearchHistory::read(), QStringList{"口红"});
        EXPECT_EQ(tab(0)->viewControllers().size(), 1);
        // The HUD removes itself within the 4000 limit passed to waitUntil.
        ASSERT_TRUE(TestSupport::waitUntil([panel] { return !ProgressHUD::HUDForView(panel); }, 4000));
        // After the HUD, the bar is first responder again, so the user can keep typing.
        EXPECT_TRUE(panel->searchBar()->isFirstResponder());
        // The server is stopped at the end of each case, before the next openPanel starts the app
        // again.
        m_server.stop();
    }
}

TEST_F(SearchPanelTest, ASubmissionPushesTheTrimmedWordOverTheCentreAndStoresIt) {
    TestSearchPanel *panel = openPanel({"口红", "面膜"});
    // Remembers the event count now, so only events recorded after this point are searched.
    const qsizetype before = Analytics::current().recorded().size();
    beginSearch(panel);
    // The blanks around the word must be trimmed, giving "精华", both for the pushed list and in the
    // history.
    panel->searchBar()->typeText(QStringLiteral(" 精华 "));
    panel->searchBar()->pressSearch();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LQSearchListViewController"; }));
    auto *list = dynamic_cast<LQSearchListViewController *>(tab(0)->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->keyWords(), "精华");
    EXPECT_EQ(list->tag(), 1);
    // Submitting closes the side panel and restores the idle geometry: ledge 40, bar at (40, 0,
    // 280, 44), and no search word.
    EXPECT_FALSE(m_app->deckController()->isRightOpen());
    EXPECT_EQ(SearchHistory::read(), (QStringList{"精华", "口红", "面膜"}));
    EXPECT_TRUE(Analytics::current().recorded().mid(before).join('\n').contains("deal_search_key"));
    EXPECT_EQ(m_app->deckController()->rightLedge(), 40);
    EXPECT_EQ(inDeck(panel->searchBar()), QRect(40, 0, 280, 44));
    EXPECT_FALSE(panel->searchWord());
}

TEST_F(SearchPanelTest, ARowOpensItsWordWithoutTheEventAndMovesItFirst) {
    TestSearchPanel *panel = openPanel({"口红", "面膜", "精华"});
    const qsizetype before = Analytics::current().recorded().size();
    beginSearch(panel);
    // Row 1 is the second stored entry, "面膜".
    TableViewCell *row = panel->searchController()->searchResultsTableView()->cellForRowAtIndexPath(IndexPath{0, 1});
    ASSERT_TRUE(row);
    tap(row);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LQSearchListViewController"; }));
    EXPECT_EQ(dynamic_cast<LQSearchListViewController *>(tab(0)->topViewController())->keyWords(), "面膜");
    // The tapped entry moves to the front: 口红,面膜,精华 becomes 面膜,口红,精华. Unlike a typed submission,
    // no search event is recorded.
    EXPECT_EQ(SearchHistory::read(), (QStringList{"面膜", "口红", "精华"}));
    EXPECT_FALSE(Analytics::current().recorded().mid(before).join('\n').contains("deal_search_key"));
}

TEST_F(SearchPanelTest, TheClearButtonRemovesTheKeyAndHidesItself) {
    TestSearchPanel *panel = openPanel({"口红", "面膜"});
    beginSearch(panel);
    tap(panel->cleanButton());
    // Clearing removes the key itself instead of storing an empty list, then hides the button and
    // empties the rows.
    EXPECT_FALSE(UserDefaults::standard().contains(SearchHistory::kKey));
    EXPECT_FALSE(panel->cleanButton()->isVisible());
    EXPECT_TRUE(shownRows(panel).isEmpty());
}

TEST_F(SearchPanelTest, AnotherScreensEntriesSurviveThePanelsNextSearch) {
    TestSearchPanel *panel = openPanel({"口红"});
    beginSearch(panel);
    // The search screen writes after the panel read the key.
    SearchHistory::add(QStringLiteral("面霜"));
    panel->searchBar()->typeText(QStringLiteral("眼霜"));
    panel->searchBar()->pressSearch();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LQSearchListViewController"; }));
    EXPECT_EQ(SearchHistory::read(), (QStringList{"眼霜", "面霜", "口红"}));
}

TEST(SearchHistoryTest, EntriesAreTrimmedUniqueNewestFirstAndAtMostTwenty) {
    // Starts from no key at all, and read() returns an empty list for it.
    UserDefaults::standard().remove(SearchHistory::kKey);
    EXPECT_TRUE(SearchHistory::read().isEmpty());
    // Each case adds one text and gives the whole stored string expected after it. A comma inside
    // a search becomes a blank, so the comma-joined storage still holds one entry, and a text of
    // blanks only is ignored.
    struct Case {
        const char *added;
        const char *stored;
    } cases[] = {
        {" 面膜\t", "面膜"},
        {"口红", "口红,面膜"},
        {"面膜", "面膜,口红"},
        {"补水,保湿", "补水 保湿,面膜,口红"},  // one search stays one entry
        {"   ", "补水 保湿,面膜,口红"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.added);
        SearchHistory::add(QString::fromUtf8(c.added));
        EXPECT_EQ(UserDefaults::standard().string(SearchHistory::kKey), QString::fromUtf8(c.stored));
    }
    // Adding 词0 to 词24 on top of three entries gives 28, which is cut to the newest 20. 词24 comes
    // first and 词5 last, so 词0 to 词4 and the three earlier entries drop out.
    for (int i = 0; i < 25; ++i) SearchHistory::add(QStringLiteral("词%1").arg(i));
    const QStringList entries = SearchHistory::read();
    ASSERT_EQ(entries.size(), 20);
    EXPECT_EQ(entries.first(), "词24");
    EXPECT_EQ(entries.last(), "词5");
    // Clearing removes the key rather than leaving an empty value.
    SearchHistory::clear();
    EXPECT_FALSE(UserDefaults::standard().contains(SearchHistory::kKey));
}
