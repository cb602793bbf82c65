/*
 * Connects the code box to the pick list and the order lines. Each text change in the code box
 * filters the catalogue into the pick list model, which holds catalogue entry indices, and selects
 * the first row. Up and Down in the code box move that selection. Enter first tries the text as a
 * scan and otherwise adds the selected item. Enter or a double click in the list adds the selected
 * item. Every quantity prompt adds its line from its callback and gives the focus back to the code
 * box.
 */
#include "order/ItemLookup.h"

#include "common/Dialogs.h"
#include "order/OrderFormControls.h"
#include "order/OrderLines.h"
#include "session/PickListModel.h"
#include "scanning/ScanReader.h"
#include "storage/MenuStore.h"
#include "storage/SettingsStore.h"
#include "storage/Connection.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

ItemLookup::ItemLookup(QWidget& form, OrderFormControls& ui, Connection& db, OrderLines& lines)
    : m_form(form), m_ui(ui), m_db(db), m_lines(lines)
{
    QTreeView* list = ui.超级列表框2;
    // The model reads m_catalogue by reference, so refilling the catalogue without refiltering
    // leaves stale rows.
    m_pickList = new PickListModel(m_catalogue, this); // goes with the catalogue it reads
    list->setModel(m_pickList);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setItemsExpandable(false);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The five columns fit the list's width, the vertical scroll bar
    // included; the unit column takes what is left.
    list->header()->setStretchLastSection(true);
    list->header()->setMinimumSectionSize(8);
    // Code, two middle columns, name, and a unit column that stretches over whatever width
    // remains.
    const int widths[] = {8, 64, 76, 150, 56};
    for (int column = 0; column < 5; ++column)
        list->setColumnWidth(column, widths[column]);
    // One filter serves both the list and the code box, and eventFilter tells them apart by
    // `watched`.
    list->installEventFilter(this);

    ui.编辑框_项目代号->installEventFilter(this);
    connect(ui.编辑框_项目代号, &QLineEdit::textChanged, this, &ItemLookup::FilterPickList);
    connect(list, &QAbstractItemView::doubleClicked, this, &ItemLookup::AddSelectedItem);
}

void ItemLookup::LoadMenuCatalogue()
{
    QVector<MenuItem> items = MenuStore(m_db).LoadMenuItems();
    // A read that failed keeps the items the form has: keying goes on.
    if (items.isEmpty() && m_db.lastFailure() != StorageFailure::None)
        return;
    m_items = std::move(items);
    m_catalogue.fill(m_items);
    QStringList names = m_catalogue.names;
    // The grid's name drop-down offers each name once, in the order of its first occurrence.
    names.removeDuplicates();
    m_lines.SetNameChoices(names);
    // The rows on show point into the old catalogue.
    FilterPickList();
}

void ItemLookup::RefreshMenuCatalogue()
{
    const QModelIndex current = m_ui.超级列表框2->currentIndex();
    // Remembered by name, because entry indices change with the new catalogue. If the name is not
    // found again, row 0 chosen by FilterPickList stays selected.
    const QString selected =
        current.isValid() ? m_catalogue.names.value(m_pickList->entryAt(current.row())) : QString();
    LoadMenuCatalogue();
    for (int row = 0; row < m_pickList->rowCount(); ++row) {
        if (m_catalogue.names.value(m_pickList->entryAt(row)) == selected) {
            SelectRow(row);
            return;
        }
    }
}

void ItemLookup::FilterPickList()
{
    const QString text = m_ui.编辑框_项目代号->text().trimmed();
    // Empty text shows no rows, so SelectRow(0) below finds no valid index and selects nothing.
    m_pickList->setEntries(text.isEmpty() ? QVector<qsizetype>()
                                          : MatchingEntries(m_catalogue, text));
    SelectRow(0);
}

void ItemLookup::AddSelectedItem()
{
    OrderFormControls& ui = m_ui;
    const QModelIndex current = ui.超级列表框2->currentIndex();
    // A current row that is no longer selected does not count, so nothing is added.
    if (!current.isValid() || !ui.超级列表框2->selectionModel()->isRowSelected(current.row()))
        return;
    AskQuantityAndAdd(m_catalogue.names.value(m_pickList->entryAt(current.row())));
}

void ItemLookup::AskQuantityAndAdd(const QString& name)
{
    OrderFormControls& ui = m_ui;
    // The line is added as the quantity is given, so the next code, typed
    // behind it however fast, finds the code box ready for it.
    Dialogs::current().prompt(&m_form, QStringLiteral("菜品选择"),
                              QStringLiteral("请输入菜品：") + name
                                  + QStringLiteral(" 的数量。\r\n\r\n按 Esc键 取消选择。"),
                              QStringLiteral("1"), true, [this, &ui, &name](const QString& quantity) {
                                  // When AddLine refuses the quantity, the focus stays where the
                                  // prompt left it.
                                  if (!m_lines.AddLine(name, quantity))
                                      return;
                                  ui.编辑框_项目代号->setFocus();
                                  ui.编辑框_项目代号->selectAll();
                              });
}

bool ItemLookup::AddScannedItem()
{
    QLineEdit* box = m_ui.编辑框_项目代号;
    const QString text = box->text().trimmed();
    if (!IsScanText(text))
        return false;
    // Settings are read only for text that already looks like a scan.
    const ScanSettings scan = ReadScanSettings(SettingsStore(m_db));
    const ScanResult result = ReadScan(text, m_items, scan.label,
                                       m_lines.quantityDecimals());
    if (result.outcome == ScanOutcome::NotAScan)
        return false;
    if (result.outcome == ScanOutcome::Refused) {
        // The next scan, however soon, still lands in the code box.
        Dialogs::current().notice(&m_form, QStringLiteral("信息："), result.message, DialogIcon::Information);
    } else if (!result.amount && scan.askProductQuantity) {
        AskQuantityAndAdd(result.name);
        // The prompt's callback refocuses the code box, so this path skips the refocus below.
        return true;
    } else {
        // A scanned line asks nothing; the box is emptied for the next scan.
        const bool added = result.amount
            ? m_lines.AddLabelLine(result.name, result.quantity, *result.amount)
            : m_lines.AddLine(result.name, QStringLiteral("1"));
        // The text stays when the line was not added, and is selected below so the next scan
        // replaces it.
        if (added)
            box->clear();
    }
    box->setFocus();
    box->selectAll();
    return true;
}

bool ItemLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    OrderFormControls& ui = m_ui;
    if (watched == ui.超级列表框2) {
        // Other keys go on to the list unchanged.
        if (!isEnter(key->key()))
            return false;
        AddSelectedItem();
        return true;
    }
    if (watched != ui.编辑框_项目代号)
        return false;
    switch (key->key()) {
    // Consumed, so the code box's cursor stays put while the list's selection moves.
    case Qt::Key_Up: MoveSelection(-1); return true;
    case Qt::Key_Down: MoveSelection(1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!AddScannedItem())
            AddSelectedItem();
        return true;
    // A period from the main keyboard is swallowed and never typed into the code box, while the
    // keypad's period passes.
    case Qt::Key_Period: return !(key->modifiers() & Qt::KeypadModifier);
    default: return false;
    }
}

void ItemLookup::MoveSelection(int step)
{
    const QModelIndex current = m_ui.超级列表框2->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row() + step;
    // With 3 rows and row 2 current, a step of 1 gives row 3, which is out of range, so the
    // selection stays.
    if (row >= 0 && row < m_pickList->rowCount())
        SelectRow(row);
}

void ItemLookup::SelectRow(int row)
{
    QTreeView* list = m_ui.超级列表框2;
    const QModelIndex index = m_pickList->index(row, 0);
    if (!index.isValid())
        return;
    list->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
}
