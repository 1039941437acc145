#pragma once

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/BenchQuick.h"

extern char **environ;

// The instructions of one iteration, counted by callgrind: a figure the machine's load does not
// move, unlike the times. For each side of a pair the program runs itself again under valgrind
// with that one benchmark; its loop (`for (auto _ : Instructions::counted(state))`) runs a few
// iterations uncounted (caches, lazy set-ups, first connections), then counts the next ones on
// the main thread. A side is "benchmark" or "benchmark/leg", a leg being a part of the iteration
// marked with leg() (as the side-by-side request benchmark takes its three requests in turns).
// A loop that waits on other threads varies a little from one iteration to the next with their
// turns: it counts more iterations, for a mean that does not move.
namespace Instructions {

constexpr int kWarmIterations = 2;
constexpr int kCountedIterations = 3;
constexpr const char *kDumpMark = "lanqi counted iterations ";

// The side a counting child counts; empty in a measuring run.
inline const std::string &countedSide() {
    static const std::string side = [] {
        const char *value = std::getenv("LANQI_BENCH_COUNT");
        return std::string(value ? value : "");
    }();
    return side;
}

inline std::string benchmarkOf(const std::string &side) { return side.substr(0, side.find('/')); }

inline std::string legOf(const std::string &side) {
    const size_t slash = side.find('/');
    return slash == std::string::npos ? std::string() : side.substr(slash + 1);
}

// Whether the counted iterations are under way (legs count only then).
inline bool &inCountedIterations() {
    static bool on = false;
    return on;
}

// A benchmark's loop. Measuring, it is the state's own; counting, it runs its own number of
// iterations, then lets the state's run out.
class Loop {
public:
    Loop(benchmark::State &state, int countedIterations)
        : m_state(state), m_counting(!countedSide().empty()), m_counted(countedIterations) {}

    struct [[maybe_unused]] Value {};
    struct End {};
    struct Iterator {
        Loop *loop;
        bool operator!=(End) const { return loop->next(); }
        void operator++() {}
        Value operator*() const { return {}; }
    };
    Iterator begin() { return {this}; }
    End end() { return {}; }

private:
    bool next() {
        if (!m_counting) return m_state.KeepRunning();
        if (m_done == 0) m_state.KeepRunning();  // starts the state's run
        const bool wholeIteration = legOf(countedSide()).empty();
        if (m_done == kWarmIterations) {
            CALLGRIND_START_INSTRUMENTATION;
            if (wholeIteration) CALLGRIND_TOGGLE_COLLECT;
            inCountedIterations() = true;
        } else if (m_done == kWarmIterations + m_counted) {
            if (wholeIteration) CALLGRIND_TOGGLE_COLLECT;
            inCountedIterations() = false;
            // The figures so far go to a file of their own, which names how many iterations they are.
            char mark[64];
            std::snprintf(mark, sizeof mark, "%s%d", kDumpMark, m_counted);
            CALLGRIND_DUMP_STATS_AT(mark);
            CALLGRIND_STOP_INSTRUMENTATION;
            while (m_state.KeepRunning()) {
            }
            return false;
        }
        ++m_done;
        return true;
    }

    benchmark::State &m_state;
    const bool m_counting;
    const int m_counted;
    int m_done = 0;
};

inline Loop counted(benchmark::State &state, int countedIterations = kCountedIterations) {
    return Loop(state, countedIterations);
}

// One named part of an iteration: counted alone when the side names it.
template <class Part>
void leg(const char *name, Part &&part) {
    const bool counting = inCountedIterations() && legOf(countedSide()) == name;
    if (counting) CALLGRIND_TOGGLE_COLLECT;
    part();
    if (counting) CALLGRIND_TOGGLE_COLLECT;
}

// Whether this run counts instructions after measuring: not in the quick run the tests make,
// nor in a counting child itself.
inline bool wanted() { return !BenchQuick::enabled() && countedSide().empty(); }

namespace detail {

inline std::string selfPath() {
    char path[PATH_MAX];
    const ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
    return size > 0 ? std::string(path, size_t(size)) : std::string();
}

inline void removeFolder(const std::string &folder) {
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
                unlink((folder + "/" + entry->d_name).c_str());
        closedir(dir);
    }
    rmdir(folder.c_str());
}

// The main thread's instructions of one iteration from the counted iterations' dump; 0 when
// there is none.
inline double readPerIteration(const std::string &file) {
    std::ifstream in(file);
    std::string line;
    const std::string trigger = std::string("desc: Trigger: Client Request: ") + kDumpMark;
    double iterations = 0, total = 0;
    while (std::getline(in, line)) {
        if (line.rfind(trigger, 0) == 0) iterations = std::strtod(line.c_str() + trigger.size(), nullptr);
        if (line.rfind("totals:", 0) == 0) total = std::strtod(line.c_str() + 7, nullptr);
    }
    return iterations > 0 ? total / iterations : 0;
}

}  // namespace detail

// Instructions of one iteration of the side, on the main thread; 0 when it could not be counted
// (no valgrind, or the benchmark's loop does not count), with the reason on the error output.
inline double perIteration(const std::string &side) {
    const char *tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/lanqi-count-XXXXXX";
    if (!mkdtemp(folder.data())) return 0;
    const std::string self = detail::selfPath();
    std::vector<std::string> args = {"valgrind",
                                     "--tool=callgrind",
                                     "--instr-atstart=no",
                                     "--collect-atstart=no",
                                     "--separate-threads=yes",
                                     "--callgrind-out-file=" + folder + "/out",
                                     "--log-file=" + folder + "/log",
                                     self,
                                     "--benchmark_filter=^" + benchmarkOf(side) + "(/|$)",
                                     "--benchmark_min_time=0"};
    // A fixed hash seed: the same buckets, the same instructions, run after run.
    std::vector<std::string> env = {"LANQI_BENCH_COUNT=" + side, "LANQI_BENCH_QUICK=1", "QT_HASH_SEED=0"};
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (key != "LANQI_BENCH_COUNT" && key != "LANQI_BENCH_QUICK" && key != "QT_HASH_SEED") env.push_back(entry);
    }
    std::vector<char *> argv, envp;
    for (std::string &a : args) argv.push_back(a.data());
    for (std::string &e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "valgrind", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0) {
        std::fprintf(stderr, "instructions not counted: valgrind cannot be started (scripts/install-deps installs it)\n");
        detail::removeFolder(folder);
        return 0;
    }
    waitpid(child, &status, 0);
    double count = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        count = detail::readPerIteration(folder + "/out.1-01");  // the first dump, the main thread's
    else
        std::fprintf(stderr, "instructions of %s not counted: the run under valgrind failed (status %d)\n",
                     side.c_str(), status);
    detail::removeFolder(folder);
    return count;
}

}  // namespace Instructions
