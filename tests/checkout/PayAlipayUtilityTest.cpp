/*
 * Exercises the checkout's shared pay-centre flag and the Alipay utility without a screen, against
 * a sandbox shop. The fixture registers shop handlers over a shared ShopState, makes the test the
 * shop's installation, and seeds trade T202612120042 of 12800 cents under that installation's
 * session. The fake partners' opener catches the utility's hand-over to the client, and a recorder
 * set as delegate counts its loading and error notices. TearDown clears the delegate because the
 * utility is shared, while the recorder dies with the fixture.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QUrl>

#include "checkout/LanQiAlipayUtility.h"
#include "checkout/LanQiPayCenterGlobal.h"
#include "partners/Alipay.h"
#include "partners/PartnerFakes.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/ShellTestSupport.h"
#include "support/GuestInstallation.h"

// The checkout's shared flag and the Alipay client road without a screen, against the shop.
namespace {

// Hears the utility's loading and error notices.
class NoticeRecorder : public QObject, public LanqiBaseActionDelegate {
public:
    // These counters and the error list are all the tests read. Each error keeps only its
    // description text.
    void startLoading() override { ++started; }
    void stopLoading() override { ++stopped; }
    void onRequestError(const Error &error) override { errors << error.description; }
    int started = 0;
    int stopped = 0;
    QStringList errors;
};

class PayAlipayUtilityTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The state is created on the server and shared with the registered handlers, which read
        // the seeded order from it.
        m_state = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_state);
        useSandbox();
        ShopSeed::beTheInstallation();
        launchShown();
        // The shared client is reset so state left by an earlier test cannot leak into this one.
        AlipayClient::shared().reset();
        ShopOrder order;
        order.tradeID = QStringLiteral("T202612120042");
        order.gateway = QStringLiteral("AlipayMobile");
        // 12800 cents appears as total_fee "128.00" in the signed string checked later.
        order.totalCents = 12800;
        // The lock guards the session map, which the server's handlers also reach through the same
        // mutex.
        std::lock_guard lock(m_state->mutex());
        m_state->session(ShopSeed::installationKey()).orders.insert(order.tradeID, order);
    }
    void TearDown() override {
        LanQiAlipayUtility::sharedUtility()->setDelegate(nullptr);
        ShellTest::TearDown();
    }
    int signRequests() const {
        int count = 0;
        // Each bool adds 0 or 1, so this counts requests to the sign path.
        for (const SandboxRequest &r : m_server.requests()) count += r.path == "cart/alipay_ms_sign.json";
        return count;
    }

    std::shared_ptr<ShopState> m_state;
    FakePartners m_partners;
    NoticeRecorder m_recorder;
};

// The flag is process-wide, so it is set back to 0 at the end to leave later tests the starting
// value.
TEST(PayCenterGlobalTest, OneInstanceWhoseFlagStartsAtZero) {
    LanQiPayCenterGlobal *global = LanQiPayCenterGlobal::GetInstance();
    EXPECT_EQ(global, LanQiPayCenterGlobal::GetInstance());
    EXPECT_EQ(global->isVerifyMobileSucc(), 0);
    global->setIsVerifyMobileSucc(1);
    EXPECT_EQ(LanQiPayCenterGlobal::GetInstance()->isVerifyMobileSucc(), 1);
    global->setIsVerifyMobileSucc(0);
}

TEST_F(PayAlipayUtilityTest, TheSignedOrderGoesToTheClientAndNoticesReachTheDelegate) {
    LanQiAlipayUtility *utility = LanQiAlipayUtility::sharedUtility();
    EXPECT_EQ(utility, LanQiAlipayUtility::sharedUtility());
    utility->setDelegate(&m_recorder);
    const QString before = utility->orderTradeID();
    // An empty order is ignored: the trade id is unchanged and no sign request is sent.
    utility->startAlipayActionWithOrder(QString());
    TestSupport::processEvents();
    EXPECT_EQ(utility->orderTradeID(), before);
    EXPECT_EQ(signRequests(), 0);

    utility->startAlipayActionWithOrder(QStringLiteral("T202612120042"));
    EXPECT_EQ(utility->orderTradeID(), "T202612120042");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_partners.opener->opened.isEmpty(); }));
    const QUrl handOver = m_partners.opener->opened.first();
    // The client receives the payload as percent-encoded JSON in the hand-over URL's query.
    const QJsonObject payload = QJsonDocument::fromJson(
        QUrl::fromPercentEncoding(handOver.query(QUrl::FullyEncoded).toUtf8()).toUtf8()).object();
    EXPECT_EQ(payload.value("fromAppUrlScheme").toString(), "LanQi");
    const QString text = payload.value("dataString").toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("partner=\"2088000000000000\"&seller=\"pay@sandbox.local\"&out_trade_no=\"T202612120042\"")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("&total_fee=\"128.00\"")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("&sign=\"c2FuZGJveC1zaWduYXR1cmUtbm90LXZhbGlk\"&sign_type=\"RSA\"")));
    // The request ends its loading through the utility.
    EXPECT_EQ(m_recorder.stopped, 1);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    // A trade the shop does not know: its refusal reaches the delegate.
    utility->startAlipayActionWithOrder(QStringLiteral("T209912310001"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_recorder.errors.isEmpty(); }));
    EXPECT_EQ(m_recorder.errors.first(), QStringLiteral("订单不存在"));
}

TEST_F(PayAlipayUtilityTest, WithoutTheClientTheAlertTagged123Shows) {
    // Refusing to open the URL makes the utility show the no-client alert tagged
    // kNoClientAlertTag.
    m_partners.opener->accepts = false;
    LanQiAlipayUtility::sharedUtility()->startAlipayActionWithOrder(QStringLiteral("T202612120042"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    AlertView *alert = AlertView::topAlert();
    EXPECT_EQ(alert->tag(), LanQiAlipayUtility::kNoClientAlertTag);
    EXPECT_EQ(alert->title(), QStringLiteral("小琪提示"));
    EXPECT_EQ(alert->message(), QStringLiteral("您还没有安装支付宝客户端，请先安装后再支付。"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
}

TEST_F(PayAlipayUtilityTest, TheWebRoadAsksForThePageOfTheOrder) {
    LanQiAlipayUtility *utility = LanQiAlipayUtility::sharedUtility();
    // The empty order sends no page request, so exactly one wap_pay request follows, carrying the
    // known order id.
    utility->startWapActionWithOrder(QString());
    utility->startWapActionWithOrder(QStringLiteral("T202612120042"));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == "cart/wap_pay.json") return true;
        return false;
    }));
    int pages = 0;
    for (const SandboxRequest &r : m_server.requests())
        if (r.path == "cart/wap_pay.json") {
            ++pages;
            EXPECT_EQ(r.field("order_id"), "T202612120042");
        }
    EXPECT_EQ(pages, 1);
}

}  // namespace
