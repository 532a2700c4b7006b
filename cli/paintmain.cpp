// reducer-cli-paint: reducer-cli with the drawing and the calculation note,
// which paint with Qt Gui on the offscreen platform, so that no display is
// needed. reducer-cli hands it every command line that asks for them.

#include "calculationreport.h"
#include "geardrawingpainter.h"
#include "reducer.h"
#include "reducercli.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace {
bool isNoteName(const QString &fileName)
{
    return CalculationReport::formatOf(fileName) != ReportFormat::Unknown;
}

int writeNote(const Reducer &reducer, const SetAssessment &best, const Options &options)
{
    const CalculationReport report(reducer,
                                   {QFileInfo(options.projectName).completeBaseName(),
                                    options.projectName, QDateTime::currentDateTime()},
                                   best);
    const FileStatus written =
        report.write(options.reportName, CalculationReport::formatOf(options.reportName));
    return saveOutcome(written, options.reportName, FileKind::Note);
}

int writeDrawing(const Reducer &reducer, const SetAssessment &best, const Options &options)
{
    const QString &name = options.drawingName;
    const GearDrawing drawing = drawGearSet(best, reducer.gearSearchInputs());
    if (drawing.bounds.isEmpty()) {
        // After a search, asking for one again would not help.
        const bool conforming = reducer.designSettings().searchKind == SearchKind::Conforming;
        const QString text =
            !options.search ? QStringLiteral("%1: aucun jeu d'engrenages à dessiner dans %2 : "
                                             "lancez la recherche (--search)\n")
            : conforming    ? QStringLiteral("%1: la recherche n'a trouvé aucun jeu conforme : "
                                                "rien à dessiner dans %2\n")
                            : QStringLiteral("%1: la recherche n'a trouvé aucun jeu "
                                                "d'engrenages : rien à dessiner dans %2\n");
        print(stderr, text.arg(QCoreApplication::applicationName(), name).toUtf8());
        return failureStatus;
    }
    const FileStatus written = writeGearDrawingSvg(drawing, name);
    return saveOutcome(written, name, FileKind::Drawing);
}

const Painter painter = {isNoteName, writeNote, writeDrawing};
} // namespace

int main(int argc, char **argv)
{
    holdClosedStreams();
    handleSignalsDuringSaves();
    // Painting needs a platform; the offscreen one needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is given the program's name alone, so that no argument of the user's
    // (a project named -reverse, -testability, -platform) is taken for one of
    // Qt's own options.
    const QByteArrayList toolArguments = commandLineBytes(argc, argv);
    int applicationArgc = 1;
    std::unique_ptr<QGuiApplication> application;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // While it picks its platform, Qt looks into the session's runtime
        // folder for a display server and warns when there is none: an
        // empty private folder stands in, gone once the platform is chosen.
        const QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        application = std::make_unique<QGuiApplication>(applicationArgc, argv);
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        application = std::make_unique<QGuiApplication>(applicationArgc, argv);
    }
    return runTool(*application, toolArguments, &painter);
}
