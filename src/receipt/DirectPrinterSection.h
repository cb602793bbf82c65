#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class EscPosPrinter;
class QComboBox;
class QLineEdit;
class QPushButton;
class SettingsStore;
struct ReceiptContent;

// The 直接打印 page of 打印设置: the direct receipt printer's kind,
// connection, dots per line and per mm, cut, cash drawer and time limits,
// kept as one printer address with the print settings, and a button that
// prints a test receipt: the current form's receipt (a sample order when the
// form has no line) under a ruler of the dots per line.
class DirectPrinterSection final : public QWidget {
    Q_OBJECT
public:
    DirectPrinterSection(SettingsStore& settings, std::function<ReceiptContent()> currentReceipt,
                         QWidget* parent = nullptr);
    ~DirectPrinterSection() override;

    void load();
    // The address the fields describe ("" for the system print dialog), or
    // false with the operator told what is wrong.
    bool check(QString* address);
    // Stores the address; a printer that does not answer is stored all the
    // same, with a warning, since a shop sets it up while it is switched off.
    void save(const QString& address);
    void PrintTestReceipt();

private:
    void showKindFields();

    SettingsStore& m_settings;
    std::function<ReceiptContent()> m_currentReceipt;
    QComboBox* m_kind;
    QLineEdit* m_connection;
    QComboBox* m_baud;
    QComboBox* m_flow;
    QLineEdit* m_dots;
    QLineEdit* m_dotsPerMm;
    QComboBox* m_cut;
    QComboBox* m_drawer;
    QLineEdit* m_connectSeconds;
    QLineEdit* m_writeSeconds;
    QPushButton* m_test;
    std::unique_ptr<EscPosPrinter> m_testPrinter;
};
