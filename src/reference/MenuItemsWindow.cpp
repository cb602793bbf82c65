/*
 * Shows the item list in a modal window with delete, modify and add buttons, and with a context
 * menu, double-click and the Delete key as other ways to reach them. The model is loaded from the
 * store when the window opens and reloaded on each item change, keeping the selection and the
 * scroll position. Add and modify open MenuItemDialog on the same model and connection, and the
 * dialog calls SelectRow to show the row it touched.
 */
#include "reference/MenuItemsWindow.h"

#include "widgets/ChangeRefresh.h"
#include "widgets/RecordList.h"
#include "common/Dialogs.h"
#include "reference/MenuItemDialog.h"
#include "reference/MenuItemEditing.h"
#include "reference/MenuItemsModel.h"
#include "storage/MenuStore.h"
#include "storage/Connection.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

MenuItemsWindow::MenuItemsWindow(Connection& db, QWidget* parent, ShopChanges* changes)
    : QDialog(parent), m_db(db), m_model(new MenuItemsModel(this)), m_list(new QTreeView(this)),
      m_popup(new QMenu(this))
{
    setObjectName(QStringLiteral("菜单设置"));
    setWindowTitle(QStringLiteral("商品设置"));
    setModal(true);
    resize(630, 480);

    m_list->setObjectName(QStringLiteral("超级列表框1"));
    SetUpRecordList(m_list);
    m_list->setModel(m_model);
    m_list->header()->setStretchLastSection(false);
    // One width per model column, the hidden column first, so the array has ColumnCount entries.
    const int widths[] = {0, 90, 80, 130, 100, 50, 110};
    for (int column = 0; column < MenuItemsModel::ColumnCount; ++column)
        m_list->setColumnWidth(column, widths[column]);
    m_list->setColumnHidden(MenuItemsModel::Hidden, true);
    m_list->installEventFilter(this);

    auto* deleteButton = new QPushButton(QStringLiteral("删除"), this);
    deleteButton->setObjectName(QStringLiteral("按钮2"));
    auto* modifyButton = new QPushButton(QStringLiteral("修改"), this);
    modifyButton->setObjectName(QStringLiteral("按钮3"));
    auto* addButton = new QPushButton(QStringLiteral("添加"), this);
    addButton->setObjectName(QStringLiteral("按钮1"));
    // With autoDefault off, Enter never presses one of these buttons.
    for (QPushButton* button : {deleteButton, modifyButton, addButton})
        button->setAutoDefault(false);
    connect(deleteButton, &QPushButton::clicked, this, &MenuItemsWindow::DeleteSelected);
    connect(modifyButton, &QPushButton::clicked, this, &MenuItemsWindow::OpenModifyDialog);
    connect(addButton, &QPushButton::clicked, this, &MenuItemsWindow::OpenAddDialog);

    m_popup->setObjectName(QStringLiteral("菜单"));
    m_popup->setTitle(QStringLiteral("菜单"));
    m_popup->addAction(QStringLiteral("修改"), this, &MenuItemsWindow::OpenModifyDialog);
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("删除"), this, &MenuItemsWindow::DeleteSelected);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu appears only when a row is selected, because both of its actions need one.
        if (selectedRow() >= 0)
            m_popup->popup(m_list->viewport()->mapToGlobal(at));
    });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            OpenModifyDialog();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(deleteButton);
    buttons->addWidget(modifyButton);
    buttons->addWidget(addButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    MenuStore store(m_db);
    m_model->Load(store);
    RefreshOnChange(this, changes, &ShopChanges::itemsChanged, [this] { ShowOtherTillsChanges(); });
}

void MenuItemsWindow::ShowOtherTillsChanges()
{
    const int selected = selectedRow();
    // The selection is remembered by code, not by index, because after the reload the item can be
    // at another row.
    const QString code = selected >= 0 ? m_model->row(selected).code : QString();
    const int scrolled = m_list->verticalScrollBar()->value();
    MenuStore store(m_db);
    m_model->Load(store);
    if (selected >= 0)
        SelectRow(m_model->FindCode(code));
    // The scroll position is restored after the selection, because selecting may scroll the row
    // into view.
    m_list->verticalScrollBar()->setValue(scrolled);
}

int MenuItemsWindow::selectedRow() const { return SelectedRecordRow(m_list); }

void MenuItemsWindow::SelectRow(int row) { SelectRecordRow(m_list, row, MenuItemsModel::Code); }

void MenuItemsWindow::OpenAddDialog()
{
    // The dialog lives on the stack and exec() blocks, so its references to the model and the
    // connection stay valid for its whole life.
    MenuItemDialog dialog(MenuItemDialog::Mode::Add, *m_model, m_db, this,
                          [this](int row) { SelectRow(row); });
    dialog.exec();
}

void MenuItemsWindow::OpenModifyDialog()
{
    const int row = selectedRow();
    if (row < 0) {
        showMessage(this, QStringLiteral("请选择要修改的项目。"), DialogIcon::Information);
        return;
    }
    MenuItemDialog dialog(MenuItemDialog::Mode::Modify, *m_model, m_db, this,
                          [this](int changed) { SelectRow(changed); });
    // The boxes start from the selected row; ModifyMenuItem later finds that row again by its
    // name.
    dialog.ShowRow(m_model->row(row));
    dialog.exec();
}

void MenuItemsWindow::DeleteSelected()
{
    const int row = selectedRow();
    if (row < 0) {
        showMessage(this, QStringLiteral("请选择要删除的项目。"), DialogIcon::Information);
        return;
    }
    // Nothing is deleted unless the operator answers yes to a question that names the item.
    if (!askYesNo(this, QStringLiteral("是否删除：") + m_model->row(row).name + QStringLiteral(" ?")))
        return;
    MenuStore store(m_db);
    int next = -1;
    if (!DeleteMenuItemRow(*m_model, store, row, next)) {
        // The operator must not take a failed delete for done.
        showMessage(this, QStringLiteral("删除失败。"), DialogIcon::Information);
        return;
    }
    // next is -1 when the list is now empty.
    SelectRow(next);
    showMessage(this, QStringLiteral("处理成功。"), DialogIcon::None);
}

bool MenuItemsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The check is on key release and skips auto-repeated events, so holding Delete asks only
    // once; the event still goes on to the list.
    if (watched == m_list && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
        && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        DeleteSelected();
    return QDialog::eventFilter(watched, event);
}

void OpenMenuItemsWindow(Connection& db, QWidget* parent, ShopChanges* changes)
{
    // Runs the window modally; it is destroyed when exec() returns.
    MenuItemsWindow window(db, parent, changes);
    window.exec();
}
