#ifndef TABLECOPY_H
#define TABLECOPY_H

#include <QString>

class QAbstractItemView;

// The selected cells of a table as tab-separated lines, as a spreadsheet takes
// them, headed by the titles of their columns and, where the table shows row
// titles, each line by its row's title. A title on several lines is put on one.
QString selectionWithHeaders(const QAbstractItemView &view);

// Gives the table a "Copier" command, Ctrl+C and its context menu, that puts
// selectionWithHeaders() on the clipboard.
void addCopyWithHeaders(QAbstractItemView *view);

#endif // TABLECOPY_H
