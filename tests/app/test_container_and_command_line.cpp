// The program's container and command line: owner-only from the first start, one instance per
// container whatever road leads to it, refused values stop it with a message.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

QProcessEnvironment offscreenContainerAndCommandLine() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

const auto OthersBits = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;

struct Outcome {
    int exitCode;
    QString errors;
};

Outcome runToEnd(const QStringList &arguments) {
    QProcess program;
    program.setProcessEnvironment(offscreenContainerAndCommandLine());
    program.start(LANQI_APP_PATH, arguments);
    if (!TestSupport::waitForExit(program)) {
        program.kill();
        program.waitForFinished();
        return {-1, "still running"};
    }
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
}

TEST(Program, RefusedSettingsStopItWithAMessageAndTouchNothing) {
    const struct {
        QStringList arguments;
        const char *says;
    } cases[] = {
        {{"--api-base", "http://api.example.com/msapi/"}, "plain http"},
        {{"--api-base", "not a url"}, "api"},
        {{"--set", "apiBsae=https://api.example/"}, "unknown setting"},
        {{"--set", "reviewHost=http://review.example.com"}, "plain http"},
        {{"--set", "desKey"}, "key=value"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QTemporaryDir dir;
        const QString home = dir.path() + "/home";
        const Outcome run = runToEnd(QStringList{"--home", home} + c.arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.says), Qt::CaseInsensitive)) << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home));
    }
}

class RunningClient : public ::testing::Test {
protected:
    void start(const QString &home) {
        client.setProcessEnvironment(offscreenContainerAndCommandLine());
        // A closed loopback port as the API: nothing leaves the machine.
        client.start(LANQI_APP_PATH, {"--home", home, "--api-base", "http://127.0.0.1:1/msapi/"});
        ASSERT_TRUE(client.waitForStarted());
        ASSERT_TRUE(TestSupport::waitForChild(client, [&] { return SingleInstance::send(home, "url:ping", 200); }));
    }
    void TearDown() override {
        if (client.state() == QProcess::NotRunning) return;
        client.terminate();
        if (!client.waitForFinished(10000)) {
            client.kill();
            client.waitForFinished();
        }
    }
    QProcess client;
};

TEST_F(RunningClient, AnExistingOpenContainerIsTightenedAndEverythingInItIsOwnerOnly) {
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    ASSERT_TRUE(QDir().mkdir(home));
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    start(home);
    client.terminate();
    ASSERT_TRUE(TestSupport::waitForExit(client));

    EXPECT_EQ(QFile::permissions(home) & OthersBits, QFile::Permissions());
    for (const char *folder : {"Documents", "Library/Caches", "Library/Preferences", "tmp"})
        EXPECT_TRUE(QFileInfo(home + "/" + folder).isDir()) << folder;
    int seen = 0;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++seen;
        EXPECT_EQ(QFile::permissions(path) & OthersBits, QFile::Permissions()) << path.toStdString();
    }
    EXPECT_GT(seen, 5);
}

TEST_F(RunningClient, ALinkToTheRunningContainerIsTheSameInstance) {
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    ASSERT_TRUE(QDir().mkdir(home));
    const QString link = dir.path() + "/link";
    ASSERT_TRUE(QFile::link(home, link));
    start(home);
    const Outcome second = runToEnd({"--home", link});
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(second.errors.contains("already running")) << second.errors.toStdString();
    EXPECT_EQ(client.state(), QProcess::Running);
}

}  // namespace
