/*
 * Table model holding one page of customers for the list view, with the four columns shown as
 * display text under horizontal headers. ShowPage and Clear replace every row inside a model
 * reset. SetNameAndAddress edits one row in place and signals only its name and address cells, so
 * a changed customer shows without a reload.
 */
#include "customers/CustomersModel.h"

#include <algorithm>

CustomersModel::CustomersModel(QObject* parent) : QAbstractTableModel(parent) {}

int CustomersModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CustomersModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CustomersModel::data(const QModelIndex& index, int role) const
{
    // Only display text is served, and a row past the end gives an empty value rather than reading
    // out of range.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& r = m_rows[index.row()];
    switch (index.column()) {
    case Id: return r.id;
    case Telephone: return r.telephone;
    case Name: return r.name;
    case Address: return r.address;
    default: return {};
    }
}

QVariant CustomersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The ID column's title is empty; the window hides that column.
    static const char16_t* const titles[ColumnCount] = {u"", u"电话", u"姓名", u"地址"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(titles[section]) : QVariant();
}

void CustomersModel::ShowPage(const QVector<Row>& newestFirst)
{
    beginResetModel();
    // Each row goes to the top of the list, so the page reads oldest first.
    m_rows = newestFirst;
    // Example: a query returning IDs 9, 8, 7 is listed 7, 8, 9 from top to bottom.
    std::reverse(m_rows.begin(), m_rows.end());
    endResetModel();
}

void CustomersModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int CustomersModel::FindTelephone(const QString& telephone) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].telephone == telephone)
            return i;
    return -1;
}

// There is no bounds check, so index must be a valid row, such as a non-negative result of
// FindTelephone.
void CustomersModel::SetNameAndAddress(int index, const QString& name, const QString& address)
{
    m_rows[index].name = name;
    m_rows[index].address = address;
    // Name and Address are adjacent columns, so this range covers exactly the two changed cells.
    emit dataChanged(this->index(index, Name), this->index(index, Address));
}
