// What the sandbox shop charges and which coupons a shopper holds, as a client on loopback meets
// them: an EMS-only region's delivery as the pay centre showed it, no express for an order that
// ships free, the cart's free gift in the order, won coupons held and taken once,
// one set of coupons for every list, a coupon's terms as its name words them, a cancelled order
// among the invalid ones and the order the shopper tapped named on its payment roads.
#include <gtest/gtest.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QUrlQuery>
#include <algorithm>

#include "api/requests/account/AccountRequests.h"
#include "checkout/PayCenterRules.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/AddressBook.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "sandbox/shop/UserCentreHandlers.h"
#include "support/TestSupport.h"

namespace {

using TermsFields = QList<QPair<QString, QString>>;

// A cart line of a made-up item of a shipping group, for carts the catalogue has no product for.
QJsonObject termsLine(const QString &key, const QString &category, const QString &price, int quantity = 1) {
    return QJsonObject{{"item_key", key},       {"sku_no", "SKU_" + key},  {"deal_hash_id", key},
                       {"product_id", key},     {"item_category", category}, {"item_price", price},
                       {"quantity", QString::number(quantity)}, {"item_short_name", key}, {"attribute", ""},
                       {"user_purchase_limit", "20"}, {"image", ""}};
}

class ShopTermsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
    }

    QJsonObject post(const QString &path, const TermsFields &fields = {}, QByteArray *newToken = nullptr) {
        QByteArray body;
        for (const auto &[name, value] : fields)
            body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        QNetworkRequest request{QUrl(server.baseUrl() + path)};
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        if (!token.isEmpty()) request.setRawHeader("Cookie", "tk=" + token);
        QNetworkReply *reply = manager.post(request, body);
        EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        reply->deleteLater();
        if (newToken)
            for (const QNetworkCookie &cookie : reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>())
                if (cookie.name() == "tk") *newToken = cookie.value();
        return QJsonDocument::fromJson(reply->readAll()).object();
    }
    QJsonValue data(const QString &path, const TermsFields &fields = {}) {
        const QJsonObject envelope = post(path, fields);
        EXPECT_EQ(envelope["result"].toString(), "1") << path.toStdString() << ": " << envelope["message"].toString().toStdString();
        return envelope["data"];
    }
    // The refusal's words, or empty when the shop took it.
    QString refusal(const QString &path, const TermsFields &fields) {
        const QJsonObject envelope = post(path, fields);
        return envelope["result"].toString() == "1" ? QString() : envelope["message"].toString();
    }
    QString page(const QString &url) {
        QNetworkReply *reply = manager.get(QNetworkRequest{QUrl(url)});
        EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        reply->deleteLater();
        return QString::fromUtf8(reply->readAll());
    }

    void logIn(const QString &name, const QString &password) {
        token.clear();
        QByteArray given;
        const QJsonObject answer = post("account/login.json",
                                        {{"username", LanqiCredentials::encipher(name).value_or("")},
                                         {"password", LanqiCredentials::encipher(password).value_or("")}},
                                        &given);
        ASSERT_EQ(answer["result"].toString(), "1") << answer["message"].toString().toStdString();
        ASSERT_FALSE(given.isEmpty());
        token = given;
    }
    void logInDemo() { logIn(QString::fromLatin1(ShopLoginRoad::kDemoAccount), QString::fromLatin1(ShopLoginRoad::kDemoPassword)); }
    void logInRich() {
        logIn(QString::fromLatin1(ShopAddressBook::kBalanceAccount), QString::fromLatin1(ShopAddressBook::kPassword));
    }
    QString sessionKey() const { return QStringLiteral("tk:") + QString::fromLatin1(token); }
    void setCart(const QList<QJsonObject> &lines) {
        std::lock_guard lock(state->mutex());
        ShopSession &session = state->session(sessionKey());
        session.cart = lines;
        session.promoCards.clear();
    }
    void verifyPhone() {
        std::lock_guard lock(state->mutex());
        state->session(sessionKey()).mobileVerified = true;
    }
    // The mall's 3001 in its standard size, as the product page puts it into the cart.
    void addMallProduct(int quantity = 1) {
        const QString sku = data("mall/detail.json", {{"product_id", "3001"}})["size"].toArray().first()["sku"].toString();
        ASSERT_FALSE(sku.isEmpty());
        ASSERT_EQ(data("cart/add.json", {{"items", sku + ",," + QString::number(quantity)}})["result"].toString(), "success");
    }

    // The card numbers of a list of coupons: the cart's or the magic box's, or 我的现金券's of a state.
    QStringList cards(const QString &path, const TermsFields &fields = {{"cart_key", "deal_1"}}) {
        QStringList numbers;
        const QJsonValue answer = data(path, fields);
        for (const QJsonValue &coupon : answer.isArray() ? answer.toArray() : answer["rows"].toArray())
            numbers << coupon["cardno"].toString();
        return numbers;
    }
    QList<QJsonObject> mine(const QString &status) {
        QList<QJsonObject> coupons;
        for (const QJsonValue &coupon :
             data("promo_cards/list.json", {{"status", status}, {"page", "1"}, {"rows_per_page", "200"}})["rows"].toArray())
            coupons << coupon.toObject();
        return coupons;
    }
    static QStringList numbersOf(const QList<QJsonObject> &coupons) {
        QStringList numbers;
        for (const QJsonObject &coupon : coupons) numbers << coupon["cardno"].toString();
        return numbers;
    }
    QString cartKeyOfGroup(const QString &group) {
        for (const QJsonValue &cart : data("cart/confirmation.json")["cart"].toArray())
            if (cart["group"].toString() == group) return cart["cart_key"].toString();
        return {};
    }

    SandboxServer server;
    std::shared_ptr<ShopState> state;
    QNetworkAccessManager manager;
    QByteArray token;
};

// ---- delivery by region

// The sandbox's EMS-only regions are the pay centre's: every address the sandbox hands out and
// the edges of the rule.
TEST_F(ShopTermsTest, TheShopsEmsOnlyRegionsAreThePayCentres) {
    QStringList addresses{QStringLiteral("新疆-乌鲁木齐市-天山区 解放南路12号"), QStringLiteral("西藏-拉萨市-城关区 北京中路1号"),
                          QStringLiteral("青海-西宁市-城中区 长江路2号"), QStringLiteral("内蒙古自治区-赤峰市-红山区 哈达街3号"),
                          QStringLiteral("内蒙古自治区-包头市-昆都仑区 钢铁大街66号"),
                          QStringLiteral("内蒙古自治区-呼和浩特市-新城区 中山路4号"), QStringLiteral("内蒙古-赤峰市 5号"),
                          QStringLiteral("北京-北京市-朝阳区 新疆饭店"), QStringLiteral("上海-上海市-浦东新区 青海路1号"),
                          QStringLiteral("广东省-深圳市 深南大道6号"), QString()};
    {
        std::lock_guard lock(state->mutex());
        for (const QJsonValue &address : state->fixtureValue("address/addresses.json").toArray())
            addresses << address["address"].toString();
        ShopAddressBook::seedAccounts(state->accounts);
        for (const ShopAccount &account : std::as_const(state->accounts.byName))
            for (const QJsonObject &address : account.addresses) addresses << address["address"].toString();
    }
    int emsOnly = 0;
    for (const QString &address : std::as_const(addresses)) {
        SCOPED_TRACE(address.toStdString());
        const bool payCentre = PayCenterRules::deliveryRegion(address) == PayCenterRules::EmsOnly;
        EXPECT_EQ(ShopCart::emsOnlyRegion(address), payCentre);
        emsOnly += payCentre ? 1 : 0;
    }
    EXPECT_GE(emsOnly, 4);
}

struct RegionCase {
    const char *name;
    const char *addressID;
    QString group;        // the cart's shipping group
    QString express;      // the pay centre's express pairs; empty for none
    qint64 deliveryCents;  // what the order is charged for delivery
};

class ShopTermsRegionTest : public ShopTermsTest, public testing::WithParamInterface<RegionCase> {};

// lanqi_demo's order of 99.00 of goods: the order, its detail and the payment page ask what the pay
// centre showed for the address (an EMS-only region's EMS, 15), whatever the order's group; the
// mall's 3001 is 包邮, so it pays no express and only EMS's surcharge (10); a brand sale's order
// keeps its own fee; the confirmation keeps express's figures.
TEST_P(ShopTermsRegionTest, AnOrderIsChargedTheDeliveryThePayCentreShowed) {
    const RegionCase &param = GetParam();
    logInDemo();
    const QString category = param.group == "product_single" ? "product" : param.group == "media" ? "media" : "deal";
    if (param.group == "product_single")
        addMallProduct();
    else
        setCart({termsLine("x", category, "99.00")});
    const QJsonObject confirmation = data("cart/confirmation.json").toObject();
    ASSERT_EQ(confirmation["cart"].toArray().size(), 1);
    const QJsonObject cart = confirmation["cart"].toArray().first().toObject();
    ASSERT_EQ(cart["group"].toString(), param.group);
    const qint64 goods = ShopMoney::cents(cart["items_amount"]);
    ASSERT_EQ(goods, 9900);
    EXPECT_EQ(cart["delivery_fee"].toString(), param.group == "media" ? "10.00" : "5.00");
    // The mall's 3001 is 包邮 and a brand sale's fee is waived from 99: both read as reductions.
    EXPECT_EQ(cart["delivery_fee_reduction"].toString(),
              param.group == "product_single" ? "5.00" : param.group == "media" ? "10.00" : "0.00");

    const QJsonObject paid = data("cart/pay.json", {{"address_id", param.addressID},
                                                    {"gateway", "AlipayMobile"},
                                                    {"use_balance", "1"},
                                                    {"prefer_delivery_day", ""},
                                                    {"express", param.express}})
                                 .toObject();
    const qint64 waived = param.group == "media" ? param.deliveryCents : 0;  // from 99 a brand sale ships free
    const qint64 total = goods + param.deliveryCents - waived;
    EXPECT_EQ(ShopMoney::cents(paid["total_price"]), total);
    const QString orderID = paid["orders"].toArray().first()["order_id"].toString();
    const QJsonObject detail = data("order/order.json", {{"order_id", orderID}}).toObject();
    EXPECT_EQ(ShopMoney::cents(detail["total_price"]), total);
    EXPECT_EQ(ShopMoney::cents(detail["delivery_fee"]), param.deliveryCents - waived);
    // The balance (52.50) took its part; the payment page asks the rest.
    EXPECT_EQ(ShopMoney::cents(paid["balance"]), 5250);
    const QString url = data("cart/wap_pay.json", {{"order_id", paid["order_id"].toString()}})["url"].toString();
    EXPECT_TRUE(page(url).contains(QStringLiteral("应付金额：￥") + ShopMoney::text(total - 5250))) << page(url).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Regions, ShopTermsRegionTest,
    testing::Values(RegionCase{"MallOrderToXinjiang", "6005", "product_single", {}, 1000},
                    RegionCase{"MallOrderToShanghai", "6001", "product_single", {}, 0},
                    RegionCase{"MallOrderToBaotou", "6004", "product_single", {}, 0},
                    RegionCase{"DealOrderToXinjiangWithoutItsChoice", "6005", "product", {}, 1500},
                    RegionCase{"DealOrderToXinjiangByEms", "6005", "product", "deal_1=EMS", 1500},
                    RegionCase{"DealOrderToXinjiangAskedByExpress", "6005", "product", "deal_1=Express", 1500},
                    RegionCase{"DealOrderToShanghaiByEms", "6001", "product", "deal_1=EMS", 1500},
                    RegionCase{"DealOrderToShanghaiByExpress", "6001", "product", "deal_1=Express", 500},
                    RegionCase{"BrandSaleToXinjiangKeepsItsOwnFee", "6005", "media", {}, 1000},
                    RegionCase{"BrandSaleToShanghai", "6001", "media", {}, 1000}),
    [](const auto &info) { return std::string(info.param.name); });

// 3001 (99.00, 包邮) to 新疆 is 109.00 with EMS's surcharge, of which the balance pays 52.50 and the
// page asks 56.50.
TEST_F(ShopTermsTest, TheMallProductToXinjiangCostsWhatThePayCentreShowed) {
    logInDemo();
    addMallProduct();
    const QJsonObject paid =
        data("cart/pay.json", {{"address_id", "6005"}, {"gateway", "AlipayMobile"}, {"use_balance", "1"}, {"prefer_delivery_day", ""}})
            .toObject();
    EXPECT_EQ(paid["total_price"].toString(), "109.00");
    const QString url = data("cart/wap_pay.json", {{"order_id", paid["order_id"].toString()}})["url"].toString();
    EXPECT_TRUE(page(url).contains(QStringLiteral("应付金额：￥56.50")));
}

// ---- free shipping and the free gift

// A line as termsLine makes it, tagged 包邮 or not.
QJsonObject shippedLine(const QString &key, bool free) {
    QJsonObject line = termsLine(key, "deal", "30.00");
    line.insert("is_free_shipping", free ? "1" : "0");
    return line;
}

// An order whose every line is 包邮 pays no express and only EMS's surcharge; one line that is not
// makes it pay express's 5 (EMS 15). The confirmation waives express's 5 as a reduction (the pay
// centre then reads "(包邮)"), and the order and its detail charge the same.
TEST_F(ShopTermsTest, AFreeShippingOrderPaysNoExpress) {
    struct Case {
        const char *name;
        QList<bool> free;  // each line's 包邮 tag
        const char *express;
        qint64 feeCents;
    };
    const Case cases[] = {{"all 包邮 by express", {true, true}, "Express", 0},
                          {"all 包邮 by EMS", {true}, "EMS", 1000},
                          {"one line not 包邮 by express", {true, false}, "Express", 500},
                          {"none 包邮 by EMS", {false}, "EMS", 1500}};
    logInDemo();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QJsonObject> lines;
        for (qsizetype i = 0; i < c.free.size(); ++i) lines << shippedLine("f" + QString::number(i), c.free.at(i));
        setCart(lines);
        const qint64 goods = 3000 * c.free.size();
        data("cart/update_delivery.json", {{"cart_key", "deal_1"}, {"express", c.express}});
        const QJsonObject cart = data("cart/confirmation.json")["cart"].toArray().first().toObject();
        EXPECT_EQ(ShopMoney::cents(cart["delivery_fee"]) - ShopMoney::cents(cart["delivery_fee_reduction"]), c.feeCents);
        EXPECT_EQ(ShopMoney::cents(cart["delivery_fee_reduction"]), c.free.contains(false) ? 0 : 500);
        const QJsonObject paid = data("cart/pay.json", {{"address_id", "6001"},
                                                        {"gateway", "COD"},
                                                        {"prefer_delivery_day", ""},
                                                        {"express", QStringLiteral("deal_1=") + c.express}})
                                     .toObject();
        EXPECT_EQ(ShopMoney::cents(paid["total_price"]), goods + c.feeCents);
        const QJsonObject detail =
            data("order/order.json", {{"order_id", paid["orders"].toArray().first()["order_id"].toString()}}).toObject();
        EXPECT_EQ(ShopMoney::cents(detail["delivery_fee"]), c.feeCents);
        EXPECT_EQ(ShopMoney::cents(detail["total_price"]), goods + c.feeCents);
    }
}

// The shop's own lines say what they cost to send: a deal's and a mall product's are 包邮 and
// their orders pay no express; a brand sale's is not, and its order pays the brand's fee.
TEST_F(ShopTermsTest, TheShopsLinesSayWhatTheyCostToSend) {
    struct Case {
        const char *name;
        QString items;  // as the product page adds them
        const char *free;
        qint64 feeCents;  // the fee less what is waived
    };
    logInDemo();
    const QString mallSku = data("mall/detail.json", {{"product_id", "3001"}})["size"].toArray().first()["sku"].toString();
    const Case cases[] = {{"a deal", "SKU2001,hd1001,1", "1", 0},
                          {"a mall product", mallSku + ",,1", "1", 0},
                          {"a brand sale's product", "SKU2511,hp5011,1", "0", 1000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data("cart/clear.json");
        ASSERT_EQ(data("cart/add.json", {{"items", c.items}})["result"].toString(), "success");
        const QJsonObject line = data("cart/show.json")["cart"].toArray().first().toObject();
        EXPECT_EQ(line["is_free_shipping"].toString(), c.free);
        const QJsonObject cart = data("cart/confirmation.json")["cart"].toArray().first().toObject();
        EXPECT_EQ(ShopMoney::cents(cart["delivery_fee"]) - ShopMoney::cents(cart["delivery_fee_reduction"]), c.feeCents);
        EXPECT_EQ(cart["item_details"].toArray().first()["is_free_shipping"].toString(), c.free);
    }
}

// The cart's "满199赠" gift goes with the first order at no cost, in the confirmation and in the
// order, and changes no money; a cart short of 199 has none.
TEST_F(ShopTermsTest, TheCartsFreeGiftGoesWithTheFirstOrder) {
    struct Case {
        const char *name;
        QStringList items;  // as the product pages add them
        bool gift;
    };
    logInDemo();
    const QString mallSku = data("mall/detail.json", {{"product_id", "3001"}})["size"].toArray().first()["sku"].toString();
    const Case cases[] = {{"a deal and a mall product over 199", {"SKU2001,hd1001,1", mallSku + ",,2"}, true},
                          {"mall products alone over 199", {mallSku + ",,3"}, true},
                          {"short of 199", {mallSku + ",,2"}, false}};
    const auto isGift = [](const QJsonValue &line) { return line["item_key"].toString() == "k_free_gift"; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data("cart/clear.json");
        for (const QString &item : c.items) ASSERT_EQ(data("cart/add.json", {{"items", item}})["result"].toString(), "success");
        const QJsonObject shown = data("cart/show.json").toObject();
        const QJsonArray shownLines = shown["cart"].toArray();
        ASSERT_EQ(std::any_of(shownLines.begin(), shownLines.end(), isGift), c.gift);

        const QJsonObject confirmation = data("cart/confirmation.json").toObject();
        const QJsonArray carts = confirmation["cart"].toArray();
        const QJsonObject summary = confirmation["cart_summary"].toObject();
        qint64 totals = 0;
        for (qsizetype i = 0; i < carts.size(); ++i) {
            const QJsonObject cart = carts.at(i).toObject();
            const QJsonArray lines = cart["item_details"].toArray();
            qint64 goods = 0;
            for (const QJsonValue &line : lines) goods += ShopMoney::cents(line["item_total_amount"]);
            EXPECT_EQ(goods, ShopMoney::cents(cart["items_amount"]));
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), isGift), c.gift && i == 0 ? 1 : 0) << i;
            for (const QJsonValue &line : lines)
                if (isGift(line)) {
                    EXPECT_EQ(ShopMoney::cents(line["item_price"]), 0);
                    EXPECT_EQ(line["item_total_amount"].toString(), "0.00");
                    EXPECT_EQ(line["quantity"].toString(), "1");
                }
            totals += ShopMoney::cents(summary[cart["cart_key"].toString()]["total_amount"]);
        }
        EXPECT_EQ(summary["total_items_amount"], shown["total_items_amount"]);
        EXPECT_EQ(ShopMoney::cents(summary["total_amount"]), totals);

        const QJsonObject paid =
            data("cart/pay.json", {{"address_id", "6001"}, {"gateway", "COD"}, {"prefer_delivery_day", ""}}).toObject();
        EXPECT_EQ(ShopMoney::cents(paid["total_price"]), totals);
        const QJsonArray orders = paid["orders"].toArray();
        ASSERT_EQ(orders.size(), carts.size());
        for (qsizetype i = 0; i < orders.size(); ++i) {
            const QJsonObject detail = data("order/order.json", {{"order_id", orders.at(i)["order_id"].toString()}}).toObject();
            int gifts = 0;
            for (const QJsonValue &line : detail["item_details"].toObject())
                if (line["product_id"].toString() == "8100") {
                    ++gifts;
                    EXPECT_EQ(ShopMoney::cents(line["deal_price"]), 0);
                }
            EXPECT_EQ(gifts, c.gift && i == 0 ? 1 : 0) << i;
            EXPECT_EQ(detail["total_price"], summary[carts.at(i)["cart_key"].toString()]["total_amount"]);
        }
    }
}

// ---- coupons

// The magic box's 20-yuan coupon is the winner's: the box's list and 我的现金券 offer it, a cart of
// 100 or more takes it for 20, once; another shopper does not hold it.
TEST_F(ShopTermsTest, ACouponTheBoxGivesIsHeldListedAndTakenOnce) {
    logInRich();
    const QJsonObject won = data("magic_box/play.json").toObject();
    ASSERT_EQ(won["type"].toString(), "promo_card");
    const QString cardno = won["card_no"].toString();
    ASSERT_FALSE(cardno.isEmpty());
    EXPECT_TRUE(cards("promo_cards/magic_box_list.json").contains(cardno));
    EXPECT_FALSE(cards("promo_cards/list_for_cart.json").contains(cardno));
    QJsonObject listed;
    for (const QJsonObject &coupon : mine("activated"))
        if (coupon["cardno"].toString() == cardno) listed = coupon;
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed["amount"].toString(), "20");
    EXPECT_EQ(listed["minimal_order_amount"].toString(), "100");
    EXPECT_EQ(listed["expire_time"], won["expire_time"]);

    setCart({termsLine("a", "deal", "99.00")});
    EXPECT_EQ(refusal("cart/use_promo_card.json", {{"cardno", cardno}, {"cart_key", "deal_1"}}), QStringLiteral("未达到现金券使用条件"));
    setCart({termsLine("a", "deal", "84.00", 2)});
    ASSERT_EQ(refusal("cart/use_promo_card.json", {{"cardno", cardno}, {"cart_key", "deal_1"}}), QString());
    const QJsonObject cart = data("cart/confirmation.json")["cart"].toArray().first().toObject();
    EXPECT_EQ(cart["promo_card_effect_params"].toString(), "20");
    const QJsonObject paid =
        data("cart/pay.json", {{"address_id", "6401"}, {"gateway", "COD"}, {"prefer_delivery_day", ""}}).toObject();
    EXPECT_EQ(paid["total_price"].toString(), "153.00");  // 168 + 5 express - 20
    EXPECT_FALSE(cards("promo_cards/magic_box_list.json").contains(cardno));
    EXPECT_FALSE(numbersOf(mine("activated")).contains(cardno));
    EXPECT_TRUE(numbersOf(mine("used")).contains(cardno));
    bool prizeUsed = false;
    for (const QJsonValue &prize : data("magic_box/history.json").toArray())
        if (prize["card_no"].toString() == cardno) prizeUsed = prize["status"].toString() == "used";
    EXPECT_TRUE(prizeUsed);
    setCart({termsLine("a", "deal", "84.00", 2)});
    EXPECT_EQ(refusal("cart/use_promo_card.json", {{"cardno", cardno}, {"cart_key", "deal_1"}}), QStringLiteral("该现金券已被使用"));

    // Not another shopper's.
    logInDemo();
    setCart({termsLine("a", "deal", "84.00", 2)});
    EXPECT_EQ(refusal("cart/use_promo_card.json", {{"cardno", cardno}, {"cart_key", "deal_1"}}),
              QStringLiteral("现金券不存在或不可用"));
    EXPECT_FALSE(cards("promo_cards/magic_box_list.json").contains(cardno));
}

// The fixtures' prize coupon is its shopper's like a won one: ten off anything.
TEST_F(ShopTermsTest, TheFixturesPrizeCouponIsHeld) {
    logInDemo();
    EXPECT_TRUE(cards("promo_cards/magic_box_list.json").contains("LQ20261213"));
    EXPECT_TRUE(numbersOf(mine("activated")).contains("LQ20261213"));
    setCart({termsLine("a", "deal", "30.00")});
    ASSERT_EQ(refusal("cart/use_promo_card.json", {{"cardno", "LQ20261213"}, {"cart_key", "deal_1"}}), QString());
    EXPECT_EQ(data("cart/confirmation.json")["cart"].toArray().first()["promo_card_effect_params"].toString(), "10");
}

// 我的现金券's unused coupons are the cart's and the magic box's, each once, and a cart whose goods
// reach a coupon's minimum takes it for its amount.
TEST_F(ShopTermsTest, MyUnusedCouponsAreTheOnesTheCartOffersAndTakes) {
    for (const bool demo : {true, false}) {
        SCOPED_TRACE(demo ? "lanqi_demo" : "pay_balance");
        demo ? logInDemo() : logInRich();
        const QList<QJsonObject> unused = mine("activated");
        if (demo) {
            EXPECT_EQ(unused.size(), ShopCoupons::kActivatedCount);
        }
        const QStringList offered = cards("promo_cards/list_for_cart.json") + cards("promo_cards/magic_box_list.json");
        const QStringList listed = numbersOf(unused);
        EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size()) << "a coupon listed twice";
        EXPECT_EQ(QSet<QString>(offered.begin(), offered.end()), QSet<QString>(listed.begin(), listed.end()));
        for (const char *number : {"LQ20261202", "LQ20263000", "LQ20263018", "LQSOON01", "LQLONG01"})
            EXPECT_TRUE(listed.contains(QLatin1String(number))) << number;
        for (const QJsonObject &coupon : unused) {
            const QString cardno = coupon["cardno"].toString();
            SCOPED_TRACE(cardno.toStdString());
            const qint64 minimum = ShopMoney::cents(coupon["minimal_order_amount"]);
            // Goods of 168.00, or of the minimum when that is more.
            setCart({termsLine("a", "deal", ShopMoney::text(std::max<qint64>(16800, minimum)))});
            EXPECT_EQ(refusal("cart/use_promo_card.json", {{"cardno", cardno}, {"cart_key", "deal_1"}}), QString());
            EXPECT_EQ(ShopMoney::cents(data("cart/confirmation.json")["cart"].toArray().first()["promo_card_effect_params"]),
                      ShopMoney::cents(coupon["amount"]));
            if (minimum > 0) {
                setCart({termsLine("a", "deal", ShopMoney::text(minimum - 1))});
                EXPECT_EQ(refusal("cart/use_promo_card.json", {{"cardno", cardno}, {"cart_key", "deal_1"}}),
                          QStringLiteral("未达到现金券使用条件"));
            }
        }
        // What 我的现金券 holds as expired, used or not yet active no cart takes.
        setCart({termsLine("a", "deal", "500.00")});
        for (const char *status : {"expired", "used", "unactivated"})
            for (const QJsonObject &coupon : mine(QString::fromLatin1(status))) {
                SCOPED_TRACE(coupon["cardno"].toString().toStdString());
                EXPECT_FALSE(refusal("cart/use_promo_card.json", {{"cardno", coupon["cardno"].toString()}, {"cart_key", "deal_1"}})
                                 .isEmpty());
            }
    }
}

struct NamedTermsCase {
    const char *cardno;
    const char *amount;
    const char *minimum;
};

// The coupons the shop makes say their terms: the amount and the minimum are the name's.
TEST_F(ShopTermsTest, ACouponsNameIsItsTerms) {
    logInDemo();
    QHash<QString, QJsonObject> all;
    for (const char *status : {"activated", "expired", "used", "unactivated"})
        for (const QJsonObject &coupon : mine(QString::fromLatin1(status))) all.insert(coupon["cardno"].toString(), coupon);
    for (const NamedTermsCase &expected : {NamedTermsCase{"LQSOON01", "5", "0"}, NamedTermsCase{"LQLONG01", "50", "299"},
                                           NamedTermsCase{"LQOLD01", "10", "0"}, NamedTermsCase{"LQ20263000", "10", "99"},
                                           NamedTermsCase{"LQ20263001", "5", "0"}, NamedTermsCase{"LQ20263002", "15", "0"},
                                           NamedTermsCase{"LQ20263003", "8", "0"}, NamedTermsCase{"LQ20261213", "10", "0"},
                                           NamedTermsCase{"LQ20270101", "20", "129"}}) {
        SCOPED_TRACE(expected.cardno);
        const QJsonObject coupon = all.value(QLatin1String(expected.cardno));
        ASSERT_FALSE(coupon.isEmpty());
        EXPECT_EQ(coupon["amount"].toString(), expected.amount);
        EXPECT_EQ(coupon["minimal_order_amount"].toString(), expected.minimum);
    }
    // Every coupon's amount is the one its name gives, and a minimum its name gives is its minimum.
    for (const QJsonObject &coupon : std::as_const(all)) {
        SCOPED_TRACE(coupon["cardno"].toString().toStdString());
        const auto terms = ShopCoupons::termsOf(coupon["desc"].toString());
        ASSERT_TRUE(terms.has_value());
        EXPECT_EQ(ShopMoney::cents(coupon["amount"]), terms->amountCents);
        if (terms->minimumCents > 0) {
            EXPECT_EQ(ShopMoney::cents(coupon["minimal_order_amount"]), terms->minimumCents);
        }
    }
    // The long title's 满299减50 on a cart of 168.00 takes nothing, on one of 299.00 fifty.
    setCart({termsLine("a", "deal", "168.00")});
    EXPECT_EQ(refusal("cart/use_promo_card.json", {{"cardno", "LQLONG01"}, {"cart_key", "deal_1"}}), QStringLiteral("未达到现金券使用条件"));
    setCart({termsLine("a", "deal", "299.00")});
    ASSERT_EQ(refusal("cart/use_promo_card.json", {{"cardno", "LQLONG01"}, {"cart_key", "deal_1"}}), QString());
    EXPECT_EQ(data("cart/confirmation.json")["cart"].toArray().first()["promo_card_effect_params"].toString(), "50");
}

// ---- my orders

// A cancelled order is listed under 无效 ("5") beside the invalid ones, with its amounts, and under
// 有效 ("") no longer.
TEST_F(ShopTermsTest, ACancelledOrderIsListedAmongTheInvalidOnes) {
    logInDemo();
    const auto listed = [this](const QString &status) {
        QHash<QString, QJsonObject> rows;
        for (const QJsonValue &row : data("order/orders.json", {{"status", status}, {"rows_per_page", "200"}})["rows"].toArray())
            rows.insert(row["order_id"].toString(), row.toObject());
        return rows;
    };
    QHash<QString, QJsonObject> invalid = listed("5");
    EXPECT_TRUE(invalid.contains("9000130"));  // cancelled in the fixtures
    EXPECT_TRUE(invalid.contains("9000140"));  // invalid
    EXPECT_FALSE(invalid.contains("9000201"));

    addMallProduct();
    const QJsonObject paid =
        data("cart/pay.json", {{"address_id", "6001"}, {"gateway", "AlipayMobile"}, {"prefer_delivery_day", ""}}).toObject();
    const QString placed = paid["orders"].toArray().first()["order_id"].toString();
    for (const QString &id : {QStringLiteral("9000201"), placed}) data("order/cancel.json", {{"order_id", id}});
    invalid = listed("5");
    const QHash<QString, QJsonObject> valid = listed("");
    for (const QString &id : {QStringLiteral("9000201"), placed}) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(invalid.contains(id));
        EXPECT_FALSE(valid.contains(id));
        EXPECT_EQ(invalid.value(id)["status"].toString(), "0");
    }
    EXPECT_EQ(invalid.value(placed)["total_price"].toString(), "99.00");
    for (const char *status : {"1", "2", "4"}) EXPECT_FALSE(listed(QString::fromLatin1(status)).contains(placed)) << status;
}

// Paying again from my orders names the order tapped on every screen of the road; from the pay
// centre's trade, the trade.
TEST_F(ShopTermsTest, PayingAgainNamesTheOrderTheShopperTapped) {
    logInDemo();
    addMallProduct();
    const QJsonObject placed =
        data("cart/pay.json", {{"address_id", "6001"}, {"gateway", "AlipayMobile"}, {"prefer_delivery_day", ""}}).toObject();
    const QString trade = placed["order_id"].toString();
    const QString order = placed["orders"].toArray().first()["order_id"].toString();
    ASSERT_NE(trade, order);
    for (const QString &tapped : {order, trade, QStringLiteral("9000201")}) {
        SCOPED_TRACE(tapped.toStdString());
        const QJsonObject shown = data("cart/pay_show.json", {{"order_id", tapped}}).toObject();
        EXPECT_EQ(shown["order_id"].toString(), tapped);
        const QJsonObject again =
            data("cart/pay.json", {{"order_id", shown["order_id"].toString()}, {"use_balance", ""}, {"gateway", "AlipayMobile"}})
                .toObject();
        EXPECT_EQ(again["order_id"].toString(), tapped);
        EXPECT_EQ(data("cart/alipay_ms_sign.json", {{"order_id", again["order_id"].toString()}})["out_trade_no"].toString(), tapped);
        const QString url = data("cart/wap_pay.json", {{"order_id", again["order_id"].toString()}})["url"].toString();
        EXPECT_EQ(QUrlQuery(QUrl(url)).queryItemValue("out_trade_no"), tapped);
        const QString html = page(url);
        EXPECT_TRUE(html.contains(QStringLiteral("订单号：") + tapped + "<")) << html.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("应付金额：￥") + shown["total_price"].toString())) << html.toStdString();
    }
    // Paid through the page under the order's number, the order reads paid.
    page(server.origin() + "/alipay/wap_done.html?out_trade_no=" + order);
    EXPECT_EQ(data("cart/payment_status.json", {{"order_id", order}})["status"].toString(), "success");
    EXPECT_EQ(data("order/order.json", {{"order_id", order}})["payment_status"].toString(), "paid");
}

}  // namespace
