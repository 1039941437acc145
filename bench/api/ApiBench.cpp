// One request's overhead through the request base against a bare POST to the same loopback
// sandbox, and response-cache hits for a 50 KB answer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>
#include <sys/resource.h>

#include "api/LQHTTPClient.h"
#include "support/BenchQuick.h"
#include "support/Ratios.h"
#include "api/LQURLCache.h"
#include "api/LanqiBaseAction.h"
#include "platform/ScratchFolder.h"
#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"

namespace {

// A request's instructions vary a little with the turns of the threads it waits on: counted over
// this many, the mean stays put.
constexpr int kCountedRequests = 30;

// Every request to bench/probe.json is answered with this envelope: result "1" and one data row.
// The bare and base paths therefore parse identical bytes.
const QByteArray kEnvelope = R"({"result":"1","error":"","message":"","data":{"rows":[{"id":"1","name":"x"}]}})";

// Scopes one benchmark's network setup. It starts the sandbox, registers the probe handler and
// writes the sandbox's base URL into the defaults. Only then does it reset the shared client and
// install a fresh shared response cache. The destructor clears the cache, resets the client and
// stops the server, so nothing leaks into the next benchmark.
struct Loopback {
    Loopback() {
        server.start();
        SandboxReply reply;
        reply.body = kEnvelope;
        // The reply is captured by value, so the handler owns its copy of the body for as long as
        // the server keeps the handler.
        server.handle("bench/probe.json", [reply](const SandboxRequest &) { return reply; });
        UserDefaults::standard().setValue("changeDevelopmentEnvironment", server.baseUrl());
        LQHTTPClient::resetSharedClient();
        LQURLCache::setSharedURLCache(LQURLCache::initWithCurrentDevice());
    }
    ~Loopback() {
        LQURLCache::setSharedURLCache(nullptr);
        LQHTTPClient::resetSharedClient();
        server.stop();
    }
    SandboxServer server;
};

// Both completion hooks let the base class handle the answer first, so retResult is filled before
// the waiting loop returns. `loop` must point at the caller's QEventLoop before each startLoad.
// `failures` counts the calls that ended in onRequestFailed.
class BenchAction : public LanqiBaseAction {
public:
    BenchAction() : LanqiBaseAction(nullptr) {}
    QEventLoop *loop = nullptr;
    int failures = 0;

protected:
    void onRequestFinish(const QString &text) override {
        LanqiBaseAction::onRequestFinish(text);
        loop->quit();
    }
    void onRequestFailed(const QString &text) override {
        LanqiBaseAction::onRequestFailed(text);
        ++failures;
        loop->quit();
    }
};

// The plainest request: a fixed form body posted through QNAM with one nested event loop per
// request. The reply is queued for deletion rather than deleted inside its own finished handling.
void BM_BareQNAMPost(benchmark::State &state) {
    Loopback loopback;
    QNetworkAccessManager manager;
    const QUrl url(loopback.server.baseUrl() + "bench/probe.json");
    // Instructions are counted over kCountedRequests requests, so the thread scheduling noise
    // described above averages out.
    for (auto _ : Instructions::counted(state, kCountedRequests)) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply *reply = manager.post(request, QByteArray("page=1&rowsPerPage=20"));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        benchmark::DoNotOptimize(reply->readAll());
        reply->deleteLater();
    }
}
BENCHMARK(BM_BareQNAMPost)->Unit(benchmark::kMicrosecond)->MinTime(BenchQuick::minTime(2.0));

// The request the base sends (URL, headers, form), posted bare; with parse, its answer parsed and
// its result read too, as the base must: the floor of any request that reads its answer with
// QJsonDocument.
void postBare(QNetworkAccessManager &manager, const LQURLRequest &same, bool parse) {
    // The URL, every raw header and the body are copied from the base's own request, so the bare
    // post sends the same bytes.
    QNetworkRequest request(same.url);
    for (const auto &[name, value] : same.headers) request.setRawHeader(name, value);
    QNetworkReply *reply = manager.post(request, same.body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    // Reads "result" and "data" the way the request base has to, which turns the bare post into a
    // floor for any request that reads its answer.
    if (parse) {
        const QJsonObject answer = QJsonDocument::fromJson(body).object();
        benchmark::DoNotOptimize(answer.value(QLatin1String("result")).toString());
        benchmark::DoNotOptimize(answer.value(QLatin1String("data")));
    }
    benchmark::DoNotOptimize(body);
    reply->deleteLater();
}

// Built by the shared client, so it must be called while a Loopback is alive; its URL then points
// at that Loopback's sandbox.
LQURLRequest probeRequest() {
    return LQHTTPClient::sharedClient().requestWithPath(
        "bench/probe.json", LQFormFields{{"page", "1"}, {"rowsPerPage", "20"}}, LQCachePolicy::UseProtocolCachePolicy);
}

// The floor of a request on its own.
void BM_BareQNAMPostAndParse(benchmark::State &state) {
    Loopback loopback;
    QNetworkAccessManager manager;
    manager.setCookieJar(nullptr);
    const LQURLRequest same = probeRequest();
    for (auto _ : Instructions::counted(state, kCountedRequests)) postBare(manager, same, true);
}
BENCHMARK(BM_BareQNAMPostAndParse)->Unit(benchmark::kMicrosecond)->MinTime(BenchQuick::minTime(2.0));

// The full path through the request base, with the shared response cache that Loopback installed.
void BM_LanqiBaseActionRequest(benchmark::State &state) {
    Loopback loopback;
    BenchAction action;
    const QString url = LanqiBaseAction::urlWithPath("bench/probe.json");
    for (auto _ : Instructions::counted(state, kCountedRequests)) {
        QEventLoop loop;
        action.loop = &loop;
        action.startLoad(url, LQFormFields{{"page", "1"}, {"rowsPerPage", "20"}});
        loop.exec();
        benchmark::DoNotOptimize(action.retResult());
    }
    // Waits for cache writes still queued by the requests, before Loopback's destructor removes
    // the shared cache.
    LQURLCache::sharedURLCache()->waitForPendingWrites();
}
BENCHMARK(BM_LanqiBaseActionRequest)->Unit(benchmark::kMicrosecond)->MinTime(BenchQuick::minTime(2.0));

// POSIX per-thread CPU clock: the time the calling thread has run, in user and kernel mode
// together.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Main-thread time in the kernel, to tell system calls and waits from our own work.
double threadSystemSeconds() {
    // RUSAGE_THREAD is Linux-specific. ru_stime is only the kernel-mode part of this thread's
    // time.
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
}

// Monotonic clock with an arbitrary epoch; only differences between two reads are used.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The request base, the same request posted bare and its floor (postBare), taken in turns in one
// run, so that all see the same machine load. The counters give each one's mean wall and main-thread CPU time
// and the ratios; the target is at most 1.1 of the floor.
void BM_RequestOverheadSideBySide(benchmark::State &state) {
    // Each iteration runs one bare, one floor and one action request against the same Loopback.
    // All three therefore share the machine's load at that moment.
    Loopback loopback;
    BenchAction action;
    const QString url = LanqiBaseAction::urlWithPath("bench/probe.json");
    const LQFormFields fields{{"page", "1"}, {"rowsPerPage", "20"}};
    const LQURLRequest same = probeRequest();
    QNetworkAccessManager manager;
    manager.setCookieJar(nullptr);
    // Totals summed over every iteration; they are divided by the iteration count only at the end.
    struct Leg {
        double wall = 0, cpu = 0, sys = 0;
    } bare, floor, base;
    // Runs one request, then the deletion of its own reply, and adds its times to leg (whose
    // instructions are counted as the side "BM_RequestOverheadSideBySide/name").
    const auto timed = [](Leg &leg, const char *name, const auto &request) {
        // The start times are read outside Instructions::leg, so only the request and its cleanup
        // fall inside the counted leg.
        const double wall = wallSeconds(), cpu = threadCpuSeconds(), sys = threadSystemSeconds();
        Instructions::leg(name, [&] {
            request();
            // Flushing deferred deletions here makes each leg pay for deleting its own reply,
            // instead of leaving that cost to the next leg.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        leg.wall += wallSeconds() - wall;
        leg.cpu += threadCpuSeconds() - cpu;
        leg.sys += threadSystemSeconds() - sys;
    };
    for (auto _ : Instructions::counted(state, kCountedRequests)) {
        timed(bare, "bare", [&] { postBare(manager, same, false); });
        timed(floor, "floor", [&] { postBare(manager, same, true); });
        timed(base, "action", [&] {
            QEventLoop loop;
            action.loop = &loop;
            action.startLoad(url, fields);
            loop.exec();
            benchmark::DoNotOptimize(action.retResult());
        });
    }
    // Means per request in microseconds. For example, 0.006 s of bare wall time over 30 iterations
    // gives bare_wall_us = 200. The ratios are taken between totals; base.cpu of 0.0033 s against
    // floor.cpu of 0.0030 s gives cpu_ratio_to_floor 1.1, exactly at the target.
    const double n = double(state.iterations());
    state.counters["bare_wall_us"] = bare.wall / n * 1e6;
    state.counters["action_wall_us"] = base.wall / n * 1e6;
    state.counters["bare_cpu_us"] = bare.cpu / n * 1e6;
    state.counters["floor_cpu_us"] = floor.cpu / n * 1e6;
    state.counters["action_cpu_us"] = base.cpu / n * 1e6;
    state.counters["bare_sys_us"] = bare.sys / n * 1e6;
    state.counters["action_sys_us"] = base.sys / n * 1e6;
    state.counters["wall_ratio"] = base.wall / bare.wall;
    state.counters["cpu_ratio"] = base.cpu / bare.cpu;
    state.counters["floor_cpu_ratio"] = floor.cpu / bare.cpu;
    state.counters["cpu_ratio_to_floor"] = base.cpu / floor.cpu;
    // A failed call is no measure of a call: the counter must stay 0.
    state.counters["action_failures"] = action.failures;
}
// A single run swings by a tenth or more with the machine's state; the median of five is the figure.
BENCHMARK(BM_RequestOverheadSideBySide)->Unit(benchmark::kMicrosecond)->MinTime(BenchQuick::minTime(2.0))->Repetitions(BenchQuick::repetitions(5));

// Loopback has just installed a shared cache; clearing it sends each request without the response
// cache. Loopback's destructor sets it to null again.
void BM_LanqiBaseActionNoCache(benchmark::State &state) {
    Loopback loopback;
    LQURLCache::setSharedURLCache(nullptr);
    BenchAction action;
    const QString url = LanqiBaseAction::urlWithPath("bench/probe.json");
    for (auto _ : state) {
        QEventLoop loop;
        action.loop = &loop;
        action.startLoad(url, LQFormFields{{"page", "1"}, {"rowsPerPage", "20"}});
        loop.exec();
        benchmark::DoNotOptimize(action.retResult());
    }
}
BENCHMARK(BM_LanqiBaseActionNoCache)->Unit(benchmark::kMicrosecond)->MinTime(BenchQuick::minTime(2.0));

// Goes straight to the shared client, below the request base. Both the success and the error
// callback quit the loop, so a failed request cannot hang the iteration.
void BM_ClientOnly(benchmark::State &state) {
    Loopback loopback;
    LQURLCache::setSharedURLCache(nullptr);
    LQHTTPClient &client = LQHTTPClient::sharedClient();
    for (auto _ : state) {
        QEventLoop loop;
        client.apiPath("bench/probe.json", LQFormFields{{"page", "1"}}, [&](LQHTTPRequestOperation *, const QByteArray &) { loop.quit(); },
                       [&](LQHTTPRequestOperation *, const Error &) { loop.quit(); });
        loop.exec();
    }
}
BENCHMARK(BM_ClientOnly)->Unit(benchmark::kMicrosecond)->MinTime(BenchQuick::minTime(2.0));

// Times only building the cookie header, with no request sent.
void BM_CookieHeader(benchmark::State &state) {
    Loopback loopback;
    for (auto _ : state) benchmark::DoNotOptimize(LQHTTPClient::sharedClient().cookieHeader());
}
BENCHMARK(BM_CookieHeader)->Unit(benchmark::kMicrosecond);

// Stores a 50 KB body of 'x' under a POST request, then waits for the write to finish. The disk
// copy therefore exists before any timing starts. The returned request is the lookup key for both
// cache benchmarks.
LQURLRequest storedRequest(LQURLCache &cache) {
    LQURLRequest request;
    request.url = QUrl("http://127.0.0.1/msapi/bench/big.json");
    request.method = "POST";
    request.body = "page=1";
    request.hasBody = true;
    LQCachedURLResponse response;
    response.response.statusCode = 200;
    response.response.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    response.data = QByteArray(50 * 1024, 'x');
    cache.storeCachedResponse(response, request);
    cache.waitForPendingWrites();
    return request;
}

void BM_CacheMemoryHit50KB(benchmark::State &state) {
    // 80 << 20 is 83,886,080 bytes of memory capacity, far above the 50 KB entry, so the entry can
    // stay in memory between hits.
    LQURLCache cache(80 << 20, LQURLCache::DefaultDiskCapacity, LQURLCache::defaultCachePath());
    const LQURLRequest request = storedRequest(cache);
    for (auto _ : state) benchmark::DoNotOptimize(cache.cachedResponseForRequest(request));
}
BENCHMARK(BM_CacheMemoryHit50KB)->Unit(benchmark::kMicrosecond);

void BM_CacheDiskHit50KB(benchmark::State &state) {
    LQURLCache cache(80 << 20, LQURLCache::DefaultDiskCapacity, LQURLCache::defaultCachePath());
    const LQURLRequest request = storedRequest(cache);
    // Memory entries are dropped with timing paused on every iteration, so each timed lookup has
    // to read the entry from disk.
    for (auto _ : state) {
        state.PauseTiming();
        cache.removeAllCachedResponsesInMemory();
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache.cachedResponseForRequest(request));
    }
}
BENCHMARK(BM_CacheDiskHit50KB)->Unit(benchmark::kMicrosecond);

}  // namespace

// The offscreen platform is set before QApplication is built, and the scratch folder is created
// first. Locals are destroyed in reverse order at return, so the temporary home goes before the
// app. In the Ratios rows, the three side-by-side rows read ratio counters from the one benchmark
// and name its legs; the two action-against-floor rows carry the 1.1 target.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ScratchFolder scratch;  // the run's temporary files, gone with it
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppPaths::setRoot(home.path() + "/home");
    Environment::replace(Environment::makeStandard());
    benchmark::Initialize(&argc, argv);
    const std::string side = "BM_RequestOverheadSideBySide";
    Ratios::runAndPrint({{side, "a bare QNAM POST", "request through the action, side by side, CPU", 0, 1, "cpu_ratio", side + "/action", side + "/bare"},
                         {side, "a bare QNAM POST", "request's floor: the bare POST with its answer parsed, side by side, CPU", 0, 1, "floor_cpu_ratio", side + "/floor", side + "/bare"},
                         {side, "its floor", "request through the action against its floor, side by side, CPU", 1.1, 1, "cpu_ratio_to_floor", side + "/action", side + "/floor"},
                         {"BM_LanqiBaseActionRequest", "BM_BareQNAMPost", "request through the action, each on its own, CPU"},
                         {"BM_BareQNAMPostAndParse", "BM_BareQNAMPost", "request's floor on its own: the base's request posted bare, its answer parsed, CPU"},
                         {"BM_LanqiBaseActionRequest", "BM_BareQNAMPostAndParse", "request through the action against its floor, each on its own, CPU", 1.1}});
    benchmark::Shutdown();
    // After Shutdown the shared cache is cleared and the environment reset, while the app and the
    // temporary home are still alive.
    LQURLCache::setSharedURLCache(nullptr);
    Environment::replace(Environment{});
    return 0;
}
