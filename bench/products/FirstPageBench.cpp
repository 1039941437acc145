// The first in-app page of a run as the shopper meets it: the window's longest hold over the
// whole road, from the launch cover's end through the product's detail shown and read to the
// tap on its "查看图文详情", made seconds after the detail is shown, until the page is shown and
// drawn, against the same tap's second page in the same process.
//
// Each run is a fresh process (this program again, with --pages TAP_MS), since only the first
// page of a process starts the web engine: the shop launches against the sandbox on loopback
// in a 320 x 568 window, its launch cover up for its three seconds as the shopper's is (no
// touch reaches anything behind it), then opens product 3001's detail by its link. A 1 ms
// timer on the window's thread (the heartbeat) logs every gap between its ticks; a stretch's
// longest hold is the most of a gap within it: from the launch until the cover's end, from then
// until the home list is shown, over the road (from the detail's opening until a while after
// the first page is shown; of it, while the detail opened and was shown, while it was read
// until the tap, TAP_MS later, and from the tap on), and for the second tap, made TAP_MS after
// going back to the detail. The last lines give the medians and the road's hold over the
// second page's.
//
// --busy-loops[=N] runs everything a second time beside N busy loops (default: one a core),
// which the program starts and stops itself (each also stops after ten minutes). --tap-after=MS
// sets TAP_MS (default 3000). Headless unless QT_QPA_PLATFORM says otherwise; the shopper's
// case is a window on a display:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/bench_first_page --busy-loops
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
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

// A tick on the window's thread every millisecond, and a log of the gaps between ticks.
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
    // The longest hold within [from, to]: the most of one gap that falls in it. A gap under way
    // counts up to now.
    qint64 longest(qint64 from, qint64 to) const {
        qint64 most = 0;
        const auto within = [&](qint64 start, qint64 end) {
            most = std::max(most, std::min(end, to) - std::max(start, from));
        };
        for (const auto &[start, end] : m_gaps) within(start, end);
        within(m_last, now());
        return most;
    }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        if (now - m_last > 2000000) m_gaps.emplace_back(m_last, now);
        m_last = now;
    }
    QTimer m_ticks;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    std::vector<std::pair<qint64, qint64>> m_gaps;  // over 2 ms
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

// The proportional set size of this process and of the engine's processes under it, in kB.
qint64 pssKb() {
    QHash<QByteArray, QByteArray> parents;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const qsizetype nameEnd = line.lastIndexOf(')');
        const QList<QByteArray> after = line.mid(nameEnd + 2).split(' ');
        if (nameEnd > 0 && after.size() > 1) parents.insert(pid.toLatin1(), after[1]);
    }
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    qint64 total = 0;
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        QByteArray at = it.key();
        for (int depth = 0; depth < 8 && at != self && !at.isEmpty(); ++depth) at = parents.value(at);
        if (at != self) continue;
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(QString::fromLatin1(it.key())));
        if (!rollup.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray &line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:")) total += line.mid(4).trimmed().split(' ')[0].toLongLong();
    }
    return total;
}

// Launches through the cover, opens the detail, reads it tapMs, taps its link twice (going back
// between), and prints "cover_us home_us road_us detail_us read_us first_us second_us" (the
// longest holds), "covered_us" (from the launch until the cover's end), "shown1_us shown2_us" (from each tap until
// its page was shown), "idle_pss_kb" (the memory of the process and its engine once the home
// list is shown, as of a run that shows no page) and "peak_kb".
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
    Heartbeat heartbeat;
    const qint64 launched = heartbeat.now();
    auto shop = std::make_unique<ShopLaunch::Shop>(ShopLaunch::Shop::Cover::Shown);
    if (!runUntil([&] { return !shop->app->frontCoverVC(); }, 60000)) return 8;
    const qint64 coverEnded = heartbeat.now();
    if (!runUntil([&] { return shop->homeLoaded(); }, 60000)) return 9;
    ShopLaunch::Shop::dismissAlerts();
    runFor(500);
    const qint64 idlePss = pssKb();
    const qint64 opened = heartbeat.now();
    shop->app->handleOpenURL(QStringLiteral("riziduriv://page/malldetail?platform=iphone&productid=3001"), QString());
    if (!runUntil([&] { return shop->loadedDetail() != nullptr; }, 60000)) return 5;
    LanQiProductDetailViewController *detail = shop->loadedDetail();
    const qint64 detailShown = heartbeat.now();

    qint64 dues[2] = {}, settled[2] = {}, shown[2] = {};
    // The settling time after a page shows: its first frames are drawn then.
    constexpr int kSettleMs = 300;
    for (int page = 0; page < 2; ++page) {
        // The finger comes down when it is due: a hold under way then holds its tap back, and
        // what of it comes after counts to the page.
        dues[page] = heartbeat.now() + qint64(tapMs) * 1000000;
        runFor(tapMs);
        Button *link = pageLink(detail);
        if (!link) return 6;
        const qint64 tapped = heartbeat.now();
        tap(link);
        if (!runUntil([&] { return shownPage(*shop) != nullptr; }, 120000)) return 3;
        shown[page] = heartbeat.now() - std::min(dues[page], tapped);
        runFor(kSettleMs);
        settled[page] = heartbeat.now();
        if (page == 0) {
            shop->nav()->popViewController(true);
            if (!runUntil([&] { return shop->nav()->topViewController() == detail; }, 10000)) return 7;
        }
    }
    const auto us = [](qint64 ns) { return ns / 1000; };
    std::printf("cover_us %lld covered_us %lld home_us %lld road_us %lld detail_us %lld read_us %lld first_us %lld second_us %lld "
                "shown1_us %lld shown2_us %lld idle_pss_kb %lld peak_kb %lld\n",
                us(heartbeat.longest(launched, coverEnded)), us(coverEnded - launched),
                us(heartbeat.longest(coverEnded, opened)), us(heartbeat.longest(opened, settled[0])),
                us(heartbeat.longest(opened, detailShown)),
                us(heartbeat.longest(detailShown, dues[0])), us(heartbeat.longest(dues[0], settled[0])),
                us(heartbeat.longest(dues[1], settled[1])), us(shown[0]), us(shown[1]), idlePss,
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
    double coverMs = 0, coveredMs = 0, homeMs = 0, roadMs = 0, detailMs = 0, readMs = 0, firstMs = 0, secondMs = 0,
           shown1Ms = 0, shown2Ms = 0, idleMB = 0, peakMB = 0;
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
    const auto ms = [&](const char *key) { return report->value(key) / 1000.0; };
    run.coverMs = ms("cover_us");
    run.coveredMs = ms("covered_us");
    run.homeMs = ms("home_us");
    run.roadMs = ms("road_us");
    run.detailMs = ms("detail_us");
    run.readMs = ms("read_us");
    run.firstMs = ms("first_us");
    run.secondMs = ms("second_us");
    run.shown1Ms = ms("shown1_us");
    run.shown2Ms = ms("shown2_us");
    run.idleMB = report->value("idle_pss_kb") / 1024.0;
    run.peakMB = report->value("peak_kb") / 1024.0;
    return run;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
double worst(const std::vector<double> &values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// A figure's median and worst over the runs.
struct Spread {
    double median = 0, worst = 0;
    void take(const std::vector<double> &values) {
        median = ::median(values);
        worst = ::worst(values);
    }
};

struct Figures {
    bool ok = false;
    Spread cover, covered, home, road, detail, read, first, second, ratio, shown, idle;
    double peakMB = 0, loadBefore = 0, loadAfter = 0;
    int runs = 0;
};
Figures g_figures[2];  // quiet, beside busy loops

// The iteration time is the road's longest hold; the counters are medians of the runs.
void measure(benchmark::State &state, int slot, int busyLoops) {
    std::vector<double> covers, covereds, homes, roads, details, reads, firsts, seconds, ratios, showns, idles, peaks;
    Figures &figures = g_figures[slot];
    figures.loadBefore = loadAverage();
    {
        std::unique_ptr<BusyLoops> busy;
        if (busyLoops > 0) busy = std::make_unique<BusyLoops>(busyLoops);
        for (auto _ : state) {
            const Run run = runPages(g_tapMs);
            if (!run.ok) return state.SkipWithError("the pages failed");
            state.SetIterationTime(run.roadMs / 1000);
            covers.push_back(run.coverMs);
            covereds.push_back(run.coveredMs);
            homes.push_back(run.homeMs);
            roads.push_back(run.roadMs);
            details.push_back(run.detailMs);
            reads.push_back(run.readMs);
            firsts.push_back(run.firstMs);
            seconds.push_back(run.secondMs);
            // The whole road's hold, not the first tap's alone: a hold moved ahead of the tap
            // still counts.
            ratios.push_back(run.roadMs / std::max(run.secondMs, 1.0));
            showns.push_back(run.shown1Ms);
            idles.push_back(run.idleMB);
            peaks.push_back(run.peakMB);
        }
        figures.loadAfter = loadAverage();
    }
    figures.ok = true;
    figures.runs = int(roads.size());
    figures.cover.take(covers);
    figures.covered.take(covereds);
    figures.home.take(homes);
    figures.road.take(roads);
    figures.detail.take(details);
    figures.read.take(reads);
    figures.first.take(firsts);
    figures.second.take(seconds);
    figures.ratio.take(ratios);
    figures.shown.take(showns);
    figures.idle.take(idles);
    figures.peakMB = median(peaks);
    state.counters["road_hold_ms"] = figures.road.median;
    state.counters["second_hold_ms"] = figures.second.median;
    state.counters["ratio"] = figures.ratio.median;
    state.counters["cover_hold_ms"] = figures.cover.median;
    state.counters["covered_ms"] = figures.covered.median;
    state.counters["home_hold_ms"] = figures.home.median;
    state.counters["shown_ms"] = figures.shown.median;
    state.counters["idle_MB"] = figures.idle.median;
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
        std::printf("%s (%s, load %.1f to %.1f, %d runs, tap %d ms after the detail), median (worst): the road's "
                    "longest hold %.1f ms (%.1f), second page's %.1f ms (%.1f): %.1f times (%.1f); of the road, "
                    "while the detail opened %.1f ms (%.1f), while it was read %.1f ms (%.1f), from the first tap "
                    "%.1f ms (%.1f); behind the cover %.1f ms (%.1f), ended %.0f ms (%.0f) after the launch; while the "
                    "home list came %.1f ms (%.1f); first page "
                    "shown after %.0f ms (%.0f); with the home list shown %.0f MB (%.0f); peak %.0f MB\n",
                    names[slot], qPrintable(QGuiApplication::platformName()), f.loadBefore, f.loadAfter, f.runs,
                    g_tapMs, f.road.median, f.road.worst, f.second.median, f.second.worst, f.ratio.median,
                    f.ratio.worst, f.detail.median, f.detail.worst, f.read.median, f.read.worst, f.first.median,
                    f.first.worst, f.cover.median, f.cover.worst, f.covered.median, f.covered.worst, f.home.median, f.home.worst,
                    f.shown.median, f.shown.worst, f.idle.median, f.idle.worst, f.peakMB);
    }
    return 0;
}
