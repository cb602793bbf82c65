/*
 * Settles, prints and clears the order form, driven by three buttons connected in the constructor.
 * SettleOrder picks a path from the draft's state. A modified order is replaced in the store. An
 * order stored earlier whose receipt never printed is rewritten. Otherwise a new order is inserted
 * and marked as awaiting its receipt. The form is cleared after a print that went through or, for
 * a changed order, when no receipt is wanted. ClearForm also drops the store's awaiting-receipt
 * mark and takes the next order number.
 */
#include "order/Settling.h"

#include "backup/BackupSchedule.h"

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "order/OrderClock.h"
#include "order/OrderDraft.h"
#include "order/OrderForm.h"
#include "order/OrderLines.h"
#include "storage/OrderStore.h"
#include "storage/engine/Database.h"

#include <QLineEdit>
#include <QPushButton>

Settling::Settling(OrderForm& form) : QObject(&form), m_form(form)
{
    OrderFormControls& ui = form.ui();
    connect(ui.按钮_打单结算, &QPushButton::clicked, this, &Settling::SettleOrder);
    connect(ui.按钮_打单结算1, &QPushButton::clicked, this, &Settling::PrintOnly);
    connect(ui.按钮_清空, &QPushButton::clicked, this, &Settling::AskClearForm);
}

bool Settling::CheckHasLines()
{
    if (m_form.lines().lineCount() > 0)
        return true;
    showMessage(&m_form, QStringLiteral("无法完成，还没有选择任何菜品。"), DialogIcon::Information,
                QStringLiteral("提示"));
    return false;
}

void Settling::SettleOrder()
{
    if (!CheckHasLines())
        return;
    const OrderDraft& draft = m_form.draft();
    // Modify mode is checked first, so a draft in modify mode is replaced even when an awaiting id
    // is also set.
    if (draft.isModifyMode())
        SettleChangedOrder();
    else if (draft.awaitingReceiptId() != 0)
        SettleAwaitingOrder();
    else
        SettleNewOrder();
}

void Settling::SettleNewOrder()
{
    OrderDraft& draft = m_form.draft();
    const std::optional<qint64> id =
        OrderStore(m_form.database()).InsertOrder(draft.orderToStore(Clock::current().now()));
    // No id means the insert failed; the draft is left untouched, so settling can simply be tried
    // again.
    if (!id) {
        showMessage(&m_form, QStringLiteral("订单保存失败，点单数据仍保留在界面上，请检查后重新结算。"),
                    DialogIcon::Critical);
        return;
    }
    // Marked before printing, so a cancelled print leaves the next settle rewriting this order
    // rather than inserting another.
    draft.MarkStoredAwaitingReceipt(*id);
    BackupSchedule::OrderSettled();
    ShowAsStored(*id);
    PrintStoredOrder();
}

void Settling::ShowAsStored(qint64 id)
{
    const std::optional<OrderStore::StoredOrder> stored = OrderStore(m_form.database()).ReadOrder(id);
    // When the order cannot be read back, the form keeps what was typed.
    if (stored)
        m_form.draft().ShowStored(stored->order.number, stored->time,
                                  OrderClock::FormatTime(stored->time, m_form.clock().timeFormat()));
}

void Settling::SettleAwaitingOrder()
{
    OrderDraft& draft = m_form.draft();
    // What is printed must be what is stored: changes made since the
    // cancelled print go into the stored order first, never into a second one.
    if (!StoredChange(OrderStore(m_form.database())
                          .RewriteOrder(draft.awaitingReceiptId(), draft.orderToStore(Clock::current().now()))))
        return;
    // Reached only when the rewrite was stored; StoredChange has already told the operator
    // otherwise.
    PrintStoredOrder();
}

void Settling::PrintStoredOrder()
{
    // PrintSettledReceipt is handed the clearing of the store's awaiting-receipt mark as a
    // callback; the form is cleared only when the call returns true.
    Database& db = m_form.database();
    // Once the job has started the receipt counts as printed; a cancelled
    // dialog leaves the order stored, marked and on the form.
    if (m_form.PrintSettledReceipt(m_form.receiptContent(),
                                   [&db] { OrderStore(db).ClearAwaitingReceipt(); }))
        ClearForm();
}

void Settling::SettleChangedOrder()
{
    OrderDraft& draft = m_form.draft();
    if (!StoredChange(OrderStore(m_form.database())
                          .ReplaceOrder(draft.modifyId(), draft.orderToStore(Clock::current().now()))))
        return;
    // A failed or missing replace returns before here, so the form still shows the edits.
    ShowAsStored(draft.modifyId());
    if (!askYesNo(&m_form, QStringLiteral("修改成功。是否打印小票？"))) {
        // Declining the print still clears the form, since the change is already stored.
        ClearForm();
        return;
    }
    // Only a PrintOrder that returns true clears the form.
    if (m_form.PrintOrder(true))
        ClearForm();
}

bool Settling::StoredChange(OrderStore::ChangeOutcome outcome)
{
    switch (outcome) {
    case OrderStore::ChangeOutcome::Stored:
        return true;
    case OrderStore::ChangeOutcome::Missing:
        showMessage(&m_form, QStringLiteral("该订单已不存在，无法保存修改。"), DialogIcon::Warning);
        return false;
    case OrderStore::ChangeOutcome::Failed:
        // Failed breaks out of the switch, so it and any unlisted outcome reach the Critical
        // message below.
        break;
    }
    showMessage(&m_form, QStringLiteral("订单修改失败，原订单未改变，请检查后重试。"), DialogIcon::Critical);
    return false;
}

void Settling::PrintOnly()
{
    // Print only stores nothing and never clears the form.
    if (CheckHasLines())
        m_form.PrintOrder(false);
}

void Settling::ClearForm()
{
    OrderDraft& draft = m_form.draft();
    // Clearing after a cancelled print gives up that receipt's mark; the order itself stays
    // stored.
    if (draft.awaitingReceiptId() != 0)
        OrderStore(m_form.database()).ClearAwaitingReceipt();
    draft.Clear(m_form.clock().NextOrderNumber());
    m_form.lines().ClearLines();
    // Focus goes back to the item-code box, ready for the next order.
    m_form.ui().编辑框_项目代号->setFocus();
}

void Settling::AskClearForm()
{
    if (askYesNo(&m_form, QStringLiteral("是否清空点单数据？")))
        ClearForm();
}
