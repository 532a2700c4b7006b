#include "alternativeswindow.h"
#include "analysiswindow.h"
#include "dialogwatcher.h"
#include "figuretables.h"
#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
const QStringList lockedControls = {
    "pb_startGearsCalc",       "sb_minZ",           "sb_maxZ",    "dsb_minModule",
    "dsb_maxModule",           "dsb_moduleStep",    "sb_rpeMat",  "cb_gearsAlignTolerance",
    "dsb_gearsAlignTolerance", "dsb_motorAxisDiam", "dsb_lsDiam", "dsb_wAxisDiam"};

const char passStyle[] = "font-weight:bold;color:rgb(0,255,0)";
const char failStyle[] = "font-weight:bold;color:rgb(255,0,0)";

// The best set of a search with the form's defaults, in label order.
const QList<QPair<QString, QString>> defaultSearchLabels = {
    {"lbl_Z1", "23.00"},  {"lbl_Z2", "133.00"},       {"lbl_Z3", "17.00"},
    {"lbl_Z4", "61.00"},  {"lbl_r1", "17.25"},        {"lbl_r2", "99.75"},
    {"lbl_r3", "25.50"},  {"lbl_r4", "91.50"},        {"lbl_m1", "1.50"},
    {"lbl_m2", "3.00"},   {"lbl_minModule1", "1.45"}, {"lbl_minModule2", "2.56"},
    {"lbl_b12", "15.00"}, {"lbl_b34", "30.00"},       {"lbl_calculatedReducRatio", "0.048194"}};
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    template <typename T> T *child(MainWindow &window, const QString &name)
    {
        T *widget = window.findChild<T *>(name);
        if (!widget)
            qFatal("no widget %s", qPrintable(name));
        return widget;
    }
    QString text(MainWindow &window, const QString &label)
    {
        return child<QLabel>(window, label)->text();
    }
    QString style(MainWindow &window, const QString &label)
    {
        return child<QLabel>(window, label)->styleSheet();
    }
    void setVerifiedSet(MainWindow &window, const QList<int> &teeth)
    {
        const QStringList boxes = {"sb_veGears_Z1", "sb_veGears_Z2", "sb_veGears_Z3",
                                   "sb_veGears_Z4"};
        for (int i = 0; i < 4; ++i)
            child<QSpinBox>(window, boxes[i])->setValue(teeth[i]);
    }
    static QList<bool> all(bool state)
    {
        return QVector<bool>(lockedControls.size(), state).toList();
    }
    QList<bool> lockedStates(MainWindow &window)
    {
        QList<bool> enabled;
        for (const QString &name : lockedControls)
            enabled.append(child<QWidget>(window, name)->isEnabled());
        return enabled;
    }

    QTemporaryDir workDir;

private slots:
    void initTestCase();
    void startUpFigures_data();
    void startUpFigures();
    void powerTabCaptions_data();
    void powerTabCaptions();
    void powerInputRecomputes_data();
    void powerInputRecomputes();
    void searchLocksAndFills();
    void returnStartsSearch();
    void gearInputsShowExpectedValues();
    void verificationLabels_data();
    void verificationLabels();
    void verificationFollowsSearchAndPower();
    void closingDuringSearchEndsIt();
    void toolsMenuKeys_data();
    void toolsMenuKeys();
    void filesMenuKey();
    void shortcutsWhateverHasFocus_data();
    void shortcutsWhateverHasFocus();
    void statusMessageWhole();
};

void TestMainWindow::initTestCase()
{
    // No start-up project here.
    QVERIFY(workDir.isValid());
    QVERIFY(QDir::setCurrent(workDir.path()));
}

void TestMainWindow::startUpFigures_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");

    QTest::newRow("motor speed") << "lbl_mSInputFreq"
                                 << "157.08";
    QTest::newRow("motor ratio") << "lbl_mSReducRatio"
                                 << "1.00";
    QTest::newRow("low shaft torque") << "lbl_lSRatedTorque"
                                      << "15.85";
    QTest::newRow("low shaft power") << "lbl_lSPwr"
                                     << "522.50";
    QTest::newRow("winch power") << "lbl_wPwr"
                                 << "496.38";
    QTest::newRow("winch torque") << "lbl_wRatedTorque"
                                  << "64.75";
    QTest::newRow("total ratio") << "lbl_totalReduc"
                                 << "0.04881";
    QTest::newRow("considered mass") << "lbl_calcLoadMass"
                                     << "150.00";
    QTest::newRow("load weight") << "lbl_loadWeight"
                                 << "1471.50";
    QTest::newRow("drum radius") << "lbl_maxSpoolRad"
                                 << "44.00";
    // Handed over by the gear inputs once the engine's signals are connected.
    QTest::newRow("expected tolerance") << "lbl_veGears_expectedAlignTolerance"
                                        << "5.00";
    QTest::newRow("expected ratio") << "lbl_veGears_expectedReducRatio"
                                    << "0.04881";
    // The only verification so far ran before its signal was connected.
    QTest::newRow("obtained ratio") << "lbl_veGears_gotReducRatio"
                                    << "-";
    QTest::newRow("obtained difference") << "lbl_veGears_GotAlignTolerance"
                                         << "-";
    QTest::newRow("no search yet") << "lbl_Z1"
                                   << "-";
}

void TestMainWindow::startUpFigures()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    MainWindow window;
    QCOMPARE(this->text(window, label), text);
}

// reducer-cli's report repeats the power tab's captions from the figure tables.
void TestMainWindow::powerTabCaptions_data()
{
    QTest::addColumn<QString>("captionLabel");
    QTest::addColumn<QString>("key");

    QTest::newRow("power") << "lbl_disp_inputFreq_2"
                           << "Pwr";
    QTest::newRow("input speed") << "lbl_disp_inputFreq"
                                 << "InputFreq";
    QTest::newRow("output speed") << "lbl_disp_outputFreq"
                                  << "OutputFreq";
    QTest::newRow("shaft ratio") << "lbl_disp_reducRatio"
                                 << "ReducRatio";
    QTest::newRow("torque") << "lbl_disp_ratedTorque"
                            << "RatedTorque";
    QTest::newRow("total ratio") << "lbl_disp_totalReduc"
                                 << "totalReduc";
    QTest::newRow("considered mass") << "lbl_disp_calcLoadMass"
                                     << "calcLoadMass";
    QTest::newRow("load weight") << "lbl_disp_loadWeight"
                                 << "loadWeight";
    QTest::newRow("drum radius") << "lbl_disp_maxSpoolRad"
                                 << "maxSpoolRad";
}

void TestMainWindow::powerTabCaptions()
{
    QFETCH(QString, captionLabel);
    QFETCH(QString, key);
    QStringList tabCaptions;
    for (const auto &figure : shaftPowerFigures) {
        if (key == QLatin1String(figure.key))
            tabCaptions << figureCaption(figure.tabCaption);
    }
    for (const auto &figure : chainFigures) {
        if (key == QLatin1String(figure.key))
            tabCaptions << figureCaption(figure.tabCaption);
    }
    QCOMPARE(tabCaptions.size(), 1);
    MainWindow window;
    QCOMPARE(text(window, captionLabel).simplified(), tabCaptions.constFirst());
}

void TestMainWindow::powerInputRecomputes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");

    QTest::newRow("motor power") << "sb_motorPwr" << 1000.0 << "lbl_mSPwr"
                                 << "1000.00";
    QTest::newRow("motor speed") << "sb_motorSpeed" << 3000.0 << "lbl_mSOutputFreq"
                                 << "314.16";
    QTest::newRow("load mass") << "dsb_loadMass" << 100.5 << "lbl_calcLoadMass"
                               << "150.75";
    QTest::newRow("safety coefficient") << "dsb_safetyCoef" << 2.0 << "lbl_loadWeight"
                                        << "1962.00";
    QTest::newRow("height") << "dsb_loadHeight" << 0.0 << "lbl_maxSpoolRad"
                            << "32.00";
    QTest::newRow("cable") << "dsb_cableDiam" << 0.0 << "lbl_maxSpoolRad"
                           << "30.00";
    QTest::newRow("drum width") << "dsb_spoolWidth" << 0.0 << "lbl_maxSpoolRad"
                                << "inf";
    QTest::newRow("drum diameter") << "dsb_spoolDiam" << 100.0 << "lbl_maxSpoolRad"
                                   << "60.00";
}

void TestMainWindow::powerInputRecomputes()
{
    QFETCH(QString, box);
    QFETCH(double, value);
    QFETCH(QString, label);
    QFETCH(QString, text);

    MainWindow window;
    if (auto *integerBox = window.findChild<QSpinBox *>(box))
        integerBox->setValue(int(value));
    else
        child<QDoubleSpinBox>(window, box)->setValue(value);
    QCOMPARE(this->text(window, label), text);
}

void TestMainWindow::searchLocksAndFills()
{
    MainWindow window;
    auto *progress = child<QProgressBar>(window, "PB_gearsCalcProgression");
    QList<int> values;
    QList<QList<bool>> statesDuringSearch;
    bool powerTabLive = true;
    connect(progress, &QProgressBar::valueChanged, this, [&](int value) {
        values.append(value);
        statesDuringSearch.append(lockedStates(window));
        powerTabLive = powerTabLive && child<QWidget>(window, "sb_motorPwr")->isEnabled() &&
                       child<QWidget>(window, "sb_veGears_Z1")->isEnabled();
    });

    child<QPushButton>(window, "pb_startGearsCalc")->click();

    QCOMPARE(progress->minimum(), 17);
    QCOMPARE(progress->maximum(), 249);
    QCOMPARE(values.first(), 17);
    QCOMPARE(values.last(), 249);
    QCOMPARE(values.count(), 233);
    for (const QList<bool> &states : statesDuringSearch)
        QCOMPARE(states, all(false));
    QVERIFY(powerTabLive);
    QCOMPARE(lockedStates(window), all(true));
    for (const auto &label : defaultSearchLabels)
        QCOMPARE(text(window, label.first), label.second);
}

void TestMainWindow::returnStartsSearch()
{
    MainWindow window;
    // The shortcut belongs to the button, which is seen on the gears page only.
    child<QTabWidget>(window, "tabWidget")->setCurrentIndex(1);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(child<QPushButton>(window, "pb_startGearsCalc"), &QPushButton::clicked);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    // A shortcut animates the click: the button is released a moment later.
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(text(window, "lbl_Z1"), QString("23.00"));
}

void TestMainWindow::gearInputsShowExpectedValues()
{
    MainWindow window;
    auto *tolerance = child<QDoubleSpinBox>(window, "dsb_gearsAlignTolerance");
    tolerance->setValue(0.1);
    QCOMPARE(text(window, "lbl_veGears_expectedAlignTolerance"), QString("0.10"));
    tolerance->setValue(5);
    // Ticking the box hands the tolerance to the search, which may then
    // unbalance the stages by up to 5 mm: a smaller low-shaft wheel.
    child<QCheckBox>(window, "cb_gearsAlignTolerance")->setChecked(true);
    QCOMPARE(text(window, "lbl_Z2"), QString("-"));
    child<QPushButton>(window, "pb_startGearsCalc")->click();
    QCOMPARE(text(window, "lbl_Z2"), QString("132.00"));
    QCOMPARE(text(window, "lbl_veGears_expectedAlignTolerance"), QString("5.00"));
}

void TestMainWindow::verificationLabels_data()
{
    QTest::addColumn<QList<int>>("teeth");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<bool>("ratioOk");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<bool>("alignOk");

    // After a search with the defaults: modules 1.5 and 3, tolerance 5.
    QTest::newRow("the best set") << QList<int>{23, 133, 17, 61} << "0.04819" << true << "0.00"
                                  << true;
    QTest::newRow("ratio too high")
        << QList<int>{23, 133, 18, 61} << "0.05103" << false << "1.50" << true;
    QTest::newRow("second stage smaller")
        << QList<int>{23, 133, 16, 60} << "0.04612" << true << "-3.00" << true;
    QTest::newRow("misaligned") << QList<int>{23, 140, 17, 61} << "0.04578" << true << "-5.25"
                                << false;
    QTest::newRow("zero wheel") << QList<int>{23, 0, 17, 61} << "inf" << false << "99.75" << false;
    QTest::newRow("all zero") << QList<int>{0, 0, 0, 0} << "nan" << false << "0.00" << true;
}

void TestMainWindow::verificationLabels()
{
    QFETCH(QList<int>, teeth);
    QFETCH(QString, ratio);
    QFETCH(bool, ratioOk);
    QFETCH(QString, difference);
    QFETCH(bool, alignOk);

    MainWindow window;
    child<QPushButton>(window, "pb_startGearsCalc")->click();
    setVerifiedSet(window, {1, 1, 1, 1});
    setVerifiedSet(window, teeth);
    QCOMPARE(text(window, "lbl_veGears_gotReducRatio"), ratio);
    QCOMPARE(style(window, "lbl_veGears_gotReducRatio"), QString(ratioOk ? passStyle : failStyle));
    QCOMPARE(text(window, "lbl_veGears_GotAlignTolerance"), difference);
    QCOMPARE(style(window, "lbl_veGears_GotAlignTolerance"),
             QString(alignOk ? passStyle : failStyle));
}

void TestMainWindow::verificationFollowsSearchAndPower()
{
    MainWindow window;
    setVerifiedSet(window, {30, 60, 13, 60});
    // No search yet: no modules, so both centre distances are 0.
    QCOMPARE(text(window, "lbl_veGears_GotAlignTolerance"), QString("0.00"));
    QCOMPARE(style(window, "lbl_veGears_gotReducRatio"), QString(failStyle));

    child<QPushButton>(window, "pb_startGearsCalc")->click();
    QCOMPARE(text(window, "lbl_veGears_GotAlignTolerance"), QString("42.00"));
    QCOMPARE(style(window, "lbl_veGears_GotAlignTolerance"), QString(failStyle));

    // A lighter load asks for a faster drum: the typed ratio now passes.
    child<QDoubleSpinBox>(window, "dsb_loadMass")->setValue(10);
    QCOMPARE(text(window, "lbl_veGears_expectedReducRatio"), text(window, "lbl_totalReduc"));
    QCOMPARE(style(window, "lbl_veGears_gotReducRatio"), QString(passStyle));
}

void TestMainWindow::closingDuringSearchEndsIt()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *progress = child<QProgressBar>(*window, "PB_gearsCalcProgression");
    QList<int> values;
    connect(progress, &QProgressBar::valueChanged, this, [&](int value) {
        values.append(value);
        if (value == 20)
            window->close();
    });
    QTimer::singleShot(0, child<QPushButton>(*window, "pb_startGearsCalc"), &QPushButton::click);
    // Closing the last window quits the application's loop once the search
    // has given control back; a guard ends the loop if it never does.
    bool guardFired = false;
    QTimer::singleShot(60000, qApp, [&] {
        guardFired = true;
        qApp->quit();
    });
    qApp->exec();
    QVERIFY(!guardFired);
    QCOMPARE(values.last(), 20);
}

void TestMainWindow::toolsMenuKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");

    QTest::newRow("analysis") << "actionAnalyse_du_jeu_d_engrenages"
                              << "&Analyse du jeu d'engrenages…" << QKeySequence();
    QTest::newRow("alternatives") << "actionVariantes"
                                  << "&Variantes…" << QKeySequence();
    QTest::newRow("design settings") << "actionParametres_de_conception"
                                     << "&Paramètres de conception…" << QKeySequence();
    QTest::newRow("export") << "actionExporter_le_rapport"
                            << "&Exporter le rapport…" << QKeySequence(Qt::CTRL | Qt::Key_E);
    QTest::newRow("print") << "actionImprimer"
                           << "&Imprimer…" << QKeySequence(QKeySequence::Print);
}

// "Outils" and each of its commands have a mnemonic of their own, print and export a shortcut.
void TestMainWindow::toolsMenuKeys()
{
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);

    MainWindow window;
    const QList<QAction *> menus = window.menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[1]->text(), QStringLiteral("&Outils"));
    QVERIFY(!menus[0]->text().contains(QLatin1Char('&'))); // Alt+O is the tools' alone
    auto *command = window.findChild<QAction *>(action);
    QVERIFY(command);
    QCOMPARE(command->text(), text);
    QCOMPARE(command->shortcut(), shortcut);

    QSet<QChar> mnemonics;
    for (QAction *entry : menus[1]->menu()->actions()) {
        const int marker = int(entry->text().indexOf(QLatin1Char('&')));
        QVERIFY2(marker >= 0, qPrintable(entry->text()));
        mnemonics.insert(entry->text().at(marker + 1).toLower());
    }
    QCOMPARE(mnemonics.size(), menus[1]->menu()->actions().size());
}

// Alt+F opens "Fichiers", whose title has no mnemonic marker, from a box of the form.
void TestMainWindow::filesMenuKey()
{
    MainWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *box = window.findChild<QWidget *>(QStringLiteral("dsb_loadMass"));
    box->setFocus();
    auto *files = window.findChild<QMenu *>(QStringLiteral("menuFichiers"));
    QVERIFY(!files->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(files->isVisible(), 5000);
    files->close();
}

void TestMainWindow::shortcutsWhateverHasFocus_data()
{
    QTest::addColumn<QString>("focus"); // a widget of the main window, or of the analysis window
    QTest::addColumn<bool>("inAnalysis");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("action");

    const QKeySequence exportKeys(Qt::CTRL | Qt::Key_E);
    const QKeySequence printKeys(Qt::CTRL | Qt::Key_P);
    QTest::newRow("Ctrl+E, integer box")
        << "sb_motorPwr" << false << exportKeys << "actionExporter_le_rapport";
    QTest::newRow("Ctrl+E, decimal box")
        << "dsb_loadMass" << false << exportKeys << "actionExporter_le_rapport";
    QTest::newRow("Ctrl+P, decimal box")
        << "dsb_loadMass" << false << printKeys << "actionImprimer";
    QTest::newRow("Ctrl+E, analysis table")
        << "tw_checks" << true << exportKeys << "actionExporter_le_rapport";
}

// A spin box's line edit takes Ctrl+E for "end of line": the command has it all the same, and
// from the program's other windows too.
void TestMainWindow::shortcutsWhateverHasFocus()
{
    QFETCH(QString, focus);
    QFETCH(bool, inAnalysis);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, action);

    MainWindow window;
    window.show();
    QWidget *owner = &window;
    if (inAnalysis) {
        window.findChild<QAction *>(QStringLiteral("actionAnalyse_du_jeu_d_engrenages"))->trigger();
        owner = window.findChild<AnalysisWindow *>();
    }
    owner->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(owner));
    QWidget *target = owner->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() == target ||
                target->isAncestorOf(QApplication::focusWidget()));
    QWidget *focused = QApplication::focusWidget();
    // Under X11's key bindings a line edit claims Ctrl+E ("end of line") before any shortcut;
    // the test's platform has other bindings, so the focused widget claims it here the same way.
    struct ClaimsKeys : QObject {
        QKeySequence keys;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::ShortcutOverride)
                return false;
            auto *key = static_cast<QKeyEvent *>(event);
            if (QKeySequence(static_cast<int>(key->modifiers()) | key->key()) == keys)
                event->accept();
            return false;
        }
    } claims;
    claims.keys = keys;
    focused->installEventFilter(&claims);
    QSignalSpy triggered(window.findChild<QAction *>(action), &QAction::triggered);
    // The export asks for a file: the question is cancelled.
    DialogWatcher<QFileDialog> cancel([](QFileDialog *dialog) { dialog->reject(); });
    QTest::keySequence(focused, keys);
    QCOMPARE(triggered.size(), 1);
    focused->removeEventFilter(&claims);
}

// The message after "Utiliser ce jeu" may be longer than the window is wide: the bar shows it
// cut with an ellipsis and gives it whole on hovering, and the window grows by the bar's height
// so that the page of the form's progress bar keeps its room.
void TestMainWindow::statusMessageWhole()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *progress = window.findChild<QProgressBar *>(QStringLiteral("PB_gearsCalcProgression"));
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->widget(tab)->isAncestorOf(progress))
            tabs->setCurrentIndex(tab);
    }
    // Room on the screen below the window, whatever the screen.
    window.resize(500, 400);
    QApplication::processEvents();
    auto *page = tabs->currentWidget()->findChild<QScrollArea *>();
    QVERIFY(page);
    const int pageHeight = page->viewport()->height();
    window.findChild<QAction *>(QStringLiteral("actionVariantes"))->trigger();
    auto *list = window.findChild<AlternativesWindow *>();
    list->compute();
    list->findChild<QTableView *>(QStringLiteral("tv_alternatives"))->selectRow(3);
    list->useSelected();
    QStatusBar *bar = window.statusBar();
    QApplication::processEvents();
    const QString whole = bar->toolTip();
    QVERIFY2(whole.startsWith(QStringLiteral("Variante n° 4 retenue comme meilleur jeu : ")),
             qPrintable(whole));
    const QString shown = bar->currentMessage();
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(whole.startsWith(shown.chopped(1)));
    QVERIFY(bar->fontMetrics().horizontalAdvance(shown) < bar->width());
    QCOMPARE(page->viewport()->height(), pageHeight);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
