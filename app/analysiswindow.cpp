#include "analysiswindow.h"

#include "analysisfigures.h"
#include "figuretables.h"
#include "geardrawingpainter.h"
#include "geardrawingview.h"
#include "reducer.h"
#include "screenfit.h"
#include "tablecopy.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Rows of captions (with their units) against columns, every cell "-" until set.
void shape(QTableWidget *table, const QStringList &rows, const QStringList &columns)
{
    table->clearContents();
    table->setRowCount(int(rows.size()));
    table->setColumnCount(int(columns.size()));
    table->setVerticalHeaderLabels(rows);
    table->setHorizontalHeaderLabels(columns);
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            table->setItem(row, column, cell(QStringLiteral("-")));
}

// One row per figure, one column per record; "-" where no gear set stands.
template <typename Record, std::size_t count>
void fillDown(QTableWidget *table, const std::array<AnalysisFigure<Record>, count> &figures,
              const QStringList &columns, const QVector<const Record *> &records, bool hasGearSet)
{
    QStringList captions;
    for (const auto &figure : figures)
        captions << analysisCaption(figure.caption);
    shape(table, captions, columns);
    for (int row = 0; row < int(count); ++row) {
        if (figures[row].needsGearSet && !hasGearSet)
            continue;
        for (int column = 0; column < records.size(); ++column)
            table->item(row, column)->setText(figureText(*records[column], figures[row]));
    }
}

} // namespace

AnalysisWindow::AnalysisWindow(Reducer &engine, QWidget *parent)
    : QWidget(parent, Qt::Window), reducer(engine)
{
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(tr("Analyse du jeu d'engrenages"));

    sourceBox = new QComboBox(this);
    sourceBox->setObjectName(QStringLiteral("cb_analysisSource"));
    sourceBox->addItem(tr("Meilleur jeu de la recherche"));
    sourceBox->addItem(tr("Jeu saisi dans la vérification"));
    sourceBox->setToolTip(
        tr("Le jeu saisi est pris avec les modules et les largeurs du meilleur jeu."));
    saveButton = new QPushButton(tr("Enregistrer le dessin…"), this);
    saveButton->setObjectName(QStringLiteral("pb_saveDrawing"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Jeu analysé :"), this));
    top->addWidget(sourceBox);
    top->addStretch();
    top->addWidget(saveButton);

    drawingView = new GearDrawingView(this);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    trainTable = addTable(QStringLiteral("tw_train"), tr("Ensemble"));
    shaftTable = addTable(QStringLiteral("tw_shafts"), tr("Arbres"));
    stageTable = addTable(QStringLiteral("tw_stages"), tr("Étages"));
    gearTable = addTable(QStringLiteral("tw_gears"), tr("Roues"));
    layerTable = addTable(QStringLiteral("tw_layers"), tr("Tambour"));

    notes = new QLabel(this);
    notes->setObjectName(QStringLiteral("lbl_analysisNotes"));
    notes->setWordWrap(true);
    notes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *figures = new QWidget(this);
    auto *figuresLayout = new QVBoxLayout(figures);
    figuresLayout->setContentsMargins(0, 0, 0, 0);
    figuresLayout->addWidget(tabs);
    figuresLayout->addWidget(notes);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(drawingView);
    splitter->addWidget(figures);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // Room for the widest table (the drum's layers) beside the drawing; on a
    // smaller screen the tables scroll rather than cut their last column.
    splitter->setSizes({540, 940});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    resize(1500, 760);
    fitToAvailableScreen(this);

    connect(sourceBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AnalysisWindow::refresh);
    connect(saveButton, &QPushButton::clicked, this, &AnalysisWindow::chooseDrawingFile);
    // A new search result, a load, an alternative made the best set, a typed
    // set, new power or search inputs: each ends in one of these signals.
    connect(&reducer, &Reducer::actGearsResult, this, &AnalysisWindow::refresh);
    connect(&reducer, &Reducer::actVerifGearsGotValues, this, &AnalysisWindow::refresh);
    connect(&reducer, &Reducer::actVerifGearsExpectedValues, this, &AnalysisWindow::refresh);
    refresh();
}

QTableWidget *AnalysisWindow::addTable(const QString &objectName, const QString &title)
{
    auto *table = new QTableWidget(this);
    table->setObjectName(objectName);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    addCopyWithHeaders(table);
    tabs->addTab(table, title);
    return table;
}

AnalysisWindow::Source AnalysisWindow::source() const
{
    return sourceBox->currentIndex() == 1 ? Source::TypedSet : Source::BestSet;
}

void AnalysisWindow::setSource(Source source)
{
    sourceBox->setCurrentIndex(source == Source::TypedSet ? 1 : 0);
}

void AnalysisWindow::refresh()
{
    const GearSet best = reducer.bestGearSet();
    const GearSet set =
        source() == Source::TypedSet ? typedGearSetWith(reducer.typedGearSet(), best) : best;
    const GearSearchInputs search = reducer.gearSearchInputs();
    current = analyseGearSet(reducer.powerInputs(), reducer.powerChain(), search, set);
    drawing = drawGearSet(set, search);
    drawingView->setDrawing(drawing);
    saveButton->setEnabled(!drawing.bounds.isEmpty());

    fillTrain();
    fillShafts();
    fillStages();
    fillGears();
    fillLayers();

    QStringList lines;
    if (!current.hasGearSet)
        lines << tr("Aucun jeu d'engrenages utilisable : le tambour est donné à la vitesse et au "
                    "couple requis par la chaîne de puissance.");
    lines << gearNotes(current);
    notes->setText(lines.join(QLatin1Char('\n')));
}

void AnalysisWindow::fillTrain()
{
    fillDown(trainTable, trainFigures, {tr("Valeur")}, {&current}, current.hasGearSet);
}

void AnalysisWindow::fillShafts()
{
    fillDown(shaftTable, shaftFigures, shaftCaptions(),
             {&current.motorShaft, &current.lowShaft, &current.winch}, current.hasGearSet);
}

void AnalysisWindow::fillStages()
{
    fillDown(stageTable, stageFigures, stageCaptions(), {&current.stages[0], &current.stages[1]},
             current.hasGearSet);
}

void AnalysisWindow::fillGears()
{
    QVector<const GearRating *> gears;
    QStringList columns;
    for (int i = 0; i < 4; ++i) {
        gears << &current.gears[i];
        columns << (current.hasGearSet
                        ? tr("Roue %1\n%2 dents").arg(i + 1).arg(current.gears[i].teeth)
                        : tr("Roue %1").arg(i + 1));
    }
    fillDown(gearTable, gearFigures, columns, gears, current.hasGearSet);
}

void AnalysisWindow::fillLayers()
{
    QStringList captions;
    for (const auto &figure : layerFigures)
        captions << analysisCaption(figure.caption);
    QStringList numbers;
    for (int k = 1; k <= current.layers.size(); ++k)
        numbers << tr("Couche %1").arg(k);
    shape(layerTable, numbers, captions);
    for (int row = 0; row < current.layers.size(); ++row)
        for (int column = 0; column < int(layerFigures.size()); ++column)
            layerTable->item(row, column)
                ->setText(figureText(current.layers[row], layerFigures[column]));
}

void AnalysisWindow::chooseDrawingFile()
{
    QString fileName =
        QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le dessin"),
                                     QDir::homePath(), QStringLiteral("Dessin SVG (*.svg)"));
    if (fileName.isEmpty())
        return;
    if (!fileName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        fileName += QLatin1String(".svg");
    saveDrawing(fileName);
}

bool AnalysisWindow::saveDrawing(const QString &fileName)
{
    const FileStatus written = writeGearDrawingSvg(drawing, fileName);
    if (written.ok())
        return true;
    const QString message =
        fileFailure(written, QDir::toNativeSeparators(fileName), FileKind::Drawing);
    QMessageBox::critical(this, QStringLiteral("Erreur"), message, QMessageBox::Ok,
                          QMessageBox::NoButton);
    return false;
}
