// The alternatives, N = 20 and N = 200, on the form's defaults, a wide case and the form's upper
// limits; the literal enumeration of the tests beside them where it finishes in reasonable time.

#include "literalalternatives.h"
#include "reducer.h"

#include <benchmark/benchmark.h>

namespace {
struct Case {
    int Zmin;
    int Zmax;
    double mMin;
    double mMax;
};

const Case formDefaults = {17, 250, 0.5, 5.0};
const Case wide = {12, 400, 0.5, 10.0};
const Case upperLimits = {17, 1000, 0.5, 99.99};

// Every other input at the form's default, as for the search's benchmark.
void prepare(Reducer &reducer, const Case &bounds)
{
    reducer.calcPower(550, 1500, 100, 1.5, 15, 4, 80, 60);
    reducer.actGearsInput(bounds.Zmin, bounds.Zmax, bounds.mMin, bounds.mMax, 0.5, 250, 5, 14, 25,
                          35, false);
}

void alternatives(benchmark::State &state, Case bounds)
{
    Reducer reducer;
    prepare(reducer, bounds);
    const int count = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(reducer.alternatives(count));
}

void literalAlternatives(benchmark::State &state, Case bounds)
{
    Reducer reducer;
    prepare(reducer, bounds);
    const int count = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(literalAlternatives(reducer.alternativesInputs(), count));
}

BENCHMARK_CAPTURE(alternatives, formDefaults, formDefaults)
    ->Arg(20)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(literalAlternatives, formDefaults, formDefaults)
    ->Arg(20)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alternatives, wide, wide)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(literalAlternatives, wide, wide)
    ->Arg(20)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alternatives, upperLimits, upperLimits)
    ->Arg(20)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);
} // namespace
