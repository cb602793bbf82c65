/*
 * Holds a report grid as plain data: one text row per grid row, each sized to the fixed column
 * count, plus lists of merges, colour ranges and centred row numbers that a view reads later.
 * Reads and writes outside the current size are ignored and never grow the grid, so setRowCount
 * has to come before the texts are written.
 */
#include "reports/ReportGrid.h"

void ReportGrid::setRowCount(int rows)
{
    // New rows start with columnCount empty texts; when the grid grows, existing rows keep their
    // texts.
    m_rows.resize(rows, QStringList(m_columnCount));
    m_spans.removeIf([rows](const Span& s) { return s.row >= rows; });
    m_centred.removeIf([rows](int row) { return row >= rows; });
}

void ReportGrid::setText(int row, int column, const QString& text)
{
    if (row >= 0 && row < rowCount() && column >= 0 && column < m_columnCount)
        m_rows[row][column] = text;
}

QString ReportGrid::text(int row, int column) const
{
    if (row >= 0 && row < rowCount() && column >= 0 && column < m_columnCount)
        return m_rows[row][column];
    return QString();
}

void ReportGrid::setRow(int row, const QStringList& texts)
{
    for (int column = 0; column < texts.size(); ++column)
        setText(row, column, texts[column]);
}

void ReportGrid::merge(int row, int first, int last)
{
    // Every earlier merge in the same row that overlaps first..last is dropped, so merging 0..2
    // after merging 1..1 leaves a single span of 3 columns.
    m_spans.removeIf([&](const Span& s) { return s.row == row && s.column <= last && s.column + s.columnSpan > first; });
    m_spans.append({row, first, last - first + 1});
}

void ReportGrid::mergeRow(int row, const QString& text)
{
    merge(row, 0, m_columnCount - 1);
    setText(row, 0, text);
}

void ReportGrid::colourColumn(int column, int firstRow, int lastRow, const QColor& colour)
{
    m_colours.append({column, firstRow, lastRow, colour});
}

// The last matching range wins, so a colour added later for the same cell replaces an earlier one;
// an invalid QColor means no range covers the cell.
QColor ReportGrid::colourAt(int row, int column) const
{
    QColor found;
    for (const Colour& c : m_colours) {
        if (c.column == column && row >= c.firstRow && row <= c.lastRow)
            found = c.colour;
    }
    return found;
}

void ReportGrid::centreRows(int firstRow, int lastRow)
{
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!m_centred.contains(row))
            m_centred.append(row);
    }
}

bool ReportGrid::isCentred(int row) const { return m_centred.contains(row); }
