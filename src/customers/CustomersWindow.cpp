/*
 * Builds and runs the modal 客户设置 window: a search row, the customer list, the page strip, the
 * action buttons and a count in the status bar. Every page load goes through CustomerListing's
 * PagedListing and is then shown by ShowPageLoad, which updates the count and the page strip and
 * reports a read failure once. Search and BrowseAll rewrite the shared CustomerFilter that the
 * listing reads, then load page 1. Add and change run a CustomerDialog whose hooks either reload
 * the page or patch the changed row in the model. With a ShopChanges, changes from other tills
 * reload the current page without a message, keeping the selection and the scroll position.
 */
#include "customers/CustomersWindow.h"

#include "widgets/RecordList.h"
#include "common/Dialogs.h"
#include "common/LogCategories.h"
#include "customers/CustomerDialog.h"
#include "customers/CustomerListing.h"
#include "customers/CustomersModel.h"
#include "widgets/ChangeRefresh.h"
#include "widgets/PageStrip.h"
#include "storage/CustomerStore.h"
#include "storage/Connection.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Enter belongs to the search and page boxes, never to a default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Initialisation follows member order: m_model exists before m_listing takes *m_model, and
// m_listing before m_pages takes its paging().
CustomersWindow::CustomersWindow(Connection& db, CustomerFilter& customerSearch, QWidget* parent,
                                 OpenOrders openOrders, ShopChanges* changes)
    : QDialog(parent), m_db(db), m_searchFilter(customerSearch), m_openOrders(std::move(openOrders)),
      m_model(new CustomersModel(this)), m_listing(std::make_unique<CustomerListing>(db, customerSearch, *m_model)),
      m_list(new QTreeView(this)), m_search(new QLineEdit(this)),
      m_pages(new PageStrip(m_listing->paging(), this)), m_countPane(new QLabel(this)),
      m_status(new QStatusBar(this)), m_popup(new QMenu(this))
{
    setObjectName(QStringLiteral("客户设置"));
    setWindowTitle(QStringLiteral("客户设置"));
    setModal(true);
    resize(600, 560);

    m_search->setObjectName(QStringLiteral("编辑框2"));
    connect(m_search, &QLineEdit::returnPressed, this, &CustomersWindow::Search);
    QPushButton* search = makeButton(this, QStringLiteral("查找"), QStringLiteral("查找"));
    connect(search, &QPushButton::clicked, this, &CustomersWindow::Search);
    QPushButton* all = makeButton(this, QStringLiteral("跳到_2"), QStringLiteral("浏览所有客户"));
    connect(all, &QPushButton::clicked, this, &CustomersWindow::BrowseAll);

    m_list->setObjectName(QStringLiteral("超级列表框2"));
    SetUpRecordList(m_list);
    m_list->setModel(m_model);
    m_list->header()->setStretchLastSection(false);
    // One width per column in Column order. ID gets 0 and is also hidden below.
    const int widths[] = {0, 160, 80, 270};
    for (int column = 0; column < CustomersModel::ColumnCount; ++column)
        m_list->setColumnWidth(column, widths[column]);
    m_list->setColumnHidden(CustomersModel::Id, true);
    // The filter lets eventFilter take the list's keys before the view handles them.
    m_list->installEventFilter(this);
    // A double-click on empty space gives an invalid index and opens nothing.
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            OpenChangeDialog();
    });

    m_popup->setObjectName(QStringLiteral("菜单"));
    m_popup->setTitle(QStringLiteral("菜单"));
    m_popup->addAction(QStringLiteral("修改"), this, &CustomersWindow::OpenChangeDialog);
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("删除"), this, &CustomersWindow::DeleteSelected);
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("查看该客户的所有订单"), this, &CustomersWindow::OpenOrdersOfCustomer);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu opens only while a customer is selected, so its actions always have a row to
        // work on.
        if (selectedRow() >= 0)
            m_popup->popup(m_list->viewport()->mapToGlobal(at));
    });

    // A turn in the page strip has already loaded its page, so only the results are shown here.
    connect(m_pages, &PageStrip::turned, this, &CustomersWindow::ShowPageLoad);

    QPushButton* remove = makeButton(this, QStringLiteral("按钮2"), QStringLiteral("删除"));
    QPushButton* change = makeButton(this, QStringLiteral("按钮3"), QStringLiteral("修改"));
    QPushButton* add = makeButton(this, QStringLiteral("按钮1"), QStringLiteral("添加"));
    connect(remove, &QPushButton::clicked, this, &CustomersWindow::DeleteSelected);
    connect(change, &QPushButton::clicked, this, &CustomersWindow::OpenChangeDialog);
    connect(add, &QPushButton::clicked, this, &CustomersWindow::OpenAddDialog);

    m_status->setObjectName(QStringLiteral("状态条1"));
    m_status->setSizeGripEnabled(false);
    m_countPane->setObjectName(QStringLiteral("状态条1_1"));
    m_status->addWidget(m_countPane);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("查找(输入客户电话或姓名)："), this));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(search);
    searchRow->addWidget(all);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(remove);
    buttons->addWidget(change);
    buttons->addWidget(add);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    // Tab walks the window as it reads: search, list, pages, buttons.
    QList<QWidget*> tabOrder = {m_search, search, all, m_list};
    // The page strip's own widgets sit between the list and the buttons.
    tabOrder += m_pages->tabChain();
    tabOrder += {remove, change, add};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // After the resize to 600 the window is 600 wide, so the count pane gets 300 pixels.
    m_countPane->setFixedWidth(width() / 2);
    int first = 1;
    // Page 1 is loaded before the window shows, so it opens on the first page of whatever search
    // was last set.
    Page([&first](PagedListing& p) { p.Load(first); });
    // Other tills' changes go to ShowOtherTillsChanges, not to a plain reload, so the selection
    // and the scroll position survive.
    RefreshOnChange(this, changes, &ShopChanges::customersChanged, [this] { ShowOtherTillsChanges(); });
}

CustomersWindow::~CustomersWindow() = default;

template <typename Command>
void CustomersWindow::Page(Command command)
{
    // ShowPageLoad follows every command, so the labels and any read failure reflect this load
    // even when it failed.
    command(m_listing->paging());
    ShowPageLoad();
}

void CustomersWindow::ShowPageLoad()
{
    m_countPane->setText(m_listing->countText());
    m_pages->ShowPages();
    const QString failure = m_listing->takeReadFailure();
    if (!failure.isEmpty())
        showMessage(this, failure, DialogIcon::Warning);
}

void CustomersWindow::ReloadCurrentPage()
{
    // A list that showed nothing has no page to reload: a customer added to
    // it is shown on page 1.
    Page([](PagedListing& p) {
        // Example: after an add to an empty list currentPage() is 0, so page 1 is loaded.
        int page = p.currentPage() > 0 ? p.currentPage() : 1;
        p.Load(page);
    });
}

void CustomersWindow::ShowOtherTillsChanges()
{
    // The telephone and the scroll position are captured first, because the reload resets the
    // model, which drops both.
    const QString telephone = selectedTelephone();
    const int scrolled = m_list->verticalScrollBar()->value();
    // std::max keeps an empty list, whose current page is 0, loading page 1.
    int page = std::max(1, m_listing->paging().currentPage());
    m_listing->paging().Load(page);
    // The failure is taken and discarded: this reload is not the operator's doing, so no message
    // box interrupts them.
    m_listing->takeReadFailure();
    m_countPane->setText(m_listing->countText());
    m_pages->ShowPages();
    if (!telephone.isEmpty())
        SelectRow(m_model->FindTelephone(telephone));
    m_list->verticalScrollBar()->setValue(scrolled);
}

int CustomersWindow::selectedRow() const { return SelectedRecordRow(m_list); }

void CustomersWindow::SelectRow(int row) { SelectRecordRow(m_list, row, CustomersModel::Telephone); }

QString CustomersWindow::selectedTelephone() const
{
    const int row = selectedRow();
    return row < 0 ? QString() : m_model->row(row).telephone;
}

void CustomersWindow::Search()
{
    // The text is used untrimmed; only a completely empty box is refused.
    const QString text = m_search->text();
    if (text.isEmpty()) {
        showMessage(this, QStringLiteral("请输入需要查找的客户电话或姓名。"), DialogIcon::Information,
                    QStringLiteral("提示"));
        return;
    }
    // Writing through the reference changes the filter CustomerListing reads on its next load, and
    // it stays set after the window closes.
    m_searchFilter = CustomerFilter{text};
    int first = 1;
    Page([&first](PagedListing& p) { p.Load(first); });
}

void CustomersWindow::BrowseAll()
{
    m_search->clear();
    m_searchFilter = CustomerFilter{};
    int first = 1;
    Page([&first](PagedListing& p) { p.Load(first); });
}

void CustomersWindow::OpenAddDialog()
{
    // The hooks capture this, which outlives the dialog because exec returns before this function
    // does.
    CustomerDialog dialog(CustomerDialog::Mode::Add, m_db, this,
                          {[this] { ReloadCurrentPage(); },
                           [this](const CustomerInput& input) { ShowChanged(input); }});
    dialog.exec();
}

void CustomersWindow::OpenChangeDialog()
{
    const int row = selectedRow();
    if (row < 0) {
        showMessage(this, QStringLiteral("请选择要修改的项目。"), DialogIcon::Information);
        return;
    }
    CustomerDialog dialog(CustomerDialog::Mode::Change, m_db, this,
                          {[this] { ReloadCurrentPage(); },
                           [this](const CustomerInput& input) { ShowChanged(input); }});
    // The row is read before exec: a reload during the dialog replaces the model's rows and would
    // leave this reference dangling.
    const CustomersModel::Row& customer = m_model->row(row);
    dialog.ShowCustomer(customer.telephone, customer.name, customer.address);
    dialog.exec();
}

void CustomersWindow::ShowChanged(const CustomerInput& input)
{
    // Only a customer on the current page is patched; any other change leaves the list as it is.
    const int row = m_model->FindTelephone(input.telephone);
    if (row < 0)
        return;
    m_model->SetNameAndAddress(row, input.name, input.address);
    SelectRow(row);
}

void CustomersWindow::DeleteSelected()
{
    const int row = selectedRow();
    if (row < 0) {
        showMessage(this, QStringLiteral("请选择要删除的项目。"), DialogIcon::Information);
        return;
    }
    // A copy, so the values stay valid if the model is reset while the question box is open.
    const CustomersModel::Row customer = m_model->row(row);
    if (!askYesNo(this, QStringLiteral("客户电话：") + customer.telephone + QStringLiteral("\r\n客户姓名：")
                            + customer.name + QStringLiteral("\r\n客户地址：") + customer.address
                            + QStringLiteral("\r\n\r\n是否删除该客户？")))
        return;
    // The delete is keyed by telephone, not by the hidden ID.
    if (!CustomerStore(m_db).DeleteCustomer(customer.telephone)) {
        // The operator must not take a failed delete for done.
        qCWarning(lcCustomers) << "customer not deleted:" << m_db.lastError();
        showMessage(this, QStringLiteral("删除失败。"), DialogIcon::Information);
        return;
    }
    ReloadCurrentPage();
    // Keeps the selection near the deleted row. Example: deleting row 4, the last of 5, leaves 4
    // rows after the reload, so 4 < 4 fails and row 3 is selected.
    SelectRow(row < m_model->rowCount() ? row : m_model->rowCount() - 1);
    // Reported only after the reload, so the list already shows the result when the message
    // appears.
    showMessage(this, QStringLiteral("处理成功。"), DialogIcon::None);
}

void CustomersWindow::OpenOrdersOfCustomer()
{
    // Nothing happens without a selection. Otherwise the telephone goes to the OpenOrders
    // callback, with this window as owner.
    if (selectedRow() >= 0)
        m_openOrders(this, selectedTelephone());
}

bool CustomersWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        // ReadRecordListKey maps the key press to an action. Taken keys are swallowed with no
        // action, and Other falls through to the default handling.
        switch (ReadRecordListKey(m_list, *static_cast<QKeyEvent*>(event), CustomersModel::Telephone)) {
        case RecordListKey::Delete: DeleteSelected(); return true;
        case RecordListKey::Work: OpenChangeDialog(); return true;
        case RecordListKey::Taken: return true;
        case RecordListKey::Other: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OpenCustomersWindow(Connection& db, CustomerFilter& search, QWidget* parent, CustomersWindow::OpenOrders openOrders,
                         ShopChanges* changes)
{
    CustomersWindow window(db, search, parent, std::move(openOrders), changes);
    // exec blocks until the window closes, and the window is destroyed when this function returns.
    window.exec();
}
