// reducer-cli, run as a child process on project files made in a temporary
// directory: its JSON figures, the search and its trace, the saved file, the
// report, its exit statuses and what it writes on stderr.

#include "boundedwait.h"
#include "projectfile.h"
#include "projectfixture.h"
#include "reducer.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

namespace {
// Outcome of one child process. The status stays at -1 unless the program ended by itself in time,
// so a crash or a timeout differs from the statuses 0 to 4 that the tests expect.
struct Run {
    int status = -1;
    QByteArray out;
    QString err;

    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

// Runs one program to its end in `directory` and collects its status and both streams. The program
// may be the tool itself, bash or script(1), so nothing here depends on the tool's options. Names
// in `unset` are taken out of the child's environment, not out of the test's own.
Run runProgram(const QString &program, const QStringList &arguments, const QString &directory,
               const QStringList &unset = {})
{
    // QProcess gathers both streams while it waits, so the child cannot block on a full pipe, even
    // with a long JSON report.
    QProcess process;
    process.setWorkingDirectory(directory);
    // The tests silence the engine's diagnostics for everyone; the tool must
    // do it by itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    // Lets a test reproduce a poorer environment, such as a session without a display. Removing a
    // name that is not set changes nothing.
    for (const QString &name : unset)
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A child that reads its standard input meets the end of it at once instead of waiting for
    // text that nobody will type.
    process.closeWriteChannel();
    Run run;
    // Both conditions are needed: exitCode() has a meaning only once the process has finished, and
    // only when it was not ended by a signal or a crash.
    if (finishedInTime(process) && process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    // The streams are read whatever the outcome, so that a failing test can still show what the
    // program said before it stopped.
    run.out = process.readAllStandardOutput();
    // The messages hold French accents and quotation marks, which the tests compare with their own
    // literals, so the bytes are decoded as UTF-8 and not by the locale.
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Exact, and readable in a failure message. The C library keeps the sign of a
// zero, which Qt's own formatting drops.
QString exact(double value)
{
    // The longest text takes 24 characters: a sign, one digit, the point, 16 digits, then e, its
    // sign and three digits. With the final zero that makes 25, which fits in 32.
    char text[32];
    // Seventeen significant digits tell any two different finite doubles apart, so comparing two
    // such texts is as strict as comparing the numbers, and a failure shows both in full.
    std::snprintf(text, sizeof text, "%.17g", value);
    return QString::fromLatin1(text);
}

// The keys of a traced gear set's values, in actGearsResult's order.
const char *const traceKeys[] = {
    "Z1", "Z2", "Z3", "Z4", "m1", "m2", "minM1", "minM2", "b12", "b34", "calculatedReducRatio",
    "r1", "r2", "r3", "r4"};

// Gives a traced set the same keys as the "gears" object, so that the two can be compared whole. A
// set must hold exactly the 15 values of traceKeys; with 14 or 16 the result is an empty object,
// which matches no real gear set.
QJsonObject tracedSet(const QJsonValue &traced)
{
    const QJsonArray values = traced.toArray();
    QJsonObject set;
    // The second bound keeps an overlong array from reading past traceKeys; the size is judged
    // after the loop.
    for (int i = 0; i < values.size() && i < int(std::size(traceKeys)); ++i)
        set[QLatin1String(traceKeys[i])] = values[i];
    return values.size() == int(std::size(traceKeys)) ? set : QJsonObject();
}

// Sum of the four pitch radii, by which the search ranks its sets. For 23/133/17/61 with modules
// 1.5 and 3 it is 17.25 + 99.75 + 25.5 + 91.5 = 234 mm. A missing radius counts as 0, so the empty
// object of a malformed trace gives 0 and fails the comparison.
double radiusSum(const QJsonObject &set)
{
    return set["r1"].toDouble() + set["r2"].toDouble() + set["r3"].toDouble() +
           set["r4"].toDouble();
}
} // namespace

// Each private slot is a test that Qt Test finds by name, and a slot ending in _data fills the
// rows for the test of the same name. init() and cleanup() surround each row as well as each plain
// test, so no file made for one is seen by the next. Most tests write a project into that
// directory, run the tool on it, then compare its status, streams and files with figures worked
// out here or by the engine in this process.
class TstCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultFigures();
    void loadsInputsAsWindow();
    void nonFiniteValues();
    void searchResult();
    void searchTrace();
    void alternatives();
    void conformingSearch_data();
    void conformingSearch();
    void conformingListShortfall_data();
    void conformingListShortfall();
    void savesWindowFile_data();
    void savesWindowFile();
    void report();
    void analysis();
    void shaftsRated();
    void analysisBeforeAnySearch();
    void designChecks();
    void staleSetChecks();
    void checkExitStatus_data();
    void checkExitStatus();
    void verdictWithoutAnalysis();
    void coaxialAndWinch();
    void coaxialAndWinchFromProjectSettings();
    void diameterCaptions_data();
    void diameterCaptions();
    void refusedSettingsNamed();
    void unknownEntriesKept();
    void drawingWithoutDisplay();
    void help();
    void shippedExamplesChecked_data();
    void shippedExamplesChecked();
    void paintingLibrariesOnlyWhenPainting_data();
    void paintingLibrariesOnlyWhenPainting();
    void paintingToolMissing();
    void nothingToDraw_data();
    void nothingToDraw();
    void badUsage_data();
    void badUsage();
    void outputOptionRules_data();
    void outputOptionRules();
    void fileErrors_data();
    void fileErrors();
    void progressOnlyOnTerminal();
    void specialFiles_data();
    void specialFiles();
    void outputThroughStandardStream_data();
    void outputThroughStandardStream();
    void projectOnStdout_data();
    void projectOnStdout();
    void outputErrors_data();
    void outputErrors();

private:
    // Runs the tool inside the test's own directory, so a bare name such as "a.cgp" among the
    // arguments means a file there, and so does a relative output name.
    Run run(const QStringList &arguments, const QStringList &unset = {}) const
    {
        return runProgram(QStringLiteral(REDUCER_CLI), arguments, dir->path(), unset);
    }
    // Full name of a file in the test's directory; the file need not exist.
    QString path(const QString &name) const { return dir->filePath(name); }
    // The default project with each change's first text replaced by its second.
    using Changes = QList<QPair<QByteArray, QByteArray>>;
    // The default project with `changes`, and `settings` entries after its results.
    QString project(const QString &name, const Changes &changes = {},
                    const QByteArray &settings = {}) const;

    // Held by pointer because a QTemporaryDir cannot be pointed at another place: init() makes a
    // new one and cleanup() drops it. Outside a test it is null, so run(), path() and project()
    // must not be called there.
    std::unique_ptr<QTemporaryDir> dir;
};

// When the check below fails, Qt Test does not run the test itself, so the tests can use the
// directory without asking again.
void TstCli::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

// Runs after a failed test too. Destroying the object removes the directory with everything the
// tool has written into it.
void TstCli::cleanup()
{
    dir.reset();
}

// Writes the project and returns its full name, ready to be an argument. The changes are applied
// in order, each to the result of the one before, and each replaces every occurrence of its text;
// a text that is not found leaves the project as it was. Writing the same name again replaces the
// earlier file.
QString TstCli::project(const QString &name, const Changes &changes,
                        const QByteArray &settings) const
{
    QByteArray text = defaultProject();
    for (const auto &[from, to] : changes)
        text.replace(from, to);
    // The settings go after the results section, where an entry needs its own semicolon and line
    // end, as in "mechanismGroup=5;\n".
    writeFile(path(name), text + settings);
    return path(name);
}

// The figures of the default project without a search, checked in three ways: against values
// worked by hand, against the engine run in this process, and by the full list of keys.
void TstCli::defaultFigures()
{
    const Run result = run({QStringLiteral("--json"), project(QStringLiteral("default.cgp"))});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    const QJsonObject json = result.json();

    const QJsonObject power = json["power"].toObject();
    // By hand: 550 W through two stages at 0.95 each leaves 496.375 W. Over the 64.746 N·m below
    // that is 7.6665 rad/s, and 7.6665 over the motor's 157.08 rad/s is 0.0488064.
    QVERIFY(std::abs(power["totalReduc"].toDouble() - 0.0488064) < 1e-7);
    // Radius at the middle of the fourth layer of a 4 mm rope on a 60 mm drum: 30 + 3.5·4 = 44 mm.
    QCOMPARE(power["maxSpoolRad"].toDouble(), 44.0);
    // The 100 kg load times the safety coefficient 1.5; its weight is then 150·9.81 = 1471.5 N,
    // and at 44 mm it asks for 1471.5·0.044 = 64.746 N·m.
    QCOMPARE(power["calcLoadMass"].toDouble(), 150.0);
    QCOMPARE(power["loadWeight"].toDouble(), 1471.5);
    QCOMPARE(power["wRatedTorque"].toDouble(), 64.746);
    QVERIFY(std::abs(power["lSRatedTorque"].toDouble() - 15.849088) < 1e-6);
    // The complete list: four single figures and five for each of three shafts, 19 in all. A
    // figure added to or dropped from the JSON fails the test until this list follows.
    QStringList powerKeys = {"calcLoadMass", "loadWeight", "maxSpoolRad", "totalReduc"};
    for (const char *shaft : {"mS", "lS", "w"}) {
        for (const char *figure : {"Pwr", "InputFreq", "OutputFreq", "ReducRatio", "RatedTorque"})
            powerKeys << QLatin1String(shaft) + QLatin1String(figure);
    }
    // QJsonObject gives its keys sorted, so the expected list has to be sorted before the two are
    // compared.
    powerKeys.sort();
    QCOMPARE(power.keys(), powerKeys);
    // Every double comes back to the very bits the engine computed.
    Reducer reducer;
    // The same eight inputs as the default project, in calcPower's order. They are typed again
    // here, so a change to the project's defaults must be made in this call too.
    reducer.calcPower(550, 1500, 100, 1.5, 15, 4, 80, 60);
    QCOMPARE(exact(power["totalReduc"].toDouble()), exact(reducer.getTotalReduc()));
    QCOMPARE(exact(power["lSReducRatio"].toDouble()), exact(reducer.getLSReducRatio()));

    const QJsonObject inputs = json["inputs"].toObject();
    QStringList inputKeys;
    // Built from the engine's own table of inputs, so an input added there is expected in the JSON
    // without a change here.
    for (const ProjectInput &input : projectInputs)
        inputKeys << QLatin1String(input.key);
    inputKeys.sort();
    QCOMPARE(inputs.keys(), inputKeys);
    QCOMPARE(inputs["motorPwr"].toInt(), 550);
    QCOMPARE(inputs["safetyCoef"].toDouble(), 1.5);
    // Comparing with a QJsonValue checks the type as well: a 0 or a missing entry would not equal
    // false.
    QCOMPARE(inputs["considerGearsAlignTolerance"], QJsonValue(false));

    const QJsonObject gears = json["gears"].toObject();
    // No search was asked for, so these are the figures the set has before any result, with
    // modules still at zero.
    QCOMPARE(gears["Z1"].toInt(), 999990);
    QCOMPARE(gears["r4"].toDouble(), 999.0);
    QCOMPARE(gears["m1"].toDouble(), 0.0);

    // The typed set is all zeros: its ratio is 0/0, and with no modules the
    // centre distances agree.
    const QJsonObject verification = json["verification"].toObject();
    QCOMPARE(verification["alignTolerance"].toDouble(), 5.0);
    QCOMPARE(exact(verification["reducRatio"].toDouble()), exact(reducer.getTotalReduc()));
    // JSON has no notation for a value that is not a number, so the tool writes the word as a
    // string.
    QCOMPARE(verification["gotReducRatio"], QJsonValue(QStringLiteral("nan")));
    QCOMPARE(verification["alignDifference"].toDouble(), 0.0);
    QCOMPARE(verification["alignToleranceOK"], QJsonValue(true));
    // A ratio that is not a number compares as neither below nor above the required one, and the
    // verification must count it as not met.
    QCOMPARE(verification["reducRatioOk"], QJsonValue(false));
    QVERIFY(!json.contains(QLatin1String("trace")));
}

// One input out of range, one with a decimal too many, one left empty and one flag that is neither
// 0 nor 1. The tool has to bring each to the value the window would show.
void TstCli::loadsInputsAsWindow()
{
    const Run result =
        run({QStringLiteral("--json"),
             project(QStringLiteral("odd.cgp"),
                     {{"motorPwr=550;", "motorPwr=99999;"},
                      {"loadMass=100;", "loadMass=2.15;"},
                      {"minModule=0.5;", "minModule=;"},
                      {"considerGearsAlignTolerance=0;", "considerGearsAlignTolerance=2;"}})});
    QCOMPARE(result.status, 0);
    const QJsonObject json = result.json();
    const QJsonObject inputs = json["inputs"].toObject();
    // 99999 is brought down to the upper bound, not refused.
    QCOMPARE(inputs["motorPwr"].toInt(), 5000);
    // One decimal is kept. The double nearest to 2.15 lies just below it, so it rounds to 2.1 and
    // not to 2.2.
    QCOMPARE(inputs["loadMass"].toDouble(), 2.1);
    // An empty value leaves the input at its default.
    QCOMPARE(inputs["minModule"].toDouble(), 0.5);
    // Any value other than 0 ticks the box; here it is 2.
    QCOMPARE(inputs["considerGearsAlignTolerance"], QJsonValue(true));
    // The power chain is computed from the bounded values.
    QCOMPARE(json["power"].toObject()["mSPwr"].toDouble(), 5000.0);
}

// A motor at rest makes the required ratio a division by zero, and a huge module makes a centre
// distance overflow. The tool must still succeed and write each result that is no finite number as
// a string.
void TstCli::nonFiniteValues()
{
    const Run result =
        run({QStringLiteral("--json"),
             project(QStringLiteral("still.cgp"), {{"motorSpeed=1500;", "motorSpeed=0;"},
                                                   {"veGears_Z4=0;", "veGears_Z4=10;"},
                                                   {"m2=0;", "m2=-1e+308;"}})});
    QCOMPARE(result.status, 0);
    const QJsonObject json = result.json();
    const QJsonObject power = json["power"].toObject();
    // The winch's speed over a motor speed of 0.
    QCOMPARE(power["totalReduc"], QJsonValue(QStringLiteral("inf")));
    QCOMPARE(power["mSRatedTorque"], QJsonValue(QStringLiteral("inf")));
    // 0/0, which is not a number, where the two figures above are a positive number over 0.
    QCOMPARE(power["mSReducRatio"], QJsonValue(QStringLiteral("nan")));
    const QJsonObject verification = json["verification"].toObject();
    QCOMPARE(verification["reducRatio"], QJsonValue(QStringLiteral("inf")));
    // The difference is stage 2's centre distance less stage 1's. Ten teeth times a module of
    // -1e308 is -1e309, past the largest double of about 1.8e308, so it becomes minus infinity.
    QCOMPARE(verification["alignDifference"], QJsonValue(QStringLiteral("-inf")));
    // The module itself is finite, so it stays a JSON number.
    QCOMPARE(json["gears"].toObject()["m2"].toDouble(), -1e308);
}

// Two things come out of a run with --search: the best set, under "gears", and the check of the
// typed teeth with the modules found. The typed 23 and 133 equal the best set's first stage on
// purpose, so the verification has one stage to measure.
void TstCli::searchResult()
{
    const Run result =
        run({QStringLiteral("--search"), QStringLiteral("--json"),
             project(QStringLiteral("default.cgp"),
                     {{"veGears_Z1=0;", "veGears_Z1=23;"}, {"veGears_Z2=0;", "veGears_Z2=133;"}})});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    const QJsonObject json = result.json();
    const QJsonObject gears = json["gears"].toObject();
    QCOMPARE(gears["Z1"].toInt(), 23);
    QCOMPARE(gears["Z2"].toInt(), 133);
    QCOMPARE(gears["Z3"].toInt(), 17);
    QCOMPARE(gears["Z4"].toInt(), 61);
    QCOMPARE(gears["m1"].toDouble(), 1.5);
    QCOMPARE(gears["m2"].toDouble(), 3.0);
    QCOMPARE(gears["b12"].toDouble(), 15.0);
    QCOMPARE(gears["b34"].toDouble(), 30.0);
    // 23·17 = 391 over 133·61 = 8113. The comparison is to the bit, so the expected value is a
    // single division of whole numbers and not a product of two rounded quotients.
    QCOMPARE(exact(gears["calculatedReducRatio"].toDouble()), exact(391.0 / 8113));
    QVERIFY(!json.contains(QLatin1String("trace")));

    // Verified again with the new modules: the typed 23, 133, 0, 0 leaves
    // stage 1's centre distance, 117, against nothing.
    const QJsonObject verification = json["verification"].toObject();
    // Stage 1 gives 1.5·(23 + 133)/2 = 117 mm and stage 2 has no teeth, so the difference, stage 2
    // less stage 1, is negative.
    QCOMPARE(verification["alignDifference"].toDouble(), -117.0);
    QCOMPARE(verification["alignToleranceOK"], QJsonValue(false));
}

// The trace holds the starting state, then each set that replaced the one before. Its first entry
// is all zeros and its last is the result.
void TstCli::searchTrace()
{
    const Run result = run({QStringLiteral("--search"), QStringLiteral("--trace"),
                            QStringLiteral("--json"), project(QStringLiteral("default.cgp"))});
    QCOMPARE(result.status, 0);
    const QJsonObject json = result.json();
    const QJsonArray trace = json["trace"].toArray();
    QCOMPARE(trace.size(), 12);
    for (const QJsonValue &value : trace[0].toArray())
        QCOMPARE(value.toDouble(), 0.0);
    // Radius sums of the eleven sets after the starting one. They go down or stay equal, since a
    // set can replace another of the same size, and they end at the best set's 234 mm.
    const QList<double> sums = {315, 315, 292.5, 292.5, 280, 280, 280, 280, 262.5, 262.5, 234};
    // Shifted by one, because entry 0 is the starting state.
    for (int i = 0; i < sums.size(); ++i)
        QCOMPARE(radiusSum(tracedSet(trace[i + 1])), sums[i]);

    // The last one is the best set, in actGearsResult's order.
    QCOMPARE(tracedSet(trace.last()), json["gears"].toObject());
}

// Checks the list three times over: its keys and first sets in the JSON, each of its numbers
// against the engine, and the table of the text report.
void TstCli::alternatives()
{
    const Run result =
        run({QStringLiteral("--search"), QStringLiteral("--alternatives"), QStringLiteral("20"),
             QStringLiteral("--json"), project(QStringLiteral("default.cgp"))});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    const QJsonObject json = result.json();
    const QJsonArray list = json["alternatives"].toArray();
    QCOMPARE(list.size(), 20);

    // The gear set's keys as in "gears", its coefficients, its figures.
    const QJsonObject gears = json["gears"].toObject();
    // A listed set carries the same keys as "gears" and these nine more. The comparison is exact,
    // so a figure added to the list must be added here.
    QStringList keys = gears.keys();
    keys << "k1"
         << "k2"
         << "radiusSum"
         << "centreDistance1"
         << "centreDistance2"
         << "overallRatio"
         << "ratioShortfall"
         << "mass"
         << "commonShiftSum";
    keys.sort();
    const QJsonObject first = list[0].toObject();
    QCOMPARE(first.keys(), keys);
    // The first is the search's result; 23/137/18/62 comes within the first five.
    for (const QString &key : gears.keys())
        QCOMPARE(first[key], gears[key]);
    // Stays at -1 when the set is not among the first five. Index 0 belongs to the search's
    // result, which is why the check below asks for more than 0.
    int lighter = -1;
    for (int i = 0; i < 5; ++i) {
        const QJsonObject set = list[i].toObject();
        if (set["Z1"].toInt() == 23 && set["Z2"].toInt() == 137 && set["Z3"].toInt() == 18 &&
            set["Z4"].toInt() == 62)
            lighter = i;
    }
    QVERIFY(lighter > 0);

    // Every number is the engine's, to the bit.
    Reducer reducer;
    reducer.calcPower(550, 1500, 100, 1.5, 15, 4, 80, 60);
    // The default project's search bounds in actGearsInput's order, typed again here like the
    // inputs of calcPower. Both calls come before alternatives(), which searches with the required
    // ratio of the first and the bounds of the second.
    reducer.actGearsInput(17, 250, 0.5, 5, 0.5, 250, 5, 14, 25, 35, false);
    const QVector<Alternative> engine = reducer.alternatives(20);
    // The rows are matched by rank, so a different order fails as surely as a different number.
    // The list was checked above to hold 20 sets, as many as were asked of the engine.
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject set = list[i].toObject();
        const Alternative &a = engine[i];
        QCOMPARE(set["Z2"].toInt(), a.gears.Z2);
        QCOMPARE(exact(set["k2"].toDouble()), exact(a.gears.k2));
        QCOMPARE(exact(set["minM1"].toDouble()), exact(a.gears.minM1));
        QCOMPARE(exact(set["radiusSum"].toDouble()), exact(a.radiusSum));
        QCOMPARE(exact(set["ratioShortfall"].toDouble()), exact(a.ratioShortfall));
        QCOMPARE(exact(set["mass"].toDouble()), exact(a.mass));
        // Without the tolerance both centre distances are equal: no shift needed.
        QVERIFY(std::abs(set["commonShiftSum"].toDouble()) < 1e-9);
    }

    // The report's table, most compact first.
    const Run text = run({QStringLiteral("--alternatives"), QStringLiteral("2"),
                          project(QStringLiteral("default.cgp"))});
    QCOMPARE(text.status, 0);
    const QStringList lines = QString::fromUtf8(text.out).split(QLatin1Char('\n'));
    // The whole line has to match. indexOf() gives -1 when it is absent, and 0 is refused as well
    // because the table does not open the report.
    const int title =
        lines.indexOf(QStringLiteral("Variantes, de la plus compacte à la moins compacte"));
    QVERIFY(title > 0);
    // The title is followed by the columns' names, then by the sets. In the first row, after the
    // rank, the teeth, the modules and the two coefficients, stand the radius sum 234, the centre
    // distances 117, the ratio 8113/391 = 20.7494, the shortfall in percent (0.048194 is 1.254 %
    // under 0.048806), the mass and the shift sum. simplified() makes the column widths
    // irrelevant.
    QCOMPARE(lines.value(title + 2).simplified(),
             QStringLiteral("1 23 133 17 61 1.50 3.00 0.010 0.010 234.00 117.00 117.00 20.7494 "
                            "1.254 10.466 0.0000"));
    QVERIFY(lines.value(title + 3).simplified().startsWith(QStringLiteral("2 ")));
    // Two sets were asked for, so the line after the second is blank.
    QVERIFY(lines.value(title + 4).isEmpty());
}

// Each row gives the options, the entries added to the project, the kind of search the JSON must
// name, the first gear's teeth and the start of the sentence that goes with it.
void TstCli::conformingSearch_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("Z1"); // of the retained set, 0 for none
    QTest::addColumn<QString>("said");
    const QStringList search = {"--search", "--json"};
    const QStringList conforming = {"--search", "--conforming", "--json"};
    // The most compact set fails gear 3's rim backup; the first that fails no gear check.
    QTest::newRow("defaults") << conforming << QByteArray() << "conforming" << 25
                              << "Le plus compact des jeux conformes";
    // Entered in the project, the choice has the same effect as the option.
    QTest::newRow("the setting alone") << search << QByteArray("searchKind=1;\n") << "conforming"
                                       << 25 << "Le plus compact des jeux conformes";
    QTest::newRow("the plain search") << search << QByteArray() << "criteria" << 23 << QString();
    // No 20° full-depth tooth has a tip as thick as its module.
    QTest::newRow("none conforms") << conforming << QByteArray("tipThicknessFactor=1;\n")
                                   << "conforming" << 0 << "Aucun jeu conforme";
}

// The retained set is told by its first gear alone: 25 teeth for the conforming search against 23
// for the plain one, and 0 when no set was kept.
void TstCli::conformingSearch()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, settings);
    QFETCH(QString, kind);
    QFETCH(int, Z1);
    QFETCH(QString, said);
    // The shipped example: the form's defaults.
    const QString name = path(QStringLiteral("conforming.cgp"));
    QVERIFY(writeFile(name, readFile(QStringLiteral(REDUCER_EXAMPLES "/exemple.cgp")) + settings));
    const Run result = run(options << name);
    // A search that finds no conforming set is a result, not an error: without --check the status
    // is 0 in each row.
    QCOMPARE(result.status, 0);
    const QJsonObject json = result.json();
    const QJsonObject searched = json["search"].toObject();
    QCOMPARE(searched["kind"].toString(), kind);
    // The sentence is an entry of its own, left out altogether for a plain search rather than
    // written empty.
    QCOMPARE(json["gears"].toObject()["Z1"].toInt(), Z1);
    // The search of the criteria says nothing more than before.
    QCOMPARE(searched.contains(QLatin1String("text")), !said.isEmpty());
    QVERIFY(searched["text"].toString().startsWith(said));
}

// The text report's list, exact for conforming sets, says how many exist when fewer than asked.
void TstCli::conformingListShortfall_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("maxZ");
    QTest::addColumn<QString>("maxModule");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("said"); // under the list, empty for nothing

    const QStringList conforming = {"--alternatives", "20", "--conforming"};
    // With 17 to 30 teeth the smallest ratio of two stages is (17/30)² = 0.32, far above the
    // 0.0488 required, so no set can pass.
    QTest::newRow("the plain search, none")
        << QStringList{"--alternatives", "20"} << "30"
        << "5" << QByteArray() << 0 << "Aucun jeu ne passe les tests de la recherche.";
    // The list is full, so nothing is said under it.
    QTest::newRow("as many conforming as asked")
        << QStringList{"--alternatives", "3", "--conforming"} << "250"
        << "5" << QByteArray() << 3 << QString();
    // Below 79 teeth only 17/77/17/77 conforms, with a module of 3.5 mm or more.
    QTest::newRow("several conforming")
        << conforming << "78"
        << "5" << QByteArray() << 4 << "Seuls 4 jeux conformes existent (20 demandés).";
    // (17/77)² = 0.04874 stays just under the required 0.04881. The modules that conform are 3.5,
    // 4, 4.5 and 5 mm, hence the four sets above; capping the module at 3.5 mm leaves one.
    QTest::newRow("a single conforming")
        << conforming << "78"
        << "3.5" << QByteArray() << 1 << "Un seul jeu conforme existe (20 demandés).";
    QTest::newRow("none conforms")
        << conforming << "250"
        << "5" << QByteArray("tipThicknessFactor=1;\n") << 0
        << "Aucun jeu conforme : aucun des jeux qui passent les tests de la recherche ne passe "
           "toutes les vérifications des engrenages.";
}

// Rewrites the two bounds in the shipped example, reads the text report, and finds the line under
// the list by counting from its title.
void TstCli::conformingListShortfall()
{
    QFETCH(QStringList, options);
    QFETCH(QString, maxZ);
    QFETCH(QString, maxModule);
    QFETCH(QByteArray, settings);
    QFETCH(int, listed);
    QFETCH(QString, said);
    QByteArray project = readFile(QStringLiteral(REDUCER_EXAMPLES "/exemple.cgp"));
    // Rows that keep 250 teeth or 5 mm replace the text by itself, so the same two lines serve all
    // rows.
    project.replace("maxZ=250;", "maxZ=" + maxZ.toUtf8() + ';');
    project.replace("maxModule=5;", "maxModule=" + maxModule.toUtf8() + ';');
    const QString name = path(QStringLiteral("narrow.cgp"));
    QVERIFY(writeFile(name, project + settings));
    const Run result = run(options << name);
    QCOMPARE(result.status, 0);
    const QStringList lines = QString::fromUtf8(result.out).split(QLatin1Char('\n'));
    const int title =
        lines.indexOf(QStringLiteral("Variantes, de la plus compacte à la moins compacte"));
    QVERIFY(title > 0);
    // The title, the columns' titles, then a line per set, the last of rank `listed`.
    const int after = title + 2 + listed;
    // With four sets the last row is title + 5 and must begin with "4 ". With none, the line
    // before `after` is the columns' titles, which begin with "n° ".
    const QString last = listed > 0 ? QStringLiteral("%1 ").arg(listed) : QStringLiteral("n° ");
    QVERIFY(lines.value(after - 1).simplified().startsWith(last));
    // Both a remark and its absence are checked: a blank line gives an empty text, as the rows
    // without a remark expect.
    QCOMPARE(lines.value(after).trimmed(), said);
}

// Also supplies the rows of projectOnStdout(), so both ways of saving are held to the same bytes.
void TstCli::savesWindowFile_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("saved");

    // Loading and saving without a search must give the project back unchanged.
    QTest::newRow("as loaded") << QStringList() << defaultProject();
    // The inputs stay as they were and the results section is replaced by the search's own.
    QTest::newRow("after a search") << QStringList({QStringLiteral("--search")})
                                    << QByteArray(defaultInputSection) + defaultSearchResultSection;
}

// The bytes are compared, not the parsed entries, so the order of entries, the number formats and
// the line ends are part of what is checked.
void TstCli::savesWindowFile()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, saved);
    const QString output = path(QStringLiteral("saved.cgp"));
    const Run result = run(options + QStringList({QStringLiteral("-o"), output,
                                                  project(QStringLiteral("default.cgp"))}));
    QCOMPARE(result.status, 0);
    QCOMPARE(readFile(output), platformLines(saved));
}

// The text report after a search. The lines are compared once their blanks are reduced, so the
// wording and the digits count but the alignment does not.
void TstCli::report()
{
    const Run result = run({QStringLiteral("--search"), project(QStringLiteral("default.cgp"))});
    QCOMPARE(result.status, 0);
    const QStringList lines = QString::fromUtf8(result.out).split(QLatin1Char('\n'));
    // Finds the first line that begins with the caption, whatever its indentation, or an empty
    // text. A caption that also starts an earlier line would pick that one, so the captions here
    // are long enough, or spelt with the right capital, to tell: "Réduction" does not match
    // "Rapport de réduction".
    const auto line = [&lines](const QString &caption) {
        for (const QString &line : lines) {
            if (line.trimmed().startsWith(caption))
                return line.simplified();
        }
        return QString();
    };
    // Power at the motor, the low shaft and the winch: 550, then 550·0.95 = 522.5, then 522.5·0.95
    // = 496.375, which is written with two decimals.
    QCOMPARE(line(QStringLiteral("Puissance (W)")),
             QStringLiteral("Puissance (W) 550.00 522.50 496.38"));
    QCOMPARE(line(QStringLiteral("Rapport de réduction :")),
             QStringLiteral("Rapport de réduction : 0.04881"));
    QCOMPARE(line(QStringLiteral("Rayon max du tambour (mm) :")),
             QStringLiteral("Rayon max du tambour (mm) : 44.00"));
    QCOMPARE(line(QStringLiteral("Z2")), QStringLiteral("Z2 133"));
    QCOMPARE(line(QStringLiteral("calculatedReducRatio")),
             QStringLiteral("calculatedReducRatio 0.048194"));
    // No typed set: its ratio is 0/0, which the report words rather than prints.
    QCOMPARE(line(QStringLiteral("Réduction")),
             QStringLiteral("Réduction 0.04881 non défini non conforme"));
}

// The default project's best set worked by hand: both centre distances
// 1.5·156/2 = 3·78/2 = 117 mm, the low shaft at 1500·23/133 rev/min with
// 522.5 W, Y(23) = 0.334 and 17 teeth below the undercut limit; 20 turns a
// layer, 15 m on four layers, each full one taking 20 turns of the winch.
// The default search's set: its gear 3 (17 teeth, m 3, bore 25) has
// m_B = 6.25/6.75; its undercut is removed by its shift to x_min.
void TstCli::designChecks()
{
    // First the JSON list of checks, then the order and the wording of the same review in the text
    // report.
    const Run result = run({QStringLiteral("--search"), QStringLiteral("--analysis"),
                            QStringLiteral("--json"), project(QStringLiteral("default.cgp"))});
    QCOMPARE(result.status, 0);
    const QJsonObject analysis = result.json()["analysis"].toObject();
    const QJsonObject origin = analysis["origin"].toObject();
    QCOMPARE(origin["source"].toString(), QStringLiteral("search"));
    QCOMPARE(origin["mostCompact"], QJsonValue(true));
    QCOMPARE(origin["inputsChanged"], QJsonValue(false));
    const QJsonArray checks = analysis["checks"].toArray();
    // 59 checks concern the gears, the other three the rope's layers, the drum and the rope's
    // safety. The positions tested next depend on this order, so a check inserted in the list
    // moves them.
    QCOMPARE(checks.size(), 62);
    QCOMPARE(checks[0]["key"].toString(), QStringLiteral("minTeeth"));
    QCOMPARE(checks[32]["key"].toString(), QStringLiteral("module2"));
    QCOMPARE(checks[61]["key"].toString(), QStringLiteral("layers"));
    QStringList failing;
    for (const QJsonValue &check : checks) {
        // Each check must carry all seven fields and one of four statuses, even when it could not
        // be made.
        const QString status = check["status"].toString();
        QVERIFY2(QStringList({"pass", "warning", "fail", "unchecked"}).contains(status),
                 qPrintable(status));
        for (const char *field : {"key", "caption", "value", "limit", "unit", "status", "reason"})
            QVERIFY2(check.toObject().contains(QLatin1String(field)), field);
        if (status == QLatin1String("fail"))
            failing << check["key"].toString();
    }
    // Gear 2's 15 mm hub is too short for the 8 mm key of its 25 mm bore.
    QCOMPARE(failing, QStringList({"rimBackup3", "keyPressure2", "keyShear2"}));
    const QJsonObject backup = checks[23].toObject();
    QCOMPARE(backup["key"].toString(), QStringLiteral("rimBackup3"));
    // m_B on gear 3's shifted root: x = 0.0056889, its undercut limit, at a_w = a0
    QVERIFY(std::abs(backup["value"].toDouble() - (6.25 + 3 * 0.0056888832556567515) / 6.75) <
            1e-12);
    QCOMPARE(backup["limit"].toDouble(), 1.2);
    // 1.6·ln(2.242/0.9285) = 1.411: below the limit, the thin rim increases the tooth's bending
    // stress by this factor.
    QVERIFY(backup["reason"].toString().contains(QStringLiteral("K_B = 1.411")));
    const QJsonObject contact = checks[13].toObject();
    QCOMPARE(contact["key"].toString(), QStringLiteral("contactSafety1"));
    QCOMPARE(contact["status"].toString(), QStringLiteral("unchecked"));
    QCOMPARE(contact["unit"].toString(), QString());
    QCOMPARE(contact["reason"].toString(), QStringLiteral("matériau non renseigné"));
    // No material, no S_H: a string that is not a number, as for any figure that is none.
    QCOMPARE(contact["value"], QJsonValue(QStringLiteral("nan")));
    QCOMPARE(contact["limit"].toDouble(), 1.0);
    // The count in the verdict agrees with the three keys gathered above.
    QCOMPARE(analysis["verdict"]["fail"].toInt(), 3);

    const Run text = run({QStringLiteral("--search"), QStringLiteral("--analysis"),
                          project(QStringLiteral("default.cgp"))});
    const QString report = QString::fromUtf8(text.out);
    // Each later search starts from an earlier position, so the order of the parts is checked
    // along with their presence.
    const int review = report.indexOf(QStringLiteral("Bilan de conception du jeu retenu"));
    QVERIFY(review > 0);
    QVERIFY(report.indexOf(QStringLiteral("Le plus compact des jeux"), review) > review);
    // The failing checks come first, in the summary line and in the list.
    const int summary = report.indexOf(QStringLiteral("Bilan : non conforme — en défaut : "
                                                      "Jante sous la rainure de la roue 3"),
                                       review);
    QVERIFY(summary > review);
    // Rows of the list begin with two blanks and their status. The first failing row has to come
    // before the first passing one.
    const int firstRow = report.indexOf(QStringLiteral("\n  non conforme "), summary);
    const int firstPass = report.indexOf(QStringLiteral("\n  conforme "), summary);
    QVERIFY(firstRow > summary && firstRow < firstPass);
    // A missing value or limit is a word, without a unit after it.
    QString contactLine;
    QString drumLine;
    // The captions can also stand in the summary line, which comes first. The last match wins for
    // the contact line, and the drum's line must begin with its status, so what is kept is the row
    // of the list.
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("Sécurité à la pression de contact de la roue 1")))
            contactLine = line.simplified();
        if (line.contains(QStringLiteral("Enroulement du tambour D/d")) &&
            line.startsWith(QStringLiteral("  non vérifié")))
            drumLine = line.simplified();
    }
    QVERIFY2(contactLine.endsWith(QStringLiteral(" non défini 1.000 (matériau non renseigné)")),
             qPrintable(contactLine));
    // D/d is known, 64/4 = 16, but its limit depends on the mechanism group, which the default
    // project does not give.
    QVERIFY2(drumLine.contains(QStringLiteral(" 16.0 non défini (convient")), qPrintable(drumLine));
}

// The set saved by the search, loaded after the load mass went from 100 to 200 kg.
void TstCli::staleSetChecks()
{
    // The project comes back on standard output and is changed in memory, so the saved set stays
    // while the load it was searched for does not.
    const Run saved = run({QStringLiteral("--search"), QStringLiteral("-o"), QStringLiteral("-"),
                           project(QStringLiteral("default.cgp"))});
    QCOMPARE(saved.status, 0);
    QByteArray heavier = saved.out;
    heavier.replace("loadMass=100;", "loadMass=200;");
    QVERIFY(writeFile(path(QStringLiteral("heavier.cgp")), heavier));
    const Run result = run({QStringLiteral("--analysis"), QStringLiteral("--json"),
                            QStringLiteral("--check"), path(QStringLiteral("heavier.cgp"))});
    // Status 3 is that of a set that fails at least one check, here a loaded set and not one just
    // found.
    QCOMPARE(result.status, 3);
    const QJsonObject analysis = result.json()["analysis"].toObject();
    // The set came from the file, so the tool must not claim that it is the most compact one for
    // these inputs.
    QCOMPARE(analysis["origin"]["source"].toString(), QStringLiteral("project"));
    QCOMPARE(analysis["origin"]["mostCompact"], QJsonValue(false));
    QStringList failing;
    for (const QJsonValue &check : analysis["checks"].toArray()) {
        if (check["status"].toString() == QLatin1String("fail"))
            failing << check["key"].toString();
    }
    // The considered mass goes from 150 to 300 kg, so the required ratio halves to about 0.0244
    // while the set still has 0.0482: the winch turns twice too fast and lacks force. Other checks
    // may fail as well; these three have to.
    for (const char *key : {"ratio", "strength1", "strength2"})
        QVERIFY2(failing.contains(QLatin1String(key)), key);
    // The ratio's remark says it in forces: the last layer pulls less than 300 kg × 9.81.
    const QJsonObject ratio = analysis["checks"].toArray()[1].toObject();
    QCOMPARE(ratio["key"].toString(), QStringLiteral("ratio"));
    // The minus sign is part of what is expected. At 44 mm the winch pulls about 1490 N, against
    // the 2943 N of 300 kg.
    QVERIFY2(ratio["reason"].toString().startsWith(
                 QStringLiteral("marge de traction à la dernière couche sur le poids de la "
                                "charge : -")),
             qPrintable(ratio["reason"].toString()));
}

// The default search's set fails gear 3's rim (m_B 0.926 below 1.2) and gear 2's
// key (8 mm in a 15 mm hub); with a 22 mm low shaft (a 6 mm key), m_B min 0.9,
// case-hardened gears, judged shafts and group M4 (D/d 16 = 16) it conforms. From
// 18 teeth on, gear 3 has 18 teeth: m_B 1.148, no undercut; with the 22 mm low
// shaft the search keeps 23/127/19/71, which m_B min 1.1 passes.
void TstCli::checkExitStatus_data()
{
    // The statuses expected: 0 when everything conforms, 1 for a file error, 2 for a usage error,
    // 3 when a check fails and 4 when none fails but some could not be made. An empty verdict
    // means that no verdict line may appear.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("project");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("statusKey");

    // A bare name, resolved in the test's directory, where checkExitStatus() writes the row's
    // project before it runs the tool.
    const QString checked = QStringLiteral("checked.cgp");
    const QStringList searched = {"--search", "--check", checked};
    const QStringList loaded = {"--check", checked};
    const QByteArray noSet = defaultProject();
    const QByteArray withSet = QByteArray(defaultInputSection) + defaultSearchResultSection;
    const QByteArray judged =
        QByteArray("rimBackupMin=0.9;\n") + caseHardenedGearsEntries + soundShaftEntries;
    // Takes its text by value, so the projects it starts from stay as they are for the other rows.
    const auto replaced = [](QByteArray text, const char *from, const char *to) {
        return text.replace(from, to);
    };
    const QByteArray fromEighteen = replaced(noSet, "minZ=17;", "minZ=18;");
    const QByteArray narrowLowShaft = replaced(fromEighteen, "lsDiam=25;", "lsDiam=22;");
    const QByteArray withNarrowSet = replaced(withSet, "lsDiam=25;", "lsDiam=22;");
    const QString fails = QStringLiteral("Bilan : non conforme — ");
    const QString incomplete = QStringLiteral("Bilan : incomplet — ");
    const QString conforms = QStringLiteral("Bilan : conforme — ");

    QTest::newRow("default set fails") << searched << noSet << 3 << fails << "fails";
    // The same failing set as in the row above: without --check its failures do not change the
    // exit status.
    QTest::newRow("without --check")
        << QStringList{"--search", checked} << noSet << 0 << QString() << QString();
    // Gear 3's m_B rises to (46.5 - 25)/2 - 3 = 7.75 over 6.75, that is 1.148, still short of 1.2.
    QTest::newRow("18 teeth, m_B min 1.2") << searched << fromEighteen << 3 << fails << "fails";
    QTest::newRow("18 teeth, m_B min 1.1: the keys of gears 2 and 4 too long for their hubs")
        << searched << fromEighteen + "rimBackupMin=1.1;\n"
        << 3 << fails << "fails";
    // Nothing fails any more, but the checks that need a material or a group cannot be made, and
    // an unchecked item is enough to withhold the conforming verdict.
    QTest::newRow("18 teeth, 22 mm low shaft, m_B min 1.1, materials and group not given")
        << searched << narrowLowShaft + "rimBackupMin=1.1;\n"
        << 4 << incomplete << "incomplete";
    QTest::newRow("18 teeth, 22 mm low shaft, m_B min 1.1, case-hardened gears, shafts, M4")
        << searched
        << narrowLowShaft + "rimBackupMin=1.1;\n" + caseHardenedGearsEntries + soundShaftEntries +
               "mechanismGroup=4;\n"
        << 0 << conforms << "conforms";
    // At most 30 teeth cannot reach the required ratio, so the checks of the gears have nothing to
    // examine. That is an incomplete review, not a failed one.
    QTest::newRow("search finds no set (maxZ 30)")
        << searched << replaced(noSet, "maxZ=250;", "maxZ=30;") << 4 << incomplete << "incomplete";
    QTest::newRow("loaded without a set") << loaded << noSet << 4 << incomplete << "incomplete";
    QTest::newRow("loaded set, 22 mm low shaft, every check made")
        << loaded << withNarrowSet + judged + "mechanismGroup=4;\n"
        << 0 << conforms << "conforms";
    // A group outside 0 to 8 is dropped with a warning and counts as not given, so the drum and
    // the rope stay unchecked although the rest of the project is the one that conforms above.
    QTest::newRow("group 9 reset with a warning")
        << loaded << withNarrowSet + judged + "mechanismGroup=9;\n"
        << 4 << incomplete << "incomplete";
    // The drum's 64/4 = 16 is enough for group 4 and too little for group 5.
    QTest::newRow("group 5: D/d 16 below 18")
        << loaded << withNarrowSet + judged + "mechanismGroup=5;\n"
        << 3 << fails << "fails";
    // A failure outweighs what could not be checked: without any gear set the drum alone decides,
    // and the status is 3, not 4.
    QTest::newRow("no set, M8: D/d 16 below 25") << loaded << noSet + "mechanismGroup=8;\n"
                                                 << 3 << fails << "fails";
    // The status of a wrong command line or of an unreadable file is not replaced by that of the
    // check.
    QTest::newRow("usage error stays") << QStringList{"--check", "--alternatives", "0", checked}
                                       << noSet << 2 << QString() << QString();
    QTest::newRow("file error stays")
        << QStringList{"--check", "missing.cgp"} << noSet << 1 << QString() << QString();
}

// The verdict line is printed whatever else is asked; the JSON gives the
// verdict's key beside its counts.
void TstCli::checkExitStatus()
{
    // Runs the row's arguments once for the text, then once more with --json --analysis in front,
    // and expects the same exit status from both.
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, project);
    QFETCH(int, status);
    QFETCH(QString, verdict);
    QFETCH(QString, statusKey);

    QVERIFY(writeFile(path(QStringLiteral("checked.cgp")), project));
    const Run result = run(arguments);
    QCOMPARE(result.status, status);
    const QString out = QString::fromUtf8(result.out);
    // For the rows without --check and for the errors, the absence of a verdict is all that
    // remains to be checked.
    if (verdict.isEmpty()) {
        QVERIFY(!out.contains(QStringLiteral("Bilan : ")));
        return;
    }
    // The line break and the two blanks make sure the verdict opens a line of its own.
    QVERIFY2(out.contains(QStringLiteral("\n  ") + verdict), qPrintable(out));

    const Run json = run(QStringList{"--json", "--analysis"} + arguments);
    QCOMPARE(json.status, status);
    const QJsonObject report = json.json();
    const QJsonObject verdictJson = report["analysis"].toObject()["verdict"].toObject();
    QCOMPARE(verdictJson["status"].toString(), statusKey);
    // The flag is true for status 0 alone; an incomplete review does not conform.
    QCOMPARE(verdictJson["conforms"].toBool(), status == 0);
    // The verdict's key and its sentence are repeated in an object of their own, which goes with
    // --check as "analysis" goes with --analysis.
    const QJsonObject check = report["check"].toObject();
    QCOMPARE(check["status"].toString(), statusKey);
    QVERIFY(check["text"].toString().startsWith(verdict));
}

// Without --analysis, the verdict of a set loaded without one names what is
// missing, grouped by why: the set for the checks of the gears, the group for
// the drum and the rope.
void TstCli::verdictWithoutAnalysis()
{
    // The project as loaded has no gear set and no mechanism group, so only the count of the
    // rope's layers can be judged, and it gives a warning.
    const Run result = run({QStringLiteral("--check"), project(QStringLiteral("default.cgp"))});
    QCOMPARE(result.status, 4);
    const QString out = QString::fromUtf8(result.out);
    // The whole end of the output is compared, so nothing may follow the verdict. The counts add
    // up to the 62 checks: 0 failing, 1 warning, 0 passing and 61 unchecked, that is 59 for the
    // gears and 2 for the group.
    QVERIFY2(out.endsWith(QStringLiteral(
                 "\nBilan de conception du jeu retenu\n"
                 "  Le projet chargé ne contient aucun jeu d'engrenages.\n"
                 "  Bilan : incomplet — avertissement : Couches de câble sur le tambour ; non "
                 "vérifié (aucun jeu d'engrenages) : les 59 vérifications des engrenages ; non "
                 "vérifié (groupe de mécanisme non renseigné) : Enroulement du tambour D/d, "
                 "Sécurité du câble Z_p ; 0 non conforme, 1 avertissement, 0 conforme, "
                 "61 non vérifiés\n")),
             qPrintable(out));
    // The project on standard output stays a project file: the verdict goes to standard error.
    const Run project = run({QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("-"),
                             path(QStringLiteral("default.cgp"))});
    QCOMPARE(project.status, 4);
    // Standard output can be saved as a project as it stands: not one byte of the verdict is mixed
    // into it.
    QCOMPARE(project.out, defaultProject());
    QVERIFY(project.err.startsWith(QStringLiteral("Bilan : incomplet — ")));
}

// The analysis of the best set. The expected figures are worked out again from the inputs and the
// teeth, not copied from the engine, apart from a few known constants.
void TstCli::analysis()
{
    const Run result = run({QStringLiteral("--search"), QStringLiteral("--analysis"),
                            QStringLiteral("--json"), project(QStringLiteral("default.cgp"))});
    QCOMPARE(result.status, 0);
    const QJsonObject analysis = result.json()["analysis"].toObject();
    QCOMPARE(analysis["hasGearSet"], QJsonValue(true));
    const QJsonArray stages = analysis["stages"].toArray();
    QCOMPARE(stages[0]["centreDistance"].toDouble(), 117.0);
    QCOMPARE(stages[1]["referenceCentreDistance"].toDouble(), 117.0);
    // One σH per stage: the profile shift's, at a_w with Z_H computed (2.49457).
    const QJsonArray shifted = analysis["coaxial"]["stages"].toArray();
    // Both tables show the same stress. Comparing them keeps one from being computed at the
    // reference centre distance while the other uses the working one.
    for (int stage = 0; stage < 2; ++stage)
        QCOMPARE(stages[stage]["contactStress"].toDouble(),
                 shifted[stage]["contactStress"].toDouble());
    QVERIFY(std::abs(stages[0]["contactStress"].toDouble() - 321.1446) < 1e-4);
    QCOMPARE(stages[1]["pinionTeeth"].toInt(), 17);
    const QJsonObject low = analysis["shafts"]["low"].toObject();
    // 1500 rev/min is 157.08 rad/s, and times 23/133 it is 27.164 rad/s. The 522.5 W left after
    // the first stage then give 19.2349 N·m.
    const double lowFreq = 1500 * 2 * 3.141592653589793 / 60 * 23 / 133;
    QVERIFY(std::abs(low["freq"].toDouble() - lowFreq) < 1e-12);
    QVERIFY(std::abs(low["torque"].toDouble() - 522.5 / lowFreq) < 1e-12);
    QVERIFY(std::abs(low["torque"].toDouble() - 19.2349) < 1e-4);
    const QJsonArray gears = analysis["gears"].toArray();
    QCOMPARE(gears.size(), 4);
    QVERIFY(std::abs(gears[0]["lewisFactor"].toDouble() - 0.334) < 1e-12);
    // At 20° a standard tooth is undercut below 2/sin²20° = 17.1 teeth, so 17 teeth are and 23 are
    // not.
    QCOMPARE(gears[2]["undercut"], QJsonValue(true));
    QCOMPARE(gears[0]["undercut"], QJsonValue(false));
    const QJsonArray layers = analysis["layers"].toArray();
    QCOMPARE(layers.size(), 4);
    // The last layer's running total is the full 15 m of rope, not the length that its 20 turns
    // could hold.
    QCOMPARE(layers[3]["cumulativeLength"].toDouble(), 15.0);
    const double winchFreq = lowFreq * 17 / 61;
    // Time for the 20 turns of a full layer: the winch turns at 27.164·17/61 = 7.570 rad/s, so
    // 125.66/7.570 is about 16.6 s, the same for each full layer whatever its radius.
    const double fullLayer = 20 * 2 * 3.141592653589793 / winchFreq;
    // The first three layers hold 4.02, 4.52 and 5.03 m, so about 1.43 m are left for the fourth,
    // wound at a 44 mm radius and 0.333 m/s. The whole lift takes about 3·16.6 + 4.3 = 54 s.
    QVERIFY(std::abs(analysis["liftingTime"].toDouble() -
                     (3 * fullLayer + layers[3]["length"].toDouble() / (winchFreq * 88 / 2000))) <
            1e-9);

    const Run text = run({QStringLiteral("--search"), QStringLiteral("--analysis"),
                          project(QStringLiteral("default.cgp"))});
    const QString report = QString::fromUtf8(text.out);
    QVERIFY(report.contains(QStringLiteral("Analyse du meilleur jeu d'engrenages")));
    QVERIFY(report.contains(
        QStringLiteral("Roue 3 (17 dents) : sous-coupe sans déport (x_min = 0.0057), supprimée "
                       "par le déport retenu x = 0.0057")));
    // Gear 3's undercut is already removed by the shift retained, so the report must not advise a
    // minimal shift as well.
    QVERIFY(!report.contains(QStringLiteral("sous-coupe : déport minimal")));
    // Set when one line of the report holds the caption and both stages' 117 mm, wherever that
    // line stands.
    bool centres = false;
    for (const QString &line : report.split(QLatin1Char('\n')))
        centres = centres || line.simplified() == QStringLiteral("Entraxe de référence a0 (mm) "
                                                                 "117.000 117.000");
    QVERIFY(centres);
}

// Without a set only the drum can be given, at the required speed and torque:
// its last layer then pulls the considered load's weight, 150·9.81 N.
void TstCli::analysisBeforeAnySearch()
{
    const Run result = run({QStringLiteral("--analysis"), QStringLiteral("--json"),
                            project(QStringLiteral("default.cgp"))});
    QCOMPARE(result.status, 0);
    const QJsonObject analysis = result.json()["analysis"].toObject();
    QCOMPARE(analysis["hasGearSet"], QJsonValue(false));
    QVERIFY(!analysis.contains(QLatin1String("gears")));
    const QJsonArray layers = analysis["layers"].toArray();
    QCOMPARE(layers.size(), 4);
    // The required torque over the last layer's radius: 64.746/0.044 = 1471.5 N.
    QVERIFY(std::abs(layers[3]["pull"].toDouble() - 1471.5) < 1e-9);
    // Without --analysis the entry is absent, not present and empty.
    QVERIFY(!run({QStringLiteral("--json"), path(QStringLiteral("default.cgp"))})
                 .json()
                 .contains(QLatin1String("analysis")));
}

// The default best set, 23/133/17/61, already runs at one centre distance
// (117 mm): no shift sum, gear 3 shifted by its undercut limit 1 - 17·sin²20°/2
// and gear 4 by the opposite. The winch: D/d = 64/4, F_min = 0.356·4²·1960/1000
// kN, S = 981 N, brake 1.25·981·0.044·(391/8113)/0.95².
void TstCli::coaxialAndWinch()
{
    const Run result = run({QStringLiteral("--search"), QStringLiteral("--analysis"),
                            QStringLiteral("--json"), project(QStringLiteral("default.cgp"))});
    QCOMPARE(result.status, 0);
    const QJsonObject analysis = result.json()["analysis"].toObject();
    const QJsonObject coaxial = analysis["coaxial"].toObject();
    // Both stages already have 117 mm as their reference, so the working distance falls there and
    // the sum of the shifts is zero.
    QCOMPARE(coaxial["workingCentreDistance"].toDouble(), 117.0);
    const QJsonArray stages = coaxial["stages"].toArray();
    QCOMPARE(stages.size(), 2);
    for (const char *key : {"referenceCentreDistance", "workingPressureAngle", "shiftSum",
                            "pinionShift", "wheelShift", "centreDistanceModification",
                            "tipShortening", "contactRatio", "hertzZoneFactor", "contactStress"})
        QVERIFY2(stages[1].toObject().contains(QLatin1String(key)), key);
    const double sine = std::sin(20 * 3.141592653589793 / 180);
    // 1 - 17·0.116978/2 = 0.0056889, the smallest shift that clears the undercut of 17 teeth.
    const double undercutLimit = 1 - 17 * sine * sine / 2;
    QVERIFY(std::abs(stages[1]["pinionShift"].toDouble() - undercutLimit) < 1e-12);
    // The stage's shifts must add up to zero, so the wheel gets the opposite of the pinion's. The
    // wider tolerance leaves room for the rounding of the sum.
    QVERIFY(std::abs(stages[1]["wheelShift"].toDouble() + undercutLimit) < 1e-9);
    const QJsonArray gears = coaxial["gears"].toArray();
    QCOMPARE(gears.size(), 4);
    for (const char *key : {"tipDiam", "rootDiam", "workingPitchDiam", "tipThickness"})
        QVERIFY2(gears[3].toObject().contains(QLatin1String(key)), key);
    // The reference table calls this gear undercut; with its shift it no longer is.
    QCOMPARE(gears[2]["undercut"], QJsonValue(false));
    // Unshifted, the tip is 3·(17 + 2) = 57 mm. A shift x moves it by 2·3·x, and no tip shortening
    // applies while the sum of the shifts is zero.
    QVERIFY(std::abs(gears[2]["tipDiam"].toDouble() - (57 + 6 * undercutLimit)) < 1e-9);

    // Gear 1 unshifted, k = 23·20/180 + 0.5 rounded = 3 teeth spanned.
    const QJsonArray inspection = analysis["inspection"].toArray();
    QCOMPARE(inspection.size(), 4);
    QCOMPARE(inspection[0]["spanTeeth"].toDouble(), 3.0);
    const double pressureAngle = 20 * 3.141592653589793 / 180;
    // 1.5·cos 20°·(π·(3 - 0.5) + 23·inv 20°), with inv 20° = 0.014904, gives 11.554 mm, the first
    // figure on the report's W_k line below.
    QVERIFY(std::abs(inspection[0]["spanLength"].toDouble() -
                     1.5 * std::cos(pressureAngle) *
                         (3.141592653589793 * 2.5 +
                          23 * (std::tan(pressureAngle) - pressureAngle))) < 1e-9);
    for (const char *key : {"chordalThickness", "chordalHeight"})
        QVERIFY2(inspection[3].toObject().contains(QLatin1String(key)), key);

    const QJsonObject winch = analysis["winch"].toObject();
    QCOMPARE(winch["windingDiameterRatio"].toDouble(), 16.0);
    // 16 is exactly the least ratio for M4, so a limit that is just reached counts as met.
    QCOMPARE(winch["maxGroupByDrum"], QJsonValue(QStringLiteral("M4")));
    QVERIFY(std::abs(winch["ropeBreakingForce"].toDouble() - 0.356 * 16 * 1960 / 1000) < 1e-12);
    // The load itself, 100·9.81 N: the safety coefficient of 1.5 is not part of the rope's pull.
    QVERIFY(std::abs(winch["ropePull"].toDouble() - 981) < 1e-9);
    // 11164 N over 981 N, a safety of about 11.4.
    QVERIFY(std::abs(winch["ropeSafety"].toDouble() - 0.356 * 16 * 1960 / 981) < 1e-9);
    QCOMPARE(winch["maxGroupByRope"], QJsonValue(QStringLiteral("M8")));
    // A group that was not given is null, and the running time that depends on it is not a number:
    // the two kinds of absence are written differently.
    QCOMPARE(winch["group"], QJsonValue(QJsonValue::Null));
    QCOMPARE(winch["dailyRunningTime"], QJsonValue(QStringLiteral("nan")));
    // 53.96 N·m at the drum, the factor 1.25 included, times the ratio 0.048194 and over 0.95² =
    // 0.9025, gives the 2.88 N·m of the report.
    QVERIFY(std::abs(winch["brakeTorque"].toDouble() -
                     1.25 * 981 * 0.044 * 391 / 8113 / (0.95 * 0.95)) < 1e-12);

    const Run text = run({QStringLiteral("--search"), QStringLiteral("--analysis"),
                          project(QStringLiteral("default.cgp"))});
    // The blanks are reduced once for all lines, so each expected line can be looked up whole.
    QStringList lines;
    for (const QString &line : QString::fromUtf8(text.out).split(QLatin1Char('\n')))
        lines << line.simplified();
    QVERIFY(lines.contains(QStringLiteral("Entraxe de fonctionnement a_w (mm) 117.000")));
    QVERIFY(lines.contains(QStringLiteral("Déport x 0.0000 0.0000 0.0057 -0.0057")));
    QVERIFY(
        lines.contains(QStringLiteral("Cote sur k dents W_k (mm) 11.554 67.003 14.011 60.118")));
    QVERIFY(lines.contains(QStringLiteral("Rapport d'enroulement D/d 16.0")));
    QVERIFY(lines.contains(QStringLiteral("Le tambour convient jusqu'au groupe M4")));
    QVERIFY(lines.contains(QStringLiteral("Couple de frein requis sur l'arbre moteur (N·m) 2.88")));
}

// The gears' table gives the reference tip and root diameters, without shift,
// captioned as the shifted table captions them beside those the gears are cut
// with (gears 3 and 4 shifted by ±0.00569 on the defaults).
void TstCli::diameterCaptions_data()
{
    // Unshifted tips are m·(Z + 2), as in 1.5·(23 + 2) = 37.5, and roots m·(Z - 2.5), as in 3·(17
    // - 2.5) = 43.5. The cut diameters of gears 3 and 4 differ from them by 6·0.00569 = 0.034 mm,
    // up for gear 3 and down for gear 4.
    QTest::addColumn<QString>("line");
    QTest::newRow("reference tips")
        << "Diamètre de tête sans déport (mm) 37.50 202.50 57.00 189.00";
    QTest::newRow("reference roots")
        << "Diamètre de pied sans déport (mm) 30.75 195.75 43.50 175.50";
    QTest::newRow("cut tips") << "Diamètre de tête taillé d_a (mm) 37.500 202.500 57.034 188.966";
    QTest::newRow("cut roots") << "Diamètre de pied taillé d_f (mm) 30.750 195.750 43.534 175.466";
}

void TstCli::diameterCaptions()
{
    // On failure the message shows the report's diameter lines and not the whole report.
    QFETCH(QString, line);
    const Run text = run({QStringLiteral("--search"), QStringLiteral("--analysis"),
                          project(QStringLiteral("default.cgp"))});
    QStringList lines;
    for (const QString &each : QString::fromUtf8(text.out).split(QLatin1Char('\n')))
        lines << each.simplified();
    QVERIFY2(lines.contains(line), qPrintable(lines.filter(QStringLiteral("Diamètre")).join('|')));
}

// The project's design settings drive the figures: a typed group, a typed a_w
// below both a0 (negative sums) and a typed breaking force.
void TstCli::coaxialAndWinchFromProjectSettings()
{
    // Appended as design settings, with no change to the inputs, so the search still finds the
    // default set and what differs comes from these three entries.
    const QString name =
        project(QStringLiteral("settings.cgp"), {},
                "workingCentreDistance=116.25;\nmechanismGroup=5;\ntypedBreakingForce=5;\n");

    const Run result = run(
        {QStringLiteral("--search"), QStringLiteral("--analysis"), QStringLiteral("--json"), name});
    QCOMPARE(result.status, 0);
    const QJsonObject analysis = result.json()["analysis"].toObject();
    const QJsonObject winch = analysis["winch"].toObject();
    QCOMPARE(winch["group"], QJsonValue(QStringLiteral("M5")));
    // The JSON also says where the group and the breaking force come from, so a typed value can be
    // told from a computed one.
    QCOMPARE(winch["groupOrigin"], QJsonValue(QStringLiteral("typed")));
    QCOMPARE(winch["ropeBreakingForce"].toDouble(), 5.0);
    QCOMPARE(winch["breakingForceTyped"], QJsonValue(true));
    QCOMPARE(winch["maxGroupByRope"], QJsonValue(QStringLiteral("M5"))); // Z_p 5000/981 = 5.10
    const QJsonObject coaxial = analysis["coaxial"].toObject();
    QCOMPARE(coaxial["workingCentreDistance"].toDouble(), 116.25);
    // a0 = 117 for both stages: y = -0.5 and -0.25
    const QJsonArray stages = coaxial["stages"].toArray();
    // The distance lost, 116.25 - 117 = -0.75 mm, counted in modules: -0.75/1.5 = -0.5 and -0.75/3
    // = -0.25.
    QCOMPARE(stages[0]["centreDistanceModification"].toDouble(), -0.5);
    QCOMPARE(stages[1]["centreDistanceModification"].toDouble(), -0.25);
    // To run closer than the reference distance, the stage's two gears together need a negative
    // shift.
    QVERIFY(stages[0]["shiftSum"].toDouble() < 0);
}

// Refused settings are named on standard error as the window names them; the
// rest of the project loads and the report is written.
void TstCli::refusedSettingsNamed()
{
    // One value that is a number out of its range and one that is no number: both are refused the
    // same way, with the range in the message.
    const QString name =
        project(QStringLiteral("refused.cgp"), {}, "mechanismGroup=9;\napplicationFactor=abc;\n");

    const Run result = run({name});
    // A refused setting is a warning; the project still gives its report and status 0.
    QCOMPARE(result.status, 0);
    QVERIFY(!result.out.isEmpty());
    const QStringList lines = result.err.split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(
                 QStringLiteral("– Facteur d'application K_A : valeur « abc » refusée (1 à 3)")),
             qPrintable(result.err));
    QVERIFY2(lines.contains(QStringLiteral("– Groupe de mécanisme : valeur « 9 » refusée (0 à 8)")),
             qPrintable(result.err));
}

// The drawing needs no display and no platform chosen beforehand.
// Entries that no key names are said once and saved again as read.
void TstCli::unknownEntriesKept()
{
    // The first name has a letter changed and the second differs from a real key by its capital
    // alone, so the keys are matched with their case. Neither may be taken for the setting it
    // resembles.
    const QByteArray unknown = "bendingSafetyMim=2;\nmechanismgroup=5;\n";
    const QString name = project(QStringLiteral("typed.cgp"), {}, unknown);
    const QString saved = path(QStringLiteral("saved.cgp"));

    const Run result = run({QStringLiteral("-o"), saved, name});
    QCOMPARE(result.status, 0);
    // The whole of standard error is compared: one line that names both entries, in the order of
    // the file.
    QCOMPARE(result.err, QStringLiteral("reducer-cli: Entrées inconnues conservées : "
                                        "« bendingSafetyMim », « mechanismgroup »\n"));
    // The saved file equals the one read, to the byte, unknown entries included.
    QCOMPARE(readFile(saved), readFile(name));
}

void TstCli::drawingWithoutDisplay()
{
    // The three variables removed are those by which Qt finds a display or a platform plugin, so
    // the drawing must come out with none of them set.
    const QString drawing = path(QStringLiteral("jeu.svg"));
    const Run result = run({QStringLiteral("--search"), QStringLiteral("--svg"), drawing,
                            project(QStringLiteral("default.cgp"))},
                           {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                            QStringLiteral("QT_QPA_PLATFORM")});
    QCOMPARE(result.status, 0);
    const QByteArray svg = readFile(drawing);
    QVERIFY(svg.startsWith("<?xml"));
    // The size is given in millimetres, which lets the drawing print at its true scale.
    QVERIFY(svg.contains("mm\" height=\""));
    // Gear 2's pitch circle, 1.5·133/2 mm round the low shaft 117 mm away.
    QVERIFY(svg.contains("<circle cx=\"117\" cy=\"0\" r=\"99.75\"/>"));
}

void TstCli::help()
{
    const Run result = run({QStringLiteral("--help")});
    QCOMPARE(result.status, 0);
    const QString text = QString::fromUtf8(result.out);
    // Not the full list of options, but those a user needs first, and the name given to the
    // project.
    for (const char *option : {"--search", "--trace", "--json", "-o", "--alternatives",
                               "--analysis", "--svg", "PROJET.cgp"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
    // The project named as the window's help names it.
    QVERIFY2(!text.contains(QLatin1String("PROJECT")), qPrintable(text));
}

// The shipped examples as a newcomer first tries them: the form's defaults with
// their most compact set fail a check (status 3), the conforming one passes all.
void TstCli::shippedExamplesChecked_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<int>("status");
    QTest::newRow("most compact") << QStringLiteral("exemple.cgp") << 3;
    QTest::newRow("conforming") << QStringLiteral("exemple-conforme.cgp") << 0;
}

// No search is run here: the examples are checked with the set they were saved with.
void TstCli::shippedExamplesChecked()
{
    QFETCH(QString, example);
    QFETCH(int, status);
    const Run result =
        run({QStringLiteral("--check"), QStringLiteral(REDUCER_EXAMPLES "/") + example});
    QCOMPARE(result.status, status);
}

void TstCli::paintingLibrariesOnlyWhenPainting_data()
{
    // Each row is a complete command line and whether it paints. The names are relative to the
    // test's directory, where the test writes default.cgp.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("paints");
    QTest::newRow("help") << QStringList({"--help"}) << false;
    QTest::newRow("search") << QStringList({"--search", "default.cgp"}) << false;
    QTest::newRow("search, analysis and list")
        << QStringList({"--search", "--analysis", "--alternatives", "3", "--json", "default.cgp"})
        << false;
    QTest::newRow("drawing") << QStringList({"--search", "--svg", "best.svg", "default.cgp"})
                             << true;
    QTest::newRow("note") << QStringList({"--report=note.html", "default.cgp"}) << true;
}

// A search from the command line starts on Qt Core alone: the dynamic loader,
// asked to say what it loads, names Qt's painting library only for a drawing
// or a note.
void TstCli::paintingLibrariesOnlyWhenPainting()
{
#ifndef Q_OS_LINUX
    QSKIP("the loader's own account of what it loads is glibc's");
#endif
    QFETCH(QStringList, arguments);
    QFETCH(bool, paints);
    project(QStringLiteral("default.cgp"));
    // Started here rather than through run(), because the child needs a variable added to its
    // environment and run() can only take some away.
    QProcess process;
    process.setWorkingDirectory(dir->path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // glibc's loader then reports on standard error each library it looks for. A program that the
    // tool starts inherits the variable, so what the painting tool loads is reported too.
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(REDUCER_CLI), arguments);
    QVERIFY(finishedInTime(process));
    QCOMPARE(process.exitCode(), 0);
    const QString loaded = QString::fromLocal8Bit(process.readAllStandardError());
    // Without this, a loader that reports nothing would let the rows that expect no painting
    // library pass.
    QVERIFY2(loaded.contains(QLatin1String("Core.so")), "the loader said nothing");
    // Any major version of Qt, and any of the four libraries that would bring in painting.
    const QRegularExpression painting(
        QStringLiteral("libQt\\d(Gui|Svg|PrintSupport|Widgets)\\.so"));
    QCOMPARE(loaded.contains(painting), paints);
}

// An installation without the painting tool: a drawing is refused with the
// reason, a search still runs.
void TstCli::paintingToolMissing()
{
#ifdef Q_OS_WIN
    QSKIP("there reducer-cli paints by itself");
#endif
    // A copy of the tool alone in a directory of its own, so that the painting tool it looks for
    // is not beside it.
    const QString lonely = path(QStringLiteral("bin/reducer-cli"));
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("bin")));
    // QFile::copy keeps the permissions, so the copy can be run.
    QVERIFY(QFile::copy(QStringLiteral(REDUCER_CLI), lonely));
    const QString name = project(QStringLiteral("default.cgp"));
    const Run drawing =
        runProgram(lonely, {QStringLiteral("--svg"), QStringLiteral("x.svg"), name}, dir->path());
    QCOMPARE(drawing.status, 1);
    QVERIFY2(drawing.err.startsWith(QStringLiteral("reducer-cli: impossible de lancer ")),
             qPrintable(drawing.err));
    // The message names the program that could not be started, so the reader knows what is
    // missing.
    QVERIFY2(drawing.err.contains(QStringLiteral("reducer-cli-paint : ")), qPrintable(drawing.err));
    // A refused drawing leaves no empty file behind.
    QVERIFY(!QFile::exists(path(QStringLiteral("x.svg"))));
    // The same copy, without a drawing to paint, must not miss its companion.
    const Run search = runProgram(lonely, {QStringLiteral("--search"), name}, dir->path());
    QCOMPARE(search.status, 0);
    QVERIFY(search.out.contains("Meilleur jeu d'engrenages"));
}

void TstCli::nothingToDraw_data()
{
    // Three reasons for having no set, each with its own sentence: the plain search found none,
    // the conforming search found none, or no search was asked for and the project holds none.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("after a search that found nothing")
        << QStringList({"--search"})
        << QStringLiteral("la recherche n'a trouvé aucun jeu d'engrenages : rien à dessiner dans ");
    QTest::newRow("after a conforming search that found none")
        << QStringList({"--search", "--conforming"})
        << QStringLiteral("la recherche n'a trouvé aucun jeu conforme : rien à dessiner dans ");
    QTest::newRow("without a search")
        << QStringList() << QStringLiteral("aucun jeu d'engrenages à dessiner dans ");
}

// No set to draw: the message says what would help, and only that.
void TstCli::nothingToDraw()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    // No tooth count passes with a material of no strength.
    const QString name =
        project(QStringLiteral("weak.cgp"), {{"rpeMat=250;", "rpeMat=0;"}, {"Z1=23;", "Z1=0;"}});
    const QString drawing = path(QStringLiteral("x.svg"));
    // The drawing goes to a full path, which the message must repeat after its sentence.
    const Run result = run(options + QStringList({QStringLiteral("--svg"), drawing, name}));
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.startsWith(QStringLiteral("reducer-cli: ") + message + drawing),
             qPrintable(result.err));
    // One line and no more: neither a usage text nor a second message from a later stage.
    QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
    QVERIFY(!QFile::exists(drawing));
}

void TstCli::badUsage_data()
{
    // No row has its project on disk, so status 2 also shows that the command line is judged
    // before any file is opened; a missing file would give 1.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no project") << QStringList();
    QTest::newRow("two projects") << QStringList({"a.cgp", "b.cgp"});
    QTest::newRow("unknown option") << QStringList({"--fast", "a.cgp"});
    QTest::newRow("output without a name") << QStringList({"a.cgp", "-o"});
    // 0 and 1001 lie just outside the range accepted, 1 to 1000.
    QTest::newRow("no alternatives") << QStringList({"--alternatives", "0", "a.cgp"});
    QTest::newRow("too many alternatives") << QStringList({"--alternatives", "1001", "a.cgp"});
    QTest::newRow("alternatives not a number") << QStringList({"--alternatives", "ten", "a.cgp"});
    QTest::newRow("empty output name") << QStringList({"-o", "", "a.cgp"});
    QTest::newRow("two outputs") << QStringList({"-o", "x.cgp", "-o", "y.cgp", "a.cgp"});
}

void TstCli::badUsage()
{
    // A refused command line explains itself on standard error and leaves standard output empty,
    // so a redirected output receives nothing.
    QFETCH(QStringList, arguments);
    const Run result = run(arguments);
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains(QLatin1String("Usage:")), qPrintable(result.err));
    QCOMPARE(result.out, QByteArray());
}

void TstCli::outputOptionRules_data()
{
    // Each row pairs a command line with the exact line it must produce, built from the sentence
    // templates below with the option's name put in.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString twice = QStringLiteral("l'option %1 ne peut être donnée qu'une fois");
    const QString empty = QStringLiteral("l'option %1 attend un nom de fichier");
    const QString noStream =
        QStringLiteral("l'option %1 attend un nom de fichier : - (la sortie standard) n'y est "
                       "pas admis");
    // The same three mistakes for each option that names an output, so the rules cannot drift
    // apart from one option to another.
    for (const char *option : {"-o", "--svg", "--report"}) {
        const QString name = QLatin1String(option);
        const QString file =
            name == QLatin1String("--report") ? QStringLiteral("x.html") : QStringLiteral("x.out");
        // The second name differs from the first, "yx.out" beside "x.out", so it is the repetition
        // that is refused and not a shared file.
        QTest::newRow(qPrintable(name + " twice"))
            << QStringList({name, file, name, QStringLiteral("y") + file, "a.cgp"})
            << twice.arg(name);
        // Repeating the very same name is refused too, although it would be harmless.
        QTest::newRow(qPrintable(name + " twice, the same name"))
            << QStringList({name, file, name, file, "a.cgp"}) << twice.arg(name);
        // Where standard output may be named, the message says how.
        const QString stream = name == QLatin1String("-o")
                                   ? QStringLiteral(", ou - pour la sortie standard")
                                   : QString();
        QTest::newRow(qPrintable(name + " empty"))
            << QStringList({name, QString(), "a.cgp"}) << empty.arg(name) + stream;
    }
    QTest::newRow("--svg on standard output")
        << QStringList({"--svg", "-", "a.cgp"}) << noStream.arg(QLatin1String("--svg"));
    QTest::newRow("--report on standard output")
        << QStringList({"--report", "-", "a.cgp"}) << noStream.arg(QLatin1String("--report"));
    // The name joined to the option by an equals sign must be recognised as a dash just like a
    // separate argument.
    QTest::newRow("--svg= on standard output")
        << QStringList({"--svg=-", "a.cgp"}) << noStream.arg(QLatin1String("--svg"));
    QTest::newRow("--alternatives twice")
        << QStringList({"--alternatives", "3", "--alternatives", "4", "a.cgp"})
        << twice.arg(QLatin1String("--alternatives"));
    // Two outputs into one file would leave only the last one written.
    const QString shared = QStringLiteral("les options %1 et %2 désignent le même fichier (%3)");
    // With three outputs in one file the message names two of them, in the order -o, --svg,
    // --report and not in the order typed.
    QTest::newRow("-o, --svg and --report into one file")
        << QStringList({"--report", "n.html", "--svg", "n.html", "-o", "n.html", "a.cgp"})
        << shared.arg(QLatin1String("-o"), QLatin1String("--svg"), QLatin1String("n.html"));
    // The names are compared as files and not as texts, and the message gives the first option's
    // spelling.
    QTest::newRow("--svg and --report, ./ apart")
        << QStringList({"--svg", "n.html", "--report", "./n.html", "a.cgp"})
        << shared.arg(QLatin1String("--svg"), QLatin1String("--report"), QLatin1String("n.html"));
    // The shared name is also the project's own, and the message is still the one about the two
    // outputs.
    QTest::newRow("-o and --svg, the project itself")
        << QStringList({"-o", "a.cgp", "--svg", "a.cgp", "a.cgp"})
        << shared.arg(QLatin1String("-o"), QLatin1String("--svg"), QLatin1String("a.cgp"));
}

// Every option that names an output follows one rule, in the same words; the
// project named exists, so only the option is refused, and nothing is written.
void TstCli::outputOptionRules()
{
    // Writes a valid a.cgp first, so that the status can only come from the options, then compares
    // the directory's list of files before and after the run.
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    project(QStringLiteral("a.cgp"));
    const QStringList before = QDir(dir->path()).entryList(QDir::Files);
    const Run result = run(arguments);
    QCOMPARE(result.status, 2);
    const QStringList lines = result.err.split(QLatin1Char('\n'));
    // The message must be a whole line of standard error, with nothing before or after it; the
    // usage text comes on other lines.
    QVERIFY2(lines.contains(QStringLiteral("reducer-cli: ") + message), qPrintable(result.err));
    QVERIFY2(result.err.contains(QLatin1String("Usage:")), qPrintable(result.err));
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), before);
}

void TstCli::fileErrors_data()
{
    // The command line is right in each row and a file is the cause, so status 1 is expected and
    // not 2. The message must give its cause followed by the name.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing project") << QStringList({"missing.cgp"}) << "missing.cgp"
                                     << "Impossible d'ouvrir le fichier";
    // A name below a regular file cannot be created by anyone.
    QTest::newRow("output below a file")
        << QStringList({"-o", "default.cgp/x.cgp", "default.cgp"}) << "default.cgp/x.cgp"
        << "Impossible d'ouvrir le fichier";
    QTest::newRow("drawing below a file")
        << QStringList({"--search", "--svg", "default.cgp/x.svg", "default.cgp"})
        << "default.cgp/x.svg"
        << "Impossible d'écrire le dessin";
    QTest::newRow("note below a file")
        << QStringList({"--report", "default.cgp/x.html", "default.cgp"}) << "default.cgp/x.html"
        << "Impossible d'écrire la note de calcul";
    // The file could be written here: what is missing is the set to draw, and the error still
    // names the drawing.
    QTest::newRow("drawing before any search")
        << QStringList({"--svg", "x.svg", "default.cgp"}) << "x.svg"
        << "aucun jeu d'engrenages à dessiner dans";
}

void TstCli::fileErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QFETCH(QString, cause);
    project(QStringLiteral("default.cgp"));
    // The cause and the name must stand side by side, as the row gives them, and standard output
    // stays empty: no report is written when an output has failed.
    const Run result = run(arguments);
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(cause + QLatin1Char(' ') + named), qPrintable(result.err));
    QCOMPARE(result.out, QByteArray());
}

void TstCli::progressOnlyOnTerminal()
{
    // First the tool with standard error into a pipe, where progress would spoil a log, then the
    // same search under a terminal, where it must appear.
    const QString name = project(QStringLiteral("default.cgp"));
    const Run piped = run({QStringLiteral("--search"), QStringLiteral("--json"), name});
    QCOMPARE(piped.status, 0);
    QCOMPARE(piped.err, QString());

    // script(1) gives the tool a terminal; what it shows there comes back on
    // script's standard output.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        QSKIP("script(1) is not installed");
    // Standard output is thrown away inside the terminal, so what comes back is what the tool
    // wrote on standard error. The single quotes keep blanks in the two names together.
    const QString command = QStringLiteral("'%1' --search --json '%2' > /dev/null")
                                .arg(QStringLiteral(REDUCER_CLI), name);
    // -q drops script's own messages, -e makes it return the command's status and -c gives it the
    // command. The record it keeps of the session goes to /dev/null.
    const Run terminal = runProgram(
        script, {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")}, dir->path());
    QCOMPARE(terminal.status, 0);
    const QString shown = QString::fromUtf8(terminal.out);
    // The bar must begin and also reach its end.
    QVERIFY2(shown.contains(QLatin1String("Recherche des engrenages [")), qPrintable(shown));
    QVERIFY2(shown.contains(QLatin1String("100 %")), qPrintable(shown));
}

void TstCli::specialFiles_data()
{
    // Each row names a kind of file that makeSpecialFile() creates, the side on which the tool
    // meets it, and the refusal expected.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("asOutput");
    QTest::addColumn<QString>("cause"); // the message, with the name in place of %1

    const QString notRegular = QStringLiteral("Le fichier %1 n'est pas un fichier ordinaire");
    QTest::newRow("FIFO as project") << "FIFO" << false << notRegular;
    QTest::newRow("socket as project") << "socket" << false << notRegular;
    // Its target is an endless device: the tool must judge what the link leads to, or it would
    // read without end.
    QTest::newRow("link to /dev/zero as project") << "link to /dev/zero" << false << notRegular;
    QTest::newRow("file past the size limit as project")
        << "file past the size limit" << false
        << QStringLiteral("Le fichier %1 dépasse la taille maximale d'un projet (1024 Kio)");
    // As an output a FIFO would block until someone reads it, and replacing it by a regular file
    // would break whoever uses it.
    QTest::newRow("FIFO as output") << "FIFO" << true << notRegular;
    QTest::newRow("socket as output") << "socket" << true << notRegular;
}

// Refused at once with a message, never waited on, and left as it was.
void TstCli::specialFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, asOutput);
    QFETCH(QString, cause);
    const QString special = path(QStringLiteral("special.cgp"));
    const QByteArray name = QFile::encodeName(special);
    QVERIFY(makeSpecialFile(kind, special));
    struct stat before;
    // lstat() looks at the link itself where stat() would follow it, so the comparison below also
    // notices a link that has been replaced.
    QCOMPARE(::lstat(name.constData(), &before), 0);

    const QString source = project(QStringLiteral("default.cgp"));
    // The special file is either the output of a valid project or the project itself.
    const Run result =
        run(asOutput ? QStringList({QStringLiteral("-o"), special, source}) : QStringList(special));
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(cause.arg(special)), qPrintable(result.err));
    QCOMPARE(result.out, QByteArray());
    struct stat after;
    QCOMPARE(::lstat(name.constData(), &after), 0);
    // The same type, permissions and inode: the file was neither deleted and made again nor
    // changed into another kind.
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
}

void TstCli::outputThroughStandardStream_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("option");
    // The project, and the drawing, which is written by the same code.
    for (const char *option : {"-o", "--search --svg"}) {
        // Row names have to differ, and the same four outputs are used for both options.
        const QString prefix = QString::fromLatin1(option) == QLatin1String("-o")
                                   ? QString()
                                   : QStringLiteral("drawing, ");
        QTest::newRow(qPrintable(prefix + "/dev/stdout")) << "/dev/stdout" << option;
        QTest::newRow(qPrintable(prefix + "/dev/fd/1")) << "/dev/fd/1" << option;
        QTest::newRow(qPrintable(prefix + "/proc/self/fd/1")) << "/proc/self/fd/1" << option;
        // A plain name, yet the file it gives is the one that the shell has opened as standard
        // output.
        QTest::newRow(qPrintable(prefix + "the file behind standard output"))
            << "log.txt" << option;
    }
}

// Standard output appends to a log: the log is never replaced by a project or
// a drawing, nor left unlinked with the report written into it.
void TstCli::outputThroughStandardStream()
{
    QFETCH(QString, output);
    QFETCH(QString, option);
    const QString log = path(QStringLiteral("log.txt"));
    // The content and the inode are both noted before the run: the first would show a write into
    // the log, the second its replacement by a new file of the same name.
    QVERIFY(writeFile(log, "old log\n"));
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(log).constData(), &before), 0);

    const Run result =
        runProgram(QStringLiteral("/bin/bash"),
                   {QStringLiteral("-c"),
                    QStringLiteral("exec \"$0\" %1 \"$1\" \"$2\" >> log.txt").arg(option),
                    QStringLiteral(REDUCER_CLI), output, project(QStringLiteral("default.cgp"))},
                   dir->path());
    QCOMPARE(result.status, 1);
    QVERIFY2(
        result.err.contains(QStringLiteral("Le nom %1 désigne un flux déjà ouvert").arg(output)),
        qPrintable(result.err));
    // Refused before anything is written: not even the report has been appended.
    QCOMPARE(readFile(log), QByteArray("old log\n"));
    struct stat after;
    QCOMPARE(::stat(QFile::encodeName(log).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
}

void TstCli::projectOnStdout_data()
{
    // The same rows, because the bytes on the stream must be those of the saved file.
    savesWindowFile_data();
}

// -o - writes the very project that -o would save, and nothing else.
void TstCli::projectOnStdout()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, saved);
    const Run result = run(options + QStringList({QStringLiteral("-o"), QStringLiteral("-"),
                                                  project(QStringLiteral("default.cgp"))}));
    QCOMPARE(result.status, 0);
    // Without --check there is nothing to say about the project, so standard error stays empty.
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, platformLines(saved));
}

void TstCli::outputErrors_data()
{
    // Run by bash with $0 the tool and $1 a valid project.
    QTest::addColumn<QString>("script");
    // ">&-" closes standard output before the tool starts, so its descriptor does not exist at
    // all.
    QTest::newRow("closed stdout") << R"(exec "$0" "$1" >&-)";
    QTest::newRow("closed stdout, JSON") << R"(exec "$0" --json "$1" >&-)";
    QTest::newRow("closed stdout, project") << R"(exec "$0" -o - "$1" >&-)";
    QTest::newRow("closed stdout, help") << R"(exec "$0" --help >&-)";
    // Handed to the painting tool, which must see the stream closed as it was.
    QTest::newRow("closed stdout, drawing") << R"(exec "$0" --search --svg best.svg "$1" >&-)";
    // /dev/full accepts being opened and refuses each write as if the disk were full, so the error
    // appears when the text is written out, possibly late.
    QTest::newRow("full device") << R"(exec "$0" "$1" > /dev/full)";
    // The only reader of the FIFO is gone before the tool starts, and the
    // signal that would end it is ignored, so its writes fail instead.
    QTest::newRow("pipe without a reader")
        << R"(mkfifo pipe && exec 3<>pipe && exec >pipe && exec 3<&- && trap '' PIPE && exec "$0" "$1")";
    // With a limit of zero the first byte written fails. The signal that goes with it is ignored,
    // so the tool sees an error instead of being ended.
    QTest::newRow("file size limit of zero")
        << R"(trap '' XFSZ; ulimit -f 0; exec "$0" "$1" > report.txt)";
}

void TstCli::outputErrors()
{
    // Each way of losing standard output must end in status 1 and the same sentence, so that a
    // script using the tool does not take a missing report for a good one.
    QFETCH(QString, script);
    const Run result = runProgram(QStringLiteral("/bin/bash"),
                                  {QStringLiteral("-c"), script, QStringLiteral(REDUCER_CLI),
                                   project(QStringLiteral("default.cgp"))},
                                  dir->path());
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(QStringLiteral("impossible d'écrire sur la sortie standard")),
             qPrintable(result.err));
}

// Runs the tests on QCoreApplication, without Qt Gui, so the test program itself needs no display.
QTEST_GUILESS_MAIN(TstCli)
// The default search's set with the shafts and bearings judged: the JSON holds each
// shaft's reactions, seats, keys and bearings, the text report the same figures to
// the digit it writes. Worked by hand: T₁ = 550 W at 1500 rev/min, F_t = 2000·T₁/34.5
// at α_w = 20°, pinion 1 in the middle of its 35 mm span; gear 1's 5 × 5 key (t₁ 3)
// 10 mm long in its 15 mm hub.
void TstCli::shaftsRated()
{
    // soundShaftEntries adds the materials and bearings to the default project; the search and its
    // set do not change.
    const QString file = project(QStringLiteral("shafts.cgp"), {}, soundShaftEntries);
    const Run json = run(
        {QStringLiteral("--search"), QStringLiteral("--analysis"), QStringLiteral("--json"), file});
    QCOMPARE(json.status, 0);
    const QJsonObject shafts = json.json()["analysis"].toObject()["shafts"].toObject();
    // 550 W over 157.08 rad/s, that is 3.501 N·m.
    const double torque = 550 / (1500 * 2 * M_PI / 60);
    // 34.5 mm is pinion 1's pitch diameter, 1.5·23. The tangential force is 203 N, over cos 20°
    // the tooth's full force is 216 N, and each of the two bearings takes half of it, 108 N.
    const double bearingLoad = 2000 * torque / 34.5 / (2 * std::cos(20 * M_PI / 180));
    const QJsonObject motor = shafts["motor"].toObject();
    // A relative tolerance, because the figures compared run from a few N·m to a life of a million
    // hours.
    const auto near = [](double actual, double expected) {
        return std::abs(actual - expected) <= 1e-9 * std::abs(expected);
    };
    QVERIFY(near(motor["reactions"][0].toDouble(), bearingLoad));
    QVERIFY(near(motor["reactions"][1].toDouble(), bearingLoad));
    const QJsonObject seat = motor["seats"][0].toObject();
    QVERIFY(near(seat["position"].toDouble(), 17.5));
    // Force times distance from the support: 108·17.5/1000 = 1.89 N·m, largest at the middle of
    // the span.
    QVERIFY(near(seat["bendingMoment"].toDouble(), bearingLoad * 17.5 / 1000));
    QVERIFY(near(seat["torque"].toDouble(), torque));
    const QJsonObject key = motor["keys"][0].toObject();
    QCOMPARE(key["width"].toDouble(), 5.0);
    QCOMPARE(key["length"].toDouble(), 10.0);
    QCOMPARE(key["shaftDepth"].toDouble(), 3.0);
    // The key's 10 mm with rounded ends has 10 - 5 = 5 mm of straight flank, and 5 - 3 = 2 mm of
    // its height lie in the hub. On the 14 mm shaft that makes 7003/140 = 50 MPa.
    QVERIFY(near(key["pressure"].toDouble(), 2000 * torque / (14 * 2 * 5)));
    // The shear acts on the key's width instead of its height in the hub, 5 mm by 5 mm: 7003/350 =
    // 20 MPa.
    QVERIFY(near(key["shear"].toDouble(), 2000 * torque / (14 * 5 * 5)));
    const QJsonObject bearing = motor["bearings"][1].toObject();
    QCOMPARE(bearing["rating"].toDouble(), 5000.0);
    // The ball bearing's life: (5000/108)³ million turns at 1500 rev/min, about 1.1 million hours.
    QVERIFY(near(bearing["life"].toDouble(), std::pow(5000 / bearingLoad, 3) * 1e6 / (60 * 1500)));
    // The low shaft carries gears 2 and 3; gear 2's key has no straight flank.
    const QJsonObject low = shafts["low"].toObject();
    QCOMPARE(low["seats"].toArray().size(), 2);
    // The key is no longer than it is wide, so its rounded ends leave nothing to bear on the hub;
    // the pressure has no value and the text report says why.
    QCOMPARE(low["keys"][0]["pressure"], QJsonValue(QStringLiteral("nan")));
    QCOMPARE(shafts["winch"]["bearings"].toArray().size(), 2);

    // The text writes each JSON figure with its table's decimals.
    const Run text = run({QStringLiteral("--search"), QStringLiteral("--analysis"), file});
    const QString report = QString::fromUtf8(text.out);
    // The lines are taken from this title onwards, so a caption that also stands in an earlier
    // section is not picked up.
    const int section = report.indexOf(QStringLiteral("\nArbres, clavettes et roulements\n"));
    QVERIFY(section >= 0);
    const QStringList lines = report.mid(section).split(QLatin1Char('\n'));
    // The caption must follow two blanks and be followed by one, so a longer caption that begins
    // with the same words does not match.
    const auto line = [&](const QString &caption) {
        for (const QString &l : lines)
            if (l.startsWith(QStringLiteral("  ") + caption + QLatin1Char(' ')))
                return l.simplified();
        return QString();
    };
    // The columns are the motor shaft, the low shaft and the winch shaft. The expected text is
    // built from the JSON, so the two outputs cannot disagree in the digits shown.
    QCOMPARE(
        line(QStringLiteral("Portée 1 : moment de flexion M (N·m)")),
        QStringLiteral("Portée 1 : moment de flexion M (N·m) %1 %2 %3")
            .arg(QString::number(seat["bendingMoment"].toDouble(), 'f', 3),
                 QString::number(low["seats"][0]["bendingMoment"].toDouble(), 'f', 3),
                 QString::number(shafts["winch"]["seats"][0]["bendingMoment"].toDouble(), 'f', 3)));
    QCOMPARE(line(QStringLiteral("Palier opposé : durée L₁₀h (h)")),
             QStringLiteral("Palier opposé : durée L₁₀h (h) %1 %2 %3")
                 .arg(QString::number(bearing["life"].toDouble(), 'f', 0),
                      QString::number(low["bearings"][1]["life"].toDouble(), 'f', 0),
                      QString::number(shafts["winch"]["bearings"][1]["life"].toDouble(), 'f', 0)));
    // In the low shaft's column the words take the place of the figure that the JSON gives as not
    // a number.
    QCOMPARE(line(QStringLiteral("Portée 1 : pression sur la clavette p (MPa)")),
             QStringLiteral("Portée 1 : pression sur la clavette p (MPa) %1 clavette trop courte "
                            "(l ≤ b) %2")
                 .arg(QString::number(key["pressure"].toDouble(), 'f', 1),
                      QString::number(shafts["winch"]["keys"][0]["pressure"].toDouble(), 'f', 1)));
}

#include "tst_cli.moc"
