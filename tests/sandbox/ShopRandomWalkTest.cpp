// Shoppers walk the shop's roads at random, seeded so that a walk can be replayed: carts,
// coupons, submissions on every gateway with and without the balance, payment, payment again,
// cancellation, receipt, every login road, logout and a forgotten login, a coupon won in the magic
// box and an order to a region EMS alone reaches. After every step the money of each shopper must
// add up, no coupon may pay off two live orders, a won coupon is held until an order uses it, every
// order a list names must open, and every answer must pass the client's own check for its path.
// The steps are weighted so that every road is taken in the seeds walked (the test fails when one
// is not); LANQI_WALK_ROADS=1 prints how often each was.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QUrlQuery>
#include <cstdio>
#include <random>

#include "api/AnswerChecks.h"
#include "api/requests/account/AccountRequests.h"
#include "api/requests/cart/CartRequests.h"
#include "api/requests/coupon/CouponRequests.h"
#include "api/requests/deal/DealRequests.h"
#include "api/requests/lottery/LotteryRequests.h"
#include "checkout/PayCenterRules.h"
#include "models/LQ_CartConfirmData.h"
#include "models/LQ_OrderItemData.h"
#include "orders/OrderChecks.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/AddressBook.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "support/TestSupport.h"

namespace {

using StrollFields = QList<QPair<QString, QString>>;

// The check a request class runs on an answer of result "1" before any screen sees it.
template <class Action>
bool requestKeeps(const QJsonObject &envelope) {
    struct Judge : Action {
        Judge() : Action(nullptr) {}
        LanqiBaseAction::AnswerUse judge(const QJsonObject &answer) {
            this->setResponseData(answer);
            return this->keepAndJudgeAnswer();
        }
    };
    Judge judge;
    return judge.judge(envelope) != LanqiBaseAction::AnswerUse::Refuse;
}

// Whether the client takes an answer of this path as the shop means it: a refusal comes with
// words (or is a forgotten login), and data of result "1" passes the check of the request
// class, or of the screen that draws it where the check is the screen's.
bool clientTakes(const QString &path, const QJsonObject &envelope) {
    if (envelope.value("result").toString() != QLatin1String("1"))
        return envelope.value("error").toString() == QLatin1String("506") ||
               !envelope.value("message").toString().trimmed().isEmpty();
    const QJsonValue data = envelope.value("data");
    if (path == QLatin1String("cart/show.json")) return requestKeeps<LanqiCartShowAction>(envelope);
    if (path == QLatin1String("promo_cards/list.json")) return requestKeeps<LanqiCouponListAction>(envelope);
    if (path == QLatin1String("deal/home_deals_v2.json")) return requestKeeps<LanqiHomeDealsAction>(envelope);
    if (path == QLatin1String("like/likes.json")) return requestKeeps<LQMyLikeListRequest>(envelope);
    if (path == QLatin1String("magic_box/surprise.json")) return requestKeeps<LQZxingRequest>(envelope);
    if (path == QLatin1String("order/order.json")) return OrderChecks::isOrderSane(LQ_OrderItemData(data));
    if (path == QLatin1String("order/orders.json")) {
        for (const QJsonValue &row : data["rows"].toArray())
            if (!row.isObject() || !OrderChecks::isOrderSane(LQ_OrderItemData(row))) return false;
        return data["rows"].isArray();
    }
    if (path == QLatin1String("cart/confirmation.json")) {
        const LQ_CartConfirmData confirmation(data);
        return !confirmation.carts().isEmpty() && PayCenterRules::amountsUsable(confirmation);
    }
    if (path == QLatin1String("account/account_info.json"))
        return AnswerChecks::isAmount(data["balance"]) && AnswerChecks::isId(data["uid"]);
    return true;
}

// One submitted trade as the walk saw it placed and paid.
struct WalkTrade {
    QString id;
    QList<QPair<QString, qint64>> orders;  // order id, total in cents
    QSet<QString> cancelled;
    qint64 shareCents = 0;  // what the balance put into its live orders
    bool paid = false;
    bool cod = false;

    qint64 liveTotal() const {
        qint64 total = 0;
        for (const auto &[id, cents] : orders)
            if (!cancelled.contains(id)) total += cents;
        return total;
    }
    // The balance goes to the live orders in turn, each taking at most its total.
    qint64 shareOf(const QString &orderID) const {
        qint64 left = shareCents;
        for (const auto &[id, cents] : orders) {
            if (cancelled.contains(id)) continue;
            const qint64 share = std::min(left, cents);
            if (id == orderID) return share;
            left -= share;
        }
        return 0;
    }
    bool live() const { return cancelled.size() < orders.size(); }
};

struct Shopper {
    QString name;
    QString password;
    QString addressID;
    bool partnerRoads = false;  // bound to partner logins (the demonstration shopper)
    QByteArray token;           // empty: logged out
    qint64 startCents = 0;
    qint64 paidInCents = 0;    // put into orders from the balance, cancelled ones included
    qint64 refundsCents = 0;   // given back to the balance by cancellations
    QList<WalkTrade> trades;
    QStringList wonCoupons;     // coupons the magic box gave it
    QString emsOnlyAddressID;   // its address in a region EMS alone reaches, once it has one
};

// An installation without a login: the session cookie the shop gave it and what it put in its cart.
struct WalkGuest {
    QString item;        // what it adds: each guest its own product
    QByteArray session;  // empty: a fresh installation
    QSet<QString> keys;  // its cart's lines
};

class ShopRandomWalkTest : public testing::Test {
protected:
    // Seeds and steps: every road taken a few times (about twenty seconds in all).
    static constexpr int kSeeds = 14;
    static constexpr int kSteps = 40;

    // A request that carries only the cookies its shopper gives: the shoppers share one manager,
    // whose cookie jar would otherwise hand one shopper's login to the others.
    static QNetworkRequest alone(const QUrl &url) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        return request;
    }

    // A form post as the client sends it with the shopper's login cookie; every answer is held to
    // the client's check for its path.
    QJsonObject post(const Shopper &shopper, const QString &path, const StrollFields &fields = {},
                     QByteArray *newToken = nullptr) {
        QByteArray body;
        for (const auto &[name, value] : fields)
            body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        QNetworkRequest request = alone(QUrl(server->baseUrl() + path));
        if (!shopper.token.isEmpty()) request.setRawHeader("Cookie", "tk=" + shopper.token);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply *reply = manager.post(request, body);
        EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        reply->deleteLater();
        if (newToken)
            for (const QNetworkCookie &cookie : reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>())
                if (cookie.name() == "tk") *newToken = cookie.value();
        const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
        EXPECT_FALSE(envelope.isEmpty()) << path.toStdString();
        EXPECT_TRUE(clientTakes(path, envelope))
            << path.toStdString() << ": " << QJsonDocument(envelope).toJson(QJsonDocument::Compact).left(600).toStdString();
        return envelope;
    }
    QJsonValue data(const Shopper &shopper, const QString &path, const StrollFields &fields = {}) {
        const QJsonObject envelope = post(shopper, path, fields);
        EXPECT_EQ(envelope["result"].toString(), "1")
            << path.toStdString() << ": " << envelope["message"].toString().toStdString();
        return envelope["data"];
    }
    QString page(const QString &url, QUrl *landed = nullptr) {
        QNetworkReply *reply = manager.get(alone(QUrl(url)));
        EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        reply->deleteLater();
        if (landed) *landed = reply->url();
        return QString::fromUtf8(reply->readAll());
    }

    void note(const QString &line) { steps << line; }
    // A road the walk took, counted over all its seeds.
    void took(const QString &road) { ++roads[road]; }

    // ---- logins

    void logIn(Shopper &shopper, int road) {
        shopper.token.clear();
        QByteArray token;
        if (!shopper.partnerRoads || road % 3 == 0) {
            post(shopper, "account/login.json",
                 {{"username", LanqiCredentials::encipher(shopper.name).value_or("")},
                  {"password", LanqiCredentials::encipher(shopper.password).value_or("")}},
                 &token);
            note(shopper.name + ": log in with the password");
            took("log in with the password");
        } else if (road % 3 == 1) {
            const QJsonObject entered =
                post(shopper, "account/ext_connect_v2.json",
                     {{"site_name", "sina_weibo"}, {"access_token", LanqiCredentials::encipher("sina_weibo-bound").value_or("")}},
                     &token);
            EXPECT_EQ(entered["data"]["status"].toString(), "success");
            note(shopper.name + ": log in as its Sina Weibo partner");
            took("log in as its partner");
        } else {
            QUrl landed;
            page(server->origin() + "/i/MobileWap/ext_connect_auth?site_name=sina_weibo&who=bound", &landed);
            token = QUrlQuery(landed).queryItemValue("tk").toLatin1();
            note(shopper.name + ": log in on the partner's web page");
            took("log in on the partner's web page");
        }
        EXPECT_FALSE(token.isEmpty());
        shopper.token = token;
    }

    // ---- the shopper's money and orders, as the shop shows them, against what the walk saw

    // Every shopper's money after every step; its orders and coupons when `orders` is set (the
    // shopper who moved, and everyone at the end: the lists cost the most to read).
    void checkShopper(const Shopper &shopper, bool orders) {
        if (shopper.token.isEmpty()) return;
        SCOPED_TRACE(shopper.name.toStdString());
        const qint64 balance = ShopMoney::cents(data(shopper, "account/account_info.json")["balance"]);
        qint64 live = 0;
        for (const WalkTrade &trade : shopper.trades)
            for (const auto &[id, cents] : trade.orders) live += trade.shareOf(id);
        // The balance plus all it paid into orders is what it started with plus the refunds; and
        // with the refunds back, the balance plus what live orders hold is what it started with.
        EXPECT_EQ(balance + shopper.paidInCents, shopper.startCents + shopper.refundsCents);
        EXPECT_EQ(balance + live, shopper.startCents) << "balance " << balance << " + held " << live;
        if (!orders) return;

        QHash<QString, QJsonObject> rows;
        QHash<QString, QString> couponUse;
        // The valid orders and the invalid ones (the cancelled among them), each its own list.
        QJsonArray listed = data(shopper, "order/orders.json", {{"status", ""}, {"rows_per_page", "200"}})["rows"].toArray();
        for (const QJsonValue &row : data(shopper, "order/orders.json", {{"status", "5"}, {"rows_per_page", "200"}})["rows"].toArray())
            listed.append(row);
        for (const QJsonValue &value : std::as_const(listed)) {
            const QJsonObject row = value.toObject();
            const QString id = row["order_id"].toString();
            rows.insert(id, row);
            // Every order a list names opens as itself (looked at again when its state changes).
            const QString seen = shopper.name + '/' + id + '/' + row["status"].toString() + '/' + row["payment_status"].toString();
            if (!opened.contains(seen)) {
                opened << seen;
                EXPECT_EQ(data(shopper, "order/order.json", {{"order_id", id}})["order_id"].toString(), id);
            }
            const QString coupon = row["promo_cards"].toString();
            if (!coupon.isEmpty() && row["status"].toString() != "0") {
                EXPECT_FALSE(couponUse.contains(coupon)) << coupon.toStdString() << " paid off " << id.toStdString()
                                                         << " and " << couponUse.value(coupon).toStdString();
                couponUse.insert(coupon, id);
            }
        }
        // A coupon a live order of the walk used is listed as used by it, and not as usable.
        QHash<QString, QString> usedBy;
        for (const QJsonValue &coupon :
             data(shopper, "promo_cards/list.json", {{"status", "used"}, {"page", "1"}, {"rows_per_page", "100"}})["rows"].toArray())
            usedBy.insert(coupon["cardno"].toString(), coupon["used_order_id"].toString());
        QSet<QString> unused;
        for (const QJsonValue &coupon :
             data(shopper, "promo_cards/list.json", {{"status", "activated"}, {"page", "1"}, {"rows_per_page", "100"}})["rows"].toArray()) {
            EXPECT_FALSE(usedBy.contains(coupon["cardno"].toString())) << coupon["cardno"].toString().toStdString();
            unused << coupon["cardno"].toString();
        }
        checkWonCoupons(shopper, usedBy, unused);
        for (const WalkTrade &trade : shopper.trades)
            for (const auto &[id, cents] : trade.orders) {
                const QString coupon = rows.value(id)["promo_cards"].toString();
                if (!coupon.isEmpty() && !trade.cancelled.contains(id)) {
                    EXPECT_EQ(usedBy.value(coupon), id) << coupon.toStdString();
                }
            }
        for (const WalkTrade &trade : shopper.trades) {
            for (const auto &[id, cents] : trade.orders) {
                SCOPED_TRACE(id.toStdString());
                const QJsonObject row = rows.value(id);
                ASSERT_FALSE(row.isEmpty());
                const bool cancelled = trade.cancelled.contains(id);
                EXPECT_EQ(row["status"].toString(), cancelled ? "0" : trade.paid ? "2" : "1");
                if (trade.paid && !cancelled) {
                    EXPECT_EQ(ShopMoney::cents(row["balance_paid_amount"]), trade.shareOf(id));
                }
            }
            // What is still due is the live orders' total less the balance they hold.
            if (!trade.paid && !trade.cod && trade.live()) {
                const QJsonObject shown = post(shopper, "cart/pay_show.json", {{"order_id", trade.id}});
                EXPECT_EQ(ShopMoney::cents(shown["data"]["total_price"]), trade.liveTotal() - trade.shareCents) << trade.id.toStdString();
            }
        }
    }

    // ---- guests and likes

    // A form post of a guest installation, with the session cookie it keeps; held to the client's
    // checks as every answer is.
    QJsonObject postAsGuest(WalkGuest &guest, const QString &path, const StrollFields &fields = {},
                            QByteArray *newToken = nullptr) {
        QByteArray body;
        for (const auto &[name, value] : fields)
            body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        QNetworkRequest request = alone(QUrl(server->baseUrl() + path));
        if (!guest.session.isEmpty()) request.setRawHeader("Cookie", "PHPSESSID=" + guest.session);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply *reply = manager.post(request, body);
        EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        reply->deleteLater();
        for (const QNetworkCookie &cookie : reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>()) {
            if (cookie.name() == "PHPSESSID" && guest.session.isEmpty()) guest.session = cookie.value();
            if (cookie.name() == "tk" && newToken) *newToken = cookie.value();
        }
        EXPECT_FALSE(guest.session.isEmpty()) << path.toStdString() << ": the shop gave the guest no session";
        const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
        EXPECT_TRUE(clientTakes(path, envelope))
            << path.toStdString() << ": " << QJsonDocument(envelope).toJson(QJsonDocument::Compact).left(600).toStdString();
        return envelope;
    }
    static QSet<QString> goodsOf(const QJsonObject &cartAnswer) {
        QSet<QString> keys;
        for (const QJsonValue &line : cartAnswer["data"]["cart"].toArray())
            if (line["item_key"].toString() != "k_free_gift") keys << line["item_key"].toString();
        return keys;
    }

    // A guest fills its own cart, looks at it (only its own goods), or logs in as a shopper: its
    // goods join the account's cart and leave its own, and the installation starts afresh.
    void guestStep(Shopper &shopper) {
        WalkGuest &guest = guests[int(roll() % quint32(guests.size()))];
        const QString who = guest.item.section(',', 1, 1) + " guest";
        switch (roll() % 3) {
        case 0: {
            const QJsonObject added = postAsGuest(guest, "cart/add.json", {{"items", guest.item}});
            took("a guest adds to its cart");
            note(who + ": add " + guest.item + " -> " + added["message"].toString());
            if (added["result"].toString() == "1") guest.keys << "k_" + guest.item.section(',', 1, 1);
            break;
        }
        case 1:
            took("a guest looks at its cart");
            note(who + ": look at its cart");
            EXPECT_EQ(goodsOf(postAsGuest(guest, "cart/show.json")), guest.keys) << who.toStdString();
            break;
        default: {
            QByteArray token;
            const QJsonObject entered =
                postAsGuest(guest, "account/login.json",
                            {{"username", LanqiCredentials::encipher(shopper.name).value_or("")},
                             {"password", LanqiCredentials::encipher(shopper.password).value_or("")}},
                            &token);
            took("a guest logs in");
            note(who + ": log in as " + shopper.name + " -> " + entered["message"].toString());
            ASSERT_FALSE(token.isEmpty());
            const QByteArray session = guest.session;
            shopper.token = token;
            const QSet<QString> joined = goodsOf(post(shopper, "cart/show.json"));
            for (const QString &key : std::as_const(guest.keys)) EXPECT_TRUE(joined.contains(key)) << key.toStdString();
            // The guest's session keeps nothing: a later login from it takes nothing again.
            WalkGuest after{guest.item, session, {}};
            EXPECT_TRUE(goodsOf(postAsGuest(after, "cart/show.json")).isEmpty()) << who.toStdString();
            guest = WalkGuest{guest.item, {}, {}};
            break;
        }
        }
    }

    // A logged-in shopper likes a product from its detail: its like list shows it by its name and,
    // while it is on sale, the row opens the same product.
    void likeStep(Shopper &shopper) {
        if (shopper.token.isEmpty()) return;
        struct Liked {
            const char *path, *field, *id;
        };
        static const Liked products[] = {{"deal/detail.json", "hash_id", "hd1001"}, {"deal/detail.json", "hash_id", "hd1010"},
                                         {"deal/detail.json", "hash_id", "hd0905"}, {"mall/detail.json", "product_id", "3004"},
                                         {"mall/detail.json", "product_id", "3012"}, {"mall/detail.json", "product_id", "3037"}};
        const Liked &liked = products[roll() % std::size(products)];
        const QJsonObject detail = data(shopper, liked.path, {{liked.field, liked.id}}).toObject();
        const QString productID = detail["product_id"].toString();
        const QJsonObject added = post(shopper, "like/add.json", {{"product_id", productID}});
        took("a like from a detail");
        note(shopper.name + ": like " + productID + " from its detail -> " + added["message"].toString());
        QJsonObject row;
        for (const QJsonValue &value : data(shopper, "like/likes.json", {{"currPage", "1"}, {"rowsPerPage", "100"}})["rows"].toArray())
            if (value["product_id"].toString() == productID) row = value.toObject();
        ASSERT_FALSE(row.isEmpty()) << productID.toStdString();
        EXPECT_EQ(row["name"], detail["product_name"]);
        if (row["sale_type"].toString() != "1") return;
        const QJsonObject opened = row["hash_id"].toString().isEmpty()
                                       ? data(shopper, "mall/detail.json", {{"product_id", productID}}).toObject()
                                       : data(shopper, "deal/detail.json", {{"hash_id", row["hash_id"].toString()}}).toObject();
        EXPECT_EQ(opened["product_id"].toString(), productID);
    }

    // The roads beside the shoppers' own steps: a guest's, or a like.
    void sideRoad(Shopper &shopper) {
        if (roll() % 2)
            guestStep(shopper);
        else
            likeStep(shopper);
    }

    // ---- steps

    QString randomOf(const QStringList &list) {
        return list.isEmpty() ? QString() : list.at(int(roll() % quint32(list.size())));
    }

    WalkTrade *openTrade(Shopper &shopper, bool onlyUnpaidOnline) {
        QList<WalkTrade *> open;
        for (WalkTrade &trade : shopper.trades)
            if (trade.live() && (!onlyUnpaidOnline || (!trade.paid && !trade.cod))) open << &trade;
        return open.isEmpty() ? nullptr : open.at(int(roll() % quint32(open.size())));
    }

    // Submits the cart to the shopper's address, or to the one given (by an online gateway when
    // asked, as the pay centre offers no cash on delivery there).
    void submit(Shopper &shopper, const QString &addressID = {}, bool online = false) {
        // Mostly the web gateway with the balance: the trades whose share of the balance is held.
        const QString gateway = online ? randomOf({"Balance", "AlipayMobile", "AlipayMobile"})
                                       : randomOf({"Balance", "COD", "AlipayMobile", "AlipayMobile", "AlipayMobile"});
        const bool useBalance = roll() % 3;
        const QJsonObject answer = post(shopper, "cart/pay.json",
                                        {{"address_id", addressID.isEmpty() ? shopper.addressID : addressID},
                                         {"gateway", gateway},
                                         {"use_balance", useBalance ? "1" : ""},
                                         {"prefer_delivery_day", randomOf({"", "weekday", "weekend"})}});
        note(shopper.name + ": submit by " + gateway + (useBalance ? " with the balance" : "") + " -> " +
             answer["message"].toString());
        if (answer["result"].toString() != "1") return;
        const QJsonObject paid = answer["data"].toObject();
        WalkTrade trade;
        trade.id = paid["order_id"].toString();
        for (const QJsonValue &order : paid["orders"].toArray())
            trade.orders.append({order["order_id"].toString(), ShopMoney::cents(order["total_price"])});
        trade.shareCents = ShopMoney::cents(paid["balance"]);
        trade.paid = paid["is_balance_payment"].toString() == "1";
        trade.cod = gateway == "COD";
        EXPECT_EQ(trade.liveTotal(), ShopMoney::cents(paid["total_price"]));
        // A trade left unpaid never has its whole total held: the gateway is asked for the rest.
        if (!trade.paid && !trade.cod) {
            EXPECT_LT(trade.shareCents, trade.liveTotal());
        }
        if (trade.paid) {
            EXPECT_EQ(trade.shareCents, trade.liveTotal());
        }
        shopper.paidInCents += trade.shareCents;
        shopper.trades << trade;
        took("submit by " + gateway);
        if (!trade.paid && trade.shareCents > 0) took("submit holding a balance share");
        for (const QJsonValue &order : paid["orders"].toArray())
            if (ShopMoney::cents(order["promo_card_discount_price"]) > 0) took("an order paid off by a coupon");
    }

    void payOnline(Shopper &shopper) {
        WalkTrade *trade = openTrade(shopper, true);
        if (!trade) return;
        const qint64 due = trade->liveTotal() - trade->shareCents;
        if (roll() % 2) {
            EXPECT_EQ(ShopMoney::cents(data(shopper, "cart/alipay_ms_sign.json", {{"order_id", trade->id}})["total_fee"]), due);
        }
        const QString url = data(shopper, "cart/wap_pay.json", {{"order_id", trade->id}})["url"].toString();
        EXPECT_TRUE(page(url).contains(QStringLiteral("应付金额：￥") + ShopMoney::text(due)));
        page(server->origin() + "/alipay/wap_done.html?out_trade_no=" + QUrlQuery(QUrl(url)).queryItemValue("out_trade_no"));
        trade->paid = true;
        note(shopper.name + ": pay " + trade->id + " on the web");
        took(trade->shareCents > 0 ? "pay online with a balance share" : "pay online");
        const QJsonObject status = data(shopper, "cart/payment_status.json", {{"order_id", trade->id}}).toObject();
        EXPECT_EQ(status["status"].toString(), "success");
        EXPECT_EQ(ShopMoney::cents(status["real_payment_balance_amount"]), trade->shareCents);
    }

    void payAgain(Shopper &shopper) {
        WalkTrade *trade = openTrade(shopper, true);
        if (!trade) return;
        // Mostly a trade of several orders, when there is one: one of them is paid alone.
        QList<WalkTrade *> several;
        for (WalkTrade &each : shopper.trades)
            if (each.live() && !each.paid && !each.cod && each.orders.size() > 1) several << &each;
        if (!several.isEmpty() && roll() % 2) trade = several.at(int(roll() % quint32(several.size())));
        QStringList live;
        for (const auto &[id, cents] : trade->orders)
            if (!trade->cancelled.contains(id)) live << id;
        // My orders name an order; the pay centre the trade.
        const QString named = roll() % 3 ? randomOf(live) : trade->id;
        const QJsonObject shown = data(shopper, "cart/pay_show.json", {{"order_id", named}}).toObject();
        // The screen names what the shopper tapped, and so does the payment.
        EXPECT_EQ(shown["order_id"].toString(), named);
        const QString gateway = randomOf({"AlipayMobile", "AlipayMobile", "Balance"});
        const bool useBalance = roll() % 2;
        // An order named of a trade of several is paid alone: it leaves its trade with its share
        // for a trade of its own, and the screen asks that order's due.
        if (named != trade->id && trade->orders.size() > 1) {
            WalkTrade alone;
            alone.id = named;
            for (const auto &order : std::as_const(trade->orders))
                if (order.first == named) alone.orders << order;
            alone.shareCents = trade->shareOf(named);
            trade->shareCents -= alone.shareCents;
            trade->orders.removeIf([&named](const auto &order) { return order.first == named; });
            shopper.trades << alone;
            trade = &shopper.trades.last();
            took("pay again one order of several");
        }
        EXPECT_EQ(ShopMoney::cents(shown["total_price"]), trade->liveTotal() - trade->shareCents) << named.toStdString();
        const QJsonObject answer = post(shopper, "cart/pay.json",
                                        {{"order_id", shown["order_id"].toString()}, {"use_balance", useBalance ? "1" : ""}, {"gateway", gateway}});
        note(shopper.name + ": pay " + named + " again by " + gateway + (useBalance ? " with the balance" : "") + " -> " +
             answer["message"].toString());
        if (answer["result"].toString() != "1") return;
        EXPECT_EQ(answer["data"]["order_id"].toString(), named);
        took(named == trade->id ? "pay again naming the trade" : "pay again naming an order");
        const qint64 used = ShopMoney::cents(answer["data"]["balance"]);
        trade->shareCents += used;
        shopper.paidInCents += used;
        trade->paid = answer["data"]["is_balance_payment"].toString() == "1";
        if (trade->paid) {
            EXPECT_EQ(trade->shareCents, trade->liveTotal());
        } else {
            EXPECT_LT(trade->shareCents, trade->liveTotal());
        }
    }

    void cancel(Shopper &shopper) {
        // An order of the walk's, or any the list names.
        QStringList listed;
        for (const QJsonValue &row : data(shopper, "order/orders.json", {{"status", ""}, {"rows_per_page", "200"}})["rows"].toArray())
            listed << row["order_id"].toString();
        QString id = randomOf(listed);
        if (WalkTrade *trade = roll() % 2 ? openTrade(shopper, false) : nullptr) id = trade->orders.first().first;
        // Mostly an order holding a share of the balance, when there is one: its share must come back.
        QStringList holding;
        for (const WalkTrade &trade : std::as_const(shopper.trades))
            for (const auto &[order, cents] : trade.orders)
                if (!trade.paid && !trade.cancelled.contains(order) && trade.shareOf(order) > 0) holding << order;
        if (!holding.isEmpty() && roll() % 3) id = randomOf(holding);
        if (id.isEmpty()) return;
        const QJsonObject answer = post(shopper, "order/cancel.json", {{"order_id", id}});
        note(shopper.name + ": cancel " + id + " -> " + answer["message"].toString());
        qint64 share = 0;
        for (WalkTrade &trade : shopper.trades)
            for (const auto &[order, cents] : trade.orders)
                if (order == id && answer["result"].toString() == "1") {
                    EXPECT_FALSE(trade.paid);
                    share = trade.shareOf(id);
                    trade.cancelled << id;
                    trade.shareCents -= share;
                }
        // Its own share comes back, and only when it is cancelled (the balance is read after the step).
        shopper.refundsCents += share;
        if (answer["result"].toString() == "1") took(share > 0 ? "cancel returning a balance share" : "cancel");
    }

    void receipt(Shopper &shopper) {
        QList<QJsonObject> shipped;
        for (const QJsonValue &row : data(shopper, "order/orders.json", {{"status", "3"}, {"rows_per_page", "200"}})["rows"].toArray())
            shipped << row.toObject();
        if (shipped.isEmpty()) return;
        const QJsonObject order = shipped.at(int(roll() % quint32(shipped.size())));
        const QString product = order["item_details"].toArray().first()["product_id"].toString();
        const QJsonObject answer = post(shopper, "order/comment_order.json",
                                        {{"order_id", order["order_id"].toString()}, {"product_id", product},
                                         {"rating_overall", "5"}, {"rating_product", "4"}, {"rating_logistic", "5"},
                                         {"rating_service", "5"}, {"comments", QStringLiteral("很好用")}});
        note(shopper.name + ": confirm receipt of " + order["order_id"].toString() + " -> " + answer["message"].toString());
        if (answer["result"].toString() == "1") took("confirm receipt");
    }

    void cartStep(Shopper &shopper, int kind) {
        if (kind == 0) {
            // Now and then a deal and a mall product at once: a cart of two orders.
            const QString item = randomOf({"SKU2001,hd1001,", "SKU2001,hd1001,", mallSku + ",,", "SKU2001,hd1001,1;" + mallSku + ",,"}) +
                                 QString::number(1 + roll() % 3);
            note(shopper.name + ": add " + item + " -> " + post(shopper, "cart/add.json", {{"items", item}})["message"].toString());
            took("add to the cart");
        } else if (kind == 1) {
            QStringList keys;
            for (const QJsonValue &line : data(shopper, "cart/show.json")["cart"].toArray()) keys << line["item_key"].toString();
            const QString key = randomOf(keys);
            if (key.isEmpty()) return;
            const QString quantity = QString::number(roll() % 4);
            note(shopper.name + ": set " + key + " to " + quantity + " -> " +
                 post(shopper, "cart/update.json", {{"item_key", key}, {"quantity", quantity}})["message"].toString());
            took("set a quantity");
        } else if (kind == 2) {
            QStringList cards;
            // A cart the confirmation has, mostly.
            QStringList keys;
            const QJsonObject confirmation = post(shopper, "cart/confirmation.json");
            for (const QJsonValue &cart : confirmation["data"]["cart"].toArray()) keys << cart["cart_key"].toString();
            const QString key = roll() % 4 && !keys.isEmpty() ? randomOf(keys) : randomOf({"deal_1", "mall_2"});
            const QString list = randomOf({"promo_cards/list_for_cart.json", "promo_cards/magic_box_list.json"});
            for (const QJsonValue &coupon : data(shopper, list, {{"cart_key", key}}).toArray())
                cards << coupon["cardno"].toString();
            // Now and then a card typed by hand: one of the expired or used ones.
            const QString card = roll() % 4 ? randomOf(cards) : randomOf({"LQOLD01", "LQ20261201", "LQ20261103"});
            const QJsonObject answer = post(shopper, "cart/use_promo_card.json", {{"cardno", card}, {"cart_key", key}});
            note(shopper.name + ": use coupon " + card + " on " + key + " -> " + answer["message"].toString());
            if (answer["result"].toString() == "1") took("coupon taken");
        } else {
            const QJsonObject confirmation = post(shopper, "cart/confirmation.json");
            for (const QJsonValue &cart : confirmation["data"]["cart"].toArray())
                if (!cart["promo_cardno"].toString().isEmpty()) {
                    note(shopper.name + ": take coupon " + cart["promo_cardno"].toString() + " off " + cart["cart_key"].toString());
                    took("coupon taken off");
                    data(shopper, "cart/cancel_promo_card.json",
                         {{"cardno", cart["promo_cardno"].toString()}, {"cart_key", cart["cart_key"].toString()}});
                }
        }
    }

    void step(Shopper &shopper) {
        if (shopper.token.isEmpty()) {
            logIn(shopper, int(roll() % 3));
            return;
        }
        switch (roll() % 26) {
        case 0: case 1: case 2: case 3: case 4: cartStep(shopper, 0); break;
        case 5: cartStep(shopper, 1); break;
        case 6: case 7: cartStep(shopper, 2); break;
        case 8: case 9: cartStep(shopper, 3); break;
        case 10: case 11: case 12:
            // A shopper mostly fills an empty cart before checking out.
            if (roll() % 4 && data(shopper, "cart/show.json")["cart"].toArray().isEmpty()) cartStep(shopper, 0);
            {
                const qsizetype before = shopper.trades.size();
                submit(shopper);
                // Left unpaid with several orders, one of them is mostly paid again at once from my orders.
                const WalkTrade *placed = shopper.trades.size() > before ? &shopper.trades.last() : nullptr;
                if (placed && !placed->paid && !placed->cod && placed->orders.size() > 1 && roll() % 3) payAgain(shopper);
            }
            break;
        case 13: case 14: payOnline(shopper); break;
        case 15: case 16: payAgain(shopper); break;
        case 17: case 18: cancel(shopper); break;
        case 19: receipt(shopper); break;
        case 20: logIn(shopper, int(roll() % 3)); break;
        case 21:
            note(shopper.name + ": log out");
            took("log out");
            shopper.token.clear();
            break;
        case 22: case 23: wonCouponRoad(shopper); break;
        case 24: emsOnlyRoad(shopper); break;
        default: {
            // The shop forgets the login (as after a restart): the next request of any road is
            // answered as forgotten, and the shopper logs in again.
            {
                std::lock_guard lock(state->mutex());
                state->accounts.expireLogins(shopper.name);
            }
            const QString path = randomOf({"cart/show.json", "cart/pay.json", "cart/confirmation.json", "order/orders.json",
                                           "promo_cards/list_for_cart.json", "account/account_info.json"});
            note(shopper.name + ": the shop forgets its login; it asks " + path);
            took("forgotten login");
            EXPECT_EQ(post(shopper, path, {{"order_id", "1"}, {"gateway", "AlipayMobile"}})["error"].toString(), "506");
            for (Shopper &other : shoppers)
                if (other.name == shopper.name) other.token.clear();
            break;
        }
        }
    }

    // ---- a coupon won in the magic box, used on an order

    // Draws until the box gives a coupon; then puts a won coupon the shopper still holds on the
    // mall's cart, with goods enough for its minimum, and now and then submits.
    void wonCouponRoad(Shopper &shopper) {
        QStringList held;
        for (const QJsonValue &coupon : data(shopper, "promo_cards/magic_box_list.json", {{"cart_key", "mall_2"}}).toArray())
            if (shopper.wonCoupons.contains(coupon["cardno"].toString())) held << coupon["cardno"].toString();
        if (held.isEmpty()) {
            const QJsonObject drawn = data(shopper, "magic_box/play.json").toObject();
            note(shopper.name + ": shake the magic box -> " + drawn["type"].toString() + " " + drawn["card_no"].toString());
            if (drawn["type"].toString() != "promo_card") return;
            shopper.wonCoupons << drawn["card_no"].toString();
            took("won coupon");
            return;
        }
        const QString card = randomOf(held);
        QJsonObject terms;
        for (const QJsonValue &coupon :
             data(shopper, "promo_cards/list.json", {{"status", "activated"}, {"page", "1"}, {"rows_per_page", "100"}})["rows"].toArray())
            if (coupon["cardno"].toString() == card) terms = coupon.toObject();
        EXPECT_EQ(terms["amount"].toString(), "20") << card.toStdString();
        EXPECT_EQ(terms["minimal_order_amount"].toString(), "100") << card.toStdString();
        qint64 goods = 0;
        const QJsonObject confirmation = post(shopper, "cart/confirmation.json");
        for (const QJsonValue &cart : confirmation["data"]["cart"].toArray())
            if (cart["cart_key"].toString() == "mall_2") goods = ShopMoney::cents(cart["items_amount"]);
        if (goods < ShopMoney::cents(terms["minimal_order_amount"]))
            note(shopper.name + ": add " + mallSku + " for the coupon -> " +
                 post(shopper, "cart/add.json", {{"items", mallSku + ",,1"}})["message"].toString());
        const QJsonObject answer = post(shopper, "cart/use_promo_card.json", {{"cardno", card}, {"cart_key", "mall_2"}});
        note(shopper.name + ": use the won coupon " + card + " on mall_2 -> " + answer["message"].toString());
        if (answer["result"].toString() != "1") return;
        took("won coupon taken");
        if (roll() % 3) submit(shopper);
    }

    // A won coupon is held (unused, in the box's list) until a live order uses it.
    void checkWonCoupons(const Shopper &shopper, const QHash<QString, QString> &usedBy, const QSet<QString> &unused) {
        if (shopper.wonCoupons.isEmpty()) return;
        QSet<QString> box;
        for (const QJsonValue &coupon : data(shopper, "promo_cards/magic_box_list.json", {{"cart_key", "mall_2"}}).toArray())
            box << coupon["cardno"].toString();
        for (const QString &card : shopper.wonCoupons) {
            SCOPED_TRACE(card.toStdString());
            EXPECT_NE(usedBy.contains(card), unused.contains(card));
            EXPECT_EQ(box.contains(card), unused.contains(card));
            if (usedBy.contains(card) && !wonUses.contains(shopper.name + '/' + card)) {
                wonUses << shopper.name + '/' + card;
                took("won coupon used");
            }
        }
    }

    // ---- an order to a region EMS alone reaches

    // The order costs what the pay centre shows there: each order but a brand sale's goes by EMS,
    // ten more than the confirmation's express.
    void emsOnlyRoad(Shopper &shopper) {
        if (shopper.emsOnlyAddressID.isEmpty()) {
            const auto find = [&] {
                for (const QJsonValue &address : data(shopper, "address/addresses.json").toArray())
                    if (PayCenterRules::deliveryRegion(address["address"].toString()) == PayCenterRules::EmsOnly)
                        return address["address_id"].toString();
                return QString();
            };
            shopper.emsOnlyAddressID = find();
            if (shopper.emsOnlyAddressID.isEmpty()) {
                data(shopper, "address/add.json", {{"receiver_name", QStringLiteral("卓玛")},
                                                   {"address", QStringLiteral("西藏-拉萨市-城关区 北京中路1号")},
                                                   {"mobile", "13700000002"},
                                                   {"phone", ""}});
                shopper.emsOnlyAddressID = find();
                note(shopper.name + ": add an address in 西藏");
            }
            ASSERT_FALSE(shopper.emsOnlyAddressID.isEmpty());
        }
        const QJsonObject confirmation = post(shopper, "cart/confirmation.json");
        if (confirmation["result"].toString() != "1") return;
        const QJsonObject summary = confirmation["data"]["cart_summary"].toObject();
        qint64 expected = ShopMoney::cents(summary["total_amount"]);
        QList<qint64> perOrder;
        for (const QJsonValue &cart : confirmation["data"]["cart"].toArray()) {
            const qint64 surcharge = cart["group"].toString() == "media" ? 0 : 1000;
            perOrder << ShopMoney::cents(summary[cart["cart_key"].toString()]["total_amount"]) + surcharge;
            expected += surcharge;
        }
        const qsizetype before = shopper.trades.size();
        submit(shopper, shopper.emsOnlyAddressID, true);
        if (shopper.trades.size() == before) return;
        const WalkTrade &trade = shopper.trades.last();
        EXPECT_EQ(trade.liveTotal(), expected);
        ASSERT_EQ(trade.orders.size(), perOrder.size());
        for (qsizetype i = 0; i < perOrder.size(); ++i) EXPECT_EQ(trade.orders.at(i).second, perOrder.at(i));
        took("submit to an EMS-only region");
    }

    // One walk; false when it failed (its steps are then printed).
    bool walk(quint32 seed) {
        roll.seed(seed);
        steps.clear();
        opened.clear();
        wonUses.clear();
        guests = {WalkGuest{"SKU2001,hd1001,1", {}, {}}, WalkGuest{"SKU2005,hd1005,1", {}, {}}};
        SandboxServer walkServer;
        EXPECT_NE(walkServer.start(), 0);
        server = &walkServer;
        state = std::make_shared<ShopState>(walkServer);
        registerShopHandlers(walkServer, state);

        shoppers = {Shopper{QString::fromLatin1(ShopLoginRoad::kDemoAccount), QString::fromLatin1(ShopLoginRoad::kDemoPassword),
                            "6001", true, {}, 5250, 0, 0, {}, {}, {}},
                    Shopper{"walker_new", "secret123", {}, false, {}, 0, 0, 0, {}, {}, {}},
                    Shopper{QString::fromLatin1(ShopAddressBook::kBalanceAccount), QString::fromLatin1(ShopAddressBook::kPassword),
                            "6401", false, {}, 500000, 0, 0, {}, {}, {}}};
        // The new shopper registers and gives an address; the demonstration shopper proves its phone.
        Shopper &fresh = shoppers[1];
        post(fresh, "account/register.json",
             {{"username", LanqiCredentials::encipher(fresh.name).value_or("")},
              {"password", LanqiCredentials::encipher(fresh.password).value_or("")},
              {"email", LanqiCredentials::encipher("walker@lanqi.example").value_or("")}},
             &fresh.token);
        data(fresh, "address/add.json", {{"receiver_name", QStringLiteral("陈新")},
                                         {"address", QStringLiteral("浙江省-杭州市-西湖区 文三路1号")},
                                         {"mobile", "13700000001"},
                                         {"phone", ""}});
        fresh.addressID = data(fresh, "address/addresses.json").toArray().first()["address_id"].toString();
        Shopper &demo = shoppers[0];
        logIn(demo, 0);
        data(demo, "cart/send_confirm_code.json", {{"mobile", "13912340000"}});
        QString code;
        {
            std::lock_guard lock(state->mutex());
            code = state->accounts.sentCodes.value("13912340000");
        }
        data(demo, "cart/verify.json", {{"verify_code", "abcd"}, {"confirm_code", code}});
        mallSku = data(demo, "mall/detail.json", {{"product_id", "3004"}})["size"].toArray().first()["sku"].toString();
        steps.clear();

        bool failed = HasFailure();
        for (int i = 0; i < kSteps && !failed; ++i) {
            Shopper &shopper = shoppers[int(roll() % quint32(shoppers.size()))];
            if (roll() % 8 == 0)
                sideRoad(shopper);
            else
                step(shopper);
            for (const Shopper &each : shoppers) checkShopper(each, &each == &shopper);
            failed = HasFailure();
        }
        for (Shopper &each : shoppers) {
            if (failed) break;
            if (each.token.isEmpty()) logIn(each, 0);
            checkShopper(each, true);
            failed = HasFailure();
        }
        if (qEnvironmentVariableIsSet("LANQI_WALK_STEPS")) std::printf("seed %u:\n  %s\n", seed, qPrintable(steps.join("\n  ")));
        if (failed)
            ADD_FAILURE() << "seed " << seed << " (LANQI_WALK_SEED=" << seed << " walks it alone) fails after these steps:\n"
                          << steps.join('\n').toStdString();
        state.reset();
        server = nullptr;
        return !failed;
    }

    SandboxServer *server = nullptr;
    std::shared_ptr<ShopState> state;
    QList<Shopper> shoppers;
    QString mallSku;
    std::mt19937 roll;
    QStringList steps;
    QSet<QString> opened;  // shopper/order/state already opened in this walk
    QSet<QString> wonUses;  // shopper/coupon of won coupons seen used in this walk
    QMap<QString, int> roads;  // how often each road was taken, over all seeds
    QList<WalkGuest> guests;  // two installations without a login
    QNetworkAccessManager manager;
};

TEST_F(ShopRandomWalkTest, MoneyCouponsAndOrdersAddUpOnEveryRoad) {
    // A seed named in the environment is walked alone, to replay a failure.
    bool named = false;
    const quint32 only = qEnvironmentVariable("LANQI_WALK_SEED").toUInt(&named);
    for (quint32 seed = named ? only : 1; seed <= (named ? only : quint32(kSeeds)); ++seed)
        if (!walk(seed)) break;
    if (qEnvironmentVariableIsSet("LANQI_WALK_ROADS")) {
        std::printf("%d seeds of %d steps; roads taken:\n", named ? 1 : kSeeds, kSteps);
        for (auto road = roads.cbegin(); road != roads.cend(); ++road)
            std::printf("  %4d  %s\n", road.value(), qPrintable(road.key()));
    }
    // Every road, so every check on it, is met in the seeds walked.
    if (named || HasFailure()) return;
    for (const char *road : {"add to the cart", "set a quantity", "coupon taken", "coupon taken off", "submit by Balance",
                             "submit by COD", "submit by AlipayMobile", "submit holding a balance share",
                             "an order paid off by a coupon", "pay online", "pay online with a balance share",
                             "pay again naming the trade", "pay again naming an order",
                             "pay again one order of several", "cancel",
                             "cancel returning a balance share", "confirm receipt", "log in with the password",
                             "log in as its partner", "log in on the partner's web page", "log out", "forgotten login",
                             "won coupon", "won coupon taken", "won coupon used", "submit to an EMS-only region",
                             "a guest adds to its cart", "a guest looks at its cart", "a guest logs in",
                             "a like from a detail"})
        EXPECT_GT(roads.value(QString::fromLatin1(road)), 0) << road;
}

}  // namespace
