/*
 * Holds the order form's editable order: the field texts, the line grid, the modify and
 * awaiting-receipt ids, and a settle key. Each public edit opens a `ChangeScope`, and `write`
 * marks the draft dirty, so one operation ends in a single `changed` however many fields it
 * touched. Line edits go through `RecalculateRow`, which rebuilds a line from the catalogue and
 * passes the new sum to `WriteTotals` and then `ApplyPaymentRule`. An edit whose quantity, amount
 * or total reaches `kNumberLimit` in size is undone and announced through `refused`.
 */
#include "session/OrderDraft.h"

#include "common/Numbers.h"
#include "session/MenuCatalogue.h"
#include "common/TextLimit.h"
#include "receipt/ReceiptContent.h"

#include <QUuid>

#include <cmath>

namespace {

bool isPaidOnDelivery(const QString& method)
{
    return method.isEmpty() || method == QStringLiteral("到付");
}

// The check uses the magnitude, so a large negative value is refused as well, for example a
// discount larger than the sum.
bool tooLarge(double value) { return std::fabs(value) >= OrderDraft::kNumberLimit; }

// 已支付 takes the operator's 实付 as typed when it is a plain number (or
// empty), its cleaned number otherwise, so "inf" or "1e400" never travels further.
QString cleanAmountText(const QString& text)
{
    // Empty text is kept as typed, so a cleared 实付 stays empty instead of becoming a number.
    if (text.trimmed().isEmpty() || isFiniteNumberText(text))
        return text;
    return numberToText(textToNumber(text));
}

const QString& refusalText()
{
    static const QString text = QStringLiteral("数值过大，请检查后重新输入。");
    return text;
}

} // namespace

// Collects the changes of one operation into one `changed` notification.
class OrderDraft::ChangeScope {
public:
    explicit ChangeScope(OrderDraft& draft) : m_draft(draft) { ++m_draft.m_scopeDepth; }
    ~ChangeScope()
    {
        // Only the outermost scope emits, so calls that nest scopes (`Clear` calling `setField`)
        // give one notification. The dirty flag is cleared before the signal goes out.
        if (--m_draft.m_scopeDepth == 0 && m_draft.m_dirty) {
            m_draft.m_dirty = false;
            emit m_draft.changed();
        }
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    OrderDraft& m_draft;
};

OrderDraft::OrderDraft(QObject* parent)
    : QObject(parent), m_settleKey(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // Model changes mark the draft dirty inside a scope of their own. Outside any draft operation
    // they emit `changed` at once; inside one, they join that operation's notification.
    const auto linesChanged = [this] {
        ChangeScope scope(*this);
        m_dirty = true;
    };
    connect(&m_lines, &QAbstractItemModel::dataChanged, this, linesChanged);
    connect(&m_lines, &QAbstractItemModel::rowsInserted, this, linesChanged);
    connect(&m_lines, &QAbstractItemModel::rowsRemoved, this, linesChanged);
    connect(&m_lines, &QAbstractItemModel::modelReset, this, linesChanged);
    connect(&m_lines, &OrderLinesModel::cellEdited, this,
            [this](int row, int column, const QString& text) {
                ChangeScope scope(*this);
                // The old text and the label flag are both saved, so a refused edit restores the
                // row exactly, label included.
                const QString previous = m_lines.cell(row, column);
                // The operator's own figures replace the label's: the line
                // is keyed from now on.
                const bool label = m_lines.isLabelRow(row);
                m_lines.setLabelRow(row, false);
                m_lines.setCell(row, column, text);
                if (!RecalculateRow(row, column)) {
                    m_lines.setCell(row, column, previous);
                    m_lines.setLabelRow(row, label);
                    Refuse();
                }
            });
}

void OrderDraft::write(OrderField f, const QString& text)
{
    // An unchanged text neither marks the draft dirty nor emits `fieldChanged`. `write` opens no
    // scope, so its callers must hold one for `changed` to follow.
    QString& value = m_fields[static_cast<int>(f)];
    if (value == text)
        return;
    value = text;
    m_dirty = true;
    emit fieldChanged(f);
}

void OrderDraft::setField(OrderField f, const QString& typed)
{
    // A pasted tab would be stored and printed as a gap of any width.
    const QString text = QString(typed).replace(u'\t', u' ');
    ChangeScope scope(*this);
    const QString previous = field(f);
    if (previous == text)
        return;
    write(f, text);
    switch (f) {
    case OrderField::DiscountAmount:
        // The new amount is written before the check, so on refusal the previous text is put back,
        // and the totals are left as they were.
        if (tooLarge(textToNumber(text))) {
            write(f, previous);
            Refuse();
            return;
        }
        RecalculateTotals();
        break;
    case OrderField::Total:
        // A typed total is only bounded; nothing is recalculated from it.
        if (tooLarge(textToNumber(text))) {
            write(f, previous);
            Refuse();
        }
        break;
    case OrderField::Charged: ApplyPaymentRule(); break;
    default: break;
    }
}

void OrderDraft::EditTime(const QString& text)
{
    ChangeScope scope(*this);
    write(OrderField::Time, text);
    // A typed time is kept as typed when the order is stored; a shown time is replaced by the
    // stored or current time.
    m_timeTyped = true;
}

void OrderDraft::ShowOrderTime(const QString& shown)
{
    ChangeScope scope(*this);
    write(OrderField::Time, shown);
    m_timeTyped = false;
}

void OrderDraft::ChooseDiscount(const QString& name)
{
    ChangeScope scope(*this);
    write(OrderField::DiscountName, name);
    const double sum = SumOfLines();
    // Without any line amount, the totals are left untouched.
    if (isZero(sum))
        return;
    // `DiscountAmount` already reads the new name, so choosing "无" counts as zero. Otherwise a
    // refused amount is cleared, and the totals are then worked out with no discount amount.
    if (tooLarge(sum - DiscountAmount())) {
        // The amount typed before no longer fits under this discount.
        write(OrderField::DiscountAmount, QString());
        Refuse();
    }
    RecalculateTotals();
}

void OrderDraft::ChoosePayment(const QString& method)
{
    ChangeScope scope(*this);
    write(OrderField::Payment, method);
    ApplyPaymentRule();
}

bool OrderDraft::AddLine(const QString& name, const QString& quantity)
{
    ChangeScope scope(*this);
    const int row = m_lines.firstRowWithoutQuantity();
    // With no free row, nothing changes and false is returned.
    if (row < 0)
        return false;
    const QString previousName = m_lines.cell(row, NameColumn);
    m_lines.setCell(row, NameColumn, LeftWithoutSplitting(name, OrderLinesModel::kNameLength));
    m_lines.setCell(row, QuantityColumn, quantity);
    if (RecalculateRow(row, QuantityColumn))
        return true;
    // A refused line is undone cell by cell: the quantity is emptied and the row's former name is
    // put back.
    m_lines.setCell(row, QuantityColumn, QString());
    m_lines.setCell(row, NameColumn, previousName);
    Refuse();
    return false;
}

bool OrderDraft::AddLabelLine(const QString& name, double quantity, double amount)
{
    ChangeScope scope(*this);
    const int row = m_lines.firstRowWithoutQuantity();
    if (row < 0)
        return false;
    // Every check comes before any cell is written. The total replaces this row's current amount
    // with the label's amount before the discount is subtracted.
    if (tooLarge(quantity) || tooLarge(amount)
        || tooLarge(SumOfLines() - textToNumber(m_lines.cell(row, AmountColumn)) + amount - DiscountAmount())) {
        Refuse();
        return false;
    }
    const qsizetype entry = m_catalogue ? m_catalogue->indexOfName(name) : -1;
    m_lines.setCell(row, NameColumn, LeftWithoutSplitting(name, OrderLinesModel::kNameLength));
    m_lines.setCell(row, QuantityColumn, numberToText(quantity));
    // The label's quantity and amount are kept unrounded. Only the unit comes from the catalogue,
    // and only when the name matches an entry.
    if (entry >= 0)
        m_lines.setCell(row, UnitColumn, LeftWithoutSplitting(m_catalogue->units[entry], OrderLinesModel::kUnitLength));
    m_lines.setCell(row, AmountColumn, numberToText(amount));
    m_lines.setLabelRow(row, true);
    WriteTotals(SumOfLines() - DiscountAmount());
    // The grid always keeps one blank row at the end for the next line.
    if (m_lines.isLine(m_lines.rowCount() - 1))
        m_lines.appendBlankRow();
    return true;
}

bool OrderDraft::RecalculateRow(int row, int column)
{
    ChangeScope scope(*this);
    // Rows below 1 or past the grid are never recalculated, and they count as success, so callers
    // do not undo anything.
    if (row < 1 || row >= m_lines.rowCount())
        return true;
    if (!m_lines.isLine(row)) {
        // A line whose name was cleared is no line any more: it goes, so
        // that nothing keeps charging without showing on the receipt.
        if (row < m_lines.rowCount() - 1) {
            m_lines.removeGridRow(row);
            WriteTotals(SumOfLines() - DiscountAmount());
        }
        return true;
    }
    if (m_lines.isLabelRow(row)) {
        // Rounding again would lose the label's gram or fen.
        WriteTotals(SumOfLines() - DiscountAmount());
        return true;
    }
    const QString name = m_lines.cell(row, NameColumn);
    // A quantity that rounds to zero becomes 1. With 2 decimals, for example, "0.004" rounds to 0
    // and is taken as 1.
    double quantity = roundHalfAway(textToNumber(m_lines.cell(row, QuantityColumn)), m_quantityDecimals);
    if (isZero(quantity))
        quantity = 1;

    QString unit = m_lines.cell(row, UnitColumn);
    double amount = 0;
    const qsizetype entry = m_catalogue ? m_catalogue->indexOfName(name) : -1;
    // A name missing from the catalogue keeps its unit and gets amount 0, unless the amount column
    // itself was edited.
    if (entry >= 0) {
        unit = LeftWithoutSplitting(m_catalogue->units[entry], OrderLinesModel::kUnitLength);
        amount = textToNumber(m_catalogue->prices[entry]) * quantity;
    }
    if (column == AmountColumn)
        amount = textToNumber(m_lines.cell(row, AmountColumn));
    // The amount is rounded to one decimal. For example, a price of 3.5 times 1.25 gives 4.375,
    // which is stored as 4.4.
    amount = roundHalfAway(amount, 1);

    const double total =
        SumOfLines() - textToNumber(m_lines.cell(row, AmountColumn)) + amount - DiscountAmount();
    // The method returns false before any cell changes, so the caller's restore of the edited cell
    // is enough.
    if (tooLarge(quantity) || tooLarge(amount) || tooLarge(total))
        return false;

    m_lines.setCell(row, QuantityColumn, numberToText(quantity));
    m_lines.setCell(row, UnitColumn, unit);
    m_lines.setCell(row, AmountColumn, numberToText(amount));
    WriteTotals(SumOfLines() - DiscountAmount());
    if (m_lines.isLine(m_lines.rowCount() - 1))
        m_lines.appendBlankRow();
    return true;
}

void OrderDraft::RecalculateTotals()
{
    ChangeScope scope(*this);
    const double sum = SumOfLines();
    if (isZero(sum))
        return;
    WriteTotals(sum - DiscountAmount());
}

void OrderDraft::DeleteLine(int row, int column)
{
    ChangeScope scope(*this);
    if (!m_lines.isLine(row))
        return;
    m_lines.removeGridRow(row);
    // After the removal, the row that moved into this position is recalculated; if the removed row
    // was the last, the new last row is.
    RecalculateRow(qMin(row, m_lines.rowCount() - 1), column);
    WriteTotals(SumOfLines() - DiscountAmount());
}

void OrderDraft::EnterModifyMode(qint64 id, const QDateTime& storedTime)
{
    ChangeScope scope(*this);
    m_modifyId = id;
    // Entering modify mode ends any wait for a receipt, and it keeps the field texts as they are.
    m_awaitingReceiptId = 0;
    m_storedTime = storedTime;
    m_timeTyped = false;
    m_dirty = true;
    emit stateChanged();
}

void OrderDraft::MarkStoredAwaitingReceipt(qint64 id)
{
    ChangeScope scope(*this);
    m_awaitingReceiptId = id;
    m_dirty = true;
    emit stateChanged();
}

void OrderDraft::ShowStored(const QString& number, const QDateTime& time, const QString& shownTime)
{
    ChangeScope scope(*this);
    setField(OrderField::Number, number);
    m_storedTime = time;
    ShowOrderTime(shownTime);
}

void OrderDraft::Clear(int nextNumber)
{
    ChangeScope scope(*this);
    // Each cleared order gets a fresh settle key and a proposed number. `stateChanged` fires
    // before the lines and fields are emptied, but `changed` still comes once, at the end.
    m_proposedNumber = QString::number(nextNumber);
    write(OrderField::Number, m_proposedNumber);
    m_settleKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_modifyId = 0;
    m_awaitingReceiptId = 0;
    m_storedTime.reset();
    m_timeTyped = false;
    emit stateChanged();
    m_lines.setRows({});
    for (OrderField f : {OrderField::Total, OrderField::Paid, OrderField::Charged, OrderField::TableCode,
                         OrderField::Telephone, OrderField::Name, OrderField::Address, OrderField::Note})
        setField(f, QString());
}

void OrderDraft::ProposeNumber(int number)
{
    m_proposedNumber = QString::number(number);
    setField(OrderField::Number, m_proposedNumber);
}

// Surrounding spaces do not count, so " 12" still matches a proposed "12".
bool OrderDraft::numberIsProposed() const { return field(OrderField::Number).trimmed() == m_proposedNumber; }

OrderRecord OrderDraft::shownOrder() const
{
    OrderRecord o;
    o.number = field(OrderField::Number);
    o.header = field(OrderField::Header);
    o.shopName = field(OrderField::ShopName);
    o.time = field(OrderField::Time);
    o.discountName = field(OrderField::DiscountName);
    o.discountCount = field(OrderField::DiscountCount);
    o.discountAmount = field(OrderField::DiscountAmount);
    o.total = field(OrderField::Total);
    o.payment = field(OrderField::Payment);
    o.paid = field(OrderField::Paid);
    o.charged = field(OrderField::Charged);
    o.table = field(OrderField::Table);
    o.telephone = field(OrderField::Telephone);
    o.name = field(OrderField::Name);
    o.address = field(OrderField::Address);
    o.note = field(OrderField::Note);
    o.lines = m_lines.rows();
    return o;
}

OrderRecord OrderDraft::orderToStore(const QDateTime& now) const
{
    OrderRecord o = shownOrder();
    // The field shows minutes only: an order settled at 00:00:30 must not be
    // stored at 00:00:00, which belongs to the day before.
    if (!m_timeTyped)
        o.time = StoredTimeText(m_storedTime.value_or(now));
    o.numberProposed = numberIsProposed();
    o.settleKey = m_settleKey;
    return o;
}

double OrderDraft::SumOfLines() const
{
    double sum = 0;
    for (const OrderLine& line : m_lines.rows())
        sum += textToNumber(line.amount);
    return sum;
}

double OrderDraft::DiscountAmount() const
{
    const QString discount = field(OrderField::DiscountName);
    // An empty name or "无" means no discount, whatever the amount field still holds.
    if (discount.isEmpty() || discount == QStringLiteral("无"))
        return 0;
    return textToNumber(field(OrderField::DiscountAmount));
}

void OrderDraft::WriteTotals(double total)
{
    const QString text = numberToText(total);
    write(OrderField::Total, text);
    // When payment is on delivery, Paid is not set from the total, and `ApplyPaymentRule` empties
    // it.
    if (!isPaidOnDelivery(field(OrderField::Payment)))
        write(OrderField::Paid, text);
    write(OrderField::Charged, text);
    ApplyPaymentRule();
}

void OrderDraft::ApplyPaymentRule()
{
    if (isPaidOnDelivery(field(OrderField::Payment))) {
        write(OrderField::Paid, QString());
        return;
    }
    const QString charged = field(OrderField::Charged);
    // A charge equal to the total copies the total's exact text into Paid. Any other charge is
    // passed on as cleaned text: a total of 30 with a charge of "50" gives Paid "50".
    if (nearlyEqual(textToNumber(charged), textToNumber(field(OrderField::Total))))
        write(OrderField::Paid, field(OrderField::Total));
    else
        write(OrderField::Paid, cleanAmountText(charged));
}

void OrderDraft::Refuse() { emit refused(refusalText()); }

ReceiptContent ReceiptContentOf(const OrderRecord& o)
{
    ReceiptContent c;
    c.orderNumber = o.number;
    c.header = o.header;
    c.shopName = o.shopName;
    c.payment = o.payment;
    c.orderTime = o.time;
    c.lines = o.lines;
    c.discountName = o.discountName;
    c.discountCount = o.discountCount;
    c.discountAmount = o.discountAmount;
    c.total = o.total;
    c.paid = o.paid;
    c.table = o.table;
    c.name = o.name;
    c.telephone = o.telephone;
    c.address = o.address;
    // The receipt breaks lines at CR LF, as the operator's own line breaks.
    c.notes = QString(o.note).replace(u'\n', QStringLiteral("\r\n"));
    return c;
}

// Stored times carry seconds, unlike the minutes-only text that the form shows.
QString StoredTimeText(const QDateTime& time) { return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
