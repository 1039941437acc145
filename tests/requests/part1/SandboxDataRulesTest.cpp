// The sandbox shop's rules at their edges, through the client's own requests: the free gift
// from 199 of goods, the brand-sale order's delivery waived from 99, which coupons a cart takes,
// and the confirmation's address and gateway order per account.
#include "ShopRequestTest.h"

#include "api/YKHttpAPIHelper.h"
#include "api/requests/account/AccountRequests.h"
#include "foundation/DESOBJ.h"
#include "foundation/YKUserDataInfo.h"
#include "sandbox/shop/AddressBook.h"

namespace ShopTest {
namespace {

// A named none for the confirmation's order id.
const std::optional<QString> noneSandboxDataRules = std::nullopt;

// Builds one cart line as the sandbox stores it. key fills item_key, deal_hash_id, product_id and
// the short name, and is prefixed for sku_no. Price and quantity are kept as text. category
// decides which sandbox rules count the line.
QJsonObject line(const QString &key, const QString &category, const QString &price, int quantity = 1) {
    return QJsonObject{{"item_key", key},
                       {"sku_no", "SKU_" + key},
                       {"deal_hash_id", key},
                       {"product_id", key},
                       {"item_category", category},
                       {"item_price", price},
                       {"quantity", QString::number(quantity)},
                       {"item_short_name", key},
                       {"attribute", ""},
                       {"user_purchase_limit", "5"},
                       {"image", ""}};
}

class SandboxDataRulesTest : public ShopRequestTest {
protected:
    // Replaces the guest cart under the state mutex, the same lock the coupon test takes to read
    // promoCards. It also clears applied cards, so a card from an earlier cart cannot carry over.
    void setCart(const QList<QJsonObject> &lines) {
        std::lock_guard lock(state->mutex());
        guest().cart = lines;
        guest().promoCards.clear();
    }
    // Uses EXPECT rather than ASSERT because Google Test's fatal assertions only work in functions
    // returning void.
    QJsonValue show() {
        Screen screen;
        LanqiCartShowAction action(&screen);
        EXPECT_TRUE(run(action, [](auto &a) { a.startCartShowAction(); }));
        return screen.lastModel();
    }
    QJsonValue confirmation() {
        Screen screen;
        LanqiCartConfirmationAction action(&screen);
        EXPECT_TRUE(run(action, [](auto &a) { a.startCartConfirmationActionWithOrderID(noneSandboxDataRules); }));
        return screen.lastModel();
    }
    // Applies the card; the refusal's text, or empty when it was taken.
    QString useCoupon(const QString &cardno, const QString &cartKey) {
        Screen screen;
        LanqiUseCouponAction action(&screen);
        EXPECT_TRUE(run(action, [&](auto &a) { a.startUseCouponActionWithCardNO(cardno, cartKey); }));
        // The last error's description is the refusal text; no errors means the card was taken.
        return screen.errors.isEmpty() ? QString() : screen.errors.last().description;
    }
    // The gift is found by its line key "k_free_gift" anywhere in the returned cart array.
    static bool hasFreeGift(const QJsonValue &cart) {
        for (const QJsonValue &l : cart.toObject().value("cart").toArray())
            if (l.toObject().value("item_key").toString() == QLatin1String("k_free_gift")) return true;
        return false;
    }
};

struct GiftCase {
    const char *name;
    QList<QJsonObject> lines;
    bool gift;
};

class SandboxDataGiftTest : public SandboxDataRulesTest, public ::testing::WithParamInterface<GiftCase> {};

// Goods count as price times quantity toward 199. 99.50 × 2 = 199.00 reaches it, while 198.99 does
// not. A redeem line is left out: 190.00 + 9.90 would pass, yet there is no gift. Product and
// media lines both count: 100.00 + 99.00 = 199.00. An empty cart gets no gift.
TEST_P(SandboxDataGiftTest, TheFreeGiftComesWithGoodsOf199) {
    setCart(GetParam().lines);
    const QJsonValue cart = show();
    EXPECT_EQ(hasFreeGift(cart), GetParam().gift);
    // "cart/#" is the line count; a gift adds exactly one line to the lines set.
    EXPECT_EQ(at(cart, "cart/#"), QString::number(GetParam().lines.size() + (GetParam().gift ? 1 : 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Threshold, SandboxDataGiftTest,
    ::testing::Values(GiftCase{"Below", {line("a", "deal", "198.99")}, false},
                      GiftCase{"At", {line("a", "deal", "199.00")}, true},
                      GiftCase{"TwoLinesReachIt", {line("a", "deal", "99.50", 2)}, true},
                      GiftCase{"ExchangeNotCounted", {line("a", "deal", "190.00"), line("b", "redeem", "9.90")}, false},
                      GiftCase{"MallAndBrandSaleCount", {line("a", "product", "100.00"), line("b", "media", "99.00")}, true},
                      GiftCase{"Empty", {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// waived is the expected delivery_fee_reduction, and orderTotal is the media order's and the
// summary's total_amount.
struct MediaCase {
    const char *name;
    QString price;
    QString waived;
    QString orderTotal;
};

class SandboxDataMediaTest : public SandboxDataRulesTest, public ::testing::WithParamInterface<MediaCase> {};

// The media order always carries a 10.00 delivery fee, waived in full from 99. At 98.99 the
// reduction is 0.00, so the total is 98.99 + 10.00 = 108.99. At 99.00 the reduction is 10.00, so
// the total stays 99.00.
TEST_P(SandboxDataMediaTest, TheBrandSaleOrderPaysItsDeliveryBelow99) {
    setCart({line("hp", "media", GetParam().price)});
    const QJsonValue answer = confirmation();
    ASSERT_EQ(at(answer, "cart/#"), "1");
    EXPECT_EQ(at(answer, "cart/0/cart_key"), "media_3");
    EXPECT_EQ(at(answer, "cart/0/group"), "media");
    EXPECT_EQ(at(answer, "cart/0/delivery_fee"), "10.00");
    EXPECT_EQ(at(answer, "cart/0/delivery_fee_reduction"), GetParam().waived);
    EXPECT_EQ(at(answer, "cart_summary/delivery_fee_reduction"), GetParam().waived);
    EXPECT_EQ(at(answer, "cart_summary/media_3/total_amount"), GetParam().orderTotal);
    EXPECT_EQ(at(answer, "cart_summary/total_amount"), GetParam().orderTotal);
}

INSTANTIATE_TEST_SUITE_P(Threshold, SandboxDataMediaTest,
                         ::testing::Values(MediaCase{"Below", "98.99", "0.00", "108.99"},
                                           MediaCase{"At", "99.00", "10.00", "99.00"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Without setCart, the guest's starting cart is used: address 6001 and gateways in COD, app, wap
// order. Its first order holds four item lines worth 246.90, the fourth being the gift.
TEST_F(SandboxDataRulesTest, TheStartingConfirmationHasTheShopsAddressAndGatewayOrder) {
    const QJsonValue answer = confirmation();
    EXPECT_EQ(at(answer, "address/address_id"), "6001");
    EXPECT_EQ(at(answer, "payment_gateway_list/0/id"), "COD");
    EXPECT_EQ(at(answer, "payment_gateway_list/1/id"), "AlipayMobileApp");
    EXPECT_EQ(at(answer, "payment_gateway_list/2/id"), "AlipayMobileWap");
    // The exchange line ships with the deals, and the free gift (the goods reach 199) with the
    // first order.
    EXPECT_EQ(at(answer, "cart/0/cart_key"), "deal_1");
    EXPECT_EQ(at(answer, "cart/0/item_details/#"), "4");
    EXPECT_EQ(at(answer, "cart/0/item_details/3/item_key"), "k_free_gift");
    EXPECT_EQ(at(answer, "cart/0/items_amount"), "246.90");
}

// refusal holds the expected error text, or is empty when the card should be taken.
struct CouponCase {
    const char *name;
    QString cardno;
    QString cartKey;
    QString refusal;  // empty: taken
};

class SandboxDataCouponTest : public SandboxDataRulesTest, public ::testing::WithParamInterface<CouponCase> {};

// After the request, the guest's promoCards holds the card under its cart key exactly when it was
// taken. The read is made under the state mutex.
TEST_P(SandboxDataCouponTest, WhichCouponsACartTakes) {
    EXPECT_EQ(useCoupon(GetParam().cardno, GetParam().cartKey), GetParam().refusal);
    std::lock_guard lock(state->mutex());
    EXPECT_EQ(guest().promoCards.value(GetParam().cartKey) == GetParam().cardno, GetParam().refusal.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cards, SandboxDataCouponTest,
    ::testing::Values(CouponCase{"ExpiringTomorrow", "LQSOON01", "deal_1", {}},
                      CouponCase{"LongTitleBelowItsMinimum", "LQLONG01", "deal_1", QStringLiteral("未达到现金券使用条件")},
                      CouponCase{"ExpiredYesterday", "LQOLD01", "deal_1", QStringLiteral("该现金券已过期")},
                      CouponCase{"MagicBox", "MB20261201", "deal_1", {}},
                      CouponCase{"MagicBoxOverItsMinimum", "MB20261202", "mall_2", {}},
                      CouponCase{"Unknown", "NOSUCH99", "deal_1", QStringLiteral("现金券不存在或不可用")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SandboxDataRulesTest, ACouponsValueComesOffItsOrder) {
    // The card is applied to deal_1 here, while the parameterized case applies it to mall_2. The
    // confirmation then shows it with effect parameter 8 on that order.
    ASSERT_EQ(useCoupon(QStringLiteral("MB20261202"), QStringLiteral("deal_1")), QString());
    const QJsonValue answer = confirmation();
    EXPECT_EQ(at(answer, "cart/0/promo_cardno"), "MB20261202");
    EXPECT_EQ(at(answer, "cart/0/promo_card_effect_params"), "8");
    EXPECT_EQ(at(answer, "cart_summary/deal_1/total_amount"), "208.90");  // 246.90 − 30 − 8, express waived (包邮)
}

// Logs in through "account/login.json"; the client keeps the login cookies.
class LoginScreen : public QObject, public LanqiUserLoginActionDelegate, public LanqiBaseActionDelegate {
public:
    // Set only by the login success callback. The test stops if it stays false, since the
    // confirmation would then be the guest's.
    void loginSuccessWithUserInfo(const LQ_UserData &) override { succeeded = true; }
    bool succeeded = false;
};

// addressID is the expected address_id, or empty when the answer must have no address key.
// gateways is the exact id order expected.
struct AccountCase {
    const char *name;
    const char *account;
    QString addressID;  // empty: no address in the answer
    QStringList gateways;
};

class SandboxDataAccountTest : public SandboxDataRulesTest, public ::testing::WithParamInterface<AccountCase> {
protected:
    // The sandbox accounts are given the application's DES key, so they can read the enciphered
    // name and password sent at login.
    void SetUp() override {
        SandboxDataRulesTest::SetUp();
        std::lock_guard lock(state->mutex());
        state->accounts.desKey = DESOBJ::applicationKey();
    }
    void TearDown() override {
        // Logging out and clearing the cookie header makes the next case start as the guest again.
        YKUserInfoUtility::shareData()->m_userDataInfo()->clearForLogout();
        YKHttpAPIHelper::resetCookieInHead();
        SandboxDataRulesTest::TearDown();
    }
};

TEST_P(SandboxDataAccountTest, TheConfirmationFollowsTheAccount) {
    LoginScreen screen;
    LanqiUserLoginAction login(&screen);
    login.setBaseActionDelegate(&screen);
    // Both the account name and the shared password are enciphered with LanqiCredentials before
    // sending.
    ASSERT_TRUE(run(login, [](auto &a) {
        a.startLoginActionWithname(LanqiCredentials::encipher(QString::fromLatin1(GetParam().account)),
                                   LanqiCredentials::encipher(QString::fromLatin1(ShopAddressBook::kPassword)));
    }));
    ASSERT_TRUE(screen.succeeded);
    const QJsonValue answer = confirmation();
    EXPECT_EQ(at(answer, "address/address_id"), GetParam().addressID);
    // The address key itself must be absent, not merely empty, for an account without addresses.
    EXPECT_EQ(answer.toObject().contains("address"), !GetParam().addressID.isEmpty());
    QStringList ids;
    for (const QJsonValue &g : answer.toObject().value("payment_gateway_list").toArray())
        ids << g.toObject().value("id").toString();
    EXPECT_EQ(ids, GetParam().gateways);
}

// App-before-wap order, shared by the empty account and the address-book account.
const QStringList kAppSecond{"COD", "AlipayMobileApp", "AlipayMobileWap"};
// Only the web-payment account puts wap before app; it also gets address 6301.
INSTANTIATE_TEST_SUITE_P(
    Accounts, SandboxDataAccountTest,
    ::testing::Values(AccountCase{"WebSecond", ShopAddressBook::kWebPaymentAccount, "6301",
                                  {"COD", "AlipayMobileWap", "AlipayMobileApp"}},
                      AccountCase{"WithoutAddresses", ShopAddressBook::kEmptyAccount, {}, kAppSecond},
                      AccountCase{"AddressBook", ShopAddressBook::kBookAccount, "6201", kAppSecond}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ShopTest
