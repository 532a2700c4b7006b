// The calculation note: its figures read back from the HTML (parsed as XML)
// and from the PDF (through pdftotext), its pages, a search that found
// nothing, the verdicts of the verification, failed writes, reducer-cli's
// --report and the window's two commands. Every test runs in a fresh
// temporary directory that is both the working directory and the home.

#include "boundedwait.h"
#include "calculationreport.h"
#include "dialogwatcher.h"
#include "geardrawing.h"
#include "mainwindow.h"
#include "nofilespace.h"
#include "projectfile.h"
#include "projectfixture.h"
#include "reducer.h"
#include "reportpreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>

namespace {
// The tables of an XHTML note by id, each a list of rows of cell texts (the
// header row first); and the note's paragraphs and list items.
struct ParsedNote {
    QMap<QString, QList<QStringList>> tables;
    QStringList texts;
    QStringList svgWidths;
    QStringList svgTexts; // in the order they are written
    QStringList external; // elements that would fetch something from elsewhere
    bool wellFormed = false;

    // The cell of the row whose first cell is `row`, in the column headed `column`.
    QString cell(const QString &table, const QString &row, const QString &column) const
    {
        const QList<QStringList> rows = tables.value(table);
        if (rows.isEmpty())
            return QStringLiteral("<no table %1>").arg(table);
        const qsizetype at = rows.first().indexOf(column);
        for (const QStringList &cells : rows) {
            if (!cells.isEmpty() && cells.first() == row && at >= 0 && at < cells.size())
                return cells[at];
        }
        return QStringLiteral("<no cell %1 / %2>").arg(row, column);
    }
};

// Read as its reader reads it: the word joiners that keep a symbol on one line are not seen.
ParsedNote parseNote(const QString &html)
{
    ParsedNote note;
    QXmlStreamReader xml(QString(html).remove(QChar(0x2060)));
    QString table;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("table")) {
            table = xml.attributes().value(QLatin1String("id")).toString();
        } else if (name == QLatin1String("tr")) {
            note.tables[table].append(QStringList());
        } else if (name == QLatin1String("td") || name == QLatin1String("th")) {
            note.tables[table].last().append(
                xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == QLatin1String("p") || name == QLatin1String("li")) {
            note.texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == QLatin1String("svg")) {
            note.svgWidths.append(xml.attributes().value(QLatin1String("width")).toString());
        } else if (name == QLatin1String("text")) {
            note.svgTexts.append(xml.readElementText());
        } else if (name == QLatin1String("link") || name == QLatin1String("script") ||
                   name == QLatin1String("img") ||
                   xml.attributes().hasAttribute(QLatin1String("src"))) {
            note.external.append(name);
        }
    }
    note.wellFormed = !xml.hasError();
    return note;
}

const ReportHeader testHeader = {QStringLiteral("essai"), QString(),
                                 QDateTime(QDate(2026, 3, 9), QTime(14, 5))};

QByteArray projectWith(const QList<QPair<QByteArray, QByteArray>> &changes)
{
    QByteArray text = defaultProject();
    for (const auto &change : changes)
        text.replace(change.first, change.second);
    return text;
}

// An engine left as reducer-cli leaves it: the project loaded, then searched.
std::unique_ptr<Reducer> searchedEngine(const QByteArray &project)
{
    auto reducer = std::make_unique<Reducer>();
    const QString text = QString::fromUtf8(project);
    const ProjectInputValues inputs = loadProjectInputs(text);
    reducer->loadProject(inputs, text);
    reducer->calcGears();
    reducer->actVerifGearsInput(inputs.typedGears);
    return reducer;
}

struct Run {
    int status = -1;
    QString err;
};

// reducer-cli with no display at all: no platform named, no X or Wayland.
Run runCli(const QStringList &arguments, const QString &shellPrefix = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    if (shellPrefix.isEmpty()) {
        process.start(QStringLiteral(REDUCER_CLI), arguments);
    } else {
        process.start(QStringLiteral("/bin/bash"),
                      QStringList{QStringLiteral("-c"),
                                  shellPrefix + QStringLiteral(" exec \"$0\" \"$@\""),
                                  QStringLiteral(REDUCER_CLI)} +
                          arguments);
    }
    Run run;
    if (finishedInTime(process) && process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The PDF's text, page by page, as a reader would select it.
QStringList pdfPages(const QString &fileName)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return {QStringLiteral("<pdftotext is missing: install poppler-utils>")};
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    finishedInTime(process);
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The words after a row's caption on its line in pdftotext's layout, where
// the caption stands apart from the cells.
QStringList pdfRowCells(const QString &text, const QString &caption)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(caption + QLatin1String("  ")))
            return trimmed.mid(caption.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return {};
}

// A word of the PDF's text layer, its box in points from the page's top left
// corner, and the line that pdftotext puts it on.
struct PdfWord {
    QString text;
    QRectF box;
    int line;
};

// Every word that pdftotext finds, page by page, drawn or hidden by a clip.
QList<QList<PdfWord>> pdfWords(const QString &fileName)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                  {QStringLiteral("-bbox-layout"), fileName, QStringLiteral("-")});
    finishedInTime(process);
    QList<QList<PdfWord>> pages;
    int line = 0;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append(QList<PdfWord>());
        } else if (xml.name() == QLatin1String("line")) {
            ++line;
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QXmlStreamAttributes at = xml.attributes();
            const auto number = [&at](const char *name) {
                return at.value(QLatin1String(name)).toDouble();
            };
            const QRectF box(QPointF(number("xMin"), number("yMin")),
                             QPointF(number("xMax"), number("yMax")));
            pages.last().append({xml.readElementText(), box, line});
        }
    }
    return pages;
}

// The tables' horizontal grid lines of each page, as the y of their middles in
// points: pdftoppm draws the pages without smoothing, so that a line is a run
// of pixels of the grid's grey (#808080) across most of the page's width.
QList<QList<qreal>> pdfGridLines(const QString &fileName, const QString &folder)
{
    constexpr int dpi = 150;
    const QString prefix = QDir(folder).filePath(QStringLiteral("grid"));
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
                   QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                   QStringLiteral("-gray"), fileName, prefix});
    finishedInTime(process);
    QList<QList<qreal>> pages;
    const QStringList images =
        QDir(folder).entryList({QStringLiteral("grid*.pgm")}, QDir::Files, QDir::Name);
    for (const QString &name : images) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> header = file.readLine().trimmed() == "P5"
                                             ? file.readLine().trimmed().split(' ')
                                             : QList<QByteArray>();
        file.readLine(); // the largest value
        if (header.size() != 2)
            return {};
        const int width = header[0].toInt();
        const QByteArray pixels = file.readAll();
        QList<qreal> lines;
        int lineRows = 0;
        for (int y = 0; y * width < pixels.size(); ++y) {
            int run = 0;
            int longest = 0;
            for (int x = 0; x < width; ++x) {
                run = uchar(pixels[y * width + x]) == 0x80 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest > 0.6 * width) {
                ++lineRows;
                continue;
            }
            if (lineRows > 0)
                lines.append((y - lineRows / 2.0) * 72 / dpi);
            lineRows = 0;
        }
        pages.append(lines);
    }
    return pages;
}

// The print previews open, each a window of its own.
QList<QPrintPreviewDialog *> previews()
{
    QList<QPrintPreviewDialog *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(widget))
            found << preview;
    }
    return found;
}

void triggerAction(QWidget &window, const char *name)
{
    window.findChild<QAction *>(QLatin1String(name))->trigger();
}
} // namespace

class TstReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void symbolsOnOneLine_data();
    void symbolsOnOneLine();
    void htmlFigures_data();
    void htmlFigures();
    void pdfFigures_data();
    void pdfFigures();
    void htmlStandsAlone();
    void methodDutyTable_data();
    void methodDutyTable();
    void methodRules_data();
    void methodRules();
    void firstTenAlternatives();
    void pdfPagesNumbered();
    void longTableRepeatsHeader();
    void pdfTextLayer_data();
    void pdfTextLayer();
    void pdfGrid_data();
    void pdfGrid();
    void settingsListed_data();
    void settingsListed();
    void nothingFound();
    void conformingSearchSaid_data();
    void conformingSearchSaid();
    void verdicts_data();
    void verdicts();
    void originSentence_data();
    void originSentence();
    void reviewVerdicts_data();
    void reviewVerdicts();
    void designReviews();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void cliRefusesOtherNames();
    void cliBesideProjectOnStdout();
    void legendUnderDrawing_data();
    void legendUnderDrawing();
    void windowExports_data();
    void windowExports();
    void windowExportFailure();
    void windowExportAsksBeforeReplacing_data();
    void windowExportAsksBeforeReplacing();
    void windowPreview();
    void previewDuringSearch();

private:
    void figures_data();
    QString path(const QString &name) const { return dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir;
    QStringList defaultPdf; // the default project's note, page by page
};

void TstReport::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir::setCurrent(dir->path()));
    qputenv("HOME", dir->path().toLocal8Bit());
}

void TstReport::cleanup()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        window->close();
    dir.reset();
}

// Figures of the default project after a search, worked out from the
// form's defaults: the power chain's winding ends on the fourth layer
// (diameters 64, 72, 80, 88 mm, radius 44); R = 7.666497 / 157.079633; the
// best set is 23/133/17/61 with modules 1.5 and 3, so both centre distances
// are 1.5·156/2 = 3·78/2 = 117 mm; the real low shaft turns at
// 157.0796·23/133 = 27.1641 rad/s and carries 522.5 W, hence 19.235 N·m; the
// Lewis factor of 23 teeth lies halfway between 0.331 (22) and 0.337 (24); 17
// teeth need a shift of 1 − 17·sin²20°/2 = 0.006.
void TstReport::figures_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    const struct {
        const char *tag;
        const char *table;
        const char *row;
        const char *column;
        const char *expected;
    } rows[] = {
        {"motor power", "inputs-power", "Puissance moteur", "Valeur", "550"},
        {"its unit", "inputs-power", "Puissance moteur", "Unité", "W"},
        {"load mass, 1 decimal", "inputs-power", "Masse charge", "Valeur", "100.0"},
        {"safety coefficient", "inputs-power", "Coefficient de sécurité", "Valeur", "1.50"},
        {"tolerance not ticked", "inputs-gears", "Tolérance d'alignement prise en compte", "Valeur",
         "non"},
        {"low-shaft bore", "inputs-gears", "Diamètre de l'arbre inférieur", "Valeur", "25.00"},
        {"motor speed", "power-chain", "Fréq d'entrée (rad/s)", "Arbre moteur", "157.08"},
        {"even-split low torque", "power-chain", "Couple nominal (N·m)", "Arbre inférieur",
         "15.85"},
        {"winch power", "power-chain", "Puissance (W)", "Treuil", "496.38"},
        {"required ratio, 5 decimals", "power-figures",
         "Rapport de transmission requis R = sortie/entrée", "Valeur", "0.04881"},
        {"load weight", "power-figures", "Poids de la charge", "Valeur", "1471.50"},
        {"drum radius", "power-figures", "Rayon max du tambour", "Valeur", "44.00"},
        {"Z1", "best-set", "Dents du pignon (Z1, Z3)", "Étage 1 (roues 1-2)", "23"},
        {"Z3", "best-set", "Dents du pignon (Z1, Z3)", "Étage 2 (roues 3-4)", "17"},
        {"Z2", "best-set", "Dents de la roue (Z2, Z4)", "Étage 1 (roues 1-2)", "133"},
        {"Z4", "best-set", "Dents de la roue (Z2, Z4)", "Étage 2 (roues 3-4)", "61"},
        {"r2", "best-set", "Rayon primitif de la roue (r2, r4)", "Étage 1 (roues 1-2)", "99.75"},
        {"m2", "best-set", "Module", "Étage 2 (roues 3-4)", "3.00"},
        {"minM2", "best-set", "Module minimum de résistance", "Étage 2 (roues 3-4)", "2.56"},
        {"b12", "best-set", "Largeur minimale (b12, b34)", "Étage 1 (roues 1-2)", "15.00"},
        {"ratio, 6 decimals", "best-ratio", "Rapport de transmission obtenu q = (Z1·Z3)/(Z2·Z4)",
         "Valeur", "0.048194"},
        // q = 23·17/(133·61) = 391/8113 and its inverse, captioned apart.
        {"the train's q", "analysis-train", "Rapport de transmission obtenu q", "Valeur",
         "0.048194"},
        {"its reduction i = 1/q", "analysis-train", "Réduction i = 1/q", "Valeur", "20.74936"},
        {"first working centre distance", "analysis-stages", "Entraxe de fonctionnement a_w (mm)",
         "Étage 1 (roues 1-2)", "117.000"},
        {"second reference centre distance", "analysis-stages", "Entraxe de référence a0 (mm)",
         "Étage 2 (roues 3-4)", "117.000"},
        // Z_H of 20° at a_w = a0, 2.49457, not a rounded 2.495 (321.2): the profile shift's σH.
        {"first contact stress", "analysis-stages", "σH de Hertz à a_w, facteurs à 1 (MPa)",
         "Étage 1 (roues 1-2)", "321.1"},
        {"its profile-shift twin", "coaxial-stages", "Pression de Hertz σH à a_w (MPa)",
         "Étage 1 (roues 1-2)", "321.1"},
        {"real low-shaft torque", "analysis-shafts", "Couple (N·m)", "Arbre inférieur", "19.235"},
        {"Lewis factor of 23 teeth", "analysis-gears", "Facteur de Lewis Y", "Roue 1 (23 dents)",
         "0.3340"},
        {"undercut of 17 teeth", "analysis-gears", "Sous-coupe sans déport", "Roue 3 (17 dents)",
         "oui"},
        {"its shift", "analysis-gears", "Déport minimal x", "Roue 3 (17 dents)", "0.006"},
        {"no undercut at 23 teeth", "analysis-gears", "Sous-coupe sans déport", "Roue 1 (23 dents)",
         "non"},
        {"whole height wound", "drum-layers", "4", "Cumul (m)", "15.000"},
        {"last layer", "drum-layers", "4", "Diamètre (mm)", "88.00"},
        // Both stages at a_w = 117 mm, their own a0: no shift sum; gear 3 at its
        // undercut limit, d_a = 51 + 6·(1 + 0.00569).
        {"working centre distance", "coaxial-train", "Entraxe de fonctionnement a_w (mm)", "Valeur",
         "117.000"},
        {"no shift sum", "coaxial-stages", "Somme des déports Σx", "Étage 2 (roues 3-4)", "0.0000"},
        {"gear 3 shifted", "coaxial-gears", "Déport x", "Roue 3 (17 dents)", "0.0057"},
        {"its tip", "coaxial-gears", "Diamètre de tête taillé d_a (mm)", "Roue 3 (17 dents)",
         "57.034"},
        {"its root as cut", "coaxial-gears", "Diamètre de pied taillé d_f (mm)",
         "Roue 3 (17 dents)", "43.534"},
        {"gears' tip without shift", "analysis-gears", "Diamètre de tête sans déport (mm)",
         "Roue 3 (17 dents)", "57.00"},
        {"gears' root without shift", "analysis-gears", "Diamètre de pied sans déport (mm)",
         "Roue 3 (17 dents)", "43.50"},
        // D/d = 64/4, brake 1.25·981·0.044·(391/8113)/0.95²
        {"drum ratio", "winch", "Rapport d'enroulement D/d", "Valeur", "16.0"},
        {"drum's group", "winch", "Le tambour convient jusqu'au groupe", "Valeur", "M4"},
        {"brake", "winch", "Couple de frein requis sur l'arbre moteur (N·m)", "Valeur", "2.88"},
        {"M5's drum", "hoist-groups", "Tambour h1 (D/d minimal)", "M5", "18"},
        {"M8's rope", "hoist-groups", "Câble Z_p minimal", "M8", "9"},
        {"a setting at its default", "inputs-settings", "Rapport de conduite minimal εα", "Valeur",
         "1.20"},
        {"a shift not set", "inputs-settings", "Déport du pignon 1 x", "Valeur", "automatique"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.tag) << QString::fromUtf8(row.table) << QString::fromUtf8(row.row)
                               << QString::fromUtf8(row.column) << QString::fromUtf8(row.expected);
}

void TstReport::htmlFigures_data()
{
    figures_data();
}

void TstReport::htmlFigures()
{
    QFETCH(QString, table);
    QFETCH(QString, row);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    const auto reducer = searchedEngine(defaultProject());
    const ParsedNote note = parseNote(CalculationReport(*reducer, testHeader).html());
    QVERIFY(note.wellFormed);
    QCOMPARE(note.cell(table, row, column), expected);
}

void TstReport::pdfFigures_data()
{
    figures_data();
}

// Through reducer-cli, as a user makes the note: the same figures, on the
// line of their row in the PDF's text.
void TstReport::pdfFigures()
{
    QFETCH(QString, row);
    QFETCH(QString, expected);
    // Made once for every row.
    if (defaultPdf.isEmpty()) {
        QVERIFY(writeFile(path(QStringLiteral("default.cgp")), defaultProject()));
        const Run run = runCli({QStringLiteral("--search"), QStringLiteral("--report"),
                                QStringLiteral("default.pdf"), QStringLiteral("default.cgp")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        defaultPdf = pdfPages(path(QStringLiteral("default.pdf")));
    }
    QStringList cells;
    for (const QString &page : defaultPdf) {
        if (cells.isEmpty())
            cells = pdfRowCells(page, row);
    }
    QVERIFY2(cells.contains(expected), qPrintable(cells.join(QLatin1Char('|'))));
}

void TstReport::htmlStandsAlone()
{
    const auto reducer = searchedEngine(defaultProject());
    const QString html = CalculationReport(*reducer, testHeader).html();
    const ParsedNote note = parseNote(html);
    QVERIFY(note.wellFormed);
    QCOMPARE(note.external, QStringList());
    QVERIFY(html.contains(QLatin1String("<style>")));
    // The drawing, inline, to scale in millimetres.
    QCOMPARE(note.svgWidths.size(), 1);
    QVERIFY2(note.svgWidths.first().endsWith(QLatin1String("mm")), qPrintable(note.svgWidths[0]));
    QCOMPARE(note.cell(QStringLiteral("identification"), QStringLiteral("Date"),
                       QStringLiteral("essai")),
             QStringLiteral("9 mars 2026, 14:05"));
    QCOMPARE(note.cell(QStringLiteral("identification"), QStringLiteral("Fichier"),
                       QStringLiteral("essai")),
             QStringLiteral("projet non enregistré"));
    QCOMPARE(note.cell(QStringLiteral("identification"), QStringLiteral("Programme"),
                       QStringLiteral("essai")),
             QStringLiteral("Calculateur de réducteur, version ") + QLatin1String(REDUCER_VERSION));
    // The method says how the rim test reads its cosine, with the point that
    // every number of the note has, as in its tables and the project file.
    QVERIFY(note.texts.filter(QStringLiteral("cos(20 rad) = 0.408082")).size() == 1);
    QStringList texts = note.texts;
    for (const QList<QStringList> &table : note.tables)
        for (const QStringList &row : table)
            texts += row;
    const QRegularExpression decimalComma(QStringLiteral("\\d,\\d"));
    QCOMPARE(texts.filter(decimalComma), QStringList());
}

// The Méthode gives FEM 9.511's group from the duty as the standard prints it:
// classes of t closed above, the cells beyond the table said so.
void TstReport::legendUnderDrawing_data()
{
    QTest::addColumn<bool>("pdf"); // else the HTML
    QTest::newRow("html") << false;
    QTest::newRow("pdf") << true;
}

// The drawing's legend comes under it: in the HTML its captions are the last
// texts of the drawing's SVG (where they lie is the drawing's own test); in the
// PDF each is on a line below the side view's b34, on the drawing's page.
void TstReport::legendUnderDrawing()
{
    QFETCH(bool, pdf);
    const auto reducer = searchedEngine(defaultProject());
    QStringList captions;
    for (const DrawingLegendRow &row : drawingLegend(
             drawGearSet(reducer->bestSetAssessment(), reducer->gearSearchInputs()), false))
        captions << row.caption;
    QVERIFY(captions.size() >= 5);
    const CalculationReport note(*reducer, testHeader);
    if (!pdf) {
        const QStringList texts = parseNote(note.html()).svgTexts;
        QCOMPARE(texts.mid(texts.size() - captions.size()), captions);
        return;
    }
    const QString file = path(QStringLiteral("note.pdf"));
    QCOMPARE(note.write(file, ReportFormat::Pdf).error, FileError::None);
    for (const QString &page : pdfPages(file)) {
        const QStringList lines = page.split(QLatin1Char('\n'));
        const qsizetype drawing = lines.indexOf(QRegularExpression(QStringLiteral(".*b34 = .*")));
        if (drawing < 0)
            continue;
        const QString below = lines.mid(drawing + 1).join(QLatin1Char('\n'));
        for (const QString &caption : captions)
            QVERIFY2(below.contains(caption), qPrintable(caption + QStringLiteral(" in ") + below));
        return;
    }
    QFAIL("no page holds the drawing");
}

void TstReport::methodDutyTable_data()
{
    QTest::addColumn<QString>("spectrum");
    QTest::addColumn<QString>("dutyClass");
    QTest::addColumn<QString>("group");
    const struct {
        const char *tag;
        const char *spectrum;
        const char *dutyClass;
        const char *group;
    } rows[] = {
        {"light, shortest", "léger", "≤ 0.25 h", "M1"},
        {"light, longest", "léger", "> 16 h", "M7"},
        {"medium, longest", "moyen", "> 16 h", "M8"},
        {"heavy, 8 to 16 h", "lourd", "≤ 16 h", "M8"},
        {"heavy, longest", "lourd", "> 16 h", "au-delà"},
        {"very heavy, 4 to 8 h", "très lourd", "≤ 8 h", "M8"},
        {"very heavy, 8 to 16 h", "très lourd", "≤ 16 h", "au-delà"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.tag) << QString::fromUtf8(row.spectrum)
                               << QString::fromUtf8(row.dutyClass) << QString::fromUtf8(row.group);
}

void TstReport::methodDutyTable()
{
    QFETCH(QString, spectrum);
    QFETCH(QString, dutyClass);
    QFETCH(QString, group);
    const auto reducer = searchedEngine(defaultProject());
    const ParsedNote note = parseNote(CalculationReport(*reducer, testHeader).html());
    QCOMPARE(note.cell(QStringLiteral("hoist-duty"), spectrum, dutyClass), group);
}

// The rules of the design review, each with its source, once in the Méthode.
void TstReport::methodRules_data()
{
    QTest::addColumn<QString>("words");

    QTest::newRow("duty source") << "FEM 9.511, « Rules for the design of serial hoist units — "
                                    "classification of mechanisms »";
    QTest::newRow("rim on the shifted root") << "d_f = m·z − 2m·(1.25 − x), son déport x compris";
    QTest::newRow("rim factor source") << "AGMA 2001-D04, facteur d'épaisseur de jante K_B";
    QTest::newRow("rim factor above 1.2") << "K_B = 1 à partir de 1.2";
    QTest::newRow("tolerance") << "tenue à 1e-9 près en valeur relative";
    QTest::newRow("tip thickness fails") << "non conforme sous le facteur donné × m";
    QTest::newRow("root beyond tip") << "atteint le cercle de tête (d_f ≥ d_a)";
    QTest::newRow("coaxial limit") << "l'entraxe minimal que l'étage atteint par déport";
}

void TstReport::methodRules()
{
    QFETCH(QString, words);
    const auto reducer = searchedEngine(defaultProject());
    const ParsedNote note = parseNote(CalculationReport(*reducer, testHeader).html());
    QCOMPARE(note.texts.filter(words).size(), 1);
}

// The most compact set first, as the search keeps it (Σr = 17.25 + 99.75 +
// 25.5 + 91.5); 23/137/18/62 with the same modules is 1.5·160/2 = 3·80/2 =
// 120 mm between axes, Σr 240, i = 137·62/(23·18) = 20.5169, among the first
// five; ten rows, by ascending sums.
void TstReport::firstTenAlternatives()
{
    const auto reducer = searchedEngine(defaultProject());
    const ParsedNote note = parseNote(CalculationReport(*reducer, testHeader).html());
    const QList<QStringList> rows = note.tables.value(QStringLiteral("alternatives"));
    QCOMPARE(rows.size(), 11);
    const QStringList header = rows.first();
    const auto column = [&header](const char *title) {
        return int(header.indexOf(QString::fromUtf8(title)));
    };
    const QStringList first = rows[1];
    QCOMPARE(first.mid(column("Z1"), 4), QStringList({"23", "133", "17", "61"}));
    QCOMPARE(first[column("Σr (mm)")], QStringLiteral("234.00"));
    bool lighter = false;
    for (int rank = 1; rank <= 5; ++rank) {
        const QStringList &row = rows[rank];
        lighter = lighter || (row.mid(column("Z1"), 4) == QStringList({"23", "137", "18", "62"}) &&
                              row[column("Σr (mm)")] == QLatin1String("240.00") &&
                              row[column("Réduction i")] == QLatin1String("20.5169") &&
                              row[column("Entraxe 1 (mm)")] == QLatin1String("120.00"));
    }
    QVERIFY(lighter);
    for (int rank = 2; rank < rows.size(); ++rank)
        QVERIFY(rows[rank][column("Σr (mm)")].toDouble() >=
                rows[rank - 1][column("Σr (mm)")].toDouble());
}

// Every page carries its number out of the whole, and the text is there to
// search: nothing is drawn as pictures of letters.
void TstReport::pdfPagesNumbered()
{
    QVERIFY(writeFile(path(QStringLiteral("default.cgp")), defaultProject()));
    const Run run = runCli({QStringLiteral("--search"), QStringLiteral("--report"),
                            QStringLiteral("note.pdf"), QStringLiteral("default.cgp")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QStringList pages = pdfPages(path(QStringLiteral("note.pdf")));
    QVERIFY2(pages.size() >= 2, qPrintable(pages.join(QLatin1Char('\n'))));
    for (int i = 0; i < pages.size(); ++i) {
        const QString number = QStringLiteral("Page %1 / %2").arg(i + 1).arg(pages.size());
        QVERIFY2(pages[i].contains(number), qPrintable(number));
    }
    QVERIFY(pages.first().contains(QStringLiteral("Note de calcul du réducteur")));
    QVERIFY(pages.join(QString()).contains(QStringLiteral("Vérification du jeu saisi")));
}

// A thin cable on a narrow drum winds over a hundred layers: the layer table
// runs over several pages, and each of them starts with its header row.
void TstReport::longTableRepeatsHeader()
{
    QVERIFY(writeFile(path(QStringLiteral("deep.cgp")),
                      projectWith({{"cableDiam=4;", "cableDiam=1;"},
                                   {"spoolWidth=80;", "spoolWidth=10;"},
                                   {"loadHeight=15;", "loadHeight=1000;"}})));
    const Run run = runCli(
        {QStringLiteral("--report"), QStringLiteral("deep.pdf"), QStringLiteral("deep.cgp")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QStringList pages = pdfPages(path(QStringLiteral("deep.pdf")));
    int tablePages = 0;
    bool inTable = false;
    for (const QString &page : pages) {
        inTable = inTable || page.contains(QStringLiteral("Tambour, couche par couche"));
        if (!inTable)
            continue;
        ++tablePages;
        QVERIFY2(page.contains(QStringLiteral("Couche")), qPrintable(page));
        if (page.contains(QStringLiteral("Temps de levage")))
            break;
    }
    QVERIFY2(tablePages >= 3, qPrintable(QString::number(tablePages)));
}

void TstReport::pdfTextLayer_data()
{
    QTest::addColumn<QByteArray>("project");
    QTest::newRow("default project") << defaultProject();
    QTest::newRow("no set found") << projectWith({{"rpeMat=250;", "rpeMat=0;"}});
    QTest::newRow("typed set: a long table across a page break")
        << projectWith({{"veGears_Z1=0;", "veGears_Z1=23;"},
                        {"veGears_Z2=0;", "veGears_Z2=133;"},
                        {"veGears_Z3=0;", "veGears_Z3=17;"},
                        {"veGears_Z4=0;", "veGears_Z4=61;"}});
    QTest::newRow("layer table over several pages")
        << projectWith({{"cableDiam=4;", "cableDiam=1;"},
                        {"spoolWidth=80;", "spoolWidth=10;"},
                        {"loadHeight=15;", "loadHeight=1000;"}});
}

// What a reader searches and copies is what the pages show: no word lies
// outside the page's text frame (hidden under the footer or past the margins),
// the footer holds only the title and the page number, and every heading is
// there once.
void TstReport::pdfTextLayer()
{
    QFETCH(QByteArray, project);
    const auto reducer = searchedEngine(project);
    const CalculationReport note(*reducer, testHeader);
    const QString file = path(QStringLiteral("note.pdf"));
    QCOMPARE(note.write(file, ReportFormat::Pdf).error, FileError::None);

    // The frame in points, from a device set up as the note's own.
    QPdfWriter device(path(QStringLiteral("frame.pdf")));
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(CalculationReport::pageMargins, QPageLayout::Millimeter);
    const CalculationReport::PageFrame frame = CalculationReport::pageFrame(device);
    const qreal toPoints = 72.0 / device.resolution();
    const QPointF margins(CalculationReport::pageMargins.left() * 72 / 25.4,
                          CalculationReport::pageMargins.top() * 72 / 25.4);
    const auto inPoints = [&](const QRectF &rect) {
        return QRectF(rect.topLeft() * toPoints + margins, rect.size() * toPoints);
    };
    const QRectF body = inPoints(frame.body);
    const QRectF footer = inPoints(frame.footer);
    // pdftotext's boxes are the font's, a little taller than the lines Qt lays out.
    const QRectF bodyWithSlack = body.adjusted(-2, -2, 2, 2);

    const QList<QList<PdfWord>> pages = pdfWords(file);
    QVERIFY(pages.size() >= 2);
    QMap<int, QStringList> lines;
    for (int page = 0; page < pages.size(); ++page) {
        QStringList footerWords;
        for (const PdfWord &word : pages[page]) {
            if (footer.contains(word.box.center())) {
                footerWords << word.text;
                continue;
            }
            QVERIFY2(body.contains(word.box.center()) && bodyWithSlack.contains(word.box),
                     qPrintable(QStringLiteral("page %1: %2 at %3, %4")
                                    .arg(page + 1)
                                    .arg(word.text)
                                    .arg(word.box.left())
                                    .arg(word.box.top())));
            lines[word.line] << word.text;
        }
        QCOMPARE(
            footerWords.join(QLatin1Char(' ')),
            QStringLiteral("Note de calcul - essai Page %1 / %2").arg(page + 1).arg(pages.size()));
    }

    QStringList texts;
    for (const QStringList &line : qAsConst(lines))
        texts << line.join(QLatin1Char(' '));
    const QRegularExpression heading(QStringLiteral("<h[23][^>]*>([^<&]*)</h[23]>"));
    int headings = 0;
    for (auto match = heading.globalMatch(note.html()); match.hasNext(); ++headings) {
        const QString title = match.next().captured(1);
        QVERIFY2(texts.count(title) == 1, qPrintable(title));
    }
    QVERIFY(headings > 10);
}

void TstReport::pdfGrid_data()
{
    pdfTextLayer_data();
}

// Every table has its grid: a line above its first row and one under each row,
// two more on each page it runs onto (its header row again), and no line
// across a word.
void TstReport::pdfGrid()
{
    QFETCH(QByteArray, project);
    const auto reducer = searchedEngine(project);
    const CalculationReport note(*reducer, testHeader);
    const QString file = path(QStringLiteral("note.pdf"));
    QCOMPARE(note.write(file, ReportFormat::Pdf).error, FileError::None);

    const ParsedNote parsed = parseNote(note.html());
    int expected = 0;
    for (const QList<QStringList> &table : parsed.tables)
        expected += int(table.size()) + 1;
    const QList<QList<qreal>> lines = pdfGridLines(file, path(QStringLiteral(".")));
    const QList<QList<PdfWord>> pages = pdfWords(file);
    QCOMPARE(lines.size(), pages.size());
    int drawn = 0;
    for (int page = 0; page < pages.size(); ++page) {
        drawn += int(lines[page].size());
        for (const qreal y : lines[page]) {
            for (const PdfWord &word : pages[page]) {
                const qreal inset = word.box.height() / 4;
                QVERIFY2(y <= word.box.top() + inset || y >= word.box.bottom() - inset,
                         qPrintable(QStringLiteral("page %1: line at %2 across %3")
                                        .arg(page + 1)
                                        .arg(y)
                                        .arg(word.text)));
            }
        }
    }
    QVERIFY2(
        drawn >= expected && drawn <= expected + 2 * (int(pages.size()) - 1) &&
            (drawn - expected) % 2 == 0,
        qPrintable(QStringLiteral("%1 lines for %2 rows and tables").arg(drawn).arg(expected)));
}

// No tooth count between Zmin and Zmax can pass with a material of no
// strength: the note says so in words, and still gives the drum.
// The settings the note was judged with: typed ones as typed, every decimal
// kept, a choice in its words, a "not given" default in words.
void TstReport::settingsListed_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a_w typed") << "Entraxe de fonctionnement a_w (0 : le plus grand)"
                               << "Valeur"
                               << "1234.567";
    QTest::newRow("its unit") << "Entraxe de fonctionnement a_w (0 : le plus grand)"
                              << "Unité"
                              << "mm";
    QTest::newRow("typed") << "Entraxe de fonctionnement a_w (0 : le plus grand)"
                           << "Origine"
                           << "saisi";
    QTest::newRow("a shift of zero") << "Déport du pignon 1 x"
                                     << "Valeur"
                                     << "0.0000";
    QTest::newRow("group") << "Groupe de mécanisme"
                           << "Valeur"
                           << "M5";
    QTest::newRow("rope core") << "Âme du câble 6×36"
                               << "Valeur"
                               << "textile (FC)";
    QTest::newRow("breaking force") << "Force de rupture du câble donnée (0 : calculée)"
                                    << "Valeur"
                                    << "12345.67";
    QTest::newRow("more decimals than its box") << "Rapport de jante minimal m_B"
                                                << "Valeur"
                                                << "1.2345";
    QTest::newRow("σ_Hlim not given") << "Roue 2 : pression de contact limite σ_Hlim"
                                      << "Valeur"
                                      << "non renseignée";
    QTest::newRow("no unit for a word") << "Roue 2 : pression de contact limite σ_Hlim"
                                        << "Unité"
                                        << "";
    QTest::newRow("a gear's material") << "Roue 4 : matériau"
                                       << "Valeur"
                                       << "acier cémenté trempé (Eh)";
    QTest::newRow("left at its default") << "Classe des fils R_r"
                                         << "Origine"
                                         << "par défaut";
}

void TstReport::settingsListed()
{
    QFETCH(QString, row);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    const auto reducer =
        searchedEngine(defaultProject() + "rimBackupMin=1.2345;\nworkingCentreDistance=1234.567;\n"
                                          "pinionShift1=0;\nmechanismGroup=5;\nropeCore=1;\n"
                                          "typedBreakingForce=12345.67;\nmaterial4=1;\n");
    const ParsedNote note = parseNote(CalculationReport(*reducer, testHeader).html());
    QCOMPARE(note.cell(QStringLiteral("inputs-settings"), row, column), expected);
}

void TstReport::nothingFound()
{
    const auto reducer = searchedEngine(projectWith({{"rpeMat=250;", "rpeMat=0;"}}));
    const ParsedNote note = parseNote(CalculationReport(*reducer, testHeader).html());
    QVERIFY(!note.tables.contains(QStringLiteral("best-set")));
    QVERIFY(!note.tables.contains(QStringLiteral("analysis-gears")));
    QCOMPARE(note.texts.filter(QStringLiteral("la recherche n'a trouvé aucun jeu")).size(), 1);
    QCOMPARE(note.texts.filter(QStringLiteral("Aucun jeu d'engrenages à analyser")).size(), 1);
    QCOMPARE(note.texts.filter(QStringLiteral("Aucun jeu d'engrenages à dessiner")).size(), 1);
    QCOMPARE(
        note.texts.filter(QStringLiteral("Aucun jeu ne passe les tests de la recherche")).size(),
        1);
    QVERIFY(!note.tables.contains(QStringLiteral("alternatives")));
    QCOMPARE(note.cell(QStringLiteral("drum-layers"), QStringLiteral("4"),
                       QStringLiteral("Diamètre (mm)")),
             QStringLiteral("88.00"));
}

// Typed sets checked with the best set's modules 1.5 and 3, against R =
// 0.04881 and the tolerance 5: q = Z1·Z3/(Z2·Z4), d = 3(Z3+Z4)/2 − 1.5(Z1+Z2)/2.
// The retained set and the Variantes follow the search that the settings ask for: the
// conforming sets' list is exact, so a shorter one says how many exist.
void TstReport::conformingSearchSaid_data()
{
    QTest::addColumn<QByteArray>("project");
    QTest::addColumn<QString>("retained");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("shortfall");

    const QByteArray conforming = "searchKind=1;\n";
    const QByteArray narrow = projectWith({{"maxZ=250;", "maxZ=78;"}});
    const QString plainTitle = QStringLiteral("Variantes : les 10 jeux les plus compacts");
    const QString conformingTitle = QStringLiteral("Variantes conformes : les 10 plus compactes");
    const QString mostCompactConforming = QStringLiteral("Le plus compact des jeux conformes");
    QTest::newRow("the plain search") << defaultProject() << "Le plus compact des jeux qui passent"
                                      << plainTitle << 10 << QString();
    QTest::newRow("as many conforming as shown")
        << defaultProject() + conforming << mostCompactConforming << conformingTitle << 10
        << QString();
    // Below 79 teeth only 17/77/17/77 conforms, with a module of 3.5 mm or more.
    QTest::newRow("several conforming")
        << narrow + conforming << mostCompactConforming << conformingTitle << 4
        << "Seuls 4 jeux conformes existent (10 demandés).";
    QTest::newRow("a single conforming")
        << projectWith({{"maxZ=250;", "maxZ=78;"}, {"maxModule=5;", "maxModule=3.5;"}}) + conforming
        << mostCompactConforming << conformingTitle << 1
        << "Un seul jeu conforme existe (10 demandés).";
    // No 20° full-depth tooth has a tip as thick as its module.
    QTest::newRow("none conforms")
        << defaultProject() + conforming + "tipThicknessFactor=1;\n"
        << "Aucun jeu conforme : aucun des jeux qui passent les critères de la recherche ne "
           "passe toutes les vérifications des engrenages."
        << conformingTitle << 0
        << "Aucun jeu conforme : aucun des jeux qui passent les tests de la recherche ne passe "
           "toutes les vérifications des engrenages.";
}

void TstReport::conformingSearchSaid()
{
    QFETCH(QByteArray, project);
    QFETCH(QString, retained);
    QFETCH(QString, title);
    QFETCH(int, listed);
    QFETCH(QString, shortfall);
    const auto reducer = searchedEngine(project);
    const QString html = CalculationReport(*reducer, testHeader).html();
    const ParsedNote note = parseNote(html);
    QCOMPARE(note.texts.filter(retained).size(), 1);
    QCOMPARE(note.tables.contains(QStringLiteral("best-set")), listed > 0);
    QVERIFY(html.contains(QStringLiteral(". %1</h2>").arg(title)));
    QCOMPARE(std::max(int(note.tables.value(QStringLiteral("alternatives")).size()) - 1, 0),
             listed);
    static const QRegularExpression shortfallSentence(
        QStringLiteral("^(Seuls |Un seul |Aucun jeu conforme : aucun des jeux qui passent les "
                       "tests)"));
    QCOMPARE(note.texts.filter(shortfallSentence),
             shortfall.isEmpty() ? QStringList() : QStringList{shortfall});
}

void TstReport::verdicts_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("ratioVerdict");
    QTest::addColumn<QString>("alignment");
    QTest::addColumn<QString>("alignmentVerdict");
    const QString ok = QStringLiteral("conforme");
    const QString notOk = QStringLiteral("non conforme");
    QTest::newRow("the best set") << QByteArray("23 133 17 61") << "0.04819" << ok << "0.00" << ok;
    QTest::newRow("within the tolerance")
        << QByteArray("23 132 17 61") << "0.04856" << ok << "0.75" << ok;
    QTest::newRow("faster than required")
        << QByteArray("24 133 17 61") << "0.05029" << notOk << "-0.75" << ok;
    QTest::newRow("axes apart") << QByteArray("23 133 17 70") << "0.04200" << ok << "13.50"
                                << notOk;
}

void TstReport::verdicts()
{
    QFETCH(QByteArray, typed);
    QFETCH(QString, ratio);
    QFETCH(QString, ratioVerdict);
    QFETCH(QString, alignment);
    QFETCH(QString, alignmentVerdict);
    const QList<QByteArray> counts = typed.split(' ');
    QList<QPair<QByteArray, QByteArray>> changes;
    for (int i = 0; i < 4; ++i)
        changes.append({"veGears_Z" + QByteArray::number(i + 1) + "=0;",
                        "veGears_Z" + QByteArray::number(i + 1) + "=" + counts[i] + ";"});
    const auto reducer = searchedEngine(projectWith(changes));
    const ParsedNote note = parseNote(CalculationReport(*reducer, testHeader).html());
    const QString table = QStringLiteral("verification");
    const QString reduction = QStringLiteral("Rapport de transmission q");
    const QString axes = QStringLiteral("Différence d'alignement des axes (mm)");
    QCOMPARE(note.cell(table, reduction, QStringLiteral("Valeur obtenue")), ratio);
    QCOMPARE(note.cell(table, reduction, QStringLiteral("Verdict")), ratioVerdict);
    QCOMPARE(note.cell(table, axes, QStringLiteral("Valeur obtenue")), alignment);
    QCOMPARE(note.cell(table, axes, QStringLiteral("Verdict")), alignmentVerdict);
}

// The sentence about the retained set follows where it came from.
void TstReport::originSentence_data()
{
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("mostCompact");

    QTest::newRow("found with these inputs") << "search"
                                             << "Le plus compact des jeux" << true;
    QTest::newRow("fourth alternative")
        << "alternative"
        << "Variante n° 4 de la liste des jeux les plus compacts" << false;
    QTest::newRow("load raised to 200 kg")
        << "heavier"
        << "Jeu trouvé par la dernière recherche. Les entrées ont changé depuis" << false;
}

void TstReport::originSentence()
{
    QFETCH(QString, arrival);
    QFETCH(QString, sentence);
    QFETCH(bool, mostCompact);

    const auto reducer = searchedEngine(projectWith({}));
    if (arrival == QLatin1String("alternative")) {
        const QVector<Alternative> list = reducer->alternatives(4);
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[3].gears.Z2, 137); // 23/137/18/62, Σr 240
        reducer->useAlternative(list[3].gears, 4);
    } else if (arrival == QLatin1String("heavier")) {
        PowerInputs heavier = reducer->powerInputs();
        heavier.loadMass = 200;
        reducer->calcPower(heavier);
    }
    const ParsedNote note = parseNote(CalculationReport(*reducer, testHeader).html());
    QCOMPARE(note.texts.filter(sentence).size(), 1);
    QCOMPARE(note.texts.filter(QStringLiteral("Le plus compact des jeux")).size(),
             mostCompact ? 1 : 0);
}

// The Bilan's three verdicts: a failure, checks that could not be made, or
// every check made and none failed (a 22 mm low shaft, whose 6 mm key fits gear 2's
// 15 mm hub, gives 23/127/19/71: its m_B over 0.9, D/d 16 for M4's 16); a search that
// found nothing leaves no set said the most compact.
void TstReport::reviewVerdicts_data()
{
    QTest::addColumn<QByteArray>("maxZ");
    QTest::addColumn<QByteArray>("lowShaft");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("mostCompact");

    const QByteArray judged =
        QByteArray("rimBackupMin=0.9;\n") + caseHardenedGearsEntries + soundShaftEntries;
    QTest::newRow("gear 3's rim and gear 2's key fail")
        << QByteArray("250") << QByteArray("25") << QByteArray()
        << "Bilan : non conforme — en défaut : " << true;
    QTest::newRow("materials and group not given")
        << QByteArray("250") << QByteArray("22") << QByteArray("rimBackupMin=0.9;\n")
        << "Bilan : incomplet — avertissement : Couches de câble sur le tambour ; non vérifié "
           "(matériau non renseigné) : "
        << true;
    QTest::newRow("every check made")
        << QByteArray("250") << QByteArray("22") << judged + "mechanismGroup=4;\n"
        << "Bilan : conforme — avertissement : " << true;
    QTest::newRow("no set found")
        << QByteArray("30") << QByteArray("25") << QByteArray()
        << "Bilan : incomplet — avertissement : Couches de câble sur le tambour ; non vérifié "
           "(aucun jeu d'engrenages) : les 59 vérifications des engrenages ; "
        << false;
}

void TstReport::reviewVerdicts()
{
    QFETCH(QByteArray, maxZ);
    QFETCH(QByteArray, lowShaft);
    QFETCH(QByteArray, settings);
    QFETCH(QString, verdict);
    QFETCH(bool, mostCompact);

    const auto reducer = searchedEngine(projectWith({{"maxZ=250;", "maxZ=" + maxZ + ';'},
                                                     {"lsDiam=25;", "lsDiam=" + lowShaft + ';'}}) +
                                        settings);
    const ParsedNote note = parseNote(CalculationReport(*reducer, testHeader).html());
    QCOMPARE(note.texts.filter(QStringLiteral("Bilan : ")).size(), 1);
    QVERIFY2(note.texts.filter(QStringLiteral("Bilan : ")).constFirst().startsWith(verdict),
             qPrintable(note.texts.filter(QStringLiteral("Bilan : ")).constFirst()));
    QCOMPARE(note.texts.filter(QStringLiteral("Le plus compact des jeux")).size(),
             mostCompact ? 1 : 0);
}

// After the retained set and after the typed one, every check with its verdict.
void TstReport::designReviews()
{
    const auto reducer = searchedEngine(projectWith({{"veGears_Z1=0;", "veGears_Z1=15;"},
                                                     {"veGears_Z2=0;", "veGears_Z2=100;"},
                                                     {"veGears_Z3=0;", "veGears_Z3=15;"},
                                                     {"veGears_Z4=0;", "veGears_Z4=70;"}}));
    const ParsedNote note = parseNote(CalculationReport(*reducer, testHeader).html());
    const QString rim3 = QStringLiteral("Jante sous la rainure de la roue 3 (m_B)");
    QCOMPARE(note.cell(QStringLiteral("design-review"), rim3, QStringLiteral("Valeur")),
             QStringLiteral("0.928"));
    QCOMPARE(note.cell(QStringLiteral("design-review"), rim3, QStringLiteral("Verdict")),
             QStringLiteral("non conforme"));
    QCOMPARE(note.cell(QStringLiteral("design-review"), rim3, QStringLiteral("Remarque")),
             QStringLiteral("jante mince : facteur de jante K_B = 1.411"));
    const QString alignment = QStringLiteral("Alignement des axes (a2 − a1)");
    QCOMPARE(note.cell(QStringLiteral("typed-design-review"), alignment, QStringLiteral("Valeur")),
             QStringLiteral("41.25"));
    QCOMPARE(note.cell(QStringLiteral("typed-design-review"), alignment, QStringLiteral("Verdict")),
             QStringLiteral("non conforme"));
    // Without materials S_H is not made, with its reason; without a mechanism group
    // the drum's D/d has no limit.
    const QString contact1 =
        QStringLiteral("Sécurité à la pression de contact de la roue 1 (S_H, ISO 6336)");
    QCOMPARE(note.cell(QStringLiteral("design-review"), contact1, QStringLiteral("Remarque")),
             QStringLiteral("matériau non renseigné"));
    QCOMPARE(note.cell(QStringLiteral("design-review"),
                       QStringLiteral("Enroulement du tambour D/d"), QStringLiteral("Limite")),
             QStringLiteral("non défini"));
    QCOMPARE(note.texts
                 .filter(QStringLiteral("Bilan : non conforme — en défaut : Jante sous la "
                                        "rainure de la roue 3"))
                 .size(),
             1);
}

void TstReport::failedWriteLeavesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("pdf") << QStringLiteral("note.pdf");
    QTest::newRow("html") << QStringLiteral("note.html");
}

// In the process, a file that cannot be opened; through reducer-cli, a
// write that cannot grow the file. Neither leaves a file, whole or partial.
void TstReport::failedWriteLeavesNothing()
{
    QFETCH(QString, name);
    QVERIFY(writeFile(path(QStringLiteral("default.cgp")), defaultProject()));
    QVERIFY(writeFile(path(QStringLiteral("plain")), "a regular file"));
    const QStringList before = QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const auto reducer = searchedEngine(defaultProject());
    const QString below = path(QStringLiteral("plain/")) + name;
    const FileStatus written =
        CalculationReport(*reducer, testHeader).write(below, CalculationReport::formatOf(below));
    QCOMPARE(written.error, FileError::OpenFailed);
    QVERIFY(!written.reason.isEmpty());

    const Run run = runCli({QStringLiteral("--report"), name, QStringLiteral("default.cgp")},
                           QStringLiteral("trap '' XFSZ; ulimit -f 0;"));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(name), qPrintable(run.err));
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TstReport::cliRefusesOtherNames()
{
    QVERIFY(writeFile(path(QStringLiteral("default.cgp")), defaultProject()));
    const Run run = runCli(
        {QStringLiteral("--report"), QStringLiteral("note.txt"), QStringLiteral("default.cgp")});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(QStringLiteral(".pdf ou .html")), qPrintable(run.err));
    QVERIFY(!QFile::exists(path(QStringLiteral("note.txt"))));
}

// The project on standard output takes the place of the text report, not of
// the note.
void TstReport::cliBesideProjectOnStdout()
{
    QVERIFY(writeFile(path(QStringLiteral("default.cgp")), defaultProject()));
    QProcess cli;
    cli.setWorkingDirectory(dir->path());
    cli.start(QStringLiteral(REDUCER_CLI),
              {QStringLiteral("--report"), QStringLiteral("note.html"), QStringLiteral("-o"),
               QStringLiteral("-"), QStringLiteral("default.cgp")});
    QVERIFY(finishedInTime(cli));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(cli.readAllStandardOutput(), platformLines(defaultProject()));
    const ParsedNote note =
        parseNote(QString::fromUtf8(readFile(path(QStringLiteral("note.html")))));
    QCOMPARE(note.cell(QStringLiteral("power-figures"), QStringLiteral("Rayon max du tambour"),
                       QStringLiteral("Valeur")),
             QStringLiteral("44.00"));
}

void TstReport::windowExports_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("pdf, extension added") << "note" << 0 << "note.pdf" << QByteArray("%PDF");
    QTest::newRow("html, extension added")
        << "note" << 1 << "note.html" << QByteArray("<!DOCTYPE html>");
    QTest::newRow("the name's own extension")
        << "note.html" << 0 << "note.html" << QByteArray("<!DOCTYPE html>");
    QTest::newRow("another extension kept")
        << "note.v2" << 0 << "note.v2.pdf" << QByteArray("%PDF");
}

// The start-up project names the note; the dialog opens at home with both
// filters, and the file holds the note in the chosen format.
void TstReport::windowExports()
{
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QVERIFY(writeFile(path(QStringLiteral("default.cgp")), defaultProject()));
    MainWindow window;
    QStringList directories;
    QStringList filters;
    DialogWatcher<QFileDialog> chooser([&](QFileDialog *dialog) {
        directories << dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        chooseFile(dialog, path(chosen), filter);
    });
    MessageBoxes boxes;
    triggerAction(window, "actionExporter_le_rapport");

    QCOMPARE(boxes.shown.size(), 0);
    QCOMPARE(directories, QStringList{QDir(QDir::homePath()).absolutePath()});
    QCOMPARE(filters, QStringList({QStringLiteral("Document PDF (*.pdf)"),
                                   QStringLiteral("Page HTML (*.html)")}));
    const QByteArray bytes = readFile(path(written));
    QVERIFY2(bytes.startsWith(start), bytes.left(40).constData());
    if (start.startsWith('<')) {
        const ParsedNote note = parseNote(QString::fromUtf8(bytes));
        QCOMPARE(note.tables.value(QStringLiteral("identification")).value(0).value(1),
                 QStringLiteral("default"));
        QCOMPARE(note.cell(QStringLiteral("identification"), QStringLiteral("Fichier"),
                           QStringLiteral("default")),
                 path(QStringLiteral("default.cgp")));
    }
}

void TstReport::windowExportAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("existing");
    QTest::newRow("pdf, extension added") << "note" << 0 << "note.pdf";
    QTest::newRow("html, extension added") << "note" << 1 << "note.html";
    QTest::newRow("another extension") << "note.txt" << 0 << "note.txt.pdf";
}

// The note's file is always asked about before it is replaced, and a No
// leaves it as it was, with no other file written.
void TstReport::windowExportAsksBeforeReplacing()
{
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(QString, existing);
    QVERIFY(writeFile(path(existing), "old note"));
    MainWindow window;
    RefusedReplacement refused(path(chosen), filter);
    triggerAction(window, "actionExporter_le_rapport");
    QCOMPARE(refused.questions.size(), 1);
    QVERIFY2(refused.questions[0].contains(existing), qPrintable(refused.questions[0]));
    QCOMPARE(readFile(path(existing)), QByteArray("old note"));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList(existing));
}

// The file may not grow and, as in the program, SIGXFSZ is ignored, so a write
// fails instead: the usual box gives the reason and no file is left, whole or partial.
void TstReport::windowExportFailure()
{
    MainWindow window;
    const QString chosen = path(QStringLiteral("note.pdf"));
    DialogWatcher<QFileDialog> chooser([&](QFileDialog *dialog) { chooseFile(dialog, chosen, 0); });
    MessageBoxes boxes;
    {
        const NoFileSpace noSpace;
        QVERIFY(noSpace.limited);
        triggerAction(window, "actionExporter_le_rapport");
    }

    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].title, QStringLiteral("Erreur"));
    QCOMPARE(boxes.shown[0].icon, QMessageBox::Critical);
    const QString start = QStringLiteral("Impossible d'écrire la note de calcul\n%1\n").arg(chosen);
    QVERIFY2(boxes.shown[0].text.startsWith(start), qPrintable(boxes.shown[0].text));
    QVERIFY(boxes.shown[0].text.size() > start.size());
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// The preview is a window of its own, a normal one that the window manager
// does not keep above the main window, the main window stays usable, and a
// changed input is painted again.
void TstReport::windowPreview()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    triggerAction(*window, "actionImprimer");
    QCOMPARE(previews().size(), 1);
    QPointer<QPrintPreviewDialog> preview = previews().constFirst();
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->windowType(), Qt::Window);
    QVERIFY(!preview->parentWidget());
    QVERIFY(!preview->windowHandle()->transientParent());
    QCOMPARE(preview->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    auto *pages = preview->findChild<QPrintPreviewWidget *>();
    QVERIFY(pages);
    QTRY_VERIFY(pages->pageCount() >= 2);

    QSignalSpy repainted(pages, &QPrintPreviewWidget::previewChanged);
    window->findChild<QSpinBox *>(QStringLiteral("sb_motorPwr"))->setValue(700);
    QVERIFY(repainted.wait());

    // A second command brings the same preview forward.
    triggerAction(*window, "actionImprimer");
    QCOMPARE(previews().size(), 1);
    // It closes with the main window, and goes before the engine it paints.
    window->close();
    QVERIFY(!preview || !preview->isVisible());
    window.reset();
    QVERIFY(!preview);
}

// A search announces every better set it finds: with the preview open, the
// note is laid out again once the search has ended, not at each of them. A
// slow search (Zmin 8 to Zmax 400, modules up to 10, 6 mm bores, tolerance
// ticked) announces hundreds.
void TstReport::previewDuringSearch()
{
    QVERIFY(
        writeFile(path(QStringLiteral("default.cgp")),
                  projectWith({{"minZ=17;", "minZ=8;"},
                               {"maxZ=250;", "maxZ=400;"},
                               {"maxModule=5;", "maxModule=10;"},
                               {"considerGearsAlignTolerance=0;", "considerGearsAlignTolerance=1;"},
                               {"motorAxisDiam=14;", "motorAxisDiam=6;"},
                               {"lsDiam=25;", "lsDiam=6;"},
                               {"wAxisDiam=35;", "wAxisDiam=6;"}})));
    MainWindow window;
    window.show();
    triggerAction(window, "actionImprimer");
    QCOMPARE(previews().size(), 1);
    auto *preview = qobject_cast<ReportPreview *>(previews().constFirst());
    QVERIFY(preview);
    auto *pages = preview->findChild<QPrintPreviewWidget *>();
    QTRY_VERIFY(pages->pageCount() >= 2);
    QTest::qWait(2 * ReportPreview::pauseMs); // the start-up's own changes painted
    QSignalSpy painted(preview, &QPrintPreviewDialog::paintRequested);

    window.findChild<QPushButton *>(QStringLiteral("pb_startGearsCalc"))->click();
    const int duringSearch = int(painted.size());
    QTRY_COMPARE(painted.size(), 1);
    QTest::qWait(2 * ReportPreview::pauseMs);
    qInfo("preview painted %d times during the search, %d after it", duringSearch,
          int(painted.size()) - duringSearch);
    QCOMPARE(duringSearch, 0);
    QCOMPARE(painted.size(), 1);
}

// A slash between two short words is a symbol (D/d, Rpe/σF, rad/s, i = 1/q): joined to both,
// in the XHTML as on the pages (one function writes both), so that no line ends inside it; a
// folder's slash is not.
void TstReport::symbolsOnOneLine_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::newRow("drum ratio") << "D/d";
    QTest::newRow("bending safety") << "Rpe/σF";
    QTest::newRow("unit") << "rad/s";
    QTest::newRow("reduction") << "1/q";
}

void TstReport::symbolsOnOneLine()
{
    QFETCH(QString, symbol);
    const std::unique_ptr<Reducer> reducer = searchedEngine(defaultProject());
    const ReportHeader header = {QStringLiteral("essai"), QStringLiteral("/home/u/treuil/a.cgp"),
                                 testHeader.date};
    const CalculationReport report(*reducer, header);
    const QString joined =
        QString(symbol).replace(QLatin1String("/"), QStringLiteral("\u2060/\u2060"));
    const QString html = report.html();
    QVERIFY2(html.contains(joined), qPrintable(symbol));
    QVERIFY(!html.contains(QLatin1Char(' ') + symbol));
    QVERIFY(html.contains(QLatin1String("/home/u/treuil/a.cgp")));
}

QTEST_MAIN(TstReport)
#include "tst_report.moc"
