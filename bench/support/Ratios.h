#pragma once

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/Instructions.h"

// A program's last lines: each measured benchmark as a ratio to its baseline in the same run, so
// that a reader needs no arithmetic. CPU time per iteration; with repetitions, the median of
// them (the run's own median when aggregates are reported, else the median of the runs seen).
// Beside it, the ratio of the instructions of one iteration of each, which does not move with
// the machine's load (Instructions.h).
namespace Ratios {

struct Pair {
    std::string work;      // benchmark name
    std::string baseline;  // benchmark name
    std::string what;      // "home answer: parse, model, group, sort"
    double bound = 0;      // the target; 0 when none
    double workUnits = 1;  // how many baseline iterations one work iteration stands for
    // When set, the ratio is this counter of the work benchmark (a side-by-side measure), and
    // the baseline is only named.
    std::string counter = {};
    // The sides counted by instructions, when they are not work and baseline (a counter's legs:
    // "benchmark/leg").
    std::string countedWork = {};
    std::string countedBaseline = {};
};

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            const double perIteration = run.GetAdjustedCPUTime();
            // By the function, without "/min_time:..." or "/repeats:..." (no program passes arguments).
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median") continue;
                m_medians[name] = perIteration;
                for (const auto &[counter, value] : run.counters) m_medians[name + "/" + counter] = value;
            } else {
                m_times[name].push_back(perIteration);
                for (const auto &[counter, value] : run.counters) m_times[name + "/" + counter].push_back(value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median CPU time per iteration of the named benchmark (or "name/counter": the median of
    // that counter); 0 when it did not run.
    double time(const std::string &name) const {
        if (const auto it = m_medians.find(name); it != m_medians.end()) return it->second;
        const auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty()) return 0;
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

    void printRatios(const std::vector<Pair> &pairs) const {
        std::map<std::string, double> counts;  // by side, each counted once
        const auto instructions = [&counts](const std::string &side) {
            const auto it = counts.find(side);
            return it != counts.end() ? it->second : (counts[side] = Instructions::perIteration(side));
        };
        for (const Pair &pair : pairs) {
            double ratio = 0;
            if (!pair.counter.empty()) {
                ratio = time(pair.work + "/" + pair.counter);
            } else {
                const double work = time(pair.work) / pair.workUnits, base = time(pair.baseline);
                if (work > 0 && base > 0) ratio = work / base;
            }
            if (ratio <= 0) continue;  // filtered out of this run
            std::string line = pair.what + ": " + format("%.2f", ratio) + " times " + pair.baseline;
            if (pair.bound > 0) line += " (target at most " + format("%.2f", pair.bound) + ")";
            if (Instructions::wanted()) {
                const double work = instructions(pair.countedWork.empty() ? pair.work : pair.countedWork) / pair.workUnits;
                const double base = instructions(pair.countedBaseline.empty() ? pair.baseline : pair.countedBaseline);
                if (work > 0 && base > 0)
                    line += "; by instructions " + format("%.2f", work / base) + " (" + format("%.0f", work) +
                            " against " + format("%.0f", base) + " an iteration)";
            }
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    }

private:
    static std::string format(const char *pattern, double value) {
        char text[64];
        std::snprintf(text, sizeof text, pattern, value);
        return text;
    }

    std::map<std::string, double> m_medians;
    std::map<std::string, std::vector<double>> m_times;
};

// Runs the benchmarks asked for on the command line through the reporter, then prints the ratios.
inline void runAndPrint(const std::vector<Pair> &pairs) {
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(pairs);
}

}  // namespace Ratios
