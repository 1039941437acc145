/*
 * Provides the shared base for the search tests: it launches the app against a sandbox server that
 * runs the shop handlers, registers the search screens, and offers helpers to read the request log
 * and the top screen class, record which screens were made, and tap views.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/Analytics.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "search/SearchScreens.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

// The title a screen shows in its navigation bar.
inline QString shownTitle(ViewController *screen) {
    // Returns an empty string when the title view is not a Label.
    auto *label = qobject_cast<Label *>(screen->navigationItem()->titleView());
    return label ? label->text() : QString();
}

// The launched shop on the sandbox with this folder's screens registered.
class SearchTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SearchScreens::registerScreens();
        // The shop state is bound to this server and shared with the handlers registered next; the
        // update check gets an envelope with has_update "0".
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        m_server.handle("account/check_for_update.json", [](const SandboxRequest &) {
            return SandboxReply::envelope(QJsonObject{{"has_update", "0"}});
        });
    }
    void TearDown() override {
        ShellTest::TearDown();
        // The search screens, and every class added through recordScreen, are unregistered after
        // the shell teardown.
        for (const char *name : {"LQSearchListViewController", "LQSearchViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
        for (const QString &name : m_recorded) ScreenRegistry::unregisterScreen(name);
    }

    // Starts the app on tab 0 with the requests of its start forgotten.
    void start() {
        useSandbox();
        launchShown();
        // Dismisses any alert left after launch with button 0, then forgets the start-up requests.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        m_server.clearRequests();
    }

    // Filters the request log by exact path and keeps the order in which requests arrived.
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }

    // Records the values each screen of that class is made with, while the test runs.
    std::shared_ptr<QList<QVariantMap>> recordScreen(const QString &className) {
        auto made = std::make_shared<QList<QVariantMap>>();
        // The registration for that class appends the values each new screen is made with, then
        // returns a placeholder screen. The shared list stays readable after the screen is gone.
        ScreenRegistry::registerScreen(className, [className, made](const QVariantMap &values) {
            *made << values;
            return PlaceholderScreens::make(className, values);
        });
        m_recorded << className;
        return made;
    }

    QString topClass(int index = 0) const {
        return ScreenRegistry::classNameOf(tab(index)->topViewController());
    }

    static void tap(QWidget *widget) {
        // A failed assertion here returns only from this helper; gtest still marks the test
        // failed, but the calling test keeps running.
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        Finger(widget).tap(widget->rect().center());
        TestSupport::processEvents();
    }

    std::shared_ptr<ShopState> m_shop;
    QStringList m_recorded;
};
