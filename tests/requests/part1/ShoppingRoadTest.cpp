// The shopper's whole road through the request classes alone: today's deals, a deal's
// detail, add to cart, the cart, the order confirmation, cash on delivery, payment status.
#include "ShopRequestTest.h"

#include "models/LQ_CartConfirmData.h"
#include "models/LQ_CartData.h"
#include "models/LQ_DealProductData.h"
#include "models/LQ_HomePageData.h"
#include "models/LQ_PaymentData.h"
#include "models/LQ_PaymentStatusData.h"

namespace ShopTest {
namespace {

// From a new shopper's empty cart.
class ShoppingRoadTest : public ShopRequestTest {
protected:
    // The counts of "0" that the tests below assert before anything is added depend on this
    // override returning false.
    bool startsWithSampleCart() const override { return false; }
};

// Every step uses the one Screen, so each check reads lastCall() and lastModel() straight after
// its own run. The order matters because each step feeds the next: the hash comes from the home
// list, the SKU from the detail, the address and total from the confirmation, and the order id
// from the payment.
TEST_F(ShoppingRoadTest, FromTodaysDealsToACashOnDeliveryOrder) {
    Screen screen;
    LanqiCartClearAction clear(&screen);
    // Clearing first leaves the cart holding only the line added below, which the size 1 and
    // quantity "1" checks need.
    ASSERT_TRUE(run(clear, [](auto &a) { a.startCartClearAction(); }));

    LanqiHomeDealsAction home(&screen);
    ASSERT_TRUE(run(home, [](auto &a) { a.requestHomeDealActionWithPage(1, 20, QVariant(), QString("0")); }));
    ASSERT_EQ(screen.lastCall(), "successWithHomeDeal");
    // The second home row supplies the deal, and the assertion below stops the test if that row
    // gave no hash.
    const QString hashID = LQ_HomePageData(screen.lastModel()).rows().value(1).hash_id();
    ASSERT_FALSE(hashID.isEmpty());

    LanQiDealDetailAction detail(&screen);
    ASSERT_TRUE(run(detail, [&](auto &a) { a.startDealDetailActionWithHashID(hashID); }));
    ASSERT_EQ(screen.lastCall(), "onLanQiDealDetailActionSuccessWithData");
    const LQ_DealProductData deal(screen.lastModel());
    // The first size's sku is read below, so an empty size list has to stop the test here, before
    // first() is called on it.
    ASSERT_FALSE(deal.size().isEmpty());

    LanqiCartAddAction add(&screen);
    // Items are written as "sku,hash,quantity", as in "SKU2001,hd1001,2" further down; here the
    // quantity is one.
    const QString items = QStringLiteral("%1,%2,%3").arg(deal.size().first().sku(), deal.hash_id(), "1");
    ASSERT_TRUE(run(add, [&](auto &a) { a.startCartAddActionWithItems(items, std::nullopt); }));
    ASSERT_EQ(screen.lastCall(), "onCartAddActionSuccessWithData");
    EXPECT_EQ(at(screen.lastModel(), "cart_total_quantity"), "1");

    LanqiCartShowAction show(&screen);
    ASSERT_TRUE(run(show, [](auto &a) { a.startCartShowAction(); }));
    ASSERT_EQ(screen.lastCall(), "onCartShowActionSuccessWithData");
    const LQ_CartData cart(screen.lastModel());
    ASSERT_EQ(cart.carts().size(), 1);
    EXPECT_EQ(at(screen.lastModel(), "cart/0/deal_hash_id"), hashID);
    // With a single piece in the cart, the items total must equal that one deal's discounted
    // price.
    EXPECT_EQ(at(screen.lastModel(), "total_items_amount"), deal.discounted_price());

    LanqiCartConfirmationAction confirmation(&screen);
    ASSERT_TRUE(run(confirmation, [](auto &a) { a.startCartConfirmationActionWithOrderID(std::nullopt); }));
    ASSERT_EQ(screen.lastCall(), "onCartConfirmationActionSuccessWithData");
    const LQ_CartConfirmData confirmed(screen.lastModel());
    ASSERT_EQ(confirmed.carts().size(), 1);
    // The address id and total come from the confirmation, so the payment uses that address and
    // its total_price is compared with this total.
    const QString addressID = at(screen.lastModel(), "address/address_id");
    const QString total = at(screen.lastModel(), "cart_summary/total_amount");

    LanqiPayAction pay(&screen);
    ASSERT_TRUE(run(pay, [&](auto &a) {
        // Apart from the address id, only the method "COD" and the delivery choice
        // "deal_1=Express" are non-empty; the method is checked again in orders/0/payment_method.
        a.startPayActionWithAddressID(addressID, QString(""), QString("COD"), std::nullopt, QString("deal_1=Express"),
                                      QString(""));
    }));
    ASSERT_EQ(screen.lastCall(), "onPayActionSuccessWithData");
    const LQ_PaymentData payment(screen.lastModel());
    EXPECT_EQ(payment.order_id(), "T202612120001");
    EXPECT_EQ(at(screen.lastModel(), "total_price"), total);
    EXPECT_EQ(at(screen.lastModel(), "orders/0/payment_method"), "COD");

    LanqiPaymentStatusAction status(&screen);
    ASSERT_TRUE(run(status, [&](auto &a) { a.startPaymentStatusActionWithOrderID(payment.order_id()); }));
    ASSERT_EQ(screen.lastCall(), "onPaymentStatusActionSuccessWithData");
    const LQ_PaymentStatusData paid(screen.lastModel());
    EXPECT_EQ(paid.success_orders().size(), 1);
    EXPECT_TRUE(paid.failed_orders().isEmpty());
    // On failure, the joined callback names show which step reported an error.
    EXPECT_TRUE(screen.errors.isEmpty()) << screen.calls.join(",").toStdString();

    // The order emptied the cart.
    ASSERT_TRUE(run(show, [](auto &a) { a.startCartShowAction(); }));
    // Reusing the same show action after payment, the cart's "#" entry must read "0".
    EXPECT_EQ(at(screen.lastModel(), "cart/#"), "0");
}

// Sessions are keyed per request, so filling one shopper's cart must leave every other cart as it
// was.
TEST_F(ShoppingRoadTest, ShoppersKeepTheirOwnCarts) {
    // Two logins are two carts, each empty at first; the guest's stays as it was.
    SandboxRequest anna;
    // The two requests differ only in their tk cookie, so their session keys must differ for the
    // checks below to hold.
    anna.cookies = {{"tk", "anna"}};
    SandboxRequest ben;
    ben.cookies = {{"tk", "ben"}};
    EXPECT_TRUE(state->session(ShopState::sessionKey(anna)).cart.isEmpty());
    // Seeding Ben's session gives it four lines, and Anna's cart staying empty afterwards shows
    // that the sessions share no cart list.
    ShopSeed::sampleCart(*state, ShopState::sessionKey(ben));
    EXPECT_EQ(state->session(ShopState::sessionKey(ben)).cart.size(), 4);
    EXPECT_TRUE(state->session(ShopState::sessionKey(anna)).cart.isEmpty());
    EXPECT_TRUE(guest().cart.isEmpty());
}

// A new shopper's cart is empty, and every answer that counts the cart's pieces (the home's,
// an add's, the cart's own) counts what it holds, the shop's free gift included.
TEST_F(ShoppingRoadTest, EveryCountIsTheCartsPiecesFromAnEmptyStart) {
    Screen screen;
    LanqiHomeDealsAction home(&screen);
    LanqiCartShowAction show(&screen);
    LanqiCartAddAction add(&screen);
    LanqiCartUpdateAction update(&screen);
    // Each helper runs its request on the shared screen and returns that answer's count. The home
    // and add answers call the field cart_total_quantity; the cart and update answers call it
    // total_quantity.
    const auto homeCount = [&] {
        EXPECT_TRUE(run(home, [](auto &a) { a.requestHomeDealActionWithPage(1, 20, QVariant(), QString("0")); }));
        EXPECT_EQ(screen.lastCall(), "successWithHomeDeal");
        return at(screen.lastModel(), "cart_total_quantity");
    };
    const auto cartCount = [&] {
        EXPECT_TRUE(run(show, [](auto &a) { a.startCartShowAction(); }));
        EXPECT_EQ(screen.lastCall(), "onCartShowActionSuccessWithData");
        return at(screen.lastModel(), "total_quantity");
    };
    const auto added = [&](const QString &items) {
        EXPECT_TRUE(run(add, [&](auto &a) { a.startCartAddActionWithItems(items, std::nullopt); }));
        EXPECT_EQ(screen.lastCall(), "onCartAddActionSuccessWithData");
        return at(screen.lastModel(), "cart_total_quantity");
    };
    // Unlike the helpers above, this one does not check which callback ran; it sets the line with
    // that item key to the given quantity.
    const auto changed = [&](const QString &key, int quantity) {
        EXPECT_TRUE(run(update, [&](auto &a) { a.startCartUpdateActionWithItemKey(key, QString::number(quantity)); }));
        return at(screen.lastModel(), "total_quantity");
    };

    EXPECT_EQ(homeCount(), "0");
    EXPECT_EQ(cartCount(), "0");
    EXPECT_EQ(at(screen.lastModel(), "cart/#"), "0");

    EXPECT_EQ(added("SKU2001,hd1001,2"), "2");  // 178: no gift yet
    EXPECT_EQ(cartCount(), "2");
    EXPECT_EQ(homeCount(), "2");
    // Three pieces at 89 make 267. The count is those three plus the one gift piece, giving 4.
    EXPECT_EQ(added("SKU2001,hd1001,1"), "4");  // 267: the gift joins and counts
    EXPECT_EQ(cartCount(), "4");
    EXPECT_EQ(homeCount(), "4");

    // The key of the guest cart's first line is taken; setting that line to 1 drops the count to
    // 1, so the gift leaves along with it.
    const QString key = at(guest().cart.first(), "item_key");
    EXPECT_EQ(changed(key, 1), "1");  // 89: the gift goes with the goods
    EXPECT_EQ(homeCount(), "1");
    // Quantity 0 empties the cart entirely, and the home count follows with "0".
    EXPECT_EQ(changed(key, 0), "0");
    EXPECT_EQ(homeCount(), "0");
    EXPECT_TRUE(screen.errors.isEmpty()) << screen.calls.join(",").toStdString();
}

// A login takes the guest's cart along, so the count the guest saw is the account's.
TEST_F(ShoppingRoadTest, ALoginTakesTheGuestsCartAlong) {
    SandboxRequest guestRequest;
    // The lock is held for the whole test, so every direct session edit and every carryCart below
    // runs under the state's mutex.
    std::lock_guard lock(state->mutex());
    state->session(guestRequest).cart << *ShopCatalog::cartLine(*state, "SKU2002", "hd1002", nullptr);
    // Quantity is stored as text; "2" is the piece count the carried cart must report.
    state->session(guestRequest).cart.first().insert("quantity", "2");
    // Carrying to "tk:new" must bring the guest's line along, so the new key counts the two pieces
    // set above.
    state->carryCart(guestRequest, QStringLiteral("tk:new"));
    EXPECT_EQ(ShopCart::pieces(state->session(QStringLiteral("tk:new"))), 2);
    // A shopper who never looked at a cart brings an empty one.
    SandboxRequest other;
    // This request has a session cookie but no cart was ever made for it, so carrying it yields
    // zero pieces.
    other.cookies = {{"PHPSESSID", "fresh"}};
    state->carryCart(other, QStringLiteral("tk:other"));
    EXPECT_EQ(ShopCart::pieces(state->session(QStringLiteral("tk:other"))), 0);
}

}  // namespace
}  // namespace ShopTest
