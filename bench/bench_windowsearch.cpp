// The gear search with the windows that follow the engine closed, then open (the analysis window
// and the note's preview, shown offscreen), on the form's defaults and on a search that
// announces many sets on a drum of 1785 layers; first timed, then counted under callgrind, where
// the ratio of the instructions open to closed is printed beside its target.
//   bench_windowsearch                        the times, then the table of counts
//   bench_windowsearch --count CASE WINDOWS   one search to count (WINDOWS: open or closed)
//
// The windows are recomputed once the search has ended: that one redraw runs after the search,
// between the timed runs, and is reported apart ("redraw_ms", the mean, with the events let run
// after it for its painting). The runs with the windows closed pause as long between searches.
// A search that starts just after windows have painted runs slower than one after a pause of
// idle events, whatever window painted (the processor's caches then hold the painting's code and
// data): "closedAfterPainting" has the same windows on another engine, redrawn before each
// search, and times what is left of the windows when nothing follows the search. What the
// windows that follow the engine add to the search itself shows in the counts.

#include "analysiswindow.h"
#include "callgrindcount.h"
#include "formdefaults.h"
#include "manysets.h"
#include "reducer.h"
#include "reportpreview.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {
// The windows open on the engine, and whether each has redrawn since it was last asked.
class OpenWindows
{
public:
    explicit OpenWindows(Reducer &reducer)
        : analysis(reducer), preview(new ReportPreview(reducer, [] { return ReportHeader{}; }))
    {
        QObject::connect(&analysis, &AnalysisWindow::refreshed, [this] { analysisDrawn = true; });
        QObject::connect(preview, &QPrintPreviewDialog::paintRequested,
                         [this] { previewDrawn = true; });
        analysis.show();
        preview->show();
    }
    ~OpenWindows() { delete preview; }

    bool drawn() const { return analysisDrawn && previewDrawn; }
    void ask() { analysisDrawn = previewDrawn = false; }

private:
    AnalysisWindow analysis;
    ReportPreview *preview; // deletes itself on closing: never closed here
    bool analysisDrawn = false;
    bool previewDrawn = false;
};

// Where the windows are during a run: closed, open on the searched engine, or open on another
// engine with the same inputs and redrawn as often, so that the searches start after the same
// painting without any window following them.
enum class Windows { Closed, Open, OnOtherEngine };

void prepare(Reducer &reducer, const ProjectInputValues &inputs)
{
    reducer.calcPower(inputs.power);
    reducer.actGearsInput(inputs.gearSearch);
}

// Each search of a run, on the engine with or without the windows.
class SearchRun
{
public:
    SearchRun(const ProjectInputValues &inputs, Windows where) : where(where)
    {
        prepare(reducer, inputs);
        prepare(other, inputs);
        if (where != Windows::Closed)
            windows = std::make_unique<OpenWindows>(where == Windows::Open ? reducer : other);
        settle(paintMs);
    }

    // Runs events until the open windows have redrawn (five seconds at most), then for
    // `waitMs` longer, so that what they redrew is painted now and not during the next search.
    void settle(int waitMs)
    {
        const QDeadlineTimer deadline(5000);
        while (windows && !windows->drawn() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QDeadlineTimer painted(waitMs);
        while (!painted.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (windows)
            windows->ask();
        // The typed set announced again: the windows on the other engine redraw after a pause.
        if (where == Windows::OnOtherEngine)
            other.actVerifGearsInput(other.typedGearSet());
    }

    static constexpr int paintMs = 100;
    Reducer reducer;

private:
    Windows where;
    Reducer other;
    std::unique_ptr<OpenWindows> windows;
};

void search(benchmark::State &state, ProjectInputValues inputs, Windows where)
{
    SearchRun run(inputs, where);
    double redrawMs = 0;
    for (auto _ : state) {
        run.reducer.calcGears();
        state.PauseTiming();
        QElapsedTimer redraw;
        redraw.start();
        run.settle(SearchRun::paintMs);
        redrawMs += double(redraw.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["redraw_ms"] = benchmark::Counter(redrawMs / double(state.iterations()));
}

// Each run waits for the windows' redraw: a fixed number of runs keeps the whole within seconds.
constexpr int runs = 40;
BENCHMARK_CAPTURE(search, formDefaults_closed, formInputs(), Windows::Closed)
    ->Iterations(runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, formDefaults_closedAfterPainting, formInputs(), Windows::OnOtherEngine)
    ->Iterations(runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, formDefaults_open, formInputs(), Windows::Open)
    ->Iterations(runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, manySets_closed, manySetsOnLongDrum(), Windows::Closed)
    ->Iterations(runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, manySets_closedAfterPainting, manySetsOnLongDrum(),
                  Windows::OnOtherEngine)
    ->Iterations(runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, manySets_open, manySetsOnLongDrum(), Windows::Open)
    ->Iterations(runs)
    ->Unit(benchmark::kMillisecond);

struct CountedCase {
    const char *name;
    ProjectInputValues inputs;
    // The ratio open to closed with the windows' followers as they were before they stopped
    // listening to a running search (Qt 5.15).
    double ratioBefore;
};

const CountedCase countedCases[] = {
    {"formDefaults", formInputs(), 1.109},
    {"manySets", manySetsOnLongDrum(), 1.058},
};
constexpr double targetRatio = 1.20;

// Callgrind counts this call only. Under valgrind the windows' first redraw takes seconds: the
// events run long enough before it for all of it to be done.
Q_NEVER_INLINE void countedSearch(Reducer &reducer)
{
    reducer.calcGears();
}

int countOne(const CountedCase &c, Windows where)
{
    constexpr int valgrindPaintMs = 3000;
    SearchRun run(c.inputs, where);
    // A first search and its redraw, as before each timed run but the first.
    run.reducer.calcGears();
    run.settle(valgrindPaintMs);
    countedSearch(run.reducer);
    run.settle(valgrindPaintMs);
    return 0;
}

qint64 countOf(const CountedCase &c, bool windowsOpen)
{
    return callgrindCount(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--count"), QString::fromLatin1(c.name),
                           windowsOpen ? QStringLiteral("open") : QStringLiteral("closed")},
                          {QStringLiteral("--collect-atstart=no"),
                           QStringLiteral("--toggle-collect=*countedSearch*")});
}

int countTable()
{
    std::printf("%-14s %10s %10s %7s %7s %7s\n", "case", "closed M", "open M", "ratio", "before",
                "target");
    bool met = true;
    for (const CountedCase &c : countedCases) {
        const qint64 closed = countOf(c, false);
        const qint64 open = countOf(c, true);
        if (closed <= 0 || open < 0) {
            std::fprintf(stderr, "bench_windowsearch: valgrind did not run\n");
            return 1;
        }
        const double ratio = double(open) / double(closed);
        met = met && ratio <= targetRatio;
        std::printf("%-14s %10.3f %10.3f %7.3f %7.3f %7.2f%s\n", c.name, closed / 1e6, open / 1e6,
                    ratio, c.ratioBefore, targetRatio,
                    ratio <= targetRatio ? "" : "  ABOVE TARGET");
    }
    std::printf(met ? "every target met\n" : "a target is not met\n");
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The cable-winding diagnostics of each set-up would break up the table.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    if (argc == 4 && QByteArray(argv[1]) == "--count") {
        for (const CountedCase &c : countedCases) {
            if (QByteArray(argv[2]) == c.name)
                return countOne(c, QByteArray(argv[3]) == "open" ? Windows::Open : Windows::Closed);
        }
        std::fprintf(stderr, "no case %s\n", argv[2]);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return countTable();
}
