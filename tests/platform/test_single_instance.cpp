// The single-instance channel: private to the container's owner, one per container whatever
// road leads to it, and never stopped by a leftover or someone else's socket.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <memory>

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

TEST(SingleInstance, SomebodyElsesSocketUnderTheOldSharedNameNeitherStopsNorHearsTheClient) {
    QTemporaryDir dir;
    const QString root = container(dir);
    // What another local user could have made in the shared socket folder beforehand.
    const QByteArray hash = QCryptographicHash::hash(QDir(root).absolutePath().toUtf8(), QCryptographicHash::Sha1);
    QLocalServer squatter;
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

TEST(SingleInstance, ADeepContainerUsesTheOwnersRuntimeFolder) {
    QTemporaryDir dir;
    const QString root = container(dir, QString(90, 'd'));
    const QString name = SingleInstance::serverName(root);
    EXPECT_FALSE(name.startsWith(root));
    EXPECT_LT(QFile::encodeName(name).size(), 108);
    SingleInstance instance(root);
    ASSERT_TRUE(instance.listen());
    EXPECT_TRUE(send(root, "url:x"));
    EXPECT_NE(SingleInstance::serverName(container(dir, QString(91, 'd'))), name);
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
