// The program's container and command line: owner-only from the first start, one instance per
// container whatever road leads to it, refused values stop it with a message.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

// Inherits the system environment but sets the offscreen platform, so the program needs no
// display.
QProcessEnvironment offscreenContainerAndCommandLine() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// All group and other permission bits. A path is owner-only when masking its permissions with this
// leaves nothing.
const auto OthersBits = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;

struct Outcome {
    int exitCode;
    QString errors;
};

// Runs the program to its end and returns its exit code and standard error. A program that does
// not exit in time is killed and reported as -1 with "still running". inChild, when given, runs in
// the child before the program is executed.
Outcome runToEnd(const QStringList &arguments,
                 const QProcessEnvironment &env = offscreenContainerAndCommandLine(),
                 const std::function<void()> &inChild = {}) {
    QProcess program;
    program.setProcessEnvironment(env);
    if (inChild) program.setChildProcessModifier(inChild);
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
        // The container path does not exist yet, so a refused value must stop the start before
        // anything is created there.
        const Outcome run = runToEnd(QStringList{"--home", home} + c.arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.says), Qt::CaseInsensitive)) << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home));
    }
}

class RunningClient : public ::testing::Test {
protected:
    void start(const QString &home,
               const QProcessEnvironment &env = offscreenContainerAndCommandLine()) {
        client.setProcessEnvironment(env);
        // A closed loopback port as the API: nothing leaves the machine.
        client.start(LANQI_APP_PATH, {"--home", home, "--api-base", "http://127.0.0.1:1/msapi/"});
        ASSERT_TRUE(client.waitForStarted());
        // The client counts as up once its single-instance channel for this container answers a
        // message.
        ASSERT_TRUE(TestSupport::waitForChild(client, [&] { return SingleInstance::send(home, "url:ping", 200); }));
    }
    // Terminates the client and kills it if it has not exited within ten seconds.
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
    // The container starts with group and others allowed to read and enter it.
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    start(home);
    client.terminate();
    ASSERT_TRUE(TestSupport::waitForExit(client));

    EXPECT_EQ(QFile::permissions(home) & OthersBits, QFile::Permissions());
    for (const char *folder : {"Documents", "Library/Caches", "Library/Preferences", "tmp"})
        EXPECT_TRUE(QFileInfo(home + "/" + folder).isDir()) << folder;
    // The client creates at least Documents, Library, Library/Caches, Library/Preferences and tmp.
    // Counting more than five entries shows that files inside them were checked too.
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
    // The link is a second path to the same container, and the running client must still be found
    // through it.
    ASSERT_TRUE(QFile::link(home, link));
    start(home);
    const Outcome second = runToEnd({"--home", link});
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(second.errors.contains("already running")) << second.errors.toStdString();
    EXPECT_EQ(client.state(), QProcess::Running);
}

// Deeper than any socket address in both the container and the user's runtime folder: the
// client still runs, takes a link, and is the one a third start finds.
TEST_F(RunningClient, ADeepContainerUnderADeepRuntimeFolderRunsAndTakesLinks) {
    QTemporaryDir dir;
    // A container path of over 200 characters and a runtime folder of over 110, both longer than
    // the 108 bytes a Linux socket address can hold.
    const QString home = dir.path() + "/" + QString(100, 'h') + "/" + QString(100, 'h');
    const QString runtime = dir.path() + "/" + QString(110, 'r');
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_TRUE(
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment env = offscreenContainerAndCommandLine();
    env.insert("XDG_RUNTIME_DIR", runtime);
    start(home, env);
    const Outcome link =
        runToEnd({"--home", home, "riziduriv://page/dealdetail?platform=iphone&hashid=x"}, env);
    EXPECT_EQ(link.exitCode, 0) << link.errors.toStdString();
    const Outcome third = runToEnd({"--home", home}, env);
    EXPECT_NE(third.exitCode, 0);
    EXPECT_TRUE(third.errors.contains("already running")) << third.errors.toStdString();
    EXPECT_EQ(client.state(), QProcess::Running);
    // The runs leave no file behind in the runtime folder.
    EXPECT_TRUE(QDir(runtime).isEmpty());
}

// A container nothing can be written in: the start says the channel cannot be made and why,
// never that the client is already running, with a link to hand over or without.
TEST(Program, AReadOnlyContainerSaysWhyNotThatItIsRunning) {
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    // The empty name stands for the container itself, so it loses write permission along with its
    // folders.
    const QStringList folders{"Documents", "Library/Caches", "Library/Preferences",
                              "tmp",       "Library",        ""};
    for (const QString &folder : folders) ASSERT_TRUE(QDir().mkpath(home + "/" + folder));
    for (const QString &folder : folders)
        ASSERT_TRUE(QFile::setPermissions(home + "/" + folder, QFile::ReadOwner | QFile::ExeOwner));
    // Permission bits bind root only without its power to pass them, as a read-only mount would.
    const auto asAnyUser = [] {
        // Only root is affected. It removes from the child's bounding set the powers to bypass
        // permission checks and to act as owner, so the program executed afterwards keeps none of
        // them.
        if (::geteuid() != 0) return;
        for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            ::prctl(PR_CAPBSET_DROP, power, 0, 0, 0);
    };
    for (const QStringList &extra : {QStringList{}, QStringList{"riziduriv://page/home"}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        const Outcome run = runToEnd(QStringList{"--home", home} + extra,
                                     offscreenContainerAndCommandLine(), asAnyUser);
        // The exit code must be exactly 1, both with and without a link to hand over.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(run.errors.contains("already running")) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("channel")) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("Permission denied")) << run.errors.toStdString();
    }
    // Gives write permission back so the temporary folder can be removed.
    for (const QString &folder : folders)
        QFile::setPermissions(home + "/" + folder,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
