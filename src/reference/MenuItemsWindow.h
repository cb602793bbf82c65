#pragma once

#include <QDialog>

class Connection;
class MenuItemsModel;
class QMenu;
class QTreeView;
class ShopChanges;

// 菜单设置, shown as 商品设置: the list of every item of 菜单 with add,
// modify and delete.
class MenuItemsWindow : public QDialog {
    Q_OBJECT
public:
    // With `changes`, items other tills add, change or delete show while it is open.
    MenuItemsWindow(Connection& db, QWidget* parent, ShopChanges* changes = nullptr);

    MenuItemsModel& model() { return *m_model; }
    QTreeView* list() const { return m_list; }
    // The selected row; -1 when none.
    int selectedRow() const;
    void SelectRow(int row);

    void OpenAddDialog();
    void OpenModifyDialog();
    void DeleteSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list read again, keeping the selected item (by its code) and the
    // scroll position.
    void ShowOtherTillsChanges();

    Connection& m_db;
    MenuItemsModel* m_model;
    QTreeView* m_list;
    QMenu* m_popup;
};

// Opens 菜单设置 modally and returns once it has closed.
void OpenMenuItemsWindow(Connection& db, QWidget* parent, ShopChanges* changes = nullptr);
