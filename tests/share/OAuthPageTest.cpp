// The Kaixin authorisation page on the sandbox's consent page, driven through the window.
#include <QClipboard>
#include <QGuiApplication>

#include "OAuthTestSupport.h"
#include "WebPageDriver.h"
#include "share/OAuthController.h"
#include "share/OAuthScreens.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "support/TestSupport.h"

namespace {

// Each delegate call is appended to calls as one string, so a test compares the whole ordered
// sequence at once; a single success leaves exactly {"authenticated 88012345"}.
class PageRecorder : public QObject,
                     public OAuthControllerAuthenticatedDelegate,
                     public OAuthControllerFailedDelegate,
                     public OAuthControllerCanceledDelegate {
public:
    void OAuthControllerAuthenticatedWithUsername(OAuthController *, const QString &username) override {
        calls << "authenticated " + username;
    }
    void OAuthControllerFailed(OAuthController *) override { calls << "failed"; }
    void OAuthControllerCanceled(OAuthController *) override { calls << "canceled"; }
    QStringList calls;
};

// The fixture builds a Kaixin engine with the client's consumer key and secret and shows a 320x568
// host. It then presents the credentials page modally, with m_recorder as its delegate. The page
// is built only after the keys are set.
class OAuthPageTest : public PartnerOAuthTest {
protected:
    void SetUp() override {
        PartnerOAuthTest::SetUp();
        m_engine = std::make_shared<OAuthEngine>(nullptr, "create_records user_intro");
        m_engine->setConsumerKey(PartnerKeys::kaixinConsumerKey());
        m_engine->setConsumerSecret(PartnerKeys::kaixinConsumerSecret());
        m_host = std::make_unique<BaseViewController>();
        m_host->resize(320, 568);
        m_host->show();
        // The factory returns null for a null engine, as the last test checks, so setup stops here
        // rather than presenting nothing.
        m_page = OAuthController::controllerToEnterCredentialsWithEngine(m_engine, &m_recorder);
        ASSERT_TRUE(m_page);
        m_host->presentModal(m_page, false);
    }
    void TearDown() override {
        // The host is released before the base class stops the sandbox server.
        m_host.reset();
        PartnerOAuthTest::TearDown();
    }
    // The consent page is shown and its form reporting is in place.
    bool consentShown() {
        // The null check on m_page covers the page being deleted while waiting. The query is
        // reduced to 1 or 0 in the page so that toInt compares cleanly.
        return TestSupport::waitForPage([this] {
            return m_page && !m_page->webView()->isLoading() &&
                   m_page->webView()->html().contains("consent") && query("window.__lqFormReport ? 1 : 0").toInt() == 1;
        });
    }
    // The script runs inside the page's web view, and its result comes back as a QVariant.
    QVariant query(const QString &script) { return WebPageDriver::query(m_page->webView(), script); }
    // A tap on a page element through the window.
    void tapElement(const QString &id) { WebPageDriver::tapElement(m_page->webView(), id); }

    std::shared_ptr<OAuthEngine> m_engine;
    // Members are destroyed in reverse order of declaration, so m_recorder outlives m_host and the
    // page it is the delegate of.
    PageRecorder m_recorder;
    std::unique_ptr<BaseViewController> m_host;
    // The QPointer turns null when the page is deleted, which the close checks accept as an
    // alternative to the page being hidden.
    QPointer<OAuthController> m_page;
};

TEST_F(OAuthPageTest, ConsentThroughTheFormRedirectsToTheCallbackAndAuthorises) {
    EXPECT_FALSE(m_engine->requestToken().key.isEmpty());  // fetched when the page was made
    ASSERT_TRUE(consentShown());
    // The web view frame is pinned exactly: it starts 44 down and fills the rest of the 320-wide
    // host down to 420.
    EXPECT_EQ(m_page->webView()->geometry(), QRect(0, 44, 320, 376));
    EXPECT_EQ(m_page->navigationBar()->tintColor(), QColor(225, 69, 122));
    // Once consent is shown, the blocker view is fully transparent and does not cover the page.
    EXPECT_EQ(View::alpha(m_page->blockerView()), 0);
    TestSupport::saveScreenshot(m_page, "share_oauth_consent");
    tapElement("allow");
    // This waits only for the first delegate call. The exact list comparison after it proves that
    // no second call came.
    ASSERT_TRUE(TestSupport::waitForPage([this] { return !m_recorder.calls.isEmpty(); }));
    EXPECT_EQ(m_recorder.calls, QStringList{"authenticated 88012345"});
    EXPECT_TRUE(m_engine->isAuthorized());
    // Closed a second later.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_page.isNull() || !m_page->isVisible(); }, 5000));
}

TEST_F(OAuthPageTest, ALinkToTheCallbackAuthorises) {
    ASSERT_TRUE(consentShown());
    tapElement("quick");
    ASSERT_TRUE(TestSupport::waitForPage([this] { return !m_recorder.calls.isEmpty(); }));
    EXPECT_EQ(m_recorder.calls, QStringList{"authenticated 88012345"});
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_page.isNull() || !m_page->isVisible(); }, 5000));
}

TEST_F(OAuthPageTest, TheFormsRefusalFails) {
    ASSERT_TRUE(consentShown());
    tapElement("deny");
    ASSERT_TRUE(TestSupport::waitForPage([this] { return !m_recorder.calls.isEmpty(); }));
    EXPECT_EQ(m_recorder.calls, QStringList{"failed"});
    EXPECT_FALSE(m_engine->isAuthorized());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_page.isNull() || !m_page->isVisible(); }, 5000));
}

TEST_F(OAuthPageTest, APasteboardPinNeedsConfirming) {
    ASSERT_TRUE(consentShown());
    // Five digits, seven, or letters: nothing.
    for (const char *text : {"12345", "1234567", "12a456"}) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
        // Each rejected text is given 20 ms for the clipboard watcher to react before the test
        // checks that no alert appeared.
        TestSupport::processEvents(20);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty()) << text;
    }
    // The pin is read from the same authorize page the engine opened, so it matches the request
    // token fetched for this page.
    const QString pin = pinFromPage(*m_engine->authorizeURLRequest());
    QGuiApplication::clipboard()->setText(pin);
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(AlertView::topAlert()->title(), "小琪提示");
    EXPECT_EQ(AlertView::topAlert()->buttonTitleAtIndex(0), "取消");
    // Pressing button 0 dismisses the alert and leaves the delegate uncalled.
    AlertView::topAlert()->pressButton(0);
    TestSupport::processEvents(20);
    EXPECT_TRUE(m_recorder.calls.isEmpty());
    // The clipboard is emptied between the two copies, so that the same pin arrives as a fresh
    // change.
    QGuiApplication::clipboard()->setText(QString());
    QGuiApplication::clipboard()->setText(pin);
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    AlertView::topAlert()->pressButton(1);
    // No wait is needed here: the verifier exchange and the delegate call finish within
    // pressButton(1).
    EXPECT_EQ(m_recorder.calls, QStringList{"authenticated 88012345"});

    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_page.isNull() || !m_page->isVisible(); }, 5000));
}

TEST_F(OAuthPageTest, TheBackButtonCancelsOnTheNextTurn) {
    ASSERT_TRUE(consentShown());
    auto *back = m_page->navigationBar()->findChild<QWidget *>("backButton");
    ASSERT_TRUE(back);
    Finger finger(back);
    finger.press(back->rect().center());
    finger.release(back->rect().center());
    // Cancel is reported synchronously on release, while the page is still visible; it closes only
    // on a later turn of the event loop.
    EXPECT_EQ(m_recorder.calls, QStringList{"canceled"});
    EXPECT_TRUE(m_page && m_page->isVisible());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return m_page.isNull() || !m_page->isVisible(); }));
    EXPECT_FALSE(m_engine->isAuthorized());
}

TEST_F(OAuthPageTest, AVerifierTheExchangeRefusesReportsAFailure) {
    ASSERT_TRUE(consentShown());
    // Six digits pass the clipboard format filter, but the sandbox's exchange refuses this
    // verifier, so the result is a failure rather than no alert.
    QGuiApplication::clipboard()->setText("000000");
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    AlertView::topAlert()->pressButton(1);
    EXPECT_EQ(m_recorder.calls, QStringList{"failed"});
    EXPECT_FALSE(m_engine->isAuthorized());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_page.isNull() || !m_page->isVisible(); }, 5000));
}

// getStringFromUrl takes the text after the key up to the next '&', percent-decoded with UTF-8.
// For example, "12%2B34" gives "12+34" and "5678&oauth_token=t" gives "5678". A URL without the
// key gives nullopt.
TEST(OAuthPageRules, VerifiersAreCutAndUnescaped) {
    struct Case {
        QString url;
        std::optional<QString> value;
    } cases[] = {
        {"kxapidemo://getverifier?oauth_verifier=12%2B34", QString("12+34")},
        {"kxapidemo://getverifier?oauth_verifier=5678&oauth_token=t", QString("5678")},
        {"kxapidemo://getverifier?oauth_token=t", std::nullopt},
        {"kxapidemo://getverifier?oauth_verifier=%E5%A5%BD", QString("好")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OAuthController::getStringFromUrl(c.url, "oauth_verifier="), c.value) << c.url.toStdString();

    // A callback without a verifier is refused and nothing else happens.
    PageRecorder recorder;
    auto engine = std::make_shared<OAuthEngine>(nullptr, QString());
    engine->setConsumerKey("k");
    engine->consumer();  // made: no request token is fetched
    // The page is constructed directly here, not through the factory.
    OAuthController page(engine, OAuthController::Portrait);
    page.setDelegate(&recorder);
    // A callback URL without a verifier is refused as a load but produces no delegate call, and
    // the page does not end.
    EXPECT_FALSE(page.webViewShouldStartLoadWithRequest(nullptr, WebRequest(QUrl("kxapidemo://getverifier?x=1")), 0));
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_FALSE(page.hasEnded());
    WebRequest refusal(QUrl("http://127.0.0.1/kaixin/oauth/authorize"));
    refusal.body = "oauth_token=t&cancel=1";
    // A request to the authorize address whose body carries cancel=1 is intercepted and refused,
    // and it is reported as a failure.
    EXPECT_FALSE(page.webViewShouldStartLoadWithRequest(nullptr, refusal, 1));
    EXPECT_EQ(recorder.calls, QStringList{"failed"});
    EXPECT_TRUE(OAuthController::controllerToEnterCredentialsWithEngine(nullptr, nullptr) == nullptr);
}

}  // namespace
