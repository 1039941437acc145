#pragma once

// What the sandbox remembers of each shopper for the life of one server: the cart, the
// delivery and coupon choices per cart, the submitted orders, the coupons they used and the
// balance. A logged-in shopper is its account, whichever login its "tk" cookie names, so every
// login road reaches the same state; without a login a shopper is known by "PHPSESSID", which the
// shop hands to each request that comes with neither, so each installation is a guest of its own.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "sandbox/shop/AccountState.h"

class SandboxServer;
struct SandboxRequest;
struct SandboxReply;

// One submitted payment: a trade with one order per cart (shipping group).
struct ShopOrder {
    QString tradeID;        // "T202612120001"
    QString gateway;        // "Balance", "COD" or "AlipayMobile"
    bool paid = false;      // balance payments are paid at once; COD and Alipay are not
    qint64 totalCents = 0;         // of its live orders: a cancelled order's total leaves it
    qint64 balanceShareCents = 0;  // the balance's part of an online payment, held at submission
    bool balanceOffered = true;    // paying it again offers the balance (one seeded order shows none)
    QJsonArray orders;      // the "orders" of the pay answer
    QJsonObject address;
    QList<QJsonObject> rows;  // my orders' rows of its orders; status and payment are read from the trade
    QStringList cancelled;    // its orders cancelled before payment
    QMap<QString, QString> shippers;  // order id -> the shipper the pay centre named for its goods
    qint64 dueCents() const { return totalCents - balanceShareCents; }  // what the gateway is asked
    // The balance's part of one of its orders: the balance goes to its live orders in turn, each
    // taking at most its total; a cancelled order holds none.
    qint64 balanceShareOf(const QString &orderID) const;
    bool allCancelled() const { return !orders.isEmpty() && cancelled.size() >= orders.size(); }
    // Its orders that still stand, as the pay answers list them.
    QJsonArray liveOrders() const;
    // Cancels one unpaid order: its total leaves the trade and its balance share goes back to
    // the balance, which is answered.
    qint64 cancel(const QString &orderID);
    // One of its orders as a trade of its own, under the order's number: its total and row, and
    // the share of the balance it holds.
    ShopOrder alone(const QString &orderID) const;
};

struct ShopSession {
    QList<QJsonObject> cart;            // lines as "cart/show.json" lists them
    QMap<QString, QString> express;     // cart key -> "EMS" or "Express"
    QMap<QString, QString> promoCards;  // cart key -> card number applied
    QMap<QString, ShopOrder> orders;    // by trade id

    // A trade by its own number, or by the number of one of its orders (my orders' pay again
    // names the order); null when neither.
    const ShopOrder *tradeNamed(const QString &id) const {
        if (auto found = orders.find(id); found != orders.end()) return &*found;
        for (const ShopOrder &trade : orders)
            for (const QJsonValue &order : trade.orders)
                if (!id.isEmpty() && order.toObject().value("order_id").toString() == id) return &trade;
        return nullptr;
    }
    ShopOrder *tradeNamed(const QString &id) { return const_cast<ShopOrder *>(std::as_const(*this).tradeNamed(id)); }
    // What a payment under this name pays: the trade by its number, or the one order my orders
    // names (since the trade's number was replaced by the order's), apart from the other orders
    // of its unpaid trade; none when neither.
    std::optional<ShopOrder> payment(const QString &id) const;
    // The same for a road that pays it: the named order leaves its trade for a trade of its own
    // (with its row and held balance share), so that it is paid alone.
    ShopOrder *payable(const QString &id);
    qint64 balanceCents = 5250;
    bool mobileVerified = false;        // set by the phone check; balance payments need it
    QMap<QString, QString> usedCoupons;  // card number -> the order it paid off, until cancelled
    qint64 lastSeen = 0;                 // the shop's clock at the shopper's latest request
};

class ShopState {
public:
    explicit ShopState(const SandboxServer &server);

    // Everything below runs under this lock (handlers and tests that look at the state).
    std::recursive_mutex &mutex() { return m_mutex; }

    // The key the request names its shopper by: "tk:<token>", else "PHPSESSID:<id>", else "guest"
    // (only a request made without the server, which gives every request one of the cookies).
    static QString sessionKey(const SandboxRequest &request);
    // A request with neither cookie starts a guest session of its own: it is given a new
    // "PHPSESSID", answered as the cookie to set.
    static QList<QByteArray> startGuestSession(SandboxRequest &request);
    // The shopper's session; a new one starts with an empty cart. A known login token is its
    // account's one session, whichever login handed it out.
    ShopSession &session(const SandboxRequest &request);
    ShopSession &session(const QString &key);
    // The same, none for a login token the shop does not know (a forgotten login, which handlers
    // answer with error "506").
    ShopSession *sessionFor(const SandboxRequest &request);
    // At a login: the session the request came from (a guest's, as a rule) hands its cart lines
    // to the account's, as a shop keeps a guest's cart, and is left empty; the account keeps its
    // own lines too.
    void carryCart(const SandboxRequest &request, const QString &toKey);
    // A submitted trade of any session, by its number or one of its orders' (the payment page is
    // opened without the login cookies), as ShopSession::payable takes it.
    ShopOrder *findTrade(const QString &tradeID);

    // Guests come with every installation and never say goodbye, so the shop lets the idle ones
    // go: one holding nothing (no cart, no orders) after kIdleGuestSeconds without a request, one
    // with a cart or orders after kIdleHoldingGuestSeconds, and of those holding nothing only the
    // latest kMaxEmptyGuests stay (one that comes back finds the empty cart it left). Run as a
    // new guest starts, before its handler: no handler is running then, so no session in use goes.
    static constexpr qint64 kIdleGuestSeconds = 30 * 60;
    static constexpr qint64 kIdleHoldingGuestSeconds = 7 * 24 * 3600;
    static constexpr qsizetype kMaxEmptyGuests = 1000;
    void forgetIdleGuests();
    // The session keys ("PHPSESSID:<id>") of the guests kept.
    QStringList guests();

    // A fixture's "data" (origin filled in); an empty object when missing or not an object.
    QJsonObject fixtureData(const QString &path) const;
    QJsonValue fixtureValue(const QString &path) const;

    QString nextTradeID();
    QString nextOrderID();

    const SandboxServer &server() const { return m_server; }
    // The shop's present when it opened: its sales are dated once from it, so their ends stay
    // put while the present moves on.
    qint64 openedAt() const { return m_openedAt; }

    // Accounts, addresses, orders, the bound phone, the magic box and likes (under mutex()).
    ShopAccounts accounts;

    // A refusal tests choose for the next order submission (e.g. "库存不足"); used once.
    QString nextPayRefusal;

private:
    const SandboxServer &m_server;
    const qint64 m_openedAt;
    std::recursive_mutex m_mutex;
    QMap<QString, ShopSession> m_sessions;
    int m_tradeCounter = 0;
    int m_orderCounter = 9000300;  // past the fixtures' orders, so a new order is never mistaken for one
};

// The shop's present in Unix seconds: the system's, or a moment it was fixed at, so that pictures
// of the client on a fixed clock read the same on any day.
namespace ShopClock {
qint64 now();
void fixAt(qint64 seconds);
// The first and last present at which every time the shop dates from its present or its opening
// (its details' sale times, its brand sales' ends, its own coupons and prizes) falls from
// 2000-01-01 to 2100-01-01 00:00 UTC, the times the client reads, with the fixtures in this folder.
std::pair<qint64, qint64> readableMoments(const QString &fixturesDir);
}  // namespace ShopClock

// Money as the API writes it ("89.00") and back, in cents.
namespace ShopMoney {
qint64 cents(const QJsonValue &text);
QString text(qint64 cents);
}  // namespace ShopMoney

// One page of a list as the API pages it: "rows" (each entry as `row` makes it) and "rowCount",
// "rowsPerPage", "pageIndex", "pageNumber" and "pageCount" as text. Pages count from 1.
namespace ShopPaging {
template <class List, class Row>
QJsonObject page(const List &all, int page, int perPage, Row row) {
    QJsonArray rows;
    for (qsizetype i = qsizetype(page - 1) * perPage; i < all.size() && rows.size() < perPage; ++i)
        rows.append(row(all.at(i)));
    const qsizetype count = all.size();
    return QJsonObject{{"rows", rows},
                       {"rowCount", QString::number(count)},
                       {"rowsPerPage", QString::number(perPage)},
                       {"pageIndex", QString::number(page)},
                       {"pageNumber", QString::number(page)},
                       {"pageCount", QString::number((count + perPage - 1) / perPage)}};
}
}  // namespace ShopPaging

// Answers of the shop handlers.
namespace ShopReply {
SandboxReply ok(const QJsonValue &data, const QString &message = {});
SandboxReply refused(const QString &message, const QJsonValue &data = QJsonValue::Null);
}  // namespace ShopReply

// The catalogue as the cart sees it.
namespace ShopCatalog {
// A new cart line (quantity 0) for a size of a deal, brand-sale product, exchange gift or mall
// product; none with the refusal text when it cannot be bought.
std::optional<QJsonObject> cartLine(const ShopState &state, const QString &sku, const QString &hashID,
                                    QString *refusal);
// Ids that may name a fixture: letters, digits, "_" and "-".
bool isPlainID(const QString &id);
// The "mall/detail.json" data of a product of the mall catalogue ("mall/filter.json"): its list
// row with one size in stock, "SKU" and its id; else the prize product of that id (below).
// Empty for an id neither lists.
QJsonObject mallCatalogueDetail(const ShopState &state, const QString &productID);
// Every product of the mall catalogue as its list row, in catalogue order.
QList<QJsonObject> mallCatalogueRows(const ShopState &state);
// The mall home's "hot_products": the first three rows of the hot list ("mall/hotproducts.json").
QJsonArray mallHomeHotProducts(const ShopState &state);
// The same product found by the sku of its size; empty when no catalogue size has it.
QJsonObject mallCatalogueDetailBySku(const ShopState &state, const QString &sku);
// A product's page of reports as the review host answers it: its own pages when it has them,
// else none (an empty page with zero counts).
QJsonObject reportsPage(const ShopState &state, const QString &productID, int page);
// How many reports a product has: what its detail's "product_reports_number" says.
int reportCount(const ShopState &state, const QString &productID);
// The "mall/detail.json" data of a product a magic-box prize, card or scan names ("SKU" and its
// id for its one size); empty for an id no prize names.
QJsonObject prizeProductDetail(const ShopState &state, const QString &productID);
}  // namespace ShopCatalog

// The coupons a shopper holds: the shop's own (the fixtures', three dated from its opening and the
// ones made to fill the list) and those its magic-box prizes won. One set answers 我的现金券, the
// cart's and the magic box's lists and the cart's use of a coupon.
namespace ShopCoupons {
// What a coupon's name says it takes off and from what amount of goods ("满299元立减50元" is 50
// from 299, "5元现金券" is 5 from nothing); none when its name says no amount.
struct Terms {
    qint64 amountCents = 0;
    qint64 minimumCents = 0;
};
std::optional<Terms> termsOf(const QString &name);
// Every coupon the account holds, each once, in the order 我的现金券 lists them, its "status" as
// it stands for this shopper: "unused", "used" (by one of its orders, "used_order_id" set),
// "expired" or "unactivated".
QList<QJsonObject> held(const ShopState &state, const ShopAccount *account, const ShopSession &session);
// The unused ones the cart's list offers (box false) or the magic box's, the ones it gave (box
// true); the fixtures offer one coupon in both.
QJsonArray usable(const ShopState &state, const ShopAccount *account, const ShopSession &session, bool box);
// The held coupon with this card number; empty when the account holds none.
QJsonObject find(const ShopState &state, const ShopAccount *account, const ShopSession &session, const QString &cardno);
}  // namespace ShopCoupons

// The cart's answers, shared by the cart and checkout handlers.
namespace ShopCart {
// The "data" of "cart/show.json" for the session's cart.
QJsonObject show(const ShopState &state, const ShopSession &session);
// Whether the goods reach the amount for which the shop adds its free gift.
bool earnsFreeGift(const ShopSession &session);
// The cart's pieces as its answer counts them, the free gift included: what the badge shows.
qint64 pieces(const ShopSession &session);
// The "data" of "cart/confirmation.json": one cart per shipping group that has lines, each
// coupon valued as the account holds it. With a delivery address in a region EMS alone reaches,
// every order but the brand sale's goes by EMS.
QJsonObject confirmation(const ShopState &state, const ShopSession &session, const ShopAccount *account,
                         const QString &deliveryAddress = {});
// Whether EMS alone reaches an address ("省-市-区 街道"), as the pay centre judges it: 新疆, 西藏,
// 青海 and Inner Mongolia outside the cities express reaches.
bool emsOnlyRegion(const QString &address);
// The refusal of an exchange line whose purchase the cart no longer holds; none when every
// exchange is earned.
std::optional<QString> unearnedExchange(const ShopState &state, const ShopSession &session);
// The cart key of a line: mall products go to "mall_2", brand-sale products to "media_3",
// deals and exchanges to "deal_1".
QString cartKeyOf(const QJsonObject &line);
}  // namespace ShopCart
