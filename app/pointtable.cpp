/*
 * A table widget where moving on from the last cell grows the table by a row; every other move is
 * Qt's own.
 */
#include "pointtable.h"

CPointTable::CPointTable(QWidget* parent)
    : QTableWidget(parent)
{
}

QModelIndex CPointTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (cursorAction != MoveNext || !isLastCell(currentIndex()))
        return QTableWidget::moveCursor(cursorAction, modifiers);
    // The old count is the new row's index: with 5 rows the table gets 6 and the cursor goes to
    // row 5, column 0.
    const int rows = rowCount();
    setRowCount(rows + 1);
    return model()->index(rows, 0);
}

bool CPointTable::isLastCell(const QModelIndex& index) const
{
    return index.isValid() && index.row() == rowCount() - 1 && index.column() == columnCount() - 1;
}
