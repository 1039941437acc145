// A child writes one store of the container over and over and is killed at a random moment of
// a write, many times in a row; every time, the store reads back whole, with at least the last
// write the child saw committed, and nothing was reset or set aside.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <functional>
#include <optional>

#include "api/LQURLCache.h"
#include "foundation/RecordStore.h"
#include "foundation/YKCache.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "support/DealsCacheRequest.h"
#include "support/TestSupport.h"

namespace {

// Kills per store: a few dozen in every test run keep the suite quick; LANQI_KILL_LOOPS=100
// (or more) runs the long form.
int killsPerStore() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("LANQI_KILL_LOOPS", &ok);
    return ok && n > 0 ? n : 25;
}

qint64 leadingNumber(const QByteArray &bytes) { return bytes.left(bytes.indexOf(' ')).toLongLong(); }

// Each answers the write number the store holds, or none when it is damaged or reset.
std::optional<qint64> readDefaults() {
    const auto root = PropertyList::readFile(AppPaths::preferences() + "/lanqi.plist");
    if (!root || root->typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = root->toMap();
    if (!map.value("FirstLaunch").toBool() || map.value("startcityid").toString() != "310000") return std::nullopt;
    return map.value("counter").toLongLong();
}

std::optional<qint64> readRecords() {
    RecordStore::shared().close();
    const auto rows = YK_BaseData::allObjects<YKUserDataInfo>();
    RecordStore::shared().close();
    if (rows.isEmpty() || rows.first()->maccount() != "shopper") return std::nullopt;
    return rows.first()->mtk().toLongLong();
}

std::optional<qint64> readUrlCache() {
    LQURLCache cache(1 << 20, LQURLCache::DefaultDiskCapacity, LQURLCache::defaultCachePath());
    const auto stored = cache.cachedResponseForRequest(dealsCacheRequest());
    if (!stored) return std::nullopt;
    return leadingNumber(stored->data);
}

std::optional<qint64> readFileCache() {
    const auto cache = YKFileCache::forFile("imageFileCache.dat");
    const QByteArray value = cache->objectForKey("picture").toByteArray();
    if (value.isEmpty()) return std::nullopt;
    return leadingNumber(value);
}

struct StoreCase {
    const char *store;
    std::function<std::optional<qint64>()> readBack;
};

class KillMidWrite : public ::testing::TestWithParam<StoreCase> {};

TEST_P(KillMidWrite, NoKillLosesACommittedWriteOrDamagesTheStore) {
    const StoreCase &c = GetParam();
    const int kills = killsPerStore();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    qint64 lastSeen = 0;
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE(i);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(LANQI_STORE_WRITER_PATH, {"--home", AppPaths::root(), "--store", c.store});
        ASSERT_TRUE(child.waitForStarted());
        // Killed after a random number of committed writes, in the middle of the next one.
        const int wanted = 1 + int(QRandomGenerator::global()->bounded(4));
        QByteArray output;
        int lines = 0;
        TestSupport::waitForChild(child, [&] {
            output += child.readAllStandardOutput();
            lines = int(output.count('\n'));
            return lines >= wanted;
        });
        child.kill();
        child.waitForFinished();
        ASSERT_GE(lines, 1) << child.readAllStandardError().constData();
        output += child.readAllStandardOutput();
        const QList<QByteArray> numbers = output.trimmed().split('\n');
        const qint64 committed = numbers.last().toLongLong();

        const std::optional<qint64> found = c.readBack();
        ASSERT_TRUE(found.has_value()) << "the store did not read back after kill " << i;
        EXPECT_GE(*found, committed);
        lastSeen = *found;
    }
    // Nothing had to be set aside as unreadable or damaged on the way.
    QStringList aside;
    for (const QString &folder : {AppPaths::preferences(), AppPaths::documents()})
        aside += QDir(folder).entryList({"*.unreadable-*", "*.damaged-*"}, QDir::Files);
    EXPECT_TRUE(aside.isEmpty()) << aside.join(", ").toStdString();
    EXPECT_GT(lastSeen, 0);
    RecordProperty("kills", kills);
}

INSTANTIATE_TEST_SUITE_P(Stores, KillMidWrite,
                         ::testing::Values(StoreCase{"defaults", readDefaults}, StoreCase{"records", readRecords},
                                           StoreCase{"urlcache", readUrlCache},
                                           StoreCase{"filecache", readFileCache}),
                         [](const auto &info) { return std::string(info.param.store); });

}  // namespace
