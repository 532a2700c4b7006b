// The gear search, literal and pruned, on the form's defaults, on a wide case and, pruned only,
// on the form's upper limits; then a whole reducer-cli --search run. The in-process runs have a
// QCoreApplication, so events are processed once per outer step as in the program.

#include "formdefaults.h"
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
// Every input but the tooth counts and modules at the form's default.
GearSearchInputs searchRange(int Zmin, int Zmax, double mMin, double mMax)
{
    GearSearchInputs inputs = formGearSearchInputs();
    inputs.Zmin = Zmin;
    inputs.Zmax = Zmax;
    inputs.mMin = mMin;
    inputs.mMax = mMax;
    return inputs;
}

const GearSearchInputs formDefaults = formGearSearchInputs();
const GearSearchInputs wide = searchRange(12, 400, 0.5, 10.0);
const GearSearchInputs upperLimits = searchRange(17, 1000, 0.5, 99.99);

void prepare(Reducer &reducer, const GearSearchInputs &inputs)
{
    reducer.calcPower(formPowerInputs());
    reducer.actGearsInput(inputs);
}

void literalSearch(benchmark::State &state, GearSearchInputs inputs)
{
    Reducer reducer;
    prepare(reducer, inputs);
    for (auto _ : state)
        state.counters["candidates"] = double(literalCalcGears(reducer).candidates);
}

void search(benchmark::State &state, GearSearchInputs inputs)
{
    Reducer reducer;
    prepare(reducer, inputs);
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
