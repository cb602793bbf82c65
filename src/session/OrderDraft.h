#pragma once

#include "session/OrderLinesModel.h"
#include "storage/OrderRecord.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

struct MenuCatalogue;
struct ReceiptContent;

// The header fields of the order being keyed, one per field of the form.
enum class OrderField {
    Number,         // 编辑框_编号
    Header,         // 组合框_票头
    ShopName,       // 组合框_店铺名称
    Time,           // 编辑框_时间
    DiscountName,   // 组合框_减免
    DiscountCount,  // 编辑框_减免份数
    DiscountAmount, // 编辑框_减免金额
    Total,          // 编辑框_合计
    Payment,        // 组合框_付款方式
    Paid,           // 编辑框_已支付
    Charged,        // 编辑框_实付
    TableCode,      // 编辑框_时间2
    Table,          // 组合框_桌号
    Telephone,      // 编辑框_电话
    Name,           // 编辑框_姓名
    Address,        // 编辑框_地址
    Note,           // 编辑框_备注
    Count
};

// The order on the form, without the form: its fields as texts, its lines,
// the rules by which lines, total and payment follow each other, and whether
// it is new, stored awaiting its receipt, or a stored order being changed.
// Every change ends in one `changed` notification.
class OrderDraft : public QObject {
    Q_OBJECT
public:
    // Quantities, line amounts and totals from this magnitude on are refused:
    // 合计 and 小计 are single precision, which keeps one decimal only below 2^20.
    static constexpr double kNumberLimit = 1000000;

    explicit OrderDraft(QObject* parent = nullptr);

    OrderLinesModel& lines() { return m_lines; }
    const OrderLinesModel& lines() const { return m_lines; }
    void setCatalogue(const MenuCatalogue* catalogue) { m_catalogue = catalogue; }
    void setQuantityDecimals(int decimals) { m_quantityDecimals = decimals; }
    int quantityDecimals() const { return m_quantityDecimals; }

    QString field(OrderField f) const { return m_fields[static_cast<int>(f)]; }
    // A field typed or written. Writing 减免金额 runs RecalculateTotals,
    // writing 实付 runs the payment rule; a 合计 too large is refused.
    void setField(OrderField f, const QString& text);
    // The operator typed into the time field: it is stored as shown.
    void EditTime(const QString& text);
    // The clock's (or the stored order's) time, as the time field shows it.
    void ShowOrderTime(const QString& shown);

    // A discount or payment method chosen from its list.
    void ChooseDiscount(const QString& name);
    void ChoosePayment(const QString& method);

    // Puts an item into the first row without a quantity and recalculates;
    // false when there is none or the numbers were refused.
    bool AddLine(const QString& name, const QString& quantity);
    // A scale label's line: quantity and amount as the label gives them, not
    // rounded again; the unit from the catalogue. False when refused. The
    // line keeps them through every recalculation until the operator edits
    // one of its cells, which makes it a keyed line.
    bool AddLabelLine(const QString& name, double quantity, double amount);
    // The rules run after a cell of the row changed; false when refused.
    bool RecalculateRow(int row, int column);
    void RecalculateTotals();
    // Removes a line and recalculates the row that takes its place (in the
    // given column) and the totals.
    void DeleteLine(int row, int column);

    // Modify mode: the ID of the stored order being changed, 0 otherwise.
    qint64 modifyId() const { return m_modifyId; }
    bool isModifyMode() const { return m_modifyId != 0; }
    void EnterModifyMode(qint64 id, const QDateTime& storedTime);
    // A new order was stored and its receipt is not printed yet: its ID, else 0.
    qint64 awaitingReceiptId() const { return m_awaitingReceiptId; }
    // The order just stored under `id`: its number and time are no longer the
    // operator's to change.
    void MarkStoredAwaitingReceipt(qint64 id);
    // The stored order's number and time, shown as `shownTime`; the order
    // keeps that time from now on.
    void ShowStored(const QString& number, const QDateTime& time, const QString& shownTime);
    // The time field follows the clock only while the order is not stored.
    bool timeFollowsClock() const { return m_modifyId == 0 && m_awaitingReceiptId == 0; }

    // The empty form: the next number, no lines, no amounts, no customer or
    // note, a new order with a settle key of its own. Receipt header, shop,
    // discount, payment and table stay.
    void Clear(int nextNumber);
    // Shows the day's next number in place of the one shown; a number typed
    // over it is the operator's own and is stored as typed.
    void ProposeNumber(int number);
    // The number shown is the one proposed, not one the operator typed.
    bool numberIsProposed() const;

    // The order as the form shows it, blank grid rows included.
    OrderRecord shownOrder() const;
    // The order as it is stored: the time to the second unless the operator
    // typed it, in which case as shown.
    OrderRecord orderToStore(const QDateTime& now) const;
    // The time kept for the stored order: the time it was stored with.
    std::optional<QDateTime> storedTime() const { return m_storedTime; }

signals:
    void fieldChanged(OrderField field);
    void stateChanged();
    void changed();
    // A number the operator gave was refused and the previous value kept.
    void refused(const QString& message);

private:
    class ChangeScope;
    void write(OrderField f, const QString& text);
    double SumOfLines() const;
    double DiscountAmount() const;
    void WriteTotals(double total);
    void ApplyPaymentRule();
    void Refuse();

    OrderLinesModel m_lines;
    std::array<QString, static_cast<int>(OrderField::Count)> m_fields;
    const MenuCatalogue* m_catalogue = nullptr;
    int m_quantityDecimals = 0;
    qint64 m_modifyId = 0;
    qint64 m_awaitingReceiptId = 0;
    bool m_timeTyped = false;
    QString m_proposedNumber; // the number the form proposed last
    QString m_settleKey;      // this order's own, until the form is cleared
    std::optional<QDateTime> m_storedTime;
    int m_scopeDepth = 0;
    bool m_dirty = false;
};

// What the receipt shows of an order; its time is taken as it stands.
ReceiptContent ReceiptContentOf(const OrderRecord& order);

// The text a stored order's time is written in, to the second.
QString StoredTimeText(const QDateTime& time);
