/*
 * Checks the low-price exchange list on its own: it is presented through Go2PageUtility with
 * hand-built groups instead of being opened from the cart. offer and threeGroups build the group
 * data: each group has a title and an optional deals array, and the third group has no deals.
 * ExchangeTest::open asks the utility to present the list and then finds it with shown(). The
 * tests check section layout and headers, what the list base provides, the footer for no groups,
 * and add replies that either close the list or leave it open.
 */
#include <gtest/gtest.h>

#include "CheckoutRowsTestSupport.h"
#include "checkout/ShopCartGiftItemsViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "views/Labels.h"
#include "views/SmallViews.h"

// The low-price exchange list as the cart opens it: presented over the tab bar.
namespace {

using CheckoutRowsFixtures::envelope;
using CheckoutRowsFixtures::reply;

// hash_id is G plus the SKU, so an add for S2 sends items S2,GS2,1.
QJsonObject offer(const QString &sku, const QString &name) {
    return QJsonObject{{"short_name", name},        {"discounted_price", "9.90"},
                       {"original_price", "59.00"}, {"img", ""},
                       {"hash_id", "G" + sku},      {"sku_no", sku}};
}

// Two deals, then one, then a group with no deals key, which becomes a section with a header and
// no rows.
QVariantList threeGroups() {
    return {QJsonObject{{"title", QStringLiteral("满99元加9.9元换购")},
                        {"deals", QJsonArray{offer("S1", QStringLiteral("玫瑰精油")),
                                             offer("S2", QStringLiteral("保湿乳"))}}},
            QJsonObject{{"title", QStringLiteral("满199元加19元换购")},
                        {"deals", QJsonArray{offer("S3", QStringLiteral("眼霜"))}}},
            QJsonObject{{"title", QStringLiteral("满299元换购（已售完）")}}};
}

class ExchangeTest : public CheckoutRowsTest {
protected:
    ShopCartGiftItemsViewController *open(const QVariantList &groups) {
        // processEvents lets the presentation finish before the search; shown() returns nullptr if
        // the list never appeared.
        Go2PageUtility::go2ShopCartGiftItemsController(groups);
        TestSupport::processEvents();
        return shown();
    }
    // The list on screen, presented in its own navigation.
    ShopCartGiftItemsViewController *shown() const {
        // A list counts only if it is visible, is not presented by itself, and sits in a
        // navigation controller that was presented. The first match is returned, otherwise
        // nullptr.
        for (auto *screen : m_window->findChildren<ShopCartGiftItemsViewController *>())
            if (screen->isVisible() && screen->presentingViewController() == nullptr &&
                screen->navigationController() &&
                screen->navigationController()->presentingViewController())
                return screen;
        return nullptr;
    }
};

TEST_F(ExchangeTest, GroupsBecomeSectionsWithTheirHeaders) {
    ShopCartGiftItemsViewController *screen = open(threeGroups());
    ASSERT_TRUE(screen);
    TableView *table = screen->m_tableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(table->numberOfRowsInSection(2), 0);  // no "deals": a header alone
    // The first header is 40 high and later ones 30. The head view inside it is 300 wide and inset
    // 10 from the top, and 10 + 30 fills the 40.
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 40);
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 30);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 95);
    auto *head = table->headerViewForSection(0)->findChild<LQModuleHeadView *>();
    ASSERT_TRUE(head);
    EXPECT_EQ(View::frame(head), QRectF(10, 10, 300, 30));
    EXPECT_EQ(head->titleLabel()->text(), QStringLiteral("满99元加9.9元换购"));
    // A group with no deals still gets a header view.
    ASSERT_TRUE(table->headerViewForSection(2));
    // When there are groups, the table has no footer view.
    EXPECT_FALSE(table->tableFooterView());
    auto *cell = qobject_cast<LQShopCartGiftItemCell *>(cellAt(table, {1, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->productNameLabel()->text(), QStringLiteral("眼霜"));
    TestSupport::saveScreenshot(m_window.get(), "exchange_list");
}

TEST_F(ExchangeTest, TheListBaseGivesTableAndFooterButNoSortRefreshOrPaging) {
    ShopCartGiftItemsViewController *screen = open({});
    ASSERT_TRUE(screen);
    // With no groups, the table and footer are the list base's own. There is no refresh header, no
    // paging and no right bar view, but there is a left bar view.
    EXPECT_EQ(screen->m_tableView(), screen->listTableView());
    EXPECT_EQ(screen->m_tableView()->tableFooterView(), screen->tableFooterView());
    EXPECT_FALSE(screen->refreshHeaderView());
    EXPECT_FALSE(screen->isSupportPaging());
    EXPECT_FALSE(screen->navigationItem()->rightBarView());
    EXPECT_TRUE(screen->navigationItem()->leftBarView());
}

TEST_F(ExchangeTest, WithoutGroupsTheFooterSaysSo) {
    ShopCartGiftItemsViewController *screen = open({});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->m_tableView()->numberOfSections(), 0);
    ASSERT_TRUE(screen->footerLabel());
    EXPECT_EQ(screen->footerLabel()->text(), QStringLiteral("没有低价换购的商品"));
}

TEST_F(ExchangeTest, AnAddSetsTheBadgeAndClosesTheList) {
    // The add reply reports a cart total of 7, which the tab bar badge must show afterwards.
    m_server.script(
        "cart/add.json",
        reply(envelope(QJsonObject{{"result", "success"}, {"cart_total_quantity", "7"}}), 1));
    ShopCartGiftItemsViewController *screen = open(threeGroups());
    ASSERT_TRUE(screen);
    // Section 0, row 1 is the first group's second deal, S2.
    auto *cell = qobject_cast<LQShopCartGiftItemCell *>(cellAt(screen->m_tableView(), {0, 1}));
    ASSERT_TRUE(cell);
    tap(cell->buyButton());
    // The list closing is the sign of success, so the test waits for shown() to return nullptr.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !shown(); }));
    ASSERT_EQ(requestsTo("cart/add.json").size(), 1);
    EXPECT_EQ(requestsTo("cart/add.json").first().field("items"), "S2,GS2,1");
    // An add from this list carries no from field.
    EXPECT_FALSE(requestsTo("cart/add.json").first().hasField("from"));
    EXPECT_EQ(tabs()->m_badgeView()->badgeValue(), 7);
}

TEST_F(ExchangeTest, AnAddNotAcceptedKeepsTheListOpen) {
    struct Case {
        const char *name;
        QByteArray body;
        QString message;
    } cases[] = {
        {"failed",
         envelope(QJsonObject{{"result", "failed"}}, "1", QStringLiteral("换购商品已售完")),
         QStringLiteral("换购商品已售完")},
        {"refused", envelope(QJsonValue::Null, "0", QStringLiteral("请先登录")),
         QStringLiteral("请先登录")},
        {"other result", envelope(QJsonObject{{"result", "limit"}}), QString()},
    };
    ShopCartGiftItemsViewController *screen = open(threeGroups());
    ASSERT_TRUE(screen);
    // The same screen serves every case. Each case scripts a fresh add reply and counts requests
    // from the current total.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.script("cart/add.json", reply(c.body, 1));
        const int before = int(requestsTo("cart/add.json").size());
        tap(qobject_cast<LQShopCartGiftItemCell *>(cellAt(screen->m_tableView(), {0, 0}))
                ->buyButton());
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return int(requestsTo("cart/add.json").size()) == before + 1; }));
        // With no message expected, the test waits until the request has finished and processes
        // events before checking that no alert appeared.
        if (c.message.isEmpty()) {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->isRequesting(); }));
            TestSupport::processEvents(30);
            EXPECT_FALSE(alert());
        } else {
            ASSERT_TRUE(waitAlert());
            EXPECT_EQ(alert()->message(), c.message);
            dismissAlert();
        }
        // Whatever the reply, the list stays open and idle, ready for the next case.
        EXPECT_EQ(shown(), screen);
        EXPECT_FALSE(screen->isRequesting());
    }
}

}  // namespace
