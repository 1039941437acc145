/*
 * Holds the shop's per-shopper sessions, keyed by cookie, with login tokens resolved to one
 * session per account. Sessions are made lazily, with the fixture's default delivery and an
 * account's starting balance. ShopOrder shares a trade's balance payment across its orders, splits
 * one order off to be paid alone and cancels orders. ShopClock gives a present that can be fixed
 * and the range of presents the fixtures' dates allow; ShopMoney converts between amounts and
 * integer cents; ShopReply wraps data in the shop's envelope.
 */
#include "sandbox/shop/ShopState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QUuid>
#include <atomic>
#include <algorithm>

#include "sandbox/SandboxServer.h"

ShopState::ShopState(const SandboxServer &server) : m_server(server), m_openedAt(ShopClock::now()) {}

// "tk" is tried before "PHPSESSID", so a logged-in request with both maps by its token; e.g.
// tk=abc gives "tk:abc", and a request with neither shares the single "guest" key.
QString ShopState::sessionKey(const SandboxRequest &request) {
    for (const char *name : {"tk", "PHPSESSID"}) {
        const QString value = request.cookie(QString::fromLatin1(name));
        if (!value.isEmpty()) return QString::fromLatin1(name) + ':' + value;
    }
    return QStringLiteral("guest");
}

QList<QByteArray> ShopState::startGuestSession(SandboxRequest &request) {
    if (!request.cookie(QStringLiteral("tk")).isEmpty() || !request.cookie(QStringLiteral("PHPSESSID")).isEmpty())
        return {};
    // Id128 gives the 128-bit id as bare hex digits, without braces or hyphens.
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    // An empty PHPSESSID cookie passes the check above; it is dropped so the request does not
    // carry two, and the new id is written into the request so that its own handlers already see
    // the new session.
    request.cookies.removeIf([](const auto &cookie) { return cookie.first == QLatin1String("PHPSESSID"); });
    request.cookies.append({QStringLiteral("PHPSESSID"), id});
    return {"PHPSESSID=" + id.toLatin1() + "; path=/"};
}

ShopSession &ShopState::session(const SandboxRequest &request) { return session(sessionKey(request)); }

ShopSession *ShopState::sessionFor(const SandboxRequest &request) {
    std::lock_guard lock(m_mutex);
    const QString token = request.cookie(QStringLiteral("tk"));
    // A token the accounts no longer hold gives null rather than a fresh session made under that
    // token.
    if (!token.isEmpty() && !accounts.tokens.contains(token)) return nullptr;
    return &session(request);
}

void ShopState::carryCart(const SandboxRequest &request, const QString &toKey) {
    std::lock_guard lock(m_mutex);
    const ShopSession *from = sessionFor(request);
    if (!from || from->cart.isEmpty()) return;  // a forgotten login carries nothing
    // The cart is copied before any other session is looked up or created, so the merge reads it
    // as it stood when the request came in.
    const ShopSession carried = *from;
    ShopSession &to = session(toKey);
    ShopSession &guest = session(request);
    // When the target key resolves to the request's own session, nothing moves; clearing below
    // would otherwise wipe the cart just copied.
    if (&to == &guest) return;
    // The goods move: the guest's cart is empty afterwards, so no later login takes them again.
    guest.cart.clear();
    guest.promoCards.clear();
    // Delivery choices and coupons come along only into an empty cart; a target that already holds
    // goods keeps its own.
    if (to.cart.isEmpty()) {
        to.express = carried.express;
        to.promoCards = carried.promoCards;
    }
    // A line in both keeps the larger quantity: the shopper chose that many once, not twice.
    for (const QJsonObject &line : carried.cart) {
        // Lines match on item key and price together, so the same item at another price stays a
        // separate line; e.g. carried "3" over own "2" gives 3, carried "1" over own "2" keeps 2.
        auto same = std::find_if(to.cart.begin(), to.cart.end(), [&](const QJsonObject &own) {
            return own.value("item_key") == line.value("item_key") && own.value("item_price") == line.value("item_price");
        });
        if (same == to.cart.end())
            to.cart.append(line);
        else if (line.value("quantity").toString().toLongLong() > same->value("quantity").toString().toLongLong())
            same->insert("quantity", line.value("quantity"));
    }
}

ShopOrder *ShopState::findTrade(const QString &tradeID) {
    std::lock_guard lock(m_mutex);
    for (ShopSession &s : m_sessions)
        if (s.tradeNamed(tradeID)) return s.payable(tradeID);
    return nullptr;
}

namespace {
// An order named by its own number is paid apart from the other orders of its trade while the
// trade is unpaid.
bool paidAlone(const ShopOrder &trade, const QString &name) {
    // E.g. an unpaid trade with orders 11 and 12: naming "12" is true; naming the trade's own id,
    // a paid trade or a one-order trade is false.
    return !trade.paid && name != trade.tradeID && trade.orders.size() > 1;
}
}  // namespace

std::optional<ShopOrder> ShopSession::payment(const QString &id) const {
    const ShopOrder *trade = tradeNamed(id);
    if (!trade) return std::nullopt;
    // Unlike payable, the trade is left whole; the split part is only a copy.
    return paidAlone(*trade, id) ? trade->alone(id) : *trade;
}

ShopOrder *ShopSession::payable(const QString &id) {
    orders.detach();  // the trade is changed in place: no copy of the session may share it
    ShopOrder *trade = tradeNamed(id);
    if (!trade || !paidAlone(*trade, id)) return trade;
    // The part is taken before the trade is trimmed, since alone and its balance share read the
    // trade's full order list.
    const ShopOrder part = trade->alone(id);
    // The rest of the trade keeps the rest: the shares held by its other orders stay as they were.
    QJsonArray rest;
    for (const QJsonValue &order : std::as_const(trade->orders))
        if (order.toObject().value("order_id").toString() != id) rest.append(order);
    trade->orders = rest;
    trade->rows.removeIf([&id](const QJsonObject &row) { return row.value("order_id").toString() == id; });
    trade->cancelled.removeAll(id);
    // Trade and part together still add up to the old totals.
    trade->totalCents -= part.totalCents;
    trade->balanceShareCents -= part.balanceShareCents;
    // Kept beside its trade, so that my orders lists it where it was.
    QString key;
    // The trade is found by address; e.g. a trade stored under "x/T1" puts order 12 under "x/12".
    for (auto it = orders.cbegin(); it != orders.cend() && key.isEmpty(); ++it)
        if (&*it == trade) key = it.key().section('/', 0, 0) + '/' + id;
    return &*orders.insert(key, part);
}

ShopSession &ShopState::session(const QString &given) {
    std::lock_guard lock(m_mutex);
    QString key = given;
    // Every login of an account reaches the account's state; an unknown token keeps its own.
    if (key.startsWith(QLatin1String("tk:"))) {
        const auto holder = accounts.tokens.constFind(key.mid(3));
        if (holder != accounts.tokens.cend()) key = QStringLiteral("account:") + *holder;
    }
    auto found = m_sessions.find(key);
    if (found != m_sessions.end()) {
        found->lastSeen = ShopClock::now();
        return *found;
    }
    // A new shopper's cart is empty; each cart starts with the delivery the shop proposes.
    ShopSession fresh;
    fresh.lastSeen = ShopClock::now();
    // Each cart group of the confirmation fixture gives its cart_key the fixture's
    // express_selector.
    for (const QJsonValue &group : fixtureData("cart/confirmation.json").value("cart").toArray()) {
        const QJsonObject cart = group.toObject();
        fresh.express.insert(cart.value("cart_key").toString(), cart.value("express_selector").toString());
    }
    // An account starts with the balance it is given, and the phone check passed when it says so.
    if (key.startsWith(QLatin1String("account:"))) {
        const auto account = accounts.byName.constFind(key.mid(8));
        if (account != accounts.byName.cend()) {
            // An account without a balance of its own keeps the session's default.
            if (account->balanceCents) fresh.balanceCents = *account->balanceCents;
            fresh.mobileVerified = account->phoneProvedAtLogin;
        }
    }
    return *m_sessions.insert(key, fresh);
}

void ShopState::forgetIdleGuests() {
    std::lock_guard lock(m_mutex);
    const qint64 now = ShopClock::now();
    QList<std::pair<qint64, QString>> empty;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        // Only cookie guests are pruned; account, token and the shared "guest" sessions stay.
        if (!it.key().startsWith(QLatin1String("PHPSESSID:"))) {
            ++it;
            continue;
        }
        const bool holding = !it->cart.isEmpty() || !it->orders.isEmpty();
        // A guest holding a cart or orders gets the longer kIdleHoldingGuestSeconds before it
        // goes.
        if (now - it->lastSeen > (holding ? kIdleHoldingGuestSeconds : kIdleGuestSeconds)) {
            it = m_sessions.erase(it);
            continue;
        }
        // Empty guests still in time are kept as (lastSeen, key) pairs for the cap below.
        if (!holding) empty.append({it->lastSeen, it.key()});
        ++it;
    }
    // Room for the guest starting now; the longest idle go first.
    if (empty.size() < kMaxEmptyGuests) return;
    // Pairs sort by lastSeen, oldest first. With kMaxEmptyGuests 3 and 5 empty guests, indices 0
    // to 2 go, leaving 2, so the guest starting now makes 3.
    std::sort(empty.begin(), empty.end());
    for (qsizetype i = 0; i <= empty.size() - kMaxEmptyGuests; ++i) m_sessions.remove(empty.at(i).second);
}

QStringList ShopState::guests() {
    std::lock_guard lock(m_mutex);
    QStringList keys;
    for (const QString &key : m_sessions.keys())
        if (key.startsWith(QLatin1String("PHPSESSID:"))) keys << key;
    return keys;
}

QJsonValue ShopState::fixtureValue(const QString &path) const {
    const std::optional<QByteArray> content = m_server.fixture(path);
    if (!content) return QJsonValue(QJsonValue::Undefined);
    // A missing fixture gives Undefined, and so does a file without a "data" member, since value()
    // of an absent name is Undefined.
    return QJsonDocument::fromJson(*content).object().value("data");
}

// Anything that is not an object becomes an empty object.
QJsonObject ShopState::fixtureData(const QString &path) const { return fixtureValue(path).toObject(); }

QString ShopState::nextTradeID() {
    std::lock_guard lock(m_mutex);
    // The counter is padded to at least four digits: the first call ends in "0001", and past 9999
    // the id grows longer.
    return QStringLiteral("T20261212%1").arg(++m_tradeCounter, 4, 10, QLatin1Char('0'));
}

QString ShopState::nextOrderID() {
    std::lock_guard lock(m_mutex);
    // Each call is one higher than the last, under the same lock as the trade ids.
    return QString::number(++m_orderCounter);
}

// The balance covers live orders in list order, each up to its total; e.g. 5000 cents over A 3000
// and B 4000 gives A 3000, B 2000, a third order 0. An unknown or cancelled id gives 0.
qint64 ShopOrder::balanceShareOf(const QString &orderID) const {
    qint64 left = balanceShareCents;
    for (const QJsonValue &value : orders) {
        const QJsonObject order = value.toObject();
        if (cancelled.contains(order.value("order_id").toString())) continue;
        const qint64 share = std::min(left, ShopMoney::cents(order.value("total_price")));
        if (order.value("order_id").toString() == orderID) return share;
        left -= share;
    }
    return 0;
}

QJsonArray ShopOrder::liveOrders() const {
    QJsonArray live;
    for (const QJsonValue &order : orders)
        if (!cancelled.contains(order.toObject().value("order_id").toString())) live.append(order);
    return live;
}

ShopOrder ShopOrder::alone(const QString &orderID) const {
    // The copy keeps the trade's other fields, such as paid; its balance share is worked out over
    // the whole trade.
    ShopOrder part = *this;
    part.tradeID = orderID;
    part.orders = {};
    part.rows.clear();
    part.cancelled.clear();
    part.totalCents = 0;
    part.balanceShareCents = balanceShareOf(orderID);
    for (const QJsonValue &value : orders) {
        if (value.toObject().value("order_id").toString() != orderID) continue;
        part.orders.append(value);
        // A cancelled order is kept but marked cancelled, with a total of 0.
        if (cancelled.contains(orderID))
            part.cancelled << orderID;
        else
            part.totalCents = ShopMoney::cents(value.toObject().value("total_price"));
    }
    for (const QJsonObject &row : rows)
        if (row.value("order_id").toString() == orderID) part.rows << row;
    return part;
}

qint64 ShopOrder::cancel(const QString &orderID) {
    // A paid trade or an order already cancelled frees nothing, so a repeat never refunds twice.
    if (paid || cancelled.contains(orderID)) return 0;
    for (const QJsonValue &value : orders) {
        const QJsonObject order = value.toObject();
        if (order.value("order_id").toString() != orderID) continue;
        // The share is taken before the order is marked cancelled, since balanceShareOf skips
        // cancelled orders and would give 0. With 5000 over A 3000 and B 4000, cancelling A frees
        // 3000 and leaves 2000, still B's share.
        const qint64 share = balanceShareOf(orderID);
        cancelled << orderID;
        balanceShareCents -= share;
        totalCents -= ShopMoney::cents(order.value("total_price"));
        return share;
    }
    return 0;
}

namespace {
// Any value of 0 or below sends now() back to the system clock.
std::atomic<qint64> fixedNow{0};  // 0: the system's present
}

qint64 ShopClock::now() {
    const qint64 fixed = fixedNow.load();
    return fixed > 0 ? fixed : QDateTime::currentSecsSinceEpoch();
}

void ShopClock::fixAt(qint64 seconds) { fixedNow.store(seconds); }

// Returns the lowest and highest present at which every date the shop derives from the fixtures
// stays between kFrom2000 and kTo2100; earliest and latest are offsets from the present.
std::pair<qint64, qint64> ShopClock::readableMoments(const QString &fixturesDir) {
    constexpr qint64 kDay = 24 * 3600;
    constexpr qint64 kFrom2000 = 946684800;
    constexpr qint64 kTo2100 = 4102444800;
    // The coupons and prizes the shop makes are dated from a month before its present to two
    // months after it; a margin over that.
    qint64 earliest = -40 * kDay, latest = 90 * kDay;
    const auto dataOf = [&fixturesDir](const QString &path) {
        QFile file(fixturesDir + '/' + path);
        if (!file.open(QIODevice::ReadOnly)) return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object().value("data").toObject();
    };
    // A detail's sale times are dated from the opening as they stand to its "server_current_time".
    for (const char *folder : {"deal", "pop"}) {
        const QDir dir(fixturesDir + '/' + QLatin1String(folder));
        for (const QString &name : dir.entryList({QStringLiteral("detail.*.json")}, QDir::Files)) {
            // Files named "broken" are skipped.
            if (name.contains(QLatin1String("broken"))) continue;
            const QJsonObject detail = dataOf(QLatin1String(folder) + '/' + name);
            const qint64 then = detail.value("server_current_time").toString().toLongLong();
            // A detail without a server time gives no offset.
            if (then <= 0) continue;
            for (const char *key : {"start_time", "end_time", "second_kill_time"}) {
                const qint64 time = detail.value(QLatin1String(key)).toString().toLongLong();
                if (time <= 0) continue;
                // E.g. server_current_time 1000 and end_time 1000 plus 100 days gives an offset of
                // 100 days, lowering the upper bound by that much.
                earliest = std::min(earliest, time - then);
                latest = std::max(latest, time - then);
            }
        }
    }
    // A brand sale written to end "+N" ends N seconds after the opening.
    for (const QJsonValue &sale : dataOf(QStringLiteral("pop/home.json")).value("rows").toArray()) {
        const QString end = sale["end_time"].toString();
        if (end.startsWith('+')) latest = std::max(latest, end.mid(1).toLongLong());
    }
    return {kFrom2000 - earliest, kTo2100 - latest};
}

qint64 ShopMoney::cents(const QJsonValue &text) {
    // Takes a number or numeric text; text that does not parse gives 0.
    const double value = text.isDouble() ? text.toDouble() : text.toString().toDouble();
    // Rounding, not truncation: 19.99 as a double can fall just below 1999 cents.
    return qRound64(value * 100);
}

QString ShopMoney::text(qint64 cents) {
    // The sign is kept apart because for -5 cents, -5 / 100 is 0 and would lose it; -5 gives
    // "-0.05", 12345 gives "123.45".
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    cents = qAbs(cents);
    return sign + QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

SandboxReply ShopReply::ok(const QJsonValue &data, const QString &message) {
    // "1" marks success and "0" a refusal; ok takes the data first and refused takes the message
    // first.
    return SandboxReply::envelope(data, "1", QString(), message);
}

SandboxReply ShopReply::refused(const QString &message, const QJsonValue &data) {
    return SandboxReply::envelope(data, "0", QString(), message);
}
