/*
 * Ties the order form's item grid to the draft's line model. The constructor sets the model and a
 * cell delegate, filters the grid's key presses and opens a context menu. Adding goes through the
 * draft, then puts the cursor on the quantity cell of the row that was blank before the add.
 * Deleting, from the Delete key or the menu's "删除行", asks yes/no first and hands row and column to
 * the draft. Row 0 is treated as the header and the last row as blank, so focus and clearing land
 * on row 1.
 */
#include "order/OrderLines.h"

#include "common/Dialogs.h"
#include "order/LineCellDelegate.h"
#include "session/OrderDraft.h"
#include "order/OrderFormControls.h"

#include <QHeaderView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

// The filter is installed on the grid itself, so eventFilter sees its key presses before the view
// acts on them.
OrderLines::OrderLines(QWidget& form, OrderFormControls& ui, OrderDraft& draft)
    : m_form(form), m_ui(ui), m_draft(draft)
{
    QTableView* grid = m_ui.高级表格1;
    grid->setModel(&m_draft.lines());
    // The delegate is parented to the grid; m_delegate is kept only to pass the name choices on.
    m_delegate = new LineCellDelegate(grid);
    grid->setItemDelegate(m_delegate);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->installEventFilter(this);
    connect(grid, &QWidget::customContextMenuRequested, this, &OrderLines::ShowContextMenu);
}

void OrderLines::SetUpGrid()
{
    QTableView* grid = m_ui.高级表格1;
    // Every column numbered from QuantityColumn to AmountColumn gets 44 px, so those three take
    // 132 px beside the name column's 115.
    grid->setColumnWidth(NameColumn, 115);
    // The other three share what is left of the 264-pixel grid.
    for (int column = QuantityColumn; column <= AmountColumn; ++column)
        grid->setColumnWidth(column, 44);
}

void OrderLines::SetNameChoices(const QStringList& names) { m_delegate->setNameChoices(names); }

bool OrderLines::AddLine(const QString& name, const QString& quantity)
{
    // The row is read before the add, because once filled it no longer lacks a quantity; the
    // cursor then lands on that row's quantity cell.
    const int row = m_draft.lines().firstRowWithoutQuantity();
    if (!m_draft.AddLine(name, quantity))
        return false;
    m_ui.高级表格1->setCurrentIndex(m_draft.lines().index(row, QuantityColumn));
    return true;
}

bool OrderLines::AddLabelLine(const QString& name, double quantity, double amount)
{
    // On false nothing is added and the cursor stays where it was.
    const int row = m_draft.lines().firstRowWithoutQuantity();
    if (!m_draft.AddLabelLine(name, quantity, amount))
        return false;
    m_ui.高级表格1->setCurrentIndex(m_draft.lines().index(row, QuantityColumn));
    return true;
}

int OrderLines::quantityDecimals() const { return m_draft.quantityDecimals(); }

void OrderLines::DeleteCurrentRow()
{
    const QModelIndex current = m_ui.高级表格1->currentIndex();
    // The model decides whether the current row holds a line; only then is the operator asked.
    if (!m_draft.lines().isLine(current.row()))
        return;
    if (!askYesNo(&m_form, QStringLiteral("是否删除光标所在的整行数据。")))
        return;
    // The row and column are the ones read before the dialog opened.
    m_draft.DeleteLine(current.row(), current.column());
}

void OrderLines::ClearLines()
{
    m_draft.lines().setRows({});
    // After the reset row 1 is the blank row; the cursor goes there as in FocusGrid, but focus is
    // not taken.
    m_ui.高级表格1->setCurrentIndex(m_draft.lines().index(1, NameColumn));
}

int OrderLines::lineCount() const { return m_draft.lines().lineCount(); }

void OrderLines::FocusGrid()
{
    QTableView* grid = m_ui.高级表格1;
    grid->setFocus();
    // Row 0 is the header, where typing would do nothing; row 1 is the first
    // line, or the blank row of an empty order.
    grid->setCurrentIndex(m_draft.lines().index(1, NameColumn));
}

bool OrderLines::eventFilter(QObject* watched, QEvent* event)
{
    QTableView* grid = m_ui.高级表格1;
    // Only key presses on the grid are handled; every other event goes on to the base filter
    // unchanged.
    if (watched != grid || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) {
        // Delete is consumed whether or not a line was deleted, so the view never gets it.
        DeleteCurrentRow();
        return true;
    }
    // Shift+Tab arrives as Key_Backtab with Shift held, hence the exact modifier for each key;
    // with other modifiers, or with tab navigation off, the key goes on unchanged.
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && grid->tabKeyNavigation()
        && key->modifiers() == (key->key() == Qt::Key_Tab ? Qt::NoModifier : Qt::ShiftModifier)
        && AtEdgeOfGrid(key->key() == Qt::Key_Tab)) {
        // Tab walks the cells but leaves the grid at its end instead of
        // starting over; so does Shift+Tab at its start.
        grid->setTabKeyNavigation(false);
        // With tab navigation off, the resent key moves focus out of the grid; navigation is
        // turned back on so that the next Tab inside the grid walks cells again.
        QKeyEvent leave(QEvent::KeyPress, key->key(), key->modifiers());
        QCoreApplication::sendEvent(grid, &leave);
        grid->setTabKeyNavigation(true);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool OrderLines::AtEdgeOfGrid(bool forward) const
{
    const QModelIndex current = m_ui.高级表格1->currentIndex();
    const QAbstractItemModel& model = m_draft.lines();
    // With no current cell the grid counts as at its edge, so Tab leaves at once.
    if (!current.isValid())
        return true;
    // Example: with 3 rows and 4 columns, Tab leaves from (2, 3) and Shift+Tab from (0, 0).
    return forward ? current.row() == model.rowCount() - 1 && current.column() == model.columnCount() - 1
                   : current.row() == 0 && current.column() == 0;
}

void OrderLines::ShowContextMenu(const QPoint& pos)
{
    QTableView* grid = m_ui.高级表格1;
    // The menu acts on the current cell's row, not on the clicked spot; the header row 0 and the
    // last row get no menu.
    const int row = grid->currentIndex().row();
    if (row < 1 || row >= m_draft.lines().rowCount() - 1)
        return;
    QMenu menu(grid);
    menu.setObjectName(QStringLiteral("A菜单"));
    // The action runs DeleteCurrentRow, which still asks before deleting.
    menu.addAction(QStringLiteral("删除行"), this, &OrderLines::DeleteCurrentRow);
    // The requested position is in viewport coordinates, hence the mapping from the viewport.
    menu.exec(grid->viewport()->mapToGlobal(pos));
}
