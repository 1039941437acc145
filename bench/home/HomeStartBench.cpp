// A warm start of the client, timed from process start to the first deal row painted, and its
// peak memory once the home tab's pictures are shown.
//
// Each launch is a fresh process: home_start_client, built beside this program and linked as the
// client is, starts up as src/app/main.cpp does, against the sandbox on loopback. A launch is
// timed from just before the spawn to the child's first paint of a deal row (both on
// CLOCK_MONOTONIC), so exec, loading and static set-up count. A first launch walks the first start (welcome pages, province choice) and
// fills the container's caches; the timed launches are returning users of that container.
#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/ScratchFolder.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "support/BenchQuick.h"
#include "support/ChildReport.h"

namespace {

constexpr double kTargetFirstPaintMs = 250;
constexpr double kTargetPeakMB = 80;
constexpr double kTargetFirstFrameRatio = 1.5;

qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}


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
    client.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/home_start_client"));
    QStringList arguments{"--home", home, "--api-base", apiBase};
    if (firstStart) arguments << "--first-start";
    client.setArguments(arguments);
    g_homeServedNs = 0;
    const qint64 startNs = monotonicNs();
    client.start();
    Launch launch;
    const auto read = ChildReport::read(client, "client", 40000);
    if (!read) return launch;
    const QHash<QByteArray, qint64> &report = *read;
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

double medianOf(const std::vector<Launch> &runs, double Launch::*field) {
    std::vector<double> values;
    for (const Launch &run : runs) values.push_back(run.*field);
    return median(values);
}

double peakOf(const std::vector<Launch> &runs) {
    double peak = 0;
    for (const Launch &run : runs) peak = std::max(peak, run.peakMB);
    return peak;
}

QString g_summary;
// Every repetition's launches, for the summary: it speaks for the whole run, not its last repetition.
std::vector<Launch> g_allRuns;
std::vector<double> g_allBareFrames;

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
    const auto med = [&runs](double Launch::*field) { return medianOf(runs, field); };
    const double peak = peakOf(runs);
    const double bareFrame = median(bareFrames);
    const double frameRatio = bareFrame > 0 ? med(&Launch::firstFrame) / bareFrame : 0;
    g_allRuns.insert(g_allRuns.end(), runs.begin(), runs.end());
    g_allBareFrames.insert(g_allBareFrames.end(), bareFrames.begin(), bareFrames.end());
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
    const auto all = [](double Launch::*field) { return medianOf(g_allRuns, field); };
    const double allBare = median(g_allBareFrames);
    g_summary = QStringLiteral(
                    "home warm start (median of %1): first deals painted %2 ms, of which the "
                    "launch cover holds 3000 ms by design; from the cover's end %3 ms (target "
                    "%4 ms); peak memory with pictures shown %5 MB (target under %6 MB)\n"
                    "first frame: %7 times a bare Qt Widgets window's (%8 ms against %9 ms; target "
                    "at most %10)")
                    .arg(g_allRuns.size())
                    .arg(all(&Launch::deals), 0, 'f', 0)
                    .arg(all(&Launch::dealsAfterCover), 0, 'f', 0)
                    .arg(kTargetFirstPaintMs)
                    .arg(peakOf(g_allRuns), 0, 'f', 1)
                    .arg(kTargetPeakMB)
                    .arg(allBare > 0 ? all(&Launch::firstFrame) / allBare : 0, 0, 'f', 2)
                    .arg(all(&Launch::firstFrame), 0, 'f', 0)
                    .arg(allBare, 0, 'f', 0)
                    .arg(kTargetFirstFrameRatio);
}
BENCHMARK(BM_HomeWarmStart)->UseManualTime()->Iterations(BenchQuick::iterations(5))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The sandbox draws the shop's pictures, which needs the font database.
    ScratchFolder scratch;  // the run's temporary files, gone with it
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_summary.isEmpty()) std::printf("%s\n", qPrintable(g_summary));
    return 0;
}
