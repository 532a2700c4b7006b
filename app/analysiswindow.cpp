#include "analysiswindow.h"

#include "geardrawingpainter.h"
#include "reducer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>

// The drawing, scaled to fit whatever room the window gives it.
class GearDrawingView : public QWidget
{
public:
    explicit GearDrawingView(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("drawingView"));
        setMinimumSize(320, 320);
    }

    void setDrawing(const GearDrawing &shown)
    {
        drawing = shown;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (drawing.bounds.isEmpty()) {
            painter.drawText(rect(), Qt::AlignCenter,
                             AnalysisWindow::tr("Aucun jeu d'engrenages à dessiner"));
            return;
        }
        paintGearDrawing(painter, drawing, QRectF(rect()).adjusted(4, 4, -4, -4));
    }

private:
    GearDrawing drawing;
};

namespace {
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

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

// The selected cells as tab-separated lines, as a spreadsheet takes them.
void copySelection(QTableWidget *table)
{
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    if (selected.isEmpty())
        return;
    std::map<int, std::map<int, QString>> rows;
    for (const QTableWidgetItem *item : selected)
        rows[item->row()][item->column()] = item->text();
    int first = table->columnCount();
    int last = -1;
    for (const auto &row : rows) {
        first = std::min(first, row.second.begin()->first);
        last = std::max(last, row.second.rbegin()->first);
    }
    QStringList lines;
    for (const auto &row : rows) {
        QStringList cells;
        for (int column = first; column <= last; ++column) {
            const auto found = row.second.find(column);
            cells << (found == row.second.end() ? QString() : found->second);
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}
} // namespace

AnalysisWindow::AnalysisWindow(Reducer &engine, QWidget *parent)
    : QWidget(parent, Qt::Window), reducer(engine)
{
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(tr("Analyse du jeu d'engrenages"));
    resize(1320, 760);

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
    splitter->setSizes({680, 640});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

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
    table->horizontalHeader()->setStretchLastSection(true);
    auto *copy = new QAction(tr("Copier"), table);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, table, [table] { copySelection(table); });
    table->addAction(copy);
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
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
    for (int i = 0; i < 4 && current.hasGearSet; ++i) {
        const GearRating &gear = current.gears[i];
        if (gear.undercut)
            lines
                << tr("Roue %1 (%2 dents) : %3").arg(i + 1).arg(gear.teeth).arg(undercutNote(gear));
        if (!gear.inLewisTable)
            lines << tr("Roue %1 (%2 dents) : facteur de Lewis hors table (moins de 12 dents)")
                         .arg(i + 1)
                         .arg(gear.teeth);
    }
    notes->setText(lines.join(QLatin1Char('\n')));
}

void AnalysisWindow::fillTrain()
{
    shape(trainTable,
          {tr("Rapport de réduction i"), tr("Rapport obtenu q"), tr("Rapport requis R"),
           tr("Écart au rapport requis (%)"), tr("Écart des entraxes (mm)"),
           tr("Masse des roues (kg)"), tr("Temps de levage (s)")},
          {tr("Valeur")});
    const auto set = [this](int row, const QString &text) {
        trainTable->item(row, 0)->setText(text);
    };
    set(2, fixed(current.requiredRatio, 5));
    set(6, fixed(current.liftingTime, 2));
    if (!current.hasGearSet)
        return;
    set(0, fixed(current.totalRatio, 5));
    set(1, fixed(current.trainRatio, 6));
    set(3, fixed(current.shortfall, 3));
    set(4, fixed(current.misalignment, 2));
    set(5, fixed(current.totalMass, 3));
}

void AnalysisWindow::fillShafts()
{
    shape(shaftTable,
          {tr("Vitesse (rad/s)"), tr("Vitesse (tr/min)"), tr("Puissance (W)"), tr("Couple (N·m)")},
          {tr("Arbre moteur"), tr("Arbre inférieur"), tr("Treuil")});
    if (!current.hasGearSet)
        return;
    const ShaftAnalysis *shafts[] = {&current.motorShaft, &current.lowShaft, &current.winch};
    for (int column = 0; column < 3; ++column) {
        const double values[] = {shafts[column]->freq, shafts[column]->rpm, shafts[column]->pwr,
                                 shafts[column]->torque};
        for (int row = 0; row < 4; ++row)
            shaftTable->item(row, column)->setText(fixed(values[row], row == 2 ? 1 : 3));
    }
}

void AnalysisWindow::fillStages()
{
    const struct {
        const char *caption;
        double StageAnalysis::*value;
        int decimals;
    } rows[] = {
        {QT_TR_NOOP("Module (mm)"), &StageAnalysis::module, 2},
        {QT_TR_NOOP("Largeur de denture (mm)"), &StageAnalysis::faceWidth, 2},
        {QT_TR_NOOP("Rapport i (roue/pignon)"), &StageAnalysis::ratio, 4},
        {QT_TR_NOOP("Entraxe (mm)"), &StageAnalysis::centreDistance, 2},
        {QT_TR_NOOP("Vitesse au primitif (m/s)"), &StageAnalysis::pitchLineSpeed, 3},
        {QT_TR_NOOP("Effort tangentiel Ft (N)"), &StageAnalysis::tangentialForce, 1},
        {QT_TR_NOOP("Pression de Hertz σH (MPa)"), &StageAnalysis::contactStress, 1},
    };
    QStringList captions;
    for (const auto &row : rows)
        captions << tr(row.caption);
    shape(stageTable, captions, {tr("Étage 1 (roues 1-2)"), tr("Étage 2 (roues 3-4)")});
    if (!current.hasGearSet)
        return;
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < int(std::size(rows)); ++row)
            stageTable->item(row, column)
                ->setText(fixed(current.stages[column].*rows[row].value, rows[row].decimals));
}

void AnalysisWindow::fillGears()
{
    const QString outside = tr("hors table");
    const struct {
        const char *caption;
        std::function<QString(const GearRating &)> text;
    } rows[] = {
        {QT_TR_NOOP("Dents"), [](const GearRating &g) { return QString::number(g.teeth); }},
        {QT_TR_NOOP("Diamètre primitif (mm)"),
         [](const GearRating &g) { return fixed(g.pitchDiam, 2); }},
        {QT_TR_NOOP("Diamètre de tête (mm)"),
         [](const GearRating &g) { return fixed(g.tipDiam, 2); }},
        {QT_TR_NOOP("Diamètre de pied (mm)"),
         [](const GearRating &g) { return fixed(g.rootDiam, 2); }},
        {QT_TR_NOOP("Alésage (mm)"), [](const GearRating &g) { return fixed(g.bore, 2); }},
        {QT_TR_NOOP("Profondeur de rainure (mm)"),
         [](const GearRating &g) { return fixed(g.keywayDepth, 2); }},
        {QT_TR_NOOP("Facteur de Lewis Y"),
         [&](const GearRating &g) { return g.inLewisTable ? fixed(g.lewisFactor, 4) : outside; }},
        {QT_TR_NOOP("Contrainte de flexion σF (MPa)"),
         [&](const GearRating &g) { return g.inLewisTable ? fixed(g.bendingStress, 2) : outside; }},
        {QT_TR_NOOP("Coefficient de sécurité Rpe/σF"),
         [&](const GearRating &g) { return g.inLewisTable ? fixed(g.safetyFactor, 2) : outside; }},
        {QT_TR_NOOP("Déport minimal x"),
         [](const GearRating &g) { return fixed(g.minProfileShift, 3); }},
        {QT_TR_NOOP("Masse (kg)"), [](const GearRating &g) { return fixed(g.mass, 3); }},
    };
    QStringList captions;
    for (const auto &row : rows)
        captions << tr(row.caption);
    shape(gearTable, captions, {tr("Roue 1"), tr("Roue 2"), tr("Roue 3"), tr("Roue 4")});
    if (!current.hasGearSet)
        return;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < int(std::size(rows)); ++row)
            gearTable->item(row, column)->setText(rows[row].text(current.gears[column]));
}

void AnalysisWindow::fillLayers()
{
    QStringList numbers;
    for (int k = 1; k <= current.layers.size(); ++k)
        numbers << tr("Couche %1").arg(k);
    shape(layerTable, numbers,
          {tr("Diamètre\n(mm)"), tr("Longueur\n(m)"), tr("Cumul\n(m)"), tr("Vitesse\n(m/s)"),
           tr("Traction\n(N)")});
    layerTable->horizontalHeaderItem(3)->setToolTip(tr("Vitesse du câble"));
    layerTable->horizontalHeaderItem(4)->setToolTip(tr("Traction disponible au treuil"));
    for (int row = 0; row < current.layers.size(); ++row) {
        const DrumLayer &layer = current.layers[row];
        const double values[] = {layer.diam, layer.length, layer.cumulativeLength, layer.ropeSpeed,
                                 layer.pull};
        const int decimals[] = {2, 3, 3, 3, 1};
        for (int column = 0; column < 5; ++column)
            layerTable->item(row, column)->setText(fixed(values[column], decimals[column]));
    }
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
    QString reason;
    if (writeGearDrawingSvg(drawing, fileName, &reason))
        return true;
    QMessageBox::critical(this, QStringLiteral("Erreur"),
                          tr("Impossible d'écrire le fichier %1 :\n%2.")
                              .arg(QDir::toNativeSeparators(fileName), reason));
    return false;
}
