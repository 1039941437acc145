// Returns from the Alipay client, WeChat and Sina Weibo through the URL entry.
#include <QApplication>

#include "ShellTestSupport.h"
#include "fakes/AlipayTestSigner.h"
#include "partners/Alipay.h"
#include "partners/PartnerFakes.h"
#include "partners/WeChat.h"
#include "platform/NotificationCenter.h"
#include "shell/PartnerReturns.h"
#include "ui/Label.h"

namespace {

// Feeds returns from the Alipay client, WeChat and Sina Weibo into PartnerReturnRouter::openURL
// and checks what each posts, shows or stores. Payment returns count only while m_hadurl is set on
// the app: a verified success posts three notifications in order and clears the flag, while a
// forged or altered signature posts nothing. Cancels and failures show an alert whose button
// decides the notification. The fixture installs the test signer's public key, resets the Alipay
// client and launches against the sandbox so the home screen raises no alert, then records the
// four payment notifications in posted.
const QStringList kPayNotifications = {"resetpayshow", "gotoorderwebview_alipay", "paydone",
                                       "cacelpayorder_alipay"};

bool labelShown(const QString &text) {
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *label = qobject_cast<Label *>(widget); label && label->text() == text)
            return true;
    return false;
}

// The signed payment content; the tamper test changes its total_fee after signing.
const QString kContent = QStringLiteral(
    "partner=\"2088\"&out_trade_no=\"LQ20261212\"&subject=\"面膜\"&total_fee=\"99.00\"&success=\"true\"");

}  // namespace

class S2PartnerReturnTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        signer.installPublicKey();
        AlipayClient::shared().reset();
        // The home screen's first load answers, so no alert of its own stands in the way.
        useSandbox();
        launchShown();
        router = new PartnerReturnRouter(m_app.get());
        for (const QString &name : kPayNotifications)
            NotificationCenter::defaultCenter().addObserver(
                &observer, name, [this, name](const auto &...) { posted << name; });
    }
    QString scheme() const { return AlipayClient::shared().returnScheme(); }

    FakePartners partners;
    AlipayTestSigner signer;
    QObject observer;
    QStringList posted;
    PartnerReturnRouter *router = nullptr;
};

TEST_F(S2PartnerReturnTest, AVerifiedPaymentPostsTheThreeNotificationsInOrder) {
    // m_hadurl marks a payment under way; without it the return is dropped, as the last Alipay
    // test shows.
    m_app->setM_hadurl(1);
    EXPECT_TRUE(router->openURL(signer.returnUrl(scheme(), 9000, "ok", kContent).toString(),
                                "com.alipay.iphoneclient"));
    EXPECT_EQ(posted, (QStringList{"resetpayshow", "gotoorderwebview_alipay", "paydone"}));
    // The payment road ends with the return: a deep link afterwards is routed again.
    EXPECT_EQ(m_app->m_hadurl(), 0);
}

TEST_F(S2PartnerReturnTest, AForgedPaymentPostsNothing) {
    AlipayTestSigner forger;  // a key the settings do not name
    m_app->setM_hadurl(1);
    router->openURL(forger.returnUrl(scheme(), 9000, "ok", kContent).toString(), "x");
    // A signed result whose content was changed after signing.
    m_app->setM_hadurl(1);
    QString tampered = signer.returnUrl(scheme(), 9000, "ok", kContent).toString();
    tampered.replace("99.00", "0.01");
    router->openURL(tampered, "x");
    TestSupport::processEvents();
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(S2PartnerReturnTest, ACancelShowsTheAlertAndItsButtonPostsTheCancel) {
    struct Case {
        int status;
        QStringList expected;
    };
    // 6001 posts the cancel when the alert's button is pressed, while 4000 shows the same alert
    // and posts nothing; either way cacelpay keeps the status.
    for (const Case &c : {Case{6001, {"cacelpayorder_alipay"}}, Case{4000, {}}}) {
        posted.clear();
        m_app->setM_hadurl(1);
        router->openURL(AlipayResultParser::returnUrl(scheme(), c.status, "用户中途取消", "")
                            .toString(),
                        "x");
        ASSERT_EQ(AlertView::visibleAlerts().size(), 1) << c.status;
        AlertView *alert = AlertView::topAlert();
        EXPECT_EQ(alert->title(), QStringLiteral("小琪提示"));
        EXPECT_EQ(alert->message(), QStringLiteral("用户中途取消"));
        EXPECT_TRUE(posted.isEmpty());
        alert->pressButton(0);
        TestSupport::processEvents();
        EXPECT_EQ(posted, c.expected) << c.status;
        EXPECT_EQ(router->cacelpay(), c.status);
    }
}

TEST_F(S2PartnerReturnTest, AFailedPaymentWithoutWordsShowsTheSharedMessage) {
    m_app->setM_hadurl(1);
    // A failure with empty words shows the stored text for NotJSONObject.
    router->openURL(AlipayResultParser::returnUrl(scheme(), 4000, "", "").toString(), "x");
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::topAlert()->message(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
}

TEST_F(S2PartnerReturnTest, AlipayUrlsWithoutAPaymentAndDeepLinksAfterOneAreRoutedApart) {
    // Without a payment under way the Alipay return is dropped, not taken for a deep link.
    router->openURL(signer.returnUrl(scheme(), 9000, "ok", kContent).toString(), "x");
    EXPECT_TRUE(posted.isEmpty());
    // During a payment a deep link still reaches the delegate's router.
    m_app->setM_hadurl(1);
    // A deep link during a payment reaches the delegate as handleOpenURLText and leaves m_hadurl
    // set.
    router->openURL("riziduriv://page/homepage", "lanqi");
    EXPECT_EQ(m_app->handleOpenURLText(), QStringLiteral("riziduriv://page/homepage"));
    EXPECT_EQ(m_app->m_hadurl(), 1);
}

TEST_F(S2PartnerReturnTest, WeChatResponsesShowTheirToastAndAContentRequestSetsTheFlag) {
    // The responses below carry this app id, so it must be registered first.
    ASSERT_TRUE(WeChatApi::registerApp(QStringLiteral("wxs2test")));
    // A send-message response with code 0 shows the success toast and an auth response with -2 the
    // failure toast; neither sets m_getWXmes, which the get-message request then sets to 1.
    router->openURL(PartnerReturns::weChatSendMessageResponse("wxs2test", 0).toString(), "x");
    EXPECT_TRUE(labelShown(QStringLiteral("分享成功")));
    router->openURL(PartnerReturns::weChatAuthResponse("wxs2test", -2, "").toString(), "x");
    EXPECT_TRUE(labelShown(QStringLiteral("分享失败")));
    EXPECT_EQ(m_app->m_getWXmes(), 0);
    router->openURL(PartnerReturns::weChatGetMessageRequest("wxs2test").toString(), "x");
    EXPECT_EQ(m_app->m_getWXmes(), 1);
}

TEST_F(S2PartnerReturnTest, SinaReturnsGoToTheShareClientOnly) {
    QList<QUrl> seen;
    // The handler is a shared static slot, so it is set back to null right after the call.
    PartnerReturnRouter::sinaHandler() = [&](const QUrl &url) {
        seen << url;
        return true;
    };
    const QUrl url = PartnerReturns::sinaLogIn("12345", "token", 3600, "uid");
    EXPECT_TRUE(router->openURL(url.toString(), "com.sina.weibo"));
    PartnerReturnRouter::sinaHandler() = nullptr;
    ASSERT_EQ(seen.size(), 1);
    // The Sina login return is not passed on as a deep link.
    EXPECT_TRUE(m_app->handleOpenURLText().isEmpty());
}
