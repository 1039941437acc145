// The program's road inside one process: start-up against the sandbox, the home screen's own
// request (LanqiHomeDealsAction) with the common values, the tab bar on screen.
#include "HomeShellTest.h"
#include "home/HomeScreens.h"

namespace {

class StartUpRoadTest : public HomeShellTest {
protected:
    void SetUp() override {
        HomeShellTest::SetUp();
        HomeScreens::registerScreens();
    }
};

TEST_F(StartUpRoadTest, FirstStartSendsTheHomeRequestWithTheCommonValuesAndShowsTheTabBar) {
    useSandbox();
    launchShown();

    // The request reaches the sandbox a moment after the first frame on a busy machine.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !requestsTo("deal/home_deals_v2.json").isEmpty(); }, 10000));
    const QList<SandboxRequest> homes = requestsTo("deal/home_deals_v2.json");
    ASSERT_EQ(homes.size(), 1);
    const SandboxRequest &sent = homes.first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.field("page"), "1");
    EXPECT_EQ(sent.field("rows_per_page"), "1000");
    EXPECT_EQ(sent.field("is_first_open"), "1");
    EXPECT_EQ(sent.cookie("platform"), "iphone");
    EXPECT_EQ(sent.cookie("source"), "AppstoreI1");
    for (const char *name : {"client_v", "model", "language", "resolution"})
        EXPECT_FALSE(sent.cookie(name).isEmpty()) << name;

    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(tabs()->tabBar()->isVisible());
    EXPECT_EQ(tabs()->tabBar()->mapTo(m_window.get(), QPoint(0, 0)).y() + tabs()->tabBar()->height(),
              m_window->height());
    LanQiLimitBuyViewController *screen = home();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return !screen->m_homeDealArray().isEmpty(); }));
    TestSupport::saveScreenshot(m_window.get(), "shell_startup_home");
}

}  // namespace
