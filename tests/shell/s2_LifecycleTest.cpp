// Foreground and background bookkeeping, the launch log and the version check's alerts.
#include <QJsonDocument>
#include <QJsonObject>

#include "ShellTestSupport.h"
#include "models/LQ_UpdateData.h"
#include "partners/PartnerFakes.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "shell/Lifecycle.h"

// Tests AppLifecycle against a launched app on a virtual clock starting at 1.8e9 seconds: use time
// summed over foreground periods, timestamps and flags written to UserDefaults on each transition,
// the foreground notice, and the version-check and request-error alerts. exitProcess is replaced
// by a counter so a forced update can be answered without ending the test process. Alerts are
// picked out by their delegate, since the home screen may queue alerts of its own ahead of them.
// The later fixtures run against the sandbox server to check the launch-log counter and that a
// failing request of the delegate never reaches a version-check receiver.
class S2LifecycleTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        clock = &TestSupport::useVirtualClock(1.8e9);
        launch();
        lifecycle = new AppLifecycle(m_app.get());
        lifecycle->exitProcess = [this] { ++exits; };
    }
    // Builds an update answer from JSON; has_update and force_update are the strings "1" or "0".
    static LQ_UpdateData update(const char *hasUpdate, const char *force) {
        return LQ_UpdateData(QJsonObject{{"has_update", hasUpdate},
                                         {"force_update", force},
                                         {"url", "https://example.invalid/app"},
                                         {"text", "修复了一些问题"}});
    }
    // The alerts of the lifecycle (the home screen may raise its own meanwhile: alerts come one
    // at a time, so the home's are answered first to let the lifecycle's come up).
    QList<AlertView *> ours() const {
        while (AlertView *top = AlertView::topAlert()) {
            if (top->delegate() == lifecycle) break;
            top->dismissWithClickedButtonIndex(0, false);
        }
        QList<AlertView *> alerts;
        for (AlertView *alert : AlertView::visibleAlerts())
            if (alert->delegate() == lifecycle) alerts << alert;
        return alerts;
    }
    VirtualClock *clock = nullptr;
    AppLifecycle *lifecycle = nullptr;
    int exits = 0;
};

TEST_F(S2LifecycleTest, UseTimeAddsUpForegroundPeriodsOnly) {
    auto &defaults = UserDefaults::standard();
    // Worked: 10 active seconds then background give appUseTime 10 and enterBackground 1.8e9+10;
    // the 1000 background seconds are not counted; after 5 more active seconds the total is 15.
    lifecycle->applicationDidBecomeActive();
    clock->advance(10);
    lifecycle->applicationWillResignActive();
    lifecycle->applicationDidEnterBackground();
    EXPECT_DOUBLE_EQ(defaults.real("appUseTime"), 10);
    EXPECT_EQ(defaults.integer("enterBackground"), qint64(1.8e9 + 10));
    clock->advance(1000);  // in the background
    lifecycle->applicationWillEnterForeground();
    lifecycle->applicationDidBecomeActive();
    // Returning to the foreground stamps the time and sets malldatafreshen to 1.
    EXPECT_EQ(defaults.integer("enterForeground"), qint64(1.8e9 + 1010));
    EXPECT_EQ(defaults.integer("malldatafreshen"), 1);
    clock->advance(5);
    lifecycle->applicationDidEnterBackground();
    EXPECT_DOUBLE_EQ(defaults.real("appUseTime"), 15);
}

TEST_F(S2LifecycleTest, ForegroundPostsItsNoticeAndBackgroundDropsTheWeChatRequest) {
    QObject observer;
    int notices = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, "YK_ENTER_FOREGROUND",
                                                    [&](const Notification &) { ++notices; });
    // m_getWXmes survives the foreground and is cleared only on entering the background.
    m_app->setM_getWXmes(1);
    lifecycle->applicationWillEnterForeground();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(m_app->m_getWXmes(), 1);
    lifecycle->applicationDidEnterBackground();
    EXPECT_EQ(m_app->m_getWXmes(), 0);
}

TEST_F(S2LifecycleTest, VersionAnswersRaiseTheirAlerts) {
    FakePartners partners;
    // An optional update: its text becomes the message, its url is stored, and button 1 opens it
    // once without exiting.
    lifecycle->dealWithUpdate(update("1", "0"), "发现新版本");
    ASSERT_EQ(ours().size(), 1);
    EXPECT_EQ(ours().last()->title(), QStringLiteral("发现新版本"));
    EXPECT_EQ(ours().last()->message(), QStringLiteral("修复了一些问题"));
    EXPECT_EQ(m_app->updateAppURL(), QStringLiteral("https://example.invalid/app"));
    ours().last()->pressButton(1);
    TestSupport::processEvents();
    EXPECT_EQ(partners.opener->opened.size(), 1);
    EXPECT_EQ(exits, 0);

    // A forced update ignores the given title for its own; button 0 exits and opens nothing more,
    // so the opener count stays 1.
    lifecycle->dealWithUpdate(update("1", "1"), "必须升级");
    ASSERT_EQ(ours().size(), 1);
    EXPECT_EQ(ours().last()->title(), QStringLiteral("小琪提示"));
    ours().last()->pressButton(0);
    TestSupport::processEvents();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(partners.opener->opened.size(), 1);

    // has_update "0" raises no alert.
    lifecycle->dealWithUpdate(update("0", "0"), "");
    EXPECT_TRUE(ours().isEmpty());
}

TEST_F(S2LifecycleTest, AnUpdateAddressOfTheWrongKindIsNotOpened) {
    FakePartners partners;
    // A file URL, a custom scheme and plain http each still show their message, but accepting
    // opens nothing, unlike the https address above.
    for (const char *url : {"file:///etc/passwd", "lanqi-update://install", "http://example.com/app"}) {
        SCOPED_TRACE(url);
        LQ_UpdateData data(QJsonObject{{"has_update", "1"}, {"force_update", "0"}, {"url", url}, {"text", "修复"}});
        lifecycle->dealWithUpdate(data, "发现新版本");
        ASSERT_EQ(ours().size(), 1);
        EXPECT_EQ(ours().last()->message(), QStringLiteral("修复"));
        ours().last()->pressButton(1);
        TestSupport::processEvents();
        EXPECT_TRUE(partners.opener->opened.isEmpty());
    }
}

TEST_F(S2LifecycleTest, RequestErrorsAlertUnless402OrBlank) {
    // A 402 and an error with an empty message raise no alert; any other message is shown as it
    // stands.
    lifecycle->onRequestError(Error{"api", 402, "登录"});
    lifecycle->onRequestError(Error{"api", 500, ""});
    EXPECT_TRUE(ours().isEmpty());
    lifecycle->onRequestError(Error{"api", 500, "服务器忙"});
    ASSERT_EQ(ours().size(), 1);
    EXPECT_EQ(ours().last()->message(), QStringLiteral("服务器忙"));
}

class S2LaunchLogTest : public ShellTest {};

TEST_F(S2LaunchLogTest, TheLaunchLogCountsAcceptedLaunches) {
    useSandbox();
    launch();
    AppLifecycle lifecycle(m_app.get());
    auto &defaults = UserDefaults::standard();
    // sendlog is removed so the counter starts from nothing; each accepted launch log raises it by
    // one, and launch_times sent to the server carries that count, 1 then 2.
    defaults.remove("sendlog");
    for (const char *expected : {"1", "2"}) {
        lifecycle.sendserverlog();
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return defaults.string("sendlog") == QString::fromLatin1(expected);
        })) << expected;
    }
    QStringList sent;
    for (const SandboxRequest &request : m_server.requests())
        if (request.path == "tracker/launch.json") sent << request.field("launch_times");
    EXPECT_EQ(sent, (QStringList{"1", "2"}));
}

// A receiver waiting for the version check hears only the check's own failure: another of the
// delegate's requests failing meanwhile (the magic-box state) raises the common alert instead.
class S2VersionCheckErrorsTest : public ShellTest {};

TEST_F(S2VersionCheckErrorsTest, OnlyTheChecksOwnFailureReachesItsReceiver) {
    // Records each failure the version check reports to it.
    struct Receiver : QObject, LQ_UpdateDelegate {
        QList<Error> failures;
        bool CallbackUpdateFailed(const Error &error) override {
            failures << error;
            return true;
        }
    } receiver;
    useSandbox();
    launch();
    const auto commonAlerts = [] {
        int count = 0;
        for (AlertView *alert : AlertView::visibleAlerts())
            count += alert->tag() == AppLifecycle::RequestErrorTag;
        return count;
    };
    // The check's reply waits behind a gate so the check stays pending while another request
    // fails.
    ScriptedReply slow{200, R"({"result":"0","error":"","message":"维护中","data":null})"};
    slow.gate = std::make_shared<SandboxGate>();
    m_server.script("account/check_for_update.json", slow);
    m_app->lifecycle()->startVersionCheck(&receiver, 1);
    // An unrelated error shows the common alert tagged RequestErrorTag and is not handed to the
    // receiver.
    m_app->lifecycle()->onRequestError(Error{"网络错误", 10500, "当前网络异常"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return commonAlerts() == 1; }));
    EXPECT_TRUE(receiver.failures.isEmpty());
    // Opening the gate delivers the scripted reply with result "0"; its message becomes the
    // failure's description, and no second common alert appears.
    slow.gate->open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !receiver.failures.isEmpty(); }));
    EXPECT_EQ(receiver.failures.first().description, QStringLiteral("维护中"));
    EXPECT_EQ(commonAlerts(), 1);
}
