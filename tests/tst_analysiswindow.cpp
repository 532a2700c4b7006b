// The analysis window through the main window, offscreen: opened from the
// menu "Outils", non-modal, following the engine as searches run and the
// typed set and inputs change, saving its drawing, copying its figures, its
// drawing zoomed and its texts never below the interface's font size, its
// legend under it.

#include "analysiswindow.h"
#include "dialogwatcher.h"
#include "geardrawingview.h"
#include "gearsetfixture.h"
#include "mainwindow.h"
#include "manysets.h"
#include "reducer.h"
#include "reducerinspector.h"
#include "textrecorder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(CheckStatus)
Q_DECLARE_METATYPE(ProjectInputValues)

class TestAnalysisWindow : public QObject
{
    Q_OBJECT

private:
    template <typename T> static T *child(QObject &parent, const QString &name)
    {
        T *object = parent.findChild<T *>(name);
        if (!object)
            qFatal("no child %s", qPrintable(name));
        return object;
    }

    // The main window and the analysis window opened from its menu.
    struct Windows {
        std::unique_ptr<MainWindow> main = std::make_unique<MainWindow>();
        AnalysisWindow *analysis = nullptr;
    };
    static Windows open()
    {
        Windows windows;
        windows.main->show();
        child<QAction>(*windows.main, "actionAnalyse_du_jeu_d_engrenages")->trigger();
        windows.analysis = windows.main->findChild<AnalysisWindow *>();
        return windows;
    }
    static QString cell(AnalysisWindow &window, const QString &table, int row, int column)
    {
        return child<QTableWidget>(window, table)->item(row, column)->text();
    }
    static QString gearHeader(AnalysisWindow &window, int gear)
    {
        return child<QTableWidget>(window, "tw_gears")->horizontalHeaderItem(gear)->text();
    }
    // Makes a change and waits for the window to be recomputed: once a search has
    // ended, or once the changes pause.
    template <typename Change> static void refreshedAfter(Windows &windows, Change change)
    {
        QSignalSpy refreshed(windows.analysis, &AnalysisWindow::refreshed);
        change();
        QTRY_VERIFY(!refreshed.isEmpty());
    }
    static void search(Windows &windows)
    {
        refreshedAfter(windows,
                       [&] { child<QPushButton>(*windows.main, "pb_startGearsCalc")->click(); });
    }
    static void typeSet(Windows &windows, const QList<int> &teeth)
    {
        const QStringList boxes = {"sb_veGears_Z1", "sb_veGears_Z2", "sb_veGears_Z3",
                                   "sb_veGears_Z4"};
        refreshedAfter(windows, [&] {
            for (int i = 0; i < 4; ++i)
                child<QSpinBox>(*windows.main, boxes[i])->setValue(teeth[i]);
        });
    }

    // The windows after a search, showing the typed set `typed`, or the best
    // set when it is empty.
    static Windows openOnSet(const QList<int> &typed)
    {
        Windows windows = open();
        search(windows);
        if (!typed.isEmpty()) {
            typeSet(windows, typed);
            child<QComboBox>(*windows.analysis, "cb_analysisSource")->setCurrentIndex(1);
        }
        return windows;
    }

    QTemporaryDir workDir;

private slots:
    void initTestCase();
    void opensFromToolsMenu();
    void followsSearch();
    void typedSet();
    void shiftAndWinch();
    void shaftsRated();
    void inspectionAndOutlines();
    void followsPowerInputs();
    void refreshesOncePerSearch_data();
    void refreshesOncePerSearch();
    void refreshesOncePerPause();
    void deafWhileSearching_data();
    void deafWhileSearching();
    void savesDrawing();
    void saveAsksBeforeReplacing();
    void copiesFigures();
    void opensOnVerdict();
    void originWhileSearching_data();
    void originWhileSearching();
    void setLabelFollowsOrigin_data();
    void setLabelFollowsOrigin();
    void verdictColoursContrast_data();
    void verdictColoursContrast();
    void ratioCaptions();
    void diameterCaptions_data();
    void diameterCaptions();
    void drawingTextsReadable();
    void drawingZoom();
    void drawingTextsWhole_data();
    void drawingTextsWhole();
    void legendUnderDrawing_data();
    void legendUnderDrawing();
};

namespace {
// WCAG 2: relative luminance of an sRGB colour, and the contrast ratio of two.
double luminance(const QColor &colour)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// After a search on the defaults the window opens on the verdict, failing rows first.
void TestAnalysisWindow::opensOnVerdict()
{
    Windows windows = open();
    search(windows);
    auto *tabs = child<QTabWidget>(*windows.analysis, "tabs");
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Bilan"));
    auto *table = child<QTableWidget>(*windows.analysis, "tw_checks");
    QVERIFY(table->rowCount() >= 28);
    QCOMPARE(table->verticalHeaderItem(0)->text(),
             QStringLiteral("Jante sous la rainure de la roue 3 (m_B)"));
    // Then gear 2's key, too long for its hub, in pressure and in shear.
    QCOMPARE(table->verticalHeaderItem(1)->text(),
             QStringLiteral("Pression sur la clavette de la roue 2 (p)"));
    QCOMPARE(table->item(2, 3)->text(), QStringLiteral("non conforme"));
    QCOMPARE(table->item(2, 4)->text(), QStringLiteral("clavette trop courte (l ≤ b)"));
    QVERIFY(table->item(3, 3)->text() != QStringLiteral("non conforme"));
    QCOMPARE(table->item(table->rowCount() - 1, 3)->text(), QStringLiteral("conforme"));
    // Without materials S_H is not made, its value in the word of a figure that is
    // none; without a group the drum's D/d has no limit.
    QMap<QString, QStringList> cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells[table->verticalHeaderItem(row)->text()] = QStringList{
            table->item(row, 0)->text(), table->item(row, 1)->text(), table->item(row, 4)->text()};
    QCOMPARE(cells.value(QStringLiteral("Sécurité à la pression de contact de la roue 1 (S_H, "
                                        "ISO 6336)")),
             QStringList({"non défini", "1.000", "matériau non renseigné"}));
    QCOMPARE(cells.value(QStringLiteral("Enroulement du tambour D/d")).value(1),
             QStringLiteral("non défini"));
    const QString summary = child<QLabel>(*windows.analysis, "lbl_checksSummary")->text();
    QVERIFY2(summary.startsWith(QStringLiteral("Le plus compact des jeux")), qPrintable(summary));
    QVERIFY(summary.contains(QStringLiteral(
        "Bilan : non conforme — en défaut : Jante sous la rainure de la roue 3 (m_B), Pression "
        "sur la clavette de la roue 2 (p), Cisaillement de la clavette de la roue 2 (τ) ;")));

    // A change of the settings shows once they pause: m_B 0.928 then passes, and
    // only gear 2's key fails; the materials and the group are not given.
    auto *settingsAction = child<QAction>(*windows.main, "actionParametres_de_conception");
    settingsAction->trigger();
    refreshedAfter(
        windows, [&] { child<QDoubleSpinBox>(*windows.main, "dsb_rimBackupMin")->setValue(0.9); });
    QCOMPARE(table->verticalHeaderItem(0)->text(),
             QStringLiteral("Pression sur la clavette de la roue 2 (p)"));
    QVERIFY(child<QLabel>(*windows.analysis, "lbl_checksSummary")
                ->text()
                .contains(QStringLiteral("Bilan : non conforme — en défaut : Pression sur la "
                                         "clavette de la roue 2 (p), Cisaillement de la clavette "
                                         "de la roue 2 (τ) ; avertissement : Couches de câble "
                                         "sur le tambour ; non vérifié (matériau non "
                                         "renseigné) : Sécurité à la pression de contact de la "
                                         "roue 1 (S_H, ISO 6336), ")));

    // An input changed since the search: the set is no longer said the most compact.
    refreshedAfter(windows,
                   [&] { child<QDoubleSpinBox>(*windows.main, "dsb_loadMass")->setValue(200); });
    const QString stale = child<QLabel>(*windows.analysis, "lbl_checksSummary")->text();
    QVERIFY2(stale.startsWith(QStringLiteral("Jeu trouvé par la dernière recherche. Les entrées "
                                             "ont changé depuis")),
             qPrintable(stale));
    QVERIFY(stale.contains(QStringLiteral("Rapport obtenu q au plus égal au rapport requis R")));
}

// While a long search runs the sentence says so, and whether it found a set
// yet, never that the set is the most compact; at its end it says what it found.
void TestAnalysisWindow::originWhileSearching_data()
{
    QTest::addColumn<int>("maxZ");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("lastDuring"); // the sentence when the search's last step ran
    QTest::addColumn<QString>("labelAfter");

    QTest::newRow("a set found")
        << 250 << QStringLiteral("Le plus compact des jeux qui passent tous les critères")
        << QStringLiteral("Bilan : non conforme — ")
        << QStringLiteral("Recherche en cours : meilleur jeu trouvé jusqu'ici, résultat "
                          "provisoire.\nTableaux et dessin : jeu affiché avant la recherche, mis "
                          "à jour à sa fin.")
        << QStringLiteral("Meilleur jeu de la recherche");
    QTest::newRow("none found")
        << 30
        << QStringLiteral("La dernière recherche n'a trouvé aucun jeu qui passe tous ses critères.")
        << QStringLiteral("Bilan : incomplet — ")
        << QStringLiteral("Recherche en cours : aucun jeu trouvé jusqu'ici.\nTableaux et dessin : "
                          "jeu affiché avant la recherche, mis à jour à sa fin.")
        << QStringLiteral("Aucun jeu retenu");
}

void TestAnalysisWindow::originWhileSearching()
{
    QFETCH(int, maxZ);
    QFETCH(QString, origin);
    QFETCH(QString, verdict);
    QFETCH(QString, lastDuring);
    QFETCH(QString, labelAfter);

    Windows windows = open();
    child<QSpinBox>(*windows.main, "sb_maxZ")->setValue(maxZ);
    auto *summary = child<QLabel>(*windows.analysis, "lbl_checksSummary");
    auto *source = child<QComboBox>(*windows.analysis, "cb_analysisSource");
    const QString before = summary->text();
    // The search lets events run between its outer steps (teeth 17 to maxZ): the timer reads
    // the sentence and the set's label there, and slows each step so that the search lasts
    // twice the notice's delay.
    const int stepMs = 1 + 2 * EngineFollower::noticeMs / (maxZ - 17);
    QStringList during;
    QStringList labels;
    QTimer reader;
    reader.setInterval(0);
    connect(&reader, &QTimer::timeout, [&] {
        during << summary->text();
        labels << source->itemText(0);
        QThread::msleep(stepMs);
    });
    reader.start();
    refreshedAfter(windows, [&] {
        child<QPushButton>(*windows.main, "pb_startGearsCalc")->click();
        reader.stop();
    });
    // Nothing is repainted in a short search; a long one says it is running.
    QVERIFY(!during.isEmpty());
    QCOMPARE(during.first(), before);
    for (const QString &text : during)
        QVERIFY2(text == before || text.startsWith(QStringLiteral("Recherche en cours : ")),
                 qPrintable(text));
    QCOMPARE(during.last(), lastDuring);
    QCOMPARE(labels.last(), QStringLiteral("Recherche en cours"));
    const QString after = summary->text();
    QVERIFY2(after.startsWith(origin) && after.contains(QStringLiteral("\n") + verdict),
             qPrintable(after));
    QCOMPARE(source->itemText(0), labelAfter);
}

// The analysed set is named after where it comes from, whatever named it before.
void TestAnalysisWindow::setLabelFollowsOrigin_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<QString>("label");
    QTest::newRow("variant") << int(GearSetSource::Alternative) << "Variante n° 3";
    QTest::newRow("loaded project") << int(GearSetSource::Project) << "Jeu du projet chargé";
    QTest::newRow("conforming search")
        << int(GearSetSource::Search) << "Meilleur jeu conforme de la recherche";
}

void TestAnalysisWindow::setLabelFollowsOrigin()
{
    QFETCH(int, origin);
    QFETCH(QString, label);

    Reducer reducer;
    reducer.calcPower(550, 1500, 100, 1.5, 15, 4, 80, 60);
    reducer.actGearsInput(17, 250, 0.5, 5, 0.5, 250, 5, 14, 25, 35, false);
    AnalysisWindow window(reducer);
    reducer.calcGears();
    auto *source = child<QComboBox>(window, "cb_analysisSource");
    QTRY_COMPARE(source->itemText(0), QStringLiteral("Meilleur jeu de la recherche"));
    switch (GearSetSource(origin)) {
    case GearSetSource::Alternative:
        reducer.useAlternative(defaultBestSet(), 3);
        break;
    case GearSetSource::Project:
        reducer.useGearSet(defaultBestSet());
        break;
    default: {
        DesignSettings settings = reducer.designSettings();
        settings.searchKind = SearchKind::Conforming;
        reducer.setDesignSettings(settings);
        reducer.calcGears();
    }
    }
    QTRY_COMPARE(source->itemText(0), label);
}

void TestAnalysisWindow::verdictColoursContrast_data()
{
    QTest::addColumn<CheckStatus>("status");
    QTest::newRow("conforme") << CheckStatus::Pass;
    QTest::newRow("avertissement") << CheckStatus::Warning;
    QTest::newRow("non conforme") << CheckStatus::Fail;
    QTest::newRow("non vérifié") << CheckStatus::Unchecked;
}

void TestAnalysisWindow::verdictColoursContrast()
{
    QFETCH(CheckStatus, status);
    const AnalysisWindow::StatusColours colours = AnalysisWindow::statusColours(status);
    const double ratio = contrast(colours.text, colours.background);
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    // The four verdicts are told apart by their colours too.
    for (CheckStatus other :
         {CheckStatus::Pass, CheckStatus::Warning, CheckStatus::Fail, CheckStatus::Unchecked}) {
        if (other != status)
            QVERIFY(AnalysisWindow::statusColours(other).background != colours.background);
    }
}

void TestAnalysisWindow::initTestCase()
{
    // No start-up project from wherever the tests run.
    QVERIFY(QDir::setCurrent(workDir.path()));
}

void TestAnalysisWindow::opensFromToolsMenu()
{
    Windows windows = open();
    QVERIFY(windows.analysis);
    QVERIFY(windows.analysis->isVisible());
    QVERIFY(windows.analysis->isWindow());
    QCOMPARE(windows.analysis->windowModality(), Qt::NonModal);
    // The command is in "Outils", after "Fichiers".
    const QList<QAction *> menus = windows.main->menuBar()->actions();
    QVERIFY(menus.size() >= 2);
    QCOMPARE(menus.at(1)->text(), QStringLiteral("&Outils"));
    QCOMPARE(menus.at(1)->menu()->actions().constFirst()->text(),
             QStringLiteral("&Analyse du jeu d'engrenages…"));
    // Before any search only the drum can be given.
    QVERIFY(!windows.analysis->analysis().hasGearSet);
    QCOMPARE(cell(*windows.analysis, "tw_gears", 0, 0), QStringLiteral("-"));
    QCOMPARE(child<QTableWidget>(*windows.analysis, "tw_layers")->rowCount(), 4);
    QVERIFY(!child<QPushButton>(*windows.analysis, "pb_saveDrawing")->isEnabled());
    // A second use of the command shows the same window.
    child<QAction>(*windows.main, "actionAnalyse_du_jeu_d_engrenages")->trigger();
    QCOMPARE(windows.main->findChildren<AnalysisWindow *>().size(), 1);
}

// After a search on the defaults: 23/133/17/61, both centre distances 117 mm,
// the low shaft at 1500·23/133 = 259.398 rev/min and 522.5/27.1641 = 19.235 N·m.
void TestAnalysisWindow::followsSearch()
{
    Windows windows = open();
    search(windows);
    AnalysisWindow &window = *windows.analysis;
    QVERIFY(window.analysis().hasGearSet);
    const QStringList teeth = {"23", "133", "17", "61"};
    for (int gear = 0; gear < 4; ++gear)
        QCOMPARE(gearHeader(window, gear),
                 QStringLiteral("Roue %1\n%2 dents").arg(gear + 1).arg(teeth[gear]));
    QCOMPARE(cell(window, "tw_gears", 0, 0), QStringLiteral("1.50"));   // module
    QCOMPARE(cell(window, "tw_gears", 2, 1), QStringLiteral("199.50")); // pitch diameter
    QCOMPARE(cell(window, "tw_stages", 3, 0), QStringLiteral("117.000"));
    QCOMPARE(cell(window, "tw_stages", 3, 1), QStringLiteral("117.000"));
    // σH with the computed Z_H = 2.49457, the Déport tab's figure.
    QCOMPARE(cell(window, "tw_stages", 7, 0), QStringLiteral("321.1"));
    QCOMPARE(cell(window, "tw_stages", 7, 1), QStringLiteral("375.9"));
    QCOMPARE(cell(window, "tw_shafts", 1, 1), QStringLiteral("259.398"));
    QCOMPARE(cell(window, "tw_shafts", 3, 1), QStringLiteral("19.235"));
    QVERIFY(child<QPushButton>(window, "pb_saveDrawing")->isEnabled());
    // Gear 3 has 17 teeth, below the undercut limit of 17.1, and is shifted by
    // that limit at the common working centre distance.
    const QString notes = child<QLabel>(window, "lbl_analysisNotes")->text();
    QVERIFY2(notes.contains(QStringLiteral("Roue 3 (17 dents) : sous-coupe sans déport (x_min = "
                                           "0.0057), supprimée par le déport retenu x = 0.0057")),
             qPrintable(notes));
    QVERIFY(!notes.contains(QStringLiteral("sous-coupe : déport minimal")));
}

// The typed set with the best set's modules: 23/132 at m 1.5 gives a1 =
// 116.25 mm against a2 = 117 mm.
void TestAnalysisWindow::typedSet()
{
    Windows windows = open();
    search(windows);
    AnalysisWindow &window = *windows.analysis;
    typeSet(windows, {23, 132, 17, 61});
    QVERIFY(gearHeader(window, 1).endsWith(QStringLiteral("133 dents"))); // still the best set
    child<QComboBox>(window, "cb_analysisSource")->setCurrentIndex(1);
    QCOMPARE(window.source(), AnalysisWindow::Source::TypedSet);
    QVERIFY(gearHeader(window, 1).endsWith(QStringLiteral("132 dents")));
    // Both stages run at a_w, the larger a0; the first keeps its own a0 beside it.
    QCOMPARE(cell(window, "tw_stages", 3, 0), QStringLiteral("117.000"));
    QCOMPARE(cell(window, "tw_stages", 4, 0), QStringLiteral("116.250"));
    QCOMPARE(cell(window, "tw_train", 4, 0), QStringLiteral("0.75"));
    // One σH per stage: the first stage's at a_w (Z_H 2.430), as the profile shift gives it.
    QCOMPARE(cell(window, "tw_stages", 7, 0), QStringLiteral("313.0"));
    QCOMPARE(cell(window, "tw_shift", 10, 0), cell(window, "tw_stages", 7, 0));
    QCOMPARE(cell(window, "tw_shift", 10, 2), cell(window, "tw_stages", 7, 1));
    // A change of the typed set is followed once the typing pauses.
    typeSet(windows, {23, 133, 17, 61});
    QCOMPARE(cell(window, "tw_stages", 4, 0), QStringLiteral("117.000"));
    // Below 12 teeth the Lewis table gives no factor, hence no stress either.
    typeSet(windows, {11, 133, 17, 61});
    for (int row : {7, 8, 9})
        QCOMPARE(cell(window, "tw_gears", row, 0), QStringLiteral("hors table"));
    QCOMPARE(cell(window, "tw_gears", 7, 1), QStringLiteral("0.4556"));
    QVERIFY(child<QLabel>(window, "lbl_analysisNotes")
                ->text()
                .contains(QStringLiteral("Roue 1 (11 dents) : facteur de Lewis hors table")));
}

// The typed 23/132/17/61: stage 1 (a0 116.25) shifted to the larger a0, 117 mm,
// by Σx = 0.5119 split evenly; stage 2 at its own a0, gear 3 at its undercut
// limit 0.0057. The drum: D/d = 64/4.
void TestAnalysisWindow::shiftAndWinch()
{
    Windows windows = open();
    search(windows);
    AnalysisWindow &window = *windows.analysis;
    typeSet(windows, {23, 132, 17, 61});
    child<QComboBox>(window, "cb_analysisSource")->setCurrentIndex(1);
    QCOMPARE(cell(window, "tw_shift", 0, 0), QStringLiteral("117.000"));
    QCOMPARE(cell(window, "tw_shift", 1, 0), QStringLiteral("116.250")); // a0 of stage 1
    QCOMPARE(cell(window, "tw_shift", 1, 2), QStringLiteral("117.000"));
    QCOMPARE(cell(window, "tw_shift", 2, 0), QStringLiteral("20.9858")); // α_w
    QCOMPARE(cell(window, "tw_shift", 3, 0), QStringLiteral("0.5119"));  // Σx
    QCOMPARE(child<QTableWidget>(window, "tw_shift")->columnSpan(3, 0), 2);
    const QStringList shifts = {"0.2560", "0.2560", "0.0057", "-0.0057"};
    for (int gear = 0; gear < 4; ++gear)
        QCOMPARE(cell(window, "tw_shift", 11, gear), shifts[gear]);
    QCOMPARE(cell(window, "tw_winch", 1, 0), QStringLiteral("16.0"));
    QCOMPARE(cell(window, "tw_winch", 2, 0), QStringLiteral("M4"));
    QCOMPARE(cell(window, "tw_winch", 7, 0), QStringLiteral("non renseigné"));
}

// 23/132/17/61 at a_w = 117 mm: span k and W_k, chordal thickness and height
// of each gear as cut with its shift; the four outlines exported as DXF.
// The default search's set with cold-drawn 1045 shafts and 5 kN ball bearings: each
// shaft's column holds its rating. Worked by hand: T₁ = 550 W at 1500 rev/min, the
// pinion (d_w = 34.5 mm at a_w = a0, α_w = 20°) in the middle of its 35 mm span, so
// each motor-shaft bearing takes F_t/(2·cos 20°); gear 1's 5 × 5 key (t₁ 3) is 10 mm
// long in its 15 mm hub; gear 2's 8 mm key has no straight flank in it.
void TestAnalysisWindow::shaftsRated()
{
    Windows windows = open();
    child<QAction>(*windows.main, "actionParametres_de_conception")->trigger();
    for (const char *steel : {"cmb_shaftSteel1", "cmb_shaftSteel2", "cmb_shaftSteel3"}) {
        auto *box = child<QComboBox>(*windows.main, steel);
        box->setCurrentIndex(box->findData(1.0));
    }
    for (int bearing = 1; bearing <= 6; ++bearing)
        child<QDoubleSpinBox>(*windows.main,
                              ("dsb_bearingRating" + QByteArray::number(bearing)).constData())
            ->setValue(5000);
    search(windows);
    auto *table = child<QTableWidget>(*windows.analysis, "tw_shafts");
    QMap<QString, int> rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows[table->verticalHeaderItem(row)->text()] = row;
    const auto shown = [&](const char *caption, int shaft) {
        const int row = rows.value(QString::fromUtf8(caption), -1);
        return row < 0 ? QStringLiteral("missing") : table->item(row, shaft)->text();
    };
    const double torque = 550 / (1500 * 2 * M_PI / 60);
    const double tangential = 2000 * torque / 34.5;
    const double bearingLoad = tangential / (2 * std::cos(20 * M_PI / 180));
    QCOMPARE(shown("Entraxe des paliers L (mm)", 0), QStringLiteral("35.0"));
    QCOMPARE(shown("Réaction du palier côté moteur R_A (N)", 0),
             QString::number(bearingLoad, 'f', 1));
    QCOMPARE(shown("Palier opposé : charge radiale F_r (N)", 0),
             QString::number(bearingLoad, 'f', 1));
    QCOMPARE(shown("Palier côté moteur : durée L₁₀h (h)", 0),
             QString::number(std::pow(5000 / bearingLoad, 3) * 1e6 / (60 * 1500), 'f', 0));
    QCOMPARE(shown("Portée 1 : moment de flexion M (N·m)", 0),
             QString::number(bearingLoad * 17.5 / 1000, 'f', 3));
    QCOMPARE(shown("Portée 1 : pression sur la clavette p (MPa)", 0),
             QString::number(2000 * torque / (14 * 2 * 5), 'f', 1));
    QCOMPARE(shown("Portée 1 : clavette l (mm)", 0), QStringLiteral("10.0"));
    // The low shaft carries gears 2 and 3, the others one gear each.
    QCOMPARE(shown("Portée 1 : roue", 1), QStringLiteral("2"));
    QCOMPARE(shown("Portée 2 : roue", 1), QStringLiteral("3"));
    QCOMPARE(shown("Portée 2 : roue", 0), QString());
    QCOMPARE(shown("Portée 1 : pression sur la clavette p (MPa)", 1),
             QStringLiteral("clavette trop courte (l ≤ b)"));
    for (const char *caption : {"Limite d'endurance corrigée S_e (MPa)",
                                "Portée 1 : sécurité en "
                                "fatigue n_f",
                                "Portée 1 : sécurité à la plastification n_y"}) {
        bool isNumber = false;
        shown(caption, 2).toDouble(&isNumber);
        QVERIFY2(isNumber, caption);
    }
}

void TestAnalysisWindow::inspectionAndOutlines()
{
    Windows windows = open();
    search(windows);
    AnalysisWindow &window = *windows.analysis;
    typeSet(windows, {23, 132, 17, 61});
    child<QComboBox>(window, "cb_analysisSource")->setCurrentIndex(1);
    const QStringList expected[4] = {{"3", "11.816", "2.633", "1.916"},
                                     {"16", "71.673", "2.636", "1.875"},
                                     {"2", "14.011", "4.718", "3.126"},
                                     {"7", "60.118", "4.699", "3.013"}};
    auto *table = child<QTableWidget>(window, "tw_inspection");
    QCOMPARE(table->rowCount(), 4);
    for (int gear = 0; gear < 4; ++gear)
        for (int row = 0; row < 4; ++row)
            QCOMPARE(cell(window, "tw_inspection", row, gear), expected[gear][row]);

    auto *exportButton = child<QPushButton>(window, "pb_exportDxf");
    QVERIFY(exportButton->isEnabled());
    QCOMPARE(exportButton->text(), QStringLiteral("Exporter en DXF…"));
    const QString name = workDir.filePath(QStringLiteral("roues.dxf"));
    QVERIFY(window.saveOutlines(name));
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray dxf = file.readAll();
    QVERIFY(dxf.contains("\nAC1009\n"));
    for (const char *layer : {"\nROUE1\n", "\nROUE2\n", "\nROUE3\n", "\nROUE4\n", "\nAXES\n"})
        QVERIFY2(dxf.contains(layer), layer);
}

// A faster motor: 3000 rev/min turns the low shaft at 518.797 rev/min.
void TestAnalysisWindow::followsPowerInputs()
{
    Windows windows = open();
    search(windows);
    refreshedAfter(windows,
                   [&] { child<QSpinBox>(*windows.main, "sb_motorSpeed")->setValue(3000); });
    QCOMPARE(cell(*windows.analysis, "tw_shafts", 1, 1), QStringLiteral("518.797"));
}

// A search announces every better set it finds; the window is recomputed once,
// after the search has ended, whatever their number.
void TestAnalysisWindow::refreshesOncePerSearch_data()
{
    QTest::addColumn<ProjectInputValues>("inputs");
    QTest::addColumn<int>("leastAnnounced");

    QTest::newRow("the form's defaults") << formInputs() << 10;
    QTest::newRow("many sets on a drum of 1785 layers") << manySetsOnLongDrum() << 200;
}

void TestAnalysisWindow::refreshesOncePerSearch()
{
    QFETCH(ProjectInputValues, inputs);
    QFETCH(int, leastAnnounced);

    Reducer reducer;
    reducer.calcPower(inputs.power);
    reducer.actGearsInput(inputs.gearSearch);
    AnalysisWindow window(reducer);
    window.show();
    QSignalSpy announced(&reducer, &Reducer::actGearsResult);
    QSignalSpy refreshed(&window, &AnalysisWindow::refreshed);
    reducer.calcGears();
    QVERIFY2(announced.size() >= leastAnnounced, qPrintable(QString::number(announced.size())));
    QCOMPARE(refreshed.size(), 0);
    QTRY_COMPARE(refreshed.size(), 1);
    QVERIFY(window.analysis().hasGearSet);
    QTest::qWait(2 * EngineFollower::pauseMs);
    QCOMPARE(refreshed.size(), 1);
}

// Four boxes typed one after the other: one refresh, once the typing pauses.
void TestAnalysisWindow::refreshesOncePerPause()
{
    Windows windows = open();
    search(windows);
    QSignalSpy refreshed(windows.analysis, &AnalysisWindow::refreshed);
    typeSet(windows, {23, 132, 17, 61});
    QTest::qWait(2 * EngineFollower::pauseMs);
    QCOMPARE(refreshed.size(), 1);
}

// A running search calls whoever listens to its sets and steps, thousands of times in a long one:
// the window stops listening while it runs, and listens to the sets again once it has ended.
void TestAnalysisWindow::deafWhileSearching_data()
{
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<bool>("heardOutsideSearches");

    QTest::newRow("sets") << QByteArray(SIGNAL(actGearsResult(
                                 int, int, int, int, double, double, double, double, double, double,
                                 double, double, double, double, double)))
                          << true;
    QTest::newRow("steps") << QByteArray(SIGNAL(update_PB_gearsCalcValue(int))) << false;
}

void TestAnalysisWindow::deafWhileSearching()
{
    QFETCH(QByteArray, signal);
    QFETCH(bool, heardOutsideSearches);

    Reducer reducer;
    reducer.calcPower(formPowerInputs());
    reducer.actGearsInput(formGearSearchInputs());
    const ReducerInspector inspector(reducer);
    const int windowless = inspector.receivers(signal);
    AnalysisWindow window(reducer);
    window.show();
    QCOMPARE(inspector.receivers(signal) > windowless, heardOutsideSearches);
    // Read as the search lets events run between its steps.
    QList<int> during;
    QTimer reader;
    reader.setInterval(0);
    connect(&reader, &QTimer::timeout, [&] { during << inspector.receivers(signal); });
    reader.start();
    reducer.calcGears();
    reader.stop();
    QVERIFY(!during.isEmpty());
    QCOMPARE(*std::max_element(during.begin(), during.end()), windowless);
    QCOMPARE(inspector.receivers(signal) > windowless, heardOutsideSearches);
}

void TestAnalysisWindow::savesDrawing()
{
    Windows windows = open();
    search(windows);
    const QString name = workDir.filePath(QStringLiteral("dessin.svg"));
    QVERIFY(windows.analysis->saveDrawing(name));
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QVERIFY(svg.contains("<svg width=\""));
    QVERIFY(svg.contains("mm\" height=\""));
    QVERIFY(svg.contains("r=\"99.75\""));
}

// "dessin" is saved as dessin.svg: the dialog asks about that file before it
// is replaced, and a No leaves it as it was.
void TestAnalysisWindow::saveAsksBeforeReplacing()
{
    Windows windows = open();
    search(windows);
    const QString existing = workDir.filePath(QStringLiteral("dessin.svg"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old drawing") == 11);
    file.close();
    RefusedReplacement refused(workDir.filePath(QStringLiteral("dessin")));
    child<QPushButton>(*windows.analysis, "pb_saveDrawing")->click();
    QCOMPARE(refused.questions.size(), 1);
    QVERIFY2(refused.questions[0].contains(QStringLiteral("dessin.svg")),
             qPrintable(refused.questions[0]));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old drawing"));
    QVERIFY(!QFile::exists(workDir.filePath(QStringLiteral("dessin"))));
}

void TestAnalysisWindow::copiesFigures()
{
    Windows windows = open();
    search(windows);
    auto *stages = child<QTableWidget>(*windows.analysis, "tw_stages");
    stages->setRangeSelected(QTableWidgetSelectionRange(3, 0, 4, 1), true);
    child<QTabWidget>(*windows.analysis, "tabs")->setCurrentWidget(stages);
    windows.analysis->activateWindow();
    stages->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(windows.analysis));
    QTest::keyClick(stages, Qt::Key_C, Qt::ControlModifier);
    // With the titles of their columns and rows, as a spreadsheet shows them.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("\tÉtage 1 (roues 1-2)\tÉtage 2 (roues 3-4)\n"
                            "Entraxe de fonctionnement a_w (mm)\t117.000\t117.000\n"
                            "Entraxe de référence a0 (mm)\t117.000\t117.000\n"));
}

// The ratio q (output over input speed) and the reduction i = 1/q have captions of their own:
// after a search on the defaults q = (23·17)/(133·61) and i its inverse.
void TestAnalysisWindow::ratioCaptions()
{
    Windows windows = open();
    search(windows);
    auto *train = child<QTableWidget>(*windows.analysis, "tw_train");
    QMap<QString, QString> byCaption;
    for (int row = 0; row < train->rowCount(); ++row)
        byCaption[train->verticalHeaderItem(row)->text()] = train->item(row, 0)->text();
    const double q = 23.0 * 17 / (133.0 * 61);
    QCOMPARE(byCaption.value(QStringLiteral("Rapport de transmission obtenu q")),
             QString::number(q, 'f', 6));
    QCOMPARE(byCaption.value(QStringLiteral("Réduction i = 1/q")), QString::number(1 / q, 'f', 5));
    for (const QString &caption : byCaption.keys())
        QVERIFY2(!caption.startsWith(QStringLiteral("Rapport de réduction")), qPrintable(caption));
}

// The Roues tab's tip and root diameters are the reference ones, without
// shift, captioned as the Déport tab captions them beside those the gears are
// cut with (gears 3 and 4 shifted by ±0.00569 on the defaults).
void TestAnalysisWindow::diameterCaptions_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("reference tips, Roues")
        << "tw_gears"
        << "Diamètre de tête sans déport (mm)" << QStringList{"37.50", "202.50", "57.00", "189.00"};
    QTest::newRow("reference roots, Roues")
        << "tw_gears"
        << "Diamètre de pied sans déport (mm)" << QStringList{"30.75", "195.75", "43.50", "175.50"};
    QTest::newRow("cut tips") << "tw_shift"
                              << "Diamètre de tête taillé d_a (mm)"
                              << QStringList{"37.500", "202.500", "57.034", "188.966"};
    QTest::newRow("cut roots") << "tw_shift"
                               << "Diamètre de pied taillé d_f (mm)"
                               << QStringList{"30.750", "195.750", "43.534", "175.466"};
}

void TestAnalysisWindow::diameterCaptions()
{
    QFETCH(QString, table);
    QFETCH(QString, caption);
    QFETCH(QStringList, cells);
    Windows windows = open();
    search(windows);
    auto *shown = child<QTableWidget>(*windows.analysis, table);
    QStringList found;
    for (int row = 0; row < shown->rowCount(); ++row) {
        if (shown->verticalHeaderItem(row)->text() != caption)
            continue;
        for (int column = 0; column < shown->columnCount(); ++column)
            found << shown->item(row, column)->text();
    }
    QCOMPARE(found, cells);
}

// Fitted into a window on a small screen, the drawing is shown at well under
// a pixel per millimetre; its texts still reach the screen at the size of the
// interface's font.
void TestAnalysisWindow::drawingTextsReadable()
{
    Windows windows = open();
    search(windows);
    auto *view = child<GearDrawingView>(*windows.analysis, "drawingView");
    QVERIFY(view->fitsWindow());
    const int interfacePixels = QFontInfo(QApplication::font()).pixelSize();
    QVERIFY(interfacePixels > 0);
    QVERIFY2(view->pixelsPerMm() * view->drawing().texts.constFirst().size < interfacePixels,
             "the drawing is not shown small enough for its texts to need enlarging");

    TextRecorder screen;
    child<QWidget>(*windows.analysis, "drawingCanvas")->render(&screen);
    QCOMPARE(screen.textPixels().size(), view->drawing().texts.size());
    for (double pixels : screen.textPixels())
        QVERIFY2(pixels >= interfacePixels - 1e-9, qPrintable(QString::number(pixels)));
}

// "Taille réelle" shows a millimetre of the drawing as a millimetre of the
// screen, the wheel zooms about the pointer, "Ajuster" fits it again.
void TestAnalysisWindow::drawingZoom()
{
    Windows windows = open();
    search(windows);
    auto *view = child<GearDrawingView>(*windows.analysis, "drawingView");
    auto *canvas = child<QWidget>(*windows.analysis, "drawingCanvas");
    auto *scroll = child<QScrollArea>(*windows.analysis, "drawingScroll");
    const QRectF bounds = view->drawing().bounds;
    const double fitted = view->pixelsPerMm();
    QVERIFY(fitted > 0);

    view->actualSizeAction()->trigger();
    QVERIFY(!view->fitsWindow());
    const double actual = view->screen()->physicalDotsPerInchX() / 25.4;
    QCOMPARE(view->pixelsPerMm(), actual);
    // The paper holds the drawing at that scale, with its margins.
    QVERIFY(qAbs(canvas->width() - bounds.width() * actual) <= 10);
    QVERIFY(qAbs(canvas->height() - bounds.height() * actual) <= 10);

    // One notch of the wheel forwards enlarges, one backwards brings it back.
    const QPoint centre = scroll->viewport()->rect().center();
    for (int eighths : {120, -120}) {
        const double before = view->pixelsPerMm();
        QWheelEvent wheel(QPointF(centre), QPointF(scroll->viewport()->mapToGlobal(centre)),
                          QPoint(), QPoint(0, eighths), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &wheel);
        QCOMPARE(view->pixelsPerMm(), eighths > 0 ? before * 1.25 : before / 1.25);
    }
    QCOMPARE(view->pixelsPerMm(), actual);

    view->fitAction()->trigger();
    QVERIFY(view->fitsWindow());
    QCOMPARE(view->pixelsPerMm(), fitted);
    // The paper fills the room again; it is only wider where a text at the
    // interface's size is longer than the room is wide.
    QCOMPARE(canvas->height(), scroll->viewport()->height());
    QVERIFY(canvas->width() >= scroll->viewport()->width());
}

void TestAnalysisWindow::drawingTextsWhole_data()
{
    QTest::addColumn<QList<int>>("typed"); // the typed set shown; the best set when empty
    // Whether the window, on the test's screen, can give the drawing the room
    // its longest text needs; otherwise the paper is wider and scrolls.
    QTest::addColumn<bool>("roomy");

    QTest::newRow("best set") << QList<int>() << true;
    QTest::newRow("typed 20/400/20/400") << QList<int>{20, 400, 20, 400} << false;
}

// The texts kept at the interface's size reach beyond the drawing shown small:
// fitted at first, after "Ajuster" and zoomed out, each lies whole on the paper.
void TestAnalysisWindow::drawingTextsWhole()
{
    QFETCH(QList<int>, typed);
    QFETCH(bool, roomy);
    Windows windows = openOnSet(typed);
    auto *view = child<GearDrawingView>(*windows.analysis, "drawingView");
    auto *canvas = child<QWidget>(*windows.analysis, "drawingCanvas");
    QVERIFY(view->pixelsPerMm() * view->drawing().texts.constFirst().size <
            view->leastTextPixels());

    const auto textsOnPaper = [&](const char *when) {
        TextRecorder paper;
        canvas->render(&paper);
        QCOMPARE(paper.textBoxes().size(), view->drawing().texts.size());
        const QRectF tolerated = QRectF(canvas->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (int i = 0; i < paper.textBoxes().size(); ++i) {
            const QRectF &box = paper.textBoxes()[i];
            QVERIFY2(tolerated.contains(box),
                     qPrintable(QStringLiteral("%1: \"%2\" at %3,%4 to %5,%6 on %7×%8")
                                    .arg(QLatin1String(when), view->drawing().texts[i].text)
                                    .arg(box.left())
                                    .arg(box.top())
                                    .arg(box.right())
                                    .arg(box.bottom())
                                    .arg(canvas->width())
                                    .arg(canvas->height())));
        }
    };
    QApplication::processEvents(); // the layouts follow the new drawing
    textsOnPaper("fitted");
    // The window gives the drawing the room for its longest text: nothing to scroll.
    auto *scroll = child<QScrollArea>(*windows.analysis, "drawingScroll");
    if (roomy)
        QCOMPARE(canvas->size(), scroll->viewport()->size());
    view->actualSizeAction()->trigger();
    view->fitAction()->trigger();
    textsOnPaper("after Ajuster");
    view->zoomBy(0.25, QPoint());
    QVERIFY(!view->fitsWindow());
    textsOnPaper("zoomed out");

    // With the room for its longest text, the paper is the room: nothing to scroll.
    windows.analysis->resize(2400, 1000);
    view->fitAction()->trigger();
    QApplication::processEvents();
    QCOMPARE(canvas->size(), scroll->viewport()->size());
    textsOnPaper("in a wide window");
}

void TestAnalysisWindow::legendUnderDrawing_data()
{
    QTest::addColumn<QList<int>>("typed"); // the typed set shown; the best set when empty
    QTest::addColumn<bool>("smallest");    // the window at its least size, else as it opens

    QTest::newRow("best set") << QList<int>() << false;
    QTest::newRow("best set, smallest window") << QList<int>() << true;
    QTest::newRow("typed 20/400/20/400, smallest window") << QList<int>{20, 400, 20, 400} << true;
}

// Under the paper, outside it, the legend writes the caption of each line
// style of the drawing as the screen shows it (a gear's teeth maybe as its
// circles), whole, at the interface's size.
void TestAnalysisWindow::legendUnderDrawing()
{
    QFETCH(QList<int>, typed);
    QFETCH(bool, smallest);
    Windows windows = openOnSet(typed);
    if (smallest)
        windows.analysis->resize(windows.analysis->minimumSizeHint());
    QApplication::processEvents();
    auto *view = child<GearDrawingView>(*windows.analysis, "drawingView");
    auto *legend = child<QWidget>(*windows.analysis, "drawingLegend");
    auto *scroll = child<QScrollArea>(*windows.analysis, "drawingScroll");
    QVERIFY(legend->geometry().top() > scroll->geometry().bottom());

    QStringList captions;
    for (const DrawingLegendRow &row : drawingLegend(view->drawing(), true))
        captions << row.caption;
    QVERIFY(captions.size() >= 5);
    TextRecorder paper;
    legend->render(&paper);
    QCOMPARE(paper.texts(), captions);
    const QRectF tolerated = QRectF(legend->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (int i = 0; i < captions.size(); ++i) {
        QVERIFY2(tolerated.contains(paper.textBoxes()[i]),
                 qPrintable(QStringLiteral("\"%1\" in %2×%3")
                                .arg(captions[i])
                                .arg(legend->width())
                                .arg(legend->height())));
        QCOMPARE(paper.textPixels()[i], double(view->leastTextPixels()));
    }
}

QTEST_MAIN(TestAnalysisWindow)
#include "tst_analysiswindow.moc"
