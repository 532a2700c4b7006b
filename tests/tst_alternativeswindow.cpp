// The alternatives window through the main window, offscreen: opened from the menu, computed,
// sorted, a set used and saved; closing it while it computes; Return in the count, the list
// exported as CSV and copied with its titles; a thousand sets without freezing the window.

#include "alternativeswindow.h"
#include "dialogwatcher.h"
#include "mainwindow.h"
#include "projectfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
const char passStyle[] = "font-weight:bold;color:rgb(0,255,0)";

template <typename T> T *child(QObject &parent, const char *name)
{
    T *object = parent.findChild<T *>(QLatin1String(name));
    if (!object)
        qFatal("no %s", name);
    return object;
}

QString text(QObject &parent, const char *label)
{
    return child<QLabel>(parent, label)->text();
}

// The column of the table whose title starts so.
int column(QTableView *view, const QString &title)
{
    for (int i = 0; i < view->model()->columnCount(); ++i) {
        if (view->model()->headerData(i, Qt::Horizontal).toString().startsWith(title))
            return i;
    }
    qFatal("no column %s", qPrintable(title));
    return -1;
}

QString cell(QTableView *view, int row, int col)
{
    return view->model()->index(row, col).data().toString();
}

QList<int> teeth(QTableView *view, int row)
{
    QList<int> counts;
    for (const char *title : {"Z1", "Z2", "Z3", "Z4"})
        counts << cell(view, row, column(view, QLatin1String(title))).toInt();
    return counts;
}

int rowOf(QTableView *view, const QList<int> &counts)
{
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (teeth(view, row) == counts)
            return row;
    }
    return -1;
}
} // namespace

class TestAlternativesWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void computeSortUseSave();
    void closingStopsTheWork();
    void conformingSets();
    void standardModules();
    void returnComputes();
    void exportsCsv();
    void exportAsksBeforeReplacing();
    void copiesWithTitles();
    void thousandSets();
    void statusSaysWhatIsShown_data();
    void statusSaysWhatIsShown();
    void conformingSearchStatus_data();
    void conformingSearchStatus();
    void staleListSaidInCsv_data();
    void staleListSaidInCsv();

private:
    AlternativesWindow *open(MainWindow &window);
    QTemporaryDir workDir;
};

void TestAlternativesWindow::initTestCase()
{
    QVERIFY(workDir.isValid());
    QVERIFY(QDir::setCurrent(workDir.path())); // no start-up project here
}

AlternativesWindow *TestAlternativesWindow::open(MainWindow &window)
{
    QMenu *tools = nullptr;
    for (QAction *menu : window.menuBar()->actions()) {
        if (menu->text() == QStringLiteral("&Outils"))
            tools = menu->menu();
    }
    if (!tools)
        return nullptr;
    QAction *command = child<QAction>(window, "actionVariantes");
    if (command->text() != QStringLiteral("&Variantes…") || !tools->actions().contains(command))
        return nullptr;
    command->trigger();
    return window.findChild<AlternativesWindow *>();
}

void TestAlternativesWindow::computeSortUseSave()
{
    MainWindow window;
    window.show();
    // "Outils" comes after "Fichiers".
    const QList<QAction *> menus = window.menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[1]->text(), QStringLiteral("&Outils"));
    AlternativesWindow *list = open(window);
    QVERIFY(list);
    QVERIFY(list->isVisible());
    QVERIFY(list->isWindow());
    QCOMPARE(list->windowModality(), Qt::NonModal);

    auto *count = child<QSpinBox>(*list, "sb_alternativesCount");
    QCOMPARE(count->value(), 20);
    QCOMPARE(count->minimum(), 1);
    QCOMPARE(count->maximum(), 1000);
    auto *view = child<QTableView>(*list, "tv_alternatives");
    auto *use = child<QPushButton>(*list, "pb_useAlternative");
    QCOMPARE(view->model()->rowCount(), 0);
    QVERIFY(!use->isEnabled());

    QTest::mouseClick(child<QPushButton>(*list, "pb_computeAlternatives"), Qt::LeftButton);
    QCOMPARE(view->model()->rowCount(), 20);
    QCOMPARE(text(*list, "lbl_alternativesStatus"),
             QStringLiteral("20 jeux, du plus compact au moins compact."));
    QCOMPARE(teeth(view, 0), QList<int>({23, 133, 17, 61}));
    QCOMPARE(cell(view, 0, column(view, QStringLiteral("Σr (mm)"))), QStringLiteral("234.00"));
    QCOMPARE(cell(view, 0, column(view, QStringLiteral("Masse (kg)"))), QStringLiteral("10.466"));
    // Computing changes nothing in the main window.
    QCOMPARE(text(window, "lbl_Z1"), QStringLiteral("-"));

    // Sorted by mass, lightest first, as numbers and not as texts; the status line says so.
    const int mass = column(view, QStringLiteral("Masse (kg)"));
    QVERIFY(view->isSortingEnabled());
    view->sortByColumn(mass, Qt::AscendingOrder);
    for (int row = 1; row < view->model()->rowCount(); ++row)
        QVERIFY(cell(view, row - 1, mass).toDouble() <= cell(view, row, mass).toDouble());
    QCOMPARE(text(*list, "lbl_alternativesStatus"),
             QStringLiteral("20 jeux, triés selon « Masse (kg) », du plus petit au plus grand."));
    const int sum = column(view, QStringLiteral("Σr (mm)"));
    view->sortByColumn(sum, Qt::DescendingOrder);
    for (int row = 1; row < view->model()->rowCount(); ++row)
        QVERIFY(cell(view, row - 1, sum).toDouble() >= cell(view, row, sum).toDouble());
    QCOMPARE(text(*list, "lbl_alternativesStatus"),
             QStringLiteral("20 jeux, triés selon « Σr (mm) », du plus grand au plus petit."));
    // Until a set is used the main window is its form alone, without a status bar.
    QVERIFY(!window.findChild<QStatusBar *>());

    // "Utiliser ce jeu" on 23/137/18/62: the gears tab shows it with its narrower second
    // stage, the verification tab checks it, and a save stores it.
    const int lighter = rowOf(view, {23, 137, 18, 62});
    QVERIFY(lighter >= 0);
    view->selectRow(lighter);
    QVERIFY(use->isEnabled());
    QTest::mouseClick(use, Qt::LeftButton);
    const QList<QPair<const char *, QString>> shown = {
        {"lbl_Z1", "23.00"},
        {"lbl_Z2", "137.00"},
        {"lbl_Z3", "18.00"},
        {"lbl_Z4", "62.00"},
        {"lbl_r2", "102.75"},
        {"lbl_r3", "27.00"},
        {"lbl_m1", "1.50"},
        {"lbl_m2", "3.00"},
        {"lbl_b12", "15.00"},
        {"lbl_b34", "18.00"},
        {"lbl_calculatedReducRatio", QString::number(414.0 / 8494, 'f', 6)}};
    for (const auto &[label, value] : shown)
        QCOMPARE(text(window, label), value);
    const char *const boxes[] = {"sb_veGears_Z1", "sb_veGears_Z2", "sb_veGears_Z3",
                                 "sb_veGears_Z4"};
    QList<int> typed;
    for (const char *box : boxes)
        typed << child<QSpinBox>(window, box)->value();
    QCOMPARE(typed, QList<int>({23, 137, 18, 62}));
    QCOMPARE(text(window, "lbl_veGears_GotAlignTolerance"), QStringLiteral("0.00"));
    QCOMPARE(child<QLabel>(window, "lbl_veGears_gotReducRatio")->styleSheet(),
             QString::fromLatin1(passStyle));
    // The main window's status line says what was done, whole on hovering; that set is the
    // fourth most compact.
    QCOMPARE(
        window.statusBar()->toolTip(),
        QStringLiteral("Variante n° 4 retenue comme meilleur jeu : Z1 = 23, Z2 = 137, Z3 = 18, "
                       "Z4 = 62, m1 = 1.50 mm, m2 = 3.00 mm ; l'onglet de vérification la "
                       "contrôle."));

    const QString saved = workDir.filePath(QStringLiteral("chosen.cgp"));
    window.saveAllProject(saved);
    const QByteArray file = readFile(saved);
    for (const char *entry : {"veGears_Z2=137;", "Z1=23;", "Z2=137;", "Z3=18;", "Z4=62;", "r4=93;",
                              "k1=0.01;", "k2=0.006;", "b34=18;"})
        QVERIFY2(file.contains(entry), entry);

    // A double click uses the row clicked: the most compact set.
    view->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(text(*list, "lbl_alternativesStatus"),
             QStringLiteral("20 jeux, du plus compact au moins compact."));
    const QModelIndex first = view->model()->index(0, 1);
    emit view->doubleClicked(first);
    QCOMPARE(text(window, "lbl_Z2"), QStringLiteral("133.00"));
    QCOMPARE(text(window, "lbl_b34"), QStringLiteral("30.00"));
    QCOMPARE(child<QSpinBox>(window, "sb_veGears_Z4")->value(), 61);

    // Changed inputs make the list out of date, and say so; none of its sets can be used.
    view->selectRow(1);
    QVERIFY(use->isEnabled());
    child<QSpinBox>(window, "sb_minZ")->setValue(18);
    QCOMPARE(text(*list, "lbl_alternativesStatus"),
             QStringLiteral("Les entrées ont changé : relancez le calcul."));
    QVERIFY(!use->isEnabled());
    emit view->doubleClicked(view->model()->index(1, 1));
    QCOMPARE(text(window, "lbl_Z2"), QStringLiteral("133.00"));
    // Back to the inputs of the list: it is up to date again.
    child<QSpinBox>(window, "sb_minZ")->setValue(17);
    QVERIFY(use->isEnabled());
    QCOMPARE(text(*list, "lbl_alternativesStatus"),
             QStringLiteral("20 jeux, du plus compact au moins compact."));
}

// The default inputs sweep modules 0.5 to 5 mm by 0.5: the 44th set, 23/152/18/57,
// has m2 = 3.5 (ISO 54 series II). Among series I modules, the most compact is
// still 23/133/17/61 (m 1.5 and 3), and the list holds N sets again.
void TestAlternativesWindow::standardModules()
{
    MainWindow window;
    window.show();
    AlternativesWindow *list = open(window);
    auto *view = child<QTableView>(*list, "tv_alternatives");
    auto *modules = child<QComboBox>(*list, "cb_moduleSeries");
    QCOMPARE(modules->itemText(0), QStringLiteral("tous"));
    QCOMPARE(modules->itemText(1), QStringLiteral("série I"));
    QCOMPARE(modules->itemText(2), QStringLiteral("séries I et II"));
    child<QSpinBox>(*list, "sb_alternativesCount")->setValue(50);
    list->compute();
    QCOMPARE(view->model()->rowCount(), 50);
    QCOMPARE(teeth(view, 43), QList<int>({23, 152, 18, 57}));
    const QList<int> next = teeth(view, 44);
    const int m2 = column(view, QStringLiteral("m2"));
    QCOMPARE(cell(view, 43, m2), QStringLiteral("3.50"));

    modules->setCurrentIndex(1);
    list->compute();
    QCOMPARE(view->model()->rowCount(), 50);
    QCOMPARE(teeth(view, 0), QList<int>({23, 133, 17, 61}));
    QCOMPARE(cell(view, 0, column(view, QStringLiteral("m1"))), QStringLiteral("1.50"));
    QCOMPARE(cell(view, 0, m2), QStringLiteral("3.00"));
    QCOMPARE(teeth(view, 43), next);
    for (int row = 0; row < 50; ++row)
        QVERIFY(cell(view, row, m2) != QLatin1String("3.50"));

    modules->setCurrentIndex(2);
    list->compute();
    QCOMPARE(teeth(view, 43), QList<int>({23, 152, 18, 57}));
}

// The count of failing design checks of each set, and the sets that conform:
// none fails and every check was made.
void TestAlternativesWindow::conformingSets()
{
    MainWindow window;
    window.show();
    AlternativesWindow *list = open(window);
    auto *view = child<QTableView>(*list, "tv_alternatives");
    list->compute();
    QCOMPARE(view->model()->rowCount(), 20);
    const int failures = column(view, QStringLiteral("Non conf."));
    // The most compact set: its gear 3 has m_B = 6.25/6.75 under its keyway, and
    // gear 2's 15 mm hub is too short for the 8 mm key of its 25 mm bore (pressure
    // and shear).
    QCOMPARE(cell(view, 0, failures), QStringLiteral("3"));
    // No face width of stage 1 reaches the 16 mm that the 8 mm key needs: every set fails.
    int conforming = 0;
    for (int row = 0; row < 20; ++row)
        conforming += cell(view, row, failures) == QLatin1String("0");
    QCOMPARE(conforming, 0);

    auto *only = child<QCheckBox>(*list, "cb_conformingOnly");
    QCOMPARE(only->text(), QStringLiteral("jeux conformes seulement"));
    only->setChecked(true);
    QCOMPARE(view->model()->rowCount(), 0);
    only->setChecked(false);

    // A 22 mm low shaft takes a 6 mm key; without materials, shaft steels, bearing
    // ratings and a mechanism group, no set is known to conform.
    child<QDoubleSpinBox>(window, "dsb_lsDiam")->setValue(22);
    list->compute();
    only->setChecked(true);
    QCOMPARE(view->model()->rowCount(), 0);

    // All given (D/d 16 meets M4), the sets that fail nothing conform.
    child<QAction>(window, "actionParametres_de_conception")->trigger();
    for (int gear = 1; gear <= 4; ++gear) {
        const QByteArray number = QByteArray::number(gear);
        auto *material = child<QComboBox>(window, ("cmb_material" + number).constData());
        material->setCurrentIndex(material->findData(1.0)); // case-hardened
        child<QDoubleSpinBox>(window, ("dsb_contactLimit" + number).constData())->setValue(1500);
        child<QDoubleSpinBox>(window, ("dsb_bendingEndurance" + number).constData())
            ->setValue(1000);
    }
    for (int shaft = 1; shaft <= 3; ++shaft) {
        auto *steel =
            child<QComboBox>(window, ("cmb_shaftSteel" + QByteArray::number(shaft)).constData());
        steel->setCurrentIndex(steel->findData(1.0)); // cold-drawn AISI 1045
    }
    for (int bearing = 1; bearing <= 6; ++bearing)
        child<QDoubleSpinBox>(window,
                              ("dsb_bearingRating" + QByteArray::number(bearing)).constData())
            ->setValue(5000);
    child<QDoubleSpinBox>(window, "dsb_bearingLifeHours")->setValue(10000);
    auto *group = child<QComboBox>(window, "cmb_mechanismGroup");
    group->setCurrentIndex(group->findData(4.0));
    only->setChecked(false);
    conforming = 0;
    for (int row = 0; row < 20; ++row)
        conforming += cell(view, row, failures) == QLatin1String("0");
    QVERIFY(conforming > 0);
    only->setChecked(true);
    QCOMPARE(view->model()->rowCount(), conforming);
    for (int row = 0; row < conforming; ++row)
        QCOMPARE(cell(view, row, failures), QStringLiteral("0"));

    // A lower limit of m_B lets the most compact set conform: the counts follow the settings.
    child<QDoubleSpinBox>(window, "dsb_rimBackupMin")->setValue(0.9);
    QVERIFY(view->model()->rowCount() > conforming);
    // The most compact set of a 22 mm low shaft.
    QCOMPARE(teeth(view, 0), QList<int>({23, 127, 19, 71}));
    only->setChecked(false);
    QCOMPARE(view->model()->rowCount(), 20);
}

// Events are processed while the list is computed: closing the window then stops the work, and
// what was under way is not shown.
void TestAlternativesWindow::closingStopsTheWork()
{
    MainWindow window;
    window.show();
    AlternativesWindow *list = open(window);
    QVERIFY(list);
    auto *view = child<QTableView>(*list, "tv_alternatives");
    QTimer::singleShot(0, list, &QWidget::close);
    list->compute();
    QVERIFY(!list->isVisible());
    QCOMPARE(view->model()->rowCount(), 0);
    QCOMPARE(text(*list, "lbl_alternativesStatus"), QStringLiteral("Calcul interrompu."));
    QVERIFY(child<QPushButton>(*list, "pb_computeAlternatives")->isEnabled());

    // An input changed while the list is computed: the list is for the inputs it began with.
    QTimer::singleShot(0, &window,
                       [&window] { child<QSpinBox>(window, "sb_maxZ")->setValue(100); });
    list->compute();
    QCOMPARE(view->model()->rowCount(), 20);
    QCOMPARE(view->model()->index(0, 2).data().toString(), QStringLiteral("133"));
    QCOMPARE(text(*list, "lbl_alternativesStatus"),
             QStringLiteral("Les entrées ont changé : relancez le calcul."));
    child<QSpinBox>(window, "sb_maxZ")->setValue(250);

    // Opened again, it computes in full.
    QCOMPARE(open(window), list);
    QVERIFY(list->isVisible());
    list->compute();
    QCOMPARE(view->model()->rowCount(), 20);
    QCOMPARE(child<QProgressBar>(*list, "PB_alternativesProgress")->value(),
             child<QProgressBar>(*list, "PB_alternativesProgress")->maximum());
}

// Return in "Nombre de jeux" computes, with the count just typed.
void TestAlternativesWindow::returnComputes()
{
    MainWindow window;
    window.show();
    AlternativesWindow *list = open(window);
    QVERIFY(list);
    auto *count = child<QSpinBox>(*list, "sb_alternativesCount");
    list->activateWindow();
    count->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(list));
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("7"));
    QTest::keyClick(count, Qt::Key_Return);
    QCOMPARE(child<QTableView>(*list, "tv_alternatives")->model()->rowCount(), 7);
    QCOMPARE(text(*list, "lbl_alternativesStatus"),
             QStringLiteral("7 jeux, du plus compact au moins compact."));
}

// The list as shown, for a spreadsheet: UTF-8, ';', points whatever the locale, a title row
// with the units; and a file that cannot be written is said so, nothing left behind.
// "liste" is saved as liste.csv: the dialog asks about that file before it
// is replaced, and a No leaves it as it was.
void TestAlternativesWindow::exportAsksBeforeReplacing()
{
    MainWindow window;
    AlternativesWindow *list = open(window);
    QVERIFY(list);
    list->compute();
    const QString existing = workDir.filePath(QStringLiteral("liste.csv"));
    QVERIFY(writeFile(existing, "old list"));
    RefusedReplacement refused(workDir.filePath(QStringLiteral("liste")));
    child<QPushButton>(*list, "pb_exportAlternatives")->click();
    QCOMPARE(refused.questions.size(), 1);
    QVERIFY2(refused.questions[0].contains(QStringLiteral("liste.csv")),
             qPrintable(refused.questions[0]));
    QCOMPARE(readFile(existing), QByteArray("old list"));
    QVERIFY(!QFile::exists(workDir.filePath(QStringLiteral("liste"))));
}

void TestAlternativesWindow::exportsCsv()
{
    MainWindow window;
    window.show();
    AlternativesWindow *list = open(window);
    QVERIFY(list);
    auto *exportButton = child<QPushButton>(*list, "pb_exportAlternatives");
    QCOMPARE(exportButton->text(), QStringLiteral("Exporter en CSV…"));
    QVERIFY(!exportButton->isEnabled());
    list->compute();
    QVERIFY(exportButton->isEnabled());
    auto *view = child<QTableView>(*list, "tv_alternatives");
    view->sortByColumn(column(view, QStringLiteral("Masse (kg)")), Qt::DescendingOrder);

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString name = workDir.filePath(QStringLiteral("variantes.csv"));
    const FileStatus written = list->writeCsv(name);
    QLocale::setDefault(QLocale::c());
    QVERIFY(written.ok());
    const QByteArray bytes = readFile(name);
    QVERIFY(bytes.endsWith("\r\n"));
    const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 1 + 20 + 1); // the titles, the sets, and nothing after the last end
    const QStringList titles = lines[0].split(QLatin1Char(';'));
    QCOMPARE(titles.size(), view->model()->columnCount());
    QCOMPARE(titles.first(), QStringLiteral("Rang"));
    for (const char *title :
         {"Z1", "m1 (mm)", "b34 (mm)", "Σr (mm)", "Écart au rapport (%)", "Masse (kg)"})
        QVERIFY2(titles.contains(QString::fromUtf8(title)), title);
    const int mass = int(titles.indexOf(QStringLiteral("Masse (kg)")));
    double previous = 1e300;
    for (int row = 1; row <= 20; ++row) {
        const QStringList fields = lines[row].split(QLatin1Char(';'));
        QCOMPARE(fields.size(), titles.size());
        QVERIFY2(!lines[row].contains(QLatin1Char(',')), qPrintable(lines[row]));
        bool number = false;
        const double value = fields[mass].toDouble(&number);
        QVERIFY(number);
        QVERIFY(value <= previous); // in the order shown, heaviest first
        previous = value;
    }
    // The most compact set, 23/133/17/61 of 10.466 kg, is among them with its rank.
    QVERIFY(std::any_of(lines.begin(), lines.end(), [mass](const QString &line) {
        return line.startsWith(QStringLiteral("1;23;133;17;61;1.50;3.00;")) &&
               line.split(QLatin1Char(';')).value(mass) == QLatin1String("10.466");
    }));

    QFile plain(workDir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const FileStatus refused = list->writeCsv(plain.fileName() + QStringLiteral("/v.csv"));
    QCOMPARE(refused.error, FileError::OpenFailed);
    QCOMPARE(fileMessage(refused, QStringLiteral("v.csv"), FileKind::List),
             QStringLiteral("Impossible d'écrire la liste\nv.csv"));
}

// Ctrl+C copies the selected rows with the titles of their columns.
void TestAlternativesWindow::copiesWithTitles()
{
    MainWindow window;
    window.show();
    AlternativesWindow *list = open(window);
    QVERIFY(list);
    list->compute();
    auto *view = child<QTableView>(*list, "tv_alternatives");
    view->selectionModel()->select(
        QItemSelection(view->model()->index(0, 0), view->model()->index(1, 4)),
        QItemSelectionModel::ClearAndSelect);
    list->activateWindow();
    view->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(list));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(
        QApplication::clipboard()->text(),
        QStringLiteral("Rang\tZ1\tZ2\tZ3\tZ4\n1\t23\t133\t17\t61\n2\t%1\n")
            .arg(QStringList{cell(view, 1, 1), cell(view, 1, 2), cell(view, 1, 3), cell(view, 1, 4)}
                     .join(QLatin1Char('\t'))));
}

// A delegate that counts how often the view measures a cell.
class CountingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

// A thousand sets: the columns are measured once when the list arrives (one cell per column),
// never again on painting or sorting. The times and the longest wait between two turns of the
// event loop are printed: a machine shared with other work makes them no test.
void TestAlternativesWindow::thousandSets()
{
    MainWindow window;
    window.show();
    AlternativesWindow *list = open(window);
    QVERIFY(list);
    QVERIFY(QTest::qWaitForWindowExposed(list));
    auto *view = child<QTableView>(*list, "tv_alternatives");
    auto *delegate = new CountingDelegate(view);
    view->setItemDelegate(delegate);
    child<QSpinBox>(*list, "sb_alternativesCount")->setValue(1000);

    // The longest time between two turns of the event loop, from a timer that fires at each.
    QElapsedTimer clock;
    qint64 lastTurn = 0;
    qint64 longestGap = 0;
    QTimer turns;
    turns.setInterval(0);
    connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastTurn);
        lastTurn = now;
    });
    const auto settle = [&] {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    clock.start();
    turns.start();
    settle();

    QElapsedTimer step;
    step.start();
    list->compute();
    const double computeMs = step.nsecsElapsed() / 1e6;
    QCOMPARE(view->model()->rowCount(), 1000);
    const int measuredOnArrival = delegate->measured;
    step.restart();
    view->viewport()->repaint();
    const double repaintMs = step.nsecsElapsed() / 1e6;
    settle();
    const qint64 gapComputing = longestGap;

    longestGap = 0;
    step.restart();
    view->sortByColumn(column(view, QStringLiteral("Masse (kg)")), Qt::AscendingOrder);
    view->viewport()->repaint();
    const double sortMs = step.nsecsElapsed() / 1e6;
    settle();
    const qint64 gapSorting = longestGap;
    turns.stop();

    qInfo("N = 1000: compute and list %.1f ms, repaint %.1f ms, sort and repaint %.1f ms; "
          "longest event-loop gap %.1f ms while computing and showing, %.1f ms while sorting",
          computeMs, repaintMs, sortMs, gapComputing / 1e6, gapSorting / 1e6);

    const QHeaderView *header = view->horizontalHeader();
    for (int section = 0; section < header->count(); ++section)
        QCOMPARE(header->sectionResizeMode(section), QHeaderView::Interactive);
    // One cell per column when the list arrived, none since.
    QVERIFY2(measuredOnArrival <= header->count(), qPrintable(QString::number(measuredOnArrival)));
    QCOMPARE(delegate->measured, measuredOnArrival);
    // Each column is still as wide as its widest text.
    for (int section = 0; section < header->count(); ++section) {
        int widest = 0;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            widest =
                std::max(widest, view->fontMetrics().horizontalAdvance(cell(view, row, section)));
        QVERIFY2(header->sectionSize(section) >= widest, qPrintable(QString::number(section)));
    }
}

// The status counts the rows shown and says why they are fewer than asked: "%1" stands for that
// count, "%2" for the rows the conforming filter hides.
void TestAlternativesWindow::statusSaysWhatIsShown_data()
{
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("maxZ");
    QTest::addColumn<int>("modules"); // 0 all, 1 series I
    QTest::addColumn<bool>("conformingOnly");
    QTest::addColumn<QString>("status");

    QTest::newRow("as many as asked")
        << 20 << 250 << 0 << false << "%1 jeux, du plus compact au moins compact.";
    QTest::newRow("fewer pass the search's tests")
        << 1000 << 100 << 0 << false
        << "%1 jeux, du plus compact au moins compact. Moins que les 1000 demandés : %1 "
           "seulement passent les tests de la recherche.";
    QTest::newRow("fewer with series I modules")
        << 1000 << 250 << 1 << false
        << "%1 jeux, du plus compact au moins compact. Moins que les 1000 demandés : %1 des "
           "1000 jeux les plus compacts qui passent les tests de la recherche ont leurs modules "
           "dans « série I ».";
    // Without σHP and a mechanism group no set is known to conform.
    QTest::newRow("all hidden by the conforming filter")
        << 20 << 250 << 0 << true
        << "%1 jeu. Moins que les 20 demandés : %2 non conformes ou incomplets cachés (jeux "
           "conformes seulement).";
}

void TestAlternativesWindow::statusSaysWhatIsShown()
{
    QFETCH(int, wanted);
    QFETCH(int, maxZ);
    QFETCH(int, modules);
    QFETCH(bool, conformingOnly);
    QFETCH(QString, status);

    MainWindow window;
    window.show();
    child<QSpinBox>(window, "sb_maxZ")->setValue(maxZ);
    AlternativesWindow *list = open(window);
    QVERIFY(list);
    auto *view = child<QTableView>(*list, "tv_alternatives");
    child<QSpinBox>(*list, "sb_alternativesCount")->setValue(wanted);
    child<QComboBox>(*list, "cb_moduleSeries")->setCurrentIndex(modules);
    list->compute();
    const int found = view->model()->rowCount();
    // The filter applies to the list shown at once, and the status follows it.
    child<QCheckBox>(*list, "cb_conformingOnly")->setChecked(conformingOnly);
    const int shown = view->model()->rowCount();
    QVERIFY(conformingOnly ? shown < found : shown == found);
    QVERIFY(wanted == 20 || found < wanted);
    QCOMPARE(text(*list, "lbl_alternativesStatus"), status.arg(shown).arg(found - shown));
}

// With the conforming search the list is exact: fewer sets than asked are all there are, and the
// status says how many, or that none conforms.
void TestAlternativesWindow::conformingSearchStatus_data()
{
    QTest::addColumn<bool>("conforming");
    QTest::addColumn<int>("maxZ");
    QTest::addColumn<double>("maxModule");
    QTest::addColumn<double>("tipFactor"); // least tip thickness over the module
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("status");

    QTest::newRow("the plain search") << false << 78 << 5.0 << 0.25 << 5
                                      << "5 jeux, du plus compact au moins compact. Moins que les "
                                         "20 demandés : 5 seulement passent les tests de la "
                                         "recherche.";
    QTest::newRow("as many conforming as asked")
        << true << 250 << 5.0 << 0.25 << 20 << "20 jeux, du plus compact au moins compact.";
    // Below 79 teeth only 17/77/17/77 conforms, with a module of 3.5 mm or more.
    QTest::newRow("several conforming")
        << true << 78 << 5.0 << 0.25 << 4 << "Seuls 4 jeux conformes existent (20 demandés).";
    QTest::newRow("a single conforming")
        << true << 78 << 3.5 << 0.25 << 1 << "Un seul jeu conforme existe (20 demandés).";
    // No 20° full-depth tooth has a tip as thick as its module.
    QTest::newRow("none conforms")
        << true << 250 << 5.0 << 1.0 << 0
        << "Aucun jeu conforme : aucun des jeux qui passent les tests de la recherche ne passe "
           "toutes les vérifications des engrenages.";
}

void TestAlternativesWindow::conformingSearchStatus()
{
    QFETCH(bool, conforming);
    QFETCH(int, maxZ);
    QFETCH(double, maxModule);
    QFETCH(double, tipFactor);
    QFETCH(int, listed);
    QFETCH(QString, status);

    MainWindow window;
    window.show();
    child<QSpinBox>(window, "sb_maxZ")->setValue(maxZ);
    child<QDoubleSpinBox>(window, "dsb_maxModule")->setValue(maxModule);
    child<QAction>(window, "actionParametres_de_conception")->trigger();
    auto *kind = child<QComboBox>(window, "cmb_searchKind");
    kind->setCurrentIndex(kind->findData(conforming ? 1.0 : 0.0));
    child<QDoubleSpinBox>(window, "dsb_tipThicknessFactor")->setValue(tipFactor);
    AlternativesWindow *list = open(window);
    QVERIFY(list);
    child<QSpinBox>(*list, "sb_alternativesCount")->setValue(20);
    list->compute();
    QCOMPARE(child<QTableView>(*list, "tv_alternatives")->model()->rowCount(), listed);
    QCOMPARE(text(*list, "lbl_alternativesStatus"), status);
}

// A list that the inputs or the module choice no longer match says so, in its status and in
// the first line of its CSV; brought back to what it was computed for, it is up to date again.
void TestAlternativesWindow::staleListSaidInCsv_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("stale");

    QTest::newRow("modules") << "cb_moduleSeries" << 1
                             << "Les modules choisis ont changé : relancez le calcul.";
    QTest::newRow("inputs") << "sb_minZ" << 18 << "Les entrées ont changé : relancez le calcul.";
}

void TestAlternativesWindow::staleListSaidInCsv()
{
    QFETCH(QString, box);
    QFETCH(int, changed);
    QFETCH(QString, stale);

    MainWindow window;
    window.show();
    AlternativesWindow *list = open(window);
    QVERIFY(list);
    list->compute();
    const QByteArray upToDate = list->csv();
    QVERIFY(upToDate.startsWith("Rang;"));
    const auto change = [&](int value) {
        if (auto *modules = qobject_cast<QComboBox *>(list->findChild<QWidget *>(box)))
            modules->setCurrentIndex(value);
        else
            window.findChild<QSpinBox *>(box)->setValue(value);
    };
    const int before = box == QLatin1String("sb_minZ") ? 17 : 0;
    change(changed);
    QCOMPARE(text(*list, "lbl_alternativesStatus"), stale);
    const QString csv = QString::fromUtf8(list->csv());
    QCOMPARE(csv.section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("Liste périmée. ") + stale);
    QCOMPARE(csv.section(QStringLiteral("\r\n"), 1).toUtf8(), upToDate);
    change(before);
    QCOMPARE(text(*list, "lbl_alternativesStatus"),
             QStringLiteral("20 jeux, du plus compact au moins compact."));
    QCOMPARE(list->csv(), upToDate);
}

QTEST_MAIN(TestAlternativesWindow)
#include "tst_alternativeswindow.moc"
