#pragma once

#include "storage/OrderRecord.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

// The rows of 高级表格1: the header row "品名" "数量" "单位" "小计", the
// order's lines, and one blank row at the end into which the next item goes.
// It holds texts only; the arithmetic is OrderDraft's. Which cells the
// operator may edit is decided here, by flags(), each time an edit starts.
class OrderLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The stored column lengths of 菜名 and 单位.
    static constexpr int kNameLength = 32;
    static constexpr int kUnitLength = 8;

    explicit OrderLinesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The operator's edit: handed on with cellEdited, for the draft to
    // write it and run its rules (or refuse it).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Cell texts by grid row (row 0 is the header) and column.
    QString cell(int row, int column) const;
    // A write by the program: no cellEdited.
    void setCell(int row, int column, const QString& text);
    // Rows below the header, blank rows included.
    const QVector<OrderLine>& rows() const { return m_rows; }
    int lineCount() const;
    bool isLine(int row) const;
    // The first row from the top whose quantity is empty; -1 when none.
    int firstRowWithoutQuantity() const;
    // A row read from a scale label: its quantity and amount stand as the
    // label gave them, to the gram and the fen, until the operator edits it.
    bool isLabelRow(int row) const;
    void setLabelRow(int row, bool label);

    void appendBlankRow();
    void removeGridRow(int row);
    // Header, the given rows, and one blank row when the last is a line.
    void setRows(const QVector<OrderLine>& rows);

signals:
    void cellEdited(int row, int column, const QString& text);

private:
    QVector<OrderLine> m_rows;
    // One mark per row of m_rows; the mark is the session's, never stored.
    QVector<bool> m_labelRows;
};
