#pragma once

class QAbstractItemView;
class QTreeView;

// The report-style lists of the item, customer and history windows: whole
// rows, one at a time, read-only, with a pop-up menu.
void SetUpRecordList(QTreeView* list);
// The selected row, -1 when none.
int SelectedRecordRow(const QAbstractItemView* list);
// Selects the row (by the cell in `column`) and scrolls to it; a row out of
// range clears the selection.
void SelectRecordRow(QAbstractItemView* list, int row, int column);
