// One main for every test program: a QApplication on the offscreen platform, animations off,
// and a fresh app container and environment for each test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>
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
    testing::InitGoogleTest(&argc, argv);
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
        testing::UnitTest::GetInstance()->listeners().Append(new FreshContainer);
        result = RUN_ALL_TESTS();
    }
    return result;
}
