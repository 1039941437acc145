// Every number the cart as a whole shows, and every number of the confirmation its pay button
// asks for, replaced by one the shop cannot mean: the answer is refused with words, nothing of it
// is drawn or kept, the badge keeps its count and no pay centre opens. A recommendation or an
// exchange that cannot be drawn is left out and the cart is shown.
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
};

QStringList idsOf(const QList<LQ_RecommendationProduct> &products) {
    QStringList ids;
    for (const LQ_RecommendationProduct &product : products) ids << product.productID();
    return ids;
}

QStringList idsOf(const QList<QList<LanQiGiftDataItem>> &groups) {
    QStringList ids;
    for (const QList<LanQiGiftDataItem> &group : groups)
        for (const LanQiGiftDataItem &offer : group) ids << offer.hash_id();
    return ids;
}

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

// A recommendation or an exchange without a usable price, or with a struck-through price no
// answer can mean, is left out; the lines, the totals and the other offers are shown, so the cart
// can still be checked out. One without a struck-through price is shown and draws none.
TEST_F(CartNumbersTest, AnOfferThatCannotBeDrawnIsLeftOutAndTheCartIsShown) {
    const QString fixture = QStringLiteral("cart/show.json");
    const QJsonObject good = BadAnswers::fixture(fixture);
    answerShowOnce(good.value("data").toObject());
    openCart();
    LanQiShopCarViewController *screen = cart();
    ASSERT_TRUE(screen->parsedCartData().has_value());
    const QStringList recommended = idsOf(screen->parsedCartData()->recommendation_products());
    const QStringList offers = idsOf(screen->giftGroups());
    ASSERT_EQ(recommended.size(), 7);
    ASSERT_EQ(offers.size(), 3);
    const QString count = screen->labelProductCount()->text();
    const QString total = screen->labelTotalAmount()->text();

    struct Case {
        QString what;
        QByteArray body;
        QString leftOut;  // none: everything shown
    };
    QList<Case> cases;
    const auto add = [&](const QList<QPair<QString, QByteArray>> &answers, const QString &leftOut) {
        for (const auto &[what, body] : answers) cases.append({what, body, leftOut});
    };
    add(BadAnswers::blankAnswers(fixture, "data/recommendation_product/1/discounted_price"), recommended[1]);
    add(BadAnswers::impossibleAnswers(fixture, "data/recommendation_product/1/discounted_price", NumberKind::Amount),
        recommended[1]);
    add(BadAnswers::impossibleAnswers(fixture, "data/recommendation_product/2/original_price", NumberKind::Amount, true),
        recommended[2]);
    add(BadAnswers::blankAnswers(fixture, "data/gift_items/0/deals/0/discounted_price"), offers[0]);
    add(BadAnswers::impossibleAnswers(fixture, "data/gift_items/1/deals/0/original_price", NumberKind::Amount, true),
        offers[2]);
    add(BadAnswers::blankAnswers(fixture, "data/recommendation_product/0/original_price"), QString());
    add(BadAnswers::blankAnswers(fixture, "data/gift_items/0/deals/1/original_price"), QString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        m_server.script("cart/show.json", ScriptedReply{200, c.body});
        revisitCart();
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        ASSERT_TRUE(screen->parsedCartData().has_value());
        EXPECT_EQ(screen->cartProducts().size(), screen->parsedCartData()->carts().size());
        EXPECT_FALSE(screen->cartProducts().isEmpty());
        EXPECT_EQ(screen->labelProductCount()->text(), count);
        EXPECT_EQ(screen->labelTotalAmount()->text(), total);
        EXPECT_EQ(badge(), 5);
        QStringList shownRecommended = recommended, shownOffers = offers;
        shownRecommended.removeAll(c.leftOut);
        shownOffers.removeAll(c.leftOut);
        EXPECT_EQ(idsOf(screen->parsedCartData()->recommendation_products()), shownRecommended);
        EXPECT_EQ(idsOf(screen->giftGroups()), shownOffers);
        for (int r = 0; r < screen->m_tableView()->numberOfRowsInSection(1); ++r) recommendationRow(r);
        EXPECT_EQ(BadAnswers::impossibleValueTexts(screen->view()), QStringList());
    }
    // The cart shown with an offer left out goes on to the pay centre.
    EXPECT_TRUE(rightBarButton()->isVisible());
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
