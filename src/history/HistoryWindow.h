#pragma once

#include "history/HistoryListing.h"

#include <QDialog>

class OrderForm;
class PageStrip;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTreeView;

// 历史订单: the stored orders page by page, with filters, delete, reopen
// on the order form and CSV export. Modal.
class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    // `owner` is the order form, or the customer window showing the orders
    // of `telephone` (then the filters are not offered).
    HistoryWindow(OrderForm& form, QWidget* owner, bool fromCustomer, const QString& telephone = QString());

    HistoryListing& listing() { return m_listing; }
    QTreeView* list() const { return m_list; }
    QMenu* filterMenu() const { return m_filterMenu; }
    QMenu* contextMenu() const { return m_contextMenu; }
    QPushButton* showAllButton() const { return m_showAll; }

    // The commands of the window.
    void ShowAllOrders();
    void FilterByDay();
    void FilterByPeriod();
    void FilterByCustomer();
    void ShowSelectedCustomer();
    void DeleteSelected();
    void ReopenSelected();
    void ExportOrders();
    // Prepares the context menu for the selected row; false with none selected.
    bool PrepareContextMenu();

    // The selected row of the list; -1 when none.
    int selectedRow() const;
    void selectRow(int row);

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void ShowListing();
    // Another till changed orders: the page is read again, keeping the
    // selected order and the scroll position.
    void ShowOtherTillsChanges();

    OrderForm& m_form;
    HistoryListing m_listing;
    QTreeView* m_list = nullptr;
    QLabel* m_browsing = nullptr;
    QPushButton* m_showAll = nullptr;
    PageStrip* m_pages = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_panes[3] = {};
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_filterMenu = nullptr;
    QAction* m_dineIn = nullptr;
    QMenu* m_contextMenu = nullptr;
    QAction* m_showCustomer = nullptr;
};

// From the order form's toolbar.
void OpenHistoryWindow(OrderForm& form);
// From the customer window: the orders of the customer with this telephone
// (all orders when it is empty), without the filter menu.
void OpenHistoryWindowForCustomer(OrderForm& form, QWidget* customerWindow, const QString& telephone);
