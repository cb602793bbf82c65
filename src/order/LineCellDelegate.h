#pragma once

#include "session/OrderLinesModel.h"

#include <QStringList>
#include <QStyledItemDelegate>

// Editors of the ordered-items grid: a plain box for quantity and line
// amount, and for the name a box that offers the catalogue names as a
// drop-down. Which cells may be edited is the model's flags().
class LineCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setNameChoices(const QStringList& names) { m_names = names; }
    const QStringList& nameChoices() const { return m_names; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QStringList m_names;
};
