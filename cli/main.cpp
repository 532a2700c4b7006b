// reducer-cli: loads a project file as the window does, optionally runs the
// gear search and lists the most compact gear sets, and prints the figures as
// a report or as JSON; -o saves the project as the window's save command would.

#include "projectfile.h"
#include "qttranslations.h"
#include "reducer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#else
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

// An alternative's values, the gear set's keys as in "gears" with its coefficients, then its
// figures; a caption and a number of decimals for the report's table.
constexpr int alternativesLimit = 1000;
const struct {
    const char *key;
    int GearSet::*count;
    double GearSet::*value;
} alternativeSetValues[] = {
    {"Z1", &GearSet::Z1, nullptr},
    {"Z2", &GearSet::Z2, nullptr},
    {"Z3", &GearSet::Z3, nullptr},
    {"Z4", &GearSet::Z4, nullptr},
    {"m1", nullptr, &GearSet::m1},
    {"m2", nullptr, &GearSet::m2},
    {"minM1", nullptr, &GearSet::minM1},
    {"minM2", nullptr, &GearSet::minM2},
    {"b12", nullptr, &GearSet::b12},
    {"b34", nullptr, &GearSet::b34},
    {"calculatedReducRatio", nullptr, &GearSet::calculatedReducRatio},
    {"r1", nullptr, &GearSet::r1},
    {"r2", nullptr, &GearSet::r2},
    {"r3", nullptr, &GearSet::r3},
    {"r4", nullptr, &GearSet::r4},
    {"k1", nullptr, &GearSet::k1},
    {"k2", nullptr, &GearSet::k2},
};
const struct {
    const char *key;
    const char *caption;
    double Alternative::*value;
    int decimals;
} alternativeFigures[] = {
    {"radiusSum", "Σr (mm)", &Alternative::radiusSum, 2},
    {"centreDistance1", "entraxe 1 (mm)", &Alternative::centreDistance1, 2},
    {"centreDistance2", "entraxe 2 (mm)", &Alternative::centreDistance2, 2},
    {"overallRatio", "rapport i", &Alternative::overallRatio, 4},
    {"ratioShortfall", "écart (%)", &Alternative::ratioShortfall, 3},
    {"mass", "masse (kg)", &Alternative::mass, 3},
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

void print(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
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

QJsonArray jsonAlternatives(const QVector<Alternative> &alternatives)
{
    QJsonArray list;
    for (const Alternative &alternative : alternatives) {
        QJsonObject json;
        for (const auto &entry : alternativeSetValues) {
            json[QLatin1String(entry.key)] = entry.count
                                                 ? QJsonValue(alternative.gears.*entry.count)
                                                 : jsonNumber(alternative.gears.*entry.value);
        }
        for (const auto &figure : alternativeFigures)
            json[QLatin1String(figure.key)] = jsonNumber(alternative.*figure.value);
        list.append(json);
    }
    return list;
}

QJsonObject jsonReport(const Reducer &reducer, const Announced &announced,
                       const ProjectInputValues &inputs, bool withTrace,
                       const QVector<Alternative> *alternatives)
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
    if (alternatives)
        json[QLatin1String("alternatives")] = jsonAlternatives(*alternatives);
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

// One line per alternative, most compact first.
QString alternativesTable(const QVector<Alternative> &alternatives)
{
    QString text = QStringLiteral("\nVariantes, de la plus compacte à la moins compacte\n");
    QStringList header = {QStringLiteral("n°"), QStringLiteral("Z1"), QStringLiteral("Z2"),
                          QStringLiteral("Z3"), QStringLiteral("Z4"), QStringLiteral("m1"),
                          QStringLiteral("m2"), QStringLiteral("k1"), QStringLiteral("k2")};
    for (const auto &figure : alternativeFigures)
        header << QString::fromUtf8(figure.caption);
    // Each column as wide as its title, and at least as wide as a tooth count or a module.
    const auto line = [&text, &header](const QStringList &cells) {
        for (int i = 0; i < cells.size(); ++i)
            text += QStringLiteral("%1").arg(cells[i], std::max(int(header[i].size()), 6) + 2);
        text += QLatin1Char('\n');
    };
    line(header);
    for (int i = 0; i < alternatives.size(); ++i) {
        const Alternative &a = alternatives[i];
        const GearSet &g = a.gears;
        QStringList cells = {QString::number(i + 1), QString::number(g.Z1), QString::number(g.Z2),
                             QString::number(g.Z3),  QString::number(g.Z4), fixed(g.m1, 2),
                             fixed(g.m2, 2),         fixed(g.k1, 3),        fixed(g.k2, 3)};
        for (const auto &figure : alternativeFigures)
            cells << fixed(a.*figure.value, figure.decimals);
        line(cells);
    }
    if (alternatives.isEmpty())
        text += QStringLiteral("  Aucun jeu ne passe les tests de la recherche.\n");
    return text;
}

QString textReport(const Reducer &reducer, const Announced &announced,
                   const ProjectInputValues &inputs, bool withTrace,
                   const QVector<Alternative> *alternatives)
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

int fileError(const QString &message, const QString &fileName, const QString &reason)
{
    print(stderr, QStringLiteral("%1: %2 %3 : %4\n")
                      .arg(QCoreApplication::applicationName(), message, fileName, reason)
                      .toUtf8());
    return failureStatus;
}
} // namespace

int main(int argc, char **argv)
{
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
        QStringLiteral("Enregistre le projet (entrées et meilleur jeu) dans <OUT.cgp>."),
        QStringLiteral("OUT.cgp"));
    const QCommandLineOption alternativesOption(
        QStringLiteral("alternatives"),
        QStringLiteral("Donne aussi les <N> jeux les plus compacts qui passent les tests de la "
                       "recherche (1 à %1).")
            .arg(alternativesLimit),
        QStringLiteral("N"));
    parser.addOptions(
        {helpOption, searchOption, traceOption, jsonOption, outputOption, alternativesOption});
    parser.addPositionalArgument(QStringLiteral("PROJECT.cgp"),
                                 QStringLiteral("Le fichier projet à charger."));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser, parser.errorText());
    if (parser.isSet(helpOption)) {
        print(stdout, parser.helpText().toUtf8());
        return 0;
    }
    if (parser.positionalArguments().size() != 1)
        return usageError(parser, QStringLiteral("un fichier projet, et un seul, est attendu"));

    int alternativesCount = 0;
    if (parser.isSet(alternativesOption)) {
        bool number = false;
        alternativesCount = parser.value(alternativesOption).toInt(&number);
        if (!number || alternativesCount < 1 || alternativesCount > alternativesLimit)
            return usageError(
                parser,
                QStringLiteral("--alternatives attend un nombre de 1 à %1").arg(alternativesLimit));
    }

    const QString projectName = parser.positionalArguments().constFirst();
    QString text;
    QString reason;
    if (!readProjectFile(projectName, &text, &reason))
        return fileError(QStringLiteral("Impossible d'ouvrir le fichier"), projectName, reason);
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

    if (parser.isSet(outputOption)) {
        const QString outputName = parser.value(outputOption);
        const ProjectWrite written = reducer.saveProject(outputName, inputs, &reason);
        if (written == ProjectWrite::OpenFailed)
            return fileError(QStringLiteral("Impossible d'ouvrir le fichier"), outputName, reason);
        if (written == ProjectWrite::WriteFailed)
            return fileError(QStringLiteral("Impossible d'écrire le fichier"), outputName, reason);
    }

    QVector<Alternative> alternatives;
    if (alternativesCount > 0)
        alternatives = reducer.alternatives(alternativesCount);
    const QVector<Alternative> *listed = alternativesCount > 0 ? &alternatives : nullptr;

    const bool withTrace = parser.isSet(traceOption);
    if (parser.isSet(jsonOption))
        print(stdout,
              QJsonDocument(jsonReport(reducer, announced, inputs, withTrace, listed)).toJson());
    else
        print(stdout, textReport(reducer, announced, inputs, withTrace, listed).toUtf8());
    return 0;
}
