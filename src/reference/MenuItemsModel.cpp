/*
 * Holds the item list as text rows for a table view. Load replaces all rows from the store inside
 * a model reset, while AppendRow, SetRow and RemoveRow change one row each and send the matching
 * insert, change or remove notification. The Find methods search the rows in list order.
 */
#include "reference/MenuItemsModel.h"

#include "common/Numbers.h"
#include "storage/MenuStore.h"

MenuItemsModel::MenuItemsModel(QObject* parent) : QAbstractTableModel(parent) {}

void MenuItemsModel::Load(MenuStore& store)
{
    // Read before beginResetModel, so the view is in reset only while the rows are swapped.
    const QVector<MenuItem> items = store.LoadMenuItems();
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(items.size());
    for (const MenuItem& item : items)
        m_rows.push_back({item.code, item.letters, item.name, singleToText(item.price), item.unit, item.barcode});
    endResetModel();
}

int MenuItemsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MenuItemsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MenuItemsModel::data(const QModelIndex& index, int role) const
{
    // Only display text is given; the hidden column falls to the default case and shows an empty
    // string.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const MenuItemRow& r = m_rows[index.row()];
    switch (index.column()) {
    case Code: return r.code;
    case Letters: return r.letters;
    case Name: return r.name;
    case Price: return r.price;
    case Unit: return r.unit;
    case Barcode: return r.barcode;
    default: return QString();
    }
}

QVariant MenuItemsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The shop sells goods, so the name column reads 品名 rather than 菜名.
    static const char16_t* const titles[ColumnCount] = {u"", u"数字代号", u"字母代号", u"品名", u"价格", u"单位", u"条码"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(titles[section]) : QVariant();
}

int MenuItemsModel::FindCode(const QString& code) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].code == code)
            return i;
    return -1;
}

int MenuItemsModel::FindName(const QString& name) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].name == name)
            return i;
    return -1;
}

int MenuItemsModel::FindBarcode(const QString& barcode, int except) const
{
    // An empty barcode matches nothing, so items without a barcode never clash.
    if (barcode.isEmpty())
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (i != except && m_rows[i].barcode == barcode)
            return i;
    return -1;
}

int MenuItemsModel::AppendRow(const MenuItemRow& row)
{
    const int index = int(m_rows.size());
    beginInsertRows(QModelIndex(), index, index);
    m_rows.push_back(row);
    endInsertRows();
    return index;
}

void MenuItemsModel::SetRow(int index, const MenuItemRow& row)
{
    // index must be an existing row; the change is announced over all columns, from the hidden one
    // to the barcode.
    m_rows[index] = row;
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

void MenuItemsModel::RemoveRow(int index)
{
    // index must be an existing row; it is not checked here.
    beginRemoveRows(QModelIndex(), index, index);
    m_rows.removeAt(index);
    endRemoveRows();
}
