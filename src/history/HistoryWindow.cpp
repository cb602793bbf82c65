/*
 * Builds the modal 历史订单 dialog around a HistoryListing. The label, the tree view, the page strip
 * and the status panes all show that listing's state, redrawn by ShowListing on each changed
 * signal or page turn. Menus, buttons and keys call the commands in HistoryCommands.cpp. A change
 * notice from another till reloads the page while keeping the selected order and the scroll
 * position. Closing resets the filter and refreshes the order form's preview.
 */
#include "history/HistoryWindow.h"

#include "common/Dialogs.h"
#include "widgets/ChangeRefresh.h"
#include "widgets/PageStrip.h"
#include "widgets/RecordList.h"
#include "order/OrderForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The width also sets the status panes: each gets a third, 273 pixels.
const QSize kWindowSize(820, 560);

// Column widths of 超级列表框2 as the goods-trade set-up leaves them.
const int kColumnWidths[HistoryListing::ColumnCount] = {0, 50, 160, 50, 50, 0, 100, 70, 250};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    // Without auto default, Enter in the list is not taken by whichever button last had focus.
    button->setAutoDefault(false);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText); // a customer's telephone as typed
    return label;
}

} // namespace

HistoryWindow::HistoryWindow(OrderForm& form, QWidget* owner, bool fromCustomer, const QString& telephone)
    : QDialog(owner), m_form(form), m_listing(form.database())
{
    setObjectName(QStringLiteral("历史订单"));
    setWindowTitle(QStringLiteral("历史订单"));
    resize(kWindowSize);
    BuildControls();
    BuildMenus();
    // Connected before the first load, so that load already fills the label, pages and panes.
    connect(&m_listing, &HistoryListing::changed, this, &HistoryWindow::ShowListing);
    connect(&m_listing, &HistoryListing::readFailed, this,
            [this](const QString& message) { showMessage(this, message, DialogIcon::Warning); });

    // Opened from the customer window, the list stays on that customer: the filter menu and the
    // show-all button are disabled.
    m_filterMenu->setEnabled(!fromCustomer);
    m_showAll->setEnabled(!fromCustomer);
    // An empty telephone falls back to all orders on page 1.
    if (fromCustomer && !telephone.isEmpty()) {
        setWindowTitle(telephone + QStringLiteral(" 的历史订单"));
        m_listing.ApplyFilter(HistoryBrowsing::Customer(telephone));
    } else {
        m_listing.LoadPage(1);
    }
    // Each notice that orders changed reloads the shown page in place.
    RefreshOnChange(this, form.shopChanges(), &ShopChanges::ordersChanged, [this] { ShowOtherTillsChanges(); });
    // The rows are what the window is opened for: Down picks the first.
    m_list->setFocus();
}

void HistoryWindow::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);

    auto* top = new QHBoxLayout;
    m_browsing = makeLabel(this, "透明标签7", kBrowsingAll);
    m_showAll = makeButton(this, "所有数据按钮", QStringLiteral("浏览所有单据"));
    connect(m_showAll, &QPushButton::clicked, this, &HistoryWindow::ShowAllOrders);
    top->addWidget(m_browsing, 1);
    top->addWidget(m_showAll);
    layout->addLayout(top);

    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("超级列表框2"));
    m_list->setModel(&m_listing.rows());
    SetUpRecordList(m_list);
    // Goods trade: no table column; the address gets its room.
    m_listing.rows().setHeaderData(HistoryListing::ColTable, Qt::Horizontal, QString());
    for (int column = 0; column < HistoryListing::ColumnCount; ++column)
        m_list->setColumnWidth(column, kColumnWidths[column]);
    m_list->setColumnHidden(HistoryListing::ColId, true);
    m_list->setColumnHidden(HistoryListing::ColTable, true);
    // Keys in the list go through eventFilter first.
    m_list->installEventFilter(this);
    connect(m_list, &QTreeView::doubleClicked, this, &HistoryWindow::ReopenSelected);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // With no row selected, no menu appears.
        if (PrepareContextMenu())
            m_contextMenu->popup(m_list->viewport()->mapToGlobal(at));
    });
    layout->addWidget(m_list, 1);

    auto* navigation = new QHBoxLayout;
    m_pages = new PageStrip(m_listing.paging(), this);
    // A page turn goes through PagedListing alone and emits no changed signal, so the window
    // redraws here. The old selection is cleared because it belonged to the previous page.
    connect(m_pages, &PageStrip::turned, this, [this] {
        ShowListing();
        m_list->clearSelection();
    });
    navigation->addWidget(m_pages, 1);
    auto* remove = makeButton(this, "按钮2", QStringLiteral("删除"));
    auto* change = makeButton(this, "按钮3", QStringLiteral("修改"));
    auto* save = makeButton(this, "按钮1", QStringLiteral("导出"));
    connect(remove, &QPushButton::clicked, this, &HistoryWindow::DeleteSelected);
    connect(change, &QPushButton::clicked, this, &HistoryWindow::ReopenSelected);
    connect(save, &QPushButton::clicked, this, &HistoryWindow::ExportOrders);
    navigation->addWidget(remove);
    navigation->addWidget(change);
    navigation->addWidget(save);
    layout->addLayout(navigation);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("状态条1"));
    m_statusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_panes[i] = new QLabel(m_statusBar);
        m_panes[i]->setObjectName(QStringLiteral("状态条1_%1").arg(i + 1));
        m_panes[i]->setFixedWidth(kWindowSize.width() / 3);
        m_statusBar->addWidget(m_panes[i]);
    }
    layout->addWidget(m_statusBar);
}

void HistoryWindow::BuildMenus()
{
    m_filterMenu = m_menuBar->addMenu(QStringLiteral("查询条件"));
    m_filterMenu->setObjectName(QStringLiteral("查询条件"));
    m_filterMenu->addAction(QStringLiteral("所有数据"), this, &HistoryWindow::ShowAllOrders);
    m_filterMenu->addSeparator();
    m_filterMenu->addAction(QStringLiteral("指定时间"), this, &HistoryWindow::FilterByDay);
    m_filterMenu->addSeparator();
    m_filterMenu->addAction(QStringLiteral("指定时间段"), this, &HistoryWindow::FilterByPeriod);
    m_filterMenu->addSeparator();
    m_filterMenu->addAction(QStringLiteral("指定客户"), this, &HistoryWindow::FilterByCustomer);
    m_filterMenu->addSeparator();
    m_filterMenu->addAction(QStringLiteral("外卖订单"), this,
                            [this] { m_listing.ApplyFilter(HistoryBrowsing::Delivery()); });
    // The separator is kept so it can be hidden together with the dine-in action.
    QAction* dineInSeparator = m_filterMenu->addSeparator();
    m_dineIn = m_filterMenu->addAction(QStringLiteral("店内用餐"), this,
                                       [this] { m_listing.ApplyFilter(HistoryBrowsing::DineIn()); });
    // Goods trade: the dine-in filter is not offered.
    dineInSeparator->setVisible(false);
    m_dineIn->setVisible(false);

    m_contextMenu = new QMenu(QStringLiteral("菜单"), this);
    m_contextMenu->setObjectName(QStringLiteral("菜单"));
    m_contextMenu->addAction(QStringLiteral("修改"), this, &HistoryWindow::ReopenSelected);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(QStringLiteral("删除"), this, &HistoryWindow::DeleteSelected);
    m_contextMenu->addSeparator();
    m_showCustomer = m_contextMenu->addAction(QStringLiteral("查看该客户的所有订单"), this,
                                              &HistoryWindow::ShowSelectedCustomer);
}

void HistoryWindow::ShowListing()
{
    m_browsing->setText(m_listing.browsingLabel());
    m_pages->ShowPages();
    const QStringList panes = m_listing.statusTexts();
    for (int i = 0; i < 3; ++i)
        m_panes[i]->setText(panes.value(i));
}

void HistoryWindow::ShowOtherTillsChanges()
{
    const int selected = selectedRow();
    // An id of 0 means nothing was selected, and the search below is skipped.
    const qint64 id = selected >= 0 ? m_listing.idAt(selected) : 0;
    const int scrolled = m_list->verticalScrollBar()->value();
    m_listing.Reload();
    int row = -1;
    // The order is looked for by id, because another till may have shifted rows. If it is gone,
    // nothing stays selected.
    for (int r = 0; id != 0 && r < m_listing.rows().rowCount() && row < 0; ++r)
        if (m_listing.idAt(r) == id)
            row = r;
    if (row >= 0)
        selectRow(row);
    // Rebuilding the rows resets the scroll bar, so the earlier value is put back.
    m_list->verticalScrollBar()->setValue(scrolled);
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        // Delete removes the order and the work key reopens it. Keys the list reader has already
        // handled are consumed; all others pass on to the dialog.
        switch (ReadRecordListKey(m_list, *static_cast<QKeyEvent*>(event), HistoryListing::ColNumber)) {
        case RecordListKey::Delete: DeleteSelected(); return true;
        case RecordListKey::Work: ReopenSelected(); return true;
        case RecordListKey::Taken: return true;
        case RecordListKey::Other: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int HistoryWindow::selectedRow() const { return SelectedRecordRow(m_list); }

void HistoryWindow::selectRow(int row)
{
    m_list->clearSelection();
    // An index out of range, such as -1 on an empty page, leaves the list without a selection.
    if (row < 0 || row >= m_listing.rows().rowCount())
        return;
    const QModelIndex index = m_listing.rows().index(row, HistoryListing::ColNumber);
    m_list->setCurrentIndex(index);
    // The whole row is selected, not only the number cell.
    m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(index);
}

void HistoryWindow::done(int result)
{
    // The filter lives as long as the window; the preview shows the form as
    // a reopened order left it.
    m_listing.ResetFilter();
    m_form.RefreshPreview();
    QDialog::done(result);
}

void OpenHistoryWindow(OrderForm& form)
{
    // The window lives on the stack, and exec blocks until it closes.
    HistoryWindow window(form, &form, false);
    window.exec();
}

void OpenHistoryWindowForCustomer(OrderForm& form, QWidget* customerWindow, const QString& telephone)
{
    HistoryWindow window(form, customerWindow, true, telephone);
    window.exec();
}
