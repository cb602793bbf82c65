#pragma once

#include "order/OrderFormControls.h"
#include "receipt/PrintPreview.h"
#include "storage/SavedOrder.h"
#include "storage/SettingsStore.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class Database;
class DeliveryDetails;
class FieldBehaviour;
class FormScrolling;
class FunctionKeys;
class ItemLookup;
class OrderClock;
class OrderDraft;
class OrderFormBinding;
class OrderLines;
class ReceiptPrinter;
class Settling;
struct ReceiptContent;

// The main window: the order being keyed, numbered and settled. It owns the
// program's state while it lives and opens every other window.
class OrderForm : public QWidget {
    Q_OBJECT
public:
    OrderForm(Database& db, int quantityDecimals, QWidget* parent = nullptr);
    ~OrderForm() override;

    OrderFormControls& ui() { return m_ui; }
    Database& database() { return m_db; }
    SettingsStore& settings() { return m_settings; }

    int quantityDecimals() const { return m_quantityDecimals; }
    void setQuantityDecimals(int decimals);

    // The order on the form: fields, lines, rules and mode.
    OrderDraft& draft() { return *m_draft; }
    bool isModifyMode() const;

    // Takes a stored order back onto the form for change (modify mode): the
    // form is cleared, then the order's fields and its lines of that date
    // (a date text such as 2024年3月5日) are written as they were stored.
    // False when the order no longer exists.
    bool ReopenOrder(qint64 id, const QString& dateText);

    OrderLines& lines() { return *m_lines; }
    ItemLookup& lookup() { return *m_lookup; }
    DeliveryDetails& delivery() { return *m_delivery; }
    OrderClock& clock() { return *m_clock; }
    Settling& settling() { return *m_settling; }
    FunctionKeys& functionKeys() { return *m_functionKeys; }

    // The fields the receipt shows, as they stand now.
    ReceiptContent receiptContent() const;
    // Prints the receipt of the order on the form: once, or after settling
    // with the configured copies. False when nothing was printed.
    bool PrintOrder(bool afterSettling);
    // Prints a receipt with the configured copies; `jobStarted` runs once the
    // first print job has started. False when nothing was printed.
    bool PrintSettledReceipt(const ReceiptContent& content, const std::function<void()>& jobStarted);
    // At start: when an order was stored and its receipt never printed, asks
    // whether to print it now.
    void OfferAwaitingReceipt();
    // The printer used; the default prints through the system's print dialog.
    void setReceiptPrinter(ReceiptPrinter* printer) { m_printer = printer; }

    // The print preview beside the form.
    PrintPreview* preview() const { return m_preview; }
    void ShowPreview();
    void TogglePreview();
    void OpenPrintSettingsWindow();
    // Redraws the print preview when it is open.
    void RefreshPreview();
    // A list or a customer could not be read: the status line says why for
    // a while; what the form shows stays.
    void ShowReadFailure();
    // Stores the last choices (header, shop, discount, payment).
    void StoreLastChoices();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // At the first show: as large as the design or the screen allows, centred.
    void PlaceOnScreen();
    void FillNameBoxes();
    // Writes a stored order onto the cleared form in the order its reopening
    // follows, with the form's reactions, and its lines as stored.
    void LoadStoredOrder(const SavedOrder& order, const QDateTime& time,
                         const QVector<SavedOrderLine>& lines);
    void RestoreLastChoices();
    void ConnectNameBoxRefills();

    Database& m_db;
    SettingsStore m_settings;
    OrderFormControls m_ui;
    int m_quantityDecimals = 0;
    bool m_choicesStored = false;
    bool m_placed = false;

    OrderDraft* m_draft = nullptr;
    std::unique_ptr<OrderLines> m_lines;
    std::unique_ptr<ItemLookup> m_lookup;
    std::unique_ptr<DeliveryDetails> m_delivery;
    std::unique_ptr<OrderClock> m_clock;
    Settling* m_settling = nullptr;
    FunctionKeys* m_functionKeys = nullptr;
    FieldBehaviour* m_fieldBehaviour = nullptr;
    FormScrolling* m_scrolling = nullptr;
    OrderFormBinding* m_binding = nullptr;
    std::unique_ptr<ReceiptPrinter> m_systemPrinter;
    ReceiptPrinter* m_printer = nullptr;
    QPointer<PrintPreview> m_preview;
};
