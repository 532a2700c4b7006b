// reducer-cli: loads a project file as the window does, optionally runs the
// gear search, lists the most compact gear sets, and prints the figures as a
// report or as JSON; -o saves the project as the window's save command would,
// -o - writes it on standard output instead of the report, --report writes the
// calculation note. Any failure to write an output is an error.

#include "reducercli.h"

#include "applicationidentity.h"
#include "checkfigures.h"
#include "clioptions.h"
#include "clireport.h"
#include "figuretables.h"
#include "filewriter.h"
#include "geardxf.h"
#include "projectfile.h"
#include "qttranslations.h"
#include "reducer.h"
#include "settingfigures.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTextStream>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
int checkStatus(VerdictStatus verdict)
{
    switch (verdict) {
    case VerdictStatus::Conforms:
        return 0;
    case VerdictStatus::Fails:
        return nonConformingStatus;
    case VerdictStatus::Incomplete:
        break;
    }
    return incompleteStatus;
}

// Standard streams that were closed when the program started. Each is held
// open on the null device, so that no file opened later takes its number and
// receives the report, yet writing to it still counts as a failure.
bool closedAtStart[3] = {};
// Set by print() when a write it attempts on standard error fails, and read by finish(), so that a
// lost message turns an otherwise good run into a failure.
bool stderrFailed = false;

bool streamWasClosed(FILE *stream)
{
    // Only the two output streams are recognised; for any other the answer is false.
    const int descriptor = stream == stdout ? 1 : stream == stderr ? 2 : -1;
    return descriptor > 0 && closedAtStart[descriptor];
}
} // namespace

// Has to run before anything else opens a file. Otherwise a project file could be given number 1,
// and the report would be written into it.
void holdClosedStreams()
{
#ifndef Q_OS_WIN
    // Going upwards matters, since open() gives the lowest free number. With 0 and 1 both closed,
    // the first pass fills 0 and the second then gets 1.
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        // EBADF is the answer for a descriptor that is not open; any other result leaves the
        // stream untouched.
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        closedAtStart[descriptor] = true;
        const int held = ::open("/dev/null", O_RDWR); // the lowest free number: this one
        // Covers the case where open() returned another number: the null device is moved to the
        // wanted one and the spare descriptor closed.
        if (held >= 0 && held != descriptor) {
            ::dup2(held, descriptor);
            ::close(held);
        }
    }
#endif
}

// An open descriptor survives execv(), so a program started in this one's place would find the
// null device and take its lost output for written. Closing it lets that program see the stream
// closed and note it itself. The marks are kept, and holdClosedStreams() can be called again if
// the start fails.
void releaseHeldStreams()
{
#ifndef Q_OS_WIN
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (closedAtStart[descriptor])
            ::close(descriptor);
    }
#endif
}

bool print(FILE *stream, const QByteArray &bytes)
{
    if (streamWasClosed(stream)) {
        // No system call has failed here, so errno is set by hand: outputError() turns it into the
        // reason it prints.
        errno = EBADF;
        return false;
    }
    // The flush is part of the test because a full disk often shows only when the buffer is
    // written out. Empty bytes pass if the flush does, since 0 bytes asked and 0 written agree.
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) ==
                             std::size_t(bytes.size()) &&
                         std::fflush(stream) == 0;
    if (!written && stream == stderr)
        stderrFailed = true;
    return written;
}

namespace {

// What a failed write of standard output says, if standard error still works.
int outputError()
{
    // Read before anything is printed, because the write to standard error may change errno.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    print(stderr, QStringLiteral("%1: impossible d'écrire sur la sortie standard : %2\n")
                      .arg(QCoreApplication::applicationName(), reason)
                      .toUtf8());
    return failureStatus;
}

// The last output: standard output is closed, so that an error that only
// shows then is reported too, and standard error must have taken every line.
int finish(const QByteArray &output)
{
    // Once this has run, standard output can take nothing more, so callers return its result
    // directly. If the print fails, fclose() is not reached and errno still holds the reason for
    // the failed write. A stream closed at the start fails here as well.
    if (!print(stdout, output) || std::fclose(stdout) != 0)
        return outputError();
    return stderrFailed ? failureStatus : 0;
}

bool isTerminal(FILE *stream)
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream));
#else
    return isatty(fileno(stream));
#endif
}

// A bar on stderr that follows the search's progress signals.
void showSearchProgress(Reducer &reducer)
{
    // Shared by the two connections below, which outlive this function: the range signal writes it
    // and the value signal reads it.
    const auto range = std::make_shared<std::pair<int, int>>();
    QObject::connect(&reducer, &Reducer::update_PB_gearsCalcRange, [range](int min, int max) {
        *range = {min, max};
    });
    QObject::connect(&reducer, &Reducer::update_PB_gearsCalcValue, [range](int value) {
        constexpr int width = 40;
        const auto [first, last] = *range;
        // An empty range, or a value that arrives before any range, counts as done and so avoids a
        // division by zero. For a range of 17 to 250, the value 133 gives 116 / 233 = 0.498: 20 of
        // the 40 marks and 50 %.
        const double done = last > first ? double(value - first) / (last - first) : 1.0;
        const int filled = int(std::lround(done * width));
        // The carriage return puts each bar over the last one, so no line ends until the search
        // does; the percentage is padded to 3 places to keep the length constant.
        print(stderr,
              QStringLiteral("\rRecherche des engrenages [%1%2] %3 %")
                  .arg(QString(filled, QLatin1Char('#')), QString(width - filled, QLatin1Char('.')))
                  .arg(std::lround(done * 100), 3)
                  .toUtf8());
    });
    QObject::connect(&reducer, &Reducer::gearsCalcEnded, [] { print(stderr, "\n"); });
}

} // namespace

// The best set's figures that the report gives: those of the gears tab.
const QVector<const GearSetFigure *> &reportedGearFigures()
{
    // Built once, on the first call, and shared by the text and JSON reports. It holds pointers
    // into the figure table, in table order; that order is also the order of the values in each
    // row of the JSON trace, which carries no keys.
    static const QVector<const GearSetFigure *> figures = [] {
        QVector<const GearSetFigure *> onTab;
        for (const GearSetFigure &figure : gearSetFigures) {
            if (figure.tabLabel)
                onTab << &figure;
        }
        return onTab;
    }();
    return figures;
}

// The window's message on one line, then the system's reason when there is one.
int fileError(const FileStatus &status, const QString &fileName, FileKind kind)
{
    // Project files have messages of their own; the other kinds share fileMessage(). The failure
    // status is returned in each case, so a caller can report and leave in one statement.
    QString message = kind == FileKind::Project ? projectFileMessage(status, fileName)
                                                : fileMessage(status, fileName, kind);
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!status.reason.isEmpty())
        message += QStringLiteral(" : ") + status.reason;
    print(stderr,
          QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), message).toUtf8());
    return failureStatus;
}

// Turns the result of a save into an exit status, for this file and for the note and the drawing
// alike. A notice is printed but does not make the save fail: the status stays 0.
int saveOutcome(const FileStatus &written, const QString &fileName, FileKind kind)
{
    if (!written.ok())
        return fileError(written, fileName, kind);
    const QString notice = fileNotice(written, fileName);
    if (!notice.isEmpty())
        print(stderr,
              QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), notice).toUtf8());
    return 0;
}

namespace {

// The engine loaded with the project, as the window loads it, and searched when
// asked; it announces its sets and verifications into `announced`.
int loadAndSearch(const Options &options, Reducer &reducer, ProjectInputValues &inputs,
                  Announced &announced)
{
    const ProjectRead read = readProjectFile(options.projectName);
    if (!read.status.ok())
        return fileError(read.status, options.projectName, FileKind::Project);
    inputs = loadProjectInputs(read.text);

    reducer.connectGearSets(&reducer, [&announced](const GearSet &set) {
        announced.gears = set;
        if (announced.searching)
            announced.searchResults.append(set);
    });
    QObject::connect(&reducer, &Reducer::actVerifGearsExpectedValues,
                     [&announced](double alignTolerance, double reducRatio) {
                         announced.alignTolerance = alignTolerance;
                         announced.reducRatio = reducRatio;
                     });
    QObject::connect(&reducer, &Reducer::actVerifGearsGotValues,
                     [&announced](double alignDifference, double reducRatio, bool alignToleranceOK,
                                  bool reducRatioOk) {
                         announced.alignDifference = alignDifference;
                         announced.gotReducRatio = reducRatio;
                         announced.alignToleranceOK = alignToleranceOK;
                         announced.reducRatioOk = reducRatioOk;
                     });
    // The rest of the project loads; the messages name the settings left at their default and
    // the entries kept without being understood.
    const auto warn = [](const QString &message) {
        print(
            stderr,
            QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), message).toUtf8());
    };
    QObject::connect(&reducer, &Reducer::designSettingsRejected,
                     [warn](const QVector<RejectedDesignSetting> &rejected) {
                         warn(rejectedSettingsMessage(rejected));
                     });
    QObject::connect(&reducer, &Reducer::unknownEntriesKept,
                     [warn](const QStringList &keys) { warn(unknownEntriesMessage(keys)); });
    reducer.loadProject(inputs, read.text);
    if (options.conforming) {
        DesignSettings settings = reducer.designSettings();
        settings.searchKind = SearchKind::Conforming;
        reducer.setDesignSettings(settings);
    }
    if (!options.search)
        return 0;
    if (isTerminal(stderr))
        showSearchProgress(reducer);
    announced.searching = true;
    reducer.calcGears();
    announced.searching = false;
    reducer.actVerifGearsInput(inputs.typedGears);
    return 0;
}

QByteArray projectText(const Reducer &reducer, const ProjectInputValues &inputs)
{
    QByteArray project;
    QTextStream out(&project, QIODevice::WriteOnly);
    reducer.writeProject(out, inputs);
    // The stream holds text in its own buffer; without the flush the array returned could be
    // missing its end.
    out.flush();
    return project;
}

int saveProject(const Reducer &reducer, const ProjectInputValues &inputs, const QString &name)
{
    const FileStatus written = reducer.saveProject(name, inputs);
    return saveOutcome(written, name, FileKind::Project);
}

// The cutting outlines of the best set that --dxf and --dxf-gear ask for.
int writeOutlines(const Options &options, const Reducer &reducer, const SetAssessment &best)
{
    if (options.dxfName.isEmpty() && options.dxfGearName.isEmpty())
        return 0;
    const GearSearchInputs search = reducer.gearSearchInputs();
    const CoaxialTrain &train = best.coaxial;
    if (!trainCanBeCut(train)) {
        print(stderr, QStringLiteral("%1: aucun contour à tailler : le meilleur jeu n'existe pas "
                                     "ou un étage n'atteint pas l'entraxe a_w\n")
                          .arg(QCoreApplication::applicationName())
                          .toUtf8());
        return failureStatus;
    }
    const OutlineSettings settings;
    const struct {
        const QString &name;
        QByteArray dxf;
    } files[] = {{options.dxfName, trainDxf(train, search, settings)},
                 {options.dxfGearName, options.dxfGear > 0
                                           ? gearDxf(train, search, options.dxfGear - 1, settings)
                                           : QByteArray()}};
    for (const auto &file : files) {
        if (file.name.isEmpty())
            continue;
        if (const int status =
                saveOutcome(writeDxf(file.dxf, file.name), file.name, FileKind::Drawing))
            return status;
    }
    return 0;
}

// The outputs in their order: the note first, so that it is written before the
// project goes to standard output in place of the report; then the project,
// the drawing, and the report, as text or JSON. Each judges or draws the best
// set from the one assessment `best`.
int produceOutputs(const Options &options, const Painter *painter, const Reducer &reducer,
                   const SetAssessment &best, const ProjectInputValues &inputs,
                   const Announced &announced)
{
    Q_ASSERT(painter || (options.reportName.isEmpty() && options.drawingName.isEmpty()));
    if (!options.reportName.isEmpty()) {
        if (const int status = painter->writeNote(reducer, best, options))
            return status;
    }
    if (options.outputName == QLatin1String("-")) {
        // Standard output is then the project file, read back as one: the
        // verdict goes to standard error.
        if (options.check)
            print(stderr, (verdictSummary(best.review) + QLatin1Char('\n')).toUtf8());
        return finish(projectText(reducer, inputs));
    }
    if (!options.outputName.isEmpty()) {
        if (const int status = saveProject(reducer, inputs, options.outputName))
            return status;
    }

    ReportContent content;
    content.chain = reducer.powerChain();
    content.inputs = inputs;
    content.announced = announced;
    content.withTrace = options.trace;
    content.withCheck = options.check;
    if (options.alternativesCount > 0) {
        content.alternatives = reducer.alternatives(options.alternativesCount);
        content.alternativesAsked = options.alternativesCount;
    }
    if (options.search || options.alternativesCount > 0)
        content.searchKind = reducer.designSettings().searchKind;
    if (options.search && reducer.gearSetOrigin().conforming)
        content.conformingOutcome = gearSetOriginText(reducer.gearSetOrigin());
    if (!options.drawingName.isEmpty()) {
        if (const int status = painter->writeDrawing(reducer, best, options))
            return status;
    }
    if (const int status = writeOutlines(options, reducer, best))
        return status;
    content.withAnalysis = options.analysis;
    if (options.analysis || options.check) {
        content.assessed = best;
        content.origin = reducer.gearSetOrigin();
    }
    if (options.json)
        return finish(QJsonDocument(jsonReport(content)).toJson());
    return finish(textReport(content).toUtf8());
}

// A failure to load or to write keeps its own status; --check then gates on the design.
int run(const Options &options, const Painter *painter)
{
    ProjectInputValues inputs;
    Announced announced;
    Reducer reducer;
    if (const int status = loadAndSearch(options, reducer, inputs, announced))
        return status;
    // Nothing changes the engine from here: every output and the exit status judge the best set
    // from one assessment of it.
    const SetAssessment best = reducer.bestSetAssessment();
    const int status = produceOutputs(options, painter, reducer, best, inputs, announced);
    if (status == 0 && options.check)
        return checkStatus(best.review.verdict.status());
    return status;
}

} // namespace

QByteArrayList commandLineBytes(int argc, char **argv)
{
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return arguments;
}

int runTool(QCoreApplication &application, const QByteArrayList &arguments, const Painter *painter)
{
    setApplicationIdentity(QStringLiteral("reducer-cli"));
    installQtTranslations(application);
    // The engine's winding diagnostics would bury the report; QT_LOGGING_RULES
    // can still bring them back.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    const CommandLine line = parseCommandLine(arguments, painter);
    if (!line.usageError.isEmpty())
        return usageError(line);
    if (line.help)
        return finish(line.helpText.toUtf8());
    if (line.version)
        return finish((versionLine() + QLatin1Char('\n')).toUtf8());
    return run(line.options, painter);
}
