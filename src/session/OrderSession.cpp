#include "session/OrderSession.h"

#include "common/AppPaths.h"
#include "common/Clock.h"
#include "common/DateText.h"
#include "common/Numbers.h"
#include "receipt/ReceiptContent.h"
#include "receipt/ReceiptPrinter.h"
#include "session/JobStartWatcher.h"
#include "storage/Connection.h"
#include "storage/SettingsStore.h"

#include <QPointer>

namespace {

// A settle the server never answered: the order stays on the form, and the
// same F12 stores it once when the server is back.
QString unreachableText()
{
    return QStringLiteral("无法连接数据库服务器，订单仍保留在界面上，请检查网络或服务器后重新结算。");
}

} // namespace

OrderSession::OrderSession(Connection& db, ReceiptPrinter& printer, QObject* parent)
    : QObject(parent), m_db(db), m_printer(&printer), m_today(Clock::current().now().date())
{
}

void OrderSession::setChoiceSelector(std::function<void(OrderField, const QString&)> select)
{
    m_selectChoice = std::move(select);
}

void OrderSession::StartFirstOrder()
{
    ReadTimeFormat();
    m_draft.ProposeNumber(NextOrderNumber());
    ShowCurrentTime();
}

void OrderSession::setTimeFormat(int format)
{
    m_timeFormat = format;
    SettingsStore(m_db).WriteSetting(QStringLiteral("时间格式"), QString::number(format));
}

void OrderSession::ReadTimeFormat()
{
    m_timeFormat = textToInt(SettingsStore(m_db).ReadSetting(QStringLiteral("时间格式"), QStringLiteral("0")));
}

QString OrderSession::FormatTime(const QDateTime& time, int format)
{
    switch (format) {
    case 1: return time.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    case 2: return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    default: return time.toString(QStringLiteral("MM-dd HH:mm"));
    }
}

void OrderSession::ShowOrderTime(const QDateTime& time) { m_draft.ShowOrderTime(FormatTime(time, m_timeFormat)); }

void OrderSession::ShowCurrentTime()
{
    // A stored order keeps its own time: the one stored and printed.
    if (m_draft.timeFollowsClock())
        ShowOrderTime(Clock::current().now());
    else if (const auto stored = m_draft.storedTime())
        ShowOrderTime(*stored);
}

int OrderSession::NextOrderNumber()
{
    RefreshDayTotals();
    return m_totals.highestNumber + 1;
}

void OrderSession::RefreshDayTotals()
{
    m_totals = OrderStore(m_db).ReadDayTotals(m_today);
    emit dayTotalsChanged();
}

void OrderSession::FollowOtherTills()
{
    RefreshDayTotals();
    const int next = m_totals.highestNumber + 1;
    if (m_draft.timeFollowsClock() && m_draft.numberIsProposed() && next > textToInt(m_draft.field(OrderField::Number)))
        m_draft.ProposeNumber(next);
}

void OrderSession::Tick()
{
    const QDateTime now = Clock::current().now();
    if (now.date() != m_today) {
        m_today = now.date();
        const int next = NextOrderNumber();
        // A stored order awaiting its receipt keeps its stored number; a
        // new order and one being changed take the new day's.
        if (m_draft.awaitingReceiptId() == 0)
            m_draft.ProposeNumber(next);
    }
    if (m_draft.timeFollowsClock())
        ShowOrderTime(now);
}

bool OrderSession::CheckHasLines()
{
    if (m_draft.lines().lineCount() > 0)
        return true;
    tell(QStringLiteral("无法完成，还没有选择任何菜品。"), DialogIcon::Information, QStringLiteral("提示"));
    return false;
}

void OrderSession::SettleOrder()
{
    if (m_printing || !CheckHasLines())
        return;
    if (m_draft.isModifyMode())
        SettleChangedOrder();
    else if (m_draft.awaitingReceiptId() != 0)
        SettleAwaitingOrder();
    else
        SettleNewOrder();
}

void OrderSession::SettleNewOrder()
{
    const std::optional<qint64> id = OrderStore(m_db).InsertOrder(m_draft.orderToStore(Clock::current().now()));
    if (!id) {
        tell(m_db.lastFailure() == StorageFailure::Unreachable
                 ? unreachableText()
                 : QStringLiteral("订单保存失败，点单数据仍保留在界面上，请检查后重新结算。"),
             DialogIcon::Critical);
        return;
    }
    m_draft.MarkStoredAwaitingReceipt(*id);
    emit orderSettled();
    ShowAsStored(*id);
    PrintStoredOrder(true);
}

// The order shows the number and time as stored (a typed " 07" is stored
// as 7), so that every receipt of the order prints the stored order.
void OrderSession::ShowAsStored(qint64 id)
{
    const std::optional<OrderStore::StoredOrder> stored = OrderStore(m_db).ReadOrder(id);
    if (stored)
        m_draft.ShowStored(stored->order.number, stored->time, FormatTime(stored->time, m_timeFormat));
}

void OrderSession::SettleAwaitingOrder()
{
    // What is printed must be what is stored: changes made since the
    // cancelled print go into the stored order first, never into a second one.
    if (!StoredChange(
            OrderStore(m_db).RewriteOrder(m_draft.awaitingReceiptId(), m_draft.orderToStore(Clock::current().now()))))
        return;
    PrintStoredOrder(false);
}

void OrderSession::PrintStoredOrder(bool newSale)
{
    // Only a printed receipt ends the wait for it; a cancelled dialog or a
    // failed delivery leaves the order stored, marked and on the form.
    Print(PrintMode::AfterSettling, receiptContent(), [this](bool complete) {
        OrderStore(m_db).ClearAwaitingReceipt();
        if (complete)
            Clear();
    }, newSale);
}

void OrderSession::SettleChangedOrder()
{
    if (!StoredChange(OrderStore(m_db).ReplaceOrder(m_draft.modifyId(), m_draft.orderToStore(Clock::current().now()))))
        return;
    ShowAsStored(m_draft.modifyId());
    if (!ask(QStringLiteral("修改成功。是否打印小票？"))) {
        Clear();
        return;
    }
    Print(PrintMode::AfterSettling, receiptContent(), [this](bool complete) {
        if (complete)
            Clear();
    });
}

// True when the change to a stored order was stored; else tells the operator why not.
bool OrderSession::StoredChange(OrderStore::ChangeOutcome outcome)
{
    switch (outcome) {
    case OrderStore::ChangeOutcome::Stored:
        return true;
    case OrderStore::ChangeOutcome::Missing:
        tell(QStringLiteral("该订单已不存在，无法保存修改。"), DialogIcon::Warning);
        return false;
    case OrderStore::ChangeOutcome::Failed:
        break;
    }
    // Without the server's answer the change may or may not have been stored.
    tell(m_db.lastFailure() == StorageFailure::Unreachable ? unreachableText()
                                                           : QStringLiteral("订单修改失败，原订单未改变，请检查后重试。"),
         DialogIcon::Critical);
    return false;
}

void OrderSession::PrintOnly()
{
    if (m_printing || !CheckHasLines())
        return;
    Print(PrintMode::PrintOnly, receiptContent(), [](bool) {});
}

void OrderSession::Print(PrintMode mode, const ReceiptContent& content,
                         const std::function<void(bool complete)>& printed, bool newSale)
{
    bool started = false;
    JobStartWatcher watcher(*m_printer, [&started] { started = true; });
    const bool complete = PrintReceipt(watcher, mode, content, SettingsStore(m_db), AppPaths::iniPath(), newSale);
    if (!started)
        return;
    setPrinting(true);
    // A direct printer answers later: the session may be gone by then.
    const QPointer<OrderSession> self(this);
    // Only a settled receipt belongs to a stored order.
    const bool stored = mode == PrintMode::AfterSettling;
    m_printer->whenDelivered([self, complete, stored, printed](const ReceiptPrinter::Delivery& delivery) {
        if (!self)
            return;
        self->setPrinting(false);
        if (!delivery.printed) {
            QString text = QStringLiteral("小票打印失败：") + delivery.failure;
            if (stored)
                text += QStringLiteral("\r\n订单已保存，请检查打印机后重新打印。");
            self->tell(text, DialogIcon::Warning);
            return;
        }
        printed(complete);
    });
}

void OrderSession::setPrinting(bool printing)
{
    if (m_printing == printing)
        return;
    m_printing = printing;
    emit printingChanged(printing);
}

void OrderSession::Clear()
{
    if (m_printing)
        return;
    if (m_draft.awaitingReceiptId() != 0)
        OrderStore(m_db).ClearAwaitingReceipt();
    m_draft.Clear(NextOrderNumber());
    emit cleared();
}

void OrderSession::AskClear()
{
    if (!m_printing && ask(QStringLiteral("是否清空点单数据？")))
        Clear();
}

bool OrderSession::ReopenOrder(qint64 id, const QString& dateText)
{
    // The order being printed stays until its delivery is known.
    if (m_printing)
        return false;
    Clear();
    OrderStore store(m_db);
    const std::optional<OrderStore::StoredOrder> stored = store.ReadOrder(id);
    if (!stored)
        return false;
    m_draft.EnterModifyMode(id, stored->time);
    const OrderRecord& o = stored->order;
    const auto choose = [this](OrderField f, const QString& text) {
        if (m_selectChoice)
            m_selectChoice(f, text);
        else
            m_draft.setField(f, text == QStringLiteral("无") ? QString() : text);
    };
    // Each write reacts as typing would: 减免金额 runs the totals (nothing
    // yet, there is no line), 实付 the payment rule, 电话 the customer
    // lookup, whose name and address the stored ones then replace. The
    // lines are not recalculated: they keep their stored amounts.
    m_draft.setField(OrderField::Number, o.number);
    choose(OrderField::Header, o.header);
    choose(OrderField::ShopName, o.shopName);
    ShowOrderTime(stored->time);
    choose(OrderField::DiscountName, o.discountName);
    m_draft.setField(OrderField::DiscountCount, o.discountCount);
    m_draft.setField(OrderField::DiscountAmount, o.discountAmount);
    m_draft.setField(OrderField::Total, o.total);
    choose(OrderField::Payment, o.payment);
    m_draft.setField(OrderField::Paid, o.paid);
    m_draft.setField(OrderField::Charged, o.charged);
    choose(OrderField::Table, o.table);
    m_draft.setField(OrderField::Telephone, o.telephone);
    m_draft.setField(OrderField::Name, o.name);
    m_draft.setField(OrderField::Address, o.address);
    m_draft.setField(OrderField::Note, o.note);
    m_draft.lines().setRows(store.ReadOrderLines(id, dateText));
    return true;
}

void OrderSession::OfferAwaitingReceipt()
{
    OrderStore store(m_db);
    const qint64 id = store.AwaitingReceipt();
    if (id == 0)
        return;
    const std::optional<OrderStore::StoredOrder> stored = store.ReadOrder(id);
    if (!stored) {
        store.ClearAwaitingReceipt();
        return;
    }
    const QString question = QStringLiteral("订单 #") + stored->order.number + QStringLiteral("（")
        + dateTimeText(stored->time) + QStringLiteral("）已保存，小票尚未打印。\r\n\r\n是否现在打印？");
    if (!ask(question)) {
        store.ClearAwaitingReceipt();
        return;
    }
    OrderRecord order = stored->order;
    order.time = FormatTime(stored->time, m_timeFormat);
    // All its lines: the receipt shows the order as stored.
    order.lines = store.ReadOrderLines(id, dateText(stored->time.date()));
    Print(PrintMode::AfterSettling, ReceiptContentOf(order),
          [this](bool) { OrderStore(m_db).ClearAwaitingReceipt(); });
}

ReceiptContent OrderSession::receiptContent() const { return ReceiptContentOf(m_draft.shownOrder()); }

void OrderSession::tell(const QString& text, DialogIcon icon, const QString& title)
{
    Dialogs::current().message(m_dialogParent, title, text, icon, DialogButtons::Ok, DialogAnswer::Ok);
}

bool OrderSession::ask(const QString& text)
{
    return Dialogs::current().message(m_dialogParent, QStringLiteral("信息："), text, DialogIcon::Question,
                                      DialogButtons::YesNo, DialogAnswer::Yes)
        == DialogAnswer::Yes;
}
