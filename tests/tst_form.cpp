// Checks the main window form as uic builds it, before the window wires any slot: object names,
// ranges and defaults of the inputs, grid placement, label texts and styles, tabs and menu.
// Every test function gets a freshly built form, so stepping a spin box leaks into nothing else.

#include "ui_mainwindow.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QtTest>

#include <memory>

// The tests find widgets by object name, not through the pointers in ui, so a renamed or missing
// object fails a check at run time. In the spin box and label tables the row tag itself carries
// that name. Qt Test fills a table before it calls init() for the first row, so the _data slots
// must not touch the window: w is null at that point.
class TstForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every row of a table, not just once per slot. The
    // 550 to 560 step of one sb_motorPwr row therefore cannot disturb the default value of 550
    // that the next row expects.
    void init();
    void cleanup();

    void spinBoxes_data();
    void spinBoxes();
    void gridCells_data();
    void gridCells();
    void labels_data();
    void labels();
    void window();
    void gearsControls();

private:
    // Searches the whole tree below the window, layouts included, since they are QObjects too. The
    // result is null when the name is unknown or belongs to an object of another type, so callers
    // verify it before use. Valid only between init() and cleanup(), while w is set.
    template <typename T> T *child(const QString &name) const { return w->findChild<T *>(name); }

    // Owns the window and, through Qt's parent-child tree, the widgets that setupUi() puts in it.
    // The pointers in ui own nothing: they dangle after cleanup() until the next init() fills them
    // again.
    std::unique_ptr<QMainWindow> w;
    Ui::MainWindow ui;
};

void TstForm::init()
{
    w = std::make_unique<QMainWindow>();
    ui.setupUi(w.get());
}

void TstForm::cleanup()
{
    w.reset();
}

// Builds one row per box and situation. Integer and floating-point boxes share the same columns,
// with numbers held as double, so that a single test body serves both classes. The order of the
// columns here must match the order of the values streamed into each row below.
void TstForm::spinBoxes_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("decimals"); // 0 for integer boxes
    QTest::addColumn<double>("singleStep");
    QTest::addColumn<double>("value");
    // One stepBy(1) from stepFrom must land on stepTo: the step size, and the clamp at the limit.
    QTest::addColumn<double>("stepFrom");
    QTest::addColumn<double>("stepTo");

    // The entries below are filled by position, so adding or moving a field means changing each of
    // them. Mixing up two numeric fields would still compile and show up only as a failed
    // comparison.
    struct Box {
        const char *tag; // the object name, then an optional note
        const char *className;
        double minimum, maximum;
        int decimals;
        double singleStep, value, stepFrom, stepTo;
    };
    // The last two numbers of an entry are the step check. For "sb_motorPwr at max", 4995 plus a
    // step of 10 gives 5005, which is clamped to the maximum of 5000. For dsb_wAxisDiam, 64.5 plus
    // 1 stops at 65. Where both numbers equal the maximum, as for sb_veGears_Z1, the box must stay
    // where it is.
    static const Box boxes[] = {
        // Power tab: motor and load, then winch.
        {"sb_motorPwr", "QSpinBox", 0, 5000, 0, 10, 550, 550, 560},
        {"sb_motorPwr at max", "QSpinBox", 0, 5000, 0, 10, 550, 4995, 5000},
        {"sb_motorSpeed", "QSpinBox", 0, 10000, 0, 1, 1500, 1500, 1501},
        {"dsb_loadMass", "QDoubleSpinBox", 0, 100000, 1, 1, 100, 100, 101},
        {"dsb_safetyCoef", "QDoubleSpinBox", 0, 99.99, 2, 5, 1.5, 1.5, 6.5},
        {"dsb_loadHeight", "QDoubleSpinBox", 0, 1000, 2, 5, 15, 15, 20},
        {"dsb_cableDiam", "QDoubleSpinBox", 0, 100, 1, 1, 4, 4, 5},
        // The default maximum 99.99 rounded to one decimal: the box reaches 100.0, not 99.99.
        {"dsb_cableDiam at max", "QDoubleSpinBox", 0, 100, 1, 1, 4, 99.5, 100},
        {"dsb_spoolWidth", "QDoubleSpinBox", 0, 1000, 1, 1, 80, 80, 81},
        {"dsb_spoolDiam", "QDoubleSpinBox", 0, 100000, 1, 1, 60, 60, 61},
        // Gears tab. The minimum module keeps the default step of 1.00.
        {"sb_minZ", "QSpinBox", 0, 1000, 0, 10, 17, 17, 27},
        {"sb_maxZ", "QSpinBox", 0, 1000, 0, 10, 250, 250, 260},
        {"dsb_minModule", "QDoubleSpinBox", 0.5, 99.99, 2, 1, 0.5, 0.5, 1.5},
        {"dsb_maxModule", "QDoubleSpinBox", 0.5, 99.99, 2, 0.5, 5, 5, 5.5},
        {"dsb_moduleStep", "QDoubleSpinBox", 0, 99.99, 2, 0.5, 0.5, 0.5, 1},
        {"sb_rpeMat", "QSpinBox", 0, 5000, 0, 10, 250, 250, 260},
        {"dsb_gearsAlignTolerance", "QDoubleSpinBox", 0, 99.99, 2, 0.5, 5, 5, 5.5},
        {"dsb_motorAxisDiam", "QDoubleSpinBox", 0, 65, 2, 1, 14, 14, 15},
        {"dsb_lsDiam", "QDoubleSpinBox", 0, 65, 2, 1, 25, 25, 26},
        {"dsb_wAxisDiam", "QDoubleSpinBox", 0, 65, 2, 1, 35, 64.5, 65},
        // Verification tab: Z1 has a smaller maximum than the three others.
        {"sb_veGears_Z1", "QSpinBox", 0, 99999, 0, 1, 0, 99999, 99999},
        {"sb_veGears_Z2", "QSpinBox", 0, 999999, 0, 1, 0, 0, 1},
        {"sb_veGears_Z3", "QSpinBox", 0, 999999, 0, 1, 0, 0, 1},
        {"sb_veGears_Z4", "QSpinBox", 0, 999999, 0, 1, 0, 999999, 999999},
    };
    for (const Box &b : boxes) {
        QTest::newRow(b.tag) << QString::fromLatin1(b.className) << b.minimum << b.maximum
                             << b.decimals << b.singleStep << b.value << b.stepFrom << b.stepTo;
    }
}

// Works on QAbstractSpinBox, the common base of both classes. That base has no minimum, maximum or
// value functions of its own, so these are read as properties by name.
void TstForm::spinBoxes()
{
    QFETCH(QString, className);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, decimals);
    QFETCH(double, singleStep);
    QFETCH(double, value);
    QFETCH(double, stepFrom);
    QFETCH(double, stepTo);

    // Keeps what stands before the first space: "sb_motorPwr at max" gives sb_motorPwr. The note
    // lets one box have several rows with distinct tags; object names themselves must contain no
    // space.
    const QString name = QString::fromLatin1(QTest::currentDataTag()).section(' ', 0, 0);
    auto *box = child<QAbstractSpinBox>(name);
    QVERIFY2(box, qPrintable(name));
    // Compares the exact class, so a subclass of the expected box would fail here, although
    // child() would find it.
    QCOMPARE(QString::fromLatin1(box->metaObject()->className()), className);
    QCOMPARE(box->property("minimum").toDouble(), minimum);
    QCOMPARE(box->property("maximum").toDouble(), maximum);
    // A QSpinBox has no decimals, so the cast gives null and the 0 in its row is not compared.
    if (auto *dsb = qobject_cast<QDoubleSpinBox *>(box))
        QCOMPARE(dsb->decimals(), decimals);
    QCOMPARE(box->property("singleStep").toDouble(), singleStep);
    QCOMPARE(box->property("value").toDouble(), value);

    // Comes after the check of the default value, because it overwrites it. For an integer box Qt
    // converts the double to int, so 4995.0 arrives as 4995. stepBy(1) then acts like one press on
    // the up arrow, including the clamp at the maximum.
    box->setProperty("value", stepFrom);
    box->stepBy(1);
    QCOMPARE(box->property("value").toDouble(), stepTo);
}

// Each row ties one widget to one grid cell. Rows and columns count from 0. An entry with an empty
// widget name claims that the cell is free; its spans of 1 are only there to fill the columns and
// are not compared.
void TstForm::gridCells_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("widget"); // empty: the cell must hold nothing
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("rowSpan");
    QTest::addColumn<int>("columnSpan");

    struct Cell {
        const char *layout;
        const char *widget;
        int row, column, rowSpan, columnSpan;
    };
    // The four numbers are row, column, row span and column span. line_3 at 2, 0, 1, 2 fills both
    // columns of row 2, while line_10 at 0, 2, 2, 1 stands in column 2 beside rows 0 and 1. Moving
    // a widget in the form by one row shifts the rows of what lies below it, so those entries
    // change together.
    static const Cell cells[] = {
        // Power tab: motor and load inputs; row 4 is left empty.
        {"inputGridLayout", "lbl_disp_motorPwr", 0, 0, 1, 1},
        {"inputGridLayout", "sb_motorPwr", 0, 1, 1, 1},
        {"inputGridLayout", "lbl_disp_motorSpeed", 1, 0, 1, 1},
        {"inputGridLayout", "sb_motorSpeed", 1, 1, 1, 1},
        {"inputGridLayout", "lbl_disp_loadMass", 2, 0, 1, 1},
        {"inputGridLayout", "dsb_loadMass", 2, 1, 1, 1},
        {"inputGridLayout", "lbl_disp_safetyCoef", 3, 0, 1, 1},
        {"inputGridLayout", "dsb_safetyCoef", 3, 1, 1, 1},
        {"inputGridLayout", "", 4, 0, 1, 1},
        {"inputGridLayout", "", 4, 1, 1, 1},
        {"inputGridLayout", "lbl_disp_loadHeight", 5, 0, 1, 1},
        {"inputGridLayout", "dsb_loadHeight", 5, 1, 1, 1},
        // Winch inputs.
        {"gridLayout", "lbl_disp_cableDiam", 0, 0, 1, 1},
        {"gridLayout", "dsb_cableDiam", 0, 1, 1, 1},
        {"gridLayout", "lbl_disp_spoolWidth", 1, 0, 1, 1},
        {"gridLayout", "dsb_spoolWidth", 1, 1, 1, 1},
        {"gridLayout", "lbl_disp_spoolDiam", 2, 0, 1, 1},
        {"gridLayout", "dsb_spoolDiam", 2, 1, 1, 1},
        // Results table: the corner stays empty, shafts across, quantities down.
        {"grL_arrayResultPwr", "", 0, 0, 1, 1},
        {"grL_arrayResultPwr", "lbl_disp_motorShaft", 0, 1, 1, 1},
        {"grL_arrayResultPwr", "lbl_disp_lowShaft", 0, 2, 1, 1},
        {"grL_arrayResultPwr", "lbl_disp_winch", 0, 3, 1, 1},
        {"grL_arrayResultPwr", "lbl_disp_inputFreq_2", 1, 0, 1, 1},
        {"grL_arrayResultPwr", "lbl_disp_inputFreq", 2, 0, 1, 1},
        {"grL_arrayResultPwr", "lbl_disp_outputFreq", 3, 0, 1, 1},
        {"grL_arrayResultPwr", "lbl_disp_reducRatio", 4, 0, 1, 1},
        {"grL_arrayResultPwr", "lbl_disp_ratedTorque", 5, 0, 1, 1},
        {"grL_arrayResultPwr", "lbl_mSPwr", 1, 1, 1, 1},
        {"grL_arrayResultPwr", "lbl_lSPwr", 1, 2, 1, 1},
        {"grL_arrayResultPwr", "lbl_wPwr", 1, 3, 1, 1},
        {"grL_arrayResultPwr", "lbl_mSInputFreq", 2, 1, 1, 1},
        {"grL_arrayResultPwr", "lbl_lSInputFreq", 2, 2, 1, 1},
        {"grL_arrayResultPwr", "lbl_wInputFreq", 2, 3, 1, 1},
        {"grL_arrayResultPwr", "lbl_mSOutputFreq", 3, 1, 1, 1},
        {"grL_arrayResultPwr", "lbl_lSOutputFreq", 3, 2, 1, 1},
        {"grL_arrayResultPwr", "lbl_wOutputFreq", 3, 3, 1, 1},
        {"grL_arrayResultPwr", "lbl_mSReducRatio", 4, 1, 1, 1},
        {"grL_arrayResultPwr", "lbl_lSReducRatio", 4, 2, 1, 1},
        {"grL_arrayResultPwr", "lbl_wReducRatio", 4, 3, 1, 1},
        {"grL_arrayResultPwr", "lbl_mSRatedTorque", 5, 1, 1, 1},
        {"grL_arrayResultPwr", "lbl_lSRatedTorque", 5, 2, 1, 1},
        {"grL_arrayResultPwr", "lbl_wRatedTorque", 5, 3, 1, 1},
        // Further results; row 3 is left empty.
        {"grL_miscPwrResult", "lbl_disp_totalReduc", 0, 0, 1, 1},
        {"grL_miscPwrResult", "lbl_totalReduc", 0, 1, 1, 1},
        {"grL_miscPwrResult", "lbl_disp_calcLoadMass", 1, 0, 1, 1},
        {"grL_miscPwrResult", "lbl_calcLoadMass", 1, 1, 1, 1},
        {"grL_miscPwrResult", "lbl_disp_loadWeight", 2, 0, 1, 1},
        {"grL_miscPwrResult", "lbl_loadWeight", 2, 1, 1, 1},
        {"grL_miscPwrResult", "", 3, 0, 1, 1},
        {"grL_miscPwrResult", "", 3, 1, 1, 1},
        {"grL_miscPwrResult", "lbl_disp_maxSpoolRad", 4, 0, 1, 1},
        {"grL_miscPwrResult", "lbl_maxSpoolRad", 4, 1, 1, 1},
        // Gears tab: search inputs, with full-width separators.
        {"gridLayout_2", "lbl_disp_minZ", 0, 0, 1, 1},
        {"gridLayout_2", "sb_minZ", 0, 1, 1, 1},
        {"gridLayout_2", "lbl_disp_maxZ", 1, 0, 1, 1},
        {"gridLayout_2", "sb_maxZ", 1, 1, 1, 1},
        {"gridLayout_2", "line_3", 2, 0, 1, 2},
        {"gridLayout_2", "lbl_disp_minModule", 3, 0, 1, 1},
        {"gridLayout_2", "dsb_minModule", 3, 1, 1, 1},
        {"gridLayout_2", "lbl_disp_maxModule", 4, 0, 1, 1},
        {"gridLayout_2", "dsb_maxModule", 4, 1, 1, 1},
        {"gridLayout_2", "lbl_disp_moduleStep", 5, 0, 1, 1},
        {"gridLayout_2", "dsb_moduleStep", 5, 1, 1, 1},
        {"gridLayout_2", "line_4", 6, 0, 1, 2},
        {"gridLayout_2", "lbl_disp_rpeMat", 7, 0, 1, 1},
        {"gridLayout_2", "sb_rpeMat", 7, 1, 1, 1},
        {"gridLayout_2", "cb_gearsAlignTolerance", 8, 0, 1, 1},
        {"gridLayout_2", "dsb_gearsAlignTolerance", 8, 1, 1, 1},
        {"gridLayout_2", "line_15", 9, 0, 1, 2},
        {"gridLayout_2", "lbl_disp_motorAxisDiam", 10, 0, 1, 1},
        {"gridLayout_2", "dsb_motorAxisDiam", 10, 1, 1, 1},
        {"gridLayout_2", "lbl_disp_lsDiam", 11, 0, 1, 1},
        {"gridLayout_2", "dsb_lsDiam", 11, 1, 1, 1},
        {"gridLayout_2", "lbl_disp_wAxisDiam", 12, 0, 1, 1},
        {"gridLayout_2", "dsb_wAxisDiam", 12, 1, 1, 1},
        // Best gear set: gears 4 and 3 on the left, 1 and 2 on the right, radius under count.
        {"gridLayout_3", "lbl_disp_Z4", 0, 0, 1, 1},
        {"gridLayout_3", "lbl_Z4", 0, 1, 1, 1},
        {"gridLayout_3", "line_10", 0, 2, 2, 1},
        {"gridLayout_3", "lbl_disp_Z1", 0, 3, 1, 1},
        {"gridLayout_3", "lbl_Z1", 0, 4, 1, 1},
        {"gridLayout_3", "lbl_disp_r4", 1, 0, 1, 1},
        {"gridLayout_3", "lbl_r4", 1, 1, 1, 1},
        {"gridLayout_3", "lbl_disp_r1", 1, 3, 1, 1},
        {"gridLayout_3", "lbl_r1", 1, 4, 1, 1},
        {"gridLayout_3", "line_8", 2, 0, 1, 2},
        {"gridLayout_3", "line_9", 2, 3, 1, 2},
        {"gridLayout_3", "lbl_disp_Z3", 3, 0, 1, 1},
        {"gridLayout_3", "lbl_Z3", 3, 1, 1, 1},
        {"gridLayout_3", "line_11", 3, 2, 2, 1},
        {"gridLayout_3", "lbl_disp_Z2", 3, 3, 1, 1},
        {"gridLayout_3", "lbl_Z2", 3, 4, 1, 1},
        {"gridLayout_3", "lbl_disp_r3", 4, 0, 1, 1},
        {"gridLayout_3", "lbl_r3", 4, 1, 1, 1},
        {"gridLayout_3", "lbl_disp_r2", 4, 3, 1, 1},
        {"gridLayout_3", "lbl_r2", 4, 4, 1, 1},
        {"gridLayout_3", "line_5", 5, 0, 1, 5},
        {"gridLayout_3", "lbl_disp_m1", 6, 0, 1, 1},
        {"gridLayout_3", "lbl_m1", 6, 1, 1, 1},
        {"gridLayout_3", "lbl_disp_b12", 6, 3, 1, 1},
        {"gridLayout_3", "lbl_b12", 6, 4, 1, 1},
        {"gridLayout_3", "lbl_disp_minModule1", 7, 0, 1, 2},
        {"gridLayout_3", "lbl_minModule1", 7, 3, 1, 1},
        {"gridLayout_3", "line_6", 8, 0, 1, 5},
        {"gridLayout_3", "lbl_disp_m2", 9, 0, 1, 1},
        {"gridLayout_3", "lbl_m2", 9, 1, 1, 1},
        {"gridLayout_3", "lbl_disp_b34", 9, 3, 1, 1},
        {"gridLayout_3", "lbl_b34", 9, 4, 1, 1},
        {"gridLayout_3", "lbl_disp_minModule2", 10, 0, 1, 2},
        {"gridLayout_3", "lbl_minModule2", 10, 3, 1, 1},
        {"gridLayout_3", "line_7", 11, 0, 1, 5},
        {"gridLayout_3", "lbl_disp_calculatedReducRatio", 12, 0, 1, 2},
        {"gridLayout_3", "lbl_calculatedReducRatio", 12, 3, 1, 2},
        // Verification tab: warning over both group boxes.
        {"gridLayout_4", "lbl_disp_verifWarning", 0, 0, 1, 2},
        {"gridLayout_4", "gb_gearsVerifInput", 1, 0, 1, 1},
        {"gridLayout_4", "gb_gearsVerifoutput", 1, 1, 1, 1},
        {"gridLayout_5", "lbl_disp_veGears_Z1", 0, 0, 1, 1},
        {"gridLayout_5", "sb_veGears_Z1", 0, 1, 1, 1},
        {"gridLayout_5", "lbl_disp_veGears_Z2", 1, 0, 1, 1},
        {"gridLayout_5", "sb_veGears_Z2", 1, 1, 1, 1},
        {"gridLayout_5", "lbl_disp_veGears_Z3", 2, 0, 1, 1},
        {"gridLayout_5", "sb_veGears_Z3", 2, 1, 1, 1},
        {"gridLayout_5", "lbl_disp_veGears_Z4", 3, 0, 1, 1},
        {"gridLayout_5", "sb_veGears_Z4", 3, 1, 1, 1},
        // Comparison: expected in column 1, obtained in column 4, column 3 empty.
        {"gridLayout_6", "lbl_disp_veGears_expectedValue", 0, 0, 1, 2},
        {"gridLayout_6", "line_12", 0, 2, 4, 1},
        {"gridLayout_6", "lbl_disp_veGears_gotValues", 0, 4, 1, 1},
        {"gridLayout_6", "line_13", 1, 0, 1, 2},
        {"gridLayout_6", "line_14", 1, 4, 1, 1},
        {"gridLayout_6", "lbl_disp_veGears_expectedReducRatio", 2, 0, 1, 1},
        {"gridLayout_6", "lbl_veGears_expectedReducRatio", 2, 1, 1, 1},
        {"gridLayout_6", "lbl_veGears_gotReducRatio", 2, 4, 1, 1},
        {"gridLayout_6", "lbl_disp_veGears_alignTolerance", 3, 0, 1, 1},
        {"gridLayout_6", "lbl_veGears_expectedAlignTolerance", 3, 1, 1, 1},
        {"gridLayout_6", "lbl_veGears_GotAlignTolerance", 3, 4, 1, 1},
        {"gridLayout_6", "", 0, 3, 1, 1},
        {"gridLayout_6", "", 2, 3, 1, 1},
        {"gridLayout_6", "", 3, 3, 1, 1},
    };
    for (const Cell &c : cells) {
        // Gives tags such as "gridLayout_2 (2,0) line_3". The position is part of the tag because
        // the free cells of a grid have no widget name to tell them apart. This tag is only for
        // reading the test log; the test takes its names from the columns.
        const QString tag = QStringLiteral("%1 (%2,%3) %4")
                                .arg(QLatin1String(c.layout))
                                .arg(c.row)
                                .arg(c.column)
                                .arg(QLatin1String(c.widget));
        // The bytes from qPrintable live only until the end of this statement, which is enough
        // because newRow keeps its own copy of the tag.
        QTest::newRow(qPrintable(tag))
            << QString::fromLatin1(c.layout) << QString::fromLatin1(c.widget) << c.row << c.column
            << c.rowSpan << c.columnSpan;
    }
}

// Starts from the widget and asks the grid where it is, rather than asking what lies in a cell.
// That way a misplaced widget is reported with its real row and column. Only rows for free cells
// look the other way round, from cell to content.
void TstForm::gridCells()
{
    QFETCH(QString, layout);
    QFETCH(QString, widget);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, rowSpan);
    QFETCH(int, columnSpan);

    auto *grid = child<QGridLayout>(layout);
    QVERIFY2(grid, qPrintable(layout));
    if (widget.isEmpty()) {
        // itemAtPosition also finds items that reach into the cell through a span, as well as
        // spacers and nested layouts, so a free cell must be clear of all of these. A position
        // beyond the last row or column counts as free too.
        QVERIFY(!grid->itemAtPosition(row, column));
        return;
    }
    auto *wdg = child<QWidget>(widget);
    QVERIFY2(wdg, qPrintable(widget));
    // The widget was looked up in the whole window, so finding it does not yet prove that it
    // belongs to this layout. indexOf gives -1 when it sits in another grid, and the check must
    // come before the position is read with that index.
    const int index = grid->indexOf(wdg);
    QVERIFY2(index >= 0, "widget is not in this grid");
    // No row of the table expects -1, so a value that was not filled in could not pass as a
    // correct position.
    int r = -1, c = -1, rs = -1, cs = -1;
    grid->getItemPosition(index, &r, &c, &rs, &cs);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
    QCOMPARE(rs, rowSpan);
    QCOMPARE(cs, columnSpan);
}

// The tag of each row is the object name of a label. The columns hold its exact text, its own
// style sheet and its alignment.
void TstForm::labels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<int>("alignment");

    // Alignments are stored as int to match the column type; labels() casts the label's flags to
    // int before comparing.
    const int center = Qt::AlignCenter;
    const int plain = Qt::AlignLeft | Qt::AlignVCenter; // QLabel's default
    // Stands for a label without a style sheet of its own. Qt treats null and empty strings as
    // equal in comparisons, so it matches whatever form the label returns.
    const QString none;

    // Power results table: headers and values all centred, values unstyled.
    QTest::newRow("lbl_disp_motorShaft") << "Arbre moteur" << none << center;
    QTest::newRow("lbl_disp_lowShaft") << "Arbre inférieur" << none << center;
    QTest::newRow("lbl_disp_winch") << "Treuil" << none << center;
    // The line break belongs to the expected text: it splits the header so that the unit stands on
    // a second line.
    QTest::newRow("lbl_disp_inputFreq_2") << "Puissance\n(W)" << none << center;
    QTest::newRow("lbl_disp_inputFreq") << "Fréq d'entrée\n(rad/s)" << none << center;
    QTest::newRow("lbl_disp_outputFreq") << "Fréq de sortie\n(rad/s)" << none << center;
    QTest::newRow("lbl_disp_reducRatio") << "Rapport de\nréduction" << none << center;
    QTest::newRow("lbl_disp_ratedTorque") << "Couple nominal" << none << center;
    // Five quantities times three shafts give 15 rows. The name is put together as prefix, shaft
    // and quantity, for example lbl_ + mS + Pwr = lbl_mSPwr, and these are the same names that the
    // grid table places in rows 1 to 5 of grL_arrayResultPwr.
    for (const char *quantity : {"Pwr", "InputFreq", "OutputFreq", "ReducRatio", "RatedTorque"}) {
        for (const char *shaft : {"mS", "lS", "w"}) {
            const QByteArray name = QByteArray("lbl_") + shaft + quantity;
            QTest::newRow(name.constData()) << "-" << none << center;
        }
    }
    // These also show a dash before any calculation, but unlike the table above they keep the
    // default alignment.
    for (const char *name :
         {"lbl_totalReduc", "lbl_calcLoadMass", "lbl_loadWeight", "lbl_maxSpoolRad"})
        QTest::newRow(name) << "-" << none << plain;

    // Best gear set: one colour for tooth counts, one for radii, one for the rest.
    const QString teeth = "color : rgb(255,0,0);font-weight:bold";
    // The space before the colon matters, as the strings are compared character by character and
    // not by the colour they produce.
    const QString radii = "color : rgb(0,0,220);font-weight:bold";
    const QString others = "color : rgb(200,100,100);font-weight:bold";
    for (const char *name : {"lbl_Z1", "lbl_Z2", "lbl_Z3", "lbl_Z4"})
        QTest::newRow(name) << "-" << teeth << plain;
    for (const char *name : {"lbl_r1", "lbl_r2", "lbl_r3", "lbl_r4"})
        QTest::newRow(name) << "-" << radii << plain;
    for (const char *name : {"lbl_m1", "lbl_m2", "lbl_minModule1", "lbl_minModule2", "lbl_b12",
                             "lbl_b34", "lbl_calculatedReducRatio"})
        QTest::newRow(name) << "-" << others << plain;

    // Verification tab.
    const QString bold = "font-weight:bold";
    // The adjacent literals are joined by the compiler into one text whose only line break comes
    // before the parenthesis. The style has the weight first and a final semicolon, unlike the
    // styles above, and must match in that form.
    QTest::newRow("lbl_disp_verifWarning")
        << "Il est considéré que les roues choisies ont les caractéristiques obtenues dans la "
           "page de calcul\n(largeur de dents,module)"
        << "font-weight:bold;color:rgb(255,0,0);" << center;
    // Centred because this header spans the two columns of expected values, whereas the header for
    // the obtained values fills a single cell and keeps the default.
    QTest::newRow("lbl_disp_veGears_expectedValue") << "Valeurs attendues" << none << center;
    QTest::newRow("lbl_disp_veGears_gotValues") << "Valeurs obtenues" << none << plain;
    for (const char *name : {"lbl_veGears_expectedReducRatio", "lbl_veGears_gotReducRatio",
                             "lbl_veGears_expectedAlignTolerance", "lbl_veGears_GotAlignTolerance"})
        QTest::newRow(name) << "-" << bold << plain;
}

void TstForm::labels()
{
    QFETCH(QString, text);
    QFETCH(QString, styleSheet);
    QFETCH(int, alignment);

    // Uses the whole tag as the object name, without cutting it at a space as spinBoxes() does, so
    // a row here cannot carry a note.
    auto *label = child<QLabel>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(label, QTest::currentDataTag());
    QCOMPARE(label->text(), text);
    // Reads only the label's own style sheet. A style inherited from a parent widget would not
    // appear here.
    QCOMPARE(label->styleSheet(), styleSheet);
    QCOMPARE(static_cast<int>(label->alignment()), alignment);
}

// Covers what belongs to the window as a whole: title, size, bars, tabs and menu. The strings with
// accents are compared exactly, so a changed wording in the form has to be changed here as well.
void TstForm::window()
{
    QCOMPARE(w->windowTitle(), QString("Calculateur de réducteur"));
    // The window is never shown in these tests, so this is the size that setupUi() gave it, not
    // one adjusted by a window manager.
    QCOMPARE(w->size(), QSize(860, 564));
    // statusBar() would create one, so look for children instead.
    QVERIFY(!w->findChild<QStatusBar *>());
    QVERIFY(!w->findChild<QToolBar *>());

    auto *tabs = child<QTabWidget>("tabWidget");
    QVERIFY(tabs);
    const QStringList pages = {"tab_power", "tab_gears", "tab_verifGears"};
    const QStringList titles = {"Puissance", "Engrenages", "Vérification jeu d'engrenages"};
    for (int i = 0; i < pages.size(); ++i) {
        // widget() returns null past the last page, so a form with fewer pages fails here instead
        // of being dereferenced on the next line. The index ties name and title together: page 1
        // must be tab_gears and read "Engrenages".
        QVERIFY(tabs->widget(i));
        QCOMPARE(tabs->widget(i)->objectName(), pages.at(i));
        QCOMPARE(tabs->tabText(i), titles.at(i));
    }
    QCOMPARE(tabs->currentIndex(), 0);

    // The window's slots are bound to the actions by object name, so the names are checked too.
    auto *menu = child<QMenu>("menuFichiers");
    auto *save = child<QAction>("actionSauvegarder_le_projet");
    auto *load = child<QAction>("actionCharger_le_projet");
    QVERIFY(menu && save && load);
    // Looked up as a child for the same reason as the status bar: menuBar() would create an empty
    // bar if the form had none.
    auto *bar = child<QMenuBar>("menubar");
    QVERIFY(bar);
    // A menu appears in a bar as its menuAction. Comparing the full list means that a second
    // top-level menu would fail as well.
    QCOMPARE(bar->actions(), QList<QAction *>{menu->menuAction()});
    QCOMPARE(menu->title(), QString("Fichiers"));
    // The list comparison fixes the order, save before load, and allows no separator or further
    // entry. The extra parentheses are needed because the preprocessor would otherwise take the
    // comma between the braces as a separator of macro arguments.
    QCOMPARE(menu->actions(), (QList<QAction *>{save, load}));
    QCOMPARE(save->text(), QString("Sauvegarder le projet"));
    QCOMPARE(load->text(), QString("Charger le projet"));
    QVERIFY(save->shortcut().isEmpty());
    QVERIFY(load->shortcut().isEmpty());

    // The warning stays a thin banner however the window is resized.
    auto *warning = child<QLabel>("lbl_disp_verifWarning");
    QVERIFY(warning);
    // QWIDGETSIZE_MAX is Qt's default limit, so the width stays free and only the height is
    // capped, at 40.
    QCOMPARE(warning->maximumSize(), QSize(QWIDGETSIZE_MAX, 40));
}

// Covers the controls of the gear calculation that are neither spin boxes nor plain labels: the
// tolerance check box, the start button and the progress bar.
void TstForm::gearsControls()
{
    auto *alignCheck = child<QCheckBox>("cb_gearsAlignTolerance");
    QVERIFY(alignCheck);
    // The tolerance is left out of the calculation until the user asks for it, even though its
    // spin box already holds 5.
    QVERIFY(!alignCheck->isChecked());
    const QString tip = alignCheck->toolTip();
    // Qt uses the same guess to decide how to show a tooltip. If it failed, the user would see the
    // markup as text. The next checks use contains() because the wording is embedded in that
    // markup.
    QVERIFY(Qt::mightBeRichText(tip));
    QVERIFY(tip.contains("Doit-on considérer la tolérance d'alignement dans les calculs ?"));
    // Hexadecimal colour digits may be written in either case, so #CC0000 passes too.
    QVERIFY(tip.contains("#cc0000", Qt::CaseInsensitive));

    auto *start = child<QPushButton>("pb_startGearsCalc");
    QVERIFY(start);
    QCOMPARE(start->text(), QString("Lancer le calcul des engrenages"));
    QCOMPARE(start->minimumHeight(), 35);

    // A fresh QProgressBar reads -1; the form starts it at 0.
    auto *progress = child<QProgressBar>("PB_gearsCalcProgression");
    QVERIFY(progress);
    QCOMPARE(progress->value(), 0);
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
}

// Creates the application object before the tests run, which Qt requires before the first QWidget
// in init() is built.
QTEST_MAIN(TstForm)
#include "tst_form.moc"
