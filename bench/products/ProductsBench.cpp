// The product page's countdown tick beside a bare setText of the same text on the same label
// (target: at most 3 times), and a home row tap to a painted detail with a warm cache
// (target: 150 ms), against the sandbox on loopback.
#include "support/BenchApp.h"
#include "support/BenchQuick.h"
#include "support/Instructions.h"
#include "support/ShopLaunch.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <memory>

#include "foundation/LanQiStatusUtility.h"
#include "products/LanQiProductDetailViewController.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

namespace {

constexpr double kTargetTapToPaintMs = 150;

using ShopLaunch::Shop;
using ShopLaunch::waitUntil;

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
    for (auto _ : Instructions::counted(state)) page->autoUpdateTime();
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
    for (auto _ : Instructions::counted(state)) {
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
