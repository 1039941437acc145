// Checkout: submitting the cart as orders with a gateway, paying from the balance, the
// payment status and the Alipay answers of a submitted trade.
#include <QDateTime>
#include <QJsonArray>
#include <QUrlQuery>
#include <algorithm>
#include <utility>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

QString paymentMethod(const QString &gateway) {
    if (gateway == QLatin1String("AlipayMobile")) return QStringLiteral("AlipayMobileApp");
    return gateway;
}

// The "data" of a pay answer for a trade, under the name the shopper knows it by: the trade's
// number from the pay centre, the order's from my orders.
QJsonObject paymentData(const ShopState &state, const ShopOrder &order, qint64 balanceUsedCents, const QString &name) {
    QJsonObject data = state.fixtureData("cart/pay.json");
    data.insert("order_id", name);
    data.insert("is_balance_payment", order.gateway == QLatin1String("Balance") ? "1" : "0");
    data.insert("balance", ShopMoney::text(balanceUsedCents));
    data.insert("total_price", ShopMoney::text(order.totalCents));
    data.insert("orders", order.liveOrders());
    data.insert("address", order.address);
    return data;
}

// What no payment road takes: a trade whose every order was cancelled.
const QString kCancelledRefusal = QStringLiteral("该订单已取消");

// The online gateway with the balance on pays by the balance alone when the balance covers
// what is due: the gateway is never asked for nothing.
QString gatewayCoveredByBalance(const QString &gateway, const SandboxRequest &request, const ShopSession &session,
                                qint64 dueCents) {
    if (gateway == QLatin1String("AlipayMobile") && request.field("use_balance") == QLatin1String("1") &&
        session.balanceCents >= dueCents)
        return QStringLiteral("Balance");
    return gateway;
}

// A balance payment needs the proved phone and enough balance for what is still due (a share
// held earlier stays spent); answers the refusal if any.
std::optional<SandboxReply> payFromBalance(ShopSession &session, ShopOrder &order) {
    if (!session.mobileVerified)
        return ShopReply::refused(QStringLiteral("为了您的账户安全，请先验证手机"), QStringLiteral("verify_mobile"));
    if (session.balanceCents < order.dueCents()) return ShopReply::refused(QStringLiteral("账户余额不足"));
    session.balanceCents -= order.dueCents();
    order.balanceShareCents = order.totalCents;
    order.paid = true;
    return std::nullopt;
}

// With "use_balance" the balance pays what it can of what is due and the gateway is asked only
// for the rest; the share is held until the trade is paid. Answers what the balance took.
qint64 holdBalance(ShopSession &session, ShopOrder &order) {
    const qint64 share = std::clamp<qint64>(session.balanceCents, 0, order.dueCents());
    session.balanceCents -= share;
    order.balanceShareCents += share;
    return share;
}

// The row my orders shows for one order of a submitted cart, as the shop lists its orders.
QJsonObject submittedOrderRow(const QString &orderID, const QJsonObject &cart, const QJsonObject &summary,
                              const QString &method, const QJsonObject &address) {
    QJsonArray lines;
    for (const QJsonValue &value : cart.value("item_details").toArray()) {
        const QJsonObject item = value.toObject();
        lines.append(QJsonObject{{"order_id", orderID},
                                 {"image", item.value("img")},
                                 {"deal_hash_id", item.value("deal_hash_id")},
                                 {"deal_price", item.value("item_price")},
                                 {"quantity", item.value("quantity")},
                                 {"attribute_selections", item.value("attribute")},
                                 {"sub_status", "1"},
                                 {"ext", QJsonObject()},
                                 {"skip_comment", "0"},
                                 {"product_id", item.value("product_id")},
                                 {"sku_no", item.value("sku_no")},
                                 {"deal_short_name", item.value("item_short_name")},
                                 {"is_b2c_item", "0"}});
    }
    return QJsonObject{{"order_id", orderID},
                       {"address_id", address.value("address_id")},
                       {"address", address},
                       {"logistic_preference", ""},
                       // What the order pays for delivery: the fee less what was waived.
                       {"delivery_fee", ShopMoney::text(ShopMoney::cents(cart.value("delivery_fee")) -
                                                        ShopMoney::cents(cart.value("delivery_fee_reduction")))},
                       {"promo_card_discount_price",
                        ShopMoney::text(cart.value("promo_card_effect_params").toString().toLongLong() * 100)},
                       {"promo_cards", cart.value("promo_cardno")},
                       {"creation_time", QString::number(ShopClock::now())},
                       {"total_price", summary.value("total_amount")},
                       {"order_discount_price", cart.value("order_discount_price")},
                       {"price_discount_amount", cart.value("order_discount_price")},
                       {"payment_method", method},
                       {"payment_time", ""},
                       {"item_details", lines}};
}

// The shipper the pay centre named for an order's goods; the seeded trades, which no pay centre
// showed, are the shop's own.
QString shipperOf(const ShopOrder &trade, const QString &orderID) {
    return trade.shippers.value(orderID, QStringLiteral("蓝琪自营"));
}

// The Alipay order's description: the names of the goods of the trade's live orders, as many as
// fit in kGoodsTextLength characters and then how many pieces in all; `unknown` when the shop
// knows none of its goods.
constexpr qsizetype kGoodsTextLength = 128;
QString goodsText(const ShopState &state, const ShopOrder &trade, const QString &unknown) {
    QStringList names;
    qint64 pieces = 0;
    const auto take = [&](const QJsonValue &lines) {
        // A stored order keys its lines by position.
        const QJsonArray list = lines.isObject() ? QJsonArray::fromVariantList(lines.toObject().toVariantMap().values())
                                                 : lines.toArray();
        for (const QJsonValue &line : list) {
            const QString name = line["deal_short_name"].toString().trimmed();
            if (name.isEmpty()) continue;
            names << name;
            pieces += std::max<qint64>(1, line["quantity"].toString().toLongLong());
        }
    };
    for (const QJsonValue &order : trade.liveOrders()) {
        const QString id = order["order_id"].toString();
        const auto row = std::find_if(trade.rows.cbegin(), trade.rows.cend(),
                                      [&](const QJsonObject &own) { return own.value("order_id").toString() == id; });
        if (row != trade.rows.cend())
            take(row->value("item_details"));
        else if (ShopCatalog::isPlainID(id) && !id.isEmpty())  // an order of my orders paid again
            take(state.fixtureData("order/order." + id + ".json").value("item_details"));
    }
    if (names.isEmpty()) return unknown;
    QString text = names.join(QStringLiteral("、"));
    if (text.size() <= kGoodsTextLength) return text;
    const QString more = QStringLiteral("等%1件商品").arg(pieces);
    text = names.first().left(kGoodsTextLength - more.size());
    for (qsizetype i = 1; i < names.size() && text.size() + 1 + names.at(i).size() + more.size() <= kGoodsTextLength; ++i)
        text += QStringLiteral("、") + names.at(i);
    return text + more;
}

bool knownGateway(const QString &gateway) {
    return gateway == QLatin1String("Balance") || gateway == QLatin1String("COD") ||
           gateway == QLatin1String("AlipayMobile");
}

SandboxReply submit(ShopState &state, ShopSession &session, const SandboxRequest &request) {
    if (!state.nextPayRefusal.isEmpty()) return ShopReply::refused(std::exchange(state.nextPayRefusal, QString()));
    QString gateway = request.field("gateway");
    if (!knownGateway(gateway)) return ShopReply::refused(QStringLiteral("请选择支付方式"));
    if (session.cart.isEmpty()) return ShopReply::refused(QStringLiteral("购物车是空的"));
    if (const auto refusal = ShopCart::unearnedExchange(state, session)) return ShopReply::refused(*refusal);
    const QString addressID = request.field("address_id");
    // One of the account's own addresses: another shopper's is never delivered to.
    QJsonObject address;
    if (const ShopAccount *account = ShopAccountRoad::accountFor(state, request))
        for (const QJsonObject &own : account->addresses)
            if (own.value("address_id").toString() == addressID && !addressID.isEmpty()) address = own;
    if (address.isEmpty()) return ShopReply::refused(QStringLiteral("请选择收货地址"));
    const QString day = request.field("prefer_delivery_day");
    if (!day.isEmpty() && day != QLatin1String("weekend") && day != QLatin1String("weekday"))
        return ShopReply::refused(QStringLiteral("送货时间不正确"));
    // "express" is "<cart key>=<EMS|Express>" pairs joined by "&".
    QMap<QString, QString> express = session.express;
    for (const auto &[key, kind] : QUrlQuery(request.field("express")).queryItems()) {
        if (!express.contains(key) || (kind != QLatin1String("EMS") && kind != QLatin1String("Express")))
            return ShopReply::refused(QStringLiteral("配送方式不正确"));
        express.insert(key, kind);
    }
    ShopSession draft = session;
    draft.express = express;
    // The fees are those of the address it goes to (an EMS-only region's, as the pay centre showed).
    const QJsonObject confirmation =
        ShopCart::confirmation(state, draft, ShopAccountRoad::accountFor(state, request), address.value("address").toString());
    const QJsonObject summary = confirmation.value("cart_summary").toObject();

    // A coupon pays off one order only.
    for (const QJsonValue &cart : confirmation.value("cart").toArray())
        if (session.usedCoupons.contains(cart.toObject().value("promo_cardno").toString()))
            return ShopReply::refused(QStringLiteral("该现金券已被使用"));
    const qint64 totalCents = ShopMoney::cents(summary.value("total_amount"));
    gateway = gatewayCoveredByBalance(gateway, request, session, totalCents);

    ShopOrder order;
    order.tradeID = state.nextTradeID();
    order.gateway = gateway;
    order.totalCents = totalCents;
    order.address = address;
    for (const QJsonValue &value : confirmation.value("cart").toArray()) {
        const QJsonObject cart = value.toObject();
        const QString key = cart.value("cart_key").toString();
        const QString orderID = state.nextOrderID();
        order.rows.append(submittedOrderRow(orderID, cart, summary.value(key).toObject(), paymentMethod(gateway), address));
        order.shippers.insert(orderID, cart.value("shipping_system_name").toString());
        order.orders.append(QJsonObject{
            {"order_id", orderID},
            {"total_price", summary.value(key).toObject().value("total_amount")},
            {"payment_method", paymentMethod(gateway)},
            {"price_discount_amount", cart.value("order_discount_price")},
            {"target_shipping_time", key == QLatin1String("deal_1") ? "24小时内发货" : "48小时内发货"},
            {"promo_card_discount_price", ShopMoney::text(cart.value("promo_card_effect_params").toString().toLongLong() * 100)}});
    }
    qint64 balanceUsed = 0;
    if (gateway == QLatin1String("Balance")) {
        if (auto refusal = payFromBalance(draft, order)) return *refusal;
        balanceUsed = order.totalCents;
    } else if (gateway == QLatin1String("AlipayMobile") && request.field("use_balance") == QLatin1String("1")) {
        balanceUsed = holdBalance(draft, order);
    }
    // The order stands: the cart is emptied, its coupons are used and the choices start over.
    for (const QJsonValue &value : order.orders) {
        const QJsonObject placed = value.toObject();
        for (const QJsonObject &row : std::as_const(order.rows))
            if (row.value("order_id") == placed.value("order_id") && !row.value("promo_cards").toString().isEmpty())
                session.usedCoupons.insert(row.value("promo_cards").toString(), placed.value("order_id").toString());
    }
    session.balanceCents = draft.balanceCents;
    session.cart.clear();
    session.promoCards.clear();
    session.orders.insert(order.tradeID, order);
    return ShopReply::ok(paymentData(state, order, balanceUsed, order.tradeID), QStringLiteral("订单提交成功"));
}

// What a road that pays names by the "order_id" field: a submitted trade of this shopper, or
// one of its orders alone.
ShopOrder *tradeOf(ShopSession &session, const SandboxRequest &request) {
    return session.payable(request.field("order_id"));
}

SandboxReply repay(ShopState &state, ShopSession &session, const SandboxRequest &request) {
    ShopOrder *found = tradeOf(session, request);
    if (!found) return ShopReply::refused(QStringLiteral("订单不存在"));
    if (found->paid) return ShopReply::refused(QStringLiteral("订单已支付"));
    if (found->allCancelled()) return ShopReply::refused(kCancelledRefusal);
    QString gateway = request.field("gateway");
    if (gateway != QLatin1String("Balance") && gateway != QLatin1String("AlipayMobile"))
        return ShopReply::refused(QStringLiteral("请选择支付方式"));
    if (found->balanceOffered) gateway = gatewayCoveredByBalance(gateway, request, session, found->dueCents());
    ShopOrder order = *found;
    order.gateway = gateway;
    qint64 balanceUsed = 0;
    // The balance is taken as at the first submission: all of what is due, or what it can.
    if (gateway == QLatin1String("Balance")) {
        balanceUsed = order.dueCents();
        if (auto refusal = payFromBalance(session, order)) return *refusal;
    } else if (request.field("use_balance") == QLatin1String("1") && order.balanceOffered) {
        balanceUsed = holdBalance(session, order);
    }
    *found = order;
    return ShopReply::ok(paymentData(state, order, balanceUsed, request.field("order_id")));
}

}  // namespace

void registerCheckoutHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    // The pay centre sends an address; the repay screen only the order and the gateway.
    server.handle("cart/pay.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopSession *session = state->sessionFor(request);
        if (!session) return ShopAccountRoad::sessionExpired();
        return request.hasField("address_id") ? submit(*state, *session, request) : repay(*state, *session, request);
    });

    server.handle("cart/balance_payment.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopSession *known = state->sessionFor(request);
        if (!known) return ShopAccountRoad::sessionExpired();
        ShopSession &session = *known;
        ShopOrder *order = tradeOf(session, request);
        if (!order) return ShopReply::refused(QStringLiteral("订单不存在"));
        if (order->paid) return ShopReply::refused(QStringLiteral("订单已支付"));
        if (order->allCancelled()) return ShopReply::refused(kCancelledRefusal);
        ShopOrder paid = *order;
        if (auto refusal = payFromBalance(session, paid)) return *refusal;
        paid.gateway = QStringLiteral("Balance");
        *order = paid;
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("余额支付成功"));
    });

    // Paid and cash-on-delivery orders count as successful; an unpaid online order has failed.
    server.handle("cart/payment_status.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopSession *known = state->sessionFor(request);
        if (!known) return ShopAccountRoad::sessionExpired();
        const std::optional<ShopOrder> order = known->payment(request.field("order_id"));
        if (!order) {
            // The demonstration trades of the fixtures' shopper: all paid ("TPAID") and all
            // failed ("TFAILED").
            const QString id = request.field("order_id");
            const ShopAccount *account = ShopAccountRoad::accountFor(*state, request);
            const QJsonObject demo = account && account->fixtureOrders && ShopCatalog::isPlainID(id) && !id.isEmpty()
                                         ? state->fixtureData("cart/payment_status." + id + ".json")
                                         : QJsonObject();
            if (!demo.isEmpty()) return ShopReply::ok(demo);
            return ShopReply::refused(QStringLiteral("订单不存在"));
        }
        const bool settled = order->paid || order->gateway == QLatin1String("COD");
        QJsonArray success, failed;
        for (const QJsonValue &value : order->liveOrders()) {
            const QJsonObject sub = value.toObject();
            const QString id = sub.value("order_id").toString();
            QJsonObject item{{"order_id", id},
                             {"balance_paid_amount", ShopMoney::text(order->paid ? order->balanceShareOf(id) : 0)},
                             {"payment_amount", order->paid ? sub.value("total_price") : QJsonValue("0.00")},
                             {"total_price", sub.value("total_price")},
                             {"shipping_system_name", shipperOf(*order, id)},
                             {"reason", settled ? "" : "等待付款"}};
            (settled ? success : failed).append(item);
        }
        QJsonObject data{
            {"status", settled ? "success" : "failed"},
            {"html", order->gateway == QLatin1String("COD") ? "<p>订单已提交，货到付款</p>"
                     : settled                              ? "<p>支付成功</p>"
                                                            : "<p>尚未付款</p>"},
            {"total_amount", ShopMoney::text(order->totalCents)},
            {"real_payment_balance_amount", ShopMoney::text(order->paid ? order->balanceShareCents : 0)},
            {"real_payment_gateway_amount", ShopMoney::text(order->paid ? order->dueCents() : 0)},
            {"success_orders", success},
            {"failed_orders", failed}};
        return ShopReply::ok(data);
    });

    // The Alipay answers of an unpaid online trade: the fixtures with the trade filled in.
    const auto alipay = [state](const QString &path, bool page) {
        return [state, path, page](const SandboxRequest &request) {
            std::lock_guard lock(state->mutex());
            ShopSession *session = state->sessionFor(request);
            if (!session) return ShopAccountRoad::sessionExpired();
            const ShopOrder *order = tradeOf(*session, request);
            if (!order) return ShopReply::refused(QStringLiteral("订单不存在"));
            if (order->allCancelled()) return ShopReply::refused(kCancelledRefusal);
            if (order->paid || order->gateway == QLatin1String("COD"))
                return ShopReply::refused(QStringLiteral("该订单无需在线支付"));
            QJsonObject data = state->fixtureData(path);
            // Under the name the shopper paid it by (an order of my orders is paid as itself).
            const QString name = request.field("order_id");
            if (page) {
                data.insert("url", state->server().origin() + "/alipay/wap.html?out_trade_no=" + name);
            } else {
                data.insert("out_trade_no", name);
                data.insert("subject", QStringLiteral("蓝琪订单") + name);
                data.insert("body", goodsText(*state, *order, QStringLiteral("蓝琪订单") + name));
                data.insert("total_fee", ShopMoney::text(order->dueCents()));
            }
            return ShopReply::ok(data);
        };
    };
    server.handle("cart/alipay_ms_sign.json", alipay("cart/alipay_ms_sign.json", false));
    server.handle("cart/wap_pay.json", alipay("cart/wap_pay.json", true));

    // The web payment pages of a trade: its own number and amount, and a link that pays it, so
    // that "完成支付" in the client finds it paid.
    const auto paymentPage = [](const QString &title, const QString &body) {
        SandboxReply reply;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                    "<style>body{font-family:sans-serif;font-size:15px;color:#333;margin:16px;}a{display:block;margin-top:24px;padding:12px 0;text-align:center;border-radius:6px;background:#1e88e5;color:#fff;text-decoration:none;font-size:16px;}</style></head>\n"
                                    "<body>\n%2</body></html>\n")
                         .arg(title, body)
                         .toUtf8();
        return reply;
    };
    server.handle("alipay/wap.html", [state, paymentPage, &server](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        const QString tradeID = request.field("out_trade_no");
        const ShopOrder *order = ShopCatalog::isPlainID(tradeID) ? state->findTrade(tradeID) : nullptr;
        if (!order) {
            // The fixtures' own trade (the one the fixed pay answers name) keeps its fixed page.
            const std::optional<QByteArray> fixed = server.fixture(QStringLiteral("alipay/wap.html"));
            if (fixed && ShopCatalog::isPlainID(tradeID) && fixed->contains(QStringLiteral("订单号：%1<").arg(tradeID).toUtf8())) {
                SandboxReply reply;
                reply.contentType = "text/html; charset=utf-8";
                reply.body = *fixed;
                return reply;
            }
            return paymentPage(QStringLiteral("支付宝网页支付"), QStringLiteral("<p>订单不存在</p>\n"));
        }
        const QString body =
            QStringLiteral("<p>订单号：%1</p>\n<p>应付金额：￥%2</p>\n"
                           "<p>这是沙盒中的支付页面，不会发生真实扣款。</p>\n")
                .arg(tradeID, ShopMoney::text(order->dueCents())) +
            (order->paid             ? QStringLiteral("<p>该订单已付款</p>\n")
             : order->allCancelled() ? QStringLiteral("<p>%1</p>\n").arg(kCancelledRefusal)
                                     : QStringLiteral("<p><a href=\"wap_done.html?out_trade_no=%1\">确认付款</a></p>\n").arg(tradeID));
        return paymentPage(QStringLiteral("支付宝网页支付"), body);
    });
    server.handle("alipay/wap_done.html", [state, paymentPage](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        const QString tradeID = request.field("out_trade_no");
        ShopOrder *order = ShopCatalog::isPlainID(tradeID) ? state->findTrade(tradeID) : nullptr;
        if (!order || order->gateway == QLatin1String("COD"))
            return paymentPage(QStringLiteral("付款完成"), QStringLiteral("<p>订单不存在</p>\n"));
        if (order->allCancelled()) return paymentPage(QStringLiteral("付款完成"), QStringLiteral("<p>%1</p>\n").arg(kCancelledRefusal));
        order->paid = true;
        return paymentPage(QStringLiteral("付款完成"),
                           QStringLiteral("<p>付款已完成，请回到蓝琪点击“完成支付”查看订单状态。</p>\n"
                                          "<p><a href=\"wap.html?out_trade_no=%1\">返回支付页面</a></p>\n")
                               .arg(tradeID));
    });
}
