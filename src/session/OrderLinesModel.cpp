/*
 * Keeps the order's lines as cell texts behind a four-column grid whose row 0 is a fixed header,
 * so grid row r maps to m_rows[r - 1]. m_labelRows runs parallel to m_rows, one mark per row, and
 * every insert, removal and reset changes both together. An operator edit leaves setData only as
 * cellEdited; the cell changes when the draft writes it back through setCell, which emits
 * dataChanged. The constructor, setRows and appendBlankRow keep a blank row for the next item.
 */
#include "session/OrderLinesModel.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString& headerText(int column)
{
    static const QString headers[] = {QStringLiteral("品名"), QStringLiteral("数量"),
                                      QStringLiteral("单位"), QStringLiteral("小计")};
    return headers[column];
}

} // namespace

OrderLinesModel::OrderLinesModel(QObject* parent) : QAbstractTableModel(parent)
{
    // A new model shows the header and one blank row, so rowCount() is 2.
    m_rows.append(OrderLine());
    m_labelRows.append(false);
}

int OrderLinesModel::rowCount(const QModelIndex& parent) const
{
    // One more than the stored rows, for the header in grid row 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size()) + 1;
}

int OrderLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const bool header = index.row() == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return header ? QVariant(Qt::AlignCenter) : QVariant();
    case Qt::BackgroundRole:
        return header ? QGuiApplication::palette().button() : QBrush(Qt::white);
    default: return {};
    }
}

Qt::ItemFlags OrderLinesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.row() == 0)
        return Qt::ItemIsEnabled;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
    case NameColumn: return base | Qt::ItemIsEditable;
    case UnitColumn: return base;
    // Quantity and amount open for editing only once the row is a line; the unit column is never
    // edited here.
    default: return isLine(index.row()) ? base | Qt::ItemIsEditable : base;
    }
}

bool OrderLinesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Returning false here leaves the view showing the old text.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString().replace(u'\t', u' ');
    // The cell is not written here: the draft writes it with setCell or refuses it. Unchanged text
    // emits nothing but still counts as accepted.
    if (text != cell(index.row(), index.column()))
        emit cellEdited(index.row(), index.column(), text);
    return true;
}

QString OrderLinesModel::cell(int row, int column) const
{
    if (row == 0)
        return column >= 0 && column < 4 ? headerText(column) : QString();
    if (row < 0 || row > m_rows.size())
        return QString();
    return m_rows[row - 1].cell(column);
}

void OrderLinesModel::setCell(int row, int column, const QString& text)
{
    // Writing the same text is a no-op and emits no dataChanged.
    if (row < 1 || row > m_rows.size() || m_rows[row - 1].cell(column) == text)
        return;
    m_rows[row - 1].setCell(column, text);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

int OrderLinesModel::lineCount() const
{
    int lines = 0;
    for (const OrderLine& row : m_rows)
        lines += row.isLine() ? 1 : 0;
    return lines;
}

bool OrderLinesModel::isLine(int row) const { return row >= 1 && row <= m_rows.size() && m_rows[row - 1].isLine(); }

int OrderLinesModel::firstRowWithoutQuantity() const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].quantity.isEmpty())
            return static_cast<int>(i) + 1;
    }
    return -1;
}

bool OrderLinesModel::isLabelRow(int row) const
{
    return row >= 1 && row <= m_labelRows.size() && m_labelRows[row - 1];
}

void OrderLinesModel::setLabelRow(int row, bool label)
{
    if (row >= 1 && row <= m_labelRows.size())
        m_labelRows[row - 1] = label;
}

void OrderLinesModel::appendBlankRow()
{
    // rowCount() before the append is the new row's grid index; with two stored rows it is 3.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(OrderLine());
    m_labelRows.append(false);
    endInsertRows();
}

void OrderLinesModel::removeGridRow(int row)
{
    if (row < 1 || row > m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row - 1);
    m_labelRows.removeAt(row - 1);
    endRemoveRows();
}

void OrderLinesModel::setRows(const QVector<OrderLine>& rows)
{
    beginResetModel();
    m_rows = rows;
    // This appends the trailing blank row when needed. Every mark is reset, so a reloaded order
    // has no label rows.
    if (m_rows.isEmpty() || m_rows.last().isLine())
        m_rows.append(OrderLine());
    m_labelRows = QVector<bool>(m_rows.size(), false);
    endResetModel();
}
