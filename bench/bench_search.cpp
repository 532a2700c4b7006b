// The gear search, literal and pruned, on the form's defaults, on a wide case and, pruned only,
// on the form's upper limits; then a whole reducer-cli --search run. The in-process runs have a
// QCoreApplication, so events are processed once per outer step as in the program.

#include "literalsearch.h"
#include "projectfixture.h"
#include "reducer.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
struct SearchBounds {
    int Zmin;
    int Zmax;
    double mMin;
    double mMax;
};

const SearchBounds formDefaults = {17, 250, 0.5, 5.0};
const SearchBounds wide = {12, 400, 0.5, 10.0};
const SearchBounds upperLimits = {17, 1000, 0.5, 99.99};

// Every other input at the form's default: 550 W at 1500 rpm, 100 kg with a safety of 1.5 over
// 15 m, a 4 mm cable on a drum 80 wide and 60 across; rpe 250, tolerance 5 not considered, bores
// 14, 25 and 35.
void prepare(Reducer &reducer, const SearchBounds &bounds)
{
    reducer.calcPower(550, 1500, 100, 1.5, 15, 4, 80, 60);
    reducer.actGearsInput(bounds.Zmin, bounds.Zmax, bounds.mMin, bounds.mMax, 0.5, 250, 5, 14, 25,
                          35, false);
}

void literalSearch(benchmark::State &state, SearchBounds bounds)
{
    Reducer reducer;
    prepare(reducer, bounds);
    for (auto _ : state)
        state.counters["candidates"] = double(literalCalcGears(reducer).candidates);
}

void search(benchmark::State &state, SearchBounds bounds)
{
    Reducer reducer;
    prepare(reducer, bounds);
    for (auto _ : state)
        reducer.calcGears();
}

BENCHMARK_CAPTURE(literalSearch, formDefaults, formDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, formDefaults, formDefaults)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(literalSearch, wide, wide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, wide, wide)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, upperLimits, upperLimits)->Unit(benchmark::kMicrosecond);

// The whole command-line run, process start and project load included.
void cliSearch(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("default.cgp"));
    QFile file(project);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QByteArray(defaultInputSection) + initialResultSection) < 0) {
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
BENCHMARK(cliSearch)->Unit(benchmark::kMillisecond);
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
