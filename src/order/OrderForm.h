#pragma once

#include "order/OrderFormControls.h"
#include "receipt/PrintPreview.h"
#include "storage/NameListStore.h"
#include "storage/SettingsStore.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <utility>

class Connection;
class DeliveryDetails;
class FieldBehaviour;
class FormScrolling;
class FunctionKeys;
class ItemLookup;
class OrderClock;
class OrderDraft;
class OrderFormBinding;
class OrderLines;
class OrderSession;
class ReceiptPrinter;
class ShopChanges;
struct ReceiptContent;

// The main window: shows the order session (the order being keyed, numbered
// and settled) in its controls and turns keys and clicks into the session's
// operations; it opens every other window.
class OrderForm : public QWidget {
    Q_OBJECT
public:
    OrderForm(Connection& db, int quantityDecimals, QWidget* parent = nullptr);
    ~OrderForm() override;

    OrderFormControls& ui() { return m_ui; }
    Connection& database() { return m_db; }
    SettingsStore& settings() { return m_settings; }

    int quantityDecimals() const { return m_quantityDecimals; }
    void setQuantityDecimals(int decimals);

    // The order on the form, its life from the first line to settling.
    OrderSession& session() { return *m_session; }
    OrderDraft& draft();
    bool isModifyMode() const;

    // Takes a stored order back onto the form for change (modify mode), as
    // OrderSession::ReopenOrder. False when the order no longer exists.
    bool ReopenOrder(qint64 id, const QString& dateText);

    OrderLines& lines() { return *m_lines; }
    ItemLookup& lookup() { return *m_lookup; }
    DeliveryDetails& delivery() { return *m_delivery; }
    OrderClock& clock() { return *m_clock; }
    FunctionKeys& functionKeys() { return *m_functionKeys; }

    // At start: when an order was stored and its receipt never printed, asks
    // whether to print it now.
    void OfferAwaitingReceipt();
    // The printer used; the default prints through the system's print dialog.
    void setReceiptPrinter(ReceiptPrinter* printer);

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

    // Other tills' changes: the day's totals, the catalogue and the name
    // lists follow them while the form is open; the order on it stays. The
    // windows opened from the form follow them too.
    void WatchShopChanges(ShopChanges& changes);
    ShopChanges* shopChanges() const { return m_changes; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // At the first show: as large as the design or the screen allows, centred.
    void PlaceOnScreen();
    // The form's boxes of the name lists, with the list each offers.
    std::array<std::pair<RefillingComboBox*, NameListKind>, 3> nameBoxes() const;
    void FillNameBoxes();
    void ConnectSession();
    void RestoreLastChoices();
    void ConnectNameBoxRefills();
    void RefreshNameBoxes();

    Connection& m_db;
    SettingsStore m_settings;
    OrderFormControls m_ui;
    int m_quantityDecimals = 0;
    bool m_choicesStored = false;
    bool m_placed = false;

    std::unique_ptr<ReceiptPrinter> m_systemPrinter;
    OrderSession* m_session = nullptr;
    std::unique_ptr<OrderLines> m_lines;
    std::unique_ptr<ItemLookup> m_lookup;
    std::unique_ptr<DeliveryDetails> m_delivery;
    std::unique_ptr<OrderClock> m_clock;
    FunctionKeys* m_functionKeys = nullptr;
    FieldBehaviour* m_fieldBehaviour = nullptr;
    FormScrolling* m_scrolling = nullptr;
    OrderFormBinding* m_binding = nullptr;
    QPointer<PrintPreview> m_preview;
    ShopChanges* m_changes = nullptr;
};
