// The Sina OAuth 2.0 authorisation page on the sandbox's consent page, driven through the window.
#include <QClipboard>
#include <QGuiApplication>

#include "OAuthTestSupport.h"
#include "WebPageDriver.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "share/NSStringUtils.h"
#include "share/SinaOAuthController.h"
#include "shell/ShellTestSupport.h"
#include "support/TestSupport.h"
#include "ui/ImageExtensions.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

namespace {

// Logs each delegate callback by name into calls, in arrival order, so tests compare the list with
// exact sequences such as {"failed"}. The fixture also uses it as the notification observer.
class SinaPageRecorder : public QObject,
                         public SinaOAuthControllerFailedDelegate,
                         public SinaOAuthControllerCanceledDelegate {
public:
    void OAuthControllerFailedBySina(SinaOAuthController *) override { calls << "failed"; }
    void OAuthControllerCanceledBySina(SinaOAuthController *) override { calls << "canceled"; }
    QStringList calls;
};

// Fixture that points the page's authorize address and site base at the sandbox server, counts
// refresh notifications and presents a fresh page modally over a 320x568 host.
class SinaOAuthPageTest : public PartnerOAuthTest {
protected:
    void SetUp() override {
        PartnerOAuthTest::SetUp();
        // The test below reads the query of the request that arrives at this sandbox path.
        Settings::current().setOverride(PartnerKeys::SinaAuthorizeUrl, m_server.origin() + "/sina1/oauth2/authorize");
        // The redirect_uri the page sends is this base plus "/index.html". Loads are checked
        // against the same base when the page decides whether a return carries a login.
        Settings::current().setOverride("mobileWebBase", m_server.origin() + "/sina1/site");
        // The key is spelled as the page posts it. Every post adds one to m_refreshes, so the
        // consent test can wait for exactly one.
        NotificationCenter::defaultCenter().addObserver(&m_recorder, "refrashTable",
                                                        [this](const auto &...) { ++m_refreshes; });
        m_host = std::make_unique<BaseViewController>();
        m_host->resize(320, 568);
        m_host->show();
        // No engine is passed; the recorder receives the failed and canceled callbacks.
        m_page = SinaOAuthController::controllerToEnterCredentialsWithEngine(nullptr, &m_recorder);
        m_host->presentModal(m_page, false);
    }
    void TearDown() override {
        // Leftover alerts, such as the PIN confirmation, are dismissed first so none outlives the
        // page they belong to.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        // A page still up goes the ordinary way, its web view with it, before its host.
        if (m_page) {
            m_page->dismissModal(false);
            // m_page is a QPointer, so it reads null once the controller has been deleted.
            // Resetting m_host only after that point keeps the host alive for the whole dismissal.
            TestSupport::waitUntil([this] { return m_page.isNull(); });
        }
        m_host.reset();
        PartnerOAuthTest::TearDown();
    }
    // The sandbox consent form is taken as loaded when its element with id "allow" is shown.
    bool consentShown() { return WebPageDriver::showsElement(m_page->webView(), "allow"); }
    bool pageGone() {
        // Counts a deleted page or a hidden one. The wait gives false on timeout, which the
        // callers' EXPECT_TRUE reports.
        return TestSupport::waitForPage([this] { return m_page.isNull() || !m_page->isVisible(); });
    }

    SinaPageRecorder m_recorder;
    int m_refreshes = 0;
    std::unique_ptr<BaseViewController> m_host;
    QPointer<SinaOAuthController> m_page;
};

// Consent path: the authorize request's query is checked first, then tapping "allow" makes the
// sandbox redirect to the site address, where the controller stores the login and posts
// "refrashTable".
TEST_F(SinaOAuthPageTest, ConsentRecordsTheAuthorisationAndThePinOnTheHomePageEndsThePage) {
    ASSERT_TRUE(consentShown());
    const SandboxRequest asked = lastRequest("sina1/oauth2/authorize");
    EXPECT_EQ(asked.field("client_id"), "482015736");
    EXPECT_EQ(asked.field("response_type"), "token");
    EXPECT_EQ(asked.field("redirect_uri"), m_server.origin() + "/sina1/site/index.html");
    EXPECT_EQ(asked.field("display"), "mobile");
    EXPECT_EQ(m_page->navigationBar()->tintColor(), QColor(225, 69, 122));
    // Below a 44-high navigation bar the web view takes the rest of the 320x568 host: 320x524 at y
    // 44.
    EXPECT_EQ(m_page->webView()->geometry(), QRect(0, 44, 320, 568 - 44));
    TestSupport::saveScreenshot(m_page, "share_sina_oauth_consent");

    WebPageDriver::tapElement(m_page->webView(), "allow");
    ASSERT_TRUE(TestSupport::waitForPage([this] { return m_refreshes == 1; }));
    const UserDefaults &defaults = UserDefaults::standard();
    // The stored string uses "oauth_token=" for the token and appends "&oauth_token_secret=", even
    // though the flow asked for response_type "token".
    EXPECT_TRUE(defaults.string("SinaAuthData").startsWith("oauth_token=2.00sina"));
    EXPECT_TRUE(defaults.string("SinaAuthData").contains("&oauth_token_secret="));
    EXPECT_EQ(defaults.string("Sina_uid"), "1904178193");
    EXPECT_TRUE(defaults.contains("Sina_time"));
    // A PIN tells the delegate nothing; the page goes a second later.
    EXPECT_TRUE(m_recorder.calls.isEmpty());
    // Right after the refresh the page is still visible; pageGone then waits for it to leave.
    EXPECT_TRUE(m_page && m_page->isVisible());
    EXPECT_TRUE(pageGone());
}

// Refusal on the form, then cancel from the navigation bar on a second page.
TEST_F(SinaOAuthPageTest, TheFormsRefusalFailsAndCancelTellsTheDelegate) {
    ASSERT_TRUE(consentShown());
    WebPageDriver::tapElement(m_page->webView(), "deny");
    ASSERT_TRUE(TestSupport::waitForPage([this] { return !m_recorder.calls.isEmpty(); }));
    EXPECT_EQ(m_recorder.calls, QStringList{"failed"});
    // A refusal writes no login.
    EXPECT_FALSE(UserDefaults::standard().contains("SinaAuthData"));
    EXPECT_TRUE(pageGone());

    // A second page: "取消" reports and the page goes on the next turn.
    m_recorder.calls.clear();
    // The QPointer now tracks the new page, so TearDown dismisses this one if it is still up.
    m_page = SinaOAuthController::controllerToEnterCredentialsWithEngine(nullptr, &m_recorder);
    m_host->presentModal(m_page, false);
    auto *cancel = m_page->navigationBar()->findChild<QWidget *>("cancelButton");
    ASSERT_TRUE(cancel);
    // Finger delivers a press and a release at the button's centre, like a touch.
    Finger finger(cancel);
    finger.press(cancel->rect().center());
    finger.release(cancel->rect().center());
    // This is checked with no event processing after the release, so the delegate is told
    // synchronously, before the page leaves.
    EXPECT_EQ(m_recorder.calls, QStringList{"canceled"});
    EXPECT_TRUE(pageGone());
}

TEST_F(SinaOAuthPageTest, APasteboardPinIsUsedOnlyOnceConfirmed) {
    ASSERT_TRUE(consentShown());
    // A five-digit run, a seven-digit run and digits broken by a letter are not PINs, so a short
    // event pass shows no alert for any of them.
    for (const char *text : {"12345", "1234567", "12a456"}) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
        TestSupport::processEvents(20);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty()) << text;
    }
    // Exactly six digits on the clipboard bring up the confirmation alert.
    QGuiApplication::clipboard()->setText("482913");
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(AlertView::topAlert()->title(), "小琪提示");
    // Button 1 accepts the PIN: the page ends without any delegate call.
    AlertView::topAlert()->pressButton(1);
    EXPECT_TRUE(m_page->hasEnded());
    EXPECT_TRUE(pageGone());
    EXPECT_TRUE(m_recorder.calls.isEmpty());
}

TEST_F(SinaOAuthPageTest, TheCopyPromptSlidesDownOnce) {
    QWidget *bar = m_page->pinCopyPromptBar();
    // Repeated calls give back the same widget, so the bar is created once and reused.
    EXPECT_EQ(bar, m_page->pinCopyPromptBar());
    EXPECT_FALSE(bar->isVisible());
    m_page->showPinCopyPrompt();
    // The bar slides in to y 44, directly under the navigation bar.
    ASSERT_TRUE(TestSupport::waitUntil([bar] { return bar->isVisible() && bar->y() == 44; }));
    EXPECT_EQ(bar->size(), QSize(320, 44));
    auto *label = bar->findChild<Label *>("pinCopyPromptLabel");
    ASSERT_TRUE(label);
    // The prompt's key is looked up in the application's localized strings: the shop's language.
    EXPECT_EQ(label->text(), QStringLiteral("请选中并复制授权码"));
    EXPECT_EQ(label->text(), Bundle::localizedString(QStringLiteral("Select and Copy the PIN")));
    // A second show leaves the bar where it is instead of sliding it in again.
    m_page->showPinCopyPrompt();
    EXPECT_EQ(bar->y(), 44);
    // A new window size lays the page out again below the bar, the panel centred.
    m_page->resize(480, 300);
    // At 480x300 the web view is 480 wide and 300 - 44 = 256 high, starting at y 44.
    EXPECT_EQ(m_page->webView()->geometry(), QRect(0, 44, 480, 256));
    // The blocker panel is centred on the whole page, not on the web view.
    EXPECT_EQ(m_page->blockerView()->geometry().center(), QRect(0, 0, 480, 300).center());
    // The original size is restored so the screenshot matches the consent screenshot's dimensions.
    m_page->resize(320, 568);
    TestSupport::saveScreenshot(m_page, "share_sina_oauth_prompt");
}

// Static rules checked without the fixture: PIN extraction, the numeric test, URL building and
// which loads store keys.
TEST(SinaOAuthPageRules, PinsAddressesAndRecordedKeys) {
    struct PinCase {
        const char *text;
        std::optional<QString> pin;
    } pins[] = {
        {"1234567 ", std::nullopt},
        {"授权码：123456.", QString("123456")},
        {"the pin 123456", std::nullopt},  // a run that ends the text
        {"12345 654321\n", QString("654321")},
        {"", std::nullopt},
        {"1234567 654321x", QString("654321")},
    };
    // A PIN is a run of exactly six digits followed by a non-digit character. Longer or shorter
    // runs are skipped: in "1234567 654321x" the seven-digit run fails and "654321" is returned. A
    // six-digit run at the very end of the text is not taken.
    for (const PinCase &c : pins) EXPECT_EQ(SinaOAuthController::pinInText(QString::fromUtf8(c.text)), c.pin) << c.text;

    // An empty string counts as numeric. Only ASCII digits pass, so Arabic-Indic digits and a
    // leading space both fail.
    for (const auto &[text, numeric] : QList<QPair<QString, bool>>{
             {"", true}, {"0123456789", true}, {"12a", false}, {QString::fromUtf8("١٢٣"), false}, {" 1", false}})
        EXPECT_EQ(NSStringUtils::oauth_isNumeric(text), numeric) << text.toStdString();

    // Without parameters the base comes back unchanged, with no "?".
    EXPECT_EQ(SinaOAuthController::generateURL("http://h/a", std::nullopt), "http://h/a");
    // Pairs are joined with "&" in the order given. Each value is percent-encoded down to reserved
    // characters: a space becomes %20 and a CJK character becomes its UTF-8 bytes, for example
    // %E5%A5%BD.
    EXPECT_EQ(SinaOAuthController::generateURL("http://h/a", SinaOAuthController::Parameters{
                                                                 {"redirect_uri", "http://x.cn/i?a=1&b=2"},
                                                                 {"t", "!*'();:@&=+$,/?%#[] 好"}}),
              "http://h/a?redirect_uri=http%3A%2F%2Fx.cn%2Fi%3Fa%3D1%26b%3D2&"
              "t=%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20%E5%A5%BD");

    // Only the return to our own address that carries a token writes the keys; with
    // "Sina_share" set, the "_share" set.
    Settings::current().setOverride("mobileWebBase", "http://127.0.0.1:9/site");
    // A page built on the stack and never shown; its load decision is called directly.
    SinaOAuthController page(nullptr, OAuthController::Portrait);
    UserDefaults &defaults = UserDefaults::standard();
    struct LoadCase {
        const char *url;
        bool share;
        const char *writtenKey;  // nothing written when null
    } loads[] = {
        {"http://127.0.0.1:9/site/index.html", false, nullptr},
        {"http://127.0.0.1:9/other#access_token=t1&uid=7", false, nullptr},
        {"http://evil.example/site/index.html#access_token=t1&uid=7", false, nullptr},
        {"http://127.0.0.1:9/site/index.html#access_token=t1&expires_in=60&uid=7", false, "SinaAuthData"},
        {"http://127.0.0.1:9/site/index.html#access_token=t2&expires_in=60&uid=8", true, "SinaAuthData_share"},
    };
    // All six keys are cleared before each case, so a write from one case can never satisfy the
    // next.
    for (const LoadCase &c : loads) {
        for (const char *key : {"SinaAuthData", "Sina_uid", "Sina_time", "SinaAuthData_share", "Sina_uid_share",
                                "Sina_time_share"})
            defaults.remove(key);
        // "Sina_share" selects the "_share" keys: true writes SinaAuthData_share, Sina_uid_share
        // and Sina_time_share.
        defaults.setValue("Sina_share", c.share);
        // Every one of these loads is allowed, whether or not it stores anything. Only the own
        // site address with an access_token fragment writes; another path on the same host and
        // another host with the same path do not.
        EXPECT_TRUE(page.webViewShouldStartLoadWithRequest(nullptr, WebRequest(QUrl(c.url)), 5)) << c.url;
        if (!c.writtenKey) {
            EXPECT_FALSE(defaults.contains("SinaAuthData") || defaults.contains("SinaAuthData_share")) << c.url;
            continue;
        }
        const QString suffix = c.share ? "_share" : "";
        // The access_token from the fragment is stored after "oauth_token=", so "t1" gives
        // "oauth_token=t1…".
        EXPECT_TRUE(defaults.string(c.writtenKey).startsWith("oauth_token=t")) << c.url;
        EXPECT_FALSE(defaults.string("Sina_uid" + suffix).isEmpty()) << c.url;
        EXPECT_TRUE(defaults.contains("Sina_time" + suffix)) << c.url;
        // Only one set is written: a share login never touches the plain keys, and the reverse.
        EXPECT_FALSE(defaults.contains(c.share ? "SinaAuthData" : "SinaAuthData_share")) << c.url;
    }
    // The flag is removed so it does not steer later tests.
    defaults.remove("Sina_share");
    // A body with "cancel=" refuses.
    SinaPageRecorder recorder;
    page.setDelegate(&recorder);
    WebRequest refusal(QUrl("http://127.0.0.1:9/sina1/oauth2/authorize"));
    refusal.body = "client_id=1&cancel=1";
    // Returning false stops the load, and the delegate is told the login failed.
    EXPECT_FALSE(page.webViewShouldStartLoadWithRequest(nullptr, refusal, 1));
    EXPECT_EQ(recorder.calls, QStringList{"failed"});
}

}  // namespace
