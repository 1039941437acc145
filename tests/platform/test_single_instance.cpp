// The single-instance channel: private to the container's owner, one per container whatever
// road leads to it, and never stopped by a leftover or someone else's socket.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

const auto OthersBits = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;

// The second start is another process; here another thread, so that this one's loop serves.
bool send(const QString &root, const QString &message) {
    std::atomic<int> result{-1};
    std::unique_ptr<QThread> sender(
        QThread::create([&] { result = SingleInstance::send(root, message, 3000) ? 1 : 0; }));
    sender->start();
    TestSupport::waitUntil([&] { return result >= 0; }, 8000);
    sender->wait();
    return result == 1;
}

QString container(const QTemporaryDir &dir, const QString &name = "home") {
    const QString path = dir.path() + "/" + name;
    AppPaths::ensureDir(path);
    return path;
}

TEST(SingleInstance, SomebodyElsesSocketUnderASharedNameNeitherStopsNorHearsTheClient) {
    QTemporaryDir dir;
    const QString root = container(dir);
    // A name any local user could have taken beforehand: the container's old shared name, in
    // the namespace every user shares (a folder such as the temporary one may be too deep).
    const QByteArray hash = QCryptographicHash::hash(QDir(root).absolutePath().toUtf8(), QCryptographicHash::Sha1);
    QLocalServer squatter;
    squatter.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    ASSERT_TRUE(squatter.listen("lanqi-" + QString::fromLatin1(hash.toHex().left(16))));

    SingleInstance instance(root);
    ASSERT_TRUE(instance.listen());
    QStringList received;
    QObject::connect(&instance, &SingleInstance::messageReceived, [&](const QString &m) { received << m; });
    EXPECT_TRUE(send(root, "url:riziduriv://page/home"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{"url:riziduriv://page/home"});
    EXPECT_FALSE(squatter.hasPendingConnections());
}

TEST(SingleInstance, TheChannelLivesInsideTheContainerAndIsOwnerOnly) {
    QTemporaryDir dir;
    const QString root = container(dir);
    SingleInstance instance(root);
    ASSERT_TRUE(instance.listen());
    const QString name = SingleInstance::serverName(root);
    EXPECT_TRUE(name.startsWith(QFileInfo(root).canonicalFilePath() + "/")) << name.toStdString();
    ASSERT_TRUE(QFileInfo::exists(name));
    EXPECT_EQ(QFile::permissions(name) & OthersBits, QFile::Permissions());
    EXPECT_EQ(QFile::permissions(QFileInfo(name).absolutePath()) & OthersBits, QFile::Permissions());
}

TEST(SingleInstance, ALinkToTheContainerIsTheSameContainer) {
    QTemporaryDir dir;
    const QString root = container(dir);
    const QString link = dir.path() + "/link";
    ASSERT_TRUE(QFile::link(root, link));
    SingleInstance first(root);
    ASSERT_TRUE(first.listen());
    SingleInstance second(link);
    EXPECT_FALSE(second.listen());
    SingleInstance third(root + "/./Library/..");
    EXPECT_FALSE(third.listen());

    QStringList received;
    QObject::connect(&first, &SingleInstance::messageReceived, [&](const QString &m) { received << m; });
    EXPECT_TRUE(send(link, "push:{}"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !received.isEmpty(); }));
}

TEST(SingleInstance, ALeftoverOfAKilledClientDoesNotStopTheNextStart) {
    QTemporaryDir dir;
    const QString root = container(dir);
    const QString name = SingleInstance::serverName(root);
    AppPaths::ensureDir(QFileInfo(name).absolutePath());
    {
        QFile leftover(name);
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    SingleInstance instance(root);
    EXPECT_TRUE(instance.listen());
    EXPECT_TRUE(send(root, "url:x"));
}

// However deep the container, its channel is the socket inside it (reached by a short road),
// owner-only, and no name outside it.
TEST(SingleInstance, ADeepContainerKeepsItsChannelInside) {
    QTemporaryDir dir;
    const QString root = container(dir, QString(120, 'd') + "/" + QString(120, 'e'));
    const QString name = SingleInstance::serverName(root);
    EXPECT_EQ(name, QFileInfo(root).canonicalFilePath() + "/Library/channel.sock");
    EXPECT_GT(QFile::encodeName(name).size(), 107);
    SingleInstance instance(root);
    ASSERT_TRUE(instance.listen()) << instance.errorString().toStdString();
    ASSERT_TRUE(QFileInfo::exists(name));
    EXPECT_EQ(QFile::permissions(name) & OthersBits, QFile::Permissions());
    QStringList received;
    QObject::connect(&instance, &SingleInstance::messageReceived,
                     [&](const QString &m) { received << m; });
    EXPECT_TRUE(send(root, "url:x"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{"url:x"});
    SingleInstance second(root);
    EXPECT_FALSE(second.listen());
    EXPECT_FALSE(send(container(dir, QString(120, 'd') + "/" + QString(121, 'e')), "url:x"));
}

// Many starts at once on one container, each a process of its own running the start's claim:
// exactly one holds the container, every other hands its link to it and ends.
TEST(SingleInstance, OfTwentyStartsAtOnceOneHoldsTheContainerAndTakesEveryLink) {
    QTemporaryDir dir;
    const QString root = container(dir);
    constexpr int kStarts = 20;
    std::vector<std::unique_ptr<QProcess>> starts;
    QStringList links;
    for (int i = 0; i < kStarts; ++i) {
        links
            << QStringLiteral("url:riziduriv://page/dealdetail?platform=iphone&hashid=c%1").arg(i);
        starts.push_back(std::make_unique<QProcess>());
    }
    // What each prints, one line an entry.
    std::vector<QStringList> printed(kStarts);
    const auto readPrinted = [&] {
        for (int i = 0; i < kStarts; ++i)
            while (starts[i]->canReadLine())
                printed[i] << QString::fromUtf8(starts[i]->readLine()).trimmed();
    };
    const auto count = [&](const std::function<bool(int)> &pred) {
        int n = 0;
        for (int i = 0; i < kStarts; ++i) n += pred(i) ? 1 : 0;
        return n;
    };
    const auto holders = [&] {
        return count([&](int i) { return printed[i].contains("holder"); });
    };
    const auto running = [&] {
        return count([&](int i) { return starts[i]->state() != QProcess::NotRunning; });
    };

    // All go at the same moment: each waits for the gate, which this test holds shut until
    // every contender is ready.
    const QString gatePath = dir.path() + "/gate";
    const int gate =
        ::open(QFile::encodeName(gatePath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(gate, 0);
    ASSERT_EQ(::flock(gate, LOCK_EX), 0);
    for (int i = 0; i < kStarts; ++i)
        starts[i]->start(LANQI_CHANNEL_CONTENDER_PATH, {root, links[i], gatePath});
    const bool ready = TestSupport::waitUntil(
        [&] {
            readPrinted();
            return count([&](int i) { return printed[i].contains("ready"); }) == kStarts ||
                   running() < kStarts;
        },
        120000);
    ::close(gate);
    ASSERT_TRUE(ready);

    // Each either hands its link over and ends, or holds the container and stays. One that
    // does neither gives up within its claim's bound (ten seconds) and ends too.
    TestSupport::waitUntil(
        [&] {
            readPrinted();
            return running() <= 1 || holders() > 1;
        },
        120000);
    ASSERT_EQ(holders(), 1);
    ASSERT_EQ(running(), 1);
    QProcess *holder = nullptr;
    QStringList *taken = nullptr;
    for (int i = 0; i < kStarts; ++i) {
        QProcess &start = *starts[i];
        if (start.state() != QProcess::NotRunning) {
            holder = &start;
            taken = &printed[i];
            continue;
        }
        EXPECT_EQ(start.exitStatus(), QProcess::NormalExit) << i;
        EXPECT_EQ(start.exitCode(), 0) << i << ": " << start.readAllStandardError().toStdString();
    }
    ASSERT_NE(holder, nullptr);

    // "ready", "holder", then its own link and every other's.
    ASSERT_TRUE(TestSupport::waitForChild(*holder, [&] {
        readPrinted();
        return taken->size() >= kStarts + 2;
    })) << taken->join('\n').toStdString();
    EXPECT_EQ(taken->mid(0, 2), QStringList({"ready", "holder"}));
    QStringList takenLinks = taken->mid(2);
    takenLinks.sort();
    links.sort();
    EXPECT_EQ(takenLinks, links);

    // Its end takes the socket with it and leaves the container to the next start.
    holder->closeWriteChannel();
    ASSERT_TRUE(TestSupport::waitForExit(*holder));
    EXPECT_EQ(holder->exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(SingleInstance::serverName(root)));
    SingleInstance next(root);
    EXPECT_TRUE(next.listen()) << next.errorString().toStdString();
}

// A start that finds the container held waits for the holder's channel; a holder that ends
// before it listens leaves the container to that start.
TEST(SingleInstance, AStartLockedOutTakesTheContainerWhenTheHolderEnds) {
    QTemporaryDir dir;
    const QString root = container(dir);
    auto holder = std::make_unique<SingleInstance>(root);
    ASSERT_EQ(holder->claim(), SingleInstance::Claim::Holder);
    SingleInstance other(root);
    EXPECT_EQ(other.claim(), SingleInstance::Claim::Running);

    std::atomic<int> claimed{-1};
    SingleInstance waiting(root);
    std::unique_ptr<QThread> start(
        QThread::create([&] { claimed = int(waiting.claim("url:x", 60000)); }));
    start->start();
    holder.reset();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return claimed >= 0; }, 60000));
    start->wait();
    EXPECT_EQ(claimed, int(SingleInstance::Claim::Holder));
    EXPECT_TRUE(waiting.listen()) << waiting.errorString().toStdString();
}

// No link or payload is anywhere near 64 KB: a longer line is dropped with its connection
// (its sender learns it was not taken), and the next message is taken as usual.
TEST(SingleInstance, ALineLongerThanAnyMessageIsDroppedWithItsConnection) {
    QTemporaryDir dir;
    const QString root = container(dir);
    SingleInstance instance(root);
    ASSERT_TRUE(instance.listen());
    QStringList received;
    QObject::connect(&instance, &SingleInstance::messageReceived,
                     [&](const QString &m) { received << m; });
    const struct {
        qint64 bytes;
        bool taken;
    } cases[] = {
        {SingleInstance::MaxMessageBytes, true},
        {SingleInstance::MaxMessageBytes + 1, false},
        {16 * SingleInstance::MaxMessageBytes, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        received.clear();
        const QString message = "url:" + QString(c.bytes - 4, 'x');
        EXPECT_EQ(send(root, message), c.taken);
        EXPECT_TRUE(send(root, "url:riziduriv://page/home"));
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return received.contains("url:riziduriv://page/home"); }));
        // Compared by length: a long message would flood a failure's report.
        std::vector<qsizetype> lengths;
        for (const QString &m : received) lengths.push_back(m.size());
        const qsizetype next = QStringLiteral("url:riziduriv://page/home").size();
        const std::vector<qsizetype> expected =
            c.taken ? std::vector<qsizetype>{message.size(), next} : std::vector<qsizetype>{next};
        EXPECT_EQ(lengths, expected);
        EXPECT_TRUE(!c.taken || received.value(0) == message);
    }
    // A start never hands over what the channel would drop.
    SingleInstance second(root);
    EXPECT_EQ(second.claim("push:" + QString(SingleInstance::MaxMessageBytes, '{')),
              SingleInstance::Claim::Failed);
    EXPECT_TRUE(second.errorString().contains("longer")) << second.errorString().toStdString();
}

// A container whose channel cannot be made says why; it is not taken for a running client.
TEST(SingleInstance, AChannelThatCannotBeMadeSaysWhy) {
    QTemporaryDir dir;
    const QString root = container(dir);
    ASSERT_TRUE(AppPaths::ensureDir(root + "/Library/channel.lock"));
    SingleInstance instance(root);
    EXPECT_EQ(instance.claim("url:x"), SingleInstance::Claim::Failed);
    EXPECT_FALSE(instance.listen());
    EXPECT_TRUE(instance.errorString().contains("channel.lock"))
        << instance.errorString().toStdString();
}

TEST(Settings, RefusedCommandLineValues) {
    const struct {
        QStringList arguments;
        bool refused;
    } cases[] = {
        {{"lanqi", "--api-base", "https://api.example/msapi/"}, false},
        {{"lanqi", "--api-base", "http://127.0.0.1:8080/msapi/"}, false},
        {{"lanqi", "--api-base=http://localhost:1/msapi/"}, false},
        {{"lanqi", "--api-base", "http://api.example/msapi/"}, true},
        {{"lanqi", "--api-base", "ftp://api.example/"}, true},
        {{"lanqi", "--api-base", "https://"}, true},
        {{"lanqi", "--api-base"}, true},
        {{"lanqi", "--set", "reviewHost=http://review.example"}, true},
        {{"lanqi", "--set", "reviewHost=https://review.example"}, false},
        {{"lanqi", "--set", "positionCity=上海"}, false},
        {{"lanqi", "--set", "apiBas=https://api.example/"}, true},
        {{"lanqi", "--set", "noequals"}, true},
        {{"lanqi", "--set", "=value"}, true},
        {{"lanqi", "--home", "/tmp/x", "riziduriv://page/home"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(!Settings::checkArguments(c.arguments).isEmpty(), c.refused);
    }
}

}  // namespace
