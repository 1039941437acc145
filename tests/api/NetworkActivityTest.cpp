// The window's network activity indicator follows the API transfers that run.
#include "ApiTestSupport.h"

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

    // Two requests, the second answered later: busy until the last one ends.
    server.script("test/first.json", ScriptedReply{200, envelope("1"), 0});
    server.script("test/second.json", ScriptedReply{200, envelope("1"), 400});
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
    ASSERT_TRUE(TestSupport::waitUntil([&] { return second.done(); }));
    EXPECT_FALSE(NetworkActivity::shared().isBusy());
    EXPECT_FALSE(spinner->isVisible());

    // A cancelled request stops counting as well.
    server.script("test/third.json", ScriptedReply{200, envelope("1"), 2000});
    ProbeAction third(&screen, "test/third.json");
    third.start();
    ASSERT_TRUE(TestSupport::waitUntil([] { return NetworkActivity::shared().isBusy(); }));
    third.cancelRequest();
    ASSERT_TRUE(TestSupport::waitUntil([] { return !NetworkActivity::shared().isBusy(); }));
}

}  // namespace
