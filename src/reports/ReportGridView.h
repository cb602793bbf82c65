#pragma once

class QTableWidget;
class ReportGrid;

// Shows a report grid in a table: texts, merges, colours and centred rows;
// merges of the previous report are undone first.
void ShowReportGrid(QTableWidget* table, const ReportGrid& grid);

// The reports' cursor rule: whenever the current cell changes, the cursor
// moves to column 1 of the same row.
void KeepCursorInSecondColumn(QTableWidget* table);

// A table set up as the report grids are: no headers, read-only, fixed column widths.
void SetUpReportTable(QTableWidget* table, int columnCount, int columnWidth);
