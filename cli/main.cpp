// reducer-cli: loads a project file as the window does, optionally runs the
// gear search, lists the most compact gear sets, and prints the figures as a
// report or as JSON; -o saves the project as the window's save command would,
// -o - writes it on standard output instead of the report, --report writes the
// calculation note. Any failure to write an output is an error.

#include "analysis.h"
#include "analysisfigures.h"
#include "calculationreport.h"
#include "designfigures.h"
#include "figuretables.h"
#include "geardrawingpainter.h"
#include "projectfile.h"
#include "qttranslations.h"
#include "reducer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTextStream>

#include <array>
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
constexpr int failureStatus = 1;
constexpr int usageStatus = 2;

// The best set's figures that the report gives: those of the gears tab.
const QVector<const GearSetFigure *> &reportedGearFigures()
{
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

// What the engine announced, kept as the window keeps it in its labels.
struct Announced {
    GearSet gears;
    QList<GearSet> searchResults;
    double alignTolerance = 0;
    double reducRatio = 0;
    double alignDifference = 0;
    double gotReducRatio = 0;
    bool alignToleranceOK = false;
    bool reducRatioOk = false;
};

// Standard streams that were closed when the program started. Each is held
// open on the null device, so that no file opened later takes its number and
// receives the report, yet writing to it still counts as a failure.
bool closedAtStart[3] = {};
bool stderrFailed = false;

void holdClosedStreams()
{
#ifndef Q_OS_WIN
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        closedAtStart[descriptor] = true;
        const int held = ::open("/dev/null", O_RDWR); // the lowest free number: this one
        if (held >= 0 && held != descriptor) {
            ::dup2(held, descriptor);
            ::close(held);
        }
    }
#endif
}

bool streamWasClosed(FILE *stream)
{
    const int descriptor = stream == stdout ? 1 : stream == stderr ? 2 : -1;
    return descriptor > 0 && closedAtStart[descriptor];
}

// False, with errno set, when not every byte reached the stream's file.
bool print(FILE *stream, const QByteArray &bytes)
{
    if (streamWasClosed(stream)) {
        errno = EBADF;
        return false;
    }
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) ==
                             std::size_t(bytes.size()) &&
                         std::fflush(stream) == 0;
    if (!written && stream == stderr)
        stderrFailed = true;
    return written;
}

// What a failed write of standard output says, if standard error still works.
int outputError()
{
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
    const auto range = std::make_shared<std::pair<int, int>>();
    QObject::connect(&reducer, &Reducer::update_PB_gearsCalcRange, [range](int min, int max) {
        *range = {min, max};
    });
    QObject::connect(&reducer, &Reducer::update_PB_gearsCalcValue, [range](int value) {
        constexpr int width = 40;
        const auto [first, last] = *range;
        const double done = last > first ? double(value - first) / (last - first) : 1.0;
        const int filled = int(std::lround(done * width));
        print(stderr,
              QStringLiteral("\rRecherche des engrenages [%1%2] %3 %")
                  .arg(QString(filled, QLatin1Char('#')), QString(width - filled, QLatin1Char('.')))
                  .arg(std::lround(done * 100), 3)
                  .toUtf8());
    });
    QObject::connect(&reducer, &Reducer::gearsCalcEnded, [] { print(stderr, "\n"); });
}

// The design settings that the figures follow.
DesignSettings designSettingsOf(const Reducer &)
{
    return DesignSettings();
}

QJsonValue jsonNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return value;
}

QJsonValue jsonGearValue(const GearSet &set, const GearSetFigure &value)
{
    const double number = value.field.get(set);
    return value.field.toothCount ? QJsonValue(int(number)) : jsonNumber(number);
}

QJsonObject jsonGearSet(const GearSet &set)
{
    QJsonObject json;
    for (const GearSetFigure *value : reportedGearFigures())
        json[QLatin1String(value->key)] = jsonGearValue(set, *value);
    return json;
}

QJsonObject jsonInputs(const ProjectInputValues &inputs)
{
    QJsonObject json;
    for (const ProjectInput &input : projectInputs) {
        const double value = input.field.get(inputs);
        switch (input.kind) {
        case ProjectValueKind::Integer:
            json[QLatin1String(input.key)] = int(value);
            break;
        case ProjectValueKind::Decimal:
            json[QLatin1String(input.key)] = jsonNumber(value);
            break;
        case ProjectValueKind::Flag:
            json[QLatin1String(input.key)] = value != 0;
            break;
        }
    }
    return json;
}

QJsonObject jsonPower(const PowerChain &chain)
{
    QJsonObject json;
    for (const auto &figure : chainFigures)
        json[QLatin1String(figure.key)] = jsonNumber(chain.*figure.value);
    for (const PowerShaft &shaft : powerShafts) {
        for (const auto &figure : shaftPowerFigures)
            json[shaftFigureKey(shaft, figure)] = jsonNumber(chain.*shaft.figures.*figure.value);
    }
    return json;
}

QJsonArray jsonAlternatives(const QVector<Alternative> &alternatives)
{
    QJsonArray list;
    for (const Alternative &alternative : alternatives) {
        // The gear set as in "gears", then the columns: its coefficients and the figures.
        QJsonObject json = jsonGearSet(alternative.gears);
        for (const AlternativeColumn &column : alternativeColumns) {
            const double value = column.field.get(alternative);
            json[QLatin1String(column.key)] =
                column.field.toothCount ? QJsonValue(int(value)) : jsonNumber(value);
        }
        list.append(json);
    }
    return list;
}

template <typename Record, std::size_t count>
QJsonObject jsonFigures(const Record &record,
                        const std::array<AnalysisFigure<Record>, count> &figures)
{
    QJsonObject json;
    for (const auto &figure : figures)
        json[QLatin1String(figure.key)] = jsonNumber(record.*figure.value);
    return json;
}

QJsonValue jsonWinchValue(const WinchRating &winch, const WinchFigure &figure)
{
    const double value = figure.value(winch);
    switch (figure.kind) {
    case WinchFigureKind::Group:
    case WinchFigureKind::JudgedGroup:
        return mechanismGroupLimits(int(value)) ? QJsonValue(groupName(int(value)))
                                                : QJsonValue(QJsonValue::Null);
    case WinchFigureKind::Count:
        return int(value);
    case WinchFigureKind::Number:
    case WinchFigureKind::Duty:
        break;
    }
    return jsonNumber(value);
}

QJsonObject jsonWinch(const WinchRating &winch)
{
    QJsonObject json;
    for (const WinchFigure &figure : winchFigures)
        json[QLatin1String(figure.key)] = jsonWinchValue(winch, figure);
    static const char *const origins[] = {"notGiven", "typed", "duty", "outsideTable"};
    json[QLatin1String("groupOrigin")] = QLatin1String(origins[int(winch.groupOrigin)]);
    json[QLatin1String("breakingForceTyped")] = winch.breakingForceTyped;
    return json;
}

QJsonObject jsonCoaxial(const CoaxialTrain &train)
{
    QJsonObject json = jsonFigures(train, coaxialTrainFigures);
    QJsonArray stages;
    QJsonArray gears;
    for (const ShiftedStage &stage : train.stages) {
        QJsonObject object = jsonFigures(stage, shiftedStageFigures);
        object[QLatin1String("reachesWorkingCentreDistance")] = stage.reachesWorkingCentreDistance;
        stages.append(object);
        for (const ShiftedGear &gear : stage.gears) {
            QJsonObject shifted = jsonFigures(gear, shiftedGearFigures);
            shifted[QLatin1String("teeth")] = gear.teeth;
            shifted[QLatin1String("undercut")] = gear.undercut;
            gears.append(shifted);
        }
    }
    json[QLatin1String("stages")] = stages;
    json[QLatin1String("gears")] = gears;
    return json;
}

QJsonObject jsonAnalysis(const GearSetAnalysis &analysis, const PowerInputs &power,
                         const DesignSettings &settings)
{
    QJsonObject json = jsonFigures(analysis, trainFigures);
    json[QLatin1String("winch")] = jsonWinch(rateWinch(power, analysis, settings));
    json[QLatin1String("hasGearSet")] = analysis.hasGearSet;
    QJsonArray layers;
    for (const DrumLayer &layer : analysis.layers)
        layers.append(jsonFigures(layer, layerFigures));
    json[QLatin1String("layers")] = layers;
    if (!analysis.hasGearSet)
        return json;

    json[QLatin1String("shafts")] =
        QJsonObject{{"motor", jsonFigures(analysis.motorShaft, shaftFigures)},
                    {"low", jsonFigures(analysis.lowShaft, shaftFigures)},
                    {"winch", jsonFigures(analysis.winch, shaftFigures)}};
    QJsonArray stages;
    for (const StageAnalysis &stage : analysis.stages) {
        QJsonObject object = jsonFigures(stage, stageFigures);
        object[QLatin1String("pinionTeeth")] = stage.pinionTeeth;
        object[QLatin1String("wheelTeeth")] = stage.wheelTeeth;
        stages.append(object);
    }
    json[QLatin1String("stages")] = stages;
    QJsonArray gears;
    for (const GearRating &gear : analysis.gears) {
        QJsonObject object = jsonFigures(gear, gearFigures);
        object[QLatin1String("teeth")] = gear.teeth;
        object[QLatin1String("inLewisTable")] = gear.inLewisTable;
        object[QLatin1String("undercut")] = gear.undercut;
        gears.append(object);
    }
    json[QLatin1String("gears")] = gears;
    json[QLatin1String("coaxial")] = jsonCoaxial(coaxialTrain(analysis, settings));
    return json;
}

QJsonObject jsonReport(const Reducer &reducer, const Announced &announced,
                       const ProjectInputValues &inputs, bool withTrace,
                       const GearSetAnalysis *analysis, const QVector<Alternative> *alternatives)
{
    QJsonObject json{
        {"inputs", jsonInputs(inputs)},
        {"power", jsonPower(reducer.powerChain())},
        {"gears", jsonGearSet(announced.gears)},
        {"verification", QJsonObject{{"alignTolerance", jsonNumber(announced.alignTolerance)},
                                     {"reducRatio", jsonNumber(announced.reducRatio)},
                                     {"alignDifference", jsonNumber(announced.alignDifference)},
                                     {"gotReducRatio", jsonNumber(announced.gotReducRatio)},
                                     {"alignToleranceOK", announced.alignToleranceOK},
                                     {"reducRatioOk", announced.reducRatioOk}}},
    };
    if (analysis)
        json[QLatin1String("analysis")] =
            jsonAnalysis(*analysis, reducer.powerInputs(), designSettingsOf(reducer));
    if (withTrace) {
        QJsonArray trace;
        for (const GearSet &set : announced.searchResults) {
            QJsonArray values;
            for (const GearSetFigure *value : reportedGearFigures())
                values.append(jsonGearValue(set, *value));
            trace.append(values);
        }
        json[QLatin1String("trace")] = trace;
    }
    if (alternatives)
        json[QLatin1String("alternatives")] = jsonAlternatives(*alternatives);
    return json;
}

// Numbers as the window shows them: fixed notation, a point, no grouping.
QString gearValueText(const GearSet &set, const GearSetFigure &value)
{
    return figureText(value.field.get(set), value.decimals);
}

QString gearLine(const GearSet &set)
{
    QStringList values;
    for (const GearSetFigure *value : reportedGearFigures())
        values << QStringLiteral("%1=%2").arg(QLatin1String(value->key),
                                              gearValueText(set, *value));
    return values.join(QLatin1Char(' '));
}

// A title of the text report's list: the gear set's fields by their keys, as
// the report names them elsewhere, the figures in lower case; a Greek capital
// is a symbol (Σ the sum) and stays.
QString alternativeTitle(const AlternativeColumn &column)
{
    if (column.field.ofGearSet)
        return QLatin1String(column.key);
    QString title = narrowCaption(column);
    if (title.at(0).script() == QChar::Script_Latin)
        title[0] = title.at(0).toLower();
    return title;
}

// The widths follow from the modules and the coefficients: the list leaves them out.
bool inAlternativesText(const AlternativeColumn &column)
{
    return qstrcmp(column.key, "b12") != 0 && qstrcmp(column.key, "b34") != 0;
}

// One line per alternative, most compact first.
QString alternativesTable(const QVector<Alternative> &alternatives)
{
    QString text = QStringLiteral("\nVariantes, de la plus compacte à la moins compacte\n");
    QVector<const AlternativeColumn *> shown;
    QStringList header = {QStringLiteral("n°")};
    for (const AlternativeColumn &column : alternativeColumns) {
        if (inAlternativesText(column)) {
            shown << &column;
            header << alternativeTitle(column);
        }
    }
    // Each column as wide as its title, and at least as wide as a tooth count or a module.
    const auto line = [&text, &header](const QStringList &cells) {
        for (int i = 0; i < cells.size(); ++i)
            text += QStringLiteral("%1").arg(cells[i], std::max(int(header[i].size()), 6) + 2);
        text += QLatin1Char('\n');
    };
    line(header);
    for (int i = 0; i < alternatives.size(); ++i) {
        QStringList cells = {QString::number(i + 1)};
        for (const AlternativeColumn *column : shown)
            cells << figureText(column->field.get(alternatives[i]), column->decimals);
        line(cells);
    }
    if (alternatives.isEmpty())
        text += QStringLiteral("  Aucun jeu ne passe les tests de la recherche.\n");
    return text;
}

// A report line: a caption, then right-aligned cells.
void reportRow(QString &text, const QString &caption, const QStringList &cells,
               int captionWidth = 34, int cellWidth = 16)
{
    text += QStringLiteral("  %1").arg(caption, -captionWidth);
    for (const QString &cell : cells)
        text += QStringLiteral("%1").arg(cell, cellWidth);
    text += QLatin1Char('\n');
}

// One line per figure, one cell per record.
template <typename Record, std::size_t count>
void figureRows(QString &text, const std::array<AnalysisFigure<Record>, count> &figures,
                const QVector<const Record *> &records, bool hasGearSet, int cellWidth = 16)
{
    for (const auto &figure : figures) {
        if (figure.needsGearSet && !hasGearSet)
            continue;
        QStringList cells;
        for (const Record *record : records)
            cells << figureText(*record, figure);
        reportRow(text, analysisCaption(figure.caption), cells, 34, cellWidth);
    }
}

// The stages at the working centre distance, then their gears.
QString coaxialText(const CoaxialTrain &train)
{
    QString text = QStringLiteral("\nDéport de denture à un entraxe commun\n");
    figureRows(text, coaxialTrainFigures, {&train}, true);
    constexpr int stageCellWidth = 21;
    reportRow(text, QString(), stageCaptions(), 34, stageCellWidth);
    figureRows(text, shiftedStageFigures, {&train.stages[0], &train.stages[1]}, true,
               stageCellWidth);
    QStringList teeth;
    QVector<const ShiftedGear *> gears;
    for (int i = 0; i < 4; ++i) {
        teeth << QStringLiteral("Z=%1").arg(train.gear(i).teeth);
        gears << &train.gear(i);
    }
    reportRow(text, QString(), teeth);
    figureRows(text, shiftedGearFigures, gears, true);
    return text;
}

QString winchText(const WinchRating &winch, bool hasGearSet)
{
    QString text = QStringLiteral("\nTreuil : tambour, câble et frein\n");
    for (const WinchFigure &figure : winchFigures) {
        if (figure.needsGearSet && !hasGearSet)
            continue;
        reportRow(text, analysisCaption(figure.caption), {winchFigureText(winch, figure)}, 50);
    }
    return text;
}

QString analysisText(const GearSetAnalysis &analysis, const PowerInputs &power,
                     const DesignSettings &settings)
{
    QString text = QStringLiteral("\nAnalyse du meilleur jeu d'engrenages\n");
    if (!analysis.hasGearSet)
        text += QStringLiteral("  Aucun jeu d'engrenages : le tambour est donné à la vitesse et au "
                               "couple requis.\n");
    figureRows(text, trainFigures, {&analysis}, analysis.hasGearSet);
    if (analysis.hasGearSet) {
        text += QLatin1Char('\n');
        reportRow(text, QString(), shaftCaptions());
        figureRows(text, shaftFigures, {&analysis.motorShaft, &analysis.lowShaft, &analysis.winch},
                   true);
        text += QLatin1Char('\n');
        // The stages' titles need wider cells.
        constexpr int stageCellWidth = 21;
        reportRow(text, QString(), stageCaptions(), 34, stageCellWidth);
        figureRows(text, stageFigures, {&analysis.stages[0], &analysis.stages[1]}, true,
                   stageCellWidth);
        text += QLatin1Char('\n');
        QStringList teeth;
        QVector<const GearRating *> gears;
        for (const GearRating &gear : analysis.gears) {
            teeth << QStringLiteral("Z=%1").arg(gear.teeth);
            gears << &gear;
        }
        reportRow(text, QString(), teeth);
        figureRows(text, gearFigures, gears, true);
        for (const QString &note : gearNotes(analysis))
            text += QStringLiteral("  ") + note + QLatin1Char('\n');
    }
    text += QLatin1Char('\n');
    // The drum's layers, one line each: the captions need wider cells.
    constexpr int layerCaptionWidth = 8;
    constexpr int layerCellWidth = 25;
    QStringList captions;
    for (const auto &figure : layerFigures)
        captions << analysisCaption(figure.caption);
    reportRow(text, QStringLiteral("Couche"), captions, layerCaptionWidth, layerCellWidth);
    for (int k = 0; k < analysis.layers.size(); ++k) {
        QStringList cells;
        for (const auto &figure : layerFigures)
            cells << figureText(analysis.layers[k], figure);
        reportRow(text, QString::number(k + 1), cells, layerCaptionWidth, layerCellWidth);
    }
    if (analysis.hasGearSet)
        text += coaxialText(coaxialTrain(analysis, settings));
    text += winchText(rateWinch(power, analysis, settings), analysis.hasGearSet);
    return text;
}

QString textReport(const Reducer &reducer, const Announced &announced,
                   const ProjectInputValues &inputs, bool withTrace,
                   const GearSetAnalysis *analysis, const QVector<Alternative> *alternatives)
{
    QString text;
    const auto row = [&text](const QString &caption, const QStringList &cells) {
        reportRow(text, caption, cells, 28, 18);
    };

    const PowerChain chain = reducer.powerChain();
    text += QStringLiteral("Chaîne de puissance\n");
    row(QString(), shaftCaptions());
    for (const auto &figure : shaftPowerFigures) {
        QStringList cells;
        for (const PowerShaft &shaft : powerShafts)
            cells << figureText(chain.*shaft.figures.*figure.value, figure.decimals);
        row(figureCaption(figure.tabCaption), cells);
    }
    text += QLatin1Char('\n');
    for (const auto &figure : chainFigures)
        row(figureCaption(figure.tabCaption), {figureText(chain.*figure.value, figure.decimals)});

    text += QStringLiteral("\nMeilleur jeu d'engrenages\n");
    for (const GearSetFigure *value : reportedGearFigures())
        row(QLatin1String(value->key), {gearValueText(announced.gears, *value)});

    const TypedGearSet &typed = inputs.typedGears;
    text += QStringLiteral("\nVérification du jeu Z1=%1 Z2=%2 Z3=%3 Z4=%4\n")
                .arg(typed.Z1)
                .arg(typed.Z2)
                .arg(typed.Z3)
                .arg(typed.Z4);
    row(QString(), {QStringLiteral("attendu"), QStringLiteral("obtenu")});
    row(QStringLiteral("Réduction"),
        {figureText(announced.reducRatio, 5), figureText(announced.gotReducRatio, 5),
         verdictWord(announced.reducRatioOk)});
    row(QStringLiteral("Différence d'alignement (mm)"),
        {figureText(announced.alignTolerance, 2), figureText(announced.alignDifference, 2),
         verdictWord(announced.alignToleranceOK)});

    if (analysis)
        text += analysisText(*analysis, reducer.powerInputs(), designSettingsOf(reducer));
    if (withTrace) {
        text += QStringLiteral("\nJeux retenus pendant la recherche\n");
        for (const GearSet &set : announced.searchResults)
            text += QStringLiteral("  ") + gearLine(set) + QLatin1Char('\n');
    }
    if (alternatives)
        text += alternativesTable(*alternatives);
    return text;
}

int usageError(const QCommandLineParser &parser, const QString &message)
{
    print(stderr, (QCoreApplication::applicationName() + QStringLiteral(": ") + message +
                   QStringLiteral("\n\n") + parser.helpText())
                      .toUtf8());
    return usageStatus;
}

// The window's message on one line, then the system's reason when there is one.
int fileError(const ProjectFileStatus &status, const QString &fileName)
{
    QString message = projectFileMessage(status.error, fileName);
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!status.reason.isEmpty())
        message += QStringLiteral(" : ") + status.reason;
    print(stderr,
          QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), message).toUtf8());
    return failureStatus;
}

// Whether the command line asks for a drawing or a calculation note, which
// need the Gui module's painting and fonts; read before any application
// object exists.
bool asksForDrawing(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        for (const char *option : {"--svg", "--report"}) {
            if (argument == option || argument.startsWith(QByteArray(option) + '='))
                return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    holdClosedStreams();
    // Painting needs a platform; the offscreen one needs no display.
    const bool paints = asksForDrawing(argc, argv);
    if (paints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> application =
        paints ? std::make_unique<QGuiApplication>(argc, argv)
               : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("reducer-cli"));
    installQtTranslations(*application);
    // The engine's winding diagnostics would bury the report; QT_LOGGING_RULES
    // can still bring them back.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Charge un projet de réducteur (.cgp) comme la fenêtre le charge et en "
                       "affiche les résultats."));
    // The parser's own help option has no French text in Qt's translations.
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Affiche cette aide."));
    const QCommandLineOption searchOption(
        QStringLiteral("search"),
        QStringLiteral("Lance la recherche des engrenages, puis vérifie à nouveau."));
    const QCommandLineOption traceOption(
        QStringLiteral("trace"),
        QStringLiteral("Donne aussi chaque jeu retenu pendant la recherche, dans l'ordre."));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("Écrit un objet JSON au lieu du rapport."));
    const QCommandLineOption outputOption(
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Enregistre le projet (entrées et meilleur jeu) dans <OUT.cgp> ; avec - "
                       "l'écrit sur la sortie standard, à la place du rapport."),
        QStringLiteral("OUT.cgp"));
    const QCommandLineOption alternativesOption(
        QStringLiteral("alternatives"),
        QStringLiteral("Donne aussi les <N> jeux les plus compacts qui passent les tests de la "
                       "recherche (1 à %1).")
            .arg(maxAlternatives),
        QStringLiteral("N"));
    const QCommandLineOption analysisOption(
        QStringLiteral("analysis"),
        QStringLiteral("Ajoute l'analyse du meilleur jeu : arbres, étages, résistance des roues, "
                       "masses, couches du tambour et temps de levage."));
    const QCommandLineOption svgOption(
        QStringLiteral("svg"),
        QStringLiteral(
            "Enregistre le dessin du meilleur jeu (après la recherche) dans <FILE.svg>."),
        QStringLiteral("FILE.svg"));
    const QCommandLineOption reportOption(
        QStringLiteral("report"),
        QStringLiteral("Écrit la note de calcul (après la recherche) dans <FICHIER.pdf> ou "
                       "<FICHIER.html>."),
        QStringLiteral("FICHIER.pdf|FICHIER.html"));
    parser.addOptions({helpOption, searchOption, traceOption, jsonOption, outputOption,
                       analysisOption, svgOption, alternativesOption, reportOption});
    parser.addPositionalArgument(QStringLiteral("PROJECT.cgp"),
                                 QStringLiteral("Le fichier projet à charger."));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser, parser.errorText());
    if (parser.isSet(helpOption))
        return finish(parser.helpText().toUtf8());
    if (parser.positionalArguments().size() != 1)
        return usageError(parser, QStringLiteral("un fichier projet, et un seul, est attendu"));
    const QStringList outputs = parser.values(outputOption);
    if (outputs.size() > 1)
        return usageError(parser, QStringLiteral("l'option -o ne peut être donnée qu'une fois"));
    const QString outputName = outputs.value(0);
    if (outputs.size() == 1 && outputName.isEmpty())
        return usageError(parser, QStringLiteral("l'option -o attend un nom de fichier, ou - "
                                                 "pour la sortie standard"));
    const bool projectOnStdout = outputName == QLatin1String("-");
    const QString reportName = parser.value(reportOption);
    const ReportFormat reportFormat = CalculationReport::formatOf(reportName);
    if (parser.isSet(reportOption) && reportFormat == ReportFormat::Unknown)
        return usageError(parser, QStringLiteral("le rapport doit être un fichier .pdf ou .html"));

    int alternativesCount = 0;
    if (parser.isSet(alternativesOption)) {
        bool number = false;
        alternativesCount = parser.value(alternativesOption).toInt(&number);
        if (!number || alternativesCount < 1 || alternativesCount > maxAlternatives)
            return usageError(
                parser,
                QStringLiteral("--alternatives attend un nombre de 1 à %1").arg(maxAlternatives));
    }

    const QString projectName = parser.positionalArguments().constFirst();
    const ProjectRead read = readProjectFile(projectName);
    if (!read.status.ok())
        return fileError(read.status, projectName);
    const QString &text = read.text;
    const ProjectInputValues inputs = loadProjectInputs(text);

    Reducer reducer;
    Announced announced;
    bool searching = false;
    reducer.connectGearSets(&reducer, [&](const GearSet &set) {
        announced.gears = set;
        if (searching)
            announced.searchResults.append(set);
    });
    QObject::connect(&reducer, &Reducer::actVerifGearsExpectedValues,
                     [&](double alignTolerance, double reducRatio) {
                         announced.alignTolerance = alignTolerance;
                         announced.reducRatio = reducRatio;
                     });
    QObject::connect(
        &reducer, &Reducer::actVerifGearsGotValues,
        [&](double alignDifference, double reducRatio, bool alignToleranceOK, bool reducRatioOk) {
            announced.alignDifference = alignDifference;
            announced.gotReducRatio = reducRatio;
            announced.alignToleranceOK = alignToleranceOK;
            announced.reducRatioOk = reducRatioOk;
        });
    reducer.loadProject(inputs, text);

    if (parser.isSet(searchOption)) {
        if (isTerminal(stderr))
            showSearchProgress(reducer);
        searching = true;
        reducer.calcGears();
        searching = false;
        reducer.actVerifGearsInput(inputs.typedGears);
    }

    // Written before the project goes to standard output in place of the report.
    if (parser.isSet(reportOption)) {
        const CalculationReport report(reducer, {QFileInfo(projectName).completeBaseName(),
                                                 projectName, QDateTime::currentDateTime()});
        const ProjectFileStatus written = report.write(reportName, reportFormat);
        if (!written.ok())
            return fileError(written, reportName);
    }

    if (projectOnStdout) {
        QByteArray project;
        QTextStream out(&project, QIODevice::WriteOnly);
        reducer.writeProject(out, inputs);
        out.flush();
        return finish(project);
    }
    if (!outputName.isEmpty()) {
        const ProjectFileStatus written = reducer.saveProject(outputName, inputs);
        if (!written.ok())
            return fileError(written, outputName);
    }

    QVector<Alternative> alternatives;
    if (alternativesCount > 0)
        alternatives = reducer.alternatives(alternativesCount);
    const QVector<Alternative> *listed = alternativesCount > 0 ? &alternatives : nullptr;

    const GearSet best = reducer.bestGearSet();
    if (parser.isSet(svgOption)) {
        const QString drawingName = parser.value(svgOption);
        const GearDrawing drawing = drawGearSet(best, reducer.gearSearchInputs());
        if (drawing.bounds.isEmpty()) {
            print(stderr,
                  QStringLiteral("%1: aucun jeu d'engrenages à dessiner dans %2 : lancez la "
                                 "recherche (--search)\n")
                      .arg(QCoreApplication::applicationName(), drawingName)
                      .toUtf8());
            return failureStatus;
        }
        const ProjectFileStatus written = writeGearDrawingSvg(drawing, drawingName);
        if (!written.ok())
            return fileError(written, drawingName);
    }

    GearSetAnalysis analysis;
    const bool withAnalysis = parser.isSet(analysisOption);
    if (withAnalysis)
        analysis = analyseGearSet(reducer.powerInputs(), reducer.powerChain(),
                                  reducer.gearSearchInputs(), best);
    const GearSetAnalysis *analysed = withAnalysis ? &analysis : nullptr;
    const bool withTrace = parser.isSet(traceOption);
    if (parser.isSet(jsonOption))
        return finish(
            QJsonDocument(jsonReport(reducer, announced, inputs, withTrace, analysed, listed))
                .toJson());
    return finish(textReport(reducer, announced, inputs, withTrace, analysed, listed).toUtf8());
}
