/*
 * Gives report-style tree views one shared behaviour and keeps their selection and key handling in
 * one place. The key reader builds on the two selection helpers: an arrow key on a list with rows
 * but no selection selects one through SelectRecordRow and reports the key as taken.
 */
#include "widgets/RecordList.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTreeView>

#include <algorithm>

void SetUpRecordList(QTreeView* list)
{
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
}

int SelectedRecordRow(const QAbstractItemView* list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    // Under SetUpRecordList's single selection at most one row can be selected, so the first is
    // the only one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SelectRecordRow(QAbstractItemView* list, int row, int column)
{
    if (row < 0 || row >= list->model()->rowCount()) {
        list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = list->model()->index(row, column);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
}

RecordListKey ReadRecordListKey(QAbstractItemView* list, const QKeyEvent& event, int column)
{
    switch (event.key()) {
    case Qt::Key_Delete: return RecordListKey::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter: return RecordListKey::Work;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (SelectedRecordRow(list) < 0 && list->model()->rowCount() > 0) {
            // With nothing current the index is invalid and its row is -1, which max turns into 0,
            // the first row.
            SelectRecordRow(list, std::max(0, list->currentIndex().row()), column);
            return RecordListKey::Taken;
        }
        return RecordListKey::Other;
    default: return RecordListKey::Other;
    }
}
