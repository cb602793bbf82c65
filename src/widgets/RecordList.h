#pragma once

class QAbstractItemView;
class QKeyEvent;
class QTreeView;

// The report-style lists of the item, customer and history windows: whole
// rows, one at a time, read-only, with a pop-up menu.
void SetUpRecordList(QTreeView* list);
// The selected row, -1 when none.
int SelectedRecordRow(const QAbstractItemView* list);
// Selects the row (by the cell in `column`) and scrolls to it; a row out of
// range clears the selection.
void SelectRecordRow(QAbstractItemView* list, int row, int column);

// What a key pressed on a record list asks of its window: Delete removes the
// selected row, Enter works it as a double click does. The first arrow key
// picks a row to work on (the current one, else the first, by the cell in
// `column`) and is taken here.
enum class RecordListKey { Other, Taken, Delete, Work };
RecordListKey ReadRecordListKey(QAbstractItemView* list, const QKeyEvent& event, int column);
