// The first in-app page of a run: the window's longest stall from the tap on a product's
// "查看图文详情" until its page is shown, the time until it is shown and the process's peak memory.
//
// Each opening runs in a fresh process (this program again, with --page TAP_MS), since only the
// first page of a process loads the web engine: the shop starts against the sandbox on loopback
// in a 320 x 568 window, opens product 3001's detail by its link and, TAP_MS after the detail
// is shown, taps the link; the review screen's first tab loads the product's page. A 1 ms timer
// on the window's thread measures the longest gap between its ticks from the tap until a fifth
// of a second after the page is shown. The baseline is the same tap on the detail's "口碑", which
// pushes the same screen on a tab without a page; the last lines give the medians beside it.
// Headless unless QT_QPA_PLATFORM says otherwise (xvfb-run -a env QT_QPA_PLATFORM=xcb ... for a
// window on a display, where the engine's view also makes its surface).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ScratchFolder.h"
#include "products/LanQiCommentaryListViewController.h"
#include "shell/ScreenRegistry.h"
#include "support/BenchQuick.h"
#include "support/ChildReport.h"
#include "support/ShopLaunch.h"
#include "ui/Button.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"
#include "ui/WebView.h"

namespace {

// ---- One opening, in its own process

// The detail's link of that tag (0: "查看图文详情", 2: "口碑"), scrolled into view.
Button *detailLink(LanQiProductDetailViewController *screen, int tag) {
    TableView *table = screen->detailPage()->m_tableView();
    const IndexPath links{0, 3};
    table->setContentOffset(QPointF(
        0, qBound<qreal>(0, table->rectForRowAtIndexPath(links).top() - 60, table->maximumContentOffset().y())));
    QCoreApplication::processEvents();
    TableViewCell *cell = table->cellForRowAtIndexPath(links);
    if (!cell) return nullptr;
    for (Button *button : cell->contentView()->findChildren<Button *>(Qt::FindDirectChildrenOnly))
        if (View::tag(button) == tag) return button;
    return nullptr;
}

// Taps the link tapMs after the detail is shown and prints
// "stall_us <µs> shown_us <µs> peak_kb <kB>"; reviews: the "口碑" link instead.
int runPage(int argc, char **argv, int tapMs, bool reviews) {
    WebView::prepareEngineEnvironment();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ScratchFolder scratch;
    QApplication app(argc, argv);
    app.setApplicationName("lanqi");
    QTemporaryDir home;
    AppPaths::setRoot(home.path() + "/home");
    Environment::replace(Environment::makeStandard());
    Fonts::install();
    auto shop = std::make_unique<ShopLaunch::Shop>();
    shop->app->handleOpenURL(QStringLiteral("riziduriv://page/malldetail?platform=iphone&productid=3001"), QString());
    if (!ShopLaunch::waitUntil([&] { return shop->loadedDetail() != nullptr; }, 30000)) return 5;
    Button *link = detailLink(shop->loadedDetail(), reviews ? 2 : 0);
    if (!link) return 6;

    QElapsedTimer clock;
    qint64 lastTick = 0, longest = 0, shownNs = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, &app, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    // The page shown by the review screen on top (or, for the reviews, that screen in place).
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (shownNs) return;
        auto *list = dynamic_cast<LanQiCommentaryListViewController *>(shop->nav()->topViewController());
        if (!list) return;
        WebView *web = list->webView();
        if (!reviews && (!web || !web->engineView() || web->isLoading())) return;
        shownNs = clock.nsecsElapsed();
        // The frames that follow count too (the push's slide, for the reviews).
        QTimer::singleShot(reviews ? 600 : 200, &app, [&] { app.quit(); });
    });
    QTimer::singleShot(tapMs, &app, [&] {
        clock.start();
        ticks.start(1);
        poll.start(2);
        link->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    });
    QTimer::singleShot(120000, &app, [&] { app.exit(3); });
    const int status = app.exec();
    if (status != 0) return status;
    std::printf("stall_us %lld shown_us %lld peak_kb %lld\n", longest / 1000, shownNs / 1000,
                ChildReport::statusKb("VmHWM"));
    std::fflush(stdout);
    return 0;
}

// ---- The benchmark

struct Opening {
    bool ok = false;
    double stallMs = 0, shownMs = 0, peakMB = 0;
};

Opening openPage(int tapMs, bool reviews) {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    QStringList arguments{"--page", QString::number(tapMs)};
    if (reviews) arguments << "--reviews";
    child.setArguments(arguments);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start();
    Opening opening;
    const auto report = ChildReport::read(child, "the page", 180000);
    if (!report || !report->contains("stall_us")) return opening;
    opening.ok = true;
    opening.stallMs = report->value("stall_us") / 1000.0;
    opening.shownMs = report->value("shown_us") / 1000.0;
    opening.peakMB = report->value("peak_kb") / 1024.0;
    return opening;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    bool ok = false;
    double stallMs = 0, worstStallMs = 0, shownMs = 0, peakMB = 0;
};
Figures g_figures[3];  // the reviews, the page tapped at once, the page tapped a second later

// The iteration time is the longest stall; the counters are medians of the runs, and the worst.
void measure(benchmark::State &state, int slot, int tapMs, bool reviews) {
    std::vector<double> stalls, showns, peaks;
    for (auto _ : state) {
        const Opening opening = openPage(tapMs, reviews);
        if (!opening.ok) return state.SkipWithError("the page failed");
        state.SetIterationTime(opening.stallMs / 1000);
        stalls.push_back(opening.stallMs);
        showns.push_back(opening.shownMs);
        peaks.push_back(opening.peakMB);
    }
    Figures &figures = g_figures[slot];
    figures = {true, median(stalls), *std::max_element(stalls.begin(), stalls.end()), median(showns),
               median(peaks)};
    state.counters["stall_ms"] = figures.stallMs;
    state.counters["worst_stall_ms"] = figures.worstStallMs;
    state.counters["shown_ms"] = figures.shownMs;
    state.counters["peak_MB"] = figures.peakMB;
}

void BM_ReviewsTappedAtOnce(benchmark::State &state) { measure(state, 0, 0, true); }
void BM_FirstPageTappedAtOnce(benchmark::State &state) { measure(state, 1, 0, false); }
void BM_FirstPageTappedASecondLater(benchmark::State &state) { measure(state, 2, 1000, false); }
BENCHMARK(BM_ReviewsTappedAtOnce)->UseManualTime()->Iterations(BenchQuick::iterations(7))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageTappedAtOnce)->UseManualTime()->Iterations(BenchQuick::iterations(7))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageTappedASecondLater)
    ->UseManualTime()
    ->Iterations(BenchQuick::iterations(7))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--page") {
            bool reviews = false;
            for (int j = 1; j < argc; ++j) reviews = reviews || QByteArray(argv[j]) == "--reviews";
            return runPage(argc, argv, QByteArray(argv[i + 1]).toInt(), reviews);
        }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ScratchFolder scratch;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Figures &base = g_figures[0];
    const char *names[] = {"", "tapped as the detail shows", "tapped a second after the detail shows"};
    for (int slot = 1; slot < 3; ++slot) {
        const Figures &page = g_figures[slot];
        if (!page.ok) continue;
        std::printf("the first page, %s: longest stall %.1f ms median (worst %.1f), %.1f times the reviews' "
                    "(%.1f ms); shown after %.0f ms; peak %.0f MB\n",
                    names[slot], page.stallMs, page.worstStallMs, base.stallMs > 0 ? page.stallMs / base.stallMs : 0,
                    base.stallMs, page.shownMs, page.peakMB);
    }
    return 0;
}
