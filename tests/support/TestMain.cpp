// One main for every test program: a QApplication on the offscreen platform, animations off,
// and a fresh app container and environment for each test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <unistd.h>

#include "platform/Animations.h"
#include "platform/AppPaths.h"
#include "platform/DeviceInfo.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ScratchFolder.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"
#include "ui/AlertView.h"
#include "ui/WebView.h"

namespace {

// One demo DES application key per test process, handed to the client's settings in every
// test and to the sandbox (in-process or a child program) through LANQI_DES_KEY.
QString generateDemoKey() {
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString key;
    for (int i = 0; i < 8; ++i)
        key += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return key;
}

class FreshContainer : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override {
        m_dir = std::make_unique<QTemporaryDir>();
        AppPaths::setRoot(m_dir->path() + "/home");
        Environment::replace(Environment::makeStandard());
        Settings::current().setOverride(Settings::DesKey, TestSupport::demoDesKey());
        // No test asks the desktop where it is: a named city stands for the fix.
        DeviceInfo::current().locationService = false;
        Settings::current().setOverride("positionCity", QStringLiteral("上海市"));
    }
    void OnTestEnd(const testing::TestInfo &) override {
        // An alert a test left up or waiting would hold the next test's alerts in the queue.
        AlertView::discardAll();
        QCoreApplication::sendPostedEvents();
        // What the test handed to deleteLater goes with it, not into the next test's windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Environment::replace(Environment{});
        // The web engine's profile files are read-only: removed whatever their mode (what
        // the engine still writes goes with the run's scratch folder).
        m_dir->setAutoRemove(false);
        ScratchFolder::removeTree(m_dir->path());
        m_dir.reset();
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt's words for an object used from a thread it does not live on (a timer stopped, a child
// made): the run stops there, where the fault is, rather than crashing later elsewhere.
QtMessageHandler previousHandler = nullptr;
void stopOnThreadMisuse(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (previousHandler) previousHandler(type, context, message);
    else std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtWarningMsg &&
        (message.contains(QLatin1String("from another thread")) ||
         message.contains(QLatin1String("Cannot create children for a parent that is in a different thread")))) {
        std::fprintf(stderr, "lanqi: stopped on a Qt object used from a thread it does not live on\n");
        std::fflush(stderr);
        std::abort();
    }
}

// CTest runs a program in shares: "--shard=K/N" keeps every N-th test from the K-th on, in
// the order they were registered. A flag rather than gtest's sharding variables, which a
// child the program starts of itself (to crash it, say) would inherit and obey.
std::optional<std::pair<int, int>> takeShardOption(int &argc, char **argv) {
    std::optional<std::pair<int, int>> shard;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--shard=")) {
            const QList<QByteArray> parts = arg.mid(8).split('/');
            bool okIndex = false, okCount = false;
            const int index = parts.value(0).toInt(&okIndex);
            const int count = parts.value(1).toInt(&okCount);
            if (parts.size() == 2 && okIndex && okCount && count > 0 && index >= 0 && index < count)
                shard = std::make_pair(index, count);
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return shard;
}

void keepShard(int index, int count) {
    // A filter asked for on the command line wins: the share is of the whole program only.
    if (GTEST_FLAG_GET(filter) != "*")
        return;
    std::string filter;
    int n = 0;
    testing::UnitTest *unit = testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const testing::TestSuite *suite = unit->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j, ++n) {
            if (n % count != index)
                continue;
            if (!filter.empty())
                filter += ':';
            filter += std::string(suite->name()) + '.' + suite->GetTestInfo(j)->name();
        }
    }
    // A share with no test of its own runs none rather than all.
    GTEST_FLAG_SET(filter, filter.empty() ? std::string("-*") : filter);
}

}  // namespace

QString TestSupport::demoDesKey() {
    static const QString key = generateDemoKey();
    return key;
}

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the web engine needs headless (the same as WebView::prepareEngineEnvironment).
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-logging");
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const std::optional<std::pair<int, int>> shard = takeShardOption(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (shard)
        keepShard(shard->first, shard->second);
    qputenv("LANQI_DES_KEY", TestSupport::demoDesKey().toUtf8());
    // Everything the run and the programs it starts put in the temporary folder lands here
    // and goes when the application (and the web engine with it) is gone.
    ScratchFolder scratch(QStringLiteral("lanqi-tests"));
    int result = 0;
    {
        QApplication app(argc, argv);
        app.setApplicationName("lanqi");
        Fonts::install();
        Animations::setEnabled(false);
        // Only the main thread reads the environment, which each test replaces: a read on
        // another thread stops the run, naming the thread.
        Environment::keepToThread(QThread::currentThread());
        previousHandler = qInstallMessageHandler(stopOnThreadMisuse);
        // The engine starts ahead only where a test asks for it: it waits for a quiet moment.
        WebView::setEngineWarmUpEnabled(false);
        testing::UnitTest::GetInstance()->listeners().Append(new FreshContainer);
        result = RUN_ALL_TESTS();
    }
    return result;
}
