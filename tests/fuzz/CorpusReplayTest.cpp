// Every committed fuzz corpus, crash regressions included, through the same target its
// harness runs: no input may crash, hang or trip a check.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "support/FuzzTargets.h"
#include "support/TestSupport.h"

namespace {

// Pairs a corpus directory name under fuzz/ with the target function that its harness calls.
struct Harness {
    const char *name;
    void (*target)(const QByteArray &);
};

class CorpusReplay : public testing::TestWithParam<Harness> {};

TEST_P(CorpusReplay, EveryInputPasses) {
    // Only regular files in the source tree's fuzz/<name>/corpus are replayed.
    QDirIterator it(TestSupport::sourcePath(QStringLiteral("fuzz/%1/corpus").arg(GetParam().name)), QDir::Files);
    QStringList inputs;
    while (it.hasNext()) inputs << it.next();
    // Sorting fixes the replay order, so a failing input turns up at the same point on every run.
    inputs.sort();
    // An empty or missing corpus fails the test instead of passing with nothing replayed.
    ASSERT_FALSE(inputs.isEmpty());
    for (const QString &path : inputs) {
        // Attaches each input's path to any failure it causes.
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        GetParam().target(file.readAll());
    }
}

// The name generator uses the harness name as the test suffix, for example
// Harnesses/CorpusReplay.EveryInputPasses/money.
INSTANTIATE_TEST_SUITE_P(Harnesses, CorpusReplay,
                         testing::Values(Harness{"plist", FuzzTargets::propertyList},
                                         Harness{"urlcache_entry", FuzzTargets::urlCacheEntry},
                                         Harness{"urlcache_index", FuzzTargets::urlCacheIndex},
                                         Harness{"image_index", FuzzTargets::imageFileIndex},
                                         Harness{"picture_value", FuzzTargets::imageFileValue},
                                         Harness{"alipay", FuzzTargets::alipayReturn},
                                         Harness{"deeplink", FuzzTargets::deepLink},
                                         Harness{"push", FuzzTargets::pushPayload},
                                         Harness{"instance_message", FuzzTargets::instanceMessage},
                                         Harness{"money", FuzzTargets::moneyRules}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
