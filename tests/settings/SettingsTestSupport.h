#pragma once

#include <QAbstractButton>
#include <QJsonDocument>
#include <QPointer>
#include <memory>

#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "settings/SettingsScreens.h"
#include "shell/BaseViewController.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "support/GuestInstallation.h"
#include "ui/AlertView.h"
#include "ui/Label.h"

// The shell launched against the shop sandbox with this folder's screens registered; the
// screens open on the home tab as their openers push them.
class SettingsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SettingsScreens::registerScreens();
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        m_server.handle("account/check_for_update.json", [](const SandboxRequest &) {
            return SandboxReply::envelope(QJsonObject{{"has_update", "0"}});
        });
        useSandbox();
        // An installation the shop already knows: no answer hands it a guest cookie of its own
        // while a test sets the login record.
        ShopSeed::beTheInstallation();
        launchShown();
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        m_clock = &TestSupport::useVirtualClock();
        m_server.clearRequests();
    }
    void TearDown() override {
        ShellTest::TearDown();
        SettingsScreens::unregisterScreens();
    }

    ViewController *root() const { return tab(0)->viewControllers().first(); }
    ViewController *top() const { return tab(0)->topViewController(); }
    // Pushes the screen the registry makes for the class, as its opener does, and lets the
    // push end.
    ViewController *open(const QString &className, const QVariantMap &values = {}) {
        ViewController *screen = ScreenRegistry::make(className, values);
        tab(0)->pushViewController(screen, true);
        settle();
        return screen;
    }
    void settle() {
        TestSupport::processEvents();
        m_clock->advance(0.4);
        TestSupport::processEvents();
    }
    static QString titleOf(ViewController *screen) {
        auto *label = qobject_cast<Label *>(screen->navigationItem()->titleView());
        return label ? label->text() : QString();
    }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    static QByteArray envelope(const QJsonValue &data, const QString &result = QStringLiteral("1"),
                               const QString &message = {}) {
        return QJsonDocument(QJsonObject{{"result", result}, {"error", ""}, {"message", message}, {"data", data}})
            .toJson(QJsonDocument::Compact);
    }
    void answerOnce(const QString &path, const QJsonValue &data, const QString &result = QStringLiteral("1"),
                    const QString &message = {}) {
        m_server.script(path, ScriptedReply{200, envelope(data, result, message)});
    }
    static bool waitIdle(BaseViewController *screen) {
        return TestSupport::waitUntil([screen] { return screen->g_loadingViewRetainCount() == 0; }, 15000);
    }
    static bool waitForAlert() {
        return TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); });
    }
    static QString alertMessage() {
        const auto alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? QString() : alerts.last()->message();
    }
    static void tap(QWidget *control) { Finger(control).tap(control->rect().center()); }
    // Taps the button of the alert on top, as a shopper answers it, and waits until it went.
    // Held weakly: once deleted, a next alert made at the same address is not the one tapped.
    static void pressAlertButton(int index) {
        ASSERT_TRUE(waitForAlert());
        QPointer<AlertView> alert = AlertView::visibleAlerts().last();
        QAbstractButton *button = alert->buttonAtIndex(index);
        ASSERT_TRUE(button);
        tap(button);
        TestSupport::processEvents();
        ASSERT_TRUE(TestSupport::waitUntil(
            [alert] { return !alert || !AlertView::visibleAlerts().contains(alert.data()); }));
    }

    std::shared_ptr<ShopState> m_shop;
    VirtualClock *m_clock = nullptr;
};
