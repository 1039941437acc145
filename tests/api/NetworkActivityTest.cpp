// The window's network activity indicator follows the API transfers that run.
#include "ApiTestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <memory>

#include "platform/NetworkActivity.h"
#include "ui/ViewController.h"
#include "ui/ViewExtensions.h"

namespace {

class NetworkActivityTest : public ApiTest {};

TEST_F(NetworkActivityTest, TheStatusStripSpinsWhileRequestsRun) {
    Window window;
    window.makeKeyAndVisible();
    auto *spinner = window.findChild<ActivityIndicatorView *>("networkActivityIndicator");
    ASSERT_NE(spinner, nullptr);
    ASSERT_FALSE(NetworkActivity::shared().isBusy());
    EXPECT_FALSE(spinner->isVisible());

    // Two requests, the second answered when the test says: busy until the last one ends.
    server.script("test/first.json", ScriptedReply{200, envelope("1"), 0});
    ScriptedReply later{200, envelope("1")};
    later.gate = std::make_shared<SandboxGate>();
    server.script("test/second.json", later);
    RecordingDelegate screen;
    ProbeAction first(&screen, "test/first.json");
    ProbeAction second(&screen, "test/second.json");
    first.start();
    second.start();
    ASSERT_TRUE(TestSupport::waitUntil([] { return NetworkActivity::shared().isBusy(); }));
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->isAnimating());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first.done(); }));
    EXPECT_TRUE(NetworkActivity::shared().isBusy());
    later.gate->open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return second.done(); }));
    EXPECT_FALSE(NetworkActivity::shared().isBusy());
    EXPECT_FALSE(spinner->isVisible());

    // A cancelled request stops counting as well.
    ScriptedReply never{200, envelope("1")};
    never.gate = std::make_shared<SandboxGate>();
    server.script("test/third.json", never);
    ProbeAction third(&screen, "test/third.json");
    third.start();
    ASSERT_TRUE(TestSupport::waitUntil([] { return NetworkActivity::shared().isBusy(); }));
    third.cancelRequest();
    ASSERT_TRUE(TestSupport::waitUntil([] { return !NetworkActivity::shared().isBusy(); }));
}

// The count is made where it is first asked for; a request started from a worker thread can
// be the first. Run in a fresh copy of this program, where nothing has asked yet.
TEST(NetworkActivityThreadTest, TheCountLivesOnTheMainThreadWhicheverThreadAsksFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::unique_ptr<QThread> worker(QThread::create([] { NetworkActivity::shared(); }));
            worker->start();
            worker->wait();
            std::exit(NetworkActivity::shared().thread() == QCoreApplication::instance()->thread() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
