// Unpaid orders to pay again and the coupons a cart can take.
//
// Three unpaid orders can be shown and paid again without placing them first:
//   T202612110007  128.00 due, the shopper's balance (52.50) too little
//   T202612110008   99.00 due, shown without balance
//   T202612110009   30.00 due, the balance pays it all; the first payment asks for the phone
// The coupons are the shopper's own (CouponBook.cpp): the cart and the magic box list the unused ones.
#include <QDateTime>
#include <QJsonArray>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

struct UnpaidOrder {
    const char *tradeID;
    const char *total;
    bool hideBalance;
};
constexpr UnpaidOrder kUnpaid[] = {{"T202612110007", "128.00", false},
                                   {"T202612110008", "99.00", true},
                                   {"T202612110009", "30.00", false}};

const UnpaidOrder *unpaidOrder(const QString &tradeID) {
    for (const UnpaidOrder &order : kUnpaid)
        if (tradeID == QLatin1String(order.tradeID)) return &order;
    return nullptr;
}

}  // namespace

void registerCheckoutRowsHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    server.handle("cart/pay_show.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopSession *known = state->sessionFor(request);
        if (!known) return ShopAccountRoad::sessionExpired();
        ShopSession &session = *known;
        const QString tradeID = request.field("order_id");
        // The seeded and the listed unpaid orders are the fixtures' shopper's.
        const ShopAccount *account = ShopAccountRoad::accountFor(*state, request);
        const bool fixtureOrders = account && account->fixtureOrders;
        const UnpaidOrder *seed = fixtureOrders ? unpaidOrder(tradeID) : nullptr;
        // The seeded orders join the shopper's own on first sight, so cart/pay.json knows them.
        if (seed && !session.orders.contains(tradeID)) {
            const QJsonObject fixture = state->fixtureData("cart/pay_show.json");
            ShopOrder order;
            order.tradeID = tradeID;
            order.gateway = QStringLiteral("AlipayMobile");
            order.totalCents = ShopMoney::cents(QJsonValue(QString::fromLatin1(seed->total)));
            order.balanceOffered = !seed->hideBalance;
            QJsonArray orders = fixture.value("orders").toArray();
            if (!orders.isEmpty()) {
                QJsonObject first = orders.first().toObject();
                first.insert("total_price", QString::fromLatin1(seed->total));
                orders.replace(0, first);
            }
            order.orders = orders;
            order.address = fixture.value("address").toObject();
            session.orders.insert(tradeID, order);
        }
        // An unpaid online order of the order list joins the same way, paid again as itself.
        if (fixtureOrders && !seed && !session.orders.contains(tradeID) && ShopCatalog::isPlainID(tradeID) &&
            !tradeID.isEmpty()) {
            const QJsonObject listed =
                state->fixtureData(QStringLiteral("order/order.%1.json").arg(tradeID));
            if (account->orderStatus.value(tradeID, listed.value("status").toString()) == "1" &&
                listed.value("payment_method").toString() != "COD") {
                ShopOrder order;
                order.tradeID = tradeID;
                order.gateway = QStringLiteral("AlipayMobile");
                order.totalCents = ShopMoney::cents(listed.value("total_price"));
                order.orders =
                    QJsonArray{QJsonObject{{"order_id", tradeID},
                                           {"total_price", listed.value("total_price")},
                                           {"payment_method", listed.value("payment_method")},
                                           {"price_discount_amount", "0.00"},
                                           {"target_shipping_time", "24小时内发货"},
                                           {"promo_card_discount_price", "0.00"}}};
                order.address = listed.value("address").toObject();
                session.orders.insert(tradeID, order);
            }
        }
        // An order of my orders is paid alone, apart from the rest of its trade.
        const std::optional<ShopOrder> found = session.payment(tradeID);
        if (!found) return ShopReply::refused(QStringLiteral("订单不存在"));
        if (found->paid) return ShopReply::refused(QStringLiteral("订单已支付"));
        if (found->allCancelled()) return ShopReply::refused(QStringLiteral("该订单已取消"));
        // What is still due: a balance share held at the submission is paid already. It names
        // what the shopper tapped: my orders an order, the pay centre its trade.
        return ShopReply::ok(QJsonObject{
            {"is_balance_payment", "0"},
            {"order_id", tradeID},
            {"balance", found->balanceOffered ? ShopMoney::text(session.balanceCents) : QStringLiteral("0")},
            {"total_price", ShopMoney::text(found->dueCents())},
            {"orders", found->liveOrders()},
            {"address", found->address}});
    });

    // The cart's coupons and the magic box's, only what the shopper can use now: neither expired
    // nor used by one of its orders.
    for (const char *path : {"promo_cards/list_for_cart.json", "promo_cards/magic_box_list.json"}) {
        const bool box = QLatin1String(path) == QLatin1String("promo_cards/magic_box_list.json");
        server.handle(QString::fromLatin1(path), [state, box](const SandboxRequest &request) {
            std::lock_guard lock(state->mutex());
            const ShopSession *session = state->sessionFor(request);
            if (!session) return ShopAccountRoad::sessionExpired();
            return ShopReply::ok(ShopCoupons::usable(*state, ShopAccountRoad::accountFor(*state, request), *session, box));
        });
    }
}
