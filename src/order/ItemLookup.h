#pragma once

#include "session/MenuCatalogue.h"
#include "storage/MenuStore.h"

#include <QObject>

class Connection;
class OrderLines;
class QWidget;
struct OrderFormControls;
class PickListModel;

// The code box 编辑框_项目代号 and the pick list 超级列表框2: items are found
// by numeric or letter code and added to the grid with a quantity.
class ItemLookup : public QObject {
    Q_OBJECT
public:
    ItemLookup(QWidget& form, OrderFormControls& ui, Connection& db, OrderLines& lines);

    void LoadMenuCatalogue();
    // The catalogue read again while the form is in use (another till
    // changed the items): the pick list keeps the item it had selected.
    void RefreshMenuCatalogue();
    void FilterPickList();
    void AddSelectedItem();
    // A scale label or an item's barcode in the code box adds its line; false
    // when the text is neither, so it is looked up as a typed code.
    bool AddScannedItem();
    const MenuCatalogue& catalogue() const { return m_catalogue; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks the quantity of the item and adds its line.
    void AskQuantityAndAdd(const QString& name);
    // Moves the pick list's selection by one row, staying within the list.
    void MoveSelection(int step);
    void SelectRow(int row);

    QWidget& m_form;
    OrderFormControls& m_ui;
    Connection& m_db;
    OrderLines& m_lines;
    QVector<MenuItem> m_items; // as last read, for scans by barcode
    MenuCatalogue m_catalogue; // the same items, for codes typed
    PickListModel* m_pickList = nullptr;
};
