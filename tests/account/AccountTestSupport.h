#pragma once

#include <memory>

#include "LoginDriver.h"
#include "account/AccountScreens.h"
#include "foundation/DESOBJ.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "ui/AlertView.h"

// The shell launched against the shop sandbox with the real login screens registered; the
// mobile web site is the sandbox too. Time is virtual once the home tab has loaded.
class AccountTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AccountScreens::registerScreens();
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        {
            // Client and sandbox agree on the credentials' key.
            std::lock_guard lock(m_shop->mutex());
            m_shop->accounts.desKey = DESOBJ::applicationKey();
        }
        m_server.handle("account/check_for_update.json", [](const SandboxRequest &) {
            return SandboxReply::envelope(QJsonObject{{"has_update", "0"}});
        });
        useSandbox();
        Settings::current().setOverride("mobileWebBase", m_server.origin());
        beforeLaunch();
        launchShown();
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        m_clock = &TestSupport::useVirtualClock();
        m_server.clearRequests();
    }
    void TearDown() override {
        ShellTest::TearDown();
        ScreenRegistry::unregisterScreen("LQLoginAndRegisterViewController");
    }

    // What a fixture sets up that the launch reads (screens of other folders, a seeded shop).
    virtual void beforeLaunch() {}

    ViewController *home() const { return tab(0)->viewControllers().first(); }
    ViewController *presented() const { return m_window->rootViewController()->modalViewController(); }
    LQLoginAndRegisterViewController *container() const { return LoginDriver::shownContainer(); }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    static bool waitForAlert() {
        return TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); });
    }
    static QString alertTitle() {
        const auto alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? QString() : alerts.last()->title();
    }
    static QString alertMessage() {
        const auto alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? QString() : alerts.last()->message();
    }
    static void answerAlert(int button = 0) {
        ASSERT_FALSE(AlertView::visibleAlerts().isEmpty());
        AlertView::visibleAlerts().last()->pressButton(button);
        TestSupport::processEvents();
    }
    static QString decipher(const QString &text) {
        return DESOBJ::DefalutDES()->TripleDES(text, DESOBJ::Decrypt, DESOBJ::applicationKey()).value_or("<failed>");
    }
    static bool loggedIn() { return YKUserInfoUtility::isUserLogin(); }
    // Waits for the screen's indicator to go.
    static bool waitIdle(BaseViewController *screen) {
        return TestSupport::waitUntil([screen] { return screen->g_loadingViewRetainCount() == 0; }, 15000);
    }

    std::shared_ptr<ShopState> m_shop;
    VirtualClock *m_clock = nullptr;
};

// Records named notifications in order.
class NoticeLog : public QObject {
public:
    explicit NoticeLog(const QStringList &names) {
        for (const QString &name : names)
            NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification &n) {
                // The mall flag as it stood when the notice went out.
                entries << n.name + '/' + UserDefaults::standard().string("malldatafreshen");
            });
    }
    QStringList entries;
};

// A screen that waits behind the gate and counts its resumes.
class Waiter : public QObject {
public:
    QVariantList resumed;
    Go2PageUtility::Action action() {
        return [this](const QVariant &object) { resumed << object; };
    }
};
