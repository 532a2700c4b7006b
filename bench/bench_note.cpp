// The calculation note of the default project after a search: built in the
// process as PDF and as HTML, then whole reducer-cli runs with and without
// --report, whose difference is what the note costs a user of the command line;
// last, the instructions of one PDF note under callgrind, which a shared
// machine's load does not move (with --pdf the program only builds that note).

#include "calculationreport.h"
#include "callgrindcount.h"
#include "projectfile.h"
#include "projectfixture.h"
#include "reducer.h"

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {
// Callgrind's counts of CalculationReport::pdf() before the note was laid out
// once with its grid drawn by the cells: on the note as first measured (7 pages)
// and with the design checks and the profile shift added (10 pages); then on the
// 10-page note before its pages were cut from one long layout and its grid
// painted with them.
constexpr double beforeMillions[] = {1278, 2909, 869};
// What the note is aimed at, in instructions: 60 ms at the rate of the first
// measure (1,278 M in 183 ms for the whole reducer-cli run).
constexpr double targetMillions = 60 * 1278 / 183.0;

// The engine as reducer-cli leaves it: the default project loaded, then searched.
std::unique_ptr<Reducer> searchedDefaultProject()
{
    auto reducer = std::make_unique<Reducer>();
    const QString text = QString::fromUtf8(defaultProject());
    const ProjectInputValues inputs = loadProjectInputs(text);
    reducer->loadProject(inputs, text);
    reducer->calcGears();
    reducer->actVerifGearsInput(inputs.typedGears);
    return reducer;
}

const ReportHeader header = {QStringLiteral("default"), QString(),
                             QDateTime(QDate(2026, 3, 9), QTime(14, 5))};

void notePdf(benchmark::State &state)
{
    const auto reducer = searchedDefaultProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculationReport(*reducer, header).pdf());
}
BENCHMARK(notePdf)->Unit(benchmark::kMillisecond);

void noteHtml(benchmark::State &state)
{
    const auto reducer = searchedDefaultProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculationReport(*reducer, header).html());
}
BENCHMARK(noteHtml)->Unit(benchmark::kMillisecond);

// reducer-cli --search --analysis on the default project, with the note
// written to `note` unless it is empty, process start included.
void cliRun(benchmark::State &state, QString note)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("default.cgp"));
    QFile file(project);
    if (!file.open(QIODevice::WriteOnly) || file.write(defaultProject()) < 0) {
        state.SkipWithError("cannot write the project");
        return;
    }
    file.close();
    QStringList arguments = {QStringLiteral("--search"), QStringLiteral("--analysis")};
    if (!note.isEmpty())
        arguments << QStringLiteral("--report") << dir.filePath(note);
    arguments << project;
    for (auto _ : state) {
        QProcess cli;
        cli.setStandardOutputFile(QProcess::nullDevice());
        cli.start(QStringLiteral(REDUCER_CLI), arguments);
        if (!cli.waitForFinished() || cli.exitCode() != 0) {
            state.SkipWithError("reducer-cli failed");
            return;
        }
    }
}
BENCHMARK_CAPTURE(cliRun, textReport, QString())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cliRun, pdfNote, QStringLiteral("note.pdf"))->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    // Pages are laid out for a PDF file: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    if (argc > 1 && QByteArray(argv[1]) == "--pdf") {
        benchmark::DoNotOptimize(CalculationReport(*searchedDefaultProject(), header).pdf());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const qint64 count =
        callgrindCount(QCoreApplication::applicationFilePath(), {QStringLiteral("--pdf")},
                       {QStringLiteral("--toggle-collect=CalculationReport::pdf()*")});
    if (count < 0) {
        std::fprintf(stderr, "bench_note: valgrind did not run\n");
        return 1;
    }
    std::printf("note PDF: %.0f M instructions, target %.0f M (before %.0f M on the 7-page note, "
                "%.0f M on the 10-page one, then %.0f M before the pages were cut from one "
                "long layout)\n",
                count / 1e6, targetMillions, beforeMillions[0], beforeMillions[1],
                beforeMillions[2]);
    return 0;
}
