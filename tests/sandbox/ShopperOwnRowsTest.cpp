// A product liked from its detail as the like list shows it, each installation its own guest and
// each new account its own empty start.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QUrlQuery>

#include "api/requests/account/AccountRequests.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/AddressBook.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "ShopPost.h"
#include "support/TestSupport.h"

namespace {

class ShopperOwnRowsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
    }

    // The envelope of a post from one installation (its own cookie jar).
    QJsonObject post(QNetworkAccessManager &from, const QString &path, const QList<QPair<QString, QString>> &fields = {{"key", ""}}) {
        return postForm(from, server.baseUrl() + path, fields);
    }

    // The item keys of the installation's cart.
    QStringList cartKeys(QNetworkAccessManager &from) {
        QStringList keys;
        for (const QJsonValue &line : post(from, "cart/show.json")["data"].toObject()["cart"].toArray()) keys << line["item_key"].toString();
        return keys;
    }
    void logIn(QNetworkAccessManager &from, const char *account) {
        const QJsonObject entered =
            post(from, "account/login.json",
                 {{"username", LanqiCredentials::encipher(QString::fromLatin1(account)).value_or("")},
                  {"password", LanqiCredentials::encipher(QString::fromLatin1(ShopLoginRoad::kDemoPassword)).value_or("")}});
        ASSERT_EQ(entered["result"].toString(), "1") << entered["message"].toString().toStdString();
    }
    // The session cookie the shop gave an installation.
    QString sessionOf(QNetworkAccessManager &from) {
        for (const QNetworkCookie &cookie : from.cookieJar()->cookiesForUrl(QUrl(server.baseUrl())))
            if (cookie.name() == "PHPSESSID") return QString::fromLatin1(cookie.value());
        return {};
    }

    SandboxServer server;
    std::shared_ptr<ShopState> state;
    QNetworkAccessManager manager;
};

// Two fresh installations are two guests, each with its own cart; a login takes the guest's cart
// and leaves it empty, so the next login (of another account, or of the same one after its cart
// was bought) takes nothing again.
TEST_F(ShopperOwnRowsTest, EachInstallationIsAGuestOfItsOwn) {
    QNetworkAccessManager other;
    ASSERT_EQ(post(manager, "cart/add.json", {{"items", "SKU2001,hd1001,1"}})["result"].toString(), "1");
    ASSERT_EQ(post(other, "cart/add.json", {{"items", "SKU2010,hd1010,1"}})["result"].toString(), "1");
    const QString first = sessionOf(manager), second = sessionOf(other);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(cartKeys(manager), QStringList{"k_hd1001"});
    EXPECT_EQ(cartKeys(other), QStringList{"k_hd1010"});
    // The shop keeps a session it gave: the cookie stays the same on the next answers.
    EXPECT_EQ(sessionOf(manager), first);

    // The first guest logs in: its goods join the account's cart and leave the guest's.
    const char *demo = ShopLoginRoad::kDemoAccount;
    logIn(manager, demo);
    EXPECT_EQ(cartKeys(manager), QStringList{"k_hd1001"});
    QNetworkAccessManager loggedOut;  // the same installation after a logout: its guest cookie only
    loggedOut.cookieJar()->setCookiesFromUrl({QNetworkCookie("PHPSESSID", first.toLatin1())}, QUrl(server.baseUrl()));
    EXPECT_TRUE(cartKeys(loggedOut).isEmpty());
    // The demonstration shopper empties its cart; logging in again from the guest brings nothing.
    ASSERT_EQ(post(manager, "cart/clear.json")["result"].toString(), "1");
    logIn(loggedOut, demo);
    EXPECT_TRUE(cartKeys(loggedOut).isEmpty());
    // The second guest's goods were never the first one's.
    logIn(other, ShopAddressBook::kBalanceAccount);
    EXPECT_EQ(cartKeys(other), QStringList{"k_hd1010"});
}

// A newly registered account starts empty: no balance, no orders, no used coupon, the base level;
// the demonstration accounts keep what the fixtures give them (the coupon used on 9000101 only the
// shopper whose order that is).
TEST_F(ShopperOwnRowsTest, ANewAccountStartsEmptyTheDemoAccountsKeepTheirFixtures) {
    struct Case {
        const char *account;
        bool registers;
        const char *balance;
        const char *level;
        const char *upgrade;
        bool fixtureOrders;  // the fixtures' orders and the coupon one of them used
    };
    const Case cases[] = {
        {"fresh_shopper", true, "0.00", "普通会员", "再消费1000.00元即可升级为黄金会员", false},
        {ShopLoginRoad::kDemoAccount, false, "52.50", "黄金会员", "再消费613.00元即可升级为钻石会员", true},
        {ShopAddressBook::kBalanceAccount, false, "5000.00", "黄金会员", "再消费613.00元即可升级为钻石会员", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.account);
        QNetworkAccessManager installation;
        if (c.registers) {
            const QJsonObject registered =
                post(installation, "account/register.json",
                     {{"username", LanqiCredentials::encipher(QString::fromLatin1(c.account)).value_or("")},
                      {"password", LanqiCredentials::encipher("secret123").value_or("")},
                      {"email", LanqiCredentials::encipher("fresh@lanqi.example").value_or("")}});
            ASSERT_EQ(registered["result"].toString(), "1") << registered["message"].toString().toStdString();
        } else {
            logIn(installation, c.account);
        }
        for (const char *path : {"account/account_info.json", "account/account_level.json"}) {
            const QJsonObject info = post(installation, QString::fromLatin1(path))["data"].toObject();
            EXPECT_EQ(info["balance"].toString(), c.balance) << path;
            EXPECT_EQ(info["privilege_group_name"].toString(), QString::fromUtf8(c.level)) << path;
            EXPECT_EQ(info["upgrade_info"].toString(), QString::fromUtf8(c.upgrade)) << path;
        }
        const auto data = [&](const QString &path, const QList<QPair<QString, QString>> &fields) {
            return post(installation, path, fields)["data"].toObject();
        };
        EXPECT_EQ(data("subscription/list.json", {{"page", "1"}, {"rows_per_page", "10"}})["privilege_group_name"].toString(),
                  QString::fromUtf8(c.level));
        const QJsonArray orders = data("order/orders.json", {{"status", ""}, {"rows_per_page", "100"}})["rows"].toArray();
        EXPECT_EQ(!orders.isEmpty(), c.fixtureOrders);
        const QJsonArray used =
            data("promo_cards/list.json", {{"status", "used"}, {"page", "1"}, {"rows_per_page", "100"}})["rows"].toArray();
        if (c.fixtureOrders) {
            ASSERT_EQ(used.size(), 1);
            EXPECT_EQ(used.first()["used_order_id"].toString(), "9000101");
        } else {
            EXPECT_TRUE(used.isEmpty());
        }
        // The pay centre offers the balance it has.
        ASSERT_EQ(post(installation, "cart/add.json", {{"items", "SKU2001,hd1001,1"}})["result"].toString(), "1");
        EXPECT_EQ(data("cart/confirmation.json", {{"key", ""}})["cart_summary"].toObject()["balance"].toString(), c.balance);
    }
}

TEST_F(ShopperOwnRowsTest, AProductLikedFromItsDetailIsListedAsItself) {
    struct Case {
        const char *productID;
        const char *name;
        const char *hashID;
        const char *saleType;
    };
    const Case cases[] = {
        {"2005", "玉容堂人参紧致面霜 50g", "hd1005", "1"},   // a deal of today
        {"1905", "雪肌坊熊果苷美白面膜 5片装", "hd0905", "0"},  // a past deal: ended
        {"2903", "水漾玻尿酸补水面膜 10片装", "hd1903", "0"},  // a deal whose sale is over
        {"3004", "雪肌坊光感透亮精华 50ml", "", "1"},         // a mall product with its own detail
        {"3012", "水漾补水面膜 10片", "", "1"},              // a product of the mall catalogue
        {"3902", "花间集白茶面膜 (缺货)", "", "0"},            // a mall product that cannot be bought
    };
    for (const Case &c : cases)
        ASSERT_EQ(post(manager, "like/add.json", {{"product_id", c.productID}})["result"].toString(), "1") << c.productID;
    const QJsonObject page = post(manager, "like/likes.json", {{"currPage", "1"}, {"rowsPerPage", "20"}})["data"].toObject();
    QMap<QString, QJsonObject> rows;
    for (const QJsonValue &row : page["rows"].toArray()) rows.insert(row["product_id"].toString(), row.toObject());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.productID);
        ASSERT_TRUE(rows.contains(c.productID));
        const QJsonObject row = rows.value(c.productID);
        EXPECT_EQ(row["name"].toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(row["hash_id"].toString(), c.hashID);
        EXPECT_EQ(row["sale_type"].toString(), c.saleType);
        EXPECT_TRUE(row["img"].toString().startsWith(server.origin() + "/img/")) << row["img"].toString().toStdString();
        // The row opens the product it names: the deal by its hash id, else the mall product.
        const QJsonObject detail =
            QString::fromLatin1(c.hashID).isEmpty()
                ? post(manager, "mall/detail.json", {{"product_id", c.productID}})
                : post(manager, "deal/detail.json", {{"hash_id", c.hashID}});
        EXPECT_EQ(detail["result"].toString(), "1");
        EXPECT_EQ(detail["data"]["product_id"].toString(), c.productID);
        EXPECT_EQ(detail["data"]["product_name"].toString(), QString::fromUtf8(c.name));
    }
    // The fixtures' own rows stay as they are written, and a product the shop does not know is
    // not on sale.
    EXPECT_EQ(rows.value("2003")["hash_id"].toString(), "hd1003");
    EXPECT_EQ(rows.value("2009")["sale_type"].toString(), "0");
    ASSERT_EQ(post(manager, "like/add.json", {{"product_id", "987654"}})["result"].toString(), "1");
    const QJsonObject unknown = post(manager, "like/likes.json", {{"currPage", "1"}, {"rowsPerPage", "1"}})["data"].toObject()["rows"].toArray().first().toObject();
    EXPECT_EQ(unknown["product_id"].toString(), "987654");
    EXPECT_NE(unknown["sale_type"].toString(), "1");
}

// A subscribed product's like row says so.
TEST_F(ShopperOwnRowsTest, ALikeRowTellsTheShoppersReminder) {
    ASSERT_EQ(post(manager, "like/add.json", {{"product_id", "2005"}})["result"].toString(), "1");
    ASSERT_EQ(post(manager, "like/add.json", {{"product_id", "2010"}})["result"].toString(), "1");
    const QJsonArray rows = post(manager, "like/likes.json", {{"currPage", "1"}, {"rowsPerPage", "2"}})["data"].toObject()["rows"].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["product_id"].toString(), "2010");
    EXPECT_EQ(rows[0]["subscribe_type"].toString(), "0");
    EXPECT_EQ(rows[1]["subscribe_type"].toString(), "1");  // the fixtures' shopper is reminded of 2005
}

}  // namespace
