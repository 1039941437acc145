#pragma once

#include <memory>

#include "HomeShellTest.h"
#include "account/AccountScreens.h"
#include "account/LoginDriver.h"
#include "home/HomeScreens.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/PlaceholderScreens.h"
#include "ui/Button.h"

// The shell launched against the shop sandbox (its stateful handlers included), the home tab
// loaded: the home lists' screens are opened from there as the router opens them.
class HomeListsTest : public HomeShellTest {
protected:
    void SetUp() override {
        HomeShellTest::SetUp();
        HomeScreens::registerScreens();
        AccountScreens::registerScreens();
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        // No update prompt over the screens under test.
        m_server.handle("account/check_for_update.json", [](const SandboxRequest &) {
            return SandboxReply::envelope(QJsonObject{{"has_update", "0"}});
        });
        ASSERT_NE(m_server.start(), 0);
        Settings::current().setOverride(Settings::ApiBase, m_server.baseUrl());
        launch();
        m_window->show();
        ASSERT_TRUE(home());
        ASSERT_TRUE(TestSupport::waitUntil(
            [this] { return home()->isRequestSuccess() && !home()->isRequestingHome(); }));
        TestSupport::processEvents(50);
        ASSERT_TRUE(AlertView::visibleAlerts().isEmpty());
        m_server.clearRequests();
    }
    void TearDown() override {
        HomeShellTest::TearDown();
        for (const char *name :
             {"LanQiLimitBuyViewController", "LanQiPeriodSaleViewController",
              "LanQiForeActivityViewController", "LanQiActivityDetialViewController",
              "LQAdTypeImgUrlViewController", "LQAdImageViewController", "LQLoginAndRegisterViewController"})
            ScreenRegistry::unregisterScreen(name);
    }

    ViewController *top() const { return tab(0)->topViewController(); }
    // The screen the router pushed onto the home tab, once it is on top.
    template <class Screen>
    Screen *pushed() const {
        Screen *screen = nullptr;
        TestSupport::waitUntil([&] {
            screen = dynamic_cast<Screen *>(top());
            return screen != nullptr;
        });
        return screen;
    }
    PlaceholderViewController *placeholderOnTop(const QString &className) const {
        auto *screen = dynamic_cast<PlaceholderViewController *>(top());
        return screen && screen->className() == className ? screen : nullptr;
    }

    static bool waitIdle(BaseViewController *screen) {
        return TestSupport::waitUntil([screen] { return screen->g_loadingViewRetainCount() == 0; });
    }
    static bool waitForAlert() {
        return TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); });
    }
    static void answerAlert(int button) {
        ASSERT_FALSE(AlertView::visibleAlerts().isEmpty());
        AlertView::visibleAlerts().last()->pressButton(button);
        TestSupport::processEvents();
    }
    // A finger on a control of a row.
    void tap(QWidget *control) const { Finger(control).tap(control->rect().center()); }

    QJsonObject fixtureData(const QString &path) const { return m_shop->fixtureData(path); }
    // The next answer of the path, once.
    void answerOnce(const QString &path, const QJsonValue &data, const QString &message = {}) {
        m_server.script(path, ScriptedReply{200, envelope(data, message)});
    }
    // An account the sandbox knows under the login token the client will send.
    void knowAccount(const QString &token, const QString &phone) {
        std::lock_guard lock(m_shop->mutex());
        ShopAccount account;
        account.account = QStringLiteral("shopper_") + token;
        account.uid = QStringLiteral("20088");
        account.phone = phone;
        m_shop->accounts.byName.insert(account.account, account);
        m_shop->accounts.tokens.insert(token, account.account);
    }
    QStringList subscriptionsOf(const QString &token) {
        std::lock_guard lock(m_shop->mutex());
        return m_shop->accounts.byName.value(m_shop->accounts.tokens.value(token)).subscriptions;
    }

    std::shared_ptr<ShopState> m_shop;
};
