// The lottery deal (stage, code, joining), the magic box (draw, scan, prizes, claim) and
// likes, per account.
#include <QDateTime>
#include <QJsonArray>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/LikeRows.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

using ShopAccountRoad::accountFor;
using ShopAccountRoad::sessionExpired;

// A shopper's draws of a day: a cash coupon, a free product, a special-price product, a miss;
// then "no_chance".
constexpr int kDrawsPerAccount = 4;

// Turns the play fixture into the draw at the given index. Index 0 becomes a cash coupon with no
// product, 1 the free mask (product 2001) with its own price and picture, and 2 stays the
// fixture's special-price product. Any other index is a miss with status "none". Cases 0 to 2 keep
// the fixture's status, which the play handler checks for "success".
QJsonObject drawNumber(const ShopState &state, int index) {
    QJsonObject prize = state.fixtureData("magic_box/play.json");
    switch (index) {
    case 0:
        prize["type"] = QStringLiteral("promo_card");
        prize["prize_name"] = QStringLiteral("满100减20元现金券");
        prize["off_amount"] = QStringLiteral("20");
        prize["msg"] = QStringLiteral("恭喜您摇到现金券！");
        // The product id is cleared so the coupon names no product.
        prize["product_id"] = QString();
        break;
    case 1:
        prize["type"] = QStringLiteral("product");
        prize["prize_name"] = QStringLiteral("水漾玻尿酸补水面膜 单片");
        // This is the id that prizeProductDetail finds through drawNumber(state, 1).
        prize["product_id"] = QStringLiteral("2001");
        prize["market_price"] = QStringLiteral("19.90");
        prize["mall_price"] = QStringLiteral("19.90");
        prize["msg"] = QStringLiteral("恭喜您摇到免费面膜！");
        // The mask's own picture, not the lipstick's of the fixture it is made from.
        prize["image"] = state.fixtureData("deal/detail.hd1001.json").value("image");
        break;
    case 2: break;  // the fixture's special-price lipstick
    default:
        return QJsonObject{{"status", "none"}, {"msg", QStringLiteral("差一点点就中了，再摇一次试试？")}};
    }
    return prize;
}

// What a scanned code answers: the sandbox's own codes by status, anything else the fixture.
QJsonObject scanAnswer(const ShopState &state, const QString &code) {
    // The fixture's other fields, including its status, are kept for the sandbox's own codes too.
    QJsonObject prize = state.fixtureData("magic_box/surprise.json");
    // The lambda fills the captured prize in place and returns a copy, so fields set before
    // calling it, such as the coupon's off_amount, are kept.
    const auto card = [&prize](const char *type, const QString &name) {
        prize["category"] = QStringLiteral("scan");
        prize["type"] = QString::fromLatin1(type);
        prize["prize_name"] = name;
        return prize;
    };
    // Each sandbox code sets the category "scan". Only an unknown code, answered by the fixture as
    // it stands, can reach the cart path of the surprise handler.
    if (code == QLatin1String("LQ-SCAN-COUPON")) {
        prize["off_amount"] = QStringLiteral("10");
        return card("promo_card", QStringLiteral("扫码专享10元现金券"));
    }
    if (code == QLatin1String("LQ-SCAN-PRODUCT")) return card("product", QStringLiteral("水漾玻尿酸补水面膜 单片"));
    if (code == QLatin1String("LQ-SCAN-SPECIAL")) {
        const QJsonObject lipstick = state.fixtureData("magic_box/play.json");
        // The special code copies the lipstick's pricing, picture and expiry from the play
        // fixture, using the keys as that fixture spells them.
        for (const char *key : {"product_id", "hash", "prize_name", "surpries_price", "mall_price", "market_price", "discount", "image",
                                "expire_time"})
            prize[QString::fromLatin1(key)] = lipstick.value(QString::fromLatin1(key));
        return card("discount_product", lipstick.value("prize_name").toString());
    }
    // The failure codes replace the whole object, so their answers carry only status and msg.
    if (code == QLatin1String("LQ-SCAN-NONE")) return QJsonObject{{"status", "none"}, {"msg", ""}};
    if (code == QLatin1String("LQ-SCAN-FAILED"))
        return QJsonObject{{"status", "failed"}, {"msg", QStringLiteral("这个二维码已经失效了")}};
    if (code == QLatin1String("LQ-SCAN-TIMEOUT"))
        return QJsonObject{{"status", "timeout"}, {"msg", QStringLiteral("活动已过期，下次早点来哦")}};
    if (code == QLatin1String("LQ-SCAN-TIMESLIMIT"))
        return QJsonObject{{"status", "timeslimit"}, {"msg", QStringLiteral("今天的扫码次数已用完")}};
    if (code == QLatin1String("LQ-SCAN-ODD")) return QJsonObject{{"status", "paused"}, {"msg", ""}};
    return prize;
}

// A prize won now keeps for a week, to the end of its last day.
QString weekFromToday() {
    // Takes today in local time plus 7 days, to that day's last second, so a prize won on day N
    // expires at the end of day N+7. The milliseconds of the day's end are dropped in the
    // conversion.
    const QDate last = QDateTime::fromSecsSinceEpoch(ShopClock::now()).date().addDays(7);
    return QString::number(last.endOfDay().toSecsSinceEpoch());
}

// A prize won now goes into the shopper's prize list under a hash of its own, so it can be
// claimed or bought from its card and from the list.
QJsonObject keepPrize(ShopState &state, ShopAccount &account, QJsonObject prize, const char *hashPrefix) {
    // The counter is shared by all accounts and moves once per prize. At 7 the hash reads
    // "mx000007" and a coupon's card number "LQ00000007", both from the same count.
    prize["hash"] = QStringLiteral("%1%2").arg(QLatin1String(hashPrefix)).arg(++state.accounts.prizeCounter, 6, 10, QLatin1Char('0'));
    prize["expire_time"] = weekFromToday();
    // A won coupon has its number, which the prize list shows.
    if (prize.value("type").toString() == QLatin1String("promo_card"))
        prize["card_no"] = QStringLiteral("LQ%1").arg(state.accounts.prizeCounter, 8, 10, QLatin1Char('0'));
    // The prize-list row is a copy with status "new", the message as its text and the time won. It
    // is put first, so the newest prize heads the list; the caller gets the prize without these
    // fields.
    QJsonObject row = prize;
    row["status"] = QStringLiteral("new");
    row["text"] = prize.value("msg");
    row["create_time"] = QString::number(ShopClock::now());
    account.prizes.prepend(row);
    return prize;
}

// The order a claimed or bought prize becomes, as my orders lists it.
QJsonObject prizeOrderRow(const ShopState &state, const QString &orderID, const QJsonObject &prize, qint64 priceCents,
                          const QString &method, const QJsonObject &address) {
    // The image comes from prizeProductDetail; for an id no prize names, the detail is empty and
    // so is the image.
    const QString productID = prize.value("product_id").toString();
    const QJsonObject product = ShopCatalog::prizeProductDetail(state, productID);
    const QJsonObject line{{"order_id", orderID},
                           {"image", product.value("img")},
                           {"deal_hash_id", ""},
                           {"deal_price", ShopMoney::text(priceCents)},
                           {"quantity", "1"},
                           {"attribute_selections", QStringLiteral("标准装")},
                           {"sub_status", "1"},
                           {"ext", QJsonObject()},
                           {"skip_comment", "0"},
                           {"product_id", productID},
                           {"sku_no", "SKU" + productID},
                           {"deal_short_name", prize.value("prize_name")},
                           {"is_b2c_item", "0"}};
    // A single-line order at the given price, with no delivery fee or discounts, created now and
    // with payment_time left empty.
    return QJsonObject{{"order_id", orderID},
                       {"address_id", address.value("address_id")},
                       {"address", address},
                       {"logistic_preference", ""},
                       {"delivery_fee", "0.00"},
                       {"promo_card_discount_price", "0.00"},
                       {"promo_cards", ""},
                       {"creation_time", QString::number(ShopClock::now())},
                       {"total_price", ShopMoney::text(priceCents)},
                       {"order_discount_price", "0.00"},
                       {"price_discount_amount", "0.00"},
                       {"payment_method", method},
                       {"payment_time", ""},
                       {"item_details", QJsonArray{line}}};
}

// A free product a scanned code gives goes into the shopper's cart at no cost, one piece that
// stays at one: scanning again adds no second and says it is there already. Answers the scan's
// answer as it now reads.
QJsonObject addScannedGift(ShopState &state, ShopSession &session, QJsonObject answer) {
    // The cart line is found by the product's sku, "SKU" followed by its id. A refusal from the
    // catalogue becomes a failed answer carrying the catalogue's message.
    const QString sku = "SKU" + answer.value("product_id").toString();
    QString refusal;
    std::optional<QJsonObject> line = ShopCatalog::cartLine(state, sku, QString(), &refusal);
    if (!line) return QJsonObject{{"status", "failed"}, {"msg", refusal}};
    // A free copy already in the cart is a line with the same sku priced "0.00"; a paid line of
    // the same product does not count.
    for (const QJsonObject &existing : session.cart)
        if (existing.value("sku_no") == line->value("sku_no") && existing.value("item_price").toString() == QLatin1String("0.00")) {
            answer["msg"] = QStringLiteral("%1已在购物车中，每人限领一份").arg(answer.value("prize_name").toString());
            return answer;
        }
    // The new line is forced to cost nothing, hold one piece and allow at most one.
    line->insert("item_price", QStringLiteral("0.00"));
    line->insert("quantity", QStringLiteral("1"));
    line->insert("user_purchase_limit", QStringLiteral("1"));
    session.cart.append(*line);
    return answer;
}

// Builds the result and message pair the lottery handlers answer with inside an ok reply.
QJsonObject resultData(const QString &result, const QString &message) {
    return QJsonObject{{"result", result}, {"message", message}};
}

}  // namespace

// Every product a prize, a card or a scan names, found in the prizes the sandbox hands out.
QJsonObject ShopCatalog::prizeProductDetail(const ShopState &state, const QString &productID) {
    // An empty id finds nothing. Otherwise the free mask draw, the play and surprise fixtures and
    // the history rows are searched in that order, and the first match wins.
    if (productID.isEmpty()) return {};
    QList<QJsonObject> prizes{drawNumber(state, 1), state.fixtureData("magic_box/play.json"),
                              state.fixtureData("magic_box/surprise.json")};
    for (const QJsonValue &row : state.fixtureValue("magic_box/history.json").toArray()) prizes << row.toObject();
    for (const QJsonObject &prize : prizes) {
        if (prize.value("product_id").toString() != productID) continue;
        const QString name = prize.value("prize_name").toString();
        const QString price = prize.value("mall_price").toString();
        // A missing market price takes the sale price, which gives discount "10.0".
        const QString market = prize.value("market_price").toString().isEmpty() ? price : prize.value("market_price").toString();
        const QString image = prize.value("image").toString();
        // Discount is the sale price over the market price, times ten, to one decimal: 19.90
        // against 39.80 gives "5.0". A market price of zero also gives "10.0".
        const qint64 sale = ShopMoney::cents(price), was = ShopMoney::cents(market);
        return QJsonObject{
            {"buyer_number", prize.value("user_number").toString().isEmpty() ? "0" : prize.value("user_number").toString()},
            {"status", "1"},
            {"is_sellable", "1"},
            {"discount", QString::number(was > 0 ? double(sale) * 10 / double(was) : 10, 'f', 1)},
            {"product_id", productID},
            {"product_name", name},
            {"img", image.isEmpty() ? state.server().origin() + QStringLiteral("/img/deal_hd1001_300x300.png") : image},
            {"sale_price", price},
            {"market_price", market},
            {"rating", "4.8"},
            {"tag", ""},
            {"name", QStringLiteral("蓝琪魔盒")},
            {"refund_policy", QStringLiteral("7天无理由退货")},
            {"size", QJsonArray{QJsonObject{{"name", QStringLiteral("标准装")}, {"sku", "SKU" + productID}, {"has_stock", "1"}}}},
            {"properties", QJsonArray{QJsonObject{{"name", QStringLiteral("来源")}, {"value", QStringLiteral("魔盒奖品")}}}}};
    }
    return {};
}

void registerLotteryHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    // ---- lottery deal ----

    server.handle("lottery/user_lottery_stage.json", [state](const SandboxRequest &request) {
        // Every handler here locks the state first and answers the expired-session reply when no
        // account matches the request.
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString hash = request.field("hash_id");
        // A lottery already joined answers participated without reading the fixture. Otherwise
        // result tells whether a phone must still be verified.
        if (account->lotteries.contains(hash))
            return ShopReply::ok(QJsonObject{{"allow_join", "0"}, {"result", "participated"}, {"message", "您已参加过"}});
        QJsonObject data = state->fixtureData("lottery/user_lottery_stage.json");
        data["result"] = account->phone.isEmpty() ? QStringLiteral("need_validation") : QStringLiteral("ever_validated");
        data["mobile"] = account->phone;
        // The account's first address is offered in the answer.
        if (!account->addresses.isEmpty()) data["address"] = account->addresses.first();
        return ShopReply::ok(data);
    });

    server.handle("lottery/send_verify_code.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString mobile = request.field("mobile");
        // A wrong number answers ok with result "error" rather than a refusal.
        if (!ShopAccountRoad::isMobile(mobile)) return ShopReply::ok(resultData("error", QStringLiteral("手机号码不正确")));
        // The join form asks for four digits.
        ShopAccountRoad::sendCode(state->accounts, *account, mobile, 4);
        return ShopReply::ok(resultData("success", QStringLiteral("验证码已发送")));
    });

    server.handle("lottery/join.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString hash = request.field("hash_id");
        // Checks run in order: hash, already joined, address, then the code. A shopper with a
        // phone already bound skips the code.
        if (hash.isEmpty()) return ShopReply::ok(resultData("not_found", QStringLiteral("活动不存在")));
        if (account->lotteries.contains(hash)) return ShopReply::ok(resultData("participated", QStringLiteral("您已参加过")));
        bool addressFound = false;
        for (const QJsonObject &address : account->addresses)
            addressFound = addressFound || address.value("address_id").toString() == request.field("address_id");
        if (!addressFound) return ShopReply::ok(resultData("address", QStringLiteral("请选择收货地址")));
        if (account->phone.isEmpty()) {
            // An unverified shopper with no code sent cannot join. On success the pending phone
            // becomes the account's phone and the code is spent.
            if (account->pendingCode.isEmpty() || request.field("verify_code") != account->pendingCode)
                return ShopReply::ok(resultData("verify_code", QStringLiteral("验证码错误")));
            account->phone = account->pendingPhone;
            account->pendingCode.clear();
        }
        // The hash is recorded only after every check has passed.
        account->lotteries.insert(hash);
        return ShopReply::ok(resultData("success", QStringLiteral("报名成功，祝您好运！")));
    });

    // ---- magic box ----

    server.handle("magic_box/play.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        // draws counts every draw, misses included: indexes 0 to 3, then no_chance. Nothing in
        // this file resets it.
        if (account->draws >= kDrawsPerAccount)
            return ShopReply::ok(QJsonObject{{"status", "no_chance"}, {"msg", QStringLiteral("今天的机会用完了")}});
        // The post-increment passes the old count, so the first draw is index 0.
        const QJsonObject prize = drawNumber(*state, account->draws++);
        // Misses and any fixture status other than "success" are answered without being kept.
        if (prize.value("status").toString() != QLatin1String("success")) return ShopReply::ok(prize);
        // Drawn prizes take the prefix "mx"; scanned ones take "sc".
        return ShopReply::ok(keepPrize(*state, *account, prize, "mx"));
    });

    // A scanned prize is the shopper's as a drawn one is; a "deal" code puts its gift in the cart.
    server.handle("magic_box/surprise.json", [state](const SandboxRequest &request) {
        // An empty code is refused before the lock is taken and before the session is checked.
        if (request.field("code").trimmed().isEmpty())
            return ShopReply::ok(QJsonObject{{"status", "failed"}, {"msg", QStringLiteral("无法识别的二维码")}});
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QJsonObject answer = scanAnswer(*state, request.field("code").trimmed());
        if (answer.value("status").toString() != QLatin1String("success")) return ShopReply::ok(answer);
        if (answer.value("category").toString() == QLatin1String("deal")) {
            // A deal answer puts its gift into this session's cart instead of the prize list.
            return ShopReply::ok(addScannedGift(*state, state->session(request), answer));
        }
        return ShopReply::ok(keepPrize(*state, *account, answer, "sc"));
    });

    server.handle("magic_box/history.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        QJsonArray rows;
        // A won coupon one of the shopper's orders paid with is used.
        const ShopSession &session = state->session(request);
        // The loop works on copies, so the "used" status is worked out per answer and never
        // written back. A coupon counts as used when this session's usedCoupons holds its card
        // number.
        for (QJsonObject prize : account->prizes) {
            if (prize.value("type").toString() == QLatin1String("promo_card") &&
                session.usedCoupons.contains(prize.value("card_no").toString()))
                prize["status"] = QStringLiteral("used");
            rows.append(prize);
        }
        return ShopReply::ok(rows);
    });

    // A prize becomes an order once; purchases paid by the balance need the phone check first.
    server.handle("magic_box/receive.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        QJsonObject *prize = nullptr;
        // A pointer into the account's list; if two rows share the hash, the last wins. Nothing
        // below adds to or removes from the list.
        for (QJsonObject &row : account->prizes)
            if (row.value("hash").toString() == request.field("hash")) prize = &row;
        // An unknown hash answers the plain string "error" inside an ok reply.
        if (!prize) return ShopReply::ok(QStringLiteral("error"));
        // A special-price product received but not yet paid answers its order again, so the shopper
        // can submit once more, e.g. by another payment road after the first was not available.
        if (prize->value("status").toString() == QLatin1String("used")) {
            // A used prize whose order in this session is still unpaid answers the same trade id
            // again. A paid or missing order falls through to "expired" below.
            const auto order = state->session(request).orders.constFind(prize->value("order_id").toString());
            if (order != state->session(request).orders.cend() && !order->paid) return ShopReply::ok(order->tradeID);
        }
        if (prize->value("status").toString() != QLatin1String("new")) return ShopReply::ok(QStringLiteral("expired"));
        bool addressFound = false;
        for (const QJsonObject &address : account->addresses)
            addressFound = addressFound || address.value("address_id").toString() == request.field("address_id");
        const QString day = request.field("prefer_delivery_day");
        // The delivery day may be empty, "weekend" or "weekday". Anything else, or an address that
        // is not the shopper's, answers "error".
        if (!addressFound || (day != "weekend" && day != "weekday" && !day.isEmpty()))
            return ShopReply::ok(QStringLiteral("error"));
        // The phone check guards the balance: only a purchase the balance pays asks for it.
        if (request.field("use_balance") == "1" && request.field("gateway") == QLatin1String("Balance") &&
            !state->session(request).mobileVerified)
            return ShopReply::refused(QStringLiteral("请先验证手机"), QStringLiteral("verify_mobile"));
        // "used", as the prize list knows it: a claimed product's row then opens my orders.
        (*prize)["status"] = QStringLiteral("used");
        // The order id doubles as the trade id and is stored on the prize as order_id.
        const QString orderID = state->nextOrderID();
        // Either way the prize becomes an order of my orders: a claimed product paid (it costs
        // nothing), a special-price product an unpaid trade under the order id, paid by
        // magic_box/pay.json.
        const bool special = prize->value("type").toString() == QLatin1String("discount_product");
        ShopOrder order;
        order.tradeID = orderID;
        order.gateway = request.field("gateway");
        // A special-price product costs its surpries_price and starts unpaid; a claimed product
        // costs 0 and is stored as paid.
        order.totalCents = special ? ShopMoney::cents(prize->value("surpries_price")) : 0;
        order.paid = !special;
        for (const QJsonObject &address : account->addresses)
            if (address.value("address_id").toString() == request.field("address_id")) order.address = address;
        const QString method = special ? QStringLiteral("支付宝") : QStringLiteral("免费领取");
        order.orders.append(QJsonObject{{"order_id", orderID},
                                        {"total_price", ShopMoney::text(order.totalCents)},
                                        {"payment_method", method}});
        order.rows.append(prizeOrderRow(*state, orderID, *prize, order.totalCents, method, order.address));
        // Orders live in the request's session, so pay.json and the used-prize path above find
        // them only through the same session.
        state->session(request).orders.insert(orderID, order);
        (*prize)["order_id"] = orderID;
        // Only the free claim answers with a message.
        if (!special) return ShopReply::ok(orderID, QStringLiteral("领取成功"));
        return ShopReply::ok(orderID);
    });

    // The payment of a received special-price product: by Alipay, so never from the balance.
    server.handle("magic_box/pay.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        if (!accountFor(*state, request)) return sessionExpired();
        ShopSession &session = state->session(request);
        auto found = session.orders.find(request.field("order_id"));
        // Any other order gets the demonstration answer, as before special-price trades were kept.
        if (found == session.orders.end()) return ShopReply::ok(state->fixtureData("magic_box/pay.json"));
        // A paid order is refused, and every free claim was stored as paid.
        if (found->paid) return ShopReply::refused(QStringLiteral("订单已支付"));
        // Only the AlipayMobile gateway is accepted. The handler records it and answers the
        // order's summary; it does not set paid.
        if (request.field("gateway") != QLatin1String("AlipayMobile"))
            return ShopReply::refused(QStringLiteral("请选择支付方式"));
        found->gateway = request.field("gateway");
        return ShopReply::ok(QJsonObject{{"order_id", found->tradeID},
                                         {"is_balance_payment", "0"},
                                         {"balance", "0.00"},
                                         {"total_price", ShopMoney::text(found->totalCents)},
                                         {"orders", found->orders},
                                         {"address", found->address}});
    });

    // ---- likes ----

    server.handle("like/add.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString product = request.field("product_id");
        // Only plain product ids can be liked, and an empty one is refused too.
        if (product.isEmpty() || !ShopCatalog::isPlainID(product)) return ShopReply::refused(QStringLiteral("商品不存在"));
        if (account->likes.contains(product)) return ShopReply::refused(QStringLiteral("已经在喜欢列表中了"));
        // New likes go first, so the list reads newest first.
        account->likes.prepend(product);
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("添加成功"));
    });

    server.handle("like/remove.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        // removeOne takes out the first match and reports whether there was one.
        if (!account->likes.removeOne(request.field("product_id")))
            return ShopReply::refused(QStringLiteral("不在喜欢列表中"));
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("成功删除"));
    });

    server.handle("like/likes.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        // Non-numbers and values below 1 read as 1: "abc" gives 0, which becomes 1.
        const int perPage = qMax(1, request.field("rowsPerPage").toInt());
        const int page = qMax(1, request.field("currPage").toInt());
        // Built per answer, so the deal details are read once for this page's rows and afresh on
        // each call.
        const ShopLikeRows rows(*state);
        return ShopReply::ok(
            ShopPaging::page(account->likes, page, perPage, [&](const auto &like) { return rows.row(*account, like); }));
    });
}
