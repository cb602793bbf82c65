#pragma once

#include <QAbstractTableModel>
#include <QVector>

class MenuStore;

// One row of the item list as shown: every field as text, the price as the
// decimal text of its number.
struct MenuItemRow {
    QString code;    // 代码
    QString letters; // 字母
    QString name;    // 菜名
    QString price;   // 价格
    QString unit;    // 单位
    QString barcode = {}; // 条码
};

// The rows of 菜单设置's list: every row of 菜单 in table order. Column 0 is
// an empty hidden column; 1 to 6 are code, letters, name, price, unit and barcode.
class MenuItemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Hidden, Code, Letters, Name, Price, Unit, Barcode, ColumnCount };

    explicit MenuItemsModel(QObject* parent = nullptr);

    // Listing: empties the list and appends every row of 菜单.
    void Load(MenuStore& store);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const MenuItemRow& row(int index) const { return m_rows[index]; }
    // The first row whose code (or name) equals the text exactly; -1 when none.
    int FindCode(const QString& code) const;
    int FindName(const QString& name) const;
    // The first row other than `except` with this barcode; -1 when none or the barcode is empty.
    int FindBarcode(const QString& barcode, int except = -1) const;

    int AppendRow(const MenuItemRow& row);
    void SetRow(int index, const MenuItemRow& row);
    void RemoveRow(int index);

private:
    QVector<MenuItemRow> m_rows;
};
