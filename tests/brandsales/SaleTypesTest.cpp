/*
 * Drives the sale-type screens of the shell's third tab against the sandbox server and checks the
 * requests, rows, titles and side-panel state they produce. Every test first calls openTab2, which
 * waits for the tab's one home request and its loading indicator, then clears the recorded
 * requests so later counts cover only the test's own steps. The fixture also serves as the type
 * picker's delegate and collects each handed-over typeID in m_chosen. openType builds a brand list
 * by name through ScreenRegistry and pushes it onto tab 2 before the test inspects it.
 */
#include <gtest/gtest.h>

#include "BrandSaleShellTest.h"

#include <QJsonArray>
#include <memory>

#include "api/LQURLCache.h"
#include "brandsales/BrandSaleScreens.h"
#include "brandsales/LQPopDiscountCell.h"
#include "brandsales/PopBrandsListViewController.h"
#include "brandsales/PopDiscountTypesController.h"
#include "platform/Analytics.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/KestrelTabBarController.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "ui/Label.h"
#include "ui/SidePanelController.h"
#include "ui/TableView.h"

namespace {

class SaleTypesTest : public BrandSaleShellTest, public PopDiscountTypesControllerDelegate {
protected:
    // Appends in tap order, so tests can compare the whole sequence of chosen IDs and not just a
    // count.
    void selectedLQPopDiscountTypeItemData(const LQPopDiscountTypeItemData &type) override { m_chosen << type.typeID(); }

    // The tab button at index 2 must cause exactly one pop/home.json request. The root then has to
    // reach a loading retain count of zero before the requests are cleared, or its late request
    // would land in the test's counts.
    void openTab2() {
        tap(tabs()->tabBar()->buttons().at(2));
        ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("pop/home.json").size() == 1; }, 15000));
        auto *root = dynamic_cast<LQPopDiscountViewController *>(tab(2)->viewControllers().value(0));
        ASSERT_TRUE(root);
        ASSERT_TRUE(TestSupport::waitUntil([root] { return root->g_loadingViewRetainCount() == 0; }, 15000));
        m_server.clearRequests();
    }
    // Pushes without animation and processes events so the new screen is already on top. Returns
    // null when the top screen is not a PopBrandsListViewController, and waits for loading only
    // when it is.
    PopBrandsListViewController *openType(const QString &typeID, const QString &name) {
        tab(2)->pushViewController(ScreenRegistry::make("PopBrandsListViewController", {{"typeID", typeID}, {"navTitle", name}}),
                                   false);
        TestSupport::processEvents();
        auto *list = dynamic_cast<PopBrandsListViewController *>(tab(2)->topViewController());
        if (list) TestSupport::waitUntil([list] { return list->g_loadingViewRetainCount() == 0; }, 15000);
        return list;
    }

    // Gives an empty string when the title view is not a Label, so a missing title never equals a
    // non-empty name.
    static QString titleOf(ViewController *screen) {
        auto *label = qobject_cast<Label *>(screen->navigationItem()->titleView());
        return label ? label->text() : QString();
    }

    // IDs received through selectedLQPopDiscountTypeItemData, in the order the rows were tapped.
    QStringList m_chosen;
};

}  // namespace

// The third entry is a bare string, not an object, and its row shows kBrokenRowText. All three
// taps count as pop_type_click, but only the two object rows reach the delegate, including the
// blank one with an empty id.
TEST_F(SaleTypesTest, TypeRowsShowTheNamesAndOnlyTypesReachTheDelegate) {
    openTab2();
    auto *types = new PopDiscountTypesController;
    types->setPopTypes(QJsonArray{QJsonObject{{"id", "1"}, {"name", QStringLiteral("护肤")}},
                                  QJsonObject{{"id", ""}, {"name", ""}}, QStringLiteral("坏数据")});
    types->setPopDiscountTypesControllerDelegate(this);
    tab(2)->pushViewController(types, false);
    TestSupport::processEvents();
    // The baseline is read after the picker has appeared, so only the three taps below are added
    // to it.
    const int typeClicks = int(Analytics::current().recorded().count("event pop_type_click"));
    EXPECT_GE(Analytics::current().recorded().count("event pop_filter"), 1);
    // Each name is shown after four blanks, so an empty name leaves only the blanks.
    const QStringList texts{QStringLiteral("    护肤"), QStringLiteral("    "), PopDiscountTypesController::kBrokenRowText};
    for (int row = 0; row < 3; ++row) {
        TableViewCell *cell = types->tableView()->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), texts.at(row));
        tap(cell);
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return m_chosen.size() == 2 &&
               int(Analytics::current().recorded().count("event pop_type_click")) == typeClicks + 3;
    }));
    EXPECT_EQ(m_chosen, (QStringList{"1", ""}));
    EXPECT_EQ(int(Analytics::current().recorded().count("event pop_type_click")), typeClicks + 3);
    // typesOf reads the list's "type" array, so two entries give two types.
    EXPECT_EQ(PopDiscountTypesController::typesOf(LQPopDiscountList(QJsonObject{{"type", QJsonArray{1, 2}}})).size(), 2);
}

TEST_F(SaleTypesTest, AListOfOneTypeAsksByTypeAndLocksThePanel) {
    openTab2();
    SidePanelController *deck = m_app->deckController();
    ASSERT_TRUE(deck);
    PopBrandsListViewController *list = openType("2", QStringLiteral("彩妆"));
    ASSERT_TRUE(list);
    const QList<SandboxRequest> asked = requestsTo("pop/home.json");
    ASSERT_EQ(asked.size(), 1);
    // The screen's typeID goes to the server as the type_id field.
    EXPECT_EQ(asked.first().field("type_id"), "2");
    ASSERT_EQ(list->popBrands().size(), 3);
    for (const LQPopDiscountItemData &sale : list->popBrands()) EXPECT_EQ(sale.typeID(), "2");
    EXPECT_EQ(list->heightForRowAtIndexPath(list->tableView(), {0, 0}), 190);
    EXPECT_EQ(list->heightForRowAtIndexPath(list->tableView(), {0, 1}), 190);
    EXPECT_EQ(list->heightForRowAtIndexPath(list->tableView(), {0, 2}), 220);
    EXPECT_EQ(titleOf(list), QStringLiteral("彩妆"));
    // A single-type list gets no right bar view and disables the side panel with NoPanning.
    // Popping it brings back FullViewPanning.
    EXPECT_FALSE(list->navigationItem()->rightBarView());
    EXPECT_FALSE(deck->isEnabled());
    EXPECT_EQ(deck->panningMode(), SidePanelController::NoPanning);

    tab(2)->popViewController(false);
    TestSupport::processEvents();
    EXPECT_TRUE(deck->isEnabled());
    EXPECT_EQ(deck->panningMode(), SidePanelController::FullViewPanning);
}

TEST_F(SaleTypesTest, ABlankTypeAsksForEverySaleUnderTheTabsTitle) {
    openTab2();
    LQURLCache::sharedURLCache()->removeAllCachedResponses();  // the tab's answer is the same question
    // A typeID of one blank sends no type_id at all, gets every sale the sandbox has (eight), and
    // falls back to the tab's title because no name is given.
    PopBrandsListViewController *list = openType(" ", QString());
    ASSERT_TRUE(list);
    const QList<SandboxRequest> asked = requestsTo("pop/home.json");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked.first().hasField("type_id"));
    EXPECT_EQ(list->popBrands().size(), 8);
    EXPECT_EQ(titleOf(list), QStringLiteral("名品特卖"));
}

TEST_F(SaleTypesTest, AppearingAgainReloadsNothingAndAPullAsksTheNetwork) {
    openTab2();
    PopBrandsListViewController *list = openType("1", QStringLiteral("护肤"));
    ASSERT_TRUE(list);
    ASSERT_EQ(requestsTo("pop/home.json").size(), 1);
    // The cache holds the answer now: a pull still goes to the server.
    pullDown(list->tableView());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("pop/home.json").size() == 2; }));
    // The test waits for the reload to finish before it reads the last request's fields.
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->isReloading(); }));
    EXPECT_EQ(requestsTo("pop/home.json").last().field("type_id"), "1");

    // A sale's products on top, then back: nothing is asked again.
    m_server.clearRequests();
    // Covering the list with a detail screen and popping back makes it appear again. The cleared
    // request log must stay empty afterwards.
    tab(2)->pushViewController(ScreenRegistry::make("LQPopDiscountDetailListViewController", {{"partner_id", "501"}, {"name", "x"}}),
                               false);
    // Events are processed after both the push and the pop, so any request caused by reappearing
    // would already be recorded.
    TestSupport::processEvents(50);
    tab(2)->popViewController(false);
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("pop/home.json").isEmpty());
}

TEST_F(SaleTypesTest, TheTabRootsPullAsksTheNetworkWhileAppearingTakesTheCache) {
    openTab2();
    auto *root = dynamic_cast<LQPopDiscountViewController *>(tab(2)->viewControllers().value(0));
    ASSERT_TRUE(root);
    // openTab2 left the log empty, so the single request seen here comes from the pull.
    pullDown(root->tableView());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("pop/home.json").size() == 1; }));
    ASSERT_TRUE(TestSupport::waitUntil([root] { return !root->isReloading(); }));
}

TEST_F(SaleTypesTest, ATappedSaleOfTheTypeOpensItsProducts) {
    openTab2();
    PopBrandsListViewController *list = openType("3", QStringLiteral("香氛"));
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->popBrands().isEmpty());
    LQPopDiscountCell *card = list->cellAt(0);
    ASSERT_TRUE(card);
    // The tap lands inside the first card, and the test passes once the detail list class is on
    // top.
    tap(card, QPoint(150, 186));
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return ScreenRegistry::classNameOf(tab(2)->topViewController()) == "LQPopDiscountDetailListViewController"; }));
}
