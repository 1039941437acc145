/*
 * Covers smaller platform pieces: container folders and their permissions, the rule that the
 * environment is used only on the main thread unless carried to another explicitly, the
 * phone-style reading of numbers from text, command-line overrides of stored settings, device
 * identity, and handing a message to an already running instance. Several tests write into the
 * shared preferences folder or use the process environment, so they rely on each test's
 * environment being set up on the main thread.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <memory>

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/TextNumbers.h"
#include "support/TestSupport.h"

namespace {

TEST(AppPaths, ContainerFoldersAreOwnerOnly) {
    for (const QString &dir : {AppPaths::documents(), AppPaths::caches(), AppPaths::tmp(),
                               AppPaths::preferences()}) {
        SCOPED_TRACE(dir.toStdString());
        ASSERT_TRUE(QFileInfo(dir).isDir());
        EXPECT_TRUE(dir.startsWith(AppPaths::root()));
        const auto perms = QFile::permissions(dir);
        // No group or other read bit and no other execute bit may be set on any of the four
        // folders.
        EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther));
    }
    EXPECT_TRUE(AppPaths::caches().endsWith("/Library/Caches"));
}

// Each test replaces the environment on the main thread; work on another thread that read it
// could meet it half replaced. The tests' main holds it to the main thread: such a read or a
// replacement stops the run with the thread's name.
TEST(Environment, UseOffTheMainThreadStopsTheRunNamingTheThread) {
    // The threadsafe style runs each death statement in a freshly started process, which keeps the
    // spawned thread out of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::function<void()> uses[] = {
        [] { Clock::current().now(); },
        [] { Environment::replace(Environment{}); },
    };
    for (const auto &use : uses) {
        EXPECT_DEATH(
            {
                QThread *thread = QThread::create(use);
                thread->setObjectName(QStringLiteral("picture loader"));
                thread->start();
                thread->wait();
            },
            "environment was used on thread \"picture loader\".*not on the main thread");
    }
    // The main thread reads it as before.
    EXPECT_GT(Clock::current().now(), 0);
}

// Work handed to a thread with the environment of the moment reads that one, whatever the main
// thread puts in place meanwhile.
TEST(Environment, AThreadReadsTheEnvironmentItWasHanded) {
    TestSupport::useVirtualClock(1234);
    double seen = 0;
    // The environment is captured when the lambda is made, before the replacement below, so the
    // thread must read the virtual clock at 1234 while the main thread moves to the standard one.
    std::unique_ptr<QThread> thread(QThread::create([handed = Environment::current(), &seen] {
        EnvironmentCarry carry(handed);
        seen = Clock::current().now();
    }));
    Environment::replace(Environment::makeStandard());
    thread->start();
    thread->wait();
    EXPECT_EQ(seen, 1234);
    EXPECT_NE(Clock::current().now(), 1234);
}

TEST(TextNumbers, ReadLikeThePhone) {
    struct Case {
        const char *text;
        qint64 integer;
        double real;
        bool flag;
    };
    // Numbers are read from the leading text: "1e3" gives integer 1 but real 1000, "  -7x" stops
    // at x, and "abc" or "" give zero; the flag is false for "0.5", ".5" and "-0" but true for
    // "Yes".
    const Case cases[] = {
        {"42", 42, 42, true},       {"  -7x", -7, -7, true}, {"9.90", 9, 9.9, true},
        {"abc", 0, 0, false},       {"", 0, 0, false},       {"1e3", 1, 1000, true},
        {"0.5", 0, 0.5, false},     {"Yes", 0, 0, true},     {".5", 0, 0.5, false},
        {"1700000000.25", 1700000000, 1700000000.25, true},
        {"+1797062400", 1797062400, 1797062400, true},
        {"999999999999999", 999999999999999, 999999999999999, true},
        {"12345678901234567", 12345678901234567, 12345678901234567.0, true},
        {"5.", 5, 5, true},         {"-0", 0, -0.0, false},  {"2e", 2, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextNumbers::longLongValue(c.text), c.integer);
        EXPECT_DOUBLE_EQ(TextNumbers::doubleValue(c.text), c.real);
        EXPECT_EQ(TextNumbers::boolValue(c.text), c.flag);
    }
    // 99999999999 exceeds the int range and is held at 2147483647.
    EXPECT_EQ(TextNumbers::intValue("99999999999"), 2147483647);
    EXPECT_EQ(TextNumbers::describe(12.5), "12.5");
    EXPECT_EQ(TextNumbers::describe(3.0), "3");
    EXPECT_EQ(TextNumbers::describe(true), "1");
    EXPECT_EQ(TextNumbers::describe(qint64(1234567890123)), "1234567890123");
}

TEST(Settings, CommandLineOverridesTheFileAndIsNotStored) {
    Settings &settings = Settings::current();
    ASSERT_TRUE(settings.store(Settings::ApiBase, "https://stored.example/msapi/"));
    settings.applyArguments({"lanqi", "--api-base", "http://127.0.0.1:9/msapi/", "--set",
                             "desKey=abcdefgh"});
    EXPECT_EQ(settings.value(Settings::ApiBase), "http://127.0.0.1:9/msapi/");
    EXPECT_EQ(settings.value(Settings::DesKey), "abcdefgh");
    EXPECT_EQ(settings.value("missing", "fallback"), "fallback");

    // A fresh instance on the file sees only the stored value: the command-line values live in
    // memory only.
    Settings reread(AppPaths::preferences() + "/settings.plist");
    EXPECT_EQ(reread.value(Settings::ApiBase), "https://stored.example/msapi/");
    EXPECT_FALSE(reread.contains(Settings::DesKey));
}

TEST(DeviceInfo, VendorIdIsKeptInTheContainer) {
    // detect is called with false, then true; the vendor id must match across both and be
    // non-empty, while the screen size differs between them.
    const DeviceInfo first = DeviceInfo::detect(false);
    const DeviceInfo second = DeviceInfo::detect(true);
    EXPECT_FALSE(first.vendorId.isEmpty());
    EXPECT_EQ(first.vendorId, second.vendorId);
    EXPECT_EQ(first.screenSize, QSize(320, 568));
    EXPECT_EQ(second.screenSize, QSize(320, 480));
    EXPECT_TRUE(first.advertisingId.isEmpty());
}

TEST(SingleInstance, HandsAMessageToTheRunningInstance) {
    SingleInstance running(AppPaths::root());
    ASSERT_TRUE(running.listen());
    QStringList received;
    QObject::connect(&running, &SingleInstance::messageReceived,
                     [&](const QString &m) { received << m; });

    SingleInstance second(AppPaths::root());
    // The running instance already holds the root, so a second listen must fail.
    EXPECT_FALSE(second.listen());

    // The sender blocks, so it runs on its own thread while this one serves.
    bool sent = false;
    std::unique_ptr<QThread> sender(QThread::create([&] {
        sent = SingleInstance::send(AppPaths::root(),
                                    "url:riziduriv://page/dealdetail?platform=iphone&hashid=a1");
    }));
    sender->start();
    // Polled rather than joined, so this thread keeps serving while the sender blocks.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sender->isFinished(); }));
    EXPECT_TRUE(sent);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received.first(), "url:riziduriv://page/dealdetail?platform=iphone&hashid=a1");

    // Nobody listens under that root, so send reports failure within its bound.
    EXPECT_FALSE(SingleInstance::send(AppPaths::root() + "/other", "url:x", 200));
}

}  // namespace
