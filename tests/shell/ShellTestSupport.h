#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>
#include <memory>

#include "api/LQHTTPClient.h"
#include "api/LQURLCache.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "shell/DataWorld.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/LQGlobal.h"
#include "shell/LQWelcomePageViewController.h"
#include "shell/LanQiFrontCoverViewController.h"
#include "shell/LanQiPositionViewController.h"
#include "shell/VedUrEroVuzoziva.h"
#include "sandbox/SandboxServer.h"
#include "shell/views/YKProgressHUD.h"
#include "support/TestSupport.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"

// A finger on a shown widget: events go through the window so Qt routes them as a touch.
class Finger {
public:
    explicit Finger(QWidget *root) : m_root(root) {}
    void press(const QPoint &at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void move(const QPoint &at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(const QPoint &at) { send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    void tap(const QPoint &at) {
        press(at);
        release(at);
    }

private:
    void send(QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget *window = m_root->window();
        const QPointF local = m_root->mapTo(window, at);
        const QPointF global = window->mapToGlobal(local.toPoint());
        QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    }
    QWidget *m_root;
};

// Taps the button titled `title` on the alert on top, through the window, as a finger would;
// false when no alert on top has it.
inline bool tapAlertButton(const QString &title) {
    AlertView *alert = AlertView::topAlert();
    if (!alert) return false;
    for (int i = 0; i < alert->numberOfButtons(); ++i) {
        if (alert->buttonTitleAtIndex(i) != title) continue;
        QWidget *button = alert->buttonAtIndex(i);
        Finger(button).tap(button->rect().center());
        return true;
    }
    return false;
}

// A finger that drags a list up `times` times, 250 points each, quickly enough to let it coast;
// true once the list rests.
inline bool dragUpUntilResting(ScrollView *list, int times) {
    for (int i = 0; i < times; ++i) {
        Finger finger(list);
        finger.press(QPoint(150, 300));
        for (int step = 1; step <= 10; ++step) {
            finger.move(QPoint(150, 300 - 25 * step));
            TestSupport::processEvents();
        }
        finger.release(QPoint(150, 50));
        TestSupport::processEvents();
    }
    return TestSupport::waitUntil([list] { return !list->isDragging() && !list->isDecelerating(); });
}

// A finger pulls a list down from its top past the refresh header's threshold and lets go.
inline void pullListDown(ScrollView *list) {
    Finger finger(list);
    finger.press(QPoint(160, 20));
    for (int y = 40; y <= 200; y += 20) {
        finger.move(QPoint(160, y));
        TestSupport::processEvents();
    }
    finger.release(QPoint(160, 200));
    TestSupport::processEvents();
}

// Each test's process-wide holders start empty, as in a new process on its container.
class ShellTest : public testing::Test {
protected:
    void SetUp() override { resetProcess(); }
    void TearDown() override {
        m_app.reset();
        m_window.reset();
        for (AlertView *alert : AlertView::waitingAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
        resetProcess();
        m_server.stop();
    }

    static void resetProcess() {
        DataWorld::reset();
        LQGlobal::reset();
        LQHTTPClient::resetSharedClient();
        LQURLCache::setSharedURLCache(nullptr);
    }

    // A new process start on the same container: the old delegate and window go first. It
    // stops where the shopper first looks: the cover, or the welcome pages of a first start.
    VedUrEroVuzoziva *launchRaw(const QString &version = QStringLiteral("2.0"),
                                const QVariantMap &options = {}) {
        m_app.reset();
        m_window.reset();
        resetProcess();
        m_window = std::make_unique<Window>();
        m_app = std::make_unique<VedUrEroVuzoziva>(m_window.get());
        m_app->setBundleVersion(version);
        m_app->applicationDidFinishLaunchingWithOptions(options);
        TestSupport::processEvents();
        return m_app.get();
    }
    // A start that goes on to the main screens: the cover's time runs out, or a first start
    // leaves the welcome pages with their enter button and the province choice with its back
    // button (no province is chosen).
    VedUrEroVuzoziva *launch(const QString &version = QStringLiteral("2.0"),
                             const QVariantMap &options = {}) {
        launchRaw(version, options);
        passStartScreens();
        return m_app.get();
    }
    void passStartScreens() {
        if (m_app->frontCoverVC())
            m_app->showFrontCoverEnd();
        if (m_app->welcomePage())
            m_app->welcomePage()->pushlimteBuyDelegateEvent();
        if (m_app->m_position())
            m_app->m_position()->gomainback();
        TestSupport::processEvents();
    }

    // Starts the sandbox API and points the next launches at it.
    void useSandbox() {
        ASSERT_NE(m_server.start(), 0);
        Settings::current().setOverride(Settings::ApiBase, m_server.baseUrl());
    }
    // Launches, shows the window and waits until the home screen's first load ended.
    void launchShown() {
        launch();
        m_window->show();
        ASSERT_TRUE(TestSupport::waitUntil([this] {
            return !m_server.requests().isEmpty() &&
                   YKProgressHUD::HUDsForView(tab(0)->viewControllers().first()).isEmpty();
        }));
        TestSupport::processEvents();
    }

    // Waits until every call the shell sent has its answer (or its end): what a launch asks
    // can reach the shop after the launch's own turns on a busy machine.
    static bool waitForQuietNetwork() {
        return TestSupport::waitUntil([] {
            for (LQHTTPClient *client : {&LQHTTPClient::sharedClient(), &LQHTTPClient::imageClient()})
                for (const auto *operation : client->findChildren<LQHTTPRequestOperation *>())
                    if (!operation->isFinished() && !operation->isCancelled()) return false;
            return true;
        });
    }

    DuzIvUduvAdivizerev *tabs() const { return m_app ? m_app->mviewController() : nullptr; }
    NavigationController *tab(int index) const { return tabs()->navigationControllerAt(index); }

    static void logIn() {
        auto *record = YKUserInfoUtility::shareData()->m_userDataInfo();
        record->setMaccount("shopper");
        record->setMtk("token");
        record->setMuserstatus(true);
    }

    SandboxServer m_server;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<VedUrEroVuzoziva> m_app;
};
