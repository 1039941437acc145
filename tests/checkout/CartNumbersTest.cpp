// Every number the cart tab shows, and every number of the confirmation its pay button asks
// for, replaced by one the shop cannot mean: the answer is refused with words, nothing of it is
// drawn or kept, the badge keeps its count and no pay centre opens.
#include <gtest/gtest.h>

#include "CartShellTest.h"
#include "ConfirmationNumbers.h"
#include "api/LanqiBaseAction.h"
#include "support/BadAnswers.h"

namespace {

using BadAnswers::NumberKind;
using BadAnswers::ShownNumber;

const ShownNumber kCartNumbers[] = {
    {"data/total_items_amount", NumberKind::Amount},
    {"data/total_quantity", NumberKind::Count},
    {"data/cart/0/item_price", NumberKind::Amount},
    {"data/cart/0/item_total_amount", NumberKind::Amount},
    {"data/cart/1/quantity", NumberKind::Count},
    {"data/cart/0/user_purchase_limit", NumberKind::Count, true},
    {"data/recommendation_product/0/discounted_price", NumberKind::Amount},
    {"data/recommendation_product/1/original_price", NumberKind::Amount},
    {"data/gift_items/0/deals/0/discounted_price", NumberKind::Amount},
    {"data/gift_items/1/deals/0/original_price", NumberKind::Amount},
};

class CartNumbersTest : public CartShellTest {
protected:
    bool payCentreOpened() const { return tab(3)->viewControllers().size() > 1; }
};

TEST_F(CartNumbersTest, ImpossibleCartNumbersAreRefusedAndTheLastCartAndBadgeStay) {
    const QString fixture = QStringLiteral("cart/show.json");
    answerShowOnce(BadAnswers::fixture(fixture).value("data").toObject());
    openCart();
    LanQiShopCarViewController *screen = cart();
    ASSERT_TRUE(screen->parsedCartData().has_value());
    LQ_CartData shown = *screen->parsedCartData();
    const QString count = screen->labelProductCount()->text();
    const QString total = screen->labelTotalAmount()->text();
    ASSERT_EQ(count, "5");
    ASSERT_EQ(badge(), 5);
    for (const ShownNumber &number : kCartNumbers) {
        for (const auto &[name, value] : BadAnswers::impossibleValues(number.kind)) {
            SCOPED_TRACE(std::string(number.path) + ' ' + name.toStdString());
            m_server.script("cart/show.json", ScriptedReply{200, BadAnswers::with(fixture, number.path, value)});
            revisitCart();
            if (number.optional && value.isNull()) {
                // Left out: the cart is drawn without it, with no word.
                EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
                EXPECT_EQ(screen->labelProductCount()->text(), count);
                shown = *screen->parsedCartData();
                continue;
            }
            EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(30001));
            ASSERT_TRUE(screen->parsedCartData().has_value());
            EXPECT_EQ(*screen->parsedCartData(), shown);
            EXPECT_EQ(screen->cartProducts(), shown.carts());
            EXPECT_EQ(screen->labelProductCount()->text(), count);
            EXPECT_EQ(screen->labelTotalAmount()->text(), total);
            EXPECT_EQ(badge(), 5);
            // The rows as the shopper sees them, the recommendations and the exchange strip too.
            for (int r = 0; r < screen->m_tableView()->numberOfRowsInSection(0); ++r) row(r);
            for (int r = 0; r < screen->m_tableView()->numberOfRowsInSection(1); ++r) recommendationRow(r);
            EXPECT_EQ(BadAnswers::textsShowing(screen->view(), value, number.kind), QStringList());
        }
    }
}

// A cart never seen yet and refused: nothing is drawn and the badge keeps what it showed.
TEST_F(CartNumbersTest, ARefusedFirstCartDrawsNothingAndLeavesTheBadge) {
    tabs()->setBadgeNumber(3);
    m_server.script("cart/show.json",
                    ScriptedReply{200, BadAnswers::with("cart/show.json", "data/total_quantity", "0.5")});
    tapTab(3);
    EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(30001));
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(cart()->parsedCartData().has_value());
    EXPECT_FALSE(cart()->m_tableView()->isVisible());
    EXPECT_FALSE(cart()->m_TitleView()->isVisible());
    EXPECT_EQ(badge(), 3);
}

TEST_F(CartNumbersTest, AConfirmationWithImpossibleNumbersOpensNoPayCentre) {
    logIn();
    openCart();
    const int before = badge();
    const QString fixture = QStringLiteral("cart/confirmation.json");
    for (const ShownNumber &number : kConfirmationNumbers) {
        for (const auto &[name, value] : BadAnswers::impossibleValues(number.kind)) {
            if (number.optional && value.isNull()) continue;  // left out: nothing of it shown
            SCOPED_TRACE(std::string(number.path) + ' ' + name.toStdString());
            m_server.script("cart/confirmation.json", ScriptedReply{200, BadAnswers::with(fixture, number.path, value)});
            const int shows = int(requestsTo("cart/show.json").size());
            tap(rightBarButton());
            EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(30001));
            // It fails as a refused confirmation does: the cart is asked again.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return int(requestsTo("cart/show.json").size()) > shows; }));
            ASSERT_TRUE(waitIdle());
            EXPECT_FALSE(payCentreOpened());
            EXPECT_FALSE(cart()->isRequestingCartConfirmation());
            EXPECT_EQ(badge(), before);
        }
    }
    // A whole confirmation opens it.
    tap(rightBarButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return payCentreOpened(); }));
}

}  // namespace
