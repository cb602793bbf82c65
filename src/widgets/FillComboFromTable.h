#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;

// Refills a drop-down from one column of a table, as its store read it: an
// empty item first, then every value; the text shown before stays the current
// item when it is still among them. A failed read leaves the box empty.
void FillComboFromTable(QComboBox* box, const std::optional<QStringList>& column);

// Selecting by text: empty or "无" clears the selection; the current text
// changes nothing; otherwise the first item with that text becomes current,
// and when none matches the box keeps its selection.
void SelectComboText(QComboBox* box, const QString& text);
