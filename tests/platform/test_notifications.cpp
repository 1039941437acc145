/*
 * Checks the shared default NotificationCenter: delivery by name with the poster's userInfo,
 * removal by observer and name, dropping observers once their QObject is destroyed, and delivery
 * on the main thread when posting elsewhere. Because the center is a process-wide singleton, each
 * test removes or destroys its observers before returning, so no handler that captures locals
 * outlives its test.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <memory>

#include "platform/NotificationCenter.h"
#include "support/TestSupport.h"

namespace {

TEST(NotificationCenter, DeliversToLiveObserversOnly) {
    auto &center = NotificationCenter::defaultCenter();
    int calls = 0;
    QVariantMap seen;
    auto observer = std::make_unique<QObject>();
    center.addObserver(observer.get(), "YK_ENTER_FOREGROUND", [&](const Notification &n) {
        ++calls;
        seen = n.userInfo;
    });
    center.post("YK_ENTER_FOREGROUND", {}, {{"k", 1}});
    center.post("other");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.value("k").toInt(), 1);

    // Destroying the observer must remove its entries, so the next post calls nothing and the
    // count falls to zero.
    observer.reset();
    center.post("YK_ENTER_FOREGROUND");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount("YK_ENTER_FOREGROUND"), 0);
}

TEST(NotificationCenter, RemoveObserverByName) {
    auto &center = NotificationCenter::defaultCenter();
    QObject observer;
    int a = 0, b = 0;
    center.addObserver(&observer, "a", [&](const Notification &) { ++a; });
    center.addObserver(&observer, "b", [&](const Notification &) { ++b; });
    center.removeObserver(&observer, "a");
    center.post("a");
    center.post("b");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    center.removeObserver(&observer);
    center.post("b");
    EXPECT_EQ(b, 1);
}

TEST(NotificationCenter, HandlerMayRemoveAnotherObserver) {
    auto &center = NotificationCenter::defaultCenter();
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    int secondCalls = 0;
    // The first handler destroys the second observer during delivery; the second handler must then
    // be skipped, not called on a dead object.
    center.addObserver(first.get(), "n", [&](const Notification &) { second.reset(); });
    center.addObserver(second.get(), "n", [&](const Notification &) { ++secondCalls; });
    center.post("n");
    EXPECT_EQ(secondCalls, 0);
    // Removed because its handler captures locals of this test and the center outlives it.
    center.removeObserver(first.get());
}

TEST(NotificationCenter, PostFromAnotherThreadArrivesOnTheMainThread) {
    auto &center = NotificationCenter::defaultCenter();
    QObject observer;
    QThread *deliveredOn = nullptr;
    center.addObserver(&observer, "paydone",
                       [&](const Notification &) { deliveredOn = QThread::currentThread(); });
    std::unique_ptr<QThread> thread(QThread::create([&] { center.post("paydone"); }));
    thread->start();
    thread->wait();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return deliveredOn != nullptr; }));
    // The post came from the worker thread, yet the handler must have run on this, the main,
    // thread.
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

}  // namespace
