// The support requests' own rules: the launch counter "sendlog", the crash-report upload and
// its file, starts from other threads, the silent and the reporting version check.

#include <QDir>
#include <QFile>
#include <QThread>

#include "Part2Support.h"
#include "platform/AppPaths.h"
#include "platform/PropertyList.h"

namespace Part2Test {
namespace {

// Adds only a helper for putting a crash report where the upload reads it; scripting replies,
// finish, fieldsOf and countOf come from MemberRequestTest.
class SupportRulesTest : public MemberRequestTest {
protected:
    // Creates the documents directory before writing the report as a property list at
    // crashReportPath, and stops the test if the write fails, so no upload runs without its file.
    static void writeCrashReport(const QVariantMap &report) {
        AppPaths::ensureDir(AppPaths::documents());
        ASSERT_TRUE(PropertyList::writeFile(LQSendErrLogRequest::crashReportPath(), report));
    }
};

TEST_F(SupportRulesTest, LaunchNumberFollowsSendlogAndGrowsOnlyWhenAccepted) {
    UserDefaults &defaults = UserDefaults::standard();
    // With the key removed the next launch number is "1", and recording that launch stores "1" as
    // the counter.
    defaults.remove("sendlog");
    EXPECT_EQ(LanqiLogAction::nextLaunchNumber(), "1");
    LanqiLogAction::recordAcceptedLaunch();
    EXPECT_EQ(defaults.string("sendlog"), "1");

    // Worked case: with sendlog at "7" the report posts launch_times "8", but the counter only
    // becomes "8" once recordAcceptedLaunch runs after the success callback.
    defaults.setValue("sendlog", "7");
    Screen screen;
    LanqiLogAction report(&screen);
    report.startLog(LanqiLogAction::nextLaunchNumber());
    ASSERT_TRUE(finish(report));
    EXPECT_EQ(fieldsOf("tracker/launch.json"), (Fields{{"launch_times", "8"}}));
    ASSERT_TRUE(screen.called("onStartLogActionSuccessWithData"));
    LanqiLogAction::recordAcceptedLaunch();  // what the success callback's owner does
    EXPECT_EQ(defaults.string("sendlog"), "8");

    // A refused report reaches nobody and leaves the counter.
    script("tracker/launch.json", envelope("0"));
    // Against a reply with result "0" the same start ends in stopLoading alone, with neither
    // success nor error, and sendlog stays "8".
    Screen refused;
    LanqiLogAction second(&refused);
    second.startLog(LanqiLogAction::nextLaunchNumber());
    ASSERT_TRUE(finish(second));
    EXPECT_EQ(refused.calls, QStringList{"stopLoading"});
    EXPECT_EQ(defaults.string("sendlog"), "8");
}

TEST_F(SupportRulesTest, EmptyLaunchNumberIsRefused) {
    Screen screen;
    LanqiLogAction report(&screen);
    // A null string and an absent value each stop at stopLoading without posting, which gives two
    // stopLoading calls and no launch request.
    report.startLog(QString());
    report.startLog(std::nullopt);
    EXPECT_EQ(screen.calls, QStringList(2, "stopLoading"));
    EXPECT_EQ(countOf("tracker/launch.json"), 0);
}

TEST_F(SupportRulesTest, LogFailedResendsFourTimesAtMost) {
    UserDefaults::standard().remove("sendlog");
    Screen screen;
    LanqiLogAction report(&screen);
    // Five failures raise inttimes to 5 but post only four resends; with sendlog removed the
    // resends carry launch_times "1".
    for (int i = 0; i < 5; ++i) {
        report.startLogFailed();
        ASSERT_TRUE(finish(report));
    }
    EXPECT_EQ(report.inttimes(), 5);
    EXPECT_EQ(countOf("tracker/launch.json"), 4);
    EXPECT_EQ(fieldsOf("tracker/launch.json"), (Fields{{"launch_times", "1"}}));
}

TEST_F(SupportRulesTest, StartsFromAnotherThreadRunOnTheMainThread) {
    Screen screen;
    LanqiUpdateAction check(&screen);
    LanqiLogAction report(&screen);
    // Both starts are issued from a worker thread that is joined and deleted before the wait, so
    // the two success callbacks arrive after that thread has ended; waitUntil allows up to 10000
    // ms.
    QThread *worker = QThread::create([&] {
        check.startUpdateAction(0);
        report.startLog(QString("2"));
    });
    worker->start();
    worker->wait();
    delete worker;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.successCalls().size() == 2; }, 10000))
        << screen.calls.join(',').toStdString();
    EXPECT_EQ(countOf("account/check_for_update.json"), 1);
    EXPECT_EQ(fieldsOf("tracker/launch.json"), (Fields{{"launch_times", "2"}}));
}

TEST_F(SupportRulesTest, VersionCheckFlagDecidesWhetherRefusalsAreReported) {
    // A refused check with a message yields one error only when the flag is 1 and none when it is
    // 0; success is reported in neither case.
    for (int flag : {0, 1}) {
        script("account/check_for_update.json", envelope("0", QJsonValue::Null, "维护中"));
        Screen screen;
        LanqiUpdateAction check(&screen);
        check.startUpdateAction(flag);
        ASSERT_TRUE(finish(check));
        EXPECT_EQ(screen.errors.size(), flag);
        EXPECT_FALSE(screen.called("onUpdateActionSuccessWithData"));
    }
}

TEST_F(SupportRulesTest, CrashReportIsDeletedOnlyAfterTheServerTookIt) {
    writeCrashReport({{"crashclient_v", "2.0"}, {"crashreason", "boom"}});
    const QString path = LQSendErrLogRequest::crashReportPath();
    // The file's bytes are read before any upload, so the accepted post's log field can be
    // compared with them exactly.
    const QByteArray written = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    // Refused: kept for the next try.
    script("tracker/error.json", envelope("0", QJsonValue::Null, "稍后再试"));
    Screen screen;
    LQSendErrLogRequest upload(&screen);
    // One request object serves all three tries: a refusal, then a transport failure, then an
    // unscripted reply that is accepted and deletes the file, so three posts are counted.
    upload.startSendErrLogRequest();
    ASSERT_TRUE(finish(upload));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(screen.errors.size(), 1);

    // Transport failure: kept as well.
    script("tracker/error.json", "oops", 500);
    upload.startSendErrLogRequest();
    ASSERT_TRUE(finish(upload));
    EXPECT_TRUE(QFile::exists(path));

    // Accepted: the fields of the file, without "time" since the report has no "crashtime".
    upload.startSendErrLogRequest();
    ASSERT_TRUE(finish(upload));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(fieldsOf("tracker/error.json"),
              (Fields{{"client_v", "2.0"}, {"log", QString::fromUtf8(written)}}));
    EXPECT_EQ(countOf("tracker/error.json"), 3);
}

TEST_F(SupportRulesTest, CrashReportSendsTimeVersionAndTextAndNothingWithoutAFile) {
    // Fields go out in the order time, client_v, log, and the log holds the whole file text, so it
    // contains the crashtime key as well.
    writeCrashReport({{"crashtime", "2026-12-12 08:00:00"}, {"crashclient_v", "2.0"}});
    Screen screen;
    LQSendErrLogRequest upload(&screen);
    upload.startSendErrLogRequest();
    ASSERT_TRUE(finish(upload));
    const Fields sent = fieldsOf("tracker/error.json");
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], (QPair<QString, QString>{"time", "2026-12-12 08:00:00"}));
    EXPECT_EQ(sent[1], (QPair<QString, QString>{"client_v", "2.0"}));
    EXPECT_EQ(sent[2].first, "log");
    EXPECT_TRUE(sent[2].second.contains("crashtime"));

    upload.startSendErrLogRequest();  // the file is gone now
    // Without a file no request starts, so there is no reply to finish on; events run for 50 ms
    // and the post count stays at 1.
    TestSupport::processEvents(50);
    EXPECT_FALSE(upload.isRequesting());
    EXPECT_EQ(countOf("tracker/error.json"), 1);
}

TEST_F(SupportRulesTest, FeedbackReportsSuccessOnlyWhenAccepted) {
    script("account/feedback.json", envelope("0", QJsonValue::Null, "内容太短"));
    Screen screen;
    LanQiUserFeedBackAction feedback(&screen);
    // The type argument is none; against the refused reply the screen receives one error and no
    // success call.
    feedback.startRequestUserFeedBack(QString("x"), QString("c"), std::nullopt);
    ASSERT_TRUE(finish(feedback));
    // A type that is none also drops the contact, which comes after it in the list.
    EXPECT_EQ(fieldsOf("account/feedback.json"), (Fields{{"comments", "x"}}));
    EXPECT_EQ(screen.errors.size(), 1);
    EXPECT_FALSE(screen.called("OnSuccessUserFeedBack"));
}

TEST_F(SupportRulesTest, DeviceTokenRefusesNoneAndAnswersEveryReply) {
    Screen screen;
    {
        // The action lives in its own scope so it is destroyed before the checks; a none token
        // stops at once, while "abcd" is posted and its result "0" reply still counts as success
        // with no error.
        LanqiDeviceTokenAction upload(&screen);
        upload.startDeviceTokenActionWithToken(std::nullopt);
        EXPECT_EQ(screen.calls, QStringList{"stopLoading"});
        script("account/save_device_token.json", envelope("0"));
        upload.startDeviceTokenActionWithToken(QString("abcd"));
        ASSERT_TRUE(finish(upload));
    }
    EXPECT_TRUE(screen.called("onDeviceTokenActionSuccess"));
    EXPECT_TRUE(screen.errors.isEmpty());
}

TEST_F(SupportRulesTest, HelpRefusesAnEmptyLabel) {
    Screen screen;
    LanqiGetHelpAction help(&screen);
    // An empty label, not only a null one, stops at stopLoading without posting.
    help.startGetHelper(QString(""));
    EXPECT_EQ(screen.calls, QStringList{"stopLoading"});
    EXPECT_EQ(countOf("help_center/get_page.json"), 0);
}

TEST_F(SupportRulesTest, DeviceNames) {
    // A known model code maps to its name, x86_64 maps to Simulator, and an unknown string comes
    // back unchanged.
    EXPECT_EQ(LQSendErrLogRequest::deviceString("iPhone3,1"), "iPhone 4");
    EXPECT_EQ(LQSendErrLogRequest::deviceString("x86_64"), "Simulator");
    EXPECT_EQ(LQSendErrLogRequest::deviceString("Pixel 7"), "Pixel 7");
}

}  // namespace
}  // namespace Part2Test
