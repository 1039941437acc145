/*
 * Runs the built sandbox program as a child process and checks it only from outside. The program
 * writes its port to a port file and one "listening on" line to stdout, serves fixtures, and logs
 * each request to stderr by field names. A normal termination ends it with code 0 and no port file
 * left behind. Bad arguments and out-of-range --now moments end it with a non-zero code and a
 * message. Edge moments come from ShopClock::readableMoments, and the last test moves ShopClock
 * itself through them against an in-process server.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>

#include "ShopPost.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "support/TestSupport.h"

namespace {

class SandboxProgramTest : public testing::Test {
protected:
    // A child still running after a failed assertion is killed and reaped, so it does not outlive
    // the test or its temporary folder.
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // The port file sits in the per-test temporary folder, so every test starts with no such file.
    QString portFile() const { return dir.filePath("port"); }
    void launch(const QStringList &arguments) {
        process.start(LANQI_SANDBOX_PROGRAM, arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    QTemporaryDir dir;
    QProcess process;
};

TEST_F(SandboxProgramTest, WritesItsPortLogsNamesOnlyAndStopsOnTerm) {
    // Port 0 lets the program pick a free port. The port-file check is then the only way to learn
    // which port it chose.
    launch({"--port", "0", "--port-file", portFile()});
    QByteArray out;
    // The program's own pace: it prints its line or ends.
    ASSERT_TRUE(TestSupport::waitForChild(process, [&] {
        out += process.readAllStandardOutput();
        return out.contains('\n');
    }));
    QFile file(portFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // trimmed drops the trailing newline. An unreadable file content yields 0, which the next
    // assertion rejects.
    const int port = file.readAll().trimmed().toInt();
    ASSERT_GT(port, 0);
    const QString base = QString("http://127.0.0.1:%1/msapi/").arg(port);
    EXPECT_EQ(out, "listening on " + base.toUtf8() + "\n");

    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(base + "deal/home_deals_v2.json"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setRawHeader("Cookie", "PHPSESSID=s3cr3t");
    // Both the cookie and the password field carry values that must later be missing from stderr,
    // while the field name "password" must appear.
    QNetworkReply *reply = manager.post(request, QByteArray("password=hunter2"));
    ASSERT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // The home fixture as stored, but for the cart count of this new shopper's empty cart.
    QJsonObject expected = QJsonDocument::fromJson(
                               TestSupport::readSourceFile("sandbox/fixtures/deal/home_deals_v2.json")
                                   .replace("{{origin}}", QString("http://127.0.0.1:%1").arg(port).toUtf8()))
                               .object();
    QJsonObject data = expected.value("data").toObject();
    ASSERT_TRUE(data.contains("cart_total_quantity"));
    // The stored fixture keeps its own cart count. A new shopper's empty cart is served as "0", so
    // only that field is replaced before the whole objects are compared.
    data.insert("cart_total_quantity", "0");
    expected.insert("data", data);
    EXPECT_EQ(QJsonDocument::fromJson(reply->readAll()).object(), expected);
    reply->deleteLater();

    // terminate asks the program to stop. It must exit normally with code 0, and its log and the
    // removed port file are checked only after that exit.
    process.terminate();
    ASSERT_TRUE(TestSupport::waitForExit(process));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray log = process.readAllStandardError();
    EXPECT_TRUE(log.contains("POST deal/home_deals_v2.json -> 200")) << log.constData();
    EXPECT_TRUE(log.contains("password"));
    EXPECT_FALSE(log.contains("hunter2"));
    EXPECT_FALSE(log.contains("s3cr3t"));
    EXPECT_FALSE(QFile::exists(portFile()));
}

TEST_F(SandboxProgramTest, FailsOnAPortInUseOrAMissingFixturesFolder) {
    SandboxServer occupant;
    const quint16 taken = occupant.start();
    ASSERT_NE(taken, 0);
    // The four failures are: a port another server already holds, a fixtures folder that does not
    // exist, a port number above 65535, and a --now that is not a number.
    const QStringList cases[] = {
        {"--port", QString::number(taken), "--port-file", portFile()},
        {"--fixtures", dir.filePath("missing"), "--port-file", portFile()},
        {"--port", "70000"},
        {"--now", "tomorrow", "--port-file", portFile()},
    };
    for (const QStringList &arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        launch(arguments);
        ASSERT_TRUE(TestSupport::waitForExit(process));
        EXPECT_NE(process.exitCode(), 0);
        EXPECT_FALSE(process.readAllStandardError().isEmpty());
        // A failed start must not leave a port file. The third case passes no --port-file, so for
        // it this check holds trivially.
        EXPECT_FALSE(QFile::exists(portFile()));
    }
}

// At a moment it is given, what the sandbox dates from its present is dated from that moment:
// a brand sale written to end N seconds after the answer ends N seconds after it.
TEST_F(SandboxProgramTest, AnswersAsAtTheMomentItIsGiven) {
    // The next test asserts that this moment lies strictly between the first and last readable
    // moments.
    const qint64 moment = 1797062400;
    launch({"--port-file", portFile(), "--now", QString::number(moment)});
    // The port is read from the file rather than from stdout, so the wait is for the file to gain
    // content.
    ASSERT_TRUE(TestSupport::waitForChild(process, [&] { return QFile(portFile()).size() > 0; }));
    QFile file(portFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString base = QString("http://127.0.0.1:%1/msapi/").arg(file.readAll().trimmed().toInt());

    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(base + "pop/home.json"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // An empty type_id asks for the brand sales without narrowing them.
    QNetworkReply *reply = manager.post(request, QByteArray("type_id="));
    ASSERT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }));
    const QJsonArray sales = QJsonDocument::fromJson(reply->readAll()).object()["data"].toObject()["rows"].toArray();
    reply->deleteLater();
    const QJsonArray stored = QJsonDocument::fromJson(TestSupport::readSourceFile("sandbox/fixtures/pop/home.json"))
                                  .object()["data"].toObject()["rows"].toArray();
    ASSERT_EQ(sales.size(), stored.size());
    int relative = 0;
    for (qsizetype i = 0; i < sales.size(); ++i) {
        const QString end = stored[i]["end_time"].toString();
        // Only stored end times written as "+N" are relative. "+3600" must be served as moment +
        // 3600, and rows with absolute times are skipped.
        if (!end.startsWith('+')) continue;
        ++relative;
        EXPECT_EQ(sales[i]["end_time"].toString().toLongLong(), moment + end.mid(1).toLongLong());
    }
    // This fails if the fixture has no relative end time at all, which would otherwise let the
    // loop pass having checked nothing.
    EXPECT_GT(relative, 0);
}

// A moment at which the shop would date a sale before 2000 or after 2100, the times the client
// refuses, is refused with words, as any bad argument; the first and last it takes start it.
TEST_F(SandboxProgramTest, RefusesAMomentThatWouldDateItsSalesOutsideWhatTheClientReads) {
    // readableMoments derives the first and last accepted moments from the fixtures folder the
    // program reads by default.
    const auto [first, last] = ShopClock::readableMoments(SandboxServer::defaultFixturesDir());
    ASSERT_LT(first, 1797062400);
    ASSERT_GT(last, 1797062400);
    // The cases are "1", the same two values the last test uses as its bounds, the largest qint64,
    // and one second outside each edge. Every one must be refused with exit code 2 and a message
    // mentioning "2000".
    for (const QString &moment : {QStringLiteral("1"), QStringLiteral("946684800"), QStringLiteral("4102444800"),
                                  QStringLiteral("9223372036854775807"), QString::number(first - 1), QString::number(last + 1)}) {
        SCOPED_TRACE(moment.toStdString());
        launch({"--now", moment, "--port-file", portFile()});
        ASSERT_TRUE(TestSupport::waitForExit(process));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardError().contains("2000"));
        EXPECT_FALSE(QFile::exists(portFile()));
    }
    // Each edge moment itself must start the program. Content in the port file shows it is up, and
    // a terminate must then give code 0.
    for (const qint64 moment : {first, last}) {
        SCOPED_TRACE(moment);
        launch({"--now", QString::number(moment), "--port-file", portFile()});
        ASSERT_TRUE(TestSupport::waitForChild(process, [&] { return QFile(portFile()).size() > 0; }));
        process.terminate();
        ASSERT_TRUE(TestSupport::waitForExit(process));
        EXPECT_EQ(process.exitCode(), 0);
    }
}

// At the first and the last moment the shop takes, every product detail and brand sale it
// dates from its present holds times from 2000 to 2100.
TEST(SandboxMomentsTest, AtTheEdgeMomentsEveryDatedAnswerStaysWithin2000To2100) {
    SandboxServer server;
    ASSERT_NE(server.start(), 0);
    auto state = std::make_shared<ShopState>(server);
    registerShopHandlers(server, state);
    QNetworkAccessManager manager;
    // The moments are read from the same fixtures folder the in-process server serves.
    const auto [first, last] = ShopClock::readableMoments(server.fixturesDir());
    // Accepts 0, meaning an unset time, or a value between the two bounds inclusive. A non-numeric
    // string reads as 0 and also passes.
    const auto within = [](const QJsonValue &value) {
        const qint64 time = value.toString().toLongLong();
        return time == 0 || (time >= 946684800 && time <= 4102444800);
    };
    for (const qint64 moment : {first, last}) {
        SCOPED_TRACE(moment);
        // ShopClock is set through a static call, so the moment applies to the whole test process.
        // That is why fixAt(0) follows the loop.
        ShopClock::fixAt(moment);
        int details = 0;
        for (const char *folder : {"deal", "pop"})
            for (const QString &name : QDir(server.fixturesDir() + '/' + folder).entryList({"detail.h*.json"}, QDir::Files)) {
                // From a file name such as "detail.hd1004.json", mid(7) skips "detail." and size -
                // 12 drops those 7 characters plus the 5 of ".json", leaving "hd1004".
                const QString hashID = name.mid(7, name.size() - 12);
                const QJsonObject detail =
                    postForm(manager, server.baseUrl() + folder + "/detail.json", {{"hash_id", hashID}})["data"].toObject();
                ++details;
                for (const char *key : {"server_current_time", "start_time", "end_time", "second_kill_time"}) {
                    EXPECT_TRUE(within(detail.value(QLatin1String(key)))) << hashID.toStdString() << ' ' << key << ' '
                                                                         << detail.value(QLatin1String(key)).toString().toStdString();
                }
            }
        // Requiring more than 50 details stops an empty or misnamed folder from passing without
        // checks.
        EXPECT_GT(details, 50);
        // This postForm, from ShopPost.h, takes a list of fields, and its result is indexed by
        // "data".
        const QJsonObject sales = postForm(manager, server.baseUrl() + "pop/home.json", {{"type_id", ""}})["data"].toObject();
        for (const QJsonValue &sale : sales["rows"].toArray()) {
            EXPECT_TRUE(within(sale["end_time"])) << sale["end_time"].toString().toStdString();
        }
    }
    ShopClock::fixAt(0);
}

}  // namespace
