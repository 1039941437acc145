#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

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
    ASSERT_TRUE(TestSupport::waitForExit(second));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(client.state(), QProcess::Running);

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
    EXPECT_FALSE(SingleInstance::send(other.path(), "url:ping", 200));
    EXPECT_TRUE(QFileInfo(home.path() + "/Library/Preferences").isDir());
    client.terminate();
    EXPECT_TRUE(TestSupport::waitForExit(client));
}

}  // namespace
