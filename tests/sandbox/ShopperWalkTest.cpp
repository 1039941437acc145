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

#include "api/requests/account/AccountRequests.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "support/TestSupport.h"

namespace {

using WalkFields = QList<QPair<QString, QString>>;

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
        if (!token.isEmpty()) request.setRawHeader("Cookie", "tk=" + token);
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
    ASSERT_EQ(submitted["total_price"].toString(), "94.00");
    EXPECT_EQ(submitted["balance"].toString(), "52.50");
    const QString trade = submitted["order_id"].toString();
    const QString order = submitted["orders"].toArray().first()["order_id"].toString();
    EXPECT_EQ(balance(), "0.00");

    // My orders' 立即支付 names the order.
    const QJsonObject shown = data("cart/pay_show.json", {{"order_id", order}}).toObject();
    EXPECT_EQ(shown["total_price"].toString(), "41.50");
    EXPECT_EQ(shown["balance"].toString(), "0.00");
    const QJsonObject repaid =
        data("cart/pay.json", {{"order_id", shown["order_id"].toString()}, {"use_balance", "1"}, {"gateway", "AlipayMobile"}})
            .toObject();
    EXPECT_EQ(repaid["is_balance_payment"].toString(), "0");
    EXPECT_EQ(payOnTheWeb(shown["order_id"].toString()), QStringLiteral("应付金额：￥41.50"));

    const QJsonObject status = data("cart/payment_status.json", {{"order_id", trade}}).toObject();
    EXPECT_EQ(status["status"].toString(), "success");
    EXPECT_EQ(status["real_payment_balance_amount"].toString(), "52.50");
    EXPECT_EQ(status["real_payment_gateway_amount"].toString(), "41.50");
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
    data("magic_box/surprise.json", {{"code", "LQ-SCAN-GIFT"}, {"key", ""}});
    ASSERT_EQ(gifts().size(), 1);
    data("magic_box/surprise.json", {{"code", "LQ-SCAN-GIFT"}, {"key", ""}});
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
        state->session(QStringLiteral("guest")).cart.removeFirst();
    }
    const QString refused =
        refusal("cart/pay.json", {{"address_id", "6001"}, {"gateway", "COD"}, {"prefer_delivery_day", ""}});
    EXPECT_TRUE(refused.contains(QStringLiteral("水漾补水喷雾"))) << refused.toStdString();
    EXPECT_EQ(keys(), QStringList{"k_hg8001"});
}

}  // namespace
