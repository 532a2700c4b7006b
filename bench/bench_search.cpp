// The gear search, literal and pruned, on the form's defaults, on a wide case and, pruned only,
// on the form's upper limits and on the slowest family found over the form's ranges (a very large
// required ratio with tiny bores); the alternatives on the same cases; a seeded sweep over every
// range of the form, with the maximum and the 99th percentile of one search and of one list of
// alternatives; then whole reducer-cli --search runs. The in-process
// runs have a QCoreApplication, so events are processed once per outer step as in the program.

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
struct SearchCase {
    PowerInputs power;
    GearSearchInputs gears;
};

// Every input at the form's default but the tooth counts and modules.
SearchCase formCase(int Zmin, int Zmax, double mMin, double mMax)
{
    SearchCase search = {formPowerInputs(), formGearSearchInputs()};
    search.gears.Zmin = Zmin;
    search.gears.Zmax = Zmax;
    search.gears.mMin = mMin;
    search.gears.mMax = mMax;
    return search;
}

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

void prepare(Reducer &reducer, const SearchCase &search)
{
    reducer.calcPower(search.power);
    reducer.actGearsInput(search.gears);
}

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

// Random inputs over every range of the form, on the widget's own steps: each value its range's
// minimum or maximum now and then, otherwise uniform or log-uniform over the range, so that
// small values (a slow motor, a light load, tiny bores) come as often as ordinary ones.
class SweepMaker
{
public:
    explicit SweepMaker(quint64 seed) : random(seed) {}

    double value(double low, double high, int decimals)
    {
        const double scale = std::pow(10.0, decimals);
        const double step = 1 / scale;
        double v;
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
            v = low;
            break;
        case 1:
            v = high;
            break;
        case 2:
        case 3:
        case 4:
        case 5: {
            const double from = std::max(low, step);
            v = std::exp(uniform(std::log(from), std::log(high)));
            break;
        }
        default:
            v = uniform(low, high);
            break;
        }
        return std::clamp(std::round(v * scale) / scale, low, high);
    }

    SearchCase next()
    {
        SearchCase c;
        PowerInputs &p = c.power;
        p.motorPwr = value(0, 5000, 0);
        p.motorSpeed = value(0, 10000, 0);
        p.loadMass = value(0, 100000, 1);
        p.safetyCoef = value(0, 99.99, 2);
        p.loadHeight = value(0, 1000, 2);
        p.cableDiam = value(0, 100, 1);
        p.spoolWidth = value(0, 1000, 1);
        p.spoolDiam = value(0, 100000, 1);
        GearSearchInputs &g = c.gears;
        // The form does not order the bounds, but a search with a minimum above its maximum has
        // nothing to do: each pair is drawn and put in order.
        const double teeth[] = {value(0, 1000, 0), value(0, 1000, 0)};
        g.Zmin = int(std::min(teeth[0], teeth[1]));
        g.Zmax = int(std::max(teeth[0], teeth[1]));
        const double modules[] = {value(0.5, 99.99, 2), value(0.5, 99.99, 2)};
        g.mMin = std::min(modules[0], modules[1]);
        g.mMax = std::max(modules[0], modules[1]);
        g.mStep = value(0, 99.99, 2);
        g.rpe = int(value(0, 5000, 0));
        g.gearsAlignTolerance = value(0, 99.99, 2);
        g.motorAxisDiam = value(0, 65, 2);
        g.lsDiam = value(0, 65, 2);
        g.wAxisDiam = value(0, 65, 2);
        g.considerAlignTolerance = uniform(0, 1) < 0.5;
        return c;
    }

private:
    double uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(random);
    }

    std::mt19937_64 random;
};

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
