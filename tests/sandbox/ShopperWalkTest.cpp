// A test walks the sandbox as a shopper through its HTTP API: whose orders a shopper sees, what
// paying an order again asks and takes, and the conditions the cart's promotions keep.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <functional>

#include "api/requests/account/AccountRequests.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "support/TestSupport.h"

namespace {

using WalkFields = QList<QPair<QString, QString>>;

// The guest session the shop gave this installation.
const QByteArray kInstallation = "walker-installation";

class ShopperWalkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
    }

    // A request as the client sends it, with the login cookie when there is one; the reply once
    // it has finished (deleted with the manager's next turn).
    QNetworkReply *send(const QString &url, const QByteArray *body) {
        QNetworkRequest request{QUrl(url)};
        // Only the login the test names: the manager's cookie jar would send an earlier one. The
        // installation keeps its guest session throughout, as the client keeps the shop's cookie.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setRawHeader("Cookie", "PHPSESSID=" + kInstallation + (token.isEmpty() ? QByteArray() : "; tk=" + token));
        QNetworkReply *reply = nullptr;
        if (body) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            reply = manager.post(request, *body);
        } else {
            reply = manager.get(request);
        }
        EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        reply->deleteLater();
        return reply;
    }
    // The whole envelope of a form post.
    QJsonObject post(const QString &path, const WalkFields &fields = {}) {
        QByteArray body;
        for (const auto &[name, value] : fields)
            body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        return QJsonDocument::fromJson(send(server.baseUrl() + path, &body)->readAll()).object();
    }
    // The "data" of an answer the shop gives.
    QJsonValue data(const QString &path, const WalkFields &fields = {}) {
        const QJsonObject envelope = post(path, fields);
        EXPECT_EQ(envelope["result"].toString(), "1")
            << path.toStdString() << ": " << envelope["message"].toString().toStdString();
        return envelope["data"];
    }
    // The message of an answer the shop refuses.
    QString refusal(const QString &path, const WalkFields &fields = {}) {
        const QJsonObject envelope = post(path, fields);
        EXPECT_EQ(envelope["result"].toString(), "0") << path.toStdString();
        return envelope["message"].toString();
    }
    QString page(const QString &url) { return QString::fromUtf8(send(url, nullptr)->readAll()); }

    // Registers or logs in; later requests carry the new login's cookie.
    void enter(const QString &path, const WalkFields &plain) {
        WalkFields fields;
        for (const auto &[name, value] : plain) fields << qMakePair(name, LanqiCredentials::encipher(value).value_or(""));
        token.clear();
        QByteArray body;
        for (const auto &[name, value] : fields)
            body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        QNetworkReply *reply = send(server.baseUrl() + path, &body);
        for (const QNetworkCookie &cookie : reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>())
            if (cookie.name() == "tk") token = cookie.value();
        ASSERT_FALSE(token.isEmpty()) << reply->readAll().toStdString();
    }
    void logInDemo() {
        enter("account/login.json", {{"username", QString::fromLatin1(ShopLoginRoad::kDemoAccount)},
                                     {"password", QString::fromLatin1(ShopLoginRoad::kDemoPassword)}});
    }

    QStringList orderIDs() {
        QStringList ids;
        for (const QJsonValue &row : data("order/orders.json", {{"status", ""}, {"rows_per_page", "100"}})["rows"].toArray())
            ids << row["order_id"].toString();
        return ids;
    }
    QJsonObject listed(const QString &orderID) {
        for (const QJsonValue &row : data("order/orders.json", {{"status", ""}, {"rows_per_page", "100"}})["rows"].toArray())
            if (row["order_id"].toString() == orderID) return row.toObject();
        return {};
    }
    QString balance() { return data("account/account_info.json")["balance"].toString(); }
    QJsonArray cartLines() { return data("cart/show.json")["cart"].toArray(); }

    // Pays a trade on the web payment page as the shopper does: the page names the amount it asks
    // for, and its link pays it. Answers the page's amount text.
    QString payOnTheWeb(const QString &tradeID) {
        const QString url = data("cart/wap_pay.json", {{"order_id", tradeID}})["url"].toString();
        const QString shown = page(url);
        const qsizetype at = shown.indexOf(QStringLiteral("应付金额："));
        EXPECT_GE(at, 0) << shown.toStdString();
        page(server.origin() + "/alipay/wap_done.html?out_trade_no=" + QUrlQuery(QUrl(url)).queryItemValue("out_trade_no"));
        return shown.mid(at, shown.indexOf('<', at) - at);
    }

    SandboxServer server;
    std::shared_ptr<ShopState> state;
    QNetworkAccessManager manager;
    QByteArray token;
};

// A newly registered shopper's orders are its own: the list holds only its order, and the
// fixtures' orders (another shopper's) can be neither read nor paid nor cancelled.
TEST_F(ShopperWalkTest, ANewShoppersOrdersAreItsOwn) {
    enter("account/register.json",
          {{"username", QStringLiteral("小琪测试😀")}, {"password", "secret123"}, {"email", "new@lanqi.example"}});
    EXPECT_TRUE(orderIDs().isEmpty());
    data("address/add.json", {{"receiver_name", QStringLiteral("陈新")},
                              {"address", QStringLiteral("杭州市西湖区文三路1号")},
                              {"mobile", "13700000001"},
                              {"phone", ""}});
    const QString addressID = data("address/addresses.json").toArray().first()["address_id"].toString();
    data("cart/add.json", {{"items", "SKU2001,hd1001,1"}});
    // The fixtures' shopper's address is not this shopper's to send to.
    EXPECT_EQ(refusal("cart/pay.json", {{"address_id", "6001"}, {"gateway", "COD"}, {"prefer_delivery_day", ""}}),
              QStringLiteral("请选择收货地址"));
    const QJsonObject paid =
        data("cart/pay.json", {{"address_id", addressID}, {"gateway", "COD"}, {"prefer_delivery_day", ""}}).toObject();
    const QString own = paid["orders"].toArray().first()["order_id"].toString();

    EXPECT_EQ(orderIDs(), QStringList{own});
    for (const char *status : {"0", "1", "2", "3", "4", "5", "7"})
        for (const QJsonValue &row :
             data("order/orders.json", {{"status", QString::fromLatin1(status)}, {"rows_per_page", "100"}})["rows"].toArray())
            EXPECT_EQ(row["order_id"].toString(), own) << status;
    const QJsonObject detail = data("order/order.json", {{"order_id", own}}).toObject();
    EXPECT_EQ(detail["address"]["receiver_name"].toString(), QStringLiteral("陈新"));

    struct Road {
        const char *path;
        const char *orderID;
    };
    for (const Road &road : {Road{"order/order.json", "9000201"}, Road{"order/order.json", "9000170"},
                             Road{"order/logistics.json", "9000170"}, Road{"order/cancel.json", "9000201"},
                             Road{"order/comment_order.json", "9000150"}, Road{"cart/pay_show.json", "9000201"},
                             Road{"cart/pay_show.json", "T202612110007"}, Road{"cart/pay.json", "9000201"},
                             Road{"cart/payment_status.json", "TPAID"}}) {
        SCOPED_TRACE(std::string(road.path) + " " + road.orderID);
        refusal(QString::fromLatin1(road.path), {{"order_id", QString::fromLatin1(road.orderID)},
                                                 {"gateway", "AlipayMobile"},
                                                 {"use_balance", "1"},
                                                 {"product_id", "2008"}});
    }
    EXPECT_EQ(orderIDs(), QStringList{own});

    // The fixtures' shopper keeps them.
    logInDemo();
    const QStringList demo = orderIDs();
    EXPECT_TRUE(demo.contains("9000201"));
    EXPECT_TRUE(demo.contains("9000170"));
    EXPECT_FALSE(demo.contains(own));
    EXPECT_EQ(data("order/order.json", {{"order_id", "9000201"}})["status"].toString(), "1");
}

// A trade submitted with the balance on and left unpaid: paying it again shows and asks what is
// still due, and the order reads paid afterwards.
TEST_F(ShopperWalkTest, PayingAgainATradeWithAHeldBalanceAsksWhatIsStillDue) {
    logInDemo();
    ASSERT_EQ(balance(), "52.50");
    data("cart/add.json", {{"items", "SKU2001,hd1001,1"}});
    const QJsonObject submitted = data("cart/pay.json", {{"address_id", "6001"},
                                                         {"gateway", "AlipayMobile"},
                                                         {"use_balance", "1"},
                                                         {"prefer_delivery_day", ""}})
                                      .toObject();
    ASSERT_EQ(submitted["total_price"].toString(), "89.00");  // 包邮: no express
    EXPECT_EQ(submitted["balance"].toString(), "52.50");
    const QString trade = submitted["order_id"].toString();
    const QString order = submitted["orders"].toArray().first()["order_id"].toString();
    EXPECT_EQ(balance(), "0.00");

    // My orders' 立即支付 names the order.
    const QJsonObject shown = data("cart/pay_show.json", {{"order_id", order}}).toObject();
    EXPECT_EQ(shown["total_price"].toString(), "36.50");
    EXPECT_EQ(shown["balance"].toString(), "0.00");
    const QJsonObject repaid =
        data("cart/pay.json", {{"order_id", shown["order_id"].toString()}, {"use_balance", "1"}, {"gateway", "AlipayMobile"}})
            .toObject();
    EXPECT_EQ(repaid["is_balance_payment"].toString(), "0");
    EXPECT_EQ(payOnTheWeb(shown["order_id"].toString()), QStringLiteral("应付金额：￥36.50"));

    const QJsonObject status = data("cart/payment_status.json", {{"order_id", trade}}).toObject();
    EXPECT_EQ(status["status"].toString(), "success");
    EXPECT_EQ(status["real_payment_balance_amount"].toString(), "52.50");
    EXPECT_EQ(status["real_payment_gateway_amount"].toString(), "36.50");
    EXPECT_EQ(status["success_orders"].toArray().first()["balance_paid_amount"].toString(), "52.50");
    const QJsonObject row = listed(order);
    EXPECT_EQ(row["status"].toString(), "2");
    EXPECT_EQ(row["payment_status"].toString(), "paid");
    EXPECT_EQ(row["balance_paid_amount"].toString(), "52.50");
    EXPECT_EQ(balance(), "0.00");
}

// One of my orders paid again with the balance switch on: the balance pays its part, the
// gateway is asked the rest, and the list and the detail read it paid.
TEST_F(ShopperWalkTest, PayingAgainAListedOrderTakesTheBalanceAndReadsPaid) {
    logInDemo();
    const QJsonObject shown = data("cart/pay_show.json", {{"order_id", "9000201"}}).toObject();
    EXPECT_EQ(shown["total_price"].toString(), "237.00");
    EXPECT_EQ(shown["balance"].toString(), "52.50");
    data("cart/pay.json", {{"order_id", "9000201"}, {"use_balance", "1"}, {"gateway", "AlipayMobile"}});
    EXPECT_EQ(balance(), "0.00");
    // Leaving and coming back shows what is left.
    EXPECT_EQ(data("cart/pay_show.json", {{"order_id", "9000201"}})["total_price"].toString(), "184.50");
    EXPECT_EQ(data("cart/alipay_ms_sign.json", {{"order_id", "9000201"}})["total_fee"].toString(), "184.50");
    EXPECT_EQ(listed("9000201")["status"].toString(), "1");
    EXPECT_EQ(payOnTheWeb("9000201"), QStringLiteral("应付金额：￥184.50"));

    const QJsonObject status = data("cart/payment_status.json", {{"order_id", "9000201"}}).toObject();
    EXPECT_EQ(status["status"].toString(), "success");
    EXPECT_EQ(status["success_orders"].toArray().first()["total_price"].toString(), "237.00");
    EXPECT_EQ(status["real_payment_balance_amount"].toString(), "52.50");
    EXPECT_EQ(status["real_payment_gateway_amount"].toString(), "184.50");
    EXPECT_EQ(balance(), "0.00");
    for (const QJsonObject &order : {listed("9000201"), data("order/order.json", {{"order_id", "9000201"}}).toObject()}) {
        EXPECT_EQ(order["status"].toString(), "2");
        EXPECT_EQ(order["payment_status"].toString(), "paid");
        EXPECT_EQ(order["payment_amount"].toString(), "237.00");
        EXPECT_EQ(order["balance_paid_amount"].toString(), "52.50");
    }
    EXPECT_EQ(refusal("cart/pay_show.json", {{"order_id", "9000201"}}), QStringLiteral("订单已支付"));
    EXPECT_EQ(refusal("order/cancel.json", {{"order_id", "9000201"}}), QStringLiteral("该订单不能取消"));
    // The paid order is among the paid ones and no longer among those waiting for payment.
    QStringList unpaid;
    for (const QJsonValue &row : data("order/orders.json", {{"status", "1"}, {"rows_per_page", "100"}})["rows"].toArray())
        unpaid << row["order_id"].toString();
    EXPECT_FALSE(unpaid.contains("9000201"));
}

// Paying again with the balance alone takes only what is still due after a held share.
TEST_F(ShopperWalkTest, ABalancePaymentAfterAHeldShareTakesOnlyWhatIsDue) {
    logInDemo();
    data("cart/pay_show.json", {{"order_id", "9000201"}});
    data("cart/pay.json", {{"order_id", "9000201"}, {"use_balance", "1"}, {"gateway", "AlipayMobile"}});
    {
        std::lock_guard lock(state->mutex());
        ShopSession &session = state->session(QStringLiteral("tk:") + QString::fromLatin1(token));
        session.balanceCents = 20000;
        session.mobileVerified = true;
    }
    const QJsonObject paid =
        data("cart/pay.json", {{"order_id", "9000201"}, {"use_balance", "1"}, {"gateway", "Balance"}}).toObject();
    EXPECT_EQ(paid["is_balance_payment"].toString(), "1");
    EXPECT_EQ(paid["balance"].toString(), "184.50");
    EXPECT_EQ(balance(), "15.50");
    const QJsonObject status = data("cart/payment_status.json", {{"order_id", "9000201"}}).toObject();
    EXPECT_EQ(status["real_payment_balance_amount"].toString(), "237.00");
    EXPECT_EQ(status["real_payment_gateway_amount"].toString(), "0.00");
    EXPECT_EQ(listed("9000201")["status"].toString(), "2");
}

// The free face mask of a scanned code is one piece at no cost, and stays one.
TEST_F(ShopperWalkTest, AScannedFreeGiftStaysAtOne) {
    const auto gifts = [this] {
        QJsonArray found;
        for (const QJsonValue &line : cartLines())
            if (line["item_price"].toString() == "0.00") found.append(line);
        return found;
    };
    const QJsonObject first = data("magic_box/surprise.json", {{"code", "LQ-SCAN-GIFT"}, {"key", ""}}).toObject();
    EXPECT_EQ(first["msg"].toString(), QStringLiteral("扫码成功，获得免费面膜一片！"));
    ASSERT_EQ(gifts().size(), 1);
    // Scanned again, it says the mask is in the cart already, as nothing is added.
    const QJsonObject again = data("magic_box/surprise.json", {{"code", "LQ-SCAN-GIFT"}, {"key", ""}}).toObject();
    EXPECT_EQ(again["status"].toString(), "success");
    EXPECT_EQ(again["category"].toString(), "deal");
    EXPECT_TRUE(again["msg"].toString().contains(QStringLiteral("已在购物车中"))) << again["msg"].toString().toStdString();
    ASSERT_EQ(gifts().size(), 1);
    const QJsonObject gift = gifts().first().toObject();
    EXPECT_EQ(gift["quantity"].toString(), "1");
    EXPECT_EQ(gift["user_purchase_limit"].toString(), "1");
    EXPECT_FALSE(refusal("cart/update.json", {{"item_key", gift["item_key"].toString()}, {"quantity", "2"}}).isEmpty());
    EXPECT_EQ(gifts().first()["quantity"].toString(), "1");
    EXPECT_EQ(data("cart/show.json")["total_quantity"].toString(), "1");
}

// A low-price exchange is bought with a purchase: it goes when its purchase goes, cannot be put
// into a cart without one, and an order of an exchange alone is refused with words.
TEST_F(ShopperWalkTest, AnExchangeGoesWithItsPurchase) {
    const auto keys = [this] {
        QStringList found;
        for (const QJsonValue &line : cartLines()) found << line["item_key"].toString();
        return found;
    };
    const auto failed = [this](const QString &items) {
        const QJsonObject envelope = post("cart/add.json", {{"items", items}});
        EXPECT_EQ(envelope["data"]["result"].toString(), "failed") << items.toStdString();
        return envelope["message"].toString();
    };
    EXPECT_FALSE(failed("SKU8001,hg8001,1").isEmpty());
    EXPECT_TRUE(keys().isEmpty());

    data("cart/add.json", {{"items", "SKU2001,hd1001,1"}});
    data("cart/add.json", {{"items", "SKU8001,hg8001,1"}});
    EXPECT_EQ(keys(), (QStringList{"k_hd1001", "k_hg8001"}));
    // The 19.90 exchange asks for 299 of goods.
    EXPECT_TRUE(failed("SKU8003,hg8003,1").contains("299"));
    data("cart/add.json", {{"items", "SKU2001,hd1001,3"}});
    data("cart/add.json", {{"items", "SKU8003,hg8003,1"}});
    EXPECT_EQ(keys(), (QStringList{"k_hd1001", "k_hg8001", "k_hg8003", "k_free_gift"}));
    // Fewer goods lose the exchange (and the gift) they no longer reach; none lose every exchange.
    data("cart/update.json", {{"item_key", "k_hd1001"}, {"quantity", "2"}});
    EXPECT_EQ(keys(), (QStringList{"k_hd1001", "k_hg8001"}));
    const QJsonObject left = data("cart/update.json", {{"item_key", "k_hd1001"}, {"quantity", "0"}}).toObject();
    EXPECT_TRUE(left["cart"].toArray().isEmpty());
    EXPECT_TRUE(keys().isEmpty());

    // A cart that still holds an exchange alone (kept from before) is not ordered.
    data("cart/add.json", {{"items", "SKU2001,hd1001,1"}});
    data("cart/add.json", {{"items", "SKU8001,hg8001,1"}});
    {
        std::lock_guard lock(state->mutex());
        state->session(QStringLiteral("PHPSESSID:") + QString::fromLatin1(kInstallation)).cart.removeFirst();
    }
    const QString refused =
        refusal("cart/pay.json", {{"address_id", "6001"}, {"gateway", "COD"}, {"prefer_delivery_day", ""}});
    EXPECT_TRUE(refused.contains(QStringLiteral("水漾补水喷雾"))) << refused.toStdString();
    EXPECT_EQ(keys(), QStringList{"k_hg8001"});
}

}  // namespace

namespace {

// The sandbox's ledger and the roads into one account, walked as the client walks them.
class ShopLedgerTest : public ShopperWalkTest {
protected:
    void setBalance(qint64 cents, bool phoneProved) {
        std::lock_guard lock(state->mutex());
        ShopSession &session = state->session(QStringLiteral("tk:") + QString::fromLatin1(token));
        session.balanceCents = cents;
        session.mobileVerified = phoneProved;
    }
    // The sku of a mall product, which goes into a cart of its own.
    QString mallSku(const QString &productID) {
        return data("mall/detail.json", {{"product_id", productID}})["size"].toArray().first()["sku"].toString();
    }
    QJsonObject submit(const QString &gateway, bool useBalance) {
        return data("cart/pay.json", {{"address_id", "6001"},
                                      {"gateway", gateway},
                                      {"use_balance", useBalance ? "1" : ""},
                                      {"prefer_delivery_day", ""}})
            .toObject();
    }
    // The coupons the pay centre offers a cart: the cart's, or the magic box's.
    QStringList cartCoupons(const QString &path = QStringLiteral("promo_cards/list_for_cart.json")) {
        QStringList cards;
        for (const QJsonValue &coupon : data(path, {{"cart_key", "deal_1"}}).toArray()) cards << coupon["cardno"].toString();
        return cards;
    }
    QStringList coupons(const QString &status) {
        QStringList cards;
        for (const QJsonValue &coupon :
             data("promo_cards/list.json", {{"status", status}, {"page", "1"}, {"rows_per_page", "100"}})["rows"].toArray())
            cards << coupon["cardno"].toString();
        return cards;
    }
};

// Cancelling an unpaid order gives back what the balance held for it: each order of a trade
// its own share, and nothing twice.
TEST_F(ShopLedgerTest, CancellingAnUnpaidOrderGivesBackItsBalanceShare) {
    enter("account/register.json", {{"username", "ledger_new"}, {"password", "secret123"}, {"email", "l@lanqi.example"}});
    data("address/add.json", {{"receiver_name", QStringLiteral("陈新")},
                              {"address", QStringLiteral("杭州市西湖区文三路1号")},
                              {"mobile", "13700000001"},
                              {"phone", ""}});
    const QString address = data("address/addresses.json").toArray().first()["address_id"].toString();
    // A new account has no balance; it is given one.
    ASSERT_EQ(balance(), "0.00");
    setBalance(5250, false);
    data("cart/add.json", {{"items", "SKU2001,hd1001,1"}});
    const QJsonObject one = data("cart/pay.json", {{"address_id", address},
                                                   {"gateway", "AlipayMobile"},
                                                   {"use_balance", "1"},
                                                   {"prefer_delivery_day", ""}})
                                .toObject();
    ASSERT_EQ(one["balance"].toString(), "52.50");
    EXPECT_EQ(balance(), "0.00");
    const QString order = one["orders"].toArray().first()["order_id"].toString();
    EXPECT_EQ(post("order/cancel.json", {{"order_id", order}})["message"].toString(), QStringLiteral("订单已取消"));
    EXPECT_EQ(balance(), "52.50");
    EXPECT_EQ(refusal("order/cancel.json", {{"order_id", order}}), QStringLiteral("该订单不能取消"));
    EXPECT_EQ(balance(), "52.50");
    // A cancelled order is paid by no road.
    EXPECT_EQ(refusal("cart/pay_show.json", {{"order_id", order}}), QStringLiteral("该订单已取消"));
    EXPECT_EQ(refusal("cart/pay.json", {{"order_id", order}, {"gateway", "AlipayMobile"}, {"use_balance", "1"}}),
              QStringLiteral("该订单已取消"));
    EXPECT_EQ(refusal("cart/wap_pay.json", {{"order_id", one["order_id"].toString()}}), QStringLiteral("该订单已取消"));
    EXPECT_EQ(balance(), "52.50");

    // A trade of two orders: the balance went to the first in full and to the second in part.
    logInDemo();
    setBalance(10000, false);
    data("cart/add.json", {{"items", "SKU2001,hd1001,1"}});
    data("cart/add.json", {{"items", mallSku("3004") + ",,1"}});
    const QJsonObject two = submit("AlipayMobile", true);
    const QJsonArray orders = two["orders"].toArray();
    ASSERT_EQ(orders.size(), 2);
    const qint64 first = ShopMoney::cents(orders[0]["total_price"]);
    const qint64 second = ShopMoney::cents(orders[1]["total_price"]);
    ASSERT_LT(first, 10000);
    ASSERT_GT(first + second, 10000);
    EXPECT_EQ(two["balance"].toString(), "100.00");
    EXPECT_EQ(balance(), "0.00");
    EXPECT_EQ(post("order/cancel.json", {{"order_id", orders[0]["order_id"].toString()}})["result"].toString(), "1");
    EXPECT_EQ(balance(), ShopMoney::text(first));
    // The second keeps its own share: paying it again asks for the rest of its total alone.
    const QJsonObject shown = data("cart/pay_show.json", {{"order_id", orders[1]["order_id"].toString()}}).toObject();
    EXPECT_EQ(shown["total_price"].toString(), ShopMoney::text(second - (10000 - first)));
    EXPECT_EQ(shown["orders"].toArray().size(), 1);
    EXPECT_EQ(post("order/cancel.json", {{"order_id", orders[1]["order_id"].toString()}})["result"].toString(), "1");
    EXPECT_EQ(balance(), "100.00");
}

// A deal and a mall product submitted together make two orders. Paying one of them again (my
// orders names the order) asks and takes that order's own due and pays that order alone, on every
// road that pays; the other order still waits and asks its own due, and the balance adds up.
TEST_F(ShopLedgerTest, PayingAgainOneOrderPaysThatOrderAlone) {
    struct Road {
        const char *name;
        bool heldShare;      // the submission held a share of the balance
        bool fromBalance;    // the road pays from the balance (else the web payment page)
        std::function<void(const QString &order)> pay;
    };
    const Road roads[] = {
        {"the balance gateway", false, true,
         [this](const QString &order) { data("cart/pay.json", {{"order_id", order}, {"gateway", "Balance"}, {"use_balance", "1"}}); }},
        {"the balance gateway after a held share", true, true,
         [this](const QString &order) { data("cart/pay.json", {{"order_id", order}, {"gateway", "Balance"}, {"use_balance", "1"}}); }},
        {"the balance payment", true, true, [this](const QString &order) { data("cart/balance_payment.json", {{"order_id", order}}); }},
        {"the web gateway the balance covers", false, true,
         [this](const QString &order) {
             data("cart/pay.json", {{"order_id", order}, {"gateway", "AlipayMobile"}, {"use_balance", "1"}});
         }},
        {"the web payment page", true, false,
         [this](const QString &order) {
             data("cart/pay.json", {{"order_id", order}, {"gateway", "AlipayMobile"}, {"use_balance", ""}});
             EXPECT_FALSE(payOnTheWeb(order).isEmpty());
         }},
    };
    enter("account/login.json", {{"username", "pay_balance"}, {"password", "lanqi123"}});
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        setBalance(10000, true);
        data("cart/add.json", {{"items", "SKU2001,hd1001,1"}});
        data("cart/add.json", {{"items", mallSku("3004") + ",,1"}});
        const QJsonObject placed = data("cart/pay.json", {{"address_id", "6401"},
                                                          {"gateway", "AlipayMobile"},
                                                          {"use_balance", road.heldShare ? "1" : ""},
                                                          {"prefer_delivery_day", ""}})
                                       .toObject();
        const QJsonArray orders = placed["orders"].toArray();
        ASSERT_EQ(orders.size(), 2);
        const QString trade = placed["order_id"].toString();
        const QString firstID = orders[0]["order_id"].toString(), secondID = orders[1]["order_id"].toString();
        const qint64 first = ShopMoney::cents(orders[0]["total_price"]), second = ShopMoney::cents(orders[1]["total_price"]);
        // The balance went to the first order in full and to the second in part.
        const qint64 firstHeld = road.heldShare ? std::min<qint64>(10000, first) : 0;
        const qint64 secondHeld = road.heldShare ? 10000 - firstHeld : 0;
        ASSERT_LT(firstHeld + secondHeld, first + second);
        setBalance(100000, true);

        const QJsonObject shown = data("cart/pay_show.json", {{"order_id", secondID}}).toObject();
        EXPECT_EQ(ShopMoney::cents(shown["total_price"]), second - secondHeld);
        ASSERT_EQ(shown["orders"].toArray().size(), 1);
        EXPECT_EQ(shown["orders"].toArray().first()["order_id"].toString(), secondID);

        road.pay(secondID);
        const qint64 taken = road.fromBalance ? second - secondHeld : 0;
        EXPECT_EQ(balance(), ShopMoney::text(100000 - taken));
        EXPECT_EQ(listed(secondID)["status"].toString(), "2");
        EXPECT_EQ(listed(secondID)["balance_paid_amount"].toString(), ShopMoney::text(road.fromBalance ? second : secondHeld));
        EXPECT_EQ(listed(firstID)["status"].toString(), "1");
        const QJsonObject secondStatus = data("cart/payment_status.json", {{"order_id", secondID}}).toObject();
        EXPECT_EQ(secondStatus["status"].toString(), "success");
        EXPECT_EQ(ShopMoney::cents(secondStatus["total_amount"]), second);

        // The other order, by its number or the trade's, asks its own due and is paid alone too.
        for (const QString &name : {firstID, trade}) {
            const QJsonObject other = data("cart/pay_show.json", {{"order_id", name}}).toObject();
            EXPECT_EQ(ShopMoney::cents(other["total_price"]), first - firstHeld) << name.toStdString();
            ASSERT_EQ(other["orders"].toArray().size(), 1);
            EXPECT_EQ(other["orders"].toArray().first()["order_id"].toString(), firstID);
        }
        const QJsonObject rest = data("cart/payment_status.json", {{"order_id", trade}}).toObject();
        EXPECT_EQ(rest["status"].toString(), "failed");
        EXPECT_EQ(ShopMoney::cents(rest["total_amount"]), first);
        data("cart/pay.json", {{"order_id", trade}, {"gateway", "Balance"}, {"use_balance", "1"}});
        EXPECT_EQ(listed(firstID)["status"].toString(), "2");
        EXPECT_EQ(balance(), ShopMoney::text(100000 - taken - (first - firstHeld)));
        // My orders lists the two where they were, the first first.
        const QStringList ids = orderIDs();
        EXPECT_EQ(ids.indexOf(secondID), ids.indexOf(firstID) + 1);
    }
}

// The web gateway with the balance on, whose balance covers the whole total, is paid by the
// balance: no trade is left asking the gateway for nothing.
TEST_F(ShopLedgerTest, ABalanceThatCoversAWebPaymentPaysIt) {
    logInDemo();
    setBalance(20000, true);
    data("cart/add.json", {{"items", "SKU2001,hd1001,1"}});
    const QJsonObject paid = submit("AlipayMobile", true);
    EXPECT_EQ(paid["is_balance_payment"].toString(), "1");
    EXPECT_EQ(paid["balance"].toString(), paid["total_price"].toString());
    const QString trade = paid["order_id"].toString();
    EXPECT_EQ(balance(), ShopMoney::text(20000 - ShopMoney::cents(paid["total_price"])));
    EXPECT_EQ(refusal("cart/pay_show.json", {{"order_id", trade}}), QStringLiteral("订单已支付"));
    EXPECT_EQ(refusal("cart/wap_pay.json", {{"order_id", trade}}), QStringLiteral("该订单无需在线支付"));
    const QJsonObject status = data("cart/payment_status.json", {{"order_id", trade}}).toObject();
    EXPECT_EQ(status["status"].toString(), "success");
    EXPECT_EQ(status["real_payment_gateway_amount"].toString(), "0.00");

    // Without the phone check it is refused as a balance payment is, and nothing is taken.
    setBalance(20000, false);
    data("cart/add.json", {{"items", "SKU2001,hd1001,1"}});
    const QJsonObject refused = post("cart/pay.json", {{"address_id", "6001"},
                                                       {"gateway", "AlipayMobile"},
                                                       {"use_balance", "1"},
                                                       {"prefer_delivery_day", ""}});
    EXPECT_EQ(refused["result"].toString(), "0");
    EXPECT_EQ(refused["data"].toString(), "verify_mobile");
    EXPECT_EQ(balance(), "200.00");

    // Paying again: a balance that has grown to cover what is due pays it all.
    setBalance(0, true);
    const QJsonObject unpaid = submit("AlipayMobile", true);
    EXPECT_EQ(unpaid["is_balance_payment"].toString(), "0");
    setBalance(20000, true);
    const QJsonObject repaid =
        data("cart/pay.json", {{"order_id", unpaid["order_id"].toString()}, {"gateway", "AlipayMobile"}, {"use_balance", "1"}})
            .toObject();
    EXPECT_EQ(repaid["is_balance_payment"].toString(), "1");
    EXPECT_EQ(refusal("cart/pay_show.json", {{"order_id", unpaid["order_id"].toString()}}), QStringLiteral("订单已支付"));
    EXPECT_EQ(balance(), ShopMoney::text(20000 - ShopMoney::cents(unpaid["total_price"])));
}

// A cash coupon pays off one order: used, it is listed as used and refused on the next cart;
// cancelling the order gives it back.
TEST_F(ShopLedgerTest, ACouponPaysOffOneOrderUntilItIsCancelled) {
    logInDemo();
    ASSERT_TRUE(cartCoupons().contains("LQ20261201"));
    ASSERT_TRUE(cartCoupons("promo_cards/magic_box_list.json").contains("LQ20261201"));
    data("cart/add.json", {{"items", "SKU2001,hd1001,2"}});
    EXPECT_EQ(post("cart/use_promo_card.json", {{"cardno", "LQ20261201"}, {"cart_key", "deal_1"}})["result"].toString(), "1");
    const QJsonObject placed = submit("COD", false);
    const QString order = placed["orders"].toArray().first()["order_id"].toString();
    EXPECT_EQ(placed["orders"].toArray().first()["promo_card_discount_price"].toString(), "20.00");

    EXPECT_FALSE(cartCoupons().contains("LQ20261201"));
    EXPECT_FALSE(cartCoupons("promo_cards/magic_box_list.json").contains("LQ20261201"));
    EXPECT_TRUE(cartCoupons("promo_cards/magic_box_list.json").contains("MB20261201"));
    EXPECT_FALSE(coupons("activated").contains("LQ20261201"));
    ASSERT_TRUE(coupons("used").contains("LQ20261201"));
    const QJsonObject used =
        data("promo_cards/list.json", {{"status", "used"}, {"page", "1"}, {"rows_per_page", "100"}})["rows"].toArray().first().toObject();
    EXPECT_EQ(used["cardno"].toString(), "LQ20261201");
    EXPECT_EQ(used["status"].toString(), "used");
    EXPECT_EQ(used["used_order_id"].toString(), order);
    data("cart/add.json", {{"items", "SKU2001,hd1001,2"}});
    EXPECT_EQ(refusal("cart/use_promo_card.json", {{"cardno", "LQ20261201"}, {"cart_key", "deal_1"}}),
              QStringLiteral("该现金券已被使用"));

    EXPECT_EQ(post("order/cancel.json", {{"order_id", order}})["result"].toString(), "1");
    EXPECT_TRUE(cartCoupons().contains("LQ20261201"));
    EXPECT_TRUE(cartCoupons("promo_cards/magic_box_list.json").contains("LQ20261201"));
    EXPECT_TRUE(coupons("activated").contains("LQ20261201"));
    EXPECT_FALSE(coupons("used").contains("LQ20261201"));
    EXPECT_EQ(post("cart/use_promo_card.json", {{"cardno", "LQ20261201"}, {"cart_key", "deal_1"}})["result"].toString(), "1");
}

// The cart lists only the coupons it can take now, and takes every one it lists once its goods
// reach the coupon's minimum; an expired code typed by hand is known and refused with its words.
TEST_F(ShopLedgerTest, TheCartListsOnlyTheCouponsItTakesNow) {
    logInDemo();
    data("cart/add.json", {{"items", "SKU2001,hd1001,4"}});
    const QJsonArray listed = data("promo_cards/list_for_cart.json", {{"cart_key", "deal_1"}}).toArray();
    ASSERT_FALSE(listed.isEmpty());
    const QJsonValue goods = data("cart/confirmation.json")["cart"].toArray().first()["items_amount"];
    QStringList cards;
    for (const QJsonValue &coupon : listed) {
        const QString cardno = coupon["cardno"].toString();
        SCOPED_TRACE(cardno.toStdString());
        cards << cardno;
        EXPECT_GT(coupon["expire_time"].toString().toLongLong(), ShopClock::now());
        ASSERT_LE(ShopMoney::cents(coupon["minimal_order_amount"]), ShopMoney::cents(goods));
        const QJsonObject taken = post("cart/use_promo_card.json", {{"cardno", cardno}, {"cart_key", "deal_1"}});
        EXPECT_EQ(taken["result"].toString(), "1") << taken["message"].toString().toStdString();
        data("cart/cancel_promo_card.json", {{"cardno", cardno}, {"cart_key", "deal_1"}});
    }
    EXPECT_TRUE(cards.contains("LQSOON01"));
    EXPECT_FALSE(cards.contains("LQOLD01"));
    EXPECT_EQ(refusal("cart/use_promo_card.json", {{"cardno", "LQOLD01"}, {"cart_key", "deal_1"}}),
              QStringLiteral("该现金券已过期"));
    EXPECT_EQ(refusal("cart/use_promo_card.json", {{"cardno", "LQNONE99"}, {"cart_key", "deal_1"}}),
              QStringLiteral("现金券不存在或不可用"));
}

// Every road into one account reaches the same orders, balance, cart, coupons and likes.
TEST_F(ShopLedgerTest, EveryLoginRoadReachesTheSameAccount) {
    logInDemo();
    data("cart/add.json", {{"items", "SKU2001,hd1001,2"}});
    data("cart/use_promo_card.json", {{"cardno", "LQ20261201"}, {"cart_key", "deal_1"}});
    const QString placed = submit("AlipayMobile", true)["orders"].toArray().first()["order_id"].toString();
    data("cart/add.json", {{"items", "SKU2001,hd1001,1"}});
    data("like/add.json", {{"product_id", "3004"}});
    const auto snapshot = [this] {
        QStringList likes;
        for (const QJsonValue &row : data("like/likes.json", {{"currPage", "1"}, {"rowsPerPage", "100"}})["rows"].toArray())
            likes << row["product_id"].toString();
        QStringList lines;
        for (const QJsonValue &line : cartLines()) lines << line["item_key"].toString() + 'x' + line["quantity"].toString();
        // One text, so that a difference reads as one.
        return QStringList{orderIDs().join(','), balance(), lines.join(','), coupons("used").join(','), likes.join(',')}
            .join(" | ")
            .toStdString();
    };
    const std::string before = snapshot();
    ASSERT_NE(before.find(placed.toStdString()), std::string::npos);
    ASSERT_NE(before.find(" | 0.00 | "), std::string::npos);

    struct Road {
        const char *name;
        std::function<void()> enter;
    };
    const Road roads[] = {
        {"password", [this] { logInDemo(); }},
        {"partner token",
         [this] {
             token.clear();
             const QByteArray body = "site_name=sina_weibo&access_token=" +
                                     QUrl::toPercentEncoding(LanqiCredentials::encipher("sina_weibo-bound").value_or(""));
             QNetworkReply *reply = send(server.baseUrl() + "account/ext_connect_v2.json", &body);
             for (const QNetworkCookie &cookie : reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>())
                 if (cookie.name() == "tk") token = cookie.value();
             ASSERT_FALSE(token.isEmpty()) << reply->readAll().toStdString();
         }},
        {"web partner page",
         [this] {
             token.clear();
             const QString page = this->page(server.origin() + "/i/MobileWap/ext_connect?site_name=sina_weibo");
             ASSERT_TRUE(page.contains(QStringLiteral("已绑定蓝琪账号的新浪微博用户")));
             QNetworkReply *reply = send(server.origin() + "/i/MobileWap/ext_connect_auth?site_name=sina_weibo&who=bound", nullptr);
             token = QUrlQuery(reply->url()).queryItemValue("tk").toLatin1();
             ASSERT_FALSE(token.isEmpty()) << reply->url().toString().toStdString();
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        road.enter();
        EXPECT_EQ(snapshot(), before);
    }
}

// A login the shop has forgotten is answered as forgotten on every road that acts for a
// shopper, the cart's and the checkout's included; the day's deals still come, marked so.
TEST_F(ShopLedgerTest, AForgottenLoginIsAnsweredAsForgottenOnEveryRoad) {
    logInDemo();
    data("cart/add.json", {{"items", "SKU2001,hd1001,1"}});
    {
        std::lock_guard lock(state->mutex());
        state->accounts.expireLogins(QString::fromLatin1(ShopLoginRoad::kDemoAccount));
    }
    const WalkFields any{{"order_id", "9000201"}, {"gateway", "AlipayMobile"}, {"use_balance", "1"},
                         {"items", "SKU2001,hd1001,1"}, {"item_key", "k_hd1001"}, {"quantity", "1"},
                         {"cart_key", "deal_1"}, {"cardno", "LQ20261201"}, {"express", "EMS"},
                         {"status", "activated"}, {"page", "1"}, {"rows_per_page", "10"},
                         {"product_id", "3004"}, {"code", "LQ-SCAN-GIFT"}, {"key", ""}, {"mobile", "13912340000"}};
    // Every path that acts for a shopper.
    for (const char *path :
         {"cart/add.json", "cart/show.json", "cart/update.json", "cart/clear.json", "cart/confirmation.json",
          "cart/update_delivery.json", "cart/use_promo_card.json", "cart/cancel_promo_card.json", "cart/pay.json",
          "cart/pay_show.json", "cart/balance_payment.json", "cart/payment_status.json", "cart/alipay_ms_sign.json",
          "cart/wap_pay.json", "cart/send_confirm_code.json", "cart/verify.json", "cart/try_bind.json",
          "cart/try_rebind.json", "promo_cards/list_for_cart.json", "promo_cards/magic_box_list.json",
          "promo_cards/list.json", "order/orders.json", "order/order.json", "order/cancel.json",
          "order/comment_order.json", "order/logistics.json", "account/account_info.json", "account/account_level.json",
          "account/ext_connect_unbind.json", "address/addresses.json", "address/address.json", "address/add.json",
          "address/update.json", "address/remove.json", "like/likes.json", "like/add.json", "like/remove.json",
          "magic_box/surprise.json", "magic_box/play.json", "magic_box/history.json", "magic_box/receive.json",
          "magic_box/pay.json", "lottery/join.json", "lottery/send_verify_code.json", "lottery/user_lottery_stage.json",
          "subscription/bind_info.json", "subscription/send_confirm_code.json", "subscription/bind_mobile.json",
          "subscription/force_bind_mobile.json", "subscription/change_send_time.json", "subscription/subscribe.json",
          "subscription/list.json", "subscription/cancel.json"}) {
        SCOPED_TRACE(path);
        const QJsonObject envelope = post(QString::fromLatin1(path), any);
        EXPECT_EQ(envelope["result"].toString(), "0");
        EXPECT_EQ(envelope["error"].toString(), "506");
    }
    // The checkout's submission too.
    const QJsonObject submitted = post("cart/pay.json", {{"address_id", "6001"}, {"gateway", "COD"}, {"prefer_delivery_day", ""}});
    EXPECT_EQ(submitted["error"].toString(), "506");
    const QJsonObject deals = post("deal/home_deals_v2.json", {{"page", "1"}});
    EXPECT_EQ(deals["error"].toString(), "506");
    EXPECT_FALSE(deals["data"]["rows"].toArray().isEmpty());
    // Logged in again, the account's cart is still there.
    logInDemo();
    EXPECT_EQ(cartLines().size(), 1);
}

}  // namespace
