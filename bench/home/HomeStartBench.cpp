// A warm start of the client, timed from process start to the first deal row painted, and its
// peak memory once the home tab's pictures are shown.
//
// Each launch is a fresh process: this program runs itself with --client, which starts up as
// src/app/main.cpp does, against the sandbox on loopback. A launch is timed from just before the
// spawn to the child's first paint of a deal row (both on CLOCK_MONOTONIC), so exec, loading and
// static set-up count. A first launch walks the first start (welcome pages, province choice) and
// fills the container's caches; the timed launches are returning users of that container.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/BenchQuick.h"
#include "api/LQNetworkingImageView.h"
#include "home/HomeScreens.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/ScratchFolder.h"
#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/LQWelcomePageViewController.h"
#include "shell/LanQiPositionViewController.h"
#include "shell/ShellViewHooks.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

namespace {

constexpr double kTargetFirstPaintMs = 250;
constexpr double kTargetPeakMB = 80;
constexpr double kTargetFirstFrameRatio = 1.5;

qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// "VmHWM", "RssAnon", ... of /proc/self/status, in kB.
qint64 statusKb(const QByteArray &key) {
    QFile file("/proc/self/status");
    if (!file.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ')[0].toLongLong();
    return -1;
}

// With LANQI_EXIT_AT_FIRST_PAINT set, the client and the bare window end at their first paint,
// so that a profiler run of either counts the work of the start up to its first frame.
void exitIfProfiling(qint64 frameNs) {
    if (!qEnvironmentVariableIsSet("LANQI_EXIT_AT_FIRST_PAINT")) return;
    std::printf("frame %lld\n", frameNs);
    std::fflush(stdout);
    std::_Exit(0);
}

// ---- The child: the client's start-up, watched.

LanQiLimitBuyViewController *homeScreen(VedUrEroVuzoziva &app) {
    DuzIvUduvAdivizerev *tabs = app.mviewController();
    NavigationController *nav = tabs ? tabs->navigationControllerAt(0) : nullptr;
    return nav ? dynamic_cast<LanQiLimitBuyViewController *>(nav->viewControllers().value(0))
               : nullptr;
}

// Catches the first frame and the first paint of a deal row (cells exist only once rows do).
// The cover holds a returning user for three seconds by design, so its end is noted too.
class PaintWatch : public QObject {
public:
    qint64 firstFrameNs = 0, coverEndNs = 0, dealsNs = 0;
    std::function<QWidget *()> homeTable;
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() != QEvent::Paint) return false;
        if (!firstFrameNs) {
            firstFrameNs = monotonicNs();
            exitIfProfiling(firstFrameNs);
        }
        if (!dealsNs && isDealRow(object)) dealsNs = monotonicNs();
        return false;
    }

private:
    bool isDealRow(QObject *object) const {
        auto *widget = qobject_cast<QWidget *>(object);
        QWidget *table = homeTable ? homeTable() : nullptr;
        return widget && table && table->isAncestorOf(widget) &&
               object->inherits("LanQi_ProductListTabelCell");
    }
};

// Every load under way has ended and each deal row in view has its picture.
bool picturesShown(QWidget &window, LanQiLimitBuyViewController &home) {
    const auto views = window.findChildren<ImageView *>();
    if (std::any_of(views.begin(), views.end(), LQNetworking::hasPendingLoad)) return false;
    for (const IndexPath &path : home.m_tableView()->indexPathsForVisibleRows()) {
        if (home.rowKind(path.row) != LanQiLimitBuyViewController::RowKind::Deal) continue;
        const auto &deal = home.m_homeDealArray().at(path.row - home.m_barAdsNumber());
        const auto request = LQNetworking::imageRequest(deal.image());
        if (!LQNetworking::ImageMemoryCache::imageForRequest(request)) return false;
    }
    return true;
}

// The shopper's first start: through the welcome pages, then the first hot city.
void walkFirstStart(VedUrEroVuzoziva &app) {
    if (LQWelcomePageViewController *welcome = app.welcomePage(); welcome && welcome->isVisible())
        welcome->pushlimteBuyDelegateEvent();
    if (LanQiPositionViewController *position = app.m_position(); position && position->isVisible())
        position->selectedBrandItemWithIndexPath(IndexPath{1, 0});
}

int runClient(int argc, char **argv) {
    // As src/app/main.cpp, without the hand-over of links and payloads.
    QApplication app(argc, argv);
    app.setApplicationName("lanqi");
    app.setApplicationVersion("2.0");
    QCommandLineParser parser;
    parser.addOptions({{"client", "Run as the client."},
                       {"first-start", "Walk the first start."},
                       {"home", "App container folder.", "DIR"},
                       {"api-base", "API base URL.", "URL"}});
    parser.process(app);
    AppPaths::setRoot(AppPaths::resolveRoot(parser.value("home")));
    SingleInstance instance(AppPaths::root());
    if (!instance.listen()) return 1;
    Environment::replace(Environment::makeStandard(false));
    Environment::current().settings->applyArguments(app.arguments());
    Fonts::install();
    HomeScreens::registerScreens();
    ShellViewHooks::install();

    PaintWatch watch;
    app.installEventFilter(&watch);
    Window window;
    window.setWindowTitle("lanqi");
    VedUrEroVuzoziva delegate(&window);
    watch.homeTable = [&delegate]() -> QWidget * {
        LanQiLimitBuyViewController *home = homeScreen(delegate);
        return home ? home->m_tableView() : nullptr;
    };
    // Posted right after the main screens are built, that is when the cover has ended.
    QObject coverWatch;
    NotificationCenter::defaultCenter().addObserver(&coverWatch, "IgnoreViewAppearOnce",
                                                    [&watch](const Notification &) {
                                                        if (!watch.coverEndNs)
                                                            watch.coverEndNs = monotonicNs();
                                                    });
    delegate.applicationDidFinishLaunchingWithOptions({});

    // Then wait for the pictures, let their fade-in paint, and report.
    const bool firstStart = parser.isSet("first-start");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (firstStart) walkFirstStart(delegate);
        LanQiLimitBuyViewController *home = homeScreen(delegate);
        if (!watch.dealsNs || !home || !picturesShown(window, *home)) return;
        poll.stop();
        const qint64 picturesNs = monotonicNs();
        QTimer::singleShot(800, &app, [&, picturesNs] {
            std::printf(
                "frame %lld cover %lld deals %lld pictures %lld hwm %lld anon %lld file %lld\n",
                watch.firstFrameNs, watch.coverEndNs, watch.dealsNs, picturesNs, statusKb("VmHWM"),
                statusKb("RssAnon"), statusKb("RssFile"));
            std::fflush(stdout);
            app.quit();
        });
    });
    poll.start(5);
    QTimer::singleShot(30000, &app, [&] { app.exit(3); });
    return app.exec();
}

// ---- The parent: the sandbox and the launches.

struct Launch {
    bool ok = false;
    // Milliseconds from the spawn; megabytes.
    double firstFrame = 0, homeServed = 0, deals = 0, pictures = 0, peakMB = 0, anonMB = 0,
           fileMB = 0;
    // From the cover's end (the main screens built) to the first deal row painted.
    double dealsAfterCover = 0;
};

std::atomic<qint64> g_homeServedNs{0};

Launch launchClient(const QString &home, const QString &apiBase, bool firstStart = false) {
    QProcess client;
    client.setProgram(QCoreApplication::applicationFilePath());
    QStringList arguments{"--client", "--home", home, "--api-base", apiBase};
    if (firstStart) arguments << "--first-start";
    client.setArguments(arguments);
    g_homeServedNs = 0;
    const qint64 startNs = monotonicNs();
    client.start();
    Launch launch;
    if (!client.waitForFinished(40000) || client.exitCode() != 0) {
        client.kill();
        client.waitForFinished();
        std::fprintf(stderr, "client failed (exit %d):\n%s\n", client.exitCode(),
                     client.readAllStandardError().constData());
        return launch;
    }
    QHash<QByteArray, qint64> report;
    const QList<QByteArray> fields = client.readAllStandardOutput().simplified().split(' ');
    for (int i = 0; i + 1 < fields.size(); i += 2) report[fields[i]] = fields[i + 1].toLongLong();
    const auto ms = [startNs](qint64 ns) { return double(ns - startNs) / 1e6; };
    launch.ok = report.value("deals") > 0;
    launch.firstFrame = ms(report.value("frame"));
    launch.homeServed = ms(g_homeServedNs);
    launch.deals = ms(report.value("deals"));
    if (report.value("cover") > 0)
        launch.dealsAfterCover = double(report.value("deals") - report.value("cover")) / 1e6;
    launch.pictures = ms(report.value("pictures"));
    launch.peakMB = report.value("hwm") / 1024.0;
    launch.anonMB = report.value("anon") / 1024.0;
    launch.fileMB = report.value("file") / 1024.0;
    return launch;
}

// The bare window beside this program: milliseconds from its spawn to its first paint, 0 when
// it failed.
double launchBareWindow() {
    QProcess bare;
    bare.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/bare_first_window"));
    const qint64 startNs = monotonicNs();
    bare.start();
    if (!bare.waitForFinished(40000) || bare.exitCode() != 0) {
        bare.kill();
        bare.waitForFinished();
        std::fprintf(stderr, "the bare window failed (exit %d)\n", bare.exitCode());
        return 0;
    }
    const QList<QByteArray> fields = bare.readAllStandardOutput().simplified().split(' ');
    if (fields.size() < 2 || fields[0] != "frame") return 0;
    return double(fields[1].toLongLong() - startNs) / 1e6;
}

int fileCount(const QString &dir) {
    int n = 0;
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QString g_summary;

void BM_HomeWarmStart(benchmark::State &state) {
    SandboxServer sandbox;
    registerShopHandlers(sandbox);
    sandbox.setRequestLog([](const QString &line) {
        if (line.contains(QLatin1String(" deal/home_deals_v2.json ")))
            g_homeServedNs = monotonicNs();
    });
    if (!sandbox.start()) return state.SkipWithError("the sandbox cannot listen");
    QTemporaryDir home;
    if (!launchClient(home.path(), sandbox.baseUrl(), true).ok)
        return state.SkipWithError("the first start failed");
    const int cachedFiles = fileCount(home.path() + "/Library/Caches");

    // Each warm start beside a bare window's start, so that both see the same load.
    std::vector<Launch> runs;
    std::vector<double> bareFrames;
    for (auto _ : state) {
        const Launch warm = launchClient(home.path(), sandbox.baseUrl());
        if (!warm.ok) return state.SkipWithError("a warm start failed");
        state.SetIterationTime(warm.deals / 1000);
        runs.push_back(warm);
        const double bare = launchBareWindow();
        if (bare <= 0) return state.SkipWithError("the bare window failed");
        bareFrames.push_back(bare);
    }
    const auto med = [&runs](double Launch::*field) {
        std::vector<double> values;
        for (const Launch &run : runs) values.push_back(run.*field);
        return median(values);
    };
    double peak = 0;
    for (const Launch &run : runs) peak = std::max(peak, run.peakMB);
    const double bareFrame = median(bareFrames);
    const double frameRatio = bareFrame > 0 ? med(&Launch::firstFrame) / bareFrame : 0;
    state.counters["first_frame_ms"] = med(&Launch::firstFrame);
    state.counters["bare_frame_ms"] = bareFrame;
    state.counters["frame_ratio"] = frameRatio;
    state.counters["home_served_ms"] = med(&Launch::homeServed);
    state.counters["first_deals_ms"] = med(&Launch::deals);
    state.counters["after_cover_ms"] = med(&Launch::dealsAfterCover);
    state.counters["pictures_ms"] = med(&Launch::pictures);
    state.counters["peak_MB"] = peak;
    state.counters["anon_MB"] = med(&Launch::anonMB);
    state.counters["file_MB"] = med(&Launch::fileMB);
    state.counters["cached_files"] = cachedFiles;
    g_summary = QStringLiteral(
                    "home warm start (median of %1): first deals painted %2 ms, of which the "
                    "launch cover holds 3000 ms by design; from the cover's end %3 ms (target "
                    "%4 ms); peak memory with pictures shown %5 MB (target under %6 MB)\n"
                    "first frame: %7 times a bare Qt Widgets window's (%8 ms against %9 ms; target "
                    "at most %10)")
                    .arg(runs.size())
                    .arg(med(&Launch::deals), 0, 'f', 0)
                    .arg(med(&Launch::dealsAfterCover), 0, 'f', 0)
                    .arg(kTargetFirstPaintMs)
                    .arg(peak, 0, 'f', 1)
                    .arg(kTargetPeakMB)
                    .arg(frameRatio, 0, 'f', 2)
                    .arg(med(&Launch::firstFrame), 0, 'f', 0)
                    .arg(bareFrame, 0, 'f', 0)
                    .arg(kTargetFirstFrameRatio);
}
BENCHMARK(BM_HomeWarmStart)->UseManualTime()->Iterations(BenchQuick::iterations(5))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--client") == 0) return runClient(argc, argv);
    // The sandbox draws the shop's pictures, which needs the font database.
    ScratchFolder scratch;  // the run's temporary files, gone with it
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_summary.isEmpty()) std::printf("%s\n", qPrintable(g_summary));
    return 0;
}
