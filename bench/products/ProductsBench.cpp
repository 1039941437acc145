// The product page's countdown tick beside a bare setText of the same text on the same label
// (target: at most 3 times), and a home row tap to a painted detail with a warm cache
// (target: 150 ms), against the sandbox on loopback.
#include "support/BenchApp.h"
#include "support/BenchQuick.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <memory>

#include "foundation/LanQiStatusUtility.h"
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
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ViewExtensions.h"

namespace {

constexpr double kTargetTapToPaintMs = 150;

bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The shop launched against the sandbox with its home list loaded.
struct Shop {
    SandboxServer server;
    std::unique_ptr<Window> window;
    std::unique_ptr<VedUrEroVuzoziva> app;

    Shop() {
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
        app->showFrontCoverEnd();
        window->show();
        waitUntil([this] {
            LanQiLimitBuyViewController *list = home();
            return list && list->isRequestSuccess() && !list->isRequestingHome();
        });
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
    LanQiProductDetailViewController *loadedDetail() const {
        auto *screen = dynamic_cast<LanQiProductDetailViewController *>(nav()->topViewController());
        if (!screen || !screen->detailPage()) return nullptr;
        LanQi_DetailProductPageView *page = screen->detailPage();
        const bool loaded = (page->m_DealProductData() || page->m_MallProductData()) &&
                            page->m_tableView()->isVisible();
        return loaded ? screen : nullptr;
    }
};

// Made on first use, gone before the application is (a static would outlive it).
std::unique_ptr<Shop> g_shop;

Shop &shop() {
    if (!g_shop) g_shop = std::make_unique<Shop>();
    return *g_shop;
}

LanQiProductDetailViewController *openedDetail() {
    Shop &s = shop();
    if (LanQiProductDetailViewController *screen = s.loadedDetail()) return screen;
    s.tapFirstDeal();
    waitUntil([&] { return s.loadedDetail() != nullptr; });
    return s.loadedDetail();
}

Label *countdownLabel(LanQiProductDetailViewController *screen) {
    return qobject_cast<Label *>(View::viewWithTag(screen->detailPage()->timeStrip(), 2003));
}

void BM_CountdownTick(benchmark::State &state) {
    LanQiProductDetailViewController *screen = openedDetail();
    if (!screen) {
        state.SkipWithError("no detail");
        return;
    }
    LanQi_DetailProductPageView *page = screen->detailPage();
    for (auto _ : state) page->autoUpdateTime();
    state.counters["label"] = double(countdownLabel(screen)->text().size());
}
BENCHMARK(BM_CountdownTick);

// The same label given the tick's texts in turn (the tenths digit changes every tick).
void BM_BareSetText(benchmark::State &state) {
    LanQiProductDetailViewController *screen = openedDetail();
    if (!screen) {
        state.SkipWithError("no detail");
        return;
    }
    Label *label = countdownLabel(screen);
    const QString text = label->text();
    const QString other = text.left(text.size() - 1) + (text.endsWith('1') ? "2" : "1");
    bool flip = false;
    for (auto _ : state) {
        label->setText(flip ? text : other);
        flip = !flip;
    }
}
BENCHMARK(BM_BareSetText);

// A tap on the home list's first deal until the detail is loaded and painted; the detail and
// the pictures are warm after the first visit.
void BM_HomeTapToPaintedDetail(benchmark::State &state) {
    Shop &s = shop();
    s.nav()->popToRootViewController(false);
    waitUntil([&] { return s.nav()->viewControllers().size() == 1; });
    openedDetail();  // warms the caches
    double worstMs = 0;
    for (auto _ : state) {
        s.nav()->popToRootViewController(false);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        s.tapFirstDeal();
        waitUntil([&] { return s.loadedDetail() != nullptr; });
        s.window->repaint();
        worstMs = std::max(worstMs, timer.nsecsElapsed() / 1e6);
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["target_ms"] = kTargetTapToPaintMs;
}
BENCHMARK(BM_HomeTapToPaintedDetail)->Unit(benchmark::kMillisecond)->Iterations(BenchQuick::iterations(20));

}  // namespace

int main(int argc, char **argv) {
    return runScreenBenchmarks(argc, argv, {}, [] { g_shop.reset(); },
                               {{"BM_CountdownTick", "BM_BareSetText", "countdown tick", 3}});
}
