/*
 * Tests the sandbox shop's lottery handlers and the mall, cart, order, help and deal pages around
 * them, all over HTTP against a fresh SandboxServer and ShopState set up for each test. Every
 * request goes out without a login cookie, so each test acts as the guest shopper; ask unwraps the
 * answer's envelope, while raw postForm calls are kept for answers whose result is not "1". Where
 * a test needs server-side facts, such as the guest's address, a sent code or the demo account's
 * prizes, it locks the state's mutex and reads ShopState directly. The draw tests assume a fresh
 * state's first three plays give a coupon, then a product, then a special-price product, as the
 * assertions on their types and counts require.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "ShopPost.h"
#include "support/TestSupport.h"

namespace {

class LotteryHandlerTest : public testing::Test {
protected:
    // The server must report a nonzero start value, else the test stops here; the handlers are
    // registered on the same state the tests later read under its mutex.
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
    }

    // The "data" of an answer to a form-less post (the guest shopper: no login cookie).
    QJsonValue ask(const QString &path, const QList<QPair<QString, QString>> &fields = {{"key", ""}}) {
        // A failed result is recorded but the data is still returned, so later checks run against
        // whatever came back; tests that expect result "0" call postForm themselves.
        const QJsonObject envelope = postForm(manager, server.baseUrl() + path, fields);
        EXPECT_EQ(envelope["result"].toString(), "1");
        return envelope["data"];
    }

    SandboxServer server;
    std::shared_ptr<ShopState> state;
    QNetworkAccessManager manager;
};

// The first draw of a fresh state must be a coupon; the history is searched by hash, and the flag
// catches a coupon the history never lists.
TEST_F(LotteryHandlerTest, AWonCouponHasItsNumberInTheAnswerAndTheHistory) {
    const QJsonObject coupon = ask("magic_box/play.json").toObject();
    ASSERT_EQ(coupon["type"].toString(), "promo_card");
    EXPECT_TRUE(coupon["card_no"].toString().startsWith("LQ"));
    bool listed = false;
    for (const QJsonValue &row : ask("magic_box/history.json").toArray()) {
        if (row["hash"] != coupon["hash"]) continue;
        listed = true;
        EXPECT_EQ(row["card_no"], coupon["card_no"]);
    }
    EXPECT_TRUE(listed);
    // A free product carries no number.
    const QJsonObject product = ask("magic_box/play.json").toObject();
    ASSERT_EQ(product["type"].toString(), "product");
    EXPECT_TRUE(product["card_no"].toString().isEmpty());
}

// The shopper who can log in sees the prize list's every button too, as the guest does.
TEST_F(LotteryHandlerTest, TheDemoShopperStartsWithPrizesInEveryState) {
    std::lock_guard lock(state->mutex());
    // value() yields a default account when the name is absent, so a missing demo shopper shows as
    // four failed expectations rather than a crash.
    const ShopAccount demo = state->accounts.byName.value(QString::fromLatin1(ShopLoginRoad::kDemoAccount));
    QSet<QString> kinds;
    for (const QJsonObject &prize : demo.prizes)
        kinds << prize["type"].toString() + '/' + prize["status"].toString();
    // Each kind is written as type/status, for example "promo_card/new", matching how the loop
    // above builds the set.
    for (const char *kind : {"product/new", "product/used", "promo_card/new", "discount_product/used"})
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << kind;
}

// Submitting again after the first payment road was not available pays the same order.
TEST_F(LotteryHandlerTest, AReceivedUnpaidSpecialPriceProductAnswersItsOrderAgain) {
    QJsonObject special;
    // Draws stop at the first special-price product; three draws are enough because the third play
    // of a fresh state is that kind.
    for (int i = 0; i < 3 && special.isEmpty(); ++i) {
        const QJsonObject drawn = ask("magic_box/play.json").toObject();
        if (drawn["type"].toString() == "discount_product") special = drawn;
    }
    ASSERT_FALSE(special.isEmpty());
    QString addressID;
    {
        std::lock_guard lock(state->mutex());
        // The guest account exists by now, made by the draws above; its first address is what
        // every receive form here names.
        const ShopAccount guest = state->accounts.byName.value(QString::fromLatin1(ShopAccountRoad::kGuest));
        ASSERT_FALSE(guest.addresses.isEmpty());
        addressID = guest.addresses.first()["address_id"].toString();
    }
    const QList<QPair<QString, QString>> form{{"hash", special["hash"].toString()},
                                              {"address_id", addressID},
                                              {"prefer_delivery_day", ""},
                                              {"gateway", "AlipayMobile"},
                                              {"use_balance", "0"}};
    // The answer's data is the order id on success; "expired" is another string the same field can
    // carry, so it is ruled out explicitly.
    const QString order = ask("magic_box/receive.json", form).toString();
    ASSERT_FALSE(order.isEmpty());
    ASSERT_NE(order, "expired");
    // The same form sent again must name the very same order rather than a new one, so a retry
    // after a failed payment pays once.
    EXPECT_EQ(ask("magic_box/receive.json", form).toString(), order);
    const QJsonObject pay =
        ask("magic_box/pay.json", {{"order_id", order}, {"use_balance", "0"}, {"gateway", "AlipayMobile"}}).toObject();
    EXPECT_EQ(pay["order_id"].toString(), order);
}

// The phone check guards the balance only: a purchase the web road pays whole is received at
// once, even when the client says it may use the balance.
TEST_F(LotteryHandlerTest, OnlyAPurchaseTheBalancePaysAsksForThePhoneCheck) {
    QList<QJsonObject> specials;
    for (int i = 0; i < 3; ++i) {
        const QJsonObject drawn = ask("magic_box/play.json").toObject();
        if (drawn["type"].toString() == "discount_product") specials << drawn;
    }
    // Exactly one of three draws is special-price, so the form below has one hash to work with.
    ASSERT_EQ(specials.size(), 1);
    QString addressID;
    {
        std::lock_guard lock(state->mutex());
        addressID = state->accounts.byName.value(QString::fromLatin1(ShopAccountRoad::kGuest)).addresses.first()["address_id"].toString();
    }
    // Both forms ask to use the balance; only the gateway differs, which is what decides whether
    // the phone check applies.
    const auto form = [&](const char *gateway) {
        return QList<QPair<QString, QString>>{{"hash", specials.first()["hash"].toString()},
                                              {"address_id", addressID},
                                              {"prefer_delivery_day", ""},
                                              {"gateway", QString::fromLatin1(gateway)},
                                              {"use_balance", "1"}};
    };
    // Paying by Balance is refused with result "0" and "verify_mobile"; the refusal must leave the
    // prize receivable, as the next request shows.
    const QJsonObject byBalance = postForm(manager, server.baseUrl() + "magic_box/receive.json", form("Balance"));
    EXPECT_EQ(byBalance["result"].toString(), "0");
    EXPECT_EQ(byBalance["data"].toString(), "verify_mobile");
    const QString order = ask("magic_box/receive.json", form("AlipayMobile")).toString();
    EXPECT_FALSE(order.isEmpty());
    EXPECT_NE(order, "verify_mobile");
    EXPECT_NE(order, "error");
}

// The lottery join's code has the four digits the join form asks for, and joins.
TEST_F(LotteryHandlerTest, TheJoinCodeHasTheFourDigitsTheFormAsks) {
    // The first request creates the guest account, which the lock block below then edits.
    ask("magic_box/history.json");  // the guest shopper comes to be
    QString addressID;
    {
        std::lock_guard lock(state->mutex());
        // operator[] hands back a reference, so clearing the phone changes the stored account
        // itself; it would also insert an empty account if the name were missing.
        ShopAccount &guest = state->accounts.byName[QString::fromLatin1(ShopAccountRoad::kGuest)];
        guest.phone.clear();
        addressID = guest.addresses.first()["address_id"].toString();
    }
    const QJsonObject sent = ask("lottery/send_verify_code.json", {{"hash_id", "hd1906"}, {"mobile", "13900139000"}}).toObject();
    EXPECT_EQ(sent["result"].toString(), "success");
    QString code;
    {
        std::lock_guard lock(state->mutex());
        // Codes are kept by mobile number; an empty string means none was sent, and the size check
        // below then fails.
        code = state->accounts.sentCodes.value("13900139000");
    }
    ASSERT_EQ(code.size(), 4);
    // Four characters alone could include letters, so the pattern also demands ASCII digits only.
    EXPECT_TRUE(QRegularExpression("^[0-9]{4}$").match(code).hasMatch());
    const QJsonObject joined =
        ask("lottery/join.json", {{"hash_id", "hd1906"}, {"address_id", addressID}, {"verify_code", code}}).toObject();
    EXPECT_EQ(joined["result"].toString(), "success");
}

// Every product a drawn or scanned prize, its card or the prize list names has a mall detail,
// and its one size can go into the cart.
TEST_F(LotteryHandlerTest, EveryProductAPrizeNamesHasAMallDetail) {
    // Product "2007" is checked alongside whatever the draws, scans and prize list name.
    QSet<QString> named{QStringLiteral("2007")};
    for (int i = 0; i < 3; ++i) named << ask("magic_box/play.json").toObject()["product_id"].toString();
    // "anything else" is a code no scan knows; whatever product it answers with, if any, is
    // checked like the rest.
    for (const char *code : {"LQ-SCAN-PRODUCT", "LQ-SCAN-SPECIAL", "LQ-SCAN-DEAL", "anything else"})
        named << ask("magic_box/surprise.json", {{"code", QString::fromLatin1(code)}, {"key", ""}}).toObject()["product_id"].toString();
    // A prize of the list names the product it opens: the detail of its id is that product.
    QHash<QString, QString> prizeNames;
    for (const QJsonValue &row : ask("magic_box/history.json").toArray()) {
        named << row["product_id"].toString();
        // Only non-coupon rows map a product id to its prize name for the name comparison below.
        if (row["type"].toString() != "promo_card") prizeNames.insert(row["product_id"].toString(), row["prize_name"].toString());
    }
    // Coupons and rows without a product give an empty id, which would otherwise be sent to the
    // detail page.
    named.remove(QString());
    ASSERT_GE(named.size(), 2);
    for (const QString &id : named) {
        SCOPED_TRACE(id.toStdString());
        const QJsonObject envelope = postForm(manager, server.baseUrl() + "mall/detail.json", {{"product_id", id}});
        ASSERT_EQ(envelope["result"].toString(), "1");
        const QJsonObject detail = envelope["data"].toObject();
        EXPECT_EQ(detail["product_id"].toString(), id);
        EXPECT_FALSE(detail["product_name"].toString().isEmpty());
        if (prizeNames.contains(id)) {
            EXPECT_EQ(detail["product_name"].toString(), prizeNames.value(id));
        }
        // The cart's items field is "sku,,quantity", the same form the deal test uses with
        // "SKU2001,,1".
        const QString sku = detail["size"].toArray().first()["sku"].toString();
        const QJsonObject added = postForm(manager, server.baseUrl() + "cart/add.json", {{"items", sku + ",," + "1"}});
        EXPECT_EQ(added["data"]["result"].toString(), "success");
    }
}

// The "deal to cart" code puts the free product it announces into the cart.
TEST_F(LotteryHandlerTest, TheDealScanPutsItsGiftInTheCart) {
    // Counts free units of product 2001 across cart lines, summing quantities, so a gift merged
    // into one line with quantity 2 still counts as 2.
    const auto giftLines = [this] {
        int free = 0;
        for (const QJsonValue &item : ask("cart/show.json").toObject()["cart"].toArray())
            if (item["product_id"].toString() == "2001" && item["item_price"].toString() == "0.00")
                free += item["quantity"].toString().toInt();
        return free;
    };
    // Measured before the scan, so the check is one more gift rather than an absolute count.
    const int before = giftLines();
    const QJsonObject answer = ask("magic_box/surprise.json", {{"code", "LQ-SCAN-DEAL"}, {"key", ""}}).toObject();
    ASSERT_EQ(answer["category"].toString(), "deal");
    EXPECT_EQ(answer["product_id"].toString(), "2001");
    EXPECT_EQ(giftLines(), before + 1);
    // The same product bought is a line of its own at its price; the gift stays free.
    const QJsonObject added = postForm(manager, server.baseUrl() + "cart/add.json", {{"items", "SKU2001,,1"}});
    EXPECT_EQ(added["data"]["result"].toString(), "success");
    EXPECT_EQ(giftLines(), before + 1);
    bool paidLine = false;
    for (const QJsonValue &item : ask("cart/show.json").toObject()["cart"].toArray())
        paidLine = paidLine || (item["product_id"].toString() == "2001" && item["item_price"].toString() == "19.90");
    EXPECT_TRUE(paidLine);
}

// A claimed product and a bought special-price product are orders of my orders.
TEST_F(LotteryHandlerTest, ClaimedAndBoughtPrizesAreInMyOrders) {
    // The history request creates the guest account so its address can be read below.
    ask("magic_box/history.json");  // the guest shopper comes to be
    QString addressID;
    {
        std::lock_guard lock(state->mutex());
        addressID = state->accounts.byName.value(QString::fromLatin1(ShopAccountRoad::kGuest)).addresses.first()["address_id"].toString();
    }
    QStringList orders;
    for (int i = 0; i < 3; ++i) {
        const QJsonObject drawn = ask("magic_box/play.json").toObject();
        if (drawn["type"].toString() == "promo_card") continue;
        const bool special = drawn["type"].toString() == "discount_product";
        const QString order = ask("magic_box/receive.json", {{"hash", drawn["hash"].toString()},
                                                             {"address_id", addressID},
                                                             {"prefer_delivery_day", ""},
                                                             {"gateway", special ? "AlipayMobile" : ""},
                                                             {"use_balance", special ? "1" : "0"}})
                                  .toString();
        ASSERT_FALSE(order.isEmpty());
        orders << order;
    }
    // The coupon among the three draws is skipped, leaving the product and the special-price
    // product.
    ASSERT_EQ(orders.size(), 2);
    QStringList listed;
    // Fifty rows per page keeps both orders on the first page.
    for (const QJsonValue &row : ask("order/orders.json", {{"status", ""}, {"page", "1"}, {"rows_per_page", "50"}})["rows"].toArray())
        listed << row["order_id"].toString();
    for (const QString &order : orders) EXPECT_TRUE(listed.contains(order)) << order.toStdString();
}

// A scanned special-price card can be bought from its card, as a drawn one can.
TEST_F(LotteryHandlerTest, AScannedSpecialPriceCardCanBeBought) {
    const QJsonObject scanned = ask("magic_box/surprise.json", {{"code", "LQ-SCAN-SPECIAL"}, {"key", ""}}).toObject();
    ASSERT_EQ(scanned["type"].toString(), "discount_product");
    QString addressID;
    {
        std::lock_guard lock(state->mutex());
        addressID = state->accounts.byName.value(QString::fromLatin1(ShopAccountRoad::kGuest)).addresses.first()["address_id"].toString();
    }
    const QString order = ask("magic_box/receive.json", {{"hash", scanned["hash"].toString()},
                                                         {"address_id", addressID},
                                                         {"prefer_delivery_day", ""},
                                                         {"gateway", "AlipayMobile"},
                                                         {"use_balance", "1"}})
                              .toString();
    EXPECT_FALSE(order.isEmpty());
    EXPECT_NE(order, "error");
    EXPECT_NE(order, "expired");
    const QJsonObject pay = ask("magic_box/pay.json", {{"order_id", order}, {"use_balance", "0"}, {"gateway", "AlipayMobile"}}).toObject();
    EXPECT_EQ(pay["order_id"].toString(), order);
}

// Coupons won today, drawn or scanned, are good past today.
TEST_F(LotteryHandlerTest, CouponsWonTodayExpireLaterThanToday) {
    // The end of today comes from the machine's own calendar, not from ShopClock, which this
    // fixture never fixes.
    const qint64 endOfToday = QDate::currentDate().endOfDay().toSecsSinceEpoch();
    const QJsonObject drawn = ask("magic_box/play.json").toObject();
    ASSERT_EQ(drawn["type"].toString(), "promo_card");
    const QJsonObject scanned = ask("magic_box/surprise.json", {{"code", "LQ-SCAN-COUPON"}, {"key", ""}}).toObject();
    ASSERT_EQ(scanned["type"].toString(), "promo_card");
    // The coupons' expire_time is a string of epoch seconds; a coupon missing from the history is
    // not flagged by the inner loop.
    for (const QJsonObject &coupon : {drawn, scanned}) {
        EXPECT_GT(coupon["expire_time"].toString().toLongLong(), endOfToday);
        for (const QJsonValue &row : ask("magic_box/history.json").toArray())
            if (row["hash"] == coupon["hash"]) {
                EXPECT_EQ(row["expire_time"], coupon["expire_time"]);
            }
    }
}

// The magic box's two help pages explain their game.
TEST_F(LotteryHandlerTest, TheMagicBoxHelpPagesHoldTheirTexts) {
    // Each help page label is paired with words its content must contain.
    const std::pair<const char *, QStringList> pages[] = {
        {"iphone_mohehelp", {QStringLiteral("摇一摇"), QStringLiteral("奖品列表"), QStringLiteral("15分钟")}},
        {"iphone_saomahelp", {QStringLiteral("二维码"), QStringLiteral("打开图片"), QStringLiteral("购物车")}}};
    for (const auto &[label, words] : pages) {
        const QString content = ask("help_center/get_page.json", {{"label", QString::fromLatin1(label)}})["content"].toString();
        for (const QString &word : words) EXPECT_TRUE(content.contains(word)) << label << " " << word.toStdString();
    }
}

// The lottery deal hd1906 shares its own product and links to its own pages.
TEST_F(LotteryHandlerTest, TheLotteryDealHasItsOwnShareTextAndPages) {
    const QJsonObject deal = ask("deal/detail.json", {{"hash_id", "hd1906"}}).toObject();
    // Another deal is fetched only to show the lottery deal's product name is its own.
    const QJsonObject other = ask("deal/detail.json", {{"hash_id", "hd1001"}}).toObject();
    ASSERT_EQ(deal["category"].toString(), "lottery_custom");
    EXPECT_NE(deal["product_name"], other["product_name"]);
    EXPECT_TRUE(deal["product_name"].toString().contains(QStringLiteral("面霜")));
    for (const char *key : {"product_url", "detail_url", "pictures_url"}) {
        SCOPED_TRACE(key);
        const QString url = deal[QLatin1String(key)].toString();
        EXPECT_TRUE(url.contains("hd1906"));
        // Each linked page must load without error from the sandbox itself.
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(url)));
        ASSERT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        const QString page = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        // The pictures page need only carry the deal's id or its product name, which the check
        // after this block accepts.
        if (QLatin1String(key) != QLatin1String("pictures_url")) {
            EXPECT_TRUE(page.contains(deal["product_name"].toString()));
        }
        EXPECT_TRUE(page.contains("hd1906") || page.contains(deal["product_name"].toString()));
    }
}

}  // namespace
