#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "home/HomeScreens.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "products/LanQiProductDetailViewController.h"
#include "products/ProductScreens.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace ShopLaunch {

inline bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The shop launched against the sandbox on loopback with its home list loaded. Through the
// cover, it is launched as the shopper's is, its launch cover up for its three seconds: the
// caller waits for the cover's end and the home list (homeLoaded).
struct Shop {
    enum class Cover { Cut, Shown };
    SandboxServer server;
    std::unique_ptr<Window> window;
    std::unique_ptr<VedUrEroVuzoziva> app;

    explicit Shop(Cover cover = Cover::Cut) {
        registerShopHandlers(server);
        server.start();
        Settings::current().setOverride(Settings::ApiBase, server.baseUrl());
        Settings::current().setOverride(Settings::ReviewHost, server.origin());
        HomeScreens::registerScreens();
        ProductScreens::registerScreens();
        UserDefaults::standard().setValue("kVersion", QStringLiteral("2.0"));
        UserDefaults::standard().setValue("firststart", QStringLiteral("1"));
        window = std::make_unique<Window>();
        app = std::make_unique<VedUrEroVuzoziva>(window.get());
        app->setBundleVersion(QStringLiteral("2.0"));
        app->applicationDidFinishLaunchingWithOptions({});
        if (cover == Cover::Shown) {
            window->show();
            return;
        }
        app->showFrontCoverEnd();
        window->show();
        waitUntil([this] { return homeLoaded(); });
        dismissAlerts();
    }
    bool homeLoaded() const {
        if (!app->mviewController()) return false;  // the cover is up
        LanQiLimitBuyViewController *list = home();
        return list && list->isRequestSuccess() && !list->isRequestingHome();
    }
    static void dismissAlerts() {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }
    NavigationController *nav() const { return app->mviewController()->navigationControllerAt(0); }
    LanQiLimitBuyViewController *home() const {
        return dynamic_cast<LanQiLimitBuyViewController *>(nav()->viewControllers().value(0));
    }
    // The first deal row of the list, as a finger taps it.
    void tapFirstDeal() {
        LanQiLimitBuyViewController *list = home();
        list->m_tableView()->tapRowAtIndexPath(IndexPath{0, list->m_barAdsNumber()});
    }
    // The detail on top, once its product is loaded and shown.
    LanQiProductDetailViewController *loadedDetail() const {
        auto *screen = dynamic_cast<LanQiProductDetailViewController *>(nav()->topViewController());
        if (!screen || !screen->detailPage()) return nullptr;
        LanQi_DetailProductPageView *page = screen->detailPage();
        const bool loaded = (page->m_DealProductData() || page->m_MallProductData()) &&
                            page->m_tableView()->isVisible();
        return loaded ? screen : nullptr;
    }
};

}  // namespace ShopLaunch
