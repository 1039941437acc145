#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "mall/LanQi_MarketPlaceViewController.h"
#include "mall/LQHotGoodsListViewController.h"
#include "mall/MallPickScreens.h"
#include "mall/MallScreens.h"
#include "platform/Analytics.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "shell/ShellViewHooks.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "views/ScreenRequests.h"

// The title a screen shows in its navigation bar.
inline QString shownTitle(ViewController *screen) {
    auto *label = qobject_cast<Label *>(screen->navigationItem()->titleView());
    return label ? label->text() : QString();
}

// A scripted answer in the shop's envelope.
inline ScriptedReply mallReply(const QJsonValue &data, const QString &result = "1", const QString &message = {}) {
    QJsonObject envelope{{"result", result}, {"error", result == "1" ? "" : "4001"}, {"message", message}};
    envelope.insert("data", data);
    ScriptedReply reply;
    reply.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return reply;
}

// The launched shop on the sandbox with the mall screens registered. Each test's process-wide
// counters (appearances, advertisement ticks) start at 0, as in a new process.
class MallTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        LanQi_MarketPlaceViewController::setAppearanceCounter(0);
        LQMarketHomeView::setTickCounter(0);
        MallScreens::registerScreens();
        ShellViewHooks::install();
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        m_server.handle("account/check_for_update.json", [](const SandboxRequest &) {
            return SandboxReply::envelope(QJsonObject{{"has_update", "0"}});
        });
    }
    void TearDown() override {
        ShellTest::TearDown();
        for (const char *name : {"LanQi_MarketPlaceViewController", "MallFilterResultListViewController",
                                 "FlagshipStoreViewController", "LQAllBrandsViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
        for (const QString &name : m_recorded) ScreenRegistry::unregisterScreen(name);
    }

    // Starts the app and leaves it on tab 0 with the requests of its start forgotten.
    void start() {
        useSandbox();
        launchShown();
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        m_server.clearRequests();
    }

    LanQi_MarketPlaceViewController *mall() const {
        return dynamic_cast<LanQi_MarketPlaceViewController *>(tab(1)->viewControllers().first());
    }
    // A finger on the tab bar's button.
    void tapTab(int index) {
        Button *button = tabs()->tabBar()->buttons()[index];
        Finger(button).tap(button->rect().center());
        TestSupport::processEvents();
    }
    // Opens the mall tab and waits until its home answer (if one was asked) has arrived.
    LanQi_MarketPlaceViewController *openMall() {
        tapTab(1);
        LanQi_MarketPlaceViewController *screen = mall();
        if (screen) idle(screen);
        return screen;
    }
    static bool idle(BaseViewController *screen) {
        return TestSupport::waitUntil([screen] { return screen->g_loadingViewRetainCount() == 0; });
    }

    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    int homeRequests() const { return int(requestsTo("mall/home_v2.json").size()); }

    // Records the values each screen of that class is made with, while the test runs.
    std::shared_ptr<QList<QVariantMap>> recordScreen(const QString &className) {
        auto made = std::make_shared<QList<QVariantMap>>();
        ScreenRegistry::registerScreen(className, [className, made](const QVariantMap &values) {
            *made << values;
            return PlaceholderScreens::make(className, values);
        });
        m_recorded << className;
        return made;
    }

    static void tap(QWidget *widget) {
        ASSERT_TRUE(widget);
        Finger(widget).tap(widget->rect().center());
        TestSupport::processEvents();
    }
    QStringList analyticsSince(qsizetype before) const { return Analytics::current().recorded().mid(before); }

    std::shared_ptr<ShopState> m_shop;
    QStringList m_recorded;
};
