/*
 * Drives tab 2 of the running shell with taps and drags against the shop sandbox, checking the
 * brand-sale type panel on the right side of the app's side-panel deck. Helpers open the tab, wait
 * for its first answer and clear the request log, then slide the panel open. Tests read the
 * panel's type rows, geometry, analytics counts and sandbox requests. Choosing a type pushes that
 * type's list, and the deck stays disabled until the stack is back at its root.
 */
#include <gtest/gtest.h>

#include "BrandSaleShellTest.h"

#include <QJsonArray>
#include <memory>

#include "api/LQURLCache.h"
#include "brandsales/BrandSaleScreens.h"
#include "brandsales/LQPopDiscountViewController.h"
#include "brandsales/PopBrandsListViewController.h"
#include "brandsales/PopDiscountSearchViewController.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/KestrelTabBarController.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/SidePanelController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"

namespace {

// Tab 2 chosen with a finger; the brand-sale side panel is the real one.
class SalePanelTest : public BrandSaleShellTest {
protected:
    // Null until the bottom of tab 2's navigation stack holds this controller class; the helpers
    // assert on it.
    LQPopDiscountViewController *root() const {
        return dynamic_cast<LQPopDiscountViewController *>(tab(2)->viewControllers().value(0));
    }
    SidePanelController *deck() const { return m_app->deckController(); }
    PopDiscountSearchViewController *panel() const {
        // qobject_cast yields null while the deck's right side holds anything else, which the
        // waits below treat as not yet ready.
        return qobject_cast<PopDiscountSearchViewController *>(deck()->rightController());
    }
    void openTab2() {
        tap(tabs()->tabBar()->buttons().at(2));
        ASSERT_TRUE(root());
        // Waits up to 15 seconds for the root's loading cover count to reach zero, that is, for
        // its first answer to be handled.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return root()->g_loadingViewRetainCount() == 0; }, 15000));
        TestSupport::processEvents(50);
        // Clearing the log here leaves each test only the requests it causes itself.
        m_server.clearRequests();
    }
    // The search button of the tab root, pressed: the panel slides open.
    void openPanel() {
        tap(root()->navigationItem()->rightBarView());
        // Open alone is not enough: the types list must exist and be visible before its rows can
        // be read or tapped.
        ASSERT_TRUE(TestSupport::waitUntil([this] {
            return deck()->isRightOpen() && panel() && panel()->typesCtrl() && panel()->typesCtrl()->isVisible();
        }));
    }
    QStringList typeRows() const {
        QStringList rows;
        TableView *table = panel() && panel()->typesCtrl() ? panel()->typesCtrl()->tableView() : nullptr;
        if (!table) return rows;
        // A row without a cell adds an empty string, so the list's length still equals the row
        // count.
        for (int i = 0; i < table->numberOfRowsInSection(0); ++i) {
            TableViewCell *cell = table->cellForRowAtIndexPath({0, i});
            rows << (cell ? cell->textLabel()->text() : QString());
        }
        return rows;
    }
    // Empty when the title view is not a Label.
    static QString titleOf(ViewController *screen) {
        auto *label = qobject_cast<Label *>(screen->navigationItem()->titleView());
        return label ? label->text() : QString();
    }

};

}  // namespace

TEST_F(SalePanelTest, Tab2CarriesThePanelWhichListsTheAnswersTypesUnderItsSearchBar) {
    openTab2();
    ASSERT_TRUE(panel());
    EXPECT_EQ(ScreenRegistry::classNameOf(panel()), "PopDiscountSearchViewController");
    EXPECT_EQ(panel()->parentController(), root());
    // The centre keeps a 40-point ledge on screen while the panel is open, and the panel's views
    // start where it ends.
    EXPECT_EQ(deck()->rightLedge(), 40);
    // Counted before and after, so the opening must record exactly one pop_filter event.
    const qsizetype filters = Analytics::current().recorded().count("event pop_filter");
    openPanel();
    EXPECT_EQ(Analytics::current().recorded().count("event pop_filter"), filters + 1);
    // On screen the bar and the types start where the centre's ledge ends, and end with the
    // window (under its 20-point status bar).
    const auto onScreen = [this](QWidget *view) {
        // Maps the view's origin into window coordinates and takes off the status bar; with the
        // 40-point ledge, x 40 and width 280 fill a 320-point window.
        return QRect(view->mapTo(m_window.get(), QPoint(0, 0)) - QPoint(0, 20), view->size());
    };
    EXPECT_EQ(onScreen(panel()->searchBar()), QRect(40, 0, 280, 44));
    ASSERT_TRUE(panel()->typesCtrl());
    EXPECT_TRUE(panel()->typesCtrl()->isVisible());
    EXPECT_EQ(onScreen(panel()->typesCtrl()),
              QRect(40, 44, 280, int(DeviceInfo::current().screenSize.height()) - 20 - 44));
    // The three types of the sandbox's first answer, each text indented by four spaces.
    EXPECT_EQ(typeRows(), (QStringList{QStringLiteral("    护肤"), QStringLiteral("    彩妆"), QStringLiteral("    香氛")}));
    TestSupport::saveScreenshot(m_window.get(), "brand_sale_panel");
}

TEST_F(SalePanelTest, ChoosingATypeClosesThePanelAndPushesItsSales) {
    openTab2();
    openPanel();
    // Row 1 is the second type, which the request and title below show as type_id "2" and 彩妆.
    TableViewCell *row = panel()->typesCtrl()->tableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(row);
    const qsizetype clicks = Analytics::current().recorded().count("event pop_type_click");
    tap(row);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !deck()->isRightOpen(); }));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return dynamic_cast<PopBrandsListViewController *>(tab(2)->topViewController()); }));
    EXPECT_EQ(Analytics::current().recorded().count("event pop_type_click"), clicks + 1);
    auto *list = dynamic_cast<PopBrandsListViewController *>(tab(2)->topViewController());
    EXPECT_EQ(list->typeID(), "2");
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->popBrands().isEmpty(); }, 15000));
    // Exactly one request, because openTab2 cleared the log: the pushed list's own first answer.
    ASSERT_EQ(requestsTo("pop/home.json").size(), 1);
    EXPECT_EQ(requestsTo("pop/home.json").first().field("type_id"), "2");
    EXPECT_EQ(titleOf(list), QStringLiteral("彩妆"));
    // Over the type's list the panel stays shut; back on the tab root it opens again.
    EXPECT_FALSE(deck()->isEnabled());
    tab(2)->popViewController(false);
    EXPECT_TRUE(TestSupport::waitUntil([this] { return deck()->isEnabled(); }));
    openPanel();
}

TEST_F(SalePanelTest, AnAnswerWithoutTypesKeepsThePanelsRows) {
    openTab2();
    // The panel holds the first answer's types before it is ever shown.
    ASSERT_TRUE(panel()->typesCtrl());
    ASSERT_EQ(panel()->typesCtrl()->popTypes().size(), 3);
    // From here on, every pop/home.json answer has no rows and a zero count.
    m_server.handle("pop/home.json", [](const SandboxRequest &) {
        return SandboxReply::envelope(QJsonObject{{"rows", QJsonArray{}}, {"rowCount", "0"}});
    });
    pullDown(root()->tableView());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("pop/home.json").size() == 1; }));
    // Waits until the root holds the empty answer, so the panel's rows are checked only after it
    // has arrived.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return root()->popDiscountListData().rows().isEmpty(); }));
    openPanel();
    EXPECT_EQ(typeRows(), (QStringList{QStringLiteral("    护肤"), QStringLiteral("    彩妆"), QStringLiteral("    香氛")}));
}

TEST_F(SalePanelTest, APanelWithoutParentOnlyCloses) {
    openTab2();
    openPanel();
    // With no parent to push on, the tap can only close the panel, so the stack depth taken here
    // must stay unchanged.
    panel()->setParentController(nullptr);
    const int depth = int(tab(2)->viewControllers().size());
    tap(panel()->typesCtrl()->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !deck()->isRightOpen(); }));
    EXPECT_EQ(int(tab(2)->viewControllers().size()), depth);
}


// On the tab root a finger drawn leftwards across the bar uncovers the panel, as on the home tab.
TEST_F(SalePanelTest, ADragLeftOnTheTabRootUncoversThePanel) {
    openTab2();
    ASSERT_TRUE(deck()->isEnabled());
    // Full-view panning lets a drag anywhere on the centre, the bar included, move the deck.
    ASSERT_EQ(deck()->panningMode(), SidePanelController::FullViewPanning);
    QWidget *bar = root()->navigationController()->navigationBar();
    ASSERT_TRUE(bar);
    Finger finger(bar);
    // The finger starts at x 250 and moves left 20 points per step to x 70, 180 points in all,
    // with events processed after each move so the deck sees one continuing pan.
    finger.press(QPoint(250, 22));
    for (int x = 230; x >= 70; x -= 20) {
        finger.move(QPoint(x, 22));
        TestSupport::processEvents();
    }
    finger.release(QPoint(70, 22));
    EXPECT_TRUE(TestSupport::waitUntil([this] { return deck()->isRightOpen(); }));
}

// A sideways drag anywhere on the sale list uncovers the type panel; an upward drag on the
// same place scrolls the list and leaves the panel shut.
TEST_F(SalePanelTest, ASidewaysDragOnTheListUncoversThePanelAndAVerticalOneScrolls) {
    openTab2();
    TableView *table = root()->tableView();
    ASSERT_TRUE(table->isVisible());
    // Moves the finger from one point to the other in ten equal steps, processing events after
    // each, then lifts it.
    const auto drag = [](QWidget *on, QPoint from, QPoint to) {
        Finger finger(on);
        finger.press(from);
        for (int step = 1; step <= 10; ++step) {
            finger.move(from + (to - from) * step / 10);
            TestSupport::processEvents();
        }
        finger.release(to);
        TestSupport::processEvents();
    };
    // 200 points straight up: once dragging and coasting stop, the list has scrolled past 100
    // points and the deck is still shut.
    drag(table, QPoint(160, 300), QPoint(160, 100));
    ASSERT_TRUE(TestSupport::waitUntil([table] { return !table->isDragging() && !table->isDecelerating(); }));
    EXPECT_GT(table->contentOffset().y(), 100);
    EXPECT_FALSE(deck()->isRightOpen());
    // 220 points left and 10 down: mostly sideways, so the deck takes the drag instead of the
    // list.
    drag(table, QPoint(280, 200), QPoint(60, 210));
    EXPECT_TRUE(TestSupport::waitUntil([this] { return deck()->isRightOpen(); }));
}
