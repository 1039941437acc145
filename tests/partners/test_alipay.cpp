/*
 * Tests the Alipay hand-over and return handling: the order text form, AlipayClient::pay opening
 * an alipay URL through the fake opener, and AlipayResultParser. The parser accepts only returns
 * whose signed content verifies against the configured public key. The fixture resets the shared
 * client before and after each test, so the return scheme remembered by pay does not carry over,
 * and installs the test signer's public key before each test. AlipayTestSigner produces signed
 * returns, and FakePartners supplies the URL opener whose opened list, accepts flag and onOpen
 * hook the tests drive.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "fakes/AlipayTestSigner.h"
#include "partners/Alipay.h"
#include "partners/PartnerFakes.h"
#include "partners/PartnerKeys.h"
#include "platform/Settings.h"

namespace {

// Signed result text shared by the return tests; its out_trade_no and subject are what the field
// lookups expect back.
const QString PaidContent =
    "partner=\"2088101568358171\"&seller=\"pay@lanqi.example\"&out_trade_no=\"A1024\""
    "&subject=\"面霜\"&body=\"面霜 50ml\"&total_fee=\"0.01\"&success=\"true\"";

class AlipayTest : public testing::Test {
protected:
    void SetUp() override {
        AlipayClient::shared().reset();
        // Tests that need a different key override it after this.
        signer.installPublicKey();
    }
    void TearDown() override { AlipayClient::shared().reset(); }

    FakePartners partners;
    AlipayTestSigner signer;
};

TEST_F(AlipayTest, OrderTextFormListsTheFilledFieldsInOrder) {
    AlipayOrder order;
    order.partner = "2088";
    order.seller = "s@x";
    order.tradeNO = "A1";
    order.productName = "面霜";
    order.amount = "9.90";
    order.notifyURL = "http://n.example/notify";
    // Only the fields that were set appear, in the fixed order partner, seller, out_trade_no,
    // subject, total_fee, notify_url, each value quoted and joined by &.
    EXPECT_EQ(order.description(),
              "partner=\"2088\"&seller=\"s@x\"&out_trade_no=\"A1\"&subject=\"面霜\""
              "&total_fee=\"9.90\"&notify_url=\"http://n.example/notify\"");
}

TEST_F(AlipayTest, PayHandsTheOrderToTheClientAndRemembersTheReturnScheme) {
    const QString order = "partner=\"2088\"&sign=\"abc+/=\"&sign_type=\"RSA\"";
    EXPECT_EQ(AlipayClient::shared().pay(order, "LanQi"), 0);
    ASSERT_EQ(partners.opener->opened.size(), 1);
    const QUrl url = partners.opener->opened.first();
    EXPECT_EQ(url.scheme(), "alipay");
    // The query is percent-decoded and read as JSON holding the order text and the scheme to come
    // back on.
    const QJsonObject payload =
        QJsonDocument::fromJson(
            QByteArray::fromPercentEncoding(url.query(QUrl::FullyEncoded).toLatin1()))
            .object();
    EXPECT_EQ(payload.value("dataString").toString(), order);
    EXPECT_EQ(payload.value("fromAppUrlScheme").toString(), "LanQi");
    // The scheme handed over as "LanQi" is remembered lower-cased as "lanqi".
    EXPECT_EQ(AlipayClient::shared().returnScheme(), "lanqi");
}

TEST_F(AlipayTest, PayAnswersOneWhenNoClientTakesTheOrder) {
    partners.opener->accepts = false;
    // pay answers 1 when the opener declines the URL, 0 when it takes it.
    EXPECT_EQ(AlipayClient::shared().pay("partner=\"1\"", "LanQi"), 1);
}

TEST_F(AlipayTest, GenuineReturnVerifiesAndYieldsItsStatusAndFields) {
    // Calling pay first makes "LanQi" the remembered return scheme that the return URL below is
    // checked against.
    AlipayClient::shared().pay("order", "LanQi");
    Error error;
    const auto result =
        AlipayResultParser::parse(signer.returnUrl("LanQi", 9000, "支付成功", PaidContent), &error);
    // On failure the parser's error description is printed.
    ASSERT_TRUE(result) << error.description.toStdString();
    EXPECT_EQ(result->statusCode, 9000);
    EXPECT_TRUE(result->verified);
    EXPECT_EQ(result->statusMessage, "支付成功");
    EXPECT_EQ(result->signedContent, PaidContent);
    EXPECT_EQ(result->signatureType, "RSA");
    EXPECT_EQ(result->field("out_trade_no"), "A1024");
    EXPECT_EQ(result->field("subject"), "面霜");
}

TEST_F(AlipayTest, FakeClientAnswersTheHandOverOnTheNamedScheme) {
    std::optional<AlipayResult> result;
    partners.opener->onOpen = [&](const QUrl &handOver) {
        // The fake opener answers from inside pay, so result is already set when pay returns.
        result = AlipayResultParser::parse(signer.answer(handOver, 9000, "", PaidContent));
    };
    EXPECT_EQ(AlipayClient::shared().pay("order", "LanQi"), 0);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->verified);
    EXPECT_EQ(result->statusCode, 9000);
}

TEST_F(AlipayTest, TheBase64FormOfTheKeyWorksAsWellAsPem) {
    QString base64 = signer.publicKeyPem();
    // Stripping the PEM header, footer and newlines leaves the bare base64 key text, which becomes
    // the override.
    base64.remove("-----BEGIN PUBLIC KEY-----").remove("-----END PUBLIC KEY-----").remove('\n');
    Settings::current().setOverride(PartnerKeys::AlipayPublicKey, base64);
    const auto result = AlipayResultParser::parse(signer.returnUrl("lanqi", 9000, "", PaidContent));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->verified);
}

TEST_F(AlipayTest, ForgedOrForeignReturnsAreRefused) {
    AlipayTestSigner other;
    const QString genuine = signer.signedResult(PaidContent);
    QString changed = genuine;
    // total_fee is changed after signing while the old signature stays, so verification must fail.
    changed.replace("total_fee=\"0.01\"", "total_fee=\"1000\"");
    QString md5 = genuine;
    md5.replace("sign_type=\"RSA\"", "sign_type=\"MD5\"");
    struct Case {
        const char *name;
        QUrl url;
    } cases[] = {
        {"changed result text", AlipayResultParser::returnUrl("lanqi", 9000, "", changed)},
        {"signed with another key", other.returnUrl("lanqi", 9000, "", PaidContent)},
        {"no signature", AlipayResultParser::returnUrl("lanqi", 9000, "", PaidContent)},
        {"no result text", AlipayResultParser::returnUrl("lanqi", 9000, "", "")},
        {"other signature type", AlipayResultParser::returnUrl("lanqi", 9000, "", md5)},
        {"field appended after the signature",
         AlipayResultParser::returnUrl("lanqi", 9000, "", genuine + "&out_trade_no=\"B2048\"")},
        {"other scheme", signer.returnUrl("riziduriv", 9000, "", PaidContent)},
        {"other host", QUrl(signer.returnUrl("lanqi", 9000, "", PaidContent)
                                .toString()
                                .replace("://safepay/", "://page/"))},
        {"unreadable payload", QUrl("lanqi://safepay/?%7Bnot-json")},
        {"no status", QUrl("lanqi://safepay/?%7B%22memo%22%3A%7B%7D%7D")},
    };
    // Each case must fail to parse and report an error in the AlipayResult domain, whatever the
    // reason: tampered content, a foreign key, a missing signature or text, a non-RSA type, extra
    // fields, a foreign scheme or host, or a bad payload.
    for (const Case &c : cases) {
        Error error;
        EXPECT_FALSE(AlipayResultParser::parse(c.url, &error)) << c.name;
        EXPECT_EQ(error.domain, "AlipayResult") << c.name;
    }
}

TEST_F(AlipayTest, WithoutAConfiguredKeyNothingVerifies) {
    // With an empty key override even a genuinely signed return fails to parse.
    Settings::current().setOverride(PartnerKeys::AlipayPublicKey, "");
    EXPECT_FALSE(AlipayResultParser::parse(signer.returnUrl("lanqi", 9000, "", PaidContent)));
}

TEST_F(AlipayTest, CancelWithoutResultTextComesBackUnverified) {
    // A cancel status with no result text still parses, with the status and message, but comes
    // back unverified since nothing signed was returned.
    const auto result =
        AlipayResultParser::parse(AlipayResultParser::returnUrl("lanqi", 6001, "用户中途取消", ""));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->statusCode, 6001);
    EXPECT_EQ(result->statusMessage, "用户中途取消");
    EXPECT_FALSE(result->verified);
}

TEST_F(AlipayTest, OnlyTheSchemeHandedToTheClientIsAccepted) {
    // After pay with "otherapp", a lanqi return is no longer recognised, while a return on
    // OtherApp parses.
    AlipayClient::shared().pay("order", "otherapp");
    EXPECT_FALSE(
        AlipayResultParser::isAlipayReturn(signer.returnUrl("lanqi", 9000, "", PaidContent)));
    EXPECT_TRUE(AlipayResultParser::parse(signer.returnUrl("OtherApp", 9000, "", PaidContent)));
}

}  // namespace
