/*
 * Starts the app binary as a child process under a temporary home and checks how it behaves from
 * outside. Each test waits until the client answers a "url:ping" on its single-instance channel
 * before checking anything, and terminates the client at the end. The checks cover: a second start
 * handing its link to the running client, which libraries the process has mapped, and how separate
 * two homes are.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

// Every child runs on the offscreen platform so that no display is needed; the rest of the test's
// own environment is passed through unchanged.
QProcessEnvironment offscreen() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

TEST(Program, SecondStartHandsItsLinkToTheRunningClient) {
    QTemporaryDir home;
    QProcess client;
    client.setProcessEnvironment(offscreen());
    client.start(LANQI_APP_PATH, {"--home", home.path()});
    ASSERT_TRUE(client.waitForStarted());
    // Ready once its channel answers.
    ASSERT_TRUE(TestSupport::waitForChild(client, [&] { return SingleInstance::send(home.path(), "url:ping", 200); }));

    QProcess second;
    second.setProcessEnvironment(offscreen());
    second.start(LANQI_APP_PATH,
                 {"--home", home.path(), "riziduriv://page/dealdetail?platform=iphone&hashid=x"});
    // The second start is expected to hand its link over and quit by itself; a false from
    // waitForExit means it stayed up.
    ASSERT_TRUE(TestSupport::waitForExit(second));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The client must still be running after the hand-over.
    EXPECT_EQ(client.state(), QProcess::Running);

    client.terminate();
    EXPECT_TRUE(TestSupport::waitForExit(client));
}

// The libraries behind the modules (the web engine, the sounds, the scanner, the cryptography,
// the positioning) load with their first use, never with the start.
TEST(Program, AStartMapsNoLibraryThatOnlyAModuleNeeds) {
    QTemporaryDir home;
    QProcess client;
    client.setProcessEnvironment(offscreen());
    // A plain-HTTP API, so that no TLS library comes either: it would bring libcrypto.
    client.start(LANQI_APP_PATH, {"--home", home.path(), "--api-base", "http://127.0.0.1:9/msapi/"});
    ASSERT_TRUE(client.waitForStarted());
    ASSERT_TRUE(TestSupport::waitForChild(client, [&] { return SingleInstance::send(home.path(), "url:ping", 200); }));
    // /proc/<pid>/maps lists every file mapped into the child's address space, so this check runs
    // only on Linux.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(client.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libQt6Widgets"));  // what the maps look like
    for (const char *library : {"libQt6WebEngine", "libQt6Multimedia", "libzbar", "libcrypto", "libxml2", "libQt6Positioning"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    client.terminate();
    EXPECT_TRUE(TestSupport::waitForExit(client));
}

TEST(Program, ContainersAreSeparate) {
    QTemporaryDir home;
    QTemporaryDir other;
    QProcess client;
    client.setProcessEnvironment(offscreen());
    client.start(LANQI_APP_PATH, {"--home", home.path()});
    ASSERT_TRUE(client.waitForStarted());
    ASSERT_TRUE(TestSupport::waitForChild(client, [&] { return SingleInstance::send(home.path(), "url:ping", 200); }));
    // No client runs under the other home, so nothing answers its channel within the 200 ms.
    EXPECT_FALSE(SingleInstance::send(other.path(), "url:ping", 200));
    EXPECT_TRUE(QFileInfo(home.path() + "/Library/Preferences").isDir());
    client.terminate();
    EXPECT_TRUE(TestSupport::waitForExit(client));
}

}  // namespace
