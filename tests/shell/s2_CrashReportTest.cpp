// The crash report: written by a dying child process, uploaded at the next start.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "ShellTestSupport.h"
#include "platform/AppPaths.h"
#include "platform/DeviceInfo.h"
#include "platform/PropertyList.h"
#include "shell/NdUncaughtExceptionHandler.h"
#include "api/requests/support/SupportRequests.h"

namespace {

// These environment variables tell the child which way to die and which container root to use. The
// parent sets both, and the child test skips when the mode is empty.
const char kChildMode[] = "LANQI_S2_CRASH_MODE";
const char kChildHome[] = "LANQI_S2_CRASH_HOME";

// Runs this test program again as the crashing child, on the given container.
int runCrashingChild(const QString &mode, const QString &home) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildMode, mode);
    environment.insert(kChildHome, home);
    child.setProcessEnvironment(environment);
    // The filter runs only the child body, so the child process does nothing but crash or exit.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=S2CrashChild.DiesWhenAsked"});
    TestSupport::waitForExit(child);
    // A crash gives -1 and a normal exit gives its code, so callers asserting non-zero accept
    // either outcome.
    return child.exitStatus() == QProcess::CrashExit ? -1 : child.exitCode();
}

QVariantMap readReport() {
    QFile file(NdUncaughtExceptionHandler::reportPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing file and XML that does not parse both give an empty map, so the value checks fail
    // instead of crashing.
    return PropertyList::fromXml(file.readAll()).value_or(QVariant()).toMap();
}

}  // namespace

// Not a test of its own: the body of the crashing child, skipped in a normal run.
TEST(S2CrashChild, DiesWhenAsked) {
    const QByteArray mode = qgetenv(kChildMode);
    if (mode.isEmpty())
        GTEST_SKIP() << "runs only as the crashing child";
    // The child writes under the parent's root, which is where reportPath then points for the
    // parent.
    AppPaths::setRoot(QString::fromLocal8Bit(qgetenv(kChildHome)));
    auto *record = YKUserInfoUtility::shareData()->m_userDataInfo();
    // Known secrets go into the user record before the crash, so the parent can check that the
    // report leaves them out.
    record->setMaccount("secret-account");
    record->setMtk("secret-token");
    record->setMuserstatus(true);
    // The handler is installed before any crash, so each mode below goes through it.
    NdUncaughtExceptionHandler::setDefaultHandler();
    if (mode == "signal")
        std::raise(SIGSEGV);
    if (mode == "exception") {
        // Outside the test framework's catch: an exception nothing catches.
        std::thread([] { throw std::runtime_error("cart index out of range"); }).join();
    }
    // The terminate mode reaches this line, and having no exception, its report carries no reason.
    std::terminate();
}

class S2CrashReportTest : public ShellTest {};

TEST_F(S2CrashReportTest, AnEscapedExceptionLeavesAReportWithoutSecrets) {
    ASSERT_NE(runCrashingChild("exception", AppPaths::root()), 0);
    const QString path = NdUncaughtExceptionHandler::reportPath();
    ASSERT_TRUE(QFile::exists(path));
    // Neither group nor others may read the report.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    const QVariantMap report = readReport();
    EXPECT_EQ(report.value("tag").toString(), QStringLiteral("iphone专用"));
    EXPECT_EQ(report.value("crashclient_v").toString(), "2.0");
    EXPECT_EQ(report.value("ex_name").toString(), "std::runtime_error");
    EXPECT_EQ(report.value("ex_reason").toString(), "cart index out of range");
    EXPECT_FALSE(report.value("ex_callstacksymbols").toString().isEmpty());
    EXPECT_TRUE(QDateTime::fromString(report.value("crashtime").toString(), "yyyy-MM-dd HH:mm:ss")
                    .isValid());
    // The device's name is left out of the device info, and the raw text is also searched for it
    // below when the device has one.
    EXPECT_FALSE(report.value("deviceinfo").toMap().contains("name"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char *secret : {"secret-token", "secret-account", "PHPSESSID"})
        EXPECT_FALSE(text.contains(secret)) << secret;
    if (!DeviceInfo::current().name.isEmpty()) {
        EXPECT_FALSE(text.contains(DeviceInfo::current().name.toUtf8()));
    }
}

TEST_F(S2CrashReportTest, AFatalSignalReplacesTheEarlierReport) {
    ASSERT_NE(runCrashingChild("exception", AppPaths::root()), 0);
    ASSERT_NE(runCrashingChild("signal", AppPaths::root()), 0);
    const QVariantMap report = readReport();
    EXPECT_EQ(report.value("ex_name").toString(), "SIGSEGV");
    EXPECT_EQ(report.value("tag").toString(), QStringLiteral("iphone专用"));
    EXPECT_FALSE(report.value("ex_callstacksymbols").toString().isEmpty());
    // The report is replaced through a temporary file, which must not be left behind.
    EXPECT_FALSE(QFile::exists(NdUncaughtExceptionHandler::reportPath() + ".tmp"));
}

TEST_F(S2CrashReportTest, AMissingReasonLeavesTheOtherValuesInPlace) {
    ASSERT_NE(runCrashingChild("terminate", AppPaths::root()), 0);
    const QVariantMap report = readReport();
    EXPECT_EQ(report.value("ex_name").toString(), "std::terminate");
    EXPECT_FALSE(report.contains("ex_reason"));
    EXPECT_TRUE(report.contains("ex_callstacksymbols"));
}

TEST_F(S2CrashReportTest, TheNextStartUploadsAndDeletesTheReport) {
    useSandbox();
    ASSERT_NE(runCrashingChild("exception", AppPaths::root()), 0);
    ASSERT_TRUE(QFile::exists(NdUncaughtExceptionHandler::reportPath()));
    launch();
    LQSendErrLogRequest upload(nullptr);
    upload.startSendErrLogRequest();
    ASSERT_TRUE(TestSupport::waitUntil(
        [] { return !QFile::exists(NdUncaughtExceptionHandler::reportPath()); }));
    bool sent = false;
    // Only the last request to tracker/error.json decides the result. It counts as sent if its
    // body mentions the exception's text or it carries form fields.
    for (const SandboxRequest &request : m_server.requests())
        if (request.path == "tracker/error.json")
            sent = QString::fromUtf8(request.body).contains("cart") ||
                   request.fields.size() > 0;
    EXPECT_TRUE(sent);
}
