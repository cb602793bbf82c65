#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class CustomerListing;
class CustomersModel;
class Connection;
class PageStrip;
struct CustomerFilter;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTreeView;
class ShopChanges;
struct CustomerInput;

// 客户设置: the customers of 客户 page by page, search by name or telephone,
// add, change and delete.
class CustomersWindow : public QDialog {
    Q_OBJECT
public:
    // Opens the order history of one customer, owned by this window.
    using OpenOrders = std::function<void(QWidget* owner, const QString& telephone)>;

    // `search` is the customer search, which outlives the window: it is
    // changed only by "查找" and "浏览所有客户", so reopening the window lists
    // the last search's result.
    // With `changes`, customers other tills add or change show while it is open.
    CustomersWindow(Connection& db, CustomerFilter& search, QWidget* parent, OpenOrders openOrders,
                    ShopChanges* changes = nullptr);
    ~CustomersWindow() override;

    CustomersModel& model() { return *m_model; }
    QTreeView* list() const { return m_list; }
    int selectedRow() const;
    void SelectRow(int row);
    // The selected customer's telephone (column 1); empty when none.
    QString selectedTelephone() const;

    void Search();
    void BrowseAll();
    void OpenAddDialog();
    void OpenChangeDialog();
    void DeleteSelected();
    void OpenOrdersOfCustomer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a page command of the listing and shows its outcome.
    template <typename Command>
    void Page(Command command);
    // The count and the page labels as the last page load left them, and
    // why its read failed, told once.
    void ShowPageLoad();
    void ReloadCurrentPage();
    void ShowChanged(const CustomerInput& input);
    // The page read again, keeping the selected customer and the scroll
    // position; a read that fails keeps what the list showed, untold.
    void ShowOtherTillsChanges();

    Connection& m_db;
    CustomerFilter& m_searchFilter;
    OpenOrders m_openOrders;
    CustomersModel* m_model;
    std::unique_ptr<CustomerListing> m_listing;
    QTreeView* m_list;
    QLineEdit* m_search;
    PageStrip* m_pages;
    QLabel* m_countPane;
    QStatusBar* m_status;
    QMenu* m_popup;
};

// Opens 客户设置 modally and returns once it has closed.
void OpenCustomersWindow(Connection& db, CustomerFilter& search, QWidget* parent, CustomersWindow::OpenOrders openOrders,
                         ShopChanges* changes = nullptr);
