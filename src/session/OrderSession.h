#pragma once

#include "common/Dialogs.h"
#include "receipt/PrintReceipt.h"
#include "session/OrderDraft.h"
#include "storage/OrderStore.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class Connection;
class ReceiptPrinter;
class QWidget;
struct ReceiptContent;

// One order's whole life without a window: the draft and its rules, the
// next order number and the clock's time, settling (store, then print), the
// stored order awaiting its receipt, clearing, reopening a stored order for
// change, and the day's totals. The form shows it and turns keys into its
// operations; questions go through the Dialogs seam, time through Clock,
// printing through the ReceiptPrinter given.
class OrderSession : public QObject {
    Q_OBJECT
public:
    OrderSession(Connection& db, ReceiptPrinter& printer, QObject* parent = nullptr);

    OrderDraft& draft() { return m_draft; }
    const OrderDraft& draft() const { return m_draft; }
    void setPrinter(ReceiptPrinter& printer) { m_printer = &printer; }
    // The window the session's messages and questions belong to, if any.
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }
    // Header, shop, discount, payment and table are chosen from lists: a
    // reopened order's choice is handed here (a form selects it from its
    // list, which writes the draft). Without one the draft takes the text.
    void setChoiceSelector(std::function<void(OrderField, const QString&)> select);

    // The first order: the stored time format, the day's next number, the
    // clock's time.
    void StartFirstOrder();

    // The time format (0, 1, 2) of the time field, kept in the setting 时间格式.
    int timeFormat() const { return m_timeFormat; }
    void setTimeFormat(int format);
    void ReadTimeFormat();
    static QString FormatTime(const QDateTime& time, int format);
    // Shows `time` in the time field; the form shows the clock's time while
    // the order is not stored, and the stored time once it is.
    void ShowOrderTime(const QDateTime& time);
    void ShowCurrentTime();

    // The day whose orders are numbered and totalled.
    QDate today() const { return m_today; }
    // One more than the highest 编号 of today's orders; reads today's count
    // and income afresh (dayTotalsChanged).
    int NextOrderNumber();
    // Reads today's count and income afresh: the order on the form and its
    // number stay as they are.
    void RefreshDayTotals();
    // Another till stored or changed orders: today's totals afresh, and a
    // new order still showing the proposed number shows the next free one
    // (a number the operator typed stays).
    void FollowOtherTills();
    const OrderStore::DayTotals& dayTotals() const { return m_totals; }
    // Once a second: at midnight the new day's number; the time field
    // follows the clock.
    void Tick();

    // F12: stores the order (a new one, the awaiting one again, or the
    // change of a reopened one), then prints it; cleared once printed.
    void SettleOrder();
    // F11: prints one receipt of the order as it stands, storing nothing.
    void PrintOnly();
    // The empty order with the next number; a stored order awaiting its
    // receipt is given up (it stays stored).
    void Clear();
    // F10 and the clear button: asks first.
    void AskClear();
    // Takes a stored order back for change (modify mode): cleared first,
    // then its fields and its lines of that date (2024年3月5日) as stored.
    // False when the order no longer exists.
    bool ReopenOrder(qint64 id, const QString& dateText);
    // At start: when an order was stored and its receipt never printed, asks
    // whether to print it now.
    void OfferAwaitingReceipt();

    // The receipt of the order as it stands.
    ReceiptContent receiptContent() const;
    // A print's delivery is awaited: settling, printing and clearing wait.
    bool isPrinting() const { return m_printing; }

signals:
    void dayTotalsChanged();
    // A new order was settled and stored.
    void orderSettled();
    void printingChanged(bool printing);
    // The order was cleared: the form puts the caret back into the code box.
    void cleared();

private:
    void SettleNewOrder();
    // The stored order whose receipt is still missing: the order as it now
    // stands is written over it, then printed.
    void SettleAwaitingOrder();
    void SettleChangedOrder();
    // Prints the stored order awaiting its receipt; cleared once printed.
    // `newSale`: the order was settled just now, so a cash payment opens the drawer.
    void PrintStoredOrder(bool newSale);
    // Prints `content`; once a job has started the session is printing
    // until the printer reports the delivery. A printed delivery runs
    // `printed` with whether every copy started; a failed one tells the
    // operator. Nothing runs when the dialog was cancelled or no job started.
    void Print(PrintMode mode, const ReceiptContent& content, const std::function<void(bool complete)>& printed,
               bool newSale = false);
    void ShowAsStored(qint64 id);
    bool StoredChange(OrderStore::ChangeOutcome outcome);
    bool CheckHasLines();
    void setPrinting(bool printing);
    void tell(const QString& text, DialogIcon icon, const QString& title = QStringLiteral("信息："));
    bool ask(const QString& text);

    Connection& m_db;
    ReceiptPrinter* m_printer;
    OrderDraft m_draft;
    QWidget* m_dialogParent = nullptr;
    std::function<void(OrderField, const QString&)> m_selectChoice;
    int m_timeFormat = 0;
    QDate m_today;
    OrderStore::DayTotals m_totals;
    bool m_printing = false;
};
