#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QVector>

// The content of a report grid as the reports build it: texts, merged cells,
// coloured columns and centred rows. A grid view shows it.
class ReportGrid {
public:
    struct Span {
        int row;
        int column;
        int columnSpan;
    };
    struct Colour {
        int column;
        int firstRow;
        int lastRow;
        QColor colour;
    };

    explicit ReportGrid(int columnCount) : m_columnCount(columnCount) {}

    int columnCount() const { return m_columnCount; }
    int rowCount() const { return m_rows.size(); }
    // Rows beyond the new count are dropped with their merges.
    void setRowCount(int rows);

    void setText(int row, int column, const QString& text);
    QString text(int row, int column) const;
    // Writes the texts of a row from column 0 on.
    void setRow(int row, const QStringList& texts);

    // Merges columns first..last of one row into one cell.
    void merge(int row, int first, int last);
    // Merges the whole row and writes its text.
    void mergeRow(int row, const QString& text);
    const QList<Span>& spans() const { return m_spans; }

    void colourColumn(int column, int firstRow, int lastRow, const QColor& colour);
    const QList<Colour>& colours() const { return m_colours; }
    // The colour of a cell's text; invalid when it keeps the default.
    QColor colourAt(int row, int column) const;

    // Title and header rows are centred.
    void centreRows(int firstRow, int lastRow);
    bool isCentred(int row) const;

private:
    int m_columnCount;
    QVector<QStringList> m_rows;
    QList<Span> m_spans;
    QList<Colour> m_colours;
    QList<int> m_centred;
};
