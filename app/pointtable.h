#pragma once

#include <QTableWidget>

// The table of a point panel: Tab past the last cell of the last row appends a row and moves to
// its first cell, so typing goes on below the list instead of back over its first point.
class CPointTable : public QTableWidget
{
    Q_OBJECT

public:
    explicit CPointTable(QWidget* parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    bool isLastCell(const QModelIndex& index) const;
};
