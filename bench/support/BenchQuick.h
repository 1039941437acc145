#pragma once

#include <cstdlib>

// The test suite runs every benchmark program once with LANQI_BENCH_QUICK set, to prove that
// it runs to its end: then each benchmark takes its shortest settings. `make bench` measures.
namespace BenchQuick {

inline bool enabled() {
    const char *value = std::getenv("LANQI_BENCH_QUICK");
    return value && *value && *value != '0';
}
inline double minTime(double seconds) { return enabled() ? 1e-6 : seconds; }
inline int repetitions(int runs) { return enabled() ? 1 : runs; }
inline int iterations(int count) { return enabled() ? 1 : count; }

}  // namespace BenchQuick
