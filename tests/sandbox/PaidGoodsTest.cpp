// What the shop's payment answers say of a trade's goods, as a client on loopback reads them: the
// payment status names each order's shipper as the pay centre did, and the Alipay order's
// description names the goods it pays for.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "support/TestSupport.h"

namespace {

using GoodsFields = QList<QPair<QString, QString>>;

// A cart line of a made-up deal, for a cart the catalogue has no product for.
QJsonObject madeUpDeal(const QString &key, const QString &name) {
    return QJsonObject{{"item_key", key},        {"sku_no", "SKU_" + key},      {"deal_hash_id", key},
                       {"product_id", key},      {"item_category", "deal"},     {"item_price", "10.00"},
                       {"quantity", "1"},        {"item_short_name", name},     {"attribute", ""},
                       {"user_purchase_limit", "20"}, {"image", ""}};
}

class PaidGoodsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
    }

    // The answer's data as the guest of this installation (the fixtures' shopper) gets it.
    QJsonObject data(const QString &path, const GoodsFields &fields = {}) {
        QByteArray body;
        for (const auto &[name, value] : fields)
            body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        QNetworkRequest request{QUrl(server.baseUrl() + path)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        request.setRawHeader("Cookie", "PHPSESSID=paidgoods");
        QNetworkReply *reply = manager.post(request, body);
        EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        reply->deleteLater();
        const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
        EXPECT_EQ(envelope["result"].toString(), "1") << path.toStdString() << ": " << envelope["message"].toString().toStdString();
        return envelope["data"].toObject();
    }
    // A deal (the shop's own) and a mall product of the flagship store, as the product pages put
    // them into the cart.
    void fillCart() {
        const QString sku = data("mall/detail.json", {{"product_id", "3002"}})["size"].toArray().first()["sku"].toString();
        ASSERT_FALSE(sku.isEmpty());
        for (const QString &items : {QStringLiteral("SKU2002,hd1002,1"), sku + ",,1"})
            ASSERT_EQ(data("cart/add.json", {{"items", items}})["result"].toString(), "success") << items.toStdString();
    }
    QJsonObject submit(const QString &gateway) {
        return data("cart/pay.json", {{"address_id", "6001"}, {"gateway", gateway}, {"prefer_delivery_day", ""}});
    }

    SandboxServer server;
    std::shared_ptr<ShopState> state;
    QNetworkAccessManager manager;
};

struct StatusCase {
    const char *gateway;
    const char *list;  // where the payment status lists the orders
};

class PaidGoodsStatusTest : public PaidGoodsTest, public testing::WithParamInterface<StatusCase> {};

// Each order's shipper in the payment status is the one the pay centre showed for its goods, paid
// or not.
TEST_P(PaidGoodsStatusTest, EachOrderIsShippedByWhomThePayCentreNamed) {
    fillCart();
    const QJsonArray carts = data("cart/confirmation.json")["cart"].toArray();
    ASSERT_EQ(carts.size(), 2);
    const QJsonObject placed = submit(QString::fromLatin1(GetParam().gateway));
    const QJsonArray orders = placed["orders"].toArray();
    ASSERT_EQ(orders.size(), carts.size());
    QMap<QString, QString> expected;  // order id -> the shipper its cart named
    for (qsizetype i = 0; i < orders.size(); ++i)
        expected.insert(orders[i]["order_id"].toString(), carts[i]["shipping_system_name"].toString());
    EXPECT_TRUE(expected.values().contains(QStringLiteral("花间集旗舰店")));
    EXPECT_TRUE(expected.values().contains(QStringLiteral("蓝琪自营")));

    const QJsonObject status = data("cart/payment_status.json", {{"order_id", placed["order_id"].toString()}});
    const QJsonArray listed = status[QString::fromLatin1(GetParam().list)].toArray();
    ASSERT_EQ(listed.size(), orders.size());
    for (const QJsonValue &order : listed) {
        SCOPED_TRACE(order["order_id"].toString().toStdString());
        EXPECT_EQ(order["shipping_system_name"].toString(), expected.value(order["order_id"].toString(), "?"));
    }
}

INSTANTIATE_TEST_SUITE_P(Gateways, PaidGoodsStatusTest,
                         testing::Values(StatusCase{"COD", "success_orders"}, StatusCase{"AlipayMobile", "failed_orders"}));

// The Alipay order's description names the goods of the trade's orders; an order cancelled
// before payment leaves with its goods.
TEST_F(PaidGoodsTest, TheAlipayOrderDescribesItsGoods) {
    fillCart();
    QList<QStringList> names;  // each order's goods, in the orders' order (a free gift among them)
    for (const QJsonValue &cart : data("cart/confirmation.json")["cart"].toArray()) {
        names.append(QStringList());
        for (const QJsonValue &line : cart["item_details"].toArray()) names.last() << line["item_short_name"].toString();
    }
    ASSERT_EQ(names.size(), 2);
    const QJsonObject placed = submit("AlipayMobile");
    const QString trade = placed["order_id"].toString();
    const QJsonObject signedOrder = data("cart/alipay_ms_sign.json", {{"order_id", trade}});
    EXPECT_EQ(signedOrder["body"].toString(), (names.first() + names.last()).join(QStringLiteral("、")));
    EXPECT_EQ(signedOrder["subject"].toString(), QStringLiteral("蓝琪订单") + trade);

    data("order/cancel.json", {{"order_id", placed["orders"].toArray().first()["order_id"].toString()}});
    EXPECT_EQ(data("cart/alipay_ms_sign.json", {{"order_id", trade}})["body"].toString(), names.last().join(QStringLiteral("、")));
}

// Many goods are named as far as a bounded text holds, then counted.
TEST_F(PaidGoodsTest, ALongListOfGoodsIsCutAndCounted) {
    {
        std::lock_guard lock(state->mutex());
        QList<QJsonObject> lines;
        for (int i = 0; i < 12; ++i)
            lines << madeUpDeal(QStringLiteral("g%1").arg(i), QStringLiteral("第%1件长长长长长长长长长长长长长长长长的好物").arg(i + 10));
        state->session(QStringLiteral("PHPSESSID:paidgoods")).cart = lines;
    }
    const QJsonObject placed = submit("AlipayMobile");
    const QString body = data("cart/alipay_ms_sign.json", {{"order_id", placed["order_id"].toString()}})["body"].toString();
    EXPECT_LE(body.size(), 128);
    EXPECT_TRUE(body.startsWith(QStringLiteral("第10件长长长长长长长长长长长长长长长长的好物、第11件"))) << body.toStdString();
    EXPECT_TRUE(body.endsWith(QStringLiteral("的好物等12件商品"))) << body.toStdString();
}

}  // namespace
