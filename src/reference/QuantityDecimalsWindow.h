#pragma once

#include <QDialog>
#include <optional>

class Connection;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The 设置 window: how many decimals a quantity keeps, 0 to 3, and how
// scanned barcodes are read: the scale label's format and whether a product
// barcode asks its quantity.
class QuantityDecimalsWindow : public QDialog {
    Q_OBJECT
public:
    QuantityDecimalsWindow(int current, Connection& db, QWidget* parent);

    // The value confirmed and stored; nothing while the window was closed without one.
    std::optional<int> chosenDecimals() const { return m_chosen; }

private:
    void confirm();

    Connection& m_db;
    QLineEdit* m_edit;
    QCheckBox* m_labels;
    QLineEdit* m_flags;
    QComboBox* m_codeLength;
    QComboBox* m_value;
    QCheckBox* m_askQuantity;
    std::optional<int> m_chosen;
};

// Opens the window modally; the new quantity decimals when the operator confirmed one.
std::optional<int> AskQuantityDecimals(int current, Connection& db, QWidget* parent);
