#pragma once

#include <QJsonDocument>
#include <QJsonObject>

#include "checkout/LanQiPayStatusViewController.h"
#include "checkout/PayEndScreens.h"
#include "sandbox/SandboxServer.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "ui/AlertView.h"
#include "ui/Label.h"

// The launched shop, logged in, with the screens where payments end registered; the answers of
// the payment status come from the sandbox's fixtures as each test scripts them.
class PayEndTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        PayEndScreens::registerScreens();
        useSandbox();
        launchShown();
        logIn();
        m_server.clearRequests();
    }
    void TearDown() override {
        ShellTest::TearDown();
        for (const char *name : {"LanQiPayStatusViewController", "LanQiWapPayViewController",
                                 "LanQiSubmitSuccedViewController_2", "LanQiSubmitSuccedViewController"})
            ScreenRegistry::unregisterScreen(name);
    }

    QByteArray fixture(const QString &path) const { return m_server.fixture(path).value_or(QByteArray()); }
    // Every payment-status request answers this body.
    void answerStatus(const QByteArray &body) {
        m_server.clearScripts();
        m_server.script("cart/payment_status.json", ScriptedReply{200, body, 0, {}, false, -1});
    }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    ViewController *top(int index) const { return tab(index)->topViewController(); }
    QString topClass(int index) const { return ScreenRegistry::classNameOf(top(index)); }

    // The status screen pushed over tab 0 for the trade, waited for until its answer is shown.
    LanQiPayStatusViewController *openStatus(const QString &trade, bool waitIdle = true) {
        Go2PageUtility::go2PayStatusViewController(top(0), trade);
        TestSupport::processEvents();
        auto *screen = dynamic_cast<LanQiPayStatusViewController *>(top(0));
        if (screen && waitIdle) {
            EXPECT_TRUE(TestSupport::waitUntil([screen] { return screen->g_loadingViewRetainCount() == 0; }));
        }
        TestSupport::processEvents();
        return screen;
    }
    // The title as the navigation bar shows it.
    static QString shownTitle(ViewController *screen) {
        auto *label = qobject_cast<Label *>(screen->navigationItem()->titleView());
        return label ? label->text() : QString();
    }
    static void tap(QWidget *widget) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        Finger(widget).tap(widget->rect().center());
    }
};
