// Partner return URLs are outside input: every parser must take damaged ones without harm,
// and no damage may turn into a paid Alipay result.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "fakes/AlipayTestSigner.h"
#include "partners/Alipay.h"
#include "partners/OAuth1.h"
#include "partners/PartnerFakes.h"
#include "partners/SinaWeibo.h"
#include "partners/WeChat.h"

namespace {

// Applies one to four random edits, each at a random position inside the current data: overwrite a
// byte with any value, cut the data off there, insert one character from the specials table, or
// remove one to eight bytes starting there. The loop stops early once the data is empty, so no
// position is ever drawn from an empty array.
QByteArray mutate(QByteArray data, QRandomGenerator &random) {
    static const char specials[] = "%&=\"{}[]:,?#/\\\x00\xff\xe4";
    const int steps = 1 + int(random.bounded(4));
    for (int i = 0; i < steps && !data.isEmpty(); ++i) {
        const int at = int(random.bounded(quint32(data.size())));
        switch (random.bounded(4)) {
            case 0:
                data[at] = char(random.bounded(256));
                break;
            case 1:
                data.truncate(at);
                break;
            case 2:
                // The size minus one leaves the literal's terminating null out of the draw.
                data.insert(at, specials[random.bounded(quint32(sizeof specials - 1))]);
                break;
            default:
                data.remove(at, 1 + int(random.bounded(8)));
                break;
        }
    }
    return data;
}

TEST(ReturnUrlCorpusTest, DamagedReturnsNeverCrashOrPay) {
    FakePartners partners;
    AlipayTestSigner signer;
    signer.installPublicKey();
    AlipayClient::shared().reset();
    ASSERT_TRUE(WeChatApi::registerApp("wx5b2e0c61d9a4f873"));
    SinaWeiboSsoClient client("482015736", "s", "http://", nullptr);
    SinaWeiboEngine engine("482015736", "s", "setting");
    engine.setRedirectURI("https://lanqi.example/cb");
    WeChatDelegate weChatDelegate;

    const QList<QByteArray> seeds = {
        signer.returnUrl("lanqi", 9000, "ok", "out_trade_no=\"A1\"&success=\"true\"").toEncoded(),
        AlipayResultParser::returnUrl("lanqi", 6001, "取消", "").toEncoded(),
        "wx5b2e0c61d9a4f873://resp/sendmessage?errCode=0&errStr=",
        "wx5b2e0c61d9a4f873://req/showmessage?title=%E6%A0%87&webpageUrl=http%3A%2F%2Fa",
        "sinaweibosso.482015736://?access_token=t&expires_in=60&uid=1",
        "https://lanqi.example/cb#access_token=t&expires_in=60&uid=1",
    };
    // A fixed seed replays the same damage on every run, so a failing text printed by an
    // expectation can be reproduced.
    QRandomGenerator random(20261212);
    int paid = 0;
    for (int round = 0; round < 3000; ++round) {
        const QByteArray seed = seeds[round % seeds.size()];
        // Rounds 0 to 5 feed each seed undamaged; later rounds cycle through the seeds and damage
        // each one, so round 6 is a mutated copy of seed 0.
        const QByteArray text = round < seeds.size() ? seed : mutate(seed, random);
        const QUrl url = QUrl::fromEncoded(text);
        if (const auto result = AlipayResultParser::parse(url)) {
            // Any parse that reports status 9000 must be verified and carry the signed order
            // number; damage may only yield no result or another status.
            if (result->statusCode == 9000) {
                EXPECT_TRUE(result->verified) << text.toStdString();
                EXPECT_EQ(result->field("out_trade_no"), "A1") << text.toStdString();
                ++paid;
            }
        }
        // Only that these parsers return without harm matters, so their results are ignored.
        WeChatApi::handleOpenURL(url, &weChatDelegate);
        client.handleOpenURL(url);
        engine.handleRedirectURL(url);
        OAuth1::Token::fromHttpBody(QString::fromUtf8(text));
    }
    // Round 0 feeds the signed seed undamaged, so at least that one must count as paid.
    EXPECT_GE(paid, 1);  // the undamaged seed
}

}  // namespace
