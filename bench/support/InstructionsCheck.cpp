// Counts two benchmarks whose iterations do the same steps once and twice, and a leg of one,
// under valgrind: each figure the same in two runs, and twice the steps twice the instructions.
#include "support/Instructions.h"

#include <cmath>
#include <cstdio>

namespace {

volatile unsigned g_sink = 0;

void steps(int count) {
    unsigned value = 1;
    for (int i = 0; i < count; ++i) value = value * 1103515245u + 12345u;
    g_sink = value;
}

void BM_Once(benchmark::State &state) {
    for (auto _ : Instructions::counted(state)) steps(100000);
}
BENCHMARK(BM_Once);

// The second half is a leg: counted alone, it is the whole of BM_Once.
void BM_Twice(benchmark::State &state) {
    for (auto _ : Instructions::counted(state)) {
        steps(100000);
        Instructions::leg("second", [] { steps(100000); });
    }
}
BENCHMARK(BM_Twice);

bool near(double value, double expected) { return std::fabs(value / expected - 1) < 0.01; }

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (!Instructions::countedSide().empty()) {  // a counting child
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }
    const double once = Instructions::perIteration("BM_Once");
    const double onceAgain = Instructions::perIteration("BM_Once");
    const double twice = Instructions::perIteration("BM_Twice");
    const double second = Instructions::perIteration("BM_Twice/second");
    std::printf("once %.0f, again %.0f, twice %.0f, its second leg %.0f\n", once, onceAgain, twice, second);
    const bool ok = once > 100000 && once == onceAgain && near(twice, 2 * once) && near(second, once);
    std::printf("%s\n", ok ? "counts as expected" : "COUNTS WRONG");
    return ok ? 0 : 1;
}
