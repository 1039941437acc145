// The cart: add, show, change a quantity, clear, delivery kind, coupons and the order
// confirmation, all per shopper, and the cart's count in the home's answer.
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <utility>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

// What the pay centre's texts show: express 5, EMS 15 (express and a surcharge of 10). An order
// whose every line the shop sends free (包邮, "is_free_shipping") has express's 5 waived, as the
// pay centre reads a reduction; EMS still costs its surcharge.
constexpr qint64 kExpressFeeCents = 500;
constexpr qint64 kEmsFeeCents = 1500;

// True only when every line's "is_free_shipping" is the string "1"; an empty array also gives
// true.
bool shipsFree(const QJsonArray &lines) {
    for (const QJsonValue &line : lines)
        if (line.toObject().value("is_free_shipping").toString() != QLatin1String("1")) return false;
    return true;
}

qint64 lineTotal(const QJsonObject &line) {
    // The price as ShopMoney::cents reads it, times the quantity string parsed as an integer; a
    // non-numeric quantity parses to 0 and the line totals 0.
    return ShopMoney::cents(line.value("item_price")) * line.value("quantity").toString().toLongLong();
}

// A line without a limit stops where the client's quantity picker does.
int limitOf(const QJsonObject &line) {
    const int limit = line.value("user_purchase_limit").toString().toInt();
    // A limit of "0", a negative one or a non-numeric one all fall back to 20; "5" stays 5.
    return limit > 0 ? limit : 20;
}

// The free gift the shop puts into every cart whose goods reach 199; it is not a line of
// the session's cart and cannot be changed.
const QString kFreeGiftKey = QStringLiteral("k_free_gift");
// Compared with >=, so goods of exactly 199.00 already earn the gift.
constexpr qint64 kFreeGiftThresholdCents = 19900;

// A brand-sale order pays its own delivery, waived once its goods reach 99.
constexpr qint64 kMediaFreeDeliveryCents = 9900;

QJsonObject freeGiftLine(const ShopState &state) {
    // The price "0" keeps the gift out of every total, the category "redeem" keeps it out of
    // purchaseCents, and the item key kFreeGiftKey is what cart/update refuses to change.
    return QJsonObject{{"order_id", ""},
                       {"sku_no", "SKU8100"},
                       {"deal_hash_id", ""},
                       {"product_id", "8100"},
                       {"item_price", "0"},
                       {"quantity", "1"},
                       {"item_short_name", "满199赠 花间集玫瑰纯露小样 30ml"},
                       {"item_category", "redeem"},
                       {"attribute", ""},
                       {"item_delivery_fee", "0"},
                       {"shipping_system_id", "1"},
                       {"shipping_system_type", "self"},
                       {"special_deal_group_name", ""},
                       {"user_purchase_limit", "1"},
                       {"site", "lanqi"},
                       {"is_free_shipping", "1"},
                       {"redeem_lowest_total_price", "199"},
                       {"item_key", kFreeGiftKey},
                       {"image", state.server().origin() + "/img/gift_free_300x300.png"},
                       {"item_total_amount", "0.00"}};
}

// The goods an exchange is bought with: every line but the exchanges.
qint64 purchaseCents(const QList<QJsonObject> &cart) {
    qint64 goods = 0;
    for (const QJsonObject &line : cart)
        if (line.value("item_category").toString() != QLatin1String("redeem")) goods += lineTotal(line);
    return goods;
}

// An exchange offer is bought with a purchase, of at least the amount its group's title names
// ("满299元加19.9元换购"); none for a line that is no exchange of the cart.
std::optional<qint64> exchangeThresholdCents(const ShopState &state, const QJsonObject &line) {
    // Non-exchange lines give none, which exchangeEarned reads as always standing.
    if (line.value("item_category").toString() != QLatin1String("redeem")) return std::nullopt;
    // Captures the digits between 满 and 元; the title "满299元加19.9元换购" gives 299, returned as 29900
    // cents.
    static const QRegularExpression amount(QStringLiteral("满(\\d+)元"));
    // Looks through the cart fixture's "gift_items" offers for the deal whose "hash_id" equals the
    // line's "deal_hash_id".
    for (const QJsonValue &offer : state.fixtureData("cart/show.json").value("gift_items").toArray())
        for (const QJsonValue &deal : offer.toObject().value("deals").toArray())
            if (deal.toObject().value("hash_id") == line.value("deal_hash_id")) {
                const QRegularExpressionMatch match = amount.match(offer.toObject().value("title").toString());
                // A matched offer whose title names no amount gives 0; an exchange line found in
                // no offer also gives 0 below.
                return match.hasMatch() ? match.captured(1).toLongLong() * 100 : 0;
            }
    return 0;
}

// Whether the cart's purchase earns the exchange line; lines that are no exchange always stand.
bool exchangeEarned(const ShopState &state, const QList<QJsonObject> &cart, const QJsonObject &line) {
    const std::optional<qint64> threshold = exchangeThresholdCents(state, line);
    if (!threshold) return true;
    const qint64 goods = purchaseCents(cart);
    // Requiring goods above 0 means even a threshold of 0 needs some other purchase, so an
    // exchange alone in the cart is never earned.
    return goods > 0 && goods >= *threshold;
}

QString exchangeRefusal(const ShopState &state, const QJsonObject &line) {
    // With a positive threshold the message names it in whole yuan (29900 gives "满299元");
    // otherwise it says the line must be bought with other goods.
    const qint64 threshold = exchangeThresholdCents(state, line).value_or(0);
    if (threshold > 0) return QStringLiteral("购物满%1元才能换购%2").arg(threshold / 100).arg(line.value("item_short_name").toString());
    return QStringLiteral("%1需与其他商品一同购买").arg(line.value("item_short_name").toString());
}

// Web payment second instead of the Alipay client, for accounts that ask for it.
QJsonArray webPaymentSecond(const QJsonArray &gateways) {
    // Splits the gateways into "AlipayMobileWap" entries and the rest, keeping order, then puts
    // each web entry at index 1, or 0 when nothing else is left; [client, Wap, WeChat] becomes
    // [client, Wap, WeChat] read from [client, WeChat] plus Wap at 1.
    QJsonArray out;
    QJsonArray web;
    for (const QJsonValue &gateway : gateways)
        (gateway.toObject().value("id").toString() == QLatin1String("AlipayMobileWap") ? web : out).append(gateway);
    // With more than one web entry, each is inserted at 1, so their order reverses.
    for (const QJsonValue &gateway : web) out.insert(qMin(qsizetype(1), out.size()), gateway);
    return out;
}

}  // namespace

// Answers the refusal for the first line the current cart does not earn; none when every exchange
// stands.
std::optional<QString> ShopCart::unearnedExchange(const ShopState &state, const ShopSession &session) {
    for (const QJsonObject &line : session.cart)
        if (!exchangeEarned(state, session.cart, line)) return exchangeRefusal(state, line);
    return std::nullopt;
}

QString ShopCart::cartKeyOf(const QJsonObject &line) {
    const QString category = line.value("item_category").toString();
    // ShopCart::confirmation groups lines by comparing this key with each fixture cart's
    // "cart_key", so a line whose key matches no fixture cart is left out of the confirmation;
    // every category other than product and media, the exchanges included, falls to "deal_1".
    if (category == QLatin1String("product")) return QStringLiteral("mall_2");
    if (category == QLatin1String("media")) return QStringLiteral("media_3");
    return QStringLiteral("deal_1");
}

bool ShopCart::earnsFreeGift(const ShopSession &session) {
    qint64 goods = 0;
    for (const QJsonObject &line : session.cart)
        if (line.value("item_category").toString() != QLatin1String("redeem")) goods += lineTotal(line);
    // Exchange lines do not count; lines of 150.00 and 49.00 give 19900 and earn the gift.
    return goods >= kFreeGiftThresholdCents;
}

qint64 ShopCart::pieces(const ShopSession &session) {
    // The free gift counts as one piece even though it is no line of session.cart, so the badge
    // and "total_quantity" include it.
    qint64 quantity = earnsFreeGift(session) ? 1 : 0;
    for (const QJsonObject &line : session.cart) quantity += line.value("quantity").toString().toLongLong();
    return quantity;
}

QJsonObject ShopCart::show(const ShopState &state, const ShopSession &session) {
    // Starts from the fixture and only overwrites the cart lines and totals, so the fixture's
    // other fields, such as the exchange offers, pass through.
    QJsonObject data = state.fixtureData("cart/show.json");
    QJsonArray lines;
    qint64 total = 0;
    for (QJsonObject line : session.cart) {
        line.insert("item_total_amount", ShopMoney::text(lineTotal(line)));
        total += lineTotal(line);
        lines.append(line);
    }
    // The gift is appended after the session's lines and adds nothing to the total.
    if (earnsFreeGift(session)) lines.append(freeGiftLine(state));
    data.insert("cart", lines);
    data.insert("total_items_amount", ShopMoney::text(total));
    data.insert("total_quantity", QString::number(pieces(session)));
    // An empty cart blanks the fixture's tips; a cart with lines keeps them.
    if (lines.isEmpty()) data.insert("cart_tips", "");
    return data;
}

bool ShopCart::emsOnlyRegion(const QString &address) {
    // Only the first two characters are checked for the far regions, so an address must start with
    // its province; an empty address and any Beijing one are never EMS-only.
    const QString head = address.left(2);
    if (address.isEmpty() || head.contains(QStringLiteral("北京"))) return false;
    for (const char *far : {"新疆", "西藏", "青海"})
        if (head.contains(QString::fromUtf8(far))) return true;
    const QString mongolia = QStringLiteral("内蒙古自治区");
    // Inner Mongolia is EMS-only unless the address names one of six cities right after the region
    // and a dash: "内蒙古自治区-包头市-…" goes by express, "内蒙古自治区-阿拉善盟-…" by EMS.
    if (!address.contains(mongolia)) return false;
    for (const char *city : {"呼和浩特市", "包头市", "鄂尔多斯市", "乌海市", "巴彦淖尔市", "乌兰察布市"})
        if (address.contains(mongolia + '-' + QString::fromUtf8(city))) return false;
    return true;
}

QJsonObject ShopCart::confirmation(const ShopState &state, const ShopSession &session, const ShopAccount *account,
                                   const QString &deliveryAddress) {
    const bool emsOnly = emsOnlyRegion(deliveryAddress);
    QJsonObject data = state.fixtureData("cart/confirmation.json");
    QJsonObject summary = data.value("cart_summary").toObject();
    // Drops the fixture's per-cart totals so only carts that end up holding lines get one,
    // inserted further down.
    for (const QJsonValue &cart : data.value("cart").toArray()) summary.remove(cart.toObject().value("cart_key").toString());
    QJsonArray carts;
    qint64 items = 0, delivery = 0, waived = 0, discount = 0, promo = 0, quantity = 0;
    // The cart's free gift goes with the first order, at no cost.
    bool giftToCome = earnsFreeGift(session);
    for (const QJsonValue &value : data.value("cart").toArray()) {
        QJsonObject cart = value.toObject();
        const QString key = cart.value("cart_key").toString();
        QJsonArray details;
        qint64 amount = 0, count = 0;
        const auto add = [&](QJsonObject line) {
            line.insert("item_total_amount", ShopMoney::text(lineTotal(line)));
            line.insert("img", line.value("image"));
            line.insert("product_url", state.server().origin() + "/m/product/" +
                                           line.value("product_id").toString() + ".html");
            line.remove("image");
            amount += lineTotal(line);
            count += line.value("quantity").toString().toLongLong();
            details.append(line);
        };
        for (const QJsonObject &line : session.cart)
            if (cartKeyOf(line) == key) add(line);
        // A fixture cart with none of the session's lines is left out of the answer entirely.
        if (details.isEmpty()) continue;
        // std::exchange answers true once and clears the flag, so the gift joins the first
        // non-empty cart in fixture order.
        if (std::exchange(giftToCome, false)) add(freeGiftLine(state));
        // Only a "product" cart's delivery can be chosen; the others go by express. Where EMS
        // alone reaches, every order but the brand sale's (which keeps its own fee) goes by EMS.
        const bool chosen = cart.value("group").toString() == QLatin1String("product");
        const bool media = cart.value("group").toString() == QLatin1String("media");
        // A product cart takes the session's choice for its key, falling back to the fixture's
        // "express_selector"; EMS-only regions override everything but the brand sale.
        const QString express = emsOnly && !media ? QStringLiteral("EMS")
                                : chosen          ? session.express.value(key, cart.value("express_selector").toString())
                                                  : QStringLiteral("Express");
        // Brand-sale carts keep the fixture's own fee; every other cart pays 15.00 for EMS or 5.00
        // for express.
        const qint64 fee = media ? ShopMoney::cents(cart.value("delivery_fee"))
                           : express == QLatin1String("EMS") ? kEmsFeeCents
                                                             : kExpressFeeCents;
        // A brand-sale fee is waived whole once its goods reach 99.00; other carts waive 5.00 when
        // every line ships free, even under EMS, which then nets 10.00.
        const qint64 feeWaived = media ? (amount >= kMediaFreeDeliveryCents ? fee : 0)
                                       : (shipsFree(details) ? kExpressFeeCents : 0);
        // The template's reduction ("满199减30") applies once the cart reaches 199.
        const qint64 reduction = amount >= 19900 ? ShopMoney::cents(cart.value("order_discount_price")) : 0;
        const QString cardno = session.promoCards.value(key);
        // The coupon's "amount" comes from ShopCoupons::find with the card number chosen for this
        // cart; no card gives 0.
        const qint64 cardValue =
            cardno.isEmpty() ? 0 : ShopMoney::cents(ShopCoupons::find(state, account, session, cardno).value("amount"));
        cart.insert("item_details", details);
        cart.insert("items_quantity", QString::number(count));
        cart.insert("items_amount", ShopMoney::text(amount));
        cart.insert("express_selector", express);
        cart.insert("delivery_fee", ShopMoney::text(fee));
        cart.insert("delivery_fee_reduction", ShopMoney::text(feeWaived));
        cart.insert("order_discount_price", ShopMoney::text(reduction));
        cart.insert("promo_cardno", cardno);
        // Whole yuan by integer division, so a coupon of 1050 cents shows "10".
        cart.insert("promo_card_effect_params", QString::number(cardValue / 100));
        cart.insert("promo_card_effect_method", cardno.isEmpty() ? "" : "reduce");
        carts.append(cart);
        // Goods of 20000, express 500 not waived, a 3000 reduction and a 1000 coupon total 16500.
        const qint64 cartTotal = amount + fee - feeWaived - reduction - cardValue;
        summary.insert(key, QJsonObject{{"total_amount", ShopMoney::text(cartTotal)}});
        items += amount;
        delivery += fee;
        waived += feeWaived;
        discount += reduction;
        promo += cardValue;
        quantity += count;
    }
    // The summary adds up every cart that held lines; "total_amount" and "payment_total_amount"
    // always carry the same value.
    const qint64 total = items + delivery - waived - discount - promo;
    summary.insert("total_amount", ShopMoney::text(total));
    summary.insert("payment_total_amount", ShopMoney::text(total));
    summary.insert("total_quantity", QString::number(quantity));
    summary.insert("total_items_amount", ShopMoney::text(items));
    summary.insert("total_delivery_fee", ShopMoney::text(delivery));
    summary.insert("delivery_fee_reduction", ShopMoney::text(waived));
    summary.insert("order_discount_price", ShopMoney::text(discount));
    summary.insert("total_promo_card_effect_params", QString::number(promo / 100));
    summary.insert("balance", ShopMoney::text(session.balanceCents));
    // The session's balance and phone check, not the account's, feed the pay centre's balance
    // road.
    summary.insert("already_verify_mobile", session.mobileVerified ? "1" : "0");
    data.insert("cart", carts);
    data.insert("cart_summary", summary);
    return data;
}

// Every handler below takes the state's lock before touching the session and answers
// sessionExpired when the request has no known session.
void registerCartHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    // "items" is "<sku>,<hash id>,<quantity>"; several items may be joined by ";".
    server.handle("cart/add.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopSession *known = state->sessionFor(request);
        if (!known) return ShopAccountRoad::sessionExpired();
        ShopSession &session = *known;
        const QString items = request.field("items");
        if (items.isEmpty()) return ShopReply::refused(QStringLiteral("请选择要购买的商品"));
        // Works on a copy, so a refusal at any item leaves the session's cart as it was; the copy
        // is stored only once every item and exchange passes.
        QList<QJsonObject> cart = session.cart;
        for (const QString &item : items.split(';', Qt::SkipEmptyParts)) {
            const QStringList parts = item.split(',');
            bool numeric = false;
            const int quantity = parts.value(2).toInt(&numeric);
            // Each item needs exactly three comma parts and a positive integer quantity;
            // "SKU1,h1,0" or "SKU1,h1" is refused.
            if (parts.size() != 3 || !numeric || quantity <= 0) return ShopReply::refused(QStringLiteral("参数错误"));
            QString refusal;
            const std::optional<QJsonObject> fresh = ShopCatalog::cartLine(*state, parts[0], parts[1], &refusal);
            // A product the catalogue will not put in the cart is answered as success with result
            // "failed" and the catalogue's message.
            if (!fresh) return ShopReply::ok(QJsonObject{{"result", "failed"}}, refusal);
            // A scanned free gift of the same product stays a line of its own.
            auto line = std::find_if(cart.begin(), cart.end(), [&](const QJsonObject &existing) {
                return existing.value("sku_no") == fresh->value("sku_no") &&
                       existing.value("deal_hash_id") == fresh->value("deal_hash_id") &&
                       existing.value("item_price") == fresh->value("item_price");
            });
            // A line not yet in the cart is inserted first, then gets the quantity added like an
            // existing one.
            if (line == cart.end()) line = cart.insert(cart.end(), *fresh);
            const int total = line->value("quantity").toString().toInt() + quantity;
            // The limit applies to the combined quantity: with a limit of 5 and 3 in the cart,
            // adding 3 is refused.
            if (total > limitOf(*line))
                return ShopReply::ok(QJsonObject{{"result", "failed"}},
                                     QStringLiteral("每人限购%1件").arg(limitOf(*line)));
            line->insert("quantity", QString::number(total));
        }
        // Exchanges are judged once all items are in, so one request may add a purchase together
        // with the exchange it earns.
        for (const QJsonObject &line : cart)
            if (!exchangeEarned(*state, cart, line))
                return ShopReply::ok(QJsonObject{{"result", "failed"}}, exchangeRefusal(*state, line));
        session.cart = cart;
        return ShopReply::ok(
            QJsonObject{{"result", "success"}, {"cart_total_quantity", QString::number(ShopCart::pieces(session))}},
            QStringLiteral("已成功加入购物车"));
    });

    // Today's deals as stored, with the shopper's own cart count for the badge.
    server.handle("deal/home_deals_v2.json", [state](const SandboxRequest &request) {
        // The stored answer is read before taking the lock; a missing fixture answers 404 with
        // error "10404".
        const std::optional<QByteArray> stored = state->server().fixture(request.path);
        if (!stored) return SandboxReply::envelope(QJsonValue::Null, "0", "10404", QStringLiteral("接口不存在"), 404);
        QJsonObject envelope = QJsonDocument::fromJson(*stored).object();
        QJsonObject data = envelope.value("data").toObject();
        // Stored data without fields is answered byte for byte as stored.
        if (data.isEmpty()) return SandboxReply{200, *stored};
        std::lock_guard lock(state->mutex());
        const ShopSession *session = state->sessionFor(request);
        // A forgotten login still gets the day's deals, and is told it is forgotten.
        if (!session) {
            envelope.insert("error", "506");
            envelope.insert("message", QStringLiteral("登录已过期，请重新登录"));
        }
        // A forgotten session shows a cart count of 0.
        data.insert("cart_total_quantity", QString::number(session ? ShopCart::pieces(*session) : 0));
        envelope.insert("data", data);
        return SandboxReply{200, QJsonDocument(envelope).toJson()};
    });

    server.handle("cart/show.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        const ShopSession *session = state->sessionFor(request);
        if (!session) return ShopAccountRoad::sessionExpired();
        return ShopReply::ok(ShopCart::show(*state, *session));
    });

    // A quantity of 0 removes the line.
    server.handle("cart/update.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopSession *known = state->sessionFor(request);
        if (!known) return ShopAccountRoad::sessionExpired();
        ShopSession &session = *known;
        bool numeric = false;
        const int quantity = request.field("quantity").toInt(&numeric);
        // Only a non-negative integer is accepted; "abc" or "-1" is refused.
        if (!numeric || quantity < 0) return ShopReply::refused(QStringLiteral("请输入正确的数量"));
        const QString key = request.field("item_key");
        // The gift is no line of the session's cart, so it is refused here rather than falling
        // through to "not in the cart".
        if (key == kFreeGiftKey) return ShopReply::refused(QStringLiteral("赠品不能修改"));
        for (qsizetype i = 0; i < session.cart.size(); ++i) {
            if (session.cart[i].value("item_key").toString() != key) continue;
            // The limit is checked before removal; a quantity of 0 always passes it.
            if (quantity > limitOf(session.cart[i]))
                return ShopReply::refused(QStringLiteral("每人限购%1件").arg(limitOf(session.cart[i])));
            if (quantity == 0)
                session.cart.removeAt(i);
            else
                session.cart[i].insert("quantity", QString::number(quantity));
            // An exchange goes with the purchase that earned it.
            const QList<QJsonObject> before = session.cart;
            // The snapshot already holds the changed quantity, so lowering a purchase of 300.00 to
            // 150.00 drops an exchange that needs 299.
            session.cart.removeIf([&](const QJsonObject &line) { return !exchangeEarned(*state, before, line); });
            return ShopReply::ok(ShopCart::show(*state, session));
        }
        // No line carries the given key.
        return ShopReply::refused(QStringLiteral("购物车中没有该商品"));
    });

    server.handle("cart/clear.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopSession *known = state->sessionFor(request);
        if (!known) return ShopAccountRoad::sessionExpired();
        ShopSession &session = *known;
        // Clears the lines and chosen coupons; the per-cart delivery choices stay.
        session.cart.clear();
        session.promoCards.clear();
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("购物车已清空"));
    });

    server.handle("cart/confirmation.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopSession *known = state->sessionFor(request);
        if (!known) return ShopAccountRoad::sessionExpired();
        ShopSession &session = *known;
        if (session.cart.isEmpty()) return ShopReply::refused(QStringLiteral("购物车是空的"));
        // The session may have no account behind it, in which case the address and gateway
        // adjustments below are skipped.
        const ShopAccount *account = ShopAccountRoad::accountFor(*state, request);
        // The pay centre adds an EMS surcharge itself: the confirmation's fees are express's.
        QJsonObject data = ShopCart::confirmation(*state, session, account);
        // The order goes to the account's first address; an account without one has none.
        if (account) {
            // Only the first address is used, whatever the others hold.
            if (account->addresses.isEmpty())
                data.remove("address");
            else
                data.insert("address", account->addresses.first());
            if (account->webPaymentSecond)
                data.insert("payment_gateway_list", webPaymentSecond(data.value("payment_gateway_list").toArray()));
        }
        return ShopReply::ok(data);
    });

    server.handle("cart/update_delivery.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopSession *known = state->sessionFor(request);
        if (!known) return ShopAccountRoad::sessionExpired();
        ShopSession &session = *known;
        const QString key = request.field("cart_key");
        const QString express = request.field("express");
        // Only a cart key the session already keeps a delivery choice for may change; any other
        // key is refused.
        if (!session.express.contains(key)) return ShopReply::refused(QStringLiteral("购物车不存在"));
        if (express != QLatin1String("EMS") && express != QLatin1String("Express"))
            return ShopReply::refused(QStringLiteral("不支持的配送方式"));
        session.express.insert(key, express);
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("配送方式已更新"));
    });

    server.handle("cart/use_promo_card.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopSession *known = state->sessionFor(request);
        if (!known) return ShopAccountRoad::sessionExpired();
        ShopSession &session = *known;
        const QString cardno = request.field("cardno");
        const QString key = request.field("cart_key");
        const ShopAccount *account = ShopAccountRoad::accountFor(*state, request);
        // Checked in order expired, used, then anything but "unused", which also covers a coupon
        // find does not return.
        const QJsonObject coupon = ShopCoupons::find(*state, account, session, cardno);
        const QString status = coupon.value("status").toString();
        if (status == QLatin1String("expired")) return ShopReply::refused(QStringLiteral("该现金券已过期"));
        if (status == QLatin1String("used")) return ShopReply::refused(QStringLiteral("该现金券已被使用"));
        if (status != QLatin1String("unused")) return ShopReply::refused(QStringLiteral("现金券不存在或不可用"));
        // Builds the full confirmation only to read the named cart's goods amount; a key whose
        // cart holds no lines is refused.
        const QJsonObject confirmation = ShopCart::confirmation(*state, session, account);
        QJsonObject cart;
        for (const QJsonValue &value : confirmation.value("cart").toArray())
            if (value.toObject().value("cart_key").toString() == key) cart = value.toObject();
        if (cart.isEmpty()) return ShopReply::refused(QStringLiteral("购物车不存在"));
        // A coupon already on another cart is refused; applying it again to the same cart passes.
        for (auto it = session.promoCards.cbegin(); it != session.promoCards.cend(); ++it)
            if (it.value() == cardno && it.key() != key) return ShopReply::refused(QStringLiteral("该现金券已被使用"));
        // The minimum is compared with the cart's goods alone, before delivery, reductions and
        // coupons.
        if (ShopMoney::cents(cart.value("items_amount")) < ShopMoney::cents(coupon.value("minimal_order_amount")))
            return ShopReply::refused(QStringLiteral("未达到现金券使用条件"));
        // Each cart key holds one coupon, so a new one replaces the old.
        session.promoCards.insert(key, cardno);
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("现金券使用成功"));
    });

    server.handle("cart/cancel_promo_card.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopSession *known = state->sessionFor(request);
        if (!known) return ShopAccountRoad::sessionExpired();
        ShopSession &session = *known;
        const QString key = request.field("cart_key");
        // Both the card number must be non-empty and equal the one this cart holds; otherwise
        // nothing is removed.
        if (session.promoCards.value(key) != request.field("cardno") || request.field("cardno").isEmpty())
            return ShopReply::refused(QStringLiteral("该购物车没有使用这张现金券"));
        session.promoCards.remove(key);
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("现金券已取消"));
    });
}
