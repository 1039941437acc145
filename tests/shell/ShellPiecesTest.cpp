// The smaller pieces of the shell: the waiting question, the transition view's hit test, the
// tab bar's shadow, the older start screen, the common section header and the position fix.
#include <QGeoPositionInfoSource>
#include <QTimer>

#include "AdoptedSource.h"
#include "ShellTestSupport.h"

#include <QAbstractButton>
#include "platform/Clock.h"
#include "shell/BaseViewController.h"
#include "shell/KestrelTabBarController.h"
#include "shell/LQStartViewController.h"
#include "shell/Positioning.h"
#include "shell/UITranstNaviView.h"
#include "shell/views/ModalAlert.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/SmallViews.h"

namespace {

// Each test gets a window with a bare root screen made key and visible. TearDown dismisses any
// alert still showing, so it cannot sit on top during the next test.
class ShellPiecesTest : public testing::Test {
protected:
    void SetUp() override {
        m_window.setRootViewController(new ViewController);
        m_window.makeKeyAndVisible();
    }
    void TearDown() override {
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
    }
    Window m_window;
};

// confirm and ask map their two buttons to 1 and 0. queryWithTitle returns the index of the tapped
// button among the three titles given, so tapping the third title gives 2.
TEST_F(ShellPiecesTest, ModalAlertAnswersTheTappedButtonAndTheLoopRunsMeanwhile) {
    struct Case {
        const char *tap;
        std::function<unsigned()> ask;
        unsigned expected;
    } cases[] = {
        {"确定", [] { return unsigned(ModalAlert::confirm("t", "m")); }, 1},
        {"取消", [] { return unsigned(ModalAlert::confirm("t", "m")); }, 0},
        {"是", [] { return unsigned(ModalAlert::ask("t", "m")); }, 1},
        {"否", [] { return unsigned(ModalAlert::ask("t", "m")); }, 0},
        {"二", [] { return ModalAlert::queryWithTitle("t", "m", "零", "一", "二"); }, 2},
    };
    for (const Case &c : cases) {
        // A timer fires while the question waits; its tick taps the answer.
        int ticks = 0;
        QTimer timer;
        // A zero-interval timer fires on each pass of the event loop. The answer is tapped only on
        // the third tick, so ask() can return only if its waiting loop keeps delivering timer
        // events; ticks >= 3 afterwards proves it did.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (++ticks == 3) {
                EXPECT_TRUE(tapAlertButton(QString::fromUtf8(c.tap)));
            }
        });
        // Started before ask(), so every tick happens inside the question's own waiting loop.
        timer.start(0);
        EXPECT_EQ(c.ask(), c.expected) << c.tap;
        EXPECT_GE(ticks, 3);
        // Stopping the timer and running the loop once more lets the alert's dismissal finish
        // before the check that nothing is visible.
        timer.stop();
        TestSupport::processEvents();
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    }
}

// Each single shot is queued before its showTip call, so it runs inside that call's wait. Without
// a button title, the tip still has exactly one button, titled "确定".
TEST_F(ShellPiecesTest, ShowTipWaitsForItsOneButton) {
    QTimer::singleShot(0, [] { EXPECT_TRUE(tapAlertButton("知道了")); });
    ModalAlert::showTip("t", "m", "知道了");
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(AlertView::topAlert());
        EXPECT_EQ(AlertView::topAlert()->numberOfButtons(), 1);
        EXPECT_TRUE(tapAlertButton("确定"));
    });
    ModalAlert::showTip("t", "m");
}

// back covers y 0–200 and front covers y 100–400 in a 320×400 view. An event stamped 5 s in the
// past always gets a fresh hit test for its own point.
TEST_F(ShellPiecesTest, TransitionViewHitTestKeepsOneTouchOnItsFirstPoint) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    UITranstNaviView view;
    view.resize(320, 400);
    auto *back = new QWidget(&view);
    back->setGeometry(0, 0, 320, 200);
    auto *front = new QWidget(&view);
    front->setGeometry(0, 100, 320, 300);
    view.show();
    // The view reads its uptime from the virtual clock, so event ages here are exact.
    EXPECT_DOUBLE_EQ(UITranstNaviView::systemUptime(), clock.uptime());

    const double old = clock.uptime() - 5;  // an event long past
    EXPECT_EQ(view.hitTest(QPoint(10, 50), old), back);
    // The back-most child holding the point answers first.
    EXPECT_EQ(view.hitTest(QPoint(10, 150), old), back);
    // y 300 lies only inside front, and y 500 lies outside the view's 400 height, so the next call
    // gets nullptr.
    EXPECT_EQ(view.hitTest(QPoint(10, 300), old), front);
    EXPECT_EQ(view.hitTest(QPoint(10, 500), old), nullptr);
    // A second test within 0.1 s of the event sees the previous point.
    view.hitTest(QPoint(10, 300), old);
    // Age 0.05 s < 0.1 s, so this call answers for the remembered point (10, 300), giving front,
    // and keeps (10, 50) for the next call.
    EXPECT_EQ(view.hitTest(QPoint(10, 50), clock.uptime() - 0.05), front);
    EXPECT_EQ(view.hitTest(QPoint(10, 500), clock.uptime()), back);  // (10, 50) remembered
    // Nothing under the point but the view itself.
    front->hide();
    // With front hidden, (10, 300) lies below back's 200 height, so only the view itself holds the
    // point.
    EXPECT_EQ(view.hitTest(QPoint(10, 300), old), &view);
}

// The bar's top is at y 519, and the 3-high shadow sits at 516–519 so it ends at the bar's top
// edge; after a move to 540 it sits at 537. The shadow's parent is the host, not the bar, so it
// can sit outside the bar.
TEST_F(ShellPiecesTest, TabBarShadowStandsAboveTheBarAndFollowsIt) {
    QWidget host;
    host.resize(320, 568);
    auto *bar = new KestrelTabBar(QRect(0, 519, 320, 49), {QVariantMap{{"Title", "a"}}, QVariantMap{{"Title", "b"}}},
                                  13, &host);
    host.show();
    TestSupport::processEvents();
    ImageView *shadow = bar->shadowView();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->parentWidget(), &host);
    EXPECT_EQ(shadow->geometry(), QRect(0, 516, 320, 3));
    EXPECT_TRUE(shadow->isVisible());
    bar->move(0, 540);  // the bar slides away
    EXPECT_EQ(shadow->geometry(), QRect(0, 537, 320, 3));
    EXPECT_TRUE(shadow->isVisible());
    // Below the bottom edge (hidden) it leaves no shadow over the screen above.
    bar->move(0, 568);
    EXPECT_FALSE(shadow->isVisible());
    bar->move(0, 519);
    EXPECT_EQ(shadow->geometry(), QRect(0, 516, 320, 3));
    EXPECT_TRUE(shadow->isVisible());
    // The shadow follows the bar's own visibility too, not only its position.
    bar->hide();
    EXPECT_FALSE(shadow->isVisible());
    bar->show();
    EXPECT_TRUE(shadow->isVisible());
    TestSupport::saveScreenshot(&host, "shell_tabbar_shadow");
}

// view() loads the screen. The splash picture then has a 320×480 frame but no parent, and it is
// not among the screen's children, so nothing shows it.
TEST_F(ShellPiecesTest, StartScreenPreparesItsPictureWithoutShowingIt) {
    LQStartViewController screen;
    screen.view();
    ASSERT_NE(screen.splashView(), nullptr);
    EXPECT_EQ(screen.splashView()->geometry(), QRect(0, 0, 320, 480));
    EXPECT_EQ(screen.splashView()->parentWidget(), nullptr);
    EXPECT_FALSE(screen.findChildren<ImageView *>().contains(screen.splashView()));
}

TEST_F(ShellPiecesTest, CommonSectionHeaderHasNoTitleAndNoButton) {
    BaseViewController screen;
    // The test owns the returned header through unique_ptr and deletes it at scope end.
    std::unique_ptr<LQModuleHeadView> head(screen.createLQModuleHeadView());
    EXPECT_EQ(head->geometry(), QRect(10, 15, 300, 30));
    EXPECT_TRUE(head->titleLabel()->text().isEmpty());
    EXPECT_TRUE(head->leftClickButton()->isHidden());
}

// A position source that answers when told to.
class FakeSource : public QGeoPositionInfoSource {
public:
    // A source for the tests to control: startUpdates counts starts and sets running, stopUpdates
    // clears running, and fix and fail emit the two outcomes on demand.
    FakeSource() : QGeoPositionInfoSource(nullptr) {}
    void setUpdateInterval(int) override {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }
    void startUpdates() override { ++starts; running = true; }
    void stopUpdates() override { running = false; }
    void requestUpdate(int) override {}
    void fix(double latitude, double longitude) {
        emit positionUpdated(QGeoPositionInfo(QGeoCoordinate(latitude, longitude), QDateTime::currentDateTimeUtc()));
    }
    // m_error is set before the emit, so a handler that asks error() during the signal sees
    // AccessError.
    void fail() {
        m_error = AccessError;
        emit errorOccurred(m_error);
    }
    int starts = 0;
    bool running = false;

private:
    Error m_error = NoError;
};

// Counts how many times the delegate is told a position arrived.
struct PositionListener : getCurPosition {
    void getposition() override { ++fixes; }
    int fixes = 0;
};

// The first ToPosition starts the source. The first fix reaches both the listener and the
// manager's coordinate and stops the source. The second ToPosition ends in an error, which raises
// an alert and leaves the listener at 1.
TEST_F(ShellPiecesTest, OneFixPerToPositionGoesToTheManagerAndTheDelegate) {
    EXPECT_EQ(PositioningManager::myCoordinate(), PositioningManager::Coordinate{});
    PositionListener listener;
    FastPositioning positioning;
    positioning.setDelegated(&listener);
    auto *source = new FakeSource;
    positioning.setSource(adopted(source));
    positioning.ToPosition();
    EXPECT_TRUE(source->running);
    source->fix(31.23, 121.47);
    // Sent after the source was stopped, so neither the count nor the stored coordinate changes.
    source->fix(39.9, 116.4);  // after the first fix nobody listens
    EXPECT_EQ(listener.fixes, 1);
    EXPECT_FALSE(source->running);
    EXPECT_EQ(PositioningManager::myCoordinate(), (PositioningManager::Coordinate{31.23, 121.47}));

    positioning.ToPosition();
    source->fail();
    EXPECT_EQ(listener.fixes, 1);  // a failure tells the delegate nothing
    ASSERT_TRUE(AlertView::topAlert());
    EXPECT_EQ(AlertView::topAlert()->title(), "定位失败");
    EXPECT_EQ(AlertView::topAlert()->message(), "定位失败，请在设置中打开定位功能");
}

TEST_F(ShellPiecesTest, WithoutASourceTheCitySettingStandsForTheFix) {
    PositionListener listener;
    Settings::current().setOverride("positionCity", QString());
    {
        FastPositioning positioning;
        positioning.setDelegated(&listener);
        positioning.setSource(nullptr);
        // With no source and an empty city setting, the result is the failure alert and no
        // delegate call.
        positioning.ToPosition();  // no setting: the failure alert
        EXPECT_EQ(listener.fixes, 0);
        ASSERT_TRUE(AlertView::topAlert());
        AlertView::topAlert()->dismissWithClickedButtonIndex(0, false);
    }
    Settings::current().setOverride("positionCity", "上海市");
    FastPositioning positioning;
    positioning.setDelegated(&listener);
    positioning.setSource(nullptr);
    positioning.ToPosition();
    EXPECT_EQ(listener.fixes, 1);
    // With the setting "上海市", one fix is reported and the stored city drops the trailing "市".
    EXPECT_EQ(PositioningManager::currentCity(), "上海");
}

// With nothing stored, the city reads "北京". Setting an empty string keeps that default, and "广州市"
// is stored as "广州". Replacing the environment clears both the city and the GPS flag.
TEST_F(ShellPiecesTest, PositioningManagerKeepsItsValuesForTheEnvironment) {
    EXPECT_FALSE(PositioningManager::isGpsing());
    EXPECT_EQ(PositioningManager::currentCity(), "北京");  // nothing stored
    PositioningManager::setCurrentCity("");
    EXPECT_EQ(PositioningManager::currentCity(), "北京");
    PositioningManager::setCurrentCity("广州市");
    EXPECT_EQ(PositioningManager::currentCity(), "广州");
    PositioningManager::setGpsing(true);
    EXPECT_TRUE(PositioningManager::isGpsing());
    // A fresh environment, as each test gets, starts over.
    Environment::replace(Environment::makeStandard());
    EXPECT_FALSE(PositioningManager::isGpsing());
    EXPECT_EQ(PositioningManager::currentCity(), "北京");
}

}  // namespace
