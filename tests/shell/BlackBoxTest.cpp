// The program's road as far as the shell goes: start-up against the sandbox, the home request
// with the common values, the tab bar on screen.
#include "ShellTestSupport.h"
#include "shell/PlaceholderScreens.h"

// Starts the shell against the sandbox server. Exactly one home-deals request must go out, as a
// POST with the paging fields and the common cookies. The tab bar's bottom edge must meet the
// window's bottom, and the first tab's home placeholder must have deal names.
TEST_F(ShellTest, StartUpSendsTheHomeRequestWithTheCommonValuesAndShowsTheTabBar) {
    useSandbox();
    launchShown();

    QList<SandboxRequest> homes;
    for (const SandboxRequest &request : m_server.requests())
        if (request.path == "deal/home_deals_v2.json")
            homes << request;
    ASSERT_EQ(homes.size(), 1);
    const SandboxRequest &home = homes.first();
    EXPECT_EQ(home.method, "POST");
    EXPECT_EQ(home.field("page"), "1");
    EXPECT_EQ(home.field("rows_per_page"), "1000");
    EXPECT_EQ(home.field("is_first_open"), "1");
    EXPECT_EQ(home.cookie("platform"), "iphone");
    EXPECT_EQ(home.cookie("source"), "AppstoreI1");
    // These four cookies depend on the device, so only their presence is checked.
    for (const char *name : {"client_v", "model", "language", "resolution"})
        EXPECT_FALSE(home.cookie(name).isEmpty()) << name;

    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(tabs()->tabBar()->isVisible());
    // Tab bar top in window coordinates plus its height equals the window height, so the bar sits
    // flush at the bottom.
    EXPECT_EQ(tabs()->tabBar()->mapTo(m_window.get(), QPoint(0, 0)).y() + tabs()->tabBar()->height(),
              m_window->height());
    auto *home0 = qobject_cast<HomePlaceholderViewController *>(tab(0)->viewControllers().first());
    ASSERT_NE(home0, nullptr);
    EXPECT_FALSE(home0->dealNames().isEmpty());
    TestSupport::saveScreenshot(m_window.get(), "shell_startup_home");
}
