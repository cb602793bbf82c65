/*
 * Moves a ReportGrid into a QTableWidget and gives the table its fixed look and cursor rule.
 * SetUpReportTable sizes and locks the table once, KeepCursorInSecondColumn connects the table's
 * current-cell and selection signals once, and ShowReportGrid rebuilds every item from the grid on
 * each call.
 */
#include "reports/ReportGridView.h"

#include "reports/ReportGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidget>

void ShowReportGrid(QTableWidget* table, const ReportGrid& grid)
{
    // Painting stays off while the table is rebuilt and is turned back on at the end.
    table->setUpdatesEnabled(false);
    // The old spans have to go before the new ones are set; clearContents alone leaves them, and
    // they would merge cells of the new report.
    table->clearSpans();
    table->clearContents();
    table->setRowCount(grid.rowCount());
    table->setColumnCount(grid.columnCount());
    for (int row = 0; row < grid.rowCount(); ++row) {
        const Qt::Alignment align = grid.isCentred(row) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
        for (int column = 0; column < grid.columnCount(); ++column) {
            // Every cell gets an item, empty ones included, so the row's alignment and any colour
            // apply to every cell.
            auto* item = new QTableWidgetItem(grid.text(row, column));
            item->setTextAlignment(align);
            const QColor colour = grid.colourAt(row, column);
            if (colour.isValid())
                item->setForeground(colour);
            table->setItem(row, column, item);
        }
    }
    for (const ReportGrid::Span& span : grid.spans()) {
        // Spans of a single column are skipped, since one cell needs no span.
        if (span.columnSpan > 1)
            table->setSpan(span.row, span.column, 1, span.columnSpan);
    }
    table->setUpdatesEnabled(true);
}

void KeepCursorInSecondColumn(QTableWidget* table)
{
    QObject::connect(table, &QTableWidget::currentCellChanged, table, [table](int row, int column) {
        // The check row >= 0 ignores the change to no current cell. Moving only when the column is
        // not 1 ends the loop, because setCurrentCell raises the same signal again with column 1.
        if (row >= 0 && column != 1)
            table->setCurrentCell(row, 1);
    });
    // The highlight keeps the same rule: a click selects the clicked cell
    // after the cursor has moved on, so the highlight moves to column 1 too
    // (to the merged cell that covers it, in a merged row).
    QItemSelectionModel* selection = table->selectionModel();
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, table, [table, selection] {
        const QModelIndexList selected = selection->selectedIndexes();
        // Only a selection of exactly one cell is moved; empty and multi-cell selections are left
        // as they are.
        if (selected.size() != 1)
            return;
        const int row = selected.first().row();
        // A cell at (row, 0) that spans more than one column marks a merged row, and there column
        // 0 is the target.
        const int column = table->columnSpan(row, 0) > 1 ? 0 : 1;
        if (selected.first().column() != column)
            selection->select(table->model()->index(row, column), QItemSelectionModel::ClearAndSelect);
    });
}

void SetUpReportTable(QTableWidget* table, int columnCount, int columnWidth)
{
    table->setColumnCount(columnCount);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int column = 0; column < columnCount; ++column)
        table->setColumnWidth(column, columnWidth);
}
