/*
 * Refills combo boxes from a column's values and selects items by text. Both functions keep the
 * current text wherever it still fits. The refill hides its intermediate signals and announces
 * only a text that actually changed.
 */
#include "widgets/FillComboFromTable.h"

#include <QComboBox>
#include <QSignalBlocker>

void FillComboFromTable(QComboBox* box, const std::optional<QStringList>& column)
{
    const QString remembered = box->currentText();
    {
        // Blocking signals hides the clear and the refill from listeners, so the box does not
        // report a change for a text that comes straight back.
        const QSignalBlocker blocker(box);
        box->clear();
        if (column) {
            box->addItem(QString());
            box->addItems(*column);
            // The empty first item moves every value down by one. With column {"A","B"} and
            // remembered "B", the current index becomes 2; for a repeated value the last copy is
            // chosen.
            const int current = column->lastIndexOf(remembered);
            if (current >= 0)
                box->setCurrentIndex(current + 1);
            else if (box->isEditable())
                box->setEditText(remembered);
            else
                box->setCurrentIndex(-1);
        }
    }
    // The refill itself is silent; only a text that is gone is announced.
    if (box->currentText() != remembered)
        emit box->currentTextChanged(box->currentText());
}

void SelectComboText(QComboBox* box, const QString& text)
{
    // "无" is treated like an empty text, so either one leaves the box with no selection.
    if (text.isEmpty() || text == QStringLiteral("无")) {
        box->setCurrentIndex(-1);
        return;
    }
    if (text == box->currentText())
        return;
    const int index = box->findText(text, Qt::MatchExactly);
    if (index >= 0)
        box->setCurrentIndex(index);
}
