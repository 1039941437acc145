// The sandbox shop's roads that end in its own data, as a client on loopback meets them: what
// a new login keeps, the balance after a payment, a split order's balance, each order's
// shipper, the valid orders, the delivery fees and the terms page.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "api/requests/account/AccountRequests.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "support/ShopSeed.h"
#include "support/TestSupport.h"

namespace {

class ShopAccountRoadsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_server.start(), 0);
        m_state = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_state);
    }

    // The whole envelope of a form post, sent with the login cookie when there is one.
    QJsonObject post(const QString &path, const QList<QPair<QString, QString>> &fields = {},
                     QByteArray *token = nullptr) {
        // Every value escaped whole: a "+" of Base64 text must not arrive as a blank.
        QByteArray body;
        for (const auto &[name, value] : fields)
            body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        QNetworkRequest request{QUrl(m_server.baseUrl() + path)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        if (!m_token.isEmpty()) request.setRawHeader("Cookie", "tk=" + m_token);
        QNetworkReply *reply = m_manager.post(request, body);
        EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        if (token)
            for (const QNetworkCookie &cookie :
                 reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>())
                if (cookie.name() == "tk") *token = cookie.value();
        const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return envelope;
    }
    QJsonValue data(const QString &path, const QList<QPair<QString, QString>> &fields = {}) {
        const QJsonObject envelope = post(path, fields);
        EXPECT_EQ(envelope.value("result").toString(), "1") << path.toStdString() << " "
                                                            << envelope.value("message").toString().toStdString();
        return envelope.value("data");
    }
    // Logs the demonstration shopper in; later posts carry the new login's cookie.
    void logIn() {
        QByteArray token;
        m_token.clear();
        const QJsonObject answer =
            post("account/login.json",
                 {{"username", LanqiCredentials::encipher(QString::fromLatin1(ShopLoginRoad::kDemoAccount)).value_or("")},
                  {"password", LanqiCredentials::encipher(QString::fromLatin1(ShopLoginRoad::kDemoPassword)).value_or("")}},
                 &token);
        ASSERT_EQ(answer.value("result").toString(), "1") << answer.value("message").toString().toStdString();
        ASSERT_FALSE(token.isEmpty());
        m_token = token;
    }
    ShopSession &session() { return m_state->session(QStringLiteral("tk:") + QString::fromLatin1(m_token)); }
    // The fixtures' four lines in the logged-in shopper's cart, which starts empty.
    void fillCart() { ShopSeed::sampleCart(*m_state, QStringLiteral("tk:") + QString::fromLatin1(m_token)); }
    // Submits the cart to the fixtures' Shanghai address; the pay answer's data.
    QJsonObject submit(const QString &gateway, const QString &express = {}) {
        return data("cart/pay.json",
                    {{"address_id", "6001"}, {"gateway", gateway}, {"prefer_delivery_day", ""}, {"express", express}})
            .toObject();
    }
    QStringList orderIDs(const QString &status = {}) {
        QStringList ids;
        for (const QJsonValue &row : data("order/orders.json", {{"status", status}, {"rows_per_page", "100"}})
                                         .toObject()
                                         .value("rows")
                                         .toArray())
            ids << row.toObject().value("order_id").toString();
        return ids;
    }

    SandboxServer m_server;
    std::shared_ptr<ShopState> m_state;
    QNetworkAccessManager m_manager;
    QByteArray m_token;
};

TEST_F(ShopAccountRoadsTest, ANewLoginKeepsTheShoppersOrdersBalanceAndAddedAddresses) {
    logIn();
    fillCart();
    const QJsonObject paid = submit("COD");
    const QJsonArray orders = paid.value("orders").toArray();
    ASSERT_FALSE(orders.isEmpty());
    data("address/add.json", {{"receiver_name", QStringLiteral("王小琪")},
                              {"address", QStringLiteral("上海-上海市-徐汇区 漕溪北路1号")},
                              {"mobile", "13900139000"},
                              {"phone", "13900139000"}});
    {
        std::lock_guard lock(m_state->mutex());
        session().balanceCents = 1234;
    }

    logIn();
    const QStringList listed = orderIDs();
    for (const QJsonValue &order : orders)
        EXPECT_TRUE(listed.contains(order.toObject().value("order_id").toString()));
    QStringList receivers;
    for (const QJsonValue &address : data("address/addresses.json").toArray())
        receivers << address.toObject().value("receiver_name").toString();
    EXPECT_TRUE(receivers.contains(QStringLiteral("王小琪")));
    EXPECT_EQ(data("account/account_info.json").toObject().value("balance").toString(), "12.34");
}

// After the balance paid a split order: the account shows what is left, and each order's
// detail the balance it took, all of them together the trade's total.
TEST_F(ShopAccountRoadsTest, ABalancePaymentLeavesTheRestAndEachOrderShowsItsShare) {
    logIn();
    fillCart();
    {
        std::lock_guard lock(m_state->mutex());
        session().balanceCents = 100000;
        session().mobileVerified = true;
    }
    const QJsonObject paid = submit("Balance");
    ASSERT_EQ(paid.value("is_balance_payment").toString(), "1");
    const qint64 total = ShopMoney::cents(paid.value("total_price"));
    const QJsonArray orders = paid.value("orders").toArray();
    ASSERT_GT(orders.size(), 1);
    EXPECT_EQ(data("account/account_info.json").toObject().value("balance").toString(), ShopMoney::text(100000 - total));
    qint64 shares = 0;
    for (const QJsonValue &order : orders) {
        const QString id = order.toObject().value("order_id").toString();
        const QJsonObject detail = data("order/order.json", {{"order_id", id}}).toObject();
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(detail.value("balance_paid_amount").toString(), detail.value("total_price").toString());
        shares += ShopMoney::cents(detail.value("balance_paid_amount"));
    }
    EXPECT_EQ(shares, total);
}

TEST_F(ShopAccountRoadsTest, ACancelledOrderIsNotAValidOne) {
    logIn();
    const QStringList valid = orderIDs();
    EXPECT_TRUE(valid.contains("9000201"));
    EXPECT_FALSE(valid.contains("9000130"));  // cancelled in the fixtures
    EXPECT_FALSE(valid.contains("9000140"));  // invalid
    data("order/cancel.json", {{"order_id", "9000201"}});
    EXPECT_FALSE(orderIDs().contains("9000201"));
    // My orders has no tab for status "0": a cancelled order is listed under 无效.
    EXPECT_TRUE(orderIDs("5").contains("9000201"));
}

// The order's detail and list name the carrier its logistics answer names.
TEST_F(ShopAccountRoadsTest, EachOrderNamesItsOwnShipper) {
    logIn();
    for (const char *id : {"9000150", "9000170"}) {
        SCOPED_TRACE(id);
        const QJsonObject carrier =
            data("order/logistics.json", {{"order_id", id}}).toObject().value("logistic_info").toObject();
        const QJsonObject shipping =
            data("order/order.json", {{"order_id", id}}).toObject().value("shipping").toObject();
        EXPECT_EQ(shipping.value("logistic_name"), carrier.value("name"));
        EXPECT_EQ(shipping.value("logistic_track_no"), carrier.value("logistic_track_no"));
        for (const QJsonValue &row : data("order/orders.json", {{"rows_per_page", "100"}}).toObject().value("rows").toArray())
            if (row.toObject().value("order_id").toString() == QLatin1String(id)) {
                EXPECT_EQ(row.toObject().value("shipping").toObject().value("logistic_name"), carrier.value("name"));
            }
    }
    const QJsonObject zto = data("order/order.json", {{"order_id", "9000150"}}).toObject();
    EXPECT_EQ(zto.value("shipping").toObject().value("logistic_name").toString(), QStringLiteral("中通快递"));
}

// Express costs 5 and EMS 15, as the pay centre's texts say; only a "product" cart's choice
// counts, the others go by express.
TEST_F(ShopAccountRoadsTest, DeliveryCostsWhatThePayCentreShows) {
    logIn();
    fillCart();
    QMap<QString, QString> fees;
    for (const QJsonValue &cart : data("cart/confirmation.json").toObject().value("cart").toArray())
        fees.insert(cart.toObject().value("group").toString(), cart.toObject().value("delivery_fee").toString());
    EXPECT_EQ(fees.value("product"), "5.00");
    EXPECT_EQ(fees.value("product_single"), "5.00");
    const QJsonObject confirmation = data("cart/confirmation.json").toObject();
    const QJsonObject summary = confirmation.value("cart_summary").toObject();
    QString productKey;
    for (const QJsonValue &cart : confirmation.value("cart").toArray())
        if (cart.toObject().value("group").toString() == QLatin1String("product"))
            productKey = cart.toObject().value("cart_key").toString();
    ASSERT_FALSE(productKey.isEmpty());
    // EMS chosen for the product cart: its order costs 10 more than the confirmation said.
    const QJsonObject paid = submit("COD", productKey + "=EMS");
    EXPECT_EQ(ShopMoney::cents(paid.value("total_price")), ShopMoney::cents(summary.value("total_amount")) + 1000);
}

TEST_F(ShopAccountRoadsTest, TheTermsPageHoldsTerms) {
    const QJsonObject page = data("help_center/get_page.json", {{"label", "mobile_app_user_terms"}}).toObject();
    EXPECT_EQ(page.value("title").toString(), QStringLiteral("服务条款"));
    const QString content = page.value("content").toString();
    for (const char *part : {"账户", "订单与价格", "支付与余额", "配送", "退换货", "隐私"})
        EXPECT_TRUE(content.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(content.contains(QStringLiteral("……")));
}

}  // namespace
