// Links and payloads through the application delegate: stored before the main screens,
// replayed once they exist.
#include "ShellTestSupport.h"
#include "shell/ScreenRegistry.h"

// Drives deep links and push payloads through the application delegate rather than a router held
// by the test. A link passed to applicationOpenURL before launch is kept as handleOpenURLText and
// opened on tab 0 only after the welcome pages and province choice are passed and the main screens
// exist. After launch, links and alerting pushes open their pages directly, and topOfHome reads
// tab 0's top screen class through the screen registry.
class S2DelegateRoadTest : public ShellTest {
protected:
    QString topOfHome() const {
        return ScreenRegistry::classNameOf(tab(0)->topViewController());
    }
};

TEST_F(S2DelegateRoadTest, ALinkBeforeTheLaunchIsReplayedOnTheMainScreens) {
    m_window = std::make_unique<Window>();
    m_app = std::make_unique<VedUrEroVuzoziva>(m_window.get());
    m_app->setBundleVersion("2.0");
    m_app->applicationOpenURL("riziduriv://page/dealdetail?platform=iphone&hashid=abc",
                              "lanqi");
    EXPECT_EQ(m_app->handleOpenURLText(),
              QStringLiteral("riziduriv://page/dealdetail?platform=iphone&hashid=abc"));
    m_app->applicationDidFinishLaunchingWithOptions();
    // A first start: the link waits through the welcome pages and the province choice.
    ASSERT_NE(m_app->welcomePage(), nullptr);
    // While the welcome page is up no main view controller exists, so the link cannot have opened
    // yet.
    EXPECT_EQ(m_app->mviewController(), nullptr);
    passStartScreens();
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return topOfHome() == "LanQiProductDetailViewController"; }));
}

TEST_F(S2DelegateRoadTest, LinksAndPushesAfterTheLaunchOpenTheirPages) {
    launch();
    m_app->applicationOpenURL("riziduriv://page/search?search=lip", "lanqi");
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return topOfHome() == "LQSearchListViewController"; }));
    m_app->pushStartDidReceiveRemoteNotification(
        {{"l", "新品"}, {"p", "md001p77"}, {"aps", QVariantMap{{"alert", "新品上架"}}}});
    // The code md001p77 becomes a malldetail link with productid=p77, kept as pushMassage; the
    // opened page records push as its source application.
    EXPECT_EQ(m_app->pushMassage(),
              QStringLiteral("riziduriv://page/malldetail?platform=iphone&productid=p77"));
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return topOfHome() == "LanQiProductDetailViewController"; }));
    EXPECT_EQ(m_app->handleSourceApplication(), QStringLiteral("push"));
}
