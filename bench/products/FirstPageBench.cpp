// The first in-app page of a run as the shopper meets it: the window's longest stall from the
// tap on a product's "查看图文详情", made seconds after its detail is shown, until the page is
// shown and drawn, against the same tap's second page in the same process.
//
// Each run is a fresh process (this program again, with --pages TAP_MS), since only the first
// page of a process starts the web engine: the shop starts against the sandbox on loopback in a
// 320 x 568 window and opens product 3001's detail by its link. A 1 ms timer on the window's
// thread (the heartbeat) measures the longest gap between its ticks in each stretch: while the
// detail is read (from its showing until the tap, TAP_MS later), from the first tap until a
// while after its page is shown, and again for the second tap, made TAP_MS after going back to
// the detail. The last lines give the medians and the first page's stall over the second's.
//
// --busy-loops[=N] runs everything a second time beside N busy loops (default: one a core),
// which the program starts and stops itself (each also stops after ten minutes). --tap-after=MS
// sets TAP_MS (default 3000). Headless unless QT_QPA_PLATFORM says otherwise; the shopper's
// case is a window on a display:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/bench_first_page --busy-loops
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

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

// ---- One run, in its own process

// The detail's "查看图文详情" link, scrolled into view.
Button *pageLink(LanQiProductDetailViewController *screen) {
    TableView *table = screen->detailPage()->m_tableView();
    const IndexPath links{0, 3};
    table->setContentOffset(QPointF(
        0, qBound<qreal>(0, table->rectForRowAtIndexPath(links).top() - 60, table->maximumContentOffset().y())));
    QCoreApplication::processEvents();
    TableViewCell *cell = table->cellForRowAtIndexPath(links);
    if (!cell) return nullptr;
    for (Button *button : cell->contentView()->findChildren<Button *>(Qt::FindDirectChildrenOnly))
        if (View::tag(button) == 0) return button;
    return nullptr;
}

// A press and release at the middle of the widget, sent through its window as a finger's are.
void tap(QWidget *on) {
    QWidget *window = on->window();
    const QPointF local = on->mapTo(window, on->rect().center());
    const QPointF global = window->mapToGlobal(local.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &release);
}

// A tick on the window's thread every millisecond; the longest gap since the last restart.
class Heartbeat {
public:
    Heartbeat() {
        m_ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_last = m_clock.nsecsElapsed();
        m_ticks.start(1);
    }
    qint64 now() const { return m_clock.nsecsElapsed(); }
    // Ends the stretch at the moment at (now, unless given): its longest gap. A gap under way
    // counts up to that moment, and what of it comes after, to the next stretch.
    qint64 restart(qint64 at = -1) {
        const qint64 now = m_clock.nsecsElapsed();
        if (at < 0 || at > now) at = now;
        const qint64 longest = std::max(m_longest, at - m_last);
        m_longest = at > m_last ? now - at : now - m_last;
        m_last = now;
        return longest;
    }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_ticks;
    QElapsedTimer m_clock;
    qint64 m_last = 0, m_longest = 0;
};

// Runs the window's loop until done() holds or timeoutMs has passed; whether it held.
bool runUntil(const std::function<bool()> &done, int timeoutMs) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    bool timedOut = false;
    QTimer::singleShot(timeoutMs, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    poll.start(2);
    if (!done()) loop.exec();
    return !timedOut || done();
}

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The page on the review screen on top, once shown.
WebView *shownPage(ShopLaunch::Shop &shop) {
    auto *list = dynamic_cast<LanQiCommentaryListViewController *>(shop.nav()->topViewController());
    WebView *web = list ? list->webView() : nullptr;
    return web && web->engineView() && !web->isLoading() ? web : nullptr;
}

// Reads the detail tapMs, taps its link twice (going back between), and prints
// "read_us <µs> first_us <µs> second_us <µs> shown1_us <µs> shown2_us <µs> peak_kb <kB>":
// the longest stalls and the times from each tap until its page was shown.
int runPages(int argc, char **argv, int tapMs) {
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
    if (!runUntil([&] { return shop->loadedDetail() != nullptr; }, 60000)) return 5;
    LanQiProductDetailViewController *detail = shop->loadedDetail();

    Heartbeat heartbeat;
    qint64 stalls[3] = {}, shown[2] = {};
    // The settling time after a page shows: its first frames are drawn then.
    constexpr int kSettleMs = 300;
    for (int page = 0; page < 2; ++page) {
        // The finger comes down when it is due: a stall under way then holds its tap back, and
        // what of it comes after counts to the page.
        const qint64 due = heartbeat.now() + qint64(tapMs) * 1000000;
        runFor(tapMs);
        Button *link = pageLink(detail);
        if (!link) return 6;
        const qint64 before = heartbeat.restart(due);
        if (page == 0) stalls[0] = before;
        const qint64 tapped = heartbeat.now();
        tap(link);
        if (!runUntil([&] { return shownPage(*shop) != nullptr; }, 120000)) return 3;
        shown[page] = heartbeat.now() - std::min(due, tapped);
        runFor(kSettleMs);
        stalls[page + 1] = heartbeat.restart();
        if (page == 0) {
            shop->nav()->popViewController(true);
            if (!runUntil([&] { return shop->nav()->topViewController() == detail; }, 10000)) return 7;
        }
    }
    std::printf("read_us %lld first_us %lld second_us %lld shown1_us %lld shown2_us %lld peak_kb %lld\n",
                stalls[0] / 1000, stalls[1] / 1000, stalls[2] / 1000, shown[0] / 1000, shown[1] / 1000,
                ChildReport::statusKb("VmHWM"));
    std::fflush(stdout);
    return 0;
}

// ---- Busy loops beside the runs

// One spinning thread a core (or count), stopped when this goes or after ten minutes.
class BusyLoops {
public:
    explicit BusyLoops(int count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this, until] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed)) {
                    for (int j = 0; j < 100000; ++j) spin = spin + 1;
                    if (std::chrono::steady_clock::now() > until) break;
                }
            });
    }
    ~BusyLoops() {
        m_stop = true;
        for (std::thread &thread : m_threads) thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

double loadAverage() {
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : 0;
}

// ---- The benchmark

int g_tapMs = 3000;
int g_busyLoops = 0;  // 0: quiet only

struct Run {
    bool ok = false;
    double readMs = 0, firstMs = 0, secondMs = 0, shown1Ms = 0, shown2Ms = 0, peakMB = 0;
};

Run runPages(int tapMs) {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--pages", QString::number(tapMs)});
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start();
    Run run;
    const auto report = ChildReport::read(child, "the pages", 300000);
    if (!report || !report->contains("second_us")) return run;
    run.ok = true;
    run.readMs = report->value("read_us") / 1000.0;
    run.firstMs = report->value("first_us") / 1000.0;
    run.secondMs = report->value("second_us") / 1000.0;
    run.shown1Ms = report->value("shown1_us") / 1000.0;
    run.shown2Ms = report->value("shown2_us") / 1000.0;
    run.peakMB = report->value("peak_kb") / 1024.0;
    return run;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    bool ok = false;
    double readMs = 0, firstMs = 0, worstFirstMs = 0, secondMs = 0, worstSecondMs = 0, ratio = 0, worstRatio = 0,
           shownMs = 0, peakMB = 0, loadBefore = 0, loadAfter = 0;
    int runs = 0;
};
Figures g_figures[2];  // quiet, beside busy loops

// The iteration time is the first page's longest stall; the counters are medians of the runs.
void measure(benchmark::State &state, int slot, int busyLoops) {
    std::vector<double> reads, firsts, seconds, ratios, showns, peaks;
    Figures &figures = g_figures[slot];
    figures.loadBefore = loadAverage();
    {
        std::unique_ptr<BusyLoops> busy;
        if (busyLoops > 0) busy = std::make_unique<BusyLoops>(busyLoops);
        for (auto _ : state) {
            const Run run = runPages(g_tapMs);
            if (!run.ok) return state.SkipWithError("the pages failed");
            state.SetIterationTime(run.firstMs / 1000);
            reads.push_back(run.readMs);
            firsts.push_back(run.firstMs);
            seconds.push_back(run.secondMs);
            ratios.push_back(run.firstMs / std::max(run.secondMs, 1.0));
            showns.push_back(run.shown1Ms);
            peaks.push_back(run.peakMB);
        }
        figures.loadAfter = loadAverage();
    }
    figures.ok = true;
    figures.runs = int(firsts.size());
    figures.readMs = median(reads);
    figures.firstMs = median(firsts);
    figures.worstFirstMs = *std::max_element(firsts.begin(), firsts.end());
    figures.secondMs = median(seconds);
    figures.worstSecondMs = *std::max_element(seconds.begin(), seconds.end());
    figures.ratio = median(ratios);
    figures.worstRatio = *std::max_element(ratios.begin(), ratios.end());
    figures.shownMs = median(showns);
    figures.peakMB = median(peaks);
    state.counters["read_stall_ms"] = figures.readMs;
    state.counters["first_stall_ms"] = figures.firstMs;
    state.counters["second_stall_ms"] = figures.secondMs;
    state.counters["ratio"] = figures.ratio;
    state.counters["shown_ms"] = figures.shownMs;
    state.counters["peak_MB"] = figures.peakMB;
}

void BM_FirstPageQuiet(benchmark::State &state) { measure(state, 0, 0); }
void BM_FirstPageBesideBusyLoops(benchmark::State &state) { measure(state, 1, g_busyLoops); }

}  // namespace

int main(int argc, char **argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--pages") return runPages(argc, argv, QByteArray(argv[i + 1]).toInt());
    // Our own options, taken out before the benchmark library reads the rest.
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--busy-loops") {
            g_busyLoops = std::max(1, QThread::idealThreadCount());
        } else if (arg.startsWith("--busy-loops=")) {
            g_busyLoops = std::clamp(arg.mid(13).toInt(), 1, 256);
        } else if (arg.startsWith("--tap-after=")) {
            g_tapMs = std::clamp(arg.mid(12).toInt(), 0, 60000);
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = int(rest.size());
    rest.push_back(nullptr);
    if (BenchQuick::enabled()) g_tapMs = std::min(g_tapMs, 500);
    const int iterations = BenchQuick::iterations(7);
    benchmark::RegisterBenchmark("BM_FirstPageQuiet", BM_FirstPageQuiet)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    if (g_busyLoops > 0)
        benchmark::RegisterBenchmark("BM_FirstPageBesideBusyLoops", BM_FirstPageBesideBusyLoops)
            ->UseManualTime()
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);

    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ScratchFolder scratch;
    QApplication app(restCount, rest.data());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char *names[] = {"quiet", "beside busy loops"};
    for (int slot = 0; slot < 2; ++slot) {
        const Figures &f = g_figures[slot];
        if (!f.ok) continue;
        std::printf("%s (%s, load %.1f to %.1f, %d runs, tap %d ms after the detail): first page's longest "
                    "stall %.1f ms median (worst %.1f), second page's %.1f ms (worst %.1f): %.1f times "
                    "(worst %.1f); while the detail was read %.1f ms; first page shown after %.0f ms; peak %.0f MB\n",
                    names[slot], qPrintable(QGuiApplication::platformName()), f.loadBefore, f.loadAfter, f.runs,
                    g_tapMs, f.firstMs, f.worstFirstMs, f.secondMs, f.worstSecondMs, f.ratio, f.worstRatio, f.readMs,
                    f.shownMs, f.peakMB);
    }
    return 0;
}
