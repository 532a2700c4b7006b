#include "alternativeswindow.h"

#include "figuretables.h"
#include "reducer.h"
#include "screenfit.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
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
// The rank, then the alternatives' columns.
constexpr int columnCount = 1 + int(std::size(alternativeColumns));

// Events are processed at the first progress report of a computation and then this often.
constexpr qint64 eventInterval = 50; // [ms]
} // namespace

// The alternatives as rows, most compact first; the sort role gives the raw numbers.
class AlternativesModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setAlternatives(const QVector<Alternative> &list)
    {
        beginResetModel();
        alternatives = list;
        endResetModel();
    }
    const Alternative &at(int row) const { return alternatives[row]; }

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
        const AlternativeColumn *column =
            index.column() > 0 ? &alternativeColumns[index.column() - 1] : nullptr;
        const double value =
            column ? column->field.get(alternatives[index.row()]) : double(index.row() + 1);
        if (role == Qt::UserRole)
            return value;
        if (role == Qt::DisplayRole)
            return QString::number(value, 'f', column ? column->decimals : 0);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        // Short titles keep the many columns narrow; the full one shows on hover.
        if (role == Qt::DisplayRole)
            return section == 0 ? AlternativesWindow::tr("Rang")
                                : narrowCaption(alternativeColumns[section - 1]);
        if (role == Qt::ToolTipRole && section > 0)
            return figureCaption(alternativeColumns[section - 1].caption);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QVector<Alternative> alternatives;
};

AlternativesWindow::AlternativesWindow(const Reducer &reducer, QWidget *parent)
    : QWidget(parent, Qt::Window), reducer(reducer), model(new AlternativesModel(this)),
      sorted(new QSortFilterProxyModel(this)), countBox(new QSpinBox),
      computeButton(new QPushButton(tr("Calculer"))), progress(new QProgressBar),
      view(new QTableView), useButton(new QPushButton(tr("Utiliser ce jeu"))), status(new QLabel)
{
    setWindowTitle(tr("Variantes"));
    countBox->setObjectName(QStringLiteral("sb_alternativesCount"));
    computeButton->setObjectName(QStringLiteral("pb_computeAlternatives"));
    progress->setObjectName(QStringLiteral("PB_alternativesProgress"));
    view->setObjectName(QStringLiteral("tv_alternatives"));
    useButton->setObjectName(QStringLiteral("pb_useAlternative"));
    status->setObjectName(QStringLiteral("lbl_alternativesStatus"));

    countBox->setRange(1, maxAlternatives);
    countBox->setValue(defaultCount);
    progress->setValue(0);
    sorted->setSourceModel(model);
    sorted->setSortRole(Qt::UserRole);
    view->setModel(sorted);
    view->setSortingEnabled(true);
    view->sortByColumn(0, Qt::AscendingOrder);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    useButton->setEnabled(false);

    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(tr("Nombre de jeux :")));
    controls->addWidget(countBox);
    controls->addWidget(computeButton);
    controls->addWidget(progress, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(status, 1);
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
    resize(std::max(1000, tableWidth), 480);
    fitToAvailableScreen(this);

    connect(computeButton, &QPushButton::clicked, this, &AlternativesWindow::compute);
    connect(useButton, &QPushButton::clicked, this, &AlternativesWindow::useSelected);
    connect(view, &QTableView::doubleClicked, this, &AlternativesWindow::useRow);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { useButton->setEnabled(view->selectionModel()->hasSelection()); });
    // Any input handed to the engine makes the expected values announced again: the list
    // shown may no longer be the one for the present inputs.
    connect(&reducer, &Reducer::actVerifGearsExpectedValues, this, [this] {
        inputsChanged = true;
        if (model->rowCount() > 0 && !computing)
            setStatus(tr("Les entrées ont changé : relancez le calcul."));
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
    sinceEvents.invalidate();
    computeButton->setEnabled(false);
    countBox->setEnabled(false);
    setStatus(tr("Calcul en cours…"));
    bool stopped = false;
    const QVector<Alternative> list = reducer.alternatives(
        countBox->value(),
        [this](qint64 done, qint64 total) { return reportProgress(done, total); }, &stopped);
    computing = false;
    computeButton->setEnabled(true);
    countBox->setEnabled(true);
    if (stopped) {
        setStatus(tr("Calcul interrompu."));
        return;
    }
    model->setAlternatives(list);
    useButton->setEnabled(false);
    // The list is for the inputs as they stood when the computation began.
    if (inputsChanged)
        setStatus(tr("Les entrées ont changé : relancez le calcul."));
    else if (list.isEmpty())
        setStatus(tr("Aucun jeu ne passe les tests de la recherche."));
    else if (list.size() == 1)
        setStatus(tr("Un seul jeu passe les tests de la recherche."));
    else
        setStatus(tr("%1 jeux, du plus compact au moins compact.").arg(list.size()));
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

void AlternativesWindow::useRow(const QModelIndex &index)
{
    if (!index.isValid())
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
