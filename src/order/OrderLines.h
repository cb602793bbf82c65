#pragma once

#include <QObject>
#include <QStringList>

class LineCellDelegate;
class OrderDraft;
class QWidget;
struct OrderFormControls;
class QPoint;

// The ordered-items grid 高级表格1, a view of the draft's lines with the
// cell editors; Delete and the context menu "删除行" delete the current line
// after asking.
class OrderLines : public QObject {
    Q_OBJECT
public:
    OrderLines(QWidget& form, OrderFormControls& ui, OrderDraft& draft);

    // First column 115 px, the others share what is left of the grid.
    void SetUpGrid();
    // The catalogue names offered by the name column's drop-down.
    void SetNameChoices(const QStringList& names);

    // Puts an item into the blank last row and recalculates; false when there is none.
    bool AddLine(const QString& name, const QString& quantity);
    // The same for a scale label's line, with its quantity and amount as read.
    bool AddLabelLine(const QString& name, double quantity, double amount);
    void DeleteCurrentRow();
    // Header and one blank row again.
    void ClearLines();
    // The decimals a keyed quantity is rounded to.
    int quantityDecimals() const;
    // Rows below the header whose trimmed name is not empty.
    int lineCount() const;
    // Makes the first line (else the blank row) the current cell and focuses the grid.
    void FocusGrid();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowContextMenu(const QPoint& pos);
    // The current cell is the last (forward) or first cell of the grid, or there is none.
    bool AtEdgeOfGrid(bool forward) const;

    QWidget& m_form;
    OrderFormControls& m_ui;
    OrderDraft& m_draft;
    LineCellDelegate* m_delegate = nullptr;
};
