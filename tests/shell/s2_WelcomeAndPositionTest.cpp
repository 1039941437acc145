// The welcome pages and the province choice.
#include "AdoptedSource.h"
#include "ShellTestSupport.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "shell/LQWelcomePageViewController.h"
#include "shell/LanQiPositionViewController.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ProgressHUD.h"

#include <QGeoPositionInfoSource>
#include <QTimer>

// Tests the welcome pages and the province choice screen. Parallax is a pure function of scroll
// offset and last value; the page controller shows eight pages, shifts its background by that
// offset when scrolled, and reports its end to its delegate once. LanQiPositionViewController
// lists the current position, hot cities and lettered sections, and choosing a row writes the
// start city to UserDefaults and, when built with true, posts changeCity. The position comes from
// the positionCity settings override, the desktop source, or an injected QGeoPositionInfoSource
// whose fix is looked up and named by the language list.
TEST(S2WelcomePages, ParallaxFollowsTheOffsetRanges) {
    // Below 320 the offset is a quarter of x (160 gives 40); from 320 to 480 it rises one for one
    // (80 to 240); then each 320 points add 200 (800 gives 440, 1440 gives 840) and 1920 gives
    // 1200. At 0 or below the last value is kept (7 stays 7), and past 1920 the cases expect 1200.
    const std::tuple<float, float, float> cases[] = {
        {160, 0, 40},   {320, 0, 80},     {480, 0, 240},     {800, 0, 440},
        {1120, 0, 640}, {1440, 0, 840},   {1920, 0, 1200},   {0, 7, 7},
        {-30, 7, 7},    {2240, 1200, 1200}, {2000, 1200, 1200},
    };
    for (const auto &[x, last, expected] : cases)
        EXPECT_FLOAT_EQ(LQWelcomePageViewController::parallaxOffset(x, last), expected) << x;
}

TEST(S2WelcomePages, PagesShowTheirButtonsAndTapsMoveOn) {
    Window window;
    LQWelcomePageViewController welcome(&window);
    welcome.loadViewIfNeeded();
    // Eight pages; only the seventh shows the keep and change buttons and only the eighth the
    // WeChat share and push buttons.
    ASSERT_EQ(welcome.pageNumber(), 8);
    for (int i = 0; i < 8; ++i) {
        LQWelcomeEveryView *page = welcome.pageView(i);
        ASSERT_TRUE(page);
        const bool seventh = i == 6, eighth = i == 7;
        auto visible = [](Button *button) { return button && !button->isHidden(); };
        EXPECT_EQ(visible(page->keepButton()), seventh) << i;
        EXPECT_EQ(visible(page->changeButton()), seventh) << i;
        EXPECT_EQ(visible(page->weixinShareButton()), eighth) << i;
        EXPECT_EQ(visible(page->clickPushButton()), eighth) << i;
    }
    // Next on page 0 scrolls one 320-point page: offset 320 gives parallax 80, and the background
    // moves left by 80.
    welcome.clickImageScrollNextPageDelegateEvent(0);
    TestSupport::processEvents();
    EXPECT_EQ(welcome.contentScrollView()->contentOffset().x(), 320);
    EXPECT_EQ(welcome.currentPageIndex(), 1);
    EXPECT_FLOAT_EQ(welcome.offsetx(), 80);
    EXPECT_EQ(welcome.bgView()->x(), -80);
}

// The seventh page's "保持平庸" answers in words, not with a bare spinner, and the words go after
// two seconds.
TEST(S2WelcomePages, KeepingOrdinaryShowsItsMessageForTwoSeconds) {
    // The virtual clock lets the two-second HUD expire by advancing 2.5 seconds rather than
    // waiting.
    VirtualClock &clock = TestSupport::useVirtualClock();
    Window window;
    window.show();
    LQWelcomePageViewController welcome(&window);
    welcome.resize(320, 568);
    welcome.show();
    welcome.loadViewIfNeeded();
    // 320 × 6 is the start of the seventh page, index 6.
    welcome.contentScrollView()->setContentOffset(QPointF(320 * 6, 0));
    TestSupport::processEvents();
    ASSERT_EQ(welcome.currentPageIndex(), 6);
    LQWelcomeEveryView *page = welcome.pageView(6);
    Button *keep = page->keepButton();
    ASSERT_TRUE(keep && keep->isVisible());
    Finger(keep).tap(keep->rect().center());
    TestSupport::processEvents();
    ProgressHUD *hud = ProgressHUD::HUDForView(page);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->mode(), ProgressHUD::Text);
    EXPECT_EQ(hud->labelText(), QStringLiteral("你真的甘愿平庸嘛?"));
    TestSupport::saveScreenshot(&window, "welcome_keep_ordinary");
    clock.advance(2.5);
    TestSupport::processEvents();
    // Past two seconds the HUD is gone or hidden.
    EXPECT_FALSE(ProgressHUD::HUDForView(page) && ProgressHUD::HUDForView(page)->isVisible());
}

TEST(S2WelcomePages, TheFlowEndsExactlyOnce) {
    Window window;
    LQWelcomePageViewController welcome(&window);
    int ends = 0;
    welcome.setDelegate([&] { ++ends; });
    welcome.loadViewIfNeeded();
    // 2240 is the start of the eighth page, 7 × 320.
    welcome.contentScrollView()->setContentOffset(QPointF(2240, 0));
    TestSupport::processEvents();
    EXPECT_EQ(welcome.currentPageIndex(), 7);
    EXPECT_EQ(ends, 0);
    // Dragging the last page more than 40 points further ends the pages.
    welcome.contentScrollView()->setContentOffset(QPointF(2290, 0));
    EXPECT_EQ(ends, 1);
    // After the end, the limited-buy event, a next tap on the last page, another overscroll and
    // the push button's tap must not call the delegate again.
    welcome.pushlimteBuyDelegateEvent();
    welcome.clickImageScrollNextPageDelegateEvent(7);
    welcome.contentScrollView()->setContentOffset(QPointF(2300, 0));
    welcome.pageView(7)->clickPushButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(welcome.hasEnded());
}

namespace {
// Searches from section 2, past the current and hot sections, for the first row with that city
// name; {-1, -1} when none matches.
IndexPath rowOf(const ProvinceSections::Sections &sections, const QString &name) {
    for (int s = 2; s < sections.cityArray.size(); ++s)
        for (int r = 0; r < sections.cityArray[s].size(); ++r)
            if (sections.cityArray[s][r].m_cityname == name)
                return {s, r};
    return {-1, -1};
}
}  // namespace

TEST(S2ProvinceChoice, TheFirstStartStoresTheChoiceAndEndsTheFlow) {
    // An empty positionCity override names no city, so locating fails.
    Settings::current().setOverride("positionCity", QString());
    Window window;
    LanQiPositionViewController choice(false, &window);
    int backs = 0;
    choice.setDelegate([&] { ++backs; });
    choice.loadViewIfNeeded();
    EXPECT_EQ(choice.sectionIndexTitlesForTableView(nullptr).mid(0, 3),
              (QStringList{"当前", "热门", "a"}));
    // No position on this machine: the alert, and the row waits and cannot be chosen.
    ASSERT_TRUE(AlertView::topAlert());
    EXPECT_EQ(AlertView::topAlert()->title(), QStringLiteral("定位失败"));
    AlertView::topAlert()->dismissWithClickedButtonIndex(0, false);
    TestSupport::processEvents(50);
    EXPECT_EQ(choice.locationCityName(), QString());
    // The current section keeps its one waiting row, and selecting it does nothing.
    EXPECT_EQ(choice.numberOfRowsInSection(nullptr, 0), 1);
    choice.selectedBrandItemWithIndexPath({0, 0});
    EXPECT_EQ(backs, 0);
    const IndexPath chongqing = rowOf(choice.sections(), QStringLiteral("重庆市"));
    ASSERT_GE(chongqing.section, 2);
    EXPECT_EQ(choice.sections().sectionTitleArray[chongqing.section], "c");
    // Choosing the city stores its name and id, sets firststart and calls the delegate once.
    choice.selectedBrandItemWithIndexPath(chongqing);
    auto &defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.string("startcityname"), QStringLiteral("重庆市"));
    EXPECT_EQ(defaults.string("startcityid"), "500000");
    EXPECT_EQ(defaults.string("firststart"), "1");
    EXPECT_EQ(backs, 1);
}

TEST(S2ProvinceChoice, ANamedPositionIsChoosableAndSettingsPostTheChangeOnce) {
    Settings::current().setOverride("positionCity", QStringLiteral("上海市"));
    auto &defaults = UserDefaults::standard();
    defaults.setValue("startcityname", QStringLiteral("北京市"));
    QObject observer;
    int changes = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, "changeCity",
                                                    [&](const Notification &) { ++changes; });
    Window window;
    LanQiPositionViewController choice(true, &window);
    choice.loadViewIfNeeded();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !choice.locationCityName().isEmpty(); }));
    EXPECT_EQ(choice.locationCityName(), QStringLiteral("上海市"));
    // Row {0, 0} is the located city; it differs from the stored one, so id 310000 is stored,
    // malldatafreshen and changeCity1 are set and changeCity is posted once.
    choice.selectedBrandItemWithIndexPath({0, 0});
    EXPECT_EQ(defaults.string("startcityid"), "310000");
    EXPECT_EQ(defaults.integer("malldatafreshen"), 1);
    EXPECT_TRUE(defaults.boolean("changeCity1"));
    EXPECT_EQ(changes, 1);
    // The same province again writes nothing and posts nothing.
    choice.selectedBrandItemWithIndexPath({1, 2});
    EXPECT_EQ(changes, 1);
}

// As the program is run with a named city: the desktop's own position source is on, and the row
// still ends on the named city instead of waiting for a source that may never answer.
TEST(S2ProvinceChoice, ANamedCityIsShownWithTheDesktopSourceOn) {
    // DeviceInfo is shared by every test, so the flag is set back to false at the end.
    DeviceInfo::current().locationService = true;
    Settings::current().setOverride("positionCity", QStringLiteral("上海市"));
    Window window;
    LanQiPositionViewController choice(false, &window);
    choice.loadViewIfNeeded();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !choice.locationCityName().isEmpty(); }));
    EXPECT_EQ(choice.locationCityName(), QStringLiteral("上海市"));
    EXPECT_EQ(AlertView::topAlert(), nullptr);
    DeviceInfo::current().locationService = false;
}

namespace {
// A position source that gives one fix when started.
class OneFixSource : public QGeoPositionInfoSource {
public:
    OneFixSource() : QGeoPositionInfoSource(nullptr) {}
    void setUpdateInterval(int) override {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return NoError; }
    void startUpdates() override {
        // The fix is emitted on the next event-loop turn rather than inside startUpdates, so the
        // caller returns before positionUpdated arrives; the test waits for latitude 31.23.
        QTimer::singleShot(0, this, [this] {
            emit positionUpdated(QGeoPositionInfo(QGeoCoordinate(31.23, 121.47), QDateTime::currentDateTimeUtc()));
        });
    }
    void stopUpdates() override {}
    void requestUpdate(int) override {}
};
}  // namespace

// The place of a fix, by the shopper's language: Chinese names it, English is matched to its
// province, any other language leaves the row waiting; a place never found fails after 20 tries.
TEST(S2ProvinceChoice, TheFixIsLookedUpAndNamedByLanguage) {
    struct Case {
        QStringList languages;
        QString place;  // the geocoder's answer; none when empty
        QString shown;
    };
    // Chinese first: the place is shown as given. English with Chinese also listed: an English
    // name is matched to its province. English only keeps a Chinese answer, but an English name
    // with no province leaves the row empty; French leaves it empty too; an empty answer ends in
    // the failure text.
    const Case cases[] = {
        {{"zh-Hans"}, QStringLiteral("上海市"), QStringLiteral("上海市")},
        {{}, QStringLiteral("浙江省"), QStringLiteral("浙江省")},  // the desktop's languages: Chinese first
        {{"en", "zh-Hans"}, QStringLiteral("Shanghai"), QStringLiteral("上海市")},
        {{"en"}, QStringLiteral("广东省"), QStringLiteral("广东省")},
        {{"en"}, QStringLiteral("Atlantis"), QString()},
        {{"fr"}, QStringLiteral("上海市"), QString()},
        {{"zh-Hans"}, QString(), QStringLiteral("定位失败")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.place.toStdString() + " " + c.languages.join(',').toStdString());
        // An empty list keeps the desktop's own languages, which put Chinese first.
        UserDefaults::standard().setValue("AppleLanguages", c.languages);
        Settings::current().setOverride("positionCity", c.place);
        Window window;
        LanQiPositionViewController choice(true, &window);
        // The source is injected before the view loads, so the fix is the fixed coordinate.
        choice.fastposi()->setSource(adopted(new OneFixSource));
        choice.loadViewIfNeeded();
        // The wait's result is not asserted; the two expectations after it report which part did
        // not happen.
        TestSupport::waitUntil([&] {
            return PositioningManager::myCoordinate().latitude == 31.23 && choice.locationCityName() == c.shown;
        });
        EXPECT_EQ(choice.locationCityName(), c.shown);
        // The coordinate is stored in PositioningManager whatever the naming outcome.
        EXPECT_EQ(PositioningManager::myCoordinate().latitude, 31.23);
    }
}
