// The shopper's orders (list by status, detail, cancel, receipt with ratings, logistics) over
// the fixtures' orders, and the delivery addresses (list, detail, add, update, remove).
#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>
#include <QRegularExpression>
#include <algorithm>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/AddressBook.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

using ShopAccountRoad::accountFor;
using ShopAccountRoad::sessionExpired;

// Lines the shopper has rated no longer wait for receipt ("sub_status" "1").
QJsonObject withComments(QJsonObject order, const ShopAccount &account) {
    const QString id = order.value("order_id").toString();
    const auto rated = [&](QJsonValue line) {
        QJsonObject object = line.toObject();
        if (account.comments.contains(id + '/' + object.value("product_id").toString())) object["sub_status"] = "1";
        return object;
    };
    const QJsonValue lines = order.value("item_details");
    if (lines.isArray()) {
        QJsonArray out;
        for (const QJsonValue &line : lines.toArray()) out.append(rated(line));
        order["item_details"] = out;
    } else if (lines.isObject()) {
        QJsonObject out = lines.toObject();
        for (auto it = out.begin(); it != out.end(); ++it) it.value() = rated(it.value());
        order["item_details"] = out;
    }
    return order;
}

// An order row or detail with the state of the trade that pays it (when the shopper has one)
// and the account's own status over it.
QJsonObject withState(QJsonObject order, const ShopSession &session, const ShopAccount &account) {
    const QString id = order.value("order_id").toString();
    if (const ShopOrder *trade = session.tradeNamed(id)) {
        const bool paid = trade->paid;
        if (paid || !order.contains("status")) order["status"] = paid ? "2" : "1";
        order["payment_status"] = paid ? "paid" : "unpaid";
        order["payment_amount"] = paid ? order.value("total_price") : QJsonValue("0.00");
        order["balance_paid_amount"] = ShopMoney::text(paid ? trade->balanceShareOf(id) : 0);
    }
    if (account.orderStatus.contains(id)) order["status"] = account.orderStatus.value(id);
    return order;
}

// The orders this shopper submitted, newest trade first, each trade's in the order they were
// made; an order paid alone ("<trade>/<order>") stays with its trade.
QList<QJsonObject> submittedOrders(const ShopSession &session) {
    QList<std::pair<QString, QJsonObject>> keyed;
    for (auto trade = session.orders.cbegin(); trade != session.orders.cend(); ++trade)
        for (const QJsonObject &row : trade->rows) keyed.append({trade.key().section('/', 0, 0), row});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second.value("order_id").toString().toLongLong() < b.second.value("order_id").toString().toLongLong();
    });
    QList<QJsonObject> rows;
    for (const auto &[trade, row] : keyed) rows.append(row);
    return rows;
}

// The detail answer keys an order's lines by their line number, where the list gives an array.
QJsonObject detailForm(QJsonObject order) {
    const QJsonValue lines = order.value("item_details");
    if (!lines.isArray()) return order;
    QJsonObject keyed;
    int number = 0;
    for (const QJsonValue &line : lines.toArray()) keyed.insert(QString::number(++number), line);
    order["item_details"] = keyed;
    return order;
}

// The carrier's answer for an order: its own ("logistics.<order id>.json") or the common one,
// as that order's: a track number of its carrier's form, the events moved to begin the day
// after the order was paid (made, when paid on delivery), and a finished order's ending with
// its delivery.
QJsonObject logisticsOf(const ShopState &state, const QJsonObject &order) {
    const QString orderID = order.value("order_id").toString();
    QJsonObject data = state.fixtureData(QStringLiteral("order/logistics.%1.json").arg(orderID));
    if (data.isEmpty()) data = state.fixtureData("order/logistics.json");
    QJsonObject info = data.value("logistic_info").toObject();
    const QString carrier = info.value("name").toString();
    const QString number = (carrier == QStringLiteral("中通快递") ? QStringLiteral("75310") : QStringLiteral("SF10")) + orderID;
    info["logistic_track_no"] = number;
    // The carrier's page of this number, when the shop has one.
    const QString page = QStringLiteral("m/track/%1.html").arg(number);
    info["web"] = state.server().fixture(page) ? state.server().origin() + '/' + page : QString();
    data["logistic_info"] = info;

    // The events' times are the carrier's clock (Beijing), written without a zone.
    const QTimeZone beijing(8 * 3600);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const auto parse = [&format](const QString &text) {
        const QDateTime read = QDateTime::fromString(text, format);
        return read.isValid() ? QDateTime(read.date(), read.time(), QTimeZone::utc()) : QDateTime();
    };
    const qint64 paid = order.value("payment_time").toString().toLongLong();
    const qint64 made = paid > 0 ? paid : order.value("creation_time").toString().toLongLong();
    QJsonArray events = data.value("shipping_info").toArray();
    if (made > 0 && !events.isEmpty()) {
        const QDateTime first = parse(events.first()["datetime"].toString());
        const QDate shipped = QDateTime::fromSecsSinceEpoch(made, beijing).date().addDays(1);
        const qint64 days = first.isValid() ? first.date().daysTo(shipped) : 0;
        for (qsizetype i = 0; i < events.size(); ++i) {
            QJsonObject event = events.at(i).toObject();
            const QDateTime at = parse(event.value("datetime").toString());
            if (at.isValid()) event["datetime"] = at.addDays(days).toString(format);
            events.replace(i, event);
        }
    }
    const QString delivered = QStringLiteral("签收");
    if (order.value("status").toString() == QLatin1String("4") && !events.isEmpty() &&
        !events.last()["event"].toString().contains(delivered)) {
        const QJsonObject last = events.last().toObject();
        const QDateTime at = parse(last.value("datetime").toString());
        events.append(QJsonObject{{"event", QStringLiteral("已签收，签收人：本人，感谢使用%1").arg(carrier)},
                                  {"datetime", at.isValid() ? at.addSecs(3 * 3600).toString(format) : QString()},
                                  {"name", last.value("name")}});
    }
    data["shipping_info"] = events;
    return data;
}

// A shipped order names the carrier its logistics answer names.
QJsonObject withShipper(const ShopState &state, QJsonObject order) {
    if (!order.value("shipping").isObject()) return order;
    const QJsonObject info = logisticsOf(state, order).value("logistic_info").toObject();
    QJsonObject shipping = order.value("shipping").toObject();
    shipping["logistic_name"] = info.value("name");
    shipping["logistic_track_no"] = info.value("logistic_track_no");
    order["shipping"] = shipping;
    return order;
}

// An order of the shopper's own or, for the fixtures' shopper, of the fixtures, with its state,
// in the detail's form; empty when unknown.
QJsonObject orderOf(const ShopState &state, const ShopSession &session, const ShopAccount &account,
                    const QString &orderID) {
    if (!ShopCatalog::isPlainID(orderID) || orderID.isEmpty()) return {};
    for (const QJsonObject &own : submittedOrders(session))
        if (own.value("order_id").toString() == orderID)
            return withComments(detailForm(withState(own, session, account)), account);
    if (!account.fixtureOrders) return {};
    const QJsonObject order = state.fixtureData(QStringLiteral("order/order.%1.json").arg(orderID));
    if (order.isEmpty()) return {};
    return withComments(withShipper(state, withState(order, session, account)), account);
}

// A handler on one of the shopper's orders ("order_id"), signed in and under the state's lock;
// the order is empty when unknown.
template <class Body>
auto onOwnOrder(const std::shared_ptr<ShopState> &state, Body body) {
    return [state, body](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString id = request.field("order_id");
        return body(request, *account, id, orderOf(*state, state->session(request), *account, id));
    };
}

// "" lists the valid orders (all but the invalid "5" and the cancelled "0"); "5" the invalid ones,
// the cancelled among them (my orders has no tab of its own for them); any other status its own.
bool listed(const QString &wanted, const QString &status) {
    if (wanted.isEmpty()) return status != QLatin1String("5") && status != QLatin1String("0");
    if (wanted == QLatin1String("5")) return status == QLatin1String("5") || status == QLatin1String("0");
    return status == wanted;
}

bool validRating(const QString &text) {
    bool ok = false;
    const int stars = text.toInt(&ok);
    return ok && stars >= 1 && stars <= 5;
}

const QJsonObject *addressIn(const QList<QJsonObject> &addresses, const QString &id, qsizetype *index = nullptr) {
    for (qsizetype i = 0; i < addresses.size(); ++i)
        if (addresses.at(i).value("address_id").toString() == id) {
            if (index) *index = i;
            return &addresses.at(i);
        }
    return nullptr;
}

// The address form's checks: a receiver, an address text and a mobile number.
std::optional<QString> addressRefusal(const SandboxRequest &request) {
    if (request.field("receiver_name").trimmed().isEmpty()) return QStringLiteral("请填写收货人姓名");
    if (request.field("address").trimmed().isEmpty()) return QStringLiteral("请填写详细地址");
    if (!ShopAccountRoad::isMobile(request.field("mobile"))) return QStringLiteral("请填写正确的手机号码");
    return std::nullopt;
}

}  // namespace

void registerOrdersHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    server.handle("order/orders.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString wanted = request.field("status");
        const int perPage = qMax(1, request.hasField("rows_per_page") ? request.field("rows_per_page").toInt() : 20);
        const int page = qMax(1, request.field("page").toInt());
        const ShopSession &session = state->session(request);
        QJsonArray matching;
        QList<QJsonObject> all = submittedOrders(session);
        // The fixtures' orders are their shopper's; the older ones of "orders.extra.json" follow.
        if (account->fixtureOrders)
            for (const char *path : {"order/orders.json", "order/orders.extra.json"})
                for (const QJsonValue &row : state->fixtureData(QString::fromLatin1(path)).value("rows").toArray())
                    all.append(row.toObject());
        for (const QJsonObject &row : all) {
            const QJsonObject order = withComments(withShipper(*state, withState(row, session, *account)), *account);
            if (listed(wanted, order.value("status").toString())) matching.append(order);
        }
        // The page over the fixture's other fields.
        QJsonObject data = state->fixtureData("order/orders.json");
        const QJsonObject paged = ShopPaging::page(matching, page, perPage, [](const QJsonValue &order) { return order; });
        for (auto it = paged.begin(); it != paged.end(); ++it) data[it.key()] = it.value();
        return ShopReply::ok(data);
    });

    server.handle("order/order.json",
                  onOwnOrder(state, [](const SandboxRequest &, ShopAccount &, const QString &,
                                       const QJsonObject &order) {
        if (order.isEmpty()) return ShopReply::refused(QStringLiteral("订单不存在"));
        return ShopReply::ok(order);
    }));

    // Only an order not yet paid or shipped can be cancelled; it reads cancelled ("0") from then.
    // What it held goes back: its share of the balance and the coupon it used.
    server.handle("order/cancel.json",
                  onOwnOrder(state, [state](const SandboxRequest &request, ShopAccount &account, const QString &id,
                                            const QJsonObject &order) {
        if (order.isEmpty()) return ShopReply::refused(QStringLiteral("订单不存在"));
        const QString status = order.value("status").toString();
        // An order cancelled here reads "0" too, but cannot be cancelled twice.
        const bool cancelledHere = account.orderStatus.value(id) == QLatin1String("0");
        if ((status != "0" && status != "1") || cancelledHere)
            return ShopReply::refused(QStringLiteral("该订单不能取消"));
        account.orderStatus.insert(id, QStringLiteral("0"));
        ShopSession &session = state->session(request);
        if (ShopOrder *trade = session.tradeNamed(id)) session.balanceCents += trade->cancel(id);
        for (auto use = session.usedCoupons.begin(); use != session.usedCoupons.end();)
            use = use.value() == id ? session.usedCoupons.erase(use) : std::next(use);
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("订单已取消"));
    }));

    // Receipt of a shipped order with the ratings of one product line; the order is then done.
    server.handle("order/comment_order.json",
                  onOwnOrder(state, [](const SandboxRequest &request, ShopAccount &account, const QString &id,
                                       const QJsonObject &order) {
        if (order.isEmpty()) return ShopReply::refused(QStringLiteral("订单不存在"));
        const QString status = order.value("status").toString();
        if (status != "3" && status != "4") return ShopReply::refused(QStringLiteral("该订单还不能评价"));
        const QString product = request.field("product_id");
        bool inOrder = false;
        for (const QJsonValue &line : order.value("item_details").toObject())
            inOrder = inOrder || line.toObject().value("product_id").toString() == product;
        if (!inOrder) return ShopReply::refused(QStringLiteral("订单中没有该商品"));
        for (const char *rating : {"rating_overall", "rating_product", "rating_logistic", "rating_service"})
            if (!validRating(request.field(QString::fromLatin1(rating))))
                return ShopReply::refused(QStringLiteral("请为每一项打分"));
        if (request.field("comments").trimmed().isEmpty()) return ShopReply::refused(QStringLiteral("请填写评价内容"));
        const QString line = id + '/' + product;
        if (account.comments.contains(line)) return ShopReply::refused(QStringLiteral("您已经评价过了"));
        account.comments << line;
        account.orderStatus.insert(id, QStringLiteral("4"));
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("评价成功，谢谢！"));
    }));

    server.handle("order/logistics.json",
                  onOwnOrder(state, [state](const SandboxRequest &, ShopAccount &, const QString &,
                                            const QJsonObject &order) {
        const QString status = order.value("status").toString();
        if (order.isEmpty() || (status != "3" && status != "4"))
            return ShopReply::refused(QStringLiteral("暂无物流信息"));
        return ShopReply::ok(logisticsOf(*state, order));
    }));

    // ---- addresses ----

    server.handle("address/addresses.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        QJsonArray list;
        for (const QJsonObject &address : account->addresses) list.append(address);
        return ShopReply::ok(list);
    });

    server.handle("address/address.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QJsonObject *address = addressIn(account->addresses, request.field("address_id"));
        if (!address) return ShopReply::refused(QStringLiteral("地址不存在"));
        return ShopReply::ok(*address);
    });

    server.handle("address/add.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        if (const auto refusal = addressRefusal(request)) return ShopReply::refused(*refusal);
        account->addresses << QJsonObject{{"address_id", QString::number(state->accounts.nextAddressID++)},
                                          {"uid", account->uid},
                                          {"receiver_name", request.field("receiver_name")},
                                          {"address", request.field("address")},
                                          {"mobile", request.field("mobile")},
                                          {"phone", request.field("phone")}};
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("添加成功"));
    });

    server.handle("address/update.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        qsizetype index = -1;
        if (!addressIn(account->addresses, request.field("address_id"), &index))
            return ShopReply::refused(QStringLiteral("地址不存在"));
        if (const auto refusal = addressRefusal(request)) return ShopReply::refused(*refusal);
        QJsonObject &address = account->addresses[index];
        for (const char *key : {"receiver_name", "address", "mobile", "phone"})
            address[QString::fromLatin1(key)] = request.field(QString::fromLatin1(key));
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("修改成功"));
    });

    server.handle("address/remove.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        qsizetype index = -1;
        if (!addressIn(account->addresses, request.field("address_id"), &index))
            return ShopReply::refused(QStringLiteral("地址不存在"));
        if (const auto refusal = ShopAddressBook::removalRefusal(request.field("address_id")))
            return ShopReply::refused(*refusal);
        account->addresses.removeAt(index);
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("删除成功"));
    });
}
