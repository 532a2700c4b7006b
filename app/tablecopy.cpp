#include "tablecopy.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <map>
#include <set>

namespace {
QString oneLine(QString title)
{
    return title.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString headerTitle(const QAbstractItemModel &model, int section, Qt::Orientation orientation)
{
    return oneLine(model.headerData(section, orientation, Qt::DisplayRole).toString());
}
} // namespace

QString selectionWithHeaders(const QAbstractItemView &view)
{
    const QItemSelectionModel *selection = view.selectionModel();
    const QAbstractItemModel *model = view.model();
    if (!selection || !model || !selection->hasSelection())
        return QString();
    // Rows and columns in the order the view shows them, which a sort may have changed.
    std::map<int, std::map<int, QString>> cells;
    std::set<int> columns;
    for (const QModelIndex &index : selection->selectedIndexes()) {
        cells[index.row()][index.column()] = index.data(Qt::DisplayRole).toString();
        columns.insert(index.column());
    }
    const auto *table = qobject_cast<const QTableView *>(&view);
    const bool rowTitles = table && !table->verticalHeader()->isHidden();

    QStringList lines;
    QStringList titles;
    if (rowTitles)
        titles << QString();
    for (int column : columns)
        titles << headerTitle(*model, column, Qt::Horizontal);
    lines << titles.join(QLatin1Char('\t'));
    for (const auto &row : cells) {
        QStringList line;
        if (rowTitles)
            line << headerTitle(*model, row.first, Qt::Vertical);
        for (int column : columns) {
            const auto found = row.second.find(column);
            line << (found == row.second.end() ? QString() : found->second);
        }
        lines << line.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void addCopyWithHeaders(QAbstractItemView *view)
{
    auto *copy = new QAction(QApplication::translate("TableCopy", "Copier"), view);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, view, [view] {
        const QString text = selectionWithHeaders(*view);
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
    });
    view->addAction(copy);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
}
