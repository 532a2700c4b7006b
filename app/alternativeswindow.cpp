#include "alternativeswindow.h"

#include "checkfigures.h"
#include "figuretables.h"
#include "figuretext.h"
#include "reducer.h"
#include "savefiledialog.h"
#include "screenfit.h"
#include "tablecopy.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {
// The rank, the alternatives' columns, then the count of the set's design checks that fail.
constexpr int columnCount = 1 + int(std::size(alternativeColumns)) + 1;
constexpr int failuresColumn = columnCount - 1;

// Events are processed at the first progress report of a computation and then this often.
constexpr qint64 eventInterval = 50; // [ms]
} // namespace

// The alternatives as rows, most compact first; the sort role gives the raw numbers.
class AlternativesModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setAlternatives(const QVector<Alternative> &list, const Reducer &reducer)
    {
        beginResetModel();
        alternatives = list;
        countFailures(reducer);
        endResetModel();
    }
    // The design checks follow the settings, and the inputs the list was made for.
    void recountFailures(const Reducer &reducer)
    {
        countFailures(reducer);
        if (!alternatives.isEmpty())
            emit dataChanged(index(0, failuresColumn), index(rowCount() - 1, failuresColumn));
    }
    const Alternative &at(int row) const { return alternatives[row]; }
    const DesignVerdict &verdictAt(int row) const { return verdicts[row]; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(alternatives.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ::columnCount;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const bool counted = index.column() == failuresColumn;
        const AlternativeColumn *column =
            index.column() > 0 && !counted ? &alternativeColumns[index.column() - 1] : nullptr;
        const double value = column    ? column->field.get(alternatives[index.row()])
                             : counted ? double(verdicts[index.row()].fail)
                                       : double(index.row() + 1);
        if (role == Qt::UserRole)
            return value;
        if (role == Qt::DisplayRole)
            return figureText(value, column ? column->decimals : 0);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        // Short titles keep the many columns narrow; the full one shows on hover.
        if (section == failuresColumn && role == Qt::DisplayRole)
            return AlternativesWindow::tr("Non conf.");
        if (section == failuresColumn && role == Qt::ToolTipRole)
            return AlternativesWindow::tr("Vérifications de conception non conformes");
        if (role == Qt::DisplayRole)
            return section == 0 ? AlternativesWindow::tr("Rang")
                                : narrowCaption(alternativeColumns[section - 1]);
        if (role == Qt::ToolTipRole && section > 0)
            return figureCaption(alternativeColumns[section - 1].caption);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    void countFailures(const Reducer &reducer)
    {
        verdicts.clear();
        for (const Alternative &alternative : alternatives)
            verdicts << reducer.designReview(alternative.gears).verdict;
    }

    QVector<Alternative> alternatives;
    QVector<DesignVerdict> verdicts;
};

// The rows shown: all, or only the sets whose verdict is "conforme": every
// check made and none failed. A set that fails nothing but could not be judged
// in full (no material, no mechanism group...) is not known to conform, so it is left out.
class ConformingFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setConformingOnly(bool only)
    {
        conformingOnly = only;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &) const override
    {
        return !conformingOnly ||
               static_cast<const AlternativesModel *>(sourceModel())->verdictAt(row).status() ==
                   VerdictStatus::Conforms;
    }

private:
    bool conformingOnly = false;
};

AlternativesWindow::AlternativesWindow(const Reducer &reducer, QWidget *parent)
    : QWidget(parent, Qt::Window), reducer(reducer), model(new AlternativesModel(this)),
      sorted(new ConformingFilter(this)), countBox(new QSpinBox),
      computeButton(new QPushButton(tr("Calculer"))), progress(new QProgressBar),
      view(new QTableView), useButton(new QPushButton(tr("Utiliser ce jeu"))),
      exportButton(new QPushButton(tr("Exporter en CSV…"))), status(new QLabel),
      conformingOnly(new QCheckBox(tr("jeux conformes seulement"))), moduleChoice(new QComboBox)
{
    setWindowTitle(tr("Variantes"));
    countBox->setObjectName(QStringLiteral("sb_alternativesCount"));
    computeButton->setObjectName(QStringLiteral("pb_computeAlternatives"));
    progress->setObjectName(QStringLiteral("PB_alternativesProgress"));
    view->setObjectName(QStringLiteral("tv_alternatives"));
    useButton->setObjectName(QStringLiteral("pb_useAlternative"));
    exportButton->setObjectName(QStringLiteral("pb_exportAlternatives"));
    status->setObjectName(QStringLiteral("lbl_alternativesStatus"));
    conformingOnly->setObjectName(QStringLiteral("cb_conformingOnly"));
    conformingOnly->setToolTip(tr("Les jeux au bilan « conforme » : toutes les vérifications de "
                                  "conception faites, aucune non conforme. Un jeu dont certaines "
                                  "vérifications n'ont pu être faites (bilan « incomplet ») n'y "
                                  "figure pas."));
    moduleChoice->setObjectName(QStringLiteral("cb_moduleSeries"));
    // In the order of ModuleChoice.
    moduleChoice->addItems({tr("tous"), tr("série I"), tr("séries I et II")});
    moduleChoice->setToolTip(tr("Modules normalisés ISO 54 : les N jeux les plus compacts parmi "
                                "ces modules."));

    countBox->setRange(1, maxAlternatives);
    countBox->setValue(defaultCount);
    progress->setValue(0);
    sorted->setSourceModel(model);
    sorted->setSortRole(Qt::UserRole);
    view->setModel(sorted);
    view->setSortingEnabled(true);
    view->sortByColumn(0, Qt::AscendingOrder);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    // Sized once per list (sizeColumns), not measured again at each layout, paint or sort:
    // with a thousand rows that measuring froze the window.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    addCopyWithHeaders(view);
    useButton->setEnabled(false);
    exportButton->setEnabled(false);

    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(tr("Nombre de jeux :")));
    controls->addWidget(countBox);
    controls->addWidget(computeButton);
    controls->addWidget(progress, 1);
    controls->addWidget(new QLabel(tr("Modules :")));
    controls->addWidget(moduleChoice);
    controls->addWidget(conformingOnly);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(status, 1);
    bottom->addWidget(exportButton);
    bottom->addWidget(useButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(view, 1);
    layout->addLayout(bottom);
    // Wide enough for every column, and the scroll bar of a long list, where the screen allows.
    int tableWidth = 2 * view->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                     layout->contentsMargins().left() + layout->contentsMargins().right();
    for (int column = 0; column < model->columnCount(); ++column)
        tableWidth += view->horizontalHeader()->sectionSizeHint(column);
    // On a small screen the controls scroll rather than reach past its edge.
    scrollContent(this);
    resize(std::max(1000, tableWidth), 480);
    fitToAvailableScreen(this);

    connect(computeButton, &QPushButton::clicked, this, &AlternativesWindow::compute);
    // Return in the count computes, as the button beside it would.
    connect(countBox->findChild<QLineEdit *>(), &QLineEdit::returnPressed, this,
            &AlternativesWindow::compute);
    connect(useButton, &QPushButton::clicked, this, &AlternativesWindow::useSelected);
    connect(exportButton, &QPushButton::clicked, this, &AlternativesWindow::exportCsv);
    connect(view, &QTableView::doubleClicked, this, &AlternativesWindow::useRow);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AlternativesWindow::updateUseButton);
    // The conforming filter applies to the list shown at once; the modules choose the list
    // itself, which is out of date until computed again.
    connect(conformingOnly, &QCheckBox::toggled, this, [this](bool only) {
        static_cast<ConformingFilter *>(sorted)->setConformingOnly(only);
        sizeColumns();
        updateStatus();
    });
    connect(moduleChoice, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AlternativesWindow::updateStatus);
    connect(view->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &AlternativesWindow::updateStatus);
    // Any input handed to the engine makes the expected values announced again: the list
    // shown may no longer be the one for the present inputs, and no set of it may be used.
    connect(&reducer, &Reducer::actVerifGearsExpectedValues, this, [this] {
        inputsChanged = !Reducer::sameSearchBasis(listBasis, this->reducer.searchBasis());
        updateStatus();
        updateUseButton();
    });
    // The sets that conform follow the settings, and so does the count shown.
    connect(&reducer, &Reducer::designSettingsChanged, this, [this] {
        model->recountFailures(this->reducer);
        updateStatus();
    });
}

AlternativesWindow::~AlternativesWindow() = default;

void AlternativesWindow::compute()
{
    if (computing)
        return;
    computing = true;
    stopRequested = false;
    inputsChanged = false;
    listBasis = reducer.searchBasis();
    sinceEvents.invalidate();
    computeButton->setEnabled(false);
    countBox->setEnabled(false);
    setStatus(tr("Calcul en cours…"));
    bool stopped = false;
    // Among some modules only: the longest list, filtered, then its first N.
    const auto choice = static_cast<ModuleChoice>(moduleChoice->currentIndex());
    const int wanted = countBox->value();
    const QVector<Alternative> passing = reducer.alternatives(
        choice == ModuleChoice::All ? wanted : maxAlternatives,
        [this](qint64 done, qint64 total) { return reportProgress(done, total); }, &stopped);
    const QVector<Alternative> list = alternativesWithModules(passing, choice, wanted);
    computing = false;
    computeButton->setEnabled(true);
    countBox->setEnabled(true);
    if (stopped) {
        setStatus(tr("Calcul interrompu."));
        return;
    }
    request = {wanted, choice, int(passing.size())};
    listComputed = true;
    // All modules: the conforming search's list is exact, so a shorter one holds all there are.
    const bool conforming = reducer.designSettings().searchKind == SearchKind::Conforming;
    conformingAsked =
        conforming && choice == ModuleChoice::All && list.size() < wanted ? wanted : 0;
    model->setAlternatives(list, reducer);
    sizeColumns();
    updateUseButton();
    exportButton->setEnabled(!list.isEmpty());
    // The list is for the inputs as they stood when the computation began.
    updateStatus();
}

QString AlternativesWindow::staleStatus() const
{
    if (inputsChanged)
        return tr("Les entrées ont changé : relancez le calcul.");
    if (static_cast<ModuleChoice>(moduleChoice->currentIndex()) != request.modules)
        return tr("Les modules choisis ont changé : relancez le calcul.");
    return QString();
}

void AlternativesWindow::updateStatus()
{
    if (computing || !listComputed)
        return;
    const QString stale = staleStatus();
    setStatus(stale.isEmpty() ? listStatus() : stale);
}

namespace {
QString counted(int count, const char *singular, const char *plural)
{
    return countText(count, AlternativesWindow::tr(singular), AlternativesWindow::tr(plural));
}
} // namespace

QString AlternativesWindow::listStatus() const
{
    const int found = model->rowCount();
    if (conformingAsked > 0)
        return conformingShortfallText(found, conformingAsked);
    if (found == 0)
        return tr("Aucun jeu ne passe les tests de la recherche.");
    const int count = sorted->rowCount();
    const QString sets = counted(count, QT_TR_NOOP("%1 jeu"), QT_TR_NOOP("%1 jeux"));
    QString order;
    const QHeaderView *header = view->horizontalHeader();
    const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
    // The rank is the order of compactness.
    if (count < 2) {
        order = tr("%1.").arg(sets);
    } else if (header->sortIndicatorSection() <= 0) {
        order = ascending ? tr("%1, du plus compact au moins compact.").arg(sets)
                          : tr("%1, du moins compact au plus compact.").arg(sets);
    } else {
        const QString caption =
            sorted->headerData(header->sortIndicatorSection(), Qt::Horizontal, Qt::ToolTipRole)
                .toString();
        order = ascending
                    ? tr("%1, triés selon « %2 », du plus petit au plus grand.").arg(sets, caption)
                    : tr("%1, triés selon « %2 », du plus grand au plus petit.").arg(sets, caption);
    }
    // Fewer than asked: the search's tests, the modules, the conforming filter, each said.
    QStringList fewer;
    if (found < request.wanted && request.modules == ModuleChoice::All)
        fewer << counted(found, QT_TR_NOOP("%1 seul passe les tests de la recherche"),
                         QT_TR_NOOP("%1 seulement passent les tests de la recherche"));
    else if (found < request.wanted)
        fewer << tr("%1 des %2 jeux les plus compacts qui passent les tests de la recherche ont "
                    "leurs modules dans « %3 »")
                     .arg(found)
                     .arg(request.pickedFrom)
                     .arg(moduleChoice->itemText(int(request.modules)));
    if (count < found)
        fewer << counted(found - count,
                         QT_TR_NOOP("%1 non conforme ou incomplet caché (jeux conformes "
                                    "seulement)"),
                         QT_TR_NOOP("%1 non conformes ou incomplets cachés (jeux conformes "
                                    "seulement)"));
    if (fewer.isEmpty())
        return order;
    return order + QLatin1Char(' ') +
           tr("Moins que les %1 demandés : %2.")
               .arg(request.wanted)
               .arg(fewer.join(QStringLiteral(" ; ")));
}

void AlternativesWindow::sizeColumns()
{
    // Every text of a column has the same decimals, so the longest text is that of the greatest
    // or of the least value (the sign takes a character): one size hint per column, found from
    // the numbers, instead of a text per cell.
    QHeaderView *header = view->horizontalHeader();
    const int rows = sorted->rowCount();
    for (int column = 0; column < sorted->columnCount(); ++column) {
        int width = header->sectionSizeHint(column);
        if (rows > 0) {
            int leastRow = 0;
            int greatestRow = 0;
            double least = sorted->index(0, column).data(Qt::UserRole).toDouble();
            double greatest = least;
            for (int row = 1; row < rows; ++row) {
                const double value = sorted->index(row, column).data(Qt::UserRole).toDouble();
                if (value < least) {
                    least = value;
                    leastRow = row;
                }
                if (value > greatest) {
                    greatest = value;
                    greatestRow = row;
                }
            }
            const auto length = [&](int row) {
                return sorted->index(row, column).data(Qt::DisplayRole).toString().size();
            };
            const int widestRow = length(leastRow) > length(greatestRow) ? leastRow : greatestRow;
            width =
                std::max(width, view->sizeHintForIndex(sorted->index(widestRow, column)).width());
        }
        header->resizeSection(column, width);
    }
}

QByteArray AlternativesWindow::csv() const
{
    const QLatin1Char separator(';');
    const QLatin1String lineEnd("\r\n");
    QString text;
    const QString stale = staleStatus();
    if (!stale.isEmpty())
        text += tr("Liste périmée. %1").arg(stale) + lineEnd;
    QStringList titles;
    for (int column = 0; column < sorted->columnCount(); ++column) {
        const QVariant full = sorted->headerData(column, Qt::Horizontal, Qt::ToolTipRole);
        titles << (full.isValid() ? full : sorted->headerData(column, Qt::Horizontal)).toString();
    }
    text += titles.join(separator) + lineEnd;
    // The table's own texts: a point and the column's decimals, whatever the locale.
    for (int row = 0; row < sorted->rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < sorted->columnCount(); ++column)
            fields << sorted->index(row, column).data(Qt::DisplayRole).toString();
        text += fields.join(separator) + lineEnd;
    }
    return text.toUtf8();
}

FileStatus AlternativesWindow::writeCsv(const QString &fileName) const
{
    return writeFileDurably(fileName, csv());
}

void AlternativesWindow::exportCsv()
{
    const QString fileName = askSaveFileName(
        this, tr("Exporter en CSV"), {{tr("Fichier CSV (*.csv)"), {QStringLiteral("csv")}}});
    if (fileName.isEmpty())
        return;
    const FileStatus written = writeCsv(fileName);
    if (!written.ok())
        QMessageBox::critical(
            this, tr("Erreur"),
            fileFailure(written, QDir::toNativeSeparators(fileName), FileKind::List));
}

bool AlternativesWindow::reportProgress(qint64 done, qint64 total)
{
    const bool dueEvents = !sinceEvents.isValid() || sinceEvents.elapsed() >= eventInterval;
    if (dueEvents || done == total) {
        // In thousandths: the work may count more steps than the bar's int range holds.
        progress->setRange(0, 1000);
        progress->setValue(total > 0 ? int(done * 1000 / total) : 0);
    }
    if (dueEvents) {
        QCoreApplication::processEvents();
        sinceEvents.start();
    }
    return !stopRequested;
}

void AlternativesWindow::useSelected()
{
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        useRow(rows.first());
}

void AlternativesWindow::updateUseButton()
{
    // One set is used at a time; several rows can still be selected to be copied.
    useButton->setEnabled(view->selectionModel()->selectedRows().size() == 1 && !inputsChanged);
}

// A set of a list made for other inputs is not used: it may pass none of their tests.
void AlternativesWindow::useRow(const QModelIndex &index)
{
    if (!index.isValid() || inputsChanged)
        return;
    const int row = sorted->mapToSource(index).row();
    emit gearSetChosen(model->at(row).gears, row + 1);
}

void AlternativesWindow::closeEvent(QCloseEvent *event)
{
    stopRequested = true;
    QWidget::closeEvent(event);
}

void AlternativesWindow::setStatus(const QString &text)
{
    status->setText(text);
}
