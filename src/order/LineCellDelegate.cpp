/*
 * Gives the ordered-items grid its cell editors. Cells the model does not flag as editable get no
 * editor. The name column gets an editable drop-down of catalogue names, and the other columns get
 * a plain line edit. Both kinds copy the cell's edit text in and write their text back.
 */
#include "order/LineCellDelegate.h"

#include <QComboBox>
#include <QLineEdit>

QWidget* LineCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const
{
    // Returning no editor keeps the cell read-only, whatever the view's edit triggers are.
    if (!(index.flags() & Qt::ItemIsEditable))
        return nullptr;
    if (index.column() != NameColumn)
        return new QLineEdit(parent);

    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(m_names);
    // Typed names are held to the model's stored name length.
    box->lineEdit()->setMaxLength(OrderLinesModel::kNameLength);
    // A name picked from the list is taken at once, as if typed and confirmed.
    connect(box, &QComboBox::activated, this, [this, box] {
        // Needed because createEditor is const while the delegate's signals are not.
        auto* self = const_cast<LineCellDelegate*>(this);
        emit self->commitData(box);
        emit self->closeEditor(box);
    });
    return box;
}

void LineCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setEditText(text);
        // Typing into a name cell replaces the name, as in the other cells.
        box->lineEdit()->selectAll();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    }
}

void LineCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentText());
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text());
}
