// The built program from the outside: `lanqi` as a child process on a fresh container against
// the sandbox program, read only through the sandbox's request log and the container's files.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/PropertyList.h"
#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

struct LoggedRequest {
    QString path;
    QJsonObject fields;
    QJsonObject cookies;
};

class BlackBoxTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_work.isValid());
        m_home = m_work.filePath("home");
        // The demo key of this test process reaches the sandbox through LANQI_DES_KEY.
        m_sandbox.setProcessChannelMode(QProcess::MergedChannels);
        m_sandbox.start(LANQI_SANDBOX_PATH, {"--port", "0", "--port-file", m_work.filePath("port"), "--request-log",
                                             m_work.filePath("requests.log")});
        ASSERT_TRUE(m_sandbox.waitForStarted());
        ASSERT_TRUE(TestSupport::waitForChild(m_sandbox, [this] { return QFileInfo(m_work.filePath("port")).size() > 0; }));
        QFile port(m_work.filePath("port"));
        ASSERT_TRUE(port.open(QIODevice::ReadOnly));
        m_base = QStringLiteral("http://127.0.0.1:%1/msapi/").arg(QString::fromLatin1(port.readAll().trimmed()));
    }
    void TearDown() override {
        for (QProcess *process : {&m_client, &m_sandbox}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    static QProcessEnvironment environment() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    void startClient(const QStringList &more = {}) {
        m_client.setProcessEnvironment(environment());
        m_client.setProcessChannelMode(QProcess::MergedChannels);
        m_client.start(LANQI_APP_PATH, QStringList{"--home", m_home, "--api-base", m_base} + more);
        ASSERT_TRUE(m_client.waitForStarted());
        // Up once its single-instance channel answers.
        ASSERT_TRUE(TestSupport::waitForChild(m_client, [this] { return SingleInstance::send(m_home, "ping", 200); }))
            << "the client said: " << m_client.readAll().toStdString() << " (exit " << m_client.exitCode() << ", crashed " << (m_client.exitStatus() == QProcess::CrashExit) << ")";
    }
    void stopClient() {
        m_client.terminate();
        ASSERT_TRUE(TestSupport::waitForExit(m_client));
    }

    // The shopper went through the welcome pages and chose Shanghai.
    void finishFirstStart() {
        QVariantMap finished = defaults();
        finished.insert("firststart", "1");
        finished.insert("startcityid", "310000");
        finished.insert("startcityname", QStringLiteral("上海市"));
        ASSERT_TRUE(PropertyList::writeFile(m_home + "/Library/Preferences/lanqi.plist", finished));
    }

    // A returning shopper's start: a first start that wrote its defaults, its welcome pages done
    // by hand, then the client started again (with more arguments).
    void startReturning(const QStringList &more = {}) {
        startClient();
        ASSERT_TRUE(TestSupport::waitForChild(
            m_client, [this] { return defaults().value("firstLaunch").toBool(); }));
        stopClient();
        finishFirstStart();
        startClient(more);
    }

    QList<LoggedRequest> requests(const QString &path = {}) const {
        QList<LoggedRequest> out;
        QFile file(m_work.filePath("requests.log"));
        if (!file.open(QIODevice::ReadOnly)) return out;
        while (!file.atEnd()) {
            const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
            if (!path.isEmpty() && line.value("path").toString() != path) continue;
            out << LoggedRequest{line.value("path").toString(), line.value("fields").toObject(),
                                 line.value("cookies").toObject()};
        }
        return out;
    }
    bool waitForRequest(const QString &path) const {
        return TestSupport::waitForChild(m_client, [&] { return !requests(path).isEmpty(); });
    }
    QVariantMap defaults() const {
        const auto root = PropertyList::readFile(m_home + "/Library/Preferences/lanqi.plist");
        return root ? root->toMap() : QVariantMap();
    }

    QTemporaryDir m_work;
    QString m_home;
    QString m_base;
    QProcess m_sandbox;
    QProcess m_client;
};

TEST_F(BlackBoxTest, FirstStartReturningStartAndADeepLink) {
    // First start on a fresh container: the defaults of a first installation.
    startClient();
    ASSERT_TRUE(TestSupport::waitForChild(m_client, [this] { return defaults().value("firstLaunch").toBool(); }));
    const QVariantMap first = defaults();
    EXPECT_EQ(first.value("changeDevelopmentEnvironment").toString(), m_base);
    EXPECT_EQ(first.value("is_first_open").toString(), "1");
    EXPECT_EQ(first.value("everLaunched").toBool(), true);
    EXPECT_EQ(first.value("show_detail_toast").toString(), "0");
    EXPECT_EQ(first.value("show_bottomAd").toBool(), true);
    EXPECT_FALSE(first.contains("firststart"));  // the welcome pages are still showing
    EXPECT_TRUE(QFileInfo(m_home + "/Documents/lanqi.sqlite3").isFile());
    EXPECT_TRUE(QFileInfo(m_home + "/Library/Caches").isDir());
    stopClient();

    finishFirstStart();

    // A returning start: the cover, then the home request with the common values.
    startClient();
    ASSERT_TRUE(waitForRequest("deal/home_deals_v2.json")) << m_client.readAll().constData();
    const LoggedRequest home = requests("deal/home_deals_v2.json").first();
    EXPECT_EQ(home.fields.value("page").toString(), "1");
    EXPECT_EQ(home.fields.value("rows_per_page").toString(), "1000");
    EXPECT_EQ(home.cookies.value("platform").toString(), "iphone");
    EXPECT_EQ(home.cookies.value("source").toString(), "AppstoreI1");
    EXPECT_EQ(home.cookies.value("postcode").toString(), "310000");
    for (const char *name : {"client_v", "model", "language", "resolution"})
        EXPECT_FALSE(home.cookies.value(name).toString().isEmpty()) << name;
    EXPECT_FALSE(home.cookies.contains("tk"));  // nobody is logged in

    // A second start hands its link to the running client, which opens the period-sale list.
    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(LANQI_APP_PATH, {"--home", m_home, "riziduriv://page/deallist?platform=iphone&label=spring"});
    ASSERT_TRUE(TestSupport::waitForExit(second));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(waitForRequest("activity/deal.json")) << m_client.readAll().constData();
    EXPECT_EQ(requests("activity/deal.json").first().fields.value("label").toString(), "spring");
    EXPECT_EQ(m_client.state(), QProcess::Running);

    // A deal's and a mall product's link open their details, asked of the shop as a tap would.
    for (const auto &[link, path, field, id] :
         {std::tuple{"riziduriv://page/dealdetail?platform=iphone&hashid=hd1001", "deal/detail.json", "hash_id", "hd1001"},
          std::tuple{"riziduriv://page/malldetail?platform=iphone&productid=3001", "mall/detail.json", "product_id", "3001"}}) {
        SCOPED_TRACE(link);
        QProcess hand;
        hand.setProcessEnvironment(environment());
        hand.start(LANQI_APP_PATH, {"--home", m_home, QString::fromLatin1(link)});
        ASSERT_TRUE(TestSupport::waitForExit(hand));
        EXPECT_EQ(hand.exitCode(), 0);
        ASSERT_TRUE(waitForRequest(path)) << m_client.readAll().constData();
        EXPECT_EQ(requests(path).last().fields.value(field).toString(), id);
    }

    // A push payload handed over the same way: its Chinese search word reaches the search list.
    QFile payload(m_work.filePath("push.json"));
    ASSERT_TRUE(payload.open(QIODevice::WriteOnly));
    payload.write(QStringLiteral(R"({"l":"lbl","p":"sr001面膜","aps":{"alert":"新品"}})").toUtf8());
    payload.close();
    QProcess push;
    push.setProcessEnvironment(environment());
    push.start(LANQI_APP_PATH, {"--home", m_home, "--push", payload.fileName()});
    ASSERT_TRUE(TestSupport::waitForExit(push));
    EXPECT_EQ(push.exitCode(), 0);
    ASSERT_TRUE(waitForRequest("search/data.json")) << m_client.readAll().constData();
    EXPECT_EQ(requests("search/data.json").last().fields.value("search").toString(), QStringLiteral("面膜"));
    EXPECT_EQ(m_client.state(), QProcess::Running);
}

// Second starts while the client still shows its launch cover: each was told its link was taken,
// so each link opens once the main screens are up, not only the last. The cover is held until
// the three are in: on a busy machine three starts take longer than its three seconds.
TEST_F(BlackBoxTest, EveryLinkHandedDuringTheCoverOpens) {
    const QString hold = m_work.filePath("cover.hold");
    {
        QFile file(hold);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_NO_FATAL_FAILURE(startReturning({"--set", "frontCoverHold=" + hold}));
    const QStringList hashIds{"hd1001", "hd1002", "hd1003"};
    for (const QString &hashId : hashIds) {
        QProcess hand;
        hand.setProcessEnvironment(environment());
        hand.start(LANQI_APP_PATH,
                   {"--home", m_home, "riziduriv://page/dealdetail?platform=iphone&hashid=" + hashId});
        ASSERT_TRUE(TestSupport::waitForExit(hand));
        ASSERT_EQ(hand.exitCode(), 0) << hand.readAllStandardError().constData();
    }
    // Still the cover: the home list, the first screen behind it, was not asked for yet.
    ASSERT_TRUE(requests("deal/home_deals_v2.json").isEmpty());
    ASSERT_TRUE(QFile::remove(hold));
    const auto asked = [this] {
        QStringList ids;
        for (const LoggedRequest &request : requests("deal/detail.json"))
            ids << request.fields.value("hash_id").toString();
        return ids;
    };
    EXPECT_TRUE(TestSupport::waitForChild(m_client, [&] {
        const QStringList ids = asked();
        return std::all_of(hashIds.begin(), hashIds.end(), [&](const QString &id) { return ids.contains(id); });
    })) << asked().join(' ').toStdString() << m_client.readAll().constData();
    EXPECT_EQ(m_client.state(), QProcess::Running);
}

// A start that only hands a link over never needs the window system: with a platform that cannot
// start (no display, or none of that name) the link still reaches the running client.
TEST_F(BlackBoxTest, AHandOverNeedsNoDisplay) {
    ASSERT_NO_FATAL_FAILURE(startReturning());
    ASSERT_TRUE(waitForRequest("deal/home_deals_v2.json")) << m_client.readAll().constData();
    const struct {
        const char *platform;
        const char *hashId;
    } cases[] = {{"xcb", "hd1001"}, {"lanqi-no-such-platform", "hd1002"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.platform);
        QProcessEnvironment env = environment();
        env.insert("QT_QPA_PLATFORM", QString::fromLatin1(c.platform));
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        QProcess hand;
        hand.setProcessEnvironment(env);
        hand.start(LANQI_APP_PATH,
                   {"--home", m_home,
                    QStringLiteral("riziduriv://page/dealdetail?platform=iphone&hashid=%1")
                        .arg(QString::fromLatin1(c.hashId))});
        ASSERT_TRUE(TestSupport::waitForExit(hand));
        ASSERT_EQ(hand.exitStatus(), QProcess::NormalExit)
            << hand.readAllStandardError().constData();
        ASSERT_EQ(hand.exitCode(), 0) << hand.readAllStandardError().constData();
        ASSERT_TRUE(TestSupport::waitForChild(m_client, [&] {
            const QList<LoggedRequest> details = requests("deal/detail.json");
            return std::any_of(details.begin(), details.end(), [&](const LoggedRequest &r) {
                return r.fields.value("hash_id").toString() == QLatin1String(c.hashId);
            });
        })) << m_client.readAll().constData();
    }
    EXPECT_EQ(m_client.state(), QProcess::Running);
}

}  // namespace
