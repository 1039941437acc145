#include <gtest/gtest.h>

#include <QJsonArray>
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
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
    }

    // The "data" of an answer to a form-less post (the guest shopper: no login cookie).
    QJsonValue ask(const QString &path, const QList<QPair<QString, QString>> &fields = {{"key", ""}}) {
        const QJsonObject envelope = postForm(manager, server.baseUrl() + path, fields);
        EXPECT_EQ(envelope["result"].toString(), "1");
        return envelope["data"];
    }

    SandboxServer server;
    std::shared_ptr<ShopState> state;
    QNetworkAccessManager manager;
};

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
    const ShopAccount demo = state->accounts.byName.value(QString::fromLatin1(ShopLoginRoad::kDemoAccount));
    QSet<QString> kinds;
    for (const QJsonObject &prize : demo.prizes)
        kinds << prize["type"].toString() + '/' + prize["status"].toString();
    for (const char *kind : {"product/new", "product/used", "promo_card/new", "discount_product/used"})
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << kind;
}

// Submitting again after the first payment road was not available pays the same order.
TEST_F(LotteryHandlerTest, AReceivedUnpaidSpecialPriceProductAnswersItsOrderAgain) {
    QJsonObject special;
    for (int i = 0; i < 3 && special.isEmpty(); ++i) {
        const QJsonObject drawn = ask("magic_box/play.json").toObject();
        if (drawn["type"].toString() == "discount_product") special = drawn;
    }
    ASSERT_FALSE(special.isEmpty());
    QString addressID;
    {
        std::lock_guard lock(state->mutex());
        const ShopAccount guest = state->accounts.byName.value(QString::fromLatin1(ShopAccountRoad::kGuest));
        ASSERT_FALSE(guest.addresses.isEmpty());
        addressID = guest.addresses.first()["address_id"].toString();
    }
    const QList<QPair<QString, QString>> form{{"hash", special["hash"].toString()},
                                              {"address_id", addressID},
                                              {"prefer_delivery_day", ""},
                                              {"gateway", "AlipayMobile"},
                                              {"use_balance", "0"}};
    const QString order = ask("magic_box/receive.json", form).toString();
    ASSERT_FALSE(order.isEmpty());
    ASSERT_NE(order, "expired");
    EXPECT_EQ(ask("magic_box/receive.json", form).toString(), order);
    const QJsonObject pay =
        ask("magic_box/pay.json", {{"order_id", order}, {"use_balance", "0"}, {"gateway", "AlipayMobile"}}).toObject();
    EXPECT_EQ(pay["order_id"].toString(), order);
}

}  // namespace
