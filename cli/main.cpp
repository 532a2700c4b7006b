// reducer-cli: loads a project file as the window does, optionally runs the
// gear search, and prints the figures as a report or as JSON; -o saves the
// project as the window's save command would, -o - writes it on standard
// output instead of the report. Any failure to write an output is an error.

#include "projectfile.h"
#include "qttranslations.h"
#include "reducer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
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

// The values of one actGearsResult, named and ordered as its parameters; the
// first four are tooth counts.
constexpr int gearValueCount = 15;
constexpr int toothCountValues = 4;
const std::array<const char *, gearValueCount> gearKeys = {
    "Z1", "Z2", "Z3", "Z4", "m1", "m2", "minM1", "minM2", "b12", "b34", "calculatedReducRatio",
    "r1", "r2", "r3", "r4"};
using GearResult = std::array<double, gearValueCount>;

using Figure = double (Reducer::*)() const;

// The power chain: one row per quantity, one column per shaft, as the window's
// power tab shows it; the JSON key is the shaft's prefix and the row's name.
const char *const shaftPrefixes[] = {"mS", "lS", "w"};
const struct {
    const char *caption;
    const char *name;
    Figure shafts[3];
} shaftRows[] = {
    {"Puissance (W)", "Pwr", {&Reducer::getMSPwr, &Reducer::getLSPwr, &Reducer::getWPwr}},
    {"Fréq d'entrée (rad/s)",
     "InputFreq",
     {&Reducer::getMSInputFreq, &Reducer::getLSInputFreq, &Reducer::getWInputFreq}},
    {"Fréq de sortie (rad/s)",
     "OutputFreq",
     {&Reducer::getMSOutputFreq, &Reducer::getLSOutputFreq, &Reducer::getWOutputFreq}},
    {"Rapport de réduction",
     "ReducRatio",
     {&Reducer::getMSReducRatio, &Reducer::getLSReducRatio, &Reducer::getWReducRatio}},
    {"Couple nominal",
     "RatedTorque",
     {&Reducer::getMSRatedTorque, &Reducer::getLSRatedTorque, &Reducer::getWRatedTorque}},
};
const struct {
    const char *caption;
    const char *key;
    Figure value;
    int decimals;
} chainFigures[] = {
    {"Rapport de réduction :", "totalReduc", &Reducer::getTotalReduc, 5},
    {"Masse considérée (kg) :", "calcLoadMass", &Reducer::getCalcLoadMass, 2},
    {"Poids de la charge (N) :", "loadWeight", &Reducer::getLoadWeight, 2},
    {"Rayon max du tambour (mm) :", "maxSpoolRad", &Reducer::getMaxSpoolRad, 2},
};

// What the engine announced, kept as the window keeps it in its labels.
struct Announced {
    GearResult gears{};
    QList<GearResult> searchResults;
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

int inputCount(const ProjectInputValues &inputs, const char *key)
{
    return int(projectInputValue(inputs, key));
}

void verifyTypedSet(Reducer &reducer, const ProjectInputValues &inputs)
{
    reducer.actVerifGearsInput(inputCount(inputs, "veGears_Z1"), inputCount(inputs, "veGears_Z2"),
                               inputCount(inputs, "veGears_Z3"), inputCount(inputs, "veGears_Z4"));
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

QJsonValue jsonNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return value;
}

QJsonValue jsonGearValue(const GearResult &result, int index)
{
    return index < toothCountValues ? QJsonValue(int(result[index])) : jsonNumber(result[index]);
}

QJsonObject jsonInputs(const ProjectInputValues &inputs)
{
    QJsonObject json;
    for (int i = 0; i < projectInputCount; ++i) {
        const ProjectInput &input = projectInputs[i];
        switch (input.kind) {
        case ProjectValueKind::Integer:
            json[QLatin1String(input.key)] = int(inputs[i]);
            break;
        case ProjectValueKind::Decimal:
            json[QLatin1String(input.key)] = jsonNumber(inputs[i]);
            break;
        case ProjectValueKind::Flag:
            json[QLatin1String(input.key)] = inputs[i] != 0;
            break;
        }
    }
    return json;
}

QJsonObject jsonPower(const Reducer &reducer)
{
    QJsonObject json;
    for (const auto &figure : chainFigures)
        json[QLatin1String(figure.key)] = jsonNumber((reducer.*figure.value)());
    for (const auto &row : shaftRows) {
        for (int shaft = 0; shaft < 3; ++shaft)
            json[QLatin1String(shaftPrefixes[shaft]) + QLatin1String(row.name)] =
                jsonNumber((reducer.*row.shafts[shaft])());
    }
    return json;
}

QJsonObject jsonReport(const Reducer &reducer, const Announced &announced,
                       const ProjectInputValues &inputs, bool withTrace)
{
    QJsonObject gears;
    for (int i = 0; i < gearValueCount; ++i)
        gears[QLatin1String(gearKeys[i])] = jsonGearValue(announced.gears, i);

    QJsonObject json{
        {"inputs", jsonInputs(inputs)},
        {"power", jsonPower(reducer)},
        {"gears", gears},
        {"verification", QJsonObject{{"alignTolerance", jsonNumber(announced.alignTolerance)},
                                     {"reducRatio", jsonNumber(announced.reducRatio)},
                                     {"alignDifference", jsonNumber(announced.alignDifference)},
                                     {"gotReducRatio", jsonNumber(announced.gotReducRatio)},
                                     {"alignToleranceOK", announced.alignToleranceOK},
                                     {"reducRatioOk", announced.reducRatioOk}}},
    };
    if (withTrace) {
        QJsonArray trace;
        for (const GearResult &result : announced.searchResults) {
            QJsonArray values;
            for (int i = 0; i < gearValueCount; ++i)
                values.append(jsonGearValue(result, i));
            trace.append(values);
        }
        json[QLatin1String("trace")] = trace;
    }
    return json;
}

// Numbers as the window shows them: fixed notation, a point, no grouping.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString gearValueText(const GearResult &result, int index)
{
    if (index < toothCountValues)
        return QString::number(int(result[index]));
    return fixed(result[index], qstrcmp(gearKeys[index], "calculatedReducRatio") == 0 ? 6 : 2);
}

QString gearLine(const GearResult &result)
{
    QStringList values;
    for (int i = 0; i < gearValueCount; ++i)
        values << QStringLiteral("%1=%2").arg(QLatin1String(gearKeys[i]), gearValueText(result, i));
    return values.join(QLatin1Char(' '));
}

QString conformity(bool ok)
{
    return ok ? QStringLiteral("conforme") : QStringLiteral("non conforme");
}

QString textReport(const Reducer &reducer, const Announced &announced,
                   const ProjectInputValues &inputs, bool withTrace)
{
    QString text;
    const auto row = [&text](const QString &caption, const QStringList &cells) {
        text += QStringLiteral("  %1").arg(caption, -28);
        for (const QString &cell : cells)
            text += QStringLiteral("%1").arg(cell, 18);
        text += QLatin1Char('\n');
    };

    text += QStringLiteral("Chaîne de puissance\n");
    row(QString(), {QStringLiteral("Arbre moteur"), QStringLiteral("Arbre inférieur"),
                    QStringLiteral("Treuil")});
    for (const auto &shaftRow : shaftRows) {
        QStringList cells;
        for (Figure figure : shaftRow.shafts)
            cells << fixed((reducer.*figure)(), 2);
        row(QString::fromUtf8(shaftRow.caption), cells);
    }
    text += QLatin1Char('\n');
    for (const auto &figure : chainFigures)
        row(QString::fromUtf8(figure.caption), {fixed((reducer.*figure.value)(), figure.decimals)});

    text += QStringLiteral("\nMeilleur jeu d'engrenages\n");
    for (int i = 0; i < gearValueCount; ++i)
        row(QLatin1String(gearKeys[i]), {gearValueText(announced.gears, i)});

    text += QStringLiteral("\nVérification du jeu Z1=%1 Z2=%2 Z3=%3 Z4=%4\n")
                .arg(inputCount(inputs, "veGears_Z1"))
                .arg(inputCount(inputs, "veGears_Z2"))
                .arg(inputCount(inputs, "veGears_Z3"))
                .arg(inputCount(inputs, "veGears_Z4"));
    row(QString(), {QStringLiteral("attendu"), QStringLiteral("obtenu")});
    row(QStringLiteral("Réduction"),
        {fixed(announced.reducRatio, 5), fixed(announced.gotReducRatio, 5),
         conformity(announced.reducRatioOk)});
    row(QStringLiteral("Différence d'alignement (mm)"),
        {fixed(announced.alignTolerance, 2), fixed(announced.alignDifference, 2),
         conformity(announced.alignToleranceOK)});

    if (withTrace) {
        text += QStringLiteral("\nJeux retenus pendant la recherche\n");
        for (const GearResult &result : announced.searchResults)
            text += QStringLiteral("  ") + gearLine(result) + QLatin1Char('\n');
    }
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
} // namespace

int main(int argc, char **argv)
{
    holdClosedStreams();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("reducer-cli"));
    installQtTranslations(application);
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
    parser.addOptions({helpOption, searchOption, traceOption, jsonOption, outputOption});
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

    const QString projectName = parser.positionalArguments().constFirst();
    const ProjectRead read = readProjectFile(projectName);
    if (!read.status.ok())
        return fileError(read.status, projectName);
    const QString &text = read.text;
    const ProjectInputValues inputs = loadProjectInputs(text);

    Reducer reducer;
    Announced announced;
    bool searching = false;
    QObject::connect(
        &reducer, &Reducer::actGearsResult,
        [&](int Z1, int Z2, int Z3, int Z4, double m1, double m2, double minM1, double minM2,
            double b12, double b34, double calculatedReducRatio, double r1, double r2, double r3,
            double r4) {
            announced.gears = {
                double(Z1), double(Z2), double(Z3),           double(Z4), m1, m2, minM1, minM2,
                b12,        b34,        calculatedReducRatio, r1,         r2, r3, r4};
            if (searching)
                announced.searchResults.append(announced.gears);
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
        verifyTypedSet(reducer, inputs);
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

    const bool withTrace = parser.isSet(traceOption);
    if (parser.isSet(jsonOption))
        return finish(QJsonDocument(jsonReport(reducer, announced, inputs, withTrace)).toJson());
    return finish(textReport(reducer, announced, inputs, withTrace).toUtf8());
}
