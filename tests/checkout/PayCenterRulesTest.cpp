/*
 * Tests the pure pay-centre rules without a screen. It covers the delivery region read from an
 * address, cash-on-delivery city matching, the fee and balance sentences, amounts read as cents,
 * and the height of an item line. Each test calls one PayCenterRules function and compares its
 * result with fixed values.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <optional>

#include "checkout/PayCenterRules.h"
#include "platform/Fonts.h"

namespace {

// An address and the region it must give: 1 express only (Beijing), 2 EMS only, 3 either, 0 for no
// address.
struct RegionCase {
    const char *name;
    const char *address;
    int region;
};

class PayCenterRegionTest : public testing::TestWithParam<RegionCase> {};

TEST_P(PayCenterRegionTest, AddressGivesItsDeliveryRegion) {
    // The region is read from the start of the address: "北京" in a street name, as in the Hebei and
    // Tibet cases, does not make the address Beijing's.
    EXPECT_EQ(PayCenterRules::deliveryRegion(QString::fromUtf8(GetParam().address)), GetParam().region);
}

// Inside Inner Mongolia the city decides: Baotou gives 1 while other cities give 2.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PayCenterRegionTest,
    testing::Values(RegionCase{"Beijing", "北京市-市辖区-朝阳区 建国路1号", 1},
                    RegionCase{"BeijingFurtherIn", "河北省-廊坊市-广阳区 北京路8号", 3},
                    RegionCase{"Baotou", "内蒙古自治区-包头市-昆都仑区 钢铁大街5号", 1},
                    RegionCase{"OtherInnerMongolia", "内蒙古自治区-赤峰市-红山区 哈达街2号", 2},
                    RegionCase{"Xinjiang", "新疆维吾尔自治区-乌鲁木齐市-天山区 解放路3号", 2},
                    RegionCase{"Tibet", "西藏自治区-拉萨市-城关区 北京中路1号", 2},
                    RegionCase{"Qinghai", "青海省-西宁市-城中区 南大街9号", 2},
                    RegionCase{"Shanghai", "上海-上海市-浦东新区 世纪大道100号", 3},
                    RegionCase{"Empty", "", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Matching is a prefix test: a city named later in the address does not match, and an empty
// address or an empty list gives false.
TEST(PayCenterRulesTest, CashOnDeliveryCityIsAPrefixOfTheAddress) {
    const QVariantList cities{QStringLiteral("北京市-市辖区-海淀区")};
    EXPECT_TRUE(PayCenterRules::isCodCity(cities, QStringLiteral("北京市-市辖区-海淀区 中关村大街1号")));
    EXPECT_FALSE(PayCenterRules::isCodCity(cities, QStringLiteral("河北省-保定市 北京市-市辖区-海淀区")));
    EXPECT_FALSE(PayCenterRules::isCodCity(cities, QString()));
    EXPECT_FALSE(PayCenterRules::isCodCity({}, QStringLiteral("北京市-市辖区-海淀区")));
    // Null and non-text entries are skipped; an empty name matches nothing.
    const QVariantList mixed{QVariant(), 12, QString(), QStringLiteral("上海")};
    // With a null, a number and an empty name skipped, only "上海" is left to match, and it does as
    // a prefix of "上海-上海市-黄浦区".
    EXPECT_TRUE(PayCenterRules::isCodCity(mixed, QStringLiteral("上海-上海市-黄浦区")));
    EXPECT_FALSE(PayCenterRules::isCodCity(mixed, QStringLiteral("广东-广州市")));
}

// Beijing's urban districts (市辖区) take cash on delivery while its counties (县) do not; the address
// must begin with Beijing.
TEST(PayCenterRulesTest, BeijingDistrictsSupportCashOnDelivery) {
    EXPECT_TRUE(PayCenterRules::checkAddressSupportCOD(QStringLiteral("北京市-市辖区-海淀区 中关村")));
    EXPECT_TRUE(PayCenterRules::checkAddressSupportCOD(QStringLiteral("北京市-市辖区-崇文区")));
    EXPECT_FALSE(PayCenterRules::checkAddressSupportCOD(QStringLiteral("北京市-县-密云县")));
    EXPECT_FALSE(PayCenterRules::checkAddressSupportCOD(QStringLiteral("河北 北京市-市辖区-海淀区")));
    EXPECT_FALSE(PayCenterRules::checkAddressSupportCOD(QString()));
}

// feeText(base, reduction) shows base − reduction, never below 0, and names the reduction only
// when it is above zero. For example, (15, 20) shows 0元 and names 15 waived, the most that could
// be.
TEST(PayCenterRulesTest, FeeTextsByBaseAndReduction) {
    struct Case {
        int base, reduction;
        const char *text;
    };
    for (const Case &c : {Case{5, 5, "快递：0元（已减免5元）"}, Case{5, 2, "快递：3元（已减免2元）"}, Case{5, 0, "快递：5元"},
                          Case{15, 5, "快递：10元（已减免5元）"}, Case{15, 0, "快递：15元"},
                          // A waived fee names what was waived, not a fixed 5.
                          Case{15, 20, "快递：0元（已减免15元）"}})
        EXPECT_EQ(PayCenterRules::feeText(c.base, c.reduction), QString::fromUtf8(c.text)) << c.base << " " << c.reduction;
    // mediaFeeText follows the same shape for a media order's fee, e.g. 10 − 4 shows 6元 with 4
    // named.
    EXPECT_EQ(PayCenterRules::mediaFeeText(5, 5), QStringLiteral("快递：0元（已减免5元）"));
    EXPECT_EQ(PayCenterRules::mediaFeeText(10, 0), QStringLiteral("快递：10元"));
    EXPECT_EQ(PayCenterRules::mediaFeeText(12, 0), QStringLiteral("快递：12元"));
    EXPECT_EQ(PayCenterRules::mediaFeeText(10, 4), QStringLiteral("快递：6元（已减免4元）"));
}

// Arguments are balance and amount in cents; below the amount the sentence splits 8000 − 5000 =
// 3000 cents, read as 30.00 left to pay, and sets enough to false.
TEST(PayCenterRulesTest, BalanceSentenceBelowAtAndAboveTheAmount) {
    bool enough = true;
    EXPECT_EQ(PayCenterRules::balanceSentence(5000, 8000, &enough),
              QStringLiteral("使用蓝琪余额支付50.00元,剩余30.00元用以下方式支付"));
    EXPECT_FALSE(enough);
    // Equal amounts in cents: the balance covers it (single precision could miss by a hair).
    EXPECT_EQ(PayCenterRules::balanceSentence(8010, 8010, &enough), QStringLiteral("使用蓝琪余额支付全部80.10元"));
    EXPECT_TRUE(enough);
    // A balance above the amount pays the whole amount (90.00), not the balance (100.00).
    EXPECT_EQ(PayCenterRules::balanceSentence(10000, 9000, &enough), QStringLiteral("使用蓝琪余额支付全部90.00元"));
    EXPECT_TRUE(enough);
}

// Text and numbers both read as cents; unreadable or missing values give 0. wholeYuan drops the
// fraction (5.90 gives 5), and centsText keeps the sign (-305 gives -3.05).
TEST(PayCenterRulesTest, AmountsReadAsCents) {
    EXPECT_EQ(PayCenterRules::cents(QJsonValue("386.00")), 38600);
    EXPECT_EQ(PayCenterRules::cents(QJsonValue(179)), 17900);
    EXPECT_EQ(PayCenterRules::cents(QJsonValue("0.1")), 10);
    EXPECT_EQ(PayCenterRules::cents(QJsonValue("abc")), 0);
    EXPECT_EQ(PayCenterRules::cents(QJsonValue()), 0);
    EXPECT_EQ(PayCenterRules::wholeYuan(QJsonValue("5.90")), 5);
    EXPECT_EQ(PayCenterRules::centsText(20900), QStringLiteral("209.00"));
    EXPECT_EQ(PayCenterRules::centsText(-305), QStringLiteral("-3.05"));
}

// The line height turns when the width in Helvetica 13, its fraction cut off, passes 160.
TEST(PayCenterRulesTest, ItemLineHeightTurnsAfter160WholePoints) {
    const QFontMetricsF metrics(Fonts::named(QStringLiteral("Helvetica"), 13));
    // Texts whose width falls just above 160 and just above 161, whatever the font's fractions.
    std::optional<QString> justOver160, justOver161;
    // Texts are built from 'm's and 'i's until one falls in [160.5, 161) and one in (161, 161.5);
    // the outer loop ends once both are found.
    for (int wide = 0; wide < 40 && !(justOver160 && justOver161); ++wide)
        for (int narrow = 0; narrow < 80; ++narrow) {
            const QString text = QString(wide, 'm') + QString(narrow, 'i');
            const qreal width = metrics.horizontalAdvance(text);
            if (width >= 160.5 && width < 161 && !justOver160) justOver160 = text;
            if (width > 161 && width < 161.5 && !justOver161) justOver161 = text;
        }
    ASSERT_TRUE(justOver160 && justOver161);
    // 160.5 to 161 counts as 160 (rounding would say 161).
    EXPECT_EQ(PayCenterRules::itemLineHeight(*justOver160), 39);
    EXPECT_EQ(PayCenterRules::itemLineHeight(*justOver161), 46);
    // The spec is added in brackets after the name; an empty spec adds nothing.
    EXPECT_EQ(PayCenterRules::itemLineText(QStringLiteral("面霜"), QStringLiteral("50ml")), QStringLiteral("面霜(50ml)"));
    EXPECT_EQ(PayCenterRules::itemLineText(QStringLiteral("面霜"), QString()), QStringLiteral("面霜"));
}

}  // namespace
