/*
 * Checks the gate that shows the login container before an action that needs a logged-in shopper.
 * Sources 0 and 2 present it modally and source 1 pushes it on the first tab's stack. A login
 * closes it and resumes the waiting action once about 0.8 seconds later, while the back button
 * drops the action and clears the mall flag. Other tests cover the appearance notice on old
 * systems, the title segments that switch forms and the deep link that opens the login. The
 * fixture adds only eventsSince, which reads the analytics events recorded after a given count.
 */
#include <gtest/gtest.h>

#include "AccountTestSupport.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "shell/PlaceholderScreens.h"

namespace {

class LoginGateTest : public AccountTest {
protected:
    // Keeps the entries after index before that start with "event ", with those six characters cut
    // off, so "event loginPage" becomes "loginPage".
    QStringList eventsSince(qsizetype before) const {
        QStringList names;
        for (const QString &entry : Analytics::current().recorded().mid(before))
            if (entry.startsWith(QLatin1String("event "))) names << entry.mid(6);
        return names;
    }
};

// For every source the container closes after the login, the first tab is left with one screen,
// and the payload 7 comes back once, after 0.7 and by 0.9 seconds.
TEST_F(LoginGateTest, EachSourceOpensTheRealLoginAndClosesAsOpenedThenResumesOnce) {
    struct Case {
        int source;
        bool modal;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.source);
        // Logs out first, because the previous source's iteration ended logged in.
        YKUserInfoUtility::shareData()->m_userDataInfo()->clearForLogout();
        UserDefaults::standard().setValue("malldatafreshen", 1);
        Waiter waiter;
        Go2PageUtility::showloginViewController(&waiter, waiter.action(), 7, c.source, home());
        TestSupport::processEvents();
        LQLoginAndRegisterViewController *login = container();
        ASSERT_TRUE(login);
        // True here means the login form, not the register form, is the one selected.
        EXPECT_TRUE(login->currentLoginAndRegistType());
        EXPECT_EQ(login->loginViewController()->loginViewSourceType(), c.source);
        EXPECT_EQ(presented() != nullptr, c.modal);
        if (!c.modal) {
            EXPECT_EQ(tab(0)->topViewController(), login);
        }

        // Made after the opening so that only the notices caused by the login are recorded.
        NoticeLog notices({"IgnoreViewAppearOnce", "kFreshenLoginAndLogoutNotitfication"});
        LoginDriver::logIn(login);
        ASSERT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() == nullptr; }));
        EXPECT_TRUE(loggedIn());
        EXPECT_EQ(presented(), nullptr);
        // One screen on the first tab shows that a pushed container was removed as well.
        EXPECT_EQ(tab(0)->viewControllers().size(), 1);
        // The login form's own order: the appearance notice, the mall flag, then the login notice.
        EXPECT_EQ(notices.entries,
                  QStringList({"IgnoreViewAppearOnce/1", "kFreshenLoginAndLogoutNotitfication/0"}));

        m_clock->advance(0.7);
        EXPECT_TRUE(waiter.resumed.isEmpty());
        m_clock->advance(0.2);
        EXPECT_EQ(waiter.resumed, QVariantList{QVariant(7)});
        // Five more seconds bring no second resume.
        m_clock->advance(5);
        EXPECT_EQ(waiter.resumed.size(), 1);
    }
}

// When the waiter is destroyed after the login but before the delay ends, the action is not
// called, although the login stays.
TEST_F(LoginGateTest, ALoginWhoseWaiterWentAwayResumesNothing) {
    auto waiter = std::make_unique<Waiter>();
    bool called = false;
    Go2PageUtility::showloginViewController(
        waiter.get(), [&called](const QVariant &) { called = true; }, {}, 0, home());
    TestSupport::processEvents();
    ASSERT_TRUE(LoginDriver::logInOnShownScreen());
    ASSERT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() == nullptr; }));
    waiter.reset();  // the waiting screen went away before the resume
    m_clock->advance(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(loggedIn());
}

// After the login the waiting screen is pushed on the first tab after about 0.8 seconds (not at
// 0.79, but at 0.81) and only once, since two seconds later the stack still holds two screens.
TEST_F(LoginGateTest, TheScreenAfterLoginIsPushedOnTheAskingStack) {
    ViewController *waiting = ScreenRegistry::make("LanQiLotteryPayCenterViewController", {{"hash_id", "h1"}});
    Go2PageUtility::showViewControllerNeedLogin(home(), waiting);
    TestSupport::processEvents();
    ASSERT_TRUE(container());
    EXPECT_EQ(container()->loginViewController()->loginViewSourceType(), 0);
    ASSERT_TRUE(LoginDriver::logInOnShownScreen());
    ASSERT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() == nullptr; }));
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
    m_clock->advance(0.79);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
    m_clock->advance(0.02);
    TestSupport::processEvents();
    EXPECT_EQ(tab(0)->topViewController(), waiting);
    m_clock->advance(2);
    EXPECT_EQ(tab(0)->viewControllers().size(), 2);
}

// For every source, going back sends the appearance notice but no login notice, sets the mall flag
// to 0, and never resumes the waiter.
TEST_F(LoginGateTest, TheBackButtonLeavesWithoutLoginNoticeAndDropsTheAction) {
    for (int source : {0, 1, 2}) {
        SCOPED_TRACE(source);
        UserDefaults::standard().setValue("malldatafreshen", 1);
        Waiter waiter;
        Go2PageUtility::showloginViewController(&waiter, waiter.action(), {}, source, home());
        TestSupport::processEvents();
        ASSERT_TRUE(container());
        NoticeLog notices({"IgnoreViewAppearOnce", "kFreshenLoginAndLogoutNotitfication"});
        LoginDriver::tap(container()->navigationItem()->leftBarView());
        TestSupport::processEvents();
        EXPECT_EQ(LoginDriver::shownContainer(), nullptr);
        EXPECT_EQ(presented(), nullptr);
        EXPECT_EQ(tab(0)->viewControllers().size(), 1);
        EXPECT_EQ(notices.entries, QStringList({"IgnoreViewAppearOnce/1"}));
        EXPECT_EQ(UserDefaults::standard().integer("malldatafreshen"), 0);
        m_clock->advance(2);
        EXPECT_TRUE(waiter.resumed.isEmpty());
        EXPECT_FALSE(loggedIn());
    }
}

// A system version of 4.9 gets no appearance notice; the login notice and the resume still come.
TEST_F(LoginGateTest, AnOldSystemGetsNoAppearanceNotice) {
    DeviceInfo::current().systemVersion = "4.9";
    Waiter waiter;
    Go2PageUtility::showloginViewController(&waiter, waiter.action(), {}, 0, home());
    TestSupport::processEvents();
    NoticeLog notices({"IgnoreViewAppearOnce", "kFreshenLoginAndLogoutNotitfication"});
    ASSERT_TRUE(LoginDriver::logInOnShownScreen());
    ASSERT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() == nullptr; }));
    EXPECT_EQ(notices.entries, QStringList({"kFreshenLoginAndLogoutNotitfication/0"}));
    m_clock->advance(0.8);
    EXPECT_EQ(waiter.resumed.size(), 1);
}

// The register opening selects the register form and reports one event. A tap on the segment that
// is already selected reports nothing, and switching to login reports one more.
TEST_F(LoginGateTest, TheTitleSegmentsSwitchFormsAndReportOnlyRealSwitches) {
    const qsizetype before = Analytics::current().recorded().size();
    Go2PageUtility::showRegisterViewController(0);
    TestSupport::processEvents();
    LQLoginAndRegisterViewController *screen = container();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->selectedViewController(), screen->registerViewController());
    EXPECT_TRUE(screen->registerButton()->isSelected());
    EXPECT_EQ(eventsSince(before), QStringList({"registPage"}));

    LoginDriver::tap(screen->registerButton());  // already selected: nothing
    EXPECT_EQ(eventsSince(before), QStringList({"registPage"}));
    LoginDriver::tap(screen->loginButton());
    EXPECT_EQ(screen->selectedViewController(), screen->loginViewController());
    EXPECT_TRUE(screen->loginButton()->isSelected());
    EXPECT_FALSE(screen->registerButton()->isSelected());
    EXPECT_EQ(eventsSince(before), QStringList({"registPage", "loginPage"}));
}

// A deep link with the page/magic path is enough to bring up the login container.
TEST_F(LoginGateTest, TheMagicDeepLinkOpensTheRealLogin) {
    m_app->applicationOpenURL(QStringLiteral("riziduriv://page/magic?platform=iphone"), QString());
    TestSupport::processEvents();
    EXPECT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() != nullptr; }));
}

}  // namespace
