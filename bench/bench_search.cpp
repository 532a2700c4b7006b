// The gear search, literal and pruned, on the form's defaults, on a wide case and, pruned only,
// on the form's upper limits and on the slowest family found over the form's ranges (a very large
// required ratio with tiny bores); the alternatives on the same cases; a seeded sweep over every
// range of the form, with the maximum and the 99th percentile of one search and of one list of
// alternatives; then whole reducer-cli --search runs. The in-process
// runs have a QCoreApplication, so events are processed once per outer step as in the program.

#include "benchcases.h"
#include "formdefaults.h"
#include "literalalternatives.h"
#include "literalsearch.h"
#include "projectfixture.h"
#include "reducer.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {
const SearchCase formDefaults = formCase(17, 250, 0.5, 5.0);
const SearchCase wide = formCase(12, 400, 0.5, 10.0);
const SearchCase upperLimits = formCase(17, 1000, 0.5, 99.99);

// A motor of 1 rev/min and a light load ask for a ratio R of about 10⁶ (7 × 10⁴ with a load of
// 0.1 kg at safety 1.5); every tooth count and module of the form, bores too small for a keyway.
SearchCase largeRatio(double loadMass, double safetyCoef, int Zmin, bool ticked)
{
    SearchCase search = formCase(Zmin, 1000, 0.5, 99.99);
    search.power.motorSpeed = 1;
    search.power.loadMass = loadMass;
    search.power.safetyCoef = safetyCoef;
    search.gears.motorAxisDiam = search.gears.lsDiam = search.gears.wAxisDiam = 0;
    search.gears.considerAlignTolerance = ticked;
    return search;
}

const SearchCase largeRatioNoSet = largeRatio(1, 0.01, 0, false);
const SearchCase largeRatioNoSetTicked = largeRatio(1, 0.01, 1, true);
const SearchCase largeRatioWithSets = largeRatio(0.1, 1.5, 0, false);

void literalSearch(benchmark::State &state, SearchCase search)
{
    Reducer reducer;
    prepare(reducer, search);
    for (auto _ : state)
        state.counters["candidates"] = double(literalCalcGears(reducer).candidates);
}

void search(benchmark::State &state, SearchCase search)
{
    Reducer reducer;
    prepare(reducer, search);
    for (auto _ : state)
        reducer.calcGears();
}

BENCHMARK_CAPTURE(literalSearch, formDefaults, formDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, formDefaults, formDefaults)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(literalSearch, wide, wide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, wide, wide)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, upperLimits, upperLimits)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, largeRatioNoSet, largeRatioNoSet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, largeRatioNoSetTicked, largeRatioNoSetTicked)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, largeRatioWithSets, largeRatioWithSets)->Unit(benchmark::kMicrosecond);

// The N most compact sets, N = 20 and 200, beside their literal enumeration where it finishes.
void alternatives(benchmark::State &state, SearchCase search)
{
    Reducer reducer;
    prepare(reducer, search);
    const int count = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(reducer.alternatives(count));
}

void literalAlternatives(benchmark::State &state, SearchCase search)
{
    Reducer reducer;
    prepare(reducer, search);
    const int count = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ::literalAlternatives(reducer.gearSearchInputs(), reducer.powerChain(), count));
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
BENCHMARK_CAPTURE(alternatives, largeRatioNoSet, largeRatioNoSet)
    ->Arg(20)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(alternatives, largeRatioWithSets, largeRatioWithSets)
    ->Arg(20)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

// One run per input, timed alone; reported: the slowest, the 99th percentile and the median
// of one run, in milliseconds (the benchmark's own time is that of the whole sweep).
template <typename Run> void sweepOf(benchmark::State &state, const Run &run)
{
    const int count = int(state.range(0));
    std::vector<double> times;
    for (auto _ : state) {
        SweepMaker make(20261218);
        times.clear();
        for (int i = 0; i < count; ++i) {
            Reducer reducer;
            prepare(reducer, make.next());
            const auto start = std::chrono::steady_clock::now();
            run(reducer);
            const std::chrono::duration<double, std::milli> elapsed =
                std::chrono::steady_clock::now() - start;
            times.push_back(elapsed.count());
        }
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[std::min(times.size() - 1, std::size_t(share * double(times.size())))];
    };
    state.counters["max_ms"] = times.back();
    state.counters["p99_ms"] = at(0.99);
    state.counters["median_ms"] = at(0.5);
}
void sweep(benchmark::State &state)
{
    sweepOf(state, [](Reducer &reducer) { reducer.calcGears(); });
}
BENCHMARK(sweep)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The 200 most compact sets over the same inputs.
void alternativesSweep(benchmark::State &state)
{
    sweepOf(state, [](Reducer &reducer) { benchmark::DoNotOptimize(reducer.alternatives(200)); });
}
BENCHMARK(alternativesSweep)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole command-line run, process start and project load included.
void cliSearch(benchmark::State &state, QByteArray inputSection)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("default.cgp"));
    QFile file(project);
    if (!file.open(QIODevice::WriteOnly) || file.write(inputSection + initialResultSection) < 0) {
        state.SkipWithError("cannot write the project");
        return;
    }
    file.close();
    for (auto _ : state) {
        QProcess cli;
        cli.start(QStringLiteral(REDUCER_CLI), {QStringLiteral("--search"), project});
        if (!cli.waitForFinished() || cli.exitCode() != 0) {
            state.SkipWithError("reducer-cli failed");
            return;
        }
    }
}

// The large-ratio case without a set, as a project file.
QByteArray largeRatioProject()
{
    QByteArray text(defaultInputSection);
    const std::pair<const char *, const char *> changes[] = {
        {"motorSpeed=1500;", "motorSpeed=1;"},
        {"loadMass=100;", "loadMass=1;"},
        {"safetyCoef=1.5;", "safetyCoef=0.01;"},
        {"minZ=17;", "minZ=0;"},
        {"maxZ=250;", "maxZ=1000;"},
        {"maxModule=5;", "maxModule=99.99;"},
        {"motorAxisDiam=14;", "motorAxisDiam=0;"},
        {"lsDiam=25;", "lsDiam=0;"},
        {"wAxisDiam=35;", "wAxisDiam=0;"}};
    for (const auto &change : changes)
        text.replace(change.first, change.second);
    return text;
}

BENCHMARK_CAPTURE(cliSearch, formDefaults, QByteArray(defaultInputSection))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cliSearch, largeRatioNoSet, largeRatioProject())->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The cable-winding diagnostics of each set-up would break up the table.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
