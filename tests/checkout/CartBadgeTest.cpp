#include <gtest/gtest.h>

#include <mutex>

#include "CartShellTest.h"

namespace {

// The tab's badge follows what the cart holds, from a new shopper's empty cart on.
class CartBadgeTest : public CartShellTest {
protected:
    bool startsWithSampleCart() const override { return false; }
    // One piece of a product in the guest's cart, the line as the shop's add road makes it.
    void putLine(const QString &sku, const QString &hashID) {
        std::lock_guard lock(m_shop->mutex());
        std::optional<QJsonObject> line = ShopCatalog::cartLine(*m_shop, sku, hashID, nullptr);
        ASSERT_TRUE(line);
        line->insert("quantity", "1");
        m_shop->session(ShopSeed::installationKey()).cart << *line;
    }
    bool waitBadge(int pieces) const {
        return TestSupport::waitUntil([&] { return badge() == pieces && badgeShown() == (pieces > 0); });
    }
};

}  // namespace

TEST_F(CartBadgeTest, AGuestsFirstCartIsEmptyAndShowsNoBadge) {
    EXPECT_FALSE(badgeShown());
    openCart();
    EXPECT_TRUE(cart()->m_EmptyView()->isVisible());
    EXPECT_FALSE(cart()->m_tableView()->isVisible());
    EXPECT_TRUE(cart()->cartProducts().isEmpty());
    EXPECT_EQ(badge(), 0);
    EXPECT_FALSE(badgeShown());
}

// Plus, minus and the removal of the last line: the badge shows the pieces of each answer and
// goes with the last line.
TEST_F(CartBadgeTest, TheBadgeFollowsTheQuantityAndGoesWithTheLastLine) {
    putLine("SKU2007-05", "hd1007");  // a lipstick, 59
    openCart();
    ASSERT_EQ(cart()->cartProducts().size(), 1);
    EXPECT_TRUE(waitBadge(1));
    const QString key = cart()->cartProducts().first().item_key();

    tap(row(rowOfKey(key))->plus_button());
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(waitBadge(2));
    tap(row(rowOfKey(key))->minus_button());
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(waitBadge(1));

    tap(row(rowOfKey(key))->minus_button());
    ASSERT_TRUE(waitAlert("确定删除此商品?"));
    answerAlert("确定");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cart()->m_EmptyView()->isVisible(); }));
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(waitBadge(0));
    EXPECT_TRUE(m_shop->session(ShopSeed::installationKey()).cart.isEmpty());
}

// An add that brings the goods to 199 counts the shop's free gift as the cart does: the
// flight lands on the number the reloaded cart shows.
TEST_F(CartBadgeTest, AnAddCountsWhatTheCartThenHoldsTheFreeGiftIncluded) {
    putLine("SKU3002", "");  // the mall cream, 189
    openCart();
    EXPECT_TRUE(waitBadge(1));
    EXPECT_EQ(rowOfKey("k_free_gift"), -1);
    LQShopCartRecommendationProductCell *deal = recommendationRow(0);
    ASSERT_TRUE(deal);
    tap(deal->buyButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rowOfKey("k_free_gift") >= 0; }));
    ASSERT_TRUE(waitIdle());
    const int pieces = cart()->parsedCartData()->total_quantity().toInt();
    EXPECT_EQ(pieces, 3);  // the cream, the deal and the gift
    EXPECT_EQ(int(cart()->shopCartBadgeCount()), pieces);
    EXPECT_TRUE(waitBadge(pieces));
}
