/*
 * Sets up the report-style QTreeView lists and reads and sets their selection through each view's
 * selection model, with whole rows as the unit.
 */
#include "common/RecordList.h"

#include <QItemSelectionModel>
#include <QTreeView>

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
    // With single selection at most one row is selected; first() takes it.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SelectRecordRow(QAbstractItemView* list, int row, int column)
{
    if (row < 0 || row >= list->model()->rowCount()) {
        list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = list->model()->index(row, column);
    // ClearAndSelect with Rows replaces any earlier selection with the whole row and also moves
    // the current index, so keyboard navigation starts there.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
}
