/*
 * Drives the shell's startup through the ShellTest fixture and checks what each kind of launch
 * writes to the defaults and builds on screen. A first start runs a fixed sequence of launch
 * steps, shows the welcome pages and then the province picker, and writes "firststart" and the
 * start city only once a city is picked. A later start of the same version skips the first-start
 * steps, and a newer version runs them again. Further cases cover version comparison, the choice
 * of API base, when the appearance notices are posted relative to the root being set, a launch
 * push being kept, and the heights the shell reports to ShellHooks.
 */
#include <QDir>

#include "ShellTestSupport.h"
#include "foundation/ShellHooks.h"
#include "platform/AppPaths.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRegistry.h"
#include "ui/Label.h"
#include "ui/SidePanelController.h"

namespace {

// Shorthand for the standard defaults store that every test reads back after a launch.
UserDefaults &defaults() { return UserDefaults::standard(); }

}  // namespace

TEST_F(ShellTest, FirstStartWritesTheLaunchDefaultsInOrderAndBuildsFiveTabs) {
    // A loopback http base passes apiBaseURL's checks (see the API base test), so this exact
    // string is expected back under "changeDevelopmentEnvironment".
    Settings::current().setOverride(Settings::ApiBase, "http://127.0.0.1:8123/msapi/");
    VedUrEroVuzoziva *app = launchRaw("2.0");

    // The step list is compared as a whole, so adding, dropping or reordering a step fails here.
    // Its fifteen entries are why the later check reads the steps after the province choice from
    // index 15.
    EXPECT_EQ(app->launchSteps(),
              QStringList({"LQGlobal", "LQURLCache", "buildDBDataFile",
                           "changeDevelopmentEnvironment", "show_bottomAd", "is_first_open",
                           "kVersion", "firstLaunch", "firstLaunchDefaults", "regShare",
                           "fontcover", "enterForeground", "analytics", "wechat",
                           "welcomePages"}));
    // The welcome pages stand in the window; the main screens wait for the province choice.
    ASSERT_NE(app->welcomePage(), nullptr);
    // The main loop already runs while no main controller exists: the tab screens are built only
    // after the province choice.
    EXPECT_TRUE(app->welcomePage()->isVisible());
    EXPECT_TRUE(app->isMainLoopStarted());
    EXPECT_EQ(app->mviewController(), nullptr);
    // Finishing the welcome pages hands over to the province picker (m_position), but only after
    // queued events are processed.
    app->welcomePage()->pushlimteBuyDelegateEvent();
    TestSupport::processEvents();
    EXPECT_EQ(app->welcomePage(), nullptr);
    ASSERT_NE(app->m_position(), nullptr);
    EXPECT_TRUE(app->m_position()->isVisible());
    EXPECT_EQ(app->mviewController(), nullptr);
    // "firststart" is still unwritten while the picker stands.
    EXPECT_FALSE(defaults().contains("firststart"));
    // The first city of section 1 is read before it is selected, so the name later stored under
    // "startcityname" can be compared with it.
    const cityData hot = app->m_position()->sections().cityArray.value(1).value(0);
    app->m_position()->selectedBrandItemWithIndexPath(IndexPath{1, 0});
    TestSupport::processEvents();
    EXPECT_EQ(defaults().string("firststart"), "1");
    EXPECT_EQ(defaults().string("startcityname"), hot.m_cityname);
    EXPECT_EQ(app->m_position(), nullptr);
    // mid(15) skips the fifteen startup steps checked above, leaving only what the city choice
    // appended.
    EXPECT_EQ(app->launchSteps().mid(15), QStringList({"provinceChoice", "backtomain"}));
    // The values the first-launch steps leave behind: show_bottomAd on, kCancelCart present but
    // false, both foreground and background counters at 0, and a start count of 1.
    EXPECT_EQ(defaults().string("changeDevelopmentEnvironment"), "http://127.0.0.1:8123/msapi/");
    EXPECT_TRUE(defaults().boolean("show_bottomAd"));
    EXPECT_TRUE(defaults().contains("kCancelCart"));
    EXPECT_FALSE(defaults().boolean("kCancelCart"));
    EXPECT_EQ(defaults().string("is_first_open"), "1");
    EXPECT_EQ(defaults().string("kVersion"), "2.0");
    EXPECT_TRUE(defaults().boolean("everLaunched"));
    EXPECT_TRUE(defaults().boolean("firstLaunch"));
    EXPECT_EQ(defaults().string("show_detail_toast"), "0");
    EXPECT_EQ(defaults().integer("enterForeground"), 0);
    EXPECT_EQ(defaults().integer("enterBackground"), 0);
    EXPECT_EQ(defaults().integer("SelfAppStartTimes"), 1);
    EXPECT_EQ(defaults().string("sourceid"), "AppstoreI1");

    // The first-launch defaults turn auto-receive of messages on and auto-share off, and with
    // messages on, push registration is requested. The second-start test turns messages off and
    // expects no request.
    auto *record = YKUserInfoUtility::shareData()->m_userDataInfo();
    EXPECT_TRUE(record->mautoinceptmessage());
    EXPECT_FALSE(record->mautoshare());
    EXPECT_TRUE(app->pushRegistrationRequested());

    ASSERT_NE(LQURLCache::sharedURLCache(), nullptr);
    EXPECT_TRUE(LQURLCache::sharedURLCache()->ignoreMemoryOnlyStoragePolicy());
    // The "fontcover" launch step creates this directory under the caches path.
    EXPECT_TRUE(QDir(AppPaths::caches() + "/imgcache/fontcover").exists());
    EXPECT_EQ(DataWorld::shareData().mainWindow(), m_window.get());

    // The window's root is the container around the five tabs.
    ASSERT_NE(app->deckController(), nullptr);
    // The deck starts disabled with no panning even though its right panel is already the deals
    // search. TabBarTest shows that tapping tab 0 enables it.
    EXPECT_EQ(m_window->rootViewController(), app->deckController());
    EXPECT_EQ(app->deckController()->centerController(), tabs());
    EXPECT_FALSE(app->deckController()->isEnabled());
    EXPECT_EQ(app->deckController()->panningMode(), SidePanelController::NoPanning);
    EXPECT_EQ(app->deckController()->rightLedge(), 40);
    EXPECT_EQ(ScreenRegistry::classNameOf(app->deckController()->rightController()),
              "DealsSearchViewController");

    const QStringList roots = {"LanQiLimitBuyViewController", "LanQi_MarketPlaceViewController",
                               "LQPopDiscountViewController", "LanQiShopCarViewController",
                               "MoreViewController"};
    // These are compared with the text of the label found in each button by kTitleTag.
    const QStringList titles = {"今日团购", "美妆商城", "名品特卖", "购物车", "我的蓝琪"};
    ASSERT_EQ(tabs()->viewControllers().size(), 5);
    ASSERT_EQ(tabs()->tabBar()->buttons().size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(tab(i), nullptr);
        EXPECT_EQ(ScreenRegistry::classNameOf(tab(i)->viewControllers().first()), roots[i]);
        auto *label = qobject_cast<Label *>(
            View::viewWithTag(tabs()->tabBar()->buttons()[i], KestrelTabBar::kTitleTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), titles[i]);
        // Buttons are 64 wide and laid edge to edge, each at the full bar height: button i spans x
        // 64*i to 64*i+64, so tab 3 starts at 192.
        EXPECT_EQ(tabs()->tabBar()->buttons()[i]->geometry(),
                  QRect(64 * i, 0, 64, int(tabs()->tabBarHeight())));
    }
    EXPECT_EQ(tabs()->selectedIndex(), 0);
    EXPECT_TRUE(tabs()->tabBar()->buttons()[0]->isSelected());
    // Each arrow position is its button's x minus 4: 0-4 = -4, 64-4 = 60, and so on up to 256-4 =
    // 252. TabBarTest sees the arrow at 188 after tapping tab 3.
    EXPECT_EQ(tabs()->array_tabBarX(), QList<qreal>({-4, 60, 124, 188, 252}));
}

// A second start of the same version keeps is_first_open, show_detail_toast and firststart as
// stored. It resets show_bottomAd to true and kCancelCart to false, and counts the start as the
// second.
TEST_F(ShellTest, SecondStartKeepsTheFirstOpenFlagAndResetsTheLaunchValues) {
    launch("2.0");
    auto *record = YKUserInfoUtility::shareData()->m_userDataInfo();
    record->setMautoinceptmessage(false);
    // The record is saved so the next launch reads the changed push choice rather than the
    // defaults.
    record->save();
    defaults().setValue("is_first_open", "0");
    defaults().setValue("show_bottomAd", false);
    defaults().setValue("kCancelCart", true);
    defaults().setValue("show_detail_toast", "1");
    defaults().setValue("firststart", "1");
    // The values are synchronized so they are on disk before the next launch reads them.
    defaults().synchronize();

    VedUrEroVuzoziva *app = launch("2.0");

    EXPECT_FALSE(app->launchSteps().contains("kVersion"));
    EXPECT_FALSE(app->launchSteps().contains("firstLaunchDefaults"));
    EXPECT_FALSE(app->launchSteps().contains("is_first_open"));
    // With firststart set, the front cover and the main screens come up in place of the welcome
    // pages.
    EXPECT_TRUE(app->launchSteps().contains("frontCover"));  // returning user
    EXPECT_TRUE(app->launchSteps().contains("mainScreens"));
    EXPECT_EQ(defaults().string("is_first_open"), "0");
    EXPECT_FALSE(defaults().boolean("firstLaunch"));
    EXPECT_TRUE(defaults().boolean("show_bottomAd"));
    EXPECT_FALSE(defaults().boolean("kCancelCart"));
    EXPECT_EQ(defaults().string("show_detail_toast"), "1");
    EXPECT_EQ(defaults().string("firststart"), "1");
    EXPECT_EQ(defaults().integer("SelfAppStartTimes"), 2);
    // The user said no to push messages: no registration.
    EXPECT_FALSE(app->pushRegistrationRequested());
    EXPECT_EQ(tabs()->viewControllers().size(), 5);
}

// The move from 1.9 to 1.10 counts as newer only under component comparison (10 > 9); as plain
// strings "1.10" sorts before "1.9". A newer version clears firststart and resets
// show_detail_toast to "0", but leaves is_first_open as it was.
TEST_F(ShellTest, ANewVersionRunsTheFirstStartAgainWithoutRewritingTheFirstOpenFlag) {
    launch("1.9");
    defaults().setValue("is_first_open", "0");
    defaults().setValue("firststart", "1");
    defaults().setValue("show_detail_toast", "1");
    defaults().synchronize();

    VedUrEroVuzoziva *app = launchRaw("1.10");

    EXPECT_EQ(defaults().string("kVersion"), "1.10");
    EXPECT_FALSE(defaults().contains("firststart"));
    EXPECT_TRUE(defaults().boolean("firstLaunch"));
    EXPECT_EQ(defaults().string("is_first_open"), "0");
    EXPECT_EQ(defaults().string("show_detail_toast"), "0");
    EXPECT_TRUE(app->launchSteps().contains("welcomePages"));
}

TEST(ShellVersions, CompareComponentByComponent) {
    struct Case {
        const char *a, *b;
        int expected;
    };
    // Missing components count as zero, so "2.0" equals "2" and "2.0.1" beats "2.0". "3" against
    // "2.99" is settled by the first component alone. The result is -1, 0 or 1.
    const Case cases[] = {{"1.10", "1.9", 1}, {"2.0.1", "2.0", 1}, {"2.0", "2", 0},
                          {"1.9", "1.10", -1}, {"0", "2.0", -1},  {"3", "2.99", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(VedUrEroVuzoziva::compareVersions(c.a, c.b), c.expected);
    }
}

TEST_F(ShellTest, TheApiBaseComesFromTheSettingsAndMustBeHttpsAwayFromThisMachine) {
    struct Case {
        const char *setting;
        const char *written;
    };
    const QString fallback = VedUrEroVuzoziva::DefaultApiBase;
    const Case cases[] = {
        {"https://api.example.com/msapi/", "https://api.example.com/msapi/"},
        {"https://api.example.com/msapi", "https://api.example.com/msapi/"},
        {"http://127.0.0.1:9000/msapi/", "http://127.0.0.1:9000/msapi/"},
        {"http://localhost:9000/msapi/", "http://localhost:9000/msapi/"},
        {"http://api.example.com/msapi/", VedUrEroVuzoziva::DefaultApiBase},
        {"ftp://127.0.0.1/msapi/", VedUrEroVuzoziva::DefaultApiBase},
        {"not a url", VedUrEroVuzoziva::DefaultApiBase},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        Settings::current().setOverride(Settings::ApiBase, c.setting);
        EXPECT_EQ(VedUrEroVuzoziva::apiBaseURL(), QString(c.written));
    }
    // The fallback itself must be https, so a rejected setting never leads to plain http.
    EXPECT_TRUE(fallback.startsWith("https://"));
}

// On system 6.1 both notices are posted; on 4.9 neither is. Each notice is tagged "+root" if the
// deck is already the window's root when it arrives, so the untagged expected list proves both
// come before the root is set.
TEST_F(ShellTest, IgnoreAppearanceNoticesComeBeforeTheRootAndOnlyAbove49) {
    for (const char *version : {"6.1", "4.9"}) {
        SCOPED_TRACE(version);
        Environment::current().device->systemVersion = version;
        QStringList seen;
        QObject observer;
        for (const char *name : {"IgnoreViewAppearOnce", "IGNORE_VIEW_APPEAR_ONCE_NEXT"})
            NotificationCenter::defaultCenter().addObserver(
                &observer, name, [&seen, this](const Notification &n) {
                    // m_window and m_app are checked before use because the notices can arrive
                    // while the launch is still under way.
                    const bool rootSet = m_window && m_app &&
                                         m_window->rootViewController() == m_app->deckController() &&
                                         m_app->deckController();
                    seen << n.name + (rootSet ? "+root" : "");
                });
        launch();
        if (QString(version) == "6.1")
            EXPECT_EQ(seen, QStringList({"IgnoreViewAppearOnce", "IGNORE_VIEW_APPEAR_ONCE_NEXT"}));
        else
            EXPECT_TRUE(seen.isEmpty());
    }
}

// A payload passed under the remote-notification launch key is held unchanged in pushUserInfo, and
// startup still reaches the main loop.
TEST_F(ShellTest, ALaunchPushIsKeptForTheReplay) {
    const QVariantMap payload{{"l", "hp"}, {"p", "hp"}};
    VedUrEroVuzoziva *app =
        launch("2.0", {{"UIApplicationLaunchOptionsRemoteNotificationKey", payload}});
    EXPECT_EQ(app->pushUserInfo(), payload);
    EXPECT_TRUE(app->isMainLoopStarted());
}

TEST_F(ShellTest, TheShellAnswersTheFoundationsQuestions) {
    launch();
    // The window is shown and events are processed so the heights compared below come from a
    // laid-out tab controller.
    m_window->show();
    TestSupport::processEvents();
    EXPECT_EQ(ShellHooks::tabBarHeight(), tabs()->tabBarHeight());
    EXPECT_EQ(ShellHooks::viewShowHeight(), tabs()->getViewShowHeight());
    // The visible content height is the controller's height less the bar height.
    EXPECT_EQ(tabs()->getViewShowHeight(), tabs()->height() - tabs()->tabBarHeight());
}
