#include <gtest/gtest.h>

#include <mutex>

#include "HomeListsTestSupport.h"
#include "foundation/YKUserDataInfo.h"
#include "home/HomeViews.h"
#include "home/LanQiLimitBuyViewController.h"
#include "views/ProductListCells.h"

namespace {

// The cart badge as the home tab shows it against the shop: from the home's answer and from an
// add, before and after a login.
class HomeCartBadgeTest : public HomeListsTest {
protected:
    bool badgeShown() const { return tabs()->m_badgeView()->isVisible(); }
    int pieces(const QString &sessionKey) const {
        std::lock_guard lock(m_shop->mutex());
        return int(ShopCart::pieces(m_shop->session(sessionKey)));
    }
    // The guest session the shop gave the client, as the client keeps its cookie.
    static QString guestSession() {
        return QStringLiteral("PHPSESSID:") + YKUserInfoUtility::shareData()->m_userDataInfo()->mphpsessid();
    }
    // A finger on the cart button of a deal's row.
    void addFromRow(const QString &hashId) {
        LanQiLimitBuyViewController *screen = home();
        int index = -1;
        for (int i = 0; i < screen->m_homeDealArray().size(); ++i)
            if (screen->m_homeDealArray().at(i).hash_id() == hashId) index = i;
        ASSERT_GE(index, 0);
        const IndexPath path{0, screen->m_barAdsNumber() + index};
        screen->m_tableView()->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(screen->m_tableView()->cellForRowAtIndexPath(path));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->m_btn_remind()->isVisible());
        const int adds = int(requestsTo("cart/add.json").size());
        tap(cell->m_btn_remind());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return int(requestsTo("cart/add.json").size()) > adds; }));
        ASSERT_TRUE(waitIdle(screen));
    }
    // The home asks its deals again; true once the answer is in.
    bool reloadHome() {
        const int asked = int(requestsTo("deal/home_deals_v2.json").size());
        home()->doRefreshAndShowBottomAd();
        return TestSupport::waitUntil([&] {
            return int(requestsTo("deal/home_deals_v2.json").size()) > asked && !home()->isRequestingHome();
        });
    }
    // The shopper's pull on the home list, from its top; true once its load has settled.
    bool pullHome() {
        const int asked = int(requestsTo("deal/home_deals_v2.json").size());
        TableView *table = home()->m_tableView();
        table->setContentOffset(QPointF(0, 0));
        table->beginDragging();
        table->dragToOffset(QPointF(0, -120));
        table->endDragging();
        return TestSupport::waitUntil([&] {
            return int(requestsTo("deal/home_deals_v2.json").size()) > asked && !home()->isRequestingHome();
        });
    }
    bool waitBadge(int count) const {
        return TestSupport::waitUntil([&] { return badge() == count && badgeShown() == (count > 0); });
    }
};

}  // namespace

TEST_F(HomeCartBadgeTest, AGuestStartsWithoutABadgeAndItCountsTheCartFromTheFirstAdd) {
    EXPECT_EQ(badge(), 0);
    EXPECT_FALSE(badgeShown());
    addFromRow("hd1002");
    EXPECT_TRUE(waitBadge(1));
    ASSERT_FALSE(YKUserInfoUtility::shareData()->m_userDataInfo()->mphpsessid().isEmpty());
    EXPECT_EQ(pieces(guestSession()), 1);
    // The next home answer counts the same cart.
    ASSERT_TRUE(reloadHome());
    EXPECT_TRUE(waitBadge(1));
}

// A login takes the cart the guest filled: the badge and the home's next count are the account's,
// and the guest's cart is left empty.
TEST_F(HomeCartBadgeTest, AfterALoginTheBadgeIsTheAccountsCart) {
    addFromRow("hd1002");
    ASSERT_TRUE(waitBadge(1));
    const QString guest = guestSession();

    tap(home()->navigationItem()->leftBarView());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return home()->magicMenuView() != nullptr; }));
    auto *menu = qobject_cast<MagicMenuItemSelectView *>(home()->magicMenuView()->contentView());
    ASSERT_TRUE(menu);
    tap(menu->qrCodeView());
    ASSERT_TRUE(LoginDriver::logInOnShownScreen());
    ASSERT_TRUE(TestSupport::waitUntil(
        [] { return !YKUserInfoUtility::shareData()->m_userDataInfo()->mtk().isEmpty(); }));
    const QString session = QStringLiteral("tk:") + YKUserInfoUtility::shareData()->m_userDataInfo()->mtk();
    EXPECT_EQ(pieces(session), 1);
    EXPECT_TRUE(waitBadge(1));

    // The scanner the login let through, then back to the deals.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return placeholderOnTop("LQZxingViewController") != nullptr; }));
    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();
    ASSERT_TRUE(reloadHome());
    EXPECT_TRUE(waitBadge(1));
    addFromRow("hd1006");  // 79 + 69: no free gift yet
    EXPECT_TRUE(waitBadge(2));
    EXPECT_EQ(pieces(session), 2);
    EXPECT_EQ(pieces(guest), 0);
}

// Offline, a pull shows the home answer the cache kept at the start; its cart count is that of
// an empty cart, so it leaves the badge to the cart. A live answer counts the cart again.
TEST_F(HomeCartBadgeTest, AKeptHomeAnswerLeavesTheBadgeToTheCart) {
    addFromRow("hd1002");
    ASSERT_TRUE(waitBadge(1));
    m_server.script("deal/home_deals_v2.json", ScriptedReply{500, "{}"});
    ASSERT_TRUE(pullHome());
    EXPECT_EQ(home()->m_homeDealArray().size(), 12);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(badge(), 1);
    EXPECT_TRUE(badgeShown());

    tabs()->setBadgeNumber(7);
    ASSERT_TRUE(reloadHome());
    EXPECT_TRUE(waitBadge(1));
}
