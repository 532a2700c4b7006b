// The design settings: in the project file (written only when not at their
// default, read back, a missing key at its default, a bad value reported once
// and defaulted) and in their window, which edits the engine's settings.

#include "designsettingsfile.h"
#include "designsettingswindow.h"
#include "dialogwatcher.h"
#include "formdefaults.h"
#include "mainwindow.h"
#include "projectfile.h"
#include "projectfixture.h"
#include "reducer.h"
#include "settingfigures.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Returns fixed inputs, the power and gear search ones from the form and the third member left
// empty. Projects written by different tests therefore share their first part and can be compared
// with defaultProject().
ProjectInputValues formInputs()
{
    return {formPowerInputs(), formGearSearchInputs(), {}};
}

// Writes into memory, not to a file, so line ends stay plain "\n" and the result compares directly
// with defaultProject(). Projects that a window saves to disk are compared through platformLines()
// instead.
QByteArray writtenProject(const Reducer &reducer)
{
    QByteArray text;
    QTextStream out(&text);
    reducer.writeProject(out, formInputs());
    // QTextStream buffers what it is given. Without the flush, text could be returned before the
    // last entries have reached it.
    out.flush();
    return text;
}

// Finds the row by its exact key. An unknown key ends the whole run through qFatal, so a mistyped
// or renamed key cannot pass as a setting that was simply not checked. The reference points into
// the table itself.
const DesignSetting &settingRow(const QString &key)
{
    for (const DesignSetting &row : designSettingRows) {
        if (key == QLatin1String(row.key))
            return row;
    }
    qFatal("no design setting %s", qPrintable(key));
}

// Bit for bit, an unset optional one included.
bool sameSetting(double a, double b)
{
    // NaN is unequal to itself, and an unset optional setting reads as NaN, so == alone would call
    // two unset values different.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Every key list of a load's unknown entries.
class UnknownEntriesRecorder
{
public:
    // Must be constructed before the load it is to observe. The lambda captures this, so the
    // connection is tied to context, a member, and ends with the recorder.
    explicit UnknownEntriesRecorder(Reducer &reducer)
    {
        QObject::connect(&reducer, &Reducer::unknownEntriesKept, &context,
                         [this](const QStringList &keys) { warnings << keys; });
    }
    QList<QStringList> warnings;

private:
    // Declared after the list, so it is destroyed first: the connection is cut before the list it
    // fills goes away.
    QObject context;
};

// Every warning of rejected settings, worded as the window and reducer-cli word it.
class RejectionRecorder
{
public:
    explicit RejectionRecorder(Reducer &reducer)
    {
        QObject::connect(&reducer, &Reducer::designSettingsRejected, &context,
                         [this](const QVector<RejectedDesignSetting> &rejected) {
                             // Adds one message per signal, however many settings that signal
                             // carries. The length of messages thus counts the warnings raised,
                             // not the settings refused.
                             messages << rejectedSettingsMessage(rejected);
                         });
    }
    QStringList messages;

private:
    QObject context;
};

// A value of each setting that is not its default, within its range.
double otherValue(const DesignSetting &row)
{
    // With a list of allowed values, takes the first unless that is the default, then the second.
    // For wireGrade, which allows 1770 and 1960 and defaults to 1960, this gives 1770 whichever
    // comes first.
    if (row.allowedCount > 0)
        return row.allowed[0] == row.defaultValue() ? row.allowed[1] : row.allowed[0];
    // The default here is "unset", which is NaN and equals no number, so a given number always
    // differs from it.
    if (row.kind == DesignSettingKind::OptionalDecimal)
        return 0.25;
    // The maximum, or the minimum where the default already is the maximum. mechanismGroup, which
    // runs from 0 to 8 and does not default to 8, gives 8.
    return row.defaultValue() == row.maximum ? row.minimum : row.maximum;
}
} // namespace

// Qt Test runs the private slots as tests, apart from init() and cleanup(), which it calls around
// each test and each of its data rows. A slot ending in _data fills the table for the test of the
// same name, which reads its row with QFETCH; the column names must match on both sides.
class TestDesignSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultsAsDeclared();
    void defaultProjectUnchanged();
    void settingSurvivesSaveAndLoad_data();
    void settingSurvivesSaveAndLoad();
    void fileWithoutSettingsReadsDefaults();
    void badValues_data();
    void badValues();
    void windowEditsEngine();
    void settingWords_data();
    void settingWords();
    void typingKeepsText_data();
    void typingKeepsText();
    void windowFollowsLoad();
    void windowReportsBadValuesOnce();
    void retiredContactStressIgnored();
    void unknownEntriesKept_data();
    void unknownEntriesKept();
    void windowKeepsUnknownEntries();

private:
    // Held by pointer so that init() can replace it and cleanup() can delete the directory with
    // its files between two tests.
    std::unique_ptr<QTemporaryDir> directory;
};

// Makes a new temporary directory the current one, so that the bare file names used below, such as
// "fresh.cgp", land there and one test never reads a file left by another.
void TestDesignSettings::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
    QVERIFY(QDir::setCurrent(directory->path()));
}

void TestDesignSettings::cleanup()
{
    // Leaves the directory before it is removed, because some platforms refuse to delete a
    // process's current directory.
    QDir::setCurrent(QDir::tempPath());
    directory.reset();
}

// The defaults that a file without the keys must read.
void TestDesignSettings::defaultsAsDeclared()
{
    const DesignSettings defaults;
    QCOMPARE(settingRow("bendingSafetyMin").defaultValue(), 1.0);
    QCOMPARE(settingRow("applicationFactor").defaultValue(), 1.25);
    QCOMPARE(settingRow("rackRootRadius").defaultValue(), 0.38);
    QCOMPARE(settingRow("contactSafetyMin").defaultValue(), 1.0);
    QCOMPARE(settingRow("rootSafetyMin").defaultValue(), 1.4);
    QCOMPARE(settingRow("accuracyGrade3").defaultValue(), 7.0);
    // For this setting 0 means "not given" and is shown as words. The wording belongs to the row:
    // the bearing rating below uses the feminine form.
    QCOMPARE(settingValueText(settingRow("material2"), 0).value, QStringLiteral("non renseigné"));
    QCOMPARE(settingRow("contactRatioMin").defaultValue(), 1.2);
    QCOMPARE(settingRow("rimBackupMin").defaultValue(), 1.2);
    // Unset is NaN rather than 0, because 0 is a shift that can be asked for: settingWords()
    // expects "0.0000" for it and "automatique" for NaN.
    QVERIFY(std::isnan(settingRow("pinionShift1").defaultValue()));
    QCOMPARE(settingRow("wireGrade").defaultValue(), 1960.0);
    QCOMPARE(settingRow("shaftGap").defaultValue(), 10.0);
    QCOMPARE(settingRow("keyseatBendingFactor").defaultValue(), 2.14);
    QCOMPARE(settingRow("keyseatTorsionFactor").defaultValue(), 3.0);
    QCOMPARE(settingRow("shaftReliabilityFactor").defaultValue(), 0.814);
    QCOMPARE(settingRow("shaftFatigueSafetyMin").defaultValue(), 1.5);
    QCOMPARE(settingRow("shaftYieldSafetyMin").defaultValue(), 1.5);
    QVERIFY(std::isnan(settingRow("shaftSpan2").defaultValue()));
    QCOMPARE(settingValueText(settingRow("bearingRating6"), 0).value,
             QStringLiteral("non renseignée"));
    // Every field has one row, every default lies within its row's range.
    QCOMPARE(int(std::size(designSettingRows)), 83);
    // Goes through the whole table, so a new row is checked without being named here, though the
    // count above has to follow it. The key is passed as the failure message to show which row is
    // wrong.
    for (const DesignSetting &row : designSettingRows) {
        QVERIFY2(atDefault(row, defaults), row.key);
        // Optional decimals are exempt because their NaN default lies in no range.
        QVERIFY2(row.kind == DesignSettingKind::OptionalDecimal || row.accepts(row.defaultValue()),
                 row.key);
        // Its caption, and a word for each value of a choice that is not a list of numbers.
        QVERIFY2(*settingFigure(row).caption, row.key);
        // An integer row without a list of allowed values is a choice whose values have names.
        // Each value from minimum to maximum must give text that does not parse as a number: "M8"
        // for group 8 passes, a bare "8" would fail. Rows with a list, such as wireGrade, show the
        // number itself and are skipped.
        if (row.kind == DesignSettingKind::Integer && row.allowedCount == 0) {
            for (double value = row.minimum; value <= row.maximum; ++value) {
                bool isNumber = false;
                settingValueText(row, value).value.toDouble(&isNumber);
                QVERIFY2(!isNumber, row.key);
            }
        }
    }
}

// A project that uses no setting, or sets one back to its default, is written
// exactly as one from before the settings existed.
void TestDesignSettings::defaultProjectUnchanged()
{
    Reducer reducer;
    // These two steps must leave the written project as it is for an engine that ran neither,
    // since settingSurvivesSaveAndLoad() expects the same leading text from an engine that was
    // only given settings.
    reducer.calcPower(formPowerInputs());
    reducer.actGearsInput(formGearSearchInputs());
    QCOMPARE(writtenProject(reducer), defaultProject());

    DesignSettings settings;
    // 1.5 differs from the default of 1.0, so exactly one line is added after the last default
    // entry. Going back to 1.0 must remove that line, not write "bendingSafetyMin=1;".
    settings.bendingSafetyMin = 1.5;
    reducer.setDesignSettings(settings);
    QCOMPARE(writtenProject(reducer), defaultProject() + "bendingSafetyMin=1.5;\n");
    settings.bendingSafetyMin = 1.0;
    reducer.setDesignSettings(settings);
    QCOMPARE(writtenProject(reducer), defaultProject());

    // The same check through the window: one that has just been made, with nothing typed, saves
    // the default project. It goes through a real file, hence the platform's line ends.
    MainWindow window;
    window.saveAllProject(QStringLiteral("fresh.cgp"));
    QCOMPARE(readFile(QStringLiteral("fresh.cgp")), platformLines(defaultProject()));
}

// Each setting at its largest magnitude with every decimal its box takes, and
// two values typed by hand, as the file must hold them: read back bit for bit.
void TestDesignSettings::settingSurvivesSaveAndLoad_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // Decimal values sit one last digit below a round limit, such as 9.99 for a limit of 10, so
    // that a lost decimal or a rounding up shows. None may equal its setting's default, since a
    // default is not written; the test checks this.
    const struct {
        const char *key;
        const char *text;
    } largest[] = {
        {"searchKind", "1"},
        {"conformingModules", "2"},
        {"bendingSafetyMin", "9.99"},
        {"contactRatioMin", "2.99"},
        {"rimBackupMin", "4.99"},
        {"workingCentreDistance", "99999.999"},
        {"pinionShift1", "1.9999"},
        {"pinionShift2", "-0.9999"},
        {"tipThicknessFactor", "0.99"},
        {"mechanismGroup", "8"},
        {"cyclesPerHour", "999.9"},
        {"hoursPerDay", "23.9"},
        {"loadSpectrum", "4"},
        {"ropeCore", "1"},
        {"wireGrade", "1770"},
        {"typedBreakingForce", "99999.99"},
        {"applicationFactor", "2.99"},
        {"helixModification", "2"},
        {"helixManufacturingDeviation", "99.9"},
        {"rackRootRadius", "0.44"},
        {"lifeHours", "199999"},
        {"flankFinishing", "1"},
        {"flankRoughness", "49.9"},
        {"rootRoughness", "49.9"},
        {"contactSafetyMin", "4.99"},
        {"rootSafetyMin", "4.99"},
        // Each gear's, its number left off.
        {"accuracyGrade", "12"},
        {"material", "5"},
        {"contactLimit", "2999.9"},
        {"bendingEndurance", "2999.9"},
        {"brinellHardness", "799"},
        // The shafts', keys' and bearings', numbered ones with their number left off.
        {"shaftGap", "199.9"},
        {"shaftSpan", "4999.9"},
        {"seatPosition", "4999.9"},
        {"shaftSteel", "1"},
        {"shaftUltimateStrength", "2999"},
        {"shaftYieldStrength", "2999"},
        {"keyseatBendingFactor", "4.99"},
        {"keyseatTorsionFactor", "4.99"},
        {"shaftReliabilityFactor", "0.999"},
        {"shaftFatigueSafetyMin", "9.99"},
        {"shaftYieldSafetyMin", "9.99"},
        {"keyAllowablePressure", "1999"},
        {"keyYieldStrength", "2999"},
        {"bearingKind", "1"},
        {"bearingRating", "9999999"},
        {"bearingLifeHours", "999999"},
    };
    // Makes one data row per setting in the table, named by its key. A setting with no entry above
    // stops the run, so adding one to the table means adding its largest value here.
    for (const DesignSetting &row : designSettingRows) {
        // Matches the full key, or the key without its last character when that is a digit.
        // "material3" finds "material", while "pinionShift1" matches its own entry whole, so the
        // two pinions can have different values. Only one digit is dropped.
        const auto named = [&row](const auto &entry) {
            const QByteArray key = row.key;
            return key == entry.key || (key.chopped(1) == entry.key && std::isdigit(key.back()));
        };
        const auto value = std::find_if(std::begin(largest), std::end(largest), named);
        if (value == std::end(largest))
            qFatal("no largest value for the setting %s", row.key);
        QTest::newRow(row.key) << QString::fromLatin1(row.key) << QString::fromLatin1(value->text);
    }
    // These two add a second row for settings already covered above, with ordinary values well
    // inside the range.
    QTest::newRow("a_w typed") << "workingCentreDistance"
                               << "1234.567";
    QTest::newRow("breaking force typed") << "typedBreakingForce"
                                          << "12345.67";
}

void TestDesignSettings::settingSurvivesSaveAndLoad()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    const DesignSetting &row = settingRow(key);
    const double value = text.toDouble();
    // A value its box can show, and not the default (which is not written).
    QVERIFY(row.accepts(value));
    // Writing the value with the box's number of decimals and reading it back must lose nothing.
    // With two decimals 9.99 passes, while 9.999 would become 10.00 and fail.
    QCOMPARE(QString::number(value, 'f', row.decimals).toDouble(), value);
    QVERIFY(!sameSetting(value, row.defaultValue()));

    Reducer saved;
    DesignSettings settings;
    // Sets the field through its table row, so one test body serves settings of different types,
    // optional ones included.
    row.field.set(settings, value);
    saved.setDesignSettings(settings);
    const QByteArray written = writtenProject(saved);
    // The 40 entries as they were, then this setting alone.
    QVERIFY(written.startsWith(defaultProject()));
    // The value must be written exactly as in the table, neither padded nor rounded: "9.99", not
    // "9.990". Comparing the whole remainder also proves that no other setting was written.
    QCOMPARE(written.mid(defaultProject().size()), key.toLatin1() + '=' + text.toLatin1() + ";\n");

    Reducer loaded;
    // Connected before the load, since the rejections are signalled during it.
    const RejectionRecorder rejected(loaded);
    loaded.loadProject(loadProjectInputs(QString::fromLatin1(written)),
                       QString::fromLatin1(written));
    QCOMPARE(rejected.messages, QStringList());
    // Compares the whole table, not just the setting under test, so a value read into the wrong
    // field is caught too.
    for (const DesignSetting &other : designSettingRows)
        QVERIFY2(sameSetting(other.field.get(loaded.designSettings()),
                             other.field.get(saved.designSettings())),
                 other.key);
}

void TestDesignSettings::fileWithoutSettingsReadsDefaults()
{
    Reducer reducer;
    DesignSettings settings;
    // Moves each setting off its default first. On a new engine the test would pass even if
    // loading left missing keys untouched; here each old value has to be reset.
    for (const DesignSetting &row : designSettingRows)
        row.field.set(settings, otherValue(row));
    reducer.setDesignSettings(settings);
    // Created after setDesignSettings(), so only the load is counted. Though many settings change
    // at once, one signal is expected, not one per setting.
    QSignalSpy changed(&reducer, &Reducer::designSettingsChanged);
    const QString text =
        QString::fromLatin1(QByteArray(defaultInputSection) + defaultSearchResultSection);
    reducer.loadProject(loadProjectInputs(text), text);
    QCOMPARE(changed.count(), 1);
    for (const DesignSetting &row : designSettingRows)
        QVERIFY2(atDefault(row, reducer.designSettings()), row.key);
    // 133 comes from the search result section of the text, which shows that the results were read
    // along with the defaults.
    QCOMPARE(reducer.bestGearSet().Z2, 133);
}

// Each refused setting by its caption, with the text refused and what it
// accepts, in the order of the settings table.
void TestDesignSettings::badValues_data()
{
    // entries is appended to a valid project. rejected holds the keys that must end at their
    // default, lines the expected message below its heading, and kept with keptValue one setting
    // that the refusal must not disturb.
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QStringList>("rejected");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<double>("keptValue");

    const QString safety = QStringLiteral("– Sécurité minimale en flexion SF_min (Rpe/σF) : ");
    QTest::newRow("not a number") << QByteArray("bendingSafetyMin=abc;\nrimBackupMin=1.5;\n")
                                  << QStringList{"bendingSafetyMin"}
                                  << QStringList{safety + "valeur « abc » refusée (0.1 à 10)"}
                                  << "rimBackupMin" << 1.5;
    // An empty value is refused like a bad one, not taken as a missing key, and is worded "valeur
    // vide" rather than as empty quotation marks.
    QTest::newRow("empty") << QByteArray("bendingSafetyMin=;\nrimBackupMin=1.5;\n")
                           << QStringList{"bendingSafetyMin"}
                           << QStringList{safety + "valeur vide refusée (0.1 à 10)"}
                           << "rimBackupMin" << 1.5;
    QTest::newRow("below its range")
        << QByteArray("contactRatioMin=0.5;\napplicationFactor=1.5;\n")
        << QStringList{"contactRatioMin"}
        << QStringList{"– Rapport de conduite minimal εα : valeur « 0.5 » refusée (1 à 3)"}
        << "applicationFactor" << 1.5;
    // "1e9" does parse as a number and is refused for its range alone. The message quotes the text
    // as it stands in the file, not a reformatted number.
    QTest::newRow("above its range")
        << QByteArray("rimBackupMin=1e9;\nmechanismGroup=5;\n") << QStringList{"rimBackupMin"}
        << QStringList{"– Rapport de jante minimal m_B : valeur « 1e9 » refusée (0.1 à 5)"}
        << "mechanismGroup" << 5.0;
    // 2.5 lies between 0 and 8 and is refused only because the setting takes whole numbers. With
    // no other entry in the file, the kept setting is one that must simply stay at its default.
    QTest::newRow("not whole")
        << QByteArray("mechanismGroup=2.5;\n") << QStringList{"mechanismGroup"}
        << QStringList{"– Groupe de mécanisme : valeur « 2.5 » refusée (0 à 8)"}
        << "bendingSafetyMin" << 1.0;
    QTest::newRow("not a grade")
        << QByteArray("wireGrade=1800;\n") << QStringList{"wireGrade"}
        << QStringList{"– Classe des fils R_r : valeur « 1800 » refusée (1770 ou 1960 N/mm²)"}
        << "bendingSafetyMin" << 1.0;
    // The file gives contactLimit3 before mechanismGroup, but the message lists the group first,
    // because refusals follow the settings table and not the file. Both come in one message, and
    // the valid wireGrade after them is still read.
    QTest::newRow("group and a gear's σ_Hlim, one message")
        << QByteArray("contactLimit3=abc;\nmechanismGroup=9;\nwireGrade=1770;\n")
        << QStringList{"mechanismGroup", "contactLimit3"}
        << QStringList{"– Groupe de mécanisme : valeur « 9 » refusée (0 à 8)",
                       "– Roue 3 : pression de contact limite σ_Hlim : valeur « abc » refusée (0 "
                       "à 3000 MPa)"}
        << "wireGrade" << 1770.0;
    // The grades are a list, not a range, so the message spells out the accepted values. The 2 at
    // the end of the key becomes "Roue 2" in the caption.
    QTest::newRow("not a grade of DIN 3962")
        << QByteArray("accuracyGrade2=5;\nmaterial2=1;\n") << QStringList{"accuracyGrade2"}
        << QStringList{"– Roue 2 : classe de précision DIN 3962 : valeur « 5 » refusée (6, 7, 8, "
                       "9, 10, 11 ou 12)"}
        << "material2" << 1.0;
    // The refused text has 27 characters. The message keeps the first 24, up to and including the
    // space after "1.0", then puts "…" in place of "1.1".
    QTest::newRow("a long text cut short")
        << QByteArray("pinionShift1=0.5 0.6 0.7 0.8 0.9 1.0 1.1;\n") << QStringList{"pinionShift1"}
        << QStringList{"– Déport du pignon 1 x : valeur « 0.5 0.6 0.7 0.8 0.9 1.0 … » refusée (-1 "
                       "à 2)"}
        << "bendingSafetyMin" << 1.0;
}

void TestDesignSettings::badValues()
{
    QFETCH(QByteArray, entries);
    QFETCH(QStringList, rejected);
    QFETCH(QStringList, lines);
    QFETCH(QString, kept);
    QFETCH(double, keptValue);

    const QString text =
        QString::fromUtf8(QByteArray(defaultInputSection) + defaultSearchResultSection + entries);
    Reducer reducer;
    const RejectionRecorder messages(reducer);
    reducer.loadProject(loadProjectInputs(text), text);
    // One signal per load, even where two settings are refused. The checks below rely on this when
    // they take the first message.
    QCOMPARE(messages.messages.size(), 1);
    // The first line is the heading and each line after it is one refused setting, so the rest
    // compares directly with the expected list.
    const QStringList message = messages.messages.first().split(QLatin1Char('\n'));
    QCOMPARE(message.first(),
             QStringLiteral("Paramètres de conception non valables dans le fichier, "
                            "remis à leur valeur par défaut :"));
    QCOMPARE(message.mid(1), lines);
    for (const QString &key : rejected)
        QVERIFY2(atDefault(settingRow(key), reducer.designSettings()), qPrintable(key));
    QCOMPARE(settingRow(kept).field.get(reducer.designSettings()), keptValue);
    // The rest of the project loads as it stands.
    QCOMPARE(reducer.bestGearSet().Z1, 23);
    QCOMPARE(reducer.powerInputs().loadMass, 100.0);
}

void TestDesignSettings::windowEditsEngine()
{
    MainWindow window;
    QAction *command =
        window.findChild<QAction *>(QStringLiteral("actionParametres_de_conception"));
    // Checked before use, as findChild() returns null when no child has that name and type.
    QVERIFY(command);
    QCOMPARE(command->text(), QStringLiteral("&Paramètres de conception…"));
    command->trigger();
    auto *settingsWindow = window.findChild<DesignSettingsWindow *>();
    QVERIFY(settingsWindow && settingsWindow->isVisible());
    // Not modal, so the main window can still be used, and the project saved, while the settings
    // are open.
    QVERIFY(!settingsWindow->isModal());

    auto *safety =
        settingsWindow->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_bendingSafetyMin"));
    QVERIFY(safety);
    QCOMPARE(safety->value(), 1.0);
    // No button confirms the edit: the save that follows must already contain it, so the box has
    // to pass its value to the engine as it changes.
    safety->setValue(2.5);
    const QString name = QStringLiteral("edited.cgp");
    window.saveAllProject(name);
    // calculatedReducRatio is the last entry of the default project, so this also checks that the
    // setting comes right after it and ends the file.
    QVERIFY(
        readFile(name).endsWith(platformLines("calculatedReducRatio=0;\nbendingSafetyMin=2.5;\n")));

    auto *shift = settingsWindow->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_pinionShift1"));
    QCOMPARE(shift->text(), QStringLiteral("automatique"));
    shift->setValue(0.3);
    auto *grade = settingsWindow->findChild<QComboBox *>(QStringLiteral("cmb_wireGrade"));
    QCOMPARE(grade->currentData().toDouble(), 1960.0);
    // Looked up by its data rather than its position. The choices store their value as a double,
    // so it is searched for as 1770.0.
    grade->setCurrentIndex(grade->findData(1770.0));
    auto *group = settingsWindow->findChild<QComboBox *>(QStringLiteral("cmb_mechanismGroup"));
    // Nine choices for the values 0 to 8, where 0 is "not given". Position and value coincide, so
    // index 5 is group 5.
    QCOMPARE(group->count(), 9);
    group->setCurrentIndex(5);

    // Reads the saved file into a separate engine, so the values checked come from the file and
    // not from the window's own state.
    Reducer loaded;
    window.saveAllProject(name);
    const QString text = QString::fromUtf8(readFile(name));
    loaded.loadProject(loadProjectInputs(text), text);
    const DesignSettings settings = loaded.designSettings();
    QCOMPARE(settings.bendingSafetyMin, 2.5);
    // -9 lies outside the range of -1 to 2, so a shift that was not read fails the comparison
    // instead of passing for a number.
    QCOMPARE(settings.pinionShift1.value_or(-9), 0.3);
    QCOMPARE(settings.wireGrade, 1770);
    QCOMPARE(settings.mechanismGroup, 5);

    // Back to automatic: the key is no longer written.
    shift->setValue(shift->minimum());
    window.saveAllProject(name);
    QVERIFY(!readFile(name).contains("pinionShift1"));
    // click() returns once its handlers have run, so the save below already sees the defaults.
    // Both sides are checked: the file is the default project again and the open box shows 1.0.
    settingsWindow->findChild<QPushButton *>(QStringLiteral("pb_designSettingsDefaults"))->click();
    window.saveAllProject(name);
    QCOMPARE(readFile(name), platformLines(defaultProject()));
    QCOMPARE(safety->value(), 1.0);
}

// A setting's value as the note and the window's choices write it.
void TestDesignSettings::settingWords_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    const double notSet = std::numeric_limits<double>::quiet_NaN();
    // 1.2 is padded to the two decimals of its box, and a value without a unit gives an empty unit
    // string.
    QTest::newRow("its box's decimals") << "contactRatioMin" << 1.2 << "1.20"
                                        << "";
    // The box takes three decimals, but a value with four, as a file may hold, is shown in full
    // rather than rounded to 1234.568.
    QTest::newRow("more than its box") << "workingCentreDistance" << 1234.5678 << "1234.5678"
                                       << "mm";
    // When a word stands in for the number the unit goes as well, so that no text reads "le plus
    // grand mm".
    QTest::newRow("a_w not given") << "workingCentreDistance" << 0.0 << "le plus grand"
                                   << "";
    QTest::newRow("shift not set") << "pinionShift1" << notSet << "automatique"
                                   << "";
    QTest::newRow("a shift of zero") << "pinionShift2" << 0.0 << "0.0000"
                                     << "";
    QTest::newRow("group not given") << "mechanismGroup" << 0.0 << "non renseigné"
                                     << "";
    QTest::newRow("a group") << "mechanismGroup" << 8.0 << "M8"
                             << "";
    QTest::newRow("spectrum") << "loadSpectrum" << 4.0 << "très lourd"
                              << "";
    QTest::newRow("rope core") << "ropeCore" << 0.0 << "métallique (IWRC)"
                               << "";
    QTest::newRow("wire grade") << "wireGrade" << 1770.0 << "1770"
                                << "N/mm²";
    QTest::newRow("force computed") << "typedBreakingForce" << 0.0 << "calculée"
                                    << "";
    QTest::newRow("force typed") << "typedBreakingForce" << 12345.67 << "12345.67"
                                 << "kN";
}

void TestDesignSettings::settingWords()
{
    QFETCH(QString, key);
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(QString, unit);
    const SettingValueText written = settingValueText(settingRow(key), value);
    QCOMPARE(written.value, text);
    QCOMPARE(written.unit, unit);
}

// What is typed stays as typed while the engine follows each keystroke; the
// box writes the value its own way once editing ends.
void TestDesignSettings::typingKeepsText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");

    QTest::newRow("εα, point") << "C"
                               << "contactRatioMin"
                               << "1.35"
                               << "1.35" << 1.35;
    QTest::newRow("εα, comma") << "C"
                               << "contactRatioMin"
                               << "1,35"
                               << "1.35" << 1.35;
    // The box writes a point even when the default locale is French, so the text shown is the same
    // in both locales.
    QTest::newRow("εα, point, French") << "fr_FR"
                                       << "contactRatioMin"
                                       << "1.35"
                                       << "1.35" << 1.35;
    // The box has a suffix, which must survive typing: "850.5" ends as "850.5 MPa".
    QTest::newRow("σ_Hlim, one decimal") << "C"
                                         << "contactLimit1"
                                         << "850.5"
                                         << "850.5 MPa" << 850.5;
    // The box starts out showing a word instead of a number. Typing over it must give a number,
    // padded to four decimals only once editing ends.
    QTest::newRow("shift over automatique") << "C"
                                            << "pinionShift1"
                                            << "0.3"
                                            << "0.3000" << 0.3;
    QTest::newRow("shift over automatique, comma, French") << "fr_FR"
                                                           << "pinionShift2"
                                                           << "0,3"
                                                           << "0.3000" << 0.3;
}

void TestDesignSettings::typingKeepsText()
{
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, value);

    // Holds the current default locale so that it can be put back. It is needed only while the
    // window is built, as widgets take up the locale then. It is restored before the first check,
    // because a failing check returns at once and would leave later tests in the wrong locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    Reducer reducer;
    DesignSettingsWindow window(reducer);
    QLocale::setDefault(previous);
    const DesignSetting &row = settingRow(key);
    auto *box = window.findChild<QDoubleSpinBox *>(DesignSettingsWindow::editorName(row));
    QVERIFY(box);
    auto *edit = box->findChild<QLineEdit *>();
    // Selects the text so that the first key replaces it; otherwise the digits would be added to
    // the value already there.
    edit->selectAll();
    // Sends one key at a time, so "1.35" passes through "1" and "1.3". If the engine's answer
    // rewrote the box at "1", as "1.00" say, the next keys would land in the wrong text.
    QTest::keyClicks(edit, typed);
    // As typed, the separator read as the box's own, the unit kept after it.
    const QString decimalPoint = box->locale().decimalPoint();
    QCOMPARE(edit->text(),
             QString(typed).replace(QRegularExpression(QStringLiteral("[.,]")), decimalPoint) +
                 box->suffix());
    // The engine must hold the value before editing ends. The same check after Return shows that
    // reformatting the text does not change it.
    QCOMPARE(row.field.get(reducer.designSettings()), value);

    // Return ends the editing, and only then may the box rewrite its text, as from "0.3" to
    // "0.3000".
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), shown);
    QCOMPARE(row.field.get(reducer.designSettings()), value);
}

void TestDesignSettings::windowFollowsLoad()
{
    const QString name = QStringLiteral("with-settings.cgp");
    QVERIFY(writeFile(name, defaultProject() + "rimBackupMin=2;\nropeCore=1;\n"));
    MainWindow window;
    // The settings window is opened before the load, so its boxes already show the defaults and
    // have to be refreshed by the load.
    window.findChild<QAction *>(QStringLiteral("actionParametres_de_conception"))->trigger();
    auto *settingsWindow = window.findChild<DesignSettingsWindow *>();
    window.loadAllProject(name);
    QCOMPARE(
        settingsWindow->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_rimBackupMin"))->value(),
        2.0);
    QCOMPARE(settingsWindow->findChild<QComboBox *>(QStringLiteral("cmb_ropeCore"))->currentIndex(),
             1);
}

void TestDesignSettings::windowReportsBadValuesOnce()
{
    const QString name = QStringLiteral("bad-settings.cgp");
    QVERIFY(writeFile(name, QByteArray(defaultInputSection) + defaultSearchResultSection +
                                "bendingSafetyMin=zero;\ncontactRatioMin=9;\n"));
    // Created before the load, so that the boxes it raises are recorded.
    MessageBoxes boxes;
    MainWindow window;
    window.loadAllProject(name);
    // Two values are refused but one box is shown. The checks below look for both in its text.
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY(boxes.shown[0].text.contains(
        QStringLiteral("Sécurité minimale en flexion SF_min (Rpe/σF) : valeur « zero » refusée")));
    QVERIFY(boxes.shown[0].text.contains(
        QStringLiteral("Rapport de conduite minimal εα : valeur « 9 » refusée (1 à 3)")));
    QCOMPARE(boxes.shown[0].icon, QMessageBox::Warning);
    // The results loaded all the same.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lbl_Z2"))->text(),
             QStringLiteral("133.00"));
}

// σHP was a typed setting before the load capacity judged contact by S_H: a
// file that holds it loads without a rejection; no key of this version names
// it, so it is kept as read, after the settings.
void TestDesignSettings::retiredContactStressIgnored()
{
    // The retired key comes before a known one here, while the file written at the end has them
    // the other way round: settings first, then kept entries.
    const QString text =
        QString::fromLatin1(QByteArray(defaultInputSection) + defaultSearchResultSection +
                            "allowableContactStress=900;\nrimBackupMin=1.5;\n");
    Reducer reducer;
    const RejectionRecorder rejected(reducer);
    reducer.loadProject(loadProjectInputs(text), text);
    QCOMPARE(rejected.messages, QStringList());
    QCOMPARE(reducer.designSettings().rimBackupMin, 1.5);
    QVERIFY(writtenProject(reducer).endsWith("rimBackupMin=1.5;\nallowableContactStress=900;\n"));
}

// What follows the results section of the default project, as loaded and as saved again: the
// known settings first, then the unknown entries as read, in their order.
void TestDesignSettings::unknownEntriesKept_data()
{
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QStringList>("named");

    QTest::newRow("none") << QByteArray() << QByteArray() << QStringList();
    // Keys are matched exactly, by case and leading space. " mechanismGroup" is therefore not the
    // setting: it is kept and named with its space, and the group is not set to 3.
    QTest::newRow("mistyped keys")
        << QByteArray("bendingSafetyMim=2;\nmechanismgroup=5;\n mechanismGroup=3;\n")
        << QByteArray("bendingSafetyMim=2;\nmechanismgroup=5;\n mechanismGroup=3;\n")
        << QStringList{"bendingSafetyMim", "mechanismgroup", " mechanismGroup"};
    QTest::newRow("among known settings")
        << QByteArray("laterSetting=1.5 mm;\nrimBackupMin=2;\nother=x;\n")
        << QByteArray("rimBackupMin=2;\nlaterSetting=1.5 mm;\nother=x;\n")
        << QStringList{"laterSetting", "other"};
    // Both lines are kept, since neither can be judged the right one, but the warning names the
    // key a single time.
    QTest::newRow("a key twice, named once")
        << QByteArray("extra=1;\nextra=2;\n") << QByteArray("extra=1;\nextra=2;\n")
        << QStringList{"extra"};
    // Entries end at ';' and not at the end of the line, and the last may lack its ';'. Saving
    // puts each on its own line, ended by ';', and the carriage return does not become part of the
    // value.
    QTest::newRow("one line, CR LF")
        << QByteArray("a=1;b=2\r\n") << QByteArray("a=1;\nb=2;\n") << QStringList{"a", "b"};
    // What cannot be an entry is not kept: no '=', a key that is no name, a text too long.
    QTest::newRow("not entries") << QByteArray("flag;\n=5;\n2x=1;\nx y=1;\nlong=") +
                                        QByteArray(300, 'v') + QByteArray(";\nkept=1;\n")
                                 << QByteArray("kept=1;\n") << QStringList{"kept"};
}

void TestDesignSettings::unknownEntriesKept()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QByteArray, saved);
    QFETCH(QStringList, named);

    Reducer reducer;
    UnknownEntriesRecorder recorder(reducer);
    const QString text = QString::fromUtf8(defaultProject() + loaded);
    reducer.loadProject(loadProjectInputs(text), text);
    QCOMPARE(writtenProject(reducer), defaultProject() + saved);
    // With nothing unknown there must be no signal at all, not one with an empty list. Otherwise
    // exactly one signal carries the keys.
    QCOMPARE(recorder.warnings, named.isEmpty() ? QList<QStringList>() : QList<QStringList>{named});
}

// The window says once which entries it kept, and its save gives the file back as it was.
void TestDesignSettings::windowKeepsUnknownEntries()
{
    // Only unknown entries follow the default project, so saving has nothing to reorder and the
    // file can come back identical.
    const QByteArray project = defaultProject() + "bendingSafetyMim=2;\n mechanismGroup=3;\n";
    QVERIFY(writeFile(QStringLiteral("typed-by-hand.cgp"), project));
    MessageBoxes boxes;
    MainWindow window;
    window.loadAllProject(QStringLiteral("typed-by-hand.cgp"));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Entrées inconnues conservées : "
                                                 "« bendingSafetyMim », «  mechanismGroup »"));
    QCOMPARE(boxes.shown[0].icon, QMessageBox::Warning);
    window.saveAllProject(QStringLiteral("saved.cgp"));
    QCOMPARE(readFile(QStringLiteral("saved.cgp")), platformLines(project));
}

// Supplies main() with the application object that the windows need. The .moc file is included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDesignSettings)
#include "tst_designsettings.moc"
