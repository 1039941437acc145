/*
 * Tests the Timer API and performAfterDelay under the virtual clock, which moves only when advance
 * is called, and under the system clock on the real event loop. The virtual tests check that a
 * timer fires exactly at its due time, that timers fire in order with now() set to each due time,
 * that deleting a timer's context cancels it, and that a timer scheduled from a callback waits for
 * its own time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Clock.h"
#include "support/TestSupport.h"

namespace {

TEST(VirtualClock, OneShotFiresExactlyWhenDue) {
    VirtualClock &clock = TestSupport::useVirtualClock(1000);
    QObject context;
    int fired = 0;
    Timer timer = Timer::scheduled(3.0, false, &context, [&] { ++fired; });
    EXPECT_TRUE(timer.isValid());
    // 2.999 plus 0.001 reaches exactly 1003, the due time.
    clock.advance(2.999);
    EXPECT_EQ(fired, 0);
    clock.advance(0.001);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isValid());
    clock.advance(10);
    EXPECT_EQ(fired, 1);
    // 1000 plus 2.999, 0.001 and 10 gives 1013.
    EXPECT_DOUBLE_EQ(clock.now(), 1013);
}

TEST(VirtualClock, RepeatingTimersFireInOrderWithTheClockAtTheirTime) {
    VirtualClock &clock = TestSupport::useVirtualClock(0);
    QObject context;
    std::vector<std::pair<char, double>> log;
    Timer rotation = Timer::scheduled(6, true, &context, [&] { log.push_back({'r', clock.now()}); });
    // The returned Timer is dropped, yet the repeating timer keeps firing; its callback logs only
    // the ticks at 1 and 2.
    Timer::scheduled(1, true, &context, [&] {
        if (clock.now() <= 2) log.push_back({'c', clock.now()});
    });
    clock.advance(13);
    const std::vector<std::pair<char, double>> expected = {
        {'c', 1}, {'c', 2}, {'r', 6}, {'r', 12}};
    EXPECT_EQ(log, expected);
    rotation.invalidate();
    clock.advance(6);
    EXPECT_EQ(log.size(), 4u);
}

TEST(VirtualClock, TimerStopsWithItsContext) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    auto context = std::make_unique<QObject>();
    int fired = 0;
    performAfterDelay(0.8, context.get(), [&] { ++fired; });
    EXPECT_EQ(clock.pendingTimers(), 1);
    // Deleting the context removes the pending timer before it is due.
    context.reset();
    clock.advance(1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(VirtualClock, TimerScheduledFromATimerWaitsForItsOwnTime) {
    VirtualClock &clock = TestSupport::useVirtualClock(0);
    QObject context;
    std::vector<double> times;
    Timer::scheduled(1, false, &context, [&] {
        times.push_back(clock.now());
        // Scheduled when now() is 1, this timer is due at 2, so advancing to 1.5 must not fire it.
        Timer::scheduled(1, false, &context, [&] { times.push_back(clock.now()); });
    });
    clock.advance(1.5);
    EXPECT_EQ(times, std::vector<double>{1});
    clock.advance(0.5);
    EXPECT_EQ(times, (std::vector<double>{1, 2}));
}

TEST(SystemClock, SingleShotRunsOnTheEventLoop) {
    QObject context;
    bool fired = false;
    Timer timer = Timer::scheduled(0.01, false, &context, [&] { fired = true; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return fired; }));
    EXPECT_FALSE(timer.isValid());
}

TEST(SystemClock, InvalidatedTimerNeverFires) {
    QObject context;
    int fired = 0;
    Timer timer = Timer::scheduled(0.01, true, &context, [&] { ++fired; });
    timer.invalidate();
    TestSupport::processEvents(50);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timer.isValid());
}

}  // namespace
